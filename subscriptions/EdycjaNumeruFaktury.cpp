/*
 * Puts a modal window over the current row of a numbering list and writes the choice made there
 * back into that row. init creates the controls and then loads the row through ustawDane; from
 * then on the drop-down, read by numeracja, decides whether the number field counts at all. A
 * manual number has to pass two sources, the NUMERACJAFAKTUR library and the manual rows of the
 * list, and ok tests both before it writes. The same code runs unseen for numerAutomatyczny, so
 * the controls that a hidden dialog lacks stay null and are tested before use.
 */
#include "subscriptions/EdycjaNumeruFaktury.h"

#include "host/biblioteki/Magazyn.h"
#include "host/runtime/messages.h"

using Typ = WierszNumeracji::Typ;

std::shared_ptr<EdycjaNumeruFaktury> EdycjaNumeruFaktury::nowy(const std::shared_ptr<Przegladarka>& lista,
                                                               std::optional<bool> pokaz) {
    return nowyObiekt<EdycjaNumeruFaktury>(lista, pokaz);
}

void EdycjaNumeruFaktury::init(const std::shared_ptr<Przegladarka>& lista, std::optional<bool> pokaz) {
    // Checked before anything is built, because the methods below read the row through this list
    // without testing it again.
    if (!lista) throw RuntimeError("EdycjaNumeruFaktury needs the numbering list");
    const bool lPokaz = pokaz.value_or(true);
    oPrzegladarka = lista;

    OknoModalne::init({610, 110}, "Edycja numeru faktury");
    create();
    auto a = drawingArea();
    using E = EdycjaNumeruFaktury;
    const auto ja = std::static_pointer_cast<E>(shared_from_this());

    // A hidden dialog only numbers its row: it makes what holds the numbering type and the number,
    // and nothing that is there to be seen or pressed.
    if (lPokaz) {
        NAPIS::nowy(a, {10, 80}, "Kontrahent");
        oKontrahent = POLETEKSTOWE::nowy(a, Punkt{100, 80}, Rozmiar{200, 20}, 25);
        oKontrahent->create();
        oKontrahent->disable();
        NAPIS::nowy(a, {310, 80}, "Typ numeracji");
    }
    oNumeracja = POLEZWIJANE::nowy(a, Punkt{400, -100}, Rozmiar{200, 200});
    oNumeracja->create(1381);
    oNumeracja->dodaj("Automatyczna");
    oNumeracja->dodaj("Ręczna");
    // Items count from 1 and the types from 0, so 1 is "Automatyczna". ustawDane replaces this
    // with the type of the row.
    oNumeracja->ustawDana(1);
    // A hidden dialog can do without this slot: ustawDane and numerAutomatyczny set the drop-down
    // and then call zmianaNumeracji themselves.
    if (lPokaz) oNumeracja->itemSelected = slotMetody(ja, &E::zmianaNumeracji);

    if (lPokaz) oNumerFaktury = NAPIS::nowy(a, {10, 50}, "Numer faktury");
    oNumer = POLENUMERUFAKTURY::nowy(a, Punkt{100, 50}, "FA ");
    if (lPokaz) {
        oNumer->bPierwszyWolny = slotMetody(ja, &E::pierwszyWolny, std::nullopt, std::nullopt, std::nullopt);
        oNumer->bKolejnyWolny = slotMetody(ja, &E::kolejnyWolny, std::nullopt, std::nullopt, std::nullopt);
    }
    oNumer->create();
    oNumer->disable();

    if (lPokaz) {
        auto bOk = PRZYCISKZIKONA::nowy(a, Punkt{200, 10}, Rozmiar{100, 25}, "OK", 9);
        bOk->activate = slotMetody(ja, &E::ok);
        POMOC::nowy(bOk, 1382);
        auto bAnuluj = PRZYCISKZIKONA::nowy(a, Punkt{310, 10}, Rozmiar{100, 25}, "Anuluj", 24);
        bAnuluj->activate = slotMetody(ja, &E::destroy);
        POMOC::nowy(bAnuluj, 1383);
    }

    // Comes after all controls exist, since loading fills them, and before show, since the row's
    // type decides whether the number field is hidden.
    ustawDane();
    if (lPokaz) show();
}

void EdycjaNumeruFaktury::ustawDane() {
    const WierszNumeracji w(oPrzegladarka->wiersz());
    if (oKontrahent) oKontrahent->ustawDana(w.nazwaSkr());
    oNumeracja->ustawDana(static_cast<int>(w.typ()) + 1);
    // Has to run before the stored number is loaded: for a manual row it may put a proposed number
    // into the field, which the lines below then replace with the row's own.
    zmianaNumeracji();
    if (numeracja() == Typ::Reczna) {
        oNumer->numer(w.numer());
        // The year is loaded only for a yearly number: a monthly one keeps the field's own year.
        if (w.miesiac() != 0)
            oNumer->miesiac(w.miesiac());
        else
            oNumer->rok(w.rok());
        oNumer->trzeciCzlon(w.trzeciCzlon());
    }
}

WierszNumeracji::Typ EdycjaNumeruFaktury::numeracja() const {
    // A value other than the manual item (type 1, so item 2) counts as automatic.
    return oNumeracja->pobierzDana().number() == static_cast<int>(Typ::Reczna) + 1 ? Typ::Reczna : Typ::Automatyczna;
}

// Choosing manual numbering while the field is already on screen changes nothing, so a number
// typed there is kept. In a dialog that is not on screen each manual call proposes a number
// afresh.
EdycjaNumeruFaktury& EdycjaNumeruFaktury::zmianaNumeracji() {
    if (numeracja() == Typ::Reczna) {
        // Visible on screen, not merely not hidden: a manual row loaded before the dialog is shown
        // opens with its field enabled.
        if (!oNumer->widocznaWOknie()) {
            oNumer->show();
            oNumer->enable();
            if (oNumerFaktury) oNumerFaktury->show();
            kolejnyWolny();
        }
    } else {
        oNumer->hide();
        oNumer->disable();
        if (oNumerFaktury) oNumerFaktury->hide();
    }
    return *this;
}

bool EdycjaNumeruFaktury::trzymanyWLiscie(const KluczDokumentu& k, const Wiersz& pominiety) const {
    // The proposals leave out no row, so the current row's own manual number counts as held there;
    // wolny leaves the current row out, so that it may keep its number.
    return WierszNumeracji::trzymaInny(oPrzegladarka->aArray, k, pominiety);
}

KluczDokumentu EdycjaNumeruFaktury::numerZArgumentow(std::optional<int> nRok, std::optional<std::string> cSymbol,
                                                     std::optional<int> nMiesiac, std::optional<long> nNumer) const {
    // Each part falls back by itself: a caller that gives only a month gets the year and number of
    // the field and the fixed symbol.
    return {nRok.value_or(rok()), cSymbol.value_or(symbol()), nMiesiac.value_or(miesiac()), nNumer.value_or(numer())};
}

void EdycjaNumeruFaktury::pierwszyWolny(std::optional<int> nRok, std::optional<std::string> cSymbol,
                                        std::optional<int> nMiesiac) {
    if (numeracja() != Typ::Reczna) return;
    KluczDokumentu k = numerZArgumentow(nRok, cSymbol, nMiesiac);
    // The search alternates between both sources. If the library gives 4 and a manual row holds 4,
    // it is asked again from 5, until a number is free in both.
    k.numer = NUMERACJAFAKTUR::pierwszyWolny(k.rok, k.symbol, k.miesiac, 1);
    while (trzymanyWLiscie(k)) k.numer = NUMERACJAFAKTUR::pierwszyWolny(k.rok, k.symbol, k.miesiac, k.numer + 1);
    oNumer->numer(k.numer);
}

void EdycjaNumeruFaktury::kolejnyWolny(std::optional<int> nRok, std::optional<std::string> cSymbol,
                                       std::optional<int> nMiesiac) {
    if (numeracja() != Typ::Reczna) return;
    KluczDokumentu k = numerZArgumentow(nRok, cSymbol, nMiesiac);
    // The library gives only the starting point, and the list then moves it up by one at a time:
    // 12 with 12 and 13 held by manual rows becomes 14. The result is put to the library again
    // only when ok calls wolny.
    k.numer = NUMERACJAFAKTUR::kolejnyWolny(k.rok, k.symbol, k.miesiac);
    while (trzymanyWLiscie(k)) ++k.numer;
    oNumer->numer(k.numer);
}

bool EdycjaNumeruFaktury::wolny(std::optional<int> nRok, std::optional<std::string> cSymbol,
                                std::optional<int> nMiesiac, std::optional<long> nNumer) {
    const KluczDokumentu k = numerZArgumentow(nRok, cSymbol, nMiesiac, nNumer);
    return NUMERACJAFAKTUR::wolny(k.rok, k.symbol, k.miesiac, k.numer) && !trzymanyWLiscie(k, oPrzegladarka->wiersz());
}

bool EdycjaNumeruFaktury::ok() {
    WierszNumeracji w(oPrzegladarka->wiersz());
    if (numeracja() == Typ::Automatyczna) {
        w.ustawAutomatyczny();
    } else {
        if (!wolny()) {
            // The message is made first, because kolejnyWolny overwrites the refused number in the
            // field. The dialog stays open, so the next OK tries the proposal.
            Niepowodzenie(komunikatZajetegoNumeru(numerFaktury()));
            kolejnyWolny();
            return false;
        }
        // Without arguments numerZArgumentow gives the same key that wolny has just tested.
        w.ustawReczny(numerFaktury(), numerZArgumentow(), trzeciCzlon());
    }
    destroy();
    // The run numbers rows after the list's window has closed: there is nothing to redraw then.
    if (!oPrzegladarka->isDestroyed()) oPrzegladarka->refreshCurrent();
    return true;
}

std::string EdycjaNumeruFaktury::komunikatZajetegoNumeru(const std::string& numerFaktury) {
    return "Numer faktury " + trim(numerFaktury) + " jest już wykorzystywany w systemie.";
}

bool EdycjaNumeruFaktury::numerAutomatyczny() {
    // Switching to manual is what brings the first proposal into the field; the loop then only has
    // to confirm it. ok closes the dialog on success, and that ends the loop.
    oNumeracja->ustawDana(static_cast<int>(Typ::Reczna) + 1);
    zmianaNumeracji();
    // A refusal has already proposed the next free number; try that one, a bounded number of times.
    for (int proba = 0; proba < PROBY_NUMERACJI_AUTOMATYCZNEJ && !isDestroyed(); ++proba) ok();
    destroy();
    return true;
}

const TabelaCzlonkow& EdycjaNumeruFaktury::klasa() {
    using E = EdycjaNumeruFaktury;
    static const TabelaCzlonkow t = OpisCzlonkow<E, Baza>()
                                        .nowy(&E::nowy)
                                        .metoda("init", &E::init)
                                        .metoda("ok", &E::ok)
                                        .metoda("zmianaNumeracji", &E::zmianaNumeracji)
                                        .metoda("pierwszyWolny", &E::pierwszyWolny)
                                        .metoda("kolejnyWolny", &E::kolejnyWolny)
                                        .metoda("numerAutomatyczny", &E::numerAutomatyczny)
                                        .akcesor("numer", &E::numer)
                                        .akcesor("miesiac", &E::miesiac)
                                        .akcesor("rok", &E::rok)
                                        .akcesor("trzeciCzlon", &E::trzeciCzlon)
                                        .akcesor("symbol", &E::symbol)
                                        .akcesor("typNumeracji", &E::typNumeracji)
                                        .akcesor("numerFaktury", &E::numerFaktury)
                                        .zbuduj();
    return t;
}
