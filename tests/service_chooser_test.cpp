// The template editor's service chooser: what it lists and how it prices, what a pick inserts and
// opens, and what it remembers between openings.
#include "harness/test_hooks.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUTOWARU.h"
#include "host/okna/core_modul.h"
#include "host/runtime/publics.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/WyborUslugi.h"
#include "tests/fixture.h"

namespace {

// Drives the template editor and its service chooser as a user would, by buttons, typed fields and
// keys, then checks the drawn rows, the active window and the stored records. The fixture fills
// the goods, warehouse, rate and template tables before each test, and the tests' expected prices
// and line counts follow from those records. A test opens an editor, opens the chooser from it,
// then picks or cancels, and compares what is left in SZABLONT and SZABLONF. The chooser's memory
// outlives its window, so the fixture resets it for each test.
const char* const TYTUL_LINII = "Podaj cenę oraz ilość";

class WyborUslugi_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The EUR rate below is dated 1 March 2024, two weeks before this day, so a foreign
        // template has a rate to find.
        setToday(Date::fromParts(2024, 3, 15));
        // This state is shared by all tests in the process; without the reset, a sort order or
        // pick left by one test would change the rows another expects.
        WyborUslugi::pamiec() = WyborUslugi::PAMIEC_POCZATKOWA;
        dodajRekord("MAGAZYNY", {{"KOD", "01"}, {"NAZWA", "Magazyn główny"}});
        dodajRekord("MAGAZYNY", {{"KOD", "02"}, {"NAZWA", "Magazyn sprzętu"}});
        dodajRekord("STAWKIVAT", {{"STAWKA", 23}, {"PROCENT", 23}, {"TEKST", "23%"}});
        // Named so that by name they come the other way round.
        usluga("01", "S1", "Usługa C", 100);
        usluga("01", "S2", "Usługa B", 40);
        usluga("01", "S3", "Usługa A", 10);
        // Shares warehouse 01 with the services but has TOWAR set to true, so it would show up as
        // a fourth row if the list did not filter on that flag.
        dodajRekord("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", "G1"}, {"NAZWA", "Towar"}, {"TOWAR", true}, {"CENA1", 5}});
        usluga("02", "S9", "Usługa innego magazynu", 1);
        dodajRekord("KURSY",
                    {{"WALUTA", "EUR"}, {"TABELA", "50/A"}, {"DATA", Date::fromParts(2024, 3, 1)}, {"KURS", 4}});
        dodajRekord("SZABLONF", {{"NAZWA_SZ", "Euro"}, {"WALUTA", "EUR"}});
        // The one line stored from the start; a test that inserts nothing must still find exactly
        // this line. Its price is S2's 40 divided by the rate of 4.
        dodajRekord("SZABLONT", {{"NAZWA_SZ", "Euro"}, {"MAGAZYN", "01"}, {"INDEX", "S2"}, {"CENA", 10}, {"ILOSC", 1}});
    }
    // Adds a goods record with TOWAR false, which is what makes it a service here. The rate 23
    // matches the STAWKIVAT record whose text, "23%", the list shows.
    static void usluga(const char* magazyn, const char* index, const char* nazwa, double cena) {
        dodajRekord("TOWAR", {{"MAGAZYN", magazyn},
                              {"INDEX", index},
                              {"NAZWA", nazwa},
                              {"JM", "godz."},
                              {"TOWAR", false},
                              {"CENA1", cena},
                              {"STAWKAVAT", 23}});
    }
    // Types a name but stores nothing: the template reaches the tables with the first pick. The
    // caller keeps the returned editor to inspect it.
    std::shared_ptr<EdycjaSzablonuFaktury> nowy() {
        auto e = EdycjaSzablonuFaktury::nowy();
        s.wpisz("Nazwa szablonu", "Nowy");
        return e;
    }
    // "Dodaj" on the editor: the chooser's browser.
    std::shared_ptr<PRZEGLADARKAWYBORUTOWARU> dodaj() {
        // Works on whichever window is active, so the editor must be in front. If no chooser
        // opens, the failure is recorded without stopping the test and null is returned, hence the
        // callers' ASSERT_TRUE.
        s.nacisnij("Dodaj");
        auto p = std::dynamic_pointer_cast<PRZEGLADARKAWYBORUTOWARU>(s.przegladarka());
        if (!p) ADD_FAILURE() << "no chooser: " << s.aktywne()->tytul();
        return p;
    }
    // A column of the chooser's rows as drawn, trimmed.
    std::vector<std::string> kolumna(const std::shared_ptr<PrzegladarkaBazowa>& p, std::size_t k) const {
        // The index k counts from 0, unlike the column numbers used for sorting, which count from
        // 1; at() throws if a row has no such cell.
        std::vector<std::string> out;
        for (const auto& w : s.wiersze(p)) out.push_back(trim(w.komorki.at(k)));
        return out;
    }
    // Gives the first cell, the service's index, of the current row, or an empty string when no
    // row is current.
    std::string biezacy(const std::shared_ptr<PrzegladarkaBazowa>& p) const {
        for (const auto& w : s.wiersze(p))
            if (w.biezacy) return trim(w.komorki.at(0));
        return "";
    }
    // Renders a template's lines in table order as index, price with two decimals and quantity,
    // for example "S2 10.00 1". Fields are trimmed because the comparison is exact.
    static std::vector<std::string> linie(const char* szablon) {
        std::vector<std::string> out;
        for (auto& r : rekordy("SZABLONT"))
            if (trim(r["NAZWA_SZ"].text()) == szablon)
                out.push_back(trim(r["INDEX"].text()) + " " + StrTrim(r["CENA"].number(), 10, 2) + " " +
                              StrTrim(r["ILOSC"].number()));
        return out;
    }

    Sterownik s;
};

class WyborUslugiObszar_ : public WyborUslugi_, public ::testing::WithParamInterface<bool> {};

TEST_P(WyborUslugiObszar_, OnlyServicesOfTheDefaultWarehouseAreListed) {
    // Set before the editor and chooser open, and kept in scope to the end of the test, so that
    // the list is read through the kind of area the parameter asks for.
    RodzajObszaru rodzaj("TOWAR", GetParam());
    auto e = nowy();
    auto p = dodaj();
    ASSERT_TRUE(p);
    EXPECT_EQ(p->IsSQL(), GetParam());
    EXPECT_EQ(s.aktywne()->tytul(), "Wybierz usługę [01  Magazyn główny]");
    EXPECT_EQ(kolumna(p, 0), (std::vector<std::string>{"S1", "S2", "S3"}));
    EXPECT_EQ(kolumna(p, 2), (std::vector<std::string>{"100,00", "40,00", "10,00"})) << "level 1, in złoty";
    EXPECT_EQ(kolumna(p, 4), std::vector<std::string>(3, "23%"));
    EXPECT_EQ(s.wiersze(p).size(), 3u);

    s.nacisnij("Magazyn");
    s.wybierz("Magazyn", "02 Magazyn sprzętu");
    s.nacisnij("OK");
    EXPECT_EQ(s.aktywne()->tytul(), "Wybierz usługę [02  Magazyn sprzętu]");
    // Changing the warehouse refills the same browser, so p stays valid and now shows the single
    // service of warehouse 02.
    EXPECT_EQ(kolumna(p, 0), std::vector<std::string>{"S9"});
    s.nacisnij("Anuluj");
    EXPECT_EQ(s.aktywne(), e);
    // The Euro line from the fixture is the only one: browsing and cancelling stored nothing.
    EXPECT_EQ(rekordy("SZABLONT").size(), 1u);
    expectNoLeaks();
}

// Bool() supplies false and true, so the same expectations must hold for both kinds of area.
INSTANTIATE_TEST_SUITE_P(SqlITabela, WyborUslugiObszar_, ::testing::Bool());

TEST_F(WyborUslugi_, AForeignTemplatePricesWithItsRateAndOneWithoutARateOpensNothing) {
    auto e = EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, Value("Euro"));
    auto p = dodaj();
    ASSERT_TRUE(p);
    // The złoty prices are divided by the rate of 4: 100 gives 25,00, 40 gives 10,00 and 10 gives
    // 2,50.
    EXPECT_EQ(kolumna(p, 2), (std::vector<std::string>{"25,00", "10,00", "2,50"}));
    // No row was chosen, so the pick takes the first one, S1, at its converted price of 25.
    s.nacisnij("Wybierz");
    ASSERT_EQ(s.aktywne()->tytul(), TYTUL_LINII);
    s.wpisz("Ilość", "2");
    s.nacisnij("OK");
    EXPECT_EQ(linie("Euro"), (std::vector<std::string>{"S2 10.00 1", "S1 25.00 2"}));
    e->destroy();

    // USD has no rate record at all, while GBP gets one with a rate of 0; both must be refused
    // with the same message, since neither can be divided by.
    for (const char* waluta : {"USD", "GBP"}) {
        if (std::string(waluta) == "GBP")
            dodajRekord("KURSY", {{"WALUTA", "GBP"}, {"DATA", Date::fromParts(2024, 3, 1)}, {"KURS", 0}});
        auto n = nowy();
        n->Pole[PoleSzablonu::WALUTA]->ustawDana(waluta);
        s.nacisnij("Dodaj");
        EXPECT_EQ(s.ostatniKomunikat(),
                  std::string("Nie znaleziono kursu waluty ") + waluta +
                      ", więc nie można przeliczyć cen usług. Proszę wprowadzić kurs tej waluty.");
        EXPECT_EQ(s.aktywne(), n) << waluta;
        n->destroy();
    }
    expectNoLeaks();
}

TEST_F(WyborUslugi_, APickOpensTheLineDialogOnlyOnTheLineItInserted) {
    // The first pick stores the header and opens the dialog on the new line; its "Anuluj" takes it.
    auto e = nowy();
    auto p = dodaj();
    s.ustawWiersz(p, 2);
    s.klawisz(Klawisz::ENTER);
    ASSERT_EQ(s.aktywne()->tytul(), TYTUL_LINII);
    // The line is already stored while the dialog is open, with the list price and a quantity of 0
    // until the user confirms.
    EXPECT_EQ(linie("Nowy"), std::vector<std::string>{"S2 40.00 0"});
    EXPECT_FALSE(e->NaglowekAktywny);
    s.nacisnij("Anuluj");
    EXPECT_EQ(s.aktywne(), e);
    EXPECT_TRUE(linie("Nowy").empty());
    EXPECT_TRUE(e->NaglowekAktywny) << "the header went at the focus return";

    // A line that cannot be priced now goes again, and the user is told.
    auto druga = Tables::instance().session().another();
    // The section's name carries index S1 and warehouse 01, the first row that the next pick
    // takes. It must be entered from a second session to count as another user's, and it stays
    // held until the matching call near the end of the test.
    Tables::instance().asSession(*druga, [] { SEKCJASIECIOWA::wejdz("Zmiana stanu towaru \"S1\" z magazynu \"01\""); });
    dodaj();
    s.nacisnij("Wybierz");
    EXPECT_EQ(s.aktywne(), e);
    EXPECT_EQ(s.ostatniKomunikat(),
              "Nie można teraz podać ceny i ilości wybranej usługi: jej dane zmienia w tej "
              "chwili inny użytkownik albo usługa została usunięta z kartoteki. Usługa nie "
              "została dodana do szablonu.");
    EXPECT_TRUE(linie("Nowy").empty());
    EXPECT_TRUE(e->Przegladarka && std::static_pointer_cast<PrzegladarkaTymczasowa>(e->Przegladarka)->jestPusta());
    // Only the Euro header remains, so the header stored by the failed pick was removed along with
    // its line.
    EXPECT_EQ(rekordy("SZABLONF").size(), 1u);
    e->destroy();

    // A pick on an empty list inserts nothing and opens no dialog on the last, confirmed line.
    auto euro = EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, Value("Euro"));
    // No goods belong to warehouse 03, so the chooser opens with no rows.
    UstawZmiennaPubliczna("cDomyslnyMagazyn", Value("03 "));
    auto pusta = dodaj();
    EXPECT_TRUE(s.wiersze(pusta).empty());
    s.nacisnij("Wybierz");
    EXPECT_EQ(s.aktywne(), euro);
    EXPECT_EQ(linie("Euro"), std::vector<std::string>{"S2 10.00 1"});
    Tables::instance().asSession(*druga, [] { SEKCJASIECIOWA::opusc("Zmiana stanu towaru \"S1\" z magazynu \"01\""); });
    euro->destroy();
    expectNoLeaks();
}

TEST_F(WyborUslugi_, TheIndexAndTheNameColumnsSortAndNoOtherDoes) {
    // Last on the table, first by index.
    usluga("01", "S0", "Usługa D", 1);
    auto e = nowy();
    auto p = dodaj();
    const std::vector<std::string> poNazwie = {"S3", "S2", "S1", "S0"};
    const std::vector<std::string> poIndeksie = {"S0", "S1", "S2", "S3"};
    // Within one warehouse the goods key orders as the index does, and the name within the warehouse as
    // the name: the order itself tells them apart.
    sprawdzSortowanie(s, p, 0, {{{2}, poNazwie}, {{3, 4, 5}, poNazwie}});
    EXPECT_EQ(p->nIndeks, 4);
    sprawdzSortowanie(s, p, 0, {{{1}, poIndeksie}, {{3, 4, 5}, poIndeksie}});
    EXPECT_EQ(p->nIndeks, 6);
    s.nacisnij("Anuluj");
    e->destroy();
    expectNoLeaks();
}

TEST_F(WyborUslugi_, TheChooserRemembersTheLastPickAndSortOrder) {
    auto e = EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, Value("Euro"));
    auto p = dodaj();
    s.sortuj(p, 2);
    EXPECT_EQ(WyborUslugi::pamiec().nIndeks, 4);
    EXPECT_EQ(kolumna(p, 0), (std::vector<std::string>{"S3", "S2", "S1"}));
    // The window's size and its columns' widths, saved as the pick closes it.
    Rozmiar rozmiar{900, 600};
    std::vector<int> szerokosci{20, 50, 14, 12, 9};
    s.zmienRozmiar(s.aktywne(), rozmiar);
    p->kolumny()[4].szerokosc = 12;
    // Rows count from 1 in the current order, so by name the third row is S1.
    s.ustawWiersz(p, 3);
    s.nacisnij("Wybierz");
    s.nacisnij("Anuluj");
    // The remembered 3 is the position in the sorted list: S1 was the first goods record added,
    // yet the third row by name.
    EXPECT_EQ(WyborUslugi::pamiec().nRekord, 3);
    EXPECT_TRUE(zapisaneUstawieniaOkna(WyborUslugi::KLUCZ_USTAWIEN).has_value());
    // The key is spelled out as well as taken from the constant, so changing the constant's value
    // fails here instead of silently losing saved settings.
    ASSERT_TRUE(zapisaneUstawieniaOkna("EdycjaSzablonuFakturyDodajTowar").has_value());
    EXPECT_EQ(zapisaneUstawieniaOkna("EdycjaSzablonuFakturyDodajTowar")->rozmiar, rozmiar);

    // The option governs the row alone: without it the chooser opens on S3, the first by name, and
    // with it on S1. Cancelling the first pass on S3 must not replace the remembered pick, or the
    // second pass would not find S1.
    for (bool zapamietaj : {false, true}) {
        SCOPED_TRACE(zapamietaj);
        UstawZmiennaPubliczna("Opcje.ZapamietajPozycjeWyboruTowaru", Value(zapamietaj));
        p = dodaj();
        EXPECT_EQ(p->nIndeks, 4) << "the order either way";
        EXPECT_EQ(biezacy(p), zapamietaj ? "S1" : "S3") << zapamietaj;
        EXPECT_EQ(s.aktywne()->currentSize(), rozmiar);
        EXPECT_EQ(p->szerokosciKolumn(), szerokosci);
        // Saved again as "Anuluj" closes it.
        rozmiar = {820, 520};
        szerokosci[4] = 11;
        s.zmienRozmiar(s.aktywne(), rozmiar);
        // kolumny() is numbered from 1 and the vector of widths from 0, so column 5 here is
        // szerokosci[4]. The next pass expects these new values.
        p->kolumny()[5].szerokosc = 11;
        s.nacisnij("Anuluj");
    }
    EXPECT_EQ(linie("Euro"), std::vector<std::string>{"S2 10.00 1"});
    e->destroy();
    expectNoLeaks();
}

}  // namespace
