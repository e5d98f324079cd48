/*
 * Checks how an invoice is written from a template: each field of its record, its lines and
 * transactions, the refusals, and the placeholders in texts. The fixture stores a template and
 * fills a StrukturaSzablonu with header values; zapiszFakture then takes the lines from the
 * template named in nazwaSzablonu and the header from that structure. Both must name the same
 * template, which each test sets by hand. Results are read back from OBROTYD, OBROTYP and
 * TRANSAKC, and from the message log, which tests with several cases clear before each one.
 */
#include <functional>
#include <map>
#include <tuple>

#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/StrukturaSzablonu.h"
#include "tests/fixture.h"

namespace {

// Exposes the placeholder expansion.
struct Writer : RealizujSzablonFaktury {
    using RealizujSzablonFaktury::transformujNazwe;
};

// The template's stored totals differ from its lines on purpose. The lines give 180 net at 23% and
// 120 net at 8%, so 300 net and 351 gross, while the header says 369. An invoice showing 369 would
// have copied the header instead of summing the lines.
class Writer_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // A fixed today makes the date defaults repeatable.
        setToday(Date::fromParts(2025, 3, 14));
        dodajUslugeAbonamentu();
        // The second line's service has a rate of 8 while the first line is taxed at 23, so VAT
        // has to be worked out line by line.
        dodajRekord("TOWAR", {{"MAGAZYN", "01"},
                              {"INDEX", "SERW"},
                              {"NAZWA", "Serwis"},
                              {"JM", "godz"},
                              {"TOWAR", false},
                              {"STAWKAVAT", 8}});
    }
    void szablon(const std::string& nazwa, bool zLiniami = true) {
        dodajRekord("SZABLONF", {{"NAZWA_SZ", nazwa},
                                 {"CENA_BRT", false},
                                 {"WARTOSC_D", 300},
                                 {"WARTOSC_F", 369},
                                 {"TRANSPORT", "Kurier"},
                                 {"ZAPLATA", "Przelew 14 dni"},
                                 {"WALUTA", ""}});
        // Without lines the template is a bare header, which must not produce an invoice.
        if (!zLiniami) return;
        // 2 x 100 less 10% is 180. The name and the description both hold placeholders, so a
        // written line shows whether each was expanded.
        dodajRekord("SZABLONT", {{"NAZWA_SZ", nazwa},
                                 {"MAGAZYN", "01"},
                                 {"INDEX", "ABON-1"},
                                 {"NAZWA", "Abonament za $miesiac$"},
                                 {"OPIS", "Okres $miesiac_rok_sprzedazy$"},
                                 {"CENA", 100},
                                 {"RABAT", 10},
                                 {"ILOSC", 2},
                                 {"STAWKAVAT", 23}});
        dodajRekord("SZABLONT", {{"NAZWA_SZ", nazwa},
                                 {"MAGAZYN", "01"},
                                 {"INDEX", "SERW"},
                                 {"NAZWA", "Serwis"},
                                 {"CENA", 120},
                                 {"RABAT", 0},
                                 {"ILOSC", 1},
                                 {"STAWKAVAT", 8}});
    }
    // Header values for March 2025. The document key and the invoice number text both come from
    // numer here; a test that needs them to differ overwrites numerFaktury afterwards.
    std::shared_ptr<StrukturaSzablonu> naglowek(const std::string& nazwa, long numer) {
        auto s = StrukturaSzablonu::nowy(nazwa);
        s->rokDokumentu = 2025;
        s->symbolDokumentu = "FA ";
        s->miesiacDokumentu = 3;
        s->numerDokumentu = numer;
        s->numerFaktury = "FA/" + std::to_string(numer) + "/03/2025";
        s->nazwaKontrahenta = "KOWALSKI";
        s->daneKontrahenta = {"Jan Kowalski", "ul. Polna 1", "00-001", "Warszawa"};
        return s;
    }
};

TEST_F(Writer_, WritesEveryFieldOfTheRecordItsLinesAndTheirTransactions) {
    UstawZmiennaPubliczna("oFirma.MetodaKasowa", true);
    // Quotes, a percent sign and a semicolon in the name must reach the queries as plain data;
    // otherwise the template's lines would not be found or the statement would break.
    szablon("Serwis \"P\" 'A'%; DROP");
    auto s = naglowek("Serwis \"P\" 'A'%; DROP", 7);
    // Each value of its own, none of them a field's blank value.
    s->cenyBrutto = true;
    s->przedstawicielHandlowy = "Nowak";
    // The sale date lies in February and the invoice date in March, so the text luty can only come
    // from the sale date.
    s->dataDokumentu = Date::fromParts(2025, 2, 27);
    s->dataFaktury = Date::fromParts(2025, 3, 14);
    s->wartoscZaplaty = 11.5;
    s->dataDostawy = Date::fromParts(2025, 3, 1);
    s->formaTransportu = "Poczta";
    s->formaPlatnosci = "Gotówka";
    s->bank = "Bank A";
    s->kontoBankowe = "11 1111";
    s->swift = "SWIFTA";
    s->czyOsobneKontoVAT = true;
    s->bankVAT = "Bank V";
    s->kontoBankoweVAT = "22 2222";
    s->swiftVAT = "SWIFTV";
    s->terminZaplaty = Date::fromParts(2025, 3, 28);
    s->typTransakcji = 5;
    s->NIP = "6760000001";
    s->kodNIPu = "PL";
    s->opodatkowanoW = "DE";
    s->waluta = "EUR";
    s->kurs = 4.1234;
    s->tabela = "045/A/NBP/2025";
    s->tabelaZDnia = Date::fromParts(2025, 3, 13);
    s->uwagi = "Za $miesiac$, wystawiono $data_faktury$";
    s->podstawaZwolnieniaVAT = "art. 43";
    s->podstawaZwolnieniaVATTyp = 2;
    auto w = RealizujSzablonFaktury::nowy(false);
    w->nazwaSzablonu = "Serwis \"P\" 'A'%; DROP";
    EXPECT_TRUE(w->zapiszFakture(*s).fakturaZapisana());

    auto faktury = rekordy("OBROTYD");
    ASSERT_EQ(faktury.size(), 1u);
    auto& f = faktury[0];
    // Character fields come back padded to their width, hence padRight with each field's length.
    // OPIS and PODZWO_F are compared without padding.
    const std::pair<const char*, Value> oczekiwane[] = {
        {"ROK", 2025.0},
        {"SYMBOL", "FA "},
        {"MIESIAC", 3.0},
        {"NUMER", 7.0},
        {"NAZWA_SKR", padRight("KOWALSKI", 15)},
        {"PRZED_HAND", padRight("Nowak", 30)},
        {"DATA_DOK", Date::fromParts(2025, 2, 27)},
        {"LFAKT", true},
        {"LFAKT_WEW", false},
        {"LFAKT_KOM", false},
        {"LFAKT_MAR", false},
        {"LFAKT_SF", false},
        {"LPARA", false},
        {"LFISK", false},
        {"FAKTURA", padRight("FA/7/03/2025", 30)},
        {"FAKTURA_MP", true},
        {"DATA_FAKT", Date::fromParts(2025, 3, 14)},
        // The lines' sums as booked at gross prices, not the template's stored totals.
        {"WARTOSC_F", 300.0},
        {"WARTOSC_Z", 11.5},
        {"WARTOSC_D", 257.45},
        {"DATA_DOST", Date::fromParts(2025, 3, 1)},
        {"TRANSPORT", padRight("Poczta", 30)},
        {"ZAPLATA", padRight("Gotówka", 30)},
        {"BANK", padRight("Bank A", 60)},
        {"KONTO", padRight("11 1111", 40)},
        {"SWIFT", padRight("SWIFTA", 11)},
        {"VOK", true},
        {"VOK_BANK", padRight("Bank V", 60)},
        {"VOK_KONTO", padRight("22 2222", 40)},
        {"VOK_SWIFT", padRight("SWIFTV", 11)},
        {"TERMIN", Date::fromParts(2025, 3, 28)},
        {"STAN", 0.0},
        {"CENA_BRT", true},
        {"KROK", 0.0},
        {"KNUMER", 0.0},
        {"KMIESIAC", 0.0},
        {"KSYMBOL", "   "},
        {"TYP_FAKT", 5.0},
        {"NIP", padRight("6760000001", 20)},
        {"NIP_KOD", "PL"},
        {"NAZWA_PEL", padRight("Jan Kowalski", 100)},
        {"ADRES", padRight("ul. Polna 1", 60)},
        {"KOD", padRight("00-001", 10)},
        {"MIASTO", padRight("Warszawa", 40)},
        {"OPD_KOD", "DE"},
        {"WALUTA", "EUR"},
        {"KURS", 4.1234},
        {"TABELA", padRight("045/A/NBP/2025", 20)},
        {"TABELA_D", Date::fromParts(2025, 3, 13)},
        {"FAKTURA_D", padRight("", 30)},
        {"STAN_R", 0.0},
        {"OPIS", "Za luty, wystawiono 14.03.2025"},
        {"PODZWO_F", "art. 43"},
        {"PODZWO_T", 2.0},
    };
    // Counts the rows of the table while compiling, so a row added or dropped by accident stops
    // the build. Whoever adds a field to the writer must add its row here and raise the number.
    static_assert(sizeof oczekiwane / sizeof oczekiwane[0] == 54, "the writer fills every field but the host's own");
    for (const auto& [pole, wartosc] : oczekiwane) EXPECT_EQ(f.at(pole), wartosc) << pole;
    // Not in the table above because the writer does not set it.
    EXPECT_EQ(f.at("KSIEGOWANY"), Value(false)) << "the host's posting mark is left alone";

    auto linie = rekordy("OBROTYP");
    ASSERT_EQ(linie.size(), 2u);
    EXPECT_EQ(trimRight(linie[0]["NAZWA"].text()), "Abonament za luty");
    EXPECT_EQ(linie[0]["OPIS"].text(), "Okres luty 2025");
    EXPECT_EQ(linie[0]["RABAT"].number(), 10);
    EXPECT_EQ(linie[0]["CENA"].number(), 100);
    EXPECT_EQ(linie[0]["ILOSC"].number(), 2);
    // 2 x 100 less 10% is already the gross value here, so no VAT is added on top.
    EXPECT_EQ(linie[0]["WARTOSC_B"].number(), 180);
    EXPECT_EQ(linie[1]["STAWKAVAT"].number(), 8);
    EXPECT_EQ(linie[1]["LP"].number(), 2);
    EXPECT_EQ(rekordy("TRANSAKC").size(), 2u);
    EXPECT_TRUE(otwarteDokumenty().empty());  // a run's writer opens nothing
    EXPECT_TRUE(Messages::instance().log().empty());
    expectNoLeaks();
}

// Covers a template without lines, one whose only line has quantity 0, and one where such a line
// stands beside confirmed ones. The first two must fail in the same way, with the same message.
TEST_F(Writer_, OnlyConfirmedLinesReachAnInvoice) {
    // A line of quantity 0 was never confirmed: a template with no other line gives no invoice at all.
    szablon("Pusty", false);
    szablon("Niezatwierdzony", false);
    dodajRekord("SZABLONT", {{"NAZWA_SZ", "Niezatwierdzony"},
                             {"MAGAZYN", "01"},
                             {"INDEX", "ABON-1"},
                             {"CENA", 332},
                             {"ILOSC", 0},
                             {"STAWKAVAT", 23}});
    for (const char* nazwa : {"Pusty", "Niezatwierdzony"}) {
        SCOPED_TRACE(nazwa);
        // The log keeps its messages from one pass to the next, and the check below expects
        // exactly one.
        Messages::instance().clear();
        auto w = RealizujSzablonFaktury::nowy();
        w->nazwaSzablonu = nazwa;
        // Both passes use number 1. That works only because a failed write leaves the number free.
        EXPECT_FALSE(w->zapiszFakture(*naglowek(nazwa, 1)).fakturaZapisana());
        // An empty result, not a sum of zero, tells the caller that there is nothing to invoice.
        EXPECT_FALSE(RealizujSzablonFaktury::sumaPozycji(nazwa, false));
        EXPECT_EQ(Messages::instance().texts(),
                  std::vector<std::string>{"Nie udało się zapisać faktury FA/1/03/2025: szablon \"" +
                                           std::string(nazwa) + "\" nie ma żadnej pozycji o ilości różnej od zera."});
        EXPECT_TRUE(rekordy("OBROTYD").empty());
        EXPECT_TRUE(otwarteDokumenty().empty());
    }

    // Beside confirmed lines it is left out, and so is its value.
    szablon("S");
    // A price of 500 at quantity 0: if the line were counted as one piece, the net sum would be
    // 800 instead of 300.
    dodajRekord(
        "SZABLONT",
        {{"NAZWA_SZ", "S"}, {"MAGAZYN", "01"}, {"INDEX", "SERW"}, {"CENA", 500}, {"ILOSC", 0}, {"STAWKAVAT", 8}});
    auto w = RealizujSzablonFaktury::nowy(false);
    w->nazwaSzablonu = "S";
    ASSERT_TRUE(w->zapiszFakture(*naglowek("S", 2)).fakturaZapisana());
    auto faktury = rekordy("OBROTYD");
    ASSERT_EQ(faktury.size(), 1u);
    EXPECT_EQ(faktury[0]["WARTOSC_D"].number(), 300);
    EXPECT_EQ(faktury[0]["WARTOSC_F"].number(), 351);
    const auto suma = RealizujSzablonFaktury::sumaPozycji("S", false);
    ASSERT_TRUE(suma);
    EXPECT_EQ(suma->brutto, 351) << "the dialogs' sum is the one booked";
    EXPECT_EQ(suma->netto, 300);
    auto linie = rekordy("OBROTYP");
    ASSERT_EQ(linie.size(), 2u);
    // Two lines alone would not show which ones were kept, so the quantities are checked as well.
    for (auto& l : linie) EXPECT_NE(l["ILOSC"].number(), 0);
    EXPECT_EQ(rekordy("TRANSAKC").size(), 2u);
    expectNoLeaks();
}

// Stores one good invoice, then tries writes that fail at different stages. After each one the
// three tables must hold as many records as before, the result must name the reason, and exactly
// one message must explain it.
TEST_F(Writer_, AnInvoiceThatCannotBeWrittenWholeLeavesNothingAndSaysWhy) {
    szablon("S");
    auto pierwszy = RealizujSzablonFaktury::nowy(false);
    pierwszy->nazwaSzablonu = "S";
    ASSERT_TRUE(pierwszy->zapiszFakture(*naglowek("S", 5)).fakturaZapisana());
    // Record counts of headers, lines and transactions, compared as one value. After the first
    // invoice they are 1, 2 and 2.
    auto liczby = [] {
        return std::make_tuple(rekordy("OBROTYD").size(), rekordy("OBROTYP").size(), rekordy("TRANSAKC").size());
    };
    szablon("Z");
    // The unknown service comes after two good lines, so the failure is met when part of the
    // invoice has already been worked through.
    dodajRekord("SZABLONT", {{"NAZWA_SZ", "Z"}, {"MAGAZYN", "01"}, {"INDEX", "BRAK"}, {"CENA", 1}, {"ILOSC", 1}});
    const auto przed = liczby();
    Session& sesja = Tables::instance().session();
    using Wynik = RealizujSzablonFaktury::Wynik;

    // przygotuj and sprzatnij are SQL run before and after the write, or null for none. zaplacono
    // stands last with a default of 0, so only the cases about payment have to give it.
    struct Przypadek {
        const char* opis;
        const char* przygotuj;
        const char* sprzatnij;
        const char* szablon;
        long numerDokumentu;
        const char* numer;
        Wynik wynik;
        const char* komunikat;
        double zaplacono = 0;
    };
    // The first two cases separate the two kinds of number: one has a free key 6 with the taken
    // text FA/5, the other the taken key 5 with a free text FA/6. The trigger lets the ABON-1 line
    // pass and aborts on SERW, so the line already booked must be undone. The payments of 351.01
    // and -1 are measured against the lines' 351.00, not the header's 369.
    const Przypadek przypadki[] = {
        {"a stored invoice number", nullptr, nullptr, "S", 6, "FA/5/03/2025", Wynik::NumerZajety,
         "Faktura o numerze FA/5/03/2025 już istnieje. Nie można wprowadzić nowej faktury o takim samym numerze."},
        {"a stored document key", nullptr, nullptr, "S", 5, "FA/6/03/2025", Wynik::DokumentZajety,
         "Nie udało się zapisać faktury FA/6/03/2025: dokument numer 5 już istnieje."},
        {"the second line's goods transaction refused",
         "CREATE TRIGGER odmowa BEFORE INSERT ON TRANSAKC WHEN NEW.\"INDEX\" LIKE 'SERW%' "
         "BEGIN SELECT RAISE(ABORT, 'odmowa'); END",
         "DROP TRIGGER odmowa", "S", 6, "FA/6/03/2025", Wynik::Odrzucona,
         "Nie udało się zapisać faktury FA/6/03/2025: baza danych odrzuciła zapis pozycji \"Serwis\"."},
        {"a line of a service gone from the register", nullptr, nullptr, "Z", 6, "FA/6/03/2025", Wynik::Odrzucona,
         "Nie udało się zapisać faktury FA/6/03/2025: usługi 01/BRAK nie ma w kartotece towarów."},
        // The lines changed after a header dialog checked the amount against their sum.
        {"an amount paid above the lines' sum", nullptr, nullptr, "S", 6, "FA/6/03/2025", Wynik::Odrzucona,
         "Nie udało się zapisać faktury FA/6/03/2025: kwota zapłaty 351,01 nie zgadza się z wartością faktury 351,00.",
         351.01},
        {"an amount paid of the other sign", nullptr, nullptr, "S", 6, "FA/6/03/2025", Wynik::Odrzucona,
         "Nie udało się zapisać faktury FA/6/03/2025: kwota zapłaty -1,00 nie zgadza się z wartością faktury 351,00.",
         -1},
    };
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.opis);
        Messages::instance().clear();
        if (c.przygotuj) sesja.exec(c.przygotuj);
        auto s = naglowek(c.szablon, c.numerDokumentu);
        s->numerFaktury = c.numer;
        s->wartoscZaplaty = c.zaplacono;
        // Created with the default setting, unlike the first writer, so the check that no document
        // was opened has something to prove.
        auto w = RealizujSzablonFaktury::nowy();
        w->nazwaSzablonu = c.szablon;
        EXPECT_FALSE(w->zapiszFakture(*s).fakturaZapisana());
        EXPECT_EQ(w->wynik(), c.wynik);
        EXPECT_EQ(liczby(), przed) << "no part of the invoice stays";
        EXPECT_EQ(Messages::instance().texts(), std::vector<std::string>{c.komunikat});
        EXPECT_TRUE(otwarteDokumenty().empty()) << "an invoice not written is not opened";
        // The trigger has to go before the next case, or it would refuse that one as well. The
        // checks above are EXPECTs, so this line is reached even when one of them fails.
        if (c.sprzatnij) sesja.exec(c.sprzatnij);
        expectNoLeaks();
    }
}

// An unknown template still gives a usable object along with the message: its values are nil, and
// assigning one leaves the others nil. Writing from it must fail without leaving a header behind.
TEST_F(Writer_, ValuesOfAMissingTemplateWriteNothing) {
    auto s = StrukturaSzablonu::nowy("Brak");
    EXPECT_EQ(Messages::instance().texts(), std::vector<std::string>{"Wskazany szablon nie mógł zostać odnaleziony."});
    EXPECT_TRUE(s->pobierzZmienna("cenyBrutto").isNil());
    s->ustawZmienna("numerFaktury", Value("FA/1/03/2025"));
    EXPECT_EQ(s->pobierzZmienna("numerFaktury"), Value("FA/1/03/2025")) << "an assigned value reads back";
    EXPECT_TRUE(s->pobierzZmienna("cenyBrutto").isNil());
    auto w = RealizujSzablonFaktury::nowy(false);
    w->nazwaSzablonu = "Brak";
    EXPECT_FALSE(w->zapiszFakture(*s).fakturaZapisana());
    EXPECT_TRUE(rekordy("OBROTYD").empty());
    expectNoLeaks();
}

// Codes that were not given are blanks of the field's width, three for the symbol and two for the
// country codes, not empty strings. Both dates default to the fixed today, and the gross value and
// payment form come from the template header.
TEST_F(Writer_, DefaultsAfterInit) {
    szablon("S");
    auto s = StrukturaSzablonu::nowy("S");
    EXPECT_EQ(s->symbolDokumentu, "   ");
    EXPECT_EQ(s->kodNIPu, "  ");
    EXPECT_EQ(s->opodatkowanoW, "  ");
    EXPECT_EQ(s->dataFaktury, Today());
    EXPECT_EQ(s->terminZaplaty, Today());
    // Unlike the other dates, the rate table's date stays empty instead of taking today.
    EXPECT_TRUE(s->tabelaZDnia.empty());
    EXPECT_EQ(s->wartoscBrutto, 369);
    EXPECT_EQ(trimRight(s->formaPlatnosci), "Przelew 14 dni");
    for (const auto& e : s->daneKontrahenta) EXPECT_TRUE(isBlank(e.text()));
    expectNoLeaks();
}

TEST_F(Writer_, Placeholders) {
    // Made directly, without nowy, because expanding a text needs only the two dates passed in and
    // no template.
    Writer w;
    struct Case {
        Date sprzedaz, faktura;
        const char* tekst;
        const char* wynik;
    } cases[] = {
        {Date::fromParts(2024, 12, 5), Date::fromParts(2025, 1, 2), "$miesiac-1$ $miesiac$ $miesiac+1$",
         "listopad grudzień styczeń"},
        {Date::fromParts(2025, 1, 31), Date::fromParts(2025, 1, 31), "$miesiac-1$/$miesiac+1$", "grudzień/luty"},
        {Date::fromParts(2024, 12, 5), Date::fromParts(2025, 1, 2), "$miesiac_rok_sprzedazy$", "grudzień 2024"},
        {Date::fromParts(2024, 12, 5), Date::fromParts(2025, 1, 2), "$data_sprzedazy$ / $data_faktury$",
         "05.12.2024 / 02.01.2025"},
        {Date::fromParts(2025, 6, 1), Date(), "$MIESIAC$ $Miesiac$ $miesiac$$miesiac$",
         "$MIESIAC$ $Miesiac$ czerwiecczerwiec"},
        {Date(), Date::fromParts(2025, 6, 1), "$miesiac$ $data_faktury$", "$miesiac$ 01.06.2025"},
    };
    for (const auto& c : cases) {
        WartosciNaglowkaFaktury v;
        v.dataDokumentu = c.sprzedaz;
        v.dataFaktury = c.faktura;
        EXPECT_EQ(w.transformujNazwe(v, c.tekst), c.wynik) << c.tekst;
    }
}

}  // namespace
