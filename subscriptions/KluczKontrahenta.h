// The customer key of the subscription customers and of their history (order 3 of ABON and ABONH).
#pragma once

#include <string>
#include <string_view>

// The short name at the full width of the customer table's field (an untrimmed name stays as it
// is, a trimmed one is padded back), then the subscription number right-aligned in 10 characters.
std::string kluczKontrahenta(std::string_view nazwaSkr, double numer);
