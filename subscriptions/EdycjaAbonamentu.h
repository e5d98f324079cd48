// The subscription editor: the name, template, description and cycle of a new or stored
// subscription, and its customers. Nothing is written when it opens; the header (ABONR) is stored
// when the first customer is added, and from then on the name and the template are locked.
// Removing a customer deletes its ABON record and its history at once; a list found empty when the
// window regains the focus deletes the header again (the editor is then as new, its number 0).
// "Zakończ" rewrites the description and the cycle of a stored header; "Anuluj" deletes a stored
// subscription with its customers and history.
//
// While it has a stored subscription open, the editor holds the subscription's multi-user section:
// a second editor, the list's deletion and another workstation are refused meanwhile. Every write
// by number first makes sure that the header under the number is still the subscription loaded;
// when it is not, nothing is written, the user is told and the editor closes.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/WprowadzanieDokumentowMagazynu.h"
#include "subscriptions/Abonament.h"

class PrzegladarkaAbonamentu;

class EdycjaAbonamentu : public WprowadzanieDokumentowMagazynu {
    using Baza = WprowadzanieDokumentowMagazynu;

public:
    std::string nazwaKlasy() const override { return "EdycjaAbonamentu"; }
    // The multi-user section held by whoever gives a new subscription its number, from reading the
    // highest number to the test that the appended one is unique.
    static constexpr const char* SEKCJA_NUMERACJI = "ABONR.NUMER";
    // The section of a stored subscription, which its editor holds.
    static std::string sekcjaAbonamentu(double numer);
    // A number opens that stored subscription (no window when ABONR does not hold it); nothing, or
    // anything that is not a number, a new one.
    static std::shared_ptr<EdycjaAbonamentu> nowy(const Value& nNumer = Value());
    void init(const Value& nNumer);

    std::shared_ptr<POLETEKSTOWE> oNazwa;
    std::shared_ptr<POLEPRZEGLADARKI> oNazwaSzablonu;
    std::shared_ptr<POLEOPISU> oOpis;
    std::shared_ptr<POLEZWIJANE> oTypCyklicznosci;
    std::shared_ptr<POLEZLOTOWKI> oIloscDni;
    std::shared_ptr<POLEZLOTOWKI> oKazdegoDnia;
    std::shared_ptr<POLELICZBY> oIlosc;
    std::shared_ptr<POLEZLOTOWKI> oWartosc;
    // The open customer chooser; nothing while none is open.
    std::shared_ptr<OknoModalne> oOkno;

    void drawingAreaResize(Rozmiar stary, Rozmiar nowy) override;
    // Leaves the subscription's section with the window.
    void destroy() override;
    // The focus refresh: an emptied list drops the stored header, the list is redrawn, the totals
    // recomputed, and the focus goes to the list.
    EdycjaAbonamentu& setinputfocus();
    // Opens the customer chooser, once the name and the template are given and a new subscription's
    // name is free; one customer is added per opening.
    EdycjaAbonamentu& dodaj();
    // The chooser's choice, given its browser's work area: the current customer is added (the header
    // stored first when none is) and the chooser closes. False, the chooser still open, at end of file,
    // for a customer already on the subscription, and when the header or the customer's record could
    // not be stored (the user is told why).
    bool wybierzKontrahenta(int nObszar);
    // Closes the chooser's customer table and the chooser.
    EdycjaAbonamentu& zamknijWyborKontrahenta(int nObszar);
    // Stores the header when none is stored for the editor: a new number (the highest plus 1) taken
    // under a multi-user section, tested unique after the append, then the name and template are
    // locked. True when the editor's header is stored under its number, so that a customer may be
    // added under it; false, after telling the user why, when nothing may be added (the name is
    // another subscription's, the header could not be written, the section is held elsewhere).
    bool zapiszNaglowek();
    // Removes the current customer with its history, after the question; true when removed. A
    // deletion that fails is reported and the list is read again from ABON.
    bool usun();
    EdycjaAbonamentu& drukuj();
    // Rewrites the description and the cycle of a stored header and closes; a refused lock is
    // reported and the editor stays open. A list left empty drops the header first, as the focus
    // refresh would.
    EdycjaAbonamentu& zakoncz();
    // Closes; a stored subscription is first deleted with its customers and history, after the
    // question. A deletion that fails is reported and the editor stays open.
    EdycjaAbonamentu& anuluj();
    EdycjaAbonamentu& blokadaNaglowka(std::optional<bool> zablokuj = std::nullopt);
    EdycjaAbonamentu& aktualizujPrzegladarke();
    EdycjaAbonamentu& usunNaglowek();
    EdycjaAbonamentu& aktualizuj();
    EdycjaAbonamentu& zmianaTypuCyklicznosci();
    EdycjaAbonamentu& zmianaWaluty();
    // No goods are inserted into a subscription.
    Value wstawTowar() { return Value(); }

    std::string nazwaKontrahenta() override { return ""; }
    ValueList daneKontrahenta() override;
    double rokDokumentu() override { return 0; }
    double miesiacDokumentu() override { return 0; }
    Value symbolDokumentu() override { return Value(0); }
    Value numerDokumentu() override { return Value(nNumer); }
    double zaplacono() override { return 0; }
    Value kolejnyWolny() override { return Value(shared_from_this()); }
    Value PoleKontrahenta() override { return Value(); }
    Value PoleDatyDokumentu() override { return Value(); }
    Value PoleNumeru() override { return Value(); }

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    EdycjaAbonamentu& wypelnij();
    void fokusDokumentu() override { setinputfocus(); }
    // The close control finishes as "Zakończ" does, so that nothing typed is lost.
    void zamkniecieDokumentu() override { zakoncz(); }
    bool naglowekDokumentuNaMiejscu() override { return !abonamentZniknal(); }

private:
    PrzegladarkaAbonamentu& lista() const;
    // The cycle type to store: the one chosen, else the one loaded.
    Abonament::Cykl cykl() const;
    // The N of the cycle as stored: the day count for type 1, else the day of month.
    double dzienCyklu() const;
    // True, after telling the user and closing the editor, when the header under the number is no
    // longer the subscription this editor loaded or stored (deleted where the section did not reach,
    // the number given again).
    bool abonamentZniknal();
    // Enters the section of a run of the subscription for one removal; false, after telling the
    // user, while the subscription is being run here or elsewhere.
    std::unique_ptr<SekcjaSieciowa> bezRealizacji(const std::string& coNieMozliwe);
    // A younger ABON record of the same customer key than the one appended goes again; true then.
    bool usunMlodszyDuplikat(const std::string& nazwaSkr, long rekord);

    double nNumer = 0;
    std::shared_ptr<RAMKA> oZbiornik;
    // The stored subscription's section, and its name and template as loaded or stored.
    std::unique_ptr<SekcjaSieciowa> sekcja_;
    Value zaladowanaNazwa_, zaladowanySzablon_;
    Abonament::Cykl zaladowanyCykl_;
};
