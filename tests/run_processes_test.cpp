// Runs on a database file in processes of their own, as workstations run them: one killed in the
// middle and run again, and two running different subscriptions at once.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "host/biblioteki/WierszNumeracji.h"
#include "host/okna/core.h"
#include "host/tables/tables.h"
#include "subscriptions/RealizujAbonament.h"
#include "templates/StrukturaSzablonu.h"
#include "tests/fixture.h"

namespace {

// The checks in wszystkieCale spell this day out as '2025-03-14' in their SQL, so the two have to
// change together.
const Date MARZEC = Date::fromParts(2025, 3, 14);
// The kill points below stay under this number: the highest, 39, leaves one customer for the
// second run.
constexpr int KLIENTOW = 40;
constexpr int LINII = 3;

// Adding 100 keeps the number at three digits, so 1 to 40 give A101 to A140 and sort as text in
// the same order as they count.
std::string klient(const char* przedrostek, int i) { return przedrostek + std::to_string(100 + i); }

class RunProcesses_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // mkdtemp writes the directory's name over the six X in place, so the template has to be a
        // writable array and not a string literal.
        char tmpl[] = "/tmp/abon-runs-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        setToday(MARZEC);
    }
    void TearDown() override {
        HostTest::TearDown();
        // Takes the databases of all the cases at once, with whatever files the database library
        // left beside them.
        std::filesystem::remove_all(dir_);
    }

    // A fresh database file with two subscriptions of KLIENTOW customers each on one template.
    void przygotuj(int ktora) {
        // The file of the case before is closed first. The number in the name then gives a path
        // not used in this directory yet, so no invoice of an earlier case is counted in a later
        // one.
        Tables::instance().close();
        path_ = dir_ + "/abon" + std::to_string(ktora) + ".db";
        Tables::instance().openDatabase(path_);
        // One transaction around the whole seeding. It has to be committed before uruchom, since
        // the child reads the rows over a connection of its own and sees committed ones.
        Tables::instance().session().exec("BEGIN");
        dodajRekord("SZABLONF", {{"NAZWA_SZ", "Serwis"}, {"ZAPLATA", "przelew"}});
        for (int l = 1; l <= LINII; ++l) {
            const std::string index = "USL-" + std::to_string(l);
            dodajRekord("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", index}, {"NAZWA", "Usługa"}, {"STAWKAVAT", 23}});
            dodajRekord("SZABLONT", {{"NAZWA_SZ", "Serwis"},
                                     {"MAGAZYN", "01"},
                                     {"INDEX", index},
                                     {"CENA", 10 * l},
                                     {"ILOSC", 1},
                                     {"STAWKAVAT", 23}});
        }
        // Subscription 1 gets the A names and subscription 2 the B names. No customer belongs to
        // both, which is why the checks may look a customer's invoices up by NAZWA_SKR alone.
        for (int numer : {1, 2}) {
            dodajRekord(
                "ABONR",
                {{"NUMER", numer}, {"NAZWA", "Abonament"}, {"TYP_CYKL", 1}, {"DZIEN", 30}, {"NAZWA_SZ", "Serwis"}});
            for (int i = 1; i <= KLIENTOW; ++i) {
                const std::string n = klient(numer == 1 ? "A" : "B", i);
                dodajRekord("KLIENT", {{"NAZWA_SKR", n}, {"NAZWA_PEL", "Klient " + n}});
                dodajRekord("ABON", {{"NUMER", numer}, {"NAZWA_SKR", n}});
            }
        }
        Tables::instance().session().exec("COMMIT");
    }

    static std::shared_ptr<StrukturaSzablonu> wartosci() {
        auto w = StrukturaSzablonu::nowy("Serwis");
        w->dataFaktury = MARZEC;
        return w;
    }

    // A workstation of its own that runs every customer of the subscription; it is not waited for.
    pid_t uruchom(int numer) {
        // The parent returns here at once with the child's pid. The child goes on below and leaves
        // through _exit, so it never returns into the test and runs none of the exit handlers or
        // static destructors it inherited.
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        // The parent's connection is not touched here: the child's session is its own.
        Session sesja(path_);
        // Within the lambda the tables work on sesja, so the query, the run and its writes go over
        // the child's connection.
        Tables::instance().asSession(sesja, [&] {
            auto lista = Przegladarka::nowy(nullptr);
            {
                // FieldGet reads from the record the query stands on, so the name has to be taken
                // inside this loop.
                Zapytanie abon("FROM ABON WHERE NUMER={1}", {Value(numer)});
                while (abon.nastepny())
                    lista->aArray->push_back(WierszNumeracji::automatyczny(FieldGet("NAZWA_SKR").text()));
            }
            // Starts at the write and skips the windows: with automatic rows there is nothing for
            // a user to answer.
            auto run = RealizujAbonament::nowy();
            run->numer = numer;
            run->nazwaSzablonu = "Serwis";
            run->utworzFaktury(wartosci(), lista);
        });
        ::_exit(0);
    }

    // For queries of one number: it takes the first cell of the first row. A count(*) without
    // grouping gives one row even over an empty table, so at(0) finds it.
    static long liczba(const std::string& sql) {
        const auto w = Tables::instance().session().odczytaj(sql);
        return static_cast<long>(w.wiersze.at(0).at(0).number());
    }

    // No invoice of the database lacks a part: every one has all its lines, their goods transactions
    // and its history record, and its customer's last-run date; no part stands without its invoice.
    void wszystkieCale() {
        // Ties a part, aliased x, to its document, aliased d, by the four fields of the document
        // key. Queries that use it have to keep these two aliases.
        const std::string klucz =
            "x.ROK = d.ROK AND x.SYMBOL = d.SYMBOL AND x.MIESIAC = d.MIESIAC AND x.NUMER = d.NUMER";
        // Counts the invoices whose number of lines differs from LINII, so both a lost and a
        // doubled line show. Zero is also the answer when no invoice is stored, as after a very
        // early kill.
        EXPECT_EQ(liczba("SELECT count(*) FROM OBROTYD d WHERE (SELECT count(*) FROM OBROTYP x WHERE " + klucz +
                         ") <> " + std::to_string(LINII)),
                  0);
        EXPECT_EQ(liczba("SELECT count(*) FROM OBROTYD d WHERE (SELECT count(*) FROM TRANSAKC x WHERE " + klucz +
                         ") <> " + std::to_string(LINII)),
                  0);
        EXPECT_EQ(liczba("SELECT count(*) FROM OBROTYD d WHERE (SELECT count(*) FROM ABONH x WHERE x.ROK = d.ROK AND "
                         "x.MIESIAC = d.MIESIAC AND x.NUMER_D = d.NUMER AND x.NAZWA_SKR = d.NAZWA_SKR) <> 1"),
                  0);
        EXPECT_EQ(liczba("SELECT count(*) FROM OBROTYD d WHERE NOT EXISTS (SELECT 1 FROM ABON a WHERE a.NAZWA_SKR = "
                         "d.NAZWA_SKR AND a.DATA_OSTR = '2025-03-14')"),
                  0);
        // The queries above start from an invoice and cannot see a part that has none. The totals
        // can: 7 whole invoices have 21 lines, so a 22nd would belong to nothing.
        const long faktur = liczba("SELECT count(*) FROM OBROTYD");
        EXPECT_EQ(liczba("SELECT count(*) FROM OBROTYP"), faktur * LINII);
        EXPECT_EQ(liczba("SELECT count(*) FROM TRANSAKC"), faktur * LINII);
        EXPECT_EQ(liczba("SELECT count(*) FROM ABONH"), faktur);
        EXPECT_EQ(liczba("SELECT count(DISTINCT FAKTURA) FROM OBROTYD"), faktur) << "two invoices share a number";
        // The opposite of the NOT EXISTS above: a customer with the new date but no invoice would
        // make the left side larger.
        EXPECT_EQ(liczba("SELECT count(*) FROM ABON WHERE DATA_OSTR = '2025-03-14'"),
                  liczba("SELECT count(DISTINCT NAZWA_SKR) FROM OBROTYD"));
    }

    // Every customer of the subscription has exactly one invoice.
    void kazdyJedna(int numer) {
        // Testing for other than 1 finds a customer left out as well as one invoiced twice.
        EXPECT_EQ(liczba("SELECT count(*) FROM ABON a WHERE NUMER = " + std::to_string(numer) +
                         " AND (SELECT count(*) FROM OBROTYD d WHERE d.NAZWA_SKR = a.NAZWA_SKR) <> 1"),
                  0);
    }

    std::string dir_;
    std::string path_;
    Sterownik s;
};

TEST_F(RunProcesses_, ARunKilledAnywhereAndRunAgainLeavesEachCustomerOneWholeInvoice) {
    // Killed once that many invoices are stored, or that many milliseconds after it began (wherever
    // in an invoice that falls), then run again through its windows.
    struct Zabicie {
        long faktur;
        int milisekund;
    };
    int ktora = 0;
    // The first five wait for a count and the last three for a time. {0, 0} kills without waiting,
    // perhaps before the child has opened anything.
    for (const Zabicie z : {Zabicie{0, 0}, Zabicie{1, 0}, Zabicie{7, 0}, Zabicie{20, 0}, Zabicie{39, 0}, Zabicie{0, 3},
                            Zabicie{0, 17}, Zabicie{0, 61}}) {
        const long po = z.faktur;
        SCOPED_TRACE("killed after " + std::to_string(po) + " invoices, " + std::to_string(z.milisekund) + " ms");
        przygotuj(++ktora);
        const pid_t pid = uruchom(1);
        std::this_thread::sleep_for(std::chrono::milliseconds(z.milisekund));
        // Ends the wait if the child stops early; the EXPECT_GE below then reports the shortfall
        // instead of the test hanging.
        const auto koniec = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // The parent polls over its own connection, so it counts history records the child has
        // committed. With po at 0 the loop is not entered.
        while (liczba("SELECT count(*) FROM ABONH") < po && std::chrono::steady_clock::now() < koniec)
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        // Counted after waitpid, when the child can write no more. It may have stored further
        // invoices between the last poll and the signal, hence at least po and not exactly po.
        const long zapisane = liczba("SELECT count(*) FROM OBROTYD");
        EXPECT_GE(zapisane, po);
        wszystkieCale();

        // The second run goes through the windows because the customer window leaves those already
        // dated 14 March unticked. With 7 invoices stored, 33 customers reach the numbering list.
        auto run = RealizujAbonament::nowy();
        run->numer = 1;
        run->nazwaSzablonu = "Serwis";
        ASSERT_TRUE(run->wyborKontrahentow(wartosci()));
        s.nacisnij("OK");
        // If the child had finished all 40 before the signal, no customer is ticked, and OK has to
        // end the run without a numbering list or a print window.
        if (zapisane < KLIENTOW) {
            ASSERT_EQ(s.aktywne()->tytul(), "Wybierz numery faktur");
            EXPECT_EQ(std::dynamic_pointer_cast<Przegladarka>(s.przegladarka())->iloscWierszy(), KLIENTOW - zapisane)
                << "the customers invoiced before start unticked";
            s.nacisnij("OK");
            s.zamknij(s.okno("Drukowanie faktur"));
        }
        EXPECT_TRUE(s.okna().empty());
        wszystkieCale();
        kazdyJedna(1);
        EXPECT_EQ(liczba("SELECT count(*) FROM OBROTYD"), KLIENTOW);
        expectNoLeaks();
    }
}

TEST_F(RunProcesses_, TwoWorkstationsRunningAtOnceGiveEachCustomerOneInvoice) {
    przygotuj(1);
    // Both are started before either is waited for, so that they can overlap. They draw numbers
    // from the same year, symbol and month, and wszystkieCale checks that no two invoices share
    // one.
    const pid_t a = uruchom(1), b = uruchom(2);
    for (pid_t p : {a, b}) {
        int status = 0;
        ASSERT_EQ(::waitpid(p, &status, 0), p);
        // A child ended by a signal, such as a crash, fails here even if its invoices happen to be
        // whole.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    wszystkieCale();
    kazdyJedna(1);
    kazdyJedna(2);
    EXPECT_EQ(liczba("SELECT count(*) FROM OBROTYD"), 2 * KLIENTOW);
    expectNoLeaks();
}

}  // namespace
