// The warehouse library's customer chooser browser: the customer register KLIENT in a work area of its
// own. Besides the chooser base it looks a customer up (`wyszukaj`): by short name, full name, city or
// tax number, through the core library's search window.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/PrzegladarkaWyboru.h"

class PRZEGLADARKAWYBORUKONTRAHENTA : public PrzegladarkaWyboru {
    using Baza = PrzegladarkaWyboru;

public:
    std::string nazwaKlasy() const override { return "PRZEGLADARKAWYBORUKONTRAHENTA"; }
    // Parent (a drawing area), nothing, position, size.
    static std::shared_ptr<PRZEGLADARKAWYBORUKONTRAHENTA> nowy(const std::shared_ptr<Kontrolka>& rodzic, const Value&,
                                                               std::optional<Punkt> pozycja,
                                                               std::optional<Rozmiar> rozmiar);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);
    using PrzegladarkaWyboru::nowy;

    // Opens the search window on the browser; it returns at once.
    void wyszukaj();

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    OpisRejestru opisRejestru(std::optional<long> rekord) override;
};
