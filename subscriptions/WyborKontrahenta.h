// The subscription editor's customer chooser: the warehouse library's customer chooser listing the
// host's customer register, with its buttons. A choice goes to the editor's `wybierzKontrahenta`,
// "Anuluj" and the close request to its `zamknijWyborKontrahenta`; the editor holds the window in
// `oOkno` while it is open. One customer is added per opening. The chooser's table stays open until
// the choice or "Anuluj" closes it.
#pragma once

#include <functional>
#include <memory>

#include "host/okna/core.h"
#include "templates/PamiecWyboru.h"

class EdycjaAbonamentu;
class PRZEGLADARKAWYBORUKONTRAHENTA;

class WyborKontrahenta : public std::enable_shared_from_this<WyborKontrahenta> {
public:
    static constexpr const char* KLUCZ_USTAWIEN = "EdycjaAbonamentuWybierzKontrahenta";

    // What every opening shares, in every editor, while the module is loaded: the row last chosen
    // from the list itself (0 at first), applied only when the host option
    // "Opcje.ZapamietajPozycjeWyboruTowaru" is set, and the last sort order.
    static constexpr PamiecWyboru PAMIEC_POCZATKOWA{0, 1};
    static PamiecWyboru& pamiec();

    // Opens the chooser for the editor and puts its window into the editor's `oOkno`; it shows
    // itself and returns at once.
    static std::shared_ptr<WyborKontrahenta> otworz(const std::shared_ptr<EdycjaAbonamentu>& edytor);

    // Nothing once the window is gone.
    std::shared_ptr<OknoModalne> okno() const { return okno_.lock(); }
    std::shared_ptr<PRZEGLADARKAWYBORUKONTRAHENTA> przegladarka() const { return przegladarka_.lock(); }

private:
    void zbuduj(EdycjaAbonamentu& edytor);
    void dodajKolumny();
    void dodajPrzyciski();
    // The action with the editor and the browser, which stay valid, with the window, until it
    // returns, since the action may close the chooser. Without its editor the chooser has nothing
    // to add to: it only closes.
    void dlaEdytora(const std::function<void(EdycjaAbonamentu&, PRZEGLADARKAWYBORUKONTRAHENTA&)>& akcja);
    void wybierz();
    void wybierzZListy();
    void anuluj();

    std::weak_ptr<EdycjaAbonamentu> edytor_;
    // The window's callbacks hold the chooser; it holds its controls weakly, so that the window,
    // and the desktop that keeps it, own all of it.
    std::weak_ptr<OknoModalne> okno_;
    std::weak_ptr<PRZEGLADARKAWYBORUKONTRAHENTA> przegladarka_;
};
