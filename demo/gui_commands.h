// The demo host's window commands: what a user does with the module's windows, through the driver.
#pragma once

#include <string>
#include <vector>

namespace gui {
// One of the window commands (type, choose, tick, press, key, row, pick, sort, close, activate), its words
// checked.
void run(const std::string& cmd, const std::vector<std::string>& args);
void pump();
std::string activeWindowText();
std::string activeWindowTitle();
std::string windowList();
std::string fieldText(const std::string& label);
}  // namespace gui
