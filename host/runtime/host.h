// The one runtime state of the host process, and how a test starts afresh.
#pragma once

#include <functional>
#include <string>

struct HostState {
    bool lastWriteFailed = false;
};

HostState& hostState();

// Each host library registers how its state is reset; a test fixture calls resetHost().
void registerReset(std::function<void()> reset);
void resetHost();
