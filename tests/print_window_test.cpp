/*
 * Drives the "Drukowanie faktur" window through its buttons, keys and rows and checks what reaches
 * the tables, the transfer editors and the print orders. The fixture stores three customers'
 * invoices, and otworz() opens the window on numbering rows in an order other than the one the
 * list sorts itself into. That difference runs through the tests: an action that took the row's
 * position for the invoice's position would hit the wrong invoice. Marked rows decide what is
 * printed, mailed or put in envelopes, while booking and transfers work on the current row. Each
 * test calls otworz() before it uses druk or lista.
 */
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <tuple>

#include "harness/driver.h"
#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/biblioteki/EDYCJAPRZELEWU.h"
#include "host/biblioteki/Magazyn.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/biblioteki/Wydruki.h"
#include "host/okna/core.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "subscriptions/RealizujAbonament.h"
#include "tests/fixture.h"
#include "tests/printed_invoice.h"

namespace fs = std::filesystem;

namespace {

// Pads to the 15 characters that a short name has in the numbering rows and in the transfer's
// zleceniodawca.
std::string skr(const std::string& n) { return padRight(n, 15); }

// Reads the bytes unchanged; a file that cannot be opened gives an empty string, so the comparison
// after it fails.
std::string czytaj(const fs::path& plik) {
    std::ifstream in(plik, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class PrintWindow_ : public HostTest {
protected:
    Sterownik s;
    // Both are null until otworz() sets them, and a second call points them at the new window.
    std::shared_ptr<Okno> druk;
    std::shared_ptr<PrzegladarkaBazowa> lista;

    void SetUp() override {
        HostTest::SetUp();
        setToday(Date::fromParts(2025, 3, 14));
        // Cleared before the test as well as after it, since an interrupted run may have left
        // files behind.
        fs::remove_all(katalogWydrukow());
        dodajRekord("TOWAR",
                    {{"MAGAZYN", "01"}, {"INDEX", "ABON"}, {"NAZWA", "Abonament"}, {"JM", "usł"}, {"TOWAR", false}});
        // The default account, which shows up in a transfer when the invoice itself names none.
        dodajRekord("KONTAFIR", {{"KONTO", "99 9999"}, {"DOMYSLNE", true}});
        dodajRekord("KLIENT", {{"NAZWA_SKR", "ALFA"}, {"EMAIL", " alfa@example.com "}});
        dodajRekord("KLIENT", {{"NAZWA_SKR", "BETA"}, {"EMAIL", "   "}});
        // GAMMA is missing from KLIENT.
        faktura(1, "GAMMA", 50, 0, "");
        // 100 invoiced and 30 paid leave 70 for the transfer.
        faktura(2, "ALFA", 100, 30, "11 2222 3333");
        faktura(3, "BETA", 40, 0, "");
    }
    void TearDown() override {
        fs::remove_all(katalogWydrukow());
        HostTest::TearDown();
    }

    // The key returned here is the one that ties a numbering row to its invoice. The symbol keeps
    // its trailing blank, three characters in all, and has to be written the same way wherever the
    // key is built.
    static KluczDokumentu faktura(long numer, const std::string& kto, double wartosc, double zaplacono,
                                  const std::string& konto) {
        dodajRekord("OBROTYD", {{"ROK", 2025},
                                {"SYMBOL", "FA "},
                                {"MIESIAC", 3},
                                {"NUMER", numer},
                                {"NAZWA_SKR", kto},
                                {"FAKTURA", numerFaktury(numer)},
                                {"WARTOSC_F", wartosc},
                                {"WARTOSC_Z", zaplacono},
                                {"KONTO", konto},
                                {"NAZWA_PEL", "Pełna " + kto}});
        return {2025, "FA ", 3, numer};
    }
    static std::string numerFaktury(long numer) { return NUMERACJAFAKTUR::tekstNumeru(2025, "FA ", 3, numer, ""); }

    // The window as the run opens it: numbering rows in the run's order, not by name, so that the
    // list's sort at opening already parts print choice row n from numbering row n.
    void otworz() {
        // After the opening sort row 1 is ALFA with invoice 2, while numbering row 1 is GAMMA with
        // invoice 1.
        auto numeracja = noweWiersze();
        for (auto [kto, numer] : {std::pair{"GAMMA", 1L}, {"ALFA", 2L}, {"BETA", 3L}})
            numeracja->push_back(WierszNumeracji::reczny(skr(kto), numerFaktury(numer), {2025, "FA ", 3, numer}));
        // A failed ASSERT returns from this helper alone; the test that called it goes on.
        ASSERT_TRUE(RealizujAbonament::nowy()->drukowanieFaktur(numeracja));
        druk = s.okno("Drukowanie faktur");
        ASSERT_TRUE(druk);
        lista = s.przegladarka(1, druk);
    }
    // Looks the button up in druk itself, because a transfer editor opened earlier may be the
    // active window by now.
    void nacisnij(const std::string& podpis) { s.nacisnij(s.przycisk(podpis, druk)); }
    // Per row: the tick, the short name and the number text, as drawn.
    std::vector<std::string> wiersze() { return wierszeWidoku(s, lista); }
    std::vector<bool> zaznaczone() {
        std::vector<bool> out;
        for (const auto& w : s.wiersze(lista)) out.push_back(w.komorki.at(0) == "[x]");
        return out;
    }
    // The invoice numbers in the order in which they were sent to print.
    static std::vector<long> numery(const ZlecenieWydruku& z) {
        std::vector<long> out;
        for (const auto& d : z.dokumenty) out.push_back(d.klucz.numer);
        return out;
    }
};

TEST_F(PrintWindow_, OpensSortedAndUnmarkedAndMarksFollowSelectionAndWszystko) {
    otworz();
    EXPECT_EQ(wiersze(),
              (std::vector<std::string>{"[ ]|ALFA|FA/2/03/2025", "[ ]|BETA|FA/3/03/2025", "[ ]|GAMMA|FA/1/03/2025"}));
    EXPECT_EQ(lista->naglowki(), (std::vector<std::string>{"", "Nazwa skrócona kontrahenta", "Numer faktury"}));

    // Selecting a row turns its mark over, so the second time clears it.
    s.wybierzWiersz(lista, 2);
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{false, true, false}));
    s.wybierzWiersz(lista, 2);
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{false, false, false}));

    // One row is marked beforehand to show that "Wszystko" sets marks and does not turn them over.
    s.wybierzWiersz(lista, 1);
    s.klawisz(Klawisz::F4);  // "Wszystko"
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{true, true, true})) << "a row marked before stays marked";

    s.klawisz(Klawisz::F2);  // "Zamknij"
    EXPECT_TRUE(druk->isDestroyed());
    EXPECT_TRUE(s.okna().empty());
    expectNoLeaks();
}

TEST_F(PrintWindow_, ColoursShowTheMarkOverStripes) {
    // In each pair the text colour is unset and only the background differs. The mark wins over
    // the stripe: row 2 shows the marked colour and falls back to the even stripe once it is
    // unmarked.
    const Kolory zaznaczony{std::nullopt, RGB(51, 122, 183)}, nieparzysty{std::nullopt, 0L},
        parzysty{std::nullopt, 32890569L};
    // Each round opens its own window after the option is set and closes it at the end, so the
    // leak check after the loop expects nothing to remain.
    for (bool bezKoloru : {false, true}) {
        SCOPED_TRACE(bezKoloru ? "tabelaBezKoloru" : "coloured");
        UstawZmiennaPubliczna("Opcje.tabelaBezKoloru", bezKoloru);
        otworz();
        s.wybierzWiersz(lista, 2);
        // Without colours each row expects an empty optional, which is different from a pair with
        // both colours unset.
        const std::vector<std::optional<Kolory>> oczekiwane =
            bezKoloru ? std::vector<std::optional<Kolory>>(3)
                      : std::vector<std::optional<Kolory>>{nieparzysty, zaznaczony, nieparzysty};
        const auto narysowane = s.wiersze(lista);
        ASSERT_EQ(narysowane.size(), 3u);
        for (std::size_t i = 0; i < 3; ++i)
            EXPECT_EQ(narysowane[i].kolory, std::vector<std::optional<Kolory>>(3, oczekiwane[i])) << "row " << i + 1;
        s.wybierzWiersz(lista, 2);
        if (!bezKoloru) {
            EXPECT_EQ(s.wiersze(lista)[1].kolory[2], parzysty);
        }
        s.zamknij(druk);
    }
    expectNoLeaks();
}

TEST_F(PrintWindow_, MarkingByAddressLeavesACustomerMissingFromKlientUnmarked) {
    otworz();
    s.wybierzWiersz(lista, 3);  // GAMMA by hand: cleared by both buttons
    nacisnij("Z e-mailem");
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{true, false, false})) << "ALFA only";
    nacisnij("Bez e-maila");
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{false, true, false})) << "BETA only: an address of blanks is none";

    // By name, the flag defaulting to false.
    auto run = RealizujAbonament::nowy();
    // The call by name takes the browser as its argument, so the shared base pointer is narrowed
    // first.
    auto p = std::dynamic_pointer_cast<Przegladarka>(lista);
    // ALFA is marked by hand next to BETA, so the call has a mark to clear as well as one to keep.
    // Without the flag it marks those who have no address, like "Bez e-maila"; the other name
    // marks those who have one.
    s.wybierzWiersz(lista, 1);
    EXPECT_EQ(run->wywolaj("ZmienZaznaczenieDrukMail", {Value(p)}).object(), run);
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{false, true, false}));
    run->wywolaj("ZmienZaznaczenieMail", {Value(p)});
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(Messages::instance().log().empty());

    // An address the e-mail would refuse counts as none here too, so that GAMMA is printed instead.
    dodajRekord("KLIENT", {{"NAZWA_SKR", "GAMMA"}, {"EMAIL", "gamma@example.com, inny@example.com"}});
    // The customer was added with the window already open, so the button has to look the addresses
    // up when it is pressed. Two mailboxes in one field do not count as an address.
    nacisnij("Z e-mailem");
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{true, false, false}));
    nacisnij("Bez e-maila");
    EXPECT_EQ(zaznaczone(), (std::vector<bool>{false, true, true}));
    s.zamknij(druk);
    expectNoLeaks();
}

TEST_F(PrintWindow_, TransferForWhatIsLeftToPay) {
    otworz();
    // The second record is ALFA's. Its number is kept with its padding, because the transfer title
    // below carries it unshortened.
    const std::string zapisanyNumer = rekordy("OBROTYD").at(1)["FAKTURA"].text();
    ASSERT_EQ(zapisanyNumer.size(), 30u) << "the number text as stored, padded";

    // The transfer takes the current row, whether or not it is marked.
    s.ustawWiersz(lista, 1);  // ALFA, unmarked
    nacisnij("Przelew");
    ASSERT_EQ(utworzonePrzelewy().size(), 1u);
    auto p = utworzonePrzelewy()[0];
    EXPECT_EQ(p->tytul(), "Zapłata za abonament");
    EXPECT_EQ(p->kwota(), 70);
    EXPECT_EQ(trimRight(p->rachunekOdbiorcy()), "11 2222 3333");
    EXPECT_EQ(p->zleceniodawca(), skr("ALFA"));
    EXPECT_EQ(p->tytulPrzelewu(), "Zapłata za dokument " + zapisanyNumer);

    s.ustawWiersz(lista, 2);  // BETA: no account on the invoice
    nacisnij("Przelew");
    ASSERT_EQ(utworzonePrzelewy().size(), 2u);
    EXPECT_EQ(utworzonePrzelewy()[1]->kwota(), 40);
    EXPECT_EQ(utworzonePrzelewy()[1]->rachunekOdbiorcy(), "99 9999") << "the editor's own, from the recipient";

    auto run = RealizujAbonament::nowy();
    // No invoice 9 exists: the call still returns the run, opens no editor and leaves no message.
    EXPECT_EQ(run->wywolaj("przelew", {2025, "FA ", 3, 9}).object(), run);
    EXPECT_EQ(utworzonePrzelewy().size(), 2u) << "no editor for an invoice that is not stored";
    EXPECT_TRUE(Messages::instance().log().empty());
    expectNoLeaks();
}

TEST_F(PrintWindow_, EveryActionTakesTheInvoiceOfItsRowWhateverTheSortOrder) {
    otworz();
    // Lists the booked invoices in record order, which is by number here, and not in the order in
    // which they were booked.
    auto ksiegowane = [] {
        std::vector<long> out;
        for (auto& f : rekordy("OBROTYD"))
            if (f["KSIEGOWANY"].logical()) out.push_back(static_cast<long>(f["NUMER"].number()));
        return out;
    };
    s.ustawWiersz(lista, 1);  // ALFA, sorted there at opening, unmarked
    // Row 1 is ALFA, so invoice 2 has to be booked; going by the position in the numbering would
    // book GAMMA's invoice 1.
    nacisnij("Księguj");
    ASSERT_EQ(otwarteDokumenty().size(), 1u);
    EXPECT_EQ(otwarteDokumenty()[0].rodzaj, "KSIEGOWANIE");
    EXPECT_EQ(ksiegowane(), std::vector<long>{2});

    s.sortuj(lista, 3);  // by the number: GAMMA, ALFA, BETA
    EXPECT_EQ(wiersze()[0], "[ ]|GAMMA|FA/1/03/2025");
    s.ustawWiersz(lista, 1);
    nacisnij("Księguj");
    // The same current row serves both buttons: GAMMA's invoice is booked and its transfer is for
    // the whole 50, since nothing has been paid.
    nacisnij("Przelew");
    EXPECT_EQ(ksiegowane(), (std::vector<long>{1, 2}));
    ASSERT_EQ(utworzonePrzelewy().size(), 1u);
    EXPECT_EQ(utworzonePrzelewy()[0]->zleceniodawca(), skr("GAMMA"));
    EXPECT_EQ(utworzonePrzelewy()[0]->kwota(), 50);

    // The printing library meets each marked row with its own numbering row.
    s.wybierzWiersz(lista, 2);  // ALFA
    // Each press makes an order of its own, and with ALFA alone marked each of the three holds
    // just invoice 2.
    for (const char* przycisk : {"Faktura", "E-mail", "Koperta"}) nacisnij(przycisk);
    // The mark moves with its row when the list is sorted again, so ALFA stays marked at its new
    // place. With GAMMA added the order lists them as the rows stand: 2, then 1.
    s.sortuj(lista, 2);         // by name again: ALFA first
    s.wybierzWiersz(lista, 3);  // GAMMA
    nacisnij("Faktura");
    const auto& z = zleceniaWydruku();
    ASSERT_EQ(z.size(), 4u);
    EXPECT_EQ(z[0].rodzaj, "D");
    EXPECT_EQ(z[1].rodzaj, "M");
    EXPECT_EQ(z[2].rodzaj, "K");
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(numery(z[i]), std::vector<long>{2}) << z[i].rodzaj;
    // The customer's address is stored with blanks round it and has to arrive without them.
    EXPECT_EQ(z[1].dokumenty.at(0).adres, "alfa@example.com");
    EXPECT_EQ(numery(z[3]), (std::vector<long>{2, 1}));
    expectNoLeaks();
}

TEST_F(PrintWindow_, ThePrintedInvoiceTotalsAgreeWithItsLines) {
    const KluczDokumentu k{2025, "FA ", 3, 2};
    // The VAT of these lines does not come out in whole hundredths: 23% of 99.99 is 22.9977, 8% of
    // 139.93 is 11.1944 and 23% of 0.01 is 0.0023. That makes the rounding of lines and totals
    // matter.
    for (auto [cena, ilosc, stawka] : {std::tuple{33.33, 3.0, 23.0}, {19.99, 7.0, 8.0}, {0.01, 1.0, 23.0}}) {
        dodajPozycje(k, cena, ilosc, stawka);
    }
    otworz();
    s.wybierzWiersz(lista, 1);  // ALFA
    s.klawisz(Klawisz::F5);     // "Faktura"
    ASSERT_EQ(zleceniaWydruku().size(), 1u);
    ASSERT_EQ(numery(zleceniaWydruku()[0]), std::vector<long>{2});

    const PrintedInvoice f = readPrintedInvoice(czytaj(zleceniaWydruku()[0].dokumenty[0].plik));
    expectTotalsAgree(f, 3);
    // The prices are net here, so the net sum is the plain sum of price times quantity: 239.93.
    EXPECT_NEAR(f.net, 99.99 + 139.93 + 0.01, 0.001);
    expectNoLeaks();
}

}  // namespace
