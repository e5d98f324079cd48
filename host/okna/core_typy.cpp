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

namespace {
std::pair<int, int> dwieLiczby(const Value& v, const char* co) {
    if (!v.isList() || v.list()->size() != 2) throw RuntimeError(std::string("a ") + co + " is a list of two numbers");
    return {Konwersja<int>::z((*v.list())[0]), Konwersja<int>::z((*v.list())[1])};
}
}  // namespace

Punkt Konwersja<Punkt>::z(const Value& v) {
    auto [x, y] = dwieLiczby(v, "position");
    return {x, y};
}

Rozmiar Konwersja<Rozmiar>::z(const Value& v) {
    auto [w, h] = dwieLiczby(v, "size");
    return {w, h};
}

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
