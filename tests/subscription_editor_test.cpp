// The subscription editor: what it stores, drops and deletes, and what it refuses.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/biblioteki/Wydruki.h"
#include "host/runtime/publics.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/PrzegladarkaAbonamentu.h"
#include "tests/fixture.h"

namespace {

namespace fs = std::filesystem;

const char* const ZABLOKOWANY =
    "Nie można zapisać zmian, ponieważ abonament jest w tej chwili zablokowany przez "
    "innego użytkownika. Spróbuj ponownie za chwilę.";

// Fixture around subscription 7, which belongs to someone else. It has the customer name ALFA in
// common with the subscriptions made by the tests, so a deletion that matched on the name without
// the number would show up in the lists of keys.
class Edytor_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The template's worth of 123 EUR is what the editor multiplies by the number of
        // customers.
        dodajRekord("SZABLONF", {{"NAZWA_SZ", "Serwis"}, {"WARTOSC_F", 123}, {"WALUTA", "EUR"}});
        // Another subscription, whose customer ALFA and its history nothing here may touch.
        dodajRekord("ABONR",
                    {{"NUMER", 7}, {"NAZWA", "Inny"}, {"NAZWA_SZ", "Serwis"}, {"OPIS", "inny"}, {"TYP_CYKL", 3}});
        dodajRekord("ABON", {{"NUMER", 7}, {"NAZWA_SKR", "ALFA"}});
        historia(7, "ALFA");
    }
    void TearDown() override {
        fs::remove_all(katalogWydrukow());
        HostTest::TearDown();
    }

    // Two calls with the same arguments store two records that look alike, so tests tell them
    // apart by how many remain.
    static void historia(double numer, const char* nazwa) {
        dodajRekord("ABONH",
                    {{"NUMER", numer}, {"NAZWA_SKR", nazwa}, {"ROK", 2025}, {"SYMBOL", "FA "}, {"NUMER_D", 1}});
    }
    // A stored subscription with its customers.
    static void abonament(double numer, const char* nazwa, std::initializer_list<const char*> klienci) {
        dodajRekord("ABONR", {{"NUMER", numer},
                              {"NAZWA", nazwa},
                              {"NAZWA_SZ", "Serwis"},
                              {"OPIS", "stary"},
                              {"TYP_CYKL", 1},
                              {"DZIEN", 30},
                              {"UWAGI", "stare"}});
        for (const char* k : klienci) dodajRekord("ABON", {{"NUMER", numer}, {"NAZWA_SKR", k}});
    }
    // A new subscription, its name and template typed in.
    std::shared_ptr<EdycjaAbonamentu> nowy(const std::string& nazwa = "Serwis A") {
        auto e = EdycjaAbonamentu::nowy();
        s.wpisz("Nazwa", nazwa);
        s.wybierz("Szablon faktury", "Serwis");
        return e;
    }
    // A customer added as the customer chooser adds it: the header first, then its record and row.
    static void dodajKontrahenta(EdycjaAbonamentu& e, const char* nazwa) {
        ASSERT_TRUE(e.zapiszNaglowek());
        dodajRekord("ABON", {{"NUMER", e.numerDokumentu()}, {"NAZWA_SKR", nazwa}});
        lista(e).aktualizuj(e.numerDokumentu());
    }
    // The cast is to a reference, so a browser of another type throws instead of giving null.
    static PrzegladarkaAbonamentu& lista(EdycjaAbonamentu& e) {
        return dynamic_cast<PrzegladarkaAbonamentu&>(*e.Przegladarka);
    }
    // "number name" of every record of the table, in record order.
    static std::vector<std::string> klucze(const char* tabela) {
        std::vector<std::string> out;
        const char* pole = std::string(tabela) == "ABONR" ? "NAZWA" : "NAZWA_SKR";
        for (auto& r : rekordy(tabela)) out.push_back(StrTrim(r["NUMER"].number()) + " " + trim(r[pole].text()));
        return out;
    }
    // Gives a copy of the first record with that number; changing it does not change the table.
    // When there is none the test is marked as failed and an empty map is returned, so the caller
    // can still index it.
    static std::map<std::string, Value> naglowek(double numer) {
        for (auto& r : rekordy("ABONR"))
            if (r["NUMER"].number() == numer) return r;
        ADD_FAILURE() << "no subscription " << numer;
        return {};
    }
    // Runs fn as another workstation, whose locks and sections are its own.
    void jakoDruga(const std::function<void()>& fn) {
        if (!druga) druga = Tables::instance().session().another();
        Tables::instance().asSession(*druga, fn);
    }

    Sterownik s;
    std::unique_ptr<Session> druga;
};

TEST_F(Edytor_, ANewOneClosedBeforeAnyCustomerWritesNothing) {
    // The first two are buttons; the third stands for the window's own close control.
    for (const std::string zamkniecie : {"Zakończ", "Anuluj", "zamknij"}) {
        auto e = nowy();
        ASSERT_EQ(s.aktywne(), e);
        EXPECT_EQ(e->tytul(), "Wprowadzanie nowego abonamentu");
        s.wpisz("Opis", "opis");
        if (zamkniecie == "zamknij")
            s.zamknij(e);
        else
            s.nacisnij(zamkniecie);
        EXPECT_TRUE(e->isDestroyed()) << zamkniecie;
    }
    // An editor opened without a parent takes the one in this public variable, which the next
    // check reads back.
    UstawZmiennaPubliczna("GOkno", Value("okno główne"));
    // The number 7 exists in ABONR, but given as text it opens an editor for a new subscription.
    auto tekst = EdycjaAbonamentu::nowy(Value("7"));
    EXPECT_EQ(tekst->rodzicOkna(), Value("okno główne"));
    EXPECT_EQ(tekst->liczbaInit(), Value(145));
    EXPECT_EQ(tekst->numerInit(), Value(78));
    using Przycisk = std::tuple<std::string, std::optional<int>, std::optional<int>, std::optional<int>>;
    // The tuples are compared in order, so a moved button fails as well as a changed one. An empty
    // last value means the button has no shortcut key.
    std::vector<Przycisk> przyciski;
    for (const auto& p : tekst->Ramka->Przycisk)
        przyciski.emplace_back(p->podpis(), p->ikona(), p->numer(), p->klawisz());
    EXPECT_EQ(przyciski, (std::vector<Przycisk>{{"Dodaj", 6, 1389, Klawisz::F2},
                                                {"Usuń", 12, 1390, Klawisz::F4},
                                                {"Uwagi", 10, 1600, Klawisz::F9},
                                                {"Drukuj", 4, 1391, Klawisz::F5},
                                                {"Zakończ", 9, 1392, Klawisz::F10},
                                                {"Anuluj", 24, 1393, std::nullopt}}));
    EXPECT_EQ(tekst->tytul(), "Wprowadzanie nowego abonamentu") << "a text counts as no number";
    tekst->destroy();
    EXPECT_FALSE(EdycjaAbonamentu::nowy(Value(99))->pokazane()) << "no window for a number ABONR does not hold";
    // Neither the editors closed in three ways nor the two opened afterwards have left a record.
    EXPECT_EQ(klucze("ABONR"), std::vector<std::string>{"7 Inny"});
    EXPECT_EQ(klucze("ABON"), std::vector<std::string>{"7 ALFA"});
    EXPECT_TRUE(s.komunikaty().empty());
    expectNoLeaks();
}

TEST_F(Edytor_, TheLastCustomerRemovedDropsTheHeaderAtTheFocusReturn) {
    auto e = nowy();
    // There is no header to write the notes to yet. The editor keeps them and stores them when the
    // header is written, which the check of UWAGI further down relies on.
    s.nacisnij("Uwagi");
    s.wpisz("Uwagi", "Płatne z góry");
    s.nacisnij("OK");
    dodajKontrahenta(*e, "ALFA");
    EXPECT_EQ(e->numerDokumentu(), Value(8.0)) << "the highest number plus 1";
    // Once the header is stored, the name and the template can no longer be changed.
    EXPECT_FALSE(e->oNazwa->isEnabled());
    EXPECT_FALSE(e->oNazwaSzablonu->isEnabled());
    EXPECT_EQ(naglowek(8)["UWAGI"], Value("Płatne z góry"));
    historia(8, "ALFA");

    // The answer is queued before the press because the question comes up while the press is being
    // handled.
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    EXPECT_EQ(klucze("ABON"), std::vector<std::string>{"7 ALFA"});
    // The customer's history goes with the customer, but the entry for the same name under
    // subscription 7 stays: both number and name have to match.
    EXPECT_EQ(klucze("ABONH"), std::vector<std::string>{"7 ALFA"});
    EXPECT_EQ(klucze("ABONR"), (std::vector<std::string>{"7 Inny", "8 Serwis A"})) << "until the focus returns";

    // The header is dropped when the window becomes active again, not by the deletion itself.
    s.aktywuj(e);
    EXPECT_EQ(klucze("ABONR"), std::vector<std::string>{"7 Inny"});
    EXPECT_TRUE(e->NaglowekAktywny);
    EXPECT_TRUE(e->oNazwa->isEnabled());
    EXPECT_TRUE(e->oNazwaSzablonu->isEnabled());
    // With the number back at 0, the next customer makes the editor store a header afresh and ask
    // for a new number.
    EXPECT_EQ(e->numerDokumentu(), Value(0.0));
    EXPECT_EQ(s.fokus(), e->Przegladarka);

    // Another subscription takes the dropped number; the editor stores its own under the next one.
    dodajRekord("ABONR", {{"NUMER", 8}, {"NAZWA", "Obcy"}, {"OPIS", "obcy"}});
    s.wpisz("Opis", "nowy opis");
    dodajKontrahenta(*e, "BETA");
    EXPECT_EQ(e->numerDokumentu(), Value(9.0));
    auto zapisany = naglowek(9);
    EXPECT_EQ(trim(zapisany["NAZWA"].text()), "Serwis A");
    EXPECT_EQ(zapisany["UWAGI"], Value("Płatne z góry")) << "the notes outlive the dropped header";
    s.nacisnij("Zakończ");
    EXPECT_EQ(trim(naglowek(9)["OPIS"].text()), "nowy opis");
    EXPECT_EQ(trim(naglowek(8)["OPIS"].text()), "obcy");
    expectNoLeaks();
}

TEST_F(Edytor_, CustomersStoredMeanwhileKeepTheHeader) {
    auto e = nowy();
    dodajKontrahenta(*e, "ALFA");
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    // Falls between the removal of the last customer and the return of the focus. The editor has
    // to look in the table again at that moment, since its own list is already out of date.
    jakoDruga([] { dodajRekord("ABON", {{"NUMER", 8}, {"NAZWA_SKR", "BETA"}}); });
    s.aktywuj(e);
    EXPECT_EQ(klucze("ABONR"), (std::vector<std::string>{"7 Inny", "8 Serwis A"}));
    EXPECT_FALSE(e->NaglowekAktywny);
    // The list was read again: the other workstation's customer is row 1 and the count field
    // follows.
    EXPECT_EQ(wierszeWidoku(s, e->Przegladarka), std::vector<std::string>{"1|BETA|"});
    EXPECT_EQ(s.tekst("Ilość"), "1");
    expectNoLeaks();
}

TEST_F(Edytor_, ADroppedEditorFinishesWithoutWriting) {
    // A header without customers, so opening it drops it at once and the window goes on as for a
    // new subscription.
    abonament(5, "Bez klientów", {});
    auto e = EdycjaAbonamentu::nowy(5);
    // An empty list still holds one element, so the size of the array does not tell whether there
    // are customers; jestPusta does.
    EXPECT_EQ(lista(*e).aArray->size(), 1u);
    EXPECT_TRUE(lista(*e).jestPusta());
    EXPECT_EQ(klucze("ABONR"), std::vector<std::string>{"7 Inny"}) << "dropped as the window opened";
    EXPECT_TRUE(e->oNazwa->isEnabled());

    // The freed number 5 now belongs to another record. The editor was opened with 5 and must not
    // write to it when it finishes.
    dodajRekord("ABONR", {{"NUMER", 5}, {"NAZWA", "Obcy"}, {"OPIS", "obcy"}, {"TYP_CYKL", 1}, {"DZIEN", 7}});
    s.wpisz("Opis", "nie stąd");
    // If the editor did write, this choice would turn the stranger's type 1 into 3 and the day 7
    // into 0.
    s.wybierz("Typ", "ostatniego dnia miesiąca");
    s.nacisnij("Zakończ");
    EXPECT_TRUE(e->isDestroyed());
    auto obcy = naglowek(5);
    EXPECT_EQ(trim(obcy["OPIS"].text()), "obcy");
    EXPECT_EQ(obcy["TYP_CYKL"], Value(1.0));
    EXPECT_EQ(obcy["DZIEN"], Value(7.0));
    expectNoLeaks();
}

TEST_F(Edytor_, CancelAsksThenDeletesThatSubscriptionOnly) {
    auto e = nowy();
    dodajKontrahenta(*e, "ALFA");
    dodajKontrahenta(*e, "BETA");
    // Three history entries, two of them alike, so that a deletion stopping at the first match
    // would leave one behind.
    historia(8, "ALFA");
    historia(8, "BETA");
    historia(8, "BETA");
    // Forgets progress windows from before, so that those counted below belong to this
    // cancellation.
    OKNOPOSTEPU::zapomnij();

    s.odpowiedz(false);
    s.nacisnij("Anuluj");
    EXPECT_FALSE(e->isDestroyed());
    EXPECT_EQ(klucze("ABON"), (std::vector<std::string>{"7 ALFA", "8 ALFA", "8 BETA"}));
    // The progress window must not appear before the user has agreed.
    EXPECT_TRUE(OKNOPOSTEPU::utworzone().empty());

    s.odpowiedz(true);
    s.nacisnij("Anuluj");
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_EQ(klucze("ABONR"), std::vector<std::string>{"7 Inny"});
    EXPECT_EQ(klucze("ABON"), std::vector<std::string>{"7 ALFA"});
    EXPECT_EQ(klucze("ABONH"), std::vector<std::string>{"7 ALFA"});
    ASSERT_EQ(OKNOPOSTEPU::utworzone().size(), 1u);
    const auto& postep = *OKNOPOSTEPU::utworzone()[0];
    EXPECT_EQ(postep.tekst(), "Trwa usuwanie danych abonamentu.");
    EXPECT_EQ(postep.kroki(), 4);
    EXPECT_EQ(postep.wykonane(), 3);
    EXPECT_TRUE(postep.isDestroyed());
    // The question is counted for both presses, the refused one and the accepted one.
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>(2, "Czy jesteś pewien, że chcesz usunąć abonament?"));
    expectNoLeaks();
}

TEST_F(Edytor_, TheCycleTypeDecidesTheStoredDay) {
    // The steps run in order, because changing the type after typing a day is what is tested. The
    // first two numbers are what ABONR must hold; the last two are what the two day fields must
    // show before the header is stored.
    struct Przypadek {
        std::vector<std::pair<const char*, const char*>> kroki;  // {label, text}; "Typ" chooses
        double typ, dzien, iloscDni, kazdegoDnia;
    };
    // Changing the type clears the day typed for the previous one. In the second case 14 is typed,
    // type 2 sets that field to 0, and 45 is then stored as the day. In the fourth, going back to
    // type 1 does not bring the 14 back. The last case chooses no type and is stored as type 1.
    const Przypadek przypadki[] = {
        {{{"Typ", "każdego N-tego dnia miesiąca"}, {"Każdego", "12"}, {"Typ", "ostatniego dnia miesiąca"}}, 3, 0, 0, 0},
        {{{"Ilość dni", "14"}, {"Typ", "każdego N-tego dnia miesiąca"}, {"Każdego", "45"}}, 2, 45, 0, 45},
        {{{"Typ", "każdego N-tego dnia miesiąca"}, {"Każdego", "10"}, {"Typ", "raz na N dni"}}, 1, 0, 0, 0},
        {{{"Ilość dni", "14"}, {"Typ", "ostatniego dnia miesiąca"}, {"Typ", "raz na N dni"}}, 1, 0, 0, 0},
        {{{"Ilość dni", "0"}}, 1, 0, 0, 0},
    };
    // Destroying the editor leaves its header stored, and a second subscription of the same name
    // is refused, so the counter gives each case its own name.
    int n = 0;
    for (const Przypadek& p : przypadki) {
        auto e = nowy("Cykl " + std::to_string(++n));
        for (auto [etykieta, tekst] : p.kroki) {
            // The type is a list to choose from; the day fields take typed text.
            if (std::string(etykieta) == "Typ")
                s.wybierz(etykieta, tekst);
            else
                s.wpisz(etykieta, tekst);
        }
        EXPECT_EQ(e->oIloscDni->pobierzDana(), Value(p.iloscDni)) << n;
        EXPECT_EQ(e->oKazdegoDnia->pobierzDana(), Value(p.kazdegoDnia)) << n;
        // A day field is open only for its own type, so type 3 closes both.
        EXPECT_EQ(e->oIloscDni->isEnabled(), p.typ == 1) << n;
        EXPECT_EQ(e->oKazdegoDnia->isEnabled(), p.typ == 2) << n;
        dodajKontrahenta(*e, "ALFA");
        auto r = naglowek(e->numerDokumentu().number());
        EXPECT_EQ(r["TYP_CYKL"], Value(p.typ)) << n;
        EXPECT_EQ(r["DZIEN"], Value(p.dzien)) << n;
        e->destroy();
    }
    expectNoLeaks();
}

// A stored number that is no cycle type chooses no type and is written back as it was read; a type
// chosen instead is stored.
TEST_F(Edytor_, ACycleNumberThatIsNoTypeIsWrittenBackAsRead) {
    const struct {
        double typ;
        const char* wybrany;  // nullptr: "Zakończ" without choosing
        double zapisany;
    } przypadki[] = {{0, nullptr, 0},
                     {4, nullptr, 4},
                     {2.5, nullptr, 2.5},
                     {1.5, nullptr, 1.5},
                     {2.5, "ostatniego dnia miesiąca", 3},
                     {3, nullptr, 3}};
    // The six cases take the numbers 1 to 6. A seventh would collide with the fixture's
    // subscription 7.
    double numer = 0;
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.typ);
        ++numer;
        // Stored directly, because the editor's list offers only the three types and could not
        // produce such a number.
        dodajRekord(
            "ABONR",
            {{"NUMER", numer}, {"NAZWA", "Cykl " + StrTrim(numer)}, {"NAZWA_SZ", "Serwis"}, {"TYP_CYKL", p.typ}});
        // Without a customer the editor would drop the header on opening, and there would be
        // nothing to write back.
        dodajRekord("ABON", {{"NUMER", numer}, {"NAZWA_SKR", "ALFA"}});
        auto e = EdycjaAbonamentu::nowy(numer);
        // For a number that is no type the field stays empty; 2.5 is not rounded to a neighbour.
        EXPECT_EQ(s.tekst("Typ"), p.typ == 3 ? "ostatniego dnia miesiąca" : "");
        if (p.wybrany) s.wybierz("Typ", p.wybrany);
        s.nacisnij("Zakończ");
        EXPECT_TRUE(e->isDestroyed());
        EXPECT_EQ(naglowek(numer)["TYP_CYKL"], Value(p.zapisany));
    }
    expectNoLeaks();
}

// The description takes as many characters as ABONR stores: 300 are refused naming the field, and
// what it takes, lines and Polish letters included, is stored whole.
TEST_F(Edytor_, ADescriptionIsStoredWholeOrRefused) {
    abonament(1, "Serwis B", {"ALFA"});
    auto e = EdycjaAbonamentu::nowy(1);
    // The letter takes two bytes in UTF-8, so a limit counted in bytes would give a different
    // result from one counted in characters.
    std::string dlugi;
    for (int i = 0; i < 300; ++i) dlugi += "ż";
    s.wpisz("Opis", dlugi);
    EXPECT_EQ(s.ostatniKomunikat(), "Pole \"Opis\" może mieć najwyżej 255 znaków.");
    // The refused text has not replaced the stored one.
    EXPECT_EQ(trimRight(s.wartosc("Opis").text()), "stary");

    // The first line has 15 characters, CR, LF and TAB make it 18, and 237 letters bring it to
    // exactly 255, the longest text the field takes. The three control characters count as one
    // each.
    std::string opis = "Pierwszy wiersz\r\n\t";
    for (int i = 0; i < 237; ++i) opis += "ż";
    ASSERT_EQ(textWidth(opis), 255u);
    // The earlier refusal is already in the list of messages, so a new one can be noticed only by
    // the count.
    const std::size_t komunikaty = s.komunikaty().size();
    s.wpisz("Opis", opis);
    EXPECT_EQ(s.komunikaty().size(), komunikaty);
    s.nacisnij("Zakończ");
    EXPECT_TRUE(e->isDestroyed());
    // Compared without trimming, so a lost line break, tab or last letter would show.
    EXPECT_EQ(naglowek(1)["OPIS"], Value(opis));
    expectNoLeaks();
}

// Control characters are refused naming the field; CR and LF only in the description, which takes
// several lines, and TAB in both.
TEST_F(Edytor_, ControlCharactersAreRefusedNamingTheField) {
    auto e = nowy("Serwis A");
    using namespace std::string_literals;
    // The suffix makes std::string values that keep the text after an embedded zero byte. The
    // literal with \xc2\x9b is split because the digit 2 after it would be read as part of the
    // hexadecimal escape; the two bytes are one control character in UTF-8.
    const std::pair<const char*, std::string> odmowy[] = {
        {"Nazwa", "Serwis\x1b]0;przejęty\x07"s},
        {"Nazwa", "Serwis\x7f"s},
        {"Nazwa",
         "Serwis \xc2\x9b"
         "2J"s},
        {"Nazwa", "Serwis\r\nB"s},
        {"Nazwa", "Serwis\x01"s},
        {"Opis", "opis\x1b[2J"s},
        {"Opis", "opis\0dalej"s},
    };
    for (const auto& [etykieta, tekst] : odmowy) {
        SCOPED_TRACE(tekst);
        // The names and the description are tried one after another in the same window, so the
        // value to return to is read before each attempt.
        const Value przed = s.wartosc(etykieta);
        s.wpisz(etykieta, tekst);
        EXPECT_EQ(s.ostatniKomunikat(), "Pole \"" + std::string(etykieta) + "\" nie może zawierać znaków sterujących.");
        EXPECT_EQ(s.wartosc(etykieta), przed);
    }
    s.wpisz("Nazwa", "Serwis\tB");
    s.wpisz("Opis", "wiersz 1\r\nwiersz 2\tkoniec");
    dodajKontrahenta(*e, "ALFA");
    EXPECT_EQ(trimRight(naglowek(e->numerDokumentu().number())["NAZWA"].text()), "Serwis\tB");
    EXPECT_EQ(trimRight(naglowek(e->numerDokumentu().number())["OPIS"].text()), "wiersz 1\r\nwiersz 2\tkoniec");
    e->destroy();
    expectNoLeaks();
}

TEST_F(Edytor_, ARefusedLockOnFinishIsReportedAndNothingIsLost) {
    abonament(1, "Serwis B", {"ALFA"});
    auto e = EdycjaAbonamentu::nowy(1);
    EXPECT_EQ(e->tytul(), "Edycja wprowadzonego abonamentu");
    // An editor of a stored subscription has this button, while one for a new subscription has
    // "Anuluj". The lookup itself is the check.
    EXPECT_NO_THROW(s.przycisk("Usuń abonam."));
    s.wpisz("Opis", "nowy");
    s.wybierz("Typ", "ostatniego dnia miesiąca");
    // Kept outside the lambdas: the second one needs the work area in which the first took the
    // lock.
    int obszar = 0;
    jakoDruga([&] {
        obszar = OTWORZZBIOR("ABONR");
        ASSERT_TRUE(DbSeek(Value(1)));
        ASSERT_TRUE(RECLOCK());
    });

    s.zamknij(e);  // the close control finishes as "Zakończ" does
    EXPECT_EQ(s.ostatniKomunikat(), ZABLOKOWANY);
    // The refusal leaves the window open with the typed text in it, and the record keeps its old
    // description, type and day.
    EXPECT_FALSE(e->isDestroyed());
    EXPECT_EQ(s.tekst("Opis"), "nowy");
    EXPECT_EQ(trim(naglowek(1)["OPIS"].text()), "stary");
    EXPECT_EQ(naglowek(1)["TYP_CYKL"], Value(1.0));
    EXPECT_EQ(naglowek(1)["DZIEN"], Value(30.0));

    // The work area has to be selected again first, since both the unlocking and the closing act
    // on the current one.
    jakoDruga([&] {
        DbSelect(obszar);
        RECUNLOCK();
        ZamknijZbior();
    });
    s.nacisnij("Zakończ");
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_EQ(trim(naglowek(1)["OPIS"].text()), "nowy");
    EXPECT_EQ(naglowek(1)["TYP_CYKL"], Value(3.0));
    // The last day of the month needs no number, so the former 30 is replaced by 0.
    EXPECT_EQ(naglowek(1)["DZIEN"], Value(0.0));
    expectNoLeaks();
}

TEST_F(Edytor_, AFailingDeletionLeavesEverything) {
    abonament(1, "Serwis B", {"BETA", "ALFA"});
    historia(1, "ALFA");
    historia(1, "ALFA");
    int obszar = 0;
    jakoDruga([&] {
        obszar = OTWORZZBIOR("ABONH");
        // The record count is used as a record number and so reaches the last entry, the second
        // one of ALFA in subscription 1. The first entry stays unlocked and could be deleted
        // before the lock is met, which shows whether a partly done deletion is undone.
        DbGoto(rekordy("ABONH").size());
        ASSERT_TRUE(RECLOCK());
    });
    auto e = EdycjaAbonamentu::nowy(1);
    // The list is sorted by name, so row 1 is ALFA although BETA was stored first.
    s.ustawWiersz(e->Przegladarka, 1);
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Nie udało się usunąć kontrahenta ALFA z abonamentu: jego dane są zablokowane "
              "przez innego użytkownika. Spróbuj ponownie za chwilę.");
    EXPECT_EQ(klucze("ABON"), (std::vector<std::string>{"7 ALFA", "1 BETA", "1 ALFA"})) << "the customer stays";
    EXPECT_EQ(klucze("ABONH"), (std::vector<std::string>{"7 ALFA", "1 ALFA", "1 ALFA"})) << "with all its history";
    EXPECT_EQ(wierszeWidoku(s, e->Przegladarka), (std::vector<std::string>{"1|ALFA|", "2|BETA|"})) << "read again";
    jakoDruga([&] {
        DbSelect(obszar);
        RECUNLOCK();
        ZamknijZbior();
    });

    // A deletion that the database ignores leaves its record: the subscription stays whole.
    Tables::instance().session().exec("CREATE TRIGGER zostaje BEFORE DELETE ON ABON BEGIN SELECT RAISE(IGNORE); END");
    // RAISE(IGNORE) makes SQLite skip the row without reporting an error. The other workstation's
    // lock is gone by now, so the editor can learn of the failure only by noticing that the
    // customers are still there.
    s.odpowiedz(true);
    s.nacisnij("Usuń abonam.");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Nie udało się usunąć abonamentu \"Serwis B\": nic nie zostało usunięte. Część jego danych jest w "
              "tej chwili zablokowana przez innego użytkownika; spróbuj ponownie za chwilę.");
    EXPECT_FALSE(e->isDestroyed());
    EXPECT_EQ(klucze("ABONR"), (std::vector<std::string>{"7 Inny", "1 Serwis B"}));
    // The history had no obstacle of its own this time and must still be complete: the deletion
    // succeeds as a whole or changes nothing.
    EXPECT_EQ(klucze("ABONH"), (std::vector<std::string>{"7 ALFA", "1 ALFA", "1 ALFA"}));
    EXPECT_EQ(lista(*e).aArray->size(), 2u);
    expectNoLeaks();
}

TEST_F(Edytor_, TwoWorkstationsNeverGetOneNumber) {
    auto e = nowy();
    // While another workstation holds the numbering section, no number may be given out, so
    // storing the header has to fail without writing.
    jakoDruga([&] { ASSERT_TRUE(SEKCJASIECIOWA::wejdz(EdycjaAbonamentu::SEKCJA_NUMERACJI)); });
    EXPECT_FALSE(e->zapiszNaglowek());
    EXPECT_EQ(s.ostatniKomunikat(),
              "Inny użytkownik zapisuje w tej chwili nowy abonament. Spróbuj ponownie za chwilę.");
    // Left by the same session that entered it. The record stored next takes both the number 8 and
    // the name this editor is about to use.
    jakoDruga([&] {
        SEKCJASIECIOWA::opusc(EdycjaAbonamentu::SEKCJA_NUMERACJI);
        dodajRekord("ABONR", {{"NUMER", 8}, {"NAZWA", "Serwis A"}});
    });
    EXPECT_FALSE(e->zapiszNaglowek()) << "the other workstation stored the name meanwhile";
    EXPECT_EQ(s.ostatniKomunikat(), "Abonament o takiej nazwie już istnieje.");
    // A refused header leaves the editor as it was, so the user can change the name and try again.
    EXPECT_TRUE(e->NaglowekAktywny);
    EXPECT_EQ(e->numerDokumentu(), Value(0.0));

    // A writer that numbers without the section, standing in for an older workstation, takes the
    // number between the read and the append.
    Tables::instance().session().exec(
        "CREATE TRIGGER obcy AFTER UPDATE OF NUMER ON ABONR WHEN NEW.NUMER = 9 AND NEW.NAZWA <> 'Obcy' BEGIN "
        "INSERT INTO ABONR (NUMER, NAZWA, _k1, _k3) VALUES (NEW.NUMER, 'Obcy', NEW._k1, 'Obcy'); END");
    // The numbers 7 and 8 are taken, so this attempt picks 9, and the trigger adds a second record
    // with 9 as soon as it is written.
    s.wpisz("Nazwa", "Serwis B");
    EXPECT_FALSE(e->zapiszNaglowek());
    // The editor noticed the double number and withdrew its own record; the one left under 9 is
    // the stranger's.
    EXPECT_EQ(klucze("ABONR"), (std::vector<std::string>{"7 Inny", "8 Serwis A", "9 Obcy"}));
    EXPECT_TRUE(e->NaglowekAktywny);
    Tables::instance().session().exec("DROP TRIGGER obcy");
    // The same call works once the interference is gone. The highest number is now 9, so it gets
    // 10.
    EXPECT_TRUE(e->zapiszNaglowek());
    EXPECT_EQ(e->numerDokumentu(), Value(10.0));
    EXPECT_EQ(klucze("ABONR").back(), "10 Serwis B");
    expectNoLeaks();
}

TEST_F(Edytor_, NotesOfAStoredSubscriptionAreWrittenAtOnce) {
    abonament(1, "Serwis B", {"ALFA"});
    auto e = EdycjaAbonamentu::nowy(1);
    s.nacisnij("Uwagi");
    EXPECT_EQ(s.tekst("Uwagi"), "stare");
    s.wpisz("Uwagi", "nowe");
    // The lock is held by the other workstation during the first "OK" and released before the
    // second.
    int obszar = 0;
    jakoDruga([&] {
        obszar = OTWORZZBIOR("ABONR");
        ASSERT_TRUE(DbSeek(Value(1)));
        ASSERT_TRUE(RECLOCK());
    });
    s.nacisnij("OK");
    EXPECT_EQ(s.aktywne()->tytul(), "Uwagi") << "the text stays for another try";
    EXPECT_EQ(naglowek(1)["UWAGI"], Value("stare"));
    jakoDruga([&] {
        DbSelect(obszar);
        RECUNLOCK();
        ZamknijZbior();
    });
    s.nacisnij("OK");
    EXPECT_EQ(s.aktywne(), e);
    // The notes reach the table while the editor is still open, without "Zakończ". For a new
    // subscription they wait for the header instead.
    EXPECT_EQ(naglowek(1)["UWAGI"], Value("nowe"));
    // The editor's own copy has to change too, or it would go on holding the old text.
    EXPECT_EQ(e->uwagiDokumentu(), "nowe");
    expectNoLeaks();
}

TEST_F(Edytor_, PrintsWhatTheEditorShows) {
    abonament(1, "Serwis B", {"BETA", "ALFA"});
    auto e = EdycjaAbonamentu::nowy(1);
    // Two customers at 123 EUR each.
    EXPECT_EQ(s.tekst("Wartość"), "246,00 EUR");
    s.nacisnij("Drukuj");
    ASSERT_EQ(zleceniaWydruku().size(), 1u);
    const auto& z = zleceniaWydruku()[0];
    EXPECT_EQ(z.rodzaj, "A");
    ASSERT_EQ(z.dokumenty.size(), 1u);
    // The printed file is read back whole, so the checks cover what was written to disk and not
    // just the print order.
    std::ifstream plik(z.dokumenty[0].plik);
    std::stringstream tresc;
    tresc << plik.rdbuf();
    // The customers are expected in the order of the list on screen, ALFA first, not in the order
    // in which they were stored.
    for (const char* linia : {"ABONAMENT 1\n", "Nazwa: Serwis B\n", "Szablon faktury: Serwis\n", "Ilość dni: 30 dni\n",
                              "  1. ALFA\n  2. BETA\n", "Ilość: 2\n", "Wartość: 246,00 EUR\n", "Uwagi: stare\n"})
        EXPECT_NE(tresc.str().find(linia), std::string::npos) << linia << "\n" << tresc.str();
    EXPECT_EQ(tresc.str().find("Każdego"), std::string::npos) << "no day of month for type 1";
}

}  // namespace
