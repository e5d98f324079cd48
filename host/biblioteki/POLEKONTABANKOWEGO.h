// The settlement library: the bank account field.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/okna/core_pola.h"

// A bank account for payment: its number, and the bank and SWIFT code of it when it is one of the
// company's accounts (KONTAFIR); an account typed by hand that the company does not keep has no
// bank. The field starts with the company's default account.
class POLEKONTABANKOWEGO : public PoleBazowe {
public:
    std::string nazwaKlasy() const override { return "POLEKONTABANKOWEGO"; }
    static std::shared_ptr<POLEKONTABANKOWEGO> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                    std::optional<Punkt> pozycja,
                                                    std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);

    std::string cBank;
    std::string cKonto;
    std::string cSwift;

    // The company's default account, resp. its separate VAT account; empty when it keeps none.
    void ustawDomyslne();
    void ustawDomyslneVAT();

    // The account number; the empty text clears the account.
    void ustawDana(const Value& v) override;
    Value pobierzDana() const override { return Value(cKonto); }
    // An account typed by hand, as wide as an invoice stores it.
    void wpiszTekst(const std::string& tekst) override;
    // One of the company's accounts, by its number or by its place among them (from 1); refused
    // for any other.
    void wybierz(const Value& pozycja) override;
    // The number, then the bank.
    std::string tekstWidoku() const override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {420, 20}; }
};
