/*
 * Fills a drop-down list from MAGAZYNY and publishes the chosen row through two public variables.
 * The rows are also kept in a vector filled in step with the list, so item n of the list is
 * element n - 1 when OK is pressed. The class is registered under the name of the function that
 * opens it.
 */
#include "host/biblioteki/OknoZmianyMagazynu.h"

#include "host/runtime/classes.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/tables/guards.h"

namespace {
const bool zarejestrowana = (zarejestrujKlaseBiblioteki("ZmienMagazyn", &OknoZmianyMagazynu::klasa), true);
}  // namespace

std::shared_ptr<OknoZmianyMagazynu> OknoZmianyMagazynu::nowy() { return nowyObiekt<OknoZmianyMagazynu>(); }

void OknoZmianyMagazynu::init() {
    OknoModalne::init({400, 110}, "Zmiana magazynu");
    create();
    auto a = drawingArea();
    NAPIS::nowy(a, {10, 70}, "Magazyn");
    oMagazyn = POLEZWIJANE::nowy(a, Punkt{100, 70}, Rozmiar{280, 20});
    oMagazyn->create();
    // Trimmed here and in the comparison below, so that blanks padding either code do not prevent
    // a match.
    const std::string domyslny = trimRight(ZmiennaPubliczna("cDomyslnyMagazyn").text());
    {
        OtwartyZbior z("MAGAZYNY");
        for (DbGoTop(); !Eof(); DbSkip()) {
            // The code keeps its trailing blanks because `ok` publishes it as stored; it is
            // trimmed only for display and comparison.
            magazyny_.push_back({FieldGet("KOD").text(), trim(FieldGet("NAZWA").text())});
            oMagazyn->dodaj(trim(magazyny_.back().kod) + " " + magazyny_.back().nazwa);
            // The row was just added, so the vector's size is its place in the list, counted from
            // 1.
            if (trimRight(magazyny_.back().kod) == domyslny) oMagazyn->ustawDana(static_cast<long>(magazyny_.size()));
        }
    }
    const auto ja = std::static_pointer_cast<OknoZmianyMagazynu>(shared_from_this());
    auto bOk = PRZYCISKZIKONA::nowy(a, Punkt{90, 10}, Rozmiar{100, 25}, "OK", 9);
    bOk->ustawSkrotKlawiszowy(Klawisz::F2);
    bOk->activate = slotMetody(ja, &OknoZmianyMagazynu::ok);
    auto bAnuluj = PRZYCISKZIKONA::nowy(a, Punkt{210, 10}, Rozmiar{100, 25}, "Anuluj", 24);
    bAnuluj->ustawSkrotKlawiszowy(Klawisz::F10);
    bAnuluj->activate = slotMetody(ja, &OknoZmianyMagazynu::destroy);
    show();
    ustawFokus(oMagazyn);
}

bool OknoZmianyMagazynu::ok() {
    const long n = static_cast<long>(oMagazyn->pobierzDana().number());
    // With three warehouses, 1 to 3 are accepted; 0 is refused like any other number outside the
    // list.
    if (n < 1 || n > static_cast<long>(magazyny_.size())) {
        Niepowodzenie("Proszę wybrać magazyn.");
        ustawFokus(oMagazyn);
        return false;
    }
    // A reference into the window's own vector, so both variables are set before the window is
    // destroyed.
    const Magazyn& m = magazyny_[static_cast<std::size_t>(n - 1)];
    UstawZmiennaPubliczna("cDomyslnyMagazyn", m.kod);
    UstawZmiennaPubliczna("cDomyslnyMagazynNazwa", m.nazwa);
    destroy();
    return true;
}

const TabelaCzlonkow& OknoZmianyMagazynu::klasa() {
    using O = OknoZmianyMagazynu;
    static const TabelaCzlonkow t = OpisCzlonkow<O, Baza>().nowy(&ZmienMagazyn).metoda("ok", &O::ok).zbuduj();
    return t;
}

std::shared_ptr<OknoZmianyMagazynu> ZmienMagazyn() { return OknoZmianyMagazynu::nowy(); }
