// The common invoice header of a subscription run, on the sample company.
#include "tests/fixture.h"

#include "harness/driver.h"
#include "harness/sample_company.h"
#include "host/biblioteki/DaneReferencyjne.h"
#include "host/runtime/messages.h"
#include "subscriptions/EdycjaNaglowkaAbonamentu.h"

namespace {

namespace P = PoleNaglowka;
// Window title by which the driver tells whether the dialog is still open.
const char* const TYTUL = "Wystawianie faktur";

class NaglowekRealizacji_ : public HostTest {
protected:
    // The order matters: the base fixture first, then the date, then the sample company, which is
    // built for that same date.
    void SetUp() override {
        HostTest::SetUp();
        setToday(dzis);
        zbudujPrzykladowaFirme(dzis);
    }
    // A subscription on the sample template: every 30 days, last run on 20 February 2024.
    void abonament(const std::string& uwagi = "", double typ = 1, double dzien = 30,
                   Date ostatnia = Date::fromParts(2024, 2, 20)) {
        // The number is fixed at 1, which otworz() uses by default, so a test must delete the
        // record before adding another.
        dodajRekord("ABONR", {{"NUMER", 1},
                              {"NAZWA", "Obsługa biura"},
                              {"NAZWA_SZ", SZABLON_OBSLUGA},
                              {"TYP_CYKL", typ},
                              {"DZIEN", dzien},
                              {"DATA_OSTR", ostatnia},
                              {"UWAGI", uwagi}});
    }
    // Opens the dialog with a callback that records what is handed over. A test counts the calls
    // in wywolania and inspects the values in rekord.
    std::shared_ptr<EdycjaNaglowkaAbonamentu> otworz(const std::string& szablon = SZABLON_OBSLUGA, double numer = 1) {
        auto d = EdycjaNaglowkaAbonamentu::nowy(szablon, numer);
        // The callback is stored in the dialog itself, so it holds only a weak pointer; a shared
        // one would make the dialog keep itself alive.
        d->bOK = [this,
                  w = std::weak_ptr<EdycjaNaglowkaAbonamentu>(d)](const std::shared_ptr<StrukturaSzablonu>& wartosci) {
            ++wywolania;
            auto o = w.lock();
            // Sampled during the call: true only if the dialog is already destroyed and no window
            // with its title remains.
            zamknietyPrzedWywolaniem = o && o->isDestroyed() && !Sterownik().okno(TYTUL);
            rekord = wartosci;
        };
        return d;
    }
    // Reaches one part of a date field, such as its day or month, because focus lands on a part
    // and not on the whole field.
    std::shared_ptr<Kontrolka> czesc(const std::shared_ptr<EdycjaNaglowkaAbonamentu>& d, std::size_t i, int c) {
        return d->pole<PoleDaty>(i)->Pole[static_cast<std::size_t>(c)];
    }

    const Date dzis = Date::fromParts(2024, 3, 15);
    Sterownik s;
    int wywolania = 0;
    bool zamknietyPrzedWywolaniem = false;
    std::shared_ptr<StrukturaSzablonu> rekord;
};

TEST_F(NaglowekRealizacji_, RemarksOfTheSubscriptionElseOfTheTemplate) {
    const std::string szablonu = "Usługi za $miesiac_rok_sprzedazy$. Prosimy o terminową zapłatę.";
    // A remark on the subscription wins; one made only of spaces counts as empty and falls back to
    // the template's. When both are blank the result is blank.
    for (auto [abonamentu, szablon, oczekiwane] :
         {std::tuple{"Płatne z góry.", SZABLON_OBSLUGA, "Płatne z góry."},
          std::tuple{"  ", SZABLON_OBSLUGA, szablonu.c_str()}, std::tuple{"", SZABLON_SZKOLENIE, ""}}) {
        // Clears the previous pass's subscription and the training template, so the records added
        // below are the only ones with their keys.
        XQLDELETE("FROM ABONR WHERE NUMER={1}", {Value(1)});
        XQLDELETE("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value(SZABLON_SZKOLENIE)});
        dodajRekord("SZABLONF", {{"NAZWA_SZ", SZABLON_SZKOLENIE}, {"UWAGI", ""}});
        abonament(abonamentu);
        auto d = otworz(szablon);
        EXPECT_EQ(d->uwagi(), oczekiwane) << abonamentu;
        d->destroy();
    }
    expectNoLeaks();
}

TEST_F(NaglowekRealizacji_, ProposesTheNextRunDateAndHandsOverAClosedDialogsValues) {
    abonament();
    auto d = otworz();
    ASSERT_EQ(s.aktywne(), d);
    // The last run on 20 February plus 30 days; 2024 is a leap year, so this is 21 March.
    const Date nastepna = Date::fromParts(2024, 3, 21);
    for (const char* data : {"Data faktury", "Data sprzedaży", "Data dostawy"})
        EXPECT_EQ(s.wartosc(data), Value(nastepna));
    // The 14 days come from the proposed payment form, counted from the invoice date and not from
    // today: 4 April.
    EXPECT_EQ(s.wartosc("Termin zapłaty"), Value(nastepna + 14));
    EXPECT_EQ(s.wartosc("Forma płatności"), Value("przelew 14 dni"));
    EXPECT_FALSE(d->Pole[P::TYP_TRANSAKCJI]->isEnabled());
    EXPECT_FALSE(d->Pole[P::OPODATKOWANO_W]->isEnabled());
    EXPECT_FALSE(d->Pole[P::ZAPLACONO]->isEnabled());
    // The driver refuses to type into a disabled field, as a user could not either.
    EXPECT_THROW(s.wpisz("Zapłacono", "10"), BladSterownika);
    // These positions hold no control at all in this dialog, so code that walks Pole has to expect
    // null pointers.
    for (std::size_t i : {P::KONTRAHENT, P::NUMER_FAKTURY, std::size_t{8}, std::size_t{9}, P::NIP})
        EXPECT_FALSE(d->Pole[i]) << i;

    // Its reactions are the issue dialog's.
    s.wybierz("Forma płatności", "gotówka");
    const double wartosc = FunkcjeMagazynu::wartoscSzablonuBrutto(SZABLON_OBSLUGA, false);
    // Cash means paid at once: the template's gross total becomes the paid amount and the due date
    // moves back to the invoice date.
    EXPECT_EQ(s.wartosc("Zapłacono"), Value(wartosc));
    EXPECT_EQ(s.wartosc("Termin zapłaty"), Value(nastepna));
    s.wybierz("Forma transportu", "poczta");
    s.wybierz("Waluta", "EUR");
    s.zaznacz("Konto VAT");
    // F2 accepts the dialog just as the OK button does.
    EXPECT_TRUE(s.klawisz(Klawisz::F2));

    EXPECT_TRUE(s.komunikaty().empty());
    ASSERT_EQ(wywolania, 1);
    // The dialog must be gone before its values are handed over, so the receiver never runs
    // beneath an open window.
    EXPECT_TRUE(zamknietyPrzedWywolaniem);
    EXPECT_EQ(rekord->NIP, "");
    // The two codes keep their width of two spaces when blank, unlike the tax number, which is an
    // empty string.
    EXPECT_EQ(rekord->kodNIPu, "  ");
    EXPECT_EQ(rekord->opodatkowanoW, "  ");
    EXPECT_EQ(rekord->dataFaktury, nastepna);
    EXPECT_EQ(rekord->dataDokumentu, nastepna);
    // Choosing the post moved delivery three days past the invoice date, to 24 March.
    EXPECT_EQ(rekord->dataDostawy, nastepna + 3);
    EXPECT_EQ(rekord->terminZaplaty, nastepna);
    EXPECT_EQ(rekord->formaPlatnosci, "gotówka");
    EXPECT_EQ(rekord->formaTransportu, "poczta");
    EXPECT_EQ(rekord->wartoscZaplaty, wartosc);
    EXPECT_EQ(rekord->waluta, "EUR");
    // The rate belongs to the day before the proposed invoice date, not before today, and is kept
    // to four decimal places.
    const KURS_TABELI kurs = KURSY::zDniaPoprzedzajacego("EUR", nastepna);
    EXPECT_EQ(rekord->kurs, roundHalfAway(kurs.kurs, 4));
    EXPECT_EQ(rekord->tabela, kurs.tabela);
    EXPECT_EQ(rekord->tabelaZDnia, kurs.zDnia);
    EXPECT_EQ(rekord->typTransakcji, 0);
    EXPECT_EQ(rekord->kontoBankowe, "89 1020 2892 9752 8820 0182 6330");
    EXPECT_TRUE(rekord->czyOsobneKontoVAT);
    EXPECT_EQ(rekord->kontoBankoweVAT, "15 1020 2892 5004 7439 5755 1313");
    EXPECT_EQ(rekord->uwagi, "Usługi za $miesiac_rok_sprzedazy$. Prosimy o terminową zapłatę.");
    // The document key and the customer wait for the run.
    EXPECT_EQ(rekord->symbolDokumentu, "   ");
    // Zero and the blank symbol mean that no document number has been assigned at this point.
    EXPECT_EQ(rekord->numerDokumentu, 0);
    EXPECT_EQ(rekord->nazwaKontrahenta, "");
    EXPECT_EQ(rekord->daneKontrahenta, KONTRAHENT::pusteDane());
    EXPECT_EQ(rekord->wartoscBrutto, wartosc);
    expectNoLeaks();
}

TEST_F(NaglowekRealizacji_, ChecksStopWithTheirMessageAndFocus) {
    // Day 10 of each month after a run on 10 March: 10 April, outside the accounting month.
    abonament("", 2, 10, Date::fromParts(2024, 3, 10));
    auto d = otworz();
    // The proposed date may itself fail the checks: the dialog offers 10 April although March is
    // the accounting month, and objects only on OK.
    EXPECT_EQ(s.wartosc("Data faktury"), Value(Date::fromParts(2024, 4, 10)));
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Faktura może być wprowadzona jedynie w obecnym miesiącu księgowym - Marzec. "
              "Jeżeli chcesz wprowadzić fakturę w innym miesiącu, zmień miesiąc księgowy.");
    EXPECT_EQ(s.fokus(), czesc(d, P::DATA_FAKTURY, CzescDaty::Miesiac));

    // The date is now 10 April 2023, wrong in both year and month. The year's message appears, so
    // the year is checked first.
    s.wpisz(czesc(d, P::DATA_FAKTURY, CzescDaty::Rok), "2023");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Faktura może być wprowadzona jedynie w obecnym roku księgowym - 2024. "
              "Jeżeli chcesz wprowadzić fakturę w innym roku zmień rok księgowy.");
    EXPECT_EQ(s.fokus(), czesc(d, P::DATA_FAKTURY, CzescDaty::Rok));

    // Puts the invoice date back inside March 2024, so the due date one day earlier is the next
    // thing to be refused.
    s.wpisz("Data faktury", "29.03.2024");
    s.wpisz("Termin zapłaty", "28.03.2024");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Termin zapłaty nie może być wcześniejszy niż data faktury");
    EXPECT_EQ(s.fokus(), czesc(d, P::TERMIN_ZAPLATY, CzescDaty::Dzien));

    // The due date is still too early here, yet the missing delivery date is reported: dates must
    // be complete before they are compared.
    s.wpisz("Data dostawy", "");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę wpisać poprawną datę w polu \"Data dostawy\".");
    EXPECT_EQ(s.fokus(), czesc(d, P::DATA_DOSTAWY, CzescDaty::Dzien));

    // Both date errors are repaired first, otherwise they would hide the check of the payment
    // form.
    s.wpisz("Data dostawy", "29.03.2024");
    s.wpisz("Termin zapłaty", "29.03.2024");
    s.wpisz("Forma płatności", "");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę wypełnić pole formy płatności");
    EXPECT_EQ(s.fokus(), d->Pole[P::FORMA_PLATNOSCI]);

    // A foreign currency without a rate would be stored at 0.
    s.wybierz("Forma płatności", "gotówka");
    s.wybierz("Waluta", "EUR");
    // Choosing EUR can fill in a rate, so zero is typed afterwards.
    s.wpisz("Kurs", "0");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę podać kurs waluty EUR większy od zera.");
    EXPECT_EQ(s.fokus(), d->Pole[P::KURS]);
    // None of the refused attempts handed values over or closed the dialog; the user can correct
    // the entry and press OK again.
    EXPECT_EQ(wywolania, 0);
    EXPECT_FALSE(d->isDestroyed());
    // The decimal comma is accepted: "4,3" is stored as 4.3.
    s.wpisz("Kurs", "4,3");
    s.nacisnij("OK");
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(rekord->kurs, 4.3);
    expectNoLeaks();
}

TEST_F(NaglowekRealizacji_, MissingSubscriptionOrTemplateHandsNothingOver) {
    // No subscription has been stored yet. The call still returns an object, but one already
    // destroyed, after a single message.
    auto bezAbonamentu = otworz();
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Wskazany abonament nie mógł zostać odnaleziony."});
    EXPECT_TRUE(bezAbonamentu->isDestroyed());

    abonament();
    // The next check compares the complete message list, so the earlier message has to be cleared.
    Messages::instance().clear();
    auto bezSzablonu = otworz("Nie ma takiego");
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Wskazany szablon nie mógł zostać odnaleziony."});
    EXPECT_TRUE(bezSzablonu->isDestroyed());
    EXPECT_TRUE(s.okna().empty());

    // The template deleted while the dialog is open: its message, the dialog closes, nothing is handed over.
    Messages::instance().clear();
    auto d = otworz();
    // The template existed when the dialog opened, so this shows that OK looks it up again and
    // does not rely on the first lookup.
    XQLDELETE("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value(SZABLON_OBSLUGA)});
    s.nacisnij("OK");
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Wskazany szablon nie mógł zostać odnaleziony."});
    EXPECT_TRUE(d->isDestroyed());

    // Cancelling hands nothing over either.
    dodajRekord("SZABLONF", {{"NAZWA_SZ", SZABLON_OBSLUGA}});
    // The template was deleted above and is stored again with its name alone, which is enough to
    // open the dialog.
    otworz();
    s.nacisnij("Anuluj");
    EXPECT_TRUE(s.okna().empty());
    // The counter covers the whole test: neither the failed openings, the deleted template nor the
    // cancellation called back.
    EXPECT_EQ(wywolania, 0);
    expectNoLeaks();
}

}  // namespace
