// Every read here runs in queries of its own and leaves the caller's work area, record position and
// lock as they were.
#include "host/biblioteki/DokumentyMagazynu.h"

#include <algorithm>
#include <functional>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/runtime/host.h"
#include "host/runtime/publics.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

namespace {

// The journal lives inside a function so that it exists at its first use, even during the start-up
// of other files.
std::vector<OtwartyDokument>& dziennik() {
    static std::vector<OtwartyDokument> d;
    return d;
}
// Initialising this constant registers the reset that empties the journal, so entries do not carry
// over from before a host reset.
const bool registered = [] {
    registerReset([] { dziennik().clear(); });
    return true;
}();

// Fixed widths of 4, 3, 2 and 8 make a 17-character search key, with numbers aligned right and the
// symbol left. Year 2024, symbol "FV", month 3 and number 15 give "2024FV  3      15". Changing a
// width would stop rozpocznij from finding its record.
Value kluczTekst(const KluczDokumentu& k) {
    return Value(Str(k.rok, 4) + padRight(k.symbol, 3) + Str(k.miesiac, 2) + Str(static_cast<double>(k.numer), 8));
}

std::string pole(std::string_view nazwa) { return trimRight(FieldGet(nazwa).text()); }
double liczba(std::string_view nazwa) { return FieldGet(nazwa).number(); }

std::string publiczna(const std::string& nazwa) {
    const Value& v = ZmiennaPubliczna(nazwa);
    // A variable that holds no text counts as empty, and the printing functions then leave its
    // line out.
    return v.isText() ? tekstDoWydruku(trim(v.text())) : std::string();
}

const char* const PODSTAWY_ZWOLNIENIA[] = {"przepis ustawy albo aktu wydanego na podstawie ustawy",
                                           "przepis dyrektywy 2006/112/WE", "inna podstawa prawna"};

std::string kwota(double n) { return replaceAll(Str(n, 0, 2), ".", ","); }

std::string ilosc(double n) { return replaceAll(Value(roundHalfAway(n, 3)).display(), ".", ","); }

std::string opisKlucza(const KluczDokumentu& k) {
    std::string t = trim(k.symbol) + " " + std::to_string(k.numer);
    // Month 0 stands for a key without a month: "FV 15/2024" instead of "FV 15/3/2024".
    if (k.miesiac != 0) t += "/" + std::to_string(k.miesiac);
    return t + "/" + std::to_string(k.rok);
}

// A block of lines under a label, the label on the first line only.
void blok(std::string& out, const std::string& etykieta, const std::vector<std::string>& linie) {
    bool pierwsza = true;
    for (const auto& l : linie) {
        // Blank lines are skipped before the label is used, so the label lands on the first line
        // with text. If all are blank, nothing is printed, not even the label.
        if (isBlank(l)) continue;
        out += padRight(pierwsza ? etykieta : "", 12) + l + "\n";
        pierwsza = false;
    }
}

void wiersz(std::string& out, const std::string& etykieta, const std::string& wartosc) {
    if (!isBlank(wartosc)) out += padRight(etykieta, 18) + wartosc + "\n";
}

std::string data(Date d) { return d.empty() ? std::string() : d.text(); }

constexpr std::size_t SZEROKOSC_NAZWY = 32;

// The columns after the name: quantity, unit, net price, VAT rate, net value, VAT value, gross value.
std::string kolumny(const std::string& ilosc, const std::string& jm, const std::string& cena, const std::string& stawka,
                    const std::string& netto, const std::string& vat, const std::string& brutto) {
    // Headings, lines and totals all pass through here, which keeps them aligned. The widths add
    // up to 74 characters, after 4 for the number and 32 for the name.
    return padLeft(ilosc, 8) + " " + padRight(jm, 5) + padLeft(cena, 11) + padLeft(stawka, 6) + padLeft(netto, 15) +
           padLeft(vat, 12) + padLeft(brutto, 16);
}

}  // namespace

double FakturaSprzedazy::netto() const {
    // The total adds the stored line values and does not recompute them from prices. The final
    // rounding removes the binary residue of the additions.
    double s = 0;
    for (const auto& p : pozycje) s += p.netto;
    return roundHalfAway(s, 2);
}

double FakturaSprzedazy::vat() const {
    double s = 0;
    for (const auto& p : pozycje) s += p.vat;
    return roundHalfAway(s, 2);
}

double FakturaSprzedazy::brutto() const {
    double s = 0;
    for (const auto& p : pozycje) s += p.brutto;
    return roundHalfAway(s, 2);
}

std::optional<FakturaSprzedazy> odczytajFakture(const KluczDokumentu& klucz) {
    FakturaSprzedazy f;
    f.klucz = klucz;
    bool cenyBrutto = false;
    {
        Zapytanie d = klucz.zapytanie();
        // Without a header record there is no invoice, and the lines are not read. The header
        // query ends with this block, before the query for the lines starts.
        if (!d.znaleziono()) return std::nullopt;
        f.numer = trim(FieldGet("FAKTURA").text());
        f.kontrahent = pole("NAZWA_SKR");
        f.nazwa = pole("NAZWA_PEL");
        f.adres = pole("ADRES");
        f.kod = pole("KOD");
        f.miasto = pole("MIASTO");
        f.nip = pole("NIP");
        f.kodNIPu = trim(FieldGet("NIP_KOD").text());
        f.dataFaktury = FieldGet("DATA_FAKT").date();
        f.dataSprzedazy = FieldGet("DATA_DOK").date();
        f.terminZaplaty = FieldGet("TERMIN").date();
        f.formaPlatnosci = pole("ZAPLATA");
        f.bank = pole("BANK");
        f.konto = pole("KONTO");
        f.waluta = trim(FieldGet("WALUTA").text());
        f.uwagi = trimRight(FieldGet("OPIS").text());
        f.zaplacono = liczba("WARTOSC_Z");
        f.ksiegowany = FieldGet("KSIEGOWANY").logical();
        cenyBrutto = FieldGet("CENA_BRT").logical();
        f.cenyBrutto = cenyBrutto;
        f.podstawaZwolnieniaTyp = static_cast<int>(liczba("PODZWO_T"));
        f.podstawaZwolnienia = trim(FieldGet("PODZWO_F").text());
    }
    // LP is kept beside each line only for sorting, as PozycjaFaktury receives no position of its
    // own.
    std::vector<std::pair<double, PozycjaFaktury>> linie;
    Zapytanie p = klucz.zapytanie("OBROTYP");
    while (p.nastepny()) {
        PozycjaFaktury l;
        l.nazwa = pole("NAZWA");
        l.opis = trimRight(FieldGet("OPIS").text());
        l.jm = pole("JM");
        l.ilosc = liczba("ILOSC");
        l.stawkaVAT = liczba("STAWKAVAT");
        // The discount is taken off before rounding, and the unrounded price is carried on to the
        // net price. A gross price of 123 with a 10 percent discount at 23% gives cena 110.70 and
        // cenaNetto 90.00.
        double cena = liczba("CENA") * (1 - liczba("RABAT") / 100);
        l.cena = roundHalfAway(cena, 2);
        // The rate lookup runs a query in the middle of this loop. The WARTOSC fields read below
        // rely on it returning to the current OBROTYP record.
        if (cenyBrutto) cena /= 1 + STAWKIVAT::procent(l.stawkaVAT) / 100;
        l.cenaNetto = roundHalfAway(cena, 2);
        l.netto = liczba("WARTOSC_N");
        l.vat = liczba("WARTOSC_V");
        l.brutto = liczba("WARTOSC_B");
        linie.emplace_back(liczba("LP"), std::move(l));
    }
    // A stable sort keeps lines with equal LP in the order in which they were read.
    std::stable_sort(linie.begin(), linie.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& l : linie) f.pozycje.push_back(std::move(l.second));
    return f;
}

std::string tekstDokumentu(const KluczDokumentu& klucz) {
    auto zapisana = odczytajFakture(klucz);
    if (!zapisana) return "Nie odnaleziono dokumentu " + opisKlucza(klucz) + ".\n";
    // Control characters are replaced before any layout, so a line break inside a name or address
    // cannot split a row or shift the columns.
    const FakturaSprzedazy f = doWydruku(std::move(*zapisana));
    const std::string waluta = KURSY::walutaKrajowa(f.waluta) ? "PLN" : f.waluta;

    std::string out = "FAKTURA nr " + f.numer + "\n\n";
    const std::string nipSprzedawcy = publiczna("oFirma.NIP");
    blok(out, "Sprzedawca:",
         {publiczna("oFirma.Nazwa"), publiczna("oFirma.Adres"),
          trim(publiczna("oFirma.Kod") + " " + publiczna("oFirma.Miasto")),
          nipSprzedawcy.empty() ? "" : "NIP: " + nipSprzedawcy});
    blok(
        out, "Nabywca:",
        {f.nazwa, f.adres, trim(f.kod + " " + f.miasto), f.nip.empty() ? "" : "NIP: " + trim(f.kodNIPu + " " + f.nip)});
    out += "\n";
    wiersz(out, "Data wystawienia:", data(f.dataFaktury));
    wiersz(out, "Data sprzedaży:", data(f.dataSprzedazy));
    wiersz(out, "Forma płatności:", f.formaPlatnosci);
    wiersz(out, "Termin płatności:", data(f.terminZaplaty));
    wiersz(out, "Bank:", f.bank);
    wiersz(out, "Rachunek:", f.konto);
    out += "\n";

    out += "Lp. " + padRight("Nazwa", SZEROKOSC_NAZWY) +
           kolumny("Ilość", "J.m.", f.cenyBrutto ? "Cena brutto" : "Cena netto", "VAT", "Wartość netto", "Kwota VAT",
                   "Wartość brutto") +
           "\n";
    int lp = 0;
    for (const auto& p : f.pozycje) {
        // Lines are numbered afresh from 1, so gaps in the stored LP do not show.
        std::string poczatek = padLeft(std::to_string(++lp), 3) + " ";
        const std::string liczby =
            kolumny(ilosc(p.ilosc), p.jm, kwota(f.cenyBrutto ? p.cena : p.cenaNetto), STAWKIVAT::tekst(p.stawkaVAT),
                    kwota(p.netto), kwota(p.vat), kwota(p.brutto));
        // A long name keeps a line of its own rather than being cut.
        if (textWidth(p.nazwa) > SZEROKOSC_NAZWY - 1) {
            out += poczatek + p.nazwa + "\n";
            // The figures move to a line of their own, indented by the number and name columns. A
            // name 31 wide still fits and leaves one blank before the quantity; from 32 on it goes
            // above.
            out += std::string(4 + SZEROKOSC_NAZWY, ' ') + liczby + "\n";
        } else {
            out += poczatek + padRight(p.nazwa, SZEROKOSC_NAZWY) + liczby + "\n";
        }
        // Each further line of a description gets the same indent of four as the first.
        if (!isBlank(p.opis)) out += "    " + replaceAll(p.opis, "\n", "\n    ") + "\n";
    }
    out += trimRight(padRight("Razem", 4 + SZEROKOSC_NAZWY) +
                     kolumny("", "", "", "", kwota(f.netto()), kwota(f.vat()), kwota(f.brutto()))) +
           "\n\n";
    // The values of the lines at each rate, the highest rate first and the exempt ones last.
    std::vector<double> stawki;
    for (const auto& p : f.pozycje)
        if (std::find(stawki.begin(), stawki.end(), p.stawkaVAT) == stawki.end()) stawki.push_back(p.stawkaVAT);
    // Descending order also puts the exempt rate -1 last: lines at 8, -1, 23 and 8 give 23, 8, -1.
    std::sort(stawki.begin(), stawki.end(), std::greater<>());
    if (!stawki.empty()) {
        out += "W tym według stawek VAT:\n";
        for (double st : stawki) {
            double netto = 0, vat = 0, brutto = 0;
            for (const auto& p : f.pozycje)
                if (p.stawkaVAT == st) {
                    netto += p.netto;
                    vat += p.vat;
                    brutto += p.brutto;
                }
            out += trimRight(std::string(4 + SZEROKOSC_NAZWY, ' ') +
                             kolumny("", "", "", STAWKIVAT::tekst(st), kwota(roundHalfAway(netto, 2)),
                                     kwota(roundHalfAway(vat, 2)), kwota(roundHalfAway(brutto, 2)))) +
                   "\n";
        }
        out += "\n";
    }
    // The exemption basis is printed only when at least one line is exempt, whatever the header
    // holds.
    if (std::find(stawki.begin(), stawki.end(), -1.0) != stawki.end()) {
        // The stored type indexes an array of three texts. Clamping keeps the index inside it, so
        // 7 uses the last text and -1 the first.
        const int typ = std::clamp(f.podstawaZwolnieniaTyp, 0, 2);
        out += "Podstawa zwolnienia z VAT: " +
               (f.podstawaZwolnienia.empty() ? std::string(PODSTAWY_ZWOLNIENIA[typ])
                                             : f.podstawaZwolnienia + " (" + PODSTAWY_ZWOLNIENIA[typ] + ")") +
               "\n\n";
    }
    wiersz(out, "Zapłacono:", kwota(f.zaplacono) + " " + waluta);
    // The amount due is worked out from the lines' gross total, not from a stored figure. An
    // overpaid invoice shows a negative amount.
    wiersz(out, "Do zapłaty:", kwota(roundHalfAway(f.brutto() - f.zaplacono, 2)) + " " + waluta);
    if (!isBlank(f.uwagi)) out += "\nUwagi:\n" + f.uwagi + "\n";
    return out;
}

std::string tekstDoWydruku(std::string_view tekst, bool wieleLinii) {
    std::string out;
    out.reserve(tekst.size());
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        // The text is handled byte by byte. UTF-8 bytes of ordinary letters are 0x80 or above and
        // pass unchanged, so Polish characters survive. The unsigned type matters, since a
        // negative char would pass the test for values below 0x20.
        const unsigned char c = static_cast<unsigned char>(tekst[i]);
        if (wieleLinii && (c == '\n' || c == '\r')) {
            // A CR LF pair becomes a single line break, and so does a lone CR. Without wieleLinii
            // each of these bytes becomes a blank: "A\r\nB" gives "A  B".
            if (c == '\r' && i + 1 < tekst.size() && tekst[i + 1] == '\n') ++i;
            out += '\n';
        } else if (c < 0x20 || c == 0x7F) {
            out += ' ';
        } else if (c == 0xC2 && i + 1 < tekst.size() && static_cast<unsigned char>(tekst[i + 1]) >= 0x80 &&
                   static_cast<unsigned char>(tekst[i + 1]) <= 0x9F) {
            // U+0080 to U+009F, the second set of control characters.
            out += ' ';
            // The second byte of the pair is skipped, so one control character becomes one blank.
            ++i;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

FakturaSprzedazy doWydruku(FakturaSprzedazy f) {
    // A text field added to FakturaSprzedazy must be listed here too, or its control characters
    // will reach the printed layout. Only notes and line descriptions keep their line breaks.
    for (std::string* t : {&f.numer, &f.kontrahent, &f.nazwa, &f.adres, &f.kod, &f.miasto, &f.nip, &f.kodNIPu,
                           &f.formaPlatnosci, &f.bank, &f.konto, &f.waluta, &f.podstawaZwolnienia})
        *t = tekstDoWydruku(*t);
    f.uwagi = tekstDoWydruku(f.uwagi, true);
    for (auto& p : f.pozycje) {
        p.nazwa = tekstDoWydruku(p.nazwa);
        p.jm = tekstDoWydruku(p.jm);
        p.opis = tekstDoWydruku(p.opis, true);
    }
    return f;
}

// ---- the windows ----

void OknoDokumentu::otworz(const std::string& tytul, const KluczDokumentu& klucz) {
    // The key is set before the window is shown, because the content is built from it. A window
    // that already has a drawing area is not initialised again, so it keeps its title and size.
    klucz_ = klucz;
    if (!drawingArea()) init({640, 480}, tytul);
    show();
}

std::string OknoDokumentu::widok() { return "# " + tytul() + "\n" + tresc(); }

std::shared_ptr<FAKTUROWANIEUSLUG> FAKTUROWANIEUSLUG::nowy(std::nullopt_t, bool, bool, bool, int rok,
                                                           const std::string& symbol, int miesiac, long numer, bool) {
    auto f = std::make_shared<FAKTUROWANIEUSLUG>();
    f->otworz("Fakturowanie usług", {rok, symbol, miesiac, numer});
    // The entry is added after the window has opened; an exception while opening leaves no trace
    // in the journal.
    dziennik().push_back({"FAKTUROWANIEUSLUG", f->klucz_});
    return f;
}

std::shared_ptr<KSIEGOWANIEDOKUMENTUMAGAZYNU> KSIEGOWANIEDOKUMENTUMAGAZYNU::nowy(const KluczDokumentu& klucz) {
    // This only prepares the object. No window opens and nothing is posted until the caller runs
    // rozpocznij.
    auto k = std::make_shared<KSIEGOWANIEDOKUMENTUMAGAZYNU>();
    k->klucz_ = klucz;
    return k;
}

void KSIEGOWANIEDOKUMENTUMAGAZYNU::rozpocznij() {
    // The attempt is recorded before its outcome is known, so a missing or locked document also
    // appears in the journal.
    dziennik().push_back({"KSIEGOWANIE", klucz_});
    const std::string dokument = opisKlucza(klucz_);
    // A variable declared in an if condition lives through the else branches, so the header
    // context stays open during locking and writing. It closes after the chain, before the window
    // opens.
    if (Kontekst naglowek("OBROTYD", 1, kluczTekst(klucz_), Kontekst::DoZapisu); !naglowek) {
        wynik_ = "Nie odnaleziono dokumentu " + dokument + ".";
    } else if (BlokadaRekordu blokada; blokada) {
        // The mark is written only while the record lock is held. When the lock is refused the
        // record stays unchanged and the window reports it.
        FieldPut("KSIEGOWANY", true);
        blokada.zwolnij();
        zaksiegowano_ = true;
        wynik_ = "Zaksięgowano dokument " + dokument + ".";
    } else {
        wynik_ = "Dokument " + dokument + " jest zablokowany przez innego użytkownika; nie został zaksięgowany.";
    }
    otworz("Księgowanie dokumentu", klucz_);
}

std::string KSIEGOWANIEDOKUMENTUMAGAZYNU::tresc() {
    // The result message stays as rozpocznij left it, while the invoice text is read from the
    // database again on each call. After a failure only the message is shown.
    return wynik_ + "\n" + (zaksiegowano_ ? "\n" + tekstDokumentu(klucz_) : std::string());
}

std::shared_ptr<NOWYDOKUMENTMAGAZYNU> NOWYDOKUMENTMAGAZYNU::nowy(std::nullopt_t, bool, std::nullopt_t, std::nullopt_t,
                                                                 const KluczDokumentu& klucz) {
    auto n = std::make_shared<NOWYDOKUMENTMAGAZYNU>();
    n->otworz("Dokument magazynowy", klucz);
    dziennik().push_back({"NOWYDOKUMENT", klucz});
    return n;
}

// This refers to the live journal, so later openings and resets show through it. Copy it to
// compare states, and keep no references to its elements, as growth can move them.
const std::vector<OtwartyDokument>& otwarteDokumenty() { return dziennik(); }
