/*
 * Builds, colours, shows and closes the list window that the steps of a run have in common. A
 * derived window calls zbudujOkno first, because nowaRamka, kolory and pokaz reach the window and
 * list through the weak pointers it sets, then adds its columns and buttons, and calls pokaz last.
 * Cancelling goes through anuluj, which closes the window before it ends the run.
 */
#include "subscriptions/OknoListyRealizacji.h"

#include "host/runtime/publics.h"
#include "subscriptions/RealizujAbonament.h"

namespace {

constexpr long TLO_PARZYSTE = 32890569;

}  // namespace

void OknoListyRealizacji::zbudujOkno(Rozmiar rozmiar, const std::string& tytul, Punkt pozycjaListy,
                                     Rozmiar rozmiarListy, const Wiersze& wiersze) {
    auto okno = OknoModalne::nowy(rozmiar, tytul);
    okno_ = okno;
    okno->create();
    auto lista = Przegladarka::nowy(okno->drawingArea(), pozycjaListy, rozmiarListy);
    lista_ = lista;
    lista->aArray = wiersze;
    lista->nWiersze = 2;
}

std::shared_ptr<RAMKAPRZYCISKOW> OknoListyRealizacji::nowaRamka() {
    return RAMKAPRZYCISKOW::nowy(okno()->drawingArea(), Punkt{10, 10});
}

BlokKoloru OknoListyRealizacji::kolory(std::function<std::optional<long>(const Wiersz&)> wyroznienie) const {
    // Read once, when the block is made: changing the option later does not recolour a list that
    // is already built.
    if (ZmiennaPubliczna("Opcje.tabelaBezKoloru").logical()) return {};
    Przegladarka* p = lista().get();
    return [p, wyroznienie = std::move(wyroznienie)]() -> std::optional<Kolory> {
        if (wyroznienie)
            if (const std::optional<long> tlo = wyroznienie(p->wiersz())) return Kolory{std::nullopt, *tlo};
        return Kolory{std::nullopt, p->nPos % 2 ? 0L : TLO_PARZYSTE};
    };
}

void OknoListyRealizacji::pokaz(int element) {
    auto l = lista();
    l->refreshAll();
    l->przeskalujProporcjonalnie(2);
    l->indeksuj(element);
    okno()->show();
}

void OknoListyRealizacji::zamknij() {
    if (auto o = okno()) o->destroy();
}

void OknoListyRealizacji::anuluj() {
    zamknij();
    run_->zakonczRealizacje();
}

Value OknoListyRealizacji::obrazekZaznaczenia(bool zaznaczony) {
    return ZmiennaPubliczna(zaznaczony ? "XbpBitmapYes" : "XbpBitmapNo");
}
