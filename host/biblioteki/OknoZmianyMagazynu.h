// The warehouse library's default-warehouse switch: a dialog listing the warehouses (MAGAZYNY) in code
// order, the current default one chosen. Its OK makes the chosen warehouse the host's default: its
// code as stored (`cDomyslnyMagazyn`) and its name (`cDomyslnyMagazynNazwa`).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/okna/core.h"

class OknoZmianyMagazynu : public OknoModalne {
    using Baza = OknoModalne;

public:
    std::string nazwaKlasy() const override { return "OknoZmianyMagazynu"; }
    static std::shared_ptr<OknoZmianyMagazynu> nowy();
    void init();

    // False, with a message and the dialog open, while no warehouse is chosen.
    bool ok();

    std::shared_ptr<POLEZWIJANE> oMagazyn;

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    struct Magazyn {
        std::string kod;
        std::string nazwa;
    };
    std::vector<Magazyn> magazyny_;
};

// Shows the switch and returns at once; the host's default warehouse changes when its OK is pressed.
std::shared_ptr<OknoZmianyMagazynu> ZmienMagazyn();
