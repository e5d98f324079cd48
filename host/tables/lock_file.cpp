#include "host/tables/lock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <map>
#include <mutex>

#include "host/runtime/value.h"

namespace host {

namespace {

std::mutex usersMutex;
// Holders of the lock file of each in-memory database; the last one removes it.
std::map<std::string, int> temporaryUsers;

struct flock byteRange(short type, long long offset) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    return fl;
}

}  // namespace

LockFile::LockFile(std::string path, bool temporary) : path_(std::move(path)), temporary_(temporary) {
    // Open-file-description locks belong to this descriptor, not to the process.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw RuntimeError("cannot open the lock file " + path_ + ": " + std::strerror(errno));
    if (temporary_) {
        std::lock_guard<std::mutex> g(usersMutex);
        ++temporaryUsers[path_];
    }
}

LockFile::~LockFile() {
    ::close(fd_);
    if (!temporary_) return;
    std::lock_guard<std::mutex> g(usersMutex);
    if (--temporaryUsers[path_] == 0) {
        temporaryUsers.erase(path_);
        ::unlink(path_.c_str());
    }
}

bool LockFile::take(long long offset) {
    struct flock fl = byteRange(F_WRLCK, offset);
    return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

void LockFile::release(long long offset) {
    struct flock fl = byteRange(F_UNLCK, offset);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

bool LockFile::takenElsewhere(long long offset) const {
    struct flock fl = byteRange(F_WRLCK, offset);
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

}  // namespace host
