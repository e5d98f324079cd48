/*
 * Calls the printing functions directly, without the window, and reads back the files they write:
 * invoices, e-mail messages and envelopes. A test stores invoices with faktura(), turns them into
 * parallel print choice and numbering rows with wiersze(), passes both to a printing function and
 * then looks at zleceniaWydruku() for the files. Messages are parsed again with GMime, so names,
 * subjects and attachments are compared as a mail program would decode them, while the raw bytes
 * serve to check line ends and header encoding. Other tests cover the reading of an address, file
 * names and the transfer editor.
 */
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gmime/gmime.h>

#include "harness/driver.h"
#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/biblioteki/EDYCJAPRZELEWU.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/biblioteki/WierszWyboruDruku.h"
#include "host/biblioteki/Wydruki.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "tests/fixture.h"
#include "tests/printed_invoice.h"

namespace fs = std::filesystem;

// GoogleTest finds this printer by argument-dependent lookup, so it has to stand in the namespace
// of AdresEmail and not in the unnamed one below.
void PrintTo(const AdresEmail& a, std::ostream* o) { *o << '"' << a.nazwa << "\" <" << a.adres << '>'; }

namespace {

// Binary mode keeps each CR and LF as written, which the checks of line ends rely on.
std::string czytaj(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Drops one reference; unique_ptr does not call it for a null pointer, so a failed parse needs no
// extra care.
struct ZwolnijObiekt {
    void operator()(gpointer p) const { g_object_unref(p); }
};
// Only for references that the caller owns, such as new streams and parsers. Wrapping a pointer
// that was merely borrowed from a message would release it twice.
template <class T>
using Obiekt_g = std::unique_ptr<T, ZwolnijObiekt>;

// A written e-mail message as GMime reads it back: decoded names, subject and part contents.
struct Wiadomosc {
    // Kept undecoded, so that tests can see whether a header was encoded and whether a stray
    // header line crept in.
    std::string naglowki;  // the header section, raw
    std::vector<AdresEmail> od, adresaci;
    std::string temat, data;
    struct Czesc {
        // zestaw and plik stay empty when the part names no charset or no file; tresc is the
        // content after its transfer encoding is undone.
        std::string typ, zestaw, plik, tresc;
    };
    std::vector<Czesc> czesci;
};

// A null list gives an empty vector, so a header that is missing needs no check by the caller.
std::vector<AdresEmail> adresy(InternetAddressList* lista) {
    std::vector<AdresEmail> out;
    for (int i = 0; lista && i < internet_address_list_length(lista); ++i) {
        InternetAddress* a = internet_address_list_get_address(lista, i);
        const char* nazwa = internet_address_get_name(a);
        // A group shows as its name without an address.
        const char* adres =
            INTERNET_ADDRESS_IS_MAILBOX(a) ? internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a)) : "";
        // Either string may be null, and a std::string must not be built from null.
        out.push_back({nazwa ? nazwa : "", adres ? adres : ""});
    }
    return out;
}

// If the parser yields no message, only naglowki is filled; the empty fields then fail the
// comparisons of the test.
Wiadomosc przeczytajWiadomosc(const fs::path& plik) {
    Wiadomosc w;
    const std::string surowa = czytaj(plik);
    // The extra 2 keeps the CR LF of the last header line, so each header line ends alike and a
    // search for CR LF plus a name finds any header but the first.
    w.naglowki = surowa.substr(0, surowa.find("\r\n\r\n") + 2);
    // The objects live in a block of their own so that they are released before g_mime_shutdown().
    g_mime_init();
    {
        Obiekt_g<GMimeStream> s(g_mime_stream_mem_new_with_buffer(surowa.data(), surowa.size()));
        Obiekt_g<GMimeParser> parser(g_mime_parser_new_with_stream(s.get()));
        Obiekt_g<GMimeMessage> m(g_mime_parser_construct_message(parser.get(), nullptr));
        if (m) {
            w.od = adresy(g_mime_message_get_from(m.get()));
            w.adresaci = adresy(g_mime_message_get_all_recipients(m.get()));
            if (const char* t = g_mime_message_get_subject(m.get())) w.temat = t;
            if (const char* d = g_mime_object_get_header(GMIME_OBJECT(m.get()), "Date")) w.data = d;
            auto* czesci = GMIME_MULTIPART(g_mime_message_get_mime_part(m.get()));
            for (int i = 0; czesci && i < g_mime_multipart_get_count(czesci); ++i) {
                GMimeObject* o = g_mime_multipart_get_part(czesci, i);
                Wiadomosc::Czesc c;
                // GMime allocates this string for the caller, so it is copied into c.typ and then
                // freed.
                gchar* typ = g_mime_content_type_get_mime_type(g_mime_object_get_content_type(o));
                c.typ = typ;
                g_free(typ);
                if (const char* z = g_mime_object_get_content_type_parameter(o, "charset")) c.zestaw = z;
                if (const char* n = g_mime_part_get_filename(GMIME_PART(o))) c.plik = n;
                Obiekt_g<GMimeStream> tresc(g_mime_stream_mem_new());
                // Writing the content through its wrapper decodes it, so base64 or
                // quoted-printable does not show in tresc.
                g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(o)), tresc.get());
                const GByteArray* b = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(tresc.get()));
                // The array belongs to the stream and has no closing zero, so it is copied by
                // length while the stream is alive.
                c.tresc.assign(reinterpret_cast<const char*>(b->data), b->len);
                w.czesci.push_back(std::move(c));
            }
        }
    }
    g_mime_shutdown();
    return w;
}

// The unsigned parameter matters: where plain char is signed, bytes from 0x80 up would be negative
// and pass the comparison.
bool ascii(const std::string& s) {
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return c < 0x80; });
}

// Holds two customers, one with an address wrapped in blanks and one with nothing but blanks. A
// third name used by a test is simply absent from KLIENT.
class Printing_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        setToday(Date::fromParts(2025, 3, 14));
        // Starting from an empty directory allows tests to count the files they find.
        fs::remove_all(katalogWydrukow());
        UstawZmiennaPubliczna("oFirma.Nazwa", "Bitowo Serwis Sp. z o.o.");
        dodajRekord("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", "ABON"}, {"NAZWA", "Abonament"}, {"JM", "usł"}});
        dodajRekord("KLIENT",
                    {{"NAZWA_SKR", "KOWALSKI"}, {"NAZWA_PEL", "Jan Kowalski"}, {"EMAIL", " jan@example.com "}});
        dodajRekord("KLIENT", {{"NAZWA_SKR", "NOWAK"}, {"NAZWA_PEL", "Anna Nowak"}, {"EMAIL", "   "}});
    }
    void TearDown() override {
        fs::remove_all(katalogWydrukow());
        HostTest::TearDown();
    }

    // An invoice of gross prices whose lines round; its stored value (999) is not what its lines make.
    KluczDokumentu faktura(long numer, const std::string& kontrahent, const std::string& numerFaktury = "") {
        KluczDokumentu k{2025, "FA ", 3, numer};
        // Without a number of its own an invoice gets the usual form: 1 becomes FA/1/03/2025.
        const std::string nr = numerFaktury.empty() ? "FA/" + std::to_string(numer) + "/03/2025" : numerFaktury;
        dodajRekord("OBROTYD", {{"ROK", 2025},
                                {"SYMBOL", "FA "},
                                {"MIESIAC", 3},
                                {"NUMER", numer},
                                {"NAZWA_SKR", kontrahent},
                                {"FAKTURA", nr},
                                {"CENA_BRT", true},
                                {"WARTOSC_F", 999},
                                {"NAZWA_PEL", "Pełna " + kontrahent},
                                {"ADRES", "ul. Polna " + std::to_string(numer)},
                                {"KOD", "00-001"},
                                {"MIASTO", "Łódź"}});
        // Gross amounts of 99.99, 139.93 and 0.01, together 239.93. The net values have to be
        // rounded: 99.99 / 1.23 is 81.2927 and 139.93 / 1.08 is 129.5648.
        for (auto [cena, ilosc, stawka] : {std::tuple{33.33, 3.0, 23.0}, {19.99, 7.0, 8.0}, {0.01, 1.0, 23.0}}) {
            // The line is inserted first, with its VAT rate set beforehand. The transaction is
            // then pointed at the record that wstaw returned and gets price and quantity before
            // wykonaj() carries it out.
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
        // Both lists start afresh, so a second call replaces the rows of the first.
        wybor = noweWiersze();
        numeracja = noweWiersze();
        for (const auto& [k, zaznaczony] : dokumenty) {
            // Reads the invoice back from the database, so it has to be stored before its key is
            // passed in.
            auto f = odczytajFakture(k);
            Wiersz n = WierszNumeracji::reczny(f->kontrahent, f->numer, k);
            // The choice row is built from the very numbering row that goes into numeracja, which
            // is how a row leads to its invoice.
            Wiersz w = WierszWyboruDruku::nowy(WierszNumeracji(n));
            WierszWyboruDruku(w).zaznacz(zaznaczony);
            wybor->push_back(w);
            numeracja->push_back(n);
        }
    }

    // Parallel lists, filled together by wiersze() and handed together to the printing functions.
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
    // Documents follow the order of the rows, 3 and then 2, and not that of the records; the
    // unmarked invoice 1 is left out.
    EXPECT_EQ(z.dokumenty[0].klucz.numer, 3);
    EXPECT_EQ(z.dokumenty[1].klucz.numer, 2);
    EXPECT_EQ(z.dokumenty[0].plik, katalogWydrukow() / "faktury" / "FA_3_03_2025_INNY.txt");
    // Two files for two marked rows: nothing is written for the unmarked one.
    EXPECT_EQ(std::distance(fs::directory_iterator(katalogWydrukow() / "faktury"), fs::directory_iterator()), 2);

    const std::string tekst = czytaj(z.dokumenty[1].plik);
    // The file holds exactly the document's text, with nothing added on the way to disk.
    EXPECT_EQ(tekst, tekstDokumentu(k2));
    const PrintedInvoice f = readPrintedInvoice(tekst);
    expectTotalsAgree(f, 3);
    // gross prices: the gross values are the lines' own, the net ones taken out of them
    EXPECT_NEAR(f.gross, 99.99 + 139.93 + 0.01, 0.001);
    expectNoLeaks();
}

TEST_F(Printing_, MailsTheInvoiceToTheCustomersAddressAndSkipsCustomersWithout) {
    const auto k1 = faktura(1, "KOWALSKI");
    const auto k2 = faktura(2, "NOWAK");  // an address of blanks
    const auto k3 = faktura(3, "BRAK");   // missing from KLIENT
    wiersze({{k1, true}, {k2, true}, {k3, true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");

    // One message for each customer left out, in row order. A field of blanks and a customer
    // without a record are reported alike.
    EXPECT_EQ(
        Messages::instance().texts(),
        (std::vector<std::string>{"Kontrahent NOWAK nie ma adresu e-mail; faktura FA/2/03/2025 nie została wysłana.",
                                  "Kontrahent BRAK nie ma adresu e-mail; faktura FA/3/03/2025 nie została wysłana."}));
    ASSERT_EQ(zleceniaWydruku().size(), 1u);
    const auto& z = zleceniaWydruku()[0];
    EXPECT_EQ(z.rodzaj, "M");
    ASSERT_EQ(z.dokumenty.size(), 1u);
    EXPECT_EQ(z.dokumenty[0].adres, "jan@example.com");
    EXPECT_EQ(z.dokumenty[0].plik, katalogWydrukow() / "poczta" / "FA_1_03_2025_KOWALSKI.eml");
    // The customers left out leave no file behind either, and the order lists only what was really
    // written.
    EXPECT_EQ(std::distance(fs::directory_iterator(katalogWydrukow() / "poczta"), fs::directory_iterator()), 1);

    const std::string m = czytaj(z.dokumenty[0].plik);
    // Every line ends in CRLF.
    EXPECT_EQ(m.find('\n') - 1, m.find('\r'));
    // With the CR LF pairs taken out, an LF that remains would be one without its CR.
    EXPECT_EQ(replaceAll(m, "\r\n", "").find('\n'), std::string::npos);
    const Wiadomosc w = przeczytajWiadomosc(z.dokumenty[0].plik);
    // The recipient's name has a Polish letter, so this holds only if the name was encoded; the
    // comparison of adresaci below shows that it decodes back.
    EXPECT_TRUE(ascii(w.naglowki)) << w.naglowki;
    EXPECT_NE(w.naglowki.find("\r\nMIME-Version: 1.0\r\n"), std::string::npos) << w.naglowki;
    // The address used while oFirma.Email is not set; a later test sets it.
    EXPECT_EQ(w.od, (std::vector<AdresEmail>{{"Bitowo Serwis Sp. z o.o.", "faktury@localhost"}}));
    // The customer's field holds a bare address, so the display name comes from the invoice's
    // NAZWA_PEL.
    EXPECT_EQ(w.adresaci, (std::vector<AdresEmail>{{"Pełna KOWALSKI", "jan@example.com"}}));
    EXPECT_EQ(w.temat, "Faktura nr FA/1/03/2025");
    // Only the day is compared, since the time and the zone depend on the machine.
    EXPECT_EQ(w.data.rfind("Fri, 14 Mar 2025 ", 0), 0u) << w.data;
    ASSERT_EQ(w.czesci.size(), 2u);
    EXPECT_EQ(w.czesci[0].typ, "text/plain");
    EXPECT_EQ(w.czesci[0].zestaw, "utf-8");
    EXPECT_NE(w.czesci[0].tresc.find("fakturę nr FA/1/03/2025."), std::string::npos) << w.czesci[0].tresc;
    EXPECT_EQ(w.czesci[1].typ, "text/plain");
    EXPECT_EQ(w.czesci[1].zestaw, "utf-8");
    EXPECT_EQ(w.czesci[1].plik, "FA_1_03_2025_KOWALSKI.txt");
    // The attachment is the printout in its canonical form for mail.
    EXPECT_EQ(w.czesci[1].tresc, replaceAll(tekstDokumentu(k1), "\n", "\r\n"));
    expectNoLeaks();
}

TEST_F(Printing_, AnAddressIsExactlyOneMailbox) {
    // A value means the text is one mailbox, given with its name and trimmed address; nullopt
    // means it must not be mailed to. Lists, groups, trailing text and line breaks are refused
    // even where a valid address stands at the front, so nothing is cut down to the part that
    // happens to parse. A comma inside a quoted name does not make a list.
    const std::vector<std::pair<std::string, std::optional<AdresEmail>>> przypadki = {
        {" jan@example.com ", AdresEmail{"", "jan@example.com"}},
        {"Jan Kowalski <jan@example.com>", AdresEmail{"Jan Kowalski", "jan@example.com"}},
        {"Paweł Żółć <pawel@example.com>", AdresEmail{"Paweł Żółć", "pawel@example.com"}},
        {"\"Kowalski, Jan\" <jan@example.com>", AdresEmail{"Kowalski, Jan", "jan@example.com"}},
        // an encoded name that decodes to a line break loses it
        {"=?UTF-8?B?SmFuDQpCY2M6IHhAeS5wbA==?= <jan@example.com>", AdresEmail{"JanBcc: x@y.pl", "jan@example.com"}},
        {"a@b.pl, evil@x.pl", std::nullopt},
        {"a@b.pl; evil@x.pl", std::nullopt},
        {"Jan <a@b.pl> evil@x.pl", std::nullopt},
        {"Lista: a@b.pl, evil@x.pl;", std::nullopt},
        {"Nikt:;", std::nullopt},
        {"jan@example.com\r\nBcc: evil@x.pl", std::nullopt},
        {"jan@example.com\n", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"jan", std::nullopt},
        {"jan@", std::nullopt},
        {"jan@@example.com", std::nullopt},
        {"jan kowalski@example.com", std::nullopt},
        {"<jan@example.com", std::nullopt},
    };
    for (const auto& [tekst, adres] : przypadki) EXPECT_EQ(adresEmail(tekst), adres) << tekst;

    // Mailed: the bad ones are reported like a missing address; a name with Polish letters goes out
    // encoded and reads back whole.
    dodajRekord("KLIENT", {{"NAZWA_SKR", "LISTA"}, {"EMAIL", "a@b.pl, evil@x.pl"}});
    dodajRekord("KLIENT", {{"NAZWA_SKR", "GRUPA"}, {"EMAIL", "Lista: a@b.pl, evil@x.pl;"}});
    dodajRekord("KLIENT", {{"NAZWA_SKR", "WIERSZE"}, {"EMAIL", "a@b.pl\r\nBcc: evil@x.pl"}});
    dodajRekord("KLIENT", {{"NAZWA_SKR", "ZAK"}, {"EMAIL", "Paweł Żółć <pawel@example.com>"}});
    // The invoice numbers 1 to 4 follow the rows, which the expected messages rely on.
    wiersze({{faktura(1, "LISTA"), true},
             {faktura(2, "GRUPA"), true},
             {faktura(3, "WIERSZE"), true},
             {faktura(4, "ZAK"), true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");
    std::vector<std::string> zgloszone;
    // The number comes from the count of messages collected so far, read before the new one is
    // added: LISTA gets 1, GRUPA 2 and WIERSZE 3.
    for (const char* kto : {"LISTA", "GRUPA", "WIERSZE"})
        zgloszone.push_back("Kontrahent " + std::string(kto) + " nie ma adresu e-mail; faktura FA/" +
                            std::to_string(zgloszone.size() + 1) + "/03/2025 nie została wysłana.");
    EXPECT_EQ(Messages::instance().texts(), zgloszone);
    const auto& z = zleceniaWydruku().at(0);
    ASSERT_EQ(z.dokumenty.size(), 1u);
    EXPECT_EQ(z.dokumenty[0].adres, "pawel@example.com");
    const Wiadomosc w = przeczytajWiadomosc(z.dokumenty[0].plik);
    EXPECT_TRUE(ascii(w.naglowki)) << w.naglowki;
    // A name written in the customer's address field wins over the invoice's NAZWA_PEL, which
    // would have been "Pełna ZAK".
    EXPECT_EQ(w.adresaci, (std::vector<AdresEmail>{{"Paweł Żółć", "pawel@example.com"}}));
    expectNoLeaks();
}

TEST_F(Printing_, WritesAnEnvelopePerMarkedInvoice) {
    const auto k1 = faktura(1, "KOWALSKI");
    const auto k2 = faktura(2, "NOWAK");
    wiersze({{k1, true}, {k2, false}, {k1, true}});  // the same invoice twice: two envelopes
    DrukujAbonamentKoperty(wybor, numeracja);

    ASSERT_EQ(zleceniaWydruku().size(), 1u);
    const auto& z = zleceniaWydruku()[0];
    EXPECT_EQ(z.rodzaj, "K");
    ASSERT_EQ(z.dokumenty.size(), 2u);
    EXPECT_EQ(z.dokumenty[0].plik, katalogWydrukow() / "koperty" / "FA_1_03_2025_KOWALSKI.txt");
    // The second envelope gets a numbered name instead of overwriting the first.
    EXPECT_EQ(z.dokumenty[1].plik, katalogWydrukow() / "koperty" / "FA_1_03_2025_KOWALSKI_2.txt");
    EXPECT_EQ(czytaj(z.dokumenty[0].plik),
              "Nadawca:\nBitowo Serwis Sp. z o.o.\n\nAdresat:\nPełna KOWALSKI\nul. Polna 1\n00-001 Łódź\n");
    EXPECT_TRUE(Messages::instance().log().empty());
}

TEST_F(Printing_, FileNamesAndHeadersStaySafeWhateverTheDataHolds) {
    // A run of characters that may not stand in a name becomes a single underscore, none is left
    // at either end, and Polish letters lose their marks. When nothing usable remains the name is
    // "dokument". The last text is written as two literals because c is a hex digit and would
    // otherwise be read as part of the \x01 escape.
    const std::vector<std::pair<std::string, std::string>> przypadki = {
        {"FA/1/03/2025", "FA_1_03_2025"},
        {"../../etc/passwd", "etc_passwd"},
        {"..\\..\\C:\\x*?\"<>|.txt", "C_x_txt"},
        {"-rf Żółć", "rf_Zolc"},
        {"...", "dokument"},
        {"", "dokument"},
        {"a\r\nb\t\x01"
         "c",
         "a_b_c"},
    };
    for (const auto& [tekst, nazwa] : przypadki) EXPECT_EQ(bezpiecznaNazwaPliku(tekst), nazwa) << tekst;
    // Long names are cut to 80 characters.
    EXPECT_EQ(bezpiecznaNazwaPliku(std::string(200, 'x')).size(), 80u);

    dodajRekord("KLIENT", {{"NAZWA_SKR", "../ZŁY"}, {"EMAIL", "zly@example.com"}});
    UstawZmiennaPubliczna("oFirma.Nazwa", "Bitowo\r\nBcc: evil@x.pl");
    // Both halves of the file name come from such data: the number gives FA_1 and the customer
    // ZLY, joined as FA_1_ZLY.
    const auto k = faktura(1, "../ZŁY", "../../FA/1\\..");
    wiersze({{k, true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "D");
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");
    DrukujAbonamentKoperty(wybor, numeracja);
    ASSERT_EQ(zleceniaWydruku().size(), 3u);
    // Finding exactly one file directly in each folder shows that neither the dots nor the slashes
    // led the path elsewhere.
    for (const char* folder : {"faktury", "poczta", "koperty"}) {
        std::vector<fs::path> pliki(fs::directory_iterator(katalogWydrukow() / folder), fs::directory_iterator{});
        ASSERT_EQ(pliki.size(), 1u) << folder;
        EXPECT_EQ(pliki[0].stem(), "FA_1_ZLY") << folder;
    }
    const Wiadomosc w = przeczytajWiadomosc(zleceniaWydruku()[1].dokumenty.at(0).plik);
    // The company name loses its line break, so what followed it stays part of the display name
    // and does not become a header line.
    EXPECT_EQ(w.naglowki.find("\r\nBcc:"), std::string::npos) << w.naglowki;
    EXPECT_EQ(w.od, (std::vector<AdresEmail>{{"BitowoBcc: evil@x.pl", "faktury@localhost"}}));
    EXPECT_EQ(w.adresaci, (std::vector<AdresEmail>{{"Pełna ../ZŁY", "zly@example.com"}}));
    // Only file names are rewritten; the subject shows the invoice number as it is stored.
    EXPECT_EQ(w.temat, "Faktura nr ../../FA/1\\..");
    EXPECT_EQ(w.czesci.at(1).plik, "FA_1_ZLY.txt");
}

TEST_F(Printing_, ASubjectWithPolishLettersIsEncoded) {
    const auto k = faktura(1, "KOWALSKI", "FA/1/03/2025/Łódź");
    wiersze({{k, true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");
    const Wiadomosc w = przeczytajWiadomosc(zleceniaWydruku()[0].dokumenty.at(0).plik);
    EXPECT_TRUE(ascii(w.naglowki)) << w.naglowki;
    // The plain words stay readable and the encoded part starts after them, at the invoice number.
    EXPECT_NE(w.naglowki.find("\r\nSubject: Faktura nr =?UTF-8?"), std::string::npos) << w.naglowki;
    EXPECT_EQ(w.temat, "Faktura nr FA/1/03/2025/Łódź");
}

TEST_F(Printing_, TheTransferEditorShowsWhatWasSet) {
    UstawZmiennaPubliczna("oFirma.Adres", "ul. Długa 12");
    UstawZmiennaPubliczna("oFirma.Kod", "31-147");
    UstawZmiennaPubliczna("oFirma.Miasto", "Kraków");
    dodajRekord("KONTAFIR", {{"KONTO", "11 1111"}, {"DOMYSLNE", false}});
    // The second account is the default one, so picking simply the first record would show 11
    // 1111.
    dodajRekord("KONTAFIR", {{"KONTO", "22 2222"}, {"DOMYSLNE", true}});
    const std::string tytul = padRight("Zapłata za dokument FA/1/03/2025", 50);

    auto p = EDYCJAPRZELEWU::nowy("Zapłata za abonament");
    // 69.996 has to come out as 70, so the amount is rounded to two places.
    p->ustawKwote(100 - 30.004);
    p->ustawOdbiorce();
    p->ustawZleceniodawce("KOWALSKI       ");
    p->ustawTytulem(tytul);
    auto q = EDYCJAPRZELEWU::nowy("Zapłata za abonament");
    q->ustawOdbiorce();
    // Given after ustawOdbiorce(), this number takes the place of the default account that q would
    // otherwise show, as p does.
    q->ustawNumerRachunkuOdbiorcy("33 3333");

    ASSERT_EQ(utworzonePrzelewy().size(), 2u);
    EXPECT_EQ(utworzonePrzelewy()[0], p);
    // A newly made driver sees both editors, so the open windows are not kept in the driver that
    // opened them.
    EXPECT_EQ(Sterownik().okna().size(), 2u);
    EXPECT_EQ(p->kwota(), 70);
    EXPECT_EQ(p->rachunekOdbiorcy(), "22 2222");  // the company's default account
    EXPECT_EQ(q->rachunekOdbiorcy(), "33 3333");
    EXPECT_EQ(p->tytulPrzelewu(), tytul);  // kept as given
    // The view drops the trailing blanks of the payer and the title, although the editor keeps the
    // title at its full padded length.
    EXPECT_EQ(Sterownik().widok(p),
              "# Zapłata za abonament\n"
              "Kwota:              70,00\n"
              "Odbiorca:           Bitowo Serwis Sp. z o.o.\n"
              "                    ul. Długa 12, 31-147 Kraków\n"
              "Rachunek odbiorcy:  22 2222\n"
              "Zleceniodawca:      KOWALSKI\n"
              "Tytułem:            Zapłata za dokument FA/1/03/2025\n");
    expectNoLeaks();
}

TEST_F(Printing_, AMailedInvoiceParsesStrictlyWithItsMessageIdAndCanonicalLines) {
    // The sender's address also supplies the domain of the message identifier, which is checked
    // below.
    UstawZmiennaPubliczna("oFirma.Email", "faktury@bitowo.example.pl");
    wiersze({{faktura(1, "KOWALSKI"), true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");
    const std::string m = czytaj(zleceniaWydruku().at(0).dokumenty.at(0).plik);
    // Every CR ends a line and every line ends in CR LF, in the parts as much as in the headers.
    for (std::size_t i = 0; i < m.size(); ++i) {
        // at() throws for a CR on the last byte or an LF on the first, so a broken end fails the
        // test instead of reading outside the string.
        if (m[i] == '\r') {
            ASSERT_EQ(m.at(i + 1), '\n') << i;
        }
        if (m[i] == '\n') {
            ASSERT_EQ(m.at(i - 1), '\r') << i;
        }
    }
    g_mime_init();
    {
        Obiekt_g<GMimeStream> s(g_mime_stream_mem_new_with_buffer(m.data(), m.size()));
        Obiekt_g<GMimeParser> parser(g_mime_parser_new_with_stream(s.get()));
        // Parser options are not a GObject and have a free function of their own, so they cannot
        // go into Obiekt_g.
        std::unique_ptr<GMimeParserOptions, decltype(&g_mime_parser_options_free)> opcje(g_mime_parser_options_new(),
                                                                                         &g_mime_parser_options_free);
        // Strict modes make the parser report deviations in addresses, encoded words and
        // parameters that it would otherwise put up with.
        g_mime_parser_options_set_address_compliance_mode(opcje.get(), GMIME_RFC_COMPLIANCE_STRICT);
        g_mime_parser_options_set_rfc2047_compliance_mode(opcje.get(), GMIME_RFC_COMPLIANCE_STRICT);
        g_mime_parser_options_set_parameter_compliance_mode(opcje.get(), GMIME_RFC_COMPLIANCE_STRICT);
        std::vector<std::string> ostrzezenia;
        // The C callback cannot capture anything, so the vector travels as the user data pointer
        // and has to outlive the parsing.
        g_mime_parser_options_set_warning_callback(
            opcje.get(),
            [](gint64, GMimeParserWarning, const gchar* co, gpointer o) {
                static_cast<std::vector<std::string>*>(o)->push_back(co ? co : "?");
            },
            &ostrzezenia);
        Obiekt_g<GMimeMessage> w(g_mime_parser_construct_message(parser.get(), opcje.get()));
        ASSERT_TRUE(w);
        // The text after << is evaluated only on failure, when the list has at least one entry, so
        // front() is not called on an empty vector.
        EXPECT_TRUE(ostrzezenia.empty()) << ostrzezenia.front();
        const char* id = g_mime_message_get_message_id(w.get());
        ASSERT_TRUE(id);
        const std::string ident(id);
        // Something has to stand before the @.
        EXPECT_GT(ident.find('@'), 0u);
        EXPECT_EQ(ident.substr(ident.find('@')), "@bitowo.example.pl");
        auto* czesci = GMIME_MULTIPART(g_mime_message_get_mime_part(w.get()));
        ASSERT_EQ(g_mime_multipart_get_count(czesci), 2);
        GMimeObject* zalacznik = g_mime_multipart_get_part(czesci, 1);
        Obiekt_g<GMimeStream> tresc(g_mime_stream_mem_new());
        g_mime_data_wrapper_write_to_stream(g_mime_part_get_content(GMIME_PART(zalacznik)), tresc.get());
        const GByteArray* b = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(tresc.get()));
        const std::string dekodowany(reinterpret_cast<const char*>(b->data), b->len);
        // The line ends are checked on the decoded attachment too, since a transfer encoding could
        // hide a bare LF from the scan of the raw bytes.
        EXPECT_EQ(replaceAll(dekodowany, "\r\n", "").find('\n'), std::string::npos);
        // Turned back to LF, the attachment is the printed text itself.
        EXPECT_EQ(replaceAll(dekodowany, "\r\n", "\n"), tekstDokumentu(zleceniaWydruku()[0].dokumenty[0].klucz));
    }
    g_mime_shutdown();
    // The date is the host's day in the host's time zone, standard or summer time as that day has it.
    const char* byla = std::getenv("TZ");
    // Copied now, because setenv may invalidate the pointer that getenv gave. After this byla
    // serves only to tell whether TZ was set at all.
    const std::string poprzednia = byla ? byla : "";
    setenv("TZ", "Europe/Warsaw", 1);
    // Makes the C library take up the changed TZ; the same call is needed again after the old
    // value is put back.
    tzset();
    // Warsaw has standard time on 14 March and summer time on 14 July, so a fixed offset would
    // fail one of the two.
    for (auto [dzien, strefa] :
         {std::pair{Date::fromParts(2025, 3, 14), " +0100"}, {Date::fromParts(2025, 7, 14), " +0200"}}) {
        setToday(dzien);
        DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");
        // back() is the order just made; earlier ones stay in the list.
        const std::string data = przeczytajWiadomosc(zleceniaWydruku().back().dokumenty.at(0).plik).data;
        EXPECT_EQ(data.substr(data.size() - 6), strefa) << data;
    }
    // An unset TZ has to become unset again, since an empty one is a different setting.
    if (byla)
        setenv("TZ", poprzednia.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();
    // Another message has another identifier.
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "M");
    // Cuts the header out up to the closing bracket, or gives an empty string if there is none.
    // The emptiness check below keeps two missing identifiers from being compared.
    auto identyfikator = [](const std::string& wiadomosc) {
        const auto od = wiadomosc.find("\r\nMessage-Id: <");
        return od == std::string::npos ? std::string() : wiadomosc.substr(od, wiadomosc.find('>', od) - od);
    };
    // Order 0 is the message in m and order 1 the one sent for the March date. Both carry the same
    // invoice, so the identifier cannot depend on the invoice alone.
    const std::string druga = czytaj(zleceniaWydruku().at(1).dokumenty.at(0).plik);
    ASSERT_FALSE(identyfikator(m).empty()) << m;
    EXPECT_NE(identyfikator(druga), identyfikator(m));
}

TEST_F(Printing_, ControlCharactersOfStoredDataReachNoPrintoutOrEnvelope) {
    // A name that would retitle the terminal that shows it, and a C1 character in the address.
    dodajRekord("OBROTYD", {{"ROK", 2025},
                            {"SYMBOL", "FA "},
                            {"MIESIAC", 3},
                            {"NUMER", 9},
                            {"NAZWA_SKR", "KOWALSKI"},
                            {"FAKTURA", "FA/9/03/2025"},
                            {"NAZWA_PEL", "Jan\x1b]0;przejęty\x07 Kowalski"},
                            {"ADRES",
                             "ul. Polna\xc2\x9b"
                             "1\t2"},
                            {"OPIS", "Za marzec\r\nDziękujemy\x1b[2J"}});
    // The record is written by hand because faktura() would fill in names and an address of its
    // own.
    const KluczDokumentu k{2025, "FA ", 3, 9};
    // Adds a line with a DEL character in its name and a lone CR in its description.
    dodajPozycje(k, 10, 1, 23, 0, "Abo\x7fnament", "Okres\rmarzec");
    wiersze({{k, true}});
    DrukujAbonamentFaktury(wybor, numeracja, Value(), "D");
    DrukujAbonamentKoperty(wybor, numeracja);
    const std::string wydruk = czytaj(zleceniaWydruku().at(0).dokumenty.at(0).plik);
    const std::string koperta = czytaj(zleceniaWydruku().at(1).dokumenty.at(0).plik);
    // The envelope repeats the name and the address, so it is held to the same rules as the
    // invoice.
    for (const std::string* t : {&wydruk, &koperta}) {
        for (std::size_t i = 0; i < t->size(); ++i) {
            const unsigned char c = static_cast<unsigned char>((*t)[i]);
            // LF is the one control character allowed, as the end of a line.
            EXPECT_TRUE((c >= 0x20 && c != 0x7F) || c == '\n') << "byte " << int(c) << " at " << i << " of\n" << *t;
            // In UTF-8 the C1 characters are 0xC2 followed by 0x80 to 0x9F; from 0xA0 on the
            // second byte stands for printable characters.
            EXPECT_FALSE(c == 0xC2 && i + 1 < t->size() && static_cast<unsigned char>((*t)[i + 1]) < 0xA0) << i;
        }
        // Each control character becomes one blank. ESC leaves one after "Jan", and BEL leaves one
        // next to the blank that was already there, hence two before "Kowalski".
        EXPECT_NE(t->find("Jan ]0;przejęty  Kowalski\n"), std::string::npos) << *t;
        // The two-byte C1 character gives a single blank, and so does the tab.
        EXPECT_NE(t->find("ul. Polna 1 2\n"), std::string::npos) << *t;
    }
    // The remarks and the line's description keep their lines.
    EXPECT_NE(wydruk.find("\nUwagi:\nZa marzec\nDziękujemy [2J\n"), std::string::npos) << wydruk;
    EXPECT_NE(wydruk.find("  1 Abo nament"), std::string::npos) << wydruk;
    // The lone CR counts as a line break here, and each line of the description gets the same
    // indent.
    EXPECT_NE(wydruk.find("    Okres\n    marzec\n"), std::string::npos) << wydruk;
}

}  // namespace
