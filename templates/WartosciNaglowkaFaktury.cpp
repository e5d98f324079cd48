#include "templates/WartosciNaglowkaFaktury.h"

#include <functional>
#include <map>

namespace {

using W = WartosciNaglowkaFaktury;

struct Pole {
    std::function<Value(const W&)> get;
    std::function<void(W&, const Value&)> set;
};

template <class T>
Pole pole(T W::*m);

template <>
Pole pole(bool W::*m) {
    return {[m](const W& w) { return Value(w.*m); }, [m](W& w, const Value& v) { w.*m = v.logical(); }};
}
template <>
Pole pole(double W::*m) {
    return {[m](const W& w) { return Value(w.*m); }, [m](W& w, const Value& v) { w.*m = v.number(); }};
}
template <>
Pole pole(std::string W::*m) {
    return {[m](const W& w) { return Value(w.*m); }, [m](W& w, const Value& v) { w.*m = v.text(); }};
}
template <>
Pole pole(Date W::*m) {
    return {[m](const W& w) { return Value(w.*m); }, [m](W& w, const Value& v) { w.*m = v.date(); }};
}
template <>
Pole pole(ValueList W::*m) {
    return {[m](const W& w) { return Value(w.*m); }, [m](W& w, const Value& v) { w.*m = *v.list(); }};
}

#define POLE(n) {#n, pole(&W::n)}
const std::vector<std::pair<std::string, Pole>>& pola() {
    static const std::vector<std::pair<std::string, Pole>> p = {
        POLE(cenyBrutto), POLE(wartoscNetto), POLE(wartoscBrutto), POLE(numerDokumentu), POLE(rokDokumentu),
        POLE(symbolDokumentu), POLE(nazwaKontrahenta), POLE(miesiacDokumentu), POLE(numerFaktury),
        POLE(terminZaplaty), POLE(dataFaktury), POLE(dataDokumentu), POLE(formaTransportu), POLE(formaPlatnosci),
        POLE(wartoscZaplaty), POLE(typTransakcji), POLE(NIP), POLE(kodNIPu), POLE(daneKontrahenta),
        POLE(opodatkowanoW), POLE(kurs), POLE(tabela), POLE(tabelaZDnia), POLE(waluta),
        POLE(przedstawicielHandlowy), POLE(uwagi), POLE(dataDostawy), POLE(podstawaZwolnieniaVAT),
        POLE(podstawaZwolnieniaVATTyp), POLE(bank), POLE(kontoBankowe), POLE(swift), POLE(czyOsobneKontoVAT),
        POLE(bankVAT), POLE(kontoBankoweVAT), POLE(swiftVAT),
    };
    return p;
}
#undef POLE

const Pole* znajdz(const std::string& nazwa) {
    for (const auto& [n, p] : pola())
        if (n == nazwa) return &p;
    return nullptr;
}

}  // namespace

const std::vector<std::string>& nazwyWartosciNaglowka() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const auto& [name, p] : pola()) out.push_back(name);
        return out;
    }();
    return n;
}

std::optional<Value> wartoscNaglowka(const WartosciNaglowkaFaktury& w, const std::string& nazwa) {
    if (const Pole* p = znajdz(nazwa)) return p->get(w);
    return std::nullopt;
}

bool ustawWartoscNaglowka(WartosciNaglowkaFaktury& w, const std::string& nazwa, const Value& v) {
    const Pole* p = znajdz(nazwa);
    if (!p) return false;
    p->set(w, v);
    return true;
}
