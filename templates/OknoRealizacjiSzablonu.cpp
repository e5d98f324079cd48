/*
 * Builds the invoice header dialog, fills it from the SZABLONF record named by the caller, and on
 * OK passes it through a chain of checks to the callback in bOK. The fields live in Pole, and the
 * accessors read them at the moment of the call, so init must have placed a field there before
 * anything asks for its value. The number field also supplies the year and month for both
 * numberings, invoices and warehouse documents. A failed check leaves the dialog open, usually
 * with the focus on the field to correct.
 */
#include "templates/OknoRealizacjiSzablonu.h"

#include "host/biblioteki/Magazyn.h"
#include "host/tables/guards.h"

namespace P = PoleNaglowka;

namespace {

// Tries of the warehouse-document numbering before OK gives up: the library's next-free answer is
// free at once unless other workstations keep taking numbers.
constexpr int PROBY_NUMERU_DOKUMENTU = 1000;

}  // namespace

std::shared_ptr<OknoRealizacjiSzablonu> OknoRealizacjiSzablonu::nowy(const std::string& nazwaSzablonu) {
    return nowyObiekt<OknoRealizacjiSzablonu>(nazwaSzablonu);
}

void OknoRealizacjiSzablonu::init(const std::string& nazwa) {
    nazwaSzablonu = nazwa;
    // The search in wolnyNumerDokumentu starts from 1; the number then moves on only when the one
    // held turns out to be taken.
    nNumerDokumentu = 1;
    zacznij({680, 330}, "Wprowadzanie nowej faktury na podstawie szablonu");
    auto obszar = drawingArea();

    NAPIS::nowy(obszar, {10, 295}, "Numer faktury");
    auto numer = POLENUMERUFAKTURY::nowy(obszar, Punkt{100, 295}, "FA ");
    // The callbacks capture a bare this, so they are valid only while the dialog lives. A shared
    // pointer captured here would let the dialog and its own field keep each other alive.
    numer->bPierwszyWolny = [this] { pierwszyWolny(); };
    numer->bKolejnyWolny = [this] { kolejnyWolny(); };
    numer->create();
    Pole[P::NUMER_FAKTURY] = numer;

    utworzDateFaktury(265);

    NAPIS::nowy(obszar, {230, 265}, "Kontrahent");
    auto klient = POLEKLIENTA::nowy(obszar, Punkt{320, 265}, Rozmiar{325, 20});
    klient->pokazRabat();
    klient->create(824);
    klient->wymagane();
    klient->itemSelected = [this] { zmianaKontrahenta(); };
    klient->zWizytowka();
    Pole[P::KONTRAHENT] = klient;

    utworzTypTransakcji({10, 235}, {100, 235}, {210, 20});
    NAPIS::nowy(obszar, {320, 235}, "NIP");
    auto nip = POLENIPU::nowy(obszar, Punkt{350, 235});
    nip->create(1297);
    Pole[P::NIP] = nip;
    utworzKrajOpodatkowania(235);
    // The transaction type works with the customer, the NIP and the taxation country, so it is
    // linked to them only after all of these have been put in Pole.
    auto typ = pole<POLETYPUTRANSAKCJI>(P::TYP_TRANSAKCJI);
    typ->kontrahent = klient;
    typ->nip = nip;
    typ->opodatkowanoW = pole<POLEZWIJANE>(P::OPODATKOWANO_W);

    utworzDateSprzedazy(205);
    utworzFormePlatnosci(175);
    utworzKonta(145);
    utworzFormeTransportu(85);
    utworzWalute(175);
    utworzKwoty(55);
    utworzPrzyciski(830, 836, std::nullopt);

    // Needs the number field in Pole, because the year and month of the numbering are read from
    // that field before the new number is written back to it.
    kolejnyWolny();

    NaglowekSzablonu s;
    {
        // The header is copied into s while the query is still in scope, since
        // czytajNaglowekSzablonu takes no argument and depends on the current record. Everything
        // after the block works on the copy. When the name is not found, the dialog is destroyed
        // before pokaz and szablonZnaleziony_ stays false, so maWartosciNaglowka keeps answering
        // false.
        Zapytanie szablon("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value(nazwaSzablonu)});
        if (!szablon.znaleziono()) {
            Niepowodzenie("Wskazany szablon nie mógł zostać odnaleziony.");
            destroy();
            return;
        }
        s = czytajNaglowekSzablonu();
    }
    szablonZnaleziony_ = true;
    klient->ustawDana(s.nazwaKontrahenta);
    wypelnijZSzablonu(s);
    typ->ustawTypTransakcji(s.typTransakcji, false);
    zmianaWaluty(true);
    zapamietajZSzablonu(s);
    cUwagi = s.uwagi;

    // Run once more by hand after the template's type has been set, and before pokaz, so the
    // dialog first appears with its fields already adjusted to that type.
    zmianaTypuTransakcji();
    pokaz();
    ustawFokus(numer);
}

// ---- reactions of its own ----

void OknoRealizacjiSzablonu::pierwszyWolny() {
    poleNumeru()->numer(NUMERACJAFAKTUR::pierwszyWolny(static_cast<int>(rokDokumentu()), symbolDokumentu(),
                                                       static_cast<int>(miesiacDokumentu())));
}

// Year and month come from the number field, not from the invoice date, so a changed date alone
// does not move the search to another period.
void OknoRealizacjiSzablonu::kolejnyWolny() {
    poleNumeru()->numer(NUMERACJAFAKTUR::kolejnyWolny(static_cast<int>(rokDokumentu()), symbolDokumentu(),
                                                      static_cast<int>(miesiacDokumentu())));
}

void OknoRealizacjiSzablonu::zmianaKontrahenta() {
    wypelnijDomyslneDaneKontrahenta();
    zmianaTypuTransakcji();
}

void OknoRealizacjiSzablonu::wypelnijDomyslneDaneKontrahenta() {
    auto klient = pole<POLEKLIENTA>(P::KONTRAHENT);
    auto konto = pole<POLEKONTABANKOWEGO>(P::KONTO);
    // Either field may be absent, in which case there is nothing to copy and the account stays as
    // it is.
    if (!klient || !konto) return;
    // A blank test: the runtime's inexact comparison of texts would find any account "equal" to "".
    if (!isBlank(klient->cPlatnoscKonto))
        konto->ustawDana(klient->cPlatnoscKonto);
    else
        konto->ustawDomyslne();
}

// ---- OK ----

bool OknoRealizacjiSzablonu::wolnyNumerDokumentu() {
    // Each pass tests the number held and, if it is taken, replaces it with the library's
    // proposal, which the next pass tests again because another workstation may have taken it
    // meanwhile. With 1 held and taken and 7 proposed, the second pass tests 7 and returns true if
    // it is free. The number is kept between presses of OK, while the key is rebuilt each time, so
    // a changed year or month in the number field is respected.
    for (int proba = 0; proba < PROBY_NUMERU_DOKUMENTU; ++proba) {
        const KluczDokumentu klucz{static_cast<int>(rokDokumentu()), symbolDokumentu(),
                                   static_cast<int>(miesiacDokumentu()), static_cast<long>(nNumerDokumentu)};
        if (NUMERACJADOKUMENTOWMAGAZYNU::wolny(klucz)) return true;
        nNumerDokumentu = static_cast<double>(NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny(klucz));
    }
    Niepowodzenie("Nie udało się ustalić wolnego numeru dokumentu magazynowego. Faktura nie została zapisana.");
    return false;
}

// The checks run from top to bottom and the first failure ends the method, so later ones may count
// on the earlier ones having passed. The warehouse number may already have moved on when a later
// check stops the save; that is harmless to the next press, which tests it again.
void OknoRealizacjiSzablonu::ok() {
    if (isDestroyed()) return;
    if (!wolnyNumerDokumentu()) return;

    auto numer = poleNumeru();
    // Asked afresh at each OK, since the number proposed when the dialog opened may have been used
    // by someone else in the meantime.
    if (!NUMERACJAFAKTUR::wolny(static_cast<int>(rokDokumentu()), "FA ", static_cast<int>(miesiacDokumentu()),
                                numer->numer(), numer->trzeciCzlon())) {
        numerZajety();
        return;
    }
    if (Pole[P::KONTRAHENT]->brakWartosci()) {
        Niepowodzenie("Proszę wypełnić najpierw pole kontrahenta.");
        ustawFokus(Pole[P::KONTRAHENT]);
        return;
    }
    if (!datyPoprawne()) return;

    const Date data = dataFaktury();
    // The question is put only when the years differ, because && stops at the first false part.
    // Answering no returns to the year part of the date; answering yes goes on to the month check.
    if (rokKsiegowy() != data.year() &&
        !PYTANIE("Faktura powinna być wprowadzona jedynie w obecnym roku księgowym - " + StrTrim(rokKsiegowy()) +
                 ". Czy jesteś pewien że chcesz kontynuować?")) {
        fokusNaCzesc(P::DATA_FAKTURY, CzescDaty::Rok);
        return;
    }
    // Compares the month number alone, independently of the year. With accounting period December
    // 2024 and an invoice dated 5 January 2025, both questions appear, one after the other.
    if (data.month() != miesiacKsiegowy() &&
        !PYTANIE("Faktura powinna być wprowadzona jedynie w obecnym miesiącu księgowym - " + nazwaMiesiacaKsiegowego() +
                 ". Czy jesteś pewien że chcesz kontynuować?")) {
        fokusNaCzesc(P::DATA_FAKTURY, CzescDaty::Miesiac);
        return;
    }
    if (!terminZaplatyPoprawny()) return;
    if (!formaPlatnosciPodana()) return;
    if (!wartoscZPozycjiSzablonu()) return;
    if (!kwotaZaplatyPoprawna()) return;
    if (!kursPoprawny()) return;
    // Exactly 30 days still passes without a question: for an invoice of 1 March, a delivery on 31
    // March is accepted and one on 1 April asks for confirmation.
    if (dataDostawy() > data + 30 &&
        !PYTANIE("Data faktury nie powinna być wcześniejsza niż 30 dni od daty zakończenia "
                 "dostawy/usługi/sprzedaży. Czy jesteś tego pewien i chcesz kontynuować?")) {
        fokusNaCzesc(P::DATA_FAKTURY, CzescDaty::Dzien);
        return;
    }

    // The receiver reads the live fields: the dialog closes only after it has returned, and not at all
    // when the invoice was not written.
    if (bOK) {
        // Called through a copy, because wyczyscSloty sets bOK to null, and a std::function must
        // not be destroyed while its own call is running.
        auto zwrot = bOK;
        if (!zwrot(std::static_pointer_cast<OknoRealizacjiSzablonu>(shared_from_this()))) return;
    }
    // Reached also when no callback was set; the dialog then simply closes after its checks.
    destroy();
}

void OknoRealizacjiSzablonu::numerZajety() {
    // The message is built before kolejnyWolny overwrites the field, so it names the number that
    // was taken and not the new proposal.
    Niepowodzenie("Faktura o numerze " + trim(numerFaktury()) +
                  " już istnieje. Nie można wprowadzić nowej faktury o takim samym numerze.");
    kolejnyWolny();
    ustawFokus(poleNumeru());
}

// ---- accessors ----

double OknoRealizacjiSzablonu::rabat() const {
    // Gives 0 when there is no customer field, so the discount can be read without testing for the
    // field first.
    auto klient = pole<POLEKLIENTA>(P::KONTRAHENT);
    return klient && symbolDokumentu() == "FA " ? klient->nRabat : 0;
}

// These accessors use the field without a null test, so they may be called only once init has
// created it.
double OknoRealizacjiSzablonu::rokDokumentu() const { return poleNumeru()->rok(); }
double OknoRealizacjiSzablonu::miesiacDokumentu() const { return poleNumeru()->miesiac(); }
std::string OknoRealizacjiSzablonu::numerFaktury() const { return poleNumeru()->pobierzDana().text(); }
std::string OknoRealizacjiSzablonu::nazwaKontrahenta() const { return Pole[P::KONTRAHENT]->pobierzDana().text(); }

ValueList OknoRealizacjiSzablonu::daneKontrahenta() const {
    return pole<POLEKLIENTA>(P::KONTRAHENT)->pobierzDaneKontrahenta();
}

std::string OknoRealizacjiSzablonu::przedstawicielHandlowy() const {
    return pole<POLEKLIENTA>(P::KONTRAHENT)->cPrzedstawicielHandlowy;
}

double OknoRealizacjiSzablonu::wartoscZaplaty() const { return Pole[P::ZAPLACONO]->pobierzDana().number(); }
std::string OknoRealizacjiSzablonu::NIP() const { return Pole[P::NIP]->pobierzDana().text(); }
std::string OknoRealizacjiSzablonu::kodNIPu() const { return pole<POLENIPU>(P::NIP)->pobierzKod(); }
std::string OknoRealizacjiSzablonu::opodatkowanoW() const {
    return pole<POLEZWIJANE>(P::OPODATKOWANO_W)->pobierzZawartosc();
}
double OknoRealizacjiSzablonu::kurs() const { return Pole[P::KURS]->pobierzDana().number(); }
std::string OknoRealizacjiSzablonu::tabela() const { return pole<POLEKURSU>(P::KURS)->pobierzTabele(); }
Date OknoRealizacjiSzablonu::tabelaZDnia() const { return pole<POLEKURSU>(P::KURS)->pobierzDateTabeli(); }
std::string OknoRealizacjiSzablonu::waluta() const { return Pole[P::WALUTA]->pobierzDana().text(); }

// Takes a snapshot: later edits in the dialog do not reach a structure already returned. The base
// fills the shared part first, and the dialog's own values are written over it afterwards.
WartosciNaglowkaFaktury OknoRealizacjiSzablonu::wartosciNaglowka() const {
    WartosciNaglowkaFaktury w;
    wartosciWspolne(w);
    w.cenyBrutto = cenyBrutto;
    w.wartoscNetto = wartoscNetto;
    w.wartoscBrutto = wartoscBrutto;
    w.numerDokumentu = numerDokumentu();
    w.rokDokumentu = rokDokumentu();
    w.symbolDokumentu = symbolDokumentu();
    w.nazwaKontrahenta = nazwaKontrahenta();
    w.miesiacDokumentu = miesiacDokumentu();
    w.numerFaktury = numerFaktury();
    w.wartoscZaplaty = wartoscZaplaty();
    w.NIP = NIP();
    w.kodNIPu = kodNIPu();
    w.daneKontrahenta = daneKontrahenta();
    w.opodatkowanoW = opodatkowanoW();
    w.kurs = kurs();
    w.tabela = tabela();
    w.tabelaZDnia = tabelaZDnia();
    w.waluta = waluta();
    w.przedstawicielHandlowy = przedstawicielHandlowy();
    return w;
}

const TabelaCzlonkow& OknoRealizacjiSzablonu::klasa() {
    using O = OknoRealizacjiSzablonu;
    // Built once, on the first call, and shared by all instances. Names the base already exports
    // as variables are skipped, so they keep the base's meaning. Each remaining header accessor
    // holds its own copy of p, which must outlive the loop, and builds a full wartosciNaglowka to
    // read a single value.
    static const TabelaCzlonkow t = [] {
        OpisCzlonkow<O, Baza> opis;
        opis.nowy(&O::nowy)
            .metoda("init", &O::init)
            .metoda("pierwszyWolny", &O::pierwszyWolny)
            .metoda("kolejnyWolny", &O::kolejnyWolny)
            .metoda("zmianaKontrahenta", &O::zmianaKontrahenta)
            .metoda("wypelnijDomyslneDaneKontrahenta", &O::wypelnijDomyslneDaneKontrahenta)
            .akcesor("rabat", &O::rabat);
        // Every header value reads as the dialog's values stand now; the template values are the
        // base's exported variables.
        for (const WartoscNaglowkaPoNazwie& p : wartosciNaglowkaPoNazwie())
            if (!DialogNaglowkaFaktury::klasa().zmienna(p.nazwa))
                opis.akcesor(p.nazwa, [p](O& o) { return p.czytaj(o.wartosciNaglowka()); });
        return opis.zbuduj();
    }();
    return t;
}

// Releasing bOK also releases whatever the callback captured, which could otherwise keep the
// dialog or its creator alive.
void OknoRealizacjiSzablonu::wyczyscSloty() {
    DialogNaglowkaFaktury::wyczyscSloty();
    bOK = nullptr;
}
