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
    return wzorBazy("listy-" + std::to_string(n) + ".db", [n](Session& s) {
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
    });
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

// Opens a window again and again on the database of the case's size, each time to its first drawing;
// the window the page size of which the raw side reads is closed after each, untimed.
template <class Otworz, class Zamknij>
void otwieraj(benchmark::State& state, const char* okno, Otworz otworzOkno, Zamknij zamknijOkno) {
    otworz(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto o = otworzOkno();
        dokoncz();
        state.PauseTiming();
        if (okno) wierszeStrony[okno] = o.first ? o.first->wierszeStrony() : 0;
        zamknijOkno(o.second);
        dokoncz();
        state.ResumeTiming();
    }
    zamknij();
}

template <class O>
std::pair<std::shared_ptr<PrzegladarkaBazowa>, std::shared_ptr<O>> zListy(const std::shared_ptr<O>& o) {
    return {o->Przegladarka, o};
}

void Szablony_Modul(benchmark::State& state) {
    otwieraj(
        state, "szablony", [] { return zListy(ZestawienieSzablonowFaktur::nowy(Value())); },
        [](const auto& z) { z->destroy(); });
}

void Historia_Modul(benchmark::State& state) {
    otwieraj(
        state, "historia", [] { return zListy(HistoriaAbonamentu::nowy(Value())); },
        [](const auto& h) { h->destroy(); });
}

void Klienci_Modul(benchmark::State& state) {
    otwieraj(
        state, nullptr, [] { return zListy(EdycjaAbonamentu::nowy(Value(PELNY))); },
        [](const auto& e) { e->destroy(); });
}

// The chooser of an editor that stays open; closed as its "Anuluj" closes it.
void Wybor_Modul(benchmark::State& state) {
    std::shared_ptr<EdycjaAbonamentu> e;
    otwieraj(
        state, "wybor",
        [&] {
            if (!e) {
                e = EdycjaAbonamentu::nowy(Value(JEDEN));
                dokoncz();
            }
            e->dodaj();
            auto lista = std::dynamic_pointer_cast<PROSTAPRZEGLADARKA>(e->oOkno->drawingArea()->dzieci().at(0));
            return std::pair{std::static_pointer_cast<PrzegladarkaBazowa>(lista), lista};
        },
        [&](const auto& lista) { e->zamknijWyborKontrahenta(lista->WorkSpace); });
    e.reset();
}

// ---- raw SQLite ----

// The number key of a subscription, as its order 1 holds it.
std::string kluczNumeru(int numer) {
    char t[16];
    std::snprintf(t, sizeof t, "%10d", numer);
    return t;
}

// Reads again and again through statements prepared once on the database of the case's size;
// `czytaj` gets them and the page size that the module's side learned.
template <class F>
void surowo(benchmark::State& state, const char* okno, const std::vector<std::string>& sql, F czytaj) {
    otworz(static_cast<int>(state.range(0)));
    std::vector<std::unique_ptr<Polecenie>> p;
    for (const auto& t : sql) p.push_back(std::make_unique<Polecenie>(Tables::instance().session().db(), t));
    const long wierszy = wierszeStrony.count(okno) ? wierszeStrony[okno] : 0;
    if (wierszy == 0) state.SkipWithError("the module's side of the case ran first");
    for (auto _ : state) czytaj(p, wierszy);
    p.clear();
    zamknij();
}

using Polecenia = std::vector<std::unique_ptr<Polecenie>>;

void Szablony_Surowo(benchmark::State& state) {
    surowo(state, "szablony",
           {"SELECT NAZWA_SZ, NAZWA_SKR, WARTOSC_D, WARTOSC_F, ZAPLATA, TERMIN, TRANSPORT, WALUTA FROM SZABLONF "
            "ORDER BY _k1, _recno LIMIT ?1",
            "SELECT NAZWA, OPIS, CENA, RABAT, ILOSC, JM, STAWKAVAT FROM SZABLONT WHERE _k1 = ?1 ORDER BY _recno"},
           [](const Polecenia& p, long wierszy) {
               sqlite3_bind_int64(**p[0], 1, wierszy);
               const auto w = p[0]->wiersze();
               p[1]->tekst(1, w.empty() ? std::string() : w[0][0]);
               benchmark::DoNotOptimize(p[1]->wiersze());
           });
}

void Wybor_Surowo(benchmark::State& state) {
    surowo(state, "wybor",
           {"SELECT NAZWA_SKR, ADRES, KOD, MIASTO, NIP_KOD, NIP, TELEFON, EMAIL, OSOBA_FAKT, PREF_CENA FROM KLIENT "
            "ORDER BY _k1, _recno LIMIT ?1"},
           [](const Polecenia& p, long wierszy) {
               sqlite3_bind_int64(**p[0], 1, wierszy);
               benchmark::DoNotOptimize(p[0]->wiersze());
           });
}

void Historia_Surowo(benchmark::State& state) {
    surowo(state, "historia",
           {"SELECT NUMER, NAZWA_SKR, DATA, ROK, SYMBOL, MIESIAC, NUMER_D FROM ABONH ORDER BY _k1, _recno LIMIT ?1",
            "SELECT NAZWA FROM ABONR WHERE _k1 = ?1 ORDER BY _recno LIMIT 1"},
           [](const Polecenia& p, long wierszy) {
               sqlite3_bind_int64(**p[0], 1, wierszy);
               for (const auto& w : p[0]->wiersze()) {
                   p[1]->tekst(1, kluczNumeru(std::stoi(w[0])));
                   benchmark::DoNotOptimize(p[1]->wiersze());
               }
           });
}

void Klienci_Surowo(benchmark::State& state) {
    surowo(state, "klienci", {"SELECT NAZWA_SKR, DATA_OSTR FROM ABON WHERE _k1 = ?1 ORDER BY _recno"},
           [](const Polecenia& p, long) {
               p[0]->tekst(1, kluczNumeru(PELNY));
               benchmark::DoNotOptimize(p[0]->wiersze());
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

// The median ratio of each case and size over the rounds.
void wypiszIlorazy(const std::map<std::string, double>& czasy) {
    std::printf("\n(median of %d rounds, or of the rounds run; goal in brackets)\n", RUNDY);
    for (const auto& p : PRZYPADKI)
        for (int n : ROZMIARY) {
            std::vector<double> ilorazy;
            for (int r = 1; r <= RUNDY; ++r) {
                const std::string args = "/records:" + std::to_string(n) + "/round:" + std::to_string(r);
                auto m = czasy.find(std::string(p.nazwa) + "_Modul" + args);
                auto s = czasy.find(std::string(p.nazwa) + "_Surowo" + args);
                if (m != czasy.end() && s != czasy.end() && s->second > 0) ilorazy.push_back(m->second / s->second);
            }
            const double q = mediana(ilorazy);
            if (q > 0) std::printf("%s %7d records %7.2f  [3] %s\n", p.opis, n, q, q <= 3 ? "met" : "MISSED");
        }
}

}  // namespace

int main(int argc, char** argv) {
    zarejestruj();
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;
    wypiszIlorazy(reporter.times);
    std::filesystem::remove_all(benchTempDir());
    return 0;
}
