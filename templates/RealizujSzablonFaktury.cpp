/*
 * Turns a template's lines and a set of header values into one stored invoice. realizuj hooks
 * zapiszFakture to the issue dialog; zapiszFakture opens the transaction and the numbering section
 * and leaves the work to zapiszWTransakcji, which a caller with its own section and transaction
 * can use directly. There the lines are read, expanded and valued, the numbers are tested, and
 * only then are records written. Both line stages are cached in the object, so one writer can
 * serve a series of invoices from the same template. The outcome stays in wynik_, powod_ and
 * numer_, from which komunikat builds its text.
 */
#include "templates/RealizujSzablonFaktury.h"

#include <cmath>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/tables/guards.h"
#include "templates/OknoRealizacjiSzablonu.h"

namespace {

// Tries of a write whose warehouse-document number other workstations keep taking.
constexpr int PROBY_NUMERU_DOKUMENTU = 10;

std::string kwota(double n) { return replaceAll(StrTrim(n, std::nullopt, 2), ".", ","); }

// Rounds after each addition so that binary remainders don't pile up over many lines: 0.1 + 0.2 is
// stored as 0.3, not 0.30000000000000004. sumaPozycji and pozycje both add through here, which
// keeps a previewed total equal to the booked one.
void dodaj(WartosciPozycji& suma, const WartosciPozycji& w) {
    suma.netto = roundHalfAway(suma.netto + w.netto, 2);
    suma.vat = roundHalfAway(suma.vat + w.vat, 2);
    suma.brutto = roundHalfAway(suma.brutto + w.brutto, 2);
}

}  // namespace

std::shared_ptr<RealizujSzablonFaktury> RealizujSzablonFaktury::nowy(std::optional<bool> lEdytuj) {
    return nowyObiekt<RealizujSzablonFaktury>(lEdytuj);
}

void RealizujSzablonFaktury::init(std::optional<bool> edytuj) {
    nazwaSzablonu = "";
    lEdytuj = edytuj.value_or(true);
}

// Month names follow the sale date, not the invoice date. For a sale in December 2024, $miesiac+1$
// wraps to the first month's name, $miesiac-1$ gives the eleventh, and $miesiac_rok_sprzedazy$ the
// twelfth followed by 2024. Each placeholder ends with its own $, so $miesiac$ can't match inside
// $miesiac+1$ and the order of the replacements doesn't matter.
std::string RealizujSzablonFaktury::transformujNazwe(const WartosciNaglowkaFaktury& w, const std::string& tekst) const {
    std::string s = tekst;
    const Date sprzedaz = w.dataDokumentu;
    // Without a sale date there is no month to name: the month placeholders stay as written.
    if (!sprzedaz.empty()) {
        const int m = sprzedaz.month();
        const Value::List& miesiace = ZmiennaPubliczna("MiesiacE").list();
        // Months count from 1 and the list from 0, hence i - 1; callers must pass 1 to 12, which
        // is why the neighbouring months are wrapped below.
        auto nazwa = [&](int i) { return lowerPl(miesiace->at(static_cast<std::size_t>(i - 1)).text()); };
        s = replaceAll(s, "$miesiac+1$", nazwa(m == 12 ? 1 : m + 1));
        s = replaceAll(s, "$miesiac$", nazwa(m));
        s = replaceAll(s, "$miesiac-1$", nazwa(m == 1 ? 12 : m - 1));
        s = replaceAll(s, "$miesiac_rok_sprzedazy$", nazwa(m) + " " + StrTrim(sprzedaz.year()));
    }
    s = replaceAll(s, "$data_faktury$", w.dataFaktury.text());
    s = replaceAll(s, "$data_sprzedazy$", sprzedaz.text());
    return s;
}

// The symbol is padded to three characters, so "A" becomes "A  ", the same width as the blank
// default symbol of the header values. zapiszWTransakcji pads the same way before comparing keys;
// change both together.
KluczDokumentu RealizujSzablonFaktury::numerFaktury(const WartosciNaglowkaFaktury& w) {
    if (auto c = NUMERACJAFAKTUR::rozbierz(w.numerFaktury))
        return {c->rok, padRight(c->symbol, 3), c->miesiac, c->numer};
    return w.kluczDokumentu();
}

// powod_ is set between a colon and a full stop here, so reasons passed to odmowa are clauses
// without a capital or closing punctuation.
std::string RealizujSzablonFaktury::komunikat() const {
    if (wynik_ == Wynik::NumerZajety)
        return "Faktura o numerze " + numer_ +
               " już istnieje. Nie można wprowadzić nowej faktury o takim samym numerze.";
    return "Nie udało się zapisać faktury " + numer_ + ": " + powod_ + ".";
}

// Records the refusal and hands the result back, so that a check can refuse and return in one
// statement. It leaves numer_ alone: the number must be set before the first refusal that
// komunikat may report.
RealizujSzablonFaktury::Wynik RealizujSzablonFaktury::odmowa(Wynik w, std::string powod) {
    wynik_ = w;
    powod_ = std::move(powod);
    return w;
}

// Values the lines held in linie_, so linieSzablonu must have run first for the current template.
// The cache key is exactly what the result depends on besides the lines: the two dates used by the
// placeholders, the price mode and the raw remarks. A new input to the text or the values has to
// join this comparison, or stale lines would be booked. The returned reference points into the
// object and changes with the next rebuild.
const RealizujSzablonFaktury::Pozycje& RealizujSzablonFaktury::pozycje(const WartosciNaglowkaFaktury& w) {
    Pozycje& p = pozycje_;
    if (p.wazne && p.sprzedaz == w.dataDokumentu && p.faktura == w.dataFaktury && p.cenyBrutto == w.cenyBrutto &&
        p.uwagi == w.uwagi)
        return p;
    p = Pozycje{w.dataDokumentu, w.dataFaktury, w.cenyBrutto, w.uwagi, transformujNazwe(w, w.uwagi), {}, {}, true};
    for (const LiniaSzablonu& l : linie_) {
        NowaPozycjaFaktury n = l.pozycja;
        n.nazwa = transformujNazwe(w, n.nazwa);
        n.opis = transformujNazwe(w, n.opis);
        n.wartosci = wartosci(l, w.cenyBrutto);
        dodaj(p.suma, n.wartosci);
        // One entry is added per template line, in the same order; zapiszWTransakcji relies on
        // this when it pairs entry i with linie[i].
        p.pozycje.push_back(std::move(n));
    }
    return p;
}

WartosciPozycji RealizujSzablonFaktury::wartosci(const LiniaSzablonu& l, bool cenyBrutto) {
    const NowaPozycjaFaktury& n = l.pozycja;
    return FunkcjeMagazynu::wartosciPozycji(n.cena, n.rabat, n.ilosc, l.procentVAT, cenyBrutto);
}

// Reads the template afresh on each call and needs no writer object, so its result can differ from
// lines that a writer has already cached.
std::optional<WartosciPozycji> RealizujSzablonFaktury::sumaPozycji(const std::string& nazwa, bool cenyBrutto) {
    const std::vector<LiniaSzablonu> linie = czytajLinie(nazwa);
    // An empty template is told apart from one whose lines add up to zero: the latter returns a
    // sum of 0.
    if (linie.empty()) return std::nullopt;
    WartosciPozycji suma;
    for (const LiniaSzablonu& l : linie) dodaj(suma, wartosci(l, cenyBrutto));
    return suma;
}

std::string RealizujSzablonFaktury::powodBezPozycji(const std::string& nazwa) {
    return "szablon \"" + trim(nazwa) + "\" nie ma żadnej pozycji o ilości różnej od zera";
}

// linieDla_ starts without a value, so even an empty template name is read the first time.
// Afterwards only a different name causes a new read.
const std::vector<RealizujSzablonFaktury::LiniaSzablonu>& RealizujSzablonFaktury::linieSzablonu() {
    if (linieDla_ == nazwaSzablonu) return linie_;
    // The valued lines were made from the old linie_, so they are dropped before it is replaced.
    // The name is recorded last: if the read throws, the next call for this name tries again.
    pozycje_.wazne = false;
    linie_ = czytajLinie(nazwaSzablonu);
    linieDla_ = nazwaSzablonu;
    return linie_;
}

std::vector<RealizujSzablonFaktury::LiniaSzablonu> RealizujSzablonFaktury::czytajLinie(const std::string& nazwa) {
    std::vector<LiniaSzablonu> linie;
    {
        // The query lives in its own block and ends before the goods and rate lookups start, so
        // they run with no half-read result set behind them.
        Zapytanie z("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value(nazwa)});
        while (z.nastepny()) {
            NowaPozycjaFaktury p;
            p.ilosc = FieldGet("ILOSC").number();
            // Inserted and never confirmed in the line dialog (the host ended while it was open).
            if (p.ilosc == 0) continue;
            p.rabat = FieldGet("RABAT").number();
            p.cena = FieldGet("CENA").number();
            p.magazyn = FieldGet("MAGAZYN").text();
            p.index = FieldGet("INDEX").text();
            p.nStawkaVAT = FieldGet("STAWKAVAT").number();
            p.nazwa = FieldGet("NAZWA").text();
            p.opis = FieldGet("OPIS").text();
            // The goods data and the percentage are left blank here and filled in by the loop
            // below.
            linie.push_back({std::move(p), std::nullopt, 0});
        }
    }
    // Each service and each rate once, whatever the number of lines and invoices.
    std::map<std::pair<std::string, std::string>, std::optional<TowarPozycji>> towary;
    // The key is the rate code exactly as stored in the line, not a computed number, so comparing
    // doubles for equality finds repeats.
    std::map<double, double> procenty;
    for (LiniaSzablonu& l : linie) {
        const auto klucz = std::make_pair(l.pozycja.magazyn, l.pozycja.index);
        auto t = towary.find(klucz);
        // A missing article is remembered too, as an empty optional, so it isn't looked up again
        // for later lines. It isn't an error yet: zapiszWTransakcji refuses the invoice because of
        // it.
        if (t == towary.end()) t = towary.emplace(klucz, TowarPozycji::odczytaj(klucz.first, klucz.second)).first;
        l.towar = t->second;
        auto v = procenty.find(l.pozycja.nStawkaVAT);
        if (v == procenty.end())
            v = procenty.emplace(l.pozycja.nStawkaVAT, STAWKIVAT::procent(l.pozycja.nStawkaVAT)).first;
        l.procentVAT = v->second;
    }
    return linie;
}

// Needs the transaction of the caller: a false result can come after fields were already put, and
// only a rollback removes them. The totals come from the valued lines in p, not from wartoscNetto
// and wartoscBrutto of the header values.
bool RealizujSzablonFaktury::zapiszNaglowek(const WartosciNaglowkaFaktury& w, const Pozycje& p) {
    const WartosciPozycji& suma = p.suma;
    OtwartyZbior naglowek("OBROTYD");
    if (!RECAPPEND()) return false;
    // A contractor list shorter than expected, or empty, gives blank fields instead of an index
    // out of range.
    auto dane = [&](std::size_t i) { return i < w.daneKontrahenta.size() ? w.daneKontrahenta[i] : Value(""); };
    w.kluczDokumentu().zapisz();
    FieldPut("NAZWA_SKR", w.nazwaKontrahenta);
    FieldPut("PRZED_HAND", w.przedstawicielHandlowy);
    FieldPut("DATA_DOK", w.dataDokumentu);
    FieldPut("LFAKT", true);
    FieldPut("LFAKT_WEW", false);
    FieldPut("LFAKT_KOM", false);
    FieldPut("LFAKT_MAR", false);
    FieldPut("LFAKT_SF", false);
    FieldPut("LPARA", false);
    FieldPut("LFISK", false);
    FieldPut("FAKTURA", w.numerFaktury);
    FieldPut("FAKTURA_MP", FUNKCJEKSIEGOWE::metodaKasowa(w.dataFaktury));
    FieldPut("DATA_FAKT", w.dataFaktury);
    FieldPut("WARTOSC_F", suma.brutto);
    FieldPut("WARTOSC_Z", w.wartoscZaplaty);
    FieldPut("WARTOSC_D", suma.netto);
    FieldPut("DATA_DOST", w.dataDostawy);
    FieldPut("TRANSPORT", w.formaTransportu);
    FieldPut("ZAPLATA", w.formaPlatnosci);
    FieldPut("BANK", w.bank);
    FieldPut("KONTO", w.kontoBankowe);
    FieldPut("SWIFT", w.swift);
    FieldPut("VOK", w.czyOsobneKontoVAT);
    FieldPut("VOK_BANK", w.bankVAT);
    FieldPut("VOK_KONTO", w.kontoBankoweVAT);
    FieldPut("VOK_SWIFT", w.swiftVAT);
    FieldPut("TERMIN", w.terminZaplaty);
    FieldPut("STAN", 0);
    FieldPut("CENA_BRT", w.cenyBrutto);
    FieldPut("KROK", 0);
    FieldPut("KNUMER", 0);
    FieldPut("KMIESIAC", 0);
    FieldPut("KSYMBOL", "   ");
    FieldPut("TYP_FAKT", w.typTransakcji);
    FieldPut("NIP", w.NIP);
    FieldPut("NIP_KOD", w.kodNIPu);
    FieldPut("NAZWA_PEL", dane(KONTRAHENT::NAZWA_PEL));
    FieldPut("ADRES", dane(KONTRAHENT::ADRES));
    FieldPut("KOD", dane(KONTRAHENT::KOD));
    FieldPut("MIASTO", dane(KONTRAHENT::MIASTO));
    FieldPut("OPD_KOD", w.opodatkowanoW);
    FieldPut("WALUTA", w.waluta);
    FieldPut("KURS", w.kurs);
    FieldPut("TABELA", w.tabela);
    FieldPut("TABELA_D", w.tabelaZDnia);
    FieldPut("FAKTURA_D", "");
    FieldPut("STAN_R", 0);
    // These are the remarks with their placeholders already replaced; w.uwagi still holds the raw
    // text.
    FieldPut("OPIS", p.opis);
    FieldPut("PODZWO_F", w.podstawaZwolnieniaVAT);
    FieldPut("PODZWO_T", w.podstawaZwolnieniaVATTyp);
    RECUNLOCK();
    return !NetErr();
}

// Refusals that need no write come first; from zapiszNaglowek on, a refusal can leave records
// behind for the caller's rollback. The payment must not exceed the total in size nor have the
// opposite sign: with a total of 90, a payment of 100 is refused and 0 passes; with a total of
// -50, -50 passes and 50 is refused because the product is negative.
RealizujSzablonFaktury::Wynik RealizujSzablonFaktury::zapiszWTransakcji(
    const WartosciNaglowkaFaktury& w, const std::optional<KluczDokumentu>& numerWolny) {
    // Set here as well as in zapiszFakture, because a caller with its own transaction enters here
    // directly.
    numer_ = trim(w.numerFaktury);
    const std::vector<LiniaSzablonu>& linie = linieSzablonu();
    if (linie.empty()) return odmowa(Wynik::Odrzucona, powodBezPozycji(nazwaSzablonu));
    for (const LiniaSzablonu& l : linie)
        if (!l.towar)
            return odmowa(Wynik::Odrzucona, "usługi " + trim(l.pozycja.magazyn) + "/" + trim(l.pozycja.index) +
                                                " nie ma w kartotece towarów");
    // Every line is valued before anything is written: the header carries their sums.
    const Pozycje& p = pozycje(w);
    // The header dialogs checked it against the same sum; the lines may have changed since.
    if (std::abs(w.wartoscZaplaty) > std::abs(p.suma.brutto) || w.wartoscZaplaty * p.suma.brutto < 0)
        return odmowa(Wynik::Odrzucona, "kwota zapłaty " + kwota(w.wartoscZaplaty) +
                                            " nie zgadza się z wartością faktury " + kwota(p.suma.brutto));

    // Tested again inside the caller's numbering section and transaction: what is free now stays so.
    if (auto c = NUMERACJAFAKTUR::rozbierz(w.numerFaktury)) {
        const KluczDokumentu n{c->rok, padRight(c->symbol, 3), c->miesiac, c->numer};
        // The caller's finding counts only for the very same key; with any other number the test
        // runs again.
        if (!(numerWolny && *numerWolny == n) && !NUMERACJAFAKTUR::wolny(n.rok, n.symbol, n.miesiac, n.numer))
            return odmowa(Wynik::NumerZajety, "numer faktury " + numer_ + " jest już wykorzystywany w systemie");
    }
    const KluczDokumentu k = w.kluczDokumentu();
    // numerDokumentu starts at 0, so header values that were never given a document number stop
    // here.
    if (k.numer <= 0) return odmowa(Wynik::Odrzucona, "faktura nie ma numeru dokumentu");
    // This has a result of its own because realizuj reacts to it by taking another number and
    // trying again.
    if (!NUMERACJADOKUMENTOWMAGAZYNU::wolny(k))
        return odmowa(Wynik::DokumentZajety, "dokument numer " + std::to_string(k.numer) + " już istnieje");

    if (!zapiszNaglowek(w, p)) return odmowa(Wynik::NaglowekOdrzucony, "baza danych odrzuciła zapis nagłówka faktury");
    // Used for the lines only; the header keeps the empty document date as it was given.
    const Date data = w.dataDokumentu.empty() ? Today() : w.dataDokumentu;
    ZapisPozycjiFaktury zapis(k);
    long lp = 0;
    // Line numbers start at 1, since lp is raised before use. Each towar was found to be present
    // above, so the dereference has a value.
    for (std::size_t i = 0; i < p.pozycje.size(); ++i)
        if (!zapis.zapisz(++lp, p.pozycje[i], *linie[i].towar, w.waluta, w.kurs, data))
            return odmowa(Wynik::Odrzucona, "baza danych odrzuciła zapis pozycji \"" + trim(p.pozycje[i].nazwa) + "\"");
    powod_.clear();
    wynik_ = Wynik::Zapisana;
    return wynik_;
}

// Success is reported through fakturaZapisana, not through the return value, which is this writer
// either way.
RealizujSzablonFaktury& RealizujSzablonFaktury::zapiszFakture(const ZrodloNaglowkaFaktury& oStruktura) {
    // Cleared first, so that a refusal before the header values are read doesn't carry the number
    // of the previous invoice.
    numer_.clear();
    // Values of a template that was not found: its message was shown when they were made.
    if (!oStruktura.maWartosciNaglowka()) {
        odmowa(Wynik::Odrzucona, "szablon faktury nie został odnaleziony");
        return *this;
    }
    // One copy serves the whole write, so the section, the tests and the stored header all work
    // from the same values.
    const WartosciNaglowkaFaktury w = oStruktura.wartosciNaglowka();
    numer_ = trim(w.numerFaktury);
    {
        // The transaction first, then the section, everywhere: whoever waits for the section holds no
        // write that its holder could wait for.
        Transakcja t;
        const KluczDokumentu n = numerFaktury(w);
        SekcjaNumeracjiFaktur sekcja(n.rok, n.symbol, n.miesiac);
        // The commit is reached only after a complete write. If it fails, odmowa replaces the
        // Zapisana result already set, so fakturaZapisana doesn't report an invoice that isn't
        // there.
        if (!sekcja)
            odmowa(Wynik::Odrzucona, "numeracja faktur jest zajęta przez innego użytkownika");
        else if (zapiszWTransakcji(w) == Wynik::Zapisana && !t.zatwierdz())
            odmowa(Wynik::Odrzucona, "baza danych odrzuciła zapis faktury");
    }
    // Reporting waits until the block above has ended, so neither the numbering section nor the
    // transaction is held while the user reads a message.
    if (!fakturaZapisana()) {
        if (zglaszajBledy) Niepowodzenie(komunikat());
        return *this;
    }
    const int rok = static_cast<int>(w.rokDokumentu);
    const int miesiac = static_cast<int>(w.miesiacDokumentu);
    const long nr = static_cast<long>(w.numerDokumentu);
    if (lEdytuj) FAKTUROWANIEUSLUG::nowy(std::nullopt, false, false, true, rok, w.symbolDokumentu, miesiac, nr, true);
    return *this;
}

const TabelaCzlonkow& RealizujSzablonFaktury::klasa() {
    static const TabelaCzlonkow t =
        OpisCzlonkow<RealizujSzablonFaktury, Baza>()
            .nowy(&RealizujSzablonFaktury::nowy)
            .zmienna("nazwaSzablonu", &RealizujSzablonFaktury::nazwaSzablonu)
            .metoda("init", &RealizujSzablonFaktury::init)
            .metoda("realizuj", &RealizujSzablonFaktury::realizuj)
            .metoda("zapiszFakture",
                    [](RealizujSzablonFaktury& r, const ValueList& args) {
                        // No argument, a value that isn't an object and an object of another class
                        // all end as a null pointer, and so in the same RuntimeError.
                        auto zrodlo = args.empty() || !args[0].isObject()
                                          ? nullptr
                                          : std::dynamic_pointer_cast<ZrodloNaglowkaFaktury>(args[0].object());
                        if (!zrodlo) throw RuntimeError("zapiszFakture needs an invoice header values object");
                        return Value(r.zapiszFakture(*zrodlo).shared_from_this());
                    })
            .zbuduj();
    return t;
}

RealizujSzablonFaktury& RealizujSzablonFaktury::realizuj() {
    // The dialog reports a missing template itself; its callback is in place before the user can confirm.
    auto dialog = OknoRealizacjiSzablonu::nowy(nazwaSzablonu);
    // The callback owns a reference to the writer, because realizuj returns while the dialog can
    // still be waiting for its confirmation.
    auto pisarz = std::static_pointer_cast<RealizujSzablonFaktury>(shared_from_this());
    dialog->bOK = [pisarz](const std::shared_ptr<OknoRealizacjiSzablonu>& naglowek) {
        // Failures are kept silent during the attempts, so a retry that succeeds shows nothing;
        // the caller's setting is put back afterwards.
        const bool zglaszaj = pisarz->zglaszajBledy;
        pisarz->zglaszajBledy = false;
        // A warehouse-document number taken since OK made it free: the dialog finds another, unseen.
        for (int proba = 0;; ++proba) {
            // The counter starts at 0 and is tested after the write, so with a limit of 10 there
            // are at most eleven writes: the first and ten repeats. The dialog is asked for a new
            // number only if another write will follow.
            pisarz->zapiszFakture(*naglowek);
            if (pisarz->wynik() != Wynik::DokumentZajety || proba >= PROBY_NUMERU_DOKUMENTU ||
                !naglowek->wolnyNumerDokumentu())
                break;
        }
        pisarz->zglaszajBledy = zglaszaj;
        if (pisarz->fakturaZapisana()) return true;
        if (pisarz->wynik() == Wynik::NumerZajety)
            naglowek->numerZajety();
        else
            Niepowodzenie(pisarz->komunikat());
        return false;
    };
    return *this;
}
