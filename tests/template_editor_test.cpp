// The template editor: when its header is stored, rewritten and deleted, what its deletions leave,
// and what it refuses.
#include <filesystem>
#include <functional>

#include "host/biblioteki/Wydruki.h"
#include "host/runtime/publics.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"
#include "tests/fixture.h"

namespace {

const char* const W_UZYCIU =
    "Nie można usunąć szablonu faktury ponieważ wykorzystywany jest on w jednym z abonamentów.";
const char* const PYTANIE_USUN_SZABLON = "Czy jesteś pewien, że chcesz usunąć szablon faktury?";
const char* const PYTANIE_USUN_USLUGE = "Czy jesteś pewien, że chcesz usunąć tę usługę z szablonu faktury?";
const char* const NIE_ZAPISANO = "Nie udało się zapisać szablonu faktury. Spróbuj ponownie za chwilę.";

// Fixture for the editor's tests. The driver s plays the user at this workstation, while druga, a
// second session on the same tables, plays another one. Tests read the tables back after acting on
// the screen, so they check what was stored and not only what is shown.
class EdycjaSzablonu_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        dodajRekord("STAWKIVAT", {{"STAWKA", 23}, {"PROCENT", 23}, {"TEKST", "23%"}});
        // Prices and the 23% rate give the totals the tests expect: two units of A make 2 × 100 =
        // 200 net and 246 gross.
        for (auto [index, cena] : {std::pair{"A", 100.0}, std::pair{"B", 50.0}, std::pair{"C", 10.0}})
            dodajRekord("TOWAR", {{"MAGAZYN", "01"},
                                  {"INDEX", index},
                                  {"NAZWA", std::string("Usługa ") + index},
                                  {"JM", "godz."},
                                  {"TOWAR", false},
                                  {"CENA1", cena},
                                  {"STAWKAVAT", 23}});
        dodajRekord("FORMYZAP", {{"NAZWA", "gotówka"}, {"TERMIN", 0}});
        dodajRekord("FORMYZAP", {{"NAZWA", "przelew 14 dni"}, {"TERMIN", 14}});
        dodajRekord("FORMYTRA", {{"NAZWA", "kurier"}, {"TERMIN", 2}});
        dodajRekord("WALUTY", {{"SYMBOL", "EUR"}, {"NAZWA", "euro"}});
        dodajRekord("TYPYTRAN", {{"KOD", 0}, {"NAZWA", "Sprzedaż krajowa"}});
        dodajRekord("TYPYTRAN", {{"KOD", 3}, {"NAZWA", "Świadczenie usług poza terytorium kraju"}});
        // The customer carries a transport, payment form, currency and transaction type, so a test
        // can see each of them copied to the header when the customer is picked.
        dodajRekord("KLIENT", {{"NAZWA_SKR", "NORDWIND"},
                               {"TRANSPORT", "kurier"},
                               {"ZAPLATA", "przelew 14 dni"},
                               {"WALUTA", "EUR"},
                               {"TYP_FAKT", 3}});
        // A stored template of three lines that nothing here may touch unless told.
        szablon("Stary", {"A", "B", "C"});
    }
    // The printouts' directory is removed with its contents, so orders printed by one test leave
    // nothing for the next. remove_all accepts a path that does not exist, so tests that print
    // nothing need no special case.
    void TearDown() override {
        std::filesystem::remove_all(katalogWydrukow());
        HostTest::TearDown();
    }

    // Writes the records directly, without the editor. The stored totals 1 and 2 deliberately
    // disagree with the lines: "Stary" has three lines of 1 × 10, so recalculating gives 30 net. A
    // header still holding 1 was therefore not rewritten. An empty list of indexes makes a header
    // with no lines.
    static void szablon(const char* nazwa, std::initializer_list<const char*> indeksy, const char* opis = "stary") {
        dodajRekord("SZABLONF", {{"NAZWA_SZ", nazwa},
                                 {"OPIS", opis},
                                 {"NAZWA_SKR", "NORDWIND"},
                                 {"TERMIN", 7},
                                 {"WARTOSC_D", 1},
                                 {"WARTOSC_F", 2},
                                 {"UWAGI", "stare uwagi"}});
        for (const char* i : indeksy) linia(nazwa, i, 1);
    }
    // Needs no header, so it can also leave lines that belong to no template. The price is 10
    // whatever the goods' own price is.
    static void linia(const char* nazwa, const char* index, double ilosc) {
        dodajRekord("SZABLONT", {{"NAZWA_SZ", nazwa},
                                 {"MAGAZYN", "01"},
                                 {"INDEX", index},
                                 {"NAZWA", index},
                                 {"CENA", 10},
                                 {"ILOSC", ilosc},
                                 {"STAWKAVAT", 23}});
    }
    // A service inserted as the chooser's pick inserts it, then confirmed in the line dialog.
    void dodajUsluge(EdycjaSzablonuFaktury& e, const char* index, const char* ilosc = "2") {
        // The insert alone stores a line with quantity 0; the quantity arrives when the dialog is
        // confirmed. A failed ASSERT leaves only this helper, and the calling test runs on.
        ASSERT_TRUE(e.WstawTowar("01", index));
        e.edytujWartosci(true);
        ASSERT_EQ(s.aktywne()->tytul(), "Podaj cenę oraz ilość");
        s.wpisz("Ilość", ilosc);
        s.nacisnij("OK");
        // The editor must be the active window again, because its totals are stored when the focus
        // returns to it.
        ASSERT_EQ(s.aktywne().get(), &e);
    }
    // Only types the name. No header exists until a service is inserted, so a test can still put
    // an obstacle in the way after this call.
    std::shared_ptr<EdycjaSzablonuFaktury> nowy(const std::string& nazwa = "Nowy") {
        auto e = EdycjaSzablonuFaktury::nowy();
        s.wpisz("Nazwa szablonu", nazwa);
        return e;
    }
    // A name with true as the third argument opens edit mode; the preview tests pass true as the
    // second instead.
    static std::shared_ptr<EdycjaSzablonuFaktury> edycja(const char* nazwa) {
        auto e = EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, Value(nazwa));
        STABLEEVENTS();
        return e;
    }
    // Returns copies of all headers with the name, so a test can tell none, one and duplicates
    // apart. The copies do not follow later writes: call it again after each action. Stored names
    // are trimmed before comparing.
    static std::vector<std::map<std::string, Value>> naglowki(const std::string& nazwa) {
        std::vector<std::map<std::string, Value>> out;
        for (auto& r : rekordy("SZABLONF"))
            if (trim(r["NAZWA_SZ"].text()) == nazwa) out.push_back(r);
        return out;
    }
    // "template index quantity" of every line, in record order.
    static std::vector<std::string> linie() {
        std::vector<std::string> out;
        // The quantity is turned into text without padding, so a line of 2 units of A in "Nowy"
        // reads "Nowy A 2".
        for (auto& r : rekordy("SZABLONT"))
            out.push_back(trim(r["NAZWA_SZ"].text()) + " " + trim(r["INDEX"].text()) + " " +
                          StrTrim(r["ILOSC"].number()));
        return out;
    }
    // True only when all three fields are disabled. False does not prove that all are enabled, so
    // a test of unlocking has to check each field by itself.
    static bool zablokowane(const EdycjaSzablonuFaktury& e) {
        namespace P = PoleSzablonu;
        return !e.Pole[P::NAZWA]->isEnabled() && !e.Pole[P::WALUTA]->isEnabled() &&
               !e.Pole[P::CENY_BRUTTO]->isEnabled();
    }
    // The second session is opened on first use and kept for the whole test. Locks and network
    // sections taken in one call therefore stay held until a later call releases them. A failed
    // ASSERT inside fn leaves only fn.
    void jakoDruga(const std::function<void()>& fn) {
        if (!druga) druga = Tables::instance().session().another();
        Tables::instance().asSession(*druga, fn);
    }
    // Another workstation locks the template's header; the work area to unlock it by.
    int zablokujNaglowek(const char* nazwa) {
        // The seek has to succeed before RECLOCK, which locks the record the work area stands on.
        // The area stays open, and its number is what odblokuj needs later.
        int obszar = 0;
        jakoDruga([&] {
            obszar = OTWORZZBIOR("SZABLONF");
            ASSERT_TRUE(DbSeek(Value(nazwa)));
            ASSERT_TRUE(RECLOCK());
        });
        return obszar;
    }
    // Works for a header or a line alike, since it goes by the work area and not by the table. It
    // also closes the area, so a number can be used here once.
    void odblokuj(int obszar) {
        jakoDruga([&] {
            DbSelect(obszar);
            RECUNLOCK();
            ZamknijZbior();
        });
    }

    Sterownik s;
    std::unique_ptr<Session> druga;
};

// Follows a new template through its whole life: fields only, then a stored and locked header at
// the first insert, then rewrites at each focus return. The header record must stay a single one
// throughout.
TEST_F(EdycjaSzablonu_, TheFirstServiceStoresTheHeaderOnceAndLaterEditsAreKept) {
    auto e = nowy();
    s.wpisz("Opis", "Wsparcie");
    s.wybierz("Kontrahent", "NORDWIND");
    EXPECT_EQ(s.wartosc("Forma transportu"), Value("kurier")) << "the customer's defaults";
    EXPECT_EQ(s.wartosc("Forma płatności"), Value("przelew 14 dni"));
    EXPECT_EQ(s.wartosc("Waluta"), Value("EUR"));
    EXPECT_EQ(e->Pole[PoleSzablonu::TYP_TRANSAKCJI]->pobierzDana(), Value(3.0)) << "the customer's own type";
    EXPECT_EQ(e->Dodatek[PoleSzablonu::BRUTTO]->tekstWidoku(), "0,00 EUR") << "the unit follows the currency";
    // Typed after the customer was picked, so that the typed term of 21 has to win over the 14
    // days of the customer's payment form.
    s.wpisz("Termin zapłaty", "21");
    s.wpisz("Data dostawy", "3");
    s.zaznacz("Sp. w cenach brutto");
    s.nacisnij("Uwagi");
    s.wpisz("Uwagi", "Płatne z góry");
    s.nacisnij("OK");
    EXPECT_EQ(rekordy("SZABLONF").size(), 1u) << "nothing stored before the first service";

    dodajUsluge(*e, "A");
    auto n = naglowki("Nowy");
    ASSERT_EQ(n.size(), 1u);
    std::map<std::string, Value> oczekiwane = {{"OPIS", Value("Wsparcie")},    {"NAZWA_SKR", Value("NORDWIND")},
                                               {"TRANSPORT", Value("kurier")}, {"ZAPLATA", Value("przelew 14 dni")},
                                               {"TERMIN", Value(21.0)},        {"TERMIN_D", Value(3.0)},
                                               {"CENA_BRT", Value(true)},      {"WALUTA", Value("EUR")},
                                               {"TYP_FAKT", Value(3.0)},       {"UWAGI", Value("Płatne z góry")}};
    // Compared as trimmed display text, so that padding of stored text does not matter and one
    // loop serves texts, numbers and flags.
    for (const auto& [pole, wartosc] : oczekiwane) EXPECT_EQ(trim(n[0][pole].display()), wartosc.display()) << pole;
    EXPECT_EQ(n[0]["WARTOSC_D"], Value(200.0)) << "the totals stored at the focus return";
    EXPECT_EQ(n[0]["WARTOSC_F"], Value(246.0));
    EXPECT_TRUE(zablokowane(*e));
    EXPECT_FALSE(e->NaglowekAktywny);

    // A later insert writes nothing to the header; the focus return rewrites it from the fields.
    Tables::instance().session().exec("UPDATE SZABLONF SET OPIS='obcy', UWAGI='obce' WHERE rtrim(NAZWA_SZ)='Nowy'");
    // The values just written by SQL appear nowhere in the editor's fields. If "obcy" is still
    // there after the insert, the insert did not touch the header.
    ASSERT_TRUE(e->WstawTowar("01", "B"));
    EXPECT_EQ(trim(naglowki("Nowy")[0]["OPIS"].text()), "obcy");
    s.wpisz("Opis", "Wsparcie zdalne");
    s.aktywuj(e);
    n = naglowki("Nowy");
    ASSERT_EQ(n.size(), 1u);
    EXPECT_EQ(trim(n[0]["OPIS"].text()), "Wsparcie zdalne") << "new mode keeps header edits too";
    // The focus return writes the description but not the remarks, so the foreign text survives
    // here although the editor holds "Płatne z góry".
    EXPECT_EQ(n[0]["UWAGI"], Value("obce"));
    // B has quantity 0 because its line dialog was never opened after the insert.
    EXPECT_EQ(linie(), (std::vector<std::string>{"Stary A 1", "Stary B 1", "Stary C 1", "Nowy A 2", "Nowy B 0"}));
    s.nacisnij("Zakończ");
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_TRUE(s.komunikaty().empty()) << s.ostatniKomunikat();
    expectNoLeaks();
}

// Deleting the last line leaves the header in place; only the next focus return finds the template
// empty and removes it. What follows depends on the mode: a new template can be started over, an
// edited one closes.
TEST_F(EdycjaSzablonu_, AnEmptiedTemplateLosesItsHeaderAtTheFocusReturn) {
    // New mode: the editor is as new again, and a stored template's name typed then is not written.
    auto e = nowy();
    dodajUsluge(*e, "A");
    // The answer is set before the press, because the question is raised and answered within it.
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    EXPECT_EQ(naglowki("Nowy").size(), 1u) << "until the focus returns";
    s.aktywuj(e);
    EXPECT_TRUE(naglowki("Nowy").empty());
    EXPECT_TRUE(e->NaglowekAktywny);
    EXPECT_TRUE(e->Pole[PoleSzablonu::NAZWA]->isEnabled());
    EXPECT_TRUE(e->Pole[PoleSzablonu::WALUTA]->isEnabled());
    EXPECT_TRUE(e->Pole[PoleSzablonu::CENY_BRUTTO]->isEnabled());
    EXPECT_EQ(s.tekst(e->Dodatek[PoleSzablonu::NETTO]), "0,00");
    EXPECT_EQ(s.tekst(e->Dodatek[PoleSzablonu::BRUTTO]), "0,00");
    // With its header gone the editor has no record of its own. A focus return or "Zakończ" that
    // wrote by name alone would now overwrite the stored "Stary".
    s.wpisz("Nazwa szablonu", "Stary");
    s.wpisz("Opis", "nadpisany");
    s.aktywuj(e);
    s.nacisnij("Zakończ");
    EXPECT_EQ(trim(naglowki("Stary")[0]["OPIS"].text()), "stary");

    // Edit mode closes.
    szablon("Jeden", {"A"});
    auto j = edycja("Jeden");
    ASSERT_TRUE(j->pokazane());
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    EXPECT_FALSE(j->isDestroyed());
    s.aktywuj(j);
    EXPECT_TRUE(j->isDestroyed());
    EXPECT_TRUE(naglowki("Jeden").empty());
    // The three lines left are those of "Stary"; both emptied templates lost theirs.
    EXPECT_EQ(rekordy("SZABLONT").size(), 3u);
    expectNoLeaks();
}

// ABONR records name a template in NAZWA_SZ, and that name is what protects it. The protection
// covers the header and the last line, not the other lines.
TEST_F(EdycjaSzablonu_, ATemplateASubscriptionNamesKeepsItsLastLineAndHeader) {
    szablon("Jeden", {"A"});
    szablon("Bez linii", {});
    dodajRekord("ABONR", {{"NUMER", 1}, {"NAZWA", "Abonament"}, {"NAZWA_SZ", "Jeden"}});
    dodajRekord("ABONR", {{"NUMER", 2}, {"NAZWA", "Drugi"}, {"NAZWA_SZ", "Stary"}});
    dodajRekord("ABONR", {{"NUMER", 3}, {"NAZWA", "Trzeci"}, {"NAZWA_SZ", "Bez linii"}});
    auto e = edycja("Jeden");
    s.nacisnij("Usuń");
    EXPECT_EQ(s.ostatniKomunikat(), W_UZYCIU);
    s.nacisnij("Usuń szablon");
    // Exactly two messages, both refusals: neither button asked for confirmation before refusing.
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>(2, W_UZYCIU));
    EXPECT_EQ(naglowki("Jeden").size(), 1u);
    e->destroy();

    // Its lines gone all the same (another workstation), the header stays, and so does the editor.
    auto b = edycja("Bez linii");
    // An empty template would normally lose its header at this focus return and the editor would
    // close; the subscription prevents both.
    s.aktywuj(b);
    EXPECT_FALSE(b->isDestroyed());
    EXPECT_EQ(naglowki("Bez linii").size(), 1u);
    b->destroy();

    // Any line but the last one goes.
    auto st = edycja("Stary");
    // Rows count from 1, so this is B. "Stary" is named by a subscription too, yet the line may go
    // because two others remain.
    s.ustawWiersz(st->Przegladarka, 2);
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    EXPECT_EQ(s.ostatniKomunikat(), PYTANIE_USUN_USLUGE);
    EXPECT_EQ(linie(), (std::vector<std::string>{"Stary A 1", "Stary C 1", "Jeden A 1"}));
    st->destroy();
    expectNoLeaks();
}

TEST_F(EdycjaSzablonu_, DeletingTheTemplateTakesEveryLineOfItsName) {
    szablon("Inny", {"A"});
    // Its second line names goods that are gone: the line dialog cannot delete it.
    Tables::instance().session().exec(
        "UPDATE SZABLONT SET \"INDEX\"='ZNIKNAL' WHERE rtrim(NAZWA_SZ)='Stary' AND "
        "rtrim(\"INDEX\")='B'");
    auto e = edycja("Stary");
    // Forgets progress windows recorded so far, so that the counts below cover only this deletion.
    OKNOPOSTEPU::zapomnij();
    s.odpowiedz(false);
    s.nacisnij("Usuń szablon");
    EXPECT_FALSE(e->isDestroyed());
    // Three lines of "Stary" and one of "Inny": a refused question changes nothing and opens no
    // progress window.
    EXPECT_EQ(rekordy("SZABLONT").size(), 4u);
    EXPECT_TRUE(OKNOPOSTEPU::utworzone().empty());

    s.odpowiedz(true);
    s.nacisnij("Usuń szablon");
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_TRUE(naglowki("Stary").empty());
    EXPECT_EQ(linie(), std::vector<std::string>{"Inny A 1"});
    ASSERT_EQ(OKNOPOSTEPU::utworzone().size(), 1u);
    const auto& postep = *OKNOPOSTEPU::utworzone()[0];
    EXPECT_EQ(postep.tekst(), "Trwa usuwanie danych o szablonie faktury");
    // One step for each line of "Stary", including the one whose goods no longer exist.
    EXPECT_EQ(postep.kroki(), 3);
    EXPECT_EQ(postep.wykonane(), 3);
    EXPECT_TRUE(postep.isDestroyed());
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>(2, PYTANIE_USUN_SZABLON));

    // A line another workstation holds keeps the header, and the editor open.
    auto i = edycja("Inny");
    int obszar = 0;
    jakoDruga([&] {
        obszar = OTWORZZBIOR("SZABLONT");
        // Locks the record the table opens on. The deletion above left just one line, "Inny A", so
        // no seek is needed.
        ASSERT_TRUE(RECLOCK());
    });
    s.odpowiedz(true);
    s.nacisnij("Usuń szablon");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Nie udało się usunąć szablonu faktury \"Inny\": nic nie zostało usunięte. Część jego danych jest w "
              "tej chwili zablokowana w innym oknie lub przez innego użytkownika; spróbuj ponownie za chwilę.");
    EXPECT_FALSE(i->isDestroyed());
    EXPECT_EQ(naglowki("Inny").size(), 1u);
    odblokuj(obszar);
    i->destroy();
    expectNoLeaks();
}

// Without a stored service the window simply closes. With one, closing means giving the template
// up, so it asks the same question as deletion, and "no" keeps the editor open.
TEST_F(EdycjaSzablonu_, NewModesCloseControlIsAnuluj) {
    auto e = nowy();
    s.zamknij(e);
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_TRUE(s.komunikaty().empty());

    e = nowy();
    dodajUsluge(*e, "A");
    s.odpowiedz(false);
    s.zamknij(e);
    EXPECT_FALSE(e->isDestroyed());
    EXPECT_EQ(s.ostatniKomunikat(), PYTANIE_USUN_SZABLON);
    s.odpowiedz(true);
    s.zamknij(e);
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_TRUE(naglowki("Nowy").empty());
    EXPECT_EQ(rekordy("SZABLONT").size(), 3u);
    expectNoLeaks();
}

TEST_F(EdycjaSzablonu_, TheHeaderOfANewTemplateIsStoredUnderItsSectionOrNotAtAll) {
    // Lines that outlived an earlier template of the name are not adopted.
    linia("Sierota", "C", 5);
    auto e = nowy("Sierota");
    dodajUsluge(*e, "A");
    // The old line "Sierota C 5" is gone. Had it been kept, the new template would have started
    // with a service nobody added to it.
    EXPECT_EQ(linie(), (std::vector<std::string>{"Stary A 1", "Stary B 1", "Stary C 1", "Sierota A 2"}));
    e->destroy();

    struct Przypadek {
        const char* nazwa;
        std::function<void()> przeszkoda;
        std::string komunikat;
    };
    // The order matters. "Zajęty" needs a working insert, so it comes before the trigger that
    // aborts inserts. The last case drops that trigger and creates another under the same name,
    // which lets the append succeed and only the update after it fail.
    const Przypadek przypadki[] = {
        {"Zajęty", [&] { jakoDruga([] {
                             dodajRekord("SZABLONF", {{"NAZWA_SZ", "Zajęty"}, {"OPIS", "obcy"}});
                         }); },
         "Szablon faktury o takiej nazwie już istnieje."},
        {"Sekcja", [&] { jakoDruga([] { SEKCJASIECIOWA::wejdz(EdycjaSzablonuFaktury::sekcjaNazwy("Sekcja")); }); },
         "Szablon faktury \"Sekcja\" jest w tej chwili zmieniany w innym oknie lub na innym stanowisku. Spróbuj "
         "ponownie, gdy tamte zmiany się zakończą."},
        {"Dopisanie",
         [] {
             Tables::instance().session().exec(
                 "CREATE TRIGGER nie BEFORE INSERT ON SZABLONF BEGIN SELECT RAISE(ABORT, 'nie'); END");
         },
         NIE_ZAPISANO},
        {"Zapis",
         [] {
             Tables::instance().session().exec(
                 "DROP TRIGGER IF EXISTS nie; CREATE TRIGGER nie BEFORE UPDATE ON "
                 "SZABLONF BEGIN SELECT RAISE(ABORT, 'nie'); END");
         },
         NIE_ZAPISANO},
    };
    for (const Przypadek& p : przypadki) {
        auto n = nowy(p.nazwa);
        // The obstacle appears after the name was typed, so the refusal has to come from the
        // insert itself and not from an earlier check of the name.
        p.przeszkoda();
        EXPECT_FALSE(n->WstawTowar("01", "A")) << p.nazwa;
        EXPECT_EQ(s.ostatniKomunikat(), p.komunikat) << p.nazwa;
        EXPECT_TRUE(n->NaglowekAktywny) << p.nazwa;
        EXPECT_TRUE(n->Pole[PoleSzablonu::NAZWA]->isEnabled()) << p.nazwa;
        // The three lines of "Stary" and "Sierota A". A refused header must stop the line as well,
        // or it would belong to no template.
        EXPECT_EQ(rekordy("SZABLONT").size(), 4u) << p.nazwa << ": no line inserted";
        n->destroy();
    }
    EXPECT_EQ(naglowki("Zajęty").size(), 1u);
    EXPECT_TRUE(naglowki("Dopisanie").empty());
    EXPECT_TRUE(naglowki("Zapis").empty()) << "the blank record the append left is gone";
    // "Stary", "Sierota" and "Zajęty". Destroying the editor of "Sierota" closed it without
    // deleting what it had stored.
    EXPECT_EQ(rekordy("SZABLONF").size(), 3u);
    Tables::instance().session().exec("DROP TRIGGER nie");
    jakoDruga([] { SEKCJASIECIOWA::opusc(EdycjaSzablonuFaktury::sekcjaNazwy("Sekcja")); });

    // "Dodaj" checks the name first.
    auto d = nowy("   ");
    s.nacisnij("Dodaj");
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę podać nazwę szablonu faktury.");
    s.wpisz("Nazwa szablonu", "Stary");
    // Moves the focus off the name, so that finding it there afterwards proves the refusal put it
    // back.
    s.kliknij("Opis");
    s.nacisnij("Dodaj");
    EXPECT_EQ(s.ostatniKomunikat(), "Szablon faktury o takiej nazwie już istnieje.");
    EXPECT_EQ(s.fokus(), d->Pole[PoleSzablonu::NAZWA]);
    expectNoLeaks();
}

// Two kinds of write meet the lock. Totals are saved in passing, so a failure is told once and
// retried at later focus returns. "Zakończ" saves the user's edits, so a failure keeps the editor
// open with them.
TEST_F(EdycjaSzablonu_, ARefusedLockIsToldOnceAndNothingIsLostQuietly) {
    const char* const WARTOSCI =
        "Nie można zapisać wartości szablonu faktury, ponieważ szablon jest w tej chwili "
        "zablokowany przez innego użytkownika. Zostaną zapisane, gdy szablon zostanie "
        "zwolniony.";
    const char* const ZMIANY =
        "Nie można zapisać zmian, ponieważ szablon faktury jest w tej chwili zablokowany "
        "przez innego użytkownika. Spróbuj ponownie za chwilę.";
    auto e = edycja("Stary");
    // Three lines of 1 × 10 give 30, which replaced the 1 the fixture had stored.
    EXPECT_EQ(naglowki("Stary")[0]["WARTOSC_D"], Value(30.0)) << "the totals stored as the editor opened";
    const int obszar = zablokujNaglowek("Stary");
    for (int i = 0; i < 3; ++i) s.aktywuj(e);
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{WARTOSCI});
    EXPECT_EQ(s.tekst(e->Dodatek[PoleSzablonu::NETTO]), "30,00") << "shown all the same";
    s.wpisz("Opis", "nowy opis");
    s.nacisnij("Zakończ");
    EXPECT_EQ(s.ostatniKomunikat(), ZMIANY);
    EXPECT_FALSE(e->isDestroyed());

    odblokuj(obszar);
    // The stored total is already 30, so it is spoiled first; otherwise a focus return that saved
    // nothing would pass too.
    Tables::instance().session().exec("UPDATE SZABLONF SET WARTOSC_D=1 WHERE rtrim(NAZWA_SZ)='Stary'");
    s.aktywuj(e);
    EXPECT_EQ(naglowki("Stary")[0]["WARTOSC_D"], Value(30.0));
    s.nacisnij("Zakończ");
    EXPECT_TRUE(e->isDestroyed());
    EXPECT_EQ(trim(naglowki("Stary")[0]["OPIS"].text()), "nowy opis");
    EXPECT_EQ(s.komunikaty().size(), 2u);
    expectNoLeaks();
}

TEST_F(EdycjaSzablonu_, ALineThatCannotBeOpenedSaysWhyAndAHeldLineKeepsItsDialog) {
    const std::string zmien = "Nie można teraz zmienić tej usługi w szablonie faktury: ";
    const std::string usun = "Nie można teraz usunąć tej usługi z szablonu faktury: ";
    auto e = edycja("Stary");
    struct Przypadek {
        long wiersz;
        std::function<void()> przeszkoda;
        std::string dlaczego;
    };
    const Przypadek przypadki[] = {
        {1, [&] { jakoDruga([] { SEKCJASIECIOWA::wejdz("Zmiana stanu towaru \"A\" z magazynu \"01\""); }); },
         "jej dane zmienia w tej chwili inny użytkownik albo inne okno. Spróbuj ponownie za chwilę."},
        {2, [] { XQLDELETE("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {Value("01"), Value("B")}); },
         "usługa została usunięta z kartoteki."},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.wiersz);
        p.przeszkoda();
        s.ustawWiersz(e->Przegladarka, p.wiersz);
        s.nacisnij("Zmień");
        EXPECT_EQ(s.aktywne(), e);
        EXPECT_EQ(s.ostatniKomunikat(), zmien + p.dlaczego);
        s.odpowiedz(true);
        s.nacisnij("Usuń");
        EXPECT_EQ(s.ostatniKomunikat(), usun + p.dlaczego);
        EXPECT_EQ(linie().size(), 3u);
    }
    jakoDruga([] { SEKCJASIECIOWA::opusc("Zmiana stanu towaru \"A\" z magazynu \"01\""); });

    // A line that another workstation keeps locked: OK says so, writes nothing and keeps what was typed.
    s.ustawWiersz(e->Przegladarka, 3);
    s.nacisnij("Zmień");
    auto d = s.aktywne();
    ASSERT_EQ(d->tytul(), "Podaj cenę oraz ilość");
    int obszar = 0;
    jakoDruga([&] {
        long rekord = 0;
        {
            // The query serves only to find the record number of line C. It ends with its block,
            // and the lock is then taken in a separately opened area, which stays open until
            // odblokuj.
            Zapytanie z("FROM SZABLONT WHERE NAZWA_SZ={1} AND INDEX={2}", {Value("Stary"), Value("C")});
            rekord = RecNo();
        }
        obszar = OTWORZZBIOR("SZABLONT");
        DbGoto(rekord);
        ASSERT_TRUE(RECLOCK());
    });
    s.wpisz("Ilość", "5");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Rekord jest używany przez innego użytkownika. Zmiany tego rekordu nie zostaną zapisane.");
    EXPECT_EQ(s.aktywne(), d);
    EXPECT_EQ(s.tekst("Ilość"), "5,000 jm.");
    EXPECT_EQ(linie(), (std::vector<std::string>{"Stary A 1", "Stary B 1", "Stary C 1"}));
    odblokuj(obszar);
    // The same dialog is confirmed again without retyping: the 5 kept in the field is what gets
    // stored.
    s.nacisnij("OK");
    EXPECT_EQ(linie(), (std::vector<std::string>{"Stary A 1", "Stary B 1", "Stary C 5"}));
    e->destroy();
    expectNoLeaks();
}

// "Pusty" is here because edit mode would delete a header without lines at the focus return.
// Preview must leave it, and must show the stored 1 and 2 for "Stary" rather than a recalculated
// 30.
TEST_F(EdycjaSzablonu_, PreviewWritesNothing) {
    szablon("Pusty", {});
    for (const char* nazwa : {"Stary", "Pusty"}) {
        auto e = EdycjaSzablonuFaktury::nowy(Value(), true, std::nullopt, Value(nazwa));
        STABLEEVENTS();
        EXPECT_EQ(e->tytul(), std::string("Podgląd szablonu faktury ") + nazwa);
        EXPECT_EQ(s.fokus(), e->Ramka->Przycisk[2]) << "on \"Uwagi\"";
        EXPECT_EQ(s.tekst(e->Dodatek[PoleSzablonu::NETTO]), "1,00") << "the stored totals";
        EXPECT_EQ(s.tekst(e->Dodatek[PoleSzablonu::BRUTTO]), "2,00");
        s.wpisz("Opis", "zmieniony");
        s.wybierz("Kontrahent", "NORDWIND");
        EXPECT_EQ(trim(s.wartosc("Forma transportu").text()), "") << "no customer defaults";
        s.aktywuj(e);
        s.zamknij(e);
        EXPECT_TRUE(e->isDestroyed());
    }
    for (const char* nazwa : {"Stary", "Pusty"}) {
        auto n = naglowki(nazwa);
        ASSERT_EQ(n.size(), 1u) << nazwa;
        EXPECT_EQ(n[0]["WARTOSC_D"], Value(1.0));
        EXPECT_EQ(trim(n[0]["OPIS"].text()), "stary");
    }
    // A name with no stored template gives an editor that is never shown, and no message.
    EXPECT_FALSE(EdycjaSzablonuFaktury::nowy(Value(), true, std::nullopt, Value("Brak"))->pokazane());
    EXPECT_TRUE(s.komunikaty().empty());
    expectNoLeaks();
}

TEST_F(EdycjaSzablonu_, EachModeHasItsButtonsAndFixedAnswers) {
    using Przycisk = std::tuple<std::string, std::optional<int>, std::optional<int>, std::optional<int>>;
    // Keeps the order of the buttons, so the comparisons below check their positions as well as
    // caption, icon, number and key.
    auto przyciski = [](const EdycjaSzablonuFaktury& e) {
        std::vector<Przycisk> out;
        for (const auto& p : e.Ramka->Przycisk) out.emplace_back(p->podpis(), p->ikona(), p->numer(), p->klawisz());
        return out;
    };
    const Przycisk dodaj{"Dodaj", 6, 1362, Klawisz::F2}, zmien{"Zmień", 8, 1363, Klawisz::F3},
        usun{"Usuń", 12, 1364, Klawisz::F4}, uwagi{"Uwagi", 10, 1600, Klawisz::F9},
        drukuj{"Drukuj", 4, 1360, Klawisz::F5}, zakoncz{"Zakończ", 9, 1365, Klawisz::F10};
    auto p = EdycjaSzablonuFaktury::nowy(Value("okno"), true, std::nullopt, Value("Stary"));
    EXPECT_EQ(przyciski(*p), (std::vector<Przycisk>{drukuj, uwagi, {"OK", 9, 1361, Klawisz::F10}}));
    EXPECT_EQ(p->Ramka->rozmieszczenie(), 2);
    EXPECT_EQ(p->rodzicOkna(), Value("okno"));
    EXPECT_EQ(p->liczbaInit(), Value(240));
    EXPECT_EQ(p->numerInit(), Value(85));
    s.nacisnij("Drukuj");
    ASSERT_FALSE(zleceniaWydruku().empty());
    EXPECT_EQ(zleceniaWydruku().back().rodzaj, "S") << "the template printout, given the editor";
    EXPECT_EQ(zleceniaWydruku().back().dokumenty.size(), 1u);
    auto e = edycja("Stary");
    EXPECT_EQ(e->tytul(), "Edycja szablonu faktury Stary");
    EXPECT_EQ(przyciski(*e),
              (std::vector<Przycisk>{
                  dodaj, zmien, usun, uwagi, drukuj, {"   Usuń szablon", 12, 1366, std::nullopt}, zakoncz}));
    EXPECT_EQ(s.fokus(), e->Przegladarka);
    EXPECT_TRUE(zablokowane(*e));
    EXPECT_EQ(trim(e->numerDokumentu().text()), "Stary");
    EXPECT_EQ(e->symbolDokumentu(), Value("   "));
    EXPECT_EQ(e->wywolaj("preferowanaCena", {}), Value(1.0));
    EXPECT_EQ(e->wywolaj("kolejnyWolny", {}), Value());
    EXPECT_EQ(e->pobierzZmienna("terminZaplaty"), Value(7.0));
    EXPECT_EQ(e->pobierzZmienna("kontrahent"), Value("NORDWIND"));
    EXPECT_THROW(e->wywolaj("usunNaglowek", {}), RuntimeError);  // hidden

    // Set before the next editor is created, so that one is built for a company outside VAT, while
    // the two above were built without this setting.
    UstawZmiennaPubliczna("oFirma.CzyWVAT", Value(false));
    auto n = EdycjaSzablonuFaktury::nowy();
    EXPECT_EQ(n->tytul(), "Wprowadzanie nowego szablonu faktury");
    EXPECT_EQ(przyciski(*n),
              (std::vector<Przycisk>{dodaj, zmien, usun, uwagi, drukuj, zakoncz, {"Anuluj", 24, 1366, std::nullopt}}));
    EXPECT_EQ(n->Ramka->rozmieszczenie(), 4);
    EXPECT_EQ(s.fokus(), n->Pole[PoleSzablonu::NAZWA]);
    EXPECT_FALSE(n->Pole[PoleSzablonu::CENY_BRUTTO]->isVisible()) << "no gross flag for a company outside VAT";
    // Outside VAT there is no separate net total and this pointer is null, so code that uses it
    // must check first. The view shows "Razem" instead.
    EXPECT_EQ(n->Dodatek[PoleSzablonu::NETTO], nullptr);
    EXPECT_NE(s.widok(n).find("Razem"), std::string::npos);
    e->destroy();
    expectNoLeaks();
}

}  // namespace
