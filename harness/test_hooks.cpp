/*
 * Puts the host into a chosen state and lists what a session still holds. The listing takes locks,
 * sections, frames and work areas from the table layer and compares them with the desktop's open
 * windows. The guard swaps one definition in the shared Catalogue and puts the saved copy back
 * when it is destroyed, so guards on the same alias must end in reverse order.
 */
#include "harness/test_hooks.h"

#include <algorithm>

#include "host/biblioteki/KluczDokumentu.h"
#include "host/okna/core.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

void oznaczNumerZajety(int rok, const std::string& symbol, int miesiac, long numer) {
    OtwartyZbior z("NUMERYZ");
    if (RECAPPEND()) {
        KluczDokumentu{rok, symbol, miesiac, numer}.zapisz();
        RECUNLOCK();
    }
}

std::vector<std::string> przecieki(const std::vector<int>& dozwoloneObszary) {
    std::vector<std::string> out;
    const Tables& t = Tables::instance();
    if (!t.isOpen()) return out;
    Session& s = Tables::instance().session();
    for (const auto& l : s.heldLocks()) out.push_back("lock held: " + l);
    // A section that an open window holds is that window's, as a browser's work area is.
    const auto otwarte = Pulpit::instance().okna();
    for (const auto& l : s.heldSections()) {
        const void* wlasciciel = s.sectionOwner(l.substr(std::string("section ").size()));
        const bool oknaOtwartego = std::any_of(otwarte.begin(), otwarte.end(), [&](const auto& o) {
            // Both sides are compared as Obiekt addresses, since a pointer to another base of the
            // same window could differ. A section without an owner matches no window and is
            // reported.
            return wlasciciel && static_cast<const void*>(static_cast<const Obiekt*>(o.get())) == wlasciciel;
        });
        if (!oknaOtwartego) out.push_back("held: " + l);
    }
    const auto ramki = t.frames();
    for (const auto& f : ramki)
        out.push_back(std::string(f.isQuery ? "query" : "context") + " left open on " + t.tableOf(f.area));
    for (int n : t.openAreas()) {
        // An area inside a frame already has its query or context line, so it is not listed twice.
        const bool wRamce = std::any_of(ramki.begin(), ramki.end(), [&](const auto& f) { return f.area == n; });
        const bool dozwolony = std::find(dozwoloneObszary.begin(), dozwoloneObszary.end(), n) != dozwoloneObszary.end();
        if (!wRamce && !dozwolony) out.push_back("work area " + std::to_string(n) + " left open on " + t.tableOf(n));
    }
    return out;
}

RodzajObszaru::RodzajObszaru(const std::string& alias, bool sql) : przed_(Catalogue::instance().get(alias)) {
    TableDef inny = przed_;
    inny.sql = sql;
    Catalogue::instance().add(std::move(inny));
}

RodzajObszaru::~RodzajObszaru() { Catalogue::instance().add(przed_); }
