// What the raw SQLite sides of the benchmarks share: records written as the table engine stores
// them, through statements of their own.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_common.h"
#include "host/runtime/host.h"
#include "host/tables/tables.h"

inline void check(sqlite3* db, int rc, int want) {
    if (rc != want) throw std::runtime_error(sqlite3_errmsg(db));
}

// A date column's text: "YYYY-MM-DD", empty for the empty date.
inline std::string tekstDaty(Date d) { return d.empty() ? "" : d.dtos().insert(6, "-").insert(4, "-"); }

// The INSERT of a whole record of a catalogued table: every field, then the key columns.
inline std::string sqlWstawienia(const TableDef& def) {
    std::string cols, marks;
    for (const auto& f : def.fields) {
        cols += (cols.empty() ? "\"" : ", \"") + f.name + "\"";
        marks += marks.empty() ? "?" : ", ?";
    }
    for (std::size_t k = 1; k <= def.orders.size(); ++k) {
        cols += ", _k" + std::to_string(k);
        marks += ", ?";
    }
    return "INSERT INTO " + def.name + " (" + cols + ") VALUES (" + marks + ")";
}

// One INSERT of a whole record of a catalogued table, key columns included, as the engine stores it.
class Wstawienie {
public:
    Wstawienie(sqlite3* db, const char* tabela) : db_(db), def_(Catalogue::instance().get(tabela)) {
        const std::string sql = sqlWstawienia(def_);
        check(db, sqlite3_prepare_v2(db, sql.c_str(), -1, &st_, nullptr), SQLITE_OK);
    }
    ~Wstawienie() { sqlite3_finalize(st_); }
    Wstawienie(const Wstawienie&) = delete;
    Wstawienie& operator=(const Wstawienie&) = delete;

    void wstaw(const std::map<std::string, Value>& pola) {
        std::vector<Value> rekord;
        int n = 1;
        for (const auto& f : def_.fields) {
            auto it = pola.find(f.name);
            Value v = it == pola.end() ? pusta(f) : it->second;
            if (f.type == 'C') v = padRight(v.text(), static_cast<std::size_t>(f.width));
            rekord.push_back(v);
            wiaz(n++, v);
        }
        for (const auto& o : def_.orders) {
            std::string klucz;
            for (const auto& p : o.parts) {
                int i = def_.fieldIndex(p.field);
                const auto f = static_cast<std::size_t>(i);
                klucz += encodeKeyPart(def_.fields[f], p, rekord[f]);
            }
            wiaz(n++, trimRight(klucz));
        }
        check(db_, sqlite3_step(st_), SQLITE_DONE);
        sqlite3_reset(st_);
    }

private:
    static Value pusta(const FieldDef& f) {
        switch (f.type) {
            case 'N':
                return Value(0);
            case 'L':
                return Value(false);
            case 'D':
                return Value(Date());
            default:
                return Value("");
        }
    }
    void wiaz(int n, const Value& v) {
        if (v.isLogical())
            sqlite3_bind_int(st_, n, v.logical());
        else if (v.isNumber())
            sqlite3_bind_double(st_, n, v.number());
        else if (v.isDate()) {
            std::string t = tekstDaty(v.date());
            sqlite3_bind_text(st_, n, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        } else {
            sqlite3_bind_text(st_, n, v.text().c_str(), static_cast<int>(v.text().size()), SQLITE_TRANSIENT);
        }
    }
    sqlite3* db_;
    const TableDef& def_;
    sqlite3_stmt* st_ = nullptr;
};

// One prepared statement, finalized at the end.
class Polecenie {
public:
    Polecenie(sqlite3* db, const std::string& sql) : db_(db) {
        check(db, sqlite3_prepare_v3(db, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st_, nullptr), SQLITE_OK);
    }
    ~Polecenie() { sqlite3_finalize(st_); }
    Polecenie(const Polecenie&) = delete;
    Polecenie& operator=(const Polecenie&) = delete;
    sqlite3_stmt* operator*() const { return st_; }
    void tekst(int i, std::string_view t) const {
        sqlite3_bind_text(st_, i, t.data(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    }
    void liczba(int i, double n) const { sqlite3_bind_double(st_, i, n); }
    bool wiersz() const { return sqlite3_step(st_) == SQLITE_ROW; }
    void wykonaj() const {
        check(db_, sqlite3_step(st_), SQLITE_DONE);
        sqlite3_reset(st_);
    }
    void reset() const { sqlite3_reset(st_); }
    std::string_view kolumna(int i) const {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        return t ? std::string_view(t, static_cast<std::size_t>(sqlite3_column_bytes(st_, i))) : std::string_view();
    }
    double liczbaKolumny(int i) const { return sqlite3_column_double(st_, i); }
    // Every row to the end, each as its columns' texts; then reset.
    std::vector<std::vector<std::string>> wiersze() const {
        std::vector<std::vector<std::string>> out;
        const int n = sqlite3_column_count(st_);
        while (wiersz()) {
            std::vector<std::string> w;
            w.reserve(static_cast<std::size_t>(n));
            for (int c = 0; c < n; ++c) w.emplace_back(kolumna(c));
            out.push_back(std::move(w));
        }
        check(db_, sqlite3_reset(st_), SQLITE_OK);
        return out;
    }

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
};

// The database `nazwa` of the benchmark's temporary folder, made once by `wypelnij` in one transaction
// and left closed, its journal folded in.
template <class F>
std::string wzorBazy(const std::string& nazwa, F wypelnij) {
    const std::string sciezka = benchTempDir() + "/" + nazwa;
    if (std::filesystem::exists(sciezka)) return sciezka;
    resetHost();
    Tables::instance().openDatabase(sciezka);
    Session& s = Tables::instance().session();
    s.exec("BEGIN");
    wypelnij(s);
    s.exec("COMMIT");
    s.exec("PRAGMA wal_checkpoint(TRUNCATE)");
    Tables::instance().close();
    return sciezka;
}
