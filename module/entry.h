// The library entry: the table of the module's exported class functions.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/classes.h"

// The module's class of that name, made once; nullptr for a class that is not built yet.
const Klasa* klasaModulu(const std::string& nazwa);
// The module's class names, and those of them that are not built yet.
const std::vector<std::string>& nazwyKlasModulu();
std::vector<std::string> klasyNiegotowe();

// Each class function returns its class, made on the first call under the class lock; a class that
// is not built yet answers nullptr.
extern "C" {
const Klasa* ABONAMENT();
const Klasa* EDYCJAABONAMENTU();
const Klasa* EDYCJANAGLOWKAABONAMENTU();
const Klasa* EDYCJANUMERUFAKTURY();
const Klasa* EDYCJASZABLONUFAKTURY();
const Klasa* EDYCJATOWAROWSZABLONU();
const Klasa* HISTORIAABONAMENTU();
const Klasa* MABONAMENT();
const Klasa* OKNOREALIZACJISZABLONU();
const Klasa* PRZEGLADARKAABONAMENTU();
const Klasa* PRZEGLADARKASZABLONOWFAKTUR();
const Klasa* REALIZUJABONAMENT();
const Klasa* REALIZUJSZABLONFAKTURY();
const Klasa* STRUKTURASZABLONU();
const Klasa* ZESTAWIENIEABONAMENTOW();
const Klasa* ZESTAWIENIESZABLONOWFAKTUR();
const Klasa* ZESTAWIENIEZALEGLYCHABONAMENTOW();
}
