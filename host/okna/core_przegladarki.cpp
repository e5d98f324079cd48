/*
 * Draws browsers as pages of rows, either from an array held in memory or from an open table, and
 * moves through them on the user's keys. The shared part turns a key into a relative or absolute
 * move, asks the derived class through `przesun` or `ustaw` to make it, and runs `itemMarked` if
 * the position changed. Each derived `narysuj` sets the place its column blocks read from (`nPos`,
 * or the record of a work area), calls `narysujWiersz` for each row of the page and puts the place
 * back. `miejsceNaStronie_`, the current row's distance from the top of the page, is shared by
 * moving and drawing and keeps the page steady between them. Redraws are either planned on the
 * desktop's queue or made at once.
 */
#include "host/okna/core_przegladarki.h"

#include <algorithm>
#include <climits>

#include "host/runtime/members.h"
#include "host/tables/expr.h"
#include "host/tables/tables.h"

namespace {

// Splits at CR and drops LF, so "A\r\nB" gives "A" and "B". The last piece is added even when
// empty: an empty heading is one empty line, and "A\r" gives two.
std::vector<std::string> linie(const std::string& naglowek) {
    std::vector<std::string> out;
    std::string biezaca;
    for (char c : naglowek) {
        if (c == '\r') {
            out.push_back(biezaca);
            biezaca.clear();
        } else if (c != '\n') {
            biezaca += c;
        }
    }
    out.push_back(biezaca);
    return out;
}

// Limits v to od..do_. If the bounds cross, od wins, because the lower bound is applied last.
long miedzy(long v, long od, long do_) { return std::max(od, std::min(v, do_)); }

// A column of type "U" is drawn whole: never cut to its width, which it only fills up to.
bool rysowanaCala(const Kolumna& k) { return k.typ == "U"; }
// A colour number read back into {r, g, b}; a number that the colour rule does not make stays a number.
std::string opisKoloru(long kolor) {
    // The numbers start at the one for black, so that is taken off before the parts are split.
    // With red as the lowest byte, n = 33023 gives 33023 % 256 = 255, 33023 / 256 % 256 = 128 and
    // 33023 / 65536 = 0, shown as "RGB(255,128,0)".
    constexpr long BAZA = RGB(0, 0, 0);
    if (kolor < BAZA || kolor > RGB(255, 255, 255)) return std::to_string(kolor);
    long n = kolor - BAZA;
    return "RGB(" + std::to_string(n % 256) + "," + std::to_string(n / 256 % 256) + "," + std::to_string(n / 65536) +
           ")";
}

// "[tekst ..., tło ...]" for what the colours set; empty when they keep both defaults.
std::string opisKolorow(const Kolory& k) {
    std::string out;
    if (k.tekst) out += "tekst " + opisKoloru(*k.tekst);
    if (k.tlo) out += (out.empty() ? "" : ", ") + std::string("tło ") + opisKoloru(*k.tlo);
    return out.empty() ? out : "[" + out + "]";
}

}  // namespace

// ---- what every browser shares ----

std::vector<std::string> PrzegladarkaBazowa::naglowki() const {
    // Hidden columns are left out, so with one hidden a place in this list is no longer the
    // column's number in `kolumny_`.
    std::vector<std::string> out;
    for (const auto& k : kolumny_)
        if (!k.ukryta) out.push_back(k.naglowek);
    return out;
}

// A text line takes 15 units of height; the heading lines and one more are taken off. A height of
// 200 with one heading line gives 13 - 1 - 1 = 11 rows. The floor of 1 keeps paging moving and the
// `wierszeStrony() - 1` limits from going negative in a very low browser.
int PrzegladarkaBazowa::wierszeStrony() const {
    int linii = currentSize().h / 15;
    return std::max(1, linii - wierszeNaglowka() - 1);
}

// A move that ends where it began, as at either end, runs no event. `przedZdarzeniem` must come
// before the slot, since the table browser selects its work area there for the handler to read.
void PrzegladarkaBazowa::uzytkownikPrzesuwa(long oIle) {
    if (!przesun(oIle)) return;
    przedZdarzeniem();
    uruchomSlot(itemMarked);
}

void PrzegladarkaBazowa::uzytkownikUstawia(long pozycja) {
    if (!ustaw(pozycja)) return;
    przedZdarzeniem();
    uruchomSlot(itemMarked);
}

// Runs the slot without asking whether there is a current row, so a handler must be ready for an
// empty browser.
void PrzegladarkaBazowa::uzytkownikWybiera() {
    przedZdarzeniem();
    uruchomSlot(itemSelected);
}

// True means the key was taken, even if the position could not change; false leaves the key to the
// caller.
bool PrzegladarkaBazowa::obsluzKlawisz(int kod) {
    switch (kod) {
        case Klawisz::GORA:
            uzytkownikPrzesuwa(-1);
            return true;
        case Klawisz::DOL:
            uzytkownikPrzesuwa(1);
            return true;
        case Klawisz::PAGE_UP:
            uzytkownikPrzesuwa(-wierszeStrony());
            return true;
        case Klawisz::PAGE_DOWN:
            uzytkownikPrzesuwa(wierszeStrony());
            return true;
        case Klawisz::HOME:
            uzytkownikUstawia(1);
            return true;
        case Klawisz::END:
            // Stands for "the last row": each `ustaw` brings a position past the end back to it.
            uzytkownikUstawia(LONG_MAX);
            return true;
        case Klawisz::ENTER:
            uzytkownikWybiera();
            return true;
        default:
            return false;
    }
}

std::vector<int> PrzegladarkaBazowa::szerokosciKolumn() const {
    std::vector<int> out;
    for (const auto& k : kolumny_) out.push_back(k.szerokosc);
    return out;
}

// Takes a list as `szerokosciKolumn` gives it, hidden columns included. A list of another length
// is ignored whole, so that widths kept for a different set of columns are not put on the wrong
// ones.
void PrzegladarkaBazowa::ustawSzerokosciKolumn(const std::vector<int>& s) {
    if (s.size() != kolumny_.size()) return;
    // The list counts from 0 and `kolumny_` from 1.
    for (std::size_t i = 0; i < s.size(); ++i) kolumny_[i + 1].szerokosc = s[i];
}

// Several requests before the desktop gets to the first become one drawing, held together by the
// flag. The posted call has a weak pointer, so waiting in the queue does not keep the browser
// alive, and it does nothing once the browser is gone.
void PrzegladarkaBazowa::zaplanujRysowanie() {
    if (doNarysowania_) return;
    doNarysowania_ = true;
    Pulpit::instance().wyslij([w = std::weak_ptr<Obiekt>(shared_from_this())] {
        if (auto p = std::static_pointer_cast<PrzegladarkaBazowa>(w.lock())) p->narysujZaplanowane();
    });
}

void PrzegladarkaBazowa::narysujZaplanowane() {
    if (!doNarysowania_ || isDestroyed()) return;
    // Cleared before drawing, so that a redraw asked for by a column block during `narysuj` is
    // planned anew instead of being lost.
    doNarysowania_ = false;
    ostatnie_ = narysuj();
}

void PrzegladarkaBazowa::refreshCurrent() {
    // Drops a planned drawing: the call already posted finds the flag down and returns, and the
    // page is not drawn twice.
    doNarysowania_ = false;
    ostatnie_ = narysuj();
}

const std::vector<WierszWidoku>& PrzegladarkaBazowa::ostatnioNarysowane() {
    // Carries out a drawing still waiting in the queue, so the caller does not get rows from
    // before the last change. With none waiting, the stored rows are returned and no block runs.
    narysujZaplanowane();
    return ostatnie_;
}

// The blocks take no arguments and read the current place, so the caller must have set `nPos` or
// the work area to this row first.
WierszWidoku PrzegladarkaBazowa::narysujWiersz(long pozycja, bool biezacy, const std::optional<Kolory>& koloryWiersza) {
    WierszWidoku w;
    w.pozycja = pozycja;
    w.biezacy = biezacy;
    w.koloryWiersza = koloryWiersza;
    w.komorki.reserve(kolumny_.size());
    w.wartosci.reserve(kolumny_.size());
    w.kolory.reserve(kolumny_.size());
    for (const auto& k : kolumny_) {
        // The block of a hidden column is not run, and the row's three lists hold the visible
        // columns in order; `linieWidoku` relies on that when it pairs cells with headings.
        if (k.ukryta) continue;
        Value v = k.blok ? k.blok() : Value();
        // A text is drawn from the value itself.
        const std::string inny = v.isNil() || v.isText() ? std::string()
                                 : v.isNumber() && k.miejsca
                                     ? replaceAll(trim(Str(v.number(), 0, *k.miejsca)), ".", ",")
                                     : v.display();
        const std::string_view t = v.isText() ? std::string_view(v.text()) : std::string_view(inny);
        std::size_t s = static_cast<std::size_t>(std::max(0, k.szerokosc));
        // An explicit type decides the side: a number in a column of a type other than "N" stays
        // on the left. Without a type, the value itself decides row by row.
        bool prawo = k.typ == "N" || (k.typ.empty() && v.isNumber());
        if (rysowanaCala(k) && textWidth(t) > s)
            w.komorki.emplace_back(t);
        else
            w.komorki.push_back(prawo ? padLeft(t, s) : padRight(t, s));
        // Moved out last, because `t` may be a view into the text of `v`; moving it before the
        // cell is made would leave the view dangling.
        w.wartosci.push_back(std::move(v));
        // A column's own colour block replaces the row's colours for its cell; the row's colours
        // serve the columns without one.
        w.kolory.push_back(k.kolor ? k.kolor() : koloryWiersza);
    }
    return w;
}

std::vector<std::string> PrzegladarkaBazowa::linieWidoku() {
    // Draws afresh instead of using the stored rows, so the blocks run here. It comes before the
    // pointers into `kolumny_` are collected, as a block that added a column could move the
    // columns in memory.
    std::vector<WierszWidoku> wiersze = narysuj();
    std::vector<const Kolumna*> widoczne;
    for (const auto& k : kolumny_)
        if (!k.ukryta) widoczne.push_back(&k);
    std::vector<std::vector<std::string>> naglowkiLinii;
    std::vector<std::size_t> szerokosci;
    // The heading area has at least the set number of lines and grows to the tallest heading.
    std::size_t ileLinii = static_cast<std::size_t>(std::max(1, wierszeNaglowka()));
    for (std::size_t c = 0; c < widoczne.size(); ++c) {
        naglowkiLinii.push_back(linie(widoczne[c]->naglowek));
        ileLinii = std::max(ileLinii, naglowkiLinii.back().size());
        std::size_t s = static_cast<std::size_t>(std::max(0, widoczne[c]->szerokosc));
        // Such a column is widened to its longest heading line or cell, so that the separators
        // stay in line: a width of 5 with a cell of 8 characters becomes 8 for all rows.
        if (rysowanaCala(*widoczne[c])) {
            for (const auto& n : naglowkiLinii.back()) s = std::max(s, textWidth(n));
            for (const auto& w : wiersze)
                if (c < w.komorki.size()) s = std::max(s, textWidth(w.komorki[c]));
        }
        szerokosci.push_back(s);
    }
    std::vector<std::string> out;
    for (std::size_t l = 0; l < ileLinii; ++l) {
        // This blank stands over the ">" that marks the current row.
        std::string t = " ";
        for (std::size_t c = 0; c < widoczne.size(); ++c) {
            if (c) t += "|";
            const auto& n = naglowkiLinii[c];
            // A heading with fewer lines than the tallest is filled with blanks below.
            t += padRight(l < n.size() ? n[l] : std::string(), szerokosci[c]);
        }
        out.push_back(t);
    }
    std::size_t szer = 0;
    for (const auto& l : out) szer = std::max(szer, textWidth(l));
    out.push_back(std::string(szer, '-'));
    for (const auto& w : wiersze) {
        std::string t = w.biezacy ? ">" : " ";
        for (std::size_t c = 0; c < w.komorki.size(); ++c)
            t += (c ? "|" : "") + (c < szerokosci.size() ? padRight(w.komorki[c], szerokosci[c]) : w.komorki[c]);
        if (w.koloryWiersza) {
            std::string kolory = opisKolorow(*w.koloryWiersza);
            if (!kolory.empty()) t += "  " + kolory;
        }
        out.push_back(t);
    }
    return out;
}

void PrzegladarkaBazowa::wyczyscSloty() {
    // A stored function keeps alive what it has captured; if that includes the window or the
    // browser itself, the two would hold each other until the slots are emptied.
    Kontrolka::wyczyscSloty();
    itemSelected = nullptr;
    itemMarked = nullptr;
    for (auto& k : kolumny_) {
        // The column stays, and `narysujWiersz` takes a missing block as an empty value, so
        // drawing after this still works.
        k.blok = nullptr;
        k.kolor = nullptr;
    }
}

// Reaches to 5 units from the parent's right edge and from the nearest visible sibling that starts
// lower, or the parent's bottom. In a 400 x 300 parent, at (10, 20) with a sibling at y = 250, it
// is 385 x 225. Siblings count wherever they stand across the width, and ones added after the call
// have no effect on it.
Rozmiar PrzegladarkaBazowa::domyslnyRozmiar() const {
    auto r = rodzic();
    if (!r) return {300, 200};
    Rozmiar obszar = r->currentSize();
    Punkt p = currentPos();
    int gora = obszar.h;
    for (const auto& s : r->dzieci()) {
        if (s.get() == this || !s->isVisible()) continue;
        int y = s->currentPos().y;
        if (y > p.y && y < gora) gora = y;
    }
    return {std::max(60, obszar.w - p.x - 5), std::max(45, gora - p.y - 5)};
}

// ---- the array browser ----

std::shared_ptr<Przegladarka> Przegladarka::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                                 std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<Przegladarka>(rodzic, pozycja, rozmiar);
}

void Przegladarka::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                        std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
}

// Column blocks call this while `narysuj` steps `nPos` through the page, so there it gives the row
// being drawn and elsewhere the current one.
Wiersz Przegladarka::wiersz() const {
    if (!aArray || nPos < 1 || nPos > iloscWierszy())
        throw RuntimeError("the browser has no row " + std::to_string(nPos));
    return (*aArray)[static_cast<std::size_t>(nPos)];
}

// `element` is the place in the row that a click on the heading sorts by; a column without it is
// not sortable.
void Przegladarka::addColumn(BlokKolumny blok, int szerokosc, const std::string& naglowek, BlokKoloru kolor,
                             std::optional<int> rodzaj, std::optional<int> element, const std::string& typ) {
    Kolumna k;
    k.blok = std::move(blok);
    k.szerokosc = szerokosc;
    k.naglowek = naglowek;
    k.typ = typ;
    k.kolor = std::move(kolor);
    k.rodzaj = rodzaj;
    k.element = element;
    kolumny_.push_back(std::move(k));
}

void Przegladarka::indeksuj(int element) {
    // Sorts the array in place, so whoever else holds the same array sees the new order. Equal
    // rows keep their order, and `nPos` keeps its number, which may now be a different row.
    if (!aArray || element < 1) return;
    // Stands in for a missing row or one too short to have the element. It is static because the
    // lambda returns a reference to it.
    static const Value brak;
    auto wartosc = [element](const Wiersz& w) -> const Value& {
        return w && static_cast<int>(w->size()) >= element ? (*w)[static_cast<std::size_t>(element)] : brak;
    };
    auto mniejszy = [&](const Wiersz& a, const Wiersz& b) { return mniejszaWartosc(wartosc(a), wartosc(b)); };
    // Rows are often read in the order they are indexed by already.
    if (!std::is_sorted(aArray->begin(), aArray->end(), mniejszy))
        std::stable_sort(aArray->begin(), aArray->end(), mniejszy);
}

std::vector<WierszWidoku> Przegladarka::narysuj() {
    std::vector<WierszWidoku> out;
    long ile = iloscWierszy();
    if (ile == 0) return out;
    long strona = wierszeStrony();
    long zapamietana = nPos;
    bool jest = nPos >= 1 && nPos <= ile;
    long gora = 1;
    // The top row is worked out from the current row and its place on the page, then moved down if
    // the page is too short. Row 12 at place 3 with 5 rows to a page starts at 9; at place 9 it
    // would start at 3, so 12 - 5 + 1 = 8 is taken and the place becomes 4.
    if (jest) {
        gora = std::max(1L, nPos - miejsceNaStronie_);
        gora = std::max(gora, nPos - strona + 1);
        miejsceNaStronie_ = static_cast<int>(nPos - gora);
    }
    // The column callbacks read nPos and wiersz of the row drawn.
    struct Przywroc {
        // A reference to `nPos`, so the destructor puts the current row back even when a column
        // block throws.
        long& pos;
        long wartosc;
        ~Przywroc() { pos = wartosc; }
    } przywroc{nPos, zapamietana};
    for (long i = gora; i <= std::min(ile, gora + strona - 1); ++i) {
        nPos = i;
        // Compared with the saved position, since `nPos` itself follows the row being drawn.
        out.push_back(narysujWiersz(i, jest && i == zapamietana, std::nullopt));
    }
    return out;
}

void Przegladarka::uzytkownikSortuje(int kolumna) {
    // The number counts all columns from 1, hidden ones too.
    if (kolumna < 1 || kolumna > static_cast<int>(kolumny_.size())) return;
    auto e = kolumny_[static_cast<std::size_t>(kolumna)].element;
    if (!e) return;
    indeksuj(*e);
    refreshAll();
}

bool Przegladarka::przesun(long oIle) {
    long ile = iloscWierszy();
    if (ile == 0) return false;
    // A position outside the rows counts as the nearest row, but the result is compared with the
    // raw `nPos`: from 0, a step up lands on row 1 and is reported as a move.
    long stara = miedzy(nPos, 1, ile);
    long nowa = miedzy(stara + oIle, 1, ile);
    if (nowa == nPos) return false;
    // The place on the page moves with the row until it meets an edge, and the page scrolls by the
    // rest. At place 8 of a 10-row page, 5 rows down gives place 9 and a scroll of 4.
    miejsceNaStronie_ = static_cast<int>(miedzy(miejsceNaStronie_ + (nowa - stara), 0, wierszeStrony() - 1));
    nPos = nowa;
    return true;
}

bool Przegladarka::ustaw(long pozycja) {
    long ile = iloscWierszy();
    if (ile == 0) return false;
    long nowa = miedzy(pozycja, 1, ile);
    if (nowa == nPos) return false;
    long stara = miedzy(nPos, 1, ile);
    miejsceNaStronie_ = static_cast<int>(miedzy(miejsceNaStronie_ + (nowa - stara), 0, wierszeStrony() - 1));
    nPos = nowa;
    return true;
}

// ---- the temporary array browser ----

std::shared_ptr<PrzegladarkaTymczasowa> PrzegladarkaTymczasowa::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                                     std::optional<Punkt> pozycja,
                                                                     std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<PrzegladarkaTymczasowa>(rodzic, pozycja, rozmiar);
}

void PrzegladarkaTymczasowa::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                  std::optional<Rozmiar> rozmiar) {
    Przegladarka::init(rodzic, pozycja, rozmiar);
}

// Tells the state in which a single blank row stands for "no rows", as `usunWiersz` leaves it. An
// array with no rows at all gives false.
bool PrzegladarkaTymczasowa::jestPusta() {
    if (iloscWierszy() != 1) return false;
    Wiersz w = (*aArray)[1];
    Wiersz p = pustyWiersz();
    if (!w || !p || w->size() != p->size()) return false;
    for (std::size_t i = 1; i <= w->size(); ++i)
        if (!((*w)[i] == (*p)[i])) return false;
    return true;
}

void PrzegladarkaTymczasowa::wstawWiersz() {
    if (!aArray) aArray = noweWiersze();
    // Made before the rows are touched, so an exception here leaves them as they were.
    Wiersz w = utworzWiersz();
    if (jestPusta()) {
        (*aArray)[1] = w;
        nPos = 1;
        miejsceNaStronie_ = 0;
        return;
    }
    aArray->push_back(w);
    // The page stays where it was, so that the new row is seen below the rows before it.
    ustaw(iloscWierszy());
}

void PrzegladarkaTymczasowa::aktualizujWiersz() {
    if (nPos < 1 || nPos > iloscWierszy()) return;
    (*aArray)[static_cast<std::size_t>(nPos)] = utworzWiersz();
}

void PrzegladarkaTymczasowa::usunWiersz() {
    if (nPos < 1 || nPos > iloscWierszy()) return;
    auto& v = aArray->wektor();
    // `wektor` counts from 0, `nPos` from 1.
    v.erase(v.begin() + (nPos - 1));
    // Removing the last remaining row puts a blank one in its place, which `jestPusta` recognises
    // and the next `wstawWiersz` replaces.
    if (v.empty()) {
        v.push_back(pustyWiersz());
        nPos = 1;
    } else {
        // After removing the bottom row the position goes to the new bottom one: at 5 of 5 it
        // becomes 4. Elsewhere the number stays and now means the row that followed.
        nPos = std::min(nPos, iloscWierszy());
    }
}

void PrzegladarkaTymczasowa::Oproznij() {
    if (!aArray) aArray = noweWiersze();
    // Leaves no row, not even the blank one, and keeps `nPos` as it was; `narysuj` then gives an
    // empty page and `wstawWiersz` appends.
    aArray->clear();
}

const TabelaCzlonkow& PrzegladarkaTymczasowa::klasa() {
    using P = PrzegladarkaTymczasowa;
    // The members that can be reached by name; built at the first call and shared by all browsers
    // of the class.
    static const TabelaCzlonkow t = OpisCzlonkow<P, Baza>()
                                        .tylkoDoOdczytu("aArray", &P::aArray)
                                        .tylkoDoOdczytu("nPos", &P::nPos)
                                        .akcesor("wiersz", &P::wiersz)
                                        .akcesor("iloscWierszy", &P::iloscWierszy)
                                        .metoda("refreshAll",
                                                [](P& p, const ValueList&) {
                                                    p.refreshAll();
                                                    // Gives the browser itself, so that calls can be
                                                    // chained.
                                                    return Value(p.shared_from_this());
                                                })
                                        .metoda("pustyWiersz", &P::pustyWiersz)
                                        .metoda("utworzWiersz", &P::utworzWiersz)
                                        .metoda("aktualizuj", &P::aktualizuj)
                                        .metoda("wartosc", &P::wartosc)
                                        .metoda("jestPusta", &P::jestPusta)
                                        .metoda("wstawWiersz", &P::wstawWiersz)
                                        .metoda("aktualizujWiersz", &P::aktualizujWiersz)
                                        .metoda("usunWiersz", &P::usunWiersz)
                                        .metoda("Oproznij", &P::Oproznij)
                                        .zbuduj();
    return t;
}

// ---- the table browser ----

std::shared_ptr<PROSTAPRZEGLADARKA> PROSTAPRZEGLADARKA::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                             const std::shared_ptr<Kontrolka>& wlasciciel,
                                                             std::optional<Punkt> pozycja,
                                                             std::optional<Rozmiar> rozmiar, const std::string& alias) {
    return nowyObiekt<PROSTAPRZEGLADARKA>(rodzic, wlasciciel, pozycja, rozmiar, alias);
}

void PROSTAPRZEGLADARKA::init(const std::shared_ptr<Kontrolka>& rodzic, const std::shared_ptr<Kontrolka>& wlasciciel,
                              std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar, const std::string& alias) {
    zainicjuj(rodzic, pozycja, rozmiar);
    wlasciciel_ = wlasciciel;
    tabela_ = alias;
    // Must come before the next line, which reads the order from the current work area.
    WorkSpace = OTWORZZBIOR(alias);
    nIndeks = Tables::instance().current().order();
}

void PROSTAPRZEGLADARKA::addColumn(BlokKolumny blok, int szerokosc, const std::string& naglowek, const std::string& typ,
                                   const Value&, std::optional<int> porzadek) {
    Kolumna k;
    k.blok = std::move(blok);
    k.szerokosc = szerokosc;
    k.naglowek = naglowek;
    k.typ = typ;
    k.porzadek = porzadek;
    // Looked up once, when the column is added, and in the table named by `tabela_`, so `init`
    // must have run.
    k.miejsca = miejscaKolumny(k);
    kolumny_.push_back(std::move(k));
}

std::optional<int> PROSTAPRZEGLADARKA::miejscaKolumny(const Kolumna& k) const {
    // Finds the field if the block is itself a `KolumnaPola`. Any other function, such as a
    // lambda, gives null, and the column's numbers are then drawn in their display form.
    const auto* pole = k.blok.target<KolumnaPola>();
    const TableDef* t = pole && !pole->pole.empty() ? Catalogue::instance().find(tabela_) : nullptr;
    const FieldDef* f = t ? t->field(pole->pole) : nullptr;
    if (!f || f->type != 'N') return std::nullopt;
    return f->decimals;
}

void PROSTAPRZEGLADARKA::Indeksuj(int porzadek) {
    if (!Tables::instance().isOpen()) return;
    WorkArea* a = Tables::instance().area(WorkSpace);
    if (!a) return;
    // The record is remembered across the change of order, so the user stays on the same one at
    // its new place; at the end of the table there is none to return to.
    long r = a->eof() ? 0 : a->recNo();
    a->setOrder(porzadek);
    if (r) a->goTo(r);
    nIndeks = porzadek;
    refreshAll();
}

std::vector<WierszWidoku> PROSTAPRZEGLADARKA::narysuj() {
    std::vector<WierszWidoku> out;
    if (!Tables::instance().isOpen()) return out;
    WorkArea* a = Tables::instance().area(WorkSpace);
    if (!a) return out;
    // 0 stands for no current record; no drawn row equals it, so none is marked.
    long start = a->eof() ? 0 : a->recNo();
    // Callbacks read the current work area: the browser's, on the drawn row; both are put back.
    struct Przywroc {
        WorkArea* a;
        long rekord;
        int obszar;
        // Runs on each way out, also when a block throws. The area to return to was read by
        // `DbSelect()` before the browser's own was selected below.
        ~Przywroc() {
            a->goTo(rekord);
            DbSelect(obszar);
        }
    } przywroc{a, start, DbSelect()};
    DbSelect(WorkSpace);
    int strona = wierszeStrony();
    if (start) {
        int k = 0;
        // Walks up from the current record to the page's first. Near the start there may be fewer
        // records: at place 4 on the third record, the walk stops after 2 and the place becomes 2.
        while (k < miejsceNaStronie_) {
            a->skip(-1);
            if (a->bof()) break;
            ++k;
        }
        miejsceNaStronie_ = std::min(k, strona - 1);
    } else {
        a->goTop();
    }
    // One pass down the page, each record read once: the callbacks run on it as the pass reaches it,
    // and what they read is of the same moment.
    Session::JednaChwila chwila(a->session());
    while (!a->eof() && static_cast<int>(out.size()) < strona) {
        const long r = a->recNo();
        std::optional<Kolory> kolory = ColorBlock ? ColorBlock() : std::nullopt;
        // Here a row's position is its record number, not its place in the order as in the array
        // browser.
        out.push_back(narysujWiersz(r, r == start, kolory));
        // A callback that moved the browser's work area or made another current moves no page.
        DbSelect(WorkSpace);
        if (a->eof() || a->recNo() != r) a->goTo(r);
        a->skip(1);
    }
    return out;
}

void PROSTAPRZEGLADARKA::uzytkownikSortuje(int kolumna) {
    if (kolumna < 1 || kolumna > static_cast<int>(kolumny_.size())) return;
    auto p = kolumny_[static_cast<std::size_t>(kolumna)].porzadek;
    if (p) Indeksuj(*p);
}

bool PROSTAPRZEGLADARKA::przesun(long oIle) {
    if (!Tables::instance().isOpen()) return false;
    WorkArea* a = Tables::instance().area(WorkSpace);
    if (!a) return false;
    long przed = a->eof() ? 0 : a->recNo();
    // With no current record, any move goes to the first one, whatever its size or direction.
    if (a->eof())
        a->goTop();
    else
        a->skip(oIle);
    // A move past the end stops on the last record. In an empty table this still leaves the end,
    // so both positions are 0 and no move is reported.
    if (a->eof()) a->goBottom();
    long po = a->eof() ? 0 : a->recNo();
    if (po == przed) return false;
    miejsceNaStronie_ = static_cast<int>(miedzy(miejsceNaStronie_ + oIle, 0, wierszeStrony() - 1));
    return true;
}

// The position counts records in the current order from 1 and is not a record number: 3 means the
// top and two steps down.
bool PROSTAPRZEGLADARKA::ustaw(long pozycja) {
    if (!Tables::instance().isOpen()) return false;
    WorkArea* a = Tables::instance().area(WorkSpace);
    if (!a) return false;
    long przed = a->eof() ? 0 : a->recNo();
    a->goTop();
    // END passes LONG_MAX; half of it is still past the end of a table and keeps the step count
    // well away from the limit of long.
    if (pozycja > 1) a->skip(std::min(pozycja, LONG_MAX / 2) - 1);
    if (a->eof()) a->goBottom();
    long po = a->eof() ? 0 : a->recNo();
    // Position 1 is shown at the top of the page, 5 at place 4, and END on the bottom line.
    miejsceNaStronie_ = static_cast<int>(miedzy(pozycja - 1, 0, wierszeStrony() - 1));
    return po != przed;
}

void PROSTAPRZEGLADARKA::przedZdarzeniem() {
    // Handlers read the current work area, so they find the browser's record there. The area stays
    // selected afterwards.
    if (Tables::instance().isOpen() && Tables::instance().area(WorkSpace)) DbSelect(WorkSpace);
}

void PROSTAPRZEGLADARKA::poZniszczeniu() {
    if (!Tables::instance().isOpen()) return;
    WorkArea* a = Tables::instance().area(WorkSpace);
    // The number alone does not prove that the area is still the browser's: it may have been
    // closed and opened again for another table. It is closed when the table's name, compared
    // without regard to case, is the one opened in `init`.
    if (a && lowerPl(a->def().name) == lowerPl(tabela_)) Tables::instance().closeArea(WorkSpace);
}

void PROSTAPRZEGLADARKA::wyczyscSloty() {
    PrzegladarkaBazowa::wyczyscSloty();
    ColorBlock = nullptr;
}
