// Names of tables and fields as the engine compares and writes them; internal to host/tables.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string upperAscii(std::string_view s);
// Names match whatever their case.
bool sameName(std::string_view a, std::string_view b);
// A name as an SQL identifier.
std::string quoteIdent(std::string_view s);
// The column that holds the key of order n.
std::string keyColumn(int order);

}  // namespace host
