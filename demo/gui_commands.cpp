/*
 * Turns a command name and its words into calls on one shared driver of the application's windows.
 * run finds the target first, be it a field, a button, a list or a window, then acts on it, and a
 * refusal leaves as a CommandError whose text often tells what the window does offer. Field
 * numbers and the focused list are resolved against the window active at that moment, so the same
 * words can reach another target once a window has opened or closed. The remaining functions
 * handle pending events and return window texts for printing or comparing.
 */
#include "demo/gui_commands.h"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "demo/podobne.h"
#include "harness/driver.h"
#include "host/okna/textview.h"

namespace gui {

namespace {

// Built on the first call and kept until the program ends, so successive commands meet the same
// driver state.
Sterownik& driver() {
    static Sterownik s;
    return s;
}

// The type is local to this file: callers catch it as std::runtime_error or std::exception and use
// its text.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws instead of returning null, so callers may use the window at once.
std::shared_ptr<Okno> active() {
    auto w = driver().aktywne();
    if (!w) throw CommandError("no window is open");
    return w;
}

// A field by its label, or by its index in the active window's field list `Pole` ("#N").
std::shared_ptr<Kontrolka> field(const std::string& name) {
    // A lone # is taken as a label. In "#3" the digits give 3, which is element 2 of the list, as
    // users count from 1.
    if (name.size() > 1 && name[0] == '#') {
        std::size_t n = 0;
        try {
            // stoul throws when no number starts the text or the number is too large; "#0"
            // converts and is refused by the range check further down.
            n = std::stoul(name.substr(1));
        } catch (const std::exception&) {
            throw CommandError("not a field index: " + name);
        }
        Value pole;
        try {
            pole = active()->pobierzZmienna("Pole");
        } catch (const RuntimeError&) {
            throw CommandError("the window \"" + active()->tytul() + "\" has no field list");
        }
        const auto& list = pole.list();
        if (n < 1 || n > list->size()) throw CommandError("the field list has no index " + name.substr(1));
        auto k = std::dynamic_pointer_cast<Kontrolka>((*list)[n - 1].object());
        if (!k) throw CommandError("the field list holds nothing at index " + name.substr(1));
        return k;
    }
    auto f = driver().pole(name);
    if (!f) throw CommandError("no field labelled \"" + name + "\" in \"" + active()->tytul() + "\"");
    return f;
}

std::shared_ptr<PrzegladarkaBazowa> browser() {
    // The active window's browser that holds the focus, else the window's first one.
    auto b = std::dynamic_pointer_cast<PrzegladarkaBazowa>(driver().fokus());
    // A focused list that belongs to another window is passed over, so a row command stays within
    // the active window.
    if (b && b->okno() == active()) return b;
    b = driver().przegladarka(1);
    if (!b) throw CommandError("the window \"" + active()->tytul() + "\" has no list");
    return b;
}

long number(const std::string& s) {
    try {
        std::size_t used = 0;
        long n = std::stol(s, &used);
        // "12x" converts to 12 but uses 2 of its 3 characters, so it is refused as a whole.
        if (used == s.size()) return n;
    } catch (const std::exception&) {
    }
    throw CommandError("not a row number: " + s);
}

std::string ileWierszy(long n) { return std::to_string(n) + (n == 1 ? " row" : " rows"); }

// Row N of the list: N counts the list's rows in their present order from the first one, not the
// rows of the page shown. Without N, the current row (the one marked >).
std::optional<long> wiersz(const std::vector<std::string>& a, const std::shared_ptr<PrzegladarkaBazowa>& p) {
    Sterownik& d = driver();
    if (a.empty()) {
        // The empty result below means the current row, and an empty list has none, so that case
        // is refused first.
        if (d.iloscWierszy(p, 1) == 0) throw CommandError("the list is empty");
        return std::nullopt;
    }
    const long n = number(a[0]);
    if (n < 1 || d.iloscWierszy(p, n) < n) {
        // The full count is needed for the message alone, so it is asked for only once the row has
        // been refused.
        const long ile = d.iloscWierszy(p);
        throw CommandError("no row " + a[0] + ": the list has " + ileWierszy(ile) +
                           (ile ? " (N counts from its first row, 1 to " + std::to_string(ile) + ")" : ""));
    }
    return n;
}

// A choice the field refused: when the field has no such item, with what the field offers.
[[noreturn]] void bezPozycji(const std::shared_ptr<Kontrolka>& f, const std::string& pozycja, const std::string& blad) {
    // A destroyed field is not asked for its items; the error then goes out with the text it came
    // with.
    const std::vector<std::string> pozycje = f->isDestroyed() ? std::vector<std::string>{} : driver().pozycje(f);
    // When the field does offer the trimmed choice, it was refused for some other reason, and a
    // list of items would mislead.
    if (pozycje.empty() || std::find(pozycje.begin(), pozycje.end(), trim(pozycja)) != pozycje.end())
        throw CommandError(blad);
    // A register may hold many entries: the ones like the choice, not all.
    if (!std::dynamic_pointer_cast<POLEZWIJANE>(f)) {
        auto blisko = najblizsze(pozycja, pozycje, 5);
        if (blisko.empty()) blisko = najpodobniejsze(pozycja, pozycje, 5);
        throw CommandError(blad + "; nearest: " + wCudzyslowach(blisko));
    }
    throw CommandError(blad + "; its items: " + wCudzyslowach(pozycje));
}

const std::map<std::string, int>& keys() {
    // F7 to F10 are reckoned from F2, which needs key codes that run without a gap: F10 is F2 + 8.
    static const std::map<std::string, int> k = {
        {"F2", Klawisz::F2},         {"F3", Klawisz::F3},         {"F4", Klawisz::F4},
        {"F5", Klawisz::F5},         {"F6", Klawisz::F6},         {"F7", Klawisz::F2 + 5},
        {"F8", Klawisz::F2 + 6},     {"F9", Klawisz::F2 + 7},     {"F10", Klawisz::F2 + 8},
        {"Insert", Klawisz::INSERT}, {"Delete", Klawisz::DELETE}, {"Enter", Klawisz::ENTER},
        {"Escape", Klawisz::ESCAPE},
    };
    return k;
}

}  // namespace

// The caller must pass as many words as the command needs, since a[0] and a[1] are read unchecked;
// row, pick, activate and close can do without any. A name that matches no branch has no effect.
void run(const std::string& cmd, const std::vector<std::string>& a) {
    Sterownik& d = driver();
    try {
        if (cmd == "type") {
            auto f = field(a[0]);
            d.wpisz(f, a[1]);
        } else if (cmd == "choose") {
            // Looked up outside the inner try, so an unknown label is not reported as a refused
            // item.
            auto f = field(a[0]);
            try {
                d.wybierz(f, Value(a[1]));
            } catch (const RuntimeError& e) {
                bezPozycji(f, a[1], e.what());
            }
        } else if (cmd == "tick") {
            auto box = d.poleZaznaczenia(a[0]);
            if (!box) throw CommandError("no check box \"" + a[0] + "\" in \"" + active()->tytul() + "\"");
            // The new state is the opposite of the present one, so the command works as a toggle.
            d.zaznacz(box, !box->pobierzDana().logical());
        } else if (cmd == "press") {
            // A button without a caption (an icon only) is pressed by its index in the field list.
            if (a[0].size() > 1 && a[0][0] == '#') {
                d.nacisnij(field(a[0]));
            } else {
                std::shared_ptr<PRZYCISKZIKONA> b;
                try {
                    b = d.przycisk(a[0]);
                } catch (const BladSterownika&) {
                    const auto podpisy = d.podpisyPrzyciskow();
                    throw CommandError(
                        "no button \"" + a[0] + "\" in \"" + active()->tytul() + "\"" +
                        (podpisy.empty() ? "; it has no buttons" : "; its buttons: " + wCudzyslowach(podpisy)));
                }
                // Pressed outside the inner try, so an error raised by the press is not reported
                // as a missing button.
                d.nacisnij(b);
            }
        } else if (cmd == "key") {
            auto k = keys().find(a[0]);
            if (k == keys().end()) throw CommandError("unknown key " + a[0]);
            if (!d.klawisz(k->second)) throw CommandError("nothing reacted to " + a[0]);
        } else if (cmd == "row") {
            auto p = browser();
            if (auto n = wiersz(a, p))
                d.ustawWiersz(p, *n);
            else
                d.kliknij(p);
        } else if (cmd == "pick") {
            auto p = browser();
            d.wybierzWiersz(p, wiersz(a, p));
        } else if (cmd == "sort") {
            d.sortuj(browser(), static_cast<int>(number(a[0])));
        } else if (cmd == "close") {
            d.zamknij(active());
        } else if (cmd == "activate") {
            // The user switches to the window (away and back when it is the active one).
            auto w = a.empty() ? active() : d.okno(a[0]);
            if (!w || !w->isVisible()) throw CommandError("no window \"" + (a.empty() ? "" : a[0]) + "\" is shown");
            d.aktywuj(w);
        }
    } catch (const BladSterownika& e) {
        throw CommandError(e.what());
    }
}

void pump() { STABLEEVENTS(); }

std::string activeWindowText() {
    auto w = driver().aktywne();
    if (!w) return "(no window is open)\n";
    std::string v = driver().widok(w);
    // The view is made to end in a line break, so whatever is printed next starts on its own line.
    if (!v.empty() && v.back() != '\n') v += '\n';
    return v;
}

std::string activeWindowTitle() {
    // No open window gives an empty title and no error, so a title check then fails by plain
    // comparison.
    auto w = driver().aktywne();
    return w ? w->tytul() : std::string();
}

std::string windowList() {
    std::string out;
    for (const auto& w : driver().okna()) out += "- " + w->tytul() + "\n";
    return out.empty() ? "(no window is open)\n" : out;
}

std::string fieldText(const std::string& label) { return driver().tekst(field(label)); }

}  // namespace gui
