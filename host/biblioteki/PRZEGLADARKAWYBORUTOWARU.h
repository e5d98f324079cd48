// The warehouse library's goods chooser browser: the goods and services register TOWAR in a work area
// of its own, which may be a table or an SQL work area (`IsSQL`). Its kind tells what its new-record
// dialog proposes: a service for "USŁUGI", goods otherwise. The owner is the window the choice is
// made for; the browser only keeps it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/PrzegladarkaWyboru.h"

class PRZEGLADARKAWYBORUTOWARU : public PrzegladarkaWyboru {
    using Baza = PrzegladarkaWyboru;

public:
    std::string nazwaKlasy() const override { return "PRZEGLADARKAWYBORUTOWARU"; }
    // Parent (a drawing area), nothing, position, size, kind, owner.
    static std::shared_ptr<PRZEGLADARKAWYBORUTOWARU> nowy(const std::shared_ptr<Kontrolka>& rodzic, const Value&,
                                                          std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
                                                          const std::string& rodzaj,
                                                          const std::optional<std::shared_ptr<Kontrolka>>& wlasciciel);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
              const std::string& rodzaj, const std::shared_ptr<Kontrolka>& wlasciciel);
    using PrzegladarkaWyboru::nowy;

    const std::string& rodzaj() const { return rodzaj_; }

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    OpisRejestru opisRejestru(std::optional<long> rekord) override;
    // A number column computed by the chooser's owner shows a price of the goods: drawn with the
    // decimals of the register's sale prices.
    std::optional<int> miejscaKolumny(const Kolumna& k) const override;

private:
    std::string rodzaj_;
};
