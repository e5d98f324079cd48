#include <map>

#include "host/runtime/messages.h"
#include "host/tables/tables.h"
#include "host/biblioteki/warehouse_documents.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/StrukturaSzablonu.h"
#include "tests/fixture.h"

namespace {

// Exposes the placeholder expansion.
struct Writer : RealizujSzablonFaktury {
    using RealizujSzablonFaktury::transformujNazwe;
};

class Writer_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        setToday(Date::fromParts(2025, 3, 14));
        dodajRekord("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", "ABON-1"}, {"NAZWA", "Abonament"}, {"JM", "usł"},
                              {"TOWAR", false}, {"STAWKAVAT", 23}});
        dodajRekord("TOWAR", {{"MAGAZYN", "01"}, {"INDEX", "SERW"}, {"NAZWA", "Serwis"}, {"JM", "godz"},
                              {"TOWAR", false}, {"STAWKAVAT", 8}});
    }
    void szablon(const std::string& nazwa, bool zLiniami = true) {
        dodajRekord("SZABLONF", {{"NAZWA_SZ", nazwa}, {"CENA_BRT", false}, {"WARTOSC_D", 300}, {"WARTOSC_F", 369},
                                 {"TRANSPORT", "Kurier"}, {"ZAPLATA", "Przelew 14 dni"}, {"WALUTA", ""}});
        if (!zLiniami) return;
        dodajRekord("SZABLONT", {{"NAZWA_SZ", nazwa}, {"MAGAZYN", "01"}, {"INDEX", "ABON-1"},
                                 {"NAZWA", "Abonament za $miesiac$"}, {"OPIS", "Okres $miesiac_rok_sprzedazy$"},
                                 {"CENA", 100}, {"RABAT", 10}, {"ILOSC", 2}, {"STAWKAVAT", 23}});
        dodajRekord("SZABLONT", {{"NAZWA_SZ", nazwa}, {"MAGAZYN", "01"}, {"INDEX", "SERW"}, {"NAZWA", "Serwis"},
                                 {"CENA", 120}, {"RABAT", 0}, {"ILOSC", 1}, {"STAWKAVAT", 8}});
    }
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

TEST_F(Writer_, WritesTheRecordItsLinesAndTheirTransactions) {
    szablon("Serwis \"P\" 'A'%; DROP");
    auto s = naglowek("Serwis \"P\" 'A'%; DROP", 7);
    s->uwagi = "Za $miesiac$, wystawiono $data_faktury$";
    auto w = RealizujSzablonFaktury::nowy(false);
    w->nazwaSzablonu = "Serwis \"P\" 'A'%; DROP";
    EXPECT_TRUE(w->zapiszFakture(*s).fakturaZapisana());

    auto faktury = rekordy("OBROTYD");
    ASSERT_EQ(faktury.size(), 1u);
    auto& f = faktury[0];
    std::map<std::string, Value> want = {
        {"ROK", 2025.0}, {"SYMBOL", "FA "}, {"MIESIAC", 3.0}, {"NUMER", 7.0}, {"NAZWA_SKR", padRight("KOWALSKI", 15)},
        {"FAKTURA", padRight("FA/7/03/2025", 30)}, {"DATA_FAKT", Date::fromParts(2025, 3, 14)},
        {"WARTOSC_F", 369.0}, {"WARTOSC_D", 300.0}, {"LFAKT", true}, {"LFAKT_WEW", false}, {"KSYMBOL", "   "},
        {"NAZWA_PEL", padRight("Jan Kowalski", 100)}, {"MIASTO", padRight("Warszawa", 40)},
        {"OPIS", "Za marzec, wystawiono 14.03.2025"}, {"TERMIN", Date::fromParts(2025, 3, 14)},
        {"TRANSPORT", padRight("Kurier", 30)}, {"ZAPLATA", padRight("Przelew 14 dni", 30)}, {"NIP_KOD", "  "},
        {"OPD_KOD", "  "}, {"FAKTURA_D", padRight("", 30)}, {"STAN", 0.0}, {"STAN_R", 0.0},
    };
    std::map<std::string, Value> got;
    for (const auto& [k, v] : want) got[k] = f[k];
    EXPECT_EQ(got, want);

    auto linie = rekordy("OBROTYP");
    ASSERT_EQ(linie.size(), 2u);
    EXPECT_EQ(trimRight(linie[0]["NAZWA"].text()), "Abonament za marzec");
    EXPECT_EQ(linie[0]["OPIS"].text(), "Okres marzec 2025");
    EXPECT_EQ(linie[0]["RABAT"].number(), 10);
    EXPECT_EQ(linie[0]["CENA"].number(), 100);
    EXPECT_EQ(linie[0]["ILOSC"].number(), 2);
    EXPECT_EQ(linie[1]["STAWKAVAT"].number(), 8);
    EXPECT_EQ(rekordy("TRANSAKC").size(), 2u);
    EXPECT_TRUE(otwarteDokumenty().empty());   // a run's writer opens nothing
    EXPECT_TRUE(Messages::instance().log().empty());
    expectNoLeaks();
}

TEST_F(Writer_, TemplateWithoutLinesStillOpensTheInvoice) {
    szablon("Pusty", false);
    auto w = RealizujSzablonFaktury::nowy();
    w->nazwaSzablonu = "Pusty";
    EXPECT_TRUE(w->zapiszFakture(*naglowek("Pusty", 1)).fakturaZapisana());
    ASSERT_EQ(rekordy("OBROTYD").size(), 1u);
    EXPECT_EQ(rekordy("OBROTYD")[0]["WARTOSC_F"].number(), 369);
    EXPECT_TRUE(rekordy("OBROTYP").empty());
    ASSERT_EQ(otwarteDokumenty().size(), 1u);
    EXPECT_EQ(otwarteDokumenty()[0].rodzaj, "FAKTUROWANIEUSLUG");
    EXPECT_EQ(otwarteDokumenty()[0].klucz.numer, 1);
    expectNoLeaks();
}

TEST_F(Writer_, ASecondInvoiceWithAStoredDocumentKeyWritesNothing) {
    szablon("S");
    auto w = RealizujSzablonFaktury::nowy(false);
    w->nazwaSzablonu = "S";
    ASSERT_TRUE(w->zapiszFakture(*naglowek("S", 5)).fakturaZapisana());
    EXPECT_FALSE(w->zapiszFakture(*naglowek("S", 5)).fakturaZapisana());
    EXPECT_EQ(rekordy("OBROTYD").size(), 1u);
    EXPECT_EQ(rekordy("OBROTYP").size(), 2u);
    EXPECT_EQ(Messages::instance().texts(), std::vector<std::string>{"Nie udało się zapisać faktury FA/5/03/2025."});
    expectNoLeaks();
}

TEST_F(Writer_, ValuesOfAMissingTemplateWriteNothing) {
    auto s = StrukturaSzablonu::nowy("Brak");
    EXPECT_EQ(Messages::instance().texts(), std::vector<std::string>{"Wskazany szablon nie mógł zostać odnaleziony."});
    EXPECT_TRUE(s->pobierzZmienna("cenyBrutto").isNil());
    auto w = RealizujSzablonFaktury::nowy(false);
    w->nazwaSzablonu = "Brak";
    EXPECT_FALSE(w->zapiszFakture(*s).fakturaZapisana());
    EXPECT_TRUE(rekordy("OBROTYD").empty());
    expectNoLeaks();
}

TEST_F(Writer_, DefaultsAfterInit) {
    szablon("S");
    auto s = StrukturaSzablonu::nowy("S");
    EXPECT_EQ(s->symbolDokumentu, "   ");
    EXPECT_EQ(s->kodNIPu, "  ");
    EXPECT_EQ(s->opodatkowanoW, "  ");
    EXPECT_EQ(s->dataFaktury, Today());
    EXPECT_EQ(s->terminZaplaty, Today());
    EXPECT_TRUE(s->tabelaZDnia.empty());
    EXPECT_EQ(s->wartoscBrutto, 369);
    EXPECT_EQ(trimRight(s->formaPlatnosci), "Przelew 14 dni");
    for (const auto& e : s->daneKontrahenta) EXPECT_TRUE(isBlank(e.text()));
    expectNoLeaks();
}

TEST_F(Writer_, Placeholders) {
    Writer w;
    struct Case { Date sprzedaz, faktura; const char* tekst; const char* wynik; } cases[] = {
        {Date::fromParts(2024, 12, 5), Date::fromParts(2025, 1, 2), "$miesiac-1$ $miesiac$ $miesiac+1$",
         "listopad grudzień styczeń"},
        {Date::fromParts(2025, 1, 31), Date::fromParts(2025, 1, 31), "$miesiac-1$/$miesiac+1$", "grudzień/luty"},
        {Date::fromParts(2024, 12, 5), Date::fromParts(2025, 1, 2), "$miesiac_rok_sprzedazy$", "grudzień 2024"},
        {Date::fromParts(2024, 12, 5), Date::fromParts(2025, 1, 2), "$data_sprzedazy$ / $data_faktury$",
         "05.12.2024 / 02.01.2025"},
        {Date::fromParts(2025, 6, 1), Date(), "$MIESIAC$ $Miesiac$ $miesiac$$miesiac$", "$MIESIAC$ $Miesiac$ czerwiecczerwiec"},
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
