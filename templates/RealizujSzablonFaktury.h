// Writes one sales invoice from a template and a set of invoice header values.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/biblioteki/Magazyn.h"
#include "host/runtime/members.h"
#include "host/runtime/value.h"
#include "templates/WartosciNaglowkaFaktury.h"

class RealizujSzablonFaktury : public Obiekt {
    using Baza = Obiekt;

public:
    // An absent argument counts as true: open the saved invoice after writing it.
    static std::shared_ptr<RealizujSzablonFaktury> nowy(std::optional<bool> lEdytuj = std::nullopt);
    void init(std::optional<bool> lEdytuj);

    std::string nazwaSzablonu;
    // Whether the writer shows why an invoice was not written; a caller that reports it itself
    // (powod, komunikat) turns it off.
    bool zglaszajBledy = true;

    // Opens the issue dialog for nazwaSzablonu; its confirmation writes the invoice, and a refusal
    // keeps the dialog open.
    RealizujSzablonFaktury& realizuj();

    // Writes the invoice whole or not at all: inside the numbering section of its invoice number and a
    // transaction of its own, the number and the document key are tested free again, then the header
    // with the totals of its lines as booked, the lines and their goods transactions are stored.
    // Returns the writer; fakturaZapisana() tells whether the invoice was written.
    RealizujSzablonFaktury& zapiszFakture(const ZrodloNaglowkaFaktury& oStruktura);

    // NaglowekOdrzucony: the database refused the header record (the numbers tested free before).
    enum class Wynik { Zapisana, NumerZajety, DokumentZajety, NaglowekOdrzucony, Odrzucona };
    // The same inside the caller's numbering section and transaction, which the caller commits with
    // whatever else belongs to the invoice; on any result but Zapisana the caller rolls it back.
    // `numerWolny`: the invoice number that the caller found free inside them, not tested again.
    Wynik zapiszWTransakcji(const WartosciNaglowkaFaktury& w, const std::optional<KluczDokumentu>& numerWolny = {});

    bool fakturaZapisana() const { return wynik_ == Wynik::Zapisana; }
    Wynik wynik() const { return wynik_; }
    // Why the last invoice was not written, as a clause ("" when it was).
    const std::string& powod() const { return powod_; }
    // The message that reports it.
    std::string komunikat() const;

    // The invoice number of header values: the parts of the number text, or the document key's when
    // the text is not an invoice number.
    static KluczDokumentu numerFaktury(const WartosciNaglowkaFaktury& w);

    // The sums an invoice of that template books: its lines of a quantity other than 0 (a line of 0
    // was never confirmed and no invoice carries it), valued at gross or net prices. Nothing when the
    // template has no such line: no invoice is written from it.
    static std::optional<WartosciPozycji> sumaPozycji(const std::string& nazwaSzablonu, bool cenyBrutto);
    // Why an invoice of that template cannot be written when it has no such line, as a clause.
    static std::string powodBezPozycji(const std::string& nazwaSzablonu);

    std::string nazwaKlasy() const override { return "RealizujSzablonFaktury"; }
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    std::string transformujNazwe(const WartosciNaglowkaFaktury& w, const std::string& tekst) const;

private:
    // A template line as it is read, with what the goods register and the VAT rates give it.
    struct LiniaSzablonu {
        NowaPozycjaFaktury pozycja;  // name and description with their placeholders
        std::optional<TowarPozycji> towar;
        double procentVAT = 0;
    };
    // The lines of a template that an invoice carries, in query order.
    static std::vector<LiniaSzablonu> czytajLinie(const std::string& nazwaSzablonu);
    static WartosciPozycji wartosci(const LiniaSzablonu& l, bool cenyBrutto);
    // The template's lines, read once per template name.
    const std::vector<LiniaSzablonu>& linieSzablonu();
    // The lines as an invoice of these dates and prices gets them, valued, with their sums and the
    // invoice's remarks expanded: made again only when one of those changes.
    struct Pozycje {
        Date sprzedaz, faktura;
        bool cenyBrutto = false;
        std::string uwagi;
        std::string opis;
        std::vector<NowaPozycjaFaktury> pozycje;
        WartosciPozycji suma;
        bool wazne = false;
    };
    const Pozycje& pozycje(const WartosciNaglowkaFaktury& w);
    Wynik odmowa(Wynik w, std::string powod);
    bool zapiszNaglowek(const WartosciNaglowkaFaktury& w, const Pozycje& p);

    bool lEdytuj = true;
    Wynik wynik_ = Wynik::Odrzucona;
    std::string powod_;
    std::string numer_;  // the invoice number text of the last invoice
    std::optional<std::string> linieDla_;
    std::vector<LiniaSzablonu> linie_;
    Pozycje pozycje_;
};
