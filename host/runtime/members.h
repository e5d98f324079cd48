// Exported members by name: each class declares its exported variables, accessors and methods, and
// how `new` makes its objects, once, in a member table; the runtime's by-name access
// (`Obiekt::pobierzZmienna`, `ustawZmienna`, `wywolaj`) and the class functions read it. A member
// that is not in the table (hidden or protected) cannot be reached by name.
#pragma once

#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "host/runtime/value.h"

class TabelaCzlonkow {
public:
    using Czytaj = std::function<Value(Obiekt&)>;
    using Pisz = std::function<void(Obiekt&, const Value&)>;
    using Metoda = std::function<Value(Obiekt&, const ValueList&)>;
    using Fabryka = std::function<std::shared_ptr<Obiekt>(const ValueList&)>;

    struct Zmienna {
        Czytaj czytaj;
        Pisz pisz;  // empty for a read-only variable
    };

    // The table of a class's base; its members are reached after the class's own.
    explicit TabelaCzlonkow(const TabelaCzlonkow* baza = nullptr) : baza_(baza) {}

    const Zmienna* zmienna(const std::string& nazwa) const;
    const Metoda* metoda(const std::string& nazwa) const;
    // How `new` makes an object and runs its init; empty for a class that is only a base.
    const Fabryka& fabryka() const { return fabryka_; }

    void dodajZmienna(const std::string& nazwa, Zmienna z) { zmienne_[nazwa] = std::move(z); }
    void dodajMetode(const std::string& nazwa, Metoda m) { metody_[nazwa] = std::move(m); }
    void ustawFabryke(Fabryka f) { fabryka_ = std::move(f); }

private:
    const TabelaCzlonkow* baza_;
    std::map<std::string, Zmienna> zmienne_;
    std::map<std::string, Metoda> metody_;
    Fabryka fabryka_;
};

// ---- conversions between runtime values and C++ arguments and results ----

template <class T, class = void>
struct Konwersja;

template <>
struct Konwersja<Value> {
    static Value z(const Value& v) { return v; }
    static Value na(const Value& v) { return v; }
};
template <>
struct Konwersja<bool> {
    static bool z(const Value& v) { return v.isNil() ? false : v.logical(); }
    static Value na(bool b) { return Value(b); }
};
template <>
struct Konwersja<double> {
    static double z(const Value& v) { return v.number(); }
    static Value na(double d) { return Value(d); }
};
// Whole numbers, rounded half away from zero: a value outside the type's range is an error, never a
// wrapped number.
long long liczbaCalkowita(const Value& v, long long od, long long doIlu);
template <class I>
struct Konwersja<I, std::enable_if_t<std::is_integral_v<I> && !std::is_same_v<I, bool>>> {
    static I z(const Value& v) {
        return static_cast<I>(liczbaCalkowita(v, static_cast<long long>(std::numeric_limits<I>::min()),
                                              static_cast<long long>(std::numeric_limits<I>::max())));
    }
    static Value na(I i) { return Value(static_cast<double>(i)); }
};
template <>
struct Konwersja<std::string> {
    static std::string z(const Value& v) { return v.isNil() ? std::string() : v.text(); }
    static Value na(const std::string& s) { return Value(s); }
};
template <>
struct Konwersja<Date> {
    static Date z(const Value& v) { return v.date(); }
    static Value na(Date d) { return Value(d); }
};
template <>
struct Konwersja<ValueList> {
    static ValueList z(const Value& v) { return v.isNil() ? ValueList() : *v.list(); }
    static Value na(const ValueList& l) { return Value(l); }
};
template <class T>
struct Konwersja<std::optional<T>> {
    static std::optional<T> z(const Value& v) {
        if (v.isNil()) return std::nullopt;
        return Konwersja<T>::z(v);
    }
    static Value na(const std::optional<T>& o) { return o ? Konwersja<T>::na(*o) : Value(); }
};
// An object of the runtime: nothing or an object of another class is an error (an argument that may
// be nothing is a std::optional of the pointer).
std::string nazwaKlasyObiektu(const Value& v);
template <class T>
struct Konwersja<std::shared_ptr<T>, std::enable_if_t<std::is_base_of_v<Obiekt, T>>> {
    static std::shared_ptr<T> z(const Value& v) {
        if (v.isNil()) throw RuntimeError("an object is needed here, not nothing");
        auto o = std::dynamic_pointer_cast<T>(v.object());
        if (!o) throw RuntimeError("an object of class " + nazwaKlasyObiektu(v) + " does not fit here");
        return o;
    }
    static Value na(const std::shared_ptr<T>& o) { return o ? Value(std::static_pointer_cast<Obiekt>(o)) : Value(); }
};

// ---- the builder of a class's table ----

namespace czlonkowie_detail {

template <class A>
using Goly = std::remove_cv_t<std::remove_reference_t<A>>;

template <class A>
Goly<A> argument(const ValueList& args, std::size_t i) {
    return Konwersja<Goly<A>>::z(i < args.size() ? args[i] : Value());
}

template <class T, class R, class F, class... A, std::size_t... I>
Value wywolajZArgumentami(T& obiekt, const F& f, const ValueList& args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        std::invoke(f, obiekt, argument<A>(args, I)...);
        return Value();
    } else if constexpr (std::is_lvalue_reference_v<R> && std::is_base_of_v<Obiekt, Goly<R>>) {
        // A method that answers its object gives the runtime the object itself.
        Obiekt& wynik = std::invoke(f, obiekt, argument<A>(args, I)...);
        return Value(wynik.shared_from_this());
    } else {
        return Konwersja<Goly<R>>::na(std::invoke(f, obiekt, argument<A>(args, I)...));
    }
}

}  // namespace czlonkowie_detail

// A class with a member table names its direct base once, privately: `using Baza = ...;`, and builds
// its table as `OpisCzlonkow<T, Baza>`, which reaches the base's members after the class's own (those
// of the nearest class above with a table; Obiekt's is empty). Being private, the name is not
// inherited: a class that forgets its own does not compile its table.
template <class T, class Baza>
class OpisCzlonkow {
    static_assert(std::is_base_of_v<Baza, T> && !std::is_same_v<Baza, T>, "Baza names the class's direct base");

public:
    OpisCzlonkow() : tabela_(&Baza::klasa()) {}

    // A variable read and written by name.
    template <class M, class K>
    OpisCzlonkow& zmienna(const std::string& nazwa, M K::*pole) {
        static_assert(std::is_base_of_v<K, T>);
        tabela_.dodajZmienna(nazwa, {[pole](Obiekt& o) { return Konwersja<M>::na(jako(o).*pole); },
                                     [pole](Obiekt& o, const Value& v) { jako(o).*pole = Konwersja<M>::z(v); }});
        return *this;
    }
    // A variable that the runtime reads and never writes.
    template <class M, class K>
    OpisCzlonkow& tylkoDoOdczytu(const std::string& nazwa, M K::*pole) {
        static_assert(std::is_base_of_v<K, T>);
        tabela_.dodajZmienna(nazwa, {[pole](Obiekt& o) { return Konwersja<M>::na(jako(o).*pole); }, {}});
        return *this;
    }
    // A read-only value computed by a method (or a function of the object): read as a variable, or
    // called as a method without arguments.
    template <class F>
    OpisCzlonkow& akcesor(const std::string& nazwa, F f) {
        auto czytaj = [f](Obiekt& o) -> Value {
            using R = decltype(std::invoke(f, jako(o)));
            return Konwersja<czlonkowie_detail::Goly<R>>::na(std::invoke(f, jako(o)));
        };
        tabela_.dodajZmienna(nazwa, {czytaj, {}});
        tabela_.dodajMetode(nazwa, [czytaj](Obiekt& o, const ValueList&) { return czytaj(o); });
        return *this;
    }
    // A method; its arguments are converted from the runtime's values, missing ones being nothing.
    template <class R, class K, class... A>
    OpisCzlonkow& metoda(const std::string& nazwa, R (K::*m)(A...)) {
        return dodajMetode<R, A...>(nazwa, m);
    }
    template <class R, class K, class... A>
    OpisCzlonkow& metoda(const std::string& nazwa, R (K::*m)(A...) const) {
        return dodajMetode<R, A...>(nazwa, m);
    }
    // A method written out here, for the few that take their arguments in a form of their own.
    OpisCzlonkow& metoda(const std::string& nazwa, std::function<Value(T&, const ValueList&)> m) {
        tabela_.dodajMetode(nazwa, [m = std::move(m)](Obiekt& o, const ValueList& args) { return m(jako(o), args); });
        return *this;
    }
    // How `new` makes an object: the class's own factory, which runs its init.
    template <class R, class... A>
    OpisCzlonkow& nowy(R (*f)(A...)) {
        tabela_.ustawFabryke([f](const ValueList& args) -> std::shared_ptr<Obiekt> {
            return wywolajFabryke(f, args, std::index_sequence_for<A...>{});
        });
        return *this;
    }
    OpisCzlonkow& nowy(TabelaCzlonkow::Fabryka f) {
        tabela_.ustawFabryke(std::move(f));
        return *this;
    }

    TabelaCzlonkow zbuduj() { return std::move(tabela_); }

private:
    static T& jako(Obiekt& o) { return static_cast<T&>(o); }

    template <class R, class... A, class F>
    OpisCzlonkow& dodajMetode(const std::string& nazwa, F m) {
        tabela_.dodajMetode(nazwa, [m](Obiekt& o, const ValueList& args) {
            return czlonkowie_detail::wywolajZArgumentami<T, R, F, A...>(jako(o), m, args,
                                                                         std::index_sequence_for<A...>{});
        });
        return *this;
    }

    template <class R, class... A, std::size_t... I>
    static std::shared_ptr<Obiekt> wywolajFabryke(R (*f)(A...), const ValueList& args, std::index_sequence<I...>) {
        return f(czlonkowie_detail::argument<A>(args, I)...);
    }

    TabelaCzlonkow tabela_;
};
