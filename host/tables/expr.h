// Column callbacks of table browsers: a field, or a small expression over the current record.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "host/runtime/value.h"

// The value of a column for the record drawn, read from the current work area when called.
using BlokPola = std::function<Value()>;

// What BLOKPOLA makes (held in a BlokPola): the value, and the field it shows when its text is one
// field's name ("" for an expression), so that a browser can draw the value as its field is defined.
struct KolumnaPola {
    std::function<Value()> wartosc;
    std::string pole;
    Value operator()() const { return wartosc(); }
};

// A host function that expressions may call by name (letter case ignored), given the values of its
// arguments. The library that owns the function registers it, before any text calling it is parsed.
using FunkcjaWyrazenia = std::function<Value(const ValueList&)>;
void zarejestrujFunkcjeWyrazenia(const std::string& nazwa, std::size_t liczbaArgumentow, FunkcjaWyrazenia f);

// A field name or an expression text: field names, number and quoted text literals, IF, Empty,
// Date, the registered host functions, == != < > <= >=, !, .AND., .OR., + and - (date minus date
// gives days). The text is parsed here, once, so a bad text fails now (RuntimeError) and not when a
// row is drawn. The type letter ("C", "N", "D", "UN2", ...) is the column's display type and does not
// change the value.
BlokPola BLOKPOLA(const std::string& text, const std::optional<std::string>& type = std::nullopt);
