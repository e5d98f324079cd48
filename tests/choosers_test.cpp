// The warehouse library's goods and customer choosers, as the template editor's service chooser and
// the subscription editor's customer chooser, driven as a user would: rows, sorting, searching, the
// register's dialogs and the window settings.
#include "tests/fixture.h"

#include "harness/sample_company.h"
#include "harness/test_hooks.h"
#include "host/biblioteki/OKNOWYBORUTOWARU.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUKONTRAHENTA.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUTOWARU.h"
#include "host/runtime/publics.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/WyborKontrahenta.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/WyborUslugi.h"

namespace {

// `k` counts columns from 0, while the driver's `sortuj` counts them from 1.
std::vector<std::string> kolumna(const Sterownik& s, const std::shared_ptr<PrzegladarkaBazowa>& p, std::size_t k) {
    std::vector<std::string> out;
    for (const auto& w : s.wiersze(p)) out.push_back(trim(w.komorki.at(k)));
    return out;
}

// The current row's line on the page, from 1; 0 when no row is current.
long biezacyWiersz(const Sterownik& s, const std::shared_ptr<PrzegladarkaBazowa>& p) {
    const auto w = s.wiersze(p);
    for (std::size_t i = 0; i < w.size(); ++i)
        if (w[i].biezacy) return static_cast<long>(i) + 1;
    return 0;
}

// The first column of the current row.
std::string biezacy(const Sterownik& s, const std::shared_ptr<PrzegladarkaBazowa>& p) {
    const long n = biezacyWiersz(s, p);
    // Positions count from 1 and the vector from 0. An empty text means that no row is current, so
    // a caller comparing names fails instead of reading past the end.
    return n ? kolumna(s, p, 0).at(static_cast<std::size_t>(n - 1)) : std::string();
}

// A text the register dialog refuses, and its message.
struct Odmowa {
    const char* tekst;
    const char* komunikat;
};

// Each text typed into the field is refused at OK with its message; the dialog stays open with the
// text as typed.
void sprawdzOdmowy(Sterownik& s, const std::string& pole, const std::vector<Odmowa>& odmowy) {
    // Taken before the first try, so that a dialog which closed or gave way to another window is
    // noticed after each refusal.
    const std::string tytul = s.aktywne()->tytul();
    for (const auto& o : odmowy) {
        s.wpisz(pole, o.tekst);
        s.nacisnij("OK");
        EXPECT_EQ(s.ostatniKomunikat(), o.komunikat) << o.tekst;
        EXPECT_EQ(s.aktywne()->tytul(), tytul);
        EXPECT_EQ(s.fokus(), s.pole(pole));
        // Compared untrimmed: a refusal must not tidy up what the user typed, even if it was just
        // spaces.
        EXPECT_EQ(s.tekst(pole), o.tekst);
    }
}

// The module's service chooser, opened by "Dodaj" of a template editor.
struct WyborTowaru {
    std::shared_ptr<EdycjaSzablonuFaktury> edytor;
    std::shared_ptr<OKNOWYBORUTOWARU> okno;
    std::shared_ptr<PRZEGLADARKAWYBORUTOWARU> p;
};

// The customer chooser, opened by "Dodaj" of an editor of a new subscription.
struct Kontrahenci {
    std::shared_ptr<EdycjaAbonamentu> edytor;
    std::shared_ptr<OknoModalne> okno;
    std::shared_ptr<PRZEGLADARKAWYBORUKONTRAHENTA> p;

    // The short names chosen into the editor's subscription, in order.
    std::vector<std::string> wybrane() const {
        std::vector<std::string> out;
        for (auto& r : rekordy("ABON"))
            if (Value(r["NUMER"]) == edytor->numerDokumentu()) out.push_back(trim(r["NAZWA_SKR"].text()));
        return out;
    }
};

const char* const NOWY_SZABLON = "Nowy szablon";
const char* const TYTUL_LINII = "Podaj cenę oraz ilość";

class Wybor_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        zbudujPrzykladowaFirme(Date::fromParts(2026, 3, 16));
        dodajRekord("TOWAR", {{"MAGAZYN", "02"}, {"INDEX", "MONTAZ"}, {"NAZWA", "Montaż sprzętu"}, {"JM", "godz."}});
        WyborUslugi::pamiec() = WyborUslugi::PAMIEC_POCZATKOWA;
        WyborKontrahenta::pamiec() = WyborKontrahenta::PAMIEC_POCZATKOWA;
    }
    // The chooser of the editor of a new template, made with the first opening.
    WyborTowaru wyborTowaru() {
        if (!edytor) {
            edytor = EdycjaSzablonuFaktury::nowy();
            s.wpisz("Nazwa szablonu", NOWY_SZABLON);
        }
        s.aktywuj(edytor);
        s.nacisnij("Dodaj");
        WyborTowaru w{edytor, std::dynamic_pointer_cast<OKNOWYBORUTOWARU>(s.aktywne()),
                      std::dynamic_pointer_cast<PRZEGLADARKAWYBORUTOWARU>(s.przegladarka())};
        if (!w.okno || !w.p) ADD_FAILURE() << "no chooser: " << s.aktywne()->tytul();
        return w;
    }
    // The indexes of the new template's lines, in record order.
    static std::vector<std::string> wybrane() {
        std::vector<std::string> out;
        for (auto& r : rekordy("SZABLONT"))
            if (trim(r["NAZWA_SZ"].text()) == NOWY_SZABLON) out.push_back(trim(r["INDEX"].text()));
        return out;
    }
    // The pick inserted the service and opened the line dialog on it; its "Anuluj" takes the line again.
    void wybrano(const std::string& index) {
        EXPECT_EQ(wybrane(), std::vector<std::string>{index});
        ASSERT_EQ(s.aktywne()->tytul(), TYTUL_LINII);
        EXPECT_EQ(trim(s.tekst("Indeks")), index);
        s.nacisnij("Anuluj");
        EXPECT_EQ(s.aktywne(), edytor);
        EXPECT_TRUE(wybrane().empty());
    }

    // The customer chooser of the editor of a new subscription, made with the first opening.
    Kontrahenci wyborKontrahenta() {
        if (!abonament) {
            abonament = EdycjaAbonamentu::nowy();
            s.wpisz("Nazwa", "Nowy abonament");
            s.wybierz("Szablon faktury", "Obsługa informatyczna");
        }
        s.aktywuj(abonament);
        s.nacisnij("Dodaj");
        Kontrahenci w{abonament, abonament->oOkno,
                      std::dynamic_pointer_cast<PRZEGLADARKAWYBORUKONTRAHENTA>(s.przegladarka())};
        if (!w.okno || !w.p || s.aktywne() != w.okno) ADD_FAILURE() << "no chooser: " << s.aktywne()->tytul();
        return w;
    }

    Sterownik s;
    std::shared_ptr<EdycjaSzablonuFaktury> edytor;
    std::shared_ptr<EdycjaAbonamentu> abonament;
};

// In index order, which is the order of a first opening. The positions used below count into it
// from 1: 3 is KONSULTACJA, 6 is SZKOLENIE.
const std::vector<std::string> USLUGI_01 = {"DOMENA",      "HOSTING",   "KONSULTACJA",   "OBSLUGA-IT",
                                            "SERWIS-KAWA", "SZKOLENIE", "TRANSPORT-ZAGR"};

// Runs each test twice, over an SQL area and over a plain table, as the chooser refreshes and
// filters them in different ways but must show the same.
class WyborTowaru_ : public Wybor_, public ::testing::WithParamInterface<bool> {};

TEST_P(WyborTowaru_, ListsTheServicesOfTheDefaultWarehouseAndFollowsTheSwitch) {
    RodzajObszaru rodzaj("TOWAR", GetParam());
    auto w = wyborTowaru();
    EXPECT_EQ(w.p->IsSQL(), GetParam());
    EXPECT_EQ(s.aktywne(), w.okno);
    EXPECT_EQ(w.okno->tytul(), "Wybierz usługę [01  Magazyn główny]");
    EXPECT_EQ(kolumna(s, w.p, 0), USLUGI_01);

    // By name, on the same service; the chooser remembers the order the user chose.
    s.sortuj(w.p, 2);
    EXPECT_EQ(WyborUslugi::pamiec().nIndeks, 4);
    EXPECT_EQ(w.p->pozycja(), 7);
    EXPECT_EQ(biezacy(s, w.p), "DOMENA");
    EXPECT_EQ(kolumna(s, w.p, 1).front(), "Abonamentowa obsługa informatyczna");
    // A column without an order does not sort.
    s.sortuj(w.p, 3);
    EXPECT_EQ(w.p->nIndeks, 4);
    if (!GetParam()) {
        EXPECT_THROW(w.p->refreshAll(Value("TOWAR=0"), Value(), Value(false)), RuntimeError);
    }

    s.nacisnij("Magazyn");
    ASSERT_EQ(s.aktywne()->tytul(), "Zmiana magazynu");
    EXPECT_EQ(s.tekst("Magazyn"), "01 Magazyn główny");
    s.wybierz("Magazyn", "02 Magazyn sprzętu");
    s.nacisnij("OK");
    EXPECT_EQ(ZmiennaPubliczna("cDomyslnyMagazyn").text(), "02 ");
    EXPECT_EQ(ZmiennaPubliczna("cDomyslnyMagazynNazwa").text(), "Magazyn sprzętu");
    // The browser has the focus again: the list and the title follow the new warehouse.
    EXPECT_EQ(s.aktywne(), w.okno);
    EXPECT_EQ(w.okno->tytul(), "Wybierz usługę [02  Magazyn sprzętu]");
    EXPECT_EQ(kolumna(s, w.p, 0), std::vector<std::string>{"MONTAZ"});

    s.nacisnij("Anuluj");
    EXPECT_TRUE(w.okno->isDestroyed());
    EXPECT_EQ(s.okna(), std::vector<std::shared_ptr<Okno>>{w.edytor});
    EXPECT_TRUE(wybrane().empty());
    expectNoLeaks();
}

TEST_P(WyborTowaru_, SearchFindsAServiceOnTheListAndTheRefreshKeepsIt) {
    RodzajObszaru rodzaj("TOWAR", GetParam());
    auto w = wyborTowaru();
    s.nacisnij("Wyszukaj");
    ASSERT_EQ(s.aktywne()->tytul(), "Wyszukiwanie");
    s.wybierz("Szukaj w", "Nazwa");
    // Goods of the warehouse are not on the list of services.
    s.wpisz("Szukany tekst", "papier");
    s.nacisnij("Szukaj");
    EXPECT_EQ(s.ostatniKomunikat(), "Nie odnaleziono szukanego tekstu.");
    s.wpisz("Szukany tekst", "SZKOLENIE Z");
    s.nacisnij("Szukaj");
    EXPECT_EQ(s.aktywne(), w.okno);
    EXPECT_EQ(w.p->pozycja(), 6);
    EXPECT_EQ(biezacy(s, w.p), "SZKOLENIE");
    s.nacisnij("Wybierz");
    wybrano("SZKOLENIE");
    EXPECT_EQ(WyborUslugi::pamiec().nRekord, 6);
    expectNoLeaks();
}

// Names the two runs SQL and Tabela in the test report, in place of bare numbers.
INSTANTIATE_TEST_SUITE_P(TabelaISQL, WyborTowaru_, ::testing::Values(true, false),
                         [](const auto& i) { return i.param ? "SQL" : "Tabela"; });

TEST_F(Wybor_, GoodsDialogsAddAndChangeServicesAndRefuseWhatWouldBreakTheRegister) {
    auto w = wyborTowaru();
    s.nacisnij("Nowy");
    ASSERT_EQ(s.aktywne()->tytul(), "Nowa usługa");
    EXPECT_EQ(s.tekst("Magazyn"), "01");
    EXPECT_FALSE(s.wartosc(s.poleZaznaczenia("Towar magazynowy")).logical());
    s.wpisz("Nazwa", "Pozycjonowanie strony");
    sprawdzOdmowy(s, "Indeks",
                  {{"  ", "Proszę podać indeks."},
                   {"POZYCJONOWANIE-STRONY", "Pole \"Indeks\" może mieć najwyżej 20 znaków."},
                   {"HOSTING", "Towar o indeksie \"HOSTING\" już istnieje w magazynie \"01\"."}});
    // The same index in another warehouse is another service.
    s.wpisz("Magazyn", "02");
    s.nacisnij("OK");
    EXPECT_EQ(s.aktywne(), w.okno);
    s.nacisnij("Nowy");
    s.wpisz("Indeks", "SEO");
    s.wpisz("Nazwa", "Pozycjonowanie strony");
    s.wpisz("Cena Detaliczna", "300");
    s.nacisnij("OK");
    EXPECT_EQ(s.aktywne(), w.okno);
    auto seo = rekordy("TOWAR").back();
    EXPECT_EQ(trim(seo["MAGAZYN"].text()), "01");
    EXPECT_FALSE(seo["TOWAR"].logical());
    EXPECT_EQ(seo["CENA1"], Value(300.0));
    EXPECT_EQ(seo["STAWKAVAT"], Value(23.0));
    // The new service is on the list and current.
    EXPECT_EQ(biezacy(s, w.p), "SEO");

    s.nacisnij("Edytuj");
    ASSERT_EQ(s.aktywne()->tytul(), "Edycja usługi");
    EXPECT_EQ(s.tekst("Nazwa"), "Pozycjonowanie strony");
    s.wpisz("Nazwa", "Pozycjonowanie");
    s.nacisnij("OK");
    EXPECT_EQ(trim(rekordy("TOWAR").back()["NAZWA"].text()), "Pozycjonowanie");

    // A template's lines name HOSTING: its index stays.
    s.ustawWiersz(w.p, 2);
    s.nacisnij("Edytuj");
    s.wpisz("Indeks", "HOST");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Indeksu \"HOSTING\" w magazynie \"01\" nie można zmienić: wskazują go zapisane szablony lub dokumenty.");
    s.nacisnij("Anuluj");
    EXPECT_EQ(s.aktywne(), w.okno);
    s.nacisnij("Anuluj");
    expectNoLeaks();
}

TEST_F(Wybor_, GoodsChooserComesBackWithItsSettingsSortOrderAndRow) {
    for (bool zapamietaj : {true, false}) {
        SCOPED_TRACE(zapamietaj);
        UstawZmiennaPubliczna("Opcje.ZapamietajPozycjeWyboruTowaru", zapamietaj);
        WyborUslugi::pamiec() = WyborUslugi::PAMIEC_POCZATKOWA;
        auto w = wyborTowaru();
        s.zmienRozmiar(w.okno, {900, 600});
        EXPECT_EQ(w.p->currentSize(), (Rozmiar{880, 490}));
        w.p->kolumny()[3].szerokosc = 7;
        s.sortuj(w.p, 2);
        s.wybierzWiersz(w.p, 3);
        EXPECT_EQ(WyborUslugi::pamiec().nRekord, 3);
        EXPECT_TRUE(w.okno->isDestroyed());
        wybrano("KONSULTACJA");
        expectNoLeaks();

        auto w2 = wyborTowaru();
        EXPECT_EQ(w2.okno->currentSize(), (Rozmiar{900, 600}));
        // Laid out for the restored size when shown.
        EXPECT_EQ(w2.p->currentSize(), (Rozmiar{880, 490}));
        EXPECT_EQ(w2.p->szerokosciKolumn(), (std::vector<int>{20, 50, 7, 10, 9}));
        EXPECT_EQ(w2.p->nIndeks, 4);
        EXPECT_EQ(w2.p->pozycja(), zapamietaj ? 3 : 1);
        EXPECT_EQ(biezacyWiersz(s, w2.p), zapamietaj ? 3 : 1);
        s.zamknij(w2.okno);
        expectNoLeaks();
    }
}

TEST_F(Wybor_, PositionsCountRowsOfTheListAndStopAtItsEnds) {
    auto w = wyborTowaru();
    w.p->pozycjaPoczatkowa(4);
    EXPECT_EQ(w.p->pozycja(), 4);
    EXPECT_EQ(trim(Tables::instance().area(w.p->WorkSpace)->get("INDEX").text()), "OBSLUGA-IT");
    w.p->pozycjaPoczatkowa(0);
    EXPECT_EQ(w.p->pozycja(), 4);
    w.p->pozycjaPoczatkowa(99);
    EXPECT_EQ(w.p->pozycja(), 7);
    // Keeping the position keeps the row's line on the page; a refresh without it puts it on top.
    w.p->pozycjaPoczatkowa(3);
    w.edytor->aktualizujPrzegladarkeWyboruTowarow(w.p, w.okno, true);
    EXPECT_EQ(biezacyWiersz(s, w.p), 3);
    w.edytor->aktualizujPrzegladarkeWyboruTowarow(w.p, w.okno, false);
    EXPECT_EQ(biezacyWiersz(s, w.p), 1);
    EXPECT_EQ(kolumna(s, w.p, 0).front(), "KONSULTACJA");
    // A list with nothing on it stands at its end.
    UstawZmiennaPubliczna("cDomyslnyMagazyn", "09 ");
    w.edytor->aktualizujPrzegladarkeWyboruTowarow(w.p, w.okno, false);
    EXPECT_TRUE(s.wiersze(w.p).empty());
    EXPECT_EQ(w.p->pozycja(), 0);
    s.nacisnij("Wybierz");
    EXPECT_TRUE(wybrane().empty());
    EXPECT_EQ(s.aktywne(), w.edytor) << "no line to price";
    EXPECT_EQ(WyborUslugi::pamiec().nRekord, 0);
    expectNoLeaks();
}

// ---- the customer chooser ----

TEST_F(Wybor_, CustomerChooserListsSortsAndSearchesTheRegister) {
    dodajRekord("KLIENT", {{"NAZWA_SKR", "ŻABKA"}, {"MIASTO", "Opole"}, {"PREF_CENA", 4}});
    UstawZmiennaPubliczna("Opcje.ZapamietajPozycjeWyboruTowaru", true);
    auto w = wyborKontrahenta();
    EXPECT_EQ(w.p->IsSQL(), true);
    auto nazwy = kolumna(s, w.p, 0);
    ASSERT_EQ(nazwy.size(), 13u);
    EXPECT_EQ(nazwy.front(), "ALFA-BUD");
    EXPECT_EQ(biezacyWiersz(s, w.p), 1);
    const auto ceny = kolumna(s, w.p, 9);
    EXPECT_EQ(ceny.front(), "Detaliczna");
    EXPECT_EQ(ceny[std::find(nazwy.begin(), nazwy.end(), "DRUKARNIA DUET") - nazwy.begin()], "Hurtowa");
    // A price list outside the four shows nothing.
    EXPECT_EQ(ceny.back(), "");

    // By city, on the same customer, seen among the rows before it.
    s.sortuj(w.p, 4);
    EXPECT_EQ(WyborKontrahenta::pamiec().nIndeks, 4);
    EXPECT_EQ(biezacy(s, w.p), "ALFA-BUD");
    EXPECT_EQ(kolumna(s, w.p, 3).front(), "Bielsko-Biała");
    s.sortuj(w.p, 2);
    EXPECT_EQ(w.p->nIndeks, 4);

    s.nacisnij("Wyszukaj");
    s.wybierz("Szukaj w", "Miejscowość");
    s.wpisz("Szukany tekst", "zakop");
    s.nacisnij("Szukaj");
    EXPECT_EQ(s.aktywne(), w.okno);
    const long pozycja = w.p->pozycja();
    EXPECT_EQ(biezacy(s, w.p), "HOTEL POD LIPĄ");
    s.wybierzWiersz(w.p);
    EXPECT_EQ(w.wybrane(), std::vector<std::string>{"HOTEL POD LIPĄ"});
    EXPECT_EQ(WyborKontrahenta::pamiec().nRekord, pozycja);
    expectNoLeaks();

    // Opened again in the city order, on the row chosen.
    auto w2 = wyborKontrahenta();
    EXPECT_EQ(w2.p->nIndeks, 4);
    EXPECT_EQ(w2.p->pozycja(), pozycja);
    s.nacisnij("Anuluj");
    expectNoLeaks();
}

TEST_F(Wybor_, NewCustomerIsRefusedAnOverWideOrUsedShortName) {
    auto w = wyborKontrahenta();
    s.nacisnij("Nowy");
    ASSERT_EQ(s.aktywne()->tytul(), "Nowy kontrahent");
    s.wpisz("Nazwa pełna", "Żółta Łódka Sp. z o.o.");
    sprawdzOdmowy(s, "Nazwa skrócona",
                  {{"", "Proszę podać nazwę skróconą kontrahenta."},
                   {"   ", "Proszę podać nazwę skróconą kontrahenta."},
                   // Two customers whose short names share their first 15 characters would become one.
                   {"ŻÓŁTA ŁÓDKA SP.J.", "Pole \"Nazwa skrócona\" może mieć najwyżej 15 znaków."},
                   {"MEDIKA", "Kontrahent o nazwie skróconej \"MEDIKA\" już istnieje."},
                   {"MEDIKA   ", "Kontrahent o nazwie skróconej \"MEDIKA\" już istnieje."}});
    EXPECT_EQ(rekordy("KLIENT").size(), 12u);

    // Another workstation storing the same name meanwhile holds the name's section.
    auto druga = Tables::instance().session().another();
    const std::string sekcja = "Rejestr KLIENT \"ŻÓŁTA ŁÓDKA\"";
    Tables::instance().asSession(*druga, [&] { ASSERT_TRUE(SEKCJASIECIOWA::wejdz(sekcja)); });
    s.wpisz("Nazwa skrócona", "ŻÓŁTA ŁÓDKA");
    s.wybierz("Preferowana cena", "Hurtowa");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Inny użytkownik zapisuje właśnie rekord o tym kluczu. Proszę spróbować ponownie.");
    Tables::instance().asSession(*druga, [&] { SEKCJASIECIOWA::opusc(sekcja); });
    s.nacisnij("OK");
    EXPECT_EQ(s.aktywne(), w.okno);
    auto nowy = rekordy("KLIENT").back();
    EXPECT_EQ(trim(nowy["NAZWA_SKR"].text()), "ŻÓŁTA ŁÓDKA");
    EXPECT_EQ(nowy["PREF_CENA"], Value(1.0));
    EXPECT_EQ(trim(nowy["KRAJ"].text()), "PL");
    // Current on the list: the choice takes it.
    s.nacisnij("Wybierz");
    EXPECT_EQ(w.wybrane(), std::vector<std::string>{"ŻÓŁTA ŁÓDKA"});
    expectNoLeaks();
}

TEST_F(Wybor_, EditRenamesACustomerOnlyToAFreeNameAndOnlyWhileNothingNamesIt) {
    dodajRekord("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "RÓŻA"}});
    auto w = wyborKontrahenta();
    auto naWiersz = [&](const std::string& skrot) {
        const auto nazwy = kolumna(s, w.p, 0);
        s.ustawWiersz(w.p, std::find(nazwy.begin(), nazwy.end(), skrot) - nazwy.begin() + 1);
    };
    naWiersz("RÓŻA");
    s.nacisnij("Edytuj");
    ASSERT_EQ(s.aktywne()->tytul(), "Edycja kontrahenta");
    EXPECT_EQ(s.tekst("Preferowana cena"), "Detaliczna");
    s.wpisz("Nazwa skrócona", "RÓŻA KWIATY");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Nazwy skróconej \"RÓŻA\" nie można zmienić: wskazują ją zapisane dokumenty, "
              "szablony lub abonamenty.");
    s.wpisz("Nazwa skrócona", "RÓŻA");
    s.wpisz("Telefon", "81 000 00 00");
    s.nacisnij("OK");
    EXPECT_EQ(s.aktywne(), w.okno);
    EXPECT_EQ(trim(Tables::instance().area(w.p->WorkSpace)->get("TELEFON").text()), "81 000 00 00");

    naWiersz("SZKOŁA NR 5");
    s.nacisnij("Edytuj");
    s.wpisz("Nazwa skrócona", "ALFA-BUD");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Kontrahent o nazwie skróconej \"ALFA-BUD\" już istnieje.");
    s.wpisz("Nazwa skrócona", "SP 5 BIELSKO");
    s.nacisnij("OK");
    EXPECT_EQ(s.aktywne(), w.okno);
    // Still current, now under its new name.
    EXPECT_EQ(biezacy(s, w.p), "SP 5 BIELSKO");
    s.nacisnij("Anuluj");
    expectNoLeaks();
}

}  // namespace
