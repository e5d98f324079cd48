// The invoice header values of a subscription run, made from a template.
#pragma once

#include <memory>

#include "host/runtime/value.h"
#include "templates/WartosciNaglowkaFaktury.h"

class StrukturaSzablonu : public Obiekt, public WartosciNaglowkaFaktury, public ZrodloNaglowkaFaktury {
public:
    static std::shared_ptr<StrukturaSzablonu> nowy(const std::string& nazwaSzablonu);
    void init(const std::string& nazwaSzablonu);

    bool maWartosciNaglowka() const override { return ustawione_; }
    WartosciNaglowkaFaktury wartosciNaglowka() const override { return *this; }

    std::string nazwaKlasy() const override { return "StrukturaSzablonu"; }
    Value pobierzZmienna(const std::string& name) override;
    void ustawZmienna(const std::string& name, const Value& value) override;
    Value wywolaj(const std::string& name, const ValueList& args) override;

private:
    std::string nazwaSzablonu;
    bool ustawione_ = false;   // the 36 values were set from a found template
};
