// The reference data library: customer data, country codes, exchange rates, VAT rates, value and
// accounting functions. Each works in work areas of its own and leaves the caller's current work
// area, record position and lock as they were.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "host/runtime/value.h"

class POLEZWIJANE;

// Customer data: the texts of the customer's KLIENT fields without trailing blanks, in this order.
struct KONTRAHENT {
    // The positions in the data, from 0.
    static constexpr std::size_t NAZWA_PEL = 0;
    static constexpr std::size_t ADRES = 1;
    static constexpr std::size_t KOD = 2;
    static constexpr std::size_t MIASTO = 3;
    static constexpr std::size_t KRAJ = 4;
    static constexpr std::size_t NIP = 5;
    static constexpr std::size_t NIP_KOD = 6;
    static constexpr std::size_t EMAIL = 7;
    static constexpr std::size_t LICZBA_DANYCH = EMAIL + 1;
    // Of the current KLIENT record (empty texts at end of file); `dalsze` are the fields that the
    // caller reads after it, read from the table with the data.
    static ValueList kopiuj(const std::vector<std::string_view>& dalsze = {});
    static ValueList pusteDane();                        // empty customer data: as many empty texts
    static ValueList dane(const std::string& nazwaSkr);  // of the customer with that short name
};

// Country codes of tax numbers and of the country of taxation (table KRAJE).
struct KODKRAJU {
    struct Kraj {
        std::string kod;
        std::string nazwa;
        bool ue = false;
    };
    static std::vector<Kraj> kody();  // in code order
    // Adds the codes to a drop-down as its items, in code order.
    static void dodajDoPolaZwijanego(POLEZWIJANE& pole);
};

struct FUNKCJEKSIEGOWE {
    // The cash-accounting mark of an invoice of that date: the company setting "oFirma.MetodaKasowa".
    static bool metodaKasowa(Date dataFaktury);
};

struct KURS_TABELI {
    double kurs = 0;
    std::string tabela;
    Date zDnia;
    bool znaleziony = false;
};

// Exchange-rate tables (table KURSY). The home currency (a blank code, "PLN" or "zł") has the rate 1
// and no table.
struct KURSY {
    static bool walutaKrajowa(const std::string& waluta);
    // The rate of the latest table published on or before the day.
    static KURS_TABELI pobierz(const std::string& waluta, Date dzien = Today());
    // The rate of the latest table published before the day.
    static KURS_TABELI zDniaPoprzedzajacego(const std::string& waluta, Date dzien);
};

// VAT rates (table STAWKIVAT). A rate the table does not hold is its own percentage; -1 is exempt.
struct STAWKIVAT {
    static double procent(double stawka);  // -1 (exempt) gives 0
    static double wartosc(double stawka) { return procent(stawka); }
    static std::string tekst(double stawka);  // "23%", "zw"
};

// The net, VAT and gross value of one line, each rounded to 2 decimals.
struct WartosciPozycji {
    double netto = 0;
    double vat = 0;
    double brutto = 0;
};

struct FunkcjeMagazynu {
    // Price × (1 − discount/100) × quantity is the line's gross value when prices are gross (the net
    // value is then taken out of it) and its net value otherwise.
    static WartosciPozycji wartosciPozycji(double cena, double rabat, double ilosc, double procentVAT, bool cenyBrutto);
    // Totals of a template's SZABLONT lines, line by line as above.
    static double wartoscSzablonuNetto(const std::string& nazwaSzablonu, bool cenyBrutto);
    static double wartoscSzablonuBrutto(const std::string& nazwaSzablonu, bool cenyBrutto);
    // The display text of a rate.
    static std::string stawkaVat(double stawka);
    static std::string stawkaVAT(double stawka) { return stawkaVat(stawka); }
    // The value of the current work area's line record (CENA, RABAT, ILOSC) in the line's own prices,
    // for a document of that symbol.
    static double wartosc(const std::string& symbolDokumentu);
    // The goods' sale price of a price level 1 to 4 (TOWAR.CENA1 to CENA4). Without a level: the
    // customer's preferred level (KLIENT.PREF_CENA 0 to 3) when a customer is named, else level 1.
    // 0 when the goods are not in the register.
    static double preferowanaCena(const std::string& nazwaKontrahenta, const Value& poziomCeny,
                                  const std::string& magazyn, const std::string& index);
};
