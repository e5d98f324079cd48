/*
 * Finds controls by walking a window's tree of children and filtering by type, caption or
 * position, then plays user input on them. Typing, choosing, clicking and the browser actions
 * share one path: sprawdzWejscie refuses the input or raises the window, ustawFokus moves the
 * focus, the control's own method acts, and dokoncz runs the posted events. The overloads that
 * take a label look it up in the active window and hand over to those that take a control. The
 * driver keeps no state of its own; it works on the shared desktop, messages and tables.
 */
#include "harness/driver.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>

#include "host/biblioteki/PolaBibliotek.h"
#include "host/okna/textview.h"
#include "host/tables/tables.h"

namespace {

// Walks depth-first, each parent before its children; k itself is not passed to f.
void kazda(const std::shared_ptr<Kontrolka>& k, const std::function<void(const std::shared_ptr<Kontrolka>&)>& f) {
    for (const auto& d : k->dzieci()) {
        f(d);
        kazda(d, f);
    }
}

// Controls of the window that pass the test, the visible ones first.
template <class T>
std::vector<std::shared_ptr<T>> znajdz(const std::shared_ptr<Okno>& w, const std::function<bool(T&)>& test) {
    // Two lists keep the tree order within each group, so front() of the result is the first
    // visible match and a hidden one comes first only when nothing visible matches. A hidden A
    // followed by a visible B gives B, A.
    std::vector<std::shared_ptr<T>> widoczne, ukryte;
    kazda(w, [&](const std::shared_ptr<Kontrolka>& k) {
        auto t = std::dynamic_pointer_cast<T>(k);
        if (!t || t->isDestroyed() || !test(*t)) return;
        (t->widocznaWOknie() ? widoczne : ukryte).push_back(t);
    });
    widoczne.insert(widoczne.end(), ukryte.begin(), ukryte.end());
    return widoczne;
}

// A control without a window is described by its class name alone, so this can be used in any
// error message as long as k is not null.
std::string opis(const std::shared_ptr<Kontrolka>& k) {
    auto w = k->okno();
    return k->nazwaKlasy() + (w ? " in \"" + w->tytul() + "\"" : std::string());
}

}  // namespace

// ---- windows ----

std::vector<std::shared_ptr<Okno>> Sterownik::okna() const {
    std::vector<std::shared_ptr<Okno>> out;
    for (const auto& o : Pulpit::instance().okna())
        if (o->isVisible()) out.push_back(o);
    return out;
}

std::shared_ptr<Okno> Sterownik::aktywne() const { return Pulpit::instance().oknoPrzyjmujaceWejscie(); }

std::shared_ptr<Okno> Sterownik::okno(const std::string& tytul) const {
    auto wszystkie = Pulpit::instance().okna();
    // Goes from the top down, so of two windows with the same title the upper one is returned.
    // Windows that are not shown are found as well, unlike in okna().
    for (auto it = wszystkie.rbegin(); it != wszystkie.rend(); ++it)
        if ((*it)->tytul() == tytul) return *it;
    return nullptr;
}

// Null stands for the active window. The result is never null, so callers use it without a test.
std::shared_ptr<Okno> Sterownik::wybraneOkno(std::shared_ptr<Okno> w) const {
    if (!w) w = aktywne();
    if (!w) throw BladSterownika("no window is open");
    return w;
}

// ---- finding controls ----

std::shared_ptr<PoleBazowe> Sterownik::pole(const std::string& etykieta, std::shared_ptr<Okno> w) const {
    w = wybraneOkno(w);
    auto napisy = znajdz<NAPIS>(w, [&](NAPIS& n) { return trim(n.tekst()) == trim(etykieta); });
    for (const auto& n : napisy) {
        // Only siblings of the label are considered, so a field inside a nested container on the
        // same row is not found.
        auto r = n->rodzic();
        if (!r) continue;
        int x = n->currentPos().x;
        std::shared_ptr<PoleBazowe> najblizsze;
        for (const auto& s : r->dzieci()) {
            auto p = std::dynamic_pointer_cast<PoleBazowe>(s);
            if (!p || p->isDestroyed() || !p->wTymSamymWierszu(*n)) continue;
            int px = p->currentPos().x;
            // Keeps the smallest x beyond the label's own: with the label at 10 and fields at 200
            // and 90, the field at 90 wins. At equal x the first one found stays.
            if (px > x && (!najblizsze || px < najblizsze->currentPos().x)) najblizsze = p;
        }
        // A label with no field to its right does not end the search; the next label with the same
        // text is tried.
        if (najblizsze) return najblizsze;
    }
    throw BladSterownika("no field labelled \"" + etykieta + "\" in \"" + w->tytul() + "\"");
}

std::shared_ptr<PRZYCISKZIKONA> Sterownik::przycisk(const std::string& podpis, std::shared_ptr<Okno> w) const {
    w = wybraneOkno(w);
    auto p = znajdz<PRZYCISKZIKONA>(w, [&](PRZYCISKZIKONA& b) { return trim(b.podpis()) == trim(podpis); });
    if (p.empty()) throw BladSterownika("no button \"" + podpis + "\" in \"" + w->tytul() + "\"");
    // A hidden button is returned when no visible one matches, so the action on it fails with "is
    // hidden" and not with "no button".
    return p.front();
}

std::shared_ptr<POLEZAZNACZENIA> Sterownik::poleZaznaczenia(const std::string& podpis, std::shared_ptr<Okno> w) const {
    w = wybraneOkno(w);
    auto p = znajdz<POLEZAZNACZENIA>(w, [&](POLEZAZNACZENIA& b) { return trim(b.podpis()) == trim(podpis); });
    if (p.empty()) throw BladSterownika("no check box \"" + podpis + "\" in \"" + w->tytul() + "\"");
    return p.front();
}

std::shared_ptr<PrzegladarkaBazowa> Sterownik::przegladarka(int ktora, std::shared_ptr<Okno> w) const {
    w = wybraneOkno(w);
    // znajdz is not used here because it puts visible controls first; the number of a browser
    // would then change whenever one is shown or hidden.
    std::vector<std::shared_ptr<PrzegladarkaBazowa>> p;
    kazda(w, [&](const std::shared_ptr<Kontrolka>& k) {
        if (auto b = std::dynamic_pointer_cast<PrzegladarkaBazowa>(k); b && !b->isDestroyed()) p.push_back(b);
    });
    if (ktora < 1 || ktora > static_cast<int>(p.size()))
        throw BladSterownika("no browser " + std::to_string(ktora) + " in \"" + w->tytul() + "\"");
    return p[static_cast<std::size_t>(ktora - 1)];
}

std::vector<std::string> Sterownik::podpisyPrzyciskow(std::shared_ptr<Okno> w) const {
    w = wybraneOkno(w);
    std::vector<std::string> out;
    auto przyciski = znajdz<PRZYCISKZIKONA>(w, [](PRZYCISKZIKONA& b) { return !isBlank(b.podpis()); });
    for (const auto& b : przyciski)
        if (b->widocznaWOknie()) out.push_back(trim(b->podpis()));
    return out;
}

namespace {

// A field of every record of a register, as text, in the register's first order.
std::vector<std::string> wpisyRejestru(const std::string& tabela, const std::string& pole) {
    std::vector<std::string> out;
    // The selected area is remembered and selected again on both ways out, normal and by
    // exception, so the program under the driver finds its own table still current after the
    // register was read.
    const int przed = DbSelect();
    OTWORZZBIOR(tabela);
    try {
        for (DbGoTop(); !Eof(); DbSkip()) {
            const Value v = FieldGet(pole);
            out.push_back(v.isNumber() ? StrTrim(v.number()) : trim(v.display()));
        }
    } catch (...) {
        ZamknijZbior();
        DbSelect(przed);
        throw;
    }
    ZamknijZbior();
    DbSelect(przed);
    return out;
}

}  // namespace

std::vector<std::string> Sterownik::pozycje(const std::shared_ptr<Kontrolka>& k) const {
    std::vector<std::string> out;
    // The first type that fits decides the source. A look-up field without columns and a control
    // of any other type leave the list empty, which is not an error.
    if (auto z = std::dynamic_pointer_cast<POLEZWIJANE>(k)) {
        for (const auto& p : z->pozycje()) out.push_back(trim(p));
    } else if (auto r = std::dynamic_pointer_cast<PoleRejestru>(k)) {
        out = wpisyRejestru(r->rejestr(), r->polePokazywane().empty() ? r->poleKlucza() : r->polePokazywane());
    } else if (auto l = std::dynamic_pointer_cast<POLEPRZEGLADARKI>(k); l && !l->pola().empty()) {
        out = wpisyRejestru(l->tabela(), l->pola().front());
    }
    return out;
}

long Sterownik::iloscWierszy(const std::shared_ptr<PrzegladarkaBazowa>& p, long najwyzej) const {
    // Comes before the array case so that the placeholder row of an empty list is not counted as a
    // row.
    if (auto t = std::dynamic_pointer_cast<PrzegladarkaTymczasowa>(p); t && t->jestPusta()) return 0;
    if (auto a = std::dynamic_pointer_cast<Przegladarka>(p)) return std::min(a->iloscWierszy(), najwyzej);
    auto t = std::dynamic_pointer_cast<PROSTAPRZEGLADARKA>(p);
    if (!t || !Tables::instance().isOpen()) return 0;
    WorkArea* a = Tables::instance().area(t->WorkSpace);
    if (!a) return 0;
    // Counting moves the cursor of the browser's own area, so its record is kept for the goTo
    // below; 0 stands for a cursor past the end.
    const long byl = a->eof() ? 0 : a->recNo();
    long n = 0;
    // Counts by visiting records, so the time grows with the table unless najwyzej stops it: with
    // a limit of 50 and 1000 records it makes 50 steps and returns 50.
    for (a->goTop(); !a->eof() && n < najwyzej; a->skip(1)) ++n;
    a->goTo(byl);
    return n;
}

// ---- acting ----

void Sterownik::sprawdzWejscie(const std::shared_ptr<Kontrolka>& k) {
    // The first failed test gives the message. The window is raised only after all of them pass,
    // so a refused action leaves the window order as it was.
    if (!k) throw BladSterownika("no control");
    if (k->isDestroyed()) throw BladSterownika(opis(k) + " is destroyed");
    auto w = k->okno();
    if (!w || w->isDestroyed()) throw BladSterownika(k->nazwaKlasy() + " is not in an open window");
    if (!w->isVisible()) throw BladSterownika("window \"" + w->tytul() + "\" is not shown");
    if (auto d = Pulpit::instance().dialogBlokujacy(*w))
        throw BladSterownika("window \"" + w->tytul() + "\" takes no input while \"" + d->tytul() + "\" is open");
    if (!k->widocznaWOknie()) throw BladSterownika(opis(k) + " is hidden");
    if (!k->aktywnaWOknie()) throw BladSterownika(opis(k) + " is disabled");
    Pulpit::instance().naWierzch(*w);
}

void Sterownik::dokoncz() const {
    // Handlers run by the events may destroy windows, so the release of destroyed ones has to come
    // second.
    STABLEEVENTS();
    Pulpit::instance().zwolnijZniszczone();
}

void Sterownik::wpisz(const std::string& etykieta, const std::string& tekst) { wpisz(pole(etykieta), tekst); }

void Sterownik::wpisz(const std::shared_ptr<Kontrolka>& k, const std::string& tekst) {
    sprawdzWejscie(k);
    auto p = std::dynamic_pointer_cast<PoleBazowe>(k);
    // Tested before the focus moves, so a control of the wrong type leaves the focus where it was.
    // The same order holds in the other actions that expect a certain type.
    if (!p) throw BladSterownika(opis(k) + " is not a field");
    ustawFokus(k);
    p->wpiszTekst(tekst);
    dokoncz();
}

void Sterownik::wybierz(const std::string& etykieta, const Value& pozycja) { wybierz(pole(etykieta), pozycja); }

void Sterownik::wybierz(const std::shared_ptr<Kontrolka>& k, const Value& pozycja) {
    sprawdzWejscie(k);
    auto p = std::dynamic_pointer_cast<PoleBazowe>(k);
    if (!p) throw BladSterownika(opis(k) + " is not a field");
    ustawFokus(k);
    p->wybierz(pozycja);
    dokoncz();
}

void Sterownik::zaznacz(const std::string& podpis, bool tak) { zaznacz(poleZaznaczenia(podpis), tak); }

void Sterownik::zaznacz(const std::shared_ptr<Kontrolka>& k, bool tak) {
    sprawdzWejscie(k);
    auto p = std::dynamic_pointer_cast<POLEZAZNACZENIA>(k);
    if (!p) throw BladSterownika(opis(k) + " is not a check box");
    ustawFokus(k);
    p->zaznacz(tak);
    dokoncz();
}

void Sterownik::nacisnij(const std::string& podpis) { nacisnij(przycisk(podpis)); }

void Sterownik::nacisnij(const std::shared_ptr<Kontrolka>& k) {
    sprawdzWejscie(k);
    auto b = std::dynamic_pointer_cast<PRZYCISKZIKONA>(k);
    if (!b) throw BladSterownika(opis(k) + " is not a button");
    if (b->fokusPrzyKliknieciu) ustawFokus(k);
    // Leaving the field before may already have closed the window.
    auto w = b->okno();
    // A handler run by the focus change may also have opened a dialog over the window. In either
    // case the press is dropped, as a click would no longer reach the button, but the posted
    // events are still run.
    if (!b->isDestroyed() && w && Pulpit::instance().przyjmujeWejscie(*w)) b->nacisnij();
    dokoncz();
}

bool Sterownik::klawisz(int kod) {
    auto w = wybraneOkno(nullptr);
    bool zareagowal = false;
    auto f = Pulpit::instance().fokus();
    // A focused control in another window is passed over; the key can then only reach the buttons
    // of the active window.
    if (f && !f->isDestroyed() && f->okno() == w) {
        // A key that the control uses itself stops here, so neither the slot nor a button bound to
        // the same key sees it.
        if (f->obsluzKlawisz(kod)) {
            dokoncz();
            return true;
        }
        // The control's own slot goes before that of the whole field it belongs to, and the break
        // lets at most one of them run.
        for (auto k : {f, f->calePole()}) {
            if (k->keyboard) {
                k->uruchomSlot(k->keyboard, kod);
                zareagowal = true;
                break;
            }
        }
    }
    // The slot does not consume the key, so a button bound to it is pressed as well. The slot may
    // have closed the window or opened a dialog, hence the test first.
    if (!w->isDestroyed() && Pulpit::instance().przyjmujeWejscie(*w)) {
        auto b = znajdz<PRZYCISKZIKONA>(
            w, [&](PRZYCISKZIKONA& p) { return p.klawisz() == kod && p.widocznaWOknie() && p.aktywnaWOknie(); });
        if (!b.empty() && b.front()->widocznaWOknie()) {
            // Unlike nacisnij(), a key presses the button without moving the focus to it.
            b.front()->nacisnij();
            zareagowal = true;
        }
    }
    dokoncz();
    return zareagowal;
}

void Sterownik::kliknij(const std::shared_ptr<Kontrolka>& k) {
    sprawdzWejscie(k);
    // Moving the focus is the whole action here, so a refusal is reported as an error.
    if (!ustawFokus(k)) throw BladSterownika(opis(k) + " takes no focus");
    dokoncz();
}

void Sterownik::kliknij(const std::string& etykieta) { kliknij(pole(etykieta)); }

void Sterownik::przesun(const std::shared_ptr<PrzegladarkaBazowa>& p, long oIle) {
    sprawdzWejscie(p);
    ustawFokus(p);
    p->uzytkownikPrzesuwa(oIle);
    dokoncz();
}

void Sterownik::ustawWiersz(const std::shared_ptr<PrzegladarkaBazowa>& p, long pozycja) {
    sprawdzWejscie(p);
    ustawFokus(p);
    p->uzytkownikUstawia(pozycja);
    dokoncz();
}

void Sterownik::wybierzWiersz(const std::shared_ptr<PrzegladarkaBazowa>& p, std::optional<long> pozycja) {
    sprawdzWejscie(p);
    ustawFokus(p);
    // The cursor is placed first, since uzytkownikWybiera takes no position and acts on the
    // current row.
    if (pozycja) p->uzytkownikUstawia(*pozycja);
    p->uzytkownikWybiera();
    dokoncz();
}

void Sterownik::sortuj(const std::shared_ptr<PrzegladarkaBazowa>& p, int kolumna) {
    sprawdzWejscie(p);
    ustawFokus(p);
    p->uzytkownikSortuje(kolumna);
    dokoncz();
}

void Sterownik::zamknij(std::shared_ptr<Okno> w) {
    w = wybraneOkno(w);
    sprawdzWejscie(w);
    w->zadanieZamkniecia();
    dokoncz();
}

void Sterownik::aktywuj(std::shared_ptr<Okno> w) {
    w = wybraneOkno(w);
    sprawdzWejscie(w);
    // Leaving the focus first makes the activation take effect even for a window that is already
    // active.
    Pulpit::instance().opuscFokus();
    Pulpit::instance().aktywuj(w);
    dokoncz();
}

void Sterownik::zmienRozmiar(std::shared_ptr<Okno> w, Rozmiar r) {
    w = wybraneOkno(w);
    sprawdzWejscie(w);
    // Read before setSize, because the steps below need both sizes. The contents are adapted
    // first, then the window's resize slot runs, then that of the drawing area, which is given the
    // window's sizes too.
    Rozmiar stary = w->currentSize();
    w->setSize(r);
    w->drawingAreaResize(stary, r);
    w->uruchomSlot(w->resize, stary, r);
    if (auto a = w->drawingArea()) a->uruchomSlot(a->resize, stary, r);
    dokoncz();
}

// The answer waits in a queue, so call this before the action that raises the question.
void Sterownik::odpowiedz(bool tak) { Messages::instance().queueAnswer(tak); }

// ---- reading ----

Value Sterownik::wartosc(const std::string& etykieta) const { return pole(etykieta)->pobierzDana(); }

// Reading makes no input check, so a hidden or disabled field, or one below a dialog, can be read
// too. A null control gives an error that says "nothing".
Value Sterownik::wartosc(const std::shared_ptr<Kontrolka>& k) const {
    auto p = std::dynamic_pointer_cast<PoleBazowe>(k);
    if (!p) throw BladSterownika((k ? k->nazwaKlasy() : std::string("nothing")) + " is not a field");
    return p->pobierzDana();
}

std::string Sterownik::tekst(const std::string& etykieta) const { return tekst(pole(etykieta)); }

// Shows the text as the control displays it, where wartosc() gives the field's data. Labels and
// buttons have only a text, so they are accepted here and refused there.
std::string Sterownik::tekst(const std::shared_ptr<Kontrolka>& k) const {
    if (auto p = std::dynamic_pointer_cast<PoleBazowe>(k)) return p->tekstWidoku();
    if (auto n = std::dynamic_pointer_cast<NAPIS>(k)) return n->tekst();
    if (auto b = std::dynamic_pointer_cast<PRZYCISKZIKONA>(k)) return b->podpis();
    throw BladSterownika("no text to read");
}

std::vector<std::string> Sterownik::komunikaty() const { return Messages::instance().texts(); }

std::string Sterownik::ostatniKomunikat() const {
    auto m = Messages::instance().last();
    // Before the first message the result is an empty string, not an error.
    return m ? m->text : std::string();
}

std::shared_ptr<Kontrolka> Sterownik::fokus() const { return Pulpit::instance().fokus(); }

std::vector<WierszWidoku> Sterownik::wiersze(const std::shared_ptr<PrzegladarkaBazowa>& p) const {
    // The caller must pass a browser; null is not tested here.
    return p->narysuj();
}

std::string Sterownik::widok(std::shared_ptr<Okno> w) const { return wybraneOkno(w)->widok(); }

std::string Sterownik::widokWszystkich() const { return widokPulpitu(); }
