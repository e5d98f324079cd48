#include "host/tables/schema.h"

#include <charconv>
#include <cmath>

#include "host/tables/catalogue.h"
#include "host/tables/names.h"

namespace host {

// ---- tables ----

const FieldDef* TableDef::field(std::string_view n) const {
    const int i = fieldIndex(n);
    return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
}

int TableDef::fieldIndex(std::string_view n) const {
    // The module writes field names as declared; only the rest needs the case-blind compare.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == n) return static_cast<int>(i);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].name, n)) return static_cast<int>(i);
    return -1;
}

Catalogue& Catalogue::instance() {
    static Catalogue c;
    return c;
}

Catalogue::Catalogue() {
    registerModuleTables(*this);
    registerHostTables(*this);
    registerReferenceTables(*this);
}

void Catalogue::add(TableDef def) {
    def.name = upperAscii(def.name);
    for (auto& o : def.orders)
        for (auto& p : o.parts) {
            p.index = def.fieldIndex(p.field);
            if (p.index < 0) throw RuntimeError("an order of " + def.name + " names no field " + p.field);
        }
    for (auto& t : tables_)
        if (t->name == def.name) {
            *t = std::move(def);
            return;
        }
    tables_.push_back(std::make_unique<TableDef>(std::move(def)));
}

const TableDef* Catalogue::find(std::string_view alias) const {
    for (const auto& t : tables_)
        if (sameName(t->name, alias)) return t.get();
    return nullptr;
}

const TableDef& Catalogue::get(std::string_view alias) const {
    if (auto t = find(alias)) return *t;
    throw RuntimeError("unknown table " + std::string(alias));
}

std::vector<const TableDef*> Catalogue::all() const {
    std::vector<const TableDef*> out;
    for (const auto& t : tables_) out.push_back(t.get());
    return out;
}

// ---- keys ----

namespace {

// Whole numbers below this are exact in a double and written digit by digit.
constexpr double EXACT_WHOLE_LIMIT = 1e15;

int partWidth(const FieldDef& field, const KeyPart& part) { return part.width > 0 ? part.width : field.width; }

int partDecimals(const FieldDef& field, const KeyPart& part) {
    return part.decimals > 0 ? part.decimals : field.decimals;
}

// The number to the digits a double holds reliably, with no trailing zeros after its point.
std::string naturalText(double n) {
    std::string t = trim(Str(n, 0, 15));
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    return t;
}

std::size_t decimalsOf(const std::string& text) {
    const std::size_t point = text.find('.');
    return point == std::string::npos ? 0 : text.size() - point - 1;
}

bool numberFits(double n, int width, int decimals) {
    if (!std::isfinite(n)) return false;
    const std::string t = naturalText(n);
    if (decimalsOf(t) > static_cast<std::size_t>(decimals)) return false;
    const std::size_t whole = t.find('.') == std::string::npos ? t.size() : t.find('.');
    return whole + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0) <= static_cast<std::size_t>(width);
}

std::string numberKey(double n, int width, int decimals) {
    if (n == std::floor(n) && std::fabs(n) < EXACT_WHOLE_LIMIT) {
        char digits[32];
        auto end = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(n)).ptr;
        std::string t(digits, end);
        if (t == "-0") t = "0";
        if (decimals > 0) {
            t += '.';
            t.append(static_cast<std::size_t>(decimals), '0');
        }
        if (t.size() < static_cast<std::size_t>(width)) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
        return t;
    }
    if (numberFits(n, width, decimals)) return Str(n, width, decimals);
    // Written whole: more decimals than the part has, or wider than it.
    std::string t = naturalText(n);
    if (t.size() < static_cast<std::size_t>(width)) t.insert(0, static_cast<std::size_t>(width) - t.size(), ' ');
    return t;
}

std::string textOf(const Value& value) {
    return value.isText() ? value.text() : value.isNil() ? std::string() : value.display();
}

}  // namespace

std::string encodeKeyPart(const FieldDef& field, const KeyPart& part, const Value& value) {
    if (part.derive) return part.derive(value);
    switch (field.type) {
        case 'N':
            return numberKey(value.isNil() ? 0 : value.number(), partWidth(field, part), partDecimals(field, part));
        case 'D':
            return value.isDate() ? value.date().dtos() : Date().dtos();
        case 'L':
            return value.isLogical() && value.logical() ? "T" : "F";
        default: {
            const std::string t = textOf(value);
            // Wider than its field: whole, so that it matches no stored value that was cut to the field.
            if (field.type == 'C' && textWidth(trimRight(t)) > static_cast<std::size_t>(field.width))
                return trimRight(t);
            return padRight(t, static_cast<std::size_t>(partWidth(field, part)));
        }
    }
}

bool fitsKeyPart(const FieldDef& field, const KeyPart& part, const Value& value) {
    if (part.derive) return false;
    switch (field.type) {
        case 'N':
            return numberFits(value.isNil() ? 0 : value.number(), partWidth(field, part), partDecimals(field, part));
        // A text part cut shorter than its field holds only the field's beginning.
        case 'C':
            return partWidth(field, part) == field.width &&
                   textWidth(trimRight(textOf(value))) <= static_cast<std::size_t>(field.width);
        case 'M':
            return false;
        default:
            return true;
    }
}

std::string recordKey(const TableDef& def, int order, const std::vector<Value>& values) {
    const OrderDef& o = def.orders.at(static_cast<std::size_t>(order - 1));
    std::string key;
    for (const auto& p : o.parts) {
        const auto i = static_cast<std::size_t>(p.index);
        key += encodeKeyPart(def.fields[i], p, values[i]);
    }
    const std::size_t end = key.find_last_not_of(' ');
    key.resize(end == std::string::npos ? 0 : end + 1);
    return key;
}

}  // namespace host
