// The tables of the catalogue, by library.
#pragma once

#include "host/tables/tables.h"

// The customer short name, the key of the customer table, is this wide wherever it is stored.
constexpr int NAZWA_SKR_WIDTH = 15;

void registerModuleTables(Catalogue& c);
void registerHostTables(Catalogue& c);
// Reference data of the host: payment and transport forms, currencies and rates, VAT rates, ...
void registerReferenceTables(Catalogue& c);
