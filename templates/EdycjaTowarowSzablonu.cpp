/*
 * Loads one invoice template line with its template header and goods record, lets the user edit it
 * in a modal window, and writes it back or deletes it. init runs the queries in turn, takes the
 * goods section, builds the window and either deletes at once or wires up the buttons. The values
 * loaded are kept in linia_, and both write paths go through naZaladowanejLinii, which compares
 * the locked record with them before anything is stored. After a successful write or deletion,
 * linia_, the browser row and the header's exemption basis are brought into step. destroy ends
 * every path once, removing an unconfirmed line first if asked and releasing the section after
 * that.
 */
#include "templates/EdycjaTowarowSzablonu.h"

#include <algorithm>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/PolaBibliotek.h"
#include "host/biblioteki/WyborCenyPreferowanej.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

namespace P = PoleLinii;

namespace {

const char* const TYTUL = "Podaj cenę oraz ilość";
const char* const ZAPYTANIE_SZABLONU = "FROM SZABLONF WHERE NAZWA_SZ={1}";
const char* const ZAPYTANIE_LINII = "FROM SZABLONT WHERE NAZWA_SZ={1}";
// Rates are compared with this value by ==, which is exact because -1 has an exact double
// representation.
constexpr double STAWKA_ZWOLNIONA = -1;
// The order is part of the stored data: the list counts from 1, while PODZWO_T holds the position
// less 1. The second entry is therefore stored as 1, and reordering the texts would change the
// meaning of templates already saved.
const char* const TYPY_ZWOLNIENIA[] = {"przepis ustawy albo aktu wydanego na podstawie ustawy",
                                       "przepis dyrektywy 2006/112/WE", "inna podstawa prawna"};

bool platnikVAT() { return ZmiennaPubliczna("oFirma.CzyWVAT").logical(); }
int miejscaCen() { return static_cast<int>(ZmiennaPubliczna("MagazynIMPP").number()); }
int miejscaIlosci() { return static_cast<int>(ZmiennaPubliczna("IloscIMPP").number()); }

// The open line query moved on to the line at position n (from 1); false past the last line.
bool naPozycji(long n) {
    if (n < 1) return false;
    // An open query stands before its first line, so position n takes n steps: position 3 calls
    // XQLNEXT three times, and with only two lines the third call gives false.
    for (long i = 0; i < n; ++i)
        if (!XQLNEXT()) return false;
    return true;
}

// The template's line at a position, the current record while the guard lives.
class LiniaSzablonu {
public:
    LiniaSzablonu(const std::string& szablon, long pozycja)
        : zapytanie_(ZAPYTANIE_LINII, {Value(szablon)}), znaleziona_(zapytanie_.znaleziono() && naPozycji(pozycja)) {}
    explicit operator bool() const { return znaleziona_; }

private:
    // Must stay declared before znaleziona_: members are initialised in declaration order, and the
    // search for the position needs the query already open.
    Zapytanie zapytanie_;
    bool znaleziona_;
};

// The work area that was current is current again when the guard ends.
class BiezacyObszar {
public:
    BiezacyObszar() : numer_(DbSelect()) {}
    ~BiezacyObszar() { DbSelect(numer_); }
    // A copy would select the saved area a second time, at the end of its own life, so copying is
    // ruled out.
    BiezacyObszar(const BiezacyObszar&) = delete;
    BiezacyObszar& operator=(const BiezacyObszar&) = delete;

private:
    int numer_;
};

}  // namespace

// ---- construction ----

std::shared_ptr<EdycjaTowarowSzablonu> EdycjaTowarowSzablonu::nowy(
    const std::string& cNazwaSzablonu, long nRelatywnyRekord, std::optional<bool> lUsun,
    std::optional<std::shared_ptr<PrzegladarkaSzablonowFaktur>> oPrzegladarka) {
    return nowyObiekt<EdycjaTowarowSzablonu>(cNazwaSzablonu, nRelatywnyRekord, lUsun, std::move(oPrzegladarka));
}

void EdycjaTowarowSzablonu::init(const std::string& nazwaSzablonu, long pozycja, std::optional<bool> lUsun,
                                 std::optional<std::shared_ptr<PrzegladarkaSzablonowFaktur>> przegladarka) {
    const bool usun = lUsun.value_or(false);
    oPrzegladarka = przegladarka.value_or(nullptr);
    Przycisk = ListaOd1<std::shared_ptr<PRZYCISKZIKONA>>(2);
    // Sized by the highest index in PoleLinii; a field added past it needs LICZBA raised as well.
    Pole = ListaOd1<std::shared_ptr<Kontrolka>>(P::LICZBA);
    cNazwaSzablonu = nazwaSzablonu;
    nRelatywnyRekord = pozycja;

    trybUsuwania_ = usun;
    {
        Zapytanie f(ZAPYTANIE_SZABLONU, {Value(cNazwaSzablonu)});
        // The obstacle is set before each check and replaced only once the next step is reached,
        // so any early return leaves przeszkoda_ naming the step that stopped the opening.
        // otwarte_ is still false then, which keeps zmienWartosci and the deletion in destroy from
        // acting.
        przeszkoda_ = Przeszkoda::BrakSzablonu;
        if (!f.znaleziono()) return;
        CenyBrutto = FieldGet("CENA_BRT").logical();
        cWaluta = FieldGet("WALUTA").text();
    }
    if (isBlank(cWaluta)) cWaluta = "zł ";
    {
        // A line query that found nothing opened nothing, so there is no table here to close.
        LiniaSzablonu linia(cNazwaSzablonu, nRelatywnyRekord);
        przeszkoda_ = Przeszkoda::BrakLinii;
        if (!linia) return;
        // The order must match the fields of ZaladowanaLinia. All but the first are of type Value,
        // so two swapped entries would still compile, and the later comparison with the record
        // would then see a change that never happened.
        linia_ = {RecNo(),           FieldGet("NAZWA_SZ"), FieldGet("MAGAZYN"), FieldGet("INDEX"),
                  FieldGet("NAZWA"), FieldGet("OPIS"),     FieldGet("CENA"),    FieldGet("RABAT"),
                  FieldGet("ILOSC"), FieldGet("STAWKAVAT")};
        cMagazyn = linia_.magazyn.text();
        Indeks = linia_.indeks.text();
        nRabat = linia_.rabat.number();
        cNazwa = linia_.nazwa.text();
        cOpis = linia_.opis.text();
        nStawkaVAT = linia_.stawka.number();
        nIlosc = linia_.ilosc.number();
        nCena = linia_.cena.number();
    }
    {
        Zapytanie t("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {Value(cMagazyn), Value(Indeks)});
        przeszkoda_ = Przeszkoda::BrakTowaru;
        if (!t.znaleziono()) return;
        JM = FieldGet("JM").text();
        // Reserved goods do not count as available, and the result never drops below 0: a stock of
        // 12 with 5 reserved gives 7, a stock of 5 with 12 reserved gives 0.
        Stan = std::max(FieldGet("STAN").number() - FieldGet("REZERWA").number(), 0.0);
        Towar = FieldGet("TOWAR").logical();
        SWW = FieldGet("SWW").text();
        EAN13 = FieldGet("EAN13").text();
        OstatniaCenaZakupu = FieldGet("CENA_ZAK").number();
        Marza = FieldGet("MARZA").number();
    }
    // The name is built from Indeks and cMagazyn, so this has to follow the loading of the line. A
    // refused section stays in the local pointer and goes with it; only one that was entered moves
    // to sekcja_, where it lasts until destroy.
    auto sekcja = std::make_unique<SekcjaSieciowa>(nazwaSekcji(), this);
    przeszkoda_ = Przeszkoda::TowarZajety;
    if (!*sekcja) return;
    sekcja_ = std::move(sekcja);
    przeszkoda_ = Przeszkoda::Brak;
    OstatniaCenaSprzedazy = FunkcjeMagazynu::preferowanaCena("", Value(), cMagazyn, Indeks);

    zbudujOkno();
    otwarte_ = true;
    auto stawka = pole<POLESTAWKIVAT>(P::STAWKA_VAT);
    // A company that does not pay VAT edits each line as exempt, whatever rate was stored, and
    // cannot choose another. Delete mode shows the stored rate instead, since nothing of it will
    // be written.
    if (!usun && !platnikVAT()) {
        stawka->disable();
        stawka->ustawZwolnione();
    } else {
        stawka->ustawDana(nStawkaVAT);
    }
    pole<PoleBazowe>(P::ILOSC)->ustawDana(usun ? 0.0 : nIlosc);
    // Replaces the preferred price that zbudujOkno put in the field: an existing line opens with
    // its own stored price.
    pole<PoleBazowe>(P::CENA)->ustawDana(nCena);
    Pole[P::CENA_ZAKUPU]->disable();
    // The line's own stored quantity is added back, because it may be used again by the same line:
    // 7 available and 3 on the line let the user enter up to 10. A service has no stock and shows
    // 0.
    pole<POLEZLOTOWKI>(P::DOSTEPNY_STAN)->ustawDana(Towar ? Stan + nIlosc : 0.0, Value(0));
    if (usun) {
        // The quantity 0 together with lUsun leads to usunPozycje. The plain destroy that follows
        // passes lAnuluj as false, so a deletion that was refused is not tried a second time while
        // closing.
        aktualizujWartosci(0, true);
        destroy();
        return;
    }

    // Run once by hand so that the exemption group matches the rate just set, before the window is
    // shown.
    zmianaStawkiVAT();
    auto ok = PRZYCISKZIKONA::nowy(drawingArea(), Punkt{175, 10}, Rozmiar{100, 25}, "OK", 9);
    POMOC::nowy(ok, 851);
    ok->ustawSkrotKlawiszowy(Klawisz::F2);
    ok->activate = [this] { zmienWartosci(); };
    Przycisk[1] = ok;
    auto anuluj = PRZYCISKZIKONA::nowy(drawingArea(), Punkt{285, 10}, Rozmiar{100, 25}, "Anuluj", 24);
    POMOC::nowy(anuluj, 852);
    anuluj->ustawSkrotKlawiszowy(Klawisz::F10);
    anuluj->activate = [this] { destroy(true); };
    Przycisk[2] = anuluj;

    // The discounted price is worked out when either field loses the focus, not while the user
    // types; the direct call below fills it for the values loaded.
    Pole[P::CENA]->killInputFocus = [this] { cenaZRabatem(); };
    Pole[P::RABAT]->killInputFocus = [this] { cenaZRabatem(); };
    cenaZRabatem();
    // However the dialog is closed, a line that was never confirmed goes and the section is left.
    close = [this] { destroy(true); };
    show();
    STABLEEVENTS();
    ustawFokus(Pole[P::CENA]);
}

std::string EdycjaTowarowSzablonu::nazwaSekcji() const {
    // The text is the key of the section, so two dialogs exclude each other only if they build it
    // identically. Trimming keeps blanks around the index or warehouse from making two keys for
    // the same goods.
    return "Zmiana stanu towaru \"" + trim(Indeks) + "\" z magazynu \"" + trim(cMagazyn) + "\"";
}

void EdycjaTowarowSzablonu::etykieta(Punkt p, const std::string& tekst) { NAPIS::nowy(drawingArea(), p, tekst); }

// Makes the control and registers it in Pole, but leaves create, the number format and the value
// to the caller.
std::shared_ptr<POLEZLOTOWKI> EdycjaTowarowSzablonu::kwota(std::size_t indeks, Punkt p, Rozmiar r,
                                                           const std::string& jednostka) {
    auto k = POLEZLOTOWKI::nowy(drawingArea(), p, r, jednostka);
    Pole[indeks] = k;
    return k;
}

void EdycjaTowarowSzablonu::zbudujOkno() {
    OknoModalne::init({570, 350}, TYTUL);
    create();
    auto obszar = drawingArea();
    // For fields that are only shown: each is created, filled and disabled here, and none of them
    // is read back when the line is saved.
    auto tekst = [&](std::size_t indeks, Punkt e, const std::string& podpis, Punkt p, int dlugosc,
                     const std::string& wartosc) {
        etykieta(e, podpis);
        auto t = POLETEKSTOWE::nowy(obszar, p, Rozmiar{150, 20}, dlugosc);
        t->create();
        t->ustawDana(wartosc);
        t->disable();
        Pole[indeks] = t;
    };
    tekst(P::MAGAZYN, {10, 320}, "Magazyn", {120, 320}, 3, cMagazyn);
    tekst(P::INDEKS, {10, 290}, "Indeks", {120, 290}, 20, Indeks);
    tekst(P::SWW, {290, 320}, "Symbol PKWiU/PKOB", {400, 320}, 20, SWW);
    tekst(P::EAN13, {290, 290}, "EAN-13", {400, 290}, 20, EAN13);

    etykieta({10, 260}, "Nazwa");
    auto nazwa = POLEZOPISEM::nowy(obszar, Punkt{120, 260}, Rozmiar{430, 20}, 100);
    nazwa->create(762);
    nazwa->wymagane();
    nazwa->ustawDana(cNazwa);
    nazwa->opis->ustawDana(cOpis);
    Pole[P::NAZWA] = nazwa;

    tekst(P::JM, {10, 230}, "Jednostka miary", {120, 230}, 30, JM);
    tekst(P::TYP, {10, 200}, "Typ", {120, 200}, 30, Towar ? "Towar" : "Usługa");

    etykieta({10, 170}, "Stawka VAT");
    auto stawka = POLESTAWKIVAT::nowy(obszar, Punkt{120, -10}, Rozmiar{150, 200});
    stawka->create(847);
    stawka->itemSelected = [this] { zmianaStawkiVAT(); };
    Pole[P::STAWKA_VAT] = stawka;

    oPodstawaZwolnieniaZVAT = GRUPASKALOWALNA::nowy(obszar, Value(), Punkt{10, 50}, Rozmiar{260, 110});
    oPodstawaZwolnieniaZVAT->create();
    NAPIS::nowy(oPodstawaZwolnieniaZVAT, {0, 90}, "Podstawa zwolnienia");
    auto typ = POLEZWIJANE::nowy(oPodstawaZwolnieniaZVAT, Punkt{0, -120}, Rozmiar{260, 200});
    for (const char* t : TYPY_ZWOLNIENIA) typ->dodaj(t);
    typ->create();
    // Selects the first entry, as the list counts from 1. zmianaStawkiVAT replaces it with the
    // stored type when the rate is the exempt one.
    typ->ustawDana(1);
    Pole[P::TYP_ZWOLNIENIA] = typ;
    auto podstawa = POLEOPISU::nowy(oPodstawaZwolnieniaZVAT, Punkt{0, 0}, Rozmiar{260, 50}, false, true, true);
    podstawa->create();
    Pole[P::PODSTAWA_ZWOLNIENIA] = podstawa;

    const bool vat = platnikVAT();
    etykieta({290, 230}, std::string("Cena sprzedaży") + (vat ? (CenyBrutto ? " brutto" : " netto") : ""));
    auto cena = kwota(P::CENA, {400, 230}, {110, 20}, "");
    cena->create(848);
    cena->Ustaw(9, miejscaCen(), true);
    // A starting value only; init overwrites it with the line's price once the window is built.
    cena->ustawDana(OstatniaCenaSprzedazy);
    auto przycisk = PROSTYPRZYCISK::nowy(obszar, Punkt{510, 230}, Rozmiar{20, 20}, 21);
    POMOC::nowy(przycisk, 1011);
    przycisk->tabStop = false;
    przycisk->activate = [this] { wybierzCene(); };
    Pole[P::PRZYCISK_CENY] = przycisk;
    NAPIS::nowy(obszar, {535, 230}, cWaluta);

    etykieta({290, 200}, std::string("Ost. cena zak.") + (vat ? " netto" : ""));
    auto zakup = kwota(P::CENA_ZAKUPU, {400, 200}, {130, 20}, "");
    zakup->create(849);
    zakup->Ustaw(9, miejscaCen(), false);
    zakup->ustawDana(OstatniaCenaZakupu);
    zakup->disable();

    etykieta({290, 170}, "Narzut");
    auto narzut = kwota(P::NARZUT, {400, 170}, {130, 20}, "%");
    narzut->ustaw(3, 2, false);
    narzut->create();
    narzut->ustawDana(Marza);
    narzut->disable();

    etykieta({290, 140}, "Rabat");
    auto rabat = kwota(P::RABAT, {400, 140}, {130, 20}, "%");
    rabat->ustaw(3, 2, true);
    rabat->create(649);
    // Unlike the price and the quantity, the discount is not set again in init, so this is the
    // value the dialog opens with.
    rabat->ustawDana(nRabat);

    etykieta({290, 110}, "Cena z rabatem");
    auto poRabacie = kwota(P::CENA_Z_RABATEM, {400, 110}, {130, 20}, cWaluta);
    poRabacie->Ustaw(9, miejscaCen(), true);
    poRabacie->create();
    poRabacie->disable();

    etykieta({290, 80}, "Dostępny stan");
    auto stan = kwota(P::DOSTEPNY_STAN, {400, 80}, {130, 20}, "jm.");
    stan->Ustaw(9, miejscaIlosci(), false);
    stan->create();
    stan->disable();

    etykieta({290, 50}, "Ilość");
    auto ilosc = kwota(P::ILOSC, {400, 50}, {130, 20}, "jm.");
    ilosc->create(850);
    ilosc->ustaw(9, miejscaIlosci(), false);
    ilosc->ustawDana(nIlosc);
}

// ---- field reactions ----

double EdycjaTowarowSzablonu::wartosc(std::size_t indeks) const {
    // A slot that is empty or holds no data field counts as 0, so the exported methods that
    // calculate can be called even when no window was built.
    auto p = pole<PoleBazowe>(indeks);
    return p ? p->pobierzDana().number() : 0;
}

void EdycjaTowarowSzablonu::cenaZRabatem() {
    // A price of 200 with a 15 % discount shows 170. The result is for display only: the record
    // gets the full price and the discount as separate fields.
    if (auto p = pole<PoleBazowe>(P::CENA_Z_RABATEM)) p->ustawDana(wartosc(P::CENA) * (1 - wartosc(P::RABAT) / 100));
}

void EdycjaTowarowSzablonu::zmianaStawkiVAT() {
    auto typ = pole<PoleBazowe>(P::TYP_ZWOLNIENIA);
    auto podstawa = pole<PoleBazowe>(P::PODSTAWA_ZWOLNIENIA);
    // ustawStawkeVAT is exported and can arrive before the window exists; there is then no group
    // to show or fill.
    if (!typ || !podstawa || !oPodstawaZwolnieniaZVAT) return;
    if (wartosc(P::STAWKA_VAT) == STAWKA_ZWOLNIONA) {
        {
            Zapytanie f(ZAPYTANIE_SZABLONU, {Value(cNazwaSzablonu)});
            if (f.znaleziono()) {
                // The stored type counts from 0 and the list from 1, so a stored 2 selects the
                // third entry. zapisana lines go the other way in modyfikujPlikObrotow, which
                // takes 1 off.
                typ->ustawDana(FieldGet("PODZWO_T").number() + 1);
                podstawa->ustawDana(FieldGet("PODZWO_F"));
            }
        }
        // An empty text means the template has no basis of its own, so type and text are both
        // taken from the company; the two always change together.
        if (podstawa->brakWartosci()) {
            typ->ustawDana(ZmiennaPubliczna("oFirma.PodstawaZwolnieniaZVATTyp").number() + 1);
            podstawa->ustawDana(ZmiennaPubliczna("oFirma.PodstawaZwolnieniaZVAT"));
        }
        oPodstawaZwolnieniaZVAT->show();
    } else {
        // Emptying the text means that a return to the exempt rate starts again from the stored or
        // company basis, not from what was typed before.
        oPodstawaZwolnieniaZVAT->hide();
        typ->ustawDana(1);
        podstawa->ustawDana("");
    }
}

EdycjaTowarowSzablonu& EdycjaTowarowSzablonu::ustawStawkeVAT(double nStawka) {
    if (auto p = pole<PoleBazowe>(P::STAWKA_VAT)) p->ustawDana(nStawka);
    zmianaStawkiVAT();
    return *this;
}

EdycjaTowarowSzablonu& EdycjaTowarowSzablonu::obliczCeneSprzedazy() {
    // The template's own gross flag: a net template is priced net whatever the host sells in.
    const double vat = CenyBrutto ? STAWKIVAT::wartosc(wartosc(P::STAWKA_VAT)) : 0;
    if (auto p = pole<PoleBazowe>(P::CENA))
        p->ustawDana(wartosc(P::CENA_ZAKUPU) * (1 + vat / 100) * (1 + wartosc(P::NARZUT) / 100));
    return *this;
}

void EdycjaTowarowSzablonu::wybierzCene() {
    WyborCenyPreferowanej::nowy(pole<PoleBazowe>(P::CENA), "", cMagazyn, Indeks, CenyBrutto, wartosc(P::STAWKA_VAT));
}

EdycjaTowarowSzablonu& EdycjaTowarowSzablonu::modyfikujPlikTymczasowy(
    const std::shared_ptr<PrzegladarkaSzablonowFaktur>& przegladarka) {
    // Only the browser to keep in step is exchanged. Null is allowed: both places that touch a row
    // test the pointer first.
    oPrzegladarka = przegladarka;
    return *this;
}

// ---- OK ----

std::string EdycjaTowarowSzablonu::komunikatStanu(double dostepne, const std::string& jm) {
    return "Na stanie znajduje się tylko " + StrTrim(dostepne, 14, miejscaIlosci()) +
           (jm.empty() ? std::string() : " " + trim(jm)) + " wybranego towaru.";
}

EdycjaTowarowSzablonu& EdycjaTowarowSzablonu::zmienWartosci() {
    // Also reachable through the exported interface, so it does nothing for a dialog that never
    // opened or has already ended.
    if (!otwarte_ || zamkniete_) return *this;
    if (pole<PoleBazowe>(P::NAZWA)->brakWartosci()) {
        Niepowodzenie("Proszę wypełnić pole nazwy towaru");
        return *this;
    }
    const double ilosc = wartosc(P::ILOSC);
    // The field already includes the line's own stored quantity, so keeping that quantity passes
    // as long as stock covers it. Asking for exactly what is available is accepted, and services
    // skip the check.
    if (Towar && wartosc(P::DOSTEPNY_STAN) < ilosc) {
        Niepowodzenie(komunikatStanu(wartosc(P::DOSTEPNY_STAN), JM));
        return *this;
    }
    const double rabat = wartosc(P::RABAT);
    if (rabat < 0 || rabat > 100) {
        Niepowodzenie("Rabat musi mieścić się w przedziale od 0 do 100.");
        ustawFokus(Pole[P::RABAT]);
        return *this;
    }
    // Its last line gone, the template itself would go, while a subscription still names it.
    if (ilosc == 0 && liczbaLinii() == 1 && KONTEKSTZBIORU::istnieje("ABONR", 2, Value(cNazwaSzablonu))) {
        Niepowodzenie("Nie można usunąć szablonu faktury ponieważ wykorzystywany jest on w jednym z abonamentów.");
        return *this;
    }
    {
        // Both writes land under one lock: a refused lock keeps the dialog open with what was typed,
        // and the line is never left half written.
        OtwartyZbior linie("SZABLONT");
        std::optional<BlokadaRekordu> blokada;
        // The methods called below repeat this check, since they are exported and can run alone.
        // Making it here first means that a refusal is found before either write has begun.
        const StanLinii stan = naZaladowanejLinii(blokada, true);
        if (stan == StanLinii::Zablokowana) return *this;
        if (stan != StanLinii::Ta) {
            odmowaLinii();
            // Closes without lAnuluj, so the record that no longer matches is left as it is.
            destroy();
            return *this;
        }
        // With no lUsun the quantity 0 is stored rather than taken as a deletion. An entered 5 is
        // thus written as 0 and then as 5; an entered 0 is stored first and then deleted by the
        // second call. The first write also updates linia_, so the second finds the record it
        // expects.
        aktualizujWartosci(0, std::nullopt, true);
        aktualizujWartosci(ilosc, true);
    }
    destroy();
    return *this;
}

bool EdycjaTowarowSzablonu::aktualizujWartosci(double ilosc, std::optional<bool> lUsun, std::optional<bool>) {
    BiezacyObszar obszar;
    const double stawka = wartosc(P::STAWKA_VAT);
    const double rabat = wartosc(P::RABAT);
    const double cena = wartosc(P::CENA);
    // Deletion needs both conditions: (0, true) deletes, while (0, nothing) and (5, true) both
    // store the line. The third parameter is not used, and the result is true whichever branch
    // ran, so it does not tell whether the record was changed.
    if (lUsun.value_or(false) && ilosc == 0)
        usunPozycje();
    else
        modyfikujPlikObrotow(cena, ilosc, stawka, rabat);
    return true;
}

EdycjaTowarowSzablonu::StanLinii EdycjaTowarowSzablonu::naZaladowanejLinii(std::optional<BlokadaRekordu>& blokada,
                                                                           bool wymuszona) {
    // Number 0 marks a line that was never loaded or that usunPozycje has removed. The record is
    // looked up in the current work area, so the caller must have SZABLONT open and selected, and
    // must keep `blokada` alive until its write is done.
    if (linia_.rekord == 0) return StanLinii::Usunieta;
    DbGoto(linia_.rekord);
    if (Eof()) return StanLinii::Usunieta;
    // Locked, the record is read as it is now.
    if (wymuszona)
        blokada.emplace(BlokadaRekordu::Wymuszona{});
    else
        blokada.emplace();
    // A record can vanish between the move and the lock, so a refused lock is reported as a
    // deletion when no record is left there.
    if (!*blokada) return Eof() ? StanLinii::Usunieta : StanLinii::Zablokowana;
    auto tekst = [](std::string_view pole, const Value& v) {
        // Trailing blanks are ignored, so "ABC" and "ABC  " are equal and the padding of a
        // fixed-width field is not taken for a change. Leading blanks still count.
        return trimRight(FieldGet(pole).text()) == trimRight(v.text());
    };
    auto liczba = [](std::string_view pole, const Value& v) { return FieldGet(pole).number() == v.number(); };
    const bool ta = tekst("NAZWA_SZ", linia_.szablon) && tekst("MAGAZYN", linia_.magazyn) &&
                    tekst("INDEX", linia_.indeks) && tekst("NAZWA", linia_.nazwa) &&
                    (FieldPos("OPIS") == 0 || tekst("OPIS", linia_.opis)) && liczba("CENA", linia_.cena) &&
                    liczba("RABAT", linia_.rabat) && liczba("ILOSC", linia_.ilosc) &&
                    liczba("STAWKAVAT", linia_.stawka);
    return ta ? StanLinii::Ta : StanLinii::Zmieniona;
}

void EdycjaTowarowSzablonu::odmowaLinii() {
    Niepowodzenie(
        "Ta pozycja szablonu faktury została w tym czasie zmieniona albo usunięta w innym oknie lub na innym "
        "stanowisku. Nic nie zostało zapisane.");
}

EdycjaTowarowSzablonu& EdycjaTowarowSzablonu::modyfikujPlikObrotow(double cena, double ilosc, double stawka,
                                                                   double rabat) {
    BiezacyObszar obszar;
    bool zapisana = false;
    {
        OtwartyZbior linie("SZABLONT");
        std::optional<BlokadaRekordu> blokada;
        const StanLinii stan = naZaladowanejLinii(blokada, true);
        // A refused forced lock has said so itself.
        if (stan == StanLinii::Usunieta || stan == StanLinii::Zmieniona) odmowaLinii();
        if (stan == StanLinii::Ta) {
            auto nazwa = pole<POLEZOPISEM>(P::NAZWA);
            // Price, quantity, rate and discount come from the caller, but the name and
            // description come from the dialog's fields, or from the loaded values when there is
            // no such field.
            const Value nowaNazwa = nazwa ? nazwa->pobierzDana() : Value(cNazwa);
            const Value nowyOpis = nazwa ? nazwa->opis->pobierzDana() : Value(cOpis);
            FieldPut("CENA", cena);
            FieldPut("ILOSC", ilosc);
            FieldPut("STAWKAVAT", stawka);
            FieldPut("NAZWA", nowaNazwa);
            FieldPut("RABAT", rabat);
            if (FieldPos("OPIS") != 0) FieldPut("OPIS", nowyOpis);
            blokada->zwolnij();
            // Asked after the lock is released, and linia_ follows only when no error is reported.
            // It has to follow: left with the old values, it would make the dialog's next check
            // take its own write for somebody else's change.
            if (!NetErr()) {
                zapisana = true;
                linia_.cena = Value(cena);
                linia_.ilosc = Value(ilosc);
                linia_.stawka = Value(stawka);
                linia_.nazwa = nowaNazwa;
                linia_.rabat = Value(rabat);
                linia_.opis = nowyOpis;
                if (oPrzegladarka) oPrzegladarka->aktualizujWiersz();
            }
        }
    }
    // The header's basis serves every exempt line: only an exempt line brings the dialog's, and
    // only a template with no exempt line clears it.
    if (zapisana && stawka == STAWKA_ZWOLNIONA)
        zapiszPodstawe(
            {wartosc(P::TYP_ZWOLNIENIA) - 1, pole<PoleBazowe>(P::PODSTAWA_ZWOLNIENIA)->pobierzDana().text()});
    else if (!liniaZwolniona())
        zapiszPodstawe({0, ""});
    return *this;
}

EdycjaTowarowSzablonu& EdycjaTowarowSzablonu::usunPozycje() {
    BiezacyObszar obszar;
    bool usunieta = false;
    {
        OtwartyZbior linie("SZABLONT");
        std::optional<BlokadaRekordu> blokada;
        // A deletion does not wait for another session's lock: the editor's deletion of a whole
        // template runs in a transaction that others' writes wait for.
        const StanLinii stan = naZaladowanejLinii(blokada, false);
        if (stan == StanLinii::Usunieta || stan == StanLinii::Zmieniona) odmowaLinii();
        if (stan == StanLinii::Zablokowana) {
            // In delete mode this value is how the caller learns of the lock, through
            // przeszkoda().
            przeszkoda_ = Przeszkoda::LiniaZablokowana;
            // Delete mode leaves telling to its caller.
            if (!trybUsuwania_)
                Niepowodzenie(
                    "Nie można usunąć tej usługi z szablonu faktury: jest ona w tej chwili zablokowana przez "
                    "innego użytkownika. Spróbuj ponownie za chwilę.");
        }
        if (stan == StanLinii::Ta) usunieta = USUNREKORD();
    }
    // A line that another workstation keeps locked stays, and so does its row: rows and positions
    // stay aligned.
    if (!usunieta) return *this;
    // Marks the line as gone: a further write or deletion is refused as Usunieta, and destroy does
    // not try to delete it again.
    linia_.rekord = 0;
    if (oPrzegladarka) oPrzegladarka->usunWiersz();
    if (!liniaZwolniona()) zapiszPodstawe({0, ""});
    return *this;
}

bool EdycjaTowarowSzablonu::liniaZwolniona() const {
    Zapytanie linie(ZAPYTANIE_LINII, {Value(cNazwaSzablonu)});
    // Stops at the first exempt line, and the guard closes the query on that early return too. A
    // template with no lines gives false, so its basis is cleared.
    while (linie.nastepny())
        if (FieldGet("STAWKAVAT").number() == STAWKA_ZWOLNIONA) return true;
    return false;
}

long EdycjaTowarowSzablonu::liczbaLinii() const {
    long n = 0;
    Zapytanie linie(ZAPYTANIE_LINII, {Value(cNazwaSzablonu)});
    while (linie.nastepny()) ++n;
    return n;
}

void EdycjaTowarowSzablonu::zapiszPodstawe(const Podstawa& p) {
    Zapytanie f(ZAPYTANIE_SZABLONU, {Value(cNazwaSzablonu)});
    if (!f.znaleziono()) return;
    // One lock covers both fields, so type and text are stored as a pair. If the header is missing
    // or the lock is refused, the basis stays as stored. The lock, declared after the query, is
    // released while the header is still the current record.
    BlokadaRekordu blokada{BlokadaRekordu::Wymuszona{}};
    if (!blokada) return;
    FieldPut("PODZWO_T", p.typ);
    FieldPut("PODZWO_F", p.tekst);
}

// ---- the end ----

EdycjaTowarowSzablonu& EdycjaTowarowSzablonu::destroy(bool lAnuluj) {
    if (zamkniete_) return *this;
    // Set before the rest, so that a call arriving while the dialog is closing returns at once.
    zamkniete_ = true;
    BiezacyObszar obszar;
    // A line never confirmed goes; one gone already needs nothing, and one that is no longer the line
    // loaded is left as it is.
    if (otwarte_ && lAnuluj && linia_.rekord != 0 && linia_.ilosc.number() == 0) {
        bool jest = false;
        {
            OtwartyZbior linie("SZABLONT");
            DbGoto(linia_.rekord);
            // Looked up first because usunPozycje would report a missing record to the user, and a
            // cancelled line that is already gone needs no message.
            jest = !Eof();
        }
        if (jest) usunPozycje();
    }
    // The section is left only after the deletion, so the goods stay held until the line's fate is
    // settled.
    sekcja_.reset();
    OknoModalne::destroy();
    return *this;
}

// ---- the exported interface's own queries, which the caller closes ----

bool EdycjaTowarowSzablonu::XqlSzablonF() { return XQL(ZAPYTANIE_SZABLONU, {Value(cNazwaSzablonu)}); }

bool EdycjaTowarowSzablonu::XqlSzablonT(std::optional<long> nPozycja) {
    if (!XQL(ZAPYTANIE_LINII, {Value(cNazwaSzablonu)})) return false;
    // The position is counted in the lines as they are now. Once an earlier line has been deleted,
    // the default position can name a different record from the one in linia_, which the writes
    // use.
    if (naPozycji(nPozycja.value_or(nRelatywnyRekord))) return true;
    XQLCLOSE();
    return false;
}

const TabelaCzlonkow& EdycjaTowarowSzablonu::klasa() {
    using E = EdycjaTowarowSzablonu;
    // Built on the first call and shared by all dialogs after that. The strings are the names the
    // host looks members up by, so renaming a C++ member must leave them unchanged. The cast picks
    // the overload of destroy that takes lAnuluj.
    static const TabelaCzlonkow t = OpisCzlonkow<E, Baza>()
                                        .nowy(&E::nowy)
                                        .zmienna("cNazwaSzablonu", &E::cNazwaSzablonu)
                                        .zmienna("JM", &E::JM)
                                        .zmienna("Stan", &E::Stan)
                                        .zmienna("Towar", &E::Towar)
                                        .zmienna("SWW", &E::SWW)
                                        .zmienna("EAN13", &E::EAN13)
                                        .zmienna("Marza", &E::Marza)
                                        .zmienna("OstatniaCenaZakupu", &E::OstatniaCenaZakupu)
                                        .zmienna("OstatniaCenaSprzedazy", &E::OstatniaCenaSprzedazy)
                                        .zmienna("MaksymalnaIlosc", &E::MaksymalnaIlosc)
                                        .zmienna("CenyBrutto", &E::CenyBrutto)
                                        .zmienna("cNazwa", &E::cNazwa)
                                        .zmienna("cOpis", &E::cOpis)
                                        .zmienna("nStawkaVAT", &E::nStawkaVAT)
                                        .zmienna("nRabat", &E::nRabat)
                                        .zmienna("nCena", &E::nCena)
                                        .zmienna("nIlosc", &E::nIlosc)
                                        .zmienna("nKurs", &E::nKurs)
                                        .zmienna("cWaluta", &E::cWaluta)
                                        .zmienna("nTypFaktury", &E::nTypFaktury)
                                        .zmienna("nRelatywnyRekord", &E::nRelatywnyRekord)
                                        .tylkoDoOdczytu("oPodstawaZwolnieniaZVAT", &E::oPodstawaZwolnieniaZVAT)
                                        .zmienna("cMagazyn", &E::cMagazyn)
                                        .zmienna("Indeks", &E::Indeks)
                                        .zmienna("NazwaSkrocona", &E::NazwaSkrocona)
                                        .tylkoDoOdczytu("Pole", &E::Pole)
                                        .tylkoDoOdczytu("Przycisk", &E::Przycisk)
                                        .tylkoDoOdczytu("oPrzegladarka", &E::oPrzegladarka)
                                        .zmienna("Stawka", &E::Stawka)
                                        .metoda("XqlSzablonF", &E::XqlSzablonF)
                                        .metoda("XqlSzablonT", &E::XqlSzablonT)
                                        .metoda("init", &E::init)
                                        .metoda("destroy", static_cast<E& (E::*)(bool)>(&E::destroy))
                                        .metoda("aktualizujWartosci", &E::aktualizujWartosci)
                                        .metoda("zmienWartosci", &E::zmienWartosci)
                                        .metoda("usunPozycje", &E::usunPozycje)
                                        .metoda("obliczCeneSprzedazy", &E::obliczCeneSprzedazy)
                                        .metoda("modyfikujPlikTymczasowy", &E::modyfikujPlikTymczasowy)
                                        .metoda("modyfikujPlikObrotow", &E::modyfikujPlikObrotow)
                                        .metoda("ustawStawkeVAT", &E::ustawStawkeVAT)
                                        .metoda("zmianaStawkiVAT", &E::zmianaStawkiVAT)
                                        .zbuduj();
    return t;
}
