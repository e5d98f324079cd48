// The list of every subscription with its next run date and the days by which that date is past,
// the overdue ones coloured; the marked one can be run from here. Opening the list stores every
// subscription's next run date afresh, and the browser regaining the focus stores the current one's
// again, so that a run started from the list moves its date on.
#pragma once

#include <memory>
#include <string>

#include "host/okna/core.h"

class ZestawienieZaleglychAbonamentow : public Plan {
    using Baza = Plan;

public:
    // Built hidden; shown once every date is stored. Nothing is built when the host refuses the window.
    static std::shared_ptr<ZestawienieZaleglychAbonamentow> nowy(const Value& rodzic = Value());
    void init(const Value& rodzic);

    // Runs the current subscription in its own windows; nothing at end of file.
    void realizuj();
    // The browser's focus callback: stores the current subscription's next run date under its lock
    // (a refused lock keeps the stored one) and does not repaint.
    void odswiez();

    std::string nazwaKlasy() const override { return "ZestawienieZaleglychAbonamentow"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    // Stores the next run date of every record with a progress window meanwhile, then shows the list
    // on its first record.
    void przygotuj();
};
