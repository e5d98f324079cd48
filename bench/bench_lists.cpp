// Opening the list windows to their first drawing (built, shown, their posted events delivered, the
// page drawn), beside raw SQLite reading the same page through statements prepared once: the template
// list (its page of templates and the lines of the first), the subscription editor's customer chooser
// (its page of customers), the history list (its page of entries and each entry's subscription name);
// and the subscription editor, which loads every customer of its subscription, beside raw SQLite
// reading all of them. 10,000 and 100,000 records on a database file. The two sides of each case
// alternate, round after round; the median ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_sqlite.h"
#include "harness/sample_company.h"
#include "host/okna/core.h"
#include "host/runtime/host.h"
#include "host/tables/tables.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/HistoriaAbonamentu.h"
#include "templates/ZestawienieSzablonowFaktur.h"

namespace {

const Date DZIS = Date::fromParts(2025, 3, 14);
constexpr int RUNDY = 5;
constexpr int ROZMIARY[] = {10000, 100000};
constexpr int LINII = 3;
constexpr int ABONAMENTOW = 100;
// Subscription 1 has every customer; 2 one (an editor lets go of a subscription left without any),
// and its editor opens the chooser.
constexpr int PELNY = 1;
constexpr int JEDEN = 2;

std::string szesc(int i) {
    char t[16];
    std::snprintf(t, sizeof t, "%06d", i);
    return t;
}
std::string klient(int i) { return "KLIENT " + szesc(i); }
std::string szablon(int i) { return "Szablon " + szesc(i); }

// The database of n records of each kind, made once and opened for every case.
std::string wzor(int n) {
    const std::string sciezka = benchTempDir() + "/listy-" + std::to_string(n) + ".db";
    if (std::filesystem::exists(sciezka)) return sciezka;
    resetHost();
    Tables::instance().openDatabase(sciezka);
    Session& s = Tables::instance().session();
    s.exec("BEGIN");
    {
        Wstawienie szablony(s.db(), "SZABLONF"), linie(s.db(), "SZABLONT"), towary(s.db(), "TOWAR");
        Wstawienie klienci(s.db(), "KLIENT"), abonamenty(s.db(), "ABONR"), odbiorcy(s.db(), "ABON");
        Wstawienie historia(s.db(), "ABONH");
        for (int l = 1; l <= LINII; ++l)
            towary.wstaw({{"MAGAZYN", "01"},
                          {"INDEX", "USL-" + std::to_string(l)},
                          {"NAZWA", "Usługa " + std::to_string(l)},
                          {"JM", "usł"},
                          {"STAWKAVAT", 23}});
        for (int i = 1; i <= n; ++i) {
            szablony.wstaw({{"NAZWA_SZ", szablon(i)},
                            {"NAZWA_SKR", klient(i)},
                            {"ZAPLATA", "Przelew 14 dni"},
                            {"TERMIN", 14},
                            {"TRANSPORT", "Kurier"},
                            {"WARTOSC_D", 300},
                            {"WARTOSC_F", 369}});
            for (int l = 1; l <= LINII; ++l)
                linie.wstaw({{"NAZWA_SZ", szablon(i)},
                             {"MAGAZYN", "01"},
                             {"INDEX", "USL-" + std::to_string(l)},
                             {"NAZWA", "Usługa " + std::to_string(l) + " za $miesiac$"},
                             {"JM", "usł"},
                             {"CENA", 100},
                             {"ILOSC", 1},
                             {"STAWKAVAT", 23}});
            klienci.wstaw({{"NAZWA_SKR", klient(i)},
                           {"NAZWA_PEL", "Klient numer " + std::to_string(i)},
                           {"ADRES", "ul. Długa " + std::to_string(i)},
                           {"KOD", "30-001"},
                           {"MIASTO", "Kraków"},
                           {"NIP_KOD", "PL"},
                           {"NIP", "676" + std::to_string(1000000 + i)},
                           {"TELEFON", "12 345 67 89"},
                           {"EMAIL", "biuro@klient" + std::to_string(i) + ".example.pl"},
                           {"OSOBA_FAKT", "Jan Kowalski"},
                           {"PREF_CENA", i % 4}});
            odbiorcy.wstaw({{"NUMER", PELNY}, {"NAZWA_SKR", klient(n + 1 - i)}, {"DATA_OSTR", DZIS - i % 30}});
            if (i == 1) odbiorcy.wstaw({{"NUMER", JEDEN}, {"NAZWA_SKR", klient(i)}});
            historia.wstaw({{"NUMER", 1 + i % ABONAMENTOW},
                            {"NAZWA_SKR", klient(i)},
                            {"DATA", DZIS - i % 365},
                            {"ROK", 2025},
                            {"SYMBOL", "FA "},
                            {"MIESIAC", 3},
                            {"NUMER_D", i}});
        }
        for (int a = 1; a <= ABONAMENTOW; ++a)
            abonamenty.wstaw({{"NUMER", a},
                              {"NAZWA", "Abonament " + std::to_string(a)},
                              {"NAZWA_SZ", szablon(a)},
                              {"TYP_CYKL", 1},
                              {"DZIEN", 30}});
    }
    s.exec("COMMIT");
    s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    Tables::instance().close();
    return sciezka;
}

// The host on the database of n records, as the host application opens a company.
void otworz(int n) {
    const std::string plik = wzor(n);
    resetHost();
    setToday(DZIS);
    Tables::instance().openDatabase(plik);
    ustawZmiennePrzykladowejFirmy();
}

void zamknij() {
    resetHost();
    Tables::instance().close();
}

// What the user sees once the action is over: the events delivered, the page drawn.
void dokoncz() {
    STABLEEVENTS();
    Pulpit::instance().zwolnijZniszczone();
}

// Rows on the first page of the main browser of each window, learned from the window itself.
std::map<std::string, int> wierszeStrony;

// ---- the module's side ----

int strona(const std::shared_ptr<PrzegladarkaBazowa>& p) { return p->wierszeStrony(); }

void Szablony_Modul(benchmark::State& state) {
    otworz(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto z = ZestawienieSzablonowFaktur::nowy(Value());
        dokoncz();
        state.PauseTiming();
        wierszeStrony["szablony"] = strona(z->Przegladarka);
        z->destroy();
        dokoncz();
        state.ResumeTiming();
    }
    zamknij();
}

void Wybor_Modul(benchmark::State& state) {
    otworz(static_cast<int>(state.range(0)));
    auto e = EdycjaAbonamentu::nowy(Value(JEDEN));
    dokoncz();
    for (auto _ : state) {
        e->dodaj();
        dokoncz();
        state.PauseTiming();
        auto lista = std::dynamic_pointer_cast<PrzegladarkaBazowa>(e->oOkno->drawingArea()->dzieci().at(0));
        wierszeStrony["wybor"] = strona(lista);
        DbSelect(std::dynamic_pointer_cast<PROSTAPRZEGLADARKA>(lista)->WorkSpace);
        e->zamknijWyborKontrahenta(DbSelect());
        dokoncz();
        state.ResumeTiming();
    }
    e->destroy();
    zamknij();
}

void Historia_Modul(benchmark::State& state) {
    otworz(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto h = HistoriaAbonamentu::nowy(Value());
        dokoncz();
        state.PauseTiming();
        if (!h->Przegladarka)
            state.SkipWithError("no history list");
        else {
            wierszeStrony["historia"] = strona(h->Przegladarka);
            std::fprintf(stderr, "DBG hist rows %zu page %d\n", h->Przegladarka->ostatnioNarysowane().size(),
                         strona(h->Przegladarka));
        }
        h->destroy();
        dokoncz();
        state.ResumeTiming();
    }
    zamknij();
}

void Klienci_Modul(benchmark::State& state) {
    otworz(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto e = EdycjaAbonamentu::nowy(Value(PELNY));
        dokoncz();
        state.PauseTiming();
        e->destroy();
        dokoncz();
        state.ResumeTiming();
    }
    zamknij();
}

// ---- raw SQLite ----

// A statement prepared once; a use binds, steps to the end reading every column as text, and resets.
class Odczyt {
public:
    Odczyt(sqlite3* db, const std::string& sql) : db_(db) {
        check(db, sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr), SQLITE_OK);
    }
    ~Odczyt() { sqlite3_finalize(st_); }
    Odczyt(const Odczyt&) = delete;
    Odczyt& operator=(const Odczyt&) = delete;
    sqlite3_stmt* operator*() const { return st_; }
    // Every row, each as its columns' texts.
    std::vector<std::vector<std::string>> wiersze() {
        std::vector<std::vector<std::string>> out;
        const int n = sqlite3_column_count(st_);
        while (sqlite3_step(st_) == SQLITE_ROW) {
            std::vector<std::string> w;
            for (int c = 0; c < n; ++c) {
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, c));
                w.emplace_back(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st_, c)));
            }
            out.push_back(std::move(w));
        }
        check(db_, sqlite3_reset(st_), SQLITE_OK);
        return out;
    }
    void tekst(int i, const std::string& t) const {
        sqlite3_bind_text(st_, i, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    void liczba(int i, long n) const { sqlite3_bind_int64(st_, i, n); }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The number key of a subscription, as its order 1 holds it.
std::string kluczNumeru(int numer) {
    char t[16];
    std::snprintf(t, sizeof t, "%10d", numer);
    return t;
}

void surowo(benchmark::State& state, const char* okno, const std::function<void(sqlite3*, long)>& czytaj) {
    otworz(static_cast<int>(state.range(0)));
    sqlite3* db = Tables::instance().session().db();
    const long wierszy = wierszeStrony.count(okno) ? wierszeStrony[okno] : 0;
    if (wierszy == 0) state.SkipWithError("the module's side of the case ran first");
    for (auto _ : state) czytaj(db, wierszy);
    zamknij();
}

void Szablony_Surowo(benchmark::State& state) {
    std::unique_ptr<Odczyt> strona, linie;
    surowo(state, "szablony", [&](sqlite3* db, long wierszy) {
        if (!strona) {
            strona = std::make_unique<Odczyt>(db,
                                              "SELECT NAZWA_SZ, NAZWA_SKR, WARTOSC_D, WARTOSC_F, ZAPLATA, TERMIN, "
                                              "TRANSPORT, WALUTA FROM SZABLONF ORDER BY _k1, _recno LIMIT ?1");
            linie = std::make_unique<Odczyt>(db,
                                             "SELECT NAZWA, OPIS, CENA, RABAT, ILOSC, JM, STAWKAVAT FROM SZABLONT "
                                             "WHERE _k1 = ?1 ORDER BY _recno");
        }
        strona->liczba(1, wierszy);
        const auto w = strona->wiersze();
        linie->tekst(1, w.empty() ? std::string() : w[0][0]);
        benchmark::DoNotOptimize(linie->wiersze());
    });
}

void Wybor_Surowo(benchmark::State& state) {
    std::unique_ptr<Odczyt> strona;
    surowo(state, "wybor", [&](sqlite3* db, long wierszy) {
        if (!strona)
            strona = std::make_unique<Odczyt>(db,
                                              "SELECT NAZWA_SKR, ADRES, KOD, MIASTO, NIP_KOD, NIP, TELEFON, EMAIL, "
                                              "OSOBA_FAKT, PREF_CENA FROM KLIENT ORDER BY _k1, _recno LIMIT ?1");
        strona->liczba(1, wierszy);
        benchmark::DoNotOptimize(strona->wiersze());
    });
}

void Historia_Surowo(benchmark::State& state) {
    std::unique_ptr<Odczyt> strona, nazwa;
    surowo(state, "historia", [&](sqlite3* db, long wierszy) {
        if (!strona) {
            strona = std::make_unique<Odczyt>(db,
                                              "SELECT NUMER, NAZWA_SKR, DATA, ROK, SYMBOL, MIESIAC, NUMER_D FROM ABONH "
                                              "ORDER BY _k1, _recno LIMIT ?1");
            nazwa = std::make_unique<Odczyt>(db, "SELECT NAZWA FROM ABONR WHERE _k1 = ?1 ORDER BY _recno LIMIT 1");
        }
        strona->liczba(1, wierszy);
        for (const auto& w : strona->wiersze()) {
            nazwa->tekst(1, kluczNumeru(std::stoi(w[0])));
            benchmark::DoNotOptimize(nazwa->wiersze());
        }
    });
}

void Klienci_Surowo(benchmark::State& state) {
    std::unique_ptr<Odczyt> wszyscy;
    surowo(state, "klienci", [&](sqlite3* db, long) {
        if (!wszyscy)
            wszyscy =
                std::make_unique<Odczyt>(db, "SELECT NAZWA_SKR, DATA_OSTR FROM ABON WHERE _k1 = ?1 ORDER BY _recno");
        wszyscy->tekst(1, kluczNumeru(PELNY));
        benchmark::DoNotOptimize(wszyscy->wiersze());
    });
}

struct Przypadek {
    const char* nazwa;
    const char* opis;
    void (*modul)(benchmark::State&);
    void (*surowo)(benchmark::State&);
};
const Przypadek PRZYPADKI[] = {
    {"Szablony", "template list / raw page        ", Szablony_Modul, Szablony_Surowo},
    {"Wybor", "customer chooser / raw page     ", Wybor_Modul, Wybor_Surowo},
    {"Historia", "history list / raw page         ", Historia_Modul, Historia_Surowo},
    {"Klienci", "editor's customers / raw all    ", Klienci_Modul, Klienci_Surowo},
};

// Round after round, each case's module side first: the raw side reads the page size it learned.
void zarejestruj() {
    wierszeStrony["klienci"] = 1;
    for (int runda = 1; runda <= RUNDY; ++runda)
        for (int n : ROZMIARY)
            for (const auto& p : PRZYPADKI)
                for (bool modul : {true, false})
                    benchmark::RegisterBenchmark((std::string(p.nazwa) + (modul ? "_Modul" : "_Surowo")).c_str(),
                                                 modul ? p.modul : p.surowo)
                        ->Args({n, runda})
                        ->ArgNames({"records", "round"})
                        ->MinTime(0.05)
                        ->Unit(benchmark::kMicrosecond);
}

double mediana(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    std::size_t m = v.size() / 2;
    return v.size() % 2 ? v[m] : (v[m - 1] + v[m]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    zarejestruj();
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    std::printf("\n(median of %d rounds, or of the rounds run; goal in brackets)\n", RUNDY);
    for (const auto& p : PRZYPADKI)
        for (int n : ROZMIARY) {
            std::vector<double> ilorazy;
            for (int r = 1; r <= RUNDY; ++r) {
                const std::string args = "/records:" + std::to_string(n) + "/round:" + std::to_string(r);
                auto m = reporter.times.find(std::string(p.nazwa) + "_Modul" + args);
                auto s = reporter.times.find(std::string(p.nazwa) + "_Surowo" + args);
                if (m != reporter.times.end() && s != reporter.times.end() && s->second > 0)
                    ilorazy.push_back(m->second / s->second);
            }
            const double q = mediana(ilorazy);
            if (q > 0) std::printf("%s %7d records %7.2f  [3] %s\n", p.opis, n, q, q <= 3 ? "met" : "MISSED");
        }
    std::filesystem::remove_all(benchTempDir());
    return 0;
}
