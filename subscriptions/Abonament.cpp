/*
 * Works out when a subscription is next due and keeps the one table that ties the numbers of
 * TYP_CYKL to cycle types and their names. init copies the last run date, cycle and day out of the
 * ABONR record, and dataNastepnejRealizacji counts from that copy, so it does not see what is
 * written to the table later. A type's stored number is its place in the names table plus one, and
 * both reading and writing a cycle depend on that order.
 */
#include "subscriptions/Abonament.h"

#include <cmath>

#include "host/okna/core_typy.h"
#include "host/runtime/value.h"
#include "host/tables/guards.h"

Abonament::Cykl::Cykl(TypCyklu typ) : typ_(typ) {
    for (std::size_t i = 0; i < nazwyCykli().size(); ++i)
        if (nazwyCykli()[i].typ == typ) zapisany_ = static_cast<double>(i + 1);
}

Abonament::Cykl Abonament::Cykl::zPola(const Value& typCyklu) {
    Cykl c;
    // A value that is not a number becomes 0, which matches no place in the table, so the type
    // stays Inny.
    c.zapisany_ = typCyklu.isNumber() ? typCyklu.number() : 0;
    // Compared exactly: 1.5 or 2.5 is no type.
    for (std::size_t i = 0; i < nazwyCykli().size(); ++i)
        if (c.zapisany_ == static_cast<double>(i + 1)) c.typ_ = nazwyCykli()[i].typ;
    return c;
}

const std::array<Abonament::NazwaCyklu, 3>& Abonament::nazwyCykli() {
    static const std::array<NazwaCyklu, 3> nazwy = {{
        {TypCyklu::CoNDni, "raz na N dni", "Raz na N dni"},
        {TypCyklu::DzienMiesiaca, "każdego N-tego dnia miesiąca", "Każdego N-tego dnia miesiąca"},
        {TypCyklu::OstatniDzienMiesiaca, "ostatniego dnia miesiąca", "Ostatniego dnia miesiąca"},
    }};
    return nazwy;
}

std::string Abonament::wyrazenieNazwyCyklu() {
    std::string w = "''";
    // Built from the last type to the first, so that type 1 ends outermost: IF(TYP_CYKL==1,'Raz na
    // N dni',IF(TYP_CYKL==2,...)), with '' innermost.
    for (std::size_t i = nazwyCykli().size(); i-- > 0;)
        w = "IF(TYP_CYKL==" + std::to_string(i + 1) + ",'" + nazwyCykli()[i].naLiscie + "'," + w + ")";
    return w;
}

std::shared_ptr<Abonament> Abonament::nowy(const Value& nNumer) { return nowyObiekt<Abonament>(nNumer); }

void Abonament::init(const Value& nNumer) {
    // A missing record leaves the schedule empty: its cycle type gives no date.
    Kontekst abonament("ABONR", 1, nNumer);
    if (!abonament) return;
    dDataOstatniejRealizacji = FieldGet("DATA_OSTR").date();
    nTypCyklicznosci = Cykl::zPola(FieldGet("TYP_CYKL"));
    nDzien = FieldGet("DZIEN").number();
}

Date Abonament::dataNastepnejRealizacji(std::optional<Date> dData) const {
    Date d = dData ? *dData : dDataOstatniejRealizacji;
    switch (nTypCyklicznosci.typ()) {
        case TypCyklu::CoNDni:
            // With 14 days, a last run on 30 January gives 13 February.
            return d.empty() ? Today() : d + static_cast<long>(nDzien);
        case TypCyklu::DzienMiesiaca: {
            if (d.empty()) d = Today();
            // The month after the last run, whatever its day: 5 March with day 20 gives 20 April,
            // and a December run moves into January of the next year.
            int miesiac = d.month() + 1;
            int rok = d.year();
            if (miesiac > 12) {
                ++rok;
                miesiac = 1;
            }
            // A day the month lacks, or no whole day at all, gives the empty date, never a
            // neighbouring day.
            if (nDzien < 0 || nDzien > 31 || nDzien != std::floor(nDzien)) return Date();
            return Date::fromParts(rok, miesiac, static_cast<int>(nDzien));
        }
        case TypCyklu::OstatniDzienMiesiaca: {
            // Counting from yesterday lets a first run fall today when today ends the month.
            if (d.empty()) d = Today() - 1;
            int miesiac = d.month();
            int rok = d.year();
            // True when d ends its month: 31 January moves on to the end of February, while 30
            // January gives 31 January.
            if ((d + 1).month() != miesiac) {
                if (++miesiac > 12) {
                    ++rok;
                    miesiac = 1;
                }
            }
            return OSTATNIDZIENMIESIACA(rok, miesiac);
        }
        case TypCyklu::Inny:
            break;
    }
    return Date();
}

const TabelaCzlonkow& Abonament::klasa() {
    static const TabelaCzlonkow t = OpisCzlonkow<Abonament, Baza>()
                                        .nowy(&Abonament::nowy)
                                        .metoda("init", &Abonament::init)
                                        .metoda("dataNastepnejRealizacji", &Abonament::dataNastepnejRealizacji)
                                        .zbuduj();
    return t;
}
