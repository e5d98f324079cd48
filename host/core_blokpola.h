// The common functions library's column blocks: a column callback from a field name or from an
// expression text, evaluated on the current record of the current work area.
#pragma once

#include <functional>
#include <string>

#include "host/core_typy.h"
#include "host/value.h"

// A field name gives that field's value; any other text is an expression of field names, number
// and quoted text literals, .T. and .F., IF (IIF), Empty, Date, the registered functions, the
// comparisons == = != <> # < > <= >=, ! .NOT. .AND. .OR., + - * / (date minus date: days). The
// text is parsed at once (a syntax error is a RuntimeError); the type letter is recorded only.
BlokKolumny BLOKPOLA(const std::string& poleLubWyrazenie, const std::string& typ = "");
// Evaluates an expression text once.
Value obliczWyrazenie(const std::string& wyrazenie);
// A function that expressions may call by name (names compare without case).
void zarejestrujFunkcjeWyrazen(const std::string& nazwa, std::function<Value(const ValueList&)> funkcja);
