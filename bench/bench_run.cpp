// A subscription run from its numbering rows to the subscription's last-run date (utworzFaktury,
// windows headless, every row automatic), with a template of LINIE lines, beside raw SQLite prepared
// statements writing the same records: per customer the invoice, its lines, their goods
// transactions, the history record and the customer's date; then the subscription's date.
// For the numbers of customers registered below, on a database file and in memory. The ratios are
// printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "host/biblioteki/numbering_row.h"
#include "host/okna/core.h"
#include "host/runtime/host.h"
#include "bench/bench_common.h"
#include "bench/bench_sqlite.h"
#include "host/tables/tables.h"
#include "host/biblioteki/warehouse.h"
#include "subscriptions/RealizujAbonament.h"
#include "templates/StrukturaSzablonu.h"

namespace {

std::string freshPathOf(bool file) { return freshPath(file, "run.db"); }

constexpr int LINIE = 5;
const char* const SZABLON = "Abonament testowy";
const Date DZIS = Date::fromParts(2025, 3, 14);


std::string klient(int i) { return "KLIENT" + std::to_string(i); }

void dopisz(const char* tabela, const std::vector<std::pair<const char*, Value>>& pola) {
    OTWORZZBIOR(tabela);
    RECAPPEND();
    for (const auto& [f, v] : pola) FieldPut(f, v);
    RECUNLOCK();
    ZamknijZbior();
}

// A fresh host and database with the template, its services and a subscription of n customers.
void przygotuj(int klientow, bool plik) {
    resetHost();
    setToday(DZIS);
    Tables::instance().openDatabase(freshPathOf(plik));
    Tables::instance().session().exec("BEGIN");
    dopisz("SZABLONF", {{"NAZWA_SZ", SZABLON}, {"CENA_BRT", false}, {"WARTOSC_D", 500}, {"WARTOSC_F", 615},
                        {"ZAPLATA", "Przelew 14 dni"}, {"TRANSPORT", "Kurier"}});
    for (int l = 1; l <= LINIE; ++l) {
        std::string index = "USL-" + std::to_string(l);
        dopisz("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", index}, {"NAZWA", "Usługa " + std::to_string(l)}, {"JM", "usł"},
                         {"TOWAR", false}, {"STAWKAVAT", 23}});
        dopisz("SZABLONT", {{"NAZWA_SZ", SZABLON}, {"MAGAZYN", "01"}, {"INDEX", index},
                            {"NAZWA", "Usługa " + std::to_string(l) + " za $miesiac$"}, {"CENA", 100}, {"ILOSC", 1},
                            {"STAWKAVAT", 23}});
    }
    dopisz("ABONR", {{"NUMER", 1}, {"NAZWA", "Abonament"}, {"TYP_CYKL", 1}, {"DZIEN", 30}, {"NAZWA_SZ", SZABLON}});
    for (int i = 1; i <= klientow; ++i) {
        dopisz("KLIENT", {{"NAZWA_SKR", klient(i)}, {"NAZWA_PEL", "Klient numer " + std::to_string(i)},
                          {"ADRES", "ul. Długa " + std::to_string(i)}, {"KOD", "30-001"}, {"MIASTO", "Kraków"},
                          {"NIP", "676" + std::to_string(1000000 + i)}, {"PRZED_HAND", "Nowak"}});
        dopisz("ABON", {{"NUMER", 1}, {"NAZWA_SKR", klient(i)}});
    }
    Tables::instance().session().exec("COMMIT");
}

long ileRekordow(const char* tabela) {
    sqlite3_stmt* st = Tables::instance().session().prepare(std::string("SELECT count(*) FROM ") + tabela);
    sqlite3_step(st);
    long n = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return n;
}

void Run_Module(benchmark::State& state) {
    const int klientow = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        przygotuj(klientow, state.range(1));
        auto run = RealizujAbonament::nowy();
        run->numer = 1;
        run->nazwaSzablonu = SZABLON;
        auto wartosci = StrukturaSzablonu::nowy(SZABLON);
        auto lista = Przegladarka::nowy(nullptr);
        for (int i = 1; i <= klientow; ++i)
            lista->aArray->push_back(WierszNumeracji::automatyczny(padRight(klient(i), 15)));
        state.ResumeTiming();

        run->utworzFaktury(wartosci, lista);

        state.PauseTiming();
        if (ileRekordow("OBROTYD") != klientow || ileRekordow("TRANSAKC") != klientow * LINIE)
            state.SkipWithError("the run did not write every invoice");
        run.reset();
        resetHost();
        Tables::instance().close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * klientow);
}

// ---- the same records through raw prepared statements ----

void zapiszSurowo(Session& s, int klientow) {
    sqlite3* db = s.db();
    Wstawienie faktura(db, "OBROTYD"), pozycja(db, "OBROTYP"), transakcja(db, "TRANSAKC"), historia(db, "ABONH");
    sqlite3_stmt* dataKlienta = nullptr;
    sqlite3_stmt* dataAbonamentu = nullptr;
    check(db, sqlite3_prepare_v2(db, "UPDATE ABON SET DATA_OSTR=? WHERE _k3=?", -1, &dataKlienta, nullptr), SQLITE_OK);
    check(db, sqlite3_prepare_v2(db, "UPDATE ABONR SET DATA_OSTR=? WHERE _k1=?", -1, &dataAbonamentu, nullptr), SQLITE_OK);
    const std::string data = "2025-03-14";
    for (int i = 1; i <= klientow; ++i) {
        const std::string numer = NUMERACJAFAKTUR::tekstNumeru(2025, "FA ", 3, i);
        faktura.wstaw({{"ROK", 2025}, {"SYMBOL", "FA "}, {"MIESIAC", 3}, {"NUMER", i}, {"NAZWA_SKR", klient(i)},
                       {"PRZED_HAND", "Nowak"}, {"DATA_DOK", DZIS}, {"LFAKT", true}, {"FAKTURA", numer},
                       {"DATA_FAKT", DZIS}, {"WARTOSC_F", 615}, {"WARTOSC_D", 500}, {"DATA_DOST", DZIS},
                       {"TRANSPORT", "Kurier"}, {"ZAPLATA", "Przelew 14 dni"}, {"TERMIN", DZIS}, {"KSYMBOL", "   "},
                       {"NIP", "676" + std::to_string(1000000 + i)}, {"NIP_KOD", "  "},
                       {"NAZWA_PEL", "Klient numer " + std::to_string(i)}, {"ADRES", "ul. Długa " + std::to_string(i)},
                       {"KOD", "30-001"}, {"MIASTO", "Kraków"}, {"OPD_KOD", "  "}, {"KURS", 1},
                       {"OPIS", "Uwagi"}});
        for (int l = 1; l <= LINIE; ++l) {
            pozycja.wstaw({{"ROK", 2025}, {"SYMBOL", "FA "}, {"MIESIAC", 3}, {"NUMER", i}, {"LP", l}, {"MAGAZYN", "01"},
                           {"INDEX", "USL-" + std::to_string(l)}, {"NAZWA", "Usługa " + std::to_string(l) + " za marzec"},
                           {"JM", "usł"}, {"STAWKAVAT", 23}, {"KURS", 1}, {"CENA", 100}, {"ILOSC", 1},
                           {"WARTOSC_N", 100}, {"WARTOSC_V", 23}, {"WARTOSC_B", 123}});
            transakcja.wstaw({{"ROK", 2025}, {"SYMBOL", "FA "}, {"MIESIAC", 3}, {"NUMER", i},
                              {"POZYCJA", (i - 1) * LINIE + l}, {"MAGAZYN", "01"}, {"INDEX", "USL-" + std::to_string(l)},
                              {"CENA", 100}, {"ILOSC", 1}, {"DATA", DZIS}});
        }
        historia.wstaw({{"NUMER", 1}, {"NAZWA_SKR", klient(i)}, {"DATA", DZIS}, {"ROK", 2025}, {"SYMBOL", "FA "},
                        {"MIESIAC", 3}, {"NUMER_D", i}});
        const std::string klucz = trimRight(padRight(klient(i), 15) + Str(1, 10));
        sqlite3_bind_text(dataKlienta, 1, data.c_str(), -1, SQLITE_STATIC);
        sqlite3_bind_text(dataKlienta, 2, klucz.c_str(), -1, SQLITE_TRANSIENT);
        check(db, sqlite3_step(dataKlienta), SQLITE_DONE);
        sqlite3_reset(dataKlienta);
    }
    const std::string klucz = Str(1, 10);
    sqlite3_bind_text(dataAbonamentu, 1, data.c_str(), -1, SQLITE_STATIC);
    sqlite3_bind_text(dataAbonamentu, 2, klucz.c_str(), -1, SQLITE_TRANSIENT);
    check(db, sqlite3_step(dataAbonamentu), SQLITE_DONE);
    sqlite3_finalize(dataKlienta);
    sqlite3_finalize(dataAbonamentu);
}

void Run_Raw(benchmark::State& state) {
    const int klientow = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        przygotuj(klientow, state.range(1));
        state.ResumeTiming();
        zapiszSurowo(Tables::instance().session(), klientow);
        state.PauseTiming();
        if (ileRekordow("OBROTYD") != klientow || ileRekordow("TRANSAKC") != klientow * LINIE)
            state.SkipWithError("the raw writes missed a record");
        resetHost();
        Tables::instance().close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * klientow);
}

void rozmiary(benchmark::internal::Benchmark* b) {
    b->ArgNames({"customers", "file"})->Unit(benchmark::kMillisecond);
    for (int plik : {1, 0}) {
        b->Args({1000, plik});
        b->Args({10000, plik});
    }
}

BENCHMARK(Run_Module)->Apply(rozmiary)->Iterations(1);
BENCHMARK(Run_Raw)->Apply(rozmiary)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;

    auto czas = [&](const std::string& nazwa, int klientow, const char* plik) {
        auto it = reporter.times.find(nazwa + "/customers:" + std::to_string(klientow) + "/file:" + plik);
        return it == reporter.times.end() ? -1.0 : it->second;
    };
    std::printf("\n(goal in brackets)\n");
    for (const char* plik : {"1", "0"}) {
        const char* gdzie = *plik == '1' ? "file" : "memory";
        double modul = czas("Run_Module", 1000, plik), surowo = czas("Run_Raw", 1000, plik);
        double duzy = czas("Run_Module", 10000, plik);
        if (modul > 0 && surowo > 0)
            std::printf("run / raw SQLite, 1,000 customers        %-7s %6.2f  [3] %s\n", gdzie, modul / surowo,
                        modul / surowo <= 3 ? "met" : "MISSED");
        if (modul > 0 && duzy > 0)
            std::printf("run of 10,000 / run of 1,000 customers   %-7s %6.2f  [12] %s\n", gdzie, duzy / modul,
                        duzy / modul <= 12 ? "met" : "MISSED");
    }
    std::filesystem::remove_all(benchTempDir());
    return 0;
}
