/*
 * Looks up reference tables through short-lived queries and computes prices and VAT from what they
 * hold. A missing customer, exchange rate or price gives a default, such as empty texts or 0,
 * instead of an error. Template totals send each line through the same calculation as a single
 * position, with the percentage taken from the VAT table. The functions that read a current
 * record, kopiuj and wartosc, need the caller to have placed it first.
 */
#include "host/biblioteki/DaneReferencyjne.h"

#include <cmath>
#include <iterator>

#include "host/okna/core_pola.h"
#include "host/runtime/publics.h"
#include "host/tables/expr.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

namespace {

std::string tekstPola(std::string_view pole) { return trimRight(FieldGet(pole).text()); }

// The KLIENT fields of the customer data, at their positions.
const char* const POLA_DANYCH[] = {"NAZWA_PEL", "ADRES", "KOD", "MIASTO", "KRAJ", "NIP", "NIP_KOD", "EMAIL"};
// The assertion catches a missing or extra field, but not a changed order, which would silently
// shift the meaning of the position constants.
static_assert(std::size(POLA_DANYCH) == KONTRAHENT::LICZBA_DANYCH);

KURS_TABELI kursKrajowy() { return {1.0, "", Date(), true}; }

// The latest table of the currency whose date passes `przyjmij`.
template <class Warunek>
KURS_TABELI najnowszaTabela(const std::string& waluta, Warunek przyjmij) {
    // The home currency is answered before any query, so its rate is 1 even when KURSY is empty.
    if (KURSY::walutaKrajowa(waluta)) return kursKrajowy();
    KURS_TABELI wynik;
    Zapytanie z("FROM KURSY WHERE WALUTA={1}", {Value(waluta)});
    while (z.nastepny()) {
        Date d = FieldGet("DATA").date();
        // The rows need no particular order, because each accepted one must be later than the best
        // so far. Of two rows with the same date the first one read stays. If none passes,
        // znaleziony remains false and the rate 0.
        if (d.empty() || !przyjmij(d) || (wynik.znaleziony && d <= wynik.zDnia)) continue;
        wynik = {FieldGet("KURS").number(), tekstPola("TABELA"), d, true};
    }
    return wynik;
}

double round2(double n) { return roundHalfAway(n, 2); }

}  // namespace

// ---- customer data ----

ValueList KONTRAHENT::kopiuj(const std::vector<std::string_view>& dalsze) {
    WorkArea* wa = Tables::instance().currentOrNull();
    if (!wa || wa->def().name != "KLIENT") throw RuntimeError("KONTRAHENT::kopiuj needs a current KLIENT record");
    std::vector<std::string_view> pola(std::begin(POLA_DANYCH), std::end(POLA_DANYCH));
    pola.insert(pola.end(), dalsze.begin(), dalsze.end());
    // The caller's further fields are requested together with the customer's, but only the
    // customer's go into the result; the caller reads the others from the record afterwards.
    FieldsRead(pola);
    ValueList dane;
    for (const char* pole : POLA_DANYCH) dane.emplace_back(tekstPola(pole));
    return dane;
}

ValueList KONTRAHENT::pusteDane() { return ValueList(LICZBA_DANYCH, Value("")); }

ValueList KONTRAHENT::dane(const std::string& nazwaSkr) {
    Zapytanie z("FROM KLIENT WHERE NAZWA_SKR={1}", {Value(nazwaSkr)});
    return z.znaleziono() ? kopiuj() : pusteDane();
}

std::vector<KODKRAJU::Kraj> KODKRAJU::kody() {
    std::vector<Kraj> wynik;
    OtwartyZbior kraje("KRAJE");
    for (DbGoTop(); !Eof(); DbSkip()) wynik.push_back({tekstPola("KOD"), tekstPola("NAZWA"), FieldGet("UE").logical()});
    return wynik;
}

void KODKRAJU::dodajDoPolaZwijanego(POLEZWIJANE& pole) {
    for (const Kraj& k : kody()) pole.dodaj(k.kod);
}

bool FUNKCJEKSIEGOWE::metodaKasowa(Date) { return ZmiennaPubliczna("oFirma.MetodaKasowa").logical(); }

// ---- exchange rates ----

bool KURSY::walutaKrajowa(const std::string& waluta) {
    std::string w = trim(waluta);
    return w.empty() || w == "PLN" || w == "zł";
}

KURS_TABELI KURSY::pobierz(const std::string& waluta, Date dzien) {
    return najnowszaTabela(waluta, [&](Date d) { return d <= dzien; });
}

KURS_TABELI KURSY::zDniaPoprzedzajacego(const std::string& waluta, Date dzien) {
    return najnowszaTabela(waluta, [&](Date d) { return d < dzien; });
}

// ---- VAT rates ----

double STAWKIVAT::procent(double stawka) {
    Zapytanie z("FROM STAWKIVAT WHERE STAWKA={1}", {Value(stawka)});
    if (z.znaleziono()) return FieldGet("PROCENT").number();
    // This is reached only when the table has no such rate: 8 then means 8 percent and -1 means 0.
    // A row in the table takes precedence, even for a negative rate.
    return stawka < 0 ? 0 : stawka;
}

std::string STAWKIVAT::tekst(double stawka) {
    {
        Zapytanie z("FROM STAWKIVAT WHERE STAWKA={1}", {Value(stawka)});
        if (z.znaleziono()) return tekstPola("TEKST");
    }
    if (stawka < 0) return "zw";
    // A whole rate is written without decimals and a fractional one with one decimal, so 8 gives
    // "8%" and 5.5 gives "5.5%".
    return (std::floor(stawka) == stawka ? StrTrim(stawka) : StrTrim(stawka, 10, 1)) + "%";
}

// ---- values ----

WartosciPozycji FunkcjeMagazynu::wartosciPozycji(double cena, double rabat, double ilosc, double procentVAT,
                                                 bool cenyBrutto) {
    // The discounted line is rounded once, here, and the other values are derived from it. Price
    // 10, discount 10 and quantity 3 give 27.00. At 23% that is net 27.00, VAT 6.21 and gross
    // 33.21 with net prices, or gross 27.00, net 21.95 and VAT 5.05 with gross prices.
    double wartosc = round2(cena * (1 - rabat / 100) * ilosc);
    WartosciPozycji w;
    if (cenyBrutto) {
        w.brutto = wartosc;
        w.netto = round2(wartosc * 100 / (100 + procentVAT));
        // VAT is the difference rather than a product of its own, so net plus VAT gives exactly
        // the gross value.
        w.vat = round2(w.brutto - w.netto);
    } else {
        w.netto = wartosc;
        w.vat = round2(wartosc * procentVAT / 100);
        w.brutto = round2(w.netto + w.vat);
    }
    return w;
}

namespace {
WartosciPozycji wartoscSzablonu(const std::string& nazwaSzablonu, bool cenyBrutto) {
    struct Linia {
        double cena, rabat, ilosc, stawka;
    };
    // The lines are collected first and their query is closed before STAWKIVAT::procent opens a
    // query for each of them.
    std::vector<Linia> linie;
    {
        Zapytanie z("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value(nazwaSzablonu)});
        while (z.nastepny())
            linie.push_back({FieldGet("CENA").number(), FieldGet("RABAT").number(), FieldGet("ILOSC").number(),
                             FieldGet("STAWKAVAT").number()});
    }
    WartosciPozycji suma;
    for (const Linia& l : linie) {
        WartosciPozycji w =
            FunkcjeMagazynu::wartosciPozycji(l.cena, l.rabat, l.ilosc, STAWKIVAT::procent(l.stawka), cenyBrutto);
        // Totals add up values already rounded per line, and rounding after each addition keeps
        // binary fractions from building up. A template without lines gives 0.
        suma.netto = round2(suma.netto + w.netto);
        suma.vat = round2(suma.vat + w.vat);
        suma.brutto = round2(suma.brutto + w.brutto);
    }
    return suma;
}
}  // namespace

double FunkcjeMagazynu::wartoscSzablonuNetto(const std::string& nazwaSzablonu, bool cenyBrutto) {
    return wartoscSzablonu(nazwaSzablonu, cenyBrutto).netto;
}

double FunkcjeMagazynu::wartoscSzablonuBrutto(const std::string& nazwaSzablonu, bool cenyBrutto) {
    return wartoscSzablonu(nazwaSzablonu, cenyBrutto).brutto;
}

std::string FunkcjeMagazynu::stawkaVat(double stawka) { return STAWKIVAT::tekst(stawka); }

namespace {
// Column expressions show a VAT rate as this library writes it.
const bool stawkaVatWWyrazeniach =
    (zarejestrujFunkcjeWyrazenia("stawkaVat", 1,
                                 [](const ValueList& a) { return Value(FunkcjeMagazynu::stawkaVat(a[0].number())); }),
     true);
}  // namespace

double FunkcjeMagazynu::wartosc(const std::string&) {
    return round2(FieldGet("CENA").number() * (1 - FieldGet("RABAT").number() / 100) * FieldGet("ILOSC").number());
}

double FunkcjeMagazynu::preferowanaCena(const std::string& nazwaKontrahenta, const Value& poziomCeny,
                                        const std::string& magazyn, const std::string& index) {
    int poziom = 1;
    if (poziomCeny.isNumber()) {
        // A numeric level wins over the customer's preference, which is then not even looked up.
        poziom = static_cast<int>(poziomCeny.number());
    } else if (!isBlank(nazwaKontrahenta)) {
        Zapytanie k("FROM KLIENT WHERE NAZWA_SKR={1}", {Value(nazwaKontrahenta)});
        if (k.znaleziono()) {
            int pref = static_cast<int>(FieldGet("PREF_CENA").number());
            // The stored preference counts from 0 and the price fields from 1, so PREF_CENA 2
            // selects CENA3. A value outside 0 to 3 leaves level 1.
            if (pref >= 0 && pref < 4) poziom = pref + 1;
        }
    }
    // An explicit level may be out of range; 7 falls back to 1, so the field name built below is
    // one of CENA1 to CENA4.
    if (poziom < 1 || poziom > 4) poziom = 1;
    Zapytanie t("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {Value(magazyn), Value(index)});
    return t.znaleziono() ? FieldGet("CENA" + std::to_string(poziom)).number() : 0;
}
