// A deletion killed at any moment leaves the template or the subscription whole or gone: a process of
// its own deletes it from its list, as a workstation would, and is killed at moments spread over the
// time a deletion takes.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <thread>

#include "module/entry.h"
#include "subscriptions/ZestawienieAbonamentow.h"
#include "templates/ZestawienieSzablonowFaktur.h"
#include "tests/fixture.h"

namespace {

namespace fs = std::filesystem;

constexpr int LINII = 3000;
constexpr int KLIENTOW = 10000;
constexpr int PROB = 5;

class CaleUsuwanie_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        char tmpl[] = "/tmp/abon-usun-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        katalog_ = tmpl;
        wzor_ = katalog_ + "/wzor.db";
        Tables::instance().close();
        Tables::instance().openDatabase(wzor_);
        Session& s = Tables::instance().session();
        s.exec("BEGIN");
        dodajRekord("SZABLONF", {{"NAZWA_SZ", "Duży"}, {"WARTOSC_F", 1}});
        for (int i = 0; i < LINII; ++i)
            dodajRekord("SZABLONT", {{"NAZWA_SZ", "Duży"}, {"MAGAZYN", "01"}, {"INDEX", "U" + std::to_string(i)},
                                     {"CENA", 1}, {"ILOSC", 1}});
        dodajRekord("ABONR", {{"NUMER", 1}, {"NAZWA", "Duży"}, {"NAZWA_SZ", "Inny"}});
        for (int i = 0; i < KLIENTOW; ++i) {
            const std::string k = "K" + std::to_string(i);
            dodajRekord("ABON", {{"NUMER", 1}, {"NAZWA_SKR", k}});
            dodajRekord("ABONH", {{"NUMER", 1}, {"NAZWA_SKR", k}, {"ROK", 2025}, {"SYMBOL", "FA "}, {"NUMER_D", i}});
        }
        s.exec("COMMIT");
        // Everything in the database file itself, so that a copy of the file is the whole database.
        Tables::instance().close();
    }
    void TearDown() override {
        HostTest::TearDown();
        fs::remove_all(katalog_);
    }

    // A copy of the prepared database.
    std::string kopia(int n) {
        const std::string p = katalog_ + "/proba" + std::to_string(n) + ".db";
        fs::copy_file(wzor_, p, fs::copy_options::overwrite_existing);
        return p;
    }

    // A workstation of its own deletes from the list; it is killed `poIlu` after it begins, or not at
    // all. The time from its start to its end, when it was not killed.
    std::chrono::microseconds usunWInnymProcesie(const std::string& sciezka, const std::function<void()>& usun,
                                                 std::optional<std::chrono::microseconds> poIlu) {
        int rura[2];
        EXPECT_EQ(::pipe(rura), 0);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(rura[0]);
            Session sesja(sciezka);
            Tables::instance().asSession(sesja, [&] {
                const char c = 'x';
                if (::write(rura[1], &c, 1) != 1) ::_exit(2);
                usun();
            });
            ::_exit(0);
        }
        ::close(rura[1]);
        char c = 0;
        EXPECT_EQ(::read(rura[0], &c, 1), 1);
        ::close(rura[0]);
        const auto start = std::chrono::steady_clock::now();
        if (poIlu) {
            std::this_thread::sleep_for(*poIlu);
            ::kill(pid, SIGKILL);
        }
        int status = 0;
        EXPECT_EQ(::waitpid(pid, &status, 0), pid);
        if (!poIlu) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        }
        return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    }

    // The deletion run once to its end, then killed at moments spread over its time; each time the
    // counts of the given queries are either all as prepared or all 0.
    void zawszeCaleAlboNic(const std::function<void()>& usun, const std::vector<std::pair<std::string, long>>& ile) {
        const auto czas = usunWInnymProcesie(kopia(0), usun, std::nullopt);
        sprawdz(katalog_ + "/proba0.db", ile, false);
        for (int k = 1; k <= PROB; ++k) {
            const std::string p = kopia(k);
            usunWInnymProcesie(p, usun, czas * k / (PROB + 1));
            sprawdz(p, ile, std::nullopt);
        }
    }

    void sprawdz(const std::string& sciezka, const std::vector<std::pair<std::string, long>>& ile,
                 std::optional<bool> caly) {
        Session s(sciezka);
        std::vector<long> liczby;
        for (const auto& [sql, n] : ile) liczby.push_back(static_cast<long>(s.odczytaj(sql).wiersze.at(0).at(0).number()));
        bool wszystkie = true, zadne = true;
        for (std::size_t i = 0; i < ile.size(); ++i) {
            wszystkie = wszystkie && liczby[i] == ile[i].second;
            zadne = zadne && liczby[i] == 0;
        }
        EXPECT_TRUE(wszystkie || zadne) << sciezka << ": " << testing::PrintToString(liczby);
        if (caly) {
            EXPECT_EQ(wszystkie, *caly) << sciezka;
        }
    }

    std::string katalog_, wzor_;
};

TEST_F(CaleUsuwanie_, ATemplateKilledInItsDeletionIsWholeOrGone) {
    zawszeCaleAlboNic(
        [] {
            auto z = std::dynamic_pointer_cast<ZestawienieSzablonowFaktur>(ZESTAWIENIESZABLONOWFAKTUR()->nowy({Value()}));
            Messages::instance().queueAnswer(true);
            if (!z->usun()) ::_exit(3);
        },
        {{"SELECT count(*) FROM SZABLONF WHERE rtrim(NAZWA_SZ) = 'Duży'", 1},
         {"SELECT count(*) FROM SZABLONT WHERE rtrim(NAZWA_SZ) = 'Duży'", LINII}});
}

TEST_F(CaleUsuwanie_, ASubscriptionKilledInItsDeletionIsWholeOrGone) {
    zawszeCaleAlboNic(
        [] {
            auto z = std::dynamic_pointer_cast<ZestawienieAbonamentow>(ZESTAWIENIEABONAMENTOW()->nowy({Value()}));
            Messages::instance().queueAnswer(true);
            z->usun();
        },
        {{"SELECT count(*) FROM ABONR WHERE NUMER = 1", 1},
         {"SELECT count(*) FROM ABON WHERE NUMER = 1", KLIENTOW},
         {"SELECT count(*) FROM ABONH WHERE NUMER = 1", KLIENTOW}});
}

}  // namespace
