/*
 * Fills the tables with an invented company, its code lists, exchange rates, customers, goods and
 * invoice templates, and sets the public variables that describe it. Records go through dopisz,
 * which opens, writes and closes the table for each one. They refer to each other by plain text
 * and codes, such as a payment form's name or a customer's short name, so a literal changed in one
 * function has to be changed wherever it is repeated. Only the exchange rates depend on the date
 * passed in; the other records are the same on each run.
 */
#include "harness/sample_company.h"

#include <cstdio>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"

namespace {

using Pola = std::vector<std::pair<const char*, Value>>;

// One record appended through the table engine in a table instance of its own.
void dopisz(const char* alias, const Pola& pola) {
    // Remembers the caller's area, because opening the table selects a new one; the last line goes
    // back to it.
    int poprzedni = DbSelect();
    int obszar = OTWORZZBIOR(alias);
    // The append has to succeed before any FieldPut, or the values would have no new record to go
    // to.
    if (!RECAPPEND()) throw RuntimeError(std::string("the sample company: cannot append to ") + alias);
    // Fields not listed keep what a newly appended record holds. The domestic customers, for
    // example, are written without WALUTA and SWIFT.
    for (const auto& [pole, wartosc] : pola) FieldPut(pole, wartosc);
    RECUNLOCK();
    // ZamknijZbior takes no argument and closes the current area, so the one opened here is
    // selected explicitly first.
    DbSelect(obszar);
    ZamknijZbior();
    DbSelect(poprzedni);
}

void formyIKody() {
    // TERMIN repeats the days given in the name, so "przelew 7 dni" carries 7, and ROZLICZ is true
    // just for the forms with 0 days. Customers and templates store the name itself in ZAPLATA, so
    // it must match letter for letter.
    for (auto [nazwa, termin, rozlicz] :
         {std::tuple{"gotówka", 0, true}, std::tuple{"karta płatnicza", 0, true}, std::tuple{"przelew 7 dni", 7, false},
          std::tuple{"przelew 14 dni", 14, false}})
        dopisz("FORMYZAP", {{"NAZWA", nazwa}, {"TERMIN", termin}, {"ROZLICZ", rozlicz}});
    // These names are what TRANSPORT holds in the customers and templates. The days matter there
    // too: the template with "odbiór własny" repeats its 0 in TERMIN_D.
    for (auto [nazwa, termin] : {std::pair{"odbiór własny", 0}, std::pair{"kurier", 1},
                                 std::pair{"transport własny", 2}, std::pair{"poczta", 3}})
        dopisz("FORMYTRA", {{"NAZWA", nazwa}, {"TERMIN", termin}});
    // STAWKA is the code that goods and template lines store, and PROCENT the percentage it stands
    // for. They differ for "zw": code -1 with 0 percent keeps an exempt sale apart from one taxed
    // at 0%. All numbers are written as doubles because the tuples in the list must have one
    // common type.
    for (auto [stawka, procent, tekst] :
         {std::tuple{23.0, 23.0, "23%"}, std::tuple{8.0, 8.0, "8%"}, std::tuple{5.0, 5.0, "5%"},
          std::tuple{0.0, 0.0, "0%"}, std::tuple{-1.0, 0.0, "zw"}})
        dopisz("STAWKIVAT", {{"STAWKA", stawka}, {"PROCENT", procent}, {"TEKST", tekst}});
    // The customers below use PL and DE. The UE flag is false for GB, NO, UA and US, so the list
    // has countries on both sides.
    for (auto [kod, nazwa, ue] :
         {std::tuple{"AT", "Austria", true}, std::tuple{"CZ", "Czechy", true}, std::tuple{"DE", "Niemcy", true},
          std::tuple{"FR", "Francja", true}, std::tuple{"GB", "Wielka Brytania", false},
          std::tuple{"LT", "Litwa", true}, std::tuple{"NO", "Norwegia", false}, std::tuple{"PL", "Polska", true},
          std::tuple{"SK", "Słowacja", true}, std::tuple{"UA", "Ukraina", false},
          std::tuple{"US", "Stany Zjednoczone", false}})
        dopisz("KRAJE", {{"KOD", kod}, {"NAZWA", nazwa}, {"UE", ue}});
    // TYP_FAKT in customers and templates takes its values from these codes: 0 for the domestic
    // customers, 3 for the German one and for the template in EUR.
    for (auto [kod, nazwa] : {std::pair{0, "Sprzedaż krajowa"}, std::pair{1, "Wewnątrzwspólnotowa dostawa towarów"},
                              std::pair{2, "Eksport towarów"}, std::pair{3, "Świadczenie usług poza terytorium kraju"}})
        dopisz("TYPYTRAN", {{"KOD", kod}, {"NAZWA", nazwa}});
    // Goods and template lines name a warehouse by this KOD. The name of "01" is repeated in
    // cDomyslnyMagazynNazwa, so the two have to be changed together.
    dopisz("MAGAZYNY", {{"KOD", "01"}, {"NAZWA", "Magazyn główny"}});
    dopisz("MAGAZYNY", {{"KOD", "02"}, {"NAZWA", "Magazyn sprzętu"}});
    // Of the three accounts exactly one is the default and a different one is marked VAT. The
    // third has neither mark and is the only one with a currency, EUR.
    dopisz("KONTAFIR", {{"BANK", "Bank Przykładowy S.A. O/Kraków"},
                        {"KONTO", "89 1020 2892 9752 8820 0182 6330"},
                        {"SWIFT", "BPRZPLPK"},
                        {"DOMYSLNE", true},
                        {"VAT", false}});
    dopisz("KONTAFIR", {{"BANK", "Bank Przykładowy S.A. O/Kraków"},
                        {"KONTO", "15 1020 2892 5004 7439 5755 1313"},
                        {"SWIFT", "BPRZPLPK"},
                        {"DOMYSLNE", false},
                        {"VAT", true}});
    dopisz("KONTAFIR", {{"BANK", "Bank Przykładowy S.A. O/Kraków"},
                        {"KONTO", "PL52 1500 1878 7353 7990 7511 6372"},
                        {"SWIFT", "BPRZPLPK"},
                        {"WALUTA", "EUR"},
                        {"DOMYSLNE", false},
                        {"VAT", false}});
}

// Monday is 0.
int dzienTygodnia(Date d) { return static_cast<int>(((d - Date::fromParts(2024, 1, 1)) % 7 + 7) % 7); }

// One table per working day, numbered from the year's first working day as "NNN/A/YYYY".
void kursy(Date dzien) {
    dopisz("WALUTY", {{"SYMBOL", "EUR"}, {"NAZWA", "euro"}});
    dopisz("WALUTY", {{"SYMBOL", "USD"}, {"NAZWA", "dolar amerykański"}});
    // The 28 days end with dzien itself and make four whole weeks, so whatever the weekday there
    // are 20 working days and 40 rate records. If dzien falls on a weekend, the last table is
    // Friday's.
    for (Date d = dzien - 27; d <= dzien; d = d + 1) {
        // With Monday as 0, the values 5 and 6 are Saturday and Sunday. dzienTygodnia counts from
        // 1 January 2024, a Monday, and adds 7 to the remainder because % keeps the sign: 31
        // December 2023 is -1, which becomes 6, a Sunday.
        if (dzienTygodnia(d) >= 5) continue;
        int numer = 0;
        // Counts the weekdays from 1 January of d's own year, so the numbers start again when the
        // 28 days cross a new year. Public holidays are counted as working days. For 8 January
        // 2024 the first week gives 5 and that Monday makes 6, so the table is "006/A/2024".
        for (Date x = Date::fromParts(d.year(), 1, 1); x <= d; x = x + 1)
            if (dzienTygodnia(x) < 5) ++numer;
        char tabela[24];
        std::snprintf(tabela, sizeof tabela, "%03d/A/%d", numer, d.year());
        // Small, repeatable movements around the rate.
        const double ruch = static_cast<double>((d - Date::fromParts(2000, 1, 1)) % 9 - 4);
        // For dates from 2000 on, ruch runs from -4 to 4, which keeps EUR between 4.28 and 4.32
        // and USD between 3.934 and 3.966, moving in opposite directions. 1 January 2024 is 8766
        // days after the base date, remainder 0, so ruch is -4 and the rates are 4.28 and 3.966. A
        // given date has the same rates on each run.
        dopisz("KURSY", {{"WALUTA", "EUR"}, {"TABELA", tabela}, {"DATA", d}, {"KURS", 4.3 + 0.005 * ruch}});
        dopisz("KURSY", {{"WALUTA", "USD"}, {"TABELA", tabela}, {"DATA", d}, {"KURS", 3.95 - 0.004 * ruch}});
    }
}

// The rows below fill the members by position, so a member added or moved here needs the same
// change in each row.
struct Klient {
    // The short name is the key by which templates refer to a customer, as NAZWA_SKR.
    const char* skrot;
    const char* pelna;
    const char* adres;
    const char* kod;
    const char* miasto;
    // Written without the country prefix, which goes to NIP_KOD separately.
    const char* nip;
    // May be empty; one customer in the list has no address, so sending by e-mail has such a case
    // to meet.
    const char* email;
    const char* konto;
    // Has to be one of the names in FORMYZAP, as transport has to be one of those in FORMYTRA.
    const char* zaplata;
    const char* transport;
    const char* telefon;
    const char* osoba;
    int cena;  // preferred price list, 0 to 3
};

void klienci() {
    const char* bank = "Bank Przykładowy S.A.";
    const Klient krajowi[] = {
        {"ALFA-BUD", "Przedsiębiorstwo Budowlane Alfa-Bud Sp. z o.o.", "ul. Zakopiańska 56", "30-418", "Kraków",
         "676-526-01-86", "faktury@alfa-bud.pl", "14 1020 2892 7601 8955 5979 7114", "przelew 14 dni", "kurier",
         "12 266 10 20", "Anna Malinowska", 0},
        {"MEDIKA", "Przychodnia Lekarska Medika s.c.", "ul. Zdrowa 3", "31-216", "Kraków", "945-159-08-30",
         "rejestracja@medika.pl", "36 1140 2004 7104 9746 5075 2917", "przelew 7 dni", "odbiór własny", "12 411 22 33",
         "Piotr Zając", 0},
        {"ZIELONY OGRÓD", "Zielony Ogród Marek Zieliński", "ul. Ogrodowa 12", "00-876", "Warszawa", "521-186-09-14",
         "biuro@zielonyogrod.pl", "66 1050 1445 0342 3667 1276 8426", "przelew 14 dni", "kurier", "22 620 14 15",
         "Marek Zieliński", 1},
        {"PIEKARNIA ŁAN", "Piekarnia Łan Sp.j.", "ul. Młyńska 7", "61-729", "Poznań", "679-390-99-60", "",
         "41 1240 1037 8465 6321 2233 0792", "gotówka", "odbiór własny", "61 852 40 40", "Halina Wróbel", 0},
        {"TRANS-POL", "Trans-Pol Spedycja Sp. z o.o.", "ul. Portowa 40", "80-557", "Gdańsk", "734-030-82-49",
         "ksiegowosc@trans-pol.pl", "26 1600 1462 4402 6859 9528 9078", "przelew 14 dni", "kurier", "58 343 00 10",
         "Krzysztof Szymański", 1},
        {"HOTEL POD LIPĄ", "Hotel Pod Lipą Sp. z o.o.", "ul. Krupówki 8", "34-500", "Zakopane", "851-628-19-48",
         "recepcja@hotelpodlipa.pl", "21 1940 1076 6666 1760 3137 2159", "przelew 7 dni", "poczta", "18 201 55 66",
         "Barbara Woźniak", 2},
        {"SZKOŁA NR 5", "Szkoła Podstawowa nr 5 w Bielsku-Białej", "ul. Szkolna 1", "43-300", "Bielsko-Biała",
         "113-821-99-32", "sekretariat@sp5.bielsko.pl", "64 1090 1665 0109 2815 9013 9624", "przelew 14 dni",
         "transport własny", "33 812 34 56", "Grażyna Kamińska", 0},
        {"DRUKARNIA DUET", "Drukarnia Duet Tomasz Kaczmarek", "ul. Papiernicza 15", "90-361", "Łódź", "867-518-19-00",
         "duet@drukarniaduet.pl", "85 2490 2117 5957 1177 7741 2154", "przelew 7 dni", "kurier", "42 630 77 88",
         "Tomasz Kaczmarek", 1},
        {"AUTO-SERWIS", "Auto-Serwis Kowalczyk i Syn s.c.", "ul. Warsztatowa 22", "40-203", "Katowice", "679-937-86-53",
         "serwis@autoserwis-kowalczyk.pl", "27 1020 5558 7280 3852 8084 1485", "gotówka", "odbiór własny",
         "32 255 01 02", "Jerzy Kowalczyk", 0},
        {"KANCELARIA LEX", "Kancelaria Radcy Prawnego Lex Joanna Lewandowska", "ul. Sądowa 4/2", "50-046", "Wrocław",
         "812-797-54-38", "kancelaria@lex-wroclaw.pl", "98 1160 2202 2538 8853 9336 3387", "przelew 14 dni", "poczta",
         "71 344 90 90", "Joanna Lewandowska", 0},
        {"RÓŻA", "Kwiaciarnia Róża Halina Dąbrowska", "ul. Kwiatowa 9", "20-601", "Lublin", "778-231-94-80",
         "kwiaciarnia.roza@poczta.pl", "98 1090 2590 6516 7612 2202 9729", "karta płatnicza", "odbiór własny",
         "81 532 11 11", "Halina Dąbrowska", 0},
    };
    // What the domestic customers have in common is written here and not in the rows: country and
    // tax prefix PL, the bank and invoice type 0. The salesperson follows from the price list:
    // list 1 goes to one, lists 0 and 2 to the other.
    for (const Klient& k : krajowi)
        dopisz("KLIENT", {{"NAZWA_SKR", k.skrot},
                          {"NAZWA_PEL", k.pelna},
                          {"ADRES", k.adres},
                          {"KOD", k.kod},
                          {"MIASTO", k.miasto},
                          {"KRAJ", "PL"},
                          {"NIP", k.nip},
                          {"NIP_KOD", "PL"},
                          {"PRZED_HAND", k.cena == 1 ? "Ewa Wiśniewska" : "Jan Nowak"},
                          {"EMAIL", k.email},
                          {"BANK", bank},
                          {"KONTO", k.konto},
                          {"ZAPLATA", k.zaplata},
                          {"TRANSPORT", k.transport},
                          {"TYP_FAKT", 0},
                          {"TELEFON", k.telefon},
                          {"OSOBA_FAKT", k.osoba},
                          {"PREF_CENA", k.cena}});
    // Written out on its own because it fills fields the domestic customers leave alone: SWIFT,
    // WALUTA and OPD_KOD. With price list 3 here and 0 to 2 above, each list has a customer who
    // prefers it.
    dopisz("KLIENT", {{"NAZWA_SKR", "NORDWIND GMBH"},
                      {"NAZWA_PEL", "Nordwind Software GmbH"},
                      {"ADRES", "Hafenstraße 17"},
                      {"KOD", "20457"},
                      {"MIASTO", "Hamburg"},
                      {"KRAJ", "DE"},
                      {"NIP", "811907980"},
                      {"NIP_KOD", "DE"},
                      {"PRZED_HAND", "Ewa Wiśniewska"},
                      {"EMAIL", "invoices@nordwind-software.de"},
                      {"BANK", "Hamburger Musterbank AG"},
                      {"KONTO", "DE89 3704 0044 0532 0130 00"},
                      {"SWIFT", "MUSTDEHHXXX"},
                      {"ZAPLATA", "przelew 14 dni"},
                      {"TRANSPORT", "kurier"},
                      {"WALUTA", "EUR"},
                      {"TYP_FAKT", 3},
                      {"OPD_KOD", "DE"},
                      {"TELEFON", "+49 40 3190 1234"},
                      {"OSOBA_FAKT", "Jonas Becker"},
                      {"PREF_CENA", 3}});
}

// An item as one warehouse holds it. PAPIER-A4 stands in both, with a stock of 40 in "01" and 200
// in "02", so the index alone does not identify a record; it takes the warehouse and the index
// together.
struct Pozycja {
    const char* magazyn;
    const char* index;
    const char* nazwa;
    const char* jm;
    // False for services, whose rows have no stock, no EAN, no margin and no purchase price.
    bool towar;
    // ceny[0] to ceny[3] are stored as CENA1 to CENA4; the index has the same range, 0 to 3, as a
    // customer's preferred list.
    double ceny[4];
    // A code from STAWKIVAT, so -1 means exempt. The rows use each of the five codes at least
    // once.
    double stawka;
    double stan;
    // Part of stan and not an addition to it; no row reserves more than it has in stock.
    double rezerwa;
    const char* sww;
    const char* ean;
    // A percentage on top of the purchase price that leads to the first sale price: 140 with 35
    // gives 189, and 15.9 with 35 gives 21.465, entered as 21.5. Nothing here calculates it, so
    // marza, cenaZakupu and ceny[0] have to be kept in step by hand.
    double marza;
    double cenaZakupu;
};

void towary() {
    const Pozycja rejestr[] = {
        {"01",
         "OBSLUGA-IT",
         "Abonamentowa obsługa informatyczna",
         "mies.",
         false,
         {500, 450, 420, 480},
         23,
         0,
         0,
         "62.02.30.0",
         "",
         0,
         0},
        {"01",
         "HOSTING",
         "Hosting strony internetowej",
         "mies.",
         false,
         {49, 45, 42, 49},
         23,
         0,
         0,
         "63.11.30.0",
         "",
         0,
         0},
        {"01",
         "KONSULTACJA",
         "Konsultacja informatyczna",
         "godz.",
         false,
         {150, 140, 130, 160},
         23,
         0,
         0,
         "62.02.20.0",
         "",
         0,
         0},
        {"01",
         "SZKOLENIE",
         "Szkolenie z obsługi systemu",
         "godz.",
         false,
         {200, 190, 180, 200},
         -1,
         0,
         0,
         "85.59.13.0",
         "",
         0,
         0},
        {"01",
         "SERWIS-KAWA",
         "Serwis kawowy na szkolenie",
         "os.",
         false,
         {15, 14, 13, 15},
         8,
         0,
         0,
         "56.21.19.0",
         "",
         0,
         0},
        {"01",
         "DOMENA",
         "Utrzymanie domeny internetowej",
         "rok",
         false,
         {80, 75, 70, 80},
         23,
         0,
         0,
         "63.11.30.0",
         "",
         0,
         0},
        {"01",
         "TRANSPORT-ZAGR",
         "Transport sprzętu za granicę",
         "usł.",
         false,
         {300, 300, 280, 300},
         0,
         0,
         0,
         "49.41.19.0",
         "",
         0,
         0},
        {"01",
         "PAPIER-A4",
         "Papier do drukarki A4, ryza 500 arkuszy",
         "ryza",
         true,
         {21.5, 19.9, 18.5, 21.5},
         23,
         40,
         0,
         "17.23.14.0",
         "5901234123457",
         35,
         15.9},
        {"02",
         "PAPIER-A4",
         "Papier do drukarki A4, ryza 500 arkuszy",
         "ryza",
         true,
         {21.5, 19.9, 18.5, 21.5},
         23,
         200,
         20,
         "17.23.14.0",
         "5901234123457",
         35,
         15.9},
        {"02",
         "TONER-12A",
         "Toner do drukarki laserowej",
         "szt.",
         true,
         {189, 175, 165, 189},
         23,
         25,
         2,
         "20.59.30.0",
         "5901234123464",
         35,
         140},
        {"02",
         "KABEL-UTP-5M",
         "Kabel sieciowy UTP kat. 6, 5 m",
         "szt.",
         true,
         {15, 13.5, 12, 15},
         23,
         80,
         0,
         "27.32.13.0",
         "5901234123471",
         50,
         10},
        {"02",
         "PODRECZNIK",
         "Podręcznik użytkownika systemu",
         "szt.",
         true,
         {45, 42, 40, 45},
         5,
         30,
         0,
         "58.11.19.0",
         "5901234123488",
         50,
         30},
        {"02",
         "MYSZ-USB",
         "Mysz optyczna USB",
         "szt.",
         true,
         {39, 35, 33, 39},
         23,
         0,
         0,
         "26.20.16.0",
         "5901234123495",
         40,
         27.9},
    };
    // The goods include one with no stock at all, MYSZ-USB, and some with part of the stock
    // reserved, so both cases occur in the data.
    for (const Pozycja& p : rejestr)
        dopisz("TOWAR", {{"MAGAZYN", p.magazyn},
                         {"INDEX", p.index},
                         {"NAZWA", p.nazwa},
                         {"JM", p.jm},
                         {"TOWAR", p.towar},
                         {"CENA1", p.ceny[0]},
                         {"CENA2", p.ceny[1]},
                         {"CENA3", p.ceny[2]},
                         {"CENA4", p.ceny[3]},
                         {"STAWKAVAT", p.stawka},
                         {"STAN", p.stan},
                         {"REZERWA", p.rezerwa},
                         {"SWW", p.sww},
                         {"EAN13", p.ean},
                         {"MARZA", p.marza},
                         {"CENA_ZAK", p.cenaZakupu}});
}

// A template line carries its own name, unit, price and rate beside the warehouse and index. They
// are not read from TOWAR, so a change in the goods register leaves the lines as they are.
struct Linia {
    const char* magazyn;
    const char* index;
    const char* nazwa;
    // Texts between dollar signs, here and in nazwa, are stored as they stand; nothing in this
    // code replaces them.
    const char* opis;
    const char* jm;
    // Net or gross according to cenyBrutto of the template, and in the template's currency.
    double cena;
    double rabat;
    double ilosc;
    double stawka;
};

struct Szablon {
    // Written to the header and to each line as NAZWA_SZ; it is the only link between them, so it
    // must differ between templates.
    const char* nazwa;
    const char* opis;
    const char* klient;
    const char* zaplata;
    // Repeats the days of the payment form, 7 or 14, and is stored separately from its name, so
    // both have to be changed together.
    int termin;
    const char* transport;
    int terminDostawy;
    bool cenyBrutto;
    // Empty for the templates of the domestic customers, "EUR" for the foreign one.
    const char* waluta;
    int typ;
    const char* uwagi;
    const char* podstawaZwolnienia;  // "" when no line is exempt
    std::vector<Linia> linie;
};

// Lines first, so that the header carries the totals of its lines as the template editor leaves them.
void szablon(const Szablon& s) {
    bool zwolniona = false;
    for (const Linia& l : s.linie) {
        dopisz("SZABLONT", {{"NAZWA_SZ", s.nazwa},
                            {"MAGAZYN", l.magazyn},
                            {"INDEX", l.index},
                            {"NAZWA", l.nazwa},
                            {"OPIS", l.opis},
                            {"JM", l.jm},
                            {"CENA", l.cena},
                            {"RABAT", l.rabat},
                            {"ILOSC", l.ilosc},
                            {"STAWKAVAT", l.stawka}});
        // One exempt line is enough to mark the whole template. Comparing a double with == is
        // exact here, since -1 comes unchanged from the literals.
        zwolniona = zwolniona || l.stawka == -1;
    }
    // The totals are asked for by the template's name, not taken from s.linie. Both functions are
    // told whether the line prices are gross, as the same stored price means a different net value
    // in each case. The basis for the exemption is written only when a line had rate -1; otherwise
    // PODZWO_F is empty even if the template gives a text.
    dopisz("SZABLONF", {{"NAZWA_SZ", s.nazwa},
                        {"OPIS", s.opis},
                        {"NAZWA_SKR", s.klient},
                        {"ZAPLATA", s.zaplata},
                        {"TERMIN", s.termin},
                        {"TRANSPORT", s.transport},
                        {"TERMIN_D", s.terminDostawy},
                        {"CENA_BRT", s.cenyBrutto},
                        {"WALUTA", s.waluta},
                        {"TYP_FAKT", s.typ},
                        {"UWAGI", s.uwagi},
                        {"WARTOSC_D", FunkcjeMagazynu::wartoscSzablonuNetto(s.nazwa, s.cenyBrutto)},
                        {"WARTOSC_F", FunkcjeMagazynu::wartoscSzablonuBrutto(s.nazwa, s.cenyBrutto)},
                        {"PODZWO_T", 0},
                        {"PODZWO_F", zwolniona ? s.podstawaZwolnienia : ""}});
}

void szablony() {
    // Net prices, all at 23%. They equal the first price list of the same goods, which is the one
    // this customer prefers, and only the last line has a discount.
    szablon({SZABLON_OBSLUGA,
             "Miesięczna obsługa informatyczna biura",
             "ALFA-BUD",
             "przelew 14 dni",
             14,
             "",
             0,
             false,
             "",
             0,
             "Usługi za $miesiac_rok_sprzedazy$. Prosimy o terminową zapłatę.",
             "",
             {{"01", "OBSLUGA-IT", "Obsługa informatyczna za $miesiac_rok_sprzedazy$",
               "Okres rozliczeniowy: $miesiac$, sprzedaż z dnia $data_sprzedazy$", "mies.", 500, 0, 1, 23},
              {"01", "HOSTING", "Hosting strony internetowej – $miesiac$", "", "mies.", 49, 0, 1, 23},
              {"01", "KONSULTACJA", "Konsultacje informatyczne", "", "godz.", 150, 10, 2, 23}}});
    // Gross prices with three rates in one template: exempt, 8% and 5%. The exempt line makes this
    // the one template whose legal basis reaches the header. The lines also come from both
    // warehouses.
    szablon({SZABLON_SZKOLENIE,
             "Szkolenie personelu z serwisem kawowym, ceny brutto",
             "MEDIKA",
             "przelew 7 dni",
             7,
             "odbiór własny",
             0,
             true,
             "",
             0,
             "Szkolenie przeprowadzone w miesiącu $miesiac$.",
             "art. 43 ust. 1 pkt 29 lit. c ustawy o VAT",
             {{"01", "SZKOLENIE", "Szkolenie personelu – $miesiac$", "", "godz.", 200, 0, 4, -1},
              {"01", "SERWIS-KAWA", "Serwis kawowy", "", "os.", 15, 0, 10, 8},
              {"02", "PODRECZNIK", "Podręcznik użytkownika systemu", "", "szt.", 45, 5, 2, 5}}});
    // The lines have rate 0 and not -1, so they do not count as exempt and no basis is stored. The
    // prices 40 and 12 are amounts in EUR and do not follow the register, which has 150 and 49 in
    // the first list.
    szablon({SZABLON_EUR,
             "Wsparcie zdalne dla klienta zagranicznego",
             "NORDWIND GMBH",
             "przelew 14 dni",
             14,
             "",
             0,
             false,
             "EUR",
             3,
             "Reverse charge. Okres: $miesiac_rok_sprzedazy$.",
             "",
             {{"01", "KONSULTACJA", "Remote IT support – $miesiac+1$", "Wsparcie zdalne", "godz.", 40, 0, 8, 0},
              {"01", "HOSTING", "Hosting", "", "mies.", 12, 0, 1, 0}}});
}

}  // namespace

// Sets public variables only and touches no table, so it can be called by itself when the tables
// are already filled.
void ustawZmiennePrzykladowejFirmy() {
    UstawZmiennaPubliczna("oFirma.Nazwa", "Bitowo Serwis Komputerowy Sp. z o.o.");
    UstawZmiennaPubliczna("oFirma.Adres", "ul. Długa 12");
    UstawZmiennaPubliczna("oFirma.Kod", "31-147");
    UstawZmiennaPubliczna("oFirma.Miasto", "Kraków");
    UstawZmiennaPubliczna("oFirma.NIP", "737-186-25-21");
    UstawZmiennaPubliczna("oFirma.Email", "faktury@bitowo.example.pl");
    UstawZmiennaPubliczna("oFirma.CzyWVAT", true);
    // The same text as the basis in the training template; keep the two alike.
    UstawZmiennaPubliczna("oFirma.PodstawaZwolnieniaZVAT", "art. 43 ust. 1 pkt 29 lit. c ustawy o VAT");
    UstawZmiennaPubliczna("oFirma.PodstawaZwolnieniaZVATTyp", 0);
    // The trailing blank is part of the value, which is three characters long, while the tables
    // are given "01".
    UstawZmiennaPubliczna("cDomyslnyMagazyn", "01 ");
    UstawZmiennaPubliczna("cDomyslnyMagazynNazwa", "Magazyn główny");
}

// Expects tables without these records: dopisz appends without looking for an existing one, so a
// second call would append the whole company again. Code lists come first and the templates after
// the customers and goods that they name.
void zbudujPrzykladowaFirme(Date dzien) {
    formyIKody();
    kursy(dzien);
    klienci();
    towary();
    szablony();
    ustawZmiennePrzykladowejFirmy();
}
