// Two windows on one template or subscription, of one workstation or of two sharing a database file:
// no write lands on a record that the writing window did not load, and every refusal says why.
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "host/okna/core.h"
#include "module/entry.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/RealizujAbonament.h"
#include "subscriptions/ZestawienieAbonamentow.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/EdycjaTowarowSzablonu.h"
#include "templates/ZestawienieSzablonowFaktur.h"
#include "tests/fixture.h"

namespace {

namespace fs = std::filesystem;

// The tests compare the active window's title with this before typing, so a value meant for the
// line dialog does not go into the editor beneath it.
const char* const TYTUL_LINII = "Podaj cenę oraz ilość";
const char* const LINIA_ZMIENIONA =
    "Ta pozycja szablonu faktury została w tym czasie zmieniona albo usunięta w innym oknie lub na innym "
    "stanowisku. Nic nie zostało zapisane.";
// Refusing to open and refusing to delete have texts of their own, so comparing the last message
// shows which of the two operations was turned away, not just that something was.
const char* const SZABLON_ZAJETY =
    "Szablon faktury \"Serwis\" jest w tej chwili zmieniany w innym oknie lub na innym stanowisku. Spróbuj ponownie, "
    "gdy tamte zmiany się zakończą.";
const char* const SZABLON_NIE_DO_USUNIECIA =
    "Nie można teraz usunąć szablonu faktury \"Serwis\": jest on w tej chwili zmieniany w innym oknie lub na innym "
    "stanowisku. Spróbuj ponownie, gdy tamte zmiany się zakończą.";
const char* const ABONAMENT_ZAJETY =
    "Abonament \"Serwis IT\" jest w tej chwili zmieniany w innym oknie lub na innym stanowisku. Spróbuj ponownie, gdy "
    "tamte zmiany się zakończą.";
const char* const ABONAMENT_NIE_DO_USUNIECIA =
    "Nie można teraz usunąć abonamentu \"Serwis IT\": jest on w tej chwili zmieniany w innym oknie lub na innym "
    "stanowisku. Spróbuj ponownie, gdy tamte zmiany się zakończą.";
// One text for every way in which a stale subscription editor finds its record gone; the name in
// it is the one the editor loaded, not that of the record now holding the number.
const char* const ABONAMENT_ZNIKNAL =
    "Abonament \"Serwis IT\" został w tym czasie usunięty w innym oknie lub na innym stanowisku. Okno zostanie "
    "zamknięte bez zapisywania zmian.";

// The services of the template, in the order of its lines.
const char* const USLUGI[] = {"DOMENA", "HOSTING", "KONSULTACJA", "SZKOLENIE"};

// Each test gets a fresh database file in a temporary directory and two sessions on it: the
// current one, and druga_, which plays the other workstation inside the same process. The seeded
// data is one template, "Serwis", with four lines, and subscription 5, which uses that template
// and has the customers ALFA and BETA.
class DwaOkna_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // mkdtemp writes the generated name over the X's, so this has to be a writable array and
        // not a pointer to a literal.
        char tmpl[] = "/tmp/abon-okna-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        katalog_ = tmpl;
        Tables::instance().close();
        Tables::instance().openDatabase(katalog_ + "/firma.db");
        // Taken after the switch to firma.db, so that both sessions work on that file; the records
        // below are added after it for the same reason.
        druga_ = Tables::instance().session().another();

        dodajRekord("STAWKIVAT", {{"STAWKA", 23}, {"PROCENT", 23}, {"TEKST", "23%"}});
        dodajRekord("SZABLONF", {{"NAZWA_SZ", "Serwis"}, {"OPIS", "stary"}, {"ZAPLATA", "przelew"}});
        // The order of this array becomes the record order: DOMENA is record 1 and SZKOLENIE
        // record 4. The tests count rows and record numbers from that. The lines cost 100 while
        // the services' own price is 10, so the two cannot be mistaken for each other.
        for (const char* u : USLUGI) {
            dodajRekord("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", u}, {"NAZWA", u}, {"TOWAR", false}, {"CENA1", 10},
                                  {"STAWKAVAT", 23}});
            dodajRekord("SZABLONT", {{"NAZWA_SZ", "Serwis"}, {"MAGAZYN", "01"}, {"INDEX", u}, {"NAZWA", u},
                                     {"CENA", 100}, {"ILOSC", 1}, {"STAWKAVAT", 23}});
        }
        // NAZWA_SZ ties the subscription to the template; a test that expects a template to be
        // deletable has to remove this record first.
        dodajRekord("ABONR", {{"NUMER", 5}, {"NAZWA", "Serwis IT"}, {"NAZWA_SZ", "Serwis"}, {"OPIS", "stary"},
                              {"TYP_CYKL", 1}, {"DZIEN", 30}});
        for (const char* k : {"ALFA", "BETA"}) {
            dodajRekord("KLIENT", {{"NAZWA_SKR", k}, {"NAZWA_PEL", k}});
            dodajRekord("ABON", {{"NUMER", 5}, {"NAZWA_SKR", k}});
        }
    }
    // The second session ends first and the directory goes last, so the file is not removed while
    // druga_ still has it open.
    void TearDown() override {
        druga_.reset();
        HostTest::TearDown();
        fs::remove_all(katalog_);
    }

    // Runs fn as the other workstation, on the same database file.
    void jakoDruga(const std::function<void()>& fn) { Tables::instance().asSession(*druga_, fn); }

    // The third argument opens the template for change, which is refused while another editor
    // holds it. Passing true as the second argument instead opens a preview, which is not.
    static std::shared_ptr<EdycjaSzablonuFaktury> edycjaSzablonu() {
        auto e = EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, Value("Serwis"));
        STABLEEVENTS();
        return e;
    }
    // "index price quantity" of every line of the template, in record order.
    static std::vector<std::string> linie() {
        // Padding is trimmed and numbers are written without forced decimals, so a seeded line
        // reads "DOMENA 100 1". Comparing the whole vector also catches a line that was lost,
        // added or moved.
        std::vector<std::string> out;
        for (auto& r : rekordy("SZABLONT"))
            out.push_back(trim(r["INDEX"].text()) + " " + StrTrim(r["CENA"].number()) + " " +
                          StrTrim(r["ILOSC"].number()));
        return out;
    }
    // Deletes the first line of the template, as another workstation would.
    void usunPierwszaLinieGdzieIndziej() {
        // The query stands on its first matching record and USUNREKORD deletes the current one, so
        // with the seeded data DOMENA goes. A failed ASSERT in here leaves just the lambda: the
        // test is marked as failed but its remaining steps still run.
        jakoDruga([] {
            Zapytanie z("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value("Serwis")});
            ASSERT_TRUE(z.znaleziono());
            ASSERT_TRUE(USUNREKORD());
        });
    }
    // The registered class returns a general object, so the cast is what gives the tests access to
    // usun(). Called inside jakoDruga, the list belongs to the other workstation.
    static std::shared_ptr<ZestawienieSzablonowFaktur> listaSzablonow() {
        return std::dynamic_pointer_cast<ZestawienieSzablonowFaktur>(
            ZESTAWIENIESZABLONOWFAKTUR()->nowy({Value("okno")}));
    }
    static std::shared_ptr<ZestawienieAbonamentow> listaAbonamentow() {
        return std::dynamic_pointer_cast<ZestawienieAbonamentow>(ZESTAWIENIEABONAMENTOW()->nowy({Value("okno")}));
    }
    // Number, name, description and cycle type, as in "5 Serwis IT stary 1". The type stands last,
    // so an unwanted save of a changed "Typ" shows as a different final digit.
    static std::vector<std::string> abonamenty() {
        std::vector<std::string> out;
        for (auto& r : rekordy("ABONR"))
            out.push_back(StrTrim(r["NUMER"].number()) + " " + trim(r["NAZWA"].text()) + " " +
                          trim(r["OPIS"].text()) + " " + StrTrim(r["TYP_CYKL"].number()));
        return out;
    }
    static std::vector<std::string> klienci() {
        std::vector<std::string> out;
        for (auto& r : rekordy("ABON")) out.push_back(StrTrim(r["NUMER"].number()) + " " + trim(r["NAZWA_SKR"].text()));
        return out;
    }

    Sterownik s;
    std::string katalog_;
    std::unique_ptr<Session> druga_;
};

// The dialog must find its line again by record, not by row. It is opened on row 3, KONSULTACJA;
// once DOMENA is deleted elsewhere, row 3 is SZKOLENIE and KONSULTACJA is row 2. The price 55
// still has to land on KONSULTACJA, and without a message, since that line itself did not change.
TEST_F(DwaOkna_, TheLineDialogWritesTheLineItLoadedOrNone) {
    auto e = edycjaSzablonu();
    s.ustawWiersz(e->Przegladarka, 3);
    s.nacisnij("Zmień");
    ASSERT_EQ(s.aktywne()->tytul(), TYTUL_LINII);
    usunPierwszaLinieGdzieIndziej();
    s.wpisz("Cena sprzedaży netto", "55");
    s.nacisnij("OK");
    EXPECT_TRUE(s.komunikaty().empty()) << s.ostatniKomunikat();
    EXPECT_EQ(linie(), (std::vector<std::string>{"HOSTING 100 1", "KONSULTACJA 55 1", "SZKOLENIE 100 1"}));
    // Back in the editor its rows are the lines as they are now.
    s.aktywuj(e);
    EXPECT_EQ(wierszeWidoku(s, e->Przegladarka).size(), 3u);

    // A line changed elsewhere while its dialog is open is not written over, nor deleted.
    for (auto [ilosc, cena] : {std::pair{"7", 80}, std::pair{"0", 70}}) {
        // Quantity 7 asks for a change and quantity 0 for a deletion; both must be refused. The
        // foreign price differs each round, from 100 to 80 and then from 80 to 70, so the record
        // really changes while the dialog is open.
        s.ustawWiersz(e->Przegladarka, 1);
        s.nacisnij("Zmień");
        ASSERT_EQ(s.aktywne()->tytul(), TYTUL_LINII);
        // The init capture makes a copy under the same name, because before C++20 a lambda cannot
        // capture a structured binding directly.
        jakoDruga([cena = cena] {
            Zapytanie z("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value("Serwis")});
            // The lock is given back before OK is pressed, so the refusal comes from the changed
            // contents of the record and not from a lock still held on it.
            ASSERT_TRUE(RECLOCK());
            FieldPut("CENA", cena);
            RECUNLOCK();
        });
        s.wpisz("Ilość", ilosc);
        s.nacisnij("OK");
        EXPECT_EQ(s.ostatniKomunikat(), LINIA_ZMIENIONA) << ilosc;
        EXPECT_EQ(linie(), (std::vector<std::string>{"HOSTING " + std::to_string(cena) + " 1", "KONSULTACJA 55 1",
                                                     "SZKOLENIE 100 1"}));
        // Without this the second round could pass on the message left by the first.
        Messages::instance().clear();
        s.aktywuj(e);
    }
    e->destroy();
    expectNoLeaks();
}

// The service just picked must be found by the record that was appended, since a line from another
// workstation may lie between it and the rows on screen. The foreign line carries a quantity of 0
// and a different service, so opening the wrong one would show at once.
TEST_F(DwaOkna_, APickPricesTheLineItAppendedWhateverTheRowsShow) {
    auto e = edycjaSzablonu();
    // Another workstation's line, which the editor's rows do not show yet.
    jakoDruga([] {
        dodajRekord("SZABLONT", {{"NAZWA_SZ", "Serwis"}, {"MAGAZYN", "01"}, {"INDEX", "SZKOLENIE"},
                                 {"NAZWA", "obca"}, {"CENA", 1}, {"ILOSC", 0}, {"STAWKAVAT", 23}});
    });
    // Picking a service stores its line right away; the dialog that follows confirms or abandons
    // it.
    ASSERT_TRUE(e->WstawTowar("01", "DOMENA"));
    ASSERT_TRUE(e->edytujDodanaUsluge());
    auto d = std::dynamic_pointer_cast<EdycjaTowarowSzablonu>(s.aktywne());
    ASSERT_TRUE(d);
    EXPECT_EQ(trim(d->Indeks), "DOMENA");
    // Four seeded lines and the foreign fifth come before it, so the appended line is record 6.
    EXPECT_EQ(d->nRelatywnyRekord, 6);
    // Cancelling deletes the unconfirmed line, which leaves the four seeded ones and the foreign
    // one.
    s.nacisnij("Anuluj");
    EXPECT_EQ(linie().back(), "SZKOLENIE 1 0") << "the other line stays; the unconfirmed one went";
    EXPECT_EQ(linie().size(), 5u);
    e->destroy();
    expectNoLeaks();
}

// Opening a template for change holds its name until the editor is destroyed. Meanwhile a second
// editor and a deletion are refused, both from the same workstation and from another one, because
// a hold that worked between sessions alone would let two windows of one workstation through.
TEST_F(DwaOkna_, AnOpenTemplateEditorIsTheTemplatesOnlyWriter) {
    XQLDELETE("FROM ABONR WHERE NUMER={1}", {Value(5)});  // no subscription keeps it from deletion
    auto e = edycjaSzablonu();
    ASSERT_TRUE(e->pokazane());
    auto z = listaSzablonow();
    for (bool tutaj : {true, false}) {
        SCOPED_TRACE(tutaj ? "this workstation" : "another workstation");
        Messages::instance().clear();
        std::shared_ptr<EdycjaSzablonuFaktury> druga;
        // A refused editor is still returned as an object; pokazane() tells whether it got its
        // window.
        auto sprobuj = [&] {
            druga = EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, Value("Serwis"));
            EXPECT_FALSE(druga->pokazane());
        };
        if (tutaj)
            sprobuj();
        else
            jakoDruga(sprobuj);
        EXPECT_EQ(s.ostatniKomunikat(), SZABLON_ZAJETY);
        // The answer is prepared before the call because usun() asks its question while it runs.
        // Even a confirmed deletion must be refused.
        s.odpowiedz(true);
        if (tutaj) {
            EXPECT_FALSE(z->usun());
        } else {
            // The list is created, used and destroyed within the other session, so the whole
            // attempt is made as that workstation.
            jakoDruga([&] {
                auto inna = listaSzablonow();
                s.odpowiedz(true);
                EXPECT_FALSE(inna->usun());
                inna->destroy();
            });
        }
        EXPECT_EQ(s.ostatniKomunikat(), SZABLON_NIE_DO_USUNIECIA);
        EXPECT_EQ(linie().size(), 4u);
        auto podglad = EdycjaSzablonuFaktury::nowy(Value(), true, std::nullopt, Value("Serwis"));
        EXPECT_TRUE(podglad->pokazane()) << "preview stays possible";
        podglad->destroy();
    }
    e->destroy();
    auto teraz = edycjaSzablonu();
    EXPECT_TRUE(teraz->pokazane()) << "the first editor closed, the template is free";
    teraz->destroy();
    z->destroy();

    // A new template's editor holds its name from the first stored header until it drops it.
    auto n = EdycjaSzablonuFaktury::nowy();
    s.wpisz("Nazwa szablonu", "Nowy");
    // Adding the first line is what stores the header of a new template, and from here on its name
    // is held like that of an existing one.
    ASSERT_TRUE(n->WstawTowar("01", "DOMENA"));
    EXPECT_FALSE(EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, Value("Nowy"))->pokazane());
    jakoDruga([] { EXPECT_FALSE(EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, Value("Nowy"))->pokazane()); });
    // Once its lines are gone, activating the editor makes it drop the stored header. The name can
    // be edited again, the hold on it is released, and "Serwis" is the one header left.
    XQLDELETE("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value("Nowy")});
    s.aktywuj(n);
    EXPECT_TRUE(n->NaglowekAktywny);
    EXPECT_TRUE(rekordy("SZABLONF").size() == 1u) << "the emptied header dropped";
    EXPECT_FALSE(SEKCJASIECIOWA::trzymana(EdycjaSzablonuFaktury::sekcjaNazwy("Nowy")));
    n->destroy();
    expectNoLeaks();
}

TEST_F(DwaOkna_, ATemplateEditorWhoseTemplateWentSaysSoAndWritesNothing) {
    auto e = edycjaSzablonu();
    // An unsaved change gives the editor something to write, so the empty SZABLONF at the end
    // shows that closing did not bring the header back.
    s.wpisz("Opis", "nowy opis");
    // The records are deleted directly in the tables, past the hold that would have stopped a
    // deletion from the list window. The editor finds out when it is next activated.
    jakoDruga([] {
        XQLDELETE("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value("Serwis")});
        XQLDELETE("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value("Serwis")});
    });
    s.aktywuj(e);
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_EQ(s.ostatniKomunikat(),
              "Szablon faktury \"Serwis\" został w tym czasie usunięty w innym oknie lub na innym stanowisku. Okno "
              "zostanie zamknięte bez zapisywania zmian.");
    EXPECT_TRUE(rekordy("SZABLONF").empty());
    expectNoLeaks();
}

// The same rule as for templates, with one exception: carrying out the subscription is allowed
// while its editor is open. That run holds a section of its own, and until it ends the editor may
// neither remove a customer nor delete the subscription.
TEST_F(DwaOkna_, AnOpenSubscriptionEditorIsTheSubscriptionsOnlyWriter) {
    auto e = EdycjaAbonamentu::nowy(Value(5));
    ASSERT_TRUE(e->pokazane());
    auto z = listaAbonamentow();
    for (bool tutaj : {true, false}) {
        SCOPED_TRACE(tutaj ? "this workstation" : "another workstation");
        Messages::instance().clear();
        auto sprobuj = [&] {
            auto druga = EdycjaAbonamentu::nowy(Value(5));
            EXPECT_FALSE(druga->pokazane());
            EXPECT_EQ(s.ostatniKomunikat(), ABONAMENT_ZAJETY);
            auto inna = listaAbonamentow();
            s.odpowiedz(true);
            inna->usun();
            EXPECT_EQ(s.ostatniKomunikat(), ABONAMENT_NIE_DO_USUNIECIA);
            inna->destroy();
        };
        if (tutaj)
            sprobuj();
        else
            jakoDruga(sprobuj);
        EXPECT_EQ(klienci(), (std::vector<std::string>{"5 ALFA", "5 BETA"}));
    }
    z->destroy();

    // A run does not wait for the editor; while it runs, the editor removes no customer's history and
    // deletes nothing.
    auto run = RealizujAbonament::nowy();
    run->numer = 5;
    run->realizuj();
    ASSERT_TRUE(SEKCJASIECIOWA::trzymana(RealizujAbonament::sekcjaRealizacji(5)));
    Messages::instance().clear();
    s.odpowiedz(true);
    EXPECT_FALSE(e->usun());
    EXPECT_EQ(s.ostatniKomunikat(),
              "Nie można teraz usunąć kontrahenta z abonamentu: abonament jest właśnie realizowany na tym lub innym "
              "stanowisku. Spróbuj ponownie, gdy realizacja się zakończy.");
    // Cancelling would delete here, so it is refused as well, and the editor stays open with both
    // customers and the subscription in place.
    s.odpowiedz(true);
    e->anuluj();
    EXPECT_FALSE(e->isDestroyed());
    EXPECT_EQ(klienci(), (std::vector<std::string>{"5 ALFA", "5 BETA"}));
    EXPECT_EQ(abonamenty().size(), 1u);
    run->zakonczRealizacje();
    // The windows opened by the run are closed first and the editor last; after that the
    // subscription can be opened for change again.
    for (auto& o : Pulpit::instance().okna())
        if (o != e) o->destroy();
    e->destroy();
    auto wolny = EdycjaAbonamentu::nowy(Value(5));
    EXPECT_TRUE(wolny->pokazane());
    wolny->destroy();
    expectNoLeaks();
}

// The number alone does not identify a subscription. After the swap a record with number 5 exists
// again, so an editor that looked only at NUMER would write into a stranger's record. Each of the
// four buttons has to notice this, show the same message and close the editor.
TEST_F(DwaOkna_, AStaleSubscriptionEditorLeavesTheSubscriptionThatTookItsNumber) {
    for (const char* akcja : {"Zakończ", "    Usuń abonam.", "Usuń", "Uwagi"}) {
        SCOPED_TRACE(akcja);
        auto e = EdycjaAbonamentu::nowy(Value(5));
        ASSERT_TRUE(e->pokazane());
        // Leaves an unsaved change behind: if any road saved it, the new record would read "5 Nowy
        // nowy 3" and not "5 Nowy nowy 1".
        s.wybierz("Typ", 3);
        // Another workstation deletes it where the editor's section does not reach, and a new
        // subscription takes the number.
        jakoDruga([] {
            XQLDELETE("FROM ABON WHERE NUMER={1}", {Value(5)});
            XQLDELETE("FROM ABONR WHERE NUMER={1}", {Value(5)});
            dodajRekord("ABONR", {{"NUMER", 5}, {"NAZWA", "Nowy"}, {"NAZWA_SZ", "Serwis"}, {"OPIS", "nowy"},
                                  {"TYP_CYKL", 1}, {"UWAGI", "nowe"}});
            // ALFA belongs to the old and the new subscription alike, so a removal by number and
            // customer name would hit the new one's row.
            dodajRekord("ABON", {{"NUMER", 5}, {"NAZWA_SKR", "ALFA"}});
        });
        Messages::instance().clear();
        s.odpowiedz(true);
        s.nacisnij(akcja);
        // This button opens another window for the text, and the write is attempted when that
        // window is confirmed.
        if (std::string(akcja) == "Uwagi") {
            s.wpisz("Uwagi", "obce");
            s.nacisnij("OK");
        }
        EXPECT_EQ(s.ostatniKomunikat(), ABONAMENT_ZNIKNAL);
        EXPECT_TRUE(e->isDestroyed());
        EXPECT_EQ(abonamenty(), std::vector<std::string>{"5 Nowy nowy 1"});
        EXPECT_EQ(klienci(), std::vector<std::string>{"5 ALFA"});
        EXPECT_EQ(rekordy("ABONR")[0]["UWAGI"], Value("nowe"));
        for (auto& o : Pulpit::instance().okna()) o->destroy();
        expectNoLeaks();
        // The subscription as it was, for the next road.
        XQLDELETE("FROM ABON WHERE NUMER={1}", {Value(5)});
        XQLDELETE("FROM ABONR WHERE NUMER={1}", {Value(5)});
        dodajRekord("ABONR", {{"NUMER", 5}, {"NAZWA", "Serwis IT"}, {"NAZWA_SZ", "Serwis"}, {"OPIS", "stary"},
                              {"TYP_CYKL", 1}, {"DZIEN", 30}});
        for (const char* k : {"ALFA", "BETA"}) dodajRekord("ABON", {{"NUMER", 5}, {"NAZWA_SKR", k}});
    }
}

// A subscription left without customers must not survive, whichever way its editor is finished: by
// button, by key or by closing the window. The ABONR record has to go as well, not just the ABON
// rows.
TEST_F(DwaOkna_, AnEmptiedSubscriptionIsNotKeptByItsFinish) {
    for (const char* konczy : {"Zakończ", "F10", "zamknij"}) {
        SCOPED_TRACE(konczy);
        auto e = EdycjaAbonamentu::nowy(Value(5));
        // Each press removes one customer and asks once, so the answer is prepared anew for each
        // of the two.
        for (int i = 0; i < 2; ++i) {
            s.odpowiedz(true);
            s.nacisnij("Usuń");
        }
        if (std::string(konczy) == "F10")
            s.klawisz(Klawisz::F10);
        else if (std::string(konczy) == "zamknij")
            s.zamknij(e);
        else
            s.nacisnij(konczy);
        EXPECT_TRUE(e->isDestroyed());
        EXPECT_TRUE(rekordy("ABONR").empty());
        EXPECT_TRUE(rekordy("ABON").empty());
        expectNoLeaks();
        dodajRekord("ABONR", {{"NUMER", 5}, {"NAZWA", "Serwis IT"}, {"NAZWA_SZ", "Serwis"}, {"TYP_CYKL", 1}});
        for (const char* k : {"ALFA", "BETA"}) dodajRekord("ABON", {{"NUMER", 5}, {"NAZWA_SKR", k}});
    }
}

// Two workstations, each a process of its own, add the same customers to one subscription, each
// opening the editor, choosing a customer and finishing, as often as it takes to get the editor.
TEST_F(DwaOkna_, TwoWorkstationsAddingTheSameCustomersStoreEachOnce) {
    constexpr int KLIENTOW = 200;
    const auto nazwa = [](int i) { return "K" + std::to_string(1000 + i); };
    // One transaction spares 200 separate commits, and it is committed before the fork so that the
    // sessions opened by the children see all the customers.
    Tables::instance().session().exec("BEGIN");
    for (int i = 0; i < KLIENTOW; ++i) dodajRekord("KLIENT", {{"NAZWA_SKR", nazwa(i)}});
    Tables::instance().session().exec("COMMIT");
    const std::string sciezka = katalog_ + "/firma.db";
    // The parent gets the child's pid back at once. The child opens its own session instead of
    // using the inherited one, and leaves through _exit, so it neither returns into the test nor
    // runs the parent's exit handlers.
    auto stacja = [&](bool odKonca) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        Session sesja(sciezka);
        Tables::instance().asSession(sesja, [&] {
            for (int k = 0; k < KLIENTOW; ++k) {
                // One station goes from K1000 up and the other from K1199 down. Both try every
                // customer, so each customer is already stored when the second station comes to
                // it.
                const int i = odKonca ? KLIENTOW - 1 - k : k;
                std::shared_ptr<EdycjaAbonamentu> e;
                // The editor is refused while the other station has it open, so the attempt is
                // repeated after a short sleep until it is shown.
                while (!(e = EdycjaAbonamentu::nowy(Value(5)))->pokazane())
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                const int obszar = OTWORZZBIOR("KLIENT");
                DbSeek(Value(nazwa(i)));
                // On false the work area is still open and is closed here. It is selected again
                // first, because ZamknijZbior acts on the current area.
                if (!e->wybierzKontrahenta(obszar)) {
                    DbSelect(obszar);
                    ZamknijZbior();
                }
                // Finishing releases the subscription, which is what lets the other station in
                // between two customers.
                e->zakoncz();
                Messages::instance().clear();
            }
        });
        ::_exit(0);
    };
    // Both children are started before either is waited for; otherwise they would run one after
    // the other and not compete.
    const pid_t a = stacja(false), b = stacja(true);
    for (pid_t p : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(p, &status, 0), p);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // The 200 customers plus the seeded ALFA and BETA make 202. The row count shows that none is
    // missing, and the equal distinct count that none is stored twice.
    const auto w = Tables::instance().session().odczytaj(
        "SELECT count(*), count(DISTINCT NAZWA_SKR) FROM ABON WHERE NUMER = 5");
    EXPECT_EQ(w.wiersze.at(0).at(0), Value(KLIENTOW + 2.0));
    EXPECT_EQ(w.wiersze.at(0).at(1), Value(KLIENTOW + 2.0));
}

}  // namespace
