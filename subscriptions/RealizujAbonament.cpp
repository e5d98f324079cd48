/*
 * Issues an invoice for each chosen customer of a subscription and records it in the history and
 * the last-run dates. realizuj opens the header dialog, whose confirmation leads through
 * wyborKontrahentow, wyborNumeracji and utworzFaktury, with a window between the steps; printing
 * follows if something was stored. One network section, named after the subscription number,
 * covers these steps and is released on cancelling or when the writing ends. wystaw gives each
 * invoice its own transaction, so a customer that fails does not undo the others.
 */
#include "subscriptions/RealizujAbonament.h"

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/biblioteki/EDYCJAPRZELEWU.h"
#include "host/biblioteki/Magazyn.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/biblioteki/WierszWyboruDruku.h"
#include "host/biblioteki/Wydruki.h"
#include "host/runtime/messages.h"
#include "host/tables/guards.h"
#include "subscriptions/EdycjaNaglowkaAbonamentu.h"
#include "subscriptions/EdycjaNumeruFaktury.h"
#include "subscriptions/KluczKontrahenta.h"
#include "subscriptions/OknoDrukowaniaFaktur.h"
#include "subscriptions/OknoNumeracjiFaktur.h"
#include "subscriptions/OknoWyboruKontrahentow.h"
#include "subscriptions/WierszWyboruKontrahenta.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/StrukturaSzablonu.h"

namespace {

// The customer data of the invoice; empty data, tax number and sales representative for a customer
// missing from KLIENT.
void ustawKontrahenta(StrukturaSzablonu& s, const std::string& nazwaSkr) {
    // The same structure serves the whole run, so both branches below set the same fields; one
    // left out would carry the previous customer's data onto this invoice.
    s.nazwaKontrahenta = nazwaSkr;
    std::string przedstawiciel;
    // Found by its key, and only the fields the invoice copies are read.
    Kontekst k("KLIENT", 1, Value(nazwaSkr));
    if (k) {
        s.daneKontrahenta = KONTRAHENT::kopiuj({"PRZED_HAND"});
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
    // Order 1 keeps a subscription's records together, so the first record with another number
    // ends the walk.
    while (abon && !Eof() && FieldGet("NUMER").number() == numer) {
        const Date ostatnia = FieldGet("DATA_OSTR").date();
        // For an invoice date of 1 May, a last run on 1 May or later counts as already invoiced,
        // and one on 30 April does not. If either date is empty the customer stays ticked.
        const bool maFakture = !ostatnia.empty() && !dataFaktury.empty() && !(ostatnia < dataFaktury);
        // The row keeps the name as ABON holds it, because later steps look records up by it; only
        // the name for the message is trimmed.
        kontrahenci->push_back(WierszWyboruKontrahenta::nowy(FieldGet("NAZWA_SKR").text(), !maFakture));
        if (maFakture) zafakturowani.push_back(trim(FieldGet("NAZWA_SKR").text()));
        DbSkip();
    }
    return kontrahenci;
}

// A last-run date (DATA_OSTR) into the record of that key, under its lock; false when the record was
// found and its lock refused.
bool zapiszDateRealizacji(std::string_view alias, int porzadek, const Value& klucz, Date data) {
    // A record that is not found gives no value and passes as success, so the closing messages,
    // which speak of locks held by another user, do not mention it.
    return FieldPutByKey(alias, porzadek, klucz, "DATA_OSTR", Value(data)).value_or(true);
}

bool wolnyWNumeracjach(const KluczDokumentu& k) {
    // The number must be free in both numberings; the second is not asked once the first has
    // refused.
    return NUMERACJAFAKTUR::wolny(k.rok, k.symbol, k.miesiac, k.numer) && NUMERACJADOKUMENTOWMAGAZYNU::wolny(k);
}

const char* const NUMERACJA_ZAJETA = "numeracja faktur jest zajęta przez innego użytkownika";
const char* const BRAK_NUMERU = "nie udało się ustalić wolnego numeru faktury";

// The hidden number dialog numbers the current automatic row, its free test made inside the numbering
// section of the period it numbers in, which `sekcja` holds then (nothing when the row was numbered
// in another). False when the row stays automatic; `powod` says why.
bool numerujAutomatycznie(const std::shared_ptr<Przegladarka>& lista, std::optional<SekcjaNumeracjiFaktur>& sekcja,
                          std::string& powod) {
    auto dialog = EdycjaNumeruFaktury::nowy(lista, false);
    // Number 0 makes this key stand for the period alone, so that it can be compared with the
    // row's period after numbering.
    const KluczDokumentu okres{dialog->rok(), dialog->symbol(), dialog->miesiac(), 0};
    sekcja.emplace(okres.rok, okres.symbol, okres.miesiac);
    // Numbering runs only once the section has been entered; without it the row is left automatic.
    if (*sekcja) dialog->numerAutomatyczny();
    // A refused number leaves the hidden dialog in place; nobody would ever close it.
    if (!dialog->isDestroyed()) dialog->destroy();
    if (!*sekcja) {
        powod = NUMERACJA_ZAJETA;
        return false;
    }
    const WierszNumeracji w(lista->wiersz());
    // Success is read from the row itself: a number that was accepted has turned it into a manual
    // one.
    if (!w.jestReczny()) {
        powod = BRAK_NUMERU;
        return false;
    }
    KluczDokumentu k = w.klucz();
    k.numer = 0;
    // If the section was entered for month 5 but the row came out numbered in month 6, the section
    // guards the wrong period. It is dropped here, and wystaw then enters the one that matches the
    // row's key.
    if (!(k == okres)) sekcja.reset();
    return true;
}

std::string polaczone(const std::vector<std::string>& nazwy, const char* miedzy = ", ") {
    std::string out;
    // The separator goes only between items: A and B give "A, B", and an empty list gives empty
    // text, for which the selection window shows no label.
    for (const auto& n : nazwy) out += (out.empty() ? "" : miedzy) + n;
    return out;
}

// The progress window closed and the run's section left on every way out of the writing.
struct KoniecZapisu {
    std::shared_ptr<OKNOPOSTEPU> postep;
    std::function<void()> zakoncz;
    ~KoniecZapisu() {
        // utworzFaktury closes the progress window itself before it shows messages; this covers
        // the ways out that come earlier.
        if (!postep->isDestroyed()) postep->destroy();
        zakoncz();
    }
};

}  // namespace

std::shared_ptr<RealizujAbonament> RealizujAbonament::nowy() { return nowyObiekt<RealizujAbonament>(); }

void RealizujAbonament::init() {}

std::shared_ptr<RealizujAbonament> RealizujAbonament::ja() {
    // Windows and callbacks that hold this pointer keep the run alive between its steps, when no
    // method of it is running.
    return std::static_pointer_cast<RealizujAbonament>(shared_from_this());
}

std::string RealizujAbonament::sekcjaRealizacji(double numer) { return "Realizacja abonamentu " + StrTrim(numer); }

bool RealizujAbonament::zacznijRealizacje() {
    // Later steps of the same run return here at once. numerSekcji_ is compared because numer can
    // be set from outside: after a change the old section is given up and one for the new number
    // is entered.
    if (sekcja_ && numerSekcji_ == numer) return true;
    sekcja_.reset();
    const std::string nazwa = sekcjaRealizacji(numer);
    // This workstation's own second run is refused as well: a section held here would let it in.
    if (!SEKCJASIECIOWA::trzymana(nazwa)) {
        // Kept in a local until it is known to be entered, so a non-null sekcja_ means that the
        // section is held.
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
    // Number 0 means that no subscription was chosen, and neither a section nor a dialog is
    // started.
    if (numer == 0) return *this;
    if (!zacznijRealizacje()) return *this;
    {
        Kontekst abonament("ABONR", 1, Value(numer));
        // When the subscription is not found, nazwaSzablonu keeps the value it had before.
        if (abonament) nazwaSzablonu = FieldGet("NAZWA_SZ").text();
    }
    // Made also for a missing subscription: the dialog reports it and closes itself.
    auto naglowek = EdycjaNaglowkaAbonamentu::nowy(nazwaSzablonu, numer);
    naglowek->bOK = [run = ja()](const std::shared_ptr<StrukturaSzablonu>& s) { run->wyborKontrahentow(s); };
    // A missing subscription or template closed the dialog at once: the run is over; so it is when the
    // dialog is cancelled.
    if (naglowek->isDestroyed()) zakonczRealizacje();
    // Set after the dialog is made, so it does not run for one that closed itself while being
    // made; the check above handles that case. Both pointers are weak, since a dialog whose own
    // callback held it would keep itself alive. A confirmed dialog leaves the section alone,
    // because the next window carries on under it.
    naglowek->onDestroy = [run = std::weak_ptr<RealizujAbonament>(ja()),
                           dialog = std::weak_ptr<EdycjaNaglowkaAbonamentu>(naglowek)] {
        auto r = run.lock();
        auto d = dialog.lock();
        if (r && d && !d->zatwierdzony()) r->zakonczRealizacje();
    };
    return *this;
}

bool RealizujAbonament::wyborKontrahentow(const std::shared_ptr<StrukturaSzablonu>& wartosci) {
    // klasa also offers this step by itself, so it makes sure of the section instead of relying on
    // realizuj; inside a run the call changes nothing.
    if (!zacznijRealizacje()) return false;
    std::vector<std::string> zafakturowani;
    Wiersze kontrahenci = kontrahenciAbonamentu(numer, wartosci->dataFaktury, zafakturowani);
    // With no customers no window opens that could end the run later, so the section is released
    // here.
    if (kontrahenci->empty()) {
        zakonczRealizacje();
        return false;
    }

    OknoWyboruKontrahentow::otworz(ja(), wartosci, kontrahenci, polaczone(zafakturowani));
    return true;
}

bool RealizujAbonament::wyborNumeracji(const std::shared_ptr<StrukturaSzablonu>& wartosci,
                                       const Wiersze& aKontrahenci) {
    if (!zacznijRealizacje()) return false;
    Wiersze numeracja = noweWiersze();
    for (const Wiersz& w : *aKontrahenci) {
        const WierszWyboruKontrahenta k(w);
        // Unticked customers drop out here. A ticked one gets an automatic row, which receives its
        // number either in the number dialog or in wystaw, just before the invoice is written.
        if (k.zaznaczony()) numeracja->push_back(WierszNumeracji::automatyczny(k.nazwaSkr()));
    }
    if (numeracja->empty()) {
        zakonczRealizacje();
        return false;
    }

    OknoNumeracjiFaktur::otworz(ja(), wartosci, numeracja);
    return true;
}

std::shared_ptr<EdycjaNumeruFaktury> RealizujAbonament::edytujNumer(const std::shared_ptr<Przegladarka>& lista) {
    return EdycjaNumeruFaktury::nowy(lista);
}

bool RealizujAbonament::przenumeruj(const std::shared_ptr<Przegladarka>& lista, const KluczDokumentu& k) {
    WierszNumeracji w(lista->wiersz());
    KluczDokumentu n = k;
    // Starts above the refused number even if the numbering still offers it: with 17 refused, an
    // answer of 15 starts the search at 18, and an answer of 21 starts it at 21.
    n.numer = std::max(k.numer + 1, NUMERACJAFAKTUR::kolejnyWolny(k.rok, k.symbol, k.miesiac));
    for (int proba = 0; proba < PROBY_ZAPISU; ++proba, ++n.numer) {
        // A number held by another row of this list is skipped as well, or that row would fail
        // when its turn came. A skipped number uses up one of the PROBY_ZAPISU tries.
        if (!wolnyWNumeracjach(n) || WierszNumeracji::trzymaInny(lista->aArray, n, w.wiersz())) continue;
        const std::string trzeciCzlon = w.trzeciCzlon();
        // The third part of the number is read from the row and written back with it, so only the
        // key and the text built from it change.
        w.ustawReczny(NUMERACJAFAKTUR::tekstNumeru(n.rok, n.symbol, n.miesiac, n.numer, trzeciCzlon), n, trzeciCzlon);
        return true;
    }
    return false;
}

bool RealizujAbonament::numeryReczneWolne(const std::shared_ptr<Przegladarka>& lista) {
    for (long pozycja = 1; pozycja <= lista->iloscWierszy(); ++pozycja) {
        // Rows count from 1, like the browser's positions.
        const WierszNumeracji w((*lista->aArray)[static_cast<std::size_t>(pozycja)]);
        // Automatic rows are passed over, as their numbers are only chosen during the writing.
        if (!w.jestReczny() || wolnyWNumeracjach(w.klucz())) continue;
        // The cursor moves to the refused row before the message appears, so the user sees which
        // one to change. The check stops at the first such row.
        lista->nPos = pozycja;
        lista->refreshAll();
        Niepowodzenie(EdycjaNumeruFaktury::komunikatZajetegoNumeru(w.numerFaktury()));
        return false;
    }
    return true;
}

// Returns empty text when the invoice is stored and otherwise the reason for the closing message.
// dataKontrahenta is set only when the invoice and its history were written.
std::string RealizujAbonament::wystaw(StrukturaSzablonu& s, const std::shared_ptr<Przegladarka>& lista,
                                      RealizujSzablonFaktury& pisarz, bool& dataKontrahenta) {
    using Wynik = RealizujSzablonFaktury::Wynik;
    // Values made from a template that was not found: its message was shown when they were made.
    if (!s.maWartosciNaglowka()) return "szablon faktury nie został odnaleziony";
    WierszNumeracji w(lista->wiersz());
    // Remembered before numbering, which turns the row into a manual one; the retry rule at the
    // end still has to know who chose the number.
    const bool automatyczny = !w.jestReczny();
    for (int proba = 1;; ++proba) {
        Wynik wynik = Wynik::Odrzucona;
        KluczDokumentu k;
        {
            // Begun before the number is tested for the last time, committed after the customer's date:
            // the invoice is stored whole or not at all, and no other workstation writes in between.
            Transakcja t;
            // Held until the invoice is committed: no one else can take its number in between.
            std::optional<SekcjaNumeracjiFaktur> numeracja;
            // Filled only when the number was found under the section that is still held. It is
            // empty for a manual number, for a row numbered in another period and on a repeated
            // attempt.
            std::optional<KluczDokumentu> numerWolny;
            // Numbering and customer data are needed once: a repeated attempt has its new number
            // from przenumeruj, and the customer is the same.
            if (proba == 1) {
                std::string powod;
                if (automatyczny && !numerujAutomatycznie(lista, numeracja, powod)) return powod;
                if (numeracja) numerWolny = w.klucz();
                ustawKontrahenta(s, w.nazwaSkr());
            }
            // Read again on each attempt, because przenumeruj has changed the row since the last
            // one.
            k = w.klucz();
            s.ustawKluczDokumentu(k);
            s.numerFaktury = w.numerFaktury();
            // Reached without a section by manual rows, repeated attempts and rows numbered in
            // another period; they enter the section of the key they are about to use.
            if (!numeracja) numeracja.emplace(k.rok, k.symbol, k.miesiac);
            if (!*numeracja) return NUMERACJA_ZAJETA;
            wynik = pisarz.zapiszWTransakcji(s, numerWolny);
            if (wynik == Wynik::Zapisana) {
                // Leaving here skips the commit, so an invoice is not kept without its history
                // record.
                if (!zapiszHistorie(s)) return "baza danych odrzuciła zapis historii abonamentu";
                // A refused date does not undo the invoice: the result goes back to the caller,
                // which names the customer in its closing message.
                dataKontrahenta = zapiszDateKontrahenta(w.nazwaSkr(), s.dataFaktury);
                if (!t.zatwierdz()) return "baza danych odrzuciła zapis faktury";
                return "";
            }
        }
        // Only a number the run chose itself may be changed.
        const bool numerOdrzucony =
            wynik == Wynik::NumerZajety || wynik == Wynik::DokumentZajety || wynik == Wynik::NaglowekOdrzucony;
        // A number typed by the user is not replaced silently; the writer's reason is reported
        // instead, as it is for failures that have nothing to do with the number.
        if (!numerOdrzucony || !automatyczny) return pisarz.powod();
        // The count is tested first, so after the last permitted attempt the row is not renumbered
        // again. By now the transaction and the numbering section of the failed attempt have
        // ended, and the next pass begins new ones.
        if (proba >= PROBY_ZAPISU || !przenumeruj(lista, k)) return BRAK_NUMERU;
    }
}

bool RealizujAbonament::utworzFaktury(const std::shared_ptr<StrukturaSzablonu>& wartosci,
                                      const std::shared_ptr<Przegladarka>& lista) {
    if (!zacznijRealizacje()) return false;
    StrukturaSzablonu& s = *wartosci;
    const long ile = lista->iloscWierszy();
    // Made right after the section is secured, so an exception during the writing also closes the
    // progress window and releases the section.
    const KoniecZapisu koniec{OKNOPOSTEPU::nowy(ile, "Trwa generowanie faktur"), [this] { zakonczRealizacje(); }};
    aNumeracja_ = lista->aArray;
    // One flag for each row; assign also clears those left by an earlier run of this object.
    zapisane_.assign(static_cast<std::size_t>(ile), false);
    std::vector<std::string> bezFaktury, bezDaty;
    long zapisanych = 0;

    // One writer for the run: the template's lines, services and rates are read once.
    auto pisarz = RealizujSzablonFaktury::nowy(false);
    pisarz->nazwaSzablonu = nazwaSzablonu;
    // Reasons are collected and shown together at the end, so that a message does not halt the run
    // at each failed customer.
    pisarz->zglaszajBledy = false;
    for (long pozycja = 1; pozycja <= ile; ++pozycja) {
        // wystaw and the hidden number dialog work on the list's current row, so the cursor has to
        // move first.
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
    // The progress window and the section go before the messages and printing, so that a message
    // left open on the screen does not keep other workstations from running this subscription.
    koniec.postep->destroy();
    zakonczRealizacje();

    // Up to three kinds of trouble are gathered into a single message: customers without an
    // invoice, customers whose date was locked, and the locked subscription.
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
    // True says that the run was carried through, not that invoices were issued; refused ones are
    // reported only in the message.
    return true;
}

bool RealizujAbonament::zapiszHistorie(const StrukturaSzablonu& w) {
    OtwartyZbior historia("ABONH");
    // A refused append makes wystaw leave before its commit, and the invoice is then not stored
    // either.
    if (!RECAPPEND()) return false;
    FieldPut("NUMER", numer);
    FieldPut("NAZWA_SKR", w.nazwaKontrahenta);
    FieldPut("DATA", w.dataFaktury);
    w.kluczDokumentu().zapisz("NUMER_D");
    RECUNLOCK();
    return !NetErr();
}

bool RealizujAbonament::zapiszDateKontrahenta(const std::string& nazwaSkr, Date data) {
    // The key joins the name with the subscription number, so the date goes to the customer's
    // record in this subscription and not in another.
    return zapiszDateRealizacji("ABON", 3, Value(kluczKontrahenta(nazwaSkr, numer)), data);
}

bool RealizujAbonament::zapiszDateAbonamentu(Date data) { return zapiszDateRealizacji("ABONR", 1, Value(numer), data); }

Wiersze RealizujAbonament::numeracjaZapisanychFaktur() const {
    Wiersze out = noweWiersze();
    // Flags count from 0 and rows from 1: a set zapisane_[2] picks the row at position 3. Before
    // the first writing there are no flags, so the loop ends without touching aNumeracja_.
    for (std::size_t i = 0; i < zapisane_.size() && i < aNumeracja_->size(); ++i)
        if (zapisane_[i]) out->push_back((*aNumeracja_)[i + 1]);
    return out;
}

bool RealizujAbonament::drukowanieFaktur(const Wiersze& aNumeracja) {
    OknoDrukowaniaFaktur::otworz(ja(), aNumeracja);
    return true;
}

void RealizujAbonament::Ksieguj(int nRok, const std::string& cSymbol, int nMiesiac, long nNumer) {
    KSIEGOWANIEDOKUMENTUMAGAZYNU::nowy({nRok, cSymbol, nMiesiac, nNumer})->rozpocznij();
}

RealizujAbonament& RealizujAbonament::przelew(int nRok, const std::string& cSymbol, int nMiesiac, long nNumer) {
    double kwota = 0;
    std::string nazwaSkr, faktura, konto;
    {
        // The fields are copied into locals inside this block, while the query still has the
        // record; the transfer window is made after it ends.
        Zapytanie z = KluczDokumentu{nRok, cSymbol, nMiesiac, nNumer}.zapytanie();
        if (!z.znaleziono()) return *this;
        // The transfer is for the difference: 123.00 less 23.00 already in WARTOSC_Z gives 100.00.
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
    // Earlier ticks are cleared first, so a customer missing from KLIENT ends up unticked in both
    // modes.
    for (const Wiersz& w : *lista->aArray) WierszWyboruDruku(w).zaznacz(false);
    for (const Wiersz& w : *lista->aArray) {
        WierszWyboruDruku r(w);
        Kontekst k("KLIENT", 1, Value(r.nazwaSkr()));
        // A customer with a usable address is ticked when zEmailem is true, and one without when
        // it is false. Rows found in KLIENT are thus split between the two choices with no
        // overlap.
        if (k) r.zaznacz(adresEmail(FieldGet("EMAIL").text()).has_value() == zEmailem);
    }
    lista->refreshAll();
    return *this;
}

const TabelaCzlonkow& RealizujAbonament::klasa() {
    using R = RealizujAbonament;
    // numer has to be set through this table or directly before realizuj is called, which does
    // nothing while it is 0.
    static const TabelaCzlonkow t = OpisCzlonkow<R, Baza>()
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
