// Issuing one invoice from a template in the issue dialog, on the sample company.
#include "harness/test_hooks.h"
#include "tests/fixture.h"

#include "harness/driver.h"
#include "harness/sample_company.h"
#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/biblioteki/Magazyn.h"
#include "host/runtime/messages.h"
#include "host/tables/guards.h"
#include "templates/OknoRealizacjiSzablonu.h"
#include "templates/RealizujSzablonFaktury.h"

namespace {

namespace P = PoleNaglowka;
const char* const TYTUL = "Wprowadzanie nowej faktury na podstawie szablonu";

// Each test works on the sample company as of 15.03.2024. Tests that call otworz get the dialog
// alone, with its result noted in the members below; those that go through RealizujSzablonFaktury
// also exercise the writing and opening of the invoice.
class Wystawienie_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The base SetUp has cleared the date, so it is set again here, before the sample company
        // is built for that day.
        setToday(dzis);
        zbudujPrzykladowaFirme(dzis);
    }

    // The dialog with a callback that notes what it was handed.
    std::shared_ptr<OknoRealizacjiSzablonu> otworz(const std::string& szablon = SZABLON_OBSLUGA) {
        auto d = OknoRealizacjiSzablonu::nowy(szablon);
        // Stands in for the step that writes the invoice, so a press of OK that passes the checks
        // stores nothing. Returning true tells the dialog that the invoice was accepted and it may
        // close.
        d->bOK = [this](const std::shared_ptr<OknoRealizacjiSzablonu>& o) {
            ++wywolania;
            // Noted during the call because afterwards the dialog is closed and the answer would
            // be lost.
            otwarteWCzasieWywolania = !o->isDestroyed();
            przekazane = o->wartosciNaglowka();
            return true;
        };
        return d;
    }
    std::shared_ptr<PoleBazowe> pole(const std::shared_ptr<OknoRealizacjiSzablonu>& d, std::size_t i) {
        return d->Pole[i];
    }
    // A date field is made of separate controls for its parts, and the focus rests on one of them;
    // tests use this to check which part the user is sent to.
    std::shared_ptr<Kontrolka> czesc(const std::shared_ptr<OknoRealizacjiSzablonu>& d, std::size_t i, int c) {
        return d->pole<PoleDaty>(i)->Pole[static_cast<std::size_t>(c)];
    }

    // Mid-March leaves room for an earlier day, month and year, and the date limits in the tests
    // below are counted from it.
    const Date dzis = Date::fromParts(2024, 3, 15);
    Sterownik s;
    int wywolania = 0;
    bool otwarteWCzasieWywolania = false;
    WartosciNaglowkaFaktury przekazane;
};

// Checks both entry points: the writer given an unknown template name, and the dialog created
// directly with an empty one.
TEST_F(Wystawienie_, MissingTemplateGivesItsMessageAndNoDialog) {
    auto pisarz = RealizujSzablonFaktury::nowy();
    pisarz->nazwaSzablonu = "Nie ma takiego";
    pisarz->realizuj();
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Wskazany szablon nie mógł zostać odnaleziony."});
    EXPECT_EQ(s.okno(TYTUL), nullptr);
    EXPECT_TRUE(s.okna().empty());

    auto d = otworz("");
    // nowy still returns an object for the empty name, but one that is already destroyed. Calling
    // ok on it must not reach the callback.
    EXPECT_TRUE(d->isDestroyed());
    d->ok();
    EXPECT_EQ(wywolania, 0);
    EXPECT_TRUE(rekordy("OBROTYD").empty());
    expectNoLeaks();
}

// Follows one invoice from the proposed values through the user's changes to the stored record and
// the document window opened for it.
TEST_F(Wystawienie_, UserIssuesAnInvoiceAndSeesItOpened) {
    auto pisarz = RealizujSzablonFaktury::nowy();
    pisarz->nazwaSzablonu = SZABLON_OBSLUGA;
    pisarz->realizuj();
    auto d = std::dynamic_pointer_cast<OknoRealizacjiSzablonu>(s.aktywne());
    ASSERT_TRUE(d);
    EXPECT_EQ(s.fokus(), pole(d, P::NUMER_FAKTURY));

    // The proposal: the next free number, the template's customer, forms, deadline and value.
    EXPECT_EQ(s.tekst("Numer faktury"), "FA/1/03/2024");
    EXPECT_EQ(s.wartosc("Kontrahent"), Value("ALFA-BUD"));
    EXPECT_EQ(s.tekst("NIP"), "PL 676-526-01-86");
    EXPECT_EQ(s.wartosc("Forma płatności"), Value("przelew 14 dni"));
    // Follows from the 14-day transfer: 15.03.2024 plus 14 days is 29.03.2024.
    EXPECT_EQ(s.wartosc("Termin zapłaty"), Value(dzis + 14));
    // Computed from the template's lines rather than written as a number, so the test holds when
    // the sample prices change.
    const double wartosc = FunkcjeMagazynu::wartoscSzablonuBrutto(SZABLON_OBSLUGA, false);
    EXPECT_EQ(s.wartosc("Wartość faktury"), Value(wartosc));
    EXPECT_EQ(s.wartosc("Kurs"), Value(0.0));

    // Several of these entries also change other fields, which the checks below look at before OK
    // is pressed.
    s.wybierz("Kontrahent", "MEDIKA");
    s.wpisz("Data sprzedaży", "29.02.2024");
    s.wybierz("Forma transportu", "kurier");
    s.wybierz("Forma płatności", "gotówka");
    s.zaznacz("Konto VAT");
    // The day after the typed sale date; 2024 is a leap year, so 29 February exists and is
    // followed by 1 March.
    EXPECT_EQ(s.wartosc("Data dostawy"), Value(Date::fromParts(2024, 3, 1)));
    // Choosing cash fills in the whole value as paid, without the user typing it.
    EXPECT_EQ(s.wartosc("Zapłacono"), Value(wartosc));
    EXPECT_EQ(s.tekst("NIP"), "PL 945-159-08-30");
    EXPECT_EQ(s.wartosc("Konto"), Value("36 1140 2004 7104 9746 5075 2917"));
    s.nacisnij("OK");

    EXPECT_TRUE(s.komunikaty().empty());
    EXPECT_EQ(s.okno(TYTUL), nullptr);
    auto faktury = rekordy("OBROTYD");
    ASSERT_EQ(faktury.size(), 1u);
    // A non-const reference, since operator[] on a map does not work on a const one. A misspelt
    // field name would add an empty value here instead of failing at once.
    auto& f = faktury[0];
    EXPECT_EQ(f["NUMER"], Value(1.0));
    EXPECT_EQ(f["ROK"], Value(2024.0));
    EXPECT_EQ(f["MIESIAC"], Value(3.0));
    // Character fields come back padded to their width, hence the trimming on the right before
    // comparing.
    EXPECT_EQ(trimRight(f["FAKTURA"].text()), "FA/1/03/2024");
    EXPECT_EQ(trimRight(f["NAZWA_SKR"].text()), "MEDIKA");
    EXPECT_EQ(trimRight(f["NAZWA_PEL"].text()), "Przychodnia Lekarska Medika s.c.");
    EXPECT_EQ(trimRight(f["PRZED_HAND"].text()), "Jan Nowak");
    EXPECT_EQ(trimRight(f["NIP"].text()), "945-159-08-30");
    EXPECT_EQ(f["NIP_KOD"], Value("PL"));
    // DATA_DOK holds the sale date and DATA_FAKT the invoice date, so the two differ here.
    EXPECT_EQ(f["DATA_DOK"], Value(Date::fromParts(2024, 2, 29)));
    EXPECT_EQ(f["DATA_FAKT"], Value(dzis));
    // Cash moved the deadline from the proposed 29.03.2024 back to the invoice date.
    EXPECT_EQ(f["TERMIN"], Value(dzis));
    EXPECT_EQ(f["DATA_DOST"], Value(Date::fromParts(2024, 3, 1)));
    EXPECT_EQ(f["WARTOSC_F"], Value(wartosc));
    EXPECT_EQ(f["WARTOSC_Z"], Value(wartosc));
    EXPECT_EQ(trimRight(f["ZAPLATA"].text()), "gotówka");
    EXPECT_EQ(trimRight(f["KONTO"].text()), "36 1140 2004 7104 9746 5075 2917");
    EXPECT_EQ(f["VOK"], Value(true));
    EXPECT_EQ(trimRight(f["VOK_KONTO"].text()), "15 1020 2892 5004 7439 5755 1313");
    // The text names February although the invoice is dated in March.
    EXPECT_EQ(f["OPIS"], Value("Usługi za luty 2024. Prosimy o terminową zapłatę."));
    EXPECT_EQ(rekordy("OBROTYP").size(), 3u);

    ASSERT_EQ(otwarteDokumenty().size(), 1u);
    EXPECT_EQ(otwarteDokumenty()[0].klucz.numer, 1);
    EXPECT_EQ(s.aktywne()->tytul(), "Fakturowanie usług");
    // No areas are allowed here even though the invoice window is still open.
    expectNoLeaks();
}

TEST_F(Wystawienie_, TakenInvoiceNumberIsReplacedByTheNextFreeOne) {
    // With 3 taken the proposal is 4, although 1 and 2 are free: numbering goes on from the
    // highest.
    oznaczNumerZajety(2024, "FA ", 3, 3);
    auto d = otworz();
    EXPECT_EQ(s.tekst("Numer faktury"), "FA/4/03/2024");
    // Only the number is typed; the symbol, month and year are added by the field, as the
    // message's FA/3/03/2024 shows.
    s.wpisz("Numer faktury", "3");
    s.nacisnij("OK");
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Faktura o numerze FA/3/03/2024 już istnieje. Nie można "
                                                       "wprowadzić nowej faktury o takim samym numerze."});
    // The refusal also puts the next free number in the field, so a second press of OK succeeds
    // without typing.
    EXPECT_EQ(s.tekst("Numer faktury"), "FA/4/03/2024");
    EXPECT_EQ(s.fokus(), pole(d, P::NUMER_FAKTURY));
    EXPECT_EQ(wywolania, 0);

    s.nacisnij("OK");
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(przekazane.numerFaktury, "FA/4/03/2024");
    EXPECT_TRUE(d->isDestroyed());
    expectNoLeaks();
}

// The warehouse document number is separate from the invoice number and not shown to the user. The
// records stored here take document numbers 1 and 2 but carry the invoice text "inna", so they do
// not clash with the proposed invoice number.
TEST_F(Wystawienie_, WarehouseDocumentNumberCountsOnFromTheOneFound) {
    for (long n : {1, 2})
        dodajRekord("OBROTYD", {{"ROK", 2024}, {"SYMBOL", "FA "}, {"MIESIAC", 3}, {"NUMER", n}, {"FAKTURA", "inna"}});
    auto d = otworz();
    s.wpisz("Kontrahent", "");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę wypełnić najpierw pole kontrahenta.");
    EXPECT_EQ(s.fokus(), pole(d, P::KONTRAHENT));
    // The press was refused for want of a customer, yet it had already found document number 3,
    // which the dialog keeps.
    EXPECT_EQ(d->numerDokumentu(), 3);

    // With 1 free again the next press still starts from the number it found.
    XQLDELETE("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2}", {Value(2024), Value("FA ")});
    s.wybierz("Kontrahent", "RÓŻA");
    s.nacisnij("OK");
    ASSERT_EQ(wywolania, 1);
    // The callback must run while the dialog is still open, because it reads the header values
    // from it.
    EXPECT_TRUE(otwarteWCzasieWywolania);
    EXPECT_EQ(przekazane.numerDokumentu, 3);
    EXPECT_EQ(przekazane.nazwaKontrahenta, "RÓŻA");
    expectNoLeaks();
}

// The amounts are compared by size once the signs agree: -50 of -100 passes, -150 of -100 is too
// much, and -100 of 100 has the wrong sign. Zero passes for either sign, and so does paying
// exactly the value.
TEST_F(Wystawienie_, AmountPaidAgainstTheInvoiceValue) {
    const std::string wieksza = "Nie można dokonać większej wpłaty niż wartość faktury.";
    const std::string znak = "Kwota zapłaty musi być tego samego znaku co wartość faktury.";
    struct Przypadek {
        const char* zaplacono;
        double wartosc;
        std::string komunikat;
    };
    for (const Przypadek& p :
         {Przypadek{"0", 100, ""}, Przypadek{"0", -100, ""}, Przypadek{"100", 100, ""}, Przypadek{"150", 100, wieksza},
          Przypadek{"-100", 100, znak}, Przypadek{"-50", -100, ""}, Przypadek{"-150", -100, wieksza}}) {
        // The passing cases expect an empty last message, so the log and the call counter must not
        // carry over from the previous case.
        Messages::instance().clear();
        wywolania = 0;
        auto d = otworz();
        // Set straight into the field, which gives round limits such as 100 and -100 independent
        // of the template's lines.
        d->Pole[P::WARTOSC_FAKTURY]->ustawDana(p.wartosc);
        s.wpisz("Zapłacono", p.zaplacono);
        s.nacisnij("OK");
        EXPECT_EQ(s.ostatniKomunikat(), p.komunikat) << p.zaplacono << " of " << p.wartosc;
        EXPECT_EQ(wywolania, p.komunikat.empty() ? 1 : 0) << p.zaplacono << " of " << p.wartosc;
        if (!p.komunikat.empty()) {
            EXPECT_EQ(s.fokus(), pole(d, P::ZAPLACONO));
            // A refused dialog stays open and would be found by expectNoLeaks or get in the way of
            // the next case; an accepted one has closed itself.
            d->destroy();
        }
    }
    expectNoLeaks();
}

// A template of the sample customer paid in cash, whose stored totals no line backs.
void szablonBezPokrycia(const std::string& nazwa) {
    // The stored totals are not zero on purpose: a dialog that relied on them would offer 332
    // where the lines add up to something else.
    dodajRekord("SZABLONF", {{"NAZWA_SZ", nazwa},
                             {"NAZWA_SKR", "ALFA-BUD"},
                             {"ZAPLATA", "gotówka"},
                             {"WARTOSC_D", 270},
                             {"WARTOSC_F", 332}});
}
void liniaSzablonu(const std::string& nazwa, const char* index, double cena, double ilosc) {
    // A line counts as confirmed when its quantity is not zero, so passing 0 for the quantity
    // stores an unconfirmed one.
    dodajRekord("SZABLONT", {{"NAZWA_SZ", nazwa},
                             {"MAGAZYN", "01"},
                             {"INDEX", index},
                             {"CENA", cena},
                             {"ILOSC", ilosc},
                             {"STAWKAVAT", 23}});
}

// Having no lines and having only a line of quantity 0 must end alike: the dialog opens with value
// 0, and OK refuses with one message and writes nothing.
TEST_F(Wystawienie_, ATemplateWithoutConfirmedLinesIsRefusedAtOK) {
    szablonBezPokrycia("Pusty");
    szablonBezPokrycia("Niezatwierdzony");
    // The price alone, 270, must not count: 270 times a quantity of 0 is 0.
    liniaSzablonu("Niezatwierdzony", "HOSTING", 270, 0);
    for (const char* nazwa : {"Pusty", "Niezatwierdzony"}) {
        SCOPED_TRACE(nazwa);
        Messages::instance().clear();
        auto pisarz = RealizujSzablonFaktury::nowy();
        pisarz->nazwaSzablonu = nazwa;
        pisarz->realizuj();
        auto d = s.aktywne();
        ASSERT_EQ(d->tytul(), TYTUL);
        EXPECT_EQ(s.wartosc("Wartość faktury"), Value(0.0));
        s.nacisnij("OK");
        EXPECT_EQ(s.komunikaty(),
                  std::vector<std::string>{"Nie można wystawić faktury: szablon \"" + std::string(nazwa) +
                                           "\" nie ma żadnej pozycji o ilości różnej od zera."});
        EXPECT_FALSE(d->isDestroyed());
        EXPECT_TRUE(rekordy("OBROTYD").empty());
        EXPECT_TRUE(otwarteDokumenty().empty());
        // The refused dialog is still the active window and has to go before the next template's
        // dialog is opened.
        s.nacisnij("Anuluj");
    }
    expectNoLeaks();
}

TEST_F(Wystawienie_, TheValueShownAndCheckedIsTheSumOfTheConfirmedLines) {
    szablonBezPokrycia("Częściowy");
    liniaSzablonu("Częściowy", "HOSTING", 100, 2);
    liniaSzablonu("Częściowy", "KONSULTACJA", 150, 0);
    auto pisarz = RealizujSzablonFaktury::nowy();
    pisarz->nazwaSzablonu = "Częściowy";
    pisarz->realizuj();
    auto d = std::dynamic_pointer_cast<OknoRealizacjiSzablonu>(s.aktywne());
    ASSERT_TRUE(d);
    // 100 × 2 is 200 net, and with 23% VAT 246. The line at 150 has quantity 0 and adds nothing,
    // and the stored 332 is ignored.
    EXPECT_EQ(s.wartosc("Wartość faktury"), Value(246.0));
    EXPECT_EQ(d->wartoscNetto, 200);
    s.wybierz("Forma płatności", "gotówka");
    EXPECT_EQ(s.wartosc("Zapłacono"), Value(246.0));
    // One hundredth above the value, typed with a decimal comma, is already too much; 246 itself
    // would pass.
    s.wpisz("Zapłacono", "246,01");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Nie można dokonać większej wpłaty niż wartość faktury.");

    // Another workstation halves the line while the dialog is open: the new sum is shown and confirmed anew.
    s.wpisz("Zapłacono", "246");
    auto druga = Tables::instance().session().another();
    Tables::instance().asSession(*druga, [] {
        Zapytanie z("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value("Częściowy")});
        ASSERT_TRUE(z.znaleziono());
        // The record lock is held by this guard and released when the lambda ends, before OK is
        // pressed in the dialog.
        BlokadaRekordu b;
        ASSERT_TRUE(b);
        // From 2 to 1: the net sum falls to 100 and the value with VAT to 123.
        FieldPut("ILOSC", 1);
    });
    Messages::instance().clear();
    s.nacisnij("OK");
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Pozycje szablonu \"Częściowy\" zmieniły się od otwarcia "
                                                       "okna i wartość faktury została uaktualniona. Sprawdź kwotę "
                                                       "zapłaty i zatwierdź ponownie."});
    // The first press only updates the value and asks for another look, so nothing is issued at an
    // amount the user has not seen.
    EXPECT_EQ(s.wartosc("Wartość faktury"), Value(123.0));
    s.nacisnij("OK");
    // The amount paid was left at 246, which now exceeds 123, so the ordinary payment check
    // refuses the second press.
    EXPECT_EQ(s.ostatniKomunikat(), "Nie można dokonać większej wpłaty niż wartość faktury.");
    EXPECT_TRUE(rekordy("OBROTYD").empty());

    Messages::instance().clear();
    // Choosing cash again fills in the amount paid from the new value, 123, and OK goes through.
    s.wybierz("Forma płatności", "gotówka");
    s.nacisnij("OK");
    EXPECT_TRUE(s.komunikaty().empty());
    EXPECT_TRUE(d->isDestroyed());
    auto faktury = rekordy("OBROTYD");
    ASSERT_EQ(faktury.size(), 1u);
    EXPECT_EQ(faktury[0]["WARTOSC_F"], Value(123.0));
    // The net sum of the confirmed line, 100 × 1, and not the 270 stored in the template.
    EXPECT_EQ(faktury[0]["WARTOSC_D"], Value(100.0));
    EXPECT_EQ(faktury[0]["WARTOSC_Z"], Value(123.0));
    auto linie = rekordy("OBROTYP");
    ASSERT_EQ(linie.size(), 1u) << "the unconfirmed line stays out";
    EXPECT_EQ(trim(linie[0]["INDEX"].text()), "HOSTING");
    s.zamknij();
    expectNoLeaks();
}

// Walks one dialog through the date checks, correcting the date just refused before trying the
// next. Only the last press gets through, so the callback count stays at 0 until then.
TEST_F(Wystawienie_, DateChecksAndTheirBoundaries) {
    auto d = otworz();
    // An impossible date is refused before any date is compared.
    s.wpisz("Data sprzedaży", "30.02.2024");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę wpisać poprawną datę w polu \"Data sprzedaży\".");
    // The focus goes to the day, the first part of the date to be corrected.
    EXPECT_EQ(s.fokus(), czesc(d, P::DATA_SPRZEDAZY, CzescDaty::Dzien));
    s.wpisz("Data sprzedaży", "15.03.2024");

    // One day before the invoice date of 15.03.2024, the nearest deadline that must be refused.
    s.wpisz("Termin zapłaty", "14.03.2024");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Termin zapłaty nie może być wcześniejszy niż data faktury");
    EXPECT_EQ(s.fokus(), czesc(d, P::TERMIN_ZAPLATY, CzescDaty::Dzien));

    // Delivery 31 days on asks; No keeps the dialog open on the invoice date's day.
    s.wpisz("Termin zapłaty", "15.03.2024");
    // From 15 March to 15 April is 31 days, one over the limit. This is a question and not a
    // refusal, so an answer has to be queued.
    s.wpisz("Data dostawy", "15.04.2024");
    s.odpowiedz(false);
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(),
              "Data faktury nie powinna być wcześniejsza niż 30 dni od daty zakończenia "
              "dostawy/usługi/sprzedaży. Czy jesteś tego pewien i chcesz kontynuować?");
    EXPECT_EQ(s.fokus(), czesc(d, P::DATA_FAKTURY, CzescDaty::Dzien));

    // Another year and month: Yes to the year leads to the month in the same press.
    s.wpisz("Data faktury", "16.02.2023");
    s.wpisz("Termin zapłaty", "16.02.2023");
    Messages::instance().clear();
    // Answers are taken in the order queued: Yes to the year, then No to the month. The focus then
    // lands on the month, the part the user declined to accept.
    s.odpowiedz(true);
    s.odpowiedz(false);
    s.nacisnij("OK");
    EXPECT_EQ(s.komunikaty(),
              (std::vector<std::string>{
                  "Faktura powinna być wprowadzona jedynie w obecnym roku księgowym - 2024. Czy jesteś pewien że "
                  "chcesz kontynuować?",
                  "Faktura powinna być wprowadzona jedynie w obecnym miesiącu księgowym - Marzec. Czy jesteś "
                  "pewien że chcesz kontynuować?"}));
    EXPECT_EQ(s.fokus(), czesc(d, P::DATA_FAKTURY, CzescDaty::Miesiac));
    EXPECT_EQ(wywolania, 0);

    // Deadline on the invoice date and delivery exactly 30 days on pass without a question.
    Messages::instance().clear();
    s.wpisz("Data faktury", "15.03.2024");
    s.wpisz("Termin zapłaty", "15.03.2024");
    // 16 days to the end of March and 14 in April make exactly 30, the longest gap that raises no
    // question.
    s.wpisz("Data dostawy", "14.04.2024");
    s.nacisnij("OK");
    EXPECT_TRUE(s.komunikaty().empty());
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(przekazane.dataDostawy, Date::fromParts(2024, 4, 14));
    expectNoLeaks();
}

// Checks how one field's change reaches others, reading the dialog right after each entry. OK is
// never pressed, so none of the checks made at that point interfere.
TEST_F(Wystawienie_, FieldReactions) {
    // The account holds only spaces, which must count as having none.
    dodajRekord("KLIENT", {{"NAZWA_SKR", "BEZ KONTA"}, {"KONTO", "   "}});
    auto d = otworz(SZABLON_EUR);
    // The euro template: the rate of the day before the invoice date, the currency as the unit.
    const KURS_TABELI dzien = KURSY::zDniaPoprzedzajacego("EUR", dzis);
    // The table's rate is rounded to four places before it is compared, as the dialog keeps it
    // that way.
    EXPECT_EQ(d->kurs(), roundHalfAway(dzien.kurs, 4));
    EXPECT_EQ(d->tabela(), dzien.tabela);
    EXPECT_EQ(d->tabelaZDnia(), dzien.zDnia);
    // The unit ends the displayed text, so its last three characters are enough and the amount
    // does not matter.
    EXPECT_EQ(s.tekst("Wartość faktury").substr(s.tekst("Wartość faktury").size() - 3), "EUR");
    s.wpisz("Data faktury", "12.03.2024");
    // Changing the invoice date looks the rate up again, now for the day before 12.03.2024.
    EXPECT_EQ(d->tabelaZDnia(), KURSY::zDniaPoprzedzajacego("EUR", Date::fromParts(2024, 3, 12)).zDnia);
    EXPECT_EQ(d->opodatkowanoW(), "DE");
    EXPECT_EQ(d->typTransakcji(), 3);

    // Leaving the currency empty gives no rate.
    s.wpisz("Waluta", "");
    // Clicking the rate field asks for the rate again; with no currency the result is 0, not the
    // rate left from EUR.
    s.kliknij("Kurs");
    EXPECT_EQ(d->kurs(), 0);

    // A customer without an account: the default account; a payment form that settles nothing.
    s.wpisz("Zapłacono", "12");
    s.wybierz("Kontrahent", "BEZ KONTA");
    EXPECT_EQ(d->kontoBankowe(), "89 1020 2892 9752 8820 0182 6330");
    EXPECT_EQ(d->bank(), "Bank Przykładowy S.A. O/Kraków");
    s.wybierz("Forma płatności", "przelew 7 dni");
    // The 12 typed above is cleared, because a transfer to be made later means nothing has been
    // paid yet.
    EXPECT_EQ(d->wartoscZaplaty(), 0);
    // Seven days from the typed invoice date, 12.03.2024, and not from today, the 15th, which
    // would give the 22nd.
    EXPECT_EQ(d->terminZaplaty(), Date::fromParts(2024, 3, 19));

    // The VAT account follows its box.
    auto kontoVAT = d->Pole[P::KONTO_VAT];
    // The account field can be used only while its box is ticked.
    EXPECT_FALSE(kontoVAT->isEnabled());
    s.zaznacz("Konto VAT");
    EXPECT_EQ(d->kontoBankoweVAT(), "15 1020 2892 5004 7439 5755 1313");
    s.zaznacz("Konto VAT", false);
    EXPECT_FALSE(kontoVAT->isEnabled());
    // Clearing the box empties the account and its bank as well, so no VAT account lingers unseen;
    // ticking it again brings the default back.
    EXPECT_EQ(d->kontoBankoweVAT(), "");
    EXPECT_EQ(d->bankVAT(), "");
    s.zaznacz("Konto VAT");
    EXPECT_EQ(d->kontoBankoweVAT(), "15 1020 2892 5004 7439 5755 1313");
    expectNoLeaks();
}

TEST_F(Wystawienie_, CancellingWritesNothing) {
    // Once with the cancel button and once by closing the window; both must leave no record,
    // document, window or question behind.
    for (bool przyciskiem : {true, false}) {
        auto pisarz = RealizujSzablonFaktury::nowy();
        pisarz->nazwaSzablonu = SZABLON_OBSLUGA;
        pisarz->realizuj();
        auto d = s.aktywne();
        ASSERT_EQ(d->tytul(), TYTUL);
        if (przyciskiem)
            s.nacisnij("Anuluj");
        else
            s.zamknij();
        EXPECT_TRUE(d->isDestroyed());
    }
    EXPECT_TRUE(rekordy("OBROTYD").empty());
    EXPECT_TRUE(otwarteDokumenty().empty());
    EXPECT_TRUE(s.okna().empty());
    EXPECT_TRUE(s.komunikaty().empty());
    expectNoLeaks();
}

// Simulates two races that the dialog's own checks cannot catch: the visible invoice number, and
// then the hidden document number, is taken after OK has checked them and before the invoice is
// written. The first needs the user's consent to a new number, while the second is resolved
// silently.
TEST_F(Wystawienie_, ANumberTakenElsewhereBeforeTheWriteKeepsTheDialogOpenAsTyped) {
    auto pisarz = RealizujSzablonFaktury::nowy();
    pisarz->nazwaSzablonu = SZABLON_OBSLUGA;
    pisarz->realizuj();
    auto d = std::dynamic_pointer_cast<OknoRealizacjiSzablonu>(s.aktywne());
    ASSERT_TRUE(d);
    s.wybierz("Kontrahent", "MEDIKA");
    s.wybierz("Forma płatności", "gotówka");
    // Another workstation stores an invoice after the dialog's checks passed and before the write.
    auto druga = Tables::instance().session().another();
    // The real callback is copied before it is replaced, so the wrapper below can still write the
    // invoice.
    auto prawdziwy = d->bOK;
    // A std::function, so that a different intrusion can be put in place for the second press.
    std::function<void()> wtracenie = [&] {
        Tables::instance().asSession(*druga, [] {
            dodajRekord("OBROTYD", {{"ROK", 2024},
                                    {"SYMBOL", "FA "},
                                    {"MIESIAC", 3},
                                    {"NUMER", 9},
                                    {"NAZWA_SKR", "OBCY"},
                                    {"FAKTURA", "FA/1/03/2024"}});
        });
    };
    // The real callback is captured by value but the intrusion by reference, so assigning
    // wtracenie later changes what the next press of OK runs.
    d->bOK = [&, prawdziwy](const std::shared_ptr<OknoRealizacjiSzablonu>& o) {
        if (wtracenie) wtracenie();
        return prawdziwy(o);
    };
    s.nacisnij("OK");
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Faktura o numerze FA/1/03/2024 już istnieje. Nie można "
                                                       "wprowadzić nowej faktury o takim samym numerze."});
    EXPECT_FALSE(d->isDestroyed());
    // The number moves on to 2 but the dialog stays open, so the user sees it and confirms it with
    // another press; the typed customer and payment form are kept.
    EXPECT_EQ(s.tekst("Numer faktury"), "FA/2/03/2024");
    EXPECT_EQ(s.fokus(), pole(d, P::NUMER_FAKTURY));
    EXPECT_EQ(s.wartosc("Kontrahent"), Value("MEDIKA"));
    EXPECT_EQ(s.wartosc("Forma płatności"), Value("gotówka"));
    EXPECT_EQ(rekordy("OBROTYD").size(), 1u) << "only the other workstation's invoice";
    EXPECT_TRUE(otwarteDokumenty().empty());

    // Now the hidden warehouse-document number OK found goes: another is found, unseen.
    Messages::instance().clear();
    wtracenie = [&] {
        Tables::instance().asSession(*druga, [&] {
            // numerDokumentu is read only when OK runs the callback, so the record takes exactly
            // the number the dialog is about to use. The invoice text "inna" keeps the visible
            // number free, which is why no message is expected.
            dodajRekord("OBROTYD", {{"ROK", 2024},
                                    {"SYMBOL", "FA "},
                                    {"MIESIAC", 3},
                                    {"NUMER", d->numerDokumentu()},
                                    {"NAZWA_SKR", "OBCY"},
                                    {"FAKTURA", "inna"}});
        });
    };
    s.nacisnij("OK");
    EXPECT_TRUE(s.komunikaty().empty());
    EXPECT_TRUE(d->isDestroyed());
    auto faktury = rekordy("OBROTYD");
    // The two records of the other workstation and then the user's invoice, which comes last
    // because records are read in the order stored.
    ASSERT_EQ(faktury.size(), 3u);
    EXPECT_EQ(trimRight(faktury[2]["FAKTURA"].text()), "FA/2/03/2024");
    // The first intrusion stored 9, the highest number, so the replacement is 9 + 1 and not the
    // first gap.
    EXPECT_EQ(faktury[2]["NUMER"], Value(10.0)) << "the next after the highest stored";
    EXPECT_EQ(trimRight(faktury[2]["NAZWA_SKR"].text()), "MEDIKA");
    ASSERT_EQ(otwarteDokumenty().size(), 1u);
    s.zamknij();
    expectNoLeaks();
}

// The proposed rate may be overwritten by hand, so OK must check it again: 0 is refused with the
// focus on the rate, and nothing is handed over.
TEST_F(Wystawienie_, AForeignCurrencyNeedsARateAboveZero) {
    auto d = otworz(SZABLON_EUR);
    s.wpisz("Kurs", "0");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę podać kurs waluty EUR większy od zera.");
    EXPECT_EQ(s.fokus(), pole(d, P::KURS));
    EXPECT_EQ(wywolania, 0);
    // Typed with a decimal comma, it must reach the callback as 4.25, which a double holds
    // exactly, so a plain comparison is enough.
    s.wpisz("Kurs", "4,25");
    s.nacisnij("OK");
    EXPECT_EQ(wywolania, 1);
    EXPECT_EQ(przekazane.kurs, 4.25);
    expectNoLeaks();
}

}  // namespace
