// Deleting every record of a key, as a subscription's customers, history and header are deleted.
#pragma once

#include <string_view>

#include "host/runtime/value.h"

// Seeks the key in that order of the table (a work area of its own) and deletes the record found,
// until the seek finds none. False when a deletion was refused or the record just deleted came back;
// the records deleted before it stay deleted.
bool usunRekordyKlucza(std::string_view alias, int porzadek, const Value& klucz);
