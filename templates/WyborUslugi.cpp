/*
 * Shows the goods browser in a window for picking a service and puts the chosen one into the
 * template editor. otworz builds and shows the window; wybierz remembers the row, has the editor
 * insert the service, closes the window and then opens the new line for editing. The window's
 * callbacks share ownership of the picker, while the editor is held weakly and may be gone when a
 * callback runs. The sort order and the last record are kept between openings.
 */
#include "templates/WyborUslugi.h"

#include "host/biblioteki/OKNOWYBORUTOWARU.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUTOWARU.h"
#include "host/biblioteki/ZmienMagazyn.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"
#include "templates/EdycjaSzablonuFaktury.h"

// One memory for all pickers of the running program: bOnReIndex stores the order in it, wybierz
// the record, and zbuduj reads both.
PamiecWyboru& WyborUslugi::pamiec() {
    static PamiecWyboru p = PAMIEC_POCZATKOWA;
    return p;
}

std::shared_ptr<WyborUslugi> WyborUslugi::otworz(const std::shared_ptr<EdycjaSzablonuFaktury>& edytor,
                                                 const std::string& waluta, double kurs) {
    auto w = std::make_shared<WyborUslugi>();
    w->edytor_ = edytor;
    w->cWaluta = waluta;
    w->nKurs = kurs;
    // Done after make_shared and not in a constructor, because zbuduj calls shared_from_this,
    // which needs an owner to exist.
    w->zbuduj();
    return w;
}

void WyborUslugi::zbuduj() {
    auto edytor = edytor_.lock();
    auto ja = shared_from_this();
    okno_ = OKNOWYBORUTOWARU::nowy({790, 480}, "Wybierz usługę");
    okno_->create();
    const Rozmiar r = okno_->drawingAreaCurrentSize();
    przegladarka_ = PRZEGLADARKAWYBORUTOWARU::nowy(okno_->drawingArea(), Value(), Punkt{10, 70},
                                                   Rozmiar{r.w - 20, r.h - 80}, "USŁUGI", edytor->samo());
    przegladarka_->create();
    // Closing the window passes true to zamknij, whereas the cancel button and wybierz pass no
    // value.
    okno_->close = [ja] { ja->zamknij(true); };

    dodajKolumny();
    if (!ZmiennaPubliczna("Opcje.tabelaBezKoloru").logical() && !SIEC::wersjaSieciowa())
        przegladarka_->ColorBlock = [ja] { return ja->kolory(); };

    przegladarka_->itemSelected = [ja] { ja->wybierz(); };
    // Set before Indeksuj is called below, which starts from the remembered order.
    przegladarka_->bOnReIndex = [ja] { pamiec().nIndeks = ja->przegladarka_->nIndeks; };
    przegladarka_->onSetInputFocus = [ja] {
        // Each time the browser gets the focus the editor is asked to bring it up to date;
        // lMaintainPosition applies to one such update and is then cleared.
        if (auto e = ja->edytor_.lock())
            e->aktualizujPrzegladarkeWyboruTowarow(ja->przegladarka_, ja->okno_, ja->lMaintainPosition);
        ja->lMaintainPosition = false;
    };
    przegladarka_->Indeksuj(pamiec().nIndeks);

    dodajPrzyciski();

    okno_->odczytajUstawienia(KLUCZ_USTAWIEN, przegladarka_);
    okno_->onDestroy = [ja] { ja->okno_->zapiszUstawienia(KLUCZ_USTAWIEN, ja->przegladarka_); };
    okno_->onSetInputFocus = [ja] { ustawFokus(ja->przegladarka_); };
    okno_->drawingArea()->resize = [ja](Rozmiar, Rozmiar) {
        const Rozmiar teraz = ja->okno_->drawingAreaCurrentSize();
        ja->przegladarka_->setSize({teraz.w - 20, teraz.h - 110});
        ja->ramka_->setPos();
    };

    przegladarka_->configure();
    przegladarka_->przeskalujProporcjonalnie(2, true);
    edytor->aktualizujPrzegladarkeWyboruTowarow(przegladarka_, okno_, false);
    if (ZmiennaPubliczna("Opcje.ZapamietajPozycjeWyboruTowaru").logical())
        przegladarka_->pozycjaPoczatkowa(pamiec().nRekord);
    okno_->show();
    ustawFokus(przegladarka_);
}

void WyborUslugi::dodajKolumny() {
    auto edytor = edytor_.lock();
    std::weak_ptr<EdycjaSzablonuFaktury> e = edytor;
    auto ja = shared_from_this();
    // Price levels count from 1: level 2 takes element 1 of the list as the heading. A level below
    // 1 or beyond the list, or a public variable that is not a list, gives an empty heading.
    const int poziom = static_cast<int>(edytor->preferowanaCena());
    const Value& ceny = ZmiennaPubliczna("aCenySprzedazy");
    const std::string nazwaCeny =
        ceny.isList() && ceny.list()->size() >= static_cast<std::size_t>(poziom) && poziom >= 1
            ? (*ceny.list())[static_cast<std::size_t>(poziom - 1)].text()
            : "";
    przegladarka_->addColumn(BLOKPOLA("INDEX"), 20, "Indeks", "C", Value(), 6);
    przegladarka_->addColumn(BLOKPOLA("NAZWA"), 50, "Nazwa", "C", Value(), 4);
    przegladarka_->addColumn(
        [ja, e, poziom] {
            // The column holds the editor weakly; once it is gone the cell is empty.
            auto ed = e.lock();
            if (!ed) return Value();
            // The browser's work area is made current before the editor works out the price, since
            // another area may be selected when the cell is drawn.
            DbSelect(ja->przegladarka_->WorkSpace);
            return Value(ed->CenaKontrahenta(Value(poziom), ja->cWaluta, ja->nKurs));
        },
        14, nazwaCeny, "N");
    przegladarka_->addColumn(BLOKPOLA("JM"), 10, "JM", "C");
    przegladarka_->addColumn(BLOKPOLA("stawkaVat(STAWKAVAT)", "N"), 9, "Stawka VAT", "N");
}

void WyborUslugi::dodajPrzyciski() {
    auto ja = shared_from_this();
    ramka_ = RAMKAPRZYCISKOW::nowy(okno_->drawingArea());
    ramka_->dodaj("Wybierz", 9, 793, [ja] { ja->wybierz(); })->skrotKlawiszowy(Klawisz::F2);
    ramka_->dodaj("Nowy", 6, 794, [ja] { ja->przegladarka_->nowy(); })->skrotKlawiszowy(Klawisz::F3);
    ramka_->dodaj("Edytuj", 8, 795, [ja] { ja->przegladarka_->edytuj(); })->skrotKlawiszowy(Klawisz::F4);
    ramka_
        ->dodaj(
            "Wyszukaj", 5, 796,
            [ja] {
                auto b = ja->przegladarka_;
                DbSelect(b->WorkSpace);
                OknoSzukania::nowy({"INDEX", "NAZWA", "SWW"}, {"Indeks", "Nazwa", "Sybol PKWiU/PKOB"}, b->WorkSpace, b);
            })
        ->skrotKlawiszowy(Klawisz::F7);
    ramka_->dodaj("Magazyn", 85, 1013, [] { ZmienMagazyn(); })->skrotKlawiszowy(Klawisz::F9);
    ramka_->dodaj("Anuluj", 24, 797, [ja] { ja->zamknij(); })->skrotKlawiszowy(Klawisz::F10);
    ramka_->rozmiesc();
}

std::optional<Kolory> WyborUslugi::kolory() {
    auto e = edytor_.lock();
    if (!e) return std::nullopt;
    // Compares the price for the current row with the preferred level: 1 gives a red shade, -1 a
    // blue one, and any other result keeps the default colours.
    nRelation = e->CenaKontrahentaJestPreferowana(Value(e->preferowanaCena()));
    if (nRelation == 1) return Kolory{std::nullopt, RGB(255, 60, 60)};
    if (nRelation == -1) return Kolory{std::nullopt, RGB(60, 60, 255)};
    return std::nullopt;
}

void WyborUslugi::wybierz() {
    auto e = edytor_.lock();
    DbSelect(przegladarka_->WorkSpace);
    // The position and the fields below are read before zamknij, which closes the browser's work
    // area.
    pamiec().nRekord = przegladarka_->pozycja();
    bool wstawiono = false;
    // With the cursor past the last record, or with the editor gone, nothing is inserted, yet the
    // window still closes.
    if (!Eof() && e) wstawiono = e->WstawTowar(FieldGet("MAGAZYN").text(), FieldGet("INDEX").text(), nKurs);
    zamknij();
    // Nothing inserted, nothing to price: the last line is another one, confirmed already.
    if (wstawiono && e) e->edytujDodanaUsluge();
}

void WyborUslugi::zamknij(std::optional<bool> wszystkie) {
    // A second call finds the window destroyed and does nothing, so the work area is not closed
    // twice.
    if (okno_->isDestroyed()) return;
    // ZamknijZbior is given no area, so the browser's own has to be the current one.
    DbSelect(przegladarka_->WorkSpace);
    ZamknijZbior(wszystkie);
    okno_->destroy();
}
