/*
 * Turns the lines of one invoice template into rows of display text and shows them in a browser.
 * init defines the columns and puts in one empty row; aktualizuj then replaces the rows, taking
 * the gross flag from SZABLONF and the lines from SZABLONT. Rows are built from the current record
 * through FieldGet, so utworzWiersz depends on its caller having positioned the query. After init
 * and after each reload there is at least one row, because the column callbacks read the current
 * row without testing for it.
 */
#include "templates/PrzegladarkaSzablonowFaktur.h"

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"

namespace W = WierszLiniiSzablonu;

namespace {

// The columns whose headings follow the gross flag.
constexpr std::size_t KOLUMNA_CENY = 4;
// Column numbers count from 1 and include Lp, which has no element in the row, so each is one
// higher than its WierszLiniiSzablonu constant: WARTOSC is element 8 but column 9. Adding or
// moving a column in init means changing these too.
constexpr std::size_t KOLUMNA_WARTOSCI = 9;
constexpr std::size_t KOLUMNA_STAWKI = 10;

// The settings are read at each call, so a changed number of decimals shows in the next row built,
// while price texts already made keep the old one.
int miejscaCen() { return static_cast<int>(ZmiennaPubliczna("MagazynIMPP").number()); }
int miejscaIlosci() { return static_cast<int>(ZmiennaPubliczna("IloscIMPP").number()); }
bool platnikVAT() { return ZmiennaPubliczna("oFirma.CzyWVAT").logical(); }

std::string zPrzecinkiem(const std::string& liczba) { return replaceAll(liczba, ".", ","); }
// The comma replaces the point one for one, so the text keeps the width Str gave it.
std::string tekstLiczby(double n, int szerokosc, int miejsca) { return zPrzecinkiem(Str(n, szerokosc, miejsca)); }

}  // namespace

std::shared_ptr<PrzegladarkaSzablonowFaktur> PrzegladarkaSzablonowFaktur::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                                               const Value& wlasciciel, Punkt pozycja,
                                                                               std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<PrzegladarkaSzablonowFaktur>(rodzic, wlasciciel, pozycja, rozmiar);
}

PrzegladarkaSzablonowFaktur& PrzegladarkaSzablonowFaktur::init(const std::shared_ptr<Kontrolka>& rodzic, const Value&,
                                                               Punkt pozycja, std::optional<Rozmiar> rozmiar) {
    PrzegladarkaTymczasowa::init(rodzic, pozycja, rozmiar);
    // The column callbacks read the row drawn, which the browser makes current in turn.
    auto element = [this](std::size_t e) { return [this, e] { return (*wiersz())[e]; }; };
    addColumn([this] { return Value(StrTrim(static_cast<double>(nPos))); }, 3, "Lp", {}, std::nullopt, std::nullopt,
              "N");
    addColumn(element(W::MAGAZYN), 6, "Mag", {}, std::nullopt, std::nullopt, "C");
    addColumn(element(W::INDEKS), 20, "Indeks", {}, std::nullopt, std::nullopt, "C");
    addColumn(element(W::CENA), 14, "Cena", {}, std::nullopt, std::nullopt, "N");
    addColumn(element(W::RABAT), 7, "Rabat", {}, std::nullopt, std::nullopt, "N");
    addColumn(element(W::CENA_Z_RABATEM), 13, "Cena z rabatem", {}, std::nullopt, std::nullopt, "N");
    // The quantity stays a number in the row and is formatted only when drawn, unlike the prices,
    // which are stored as finished text. With two decimals set, 2.5 is shown as 2,50.
    addColumn([this] { return Value(tekstLiczby((*wiersz())[W::ILOSC].number(), 12, miejscaIlosci())); }, 12, "Ilość",
              {}, std::nullopt, std::nullopt, "N");
    addColumn(element(W::JM), 10, "JM");
    addColumn(element(W::WARTOSC), 13, "Wartość", {}, std::nullopt, std::nullopt, "N");
    addColumn(element(W::STAWKA_VAT), 7, "Stawka VAT", {}, std::nullopt, std::nullopt, "N");
    addColumn(element(W::NAZWA), 50, "Nazwa");
    // The row and the position are set before create, so that the callbacks have something to read
    // as soon as the browser draws.
    aArray = noweWiersze({pustyWiersz()});
    nPos = 1;
    create();
    // The column is hidden rather than left out, so the numbers of the other columns are the same
    // for every company.
    if (!platnikVAT()) kolumny()[KOLUMNA_STAWKI].ukryta = true;
    setLeftFrozen({1});
    cNazwa = std::string(25, ' ');
    lCenyBrutto = false;
    return *this;
}

Wiersz PrzegladarkaSzablonowFaktur::pustyWiersz() {
    std::vector<Value> w(W::LICZBA, Value(""));
    // The row constants count from 1 and the vector from 0, hence the - 1. The quantity must be a
    // number even in the empty row, because its column calls number() on it.
    w[W::ILOSC - 1] = Value(0.0);
    return nowyWiersz(std::move(w));
}

Wiersz PrzegladarkaSzablonowFaktur::utworzWiersz() {
    return utworzWiersz(FieldGet("MAGAZYN"), FieldGet("INDEX"), FieldGet("NAZWA"), FieldGet("JM"),
                        FieldGet("ILOSC").number(), FieldGet("CENA").number(), FieldGet("RABAT").number(),
                        FieldGet("STAWKAVAT").number());
}

Wiersz PrzegladarkaSzablonowFaktur::utworzWiersz(const Value& magazyn, const Value& index, const Value& nazwa,
                                                 const Value& jm, double ilosc, double cena, double rabat,
                                                 double stawkaVAT) {
    const int miejsca = miejscaCen();
    std::vector<Value> w(W::LICZBA);
    w[W::MAGAZYN - 1] = magazyn;
    w[W::INDEKS - 1] = index;
    w[W::CENA - 1] = Value(tekstLiczby(cena, 14, miejsca));
    w[W::RABAT - 1] = Value(zPrzecinkiem(Value(rabat).display()));
    // The discount is a percentage: a price of 200 with a discount of 15 gives 200 * 0.85, shown
    // as 170,00 with two decimals.
    w[W::CENA_Z_RABATEM - 1] = Value(tekstLiczby(cena * (1 - rabat / 100), 13, miejsca));
    w[W::ILOSC - 1] = Value(ilosc);
    w[W::JM - 1] = jm;
    // None of the arguments reach this call, so the line must be the current record even when the
    // other values are passed in explicitly.
    w[W::WARTOSC - 1] = Value(tekstLiczby(FunkcjeMagazynu::wartosc("WZ "), 13, 2));
    w[W::STAWKA_VAT - 1] = Value(FunkcjeMagazynu::stawkaVAT(stawkaVAT));
    w[W::NAZWA - 1] = nazwa;
    return nowyWiersz(std::move(w));
}

void PrzegladarkaSzablonowFaktur::aktualizuj(const Value& cNazwaSzablonu, const Value&) {
    cNazwa = cNazwaSzablonu.isNil() ? std::string() : cNazwaSzablonu.text();
    // The position is saved before the rows are emptied, as it is needed again once the new rows
    // are in.
    const long zapamietany = nPos;
    Oproznij();
    // A nil or blank name leaves one empty row and returns early, with the gross flag and the
    // headings as they were.
    if (isBlank(cNazwa)) {
        aArray->push_back(pustyWiersz());
        nPos = 1;
        return;
    }
    bool zmienNaglowki = false;
    {
        Zapytanie f("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value(cNazwa)});
        if (f.znaleziono()) {
            const bool cenyBrutto = FieldGet("CENA_BRT").logical();
            // Compared before lCenyBrutto is overwritten, otherwise no difference could ever be
            // seen. For a company that is not a VAT payer the flag is still stored, but the
            // headings stay unchanged.
            zmienNaglowki = platnikVAT() && cenyBrutto != lCenyBrutto;
            lCenyBrutto = cenyBrutto;
        }
    }
    {
        Zapytanie t("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value(cNazwa)});
        while (t.nastepny()) aArray->push_back(utworzWiersz());
    }
    // With the cursor on row 5, a reload that brings 8 lines stays on 5, and one that brings 3
    // goes to row 1.
    nPos = iloscWierszy() < zapamietany ? 1 : zapamietany;
    if (iloscWierszy() == 0) {
        aArray->push_back(pustyWiersz());
        nPos = 1;
    }
    // Left to the end because ustawNaglowki lays the browser out again, by which time the rows and
    // the position must be valid.
    if (zmienNaglowki) ustawNaglowki(lCenyBrutto);
}

void PrzegladarkaSzablonowFaktur::ustawNaglowki(bool cenyBrutto) {
    kolumny()[KOLUMNA_CENY].naglowek = cenyBrutto ? "Cena brutto   " : "Cena netto   ";
    kolumny()[KOLUMNA_WARTOSCI].naglowek = cenyBrutto ? "Wartość brutto" : "Wartość netto";
    kolumny()[KOLUMNA_STAWKI].naglowek = cenyBrutto ? "W tym VAT" : "Stawka VAT";
    // The new headings are laid out as on a change of size.
    setSize(currentSize());
}

const TabelaCzlonkow& PrzegladarkaSzablonowFaktur::klasa() {
    using P = PrzegladarkaSzablonowFaktur;
    static const TabelaCzlonkow t = OpisCzlonkow<P, Baza>()
                                        .nowy(&P::nowy)
                                        .metoda("init", &P::init)
                                        .metoda("aktualizuj",
                                                [](P& p, const ValueList& a) {
                                                    // A call without arguments passes nil and so clears
                                                    // the browser to its empty row; arguments after the
                                                    // first are dropped. The browser itself is returned,
                                                    // so calls can be chained.
                                                    p.aktualizuj(a.empty() ? Value() : a[0]);
                                                    return Value(p.shared_from_this());
                                                })
                                        .metoda("wartosc", [](P& p, const ValueList&) { return p.wartosc(); })
                                        .zbuduj();
    return t;
}
