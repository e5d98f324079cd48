// The table engine beside raw SQLite statements doing the same work, over 10,000 invoice records:
// (a) append a record, write its 54 fields, unlock / one prepared INSERT of the same row;
// (b) seek by an order key / one indexed SELECT;
// (c) skip through the table in an order / step one SELECT.
// Writes go in one transaction per invoice's worth of records on both sides, as a careful program
// writes them; the raw side binds native values. Reads take every field on both sides, as a program
// that shows or copies the record would, so a seek or skip that leaves its fields unread gains
// nothing. Each runs on a database file (as users run it) and in memory (as the tests do). Engine and
// raw cases alternate, several times over; the ratio printed at the end is the median of the ratios
// of the repetitions.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/bench_common.h"
#include "host/tables/catalogue.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

namespace {

constexpr int RECORDS = 10000;
constexpr int PER_TRANSACTION = 10;  // about one invoice: a header, its lines and goods records
constexpr int REPETITIONS = 3;
constexpr int APPEND_ITERATIONS = 3;

std::string freshPathOf(bool file) { return freshPath(file, "bench.db"); }

// The 54 fields of an invoice record: every OBROTYD field but the host's own posting flag.
std::vector<const FieldDef*> invoiceFields() {
    std::vector<const FieldDef*> out;
    for (const auto& f : Catalogue::instance().get("OBROTYD").fields)
        if (f.name != "KSIEGOWANY") out.push_back(&f);
    return out;
}

std::string invoiceNumber(int i) {
    std::string t = "FV/";
    t.append(std::to_string(i + 1)).append("/01/2024");
    return t;
}

Value sample(const FieldDef& f, int i) {
    if (f.name == "NUMER") return Value(i + 1);
    if (f.name == "ROK") return Value(2024);
    if (f.name == "MIESIAC") return Value(1);
    if (f.name == "SYMBOL") return Value("FV");
    if (f.name == "FAKTURA") return Value(invoiceNumber(i));
    switch (f.type) {
        case 'N':
            return Value(123.45);
        case 'D':
            return Value(Date::fromParts(2024, 1, 15));
        case 'L':
            return Value(true);
        case 'M':
            return Value("Uwagi do faktury");
        default:
            return Value("Przedsiębiorstwo");
    }
}

// A whole number right-aligned in `width` characters, as a hand-written program makes it.
void appendRight(std::string& out, long n, std::size_t width) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const auto len = static_cast<std::size_t>(end - digits);
    if (len < width) out.append(width - len, ' ');
    out.append(digits, len);
}

// The order-1 key of invoice i: year, symbol, month and number.
std::string documentKey(int i) {
    std::string k;
    appendRight(k, 2024, 4);
    k += "FV ";
    appendRight(k, 1, 2);
    appendRight(k, i + 1, 8);
    return k;
}

// As a module writes an invoice: values made beforehand, the number and its text per record.
void appendWithEngine(int count) {
    const auto fields = invoiceFields();
    std::vector<Value> values;
    std::size_t numberAt = 0, textAt = 0;
    for (std::size_t k = 0; k < fields.size(); ++k) {
        values.push_back(sample(*fields[k], 0));
        if (fields[k]->name == "NUMER") numberAt = k;
        if (fields[k]->name == "FAKTURA") textAt = k;
    }
    OTWORZZBIOR("OBROTYD");
    for (int from = 0; from < count; from += PER_TRANSACTION) {
        Transakcja t;
        for (int i = from; i < std::min(count, from + PER_TRANSACTION); ++i) {
            RECAPPEND();
            for (std::size_t k = 0; k < fields.size(); ++k) {
                if (k == numberAt)
                    FieldPut(fields[k]->name, Value(i + 1));
                else if (k == textAt)
                    FieldPut(fields[k]->name, Value(invoiceNumber(i)));
                else
                    FieldPut(fields[k]->name, values[k]);
            }
            RECUNLOCK();
        }
        t.zatwierdz();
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

void execRaw(sqlite3* db, const char* sql) { check(db, sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK); }

std::string fieldList() {
    std::string cols;
    for (const auto& f : Catalogue::instance().get("OBROTYD").fields)
        cols += (cols.empty() ? "\"" : ", \"") + f.name + "\"";
    return cols;
}

// Reads every column of the row.
long touchRow(sqlite3_stmt* st) {
    long sum = 0;
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) {
        if (sqlite3_column_type(st, c) == SQLITE_TEXT)
            sum += sqlite3_column_bytes(st, c) + *sqlite3_column_text(st, c);
        else
            sum += static_cast<long>(sqlite3_column_double(st, c));
    }
    return sum;
}

// Reads every field of the current record, as touchRow does a row.
long touchRecord(const std::vector<std::string>& names) {
    long sum = 0;
    for (const auto& n : names) {
        const Value v = FieldGet(n);
        if (v.isText())
            sum += static_cast<long>(v.text().size()) + (v.text().empty() ? 0 : v.text()[0]);
        else if (v.isNumber())
            sum += static_cast<long>(v.number());
    }
    return sum;
}

std::vector<std::string> fieldNames() {
    std::vector<std::string> out;
    for (const auto& f : Catalogue::instance().get("OBROTYD").fields) out.push_back(f.name);
    return out;
}

// A text cut or padded with blanks to `width` characters, into storage that is reused row by row.
void padInto(std::string& out, std::string_view text, std::size_t width) {
    out.clear();
    std::size_t chars = 0, i = 0;
    while (i < text.size() && chars < width) {
        std::size_t next = i + 1;
        while (next < text.size() && (static_cast<unsigned char>(text[next]) & 0xC0) == 0x80) ++next;
        out.append(text.substr(i, next - i));
        i = next;
        ++chars;
    }
    out.append(width - chars, ' ');
}

// A date as YYYY-MM-DD into ten characters, without a formatting library.
void isoDateInto(char* out, Date d) {
    int parts[3] = {d.year(), d.month(), d.day()};
    const int widths[3] = {4, 2, 2};
    for (int p = 0; p < 3; ++p) {
        for (int w = widths[p] - 1; w >= 0; --w) {
            out[w] = static_cast<char>('0' + parts[p] % 10);
            parts[p] /= 10;
        }
        out += widths[p];
        if (p < 2) *out++ = '-';
    }
}

// The same rows as the engine writes, key columns included, with one prepared INSERT each, as a careful
// program writes them: each row's texts padded to their fields, its dates written out and its keys
// made (rows of real data differ), into storage reused from row to row; no runtime values.
void appendRaw(Session& s, int count) {
    const auto fields = invoiceFields();
    const TableDef& def = Catalogue::instance().get("OBROTYD");
    std::string cols, marks;
    std::vector<std::string> texts;  // per field: the stored text of a text field
    std::vector<double> numbers;     // and the number of a number field
    std::string kinds;               // the field's type, or n for the number and f for its text
    for (const FieldDef* f : fields) {
        cols += (cols.empty() ? "\"" : ", \"") + f->name + "\"";
        marks += marks.empty() ? "?" : ", ?";
        const Value v = sample(*f, 0);
        numbers.push_back(f->type == 'N' ? v.number() : 0);
        kinds += f->name == "NUMER" ? 'n' : f->name == "FAKTURA" ? 'f' : f->type;
        texts.push_back(v.isText() ? v.text() : std::string());
    }
    // The posting flag as a blank record holds it, and the keys.
    cols += ", \"KSIEGOWANY\", _k1, _k2, _k3";
    marks += ", ?, ?, ?, ?";
    const auto customerAt = static_cast<std::size_t>(def.fieldIndex("NAZWA_SKR"));
    std::vector<std::string> stored(fields.size());
    std::vector<std::array<char, 10>> dates(fields.size());
    const Date date = Date::fromParts(2024, 1, 15);
    std::string faktura, customerKey;
    sqlite3* db = s.db();
    sqlite3_stmt* st = prepareRaw(db, "INSERT INTO OBROTYD (" + cols + ") VALUES (" + marks + ")");
    for (int from = 0; from < count; from += PER_TRANSACTION) {
        execRaw(db, "BEGIN IMMEDIATE");
        for (int i = from; i < std::min(count, from + PER_TRANSACTION); ++i) {
            padInto(faktura, invoiceNumber(i), 30);
            int n = 1;
            for (std::size_t k = 0; k < fields.size(); ++k) {
                switch (kinds[k]) {
                    case 'n':
                        sqlite3_bind_double(st, n++, i + 1);
                        break;
                    case 'f':
                        sqlite3_bind_text(st, n++, faktura.data(), 30, SQLITE_STATIC);
                        break;
                    case 'N':
                        sqlite3_bind_double(st, n++, numbers[k]);
                        break;
                    case 'L':
                        sqlite3_bind_int(st, n++, 1);
                        break;
                    case 'D':
                        isoDateInto(dates[k].data(), date);
                        sqlite3_bind_text(st, n++, dates[k].data(), 10, SQLITE_STATIC);
                        break;
                    case 'C':
                        padInto(stored[k], texts[k], static_cast<std::size_t>(fields[k]->width));
                        sqlite3_bind_text(st, n++, stored[k].data(), static_cast<int>(stored[k].size()), SQLITE_STATIC);
                        break;
                    default:
                        sqlite3_bind_text(st, n++, texts[k].data(), static_cast<int>(texts[k].size()), SQLITE_STATIC);
                }
            }
            customerKey.assign(stored[customerAt], 0, stored[customerAt].find_last_not_of(' ') + 1);
            sqlite3_bind_int(st, n++, 0);
            const std::string k1 = documentKey(i);
            const std::string k3 = invoiceNumberKey(2024, "FV", 1, i + 1);
            sqlite3_bind_text(st, n++, k1.data(), static_cast<int>(k1.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, n++, customerKey.data(), static_cast<int>(customerKey.size()), SQLITE_STATIC);
            sqlite3_bind_text(st, n++, k3.data(), static_cast<int>(k3.size()), SQLITE_STATIC);
            check(db, sqlite3_step(st), SQLITE_DONE);
            sqlite3_reset(st);
        }
        execRaw(db, "COMMIT");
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

void appendEngine(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        Tables::instance().openDatabase(freshPathOf(state.range(0) != 0));
        state.ResumeTiming();
        appendWithEngine(RECORDS);
        state.PauseTiming();
        Tables::instance().close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void appendRawCase(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto s = std::make_unique<Session>(freshPathOf(state.range(0) != 0));
        state.ResumeTiming();
        appendRaw(*s, RECORDS);
        state.PauseTiming();
        s.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

// ---- (b) seek ----

void seekEngine(benchmark::State& state) {
    Tables::instance().openDatabase(freshPathOf(state.range(0) != 0));
    appendRaw(Tables::instance().session(), RECORDS);
    const auto keys = shuffledKeys();
    const auto names = fieldNames();
    OTWORZZBIOR("OBROTYD");
    OrdSetFocus(1);
    long sum = 0;
    for (auto _ : state)
        for (const auto& k : keys) {
            if (!DbSeek(Value(k))) state.SkipWithError("a key was not found");
            sum += touchRecord(names);
        }
    benchmark::DoNotOptimize(sum);
    ZamknijZbior();
    Tables::instance().close();
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void seekRaw(benchmark::State& state) {
    Session s(freshPathOf(state.range(0) != 0));
    appendRaw(s, RECORDS);
    const auto keys = shuffledKeys();
    sqlite3_stmt* st =
        prepareRaw(s.db(), "SELECT _recno, " + fieldList() + " FROM OBROTYD WHERE _k1=? ORDER BY _recno LIMIT 1");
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

void skipEngine(benchmark::State& state) {
    Tables::instance().openDatabase(freshPathOf(state.range(0) != 0));
    appendRaw(Tables::instance().session(), RECORDS);
    const auto names = fieldNames();
    OTWORZZBIOR("OBROTYD");
    OrdSetFocus(1);
    long sum = 0;
    for (auto _ : state) {
        long n = 0;
        for (DbGoTop(); !Eof(); DbSkip()) {
            sum += touchRecord(names);
            ++n;
        }
        if (n != RECORDS) state.SkipWithError("skipped past a record");
    }
    benchmark::DoNotOptimize(sum);
    ZamknijZbior();
    Tables::instance().close();
    state.SetItemsProcessed(state.iterations() * RECORDS);
}

void skipRaw(benchmark::State& state) {
    Session s(freshPathOf(state.range(0) != 0));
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

struct Case {
    const char* name;
    const char* what;
    double goal;
    void (*engine)(benchmark::State&);
    void (*raw)(benchmark::State&);
    int iterations;  // 0: as many as the library wants
};

const Case CASES[] = {
    {"Append", "(a) append, 54 fields, unlock / one INSERT", 1.5, appendEngine, appendRawCase, APPEND_ITERATIONS},
    {"Seek", "(b) seek by an order key / one indexed SELECT", 1.5, seekEngine, seekRaw, 0},
    {"Skip", "(c) skip through an order / step one SELECT", 3, skipEngine, skipRaw, 0},
};

void add(const std::string& name, void (*fn)(benchmark::State&), bool file, int rep, int iterations) {
    auto* b = benchmark::RegisterBenchmark(name.c_str(), fn);
    b->ArgNames({"file", "rep"})->Args({file ? 1 : 0, rep})->Unit(benchmark::kMillisecond);
    if (iterations > 0) b->Iterations(iterations);
}

// Both sides must write the same rows, key columns included, or the comparison says nothing.
bool sameRows() {
    constexpr int SAMPLE = 25;
    const std::string query = "SELECT * FROM OBROTYD ORDER BY _recno";
    Tables::instance().openDatabase("");
    appendWithEngine(SAMPLE);
    const WynikOdczytu engine = Tables::instance().session().odczytaj(query);
    Tables::instance().close();
    Session raw("");
    appendRaw(raw, SAMPLE);
    const WynikOdczytu rows = raw.odczytaj(query);
    if (engine.wiersze.size() != SAMPLE || rows.kolumny != engine.kolumny) return false;
    for (std::size_t r = 0; r < rows.wiersze.size(); ++r)
        for (std::size_t c = 0; c < rows.kolumny.size(); ++c)
            if (!(rows.wiersze[r][c] == engine.wiersze[r][c])) {
                std::fprintf(stderr, "row %zu, column %s: raw %s, engine %s\n", r + 1, rows.kolumny[c].c_str(),
                             rows.wiersze[r][c].display().c_str(), engine.wiersze[r][c].display().c_str());
                return false;
            }
    return true;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (!sameRows()) {
        std::fprintf(stderr, "the raw side does not write the rows that the engine writes\n");
        return 1;
    }
    // Engine and raw alternate, so that a slow moment of the machine falls on both.
    for (int rep = 0; rep < REPETITIONS; ++rep)
        for (const auto& c : CASES)
            for (bool file : {true, false}) {
                add(std::string(c.name) + "_Engine", c.engine, file, rep, c.iterations);
                add(std::string(c.name) + "_Raw", c.raw, file, rep, c.iterations);
            }
    RatioReporter reporter;
    if (!runBenchmarks(argc, argv, reporter)) return 1;

    std::printf("\nengine / raw SQLite over %d records, median of %d (the repetitions' ratios; goal in brackets)\n",
                RECORDS, REPETITIONS);
    for (const auto& c : CASES)
        for (const char* where : {"1", "0"}) {
            std::vector<double> ratios;
            for (int rep = 0; rep < REPETITIONS; ++rep) {
                const std::string args = std::string("/file:") + where + "/rep:" + std::to_string(rep);
                auto e = reporter.times.find(std::string(c.name) + "_Engine" + args);
                auto r = reporter.times.find(std::string(c.name) + "_Raw" + args);
                if (e != reporter.times.end() && r != reporter.times.end()) ratios.push_back(e->second / r->second);
            }
            if (ratios.empty()) continue;
            const double m = median(ratios);
            std::string each;
            for (double x : ratios) {
                if (!each.empty()) each += ' ';
                each += Str(x, 0, 2);
            }
            std::printf("%-48s %-7s %6.2f  (%s)  [%g] %s\n", c.what, *where == '1' ? "file" : "memory", m, each.c_str(),
                        c.goal, m <= c.goal ? "met" : "MISSED");
        }
    std::filesystem::remove_all(benchTempDir());
    return 0;
}
