#include <filesystem>
#include <fstream>
#include <sstream>

#include "host/biblioteki/bank.h"
#include "harness/driver.h"
#include "host/runtime/messages.h"
#include "host/biblioteki/numbering_row.h"
#include "host/biblioteki/print_choice_row.h"
#include "host/biblioteki/printing.h"
#include "host/runtime/publics.h"
#include "host/biblioteki/warehouse_documents.h"
#include "tests/fixture.h"
#include "tests/printed_invoice.h"

namespace fs = std::filesystem;

namespace {

std::string czytaj(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string zBase64(const std::string& tekst) {
    static const std::string znaki = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out;
    unsigned long b = 0;
    int bity = 0;
    for (char c : tekst) {
        auto i = znaki.find(c);
        if (i == std::string::npos) continue;
        b = (b << 6) | i;
        bity += 6;
        if (bity >= 8) {
            bity -= 8;
            out += static_cast<char>((b >> bity) & 0xFF);
        }
    }
    return out;
}

class Printing_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        setToday(Date::fromParts(2025, 3, 14));
        fs::remove_all(katalogWydrukow());
        UstawZmiennaPubliczna("oFirma.Nazwa", "Bitowo Serwis Sp. z o.o.");
        dodajRekord("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", "ABON"}, {"NAZWA", "Abonament"}, {"JM", "usł"}});
        dodajRekord("KLIENT", {{"NAZWA_SKR", "KOWALSKI"}, {"NAZWA_PEL", "Jan Kowalski"}, {"EMAIL", " jan@example.com "}});
        dodajRekord("KLIENT", {{"NAZWA_SKR", "NOWAK"}, {"NAZWA_PEL", "Anna Nowak"}, {"EMAIL", "   "}});
    }
    void TearDown() override {
        fs::remove_all(katalogWydrukow());
        HostTest::TearDown();
    }

    // An invoice of gross prices whose lines round; its stored value (999) is not what its lines make.
    KluczDokumentu faktura(long numer, const std::string& kontrahent, const std::string& numerFaktury = "") {
        KluczDokumentu k{2025, "FA ", 3, numer};
        const std::string nr = numerFaktury.empty() ? "FA/" + std::to_string(numer) + "/03/2025" : numerFaktury;
        dodajRekord("OBROTYD", {{"ROK", 2025}, {"SYMBOL", "FA "}, {"MIESIAC", 3}, {"NUMER", numer},
                                {"NAZWA_SKR", kontrahent}, {"FAKTURA", nr}, {"CENA_BRT", true}, {"WARTOSC_F", 999},
                                {"NAZWA_PEL", "Pełna " + kontrahent}, {"ADRES", "ul. Polna " + std::to_string(numer)},
                                {"KOD", "00-001"}, {"MIASTO", "Łódź"}});
        for (auto [cena, ilosc, stawka] : {std::tuple{33.33, 3.0, 23.0}, {19.99, 7.0, 8.0}, {0.01, 1.0, 23.0}}) {
            WSTAWTOWAR w(k.rok, k.symbol, k.miesiac, k.numer);
            w.nStawkaVAT = stawka;
            TRANSAKCJATOWARU t(k.rok, k.symbol, k.miesiac, k.numer);
            t.absolutnyRekord(w.wstaw("01", "ABON"));
            t.cenaObrotu = cena;
            t.ilosc = ilosc;
            t.wykonaj();
            t.zakoncz();
        }
        return k;
    }

    // The print choice rows and the numbering rows of these invoices, as the run makes them.
    void wiersze(const std::vector<std::pair<KluczDokumentu, bool>>& dokumenty) {
        wybor = noweWiersze();
        numeracja = noweWiersze();
        for (const auto& [k, zaznaczony] : dokumenty) {
            auto f = odczytajFakture(k);
            Wiersz n = WierszNumeracji::reczny(f->kontrahent, f->numer, k);
            Wiersz w = WierszWyboruDruku::nowy(WierszNumeracji(n));
            WierszWyboruDruku(w).zaznacz(zaznaczony);
            wybor->push_back(w);
            numeracja->push_back(n);
        }
    }

    Wiersze wybor, numeracja;
};

TEST_F(Printing_, PrintsTheMarkedInvoicesWhoseTotalsAgreeWithTheirLines) {
    const auto k1 = faktura(1, "KOWALSKI");
    const auto k2 = faktura(2, "NOWAK");
    const auto k3 = faktura(3, "INNY");
    // Rows in another order than the records: each row's own numbering row gives its invoice.
    wiersze({{k3, true}, {k1, false}, {k2, true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "D");

    ASSERT_EQ(zleceniaWydruku().size(), 1u);
    const auto& z = zleceniaWydruku()[0];
    EXPECT_EQ(z.rodzaj, "D");
    ASSERT_EQ(z.dokumenty.size(), 2u);
    EXPECT_EQ(z.dokumenty[0].klucz.numer, 3);
    EXPECT_EQ(z.dokumenty[1].klucz.numer, 2);
    EXPECT_EQ(z.dokumenty[0].plik, katalogWydrukow() / "faktury" / "FA_3_03_2025_INNY.txt");
    EXPECT_EQ(std::distance(fs::directory_iterator(katalogWydrukow() / "faktury"), fs::directory_iterator()), 2);

    const std::string tekst = czytaj(z.dokumenty[1].plik);
    EXPECT_EQ(tekst, tekstDokumentu(k2));
    const PrintedInvoice f = readPrintedInvoice(tekst);
    expectTotalsAgree(f, 3);
    // gross prices: the gross values are the lines' own, the net ones taken out of them
    EXPECT_NEAR(f.gross, 99.99 + 139.93 + 0.01, 0.001);
    expectNoLeaks();
}

TEST_F(Printing_, MailsTheInvoiceToTheCustomersAddressAndSkipsCustomersWithout) {
    const auto k1 = faktura(1, "KOWALSKI");
    const auto k2 = faktura(2, "NOWAK");   // an address of blanks
    const auto k3 = faktura(3, "BRAK");    // missing from KLIENT
    wiersze({{k1, true}, {k2, true}, {k3, true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");

    EXPECT_EQ(Messages::instance().texts(),
              (std::vector<std::string>{"Kontrahent NOWAK nie ma adresu e-mail; faktura FA/2/03/2025 nie została wysłana.",
                                        "Kontrahent BRAK nie ma adresu e-mail; faktura FA/3/03/2025 nie została wysłana."}));
    ASSERT_EQ(zleceniaWydruku().size(), 1u);
    const auto& z = zleceniaWydruku()[0];
    EXPECT_EQ(z.rodzaj, "M");
    ASSERT_EQ(z.dokumenty.size(), 1u);
    EXPECT_EQ(z.dokumenty[0].adres, "jan@example.com");
    EXPECT_EQ(z.dokumenty[0].plik, katalogWydrukow() / "poczta" / "FA_1_03_2025_KOWALSKI.eml");
    EXPECT_EQ(std::distance(fs::directory_iterator(katalogWydrukow() / "poczta"), fs::directory_iterator()), 1);

    const std::string m = czytaj(z.dokumenty[0].plik);
    const auto naglowki = m.substr(0, m.find("\r\n\r\n") + 2);
    EXPECT_NE(naglowki.find("\r\nTo: =?UTF-8?B?UGXFgm5hIEtPV0FMU0tJ?= <jan@example.com>\r\n"), std::string::npos) << naglowki;
    EXPECT_NE(naglowki.find("\r\nSubject: Faktura nr FA/1/03/2025\r\n"), std::string::npos);
    EXPECT_EQ(naglowki.rfind("From: ", 0), 0u);
    EXPECT_NE(naglowki.find("\r\nDate: Fri, 14 Mar 2025 "), std::string::npos);
    EXPECT_NE(naglowki.find("\r\nMIME-Version: 1.0\r\n"), std::string::npos);
    EXPECT_NE(naglowki.find("Content-Type: multipart/mixed; boundary=\"=_abonament_faktura\"\r\n"), std::string::npos);
    // Every line ends in CRLF.
    EXPECT_EQ(m.find('\n') - 1, m.find('\r'));
    EXPECT_EQ(replaceAll(m, "\r\n", "").find('\n'), std::string::npos);

    const std::string zalacznik = "Content-Disposition: attachment; filename=\"FA_1_03_2025_KOWALSKI.txt\"\r\n"
                                  "Content-Transfer-Encoding: base64\r\n\r\n";
    auto od = m.find(zalacznik);
    ASSERT_NE(od, std::string::npos) << m;
    od += zalacznik.size();
    const auto koniec = m.find("--=_abonament_faktura--\r\n", od);
    ASSERT_NE(koniec, std::string::npos);
    EXPECT_EQ(koniec + 25, m.size());
    EXPECT_EQ(zBase64(m.substr(od, koniec - od)), tekstDokumentu(k1));
    expectNoLeaks();
}

TEST_F(Printing_, WritesAnEnvelopePerMarkedInvoice) {
    const auto k1 = faktura(1, "KOWALSKI");
    const auto k2 = faktura(2, "NOWAK");
    wiersze({{k1, true}, {k2, false}, {k1, true}});   // the same invoice twice: two envelopes
    DrukujAbonamentKoperty(wybor, numeracja);

    ASSERT_EQ(zleceniaWydruku().size(), 1u);
    const auto& z = zleceniaWydruku()[0];
    EXPECT_EQ(z.rodzaj, "K");
    ASSERT_EQ(z.dokumenty.size(), 2u);
    EXPECT_EQ(z.dokumenty[0].plik, katalogWydrukow() / "koperty" / "FA_1_03_2025_KOWALSKI.txt");
    EXPECT_EQ(z.dokumenty[1].plik, katalogWydrukow() / "koperty" / "FA_1_03_2025_KOWALSKI_2.txt");
    EXPECT_EQ(czytaj(z.dokumenty[0].plik), "Pełna KOWALSKI\nul. Polna 1\n00-001 Łódź\n");
    EXPECT_TRUE(Messages::instance().log().empty());
}

TEST_F(Printing_, FileNamesAndHeadersStaySafeWhateverTheDataHolds) {
    const std::vector<std::pair<std::string, std::string>> przypadki = {
        {"FA/1/03/2025", "FA_1_03_2025"},
        {"../../etc/passwd", "etc_passwd"},
        {"..\\..\\C:\\x*?\"<>|.txt", "C_x_txt"},
        {"-rf Żółć", "rf_Zolc"},
        {"...", "dokument"},
        {"", "dokument"},
        {"a\r\nb\t\x01" "c", "a_b_c"},
    };
    for (const auto& [tekst, nazwa] : przypadki) EXPECT_EQ(bezpiecznaNazwaPliku(tekst), nazwa) << tekst;
    EXPECT_EQ(bezpiecznaNazwaPliku(std::string(200, 'x')).size(), 80u);

    dodajRekord("KLIENT", {{"NAZWA_SKR", "../ZŁY"}, {"EMAIL", "zly@example.com\r\nBcc: inny@example.com"}});
    const auto k = faktura(1, "../ZŁY", "../../FA/1\\..");
    wiersze({{k, true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "D");
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");
    DrukujAbonamentKoperty(wybor, numeracja);
    ASSERT_EQ(zleceniaWydruku().size(), 3u);
    for (const char* folder : {"faktury", "poczta", "koperty"}) {
        std::vector<fs::path> pliki(fs::directory_iterator(katalogWydrukow() / folder), fs::directory_iterator{});
        ASSERT_EQ(pliki.size(), 1u) << folder;
        EXPECT_EQ(pliki[0].stem(), "FA_1_ZLY") << folder;
    }
    const std::string m = czytaj(zleceniaWydruku()[1].dokumenty.at(0).plik);
    EXPECT_EQ(m.find("\r\nBcc:"), std::string::npos);
    EXPECT_NE(m.find("<zly@example.comBcc: inny@example.com>\r\n"), std::string::npos);
    EXPECT_NE(m.find("\r\nSubject: Faktura nr ../../FA/1\\..\r\n"), std::string::npos);
}

TEST_F(Printing_, ASubjectWithPolishLettersIsEncoded) {
    const auto k = faktura(1, "KOWALSKI", "FA/1/03/2025/Łódź");
    wiersze({{k, true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");
    const std::string m = czytaj(zleceniaWydruku()[0].dokumenty.at(0).plik);
    EXPECT_NE(m.find("\r\nSubject: =?UTF-8?B?RmFrdHVyYSBuciBGQS8xLzAzLzIwMjUvxYHDs2TFug==?=\r\n"), std::string::npos) << m;
}

TEST_F(Printing_, TheTransferEditorShowsWhatWasSet) {
    UstawZmiennaPubliczna("oFirma.Adres", "ul. Długa 12");
    UstawZmiennaPubliczna("oFirma.Kod", "31-147");
    UstawZmiennaPubliczna("oFirma.Miasto", "Kraków");
    dodajRekord("KONTAFIR", {{"KONTO", "11 1111"}, {"DOMYSLNE", false}});
    dodajRekord("KONTAFIR", {{"KONTO", "22 2222"}, {"DOMYSLNE", true}});
    const std::string tytul = padRight("Zapłata za dokument FA/1/03/2025", 50);

    auto p = EDYCJAPRZELEWU::nowy("Zapłata za abonament");
    p->ustawKwote(100 - 30.004);
    p->ustawOdbiorce();
    p->ustawZleceniodawce("KOWALSKI       ");
    p->ustawTytulem(tytul);
    auto q = EDYCJAPRZELEWU::nowy("Zapłata za abonament");
    q->ustawOdbiorce();
    q->ustawNumerRachunkuOdbiorcy("33 3333");

    ASSERT_EQ(utworzonePrzelewy().size(), 2u);
    EXPECT_EQ(utworzonePrzelewy()[0], p);
    EXPECT_EQ(Sterownik().okna().size(), 2u);
    EXPECT_EQ(p->kwota(), 70);
    EXPECT_EQ(p->rachunekOdbiorcy(), "22 2222");   // the company's default account
    EXPECT_EQ(q->rachunekOdbiorcy(), "33 3333");
    EXPECT_EQ(p->tytulPrzelewu(), tytul);           // kept as given
    EXPECT_EQ(Sterownik().widok(p), "# Zapłata za abonament\n"
                                    "Kwota:              70,00\n"
                                    "Odbiorca:           Bitowo Serwis Sp. z o.o.\n"
                                    "                    ul. Długa 12, 31-147 Kraków\n"
                                    "Rachunek odbiorcy:  22 2222\n"
                                    "Zleceniodawca:      KOWALSKI\n"
                                    "Tytułem:            Zapłata za dokument FA/1/03/2025\n");
    expectNoLeaks();
}

}  // namespace
