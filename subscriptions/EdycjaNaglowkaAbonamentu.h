// The run header dialog: the invoice header that all invoices of one subscription run share. On a
// passing OK it copies its values into a new StrukturaSzablonu, closes, and hands that record over.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "templates/DialogNaglowkaFaktury.h"
#include "templates/StrukturaSzablonu.h"

class EdycjaNaglowkaAbonamentu : public DialogNaglowkaFaktury {
    using Baza = DialogNaglowkaFaktury;

public:
    std::string nazwaKlasy() const override { return "EdycjaNaglowkaAbonamentu"; }
    // Shows itself and returns at once; a subscription or template that cannot be found gives its
    // message and a dialog that is already closed.
    static std::shared_ptr<EdycjaNaglowkaAbonamentu> nowy(const std::string& cNazwaSzablonu, const Value& nNumer);
    void init(const std::string& cNazwaSzablonu, const Value& nNumer);

    // Set by the creator right after `nowy`; evaluated, after the dialog has closed, with the record
    // of the run's invoice header values.
    std::function<void(const std::shared_ptr<StrukturaSzablonu>&)> bOK;

    void ok() override;
    // Whether OK passed its checks and handed the values over (or is about to): the dialog did not
    // close by a cancel.
    bool zatwierdzony() const { return zatwierdzony_; }

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }
    void wyczyscSloty() override;

private:
    bool zatwierdzony_ = false;
};
