// Deleting a subscription from the subscription list, its history, customers and header in one
// transaction, beside raw SQLite deleting the same records in one transaction through the same key
// columns. A subscription of 10,000 customers with one history record each, on a database file. The
// two sides alternate, round after round, each on a fresh copy of the same database; the median
// ratios, of wall-clock time and of CPU time, are printed at the end.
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
#include "host/runtime/host.h"
#include "host/runtime/messages.h"
#include "host/tables/tables.h"
#include "subscriptions/ZestawienieAbonamentow.h"

namespace {

constexpr int RUNDY = 5;
constexpr int KLIENTOW = 10000;
constexpr double NUMER = 1;

// The database with the subscription, made once and copied afresh for every case.
std::string wzor() {
    const std::string sciezka = benchTempDir() + "/wzor-usuwanie.db";
    if (std::filesystem::exists(sciezka)) return sciezka;
    resetHost();
    Tables::instance().openDatabase(sciezka);
    {
        Session& s = Tables::instance().session();
        s.exec("BEGIN");
        Wstawienie abonament(s.db(), "ABONR"), klient(s.db(), "ABON"), historia(s.db(), "ABONH");
        abonament.wstaw({{"NUMER", NUMER}, {"NAZWA", "Abonament"}, {"NAZWA_SZ", "Szablon"}, {"TYP_CYKL", 1}});
        // Another subscription's records, which the deletion leaves.
        abonament.wstaw({{"NUMER", NUMER + 1}, {"NAZWA", "Inny"}, {"NAZWA_SZ", "Szablon"}, {"TYP_CYKL", 1}});
        for (int i = 0; i < KLIENTOW; ++i) {
            const std::string k = "K" + std::to_string(100000 + i);
            klient.wstaw({{"NUMER", NUMER}, {"NAZWA_SKR", k}});
            historia.wstaw({{"NUMER", NUMER}, {"NAZWA_SKR", k}, {"ROK", 2025}, {"SYMBOL", "FA "}, {"NUMER_D", i + 1}});
            if (i % 10 == 0) klient.wstaw({{"NUMER", NUMER + 1}, {"NAZWA_SKR", k}});
        }
        s.exec("COMMIT");
        s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    }
    Tables::instance().close();
    return sciezka;
}

void otworzKopie() {
    const std::string kopia = freshPath(true, "usuwanie.db");
    std::filesystem::copy_file(wzor(), kopia, std::filesystem::copy_options::overwrite_existing);
    resetHost();
    Tables::instance().openDatabase(kopia);
}

long ile(const char* sql) {
    return static_cast<long>(Tables::instance().session().odczytaj(sql).wiersze.at(0).at(0).number());
}

// One case: a fresh copy of the database, the timed deletion, then what is left checked.
void przypadek(benchmark::State& state, const std::function<void()>& usun) {
    for (auto _ : state) {
        state.PauseTiming();
        otworzKopie();
        state.ResumeTiming();
        usun();
        state.PauseTiming();
        if (ile("SELECT count(*) FROM ABON WHERE NUMER = 1") + ile("SELECT count(*) FROM ABONH WHERE NUMER = 1") +
                    ile("SELECT count(*) FROM ABONR WHERE NUMER = 1") !=
                0 ||
            ile("SELECT count(*) FROM ABONR") != 1 || ile("SELECT count(*) FROM ABON") != KLIENTOW / 10)
            state.SkipWithError("the deletion left other records");
        resetHost();
        Tables::instance().close();
        state.ResumeTiming();
    }
}

// From the question answered to the confirmation, as the user waits on it.
void Usuwanie_Modul(benchmark::State& state) {
    std::shared_ptr<ZestawienieAbonamentow> lista;
    przypadek(state, [&] {
        state.PauseTiming();
        lista = ZestawienieAbonamentow::nowy(Value());
        Messages::instance().queueAnswer(true);
        state.ResumeTiming();
        lista->usun();
    });
}

// The order-1 key of a subscription number, as the table engine stores it.
std::string kluczNumeru(const char* tabela) {
    const TableDef& def = Catalogue::instance().get(tabela);
    const auto& czesc = def.orders.at(0).parts.at(0);
    return trimRight(encodeKeyPart(def.fields[static_cast<std::size_t>(czesc.index)], czesc, Value(NUMER)));
}

void usunSurowo(sqlite3* db) {
    check(db, sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    for (const char* tabela : {"ABONH", "ABON", "ABONR"}) {
        const std::string sql = std::string("DELETE FROM ") + tabela + " WHERE _k1 = ?";
        const std::string klucz = kluczNumeru(tabela);
        sqlite3_stmt* st = nullptr;
        check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
        sqlite3_bind_text(st, 1, klucz.c_str(), static_cast<int>(klucz.size()), SQLITE_TRANSIENT);
        check(db, sqlite3_step(st), SQLITE_DONE);
        sqlite3_finalize(st);
    }
    check(db, sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
}

void Usuwanie_Surowo(benchmark::State& state) {
    przypadek(state, [] { usunSurowo(Tables::instance().session().db()); });
}

// Round after round, the two sides one after the other, the side that goes first taking turns.
void zarejestruj() {
    auto dodaj = [](const char* nazwa, void (*f)(benchmark::State&), int runda) {
        benchmark::RegisterBenchmark(nazwa, f)
            ->Args({KLIENTOW, runda})
            ->ArgNames({"customers", "round"})
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    };
    for (int runda = 1; runda <= RUNDY; ++runda) {
        const bool modulPierwszy = runda % 2;
        dodaj(modulPierwszy ? "Usuwanie_Modul" : "Usuwanie_Surowo", modulPierwszy ? Usuwanie_Modul : Usuwanie_Surowo,
              runda);
        dodaj(modulPierwszy ? "Usuwanie_Surowo" : "Usuwanie_Modul", modulPierwszy ? Usuwanie_Surowo : Usuwanie_Modul,
              runda);
    }
}

void wypiszIloraz(const std::map<std::string, double>& czasy, const char* rodzaj) {
    auto czas = [&](const char* strona, int runda) {
        auto it = czasy.find(std::string(strona) + "/customers:" + std::to_string(KLIENTOW) +
                             "/round:" + std::to_string(runda));
        return it == czasy.end() ? -1.0 : it->second;
    };
    std::vector<double> ilorazy;
    for (int r = 1; r <= RUNDY; ++r) {
        const double m = czas("Usuwanie_Modul", r), s = czas("Usuwanie_Surowo", r);
        if (m > 0 && s > 0) ilorazy.push_back(m / s);
    }
    const double q = mediana(ilorazy);
    if (q > 0)
        std::printf("%-5s subscription deletion / raw SQLite, %d customers %6.2f  [3] %s\n", rodzaj, KLIENTOW, q,
                    q <= 3 ? "met" : "MISSED");
}

}  // namespace

int main(int argc, char** argv) {
    zarejestruj();
    return runWithRatios(argc, argv, RUNDY, wypiszIloraz);
}
