// The schedule of one subscription: its next run date from its cycle and its last run date.
#pragma once

#include <memory>
#include <optional>

#include "host/runtime/members.h"
#include "host/runtime/value.h"

class Abonament : public Obiekt {
    using Baza = Obiekt;

public:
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
    double nTypCyklicznosci = 0;
    double nDzien = 0;
};
