// The template line dialog on a small template: what OK, "Anuluj", the close request and delete mode
// leave in SZABLONT, in the header's exemption basis and in the lines browser.
#include "tests/fixture.h"

#include <functional>

#include "harness/driver.h"
#include "host/biblioteki/WyborCenyPreferowanej.h"
#include "host/runtime/publics.h"
#include "templates/EdycjaTowarowSzablonu.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"

namespace {

namespace P = PoleLinii;
// Looked up only to prove that no dialog opened; if it differed from the real caption, that null
// check would pass for the wrong reason.
const char* const TYTUL = "Podaj cenę oraz ilość";
// Ties the SZABLONF, SZABLONT and ABONR records of a test together, and is the key by which they
// are deleted again.
const char* const SZABLON = "Serwis";
const char* const W_UZYCIU =
    "Nie można usunąć szablonu faktury ponieważ wykorzystywany jest on w jednym z abonamentów.";

// The parts of a template line that vary between cases; szablon() fixes the rest, such as price
// 100 and discount 0. A stawka of -1 makes the line exempt.
struct Linia {
    const char* index;
    double stawka;
    double ilosc;
};

// PODZWO_T and PODZWO_F of the header as one value, so that a single EXPECT_EQ covers both.
struct Podstawa {
    double typ;
    std::string tekst;
    bool operator==(const Podstawa&) const = default;
};

// Lets a failed EXPECT_EQ print the two parts instead of raw bytes.
std::ostream& operator<<(std::ostream& o, const Podstawa& p) { return o << "{" << p.typ << ", \"" << p.tekst << "\"}"; }

class LiniaSzablonu_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        // The texts are what tests pick under "Stawka VAT"; the numbers are what SZABLONT stores.
        // Exempt is -1 and not 0, though its percentage is 0.
        for (auto [stawka, procent, tekst] :
             {std::tuple{23.0, 23.0, "23%"}, std::tuple{8.0, 8.0, "8%"}, std::tuple{-1.0, 0.0, "zw"}})
            dodajRekord("STAWKIVAT", {{"STAWKA", stawka}, {"PROCENT", procent}, {"TEKST", tekst}});
        // Goods with 10 in stock, 4 or 14 reserved, with a unit or none; a service.
        towar("G1", "szt.", 4);
        // Reserved beyond stock: 10-14 is -4, yet with the line's own 2 the expected limit is 2,
        // so the shortfall counts as 0.
        towar("G2", "szt.", 14);
        // The SZABLONT line for G3 still says "szt.", so a message without that unit shows that it
        // is taken from the goods.
        towar("G3", "", 4);
        // The four prices are net: at 8% the price chooser must show 108, 97.20, 86.40 and 75.60.
        // Purchase price 50 with markup 20% gives 60 net.
        dodajRekord("TOWAR", {{"MAGAZYN", "01"},
                              {"INDEX", "S1"},
                              {"NAZWA", "Usługa"},
                              {"JM", "godz."},
                              {"TOWAR", false},
                              {"CENA1", 100},
                              {"CENA2", 90},
                              {"CENA3", 80},
                              {"CENA4", 70},
                              {"STAWKAVAT", 23},
                              {"CENA_ZAK", 50},
                              {"MARZA", 20}});
        // Must exist before szablon(), which places the browser on its drawing area.
        okno = std::make_shared<Okno>();
        okno->init({600, 400}, "Szablon");
        okno->show();
    }

    // Available stock is 10 less rezerwa; the dialog adds back what the edited line already holds,
    // so G1 with a line of 2 allows 10-4+2 = 8.
    static void towar(const char* index, const char* jm, double rezerwa) {
        dodajRekord("TOWAR", {{"MAGAZYN", "01"},
                              {"INDEX", index},
                              {"NAZWA", "Towar"},
                              {"JM", jm},
                              {"TOWAR", true},
                              {"STAN", 10},
                              {"REZERWA", rezerwa},
                              {"STAWKAVAT", 23},
                              {"CENA_ZAK", 50},
                              {"MARZA", 20}});
    }

    // The template with its header basis and lines, and the browser of its lines.
    void szablon(const std::vector<Linia>& linie, const Podstawa& podstawa, bool cenyBrutto = false) {
        dodajRekord("SZABLONF", {{"NAZWA_SZ", SZABLON},
                                 {"CENA_BRT", cenyBrutto},
                                 {"PODZWO_T", podstawa.typ},
                                 {"PODZWO_F", podstawa.tekst}});
        // Insertion order gives the positions, counted from 1, that otworz() takes.
        for (const Linia& l : linie)
            dodajRekord("SZABLONT", {{"NAZWA_SZ", SZABLON},
                                     {"MAGAZYN", "01"},
                                     {"INDEX", l.index},
                                     {"NAZWA", std::string("Linia ") + l.index},
                                     {"OPIS", "opis"},
                                     {"JM", "szt."},
                                     {"CENA", 100},
                                     {"RABAT", 0},
                                     {"ILOSC", l.ilosc},
                                     {"STAWKAVAT", l.stawka}});
        // Created after the records, so that the refresh on the next line finds the header and
        // lines in place.
        przegladarka = PrzegladarkaSzablonowFaktur::nowy(okno->drawingArea(), Value(), {5, 92});
        przegladarka->aktualizuj(SZABLON);
    }

    // Moves the browser to the row before opening, so that browser and dialog agree on the line.
    // The result may already be destroyed, as after a delete, or have no controls when nothing
    // could be opened.
    std::shared_ptr<EdycjaTowarowSzablonu> otworz(long pozycja, bool usun = false) {
        przegladarka->nPos = pozycja;
        return EdycjaTowarowSzablonu::nowy(SZABLON, pozycja, usun, przegladarka);
    }

    // Reads the whole table without filtering by template, so lines left over from an earlier case
    // would show up here.
    static std::vector<double> ilosci() {
        std::vector<double> out;
        for (const auto& r : rekordy("SZABLONT")) out.push_back(r.at("ILOSC").number());
        return out;
    }

    // A missing header yields type -1, which no case expects, so the comparison fails readably
    // instead of reading past the end.
    static Podstawa podstawa() {
        auto f = rekordy("SZABLONF");
        if (f.empty()) return {-1, "(no header)"};
        return {f[0].at("PODZWO_T").number(), f[0].at("PODZWO_F").text()};
    }

    std::shared_ptr<Okno> okno;
    std::shared_ptr<PrzegladarkaSzablonowFaktur> przegladarka;
    Sterownik s;
};

using Akcja = std::function<void(Sterownik&, EdycjaTowarowSzablonu&)>;

void ok(Sterownik& s, EdycjaTowarowSzablonu&) { s.nacisnij("OK"); }
// Builds an action that types the quantity and confirms. The lambda keeps only the pointer, so ile
// must outlive it; the callers pass literals.
Akcja ilosc(const char* ile) {
    return [ile](Sterownik& s, EdycjaTowarowSzablonu&) {
        s.wpisz("Ilość", ile);
        s.nacisnij("OK");
    };
}

// Runs every case through the same steps: build the template, open the dialog, act, compare
// tables, message and browser, then clear up. A line of quantity 0 stands for one just inserted,
// which cancelling or closing removes; a line with a quantity survives both.
TEST_F(LiniaSzablonu_, EachEndingLeavesTheLinesTheBasisAndTheRows) {
    struct Przypadek {
        const char* nazwa;
        std::vector<Linia> linie;
        Podstawa przed;
        // Counted from 1, like the browser's rows.
        long pozycja;
        Akcja akcja;             // nothing: delete mode
        std::vector<double> po;  // quantities of the lines left
        Podstawa podstawaPo;
        std::string komunikat;  // "" when none
        bool otwarte = false;   // the dialog still open after the action
        bool wUzyciu = false;   // a subscription names the template
    };
    // The header's basis should last as long as one exempt line remains: stara survives deleting
    // one of two exempt lines, and becomes brak when the last one goes or changes its rate.
    const Podstawa brak{0, ""}, stara{1, "stara"};
    const Przypadek przypadki[] = {
        {"inserted, cancelled",
         {{"S1", 23, 0}},
         brak,
         1,
         [](Sterownik& u, EdycjaTowarowSzablonu&) { u.nacisnij("Anuluj"); },
         {},
         brak,
         ""},
        {"inserted, closed",
         {{"S1", 23, 2}, {"G1", 23, 0}},
         brak,
         2,
         [](Sterownik& u, EdycjaTowarowSzablonu&) { u.zamknij(); },
         {2},
         brak,
         ""},
        {"confirmed, cancelled",
         {{"S1", 23, 2}},
         brak,
         1,
         [](Sterownik& u, EdycjaTowarowSzablonu&) {
             // The 5 must be dropped: cancelling leaves the stored 2.
             u.wpisz("Ilość", "5");
             u.nacisnij("Anuluj");
         },
         {2},
         brak,
         ""},
        {"quantity 0 deletes, template in use",
         {{"S1", 23, 2}, {"S1", 23, 1}},
         brak,
         1,
         ilosc("0"),
         {1},
         brak,
         "",
         false,
         true},
        {"quantity 0 on the only line in use", {{"S1", 23, 2}}, brak, 1, ilosc("0"), {2}, brak, W_UZYCIU, true, true},
        {"a service takes any quantity", {{"S1", 23, 2}}, brak, 1, ilosc("1000"), {1000}, brak, ""},
        {"stock 10-4 + 2 takes 8", {{"G1", 23, 2}}, brak, 1, ilosc("8"), {8}, brak, ""},
        {"stock 10-4 + 2 refuses 9",
         {{"G1", 23, 2}},
         brak,
         1,
         ilosc("9"),
         {2},
         brak,
         "Na stanie znajduje się tylko 8.000 szt. wybranego towaru.",
         true},
        {"stock 10-14 + 2 is 2",
         {{"G2", 23, 2}},
         brak,
         1,
         ilosc("3"),
         {2},
         brak,
         "Na stanie znajduje się tylko 2.000 szt. wybranego towaru.",
         true},
        {"unit of blanks",
         {{"G3", 23, 2}},
         brak,
         1,
         ilosc("9"),
         {2},
         brak,
         "Na stanie znajduje się tylko 8.000  wybranego towaru.",
         true},
        {"unit empty",
         {{"G1", 23, 2}},
         brak,
         1,
         [](Sterownik& u, EdycjaTowarowSzablonu& d) {
             // An empty JM also drops the separating blank, so one space follows 8.000; the G3
             // case above, with a unit of blanks, keeps two.
             d.JM = "";
             ilosc("9")(u, d);
         },
         {2},
         brak,
         "Na stanie znajduje się tylko 8.000 wybranego towaru.",
         true},
        {"discount above 100",
         {{"S1", 23, 2}},
         brak,
         1,
         [](Sterownik& u, EdycjaTowarowSzablonu& d) {
             u.wpisz("Rabat", "150");
             u.nacisnij("OK");
             // Checked inside the action, while the refused dialog is still open: focus must
             // return to the field at fault.
             EXPECT_EQ(u.fokus(), d.Pole[P::RABAT]);
         },
         {2},
         brak,
         "Rabat musi mieścić się w przedziale od 0 do 100.",
         true},
        {"discount below 0",
         {{"S1", 23, 2}},
         brak,
         1,
         [](Sterownik& u, EdycjaTowarowSzablonu&) {
             u.wpisz("Rabat", "-5");
             u.nacisnij("OK");
         },
         {2},
         brak,
         "Rabat musi mieścić się w przedziale od 0 do 100.",
         true},
        {"exempt line brings its basis",
         {{"S1", -1, 1}},
         brak,
         1,
         [](Sterownik& u, EdycjaTowarowSzablonu& d) {
             // Ends up in the header as type 2 together with the typed text, although both are
             // entered on a line.
             u.wybierz(d.Pole[P::TYP_ZWOLNIENIA], "inna podstawa prawna");
             u.wpisz(d.Pole[P::PODSTAWA_ZWOLNIENIA], "art. 113");
             u.nacisnij("OK");
         },
         {1},
         {2, "art. 113"},
         ""},
        {"no exempt line left",
         {{"S1", -1, 1}},
         stara,
         1,
         [](Sterownik& u, EdycjaTowarowSzablonu&) {
             // The only exempt line turns taxable, so the header's {1, "stara"} must be reset to
             // {0, ""}.
             u.wybierz("Stawka VAT", "23%");
             u.nacisnij("OK");
         },
         {1},
         brak,
         ""},
        {"a net line beside an exempt one", {{"S1", 23, 1}, {"S1", -1, 1}}, stara, 1, ok, {1, 1}, stara, ""},
        {"the last exempt line deleted", {{"S1", 23, 1}, {"S1", -1, 1}}, stara, 2, ilosc("0"), {1}, brak, ""},
        {"one of two exempt lines deleted", {{"S1", -1, 1}, {"S1", -1, 1}}, stara, 1, nullptr, {1}, stara, ""},
        {"the only exempt line deleted", {{"S1", 23, 1}, {"S1", -1, 1}}, stara, 2, nullptr, {1}, brak, ""},
    };
    for (const Przypadek& p : przypadki) {
        SCOPED_TRACE(p.nazwa);
        szablon(p.linie, p.przed);
        // Added before the dialog opens. Deleting one of two lines is still allowed then; deleting
        // the only one is refused with W_UZYCIU.
        if (p.wUzyciu) dodajRekord("ABONR", {{"NUMER", 1}, {"NAZWA_SZ", SZABLON}});
        // An empty std::function tests false, so a case with nullptr as its action opens in delete
        // mode, which finishes without any input.
        auto d = otworz(p.pozycja, !p.akcja);
        if (p.akcja) {
            // The driver acts on the active window, so going on with another one in front would
            // press the wrong buttons.
            ASSERT_EQ(s.aktywne(), d);
            p.akcja(s, *d);
        }
        EXPECT_EQ(ilosci(), p.po);
        EXPECT_EQ(podstawa(), p.podstawaPo);
        EXPECT_EQ(s.ostatniKomunikat(), p.komunikat);
        EXPECT_EQ(!d->isDestroyed(), p.otwarte);
        // Row n is still line n.
        EXPECT_EQ(przegladarka->iloscWierszy(), static_cast<long>(std::max<std::size_t>(p.po.size(), 1)));
        // An empty browser still counts one row, hence the max with 1 above; jestPusta() tells
        // that row from a real line.
        EXPECT_EQ(p.po.empty(), przegladarka->jestPusta());
        // Dialogs that refused the input are still open and must go before the leak check. This
        // comes after the comparisons, so it cannot affect them.
        if (!d->isDestroyed()) s.nacisnij("Anuluj");
        expectNoLeaks();

        // SetUp runs once for the whole table, so each case clears its message, browser and
        // records itself; otherwise the next would see an old message or extra lines.
        Messages::instance().clear();
        przegladarka->destroy();
        XQLDELETE("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value(SZABLON)});
        XQLDELETE("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value(SZABLON)});
        XQLDELETE("FROM ABONR WHERE NAZWA_SZ={1}", {Value(SZABLON)});
    }
}

// Covers a line whose goods are locked elsewhere, positions outside the template, a template
// without lines and an unknown name. Each must leave no window, no message and no change.
TEST_F(LiniaSzablonu_, NothingOpensOrIsWrittenWithoutItsLineOrSection) {
    szablon({{"S1", 23, 0}, {"G1", 23, 2}}, {0, ""});
    // The section has to be held by a second session, so that the dialog meets a foreign holder.
    // The text must match the section name the dialog enters, index and warehouse included.
    auto inna = Tables::instance().session().another();
    ASSERT_TRUE(inna->enterSection("Zmiana stanu towaru \"G1\" z magazynu \"01\""));
    // Position 2 is the locked G1 line, 3 lies past the end and 0 before the start; true asks for
    // deletion.
    for (auto [pozycja, usun] :
         {std::pair{2L, false}, std::pair{2L, true}, std::pair{3L, false}, std::pair{3L, true}, std::pair{0L, true}}) {
        SCOPED_TRACE(pozycja);
        auto d = otworz(pozycja, usun);
        EXPECT_EQ(s.okno(TYTUL), nullptr);
        d->destroy(true);
        // The 0 of the first line must survive as well: a failed opening may not clean up
        // unfinished lines.
        EXPECT_EQ(ilosci(), (std::vector<double>{0, 2}));
        EXPECT_EQ(przegladarka->iloscWierszy(), 2);
    }
    EXPECT_TRUE(s.komunikaty().empty());
    expectNoLeaks();
    inna->leaveSection("Zmiana stanu towaru \"G1\" z magazynu \"01\"");
    // A template without lines, and none at all.
    XQLDELETE("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value(SZABLON)});
    // A null control shows that the dialog's fields were never built.
    EXPECT_EQ(otworz(1)->Pole[P::CENA], nullptr);
    EXPECT_EQ(EdycjaTowarowSzablonu::nowy("Nie ma", 1)->Pole[P::CENA], nullptr);
    // The one window left is okno from SetUp.
    EXPECT_TRUE(Pulpit::instance().okna().size() == 1);
    expectNoLeaks();
}

TEST_F(LiniaSzablonu_, OpensOnTheLineAndItsGoodsAndHoldsTheSection) {
    szablon({{"G1", 23, 2}}, {0, ""});
    // The line made by szablon() is replaced because Linia cannot carry a discount, name or
    // description of its own; header and browser stay.
    XQLDELETE("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value(SZABLON)});
    dodajRekord("SZABLONT", {{"NAZWA_SZ", SZABLON},
                             {"MAGAZYN", "01"},
                             {"INDEX", "G1"},
                             {"NAZWA", "Papier"},
                             {"OPIS", "A4"},
                             {"JM", "szt."},
                             {"CENA", 100},
                             {"RABAT", 15},
                             {"ILOSC", 2},
                             {"STAWKAVAT", 23}});
    auto d = otworz(1);
    EXPECT_EQ(s.aktywne(), d);
    EXPECT_EQ(s.fokus(), d->Pole[P::CENA]);
    EXPECT_EQ(trim(s.tekst("Jednostka miary")), "szt.");
    EXPECT_EQ(s.tekst("Typ"), "Towar");
    // NAZWA and OPIS are shown joined. A name typed later goes to NAZWA alone, and OPIS stays
    // "A4".
    EXPECT_EQ(s.tekst("Nazwa"), "Papier / A4");
    EXPECT_EQ(s.tekst("Ost. cena zak. netto"), "50,00");
    EXPECT_EQ(s.tekst("Narzut"), "20,00 %");
    EXPECT_EQ(s.tekst("Dostępny stan"), "8,000 jm.");
    // The discounted price, shown in the template's currency ("zł " for a blank one), follows the
    // price and the discount when either is left.
    EXPECT_EQ(s.tekst("Cena sprzedaży netto"), "100,00");
    EXPECT_EQ(s.tekst("Cena z rabatem"), "85,00 zł");
    s.wpisz("Cena sprzedaży netto", "200");
    s.wpisz("Rabat", "10");
    // Still 200 less the old 15%: the price field has been left, but the discount just typed has
    // not.
    EXPECT_EQ(s.tekst("Cena z rabatem"), "170,00 zł");
    // Clicking elsewhere leaves the discount field, and only then does 10% apply: 200 - 20 = 180.
    s.kliknij("Ilość");
    EXPECT_EQ(s.tekst("Cena z rabatem"), "180,00 zł");
    EXPECT_EQ(Tables::instance().session().heldSections(),
              std::vector<std::string>{"section Zmiana stanu towaru \"G1\" z magazynu \"01\""});

    // A name of blanks counts as empty; the dialog stays open, so the test can correct it and go
    // on.
    s.wpisz("Nazwa", " ");
    s.nacisnij("OK");
    EXPECT_EQ(s.ostatniKomunikat(), "Proszę wypełnić pole nazwy towaru");
    s.wpisz("Nazwa", "Papier ksero");
    // F2 confirms just as OK does.
    EXPECT_TRUE(s.klawisz(Klawisz::F2));
    EXPECT_TRUE(d->isDestroyed());
    auto linia = rekordy("SZABLONT").at(0);
    EXPECT_EQ(trim(linia.at("NAZWA").text()), "Papier ksero");
    EXPECT_EQ(linia.at("OPIS"), Value("A4"));
    EXPECT_EQ(linia.at("CENA"), Value(200.0));
    EXPECT_EQ(linia.at("RABAT"), Value(10.0));
    EXPECT_EQ(linia.at("ILOSC"), Value(2.0));
    // The browser shows the new values without the test refreshing it: 200 less 10% is 180, times
    // 2 is 360.
    EXPECT_EQ(wierszeWidoku(s, przegladarka).at(0), "1|01|G1|200,00|10|180,00|2,000|szt.|360,00|23%|Papier ksero");
    EXPECT_TRUE(Tables::instance().session().heldSections().empty());
    expectNoLeaks();
}

TEST_F(LiniaSzablonu_, ExemptRateShowsTheBasisAndOtherRatesHideIt) {
    szablon({{"S1", 23, 1}}, {1, "dyrektywa"});
    // Set to show that the header's own "dyrektywa" takes precedence over the company's text.
    UstawZmiennaPubliczna("oFirma.PodstawaZwolnieniaZVAT", "ustawa domyślna");
    auto d = otworz(1);
    EXPECT_FALSE(d->oPodstawaZwolnieniaZVAT->isVisible());
    s.wybierz("Stawka VAT", "zw");
    EXPECT_TRUE(d->oPodstawaZwolnieniaZVAT->isVisible());
    // The control's value is one above the stored type: header type 1 shows as 2, and type 0 as 1.
    EXPECT_EQ(s.wartosc(d->Pole[P::TYP_ZWOLNIENIA]), Value(2));
    EXPECT_EQ(s.wartosc(d->Pole[P::PODSTAWA_ZWOLNIENIA]), Value("dyrektywa"));
    s.wybierz("Stawka VAT", "8%");
    EXPECT_FALSE(d->oPodstawaZwolnieniaZVAT->isVisible());
    EXPECT_EQ(s.wartosc(d->Pole[P::TYP_ZWOLNIENIA]), Value(1));
    EXPECT_EQ(s.wartosc(d->Pole[P::PODSTAWA_ZWOLNIENIA]), Value(""));
    // The driver refuses to type into a hidden field, and the exception confirms that the user
    // cannot reach it.
    EXPECT_THROW(s.wpisz(d->Pole[P::PODSTAWA_ZWOLNIENIA], "x"), BladSterownika);
    s.nacisnij("Anuluj");

    // A header without a basis gives the company's; a company that is no VAT payer has every line exempt.
    XQLDELETE("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value(SZABLON)});
    dodajRekord("SZABLONF", {{"NAZWA_SZ", SZABLON}, {"PODZWO_T", 0}, {"PODZWO_F", ""}});
    UstawZmiennaPubliczna("oFirma.CzyWVAT", false);
    d = otworz(1);
    EXPECT_FALSE(d->Pole[P::STAWKA_VAT]->isEnabled());
    EXPECT_TRUE(d->oPodstawaZwolnieniaZVAT->isVisible());
    EXPECT_EQ(s.wartosc(d->Pole[P::PODSTAWA_ZWOLNIENIA]), Value("ustawa domyślna"));
    EXPECT_NO_THROW(s.pole("Cena sprzedaży"));
    s.nacisnij("OK");
    // The stored rate was 23; confirming rewrites it as exempt although the rate field was
    // disabled.
    EXPECT_EQ(rekordy("SZABLONT").at(0).at("STAWKAVAT"), Value(-1.0));
    EXPECT_EQ(podstawa(), (Podstawa{0, "ustawa domyślna"}));
    expectNoLeaks();
}

// The template is gross and the rate is changed before any price is fetched, so the prices must
// use the 8% on screen and not the stored 23%.
TEST_F(LiniaSzablonu_, PreferredPriceAndSalePriceFollowTheRateChosenAndTheTemplate) {
    szablon({{"S1", 23, 1}}, {0, ""}, true);
    auto d = otworz(1);
    s.wybierz("Stawka VAT", "8%");
    s.nacisnij(d->Pole[P::PRZYCISK_CENY]);
    auto wybor = std::dynamic_pointer_cast<WyborCenyPreferowanej>(s.aktywne());
    ASSERT_TRUE(wybor);
    EXPECT_EQ(wierszeWidoku(s, wybor->oPrzegladarka),
              (std::vector<std::string>{"Detaliczna|108,00", "Hurtowa|97,20", "Specjalna|86,40", "Eksportowa|75,60"}));
    // Row 2 is "Hurtowa": 90 net, 97.20 with 8%.
    s.wybierzWiersz(wybor->oPrzegladarka, 2);
    EXPECT_EQ(s.aktywne(), d);
    EXPECT_EQ(s.fokus(), d->Pole[P::CENA]);
    EXPECT_EQ(s.wartosc("Cena sprzedaży brutto"), Value(97.2));
    // Leaving the chooser with "Anuluj" must keep the price picked before.
    s.nacisnij(d->Pole[P::PRZYCISK_CENY]);
    s.nacisnij("Anuluj");
    EXPECT_EQ(s.wartosc("Cena sprzedaży brutto"), Value(97.2));

    // From the purchase price 50 and the markup 20: gross at the rate chosen for a gross template,
    // net for a net one, whatever the host sells in.
    d->obliczCeneSprzedazy();
    // 50 plus 20% is 60, and 8% on top gives 64.80.
    EXPECT_EQ(s.wartosc("Cena sprzedaży brutto"), Value(64.8));
    // The dialog's flag and the public variable are set to opposite values, so the 60 below can
    // only come from the dialog's own. The field is still found as "brutto", since its label does
    // not follow the flag.
    d->CenyBrutto = false;
    UstawZmiennaPubliczna("CenyBrutto", true);
    d->obliczCeneSprzedazy();
    EXPECT_EQ(s.wartosc("Cena sprzedaży brutto"), Value(60.0));
    s.nacisnij("Anuluj");
    expectNoLeaks();
}

}  // namespace
