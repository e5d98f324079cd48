// The list of every subscription, the marked one's customers in a second pane. From it a
// subscription is made, edited, run, or deleted with all its customers and its history; the
// invoices that it issued stay.
#pragma once

#include <memory>
#include <string>

#include "host/okna/core.h"

class ZestawienieAbonamentow : public PlanPodwojny {
    using Baza = PlanPodwojny;

public:
    // The host passes its parent window. Built and shown; nothing at all when `Plan::Init` refuses.
    static std::shared_ptr<ZestawienieAbonamentow> nowy(const Value& rodzic);
    void init(const Value& rodzic);

    // The editor for a new subscription, whatever the list's current record.
    void nowy();
    // The editor, resp. a run, on the current subscription; nothing at end of file.
    void edytuj();
    void realizuj();
    // Deletes the current subscription's history, customers and then the subscription itself after
    // the question, stopping at a refused deletion; confirmed only when nothing of its number
    // remains, else reported.
    void usun();

    std::string nazwaKlasy() const override { return "ZestawienieAbonamentow"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    // The pane's slot: the customers of the current subscription, none at end of file.
    void pokazKontrahentow();
    // What the window regaining the focus does: the list drawn again, the pane following it.
    void odswiez();
};
