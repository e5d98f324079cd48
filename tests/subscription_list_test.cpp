// The subscription list: its columns, the customers pane that follows it, the actions on the
// current subscription, and the deletion of a subscription with its customers and history.
#include "tests/fixture.h"

#include "host/okna/core_modul.h"
#include "host/runtime/messages.h"
#include "module/entry.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/ZestawienieAbonamentow.h"

namespace {

// Compared character for character, so the accented letters have to match the bytes the window
// gives as its title.
const char* const TYTUL = "Zestawienie abonamentów";

// Fixture for the list window. The static helpers write rows straight into the tables, otworz
// builds the window on them, and the readers turn what is drawn or stored into plain vectors. Rows
// added after otworz bypass the window, and the tests expect them in it once it regains the focus.
class Lista_ : public HostTest {
protected:
    // Template name and last date are fixed, so every row made here draws "28.02.2025" in its last
    // column. The defaults give cycle type 1 and 30 days.
    static void abonament(double numer, const char* nazwa, double typ = 1, double dzien = 30) {
        dodajRekord("ABONR", {{"NUMER", numer},
                              {"NAZWA", nazwa},
                              {"NAZWA_SZ", "Serwis"},
                              {"TYP_CYKL", typ},
                              {"DZIEN", dzien},
                              {"DATA_OSTR", Date::fromParts(2025, 2, 28)}});
    }
    // numer is the number of the subscription the customer belongs to, not a number of the
    // customer. The same name may therefore stand under several subscriptions, as ALFA does under
    // 1 and 10 in the deletion test.
    static void kontrahent(double numer, const char* nazwa) {
        dodajRekord("ABON", {{"NUMER", numer}, {"NAZWA_SKR", nazwa}, {"DATA_OSTR", Date::fromParts(2025, 2, 28)}});
    }
    // One history row. Year, month and symbol are the same for each, so callers vary numerD to
    // keep the rows apart.
    static void wpis(double numer, const char* nazwa, double numerD) {
        dodajRekord("ABONH", {{"NUMER", numer},
                              {"NAZWA_SKR", nazwa},
                              {"DATA", Date::fromParts(2025, 2, 28)},
                              {"ROK", 2025},
                              {"SYMBOL", "FA "},
                              {"MIESIAC", 2},
                              {"NUMER_D", numerD}});
    }
    // Opened as the host opens it, through the class function with the parent window.
    std::shared_ptr<ZestawienieAbonamentow> otworz() {
        // The parent is only a text here, which rodzicOkna is expected to hand back. If the class
        // function made another type, the cast would give an empty pointer; the check below
        // records that but does not stop, so the caller would receive the null.
        auto z = std::dynamic_pointer_cast<ZestawienieAbonamentow>(ZESTAWIENIEABONAMENTOW()->nowy({Value("okno")}));
        EXPECT_TRUE(z);
        return z;
    }
    // One column of the list as drawn, trimmed.
    std::vector<std::string> kolumna(const std::shared_ptr<ZestawienieAbonamentow>& z, std::size_t k) {
        // k counts from 0, and at() throws when a row has fewer cells. Trimming takes off the
        // blanks of fixed-width fields, so the tests can compare with short literals.
        std::vector<std::string> out;
        for (const auto& w : s.wiersze(z->Przegladarka)) out.push_back(trim(w.komorki.at(k)));
        return out;
    }
    // The customers pane, one string per row with the cells joined by a bar: row number, short
    // name, last date. A pane without customers reads as the single row "1||".
    std::vector<std::string> kontrahenci(const std::shared_ptr<ZestawienieAbonamentow>& z) {
        return wierszeWidoku(s, z->PrzegladarkaDodatkowa);
    }
    // Duplicates are kept, so three customers of subscription 10 read as 10, 10, 10. That shows
    // both whose rows are left and how many.
    static std::vector<double> numery(const char* tabela) {
        std::vector<double> out;
        for (auto& r : rekordy(tabela)) out.push_back(r["NUMER"].number());
        return out;
    }

    // Plays the user: it presses buttons and keys, moves the marked row, queues answers to
    // questions, and reads back what is drawn and which messages appeared.
    Sterownik s;
};

TEST_F(Lista_, WindowColumnsAndButtons) {
    abonament(1, "Serwis");
    auto z = otworz();
    ASSERT_EQ(s.aktywne(), z);
    EXPECT_EQ(z->tytul(), TYTUL);
    EXPECT_EQ(z->currentSize(), (Rozmiar{795, 500}));
    EXPECT_EQ(z->rodzicOkna(), Value("okno"));
    EXPECT_TRUE(z->liczbaInit().isNil());
    EXPECT_EQ(z->numerInit(), Value(78));
    auto p = std::dynamic_pointer_cast<PROSTAPRZEGLADARKA>(z->Przegladarka);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->wiersze, 2);
    // Each heading holds one carriage return, which parts it in two. In "\rCykliczność" the upper
    // part is empty.
    EXPECT_EQ(p->naglowki(), (std::vector<std::string>{"Nazwa\rabonamentu", "Nazwa\rszablonu faktury", "\rCykliczność",
                                                       "Ilość\rdni (N)", "Data ostatniej\rrealizacji"}));
    using Przycisk = std::tuple<std::string, std::optional<int>, std::optional<int>, std::optional<int>>;
    std::vector<Przycisk> przyciski;
    for (const auto& b : z->Ramka->Przycisk) przyciski.emplace_back(b->podpis(), b->ikona(), b->numer(), b->klawisz());
    // Compares the order of the buttons as well as their label, icon, number and key. The
    // optionals make an absent icon or key differ from any number.
    EXPECT_EQ(przyciski, (std::vector<Przycisk>{{"Nowy", 6, 1367, Klawisz::F2},
                                                {"Edytuj", 8, 1368, Klawisz::F4},
                                                {"Realizuj", 116, 1370, Klawisz::F6},
                                                {"Usuń", 12, 1369, Klawisz::F8}}));
    // The window keeps its own work areas while it is open, so these are allowed here. A lock or a
    // query left open would still fail.
    expectNoLeaks(Tables::instance().openAreas());

    // Refused by the host: nothing is built or shown, and the object is there all the same.
    Plan::odmawiajInit(true);
    auto odmowa = otworz();
    ASSERT_TRUE(odmowa);
    EXPECT_FALSE(odmowa->Przegladarka);
    EXPECT_FALSE(odmowa->pokazane());
}

// A cycle text is expected for exactly 1, 2 and 3. Type 1.5 shows that a fraction is neither cut
// down to 1 nor rounded up to 2.
TEST_F(Lista_, CycleColumnIsEmptyOutsideItsThreeTypes) {
    struct Przypadek {
        double typ;
        const char* tekst;
    };
    const Przypadek przypadki[] = {{1, "Raz na N dni"},
                                   {2, "Każdego N-tego dnia miesiąca"},
                                   {3, "Ostatniego dnia miesiąca"},
                                   {0, ""},
                                   {4, ""},
                                   {-1, ""},
                                   {1.5, ""}};
    double numer = 0;
    // Numbers run from 1 to 7 in table order, while name and template are the same in every row.
    // The comparison by index below relies on such equal rows being listed as they were added.
    for (const auto& p : przypadki) abonament(++numer, "A", p.typ);
    auto z = otworz();
    const auto cykle = kolumna(z, 2);
    ASSERT_EQ(cykle.size(), std::size(przypadki));
    for (std::size_t i = 0; i < cykle.size(); ++i) EXPECT_EQ(cykle[i], przypadki[i].tekst) << przypadki[i].typ;
    EXPECT_EQ(kolumna(z, 3).front(), "30");
    EXPECT_EQ(kolumna(z, 4).front(), "28.02.2025");
}

TEST_F(Lista_, TheNameAndTheTemplateColumnsSortAndNoOtherDoes) {
    dodajAbonamentyWTrzechPorzadkach();
    auto z = otworz();
    // The names as they should stand under the template order, which is also the order checked
    // first. Headings are numbered from 1 in the steps below (1 the name, 2 the template), while
    // kolumna counts cells from 0.
    const std::vector<std::string> poSzablonie = {"Beta", "Gamma", "Alfa"};
    const std::vector<std::string> poNazwie = {"Alfa", "Beta", "Gamma"};
    // The columns without an order, after each of the two orders: they keep whichever stands.
    sprawdzSortowanie(
        s, z->Przegladarka, 0,
        {{{2}, poSzablonie}, {{3, 4, 5}, poSzablonie}, {{1}, poNazwie}, {{3, 4, 5}, poNazwie}, {{2}, poSzablonie}});
}

TEST_F(Lista_, PaneFollowsTheMarkedRowAndTheFocus) {
    abonament(1, "Serwis");
    abonament(2, "Bez kontrahentów");
    abonament(3, "Kopie");
    // Added out of alphabetical order, so that ALFA, BETA, ZETA in the pane can only come from its
    // own sorting.
    for (const char* n : {"ZETA", "ALFA", "BETA"}) kontrahent(1, n);
    kontrahent(3, "ALFA");
    auto z = otworz();
    // Opened, the list holds the focus and the pane shows the first row's customers, by short name.
    EXPECT_EQ(kontrahenci(z),
              (std::vector<std::string>{"1|ALFA|28.02.2025", "2|BETA|28.02.2025", "3|ZETA|28.02.2025"}));
    // Relative move: one row down, to the subscription without customers. The customers of the row
    // left behind must disappear.
    s.przesun(z->Przegladarka, 1);
    EXPECT_EQ(kontrahenci(z), std::vector<std::string>{"1||"});
    // Absolute position, counted from 1.
    s.ustawWiersz(z->Przegladarka, 3);
    EXPECT_EQ(kontrahenci(z), std::vector<std::string>{"1|ALFA|28.02.2025"});

    // Changed while an editor was open: the window regaining the focus, on its button and not on its
    // list, shows the list and the pane anew.
    s.nacisnij("Nowy");
    // Written past the window while the editor is in front. The list and the pane can show these
    // rows only by reading the tables again.
    kontrahent(3, "GAMMA");
    dodajRekord("ABONR", {{"NUMER", 4}, {"NAZWA", "Nowy"}});
    s.nacisnij("Anuluj");
    ASSERT_EQ(s.aktywne(), z);
    EXPECT_EQ(kolumna(z, 0), (std::vector<std::string>{"Serwis", "Bez kontrahentów", "Kopie", "Nowy"}));
    EXPECT_EQ(kontrahenci(z), (std::vector<std::string>{"1|ALFA|28.02.2025", "2|GAMMA|28.02.2025"}));
}

TEST_F(Lista_, RowChoiceAndKeysActAsTheButtons) {
    // Both subscriptions name the template "Serwis"; this is the record of that name.
    dodajRekord("SZABLONF", {{"NAZWA_SZ", "Serwis"}});
    abonament(1, "Serwis");
    abonament(2, "Kopie");
    kontrahent(2, "ALFA");
    auto z = otworz();
    // The second row is marked on purpose: an action that fell back to the first one would show
    // number 1 and "Serwis".
    s.ustawWiersz(z->Przegladarka, 2);
    // Each way to edit opens the editor on the current subscription.
    const std::vector<std::function<void()>> edycje = {[&] { s.wybierzWiersz(z->Przegladarka); },
                                                       [&] { s.nacisnij("Edytuj"); }, [&] { s.klawisz(Klawisz::F4); }};
    for (const auto& edytuj : edycje) {
        // Each pass starts with the list in front, so that the key or the button reaches it and
        // not a window left by the pass before.
        s.aktywuj(z);
        edytuj();
        auto e = std::dynamic_pointer_cast<EdycjaAbonamentu>(s.aktywne());
        ASSERT_TRUE(e);
        EXPECT_EQ(e->tytul(), "Edycja wprowadzonego abonamentu");
        EXPECT_EQ(e->numerDokumentu(), Value(2.0));
        EXPECT_EQ(trimRight(s.tekst("Nazwa")), "Kopie");
        s.nacisnij("Zakończ");
        ASSERT_EQ(s.aktywne(), z);
    }
    s.klawisz(Klawisz::F2);
    EXPECT_EQ(s.aktywne()->tytul(), "Wprowadzanie nowego abonamentu");
    s.nacisnij("Anuluj");
    s.klawisz(Klawisz::F6);
    EXPECT_EQ(s.aktywne()->tytul(), "Wystawianie faktur");
    // The message text is printed on failure, since a refusal anywhere above would show up here.
    EXPECT_TRUE(s.komunikaty().empty()) << s.ostatniKomunikat();
}

TEST_F(Lista_, EmptyListOpensOnlyANewEditor) {
    auto z = otworz();
    // Editing, issuing and deleting need a current subscription. Without one they must do nothing
    // at all: no window, no question, no message.
    for (int k : {Klawisz::F4, Klawisz::F6, Klawisz::F8}) s.klawisz(k);
    s.wybierzWiersz(z->Przegladarka);
    EXPECT_EQ(s.aktywne(), z);
    EXPECT_TRUE(s.komunikaty().empty());
    EXPECT_EQ(kontrahenci(z), std::vector<std::string>{"1||"});
    // Opening the editor also takes the focus from the list, which the second half of the test
    // needs.
    s.nacisnij("Nowy");
    EXPECT_EQ(s.aktywne()->tytul(), "Wprowadzanie nowego abonamentu");

    // The first subscription stored meanwhile is the current one when the list regains the focus.
    abonament(1, "Serwis");
    kontrahent(1, "ALFA");
    s.nacisnij("Anuluj");
    ASSERT_EQ(s.aktywne(), z);
    ASSERT_EQ(s.wiersze(z->Przegladarka).size(), 1u);
    EXPECT_TRUE(s.wiersze(z->Przegladarka)[0].biezacy);
    EXPECT_EQ(kontrahenci(z), std::vector<std::string>{"1|ALFA|28.02.2025"});
}

// Subscription 1 is deleted beside 10 and 20. Written as text, 1 is the beginning of 10, so a
// deletion that compared only beginnings would take the rows of 10 along.
TEST_F(Lista_, DeletesOnlyItsNumberAfterTheQuestion) {
    // Blanks on both sides of the name: the question and the confirmation are expected to quote it
    // trimmed.
    abonament(1, "  Serwis miesięczny  ");
    abonament(10, "Kopie");
    abonament(20, "Bez kontrahentów");
    for (const char* n : {"ALFA", "BETA", "GAMMA"}) {
        kontrahent(1, n);
        kontrahent(10, n);
    }
    // Five history rows for subscription 1 and one for 10 give the 6 counted after the refusal;
    // after the deletion only the one of 10 remains.
    for (double d = 1; d <= 5; ++d) wpis(1, "ALFA", d);
    wpis(10, "ALFA", 6);
    auto z = otworz();
    // Areas the open window holds. The last check compares with them, so an area left open by
    // either deletion would be found.
    const auto otwarte = Tables::instance().openAreas();
    const char* const PYTANIE_TEKST = "Czy jesteś pewien, że chcesz usunąć wybrany abonament \"Serwis miesięczny\"?";

    // The answer is queued before the key is pressed, because the question is asked and answered
    // within the handling of that key.
    s.odpowiedz(false);
    s.klawisz(Klawisz::F8);
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{PYTANIE_TEKST});
    EXPECT_EQ(numery("ABONR"), (std::vector<double>{1, 10, 20}));
    EXPECT_EQ(numery("ABON").size(), 6u);
    EXPECT_EQ(numery("ABONH").size(), 6u);

    // Drops the first question from the log, so that the next comparison sees only what the second
    // attempt said.
    Messages::instance().clear();
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    EXPECT_EQ(s.komunikaty(),
              (std::vector<std::string>{PYTANIE_TEKST, "Abonament \"Serwis miesięczny\" został pomyślnie usunięty."}));
    EXPECT_EQ(Messages::instance().log().back().kind, MessageBox::Information);
    EXPECT_EQ(numery("ABONR"), (std::vector<double>{10, 20}));
    EXPECT_EQ(numery("ABON"), (std::vector<double>{10, 10, 10}));
    EXPECT_EQ(numery("ABONH"), std::vector<double>{10});
    // The list is drawn without it, on the subscription that followed, with that one's customers.
    EXPECT_EQ(kolumna(z, 0), (std::vector<std::string>{"Kopie", "Bez kontrahentów"}));
    EXPECT_TRUE(s.wiersze(z->Przegladarka)[0].biezacy);
    EXPECT_EQ(kontrahenci(z).size(), 3u);

    // A subscription without customers or history is deleted whole, and so confirmed.
    s.ustawWiersz(z->Przegladarka, 2);
    s.odpowiedz(true);
    s.klawisz(Klawisz::F8);
    EXPECT_EQ(s.ostatniKomunikat(), "Abonament \"Bez kontrahentów\" został pomyślnie usunięty.");
    EXPECT_EQ(numery("ABONR"), std::vector<double>{10});
    expectNoLeaks(otwarte);
}

TEST_F(Lista_, RefusedDeletionIsReportedNotConfirmed) {
    // A record of the subscription locked by another workstation: nothing of it goes.
    for (const char* zablokowana : {"ABONH", "ABON", "ABONR"}) {
        SCOPED_TRACE(zablokowana);
        // Every pass starts over from the fixture's own beginning. Rows left by the table before
        // would otherwise count in the exact sizes checked below.
        HostTest::TearDown();
        HostTest::SetUp();
        abonament(1, "Serwis ");
        kontrahent(1, "ALFA");
        kontrahent(1, "BETA");
        wpis(1, "ALFA", 1);
        wpis(1, "BETA", 2);
        auto z = otworz();
        {
            // The foreign lock lives only for this block. If it were not really taken, the
            // deletion would succeed, hence the assertion before the key is pressed.
            BlokadaInnejStacji blokada(zablokowana);
            ASSERT_TRUE(blokada.wzieta());
            s.odpowiedz(true);
            s.klawisz(Klawisz::F8);
        }
        EXPECT_EQ(s.ostatniKomunikat(),
                  "Nie udało się usunąć abonamentu \"Serwis\": nic nie zostało usunięte. Część jego danych jest w "
                  "tej chwili zablokowana przez innego użytkownika; spróbuj ponownie za chwilę.");
        EXPECT_EQ(Messages::instance().log().back().kind, MessageBox::Failure);
        // All three tables are counted whichever one was locked. With ABONR locked, for example,
        // the customers and the history must still be there too, so a deletion that stops halfway
        // fails here.
        EXPECT_EQ(numery("ABONR").size(), 1u);
        EXPECT_EQ(numery("ABON").size(), 2u);
        EXPECT_EQ(numery("ABONH").size(), 2u);
        EXPECT_EQ(kolumna(z, 0), std::vector<std::string>{"Serwis"});
        EXPECT_EQ(kontrahenci(z).size(), 2u);
    }
}

TEST_F(Lista_, DescriptorRegistersTheModuleByItsName) {
    // Creating the descriptor without arguments is enough to put the module's name in the
    // register, and it is expected there once.
    auto m = MABONAMENT()->nowy({});
    ASSERT_TRUE(m);
    EXPECT_EQ(Modul::zarejestrowane(), std::vector<std::string>{"Abonament"});
}

}  // namespace
