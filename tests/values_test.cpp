/*
 * Checks the basic values that dates, printed numbers and padded texts are built from, along with
 * the Value type that carries them. Most tests run a table of inputs through one function and
 * compare exact results, naming the input when a row fails. Calls in both directions, such as text
 * to date and back, are checked against each other. The current date is shared state: the clock
 * test replaces it and gives it back before it ends.
 */
#include "tests/fixture.h"

namespace {

using Values_ = HostTest;

// A day that does not exist gives the empty date rather than rolling over. The century rule is
// covered too: 2000 has a 29 February and 1900 does not.
TEST_F(Values_, DatesFromPartsExistOrAreEmpty) {
    struct Case {
        int y, m, d;
        bool exists;
    } cases[] = {
        {2024, 4, 30, true},  {2024, 4, 31, false}, {2025, 2, 29, false}, {2024, 2, 29, true},  {2000, 2, 29, true},
        {1900, 2, 29, false}, {2024, 1, 0, false},  {2024, 13, 1, false}, {2024, 0, 10, false}, {2024, 12, 31, true},
    };
    for (const auto& c : cases) {
        Date d = Date::fromParts(c.y, c.m, c.d);
        EXPECT_EQ(!d.empty(), c.exists) << c.d << "." << c.m << "." << c.y;
        if (c.exists) {
            EXPECT_EQ(std::vector<int>({d.year(), d.month(), d.day()}), std::vector<int>({c.y, c.m, c.d}));
        }
    }
}

// Dots, dashes and spaces all separate the parts, and single digits are padded, so "5.3.2024"
// reads back as "05.03.2024". A two-digit year or a trailing character empties the whole date.
TEST_F(Values_, DateTextBothWays) {
    struct Case {
        const char* text;
        const char* read;
    } cases[] = {
        {"15.01.2024", "15.01.2024"},
        {"5.3.2024", "05.03.2024"},
        {"01-02-2024", "01.02.2024"},
        {"01 02 2024", "01.02.2024"},
        {"29.02.2024", "29.02.2024"},
        // A day the month does not have is the empty date, never a neighbouring day.
        {"31.04.2024", "  .  .    "},
        {"29.02.2025", "  .  .    "},
        {"00.01.2024", "  .  .    "},
        {"15.01.24", "  .  .    "},
        {"15.01.2024x", "  .  .    "},
        {"15.01", "  .  .    "},
        {"", "  .  .    "},
        {"  .  .    ", "  .  .    "},
    };
    for (const auto& c : cases) EXPECT_EQ(Date::fromText(c.text).text(), c.read) << c.text;
    Date d = Date::fromParts(2024, 3, 5);
    EXPECT_EQ(Date::fromText(d.text()), d);
    // The year comes first and the width is fixed at eight, so these texts sort in date order; the
    // empty date is eight spaces and sorts before the others.
    EXPECT_EQ(d.dtos(), "20240305");
    EXPECT_EQ(Date::fromDtos("20240305"), d);
    EXPECT_TRUE(Date::fromDtos("        ").empty());
    EXPECT_EQ(Date().dtos(), "        ");
}

TEST_F(Values_, DayArithmeticAndMonthEnds) {
    Date d = Date::fromParts(2024, 2, 28);
    EXPECT_EQ((d + 1).text(), "29.02.2024");
    EXPECT_EQ((d + 2).text(), "01.03.2024");
    EXPECT_EQ((Date::fromParts(2025, 1, 1) - 1).text(), "31.12.2024");
    // The difference is in days, and 2024 is a leap year.
    EXPECT_EQ(Date::fromParts(2025, 1, 1) - Date::fromParts(2024, 1, 1), 366);
    // Adding days to the empty date leaves it empty.
    EXPECT_TRUE((Date() + 5).empty());
    EXPECT_LT(Date(), d);
    struct Case {
        int y, m;
        const char* last;
    } cases[] = {
        {2024, 2, "29.02.2024"},
        {2025, 2, "28.02.2025"},
        {2024, 4, "30.04.2024"},
        {2024, 12, "31.12.2024"},
    };
    for (const auto& c : cases) EXPECT_EQ(OSTATNIDZIENMIESIACA(c.y, c.m).text(), c.last);
}

TEST_F(Values_, ClockIsSettable) {
    Date fixed = Date::fromParts(2024, 3, 15);
    setToday(fixed);
    EXPECT_EQ(Today(), fixed);
    // Setting the empty date removes the fixed one, and Today() follows the real clock again.
    setToday(Date());
    EXPECT_NE(Today(), fixed);
    EXPECT_FALSE(Today().empty());
}

// 2.675 is stored in binary as slightly less than written, yet must print as 2.68. Halves go away
// from zero, so -2.5 gives -3. A number too wide for its field becomes asterisks, width 0 means no
// padding, and a negative that rounds to zero loses its sign.
TEST_F(Values_, StrRoundsHalfAwayFromZeroRightAligned) {
    struct Case {
        double n;
        int width, decimals;
        const char* text;
    } cases[] = {
        {2.675, 10, 2, "      2.68"},
        {1.005, 6, 2, "  1.01"},
        {0.5, 3, 0, "  1"},
        {-0.5, 3, 0, " -1"},
        {-2.5, 5, 0, "   -3"},
        {2.4, 4, 0, "   2"},
        {-0.004, 6, 2, "  0.00"},
        {12345, 3, 0, "***"},
        {7, 10, 0, "         7"},
        {1234.5, 0, 1, "1234.5"},
        {1e20, 0, 0, "100000000000000000000"},
        // Sums and products that fall a hair short of the half round as written.
        {1.15 * 3, 0, 1, "3.5"},
        {0.1 + 0.2, 0, 1, "0.3"},
        {999.995, 0, 2, "1000.00"},
        {-123456789012.5, 0, 0, "-123456789013"},
    };
    for (const auto& c : cases) EXPECT_EQ(Str(c.n, c.width, c.decimals), c.text) << c.n;
    EXPECT_EQ(Str(42), "        42");
    EXPECT_EQ(StrTrim(2024), "2024");
    EXPECT_EQ(StrTrim(14.5, 14, 3), "14.500");
    EXPECT_EQ(StrTrim(-3.456, 10, 2), "-3.46");
    // Without decimals given, a number keeps its own.
    struct Trimmed {
        double n;
        const char* text;
    } trimmed[] = {
        {12.5, "12.5"}, {-0.25, "-0.25"}, {0.1 + 0.2, "0.3"}, {1234.5678, "1234.5678"}, {-0.0, "0"}, {7, "7"},
    };
    for (const auto& c : trimmed) EXPECT_EQ(StrTrim(c.n), c.text) << c.n;
}

// Lengths are counted in letters, not bytes: "Łódź" takes seven bytes but is 4 wide, so padding it
// to 6 adds two spaces. Cutting must not split a letter either.
TEST_F(Values_, TextsAreMeasuredInCharacters) {
    EXPECT_EQ(textWidth("Łódź"), 4u);
    EXPECT_EQ(padRight("Łódź", 6), "Łódź  ");
    EXPECT_EQ(padRight("Żółć", 2), "Żó");
    EXPECT_EQ(padLeft("ą", 3), "  ą");
    EXPECT_EQ(textWidth(padRight("zażółć gęślą jaźń", 40)), 40u);
    // Two- and three-byte letters at every place of a long text, and texts that end inside a letter.
    for (std::size_t przed = 0; przed < 20; ++przed)
        for (const char* litera : {"ą", "€", "a"}) {
            // With 10 x's and "€" the text has 10 + 2 + 1 = 13 characters in 16 bytes.
            const std::string t = std::string(przed, 'x') + litera + "ż" + std::string(przed % 9, ' ');
            EXPECT_EQ(textWidth(t), przed + 2 + przed % 9) << t;
            // The cut falls after the first byte of the letter; that incomplete letter still
            // counts as one character.
            EXPECT_EQ(textWidth(std::string_view(t).substr(0, przed + 1)), przed + 1) << t;
        }
    EXPECT_EQ(leftChars("ĄĘ", 1), "Ą");
    EXPECT_EQ(lowerPl("ZAŻÓŁĆ GĘŚLĄ JAŹŃ Q"), "zażółć gęślą jaźń q");
    EXPECT_EQ(upperPl("zażółć gęślą jaźń q"), "ZAŻÓŁĆ GĘŚLĄ JAŹŃ Q");
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trimRight("  a  "), "  a");
    EXPECT_TRUE(isBlank("   "));
    EXPECT_TRUE(isBlank(""));
    EXPECT_FALSE(isBlank("  x "));
    EXPECT_EQ(replaceAll("$a$ i $a$", "$a$", "ą"), "ą i ą");
    // Inserted text is not searched again, or replacing "a" with "aa" would not end.
    EXPECT_EQ(replaceAll("aaa", "a", "aa"), "aaaaaa");
}

// An empty Value converts to the empty value of each type, while any other mismatch throws, even
// for the text "1" read as a number. display() is the exception and shows every type listed here.
TEST_F(Values_, ValuesConvertOnlyToTheirOwnType) {
    EXPECT_EQ(Value().text(), "");
    EXPECT_EQ(Value().number(), 0);
    EXPECT_TRUE(Value().date().empty());
    EXPECT_FALSE(Value().logical());
    EXPECT_THROW(Value("1").number(), RuntimeError);
    EXPECT_THROW(Value(1).text(), RuntimeError);
    EXPECT_THROW(Value(true).date(), RuntimeError);
    EXPECT_NE(Value(1), Value("1"));
    EXPECT_EQ(Value(1), Value(1.0));
    struct Case {
        Value v;
        const char* shown;
    } cases[] = {
        {Value(), "NIL"},
        {Value(true), ".T."},
        {Value(3), "3"},
        {Value(0.1 + 0.2), "0.3"},
        {Value(-2.5), "-2.5"},
        {Value(1e20), "100000000000000000000"},
        {Value(Date::fromParts(2024, 1, 2)), "02.01.2024"},
        {Value(ValueList{1, "a"}), "{1, a}"},
    };
    for (const auto& c : cases) EXPECT_EQ(c.v.display(), c.shown);
}

}  // namespace
