// Byte-range locks on a lock file beside the database: record locks and multi-user sections that
// work across processes, separate two sessions of one process (each opens the file itself) and die
// with the process that held them. An in-memory database is its process's alone: its locks are kept
// in the process, where they separate its sessions the same way, without a file or a system call.
#pragma once

#include <map>
#include <string>

namespace host {

class LockFile {
public:
    // `temporary`: the locks of an in-memory database, kept in the process under `path`.
    LockFile(std::string path, bool temporary);
    ~LockFile();
    LockFile(const LockFile&) = delete;
    LockFile& operator=(const LockFile&) = delete;

    // True when this holder has the byte now (taking it again is harmless).
    bool take(long long offset);
    void release(long long offset);
    // Whether another holder has the byte, or any byte of the range.
    bool takenElsewhere(long long offset, long long length = 1) const;
    const std::string& path() const { return path_; }

    // The bytes of one in-memory database's locks held in the process, by holder.
    struct Held {
        int users = 0;
        std::map<long long, const LockFile*> bytes;
    };

private:
    std::string path_;
    Held* held_ = nullptr;  // an in-memory database's
    int fd_ = -1;
};

}  // namespace host
