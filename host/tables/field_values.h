// Field values as the engine stores, reads and compares them; internal to host/tables.
#pragma once

#include "host/runtime/value.h"
#include "host/tables/schema.h"

namespace host {

class Statement;

// What a field holds in a blank record (and at end of file).
Value blankValue(const FieldDef& field);
// A value as the column stores it: fixed-width text padded, nothing as the field's blank.
Value storable(const FieldDef& field, const Value& value);
// The same, into `into`, whose text keeps its storage when it holds one.
void storeInto(Value& into, const FieldDef& field, const Value& value);
// Whether a stored value is the field's blank, as `blank` is.
bool sameAsBlank(const Value& value, const Value& blank);
// The value of a column of the current row.
Value columnValue(const FieldDef& field, const Statement& st, int column);
// The same, into `into`, whose text keeps its storage when it holds one.
void loadColumn(Value& into, const FieldDef& field, const Statement& st, int column);
// Equality of stored values; trailing blanks never count.
bool sameStored(const Value& a, const Value& b);

}  // namespace host
