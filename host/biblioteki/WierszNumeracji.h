// The invoice numbering row of a subscription run: one per chosen customer, in the order of the
// chosen customers. The row stays a shared `Wiersz`, so that the run's numbering list, its print
// window and the printing library all see the same row; `WierszNumeracji` names its elements,
// makes new rows and rewrites them in place.
#pragma once

#include <string>

#include "host/biblioteki/KluczDokumentu.h"
#include "host/okna/core_typy.h"

class WierszNumeracji : public WidokWiersza {
public:
    // How the row's invoice is numbered; the row holds it as 0 and 1.
    enum class Typ { Automatyczna = 0, Reczna = 1 };

    // The row's elements, element 1 first, as a list's columns and sorts name them.
    static constexpr int NAZWA_SKR = 1;      // the customer's short name as ABON.NAZWA_SKR stores it
    static constexpr int TYP = 2;            // Typ: 0 automatic, 1 manual
    static constexpr int NUMER_FAKTURY = 3;  // the invoice number text
    static constexpr int SYMBOL = 4;
    static constexpr int NUMER = 5;
    static constexpr int MIESIAC = 6;  // 0 for a yearly numbering
    static constexpr int ROK = 7;
    static constexpr int TRZECI_CZLON = 8;
    static constexpr int ELEMENTY = TRZECI_CZLON;

    // The number text of an automatic row.
    static constexpr const char* AUTOMATYCZNY = "Automatyczny";

    // A new row of that customer: automatic.
    static Wiersz automatyczny(const std::string& nazwaSkr);
    // A row holding a manual number: its text as the number field shows it, its document key and its
    // third segment.
    static Wiersz reczny(const std::string& nazwaSkr, const std::string& numerFaktury, const KluczDokumentu& klucz,
                         const std::string& trzeciCzlon = "");

    explicit WierszNumeracji(Wiersz wiersz) : WidokWiersza(std::move(wiersz)) {}

    std::string nazwaSkr() const { return tekst(NAZWA_SKR); }
    // Anything but 1 is automatic.
    Typ typ() const { return liczba(TYP) == static_cast<long>(Typ::Reczna) ? Typ::Reczna : Typ::Automatyczna; }
    bool jestReczny() const { return typ() == Typ::Reczna; }
    std::string numerFaktury() const { return tekst(NUMER_FAKTURY); }
    std::string symbol() const { return tekst(SYMBOL); }
    long numer() const { return liczba(NUMER); }
    int miesiac() const { return static_cast<int>(liczba(MIESIAC)); }
    int rok() const { return static_cast<int>(liczba(ROK)); }
    std::string trzeciCzlon() const { return tekst(TRZECI_CZLON); }
    // The invoice's document key: year, symbol, month and number.
    KluczDokumentu klucz() const { return {rok(), symbol(), miesiac(), numer()}; }
    // Whether the row has every element of its document key.
    bool maKlucz() const { return wiersz() && wiersz()->size() >= static_cast<std::size_t>(ROK); }

    // Rewrite every element but the short name, which a row keeps for good.
    void ustawAutomatyczny();
    void ustawReczny(const std::string& numerFaktury, const KluczDokumentu& klucz, const std::string& trzeciCzlon);

    // Whether a row of the table other than `pominiety` holds the number. A row holds a number when it
    // is manual and its symbol, number, month and year are that number's; the third segment plays no
    // part. A lookup: the numbers the table's rows hold are counted when the table is first asked
    // about, every rewrite of a row keeps the counts in step, and a table whose length changed is
    // counted anew (rows change in place, through this view; a row put in the place of another is not
    // seen).
    static bool trzymaInny(const Wiersze& wiersze, const KluczDokumentu& k, const Wiersz& pominiety = nullptr);

private:
    void ustaw(Typ typ, const std::string& numerFaktury, const KluczDokumentu& klucz, const std::string& trzeciCzlon);
};
