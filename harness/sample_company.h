// The sample company that the tests and the demo share: a small VAT-paying IT services company in
// Kraków with its customers, services and goods, reference data and invoice templates.
#pragma once

#include "host/runtime/value.h"

// Writes the company into the open (empty) database and sets its public variables. Exchange-rate tables are
// published on the working days of the four weeks up to `dzien`.
void zbudujPrzykladowaFirme(Date dzien = Today());

// Only the company's public variables, for a database that was built earlier.
void ustawZmiennePrzykladowejFirmy();

// Names of the sample templates: domestic net prices, gross prices with an exempt line, euro.
inline constexpr const char* SZABLON_OBSLUGA = "Obsługa informatyczna";
inline constexpr const char* SZABLON_SZKOLENIE = "Szkolenie z kawą";
inline constexpr const char* SZABLON_EUR = "Wsparcie EUR";
