/*
 * Shows a window in which the user picks a service for the invoice template being edited. otworz
 * stores the editor, currency and rate, and zbuduj creates the window, browser, columns and
 * buttons and connects their callbacks. Choosing a row runs wybierz, which inserts the service
 * through the editor, closes the window and then opens the new line for editing. The callbacks
 * hold this object strongly, while it refers to the window, browser and editor weakly, so those
 * are locked at each use.
 */
#include "templates/WyborUslugi.h"

#include "host/biblioteki/OKNOWYBORUTOWARU.h"
#include "host/biblioteki/OknoZmianyMagazynu.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUTOWARU.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"
#include "templates/EdycjaSzablonuFaktury.h"

// One memory shared by all windows of this kind until the program ends; it carries the sort order
// and the last chosen record from one opening to the next.
PamiecWyboru& WyborUslugi::pamiec() {
    static PamiecWyboru p = PAMIEC_POCZATKOWA;
    return p;
}

// Building is a separate step because zbuduj calls shared_from_this, which works only once a
// shared_ptr owns the object. The fields are set first since zbuduj reads the editor.
std::shared_ptr<WyborUslugi> WyborUslugi::otworz(const std::shared_ptr<EdycjaSzablonuFaktury>& edytor,
                                                 const std::string& waluta, double kurs) {
    auto w = std::make_shared<WyborUslugi>();
    w->edytor_ = edytor;
    w->cWaluta = waluta;
    w->nKurs = kurs;
    w->zbuduj();
    return w;
}

// The editor must still exist here: it is used without a test, unlike in the callbacks, which may
// run after it has gone.
void WyborUslugi::zbuduj() {
    auto edytor = edytor_.lock();
    auto ja = shared_from_this();
    auto okno = OKNOWYBORUTOWARU::nowy({790, 480}, "Wybierz usługę");
    okno_ = okno;
    okno->create();
    const Rozmiar r = okno->drawingAreaCurrentSize();
    auto przegladarka = PRZEGLADARKAWYBORUTOWARU::nowy(okno->drawingArea(), Value(), Punkt{10, 70},
                                                       Rozmiar{r.w - 20, r.h - 80}, "USŁUGI", edytor->samo());
    przegladarka_ = przegladarka;
    przegladarka->create();
    okno->close = [ja] { ja->zamknij(true); };

    dodajKolumny();
    if (!ZmiennaPubliczna("Opcje.tabelaBezKoloru").logical() && !SIEC::wersjaSieciowa())
        przegladarka->ColorBlock = [ja] { return ja->kolory(); };

    przegladarka->itemSelected = [ja] { ja->wybierz(); };
    przegladarka->bOnReIndex = [ja] { pamiec().nIndeks = ja->przegladarka()->nIndeks; };
    // lMaintainPosition applies to one refresh: the next time the browser gets the focus it is
    // passed on and then cleared.
    przegladarka->onSetInputFocus = [ja] {
        if (auto e = ja->edytor_.lock())
            e->aktualizujPrzegladarkeWyboruTowarow(ja->przegladarka(), ja->okno(), ja->lMaintainPosition);
        ja->lMaintainPosition = false;
    };
    // Done after bOnReIndex is set and with the order remembered from the previous window.
    przegladarka->Indeksuj(pamiec().nIndeks);

    dodajPrzyciski();

    okno->odczytajUstawienia(KLUCZ_USTAWIEN, przegladarka);
    okno->onDestroy = [ja] { ja->okno()->zapiszUstawienia(KLUCZ_USTAWIEN, ja->przegladarka()); };
    okno->onSetInputFocus = [ja] { ustawFokus(ja->przegladarka()); };
    okno->drawingArea()->resize = [ja](Rozmiar, Rozmiar) {
        const Rozmiar teraz = ja->okno()->drawingAreaCurrentSize();
        // The browser starts at 70, so a drawing area of 790 by 480 gives it 770 by 370, ending at
        // 440 with 40 left below.
        ja->przegladarka()->setSize({teraz.w - 20, teraz.h - 110});
        ja->ramka_.lock()->setPos();
    };

    przegladarka->configure();
    przegladarka->przeskalujProporcjonalnie(2, true);
    edytor->aktualizujPrzegladarkeWyboruTowarow(przegladarka, okno, false);
    // The remembered record is applied after the editor's refresh of the browser, so that the
    // refresh doesn't come in between and move it.
    if (ZmiennaPubliczna("Opcje.ZapamietajPozycjeWyboruTowaru").logical())
        przegladarka->pozycjaPoczatkowa(pamiec().nRekord);
    okno->show();
    ustawFokus(przegladarka);
}

void WyborUslugi::dodajKolumny() {
    auto edytor = edytor_.lock();
    std::weak_ptr<EdycjaSzablonuFaktury> e = edytor;
    auto ja = shared_from_this();
    // Levels count from 1 and the list of names from 0: level 2 takes element 1. Level 0, or one
    // beyond the list, leaves the heading blank. The level is fixed when the columns are built, so
    // the heading and the prices below it agree.
    const int poziom = static_cast<int>(edytor->preferowanaCena());
    const Value& ceny = ZmiennaPubliczna("aCenySprzedazy");
    const std::string nazwaCeny =
        ceny.isList() && ceny.list()->size() >= static_cast<std::size_t>(poziom) && poziom >= 1
            ? (*ceny.list())[static_cast<std::size_t>(poziom - 1)].text()
            : "";
    auto przegladarka = przegladarka_.lock();
    przegladarka->addColumn(BLOKPOLA("INDEX"), 20, "Indeks", "C", Value(), 6);
    przegladarka->addColumn(BLOKPOLA("NAZWA"), 50, "Nazwa", "C", Value(), 4);
    przegladarka->addColumn(
        [ja, e, poziom] {
            auto ed = e.lock();
            if (!ed) return Value();
            // Another work area may be current when the cell is drawn, so the browser's own is
            // selected before the price is asked for.
            DbSelect(ja->przegladarka()->WorkSpace);
            return Value(ed->CenaKontrahenta(Value(poziom), ja->cWaluta, ja->nKurs));
        },
        14, nazwaCeny, "N");
    przegladarka->addColumn(BLOKPOLA("JM"), 10, "JM", "C");
    przegladarka->addColumn(BLOKPOLA("stawkaVat(STAWKAVAT)", "N"), 9, "Stawka VAT", "N");
}

void WyborUslugi::dodajPrzyciski() {
    auto ja = shared_from_this();
    auto ramka = RAMKAPRZYCISKOW::nowy(okno()->drawingArea());
    ramka_ = ramka;
    ramka->dodaj("Wybierz", 9, 793, [ja] { ja->wybierz(); })->skrotKlawiszowy(Klawisz::F2);
    ramka->dodaj("Nowy", 6, 794, [ja] { ja->przegladarka()->nowy(); })->skrotKlawiszowy(Klawisz::F3);
    ramka->dodaj("Edytuj", 8, 795, [ja] { ja->przegladarka()->edytuj(); })->skrotKlawiszowy(Klawisz::F4);
    ramka
        ->dodaj(
            "Wyszukaj", 5, 796,
            [ja] {
                auto b = ja->przegladarka();
                DbSelect(b->WorkSpace);
                OknoSzukania::nowy({"INDEX", "NAZWA", "SWW"}, {"Indeks", "Nazwa", "Sybol PKWiU/PKOB"}, b->WorkSpace, b);
            })
        ->skrotKlawiszowy(Klawisz::F7);
    ramka->dodaj("Magazyn", 85, 1013, [] { ZmienMagazyn(); })->skrotKlawiszowy(Klawisz::F9);
    ramka->dodaj("Anuluj", 24, 797, [ja] { ja->zamknij(); })->skrotKlawiszowy(Klawisz::F10);
    ramka->rozmiesc();
}

// A relation of 1 gives red, -1 gives blue, and anything else, or an editor that has gone, keeps
// the default colours.
std::optional<Kolory> WyborUslugi::kolory() {
    auto e = edytor_.lock();
    if (!e) return std::nullopt;
    nRelation = e->CenaKontrahentaJestPreferowana(Value(e->preferowanaCena()));
    if (nRelation == 1) return Kolory{std::nullopt, RGB(255, 60, 60)};
    if (nRelation == -1) return Kolory{std::nullopt, RGB(60, 60, 255)};
    return std::nullopt;
}

// The order matters: the record position and the fields are read while the browser's work area is
// open, zamknij then closes it, and the line editor opens last. At the end of the file nothing is
// inserted, but the window still closes.
void WyborUslugi::wybierz() {
    auto e = edytor_.lock();
    auto przegladarka = przegladarka_.lock();
    if (!przegladarka) return;
    DbSelect(przegladarka->WorkSpace);
    pamiec().nRekord = przegladarka->pozycja();
    bool wstawiono = false;
    if (!Eof() && e) wstawiono = e->WstawTowar(FieldGet("MAGAZYN").text(), FieldGet("INDEX").text(), nKurs);
    zamknij();
    // Nothing inserted, nothing to price: the last line is another one, confirmed already.
    if (wstawiono && e) e->edytujDodanaUsluge();
}

void WyborUslugi::zamknij(std::optional<bool> wszystkie) {
    auto okno = okno_.lock();
    auto przegladarka = przegladarka_.lock();
    // A window already destroyed is left alone, so a second call doesn't close a work area again.
    if (!okno || okno->isDestroyed() || !przegladarka) return;
    // ZamknijZbior is given no work area, so the browser's is made current first; otherwise it
    // could act on a different one.
    DbSelect(przegladarka->WorkSpace);
    ZamknijZbior(wszystkie);
    okno->destroy();
}
