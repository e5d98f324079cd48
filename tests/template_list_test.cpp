// The template list: its columns, the lines pane that follows it, the actions on the current
// template, and the deletion of a template with its lines.
#include <algorithm>
#include <functional>

#include "host/okna/core_modul.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "module/entry.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/ZestawienieSzablonowFaktur.h"
#include "tests/fixture.h"

namespace {

// The refusal expected when an ABONR record carries the template's name. It comes in place of the
// question, so the deletion test expects it as the single message in the log.
const char* const W_UZYCIU =
    "Nie można usunąć szablonu faktury ponieważ wykorzystywany jest on w jednym z abonamentów.";

// The tests write headers to SZABLONF and lines to SZABLONT, open the list and read back what the
// driver sees drawn. A header and its lines are tied by the text of NAZWA_SZ alone, so a blank at
// the front of a name makes a different template.
class ListaSzablonow_ : public HostTest {
protected:
    // Stores a header and then one line for each name in linie; an empty list gives a template
    // without lines. The default net and gross values differ, so that a column showing the wrong
    // one of them is noticed.
    static void szablon(const char* nazwa, std::initializer_list<const char*> linie, double netto = 100,
                        double brutto = 123) {
        dodajRekord("SZABLONF", {{"NAZWA_SZ", nazwa},
                                 {"NAZWA_SKR", "ALFA"},
                                 {"WARTOSC_D", netto},
                                 {"WARTOSC_F", brutto},
                                 {"ZAPLATA", "przelew"},
                                 {"TERMIN", 14},
                                 {"TRANSPORT", "kurier"},
                                 {"WALUTA", "EUR"}});
        for (const char* l : linie) linia(nazwa, l);
    }
    // Also called alone, to add a line to a template that is already stored; nothing here checks
    // that the header exists. All fields but the two names are constant, so a test tells lines
    // apart by NAZWA.
    static void linia(const char* szablon, const char* nazwa) {
        dodajRekord(
            "SZABLONT",
            {{"NAZWA_SZ", szablon}, {"MAGAZYN", "01"}, {"INDEX", "S1"}, {"NAZWA", nazwa}, {"CENA", 10}, {"ILOSC", 1}});
    }
    // Opened as the host opens it, through the class function with the parent window.
    std::shared_ptr<ZestawienieSzablonowFaktur> otworz() {
        // A result of another class turns into a null pointer in the cast. The check below records
        // the failure but still returns the null, so a caller that goes on would dereference it.
        auto z =
            std::dynamic_pointer_cast<ZestawienieSzablonowFaktur>(ZESTAWIENIESZABLONOWFAKTUR()->nowy({Value("okno")}));
        EXPECT_TRUE(z);
        return z;
    }
    // One column of the list as drawn, trimmed.
    std::vector<std::string> kolumna(const std::shared_ptr<ZestawienieSzablonowFaktur>& z, std::size_t k) {
        // Here k counts the drawn columns from 0, and at() throws when there are fewer. What
        // stands behind an index past the third column depends on oFirma.CzyWVAT, which decides
        // whether there are one or two value columns.
        std::vector<std::string> out;
        for (const auto& w : s.wiersze(z->Przegladarka)) out.push_back(trim(w.komorki.at(k)));
        return out;
    }
    // Returns the trimmed name in the row marked as current, or "" when no row is marked. Because
    // of the trimming, "  Serwis" and "Serwis" give the same result, and a test must tell them
    // apart by their lines.
    std::string biezacy(const std::shared_ptr<ZestawienieSzablonowFaktur>& z) {
        for (const auto& w : s.wiersze(z->Przegladarka))
            if (w.biezacy) return trim(w.komorki.at(0));
        return "";
    }
    // The names of the lines in the pane; an empty row shows as "".
    std::vector<std::string> linie(const std::shared_ptr<ZestawienieSzablonowFaktur>& z) {
        // The name is taken from the last cell of the row, so a column added after it in the pane
        // would change what this returns.
        std::vector<std::string> out;
        for (const auto& w : s.wiersze(z->PrzegladarkaDodatkowa)) out.push_back(trim(w.komorki.back()));
        return out;
    }
    // "template line" of every stored line, in record order.
    static std::vector<std::string> zapisaneLinie() {
        // The template name is trimmed on the right only, so leading blanks stay visible: a line
        // S1 of "  Serwis" reads "  Serwis|S1", while one of "Serwis" reads "Serwis|T1".
        std::vector<std::string> out;
        for (auto& r : rekordy("SZABLONT"))
            out.push_back(trimRight(r["NAZWA_SZ"].text()) + "|" + trim(r["NAZWA"].text()));
        return out;
    }
    static std::vector<std::string> naglowki() {
        std::vector<std::string> out;
        for (auto& r : rekordy("SZABLONF")) out.push_back(r["NAZWA_SZ"].text());
        return out;
    }
    // Runs fn as another workstation. The session is made at the first call and kept, because a
    // network section entered in one call has to be left by the same session in a later one.
    void jakoDruga(const std::function<void()>& fn) {
        if (!druga) druga = Tables::instance().session().another();
        Tables::instance().asSession(*druga, fn);
    }

    Sterownik s;
    std::unique_ptr<Session> druga;
};

TEST_F(ListaSzablonow_, WindowColumnsAndButtons) {
    szablon("Serwis", {"A"}, 100, 123);
    struct Przypadek {
        bool platnikVAT;
        std::vector<std::string> naglowki;
        std::vector<std::string> wiersz;
    };
    // A company that does not pay VAT gets a single value column with a plain heading. It holds
    // the net value, 100,00 and not 123,00, and the columns after it move one place to the left.
    const Przypadek przypadki[] = {
        {true,
         {"Nazwa\rszablonu", "Kontrahent", "Wartość\rnetto", "Wartość\rbrutto", "Forma\rpłatności", "Termin\rpłatności",
          "Forma\rtransportu", "Waluta"},
         {"Serwis", "ALFA", "100,00", "123,00", "przelew", "14", "kurier", "EUR"}},
        {false,
         {"Nazwa\rszablonu", "Kontrahent", "Wartość", "Forma\rpłatności", "Termin\rpłatności", "Forma\rtransportu",
          "Waluta"},
         {"Serwis", "ALFA", "100,00", "przelew", "14", "kurier", "EUR"}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.platnikVAT);
        // Set before the list is opened, since each case opens a new list and compares the columns
        // it was built with.
        UstawZmiennaPubliczna("oFirma.CzyWVAT", p.platnikVAT);
        auto z = otworz();
        ASSERT_EQ(s.aktywne(), z);
        auto b = std::dynamic_pointer_cast<PROSTAPRZEGLADARKA>(z->Przegladarka);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->naglowki(), p.naglowki);
        EXPECT_EQ(b->wiersze, 2);
        std::vector<std::string> wiersz;
        // The rows are kept in a named variable for the loop below. Looping directly over a member
        // of a temporary result could read from rows already destroyed.
        const auto narysowane = s.wiersze(b);
        for (const auto& k : narysowane.at(0).komorki) wiersz.push_back(trim(k));
        EXPECT_EQ(wiersz, p.wiersz);
        // Closes this case's window, so that the next list opens without the earlier one behind
        // it.
        z->destroy();
    }

    auto z = otworz();
    EXPECT_EQ(z->tytul(), "Zestawienie szablonów faktur");
    EXPECT_EQ(z->currentSize(), (Rozmiar{795, 500}));
    EXPECT_EQ(z->rodzicOkna(), Value("okno"));
    EXPECT_TRUE(z->liczbaInit().isNil());
    EXPECT_EQ(z->numerInit(), Value(85));
    using Przycisk = std::tuple<std::string, std::optional<int>, std::optional<int>, std::optional<int>>;
    // Each button is compared as a whole, and the vector also fixes their order on the frame,
    // which is not the order of their numbers: 1353 stands before 1352.
    std::vector<Przycisk> przyciski;
    for (const auto& b : z->Ramka->Przycisk) przyciski.emplace_back(b->podpis(), b->ikona(), b->numer(), b->klawisz());
    EXPECT_EQ(przyciski, (std::vector<Przycisk>{{"Nowy", 6, 1349, Klawisz::F2},
                                                {"Podgląd", 15, 1350, Klawisz::F3},
                                                {"Edytuj", 8, 1351, Klawisz::F4},
                                                {"Realizuj", 116, 1353, Klawisz::F6},
                                                {"Usuń", 12, 1352, Klawisz::F8}}));

    // Refused by the host: nothing is built or shown, and the object is there all the same.
    Plan::odmawiajInit(true);
    // The pointer is not null even after a refusal, so a caller recognises one by the empty
    // Przegladarka and by pokazane(). The switch stays on from here, which is why this step comes
    // last.
    auto odmowa = otworz();
    ASSERT_TRUE(odmowa);
    EXPECT_FALSE(odmowa->Przegladarka);
    EXPECT_FALSE(odmowa->pokazane());
}

TEST_F(ListaSzablonow_, TheNameAndTheCustomerColumnsSortAndNoOtherDoes) {
    // Stored so that the record order, the name order and the customer order all differ.
    const std::pair<const char*, const char*> szablony[] = {{"Beta", "CEZAR"}, {"Gamma", "ALFA"}, {"Alfa", "BOLEK"}};
    // The record order is Beta, Gamma, Alfa. By name it is Alfa, Beta, Gamma, and by customer
    // (ALFA, BOLEK, CEZAR) it is Gamma, Alfa, Beta, so no order can pass for another.
    for (const auto& [nazwa, klient] : szablony) dodajRekord("SZABLONF", {{"NAZWA_SZ", nazwa}, {"NAZWA_SKR", klient}});
    // With VAT on the list has eight columns, which the steps below number from 1: the name is 1,
    // the customer 2, and 3 to 8 are the ones that must not sort.
    UstawZmiennaPubliczna("oFirma.CzyWVAT", true);
    auto z = otworz();
    const std::vector<std::string> poKontrahencie = {"Gamma", "Alfa", "Beta"};
    const std::vector<std::string> poNazwie = {"Alfa", "Beta", "Gamma"};
    // The columns without an order, after each of the two orders: they keep whichever stands.
    sprawdzSortowanie(s, z->Przegladarka, 0,
                      {{{2}, poKontrahencie},
                       {{3, 4, 5, 6, 7, 8}, poKontrahencie},
                       {{1}, poNazwie},
                       {{3, 4, 5, 6, 7, 8}, poNazwie},
                       {{2}, poKontrahencie}});
}

TEST_F(ListaSzablonow_, PaneFollowsTheCursorAndTheFocusReturn) {
    szablon("Alfa", {"A1", "A2"});
    szablon("Beta", {});
    szablon("Gamma", {"G1"});
    auto z = otworz();
    // The pane is already filled when the list opens, before the cursor has moved.
    EXPECT_EQ(linie(z), (std::vector<std::string>{"A1", "A2"}));
    s.przesun(z->Przegladarka, 1);
    // A template without lines draws one blank row, not an empty pane, hence the vector with a
    // single "".
    EXPECT_EQ(linie(z), std::vector<std::string>{""});
    s.ustawWiersz(z->Przegladarka, 3);
    EXPECT_EQ(linie(z), std::vector<std::string>{"G1"});

    // Changed while the editor was open: back in the list, on its button and not on its list, both
    // panes show what is stored now.
    s.nacisnij("Nowy");
    ASSERT_EQ(s.aktywne()->tytul(), "Wprowadzanie nowego szablonu faktury");
    // Written straight to the tables while the editor is open. The editor is then cancelled, so
    // the new rows can appear in the list only if it reads the tables again when it regains the
    // focus.
    szablon("Delta", {"D1"});
    linia("Gamma", "G2");
    s.nacisnij("Anuluj");
    ASSERT_EQ(s.aktywne(), z);
    // Delta is looked for anywhere in the column; its position is left open. What must hold is
    // that the cursor stays on Gamma although a row was added.
    const auto nazwy = kolumna(z, 0);
    EXPECT_NE(std::find(nazwy.begin(), nazwy.end(), "Delta"), nazwy.end());
    EXPECT_EQ(biezacy(z), "Gamma");
    EXPECT_EQ(linie(z), (std::vector<std::string>{"G1", "G2"}));
    EXPECT_TRUE(s.komunikaty().empty()) << s.ostatniKomunikat();
}

TEST_F(ListaSzablonow_, RowChoiceIsAPreviewAndTheKeysActAsTheButtons) {
    szablon("Alfa", {"A1"});
    szablon("Beta", {"B1"});
    auto z = otworz();
    // The cursor leaves the first row, so that a title naming Beta proves the action took the
    // current template and not simply the first one.
    s.ustawWiersz(z->Przegladarka, 2);
    struct Przypadek {
        std::function<void()> akcja;
        const char* tytul;
    };
    const Przypadek przypadki[] = {
        {[&] { s.wybierzWiersz(z->Przegladarka); }, "Podgląd szablonu faktury Beta"},
        {[&] { s.nacisnij("Podgląd"); }, "Podgląd szablonu faktury Beta"},
        {[&] { s.klawisz(Klawisz::F3); }, "Podgląd szablonu faktury Beta"},
        {[&] { s.klawisz(Klawisz::F4); }, "Edycja szablonu faktury Beta"},
        {[&] { s.klawisz(Klawisz::F2); }, "Wprowadzanie nowego szablonu faktury"},
        {[&] { s.klawisz(Klawisz::F6); }, "Wprowadzanie nowej faktury na podstawie szablonu"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.tytul);
        // The list is made active again for each case, because the keys and buttons go to the
        // active window.
        s.aktywuj(z);
        p.akcja();
        auto w = s.aktywne();
        // Stops the test when the action opened nothing; otherwise w would be the list itself and
        // the destroy() below would close it for the remaining cases.
        ASSERT_NE(w, z);
        EXPECT_EQ(w->tytul(), p.tytul);
        w->destroy();
        STABLEEVENTS();
    }
    EXPECT_EQ(s.aktywne(), z);
    EXPECT_TRUE(s.komunikaty().empty()) << s.ostatniKomunikat();
}

TEST_F(ListaSzablonow_, EmptyListOpensOnlyANewEditor) {
    auto z = otworz();
    // With no current template, preview, edit, invoice and delete must each do nothing, without a
    // window or a message.
    for (int k : {Klawisz::F3, Klawisz::F4, Klawisz::F6, Klawisz::F8}) s.klawisz(k);
    s.wybierzWiersz(z->Przegladarka);
    EXPECT_EQ(s.aktywne(), z);
    EXPECT_TRUE(s.komunikaty().empty());
    // The direct call reports that nothing was deleted.
    EXPECT_FALSE(z->usun());
    EXPECT_EQ(linie(z), std::vector<std::string>{""});
    s.nacisnij("Nowy");
    EXPECT_EQ(s.aktywne()->tytul(), "Wprowadzanie nowego szablonu faktury");

    // The first template stored meanwhile is the current one when the list regains the focus.
    szablon("Serwis", {"S1"});
    s.nacisnij("Anuluj");
    ASSERT_EQ(s.aktywne(), z);
    EXPECT_EQ(biezacy(z), "Serwis");
    EXPECT_EQ(linie(z), std::vector<std::string>{"S1"});
}

TEST_F(ListaSzablonow_, DeletesTheStoredNameAfterTheQuestion) {
    // Leading blanks are part of a name, trailing ones are not: "  Serwis" is a template of its own,
    // shown and quoted as "Serwis".
    szablon("  Serwis  ", {"S1", "S2"});
    szablon("Serwis", {"T1"});
    szablon("Zeta", {});
    // The subscription names "Serwis" without the leading blanks. It must block the second
    // template but not the first, although both are shown alike.
    dodajRekord("ABONR", {{"NUMER", 1}, {"NAZWA", "Abonament"}, {"NAZWA_SZ", "Serwis"}});
    auto z = otworz();
    ASSERT_EQ(biezacy(z), "Serwis");
    ASSERT_EQ(linie(z), (std::vector<std::string>{"S1", "S2"}));
    // Taken once the list is open, because the list has work areas of its own. The check at the
    // end allows for these and catches those a deletion leaves behind.
    const auto otwarte = Tables::instance().openAreas();
    const char* const PYTANIE_TEKST = "Czy jesteś pewien, że chcesz usunąć szablon faktury \"Serwis\"";

    // The answer is set before the key is pressed, since the question is asked and answered within
    // that one call.
    s.odpowiedz(false);
    s.klawisz(Klawisz::F8);
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{PYTANIE_TEKST});
    EXPECT_EQ(naglowki().size(), 3u);
    EXPECT_EQ(zapisaneLinie().size(), 3u);

    Messages::instance().clear();
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    EXPECT_EQ(s.komunikaty(),
              (std::vector<std::string>{PYTANIE_TEKST, "Szablon faktury \"Serwis\" został pomyślnie usunięty."}));
    EXPECT_EQ(Messages::instance().log().back().kind, MessageBox::Information);
    // The name is matched with its leading blanks: both lines of "  Serwis" are gone, while T1 of
    // "Serwis" stays.
    EXPECT_EQ(zapisaneLinie(), std::vector<std::string>{"Serwis|T1"});
    EXPECT_EQ(kolumna(z, 0), (std::vector<std::string>{"Serwis", "Zeta"}));
    // Both panes on the template that followed.
    EXPECT_EQ(biezacy(z), "Serwis");
    // The row before and the row after the deletion both read "Serwis", so it is the line T1 that
    // shows the pane has moved to the other template.
    EXPECT_EQ(linie(z), std::vector<std::string>{"T1"});

    // The one a subscription names is refused before any question; nothing of it goes.
    Messages::instance().clear();
    s.klawisz(Klawisz::F8);
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{W_UZYCIU});
    EXPECT_EQ(zapisaneLinie(), std::vector<std::string>{"Serwis|T1"});

    // A template without lines is deleted whole, and so confirmed; the last one gone, the cursor
    // stays on the one before.
    s.ustawWiersz(z->Przegladarka, 2);
    s.odpowiedz(true);
    EXPECT_TRUE(z->usun());
    EXPECT_EQ(s.ostatniKomunikat(), "Szablon faktury \"Zeta\" został pomyślnie usunięty.");
    EXPECT_EQ(kolumna(z, 0), std::vector<std::string>{"Serwis"});
    EXPECT_EQ(biezacy(z), "Serwis");
    EXPECT_EQ(linie(z), std::vector<std::string>{"T1"});
    expectNoLeaks(otwarte);
}

TEST_F(ListaSzablonow_, ARefusedDeletionLeavesTheWholeTemplate) {
    // Another workstation holds a line, the header or the section under which a template of the name
    // is stored: nothing of the template goes.
    struct Przypadek {
        const char* co;
        std::function<std::unique_ptr<BlokadaInnejStacji>()> zablokuj;
        std::vector<std::string> linie;
        const char* komunikat;
    };
    // Shared by the line and header cases. A section held elsewhere has a message of its own, so
    // the two kinds of refusal can be told apart.
    const char* const W_CALOSCI =
        "Nie udało się usunąć szablonu faktury \"Alfa\": nic nie zostało usunięte. Część jego danych jest w tej "
        "chwili zablokowana w innym oknie lub przez innego użytkownika; spróbuj ponownie za chwilę.";
    // An empty zablokuj marks the section case, in which the second session enters the section
    // instead of a record lock being taken.
    const Przypadek przypadki[] = {
        {"line", [] { return std::make_unique<BlokadaInnejStacji>("SZABLONT"); }, {"Alfa|A1", "Alfa|A2"}, W_CALOSCI},
        {"header", [] { return std::make_unique<BlokadaInnejStacji>("SZABLONF"); }, {"Alfa|A1", "Alfa|A2"},
         W_CALOSCI},
        {"section",
         nullptr,
         {"Alfa|A1", "Alfa|A2"},
         "Nie można teraz usunąć szablonu faktury \"Alfa\": jest on w tej chwili zmieniany w innym oknie lub na "
         "innym stanowisku. Spróbuj ponownie, gdy tamte zmiany się zakończą."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.co);
        // Each case starts on fresh tables by running the teardown and the setup by hand. The
        // second session is dropped first, as it was made from the tables being torn down;
        // jakoDruga makes a new one when needed.
        druga.reset();
        HostTest::TearDown();
        HostTest::SetUp();
        szablon("Alfa", {"A1", "A2"});
        szablon("Beta", {"B1"});
        auto z = otworz();
        // The section name comes from the editor's own function, so the deletion is refused only
        // if it uses the same section as the editor.
        const std::string sekcja = EdycjaSzablonuFaktury::sekcjaNazwy("Alfa");
        {
            // Declared in a block of its own, so that a record lock lasts through the deletion and
            // is released before the checks that follow. A section entered in the other branch
            // outlives the block.
            std::unique_ptr<BlokadaInnejStacji> blokada;
            if (p.zablokuj) {
                blokada = p.zablokuj();
                // Without this check, a lock that was never obtained would look like a fault of
                // the deletion.
                ASSERT_TRUE(blokada->wzieta());
            } else {
                jakoDruga([&] { ASSERT_TRUE(SEKCJASIECIOWA::wejdz(sekcja)); });
            }
            // The answer is yes, so a false result cannot come from a declined question.
            s.odpowiedz(true);
            EXPECT_FALSE(z->usun());
        }
        EXPECT_EQ(s.ostatniKomunikat(), p.komunikat);
        EXPECT_EQ(Messages::instance().log().back().kind, MessageBox::Failure);
        EXPECT_EQ(naglowki().size(), 2u);
        auto zostaly = zapisaneLinie();
        // zapisaneLinie() follows the record order and Beta was stored last, so the last entry is
        // hers and what remains belongs to Alfa.
        zostaly.pop_back();  // Beta's
        EXPECT_EQ(zostaly, p.linie);
        EXPECT_EQ(kolumna(z, 0), (std::vector<std::string>{"Alfa", "Beta"}));
        EXPECT_EQ(biezacy(z), "Alfa");
        // At least one row is expected, because a pane without lines still draws a blank one.
        EXPECT_EQ(linie(z).size(), std::max<std::size_t>(p.linie.size(), 1));
        // The section is free again for the editor of another workstation.
        if (!p.zablokuj) jakoDruga([&] { SEKCJASIECIOWA::opusc(sekcja); });
        // Entering succeeds only if the deletion has left the section after its refusal. In the
        // section case the second session's own hold was given up just above.
        jakoDruga([&] { EXPECT_TRUE(SEKCJASIECIOWA::wejdz(sekcja)); });
        jakoDruga([&] { SEKCJASIECIOWA::opusc(sekcja); });
    }
}

}  // namespace
