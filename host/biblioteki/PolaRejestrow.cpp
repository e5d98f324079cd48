/*
 * Four register fields are made here, each by a factory that tells the shared base which register
 * and key field to search. The customer, payment and transport fields then copy values out of the
 * found record in poWyszukaniu, and the date methods and the discount text work from those copies
 * instead of reading the register again. The currency field copies nothing.
 */
#include "host/biblioteki/PolaRejestrow.h"

#include "host/biblioteki/DaneReferencyjne.h"

// ---- customer ----

std::shared_ptr<POLEKLIENTA> POLEKLIENTA::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                               std::optional<Rozmiar> rozmiar, std::optional<int> dlugosc) {
    auto p = std::make_shared<POLEKLIENTA>();
    p->zainicjujRejestr(rodzic, pozycja, rozmiar, "KLIENT", "NAZWA_SKR", "");
    // Kept on the object only; the length takes no part in setting up the register.
    p->dlugosc_ = dlugosc;
    return p;
}

void POLEKLIENTA::poWyszukaniu() {
    nRabat = wRekordzie("RABAT").number();
    cPrzedstawicielHandlowy = wRekordzie("PRZED_HAND").text();
    cPlatnoscKonto = wRekordzie("KONTO").text();
}

ValueList POLEKLIENTA::pobierzDaneKontrahenta() const {
    const std::string nazwa = pobierzDana().text();
    // A blank key never reaches the customer look-up; it gives the empty data at once.
    return isBlank(nazwa) ? KONTRAHENT::pusteDane() : KONTRAHENT::dane(nazwa);
}

// Builds the text in a fixed order: base text, full name, city, discount. With both options on it
// reads like "ABC – Abc Studio, Opole (rabat 5%)"; an empty full name or city drops out together
// with its separator.
std::string POLEKLIENTA::tekstWidoku() const {
    std::string t = PoleRejestru::tekstWidoku();
    // Without a found record there is nothing to add, and nRabat need not belong to the typed
    // text.
    if (!rekordZnaleziony()) return t;
    if (zWizytowka_) {
        const std::string pelna = wRekordzie("NAZWA_PEL").text(), miasto = wRekordzie("MIASTO").text();
        if (!pelna.empty()) t += " – " + pelna;
        if (!miasto.empty()) t += ", " + miasto;
    }
    if (pokazRabat_) t += " (rabat " + replaceAll(StrTrim(nRabat, std::nullopt, 2), ".", ",") + "%)";
    return t;
}

// ---- payment form ----

std::shared_ptr<POLEFORMYZAPLATY> POLEFORMYZAPLATY::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                         std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar) {
    auto p = std::make_shared<POLEFORMYZAPLATY>();
    p->zainicjujRejestr(rodzic, pozycja, rozmiar, "FORMYZAP", "NAZWA", "");
    return p;
}

void POLEFORMYZAPLATY::poWyszukaniu() {
    termin = wRekordzie("TERMIN").number();
    // The type is tested first, so a value that is not logical counts as false.
    rozliczCalosc = wRekordzie("ROZLICZ").isLogical() && wRekordzie("ROZLICZ").logical();
}

// The cast drops any fraction: a term of 14 moves the date by 14 days, and so would 14.9.
Date POLEFORMYZAPLATY::ObliczTerminZaplaty(Date d) const { return d.empty() ? d : d + static_cast<long>(termin); }

// ---- transport form ----

std::shared_ptr<POLETRANSPORTU> POLETRANSPORTU::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                     std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar) {
    auto p = std::make_shared<POLETRANSPORTU>();
    p->zainicjujRejestr(rodzic, pozycja, rozmiar, "FORMYTRA", "NAZWA", "");
    return p;
}

void POLETRANSPORTU::poWyszukaniu() { termin = wRekordzie("TERMIN").number(); }

Date POLETRANSPORTU::ObliczDateDostawy(Date d) const { return d.empty() ? d : d + static_cast<long>(termin); }

// ---- currency ----

std::shared_ptr<POLEWALUTY> POLEWALUTY::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                             std::optional<Rozmiar> rozmiar) {
    auto p = std::make_shared<POLEWALUTY>();
    p->zainicjujRejestr(rodzic, pozycja, rozmiar, "WALUTY", "SYMBOL", "");
    return p;
}
