// The warehouse library's document-entry window, the base of the module's editors: a list window
// (`Plan`) with the document's header table and state, its header fields, the header's remarks (the
// notes), the customer's prices of a goods record, and the document hooks the editors answer.
//
// When the base calls the editor:
// - `fokusDokumentu`: each time the window itself receives the input focus (the user switches to it,
//   a dialog above it closes), and once when the window is first shown, before the caller of `show`
//   moves the focus on. A control of the window taking the focus is not the window taking it.
// - `drawingAreaResize`: on every resize and once before the window is first shown; an editor that
//   lays out controls of its own overrides it and calls the base's first.
// - `zamkniecieDokumentu`: on the window's close request, unless the editor set the `close` slot,
//   which then runs instead. The base's own answer destroys the window.
// - `numerDokumentu`: to find the stored header (order 1 of `cTabelaNaglowkaDokumentu`) when the
//   notes are read from it or written to it.
// - `nazwaKontrahenta`: for the customer's prices (`CenaKontrahenta`, `CenaKontrahentaJestPreferowana`).
// The other fixed-answer hooks are only reached by name. The base never calls an editor's reactions
// to its own fields (a customer chosen, the currency changed): each editor wires those itself.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/okna/core.h"

class WprowadzanieDokumentowMagazynu : public Plan {
    using Baza = Plan;

public:
    std::string nazwaKlasy() const override { return "WprowadzanieDokumentowMagazynu"; }

    bool Podglad = false;
    bool Edycja = false;
    bool Korekta = false;
    // The alias of the header table; its order 1 is keyed by `numerDokumentu` and it has `UWAGI`.
    std::string cTabelaNaglowkaDokumentu;
    // True while no header is stored for the editor; the notes are then held in memory only.
    bool NaglowekAktywny = true;
    // The header fields of an editor that keeps them in a list, and its further fields (totals).
    ListaOd1<std::shared_ptr<PoleBazowe>> Pole;
    ListaOd1<std::shared_ptr<PoleBazowe>> Dodatek;

    // ---- the notes ----
    // The dialog "Uwagi" on the header's remarks (read only in preview). Its "OK" keeps the text and,
    // while the header is stored, writes it to the header record at once; a refused lock is reported
    // and the dialog stays open with the text.
    void notatki();
    // Stores the remarks in the header record. With `wBiezacym` true: into the current record of the
    // work area `obszar` (the current one when nothing), which must be a header record that this
    // workstation holds locked, as an append leaves it; the caller unlocks it. Otherwise the base
    // finds the stored header itself and locks it for the write. False when nothing was written.
    bool zapiszNotatki(const Value& obszar = Value(), std::optional<bool> wBiezacym = std::nullopt);
    // The remarks as edited; until then as the stored header holds them (read once). An editor that
    // deletes its stored header reads them first, so that a header stored again keeps them.
    const std::string& uwagiDokumentu();

    // ---- prices of the current goods record (TOWAR) for the document's customer ----
    // The price of that level (1 to 4; nothing: the customer's preferred level), in the currency
    // (divided by the rate for a foreign one) and rounded to 2 decimals; 0 off a goods record.
    double CenaKontrahenta(const Value& poziomCeny, const std::string& waluta, double kurs);
    // 1 when the price of that level lies above the price of the customer's preferred level, -1 when
    // below, 0 when equal or off a goods record.
    int CenaKontrahentaJestPreferowana(const Value& poziomCeny);

    // ---- the document hooks, answered by each editor ----
    virtual std::string nazwaKontrahenta() = 0;
    virtual ValueList daneKontrahenta() = 0;
    virtual double rokDokumentu() = 0;
    virtual double miesiacDokumentu() = 0;
    virtual Value symbolDokumentu() = 0;
    virtual Value numerDokumentu() = 0;
    virtual double zaplacono() = 0;
    virtual Value kolejnyWolny() = 0;
    virtual Value PoleKontrahenta() = 0;
    virtual Value PoleDatyDokumentu() = 0;
    virtual Value PoleNumeru() = 0;

    // ---- the window's events, delivered to the hooks above ----
    void show() override;
    void setInputFocus() override;
    void zadanieZamkniecia() override;

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    virtual void fokusDokumentu() {}
    // Before the notes are written to the stored header: false, after the editor told the user, when
    // the header is no longer the document the editor loaded.
    virtual bool naglowekDokumentuNaMiejscu() { return true; }
    virtual void zamkniecieDokumentu() { destroy(); }
    // The lines browser takes the focus: set within the window when it holds the focus, else the
    // browser asks the window system for it.
    void fokusNaPrzegladarke();

private:
    enum class ZapisNotatek { Zapisano, BrakNaglowka, Zablokowany, Blad, Odmowa };
    // Writes the text into the stored header record under its lock.
    ZapisNotatek zapiszWNaglowku(const std::string& tekst);
    std::optional<std::string> uwagi_;
};
