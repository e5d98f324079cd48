// Hooks that tests use to put the host into a state a user could not reach directly, and to see
// what an operation left behind.
#pragma once

#include <string>
#include <vector>

#include "host/tables/tables.h"

// Marks an invoice number as taken although no stored invoice has it (table NUMERYZ).
void oznaczNumerZajety(int rok, const std::string& symbol, int miesiac, long numer);

// What the current session has left behind, one line each: record locks and multi-user sections
// still held, queries and table contexts still open, and work areas still open other than the
// allowed ones.
std::vector<std::string> przecieki(const std::vector<int>& dozwoloneObszary = {});

// While the guard lives the table is reached as the kind of work area given (an SQL work area or a
// table), whatever the catalogue declares; work areas ask for their kind when they are used, so the
// guard outlives the ones opened under it.
class RodzajObszaru {
public:
    RodzajObszaru(const std::string& alias, bool sql);
    ~RodzajObszaru();
    RodzajObszaru(const RodzajObszaru&) = delete;
    RodzajObszaru& operator=(const RodzajObszaru&) = delete;

private:
    TableDef przed_;
};
