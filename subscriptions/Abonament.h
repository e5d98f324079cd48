// The schedule of one subscription: its next run date from its cycle and its last run date; and the
// cycle types, with the one table of their names that the editor and the lists show.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "host/runtime/members.h"
#include "host/runtime/value.h"

class Abonament : public Obiekt {
    using Baza = Obiekt;

public:
    // The cycle of a subscription; any number TYP_CYKL holds other than 1, 2 and 3 has no next run
    // date.
    enum class TypCyklu { CoNDni, DzienMiesiaca, OstatniDzienMiesiaca, Inny };
    // The cycle type as TYP_CYKL stores it: a number that names no type (0, 4, 2.5 ...) is kept as
    // read, so that it is written back unchanged.
    class Cykl {
    public:
        Cykl() = default;
        explicit Cykl(TypCyklu typ);
        static Cykl zPola(const Value& typCyklu);
        Value doPola() const { return Value(zapisany_); }
        TypCyklu typ() const { return typ_; }

    private:
        TypCyklu typ_ = TypCyklu::Inny;
        double zapisany_ = 0;
    };
    // The names of the types, in the order of their numbers: as the editor offers them, and as the
    // lists show them.
    struct NazwaCyklu {
        TypCyklu typ;
        const char* wEdytorze;
        const char* naLiscie;
    };
    static const std::array<NazwaCyklu, 3>& nazwyCykli();
    // The lists' column expression over TYP_CYKL: the name of its type, "" for any other number.
    static std::string wyrazenieNazwyCyklu();

    static std::shared_ptr<Abonament> nowy(const Value& nNumer);
    void init(const Value& nNumer);

    // Omitted (or nothing): counts from the stored last run date. An empty date passed counts as a
    // subscription that never ran. The empty date when the schedule gives no date.
    Date dataNastepnejRealizacji(std::optional<Date> dData = std::nullopt) const;

    std::string nazwaKlasy() const override { return "Abonament"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    Date dDataOstatniejRealizacji;
    Cykl nTypCyklicznosci;
    double nDzien = 0;
};
