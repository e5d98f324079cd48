// The core library's browsers: the array browser `Przegladarka` over a shared table of rows, the
// temporary array browser `PrzegladarkaTymczasowa` that builds its rows through hooks, and the
// table browser `PROSTAPRZEGLADARKA` over a work area of its own. Drawing evaluates the column and
// colour callbacks for the rows on the page, with the browser standing on each row in turn.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/okna/core_kontrolka.h"

// A column of a browser, in the browser's units (characters).
struct Kolumna {
    BlokKolumny blok;
    int szerokosc = 10;
    std::string naglowek;         // lines separated by a carriage return
    std::string typ;              // "C", "N", "D", ... as given; "U": drawn whole, never cut to the width
    BlokKoloru kolor;             // array browsers: the colour callback of the column
    std::optional<int> rodzaj;    // array browsers: the kind of column, as given (2: a picture)
    std::optional<int> element;   // array browsers: the row element the column shows, for sorting
    std::optional<int> porzadek;  // table browsers: the index order the column sorts by
    std::optional<int> miejsca;   // table browsers: numbers drawn with these decimals and a decimal comma
    bool ukryta = false;
};

// One drawn row: its position (array: row number; table: record number), whether it is the
// current one, per visible column the value, its text and its colours, and the colours that the
// row itself was given (a table browser's `ColorBlock`).
struct WierszWidoku {
    long pozycja = 0;
    bool biezacy = false;
    std::vector<Value> wartosci;
    std::vector<std::string> komorki;
    std::vector<std::optional<Kolory>> kolory;
    std::optional<Kolory> koloryWiersza;
};

class PrzegladarkaBazowa : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "PrzegladarkaBazowa"; }

    // A row chosen (Enter, double click) and the cursor moved to another row.
    std::function<void()> itemSelected;
    std::function<void()> itemMarked;

    ListaOd1<Kolumna>& kolumny() { return kolumny_; }
    const ListaOd1<Kolumna>& kolumny() const { return kolumny_; }

    // Redraw the page: as a window is painted, once the posted events are delivered (the callbacks
    // run then), or sooner when the drawn page is asked for; the requests made before then are drawn
    // once. Showing the window asks for its first drawing.
    virtual void refreshAll() { zaplanujRysowanie(); }
    // Redraw the current row, now (the stand-in draws the page).
    virtual void refreshCurrent();
    // The rows of the page, drawn now.
    virtual std::vector<WierszWidoku> narysuj() = 0;
    // The page as last drawn, a drawing that was asked for made first.
    const std::vector<WierszWidoku>& ostatnioNarysowane();
    // Headings of the visible columns and the number of heading lines.
    std::vector<std::string> naglowki() const;
    virtual int wierszeNaglowka() const { return 1; }
    // Rows that fit on the page (15 pixels a line).
    int wierszeStrony() const;

    // What the user does; itemMarked runs when the cursor really moved, itemSelected on a choice.
    void uzytkownikPrzesuwa(long oIle);
    void uzytkownikUstawia(long pozycja);
    void uzytkownikWybiera();
    // A click on a column's heading sorts by that column when it can.
    virtual void uzytkownikSortuje(int) {}
    // Up, Down, Home, End, PgUp, PgDn move the cursor; Enter chooses the row.
    bool obsluzKlawisz(int kod) override;

    // Recorded as given; the stand-in draws every column in its width.
    void przeskalujProporcjonalnie(int n, bool = false) { skalowanie_ = n; }
    void przeskaluj(int n) { skalowanie_ = n; }
    void setLeftFrozen(std::vector<int> kolumny) { zamrozone_ = std::move(kolumny); }
    const std::vector<int>& zamrozone() const { return zamrozone_; }

    std::vector<int> szerokosciKolumn() const;
    void ustawSzerokosciKolumn(const std::vector<int>& s);

    // Headings, a rule, then the rows, the current one marked with ">" and a row given colours of
    // its own followed by them ("[tło RGB(217,83,79)]"). Every column is drawn whole, as a user
    // scrolling the browser sideways would read it, also past the browser's right edge.
    std::vector<std::string> linieWidoku() override;
    bool rysujDzieci() const override { return false; }
    void wyczyscSloty() override;

protected:
    // Moves the cursor; false when it stayed where it was.
    virtual bool przesun(long oIle) = 0;
    virtual bool ustaw(long pozycja) = 0;
    // Before the callbacks of a user action run (the table browser selects its work area).
    virtual void przedZdarzeniem() {}
    // Fills the parent up to the nearest control above it.
    Rozmiar domyslnyRozmiar() const override;
    WierszWidoku narysujWiersz(long pozycja, bool biezacy, const std::optional<Kolory>& koloryWiersza);
    void zaplanujRysowanie();
    void oknoPokazane() override { zaplanujRysowanie(); }

    ListaOd1<Kolumna> kolumny_;
    std::vector<WierszWidoku> ostatnie_;
    int miejsceNaStronie_ = 0;  // the current row's line on the page, from 0
    int skalowanie_ = 0;
    std::vector<int> zamrozone_;

private:
    void narysujZaplanowane();
    bool doNarysowania_ = false;
};

// The array browser: rows `aArray` (shared), current position `nPos` from 1, current row `wiersz`.
class Przegladarka : public PrzegladarkaBazowa {
public:
    std::string nazwaKlasy() const override { return "Przegladarka"; }
    static std::shared_ptr<Przegladarka> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                              std::optional<Punkt> pozycja = std::nullopt,
                                              std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja = std::nullopt,
              std::optional<Rozmiar> rozmiar = std::nullopt);

    Wiersze aArray = noweWiersze();
    long nPos = 1;
    int nWiersze = 1;  // lines of the headings
    // The row at nPos (while drawing: the row drawn); an error when there is none.
    Wiersz wiersz() const;
    long iloscWierszy() const { return aArray ? static_cast<long>(aArray->size()) : 0; }

    // The callback shows a value of the current row; the colour callback answers its colours.
    void addColumn(BlokKolumny blok, int szerokosc, const std::string& naglowek, BlokKoloru kolor = {},
                   std::optional<int> rodzaj = std::nullopt, std::optional<int> element = std::nullopt,
                   const std::string& typ = "");
    // A stable sort of the rows in place by one element, ascending (the runtime's less-than).
    void indeksuj(int element);

    std::vector<WierszWidoku> narysuj() override;
    int wierszeNaglowka() const override { return nWiersze; }
    void uzytkownikSortuje(int kolumna) override;

protected:
    bool przesun(long oIle) override;
    bool ustaw(long pozycja) override;
};

// The temporary array browser: its subclasses build the rows (`pustyWiersz`, `utworzWiersz` from
// the current record), reload them (`aktualizuj`) and name values of the current row (`wartosc`).
// When it has nothing to show it keeps exactly one empty row.
class PrzegladarkaTymczasowa : public Przegladarka {
    using Baza = Przegladarka;

public:
    std::string nazwaKlasy() const override { return "PrzegladarkaTymczasowa"; }
    static std::shared_ptr<PrzegladarkaTymczasowa> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                        std::optional<Punkt> pozycja = std::nullopt,
                                                        std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja = std::nullopt,
              std::optional<Rozmiar> rozmiar = std::nullopt);

    virtual Wiersz pustyWiersz() { return nowyWiersz(); }
    virtual Wiersz utworzWiersz() { return pustyWiersz(); }
    virtual void aktualizuj(const Value& = Value(), const Value& = Value()) {}
    virtual Value wartosc(const Value& = Value()) { return Value(); }

    // One row only, and that row equal to the empty row.
    bool jestPusta();
    // Adds the row built from the current record as the last row (in place of the empty row) and
    // makes it current.
    void wstawWiersz();
    // Rebuilds the current row from the current record.
    void aktualizujWiersz();
    // Removes the current row; the last one removed leaves the empty row.
    void usunWiersz();
    void Oproznij();

    // The rows, the position and the hooks by name, the base of the tables of the browsers built on it.
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }
};

// The table browser over a work area of its own, opened on the alias when the browser is made and
// left current; it is closed when the browser is destroyed (when it is still open).
class PROSTAPRZEGLADARKA : public PrzegladarkaBazowa {
public:
    std::string nazwaKlasy() const override { return "PROSTAPRZEGLADARKA"; }
    static std::shared_ptr<PROSTAPRZEGLADARKA> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                    const std::shared_ptr<Kontrolka>& wlasciciel,
                                                    std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
                                                    const std::string& alias);
    void init(const std::shared_ptr<Kontrolka>& rodzic, const std::shared_ptr<Kontrolka>& wlasciciel,
              std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar, const std::string& alias);

    int WorkSpace = 0;
    int wiersze = 1;  // lines of the headings
    int nIndeks = 1;  // the active index order
    // The row's colours, evaluated with the work area on the drawn row; nothing: default colours.
    BlokKoloru ColorBlock;
    std::shared_ptr<Kontrolka> wlasciciel() const { return wlasciciel_.lock(); }

    // Callback, width, heading, column type, (nothing), the index order the column sorts by.
    void addColumn(BlokKolumny blok, int szerokosc, const std::string& naglowek, const std::string& typ = "",
                   const Value& piaty = Value(), std::optional<int> porzadek = std::nullopt);
    // Makes the order active, keeping the current record, and redraws.
    virtual void Indeksuj(int porzadek);

    std::vector<WierszWidoku> narysuj() override;
    int wierszeNaglowka() const override { return wiersze; }
    void uzytkownikSortuje(int kolumna) override;
    void wyczyscSloty() override;

protected:
    bool przesun(long oIle) override;
    bool ustaw(long pozycja) override;
    void przedZdarzeniem() override;
    Punkt domyslnaPozycja() const override { return {5, 57}; }
    // The decimals a number column is drawn with: those of the table's field that it shows, as the
    // fields of a window draw it; nothing for a column computed otherwise.
    virtual std::optional<int> miejscaKolumny(const Kolumna& k) const;
    void poZniszczeniu() override;

private:
    std::weak_ptr<Kontrolka> wlasciciel_;
    std::string tabela_;
};
