/*
 * Shows stored invoice entries in a browser over one work area, while a second one, ABONR, stays
 * open beside it to supply the subscription names. Field reads act on whichever area is selected,
 * so each method that reads fields first selects the one it needs, and nazwaAbonamentu switches
 * back when it is done. Viewing and deleting work on the record where the history's cursor stands;
 * no copy of it is kept in the object.
 */
#include "subscriptions/HistoriaAbonamentu.h"

#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/tables/tables.h"

namespace {

const char* const PYTANIE_USUN =
    "Czy jesteś pewien że chcesz usunąć wybrany wpis?\r\rUwaga!\rUsunięcie wpisu nie spowoduje usunięcia "
    "wprowadzonej faktury. Fakturę należy usunąć korzystając z zestawienia dokumentów magazynowych.";
const char* const BLAD_USUN = "Nie udało się usunąć wpisu z historii.";

constexpr std::size_t MIEJSCA_NUMERU_MIESIECZNEGO = 5;
constexpr std::size_t MIEJSCA_NUMERU_ROCZNEGO = 8;

// Right-aligned in its places; a longer number is kept whole, so that no two invoices look alike.
std::string wMiejscach(double liczba, std::size_t miejsca) {
    std::string t = StrTrim(liczba);
    // The length test also protects the subtraction, which is unsigned and would wrap for a text
    // longer than its places.
    return t.size() >= miejsca ? t : std::string(miejsca - t.size(), ' ') + t;
}

// The symbol as stored, the number, the month between slashes unless the numbering is yearly, the year.
Value numerDokumentu(int obszar) {
    DbSelect(obszar);
    if (Eof()) return Value();
    const double miesiac = FieldGet("MIESIAC").number();
    std::string t = FieldGet("SYMBOL").text();
    // Month 0 means yearly numbering. Symbol "FA ", number 12 and year 2024 give the symbol, six
    // spaces and "12/2024"; with month 7 they give the symbol, three spaces and "12/07/2024".
    if (miesiac == 0) {
        t += wMiejscach(FieldGet("NUMER_D").number(), MIEJSCA_NUMERU_ROCZNEGO);
    } else {
        t += wMiejscach(FieldGet("NUMER_D").number(), MIEJSCA_NUMERU_MIESIECZNEGO) + "/" + (miesiac < 10 ? "0" : "") +
             StrTrim(miesiac);
    }
    return Value(t + "/" + StrTrim(FieldGet("ROK").number()));
}

}  // namespace

std::shared_ptr<HistoriaAbonamentu> HistoriaAbonamentu::nowy(const Value& rodzic) {
    return nowyObiekt<HistoriaAbonamentu>(rodzic);
}

void HistoriaAbonamentu::init(const Value& rodzic) {
    // On a refusal wAbonR is still 0, so destroy has no table to close.
    if (!Plan::Init(rodzic, {795, 500}, "Historia wystawianych faktur na podstawie abonamentów", Value(), 77)) return;
    wAbonR = OTWORZZBIOR("ABONR");

    auto p = PROSTAPRZEGLADARKA::nowy(drawingarea, samo(), Punkt{5, 57}, std::nullopt, "AbonH");
    p->create();
    p->wiersze = 2;
    // Without an argument DbSelect gives the area selected now, which is the history's because the
    // browser was built after ABONR was opened. Opening another table in between would store the
    // wrong area.
    WorkSpace = DbSelect();
    Przegladarka = p;

    using H = HistoriaAbonamentu;
    const auto ja = std::static_pointer_cast<H>(shared_from_this());
    const auto podgladaj = slotMetody(ja, &H::podglad);
    // The window holds the browser and the browser holds this block, so a strong pointer here
    // would keep them all alive in a circle.
    p->addColumn(
        [wJa = std::weak_ptr<H>(ja)] {
            auto h = wJa.lock();
            return h ? Value(h->nazwaAbonamentu()) : Value();
        },
        40, "Nazwa\rabonamentu", "C", Value(), 1);
    p->addColumn(BLOKPOLA("NAZWA_SKR", "C"), 25, "Nazwa\rkontrahenta", "C", Value(), 2);
    p->addColumn(BLOKPOLA("DATA", "D"), 10, "Data\rfaktury", "D");
    // The area number is copied when the column is made, so WorkSpace must be set before this
    // line.
    p->addColumn([obszar = WorkSpace] { return numerDokumentu(obszar); }, 15, "Numer wystawionego\rdokumentu", "U",
                 Value(), 4);
    p->itemSelected = podgladaj;

    Ramka = RAMKAPRZYCISKOW::nowy(drawingarea);
    Ramka->dodaj("Podgląd", 15, 1379, podgladaj)->skrotKlawiszowy(Klawisz::F2);
    Ramka->dodaj("Usuń", 12, 1380, slotMetody(ja, &H::usun))->skrotKlawiszowy(Klawisz::F8);
    Ramka->rozmiesc();

    show();
}

void HistoriaAbonamentu::destroy() {
    if (isDestroyed()) return;
    if (wAbonR) {
        // ZamknijZbior is given no area, so ABONR has to be the selected one.
        DbSelect(wAbonR);
        ZamknijZbior(true);
        wAbonR = 0;
    }
    Plan::destroy();
}

void HistoriaAbonamentu::podglad() {
    DbSelect(WorkSpace);
    if (Eof()) return;
    NOWYDOKUMENTMAGAZYNU::nowy(
        std::nullopt, true, std::nullopt, std::nullopt,
        {static_cast<int>(FieldGet("ROK").number()), FieldGet("SYMBOL").text(),
         static_cast<int>(FieldGet("MIESIAC").number()), static_cast<long>(FieldGet("NUMER_D").number())});
}

void HistoriaAbonamentu::usun() {
    DbSelect(WorkSpace);
    // End of file is tested first, so an empty list asks no question.
    if (Eof() || !PYTANIE(PYTANIE_USUN)) return;
    if (!USUNREKORD()) {
        Niepowodzenie(BLAD_USUN);
        return;
    }
    // The cursor moves on to an entry that still exists, the last one when the deleted was last.
    DbSkip(1);
    if (Eof()) DbGoBottom();
    Przegladarka->refreshAll();
}

std::string HistoriaAbonamentu::nazwaAbonamentu() {
    DbSelect(WorkSpace);
    // Read before the switch to ABONR; afterwards FieldGet would read from that table.
    const Value numer = FieldGet("NUMER");
    DbSelect(wAbonR);
    const std::string nazwa = DbSeek(numer) ? FieldGet("NAZWA").text() : std::string();
    // The history is selected again because other columns name only a field, not the area it
    // belongs to.
    DbSelect(WorkSpace);
    return trim(nazwa);
}

const TabelaCzlonkow& HistoriaAbonamentu::klasa() {
    using H = HistoriaAbonamentu;
    static const TabelaCzlonkow t = OpisCzlonkow<H, Baza>()
                                        .nowy(&H::nowy)
                                        .metoda("init", &H::init)
                                        .metoda("destroy", &H::destroy)
                                        .metoda("podglad", &H::podglad)
                                        .metoda("usun", &H::usun)
                                        .metoda("nazwaAbonamentu", &H::nazwaAbonamentu)
                                        .zbuduj();
    return t;
}
