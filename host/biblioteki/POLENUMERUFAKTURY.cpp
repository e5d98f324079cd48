/*
 * Keeps an invoice number as separate parts and joins them into one text, or splits a text into
 * them, through NUMERACJAFAKTUR. Values arrive on two paths: ustawDana takes them from code and
 * only requires that a text parses, while wpiszTekst takes typed text and also checks symbol,
 * numbering kind and stored width. One yearly-or-monthly flag is shared by all these fields: init
 * reads it once for the starting month, and wpiszTekst reads it again for each full number typed.
 */
#include "host/biblioteki/POLENUMERUFAKTURY.h"

#include <algorithm>
#include <cctype>

#include "host/biblioteki/Magazyn.h"
#include "host/runtime/host.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/tables/catalogue.h"

namespace {

bool roczna = false;

// Initialising this constant is what registers the reset, so no other code has to call anything;
// its value carries no information.
const bool zarejestrowany = [] {
    registerReset([] { roczna = false; });
    return true;
}();

bool tylkoCyfry(const std::string& s) {
    // Nine digits at most, so 999999999 still fits a 32-bit long and std::stol cannot overflow;
    // ten digits go to the full-number parser instead.
    return !s.empty() && s.size() <= 9 &&
           std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

void POLENUMERUFAKTURY::ustawNumeracjeRoczna(bool tak) { roczna = tak; }

bool POLENUMERUFAKTURY::numeracjaRoczna() { return roczna; }

std::shared_ptr<POLENUMERUFAKTURY> POLENUMERUFAKTURY::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                           std::optional<Punkt> pozycja, const std::string& symbol) {
    return nowyObiekt<POLENUMERUFAKTURY>(rodzic, pozycja, symbol);
}

void POLENUMERUFAKTURY::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                             const std::string& symbol) {
    zainicjuj(rodzic, pozycja, std::nullopt);
    symbol_ = symbol;
    numer_ = 0;
    rok_ = static_cast<int>(ZmiennaPubliczna("RokKsiegowy").number());
    // Month 0 marks yearly numbering, and the typed-number check relies on the same convention.
    miesiac_ = roczna ? 0 : static_cast<int>(ZmiennaPubliczna("MiesiacKsiegowy").number());
    trzeciCzlon_.clear();
}

Value POLENUMERUFAKTURY::pobierzDana() const {
    return Value(NUMERACJAFAKTUR::tekstNumeru(rok_, symbol_, miesiac_, numer_, trzeciCzlon_));
}

void POLENUMERUFAKTURY::ustawDana(const Value& v) {
    if (v.isNil()) {
        numer_ = 0;
        return;
    }
    if (v.isNumber()) {
        numer_ = static_cast<long>(v.number());
        return;
    }
    auto c = NUMERACJAFAKTUR::rozbierz(v.text());
    if (!c) throw RuntimeError("not an invoice number: " + v.text());
    numer_ = c->numer;
    miesiac_ = c->miesiac;
    rok_ = c->rok;
    trzeciCzlon_ = c->trzeciCzlon;
}

void POLENUMERUFAKTURY::wpiszTekst(const std::string& tekst) {
    if (!przyjmujeTekst(tekst, std::nullopt, false)) return;
    const std::string t = trim(tekst);
    if (tylkoCyfry(t)) {
        // Digits alone replace just the number: "0012" gives 12, while month, year and third
        // segment stay.
        numer_ = std::stol(t);
        return;
    }
    auto c = NUMERACJAFAKTUR::rozbierz(t);
    if (!c) throw RuntimeError("not an invoice number: " + tekst);
    if (c->symbol != trim(symbol_)) throw RuntimeError("not a number of the symbol " + trim(symbol_) + ": " + tekst);
    // With yearly numbering a text of month 5 gives false != true and is refused; with month 0 it
    // passes.
    if ((c->miesiac == 0) != roczna)
        throw RuntimeError(std::string(roczna ? "the numbering is yearly: " : "the numbering is monthly: ") + tekst);
    // An invoice stores the number text whole; a longer one is not taken.
    const auto szerokosc = textFieldWidth("OBROTYD", "FAKTURA");
    // The width is measured on the text rebuilt from the parts, since that is what pobierzDana
    // returns. Every check precedes the first assignment below, so a refused text leaves all parts
    // as they were.
    if (szerokosc && textWidth(NUMERACJAFAKTUR::tekstNumeru(c->rok, symbol_, c->miesiac, c->numer, c->trzeciCzlon)) >
                         static_cast<std::size_t>(*szerokosc)) {
        Niepowodzenie(komunikatDlugosciPola(nazwaPola(), *szerokosc));
        return;
    }
    numer_ = c->numer;
    miesiac_ = c->miesiac;
    rok_ = c->rok;
    trzeciCzlon_ = c->trzeciCzlon;
}

bool POLENUMERUFAKTURY::obsluzKlawisz(int kod) {
    if (!aktywnaWOknie()) return false;
    // Without a slot the key is reported as unhandled.
    if (kod == Klawisz::F5 && bPierwszyWolny) {
        uruchomSlot(bPierwszyWolny);
        return true;
    }
    if (kod == Klawisz::F6 && bKolejnyWolny) {
        uruchomSlot(bKolejnyWolny);
        return true;
    }
    return false;
}

void POLENUMERUFAKTURY::wyczyscSloty() {
    PoleBazowe::wyczyscSloty();
    bPierwszyWolny = nullptr;
    bKolejnyWolny = nullptr;
}
