// The frame that the windows of a subscription run share: a dialog over an array browser of the
// run's rows (customers, invoice numbers, printouts), with a button bar below the list. A window of
// the run is held by its window's callbacks; it holds the run, and its controls only weakly, so
// that the window, and the desktop that keeps it, own all of it.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/okna/core.h"

class RealizujAbonament;

class OknoListyRealizacji {
public:
    // Nothing once the window is gone.
    std::shared_ptr<OknoModalne> okno() const { return okno_.lock(); }
    std::shared_ptr<Przegladarka> lista() const { return lista_.lock(); }

protected:
    explicit OknoListyRealizacji(std::shared_ptr<RealizujAbonament> run) : run_(std::move(run)) {}

    // The dialog, made, with its list over the rows; nothing is shown yet.
    void zbudujOkno(Rozmiar rozmiar, const std::string& tytul, Punkt pozycjaListy, Rozmiar rozmiarListy,
                    const Wiersze& wiersze);
    // The button bar at {10, 10}.
    std::shared_ptr<RAMKAPRZYCISKOW> nowaRamka();
    // The rows' colours: nothing under the host option "Opcje.tabelaBezKoloru"; else the default
    // foreground on the background that `wyroznienie` gives the current row, and where it gives
    // none, colour 0 on odd positions and the host's second row colour on even ones.
    BlokKoloru kolory(std::function<std::optional<long>(const Wiersz&)> wyroznienie = {}) const;
    // The tick picture of element 1 of a choice row (`R` names its elements) as the list's column;
    // choosing a row toggles it.
    template <class R>
    void kolumnaZaznaczenia(const BlokKoloru& kolor);
    // Drawn, scaled and sorted by that element of the rows, then shown.
    void pokaz(int element);
    void zamknij();
    // "Anuluj": the window closes and the run ends, nothing written.
    void anuluj();

    const std::shared_ptr<RealizujAbonament> run_;

private:
    static Value obrazekZaznaczenia(bool zaznaczony);

    std::weak_ptr<OknoModalne> okno_;
    std::weak_ptr<Przegladarka> lista_;
};

template <class R>
void OknoListyRealizacji::kolumnaZaznaczenia(const BlokKoloru& kolor) {
    auto l = lista();
    // Callbacks that the list owns never outlive it: they may hold it by a plain pointer.
    Przegladarka* p = l.get();
    l->addColumn([p] { return obrazekZaznaczenia(R(p->wiersz()).zaznaczony()); }, 3, "", kolor, 2);
    l->itemSelected = [p] {
        if (p->nPos < 1 || p->nPos > p->iloscWierszy()) return;
        R(p->wiersz()).przelacz();
        p->refreshCurrent();
    };
}
