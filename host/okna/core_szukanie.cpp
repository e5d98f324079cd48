/*
 * Builds a modal search form and, on request, scans one work area record by record for a text.
 * `init` keeps the fields, area and browser, wires the buttons and shows the window; `szukaj`
 * reads both controls and leaves the area on the match. The browser is held weakly: if it is gone,
 * a match still moves the record and closes the window.
 */
#include "host/okna/core_szukanie.h"

#include "host/okna/core_kontrolki.h"
#include "host/okna/core_przegladarki.h"
#include "host/runtime/messages.h"
#include "host/tables/tables.h"

std::shared_ptr<OknoSzukania> OknoSzukania::nowy(std::vector<std::string> pola, std::vector<std::string> etykiety,
                                                 int obszar, const std::shared_ptr<PrzegladarkaBazowa>& przegladarka) {
    return nowyObiekt<OknoSzukania>(std::move(pola), std::move(etykiety), obszar, przegladarka);
}

void OknoSzukania::init(std::vector<std::string> pola, std::vector<std::string> etykiety, int obszar,
                        const std::shared_ptr<PrzegladarkaBazowa>& przegladarka) {
    OknoModalne::init({420, 110}, "Wyszukiwanie");
    pola_ = std::move(pola);
    obszar_ = obszar;
    przegladarka_ = przegladarka;
    auto obszarRys = drawingArea();
    NAPIS::nowy(obszarRys, {10, 75}, "Szukaj w");
    oPole = POLEZWIJANE::nowy(obszarRys, Punkt{110, -105}, Rozmiar{200, 200});
    for (const auto& e : etykiety) oPole->dodaj(e);
    oPole->ustawDana(1);
    NAPIS::nowy(obszarRys, {10, 45}, "Szukany tekst");
    oTekst = POLETEKSTOWE::nowy(obszarRys, Punkt{110, 45}, Rozmiar{290, 20}, 50);
    // `shared_from_this` needs a shared owner, so `init` has to run after construction, as
    // `nowyObiekt` does.
    const auto ja = std::static_pointer_cast<OknoSzukania>(shared_from_this());
    auto szukajP = PRZYCISKZIKONA::nowy(obszarRys, Punkt{100, 10}, Rozmiar{100, 25}, "Szukaj", 5);
    szukajP->ustawSkrotKlawiszowy(Klawisz::F2);
    szukajP->activate = slotMetody(ja, &OknoSzukania::szukaj);
    auto anuluj = PRZYCISKZIKONA::nowy(obszarRys, Punkt{210, 10}, Rozmiar{100, 25}, "Anuluj", 24);
    anuluj->ustawSkrotKlawiszowy(Klawisz::F10);
    anuluj->activate = slotMetody(ja, &OknoSzukania::destroy);
    show();
    ustawFokus(oTekst);
}

bool OknoSzukania::szukaj() {
    std::string tekst = lowerPl(trim(oTekst->pobierzDana().text()));
    // The choice counts from 1 and indexes `pola_`, so labels and fields must come in the same
    // order: choice 2 reads `pola_[1]`.
    long nr = static_cast<long>(oPole->pobierzDana().number());
    if (tekst.empty() || nr < 1 || nr > static_cast<long>(pola_.size()) || !Tables::instance().isOpen()) return false;
    WorkArea* a = Tables::instance().area(obszar_);
    if (!a) return false;
    const std::string& pole = pola_[static_cast<std::size_t>(nr - 1)];
    // 0 stands for "no current record", so a match found from there counts as a move.
    long przed = a->eof() ? 0 : a->recNo();
    bool znaleziony = false;
    for (a->goTop(); !a->eof(); a->skip(1))
        if (lowerPl(a->get(pole).display()).find(tekst) != std::string::npos) {
            znaleziony = true;
            break;
        }
    if (!znaleziony) {
        a->goTo(przed);
        POWIADOMIENIE("Nie odnaleziono szukanego tekstu.");
        return false;
    }
    long po = a->recNo();
    if (auto p = przegladarka_.lock()) {
        p->refreshAll();
        // A match on the starting record only redraws; otherwise `itemMarked` runs with the
        // searched area selected.
        if (po != przed) {
            DbSelect(obszar_);
            p->uruchomSlot(p->itemMarked);
        }
    }
    destroy();
    return true;
}
