/*
 * Makes one markable print row for each numbering row, remembers the pairs in pary_ and shows the
 * print rows in a list. Printing, e-mail and envelopes pass on the whole list with its numbering
 * rows put into the same order, while posting and the transfer look up the pair of the current row
 * and give its key to the run. The button and close handlers hold a shared pointer to this object,
 * so it lives as long as they do.
 */
#include "subscriptions/OknoDrukowaniaFaktur.h"

#include "host/biblioteki/WierszNumeracji.h"
#include "host/biblioteki/WierszWyboruDruku.h"
#include "host/biblioteki/Wydruki.h"
#include "subscriptions/RealizujAbonament.h"

std::shared_ptr<OknoDrukowaniaFaktur> OknoDrukowaniaFaktur::otworz(const std::shared_ptr<RealizujAbonament>& run,
                                                                   const Wiersze& aNumeracja) {
    auto w = std::make_shared<OknoDrukowaniaFaktur>(run);
    Wiersze wybor = noweWiersze();
    for (const Wiersz& n : *aNumeracja) {
        Wiersz r = WierszWyboruDruku::nowy(WierszNumeracji(n));
        wybor->push_back(r);
        // The list and the map get the same row object; with a copy in either one, the lookups by
        // row would find nothing.
        w->pary_[r] = n;
    }
    w->zbuduj(w, wybor);
    return w;
}

void OknoDrukowaniaFaktur::zbuduj(const std::shared_ptr<OknoDrukowaniaFaktur>& ja, const Wiersze& wybor) {
    zbudujOkno({480, 435}, "Drukowanie faktur", {10, 125}, {460, 300}, wybor);
    auto l = lista();
    // The column blocks belong to the browser, so they keep a plain pointer to it; a shared one
    // would make the browser own itself.
    Przegladarka* p = l.get();
    const BlokKoloru kolor = kolory([](const Wiersz& w) -> std::optional<long> {
        // Marked rows are drawn in blue; an empty result gives the row no colour from here.
        if (WierszWyboruDruku(w).zaznaczony()) return RGB(51, 122, 183);
        return std::nullopt;
    });
    kolumnaZaznaczenia<WierszWyboruDruku>(kolor);
    l->addColumn([p] { return Value(WierszWyboruDruku(p->wiersz()).nazwaSkr()); }, 25, "Nazwa skrócona kontrahenta",
                 kolor, std::nullopt, WierszWyboruDruku::NAZWA_SKR);
    l->addColumn([p] { return Value(WierszWyboruDruku(p->wiersz()).numerFaktury()); }, 25, "Numer faktury", kolor,
                 std::nullopt, WierszWyboruDruku::NUMER_FAKTURY);

    dodajPrzyciski(ja);
    // Closing the window itself takes the same path as the "Zamknij" button.
    okno()->close = [ja] { ja->zamknij(); };
    pokaz(WierszWyboruDruku::NAZWA_SKR);
}

void OknoDrukowaniaFaktur::dodajPrzyciski(const std::shared_ptr<OknoDrukowaniaFaktur>& ja) {
    auto ramka = nowaRamka();
    ramka->dodaj("Wszystko", 9, 1375, [ja] { ja->wszystko(); })->skrotKlawiszowy(Klawisz::F4);
    ramka->dodaj("Bez e-maila", 9, std::nullopt, [ja] {
        if (auto l = ja->lista()) ja->run_->ZmienZaznaczenieDruk(l);
    });
    ramka->dodaj("Z e-mailem", 9, std::nullopt, [ja] {
        if (auto l = ja->lista()) ja->run_->ZmienZaznaczenieMail(l);
    });
    ramka->dodaj("Faktura", 4, 1376, [ja] { ja->drukuj("D"); })->skrotKlawiszowy(Klawisz::F5);
    ramka->dodaj("E-mail", 7, std::nullopt, [ja] { ja->drukuj("M"); })->skrotKlawiszowy(Klawisz::F7);
    ramka->dodaj("Koperta", 7, 1377, [ja] { ja->koperty(); })->skrotKlawiszowy(Klawisz::F6);
    ramka->dodaj("Księguj", 10, std::nullopt, [ja] { ja->ksieguj(); });
    ramka->dodaj("Przelew", 80, 1215, [ja] { ja->przelew(); });
    ramka->dodaj("Zamknij", 24, 1378, [ja] { ja->zamknij(); })->skrotKlawiszowy(Klawisz::F2);
    ramka->rozmiesc(3);
}

void OknoDrukowaniaFaktur::wszystko() {
    auto l = lista();
    if (!l) return;
    // Sets the mark and does not toggle it, so a second press leaves all rows marked.
    for (const Wiersz& w : *l->aArray) WierszWyboruDruku(w).zaznacz(true);
    l->refreshAll();
}

void OknoDrukowaniaFaktur::drukuj(const std::string& tryb) {
    // The numbering is put in order anew at each call, since the rows may have been sorted after
    // the last one.
    if (auto l = lista()) DrukujAbonamentFaktury(l->aArray, numeracjaWKolejnosci(l->aArray), Value(), tryb);
}

void OknoDrukowaniaFaktur::koperty() {
    if (auto l = lista()) DrukujAbonamentKoperty(l->aArray, numeracjaWKolejnosci(l->aArray));
}

void OknoDrukowaniaFaktur::ksieguj() {
    if (Wiersz n = numeracjaBiezacego()) {
        const KluczDokumentu k = WierszNumeracji(n).klucz();
        run_->Ksieguj(k.rok, k.symbol, k.miesiac, k.numer);
    }
}

void OknoDrukowaniaFaktur::przelew() {
    if (Wiersz n = numeracjaBiezacego()) {
        const KluczDokumentu k = WierszNumeracji(n).klucz();
        run_->przelew(k.rok, k.symbol, k.miesiac, k.numer);
    }
}

Wiersze OknoDrukowaniaFaktur::numeracjaWKolejnosci(const Wiersze& wybor) const {
    Wiersze out = noweWiersze();
    for (const Wiersz& w : *wybor) {
        // If the list was built as A, B and now stands as B, A, the result is the numbering of B,
        // then that of A.
        auto it = pary_.find(w);
        out->push_back(it == pary_.end() ? nowyWiersz() : it->second);
    }
    return out;
}

Wiersz OknoDrukowaniaFaktur::numeracjaBiezacego() const {
    auto l = lista();
    // Positions count from 1: with three rows, 1 to 3 are valid, and an empty list has no valid
    // one. The test has to come before the row is read below.
    if (!l || l->nPos < 1 || l->nPos > l->iloscWierszy()) return nullptr;
    auto it = pary_.find(l->wiersz());
    return it == pary_.end() ? nullptr : it->second;
}
