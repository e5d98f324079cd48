// The template editor: previews, edits or creates one invoice template, its header fields above its
// lines. Nothing is written for a template without lines: the header (SZABLONF) is appended from the
// fields as they stand when the first service is inserted, and from then on the name, the currency
// and the gross flag are locked. Lines are appended by the warehouse library and changed or deleted
// only through the line dialog. Each time the window regains the focus the totals are recomputed and
// stored, the header is rewritten from the fields, and a stored header whose template has no line
// left is deleted (in edit mode the editor then closes; in new mode it is as new again), unless a
// subscription names the template. Preview writes nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/WprowadzanieDokumentowMagazynu.h"

class Okno;
class PRZEGLADARKAWYBORUTOWARU;
class PrzegladarkaSzablonowFaktur;

// The fixed indices of the header fields in `Pole`, and of the totals in `Dodatek`.
namespace PoleSzablonu {
constexpr std::size_t NAZWA = 1;
constexpr std::size_t OPIS = 2;
constexpr std::size_t FORMA_ZAPLATY = 3;
constexpr std::size_t TERMIN_ZAPLATY = 4;
constexpr std::size_t FORMA_TRANSPORTU = 5;
constexpr std::size_t WALUTA = 6;
constexpr std::size_t CENY_BRUTTO = 7;
constexpr std::size_t DATA_DOSTAWY = 8;
constexpr std::size_t KONTRAHENT = 9;
constexpr std::size_t TYP_TRANSAKCJI = 10;
constexpr std::size_t LICZBA = 10;

constexpr std::size_t NETTO = 3;
constexpr std::size_t BRUTTO = 4;
constexpr std::size_t LICZBA_DODATKOW = 4;
}  // namespace PoleSzablonu

class EdycjaSzablonuFaktury : public WprowadzanieDokumentowMagazynu {
    using Baza = WprowadzanieDokumentowMagazynu;

public:
    std::string nazwaKlasy() const override { return "EdycjaSzablonuFaktury"; }
    // Preview with `lPodglad`, edit with `lEdycja` (both of the stored template `cNazwa`; no window
    // when SZABLONF does not hold it), new without either.
    static std::shared_ptr<EdycjaSzablonuFaktury> nowy(const Value& oRodzic = Value(),
                                                       std::optional<bool> lPodglad = std::nullopt,
                                                       std::optional<bool> lEdycja = std::nullopt,
                                                       const Value& cNazwa = Value());
    void init(const Value& oRodzic, std::optional<bool> lPodglad, std::optional<bool> lEdycja, const Value& cNazwa);

    // The multi-user section of a template name. An editor holds it while it has the stored template
    // open in edit or new mode, so that no other editor, deletion or workstation writes the template
    // meanwhile; a header of the name is stored only under it, so that two never store one name, nor
    // one adopt lines another is deleting.
    static std::string sekcjaNazwy(const std::string& nazwa);
    // Tells the user that the template is being changed elsewhere (in another window or workstation).
    static void odmowaZajety(const std::string& nazwa);
    // The message of a template's deletion that could not be completed, and so left everything.
    static std::string nieUsunieto(const std::string& nazwa);
    // True, after telling the user, when a subscription names the template (by its name as stored):
    // such a template keeps its last line and is never deleted.
    static bool odmowaWUzyciu(const std::string& nazwa);

    bool lPokazWszystkie = false;

    void drawingAreaResize(Rozmiar stary, Rozmiar nowy) override;
    // Leaves the template's section with the window.
    void destroy() override;
    // The focus return (exported as "setInputFocus"): an emptied template's header deleted, the
    // lines redrawn, the totals stored and shown, the header rewritten; the focus goes to the lines.
    EdycjaSzablonuFaktury& powrotFokusu();
    // The chosen customer's transport and payment forms, and while the header is not stored its
    // currency; only while the header is not stored or is rewritten.
    EdycjaSzablonuFaktury& wypelnijDomyslneDaneKontrahenta(const std::string& nazwaSkr);
    // "Dodaj": the service chooser, once the template name is given (and for a template not stored
    // yet, not taken) and a foreign currency has a rate above 0.
    EdycjaSzablonuFaktury& DodajTowar();
    // The chooser's list: the services of the host's default warehouse as it is now, and the
    // window's title naming that warehouse; `lZachowajPozycje` keeps the row of an SQL work area.
    EdycjaSzablonuFaktury& aktualizujPrzegladarkeWyboruTowarow(
        const std::shared_ptr<PRZEGLADARKAWYBORUTOWARU>& oPrzegladarka, const std::shared_ptr<Okno>& oOkno,
        std::optional<bool> lZachowajPozycje = std::nullopt);
    // Inserts the service as the template's last line (and the browser's last row); the header is
    // stored first when it is not. Refused, after telling why, when the header of a new template
    // cannot be stored: the name was stored meanwhile, the store failed, or another workstation is
    // storing that name. False when no line was inserted.
    bool WstawTowar(const std::string& cMagazyn, const std::string& cIndeks,
                    std::optional<double> nKurs = std::nullopt);
    // "Usuń": the current line, after the question; the last line of a template that a subscription
    // names is refused.
    EdycjaSzablonuFaktury& UsunTowar();
    // The line dialog on the current line, or with `lNowy` on the last one; only while the header
    // is stored.
    EdycjaSzablonuFaktury& edytujWartosci(std::optional<bool> lNowy = std::nullopt);
    // The line dialog on the line the chooser has just inserted (by its record, wherever it stands).
    // When it cannot open there (the goods held in another dialog, or gone), that unconfirmed line is
    // deleted and the user is told; false then.
    bool edytujDodanaUsluge();
    // Recomputes and stores the totals (preview shows the stored ones), rewrites the header and
    // shows them. A refused lock on the totals is told once until they are stored again.
    EdycjaSzablonuFaktury& aktualizuj();
    EdycjaSzablonuFaktury& aktualizujPrzegladarke();
    // "Zakończ", "OK": the header rewritten, then the window closes; a refused lock is told and the
    // editor stays open.
    EdycjaSzablonuFaktury& Zakoncz();
    // "Anuluj", "Usuń szablon": a template not stored only closes; a stored one is deleted with every
    // line of its name, after the question (refused while a subscription names it), whole or not at
    // all. A line whose goods are gone is deleted all the same; one that another dialog or workstation
    // holds keeps the whole template, which is told, and the editor stays open.
    EdycjaSzablonuFaktury& Anuluj();
    EdycjaSzablonuFaktury& drukuj();
    double preferowanaCena() const { return 1; }
    EdycjaSzablonuFaktury& zmianaWaluty();
    EdycjaSzablonuFaktury& zmianaKontrahenta();
    EdycjaSzablonuFaktury& zmianaTypuTransakcji();
    EdycjaSzablonuFaktury& UaktualnijNaglowek();

    // ---- the header fields' values ----
    std::string nazwaSzablonu() const { return tekstPola(PoleSzablonu::NAZWA); }
    std::string opis() const { return tekstPola(PoleSzablonu::OPIS); }
    std::string formaTransportu() const { return tekstPola(PoleSzablonu::FORMA_TRANSPORTU); }
    std::string formaZaplaty() const { return tekstPola(PoleSzablonu::FORMA_ZAPLATY); }
    double terminZaplaty() const { return wartoscPola(PoleSzablonu::TERMIN_ZAPLATY).number(); }
    double dataDostawy() const { return wartoscPola(PoleSzablonu::DATA_DOSTAWY).number(); }
    std::string kontrahent() const { return tekstPola(PoleSzablonu::KONTRAHENT); }
    std::string waluta() const { return tekstPola(PoleSzablonu::WALUTA); }
    bool sprzedazWCenachBrutto() const;

    std::string nazwaKontrahenta() override { return ""; }
    ValueList daneKontrahenta() override;
    double rokDokumentu() override { return 0; }
    double miesiacDokumentu() override { return 0; }
    Value symbolDokumentu() override { return Value("   "); }
    Value numerDokumentu() override { return Value(nazwaSzablonu()); }
    double zaplacono() override { return 0; }
    Value kolejnyWolny() override { return Value(); }
    Value PoleKontrahenta() override { return Value(); }
    Value PoleDatyDokumentu() override { return Value(); }
    Value PoleNumeru() override { return Value(); }

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    void fokusDokumentu() override { powrotFokusu(); }
    // The close control of preview and edit finishes as "OK" and "Zakończ" do.
    void zamkniecieDokumentu() override { Zakoncz(); }

private:
    // Deletes the stored header of a template left without lines (not one a subscription names).
    void usunNaglowek();
    // True, after telling the user and closing the window, when the stored header this editor has
    // open is gone (deleted where this editor's section did not reach): nothing is written then.
    bool szablonZniknal();
    // Locks (disables) or unlocks name, currency and gross flag; an unlock in edit mode closes the
    // editor once the current callback has returned.
    void blokadaNaglowka(std::optional<bool> zablokuj = std::nullopt);

    // Stores the header of a template not stored yet, under its section: what another template of
    // the name left behind is deleted first. False, after telling why, when nothing was stored.
    bool zapiszNowyNaglowek(const std::string& nazwa);
    // The header fields that may change once the header is stored, into the current locked record.
    void zapiszPolaNaglowka();
    enum class Przepisanie { Zapisano, Pominieto, Zablokowany };
    Przepisanie przepiszNaglowek();
    // The lines browser; an error for an editor that opened no window.
    std::shared_ptr<PrzegladarkaSzablonowFaktur> lista() const;
    double typTransakcji() const;
    Value wartoscPola(std::size_t indeks) const;
    std::string tekstPola(std::size_t indeks) const { return wartoscPola(indeks).text(); }
    void zbudujPola();
    void zbudujPrzyciski();

    bool lUaktualniajNaglowek = false;
    std::shared_ptr<RAMKA> Zbiornik;
    std::string Nazwa;
    // Whether a refused lock on the totals was told and not followed by a stored total since.
    bool blokadaWartosciZgloszona_ = false;
    // The template's section, held from the header loaded in edit mode or stored in new mode until
    // the window goes or drops the header.
    std::unique_ptr<SekcjaSieciowa> sekcja_;
    // The record of the line the last insert appended, 0 when it appended none.
    long rekordDodanejLinii_ = 0;
};
