// The base of the warehouse library's chooser browsers (goods, customers): a table browser over a
// register, in a work area of its own (`WorkSpace`, opened when the browser is made and closed by
// whoever closes that table, or with the browser), with what a chooser relies on:
// - the sort order: `Indeksuj` sets it from code; a click on a column's heading sorts by the column's
//   order, on the same record, and then runs `bOnReIndex`, with `nIndeks` already the new order;
// - the list: `refreshAll(condition, nothing, keep)` gives an SQL work area its condition (a text as
//   `XQLPARSE` makes it; nothing shows every record); a table work area is filtered by its caller and
//   takes `refreshAll()` only. Either form keeps the current record while it is on the list (a
//   searched, added or edited record stays chosen), else the first one is current; keeping the
//   position also keeps the current row's line on the page, which otherwise becomes the top line;
// - positions: `pozycja()` is the current row's number on the list (1 the first), 0 at end of file;
//   `pozycjaPoczatkowa(n)` makes row n current (the last one past the end; below 1 nothing moves);
// - the register's own dialogs: `nowy()` adds a record, `edytuj()` changes the current one; a stored
//   record becomes current when it is on the list.
// A row that a sort or a store moved is drawn among the rows before it, as far as the page allows.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/OknoEdycjiRejestru.h"
#include "host/okna/core.h"
#include "host/tables/tables.h"

class PrzegladarkaWyboru : public PROSTAPRZEGLADARKA {
    using Baza = PROSTAPRZEGLADARKA;

public:
    std::string nazwaKlasy() const override { return "PrzegladarkaWyboru"; }

    std::function<void()> bOnReIndex;

    bool IsSQL() const;
    // The columns are complete: the browser starts at its first row in the active order, and draws.
    void configure();
    void refreshAll() override;
    void refreshAll(const Value& warunek, const Value&, const Value& zachowajPozycje, const Value& = Value());
    long pozycja();
    void pozycjaPoczatkowa(long n);
    void nowy();
    void edytuj();

    void uzytkownikSortuje(int kolumna) override;
    void wyczyscSloty() override;

    // The members shared by the choosers' tables.
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
              const std::string& alias, const std::shared_ptr<Kontrolka>& wlasciciel);
    // The register's dialog for a new record, or for the current record when `rekord` is given.
    virtual OpisRejestru opisRejestru(std::optional<long> rekord) = 0;
    // The browser's work area; nullptr once its table is closed.
    WorkArea* obszar() const;

private:
    // The stored record becomes current when the list shows it.
    void poZapisie(long rekord);
    // The current row on the page as low as its row number lets it stand, so that a row that moved
    // (sorted again, just stored) is seen among the rows before it.
    void naSwoimMiejscu();
};
