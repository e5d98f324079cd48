/*
 * Builds the fields of an invoice-header dialog, keeps dependent fields in step and checks the
 * input before OK hands it over. A derived dialog calls zacznij first, then the utworz... methods
 * for the rows it wants, fills them from a template and ends with pokaz. Fields live in Pole under
 * fixed indices, and a field's callback finds its partners there when it fires, so most reactions
 * and accessors tolerate a slot that was not filled. The invoice value is held twice, in its
 * disabled field and in wartoscNetto and wartoscBrutto, which lets the OK checks notice template
 * lines that changed while the window was open.
 */
#include "templates/DialogNaglowkaFaktury.h"

#include <cmath>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"
#include "templates/RealizujSzablonFaktury.h"

namespace P = PoleNaglowka;

namespace {

// The label of each date field, as the date checks name it.
const char* etykietaDaty(std::size_t indeks) {
    // The default branch serves DATA_DOSTAWY, the fourth index datyPoprawne passes; a new date
    // field added there needs its own case, or it would be called a delivery date.
    switch (indeks) {
        case P::DATA_FAKTURY:
            return "Data faktury";
        case P::DATA_SPRZEDAZY:
            return "Data sprzedaży";
        case P::TERMIN_ZAPLATY:
            return "Termin zapłaty";
        default:
            return "Data dostawy";
    }
}

}  // namespace

// ---- making the dialog ----

void DialogNaglowkaFaktury::zacznij(Rozmiar rozmiar, const std::string& tytul) {
    // The window must exist before any field, since the fields take drawingArea() as their parent.
    // Pole is sized to LICZBA at once, so the highest index, KONTO_VAT = 20, is valid even in a
    // dialog that never makes that field.
    OknoModalne::init(rozmiar, tytul);
    create();
    Pole = ListaOd1<std::shared_ptr<PoleBazowe>>(P::LICZBA);
}

void DialogNaglowkaFaktury::etykieta(Punkt p, const std::string& tekst) { NAPIS::nowy(drawingArea(), p, tekst); }

// A new invoice date means a new rate, hence zmianaWaluty(true). The callback holds a plain this,
// so it must not fire after the dialog is gone; the same goes for the other callbacks here.
void DialogNaglowkaFaktury::utworzDateFaktury(int y) {
    etykieta({10, y}, "Data faktury");
    auto p = PoleDaty::nowy(drawingArea(), Punkt{100, y});
    p->dataZmieniona = [this] { zmianaWaluty(true); };
    p->create(863);
    Pole[P::DATA_FAKTURY] = p;
}

void DialogNaglowkaFaktury::utworzTypTransakcji(Punkt e, Punkt pozycja, Rozmiar rozmiar) {
    etykieta(e, "Transakcja");
    auto p = POLETYPUTRANSAKCJI::nowy(drawingArea(), pozycja, rozmiar);
    p->itemSelected = [this] { zmianaTypuTransakcji(); };
    p->ustawRodzajRejestru(1, false);
    p->create(1296);
    Pole[P::TYP_TRANSAKCJI] = p;
}

void DialogNaglowkaFaktury::utworzKrajOpodatkowania(int y) {
    etykieta({535, y}, "Opodatkowano w");
    // The height includes the opened list: with y = 300 the control spans 120 to 320, so its top
    // 20 units cover the row where the other fields stand.
    auto p = POLEZWIJANE::nowy(drawingArea(), Punkt{625, y - 180}, Rozmiar{40, 200});
    KODKRAJU::dodajDoPolaZwijanego(*p);
    p->create(1298);
    Pole[P::OPODATKOWANO_W] = p;
}

// The delivery date counts from the sale date, so changing the latter reruns the transport
// reaction. While no transport field exists yet, that reaction returns at once.
void DialogNaglowkaFaktury::utworzDateSprzedazy(int y) {
    etykieta({10, y}, "Data sprzedaży");
    auto p = PoleDaty::nowy(drawingArea(), Punkt{100, y});
    p->dataZmieniona = [this] { zmianaFormyTransportu(); };
    p->create(952);
    Pole[P::DATA_SPRZEDAZY] = p;
}

// Choosing a payment form writes the deadline and the amount paid and reads the invoice value,
// without testing those slots. A dialog that calls this must also call utworzKwoty before the user
// can choose.
void DialogNaglowkaFaktury::utworzFormePlatnosci(int y) {
    etykieta({10, y}, "Forma płatności");
    auto forma = POLEFORMYZAPLATY::nowy(drawingArea(), Punkt{100, y}, Rozmiar{180, 20});
    forma->create(866);
    forma->wymagane();
    forma->itemSelected = [this] { zmianaFormyPlatnosci(); };
    Pole[P::FORMA_PLATNOSCI] = forma;

    etykieta({320, y}, "Termin zapłaty");
    auto termin = PoleDaty::nowy(drawingArea(), Punkt{430, y});
    termin->create(865);
    Pole[P::TERMIN_ZAPLATY] = termin;
}

void DialogNaglowkaFaktury::utworzKonta(int y) {
    etykieta({10, y}, "Konto");
    auto konto = POLEKONTABANKOWEGO::nowy(drawingArea(), Punkt{100, y}, Rozmiar{420, 20});
    konto->create();
    Pole[P::KONTO] = konto;

    auto osobne = POLEZAZNACZENIA::nowy(drawingArea(), Punkt{10, y - 30}, std::nullopt, "Konto VAT");
    osobne->selected = [this] { zmianaOsobnychKont(); };
    osobne->create();
    Pole[P::OSOBNE_KONTO_VAT] = osobne;

    auto kontoVAT = POLEKONTABANKOWEGO::nowy(drawingArea(), Punkt{100, y - 30}, Rozmiar{420, 20});
    kontoVAT->create();
    Pole[P::KONTO_VAT] = kontoVAT;
    // Called last because the reaction does nothing until both the box and the VAT account are in
    // Pole; it brings the account field to the state the box starts with.
    zmianaOsobnychKont();
}

void DialogNaglowkaFaktury::utworzFormeTransportu(int y) {
    etykieta({10, y}, "Forma transportu");
    auto forma = POLETRANSPORTU::nowy(drawingArea(), Punkt{100, y}, Rozmiar{180, 20});
    forma->create(864);
    forma->itemSelected = [this] { zmianaFormyTransportu(); };
    Pole[P::FORMA_TRANSPORTU] = forma;

    etykieta({320, y}, "Data dostawy");
    auto dostawa = PoleDaty::nowy(drawingArea(), Punkt{430, y});
    dostawa->create(1730);
    Pole[P::DATA_DOSTAWY] = dostawa;
}

// Call utworzDateFaktury first: the rate field receives the invoice date field here, and an
// unfilled slot would hand it an empty pointer. Picking a currency fetches a rate, while merely
// leaving the field does not.
void DialogNaglowkaFaktury::utworzWalute(int y) {
    etykieta({565, y}, "Waluta");
    auto waluta = POLEWALUTY::nowy(drawingArea(), Punkt{605, y}, Rozmiar{40, 20});
    waluta->itemSelected = [this] { zmianaWaluty(true); };
    waluta->killInputFocus = [this] { zmianaWaluty(false); };
    waluta->create(1299);
    Pole[P::WALUTA] = waluta;

    etykieta({565, y - 30}, "Kurs");
    auto kurs = POLEKURSU::nowy(drawingArea(), Punkt{605, y - 30}, Rozmiar{60, 20}, waluta, Pole[P::DATA_FAKTURY]);
    kurs->create(1300);
    Pole[P::KURS] = kurs;
}

void DialogNaglowkaFaktury::utworzKwoty(int y) {
    etykieta({10, y}, "Zapłacono");
    auto zaplacono = POLEZLOTOWKI::nowy(drawingArea(), Punkt{100, y}, Rozmiar{90, 20}, "zł     ");
    zaplacono->ustaw(13, 2, true);
    zaplacono->create();
    Pole[P::ZAPLACONO] = zaplacono;

    etykieta({220, y}, "Wartość faktury");
    auto wartosc = POLEZLOTOWKI::nowy(drawingArea(), Punkt{320, y}, Rozmiar{90, 20}, "zł     ");
    wartosc->ustaw(13, 2, true);
    wartosc->create();
    // The user cannot type the invoice value; it comes from the template's lines through
    // ustawWartosc. The unit given at creation is replaced by the currency symbol in zmianaWaluty.
    wartosc->disable();
    Pole[P::WARTOSC_FAKTURY] = wartosc;
}

void DialogNaglowkaFaktury::utworzPrzyciski(const Value& pomocOk, const Value& pomocAnuluj,
                                            std::optional<int> klawiszOk) {
    auto ok = PRZYCISKZIKONA::nowy(drawingArea(), Punkt{235, 10}, Rozmiar{100, 25}, "OK", 9);
    POMOC::nowy(ok, pomocOk);
    if (klawiszOk) ok->ustawSkrotKlawiszowy(*klawiszOk);
    // The call is virtual, so the button runs the derived dialog's own sequence of checks.
    ok->activate = [this] { this->ok(); };
    auto anuluj = PRZYCISKZIKONA::nowy(drawingArea(), Punkt{345, 10}, Rozmiar{100, 25}, "Anuluj", 24);
    POMOC::nowy(anuluj, pomocAnuluj);
    anuluj->activate = [this] { destroy(); };
}

// Closing the window has the same effect as "Anuluj": nothing is checked or handed over.
void DialogNaglowkaFaktury::pokaz() {
    show();
    close = [this] { destroy(); };
}

// The caller must have positioned SZABLONF on the template, as no search or end-of-file test is
// made here. The values are copied into the struct, so later moves in the table do not affect
// them.
DialogNaglowkaFaktury::NaglowekSzablonu DialogNaglowkaFaktury::czytajNaglowekSzablonu() {
    NaglowekSzablonu s;
    s.nazwaKontrahenta = FieldGet("NAZWA_SKR").text();
    s.zaplata = FieldGet("ZAPLATA").text();
    s.termin = FieldGet("TERMIN").number();
    s.transport = FieldGet("TRANSPORT").text();
    s.cenyBrutto = FieldGet("CENA_BRT").logical();
    s.waluta = FieldGet("WALUTA").text();
    s.typTransakcji = FieldGet("TYP_FAKT").number();
    s.uwagi = FieldGet("UWAGI").text();
    s.podstawaZwolnieniaVATTyp = FieldGet("PODZWO_T").number();
    s.podstawaZwolnieniaVAT = FieldGet("PODZWO_F").text();
    return s;
}

// Needs nazwaSzablonu set, the fields created and the invoice date filled in beforehand. The gross
// flag comes first because the sum of the lines is calculated with it.
void DialogNaglowkaFaktury::wypelnijZSzablonu(const NaglowekSzablonu& s) {
    cenyBrutto = s.cenyBrutto;
    ustawWartosc(RealizujSzablonFaktury::sumaPozycji(nazwaSzablonu, cenyBrutto));
    Pole[P::FORMA_TRANSPORTU]->ustawDana(s.transport);
    Pole[P::FORMA_PLATNOSCI]->ustawDana(s.zaplata);
    const Date d = dataFaktury();
    // An invoice date of 10 March and 14 days give 24 March; an empty date stays empty, so no
    // deadline is counted from nothing and datyPoprawne can still report it.
    Pole[P::TERMIN_ZAPLATY]->ustawDana(d.empty() ? d : d + static_cast<long>(s.termin));
    Pole[P::WALUTA]->ustawDana(s.waluta);
}

// The members and the field change together. wartoscZPozycjiSzablonu later compares the members
// with a fresh sum, so setting the field alone would leave that check working on old figures.
void DialogNaglowkaFaktury::ustawWartosc(const std::optional<WartosciPozycji>& suma) {
    wartoscNetto = suma ? suma->netto : 0;
    wartoscBrutto = suma ? suma->brutto : 0;
    Pole[P::WARTOSC_FAKTURY]->ustawDana(wartoscBrutto);
}

// The exemption basis has no field in the dialog, so it is kept in members until the accessors
// pass it on. The customer, transaction type and notes in s are applied neither here nor in
// wypelnijZSzablonu.
void DialogNaglowkaFaktury::zapamietajZSzablonu(const NaglowekSzablonu& s) {
    cPodstawaZwolnieniaVAT = s.podstawaZwolnieniaVAT;
    nPodstawaZwolnieniaVATTyp = s.podstawaZwolnieniaVATTyp;
}

// ---- field reactions ----

void DialogNaglowkaFaktury::zmianaWaluty(std::optional<bool> lPobierzKurs) {
    auto waluta = pole<POLEWALUTY>(P::WALUTA);
    auto kurs = pole<POLEKURSU>(P::KURS);
    if (!waluta) return;
    const std::string symbol = waluta->pobierzDana().text();
    for (std::size_t i : {P::ZAPLACONO, P::WARTOSC_FAKTURY})
        if (auto kwota = pole<POLEZLOTOWKI>(i)) kwota->setSymbol(symbol);
    if (!kurs) return;
    // With false and a currency present, neither branch runs, so a rate typed by hand survives
    // leaving the currency field. With true the rate is fetched again and the typed one is
    // replaced.
    if (lPobierzKurs.value_or(false))
        kurs->pobierzZDniaPoprzedzajacego();
    else if (waluta->brakWartosci())
        kurs->ustawDana(0.0);
}

void DialogNaglowkaFaktury::zmianaFormyPlatnosci() {
    auto forma = pole<POLEFORMYZAPLATY>(P::FORMA_PLATNOSCI);
    if (!forma) return;
    Pole[P::TERMIN_ZAPLATY]->ustawDana(forma->ObliczTerminZaplaty(dataFaktury()));
    // For an invoice value of 123.00 a form that settles everything sets 123.00 as paid, another
    // form sets 0. An amount typed before the choice is overwritten.
    Pole[P::ZAPLACONO]->ustawDana(forma->rozliczCalosc ? Pole[P::WARTOSC_FAKTURY]->pobierzDana() : Value(0.0));
}

// Runs both when the transport form is chosen and when the sale date changes; a delivery date
// entered by hand is replaced each time.
void DialogNaglowkaFaktury::zmianaFormyTransportu() {
    auto forma = pole<POLETRANSPORTU>(P::FORMA_TRANSPORTU);
    if (!forma) return;
    Pole[P::DATA_DOSTAWY]->ustawDana(forma->ObliczDateDostawy(dataDokumentu()));
}

void DialogNaglowkaFaktury::zmianaOsobnychKont() {
    auto osobne = pole<POLEZAZNACZENIA>(P::OSOBNE_KONTO_VAT);
    auto konto = pole<POLEKONTABANKOWEGO>(P::KONTO_VAT);
    if (!osobne || !konto) return;
    if (osobne->pobierzDana().logical()) {
        konto->enable();
        // The default goes only into an empty field, so an account already chosen is kept when the
        // reaction runs again. Unticking empties the field, and ticking again therefore brings the
        // default back.
        if (konto->brakWartosci()) konto->ustawDomyslneVAT();
    } else {
        konto->disable();
        konto->ustawDana(Value(""));
    }
}

void DialogNaglowkaFaktury::zmianaTypuTransakcji() {
    auto typ = pole<POLETYPUTRANSAKCJI>(P::TYP_TRANSAKCJI);
    // A disabled type field is left as it is, so a type fixed by the dialog is not recalculated.
    if (typ && typ->isEnabled()) typ->zmianaTypuTransakcji();
}

// ---- accessors ----

namespace {
// These two turn a missing field into an empty date or text, which lets the accessors serve
// dialogs that do not create each field. An absent date field and an unfilled one thus look alike
// to the caller.
Date dataPola(const std::shared_ptr<PoleBazowe>& p) { return p ? p->pobierzDana().date() : Date(); }
std::string tekstPola(const std::shared_ptr<PoleBazowe>& p) { return p ? p->pobierzDana().text() : std::string(); }
}  // namespace

Date DialogNaglowkaFaktury::terminZaplaty() const { return dataPola(Pole[P::TERMIN_ZAPLATY]); }
Date DialogNaglowkaFaktury::dataFaktury() const { return dataPola(Pole[P::DATA_FAKTURY]); }
Date DialogNaglowkaFaktury::dataDokumentu() const { return dataPola(Pole[P::DATA_SPRZEDAZY]); }
Date DialogNaglowkaFaktury::dataDostawy() const { return dataPola(Pole[P::DATA_DOSTAWY]); }
std::string DialogNaglowkaFaktury::formaTransportu() const { return tekstPola(Pole[P::FORMA_TRANSPORTU]); }
std::string DialogNaglowkaFaktury::formaPlatnosci() const { return tekstPola(Pole[P::FORMA_PLATNOSCI]); }

// A dialog without this field reports type 0.
double DialogNaglowkaFaktury::typTransakcji() const {
    auto typ = pole<POLETYPUTRANSAKCJI>(P::TYP_TRANSAKCJI);
    return typ ? typ->pobierzTypTransakcji() : 0;
}

// Bank, account number and SWIFT come from the members of the one account field, not from its
// displayed value; without the field each is an empty text.
std::string DialogNaglowkaFaktury::bank() const {
    auto k = pole<POLEKONTABANKOWEGO>(P::KONTO);
    return k ? k->cBank : std::string();
}
std::string DialogNaglowkaFaktury::kontoBankowe() const {
    auto k = pole<POLEKONTABANKOWEGO>(P::KONTO);
    return k ? k->cKonto : std::string();
}
std::string DialogNaglowkaFaktury::swift() const {
    auto k = pole<POLEKONTABANKOWEGO>(P::KONTO);
    return k ? k->cSwift : std::string();
}
bool DialogNaglowkaFaktury::czyOsobneKontoVAT() const {
    auto p = Pole[P::OSOBNE_KONTO_VAT];
    return p && p->pobierzDana().logical();
}
// The VAT accessors do not consult the box; its state is passed on separately as
// czyOsobneKontoVAT.
std::string DialogNaglowkaFaktury::bankVAT() const {
    auto k = pole<POLEKONTABANKOWEGO>(P::KONTO_VAT);
    return k ? k->cBank : std::string();
}
std::string DialogNaglowkaFaktury::kontoBankoweVAT() const {
    auto k = pole<POLEKONTABANKOWEGO>(P::KONTO_VAT);
    return k ? k->cKonto : std::string();
}
std::string DialogNaglowkaFaktury::swiftVAT() const {
    auto k = pole<POLEKONTABANKOWEGO>(P::KONTO_VAT);
    return k ? k->cSwift : std::string();
}

// Overwrites just the shared members of w and leaves the others alone, so a derived dialog can add
// its values before or after. Each value is read at the moment of the call, hence after the checks
// have passed.
void DialogNaglowkaFaktury::wartosciWspolne(WartosciNaglowkaFaktury& w) const {
    w.terminZaplaty = terminZaplaty();
    w.dataFaktury = dataFaktury();
    w.dataDokumentu = dataDokumentu();
    w.formaTransportu = formaTransportu();
    w.formaPlatnosci = formaPlatnosci();
    w.typTransakcji = typTransakcji();
    w.uwagi = uwagi();
    w.dataDostawy = dataDostawy();
    w.podstawaZwolnieniaVAT = podstawaZwolnieniaVAT();
    w.podstawaZwolnieniaVATTyp = podstawaZwolnieniaVATTyp();
    w.bank = bank();
    w.kontoBankowe = kontoBankowe();
    w.swift = swift();
    w.czyOsobneKontoVAT = czyOsobneKontoVAT();
    w.bankVAT = bankVAT();
    w.kontoBankoweVAT = kontoBankoweVAT();
    w.swiftVAT = swiftVAT();
}

// ---- checks ----

void DialogNaglowkaFaktury::niepowodzenie(const std::string& komunikat, std::size_t indeks) {
    // Other kinds of field get the message without the focus, which is why formaPlatnosciPodana
    // places the focus itself.
    Niepowodzenie(komunikat);
    auto p = Pole[indeks];
    if (std::dynamic_pointer_cast<PoleJednowierszowe>(p) || std::dynamic_pointer_cast<PoleDaty>(p)) ustawFokus(p);
}

// The part is not range-checked, so pass a CzescDaty value; a slot that holds no date field is
// ignored.
void DialogNaglowkaFaktury::fokusNaCzesc(std::size_t indeks, int czesc) {
    if (auto d = pole<PoleDaty>(indeks)) ustawFokus(d->Pole[static_cast<std::size_t>(czesc)]);
}

bool DialogNaglowkaFaktury::datyPoprawne() {
    for (std::size_t i : {P::DATA_FAKTURY, P::DATA_SPRZEDAZY, P::TERMIN_ZAPLATY, P::DATA_DOSTAWY}) {
        // A slot without a field passes, because the dialog does not ask for that date. The first
        // empty date stops the loop, so the user sees one message at a time.
        if (!Pole[i] || !dataPola(Pole[i]).empty()) continue;
        niepowodzenie(std::string("Proszę wpisać poprawną datę w polu \"") + etykietaDaty(i) + "\".", i);
        return false;
    }
    return true;
}

// Equal dates pass: for an invoice of 10 March a deadline of 10 March is accepted and 9 March
// refused. The comparison has meaning only for filled dates, which datyPoprawne establishes.
bool DialogNaglowkaFaktury::terminZaplatyPoprawny() {
    if (!(terminZaplaty() < dataFaktury())) return true;
    Niepowodzenie("Termin zapłaty nie może być wcześniejszy niż data faktury");
    fokusNaCzesc(P::TERMIN_ZAPLATY, CzescDaty::Dzien);
    return false;
}

bool DialogNaglowkaFaktury::formaPlatnosciPodana() {
    if (!Pole[P::FORMA_PLATNOSCI]->brakWartosci()) return true;
    Niepowodzenie("Proszę wypełnić pole formy płatności");
    ustawFokus(Pole[P::FORMA_PLATNOSCI]);
    return false;
}

bool DialogNaglowkaFaktury::kursPoprawny() {
    auto waluta = Pole[P::WALUTA];
    auto kurs = Pole[P::KURS];
    // A dialog lacking either field has nothing to check and passes.
    if (!waluta || !kurs) return true;
    const std::string symbol = trim(waluta->pobierzDana().text());
    // A rate of 0 would store an invoice whose foreign amounts convert to nothing.
    if (KURSY::walutaKrajowa(symbol) || kurs->pobierzDana().number() > 0) return true;
    Niepowodzenie("Proszę podać kurs waluty " + symbol + " większy od zera.");
    ustawFokus(kurs);
    return false;
}

// Relies on wypelnijZSzablonu having set the totals. The lines are summed again at OK, because
// they can change while the dialog is open.
bool DialogNaglowkaFaktury::wartoscZPozycjiSzablonu() {
    const std::optional<WartosciPozycji> suma = RealizujSzablonFaktury::sumaPozycji(nazwaSzablonu, cenyBrutto);
    if (!suma) {
        // Numbered invoices of value 0 would be issued from a template left without lines.
        Niepowodzenie("Nie można wystawić faktury: " + RealizujSzablonFaktury::powodBezPozycji(nazwaSzablonu) + ".");
        return false;
    }
    // Exact comparison of doubles works here because both sides come from sumaPozycji, and
    // unchanged lines give the same result.
    if (suma->netto == wartoscNetto && suma->brutto == wartoscBrutto) return true;
    // Storing the new sum before refusing lets the next OK pass if the lines have not changed
    // again. The amount paid is left as typed, so kwotaZaplatyPoprawna has to judge it against the
    // new value.
    ustawWartosc(suma);
    Niepowodzenie("Pozycje szablonu \"" + trim(nazwaSzablonu) +
                  "\" zmieniły się od otwarcia okna i wartość faktury została uaktualniona. Sprawdź kwotę zapłaty "
                  "i zatwierdź ponownie.");
    return false;
}

bool DialogNaglowkaFaktury::kwotaZaplatyPoprawna() {
    const double zaplacono = Pole[P::ZAPLACONO]->pobierzDana().number();
    const double wartosc = Pole[P::WARTOSC_FAKTURY]->pobierzDana().number();
    // Absolute values make the limit work for negative invoices too: with a value of -100, paying
    // -80 passes and -150 is refused.
    if (std::abs(zaplacono) > std::abs(wartosc)) {
        niepowodzenie("Nie można dokonać większej wpłaty niż wartość faktury.", P::ZAPLACONO);
        return false;
    }
    // The product is below zero only for opposite signs: 50 paid on -100 gives -5000 and is
    // refused, while 0 paid gives 0 and passes.
    if (zaplacono * wartosc < 0) {
        niepowodzenie("Kwota zapłaty musi być tego samego znaku co wartość faktury.", P::ZAPLACONO);
        return false;
    }
    return true;
}

double DialogNaglowkaFaktury::rokKsiegowy() { return ZmiennaPubliczna("RokKsiegowy").number(); }

double DialogNaglowkaFaktury::miesiacKsiegowy() { return ZmiennaPubliczna("MiesiacKsiegowy").number(); }

std::string DialogNaglowkaFaktury::nazwaMiesiacaKsiegowego() {
    const Value::List& miesiace = ZmiennaPubliczna("MiesiacE").list();
    const double m = miesiacKsiegowy();
    // Months count from 1 and the list access from 0, so month 3 reads index 2. A missing list or
    // a month outside it gives an empty name instead of a failed access.
    if (!miesiace || m < 1 || m > static_cast<double>(miesiace->size())) return "";
    return miesiace->at(static_cast<std::size_t>(m) - 1).text();
}

// ---- reached by name ----

const TabelaCzlonkow& DialogNaglowkaFaktury::klasa() {
    using D = DialogNaglowkaFaktury;
    // Built at the first call and shared by the dialogs afterwards. The quoted names are what
    // callers look members up by, so renaming a C++ member must not change them. No factory is
    // listed, since ok() is pure virtual and the class cannot be created itself.
    static const TabelaCzlonkow t = OpisCzlonkow<D, Baza>()
                                        .tylkoDoOdczytu("Pole", &D::Pole)
                                        .zmienna("nazwaSzablonu", &D::nazwaSzablonu)
                                        .zmienna("cenyBrutto", &D::cenyBrutto)
                                        .zmienna("wartoscNetto", &D::wartoscNetto)
                                        .zmienna("wartoscBrutto", &D::wartoscBrutto)
                                        .akcesor("terminZaplaty", &D::terminZaplaty)
                                        .akcesor("dataFaktury", &D::dataFaktury)
                                        .akcesor("dataDokumentu", &D::dataDokumentu)
                                        .akcesor("formaTransportu", &D::formaTransportu)
                                        .akcesor("formaPlatnosci", &D::formaPlatnosci)
                                        .akcesor("typTransakcji", &D::typTransakcji)
                                        .akcesor("uwagi", &D::uwagi)
                                        .akcesor("dataDostawy", &D::dataDostawy)
                                        .akcesor("podstawaZwolnieniaVAT", &D::podstawaZwolnieniaVAT)
                                        .akcesor("podstawaZwolnieniaVATTyp", &D::podstawaZwolnieniaVATTyp)
                                        .akcesor("bank", &D::bank)
                                        .akcesor("kontoBankowe", &D::kontoBankowe)
                                        .akcesor("swift", &D::swift)
                                        .akcesor("czyOsobneKontoVAT", &D::czyOsobneKontoVAT)
                                        .akcesor("bankVAT", &D::bankVAT)
                                        .akcesor("kontoBankoweVAT", &D::kontoBankoweVAT)
                                        .akcesor("swiftVAT", &D::swiftVAT)
                                        .metoda("zmianaWaluty", &D::zmianaWaluty)
                                        .metoda("ok", &D::ok)
                                        .metoda("zmianaFormyPlatnosci", &D::zmianaFormyPlatnosci)
                                        .metoda("zmianaFormyTransportu", &D::zmianaFormyTransportu)
                                        .metoda("zmianaOsobnychKont", &D::zmianaOsobnychKont)
                                        .metoda("zmianaTypuTransakcji", &D::zmianaTypuTransakcji)
                                        .zbuduj();
    return t;
}
