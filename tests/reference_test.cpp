/*
 * Checks the host library's shared lookups and calculations: customer data, exchange rates, line
 * values, VAT rates, preferred prices and public variables. Several tests store a few records,
 * call a lookup and compare the result with literal values, while one builds the whole sample
 * company and checks that its records agree with each other. Tables and queries share one current
 * record, so a test positions it before reading fields and closes what it opened before the final
 * leak check. The current date is host state too and is set before anything derived from it is
 * read.
 */
#include "tests/fixture.h"

#include <cctype>

#include "harness/sample_company.h"
#include "host/biblioteki/DaneReferencyjne.h"
#include "host/runtime/publics.h"

namespace {

class Reference_ : public HostTest {
protected:
    long add(const char* table, std::vector<std::pair<const char*, Value>> fields) {
        return dodajRekord(table, fields);
    }
    // Flattens a value list to its texts, so that it can be compared with plain strings; an empty
    // value must come out as "".
    std::vector<std::string> texts(const ValueList& l) {
        std::vector<std::string> out;
        for (const auto& v : l) out.push_back(v.text());
        return out;
    }
};

TEST_F(Reference_, CustomerDataOfTheCurrentCustomerAndEmptyData) {
    // A second customer ahead of the one looked up, so a lookup that merely stays on the first
    // record fails the test.
    add("KLIENT", {{"NAZWA_SKR", "A"}, {"NAZWA_PEL", "Pierwsza"}});
    add("KLIENT", {{"NAZWA_SKR", "ŁAN"},
                   {"NAZWA_PEL", "Piekarnia Łan Sp.j."},
                   {"ADRES", "ul. Młyńska 7"},
                   {"KOD", "61-729"},
                   {"MIASTO", "Poznań"},
                   {"KRAJ", "PL"},
                   {"NIP", "679-390-99-60"},
                   {"NIP_KOD", "PL"}});
    // The short name is only the search key and is not among the copied values. The last value is
    // empty because the stored record supplies nothing for it.
    std::vector<std::string> lan{
        "Piekarnia Łan Sp.j.", "ul. Młyńska 7", "61-729", "Poznań", "PL", "679-390-99-60", "PL", ""};

    // kopiuj() takes its data from the current record, so KLIENT has to be open and positioned
    // first.
    OTWORZZBIOR("KLIENT");
    ASSERT_TRUE(DbSeek(Value("ŁAN")));
    EXPECT_EQ(texts(KONTRAHENT::kopiuj()), lan);
    // Record 0 leaves no current customer; the result must still have its full length, with blank
    // entries, not be a shorter list.
    DbGoto(0);
    EXPECT_EQ(texts(KONTRAHENT::kopiuj()), std::vector<std::string>(KONTRAHENT::LICZBA_DANYCH, ""));
    ZamknijZbior();

    // No table is open here: dane() finds the customer by short name itself, and an unknown name
    // gives the empty data instead of an error.
    EXPECT_EQ(texts(KONTRAHENT::dane("ŁAN")), lan);
    EXPECT_EQ(KONTRAHENT::dane("NIKT"), KONTRAHENT::pusteDane());
    EXPECT_EQ(texts(KONTRAHENT::pusteDane()), std::vector<std::string>(KONTRAHENT::LICZBA_DANYCH, ""));

    OTWORZZBIOR("TOWAR");
    // With another table current, copying must fail loudly and not return fields of the wrong
    // record.
    EXPECT_THROW(KONTRAHENT::kopiuj(), RuntimeError);
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Reference_, RateOfTheDayBeforeADate) {
    // Friday, Monday and Tuesday: the weekend between the first two has no table, so "the day
    // before" cannot simply mean the date minus one.
    const Date fri = Date::fromParts(2024, 3, 1), mon = Date::fromParts(2024, 3, 4), tue = Date::fromParts(2024, 3, 5);
    // Stored out of date order: the latest table wins, not the last stored.
    add("KURSY", {{"WALUTA", "EUR"}, {"TABELA", "044/A/2024"}, {"DATA", mon}, {"KURS", 4.31}});
    add("KURSY", {{"WALUTA", "EUR"}, {"TABELA", "043/A/2024"}, {"DATA", fri}, {"KURS", 4.30}});
    add("KURSY", {{"WALUTA", "EUR"}, {"TABELA", "045/A/2024"}, {"DATA", tue}, {"KURS", 4.32}});
    add("KURSY", {{"WALUTA", "USD"}, {"TABELA", "044/A/2024"}, {"DATA", mon}, {"KURS", 3.98}});

    // Expected results by currency and day. EUR before Monday 4 March gives Friday's 4.30, while
    // on 1 April it gives the last table, 4.32 of 5 March. A blank currency and PLN count as found
    // with rate 1 and no table; GBP has no records and is not found, with rate 0.
    struct Case {
        const char* waluta;
        Date dzien;
        bool before;
        bool found;
        double kurs;
        const char* tabela;
        Date zDnia;
    } cases[] = {
        {"EUR", mon, true, true, 4.30, "043/A/2024", fri},
        {"EUR", Date::fromParts(2024, 3, 3), true, true, 4.30, "043/A/2024", fri},  // a Sunday
        {"EUR", tue, true, true, 4.31, "044/A/2024", mon},
        {"EUR", fri, true, false, 0, "", Date()},
        {"EUR", mon, false, true, 4.31, "044/A/2024", mon},
        {"EUR", Date::fromParts(2024, 4, 1), false, true, 4.32, "045/A/2024", tue},
        {"USD", tue, true, true, 3.98, "044/A/2024", mon},
        {"GBP", tue, true, false, 0, "", Date()},
        {"   ", tue, true, true, 1, "", Date()},
        {"PLN", tue, false, true, 1, "", Date()},
    };
    for (const auto& c : cases) {
        // The strict variant excludes a table dated on the day itself; pobierz() accepts it. For
        // EUR on 4 March that is 4.30 against 4.31.
        KURS_TABELI k = c.before ? KURSY::zDniaPoprzedzajacego(c.waluta, c.dzien) : KURSY::pobierz(c.waluta, c.dzien);
        SCOPED_TRACE(std::string(c.waluta) + " " + c.dzien.text() + (c.before ? " before" : " on"));
        EXPECT_EQ(k.znaleziony, c.found);
        EXPECT_DOUBLE_EQ(k.kurs, c.kurs);
        EXPECT_EQ(k.tabela, c.tabela);
        EXPECT_EQ(k.zDnia, c.zDnia);
    }
    expectNoLeaks();
}

TEST_F(Reference_, LineValuesNetAndGross) {
    // With brutto set, the price already contains VAT: 15 * 10 = 150 gross at 8% holds 150 * 8 /
    // 108 = 11.11 of VAT, leaving 138.89 net. Otherwise VAT is added: 150 less 10%, times 2, is
    // 270 net plus 62.10. The 0.335 row also shows that the unit price is not rounded before
    // multiplying, as 0.34 * 3 would give 1.02.
    struct Case {
        double cena, rabat, ilosc, procent;
        bool brutto;
        double n, v, b;
    } cases[] = {
        {100, 0, 1, 23, false, 100, 23, 123},        {123, 0, 1, 23, true, 100, 23, 123},
        {150, 10, 2, 23, false, 270, 62.10, 332.10}, {15, 0, 10, 8, true, 138.89, 11.11, 150},
        {0.335, 0, 3, 23, false, 1.01, 0.23, 1.24},  // 1.005 rounds half away from zero
        {200, 0, 4, 0, true, 800, 0, 800},           {49, 100, 1, 23, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        WartosciPozycji w = FunkcjeMagazynu::wartosciPozycji(c.cena, c.rabat, c.ilosc, c.procent, c.brutto);
        SCOPED_TRACE(c.cena);
        EXPECT_DOUBLE_EQ(w.netto, c.n);
        EXPECT_DOUBLE_EQ(w.vat, c.v);
        EXPECT_DOUBLE_EQ(w.brutto, c.b);
    }
}

TEST_F(Reference_, VatRatesFromTheTableOrTheirOwnNumber) {
    struct Case {
        double stawka;
        double procent;
        const char* tekst;
    } cases[] = {
        {23, 23, "23%"},
        {8, 8, "8%"},
        {0, 0, "0%"},
        {-1, 0, "zw"},
    };
    // Runs before this test stores a rate, so the answers come from the number itself; -1 stands
    // for the exempt rate, with 0 percent and its own text.
    for (const auto& c : cases) {
        EXPECT_EQ(STAWKIVAT::procent(c.stawka), c.procent);
        EXPECT_EQ(FunkcjeMagazynu::stawkaVat(c.stawka), c.tekst);
    }
    // The upper-case text differs from the built-in "zw", which proves that a stored record takes
    // precedence.
    add("STAWKIVAT", {{"STAWKA", -1}, {"PROCENT", 0}, {"TEKST", "ZW"}});
    // The key 7 and the percentage 23 differ on purpose of the check: a result of 7 would mean the
    // table was ignored.
    add("STAWKIVAT", {{"STAWKA", 7}, {"PROCENT", 23}, {"TEKST", "23%"}});
    EXPECT_EQ(FunkcjeMagazynu::stawkaVAT(-1), "ZW");
    EXPECT_EQ(STAWKIVAT::wartosc(7), 23);
    EXPECT_EQ(STAWKIVAT::tekst(7), "23%");
    expectNoLeaks();
}

// Accepts a Polish tax number of ten digits, with hyphens anywhere; another character or a
// different digit count makes it invalid.
bool validNip(std::string nip) {
    std::string d;
    for (char c : nip)
        if (std::isdigit(static_cast<unsigned char>(c)))
            d += c;
        else if (c != '-')
            return false;
    if (d.size() != 10) return false;
    // Weights for the first nine digits; the tenth is the check digit.
    const int w[] = {6, 5, 7, 2, 3, 4, 5, 6, 7};
    int s = 0;
    for (int i = 0; i < 9; ++i) s += (d[static_cast<std::size_t>(i)] - '0') * w[i];
    // The weighted sum modulo 11 must equal the last digit. For 679-390-99-60 the sum is 308, the
    // remainder 0 and the last digit 0. A remainder of 10 fits no single digit, so such a number
    // is rejected.
    return s % 11 != 10 && s % 11 == d[9] - '0';
}

TEST_F(Reference_, SampleCompanyBuildsAndItsTotalsAgree) {
    const Date today = Date::fromParts(2024, 3, 13);
    setToday(today);
    zbudujPrzykladowaFirme(today);

    int customers = 0, withoutEmail = 0, foreign = 0;
    OTWORZZBIOR("KLIENT");
    for (DbGoTop(); !Eof(); DbSkip()) {
        ++customers;
        if (isBlank(FieldGet("EMAIL").text())) ++withoutEmail;
        // Only Polish customers go through the checksum, because foreign tax numbers follow other
        // rules.
        if (trim(FieldGet("KRAJ").text()) != "PL")
            ++foreign;
        else
            EXPECT_TRUE(validNip(trim(FieldGet("NIP").text()))) << FieldGet("NIP").text();
        EXPECT_FALSE(isBlank(FieldGet("KONTO").text()));
    }
    ZamknijZbior();
    EXPECT_EQ(customers, 12);
    EXPECT_EQ(withoutEmail, 1);
    EXPECT_EQ(foreign, 1);

    // Every template line names a service of the register, and the stored totals are its lines' totals.
    struct Want {
        const char* nazwa;
        double netto, brutto;
    } want[] = {
        {SZABLON_OBSLUGA, 819, 1007.37},
        {SZABLON_SZKOLENIE, 1020.32, 1035.50},
        {SZABLON_EUR, 332, 332},
    };
    for (const auto& w : want) {
        // An assertion, since the field reads below need a record; the query stays current until
        // XQLCLOSE().
        ASSERT_TRUE(XQL("FROM SZABLONF WHERE NAZWA_SZ={1}", {w.nazwa})) << w.nazwa;
        // The template's own price mode is passed on, so the totals are recalculated from the
        // lines the way the stored ones were meant. For the first template, 819 net at 23% gives
        // 1007.37.
        const bool brutto = FieldGet("CENA_BRT").logical();
        EXPECT_DOUBLE_EQ(FieldGet("WARTOSC_D").number(), w.netto) << w.nazwa;
        EXPECT_DOUBLE_EQ(FieldGet("WARTOSC_F").number(), w.brutto) << w.nazwa;
        EXPECT_DOUBLE_EQ(FunkcjeMagazynu::wartoscSzablonuNetto(w.nazwa, brutto), w.netto);
        EXPECT_DOUBLE_EQ(FunkcjeMagazynu::wartoscSzablonuBrutto(w.nazwa, brutto), w.brutto);
        EXPECT_TRUE(XQLEXISTS("FROM KLIENT WHERE NAZWA_SKR={1}", {FieldGet("NAZWA_SKR")}));
        XQLCLOSE();
        ASSERT_TRUE(XQL("FROM SZABLONT WHERE NAZWA_SZ={1}", {w.nazwa}));
        // A line must match an item by warehouse and index together; the index alone would not be
        // enough.
        while (XQLNEXT())
            EXPECT_TRUE(
                XQLEXISTS("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {FieldGet("MAGAZYN"), FieldGet("INDEX")}))
                << FieldGet("INDEX").text();
        XQLCLOSE();
    }

    // The issue dialog's proposals: a rate of the day before, the company's accounts, an exempt rate.
    KURS_TABELI eur = KURSY::zDniaPoprzedzajacego("EUR", today);
    EXPECT_TRUE(eur.znaleziony);
    // Today is 13 March, so the proposed rate has to come from the table of the 12th.
    EXPECT_EQ(eur.zDnia, Date::fromParts(2024, 3, 12));
    EXPECT_EQ(eur.tabela, "052/A/2024");
    EXPECT_TRUE(XQLEXISTS("FROM KONTAFIR WHERE DOMYSLNE={1}", {true}));
    EXPECT_TRUE(XQLEXISTS("FROM KONTAFIR WHERE VAT={1}", {true}));
    EXPECT_EQ(FunkcjeMagazynu::stawkaVat(-1), "zw");
    EXPECT_EQ(KODKRAJU::kody().front().kod, "AT");
    EXPECT_TRUE(ZmiennaPubliczna("oFirma.CzyWVAT").logical());

    // Preferred prices: level 1, the customer's list, a level asked for.
    EXPECT_EQ(FunkcjeMagazynu::preferowanaCena("", Value(), "01 ", "OBSLUGA-IT"), 500);
    EXPECT_EQ(FunkcjeMagazynu::preferowanaCena("ZIELONY OGRÓD", Value(), "01 ", "OBSLUGA-IT"), 450);
    EXPECT_EQ(FunkcjeMagazynu::preferowanaCena("", Value(3), "01 ", "OBSLUGA-IT"), 420);
    // A warehouse without the item yields a price of 0, not an exception.
    EXPECT_EQ(FunkcjeMagazynu::preferowanaCena("", Value(), "02 ", "OBSLUGA-IT"), 0);
    expectNoLeaks();
}

TEST_F(Reference_, PublicVariablesHaveDefaultsAndAreResetWithTheHost) {
    setToday(Date::fromParts(2023, 11, 30));
    EXPECT_EQ(ZmiennaPubliczna("RokKsiegowy").number(), 2023);
    EXPECT_EQ(ZmiennaPubliczna("MiesiacKsiegowy").number(), 11);
    const auto& months = *ZmiennaPubliczna("MiesiacE").list();
    // Asserted before indexing, so a shorter list stops the test instead of being read past its
    // end.
    ASSERT_EQ(months.size(), 12u);
    EXPECT_EQ(months[0].text(), "Styczeń");
    EXPECT_EQ(months[9].text(), "Październik");
    EXPECT_EQ(months[11].text(), "Grudzień");
    EXPECT_EQ(ZmiennaPubliczna("cDomyslnyMagazyn").text(), "01 ");
    EXPECT_FALSE(ZmiennaPubliczna("Opcje.ZapamietajPozycjeWyboruTowaru").logical());
    EXPECT_FALSE(FUNKCJEKSIEGOWE::metodaKasowa(Today()));
    EXPECT_THROW(ZmiennaPubliczna("Nieznana"), RuntimeError);
    EXPECT_THROW(UstawZmiennaPubliczna("Nieznana", 1), RuntimeError);

    // An explicit value must survive the date change below, while the month, which was not set,
    // follows the new date from 11 to 1.
    UstawZmiennaPubliczna("RokKsiegowy", 2020);
    UstawZmiennaPubliczna("oFirma.MetodaKasowa", true);
    setToday(Date::fromParts(2024, 1, 2));
    EXPECT_EQ(ZmiennaPubliczna("RokKsiegowy").number(), 2020);
    EXPECT_EQ(ZmiennaPubliczna("MiesiacKsiegowy").number(), 1);
    EXPECT_TRUE(FUNKCJEKSIEGOWE::metodaKasowa(Today()));
    // The reset drops explicit values, so the year is derived again: 2024, not the 2020 set above.
    resetHost();
    EXPECT_EQ(ZmiennaPubliczna("RokKsiegowy").number(), 2024);
    EXPECT_FALSE(ZmiennaPubliczna("oFirma.MetodaKasowa").logical());
}

}  // namespace
