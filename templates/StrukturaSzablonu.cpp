/*
 * Fills a set of invoice header values from a stored template and exposes them by name to the
 * runtime. init copies the template's terms and dates everything today; whoever runs the
 * subscription then assigns the rest, and RealizujSzablonFaktury takes the result through
 * wartosciNaglowka. If the template isn't found, ustawione_ stays false and the writer refuses the
 * values.
 */
#include "templates/StrukturaSzablonu.h"

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/okna/core_typy.h"
#include "host/runtime/messages.h"
#include "host/tables/guards.h"

std::shared_ptr<StrukturaSzablonu> StrukturaSzablonu::nowy(const std::string& nazwaSzablonu) {
    return nowyObiekt<StrukturaSzablonu>(nazwaSzablonu);
}

void StrukturaSzablonu::init(const std::string& nazwa) {
    nazwaSzablonu = nazwa;
    {
        // No order given: the table's own order 1, by template name.
        Kontekst szablon("SzablonF", std::nullopt, Value(nazwa));
        if (!szablon) {
            Niepowodzenie("Wskazany szablon nie mógł zostać odnaleziony.");
            return;
        }
        // Assigning through the base reference resets the header values alone; nazwaSzablonu and
        // przypisane_ keep their contents.
        WartosciNaglowkaFaktury& w = *this;
        w = WartosciNaglowkaFaktury();
        cenyBrutto = FieldGet("CENA_BRT").logical();
        wartoscNetto = FieldGet("WARTOSC_D").number();
        wartoscBrutto = FieldGet("WARTOSC_F").number();
        formaTransportu = FieldGet("TRANSPORT").text();
        formaPlatnosci = FieldGet("ZAPLATA").text();
        waluta = FieldGet("WALUTA").text();
    }
    const Date dzis = Today();
    // The payment deadline is today as well, until someone assigns a later one.
    terminZaplaty = dataFaktury = dataDokumentu = dataDostawy = dzis;
    daneKontrahenta = KONTRAHENT::pusteDane();
    ustawione_ = true;
}

const TabelaCzlonkow& StrukturaSzablonu::klasa() {
    static const TabelaCzlonkow t = [] {
        OpisCzlonkow<StrukturaSzablonu, Baza> opis;
        opis.nowy(&StrukturaSzablonu::nowy).metoda("init", &StrukturaSzablonu::init);
        TabelaCzlonkow tabela = opis.zbuduj();
        for (const WartoscNaglowkaPoNazwie& p : wartosciNaglowkaPoNazwie()) {
            // p is captured by value because the accessors are kept in a static table. Without a
            // found template, a name never assigned reads as an empty Value rather than as a
            // default such as 0.
            tabela.dodajZmienna(p.nazwa, {[p](Obiekt& o) {
                                              auto& s = static_cast<StrukturaSzablonu&>(o);
                                              return s.ustawione_ || s.przypisane_.count(p.nazwa) ? p.czytaj(s)
                                                                                                  : Value();
                                          },
                                          [p](Obiekt& o, const Value& v) {
                                              auto& s = static_cast<StrukturaSzablonu&>(o);
                                              // Written before it is marked: an assignment of the
                                              // wrong type throws here and the name doesn't count
                                              // as assigned.
                                              p.pisz(s, v);
                                              s.przypisane_.insert(p.nazwa);
                                          }});
        }
        return tabela;
    }();
    return t;
}
