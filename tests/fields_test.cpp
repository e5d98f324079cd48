// The host's fields that need host data, driven as a user drives them.
#include "tests/fixture.h"

#include "harness/driver.h"
#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/POLEKONTABANKOWEGO.h"
#include "host/biblioteki/POLENUMERUFAKTURY.h"
#include "host/biblioteki/PolaBibliotek.h"
#include "host/biblioteki/PolaRejestrow.h"
#include "host/okna/core.h"

namespace {

// Fills the registers that the fields look things up in and opens one modal window to hold the
// controls. The records below decide what can be chosen in each test.
class Pola_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        setToday(Date::fromParts(2024, 3, 15));
        dodajRekord("FORMYZAP", {{"NAZWA", "gotówka"}, {"TERMIN", 0}, {"ROZLICZ", true}});
        dodajRekord("FORMYZAP", {{"NAZWA", "przelew 14 dni"}, {"TERMIN", 14}, {"ROZLICZ", false}});
        dodajRekord("FORMYTRA", {{"NAZWA", "kurier"}, {"TERMIN", 2}});
        dodajRekord("WALUTY", {{"SYMBOL", "EUR"}, {"NAZWA", "euro"}});
        // Two tables on consecutive days: taking the rate of 15 March itself would give 4.3301
        // instead of the 4.3125 of the day before.
        dodajRekord(
            "KURSY",
            {{"WALUTA", "EUR"}, {"TABELA", "052/A/2024"}, {"DATA", Date::fromParts(2024, 3, 14)}, {"KURS", 4.3125}});
        dodajRekord(
            "KURSY",
            {{"WALUTA", "EUR"}, {"TABELA", "053/A/2024"}, {"DATA", Date::fromParts(2024, 3, 15)}, {"KURS", 4.3301}});
        dodajRekord("TYPYTRAN", {{"KOD", 0}, {"NAZWA", "Sprzedaż krajowa"}});
        dodajRekord("TYPYTRAN", {{"KOD", 3}, {"NAZWA", "Świadczenie usług poza terytorium kraju"}});
        for (const char* kod : {"DE", "PL"}) dodajRekord("KRAJE", {{"KOD", kod}});
        dodajRekord("STAWKIVAT", {{"STAWKA", 23}, {"PROCENT", 23}, {"TEKST", "23%"}});
        dodajRekord("STAWKIVAT", {{"STAWKA", -1}, {"PROCENT", 0}, {"TEKST", "zw"}});
        // The two customers differ in transaction type, country and account, so switching between
        // them shows whether a field keeps data of the previous one. A KONTO of spaces counts as
        // no account.
        dodajRekord("KLIENT", {{"NAZWA_SKR", "ŁAN"},
                               {"NAZWA_PEL", "Piekarnia Łan Sp.j."},
                               {"MIASTO", "Poznań"},
                               {"NIP", "679-390-99-60"},
                               {"NIP_KOD", "PL"},
                               {"KRAJ", "PL"},
                               {"PRZED_HAND", "Jan Nowak"},
                               {"KONTO", "  "},
                               {"TYP_FAKT", 0}});
        dodajRekord("KLIENT", {{"NAZWA_SKR", "NORDWIND"},
                               {"NAZWA_PEL", "Nordwind GmbH"},
                               {"NIP", "811907980"},
                               {"NIP_KOD", "DE"},
                               {"KRAJ", "DE"},
                               {"KONTO", "DE89 3704 0044 0532 0130 00"},
                               {"TYP_FAKT", 3}});
        // The two accounts share a bank and differ in their flags: DOMYSLNE marks the one a new
        // field starts with, VAT the one that ustawDomyslneVAT picks.
        dodajRekord("KONTAFIR", {{"BANK", "Bank A"}, {"KONTO", "11 1111"}, {"SWIFT", "BAAAPLPW"}, {"DOMYSLNE", true}});
        dodajRekord("KONTAFIR", {{"BANK", "Bank A"}, {"KONTO", "22 2222"}, {"SWIFT", "BAAAPLPW"}, {"VAT", true}});
        okno = OknoModalne::nowy({600, 300}, "Pola");
        okno->show();
    }
    void TearDown() override {
        okno->destroy();
        HostTest::TearDown();
    }
    std::shared_ptr<Kontrolka> obszar() { return okno->drawingArea(); }

    std::shared_ptr<OknoModalne> okno;
    Sterownik s;
};

TEST_F(Pola_, FormsAreChosenOrTypedAndGiveTheirTerms) {
    auto zaplata = POLEFORMYZAPLATY::nowy(obszar(), Punkt{10, 250});
    auto transport = POLETRANSPORTU::nowy(obszar(), Punkt{10, 220});
    auto waluta = POLEWALUTY::nowy(obszar(), Punkt{10, 190});
    int wybory = 0;
    zaplata->itemSelected = [&] { ++wybory; };
    waluta->itemSelected = [&] { ++wybory; };

    // The spaces around typed text are dropped before the form is looked up.
    s.wpisz(zaplata, " przelew 14 dni ");
    EXPECT_EQ(zaplata->pobierzDana(), Value("przelew 14 dni"));
    EXPECT_EQ(zaplata->termin, 14);
    EXPECT_FALSE(zaplata->rozliczCalosc);
    // 20 December plus 14 days crosses the end of the year and gives 3 January.
    EXPECT_EQ(zaplata->ObliczTerminZaplaty(Date::fromParts(2024, 12, 20)), Date::fromParts(2025, 1, 3));
    s.wybierz(zaplata, "gotówka");
    EXPECT_TRUE(zaplata->rozliczCalosc);
    EXPECT_EQ(zaplata->ObliczTerminZaplaty(Today()), Today());
    EXPECT_EQ(wybory, 2);
    // An unknown form is refused and changes nothing.
    EXPECT_THROW(s.wpisz(zaplata, "czek"), RuntimeError);
    EXPECT_EQ(s.tekst(zaplata), "gotówka");
    EXPECT_EQ(wybory, 2);

    // A form that the register no longer holds, set from code, stays as given without a term.
    transport->ustawDana("poczta");
    EXPECT_EQ(transport->pobierzDana(), Value("poczta"));
    EXPECT_EQ(transport->ObliczDateDostawy(Today()), Today());
    s.wybierz(transport, "kurier");
    EXPECT_EQ(transport->ObliczDateDostawy(Today()), Date::fromParts(2024, 3, 17));

    // A blank currency is the home currency; typing it tells of the change once.
    s.wpisz(waluta, "EUR");
    s.wpisz(waluta, "");
    // A space after an empty text is the same blank value and raises no event: the two earlier
    // choices, EUR and the first blank make 4.
    s.wpisz(waluta, " ");
    EXPECT_EQ(waluta->pobierzDana(), Value(""));
    EXPECT_TRUE(waluta->brakWartosci());
    EXPECT_EQ(wybory, 4);
    expectNoLeaks();
}

TEST_F(Pola_, CustomerFieldFollowsTheChosenCustomer) {
    auto klient = POLEKLIENTA::nowy(obszar(), Punkt{10, 250}, Rozmiar{420, 20});
    klient->pokazRabat();
    klient->zWizytowka();
    s.wybierz(klient, "ŁAN");
    EXPECT_EQ(klient->cPrzedstawicielHandlowy, "Jan Nowak");
    EXPECT_EQ(klient->nRabat, 0);
    EXPECT_TRUE(isBlank(klient->cPlatnoscKonto));
    EXPECT_EQ(klient->pobierzDaneKontrahenta(), KONTRAHENT::dane("ŁAN"));
    EXPECT_EQ(s.tekst(klient), "ŁAN – Piekarnia Łan Sp.j., Poznań (rabat 0,00%)");

    s.wpisz(klient, "NORDWIND");
    EXPECT_EQ(klient->cPlatnoscKonto, "DE89 3704 0044 0532 0130 00");
    // NORDWIND has no PRZED_HAND, so the field must be emptied rather than keep Jan Nowak from the
    // previous customer.
    EXPECT_EQ(klient->cPrzedstawicielHandlowy, "");

    // A customer missing from the register: the name stays, its data are empty.
    klient->ustawDana("ZNIKNĄŁ");
    EXPECT_EQ(klient->pobierzDana(), Value("ZNIKNĄŁ"));
    EXPECT_EQ(klient->cPlatnoscKonto, "");
    EXPECT_EQ(klient->pobierzDaneKontrahenta(), KONTRAHENT::pusteDane());
    expectNoLeaks();
}

TEST_F(Pola_, TransactionTypeRecomputesItsLinkedFields) {
    auto klient = POLEKLIENTA::nowy(obszar(), Punkt{10, 250});
    auto typ = POLETYPUTRANSAKCJI::nowy(obszar(), Punkt{10, 220});
    auto nip = POLENIPU::nowy(obszar(), Punkt{10, 190});
    auto kraj = POLEZWIJANE::nowy(obszar(), Punkt{10, -20}, Rozmiar{40, 200});
    KODKRAJU::dodajDoPolaZwijanego(*kraj);
    EXPECT_EQ(kraj->pozycje(), (std::vector<std::string>{"DE", "PL"}));
    typ->ustawRodzajRejestru(1, false);
    // The type field takes data from the customer and fills the tax number and the country, so it
    // needs all three links before an event calls zmianaTypuTransakcji.
    typ->kontrahent = klient;
    typ->nip = nip;
    typ->opodatkowanoW = kraj;
    // Both fields call the same recomputation. It has to tell a new customer, whose own type is
    // taken over, from a type picked by the user, which is kept.
    klient->itemSelected = [&] { typ->zmianaTypuTransakcji(); };
    typ->itemSelected = [&] { typ->zmianaTypuTransakcji(); };
    EXPECT_EQ(s.tekst(typ), "Sprzedaż krajowa");

    // A type set from code belongs to the customer shown: recomputing keeps it and fills the rest.
    klient->ustawDana("ŁAN");
    // ŁAN has type 0 in the register, so the 3 read back below shows that the customer's own type
    // did not override it.
    typ->ustawTypTransakcji(3, true);
    EXPECT_EQ(typ->pobierzTypTransakcji(), 3);
    EXPECT_EQ(s.tekst(nip), "PL 679-390-99-60");
    EXPECT_EQ(kraj->pobierzZawartosc(), "PL");

    // Another customer brings its own type, tax number and country.
    s.wybierz(klient, "NORDWIND");
    EXPECT_EQ(typ->pobierzTypTransakcji(), 3);
    EXPECT_EQ(nip->pobierzDana(), Value("811907980"));
    EXPECT_EQ(nip->pobierzKod(), "DE");
    EXPECT_EQ(kraj->pobierzZawartosc(), "DE");

    // The user's type stays; a typed tax number stays while the customer does.
    s.wpisz(nip, "DE 123456789");
    s.wybierz(typ, "Sprzedaż krajowa");
    EXPECT_EQ(typ->pobierzTypTransakcji(), 0);
    // Type 0 leaves the country of taxation empty and type 3 fills it with the customer's country,
    // so the value goes from DE to blank and back.
    EXPECT_EQ(kraj->pobierzZawartosc(), "");
    EXPECT_EQ(nip->pobierzDana(), Value("123456789"));
    s.wybierz(typ, 3);
    EXPECT_EQ(kraj->pobierzZawartosc(), "DE");
    EXPECT_THROW(s.wybierz(typ, 7), RuntimeError);

    s.wybierz(klient, "ŁAN");
    // A new customer replaces both the type picked by hand and the tax number typed for the
    // previous one.
    EXPECT_EQ(typ->pobierzTypTransakcji(), 0);
    EXPECT_EQ(s.tekst(nip), "PL 679-390-99-60");
    EXPECT_THROW(typ->ustawRodzajRejestru(2, false), RuntimeError);
    expectNoLeaks();
}

TEST_F(Pola_, RateOfTheDayBeforeTheDateFieldsDay) {
    auto waluta = POLEWALUTY::nowy(obszar(), Punkt{10, 250});
    auto data = PoleDaty::nowy(obszar(), Punkt{10, 220});
    // The rate field is given the currency and date fields when it is created and takes its
    // currency and day from them. The date is not set before the first fetch; the table of 14
    // March shows that the field starts at today, the 15th.
    auto kurs = POLEKURSU::nowy(obszar(), Punkt{10, 190}, Rozmiar{60, 20}, waluta, data);
    waluta->ustawDana("EUR");
    kurs->pobierzZDniaPoprzedzajacego();
    EXPECT_EQ(kurs->pobierzDana(), Value(4.3125));
    EXPECT_EQ(kurs->pobierzTabele(), "052/A/2024");
    EXPECT_EQ(kurs->pobierzDateTabeli(), Date::fromParts(2024, 3, 14));
    EXPECT_EQ(s.tekst(kurs), "4,3125");

    // A hand-typed rate comes from no table.
    s.wpisz(kurs, "4,5");
    EXPECT_EQ(kurs->pobierzDana(), Value(4.5));
    EXPECT_EQ(kurs->pobierzTabele(), "");
    EXPECT_TRUE(kurs->pobierzDateTabeli().empty());

    // No table before the day, the home currency, or no date: no rate.
    for (auto [w, d] :
         {std::pair{"EUR", Date::fromParts(2024, 3, 14)}, std::pair{"", Today()}, std::pair{"EUR", Date()}}) {
        // Starting from 1.0 shows that a fetch without a result clears the rate to 0 instead of
        // leaving the old one. EUR on 14 March finds nothing because the earliest table is of that
        // same day and an earlier one is needed.
        kurs->ustawDana(1.0);
        waluta->ustawDana(w);
        data->ustawDana(d);
        kurs->pobierzZDniaPoprzedzajacego();
        EXPECT_EQ(kurs->pobierzDana(), Value(0.0)) << w << " " << d.text();
        EXPECT_EQ(kurs->pobierzTabele(), "");
    }
    expectNoLeaks();
}

TEST_F(Pola_, BankAccountKnowsTheCompanysAccounts) {
    auto konto = POLEKONTABANKOWEGO::nowy(obszar(), Punkt{10, 250}, Rozmiar{420, 20});
    EXPECT_EQ(konto->cKonto, "11 1111");
    EXPECT_EQ(konto->cBank, "Bank A");
    EXPECT_EQ(konto->cSwift, "BAAAPLPW");
    EXPECT_EQ(s.tekst(konto), "11 1111 – Bank A");
    konto->ustawDomyslneVAT();
    EXPECT_EQ(konto->cKonto, "22 2222");

    // An account the company does not keep has no bank.
    s.wpisz(konto, "DE89 3704 0044 0532 0130 00");
    EXPECT_EQ(konto->pobierzDana(), Value("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(konto->cBank, "");
    EXPECT_EQ(konto->cSwift, "");
    s.wybierz(konto, 1);
    EXPECT_EQ(konto->cKonto, "11 1111");
    // Typing accepts an account from outside the register, as above, but choosing demands one that
    // is on the list.
    EXPECT_THROW(s.wybierz(konto, "99 9999"), RuntimeError);
    s.wpisz(konto, "  ");
    EXPECT_TRUE(konto->brakWartosci());
    EXPECT_EQ(konto->cBank, "");
    expectNoLeaks();
}

TEST_F(Pola_, VatRateAndTaxNumber) {
    auto stawka = POLESTAWKIVAT::nowy(obszar(), Punkt{10, 50}, Rozmiar{150, 200});
    int wybory = 0;
    stawka->itemSelected = [&] { ++wybory; };
    s.wybierz(stawka, "zw");
    EXPECT_EQ(stawka->pobierzDana(), Value(-1.0));
    // The typed 23 is matched to the register's rate and then shown as its TEKST, 23%.
    s.wpisz(stawka, "23");
    EXPECT_EQ(s.tekst(stawka), "23%");
    EXPECT_EQ(wybory, 2);
    stawka->ustawZwolnione();
    EXPECT_EQ(s.tekst(stawka), "zw");
    // A rate the register does not hold is shown as the reference data write it.
    stawka->ustawDana(8.0);
    EXPECT_EQ(s.tekst(stawka), "8%");

    auto nip = POLENIPU::nowy(obszar(), Punkt{10, 250});
    EXPECT_EQ(nip->pobierzKod(), "  ");
    // The cases share one field and depend on their order. A leading country code is split off and
    // put in capitals, a number without one keeps the code already there (DE from the first case),
    // and PL then replaces it.
    for (auto [wpisane, numer, kod] :
         {std::tuple{"de811907980", "811907980", "DE"}, std::tuple{" 676-526-01-86 ", "676-526-01-86", "DE"},
          std::tuple{"PL 676-526-01-86", "676-526-01-86", "PL"}}) {
        s.wpisz(nip, wpisane);
        EXPECT_EQ(nip->pobierzDana(), Value(numer)) << wpisane;
        EXPECT_EQ(nip->pobierzKod(), kod) << wpisane;
    }
    expectNoLeaks();
}

// The host's fields whose typed text an invoice stores take no more than it stores, and no control
// character; a refusal names the field and leaves its value.
TEST_F(Pola_, TextAnInvoiceCannotStoreWholeIsRefused) {
    // The messages below name a field by the label on its row: this one stands at height 250, as
    // the tax number field does.
    NAPIS::nowy(obszar(), {10, 250}, "NIP");
    auto nip = POLENIPU::nowy(obszar(), Punkt{100, 250});
    NAPIS::nowy(obszar(), {10, 220}, "Konto");
    auto konto = POLEKONTABANKOWEGO::nowy(obszar(), Punkt{100, 220}, Rozmiar{420, 20});
    NAPIS::nowy(obszar(), {10, 190}, "Numer faktury");
    auto numer = POLENUMERUFAKTURY::nowy(obszar(), Punkt{100, 190}, "FA ");
    numer->numer(1);
    struct Przypadek {
        std::shared_ptr<PoleBazowe> pole;
        std::string przyjety, odrzucony, komunikat;
    };
    // The limits are tried with the longest accepted text and one character more. The country code
    // is not counted: 20 digits pass after "DE ", 21 do not. The invoice number begins with 13
    // characters, so 17 more reach its limit of 30. Literals with a control character before
    // digits are split in two, because a hex escape would otherwise take in the digits that follow
    // it.
    const Przypadek przypadki[] = {
        {nip, "DE 12345678901234567890", "DE 123456789012345678901", "Pole \"NIP\" może mieć najwyżej 20 znaków."},
        {nip, "676-526-01-86",
         "676\x1b"
         "526",
         "Pole \"NIP\" nie może zawierać znaków sterujących."},
        {konto, std::string(40, '1'), std::string(41, '1'), "Pole \"Konto\" może mieć najwyżej 40 znaków."},
        {konto, "11 1111",
         "11\x7f"
         "1111",
         "Pole \"Konto\" nie może zawierać znaków sterujących."},
        {numer, "FA/7/03/2024/" + std::string(17, 'K'), "FA/7/03/2024/" + std::string(18, 'K'),
         "Pole \"Numer faktury\" może mieć najwyżej 30 znaków."},
        {numer, "FA/8/03/2024/K1", "FA/8/03/2024/K\x1b",
         "Pole \"Numer faktury\" nie może zawierać znaków sterujących."},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.odrzucony);
        s.wpisz(p.pole, p.przyjety);
        // Read back from the field instead of compared with the typed text, because the tax number
        // is held without its country code.
        const Value przyjeta = p.pole->pobierzDana();
        // The count proves that the refusal itself gave a message; the last one could otherwise be
        // left over from an earlier case.
        const std::size_t komunikaty = s.komunikaty().size();
        s.wpisz(p.pole, p.odrzucony);
        ASSERT_EQ(s.komunikaty().size(), komunikaty + 1);
        EXPECT_EQ(s.ostatniKomunikat(), p.komunikat);
        EXPECT_EQ(p.pole->pobierzDana(), przyjeta);
    }
    // The last accepted tax number had no country code, so the DE of the first case is still
    // there, and neither refusal changed it.
    EXPECT_EQ(nip->pobierzKod(), "DE");
    EXPECT_EQ(numer->pobierzDana(), Value("FA/8/03/2024/K1"));
    expectNoLeaks();
}

}  // namespace
