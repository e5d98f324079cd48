// Writes one sales invoice from a template and a set of invoice header values.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/runtime/members.h"
#include "host/runtime/value.h"
#include "templates/WartosciNaglowkaFaktury.h"

class RealizujSzablonFaktury : public Obiekt {
public:
    // An absent argument counts as true: open the saved invoice after writing it.
    static std::shared_ptr<RealizujSzablonFaktury> nowy(std::optional<bool> lEdytuj = std::nullopt);
    void init(std::optional<bool> lEdytuj);

    std::string nazwaSzablonu;

    // Opens the issue dialog for nazwaSzablonu; its confirmation writes the invoice.
    RealizujSzablonFaktury& realizuj();
    // Writes the invoice; returns the writer. fakturaZapisana() tells whether it was written.
    RealizujSzablonFaktury& zapiszFakture(const ZrodloNaglowkaFaktury& oStruktura);
    bool fakturaZapisana() const { return zapisana_; }

    std::string nazwaKlasy() const override { return "RealizujSzablonFaktury"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    std::string transformujNazwe(const WartosciNaglowkaFaktury& w, const std::string& tekst) const;

private:
    bool zapiszNaglowek(const WartosciNaglowkaFaktury& w);
    bool lEdytuj = true;
    bool zapisana_ = false;
};
