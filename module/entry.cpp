#include "module/entry.h"

#include <map>

#include "subscriptions/Abonament.h"
#include "subscriptions/EdycjaNaglowkaAbonamentu.h"
#include "subscriptions/EdycjaNumeruFaktury.h"
#include "subscriptions/RealizujAbonament.h"
#include "templates/OknoRealizacjiSzablonu.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/StrukturaSzablonu.h"

namespace {

std::optional<bool> opcjonalnyLogiczny(const ValueList& a, std::size_t i) {
    if (i >= a.size() || a[i].isNil()) return std::nullopt;
    return a[i].logical();
}

std::string tekst(const ValueList& a, std::size_t i) { return i < a.size() ? a[i].text() : std::string(); }

// How `new` makes an object of each built class from the runtime's arguments.
const std::map<std::string, Klasa::Fabryka>& fabryki() {
    static const std::map<std::string, Klasa::Fabryka> f = {
        {"Abonament", [](const ValueList& a) -> std::shared_ptr<Obiekt> { return Abonament::nowy(a.empty() ? Value() : a[0]); }},
        {"EdycjaNumeruFaktury",
         [](const ValueList& a) -> std::shared_ptr<Obiekt> {
             auto lista = a.empty() || !a[0].isObject() ? nullptr : std::dynamic_pointer_cast<Przegladarka>(a[0].object());
             return EdycjaNumeruFaktury::nowy(lista, opcjonalnyLogiczny(a, 1));
         }},
        {"OknoRealizacjiSzablonu",
         [](const ValueList& a) -> std::shared_ptr<Obiekt> { return OknoRealizacjiSzablonu::nowy(tekst(a, 0)); }},
        {"EdycjaNaglowkaAbonamentu",
         [](const ValueList& a) -> std::shared_ptr<Obiekt> {
             return EdycjaNaglowkaAbonamentu::nowy(tekst(a, 0), a.size() > 1 ? a[1] : Value());
         }},
        {"RealizujAbonament", [](const ValueList&) -> std::shared_ptr<Obiekt> { return RealizujAbonament::nowy(); }},
        {"StrukturaSzablonu", [](const ValueList& a) -> std::shared_ptr<Obiekt> { return StrukturaSzablonu::nowy(tekst(a, 0)); }},
        {"RealizujSzablonFaktury",
         [](const ValueList& a) -> std::shared_ptr<Obiekt> { return RealizujSzablonFaktury::nowy(opcjonalnyLogiczny(a, 0)); }},
    };
    return f;
}

}  // namespace

const std::vector<std::string>& nazwyKlasModulu() {
    static const std::vector<std::string> n = {
        "Abonament", "EdycjaAbonamentu", "EdycjaNaglowkaAbonamentu", "EdycjaNumeruFaktury", "EdycjaSzablonuFaktury",
        "EdycjaTowarowSzablonu", "HistoriaAbonamentu", "mAbonament", "OknoRealizacjiSzablonu",
        "PrzegladarkaAbonamentu", "PrzegladarkaSzablonowFaktur", "RealizujAbonament", "RealizujSzablonFaktury",
        "StrukturaSzablonu", "ZestawienieAbonamentow", "ZestawienieSzablonowFaktur",
        "ZestawienieZaleglychAbonamentow",
    };
    return n;
}

std::vector<std::string> klasyNiegotowe() {
    std::vector<std::string> out;
    for (const auto& n : nazwyKlasModulu())
        if (!fabryki().count(n)) out.push_back(n);
    return out;
}

const Klasa* klasaModulu(const std::string& nazwa) {
    auto it = fabryki().find(nazwa);
    if (it == fabryki().end()) return nullptr;
    const Klasa::Fabryka& f = it->second;
    return &klasaRuntime(nazwa, [&] { return std::make_unique<Klasa>(nazwa, f); });
}

extern "C" {
const Klasa* ABONAMENT() { return klasaModulu("Abonament"); }
const Klasa* EDYCJAABONAMENTU() { return klasaModulu("EdycjaAbonamentu"); }
const Klasa* EDYCJANAGLOWKAABONAMENTU() { return klasaModulu("EdycjaNaglowkaAbonamentu"); }
const Klasa* EDYCJANUMERUFAKTURY() { return klasaModulu("EdycjaNumeruFaktury"); }
const Klasa* EDYCJASZABLONUFAKTURY() { return klasaModulu("EdycjaSzablonuFaktury"); }
const Klasa* EDYCJATOWAROWSZABLONU() { return klasaModulu("EdycjaTowarowSzablonu"); }
const Klasa* HISTORIAABONAMENTU() { return klasaModulu("HistoriaAbonamentu"); }
const Klasa* MABONAMENT() { return klasaModulu("mAbonament"); }
const Klasa* OKNOREALIZACJISZABLONU() { return klasaModulu("OknoRealizacjiSzablonu"); }
const Klasa* PRZEGLADARKAABONAMENTU() { return klasaModulu("PrzegladarkaAbonamentu"); }
const Klasa* PRZEGLADARKASZABLONOWFAKTUR() { return klasaModulu("PrzegladarkaSzablonowFaktur"); }
const Klasa* REALIZUJABONAMENT() { return klasaModulu("RealizujAbonament"); }
const Klasa* REALIZUJSZABLONFAKTURY() { return klasaModulu("RealizujSzablonFaktury"); }
const Klasa* STRUKTURASZABLONU() { return klasaModulu("StrukturaSzablonu"); }
const Klasa* ZESTAWIENIEABONAMENTOW() { return klasaModulu("ZestawienieAbonamentow"); }
const Klasa* ZESTAWIENIESZABLONOWFAKTUR() { return klasaModulu("ZestawienieSzablonowFaktur"); }
const Klasa* ZESTAWIENIEZALEGLYCHABONAMENTOW() { return klasaModulu("ZestawienieZaleglychAbonamentow"); }
}
