// The fields of the host's libraries that need host data: a register look-up base, the tax number,
// the exchange rate, the transaction type and the VAT rate. Each answers the user through the driver
// hooks of `PoleBazowe` (`wpiszTekst`, `wybierz`, `tekstWidoku`); setting a value from code fires
// no event.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "host/okna/core_pola.h"

// A field whose value is the key of one record of a host register (a text or a number). The user
// chooses the record by its key or by its shown text; the field keeps the chosen record's fields.
class PoleRejestru : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "PoleRejestru"; }

    std::function<void()> itemSelected;

    // The key; the record is looked up again. Nothing or a blank text empties a field of text keys.
    void ustawDana(const Value& v) override;
    Value pobierzDana() const override;
    // A record by its key or by its shown text (blanks at the ends ignored); refused when the
    // register holds none. Runs itemSelected.
    void wybierz(const Value& pozycja) override;
    // A blank text empties a field of text keys (itemSelected runs when that changes it); any other
    // text chooses as `wybierz` does.
    void wpiszTekst(const std::string& tekst) override;
    // The shown text of the chosen record; the key itself when the register does not hold it.
    std::string tekstWidoku() const override;
    void wyczyscSloty() override;

    // A field of the chosen record, a text without trailing blanks; nothing when no record is chosen.
    Value wRekordzie(const std::string& pole) const;
    bool rekordZnaleziony() const { return !rekord_.empty(); }
    const std::string& rejestr() const { return tabela_; }
    // The register's fields that a user chooses by: its key and the text shown for it ("" for none).
    const std::string& poleKlucza() const { return klucz_; }
    const std::string& polePokazywane() const { return pokazywane_; }

protected:
    void zainicjujRejestr(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                          std::optional<Rozmiar> rozmiar, const std::string& tabela, const std::string& poleKlucza,
                          const std::string& polePokazywane);
    // Run after every look-up, so that a derived field refreshes the members it derives from the record.
    virtual void poWyszukaniu() {}

private:
    bool wyszukaj(const std::string& pole, const Value& wartosc);
    Value kluczPusty() const;

    std::string tabela_;
    std::string klucz_;
    std::string pokazywane_;
    bool kluczLiczbowy_ = false;
    std::map<std::string, Value> rekord_;
};

// The tax number with the country code of its prefix. Typed as "DE 811907980" or "DE811907980" the
// two leading letters are the code; a number typed without them keeps the code it had.
class POLENIPU : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "POLENIPU"; }
    static std::shared_ptr<POLENIPU> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                          std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);

    // The country code, two characters ("  " when none).
    std::string pobierzKod() const;
    void ustawKod(const std::string& kod);

    // The number; a text with a two-letter prefix sets the code as well.
    void ustawDana(const Value& v) override;
    Value pobierzDana() const override { return wartosc_.isNil() ? Value("") : wartosc_; }
    // The same; the number is refused when an invoice could not store it whole.
    void wpiszTekst(const std::string& tekst) override;
    // "PL 676-526-01-86"; the number alone without a code.
    std::string tekstWidoku() const override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {150, 20}; }

private:
    std::string kod_ = "  ";
};

// The exchange rate of a currency, with the rate table it comes from; given the currency field and
// the date field it reads. A rate typed by hand comes from no table.
class POLEKURSU : public POLELICZBY {
public:
    std::string nazwaKlasy() const override { return "POLEKURSU"; }
    static std::shared_ptr<POLEKURSU> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                           std::optional<Rozmiar> rozmiar, const std::shared_ptr<PoleBazowe>& waluta,
                                           const std::shared_ptr<PoleBazowe>& data);

    // The rate of the latest table published before the date field's day, for the currency field's
    // currency; 0 and no table for the home currency (blank), without a date or without a table.
    void pobierzZDniaPoprzedzajacego();
    const std::string& pobierzTabele() const { return tabela_; }
    Date pobierzDateTabeli() const { return dataTabeli_; }

    void wpiszTekst(const std::string& tekst) override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {60, 20}; }

private:
    std::weak_ptr<PoleBazowe> waluta_;
    std::weak_ptr<PoleBazowe> data_;
    std::string tabela_;
    Date dataTabeli_;
};

// The transaction type of a document (register TYPYTRAN): its value is the type's code, shown by
// its name. Linked to the customer, tax number and country-of-taxation fields, it recomputes them.
class POLETYPUTRANSAKCJI : public PoleRejestru {
public:
    std::string nazwaKlasy() const override { return "POLETYPUTRANSAKCJI"; }
    static std::shared_ptr<POLETYPUTRANSAKCJI> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                    std::optional<Punkt> pozycja,
                                                    std::optional<Rozmiar> rozmiar = std::nullopt);

    // The register whose types the field offers (1: the sales register, the only one the stand-in
    // keeps) and its first type; with `przelicz` the field then recomputes.
    void ustawRodzajRejestru(int rodzaj, bool przelicz);
    int rodzajRejestru() const { return rodzaj_; }
    // The type of that code, as belonging to the customer now linked; with `przelicz` the field
    // then recomputes.
    void ustawTypTransakcji(const Value& kod, bool przelicz);
    double pobierzTypTransakcji() const { return pobierzDana().number(); }

    // Brings the type and the linked fields in line with the linked customer (KLIENT): a customer
    // other than the one the type belongs to gives the customer's own type; a customer other than the
    // one the tax number was taken from gives the customer's tax number and its code; the country of
    // taxation is none for a domestic sale (code 0) and otherwise the customer's (OPD_KOD, else KRAJ).
    // Without a found customer the type and the country are left alone.
    void zmianaTypuTransakcji();

    std::shared_ptr<PoleBazowe> kontrahent;
    std::shared_ptr<POLENIPU> nip;
    std::shared_ptr<POLEZWIJANE> opodatkowanoW;

    // A type the user chooses belongs to the customer then linked.
    void wybierz(const Value& pozycja) override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {210, 20}; }

private:
    std::string biezacyKontrahent() const;
    int rodzaj_ = 1;
    std::string kontrahentTypu_;
    std::string kontrahentNipu_;
};

// The VAT rate drop-down (register STAWKIVAT): its value is the rate number, -1 exempt.
class POLESTAWKIVAT : public PoleRejestru {
public:
    std::string nazwaKlasy() const override { return "POLESTAWKIVAT"; }
    static std::shared_ptr<POLESTAWKIVAT> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                               std::optional<Rozmiar> rozmiar = std::nullopt);
    void ustawZwolnione() { ustawDana(-1.0); }
    // "23%", "zw"; a rate the register does not hold as the reference data library writes it.
    std::string tekstWidoku() const override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {150, 20}; }
};
