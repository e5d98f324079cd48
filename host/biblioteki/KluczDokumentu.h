// The document key of a warehouse document (an invoice): its query and its fields.
#pragma once

#include <string>
#include <string_view>

#include "host/runtime/value.h"
#include "host/tables/tables.h"

// Year, three-character symbol, month (0 when the numbering is yearly) and number.
struct KluczDokumentu {
    int rok = 0;
    std::string symbol = "   ";
    int miesiac = 0;
    long numer = 0;

    // The same document: symbols compare without their trailing blanks, as keys do.
    bool operator==(const KluczDokumentu& k) const;
    // The values of the key's query placeholders, in their order: year, symbol, month, number.
    ValueList wartosci() const;
    // The document's records in a table keyed by the document key (OBROTYD, its lines in OBROTYP);
    // while the query lives, its first record is current when it found any.
    Zapytanie zapytanie(std::string_view tabela = "OBROTYD") const;
    // Writes the key into the current record: ROK, SYMBOL, MIESIAC and the number into `poleNumeru`
    // (NUMER, or NUMER_D where a table keeps a number of its own beside the document's).
    void zapisz(std::string_view poleNumeru = "NUMER") const;
    // The key of the current record: its ROK, SYMBOL, MIESIAC and NUMER.
    static KluczDokumentu zRekordu();
};
