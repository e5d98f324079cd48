// The printing library's template printout, given an object that offers the template editor's
// accessors.
#include <filesystem>

#include "host/biblioteki/Wydruki.h"
#include "host/runtime/members.h"
#include "tests/fixture.h"

namespace fs = std::filesystem;

namespace {

// What the printing library reads of the template editor: its header accessors, by name.
class NaglowekSzablonu : public Obiekt {
    using Baza = Obiekt;

public:
    std::string nazwaKlasy() const override { return "NaglowekSzablonu"; }
    // The name ends in blanks while the lines are stored under "Usługi IT". The printout must find
    // them all the same and leave the blanks out of the title and the file name.
    Value nazwa = "Usługi IT  ", opis = "Obsługa biura", kontrahent = "ALFA", zaplata = "przelew 14 dni", termin = 14.0,
          transport = "kurier", dostawa = 3.0, waluta = "EUR", brutto = false;

    const TabelaCzlonkow& czlonkowie() const override {
        using N = NaglowekSzablonu;
        // Built once, at the first call, and shared by all objects of the class. Each accessor
        // receives the object and reads its field at that moment, so a value changed after
        // construction, such as brutto, is the one printed.
        static const TabelaCzlonkow t = OpisCzlonkow<N, Baza>()
                                            .akcesor("nazwaSzablonu", [](N& n) { return n.nazwa; })
                                            .akcesor("opis", [](N& n) { return n.opis; })
                                            .akcesor("kontrahent", [](N& n) { return n.kontrahent; })
                                            .akcesor("formaZaplaty", [](N& n) { return n.zaplata; })
                                            .akcesor("terminZaplaty", [](N& n) { return n.termin; })
                                            .akcesor("formaTransportu", [](N& n) { return n.transport; })
                                            .akcesor("dataDostawy", [](N& n) { return n.dostawa; })
                                            .akcesor("waluta", [](N& n) { return n.waluta; })
                                            .akcesor("sprzedazWCenachBrutto", [](N& n) { return n.brutto; })
                                            .zbuduj();
        return t;
    }
};

// An object without the editor's accessors.
class InnyObiekt : public Obiekt {
public:
    // Gives a class name and nothing else, so the printout has no header values to read from it.
    std::string nazwaKlasy() const override { return "InnyObiekt"; }
};

class SzablonWydruk_ : public HostTest {
protected:
    // The base setup comes first, because the records below need its tables. The print directory
    // is emptied so that a file left by an earlier run cannot satisfy a test.
    void SetUp() override {
        HostTest::SetUp();
        fs::remove_all(katalogWydrukow());
        dodajRekord("KLIENT", {{"NAZWA_SKR", "ALFA"},
                               {"NAZWA_PEL", "Alfa Sp. z o.o."},
                               {"ADRES", "ul. Polna 1"},
                               {"KOD", "00-001"},
                               {"MIASTO", "Łódź"}});
        // Rate -1 counts as 0 percent and is printed by its text, "zw", instead of a percentage.
        dodajRekord("STAWKIVAT", {{"STAWKA", -1}, {"PROCENT", 0}, {"TEKST", "zw"}});
        linia("Usługi IT", "HOSTING", "Hosting strony", "Pakiet firmowy", 100, 10, 2, 23);
        linia("Usługi IT", "SZKOLENIE", "Szkolenie", "", 50, 0, 1, -1);
        // Belongs to another template; its name must not turn up in the printout.
        linia("Inny szablon", "DOMENA", "Domena", "", 80, 0, 1, 23);
    }
    void TearDown() override {
        fs::remove_all(katalogWydrukow());
        HostTest::TearDown();
    }
    // The numbers are, in order, the price, the discount in percent, the quantity and the VAT
    // rate. The same price is read as net or gross depending on the header's brutto.
    static void linia(const char* szablon, const char* index, const char* nazwa, const char* opis, double cena,
                      double rabat, double ilosc, double stawka) {
        dodajRekord("SZABLONT", {{"NAZWA_SZ", szablon},
                                 {"MAGAZYN", "01"},
                                 {"INDEX", index},
                                 {"NAZWA", nazwa},
                                 {"OPIS", opis},
                                 {"JM", "usł."},
                                 {"CENA", cena},
                                 {"RABAT", rabat},
                                 {"ILOSC", ilosc},
                                 {"STAWKAVAT", stawka}});
    }
};

TEST_F(SzablonWydruk_, WritesTheHeaderFromTheEditorAndTheStoredLinesWithTheirTotals) {
    struct Przypadek {
        bool brutto;
        const char* cena;
        const char* hosting;  // the line's values, from the quantity on
        const char* razem;
        const char* netto;
        const char* wartoscBrutto;
    };
    // Two at 100 less 10% make 180,00. As a net price that adds 41,40 of VAT, 221,40 gross; as a
    // gross price the net is 180 / 1,23 = 146,34 and the VAT 33,66. The exempt training adds 50,00
    // to both net and gross: 230,00 and 271,40 in the first case, 196,34 and 230,00 in the second.
    const Przypadek przypadki[] = {
        {false, "Cena netto", "2 usł.        100,00  10,00   23%         180,00       41,40          221,40",
         "230,00       41,40          271,40", "230,00 EUR", "271,40 EUR"},
        {true, "Cena brutto", "2 usł.        100,00  10,00   23%         146,34       33,66          180,00",
         "196,34       33,66          230,00", "196,34 EUR", "230,00 EUR"},
    };
    for (const auto& p : przypadki) {
        SCOPED_TRACE(p.cena);
        auto n = std::make_shared<NaglowekSzablonu>();
        n->brutto = p.brutto;
        DRUKUJABONAMENTSZABLON(n);
        // Has to stop the test here, since back() on an empty list is undefined.
        ASSERT_FALSE(zleceniaWydruku().empty());
        const ZlecenieWydruku& z = zleceniaWydruku().back();
        EXPECT_EQ(z.rodzaj, "S");
        ASSERT_EQ(z.dokumenty.size(), 1u);
        // In the file name the Polish letters become plain ones and the inner blank an underscore,
        // while the trailing blanks are dropped. Both cases give the same path, so the file is
        // read within its own case.
        EXPECT_EQ(z.dokumenty[0].plik, katalogWydrukow() / "szablony" / "szablon_Uslugi_IT.txt");
        const std::string t = czytajPlik(z.dokumenty[0].plik);
        // Each text is searched for separately. Spacing and line breaks within a block are fixed,
        // but not what stands between the blocks.
        for (const std::string& wiersz :
             {std::string("SZABLON FAKTURY \"Usługi IT\"\n"), std::string("Opis:               Obsługa biura\n"),
              std::string("Kontrahent:         ALFA\n                    Alfa Sp. z o.o.\n"
                          "                    ul. Polna 1\n                    00-001 Łódź\n"),
              std::string("Forma płatności:    przelew 14 dni\nTermin płatności:   14 dni\n"),
              std::string("Forma transportu:   kurier\nTermin dostawy:     3 dni\nWaluta:             EUR\n"),
              std::string(p.cena), std::string(p.hosting), std::string("    Indeks: 01 HOSTING\n    Pakiet firmowy\n"),
              std::string("zw"), std::string(p.razem), std::string("Wartość netto:      ") + p.netto,
              std::string("Wartość brutto:     ") + p.wartoscBrutto})
            EXPECT_NE(t.find(wiersz), std::string::npos) << wiersz << "\nin:\n" << t;
        EXPECT_EQ(t.find("Domena"), std::string::npos);
    }
}

TEST_F(SzablonWydruk_, ATemplateWithoutLinesOrAnObjectWithoutTheAccessors) {
    auto n = std::make_shared<NaglowekSzablonu>();
    // No stored line carries this name, so the printout has a header and no items.
    n->nazwa = "Nowy";
    n->waluta = "";
    DRUKUJABONAMENTSZABLON(n);
    const std::string t = czytajPlik(zleceniaWydruku().back().dokumenty.at(0).plik);
    EXPECT_NE(t.find("(szablon nie ma pozycji)"), std::string::npos);
    // With no lines the total is still printed, as zero, and an empty currency is shown as PLN.
    EXPECT_NE(t.find("Wartość brutto:     0,00 PLN"), std::string::npos);

    // Counted before the failing call: the refusal must come before a print order is added.
    const std::size_t przed = zleceniaWydruku().size();
    EXPECT_THROW(DRUKUJABONAMENTSZABLON(std::make_shared<InnyObiekt>()), RuntimeError);
    EXPECT_EQ(zleceniaWydruku().size(), przed);
    expectNoLeaks();
}

}  // namespace
