/*
 * Keeps the process-wide map of class objects and, beside it, the library classes that can be
 * asked for by name. A library registers a name with a function giving its member table; a lookup
 * finds that entry and has the class built from the table's factory on first request. Class
 * objects are not removed from their map, so references and pointers to them stay valid while the
 * process runs.
 */
#include "host/runtime/classes.h"

#include <cctype>

#include "host/runtime/members.h"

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
struct KlasaBiblioteki {
    std::string nazwa;
    const TabelaCzlonkow& (*tabela)();
};
// By the name in upper case; filled while the libraries load, before any lookup.
std::map<std::string, KlasaBiblioteki>& klasyBibliotek() {
    static std::map<std::string, KlasaBiblioteki> k;
    return k;
}
}  // namespace

// `make` runs with classLock held and the mutex is not recursive, so neither `make` nor a table
// function it calls may ask for a class or a count.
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

void zarejestrujKlaseBiblioteki(const std::string& nazwa, const TabelaCzlonkow& (*tabela)()) {
    std::string wielkimi = nazwa;
    // The cast keeps bytes above 127 from reaching toupper as negative numbers, which it does not
    // accept.
    for (auto& c : wielkimi) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    klasyBibliotek()[wielkimi] = {nazwa, tabela};
}

const Klasa* klasaBiblioteki(const std::string& nazwaWielkimi) {
    auto it = klasyBibliotek().find(nazwaWielkimi);
    if (it == klasyBibliotek().end()) return nullptr;
    const KlasaBiblioteki& k = it->second;
    return &klasaRuntime(k.nazwa, [&] { return std::make_unique<Klasa>(k.nazwa, k.tabela().fabryka()); });
}

std::vector<std::string> nazwyKlasBibliotek() {
    std::vector<std::string> out;
    for (const auto& [wielkimi, k] : klasyBibliotek()) out.push_back(k.nazwa);
    return out;
}
