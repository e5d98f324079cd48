/*
 * Binds the general chooser browser to the KLIENT register and adds what is particular to
 * customers: the searched columns, the description of the edit form and the member table. The
 * member table is registered under the class name during static initialisation, before any browser
 * exists. The form description is built afresh on each call, so its price names follow the current
 * content of the public variable.
 */
#include "host/biblioteki/PRZEGLADARKAWYBORUKONTRAHENTA.h"

#include "host/runtime/classes.h"
#include "host/runtime/publics.h"

namespace {
// The comma expression drops the call's result and yields true; the constant exists so that the
// registration runs.
const bool zarejestrowana =
    (zarejestrujKlaseBiblioteki("PRZEGLADARKAWYBORUKONTRAHENTA", &PRZEGLADARKAWYBORUKONTRAHENTA::klasa), true);
}  // namespace

std::shared_ptr<PRZEGLADARKAWYBORUKONTRAHENTA> PRZEGLADARKAWYBORUKONTRAHENTA::nowy(
    const std::shared_ptr<Kontrolka>& rodzic, const Value&, std::optional<Punkt> pozycja,
    std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<PRZEGLADARKAWYBORUKONTRAHENTA>(rodzic, pozycja, rozmiar);
}

void PRZEGLADARKAWYBORUKONTRAHENTA::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                         std::optional<Rozmiar> rozmiar) {
    // The last argument is the owner, which the goods browser passes on; a customer browser has
    // none.
    PrzegladarkaWyboru::init(rodzic, pozycja, rozmiar, "KLIENT", nullptr);
}

void PRZEGLADARKAWYBORUKONTRAHENTA::wyszukaj() {
    if (!obszar()) return;
    // Field names and captions pair by position, so both lists must change together.
    // shared_from_this requires that a shared_ptr already holds the browser.
    OknoSzukania::nowy({"NAZWA_SKR", "NAZWA_PEL", "MIASTO", "NIP"},
                       {"Nazwa skrócona", "Nazwa pełna", "Miejscowość", "NIP"}, WorkSpace,
                       std::static_pointer_cast<PrzegladarkaBazowa>(shared_from_this()));
}

OpisRejestru PRZEGLADARKAWYBORUKONTRAHENTA::opisRejestru(std::optional<long> rekord) {
    using R = OpisPolaRejestru::Rodzaj;
    OpisRejestru o;
    o.tabela = "KLIENT";
    o.tytul = rekord ? "Edycja kontrahenta" : "Nowy kontrahent";
    std::vector<std::string> ceny;
    // When the variable holds no list, ceny stays empty and the price field below offers no
    // choices.
    if (const Value& c = ZmiennaPubliczna("aCenySprzedazy"); c.isList())
        for (const Value& v : *c.list()) ceny.push_back(v.text());
    o.pola = {{"Nazwa skrócona", "NAZWA_SKR", R::Tekst, "Proszę podać nazwę skróconą kontrahenta.", {}, Value()},
              {"Nazwa pełna", "NAZWA_PEL", R::Tekst, "", {}, Value()},
              {"Adres", "ADRES", R::Tekst, "", {}, Value()},
              {"Kod pocztowy", "KOD", R::Tekst, "", {}, Value()},
              {"Miejscowość", "MIASTO", R::Tekst, "", {}, Value()},
              {"Kraj", "KRAJ", R::Tekst, "", {}, Value("PL")},
              {"Kod NIP", "NIP_KOD", R::Tekst, "", {}, Value("PL")},
              {"NIP", "NIP", R::Tekst, "", {}, Value()},
              {"Telefon", "TELEFON", R::Tekst, "", {}, Value()},
              {"E-mail", "EMAIL", R::Tekst, "", {}, Value()},
              {"Osoba upoważniona", "OSOBA_FAKT", R::Tekst, "", {}, Value()},
              {"Preferowana cena", "PREF_CENA", R::Wybor, "", ceny, Value(0)}};
    o.klucz = {"NAZWA_SKR"};
    // The messages index k in the order of o.klucz, so k[0] is the short name.
    o.kluczZajety = [](const std::vector<std::string>& k) {
        return "Kontrahent o nazwie skróconej \"" + k[0] + "\" już istnieje.";
    };
    o.kluczWUzyciu = [](const std::vector<std::string>& k) {
        return "Nazwy skróconej \"" + k[0] +
               "\" nie można zmienić: wskazują ją zapisane dokumenty, szablony lub abonamenty.";
    };
    return o;
}

const TabelaCzlonkow& PRZEGLADARKAWYBORUKONTRAHENTA::klasa() {
    using P = PRZEGLADARKAWYBORUKONTRAHENTA;
    // Built on the first call and then shared by all instances. The cast picks one overload of
    // nowy, because the header also brings in those of the base.
    static const TabelaCzlonkow t =
        OpisCzlonkow<P, Baza>()
            .nowy(static_cast<std::shared_ptr<P> (*)(const std::shared_ptr<Kontrolka>&, const Value&,
                                                     std::optional<Punkt>, std::optional<Rozmiar>)>(&P::nowy))
            .metoda("wyszukaj", &P::wyszukaj)
            .zbuduj();
    return t;
}
