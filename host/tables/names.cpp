/*
 * Folds ASCII letters for comparing names and builds the quoted names and key column names put
 * into SQL text; bytes outside a to z pass through unchanged, whatever the locale.
 */
#include "host/tables/names.h"

namespace host {

namespace {
// Names are ASCII: only its letters have a case.
char upperChar(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

std::string upperAscii(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = upperChar(c);
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (upperChar(a[i]) != upperChar(b[i])) return false;
    return true;
}

std::string quoteIdent(std::string_view s) {
    std::string out;
    out.reserve(s.size() + 2);
    out.append(1, '"').append(s).append(1, '"');
    return out;
}

// Orders count from 1, so order 2 gives _k2.
std::string keyColumn(int order) { return "_k" + std::to_string(order); }

}  // namespace host
