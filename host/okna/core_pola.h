// The core library's fields. Every field follows the field protocol: made with `nowy` (parent,
// position, then what the class needs), configured, `create` with an optional number; `ustawDana`
// and `pobierzDana` set and read the value (from code: no event), `brakWartosci` tells an empty
// field, `wymagane` marks a required one. The user reaches a field through the hooks that a
// derived field may override: `wpiszTekst` (typing), `wybierz` (choosing an item) and
// `tekstWidoku` (what the field shows); the driver and the text view use only these.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/okna/core_kontrolka.h"

class PoleBazowe : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "PoleBazowe"; }

    virtual void ustawDana(const Value& v) { wartosc_ = v; }
    virtual Value pobierzDana() const { return wartosc_; }
    virtual bool brakWartosci() const { return pustaWartosc(pobierzDana()); }
    void wymagane(bool tak = true) { wymagane_ = tak; }
    bool jestWymagane() const { return wymagane_; }

    // The user types a text into the field; a field that takes no typing refuses (RuntimeError).
    virtual void wpiszTekst(const std::string& tekst);
    // The user chooses an item (by its text or its number); a field without items refuses.
    virtual void wybierz(const Value& pozycja);
    // The value as the field shows it.
    virtual std::string tekstWidoku() const { return pobierzDana().display(); }
    virtual bool wyrownanieDoPrawej() const { return false; }

    // The name the user knows the field by, for messages: the label on its row to its left (the one
    // the driver finds the field by) or a check box's caption there; for a field inside another
    // field, that field's name; else the nearest label over it; else its window's title.
    std::string nazwaPola() const;

    // "[value]" in the field's width; "(value)" while disabled.
    std::vector<std::string> linieWidoku() override;
    bool rysujDzieci() const override { return false; }

protected:
    // Whether a typed text may become the value: no control character (CR and LF only in a field of
    // several lines) and, with a length, no more characters than that. Otherwise the user is told
    // why, naming the field, and the value stays as it was.
    bool przyjmujeTekst(const std::string& tekst, std::optional<int> dlugosc, bool wieleLinii) const;

    Value wartosc_;
    bool wymagane_ = false;
};

// The message that a text is longer than its field takes.
std::string komunikatDlugosciPola(const std::string& nazwa, int najwyzej);

// The single-line edit control class: the text, number and date-part fields derive from it, so
// that `std::dynamic_pointer_cast<PoleJednowierszowe>` confirms that a field is one.
class PoleJednowierszowe : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "PoleJednowierszowe"; }
};

// A text field of a maximum length (in characters); typing more is refused.
class POLETEKSTOWE : public PoleJednowierszowe {
public:
    std::string nazwaKlasy() const override { return "POLETEKSTOWE"; }
    static std::shared_ptr<POLETEKSTOWE> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                              std::optional<Rozmiar> rozmiar = std::nullopt,
                                              std::optional<int> dlugosc = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
              std::optional<int> dlugosc);
    std::optional<int> dlugosc() const { return dlugosc_; }

    // A text, cut to the length; nothing gives the empty text.
    void ustawDana(const Value& v) override;
    Value pobierzDana() const override { return wartosc_.isNil() ? Value("") : wartosc_; }
    void wpiszTekst(const std::string& tekst) override;

private:
    std::optional<int> dlugosc_;
};

// A number field: `ustaw` gives the digits before the decimal point, the decimals and whether it
// takes negative numbers (a discount set up with 3 and 2 takes 100,00).
class POLELICZBY : public PoleJednowierszowe {
public:
    std::string nazwaKlasy() const override { return "POLELICZBY"; }
    static std::shared_ptr<POLELICZBY> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                            std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);

    void ustaw(int cyfry, int miejsca, bool zeZnakiem);
    void Ustaw(int cyfry, int miejsca, bool zeZnakiem) { ustaw(cyfry, miejsca, zeZnakiem); }
    int cyfry() const { return cyfry_; }
    bool zeZnakiem() const { return zeZnakiem_; }

    // A number, rounded to the decimals.
    void ustawDana(const Value& v) override;
    // With a further value, which is the host's setting of the field and changes nothing here.
    void ustawDana(const Value& v, const Value&) { ustawDana(v); }
    Value pobierzDana() const override { return wartosc_.isNil() ? Value(0.0) : wartosc_; }
    // Digits with a decimal comma or point; refused when it is no number, has too many digits
    // before the decimals, or is negative in a field without a sign.
    void wpiszTekst(const std::string& tekst) override;
    // With the decimals and a decimal comma.
    std::string tekstWidoku() const override;
    bool wyrownanieDoPrawej() const override { return true; }

protected:
    int cyfry_ = 10;
    int miejsca_ = 0;
    bool zeZnakiem_ = true;
};

// An amount field: a number field with a unit text shown after the amount.
class POLEZLOTOWKI : public POLELICZBY {
public:
    std::string nazwaKlasy() const override { return "POLEZLOTOWKI"; }
    static std::shared_ptr<POLEZLOTOWKI> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                              std::optional<Rozmiar> rozmiar = std::nullopt,
                                              const std::string& jednostka = "");
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
              const std::string& jednostka);
    void setSymbol(const std::string& s) { symbol_ = s; }
    const std::string& symbol() const { return symbol_; }
    std::string tekstWidoku() const override;

private:
    std::string symbol_;
};

class PoleDaty;

// One part of a date field: the day, the month or the year.
class CzescDaty : public PoleJednowierszowe {
public:
    std::string nazwaKlasy() const override { return "CzescDaty"; }
    enum Rodzaj { Dzien = 1, Miesiac = 2, Rok = 3 };
    static std::shared_ptr<CzescDaty> nowy(const std::shared_ptr<PoleDaty>& pole, Rodzaj rodzaj);
    Rodzaj rodzaj() const { return rodzaj_; }
    std::shared_ptr<PoleDaty> poleDaty() const;

    // A whole number (0 for none).
    void ustawDana(const Value& v) override;
    Value pobierzDana() const override { return wartosc_.isNil() ? Value(0) : wartosc_; }
    // Digits; the date field then tells of a changed date.
    void wpiszTekst(const std::string& tekst) override;
    std::string tekstWidoku() const override;
    std::shared_ptr<Kontrolka> calePole() override;

private:
    Rodzaj rodzaj_ = Dzien;
};

// A date field with its day, month and year parts in its own `Pole` (1 day, 2 month, 3 year); the
// input focus given to it goes to the day part. It starts with today's date.
class PoleDaty : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "PoleDaty"; }
    static std::shared_ptr<PoleDaty> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                          std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);

    ListaOd1<std::shared_ptr<CzescDaty>> Pole;
    // Run when the user changes the date (typing the date or one of its parts).
    std::function<void()> dataZmieniona;

    // A date (or a text that reads as one); the empty date clears the parts.
    void ustawDana(const Value& v) override;
    // The date of the parts; the empty date when they make no day of the calendar.
    Value pobierzDana() const override;
    void wpiszTekst(const std::string& tekst) override;
    std::string tekstWidoku() const override;
    std::shared_ptr<Kontrolka> celFokusu() override { return Pole.empty() ? samo() : Pole[1]; }
    void wyczyscSloty() override;

    // A part was typed into: tells of the change when the date differs from `przed`.
    void czescZmieniona(const Value& przed);

protected:
    Rozmiar domyslnyRozmiar() const override { return {80, 20}; }
};

// A drop-down list; its value is the number of the chosen item (0: none).
class POLEZWIJANE : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "POLEZWIJANE"; }
    static std::shared_ptr<POLEZWIJANE> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                             std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);

    void dodaj(const std::string& pozycja) { pozycje_.push_back(pozycja); }
    const std::vector<std::string>& pozycje() const { return pozycje_; }
    // The text of the chosen item; "" when none is chosen.
    std::string pobierzZawartosc() const;

    std::function<void()> itemSelected;

    void ustawDana(const Value& v) override;
    Value pobierzDana() const override { return wartosc_.isNil() ? Value(0) : wartosc_; }
    // By the item's number or its text (blanks at the ends ignored); runs itemSelected.
    void wybierz(const Value& pozycja) override;
    void wpiszTekst(const std::string& tekst) override { wybierz(tekst); }
    std::string tekstWidoku() const override { return pobierzZawartosc(); }
    void wyczyscSloty() override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {120, 20}; }

private:
    std::vector<std::string> pozycje_;
};

// A check box with its caption; its value is a logical.
class POLEZAZNACZENIA : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "POLEZAZNACZENIA"; }
    static std::shared_ptr<POLEZAZNACZENIA> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                                 std::optional<Rozmiar> rozmiar, const std::string& podpis);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
              const std::string& podpis);
    const std::string& podpis() const { return podpis_; }

    std::function<void()> selected;

    void ustawDana(const Value& v) override { wartosc_ = Value(v.isNil() ? false : v.logical()); }
    Value pobierzDana() const override { return wartosc_.isNil() ? Value(false) : wartosc_; }
    // The user ticks or unticks the box; `selected` runs when that changes it.
    virtual void zaznacz(bool tak);
    std::vector<std::string> linieWidoku() override;
    void wyczyscSloty() override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {static_cast<int>(textWidth(podpis_) + 4) * 6, 20}; }

private:
    std::string podpis_;
};

// A text field of several lines; with a maximum length (in characters) as POLETEKSTOWE has.
class POLEOPISU : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "POLEOPISU"; }
    // The further arguments are the host's settings of the field; they are kept as given.
    static std::shared_ptr<POLEOPISU> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                           std::optional<Rozmiar> rozmiar = std::nullopt, const Value& a = Value(),
                                           const Value& b = Value(), const Value& c = Value());
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);
    // The most characters it takes (for a field stored in a table text field, that field's width);
    // nothing for no limit.
    void ustawDlugosc(std::optional<int> dlugosc);
    // A text, cut to the length.
    void ustawDana(const Value& v) override;
    Value pobierzDana() const override { return wartosc_.isNil() ? Value("") : wartosc_; }
    void wpiszTekst(const std::string& tekst) override;
    std::string tekstWidoku() const override { return replaceAll(pobierzDana().text(), "\r", " / "); }

private:
    std::optional<int> dlugosc_;
};

// A text field with an attached description, the sub-field `opis`.
class POLEZOPISEM : public POLETEKSTOWE {
public:
    std::string nazwaKlasy() const override { return "POLEZOPISEM"; }
    static std::shared_ptr<POLEZOPISEM> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                             std::optional<Rozmiar> rozmiar = std::nullopt,
                                             std::optional<int> dlugosc = std::nullopt);
    std::shared_ptr<POLEOPISU> opis;
    std::string tekstWidoku() const override;
};

// A field that looks a value up in a table: the user chooses a record by the first column's value,
// the field holds that value and the chosen record's column values.
class POLEPRZEGLADARKI : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "POLEPRZEGLADARKI"; }
    static std::shared_ptr<POLEPRZEGLADARKI> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                  std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
                                                  const std::string& tabela, std::vector<std::string> pola,
                                                  std::vector<std::string> naglowki, std::vector<int> szerokosci,
                                                  ValueList pustyRekord);
    const std::string& tabela() const { return tabela_; }
    const std::vector<std::string>& pola() const { return pola_; }
    const std::vector<std::string>& naglowki() const { return naglowki_; }
    const std::vector<int>& szerokosci() const { return szerokosci_; }
    // The column values of the chosen record, the first column first (from 1); the empty record
    // when none matches the value.
    const ListaOd1<Value>& wybranyRekord() const { return rekord_; }

    std::function<void()> itemSelected;

    // The value of the first column; the record is looked up again.
    void ustawDana(const Value& v) override;
    Value pobierzDana() const override { return wartosc_.isNil() ? Value("") : wartosc_; }
    // The record whose first column holds that value; refused when there is none. Runs itemSelected.
    void wybierz(const Value& pozycja) override;
    // A blank text clears the field; any other text chooses the record it names.
    void wpiszTekst(const std::string& tekst) override;
    void wyczyscSloty() override;

private:
    bool wyszukaj(const Value& klucz);
    std::string tabela_;
    std::vector<std::string> pola_;
    std::vector<std::string> naglowki_;
    std::vector<int> szerokosci_;
    ListaOd1<Value> pusty_;
    ListaOd1<Value> rekord_;
};
