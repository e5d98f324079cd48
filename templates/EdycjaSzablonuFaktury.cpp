/*
 * Edits, shows or creates an invoice template: one header in SZABLONF and its lines in SZABLONT,
 * joined by the template name. A new template is stored only when its first service is inserted,
 * and its header is removed again when the lines are gone. NaglowekAktywny means that no header is
 * stored yet, lUaktualniajNaglowek that the fields may be written to the stored one, and sekcja_
 * keeps other editors off the name. Each focus return checks that the template still exists,
 * reloads the lines, recalculates the totals and rewrites the header. Zakoncz saves and closes,
 * while Anuluj drops an unstored template or deletes a stored one.
 */
#include "templates/EdycjaSzablonuFaktury.h"

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/Magazyn.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUTOWARU.h"
#include "host/biblioteki/PolaBibliotek.h"
#include "host/biblioteki/PolaRejestrow.h"
#include "host/biblioteki/Wydruki.h"
#include "host/runtime/publics.h"
#include "host/tables/guards.h"
#include "templates/EdycjaTowarowSzablonu.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"
#include "templates/WyborUslugi.h"

namespace P = PoleSzablonu;

namespace {

// {1} is replaced by the template name. The name is the only link between header and lines, so
// whatever changes or removes it must deal with both tables.
const char* const ZAPYTANIE_SZABLONU = "FROM SZABLONF WHERE NAZWA_SZ={1}";
const char* const ZAPYTANIE_LINII = "FROM SZABLONT WHERE NAZWA_SZ={1}";
const char* const W_UZYCIU =
    "Nie można usunąć szablonu faktury ponieważ wykorzystywany jest on w jednym z abonamentów.";
const char* const NAZWA_ZAJETA = "Szablon faktury o takiej nazwie już istnieje.";
const char* const JEDNOSTKA_KWOT = "zł     ";

// Decides whether the editor shows net and gross totals and the gross-price box, or a single
// total.
bool platnikVAT() { return ZmiennaPubliczna("oFirma.CzyWVAT").logical(); }

// The stored header's values that the editor loads into its fields.
struct ZapisanyNaglowek {
    Value nazwa, opis, kontrahent, zaplata, termin, transport, waluta, cenyBrutto, terminDostawy, typTransakcji;
};

// An empty result means that no such template is stored. The values are copied while the query's
// record is current, so they stay usable after the query object is gone.
std::optional<ZapisanyNaglowek> czytajNaglowek(const std::string& nazwa) {
    Zapytanie f(ZAPYTANIE_SZABLONU, {Value(nazwa)});
    if (!f.znaleziono()) return std::nullopt;
    // The values go into the struct by position, so this order must match the order of its
    // members.
    return ZapisanyNaglowek{FieldGet("NAZWA_SZ"), FieldGet("OPIS"),      FieldGet("NAZWA_SKR"), FieldGet("ZAPLATA"),
                            FieldGet("TERMIN"),   FieldGet("TRANSPORT"), FieldGet("WALUTA"),    FieldGet("CENA_BRT"),
                            FieldGet("TERMIN_D"), FieldGet("TYP_FAKT")};
}

// A payment or transport form field: in preview a plain text; otherwise the register's field, whose
// choice hands on the chosen form's term in days.
template <class PoleFormy>
std::shared_ptr<PoleBazowe> poleFormy(const std::shared_ptr<Kontrolka>& rodzic, bool podglad, int y, int numer,
                                      std::function<void(double)> wybranoTermin) {
    // The preview field has no choice reaction, so nothing replaces the stored number of days.
    if (podglad) {
        auto t = POLETEKSTOWE::nowy(rodzic, Punkt{120, y}, Rozmiar{240, 20}, 30);
        t->create(numer);
        return t;
    }
    auto f = PoleFormy::nowy(rodzic, Punkt{120, y}, Rozmiar{220, 20});
    f->create(numer);
    // The field owns this callback; a shared pointer to itself inside it would form a cycle and
    // the field would never be freed.
    std::weak_ptr<PoleFormy> w = f;
    f->itemSelected = [w, wybranoTermin = std::move(wybranoTermin)] {
        if (auto z = w.lock()) wybranoTermin(z->termin);
    };
    return f;
}

}  // namespace

// ---- construction ----

std::shared_ptr<EdycjaSzablonuFaktury> EdycjaSzablonuFaktury::nowy(const Value& oRodzic, std::optional<bool> lPodglad,
                                                                   std::optional<bool> lEdycja, const Value& cNazwa) {
    return nowyObiekt<EdycjaSzablonuFaktury>(oRodzic, lPodglad, lEdycja, cNazwa);
}

// This text is the key of the lock on a template. init, WstawTowar and zapiszNowyNaglowek must
// build it the same way, or two editors of one template would not exclude each other. "Abc" and
// "Abc  " give the same key.
std::string EdycjaSzablonuFaktury::sekcjaNazwy(const std::string& nazwa) {
    // Names are equal ignoring trailing blanks only.
    return "Szablon faktury \"" + trimRight(nazwa) + "\"";
}

std::string EdycjaSzablonuFaktury::nieUsunieto(const std::string& nazwa) {
    return "Nie udało się usunąć szablonu faktury \"" + trim(nazwa) +
           "\": nic nie zostało usunięte. Część jego danych jest w tej chwili zablokowana w innym oknie lub przez "
           "innego użytkownika; spróbuj ponownie za chwilę.";
}

namespace {

// Why the line dialog could not act on the line: the end of the user's message.
std::string przeszkodaLinii(EdycjaTowarowSzablonu::Przeszkoda p) {
    using P = EdycjaTowarowSzablonu::Przeszkoda;
    // The default branch stands for a line that no longer exists. Callers should ask only when
    // there was an obstacle, because Przeszkoda::Brak would end up there too.
    switch (p) {
        case P::TowarZajety:
            return "jej dane zmienia w tej chwili inny użytkownik albo inne okno. Spróbuj ponownie za chwilę.";
        case P::LiniaZablokowana:
            return "jest ona w tej chwili zablokowana przez innego użytkownika. Spróbuj ponownie za chwilę.";
        case P::BrakTowaru:
            return "usługa została usunięta z kartoteki.";
        default:
            return "została w tym czasie usunięta w innym oknie lub na innym stanowisku.";
    }
}

}  // namespace

void EdycjaSzablonuFaktury::odmowaZajety(const std::string& nazwa) {
    Niepowodzenie("Szablon faktury \"" + trim(nazwa) +
                  "\" jest w tej chwili zmieniany w innym oknie lub na innym stanowisku. Spróbuj ponownie, gdy "
                  "tamte zmiany się zakończą.");
}

// Returns true when the action is refused, and the user has then already been told; callers just
// stop.
bool EdycjaSzablonuFaktury::odmowaWUzyciu(const std::string& nazwa) {
    if (!KONTEKSTZBIORU::istnieje("ABONR", 2, Value(nazwa))) return false;
    Niepowodzenie(W_UZYCIU);
    return true;
}

void EdycjaSzablonuFaktury::init(const Value& oRodzic, std::optional<bool> lPodglad, std::optional<bool> lEdycja,
                                 const Value& cNazwa) {
    // Neither flag means a new template. Returning early below leaves the object without a window
    // or list, and lista() then throws if one of the editing methods is called.
    Podglad = lPodglad.value_or(false);
    Edycja = lEdycja.value_or(false);
    Nazwa = cNazwa.text();
    Korekta = false;
    cTabelaNaglowkaDokumentu = "SzablonF";
    lPokazWszystkie = true;

    std::optional<ZapisanyNaglowek> zapisany;
    std::string tytul = "Wprowadzanie nowego szablonu faktury";
    // The header is read before the window is made, since its stored name goes into the title and
    // a template that is gone must not open an empty editor.
    if (Podglad || Edycja) {
        zapisany = czytajNaglowek(Nazwa);
        if (!zapisany) return;
        tytul = std::string(Podglad ? "Podgląd" : "Edycja") + " szablonu faktury " + trim(zapisany->nazwa.text());
        // A second editor would write over the first one's header at each focus return; preview
        // writes nothing and stays possible.
        if (Edycja) {
            // The section is tried in a local pointer and moved to sekcja_ only when granted, so a
            // filled sekcja_ means the template is held by this window.
            auto sekcja = std::make_unique<SekcjaSieciowa>(sekcjaNazwy(zapisany->nazwa.text()), this);
            if (!*sekcja) {
                odmowaZajety(zapisany->nazwa.text());
                return;
            }
            sekcja_ = std::move(sekcja);
        }
    }
    // If the window cannot be made, the section is given back; otherwise the template would stay
    // closed to others for as long as this object lives.
    if (!Plan::Init(oRodzic, {790, 530}, tytul, 240, 85)) {
        sekcja_.reset();
        return;
    }

    // Each editor starts as if nothing were stored; blokadaNaglowka() below switches the flag once
    // a stored header has been loaded.
    NaglowekAktywny = true;
    Pole = ListaOd1<std::shared_ptr<PoleBazowe>>(P::LICZBA);
    Dodatek = ListaOd1<std::shared_ptr<PoleBazowe>>(P::LICZBA_DODATKOW);
    Zbiornik = RAMKA::nowy(drawingArea(), std::nullopt, Rozmiar{540, 220});
    zbudujPola();
    if (zapisany) {
        Pole[P::NAZWA]->ustawDana(zapisany->nazwa);
        Pole[P::OPIS]->ustawDana(zapisany->opis);
        Pole[P::KONTRAHENT]->ustawDana(zapisany->kontrahent);
        Pole[P::FORMA_ZAPLATY]->ustawDana(zapisany->zaplata);
        Pole[P::TERMIN_ZAPLATY]->ustawDana(zapisany->termin);
        Pole[P::FORMA_TRANSPORTU]->ustawDana(zapisany->transport);
        Pole[P::WALUTA]->ustawDana(zapisany->waluta);
        Pole[P::CENY_BRUTTO]->ustawDana(zapisany->cenyBrutto);
        Pole[P::DATA_DOSTAWY]->ustawDana(zapisany->terminDostawy);
        // The cast is unchecked and depends on zbudujPola having put this class in the slot.
        std::static_pointer_cast<POLETYPUTRANSAKCJI>(Pole[P::TYP_TRANSAKCJI])
            ->ustawTypTransakcji(zapisany->typTransakcji, false);
        // Name, currency and price mode are locked because they are written just once, in
        // zapiszNowyNaglowek. Later rewrites leave them out, so an edit there would be lost.
        blokadaNaglowka();
    }

    Przegladarka = PrzegladarkaSzablonowFaktur::nowy(drawingArea(), Value(shared_from_this()), Punkt{5, 92});
    zbudujPrzyciski();
    // Preview gets no key or choice reactions, so its list cannot start a change.
    if (!Podglad) {
        Przegladarka->keyboard = [this](int kod) {
            if (kod == Klawisz::INSERT)
                DodajTowar();
            else if (kod == Klawisz::DELETE)
                UsunTowar();
        };
        Przegladarka->itemSelected = [this] { edytujWartosci(); };
    }

    // The totals are calculated, not typed. The net slot is empty for a firm that does not pay
    // VAT.
    for (std::size_t i : {P::NETTO, P::BRUTTO})
        if (Dodatek[i]) Dodatek[i]->disable();
    // Brings the fields that depend on the type and the currency into line with the values just
    // loaded or preset.
    zmianaTypuTransakcji();
    zmianaWaluty();
    show();
    if (Podglad)
        ustawFokus(Ramka->Przycisk[2]);
    else if (Edycja)
        ustawFokus(Przegladarka);
    else
        ustawFokus(Pole[P::NAZWA]);
    // Closing a new template's window must go through Anuluj, which asks before deleting what has
    // already been stored. The other modes keep the inherited reaction.
    if (!Podglad && !Edycja) close = [this] { Anuluj(); };
    // Set only after the fields are filled and shown: until then przepiszNaglowek skips the
    // record, so half-loaded fields cannot overwrite it. Preview keeps false for good, and a new
    // template waits for zapiszNowyNaglowek.
    lUaktualniajNaglowek = Edycja;
    if (zapisany) lista()->aktualizuj(Value(Nazwa));
}

void EdycjaSzablonuFaktury::zbudujPola() {
    auto etykieta = [this](Punkt p, const std::string& tekst) { NAPIS::nowy(Zbiornik, p, tekst); };

    etykieta({10, 190}, "Nazwa szablonu");
    auto nazwa = POLETEKSTOWE::nowy(Zbiornik, Punkt{120, 190}, Rozmiar{240, 20}, 25);
    nazwa->create(1354);
    nazwa->wymagane();
    Pole[P::NAZWA] = nazwa;

    etykieta({10, 160}, "Opis");
    auto opisSzablonu = POLETEKSTOWE::nowy(Zbiornik, Punkt{120, 160}, Rozmiar{410, 20}, 255);
    opisSzablonu->create(1355);
    Pole[P::OPIS] = opisSzablonu;

    etykieta({10, 130}, "Kontrahent");
    auto klient = POLEKLIENTA::nowy(Zbiornik, Punkt{120, 130}, Rozmiar{390, 20}, 255);
    klient->pokazRabat();
    klient->create();
    // The customer's defaults are filled in first, then the transaction type is worked out again
    // for the new customer.
    klient->itemSelected = [this] {
        wypelnijDomyslneDaneKontrahenta(kontrahent());
        zmianaKontrahenta();
    };
    Pole[P::KONTRAHENT] = klient;

    etykieta({10, 100}, "Transakcja");
    auto typ = POLETYPUTRANSAKCJI::nowy(Zbiornik, Punkt{120, 100}, Rozmiar{410, 20});
    typ->ustawRodzajRejestru(1, false);
    // The type field refers to the customer field, so the customer has to be created before it.
    typ->kontrahent = klient;
    typ->create(1296);
    typ->itemSelected = [this] { zmianaTypuTransakcji(); };
    Pole[P::TYP_TRANSAKCJI] = typ;

    etykieta({10, 70}, "Forma płatności");
    // The callback looks the slot up when a form is chosen, so it may name a field that is created
    // further down. A template has no invoice date, so the term is kept as a number of days, for
    // example 14, and not as a date.
    Pole[P::FORMA_ZAPLATY] = poleFormy<POLEFORMYZAPLATY>(
        Zbiornik, Podglad, 70, 1356, [this](double termin) { Pole[P::TERMIN_ZAPLATY]->ustawDana(termin); });
    if (!Podglad) Pole[P::FORMA_ZAPLATY]->wymagane();

    auto dni = [this](Punkt p, std::optional<int> numer) {
        auto d = POLEZLOTOWKI::nowy(Zbiornik, p, Rozmiar{35, 20}, "dni");
        d->ustaw(8, 0, false);
        d->create(numer);
        return d;
    };
    etykieta({370, 70}, "Termin zapłaty");
    Pole[P::TERMIN_ZAPLATY] = dni({470, 70}, 1357);

    etykieta({10, 40}, "Forma transportu");
    Pole[P::FORMA_TRANSPORTU] = poleFormy<POLETRANSPORTU>(
        Zbiornik, Podglad, 40, 1358, [this](double termin) { Pole[P::DATA_DOSTAWY]->ustawDana(termin); });

    etykieta({370, 40}, "Data dostawy");
    Pole[P::DATA_DOSTAWY] = dni({470, 40}, std::nullopt);

    etykieta({10, 10}, "Waluta");
    auto wal = POLEWALUTY::nowy(Zbiornik, Punkt{120, 10}, Rozmiar{40, 20});
    wal->create(1359);
    // Both choosing a currency and leaving the field update the symbol, so a typed code counts as
    // well.
    wal->itemSelected = [this] { zmianaWaluty(); };
    wal->killInputFocus = [this] { zmianaWaluty(); };
    Pole[P::WALUTA] = wal;

    auto brutto = POLEZAZNACZENIA::nowy(Zbiornik, Punkt{410, 10}, std::nullopt, "Sp. w cenach brutto");
    brutto->create(276);
    // This is the default for a new template; for a stored one init replaces it with the saved
    // flag.
    brutto->ustawDana(ZmiennaPubliczna("CenyBrutto"));
    // The hidden box still exists and keeps its value, so sprzedazWCenachBrutto works the same for
    // firms that do not pay VAT.
    if (!platnikVAT()) brutto->hide();
    Pole[P::CENY_BRUTTO] = brutto;
}

void EdycjaSzablonuFaktury::zbudujPrzyciski() {
    Ramka = RAMKAPRZYCISKOW::nowy(drawingArea());
    Ramka->dodatkowaPrzestrzen = 150;
    auto przycisk = [this](const char* podpis, int ikona, int numer, std::optional<int> klawisz,
                           std::function<void()> akcja) {
        auto p = Ramka->dodaj(podpis, ikona, numer, std::move(akcja));
        if (klawisz) p->skrotKlawiszowy(*klawisz);
    };
    if (Podglad) {
        przycisk("Drukuj", 4, 1360, Klawisz::F5, [this] { drukuj(); });
        przycisk("Uwagi", 10, 1600, Klawisz::F9, [this] { notatki(); });
        przycisk("OK", 9, 1361, Klawisz::F10, [this] { Zakoncz(); });
        Ramka->rozmiesc(2);
    } else {
        przycisk("Dodaj", 6, 1362, Klawisz::F2, [this] { DodajTowar(); });
        przycisk("Zmień", 8, 1363, Klawisz::F3, [this] { edytujWartosci(); });
        przycisk("Usuń", 12, 1364, Klawisz::F4, [this] { UsunTowar(); });
        przycisk("Uwagi", 10, 1600, Klawisz::F9, [this] { notatki(); });
        przycisk("Drukuj", 4, 1360, Klawisz::F5, [this] { drukuj(); });
        // In edit mode Anuluj deletes the stored template, hence this caption; in new mode the
        // same method appears as "Anuluj" after "Zakończ".
        if (Edycja) przycisk("   Usuń szablon", 12, 1366, std::nullopt, [this] { Anuluj(); });
        przycisk("Zakończ", 9, 1365, Klawisz::F10, [this] { Zakoncz(); });
        if (!Edycja) przycisk("Anuluj", 24, 1366, std::nullopt, [this] { Anuluj(); });
        Ramka->rozmiesc(4);
    }

    const int x = Podglad ? 230 : 450;
    auto suma = [&](std::size_t indeks, const char* podpis, Punkt etykieta, Punkt pole) {
        NAPIS::nowy(Ramka, etykieta, podpis);
        auto k = POLEZLOTOWKI::nowy(Ramka, pole, Rozmiar{75, 20}, JEDNOSTKA_KWOT);
        k->Ustaw(40, 2, true);
        k->create();
        Dodatek[indeks] = k;
    };
    // The gross slot is filled in both cases and the net slot only here, which is why aktualizuj
    // tests the net field before writing but not the gross one.
    if (platnikVAT()) {
        suma(P::NETTO, "Netto", {x, 50}, {x + 40, 47});
        suma(P::BRUTTO, "Brutto", {x, 15}, {x + 40, Podglad ? 14 : 13});
    } else {
        suma(P::BRUTTO, "Razem", {x, 15}, {x + 40, Podglad ? 14 : 13});
    }
}

void EdycjaSzablonuFaktury::destroy() {
    // Released while the window object is still whole, so the template can be opened elsewhere as
    // soon as this editor goes, whichever way it was closed.
    sekcja_.reset();
    WprowadzanieDokumentowMagazynu::destroy();
}

void EdycjaSzablonuFaktury::drawingAreaResize(Rozmiar stary, Rozmiar nowy) {
    WprowadzanieDokumentowMagazynu::drawingAreaResize(stary, nowy);
    // A resize can arrive before init has created the frame, and then there is nothing to place.
    if (!Zbiornik) return;
    const Rozmiar obszar = drawingAreaCurrentSize();
    const Rozmiar ramka = Zbiornik->currentSize();
    // Centres the frame and keeps 5 units above it: in an area of 780 by 500 a frame of 540 by 220
    // goes to x = 120 and y = 275.
    Zbiornik->setPos({(obszar.w - ramka.w) / 2, obszar.h - ramka.h - 5});
    Zbiornik->invalidateRect();
}

// ---- the header ----

Value EdycjaSzablonuFaktury::wartoscPola(std::size_t indeks) const {
    // Gives an empty Value while the list is too short or the slot unfilled, so the accessors can
    // be asked before the fields exist. The index counts from 1.
    return indeks <= Pole.size() && Pole[indeks] ? Pole[indeks]->pobierzDana() : Value();
}

bool EdycjaSzablonuFaktury::sprzedazWCenachBrutto() const { return wartoscPola(P::CENY_BRUTTO).logical(); }

double EdycjaSzablonuFaktury::typTransakcji() const {
    // The size test protects calls made before zbudujPola, and the cast gives null for an unfilled
    // slot; both end in type 0.
    auto typ = std::dynamic_pointer_cast<POLETYPUTRANSAKCJI>(P::TYP_TRANSAKCJI <= Pole.size() ? Pole[P::TYP_TRANSAKCJI]
                                                                                              : nullptr);
    return typ ? typ->pobierzTypTransakcji() : 0;
}

ValueList EdycjaSzablonuFaktury::daneKontrahenta() { return KONTRAHENT::pusteDane(); }

// Called without an argument it locks. The fields and NaglowekAktywny change together here, so the
// flag can be read as "these three may still be typed".
void EdycjaSzablonuFaktury::blokadaNaglowka(std::optional<bool> zablokuj) {
    const bool z = zablokuj.value_or(true);
    for (std::size_t i : {P::NAZWA, P::WALUTA, P::CENY_BRUTTO}) {
        if (z)
            Pole[i]->disable();
        else
            Pole[i]->enable();
    }
    NaglowekAktywny = !z;
    // Unlocking in edit mode happens after the template was deleted, so the window is asked to
    // close. A new-mode window stays open, ready for another name.
    if (Edycja && !z) wyslijZdarzenie(ZDARZENIE_ZAMKNIJ, samo());
}

// The caller must hold the section for this name and have made sure no such header exists.
// Leftover lines are deleted first, then the record is appended and filled, and only after an
// error-free unlock are the fields locked. False means that the user has been told and no header
// is considered stored.
bool EdycjaSzablonuFaktury::zapiszNowyNaglowek(const std::string& nazwa) {
    const char* const NIE_ZAPISANO = "Nie udało się zapisać szablonu faktury. Spróbuj ponownie za chwilę.";
    // Lines of an earlier template of the name that outlived it would otherwise become this one's.
    XQLDELETE(ZAPYTANIE_LINII, {Value(nazwa)});
    if (NetErr()) {
        Niepowodzenie(NIE_ZAPISANO);
        return false;
    }
    {
        OtwartyZbior szablony("SZABLONF");
        if (!RECAPPEND()) {
            Niepowodzenie(NIE_ZAPISANO);
            return false;
        }
        // The record number is kept so that a failed write can be undone on exactly this record.
        const long rekord = RecNo();
        // These three fields are written nowhere else in this class; zapiszPolaNaglowka covers
        // those that can still change later.
        FieldPut("NAZWA_SZ", nazwa);
        FieldPut("CENA_BRT", sprzedazWCenachBrutto());
        FieldPut("WALUTA", waluta());
        zapiszPolaNaglowka();
        zapiszNotatki(Value(), true);
        RECUNLOCK();
        // Checked after the unlock so that one test covers the field writes and the release of the
        // record.
        if (NetErr()) {
            // The blank record the append left goes again.
            DbGoto(rekord);
            if (!Eof()) USUNREKORD();
            Niepowodzenie(NIE_ZAPISANO);
            return false;
        }
    }
    blokadaNaglowka(true);
    // From now on the header fields typed are stored, in new mode as in edit mode, and this editor is
    // the template's only writer.
    lUaktualniajNaglowek = true;
    // WstawTowar still holds its own section of this name for the same window, and the code relies
    // on a second one being granted to that window. This one stays after the insertion is over.
    sekcja_ = std::make_unique<SekcjaSieciowa>(sekcjaNazwy(nazwa), this);
    return true;
}

// Zablokowany is the only result that means unsaved input, and Zakoncz acts on it. Pominieto
// covers preview, a template not stored yet and a header that is gone.
EdycjaSzablonuFaktury::Przepisanie EdycjaSzablonuFaktury::przepiszNaglowek() {
    if (!lUaktualniajNaglowek) return Przepisanie::Pominieto;
    Zapytanie f(ZAPYTANIE_SZABLONU, {Value(nazwaSzablonu())});
    if (!f.znaleziono()) return Przepisanie::Pominieto;
    // The lock applies to the record the query has just found, so nothing may move the table
    // between the search and the writes.
    BlokadaRekordu blokada;
    if (!blokada) return Przepisanie::Zablokowany;
    zapiszPolaNaglowka();
    return Przepisanie::Zapisano;
}

// Writes into the current record, which the caller must have locked. Both the first store and the
// later rewrites use it, so a new changeable header field belongs here as well.
void EdycjaSzablonuFaktury::zapiszPolaNaglowka() {
    FieldPut("OPIS", opis());
    FieldPut("NAZWA_SKR", kontrahent());
    FieldPut("TRANSPORT", formaTransportu());
    FieldPut("ZAPLATA", formaZaplaty());
    FieldPut("TERMIN", terminZaplaty());
    FieldPut("TERMIN_D", dataDostawy());
    FieldPut("TYP_FAKT", typTransakcji());
}

// A locked header passes without a message: this runs at each focus return, and the next one, or
// Zakoncz, tries again.
EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::UaktualnijNaglowek() {
    lista();
    przepiszNaglowek();
    return *this;
}

void EdycjaSzablonuFaktury::usunNaglowek() {
    auto l = lista();
    // Trusts the rows shown, so the list has to be reloaded beforehand, as aktualizujPrzegladarke
    // does.
    if (!l->jestPusta()) return;
    const std::string nazwa = nazwaSzablonu();
    // Lines the list does not show (stored meanwhile) keep the header, and are shown.
    if (XQLEXISTS(ZAPYTANIE_LINII, {Value(nazwa)})) {
        // Reloading shows the lines found in the table, and the template carries on as a normal
        // stored one.
        l->aktualizuj(Value(nazwa));
        return;
    }
    // A template that a subscription names never goes.
    if (KONTEKSTZBIORU::istnieje("ABONR", 2, Value(nazwa))) return;
    // A header stored again keeps the notes of this one.
    uwagiDokumentu();
    // The section is still held here, so no other editor can be adding lines under this name
    // during the deletion.
    XQLDELETE(ZAPYTANIE_SZABLONU, {Value(nazwa)});
    // A header that another workstation holds locked stays, to go at a later focus return.
    if (NetErr()) return;
    // Whatever name is typed next, no stored template is rewritten from these fields.
    lUaktualniajNaglowek = false;
    // The name becomes free for others before it can be retyped here; a new section is taken when
    // the header is stored again.
    sekcja_.reset();
    blokadaNaglowka(false);
}

// True means that the window has been destroyed, and the caller must return without touching it
// further. An unstored header cannot vanish, so that case is false at once.
bool EdycjaSzablonuFaktury::szablonZniknal() {
    if (NaglowekAktywny || isDestroyed()) return false;
    const std::string nazwa = nazwaSzablonu();
    if (XQLEXISTS(ZAPYTANIE_SZABLONU, {Value(nazwa)})) return false;
    // Cleared before the message, so that a focus return meanwhile cannot write the fields to a
    // template of this name stored anew.
    lUaktualniajNaglowek = false;
    Niepowodzenie("Szablon faktury \"" + trim(nazwa) +
                  "\" został w tym czasie usunięty w innym oknie lub na innym stanowisku. Okno zostanie "
                  "zamknięte bez zapisywania zmian.");
    destroy();
    return true;
}

// ---- the focus return ----

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::powrotFokusu() {
    // The order matters. A vanished template ends the work first, then the lines are reloaded,
    // which may remove an emptied header, and only then are the totals calculated from what
    // remains.
    lista();
    if (szablonZniknal()) return *this;
    aktualizujPrzegladarke();
    aktualizuj();
    fokusNaPrzegladarke();
    return *this;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::aktualizujPrzegladarke() {
    // The rows show the lines as stored now, never one that is gone.
    if (!NaglowekAktywny) lista()->aktualizuj(Value(nazwaSzablonu()));
    // Preview writes nothing, not even the deletion of an emptied header.
    if (!NaglowekAktywny && !Podglad) usunNaglowek();
    // Redrawn even when no header is stored, so the list also loses the rows of a template just
    // removed.
    lista()->refreshAll();
    return *this;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::aktualizuj() {
    lista();
    // These zeros stay when nothing is stored, so an emptied template shows totals of 0.
    double netto = 0, brutto = 0;
    if (!NaglowekAktywny) {
        const std::string nazwa = nazwaSzablonu();
        Zapytanie f(ZAPYTANIE_SZABLONU, {Value(nazwa)});
        if (f.znaleziono()) {
            const bool cenyBrutto = FieldGet("CENA_BRT").logical();
            // Preview shows the totals as last stored. The other modes sum the current lines, so a
            // changed line counts at once.
            if (Podglad) {
                netto = FieldGet("WARTOSC_D").number();
                brutto = FieldGet("WARTOSC_F").number();
            } else {
                netto = FunkcjeMagazynu::wartoscSzablonuNetto(nazwa, cenyBrutto);
                brutto = FunkcjeMagazynu::wartoscSzablonuBrutto(nazwa, cenyBrutto);
                // The lock is needed just for storing. When it is refused, the newly calculated
                // totals are still shown below.
                BlokadaRekordu blokada;
                if (blokada) {
                    FieldPut("WARTOSC_D", netto);
                    FieldPut("WARTOSC_F", brutto);
                    // A successful store re-arms the warning, so a later lock is reported once
                    // again.
                    blokadaWartosciZgloszona_ = false;
                } else if (!blokadaWartosciZgloszona_) {
                    // Told once: the window regains the focus each time the message closes.
                    blokadaWartosciZgloszona_ = true;
                    Niepowodzenie(
                        "Nie można zapisać wartości szablonu faktury, ponieważ szablon jest w tej chwili "
                        "zablokowany przez innego użytkownika. Zostaną zapisane, gdy szablon zostanie "
                        "zwolniony.");
                }
            }
        }
    }
    // Runs after the query above has been closed, because przepiszNaglowek opens its own and takes
    // its own lock.
    UaktualnijNaglowek();
    if (Dodatek[P::NETTO]) Dodatek[P::NETTO]->ustawDana(netto);
    Dodatek[P::BRUTTO]->ustawDana(brutto);
    return *this;
}

// ---- the lines ----

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::DodajTowar() {
    // Checks the name and the rate and then opens the choice of services. Nothing is stored yet:
    // the header is created in WstawTowar, so giving up the choice leaves no empty template
    // behind.
    lista();
    const std::string nazwa = nazwaSzablonu();
    const char* blad = nullptr;
    // An existing name is an error only while this header is unstored; afterwards the record found
    // is this editor's own.
    if (isBlank(nazwa))
        blad = "Proszę podać nazwę szablonu faktury.";
    else if (NaglowekAktywny && XQLEXISTS(ZAPYTANIE_SZABLONU, {Value(nazwa)}))
        blad = NAZWA_ZAJETA;
    if (blad) {
        Niepowodzenie(blad);
        ustawFokus(Pole[P::NAZWA]);
        return *this;
    }
    const std::string cWaluta = waluta();
    // A blank currency means that prices need no conversion, so the rate stays 1.
    double nKurs = 1;
    if (!isBlank(cWaluta)) {
        // The test is written as "not above 0", which refuses zero, negative and undefined rates
        // alike.
        const KURS_TABELI k = KURSY::pobierz(cWaluta);
        // Priced without a rate, the services would be in złoty, or divided by 0.
        if (!k.znaleziony || !(k.kurs > 0)) {
            Niepowodzenie("Nie znaleziono kursu waluty " + trim(cWaluta) +
                          ", więc nie można przeliczyć cen usług. Proszę wprowadzić kurs tej waluty.");
            return *this;
        }
        nKurs = k.kurs;
    }
    WyborUslugi::otworz(std::static_pointer_cast<EdycjaSzablonuFaktury>(shared_from_this()), cWaluta, nKurs);
    return *this;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::aktualizujPrzegladarkeWyboruTowarow(
    const std::shared_ptr<PRZEGLADARKAWYBORUTOWARU>& oPrzegladarka, const std::shared_ptr<Okno>& oOkno,
    std::optional<bool> lZachowajPozycje) {
    const std::string magazyn = ZmiennaPubliczna("cDomyslnyMagazyn").text();
    ustawFokus(oPrzegladarka);
    // The filter, the field read and the move below act on the selected work area, so the
    // browser's own must be selected first.
    DbSelect(oPrzegladarka->WorkSpace);
    if (oPrzegladarka->IsSQL()) {
        // An SQL browser takes the condition as text with its refresh and can keep its position;
        // the other kind gets a table filter, and lZachowajPozycje has no effect there.
        oPrzegladarka->refreshAll(Value(XQLPARSE("TOWAR=0 AND MAGAZYN={1}", {Value(magazyn)})), Value(),
                                  Value(lZachowajPozycje.value_or(false)));
    } else {
        DbSetFilter("TOWAR=0 AND MAGAZYN={1}", {Value(magazyn)});
        // Setting the filter does not move the record pointer, so a record of another warehouse
        // would stay current. The names are compared without trailing padding.
        if (trimRight(FieldGet("MAGAZYN").text()) != trimRight(magazyn)) DbGoTop();
        oPrzegladarka->refreshAll();
    }
    oOkno->setTitle("Wybierz usługę [" + magazyn + " " + ZmiennaPubliczna("cDomyslnyMagazynNazwa").text() + "]");
    return *this;
}

bool EdycjaSzablonuFaktury::WstawTowar(const std::string& cMagazyn, const std::string& cIndeks,
                                       std::optional<double> nKurs) {
    auto l = lista();
    const std::string nazwa = nazwaSzablonu();
    // Cleared first, so that after a failure edytujDodanaUsluge cannot act on a line from an
    // earlier insertion.
    rekordDodanejLinii_ = 0;
    // Held until the method returns, so the test for the name and the storing of the header cannot
    // be split by another editor. A new template has no sekcja_ yet, which makes this the only
    // protection at that point.
    SekcjaSieciowa sekcja(sekcjaNazwy(nazwa), this);
    if (!sekcja) {
        odmowaZajety(nazwa);
        return false;
    }
    if (XQLEXISTS(ZAPYTANIE_SZABLONU, {Value(nazwa)})) {
        // Another workstation stored the name since "Dodaj": its template is not this one.
        if (NaglowekAktywny) {
            Niepowodzenie(NAZWA_ZAJETA);
            return false;
        }
    } else if (!zapiszNowyNaglowek(nazwa)) {
        return false;
    }
    WSTAWTOWAR w(nazwa);
    w.oPrzegladarka = l;
    w.waluta = waluta();
    // Without a rate the prices are taken as they are.
    w.kurs = nKurs.value_or(1);
    const bool wstawiono = w.wstawDoSzablonu(cMagazyn, cIndeks);
    // The record number, not the row, is kept, because the row of the new line depends on the
    // order of the list.
    rekordDodanejLinii_ = wstawiono ? w.rekordLinii : 0;
    return wstawiono;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::edytujWartosci(std::optional<bool> lNowy) {
    auto l = lista();
    // Without a stored header there are no lines to edit.
    if (NaglowekAktywny) return *this;
    // For a new line the last row is taken, otherwise the selected one.
    const long pozycja = lNowy.value_or(false) ? l->iloscWierszy() : l->nPos;
    auto d = EdycjaTowarowSzablonu::nowy(nazwaSzablonu(), pozycja, std::nullopt, l);
    // An empty list also prevents the dialog, but that needs no explanation to the user.
    if (!d->pokazane() && !l->jestPusta())
        Niepowodzenie("Nie można teraz zmienić tej usługi w szablonie faktury: " + przeszkodaLinii(d->przeszkoda()));
    return *this;
}

bool EdycjaSzablonuFaktury::edytujDodanaUsluge() {
    auto l = lista();
    if (NaglowekAktywny || rekordDodanejLinii_ == 0) return false;
    // Taken and cleared in one step, so a second call cannot open or delete the same line again.
    const long rekord = std::exchange(rekordDodanejLinii_, 0);
    const std::string nazwa = nazwaSzablonu();
    // The dialog finds its line by position: the inserted line's, wherever the rows stand.
    long pozycja = 0;
    {
        // Counts the template's lines from 1 until the record matches: with records 12, 15 and 31
        // and the new line in 31, the position is 3. It stays 0 when the line is already gone.
        Zapytanie linie(ZAPYTANIE_LINII, {Value(nazwa)});
        for (long n = 1; pozycja == 0 && linie.nastepny(); ++n)
            if (RecNo() == rekord) pozycja = n;
    }
    if (pozycja != 0 && EdycjaTowarowSzablonu::nowy(nazwa, pozycja, std::nullopt, l)->pokazane()) return true;
    bool usunieta = false;
    {
        // Only a line never confirmed, as its dialog's "Anuluj" would take it.
        OtwartyZbior linie("SZABLONT");
        DbGoto(rekord);
        // A quantity of 0 marks a line whose values were never confirmed. One with a quantity has
        // been completed by someone and must stay.
        if (!Eof() && FieldGet("ILOSC").number() == 0) usunieta = USUNREKORD();
    }
    // Nothing was taken away, so there is nothing to reload and no message claiming that the
    // service was not added.
    if (!usunieta) return false;
    l->aktualizuj(Value(nazwa));
    l->refreshAll();
    Niepowodzenie(
        "Nie można teraz podać ceny i ilości wybranej usługi: jej dane zmienia w tej chwili inny "
        "użytkownik albo usługa została usunięta z kartoteki. Usługa nie została dodana do szablonu.");
    return false;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::UsunTowar() {
    auto l = lista();
    if (l->jestPusta()) return *this;
    const std::string nazwa = nazwaSzablonu();
    // Removing the last line would leave an empty template, which the next focus return deletes
    // with its header; a subscription that names it forbids that.
    if (l->iloscWierszy() == 1 && odmowaWUzyciu(nazwa)) return *this;
    if (!PYTANIE("Czy jesteś pewien, że chcesz usunąć tę usługę z szablonu faktury?")) return *this;
    // The third argument selects delete mode; the outcome is read from przeszkoda(), not from
    // whether a dialog was shown.
    auto d = EdycjaTowarowSzablonu::nowy(nazwa, l->nPos, true, l);
    // Delete mode leaves telling why to its caller.
    if (d->przeszkoda() != EdycjaTowarowSzablonu::Przeszkoda::Brak)
        Niepowodzenie("Nie można teraz usunąć tej usługi z szablonu faktury: " + przeszkodaLinii(d->przeszkoda()));
    return *this;
}

// ---- the end ----

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::Zakoncz() {
    lista();
    if (szablonZniknal()) return *this;
    // A locked header keeps the window open with the typed values, so the user can try again. A
    // skipped rewrite has nothing to save and lets the window close.
    if (przepiszNaglowek() == Przepisanie::Zablokowany) {
        Niepowodzenie(
            "Nie można zapisać zmian, ponieważ szablon faktury jest w tej chwili zablokowany przez innego "
            "użytkownika. Spróbuj ponownie za chwilę.");
        return *this;
    }
    // Everything is stored by now; with the flag off, a refresh during the closing writes nothing
    // more.
    lUaktualniajNaglowek = false;
    destroy();
    return *this;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::Anuluj() {
    auto l = lista();
    // Nothing has been stored, so closing is enough and no question is needed.
    if (NaglowekAktywny) {
        destroy();
        return *this;
    }
    const std::string nazwa = nazwaSzablonu();
    // Asked before the confirmation, since the user could not have the template deleted anyway.
    if (odmowaWUzyciu(nazwa)) return *this;
    if (!PYTANIE("Czy jesteś pewien, że chcesz usunąć szablon faktury?")) return *this;
    const long n = l->iloscWierszy();
    auto postep = OKNOPOSTEPU::nowy(n, "Trwa usuwanie danych o szablonie faktury");
    bool usuniety = true;
    {
        // Its lines and header go whole or not at all, whenever the deletion stops.
        Transakcja t;
        using P = EdycjaTowarowSzablonu::Przeszkoda;
        // From the last position to the first, so that the positions left stay valid.
        for (long k = n; k >= 1 && usuniety; --k) {
            // Delete mode is used for each line so that the dialog does whatever belongs to
            // removing it; the bulk deletion below only collects what it could not handle.
            const P p = EdycjaTowarowSzablonu::nowy(nazwa, k, true)->przeszkoda();
            // A line held by another dialog or workstation keeps the template; one whose goods are
            // gone goes with the rest below.
            usuniety = p != P::TowarZajety && p != P::LiniaZablokowana;
            postep->zrob();
        }
        // Lines the dialog left (their goods gone, or not shown here) would belong to no template.
        if (usuniety) {
            XQLDELETE(ZAPYTANIE_LINII, {Value(nazwa)});
            usuniety = !NetErr();
        }
        if (usuniety) {
            XQLDELETE(ZAPYTANIE_SZABLONU, {Value(nazwa)});
            usuniety = !NetErr();
        }
        // The transaction is confirmed only if each step succeeded, and a failed confirmation
        // counts as a failure too. Otherwise t leaves the block unconfirmed.
        usuniety = usuniety && t.zatwierdz();
    }
    postep->destroy();
    if (!usuniety) {
        // The list is reloaded after the transaction has ended, so it shows the lines that are
        // still there.
        l->aktualizuj(Value(nazwa));
        l->refreshAll();
        Niepowodzenie(nieUsunieto(nazwa));
        return *this;
    }
    destroy();
    return *this;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::drukuj() {
    lista();
    DRUKUJABONAMENTSZABLON(shared_from_this());
    return *this;
}

// ---- field reactions ----

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::wypelnijDomyslneDaneKontrahenta(const std::string& nazwaSkr) {
    lista();
    // Stops in preview, where the header is stored but must not be changed.
    if (!NaglowekAktywny && !lUaktualniajNaglowek) return *this;
    Value walutaKlienta, transport, zaplata;
    {
        // The block ends the customer query before any field is set, so the reactions to those
        // fields do not run with it open. An unknown customer changes nothing.
        Zapytanie k("FROM KLIENT WHERE NAZWA_SKR={1}", {Value(nazwaSkr)});
        if (!k.znaleziono()) return *this;
        walutaKlienta = FieldGet("WALUTA");
        transport = FieldGet("TRANSPORT");
        zaplata = FieldGet("ZAPLATA");
    }
    Pole[P::FORMA_TRANSPORTU]->ustawDana(transport);
    Pole[P::FORMA_ZAPLATY]->ustawDana(zaplata);
    // The currency follows the customer only until the header is stored; after that it is locked,
    // while the two forms may still change.
    if (NaglowekAktywny) {
        Pole[P::WALUTA]->ustawDana(walutaKlienta);
        zmianaWaluty();
    }
    return *this;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::zmianaKontrahenta() {
    lista();
    if (Pole[P::TYP_TRANSAKCJI] && Pole[P::TYP_TRANSAKCJI]->isEnabled()) zmianaTypuTransakcji();
    return *this;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::zmianaTypuTransakcji() {
    lista();
    auto typ = std::dynamic_pointer_cast<POLETYPUTRANSAKCJI>(Pole[P::TYP_TRANSAKCJI]);
    // A disabled field keeps the type it has, so showing a template does not recalculate it.
    if (typ && typ->isEnabled()) typ->zmianaTypuTransakcji();
    return *this;
}

EdycjaSzablonuFaktury& EdycjaSzablonuFaktury::zmianaWaluty() {
    lista();
    const std::string symbol = waluta();
    // The cast also skips an unfilled slot, so this works with one total or two.
    for (std::size_t i : {P::NETTO, P::BRUTTO})
        if (auto k = std::dynamic_pointer_cast<POLEZLOTOWKI>(Dodatek[i])) k->setSymbol(symbol);
    return *this;
}

// Gives the list with its own class and doubles as a guard: many methods call it first and ignore
// the result, so that using an editor whose init stopped early ends in a clear error and not in a
// null access.
std::shared_ptr<PrzegladarkaSzablonowFaktur> EdycjaSzablonuFaktury::lista() const {
    auto l = std::dynamic_pointer_cast<PrzegladarkaSzablonowFaktur>(Przegladarka);
    if (!l) throw RuntimeError("EdycjaSzablonuFaktury: the editor was not opened");
    return l;
}

const TabelaCzlonkow& EdycjaSzablonuFaktury::klasa() {
    using E = EdycjaSzablonuFaktury;
    // Created once, at the first call. The focus return is listed as "setInputFocus", so a caller
    // using that name starts the whole refresh in powrotFokusu.
    static const TabelaCzlonkow t =
        OpisCzlonkow<E, Baza>()
            .nowy(&E::nowy)
            .zmienna("lPokazWszystkie", &E::lPokazWszystkie)
            .metoda("init", &E::init)
            .metoda("setInputFocus", &E::powrotFokusu)
            .metoda("wypelnijDomyslneDaneKontrahenta", &E::wypelnijDomyslneDaneKontrahenta)
            .metoda("DodajTowar", &E::DodajTowar)
            .metoda("aktualizujPrzegladarkeWyboruTowarow", &E::aktualizujPrzegladarkeWyboruTowarow)
            .metoda("WstawTowar", &E::WstawTowar)
            .metoda("UsunTowar", &E::UsunTowar)
            .metoda("edytujWartosci", &E::edytujWartosci)
            .metoda("aktualizuj", &E::aktualizuj)
            .metoda("aktualizujPrzegladarke", &E::aktualizujPrzegladarke)
            .metoda("Zakoncz", &E::Zakoncz)
            .metoda("Anuluj", &E::Anuluj)
            .metoda("drukuj", &E::drukuj)
            .metoda("preferowanaCena", &E::preferowanaCena)
            .metoda("zmianaWaluty", &E::zmianaWaluty)
            .metoda("zmianaKontrahenta", &E::zmianaKontrahenta)
            .metoda("zmianaTypuTransakcji", &E::zmianaTypuTransakcji)
            .metoda("UaktualnijNaglowek", &E::UaktualnijNaglowek)
            .akcesor("nazwaSzablonu", &E::nazwaSzablonu)
            .akcesor("opis", &E::opis)
            .akcesor("formaTransportu", &E::formaTransportu)
            .akcesor("formaZaplaty", &E::formaZaplaty)
            .akcesor("terminZaplaty", &E::terminZaplaty)
            .akcesor("dataDostawy", &E::dataDostawy)
            .akcesor("kontrahent", &E::kontrahent)
            .akcesor("waluta", &E::waluta)
            .akcesor("sprzedazWCenachBrutto", &E::sprzedazWCenachBrutto)
            .zbuduj();
    return t;
}
