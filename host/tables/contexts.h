// Table contexts: nest, and leave the caller's work area, position and lock as they were.
#pragma once

#include <optional>
#include <string_view>

#include "host/runtime/value.h"

struct KONTEKSTZBIORU {
    static bool otworz(std::string_view alias, std::optional<int> order, const Value& key);
    static bool otworzDoZapisu(std::string_view alias, std::optional<int> order, const Value& key);
    static void zamknij();
    static bool istnieje(std::string_view alias, std::optional<int> order, const Value& key);
};
