/*
 * Compares, queries, writes and reads a document key; `zapisz` and `zRekordu` act on the current
 * record, so the caller selects it first.
 */
#include "host/biblioteki/KluczDokumentu.h"

// "FV " equals "FV", but a leading blank makes a difference.
bool KluczDokumentu::operator==(const KluczDokumentu& k) const {
    return numer == k.numer && rok == k.rok && miesiac == k.miesiac && trimRight(symbol) == trimRight(k.symbol);
}

ValueList KluczDokumentu::wartosci() const { return {Value(rok), Value(symbol), Value(miesiac), Value(numer)}; }

// Placeholders {1} to {4} rely on the order of `wartosci`; change both together.
Zapytanie KluczDokumentu::zapytanie(std::string_view tabela) const {
    return Zapytanie("FROM " + std::string(tabela) + " WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}",
                     wartosci());
}

void KluczDokumentu::zapisz(std::string_view poleNumeru) const {
    FieldPut("ROK", rok);
    FieldPut("SYMBOL", symbol);
    FieldPut("MIESIAC", miesiac);
    FieldPut(poleNumeru, numer);
}

KluczDokumentu KluczDokumentu::zRekordu() {
    return {static_cast<int>(FieldGet("ROK").number()), FieldGet("SYMBOL").text(),
            static_cast<int>(FieldGet("MIESIAC").number()), static_cast<long>(FieldGet("NUMER").number())};
}
