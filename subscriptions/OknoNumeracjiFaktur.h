// The numbering list of a subscription run, "Wybierz numery faktur": one invoice numbering row per
// ticked customer. Choosing a row or "Zmień" opens the run's invoice number dialog on it; "OK" hands
// the list to the run's `utworzFaktury` once every manual number is still free; "Anuluj" ends the
// run, nothing written.
#pragma once

#include <memory>

#include "subscriptions/OknoListyRealizacji.h"

class StrukturaSzablonu;

class OknoNumeracjiFaktur : public OknoListyRealizacji {
public:
    // Shown.
    static std::shared_ptr<OknoNumeracjiFaktur> otworz(const std::shared_ptr<RealizujAbonament>& run,
                                                       const std::shared_ptr<StrukturaSzablonu>& wartosci,
                                                       const Wiersze& numeracja);

    OknoNumeracjiFaktur(std::shared_ptr<RealizujAbonament> run, std::shared_ptr<StrukturaSzablonu> wartosci)
        : OknoListyRealizacji(std::move(run)), wartosci_(std::move(wartosci)) {}

private:
    void zbuduj(const std::shared_ptr<OknoNumeracjiFaktur>& ja, const Wiersze& numeracja);
    void edytuj();
    void ok();

    const std::shared_ptr<StrukturaSzablonu> wartosci_;
};
