// The warehouse library's fields.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/okna/core_pola.h"

// The invoice number field: symbol, number, month (0 when the numbering is yearly), year and an
// optional third segment. Its value is the whole number text as the invoice numbering writes it
// (NUMERACJAFAKTUR::tekstNumeru). It starts with the current accounting year and month and the
// number 0.
//
// Keys (while the field has the focus and is enabled): F5 asks for the first free number
// (`bPierwszyWolny`), F6 for the next free one (`bKolejnyWolny`); whoever holds the slot puts the
// number found into the field.
class POLENUMERUFAKTURY : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "POLENUMERUFAKTURY"; }
    static std::shared_ptr<POLENUMERUFAKTURY> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                   std::optional<Punkt> pozycja, const std::string& symbol);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, const std::string& symbol);

    void numer(long n) { numer_ = n; }
    long numer() const { return numer_; }
    void rok(int r) { rok_ = r; }
    int rok() const { return rok_; }
    void miesiac(int m) { miesiac_ = m; }
    int miesiac() const { return miesiac_; }
    void trzeciCzlon(const std::string& t) { trzeciCzlon_ = t; }
    const std::string& trzeciCzlon() const { return trzeciCzlon_; }
    const std::string& symbol() const { return symbol_; }

    std::function<void()> bPierwszyWolny;
    std::function<void()> bKolejnyWolny;

    // A number text sets the parts (as typing does, without the checks against the numbering kind);
    // nothing clears the number.
    void ustawDana(const Value& v) override;
    Value pobierzDana() const override;
    bool brakWartosci() const override { return numer_ == 0; }
    // A whole number text of the field's symbol and of the numbering's kind (with a month when it
    // is monthly, without one when yearly), or the number part alone (digits). Anything else is
    // refused and changes nothing; so is a number text wider than an invoice stores, or one with a
    // control character, with a message.
    void wpiszTekst(const std::string& tekst) override;
    std::string tekstWidoku() const override { return pobierzDana().text(); }
    bool obsluzKlawisz(int kod) override;
    void wyczyscSloty() override;

    // The invoice numbering is yearly (the month part is 0); false until set, and again after a
    // host reset. Fields made afterwards start by it.
    static void ustawNumeracjeRoczna(bool tak);
    static bool numeracjaRoczna();

protected:
    Rozmiar domyslnyRozmiar() const override { return {130, 20}; }

private:
    std::string symbol_ = "   ";
    long numer_ = 0;
    int rok_ = 0;
    int miesiac_ = 0;
    std::string trzeciCzlon_;
};
