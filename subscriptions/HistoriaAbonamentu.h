// The history of subscription runs: one row per invoice that a run issued. From it an issued invoice
// is opened for viewing, or an entry is deleted; deleting an entry never touches the invoice.
#pragma once

#include <memory>
#include <string>

#include "host/okna/core.h"
#include "host/runtime/value.h"

class HistoriaAbonamentu : public Plan {
    using Baza = Plan;

public:
    // The host passes its parent window. Built and shown; nothing at all when `Plan::Init` refuses.
    static std::shared_ptr<HistoriaAbonamentu> nowy(const Value& rodzic);
    void init(const Value& rodzic);

    // Closes the subscription table that the window keeps open, then the window.
    void destroy() override;
    // The current entry's invoice in the warehouse library's document window, for viewing.
    void podglad();
    // Deletes the current entry after the question; the list is repainted on the records that remain.
    void usun();
    // The trimmed name of the current entry's subscription; empty when it no longer exists.
    std::string nazwaAbonamentu();

    std::string nazwaKlasy() const override { return "HistoriaAbonamentu"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    // ABONR, open for the window's life; 0 until `init` opened it and after `destroy` closed it.
    int wAbonR = 0;
};
