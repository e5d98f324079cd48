// The subscription editor's customer chooser: what it refuses before it opens, what a choice stores
// and refuses, and what it remembers across openings.
#include "tests/fixture.h"

#include "harness/sample_company.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUKONTRAHENTA.h"
#include "host/okna/core_modul.h"
#include "host/runtime/publics.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/WyborKontrahenta.h"

namespace {

// Drives the subscription editor and its customer chooser through the user's own actions, then
// compares the ABONR (subscription header) and ABON (customer on a subscription) tables with what
// should have been stored. The fixture seeds subscription 7, so the first one an editor stores
// gets number 8. A typical test fills in the header, opens the chooser with "Dodaj", picks a row
// or cancels, and ends with a check that the chooser has closed and the editor is active again.
// The chooser's memory lives outside the window and carries over from one opening to the next, so
// it is reset before each test.
const char* const SZABLON = "Obsługa informatyczna";

class WyborKontrahenta_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        zbudujPrzykladowaFirme(Date::fromParts(2026, 12, 27));
        // The memory outlives the chooser that wrote it. Left over from an earlier test, a city
        // order would make row 1 SZKOŁA NR 5 instead of ALFA-BUD, and the tests that choose by row
        // number would pick other customers.
        WyborKontrahenta::pamiec() = WyborKontrahenta::PAMIEC_POCZATKOWA;
        // Another subscription, on which ALFA-BUD is already.
        dodajRekord("ABONR", {{"NUMER", 7}, {"NAZWA", "Inny"}, {"NAZWA_SZ", SZABLON}, {"TYP_CYKL", 3}});
        dodajRekord("ABON", {{"NUMER", 7}, {"NAZWA_SKR", "ALFA-BUD"}});
    }

    // Fills in the header but stores nothing: the record is written only when a customer is
    // chosen. The default name differs from the seeded "Inny", so the check made by "Dodaj" lets
    // the chooser open.
    std::shared_ptr<EdycjaAbonamentu> nowy(const std::string& nazwa = "Serwis A") {
        auto e = EdycjaAbonamentu::nowy();
        s.wpisz("Nazwa", nazwa);
        s.wybierz("Szablon faktury", SZABLON);
        return e;
    }
    // The open chooser's browser.
    std::shared_ptr<PRZEGLADARKAWYBORUKONTRAHENTA> klienci() const {
        EXPECT_EQ(s.aktywne()->tytul(), "Wybierz kontrahenta");
        return std::dynamic_pointer_cast<PRZEGLADARKAWYBORUKONTRAHENTA>(s.przegladarka(1));
    }
    // "number short name" of every ABON record, in record order.
    static std::vector<std::string> abon() {
        std::vector<std::string> out;
        for (auto& r : rekordy("ABON")) out.push_back(StrTrim(r["NUMER"].number()) + " " + trim(r["NAZWA_SKR"].text()));
        return out;
    }
    static std::vector<std::string> abonr() {
        std::vector<std::string> out;
        for (auto& r : rekordy("ABONR")) out.push_back(StrTrim(r["NUMER"].number()) + " " + trim(r["NAZWA"].text()));
        return out;
    }
    // The chooser is gone with its table, and the editor no longer holds it.
    void zamkniety(const EdycjaAbonamentu& e) {
        EXPECT_EQ(e.oOkno, nullptr);
        EXPECT_EQ(s.aktywne().get(), &e);
        expectNoLeaks();
    }

    Sterownik s;
};

// Each case gets an editor of its own and breaks one rule, except the first, which breaks two to
// fix the order of the checks. A name of spaces counts as empty.
TEST_F(WyborKontrahenta_, TheHeaderIsCheckedBeforeTheChooserOpens) {
    const char* const BEZ_NAZWY = "Proszę podać nazwę abonamentu.";
    const struct {
        const char* nazwa;
        bool szablon;
        const char* komunikat;
        const char* pole;
    } przypadki[] = {
        {"", false, BEZ_NAZWY, "Nazwa"},  // the name first, the template empty too
        {"   ", true, BEZ_NAZWY, "Nazwa"},
        {"Nowy", false, "Proszę wybrać szablon faktury na podstawie której będzie tworzony abonament.",
         "Szablon faktury"},
        {"Inny", true, "Abonament o takiej nazwie już istnieje.", "Nazwa"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        auto e = EdycjaAbonamentu::nowy();
        s.wpisz("Nazwa", p.nazwa);
        if (p.szablon) s.wybierz("Szablon faktury", SZABLON);
        // The focus starts on the list, so INSERT is pressed there, and the later focus check
        // proves that the refusal moved it to the field at fault.
        ustawFokus(e->Przegladarka);
        s.klawisz(Klawisz::INSERT);
        EXPECT_EQ(s.ostatniKomunikat(), p.komunikat);
        EXPECT_EQ(s.fokus(), s.pole(p.pole));
        EXPECT_EQ(e->oOkno, nullptr);
        EXPECT_EQ(s.aktywne(), e);
        e->destroy();
    }
    EXPECT_EQ(abonr(), std::vector<std::string>{"7 Inny"});
    expectNoLeaks();
}

TEST_F(WyborKontrahenta_, TheChooserShowsTheRegisterWithItsColumnsAndButtons) {
    // Preferences 4 and -1 lie just outside the price lists on either side, so both customers must
    // show an empty price cell.
    dodajRekord("KLIENT", {{"NAZWA_SKR", "ŻABKA"}, {"PREF_CENA", 4}});
    dodajRekord("KLIENT", {{"NAZWA_SKR", "ŻUK"}, {"PREF_CENA", -1}});
    auto e = nowy();
    s.nacisnij("Dodaj");
    ASSERT_NE(e->oOkno, nullptr);
    EXPECT_EQ(s.aktywne(), e->oOkno);
    EXPECT_EQ(e->oOkno->currentSize(), (Rozmiar{790, 480}));
    auto p = klienci();
    // The browser leaves a margin of 10 on three sides (10 + 770 + 10 = 790 and 65 + 405 + 10 =
    // 480) and a strip 65 high on the fourth.
    EXPECT_EQ(p->currentPos(), (Punkt{10, 65}));
    EXPECT_EQ(p->currentSize(), (Rozmiar{770, 405}));
    EXPECT_EQ(p->wiersze, 2);
    EXPECT_EQ(s.fokus(), p);

    using Kol = std::tuple<std::string, int, std::string, std::optional<int>>;
    std::vector<Kol> kolumny;
    for (const Kolumna& k : p->kolumny()) kolumny.emplace_back(k.naglowek, k.szerokosc, k.typ, k.porzadek);
    // The last member is the sort order, which is not the column's position: NIP is the sixth
    // column but has order 5. Columns with nullopt cannot be sorted by.
    EXPECT_EQ(kolumny, (std::vector<Kol>{{"Nazwa\rskrócona", 25, "C", 1},
                                         {"Adres", 30, "", std::nullopt},
                                         {"Kod\rpocztowy", 6, "", std::nullopt},
                                         {"Miejscowość", 25, "C", 4},
                                         {"Kod", 2, "C", std::nullopt},
                                         {"NIP", 13, "C", 5},
                                         {"Telefon", 40, "", std::nullopt},
                                         {"E-mail", 20, "", std::nullopt},
                                         {"Osoba upoważniona do\rodbioru faktur", 40, "", std::nullopt},
                                         {"Preferowana\rcena sprzedaży", 16, "N", std::nullopt}}));
    std::map<std::string, std::string> ceny;
    // Cells are counted from 0 here, so 9 is the tenth column, the preferred price.
    for (const auto& w : s.wiersze(p)) ceny[trim(w.komorki.at(0))] = trim(w.komorki.at(9));
    EXPECT_EQ(ceny["ALFA-BUD"], "Detaliczna");
    EXPECT_EQ(ceny["HOTEL POD LIPĄ"], "Specjalna");
    EXPECT_EQ(ceny["NORDWIND GMBH"], "Eksportowa");
    EXPECT_EQ(ceny["ŻABKA"], "") << "no fifth price list";
    EXPECT_EQ(ceny["ŻUK"], "");

    using Przycisk = std::tuple<std::optional<int>, std::optional<int>, std::optional<int>>;
    const std::pair<const char*, Przycisk> przyciski[] = {{"Wybierz", {9, 793, Klawisz::F2}},
                                                          {"Nowy", {6, 794, Klawisz::F3}},
                                                          {"Edytuj", {8, 795, Klawisz::F4}},
                                                          {"Wyszukaj", {5, 796, Klawisz::F7}},
                                                          {"Anuluj", {24, 797, Klawisz::F10}}};
    for (const auto& [podpis, oczekiwany] : przyciski) {
        auto b = s.przycisk(podpis);
        ASSERT_NE(b, nullptr) << podpis;
        EXPECT_EQ(Przycisk(b->ikona(), b->numer(), b->klawisz()), oczekiwany) << podpis;
    }
    s.klawisz(Klawisz::F10);
    zamkniety(*e);
    EXPECT_EQ(abonr(), std::vector<std::string>{"7 Inny"}) << "nothing is stored until a customer is chosen";
}

// The rule is per subscription: ALFA-BUD, already on 7, may join 8, but a second time on 8 is
// refused. In name order row 1 is ALFA-BUD and row 6 is MEDIKA.
TEST_F(WyborKontrahenta_, TheFirstCustomerStoresTheHeaderAndACustomerIsOnASubscriptionOnce) {
    auto e = nowy();
    s.nacisnij("Dodaj");
    // ALFA-BUD is on another subscription already.
    s.wybierzWiersz(klienci(), 1);
    zamkniety(*e);
    EXPECT_EQ(abonr(), (std::vector<std::string>{"7 Inny", "8 Serwis A"}));
    EXPECT_EQ(abon(), (std::vector<std::string>{"7 ALFA-BUD", "8 ALFA-BUD"}));
    EXPECT_EQ(e->numerDokumentu(), Value(8.0));
    // Once the header is stored, its name and template are locked; later customers are added under
    // the same number.
    EXPECT_FALSE(e->NaglowekAktywny);
    EXPECT_FALSE(e->oNazwa->isEnabled());
    EXPECT_FALSE(e->oNazwaSzablonu->isEnabled());
    EXPECT_EQ(wierszeWidoku(s, e->Przegladarka), std::vector<std::string>{"1|ALFA-BUD|"});
    EXPECT_EQ(s.tekst("Ilość"), "1");

    // The stored name is the editor's own: the chooser opens.
    s.nacisnij("Dodaj");
    s.wybierzWiersz(klienci(), 1);
    EXPECT_EQ(s.ostatniKomunikat(), "Kontrahentowi ALFA-BUD został już przypisany ten abonament.");
    EXPECT_EQ(s.aktywne(), e->oOkno);
    EXPECT_EQ(abon(), (std::vector<std::string>{"7 ALFA-BUD", "8 ALFA-BUD"}));
    // Selecting the row and pressing "Wybierz" takes the button's path, while wybierzWiersz above
    // chooses straight from the list; both must store.
    s.ustawWiersz(klienci(), 6);
    s.nacisnij("Wybierz");
    zamkniety(*e);
    EXPECT_EQ(abon(), (std::vector<std::string>{"7 ALFA-BUD", "8 ALFA-BUD", "8 MEDIKA"}));
    EXPECT_EQ(wierszeWidoku(s, e->Przegladarka), (std::vector<std::string>{"1|ALFA-BUD|", "2|MEDIKA|"}));
    EXPECT_EQ(s.tekst("Ilość"), "2");
    EXPECT_EQ(abonr().size(), 2u);
}

TEST_F(WyborKontrahenta_, WhatCannotBeStoredLeavesTheChooserOpenAndAppendsNothing) {
    auto e = nowy();
    s.nacisnij("Dodaj");
    // Nothing on the list to choose.
    auto p = klienci();
    // The filter matches no customer, so "Wybierz" has no row to act on: it gives no message and
    // leaves the chooser open. The refresh with empty values below brings the full list back.
    p->refreshAll(Value(XQLPARSE("NAZWA_SKR={1}", {Value("NIKT")})), Value(), Value(false));
    s.nacisnij("Wybierz");
    EXPECT_TRUE(s.komunikaty().empty());
    EXPECT_EQ(s.aktywne(), e->oOkno);
    p->refreshAll(Value(), Value(), Value(false));

    // Another workstation stores a subscription of the same name after the check of "Dodaj".
    auto druga = Tables::instance().session().another();
    // The name was still free when "Dodaj" checked it, so only a second check at the moment of
    // storing can catch this. The editor must then keep number 0 and an active header, which lets
    // the user type another name.
    Tables::instance().asSession(*druga, [] { dodajRekord("ABONR", {{"NUMER", 8}, {"NAZWA", "Serwis A"}}); });
    s.wybierzWiersz(p, 6);
    EXPECT_EQ(s.ostatniKomunikat(), "Abonament o takiej nazwie już istnieje.");
    EXPECT_EQ(s.aktywne(), e->oOkno);
    EXPECT_EQ(abon(), std::vector<std::string>{"7 ALFA-BUD"}) << "never under 0 nor under another's number";
    EXPECT_EQ(e->numerDokumentu(), Value(0.0));
    EXPECT_TRUE(e->NaglowekAktywny);
    s.nacisnij("Anuluj");
    zamkniety(*e);

    // The customer's record is refused by the database: nothing stands in its place, the user is told.
    s.wpisz("Nazwa", "Serwis B");
    // The trigger rejects inserts into ABON only, so the failure hits the customer's record and
    // not the header's.
    Tables::instance().session().exec(
        "CREATE TRIGGER odmowa BEFORE INSERT ON ABON BEGIN SELECT RAISE(ABORT, 'odmowa'); END");
    s.nacisnij("Dodaj");
    s.wybierzWiersz(klienci(), 6);
    EXPECT_EQ(s.ostatniKomunikat(), "Nie udało się przypisać kontrahenta MEDIKA do abonamentu.");
    EXPECT_EQ(s.aktywne(), e->oOkno);
    EXPECT_EQ(abon(), std::vector<std::string>{"7 ALFA-BUD"});
    Tables::instance().session().exec("DROP TRIGGER odmowa");
    // The same chooser is still open and the same row is tried again. The number is 9 because 7 is
    // seeded and 8 was taken by the other workstation.
    s.wybierzWiersz(klienci(), 6);
    zamkniety(*e);
    EXPECT_EQ(abon(), (std::vector<std::string>{"7 ALFA-BUD", "9 MEDIKA"}));
    EXPECT_EQ(abonr().back(), "9 Serwis B");
}

// The option governs only the row: the sort order returns in both passes, while the row returns
// only when the option is on. The memory itself is written either way.
TEST_F(WyborKontrahenta_, TheChooserRemembersItsSortOrderAndTheRowChosenFromTheList) {
    for (bool zapamietaj : {true, false}) {
        SCOPED_TRACE(zapamietaj);
        UstawZmiennaPubliczna("Opcje.ZapamietajPozycjeWyboruTowaru", zapamietaj);
        // Without this reset the second pass would open in the city order left by the first, and
        // the check for order 1 would fail.
        WyborKontrahenta::pamiec() = WyborKontrahenta::PAMIEC_POCZATKOWA;
        // The names differ because the first pass stores its subscription, and the same name would
        // be refused in the second.
        auto e = nowy(zapamietaj ? "Z pamięcią" : "Bez pamięci");
        s.nacisnij("Dodaj");
        auto p = klienci();
        EXPECT_EQ(p->nIndeks, 1);
        EXPECT_EQ(p->pozycja(), 1);
        s.sortuj(p, 4);  // by city
        s.wybierzWiersz(p, 3);
        EXPECT_EQ(WyborKontrahenta::pamiec().nRekord, 3);
        zamkniety(*e);

        s.nacisnij("Dodaj");
        p = klienci();
        EXPECT_EQ(p->nIndeks, 4);
        EXPECT_EQ(p->pozycja(), zapamietaj ? 3 : 1);
        // "Wybierz" leaves the memory alone; a choice from the list that is refused sets it.
        s.ustawWiersz(p, 5);
        s.nacisnij("Wybierz");
        EXPECT_EQ(WyborKontrahenta::pamiec().nRekord, 3);
        s.nacisnij("Dodaj");
        // In city order row 5 is the customer that "Wybierz" has just assigned, so this choice is
        // refused as a duplicate, yet it still moves the remembered row from 3 to 5.
        s.wybierzWiersz(klienci(), 5);
        EXPECT_EQ(s.ostatniKomunikat().substr(0, 14), "Kontrahentowi ");
        EXPECT_EQ(WyborKontrahenta::pamiec().nRekord, 5);
        s.nacisnij("Anuluj");
        zamkniety(*e);
        e->destroy();
    }
}

TEST_F(WyborKontrahenta_, TheNameCityAndTaxNumberColumnsSortAndNoOtherDoes) {
    auto e = nowy();
    s.nacisnij("Dodaj");
    const std::vector<std::string> poNIP = {"SZKOŁA NR 5",    "ZIELONY OGRÓD",  "ALFA-BUD",       "PIEKARNIA ŁAN",
                                            "AUTO-SERWIS",    "TRANS-POL",      "RÓŻA",           "NORDWIND GMBH",
                                            "KANCELARIA LEX", "HOTEL POD LIPĄ", "DRUKARNIA DUET", "MEDIKA"};
    const std::vector<std::string> poMiescie = {"SZKOŁA NR 5",   "TRANS-POL",      "NORDWIND GMBH",  "AUTO-SERWIS",
                                                "ALFA-BUD",      "MEDIKA",         "RÓŻA",           "PIEKARNIA ŁAN",
                                                "ZIELONY OGRÓD", "KANCELARIA LEX", "HOTEL POD LIPĄ", "DRUKARNIA DUET"};
    // The columns without an order, after each of two orders: they keep whichever stands.
    sprawdzSortowanie(s, klienci(), 0,
                      {{{4}, poMiescie},
                       {{2, 3, 5, 7, 8, 9, 10}, poMiescie},
                       {{6}, poNIP},
                       {{2, 3, 5, 7, 8, 9, 10}, poNIP},
                       {{1},
                        {"ALFA-BUD", "AUTO-SERWIS", "DRUKARNIA DUET", "HOTEL POD LIPĄ", "KANCELARIA LEX", "MEDIKA",
                         "NORDWIND GMBH", "PIEKARNIA ŁAN", "RÓŻA", "SZKOŁA NR 5", "TRANS-POL", "ZIELONY OGRÓD"}}});
    s.nacisnij("Anuluj");
    zamkniety(*e);
}

TEST_F(WyborKontrahenta_, TheCloseControlCancelsAndTheWindowSettingsAreKept) {
    auto e = nowy();
    s.nacisnij("Dodaj");
    s.zmienRozmiar(e->oOkno, {900, 600});
    // kolumny() counts from 1, unlike the vector of widths below: column 2 is the address, whose
    // 30 becomes 33 at index 1. Likewise column 10 below is szerokosci[9], changed from 16 to 12.
    klienci()->kolumny()[2].szerokosc = 33;
    s.zamknij(e->oOkno);
    zamkniety(*e);
    // Closing the window discards the choice but not the layout: no header is stored, yet the size
    // and widths are saved.
    EXPECT_EQ(abonr(), std::vector<std::string>{"7 Inny"});
    ASSERT_TRUE(zapisaneUstawieniaOkna("EdycjaAbonamentuWybierzKontrahenta").has_value());
    EXPECT_EQ(zapisaneUstawieniaOkna("EdycjaAbonamentuWybierzKontrahenta")->rozmiar, (Rozmiar{900, 600}));
    s.nacisnij("Dodaj");
    EXPECT_EQ(e->oOkno->currentSize(), (Rozmiar{900, 600}));
    std::vector<int> szerokosci{25, 33, 6, 25, 2, 13, 40, 20, 40, 16};
    EXPECT_EQ(klienci()->szerokosciKolumn(), szerokosci);
    s.nacisnij("Anuluj");
    zamkniety(*e);

    // Saved as a choice closes it, too.
    s.nacisnij("Dodaj");
    s.zmienRozmiar(e->oOkno, {820, 520});
    klienci()->kolumny()[10].szerokosc = 12;
    s.wybierzWiersz(klienci(), 6);
    zamkniety(*e);
    s.nacisnij("Dodaj");
    EXPECT_EQ(e->oOkno->currentSize(), (Rozmiar{820, 520}));
    // Only the last width is updated; the 33 set in the first part must survive the second save.
    szerokosci[9] = 12;
    EXPECT_EQ(klienci()->szerokosciKolumn(), szerokosci);
    s.nacisnij("Anuluj");
    zamkniety(*e);
}

}  // namespace
