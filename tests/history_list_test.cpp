// The history list of subscription runs, driven as a user would.
#include "tests/fixture.h"

#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/runtime/messages.h"
#include "module/entry.h"
#include "subscriptions/HistoriaAbonamentu.h"

namespace {

const char* const TYTUL = "Historia wystawianych faktur na podstawie abonamentów";

// Every test starts with one subscription, number 1, in ABONR and its customer ALFA in ABON. The
// history entries in ABONH are added by each test, before it opens the window.
class Historia_ : public HostTest {
protected:
    void SetUp() override {
        // The base comes first because it opens the tables that the records below are written to.
        HostTest::SetUp();
        // The spaces around the name are deliberate data: the list is expected to show it without
        // the leading ones.
        dodajRekord("ABONR", {{"NUMER", 1}, {"NAZWA", "  Abonament serwisowy  "}});
        dodajRekord("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "ALFA"}});
    }
    // The invoice date stays 31.03.2024 whatever month and year are passed, so those two affect
    // only the document number. A month of 0 stands for numbering by year alone.
    static void wpis(double numer, const char* kontrahent, double numerD, double miesiac, double rok = 2024) {
        dodajRekord("ABONH", {{"NUMER", numer},
                              {"NAZWA_SKR", kontrahent},
                              {"DATA", Date::fromParts(2024, 3, 31)},
                              {"ROK", rok},
                              {"SYMBOL", "FA"},
                              {"MIESIAC", miesiac},
                              {"NUMER_D", numerD}});
    }
    std::shared_ptr<HistoriaAbonamentu> otworz() {
        auto o = std::dynamic_pointer_cast<HistoriaAbonamentu>(HISTORIAABONAMENTU()->nowy({Value()}));
        EXPECT_TRUE(o);
        return o;
    }
    std::vector<std::string> kolumna(const std::shared_ptr<HistoriaAbonamentu>& h, std::size_t k) {
        std::vector<std::string> out;
        // The cells are kept as drawn, with their padding, so that a test can check alignment as
        // well as text.
        for (const auto& w : s.wiersze(h->Przegladarka)) out.push_back(w.komorki.at(k));
        return out;
    }
    Sterownik s;
};

// Covers how the name and document number cells are built, including numbers wider than their
// usual place and an entry whose subscription is gone.
TEST_F(Historia_, ListsNamesAndDocumentNumbersWhole) {
    struct Przypadek {
        double numerD, miesiac, rok;
        const char* tekst;
    };
    // After the three-character symbol the number is right-aligned to 5 places when a month
    // follows and to 8 when none does: 12 gives "   12/03/2024" or "      12/2024". The six digits
    // of 123456 exceed the 5 places and must still appear in full.
    const Przypadek przypadki[] = {
        {12, 3, 2024, "FA    12/03/2024"},       {12, 0, 2024, "FA       12/2024"},
        {12, 11, 2025, "FA    12/11/2025"},      {123456, 3, 2024, "FA 123456/03/2024"},
        {99999999, 0, 2024, "FA 99999999/2024"},
    };
    for (const auto& p : przypadki) wpis(1, "ALFA", p.numerD, p.miesiac, p.rok);
    // The subscription of this entry was deleted.
    wpis(7, "BETA", 1, 1);

    auto h = otworz();
    std::vector<std::string> numery = kolumna(h, 3);
    // The entry of the missing subscription 7 is listed too, as the last row, hence one row more
    // than the cases.
    ASSERT_EQ(numery.size(), std::size(przypadki) + 1);
    for (std::size_t i = 0; i < std::size(przypadki); ++i) EXPECT_EQ(trimRight(numery[i]), przypadki[i].tekst) << i;
    const std::vector<std::string> nazwy = kolumna(h, 0);
    EXPECT_EQ(trim(nazwy.front()), "Abonament serwisowy");
    // The check above trims the cell and would pass with leading spaces; this one proves that the
    // name starts at the cell's edge.
    EXPECT_EQ(nazwy.front().substr(0, 3), "Abo");
    EXPECT_EQ(trim(nazwy.back()), "");

    const std::string v = s.widok(h);
    EXPECT_EQ(s.aktywne()->tytul(), TYTUL);
    const std::string naglowek =
        " Nazwa                                   |Nazwa                    |Data      |Numer wystawionego\n"
        " abonamentu                              |kontrahenta              |faktury   |dokumentu\n";
    EXPECT_NE(v.find(naglowek), std::string::npos) << v;
    EXPECT_NE(v.find("|31.03.2024|FA 123456/03/2024\n"), std::string::npos) << v;
    EXPECT_NE(v.find("<Podgląd F2>"), std::string::npos) << v;
    EXPECT_NE(v.find("<Usuń F8>"), std::string::npos) << v;
    // The window is still open, so its own work areas are allowed; a leftover lock, query or
    // context would still fail the test.
    expectNoLeaks(Tables::instance().openAreas());
}

// Choosing the row, the button and F2 must each open the invoice of the current row. Row 2 differs
// from row 1 in year, month and number, so opening the wrong entry would show.
TEST_F(Historia_, RowChoicePreviewAndF2OpenTheSameInvoice) {
    wpis(1, "ALFA", 5, 3);
    wpis(1, "BETA", 6, 0, 2025);
    auto h = otworz();
    s.ustawWiersz(h->Przegladarka, 2);
    s.wybierzWiersz(h->Przegladarka);
    // The opened document becomes the active window, so the list has to be brought back before the
    // next button or key.
    s.aktywuj(h);
    s.nacisnij("Podgląd");
    s.aktywuj(h);
    s.klawisz(Klawisz::F2);

    ASSERT_EQ(otwarteDokumenty().size(), 3u);
    for (const auto& d : otwarteDokumenty()) {
        EXPECT_EQ(d.rodzaj, "NOWYDOKUMENT");
        EXPECT_EQ(d.klucz.rok, 2025);
        // The entry was stored with "FA"; the key carries it padded to three characters.
        EXPECT_EQ(d.klucz.symbol, "FA ");
        EXPECT_EQ(d.klucz.miesiac, 0);
        EXPECT_EQ(d.klucz.numer, 6);
    }
    EXPECT_EQ(s.aktywne()->tytul(), "Dokument magazynowy");
}

TEST_F(Historia_, TheNameCustomerAndNumberColumnsSortByTheirOrders) {
    // By name "Abecadło" would come before "Abonament serwisowy", but its number 2 comes after 1,
    // so this record tells the two orders apart.
    dodajRekord("ABONR", {{"NUMER", 2}, {"NAZWA", "Abecadło"}});
    // Shown by their invoice dates. Each order puts them otherwise, and the customer key (by customer,
    // then subscription) otherwise than the customer column's order (by customer, then date).
    const struct {
        double numer;
        const char* kontrahent;
        Date data;
        double miesiac, numerD;
    } wpisy[] = {{2, "BETA", Date::fromParts(2024, 3, 31), 3, 1},
                 {1, "ALFA", Date::fromParts(2024, 2, 29), 2, 4},
                 {2, "ALFA", Date::fromParts(2024, 1, 31), 1, 9},
                 {1, "CEZAR", Date::fromParts(2023, 12, 31), 12, 2}};
    for (const auto& w : wpisy)
        dodajRekord("ABONH", {{"NUMER", w.numer},
                              {"NAZWA_SKR", w.kontrahent},
                              {"DATA", w.data},
                              {"ROK", w.data.year()},
                              {"SYMBOL", "FA "},
                              {"MIESIAC", w.miesiac},
                              {"NUMER_D", w.numerD}});
    auto h = otworz();
    // The two ALFA entries come first, by date, then BETA and CEZAR.
    const std::vector<std::string> poKontrahencie = {"31.01.2024", "29.02.2024", "31.03.2024", "31.12.2023"};
    // Year, then month, then number: 12/2023 leads although its number 2 is higher than the 1 of
    // March 2024, which comes last.
    const std::vector<std::string> poNumerze = {"31.12.2023", "31.01.2024", "29.02.2024", "31.03.2024"};
    // The date column has no order: it keeps whichever stands.
    sprawdzSortowanie(s, h->Przegladarka, 2,
                      {{{2}, poKontrahencie},
                       {{3}, poKontrahencie},
                       {{4}, poNumerze},
                       {{3}, poNumerze},
                       // By subscription number: 1 ("Abonament serwisowy") before 2 ("Abecadło").
                       {{1}, {"29.02.2024", "31.12.2023", "31.03.2024", "31.01.2024"}},
                       {{2}, poKontrahencie}});
}

// With no current entry, F2 must open nothing and F8 must not even ask its question, hence the
// empty log.
TEST_F(Historia_, EmptyListOpensAndDeletesNothing) {
    auto h = otworz();
    s.klawisz(Klawisz::F2);
    s.klawisz(Klawisz::F8);
    EXPECT_TRUE(otwarteDokumenty().empty());
    EXPECT_TRUE(Messages::instance().log().empty());
}

TEST_F(Historia_, DeletesOnlyTheCurrentEntryAfterTheQuestion) {
    // This is the invoice that the second entry points to. It must outlive the entry, as the
    // question promises the user.
    dodajRekord("OBROTYD", {{"ROK", 2024}, {"SYMBOL", "FA"}, {"MIESIAC", 3}, {"NUMER", 6}});
    wpis(1, "ALFA", 5, 3);
    wpis(1, "ALFA", 6, 3);
    wpis(1, "ALFA", 7, 3);
    auto h = otworz();
    s.ustawWiersz(h->Przegladarka, 2);

    // The answer is queued before the key is pressed, because the question is asked and answered
    // within that press.
    s.odpowiedz(false);
    s.klawisz(Klawisz::F8);
    EXPECT_EQ(s.ostatniKomunikat(),
              "Czy jesteś pewien że chcesz usunąć wybrany wpis?\r\rUwaga!\rUsunięcie wpisu nie spowoduje usunięcia "
              "wprowadzonej faktury. Fakturę należy usunąć korzystając z zestawienia dokumentów magazynowych.");
    EXPECT_EQ(rekordy("ABONH").size(), 3u);

    // The refusal left the cursor on row 2, so the button now removes the entry of invoice 6
    // without choosing the row again.
    s.odpowiedz(true);
    s.nacisnij("Usuń");
    const auto zostaly = rekordy("ABONH");
    ASSERT_EQ(zostaly.size(), 2u);
    EXPECT_EQ(zostaly[0].at("NUMER_D"), Value(5.0));
    EXPECT_EQ(zostaly[1].at("NUMER_D"), Value(7.0));
    EXPECT_EQ(rekordy("ABONR").size(), 1u);
    EXPECT_EQ(rekordy("ABON").size(), 1u);
    EXPECT_EQ(rekordy("OBROTYD").size(), 1u);
    // Two questions and nothing else: a successful deletion shows no message of its own.
    EXPECT_EQ(Messages::instance().log().size(), 2u);

    // The list is drawn again without the entry, the cursor on the one that followed it.
    const auto& narysowane = h->Przegladarka->ostatnioNarysowane();
    // Checks what the browser last drew by itself; asking for the rows anew would not show whether
    // it was refreshed after the deletion.
    ASSERT_EQ(narysowane.size(), 2u);
    EXPECT_EQ(trim(narysowane[1].komorki[3]), "FA     7/03/2024");
    EXPECT_TRUE(narysowane[1].biezacy);

    // The last entry deleted: the cursor goes to the one before it.
    s.odpowiedz(true);
    s.klawisz(Klawisz::F8);
    ASSERT_EQ(h->Przegladarka->ostatnioNarysowane().size(), 1u);
    EXPECT_TRUE(h->Przegladarka->ostatnioNarysowane()[0].biezacy);
}

// The only entry is locked by another workstation, so a confirmed deletion must report failure and
// leave both the record and the row in place.
TEST_F(Historia_, RefusedDeletionIsReported) {
    wpis(1, "ALFA", 5, 3);
    auto h = otworz();
    auto inne = Tables::instance().session().another();
    int obszar = 0;
    Tables::instance().asSession(*inne, [&] {
        obszar = OTWORZZBIOR("ABONH");
        // The table has just been opened in this session and holds a single record, so the lock
        // falls on the entry that F8 will try to delete.
        ASSERT_TRUE(RECLOCK());
    });
    s.odpowiedz(true);
    s.klawisz(Klawisz::F8);
    // Released before the checks, so that a failing one cannot leave the other session's lock
    // behind.
    Tables::instance().asSession(*inne, [&] {
        DbSelect(obszar);
        RECUNLOCK();
        ZamknijZbior();
    });
    EXPECT_EQ(s.ostatniKomunikat(), "Nie udało się usunąć wpisu z historii.");
    EXPECT_EQ(rekordy("ABONH").size(), 1u);
    EXPECT_EQ(kolumna(h, 3).size(), 1u);
}

TEST_F(Historia_, ClosingTheWindowClosesItsTables) {
    wpis(1, "ALFA", 5, 3);
    auto h = otworz();
    // The list keeps two tables open for as long as its window lives.
    EXPECT_EQ(Tables::instance().openAreas().size(), 2u);
    s.zamknij(h);
    EXPECT_TRUE(h->isDestroyed());
    expectNoLeaks();
    // A second destroy closes nothing else.
    const int inny = OTWORZZBIOR("KLIENT");
    // KLIENT was opened after the window had closed its areas. Were destroy to close them again,
    // it could hit an area that now belongs to someone else.
    h->destroy();
    EXPECT_EQ(Tables::instance().openAreas(), std::vector<int>{inny});
    ZamknijZbior();

    // Refused by the host: nothing is opened or shown, and destroy closes no table.
    Plan::odmawiajInit(true);
    // The object is still returned when the host refuses the window, so otworz passes its own
    // check; what is missing is the browser.
    auto odmowa = otworz();
    EXPECT_FALSE(odmowa->Przegladarka);
    EXPECT_TRUE(Pulpit::instance().okna().empty());
    const int klient = OTWORZZBIOR("KLIENT");
    odmowa->destroy();
    EXPECT_EQ(Tables::instance().openAreas(), std::vector<int>{klient});
    ZamknijZbior();
    expectNoLeaks();
}

}  // namespace
