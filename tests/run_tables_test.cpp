// Every table a run writes, field for field, after a small run: the records as the database holds
// them, so that a change of the writers or of the table engine that alters a stored value shows here.
#include "host/biblioteki/Magazyn.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/okna/core.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"
#include "subscriptions/RealizujAbonament.h"
#include "templates/StrukturaSzablonu.h"
#include "tests/fixture.h"

namespace {

const Date MARZEC = Date::fromParts(2025, 3, 14);
// The date of the run before, seeded into ABONR and subscription 1's customers; a record that
// still shows it was not touched by this run.
const Date LUTY = Date::fromParts(2025, 2, 14);

// Pads a name to 15 characters, so "ALFA" gets 11 trailing blanks.
std::string skr(const std::string& n) { return padRight(n, 15); }

// The records of a table in record order, each as its record number and the fields that do not hold
// their blank value; texts without their trailing blanks, in quotes.
std::vector<std::string> zapisane(const char* tabela) {
    // The columns come from the catalogue, so a field added to a table is read here without a
    // change, and shows in the tests once a run stores something in it.
    const TableDef& def = Catalogue::instance().get(tabela);
    std::string kolumny = "_recno";
    // The names are quoted because some of them, such as INDEX, are SQL keywords.
    for (const auto& f : def.fields) kolumny += ", \"" + f.name + "\"";
    const auto wynik =
        Tables::instance().session().odczytaj("SELECT " + kolumny + " FROM " + tabela + " ORDER BY _recno");
    std::vector<std::string> out;
    for (const auto& w : wynik.wiersze) {
        std::string t = "#" + w[0].display();
        for (std::size_t i = 0; i < def.fields.size(); ++i) {
            // Column 0 is the record number, so field i stands at i + 1.
            const Value& v = w[i + 1];
            // Nil, blank text and zero are all left out. A test thus checks that a field stays
            // blank by not naming it, but cannot tell a stored zero from nil.
            if (v.isNil()) continue;
            if (v.isText()) {
                if (isBlank(v.text())) continue;
                // Trailing blanks go, so the symbol "FA " prints as 'FA'; leading ones are kept
                // and would show.
                t += " " + def.fields[i].name + "='" + trimRight(v.text()) + "'";
            } else if (v.number() != 0) {
                // Numbers and logical values print without quotes, true as 1.
                t += " " + def.fields[i].name + "=" + v.display();
            }
        }
        out.push_back(t);
    }
    return out;
}

// Seeds one subscription whose template has a discounted line with its own texts and a plain line
// that leaves them to the goods record. The expected records depend on the order of the inserts
// here, as zapisane prints record numbers.
class RunTables_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        setToday(MARZEC);
        UstawZmiennaPubliczna("oFirma.MetodaKasowa", true);
        dodajUslugeAbonamentu();
        // The template line for SERW has no NAZWA or OPIS, so the name, description and unit
        // expected on its invoice line are those given here.
        dodajRekord("TOWAR", {{"MAGAZYN", "01"},
                              {"INDEX", "SERW"},
                              {"NAZWA", "Serwis"},
                              {"OPIS", "Serwis sprzętu"},
                              {"JM", "godz"},
                              {"TOWAR", false},
                              {"STAWKAVAT", 8}});
        // The template's totals are those of its lines as they are booked.
        dodajRekord("SZABLONF", {{"NAZWA_SZ", "Serwis"},
                                 {"CENA_BRT", false},
                                 {"WARTOSC_D", 300},
                                 {"WARTOSC_F", 351},
                                 {"ZAPLATA", "Przelew 14 dni"},
                                 {"TRANSPORT", "Kurier"},
                                 {"WALUTA", "EUR"}});
        // 2 at 100 less 10% is 180 net, with 23% VAT of 41.40 that is 221.40 gross.
        dodajRekord("SZABLONT", {{"NAZWA_SZ", "Serwis"},
                                 {"MAGAZYN", "01"},
                                 {"INDEX", "ABON-1"},
                                 {"NAZWA", "Abonament za $miesiac$"},
                                 {"OPIS", "Okres $miesiac_rok_sprzedazy$"},
                                 {"CENA", 100},
                                 {"RABAT", 10},
                                 {"ILOSC", 2},
                                 {"STAWKAVAT", 23}});
        // 1 at 120 with 8% VAT is 120 net and 129.60 gross. With the line above this gives the
        // template's 300 net and 351 gross.
        dodajRekord("SZABLONT", {{"NAZWA_SZ", "Serwis"},
                                 {"MAGAZYN", "01"},
                                 {"INDEX", "SERW"},
                                 {"CENA", 120},
                                 {"ILOSC", 1},
                                 {"STAWKAVAT", 8}});
        dodajKlientaAlfa();
        dodajRekord("KLIENT", {{"NAZWA_SKR", "BETA"}, {"NAZWA_PEL", "Beta SA"}, {"NIP", "6760000002"}});
        dodajRekord("ABONR", {{"NUMER", 1},
                              {"NAZWA", "Serwis miesięczny"},
                              {"TYP_CYKL", 1},
                              {"DZIEN", 30},
                              {"NAZWA_SZ", "Serwis"},
                              {"DATA_OSTR", LUTY}});
        // Inserted out of alphabetical order, so that GAMMA, which is not in the run's list, is
        // record 1 and the two invoiced customers follow it.
        for (const char* n : {"GAMMA", "ALFA", "BETA"})
            dodajRekord("ABON", {{"NUMER", 1}, {"NAZWA_SKR", n}, {"DATA_OSTR", LUTY}});
        // A customer of another subscription and without a date; the run has to leave it that way.
        dodajRekord("ABON", {{"NUMER", 2}, {"NAZWA_SKR", "DELTA"}});
    }

    // The run's header values, each of its own and none blank.
    static std::shared_ptr<StrukturaSzablonu> wartosci() {
        // Differing values make a mix-up visible: if two dates or the two bank accounts were
        // swapped on the way to the record, the expected text would no longer match.
        auto w = StrukturaSzablonu::nowy("Serwis");
        w->dataFaktury = MARZEC;
        // The one header date in February. It goes to DATA_DOK and to DATA of the goods
        // transactions, while the invoice date goes to DATA_FAKT and to the history.
        w->dataDokumentu = Date::fromParts(2025, 2, 28);
        w->dataDostawy = Date::fromParts(2025, 3, 1);
        w->terminZaplaty = Date::fromParts(2025, 3, 28);
        w->wartoscZaplaty = 50;
        w->typTransakcji = 2;
        w->opodatkowanoW = "DE";
        // The rate is stored with the invoice and its lines but converts nothing: the line amounts
        // stay 180 and 120.
        w->kurs = 4.2512;
        w->tabela = "045/A/NBP/2025";
        w->tabelaZDnia = Date::fromParts(2025, 3, 13);
        // Stored in OPIS with its placeholders filled in: "Za styczeń do 14.03.2025". The first is
        // a month before the "luty" of the lines, the second the invoice date.
        w->uwagi = "Za $miesiac-1$ do $data_faktury$";
        w->podstawaZwolnieniaVAT = "art. 43";
        w->podstawaZwolnieniaVATTyp = 1;
        w->bank = "Bank Polski";
        w->kontoBankowe = "11 2222 3333";
        w->swift = "BPKOPLPW";
        w->czyOsobneKontoVAT = true;
        w->bankVAT = "Bank VAT";
        w->kontoBankoweVAT = "44 5555 6666";
        w->swiftVAT = "VATSWIFT";
        return w;
    }
};

TEST_F(RunTables_, ARunWritesExactlyTheseRecords) {
    auto run = RealizujAbonament::nowy();
    run->numer = 1;
    run->nazwaSzablonu = "Serwis";
    auto lista = Przegladarka::nowy(nullptr);
    // One row of each kind. The manual row's text and its key both say 7, and ALFA still gets 1,
    // as the automatic number does not continue from the manual one.
    lista->aArray = noweWiersze({WierszNumeracji::automatyczny(skr("ALFA")),
                                 WierszNumeracji::reczny(skr("BETA"), "FA/7/03/2025", {2025, "FA ", 3, 7})});
    ASSERT_TRUE(run->utworzFaktury(wartosci(), lista));

    // Everything but the customer and the number comes from the run's header values.
    const std::string przed = " DATA_DOK='2025-02-28' LFAKT=1";
    // The expected text is cut in three because zapisane prints fields in catalogue order, where
    // the customer's fields stand between those of the run.
    const std::string po =
        " FAKTURA_MP=1 DATA_FAKT='2025-03-14' WARTOSC_F=351 WARTOSC_Z=50 WARTOSC_D=300 DATA_DOST='2025-03-01'"
        " TRANSPORT='Kurier' ZAPLATA='Przelew 14 dni' BANK='Bank Polski' KONTO='11 2222 3333' SWIFT='BPKOPLPW'"
        " VOK=1 VOK_BANK='Bank VAT' VOK_KONTO='44 5555 6666' VOK_SWIFT='VATSWIFT' TERMIN='2025-03-28' TYP_FAKT=2";
    const std::string waluta =
        " OPD_KOD='DE' WALUTA='EUR' KURS=4.2512 TABELA='045/A/NBP/2025' TABELA_D='2025-03-13'"
        " OPIS='Za styczeń do 14.03.2025' PODZWO_F='art. 43' PODZWO_T=1";
    // ALFA's address, tax country and salesman come from its customer record. BETA was stored with
    // a full name and NIP alone, so the other customer fields are absent from its text and nothing
    // of ALFA's may appear there.
    EXPECT_EQ(zapisane("OBROTYD"),
              (std::vector<std::string>{
                  "#1 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=1 NAZWA_SKR='ALFA' PRZED_HAND='Nowak'" + przed +
                      " FAKTURA='FA/1/03/2025'" + po +
                      " NIP='6760000001' NIP_KOD='PL' NAZWA_PEL='Alfa sp. z o.o.' ADRES='ul. Długa 1' KOD='30-001'"
                      " MIASTO='Kraków'" +
                      waluta,
                  "#2 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=7 NAZWA_SKR='BETA'" + przed + " FAKTURA='FA/7/03/2025'" +
                      po + " NIP='6760000002' NAZWA_PEL='Beta SA'" + waluta,
              }));
    // The same text serves both invoices. CENA stays the 100 before the discount, and WARTOSC_N
    // carries the discount: 100 × 2 × 0.9 = 180.
    const std::string linia1 =
        " LP=1 MAGAZYN='01' INDEX='ABON-1' NAZWA='Abonament za luty' OPIS='Okres luty 2025'"
        " JM='usł' STAWKAVAT=23 RABAT=10 WALUTA='EUR' KURS=4.2512 CENA=100 ILOSC=2"
        " WARTOSC_N=180 WARTOSC_V=41.4 WARTOSC_B=221.4";
    // No RABAT appears because it is zero and zapisane leaves zeros out.
    const std::string linia2 =
        " LP=2 MAGAZYN='01' INDEX='SERW' NAZWA='Serwis' OPIS='Serwis sprzętu' JM='godz'"
        " STAWKAVAT=8 WALUTA='EUR' KURS=4.2512 CENA=120 ILOSC=1 WARTOSC_N=120 WARTOSC_V=9.6"
        " WARTOSC_B=129.6";
    // LP starts again at 1 on the second invoice, though the record numbers run on to 4.
    EXPECT_EQ(zapisane("OBROTYP"), (std::vector<std::string>{
                                       "#1 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=1" + linia1,
                                       "#2 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=1" + linia2,
                                       "#3 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=7" + linia1,
                                       "#4 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=7" + linia2,
                                   }));
    // POZYCJA, unlike LP, runs on across the invoices and here equals the record number of the
    // line in OBROTYP: BETA's first line is LP 1 but POZYCJA 3. The price is the one before the
    // discount.
    EXPECT_EQ(zapisane("TRANSAKC"),
              (std::vector<std::string>{
                  "#1 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=1 POZYCJA=1 MAGAZYN='01' INDEX='ABON-1' CENA=100 ILOSC=2"
                  " DATA='2025-02-28'",
                  "#2 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=1 POZYCJA=2 MAGAZYN='01' INDEX='SERW' CENA=120 ILOSC=1"
                  " DATA='2025-02-28'",
                  "#3 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=7 POZYCJA=3 MAGAZYN='01' INDEX='ABON-1' CENA=100 ILOSC=2"
                  " DATA='2025-02-28'",
                  "#4 ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER=7 POZYCJA=4 MAGAZYN='01' INDEX='SERW' CENA=120 ILOSC=1"
                  " DATA='2025-02-28'",
              }));
    // NUMER is the subscription here and the document's number is in NUMER_D, so the second record
    // has 1 and 7. DATA is the invoice date, not the document date.
    EXPECT_EQ(zapisane("ABONH"),
              (std::vector<std::string>{
                  "#1 NUMER=1 NAZWA_SKR='ALFA' DATA='2025-03-14' ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER_D=1",
                  "#2 NUMER=1 NAZWA_SKR='BETA' DATA='2025-03-14' ROK=2025 SYMBOL='FA' MIESIAC=3 NUMER_D=7",
              }));
    // The date moves for the two invoiced customers alone; GAMMA belongs to the same subscription
    // but was not in the list.
    EXPECT_EQ(zapisane("ABON"), (std::vector<std::string>{
                                    "#1 NUMER=1 NAZWA_SKR='GAMMA' DATA_OSTR='2025-02-14'",
                                    "#2 NUMER=1 NAZWA_SKR='ALFA' DATA_OSTR='2025-03-14'",
                                    "#3 NUMER=1 NAZWA_SKR='BETA' DATA_OSTR='2025-03-14'",
                                    "#4 NUMER=2 NAZWA_SKR='DELTA'",
                                }));
    // The subscription's own date moves once at least one invoice is written, even though GAMMA
    // got none.
    EXPECT_EQ(zapisane("ABONR"), (std::vector<std::string>{"#1 NUMER=1 NAZWA='Serwis miesięczny' TYP_CYKL=1 DZIEN=30"
                                                           " NAZWA_SZ='Serwis' DATA_OSTR='2025-03-14'"}));
    expectNoLeaks();
}

}  // namespace
