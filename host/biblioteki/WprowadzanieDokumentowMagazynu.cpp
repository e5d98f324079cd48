/*
 * Handles the notes, customer prices and window events of a warehouse document. The notes live in
 * uwagi_, which is filled from the stored header on first use, or by the notes dialog. While
 * NaglowekAktywny is set the header is neither read nor written by the dialog, and the text waits
 * in uwagi_ until zapiszNotatki puts it into a header. Prices depend on the goods record that is
 * current in the selected work area at the time of the call.
 */
#include "host/biblioteki/WprowadzanieDokumentowMagazynu.h"

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/tables/guards.h"

namespace {

// The goods record of the current work area, as warehouse and index; nothing off one.
std::optional<std::pair<std::string, std::string>> biezacyTowar() {
    WorkArea* a = Tables::instance().currentOrNull();
    // A table without both fields is not taken for goods, so the price methods return 0 instead of
    // reading a wrong record.
    if (!a || a->eof() || !a->fieldPos("MAGAZYN") || !a->fieldPos("INDEX")) return std::nullopt;
    return std::pair{a->get("MAGAZYN").text(), a->get("INDEX").text()};
}

}  // namespace

// ---- the notes ----

const std::string& WprowadzanieDokumentowMagazynu::uwagiDokumentu() {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    static const std::string brak;
    if (uwagi_) return *uwagi_;
    // Nothing is stored in uwagi_ here. If the empty text were kept, a later call would return it
    // and never read the header.
    if (NaglowekAktywny) return brak;
    std::string t;
    if (Kontekst naglowek(cTabelaNaglowkaDokumentu, 1, numerDokumentu()); naglowek) t = FieldGet("UWAGI").text();
    // Kept even when no header was found, so the search is made once; from then on the text in
    // memory counts, not the record.
    uwagi_ = t;
    return *uwagi_;
}

WprowadzanieDokumentowMagazynu::ZapisNotatek WprowadzanieDokumentowMagazynu::zapiszWNaglowku(const std::string& tekst) {
    // The checks run from the broadest to the narrowest: permission, then the header's existence,
    // then its lock. Each has its own result because the dialog reacts differently to each.
    if (!naglowekDokumentuNaMiejscu()) return ZapisNotatek::Odmowa;
    Kontekst naglowek(cTabelaNaglowkaDokumentu, 1, numerDokumentu(), Kontekst::DoZapisu);
    if (!naglowek) return ZapisNotatek::BrakNaglowka;
    BlokadaRekordu blokada;
    if (!blokada) return ZapisNotatek::Zablokowany;
    FieldPut("UWAGI", tekst);
    // Released by hand so that NetErr is read after the record has been given up, not before.
    blokada.zwolnij();
    return NetErr() ? ZapisNotatek::Blad : ZapisNotatek::Zapisano;
}

// Works in two ways. Without the flag it finds and locks the header itself, and any outcome but
// Zapisano is false. With the flag it writes into a header record that the caller has already
// found and locked, in the given work area or the current one, and leaves the lock to the caller.
bool WprowadzanieDokumentowMagazynu::zapiszNotatki(const Value& obszar, std::optional<bool> wBiezacym) {
    if (!wBiezacym.value_or(false)) return zapiszWNaglowku(uwagiDokumentu()) == ZapisNotatek::Zapisano;
    WorkArea* a = Tables::instance().area(obszar.isNil() ? DbSelect() : static_cast<int>(obszar.number()));
    const TableDef* naglowki = Catalogue::instance().find(cTabelaNaglowkaDokumentu);
    // The definition is compared with the header table's own, so the notes cannot land in another
    // table that has a field UWAGI. If the catalogue does not know the table, naglowki is null and
    // the comparison fails as well.
    if (!a || a->eof() || !a->locked() || &a->def() != naglowki) return false;
    a->put("UWAGI", uwagiDokumentu());
    return true;
}

void WprowadzanieDokumentowMagazynu::notatki() {
    // The OK handler holds the document strongly, so the document stays alive as long as that
    // handler exists.
    auto ja = std::static_pointer_cast<WprowadzanieDokumentowMagazynu>(shared_from_this());
    auto okno = OknoModalne::nowy({420, 260}, "Uwagi");
    okno->create();
    NAPIS::nowy(okno->drawingArea(), {10, 190}, "Uwagi");
    auto pole = POLEOPISU::nowy(okno->drawingArea(), Punkt{70, 50}, Rozmiar{330, 160});
    pole->ustawDana(uwagiDokumentu());
    pole->create();
    // In preview the text can be read but not changed.
    if (Podglad) pole->disable();

    // The handler belongs to a button inside this window; strong pointers to the window or its
    // field would let them keep each other alive.
    std::weak_ptr<OknoModalne> wOkno = okno;
    std::weak_ptr<POLEOPISU> wPole = pole;
    auto ramka = RAMKAPRZYCISKOW::nowy(okno->drawingArea(), Punkt{10, 10});
    ramka
        ->dodaj("OK", 9, std::nullopt,
                [ja, wOkno, wPole] {
                    auto o = wOkno.lock();
                    auto p = wPole.lock();
                    if (!o || !p) return;
                    // In preview OK only closes the window; neither the header nor uwagi_ is
                    // touched.
                    if (!ja->Podglad) {
                        const std::string tekst = p->pobierzDana().text();
                        // With an active header no write is tried. The case is treated like a
                        // missing header, so the text goes on to uwagi_ below.
                        const auto wynik =
                            ja->NaglowekAktywny ? ZapisNotatek::BrakNaglowka : ja->zapiszWNaglowku(tekst);
                        if (wynik == ZapisNotatek::Zablokowany) {
                            Niepowodzenie(
                                "Nie można zapisać uwag, ponieważ dokument jest w tej chwili zablokowany przez "
                                "innego użytkownika. Spróbuj ponownie za chwilę.");
                            // The window stays open with the typed text, so the user can press OK
                            // again. As uwagi_ is set only further down, a failed save leaves the
                            // earlier notes in force.
                            return;
                        }
                        if (wynik == ZapisNotatek::Blad) {
                            Niepowodzenie("Nie udało się zapisać uwag.");
                            return;
                        }
                        // The editor has told why, and the notes of a document that is gone go with it.
                        if (wynik == ZapisNotatek::Odmowa) {
                            o->destroy();
                            return;
                        }
                        // Without a stored header they are kept until the header is stored.
                        ja->uwagi_ = tekst;
                    }
                    o->destroy();
                })
        ->skrotKlawiszowy(Klawisz::F2);
    // Cancelling destroys the window without touching uwagi_, so the typed text is dropped.
    ramka->dodaj("Anuluj", 24, std::nullopt, slotMetody(okno, &OknoModalne::destroy));
    ramka->rozmiesc();
    okno->show();
    // A disabled field is no place for the focus, so in preview a button gets it.
    ustawFokus(Podglad ? std::static_pointer_cast<Kontrolka>(ramka->Przycisk[1]) : pole);
}

// ---- prices ----

double WprowadzanieDokumentowMagazynu::CenaKontrahenta(const Value& poziomCeny, const std::string& waluta,
                                                       double kurs) {
    auto towar = biezacyTowar();
    if (!towar) return 0;
    // The price depends on the customer, the price level, and the warehouse and index together.
    double cena = FunkcjeMagazynu::preferowanaCena(nazwaKontrahenta(), poziomCeny, towar->first, towar->second);
    // A home price of 100 at a rate of 4 gives 25. A rate of zero or less leaves the price
    // undivided, which also avoids a division by zero.
    if (!KURSY::walutaKrajowa(waluta) && kurs > 0) cena /= kurs;
    // Rounded once, after the conversion: 100 at a rate of 4.3 is 23.2558 and becomes 23.26.
    return roundHalfAway(cena, 2);
}

// Compares the price at the given level with the one found when no level is given: 12 against 10
// gives 1, 8 against 10 gives -1, equal prices give 0. Without a current goods record the answer
// is also 0, so 0 alone does not prove that a price was found. Neither price is converted or
// rounded here.
int WprowadzanieDokumentowMagazynu::CenaKontrahentaJestPreferowana(const Value& poziomCeny) {
    auto towar = biezacyTowar();
    if (!towar) return 0;
    const std::string kontrahent = nazwaKontrahenta();
    const double cena = FunkcjeMagazynu::preferowanaCena(kontrahent, poziomCeny, towar->first, towar->second);
    const double preferowana = FunkcjeMagazynu::preferowanaCena(kontrahent, Value(), towar->first, towar->second);
    return cena > preferowana ? 1 : cena < preferowana ? -1 : 0;
}

// ---- the window's events ----

void WprowadzanieDokumentowMagazynu::show() {
    // Copied before the base call, so that a change made to the flag during Plan::show does not
    // hide the first showing.
    const bool pierwsze = pierwszePokazanie_;
    Plan::show();
    // Shown for the first time, the window is activated, as the window system does it.
    if (pierwsze && isVisible()) Pulpit::instance().aktywuj(std::static_pointer_cast<Okno>(shared_from_this()));
}

void WprowadzanieDokumentowMagazynu::fokusNaPrzegladarke() {
    // The route depends on whether this window has the input focus: if so, the focus is moved to
    // the browser directly, otherwise the browser is asked to take it.
    if (hasInputFocus())
        ustawFokus(Przegladarka);
    else
        Przegladarka->setInputFocus();
}

void WprowadzanieDokumentowMagazynu::setInputFocus() {
    Plan::setInputFocus();
    // Taking the focus can run other code that closes the window, so its state is checked again
    // before the document places the focus.
    if (!isDestroyed()) fokusDokumentu();
}

void WprowadzanieDokumentowMagazynu::zadanieZamkniecia() {
    // A repeated request on a destroyed window does nothing.
    if (isDestroyed()) return;
    // A handler in close replaces the document's own closing; the two never both run, so the
    // handler has to see to the closing itself.
    if (close)
        uruchomSlot(close);
    else
        zamkniecieDokumentu();
}

// ---- reached by name ----

const TabelaCzlonkow& WprowadzanieDokumentowMagazynu::klasa() {
    using W = WprowadzanieDokumentowMagazynu;
    // Built on the first call and shared by all windows of the class. The texts are the names that
    // callers by name use, so renaming a C++ member must leave its text as it is. The fields
    // listed first can be read by name but not set.
    static const TabelaCzlonkow t = OpisCzlonkow<W, Baza>()
                                        .tylkoDoOdczytu("Podglad", &W::Podglad)
                                        .tylkoDoOdczytu("Edycja", &W::Edycja)
                                        .tylkoDoOdczytu("Korekta", &W::Korekta)
                                        .tylkoDoOdczytu("cTabelaNaglowkaDokumentu", &W::cTabelaNaglowkaDokumentu)
                                        .tylkoDoOdczytu("NaglowekAktywny", &W::NaglowekAktywny)
                                        .tylkoDoOdczytu("Pole", &W::Pole)
                                        .tylkoDoOdczytu("Dodatek", &W::Dodatek)
                                        .metoda("notatki", &W::notatki)
                                        .metoda("zapiszNotatki", &W::zapiszNotatki)
                                        .metoda("CenaKontrahenta", &W::CenaKontrahenta)
                                        .metoda("CenaKontrahentaJestPreferowana", &W::CenaKontrahentaJestPreferowana)
                                        .metoda("nazwaKontrahenta", &W::nazwaKontrahenta)
                                        .metoda("daneKontrahenta", &W::daneKontrahenta)
                                        .metoda("rokDokumentu", &W::rokDokumentu)
                                        .metoda("miesiacDokumentu", &W::miesiacDokumentu)
                                        .metoda("symbolDokumentu", &W::symbolDokumentu)
                                        .metoda("numerDokumentu", &W::numerDokumentu)
                                        .metoda("zaplacono", &W::zaplacono)
                                        .metoda("kolejnyWolny", &W::kolejnyWolny)
                                        .metoda("PoleKontrahenta", &W::PoleKontrahenta)
                                        .metoda("PoleDatyDokumentu", &W::PoleDatyDokumentu)
                                        .metoda("PoleNumeru", &W::PoleNumeru)
                                        .zbuduj();
    return t;
}
