// The invoice number dialog of a subscription run: edits the numbering list's current row, an
// invoice numbering row (WierszNumeracji). A manual number is refused when another manual row of the
// list holds it.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/KluczDokumentu.h"
#include "host/biblioteki/POLENUMERUFAKTURY.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/okna/core.h"

class EdycjaNumeruFaktury : public OknoModalne {
    using Baza = OknoModalne;

public:
    // Built on the list's current row; shown unless `pokaz` is false. A hidden dialog has only its
    // numbering type and its number field: it is made to number its row, never to be seen.
    static std::shared_ptr<EdycjaNumeruFaktury> nowy(const std::shared_ptr<Przegladarka>& lista,
                                                     std::optional<bool> pokaz = std::nullopt);
    void init(const std::shared_ptr<Przegladarka>& lista, std::optional<bool> pokaz);

    // Rewrites the list's current row (all but its short name) and closes the dialog; false, with the
    // next free number proposed and the row untouched, when the manual number is taken.
    bool ok();
    // The drop-down's selection: hides the number field for automatic numbering, shows it with
    // the next free number for manual numbering.
    EdycjaNumeruFaktury& zmianaNumeracji();
    // The number field's requests; missing arguments are the dialog's own year, symbol and month.
    void pierwszyWolny(std::optional<int> nRok = std::nullopt, std::optional<std::string> cSymbol = std::nullopt,
                       std::optional<int> nMiesiac = std::nullopt);
    void kolejnyWolny(std::optional<int> nRok = std::nullopt, std::optional<std::string> cSymbol = std::nullopt,
                      std::optional<int> nMiesiac = std::nullopt);

    long numer() const { return oNumer->numer(); }
    int miesiac() const { return oNumer->miesiac(); }
    int rok() const { return oNumer->rok(); }
    std::string trzeciCzlon() const { return oNumer->trzeciCzlon(); }
    std::string symbol() const { return "FA "; }
    // 0 automatic, 1 manual, as the numbering rows hold it.
    int typNumeracji() const { return static_cast<int>(numeracja()); }
    std::string numerFaktury() const { return oNumer->pobierzDana().text(); }

    // Used by the run on a hidden dialog over a row that is still automatic: numbers the row with
    // the next free number that no manual row holds. A refused number is asked for again a few
    // times; when every proposal is refused the row stays automatic, and the run must not write an
    // invoice from it. The dialog is closed on every path. Always true.
    bool numerAutomatyczny();

    // The refusal of a number that is taken or held: "Numer faktury ... jest już wykorzystywany w systemie."
    static std::string komunikatZajetegoNumeru(const std::string& numerFaktury);

    // How many numbers a hidden dialog tries before it leaves the row automatic.
    static constexpr int PROBY_NUMERACJI_AUTOMATYCZNEJ = 3;

    std::string nazwaKlasy() const override { return "EdycjaNumeruFaktury"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    void ustawDane();
    virtual bool wolny(std::optional<int> nRok = std::nullopt, std::optional<std::string> cSymbol = std::nullopt,
                       std::optional<int> nMiesiac = std::nullopt, std::optional<long> nNumer = std::nullopt);

private:
    // The drop-down's choice: its items are the types in the order of their numbers.
    WierszNumeracji::Typ numeracja() const;
    // The number given; its missing parts are those of the number field.
    KluczDokumentu numerZArgumentow(std::optional<int> nRok = std::nullopt,
                                    std::optional<std::string> cSymbol = std::nullopt,
                                    std::optional<int> nMiesiac = std::nullopt,
                                    std::optional<long> nNumer = std::nullopt) const;
    // Whether a manual row of the list other than `pominiety` holds the number.
    bool trzymanyWLiscie(const KluczDokumentu& k, const Wiersz& pominiety = nullptr) const;

    std::shared_ptr<Przegladarka> oPrzegladarka;
    std::shared_ptr<POLETEKSTOWE> oKontrahent;
    std::shared_ptr<NAPIS> oNumerFaktury;
    std::shared_ptr<POLENUMERUFAKTURY> oNumer;
    std::shared_ptr<POLEZWIJANE> oNumeracja;
};
