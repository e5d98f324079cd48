/*
 * Reads the price levels of one goods record, lists them in a modal window and hands the chosen
 * one back to a price field. init does the reading, works out net or gross amounts, builds the
 * rows and buttons and shows the window. Choosing a row and pressing the button both end in
 * wybierz, which closes the window before it fills the field. The field is held weakly in between,
 * so the open window does not keep it alive.
 */
#include "host/biblioteki/WyborCenyPreferowanej.h"

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"

namespace {

constexpr int POZIOMY_CEN = 4;

// The level's name as the host names its price lists; "Cena N" past the names it has.
std::string nazwaPoziomu(int poziom) {
    // Levels count from 1 and the list from 0, hence the minus one: level 2 reads entry 1. A list
    // of three names leaves level 4 with "Cena 4".
    const Value& nazwy = ZmiennaPubliczna("aCenySprzedazy");
    if (nazwy.isList() && nazwy.list() && poziom <= static_cast<int>(nazwy.list()->size()))
        return nazwy.list()->at(static_cast<std::size_t>(poziom) - 1).text();
    return "Cena " + std::to_string(poziom);
}

}  // namespace

std::shared_ptr<WyborCenyPreferowanej> WyborCenyPreferowanej::nowy(const std::shared_ptr<PoleBazowe>& pole,
                                                                   const std::string&, const std::string& magazyn,
                                                                   const std::string& index, bool cenyBrutto,
                                                                   double stawkaVAT) {
    return nowyObiekt<WyborCenyPreferowanej>(pole, magazyn, index, cenyBrutto, stawkaVAT);
}

void WyborCenyPreferowanej::init(const std::shared_ptr<PoleBazowe>& pole, const std::string& magazyn,
                                 const std::string& index, bool cenyBrutto, double stawkaVAT) {
    pole_ = pole;
    std::vector<double> ceny;
    {
        Zapytanie t("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {Value(magazyn), Value(index)});
        // Leaving here skips the base's init and create, so the object has no window and
        // oPrzegladarka stays null.
        if (!t.znaleziono()) return;
        for (int p = 1; p <= POZIOMY_CEN; ++p) ceny.push_back(FieldGet("CENA" + std::to_string(p)).number());
    }
    // With a rate of 23 percent the factor is 1.23, so a net 9.99 is listed as 12.29 (12.2877
    // rounded).
    const double mnoznik = cenyBrutto ? 1 + STAWKIVAT::procent(stawkaVAT) / 100 : 1;

    OknoModalne::init({300, 160}, "Wybór ceny sprzedaży");
    create();
    auto obszar = drawingArea();
    oPrzegladarka = Przegladarka::nowy(obszar, Punkt{5, 45}, Rozmiar{290, 110});
    for (int p = 1; p <= POZIOMY_CEN; ++p) {
        const double cena = roundHalfAway(ceny[static_cast<std::size_t>(p) - 1] * mnoznik, 2);
        oPrzegladarka->aArray->push_back(nowyWiersz({Value(nazwaPoziomu(p)), Value(cena)}));
    }
    // The columns capture a plain pointer, because a shared one held by the browser's own columns
    // would keep the browser alive for good.
    auto p = oPrzegladarka.get();
    oPrzegladarka->addColumn([p] { return (*p->wiersz())[1]; }, 20, "Poziom ceny");
    oPrzegladarka->addColumn([p] { return Value(replaceAll(Str((*p->wiersz())[2].number(), 12, 2), ".", ",")); }, 12,
                             cenyBrutto ? "Cena brutto" : "Cena netto", {}, std::nullopt, std::nullopt, "N");
    oPrzegladarka->create();
    oPrzegladarka->itemSelected = [this] { wybierz(); };

    auto wybor = PRZYCISKZIKONA::nowy(obszar, Punkt{40, 10}, Rozmiar{100, 25}, "Wybierz", 9);
    wybor->activate = [this] { wybierz(); };
    auto anuluj = PRZYCISKZIKONA::nowy(obszar, Punkt{150, 10}, Rozmiar{100, 25}, "Anuluj", 24);
    anuluj->activate = [this] { destroy(); };
    show();
    ustawFokus(oPrzegladarka);
}

void WyborCenyPreferowanej::wybierz() {
    if (isDestroyed()) return;
    // Price and field are taken into locals first, so that nothing after destroy() needs the
    // window's members.
    const double cena = (*oPrzegladarka->wiersz())[2].number();
    auto pole = pole_.lock();
    destroy();
    // The editor may have dropped or destroyed the field while the window was open; the choice is
    // then discarded.
    if (!pole || pole->isDestroyed()) return;
    pole->ustawDana(cena);
    ustawFokus(pole);
}
