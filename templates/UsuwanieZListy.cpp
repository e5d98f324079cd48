/*
 * Reports a refused deletion with the list's record pointer unmoved, or steps off the deleted
 * record before confirming.
 */
#include "templates/UsuwanieZListy.h"

#include "host/runtime/messages.h"
#include "host/tables/tables.h"

void poUsunieciuZListy(int obszar, bool usuniety, const std::string& potwierdzenie, const std::string& odmowa) {
    DbSelect(obszar);
    if (!usuniety) {
        Niepowodzenie(odmowa);
        return;
    }
    DbSkip(1);
    if (Eof()) DbGoBottom();
    POWIADOMIENIE(potwierdzenie);
}
