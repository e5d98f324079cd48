/*
 * Keeps the program's table definitions and turns field values into the text keys that the index
 * orders sort and match by. The catalogue fills itself on first use, and adding a table resolves
 * its key parts to field positions, which key building later uses as plain indexes. A record's key
 * goes part by part through one encoder that picks the form by field type. A companion test tells
 * whether a value survived that encoding exactly; it shares the encoder's width and decimals
 * rules, so the two must change together.
 */
#include "host/tables/schema.h"

#include <algorithm>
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
    if (auto it = positions.find(n); it != positions.end()) return it->second;
    // Without the map, as while a table is being added, an exact name anywhere in the list still
    // wins over an earlier one that differs only in case.
    if (positions.empty())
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
    // The tables are passed in as *this because instance() is still initialising its static here;
    // calling it from these functions would re-enter that initialisation.
    registerModuleTables(*this);
    registerHostTables(*this);
    registerReferenceTables(*this);
}

void Catalogue::add(TableDef def) {
    def.name = upperAscii(def.name);
    for (auto& o : def.orders)
        for (auto& p : o.parts) {
            // Resolved before tables_ is touched, so a bad order throws and leaves the catalogue
            // as it was.
            p.index = def.fieldIndex(p.field);
            if (p.index < 0) throw RuntimeError("an order of " + def.name + " names no field " + p.field);
        }
    def.positions.clear();
    auto t = std::find_if(tables_.begin(), tables_.end(), [&](const auto& d) { return d->name == def.name; });
    // A table of the same name is overwritten in its existing object, and growth of the vector
    // moves only the owning pointers, so TableDef pointers handed out earlier stay valid.
    if (t == tables_.end()) t = tables_.insert(tables_.end(), std::make_unique<TableDef>());
    **t = std::move(def);
    for (std::size_t i = 0; i < (*t)->fields.size(); ++i)
        (*t)->positions.emplace((*t)->fields[i].name, static_cast<int>(i));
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

// Zero means the field's own decimals, so a part cannot ask for none on a field that has some.
int partDecimals(const FieldDef& field, const KeyPart& part) {
    return part.decimals > 0 ? part.decimals : field.decimals;
}

// The number to the digits a double holds reliably, with no trailing zeros after its point.
std::string naturalText(double n) {
    std::string t = trim(Str(n, 0, 15));
    // Only digits after a point may be stripped; without this test 100 would become 1.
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

// A whole number below EXACT_WHOLE_LIMIT, digit by digit; the end of what was written.
char* wholeDigits(char* out, double n) {
    // The caller's buffer needs room for 20 characters; 15 digits and a sign are the most an exact
    // whole number takes.
    return std::to_chars(out, out + 20, static_cast<long long>(n == 0 ? 0 : n)).ptr;
}

// NaN fails the first comparison and infinity the second, so neither reaches the integer cast.
bool isExactWhole(double n) { return n == std::floor(n) && std::fabs(n) < EXACT_WHOLE_LIMIT; }

bool numberFits(double n, int width, int decimals) {
    if (!std::isfinite(n)) return false;
    if (isExactWhole(n)) {
        char digits[24];
        const auto whole = static_cast<std::size_t>(wholeDigits(digits, n) - digits);
        // The point and decimals count even for whole numbers: with width 8 and 2 decimals, 1234
        // needs 4 + 1 + 2 = 7 and fits, while 123456 needs 9 and does not.
        return whole + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0) <= static_cast<std::size_t>(width);
    }
    const std::string t = naturalText(n);
    if (decimalsOf(t) > static_cast<std::size_t>(decimals)) return false;
    const std::size_t whole = t.find('.') == std::string::npos ? t.size() : t.find('.');
    return whole + (decimals > 0 ? 1 + static_cast<std::size_t>(decimals) : 0) <= static_cast<std::size_t>(width);
}

// Pads on the left and never cuts, so a text wider than the part makes the key longer.
void appendAligned(std::string& out, std::string_view t, int width) {
    if (t.size() < static_cast<std::size_t>(width)) out.append(static_cast<std::size_t>(width) - t.size(), ' ');
    out.append(t);
}

void appendNumberKey(std::string& out, double n, int width, int decimals) {
    if (isExactWhole(n)) {
        char digits[40];
        char* end = wholeDigits(digits, n);
        // With width 8 and 2 decimals, 7 becomes "7.00" and then gets four blanks in front.
        if (decimals > 0) {
            *end++ = '.';
            for (int i = 0; i < decimals && end < digits + sizeof digits; ++i) *end++ = '0';
        }
        appendAligned(out, std::string_view(digits, static_cast<std::size_t>(end - digits)), width);
        return;
    }
    if (numberFits(n, width, decimals)) {
        out += Str(n, width, decimals);
        return;
    }
    // Written whole: more decimals than the part has, or wider than it.
    appendAligned(out, naturalText(n), width);
}

// Fills from the right with leading zeros, so month 5 at width 2 gives "05"; the buffer limits
// width to 8.
void appendDigits(std::string& out, int n, int width) {
    char d[8];
    for (int i = width - 1; i >= 0; --i) {
        d[i] = static_cast<char>('0' + n % 10);
        n /= 10;
    }
    out.append(d, static_cast<std::size_t>(width));
}

std::string textOf(const Value& value) {
    return value.isText() ? value.text() : value.isNil() ? std::string() : value.display();
}

void appendTextKey(std::string& out, const FieldDef& field, const KeyPart& part, std::string_view t) {
    const std::size_t end = t.find_last_not_of(' ');
    const std::string_view trimmed = t.substr(0, end == std::string_view::npos ? 0 : end + 1);
    // Wider than its field: whole, so that it matches no stored value that was cut to the field.
    if (field.type == 'C' && textWidth(trimmed) > static_cast<std::size_t>(field.width)) {
        out.append(trimmed);
        return;
    }
    const auto width = static_cast<std::size_t>(partWidth(field, part));
    // Measured with trailing blanks included, unlike the field check above, so a text that is too
    // long only by its blanks still ends up at the part's width.
    const std::size_t w = textWidth(t);
    if (w == width) {
        out.append(t);
    } else if (w < width) {
        out.append(t).append(width - w, ' ');
    } else {
        out += padRight(t, width);
    }
}

void appendKeyPart(std::string& out, const FieldDef& field, const KeyPart& part, const Value& value) {
    // A derived part bypasses the type rules: its text goes in as returned, with no padding or
    // width check.
    if (part.derive) {
        out += part.derive(value);
        return;
    }
    switch (field.type) {
        case 'N':
            // Nil is keyed as 0, so the two share a key.
            appendNumberKey(out, value.isNil() ? 0 : value.number(), partWidth(field, part), partDecimals(field, part));
            return;
        case 'D':
            // Year first and zero-padded, so text order is date order. An empty date or a value of
            // another type becomes eight blanks, which keeps later parts in place and sorts before
            // every real date.
            if (value.isDate() && !value.date().empty()) {
                const Date d = value.date();
                appendDigits(out, d.year(), 4);
                appendDigits(out, d.month(), 2);
                appendDigits(out, d.day(), 2);
            } else {
                out.append(8, ' ');
            }
            return;
        case 'L':
            out += value.isLogical() && value.logical() ? 'T' : 'F';
            return;
        default:
            if (value.isText())
                appendTextKey(out, field, part, value.text());
            else
                appendTextKey(out, field, part, textOf(value));
    }
}

}  // namespace

std::string encodeKeyPart(const FieldDef& field, const KeyPart& part, const Value& value) {
    std::string out;
    appendKeyPart(out, field, part, value);
    return out;
}

void encodeKeyPart(std::string& out, const FieldDef& field, const KeyPart& part, const Value& value) {
    appendKeyPart(out, field, part, value);
}

// On false, a matching key does not prove a matching value, and the field itself has to be
// compared.
bool fitsKeyPart(const FieldDef& field, const KeyPart& part, const Value& value) {
    // Different values may derive to the same text.
    if (part.derive) return false;
    switch (field.type) {
        case 'N':
            return numberFits(value.isNil() ? 0 : value.number(), partWidth(field, part), partDecimals(field, part));
        // A text part cut shorter than its field holds only the field's beginning.
        case 'C':
            return partWidth(field, part) == field.width &&
                   textWidth(trimRight(textOf(value))) <= static_cast<std::size_t>(field.width);
        // Free text is not bound by a field width, so its key may hold only part of it.
        case 'M':
            return false;
        default:
            return true;
    }
}

// The values must cover every field position the order uses, since they are indexed unchecked,
// whereas an order number outside the table's range throws. Trailing blanks are dropped only from
// the finished key; those between parts stay, as they keep the parts aligned.
void recordKey(std::string& key, const TableDef& def, int order, const std::vector<Value>& values) {
    recordKeyOf(key, def, order, [&](std::size_t i) -> const Value& { return values[i]; });
}

std::string recordKey(const TableDef& def, int order, const std::vector<Value>& values) {
    std::string key;
    recordKey(key, def, order, values);
    return key;
}

}  // namespace host
