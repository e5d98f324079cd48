/*
 * Draws windows as plain text by writing each visible control's lines into a character grid. rysuj
 * walks the control tree, adding up the parents' offsets and turning pixels into cells; Siatka
 * collects the text and joins it at the end. Controls drawn later overwrite earlier ones where
 * they overlap.
 */
#include "host/okna/textview.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int SZEROKOSC_ZNAKU = 6;
constexpr int WYSOKOSC_LINII = 15;

// Splits UTF-8 into characters, so that a column is one character and not one byte. Bytes of the
// form 10xxxxxx continue the previous character: the two bytes of "ą" fill one cell.
std::vector<std::string> znaki(const std::string& s) {
    std::vector<std::string> out;
    for (unsigned char c : s) {
        if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
        out.back() += static_cast<char>(c);
    }
    return out;
}

class Siatka {
public:
    // Lines grow only as far as needed, with gaps filled by spaces: "abc" at column 2 of an empty
    // line makes it 5 cells wide. Negative places are ignored.
    void wpisz(int linia, int kolumna, const std::string& tekst) {
        if (linia < 0 || kolumna < 0) return;
        if (static_cast<int>(linie_.size()) <= linia) linie_.resize(static_cast<std::size_t>(linia) + 1);
        auto& l = linie_[static_cast<std::size_t>(linia)];
        auto z = znaki(tekst);
        if (l.size() < static_cast<std::size_t>(kolumna) + z.size())
            l.resize(static_cast<std::size_t>(kolumna) + z.size(), " ");
        for (std::size_t i = 0; i < z.size(); ++i) l[static_cast<std::size_t>(kolumna) + i] = z[i];
    }

    std::string tekst() const {
        std::vector<std::string> wynik;
        for (const auto& l : linie_) {
            std::string t;
            for (const auto& z : l) t += z;
            wynik.push_back(trimRight(t));
        }
        while (!wynik.empty() && wynik.back().empty()) wynik.pop_back();
        std::string out;
        for (const auto& l : wynik) out += l + "\n";
        return out;
    }

private:
    std::vector<std::vector<std::string>> linie_;
};

// A hidden control is skipped together with its children. `wysokosc` stays the height of the whole
// drawing area at every depth, because ax and ay are already measured from its corner.
void rysuj(Siatka& s, Kontrolka& k, int x, int y, int wysokosc) {
    for (const auto& d : k.dzieci()) {
        if (!d->isVisible()) continue;
        Punkt p = d->currentPos();
        Rozmiar r = d->currentSize();
        int ax = x + p.x, ay = y + p.y;
        int linia = std::max(0, (wysokosc - (ay + r.h)) / WYSOKOSC_LINII);
        int kolumna = std::max(0, ax / SZEROKOSC_ZNAKU);
        auto linie = d->linieWidoku();
        for (std::size_t i = 0; i < linie.size(); ++i) s.wpisz(linia + static_cast<int>(i), kolumna, linie[i]);
        if (d->rysujDzieci()) rysuj(s, *d, ax, ay, wysokosc);
    }
}

}  // namespace

std::string widokOkna(Okno& okno) {
    Siatka s;
    if (auto obszar = okno.drawingArea()) rysuj(s, *obszar, 0, 0, obszar->currentSize().h);
    return "# " + okno.tytul() + "\n" + s.tekst();
}

std::string widokPulpitu() {
    std::string out;
    for (const auto& o : Pulpit::instance().okna()) {
        if (!o->isVisible()) continue;
        if (!out.empty()) out += "\n";
        out += o->widok();
    }
    return out;
}

std::string Okno::widok() { return widokOkna(*this); }
