/*
 * Joins both parts at fixed widths, so keys sort by name, then by number.
 */
#include "subscriptions/KluczKontrahenta.h"

#include "host/runtime/value.h"
#include "host/tables/catalogue.h"

std::string kluczKontrahenta(std::string_view nazwaSkr, double numer) {
    return padRight(nazwaSkr, static_cast<std::size_t>(NAZWA_SKR_WIDTH)) + Str(numer, 10);
}
