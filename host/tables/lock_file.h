// Byte-range locks on a lock file beside the database: record locks and multi-user sections that
// work across processes, separate two sessions of one process (each opens the file itself) and die
// with the process that held them.
#pragma once

#include <string>

namespace host {

class LockFile {
public:
    // `temporary`: the file of an in-memory database, removed when its last user closes it.
    LockFile(std::string path, bool temporary);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // True when this holder has the byte now (taking it again is harmless).
    bool take(long long offset);
    void release(long long offset);
    // Whether another holder has the byte.
    bool takenElsewhere(long long offset) const;
    const std::string& path() const { return path_; }

private:
    std::string path_;
    bool temporary_;
    int fd_ = -1;
};

}  // namespace host
