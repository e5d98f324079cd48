/*
 * Checks how a stored invoice is rendered as text, shown in windows and posted. The fixture puts
 * the company's data into public variables and builds an invoice from a header record and its
 * lines, tied together by a key of year, symbol, month and number. The rendered text is searched
 * for expected pieces and also serves as the expected content of the windows. Posting takes two
 * steps, creating the object and starting it, and its outcome is read from the stored flag, the
 * object and the window text.
 */
#include "harness/driver.h"
#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "tests/fixture.h"

namespace {

class Documents_ : public HostTest {
protected:
    // The seller block of the printed invoice shows these oFirma values, so the texts expected
    // below repeat them.
    void SetUp() override {
        HostTest::SetUp();
        UstawZmiennaPubliczna("oFirma.Nazwa", "Bitowo Serwis Sp. z o.o.");
        UstawZmiennaPubliczna("oFirma.Adres", "ul. Długa 12");
        UstawZmiennaPubliczna("oFirma.Kod", "31-147");
        UstawZmiennaPubliczna("oFirma.Miasto", "Kraków");
        UstawZmiennaPubliczna("oFirma.NIP", "737-186-25-21");
        dodajRekord("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", "ABON"}, {"NAZWA", "Abonament"}, {"JM", "usł"}});
    }

    // An invoice with a line at a price that only a discount makes net (90.00) and a long-named line.
    KluczDokumentu faktura(long numer) {
        KluczDokumentu k{2025, "FA ", 3, numer};
        dodajRekord("OBROTYD", {{"ROK", 2025},
                                {"SYMBOL", "FA "},
                                {"MIESIAC", 3},
                                {"NUMER", numer},
                                {"NAZWA_SKR", "KOWALSKI"},
                                {"FAKTURA", "FA/" + std::to_string(numer) + "/03/2025"},
                                {"DATA_FAKT", Date::fromParts(2025, 3, 14)},
                                {"DATA_DOK", Date::fromParts(2025, 3, 10)},
                                {"TERMIN", Date::fromParts(2025, 3, 28)},
                                {"ZAPLATA", "Przelew 14 dni"},
                                {"BANK", "Bank Przykładowy S.A."},
                                {"KONTO", "89 1020 2892 9752 8820 0182 6330"},
                                {"NAZWA_PEL", "Jan Kowalski"},
                                {"ADRES", "ul. Polna 1"},
                                {"KOD", "00-001"},
                                {"MIASTO", "Warszawa"},
                                {"NIP", "5260001246"},
                                {"NIP_KOD", "PL"},
                                {"WARTOSC_F", 999},
                                {"WARTOSC_Z", 21.4},
                                {"OPIS", "Za marzec\nDziękujemy"}});
        // 100 less 10% is 90.00 net; two of them make 180.00, with 23% VAT of 41.40 and 221.40
        // gross.
        linia(k, 100, 10, 2, 23, "Abonament za marzec", "Okres marzec 2025");
        linia(k, 120, 0, 1, 8, "Serwis urządzeń sieciowych w siedzibie klienta", "");
        return k;
    }

    // The discount comes before the quantity here, but after the rate in dodajPozycje. All four
    // numbers are doubles, so a swapped pair would still compile and just change the sums.
    void linia(const KluczDokumentu& k, double cena, double rabat, double ilosc, double stawka,
               const std::string& nazwa, const std::string& opis) {
        dodajPozycje(k, cena, ilosc, stawka, rabat, nazwa, opis);
    }

    // Matches on the number alone, so a test must not give two invoices the same number. A missing
    // invoice throws, since returning false would look like one left unposted.
    static bool ksiegowany(long numer) {
        for (auto& r : rekordy("OBROTYD"))
            if (r["NUMER"].number() == numer) return r["KSIEGOWANY"].logical();
        throw RuntimeError("no invoice " + std::to_string(numer));
    }

    Sterownik s;
};

// One window gets the key as separate arguments, the other as a KluczDokumentu; both have to show
// the same text under their own titles.
TEST_F(Documents_, TheInvoiceWindowsShowTheStoredInvoice) {
    const auto k = faktura(1);
    auto f = FAKTUROWANIEUSLUG::nowy(std::nullopt, false, false, true, 2025, "FA ", 3, 1, true);
    auto n = NOWYDOKUMENTMAGAZYNU::nowy(std::nullopt, true, std::nullopt, std::nullopt, k);
    ASSERT_EQ(s.okna().size(), 2u);
    EXPECT_EQ(s.okno("Fakturowanie usług"), f);
    EXPECT_EQ(s.okno("Dokument magazynowy"), n);
    ASSERT_EQ(otwarteDokumenty().size(), 2u);
    EXPECT_EQ(otwarteDokumenty()[0].rodzaj, "FAKTUROWANIEUSLUG");
    EXPECT_EQ(otwarteDokumenty()[1].rodzaj, "NOWYDOKUMENT");
    EXPECT_EQ(otwarteDokumenty()[1].klucz.numer, 1);

    const std::string tekst = tekstDokumentu(k);
    EXPECT_EQ(s.widok(f), "# Fakturowanie usług\n" + tekst);
    EXPECT_EQ(s.widok(n), "# Dokument magazynowy\n" + tekst);
    // Each piece is searched for on its own, so a failure names the missing one; their order is
    // not checked. The amount due is the gross of the lines less WARTOSC_Z: 351.00 - 21.40 =
    // 329.60.
    for (const char* czesc :
         {"FAKTURA nr FA/1/03/2025\n",
          "Sprzedawca: Bitowo Serwis Sp. z o.o.\n            ul. Długa 12\n            31-147 Kraków\n"
          "            NIP: 737-186-25-21\n",
          "Nabywca:    Jan Kowalski\n            ul. Polna 1\n            00-001 Warszawa\n"
          "            NIP: PL 5260001246\n",
          "Data wystawienia: 14.03.2025\n", "Data sprzedaży:   10.03.2025\n", "Forma płatności:  Przelew 14 dni\n",
          "Termin płatności: 28.03.2025\n", "Bank:             Bank Przykładowy S.A.\n",
          "Rachunek:         89 1020 2892 9752 8820 0182 6330\n",
          // the net price after the discount, then rate, net, VAT and gross
          "  1 Abonament za marzec                    2 usł        90,00   23%         180,00       41,40          "
          "221,40\n"
          "    Okres marzec 2025\n",
          // a name too long for its column keeps a line of its own
          "  2 Serwis urządzeń sieciowych w siedzibie klienta\n"
          "                                           1 usł       120,00    8%         120,00        9,60          "
          "129,60\n",
          // totals of the lines, not the stored 999
          "Razem                                                                       300,00       51,00          "
          "351,00\n\n",
          "Zapłacono:        21,40 PLN\n", "Do zapłaty:       329,60 PLN\n", "\nUwagi:\nZa marzec\nDziękujemy\n"})
        EXPECT_NE(tekst.find(czesc), std::string::npos) << czesc << "\nnot in\n" << tekst;
    // An unknown key gives a sentence rather than an exception.
    EXPECT_EQ(tekstDokumentu({2025, "FA ", 3, 9}), "Nie odnaleziono dokumentu FA 9/3/2025.\n");
    expectNoLeaks();
}

TEST_F(Documents_, PostingMarksOnlyThatInvoiceAndShowsHowItWent) {
    faktura(1);
    const auto k2 = faktura(2);
    // The caller's own work area and lock stay as they were.
    int obszar = OTWORZZBIOR("OBROTYD");
    // Record 1 is the first invoice, while the one to be posted is record 2, so posting has to
    // work on another record without moving this position.
    DbGoto(1);
    ASSERT_TRUE(RECLOCK());

    auto p = KSIEGOWANIEDOKUMENTUMAGAZYNU::nowy(k2);
    EXPECT_TRUE(s.okna().empty());  // the window opens with the posting
    p->rozpocznij();
    EXPECT_TRUE(p->zaksiegowano());
    EXPECT_EQ(DbSelect(), obszar);
    EXPECT_EQ(RecNo(), 1);
    // Released only after the posting, which therefore ran while the caller held its lock on the
    // other invoice.
    RECUNLOCK();
    ZamknijZbior();
    EXPECT_FALSE(ksiegowany(1));
    EXPECT_TRUE(ksiegowany(2));
    EXPECT_TRUE(odczytajFakture(k2)->ksiegowany);
    EXPECT_EQ(s.okno("Księgowanie dokumentu"), p);
    // rfind from position 0 can match only at the very start, so this tests a prefix: the outcome
    // sentence, then the invoice itself.
    EXPECT_EQ(
        s.widok(p).rfind("# Księgowanie dokumentu\nZaksięgowano dokument FA 2/3/2025.\n\nFAKTURA nr FA/2/03/2025\n", 0),
        0u);
    ASSERT_EQ(otwarteDokumenty().size(), 1u);
    EXPECT_EQ(otwarteDokumenty()[0].rodzaj, "KSIEGOWANIE");
    EXPECT_EQ(otwarteDokumenty()[0].klucz.numer, 2);
    expectNoLeaks();
}

TEST_F(Documents_, PostingAMissingOrLockedInvoiceMarksNothing) {
    const auto k = faktura(1);
    auto inne = Tables::instance().session().another();
    // Declared outside the blocks because the second one must select the same work area to unlock
    // and close it.
    int obszar = 0;
    Tables::instance().asSession(*inne, [&] {
        obszar = OTWORZZBIOR("OBROTYD");
        DbGoto(1);
        ASSERT_TRUE(RECLOCK());
    });
    auto zablokowany = KSIEGOWANIEDOKUMENTUMAGAZYNU::nowy(k);
    zablokowany->rozpocznij();
    auto brak = KSIEGOWANIEDOKUMENTUMAGAZYNU::nowy({2025, "FA ", 3, 7});
    brak->rozpocznij();
    // The unlock runs under the session that took the lock, and after both postings, so that the
    // first of them met a locked record.
    Tables::instance().asSession(*inne, [&] {
        DbSelect(obszar);
        RECUNLOCK();
        ZamknijZbior();
    });

    EXPECT_FALSE(ksiegowany(1));
    EXPECT_FALSE(zablokowany->zaksiegowano());
    EXPECT_FALSE(brak->zaksiegowano());
    EXPECT_EQ(s.widok(zablokowany),
              "# Księgowanie dokumentu\nDokument FA 1/3/2025 jest zablokowany przez innego "
              "użytkownika; nie został zaksięgowany.\n");
    EXPECT_EQ(s.widok(brak), "# Księgowanie dokumentu\nNie odnaleziono dokumentu FA 7/3/2025.\n");
    // Refused postings open their windows and are listed too; the reason stands in the window
    // text, and no message is logged.
    EXPECT_EQ(otwarteDokumenty().size(), 2u);
    EXPECT_TRUE(Messages::instance().log().empty());
    expectNoLeaks();
}

TEST_F(Documents_, AnInvoiceShowsTheTotalsOfEachRateTheBasisOfItsExemptionAndPricesAsItIsPriced) {
    struct Przypadek {
        bool cenyBrutto;
        std::vector<std::string> czesci;
    };
    // Ends with the start of the payment section, which fixes the place of the exemption basis
    // directly before the paid amount.
    const std::string podstawa =
        "Podstawa zwolnienia z VAT: art. 43 ust. 1 pkt 29 lit. c ustawy o VAT (przepis ustawy albo aktu wydanego na "
        "podstawie ustawy)\n\nZapłacono:";
    // Net pricing: 2 x 100 and 10 x 5 make 250.00 at 23%, with VAT of 57.50. Gross pricing: 200.00
    // and 138.90 make 338.90 gross, which splits into 275.53 net (338.90 / 1.23) and 63.37 VAT.
    // The pieces include the column spacing, so a changed column width fails here too.
    const Przypadek przypadki[] = {
        {false,
         {"Lp. Nazwa                              Ilość J.m.  Cena netto   VAT",
          "Razem                                                                       630,00       63,90          "
          "693,90\n\n"
          "W tym według stawek VAT:\n"
          "                                                                23%         250,00       57,50          "
          "307,50\n"
          "                                                                 8%          80,00        6,40           "
          "86,40\n"
          "                                                                 zw         300,00        0,00          "
          "300,00\n\n",
          podstawa}},
        // 10 x 13,89 gross reads as that, not as a rounded net price
        {true,
         {"Lp. Nazwa                              Ilość J.m. Cena brutto   VAT",
          "  4 Licencja                              10 usł        13,89   23%         112,93       25,97          "
          "138,90\n",
          "W tym według stawek VAT:\n"
          "                                                                23%         275,53       63,37          "
          "338,90\n",
          podstawa}},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.cenyBrutto);
        // Both invoices are in the tables at once, so they need different numbers to keep their
        // lines apart.
        const long numer = p.cenyBrutto ? 6 : 5;
        KluczDokumentu k{2025, "FA ", 3, numer};
        dodajRekord("OBROTYD", {{"ROK", 2025},
                                {"SYMBOL", "FA "},
                                {"MIESIAC", 3},
                                {"NUMER", numer},
                                {"FAKTURA", "FA/" + std::to_string(numer) + "/03/2025"},
                                {"NAZWA_SKR", "KOWALSKI"},
                                {"CENA_BRT", p.cenyBrutto},
                                {"PODZWO_T", 0},
                                {"PODZWO_F", "art. 43 ust. 1 pkt 29 lit. c ustawy o VAT"}});
        linia(k, 100, 0, 2, 23, "Abonament", "");
        linia(k, 80, 0, 1, 8, "Serwis kawowy", "");
        // Rate -1 is the exempt one: it prints as zw, adds no VAT and is what brings in the basis
        // of the exemption.
        linia(k, 300, 0, 1, -1, "Szkolenie", "");
        // The gross line is 112.93 net; a unit price rounded to 11.29 net would give 112.90, so
        // the price has to be printed as entered.
        linia(k, p.cenyBrutto ? 13.89 : 5, 0, 10, 23, "Licencja", "");
        const std::string tekst = tekstDokumentu(k);
        for (const auto& czesc : p.czesci)
            EXPECT_NE(tekst.find(czesc), std::string::npos) << czesc << "\nnot in\n" << tekst;
    }
    // Without an exempt line there is no basis to print.
    KluczDokumentu k{2025, "FA ", 3, 7};
    // PODZWO_F is filled in here so that the check shows the basis depending on an exempt line,
    // not on the stored text alone.
    dodajRekord("OBROTYD", {{"ROK", 2025}, {"SYMBOL", "FA "}, {"MIESIAC", 3}, {"NUMER", 7}, {"PODZWO_F", "art. 43"}});
    linia(k, 100, 0, 1, 23, "Abonament", "");
    EXPECT_EQ(tekstDokumentu(k).find("Podstawa zwolnienia"), std::string::npos);
    expectNoLeaks();
}

}  // namespace
