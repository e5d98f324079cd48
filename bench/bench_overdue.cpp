// Opening the overdue list, its whole pass (per subscription: the record lock, the next run date
// from the stored last run date through the schedule, the write, the unlock and a progress step),
// beside raw SQLite reading the same rows, computing the same dates in C++ and writing DATA_NASR of
// every row through one prepared statement, in one transaction. 10,000 and 100,000 subscriptions on a
// database file.
// The two sides alternate, round after round, each on a fresh copy of the same database; the
// median ratios, of wall-clock time and of CPU time, are printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_sqlite.h"
#include "host/okna/core.h"
#include "host/runtime/host.h"
#include "host/tables/tables.h"
#include "subscriptions/ZestawienieZaleglychAbonamentow.h"

namespace {

const Date DZIS = Date::fromParts(2025, 3, 14);
constexpr int RUNDY = 5;
constexpr int ROZMIARY[] = {10000, 100000};

struct Cykl {
    double typ = 0;
    double dzien = 0;
    Date ostatnia;
};

// Subscription i: the three cycles in turn with some cycles of no type, every ninth never run, the
// others last run within the past year.
Cykl cyklAbonamentu(int i) {
    const Date ostatnia = i % 9 ? DZIS - i % 365 : Date();
    switch (i % 4) {
        case 0:
            return {1, static_cast<double>(1 + i % 60), ostatnia};
        case 1:
            return {2, static_cast<double>(1 + i % 31), ostatnia};
        case 2:
            return {3, 0, ostatnia};
        default:
            return {i % 20 == 3 ? 4.0 : 1.0, 30, ostatnia};
    }
}

// The schedule's rules, written out for the raw side.
Date nastepnaRealizacji(const Cykl& c) {
    Date d = c.ostatnia;
    if (c.typ == 1) return d.empty() ? DZIS : d + static_cast<long>(c.dzien);
    if (c.typ == 2) {
        if (d.empty()) d = DZIS;
        int rok = d.year(), miesiac = d.month() + 1;
        if (miesiac > 12) {
            ++rok;
            miesiac = 1;
        }
        if (c.dzien != std::floor(c.dzien) || c.dzien < 1 || c.dzien > 31) return Date();
        return Date::fromParts(rok, miesiac, static_cast<int>(c.dzien));
    }
    if (c.typ == 3) {
        if (d.empty()) d = DZIS - 1;
        int rok = d.year(), miesiac = d.month();
        if (d.day() == daysInMonth(rok, miesiac) && ++miesiac > 12) {
            ++rok;
            miesiac = 1;
        }
        return Date::fromParts(rok, miesiac, daysInMonth(rok, miesiac));
    }
    return Date();
}

// The database of n subscriptions, made once and copied afresh for every case.
std::string wzor(int n) {
    return wzorBazy("wzor-" + std::to_string(n) + ".db", [n](Session& s) {
        Wstawienie abonament(s.db(), "ABONR");
        for (int i = 1; i <= n; ++i) {
            Cykl c = cyklAbonamentu(i);
            abonament.wstaw({{"NUMER", i},
                             {"NAZWA", "Abonament " + std::to_string(i)},
                             {"NAZWA_SZ", "Szablon"},
                             {"TYP_CYKL", c.typ},
                             {"DZIEN", c.dzien},
                             {"DATA_OSTR", c.ostatnia}});
        }
    });
}

void otworzKopie(int n) {
    const std::string kopia = freshPath(true, "zalegle.db");
    std::filesystem::copy_file(wzor(n), kopia, std::filesystem::copy_options::overwrite_existing);
    resetHost();
    setToday(DZIS);
    Tables::instance().openDatabase(kopia);
}

// Whether every stored next run date is the one the rules give.
bool datyZgodne(int n) {
    sqlite3* db = Tables::instance().session().db();
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, "SELECT NUMER, DATA_NASR FROM ABONR", -1, &st, nullptr), SQLITE_OK);
    int zgodne = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        zgodne += tekstDaty(nastepnaRealizacji(cyklAbonamentu(sqlite3_column_int(st, 0)))) == (t ? t : "");
    }
    sqlite3_finalize(st);
    return zgodne == n;
}

void zamknij() {
    resetHost();
    Tables::instance().close();
}

// One case: a fresh copy of the database, the timed pass, then every stored date checked.
void przypadek(benchmark::State& state, const std::function<void()>& przebieg) {
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        otworzKopie(n);
        state.ResumeTiming();
        przebieg();
        state.PauseTiming();
        if (!datyZgodne(n)) state.SkipWithError("the pass stored other next run dates");
        zamknij();
        state.ResumeTiming();
    }
}

// The window stays open until the host is reset after the case.
void Zalegle_Modul(benchmark::State& state) {
    przypadek(state, [] { ZestawienieZaleglychAbonamentow::nowy(); });
}

void zapiszSurowo(sqlite3* db) {
    struct Wiersz {
        sqlite3_int64 rekord;
        Cykl cykl;
    };
    std::vector<Wiersz> wiersze;
    sqlite3_stmt* czytaj = nullptr;
    sqlite3_stmt* pisz = nullptr;
    check(db,
          sqlite3_prepare_v2(db, "SELECT _recno, TYP_CYKL, DZIEN, DATA_OSTR FROM ABONR ORDER BY _k1", -1, &czytaj,
                             nullptr),
          SQLITE_OK);
    check(db, sqlite3_prepare_v2(db, "UPDATE ABONR SET DATA_NASR=? WHERE _recno=?", -1, &pisz, nullptr), SQLITE_OK);
    while (sqlite3_step(czytaj) == SQLITE_ROW) {
        Wiersz w{sqlite3_column_int64(czytaj, 0),
                 {sqlite3_column_double(czytaj, 1), sqlite3_column_double(czytaj, 2), Date()}};
        const char* t = reinterpret_cast<const char*>(sqlite3_column_text(czytaj, 3));
        if (t && std::strlen(t) == 10)
            w.cykl.ostatnia = Date::fromParts(std::atoi(t), std::atoi(t + 5), std::atoi(t + 8));
        wiersze.push_back(w);
    }
    sqlite3_finalize(czytaj);
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const Wiersz& w : wiersze) {
        const std::string data = tekstDaty(nastepnaRealizacji(w.cykl));
        sqlite3_bind_text(pisz, 1, data.c_str(), static_cast<int>(data.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(pisz, 2, w.rekord);
        check(db, sqlite3_step(pisz), SQLITE_DONE);
        sqlite3_reset(pisz);
    }
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_finalize(pisz);
}

void Zalegle_Surowo(benchmark::State& state) {
    przypadek(state, [] { zapiszSurowo(Tables::instance().session().db()); });
}

// Round after round, each size's two sides one after the other, the side that goes first taking turns.
void zarejestruj() {
    auto dodaj = [](const char* nazwa, void (*f)(benchmark::State&), int n, int runda) {
        benchmark::RegisterBenchmark(nazwa, f)
            ->Args({n, runda})
            ->ArgNames({"subscriptions", "round"})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    for (int runda = 1; runda <= RUNDY; ++runda)
        for (int n : ROZMIARY) {
            bool modulPierwszy = runda % 2;
            dodaj(modulPierwszy ? "Zalegle_Modul" : "Zalegle_Surowo", modulPierwszy ? Zalegle_Modul : Zalegle_Surowo, n,
                  runda);
            dodaj(modulPierwszy ? "Zalegle_Surowo" : "Zalegle_Modul", modulPierwszy ? Zalegle_Surowo : Zalegle_Modul, n,
                  runda);
        }
}

// The median ratios of one kind of time: each size beside raw SQLite, and the large size beside the small.
void wypiszIlorazy(const std::map<std::string, double>& czasy, const char* rodzaj) {
    auto czas = [&](const char* strona, int n, int runda) {
        auto it =
            czasy.find(std::string(strona) + "/subscriptions:" + std::to_string(n) + "/round:" + std::to_string(runda));
        return it == czasy.end() ? -1.0 : it->second;
    };
    std::vector<double> modulMediany;
    for (int n : ROZMIARY) {
        std::vector<double> ilorazy, moduly;
        for (int r = 1; r <= RUNDY; ++r) {
            double m = czas("Zalegle_Modul", n, r), s = czas("Zalegle_Surowo", n, r);
            if (m > 0) moduly.push_back(m);
            if (m > 0 && s > 0) ilorazy.push_back(m / s);
        }
        modulMediany.push_back(mediana(moduly));
        double q = mediana(ilorazy);
        if (q > 0)
            std::printf("%-5s overdue list / raw SQLite, %7d subscriptions %6.2f  [2.5] %s\n", rodzaj, n, q,
                        q <= 2.5 ? "met" : "MISSED");
    }
    if (modulMediany[0] > 0 && modulMediany[1] > 0) {
        double q = modulMediany[1] / modulMediany[0];
        std::printf("%-5s overdue list of 100,000 / of 10,000          %6.2f  [11] %s\n", rodzaj, q,
                    q <= 11 ? "met" : "MISSED");
    }
}

}  // namespace

int main(int argc, char** argv) {
    zarejestruj();
    return runWithRatios(argc, argv, RUNDY, wypiszIlorazy);
}
