// The bank transfer library (stand-in): the transfer editor, a headless window that shows the
// transfer as it was set; values are kept exactly as given.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/okna/core_kontrolka.h"

class EDYCJAPRZELEWU : public Okno {
public:
    std::string nazwaKlasy() const override { return "EDYCJAPRZELEWU"; }
    // Opens the editor, titled so, with nothing set.
    static std::shared_ptr<EDYCJAPRZELEWU> nowy(const std::string& tytul);

    void ustawKwote(double kwota);
    // The recipient is the company itself (oFirma.*), with its default account (KONTAFIR.DOMYSLNE).
    void ustawOdbiorce();
    void ustawNumerRachunkuOdbiorcy(const std::string& numer);
    void ustawZleceniodawce(const std::string& nazwa);
    void ustawTytulem(const std::string& tytul);

    double kwota() const { return kwota_; }
    const std::string& odbiorca() const { return odbiorca_; }
    const std::string& adresOdbiorcy() const { return adresOdbiorcy_; }
    const std::string& rachunekOdbiorcy() const { return rachunekOdbiorcy_; }
    const std::string& zleceniodawca() const { return zleceniodawca_; }
    const std::string& tytulPrzelewu() const { return tytulPrzelewu_; }

    std::string widok() override;

private:
    double kwota_ = 0;
    std::string odbiorca_;
    std::string adresOdbiorcy_;
    std::string rachunekOdbiorcy_;
    std::string zleceniodawca_;
    std::string tytulPrzelewu_;
};

// Every transfer editor opened since the host was reset, in order.
const std::vector<std::shared_ptr<EDYCJAPRZELEWU>>& utworzonePrzelewy();
