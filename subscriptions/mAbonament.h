// The module descriptor: registers this module with the core library under its name.
#pragma once

#include <memory>
#include <string>

#include "host/okna/core_modul.h"
#include "host/runtime/members.h"

class mAbonament : public Modul {
    using Baza = Modul;

public:
    static std::shared_ptr<mAbonament> nowy();
    void init();

    std::string nazwaKlasy() const override { return "mAbonament"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }
};
