/*
 * Checks texts given to BLOKPOLA, which turns a text into a callable block; the tests compare what
 * a call returns or expect a RuntimeError. Making a block and calling it are separate steps, so
 * malformed text is tested on the first and wrong types on the second. A block reads the table
 * that is current when it is called, so it may be made before OTWORZZBIOR but needs that table
 * open at the call. SetUp sets the clock to 15 March 2024, from which the date results follow.
 */
#include "host/tables/expr.h"
#include "tests/fixture.h"

#include <iterator>

namespace {

const char* const CYKL =
    "IF(TYP_CYKL==1,'Raz na N dni',IF(TYP_CYKL==2,'Każdego N-tego dnia miesiąca',IF(TYP_CYKL==3,'Ostatniego dnia "
    "miesiąca','')))";
// The Empty test guards the subtraction, so a record without a date gives 0 and not a day count.
const char* const ZALEGLE = "IF(!Empty(DATA_NASR).AND.Date()-DATA_NASR>0,Date()-DATA_NASR,0)";

class Expr_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        setToday(Date::fromParts(2024, 3, 15));
    }
};

TEST_F(Expr_, CycleAndOverdueColumnsOfSubscriptions) {
    struct Case {
        int typ;
        Date nastepna;
        const char* cykl;
        // Days past due on 15 March 2024. 10 March gives 5; 31 December 2023 gives 31 + 29 + 15 =
        // 75, as 2024 is a leap year.
        double zalegle;
    } cases[] = {
        {1, Date(), "Raz na N dni", 0},
        {2, Date::fromParts(2024, 3, 10), "Każdego N-tego dnia miesiąca", 5},
        {3, Date::fromParts(2024, 3, 15), "Ostatniego dnia miesiąca", 0},  // due today is not overdue
        {0, Date::fromParts(2024, 3, 20), "", 0},
        {4, Date::fromParts(2023, 12, 31), "", 75},
    };
    for (const auto& c : cases) dodajRekord("ABONR", {{"TYP_CYKL", c.typ}, {"DATA_NASR", c.nastepna}});

    BlokPola cykl = BLOKPOLA(CYKL, "C");
    BlokPola zalegle = BLOKPOLA(ZALEGLE, "UN2");
    OTWORZZBIOR("ABONR");
    std::size_t i = 0;
    for (DbGoTop(); !Eof(); DbSkip(), ++i) {
        // Stops before cases is read past its end if the table yields extra rows; the count after
        // the loop catches missing ones.
        ASSERT_LT(i, std::size(cases));
        EXPECT_EQ(cykl(), Value(cases[i].cykl)) << "type " << cases[i].typ;
        EXPECT_EQ(zalegle(), Value(cases[i].zalegle)) << cases[i].nastepna.text();
    }
    EXPECT_EQ(i, std::size(cases));

    // Parsed once, evaluated when called: the column follows the clock.
    DbGoTop();
    // The third record is due on 15 March: it gave 0 above and gives 3 once the clock stands at
    // the 18th.
    DbSkip(2);
    setToday(Date::fromParts(2024, 3, 18));
    EXPECT_EQ(zalegle(), Value(3));
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Expr_, FieldColumnReadsTheCurrentRecordAndNeverEvaluatesIt) {
    dodajRekord("ABONR", {{"NAZWA", "Date()"}, {"DZIEN", 5}});
    dodajRekord("ABONR", {{"NAZWA", "Drugi"}, {"DZIEN", 10}});
    BlokPola nazwa = BLOKPOLA("NAZWA", "C");
    // The lower-case name still finds the field DZIEN.
    BlokPola dzien = BLOKPOLA("dzien", "N");
    OTWORZZBIOR("ABONR");
    EXPECT_EQ(nazwa(), Value(padRight("Date()", 100)));
    EXPECT_EQ(dzien(), Value(5));
    DbSkip();
    EXPECT_EQ(trimRight(nazwa().text()), "Drugi");
    EXPECT_EQ(dzien(), Value(10));
    ZamknijZbior();
    EXPECT_THROW(nazwa(), RuntimeError);  // no table open
}

TEST_F(Expr_, OperatorsPrecedenceAndTypes) {
    struct Case {
        const char* text;
        Value value;
    } cases[] = {
        {"1<2", true},
        {"2<=2", true},
        {"3>=4", false},
        {"1!=1", false},
        {"!1==2", true},
        {"1==1 .OR. 1==2 .AND. 1==2", true},
        {"(1==1 .OR. 1==2) .AND. 1==2", false},
        {"!(1==1).AND.1==1", false},
        {"'ab  '=='ab'", true},
        {"'ab'<'b'", true},
        {"10-2-3", 5},
        {"-2+5", 3},
        {"1.5+1", 2.5},
        {"Date()-10", Date::fromParts(2024, 3, 5)},
        {"Date()-(Date()-1)", 1},
        {"Empty('  ')", true},
        {"Empty(0)", true},
        {"Empty(Date()-Date())", true},
        {"Empty('x')", false},
        {"IF(1==2,'a',\"b\")", "b"},
        // Only the chosen branch is evaluated: the other names no field.
        {"IF(1==1,7,BRAK_POLA)", 7},
    };
    // Subtraction groups from the left, so 10-2-3 is 5. Without brackets .AND. binds tighter than
    // .OR., and ! covers the comparison after it, so !1==2 means !(1==2).
    for (const auto& c : cases) EXPECT_EQ(BLOKPOLA(c.text)(), c.value) << c.text;
}

TEST_F(Expr_, BadTextFailsWhenTheColumnIsMadeAndBadTypesWhenDrawn) {
    const char* bad[] = {"IF(1==1,'a')", "Foo(1)", "'unclosed", "TYP_CYKL==", "1 2", "(1", "Date(1)", "", "1 ===2"};
    for (const char* t : bad) EXPECT_THROW(BLOKPOLA(t), RuntimeError) << t;
    dodajRekord("ABONR", {{"NAZWA", "x"}});
    OTWORZZBIOR("ABONR");
    const char* wrong[] = {"NAZWA>1", "!NAZWA", "IF(NAZWA,1,2)", "NAZWA-1", "BRAK_POLA"};
    for (const char* t : wrong) {
        // Made outside the EXPECT_THROW, so these texts must parse; an unknown field name, too,
        // fails at the call.
        BlokPola b = BLOKPOLA(t);
        EXPECT_THROW(b(), RuntimeError) << t;
    }
    ZamknijZbior();
}

// Hostile texts fail with the runtime's own error when the column is made or drawn: nothing runs out
// of stack, overflows or escapes as another exception.
TEST_F(Expr_, DeepLongAndHugeExpressionsFailWithTheRuntimesOwnError) {
    auto times = [](const std::string& s, int n) {
        std::string out;
        for (int i = 0; i < n; ++i) out += s;
        return out;
    };
    // Covers deep nesting, long flat chains and 400 nines, a number beyond the range of a double.
    const std::string made[] = {
        times("(", 1000) + "1" + times(")", 1000),
        times("!", 2000) + "(1==1)",
        times("-", 2000) + "1",
        times("1+", 1500) + "1",
        times("IF(1==1,", 300) + "1" + times(",0)", 300),
        std::string(400, '9'),
        times("(", 100000),
    };
    for (const auto& t : made) EXPECT_THROW(BLOKPOLA(t), RuntimeError) << t.substr(0, 30);
    const char* drawn[] = {"Date()+99999999999999", "Date()-99999999999999", "Date()+3000000",
                           "999999999999999-Date()"};
    for (const char* t : drawn) EXPECT_THROW(BLOKPOLA(t)(), RuntimeError) << t;
    // What a column needs still works.
    EXPECT_EQ(BLOKPOLA(times("(", 40) + "Date()+1" + times(")", 40))(), Value(Date::fromParts(2024, 3, 16)));
    // Fifteen digits are still held exactly by a double, so the subtraction must be exact too.
    EXPECT_EQ(BLOKPOLA("999999999999999-1")(), Value(999999999999998.0));
}

TEST_F(Expr_, RegisteredHostFunctionsAreCalledWithTheirArgumentsValues) {
    // The 2 is the argument count, checked when a block is made: the one-argument text below
    // throws without being called.
    zarejestrujFunkcjeWyrazenia("polaczTest", 2,
                                [](const ValueList& a) { return Value(trimRight(a[0].text()) + a[1].text()); });
    dodajRekord("STAWKIVAT", {{"STAWKA", -1}, {"PROCENT", 0}, {"TEKST", "zw"}});
    dodajRekord("TOWAR", {{"INDEX", "A"}, {"STAWKAVAT", -1}});
    OTWORZZBIOR("TOWAR");
    EXPECT_EQ(BLOKPOLA("POLACZTEST(INDEX, IF(1==1,'!','?'))")(), Value("A!"));
    EXPECT_EQ(BLOKPOLA("stawkaVat(STAWKAVAT)", "N")(), Value("zw")) << "the reference library's";
    EXPECT_THROW(BLOKPOLA("polaczTest(INDEX)"), RuntimeError);
    ZamknijZbior();
}

}  // namespace
