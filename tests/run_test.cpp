/*
 * Runs a subscription's invoicing against a small seeded database and checks the records, messages
 * and windows it leaves. A run passes through a header dialog, a customer window, a numbering list
 * and a print window; realizuj enters at the first, wyborKontrahentow at the second, and
 * utworzFaktury goes straight to the write with a list made by the test. The seed dates the last
 * run in February and the tests run in March, so a record's date tells whether a run reached it. A
 * second session on the same database acts as another workstation that holds locks, takes numbers
 * or starts a run of its own, and triggers make the database refuse chosen records.
 */
#include <map>

#include "harness/driver.h"
#include "harness/test_hooks.h"
#include "host/biblioteki/Magazyn.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/okna/core.h"
#include "host/runtime/messages.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"
#include "subscriptions/RealizujAbonament.h"
#include "subscriptions/WierszWyboruKontrahenta.h"
#include "templates/StrukturaSzablonu.h"
#include "tests/fixture.h"

namespace {

const Date MARZEC = Date::fromParts(2025, 3, 14);
// Where a test still finds this date after a run, the record was left alone.
const Date LUTY = Date::fromParts(2025, 2, 14);

// Rows carry the customer's name padded to 15 characters, the form in which the history record
// gives it back.
std::string skr(const std::string& n) { return padRight(n, 15); }

Wiersz automatyczny(const std::string& n) { return WierszNumeracji::automatyczny(skr(n)); }
// Text and document key are built from the same number, so they agree: reczny("BETA", 1) has the
// text FA/1/03/2025 and the key 2025, "FA ", 3, 1.
Wiersz reczny(const std::string& n, long numer) {
    return WierszNumeracji::reczny(skr(n), NUMERACJAFAKTUR::tekstNumeru(2025, "FA ", 3, numer),
                                   {2025, "FA ", 3, numer});
}

// A stored invoice of someone else, with its own invoice number and document number.
void obcaFaktura(long numerFaktury, long numerDokumentu) {
    // The two numbers can differ on purpose. obcaFaktura(1, 2) takes the invoice text of number 1
    // and the document key of number 2, so a search by either alone misses one of them. The name
    // OBCY is what faktury() filters out.
    dodajRekord("OBROTYD", {{"ROK", 2025},
                            {"SYMBOL", "FA "},
                            {"MIESIAC", 3},
                            {"NUMER", numerDokumentu},
                            {"NAZWA_SKR", "OBCY"},
                            {"FAKTURA", NUMERACJAFAKTUR::tekstNumeru(2025, "FA ", 3, numerFaktury)}});
}

// Seeds subscription 1 with three customers and a template of one line, 100 net and 123 gross, so
// a written invoice has one line and a total known beforehand.
class Run_ : public HostTest {
protected:
    Sterownik s;

    void SetUp() override {
        HostTest::SetUp();
        setToday(MARZEC);
        dodajUslugeAbonamentu();
        // These totals match the line below, 100 × 1 plus 23%. Tests that need them to disagree
        // change them themselves.
        dodajRekord("SZABLONF", {{"NAZWA_SZ", "Serwis"},
                                 {"CENA_BRT", false},
                                 {"WARTOSC_D", 100},
                                 {"WARTOSC_F", 123},
                                 {"ZAPLATA", "Przelew 14 dni"},
                                 {"TRANSPORT", "Kurier"}});
        dodajRekord("SZABLONT", {{"NAZWA_SZ", "Serwis"},
                                 {"MAGAZYN", "01"},
                                 {"INDEX", "ABON-1"},
                                 {"NAZWA", "Abonament za $miesiac$"},
                                 {"CENA", 100},
                                 {"ILOSC", 1},
                                 {"STAWKAVAT", 23}});
        dodajKlientaAlfa();
        // BETA and GAMMA have no address or salesman, and DELTA gets no customer record at all,
        // which the test of a missing customer relies on.
        dodajRekord("KLIENT", {{"NAZWA_SKR", "BETA"}, {"NAZWA_PEL", "Beta SA"}, {"NIP", "6760000002"}});
        dodajRekord("KLIENT", {{"NAZWA_SKR", "GAMMA"}, {"NAZWA_PEL", "Gamma s.c."}, {"NIP", "6760000003"}});
        dodajRekord("ABONR", {{"NUMER", 1},
                              {"NAZWA", "Serwis miesięczny"},
                              {"TYP_CYKL", 1},
                              {"DZIEN", 30},
                              {"NAZWA_SZ", "Serwis"},
                              {"DATA_OSTR", LUTY}});
        // Listed by order 1: another subscription's customer follows and ends the list.
        for (const char* n : {"GAMMA", "ALFA", "BETA"})
            dodajRekord("ABON", {{"NUMER", 1}, {"NAZWA_SKR", n}, {"DATA_OSTR", LUTY}});
        dodajRekord("ABON", {{"NUMER", 2}, {"NAZWA_SKR", "DELTA"}});
    }

    // Gives a new run with each call. The template name is set here because realizuj, which would
    // fill it in from the subscription, is skipped by many tests.
    std::shared_ptr<RealizujAbonament> run() {
        auto r = RealizujAbonament::nowy();
        r->numer = 1;
        r->nazwaSzablonu = "Serwis";
        return r;
    }
    static std::shared_ptr<StrukturaSzablonu> wartosci(const std::string& szablon = "Serwis") {
        auto w = StrukturaSzablonu::nowy(szablon);
        w->dataFaktury = MARZEC;
        return w;
    }
    // The caller can keep the list and read its rows after the run, which writes the numbers it
    // gave back into them.
    static std::shared_ptr<Przegladarka> lista(std::vector<Wiersz> wiersze) {
        auto l = Przegladarka::nowy(nullptr);
        l->aArray = noweWiersze(std::move(wiersze));
        return l;
    }
    // The run's invoices (not the stored ones of others) as customer → invoice number text.
    static std::vector<std::pair<std::string, std::string>> faktury() {
        std::vector<std::pair<std::string, std::string>> out;
        // OBCY records are skipped, so an empty result means that the run wrote nothing, not that
        // the table is empty.
        for (auto& f : rekordy("OBROTYD"))
            if (trim(f["NAZWA_SKR"].text()) != "OBCY") {
                // In "FA/8/03/2025" the text "/8/" starts at position 2, right after the symbol.
                // Each use of this helper thus also checks that NUMER and the invoice text carry
                // the same number.
                EXPECT_EQ(f["FAKTURA"].text().find("/" + StrTrim(f["NUMER"].number()) + "/"), 2u)
                    << "the document number is the invoice's number";
                out.emplace_back(trim(f["NAZWA_SKR"].text()), trim(f["FAKTURA"].text()));
            }
        return out;
    }
    // Last-run dates of the customers of subscription 1.
    static std::map<std::string, Date> datyKontrahentow() {
        std::map<std::string, Date> out;
        for (auto& a : rekordy("ABON"))
            if (a["NUMER"].number() == 1) out[trim(a["NAZWA_SKR"].text())] = a["DATA_OSTR"].date();
        return out;
    }
    // Reads the first record, which is subscription 1 because SetUp inserts it first.
    static Date dataAbonamentu() { return rekordy("ABONR").at(0)["DATA_OSTR"].date(); }
    std::vector<std::string> wierszeListy(const std::shared_ptr<PrzegladarkaBazowa>& p) { return wierszeWidoku(s, p); }
    // Through the customer window (all ticked) to the numbering list, whose row at that position then
    // gets the proposed manual number; the list, still open.
    std::shared_ptr<PrzegladarkaBazowa> recznyNumerWLiscie(const std::shared_ptr<RealizujAbonament>& r, long wiersz) {
        // Rows count from 1 here, whereas the vector from wierszeListy counts from 0: row 1 is
        // element 0, ALFA.
        r->wyborKontrahentow(wartosci());
        s.nacisnij("OK");
        auto p = s.przegladarka();
        s.wybierzWiersz(p, wiersz);
        EXPECT_EQ(s.aktywne()->tytul(), "Edycja numeru faktury");
        // No number is typed in. The dialog proposes the first free one, which is 1 while no
        // invoice is stored.
        s.wybierz("Typ numeracji", "Ręczna");
        s.nacisnij("OK");
        return p;
    }
};

TEST_F(Run_, ThreeCustomersOneUntickedThroughTheWindows) {
    auto r = run();
    // A weak reference watches the run's lifetime without prolonging it.
    std::weak_ptr<RealizujAbonament> slad = r;
    ASSERT_TRUE(r->wyborKontrahentow(wartosci()));
    // From here on the run is kept alive by its windows alone, as in the program once the call
    // that opened them has returned.
    r.reset();

    auto wybor = s.aktywne();
    ASSERT_EQ(wybor->tytul(), "Wybierz kontrahentów");
    auto p = s.przegladarka();
    // The window sorts by name, though the records were inserted as GAMMA, ALFA, BETA.
    EXPECT_EQ(wierszeListy(p), (std::vector<std::string>{"[x]|ALFA", "[x]|BETA", "[x]|GAMMA"}));
    // Choosing a row switches its tick, so BETA, the second row, is now left out.
    s.wybierzWiersz(p, 2);
    auto narysowane = s.wiersze(p);
    EXPECT_EQ(narysowane[1].komorki[0], "[ ]");
    // An unticked row is drawn in red and a ticked one in black, both on the default background.
    EXPECT_EQ(narysowane[1].kolory[1], (Kolory{std::nullopt, RGB(217, 83, 79)}));
    EXPECT_EQ(narysowane[2].kolory[0], (Kolory{std::nullopt, 0L}));
    s.nacisnij("OK");
    EXPECT_TRUE(wybor->isDestroyed());

    auto numery = s.aktywne();
    ASSERT_EQ(numery->tytul(), "Wybierz numery faktur");
    EXPECT_EQ(wierszeListy(s.przegladarka()), (std::vector<std::string>{"ALFA|Automatyczny", "GAMMA|Automatyczny"}));
    EXPECT_FALSE(slad.expired()) << "the run lives while its window refers to it";
    // F2 has to do the same as pressing OK.
    s.klawisz(Klawisz::F2);
    EXPECT_TRUE(numery->isDestroyed());

    // BETA uses up no number: GAMMA follows ALFA directly with 2.
    EXPECT_EQ(faktury(),
              (std::vector<std::pair<std::string, std::string>>{{"ALFA", "FA/1/03/2025"}, {"GAMMA", "FA/2/03/2025"}}));
    auto historia = rekordy("ABONH");
    ASSERT_EQ(historia.size(), 2u);
    // The names and the symbol are compared with their trailing blanks, since these are part of
    // the value read back.
    std::map<std::string, Value> pierwszy = {{"NUMER", 1.0},  {"NAZWA_SKR", skr("ALFA")}, {"DATA", MARZEC},
                                             {"ROK", 2025.0}, {"SYMBOL", "FA "},          {"MIESIAC", 3.0},
                                             {"NUMER_D", 1.0}};
    for (const auto& [k, v] : pierwszy) EXPECT_EQ(historia[0][k], v) << k;
    EXPECT_EQ(trim(historia[1]["NAZWA_SKR"].text()), "GAMMA");
    EXPECT_EQ(historia[1]["NUMER_D"].number(), 2);
    EXPECT_EQ(datyKontrahentow(), (std::map<std::string, Date>{{"ALFA", MARZEC}, {"BETA", LUTY}, {"GAMMA", MARZEC}}));
    // The last ABON record is DELTA's, which never had a date.
    EXPECT_TRUE(rekordy("ABON").back()["DATA_OSTR"].date().empty()) << "another subscription's customer";
    EXPECT_EQ(dataAbonamentu(), MARZEC);

    // The progress window is already closed by now but stays in the list of those created. Its
    // steps are counted from the rows to write, 2, not from the 3 customers.
    const auto& postep = OKNOPOSTEPU::utworzone().back();
    EXPECT_EQ(postep->tekst(), "Trwa generowanie faktur");
    EXPECT_EQ(postep->kroki(), 2);
    EXPECT_EQ(postep->wykonane(), 2);
    EXPECT_TRUE(postep->isDestroyed());

    auto druk = s.aktywne();
    ASSERT_EQ(druk->tytul(), "Drukowanie faktur");
    // The print window lists written invoices, with none ticked at first.
    EXPECT_EQ(wierszeListy(s.przegladarka()),
              (std::vector<std::string>{"[ ]|ALFA|FA/1/03/2025", "[ ]|GAMMA|FA/2/03/2025"}));
    EXPECT_TRUE(s.komunikaty().empty());
    s.zamknij();
    EXPECT_TRUE(s.okna().empty());
    // With the last window closed nothing may refer to the run; a callback holding it in a cycle
    // would keep it alive and fail here.
    EXPECT_TRUE(slad.expired()) << "a window still holds the run";
    expectNoLeaks();
}

TEST_F(Run_, NumbersFollowTheRowsAndSkipTakenOnes) {
    // One list of rows run against one set of stored invoices, with the numbers each customer
    // should end up with.
    struct Przypadek {
        const char* opis;
        std::vector<std::pair<long, long>> obce;  // invoice number, document number
        std::vector<Wiersz> wiersze;
        std::vector<std::pair<std::string, std::string>> oczekiwane;
    };
    // In the second case BETA's manual 1 counts as taken before it is written, so ALFA gets 2 and
    // GAMMA 3. In the third, text 1 is taken and so is document key 2, so ALFA moves on to 3 and
    // BETA gets 4.
    const std::vector<Przypadek> przypadki = {
        {"all automatic after a stored invoice",
         {{7, 7}},
         {automatyczny("ALFA"), automatyczny("BETA"), automatyczny("GAMMA")},
         {{"ALFA", "FA/8/03/2025"}, {"BETA", "FA/9/03/2025"}, {"GAMMA", "FA/10/03/2025"}}},
        {"an automatic row skips the number a later manual row holds",
         {},
         {automatyczny("ALFA"), reczny("BETA", 1), automatyczny("GAMMA")},
         {{"ALFA", "FA/2/03/2025"}, {"BETA", "FA/1/03/2025"}, {"GAMMA", "FA/3/03/2025"}}},
        {"an automatic row whose document key is taken is renumbered",
         {{1, 2}},
         {automatyczny("ALFA"), automatyczny("BETA")},
         {{"ALFA", "FA/3/03/2025"}, {"BETA", "FA/4/03/2025"}}},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        // Without this the next case would number on from the invoices of the one before, 11
        // instead of 2. The customers' dates stay moved, which does not matter as utworzFaktury
        // takes its rows as given.
        Tables::instance().session().exec("DELETE FROM OBROTYD");
        for (auto [f, d] : c.obce) obcaFaktura(f, d);
        auto l = lista(c.wiersze);
        EXPECT_TRUE(run()->utworzFaktury(wartosci(), l));
        EXPECT_EQ(faktury(), c.oczekiwane);
        // The run turns an automatic row into a manual one holding the number it was given.
        for (const auto& w : *l->aArray)
            EXPECT_TRUE(WierszNumeracji(w).jestReczny()) << "every row is manual after the run";
        EXPECT_TRUE(s.komunikaty().empty());
        // The print window of a case has to go before the next one opens another of the same
        // title.
        s.zamknij(s.okno("Drukowanie faktur"));
    }
    expectNoLeaks();
}

TEST_F(Run_, AMissingCustomerCarriesNothingOfThePreviousOne) {
    // DELTA has no customer record and comes after ALFA, so fields left over from ALFA would be
    // stored under its name. Its invoice is written all the same, with the customer fields blank.
    run()->utworzFaktury(wartosci(), lista({automatyczny("ALFA"), automatyczny("DELTA")}));
    auto f = rekordy("OBROTYD");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(trim(f[0]["NAZWA_PEL"].text()), "Alfa sp. z o.o.");
    EXPECT_EQ(trim(f[0]["PRZED_HAND"].text()), "Nowak");
    EXPECT_EQ(f[0]["NIP_KOD"].text(), "PL");
    // Gathered into one map so that a failure shows all the fields at once.
    std::map<std::string, std::string> brak;
    for (const char* pole : {"NAZWA_PEL", "ADRES", "KOD", "MIASTO", "NIP", "PRZED_HAND"})
        brak[pole] = trim(f[1][pole].text());
    EXPECT_EQ(brak,
              (std::map<std::string, std::string>{
                  {"NAZWA_PEL", ""}, {"ADRES", ""}, {"KOD", ""}, {"MIASTO", ""}, {"NIP", ""}, {"PRZED_HAND", ""}}));
    // Not trimmed: the blank value is two spaces, the width of the field.
    EXPECT_EQ(f[1]["NIP_KOD"].text(), "  ");
    EXPECT_EQ(rekordy("ABONH").size(), 2u);
    expectNoLeaks();
}

TEST_F(Run_, CancelAfterManualNumbersWritesNothingAndTheNextRunIsAutomatic) {
    auto r = run();
    auto p = recznyNumerWLiscie(r, 1);
    EXPECT_EQ(wierszeListy(p)[0], "ALFA|FA/1/03/2025");
    s.nacisnij("Anuluj");

    EXPECT_TRUE(s.okna().empty());
    EXPECT_TRUE(rekordy("OBROTYD").empty());
    EXPECT_TRUE(rekordy("ABONH").empty());
    EXPECT_EQ(dataAbonamentu(), LUTY);

    // The same run object is used again, so a manual number remembered from the cancelled list
    // would appear here as ALFA's.
    r->wyborKontrahentow(wartosci());
    s.nacisnij("OK");
    EXPECT_EQ(wierszeListy(s.przegladarka()),
              (std::vector<std::string>{"ALFA|Automatyczny", "BETA|Automatyczny", "GAMMA|Automatyczny"}));
    s.nacisnij("Anuluj");
    expectNoLeaks();
}

TEST_F(Run_, TheHeaderDialogStartsTheRunOrEndsIt) {
    auto r = RealizujAbonament::nowy();
    // The number is not set yet, and realizuj has to return without a window.
    r->realizuj();
    EXPECT_TRUE(s.okna().empty()) << "no subscription number, no run";

    r->numer = 1;
    std::weak_ptr<RealizujAbonament> slad = r;
    r->realizuj();
    // realizuj takes the template's name from the subscription's record; this run was not given
    // one.
    EXPECT_EQ(trimRight(r->nazwaSzablonu), "Serwis");
    // The open header dialog now holds the run alone, so cancelling it has to free the run, as
    // checked below.
    r.reset();
    ASSERT_EQ(s.aktywne()->tytul(), "Wystawianie faktur");
    s.nacisnij("Anuluj");
    EXPECT_TRUE(s.okna().empty()) << "no customer window after a cancelled header";
    EXPECT_TRUE(slad.expired());

    r = run();
    r->realizuj();
    s.nacisnij("OK");
    ASSERT_EQ(s.aktywne()->tytul(), "Wybierz kontrahentów");
    s.nacisnij("Anuluj");

    // No subscription 5 exists. The cancelled run before it left no message, so the one expected
    // here comes from this call.
    r->numer = 5;
    r->realizuj();
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Wskazany abonament nie mógł zostać odnaleziony."});
    EXPECT_TRUE(s.okna().empty());
    expectNoLeaks();
}

TEST_F(Run_, ATemplateWithoutConfirmedLinesIsRefusedAtTheHeadersOK) {
    // The first pass has no line at all, the second a line of quantity 0, which has to count the
    // same.
    for (bool zLinia : {false, true}) {
        SCOPED_TRACE(zLinia ? "its only line never confirmed" : "no line");
        XQLDELETE("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value("Serwis")});
        if (zLinia)
            dodajRekord("SZABLONT", {{"NAZWA_SZ", "Serwis"},
                                     {"MAGAZYN", "01"},
                                     {"INDEX", "ABON-1"},
                                     {"CENA", 100},
                                     {"ILOSC", 0},
                                     {"STAWKAVAT", 23}});
        // Messages add up over a test, and the second pass expects exactly one of its own.
        Messages::instance().clear();
        auto r = run();
        r->realizuj();
        auto naglowek = s.aktywne();
        ASSERT_EQ(naglowek->tytul(), "Wystawianie faktur");
        // The header works the value out from the lines and does not take the template's stored
        // total.
        EXPECT_EQ(s.wartosc("Wartość faktury"), Value(0.0)) << "not the stored 123";
        s.nacisnij("OK");
        EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Nie można wystawić faktury: szablon \"Serwis\" nie ma "
                                                           "żadnej pozycji o ilości różnej od zera."});
        // The dialog stays open after the refusal, so the user still has to cancel it.
        EXPECT_EQ(s.aktywne(), naglowek) << "no customer window";
        s.nacisnij("Anuluj");
        EXPECT_TRUE(s.okna().empty());
    }
    EXPECT_TRUE(rekordy("OBROTYD").empty());
    EXPECT_TRUE(rekordy("ABONH").empty());
    EXPECT_EQ(datyKontrahentow(), (std::map<std::string, Date>{{"ALFA", LUTY}, {"BETA", LUTY}, {"GAMMA", LUTY}}));
    EXPECT_EQ(dataAbonamentu(), LUTY);
    // A number taken by the refused run would make the first free one 2.
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2025, "FA ", 3), 1) << "no number taken";
    expectNoLeaks();
}

TEST_F(Run_, AnUnconfirmedLineReachesNoInvoiceAndTheHeaderShowsWhatIsBooked) {
    // A payment form with ROZLICZ set counts as paid at once: choosing it in the header puts the
    // full 123 into the paid amount.
    dodajRekord("FORMYZAP", {{"NAZWA", "karta płatnicza"}, {"TERMIN", 0}, {"ROZLICZ", true}});
    dodajRekord("SZABLONT",
                {{"NAZWA_SZ", "Serwis"}, {"MAGAZYN", "01"}, {"INDEX", "ABON-1"}, {"CENA", 270}, {"ILOSC", 0}});
    {
        // Stored totals that the lines do not give.
        Zapytanie z("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value("Serwis")});
        // The fields are written to the record the query stands on, under this lock. The inner
        // block ends both before the run starts.
        BlokadaRekordu b;
        FieldPut("WARTOSC_D", 270);
        FieldPut("WARTOSC_F", 332);
    }
    auto r = run();
    r->realizuj();
    ASSERT_EQ(s.aktywne()->tytul(), "Wystawianie faktur");
    // 123 is the line of quantity 1: 100 plus 23%. The stored 332 and the line of quantity 0 play
    // no part.
    EXPECT_EQ(s.wartosc("Wartość faktury"), Value(123.0));
    s.wybierz("Forma płatności", "karta płatnicza");
    EXPECT_EQ(s.wartosc("Zapłacono"), Value(123.0));
    s.nacisnij("OK");
    ASSERT_EQ(s.aktywne()->tytul(), "Wybierz kontrahentów");
    s.nacisnij("OK");
    ASSERT_EQ(s.aktywne()->tytul(), "Wybierz numery faktur");
    s.nacisnij("OK");
    EXPECT_TRUE(s.komunikaty().empty());

    auto faktury = rekordy("OBROTYD");
    ASSERT_EQ(faktury.size(), 3u);
    for (auto& f : faktury) {
        EXPECT_EQ(f["WARTOSC_F"], Value(123.0));
        EXPECT_EQ(f["WARTOSC_D"], Value(100.0));
        // The paid amount in the record is the one the header showed after the payment form was
        // chosen.
        EXPECT_EQ(f["WARTOSC_Z"], Value(123.0));
    }
    auto linie = rekordy("OBROTYP");
    ASSERT_EQ(linie.size(), 3u) << "one line per invoice";
    for (auto& l : linie) EXPECT_EQ(l["ILOSC"], Value(1.0));
    s.zamknij(s.okno("Drukowanie faktur"));
    expectNoLeaks();
}

TEST_F(Run_, NothingToChooseShowsNothing) {
    auto r = run();
    // The only row is unticked, so nothing is left to number and no window opens.
    EXPECT_FALSE(r->wyborNumeracji(wartosci(), noweWiersze({WierszWyboruKontrahenta::nowy(skr("ALFA"), false)})));
    // No customer belongs to subscription 3, so the customer window has nothing to show.
    r->numer = 3;
    EXPECT_FALSE(r->wyborKontrahentow(wartosci()));
    EXPECT_TRUE(s.okna().empty());
    EXPECT_TRUE(s.komunikaty().empty());
    expectNoLeaks();
}

TEST_F(Run_, RecordsLockedByAnotherWorkstationKeepTheirDates) {
    auto druga = Tables::instance().session().another();
    // Kept outside the lambda because the work areas stay open during the run and are needed again
    // to release the locks.
    int abonr = 0, abon = 0;
    Tables::instance().asSession(*druga, [&] {
        abonr = OTWORZZBIOR("ABONR");
        // Locks the record the newly opened table stands on, subscription 1's.
        ASSERT_TRUE(RECLOCK());
        abon = OTWORZZBIOR("ABON");
        OrdSetFocus(3);
        // The key of this order is the name padded to 15 characters followed by the subscription
        // number right-aligned in 10.
        ASSERT_TRUE(DbSeek(Value(skr("ALFA") + Str(1, 10))));
        ASSERT_TRUE(RECLOCK());
    });
    run()->utworzFaktury(wartosci(), lista({automatyczny("ALFA"), automatyczny("BETA")}));

    // A locked record costs its date, not the invoice: both invoices and their history are there.
    EXPECT_EQ(faktury().size(), 2u);
    EXPECT_EQ(rekordy("ABONH").size(), 2u);
    // The lock on ALFA holds back ALFA alone; BETA's date is moved as usual.
    EXPECT_EQ(datyKontrahentow(), (std::map<std::string, Date>{{"ALFA", LUTY}, {"BETA", MARZEC}, {"GAMMA", LUTY}}));
    EXPECT_EQ(dataAbonamentu(), LUTY);
    // Both failures come in one message, the customers first and then the subscription.
    EXPECT_EQ(s.komunikaty(),
              std::vector<std::string>{"Nie zapisano daty ostatniej realizacji kontrahentów, których zapis blokował "
                                       "inny użytkownik: ALFA.\nNie udało się zapisać daty ostatniej realizacji "
                                       "abonamentu, ponieważ jest on zablokowany przez innego użytkownika. Przed "
                                       "kolejną realizacją sprawdź, czy faktury za ten okres nie zostały już "
                                       "wystawione."});
    // The locks belong to the second session, so they are released within it. RECUNLOCK and
    // ZamknijZbior act on the current area, hence DbSelect before them.
    Tables::instance().asSession(*druga, [&] {
        for (int a : {abon, abonr}) {
            DbSelect(a);
            RECUNLOCK();
            ZamknijZbior();
        }
    });
    expectNoLeaks();
}

TEST_F(Run_, ANumberTakenMeanwhileGetsNoInvoice) {
    auto druga = Tables::instance().session().another();
    auto r = run();
    // The list is made while 1 is still free and the other workstation takes it afterwards. A
    // manual number is refused in that case and not replaced by another.
    auto l = lista({reczny("ALFA", 1), automatyczny("BETA")});
    Tables::instance().asSession(*druga, [&] { obcaFaktura(1, 1); });
    r->utworzFaktury(wartosci(), l);

    // The refused row does not stop the run: BETA, being automatic, goes on to 2.
    EXPECT_EQ(faktury(), (std::vector<std::pair<std::string, std::string>>{{"BETA", "FA/2/03/2025"}}));
    ASSERT_EQ(rekordy("ABONH").size(), 1u);
    EXPECT_EQ(trim(rekordy("ABONH")[0]["NAZWA_SKR"].text()), "BETA");
    EXPECT_EQ(datyKontrahentow()["ALFA"], LUTY);
    // One written invoice is enough to move the subscription's date, though ALFA keeps its old
    // one.
    EXPECT_EQ(dataAbonamentu(), MARZEC);
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Nie wystawiono faktur dla następujących kontrahentów:\n"
                                                       "ALFA - numer faktury FA/1/03/2025 jest już wykorzystywany "
                                                       "w systemie"});
    // One entry per row of the list, in its order, true where an invoice was stored.
    EXPECT_EQ(r->zapisaneFaktury(), (std::vector<bool>{false, true}));
    EXPECT_EQ(wierszeListy(s.przegladarka(1, s.okno("Drukowanie faktur"))),
              std::vector<std::string>{"[ ]|BETA|FA/2/03/2025"});
    s.zamknij();
    expectNoLeaks();
}

TEST_F(Run_, NoInvoiceWrittenLeavesTheSubscriptionAsItWas) {
    // Goes straight to the write, past the header's own checks of the template.
    auto w = wartosci("Brak");  // a template that is gone: the writer writes nothing
    Messages::instance().clear();
    run()->utworzFaktury(w, lista({automatyczny("ALFA"), automatyczny("GAMMA")}));
    EXPECT_TRUE(rekordy("OBROTYD").empty());
    EXPECT_TRUE(rekordy("ABONH").empty());
    EXPECT_EQ(datyKontrahentow(), (std::map<std::string, Date>{{"ALFA", LUTY}, {"BETA", LUTY}, {"GAMMA", LUTY}}));
    EXPECT_EQ(dataAbonamentu(), LUTY);
    // One message for the whole run, with a line and a reason for each customer.
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Nie wystawiono faktur dla następujących kontrahentów:\n"
                                                       "ALFA - szablon faktury nie został odnaleziony\n"
                                                       "GAMMA - szablon faktury nie został odnaleziony"});
    EXPECT_TRUE(s.okna().empty()) << "no print window without an invoice";
    expectNoLeaks();
}

}  // namespace

namespace {

TEST_F(Run_, ASecondRunOfTheSubscriptionIsRefusedHereAndOnAnotherWorkstation) {
    const std::string odmowa =
        "Abonament jest właśnie realizowany na tym lub innym stanowisku. Można go zrealizować "
        "ponownie, gdy tamta realizacja się zakończy.";
    auto druga = Tables::instance().session().another();
    auto pierwszy = run();
    // The open header dialog already holds the section of subscription 1, before any customer is
    // chosen.
    pierwszy->realizuj();
    ASSERT_EQ(s.okna().size(), 1u);
    auto drugi = run();
    Tables::instance().asSession(*druga, [&] { drugi->realizuj(); });
    // Refused in the session that holds the section too: being the same workstation gives no right
    // to a second run.
    run()->realizuj();
    EXPECT_EQ(s.komunikaty(), (std::vector<std::string>{odmowa, odmowa}));
    EXPECT_EQ(s.okna().size(), 1u) << "no second header dialog";
    // The section belongs to one subscription, so number 2 can be run by the other session in the
    // meantime.
    dodajRekord("ABONR", {{"NUMER", 2}, {"NAZWA", "Inny"}, {"NAZWA_SZ", "Serwis"}});
    auto inny = RealizujAbonament::nowy();
    inny->numer = 2;
    Tables::instance().asSession(*druga, [&] { inny->realizuj(); });
    EXPECT_EQ(s.okna().size(), 2u) << "another subscription runs meanwhile";
    // The button is pressed within the second session because the dialog on top was opened there.
    Tables::instance().asSession(*druga, [&] { s.nacisnij("Anuluj"); });

    // Through its windows to the print window: the section is held to the last write, then left.
    Messages::instance().clear();
    s.nacisnij("OK");
    // The first OK was the header's, this one the customer window's; the numbering list is now
    // open and nothing is written yet.
    s.nacisnij("OK");
    // Entering at the customer window instead of the header does not get past the section either.
    Tables::instance().asSession(*druga, [&] { drugi->wyborKontrahentow(wartosci()); });
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{odmowa});
    s.nacisnij("OK");
    ASSERT_EQ(s.aktywne()->tytul(), "Drukowanie faktur");
    EXPECT_EQ(faktury().size(), 3u);
    // The print window of the first run is still open, yet the second run may start: the section
    // ends with the writing, not with the last window.
    Tables::instance().asSession(*druga, [&] { drugi->realizuj(); });
    EXPECT_EQ(s.aktywne()->tytul(), "Wystawianie faktur");
    Tables::instance().asSession(*druga, [&] { s.nacisnij("Anuluj"); });
    // Closes the first run's print window, which is on top again after the cancel.
    s.zamknij();

    // A cancelled header dialog ends the run even while its object lives.
    pierwszy->realizuj();
    s.nacisnij("Anuluj");
    // pierwszy still points to its run, so the section must have been left by the cancel and not
    // by the run's destruction.
    Tables::instance().asSession(*druga, [&] { drugi->realizuj(); });
    EXPECT_EQ(s.aktywne()->tytul(), "Wystawianie faktur");
    Tables::instance().asSession(*druga, [&] { s.nacisnij("Anuluj"); });
    EXPECT_TRUE(s.okna().empty());
    expectNoLeaks();
}

TEST_F(Run_, CustomersAlreadyInvoicedAtTheRunsDateStartUnticked) {
    // LIKE with % finds the name whether or not blanks follow it in the stored value.
    Tables::instance().session().exec("UPDATE ABON SET DATA_OSTR = '2025-03-14' WHERE NAZWA_SKR LIKE 'GAMMA%'");
    // A date after the run's own, 20 March against 14 March, also counts as already invoiced.
    Tables::instance().session().exec("UPDATE ABON SET DATA_OSTR = '2025-03-20' WHERE NAZWA_SKR LIKE 'BETA%'");
    ASSERT_TRUE(run()->wyborKontrahentow(wartosci()));
    EXPECT_EQ(wierszeListy(s.przegladarka()), (std::vector<std::string>{"[x]|ALFA", "[ ]|BETA", "[ ]|GAMMA"}));
    EXPECT_NE(s.aktywne()->widok().find("Mają już fakturę z tego okresu (nie zaznaczeni): GAMMA, BETA."),
              std::string::npos)
        << s.aktywne()->widok();
    // OK with the ticks as they stand passes on ALFA alone.
    s.nacisnij("OK");
    EXPECT_EQ(wierszeListy(s.przegladarka()), std::vector<std::string>{"ALFA|Automatyczny"});
    s.nacisnij("Anuluj");
    expectNoLeaks();
}

TEST_F(Run_, AnAutomaticNumberTakenOrRefusedAtTheWriteIsRenumbered) {
    // The numbers expected in the end are 1, 3 and 5: BETA loses 2 to another document, and GAMMA
    // is first given 4, which the trigger refuses.
    auto l = lista({automatyczny("ALFA"), automatyczny("BETA"), automatyczny("GAMMA")});
    // The hidden dialog confirms each row inside the invoice's transaction and numbering section, so
    // that the number it found free stays so until the write. BETA's document number is taken as soon
    // as the dialog has given it (a stand-in: no other workstation can write then), which only the
    // writer's test of the document key sees.
    bool wtracono = false, wSekcji = true;
    int potwierdzone = 0;
    // The column is a probe: its block runs as the hidden dialog goes through the rows and shows
    // nothing. The list is captured as a plain pointer, since a shared one stored in its own
    // column would keep the list alive forever.
    l->addColumn(
        [&, p = l.get()] {
            const WierszNumeracji w(p->wiersz());
            // Rows that have no number yet are passed over, so the count takes in numbered ones
            // alone.
            if (!w.jestReczny()) return Value();
            ++potwierdzone;
            // Joined with && so that a single row numbered outside the transaction or the section
            // leaves it false.
            wSekcji = wSekcji && Tables::instance().session().transactionDepth() > 0 &&
                      SEKCJASIECIOWA::trzymana(SekcjaNumeracjiFaktur::nazwa(2025, "FA ", 3));
            if (!wtracono && trim(w.nazwaSkr()) == "BETA") {
                // Set before the foreign record is stored, so that it happens once; otherwise
                // BETA's next number could be taken as well.
                wtracono = true;
                obcaFaktura(90, w.numer());
            }
            return Value();
        },
        1, "");
    // The database refuses GAMMA's first number.
    Tables::instance().session().exec(
        "CREATE TRIGGER odmowa BEFORE INSERT ON OBROTYD WHEN NEW.NUMER = 4 "
        "BEGIN SELECT RAISE(ABORT, 'odmowa'); END");
    EXPECT_TRUE(run()->utworzFaktury(wartosci(), l));
    EXPECT_TRUE(wtracono);
    // Three, although BETA and GAMMA each got a second number: the new number does not pass
    // through the dialog again.
    EXPECT_EQ(potwierdzone, 3);
    EXPECT_TRUE(wSekcji);
    EXPECT_EQ(faktury(), (std::vector<std::pair<std::string, std::string>>{
                             {"ALFA", "FA/1/03/2025"}, {"BETA", "FA/3/03/2025"}, {"GAMMA", "FA/5/03/2025"}}));
    EXPECT_EQ(rekordy("ABONH").size(), 3u);
    EXPECT_TRUE(s.komunikaty().empty());
    s.zamknij(s.okno("Drukowanie faktur"));

    // Refused whatever its number: given up after a bounded number of tries, and said.
    Tables::instance().session().exec("DROP TRIGGER odmowa");
    // This one looks at the customer and not at the number, so a new number does not help. It
    // reuses the name odmowa, which is why the first trigger had to be dropped.
    Tables::instance().session().exec(
        "CREATE TRIGGER odmowa BEFORE INSERT ON OBROTYD WHEN NEW.NAZWA_SKR LIKE "
        "'DELTA%' BEGIN SELECT RAISE(ABORT, 'odmowa'); END");
    run()->utworzFaktury(wartosci(), lista({automatyczny("DELTA")}));
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Nie wystawiono faktur dla następujących kontrahentów:\n"
                                                       "DELTA - nie udało się ustalić wolnego numeru faktury"});
    // The three invoices of the first run remain; DELTA added none.
    EXPECT_EQ(faktury().size(), 3u);
    expectNoLeaks();
}

TEST_F(Run_, ARefusedHistoryRecordTakesItsWholeInvoiceBackAndTheRunGoesOn) {
    // The invoice itself is accepted and its history record refused, so the test shows whether the
    // two are stored as one.
    Tables::instance().session().exec(
        "CREATE TRIGGER odmowa BEFORE INSERT ON ABONH WHEN NEW.NAZWA_SKR LIKE 'ALFA%' "
        "BEGIN SELECT RAISE(ABORT, 'odmowa'); END");
    auto r = run();
    r->utworzFaktury(wartosci(), lista({automatyczny("ALFA"), automatyczny("BETA")}));
    // BETA gets 2 although ALFA's invoice is gone: the number given to it is not handed out again
    // within this run.
    EXPECT_EQ(faktury(), (std::vector<std::pair<std::string, std::string>>{{"BETA", "FA/2/03/2025"}}));
    // An invoice has one line here, so a single record means that ALFA's line went with its
    // invoice.
    EXPECT_EQ(rekordy("OBROTYP").size(), 1u);
    EXPECT_EQ(rekordy("TRANSAKC").size(), 1u);
    EXPECT_EQ(rekordy("ABONH").size(), 1u);
    EXPECT_EQ(datyKontrahentow(), (std::map<std::string, Date>{{"ALFA", LUTY}, {"BETA", MARZEC}, {"GAMMA", LUTY}}));
    EXPECT_EQ(s.komunikaty(), std::vector<std::string>{"Nie wystawiono faktur dla następujących kontrahentów:\n"
                                                       "ALFA - baza danych odrzuciła zapis historii abonamentu"});
    // The progress window has to close even when the database refused a record on the way.
    EXPECT_TRUE(OKNOPOSTEPU::utworzone().back()->isDestroyed());
    EXPECT_EQ(r->zapisaneFaktury(), (std::vector<bool>{false, true}));
    s.zamknij(s.okno("Drukowanie faktur"));
    expectNoLeaks();
}

TEST_F(Run_, AManualNumberTakenMeanwhileIsRefusedAtTheNumberingListsOK) {
    // Row 2 is BETA, and the dialog proposes 1 for it as no invoice is stored yet.
    auto p = recznyNumerWLiscie(run(), 2);
    ASSERT_EQ(wierszeListy(p)[1], "BETA|FA/1/03/2025");
    // Another workstation stores a document of that key, under another invoice number text.
    auto druga = Tables::instance().session().another();
    // The text FA/1/03/2025 is still free, as this document carries FA/9/03/2025; the clash shows
    // in the document key alone.
    Tables::instance().asSession(*druga, [] { obcaFaktura(9, 1); });
    s.nacisnij("OK");
    EXPECT_EQ(s.komunikaty(),
              std::vector<std::string>{"Numer faktury FA/1/03/2025 jest już wykorzystywany w systemie."});
    EXPECT_EQ(s.aktywne()->tytul(), "Wybierz numery faktur");
    // The list stays open and stands on the refused row, ready for another number.
    EXPECT_EQ(std::dynamic_pointer_cast<Przegladarka>(p)->nPos, 2);
    // The other workstation's document is stored but left out by faktury(), so 0 means that this
    // run wrote nothing.
    EXPECT_EQ(faktury().size(), 0u);
    s.nacisnij("Anuluj");
    expectNoLeaks();
}

}  // namespace
