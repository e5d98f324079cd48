#include "demo/gui_commands.h"

#include <stdexcept>

namespace gui {
bool isCommand(const std::string&) { return false; }
void run(const std::string& cmd, const std::vector<std::string>&) { throw std::runtime_error("unknown command " + cmd); }
void pump() {}
std::string activeWindowText() { return ""; }
std::string activeWindowTitle() { return ""; }
std::string windowList() { return ""; }
std::string fieldText(const std::string&) { return ""; }
}  // namespace gui
