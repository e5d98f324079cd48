/*
 * Keeps the process-wide state behind the module, network and window-settings calls in one object
 * that the host's reset replaces with a fresh one. Sections are not part of that state: entering,
 * leaving and asking about them goes to the session of the open tables.
 */
#include "host/okna/core_modul.h"

#include <algorithm>
#include <map>

#include "host/runtime/host.h"
#include "host/tables/tables.h"

namespace {

struct Stan {
    std::vector<std::string> moduly;
    bool siec = false;
    std::map<std::string, UstawieniaOkna> ustawienia;
};

// Built at the first call, so it is ready whichever static initializer asks first.
Stan& stan() {
    static Stan s;
    return s;
}

const bool zarejestrowany = [] {
    registerReset([] { stan() = Stan(); });
    return true;
}();

}  // namespace

std::shared_ptr<Modul> Modul::nowy(const std::string& nazwa) { return nowyObiekt<Modul>(nazwa); }

// Names are appended as they come; a repeated name is listed twice.
void Modul::init(const std::string& nazwa) {
    nazwa_ = nazwa;
    stan().moduly.push_back(nazwa);
}

const std::vector<std::string>& Modul::zarejestrowane() { return stan().moduly; }

bool SIEC::wersjaSieciowa() { return stan().siec; }

void SIEC::ustawWersjeSieciowa(bool tak) { stan().siec = tak; }

bool SEKCJASIECIOWA::wejdz(const std::string& nazwa, const Obiekt* wlasciciel) {
    return Tables::instance().session().enterSection(nazwa, wlasciciel);
}

void SEKCJASIECIOWA::opusc(const std::string& nazwa, const Obiekt* wlasciciel) {
    // A closed database has ended its session, and the session's sections with it.
    if (Tables::instance().isOpen()) Tables::instance().session().leaveSection(nazwa, wlasciciel);
}

bool SEKCJASIECIOWA::trzymana(const std::string& nazwa) {
    // The open check comes first, so a closed database answers false and its session is not asked.
    return Tables::instance().isOpen() && Tables::instance().session().holdsSection(nazwa);
}

std::optional<UstawieniaOkna> zapisaneUstawieniaOkna(const std::string& klucz) {
    auto it = stan().ustawienia.find(klucz);
    if (it == stan().ustawienia.end()) return std::nullopt;
    return it->second;
}

void zapiszUstawieniaOkna(const std::string& klucz, UstawieniaOkna ustawienia) {
    // Replaces the settings already kept under the key.
    stan().ustawienia[klucz] = std::move(ustawienia);
}
