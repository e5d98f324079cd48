/*
 * Gives the header values a table of names with a reader and a writer for each, so that runtime
 * code can reach them as members, and converts between the four separate document fields and a
 * document key.
 */
#include "templates/WartosciNaglowkaFaktury.h"

#include "host/runtime/members.h"

namespace {

using W = WartosciNaglowkaFaktury;

// Builds one entry from a member pointer; the type T picks the conversion in both directions, so a
// field of a new type needs a Konversja for it.
template <class T>
WartoscNaglowkaPoNazwie pole(const char* nazwa, T W::*m) {
    return {nazwa, [m](const W& w) { return Konwersja<T>::na(w.*m); },
            [m](W& w, const Value& v) { w.*m = Konwersja<T>::z(v); }};
}

}  // namespace

const std::vector<WartoscNaglowkaPoNazwie>& wartosciNaglowkaPoNazwie() {
// The runtime name is the field's own spelling, so renaming a field also renames what runtime code
// has to use.
#define POLE(n) pole(#n, &W::n)
    static const std::vector<WartoscNaglowkaPoNazwie> p = {
        POLE(cenyBrutto),
        POLE(wartoscNetto),
        POLE(wartoscBrutto),
        POLE(numerDokumentu),
        POLE(rokDokumentu),
        POLE(symbolDokumentu),
        POLE(nazwaKontrahenta),
        POLE(miesiacDokumentu),
        POLE(numerFaktury),
        POLE(terminZaplaty),
        POLE(dataFaktury),
        POLE(dataDokumentu),
        POLE(formaTransportu),
        POLE(formaPlatnosci),
        POLE(wartoscZaplaty),
        POLE(typTransakcji),
        POLE(NIP),
        POLE(kodNIPu),
        POLE(daneKontrahenta),
        POLE(opodatkowanoW),
        POLE(kurs),
        POLE(tabela),
        POLE(tabelaZDnia),
        POLE(waluta),
        POLE(przedstawicielHandlowy),
        POLE(uwagi),
        POLE(dataDostawy),
        POLE(podstawaZwolnieniaVAT),
        POLE(podstawaZwolnieniaVATTyp),
        POLE(bank),
        POLE(kontoBankowe),
        POLE(swift),
        POLE(czyOsobneKontoVAT),
        POLE(bankVAT),
        POLE(kontoBankoweVAT),
        POLE(swiftVAT),
    };
#undef POLE
    return p;
}

KluczDokumentu WartosciNaglowkaFaktury::kluczDokumentu() const {
    // The runtime keeps these numbers as doubles; the casts drop any fraction.
    return {static_cast<int>(rokDokumentu), symbolDokumentu, static_cast<int>(miesiacDokumentu),
            static_cast<long>(numerDokumentu)};
}

void WartosciNaglowkaFaktury::ustawKluczDokumentu(const KluczDokumentu& k) {
    rokDokumentu = k.rok;
    symbolDokumentu = k.symbol;
    miesiacDokumentu = k.miesiac;
    numerDokumentu = static_cast<double>(k.numer);
}
