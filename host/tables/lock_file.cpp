/*
 * Grants, frees and tests exclusive byte locks through one of two back ends, picked once in the
 * constructor: a null held_ means kernel locks on fd_, otherwise entries in the shared memoryLocks
 * map. The lock methods branch on held_ first. None of them waits; a byte held elsewhere is
 * refused at once.
 */
#include "host/tables/lock_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstring>

#include "host/runtime/value.h"

namespace host {

namespace {

// The locks of each in-memory database of the process, by its lock path.
std::map<std::string, LockFile::Held> memoryLocks;

// Open-file-description lock commands require l_pid to be 0, which the memset ensures.
struct flock byteRange(short type, long long offset, long long length = 1) {
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = type;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = length;
    return fl;
}

}  // namespace

LockFile::LockFile(std::string path, bool temporary) : path_(std::move(path)) {
    if (temporary) {
        // Map nodes never move, so this pointer survives other databases being added or erased.
        held_ = &memoryLocks[path_];
        ++held_->users;
        return;
    }
    // Open-file-description locks belong to this descriptor, not to the process.
    fd_ = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd_ < 0) throw RuntimeError("cannot open the lock file " + path_ + ": " + std::strerror(errno));
}

LockFile::~LockFile() {
    if (!held_) {
        ::close(fd_);
        return;
    }
    // What it held dies with it, as a closed descriptor's locks do.
    for (auto it = held_->bytes.begin(); it != held_->bytes.end();)
        it = it->second == this ? held_->bytes.erase(it) : std::next(it);
    if (--held_->users == 0) memoryLocks.erase(path_);
}

bool LockFile::take(long long offset) {
    if (held_) {
        // emplace leaves an existing entry alone, so the holder found there tells a repeat from a
        // conflict.
        const auto [it, taken] = held_->bytes.emplace(offset, this);
        return taken || it->second == this;
    }
    struct flock fl = byteRange(F_WRLCK, offset);
    return ::fcntl(fd_, F_OFD_SETLK, &fl) == 0;
}

// Takes are not counted: one release frees the byte however often it was taken.
void LockFile::release(long long offset) {
    if (held_) {
        auto it = held_->bytes.find(offset);
        if (it != held_->bytes.end() && it->second == this) held_->bytes.erase(it);
        return;
    }
    struct flock fl = byteRange(F_UNLCK, offset);
    ::fcntl(fd_, F_OFD_SETLK, &fl);
}

bool LockFile::takenElsewhere(long long offset, long long length) const {
    if (held_) {
        // Half-open range: offset 100 with length 10 tests bytes 100 to 109.
        for (auto it = held_->bytes.lower_bound(offset); it != held_->bytes.end() && it->first < offset + length; ++it)
            if (it->second != this) return true;
        return false;
    }
    struct flock fl = byteRange(F_WRLCK, offset, length);
    if (::fcntl(fd_, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

}  // namespace host
