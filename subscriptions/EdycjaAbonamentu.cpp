/*
 * Runs the window in which a subscription is entered or changed: its header in ABONR and its
 * customers in ABON. Nothing is stored until a customer is chosen: dodaj opens the chooser, then
 * wybierzKontrahenta has zapiszNaglowek write the header and appends the customer under its
 * number. NaglowekAktywny tells that the header is still to be stored, and nNumer is 0 until it
 * is. A network section named after the number keeps a second editor off the same subscription,
 * and usun and anuluj also hold the section of a run. A header left without customers is removed
 * by zakoncz or at a focus refresh.
 */
#include "subscriptions/EdycjaAbonamentu.h"

#include <algorithm>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/Wydruki.h"
#include "host/runtime/publics.h"
#include "host/tables/catalogue.h"
#include "host/tables/guards.h"
#include "subscriptions/Abonament.h"
#include "subscriptions/KluczKontrahenta.h"
#include "subscriptions/PrzegladarkaAbonamentu.h"
#include "subscriptions/RealizujAbonament.h"
#include "subscriptions/UsuwanieRekordow.h"
#include "subscriptions/WyborKontrahenta.h"
#include "templates/EdycjaSzablonuFaktury.h"

namespace {

// How many records a query finds.
long ileRekordow(const std::string& zapytanie, const Value& wartosc) {
    long n = 0;
    for (Zapytanie z(zapytanie, {wartosc}); z.nastepny();) ++n;
    return n;
}

}  // namespace

std::shared_ptr<EdycjaAbonamentu> EdycjaAbonamentu::nowy(const Value& nNumer) {
    return nowyObiekt<EdycjaAbonamentu>(nNumer);
}

// The name has to come out the same in init and in zapiszNaglowek, since equal names are what make
// two editors of one subscription exclude each other.
std::string EdycjaAbonamentu::sekcjaAbonamentu(double numer) { return "Abonament " + StrTrim(numer); }

void EdycjaAbonamentu::init(const Value& numer) {
    // Anything but a number opens the editor for a new subscription.
    nNumer = numer.isNumber() ? numer.number() : 0;
    NaglowekAktywny = true;
    cTabelaNaglowkaDokumentu = "AbonR";
    Podglad = false;
    if (nNumer != 0) {
        Value nazwa;
        if (Kontekst naglowek("ABONR", 1, Value(nNumer)); naglowek)
            nazwa = FieldGet("NAZWA");
        else
            return;
        // A second editor's finish would write over the first one's, and its deletions reach what
        // the first still shows.
        auto sekcja = std::make_unique<SekcjaSieciowa>(sekcjaAbonamentu(nNumer), this);
        if (!*sekcja) {
            Niepowodzenie("Abonament \"" + trim(nazwa.text()) +
                          "\" jest w tej chwili zmieniany w innym oknie lub na innym stanowisku. Spróbuj ponownie, "
                          "gdy tamte zmiany się zakończą.");
            return;
        }
        // Kept in the member, the section outlives init: it is held until destroy, or until
        // usunNaglowek turns the editor back to a new subscription.
        sekcja_ = std::move(sekcja);
    }
    const std::string tytul = nNumer == 0 ? "Wprowadzanie nowego abonamentu" : "Edycja wprowadzonego abonamentu";
    // Without a window there will be no closing to release the section, so it is released here.
    if (!Plan::Init(ZmiennaPubliczna("GOkno"), {670, 500}, tytul, 145, 78)) {
        sekcja_.reset();
        return;
    }
    auto obszar = drawingArea();

    oZbiornik = RAMKA::nowy(obszar, std::nullopt, Rozmiar{650, 130});
    auto abonament = RAMKAGRUPUJACA::nowy(oZbiornik, Punkt{10, 10}, Rozmiar{400, 110}, "Abonament");
    NAPIS::nowy(abonament, {10, 70}, "Nazwa");
    oNazwa = POLETEKSTOWE::nowy(abonament, Punkt{100, 70}, Rozmiar{290, 20}, 100);
    oNazwa->wymagane();
    oNazwa->create(1384);
    NAPIS::nowy(abonament, {10, 40}, "Szablon faktury");
    oNazwaSzablonu = POLEPRZEGLADARKI::nowy(abonament, Punkt{100, 40}, Rozmiar{270, 20}, "SzablonF",
                                            {"NAZWA_SZ", "WARTOSC_F", "WALUTA"},
                                            {"Nazwa szablonu", "Wartość", "Waluta"}, {20, 13, 3}, {"", 0.0, ""});
    oNazwaSzablonu->wymagane();
    oNazwaSzablonu->itemSelected = [this] { zmianaWaluty(); };
    oNazwaSzablonu->create(1385);
    NAPIS::nowy(abonament, {10, 10}, "Opis");
    oOpis = POLEOPISU::nowy(abonament, Punkt{100, 10}, Rozmiar{290, 20});
    oOpis->ustawDlugosc(textFieldWidth("ABONR", "OPIS"));
    oOpis->create();

    auto cyklicznosc = RAMKAGRUPUJACA::nowy(oZbiornik, Punkt{420, 10}, Rozmiar{220, 110}, "Cykliczność");
    NAPIS::nowy(cyklicznosc, {10, 70}, "Typ");
    // -110 + 200 = 90, the same edge that a field 20 high placed at 70 reaches, so the box lines
    // up with its label's row.
    oTypCyklicznosci = POLEZWIJANE::nowy(cyklicznosc, Punkt{100, -110}, Rozmiar{110, 200});
    // The items are added in the order of the table, so an item's number is the number that
    // TYP_CYKL stores. wypelnij and cykl pass the one for the other without converting.
    for (const Abonament::NazwaCyklu& n : Abonament::nazwyCykli()) oTypCyklicznosci->dodaj(n.wEdytorze);
    oTypCyklicznosci->itemSelected = [this] { zmianaTypuCyklicznosci(); };
    oTypCyklicznosci->create(1386);
    NAPIS::nowy(cyklicznosc, {10, 40}, "Ilość dni");
    oIloscDni = POLEZLOTOWKI::nowy(cyklicznosc, Punkt{100, 40}, Rozmiar{60, 20}, "dni");
    oIloscDni->ustaw(3, 0, false);
    oIloscDni->create(1387);
    NAPIS::nowy(cyklicznosc, {10, 10}, "Każdego");
    oKazdegoDnia = POLEZLOTOWKI::nowy(cyklicznosc, Punkt{100, 10}, Rozmiar{40, 20}, "dnia miesiąca");
    oKazdegoDnia->ustaw(2, 0, false);
    oKazdegoDnia->create(1388);

    Przegladarka = PrzegladarkaAbonamentu::nowy(obszar, samo(), Punkt{5, 92});
    Przegladarka->keyboard = [this](int kod) {
        if (kod == Klawisz::INSERT)
            dodaj();
        else if (kod == Klawisz::DELETE)
            usun();
    };

    Ramka = RAMKAPRZYCISKOW::nowy(obszar);
    Ramka->dodatkowaPrzestrzen = 200;
    Ramka->dodaj("Dodaj", 6, 1389, [this] { dodaj(); })->skrotKlawiszowy(Klawisz::F2);
    Ramka->dodaj("Usuń", 12, 1390, [this] { usun(); })->skrotKlawiszowy(Klawisz::F4);
    Ramka->dodaj("Uwagi", 10, 1600, [this] { notatki(); })->skrotKlawiszowy(Klawisz::F9);
    Ramka->dodaj("Drukuj", 4, 1391, [this] { drukuj(); })->skrotKlawiszowy(Klawisz::F5);
    Ramka->dodaj("Zakończ", 9, 1392, [this] { zakoncz(); })->skrotKlawiszowy(Klawisz::F10);
    // The caption follows nNumer at opening, but anuluj decides by the state at the click: once a
    // new subscription's header is stored, "Anuluj" asks whether to delete it too.
    if (nNumer == 0)
        Ramka->dodaj("Anuluj", 24, 1393, [this] { anuluj(); });
    else
        Ramka->dodaj("    Usuń abonam.", 12, 1393, [this] { anuluj(); });
    Ramka->rozmiesc(3);
    NAPIS::nowy(Ramka, {340, 50}, "Ilość");
    oIlosc = POLELICZBY::nowy(Ramka, Punkt{430, 47}, Rozmiar{75, 20});
    oIlosc->Ustaw(10, 0, false);
    // Disabled because both totals are computed: aktualizuj sets them from the list and the chosen
    // template.
    oIlosc->disable();
    oIlosc->create();
    NAPIS::nowy(Ramka, {340, 15}, "Wartość");
    oWartosc = POLEZLOTOWKI::nowy(Ramka, Punkt{430, 13}, Rozmiar{75, 20}, "zł     ");
    oWartosc->Ustaw(40, 2, true);
    oWartosc->disable();
    oWartosc->create();

    // Type 1 is the starting choice, and calling the slot brings the day fields in line with it:
    // the number of days enabled, the day of the month disabled and 0. wypelnij then replaces this
    // for a stored subscription.
    oTypCyklicznosci->ustawDana(1);
    wywolajSlot(oTypCyklicznosci->itemSelected);
    wypelnij();
    show();
    // A stored subscription's name cannot take the focus: it is locked.
    if (oNazwa->isEnabled()) ustawFokus(oNazwa);
}

// Does nothing for a new subscription. For a stored one it loads the list and the header fields,
// then locks the name and the template.
EdycjaAbonamentu& EdycjaAbonamentu::wypelnij() {
    if (nNumer == 0) return *this;
    lista().aktualizuj(Value(nNumer));
    Value nazwa, szablon, opis, typ, dzien;
    bool znaleziony = false;
    // The fields are copied into values and the ABONR context ends before any control is set, so
    // whatever work area the controls select, these reads are already done.
    if (Kontekst naglowek("ABONR", 1, Value(nNumer)); naglowek) {
        znaleziony = true;
        nazwa = FieldGet("NAZWA");
        szablon = FieldGet("NAZWA_SZ");
        opis = FieldGet("OPIS");
        typ = FieldGet("TYP_CYKL");
        dzien = FieldGet("DZIEN");
    }
    if (znaleziony) {
        // The name and template as loaded are what abonamentZniknal later compares with the stored
        // record.
        zaladowanaNazwa_ = nazwa;
        zaladowanySzablon_ = szablon;
        oNazwa->ustawDana(nazwa);
        oNazwaSzablonu->ustawDana(szablon);
        zmianaWaluty();
        oOpis->ustawDana(opis);
        // A number that is no type chooses no item, and is written back as it was read.
        zaladowanyCykl_ = Abonament::Cykl::zPola(typ);
        oTypCyklicznosci->ustawDana(zaladowanyCykl_.typ() == Abonament::TypCyklu::Inny ? Value(0) : typ);
        // Has to come before the next two lines, which ask the fields whether they are enabled.
        // Type 2 with day 15 puts 15 in oKazdegoDnia and 0 in oIloscDni.
        zmianaTypuCyklicznosci();
        oIloscDni->ustawDana(oIloscDni->isEnabled() ? dzien : Value(0));
        oKazdegoDnia->ustawDana(oKazdegoDnia->isEnabled() ? dzien : Value(0));
    }
    return blokadaNaglowka();
}

void EdycjaAbonamentu::destroy() {
    sekcja_.reset();
    WprowadzanieDokumentowMagazynu::destroy();
}

// Returns true when the stored header this editor shows is gone, after telling the user and
// closing the window, so a caller has to return at once. A header not stored yet, or a window
// already closed, gives false.
bool EdycjaAbonamentu::abonamentZniknal() {
    if (NaglowekAktywny || nNumer == 0 || isDestroyed()) return false;
    {
        Kontekst naglowek("ABONR", 1, Value(nNumer));
        // The number alone does not prove that it is the same subscription: numbers are given as
        // the last one plus 1, so after number 7, the highest, is deleted, the next new
        // subscription is 7 again. Trailing spaces do not count as a difference.
        if (naglowek && trimRight(FieldGet("NAZWA").text()) == trimRight(zaladowanaNazwa_.text()) &&
            trimRight(FieldGet("NAZWA_SZ").text()) == trimRight(zaladowanySzablon_.text()))
            return false;
    }
    Niepowodzenie("Abonament \"" + trim(zaladowanaNazwa_.text()) +
                  "\" został w tym czasie usunięty w innym oknie lub na innym stanowisku. Okno zostanie zamknięte "
                  "bez zapisywania zmian.");
    // The chooser goes first, because its callbacks lead back into this editor.
    if (oOkno && !oOkno->isDestroyed()) oOkno->destroy();
    oOkno = nullptr;
    destroy();
    return true;
}

// Takes the section under which the subscription is run. The caller keeps the returned pointer
// until its deletion is over, since destroying it lets a run start; nullptr means refused, with
// the message already shown.
std::unique_ptr<SekcjaSieciowa> EdycjaAbonamentu::bezRealizacji(const std::string& coNieMozliwe) {
    const std::string nazwa = RealizujAbonament::sekcjaRealizacji(nNumer);
    auto sekcja = std::make_unique<SekcjaSieciowa>(nazwa, this);
    if (*sekcja) return sekcja;
    Niepowodzenie("Nie można teraz " + coNieMozliwe +
                  ": abonament jest właśnie realizowany na tym lub innym "
                  "stanowisku. Spróbuj ponownie, gdy realizacja się zakończy.");
    return nullptr;
}

void EdycjaAbonamentu::drawingAreaResize(Rozmiar stary, Rozmiar nowy) {
    WprowadzanieDokumentowMagazynu::drawingAreaResize(stary, nowy);
    // Until init has made the container there is nothing to place.
    if (!oZbiornik) return;
    const Rozmiar obszar = drawingAreaCurrentSize();
    const Rozmiar zbiornik = oZbiornik->currentSize();
    // Centred across the area: 650 wide in an area of 670, it stands at 10.
    oZbiornik->setPos({(obszar.w - zbiornik.w) / 2, obszar.h - zbiornik.h - 5});
    oZbiornik->invalidateRect();
    Przegladarka->przeskaluj(2);
}

// Removing a header without customers comes first, then the totals are computed from what is left.
// This also clears a header that wybierzKontrahenta stored before its customer's append failed.
EdycjaAbonamentu& EdycjaAbonamentu::setinputfocus() {
    aktualizujPrzegladarke();
    aktualizuj();
    fokusNaPrzegladarke();
    return *this;
}

EdycjaAbonamentu& EdycjaAbonamentu::dodaj() {
    // Called for its check alone: it throws when the editor was not opened, before any control is
    // used. Other methods begin the same way.
    lista();
    // Its callbacks close the window that oOkno holds: one chooser at a time.
    if (oOkno && !oOkno->isDestroyed()) return *this;
    if (isBlank(oNazwa->pobierzDana().text())) {
        Niepowodzenie("Proszę podać nazwę abonamentu.");
        ustawFokus(oNazwa);
        return *this;
    }
    if (isBlank(oNazwaSzablonu->pobierzDana().text())) {
        Niepowodzenie("Proszę wybrać szablon faktury na podstawie której będzie tworzony abonament.");
        ustawFokus(oNazwaSzablonu);
        return *this;
    }
    // Asked only while the header is not stored, as a stored one would find its own name. This is
    // an early answer for the user; zapiszNaglowek asks again under the numbering section.
    if (NaglowekAktywny && KONTEKSTZBIORU::istnieje("ABONR", 3, oNazwa->pobierzDana())) {
        Niepowodzenie("Abonament o takiej nazwie już istnieje.");
        ustawFokus(oNazwa);
        return *this;
    }

    WyborKontrahenta::otworz(std::static_pointer_cast<EdycjaAbonamentu>(shared_from_this()));
    return *this;
}

// nObszar is the chooser's work area, standing on the chosen customer. Returns true once the
// customer is stored and the chooser closed; a refusal returns false with nothing added to the
// list.
bool EdycjaAbonamentu::wybierzKontrahenta(int nObszar) {
    PrzegladarkaAbonamentu& l = lista();
    DbSelect(nObszar);
    if (Eof()) return false;
    // Copied now, because the tests and the append below work in other tables.
    const std::string nazwaSkr = FieldGet("NAZWA_SKR").text();
    if (KONTEKSTZBIORU::istnieje("Abon", 3, Value(kluczKontrahenta(nazwaSkr, nNumer)))) {
        Niepowodzenie("Kontrahentowi " + trim(nazwaSkr) + " został już przypisany ten abonament.");
        return false;
    }
    // Whatever keeps the header from being this editor's (a name stored meanwhile by another
    // workstation among them) keeps the customer from being appended. From then on the editor holds
    // the subscription's section, so that no one else adds the customer between the test and the
    // append.
    if (!zapiszNaglowek()) return false;
    {
        // nNumer is valid only from here on: for a new subscription zapiszNaglowek has just set
        // it.
        OtwartyZbior abon("Abon");
        bool zapisany = RECAPPEND();
        // 0 stands for an append that left no record, so that the clean-up below does not go
        // looking for one.
        const long rekord = Eof() ? 0 : RecNo();
        if (zapisany) {
            FieldPut("NUMER", nNumer);
            FieldPut("NAZWA_SKR", Value(nazwaSkr));
            // NetErr is read after the unlock, so that it covers the writing of both fields.
            RECUNLOCK();
            zapisany = !NetErr();
        }
        if (!zapisany) {
            // What an append left behind is no customer of any subscription.
            if (rekord) {
                DbGoto(rekord);
                if (!Eof()) USUNREKORD();
            }
            Niepowodzenie("Nie udało się przypisać kontrahenta " + trim(nazwaSkr) + " do abonamentu.");
            return false;
        }
        // Whoever appended without the section may have added the customer meanwhile.
        if (usunMlodszyDuplikat(nazwaSkr, rekord)) {
            Niepowodzenie("Kontrahentowi " + trim(nazwaSkr) + " został już przypisany ten abonament.");
            return false;
        }
        // The row is added only when the record is sure to stay, so the refusals above have no row
        // to take back.
        l.wstawWiersz();
    }
    zamknijWyborKontrahenta(nObszar);
    return true;
}

EdycjaAbonamentu& EdycjaAbonamentu::zamknijWyborKontrahenta(int nObszar) {
    DbSelect(nObszar);
    ZamknijZbior(true);
    // oOkno is emptied before the window is destroyed, so code that runs during destroy() already
    // finds no chooser.
    if (auto okno = std::exchange(oOkno, nullptr)) okno->destroy();
    return *this;
}

// Settles a customer added twice: the lowest record number stays. With records 41 and 43, the
// editor that wrote 43 deletes it and returns true, while the one that wrote 41 finds its own the
// oldest and keeps it.
bool EdycjaAbonamentu::usunMlodszyDuplikat(const std::string& nazwaSkr, long rekord) {
    long najstarszy = rekord;
    for (Zapytanie z("FROM ABON WHERE NUMER={1} AND NAZWA_SKR={2}", {Value(nNumer), Value(nazwaSkr)}); z.nastepny();)
        najstarszy = std::min(najstarszy, RecNo());
    if (najstarszy == rekord) return false;
    OtwartyZbior abon("Abon");
    DbGoto(rekord);
    if (!Eof()) USUNREKORD();
    return true;
}

// Stores the header of a new subscription and makes this editor its owner; true means the header
// is stored and customers may be added. The sections held in locals end on return, so number, name
// and template are tested and the record written while they are held.
bool EdycjaAbonamentu::zapiszNaglowek() {
    lista();
    // Already stored: the only question is whether it still exists. If it does not, the window has
    // been closed by the time false is returned.
    if (!NaglowekAktywny) return !abonamentZniknal();
    const Value nazwa = oNazwa->pobierzDana();
    const Value szablon = oNazwaSzablonu->pobierzDana();
    SekcjaSieciowa sekcja(SEKCJA_NUMERACJI);
    if (!sekcja) {
        Niepowodzenie("Inny użytkownik zapisuje w tej chwili nowy abonament. Spróbuj ponownie za chwilę.");
        return false;
    }
    // The template's deletion tests under this section whether a subscription names the template.
    SekcjaSieciowa sekcjaSzablonu(EdycjaSzablonuFaktury::sekcjaNazwy(szablon.text()), this);
    if (!sekcjaSzablonu) {
        EdycjaSzablonuFaktury::odmowaZajety(szablon.text());
        return false;
    }
    // Tested once the template's section is held, so a deletion that takes the same section cannot
    // come between this test and the append.
    if (!XQLEXISTS("FROM SZABLONF WHERE NAZWA_SZ={1}", {szablon})) {
        Niepowodzenie("Wskazany szablon nie mógł zostać odnaleziony.");
        return false;
    }
    OtwartyZbior abonr("ABONR");
    OrdSetFocus(3);
    if (DbSeek(nazwa)) {
        Niepowodzenie("Abonament o takiej nazwie już istnieje.");
        return false;
    }
    // Order 1 runs by number, so the bottom record has the highest one: after 12 the new
    // subscription gets 13, and in an empty table 1.
    OrdSetFocus(1);
    DbGoBottom();
    const double numer = (Eof() ? 0 : FieldGet("NUMER").number()) + 1;
    // A window still open on a subscription of that number (gone where its section did not reach)
    // must not take the new one for its own.
    auto sekcjaNowego = std::make_unique<SekcjaSieciowa>(sekcjaAbonamentu(numer), this);
    if (!*sekcjaNowego) {
        Niepowodzenie("Inny użytkownik zapisuje w tej chwili nowy abonament. Spróbuj ponownie za chwilę.");
        return false;
    }
    if (!RECAPPEND()) {
        Niepowodzenie("Nie udało się zapisać abonamentu.");
        return false;
    }
    const long rekord = RecNo();
    FieldPut("NUMER", numer);
    FieldPut("NAZWA", nazwa);
    FieldPut("OPIS", oOpis->pobierzDana());
    FieldPut("TYP_CYKL", cykl().doPola());
    FieldPut("DZIEN", dzienCyklu());
    FieldPut("NAZWA_SZ", szablon);
    // Written before the unlock, while the append still holds the record.
    zapiszNotatki(Value(), true);
    RECUNLOCK();
    const bool zapisany = !NetErr();
    // Whoever appended without the section may have taken the number or the name meanwhile.
    const bool jedyny = zapisany && ileRekordow("FROM ABONR WHERE NUMER={1}", Value(numer)) == 1 &&
                        ileRekordow("FROM ABONR WHERE NAZWA={1}", nazwa) == 1;
    // No record is preferred here, unlike with customers: when two writers each count 2 for number
    // 13, both take their own record back and both users are asked to try again.
    if (!jedyny) {
        DbGoto(rekord);
        if (!Eof()) USUNREKORD();
        Niepowodzenie(zapisany ? "Numer albo nazwa abonamentu zostały w tej samej chwili nadane przez innego "
                                 "użytkownika. Abonament nie został zapisany; spróbuj ponownie."
                               : "Nie udało się zapisać abonamentu.");
        return false;
    }
    // The editor changes only after the record has proved to be the only one, so a refusal above
    // leaves it a new subscription that can be saved again.
    nNumer = numer;
    // Moved into the member, the section of the new number stays held after this method, as if the
    // subscription had been opened by init.
    sekcja_ = std::move(sekcjaNowego);
    zaladowanaNazwa_ = nazwa;
    zaladowanySzablon_ = szablon;
    blokadaNaglowka();
    return true;
}

// Removes the selected customer and its history. The header stays even when that was the last
// customer; zakoncz or the next focus refresh removes it.
bool EdycjaAbonamentu::usun() {
    PrzegladarkaAbonamentu& l = lista();
    if (l.jestPusta()) return false;
    if (!PYTANIE("Czy jesteś pewien, że chcesz usunąć wybranego kontrahenta z listy?")) return false;
    if (abonamentZniknal()) return false;
    // The customer's history goes with it, and a run writes history.
    const auto realizacja = bezRealizacji("usunąć kontrahenta z abonamentu");
    if (!realizacja) return false;
    // The name has to be read before the row leaves the list, as the key is made from it.
    const std::string nazwaSkr = l.wartosc(Value("NAZWA_SKR")).text();
    l.usunWiersz();
    const Value klucz(kluczKontrahenta(nazwaSkr, nNumer));
    {
        // The customer goes with its whole history, or stays with all of it.
        Transakcja t;
        // A refused deletion or commit ends the block uncommitted and falls through to the reload,
        // which brings back the row already taken off the list.
        if (usunRekordyKlucza("ABONH", 3, klucz) && usunRekordyKlucza("ABON", 3, klucz) && t.zatwierdz()) return true;
    }
    l.aktualizuj(Value(nNumer));
    l.refreshAll();
    Niepowodzenie("Nie udało się usunąć kontrahenta " + trim(nazwaSkr) +
                  " z abonamentu: jego dane są zablokowane przez innego użytkownika. Spróbuj ponownie za chwilę.");
    return false;
}

EdycjaAbonamentu& EdycjaAbonamentu::drukuj() {
    lista();
    DRUKUJABONAMENTABONAMENT(shared_from_this());
    return *this;
}

// With no item chosen the cycle read from the record is used, so a stored 4 goes back as 4 until
// the user picks a type.
Abonament::Cykl EdycjaAbonamentu::cykl() const {
    const Abonament::Cykl wybrany = Abonament::Cykl::zPola(oTypCyklicznosci->pobierzDana());
    return wybrany.typ() == Abonament::TypCyklu::Inny ? zaladowanyCykl_ : wybrany;
}

// Each type keeps its day in its own field. For the last day of the month zmianaTypuCyklicznosci
// has set oKazdegoDnia to 0, so DZIEN becomes 0.
double EdycjaAbonamentu::dzienCyklu() const {
    return cykl().typ() == Abonament::TypCyklu::CoNDni ? oIloscDni->pobierzDana().number()
                                                       : oKazdegoDnia->pobierzDana().number();
}

EdycjaAbonamentu& EdycjaAbonamentu::zakoncz() {
    PrzegladarkaAbonamentu& l = lista();
    // A subscription left without customers is not kept: the focus refresh would drop it too.
    if (!NaglowekAktywny && l.jestPusta()) usunNaglowek();
    // usunNaglowek can close the window itself when it finds the subscription gone; there is
    // nothing more to save then.
    if (isDestroyed()) return *this;
    if (abonamentZniknal()) return *this;
    // Skipped for a subscription that was not stored, or whose empty header has just been removed:
    // the window closes and what was typed is dropped.
    if (nNumer != 0 && !NaglowekAktywny) {
        OtwartyZbior abonr("ABONR");
        OrdSetFocus(1);
        if (DbSeek(Value(nNumer))) {
            BlokadaRekordu blokada;
            if (!blokada) {
                Niepowodzenie(
                    "Nie można zapisać zmian, ponieważ abonament jest w tej chwili zablokowany przez innego "
                    "użytkownika. Spróbuj ponownie za chwilę.");
                return *this;
            }
            // Only these three fields can have changed, since the name and the template are locked
            // once the header is stored.
            FieldPut("OPIS", oOpis->pobierzDana());
            FieldPut("TYP_CYKL", cykl().doPola());
            FieldPut("DZIEN", dzienCyklu());
            blokada.zwolnij();
            // A refused write keeps the window open, with the user's entries still in it.
            if (NetErr()) {
                Niepowodzenie("Nie udało się zapisać zmian abonamentu.");
                return *this;
            }
        }
    }
    destroy();
    return *this;
}

// Closes a new subscription without a question, but deletes a stored one with everything under it
// after asking. If the deletion fails, the window stays and shows the customers again.
EdycjaAbonamentu& EdycjaAbonamentu::anuluj() {
    PrzegladarkaAbonamentu& l = lista();
    if (!NaglowekAktywny && nNumer != 0) {
        if (!PYTANIE("Czy jesteś pewien, że chcesz usunąć abonament?")) return *this;
        if (abonamentZniknal()) return *this;
        const auto realizacja = bezRealizacji("usunąć abonamentu");
        if (!realizacja) return *this;
        const Value numer(nNumer);
        bool usuniety = true;
        auto postep = OKNOPOSTEPU::nowy(4, "Trwa usuwanie danych abonamentu.");
        {
            // Its history, customers and header go whole or not at all, whenever the deletion stops.
            Transakcja t;
            // The first table that refuses ends the loop, and the commit below is then skipped, so
            // the tables already gone through keep their records too.
            for (const char* tabela : {"ABONH", "ABON", "ABONR"}) {
                postep->zrob();
                if (!usunRekordyAbonamentu(tabela, numer)) {
                    usuniety = false;
                    break;
                }
            }
            usuniety = usuniety && t.zatwierdz();
        }
        postep->destroy();
        if (!usuniety) {
            l.aktualizuj(numer);
            l.refreshAll();
            Niepowodzenie(nieUsunietoAbonamentu(zaladowanaNazwa_.text()));
            return *this;
        }
        // The customers no longer exist, so the list is left with a single blank row, and the
        // position on it.
        l.aArray = noweWiersze({l.pustyWiersz()});
        l.nPos = 1;
    }
    destroy();
    return *this;
}

// Locks the header fields when called without an argument; false opens them again.
EdycjaAbonamentu& EdycjaAbonamentu::blokadaNaglowka(std::optional<bool> zablokuj) {
    lista();
    const bool z = zablokuj.value_or(true);
    for (const std::shared_ptr<PoleBazowe>& p :
         {std::static_pointer_cast<PoleBazowe>(oNazwa), std::static_pointer_cast<PoleBazowe>(oNazwaSzablonu)}) {
        if (z)
            p->disable();
        else
            p->enable();
    }
    // Set together with the fields, because other methods read it as "the header is not stored
    // yet": it decides whether a name is tested, a header written or changes saved.
    NaglowekAktywny = !z;
    return *this;
}

EdycjaAbonamentu& EdycjaAbonamentu::aktualizujPrzegladarke() {
    if (!NaglowekAktywny) usunNaglowek();
    lista().refreshAll();
    return *this;
}

EdycjaAbonamentu& EdycjaAbonamentu::usunNaglowek() {
    PrzegladarkaAbonamentu& l = lista();
    // The list's own emptiness is only a first sign; the table is asked next, before anything is
    // deleted.
    if (!l.jestPusta() || nNumer == 0) return *this;
    // Customers stored under the number that the list does not show keep the header.
    if (KONTEKSTZBIORU::istnieje("ABON", 1, Value(nNumer))) {
        l.aktualizuj(Value(nNumer));
        return *this;
    }
    if (abonamentZniknal()) return *this;
    uwagiDokumentu();
    bool usuniety = true;
    {
        OtwartyZbior abonr("ABONR");
        OrdSetFocus(1);
        // A header that is not found counts as deleted, and the editor is reset just the same.
        if (DbSeek(Value(nNumer))) usuniety = USUNREKORD();
    }
    // A header that stays (its record locked elsewhere) keeps the editor as it is, to try again at
    // the next focus refresh.
    if (!usuniety) return *this;
    // Back to a new subscription: the fields open with their text kept, and the next customer
    // chosen makes zapiszNaglowek store the header under a newly given number. Releasing the
    // section lets others use the old one.
    blokadaNaglowka(false);
    nNumer = 0;
    sekcja_.reset();
    return *this;
}

EdycjaAbonamentu& EdycjaAbonamentu::aktualizuj() {
    PrzegladarkaAbonamentu& l = lista();
    // An empty list still has its blank row, so it is counted as 0 instead of by its rows.
    const double ile = l.jestPusta() ? 0 : static_cast<double>(l.iloscWierszy());
    oIlosc->ustawDana(ile);
    // Each customer gets one invoice's value: 3 customers with a template worth 100.00 show
    // 300.00.
    oWartosc->ustawDana(ile * oNazwaSzablonu->wybranyRekord()[2].number());
    return *this;
}

EdycjaAbonamentu& EdycjaAbonamentu::zmianaTypuCyklicznosci() {
    lista();
    using T = Abonament::TypCyklu;
    const T typ = Abonament::Cykl::zPola(oTypCyklicznosci->pobierzDana()).typ();
    // No type chosen leaves both day fields as they are.
    if (typ == T::Inny) return *this;
    for (auto [pole, aktywne] :
         {std::pair{oIloscDni, typ == T::CoNDni}, std::pair{oKazdegoDnia, typ == T::DzienMiesiaca}}) {
        // At most one field is enabled: type 1 opens the number of days, type 2 the day of the
        // month, and type 3 neither. A field that closes is set to 0, so a day typed for another
        // type is not stored.
        if (aktywne) {
            pole->enable();
        } else {
            pole->disable();
            pole->ustawDana(0);
        }
    }
    return *this;
}

EdycjaAbonamentu& EdycjaAbonamentu::zmianaWaluty() {
    lista();
    oWartosc->setSymbol(oNazwaSzablonu->wybranyRekord()[3].text());
    return *this;
}

ValueList EdycjaAbonamentu::daneKontrahenta() { return KONTRAHENT::pusteDane(); }

PrzegladarkaAbonamentu& EdycjaAbonamentu::lista() const {
    // The cast gives null both for a list of another class and for none at all, which is the case
    // until init has built the window. Throwing here spares the callers a null test of their own.
    auto l = std::dynamic_pointer_cast<PrzegladarkaAbonamentu>(Przegladarka);
    if (!l) throw RuntimeError("EdycjaAbonamentu: the editor was not opened");
    return *l;
}

const TabelaCzlonkow& EdycjaAbonamentu::klasa() {
    using E = EdycjaAbonamentu;
    // Built once, on the first call. The controls are listed as read-only, and helpers such as
    // lista, cykl and dzienCyklu are left out of the table.
    static const TabelaCzlonkow t = OpisCzlonkow<E, Baza>()
                                        .nowy(&E::nowy)
                                        .metoda("init", &E::init)
                                        .tylkoDoOdczytu("oNazwa", &E::oNazwa)
                                        .tylkoDoOdczytu("oNazwaSzablonu", &E::oNazwaSzablonu)
                                        .tylkoDoOdczytu("oOpis", &E::oOpis)
                                        .tylkoDoOdczytu("oTypCyklicznosci", &E::oTypCyklicznosci)
                                        .tylkoDoOdczytu("oIloscDni", &E::oIloscDni)
                                        .tylkoDoOdczytu("oKazdegoDnia", &E::oKazdegoDnia)
                                        .tylkoDoOdczytu("oIlosc", &E::oIlosc)
                                        .tylkoDoOdczytu("oWartosc", &E::oWartosc)
                                        .tylkoDoOdczytu("oOkno", &E::oOkno)
                                        .metoda("setinputfocus", &E::setinputfocus)
                                        .metoda("dodaj", &E::dodaj)
                                        .metoda("wybierzKontrahenta", &E::wybierzKontrahenta)
                                        .metoda("zamknijWyborKontrahenta", &E::zamknijWyborKontrahenta)
                                        .metoda("zapiszNaglowek", &E::zapiszNaglowek)
                                        .metoda("usun", &E::usun)
                                        .metoda("drukuj", &E::drukuj)
                                        .metoda("zakoncz", &E::zakoncz)
                                        .metoda("anuluj", &E::anuluj)
                                        .metoda("blokadaNaglowka", &E::blokadaNaglowka)
                                        .metoda("aktualizujPrzegladarke", &E::aktualizujPrzegladarke)
                                        .metoda("usunNaglowek", &E::usunNaglowek)
                                        .metoda("aktualizuj", &E::aktualizuj)
                                        .metoda("zmianaTypuCyklicznosci", &E::zmianaTypuCyklicznosci)
                                        .metoda("zmianaWaluty", &E::zmianaWaluty)
                                        .metoda("wstawTowar", &E::wstawTowar)
                                        .zbuduj();
    return t;
}
