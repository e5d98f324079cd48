/*
 * Publishes the module's subscription and template classes to callers that know them only by name.
 * One constant table pairs each class name with the function that yields its member table. The
 * exported C functions each pass a fixed name to klasaModulu, which finds the row and gets the
 * runtime class from klasaRuntime, handing it a builder that uses the row's factory.
 * nazwyKlasModulu lists the names from the same table.
 */
#include "module/entry.h"

#include <array>

#include "subscriptions/Abonament.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/EdycjaNaglowkaAbonamentu.h"
#include "subscriptions/EdycjaNumeruFaktury.h"
#include "subscriptions/HistoriaAbonamentu.h"
#include "subscriptions/PrzegladarkaAbonamentu.h"
#include "subscriptions/RealizujAbonament.h"
#include "subscriptions/ZestawienieAbonamentow.h"
#include "subscriptions/ZestawienieZaleglychAbonamentow.h"
#include "subscriptions/mAbonament.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/EdycjaTowarowSzablonu.h"
#include "templates/OknoRealizacjiSzablonu.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/StrukturaSzablonu.h"
#include "templates/ZestawienieSzablonowFaktur.h"

namespace {

// The array size below must equal its number of rows: with a larger size the spare rows would hold
// a null nazwa, which both loops over KLASY read as a string.
struct KlasaModulu {
    const char* nazwa;
    const TabelaCzlonkow& (*tabela)();  // its member table; its factory is how `new` makes an object
};

// Every class the module exports, under the name its class function answers to.
constexpr std::array<KlasaModulu, 17> KLASY = {{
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
}};

}  // namespace

// The list is built on the first call, in KLASY order, and the same vector is returned from then
// on, so the reference stays valid between calls.
const std::vector<std::string>& nazwyKlasModulu() {
    static const std::vector<std::string> n = [] {
        std::vector<std::string> out;
        for (const KlasaModulu& k : KLASY) out.emplace_back(k.nazwa);
        return out;
    }();
    return n;
}

// The match is exact and case-sensitive: "mAbonament" is found, "MABONAMENT" gives null. The
// builder captures nazwa and the row by reference, and nazwa may be a temporary made from a
// literal, so it may run only during this call.
const Klasa* klasaModulu(const std::string& nazwa) {
    for (const KlasaModulu& k : KLASY)
        if (nazwa == k.nazwa)
            return &klasaRuntime(nazwa, [&] { return std::make_unique<Klasa>(nazwa, k.tabela().fabryka()); });
    return nullptr;
}

extern "C" {
// C linkage keeps these names unmangled for lookup by symbol. Each literal must equal a KLASY name
// letter for letter: a misspelt one still compiles, but its function returns null.
const Klasa* ABONAMENT() { return klasaModulu("Abonament"); }
const Klasa* EDYCJAABONAMENTU() { return klasaModulu("EdycjaAbonamentu"); }
const Klasa* EDYCJANAGLOWKAABONAMENTU() { return klasaModulu("EdycjaNaglowkaAbonamentu"); }
const Klasa* EDYCJANUMERUFAKTURY() { return klasaModulu("EdycjaNumeruFaktury"); }
const Klasa* EDYCJASZABLONUFAKTURY() { return klasaModulu("EdycjaSzablonuFaktury"); }
const Klasa* EDYCJATOWAROWSZABLONU() { return klasaModulu("EdycjaTowarowSzablonu"); }
const Klasa* HISTORIAABONAMENTU() { return klasaModulu("HistoriaAbonamentu"); }
// This class name begins with a small letter and has a row of its own, apart from "Abonament".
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
