// The overdue list: next run dates stored on opening and on the browser's focus, overdue rows coloured.
#include "tests/fixture.h"

#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>

#include "harness/driver.h"
#include "harness/sample_company.h"
#include "host/okna/core.h"
#include "host/runtime/publics.h"
#include "subscriptions/ZestawienieZaleglychAbonamentow.h"

namespace {

// Every date in these tests is counted from this fixed day, so the results do not move with the
// real calendar.
const Date dzis = Date::fromParts(2025, 3, 14);
const char* const TYTUL = "Zestawienie zaległych abonamentów";
// The colour pair expected on an overdue row: no text colour, only a background. The text view
// check below spells the same background out, so the two have to change together.
const Kolory ZALEGLY{std::nullopt, RGB(217, 83, 79)};

class Zalegle_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        setToday(dzis);
    }
    // With typ 1 the next run falls dzien days after ostatnia: 30 and dzis - 10 give dzis + 20.
    // Without zapisana the stored date stays empty, which lets a test see that no pass has written
    // one.
    static void abonament(double numer, const std::string& nazwa, double typ, double dzien, Date ostatnia,
                          Date zapisana = Date()) {
        dodajRekord("ABONR", {{"NUMER", numer},
                              {"NAZWA", nazwa},
                              {"NAZWA_SZ", SZABLON_OBSLUGA},
                              {"TYP_CYKL", typ},
                              {"DZIEN", dzien},
                              {"DATA_OSTR", ostatnia},
                              {"DATA_NASR", zapisana}});
    }
    // Reads the table anew on each call, so the result shows what is stored by then and not what
    // the window displays.
    static std::map<double, Date> zapisaneDaty() {
        std::map<double, Date> out;
        for (auto& r : rekordy("ABONR")) out[r["NUMER"].number()] = r["DATA_NASR"].date();
        return out;
    }
    // Gives null for a window that built no browser, so use it only on one that opened.
    std::shared_ptr<PROSTAPRZEGLADARKA> lista(const std::shared_ptr<ZestawienieZaleglychAbonamentow>& z) {
        return std::dynamic_pointer_cast<PROSTAPRZEGLADARKA>(z->Przegladarka);
    }
    // Each drawn row as {name, overdue days}, and whether it was coloured.
    std::vector<std::pair<std::string, std::string>> wiersze(const std::shared_ptr<ZestawienieZaleglychAbonamentow>& z,
                                                             std::vector<std::optional<Kolory>>* kolory = nullptr) {
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& w : s.wiersze(lista(z))) {
            // Cell 0 holds the name and cell 6 the overdue days. Colours are appended in step with
            // the rows and kolory is not cleared first, so pass an empty vector.
            out.emplace_back(trim(w.komorki.at(0)), trim(w.komorki.at(6)));
            if (kolory) kolory->push_back(w.koloryWiersza);
        }
        return out;
    }

    Sterownik s;
};

TEST_F(Zalegle_, OverdueDaysAndColourFollowTheNextRunDate) {
    // typ, dzien and ostatnia go into the record; kolejna, dni and kolorowany are what must come
    // out. A last run 11 days ago with a one-day cycle gives dzis - 10, so "10" and a colour. A
    // next run due today is not overdue yet: "0" and no colour, the same as for a record with no
    // next date at all.
    struct Przypadek {
        const char* nazwa;
        double typ, dzien;
        Date ostatnia;
        Date kolejna;
        const char* dni;
        bool kolorowany;
    };
    // Every 1 day, so that the last run date sets the next one; cycle 4 and day 31 of April give none.
    const Przypadek przypadki[] = {
        {"Dziś", 1, 1, dzis - 1, dzis, "0", false},
        {"Wczoraj", 1, 1, dzis - 2, dzis - 1, "1", true},
        {"Dziesięć dni temu", 1, 1, dzis - 11, dzis - 10, "10", true},
        {"Jutro", 1, 1, dzis, dzis + 1, "0", false},
        {"Bez cyklu", 4, 0, dzis - 40, Date(), "0", false},
        {"Brak 31 kwietnia", 2, 31, Date::fromParts(2025, 3, 1), Date(), "0", false},
    };
    // Numbers run from 1 in the order of the cases, and the comparison below counts through them
    // again, so the list has to draw its rows in that order.
    double numer = 0;
    // A stale stored date, overdue before the opening pass, must not survive it.
    for (const auto& p : przypadki) abonament(++numer, p.nazwa, p.typ, p.dzien, p.ostatnia, dzis - 30);

    // Opening the window already runs the pass over all records, so the checks from here on look
    // at finished work.
    auto z = ZestawienieZaleglychAbonamentow::nowy();
    ASSERT_EQ(s.aktywne(), z);
    EXPECT_EQ(z->tytul(), TYTUL);
    EXPECT_EQ(z->currentSize(), (Rozmiar{795, 500}));
    EXPECT_TRUE(z->liczbaInit().isNil());
    EXPECT_EQ(z->numerInit(), Value(79));
    // A progress window stays in utworzone() after its destruction, which is what allows its step
    // counts to be read here.
    ASSERT_EQ(OKNOPOSTEPU::utworzone().size(), 1u);
    const auto& postep = OKNOPOSTEPU::utworzone()[0];
    EXPECT_EQ(postep->tekst(), "Trwa obliczanie terminu realizacji abonamentu");
    // One step per record, including the two that end up without a next date.
    EXPECT_EQ(postep->kroki(), 6);
    EXPECT_EQ(postep->wykonane(), 6);
    EXPECT_TRUE(postep->isDestroyed());

    std::vector<std::optional<Kolory>> kolory;
    auto w = wiersze(z, &kolory);
    ASSERT_EQ(w.size(), std::size(przypadki));
    numer = 0;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const auto& p = przypadki[i];
        SCOPED_TRACE(p.nazwa);
        EXPECT_EQ(w[i], (std::pair<std::string, std::string>{p.nazwa, p.dni}));
        EXPECT_EQ(kolory[i], p.kolorowany ? std::optional<Kolory>(ZALEGLY) : std::nullopt);
        // The macro evaluates its arguments once, so the increment moves on by one number per row.
        // For the last two cases kolejna is an empty date: the stale dzis - 30 must be cleared,
        // not kept.
        EXPECT_EQ(zapisaneDaty()[++numer], p.kolejna);
    }
    EXPECT_TRUE(s.wiersze(lista(z)).front().biezacy) << "the list starts on its first record";
    // The text view marks the coloured rows alone.
    std::string widok = s.widok();
    std::size_t oznaczone = 0;
    // The first search names the overdue colour, the later ones accept any background, so a row
    // marked in another colour after it would raise the count as well.
    for (std::size_t i = widok.find("[tło RGB(217,83,79)]"); i != std::string::npos; i = widok.find("[tło", i + 1))
        ++oznaczone;
    EXPECT_EQ(oznaczone, 2u) << widok;
    EXPECT_TRUE(s.komunikaty().empty());
    // The window is still open here, so its own work area is named as one that may remain.
    expectNoLeaks({z->WorkSpace});
}

TEST_F(Zalegle_, TabelaBezKoloruColoursNothing) {
    // Set before the window opens, because the choice shows in how the browser is built: it gets
    // no ColorBlock at all. The days are still counted: dzis - 20 plus one day is 19 days ago.
    UstawZmiennaPubliczna("Opcje.tabelaBezKoloru", true);
    abonament(1, "Dawno", 1, 1, dzis - 20);
    auto z = ZestawienieZaleglychAbonamentow::nowy();
    std::vector<std::optional<Kolory>> kolory;
    EXPECT_EQ(wiersze(z, &kolory), (std::vector<std::pair<std::string, std::string>>{{"Dawno", "19"}}));
    EXPECT_EQ(kolory, std::vector<std::optional<Kolory>>{std::nullopt});
    EXPECT_FALSE(lista(z)->ColorBlock);
}

TEST_F(Zalegle_, ARecordLockedByAnotherWorkstationKeepsItsStoredDate) {
    // A date unlike the computed one: dzis - 10 plus 30 days is dzis + 20, so a record still
    // showing dzis - 7 was left alone.
    const Date stara = dzis - 7;
    abonament(1, "Pierwszy", 1, 30, dzis - 10, stara);
    abonament(2, "Zablokowany", 1, 30, dzis - 10, stara);
    abonament(3, "Trzeci", 1, 30, dzis - 10, stara);
    auto druga = Tables::instance().session().another();
    int obszar = 0;
    // The second session takes the lock and goes on holding it after this block. An ASSERT inside
    // the lambda leaves only the lambda. obszar is kept because the unlocking further down has to
    // select the same area again.
    Tables::instance().asSession(*druga, [&] {
        obszar = OTWORZZBIOR("ABONR");
        ASSERT_TRUE(DbSeek(Value(2)));
        ASSERT_TRUE(RECLOCK());
    });

    auto z = ZestawienieZaleglychAbonamentow::nowy();
    EXPECT_EQ(zapisaneDaty(), (std::map<double, Date>{{1, dzis + 20}, {2, stara}, {3, dzis + 20}}));
    // The row counts from the date that stayed stored, 7 days ago, and not from the one that could
    // not be written.
    EXPECT_EQ(wiersze(z)[1], (std::pair<std::string, std::string>{"Zablokowany", "7"}));
    EXPECT_EQ(OKNOPOSTEPU::utworzone().at(0)->wykonane(), 3) << "the pass went on past the locked record";
    EXPECT_TRUE(s.komunikaty().empty());

    // The focus on that record while it is still locked elsewhere keeps it too.
    s.ustawWiersz(lista(z), 2);
    // The focus has to leave the list before the next click can bring it back, and it is the
    // return that runs the callback which stores the date.
    s.kliknij(z->Ramka->Przycisk[1]);
    s.kliknij(lista(z));
    EXPECT_EQ(zapisaneDaty()[2], stara);
    // Released in the session that took it; after that the same two clicks do store the new date.
    Tables::instance().asSession(*druga, [&] {
        DbSelect(obszar);
        RECUNLOCK();
        ZamknijZbior();
    });
    s.kliknij(z->Ramka->Przycisk[1]);
    s.kliknij(lista(z));
    EXPECT_EQ(zapisaneDaty()[2], dzis + 20);
    expectNoLeaks({z->WorkSpace});
}

TEST_F(Zalegle_, TheNameAndTheTemplateColumnsSortAndNoOtherDoes) {
    dodajAbonamentyWTrzechPorzadkach();
    auto z = ZestawienieZaleglychAbonamentow::nowy();
    // The two orders place the three names differently, so a click that wrongly sorts or fails to
    // sort cannot go unnoticed.
    const std::vector<std::string> poSzablonie = {"Beta", "Gamma", "Alfa"};
    const std::vector<std::string> poNazwie = {"Alfa", "Beta", "Gamma"};
    // The columns without an order, after each of the two orders: they keep whichever stands.
    sprawdzSortowanie(s, lista(z), 0,
                      {{{2}, poSzablonie},
                       {{3, 4, 5, 6, 7}, poSzablonie},
                       {{1}, poNazwie},
                       {{3, 4, 5, 6, 7}, poNazwie},
                       {{2}, poSzablonie}});
}

TEST_F(Zalegle_, NothingToListOrNothingBuilt) {
    auto z = ZestawienieZaleglychAbonamentow::nowy();
    ASSERT_EQ(OKNOPOSTEPU::utworzone().size(), 1u);
    EXPECT_EQ(OKNOPOSTEPU::utworzone()[0]->kroki(), 0);
    EXPECT_TRUE(OKNOPOSTEPU::utworzone()[0]->isDestroyed());
    EXPECT_TRUE(s.wiersze(lista(z)).empty());
    // With no current record both the button and the focus callback have to do nothing: no second
    // window and no message.
    s.nacisnij("Realizuj");
    s.kliknij(lista(z));
    EXPECT_EQ(s.okna(), std::vector<std::shared_ptr<Okno>>{z});
    EXPECT_TRUE(s.komunikaty().empty());
    // The first window has to go before the second half, which expects no window at all.
    z->destroy();
    expectNoLeaks();

    // A window the host refuses computes nothing and shows nothing.
    abonament(1, "Dawno", 1, 1, dzis - 20);
    // Even when refused, nowy() returns an object, but one without a browser. The count of
    // progress windows stays at the 1 left by the first window, and the date that a pass would
    // have set to dzis - 19 stays empty.
    Plan::odmawiajInit(true);
    auto odmowa = ZestawienieZaleglychAbonamentow::nowy();
    EXPECT_FALSE(odmowa->Przegladarka);
    EXPECT_EQ(OKNOPOSTEPU::utworzone().size(), 1u);
    EXPECT_TRUE(zapisaneDaty()[1].empty());
    EXPECT_TRUE(s.okna().empty());
    expectNoLeaks();
}

TEST_F(Zalegle_, ARunFromTheListMovesTheDateOnWhenTheBrowserRegainsTheFocus) {
    zbudujPrzykladowaFirme(dzis);
    abonament(1, "Inny", 3, 0, dzis - 3);
    abonament(2, "Co 30 dni", 1, 30, dzis - 40);
    dodajRekord("ABON", {{"NUMER", 2}, {"NAZWA_SKR", "MEDIKA"}});
    auto z = ZestawienieZaleglychAbonamentow::nowy();
    auto p = lista(z);
    // The button works on the current row, here the subscription whose next run was due on dzis -
    // 40 + 30, ten days ago.
    s.ustawWiersz(p, 2);
    EXPECT_EQ(wiersze(z)[1], (std::pair<std::string, std::string>{"Co 30 dni", "10"}));

    s.nacisnij("Realizuj");
    ASSERT_EQ(s.aktywne()->tytul(), "Wystawianie faktur");
    EXPECT_EQ(s.wartosc("Data faktury"), Value(dzis - 10));
    // Neither today nor the proposed dzis - 10, so that the stored last run date can only have
    // come from what was typed.
    const Date faktury = dzis - 2;
    s.wpisz("Data faktury", faktury.text());
    s.wpisz("Data sprzedaży", faktury.text());
    s.nacisnij("OK");
    ASSERT_EQ(s.aktywne()->tytul(), "Wybierz kontrahentów");
    s.nacisnij("OK");
    ASSERT_EQ(s.aktywne()->tytul(), "Wybierz numery faktur");
    s.nacisnij("OK");
    ASSERT_EQ(s.aktywne()->tytul(), "Drukowanie faktur");
    // The run has stored its date by the time the print window opens, while the next run date
    // still waits for the list to regain the focus.
    ASSERT_EQ(rekordy("ABONR").at(1)["DATA_OSTR"].date(), faktury);
    EXPECT_EQ(zapisaneDaty()[2], dzis - 10) << "only the focus callback writes";
    s.nacisnij("Zamknij");
    ASSERT_EQ(s.aktywne(), z);

    s.kliknij(p);
    // The callback recomputes both records, not just the one that ran. Number 1, last run on 11
    // March with cycle 3 and day 0, gets the last day of that month; number 2 gets dzis - 2 + 30,
    // which is no longer overdue.
    EXPECT_EQ(zapisaneDaty(), (std::map<double, Date>{{1, Date::fromParts(2025, 3, 31)}, {2, faktury + 30}}));
    EXPECT_EQ(wiersze(z)[1], (std::pair<std::string, std::string>{"Co 30 dni", "0"}));
    expectNoLeaks({z->WorkSpace});
}

TEST_F(Zalegle_, OnlyTheButtonRunsASubscription) {
    abonament(1, "Dawno", 1, 1, dzis - 20);
    auto z = ZestawienieZaleglychAbonamentow::nowy();
    auto p = lista(z);
    EXPECT_FALSE(p->itemSelected);
    EXPECT_FALSE(p->itemMarked);
    EXPECT_FALSE(p->keyboard);
    ASSERT_EQ(z->Ramka->Przycisk.size(), 1u);
    // Przycisk counts from 1, so index 1 is its single button.
    const auto& b = z->Ramka->Przycisk[1];
    EXPECT_EQ(b->podpis(), "Realizuj");
    EXPECT_EQ(b->ikona(), 116);
    EXPECT_EQ(b->numer(), 1370);
    EXPECT_FALSE(b->klawisz());

    // Neither selecting a row nor any of these keys may start a run, so the list must remain the
    // only window.
    s.wybierzWiersz(p, 1);
    for (int k : {Klawisz::F2, Klawisz::F4, Klawisz::F6, Klawisz::F8, Klawisz::INSERT, Klawisz::DELETE})
        EXPECT_FALSE(s.klawisz(k)) << k;
    EXPECT_EQ(s.okna(), std::vector<std::shared_ptr<Okno>>{z});
}

// On a database file, another workstation that writes all the while the list stores its dates waits
// for the pass's transactions and gets in between them: none of its writes fails, some land while the
// pass runs, and the pass stores every date.
TEST_F(Zalegle_, AnotherWorkstationWritesBetweenTheOpeningPassesTransactions) {
    // mkdtemp writes the final name into its argument, which therefore has to be a writable array
    // and not a literal.
    char tmpl[] = "/tmp/abon-zalegle-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string katalog = tmpl, plik = katalog + "/zalegle.db";
    Tables::instance().openDatabase(plik);
    // Enough rows for the pass to last while the other process makes several writes. The last runs
    // are spread over 60 days, and each has a next date.
    constexpr int ABONAMENTOW = 8000;
    // One transaction round all the inserts, so that they are not committed one by one.
    Tables::instance().session().exec("BEGIN");
    for (int i = 1; i <= ABONAMENTOW; ++i) abonament(i, "Abonament " + std::to_string(i), 1, 30, dzis - i % 60);
    Tables::instance().session().exec("COMMIT");

    using Zegar = std::chrono::steady_clock;
    auto teraz = [] { return static_cast<long long>(Zegar::now().time_since_epoch().count()); };
    // One pipe tells the child to stop; the other brings back its ready byte and then the raw
    // times of its writes.
    int doStacji[2], odStacji[2];
    ASSERT_EQ(::pipe(doStacji), 0);
    ASSERT_EQ(::pipe(odStacji), 0);
    // The child opens a session of its own on the file instead of using the connection it
    // inherited, and leaves through _exit so that none of the parent's cleanup or remaining tests
    // run in it.
    const pid_t stacja = ::fork();
    if (stacja == 0) {
        // Each write's end as a time of the clock that both processes share; 0 for a failed one.
        std::vector<long long> zapisy;
        Session sesja(plik);
        Tables::instance().asSession(sesja, [&] {
            const char gotowa = 'g';
            // Sent only once the session is open, so the parent cannot start the pass before the
            // other workstation is ready to write.
            if (::write(odStacji[1], &gotowa, 1) != 1) ::_exit(2);
            pollfd koniec{doStacji[0], POLLIN, 0};
            // With a timeout of 0 poll returns at once, and it returns 0 until the stop byte
            // arrives, so the loop writes until then.
            while (::poll(&koniec, 1, 0) == 0) {
                try {
                    dodajRekord("ABONH", {{"NUMER", 1}, {"NAZWA_SKR", "INNA STACJA"}, {"DATA", dzis}});
                    zapisy.push_back(teraz());
                } catch (const DatabaseError&) {
                    zapisy.push_back(0);
                }
                ::usleep(200);
            }
        });
        const auto bajtow = static_cast<ssize_t>(zapisy.size() * sizeof(long long));
        ::_exit(::write(odStacji[1], zapisy.data(), static_cast<std::size_t>(bajtow)) == bajtow ? 0 : 2);
    }
    ::close(doStacji[0]);
    ::close(odStacji[1]);
    char gotowa = 0;
    ASSERT_EQ(::read(odStacji[0], &gotowa, 1), 1);

    const long long przed = teraz();
    auto z = ZestawienieZaleglychAbonamentow::nowy();
    const long long po = teraz();
    const char dosc = 'k';
    ASSERT_EQ(::write(doStacji[1], &dosc, 1), 1);
    // The times are read to the end of the pipe before waitpid: a child with more data than the
    // pipe holds would block in write while the parent waited for it. The end is seen only because
    // the parent closed its own copy of the writing end.
    std::vector<long long> zapisy;
    long long t = 0;
    while (::read(odStacji[0], &t, sizeof t) == static_cast<ssize_t>(sizeof t)) zapisy.push_back(t);
    int stan = 0;
    ASSERT_EQ(::waitpid(stacja, &stan, 0), stacja);
    EXPECT_TRUE(WIFEXITED(stan) && WEXITSTATUS(stan) == 0);

    EXPECT_EQ(std::count(zapisy.begin(), zapisy.end(), 0LL), 0) << "a write of the other workstation failed";
    // A failed write is recorded as 0 and so never falls between the two times.
    EXPECT_GT(std::count_if(zapisy.begin(), zapisy.end(), [&](long long k) { return k > przed && k < po; }), 0)
        << "the other workstation never wrote during the pass";
    const auto daty = zapisaneDaty();
    ASSERT_EQ(daty.size(), static_cast<std::size_t>(ABONAMENTOW));
    EXPECT_EQ(std::count_if(daty.begin(), daty.end(), [](const auto& d) { return d.second.empty(); }), 0);
    EXPECT_EQ(OKNOPOSTEPU::utworzone().at(0)->wykonane(), ABONAMENTOW);
    z->destroy();
    // The window goes first, then the database is switched away from the file, and only then is
    // the directory removed.
    Tables::instance().openDatabase("");
    std::filesystem::remove_all(katalog);
}

}  // namespace
