#include "host/okna/core_typy.h"

namespace Klawisz {
std::string nazwa(int kod) {
    if (kod >= F1 && kod <= F12) return "F" + std::to_string(kod - F1 + 1);
    switch (kod) {
    case Enter: return "Enter";
    case Escape: return "Esc";
    case PageUp: return "PgUp";
    case PageDown: return "PgDn";
    case End: return "End";
    case Home: return "Home";
    case Gora: return "Up";
    case Dol: return "Down";
    case Insert: return "Ins";
    case Delete: return "Del";
    default: return std::to_string(kod);
    }
}
}  // namespace Klawisz

Wiersz nowyWiersz(std::initializer_list<Value> wartosci) { return std::make_shared<ListaOd1<Value>>(wartosci); }

Wiersz nowyWiersz(std::vector<Value> wartosci) { return std::make_shared<ListaOd1<Value>>(std::move(wartosci)); }

Wiersze noweWiersze(std::vector<Wiersz> wiersze) { return std::make_shared<ListaOd1<Wiersz>>(std::move(wiersze)); }

bool pustaWartosc(const Value& v) {
    if (v.isNil()) return true;
    if (v.isLogical()) return !v.logical();
    if (v.isNumber()) return v.number() == 0;
    if (v.isText()) return isBlank(v.text());
    if (v.isDate()) return v.date().empty();
    if (v.isList()) return !v.list() || v.list()->empty();
    return !v.object();
}

bool mniejszaWartosc(const Value& a, const Value& b) {
    if (a.isNil() || b.isNil()) return a.isNil() && !b.isNil();
    if (a.typeLetter() != b.typeLetter()) return a.typeLetter() < b.typeLetter();
    if (a.isNumber()) return a.number() < b.number();
    if (a.isText()) return a.text() < b.text();
    if (a.isDate()) return a.date() < b.date();
    if (a.isLogical()) return !a.logical() && b.logical();
    return false;
}

long long liczbaZPary(const Value& v, std::size_t i) {
    if (!v.isList() || v.list()->size() != 2) throw RuntimeError("a position or a size is a list of two numbers");
    return liczbaCalkowita((*v.list())[i], std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
}
