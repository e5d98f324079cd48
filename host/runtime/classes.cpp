#include "host/runtime/classes.h"

namespace {
std::mutex classLock;
std::map<std::string, std::unique_ptr<Klasa>>& classes() {
    static std::map<std::string, std::unique_ptr<Klasa>> c;
    return c;
}
std::map<std::string, int>& madeCount() {
    static std::map<std::string, int> c;
    return c;
}
}  // namespace

const Klasa& klasaRuntime(const std::string& nazwa, const std::function<std::unique_ptr<Klasa>()>& make) {
    std::lock_guard<std::mutex> g(classLock);
    auto& c = classes();
    auto it = c.find(nazwa);
    if (it != c.end()) return *it->second;
    ++madeCount()[nazwa];
    return *c.emplace(nazwa, make()).first->second;
}

int ileRazyUtworzono(const std::string& nazwa) {
    std::lock_guard<std::mutex> g(classLock);
    auto it = madeCount().find(nazwa);
    return it == madeCount().end() ? 0 : it->second;
}
