// The table engine beside raw SQLite statements doing the same work, over RECORDS invoice records:
// (a) append a record, write every field, unlock / one prepared INSERT of the same row;
// (b) seek by an order key / one indexed SELECT;
// (c) skip through the table in an order / step one SELECT.
// Each runs on a database file (as users run it) and in memory (as the tests do). The ratios are
// printed at the end.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "host/tables/tables.h"

namespace {

std::string freshPathOf(bool file) { return freshPath(file, "bench.db"); }

constexpr int RECORDS = 10000;


// The fields of an invoice record: every OBROTYD field but the host's own posting flag.
std::vector<const FieldDef*> invoiceFields() {
    std::vector<const FieldDef*> out;
    for (const auto& f : Catalogue::instance().get("OBROTYD").fields)
        if (f.name != "KSIEGOWANY") out.push_back(&f);
    return out;
}

Value sample(const FieldDef& f, int i) {
    if (f.name == "NUMER") return Value(i + 1);
    if (f.name == "ROK") return Value(2024);
    if (f.name == "MIESIAC") return Value(1);
    if (f.name == "SYMBOL") return Value("FV");
    switch (f.type) {
    case 'N': return Value(123.45);
    case 'D': return Value(Date::fromParts(2024, 1, 15));
    case 'L': return Value(true);
    case 'M': return Value("Uwagi do faktury");
    default: return Value("Przedsiębiorstwo");
    }
}

// The order-1 key of invoice i, as the module builds it.
std::string documentKey(int i) { return Str(2024, 4) + padRight("FV", 3) + Str(1, 2) + Str(i + 1, 8); }

void appendWithEngine(int count) {
    auto fields = invoiceFields();
    OTWORZZBIOR("OBROTYD");
    for (int i = 0; i < count; ++i) {
        RECAPPEND();
        for (const FieldDef* f : fields) FieldPut(f->name, sample(*f, i));
        RECUNLOCK();
    }
    ZamknijZbior();
}

void check(sqlite3* db, int rc, int want) {
    if (rc != want) throw std::runtime_error(sqlite3_errmsg(db));
}

sqlite3_stmt* prepareRaw(sqlite3* db, const std::string& sql) {
    sqlite3_stmt* st = nullptr;
    check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr), SQLITE_OK);
    return st;
}

std::string fieldList() {
    std::string cols;
    for (const auto& f : Catalogue::instance().get("OBROTYD").fields) cols += (cols.empty() ? "\"" : ", \"") + f.name + "\"";
    return cols;
}

// Reads every column of the row, as the engine fills its record buffer.
long touchRow(sqlite3_stmt* st) {
    long sum = 0;
    int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_TEXT) sum += sqlite3_column_bytes(st, c) + *sqlite3_column_text(st, c);
        else sum += static_cast<long>(sqlite3_column_double(st, c));
    }
    return sum;
}

// The same rows as the engine writes, with one prepared INSERT each.
void appendRaw(Session& s, int count) {
    auto fields = invoiceFields();
    const TableDef& def = Catalogue::instance().get("OBROTYD");
    std::string cols, marks;
    for (const FieldDef* f : fields) {
        cols += (cols.empty() ? "\"" : ", \"") + f->name + "\"";
        marks += marks.empty() ? "?" : ", ?";
    }
    cols += ", _k1, _k2";
    marks += ", ?, ?";
    sqlite3_stmt* st = prepareRaw(s.db(), "INSERT INTO OBROTYD (" + cols + ") VALUES (" + marks + ")");
    const KeyPart customerPart{"NAZWA_SKR"};
    for (int i = 0; i < count; ++i) {
        int n = 1;
        for (const FieldDef* f : fields) {
            Value v = sample(*f, i);
            if (f->type == 'N') sqlite3_bind_double(st, n++, v.number());
            else if (f->type == 'L') sqlite3_bind_int(st, n++, v.logical());
            else if (f->type == 'D') sqlite3_bind_text(st, n++, "2024-01-15", 10, SQLITE_STATIC);
            else {
                std::string t = f->type == 'C' ? padRight(v.text(), static_cast<std::size_t>(f->width)) : v.text();
                sqlite3_bind_text(st, n++, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
            }
        }
        std::string k1 = documentKey(i);
        std::string k2 = trimRight(encodeKeyPart(*def.field("NAZWA_SKR"), customerPart, sample(*def.field("NAZWA_SKR"), i)));
        sqlite3_bind_text(st, n++, k1.c_str(), static_cast<int>(k1.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, n++, k2.c_str(), static_cast<int>(k2.size()), SQLITE_TRANSIENT);
        check(s.db(), sqlite3_step(st), SQLITE_DONE);
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
}

std::vector<std::string> shuffledKeys() {
    std::vector<std::string> keys;
    for (int i = 0; i < RECORDS; ++i) keys.push_back(documentKey(i));
    std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
    return keys;
}

// ---- (a) append and write ----

void Append_Engine(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Tables::instance().openDatabase(freshPathOf(state.range(0)));
        state.ResumeTiming();
        appendWithEngine(RECORDS);
    }
    Tables::instance().close();
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void Append_Raw(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>(freshPathOf(state.range(0)));
        state.ResumeTiming();
        appendRaw(*s, RECORDS);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

// ---- (b) seek ----

void Seek_Engine(benchmark::State& state) {
    Tables::instance().openDatabase(freshPathOf(state.range(0)));
    appendWithEngine(RECORDS);
    auto keys = shuffledKeys();
    OTWORZZBIOR("OBROTYD");
    OrdSetFocus(1);
    for (auto _ : state)
        for (const auto& k : keys)
            if (!DbSeek(Value(k))) state.SkipWithError("a key was not found");
    ZamknijZbior();
    Tables::instance().close();
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void Seek_Raw(benchmark::State& state) {
    Session s(freshPathOf(state.range(0)));
    appendRaw(s, RECORDS);
    auto keys = shuffledKeys();
    sqlite3_stmt* st = prepareRaw(s.db(), "SELECT _recno, " + fieldList() + " FROM OBROTYD WHERE _k1=? ORDER BY _recno LIMIT 1");
    long sum = 0;
    for (auto _ : state)
        for (const auto& k : keys) {
            sqlite3_bind_text(st, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_STATIC);
            if (sqlite3_step(st) != SQLITE_ROW) state.SkipWithError("a key was not found");
            sum += touchRow(st);
            sqlite3_reset(st);
        }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

// ---- (c) skip through in an order ----

void Skip_Engine(benchmark::State& state) {
    Tables::instance().openDatabase(freshPathOf(state.range(0)));
    appendWithEngine(RECORDS);
    OTWORZZBIOR("OBROTYD");
    OrdSetFocus(1);
    for (auto _ : state) {
        long n = 0;
        for (DbGoTop(); !Eof(); DbSkip()) ++n;
        if (n != RECORDS) state.SkipWithError("skipped past a record");
    }
    ZamknijZbior();
    Tables::instance().close();
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void Skip_Raw(benchmark::State& state) {
    Session s(freshPathOf(state.range(0)));
    appendRaw(s, RECORDS);
    sqlite3_stmt* st = prepareRaw(s.db(), "SELECT _recno, " + fieldList() + " FROM OBROTYD ORDER BY _k1, _recno");
    long sum = 0;
    for (auto _ : state) {
        long n = 0;
        while (sqlite3_step(st) == SQLITE_ROW) {
            sum += touchRow(st);
            ++n;
        }
        sqlite3_reset(st);
        if (n != RECORDS) state.SkipWithError("skipped past a record");
    }
    benchmark::DoNotOptimize(sum);
    sqlite3_finalize(st);
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void storage(benchmark::internal::Benchmark* b) {
    b->ArgName("file")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);
}

BENCHMARK(Append_Engine)->Apply(storage)->Iterations(5);
BENCHMARK(Append_Raw)->Apply(storage)->Iterations(5);
BENCHMARK(Seek_Engine)->Apply(storage);
BENCHMARK(Seek_Raw)->Apply(storage);
BENCHMARK(Skip_Engine)->Apply(storage);
BENCHMARK(Skip_Raw)->Apply(storage);

}  // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;

    struct Goal { const char* name; const char* what; double limit; } goals[] = {
        {"Append", "(a) append, 54 fields, unlock / one INSERT", 3},
        {"Seek", "(b) seek by an order key / one indexed SELECT", 3},
        {"Skip", "(c) skip through an order / step one SELECT", 10},
    };
    std::printf("\nengine / raw SQLite over %d records (goal in brackets)\n", RECORDS);
    for (const auto& g : goals)
        for (const char* where : {"1", "0"}) {
            std::string suffix = std::string("/file:") + where;
            auto e = reporter.times.find(std::string(g.name) + "_Engine" + suffix);
            auto r = reporter.times.find(std::string(g.name) + "_Raw" + suffix);
            if (e == reporter.times.end() || r == reporter.times.end()) continue;
            double ratio = e->second / r->second;
            std::printf("%-48s %-7s %6.2f  [%g] %s\n", g.what, *where == '1' ? "file" : "memory", ratio, g.limit,
                        ratio <= g.limit ? "met" : "MISSED");
        }
    std::filesystem::remove_all(benchTempDir());
    return 0;
}
