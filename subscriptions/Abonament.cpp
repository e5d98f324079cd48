#include "subscriptions/Abonament.h"

#include <cmath>
#include <cstdio>

#include "host/okna/core_typy.h"
#include "host/tables/guards.h"

namespace {

// Two digits with a leading zero; a number that does not fit names no day.
std::string dwieCyfry(double n) {
    if (n < 0 || n > 99 || n != std::floor(n)) return "**";
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", static_cast<int>(n));
    return buf;
}

}  // namespace

std::shared_ptr<Abonament> Abonament::nowy(const Value& nNumer) { return nowyObiekt<Abonament>(nNumer); }

void Abonament::init(const Value& nNumer) {
    // A missing record leaves the schedule empty: cycle type 0 gives no date.
    Kontekst abonament("ABONR", 1, nNumer);
    if (!abonament) return;
    dDataOstatniejRealizacji = FieldGet("DATA_OSTR").date();
    nTypCyklicznosci = FieldGet("TYP_CYKL").number();
    nDzien = FieldGet("DZIEN").number();
}

Date Abonament::dataNastepnejRealizacji(std::optional<Date> dData) const {
    Date d = dData ? *dData : dDataOstatniejRealizacji;
    const double typ = nTypCyklicznosci;
    if (typ < 2) {
        if (typ != 1) return Date();
        return d.empty() ? Today() : d + static_cast<long>(nDzien);
    }
    if (typ == 2) {
        if (d.empty()) d = Today();
        int miesiac = d.month() + 1;
        int rok = d.year();
        if (miesiac > 12) {
            ++rok;
            miesiac = 1;
        }
        char buf[32];
        std::snprintf(buf, sizeof buf, " %02d %04d", miesiac, rok);
        // A day the month lacks converts to the empty date, never to a neighbouring day.
        return Date::fromText(dwieCyfry(nDzien) + buf);
    }
    if (typ != 3) return Date();
    if (d.empty()) d = Today() - 1;
    int miesiac = d.month();
    int rok = d.year();
    if ((d + 1).month() != miesiac) {
        if (++miesiac > 12) {
            ++rok;
            miesiac = 1;
        }
    }
    return OSTATNIDZIENMIESIACA(rok, miesiac);
}

const TabelaCzlonkow& Abonament::klasa() {
    static const TabelaCzlonkow t = OpisCzlonkow<Abonament, Baza>()
                                        .nowy(&Abonament::nowy)
                                        .metoda("init", &Abonament::init)
                                        .metoda("dataNastepnejRealizacji", &Abonament::dataNastepnejRealizacji)
                                        .zbuduj();
    return t;
}
