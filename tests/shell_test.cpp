/*
 * Feeds command lines as text into a fresh shell session and compares the printed output, the exit
 * code and the number of failed commands with what is expected. The fixture builds the sample
 * company on a fixed date before a test starts, and the class lookup at the top tells the
 * interpreter which classes a line may name. Output gathers in one stream across the sessions of a
 * test, so a test that runs several has to clear it before looking for text that an earlier
 * session could also have printed. Stored data and the current date live outside the session and
 * carry over to the next one.
 */
#include <filesystem>
#include <sstream>

#include "demo/czytnik_linii.h"
#include "demo/interpreter.h"
#include "demo/powloka.h"
#include "harness/sample_company.h"
#include "host/biblioteki/Wydruki.h"
#include "module/entry.h"
#include "tests/fixture.h"

namespace fs = std::filesystem;

namespace {

// The module's classes by their class functions' names, then the host libraries', as the demo host
// finds them.
const Klasa* klasa(const std::string& wielkimi, bool& eksportowana) {
    // The caller passes the name already in upper case; the module's own names are upper-cased
    // here to match. The module is asked first, so its class wins over a library class of the same
    // name.
    for (const std::string& n : nazwyKlasModulu())
        if (upperPl(n) == wielkimi) {
            eksportowana = true;
            return klasaModulu(n);
        }
    // A library class counts as exported as soon as it is found, so the flag is false only
    // together with a null result.
    const Klasa* k = klasaBiblioteki(wielkimi);
    eksportowana = k != nullptr;
    return k;
}

class Powloka_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The company and the current date use the same day. The expected invoice numbers, such as
        // FA/2/12/2026, take their month and year from it.
        zbudujPrzykladowaFirme(Date::fromParts(2026, 12, 27));
        setToday(Date::fromParts(2026, 12, 27));
        // Files left by a run that ended before TearDown would otherwise satisfy the checks that a
        // print was written.
        fs::remove_all(katalogWydrukow());
    }
    void TearDown() override {
        fs::remove_all(katalogWydrukow());
        HostTest::TearDown();
    }

    // Runs the lines in a session of their own, as a script or as typed at a terminal; gives its
    // exit code, and what it printed goes to `wyjscie`.
    int uruchom(const std::string& linie, bool interaktywna = false) {
        // A new interpreter per call starts the failure count from zero, while the tables and the
        // date set by `today` stay as the last session left them.
        Interpreter interpreter(wyjscie, klasa);
        interpreter.setSqlTimeout(czasSql);
        // Declared before the reader that is built on it, so it is destroyed after the reader.
        std::istringstream wejscie(linie);
        auto czytnik = CzytnikLinii::zeStrumienia(wejscie, interaktywna ? &wyjscie : nullptr);
        const int kod = Powloka(interpreter, *czytnik, wyjscie, interaktywna, false).uruchom();
        // Read after the session has ended and before the interpreter goes out of scope, so a test
        // can check the count beside the exit code.
        bledy = interpreter.failures();
        return kod;
    }
    std::string wypisane() const { return wyjscie.str(); }
    bool wypisal(const std::string& tekst) const { return wypisane().find(tekst) != std::string::npos; }
    // The search resumes one character after the last match, so overlapping matches count: "aa"
    // occurs twice in "aaa".
    std::size_t ileRazy(const std::string& tekst) const {
        std::size_t n = 0;
        for (auto i = wypisane().find(tekst); i != std::string::npos; i = wypisane().find(tekst, i + 1)) ++n;
        return n;
    }

    std::ostringstream wyjscie;
    // Handed to the interpreter when a session starts, so a test that wants a shorter limit sets
    // it before calling uruchom.
    std::chrono::milliseconds czasSql{10000};
    int bledy = 0;
};

TEST_F(Powloka_, RowNumbersCountTheWholeListAndPickAloneTakesTheMarkedRow) {
    // After a search the row found is the marked one and the first on the page; row N still counts
    // from the first row of the list.
    uruchom(R"(open ZestawienieSzablonowFaktur
press "Edytuj"
press "Dodaj"
row 99
row 0
pick -1
row x
press "Wyszukaj"
type "Szukany tekst" "SZKOL"
press "Szukaj"
pick
expect window "Podaj cenę oraz ilość"
expect field "Indeks" "SZKOLENIE"
press "Anuluj"
press "Dodaj"
press "Wyszukaj"
type "Szukany tekst" "SZKOL"
press "Szukaj"
row 2
pick
expect field "Indeks" "HOSTING"
)");
    // The four failures are `row 99`, `row 0`, `pick -1` and `row x`. The count also shows that
    // the lines after them ran without an error.
    EXPECT_EQ(bledy, 4) << wypisane();
    for (const char* n : {"99", "0", "-1"})
        EXPECT_TRUE(wypisal("error: no row " + std::string(n) +
                            ": the list has 7 rows (N counts from its first row, 1 to 7)\n"))
            << n << "\n"
            << wypisane();
    EXPECT_TRUE(wypisal("error: not a row number: x\n"));
}

TEST_F(Powloka_, AQuestionIsPutToAPersonAtATerminalAndIsAnErrorInAScript) {
    // At a terminal: a reply that is neither yes nor no is asked again.
    EXPECT_EQ(uruchom(R"(open ZestawienieSzablonowFaktur
row 3
press "Usuń"
może
t
sql "SELECT NAZWA_SZ FROM SZABLONF WHERE rtrim(NAZWA_SZ)='Wsparcie EUR'"
expect rows 0
)",
                      true),
              0);
    EXPECT_EQ(bledy, 0) << wypisane();
    EXPECT_TRUE(wypisal("[Pytanie] Czy jesteś pewien, że chcesz usunąć szablon faktury \"Wsparcie EUR\"\n"))
        << wypisane();
    // Asked once before "może" and once more before "t".
    EXPECT_EQ(ileRazy("Tak czy Nie (t/n)? "), 2u);
    EXPECT_TRUE(wypisal("[Informacja] Szablon faktury \"Wsparcie EUR\" został pomyślnie usunięty."));

    // In a script an answer must come first; without one nothing is deleted.
    wyjscie.str("");
    EXPECT_EQ(uruchom(R"(open ZestawienieSzablonowFaktur
row 2
press "Usuń"
sql "SELECT NAZWA_SZ FROM SZABLONF WHERE rtrim(NAZWA_SZ)='Szkolenie z kawą'"
expect rows 1
)"),
              1);
    EXPECT_EQ(bledy, 1);
    EXPECT_TRUE(wypisal("line 3: error: unexpected question: Czy jesteś pewien")) << wypisane();
}

TEST_F(Powloka_, QuitExitOrTheEndOfInputEndTheSessionAndOnlyAScriptFailsOnAMistake) {
    // The exit code and the failure count are separate because a mistake at a terminal is counted
    // and still ends with code 0.
    struct Przypadek {
        const char* linie;
        bool interaktywna;
        int kod;
        int bledy;
    };
    const Przypadek przypadki[] = {
        {"bogus\nquit\nbogus\n", false, 1, 1},
        {"help\nexit\nbogus\n", false, 0, 0},
        {"bogus\nexit\nbogus\n", true, 0, 1},
        {"bogus\n", true, 0, 1},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.linie);
        // Without this, text printed by an earlier case could satisfy or spoil the checks of this
        // one.
        wyjscie.str("");
        EXPECT_EQ(uruchom(p.linie, p.interaktywna), p.kod);
        EXPECT_EQ(bledy, p.bledy);
        // Where there is a third line it follows `quit` or `exit`, so an error naming it would
        // mean the session read on.
        EXPECT_FALSE(wypisal("line 3")) << wypisane();
        EXPECT_EQ(wypisal("command(s) failed"), p.kod != 0);
    }
}

TEST_F(Powloka_, OpenChooseAndPressListWhatThereIsAndHintsNameOnlyNearWords) {
    struct Przypadek {
        const char* linie;
        std::string wypisane;
    };
    // The first four cases repeat `open` and look for a different part of its list. The last two
    // differ in the hint: "qiut" is close to "quit", "bogus" is close to no command and gets no
    // suggestion.
    const Przypadek przypadki[] = {
        {"open\n",
         "The module's entry windows (open CLASS):\n  ZestawienieSzablonowFaktur       the invoice templates"},
        {"open\n", "\n  ZestawienieAbonamentow           the subscriptions"},
        {"open\n", "\n  ZestawienieZaleglychAbonamentow  every subscription's next run date"},
        {"open\n", "\n  HistoriaAbonamentu               the invoices that runs issued"},
        {"open ZestawienieSzablonow\n",
         "error: the module has no class function ZESTAWIENIESZABLONOW; did you mean "
         "\"ZestawienieSzablonowFaktur\"? (open alone lists the entry windows)\n"},
        {"new ea EdycjaAbonamentu\nchoose \"Typ\" \"co miesiąc\"\n",
         "error: no item co miesiąc in the list; its items: \"raz na N dni\", \"każdego N-tego dnia miesiąca\", "
         "\"ostatniego dnia miesiąca\"\n"},
        {"new ed EdycjaSzablonuFaktury\nchoose \"Kontrahent\" \"MEDIK\"\n",
         "error: no MEDIK in the register KLIENT; nearest: \"MEDIKA\"\n"},
        {"new ed EdycjaSzablonuFaktury\npress \"Zapisz\"\n",
         "error: no button \"Zapisz\" in \"Wprowadzanie nowego szablonu faktury\"; its buttons: \"Dodaj\", \"Zmień\", "
         "\"Usuń\", \"Uwagi\", \"Drukuj\", \"Zakończ\", \"Anuluj\"\n"},
        {"qiut\n", "error: unknown command qiut; did you mean quit? (help lists them)\n"},
        {"bogus\n", "error: unknown command bogus (help lists them)\n"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.linie);
        wyjscie.str("");
        uruchom(p.linie);
        EXPECT_TRUE(wypisal(p.wypisane)) << wypisane();
        // The cases that create or open a window have no line that closes it, so the host is reset
        // before the next one.
        resetHost();
    }
}

TEST_F(Powloka_, AWindowAnswersTheMembersOfItsBaseBySend) {
    // The line dialog is a dialog, the history list a list window, its list a temporary array browser.
    EXPECT_EQ(uruchom(R"(new d EdycjaTowarowSzablonu "Szkolenie z kawą" 1
send d setTitle "X"
expect window "X"
send d destroy
new h HistoriaAbonamentu nil
send h setTitle "Y"
expect window "Y"
new l PrzegladarkaAbonamentu @h.drawingarea @h {5,92}
send l jestPusta
)"),
              0)
        << wypisane();
    EXPECT_EQ(bledy, 0);
    // The browser was created directly and has no customers, so its answer is the logical true,
    // printed as .T. after the echoed line.
    EXPECT_TRUE(wypisal("> send l jestPusta\n=> .T.")) << wypisane();
}

TEST_F(Powloka_, EachPrintingActionSaysWhatItWroteOrWhyNothing) {
    const std::string katalog = katalogWydrukow().string();
    // Two customers on one subscription give two invoices, numbered 1 and 2. The first "Faktura"
    // comes before "Wszystko" has marked anything, which is why it prints nothing.
    uruchom(R"(insert ABONR NUMER=1 NAZWA="Serwis" NAZWA_SZ="Obsługa informatyczna" TYP_CYKL=3 DZIEN=0
insert ABON NUMER=1 NAZWA_SKR="MEDIKA"
insert ABON NUMER=1 NAZWA_SKR="PIEKARNIA ŁAN"
open ZestawienieAbonamentow
press "Realizuj"
press "OK"
press "OK"
press "OK"
expect window "Drukowanie faktur"
press "Faktura"
press "Wszystko"
press "Faktura"
press "E-mail"
press "Koperta"
press "Zamknij"
press "Edytuj"
press "Drukuj"
)");
    EXPECT_EQ(bledy, 0) << wypisane();
    for (const std::string& l : {
             // Spelled as std::string because the other elements are strings built by joining; a
             // bare literal here would leave the braced list without one common type.
             std::string("[Wydruk] Nic nie zostało wydrukowane: nie zaznaczono żadnej faktury.\n"),
             "[Wydruk] Faktury wydrukowane do plików (2) w " + katalog +
                 ": faktury/FA_1_12_2026_MEDIKA.txt, faktury/FA_2_12_2026_PIEKARNIA_LAN.txt\n",
             "[Niepowodzenie] Kontrahent PIEKARNIA ŁAN nie ma adresu e-mail; faktura FA/2/12/2026 nie została "
             "wysłana.\n[Wydruk] E-maile zapisane w skrzynce nadawczej (1) w " +
                 katalog + ": poczta/FA_1_12_2026_MEDIKA.eml (do rejestracja@medika.pl)\n",
             "[Wydruk] Koperty wydrukowane do plików (2) w " + katalog +
                 ": koperty/FA_1_12_2026_MEDIKA.txt, koperty/FA_2_12_2026_PIEKARNIA_LAN.txt\n",
             "[Wydruk] Abonament wydrukowany do pliku w " + katalog + ": abonamenty/abonament_1_Serwis.txt\n",
         })
        EXPECT_TRUE(wypisal(l)) << l << "\nnot in\n" << wypisane();
    // The messages alone would not prove a write, so one file of each kind is looked up on disk.
    // In the names the space becomes an underscore and Ł becomes L.
    for (const char* plik : {"faktury/FA_1_12_2026_MEDIKA.txt", "poczta/FA_1_12_2026_MEDIKA.eml",
                             "koperty/FA_2_12_2026_PIEKARNIA_LAN.txt", "abonamenty/abonament_1_Serwis.txt"})
        EXPECT_TRUE(fs::exists(katalogWydrukow() / plik)) << plik;
}

TEST_F(Powloka_, TodayTakesBothDateFormsAndADateFieldNamesTheFormItTakes) {
    uruchom("today 2027-01-15\n");
    EXPECT_EQ(Today(), Date::fromParts(2027, 1, 15));
    uruchom("today 31.12.2026\n");
    EXPECT_EQ(Today(), Date::fromParts(2026, 12, 31));
    uruchom(R"(today 31.02.2027
today 2027/01/15
open ZestawienieSzablonowFaktur
press "Realizuj"
type "Data dostawy" 2027-01-15
)");
    // Both faulty lines leave the date as the previous session set it.
    EXPECT_EQ(Today(), Date::fromParts(2026, 12, 31));
    EXPECT_EQ(bledy, 3);
    EXPECT_TRUE(wypisal("line 1: error: not a date: 31.02.2027 (there is no such day)\n")) << wypisane();
    EXPECT_TRUE(wypisal("line 2: error: today takes a date: YYYY-MM-DD or DD.MM.YYYY, found 2027/01/15\n"));
    EXPECT_TRUE(wypisal("line 5: error: not a date: 2027-01-15 (the field takes DD.MM.YYYY)\n"));
}

TEST_F(Powloka_, AnSqlReadIsStoppedInTimeAndPrintsWithinBounds) {
    czasSql = std::chrono::milliseconds(200);
    // The raw string needs its own delimiter because `zeroblob(1000000000)"` contains the two
    // characters that would end a plain one. The first query never ends by itself; the third gives
    // 5000 rows of 300 characters.
    uruchom(R"sql(sql "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM r) SELECT count(*) FROM r"
sql "SELECT zeroblob(1000000000)"
sql "WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x+1 FROM r LIMIT 5000) SELECT x, printf('%.*c', 300, 'a') AS t FROM r"
expect rows 5000
)sql");
    EXPECT_EQ(bledy, 2) << wypisane();
    EXPECT_TRUE(wypisal("line 1: error: sql: the query ran longer than 0.2 s and was stopped\n")) << wypisane();
    EXPECT_TRUE(wypisal("line 2: error: sql: a value is longer than the 1000000 bytes a query may give\n"));
    // Printing stops at 1000 rows and cuts the 300 characters to 200, yet `expect rows 5000`
    // passes because it counts the whole result.
    EXPECT_TRUE(wypisal("\n1000 | " + std::string(200, 'a') + "…\n(5000 rows; the first 1000 shown)\n"));
    EXPECT_FALSE(wypisal("\n1001 | "));
    EXPECT_TRUE(wypisal("(values longer than 200 characters are cut at …)\n"));
}

}  // namespace
