#include "host/tables/field_values.h"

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

Value storable(const FieldDef& f, Value v) {
    switch (f.type) {
        case 'C': {
            const auto width = static_cast<std::size_t>(f.width);
            if (!v.isText()) return Value(padRight(v.isNil() ? std::string() : v.display(), width));
            const std::string& t = v.text();
            const std::size_t w = textWidth(t);
            if (w == width) return v;  // as it is, moved
            if (w > width) return Value(padRight(t, width));
            std::string out;
            out.reserve(t.size() + width - w);
            out.append(t).append(width - w, ' ');
            return Value(std::move(out));
        }
        case 'M':
            return Value(v.isNil() ? std::string() : v.isText() ? v.text() : v.display());
        case 'N':
            return Value(v.isNil() ? 0.0 : v.number());
        case 'D':
            return Value(v.isNil() ? Date() : v.isText() ? Date::fromText(v.text()) : v.date());
        // A condition text writes a logical as 1 or 0.
        case 'L':
            return Value(v.isNil() ? false : v.isNumber() ? v.number() != 0 : v.logical());
    }
    return v;
}

Value columnValue(const FieldDef& f, const Statement& st, int col) {
    if (st.isNull(col)) return blankValue(f);
    switch (f.type) {
        case 'N':
            return Value(st.real(col));
        case 'L':
            return Value(st.integer(col) != 0);
        case 'D': {
            const std::string_view t = st.text(col);
            if (t.size() != 10) return Value(Date());
            std::string dtos;
            dtos.reserve(8);
            dtos.append(t.substr(0, 4)).append(t.substr(5, 2)).append(t.substr(8, 2));
            return Value(Date::fromDtos(dtos));
        }
        default: {
            const std::string_view t = st.text(col);
            if (f.type == 'C' && textWidth(t) != static_cast<std::size_t>(f.width))
                return Value(padRight(t, static_cast<std::size_t>(f.width)));
            return Value(t);
        }
    }
}

bool sameStored(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return trimRight(a.text()) == trimRight(b.text());
    if (a.isNumber() && b.isNumber()) return a.number() == b.number();
    return a == b;
}

}  // namespace host
