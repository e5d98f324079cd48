#include "host/tables/field_values.h"

#include <cmath>

#include "host/tables/statement.h"

namespace host {

Value blankValue(const FieldDef& f) {
    switch (f.type) {
        case 'C':
            return Value(std::string(static_cast<std::size_t>(f.width), ' '));
        case 'M':
            return Value(std::string());
        case 'N':
            return Value(0.0);
        case 'D':
            return Value(Date());
        case 'L':
            return Value(false);
    }
    return Value();
}

namespace {

// The text `v` holds, to be written in place; a value of another type becomes an empty text first.
std::string& textStorage(Value& v) {
    if (!v.isText()) v = Value(std::string());
    // The value is the caller's own and not const: only its text is handed out to be written.
    return const_cast<std::string&>(v.text());
}

// A fixed-width text: cut or padded to exactly `width` characters.
void padInto(std::string& out, std::string_view t, std::size_t width) {
    const std::size_t w = textWidth(t);
    if (w > width) {
        out = padRight(t, width);
        return;
    }
    out.assign(t);
    out.append(width - w, ' ');
}

}  // namespace

void storeInto(Value& into, const FieldDef& f, const Value& v) {
    switch (f.type) {
        case 'C':
            if (v.isText())
                padInto(textStorage(into), v.text(), static_cast<std::size_t>(f.width));
            else
                into = Value(padRight(v.isNil() ? std::string() : v.display(), static_cast<std::size_t>(f.width)));
            return;
        case 'M':
            if (v.isText())
                textStorage(into).assign(v.text());
            else
                into = Value(v.isNil() ? std::string() : v.display());
            return;
        case 'N':
            into = Value(v.isNil() ? 0.0 : v.number());
            return;
        case 'D':
            into = Value(v.isNil() ? Date() : v.isText() ? Date::fromText(v.text()) : v.date());
            return;
        // A condition text writes a logical as 1 or 0.
        case 'L':
            into = Value(v.isNil() ? false : v.isNumber() ? v.number() != 0 : v.logical());
            return;
    }
    into = v;
}

Value storable(const FieldDef& f, const Value& v) {
    Value out;
    storeInto(out, f, v);
    return out;
}

bool sameAsBlank(const Value& v, const Value& blank) {
    // A negative zero is not the blank's zero.
    if (v.isNumber()) return blank.isNumber() && v.number() == 0 && !std::signbit(v.number());
    return v == blank;
}

// A column that holds nothing reads as the field's blank through what SQLite makes of NULL: an empty
// text, zero, an empty date.
void loadColumn(Value& into, const FieldDef& f, const Statement& st, int col) {
    switch (f.type) {
        case 'N':
            into = Value(st.real(col));
            return;
        case 'L':
            into = Value(st.integer(col) != 0);
            return;
        case 'D': {
            const std::string_view t = st.text(col);
            if (t.size() != 10) {
                into = Value(Date());
                return;
            }
            const char dtos[] = {t[0], t[1], t[2], t[3], t[5], t[6], t[8], t[9]};
            into = Value(Date::fromDtos(std::string_view(dtos, sizeof dtos)));
            return;
        }
        case 'C':
            padInto(textStorage(into), st.text(col), static_cast<std::size_t>(f.width));
            return;
        default:
            textStorage(into).assign(st.text(col));
    }
}

Value columnValue(const FieldDef& f, const Statement& st, int col) {
    Value v;
    loadColumn(v, f, st, col);
    return v;
}

bool sameStored(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return trimRight(a.text()) == trimRight(b.text());
    if (a.isNumber() && b.isNumber()) return a.number() == b.number();
    return a == b;
}

}  // namespace host
