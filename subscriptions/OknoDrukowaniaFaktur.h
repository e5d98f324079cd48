// The print window of a subscription run, "Drukowanie faktur": one print choice row per written
// invoice, marked by hand, all at once or by the customers' e-mail addresses, and handed with the
// numbering rows to the printing library for printing, e-mail and envelopes; posting and the bank
// transfer take the invoice of the current row through the run's `Ksieguj` and `przelew`. It writes
// nothing of the module's own.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "subscriptions/OknoListyRealizacji.h"

class OknoDrukowaniaFaktur : public OknoListyRealizacji {
public:
    // Shown, over the numbering rows of the written invoices.
    static std::shared_ptr<OknoDrukowaniaFaktur> otworz(const std::shared_ptr<RealizujAbonament>& run,
                                                        const Wiersze& aNumeracja);

    explicit OknoDrukowaniaFaktur(std::shared_ptr<RealizujAbonament> run) : OknoListyRealizacji(std::move(run)) {}

private:
    void zbuduj(const std::shared_ptr<OknoDrukowaniaFaktur>& ja, const Wiersze& wybor);
    void dodajPrzyciski(const std::shared_ptr<OknoDrukowaniaFaktur>& ja);
    void wszystko();
    void drukuj(const std::string& tryb);
    void koperty();
    void ksieguj();
    void przelew();
    // The numbering rows in the order the print choice rows stand in now; an empty row for an
    // unpaired one, so that row n still meets row n.
    Wiersze numeracjaWKolejnosci(const Wiersze& wybor) const;
    // The numbering row of the current print choice row; nothing without one.
    Wiersz numeracjaBiezacego() const;

    // Print choice rows paired with their numbering rows by row object: the list sorts its rows in
    // place, so a position in it says nothing about the numbering table.
    std::map<Wiersz, Wiersz> pary_;
};
