// The invoice number field: its parts, its text, typing and its free-number keys.
#include "tests/fixture.h"

#include "harness/driver.h"
#include "host/biblioteki/Magazyn.h"
#include "host/biblioteki/POLENUMERUFAKTURY.h"
#include "host/okna/core.h"
#include "host/runtime/publics.h"

namespace {

// The accounting year and month are set before any field is created, because a new field takes its
// starting period from them.
class PoleNumeruFaktury_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        UstawZmiennaPubliczna("RokKsiegowy", 2024);
        UstawZmiennaPubliczna("MiesiacKsiegowy", 5);
    }
    // Each call builds a new window and keeps it in okno, so a test can show and destroy it. The
    // driver addresses the field by the caption placed beside it.
    std::shared_ptr<POLENUMERUFAKTURY> pole() {
        okno = OknoModalne::nowy({400, 100}, "Numer");
        NAPIS::nowy(okno->drawingArea(), {10, 50}, "Numer faktury");
        auto p = POLENUMERUFAKTURY::nowy(okno->drawingArea(), Punkt{100, 50}, "FA ");
        p->create();
        return p;
    }
    std::shared_ptr<OknoModalne> okno;
};

TEST_F(PoleNumeruFaktury_, StartsWithTheAccountingPeriodAndShowsTheNumberingsText) {
    auto p = pole();
    EXPECT_EQ(p->rok(), 2024);
    EXPECT_EQ(p->miesiac(), 5);
    EXPECT_EQ(p->numer(), 0);
    EXPECT_TRUE(p->brakWartosci());
    p->numer(12);
    // The month is padded to two digits and the number is not: 12 in month 5 gives
    // "FA/12/05/2024".
    EXPECT_EQ(p->pobierzDana().text(), "FA/12/05/2024");
    p->trzeciCzlon("K1");
    EXPECT_EQ(p->pobierzDana().text(), NUMERACJAFAKTUR::tekstNumeru(2024, "FA ", 5, 12, "K1"));
    EXPECT_EQ(p->tekstWidoku(), "FA/12/05/2024/K1");

    // Yearly numbering sets the month to 0 and leaves it out of the text. The switch is static and
    // applies to fields created later, until resetHost() clears it.
    POLENUMERUFAKTURY::ustawNumeracjeRoczna(true);
    auto r = pole();
    EXPECT_EQ(r->miesiac(), 0);
    r->numer(3);
    EXPECT_EQ(r->pobierzDana().text(), "FA/3/2024");
    resetHost();
    EXPECT_FALSE(POLENUMERUFAKTURY::numeracjaRoczna());
}

TEST_F(PoleNumeruFaktury_, TypingParsesTheTextOrRefusesItUnchanged) {
    struct Przypadek {
        const char* tekst;
        bool przyjety;
        long numer;
        int miesiac;
        int rok;
        const char* trzeci;
    };
    // Refused rows leave out the remaining members, which are then zero and are not read.
    const Przypadek przypadki[] = {
        {"FA/7/03/2023", true, 7, 3, 2023, ""},
        {" FA/8/12/2024/K1 ", true, 8, 12, 2024, "K1"},
        {"42", true, 42, 5, 2024, "X"},  // the number part alone keeps the other parts
        {"FK/7/03/2023", false},         // another document symbol
        {"FA/7/2023", false},            // yearly text while the numbering is monthly
        {"FA/7/13/2023", false},
        {"siedem", false},
        {"", false},
    };
    Sterownik s;
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.tekst);
        auto p = pole();
        okno->show();
        // Number 1 and third part "X" are set beforehand so that kept parts can be seen: typing
        // "42" must leave month 5, year 2024 and "X".
        p->numer(1);
        p->trzeciCzlon("X");
        if (c.przyjety) {
            s.wpisz("Numer faktury", c.tekst);
            EXPECT_EQ(p->numer(), c.numer);
            EXPECT_EQ(p->miesiac(), c.miesiac);
            EXPECT_EQ(p->rok(), c.rok);
            EXPECT_EQ(p->trzeciCzlon(), c.trzeci);
        } else {
            // A refusal throws, and the field must still show its whole earlier text, with no part
            // taken over.
            EXPECT_THROW(s.wpisz("Numer faktury", c.tekst), RuntimeError);
            EXPECT_EQ(p->pobierzDana().text(), "FA/1/05/2024/X");
        }
        okno->destroy();
    }
}

TEST_F(PoleNumeruFaktury_, F5AndF6AskTheSlotsForTheFirstAndNextFreeNumber) {
    auto p = pole();
    // The field does not look for free numbers itself but calls these slots. From 0, F6 gives 0 +
    // 10 = 10, and F5 then sets 1.
    p->bPierwszyWolny = [&] { p->numer(1); };
    p->bKolejnyWolny = [&] { p->numer(p->numer() + 10); };
    okno->show();
    Sterownik s;
    s.kliknij("Numer faktury");
    EXPECT_TRUE(s.klawisz(Klawisz::F6));
    EXPECT_EQ(p->numer(), 10);
    EXPECT_TRUE(s.klawisz(Klawisz::F5));
    EXPECT_EQ(p->numer(), 1);
    // klawisz() returns whether the key was handled, and F7 has no meaning in this field.
    EXPECT_FALSE(s.klawisz(Klawisz::F7));

    p->disable();  // a disabled field asks nothing
    EXPECT_FALSE(s.klawisz(Klawisz::F6));
    EXPECT_EQ(p->numer(), 1);
    okno->destroy();
}

}  // namespace
