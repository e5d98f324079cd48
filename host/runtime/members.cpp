/*
 * Finds exported members by name and runs them on an object. The object's by-name call asks its
 * class's table, the table searches itself and then its chain of bases, and the entry found is
 * called with the object. A name found nowhere in the chain ends in a RuntimeError naming the
 * class.
 */
#include "host/runtime/members.h"

#include <cmath>

const TabelaCzlonkow::Zmienna* TabelaCzlonkow::zmienna(const std::string& nazwa) const {
    // The nearest table wins, so a class's own variable hides one of the same name in a base.
    for (const TabelaCzlonkow* t = this; t; t = t->baza_) {
        auto it = t->zmienne_.find(nazwa);
        if (it != t->zmienne_.end()) return &it->second;
    }
    return nullptr;
}

const TabelaCzlonkow::Metoda* TabelaCzlonkow::metoda(const std::string& nazwa) const {
    for (const TabelaCzlonkow* t = this; t; t = t->baza_) {
        auto it = t->metody_.find(nazwa);
        if (it != t->metody_.end()) return &it->second;
    }
    return nullptr;
}

long long liczbaCalkowita(const Value& v, long long od, long long doIlu) {
    const double n = std::round(v.number());
    // Negating the whole range test also refuses NaN, which fails both comparisons. Rounding comes
    // first: 2.5 is tested as 3.
    if (!(n >= static_cast<double>(od) && n <= static_cast<double>(doIlu)))
        throw RuntimeError("the number " + v.display() + " is out of range");
    return static_cast<long long>(n);
}

std::string nazwaKlasyObiektu(const Value& v) { return v.object() ? v.object()->nazwaKlasy() : std::string("nil"); }

const TabelaCzlonkow& Obiekt::klasa() {
    static const TabelaCzlonkow pusta;
    return pusta;
}

Value Obiekt::pobierzZmienna(const std::string& name) {
    const TabelaCzlonkow::Zmienna* z = czlonkowie().zmienna(name);
    if (!z) throw RuntimeError(nazwaKlasy() + " has no exported variable " + name);
    return z->czytaj(*this);
}

void Obiekt::ustawZmienna(const std::string& name, const Value& value) {
    const TabelaCzlonkow::Zmienna* z = czlonkowie().zmienna(name);
    if (!z) throw RuntimeError(nazwaKlasy() + " has no exported variable " + name);
    if (!z->pisz) throw RuntimeError(nazwaKlasy() + "'s " + name + " is read-only");
    z->pisz(*this, value);
}

Value Obiekt::wywolaj(const std::string& name, const ValueList& args) {
    const TabelaCzlonkow::Metoda* m = czlonkowie().metoda(name);
    if (!m) throw RuntimeError(nazwaKlasy() + " has no exported method " + name);
    return (*m)(*this, args);
}
