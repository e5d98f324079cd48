/*
 * Binds the general chooser browser to the TOWAR register, which holds goods and services
 * together. The kind given at creation matters only when a new record is described; for an
 * existing one the record's own TOWAR flag decides. Prices run through the rest: the form gets one
 * row per sale price, named from a public variable, and owner-computed number columns borrow the
 * decimals of the first price.
 */
#include "host/biblioteki/PRZEGLADARKAWYBORUTOWARU.h"

#include "host/runtime/classes.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"

namespace {

const char* const USLUGI = "USŁUGI";
// The form uses fields CENA1 up to CENA followed by this number, so TOWAR needs a field for each.
constexpr int CENY_SPRZEDAZY = 4;
constexpr double STAWKA_PODSTAWOWA = 23;

const bool zarejestrowana =
    (zarejestrujKlaseBiblioteki("PRZEGLADARKAWYBORUTOWARU", &PRZEGLADARKAWYBORUTOWARU::klasa), true);

}  // namespace

std::shared_ptr<PRZEGLADARKAWYBORUTOWARU> PRZEGLADARKAWYBORUTOWARU::nowy(
    const std::shared_ptr<Kontrolka>& rodzic, const Value&, std::optional<Punkt> pozycja,
    std::optional<Rozmiar> rozmiar, const std::string& rodzaj,
    const std::optional<std::shared_ptr<Kontrolka>>& wlasciciel) {
    // An absent owner and a null one both reach init as a null pointer.
    return nowyObiekt<PRZEGLADARKAWYBORUTOWARU>(rodzic, pozycja, rozmiar, rodzaj, wlasciciel.value_or(nullptr));
}

void PRZEGLADARKAWYBORUTOWARU::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                    std::optional<Rozmiar> rozmiar, const std::string& rodzaj,
                                    const std::shared_ptr<Kontrolka>& wlasciciel) {
    // Stored before the base init, so that anything called from there already finds the kind set.
    rodzaj_ = rodzaj;
    PrzegladarkaWyboru::init(rodzic, pozycja, rozmiar, "TOWAR", wlasciciel);
}

std::optional<int> PRZEGLADARKAWYBORUTOWARU::miejscaKolumny(const Kolumna& k) const {
    // The base's answer wins; the price decimals are a fallback for number columns it gives none
    // for. CENA1 must exist in the catalogue, as the pointer is used directly.
    if (auto m = PrzegladarkaWyboru::miejscaKolumny(k)) return m;
    if (k.typ != "N") return std::nullopt;
    return Catalogue::instance().get("TOWAR").field("CENA1")->decimals;
}

OpisRejestru PRZEGLADARKAWYBORUTOWARU::opisRejestru(std::optional<long> rekord) {
    using R = OpisPolaRejestru::Rodzaj;
    // The flag is read from the current row of the work area; rekord itself moves nothing, so the
    // area must already stand on the edited record. For a new record any kind but USŁUGI, an empty
    // one included, means goods.
    const bool towar = rekord ? obszar()->get("TOWAR").logical() : rodzaj_ != USLUGI;
    OpisRejestru o;
    o.tabela = "TOWAR";
    o.tytul = rekord ? (towar ? "Edycja towaru" : "Edycja usługi") : (towar ? "Nowy towar" : "Nowa usługa");
    o.pola = {{"Magazyn", "MAGAZYN", R::Tekst, "Proszę podać magazyn.", {}, ZmiennaPubliczna("cDomyslnyMagazyn")},
              {"Indeks", "INDEX", R::Tekst, "Proszę podać indeks.", {}, Value()},
              {"Nazwa", "NAZWA", R::Tekst, "Proszę podać nazwę.", {}, Value()},
              {"Jednostka miary", "JM", R::Tekst, "", {}, Value()},
              {"Towar magazynowy", "TOWAR", R::Znacznik, "", {}, Value(towar)}};
    const Value& ceny = ZmiennaPubliczna("aCenySprzedazy");
    for (int i = 1; i <= CENY_SPRZEDAZY; ++i) {
        // With a list of two names, i = 2 takes the second name, while i = 3 finds the list too
        // short and gives "Cena 3". isList is tested first because list() is only meaningful then.
        const bool nazwana = ceny.isList() && ceny.list()->size() >= static_cast<std::size_t>(i);
        o.pola.push_back(
            {"Cena " + (nazwana ? (*ceny.list())[static_cast<std::size_t>(i - 1)].text() : std::to_string(i)),
             "CENA" + std::to_string(i),
             R::Liczba,
             "",
             {},
             Value()});
    }
    o.pola.push_back({"Stawka VAT", "STAWKAVAT", R::Liczba, "", {}, Value(STAWKA_PODSTAWOWA)});
    o.pola.push_back({"Symbol PKWiU", "SWW", R::Tekst, "", {}, Value()});
    // The key is the pair, so one index may occur in several warehouses. The messages below depend
    // on this order: k[0] is the warehouse, k[1] the index.
    o.klucz = {"MAGAZYN", "INDEX"};
    o.kluczZajety = [](const std::vector<std::string>& k) {
        return "Towar o indeksie \"" + k[1] + "\" już istnieje w magazynie \"" + k[0] + "\".";
    };
    o.kluczWUzyciu = [](const std::vector<std::string>& k) {
        return "Indeksu \"" + k[1] + "\" w magazynie \"" + k[0] +
               "\" nie można zmienić: wskazują go zapisane szablony lub dokumenty.";
    };
    return o;
}

const TabelaCzlonkow& PRZEGLADARKAWYBORUTOWARU::klasa() {
    using P = PRZEGLADARKAWYBORUTOWARU;
    // The cast selects the six-argument nowy among the overloads inherited through the using
    // declaration.
    static const TabelaCzlonkow t =
        OpisCzlonkow<P, Baza>()
            .nowy(static_cast<std::shared_ptr<P> (*)(const std::shared_ptr<Kontrolka>&, const Value&,
                                                     std::optional<Punkt>, std::optional<Rozmiar>, const std::string&,
                                                     const std::optional<std::shared_ptr<Kontrolka>>&)>(&P::nowy))
            .akcesor("rodzaj", &P::rodzaj)
            .zbuduj();
    return t;
}
