// A subscription run from its numbering rows to the subscription's last-run date (utworzFaktury,
// windows headless, every row automatic), with a template of LINIE lines, beside raw SQLite writing
// the same records as a careful hand-written program would: the template read once, then per
// customer one BEGIN IMMEDIATE ... COMMIT holding the read of the customer, the invoice, its lines,
// their goods transactions, the history record and the customer's date; then the subscription's date.
// Module and raw cases alternate, REPETITIONS of each, on a database file and in memory; the ratios
// printed at the end are the medians of the repetitions. Beside them the run of 1,000 customers with
// 10,000 invoice numbers marked taken, of other years or of the run's own year, symbol and month below
// its numbers, against the same run without. With `--count N [--sql]` it runs once over N customers on
// a file and counts the statements an invoice costs (and lists them). Last, the peak resident memory
// of the run of 10,000 customers on a file and of raw SQLite writing the same, each side in a process
// of its own over a copy of one prepared database (`--peak module|raw N file` is that process).
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "bench/bench_sqlite.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/okna/core.h"
#include "host/runtime/host.h"
#include "host/tables/tables.h"
#include "subscriptions/RealizujAbonament.h"
#include "templates/StrukturaSzablonu.h"

namespace {

// przygotuj writes this many template lines and wszystkoZapisane expects as many records per
// invoice. The header amounts follow from it: 5 lines of 100 net at 23% VAT make 500 and 615,
// literals in przygotuj and again in zapiszSurowo, so a new count needs new amounts in both.
constexpr int LINIE = 5;
constexpr int REPETITIONS = 3;
// The texts printed by main spell out 1,000 and 10,000, so they have to change along with these
// two sizes.
constexpr int MALY = 1000;
constexpr int DUZY = 10000;
const char* const SZABLON = "Abonament testowy";
// The same day as DATA below. The raw side also carries it as literals: the year 2025, month 3,
// "20250314", "/03/2025" in the invoice number, "marzec" in the line text and the front of its
// keys. Moving the day means changing them all.
const Date DZIS = Date::fromParts(2025, 3, 14);
const char* const DATA = "2025-03-14";

std::string klient(int i) { return "KLIENT" + std::to_string(i); }

// Appends one record through the table layer, opening and closing the table around it. The append
// comes before the FieldPut calls, which fill the new record, and the unlock after them.
void dopisz(const char* tabela, const std::vector<std::pair<const char*, Value>>& pola) {
    OTWORZZBIOR(tabela);
    RECAPPEND();
    for (const auto& [f, v] : pola) FieldPut(f, v);
    RECUNLOCK();
    ZamknijZbior();
}

// Invoice numbers marked taken before the run: none, of other years, or of the run's own period
// below the numbers it gives.
enum class Zajete { Brak, InneLata, WlasnyOkres };
constexpr int ZAJETYCH = 10000;

void oznaczZajete(Zajete zajete) {
    if (zajete == Zajete::Brak) return;
    Wstawienie numer(Tables::instance().session().db(), "NUMERYZ");
    for (int i = 0; i < ZAJETYCH; ++i) {
        // Years on both sides of the run's in the key's order.
        const int rok = zajete == Zajete::InneLata ? (i % 2 ? 2015 : 2026) + i % 10 : 2025;
        numer.wstaw({{"ROK", rok}, {"SYMBOL", "FA "}, {"MIESIAC", 3}, {"NUMER", i + 1}});
    }
}

// A fresh host and database with the template, its services and a subscription of n customers.
void przygotuj(int klientow, bool plik, Zajete zajete = Zajete::Brak) {
    resetHost();
    setToday(DZIS);
    Tables::instance().openDatabase(freshPath(plik, "run.db"));
    Tables::instance().session().exec("BEGIN");
    dopisz("SZABLONF", {{"NAZWA_SZ", SZABLON},
                        {"CENA_BRT", false},
                        {"WARTOSC_D", 500},
                        {"WARTOSC_F", 615},
                        {"ZAPLATA", "Przelew 14 dni"},
                        {"TRANSPORT", "Kurier"}});
    for (int l = 1; l <= LINIE; ++l) {
        std::string index = "USL-" + std::to_string(l);
        dopisz("TOWAR", {{"MAGAZYN", "01"},
                         {"INDEX", index},
                         {"NAZWA", "Usługa " + std::to_string(l)},
                         {"JM", "usł"},
                         {"TOWAR", false},
                         {"STAWKAVAT", 23}});
        dopisz("SZABLONT", {{"NAZWA_SZ", SZABLON},
                            {"MAGAZYN", "01"},
                            {"INDEX", index},
                            {"NAZWA", "Usługa " + std::to_string(l) + " za $miesiac$"},
                            {"CENA", 100},
                            {"ILOSC", 1},
                            {"STAWKAVAT", 23}});
    }
    dopisz("ABONR", {{"NUMER", 1}, {"NAZWA", "Abonament"}, {"TYP_CYKL", 1}, {"DZIEN", 30}, {"NAZWA_SZ", SZABLON}});
    for (int i = 1; i <= klientow; ++i) {
        dopisz("KLIENT", {{"NAZWA_SKR", klient(i)},
                          {"NAZWA_PEL", "Klient numer " + std::to_string(i)},
                          {"ADRES", "ul. Długa " + std::to_string(i)},
                          {"KOD", "30-001"},
                          {"MIASTO", "Kraków"},
                          {"NIP", "676" + std::to_string(1000000 + i)},
                          {"PRZED_HAND", "Nowak"}});
        dopisz("ABON", {{"NUMER", 1}, {"NAZWA_SKR", klient(i)}});
    }
    oznaczZajete(zajete);
    Tables::instance().session().exec("COMMIT");
    // What was prepared is in the database file before the timing starts, not checkpointed in the middle of it.
    if (plik) Tables::instance().session().exec("PRAGMA wal_checkpoint(TRUNCATE)");
}

// Callers release their run objects first; then the host is reset while the database is still
// open, and the database is closed last. The next przygotuj deletes and remakes the file.
void zakoncz() {
    resetHost();
    Tables::instance().close();
}

// The table name is joined into the text because SQLite cannot bind one as a parameter. The reset
// matters: after a single step the SELECT is still active and would hold its read transaction
// open.
long ileRekordow(const char* tabela) {
    sqlite3_stmt* st = Tables::instance().session().prepare(std::string("SELECT count(*) FROM ") + tabela);
    sqlite3_step(st);
    long n = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return n;
}

// Compares record counts with what a fresh database must hold after the run: for 1,000 customers
// 1,000 invoices, 5,000 lines, 5,000 goods transactions and 1,000 history records.
bool wszystkoZapisane(int klientow) {
    return ileRekordow("OBROTYD") == klientow && ileRekordow("OBROTYP") == klientow * LINIE &&
           ileRekordow("TRANSAKC") == klientow * LINIE && ileRekordow("ABONH") == klientow;
}

// A run of the subscription with its header values and every customer on the list.
struct Przebieg {
    std::shared_ptr<RealizujAbonament> run = RealizujAbonament::nowy();
    std::shared_ptr<StrukturaSzablonu> wartosci = StrukturaSzablonu::nowy(SZABLON);
    std::shared_ptr<Przegladarka> lista = Przegladarka::nowy(nullptr);

    // Fills in what utworzFaktury takes from its windows. The number and the template name must
    // match the records written by przygotuj. Names are padded to 15 characters, as in the
    // composite keys of the raw side: "KLIENT1" gets eight blanks.
    explicit Przebieg(int klientow) {
        run->numer = 1;
        run->nazwaSzablonu = SZABLON;
        for (int i = 1; i <= klientow; ++i)
            lista->aArray->push_back(WierszNumeracji::automatyczny(padRight(klient(i), 15)));
    }
    void wykonaj() { run->utworzFaktury(wartosci, lista); }
};

void Run_Module(benchmark::State& state, int klientow, bool plik, Zajete zajete) {
    for (auto _ : state) {
        state.PauseTiming();
        przygotuj(klientow, plik, zajete);
        auto przebieg = std::make_unique<Przebieg>(klientow);
        state.ResumeTiming();

        przebieg->wykonaj();

        state.PauseTiming();
        if (!wszystkoZapisane(klientow)) state.SkipWithError("the run did not write every invoice");
        przebieg.reset();
        zakoncz();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * klientow);
}

// ---- the same records through raw statements ----

void wykonaj(sqlite3* db, const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK); }

// The INSERT of a whole record of a catalogued table, key columns included, with every field bound
// once to its blank value as the engine stores it: a record then binds only what it changes, since
// bindings outlive a reset.
class Dopisanie : public Polecenie {
public:
    // Parameters are numbered from 1: first the fields in catalogue order, then the key columns.
    // Keys get no blank value here and stay NULL until bound. The base class is built before def_,
    // so its argument has to look the table up separately.
    Dopisanie(sqlite3* db, const char* tabela)
        : Polecenie(db, sqlWstawienia(Catalogue::instance().get(tabela))), def_(Catalogue::instance().get(tabela)) {
        int n = 1;
        for (const auto& f : def_.fields) {
            // Logical fields first get a floating-point zero here; the second loop replaces it
            // with an integer one, the last binding being the one that counts.
            if (f.type == 'N' || f.type == 'L')
                liczba(n, 0);
            else if (f.type == 'C')
                tekst(n, std::string(static_cast<std::size_t>(f.width), ' '));
            else
                tekst(n, "");
            ++n;
        }
        // Logical fields are integers.
        for (std::size_t i = 0; i < def_.fields.size(); ++i)
            if (def_.fields[i].type == 'L') sqlite3_bind_int(**this, static_cast<int>(i + 1), 0);
    }
    // fieldIndex counts from 0 and SQLite's parameters from 1.
    int pole(const char* nazwa) const { return def_.fieldIndex(nazwa) + 1; }
    // Key columns count from 1 and follow the fields: in a table of 20 fields klucz(1) is
    // parameter 21.
    int klucz(int porzadek) const { return static_cast<int>(def_.fields.size()) + porzadek; }
    // A text field padded to its width.
    void tekstPola(int i, std::string_view t) const {
        // The parameter number doubles as the field's position, so i must come from pole; a number
        // from klucz would index past the fields.
        tekst(i, padRight(t, static_cast<std::size_t>(def_.fields[static_cast<std::size_t>(i - 1)].width)));
    }

private:
    const TableDef& def_;
};

// The strings are owned copies, since the lines are used long after the query that read them is
// finalized.
struct LiniaSzablonu {
    std::string magazyn, index, nazwa, opis, jm;
    double cena, rabat, ilosc, stawka, netto, vat, brutto;
};

// The inner join drops a template line that has no matching goods record. Sorting by _recno keeps
// the lines in the order they were appended, which becomes their LP on the invoice.
std::vector<LiniaSzablonu> liniePoSurowemu(sqlite3* db) {
    std::vector<LiniaSzablonu> linie;
    Polecenie q(db,
                "SELECT T.MAGAZYN, T.\"INDEX\", T.NAZWA, T.OPIS, T.CENA, T.RABAT, T.ILOSC, T.STAWKAVAT, W.JM "
                "FROM SZABLONT T JOIN TOWAR W ON W.MAGAZYN = T.MAGAZYN AND W.\"INDEX\" = T.\"INDEX\" "
                "WHERE T._k1 = ?1 ORDER BY T._recno");
    q.tekst(1, SZABLON);
    while (q.wiersz()) {
        LiniaSzablonu l;
        l.magazyn = q.kolumna(0);
        l.index = q.kolumna(1);
        // Replaced once for the whole run, as all its invoices fall in the same month.
        l.nazwa = replaceAll(std::string(q.kolumna(2)), "$miesiac$", "marzec");
        l.opis = q.kolumna(3);
        l.cena = q.liczbaKolumny(4);
        l.rabat = q.liczbaKolumny(5);
        l.ilosc = q.liczbaKolumny(6);
        l.stawka = q.liczbaKolumny(7);
        l.jm = q.kolumna(8);
        // VAT is taken from the net amount already rounded to two places. Here 100 at no discount
        // gives 100.00 net, 23.00 VAT and 123.00 gross; a 10% discount would give 90.00, 20.70 and
        // 110.70.
        l.netto = roundHalfAway(l.cena * (1 - l.rabat / 100) * l.ilosc, 2);
        l.vat = roundHalfAway(l.netto * l.stawka / 100, 2);
        l.brutto = l.netto + l.vat;
        linie.push_back(std::move(l));
    }
    return linie;
}

// Statements are prepared once and reused for all customers; they are finalized on return, before
// the caller closes the database. Since bindings survive a reset, the loop binds just what differs
// between customers or lines, and a field that starts to vary must move into it.
void zapiszSurowo(Session& s, int klientow) {
    sqlite3* db = s.db();
    const std::vector<LiniaSzablonu> linie = liniePoSurowemu(db);
    Polecenie kontrahent(db, "SELECT NAZWA_PEL, ADRES, KOD, MIASTO, NIP, NIP_KOD, PRZED_HAND FROM KLIENT WHERE _k1=?1");
    Dopisanie faktura(db, "OBROTYD"), pozycja(db, "OBROTYP"), transakcja(db, "TRANSAKC"), historia(db, "ABONH");
    Polecenie dataKlienta(db, "UPDATE ABON SET DATA_OSTR=?1 WHERE _k3=?2");

    // What every record of the run shares is bound once.
    for (auto [pole, wartosc] : {std::pair{"ROK", 2025.0}, {"MIESIAC", 3.0}}) {
        faktura.liczba(faktura.pole(pole), wartosc);
        pozycja.liczba(pozycja.pole(pole), wartosc);
        transakcja.liczba(transakcja.pole(pole), wartosc);
        historia.liczba(historia.pole(pole), wartosc);
    }
    for (const Dopisanie* d : {&faktura, &pozycja, &transakcja, &historia}) d->tekst(d->pole("SYMBOL"), "FA ");
    for (const char* pole : {"DATA_DOK", "DATA_FAKT", "DATA_DOST", "TERMIN"}) faktura.tekst(faktura.pole(pole), DATA);
    sqlite3_bind_int(*faktura, faktura.pole("LFAKT"), 1);
    faktura.liczba(faktura.pole("WARTOSC_F"), 615);
    faktura.liczba(faktura.pole("WARTOSC_D"), 500);
    faktura.tekstPola(faktura.pole("TRANSPORT"), "Kurier");
    faktura.tekstPola(faktura.pole("ZAPLATA"), "Przelew 14 dni");
    transakcja.tekst(transakcja.pole("DATA"), DATA);
    historia.liczba(historia.pole("NUMER"), 1);
    historia.tekst(historia.pole("DATA"), DATA);
    // Numbers in keys are right-aligned behind blanks, so that comparing them as text gives number
    // order: 9 sorts before 10.
    historia.tekst(historia.klucz(1), "         1");
    dataKlienta.tekst(1, DATA);

    char klucz[64], numer[32];
    for (int i = 1; i <= klientow; ++i) {
        // IMMEDIATE takes the write lock at once, so the customer is read under the same lock that
        // covers the writes.
        wykonaj(db, "BEGIN IMMEDIATE");
        const std::string skrot = klient(i);
        kontrahent.tekst(1, skrot);
        if (!kontrahent.wiersz()) throw std::runtime_error("no customer " + skrot);

        faktura.liczba(faktura.pole("NUMER"), i);
        faktura.tekstPola(faktura.pole("NAZWA_SKR"), skrot);
        faktura.tekstPola(faktura.pole("NAZWA_PEL"), kontrahent.kolumna(0));
        faktura.tekstPola(faktura.pole("ADRES"), kontrahent.kolumna(1));
        faktura.tekstPola(faktura.pole("KOD"), kontrahent.kolumna(2));
        faktura.tekstPola(faktura.pole("MIASTO"), kontrahent.kolumna(3));
        faktura.tekstPola(faktura.pole("NIP"), kontrahent.kolumna(4));
        faktura.tekstPola(faktura.pole("NIP_KOD"), kontrahent.kolumna(5));
        faktura.tekstPola(faktura.pole("PRZED_HAND"), kontrahent.kolumna(6));
        // Must follow the last use of the columns, whose views end here. It must also come before
        // the next customer, because SQLite refuses to bind a statement that is still on a row.
        kontrahent.reset();
        std::snprintf(numer, sizeof numer, "FA/%d/03/2025", i);
        faktura.tekstPola(faktura.pole("FAKTURA"), numer);
        // Year, the three-character symbol, the month in two places and the number in eight:
        // invoice 12 gives "2025FA  3      12". The key columns are stored apart from the fields,
        // so they have to be bound in step with them.
        std::snprintf(klucz, sizeof klucz, "2025FA  3%8d", i);
        faktura.tekst(faktura.klucz(1), klucz);
        // A name that ends a key goes in without padding; where more follows it, as in the history
        // keys below, it is padded to 15.
        faktura.tekst(faktura.klucz(2), skrot);
        std::snprintf(klucz, sizeof klucz, "2025 3FA/%9d", i);
        faktura.tekst(faktura.klucz(3), klucz);
        faktura.wykonaj();

        for (const Dopisanie* d : {&pozycja, &transakcja}) d->liczba(d->pole("NUMER"), i);
        int lp = 0;
        for (const LiniaSzablonu& l : linie) {
            ++lp;
            pozycja.liczba(pozycja.pole("LP"), lp);
            pozycja.tekstPola(pozycja.pole("MAGAZYN"), l.magazyn);
            pozycja.tekstPola(pozycja.pole("INDEX"), l.index);
            pozycja.tekstPola(pozycja.pole("NAZWA"), l.nazwa);
            // Bound at its own length, unlike the padded fields around it.
            pozycja.tekst(pozycja.pole("OPIS"), l.opis);
            pozycja.tekstPola(pozycja.pole("JM"), l.jm);
            pozycja.liczba(pozycja.pole("STAWKAVAT"), l.stawka);
            pozycja.liczba(pozycja.pole("RABAT"), l.rabat);
            pozycja.liczba(pozycja.pole("CENA"), l.cena);
            pozycja.liczba(pozycja.pole("ILOSC"), l.ilosc);
            pozycja.liczba(pozycja.pole("WARTOSC_N"), l.netto);
            pozycja.liczba(pozycja.pole("WARTOSC_V"), l.vat);
            pozycja.liczba(pozycja.pole("WARTOSC_B"), l.brutto);
            // The invoice key with the line number in four places, which keeps an invoice's lines
            // together and in order.
            std::snprintf(klucz, sizeof klucz, "2025FA  3%8d%4d", i, lp);
            pozycja.tekst(pozycja.klucz(1), klucz);
            pozycja.wykonaj();

            // Ties the transaction to the invoice line just inserted. It has to be read before the
            // transaction's own INSERT, which replaces the last rowid.
            transakcja.liczba(transakcja.pole("POZYCJA"), static_cast<double>(sqlite3_last_insert_rowid(db)));
            transakcja.tekstPola(transakcja.pole("MAGAZYN"), l.magazyn);
            transakcja.tekstPola(transakcja.pole("INDEX"), l.index);
            transakcja.liczba(transakcja.pole("CENA"), l.cena);
            transakcja.liczba(transakcja.pole("ILOSC"), l.ilosc);
            // Formatted again because the buffer now holds the line's longer key; the transactions
            // of one invoice share this shorter one.
            std::snprintf(klucz, sizeof klucz, "2025FA  3%8d", i);
            transakcja.tekst(transakcja.klucz(1), klucz);
            transakcja.wykonaj();
        }

        const std::string nazwa = padRight(skrot, 15);
        historia.tekstPola(historia.pole("NAZWA_SKR"), skrot);
        historia.liczba(historia.pole("NUMER_D"), i);
        historia.tekst(historia.klucz(2), nazwa + "20250314");
        historia.tekst(historia.klucz(3), nazwa + "         1");
        std::snprintf(klucz, sizeof klucz, "2025FA  3%8d", i);
        historia.tekst(historia.klucz(4), klucz);
        historia.wykonaj();

        // The name and number must match the stored key exactly: an UPDATE that finds no row still
        // ends in SQLITE_DONE. The date was bound before the loop.
        dataKlienta.tekst(2, nazwa + "         1");
        dataKlienta.wykonaj();
        wykonaj(db, "COMMIT");
    }
    // Runs outside the customers' transactions and commits by itself, once the last invoice is
    // stored.
    Polecenie dataAbonamentu(db, "UPDATE ABONR SET DATA_OSTR=?1 WHERE _k1=?2");
    dataAbonamentu.tekst(1, DATA);
    dataAbonamentu.tekst(2, "         1");
    dataAbonamentu.wykonaj();
}

// Starts from the same setup as Run_Module. Preparing the statements and reading the template are
// part of the measured time.
void Run_Raw(benchmark::State& state, int klientow, bool plik) {
    for (auto _ : state) {
        state.PauseTiming();
        przygotuj(klientow, plik);
        state.ResumeTiming();
        zapiszSurowo(Tables::instance().session(), klientow);
        state.PauseTiming();
        if (!wszystkoZapisane(klientow)) state.SkipWithError("the raw writes missed a record");
        zakoncz();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * klientow);
}

// ---- what an invoice costs: statements and, between the two markers on stderr, fcntl calls ----

struct Licznik {
    long odczyty = 0, zapisy = 0, transakcje = 0;
    std::map<std::string, long> polecenia;  // by text
};

int liczPolecenie(unsigned, void* ctx, void* p, void* x) {
    auto& l = *static_cast<Licznik*>(ctx);
    const char* sql = static_cast<const char*>(x);
    if (sql && sql[0] == '-' && sql[1] == '-') return 0;  // a trigger's own statement
    auto* st = static_cast<sqlite3_stmt*>(p);
    // The text as prepared, with its placeholders, so that runs with different values are counted
    // together. Statements alike in their first 150 bytes share an entry.
    const std::string tekst = sqlite3_sql(st) ? sqlite3_sql(st) : "";
    ++l.polecenia[tekst.substr(0, 150)];
    // Tested before the read-only check, because SQLite reports statements such as COMMIT as
    // read-only and they would be counted as reads. The match is on upper-case text at the very
    // start.
    if (tekst.rfind("BEGIN", 0) == 0 || tekst.rfind("COMMIT", 0) == 0 || tekst.rfind("ROLLBACK", 0) == 0 ||
        tekst.rfind("SAVEPOINT", 0) == 0 || tekst.rfind("RELEASE", 0) == 0)
        ++l.transakcje;
    else if (sqlite3_stmt_readonly(st))
        ++l.odczyty;
    else
        ++l.zapisy;
    return 0;
}

// Run under `strace -f -e trace=fcntl,write` to count the fcntl calls between the markers.
void policz(int klientow, bool wypisz) {
    przygotuj(klientow, true);
    auto przebieg = std::make_unique<Przebieg>(klientow);
    Licznik l;
    // Set after the setup and removed before the check below, so that neither is counted. The
    // callback writes to l, which must live as long as the trace is on.
    sqlite3_trace_v2(Tables::instance().session().db(), SQLITE_TRACE_STMT, liczPolecenie, &l);
    std::fputs("=== run begins\n", stderr);
    przebieg->wykonaj();
    std::fputs("=== run ends\n", stderr);
    sqlite3_trace_v2(Tables::instance().session().db(), 0, nullptr, nullptr);
    if (!wszystkoZapisane(klientow)) std::printf("the run did not write every invoice\n");
    // A double, so that the divisions keep their fractions. What the run does once, such as
    // storing the subscription's date, is spread over all invoices and weighs more when N is
    // small.
    const double n = klientow;
    std::printf(
        "a run of %d customers, per invoice: %.1f statements (%.1f reads, %.1f writes, %.1f transaction "
        "control)\n",
        klientow, (l.odczyty + l.zapisy + l.transakcje) / n, l.odczyty / n, l.zapisy / n, l.transakcje / n);
    if (wypisz)
        for (const auto& [tekst, ile] : l.polecenia) std::printf("%8.2f  %s\n", ile / n, tekst.c_str());
    przebieg.reset();
    zakoncz();
}

// ---- peak resident memory, each side in a process of its own ----

// The process of one side: the run (or raw SQLite writing the same) over the database prepared in
// `plik`; prints its peak resident memory in kilobytes and whether everything was written.
int szczytStrony(const std::string& strona, int klientow, const std::string& plik) {
    resetHost();
    setToday(DZIS);
    Tables::instance().openDatabase(plik);
    if (strona == "module") {
        Przebieg przebieg(klientow);
        przebieg.wykonaj();
    } else {
        zapiszSurowo(Tables::instance().session(), klientow);
    }
    const bool zapisane = wszystkoZapisane(klientow);
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    std::printf("%ld %d\n", u.ru_maxrss, zapisane ? 1 : 0);
    zakoncz();
    return 0;
}

// The peak of one side in kilobytes, from its own process on a fresh copy of `wzor`; -1 on failure.
long szczyt(const char* strona, int klientow, const std::string& wzor) {
    const std::string kopia = freshPath(true, std::string("szczyt-") + strona + ".db");
    std::filesystem::copy_file(wzor, kopia);
    const std::string polecenie = "'" + std::filesystem::read_symlink("/proc/self/exe").string() + "' --peak " +
                                  strona + " " + std::to_string(klientow) + " '" + kopia + "'";
    FILE* p = ::popen(polecenie.c_str(), "r");
    if (!p) return -1;
    long kb = -1;
    int zapisane = 0;
    if (std::fscanf(p, "%ld %d", &kb, &zapisane) != 2 || !zapisane) kb = -1;
    if (::pclose(p) != 0) kb = -1;
    for (const char* ext : {"", "-wal", "-shm", ".lock"}) std::filesystem::remove(kopia + ext);
    return kb;
}

// Gives, for example, "Run_Module/customers:1000/file:1/rep:2". Cases are registered and later
// looked up by this name, so both uses must go through here.
std::string nazwa(const char* strona, int klientow, bool plik, int powtorzenie) {
    return std::string(strona) + "/customers:" + std::to_string(klientow) + "/file:" + (plik ? "1" : "0") +
           "/rep:" + std::to_string(powtorzenie);
}

const char* const ZAJETE_INNYCH_LAT = "Run_Module_TakenOtherYears";
const char* const ZAJETE_WLASNE = "Run_Module_TakenOwnPeriod";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 5 && std::string(argv[1]) == "--peak") return szczytStrony(argv[2], std::stoi(argv[3]), argv[4]);
    if (argc >= 3 && std::string(argv[1]) == "--count") {
        policz(std::stoi(argv[2]), argc > 3 && std::string(argv[3]) == "--sql");
        std::filesystem::remove_all(benchTempDir());
        return 0;
    }
    // Registered in the order they run: for each storage and repetition the module, then raw SQLite.
    for (bool plik : {true, false})
        for (int r = 1; r <= REPETITIONS; ++r)
            for (int klientow : {MALY, DUZY}) {
                benchmark::RegisterBenchmark(nazwa("Run_Module", klientow, plik, r).c_str(), Run_Module, klientow, plik,
                                             Zajete::Brak)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
                benchmark::RegisterBenchmark(nazwa("Run_Raw", klientow, plik, r).c_str(), Run_Raw, klientow, plik)
                    ->Iterations(1)
                    ->Unit(benchmark::kMillisecond);
                if (klientow != MALY) continue;
                for (auto [strona, zajete] :
                     {std::pair{ZAJETE_INNYCH_LAT, Zajete::InneLata}, std::pair{ZAJETE_WLASNE, Zajete::WlasnyOkres}})
                    benchmark::RegisterBenchmark(nazwa(strona, klientow, plik, r).c_str(), Run_Module, klientow, plik,
                                                 zajete)
                        ->Iterations(1)
                        ->Unit(benchmark::kMillisecond);
            }
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;

    auto czas = [&](const char* strona, int klientow, bool plik, int r) {
        auto it = reporter.times.find(nazwa(strona, klientow, plik, r) + "/");
        if (it == reporter.times.end()) it = reporter.times.find(nazwa(strona, klientow, plik, r));
        return it == reporter.times.end() ? -1.0 : it->second;
    };
    std::printf("\nmedians of %d repetitions (goal in brackets)\n", REPETITIONS);
    for (bool plik : {true, false}) {
        const char* gdzie = plik ? "file" : "memory";
        std::vector<double> doSurowego, wzrost, wzrostSurowego, naFakture, surowoNaFakture;
        for (int r = 1; r <= REPETITIONS; ++r) {
            const double modul = czas("Run_Module", MALY, plik, r), surowo = czas("Run_Raw", MALY, plik, r);
            const double duzy = czas("Run_Module", DUZY, plik, r), duzySurowo = czas("Run_Raw", DUZY, plik, r);
            if (modul > 0 && surowo > 0) {
                doSurowego.push_back(modul / surowo);
                naFakture.push_back(modul / MALY);
                surowoNaFakture.push_back(surowo / MALY);
            }
            if (modul > 0 && duzy > 0) wzrost.push_back(duzy / modul);
            if (surowo > 0 && duzySurowo > 0) wzrostSurowego.push_back(duzySurowo / surowo);
        }
        const double a = mediana(doSurowego), b = mediana(wzrost), bSurowo = mediana(wzrostSurowego);
        const double celA = plik ? 1.15 : 1.5;
        if (a > 0)
            std::printf(
                "run / raw SQLite, 1,000 customers        %-7s %6.2f  [%.2f] %s   (%.3f ms and %.3f ms an invoice)\n",
                gdzie, a, celA, a <= celA ? "met" : "MISSED", mediana(naFakture), mediana(surowoNaFakture));
        // Growth at most raw SQLite's own, and 5 % more.
        if (b > 0 && bSurowo > 0)
            std::printf("run of 10,000 / run of 1,000 customers   %-7s %6.2f  [%.2f: raw's %.2f + 5 %%] %s\n", gdzie, b,
                        bSurowo * 1.05, bSurowo, b <= bSurowo * 1.05 ? "met" : "MISSED");
        for (auto [strona, opis] : {std::pair{ZAJETE_INNYCH_LAT, "other years"}, {ZAJETE_WLASNE, "own period"}}) {
            std::vector<double> doBez;
            for (int r = 1; r <= REPETITIONS; ++r) {
                const double z = czas(strona, MALY, plik, r), bez = czas("Run_Module", MALY, plik, r);
                if (z > 0 && bez > 0) doBez.push_back(z / bez);
            }
            const double c = mediana(doBez);
            if (c > 0)
                std::printf("10,000 taken numbers (%-11s) / none  %-7s %6.2f  [1.1] %s\n", opis, gdzie, c,
                            c <= 1.1 ? "met" : "MISSED");
        }
    }
    // The sides take turns, each time in a new process.
    przygotuj(DUZY, true);
    const std::string wzor = Tables::instance().session().path();
    zakoncz();
    std::vector<double> modul, surowo, doSurowego;
    for (int r = 1; r <= REPETITIONS; ++r) {
        const long m = szczyt("module", DUZY, wzor), s = szczyt("raw", DUZY, wzor);
        if (m > 0) modul.push_back(m / 1024.0);
        if (s > 0) surowo.push_back(s / 1024.0);
        if (m > 0 && s > 0) doSurowego.push_back(static_cast<double>(m) / s);
    }
    const double q = mediana(doSurowego);
    if (q > 0)
        std::printf("peak resident memory, 10,000 customers   file    %6.2f  [2] %s   (%.1f MB and %.1f MB)\n", q,
                    q <= 2 ? "met" : "MISSED", mediana(modul), mediana(surowo));
    else
        std::printf("peak resident memory: a side failed\n");
    std::filesystem::remove_all(benchTempDir());
    return 0;
}
