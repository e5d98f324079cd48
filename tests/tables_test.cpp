/*
 * Exercises the table layer through the calls a module makes: work areas, orders, seeks, filters,
 * queries, record locks, sections and contexts. A test usually stores rows with add, opens an area
 * or a query, acts, closes what it opened and ends with expectNoLeaks, so that whatever stays
 * behind fails the test that left it. Calls such as DbGoto and RECLOCK name no session and act on
 * the current one. A second workstation is a Session from another(), current only inside an
 * asSession callback, or, in the last test, a forked process with a Session of its own.
 */
#include "harness/test_hooks.h"
#include "host/runtime/messages.h"
#include "host/tables/catalogue.h"
#include "host/tables/guards.h"
#include "tests/fixture.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iterator>
#include <optional>

namespace {

class Tables_ : public HostTest {
protected:
    // Returns the record number, which the tests use to go back to the row with DbGoto or to ask
    // who holds its lock.
    long add(const char* table, std::vector<std::pair<const char*, Value>> fields) {
        return dodajRekord(table, fields);
    }
};

// The whole key must match. "AB" is only the beginning of "ABC" and is not found, "ABC   " is the
// same key as "ABC", and letter case counts, also in "łódź".
TEST_F(Tables_, SeekIsExactOnTheWholeKeyIgnoringTrailingBlanks) {
    add("KLIENT", {{"NAZWA_SKR", "ŁÓDŹ"}});
    add("KLIENT", {{"NAZWA_SKR", "ABC"}});
    add("KLIENT", {{"NAZWA_SKR", "ABCD"}});
    OTWORZZBIOR("KLIENT");
    struct Case {
        const char* key;
        bool found;
        const char* name;
    } cases[] = {
        {"ABC", true, "ABC"}, {"ABC   ", true, "ABC"}, {"AB", false, ""},   {"ABCDE", false, ""},
        {"", false, ""},      {"ŁÓDŹ", true, "ŁÓDŹ"},  {"łódź", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DbSeek(Value(c.key)), c.found) << c.key;
        // After a miss the field reads as blank, still at its full width. A caller that ignores
        // the result of DbSeek therefore sees no other customer's name.
        EXPECT_EQ(trimRight(FieldGet("NAZWA_SKR").text()), c.name) << c.key;
        EXPECT_EQ(textWidth(FieldGet("NAZWA_SKR").text()), static_cast<std::size_t>(NAZWA_SKR_WIDTH));
        // A query compares texts by the same rule as a seek.
        EXPECT_EQ(XQLEXISTS("FROM KLIENT WHERE NAZWA_SKR={1}", {c.key}), c.found) << c.key;
    }
    ZamknijZbior();
    expectNoLeaks();
}

// Order 3 of ABON is keyed by short name and then subscription number, so one customer on several
// subscriptions has a place for each.
TEST_F(Tables_, CustomerKeyOrdersOneCustomerOnTwoSubscriptions) {
    add("ABON", {{"NUMER", 2}, {"NAZWA_SKR", "KOWALSKI"}});
    add("ABON", {{"NUMER", 10}, {"NAZWA_SKR", "KOWALSKI"}});
    add("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "ADAM"}});
    OTWORZZBIOR("ABON");
    OrdSetFocus(3);
    std::vector<std::pair<std::string, double>> seen;
    for (DbGoTop(); !Eof(); DbSkip())
        seen.emplace_back(trimRight(FieldGet("NAZWA_SKR").text()), FieldGet("NUMER").number());
    std::vector<std::pair<std::string, double>> want{{"ADAM", 1}, {"KOWALSKI", 2}, {"KOWALSKI", 10}};
    EXPECT_EQ(seen, want);
    // The key is built as the order stores it: the name padded to 15, then the number
    // right-aligned in 10. The alignment puts 2 before 10; compared as bare text, "10" would come
    // before "2".
    EXPECT_TRUE(DbSeek(Value(padRight("KOWALSKI", 15) + Str(10, 10))));
    EXPECT_EQ(FieldGet("NUMER").number(), 10);
    // Steps back within the order to KOWALSKI on subscription 2, which is the record removed next.
    DbSkip(-1);
    EXPECT_EQ(FieldGet("NUMER").number(), 2);

    // After a removal the order closes up and the removed key is found no more.
    EXPECT_TRUE(USUNREKORD());
    EXPECT_FALSE(DbSeek(Value(padRight("KOWALSKI", 15) + Str(2, 10))));
    seen.clear();
    for (DbGoTop(); !Eof(); DbSkip())
        seen.emplace_back(trimRight(FieldGet("NAZWA_SKR").text()), FieldGet("NUMER").number());
    want = {{"ADAM", 1}, {"KOWALSKI", 10}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(RecCount(), 2);
    EXPECT_FALSE(XQLEXISTS("FROM ABON WHERE NUMER={1}", {2}));
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Tables_, QueryFindsLocksAndWrites) {
    // A query without a match returns false and opens nothing, so there is no XQLCLOSE to pair
    // with it.
    EXPECT_FALSE(XQL("FROM SZABLONT WHERE NAZWA_SZ={1}", {"X"}));
    expectNoLeaks();
    add("SZABLONT", {{"NAZWA_SZ", "X"}, {"NAZWA", "a"}});
    add("SZABLONT", {{"NAZWA_SZ", "Y"}, {"NAZWA", "b"}});
    add("SZABLONT", {{"NAZWA_SZ", "X"}, {"NAZWA", "c"}});
    ASSERT_TRUE(XQL("FROM SZABLONT WHERE NAZWA_SZ={1}", {"X"}));
    std::vector<std::string> names;
    // XQL already stands on the first match and the first XQLNEXT stays there. The loop therefore
    // sees "a" and then "c", skipping none.
    while (XQLNEXT()) {
        names.push_back(trimRight(FieldGet("NAZWA").text()));
        ASSERT_TRUE(RECLOCK());
        // Writing needs the record's lock, and RECUNLOCK is what stores the field. The deletion
        // below finds both rows by ILOSC 5 only because each pass stored it.
        FieldPut("ILOSC", 5);
        RECUNLOCK();
    }
    XQLCLOSE();
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    // Returns how many records went: the two of X, while Y stays. NetErr false afterwards means
    // that no match had to be left behind for a lock.
    EXPECT_EQ(XQLDELETE("FROM SZABLONT WHERE NAZWA_SZ={1} AND ILOSC={2}", {"X", 5}), 2);
    EXPECT_FALSE(NetErr());
    EXPECT_FALSE(XQLEXISTS("FROM SZABLONT WHERE NAZWA_SZ={1}", {"X"}));
    expectNoLeaks();
}

TEST_F(Tables_, SecondSessionIsAnotherWorkstation) {
    long r = add("ABONR", {{"NUMER", 1}, {"NAZWA", "A"}});
    OTWORZZBIOR("ABONR");
    DbGoto(r);
    ASSERT_TRUE(RECLOCK());
    auto other = Tables::instance().session().another();
    // The callback runs with the other session current. Its work area is its own, so it has to
    // open the table and close it again itself.
    Tables::instance().asSession(*other, [&] {
        OTWORZZBIOR("ABONR");
        DbGoto(r);
        EXPECT_FALSE(RECLOCK());
        EXPECT_FALSE(USUNREKORD());
        ZamknijZbior();
    });
    // The first session is current again, and this releases its lock, which the refused attempts
    // did not disturb.
    RECUNLOCK();
    ZamknijZbior();
    expectNoLeaks();
}

// A context is a read aside: it finds one record by order and key, and on closing gives back the
// caller's area, record and lock. The same session may read a record it has locked itself.
TEST_F(Tables_, ContextInsideLockedAreaLeavesItAsItWas) {
    add("ABONR", {{"NUMER", 1}});
    long r2 = add("ABONR", {{"NUMER", 2}});
    int area = OTWORZZBIOR("ABONR");
    DbGoto(r2);
    ASSERT_TRUE(RECLOCK());
    ASSERT_TRUE(KONTEKSTZBIORU::otworz("AbonR", 1, 2));
    EXPECT_EQ(FieldGet("NUMER").number(), 2);
    KONTEKSTZBIORU::zamknij();
    // No record has key 3. The failed opening must leave everything as it was, so no zamknij
    // follows it.
    EXPECT_FALSE(KONTEKSTZBIORU::otworz("AbonR", 1, 3));
    EXPECT_EQ(DbSelect(), area);
    EXPECT_EQ(RecNo(), r2);
    EXPECT_TRUE(Tables::instance().session().holdsLock("ABONR", r2));
    RECUNLOCK();
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Tables_, AppendedRecordIsBlankCurrentAndLocked) {
    OTWORZZBIOR("SZABLONF");
    EXPECT_TRUE(Eof());
    // The new record becomes the current one and is locked from the start, before anything is
    // written to it.
    ASSERT_TRUE(RECAPPEND());
    long r = RecNo();
    EXPECT_FALSE(Eof());
    EXPECT_TRUE(Tables::instance().session().holdsLock("SZABLONF", r));
    // Used three times: on the record just appended, on the same record read back, and at end of
    // file. Code may read a field in any of these states and must get a blank of the right type.
    auto expectBlank = [] {
        EXPECT_EQ(FieldGet("NAZWA_SZ"), Value(std::string(25, ' ')));  // C: blanks to its width
        EXPECT_EQ(FieldGet("UWAGI"), Value(""));                       // M
        EXPECT_EQ(FieldGet("TERMIN"), Value(0));                       // N
        EXPECT_EQ(FieldGet("CENA_BRT"), Value(false));                 // L
        EXPECT_TRUE(FieldGet("NAZWA_SZ").isText());
    };
    expectBlank();
    RECUNLOCK();
    // As stored, and as read at end of file.
    DbGoto(r);
    expectBlank();
    // Steps past the only record, so the fields are now read at end of file.
    DbSkip();
    EXPECT_TRUE(Eof());
    expectBlank();
    EXPECT_TRUE(FieldGet("NAZWA_SZ").isText());
    ZamknijZbior();

    OTWORZZBIOR("ABONR");
    ASSERT_TRUE(RECAPPEND());
    EXPECT_TRUE(FieldGet("DATA_NASR").date().empty());  // D
    RECUNLOCK();
    ZamknijZbior();
    expectNoLeaks();
}

// Record numbers serve as the order of lines, so a deletion must neither renumber the others nor
// let a later line take a place between them.
TEST_F(Tables_, DeletedLineLeavesTheOthersInRecordOrderAndItsNumberUnused) {
    long a1 = add("SZABLONT", {{"NAZWA_SZ", "A"}, {"NAZWA", "pierwsza"}});
    add("SZABLONT", {{"NAZWA_SZ", "B"}, {"NAZWA", "inna"}});
    long a2 = add("SZABLONT", {{"NAZWA_SZ", "A"}, {"NAZWA", "druga"}});
    long a3 = add("SZABLONT", {{"NAZWA_SZ", "A"}, {"NAZWA", "trzecia"}});
    ASSERT_TRUE(XQL("FROM SZABLONT WHERE NAZWA_SZ={1} AND NAZWA={2}", {"A", "druga"}));
    // The query stands on its match before any XQLNEXT, so the record can be removed at once. The
    // query itself still has to be closed.
    EXPECT_EQ(RecNo(), a2);
    EXPECT_TRUE(USUNREKORD());
    XQLCLOSE();
    long a4 = add("SZABLONT", {{"NAZWA_SZ", "A"}, {"NAZWA", "czwarta"}});
    EXPECT_GT(a4, a3);

    std::vector<std::pair<long, std::string>> lines;
    ASSERT_TRUE(XQL("FROM SZABLONT WHERE NAZWA_SZ={1}", {"A"}));
    while (XQLNEXT()) lines.emplace_back(RecNo(), trimRight(FieldGet("NAZWA").text()));
    XQLCLOSE();
    // The deleted a2 is a gap; the new line comes after a3 and does not fill it.
    std::vector<std::pair<long, std::string>> want{{a1, "pierwsza"}, {a3, "trzecia"}, {a4, "czwarta"}};
    EXPECT_EQ(lines, want);
    expectNoLeaks();
}

// Code that writes a record through a context may be called by code that already holds that
// record's lock. Neither may lose the lock or the fields of the other.
TEST_F(Tables_, WritingContextOnTheCallersLockedRecordKeepsTheCallersLockAndWrites) {
    long r = add("ABONR", {{"NUMER", 7}, {"NAZWA", "stara"}});
    int area = OTWORZZBIOR("ABONR");
    DbGoto(r);
    ASSERT_TRUE(RECLOCK());
    FieldPut("OPIS", "opis wywołującego");  // still in the caller's buffer

    ASSERT_TRUE(KONTEKSTZBIORU::otworzDoZapisu("ABONR", 1, 7));
    // The context works in an area of its own, with its own buffer, so the caller's unsaved OPIS
    // is not touched.
    EXPECT_NE(DbSelect(), area);
    // Granted because the lock already belongs to this session. The unlock two steps on gives up
    // only this second hold.
    EXPECT_TRUE(RECLOCK());
    FieldPut("NAZWA", "nowa");
    RECUNLOCK();
    KONTEKSTZBIORU::zamknij();

    EXPECT_EQ(DbSelect(), area);
    EXPECT_EQ(RecNo(), r);
    EXPECT_TRUE(Tables::instance().current().locked());
    // Asked from another session, since within this one a second lock on the record is granted
    // anyway.
    auto other = Tables::instance().session().another();
    Tables::instance().asSession(*other, [&] {
        OTWORZZBIOR("ABONR");
        DbGoto(r);
        EXPECT_FALSE(RECLOCK()) << "the context's unlock released the caller's lock";
        ZamknijZbior();
    });
    // Now the caller's buffer is stored. If it wrote every field and not just OPIS, it would put
    // "stara" back over the context's "nowa".
    RECUNLOCK();
    ZamknijZbior();
    // Each wrote only its own field.
    auto rec = rekordy("ABONR").at(0);
    EXPECT_EQ(trimRight(rec["NAZWA"].text()), "nowa");
    EXPECT_EQ(trimRight(rec["OPIS"].text()), "opis wywołującego");
    expectNoLeaks();
}

TEST_F(Tables_, QueriesNestAndCloseBackToTheAreaCurrentBeforeThem) {
    long r = add("ABONR", {{"NUMER", 1}});
    add("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "A"}});
    add("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "B"}});
    add("ABON", {{"NUMER", 2}, {"NAZWA_SKR", "C"}});
    int area = OTWORZZBIOR("ABONR");
    DbGoto(r);
    auto before = Tables::instance().openAreas();

    // One that finds nothing opens nothing and changes nothing.
    EXPECT_FALSE(XQL("FROM ABON WHERE NUMER={1}", {9}));
    EXPECT_EQ(DbSelect(), area);
    EXPECT_EQ(RecNo(), r);
    EXPECT_EQ(Tables::instance().openAreas(), before);

    std::vector<std::string> seen;
    ASSERT_TRUE(XQL("FROM ABONR WHERE NUMER={1}", {1}));
    int outer = DbSelect();
    while (XQLNEXT()) {
        // The argument is read while the outer query's area is current, before the inner query
        // makes its own area current.
        ASSERT_TRUE(XQL("FROM ABON WHERE NUMER={1}", {FieldGet("NUMER")}));
        while (XQLNEXT()) seen.push_back(trimRight(FieldGet("NAZWA_SKR").text()));
        DbSelect(area);  // closing goes back to the area current before the query, wherever we stand
        XQLCLOSE();
        // Back in the outer query's area, as the next XQLNEXT of the outer loop needs.
        EXPECT_EQ(DbSelect(), outer);
    }
    XQLCLOSE();
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(DbSelect(), area);
    EXPECT_EQ(RecNo(), r);
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Tables_, QueryPassesOverMatchesDeletedSinceItRan) {
    add("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "A"}});
    add("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "B"}});
    add("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "C"}});
    std::vector<std::string> seen;
    ASSERT_TRUE(XQL("FROM ABON WHERE NUMER={1}", {1}));
    EXPECT_TRUE(XQLNEXT());
    seen.push_back(trimRight(FieldGet("NAZWA_SKR").text()));
    // B was already a match when the query ran. Deleted between two steps, it must be passed over
    // and not read as a blank row, so C follows A.
    EXPECT_EQ(XQLDELETE("FROM ABON WHERE NAZWA_SKR={1}", {"B"}), 1);
    while (XQLNEXT()) seen.push_back(trimRight(FieldGet("NAZWA_SKR").text()));
    XQLCLOSE();
    EXPECT_EQ(seen, (std::vector<std::string>{"A", "C"}));
    EXPECT_FALSE(XQLEXISTS("FROM ABON WHERE NAZWA_SKR={1}", {"B"}));
    expectNoLeaks();
}

// Names are values: bound in queries, quoted in parsed conditions, never part of the SQL text.
TEST_F(Tables_, NamesWithQuotesPercentSemicolonsOrSqlWordsAreOnlyNames) {
    // Each name would change the meaning of a text it was pasted into. "{1}", for example, shows
    // whether a value already put in is taken for a placeholder a second time.
    const char* names[] = {"O'Brien",    "100%", "%",  "a;b",       "x' OR '1'='1",
                           "DROP TABLE", "{1}",  "''", "A AND B=1", "Łódź \"S\""};
    for (const char* n : names) add("KLIENT", {{"NAZWA_SKR", n}, {"MIASTO", n}});
    // Matches none of the names, so a filter that lets everything through would show this row too.
    add("KLIENT", {{"NAZWA_SKR", "zwykły"}});
    const long all = static_cast<long>(std::size(names)) + 1;
    OTWORZZBIOR("KLIENT");
    for (const char* n : names) {
        // XQLPARSE turns values into condition text. Parsed back without any values, that text
        // must give exactly the two conditions and the same names.
        std::string cond = XQLPARSE("NAZWA_SKR={1} AND MIASTO={2}", {n, n});
        ParsedQuery back = parseQuery("WHERE " + cond, {});
        ASSERT_EQ(back.conditions.size(), 2u) << cond;
        EXPECT_EQ(back.conditions[0].second, Value(n)) << cond;
        EXPECT_EQ(back.conditions[1].second, Value(n)) << cond;

        // The same text used as a filter must leave just the one record.
        DbSetFilter(cond);
        std::vector<std::string> shown;
        for (DbGoTop(); !Eof(); DbSkip()) shown.push_back(trimRight(FieldGet("NAZWA_SKR").text()));
        EXPECT_EQ(shown, std::vector<std::string>{n}) << cond;
        DbClearFilter();

        ASSERT_TRUE(XQL("FROM KLIENT WHERE NAZWA_SKR={1}", {n})) << n;
        long found = 0;
        while (XQLNEXT()) ++found;
        XQLCLOSE();
        EXPECT_EQ(found, 1) << n;
    }
    // All 11 records are still there: ten names and the ordinary one.
    EXPECT_EQ(RecCount(), all);
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Tables_, ParsedConditionsRoundTripEveryKindOfValue) {
    add("TOWAR", {{"MAGAZYN", "M1"}, {"INDEX", "USL"}, {"TOWAR", false}, {"CENA1", 12.5}});
    add("TOWAR", {{"MAGAZYN", "M1"}, {"INDEX", "TOW"}, {"TOWAR", true}, {"CENA1", 12.5}});
    add("TOWAR", {{"MAGAZYN", "M2"}, {"INDEX", "USL2"}, {"TOWAR", false}, {"CENA1", -3}});
    add("ABONR", {{"NUMER", 1}, {"DATA_NASR", Date::fromParts(2024, 2, 29)}});
    // No date is given, so the field stays empty. The last case finds this record by comparing
    // with an empty Date.
    add("ABONR", {{"NUMER", 2}});
    // The expected lists follow the order the table opens in, not the order of adding: for CENA1
    // 12.5 it is TOW and then USL, although USL was added first.
    struct Case {
        const char* table;
        const char* condition;
        ValueList values;
        std::vector<std::string> want;
    } cases[] = {
        // The service chooser's own condition: a logical field against 0.
        {"TOWAR", "TOWAR=0 AND MAGAZYN={1}", {"M1"}, {"USL"}},
        {"TOWAR", "TOWAR={1}", {true}, {"TOW"}},
        {"TOWAR", "CENA1={1}", {12.5}, {"TOW", "USL"}},
        {"TOWAR", "CENA1={1}", {-3}, {"USL2"}},
        {"ABONR", "DATA_NASR={1}", {Date::fromParts(2024, 2, 29)}, {"1"}},
        {"ABONR", "DATA_NASR={1}", {Date()}, {"2"}},
    };
    for (const auto& c : cases) {
        std::string cond = XQLPARSE(c.condition, c.values);
        // A brace left in the text would be a placeholder that no value replaced.
        EXPECT_EQ(cond.find('{'), std::string::npos) << cond;
        OTWORZZBIOR(c.table);
        DbSetFilter(cond);
        std::vector<std::string> shown;
        for (DbGoTop(); !Eof(); DbSkip())
            shown.push_back(std::string(c.table) == "TOWAR" ? trimRight(FieldGet("INDEX").text())
                                                            : StrTrim(FieldGet("NUMER").number()));
        EXPECT_EQ(shown, c.want) << cond;
        ZamknijZbior();
        // The same condition must also hold as the WHERE part of a query, not only as a filter.
        EXPECT_EQ(XQLEXISTS(std::string("FROM ") + c.table + " WHERE " + cond), true) << cond;
    }
    // A placeholder beyond the values given, one that is not a number, and a minus sign without
    // digits are all refused, and none is read as some default.
    EXPECT_THROW(XQLPARSE("NAZWA={2}", {"a"}), RuntimeError);
    EXPECT_THROW(XQLPARSE("NAZWA={x}", {"a"}), RuntimeError);
    EXPECT_THROW(XQLPARSE("NAZWA=-", {}), RuntimeError);
    expectNoLeaks();
}

// Conditions that give the beginning of a key find their matches in that key's range, and only
// them: a shorter name that its blanks end, a key whose later parts are blank, the neighbouring
// months and symbols all stay apart.
TEST_F(Tables_, ConditionsThatBeginAKeySearchItsRange) {
    const Date d1 = Date::fromParts(2024, 3, 1), d2 = Date::fromParts(2024, 4, 1);
    const long alfa1 = add("ABONH", {{"NUMER", 1}, {"NAZWA_SKR", "ALFA"}, {"DATA", d1}});
    add("ABONH", {{"NUMER", 1}, {"NAZWA_SKR", "ALFAX"}, {"DATA", d1}});
    // Without a date, the part of its key after the name is blank. It must still be found under
    // ALFA, between the two dated rows in record order.
    const long alfaBezDaty = add("ABONH", {{"NUMER", 2}, {"NAZWA_SKR", "ALFA"}});
    add("ABONH", {{"NUMER", 1}, {"NAZWA_SKR", "ALF"}, {"DATA", d2}});
    const long alfa2 = add("ABONH", {{"NUMER", 3}, {"NAZWA_SKR", "ALFA"}, {"DATA", d2}});
    // Returns the record number of a document with just the four fields given here; every other
    // field stays blank.
    auto dokument = [&](int rok, const char* symbol, int miesiac, long numer) {
        return add("OBROTYD", {{"ROK", rok}, {"SYMBOL", symbol}, {"MIESIAC", miesiac}, {"NUMER", numer}});
    };
    const long marzec = dokument(2024, "FA", 1, 7);
    // Month 11 beside month 1: a range that ended after the first digit would mix the two.
    const long listopad = dokument(2024, "FA", 11, 7);
    dokument(2024, "FAK", 1, 7);
    dokument(2023, "FA", 1, 7);
    // "FA " and "FA" are the same symbol, so this record belongs with marzec, while "FAK" does
    // not.
    const long marzec2 = dokument(2024, "FA ", 1, 2);
    const long rocznaA = dokument(2024, "A", 0, 1);
    // The conditions may name only the first fields of a key, and in any order: the last case
    // gives the month first and still finds its range. The lists hold record numbers in the order
    // the query should give them.
    struct Case {
        const char* query;
        ValueList values;
        std::vector<long> found;
    } cases[] = {
        {"FROM ABONH WHERE NAZWA_SKR={1}", {"ALFA"}, {alfa1, alfaBezDaty, alfa2}},
        {"FROM ABONH WHERE NAZWA_SKR={1}", {"ALFA   "}, {alfa1, alfaBezDaty, alfa2}},
        {"FROM ABONH WHERE NAZWA_SKR={1} AND NUMER={2}", {"ALFA", 3}, {alfa2}},
        {"FROM ABONH WHERE NAZWA_SKR={1}", {""}, {}},
        {"FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3}", {2024, "FA ", 1}, {marzec, marzec2}},
        {"FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3}", {2024, "FA", 0}, {}},
        {"FROM OBROTYD WHERE ROK={1} AND SYMBOL={2}", {2024, "A"}, {rocznaA}},
        {"FROM OBROTYD WHERE MIESIAC={1} AND ROK={2} AND SYMBOL={3}", {11, 2024, "FA"}, {listopad}},
    };
    for (const auto& c : cases) {
        const std::string what = std::string(c.query) + " " + c.values[0].display();
        std::vector<long> found;
        // XQLCLOSE stands inside the condition because a query that found nothing has opened
        // nothing to close.
        if (XQL(c.query, c.values)) {
            while (XQLNEXT()) found.push_back(RecNo());
            XQLCLOSE();
        }
        EXPECT_EQ(found, c.found) << what;
        EXPECT_EQ(XQLEXISTS(c.query, c.values), !c.found.empty()) << what;
        const auto plan = queryPlan(parseQuery(c.query, c.values));
        ASSERT_FALSE(plan.empty()) << what;
        // In SQLite's query plans SEARCH means that only part of a table or index is read, and
        // SCAN that all of it is. The right result alone would not show the difference.
        EXPECT_NE(plan[0].find("SEARCH"), std::string::npos) << what << ": " << plan[0];
    }
    expectNoLeaks();
}

// The queries of the module and of the host libraries, on tables that grow with use, each find
// their matches through an index.
TEST_F(Tables_, QueriesOfGrowingTablesSearchAnIndex) {
    // Only the plan is examined and no row is stored, so the values matter by their kind and not
    // by what they would find.
    struct Case {
        const char* query;
        ValueList values;
    } cases[] = {
        {"FROM KLIENT WHERE NAZWA_SKR={1}", {"ALFA"}},
        {"FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {"01", "USL"}},
        {"FROM SZABLONF WHERE NAZWA_SZ={1}", {"Szablon"}},
        {"FROM SZABLONF WHERE NAZWA_SKR={1}", {"ALFA"}},
        {"FROM SZABLONT WHERE NAZWA_SZ={1}", {"Szablon"}},
        {"FROM ABONR WHERE NUMER={1}", {1}},
        {"FROM ABONR WHERE NAZWA={1}", {"Abonament"}},
        {"FROM ABON WHERE NAZWA_SKR={1}", {"ALFA"}},
        {"FROM ABONH WHERE NAZWA_SKR={1}", {"ALFA"}},
        {"FROM OBROTYD WHERE NAZWA_SKR={1}", {"ALFA"}},
        {"FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", {2024, "FA ", 3, 1}},
        {"FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3}", {2024, "FA ", 3}},
        {"FROM OBROTYP WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", {2024, "FA ", 3, 1}},
        {"FROM TRANSAKC WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", {2024, "FA ", 3, 1}},
        {"FROM NUMERYZ WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", {2024, "FA ", 3, 1}},
        {"FROM NUMERYZ WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3}", {2024, "FA ", 3}},
        {"FROM KURSY WHERE WALUTA={1}", {"EUR"}},
    };
    for (const auto& c : cases) {
        const auto plan = queryPlan(parseQuery(c.query, c.values));
        ASSERT_FALSE(plan.empty()) << c.query;
        // Every step of the plan is checked, so a scan hidden behind a first indexed step is found
        // as well.
        for (const auto& krok : plan) EXPECT_EQ(krok.find("SCAN"), std::string::npos) << c.query << ": " << krok;
        // Not an index of a field that a whole year of lines shares, say.
        EXPECT_NE(plan[0].find("_k"), std::string::npos) << c.query << ": " << plan[0];
    }
}

// A work area stepping on from a record of a key that many records share (the customers of one
// subscription) must not pass over all those before it each time its cursor starts again.
TEST_F(Tables_, AStepFromARecordSearchesItsKeyAndRecordNumber) {
    Session& s = Tables::instance().session();
    // Goes through the whole catalogue, so a table or an order added there is checked without a
    // change here.
    for (const TableDef* def : Catalogue::instance().all()) {
        host::TableStatements& sql = s.statements(*def);
        // Orders are numbered from 1, and so are their slots in after and before, the statements
        // that step forward and back.
        for (std::size_t o = 1; o <= def->orders.size(); ++o)
            for (const host::StatementSlot* slot : {&sql.after[o], &sql.before[o]}) {
                // EXPLAIN QUERY PLAN describes the statement without running it. Its fourth
                // column, index 3, holds the readable text.
                auto st = s.statement("EXPLAIN QUERY PLAN " + slot->sql());
                std::string plan;
                while (st->step()) plan += std::string(st->text(3)) + "; ";
                const std::string k = "_k" + std::to_string(o);
                // The search must fix the key by equality and go on from the record number inside
                // it. With the key alone, each restart would read again all the records that share
                // it.
                EXPECT_NE(plan.find(k + "=? AND _recno"), std::string::npos) << def->name << " " << k << ": " << plan;
                EXPECT_EQ(plan.find("SCAN"), std::string::npos) << def->name << " " << k << ": " << plan;
            }
    }
}

TEST_F(Tables_, AnotherWorkstationIsRefusedLocksDeletesAndSections) {
    long r1 = add("ABONR", {{"NUMER", 1}});
    long r2 = add("ABONR", {{"NUMER", 2}});
    Session& mine = Tables::instance().session();
    OTWORZZBIOR("ABONR");
    ASSERT_TRUE(RECAPPEND());  // the appended record is locked from the start
    // Nothing is written to this record, so its NUMER is 0. The other workstation's deletion below
    // looks for that value.
    long r3 = RecNo();
    // Entered here and once more below, so two leaves are due before the section is free.
    ASSERT_TRUE(mine.enterSection("ABONAMENT"));
    EXPECT_TRUE(mine.enterSection("ABONAMENT"));  // the holder may enter again

    auto other = mine.another();
    Tables::instance().asSession(*other, [&] {
        EXPECT_FALSE(other->enterSection("ABONAMENT"));
        EXPECT_TRUE(other->enterSection("INNA"));
        other->leaveSection("INNA");
        OTWORZZBIOR("ABONR");
        DbGoto(r3);
        EXPECT_FALSE(RECLOCK());
        EXPECT_FALSE(Tables::instance().current().locked());
        // Writing without the lock is an error of the calling code and throws, unlike a refused
        // lock, which is an ordinary false.
        EXPECT_THROW(FieldPut("NAZWA", "x"), RuntimeError);
        EXPECT_FALSE(USUNREKORD());
        // The one match is the locked record, so the count is 0. The count alone would look like
        // "nothing matched"; NetErr tells the two apart.
        EXPECT_EQ(XQLDELETE("FROM ABONR WHERE NUMER={1}", {0}), 0);
        EXPECT_TRUE(NetErr()) << "the caller learns that a match was left";
        DbGoto(r1);
        // The refusal belongs to the record and not to the table: the first one is free to lock.
        EXPECT_TRUE(RECLOCK());
        RECUNLOCK();
        ZamknijZbior();
    });
    // Neither attempt to delete went through: all three records are there.
    EXPECT_EQ(RecCount(), 3);
    RECUNLOCK();
    mine.leaveSection("ABONAMENT");
    // The holder entered twice, and holds the section until its second leave.
    Tables::instance().asSession(*other, [&] { EXPECT_FALSE(other->enterSection("ABONAMENT")); });
    mine.leaveSection("ABONAMENT");
    Tables::instance().asSession(*other, [&] {
        EXPECT_TRUE(other->enterSection("ABONAMENT"));
        other->leaveSection("ABONAMENT");
        OTWORZZBIOR("ABONR");
        DbGoto(r3);
        // The lock is free by now, so it is taken without the waiting and the message that a held
        // one leads to.
        FORCERECLOCK();
        EXPECT_TRUE(Tables::instance().current().locked());
        RECUNLOCK();
        DbGoto(r2);
        EXPECT_TRUE(USUNREKORD());
        ZamknijZbior();
    });
    EXPECT_EQ(RecCount(), 2);
    ZamknijZbior();
    expectNoLeaks();
}


// Two windows of one workstation are kept apart as two workstations are; a holder's own entries nest.
TEST_F(Tables_, ASectionHasOneHolderWithinTheWorkstationToo) {
    Session& mine = Tables::instance().session();
    // The addresses of these two stand for two windows as holders; their values play no part.
    int okno1 = 0, okno2 = 0;
    ASSERT_TRUE(mine.enterSection("Szablon faktury \"abc\"", &okno1));
    EXPECT_FALSE(mine.enterSection("Szablon faktury \"abc\"", &okno2));
    // Without a holder given, the session itself asks, and it too is someone other than the first
    // window.
    EXPECT_FALSE(mine.enterSection("Szablon faktury \"abc\""));
    EXPECT_TRUE(mine.enterSection("Szablon faktury \"abc\"", &okno1));
    mine.leaveSection("Szablon faktury \"abc\"", &okno2);  // not its holder: nothing is left
    // First of two leaves. The window entered twice, so it still holds the section afterwards.
    mine.leaveSection("Szablon faktury \"abc\"", &okno1);
    EXPECT_TRUE(mine.holdsSection("Szablon faktury \"abc\""));
    auto other = mine.another();
    // Names differing only in case are two sections, here and across workstations.
    EXPECT_TRUE(other->enterSection("Szablon faktury \"ABC\""));
    // The exact name is still held by the first workstation, and its window has one leave to go.
    EXPECT_FALSE(other->enterSection("Szablon faktury \"abc\""));
    mine.leaveSection("Szablon faktury \"abc\"", &okno1);
    EXPECT_FALSE(mine.holdsSection("Szablon faktury \"abc\""));
    // After the second leave the other window gets in, which was refused at the start.
    EXPECT_TRUE(mine.enterSection("Szablon faktury \"abc\"", &okno2));
    mine.leaveSection("Szablon faktury \"abc\"", &okno2);
    other->leaveSection("Szablon faktury \"ABC\"");
    expectNoLeaks();
}
TEST_F(Tables_, LocksOfAnEndedWorkstationAreFreeAndLaterOnesStillSeeTheFirst) {
    long r = add("ABONR", {{"NUMER", 1}});
    Session& mine = Tables::instance().session();
    {
        // This session ends with the block, without unlocking or closing. Its end alone must free
        // the record for the lock that follows.
        auto gone = mine.another();
        Tables::instance().asSession(*gone, [&] {
            OTWORZZBIOR("ABONR");  // left open, and locked, when the workstation ends
            DbGoto(r);
            ASSERT_TRUE(RECLOCK());
        });
    }
    OTWORZZBIOR("ABONR");
    DbGoto(r);
    ASSERT_TRUE(RECLOCK());
    // Opened after another session has come and gone. It must still be refused by the lock taken
    // since then.
    auto later = mine.another();
    Tables::instance().asSession(*later, [&] {
        OTWORZZBIOR("ABONR");
        DbGoto(r);
        EXPECT_FALSE(RECLOCK());
        ZamknijZbior();
    });
    RECUNLOCK();
    ZamknijZbior();
    expectNoLeaks();
}

// Checks the leak check itself, by leaving behind one thing of each kind on purpose: a lock, a
// section, a query, a context and a work area.
TEST_F(Tables_, LeakCheckNamesWhatWasLeftBehind) {
    long r = add("ABONR", {{"NUMER", 1}});
    int area = OTWORZZBIOR("ABONR");
    DbGoto(r);
    RECLOCK();
    ASSERT_TRUE(XQL("FROM ABONR WHERE NUMER={1}", {1}));
    ASSERT_TRUE(KONTEKSTZBIORU::otworz("ABONR", 1, 1));
    Tables::instance().session().enterSection("S");
    auto leaks = przecieki();
    auto has = [&](const std::string& part) {
        return std::any_of(leaks.begin(), leaks.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(has("lock held: ABONR record " + std::to_string(r)));
    EXPECT_TRUE(has("section S"));
    EXPECT_TRUE(has("query left open on ABONR"));
    EXPECT_TRUE(has("context left open on ABONR"));
    EXPECT_TRUE(has("work area " + std::to_string(area)));
    // Exactly five: the areas that the query and the context use are not listed again as work
    // areas of their own.
    EXPECT_EQ(leaks.size(), 5u);
    KONTEKSTZBIORU::zamknij();
    XQLCLOSE();
    Tables::instance().session().leaveSection("S");
    // The area given as an argument is allowed and not reported. What is left is the lock inside
    // it, because allowing an area does not excuse its locks.
    EXPECT_EQ(przecieki({area}).size(), 1u);  // the lock
    RECUNLOCK();
    EXPECT_TRUE(przecieki({area}).empty());
    ZamknijZbior();
    expectNoLeaks();
}

// A write refused by a key is NetErr; the database failing is an error of its own, never a refusal.
TEST_F(Tables_, RefusedWritesAreNetErrAndDatabaseFailuresThrowTheirCause) {
    // No month is given here or in the record appended below, so both have month 0 and the same
    // key of year, symbol, month and number.
    add("OBROTYD", {{"ROK", 2024}, {"SYMBOL", "FA"}, {"NUMER", 1}});
    Session& mine = Tables::instance().session();
    OTWORZZBIOR("OBROTYD");
    ASSERT_TRUE(RECAPPEND());
    FieldPut("ROK", 2024);
    FieldPut("SYMBOL", "FA");
    FieldPut("NUMER", 1);
    // The fields reach the table here, so the duplicate key shows only now and not at the append.
    RECUNLOCK();
    EXPECT_TRUE(NetErr());
    // No blank record outlives the failed write.
    EXPECT_TRUE(Eof());
    EXPECT_EQ(RecCount(), 1);
    // The test still has its own area open, and only that one is allowed. The failed write must
    // not have left a lock.
    expectNoLeaks({DbSelect()});

    // Another workstation in the middle of its own write holds this one off.
    auto other = mine.another();
    // BEGIN IMMEDIATE takes SQLite's write lock at once and keeps it until the ROLLBACK, whichever
    // record is meant.
    other->exec("BEGIN IMMEDIATE; INSERT INTO OBROTYD (ROK) VALUES (2025)");
    // A held database must come out as an exception that says it is busy. If it set NetErr,
    // callers would take it for a refusal of this one record.
    try {
        RECAPPEND();
        ADD_FAILURE() << "an append while another workstation writes went through";
    } catch (const DatabaseError& e) {
        EXPECT_TRUE(e.busy()) << e.what();
        EXPECT_FALSE(NetErr());
    }
    other->exec("ROLLBACK");

    // A full disk.
    const auto pages = mine.odczytaj("SELECT * FROM pragma_page_count()").wiersze.at(0).at(0).number();
    // Lets the file grow no further than its present size, so the next write that needs a new page
    // fails as on a full disk.
    mine.exec("PRAGMA max_page_count=" + StrTrim(pages));
    bool full = false;
    try {
        // The failure may come at the append or at the unlock. Either one throws, and the long
        // text makes sure that more room is needed than the pages have left.
        if (RECAPPEND()) {
            FieldPut("OPIS", std::string(100000, 'x'));
            RECUNLOCK();
        }
    } catch (const DatabaseError& e) {
        full = e.diskFull();
    }
    EXPECT_TRUE(full);
    EXPECT_FALSE(NetErr());
    ZamknijZbior();
    expectNoLeaks();
}

// A number that does not fit its key part is neither stars nor rounded: keys stay exact, and a
// query value that its key part cannot hold exactly is compared with the fields themselves.
TEST_F(Tables_, NumberKeysAreExact) {
    long jeden = add("ABONR", {{"NUMER", 1}});
    long szeroki = add("ABONR", {{"NUMER", 12345678901.0}});  // wider than its key part of 10
    add("STAWKIVAT", {{"STAWKA", 23}});
    // 1.4 and 0.6 would both find record 1 if the value were rounded to a whole number for its
    // key, and 23.004 would find 23 at two decimals. Found 0 means no match.
    struct Case {
        const char* query;
        Value value;
        long found;
    } cases[] = {
        {"FROM ABONR WHERE NUMER={1}", 1, jeden},         {"FROM ABONR WHERE NUMER={1}", 1.4, 0},
        {"FROM ABONR WHERE NUMER={1}", 0.6, 0},           {"FROM ABONR WHERE NUMER={1}", 12345678901.0, szeroki},
        {"FROM ABONR WHERE NUMER={1}", 12345678902.0, 0}, {"FROM STAWKIVAT WHERE STAWKA={1}", 23.004, 0},
        {"FROM STAWKIVAT WHERE STAWKA={1}", 23, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XQLEXISTS(c.query, {c.value}), c.found != 0) << c.query << " " << c.value.display();
        // The query is opened only where a match is expected, and then has to stand on that very
        // record, not just on any.
        if (c.found && XQL(c.query, {c.value})) {
            EXPECT_EQ(RecNo(), c.found);
            XQLCLOSE();
        }
    }
    OTWORZZBIOR("ABONR");
    // A seek follows the same rule as the query: a value that its key part cannot hold exactly is
    // not rounded to a neighbour.
    EXPECT_FALSE(DbSeek(Value(1.4)));
    EXPECT_TRUE(DbSeek(Value(12345678901.0)));
    EXPECT_EQ(RecNo(), szeroki);
    EXPECT_FALSE(DbSeek(Value(12345678902.0)));
    ZamknijZbior();

    // A document number wider than its key part is taken, and the next one is free.
    add("OBROTYD", {{"ROK", 2024}, {"SYMBOL", "FA"}, {"MIESIAC", 3}, {"NUMER", 123456789}});
    // Year, symbol, month and number, in the order of the document key. The number has nine
    // digits, one more than its part of the key.
    KluczDokumentu k{2024, "FA ", 3, 123456789};
    EXPECT_FALSE(NUMERACJADOKUMENTOWMAGAZYNU::wolny(k));
    // One above the highest number taken: 123456789 gives 123456790. Read from a key cut to its
    // width, the result would be another number.
    k.numer = NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny(k);
    EXPECT_EQ(k.numer, 123456790);
    EXPECT_TRUE(NUMERACJADOKUMENTOWMAGAZYNU::wolny(k));
    expectNoLeaks();
}

// The database is the file of exactly the name given, whatever it holds; never a URI.
TEST_F(Tables_, DatabaseFileIsOpenedUnderExactlyItsName) {
    // A writable array, because mkdtemp puts the name it chose in place of the six X characters.
    char tmpl[] = "/tmp/abon-path-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::filesystem::path dir = tmpl;
    // Each name has a part that a URI, a percent decoder or SQLite itself could read as something
    // other than a file name.
    const std::string names[] = {"baza#1.db", "baza?mode=memory", "baza%41%00.db",
                                 "file:baza?mode=memory&cache=shared", ":memory:"};
    // The working directory belongs to the whole process, so it is remembered here and put back
    // before the directory is removed.
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir);  // names that start with "file:" are relative ones
    for (const auto& name : names) {
        // The first run stores a record and the second only opens the file again. A database kept
        // in memory would be empty the second time, so the count of 1 proves that a file was used.
        for (int run = 0; run < 2; ++run) {
            Tables::instance().openDatabase(name);
            if (run == 0) add("ABONR", {{"NUMER", 1}});
            OTWORZZBIOR("ABONR");
            EXPECT_EQ(RecCount(), 1) << name << " run " << run;
            ZamknijZbior();
            Tables::instance().openDatabase("");
        }
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
        EXPECT_TRUE(std::filesystem::exists(dir / (name + ".lock"))) << name;
    }
    std::filesystem::current_path(here);
    // Two entries for each name, the database and its lock file: five names give 10. A journal
    // left behind would fail this as well.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), {}), 2 * static_cast<long>(std::size(names)) + 0)
        << "a database or a lock file under another name";
    std::filesystem::remove_all(dir);
}

// The host shell's read-only queries: a query that reads, on a connection that cannot write.
TEST_F(Tables_, ReadOnlyQueryRefusesAllButOneQueryThatReads) {
    add("ABONR", {{"NUMER", 1}});
    Session& s = Tables::instance().session();
    // Refused are writes, transaction commands, settings, a second statement after a SELECT and a
    // WITH that ends in a DELETE. "SELECTED" only begins like the keyword, so comparing the first
    // six letters would not be enough.
    const char* refused[] = {
        "BEGIN",
        "  begin immediate",
        "SAVEPOINT a",
        "ATTACH DATABASE '/tmp/abon-x.db' AS x",
        "PRAGMA journal_mode=DELETE",
        "pragma user_version=7",
        "DELETE FROM ABONR",
        "SELECT 1; DELETE FROM ABONR",
        "WITH x AS (SELECT 1) DELETE FROM ABONR",
        "COMMIT",
        "VACUUM",
        "",
        "SELECTED",
    };
    for (const char* q : refused) EXPECT_THROW(s.odczytaj(q), RuntimeError) << q;
    // Lower case and a closing semicolon are accepted: a semicolon with nothing after it does not
    // make a second statement.
    EXPECT_EQ(s.odczytaj("select count(*) AS n FROM ABONR;").wiersze.at(0).at(0), Value(1));
    EXPECT_EQ(s.odczytaj("WITH x AS (SELECT NUMER FROM ABONR) SELECT NUMER FROM x").wiersze.size(), 1u);
    // Nothing of it began a transaction: a later write is seen by another workstation at once.
    EXPECT_FALSE(s.connection().inTransaction());
    add("ABONR", {{"NUMER", 2}});
    auto other = s.another();
    Tables::instance().asSession(*other, [] { EXPECT_TRUE(XQLEXISTS("FROM ABONR WHERE NUMER={1}", {2})); });
    // The refused ATTACH must not even have created its file.
    EXPECT_FALSE(std::filesystem::exists("/tmp/abon-x.db"));
}

TEST_F(Tables_, QueryNumbersOutOfRangeFailWithTheRuntimesOwnError) {
    // 400 nines are beyond the range of a double, 1000000000000000 is refused although a double
    // holds it, and the last query names a value that is not given.
    const std::string queries[] = {"FROM ABONR WHERE NUMER=" + std::string(400, '9'),
                                   "FROM ABONR WHERE NUMER=1000000000000000", "FROM ABONR WHERE NUMER={99999}"};
    for (const auto& q : queries) EXPECT_THROW(XQLEXISTS(q), RuntimeError) << q.substr(0, 40);
    // The limit holds for values put in as well as for digits written in the text.
    EXPECT_THROW(XQLPARSE("NUMER={1}", {1e300}), RuntimeError);
    EXPECT_EQ(XQLPARSE("NUMER={1}", {-12.25}), "NUMER=-12.25");
    expectNoLeaks();
}

// A work area reads nothing until it is asked: then it stands on the top of the order it opened in.
TEST_F(Tables_, OpenedWorkAreaReadsItsTopWhenFirstAsked) {
    add("ABON", {{"NUMER", 2}, {"NAZWA_SKR", "A"}});
    OTWORZZBIOR("ABON");
    auto other = Tables::instance().session().another();
    // Stored after the area was opened but before it read anything, so this row counts when the
    // top is looked up.
    Tables::instance().asSession(*other, [&] { add("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "Z"}}); });
    // Changing the order does not move the area. Its place is still the top of order 1, by number,
    // and only the steps after that follow order 2, by name.
    OrdSetFocus(2);
    EXPECT_EQ(FieldGet("NUMER").number(), 1) << "the top of order 1, as it is when it is read";
    // By name the rows are A and Z. The area stands on Z, so one step leads to the end; in order 1
    // it would have gone to number 2.
    DbSkip();
    EXPECT_TRUE(Eof()) << "then on in order 2, from Z";
    ZamknijZbior();
    expectNoLeaks();
}

// Skipping steps one cursor on, but whatever this session or another workstation writes in between is
// seen by the next skip.
TEST_F(Tables_, SkippingSeesWritesMadeBetweenItsSteps) {
    for (int n = 1; n <= 5; ++n) add("ABONR", {{"NUMER", n}});
    OTWORZZBIOR("ABONR");
    DbGoTop();
    DbSkip();
    EXPECT_EQ(FieldGet("NUMER").number(), 2);
    // Record 3 is the very next one. A cursor that had already fetched it would still show it, but
    // the step must lead from 2 to 4.
    EXPECT_EQ(XQLDELETE("FROM ABONR WHERE NUMER={1}", {3}), 1);
    DbSkip();
    EXPECT_EQ(FieldGet("NUMER").number(), 4);
    auto other = Tables::instance().session().another();
    Tables::instance().asSession(*other, [] { EXPECT_EQ(XQLDELETE("FROM ABONR WHERE NUMER={1}", {5}), 1); });
    // With 5 deleted by the other workstation nothing comes after 4, so this step reaches the end.
    DbSkip();
    EXPECT_TRUE(Eof());
    // A step back from end of file leads to the last record that exists now.
    DbSkip(-1);
    EXPECT_EQ(FieldGet("NUMER").number(), 4);
    add("ABONR", {{"NUMER", 0}});
    std::vector<double> back;
    // Walking backwards ends at bof, which is set by a step back from the first record. The new
    // row 0 sorts before 1 and is met last, so the walk sees it too.
    for (DbGoBottom(); !Tables::instance().current().bof(); DbSkip(-1)) back.push_back(FieldGet("NUMER").number());
    EXPECT_EQ(back, (std::vector<double>{4, 2, 1, 0}));
    ZamknijZbior();
    expectNoLeaks();
}

// A loop of lock, write and skip goes on past a record that another workstation deleted under it.
TEST_F(Tables_, LockOfARecordDeletedElsewhereIsRefusedAndTheSkipGoesOn) {
    for (int n = 1; n <= 3; ++n) add("ABONR", {{"NUMER", n}});
    OTWORZZBIOR("ABONR");
    DbGoTop();
    DbSkip();
    auto other = Tables::instance().session().another();
    Tables::instance().asSession(*other, [] { EXPECT_EQ(XQLDELETE("FROM ABONR WHERE NUMER={1}", {2}), 1); });
    // There is nothing left to lock. The answer is false as for a held record, so a loop that
    // passes over refused records needs no case of its own.
    EXPECT_FALSE(RECLOCK());
    EXPECT_FALSE(Tables::instance().current().locked());
    // The area still knows the place of the deleted record in the order and goes on from it, from
    // 2 to 3.
    DbSkip();
    EXPECT_EQ(FieldGet("NUMER").number(), 3);
    ZamknijZbior();
    expectNoLeaks();
}

// A seek may read the fields of the record it found later than the record number, but they are what
// it found: whatever this workstation or another one writes after the seek is not what it reads.
TEST_F(Tables_, FoundRecordReadsAsItWasFound) {
    auto other = Tables::instance().session().another();
    // Writes both texts through a work area of its own, which closes at the end of the scope. Run
    // in the first session, it writes behind the area that did the seek.
    auto rename = [] {
        OtwartyZbior z("ABONR");
        DbGoTop();
        ASSERT_TRUE(RECLOCK());
        FieldPut("NAZWA", "nowa");
        FieldPut("OPIS", "nowy");
        RECUNLOCK();
    };
    const std::pair<const char*, std::function<void()>> writes[] = {
        {"another workstation deletes it",
         [&] { Tables::instance().asSession(*other, [] { XQLDELETE("FROM ABONR WHERE NUMER={1}", {1}); }); }},
        {"another workstation writes it", [&] { Tables::instance().asSession(*other, rename); }},
        {"another work area writes it", rename},
    };
    // Three kinds of write times three ways of reading first, nine passes in all. Each has a
    // record of its own, so no pass depends on what another wrote.
    for (const auto& [what, write] : writes)
        // Read first: nothing, one field, some fields at once.
        for (int oneFieldFirst : {0, 1, 2}) {
            const long r = add("ABONR", {{"NUMER", 1}, {"NAZWA", "stara"}, {"OPIS", "stary"}});
            {
                OtwartyZbior z("ABONR");
                ASSERT_TRUE(DbSeek(1));
                if (oneFieldFirst == 1) {
                    EXPECT_EQ(FieldGet("NUMER").number(), 1) << what;
                }
                // Reads several fields in one go. OPIS is not among them, so it is still to be
                // read after the write.
                if (oneFieldFirst == 2) FieldsRead({"NUMER", "NAZWA"});
                write();
                EXPECT_EQ(RecNo(), r) << what;
                EXPECT_EQ(trimRight(FieldGet("NAZWA").text()), "stara")
                    << what << ", one field first " << oneFieldFirst;
                EXPECT_EQ(trimRight(FieldGet("OPIS").text()), "stary") << what << ", one field first " << oneFieldFirst;
            }
            // Takes away the record of this pass. Where the write was the deletion itself, nothing
            // matches and nothing happens.
            XQLDELETE("FROM ABONR WHERE NUMER={1}", {1});
        }
    expectNoLeaks();
}

// The result has three states: no value when no record has the key, false when the record is
// locked elsewhere, true when the field was written. A caller that treats the first two alike
// would take a held record for an absent one.
TEST_F(Tables_, AFieldWrittenByItsKeyTakesTheRecordsLockAndWritesNothingWithoutIt) {
    auto other = Tables::instance().session().another();
    const Date d = Date::fromParts(2025, 3, 14);
    auto data = [] { return rekordy("ABON").at(0)["DATA_OSTR"].date(); };
    const long r = add("ABON", {{"NUMER", 7}, {"NAZWA_SKR", "ALFA"}});
    const Value klucz("ALFA");

    // Order 2 of ABON goes by short name, and nobody is called BETA.
    EXPECT_EQ(FieldPutByKey("ABON", 2, Value("BETA"), "DATA_OSTR", Value(d)), std::nullopt);

    // Another workstation holds it: refused, nothing written.
    Tables::instance().asSession(*other, [&] {
        // The area and its lock stay open when the callback ends. The second callback of this
        // session finds them as they were and releases them.
        OTWORZZBIOR("ABON");
        DbGoto(r);
        ASSERT_TRUE(RECLOCK());
    });
    EXPECT_EQ(FieldPutByKey("ABON", 2, klucz, "DATA_OSTR", Value(d)), std::optional<bool>(false));
    EXPECT_TRUE(data().empty());
    Tables::instance().asSession(*other, [] {
        RECUNLOCK();
        ZamknijZbior();
    });

    // A work area of this workstation holds it: written, and that lock stays.
    {
        OtwartyZbior z("ABON");
        DbGoto(r);
        ASSERT_TRUE(RECLOCK());
        // A lock this session already has is enough to write. It must not be released afterwards,
        // because it belongs to the area that took it.
        EXPECT_EQ(FieldPutByKey("ABON", 2, klucz, "DATA_OSTR", Value(d)), std::optional<bool>(true));
        EXPECT_TRUE(Tables::instance().session().holdsLock("ABON", r));
        RECUNLOCK();
    }
    EXPECT_EQ(data(), d);

    // Free, inside a transaction: written, and its lock is free again after.
    {
        Transakcja t;
        EXPECT_EQ(FieldPutByKey("ABON", 2, klucz, "DATA_OSTR", Value(Date::fromParts(2025, 4, 1))),
                  std::optional<bool>(true));
        // The lock taken for the write is gone before the transaction is confirmed; it does not
        // wait for zatwierdz.
        EXPECT_FALSE(Tables::instance().session().holdsLock("ABON", r));
        ASSERT_TRUE(t.zatwierdz());
    }
    EXPECT_EQ(data(), Date::fromParts(2025, 4, 1));

    // A field of an index would leave its key behind.
    EXPECT_THROW(FieldPutByKey("ABON", 2, klucz, "NAZWA_SKR", Value("GAMMA")), RuntimeError);
    expectNoLeaks();
}

// An appended record holds only what was written to it, whatever the record appended before it held.
TEST_F(Tables_, RecordsAppendedOneAfterAnotherAreBlankWhereNotWritten) {
    // Run once with each record stored by itself and once with both inside one transaction. The
    // result has to be the same.
    for (bool inTransaction : {false, true}) {
        {
            // The optional lets one body serve both passes. A transaction that was begun ends with
            // this block, before the rows are read.
            std::optional<Transakcja> t;
            if (inTransaction) t.emplace();
            // Fills a field of each kind, text, number, date and memo, so that a value carried
            // over into the next record would show.
            add("ABONR", {{"NUMER", 1},
                          {"NAZWA", "pełna"},
                          {"DZIEN", 15},
                          {"DATA_NASR", Date::fromParts(2025, 3, 14)},
                          {"UWAGI", "uwagi"}});
            add("ABONR", {{"NUMER", 2}});
            if (t) {
                ASSERT_TRUE(t->zatwierdz());
            }
        }
        const auto stored = rekordy("ABONR");
        ASSERT_EQ(stored.size(), 2u) << inTransaction;
        EXPECT_EQ(trimRight(stored[0].at("NAZWA").text()), "pełna") << inTransaction;
        EXPECT_EQ(stored[1].at("NUMER"), Value(2)) << inTransaction;
        // Blanks to the field's width of 100, not an empty text.
        EXPECT_EQ(stored[1].at("NAZWA"), Value(std::string(100, ' '))) << inTransaction;
        EXPECT_EQ(stored[1].at("DZIEN"), Value(0)) << inTransaction;
        EXPECT_TRUE(stored[1].at("DATA_NASR").date().empty()) << inTransaction;
        EXPECT_EQ(stored[1].at("UWAGI"), Value("")) << inTransaction;
        // Each deletion must take one record, and their sum of 2 also shows that the table is
        // empty again for the next pass.
        EXPECT_EQ(XQLDELETE("FROM ABONR WHERE NUMER={1}", {1}) + XQLDELETE("FROM ABONR WHERE NUMER={1}", {2}), 2);
    }
    expectNoLeaks();
}

// A database made before a field or an order joined the catalogue gets its column; a new key column
// is filled from the records, so that the order finds them.
TEST_F(Tables_, OlderDatabaseGetsTheColumnsOfNewFieldsAndOrders) {
    char tmpl[] = "/tmp/abon-old-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, path = dir + "/stara.db";
    {
        // Closed at the end of the block, before openDatabase opens the same file and brings it up
        // to the catalogue.
        Connection old(path, Connection::Mode::ReadWrite, false);
        // The table has few of the fields and only the key column of the first order. The stored
        // _k1 is the key as the host writes it: year, symbol in 3, month in 2, number in 8.
        old.exec(
            "CREATE TABLE OBROTYD (_recno INTEGER PRIMARY KEY AUTOINCREMENT, ROK REAL, SYMBOL TEXT, MIESIAC REAL, "
            "NUMER REAL, FAKTURA TEXT, _k1 TEXT);"
            "INSERT INTO OBROTYD (ROK, SYMBOL, MIESIAC, NUMER, FAKTURA, _k1) "
            "VALUES (2024, 'FA ', 3, 7, 'FA/12/03/2024', '2024FA  3       7')");
    }
    Tables::instance().openDatabase(path);
    // The invoice number comes from the text FA/12/03/2024, so 12 is taken and 13 is next; the 7
    // in NUMER is the document's own number. The record was stored without a key for this search,
    // so it is found only if opening filled one in.
    EXPECT_FALSE(NUMERACJAFAKTUR::wolny(2024, "FA ", 3, 12));
    EXPECT_EQ(NUMERACJAFAKTUR::kolejnyWolny(2024, "FA ", 3), 13);
    auto stored = rekordy("OBROTYD");
    ASSERT_EQ(stored.size(), 1u);
    // Fields the old table did not have read as blanks of their type: false, and a name of blanks
    // at full width.
    EXPECT_EQ(stored[0]["KSIEGOWANY"], Value(false));
    EXPECT_EQ(stored[0]["NAZWA_SKR"], Value(std::string(NAZWA_SKR_WIDTH, ' ')));
    expectNoLeaks();
    Tables::instance().openDatabase("");
    std::filesystem::remove_all(dir);
}

// ---- two processes on one database file ----

// A child process that opens its own session on the database and does what the parent asks,
// one command byte at a time; it answers with a byte.
class Workstation {
public:
    // Both pipes exist before the fork, so each side inherits them and closes the ends it does not
    // use. The child never returns from this constructor: it serves commands and leaves through
    // _exit, so it runs neither the rest of the tests nor the parent's destructors.
    explicit Workstation(std::string path) : path_(std::move(path)) {
        if (::pipe(toChild_) != 0 || ::pipe(toParent_) != 0) throw std::runtime_error("pipe");
        pid_ = ::fork();
        if (pid_ < 0) throw std::runtime_error("fork");
        if (pid_ == 0) {
            ::close(toChild_[1]);
            ::close(toParent_[0]);
            ::_exit(serve());
        }
        ::close(toChild_[0]);
        ::close(toParent_[1]);
    }
    // Closing the command pipe comes before waiting. The other way round, the child would go on
    // reading and the wait would not end. After quit there is no child left, and pid_ is -1.
    ~Workstation() {
        ::close(toChild_[1]);  // a child waiting for a command reads the end and leaves
        ::close(toParent_[0]);
        int status = 0;
        if (pid_ > 0) ::waitpid(pid_, &status, 0);
    }
    // Commands: 'l' lock record n and say whether it took it; 'd' delete record n;
    // 's' enter section "ABONAMENT"; 'q' leave without unlocking anything.
    char ask(char command, long n = 0) {
        char buf[1 + sizeof n];
        buf[0] = command;
        std::memcpy(buf + 1, &n, sizeof n);
        if (::write(toChild_[1], buf, sizeof buf) != static_cast<ssize_t>(sizeof buf)) return '!';
        char answer = '!';
        if (::read(toParent_[0], &answer, 1) != 1) return '!';
        return answer;
    }
    // Waits until the process has really ended. Its locks go with it, so after this call the
    // parent may expect to get them.
    void quit() {
        ask('q');
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
    }

private:
    // The child's loop: read one command, carry it out in the child's session, answer with one
    // byte. Its result becomes the exit status.
    int serve() {
        // Nothing of the parent's database is touched here: the session below is the child's own.
        Session s(path_);
        for (;;) {
            char buf[1 + sizeof(long)];
            // A closed pipe reads as 0 bytes, so the child also leaves this way when the parent
            // goes without a 'q'.
            if (::read(toChild_[0], buf, sizeof buf) != static_cast<ssize_t>(sizeof buf)) return 1;
            long n = 0;
            std::memcpy(&n, buf + 1, sizeof n);
            bool ok = false;
            Tables::instance().asSession(s, [&] {
                switch (buf[0]) {
                    case 'l':
                        OTWORZZBIOR("ABONR");
                        DbGoto(n);
                        ok = RECLOCK();
                        // Leaves the area without closing it, so the lock lasts beyond this
                        // command. The 'd' case holds nothing afterwards and closes its area.
                        DbSelect(0);
                        break;
                    case 'd':
                        OTWORZZBIOR("ABONR");
                        DbGoto(n);
                        ok = USUNREKORD();
                        ZamknijZbior();
                        break;
                    case 's':
                        ok = s.enterSection("ABONAMENT");
                        break;
                    case 'q':
                        ok = true;
                        break;
                }
            });
            char answer = ok ? 'y' : 'n';
            if (::write(toParent_[1], &answer, 1) != 1) return 1;
            // Answered first, so that ask gets its byte. Leaving through _exit skips the session's
            // destructor, and the locks have to be freed by the end of the process alone.
            if (buf[0] == 'q') ::_exit(0);  // holding its locks: they die with the process
        }
    }

    std::string path_;
    int toChild_[2]{-1, -1};
    int toParent_[2]{-1, -1};
    // -1 also marks a child that has already been waited for, so that the destructor does not wait
    // a second time.
    pid_t pid_ = -1;
};

TEST_F(Tables_, LocksAndSectionsHoldAcrossProcesses) {
    char tmpl[] = "/tmp/abon-test-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    const std::string dir = tmpl, path = dir + "/abon.db";
    // The child starts before this process opens the file, so it inherits nothing of it.
    Workstation child(path);
    Tables::instance().openDatabase(path);
    long r1 = add("ABONR", {{"NUMER", 1}});
    long r2 = add("ABONR", {{"NUMER", 2}});
    Session& mine = Tables::instance().session();

    OTWORZZBIOR("ABONR");
    DbGoto(r1);
    ASSERT_TRUE(RECLOCK());
    ASSERT_TRUE(mine.enterSection("ABONAMENT"));
    // Record and section are held by this process, so the child is refused the lock, the deletion
    // and the entry.
    EXPECT_EQ(child.ask('l', r1), 'n');
    EXPECT_EQ(child.ask('d', r1), 'n');
    EXPECT_EQ(child.ask('s'), 'n');
    RECUNLOCK();
    mine.leaveSection("ABONAMENT");

    // The roles change: now the child holds a record and the section, and keeps them until it is
    // told to quit.
    EXPECT_EQ(child.ask('l', r2), 'y');
    EXPECT_EQ(child.ask('s'), 'y');
    DbGoto(r2);
    EXPECT_FALSE(RECLOCK());
    EXPECT_FALSE(USUNREKORD());
    EXPECT_FALSE(mine.enterSection("ABONAMENT"));
    Messages::instance().clear();
    FORCERECLOCK();  // waits a bounded time, then gives up and says so
    EXPECT_FALSE(Tables::instance().current().locked());
    EXPECT_EQ(Messages::instance().texts(),
              std::vector<std::string>{"Rekord jest używany przez innego użytkownika. Zmiany tego rekordu nie zostaną "
                                       "zapisane."});
    // After FORCERECLOCK has given up and told the user, a write is silently dropped and does not
    // throw, so code that writes field after field runs on. After a merely refused RECLOCK the
    // same call throws.
    EXPECT_NO_THROW(FieldPut("NAZWA", "nie zapisana"));
    RECUNLOCK();
    // Going to the record again reads it afresh and shows that nothing of the dropped write was
    // stored.
    DbGoto(r2);
    EXPECT_TRUE(isBlank(FieldGet("NAZWA").text()));

    child.quit();  // without unlocking
    // Both were refused while the child lived and are granted once it has ended, although it
    // unlocked nothing.
    EXPECT_TRUE(RECLOCK());
    EXPECT_TRUE(mine.enterSection("ABONAMENT"));
    RECUNLOCK();
    mine.leaveSection("ABONAMENT");
    EXPECT_EQ(RecCount(), 2);
    ZamknijZbior();
    expectNoLeaks();

    Tables::instance().openDatabase("");
    std::filesystem::remove_all(dir);
}

}  // namespace
