// The invoice number dialog of a subscription run, over a numbering list as the run builds it.
#include "harness/test_hooks.h"
#include "tests/fixture.h"

#include "harness/driver.h"
#include "host/biblioteki/Magazyn.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/okna/core.h"
#include "host/runtime/publics.h"
#include "subscriptions/EdycjaNumeruFaktury.h"
#include "subscriptions/OknoNumeracjiFaktur.h"
#include "subscriptions/RealizujAbonament.h"

namespace {

Wiersz automatyczny(const std::string& nazwa) { return WierszNumeracji::automatyczny(nazwa); }

// The displayed text and the key are built from the same year, symbol, month and number, so they
// can't disagree. The third segment is passed beside the key and is not part of it. Month 0 makes
// a yearly number.
Wiersz reczny(const std::string& nazwa, long numer, int miesiac = 5, int rok = 2024, const std::string& trzeci = "") {
    return WierszNumeracji::reczny(nazwa, NUMERACJAFAKTUR::tekstNumeru(rok, "FA ", miesiac, numer, trzeci),
                                   {rok, "FA ", miesiac, numer}, trzeci);
}

// Rows are handled through pointers, so tests compare this text of the whole row, not the handles.
// A change in any displayed cell then shows up, beyond the number alone.
std::string opisz(const Wiersz& w) {
    std::string s;
    for (const auto& v : *w) s += (s.empty() ? "" : " | ") + v.display();
    return s;
}

class EdycjaNumeruFaktury_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The accounting year and month are what the dialog's number field starts from, which is
        // why proposals below end in 05/2024.
        UstawZmiennaPubliczna("RokKsiegowy", 2024);
        UstawZmiennaPubliczna("MiesiacKsiegowy", 5);
    }

    // The run's numbering list "Wybierz numery faktur" over these rows, shown.
    std::shared_ptr<Przegladarka> lista(std::vector<Wiersz> w) {
        auto numeracja = OknoNumeracjiFaktur::otworz(RealizujAbonament::nowy(), nullptr, noweWiersze(std::move(w)));
        oknoListy = numeracja->okno();
        return numeracja->lista();
    }

    std::shared_ptr<EdycjaNumeruFaktury> otworz(const std::shared_ptr<Przegladarka>& p, long pozycja) {
        // The cursor must be set before the dialog is made, because the dialog edits the row the
        // cursor stands on. Positions count from 1.
        p->nPos = pozycja;
        return EdycjaNumeruFaktury::nowy(p);
    }

    // Numbers 1..n of May 2024 taken in the invoice numbering.
    void zajete(long n) {
        for (long i = 1; i <= n; ++i) oznaczNumerZajety(2024, "FA ", 5, i);
    }

    // Reads what was last drawn, not the row data, so it also proves that the list was repainted
    // after the dialog changed a row. Returns an empty string when no drawn row is current.
    std::string numerNaLiscie(const std::shared_ptr<Przegladarka>& p) {
        for (const auto& w : p->ostatnioNarysowane())
            if (w.biezacy) return trim(w.komorki.at(1));
        return "";
    }

    Sterownik s;
    std::shared_ptr<OknoModalne> oknoListy;
};

TEST_F(EdycjaNumeruFaktury_, ANewRowOpensAutomaticWithTheNumberFieldHidden) {
    auto p = lista({automatyczny("ALFA"), automatyczny("BETA")});
    EXPECT_EQ(numerNaLiscie(p), "Automatyczny");
    auto d = otworz(p, 2);
    EXPECT_EQ(s.aktywne(), d);
    EXPECT_EQ(d->tytul(), "Edycja numeru faktury");
    EXPECT_EQ(s.tekst("Kontrahent"), "BETA");
    EXPECT_FALSE(s.pole("Kontrahent")->isEnabled());
    EXPECT_EQ(s.tekst("Typ numeracji"), "Automatyczna");
    EXPECT_EQ(d->typNumeracji(), 0);
    EXPECT_FALSE(s.pole("Numer faktury")->widocznaWOknie());
    EXPECT_EQ(s.widok(d).find("Numer faktury"), std::string::npos);
    EXPECT_THROW(s.ustawWiersz(p, 1), BladSterownika);  // the dialog keeps the input

    s.nacisnij("OK");
    EXPECT_TRUE(d->isDestroyed());
    EXPECT_EQ(opisz((*p->aArray)[2]), opisz(automatyczny("BETA")));
    EXPECT_EQ(s.aktywne(), oknoListy);
    expectNoLeaks();
}

TEST_F(EdycjaNumeruFaktury_, ManualProposesTheNextFreeNumberSkippingHeldOnes) {
    zajete(11);  // next free 12
    // Rows C and A hold 12 and 13 of May 2024, so the search moves from 12 to 14. Row D's 14
    // belongs to June and row E's 15 to 2023, so neither blocks a May 2024 number.
    auto p = lista({reczny("A", 13), automatyczny("B"), reczny("C", 12), reczny("D", 14, 6), reczny("E", 15, 5, 2023)});
    auto d = otworz(p, 2);
    s.wybierz("Typ numeracji", "Ręczna");
    auto pole = s.pole("Numer faktury");
    EXPECT_TRUE(pole->widocznaWOknie());
    EXPECT_TRUE(pole->isEnabled());
    EXPECT_EQ(d->numer(), 14);  // 12 and 13 are held; 14 of June is another number
    EXPECT_EQ(s.tekst("Numer faktury"), "FA/14/05/2024");

    // Typing only the number leaves the symbol, month and year of the proposal, so 20 becomes
    // FA/20/05/2024.
    s.wpisz("Numer faktury", "20");
    s.wybierz("Typ numeracji", "Ręczna");  // already manual: nothing is proposed again
    EXPECT_EQ(d->numer(), 20);

    s.nacisnij("OK");
    EXPECT_TRUE(d->isDestroyed());
    EXPECT_EQ(opisz((*p->aArray)[2]), opisz(reczny("B", 20)));
    EXPECT_EQ(numerNaLiscie(p), "FA/20/05/2024");
    expectNoLeaks();
}

TEST_F(EdycjaNumeruFaktury_, TheFieldsFreeNumberKeysSkipNumbersHeldByTheRun) {
    // With only 9 taken, the proposal continues after it, at 10, while F5 looks for the lowest
    // gap. F6 goes back to 10.
    oznaczNumerZajety(2024, "FA ", 5, 9);
    auto p = lista({reczny("A", 1), reczny("B", 2), automatyczny("C")});
    auto d = otworz(p, 3);
    s.wybierz("Typ numeracji", "Ręczna");
    EXPECT_EQ(d->numer(), 10);
    s.kliknij("Numer faktury");
    s.klawisz(Klawisz::F5);  // 1 and 2 are held: asked again from 2, then from 3
    EXPECT_EQ(d->numer(), 3);
    s.klawisz(Klawisz::F6);
    EXPECT_EQ(d->numer(), 10);

    // Rewriting row B from 2 to 5 releases 2 at once, so the next F5 stops there: 1 is still held
    // by row A.
    WierszNumeracji((*p->aArray)[2]).ustawReczny("FA/5/05/2024", {2024, "FA ", 5, 5}, "");
    s.klawisz(Klawisz::F5);
    EXPECT_EQ(d->numer(), 2);
    expectNoLeaks();
}

TEST_F(EdycjaNumeruFaktury_, ANumberHeldByAnotherRowOrTakenIsRefusedWhateverItsThirdSegment) {
    struct Przypadek {
        const char* wpisany;
        bool przyjety;
    };
    const Przypadek przypadki[] = {
        {"FA/7/05/2024", false},     // held by row A, though free in the numbering
        {"FA/7/05/2024/K2", false},  // the third segment plays no part
        {"FA/3/05/2024", false},     // taken in the invoice numbering
        {"FA/7/06/2024", true},      // another month
        {"FA/7/05/2023", true},      // another year
        {"FA/8/05/2024", true},
    };
    // Taking only 3 fixes the proposal that follows a refusal at 4, whichever number was typed.
    oznaczNumerZajety(2024, "FA ", 5, 3);
    for (const auto& c : przypadki) {
        SCOPED_TRACE(c.wpisany);
        // Messages outlive a dialog, so they are cleared for each case; otherwise an earlier
        // refusal would break the check that an accepted number gives none.
        Messages::instance().clear();
        auto p = lista({reczny("A", 7, 5, 2024, "K1"), automatyczny("B")});
        auto d = otworz(p, 2);
        s.wybierz("Typ numeracji", "Ręczna");
        s.wpisz("Numer faktury", c.wpisany);
        // The text has to be read before OK, since a refusal replaces the number in the field with
        // the next free one and the message names the refused number.
        const std::string wpisany = d->numerFaktury();
        s.nacisnij("OK");
        if (c.przyjety) {
            EXPECT_TRUE(d->isDestroyed());
            EXPECT_TRUE(s.komunikaty().empty());
            const WierszNumeracji w((*p->aArray)[2]);
            EXPECT_TRUE(w.jestReczny());
            EXPECT_EQ(w.numerFaktury(), wpisany);
        } else {
            EXPECT_FALSE(d->isDestroyed());
            EXPECT_EQ(s.ostatniKomunikat(), "Numer faktury " + wpisany + " jest już wykorzystywany w systemie.");
            EXPECT_EQ(d->numer(), 4);  // the next free number proposed
            EXPECT_EQ(opisz((*p->aArray)[2]), opisz(automatyczny("B")));
            s.nacisnij("Anuluj");
        }
        // A refused dialog was closed by Anuluj and an accepted one by OK, so only the list's
        // window remains to be removed before the next case opens its own.
        oknoListy->destroy();
    }
    expectNoLeaks();
}

TEST_F(EdycjaNumeruFaktury_, AReopenedManualRowLoadsItsPartsAndAcceptsItsOwnNumber) {
    // A monthly number keeps the field's own year; a yearly one (month 0) loads its year.
    auto p = lista({reczny("A", 7, 3, 2023, "K"), reczny("B", 9, 0, 2023), reczny("C", 12)});
    auto a = otworz(p, 1);
    EXPECT_EQ(s.tekst("Typ numeracji"), "Ręczna");
    EXPECT_TRUE(s.pole("Numer faktury")->isEnabled());
    EXPECT_EQ(a->numer(), 7);
    EXPECT_EQ(a->miesiac(), 3);
    // Row A was numbered in 2023, yet the field stays at 2024 because its number is monthly. Row B
    // below is the reverse: its year 2023 is loaded and the field keeps month 5, as the row's
    // month is 0.
    EXPECT_EQ(a->rok(), 2024);
    EXPECT_EQ(a->trzeciCzlon(), "K");
    s.nacisnij("Anuluj");

    auto b = otworz(p, 2);
    EXPECT_EQ(b->numer(), 9);
    EXPECT_EQ(b->miesiac(), 5);
    EXPECT_EQ(b->rok(), 2023);
    EXPECT_EQ(b->trzeciCzlon(), "");
    s.nacisnij("Anuluj");

    // Its own number: the row itself holds it.
    const std::string przed = opisz((*p->aArray)[3]);
    // Row C holds 12 itself, so the check for held numbers has to leave out the edited row;
    // otherwise confirming an unchanged number would be refused.
    auto c = otworz(p, 3);
    s.nacisnij("OK");
    EXPECT_TRUE(c->isDestroyed());
    EXPECT_TRUE(s.komunikaty().empty()) << s.ostatniKomunikat() << " " << c->numerFaktury();
    EXPECT_EQ(opisz((*p->aArray)[3]), przed);
    expectNoLeaks();
}

TEST_F(EdycjaNumeruFaktury_, ARefusalThenAnulujLeavesTheRowExactlyAsBefore) {
    auto p = lista({reczny("A", 1), automatyczny("B"), reczny("C", 4)});
    // Position 2 starts automatic and position 3 manual, with number 4. Typing 1 is refused in
    // both because row A holds it, and neither the refused number nor the new proposal may reach
    // the row before OK succeeds.
    for (long pozycja : {2L, 3L}) {
        SCOPED_TRACE(pozycja);
        const std::string przed = opisz((*p->aArray)[static_cast<std::size_t>(pozycja)]);
        auto d = otworz(p, pozycja);
        s.wybierz("Typ numeracji", "Ręczna");
        s.wpisz("Numer faktury", "1");
        s.nacisnij("OK");
        EXPECT_FALSE(d->isDestroyed());
        s.nacisnij("Anuluj");
        EXPECT_TRUE(d->isDestroyed());
        EXPECT_EQ(opisz((*p->aArray)[static_cast<std::size_t>(pozycja)]), przed);
    }
    EXPECT_EQ(s.aktywne(), oknoListy);
}

TEST_F(EdycjaNumeruFaktury_, ConfirmingAutomatycznaOnAManualRowPutsBackTheAutomaticValues) {
    auto p = lista({reczny("A", 5, 5, 2024, "K1")});
    auto d = otworz(p, 1);
    s.wybierz("Typ numeracji", "Automatyczna");
    EXPECT_FALSE(s.pole("Numer faktury")->widocznaWOknie());
    s.nacisnij("OK");
    EXPECT_TRUE(d->isDestroyed());
    // The comparison covers the whole row, so the old number 5 and the third segment K1 must both
    // be gone, not just the type.
    EXPECT_EQ(opisz((*p->aArray)[1]), opisz(automatyczny("A")));
    EXPECT_EQ(numerNaLiscie(p), "Automatyczny");
}

TEST_F(EdycjaNumeruFaktury_, NumerAutomatycznyNumbersAHiddenDialogsRowAfterTheListClosed) {
    zajete(11);
    struct Przypadek {
        const char* opis;
        std::vector<Wiersz> wiersze;
        long oczekiwany;
    };
    for (auto c : {Przypadek{"no manual rows", {automatyczny("A"), automatyczny("B")}, 12},
                   Przypadek{"a later row holds the next free", {automatyczny("A"), reczny("B", 12)}, 13}}) {
        SCOPED_TRACE(c.opis);
        auto p = lista(c.wiersze);
        // Destroying the window does not lose the rows: the test's pointer keeps the browser, and
        // the dialog needs only its rows and cursor.
        oknoListy->destroy();  // the run numbers its rows after the list has closed
        p->nPos = 1;
        auto d = EdycjaNumeruFaktury::nowy(p, false);
        EXPECT_FALSE(d->pokazane());
        // One call proposes, confirms and closes without showing the dialog. In the second case 12
        // is free in the numbering but held by row B, so row A gets 13.
        EXPECT_TRUE(d->numerAutomatyczny());
        EXPECT_FALSE(d->pokazane());
        EXPECT_TRUE(d->isDestroyed());
        EXPECT_EQ(opisz((*p->aArray)[1]), opisz(reczny("A", c.oczekiwany)));
        EXPECT_TRUE(Pulpit::instance().okna().empty());
    }
    expectNoLeaks();
}

// Another workstation takes the proposed number just before the hidden dialog confirms it.
class NumerZabierany : public EdycjaNumeruFaktury {
public:
    // How many more availability checks will find their number just taken.
    int zabierz = 0;

protected:
    bool wolny(std::optional<int> nRok = std::nullopt, std::optional<std::string> cSymbol = std::nullopt,
               std::optional<int> nMiesiac = std::nullopt, std::optional<long> nNumer = std::nullopt) override {
        if (zabierz > 0) {
            --zabierz;
            // The dialog's current number is marked as taken before the base check runs, so that
            // check sees the number occupied and refuses it.
            oznaczNumerZajety(rok(), symbol(), miesiac(), numer());
        }
        return EdycjaNumeruFaktury::wolny(nRok, cSymbol, nMiesiac, nNumer);
    }
};

TEST_F(EdycjaNumeruFaktury_, AHiddenDialogAsksAgainABoundedNumberOfTimesThenLeavesTheRowAutomatic) {
    zajete(11);
    auto p = lista({automatyczny("A")});
    oknoListy->destroy();

    auto raz = std::make_shared<NumerZabierany>();
    raz->zabierz = 1;
    raz->init(p, false);
    EXPECT_TRUE(raz->numerAutomatyczny());
    EXPECT_TRUE(raz->isDestroyed());
    EXPECT_EQ(opisz((*p->aArray)[1]), opisz(reczny("A", 13)));
    ASSERT_EQ(s.komunikaty().size(), 1u);
    EXPECT_EQ(s.komunikaty()[0], "Numer faktury FA/12/05/2024 jest już wykorzystywany w systemie.");

    Messages::instance().clear();
    (*p->aArray)[1] = automatyczny("A");
    auto zawsze = std::make_shared<NumerZabierany>();
    zawsze->zabierz = 1000;
    zawsze->init(p, false);
    EXPECT_TRUE(zawsze->numerAutomatyczny());
    EXPECT_TRUE(zawsze->isDestroyed());
    EXPECT_EQ(WierszNumeracji((*p->aArray)[1]).typ(), WierszNumeracji::Typ::Automatyczna)
        << "still automatic: the run must not write it";
    EXPECT_EQ(opisz((*p->aArray)[1]), opisz(automatyczny("A")));
    EXPECT_EQ(s.komunikaty().size(), static_cast<std::size_t>(EdycjaNumeruFaktury::PROBY_NUMERACJI_AUTOMATYCZNEJ));
    EXPECT_TRUE(Pulpit::instance().okna().empty());
    expectNoLeaks();
}

}  // namespace

TEST(TrzymaneNumery_, TheCountsFollowEveryRewriteOfARowAndEveryNewRow) {
    // The symbol here has no trailing space while the rows use "FA ", so the matches below also
    // show that padding does not matter in the comparison.
    const KluczDokumentu siodmy{2024, "FA", 5, 7};
    Wiersz a = reczny("ALFA", 7), b = reczny("BETA", 7, 5, 2024, "X"), c = automatyczny("GAMMA");
    Wiersze tabela = noweWiersze({a, b, c});
    EXPECT_TRUE(WierszNumeracji::trzymaInny(tabela, siodmy, a)) << "the other row holds it, third segment aside";
    // The wrapper writes through to the row shared with the table, so changing b here changes what
    // the table holds. Only row a then has number 7, which is why leaving out a gives false and
    // leaving out nothing gives true.
    WierszNumeracji(b).ustawAutomatyczny();
    EXPECT_FALSE(WierszNumeracji::trzymaInny(tabela, siodmy, a));
    EXPECT_TRUE(WierszNumeracji::trzymaInny(tabela, siodmy));
    WierszNumeracji(a).ustawReczny("FA/8/05/2024", {2024, "FA ", 5, 8}, "");
    EXPECT_FALSE(WierszNumeracji::trzymaInny(tabela, siodmy));
    WierszNumeracji(c).ustawReczny("FA/7/05/2024", siodmy, "");
    EXPECT_TRUE(WierszNumeracji::trzymaInny(tabela, siodmy, a));
    EXPECT_FALSE(WierszNumeracji::trzymaInny(tabela, siodmy, c));
    // Rows are appended after the table has already been queried, so an answer remembered from
    // before would be wrong. DELTA's 7 is in June and adds nothing for May; EPSILON's is in May
    // and does.
    tabela->push_back(reczny("DELTA", 7, 6));
    EXPECT_FALSE(WierszNumeracji::trzymaInny(tabela, siodmy, c)) << "another month is another number";
    tabela->push_back(reczny("EPSILON", 7));
    EXPECT_TRUE(WierszNumeracji::trzymaInny(tabela, siodmy, c)) << "a new row is counted";
    // By now a holds 8 and b is automatic, so a table of just these two has no 7, although the
    // first table still has it in c and EPSILON.
    EXPECT_FALSE(WierszNumeracji::trzymaInny(noweWiersze({a, b}), siodmy)) << "each table counts its own rows";
}
