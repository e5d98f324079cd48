#include "subscriptions/RealizujAbonament.h"

#include <map>

#include "host/biblioteki/bank.h"
#include "host/biblioteki/numbering_row.h"
#include "host/biblioteki/print_choice_row.h"
#include "host/biblioteki/printing.h"
#include "host/biblioteki/reference.h"
#include "host/biblioteki/warehouse.h"
#include "host/biblioteki/warehouse_documents.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/tables/guards.h"
#include "subscriptions/EdycjaNaglowkaAbonamentu.h"
#include "subscriptions/EdycjaNumeruFaktury.h"
#include "subscriptions/KluczKontrahenta.h"
#include "subscriptions/WierszWyboruKontrahenta.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/StrukturaSzablonu.h"

namespace {

constexpr long TLO_PARZYSTE = 32890569;

bool bezKoloru() { return ZmiennaPubliczna("Opcje.tabelaBezKoloru").logical(); }

// A window of the run with its list over the rows, made and not shown yet.
struct OknoZLista {
    std::shared_ptr<OknoModalne> okno;
    std::shared_ptr<Przegladarka> lista;
};

OknoZLista oknoZLista(Rozmiar rozmiar, const std::string& tytul, Punkt pozycjaListy, Rozmiar rozmiarListy,
                      const Wiersze& wiersze) {
    auto okno = OknoModalne::nowy(rozmiar, tytul);
    okno->create();
    auto lista = Przegladarka::nowy(okno->drawingArea(), pozycjaListy, rozmiarListy);
    lista->aArray = wiersze;
    lista->nWiersze = 2;
    return {okno, lista};
}

// Shows the window with its list drawn and sorted by that element of its rows.
void pokaz(const OknoZLista& o, int element) {
    o.lista->refreshAll();
    o.lista->przeskalujProporcjonalnie(2);
    o.lista->indeksuj(element);
    o.okno->show();
}

// The action that closes the window (when it is still there).
std::function<void()> zamkniecie(const std::weak_ptr<OknoModalne>& okno) {
    return [okno] {
        if (auto o = okno.lock()) o->destroy();
    };
}

// "Anuluj" of a run's window: the window closes and the run ends.
std::function<void()> anulowanie(const std::shared_ptr<RealizujAbonament>& run, const std::weak_ptr<OknoModalne>& okno);

// The tick picture of a choice row.
Value obrazekZaznaczenia(bool zaznaczony) { return ZmiennaPubliczna(zaznaczony ? "XbpBitmapYes" : "XbpBitmapNo"); }

// Odd positions on colour 0, even ones on the host's second row colour.
std::optional<Kolory> tloPozycji(long pozycja) { return Kolory{std::nullopt, pozycja % 2 ? 0L : TLO_PARZYSTE}; }

// The customer's KLIENT record, current while the query lives when it was found.
Zapytanie klient(const std::string& nazwaSkr) {
    return Zapytanie("FROM KLIENT WHERE NAZWA_SKR={1}", {Value(nazwaSkr)});
}

// The customer data of the invoice; empty data, tax number and sales representative for a customer
// missing from KLIENT.
void ustawKontrahenta(StrukturaSzablonu& s, const std::string& nazwaSkr) {
    s.nazwaKontrahenta = nazwaSkr;
    std::string przedstawiciel;
    Zapytanie k = klient(nazwaSkr);
    if (k.znaleziono()) {
        s.daneKontrahenta = KONTRAHENT::kopiuj();
        s.NIP = FieldGet("NIP").text();
        s.kodNIPu = FieldGet("NIP_KOD").text();
        przedstawiciel = FieldGet("PRZED_HAND").text();
    } else {
        s.daneKontrahenta = KONTRAHENT::pusteDane();
        s.NIP = "";
        s.kodNIPu = "  ";
    }
    s.przedstawicielHandlowy = przedstawiciel;
}

// The subscription's customers in the order of ABON's order 1, ticked unless their last-run date is
// on or after the invoice date: those already have an invoice of this period, and are named in
// `zafakturowani`.
Wiersze kontrahenciAbonamentu(double numer, Date dataFaktury, std::vector<std::string>& zafakturowani) {
    Wiersze kontrahenci = noweWiersze();
    Kontekst abon("ABON", 1, Value(numer));
    while (abon && !Eof() && FieldGet("NUMER").number() == numer) {
        const Date ostatnia = FieldGet("DATA_OSTR").date();
        const bool maFakture = !ostatnia.empty() && !dataFaktury.empty() && !(ostatnia < dataFaktury);
        kontrahenci->push_back(WierszWyboruKontrahenta::nowy(FieldGet("NAZWA_SKR").text(), !maFakture));
        if (maFakture) zafakturowani.push_back(trim(FieldGet("NAZWA_SKR").text()));
        DbSkip();
    }
    return kontrahenci;
}

// A last-run date (DATA_OSTR) into the record of that key, under its lock; false when the record was
// found and its lock refused.
bool zapiszDateRealizacji(std::string_view alias, int porzadek, const Value& klucz, Date data) {
    Kontekst rekord(alias, porzadek, klucz, Kontekst::DoZapisu);
    if (!rekord) return true;
    BlokadaRekordu blokada;
    if (blokada) FieldPut("DATA_OSTR", data);
    return blokada.zablokowano();
}

bool wolnyWNumeracjach(const KluczDokumentu& k) {
    return NUMERACJAFAKTUR::wolny(k.rok, k.symbol, k.miesiac, k.numer) && NUMERACJADOKUMENTOWMAGAZYNU::wolny(k);
}

// Print choice rows paired with their numbering rows by row object: the print window's list sorts
// its rows in place, so a position in it says nothing about the numbering table.
class ParyWierszy {
public:
    void dodaj(const Wiersz& wybor, const Wiersz& numeracja) { pary_[wybor] = numeracja; }
    // Nothing for a row that was never paired.
    Wiersz numeracja(const Wiersz& wybor) const {
        auto it = pary_.find(wybor);
        return it == pary_.end() ? nullptr : it->second;
    }
    // The numbering rows in the order the print choice rows stand in now; an empty row for an
    // unpaired one, so that row n still meets row n.
    Wiersze wKolejnosci(const Wiersze& wybor) const {
        Wiersze out = noweWiersze();
        for (const Wiersz& w : *wybor) {
            Wiersz n = numeracja(w);
            out->push_back(n ? n : nowyWiersz());
        }
        return out;
    }

private:
    std::map<Wiersz, Wiersz> pary_;
};

std::string polaczone(const std::vector<std::string>& nazwy, const char* miedzy = ", ") {
    std::string out;
    for (const auto& n : nazwy) out += (out.empty() ? "" : miedzy) + n;
    return out;
}

// The progress window closed and the run's section left on every way out of the writing.
struct KoniecZapisu {
    std::shared_ptr<OKNOPOSTEPU> postep;
    std::function<void()> zakoncz;
    ~KoniecZapisu() {
        if (!postep->isDestroyed()) postep->destroy();
        zakoncz();
    }
};

std::function<void()> anulowanie(const std::shared_ptr<RealizujAbonament>& run,
                                 const std::weak_ptr<OknoModalne>& okno) {
    return [run, zamknij = zamkniecie(okno)] {
        zamknij();
        run->zakonczRealizacje();
    };
}

}  // namespace

std::shared_ptr<RealizujAbonament> RealizujAbonament::nowy() { return nowyObiekt<RealizujAbonament>(); }

void RealizujAbonament::init() {}

std::shared_ptr<RealizujAbonament> RealizujAbonament::ja() {
    return std::static_pointer_cast<RealizujAbonament>(shared_from_this());
}

std::string RealizujAbonament::sekcjaRealizacji(double numer) { return "Realizacja abonamentu " + StrTrim(numer); }

bool RealizujAbonament::zacznijRealizacje() {
    if (sekcja_ && numerSekcji_ == numer) return true;
    sekcja_.reset();
    const std::string nazwa = sekcjaRealizacji(numer);
    // This workstation's own second run is refused as well: a section held here would let it in.
    if (!SEKCJASIECIOWA::trzymana(nazwa)) {
        auto sekcja = std::make_unique<SekcjaSieciowa>(nazwa, this);
        if (*sekcja) {
            sekcja_ = std::move(sekcja);
            numerSekcji_ = numer;
            return true;
        }
    }
    Niepowodzenie(
        "Abonament jest właśnie realizowany na tym lub innym stanowisku. Można go zrealizować ponownie, "
        "gdy tamta realizacja się zakończy.");
    return false;
}

void RealizujAbonament::zakonczRealizacje() { sekcja_.reset(); }

RealizujAbonament& RealizujAbonament::realizuj() {
    if (numer == 0) return *this;
    if (!zacznijRealizacje()) return *this;
    {
        Kontekst abonament("ABONR", 1, Value(numer));
        if (abonament) nazwaSzablonu = FieldGet("NAZWA_SZ").text();
    }
    // Made also for a missing subscription: the dialog reports it and closes itself.
    auto naglowek = EdycjaNaglowkaAbonamentu::nowy(nazwaSzablonu, numer);
    naglowek->bOK = [run = ja()](const std::shared_ptr<StrukturaSzablonu>& s) { run->wyborKontrahentow(s); };
    // A missing subscription or template closed the dialog at once: the run is over; so it is when the
    // dialog is cancelled.
    if (naglowek->isDestroyed()) zakonczRealizacje();
    naglowek->onDestroy = [run = std::weak_ptr<RealizujAbonament>(ja()),
                           dialog = std::weak_ptr<EdycjaNaglowkaAbonamentu>(naglowek)] {
        auto r = run.lock();
        auto d = dialog.lock();
        if (r && d && !d->zatwierdzony()) r->zakonczRealizacje();
    };
    return *this;
}

bool RealizujAbonament::wyborKontrahentow(const std::shared_ptr<StrukturaSzablonu>& wartosci) {
    if (!zacznijRealizacje()) return false;
    std::vector<std::string> zafakturowani;
    Wiersze kontrahenci = kontrahenciAbonamentu(numer, wartosci->dataFaktury, zafakturowani);
    if (kontrahenci->empty()) {
        zakonczRealizacje();
        return false;
    }

    const OknoZLista oknoListy = oknoZLista({300, 435}, "Wybierz kontrahentów", {10, 65}, {280, 360}, kontrahenci);
    const auto& okno = oknoListy.okno;
    const auto& lista = oknoListy.lista;
    // Callbacks that the list owns never outlive it: they may hold it by a plain pointer.
    Przegladarka* p = lista.get();
    BlokKoloru kolor;
    if (!bezKoloru()) {
        kolor = [p]() -> std::optional<Kolory> {
            if (!WierszWyboruKontrahenta(p->wiersz()).zaznaczony()) return Kolory{std::nullopt, RGB(217, 83, 79)};
            return tloPozycji(p->nPos);
        };
    }
    lista->addColumn([p] { return obrazekZaznaczenia(WierszWyboruKontrahenta(p->wiersz()).zaznaczony()); }, 3, "",
                     kolor, 2);
    lista->addColumn([p] { return Value(WierszWyboruKontrahenta(p->wiersz()).nazwaSkr()); }, 25,
                     "Nazwa skrócona kontrahenta", kolor, std::nullopt, WierszWyboruKontrahenta::NAZWA_SKR);
    lista->itemSelected = [p] {
        WierszWyboruKontrahenta(p->wiersz()).przelacz();
        p->refreshCurrent();
    };

    if (!zafakturowani.empty())
        NAPIS::nowy(okno->drawingArea(), {10, 42},
                    "Mają już fakturę z tego okresu (nie zaznaczeni): " + polaczone(zafakturowani) + ".");

    auto ramka = RAMKAPRZYCISKOW::nowy(okno->drawingArea(), Punkt{10, 10});
    std::weak_ptr<OknoModalne> wOkno = okno;
    ramka
        ->dodaj("OK", 9, 1371,
                [run = ja(), wartosci, wOkno, p] {
                    auto o = wOkno.lock();
                    Wiersze wiersze = p->aArray;
                    if (o) o->destroy();
                    run->wyborNumeracji(wartosci, wiersze);
                })
        ->skrotKlawiszowy(Klawisz::F2);
    ramka->dodaj("Anuluj", 24, 1372, anulowanie(ja(), wOkno));
    ramka->rozmiesc();

    pokaz(oknoListy, WierszWyboruKontrahenta::NAZWA_SKR);
    return true;
}

bool RealizujAbonament::wyborNumeracji(const std::shared_ptr<StrukturaSzablonu>& wartosci,
                                       const Wiersze& aKontrahenci) {
    if (!zacznijRealizacje()) return false;
    Wiersze numeracja = noweWiersze();
    for (const Wiersz& w : *aKontrahenci) {
        const WierszWyboruKontrahenta k(w);
        if (k.zaznaczony()) numeracja->push_back(WierszNumeracji::automatyczny(k.nazwaSkr()));
    }
    if (numeracja->empty()) {
        zakonczRealizacje();
        return false;
    }

    const OknoZLista oknoListy = oknoZLista({400, 435}, "Wybierz numery faktur", {10, 65}, {380, 360}, numeracja);
    const auto& okno = oknoListy.okno;
    const auto& lista = oknoListy.lista;
    Przegladarka* p = lista.get();
    BlokKoloru kolor;
    if (!bezKoloru()) kolor = [p] { return tloPozycji(p->nPos); };
    lista->addColumn([p] { return Value(WierszNumeracji(p->wiersz()).nazwaSkr()); }, 25, "Nazwa skrócona kontrahenta",
                     kolor, std::nullopt, WierszNumeracji::NAZWA_SKR);
    lista->addColumn([p] { return Value(WierszNumeracji(p->wiersz()).numerFaktury()); }, 25, "Numer faktury", kolor,
                     std::nullopt, WierszNumeracji::NUMER_FAKTURY);
    std::weak_ptr<Przegladarka> wLista = lista;
    auto edytuj = [run = ja(), wLista] {
        if (auto l = wLista.lock()) run->edytujNumer(l);
    };
    lista->itemSelected = edytuj;

    auto ramka = RAMKAPRZYCISKOW::nowy(okno->drawingArea(), Punkt{10, 10});
    std::weak_ptr<OknoModalne> wOkno = okno;
    ramka
        ->dodaj("OK", 9, 1373,
                [run = ja(), wartosci, wOkno, wLista] {
                    auto o = wOkno.lock();
                    auto l = wLista.lock();
                    // A manual number taken meanwhile is refused here, while it can still be changed.
                    if (l && !numeryReczneWolne(l)) return;
                    if (o) o->destroy();
                    if (l) run->utworzFaktury(wartosci, l);
                })
        ->skrotKlawiszowy(Klawisz::F2);
    ramka->dodaj("Zmień", 8, 1374, edytuj)->skrotKlawiszowy(Klawisz::F4);
    ramka->dodaj("Anuluj", 24, 1372, anulowanie(ja(), wOkno));
    ramka->rozmiesc();

    pokaz(oknoListy, WierszNumeracji::NAZWA_SKR);
    return true;
}

std::shared_ptr<EdycjaNumeruFaktury> RealizujAbonament::edytujNumer(const std::shared_ptr<Przegladarka>& lista) {
    return EdycjaNumeruFaktury::nowy(lista);
}

bool RealizujAbonament::numerujAutomatycznie(const std::shared_ptr<Przegladarka>& lista) {
    auto dialog = EdycjaNumeruFaktury::nowy(lista, false);
    dialog->numerAutomatyczny();
    // A refused number leaves the hidden dialog in place; nobody would ever close it.
    if (!dialog->isDestroyed()) dialog->destroy();
    return WierszNumeracji(lista->wiersz()).typ() != 0;
}

bool RealizujAbonament::przenumeruj(const std::shared_ptr<Przegladarka>& lista, const KluczDokumentu& k) {
    WierszNumeracji w(lista->wiersz());
    KluczDokumentu n = k;
    n.numer = std::max(k.numer + 1, NUMERACJAFAKTUR::kolejnyWolny(k.rok, k.symbol, k.miesiac));
    for (int proba = 0; proba < PROBY_ZAPISU; ++proba, ++n.numer) {
        if (!wolnyWNumeracjach(n) || WierszNumeracji::trzymaInny(lista->aArray, n, w.wiersz())) continue;
        const std::string trzeciCzlon = w.trzeciCzlon();
        w.ustawReczny(NUMERACJAFAKTUR::tekstNumeru(n.rok, n.symbol, n.miesiac, n.numer, trzeciCzlon), n, trzeciCzlon);
        return true;
    }
    return false;
}

bool RealizujAbonament::numeryReczneWolne(const std::shared_ptr<Przegladarka>& lista) {
    for (long pozycja = 1; pozycja <= lista->iloscWierszy(); ++pozycja) {
        const WierszNumeracji w((*lista->aArray)[static_cast<std::size_t>(pozycja)]);
        if (!w.jestReczny() || wolnyWNumeracjach(w.klucz())) continue;
        lista->nPos = pozycja;
        lista->refreshAll();
        Niepowodzenie(EdycjaNumeruFaktury::komunikatZajetegoNumeru(w.numerFaktury()));
        return false;
    }
    return true;
}

std::string RealizujAbonament::wystaw(StrukturaSzablonu& s, const std::shared_ptr<Przegladarka>& lista,
                                      RealizujSzablonFaktury& pisarz, bool& dataKontrahenta) {
    using Wynik = RealizujSzablonFaktury::Wynik;
    const std::string brakNumeru = "nie udało się ustalić wolnego numeru faktury";
    // Values made from a template that was not found: its message was shown when they were made.
    if (!s.maWartosciNaglowka()) return "szablon faktury nie został odnaleziony";
    WierszNumeracji w(lista->wiersz());
    const bool automatyczny = w.typ() == 0;
    for (int proba = 1;; ++proba) {
        Wynik wynik = Wynik::Odrzucona;
        KluczDokumentu k;
        {
            // Begun before the number is tested for the last time, committed after the customer's date:
            // the invoice is stored whole or not at all, and no other workstation writes in between.
            Transakcja t;
            if (proba == 1) {
                if (automatyczny && !numerujAutomatycznie(lista)) return brakNumeru;
                ustawKontrahenta(s, w.nazwaSkr());
            }
            k = w.klucz();
            s.ustawKluczDokumentu(k);
            s.numerFaktury = w.numerFaktury();
            // Held until the invoice is committed: no one else can take its number in between.
            SekcjaNumeracjiFaktur numeracja(k.rok, k.symbol, k.miesiac);
            if (!numeracja) return "numeracja faktur jest zajęta przez innego użytkownika";
            wynik = pisarz.zapiszWTransakcji(s);
            if (wynik == Wynik::Zapisana) {
                if (!zapiszHistorie(s)) return "baza danych odrzuciła zapis historii abonamentu";
                dataKontrahenta = zapiszDateKontrahenta(w.nazwaSkr(), s.dataFaktury);
                if (!t.zatwierdz()) return "baza danych odrzuciła zapis faktury";
                return "";
            }
        }
        // Only a number the run chose itself may be changed.
        const bool numerOdrzucony =
            wynik == Wynik::NumerZajety || wynik == Wynik::DokumentZajety || wynik == Wynik::NaglowekOdrzucony;
        if (!numerOdrzucony || !automatyczny) return pisarz.powod();
        if (proba >= PROBY_ZAPISU || !przenumeruj(lista, k)) return brakNumeru;
    }
}

bool RealizujAbonament::utworzFaktury(const std::shared_ptr<StrukturaSzablonu>& wartosci,
                                      const std::shared_ptr<Przegladarka>& lista) {
    if (!zacznijRealizacje()) return false;
    StrukturaSzablonu& s = *wartosci;
    const long ile = lista->iloscWierszy();
    const KoniecZapisu koniec{OKNOPOSTEPU::nowy(ile, "Trwa generowanie faktur"), [this] { zakonczRealizacje(); }};
    aNumeracja_ = lista->aArray;
    zapisane_.assign(static_cast<std::size_t>(ile), false);
    std::vector<std::string> bezFaktury, bezDaty;
    long zapisanych = 0;

    // One writer for the run: the template's lines, services and rates are read once.
    auto pisarz = RealizujSzablonFaktury::nowy(false);
    pisarz->nazwaSzablonu = nazwaSzablonu;
    pisarz->zglaszajBledy = false;
    for (long pozycja = 1; pozycja <= ile; ++pozycja) {
        lista->nPos = pozycja;
        const std::string nazwaSkr = trim(WierszNumeracji(lista->wiersz()).nazwaSkr());
        bool dataKontrahenta = true;
        const std::string powod = wystaw(s, lista, *pisarz, dataKontrahenta);
        if (powod.empty()) {
            zapisane_[static_cast<std::size_t>(pozycja - 1)] = true;
            ++zapisanych;
            if (!dataKontrahenta) bezDaty.push_back(nazwaSkr);
        } else {
            bezFaktury.push_back(nazwaSkr + " - " + powod);
        }
        koniec.postep->zrob();
    }
    // The subscription counts as run only when something was issued.
    const bool dataZapisana = zapisanych == 0 || zapiszDateAbonamentu(s.dataFaktury);
    koniec.postep->destroy();
    zakonczRealizacje();

    std::vector<std::string> komunikat;
    if (!bezFaktury.empty())
        komunikat.push_back("Nie wystawiono faktur dla następujących kontrahentów:\n" + polaczone(bezFaktury, "\n"));
    if (!bezDaty.empty())
        komunikat.push_back(
            "Nie zapisano daty ostatniej realizacji kontrahentów, których zapis blokował inny "
            "użytkownik: " +
            polaczone(bezDaty) + ".");
    if (!dataZapisana)
        komunikat.push_back(
            "Nie udało się zapisać daty ostatniej realizacji abonamentu, ponieważ jest on zablokowany "
            "przez innego użytkownika. Przed kolejną realizacją sprawdź, czy faktury za ten okres nie "
            "zostały już wystawione.");
    if (!komunikat.empty()) Niepowodzenie(polaczone(komunikat, "\n"));
    if (zapisanych > 0) drukowanieFaktur(numeracjaZapisanychFaktur());
    return true;
}

bool RealizujAbonament::zapiszHistorie(const StrukturaSzablonu& w) {
    OtwartyZbior historia("ABONH");
    if (!RECAPPEND()) return false;
    FieldPut("NUMER", numer);
    FieldPut("NAZWA_SKR", w.nazwaKontrahenta);
    FieldPut("DATA", w.dataFaktury);
    w.kluczDokumentu().zapisz("NUMER_D");
    RECUNLOCK();
    return !NetErr();
}

bool RealizujAbonament::zapiszDateKontrahenta(const std::string& nazwaSkr, Date data) {
    return zapiszDateRealizacji("ABON", 3, Value(kluczKontrahenta(nazwaSkr, numer)), data);
}

bool RealizujAbonament::zapiszDateAbonamentu(Date data) { return zapiszDateRealizacji("ABONR", 1, Value(numer), data); }

Wiersze RealizujAbonament::numeracjaZapisanychFaktur() const {
    Wiersze out = noweWiersze();
    for (std::size_t i = 0; i < zapisane_.size() && i < aNumeracja_->size(); ++i)
        if (zapisane_[i]) out->push_back((*aNumeracja_)[i + 1]);
    return out;
}

bool RealizujAbonament::drukowanieFaktur(const Wiersze& aNumeracja) {
    Wiersze wybor = noweWiersze();
    auto pary = std::make_shared<ParyWierszy>();
    for (const Wiersz& n : *aNumeracja) {
        Wiersz w = WierszWyboruDruku::nowy(WierszNumeracji(n));
        wybor->push_back(w);
        pary->dodaj(w, n);
    }

    const OknoZLista oknoListy = oknoZLista({480, 435}, "Drukowanie faktur", {10, 125}, {460, 300}, wybor);
    const auto& okno = oknoListy.okno;
    const auto& lista = oknoListy.lista;
    Przegladarka* p = lista.get();
    BlokKoloru kolor;
    if (!bezKoloru()) {
        kolor = [p]() -> std::optional<Kolory> {
            if (WierszWyboruDruku(p->wiersz()).zaznaczony()) return Kolory{std::nullopt, RGB(51, 122, 183)};
            return tloPozycji(p->nPos);
        };
    }
    lista->addColumn([p] { return obrazekZaznaczenia(WierszWyboruDruku(p->wiersz()).zaznaczony()); }, 3, "", kolor, 2);
    lista->addColumn([p] { return Value(WierszWyboruDruku(p->wiersz()).nazwaSkr()); }, 25, "Nazwa skrócona kontrahenta",
                     kolor, std::nullopt, WierszWyboruDruku::NAZWA_SKR);
    lista->addColumn([p] { return Value(WierszWyboruDruku(p->wiersz()).numerFaktury()); }, 25, "Numer faktury", kolor,
                     std::nullopt, WierszWyboruDruku::NUMER_FAKTURY);
    lista->itemSelected = [p] {
        if (p->nPos < 1 || p->nPos > p->iloscWierszy()) return;
        WierszWyboruDruku(p->wiersz()).przelacz();
        p->refreshCurrent();
    };

    std::weak_ptr<Przegladarka> wLista = lista;
    std::weak_ptr<OknoModalne> wOkno = okno;
    // The list may have been sorted since it opened: each print choice row keeps its own numbering row.
    auto numeracjaBiezacego = [wLista, pary]() -> Wiersz {
        auto l = wLista.lock();
        if (!l || l->nPos < 1 || l->nPos > l->iloscWierszy()) return nullptr;
        return pary->numeracja(l->wiersz());
    };
    auto drukuj = [wLista, pary](const std::string& tryb) {
        if (auto l = wLista.lock()) DrukujAbonamentFaktury(l->aArray, pary->wKolejnosci(l->aArray), Value(), tryb);
    };

    auto ramka = RAMKAPRZYCISKOW::nowy(okno->drawingArea(), Punkt{10, 10});
    ramka
        ->dodaj("Wszystko", 9, 1375,
                [wLista] {
                    auto l = wLista.lock();
                    if (!l) return;
                    for (const Wiersz& w : *l->aArray) WierszWyboruDruku(w).zaznacz(true);
                    l->refreshAll();
                })
        ->skrotKlawiszowy(Klawisz::F4);
    ramka->dodaj("Bez e-maila", 9, std::nullopt, [run = ja(), wLista] {
        if (auto l = wLista.lock()) run->ZmienZaznaczenieDruk(l);
    });
    ramka->dodaj("Z e-mailem", 9, std::nullopt, [run = ja(), wLista] {
        if (auto l = wLista.lock()) run->ZmienZaznaczenieMail(l);
    });
    ramka->dodaj("Faktura", 4, 1376, [drukuj] { drukuj("D"); })->skrotKlawiszowy(Klawisz::F5);
    ramka->dodaj("E-mail", 7, std::nullopt, [drukuj] { drukuj("M"); })->skrotKlawiszowy(Klawisz::F7);
    ramka
        ->dodaj("Koperta", 7, 1377,
                [wLista, pary] {
                    if (auto l = wLista.lock()) DrukujAbonamentKoperty(l->aArray, pary->wKolejnosci(l->aArray));
                })
        ->skrotKlawiszowy(Klawisz::F6);
    ramka->dodaj("Księguj", 10, std::nullopt, [run = ja(), numeracjaBiezacego] {
        if (Wiersz n = numeracjaBiezacego()) {
            const KluczDokumentu k = WierszNumeracji(n).klucz();
            run->Ksieguj(k.rok, k.symbol, k.miesiac, k.numer);
        }
    });
    ramka->dodaj("Przelew", 80, 1215, [run = ja(), numeracjaBiezacego] {
        if (Wiersz n = numeracjaBiezacego()) {
            const KluczDokumentu k = WierszNumeracji(n).klucz();
            run->przelew(k.rok, k.symbol, k.miesiac, k.numer);
        }
    });
    ramka->dodaj("Zamknij", 24, 1378, zamkniecie(wOkno))->skrotKlawiszowy(Klawisz::F2);
    ramka->rozmiesc(3);

    okno->close = zamkniecie(wOkno);
    pokaz(oknoListy, WierszWyboruDruku::NAZWA_SKR);
    return true;
}

void RealizujAbonament::Ksieguj(int nRok, const std::string& cSymbol, int nMiesiac, long nNumer) {
    KSIEGOWANIEDOKUMENTUMAGAZYNU::nowy({nRok, cSymbol, nMiesiac, nNumer})->rozpocznij();
}

RealizujAbonament& RealizujAbonament::przelew(int nRok, const std::string& cSymbol, int nMiesiac, long nNumer) {
    double kwota = 0;
    std::string nazwaSkr, faktura, konto;
    {
        Zapytanie z = KluczDokumentu{nRok, cSymbol, nMiesiac, nNumer}.zapytanie();
        if (!z.znaleziono()) return *this;
        kwota = FieldGet("WARTOSC_F").number() - FieldGet("WARTOSC_Z").number();
        nazwaSkr = FieldGet("NAZWA_SKR").text();
        faktura = FieldGet("FAKTURA").text();
        konto = FieldGet("KONTO").text();
    }

    auto p = EDYCJAPRZELEWU::nowy("Zapłata za abonament");
    p->ustawKwote(kwota);
    p->ustawOdbiorce();
    if (!isBlank(konto)) p->ustawNumerRachunkuOdbiorcy(konto);
    p->ustawZleceniodawce(nazwaSkr);
    p->ustawTytulem("Zapłata za dokument " + faktura);
    return *this;
}

RealizujAbonament& RealizujAbonament::ZmienZaznaczenieDruk(const std::shared_ptr<Przegladarka>& lista) {
    return ZmienZaznaczenieDrukMail(lista, false);
}

RealizujAbonament& RealizujAbonament::ZmienZaznaczenieMail(const std::shared_ptr<Przegladarka>& lista) {
    return ZmienZaznaczenieDrukMail(lista, true);
}

RealizujAbonament& RealizujAbonament::ZmienZaznaczenieDrukMail(const std::shared_ptr<Przegladarka>& lista,
                                                               bool zEmailem) {
    for (const Wiersz& w : *lista->aArray) WierszWyboruDruku(w).zaznacz(false);
    for (const Wiersz& w : *lista->aArray) {
        WierszWyboruDruku r(w);
        Zapytanie k = klient(r.nazwaSkr());
        if (k.znaleziono()) r.zaznacz(adresEmail(FieldGet("EMAIL").text()).has_value() == zEmailem);
    }
    lista->refreshAll();
    return *this;
}

const TabelaCzlonkow& RealizujAbonament::klasa() {
    using R = RealizujAbonament;
    static const TabelaCzlonkow t = OpisCzlonkow<R>()
                                        .nowy(&R::nowy)
                                        .zmienna("numer", &R::numer)
                                        .zmienna("nazwaSzablonu", &R::nazwaSzablonu)
                                        .metoda("init", &R::init)
                                        .metoda("realizuj", &R::realizuj)
                                        .metoda("wyborKontrahentow", &R::wyborKontrahentow)
                                        .metoda("wyborNumeracji", &R::wyborNumeracji)
                                        .metoda("edytujNumer", &R::edytujNumer)
                                        .metoda("utworzFaktury", &R::utworzFaktury)
                                        .metoda("drukowanieFaktur", &R::drukowanieFaktur)
                                        .metoda("Ksieguj", &R::Ksieguj)
                                        .metoda("przelew", &R::przelew)
                                        .metoda("ZmienZaznaczenieDruk", &R::ZmienZaznaczenieDruk)
                                        .metoda("ZmienZaznaczenieMail", &R::ZmienZaznaczenieMail)
                                        .metoda("ZmienZaznaczenieDrukMail", &R::ZmienZaznaczenieDrukMail)
                                        .zbuduj();
    return t;
}
