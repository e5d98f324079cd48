/*
 * Implements the input fields: text, number, amount, date, drop-down, check box, description and
 * table look-up. A value reaches a field by two ways: `ustawDana` is the program's way and adapts
 * what it gets, while `wpiszTekst` and `wybierz` are the user's way, which check the input, refuse
 * it with a message or an exception, and run the field's slot where it has one. `tekstWidoku` and
 * `linieWidoku` turn the held value into the text view. Composite fields keep child controls: a
 * date lives in its three parts, and a field with a description owns a second field.
 */
#include "host/okna/core_pola.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "host/okna/core_kontrolki.h"
#include "host/runtime/messages.h"
#include "host/tables/tables.h"

namespace {

// Lets a number be typed with its digits in groups, as in "1 234,50".
std::string bezSpacji(const std::string& s) {
    std::string out;
    for (char c : s)
        if (c != ' ') out += c;
    return out;
}

// An empty text answers false, so callers that accept an empty part must test for it themselves.
// The unsigned parameter matters because `isdigit` is undefined for negative char values.
bool tylkoCyfry(const std::string& s) {
    return !s.empty() && std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); });
}

// A control character that a typed text may not bring: C0 but TAB (and CR and LF where the field
// takes several lines), DEL, and C1 (U+0080 to U+009F, two bytes in UTF-8).
bool maZnakSterujacy(std::string_view t, bool wieleLinii) {
    for (std::size_t i = 0; i < t.size(); ++i) {
        const auto c = static_cast<unsigned char>(t[i]);
        if (c == '\t' || (wieleLinii && (c == '\r' || c == '\n'))) continue;
        if (c < 0x20 || c == 0x7F) return true;
        // In UTF-8 the C1 characters are the byte 0xC2 followed by 0x80 to 0x9F. So 0xC2 0x85 is
        // refused, while 0xC2 0xA0, the no-break space, passes.
        if (c == 0xC2 && i + 1 < t.size() && static_cast<unsigned char>(t[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(t[i + 1]) <= 0x9F)
            return true;
    }
    return false;
}

// A value as a text field holds it: a text, cut to the length.
std::string tekstWDlugosci(const Value& v, std::optional<int> dlugosc) {
    // Nil becomes an empty text, and a value that is not text is held in its display form. A
    // missing or negative length means no limit; a length of 0 leaves nothing.
    std::string t = v.isNil() ? std::string() : v.isText() ? v.text() : v.display();
    if (dlugosc && *dlugosc >= 0) t = leftChars(t, static_cast<std::size_t>(*dlugosc));
    return t;
}

// The Polish plural for a count: 1 znak, 3 znaki, 5 znaków. The numbers 12 to 14 are the exception
// to the ending rule, so 12 gives znaków but 22 gives znaki.
std::string znakow(int n) {
    if (n == 1) return "znak";
    if (n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14)) return "znaki";
    return "znaków";
}

// A label's text or a check box's caption; nothing for another control.
std::optional<std::string> etykieta(const Kontrolka& k) {
    if (k.isDestroyed()) return std::nullopt;
    if (auto n = dynamic_cast<const NAPIS*>(&k)) return trim(n->tekst());
    if (auto z = dynamic_cast<const POLEZAZNACZENIA*>(&k)) return trim(z->podpis());
    return std::nullopt;
}

}  // namespace

// ---- the field protocol ----

std::string komunikatDlugosciPola(const std::string& nazwa, int najwyzej) {
    return "Pole \"" + nazwa + "\" może mieć najwyżej " + std::to_string(najwyzej) + " " + znakow(najwyzej) + ".";
}

// Finds the name that messages use for the field. The search goes from the nearest control on the
// left, through an enclosing field and a label above, to the window title, and ends with the class
// name. A field on the left without a caption ends only the first step.
std::string PoleBazowe::nazwaPola() const {
    auto r = rodzic();
    if (r) {
        const int x = currentPos().x;
        // The nearest control to the left on the row: a label names the field, another field means
        // that this one has no label of its own.
        const Kontrolka* lewa = nullptr;
        for (const auto& d : r->dzieci())
            if (d.get() != this && !d->isDestroyed() && d->currentPos().x < x && d->wTymSamymWierszu(*this) &&
                (etykieta(*d) || dynamic_cast<const PoleBazowe*>(d.get())) &&
                (!lewa || d->currentPos().x > lewa->currentPos().x))
                lewa = d.get();
        if (auto e = lewa ? etykieta(*lewa) : std::nullopt) return *e;
        // A control inside a composite field, such as the month of a date, goes by the name of the
        // whole field.
        if (auto p = std::dynamic_pointer_cast<PoleBazowe>(r)) return p->nazwaPola();
        // A label that stands over the field, their left edges in line.
        const NAPIS* nad = nullptr;
        for (const auto& d : r->dzieci()) {
            auto n = dynamic_cast<const NAPIS*>(d.get());
            // A larger y is higher up, so the smallest y above the field is the nearest label.
            // With the field at 100 and labels at 130 and 160, the one at 130 wins. Left edges may
            // differ by up to 5.
            if (n && !n->isDestroyed() && std::abs(n->currentPos().x - x) <= 5 && n->yWiersza() > yWiersza() &&
                (!nad || n->yWiersza() < nad->yWiersza()))
                nad = n;
        }
        if (nad) return trim(nad->tekst());
    }
    // Climbs from the field itself through its parents until it meets a window.
    for (const Kontrolka* k = this; k; k = k->rodzic().get())
        if (auto o = dynamic_cast<const Okno*>(k)) return o->tytul();
    return nazwaKlasy();
}

// Checks typed text and reports a refusal to the user; on false the caller leaves the old value in
// place. With a length of 5, "abc" followed by ten blanks is accepted, because the blanks are cut
// when the value is stored, but "abcdef" is refused.
bool PoleBazowe::przyjmujeTekst(const std::string& tekst, std::optional<int> dlugosc, bool wieleLinii) const {
    if (maZnakSterujacy(tekst, wieleLinii)) {
        Niepowodzenie("Pole \"" + nazwaPola() + "\" nie może zawierać znaków sterujących.");
        return false;
    }
    // Blanks past the end are not the user's text: the field keeps as many as it takes.
    if (dlugosc && *dlugosc >= 0 && textWidth(trimRight(tekst)) > static_cast<std::size_t>(*dlugosc)) {
        Niepowodzenie(komunikatDlugosciPola(nazwaPola(), *dlugosc));
        return false;
    }
    return true;
}

// The default for fields that cannot be typed into; fields that can override it. `wybierz` follows
// the same pattern for choosing.
void PoleBazowe::wpiszTekst(const std::string&) { throw RuntimeError(nazwaKlasy() + " takes no typing"); }

void PoleBazowe::wybierz(const Value&) { throw RuntimeError(nazwaKlasy() + " has no items to choose"); }

std::vector<std::string> PoleBazowe::linieWidoku() {
    // Two columns go to the brackets, and at least one is left for the text however narrow the
    // field is.
    std::size_t wnetrze = static_cast<std::size_t>(std::max(1, szerokoscZnakowa() - 2));
    std::string t = tekstWidoku();
    t = wyrownanieDoPrawej() ? padLeft(t, wnetrze) : padRight(t, wnetrze);
    // Square brackets mark an enabled field, round ones a disabled one.
    return {isEnabled() ? "[" + t + "]" : "(" + t + ")"};
}

// ---- text ----

std::shared_ptr<POLETEKSTOWE> POLETEKSTOWE::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                                 std::optional<Rozmiar> rozmiar, std::optional<int> dlugosc) {
    return nowyObiekt<POLETEKSTOWE>(rodzic, pozycja, rozmiar, dlugosc);
}

void POLETEKSTOWE::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                        std::optional<Rozmiar> rozmiar, std::optional<int> dlugosc) {
    zainicjuj(rodzic, pozycja, rozmiar);
    dlugosc_ = dlugosc;
    wartosc_ = Value("");
}

// A text set by the program is cut to the length without a message, unlike a typed one.
void POLETEKSTOWE::ustawDana(const Value& v) { wartosc_ = Value(tekstWDlugosci(v, dlugosc_)); }

void POLETEKSTOWE::wpiszTekst(const std::string& tekst) {
    if (przyjmujeTekst(tekst, dlugosc_, false)) ustawDana(tekst);
}

// ---- numbers ----

std::shared_ptr<POLELICZBY> POLELICZBY::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                             std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<POLELICZBY>(rodzic, pozycja, rozmiar);
}

void POLELICZBY::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                      std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    wartosc_ = Value(0.0);
}

// Holds at least one digit and no negative number of places. Setting the value again rounds it to
// the new places; the digit count and the sign rule are applied only to typed text.
void POLELICZBY::ustaw(int cyfry, int miejsca, bool zeZnakiem) {
    cyfry_ = std::max(1, cyfry);
    miejsca_ = std::max(0, miejsca);
    zeZnakiem_ = zeZnakiem;
    ustawDana(pobierzDana());
}

void POLELICZBY::ustawDana(const Value& v) {
    double n = v.isNil() ? 0.0 : v.number();
    wartosc_ = Value(roundHalfAway(n, miejsca_));
}

// Reads a typed number: "-1 234,50" becomes "-1234.50", then splits into a minus sign, the whole
// part "1234" and the fraction "50". Empty text means 0. Either side of the separator may be
// missing, so ",5" and "5," are accepted, but not both. A bad text throws before the value
// changes.
void POLELICZBY::wpiszTekst(const std::string& tekst) {
    std::string t = replaceAll(bezSpacji(tekst), ",", ".");
    if (t.empty()) {
        ustawDana(0.0);
        return;
    }
    // The sign is removed from this copy only; `t` keeps it for the final conversion.
    std::string cyfry = t;
    bool ujemna = false;
    if (cyfry[0] == '-' || cyfry[0] == '+') {
        ujemna = cyfry[0] == '-';
        cyfry.erase(0, 1);
    }
    auto kropka = cyfry.find('.');
    std::string calkowite = cyfry.substr(0, kropka);
    std::string ulamek = kropka == std::string::npos ? std::string() : cyfry.substr(kropka + 1);
    // A second separator lands in the fraction and fails the digit test, so "1.2.3" is refused
    // here.
    if ((calkowite.empty() && ulamek.empty()) || (!calkowite.empty() && !tylkoCyfry(calkowite)) ||
        (!ulamek.empty() && !tylkoCyfry(ulamek)))
        throw RuntimeError("not a number: " + tekst);
    if (ujemna && !zeZnakiem_) throw RuntimeError("the field takes no negative number: " + tekst);
    // Leading zeros do not count against the limit: "007" uses one digit and "0,5" none.
    std::size_t znaczace = calkowite.find_first_not_of('0');
    std::size_t ile = znaczace == std::string::npos ? 0 : calkowite.size() - znaczace;
    if (static_cast<int>(ile) > cyfry_) throw RuntimeError("too many digits: " + tekst);
    // Surplus decimal places are not refused; `ustawDana` rounds them.
    ustawDana(std::stod(t));
}

std::string POLELICZBY::tekstWidoku() const {
    return replaceAll(StrTrim(pobierzDana().number(), std::nullopt, miejsca_), ".", ",");
}

std::shared_ptr<POLEZLOTOWKI> POLEZLOTOWKI::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                                 std::optional<Rozmiar> rozmiar, const std::string& jednostka) {
    return nowyObiekt<POLEZLOTOWKI>(rodzic, pozycja, rozmiar, jednostka);
}

void POLEZLOTOWKI::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                        std::optional<Rozmiar> rozmiar, const std::string& jednostka) {
    POLELICZBY::init(rodzic, pozycja, rozmiar);
    // Set after the base `init`, which stores 0, a value that needs no new rounding.
    cyfry_ = 13;
    miejsca_ = 2;
    symbol_ = jednostka;
}

std::string POLEZLOTOWKI::tekstWidoku() const {
    // A blank unit adds neither a symbol nor the separating space.
    std::string s = trim(symbol_);
    return POLELICZBY::tekstWidoku() + (s.empty() ? "" : " " + s);
}

// ---- dates ----

std::shared_ptr<CzescDaty> CzescDaty::nowy(const std::shared_ptr<PoleDaty>& pole, Rodzaj rodzaj) {
    auto c = std::make_shared<CzescDaty>();
    c->rodzaj_ = rodzaj;
    int x = rodzaj == Dzien ? 0 : rodzaj == Miesiac ? 22 : 44;
    c->zainicjuj(pole, Punkt{x, 0}, Rozmiar{rodzaj == Rok ? 36 : 20, 20});
    c->wartosc_ = Value(0);
    return c;
}

std::shared_ptr<PoleDaty> CzescDaty::poleDaty() const { return std::dynamic_pointer_cast<PoleDaty>(rodzic()); }

// Lets a caller that holds one part reach the whole date; a part without a parent answers with
// itself.
std::shared_ptr<Kontrolka> CzescDaty::calePole() {
    auto p = rodzic();
    return p ? p : samo();
}

// Nil and numbers are stored silently, but a text goes through `wpiszTekst`, which may run the
// date's change slot. Code that sets several parts together should therefore pass numbers.
void CzescDaty::ustawDana(const Value& v) {
    if (v.isNil())
        wartosc_ = Value(0);
    else if (v.isText())
        wpiszTekst(v.text());
    else
        wartosc_ = Value(static_cast<long>(std::lround(v.number())));
}

void CzescDaty::wpiszTekst(const std::string& tekst) {
    std::string t = trim(tekst);
    if (!t.empty() && !tylkoCyfry(t))
        throw RuntimeError("not a " + std::string(rodzaj_ == Rok ? "year" : "number") + ": " + tekst);
    if (t.size() > (rodzaj_ == Rok ? 4u : 2u)) throw RuntimeError("too many digits: " + tekst);
    auto pole = poleDaty();
    // The whole date must be read before this part is overwritten, since the date has no stored
    // copy to compare with afterwards.
    Value przed = pole ? pole->pobierzDana() : Value();
    wartosc_ = Value(t.empty() ? 0L : std::stol(t));
    if (pole) pole->czescZmieniona(przed);
}

// Pads with zeros to the part's width, so 7 shows as "07". An unfilled part shows as blanks of the
// same width, which keeps the dots of the date in place.
std::string CzescDaty::tekstWidoku() const {
    long n = static_cast<long>(pobierzDana().number());
    std::size_t w = rodzaj_ == Rok ? 4 : 2;
    if (n == 0) return std::string(w, ' ');
    std::string s = std::to_string(n);
    return s.size() < w ? std::string(w - s.size(), '0') + s : s;
}

std::shared_ptr<PoleDaty> PoleDaty::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                         std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<PoleDaty>(rodzic, pozycja, rozmiar);
}

void PoleDaty::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                    std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    // The parts are made once, even if `init` runs again, and before the value is set, because
    // `ustawDana` writes into them. `shared_from_this` needs the field to be held by a shared
    // pointer already.
    if (Pole.empty()) {
        auto self = std::static_pointer_cast<PoleDaty>(shared_from_this());
        Pole.push_back(CzescDaty::nowy(self, CzescDaty::Dzien));
        Pole.push_back(CzescDaty::nowy(self, CzescDaty::Miesiac));
        Pole.push_back(CzescDaty::nowy(self, CzescDaty::Rok));
    }
    ustawDana(Today());
}

void PoleDaty::ustawDana(const Value& v) {
    // The parts are numbered from 1: day, month, year. An empty date sets all of them to 0.
    Date d = v.isNil() ? Date() : v.isText() ? Date::fromText(v.text()) : v.date();
    Pole[1]->ustawDana(d.empty() ? 0 : d.day());
    Pole[2]->ustawDana(d.empty() ? 0 : d.month());
    Pole[3]->ustawDana(d.empty() ? 0 : d.year());
}

// The date is put together from its parts on every read. Only three zeros count as the empty date;
// a partly filled field is passed to `fromParts` as it stands.
Value PoleDaty::pobierzDana() const {
    int d = static_cast<int>(Pole[1]->pobierzDana().number());
    int m = static_cast<int>(Pole[2]->pobierzDana().number());
    int r = static_cast<int>(Pole[3]->pobierzDana().number());
    if (d == 0 && m == 0 && r == 0) return Value(Date());
    return Value(Date::fromParts(r, m, d));
}

// Splits the text at dots, hyphens and blanks, and a run of separators counts as one. "5.3.2024"
// gives 5, 3 and 2024; "5.3" leaves the year at 0; an empty text clears the field. A short year is
// taken literally, so "24" means the year 24.
void PoleDaty::wpiszTekst(const std::string& tekst) {
    std::vector<std::string> czesci;
    std::string biezaca;
    for (char c : tekst) {
        if (c == ' ' || c == '.' || c == '-') {
            if (!biezaca.empty()) czesci.push_back(biezaca);
            biezaca.clear();
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            biezaca += c;
        } else {
            throw RuntimeError("not a date: " + tekst + " (the field takes DD.MM.YYYY)");
        }
    }
    if (!biezaca.empty()) czesci.push_back(biezaca);
    // Checked before any part is written, so a refused text leaves the date unchanged. The size
    // limits also keep the numbers within the range of `stol`.
    if (czesci.size() > 3 || (czesci.size() >= 1 && czesci[0].size() > 2) ||
        (czesci.size() >= 2 && czesci[1].size() > 2) || (czesci.size() == 3 && czesci[2].size() > 4))
        throw RuntimeError("not a date: " + tekst + " (the field takes DD.MM.YYYY)");
    Value przed = pobierzDana();
    // Numbers, not texts, are passed on, so the parts do not report their own changes and the slot
    // runs at most once, from the comparison below.
    for (std::size_t i = 0; i < 3; ++i) Pole[i + 1]->ustawDana(i < czesci.size() ? std::stol(czesci[i]) : 0L);
    czescZmieniona(przed);
}

// Runs the slot only when the date as a whole differs from the earlier one; typing the same date
// again is not a change.
void PoleDaty::czescZmieniona(const Value& przed) {
    if (!(pobierzDana() == przed)) uruchomSlot(dataZmieniona);
}

std::string PoleDaty::tekstWidoku() const {
    return Pole[1]->tekstWidoku() + "." + Pole[2]->tekstWidoku() + "." + Pole[3]->tekstWidoku();
}

void PoleDaty::wyczyscSloty() {
    PoleBazowe::wyczyscSloty();
    dataZmieniona = nullptr;
}

// ---- drop-down ----

std::shared_ptr<POLEZWIJANE> POLEZWIJANE::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                               std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<POLEZWIJANE>(rodzic, pozycja, rozmiar);
}

void POLEZWIJANE::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                       std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    wartosc_ = Value(0);
}

// Positions count from 1. With three items, 1 to 3 give a text, while 0 (nothing chosen) and 4
// give an empty one.
std::string POLEZWIJANE::pobierzZawartosc() const {
    long n = static_cast<long>(pobierzDana().number());
    if (n < 1 || n > static_cast<long>(pozycje_.size())) return "";
    return pozycje_[static_cast<std::size_t>(n - 1)];
}

// The program's way to set the list: a text selects the first item equal to it apart from outer
// blanks, or 0 when none matches. A number is stored without a range check, and the slot does not
// run.
void POLEZWIJANE::ustawDana(const Value& v) {
    if (v.isNil()) {
        wartosc_ = Value(0);
        return;
    }
    if (v.isText()) {
        auto it = std::find_if(pozycje_.begin(), pozycje_.end(),
                               [&](const std::string& p) { return trim(p) == trim(v.text()); });
        wartosc_ = Value(it == pozycje_.end() ? 0L : static_cast<long>(it - pozycje_.begin()) + 1);
        return;
    }
    wartosc_ = Value(static_cast<long>(std::lround(v.number())));
}

// The user's choice, by text or by position from 1. Unlike `ustawDana` it accepts only an existing
// item, and it runs the slot even when that item was already chosen.
void POLEZWIJANE::wybierz(const Value& pozycja) {
    long n = 0;
    if (pozycja.isText()) {
        for (std::size_t i = 0; i < pozycje_.size(); ++i)
            if (trim(pozycje_[i]) == trim(pozycja.text())) {
                n = static_cast<long>(i) + 1;
                break;
            }
    } else if (pozycja.isNumber()) {
        n = static_cast<long>(std::lround(pozycja.number()));
    }
    // Also catches a text that matched nothing and a value that is neither text nor number, since
    // both leave `n` at 0. The old choice stays.
    if (n < 1 || n > static_cast<long>(pozycje_.size()))
        throw RuntimeError("no item " + pozycja.display() + " in the list");
    wartosc_ = Value(n);
    uruchomSlot(itemSelected);
}

void POLEZWIJANE::wyczyscSloty() {
    PoleBazowe::wyczyscSloty();
    itemSelected = nullptr;
}

// ---- check box ----

std::shared_ptr<POLEZAZNACZENIA> POLEZAZNACZENIA::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                       std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
                                                       const std::string& podpis) {
    return nowyObiekt<POLEZAZNACZENIA>(rodzic, pozycja, rozmiar, podpis);
}

void POLEZAZNACZENIA::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                           std::optional<Rozmiar> rozmiar, const std::string& podpis) {
    zainicjuj(rodzic, pozycja, rozmiar);
    podpis_ = podpis;
    wartosc_ = Value(false);
}

void POLEZAZNACZENIA::zaznacz(bool tak) {
    // Setting the state that the box already has must not run the slot.
    if (pobierzDana().logical() == tak) return;
    wartosc_ = Value(tak);
    uruchomSlot(selected);
}

std::vector<std::string> POLEZAZNACZENIA::linieWidoku() {
    std::string znak = pobierzDana().logical() ? "x" : " ";
    // Square brackets mean enabled, round ones disabled: a ticked enabled box reads "[x] " and
    // then its caption.
    return {(isEnabled() ? "[" + znak + "] " : "(" + znak + ") ") + podpis_};
}

void POLEZAZNACZENIA::wyczyscSloty() {
    PoleBazowe::wyczyscSloty();
    selected = nullptr;
}

// ---- texts of several lines ----

std::shared_ptr<POLEOPISU> POLEOPISU::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                           std::optional<Rozmiar> rozmiar, const Value&, const Value&, const Value&) {
    return nowyObiekt<POLEOPISU>(rodzic, pozycja, rozmiar);
}

void POLEOPISU::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                     std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    wartosc_ = Value("");
}

void POLEOPISU::ustawDlugosc(std::optional<int> dlugosc) {
    dlugosc_ = dlugosc;
    // Storing the current text again cuts it at once if the new length is shorter.
    ustawDana(pobierzDana());
}

void POLEOPISU::ustawDana(const Value& v) { wartosc_ = Value(tekstWDlugosci(v, dlugosc_)); }

void POLEOPISU::wpiszTekst(const std::string& tekst) {
    // Line breaks are accepted here, but other control characters except TAB are refused.
    if (przyjmujeTekst(tekst, dlugosc_, true)) ustawDana(tekst);
}

std::shared_ptr<POLEZOPISEM> POLEZOPISEM::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                               std::optional<Rozmiar> rozmiar, std::optional<int> dlugosc) {
    auto p = nowyObiekt<POLEZOPISEM>(rodzic, pozycja, rozmiar, dlugosc);
    // The description needs the finished field as its parent, so it is made here and not in
    // `init`. It takes the whole size of the field, at its origin.
    p->opis = POLEOPISU::nowy(p, Punkt{}, p->currentSize());
    return p;
}

std::string POLEZOPISEM::tekstWidoku() const {
    std::string t = POLETEKSTOWE::tekstWidoku();
    // A fixed-width name is read padded; its description follows the name itself.
    if (opis && !isBlank(opis->pobierzDana().text())) t = trimRight(t) + " / " + opis->tekstWidoku();
    return t;
}

// ---- table look-up ----

std::shared_ptr<POLEPRZEGLADARKI> POLEPRZEGLADARKI::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                         std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
                                                         const std::string& tabela, std::vector<std::string> pola,
                                                         std::vector<std::string> naglowki, std::vector<int> szerokosci,
                                                         ValueList pustyRekord) {
    // The first column is the key that `wyszukaj` searches by, so the list may not be empty.
    if (pola.empty()) throw RuntimeError("POLEPRZEGLADARKI needs a column");
    auto p = std::make_shared<POLEPRZEGLADARKI>();
    p->zainicjuj(rodzic, pozycja, rozmiar);
    p->tabela_ = tabela;
    p->pola_ = std::move(pola);
    p->naglowki_ = std::move(naglowki);
    p->szerokosci_ = std::move(szerokosci);
    p->pusty_ = ListaOd1<Value>(std::move(pustyRekord));
    // Before the first look-up the record already holds the blank values.
    p->rekord_ = p->pusty_;
    p->wartosc_ = Value("");
    return p;
}

// Loads the record whose first column equals the key. The record is reset first, so an empty key
// or a missing record leaves the blank values and not those of the previous find. The key travels
// as a parameter, not as part of the query text.
bool POLEPRZEGLADARKI::wyszukaj(const Value& klucz) {
    rekord_ = pusty_;
    if (pustaWartosc(klucz)) return false;
    if (!XQL("FROM " + tabela_ + " WHERE " + pola_[0] + "={1}", {klucz})) return false;
    rekord_.clear();
    // The fields must be copied before the query is closed. `pola_` counts from 0 and `rekord_`
    // from 1, so `pola_[0]` ends up in `rekord_[1]`.
    for (const auto& p : pola_) rekord_.push_back(FieldGet(p));
    XQLCLOSE();
    return true;
}

// Keeps the key even when no record matches; the record is then blank. The slot does not run.
void POLEPRZEGLADARKI::ustawDana(const Value& v) {
    wartosc_ = v.isNil() ? Value("") : v;
    wyszukaj(wartosc_);
}

void POLEPRZEGLADARKI::wybierz(const Value& pozycja) {
    if (!wyszukaj(pozycja)) throw RuntimeError("no record " + pozycja.display() + " in " + tabela_);
    // Takes the key as the table holds it, which may differ in form from what was typed.
    wartosc_ = rekord_[1];
    uruchomSlot(itemSelected);
}

void POLEPRZEGLADARKI::wpiszTekst(const std::string& tekst) {
    if (!isBlank(tekst)) {
        wybierz(tekst);
        return;
    }
    // Must be read before the value is cleared. Blank text empties the field, and the slot runs
    // only if there was something to clear.
    bool bylo = !pustaWartosc(wartosc_);
    ustawDana("");
    if (bylo) uruchomSlot(itemSelected);
}

void POLEPRZEGLADARKI::wyczyscSloty() {
    PoleBazowe::wyczyscSloty();
    itemSelected = nullptr;
}
