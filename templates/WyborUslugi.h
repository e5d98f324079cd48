// The template editor's service chooser: the warehouse library's goods chooser listing the services of
// the host's default warehouse, filtered and titled anew each time its list gets the focus (so a
// warehouse switched with "Magazyn" takes effect then), each priced for the editor in the template's
// currency. The pick inserts the service into the template, closes the chooser and opens the line
// dialog on the new line; one service per opening. The chooser's table stays open until the pick,
// "Anuluj" or the close request closes it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/okna/core.h"
#include "templates/PamiecWyboru.h"

class EdycjaSzablonuFaktury;
class OKNOWYBORUTOWARU;
class PRZEGLADARKAWYBORUTOWARU;

class WyborUslugi : public std::enable_shared_from_this<WyborUslugi> {
public:
    static constexpr const char* KLUCZ_USTAWIEN = "EdycjaSzablonuFakturyDodajTowar";

    // What every opening shares while the module is loaded: the row last picked (1 at first), applied
    // only when the host option "Opcje.ZapamietajPozycjeWyboruTowaru" is set, and the last sort order.
    static constexpr PamiecWyboru PAMIEC_POCZATKOWA{1, 1};
    static PamiecWyboru& pamiec();

    // Opens the chooser for the editor, with the template's currency and its rate; it shows itself
    // and returns at once.
    static std::shared_ptr<WyborUslugi> otworz(const std::shared_ptr<EdycjaSzablonuFaktury>& edytor,
                                               const std::string& cWaluta, double nKurs);

    // Nothing once the window is gone.
    std::shared_ptr<OKNOWYBORUTOWARU> okno() const { return okno_.lock(); }
    std::shared_ptr<PRZEGLADARKAWYBORUTOWARU> przegladarka() const { return przegladarka_.lock(); }

private:
    void zbuduj();
    void dodajKolumny();
    void dodajPrzyciski();
    void wybierz();
    // Closes the chooser's table (the close request passes true) and the window.
    void zamknij(std::optional<bool> wszystkie = std::nullopt);
    std::optional<Kolory> kolory();

    std::weak_ptr<EdycjaSzablonuFaktury> edytor_;
    // The window's callbacks hold the chooser; it holds its controls weakly, so that the window,
    // and the desktop that keeps it, own all of it.
    std::weak_ptr<OKNOWYBORUTOWARU> okno_;
    std::weak_ptr<PRZEGLADARKAWYBORUTOWARU> przegladarka_;
    std::weak_ptr<RAMKAPRZYCISKOW> ramka_;
    std::string cWaluta;
    double nKurs = 1;
    bool lMaintainPosition = true;
    int nRelation = 0;
};
