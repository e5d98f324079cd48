// The schema catalogue's types: tables, their fields and their index orders as key expressions.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "host/runtime/value.h"

namespace host {

struct FieldDef {
    std::string name;
    char type = 'C';  // C text of fixed width, M free text, N number, D date, L logical
    int width = 10;
    int decimals = 0;
};

// One part of an index key: a field, text at its full width (or cut to a shorter width), a number
// right-aligned in width characters, a date as YYYYMMDD, a logical as T or F; or what `derive` makes
// of the field's value. A value that does not fit its part exactly (a number wider than the part or
// with more decimals, a text wider than its field) is written whole, so that it never meets the key
// of another value; queries then compare the fields themselves.
struct KeyPart {
    std::string field;
    int width = 0;  // 0: the field's own width
    int decimals = 0;
    std::string (*derive)(const Value& value) = nullptr;
    int index = -1;  // the field's position, set when the table joins the catalogue
};

struct OrderDef {
    std::vector<KeyPart> parts;
    std::string note;  // what the order is for, for orders the host chose
};

struct TableDef {
    std::string name;  // upper case; aliases match it in any case
    std::vector<FieldDef> fields;
    std::vector<OrderDef> orders;        // order n is orders[n - 1]
    bool sql = false;                    // reached as an SQL work area
    std::vector<std::string> uniqueKey;  // fields that together may not repeat
    std::string uniqueWhere;             // SQL over fields: which records the unique key binds
    std::vector<std::string> indexes;    // further SQL indexes (column lists) that host libraries look up by
    std::string note;

    const FieldDef* field(std::string_view name) const;  // case-insensitive
    int fieldIndex(std::string_view name) const;         // 0-based, -1 when absent

    // Field positions by name as declared, made when the table joins the catalogue.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> positions;
};

class Catalogue {
public:
    static Catalogue& instance();
    void add(TableDef def);
    const TableDef* find(std::string_view alias) const;  // case-insensitive
    const TableDef& get(std::string_view alias) const;   // throws when unknown
    std::vector<const TableDef*> all() const;

private:
    Catalogue();
    std::vector<std::unique_ptr<TableDef>> tables_;
};

// Encodes a value as one part of an index key.
std::string encodeKeyPart(const FieldDef& field, const KeyPart& part, const Value& value);
// The same, appended to `out`.
void encodeKeyPart(std::string& out, const FieldDef& field, const KeyPart& part, const Value& value);
// Whether the value fits its key part exactly, so that equal keys mean equal values.
bool fitsKeyPart(const FieldDef& field, const KeyPart& part, const Value& value);
// The key of a record of the table in order n (from 1), from its field values in field order, as
// the key column holds it (without trailing blanks).
std::string recordKey(const TableDef& def, int order, const std::vector<Value>& values);
// The same, into storage the caller reuses.
void recordKey(std::string& key, const TableDef& def, int order, const std::vector<Value>& values);
// The same, from the value of each field by its position, as `value(position)` gives it.
template <class Fields>
void recordKeyOf(std::string& key, const TableDef& def, int order, const Fields& value) {
    const OrderDef& o = def.orders.at(static_cast<std::size_t>(order - 1));
    key.clear();
    for (const auto& p : o.parts) {
        const auto i = static_cast<std::size_t>(p.index);
        encodeKeyPart(key, def.fields[i], p, value(i));
    }
    const std::size_t end = key.find_last_not_of(' ');
    key.resize(end == std::string::npos ? 0 : end + 1);
}

}  // namespace host
