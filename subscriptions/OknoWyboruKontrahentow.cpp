/*
 * Shows the customers with their ticks and passes the rows to the numbering step. The callbacks
 * share ownership of the window object through the pointer that otworz hands to zbuduj. ok does
 * not sort out the ticked rows itself: it hands over the list's whole array, and wyborNumeracji
 * drops the unticked ones.
 */
#include "subscriptions/OknoWyboruKontrahentow.h"

#include "subscriptions/RealizujAbonament.h"
#include "subscriptions/WierszWyboruKontrahenta.h"

std::shared_ptr<OknoWyboruKontrahentow> OknoWyboruKontrahentow::otworz(
    const std::shared_ptr<RealizujAbonament>& run, const std::shared_ptr<StrukturaSzablonu>& wartosci,
    const Wiersze& kontrahenci, const std::string& zafakturowani) {
    auto w = std::make_shared<OknoWyboruKontrahentow>(run, wartosci);
    w->zbuduj(w, kontrahenci, zafakturowani);
    return w;
}

void OknoWyboruKontrahentow::zbuduj(const std::shared_ptr<OknoWyboruKontrahentow>& ja, const Wiersze& kontrahenci,
                                    const std::string& zafakturowani) {
    zbudujOkno({300, 435}, "Wybierz kontrahentów", {10, 65}, {280, 360}, kontrahenci);
    auto l = lista();
    Przegladarka* p = l.get();
    const BlokKoloru kolor = kolory([](const Wiersz& w) -> std::optional<long> {
        // An unticked row turns red whatever its position; returning nothing leaves a ticked row
        // to the alternating colours of kolory.
        if (!WierszWyboruKontrahenta(w).zaznaczony()) return RGB(217, 83, 79);
        return std::nullopt;
    });
    kolumnaZaznaczenia<WierszWyboruKontrahenta>(kolor);
    l->addColumn([p] { return Value(WierszWyboruKontrahenta(p->wiersz()).nazwaSkr()); }, 25,
                 "Nazwa skrócona kontrahenta", kolor, std::nullopt, WierszWyboruKontrahenta::NAZWA_SKR);

    if (!zafakturowani.empty())
        NAPIS::nowy(okno()->drawingArea(), {10, 42},
                    "Mają już fakturę z tego okresu (nie zaznaczeni): " + zafakturowani + ".");

    auto ramka = nowaRamka();
    ramka->dodaj("OK", 9, 1371, [ja] { ja->ok(); })->skrotKlawiszowy(Klawisz::F2);
    ramka->dodaj("Anuluj", 24, 1372, [ja] { ja->anuluj(); });
    ramka->rozmiesc();

    pokaz(WierszWyboruKontrahenta::NAZWA_SKR);
}

void OknoWyboruKontrahentow::ok() {
    auto l = lista();
    if (!l) return;
    // Taken before the window closes, so the next step depends on the rows alone and not on the
    // browser.
    const Wiersze wiersze = l->aArray;
    zamknij();
    run_->wyborNumeracji(wartosci_, wiersze);
}
