// One run of a subscription: the header dialog, the choice of customers, their invoice numbers,
// the writing of one invoice per chosen customer with its history record and last-run dates, and
// the print window where the written invoices are printed, mailed, posted and paid by transfer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/biblioteki/KluczDokumentu.h"
#include "host/okna/core.h"
#include "host/runtime/value.h"

class EdycjaNumeruFaktury;
class RealizujSzablonFaktury;
class StrukturaSzablonu;

class RealizujAbonament : public Obiekt {
    using Baza = Obiekt;

public:
    static std::shared_ptr<RealizujAbonament> nowy();
    void init();

    double numer = 0;
    std::string nazwaSzablonu;

    // A run holds the multi-user section of its subscription from its header dialog to its last
    // write: a second run of the subscription, on this workstation or another, is refused meanwhile.
    static std::string sekcjaRealizacji(double numer);

    // The header dialog's confirmation continues here. False (and no window) without customers.
    // Customers whose last-run date is on or after the invoice date start unticked.
    bool wyborKontrahentow(const std::shared_ptr<StrukturaSzablonu>& wartosci);
    // Customer choice rows (WierszWyboruKontrahenta). False (and no window) when no row is ticked.
    bool wyborNumeracji(const std::shared_ptr<StrukturaSzablonu>& wartosci, const Wiersze& aKontrahenci);
    // Opens the run header dialog; nothing when `numer` is 0 or the subscription is being run.
    RealizujAbonament& realizuj();
    std::shared_ptr<EdycjaNumeruFaktury> edytujNumer(const std::shared_ptr<Przegladarka>& lista);
    // Writes the invoices of the list's numbering rows in the list's order, each whole with its
    // history record and the customer's last-run date, or not at all; true, false when the
    // subscription is being run elsewhere.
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

    // The run ends (a window's "Anuluj", the last write): its section is left.
    void zakonczRealizacje();
    // False when a manual row of the numbering list holds a number taken in the invoice numbering or
    // as a document key: the message is shown and the list stands on that row.
    static bool numeryReczneWolne(const std::shared_ptr<Przegladarka>& lista);

    // How many times an automatic row refused at its write is numbered again.
    static constexpr int PROBY_ZAPISU = 100;

private:
    std::shared_ptr<RealizujAbonament> ja();
    // Enters the run's section unless it holds it; false, with a message, when the subscription is
    // being run.
    bool zacznijRealizacje();
    // The invoice of the list's current row with its history record and the customer's date, whole
    // or not at all: "" when written, else why not. `dataKontrahenta` tells whether the date was stored.
    std::string wystaw(StrukturaSzablonu& s, const std::shared_ptr<Przegladarka>& lista, RealizujSzablonFaktury& pisarz,
                       bool& dataKontrahenta);
    // The current row, refused with number `k` at its write, gets the next number free in both
    // numberings that no other row holds; false when none is found.
    static bool przenumeruj(const std::shared_ptr<Przegladarka>& lista, const KluczDokumentu& k);
    bool zapiszHistorie(const StrukturaSzablonu& w);
    // False when the record was found and its lock refused.
    bool zapiszDateKontrahenta(const std::string& nazwaSkr, Date data);
    bool zapiszDateAbonamentu(Date data);

    Wiersze aNumeracja_ = noweWiersze();
    std::vector<bool> zapisane_;
    std::unique_ptr<SekcjaSieciowa> sekcja_;
    double numerSekcji_ = 0;  // the subscription whose section sekcja_ is
};
