/*
 * Checks the dates on which a subscription is next due, and the index key that ties a customer to
 * one subscription. The date tests write headers to ABONR, fix today's date where the result
 * depends on it, build an `Abonament` from a number and compare the date it gives with a literal.
 * The later tests cover reading while the caller holds a lock, calls by name through the host's
 * object interface, and keys looked up in ABON and ABONH. Records must be stored and unlocked
 * before the object is built, since it takes its data from the table.
 */
#include "tests/fixture.h"

#include "host/runtime/messages.h"
#include "host/tables/catalogue.h"
#include "subscriptions/Abonament.h"
#include "subscriptions/KluczKontrahenta.h"

namespace {

// Dates are written day.month.year; an empty text stands for the empty date, which the case table
// uses both for "not run yet" and for "no next date".
Date d(const char* text) { return Date::fromText(text); }

class Abonament_ : public HostTest {
protected:
    // Appends a subscription header with its cycle and last run date.
    long dodaj(double numer, double typ, double dzien, Date ostatnia) {
        // The area selected before the call is not restored here: `area` is the table just opened,
        // selected again so that `ZamknijZbior` closes this one. The record number is read while
        // the new record is still current.
        int area = OTWORZZBIOR("ABONR");
        EXPECT_TRUE(RECAPPEND());
        FieldPut("NUMER", numer);
        FieldPut("NAZWA", "Abonament " + StrTrim(numer));
        FieldPut("TYP_CYKL", typ);
        FieldPut("DZIEN", dzien);
        FieldPut("DATA_OSTR", ostatnia);
        long r = RecNo();
        RECUNLOCK();
        DbSelect(area);
        ZamknijZbior();
        return r;
    }
};

TEST_F(Abonament_, NextRunDateFollowsTheCycle) {
    // Leaving the argument out differs from passing an empty date: the first uses the stored last
    // run, the second ignores it.
    enum Argument { Pominiety, Jawny };
    struct Case {
        const char* what;
        double typ, dzien;
        const char* ostatnia;  // stored last run date, "" when never run
        const char* dzis;
        Argument arg;
        const char* dData;  // the explicit argument
        const char* want;   // "" for the empty date
    } cases[] = {
        {"type 1 +3", 1, 3, "30.01.2024", "05.03.2025", Pominiety, "", "02.02.2024"},
        {"type 1 N 0", 1, 0, "30.01.2024", "05.03.2025", Pominiety, "", "30.01.2024"},
        {"type 1 never run", 1, 3, "", "05.03.2025", Pominiety, "", "05.03.2025"},
        {"type 2 next month", 2, 10, "15.01.2025", "05.03.2025", Pominiety, "", "10.02.2025"},
        {"type 2 across the year", 2, 5, "20.12.2024", "05.03.2025", Pominiety, "", "05.01.2025"},
        {"type 2 29 Feb, leap year", 2, 29, "31.01.2024", "05.03.2025", Pominiety, "", "29.02.2024"},
        {"type 2 29 Feb, common year", 2, 29, "15.01.2025", "05.03.2025", Pominiety, "", ""},
        {"type 2 no 31 April", 2, 31, "15.03.2025", "05.03.2025", Pominiety, "", ""},
        {"type 2 N 0", 2, 0, "15.01.2025", "05.03.2025", Pominiety, "", ""},
        {"type 2 never run: the month after today's", 2, 10, "", "05.03.2025", Pominiety, "", "10.04.2025"},
        {"type 3 mid month", 3, 0, "15.03.2025", "05.03.2025", Pominiety, "", "31.03.2025"},
        {"type 3 from a month end", 3, 0, "31.03.2025", "05.03.2025", Pominiety, "", "30.04.2025"},
        {"type 3 across the year", 3, 0, "31.12.2024", "05.03.2025", Pominiety, "", "31.01.2025"},
        {"type 3 to a leap February", 3, 0, "31.01.2024", "05.03.2025", Pominiety, "", "29.02.2024"},
        {"type 3 never run, first of month", 3, 0, "", "01.04.2025", Pominiety, "", "30.04.2025"},
        {"type 3 never run, last of month", 3, 0, "", "30.04.2025", Pominiety, "", "30.04.2025"},
        {"type 0", 0, 10, "15.01.2025", "05.03.2025", Pominiety, "", ""},
        {"type 4", 4, 10, "15.01.2025", "05.03.2025", Pominiety, "", ""},
        {"type 2.5", 2.5, 10, "15.01.2025", "05.03.2025", Pominiety, "", ""},
        {"type 1.5", 1.5, 10, "15.01.2025", "05.03.2025", Pominiety, "", ""},
        // An explicit date replaces the stored one; an explicit empty date counts as never run.
        {"type 1 explicit date", 1, 3, "30.01.2024", "05.03.2025", Jawny, "10.03.2025", "13.03.2025"},
        {"type 1 explicit empty", 1, 3, "30.01.2024", "05.03.2025", Jawny, "", "05.03.2025"},
        {"type 2 explicit empty", 2, 10, "15.01.2025", "05.03.2025", Jawny, "", "10.04.2025"},
        {"type 3 explicit empty", 3, 0, "15.01.2025", "01.04.2025", Jawny, "", "30.04.2025"},
    };
    // Each case gets its own number and the earlier headers stay in the table, so a lookup that
    // ignored the number would read another case's cycle.
    double numer = 0;
    for (const auto& c : cases) {
        dodaj(++numer, c.typ, c.dzien, d(c.ostatnia));
        setToday(d(c.dzis));
        auto a = Abonament::nowy(numer);
        expectNoLeaks();
        Date got = c.arg == Pominiety ? a->dataNastepnejRealizacji() : a->dataNastepnejRealizacji(d(c.dData));
        EXPECT_EQ(got.text(), d(c.want).text()) << c.what;
    }
    // An unknown type or a day the month lacks is answered with the empty date alone, without a
    // message to the user.
    EXPECT_TRUE(Messages::instance().log().empty());
}

TEST_F(Abonament_, MissingSubscriptionGivesNoDateAndNoMessage) {
    dodaj(1, 1, 3, d("30.01.2024"));
    setToday(d("05.03.2025"));
    // Number 2 is not stored while number 1 is, so the result must not come from a neighbouring
    // record. Even an explicit date gives nothing, as there is no cycle to apply to it.
    auto a = Abonament::nowy(2);
    expectNoLeaks();
    EXPECT_TRUE(a->dataNastepnejRealizacji().empty());
    EXPECT_TRUE(a->dataNastepnejRealizacji(Date()).empty());
    EXPECT_TRUE(a->dataNastepnejRealizacji(d("01.03.2025")).empty());
    EXPECT_TRUE(Messages::instance().log().empty());
}

// The overdue list asks about the very record it holds locked.
TEST_F(Abonament_, ReadingLeavesTheCallersRecordAndLock) {
    // Number 2 is stored first and 10 second, so only the order by name puts 10 before 2. That
    // makes the skip at the end tell the orders apart: in record order, 10 would be the last
    // record.
    dodaj(2, 3, 0, d("15.03.2025"));
    long dziesiaty = dodaj(10, 2, 10, d("15.01.2025"));
    int area = OTWORZZBIOR("ABONR");
    OrdSetFocus(3);  // by name: "Abonament 10" comes before "Abonament 2"
    ASSERT_TRUE(DbSeek(Value("Abonament 10")));
    ASSERT_TRUE(RECLOCK());
    EXPECT_EQ(Abonament::nowy(FieldGet("NUMER"))->dataNastepnejRealizacji().text(), "10.02.2025");
    // Number 2 is a different record from the locked one, so reading it would move the caller's
    // cursor if the object worked in the caller's area.
    EXPECT_EQ(Abonament::nowy(2)->dataNastepnejRealizacji().text(), "31.03.2025");
    EXPECT_EQ(DbSelect(), area);
    EXPECT_EQ(RecNo(), dziesiaty);
    EXPECT_TRUE(Tables::instance().session().holdsLock("ABONR", dziesiaty));
    RECUNLOCK();
    DbSkip();
    EXPECT_EQ(FieldGet("NUMER").number(), 2) << "order 3 stayed active";
    ZamknijZbior();
    expectNoLeaks();
}

TEST_F(Abonament_, CalledByName) {
    dodaj(1, 1, 3, d("30.01.2024"));
    dodaj(2, 3, 0, d("15.01.2025"));
    setToday(d("05.03.2025"));
    // Held as the base `Obiekt`, so the calls below go through the member table, as calls from the
    // host's scripts do, with arguments as untyped values.
    std::shared_ptr<Obiekt> a = Abonament::nowy(1);
    EXPECT_EQ(a->nazwaKlasy(), "Abonament");
    EXPECT_EQ(a->wywolaj("dataNastepnejRealizacji", {}), Value(d("02.02.2024")));
    EXPECT_EQ(a->wywolaj("dataNastepnejRealizacji", {Value(Date())}), Value(d("05.03.2025")));
    EXPECT_EQ(a->wywolaj("dataNastepnejRealizacji", {Value()}), Value(d("02.02.2024")));  // nothing: omitted
    EXPECT_EQ(a->wywolaj("dataNastepnejRealizacji", {Value(d("01.03.2025"))}), Value(d("04.03.2025")));
    // A date written as text is refused rather than converted, although the same day as a date
    // value is accepted just above.
    EXPECT_THROW(a->wywolaj("dataNastepnejRealizacji", {Value("01.03.2025")}), RuntimeError);

    // Running `init` again by name loads another subscription into the same object: the next call
    // answers for number 2, whose type 3 cycle turns 15.01.2025 into 31.01.2025.
    EXPECT_TRUE(a->wywolaj("init", {Value(2)}).isNil());
    expectNoLeaks();
    EXPECT_EQ(a->wywolaj("dataNastepnejRealizacji", {}), Value(d("31.01.2025")));

    // The loaded fields are closed to reading and to writing by name alike.
    for (const char* hidden : {"dDataOstatniejRealizacji", "nTypCyklicznosci", "nDzien"}) {
        EXPECT_THROW(a->pobierzZmienna(hidden), RuntimeError) << hidden;
        EXPECT_THROW(a->ustawZmienna(hidden, Value(1)), RuntimeError) << hidden;
    }
    EXPECT_THROW(a->wywolaj("INITCLASS", {}), RuntimeError);
}

TEST_F(Abonament_, CustomerKeyFindsTheCustomerOfOneSubscription) {
    const std::string nazwa = padRight("ŻABKA SP.", NAZWA_SKR_WIDTH);
    auto dopisz = [&](const char* tabela, double numer) {
        OTWORZZBIOR(tabela);
        ASSERT_TRUE(RECAPPEND());
        FieldPut("NUMER", numer);
        FieldPut("NAZWA_SKR", nazwa);
        RECUNLOCK();
        ZamknijZbior();
    };
    dopisz("ABON", 1);
    dopisz("ABON", 12);
    dopisz("ABONH", 12);
    // The key is the short name padded to its column width, then the number right-aligned in ten
    // places. The fixed widths keep 1 from matching 12 and let a short name given without padding
    // find the stored one.
    EXPECT_EQ(kluczKontrahenta("ŻABKA SP.", 12), nazwa + "        12");
    struct Case {
        std::string nazwa;
        double numer;
        bool abon, abonh;
    } cases[] = {
        {nazwa, 1, true, false},  {nazwa, 12, true, true},    {"ŻABKA SP.", 12, true, true},
        {nazwa, 2, false, false}, {"ŻABKA", 1, false, false},
    };
    // Number 1 is in ABON only, so the two tables must answer differently for it. "ŻABKA" is a
    // leading part of the stored name and must not match, as its padded key differs.
    for (const auto& c : cases) {
        const Value klucz(kluczKontrahenta(c.nazwa, c.numer));
        EXPECT_EQ(KONTEKSTZBIORU::istnieje("ABON", 3, klucz), c.abon) << c.nazwa << c.numer;
        EXPECT_EQ(KONTEKSTZBIORU::istnieje("ABONH", 3, klucz), c.abonh) << c.nazwa << c.numer;
    }
    expectNoLeaks();
}

}  // namespace
