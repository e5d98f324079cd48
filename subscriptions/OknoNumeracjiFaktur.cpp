/*
 * Shows the rows to be numbered and passes the list on to the writing step. otworz gives the new
 * object its own shared pointer, and the callbacks made in zbuduj capture it, so the object lives
 * on after the caller drops the result. Both columns read the browser's current row, which is also
 * the row that edytuj opens.
 */
#include "subscriptions/OknoNumeracjiFaktur.h"

#include "host/biblioteki/WierszNumeracji.h"
#include "subscriptions/RealizujAbonament.h"

std::shared_ptr<OknoNumeracjiFaktur> OknoNumeracjiFaktur::otworz(const std::shared_ptr<RealizujAbonament>& run,
                                                                 const std::shared_ptr<StrukturaSzablonu>& wartosci,
                                                                 const Wiersze& numeracja) {
    auto w = std::make_shared<OknoNumeracjiFaktur>(run, wartosci);
    w->zbuduj(w, numeracja);
    return w;
}

void OknoNumeracjiFaktur::zbuduj(const std::shared_ptr<OknoNumeracjiFaktur>& ja, const Wiersze& numeracja) {
    zbudujOkno({400, 435}, "Wybierz numery faktur", {10, 65}, {380, 360}, numeracja);
    auto l = lista();
    Przegladarka* p = l.get();
    const BlokKoloru kolor = kolory();
    l->addColumn([p] { return Value(WierszNumeracji(p->wiersz()).nazwaSkr()); }, 25, "Nazwa skrócona kontrahenta",
                 kolor, std::nullopt, WierszNumeracji::NAZWA_SKR);
    l->addColumn([p] { return Value(WierszNumeracji(p->wiersz()).numerFaktury()); }, 25, "Numer faktury", kolor,
                 std::nullopt, WierszNumeracji::NUMER_FAKTURY);
    l->itemSelected = [ja] { ja->edytuj(); };

    auto ramka = nowaRamka();
    ramka->dodaj("OK", 9, 1373, [ja] { ja->ok(); })->skrotKlawiszowy(Klawisz::F2);
    ramka->dodaj("Zmień", 8, 1374, [ja] { ja->edytuj(); })->skrotKlawiszowy(Klawisz::F4);
    ramka->dodaj("Anuluj", 24, 1372, [ja] { ja->anuluj(); });
    ramka->rozmiesc();

    // utworzFaktury walks the rows in list order, so automatic numbers are given out in that order
    // too.
    pokaz(WierszNumeracji::NAZWA_SKR);
}

void OknoNumeracjiFaktur::edytuj() {
    if (auto l = lista()) run_->edytujNumer(l);
}

void OknoNumeracjiFaktur::ok() {
    auto l = lista();
    // A manual number taken meanwhile is refused here, while it can still be changed.
    if (l && !RealizujAbonament::numeryReczneWolne(l)) return;
    // The local pointer keeps the browser alive past this call; utworzFaktury still moves its
    // cursor and reads its rows.
    zamknij();
    if (l) run_->utworzFaktury(wartosci_, l);
}
