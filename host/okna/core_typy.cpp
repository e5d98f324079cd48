/*
 * Turns key codes into names, builds the shared rows of array browsers, and reads and compares
 * loosely typed values. The typed getters of WidokWiersza all go through odczyt, which settles
 * whether the element exists, so they only have to check its type.
 */
#include "host/okna/core_typy.h"

#include <cmath>

namespace Klawisz {
std::string nazwa(int kod) {
    // Relies on F1 to F12 being consecutive codes: 65649 - 65648 + 1 gives "F2".
    if (kod >= F1 && kod <= F12) return "F" + std::to_string(kod - F1 + 1);
    switch (kod) {
        case ENTER:
            return "Enter";
        case ESCAPE:
            return "Esc";
        case PAGE_UP:
            return "PgUp";
        case PAGE_DOWN:
            return "PgDn";
        case END:
            return "End";
        case HOME:
            return "Home";
        case GORA:
            return "Up";
        case DOL:
            return "Down";
        case INSERT:
            return "Ins";
        case DELETE:
            return "Del";
        default:
            return std::to_string(kod);
    }
}
}  // namespace Klawisz

Wiersz nowyWiersz(std::initializer_list<Value> wartosci) { return std::make_shared<ListaOd1<Value>>(wartosci); }

Wiersz nowyWiersz(std::vector<Value> wartosci) { return std::make_shared<ListaOd1<Value>>(std::move(wartosci)); }

Wiersze noweWiersze(std::vector<Wiersz> wiersze) { return std::make_shared<ListaOd1<Wiersz>>(std::move(wiersze)); }

// A negative number becomes a huge unsigned one and fails the size test, so it reads as missing,
// like 0 or a null row. The pointer is good only until the row is resized.
const Value* WidokWiersza::odczyt(int nr) const {
    const auto i = static_cast<std::size_t>(nr);
    return w_ && i >= 1 && i <= w_->size() ? &(*w_)[i] : nullptr;
}

bool WidokWiersza::logiczny(int nr) const {
    const Value* v = odczyt(nr);
    return v && v->isLogical() && v->logical();
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
long WidokWiersza::liczba(int nr) const {
    const Value* v = odczyt(nr);
    return v && v->isNumber() ? std::lround(v->number()) : 0;
}

std::string WidokWiersza::tekst(int nr) const {
    const Value* v = odczyt(nr);
    return v && v->isText() ? v->text() : std::string();
}

// Needs a non-null row, unlike the getters. The row is never shortened, and a number outside the
// resulting length throws. Lengthening can move the elements, so references taken earlier must not
// be kept across this call.
Value& WidokWiersza::element(int nr, int dlugosc) {
    if (w_->size() < static_cast<std::size_t>(dlugosc)) w_->resize(static_cast<std::size_t>(dlugosc));
    return (*w_)[static_cast<std::size_t>(nr)];
}

bool pustaWartosc(const Value& v) {
    if (v.isNil()) return true;
    if (v.isLogical()) return !v.logical();
    if (v.isNumber()) return v.number() == 0;
    if (v.isText()) return isBlank(v.text());
    if (v.isDate()) return v.date().empty();
    if (v.isList()) return !v.list() || v.list()->empty();
    return !v.object();
}

// Two nothings are equal, so neither is less, as sorting requires. Values of different types are
// ordered by their type letters, which keeps a mixed column sortable; lists and objects of the
// same type count as equal.
bool mniejszaWartosc(const Value& a, const Value& b) {
    if (a.isNil() || b.isNil()) return a.isNil() && !b.isNil();
    if (a.typeLetter() != b.typeLetter()) return a.typeLetter() < b.typeLetter();
    if (a.isNumber()) return a.number() < b.number();
    if (a.isText()) return a.text() < b.text();
    if (a.isDate()) return a.date() < b.date();
    if (a.isLogical()) return !a.logical() && b.logical();
    return false;
}
