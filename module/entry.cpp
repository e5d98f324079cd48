#include "module/entry.h"

#include <map>

#include "subscriptions/Abonament.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/EdycjaNaglowkaAbonamentu.h"
#include "subscriptions/EdycjaNumeruFaktury.h"
#include "subscriptions/HistoriaAbonamentu.h"
#include "subscriptions/PrzegladarkaAbonamentu.h"
#include "subscriptions/RealizujAbonament.h"
#include "subscriptions/mAbonament.h"
#include "subscriptions/ZestawienieAbonamentow.h"
#include "subscriptions/ZestawienieZaleglychAbonamentow.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/EdycjaTowarowSzablonu.h"
#include "templates/OknoRealizacjiSzablonu.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/StrukturaSzablonu.h"
#include "templates/ZestawienieSzablonowFaktur.h"

namespace {

// The member table of each built class; its factory is how `new` makes an object.
const std::map<std::string, const TabelaCzlonkow& (*)()>& tabeleKlas() {
    static const std::map<std::string, const TabelaCzlonkow& (*)()> t = {
        {"Abonament", &Abonament::klasa},
        {"EdycjaAbonamentu", &EdycjaAbonamentu::klasa},
        {"EdycjaNaglowkaAbonamentu", &EdycjaNaglowkaAbonamentu::klasa},
        {"EdycjaNumeruFaktury", &EdycjaNumeruFaktury::klasa},
        {"EdycjaSzablonuFaktury", &EdycjaSzablonuFaktury::klasa},
        {"EdycjaTowarowSzablonu", &EdycjaTowarowSzablonu::klasa},
        {"HistoriaAbonamentu", &HistoriaAbonamentu::klasa},
        {"OknoRealizacjiSzablonu", &OknoRealizacjiSzablonu::klasa},
        {"PrzegladarkaAbonamentu", &PrzegladarkaAbonamentu::klasa},
        {"PrzegladarkaSzablonowFaktur", &PrzegladarkaSzablonowFaktur::klasa},
        {"RealizujAbonament", &RealizujAbonament::klasa},
        {"RealizujSzablonFaktury", &RealizujSzablonFaktury::klasa},
        {"StrukturaSzablonu", &StrukturaSzablonu::klasa},
        {"mAbonament", &mAbonament::klasa},
        {"ZestawienieAbonamentow", &ZestawienieAbonamentow::klasa},
        {"ZestawienieSzablonowFaktur", &ZestawienieSzablonowFaktur::klasa},
        {"ZestawienieZaleglychAbonamentow", &ZestawienieZaleglychAbonamentow::klasa},
    };
    return t;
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
        if (!tabeleKlas().count(n)) out.push_back(n);
    return out;
}

const Klasa* klasaModulu(const std::string& nazwa) {
    auto it = tabeleKlas().find(nazwa);
    if (it == tabeleKlas().end()) return nullptr;
    return &klasaRuntime(nazwa, [&] { return std::make_unique<Klasa>(nazwa, it->second().fabryka()); });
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
