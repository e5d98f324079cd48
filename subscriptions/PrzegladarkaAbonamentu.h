// The customers of one subscription with the date each was last invoiced by it, kept in memory
// and rebuilt from ABON on request. Row: {short name as ABON holds it, last run date as text or ""};
// it never has zero rows: with nothing to show it holds one empty row.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/okna/core.h"

class PrzegladarkaAbonamentu : public PrzegladarkaTymczasowa {
    using Baza = PrzegladarkaTymczasowa;

public:
    std::string nazwaKlasy() const override { return "PrzegladarkaAbonamentu"; }
    // The owner is neither passed on nor kept.
    static std::shared_ptr<PrzegladarkaAbonamentu> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                        const std::shared_ptr<Kontrolka>& wlasciciel,
                                                        std::optional<Punkt> pozycja,
                                                        std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, const std::shared_ptr<Kontrolka>& wlasciciel,
              std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);

    Wiersz pustyWiersz() override;
    // From NAZWA_SKR and DATA_OSTR of the current record of the current work area.
    Wiersz utworzWiersz() override;
    static Wiersz utworzWiersz(const std::string& nazwaSkr, Date dataOstatniejRealizacji);
    // The customers of that subscription sorted by short name; the second argument is not used. The
    // cursor stays on its row when there are enough rows, else goes to row 1. No repaint.
    void aktualizuj(const Value& nNumer = Value(), const Value& = Value()) override;
    // Value 1 of the current row for exactly "NAZWA_SKR"; nothing for any other argument.
    Value wartosc(const Value& nazwa = Value()) override;

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }
};
