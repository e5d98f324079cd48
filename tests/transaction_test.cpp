#include <unistd.h>

#include <filesystem>

#include "harness/test_hooks.h"
#include "host/tables/guards.h"
#include "tests/fixture.h"

namespace {

// Transactions on a database file, as users run them: another workstation reads while one writes.
class Transakcja_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        char tmpl[] = "/tmp/abon-txn-XXXXXX";
        ASSERT_NE(::mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        Tables::instance().openDatabase(dir_ + "/abon.db");
        other_ = Tables::instance().session().another();
    }
    void TearDown() override {
        other_.reset();
        HostTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    long add(const char* table, std::vector<std::pair<const char*, Value>> fields) {
        return dodajRekord(table, fields);
    }
    // The numbers of ABONR's records as another workstation sees them.
    std::vector<double> seenElsewhere() {
        std::vector<double> out;
        Tables::instance().asSession(*other_, [&] { out = numbers(); });
        return out;
    }
    static std::vector<double> numbers() {
        std::vector<double> out;
        for (const auto& r : rekordy("ABONR")) out.push_back(r.at("NUMER").number());
        return out;
    }
    // Appends an ABONR record and unlocks it, in a work area of its own.
    static void appendNumber(double numer) {
        OtwartyZbior z("ABONR");
        ASSERT_TRUE(RECAPPEND());
        FieldPut("NUMER", numer);
        RECUNLOCK();
    }

    std::string dir_;
    std::unique_ptr<Session> other_;
};

TEST_F(Transakcja_, CommitStoresEverythingAtOnceAndLocksOfAppendedRecordsHoldThen) {
    {
        Transakcja t;
        appendNumber(1);
        OTWORZZBIOR("ABONR");
        ASSERT_TRUE(RECAPPEND());
        FieldPut("NUMER", 2);  // still locked and not unlocked
        EXPECT_EQ(numbers(), (std::vector<double>{1, 2})) << "this workstation reads its own writes";
        EXPECT_TRUE(seenElsewhere().empty()) << "another workstation sees nothing before the commit";
        EXPECT_FALSE(other_->lockedElsewhere("ABONR", RecNo())) << "a record no one sees takes no shared lock";
        EXPECT_TRUE(t.zatwierdz());
    }
    EXPECT_EQ(seenElsewhere(), (std::vector<double>{1, 2}));
    const long r2 = RecNo();
    EXPECT_TRUE(other_->lockedElsewhere("ABONR", r2));
    Tables::instance().asSession(*other_, [&] {
        OtwartyZbior z("ABONR");
        DbGoto(r2);
        EXPECT_FALSE(RECLOCK()) << "the appended record's lock holds against everyone after the commit";
    });
    EXPECT_TRUE(Tables::instance().current().locked());
    RECUNLOCK();
    ZamknijZbior();
    EXPECT_EQ(DbSelect(), 0);
    expectNoLeaks();
}

TEST_F(Transakcja_, RollbackLeavesNoPartAndNoWorkAreaOnARecordThatIsGone) {
    const long stary = add("ABONR", {{"NUMER", 1}, {"NAZWA", "stara"}});
    const int naStarym = OTWORZZBIOR("ABONR");
    DbGoto(stary);
    ASSERT_TRUE(RECLOCK());
    const int naNowym = OTWORZZBIOR("ABONR");
    const int naNiezapisanym = OTWORZZBIOR("ABONR");
    {
        Transakcja t;
        DbSelect(naStarym);
        FieldPut("NAZWA", "nowa");
        DbSelect(naNowym);
        ASSERT_TRUE(RECAPPEND());
        FieldPut("NUMER", 2);
        RECUNLOCK();
        DbSelect(naNiezapisanym);
        ASSERT_TRUE(RECAPPEND());
        FieldPut("NUMER", 3);
        EXPECT_EQ(XQLDELETE("FROM ABONR WHERE NUMER={1}", {2}), 1);
    }  // no commit: rolled back
    EXPECT_EQ(numbers(), std::vector<double>{1});
    EXPECT_EQ(seenElsewhere(), std::vector<double>{1});

    // The record that still exists: read again, still locked by its holder.
    DbSelect(naStarym);
    EXPECT_EQ(RecNo(), stary);
    EXPECT_EQ(trimRight(FieldGet("NAZWA").text()), "stara");
    EXPECT_TRUE(Tables::instance().current().locked());
    // The appended ones are gone, and so are their locks.
    for (int a : {naNowym, naNiezapisanym}) {
        DbSelect(a);
        EXPECT_TRUE(Eof()) << a;
        EXPECT_FALSE(Tables::instance().current().locked()) << a;
    }
    EXPECT_EQ(przecieki({naStarym, naNowym, naNiezapisanym}),
              std::vector<std::string>{"lock held: ABONR record " + std::to_string(stary)});
    DbSelect(naStarym);
    RECUNLOCK();
    EXPECT_EQ(trimRight(rekordy("ABONR").at(0).at("NAZWA").text()), "stara");
    for (int a : {naStarym, naNowym, naNiezapisanym}) {
        DbSelect(a);
        ZamknijZbior();
    }
    expectNoLeaks();
}

TEST_F(Transakcja_, NestedTransactionsAreSavepointsOfTheOuterOne) {
    {
        Transakcja outer;
        appendNumber(1);
        {
            Transakcja inner;
            appendNumber(2);
        }  // rolled back alone
        {
            Transakcja inner;
            appendNumber(3);
            Transakcja innermost;
            appendNumber(4);
            EXPECT_THROW(inner.zatwierdz(), RuntimeError) << "a transaction inside it is still open";
            EXPECT_TRUE(innermost.zatwierdz());
            EXPECT_TRUE(inner.zatwierdz());
        }
        EXPECT_TRUE(seenElsewhere().empty());
        EXPECT_TRUE(outer.zatwierdz());
    }
    EXPECT_EQ(seenElsewhere(), (std::vector<double>{1, 3, 4}));
    {
        Transakcja outer;
        {
            Transakcja inner;
            appendNumber(5);
            EXPECT_TRUE(inner.zatwierdz());
        }
    }  // the outer one rolls back what the inner one committed into it
    EXPECT_EQ(numbers(), (std::vector<double>{1, 3, 4}));
    expectNoLeaks();
}

// A write the database refuses inside a transaction (a unique key, a trigger) leaves no record,
// blank or not; the rest of the transaction can still commit.
TEST_F(Transakcja_, RefusedAppendInsideLeavesNothing) {
    add("OBROTYD", {{"ROK", 2024}, {"SYMBOL", "FA"}, {"NUMER", 1}});
    Tables::instance().session().exec(
        "CREATE TRIGGER odmowa BEFORE INSERT ON OBROTYP WHEN NEW.LP = 99 BEGIN SELECT RAISE(ABORT, 'odmowa'); END");
    struct Case {
        const char* table;
        const char* field;
        double value;
    } cases[] = {
        {"OBROTYD", "NUMER", 1},
        {"OBROTYP", "LP", 99},
    };
    for (const auto& c : cases) {
        Transakcja t;
        appendNumber(7);
        OtwartyZbior z(c.table);
        ASSERT_TRUE(RECAPPEND());
        FieldPut("ROK", 2024);
        FieldPut("SYMBOL", "FA");
        FieldPut(c.field, c.value);
        RECUNLOCK();
        EXPECT_TRUE(NetErr()) << c.table;
        EXPECT_TRUE(Eof()) << c.table;
        EXPECT_EQ(RecCount(), std::string(c.table) == "OBROTYD" ? 1 : 0) << c.table;
        EXPECT_TRUE(t.zatwierdz());
    }
    EXPECT_EQ(numbers(), (std::vector<double>{7, 7}));

    // A refused write still waiting in a work area refuses the commit; the guard then rolls back.
    {
        Transakcja t;
        appendNumber(8);
        OtwartyZbior z("OBROTYD");
        ASSERT_TRUE(RECAPPEND());
        FieldPut("ROK", 2024);
        FieldPut("SYMBOL", "FA");
        FieldPut("NUMER", 1);
        EXPECT_FALSE(t.zatwierdz());
        EXPECT_TRUE(NetErr());
    }
    EXPECT_EQ(numbers(), (std::vector<double>{7, 7}));
    EXPECT_EQ(rekordy("OBROTYD").size(), 1u);
    expectNoLeaks();
}

// A transaction knows the next record numbers from the one before, but not past what anyone appended
// between them: this workstation outside a transaction, or another one.
TEST_F(Transakcja_, RecordNumbersFollowWhatWasAppendedBetweenTransactions) {
    auto inTransaction = [](double numer) {
        Transakcja t;
        appendNumber(numer);
        EXPECT_FALSE(NetErr()) << numer;
        EXPECT_TRUE(t.zatwierdz()) << numer;
    };
    inTransaction(1);
    inTransaction(2);
    Tables::instance().asSession(*other_, [&] { inTransaction(3); });
    inTransaction(4);
    appendNumber(5);
    inTransaction(6);
    Tables::instance().asSession(*other_, [&] { appendNumber(7); });
    inTransaction(8);
    // Numbers given out by a transaction rolled back are given out again.
    {
        Transakcja t;
        appendNumber(0);
    }
    inTransaction(9);
    // In record order: each got a number past those before it.
    EXPECT_EQ(numbers(), (std::vector<double>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
    expectNoLeaks();
}

// Inside a transaction a seek reads the record's fields when they are asked for: no other workstation
// can write them in between, and what this one writes is not what it found.
TEST_F(Transakcja_, FoundRecordReadsAsItWasFoundInsideATransaction) {
    add("ABONR", {{"NUMER", 1}, {"NAZWA", "stara"}});
    {
        Transakcja t;
        OtwartyZbior z("ABONR");
        ASSERT_TRUE(DbSeek(1));
        {
            OtwartyZbior inny("ABONR");
            DbGoTop();
            ASSERT_TRUE(RECLOCK());
            FieldPut("NAZWA", "nowa");
            RECUNLOCK();
        }
        EXPECT_EQ(trimRight(FieldGet("NAZWA").text()), "stara");
        EXPECT_TRUE(t.zatwierdz());
    }
    EXPECT_EQ(trimRight(rekordy("ABONR").at(0).at("NAZWA").text()), "nowa");
    expectNoLeaks();
}

// Another workstation cannot write while a transaction is open: its test of a free number stays
// true until the commit.
TEST_F(Transakcja_, NoOtherWorkstationWritesWhileOneIsOpen) {
    Transakcja t;
    appendNumber(1);
    Tables::instance().asSession(*other_, [&] {
        other_->connection().exec("PRAGMA busy_timeout=0");
        OtwartyZbior z("ABONR");
        try {
            RECAPPEND();
            ADD_FAILURE() << "another workstation appended inside the transaction";
        } catch (const DatabaseError& e) {
            EXPECT_TRUE(e.busy()) << e.what();
        }
    });
    EXPECT_TRUE(t.zatwierdz());
    EXPECT_EQ(seenElsewhere(), std::vector<double>{1});
    expectNoLeaks();
}

// Inside a transaction a loop that locks, writes a field no key holds and skips visits every record
// once in its order, and reads what this workstation wrote to the records ahead of it through another
// work area; a lock reads again a record that another work area wrote after it was read.
TEST_F(Transakcja_, WritesInsideATransactionLeaveTheLoopOverTheTableWhole) {
    for (double n : {5, 3, 1, 4, 2}) add("ABONR", {{"NUMER", n}, {"NAZWA", "A" + StrTrim(n)}});
    Transakcja t;
    const int petla = OTWORZZBIOR("ABONR");
    std::vector<double> odwiedzone;
    std::vector<std::string> opisy;
    for (DbGoTop(); !Eof(); DbSkip()) {
        const double n = FieldGet("NUMER").number();
        odwiedzone.push_back(n);
        opisy.push_back(trimRight(FieldGet("OPIS").text()));
        if (n == 2) {
            // Another work area of this workstation writes the records ahead, one of them in a key.
            OtwartyZbior inny("ABONR");
            for (double dalej : {4.0, 3.0}) {
                ASSERT_TRUE(DbSeek(Value(dalej)));
                ASSERT_TRUE(RECLOCK());
                FieldPut("OPIS", "z innego obszaru");
                if (dalej == 3) FieldPut("NAZWA", "Z" + StrTrim(dalej));
                RECUNLOCK();
            }
        }
        DbSelect(petla);
        ASSERT_TRUE(RECLOCK());
        FieldPut("DATA_NASR", Date::fromParts(2025, 3, static_cast<int>(n)));
        RECUNLOCK();
    }
    EXPECT_EQ(odwiedzone, (std::vector<double>{1, 2, 3, 4, 5}));
    EXPECT_EQ(opisy, (std::vector<std::string>{"", "", "z innego obszaru", "z innego obszaru", ""}));

    // Read in the transaction, then written elsewhere in this workstation: the lock reads it again.
    ASSERT_TRUE(DbSeek(Value(5.0)));
    EXPECT_EQ(trimRight(FieldGet("NAZWA").text()), "A5");
    {
        OtwartyZbior inny("ABONR");
        ASSERT_TRUE(DbSeek(Value(5.0)));
        ASSERT_TRUE(RECLOCK());
        FieldPut("NAZWA", "Z5");
        RECUNLOCK();
    }
    DbSelect(petla);
    ASSERT_TRUE(RECLOCK());
    EXPECT_EQ(trimRight(FieldGet("NAZWA").text()), "Z5");
    RECUNLOCK();
    ZamknijZbior();
    EXPECT_TRUE(t.zatwierdz());
    std::vector<Date> daty;
    for (const auto& r : rekordy("ABONR")) daty.push_back(r.at("DATA_NASR").date());
    EXPECT_EQ(daty,
              (std::vector<Date>{Date::fromParts(2025, 3, 5), Date::fromParts(2025, 3, 3), Date::fromParts(2025, 3, 1),
                                 Date::fromParts(2025, 3, 4), Date::fromParts(2025, 3, 2)}));
    expectNoLeaks();
}

}  // namespace
