// The core library's dialogs, fields, focus and events, driven through the driver.
#include "tests/fixture.h"

#include "harness/driver.h"
#include "host/okna/core.h"

namespace {

// A dialog made the way the module's dialogs are made: labels and fields on the drawing area,
// buttons with help links, shown at the end of init with the focus on its first field.
class MalyDialog : public OknoModalne {
public:
    std::string nazwaKlasy() const override { return "MalyDialog"; }
    static std::shared_ptr<MalyDialog> nowy() {
        auto d = std::make_shared<MalyDialog>();
        d->init();
        return d;
    }

    // Each label sits on the line of its field, just to the left, and the tests address fields by
    // these labels. The slots capture the raw this, because the dialog owns the controls that hold
    // them. Focus is set last, after show, and lands on the day part of the date.
    void init() {
        OknoModalne::init({400, 170}, "Mały dialog");
        auto a = drawingArea();
        NAPIS::nowy(a, {10, 135}, "Data faktury");
        oData = PoleDaty::nowy(a, Punkt{100, 135});
        oData->create(863);
        oData->dataZmieniona = [this] { ++zmianyDaty; };
        NAPIS::nowy(a, {200, 135}, "Nazwa");
        oNazwa = POLETEKSTOWE::nowy(a, Punkt{260, 135}, Rozmiar{120, 20}, 10);
        oNazwa->create(1384);
        oNazwa->wymagane();
        NAPIS::nowy(a, {10, 105}, "Kwota");
        oKwota = POLEZLOTOWKI::nowy(a, Punkt{100, 105}, Rozmiar{90, 20}, "zł     ");
        oKwota->ustaw(13, 2, true);
        oKwota->create();
        NAPIS::nowy(a, {10, 75}, "Typ");
        // Heights count upwards from the bottom edge, and the box includes the opened list. From
        // -105 with a height of 200 its top is at 95, the same as a field 20 high placed at 75
        // beside the label.
        oTyp = POLEZWIJANE::nowy(a, Punkt{100, -105}, Rozmiar{120, 200});
        oTyp->dodaj("Automatyczna");
        oTyp->dodaj("Ręczna");
        oTyp->create(1381);
        oTyp->ustawDana(1);
        oTyp->itemSelected = [this] { ++wybory; };
        oVat = POLEZAZNACZENIA::nowy(a, Punkt{10, 45}, std::nullopt, "Konto VAT");
        oVat->selected = [this] { ++zaznaczenia; };
        oOk = PRZYCISKZIKONA::nowy(a, Punkt{90, 10}, Rozmiar{100, 25}, "OK", 9);
        POMOC::nowy(oOk, 830);
        oOk->ustawSkrotKlawiszowy(Klawisz::F2);
        oOk->activate = [this] { ok(); };
        auto anuluj = PRZYCISKZIKONA::nowy(a, Punkt{200, 10}, Rozmiar{100, 25}, "Anuluj", 24);
        POMOC::nowy(anuluj, 836);
        anuluj->activate = [this] { destroy(); };
        show();
        // The slot takes over a close request completely, so it has to call destroy itself;
        // without a slot the window would do that on its own.
        close = [this] { destroy(); };
        ustawFokus(oData);
    }

    // There are three ways out. An empty name gives a message and moves the focus to the name. A
    // refusal returns the focus to the year, the third part of the date, and keeps the dialog
    // open. Only a confirmed save destroys the dialog.
    void ok() {
        if (oNazwa->brakWartosci()) {
            Niepowodzenie("Proszę wypełnić nazwę.");
            ustawFokus(oNazwa);
            return;
        }
        if (!PYTANIE("Czy zapisać?")) {
            ustawFokus(oData->Pole[3]);
            return;
        }
        destroy();
        // A dialog may read its fields after its own destroy.
        zapisanaNazwa = oNazwa->pobierzDana().text();
    }

    // These shared pointers keep the controls alive after the window is destroyed, which is what
    // lets ok and the tests still reach them.
    std::shared_ptr<PoleDaty> oData;
    std::shared_ptr<POLETEKSTOWE> oNazwa;
    std::shared_ptr<POLEZLOTOWKI> oKwota;
    std::shared_ptr<POLEZWIJANE> oTyp;
    std::shared_ptr<POLEZAZNACZENIA> oVat;
    std::shared_ptr<PRZYCISKZIKONA> oOk;
    // Each counter is raised only by its field's event slot, so a test can tell a user's action
    // from a value set by code.
    int zmianyDaty = 0, wybory = 0, zaznaczenia = 0;
    std::string zapisanaNazwa;
};

// A plain list window below the dialog.
class Lista : public Plan {
public:
    // The slots capture the raw pointer, as the list owns the button and the slot that hold them.
    // Each press stores a new dialog in place of the previous one, and powroty counts how often
    // the window gains the focus.
    static std::shared_ptr<Lista> nowy() {
        auto l = std::make_shared<Lista>();
        l->Plan::Init(Value(), {795, 500}, "Lista", Value(), 78);
        l->Ramka = RAMKAPRZYCISKOW::nowy(l->drawingarea);
        l->oOtworz = l->Ramka->dodaj("Otwórz", 6, 1367, [p = l.get()] { p->dialog = MalyDialog::nowy(); });
        l->oOtworz->skrotKlawiszowy(Klawisz::F2);
        l->Ramka->rozmiesc();
        l->onSetInputFocus = [p = l.get()] { ++p->powroty; };
        l->show();
        return l;
    }
    std::shared_ptr<PRZYCISKZIKONA> oOtworz;
    std::shared_ptr<MalyDialog> dialog;
    int powroty = 0;
};

class Okna_ : public HostTest {
protected:
    // The date field starts with today's date, so today has to be fixed for the drawn text to be
    // predictable.
    void SetUp() override {
        HostTest::SetUp();
        setToday(Date::fromParts(2024, 3, 15));
    }
    Sterownik s;
};

TEST_F(Okna_, DialogIsDrivenByItsLabelsAndDrawnAsText) {
    auto d = MalyDialog::nowy();
    EXPECT_EQ(s.aktywne(), d);
    EXPECT_EQ(s.fokus(), d->oData->Pole[1]);

    // Ten characters, not bytes, and not one more.
    s.wpisz("Nazwa", "Zażółć gęślą jaźń");
    EXPECT_EQ(s.ostatniKomunikat(), "Pole \"Nazwa\" może mieć najwyżej 10 znaków.");
    EXPECT_EQ(s.wartosc("Nazwa"), Value(""));
    s.wpisz("Nazwa", "Zażółć gęś");
    s.wpisz("Kwota", "1234,5");
    s.wybierz("Typ", "Ręczna");
    s.zaznacz("Konto VAT");
    EXPECT_EQ(s.wartosc("Nazwa"), Value("Zażółć gęś"));
    EXPECT_EQ(s.wartosc("Kwota"), Value(1234.5));
    EXPECT_EQ(s.wartosc("Typ"), Value(2));
    EXPECT_EQ(d->oTyp->pobierzZawartosc(), "Ręczna");
    EXPECT_EQ(s.wartosc(d->oVat), Value(true));
    EXPECT_EQ(s.wartosc("Data faktury"), Value(Date::fromParts(2024, 3, 15)));
    EXPECT_EQ(d->oOk->pomoc, Value(830));
    EXPECT_EQ(d->oNazwa->numer(), 1384);

    EXPECT_EQ(s.widok(),
              "# Mały dialog\n"
              "\n"
              " Data faktury   [15.03.2024 ]    Nazwa     [Zażółć gęś        ]\n"
              "\n"
              " Kwota          [   1234,50 zł]\n"
              "\n"
              " Typ            [Ręczna            ]\n"
              "\n"
              " [x] Konto VAT\n"
              "\n"
              "               <OK F2>           <Anuluj>\n");
    // Input the fields cannot take is refused and leaves the value.
    EXPECT_THROW(s.wpisz("Kwota", "12x"), RuntimeError);
    EXPECT_THROW(s.wpisz("Kwota", "12345678901234"), RuntimeError);
    EXPECT_THROW(s.wpisz("Data faktury", "15/03"), RuntimeError);
    EXPECT_THROW(s.wybierz("Typ", "Inna"), RuntimeError);
    EXPECT_THROW(s.wpisz("Brak", "x"), BladSterownika);
    d->oKwota->disable();
    EXPECT_THROW(s.wpisz(d->oKwota, "5"), BladSterownika);
    EXPECT_EQ(s.wartosc(d->oKwota), Value(1234.5));
    EXPECT_NE(s.widok().find("(   1234,50 zł)"), std::string::npos);
}

// A typed text a field refuses names the field as the user knows it: by the label to its left, by
// the check box there, by the field it belongs to, by the label over it, or else by its window.
TEST_F(Okna_, RefusedTextNamesTheFieldAsTheUserSeesIt) {
    auto w = OknoModalne::nowy({500, 200}, "Okno pól");
    auto a = w->drawingArea();
    NAPIS::nowy(a, {10, 160}, "Nazwa");
    auto nazwa = POLEZOPISEM::nowy(a, Punkt{100, 160}, Rozmiar{150, 20}, 5);
    NAPIS::nowy(a, {260, 160}, "Kod");
    auto kod = POLETEKSTOWE::nowy(a, Punkt{300, 160}, Rozmiar{50, 20}, 5);
    POLEZAZNACZENIA::nowy(a, Punkt{10, 130}, std::nullopt, "Konto VAT");
    auto konto = POLETEKSTOWE::nowy(a, Punkt{100, 130}, Rozmiar{150, 20}, 5);
    auto obok = POLETEKSTOWE::nowy(a, Punkt{300, 130}, Rozmiar{50, 20}, 5);
    auto grupa = GRUPASKALOWALNA::nowy(a, Value(), Punkt{10, 10}, Rozmiar{260, 100});
    NAPIS::nowy(grupa, {0, 80}, "Podstawa zwolnienia");
    auto podstawa = POLEOPISU::nowy(grupa, Punkt{0, 0}, Rozmiar{260, 50});
    auto samotne = POLETEKSTOWE::nowy(a, Punkt{300, 10}, Rozmiar{50, 20}, 5);
    w->show();
    const std::pair<std::shared_ptr<PoleBazowe>, const char*> przypadki[] = {
        {nazwa, "Nazwa"},      {nazwa->opis, "Nazwa"}, {kod, "Kod"},
        {konto, "Konto VAT"},  {obok, "Okno pól"},     {podstawa, "Podstawa zwolnienia"},
        {samotne, "Okno pól"},
    };
    for (const auto& [pole, nazwaPola] : przypadki) {
        SCOPED_TRACE(nazwaPola);
        s.wpisz(pole, "\x1b[2J");
        EXPECT_EQ(s.ostatniKomunikat(),
                  "Pole \"" + std::string(nazwaPola) + "\" nie może zawierać znaków sterujących.");
        EXPECT_EQ(pole->pobierzDana(), Value(""));
        EXPECT_EQ(s.fokus(), pole) << "the focus stays in the field";
    }
    w->destroy();
}

// The counters are attached after the dialog has opened, so the focus given at the end of init is
// not counted. The date field holds the focus at the start.
TEST_F(Okna_, FocusEventsFireOnlyOnARealChangeAndSettersFireNone) {
    auto d = MalyDialog::nowy();
    int daneWeszly = 0, daneWyszly = 0, nazwaWeszla = 0, nazwaWyszla = 0;
    d->oData->onSetInputFocus = [&] { ++daneWeszly; };
    d->oData->killInputFocus = [&] { ++daneWyszly; };
    d->oNazwa->onSetInputFocus = [&] { ++nazwaWeszla; };
    d->oNazwa->killInputFocus = [&] { ++nazwaWyszla; };

    // Values set from code fire nothing.
    d->oData->ustawDana(Date::fromParts(2024, 1, 2));
    d->oTyp->ustawDana(2);
    d->oVat->ustawDana(true);
    EXPECT_EQ(d->zmianyDaty + d->wybory + d->zaznaczenia, 0);

    s.kliknij(d->oNazwa);
    EXPECT_EQ(daneWyszly, 1);
    EXPECT_EQ(nazwaWeszla, 1);
    // Neither a second click nor a call from code raises the event again while the field already
    // has the focus.
    s.kliknij(d->oNazwa);
    ustawFokus(d->oNazwa);
    EXPECT_EQ(nazwaWeszla, 1);

    // Into the date field, then from part to part inside it: the field itself is entered once.
    s.kliknij(d->oData->Pole[2]);
    s.kliknij(d->oData->Pole[3]);
    EXPECT_EQ(nazwaWyszla, 1);
    EXPECT_EQ(daneWeszly, 1);
    EXPECT_EQ(daneWyszly, 1);
    // The focus is held by a single part, yet the enter and leave events belong to the date field
    // as a whole, so moving from month to year raises neither.
    EXPECT_EQ(s.fokus(), d->oData->Pole[3]);

    // The date changes only when the typed date differs; a part typed into counts too.
    s.wpisz(d->oData, "02.01.2024");
    EXPECT_EQ(d->zmianyDaty, 0);
    // Part 2 is the month, so typing 3 turns 2 January into 2 March and counts as one change.
    // Typing the date already held, just before, counted as none.
    s.wpisz(d->oData->Pole[2], "3");
    EXPECT_EQ(d->zmianyDaty, 1);
    EXPECT_EQ(s.wartosc(d->oData), Value(Date::fromParts(2024, 3, 2)));
    s.wpisz(d->oData, "31 4 2024");  // no such day: the empty date
    EXPECT_EQ(d->zmianyDaty, 2);
    EXPECT_TRUE(d->oData->brakWartosci());

    // A tick that changes nothing, and a choice of the same item, as the user makes them.
    s.zaznacz(d->oVat, true);
    EXPECT_EQ(d->zaznaczenia, 0);
    // A drop-down reports the user's choice even if the item is already selected, whereas a tick
    // box reports only a real change. Code hanging on itemSelected must therefore cope with being
    // called for the same item.
    s.wybierz(d->oTyp, 2);
    EXPECT_EQ(d->wybory, 1);

    // A hidden control neither takes the focus nor hears of losing it.
    s.kliknij(d->oNazwa);
    // The count is remembered before hiding, because clicking another field later would be the
    // moment to report the loss. Hiding clears the focus without killInputFocus, and the later
    // click adds nothing.
    int wyszla = nazwaWyszla;
    d->oNazwa->hide();
    EXPECT_EQ(s.fokus(), nullptr);
    EXPECT_FALSE(ustawFokus(d->oNazwa));
    s.kliknij(d->oData);
    EXPECT_EQ(nazwaWyszla, wyszla);
    EXPECT_THROW(s.wpisz(d->oNazwa, "x"), BladSterownika);
}

// Shows that an open dialog blocks the list below it: pressing its button, closing it and
// activating it are all refused by the driver. Once the dialog closes, both the active window and
// the focused control go back to what they were.
TEST_F(Okna_, ShownDialogRefusesInputToTheWindowBelowUntilItCloses) {
    auto l = Lista::nowy();
    // A click only puts the focus on the button; the press after it opens the dialog. That focus
    // is what the list is expected to get back at the end.
    s.kliknij(l->oOtworz);
    s.nacisnij("Otwórz");
    ASSERT_TRUE(l->dialog);
    EXPECT_EQ(s.aktywne(), l->dialog);
    EXPECT_THROW(s.nacisnij(l->oOtworz), BladSterownika);
    EXPECT_THROW(s.zamknij(l), BladSterownika);
    EXPECT_THROW(s.aktywuj(l), BladSterownika);
    // The key goes to the dialog, not to the list's button with the same key.
    auto pierwszy = l->dialog;
    // F2 is bound in both windows. In the dialog it presses OK, which stops at the empty name, and
    // the unchanged dialog pointer proves that the list did not open another one.
    EXPECT_TRUE(s.klawisz(Klawisz::F2));
    EXPECT_EQ(l->dialog, pierwszy);
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę wypełnić nazwę.");
    EXPECT_EQ(s.fokus(), l->dialog->oNazwa);

    // Taken just before closing, since the list may already have gained the focus when it was
    // shown; only the difference of one matters.
    int powroty = l->powroty;
    s.nacisnij("Anuluj");
    EXPECT_TRUE(pierwszy->isDestroyed());
    // The list regains the focus once the dialog's callback has returned.
    EXPECT_EQ(l->powroty, powroty + 1);
    EXPECT_EQ(s.aktywne(), l);
    EXPECT_EQ(s.fokus(), l->oOtworz);
    s.nacisnij(l->oOtworz);
    // The old dialog is still held by pierwszy, so the new one cannot have the same address and
    // the comparison is reliable.
    EXPECT_NE(l->dialog, pierwszy);
    EXPECT_EQ(s.okna(), (std::vector<std::shared_ptr<Okno>>{l, l->dialog}));
}

TEST_F(Okna_, PostedCloseRequestArrivesAfterTheCallbackThatPostedIt) {
    // Counts calls of the overridden destroy, which shows that a close request goes through the
    // window's own virtual method whether or not a close slot is set.
    struct Okno_ : OknoModalne {
        void destroy() override {
            ++zniszczenia;
            OknoModalne::destroy();
        }
        int zniszczenia = 0;
    };
    // Runs once with a close slot and once without. The slots take the window by value and the
    // list of steps by reference, so the steps must outlive the press. The request is only queued,
    // so the text after posting is recorded before the closing.
    for (bool zeSlotem : {true, false}) {
        auto o = std::make_shared<Okno_>();
        o->init({300, 100}, "Okno");
        auto b = PRZYCISKZIKONA::nowy(o->drawingArea(), Punkt{10, 10}, Rozmiar{100, 25}, "Zamknij");
        std::vector<std::string> kolejnosc;
        b->activate = [&, o] {
            wyslijZdarzenie(ZDARZENIE_ZAMKNIJ, o);
            kolejnosc.push_back("po wysłaniu");
        };
        if (zeSlotem)
            o->close = [&, o] {
                kolejnosc.push_back("zamknięcie");
                o->destroy();
            };
        o->show();
        s.nacisnij("Zamknij");
        if (zeSlotem) {
            EXPECT_EQ(kolejnosc, (std::vector<std::string>{"po wysłaniu", "zamknięcie"}));
        }
        // Without a close slot the window destroys itself through its own destroy.
        EXPECT_EQ(o->zniszczenia, 1);
        EXPECT_TRUE(o->isDestroyed());
    }
}

// Destroying twice raises onDestroy once. Fields can still be read after the first destroy, but
// the driver refuses to type into them. Showing the window again does not put it back among the
// open ones.
TEST_F(Okna_, DestroyedWindowStaysAValidObject) {
    auto d = MalyDialog::nowy();
    int zniszczenia = 0;
    d->onDestroy = [&] { ++zniszczenia; };
    s.wpisz("Nazwa", "Abonament");
    // The confirmation has to be queued before OK is pressed, because ok asks its question within
    // that press.
    s.odpowiedz(true);
    s.nacisnij("OK");
    EXPECT_TRUE(d->isDestroyed());
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->zapisanaNazwa, "Abonament");
    EXPECT_EQ(zniszczenia, 1);
    d->destroy();
    EXPECT_EQ(zniszczenia, 1);
    // Its slots are cleared; setting one late, or calling it, harms nothing.
    EXPECT_FALSE(d->oOk->activate);
    EXPECT_FALSE(d->close);
    d->close = [&] { ++zniszczenia; };
    d->setTitle("Po zamknięciu");
    d->show();
    EXPECT_TRUE(s.okna().empty());
    EXPECT_EQ(s.aktywne(), nullptr);
    EXPECT_EQ(s.fokus(), nullptr);
    EXPECT_THROW(s.wpisz(d->oNazwa, "x"), BladSterownika);
}

// The desktop lets go of a destroyed window once nothing posted for it waits, never while one of
// its callbacks runs: a dialog that only the desktop holds reads its fields after destroying itself,
// and is gone when that is over; one with a close request waiting stays until it is delivered.
TEST_F(Okna_, DestroyedWindowIsLetGoWhenItsEventsAndCallbacksAreOver) {
    std::weak_ptr<MalyDialog> zamkniety;
    std::weak_ptr<PoleDaty> jegoPole;
    {
        auto d = MalyDialog::nowy();
        zamkniety = d;
        jegoPole = d->oData;
        d->oOk->activate = [w = std::weak_ptr<MalyDialog>(d), raz = d.get()] {
            raz->ok();
            // Its own callback, after its destroy: the window and its controls are still there.
            EXPECT_TRUE(raz->isDestroyed());
            EXPECT_EQ(raz->oNazwa->pobierzDana().text(), "Abonament");
            EXPECT_FALSE(w.expired());
        };
    }
    s.wpisz("Nazwa", "Abonament");
    s.odpowiedz(true);
    s.nacisnij("OK");
    EXPECT_TRUE(zamkniety.expired());
    EXPECT_TRUE(jegoPole.expired());

    // Destroyed by code while its close request waits: held until the request is delivered.
    std::weak_ptr<MalyDialog> czeka;
    {
        auto d = MalyDialog::nowy();
        czeka = d;
        wyslijZdarzenie(ZDARZENIE_ZAMKNIJ, d);
        d->destroy();
    }
    EXPECT_FALSE(czeka.expired());
    STABLEEVENTS();
    EXPECT_TRUE(czeka.expired());

    // Hidden, destroyed by a caller that keeps it: valid for that caller only.
    std::weak_ptr<PoleDaty> pole;
    {
        auto d = MalyDialog::nowy();
        d->hide();
        pole = d->oData;
        d->destroy();
        EXPECT_TRUE(d->isDestroyed());
        EXPECT_EQ(d->tytul(), "Mały dialog");
        EXPECT_FALSE(pole.expired());
    }
    EXPECT_TRUE(pole.expired());
    EXPECT_TRUE(s.okna().empty());
}

// Answers are taken in the order they were queued. The first press is refused, so the dialog stays
// open with the focus on the year; the second is confirmed and closes it. The log keeps both
// questions with their answers.
TEST_F(Okna_, QuestionsTakeTheirAnswersFromTheQueue) {
    auto d = MalyDialog::nowy();
    s.wpisz("Nazwa", "Abonament");
    s.odpowiedz(false);
    s.nacisnij("OK");
    EXPECT_FALSE(d->isDestroyed());
    EXPECT_EQ(s.fokus(), d->oData->Pole[3]);
    s.odpowiedz(true);
    s.klawisz(Klawisz::F2);
    EXPECT_TRUE(d->isDestroyed());
    ASSERT_EQ(Messages::instance().log().size(), 2u);
    EXPECT_EQ(Messages::instance().log()[0].answer, false);
    EXPECT_EQ(s.komunikaty(), (std::vector<std::string>{"Czy zapisać?", "Czy zapisać?"}));

    // A question nobody expected is an error.
    MalyDialog::nowy();
    // The pointer returned by nowy is dropped, yet the dialog can still be driven, so an open
    // window does not depend on its creator holding it. Both queued answers have been used, so the
    // question throws.
    s.wpisz("Nazwa", "Abonament");
    EXPECT_THROW(s.nacisnij("OK"), RuntimeError);
}

TEST_F(Okna_, AnotherLibrarysFieldsAndWindowsNeedNothingOfTheDriver) {
    // A register field of another library: its own items, choice and look.
    struct PoleFormy : PoleBazowe {
        static std::shared_ptr<PoleFormy> nowy(const std::shared_ptr<Kontrolka>& r, Punkt p) {
            auto f = std::make_shared<PoleFormy>();
            f->zainicjuj(r, p, Rozmiar{180, 20});
            return f;
        }
        // The text is checked before anything changes, so a refused value leaves the field as it
        // was. The slot is called here and not in ustawDana, which keeps setting a value from code
        // silent.
        void wybierz(const Value& p) override {
            if (p.text() != "gotówka" && p.text() != "przelew") throw RuntimeError("no such form");
            ustawDana(p);
            wywolajSlot(itemSelected);
        }
        // Typing goes through the same check as choosing, so "karta" is refused either way.
        void wpiszTekst(const std::string& t) override { wybierz(t); }
        std::string tekstWidoku() const override { return "<" + pobierzDana().display() + ">"; }
        std::function<void()> itemSelected;
    };
    // A document window of another library that only shows lines of text.
    struct Dokument : Okno {
        std::vector<std::string> linie;
        // Replaces the drawing of controls with the title and the lines as they are, which is
        // enough for the driver to show this window beside others.
        std::string widok() override {
            std::string o = "# " + tytul() + "\n";
            for (const auto& l : linie) o += l + "\n";
            return o;
        }
    };

    auto d = OknoModalne::nowy({300, 60}, "Płatność");
    NAPIS::nowy(d->drawingArea(), {10, 30}, "Forma płatności");
    auto forma = PoleFormy::nowy(d->drawingArea(), {100, 30});
    int wybrane = 0;
    forma->itemSelected = [&] { ++wybrane; };
    d->show();
    s.wybierz("Forma płatności", "przelew");
    EXPECT_EQ(wybrane, 1);
    EXPECT_EQ(s.tekst("Forma płatności"), "<przelew>");
    // The field supplies only the text in angle brackets; the square bracket in front of it comes
    // from the window's drawing.
    EXPECT_NE(s.widok().find("[<przelew>"), std::string::npos);
    EXPECT_THROW(s.wpisz("Forma płatności", "karta"), RuntimeError);
    d->destroy();

    auto dok = std::make_shared<Dokument>();
    dok->init({600, 400}, "Faktura FA 1/03/2024");
    dok->linie = {"Nabywca: ALFA", "Razem: 123,00 zł"};
    dok->show();
    EXPECT_EQ(s.okna(), (std::vector<std::shared_ptr<Okno>>{dok}));
    EXPECT_EQ(s.widokWszystkich(), "# Faktura FA 1/03/2024\nNabywca: ALFA\nRazem: 123,00 zł\n");
    s.zamknij(dok);
    EXPECT_TRUE(dok->isDestroyed());
}

// Two of three steps are done, so the window shows step 2 of 3. Destroying it removes it from the
// open windows, but the list of created ones still holds it, so its step counts can be checked
// after the work has ended.
TEST_F(Okna_, ProgressWindowRecordsItsStepsAndIsListedUntilDestroyed) {
    auto p = OKNOPOSTEPU::nowy(3, "Trwa usuwanie danych abonamentu.");
    p->zrob();
    p->zrob();
    EXPECT_EQ(s.okna(), (std::vector<std::shared_ptr<Okno>>{p}));
    EXPECT_EQ(s.widok(), "# Trwa usuwanie danych abonamentu.\nkrok 2 z 3\n");
    p->destroy();
    EXPECT_TRUE(s.okna().empty());
    ASSERT_EQ(OKNOPOSTEPU::utworzone().size(), 1u);
    EXPECT_EQ(OKNOPOSTEPU::utworzone()[0]->wykonane(), 2);
    EXPECT_EQ(OKNOPOSTEPU::utworzone()[0]->kroki(), 3);
}

}  // namespace
