// Hooks that tests use to put the host into a state a user could not reach directly, and to see
// what an operation left behind.
#pragma once

#include <string>
#include <vector>

// Marks an invoice number as taken although no stored invoice has it (table NUMERYZ).
void oznaczNumerZajety(int rok, const std::string& symbol, int miesiac, long numer);

// What the current session has left behind, one line each: record locks and multi-user sections
// still held, queries and table contexts still open, and work areas still open other than the
// allowed ones.
std::vector<std::string> przecieki(const std::vector<int>& dozwoloneObszary = {});
