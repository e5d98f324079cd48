// What the raw SQLite sides of the benchmarks share: records written as the table engine stores
// them, through statements of their own.
#pragma once

#include <sqlite3.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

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
