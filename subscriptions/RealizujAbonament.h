// One run of a subscription: the header dialog, the choice of customers, their invoice numbers,
// and the writing of one invoice per chosen customer with its history record and last-run dates.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/core.h"
#include "host/value.h"

class EdycjaNumeruFaktury;
class StrukturaSzablonu;

class RealizujAbonament : public Obiekt {
public:
    static std::shared_ptr<RealizujAbonament> nowy();
    void init();

    double numer = 0;
    std::string nazwaSzablonu;

    // The header dialog's confirmation continues here. False (and no window) without customers.
    bool wyborKontrahentow(const std::shared_ptr<StrukturaSzablonu>& wartosci);
    // Rows {ticked, short name}. False (and no window) when no row is ticked.
    bool wyborNumeracji(const std::shared_ptr<StrukturaSzablonu>& wartosci, const Wiersze& aKontrahenci);
    // Opens the run header dialog; nothing when `numer` is 0.
    RealizujAbonament& realizuj();
    std::shared_ptr<EdycjaNumeruFaktury> edytujNumer(const std::shared_ptr<Przegladarka>& lista);
    // Writes the invoices of the list's numbering rows in the list's order; returns true.
    bool utworzFaktury(const std::shared_ptr<StrukturaSzablonu>& wartosci, const std::shared_ptr<Przegladarka>& lista);
    // The window of the written invoices, given their numbering rows.
    bool drukowanieFaktur(const Wiersze& aNumeracja);

    // What the last writing step left for the print window: every numbering row of the run in its
    // order, whether its invoice was written, and the rows of the written invoices alone.
    const Wiersze& numeracjaRealizacji() const { return aNumeracja_; }
    const std::vector<bool>& zapisaneFaktury() const { return zapisane_; }
    Wiersze numeracjaZapisanychFaktur() const;

    std::string nazwaKlasy() const override { return "RealizujAbonament"; }
    Value pobierzZmienna(const std::string& name) override;
    void ustawZmienna(const std::string& name, const Value& value) override;
    Value wywolaj(const std::string& name, const ValueList& args) override;

private:
    std::shared_ptr<RealizujAbonament> ja();
    // Gives the current row a number that both numberings still hold free; false when it has none.
    bool ponumeruj(const std::shared_ptr<Przegladarka>& lista);
    void zapiszHistorie(const StrukturaSzablonu& w);
    void zapiszDateKontrahenta(const std::string& nazwaSkr, Date data);
    // False when the subscription's record was found and its lock refused.
    bool zapiszDateAbonamentu(Date data);

    Wiersze aNumeracja_ = noweWiersze();
    std::vector<bool> zapisane_;
};
