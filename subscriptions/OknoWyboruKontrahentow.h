// The customer selection window of a subscription run, "Wybierz kontrahentów": the subscription's
// customer choice rows, each ticked or not for this run. "OK" hands the rows to the run's
// `wyborNumeracji`, "Anuluj" ends the run.
#pragma once

#include <memory>
#include <string>

#include "subscriptions/OknoListyRealizacji.h"

class StrukturaSzablonu;

class OknoWyboruKontrahentow : public OknoListyRealizacji {
public:
    // Shown; `zafakturowani`, the names of the customers left unticked because they have an invoice of
    // the period already, stand above the list unless empty.
    static std::shared_ptr<OknoWyboruKontrahentow> otworz(const std::shared_ptr<RealizujAbonament>& run,
                                                          const std::shared_ptr<StrukturaSzablonu>& wartosci,
                                                          const Wiersze& kontrahenci, const std::string& zafakturowani);

    OknoWyboruKontrahentow(std::shared_ptr<RealizujAbonament> run, std::shared_ptr<StrukturaSzablonu> wartosci)
        : OknoListyRealizacji(std::move(run)), wartosci_(std::move(wartosci)) {}

private:
    void zbuduj(const std::shared_ptr<OknoWyboruKontrahentow>& ja, const Wiersze& kontrahenci,
                const std::string& zafakturowani);
    void ok();

    const std::shared_ptr<StrukturaSzablonu> wartosci_;
};
