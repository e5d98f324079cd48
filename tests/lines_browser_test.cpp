// The template lines browser: rows, number formats, the cursor on reload and the headings.
#include "tests/fixture.h"

#include "host/runtime/publics.h"
#include "module/entry.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"

namespace {

namespace W = WierszLiniiSzablonu;

// Three templates share one product: "Netto" has three lines, "Brutto" one line and the gross
// flag, "Pusty" a header with no lines. Tests switch between them to change the row count and the
// flag independently.
class PrzegladarkaLinii_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        dodajRekord("STAWKIVAT", {{"STAWKA", 23}, {"PROCENT", 23}, {"TEKST", "23%"}});
        dodajRekord("TOWAR", {{"MAGAZYN", "01"},
                              {"INDEX", "S1"},
                              {"NAZWA", "Usługa"},
                              {"JM", "godz."},
                              {"CENA1", 100},
                              {"STAWKAVAT", 23}});
        szablon("Netto", false, 3);
        szablon("Brutto", true, 1);
        szablon("Pusty", false, 0);
        okno = std::make_shared<Okno>();
        okno->init({800, 400}, "Szablony");
        okno->show();
    }

    static void szablon(const char* nazwa, bool brutto, int linie) {
        // Header and lines are tied only by NAZWA_SZ. With linie 0 the loop writes nothing, which
        // leaves a header without lines.
        dodajRekord("SZABLONF", {{"NAZWA_SZ", nazwa}, {"CENA_BRT", brutto}});
        for (int i = 1; i <= linie; ++i)
            dodajRekord("SZABLONT", {{"NAZWA_SZ", nazwa},
                                     {"MAGAZYN", "01"},
                                     {"INDEX", "S1"},
                                     {"NAZWA", "Usługa za $miesiac$ nr " + std::to_string(i)},
                                     {"JM", "godz."},
                                     {"CENA", 12.5},
                                     {"RABAT", 2.5},
                                     {"ILOSC", 1.5},
                                     {"STAWKAVAT", 23}});
    }

    std::shared_ptr<PrzegladarkaSzablonowFaktur> nowa() {
        return PrzegladarkaSzablonowFaktur::nowy(okno->drawingArea(), Value(okno), {5, 57});
    }

    // Positions 4, 9 and 10 count from zero and are the price, value and VAT rate columns, whose
    // headings depend on the gross flag.
    static std::vector<std::string> naglowki(const PrzegladarkaSzablonowFaktur& p) {
        return {p.kolumny()[4].naglowek, p.kolumny()[9].naglowek, p.kolumny()[10].naglowek};
    }

    std::shared_ptr<Okno> okno;
    Sterownik s;
};

TEST_F(PrzegladarkaLinii_, RowsShowTheLinesWithDecimalCommas) {
    auto p = nowa();
    EXPECT_TRUE(p->jestPusta());
    // An empty browser still draws one row: its number and a zero quantity formatted as 0,000, the
    // other cells blank.
    EXPECT_EQ(wierszeWidoku(s, p), std::vector<std::string>{"1||||||0,000||||"});
    EXPECT_EQ(p->zamrozone(), std::vector<int>{1});

    p->aktualizuj("Netto");
    ASSERT_EQ(p->iloscWierszy(), 3);
    // Rows in aArray count from 1, while the drawn rows read with at() below count from 0, so
    // at(2) there is the third line.
    const auto& w = *(*p->aArray)[1];
    EXPECT_EQ(w[W::CENA], Value("         12,50"));
    EXPECT_EQ(w[W::RABAT], Value("2,5"));
    EXPECT_EQ(w[W::CENA_Z_RABATEM], Value("        12,19"));
    EXPECT_EQ(w[W::ILOSC], Value(1.5));
    // The value comes from the unrounded discounted price: 12,5 less 2,5% is 12,1875, shown as
    // 12,19, and times 1,5 gives 18,28125, shown as 18,28. Multiplying the rounded 12,19 would
    // give 18,285 instead.
    EXPECT_EQ(w[W::WARTOSC], Value("        18,28"));
    EXPECT_EQ(wierszeWidoku(s, p).at(2), "3|01|S1|12,50|2,5|12,19|1,500|godz.|18,28|23%|Usługa za $miesiac$ nr 3");
    EXPECT_EQ(s.wiersze(p).at(0).komorki.at(3), "         12,50");

    // The line insertion adds its row last, built from the line it appended.
    WSTAWTOWAR wstaw("Netto");
    // The browser has to be attached before the insertion, because the new row is added to it and
    // its cursor moves there. The row takes its price of 100 from the product's CENA1, with
    // quantity, discount and value at zero.
    wstaw.oPrzegladarka = p;
    ASSERT_TRUE(wstaw.wstawDoSzablonu("01", "S1"));
    EXPECT_EQ(p->iloscWierszy(), 4);
    EXPECT_EQ(p->nPos, 4);
    EXPECT_EQ(wierszeWidoku(s, p).back(), "4|01|S1|100,00|0|100,00|0,000|godz.|0,00|23%|Usługa");
    expectNoLeaks();
}

TEST_F(PrzegladarkaLinii_, ReloadKeepsTheCursorWhereItCanAndRelabelsOnAChangeOfTheGrossFlag) {
    const std::vector<std::string> poczatkowe{"Cena", "Wartość", "Stawka VAT"};
    const std::vector<std::string> brutto{"Cena brutto   ", "Wartość brutto", "W tym VAT"};
    const std::vector<std::string> netto{"Cena netto   ", "Wartość netto", "Stawka VAT"};
    struct Krok {
        const char* szablon;
        long kursorPrzed;
        long kursorPo;
        long wiersze;
        std::vector<std::string> naglowki;
    };
    // The steps run on one browser, so their order matters: headings depend on what earlier steps
    // left. The first "Netto" keeps the initial headings because the flag has not changed yet;
    // after "Brutto" the same template relabels. Cursor 3 survives a reload of three rows but
    // falls back to 1 when one row remains. An empty template, a blank name and an unknown name
    // each leave a single row.
    const Krok kroki[] = {
        {"Netto", 1, 1, 3, poczatkowe}, {"Netto", 3, 3, 3, poczatkowe}, {"Brutto", 3, 1, 1, brutto},
        {"Brutto", 1, 1, 1, brutto},    {"Netto", 1, 1, 3, netto},      {"Pusty", 2, 1, 1, netto},
        {"   ", 1, 1, 1, netto},        {"Nie ma", 1, 1, 1, netto},     {"Brutto", 1, 1, 1, brutto},
    };
    auto p = nowa();
    for (const Krok& k : kroki) {
        SCOPED_TRACE(k.szablon);
        p->nPos = k.kursorPrzed;
        p->aktualizuj(k.szablon);
        EXPECT_EQ(p->nPos, k.kursorPo);
        EXPECT_EQ(p->iloscWierszy(), k.wiersze);
        EXPECT_EQ(naglowki(*p), k.naglowki);
    }
    EXPECT_FALSE(p->kolumny()[10].ukryta);

    // A company that is not a VAT payer has no rate column and never relabels.
    UstawZmiennaPubliczna("oFirma.CzyWVAT", false);
    auto q = nowa();
    EXPECT_TRUE(q->kolumny()[10].ukryta);
    // The flag flips on each of these reloads, so unchanged headings show that the public
    // variable, set before the browser was made, suppresses relabelling.
    for (const char* nazwa : {"Brutto", "Netto", "Brutto"}) {
        q->aktualizuj(nazwa);
        EXPECT_EQ(naglowki(*q), poczatkowe);
    }
    // Only visible columns give a heading here: a row has eleven cells, and the hidden rate column
    // leaves ten.
    EXPECT_EQ(q->naglowki().size(), 10u);
    expectNoLeaks();
}

TEST_F(PrzegladarkaLinii_, IsMadeAndReloadedByName) {
    auto p = PRZEGLADARKASZABLONOWFAKTUR()->nowy(
        {Value(okno->drawingArea()), Value(), Value(ValueList{Value(5), Value(92)})});
    ASSERT_TRUE(std::dynamic_pointer_cast<PrzegladarkaSzablonowFaktur>(p));
    EXPECT_EQ(std::dynamic_pointer_cast<Kontrolka>(p)->currentPos(), (Punkt{5, 92}));
    EXPECT_EQ(p->wywolaj("aktualizuj", {Value("Netto")}).object(), p);
    EXPECT_EQ(std::dynamic_pointer_cast<PrzegladarkaSzablonowFaktur>(p)->iloscWierszy(), 3);
    EXPECT_TRUE(p->wywolaj("wartosc", {}).isNil());
    expectNoLeaks();
}

}  // namespace
