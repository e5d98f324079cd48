/*
 * Keeps an account number together with the bank and SWIFT code found for it in KONTAFIR.
 * Defaults, typed text and choices from the list all end in `ustawDana`, which does that lookup,
 * so the three values change together. The table is read anew for each lookup.
 */
#include "host/biblioteki/POLEKONTABANKOWEGO.h"

#include <cmath>
#include <vector>

#include "host/tables/catalogue.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

namespace {

struct KontoFirmy {
    std::string bank, konto, swift;
    bool domyslne = false, vat = false;
};

// The company's accounts in the order they were entered; the caller's work area stays current.
std::vector<KontoFirmy> kontaFirmy() {
    std::vector<KontoFirmy> wynik;
    OtwartyZbior konta("KONTAFIR");
    // Order 0 is the table's natural record order, so the places accepted by `wybierz` do not
    // depend on an index.
    OrdSetFocus(0);
    for (DbGoTop(); !Eof(); DbSkip())
        wynik.push_back({trimRight(FieldGet("BANK").text()), trimRight(FieldGet("KONTO").text()),
                         trimRight(FieldGet("SWIFT").text()), FieldGet("DOMYSLNE").logical(),
                         FieldGet("VAT").logical()});
    return wynik;
}

}  // namespace

std::shared_ptr<POLEKONTABANKOWEGO> POLEKONTABANKOWEGO::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                             std::optional<Punkt> pozycja,
                                                             std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<POLEKONTABANKOWEGO>(rodzic, pozycja, rozmiar);
}

void POLEKONTABANKOWEGO::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                              std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    ustawDomyslne();
}

void POLEKONTABANKOWEGO::ustawDana(const Value& v) {
    cKonto = trimRight(v.isNil() ? std::string() : v.isText() ? v.text() : v.display());
    // Cleared before the search, so that an account not found there does not keep the bank of the
    // previous one.
    cBank.clear();
    cSwift.clear();
    if (isBlank(cKonto)) {
        cKonto.clear();
        return;
    }
    for (const KontoFirmy& k : kontaFirmy())
        if (trim(k.konto) == trim(cKonto)) {
            cBank = k.bank;
            cSwift = k.swift;
            return;
        }
}

void POLEKONTABANKOWEGO::wpiszTekst(const std::string& tekst) {
    // A text that is not accepted leaves the present account as it was.
    if (przyjmujeTekst(tekst, textFieldWidth("OBROTYD", "KONTO"), false)) ustawDana(tekst);
}

void POLEKONTABANKOWEGO::ustawDomyslne() {
    // When several accounts are marked as default, the first in record order is taken.
    for (const KontoFirmy& k : kontaFirmy())
        if (k.domyslne) return ustawDana(k.konto);
    ustawDana(Value(""));
}

void POLEKONTABANKOWEGO::ustawDomyslneVAT() {
    for (const KontoFirmy& k : kontaFirmy())
        if (k.vat) return ustawDana(k.konto);
    ustawDana(Value(""));
}

void POLEKONTABANKOWEGO::wybierz(const Value& pozycja) {
    const auto konta = kontaFirmy();
    if (pozycja.isNumber()) {
        const long n = std::lround(pozycja.number());
        // With two accounts, 1 and 2 choose one, while 0 or 3 falls through to the exception at
        // the end, as does a text matching no account. A fraction is rounded first: 1.6 chooses
        // the second.
        if (n >= 1 && n <= static_cast<long>(konta.size()))
            return ustawDana(konta[static_cast<std::size_t>(n - 1)].konto);
    } else if (pozycja.isText()) {
        for (const KontoFirmy& k : konta)
            if (trim(k.konto) == trim(pozycja.text())) return ustawDana(k.konto);
    }
    throw RuntimeError("no company account " + pozycja.display());
}

std::string POLEKONTABANKOWEGO::tekstWidoku() const { return cBank.empty() ? cKonto : cKonto + " – " + cBank; }
