#include "tests/fixture.h"
#include "host/catalogue.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>

namespace {

class Tables_ : public HostTest {
protected:
    // Appends a record through the engine, with field values.
    long add(const char* table, std::vector<std::pair<const char*, Value>> fields) {
        int area = OTWORZZBIOR(table);
        EXPECT_TRUE(RECAPPEND());
        for (auto& [f, v] : fields) FieldPut(f, v);
        long r = RecNo();
        RECUNLOCK();
        DbSelect(area);
        ZamknijZbior();
        return r;
    }
};

TEST_F(Tables_, SeekIsExactOnTheWholeKeyIgnoringTrailingBlanks) {
    add("KLIENT", {{"NAZWA_SKR", "ŁÓDŹ"}});
    add("KLIENT", {{"NAZWA_SKR", "ABC"}});
    add("KLIENT", {{"NAZWA_SKR", "ABCD"}});
    OTWORZZBIOR("KLIENT");
    struct Case { const char* key; bool found; const char* name; } cases[] = {
        {"ABC", true, "ABC"}, {"ABC   ", true, "ABC"}, {"AB", false, ""}, {"ABCDE", false, ""},
        {"", false, ""}, {"ŁÓDŹ", true, "ŁÓDŹ"}, {"łódź", false, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DbSeek(Value(c.key)), c.found) << c.key;
        EXPECT_EQ(trimRight(FieldGet("NAZWA_SKR").text()), c.name) << c.key;
        EXPECT_EQ(textWidth(FieldGet("NAZWA_SKR").text()), static_cast<std::size_t>(NAZWA_SKR_WIDTH));
    }
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Tables_, CustomerKeyOrdersOneCustomerOnTwoSubscriptions) {
    add("ABON", {{"NUMER", 2}, {"NAZWA_SKR", "KOWALSKI"}});
    add("ABON", {{"NUMER", 10}, {"NAZWA_SKR", "KOWALSKI"}});
    add("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "ADAM"}});
    OTWORZZBIOR("ABON");
    OrdSetFocus(3);
    std::vector<std::pair<std::string, double>> seen;
    for (DbGoTop(); !Eof(); DbSkip()) seen.emplace_back(trimRight(FieldGet("NAZWA_SKR").text()), FieldGet("NUMER").number());
    std::vector<std::pair<std::string, double>> want{{"ADAM", 1}, {"KOWALSKI", 2}, {"KOWALSKI", 10}};
    EXPECT_EQ(seen, want);
    EXPECT_TRUE(DbSeek(Value(padRight("KOWALSKI", 15) + Str(10, 10))));
    EXPECT_EQ(FieldGet("NUMER").number(), 10);
    DbSkip(-1);
    EXPECT_EQ(FieldGet("NUMER").number(), 2);
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Tables_, QueryFindsLocksAndWrites) {
    EXPECT_FALSE(XQL("FROM SZABLONT WHERE NAZWA_SZ={1}", {"X"}));
    expectNoLeaks();
    add("SZABLONT", {{"NAZWA_SZ", "X"}, {"NAZWA", "a"}});
    add("SZABLONT", {{"NAZWA_SZ", "Y"}, {"NAZWA", "b"}});
    add("SZABLONT", {{"NAZWA_SZ", "X"}, {"NAZWA", "c"}});
    ASSERT_TRUE(XQL("FROM SZABLONT WHERE NAZWA_SZ={1}", {"X"}));
    std::vector<std::string> names;
    while (XQLNEXT()) {
        names.push_back(trimRight(FieldGet("NAZWA").text()));
        ASSERT_TRUE(RECLOCK());
        FieldPut("ILOSC", 5);
        RECUNLOCK();
    }
    XQLCLOSE();
    EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(XQLDELETE("FROM SZABLONT WHERE NAZWA_SZ={1} AND ILOSC={2}", {"X", 5}), 2);
    EXPECT_FALSE(XQLEXISTS("FROM SZABLONT WHERE NAZWA_SZ={1}", {"X"}));
    expectNoLeaks();
}

TEST_F(Tables_, SecondSessionIsAnotherWorkstation) {
    long r = add("ABONR", {{"NUMER", 1}, {"NAZWA", "A"}});
    OTWORZZBIOR("ABONR");
    DbGoto(r);
    ASSERT_TRUE(RECLOCK());
    auto other = Tables::instance().session().another();
    Tables::instance().asSession(*other, [&] {
        OTWORZZBIOR("ABONR");
        DbGoto(r);
        EXPECT_FALSE(RECLOCK());
        EXPECT_FALSE(USUNREKORD());
        ZamknijZbior();
    });
    RECUNLOCK();
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Tables_, ContextInsideLockedAreaLeavesItAsItWas) {
    add("ABONR", {{"NUMER", 1}});
    long r2 = add("ABONR", {{"NUMER", 2}});
    int area = OTWORZZBIOR("ABONR");
    DbGoto(r2);
    ASSERT_TRUE(RECLOCK());
    ASSERT_TRUE(KONTEKSTZBIORU::otworz("AbonR", 1, 2));
    EXPECT_EQ(FieldGet("NUMER").number(), 2);
    KONTEKSTZBIORU::zamknij();
    EXPECT_FALSE(KONTEKSTZBIORU::otworz("AbonR", 1, 3));
    EXPECT_EQ(DbSelect(), area);
    EXPECT_EQ(RecNo(), r2);
    EXPECT_TRUE(Tables::instance().session().holdsLock("ABONR", r2));
    RECUNLOCK();
    ZamknijZbior();
    expectNoLeaks();
}

}  // namespace
