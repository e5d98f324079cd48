// One run of a subscription: the header dialog, the choice of customers, their invoice numbers,
// the writing of one invoice per chosen customer with its history record and last-run dates, and
// the print window where the written invoices are printed, mailed, posted and paid by transfer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/okna/core.h"
#include "host/runtime/value.h"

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
    // Customer choice rows (WierszWyboruKontrahenta). False (and no window) when no row is ticked.
    bool wyborNumeracji(const std::shared_ptr<StrukturaSzablonu>& wartosci, const Wiersze& aKontrahenci);
    // Opens the run header dialog; nothing when `numer` is 0.
    RealizujAbonament& realizuj();
    std::shared_ptr<EdycjaNumeruFaktury> edytujNumer(const std::shared_ptr<Przegladarka>& lista);
    // Writes the invoices of the list's numbering rows in the list's order; returns true.
    bool utworzFaktury(const std::shared_ptr<StrukturaSzablonu>& wartosci, const std::shared_ptr<Przegladarka>& lista);
    // The print window "Drukowanie faktur" over the numbering rows of the written invoices; true.
    bool drukowanieFaktur(const Wiersze& aNumeracja);
    // Posts the invoice of that document key.
    void Ksieguj(int nRok, const std::string& cSymbol, int nMiesiac, long nNumer);
    // The bank transfer editor for what is left to pay on that invoice; nothing when it is not stored.
    RealizujAbonament& przelew(int nRok, const std::string& cSymbol, int nMiesiac, long nNumer);
    // The print window's list marked anew: the customers without an e-mail address ("Bez e-maila"),
    // resp. those with one ("Z e-mailem"); a customer missing from KLIENT is never marked.
    RealizujAbonament& ZmienZaznaczenieDruk(const std::shared_ptr<Przegladarka>& lista);
    RealizujAbonament& ZmienZaznaczenieMail(const std::shared_ptr<Przegladarka>& lista);
    RealizujAbonament& ZmienZaznaczenieDrukMail(const std::shared_ptr<Przegladarka>& lista, bool zEmailem = false);

    // What the last writing step left for the print window: whether the invoice of each numbering
    // row of the run was written, in the rows' order, and the rows of the written invoices alone.
    const std::vector<bool>& zapisaneFaktury() const { return zapisane_; }
    Wiersze numeracjaZapisanychFaktur() const;

    std::string nazwaKlasy() const override { return "RealizujAbonament"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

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
