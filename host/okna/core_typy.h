// The core library's shared types: geometry, colours, key codes, 1-based lists, browser rows.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/runtime/members.h"
#include "host/runtime/value.h"

// Positions are pixels from the lower-left corner of the parent's drawing area, y growing upwards.
struct Punkt {
    int x = 0;
    int y = 0;
    bool operator==(const Punkt&) const = default;
};

struct Rozmiar {
    int w = 0;
    int h = 0;
    bool operator==(const Rozmiar&) const = default;
};

// Positions and sizes reach the runtime as lists {x, y} and {width, height}.
inline std::pair<int, int> dwieLiczby(const Value& v, const char* co) {
    const ValueList l = Konwersja<ValueList>::z(v);
    if (l.size() != 2) throw RuntimeError(std::string(co) + " is a list of two numbers");
    return {Konwersja<int>::z(l[0]), Konwersja<int>::z(l[1])};
}
template <>
struct Konwersja<Punkt> {
    static Punkt z(const Value& v) {
        auto [x, y] = dwieLiczby(v, "a position");
        return {x, y};
    }
    static Value na(Punkt p) { return Value(ValueList{Value(p.x), Value(p.y)}); }
};
template <>
struct Konwersja<Rozmiar> {
    static Rozmiar z(const Value& v) {
        auto [w, h] = dwieLiczby(v, "a size");
        return {w, h};
    }
    static Value na(Rozmiar r) { return Value(ValueList{Value(r.w), Value(r.h)}); }
};

// A colour number as the host makes it from {r, g, b}.
constexpr long RGB(int r, int g, int b) { return r + g * 256L + b * 65536L + 16777216L; }

// The colours of a drawn row or cell; nothing keeps the browser's own colour.
struct Kolory {
    std::optional<long> tekst;
    std::optional<long> tlo;
    bool operator==(const Kolory&) const = default;
};

// Key codes: 65536 plus the Windows virtual-key code.
namespace Klawisz {
constexpr int ENTER = 65549;
constexpr int ESCAPE = 65563;
constexpr int PAGE_UP = 65569;
constexpr int PAGE_DOWN = 65570;
constexpr int END = 65571;
constexpr int HOME = 65572;
constexpr int GORA = 65574;
constexpr int DOL = 65576;
constexpr int INSERT = 65581;
constexpr int DELETE = 65582;
constexpr int F1 = 65648;
constexpr int F2 = 65649;
constexpr int F3 = 65650;
constexpr int F4 = 65651;
constexpr int F5 = 65652;
constexpr int F6 = 65653;
constexpr int F7 = 65654;
constexpr int F8 = 65655;
constexpr int F9 = 65656;
constexpr int F10 = 65657;
constexpr int F11 = 65658;
constexpr int F12 = 65659;
// "F2", "Ins", ... for the text view; the code itself for a key without a name.
std::string nazwa(int kod);
}  // namespace Klawisz

// A list indexed from 1, as the runtime's lists are; index 0 and indices past the end throw.
template <class T>
class ListaOd1 {
public:
    ListaOd1() = default;
    explicit ListaOd1(std::size_t n) : v_(n) {}
    ListaOd1(std::initializer_list<T> l) : v_(l) {}
    explicit ListaOd1(std::vector<T> v) : v_(std::move(v)) {}

    T& operator[](std::size_t i) { return v_.at(i - 1); }
    const T& operator[](std::size_t i) const { return v_.at(i - 1); }
    std::size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    void push_back(T t) { v_.push_back(std::move(t)); }
    void resize(std::size_t n) { v_.resize(n); }
    void clear() { v_.clear(); }
    auto begin() { return v_.begin(); }
    auto end() { return v_.end(); }
    auto begin() const { return v_.begin(); }
    auto end() const { return v_.end(); }
    std::vector<T>& wektor() { return v_; }
    const std::vector<T>& wektor() const { return v_; }

private:
    std::vector<T> v_;
};

// A row of an array browser: a shared list of values, element 1 first; a table of rows is shared
// as well, so that whoever holds it sees the browser's changes and the browser sees theirs.
using Wiersz = std::shared_ptr<ListaOd1<Value>>;
using Wiersze = std::shared_ptr<ListaOd1<Wiersz>>;
Wiersz nowyWiersz(std::initializer_list<Value> wartosci = {});
Wiersz nowyWiersz(std::vector<Value> wartosci);
Wiersze noweWiersze(std::vector<Wiersz> wiersze = {});

// The base of a typed view of a row that crosses files: the row is shared, never copied, and the
// view's subclass names its elements. An element that the row lacks, or holds as another type,
// reads as false, 0 or "".
class WidokWiersza {
public:
    const Wiersz& wiersz() const { return w_; }

protected:
    explicit WidokWiersza(Wiersz wiersz) : w_(std::move(wiersz)) {}
    bool logiczny(int nr) const;
    // Rounded to a whole number.
    long liczba(int nr) const;
    std::string tekst(int nr) const;
    // For a write: the row is lengthened to `dlugosc` elements first when it is shorter.
    Value& element(int nr, int dlugosc);

private:
    const Value* odczyt(int nr) const;

    Wiersz w_;
};

// Rows reach the runtime as lists (of lists): a copy, so a method's rows are its own.
template <>
struct Konwersja<Wiersz> {
    static Wiersz z(const Value& v) { return v.isList() ? nowyWiersz(*v.list()) : nowyWiersz(); }
    static Value na(const Wiersz& w) { return w ? Value(w->wektor()) : Value(); }
};
template <>
struct Konwersja<Wiersze> {
    static Wiersze z(const Value& v) {
        Wiersze out = noweWiersze();
        if (v.isList())
            for (const Value& w : *v.list()) out->push_back(Konwersja<Wiersz>::z(w));
        return out;
    }
    static Value na(const Wiersze& w) {
        ValueList out;
        if (w)
            for (const Wiersz& r : *w) out.push_back(Konwersja<Wiersz>::na(r));
        return Value(std::move(out));
    }
};
// A window's field list `Pole` is read as a list of its objects.
template <class T>
struct Konwersja<ListaOd1<std::shared_ptr<T>>> {
    static Value na(const ListaOd1<std::shared_ptr<T>>& l) {
        ValueList out;
        for (const auto& o : l) out.push_back(Konwersja<std::shared_ptr<T>>::na(o));
        return Value(std::move(out));
    }
};

// Column callbacks and colour callbacks of the browsers.
using BlokKolumny = std::function<Value()>;
using BlokKoloru = std::function<std::optional<Kolory>()>;

// The runtime's Empty(): nothing, blank text, 0, the empty date, false, an empty list.
bool pustaWartosc(const Value& v);
// The runtime's less-than: numbers, texts (bytewise), dates, logicals (false first); nothing first.
bool mniejszaWartosc(const Value& a, const Value& b);

// Makes an object as the runtime's `new` does: constructed, then its own `init` run with the arguments.
template <class T, class... A>
std::shared_ptr<T> nowyObiekt(A&&... a) {
    auto o = std::make_shared<T>();
    o->init(std::forward<A>(a)...);
    return o;
}

// Evaluates a callback slot through a copy, so that a slot cleared by its own callback (a window
// destroying itself from a button) stays alive until it returns.
template <class F, class... A>
void wywolajSlot(const F& slot, A&&... a) {
    if (!slot) return;
    F kopia = slot;
    kopia(std::forward<A>(a)...);
}

// A callback slot that runs a method of an object, with these arguments, while the object lives, so
// that the slots of a window's own controls never keep the window alive (the rule is with the slots,
// in Kontrolka).
template <class T, class R, class B, class... P, class... A>
std::function<void()> slotMetody(const std::shared_ptr<T>& o, R (B::*metoda)(P...), A... argumenty) {
    static_assert(std::is_base_of_v<B, T>);
    return [w = std::weak_ptr<T>(o), metoda, argumenty...] {
        if (auto z = w.lock()) (z.get()->*metoda)(argumenty...);
    };
}
