/*
 * Fills and rewrites numbering rows, and searches a table of them for a document key. The
 * factories make a row that holds just the short name and pass it to the same private writer as
 * the in-place rewrites, so the automatic and manual forms differ in the values handed over.
 */
#include "host/biblioteki/numbering_row.h"

namespace {

// An automatic row holds no number: a blank symbol and zeros.
const KluczDokumentu BEZ_NUMERU{0, "   ", 0, 0};

}  // namespace

Wiersz WierszNumeracji::automatyczny(const std::string& nazwaSkr) {
    Wiersz w = nowyWiersz({nazwaSkr});
    WierszNumeracji(w).ustawAutomatyczny();
    return w;
}

Wiersz WierszNumeracji::reczny(const std::string& nazwaSkr, const std::string& numerFaktury,
                               const KluczDokumentu& klucz, const std::string& trzeciCzlon) {
    Wiersz w = nowyWiersz({nazwaSkr});
    WierszNumeracji(w).ustawReczny(numerFaktury, klucz, trzeciCzlon);
    return w;
}

void WierszNumeracji::ustaw(int typ, const std::string& numerFaktury, const KluczDokumentu& klucz,
                            const std::string& trzeciCzlon) {
    element(TYP, ELEMENTY) = typ;
    element(NUMER_FAKTURY, ELEMENTY) = numerFaktury;
    element(SYMBOL, ELEMENTY) = klucz.symbol;
    element(NUMER, ELEMENTY) = klucz.numer;
    element(MIESIAC, ELEMENTY) = klucz.miesiac;
    element(ROK, ELEMENTY) = klucz.rok;
    element(TRZECI_CZLON, ELEMENTY) = trzeciCzlon;
}

// Overwriting the key as well as the type leaves no trace of an earlier manual number, and type 0
// makes `trzyma` refuse the row.
void WierszNumeracji::ustawAutomatyczny() { ustaw(0, AUTOMATYCZNY, BEZ_NUMERU, ""); }

void WierszNumeracji::ustawReczny(const std::string& numerFaktury, const KluczDokumentu& klucz,
                                  const std::string& trzeciCzlon) {
    ustaw(1, numerFaktury, klucz, trzeciCzlon);
}

bool WierszNumeracji::trzyma(const KluczDokumentu& k) const {
    // The number first: it differs on nearly every row, and comparing it allocates nothing.
    return numer() == k.numer && jestReczny() && klucz() == k;
}

// A missing table holds nothing. `pominiety` is compared as a shared pointer, so an equal copy of
// that row still counts.
bool WierszNumeracji::trzymaInny(const Wiersze& wiersze, const KluczDokumentu& k, const Wiersz& pominiety) {
    if (!wiersze) return false;
    for (const Wiersz& w : *wiersze)
        if (w && w != pominiety && WierszNumeracji(w).trzyma(k)) return true;
    return false;
}
