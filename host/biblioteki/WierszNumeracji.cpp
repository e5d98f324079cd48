/*
 * Writes numbering rows and answers quickly whether a number is already held in a table. The
 * answer comes from counters, one for each table asked about, shared by the whole program and
 * built on the first question. Every rewrite goes through ustaw, which passes the old and new
 * number to the counters; a change made to a row's elements by another route would not reach them.
 */
#include "host/biblioteki/WierszNumeracji.h"

#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

namespace {

// An automatic row holds no number: a blank symbol and zeros.
const KluczDokumentu BEZ_NUMERU{0, "   ", 0, 0};

// A held number as a map key: symbols compare without their trailing blanks.
using Trzymany = std::tuple<int, std::string, int, long>;

Trzymany trzymany(const KluczDokumentu& k) { return {k.rok, trimRight(k.symbol), k.miesiac, k.numer}; }

std::optional<Trzymany> trzymanyPrzez(const WierszNumeracji& w) {
    // Automatic rows give nothing; otherwise their equal blank numbers would all count as one
    // number held many times.
    if (!w.jestReczny()) return std::nullopt;
    return trzymany(w.klucz());
}

// The numbers that the rows of one table hold, with the count of rows holding each.
struct Licznik {
    // Held weakly, so a counter does not keep its table alive.
    std::weak_ptr<ListaOd1<Wiersz>> tabela;
    std::size_t dlugosc = 0;
    std::map<Trzymany, int> ile;
    std::unordered_map<const ListaOd1<Value>*, std::optional<Trzymany>> wiersze;

    void dodaj(const std::optional<Trzymany>& k, int o) {
        if (!k) return;
        // The emplace adds a zero only for a new number. A count that falls to zero is removed, so
        // a number found in the map has at least one holder.
        auto it = ile.emplace(*k, 0).first;
        if ((it->second += o) <= 0) ile.erase(it);
    }
};

// The tables asked about, by their address; a table that is gone is forgotten.
std::map<const ListaOd1<Wiersz>*, Licznik>& liczniki() {
    static std::map<const ListaOd1<Wiersz>*, Licznik> l;
    return l;
}

bool tenSam(const std::weak_ptr<ListaOd1<Wiersz>>& a, const Wiersze& b) {
    // Compares ownership, not addresses, so a new table placed at the address of a dead one is not
    // taken for it.
    return !a.owner_before(b) && !b.owner_before(a);
}

Licznik& licznik(const Wiersze& tabela) {
    auto& l = liczniki();
    auto it = l.find(tabela.get());
    if (it != l.end() && tenSam(it->second.tabela, tabela) && it->second.dlugosc == tabela->size()) return it->second;
    // Counters of dead tables are dropped only here, when some table has to be counted.
    std::erase_if(l, [](const auto& p) { return p.second.tabela.expired(); });
    Licznik& c = l[tabela.get()];
    c = Licznik{};
    c.tabela = tabela;
    c.dlugosc = tabela->size();
    for (const Wiersz& w : *tabela) {
        if (!w) continue;
        const auto k = trzymanyPrzez(WierszNumeracji(w));
        // Automatic rows are entered too, without a number, so that przelicz finds them once they
        // turn manual.
        c.wiersze[w.get()] = k;
        c.dodaj(k, 1);
    }
    return c;
}

// A row was rewritten: every table that counts it counts its new number instead of its old one.
void przelicz(const Wiersz& w, const std::optional<Trzymany>& stary, const std::optional<Trzymany>& nowy) {
    if (stary == nowy) return;
    for (auto& [adres, c] : liczniki()) {
        auto it = c.wiersze.find(w.get());
        if (it == c.wiersze.end()) continue;
        // Changing 12 to 13 takes one holder from 12 and gives one to 13.
        c.dodaj(stary, -1);
        c.dodaj(nowy, 1);
        it->second = nowy;
    }
}

}  // namespace

Wiersz WierszNumeracji::automatyczny(const std::string& nazwaSkr) {
    Wiersz w = nowyWiersz({nazwaSkr});
    // The view writes into the shared row itself, so w is complete when returned.
    WierszNumeracji(w).ustawAutomatyczny();
    return w;
}

Wiersz WierszNumeracji::reczny(const std::string& nazwaSkr, const std::string& numerFaktury,
                               const KluczDokumentu& klucz, const std::string& trzeciCzlon) {
    Wiersz w = nowyWiersz({nazwaSkr});
    WierszNumeracji(w).ustawReczny(numerFaktury, klucz, trzeciCzlon);
    return w;
}

void WierszNumeracji::ustaw(Typ typ, const std::string& numerFaktury, const KluczDokumentu& klucz,
                            const std::string& trzeciCzlon) {
    // The old number must be read before the first element is overwritten, and the new one only
    // after the last.
    const auto stary = trzymanyPrzez(*this);
    element(TYP, ELEMENTY) = static_cast<int>(typ);
    element(NUMER_FAKTURY, ELEMENTY) = numerFaktury;
    element(SYMBOL, ELEMENTY) = klucz.symbol;
    element(NUMER, ELEMENTY) = klucz.numer;
    element(MIESIAC, ELEMENTY) = klucz.miesiac;
    element(ROK, ELEMENTY) = klucz.rok;
    element(TRZECI_CZLON, ELEMENTY) = trzeciCzlon;
    przelicz(wiersz(), stary, trzymanyPrzez(*this));
}

void WierszNumeracji::ustawAutomatyczny() { ustaw(Typ::Automatyczna, AUTOMATYCZNY, BEZ_NUMERU, ""); }

void WierszNumeracji::ustawReczny(const std::string& numerFaktury, const KluczDokumentu& klucz,
                                  const std::string& trzeciCzlon) {
    ustaw(Typ::Reczna, numerFaktury, klucz, trzeciCzlon);
}

bool WierszNumeracji::trzymaInny(const Wiersze& wiersze, const KluczDokumentu& k, const Wiersz& pominiety) {
    if (!wiersze) return false;
    const Licznik& c = licznik(wiersze);
    const Trzymany szukany = trzymany(k);
    auto it = c.ile.find(szukany);
    if (it == c.ile.end()) return false;
    int ile = it->second;
    // The skipped row is taken off only if it is in this table and holds the number. With two
    // holders, one of them skipped, 1 remains and the answer is true; with the skipped row as sole
    // holder it is false.
    if (pominiety) {
        auto p = c.wiersze.find(pominiety.get());
        if (p != c.wiersze.end() && p->second == szukany) --ile;
    }
    return ile > 0;
}
