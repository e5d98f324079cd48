// What the benchmarks share: a fresh database, in memory or in a file of a temporary directory.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

inline std::string benchTempDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/abon-bench-XXXXXX";
        const char* d = mkdtemp(tmpl);
        if (!d) throw std::runtime_error("cannot make a temporary directory");
        return std::string(d);
    }();
    return dir;
}

// "" for a new in-memory database, else a file of that name made anew.
inline std::string freshPath(bool file, const std::string& name) {
    if (!file) return "";
    std::string p = benchTempDir() + "/" + name;
    for (const char* ext : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(p + ext);
    return p;
}
