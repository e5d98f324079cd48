/*
 * Keeps one subscription's customers in memory and shows them in three columns. init sets up the
 * columns and a blank row before it creates the control; aktualizuj later refills the array from
 * ABON, sorts it and puts the cursor back. The column callbacks and wartosc index the current row
 * without a check, which is why a blank row stands in when there is no data.
 */
#include "subscriptions/PrzegladarkaAbonamentu.h"

#include "host/tables/guards.h"

namespace {

// The arguments of `new` by name: parent, owner (either may be nothing), position {x, y}, size {w, h}.
std::shared_ptr<Kontrolka> kontrolka(const ValueList& a, std::size_t i) {
    // A missing argument, a value that is no object and an object of another class all become a
    // null pointer instead of an error.
    return i < a.size() && a[i].isObject() ? std::dynamic_pointer_cast<Kontrolka>(a[i].object()) : nullptr;
}
template <class T>
std::optional<T> miejsce(const ValueList& a, std::size_t i) {
    // An index past the end is converted like an empty Value, so a call with three arguments may
    // leave out index 3, the size.
    return Konwersja<std::optional<T>>::z(i < a.size() ? a[i] : Value());
}

}  // namespace

std::shared_ptr<PrzegladarkaAbonamentu> PrzegladarkaAbonamentu::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                                     const std::shared_ptr<Kontrolka>& wlasciciel,
                                                                     std::optional<Punkt> pozycja,
                                                                     std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<PrzegladarkaAbonamentu>(rodzic, wlasciciel, pozycja, rozmiar);
}

void PrzegladarkaAbonamentu::init(const std::shared_ptr<Kontrolka>& rodzic, const std::shared_ptr<Kontrolka>&,
                                  std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar) {
    Przegladarka::init(rodzic, pozycja, rozmiar);
    // The callbacks read the row being drawn; they live and die with the browser.
    addColumn([this] { return Value(StrTrim(static_cast<double>(nPos))); }, 3, "Lp", {}, std::nullopt, std::nullopt,
              "N");
    addColumn([this] { return (*wiersz())[1]; }, 50, "Nazwa skrócona kontrahenta", {}, std::nullopt, std::nullopt, "C");
    addColumn([this] { return (*wiersz())[2]; }, 20, "Data ostatniej realizacji", {}, std::nullopt, std::nullopt, "D");
    // The blank row and position 1 come before create, so the callbacks have a row from the first
    // drawing on.
    aArray = noweWiersze({pustyWiersz()});
    nPos = 1;
    create();
    setLeftFrozen({1});
}

Wiersz PrzegladarkaAbonamentu::pustyWiersz() { return nowyWiersz({"", ""}); }

Wiersz PrzegladarkaAbonamentu::utworzWiersz(const std::string& nazwaSkr, Date dataOstatniejRealizacji) {
    // Element 2 is text although it comes from a date; an empty date becomes empty text, as in the
    // blank row.
    return nowyWiersz({nazwaSkr, dataOstatniejRealizacji.empty() ? std::string() : dataOstatniejRealizacji.text()});
}

Wiersz PrzegladarkaAbonamentu::utworzWiersz() {
    return utworzWiersz(FieldGet("NAZWA_SKR").text(), FieldGet("DATA_OSTR").date());
}

void PrzegladarkaAbonamentu::aktualizuj(const Value& nNumer, const Value&) {
    // The position is remembered, not the customer: if a new customer sorts in above the cursor,
    // the same position shows another name.
    const long zapamietana = nPos;
    Oproznij();
    const double numer = nNumer.number();
    if (numer == 0) {
        aArray->push_back(pustyWiersz());
        nPos = 1;
        return;
    }
    if (Kontekst klienci("Abon", 1, Value(numer)); klienci) {
        // Order 1 keeps one subscription's customers together.
        for (; !Eof() && FieldGet("NUMER").number() == numer; DbSkip()) aArray->push_back(utworzWiersz());
    }
    indeksuj(1);
    // With the cursor at 7 before the refill, 5 rows send it to 1, while 7 rows leave it at 7.
    nPos = iloscWierszy() < zapamietana ? 1 : zapamietana;
    if (aArray->empty()) {
        aArray->push_back(pustyWiersz());
        nPos = 1;
    }
}

Value PrzegladarkaAbonamentu::wartosc(const Value& nazwa) {
    if (!nazwa.isText() || nazwa.text() != "NAZWA_SKR") return Value();
    return (*wiersz())[1];
}

const TabelaCzlonkow& PrzegladarkaAbonamentu::klasa() {
    using P = PrzegladarkaAbonamentu;
    static const TabelaCzlonkow t =
        OpisCzlonkow<P, Baza>()
            .nowy([](const ValueList& a) -> std::shared_ptr<Obiekt> {
                return P::nowy(kontrolka(a, 0), kontrolka(a, 1), miejsce<Punkt>(a, 2), miejsce<Rozmiar>(a, 3));
            })
            .metoda("init",
                    [](P& p, const ValueList& a) {
                        p.init(kontrolka(a, 0), kontrolka(a, 1), miejsce<Punkt>(a, 2), miejsce<Rozmiar>(a, 3));
                        return Value();
                    })
            .metoda("pustyWiersz", &P::pustyWiersz)
            .metoda("utworzWiersz",
                    [](P& p, const ValueList& a) {
                        // The argument count picks the overload: none reads the current record,
                        // one or more builds the row from the values given, with a missing or nil
                        // date taken as empty.
                        if (a.empty()) return Konwersja<Wiersz>::na(p.utworzWiersz());
                        const Value data = a.size() > 1 ? a[1] : Value();
                        return Konwersja<Wiersz>::na(
                            P::utworzWiersz(Konwersja<std::string>::z(a[0]), data.isNil() ? Date() : data.date()));
                    })
            .metoda("aktualizuj", &P::aktualizuj)
            .metoda("wartosc", &P::wartosc)
            .zbuduj();
    return t;
}
