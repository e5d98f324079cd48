// The core library's list windows and browsers, driven through the driver.
#include "tests/fixture.h"

#include "harness/driver.h"
#include "host/okna/core.h"

namespace {

// Builds a two-pane list window and its customer pane from the core classes, then drives them
// through Sterownik and checks drawing, cursor moves, keys, sorting, searching, array rows,
// look-up fields, sections and saved settings. Moving the list's cursor fires itemMarked, which
// runs the pane's update slot; that selects the list's work area, reads NUMER and rebuilds the
// pane's rows from ABON. Table functions act on whichever work area is current, so code here
// selects its area before reading. Rows, row tables and column lists of the host count from 1,
// while the vectors returned by the driver count from 0.
const char* const CYKL =
    "IF(TYP_CYKL==1,'Raz na N dni',IF(TYP_CYKL==2,'Każdego N-tego dnia miesiąca',IF(TYP_CYKL==3,'Ostatniego dnia "
    "miesiąca','')))";

// A second pane the way the module's customer panes are made: rows built from the table.
class Klienci : public PrzegladarkaTymczasowa {
public:
    // The column callbacks capture a raw pointer because the browser itself stores them; a
    // shared_ptr there would make it own itself and never be freed. The pane starts with one
    // placeholder row, so wiersz() has something to return before the first aktualizuj.
    static std::shared_ptr<Klienci> nowy(const std::shared_ptr<Kontrolka>& rodzic) {
        auto k = std::make_shared<Klienci>();
        k->init(rodzic, Punkt{5, 57});
        k->addColumn([p = k.get()] { return Value(StrTrim(p->nPos)); }, 3, "Lp", {}, {}, {}, "N");
        k->addColumn([p = k.get()] { return (*p->wiersz())[1]; }, 20, "Nazwa skrócona", {}, {}, 1, "C");
        k->aArray = noweWiersze({k->pustyWiersz()});
        return k;
    }
    Wiersz pustyWiersz() override { return nowyWiersz({Value("")}); }
    Wiersz utworzWiersz() override { return nowyWiersz({Value(trim(FieldGet("NAZWA_SKR").text()))}); }
    // Rebuilds the rows for one subscription number; the second argument is ignored. The loop
    // stops at the first record with another NUMER, so it relies on order 1 keeping equal numbers
    // together. For number 1 it reads ZETA, then ALFA, and the sort by row item 1 turns them into
    // ALFA, ZETA.
    void aktualizuj(const Value& numer, const Value& = Value()) override {
        Oproznij();
        if (KONTEKSTZBIORU::otworz("ABON", 1, numer)) {
            while (!Eof() && FieldGet("NUMER") == numer) {
                aArray->push_back(utworzWiersz());
                DbSkip();
            }
            // Reached only when otworz succeeded, so every close here is paired with an open.
            KONTEKSTZBIORU::zamknij();
        }
        indeksuj(1);
        // The name column reads item 1 of the current row, so a subscription without customers
        // still gets one blank row for nPos = 1 to stand on.
        if (iloscWierszy() == 0) aArray->push_back(pustyWiersz());
        nPos = 1;
    }
};

// A two-pane list window made the way the module's lists are made.
class Zestawienie : public PlanPodwojny {
public:
    static std::shared_ptr<Zestawienie> nowy() {
        auto z = std::make_shared<Zestawienie>();
        z->init();
        return z;
    }

    // When Plan::Init refuses, the method returns before any member is set: the caller still gets
    // an object, but its Przegladarka, oLista and oKlienci are null.
    void init() {
        if (!Plan::Init(Value(), {795, 500}, "Zestawienie abonamentów", Value(), 78)) return;
        auto p = PROSTAPRZEGLADARKA::nowy(drawingarea, samo(), std::nullopt, std::nullopt, "ABONR");
        p->create();
        p->wiersze = 2;
        // DbSelect() without an argument returns the current work area, here the one create() has
        // just opened for ABONR. Anything that selects another area between the two calls would
        // tie the window to the wrong table.
        WorkSpace = DbSelect();
        Przegladarka = p;
        oLista = p;
        p->addColumn(BLOKPOLA("NAZWA", "C"), 20, "Nazwa\rabonamentu", "C", Value(), 3);
        // The leading \r leaves the first header line blank, so the title stands on the second,
        // level with the last lines of its two-line neighbours.
        p->addColumn(BLOKPOLA(CYKL, "C"), 28, "\rCykliczność");
        p->addColumn(BLOKPOLA("DZIEN", "N"), 7, "Ilość\rdni (N)", "N");
        // Colours a row red when its date is set and lies before today. With today at 15 March
        // 2024, the record dated 14 March is red, the one dated the 15th is not, and the one
        // without a date is not. RecNo() is noted to show which records were asked about.
        p->ColorBlock = [this]() -> std::optional<Kolory> {
            rekordyKolorow.push_back(RecNo());
            Date d = FieldGet("DATA_NASR").date();
            if (!d.empty() && d < Today()) return Kolory{std::nullopt, RGB(217, 83, 79)};
            return std::nullopt;
        };
        // Counts the real cursor moves and refills the pane. This is the one place in the window
        // that asks for the refill, so the pane keeps its placeholder row until the cursor first
        // moves.
        p->itemMarked = [this] {
            ++ruchy;
            aktualizujPrzegladarkeDodatkowa();
        };
        p->keyboard = [this](int k) { klawisze.push_back(k); };
        oKlienci = Klienci::nowy(drawingarea);
        utworzZakladke(oKlienci, drawingarea);
        // The list's area is selected first because another table may be current by now, and NUMER
        // would then be read from that one.
        onAktualizujPrzegladarkeDodatkowa = [this] {
            DbSelect(WorkSpace);
            oKlienci->aktualizuj(FieldGet("NUMER"));
        };
        Ramka = RAMKAPRZYCISKOW::nowy(drawingarea);
        Ramka->dodaj("Nowy", 6, 1367, [this] { ++nowe; })->skrotKlawiszowy(Klawisz::F2);
        Ramka->dodaj("Usuń", 12, 1369, [this] { usun(); })->skrotKlawiszowy(Klawisz::F8);
        Ramka->rozmiesc();
        show();
    }

    // Deletes the current ABONR record once the question is answered yes, and does nothing at end
    // of file. The subscription's ABON rows are left alone.
    void usun() {
        DbSelect(WorkSpace);
        if (Eof()) return;
        if (PYTANIE("Czy usunąć \"" + trim(FieldGet("NAZWA").text()) + "\"?")) USUNREKORD();
    }

    std::shared_ptr<PROSTAPRZEGLADARKA> oLista;
    std::shared_ptr<Klienci> oKlienci;
    std::vector<long> rekordyKolorow;
    std::vector<int> klawisze;
    int ruchy = 0, nowe = 0;
};

class Listy_ : public HostTest {
protected:
    // The fixed date keeps the overdue colouring independent of the real clock. The data covers
    // the edges: subscription 1 was due yesterday and has its customers stored out of alphabetical
    // order, 2 is due today, and 3 has no date, no customers and a cycle type outside 1 to 3.
    void SetUp() override {
        HostTest::SetUp();
        setToday(dzis);
        dodajRekord("ABONR",
                    {{"NUMER", 1}, {"NAZWA", "Gamma"}, {"TYP_CYKL", 1}, {"DZIEN", 30}, {"DATA_NASR", dzis - 1}});
        dodajRekord("ABONR", {{"NUMER", 2}, {"NAZWA", "Alfa"}, {"TYP_CYKL", 2}, {"DZIEN", 5}, {"DATA_NASR", dzis}});
        dodajRekord("ABONR", {{"NUMER", 3}, {"NAZWA", "Beta"}, {"TYP_CYKL", 7}});
        dodajRekord("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "ZETA"}});
        dodajRekord("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "ALFA"}});
        dodajRekord("ABON", {{"NUMER", 2}, {"NAZWA_SKR", "BETA"}});
    }
    static std::vector<std::string> kolumna(const std::vector<WierszWidoku>& w, std::size_t k) {
        std::vector<std::string> out;
        for (const auto& r : w) out.push_back(trim(r.komorki.at(k)));
        return out;
    }
    const Date dzis = Date::fromParts(2024, 3, 15);
    Sterownik s;
};

TEST_F(Listy_, RefusedInitBuildsNothing) {
    Plan::odmawiajInit(true);
    // The refused window is still returned as an object, so the test looks at its empty browser
    // pointer and at the desktop, which must list no window.
    auto z = Zestawienie::nowy();
    EXPECT_FALSE(z->Przegladarka);
    EXPECT_TRUE(Pulpit::instance().okna().empty());
    expectNoLeaks();
}

TEST_F(Listy_, TableBrowserDrawsEachRowWithItsWorkAreaOnIt) {
    auto z = Zestawienie::nowy();
    auto p = z->oLista;
    // With no table selected, drawing can succeed only if the browser switches to its own work
    // area, and the checks below can see whether it switches back.
    DbSelect(0);
    auto w = s.wiersze(p);
    ASSERT_EQ(w.size(), 3u);
    EXPECT_EQ(kolumna(w, 0), (std::vector<std::string>{"Gamma", "Alfa", "Beta"}));
    EXPECT_EQ(kolumna(w, 1), (std::vector<std::string>{"Raz na N dni", "Każdego N-tego dnia miesiąca", ""}));
    // Numbers are right-aligned to the column width: five spaces and two digits fill 7.
    EXPECT_EQ(w[0].komorki[2], "     30");
    EXPECT_TRUE(w[0].biezacy);
    EXPECT_EQ(w[0].kolory[0], (Kolory{std::nullopt, RGB(217, 83, 79)}));
    EXPECT_EQ(w[1].kolory[0], std::nullopt);
    // One call per row, not one per cell, although the list has three columns.
    EXPECT_EQ(z->rekordyKolorow, (std::vector<long>{1, 2, 3}));
    // The work area is back on its record and the caller's selection is kept.
    EXPECT_EQ(DbSelect(), 0);
    EXPECT_EQ(Tables::instance().area(z->WorkSpace)->recNo(), 1);

    std::string v = s.widok();
    EXPECT_NE(v.find(" Nazwa               |                            |Ilość\n"), std::string::npos) << v;
    EXPECT_NE(v.find(" abonamentu          |Cykliczność                 |dni (N)\n"), std::string::npos) << v;
    EXPECT_NE(v.find(">Gamma               |Raz na N dni                |     30  [tło RGB(217,83,79)]\n"),
              std::string::npos)
        << v;
    EXPECT_NE(v.find(" Alfa                |Każdego N-tego dnia miesiąca|      5\n"), std::string::npos) << v;
    EXPECT_NE(v.find("<Nowy F2>"), std::string::npos) << v;
    EXPECT_NE(v.find("<Usuń F8>"), std::string::npos) << v;

    // The cursor: itemMarked only when it really moves; the pane follows it.
    s.przesun(p, 1);
    EXPECT_EQ(z->ruchy, 1);
    EXPECT_EQ(kolumna(s.wiersze(z->oKlienci), 1), (std::vector<std::string>{"BETA"}));
    // From record 2 a move by 5 stops at record 3, the last one, and counts as one move. The next
    // move by 1 cannot go further and fires nothing, so the counter ends at 2.
    s.przesun(p, 5);
    s.przesun(p, 1);
    EXPECT_EQ(z->ruchy, 2);
    EXPECT_TRUE(z->oKlienci->jestPusta());
    EXPECT_TRUE(s.klawisz(Klawisz::HOME));
    EXPECT_EQ(z->ruchy, 3);
    EXPECT_EQ(kolumna(s.wiersze(z->oKlienci), 1), (std::vector<std::string>{"ALFA", "ZETA"}));
    EXPECT_EQ(kolumna(s.wiersze(z->oKlienci), 0), (std::vector<std::string>{"1", "2"}));

    // Keys: the focused browser's keyboard slot first, then the bar's button bound to the key.
    EXPECT_TRUE(s.klawisz(Klawisz::INSERT));
    EXPECT_TRUE(s.klawisz(Klawisz::F2));
    // F2 reaches both places: the keyboard slot records it and the "Nowy" button still runs.
    // INSERT has no button, so it is only recorded.
    EXPECT_EQ(z->klawisze, (std::vector<int>{Klawisz::INSERT, Klawisz::F2}));
    EXPECT_EQ(z->nowe, 1);

    // Sorting by a column's order keeps the current record.
    s.przesun(p, 1);
    s.sortuj(p, 1);
    w = s.wiersze(p);
    EXPECT_EQ(kolumna(w, 0), (std::vector<std::string>{"Alfa", "Beta", "Gamma"}));
    EXPECT_TRUE(w[0].biezacy);

    // The answer is queued before the key is sent, because the question opens and must be answered
    // while F8 is being handled.
    s.odpowiedz(true);
    s.klawisz(Klawisz::F8);
    EXPECT_EQ(s.ostatniKomunikat(), "Czy usunąć \"Alfa\"?");
    EXPECT_EQ(rekordy("ABONR").size(), 2u);

    // The browser's table is closed with its window.
    s.zamknij(z);
    EXPECT_TRUE(z->isDestroyed());
    expectNoLeaks();
}

// A window is drawn as it is painted: showing it and the refreshes asked for before the posted events
// are delivered draw its page once, each record read once, when they are delivered (or when the page
// is asked for sooner). A callback that moves the browser's work area, makes another one current or
// reads other tables moves neither the page nor the browser's record.
TEST_F(Listy_, RefreshesAskedForTogetherDrawThePageOnce) {
    for (int n = 4; n <= 7; ++n) dodajRekord("ABONR", {{"NUMER", n}, {"NAZWA", "Inny " + std::to_string(n)}});
    auto z = Zestawienie::nowy();
    auto p = z->oLista;
    std::map<long, int> rysowania;
    const int inny = OTWORZZBIOR("ABON");
    // Counts how often each record is drawn. RecNo() has to be read first, since the lines after
    // it deliberately move the record and change the current area.
    p->addColumn(
        [&, obszar = p->WorkSpace] {
            ++rysowania[RecNo()];
            DbSkip(2);  // a careless callback
            DbSelect(inny);
            DbSeek(Value(1));  // that reads another table as well
            XQLEXISTS("FROM ABON WHERE NAZWA_SKR={1}", {Value("ALFA")});
            return Value();
        },
        1, "");
    DbSelect(p->WorkSpace);
    DbGoTop();
    p->refreshAll();
    p->Indeksuj(1);
    p->refreshAll();
    EXPECT_TRUE(rysowania.empty()) << "drawn before the events were delivered";
    STABLEEVENTS();
    // Showing the window, two refreshAll calls and a change of order still add up to one drawing
    // of each of the seven records.
    EXPECT_EQ(rysowania, (std::map<long, int>{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}, {7, 1}}));
    const auto& strona = p->ostatnioNarysowane();
    EXPECT_EQ(kolumna(strona, 0),
              (std::vector<std::string>{"Gamma", "Alfa", "Beta", "Inny 4", "Inny 5", "Inny 6", "Inny 7"}));
    EXPECT_TRUE(strona.at(0).biezacy);
    EXPECT_EQ(Tables::instance().area(p->WorkSpace)->recNo(), 1);

    // Asked for sooner, the page is drawn then, and the delivery draws nothing more.
    rysowania.clear();
    p->refreshAll();
    EXPECT_EQ(p->ostatnioNarysowane().size(), 7u);
    STABLEEVENTS();
    EXPECT_EQ(rysowania.size(), 7u);
    EXPECT_EQ(rysowania[1], 1);
    // ZamknijZbior closes the current area, so ABON must be selected first or another table, such
    // as the browser's, could be closed instead.
    DbSelect(inny);
    ZamknijZbior();
}

TEST_F(Listy_, SearchWindowMovesTheBrowserToTheFoundRecord) {
    auto z = Zestawienie::nowy();
    auto szukanie = OknoSzukania::nowy({"NAZWA", "NAZWA_SZ"}, {"Nazwa", "Szablon"}, z->WorkSpace, z->oLista);
    EXPECT_EQ(s.aktywne(), szukanie);
    s.wpisz("Szukany tekst", "xyz");
    s.nacisnij("Szukaj");
    EXPECT_EQ(s.ostatniKomunikat(), "Nie odnaleziono szukanego tekstu.");
    EXPECT_EQ(Tables::instance().area(z->WorkSpace)->recNo(), 1);
    s.wpisz("Szukany tekst", "bet");
    s.klawisz(Klawisz::F2);
    EXPECT_TRUE(szukanie->isDestroyed());
    EXPECT_EQ(Tables::instance().area(z->WorkSpace)->recNo(), 3);
    // The failed search moved nothing and fired nothing; the successful one fired itemMarked once,
    // so the pane followed to subscription 3, which has no customers.
    EXPECT_EQ(z->ruchy, 1);
    EXPECT_TRUE(z->oKlienci->jestPusta());
}

TEST_F(Listy_, ArrayBrowserKeepsASharedTableOfRows) {
    auto okno = OknoModalne::nowy({300, 435}, "Wybierz kontrahentów");
    auto p = Przegladarka::nowy(okno->drawingArea(), Punkt{10, 65}, Rozmiar{280, 360});
    Wiersze wiersze = noweWiersze({nowyWiersz({true, "Zeta", 1}), nowyWiersz({true, "Alfa", 2}),
                                   nowyWiersz({false, "Beta", 3}), nowyWiersz({true, "Alfa", 4})});
    p->aArray = wiersze;
    p->nWiersze = 2;
    std::vector<long> rysowane;
    // During drawing nPos is the row being drawn, so the callback can read that row and choose by
    // parity: 0 for odd rows, 32890569 for even ones. A row whose first item is false is red
    // whatever its position.
    auto tlo = [p, &rysowane]() -> std::optional<Kolory> {
        rysowane.push_back(p->nPos);
        if (!(*p->wiersz())[1].logical()) return Kolory{std::nullopt, RGB(217, 83, 79)};
        return Kolory{std::nullopt, p->nPos % 2 ? 0L : 32890569L};
    };
    p->addColumn([p] { return Value((*p->wiersz())[1].logical() ? "T" : "N"); }, 3, "", tlo, 2);
    p->addColumn([p] { return (*p->wiersz())[2]; }, 25, "Nazwa skrócona kontrahenta", tlo, std::nullopt, 2);
    p->itemSelected = [p] {
        (*p->wiersz())[1] = !(*p->wiersz())[1].logical();
        p->refreshCurrent();
    };
    p->indeksuj(2);
    okno->show();

    // The sort is stable and in place: the holder of the table sees it.
    std::vector<double> kolejnosc;
    for (const auto& w : *wiersze) kolejnosc.push_back((*w)[3].number());
    // The two Alfa rows keep their original order, 2 before 4, followed by Beta (3) and Zeta (1).
    EXPECT_EQ(kolejnosc, (std::vector<double>{2, 4, 3, 1}));

    // Row 3 is Beta, the one that starts as false; choosing it flips the flag to true, and
    // choosing it again further down flips it back and turns the row red.
    s.wybierzWiersz(p, 3);
    EXPECT_EQ(p->nPos, 3);
    EXPECT_TRUE((*(*wiersze)[3])[1].logical());
    rysowane.clear();
    auto w = s.wiersze(p);
    // Each row number appears twice because both columns use the callback. Drawing walks nPos over
    // all four rows and must put it back on 3 afterwards.
    EXPECT_EQ(rysowane, (std::vector<long>{1, 1, 2, 2, 3, 3, 4, 4}));
    EXPECT_EQ(p->nPos, 3);
    EXPECT_TRUE(w[2].biezacy);
    EXPECT_EQ(w[0].kolory[1], (Kolory{std::nullopt, 0L}));
    EXPECT_EQ(w[1].kolory[1], (Kolory{std::nullopt, 32890569L}));
    s.wybierzWiersz(p);
    EXPECT_EQ(s.wiersze(p)[2].kolory[0], (Kolory{std::nullopt, RGB(217, 83, 79)}));
    // The rows and the position stay usable once the window is closed.
    okno->destroy();
    EXPECT_THROW(s.ustawWiersz(p, 1), BladSterownika);
    EXPECT_EQ(p->wiersz(), (*wiersze)[3]);
}

TEST_F(Listy_, TemporaryBrowserKeepsExactlyOneEmptyRowWhenItHasNothing) {
    auto z = Zestawienie::nowy();
    auto k = z->oKlienci;
    // The list stands on subscription 1, which has two customers, yet the pane is empty because no
    // cursor move has filled it.
    EXPECT_TRUE(k->jestPusta());
    // utworzWiersz reads NAZWA_SKR from the current area, so ABON has to be open and selected
    // before rows are inserted.
    OTWORZZBIOR("ABON");
    DbGoto(2);
    k->wstawWiersz();  // in place of the empty row
    EXPECT_EQ(k->iloscWierszy(), 1);
    EXPECT_FALSE(k->jestPusta());
    DbGoto(1);
    k->wstawWiersz();
    EXPECT_EQ(k->iloscWierszy(), 2);
    EXPECT_EQ(k->nPos, 2);
    k->usunWiersz();
    k->usunWiersz();
    EXPECT_TRUE(k->jestPusta());
    EXPECT_EQ(k->nPos, 1);
    // Removing the placeholder itself leaves one row in place, so the row count never reaches 0.
    k->usunWiersz();
    EXPECT_EQ(k->iloscWierszy(), 1);
    ZamknijZbior();
}

TEST_F(Listy_, LookUpFieldHoldsTheChosenRecordsValues) {
    dodajRekord("SZABLONF", {{"NAZWA_SZ", "Usługi"}, {"WARTOSC_F", 123.0}, {"WALUTA", "EUR"}});
    auto o = OknoModalne::nowy({400, 60}, "Abonament");
    NAPIS::nowy(o->drawingArea(), {10, 30}, "Szablon faktury");
    // The last list holds the values used while nothing is chosen. The record's items follow the
    // field list from 1, so item 2 is WARTOSC_F and item 3 is WALUTA.
    auto f = POLEPRZEGLADARKI::nowy(o->drawingArea(), Punkt{100, 30}, Rozmiar{270, 20}, "SzablonF",
                                    {"NAZWA_SZ", "WARTOSC_F", "WALUTA"}, {"Nazwa szablonu", "Wartość", "Waluta"},
                                    {20, 13, 3}, {"", 0.0, ""});
    int wybory = 0;
    f->itemSelected = [&] { ++wybory; };
    o->show();
    s.wybierz("Szablon faktury", "Usługi");
    EXPECT_EQ(wybory, 1);
    EXPECT_EQ(f->wybranyRekord()[2], Value(123.0));
    EXPECT_EQ(trim(f->wybranyRekord()[3].text()), "EUR");
    EXPECT_THROW(s.wybierz("Szablon faktury", "Brak"), RuntimeError);
    // Blank text clears the choice: it counts as a selection event, and the record falls back to
    // the defaults, 0.0 for the value.
    s.wpisz("Szablon faktury", "  ");
    EXPECT_EQ(wybory, 2);
    EXPECT_TRUE(f->brakWartosci());
    EXPECT_EQ(f->wybranyRekord()[2], Value(0.0));
    // Set from code: the record follows, no event.
    f->ustawDana("Usługi");
    EXPECT_EQ(wybory, 2);
    EXPECT_EQ(f->wybranyRekord()[2], Value(123.0));
    expectNoLeaks();
}

TEST_F(Listy_, SectionsAndWindowSettingsOutliveTheWindows) {
    const std::string sekcja = "Zmiana stanu towaru \"T1\" z magazynu \"M1\"";
    // A second session plays another workstation, since a section shuts out other sessions but
    // lets its holder enter again.
    auto druga = Tables::instance().session().another();
    ASSERT_TRUE(SEKCJASIECIOWA::wejdz(sekcja));
    EXPECT_TRUE(SEKCJASIECIOWA::wejdz(sekcja));
    Tables::instance().asSession(*druga, [&] { EXPECT_FALSE(SEKCJASIECIOWA::wejdz(sekcja)); });
    // The holder's entries are counted: it leaves with the last one.
    SEKCJASIECIOWA::opusc(sekcja);
    Tables::instance().asSession(*druga, [&] { EXPECT_FALSE(SEKCJASIECIOWA::wejdz(sekcja)); });
    SEKCJASIECIOWA::opusc(sekcja);
    Tables::instance().asSession(*druga, [&] {
        EXPECT_TRUE(SEKCJASIECIOWA::wejdz(sekcja));
        SEKCJASIECIOWA::opusc(sekcja);
    });

    auto otworz = [] {
        auto o = OknoModalne::nowy({790, 480}, "Wybierz kontrahenta");
        auto p = Przegladarka::nowy(o->drawingArea(), Punkt{10, 65});
        p->addColumn({}, 25, "Nazwa");
        p->addColumn({}, 30, "Adres");
        // The columns are added before the settings are read, so the saved widths have columns to
        // apply to.
        o->odczytajUstawienia("EdycjaAbonamentuWybierzKontrahenta", p);
        // The settings are written when the window is destroyed, so it must be closed before the
        // next opening can see them. The window is captured as a raw pointer because it stores
        // this callback itself.
        o->onDestroy = [o = o.get(), p] { o->zapiszUstawienia("EdycjaAbonamentuWybierzKontrahenta", p); };
        o->show();
        return std::make_pair(o, p);
    };
    auto [o, p] = otworz();
    // Index 2 is the second column: its width goes from 30 to 12, and the reopened browser reports
    // 25 and 12.
    p->kolumny()[2].szerokosc = 12;
    s.zmienRozmiar(o, {600, 400});
    s.zamknij(o);
    auto [o2, p2] = otworz();
    EXPECT_EQ(o2->currentSize(), (Rozmiar{600, 400}));
    EXPECT_EQ(p2->szerokosciKolumn(), (std::vector<int>{25, 12}));
    expectNoLeaks();
}

}  // namespace
