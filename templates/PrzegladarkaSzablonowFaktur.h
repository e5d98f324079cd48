// The template lines browser: the service lines of one invoice template, read-only, one row per
// SZABLONT line in query order, so that row n is the line at position n. The template list shows it
// as its second pane and the template editor as its lines; the line dialog rebuilds or removes the
// current row and the line insertion adds the last one, each while its line is the current record.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/okna/core.h"

// The elements of a row. The number texts carry a decimal comma, prices with MagazynIMPP decimals
// and values with 2; the empty row holds "" everywhere but the quantity, which is 0.
namespace WierszLiniiSzablonu {
constexpr std::size_t MAGAZYN = 1;
constexpr std::size_t INDEKS = 2;
constexpr std::size_t CENA = 3;            // width 14
constexpr std::size_t RABAT = 4;           // as the runtime writes the number
constexpr std::size_t CENA_Z_RABATEM = 5;  // width 13
constexpr std::size_t ILOSC = 6;           // the number itself
constexpr std::size_t JM = 7;
constexpr std::size_t WARTOSC = 8;     // width 13
constexpr std::size_t STAWKA_VAT = 9;  // the rate's display text
constexpr std::size_t NAZWA = 10;      // as stored, placeholders not expanded
constexpr std::size_t LICZBA = 10;
}  // namespace WierszLiniiSzablonu

class PrzegladarkaSzablonowFaktur : public PrzegladarkaTymczasowa {
    using Baza = PrzegladarkaTymczasowa;

public:
    std::string nazwaKlasy() const override { return "PrzegladarkaSzablonowFaktur"; }
    // The owner is accepted as the host passes it; without a size the browser fills its parent.
    static std::shared_ptr<PrzegladarkaSzablonowFaktur> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                             const Value& wlasciciel, Punkt pozycja,
                                                             std::optional<Rozmiar> rozmiar = std::nullopt);
    PrzegladarkaSzablonowFaktur& init(const std::shared_ptr<Kontrolka>& rodzic, const Value& wlasciciel, Punkt pozycja,
                                      std::optional<Rozmiar> rozmiar);

    // Reloads the rows for the named template (the second argument is ignored). The cursor keeps its
    // row number when the template has that many lines and goes to row 1 otherwise. For a VAT payer
    // the headings of the price, value and rate columns follow the gross flag of the template shown,
    // and change only when it differs from the flag of the headings last set (net at first).
    void aktualizuj(const Value& cNazwaSzablonu = Value(), const Value& = Value()) override;

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    Wiersz pustyWiersz() override;
    // The row of the current SZABLONT record.
    Wiersz utworzWiersz() override;
    // The row of these values; its value element is always the current record's.
    Wiersz utworzWiersz(const Value& magazyn, const Value& index, const Value& nazwa, const Value& jm, double ilosc,
                        double cena, double rabat, double stawkaVAT);

    std::string cNazwa = std::string(25, ' ');
    bool lCenyBrutto = false;

private:
    void ustawNaglowki(bool cenyBrutto);
};
