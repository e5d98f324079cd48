// The list of every invoice template, the lines of the one under the cursor in a second pane. From it
// a template is made, previewed or edited in the template editor, an invoice is issued from it, or it
// is deleted with all its lines.
#pragma once

#include <memory>
#include <string>

#include "host/okna/core.h"

class ZestawienieSzablonowFaktur : public PlanPodwojny {
    using Baza = PlanPodwojny;

public:
    // The host passes its parent window. Built and shown; nothing at all when `Plan::Init` refuses.
    static std::shared_ptr<ZestawienieSzablonowFaktur> nowy(const Value& rodzic);
    void init(const Value& rodzic);

    // The editor for a new template, whatever the list's current record.
    void nowy();
    // The editor in preview, resp. in edit mode, or the issue dialog, on the current template;
    // nothing at end of file.
    void podglad();
    void edytuj();
    void realizuj();
    // Deletes the current template's lines and then its header, after the question; refused while a
    // subscription names it. True only when nothing of its name remains; a deletion that stopped
    // half-way is reported, not confirmed.
    bool usun();

    std::string nazwaKlasy() const override { return "ZestawienieSzablonowFaktur"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    // The pane's slot: the lines of the current template as its name is stored, none at end of file.
    void pokazLinie();
    // What the window regaining the focus does: the list drawn again, the pane following it.
    void odswiez();
};
