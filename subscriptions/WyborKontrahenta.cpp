#include "subscriptions/WyborKontrahenta.h"

#include <cmath>
#include <optional>

#include "host/biblioteki/PRZEGLADARKAWYBORUKONTRAHENTA.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"
#include "subscriptions/EdycjaAbonamentu.h"

namespace {

// A column of the chooser that shows a field of the customer table.
struct KolumnaKontrahenta {
    const char* pole;
    int szerokosc;
    const char* naglowek;
    const char* typ;
    std::optional<int> porzadek;
};

const KolumnaKontrahenta KOLUMNY_KONTRAHENTA[] = {
    {"NAZWA_SKR", 25, "Nazwa\rskrócona", "C", 1},
    {"ADRES", 30, "Adres", "", std::nullopt},
    {"KOD", 6, "Kod\rpocztowy", "", std::nullopt},
    {"MIASTO", 25, "Miejscowość", "C", 4},
    {"NIP_KOD", 2, "Kod", "C", std::nullopt},
    {"NIP", 13, "NIP", "C", 5},
    {"TELEFON", 40, "Telefon", "", std::nullopt},
    {"EMAIL", 20, "E-mail", "", std::nullopt},
    {"OSOBA_FAKT", 40, "Osoba upoważniona do\rodbioru faktur", "", std::nullopt},
};

// The name of the current customer's preferred sale price list; nothing unless PREF_CENA names one
// of the price lists, since it indexes their names.
Value nazwaCenyPreferowanej() {
    const Value cena = FieldGet("PREF_CENA");
    const Value& ceny = ZmiennaPubliczna("aCenySprzedazy");
    if (!cena.isNumber() || !ceny.isList()) return Value();
    const double n = cena.number();
    if (n < 0 || n >= 4 || n != std::floor(n) || n >= static_cast<double>(ceny.list()->size())) return Value();
    return (*ceny.list())[static_cast<std::size_t>(n)];
}

}  // namespace

PamiecWyboru& WyborKontrahenta::pamiec() {
    static PamiecWyboru p = PAMIEC_POCZATKOWA;
    return p;
}

std::shared_ptr<WyborKontrahenta> WyborKontrahenta::otworz(const std::shared_ptr<EdycjaAbonamentu>& edytor) {
    auto w = std::make_shared<WyborKontrahenta>();
    w->edytor_ = edytor;
    w->zbuduj(*edytor);
    return w;
}

void WyborKontrahenta::zbuduj(EdycjaAbonamentu& edytor) {
    auto ja = shared_from_this();
    auto okno = OknoModalne::nowy({790, 480}, "Wybierz kontrahenta");
    okno_ = okno;
    edytor.oOkno = okno;
    okno->create();
    const Rozmiar obszar = okno->drawingAreaCurrentSize();
    auto p = PRZEGLADARKAWYBORUKONTRAHENTA::nowy(okno->drawingArea(), Value(), Punkt{10, 65},
                                                 Rozmiar{obszar.w - 20, obszar.h - 75});
    przegladarka_ = p;
    p->create();
    p->wiersze = 2;
    dodajKolumny();

    p->itemSelected = [ja] { ja->wybierzZListy(); };
    p->bOnReIndex = [ja] {
        if (auto b = ja->przegladarka()) pamiec().nIndeks = b->nIndeks;
    };
    p->onSetInputFocus = [ja] {
        if (auto b = ja->przegladarka()) b->refreshAll();
    };
    p->Indeksuj(pamiec().nIndeks);

    dodajPrzyciski();

    okno->odczytajUstawienia(KLUCZ_USTAWIEN, p);
    okno->onDestroy = [ja] {
        if (auto o = ja->okno()) o->zapiszUstawienia(KLUCZ_USTAWIEN, ja->przegladarka());
    };
    okno->onSetInputFocus = [ja] { ustawFokus(ja->przegladarka()); };
    // The title bar's close takes the way of "Anuluj": the table closes and oOkno lets the window go.
    okno->close = [ja] { ja->anuluj(); };

    p->configure();
    p->przeskalujProporcjonalnie(1, true);
    p->refreshAll(Value(), Value(), Value(), Value(true));
    if (ZmiennaPubliczna("Opcje.ZapamietajPozycjeWyboruTowaru").logical()) p->pozycjaPoczatkowa(pamiec().nRekord);
    okno->show();
    ustawFokus(p);
}

void WyborKontrahenta::dodajKolumny() {
    auto p = przegladarka();
    for (const KolumnaKontrahenta& k : KOLUMNY_KONTRAHENTA)
        p->addColumn(BLOKPOLA(k.pole, "C"), k.szerokosc, k.naglowek, k.typ, Value(), k.porzadek);
    p->addColumn(nazwaCenyPreferowanej, 16, "Preferowana\rcena sprzedaży", "N");
}

void WyborKontrahenta::dodajPrzyciski() {
    auto ja = shared_from_this();
    auto ramka = RAMKAPRZYCISKOW::nowy(okno()->drawingArea());
    ramka->dodaj("Wybierz", 9, 793, [ja] { ja->wybierz(); })->skrotKlawiszowy(Klawisz::F2);
    ramka
        ->dodaj("Nowy", 6, 794,
                [ja] {
                    if (auto b = ja->przegladarka()) b->nowy();
                })
        ->skrotKlawiszowy(Klawisz::F3);
    ramka
        ->dodaj("Edytuj", 8, 795,
                [ja] {
                    if (auto b = ja->przegladarka()) b->edytuj();
                })
        ->skrotKlawiszowy(Klawisz::F4);
    ramka
        ->dodaj("Wyszukaj", 5, 796,
                [ja] {
                    if (auto b = ja->przegladarka()) b->wyszukaj();
                })
        ->skrotKlawiszowy(Klawisz::F7);
    ramka->dodaj("Anuluj", 24, 797, [ja] { ja->anuluj(); })->skrotKlawiszowy(Klawisz::F10);
    ramka->rozmiesc();
}

void WyborKontrahenta::dlaEdytora(const std::function<void(EdycjaAbonamentu&, PRZEGLADARKAWYBORUKONTRAHENTA&)>& akcja) {
    const auto o = okno();
    const auto b = przegladarka();
    if (!o || !b || o->isDestroyed()) return;
    if (const auto e = edytor_.lock(); e && !e->isDestroyed())
        akcja(*e, *b);
    else
        o->destroy();
}

void WyborKontrahenta::wybierz() {
    dlaEdytora([](EdycjaAbonamentu& e, PRZEGLADARKAWYBORUKONTRAHENTA& b) { e.wybierzKontrahenta(b.WorkSpace); });
}

void WyborKontrahenta::wybierzZListy() {
    dlaEdytora([](EdycjaAbonamentu& e, PRZEGLADARKAWYBORUKONTRAHENTA& b) {
        DbSelect(b.WorkSpace);
        pamiec().nRekord = b.pozycja();
        e.wybierzKontrahenta(b.WorkSpace);
    });
}

void WyborKontrahenta::anuluj() {
    dlaEdytora([](EdycjaAbonamentu& e, PRZEGLADARKAWYBORUKONTRAHENTA& b) { e.zamknijWyborKontrahenta(b.WorkSpace); });
}
