// The library entry: the table of the module's exported class functions.
#pragma once

#include <string>
#include <vector>

#include "host/runtime/classes.h"

// The module's class of that name, made once; nullptr for a name that is not one of its classes.
const Klasa* klasaModulu(const std::string& nazwa);
// The names of the module's classes.
const std::vector<std::string>& nazwyKlasModulu();

// Each class function returns its class, made on the first call under the class lock.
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
