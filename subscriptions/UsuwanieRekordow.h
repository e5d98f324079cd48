// Deleting every record of a key, as a subscription's customers, history and header are deleted. The
// caller holds the transaction that makes the deletion whole: a false answer means that it is to be
// rolled back.
#pragma once

#include <string_view>

#include "host/runtime/value.h"

// Seeks the key in that order of the table (a work area of its own) and deletes the record found,
// until the seek finds none. False when a deletion was refused or the record just deleted came back;
// the records deleted before it stay deleted.
bool usunRekordyKlucza(std::string_view alias, int porzadek, const Value& klucz);
// Deletes every record of that subscription number in the table (ABONR, ABON or ABONH). False when
// another workstation held one of them, which then stays with the others not reached.
bool usunRekordyAbonamentu(std::string_view alias, const Value& numer);
// The message of a subscription's deletion that could not be completed, and so left everything.
std::string nieUsunietoAbonamentu(const std::string& nazwa);
