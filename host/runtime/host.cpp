/*
 * Keeps one process-wide state and puts it back to its defaults before running the registered
 * resets in registration order.
 */
#include "host/runtime/host.h"

#include <mutex>
#include <vector>

namespace {
std::vector<std::function<void()>>& resets() {
    static std::vector<std::function<void()>> r;
    return r;
}
}  // namespace

HostState& hostState() {
    static HostState s;
    return s;
}

void registerReset(std::function<void()> reset) { resets().push_back(std::move(reset)); }

void resetHost() {
    hostState() = HostState();
    for (auto& r : resets()) r();
}
