/*
 * Checks invoice and warehouse-document numbering, and the insertion and booking of lines, against
 * tables that the tests fill themselves. Numbering tests store invoices or reserved numbers and
 * then ask for the next, the first free or the state of a number. Line tests take two steps:
 * WSTAWTOWAR creates a line and returns its record number, and TRANSAKCJATOWARU then books price
 * and quantity on that record. Work areas and record locks are shared state of the session, so the
 * tests close what they open before expectNoLeaks.
 */
#include "harness/test_hooks.h"
#include "tests/fixture.h"

#include "host/biblioteki/Magazyn.h"
#include "host/okna/core.h"

namespace {

// The template's lines as the template editor's browser lists them.
class LinieSzablonu : public PrzegladarkaTymczasowa {
public:
    // The list starts with one blank row rather than none, so a test that wants a stored first row
    // overwrites row 1 instead of appending. init runs only after make_shared, when the object
    // already has a shared owner.
    static std::shared_ptr<LinieSzablonu> nowy(const std::shared_ptr<Kontrolka>& rodzic) {
        auto p = std::make_shared<LinieSzablonu>();
        p->init(rodzic);
        p->aArray = noweWiersze({p->pustyWiersz()});
        return p;
    }
    // Name first, then quantity: the same column order as utworzWiersz, so blank and filled rows
    // can stand in one list.
    Wiersz pustyWiersz() override { return nowyWiersz({Value(""), Value(0)}); }
    // Builds the row from whichever record is current, so the work area must stand on the template
    // line when this runs. The name is trimmed because a character field comes back padded with
    // blanks to its width.
    Wiersz utworzWiersz() override {
        return nowyWiersz({Value(trimRight(FieldGet("NAZWA").text())), FieldGet("ILOSC")});
    }
};

// Helpers that write records straight into the tables, without going through the numbering or line
// code under test. A test can therefore store states that code would not produce itself, such as a
// document key and an invoice number that disagree.
class Warehouse_ : public HostTest {
protected:
    long add(const char* table, std::vector<std::pair<const char*, Value>> fields) {
        return dodajRekord(table, fields);
    }
    // An invoice as the invoice writer stores it: the document key and the number text.
    void invoice(int rok, const char* symbol, int miesiac, long numer, const std::string& faktura,
                 bool brutto = false) {
        // NUMER belongs to the document key while FAKTURA carries the invoice number as text, and
        // nothing here makes them agree. DATA_DOK is the same for all years and months; the line
        // test expects this very date in TRANSAKC.
        add("OBROTYD", {{"ROK", rok},
                        {"SYMBOL", symbol},
                        {"MIESIAC", miesiac},
                        {"NUMER", numer},
                        {"FAKTURA", faktura},
                        {"LFAKT", true},
                        {"CENA_BRT", brutto},
                        {"DATA_DOK", Date::fromParts(2024, 3, 15)}});
    }
    void service(const char* magazyn, const char* index, const char* nazwa, const char* opis = "") {
        // The rate of 23 and the price of 99 are the register's values. Lines get their own rate
        // and price from the caller, so a 99 on a booked line would mean that the register's price
        // had slipped through.
        add("TOWAR", {{"MAGAZYN", magazyn},
                      {"INDEX", index},
                      {"NAZWA", nazwa},
                      {"JM", "godz."},
                      {"OPIS", opis},
                      {"STAWKAVAT", 23},
                      {"CENA1", 99}});
    }
    long count(const char* table) {
        // Opening a table changes the current work area, so the caller's area is remembered first
        // and selected again once the table is closed. Without this a count in the middle of a
        // test would move the area that the test goes on to use.
        int before = DbSelect();
        OTWORZZBIOR(table);
        long n = RecCount();
        ZamknijZbior();
        DbSelect(before);
        return n;
    }
};

// Composes a number text and takes it apart again, so both directions must agree. Month 0 stands
// for yearly numbering and leaves the month segment out: 2024, 0, 7 gives FA/7/2024, while month 3
// is written with two digits as 03. Whatever follows the year is the third segment, even with a
// slash inside, as in A/B.
TEST_F(Warehouse_, NumberTextAndItsParts) {
    struct Case {
        int rok;
        int miesiac;
        long numer;
        const char* trzeci;
        const char* text;
    } cases[] = {
        {2024, 0, 7, "", "FA/7/2024"},
        {2024, 3, 12, "", "FA/12/03/2024"},
        {2024, 11, 1, "KR", "FA/1/11/2024/KR"},
        {2025, 0, 30, "A/B", "FA/30/2025/A/B"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(NUMERACJAFAKTUR::tekstNumeru(c.rok, "FA ", c.miesiac, c.numer, c.trzeci), c.text);
        auto p = NUMERACJAFAKTUR::rozbierz(c.text);
        // Has to be an ASSERT: the lines below dereference p, which is empty when the text was not
        // recognised.
        ASSERT_TRUE(p) << c.text;
        EXPECT_EQ(p->symbol, "FA");
        EXPECT_EQ(p->numer, c.numer);
        EXPECT_EQ(p->miesiac, c.miesiac);
        EXPECT_EQ(p->rok, c.rok);
        EXPECT_EQ(p->trzeciCzlon, c.trzeci);
    }
    // Rejected are an empty text, words, a number that is not numeric, a missing year, month 13
    // and an empty symbol.
    for (const char* notANumber : {"", "Automatyczny", "FA/x/2024", "FA/1", "FA/1/13/2024", "/1/2024"})
        EXPECT_FALSE(NUMERACJAFAKTUR::rozbierz(notANumber)) << notANumber;
}

// Two ways to choose a number: kolejnyWolny gives the highest taken number plus one, pierwszyWolny
// the lowest gap at or above a starting point. Here 1, 2 and 4 are taken by invoices and 5 by a
// reservation, so the next is 6 and the first gap is 3.
TEST_F(Warehouse_, NextAndFirstFreeInvoiceNumber) {
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 0), 1);
    EXPECT_EQ(NUMERACJAFAKTUR::pierwszyWolny(2024, "FA ", 0), 1);

    // The warehouse-document numbers of the keys differ from the invoice numbers on purpose.
    invoice(2024, "FA ", 0, 1, "FA/1/2024");
    invoice(2024, "FA ", 0, 2, "FA/2/2024");
    // Document key 3 with invoice number 4: number 3 must still count as free, which holds only if
    // the number is read from the FAKTURA text. The third segment KR does not keep 4 from counting
    // as taken.
    invoice(2024, "FA ", 0, 3, "FA/4/2024/KR");
    oznaczNumerZajety(2024, "FA ", 0, 5);
    // Other years and symbols do not count.
    invoice(2023, "FA ", 0, 1, "FA/9/2023");
    invoice(2024, "FK ", 0, 1, "FK/8/2024");

    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 0), 6);
    struct Case {
        std::optional<long> od;
        long first;
    } firsts[] = {
        {std::nullopt, 3}, {0, 3}, {3, 3}, {4, 6}, {5, 6}, {100, 100},
    };
    // With no start, or with 0, the search begins at 1. From 4 it passes the taken 4 and 5 and
    // stops at 6; from 100 there is nothing to pass, so 100 itself is returned.
    for (const auto& c : firsts)
        EXPECT_EQ(NUMERACJAFAKTUR::pierwszyWolny(2024, "FA ", 0, c.od), c.first) << c.od.value_or(-1);

    struct Free {
        long numer;
        std::optional<std::string> trzeci;
        bool free;
    } frees[] = {
        {1, std::nullopt, false}, {3, std::nullopt, true}, {4, std::nullopt, false},
        {4, "INNY", false},  // a third segment does not make a taken number free
        {5, std::nullopt, false}, {6, std::nullopt, true}, {0, std::nullopt, false},
    };
    // Number 0 is reported as not free although nothing holds it, since numbers start at 1.
    for (const auto& c : frees) EXPECT_EQ(NUMERACJAFAKTUR::wolny(2024, "FA ", 0, c.numer, c.trzeci), c.free) << c.numer;
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FK", 0), 9);
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2023, "FA ", 0), 10);
    expectNoLeaks();
}

// The month is part of the numbering period, and month 0 is a period of its own. Number 2 is
// therefore taken in March, yet free in the yearly numbering of the same year.
TEST_F(Warehouse_, YearlyAndMonthlyNumbersAreCountedApart) {
    invoice(2024, "FA ", 3, 1, "FA/1/03/2024");
    invoice(2024, "FA ", 3, 2, "FA/2/03/2024/KR");
    invoice(2024, "FA ", 0, 1, "FA/1/2024");

    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 3), 3);
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 4), 1);
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 0), 2);
    EXPECT_FALSE(NUMERACJAFAKTUR::wolny(2024, "FA ", 3, 2));
    EXPECT_TRUE(NUMERACJAFAKTUR::wolny(2024, "FA ", 0, 2));
    EXPECT_TRUE(NUMERACJAFAKTUR::wolny(2024, "FA ", 4, 1));
}

// Warehouse documents are numbered by the NUMER of the key alone. March holds keys 1 and 2 with
// invoice numbers 10 and 11, so the next key is 3, not 12.
TEST_F(Warehouse_, WarehouseDocumentNumberFollowsTheDocumentKey) {
    invoice(2024, "FA ", 3, 1, "FA/10/03/2024");
    invoice(2024, "FA ", 3, 2, "FA/11/03/2024");
    invoice(2024, "FA ", 4, 7, "FA/1/04/2024");

    EXPECT_FALSE(NUMERACJADOKUMENTOWMAGAZYNU::wolny({2024, "FA ", 3, 2}));
    EXPECT_TRUE(NUMERACJADOKUMENTOWMAGAZYNU::wolny({2024, "FA ", 3, 3}));
    EXPECT_TRUE(NUMERACJADOKUMENTOWMAGAZYNU::wolny({2024, "FA ", 3, 10}));  // an invoice number is not a key
    EXPECT_TRUE(NUMERACJADOKUMENTOWMAGAZYNU::wolny({2024, "FA ", 0, 1}));
    EXPECT_EQ(NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny({2024, "FA ", 3, 1}), 3);
    EXPECT_EQ(NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny({2024, "FA ", 4, 7}), 8);
    EXPECT_EQ(NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny({2024, "FA ", 5, 1}), 1);

    // The issue road: counting from 1 while the number is taken.
    KluczDokumentu k{2024, "FA ", 3, 1};
    while (!NUMERACJADOKUMENTOWMAGAZYNU::wolny(k)) k.numer = NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny(k);
    EXPECT_EQ(k.numer, 3);
    expectNoLeaks();
}

// The numbering seeks the top of its own year, symbol and month: numbers of the periods around it,
// before and after it in the key's order, play no part.
TEST_F(Warehouse_, NextFreeNumbersCountOnlyTheirOwnPeriod) {
    for (int rok : {2023, 2025})
        for (long n : {40, 41}) {
            oznaczNumerZajety(rok, "FA ", 3, n);
            invoice(rok, "FA ", 3, n, NUMERACJAFAKTUR::tekstNumeru(rok, "FA ", 3, n));
        }
    for (int miesiac : {2, 4, 0, 11})
        for (const char* symbol : {"FA ", "FAK", "F  "}) {
            // In 2024 the symbol under test gets its 50 only in month 11, so months 1 and 3 must
            // both still start at 1. The neighbouring months hold just the similar symbols FAK and
            // F.
            if (miesiac != 11 && std::string(symbol) == "FA ") continue;
            oznaczNumerZajety(2024, symbol, miesiac, 50);
            invoice(2024, symbol, miesiac, 50, NUMERACJAFAKTUR::tekstNumeru(2024, symbol, miesiac, 50));
        }
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 3), 1);
    EXPECT_EQ(NUMERACJAFAKTUR::pierwszyWolny(2024, "FA ", 3), 1);
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 1), 1);
    EXPECT_EQ(NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny({2024, "FA ", 3, 1}), 1);

    // Reservations 1 to 30 count for invoice numbers but not for document keys. The next invoice
    // number is thus 31, while the key numbering sees only the stored document 12 and gives 13.
    for (long n = 1; n <= 30; ++n) oznaczNumerZajety(2024, "FA ", 3, n);
    invoice(2024, "FA ", 3, 12, "FA/12/03/2024");
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 3), 31);
    EXPECT_EQ(NUMERACJAFAKTUR::pierwszyWolny(2024, "FA ", 3, 7), 31);
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA", 3), 31);  // the symbol without its blank
    EXPECT_EQ(NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny({2024, "FA ", 3, 1}), 13);
    expectNoLeaks();
}

// Numbers the key's number part cannot order (wider than it, below 1, with a fraction) never make
// the numbering give a taken number.
TEST_F(Warehouse_, NumbersOutOfTheKeysOrderAreNeverGivenAgain) {
    struct Case {
        std::vector<double> zajete;
        long kolejny;
        long pierwszyOd5;
    } cases[] = {
        {{5, -5}, 6, 6},
        {{7, 0.5, -1}, 8, 5},
        {{7, 123456789}, 123456790, 5},
        {{99999999, 100000000}, 100000001, 5},
        {{5, 6, 123456789}, 123456790, 7},
    };
    int miesiac = 0;
    for (const auto& c : cases) {
        // Each case gets a month of its own, so the numbers stored for one case cannot affect the
        // next.
        ++miesiac;
        for (double n : c.zajete) {
            // The same numbers go into NUMERYZ for the invoice numbering and into OBROTYD for the
            // document keys. For 7, 0.5 and -1 both must give 8 as the next, while the first free
            // number from 5 is 5 itself.
            add("NUMERYZ", {{"ROK", 2024}, {"SYMBOL", "FA "}, {"MIESIAC", miesiac}, {"NUMER", n}});
            add("OBROTYD", {{"ROK", 2024}, {"SYMBOL", "WZ "}, {"MIESIAC", miesiac}, {"NUMER", n}});
        }
        EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", miesiac), c.kolejny) << miesiac;
        EXPECT_EQ(NUMERACJAFAKTUR::pierwszyWolny(2024, "FA ", miesiac, 5), c.pierwszyOd5) << miesiac;
        EXPECT_EQ(NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny({2024, "WZ ", miesiac, 1}), c.kolejny) << miesiac;
        EXPECT_TRUE(NUMERACJAFAKTUR::wolny(2024, "FA ", miesiac, c.kolejny)) << miesiac;
    }
    expectNoLeaks();
}

TEST_F(Warehouse_, LinesInsertedAndBookedFromTheWritersLineLoop) {
    service("01 ", "KONS", "Konsultacja", "z rejestru");
    service("01 ", "HOST", "Hosting");
    invoice(2024, "FA ", 3, 4, "FA/1/03/2024");
    add("SZABLONT", {{"NAZWA_SZ", "S"},
                     {"MAGAZYN", "01"},
                     {"INDEX", "KONS"},
                     {"NAZWA", "Konsultacja marzec"},
                     {"CENA", 150},
                     {"RABAT", 10},
                     {"ILOSC", 2},
                     {"STAWKAVAT", 23}});
    add("SZABLONT", {{"NAZWA_SZ", "S"},
                     {"MAGAZYN", "01"},
                     {"INDEX", "HOST"},
                     {"NAZWA", ""},
                     {"CENA", 49},
                     {"RABAT", 0},
                     {"ILOSC", 1},
                     {"STAWKAVAT", 8}});

    // The caller's own work area, positioned and locked, stays as it was.
    add("KLIENT", {{"NAZWA_SKR", "A"}});
    long klientB = add("KLIENT", {{"NAZWA_SKR", "B"}});
    // KLIENT is opened, moved to its second record and locked before the loop. Inserting and
    // booking open other tables, and the checks after the loop show that the area, the position
    // and the lock all survived.
    int callers = OTWORZZBIOR("KLIENT");
    DbGoto(klientB);
    ASSERT_TRUE(RECLOCK());

    std::vector<long> lines;
    ASSERT_TRUE(XQL("FROM SZABLONT WHERE NAZWA_SZ={1}", {"S"}));
    while (XQLNEXT()) {
        WSTAWTOWAR w(2024, "FA ", 3, 4);
        w.nStawkaVAT = FieldGet("STAWKAVAT").number();
        w.rabat = FieldGet("RABAT").number();
        w.waluta = "EUR";
        w.kurs = 4.31;
        w.nazwa = FieldGet("NAZWA").text();
        // Price and quantity are copied out before the insert, so the booking does not depend on
        // which record is current after wstaw.
        const double cena = FieldGet("CENA").number(), ilosc = FieldGet("ILOSC").number();
        long line = w.wstaw(FieldGet("MAGAZYN").text(), FieldGet("INDEX").text());
        ASSERT_GT(line, 0);
        lines.push_back(line);
        TRANSAKCJATOWARU t(2024, "FA ", 3, 4);
        t.absolutnyRekord(line);
        t.cenaObrotu = cena;
        t.ilosc = ilosc;
        EXPECT_TRUE(t.wykonaj());
        // A booking object works once: a second wykonaj returns false, and the TRANSAKC check
        // below finds just one transaction for each line.
        EXPECT_FALSE(t.wykonaj()) << "booked twice";
        t.zakoncz();
    }
    XQLCLOSE();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(DbSelect(), callers);
    EXPECT_EQ(RecNo(), klientB);
    EXPECT_TRUE(Tables::instance().current().locked());

    // Read back with the invoice.
    struct Want {
        double lp;
        const char* nazwa;
        const char* opis;
        double stawka, rabat, cena, ilosc, n, v, b;
    } want[] = {
        {1, "Konsultacja marzec", "z rejestru", 23, 10, 150, 2, 270, 62.10, 332.10},
        {2, "Hosting", "", 8, 0, 49, 1, 49, 3.92, 52.92},
    };
    ASSERT_TRUE(XQL("FROM OBROTYP WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", {2024, "FA", 3, 4}));
    for (const auto& w : want) {
        ASSERT_TRUE(XQLNEXT());
        EXPECT_EQ(FieldGet("LP").number(), w.lp);
        EXPECT_EQ(trimRight(FieldGet("NAZWA").text()), w.nazwa);
        EXPECT_EQ(FieldGet("OPIS").text(), w.opis);
        EXPECT_EQ(trimRight(FieldGet("JM").text()), "godz.");
        EXPECT_EQ(trimRight(FieldGet("WALUTA").text()), "EUR");
        EXPECT_DOUBLE_EQ(FieldGet("KURS").number(), 4.31);
        EXPECT_EQ(FieldGet("STAWKAVAT").number(), w.stawka);
        EXPECT_EQ(FieldGet("RABAT").number(), w.rabat);
        EXPECT_EQ(FieldGet("CENA").number(), w.cena);
        EXPECT_EQ(FieldGet("ILOSC").number(), w.ilosc);
        EXPECT_DOUBLE_EQ(FieldGet("WARTOSC_N").number(), w.n);
        EXPECT_DOUBLE_EQ(FieldGet("WARTOSC_V").number(), w.v);
        EXPECT_DOUBLE_EQ(FieldGet("WARTOSC_B").number(), w.b);
    }
    EXPECT_FALSE(XQLNEXT());
    XQLCLOSE();
    ASSERT_TRUE(XQL("FROM TRANSAKC WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", {2024, "FA", 3, 4}));
    for (long line : lines) {
        ASSERT_TRUE(XQLNEXT());
        // POZYCJA holds the record number of the OBROTYP line, which ties the transaction to its
        // line.
        EXPECT_EQ(FieldGet("POZYCJA").number(), line);
        EXPECT_EQ(FieldGet("DATA").date(), Date::fromParts(2024, 3, 15));  // the sale date
    }
    EXPECT_FALSE(XQLNEXT());
    XQLCLOSE();

    RECUNLOCK();
    ZamknijZbior();
    expectNoLeaks();
}

// On a gross invoice the price already contains VAT: 2 x 123 is 246 gross, 246 / 1.23 gives 200
// net, and the remaining 46 is the VAT.
TEST_F(Warehouse_, GrossInvoiceTakesTheNetValueOutOfThePrice) {
    service("01 ", "KONS", "Konsultacja");
    invoice(2024, "FA ", 0, 1, "FA/1/2024", true);
    WSTAWTOWAR w(2024, "FA ", 0, 1);
    w.nStawkaVAT = 23;
    long line = w.wstaw("01 ", "KONS");
    TRANSAKCJATOWARU t(2024, "FA ", 0, 1);
    t.absolutnyRekord(line);
    t.cenaObrotu = 123;
    t.ilosc = 2;
    ASSERT_TRUE(t.wykonaj());
    OTWORZZBIOR("OBROTYP");
    DbGoto(line);
    EXPECT_DOUBLE_EQ(FieldGet("WARTOSC_B").number(), 246);
    EXPECT_DOUBLE_EQ(FieldGet("WARTOSC_N").number(), 200);
    EXPECT_DOUBLE_EQ(FieldGet("WARTOSC_V").number(), 46);
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Warehouse_, NoLineForAnUnknownServiceAndNoBookingOnAnotherInvoicesLine) {
    service("01 ", "KONS", "Konsultacja");
    invoice(2024, "FA ", 0, 1, "FA/1/2024");
    invoice(2024, "FA ", 0, 2, "FA/2/2024");

    // The service is looked up by warehouse and index together, so KONS in warehouse 02 is
    // unknown. The result 0 means that no line was created.
    EXPECT_EQ(WSTAWTOWAR(2024, "FA ", 0, 1).wstaw("02 ", "KONS"), 0);
    EXPECT_EQ(count("OBROTYP"), 0);

    long line = WSTAWTOWAR(2024, "FA ", 0, 1).wstaw("01 ", "KONS");
    ASSERT_GT(line, 0);
    auto book = [](long numer, long rekord) {
        TRANSAKCJATOWARU t(2024, "FA ", 0, numer);
        t.absolutnyRekord(rekord);
        t.cenaObrotu = 10;
        t.ilosc = 1;
        bool ok = t.wykonaj();
        t.zakoncz();
        return ok;
    };
    EXPECT_FALSE(book(2, line)) << "the line of invoice 1";
    // Record 0, the value wstaw returns on failure, and a record number past the end must both be
    // refused rather than booked.
    EXPECT_FALSE(book(1, 0));
    EXPECT_FALSE(book(1, line + 100));

    // A line that another workstation holds is not booked.
    auto other = Tables::instance().session().another();
    // Locks belong to a session, so a second session is needed to hold the line against this one.
    // The lock outlives the block and is released further down.
    Tables::instance().asSession(*other, [&] {
        OTWORZZBIOR("OBROTYP");
        DbGoto(line);
        ASSERT_TRUE(RECLOCK());
    });
    EXPECT_FALSE(book(1, line));
    Tables::instance().asSession(*other, [&] {
        RECUNLOCK();
        ZamknijZbior();
    });
    EXPECT_EQ(count("TRANSAKC"), 0);
    OTWORZZBIOR("OBROTYP");
    DbGoto(line);
    // The price is still 0, so a refused booking leaves nothing half written on the line.
    EXPECT_EQ(FieldGet("CENA").number(), 0);
    ZamknijZbior();

    // The same call succeeds once the lock is gone, which shows that the lock alone was the reason
    // for the refusal.
    EXPECT_TRUE(book(1, line));
    EXPECT_EQ(count("TRANSAKC"), 1);
    expectNoLeaks();
}

TEST_F(Warehouse_, TemplateLineIsAppendedUnconfirmedAndShownAsTheBrowsersLastRow) {
    add("TOWAR",
        {{"MAGAZYN", "01"}, {"INDEX", "SERW"}, {"NAZWA", "Serwis"}, {"JM", "godz"}, {"CENA1", 100}, {"STAWKAVAT", 23}});
    add("SZABLONF", {{"NAZWA_SZ", "Brutto EUR"}, {"CENA_BRT", true}, {"WALUTA", "EUR"}});
    add("SZABLONT",
        {{"NAZWA_SZ", "Brutto EUR"}, {"MAGAZYN", "01"}, {"INDEX", "SERW"}, {"NAZWA", "Pierwsza"}, {"ILOSC", 1}});
    auto okno = OknoModalne::nowy({300, 200}, "Szablon");
    auto linie = LinieSzablonu::nowy(okno->drawingArea());
    (*linie->aArray)[1] = nowyWiersz({Value("Pierwsza"), Value(1.0)});  // the line stored before

    int area = OTWORZZBIOR("KLIENT");
    WSTAWTOWAR w("Brutto EUR");
    w.oPrzegladarka = linie;
    w.waluta = "EUR";
    w.kurs = 4;
    ASSERT_TRUE(w.wstawDoSzablonu("01", "SERW"));
    // An unknown index adds neither a record nor a row; the counts of 2 below would catch either.
    EXPECT_FALSE(w.wstawDoSzablonu("01", "BRAK"));
    EXPECT_EQ(DbSelect(), area);  // the caller's work area stays current

    auto stored = rekordy("SZABLONT");
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(trimRight(stored[1]["NAZWA"].text()), "Serwis");
    // Quantity 0 is what marks the line as unconfirmed.
    EXPECT_EQ(stored[1]["ILOSC"].number(), 0);
    EXPECT_EQ(stored[1]["STAWKAVAT"].number(), 23);
    EXPECT_NEAR(stored[1]["CENA"].number(), 30.75, 1e-9);  // 100 zł at 4 zł a euro, gross at 23%
    ASSERT_EQ(linie->iloscWierszy(), 2u);
    EXPECT_EQ((*linie->wiersz())[1], Value("Serwis"));
    EXPECT_EQ(linie->nPos, 2);
    ZamknijZbior();
    okno->destroy();
    expectNoLeaks();
}

}  // namespace
