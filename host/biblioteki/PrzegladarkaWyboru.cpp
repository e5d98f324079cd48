/*
 * Keeps a chooser's current record, its place on the page and the list's filter in step. Most
 * methods get the work area from obszar() and do nothing when there is none. The record pointer of
 * that work area is the shared state: methods move it to test or count rows and must put it back.
 * Changes end in the parameterless refreshAll, which makes sure that the current record is on the
 * list before the base class draws, or in naSwoimMiejscu, which also works out the row's line on
 * the page.
 */
#include "host/biblioteki/PrzegladarkaWyboru.h"

#include <algorithm>

#include "host/tables/tables.h"

namespace {

// Whether record r passes the work area's filter, found by the engine's own moves: a step on and
// back lands on r only then; without a filter, whether r still exists. The work area is left on r.
bool naLiscie(WorkArea& a, long r) {
    a.goTo(r);
    // A record that no longer exists leaves the work area at end of file.
    if (a.eof()) return false;
    if (!a.filtered()) return true;
    // With records 3 and 7 visible and r = 5 hidden, the step on reaches 7 and the step back
    // reaches 3, not 5. For r = 7, the last one, the step on runs to end of file and the step back
    // returns to 7.
    a.skip(1);
    a.skip(-1);
    const bool jest = !a.eof() && a.recNo() == r;
    a.goTo(r);
    return jest;
}

// An argument left out by the caller reads as nil, so the by-name calls below may be shorter than
// the full list.
Value argument(const ValueList& a, std::size_t i) { return i < a.size() ? a[i] : Value(); }

}  // namespace

void PrzegladarkaWyboru::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                              std::optional<Rozmiar> rozmiar, const std::string& alias,
                              const std::shared_ptr<Kontrolka>& wlasciciel) {
    PROSTAPRZEGLADARKA::init(rodzic, wlasciciel, pozycja, rozmiar, alias);
}

WorkArea* PrzegladarkaWyboru::obszar() const {
    // The work area is looked up on each call and never stored, so a table closed in the meantime
    // gives nullptr and not a stale pointer.
    return Tables::instance().isOpen() ? Tables::instance().area(WorkSpace) : nullptr;
}

bool PrzegladarkaWyboru::IsSQL() const {
    WorkArea* a = obszar();
    return a && a->isSql();
}

void PrzegladarkaWyboru::configure() {
    // The move to the top must come first: refreshAll alone would keep whatever listed record the
    // work area stands on.
    if (WorkArea* a = obszar()) a->goTop();
    refreshAll();
}

void PrzegladarkaWyboru::refreshAll(const Value& warunek, const Value&, const Value& zachowajPozycje, const Value&) {
    WorkArea* a = obszar();
    if (!a) return;
    if (a->isSql()) {
        // In an SQL work area this form always sets the filter again. A nil or blank condition
        // removes the old one, even when the caller only wanted to keep the position.
        if (warunek.isNil() || isBlank(warunek.text()))
            a->clearFilter();
        else
            a->setFilter(warunek.text());
    } else if (!warunek.isNil()) {
        throw RuntimeError(nazwaKlasy() + ": a condition is for an SQL work area; a table is filtered by its caller");
    }
    // Anything but a logical true puts the current row on the top line.
    if (!(zachowajPozycje.isLogical() && zachowajPozycje.logical())) miejsceNaStronie_ = 0;
    refreshAll();
}

void PrzegladarkaWyboru::refreshAll() {
    if (WorkArea* a = obszar()) {
        // End of file is taken as 0, meaning no current record, and leads to the first row.
        const long r = a->eof() ? 0 : a->recNo();
        if (!r || !naLiscie(*a, r)) a->goTop();
    }
    PROSTAPRZEGLADARKA::refreshAll();
}

// Counts by stepping back to the beginning, so the cost grows with the row number. From the third
// row, two steps land on rows and the third meets the beginning, which gives 3.
long PrzegladarkaWyboru::pozycja() {
    WorkArea* a = obszar();
    if (!a || a->eof()) return 0;
    const long r = a->recNo();
    long n = 1;
    for (;;) {
        a->skip(-1);
        if (a->bof()) break;
        ++n;
    }
    // The count has left the pointer at the start of the list; callers rely on the current record
    // being unchanged.
    a->goTo(r);
    return n;
}

void PrzegladarkaWyboru::pozycjaPoczatkowa(long n) {
    if (n < 1 || !obszar()) return;
    ustaw(n);
    refreshAll();
}

void PrzegladarkaWyboru::nowy() {
    // The callback holds the browser weakly, so it does not keep the browser alive, and a record
    // stored after the browser is gone is ignored.
    std::weak_ptr<PrzegladarkaWyboru> ja = std::static_pointer_cast<PrzegladarkaWyboru>(shared_from_this());
    OknoEdycjiRejestru::nowy(opisRejestru(std::nullopt), 0, [ja](long r) {
        if (auto p = ja.lock()) p->poZapisie(r);
    });
}

void PrzegladarkaWyboru::edytuj() {
    WorkArea* a = obszar();
    if (!a || a->eof()) return;
    // The number is read before the dialog opens, so the description and the dialog speak of the
    // same record.
    const long rekord = a->recNo();
    std::weak_ptr<PrzegladarkaWyboru> ja = std::static_pointer_cast<PrzegladarkaWyboru>(shared_from_this());
    OknoEdycjiRejestru::nowy(opisRejestru(rekord), rekord, [ja](long r) {
        if (auto p = ja.lock()) p->poZapisie(r);
    });
}

void PrzegladarkaWyboru::poZapisie(long rekord) {
    WorkArea* a = obszar();
    if (!a) return;
    // Noted before naLiscie, which leaves the work area on the stored record. When an edited
    // record has itself dropped off the list, przed equals rekord, no move back is made, and
    // refreshAll goes to the first row.
    const long przed = a->eof() ? 0 : a->recNo();
    // Another warehouse's goods, say, are not on the list: it keeps the row it stood on.
    if (!naLiscie(*a, rekord) && przed && przed != rekord) a->goTo(przed);
    refreshAll();
    naSwoimMiejscu();
}

void PrzegladarkaWyboru::naSwoimMiejscu() {
    const long n = pozycja();
    if (n < 1) return;
    miejsceNaStronie_ = static_cast<int>(std::min<long>(n - 1, wierszeStrony() - 1));
    PROSTAPRZEGLADARKA::refreshAll();
}

void PrzegladarkaWyboru::uzytkownikSortuje(int kolumna) {
    if (kolumna < 1 || kolumna > static_cast<int>(kolumny_.size())) return;
    const auto porzadek = kolumny_[static_cast<std::size_t>(kolumna)].porzadek;
    // A column without an order of its own does not react to the click.
    if (!porzadek) return;
    Indeksuj(*porzadek);
    // The record stays the same but its row number may differ in the new order, so its line is
    // worked out again before the handler runs.
    naSwoimMiejscu();
    przedZdarzeniem();
    uruchomSlot(bOnReIndex);
}

void PrzegladarkaWyboru::wyczyscSloty() {
    PROSTAPRZEGLADARKA::wyczyscSloty();
    // Clearing the handler also releases whatever it captured.
    bOnReIndex = nullptr;
}

const TabelaCzlonkow& PrzegladarkaWyboru::klasa() {
    using P = PrzegladarkaWyboru;
    using Metoda = std::function<Value(P&, const ValueList&)>;
    static const TabelaCzlonkow t =
        OpisCzlonkow<P, Baza>()
            .metoda("create", &P::create)
            .metoda("destroy", &P::destroy)
            .metoda("setSize", &P::setSize)
            // A column by name: a field name or an expression text for BLOKPOLA, then width, heading,
            // type letter, nothing and the order the column sorts by.
            .metoda("addColumn", Metoda([](P& p, const ValueList& a) {
                        // The type letter is used twice, for the block that reads the value and
                        // for the column itself. The fifth argument is ignored.
                        const Value typ = argument(a, 3);
                        p.addColumn(BLOKPOLA(argument(a, 0).text(),
                                             typ.isText() ? std::optional<std::string>(typ.text()) : std::nullopt),
                                    Konwersja<int>::z(argument(a, 1)), Konwersja<std::string>::z(argument(a, 2)),
                                    Konwersja<std::string>::z(typ), Value(),
                                    Konwersja<std::optional<int>>::z(argument(a, 5)));
                        return Value();
                    }))
            .metoda("Indeksuj", &P::Indeksuj)
            .zmienna("nIndeks", &P::nIndeks)
            .zmienna("wiersze", &P::wiersze)
            .tylkoDoOdczytu("WorkSpace", &P::WorkSpace)
            .akcesor("IsSQL", &P::IsSQL)
            .metoda("configure", &P::configure)
            .metoda("przeskalujProporcjonalnie", &P::przeskalujProporcjonalnie)
            .metoda("refreshAll", Metoda([](P& p, const ValueList& a) {
                        // No arguments and a nil argument differ: the first leaves the filter
                        // alone, the second clears it in an SQL work area.
                        if (a.empty())
                            p.refreshAll();
                        else
                            p.refreshAll(a[0], argument(a, 1), argument(a, 2), argument(a, 3));
                        return Value();
                    }))
            .metoda("pozycja", &P::pozycja)
            .metoda("pozycjaPoczatkowa", &P::pozycjaPoczatkowa)
            .metoda("nowy", &P::nowy)
            .metoda("edytuj", &P::edytuj)
            .zbuduj();
    return t;
}
