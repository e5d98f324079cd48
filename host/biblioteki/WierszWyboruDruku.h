// The print choice row of a subscription run's print window: one per invoice numbering row, in the
// same order, so that print choice row n belongs to numbering row n. Like the numbering row it
// stays a shared `Wiersz`; `WierszWyboruDruku` names its elements and makes it.
#pragma once

#include <string>

#include "host/biblioteki/WierszNumeracji.h"
#include "host/okna/core_typy.h"

class WierszWyboruDruku : public WidokWiersza {
public:
    // The row's elements, element 1 first, as a list's columns and sorts name them.
    static constexpr int ZAZNACZONY = 1;  // marked for printing, e-mail or envelopes
    static constexpr int NAZWA_SKR = 2;
    static constexpr int NUMER_FAKTURY = 3;
    static constexpr int ELEMENTY = NUMER_FAKTURY;

    // The unmarked row of that numbering row's invoice: its customer's short name and number text.
    static Wiersz nowy(const WierszNumeracji& numeracja) {
        return nowyWiersz({false, numeracja.nazwaSkr(), numeracja.numerFaktury()});
    }

    explicit WierszWyboruDruku(Wiersz wiersz) : WidokWiersza(std::move(wiersz)) {}

    bool zaznaczony() const { return logiczny(ZAZNACZONY); }
    void zaznacz(bool tak) { element(ZAZNACZONY, ELEMENTY) = tak; }
    void przelacz() { zaznacz(!zaznaczony()); }
    std::string nazwaSkr() const { return tekst(NAZWA_SKR); }
    std::string numerFaktury() const { return tekst(NUMER_FAKTURY); }
};
