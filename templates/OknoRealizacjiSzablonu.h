// The issue dialog: completes the header of one invoice issued from a template, and hands itself,
// as the invoice header values, to its creator's callback while it is still open.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "host/biblioteki/POLENUMERUFAKTURY.h"
#include "templates/DialogNaglowkaFaktury.h"
#include "templates/WartosciNaglowkaFaktury.h"

class OknoRealizacjiSzablonu : public DialogNaglowkaFaktury, public ZrodloNaglowkaFaktury {
    using Baza = DialogNaglowkaFaktury;

public:
    std::string nazwaKlasy() const override { return "OknoRealizacjiSzablonu"; }
    // Shows itself and returns at once; a template that cannot be found gives its message and a
    // dialog that is already closed.
    static std::shared_ptr<OknoRealizacjiSzablonu> nowy(const std::string& nazwaSzablonu);
    void init(const std::string& nazwaSzablonu);

    // Set by the creator right after `nowy`; evaluated with the dialog once OK passes its checks. False:
    // the invoice was not written (the receiver has said why), and the dialog stays open as it is.
    std::function<bool(const std::shared_ptr<OknoRealizacjiSzablonu>&)> bOK;

    void ok() override;
    void pierwszyWolny();
    void kolejnyWolny();
    void zmianaKontrahenta();
    void wypelnijDomyslneDaneKontrahenta();
    // Run first at every press of OK, before its checks: the warehouse-document number, shown nowhere,
    // made free from the one held; false, with a message, when none is found.
    bool wolnyNumerDokumentu();
    // The invoice number was found taken: the message, the next free number, the focus on the number.
    void numerZajety();

    // ---- the accessors of its own (the shared ones are the base's) ----
    double numerDokumentu() const { return nNumerDokumentu; }
    double rabat() const;
    double rokDokumentu() const;
    std::string symbolDokumentu() const { return "FA "; }
    std::string nazwaKontrahenta() const;
    ValueList daneKontrahenta() const;
    std::string przedstawicielHandlowy() const;
    double miesiacDokumentu() const;
    std::string numerFaktury() const;
    double wartoscZaplaty() const;
    std::string NIP() const;
    std::string kodNIPu() const;
    std::string opodatkowanoW() const;
    double kurs() const;
    std::string tabela() const;
    Date tabelaZDnia() const;
    std::string waluta() const;

    // The invoice header values: the accessors and the template values.
    WartosciNaglowkaFaktury wartosciNaglowka() const override;
    bool maWartosciNaglowka() const override { return szablonZnaleziony_; }

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }
    void wyczyscSloty() override;

private:
    std::shared_ptr<POLENUMERUFAKTURY> poleNumeru() const {
        return pole<POLENUMERUFAKTURY>(PoleNaglowka::NUMER_FAKTURY);
    }
    double nNumerDokumentu = 1;
    bool szablonZnaleziony_ = false;
};
