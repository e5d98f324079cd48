// The invoice header values of a subscription run, made from a template.
#pragma once

#include <memory>
#include <set>
#include <string>

#include "host/runtime/members.h"
#include "host/runtime/value.h"
#include "templates/WartosciNaglowkaFaktury.h"

class StrukturaSzablonu : public Obiekt, public WartosciNaglowkaFaktury, public ZrodloNaglowkaFaktury {
    using Baza = Obiekt;

public:
    static std::shared_ptr<StrukturaSzablonu> nowy(const std::string& nazwaSzablonu);
    void init(const std::string& nazwaSzablonu);

    bool maWartosciNaglowka() const override { return ustawione_; }
    WartosciNaglowkaFaktury wartosciNaglowka() const override { return *this; }

    std::string nazwaKlasy() const override { return "StrukturaSzablonu"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    std::string nazwaSzablonu;
    bool ustawione_ = false;  // the values were set from a found template
    // Values assigned by name: they read back even when the template was not found.
    std::set<std::string> przypisane_;
};
