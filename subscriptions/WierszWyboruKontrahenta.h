// The customer choice row of a subscription run: one per customer of the subscription, in the order
// of ABON's order 1. The customer selection window ticks it in place; the ticked rows become the
// run's invoice numbering rows.
#pragma once

#include <string>

#include "host/okna/core_typy.h"

class WierszWyboruKontrahenta : public WidokWiersza {
public:
    // The row's elements, element 1 first, as a list's columns and sorts name them.
    static constexpr int ZAZNACZONY = 1;  // the customer gets an invoice in this run
    static constexpr int NAZWA_SKR = 2;   // as ABON.NAZWA_SKR stores it
    static constexpr int ELEMENTY = NAZWA_SKR;

    static Wiersz nowy(const std::string& nazwaSkr, bool czyZaznaczony = true) {
        return nowyWiersz({czyZaznaczony, nazwaSkr});
    }

    explicit WierszWyboruKontrahenta(Wiersz wiersz) : WidokWiersza(std::move(wiersz)) {}

    bool zaznaczony() const { return logiczny(ZAZNACZONY); }
    void przelacz() { element(ZAZNACZONY, ELEMENTY) = !zaznaczony(); }
    std::string nazwaSkr() const { return tekst(NAZWA_SKR); }
};
