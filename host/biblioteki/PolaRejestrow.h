// The register fields library: the customer, payment form, transport form and currency fields, each a
// look-up in a host register (KLIENT, FORMYZAP, FORMYTRA, WALUTY) that the user fills by choosing or
// typing the record's key.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/PolaBibliotek.h"

// The customer, by its short name. Its members follow the chosen customer: the discount (the
// register's RABAT where it keeps one, else 0), the sales representative and the payment account.
class POLEKLIENTA : public PoleRejestru {
public:
    std::string nazwaKlasy() const override { return "POLEKLIENTA"; }
    // The length is the host's setting of the field and is kept as given.
    static std::shared_ptr<POLEKLIENTA> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                             std::optional<Rozmiar> rozmiar = std::nullopt,
                                             std::optional<int> dlugosc = std::nullopt);
    std::optional<int> dlugosc() const { return dlugosc_; }

    // The field shows the customer's discount after its name.
    void pokazRabat(bool tak = true) { pokazRabat_ = tak; }
    // The field shows the customer's full name and city after its name (the business card).
    void zWizytowka(bool tak = true) { zWizytowka_ = tak; }

    double nRabat = 0;
    std::string cPrzedstawicielHandlowy;
    std::string cPlatnoscKonto;

    // The customer data of the chosen customer (KONTRAHENT); empty data without one.
    ValueList pobierzDaneKontrahenta() const;

    std::string tekstWidoku() const override;

protected:
    void poWyszukaniu() override;
    Rozmiar domyslnyRozmiar() const override { return {200, 20}; }

private:
    std::optional<int> dlugosc_;
    bool pokazRabat_ = false;
    bool zWizytowka_ = false;
};

// The payment form, by its name, with its payment term in days and whether it settles the whole
// amount when the document is issued (cash, card).
class POLEFORMYZAPLATY : public PoleRejestru {
public:
    std::string nazwaKlasy() const override { return "POLEFORMYZAPLATY"; }
    static std::shared_ptr<POLEFORMYZAPLATY> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                  std::optional<Punkt> pozycja,
                                                  std::optional<Rozmiar> rozmiar = std::nullopt);

    double termin = 0;
    bool rozliczCalosc = false;

    // The due date of a document of that date: the date plus the term (the date itself without a
    // form; the empty date stays empty).
    Date ObliczTerminZaplaty(Date d) const;

protected:
    void poWyszukaniu() override;
    Rozmiar domyslnyRozmiar() const override { return {180, 20}; }
};

// The transport form, by its name, with its delivery term in days.
class POLETRANSPORTU : public PoleRejestru {
public:
    std::string nazwaKlasy() const override { return "POLETRANSPORTU"; }
    static std::shared_ptr<POLETRANSPORTU> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                                std::optional<Rozmiar> rozmiar = std::nullopt);

    double termin = 0;

    // The delivery date of a sale of that date: the date plus the term.
    Date ObliczDateDostawy(Date d) const;

protected:
    void poWyszukaniu() override;
    Rozmiar domyslnyRozmiar() const override { return {180, 20}; }
};

// The currency, by its code; blank is the home currency.
class POLEWALUTY : public PoleRejestru {
public:
    std::string nazwaKlasy() const override { return "POLEWALUTY"; }
    static std::shared_ptr<POLEWALUTY> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                            std::optional<Rozmiar> rozmiar = std::nullopt);

protected:
    Rozmiar domyslnyRozmiar() const override { return {40, 20}; }
};
