// The driver: acts on the windows as a user would and reads them back. Every action first checks
// that the control can take user input (its window open, shown and not below a shown dialog, the
// control visible and enabled), throws BladSterownika when it cannot, and pumps the posted events
// when it is done. Controls are found in the window that takes the input unless one is given.
#pragma once

#include <climits>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/okna/core.h"

// User input that the windows refuse, or a control that cannot be found.
struct BladSterownika : std::runtime_error {
    using std::runtime_error::runtime_error;
};

class Sterownik {
public:
    // ---- windows ----
    // Open windows that are shown, bottom to top.
    std::vector<std::shared_ptr<Okno>> okna() const;
    // The window that takes the input (the topmost shown one).
    std::shared_ptr<Okno> aktywne() const;
    // The open window of that title, or nullptr.
    std::shared_ptr<Okno> okno(const std::string& tytul) const;

    // ---- finding controls ----
    // The field labelled so: the nearest control right of the label on its row.
    std::shared_ptr<PoleBazowe> pole(const std::string& etykieta, std::shared_ptr<Okno> w = nullptr) const;
    // A button or check box by its caption (blanks at the ends ignored).
    std::shared_ptr<PRZYCISKZIKONA> przycisk(const std::string& podpis, std::shared_ptr<Okno> w = nullptr) const;
    std::shared_ptr<POLEZAZNACZENIA> poleZaznaczenia(const std::string& podpis,
                                                     std::shared_ptr<Okno> w = nullptr) const;
    // The n-th browser of the window, in creation order.
    std::shared_ptr<PrzegladarkaBazowa> przegladarka(int ktora = 1, std::shared_ptr<Okno> w = nullptr) const;
    // The captions of the window's shown buttons, in creation order.
    std::vector<std::string> podpisyPrzyciskow(std::shared_ptr<Okno> w = nullptr) const;
    // What a user can choose in the field: a drop-down's items, a register's entries (each by the
    // text it is shown by, else its key), a look-up field's first column; nothing for other fields.
    std::vector<std::string> pozycje(const std::shared_ptr<Kontrolka>& pole) const;
    // The rows of the list, counted up to `najwyzej`: an array browser's rows (none while it shows only
    // its empty row), a table browser's records that it shows. The cursor stays where it is.
    long iloscWierszy(const std::shared_ptr<PrzegladarkaBazowa>& p, long najwyzej = LONG_MAX) const;

    // ---- acting ----
    // Clicks into the control (the focus moves to it) and types the text.
    void wpisz(const std::string& etykieta, const std::string& tekst);
    void wpisz(const std::shared_ptr<Kontrolka>& pole, const std::string& tekst);
    // Clicks into the field and chooses an item (by its text or number).
    void wybierz(const std::string& etykieta, const Value& pozycja);
    void wybierz(const std::shared_ptr<Kontrolka>& pole, const Value& pozycja);
    // Ticks or unticks a check box.
    void zaznacz(const std::string& podpis, bool tak = true);
    void zaznacz(const std::shared_ptr<Kontrolka>& pole, bool tak = true);
    // Clicks a button: the focus moves to it (unless it is a button bar's, which takes none), then it acts.
    void nacisnij(const std::string& podpis);
    void nacisnij(const std::shared_ptr<Kontrolka>& przycisk);
    // A key: to the focused control first (its own keys, then its `keyboard` slot), then to the
    // enabled button of the window bound to it. True when anything reacted.
    bool klawisz(int kod);
    // Clicks into a control: only the focus moves.
    void kliknij(const std::shared_ptr<Kontrolka>& k);
    void kliknij(const std::string& etykieta);
    // Browsers: move the cursor by rows, put it on a row (from 1), choose a row (the current one
    // without a position), sort by a column (a click on its heading). Each clicks into it first.
    void przesun(const std::shared_ptr<PrzegladarkaBazowa>& p, long oIle);
    void ustawWiersz(const std::shared_ptr<PrzegladarkaBazowa>& p, long pozycja);
    void wybierzWiersz(const std::shared_ptr<PrzegladarkaBazowa>& p, std::optional<long> pozycja = std::nullopt);
    void sortuj(const std::shared_ptr<PrzegladarkaBazowa>& p, int kolumna);
    // The window's close control (the close request).
    void zamknij(std::shared_ptr<Okno> w = nullptr);
    // The user switches to the window; when it is already active, away and back: either way it
    // regains the focus.
    void aktywuj(std::shared_ptr<Okno> w);
    void zmienRozmiar(std::shared_ptr<Okno> w, Rozmiar r);
    // The answer to the next question.
    void odpowiedz(bool tak);

    // ---- reading ----
    Value wartosc(const std::string& etykieta) const;
    Value wartosc(const std::shared_ptr<Kontrolka>& pole) const;
    // What the field shows.
    std::string tekst(const std::string& etykieta) const;
    std::string tekst(const std::shared_ptr<Kontrolka>& pole) const;
    std::vector<std::string> komunikaty() const;
    std::string ostatniKomunikat() const;
    std::shared_ptr<Kontrolka> fokus() const;
    // The browser's page as drawn now.
    std::vector<WierszWidoku> wiersze(const std::shared_ptr<PrzegladarkaBazowa>& p) const;
    // The text view of a window (the active one without an argument) and of all shown windows.
    std::string widok(std::shared_ptr<Okno> w = nullptr) const;
    std::string widokWszystkich() const;

private:
    std::shared_ptr<Okno> wybraneOkno(std::shared_ptr<Okno> w) const;
    // Refuses input that the control cannot take; the control's window comes on top.
    void sprawdzWejscie(const std::shared_ptr<Kontrolka>& k);
    void dokoncz() const;
};
