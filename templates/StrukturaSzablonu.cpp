#include "templates/StrukturaSzablonu.h"

#include "host/runtime/messages.h"
#include "host/biblioteki/reference.h"
#include "host/tables/tables.h"

std::shared_ptr<StrukturaSzablonu> StrukturaSzablonu::nowy(const std::string& nazwaSzablonu) {
    auto s = std::make_shared<StrukturaSzablonu>();
    s->init(nazwaSzablonu);
    return s;
}

void StrukturaSzablonu::init(const std::string& nazwa) {
    nazwaSzablonu = nazwa;
    // No order given: the table's own order 1, by template name.
    if (!KONTEKSTZBIORU::otworz("SzablonF", std::nullopt, Value(nazwa))) {
        Niepowodzenie("Wskazany szablon nie mógł zostać odnaleziony.");
        return;
    }
    WartosciNaglowkaFaktury& w = *this;
    w = WartosciNaglowkaFaktury();
    cenyBrutto = FieldGet("CENA_BRT").logical();
    wartoscNetto = FieldGet("WARTOSC_D").number();
    wartoscBrutto = FieldGet("WARTOSC_F").number();
    formaTransportu = FieldGet("TRANSPORT").text();
    formaPlatnosci = FieldGet("ZAPLATA").text();
    waluta = FieldGet("WALUTA").text();
    KONTEKSTZBIORU::zamknij();
    const Date dzis = Today();
    terminZaplaty = dataFaktury = dataDokumentu = dataDostawy = dzis;
    daneKontrahenta = KONTRAHENT::pusteDane();
    ustawione_ = true;
}

Value StrukturaSzablonu::pobierzZmienna(const std::string& name) {
    auto v = wartoscNaglowka(*this, name);
    if (!v) return Obiekt::pobierzZmienna(name);
    return ustawione_ ? *v : Value();
}

void StrukturaSzablonu::ustawZmienna(const std::string& name, const Value& value) {
    if (!ustawWartoscNaglowka(*this, name, value)) Obiekt::ustawZmienna(name, value);
}

Value StrukturaSzablonu::wywolaj(const std::string& name, const ValueList& args) {
    if (name == "init") {
        init(args.empty() ? std::string() : args[0].text());
        return Value();
    }
    return Obiekt::wywolaj(name, args);
}
