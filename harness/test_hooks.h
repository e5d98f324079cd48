// Hooks that tests use to put the host into a state a user could not reach directly.
#pragma once

#include <string>

// Marks an invoice number as taken although no stored invoice has it (table NUMERYZ).
void oznaczNumerZajety(int rok, const std::string& symbol, int miesiac, long numer);
