#include "subscriptions/UsuwanieRekordow.h"

#include "host/tables/guards.h"
#include "host/tables/tables.h"

bool usunRekordyKlucza(std::string_view alias, int porzadek, const Value& klucz) {
    OtwartyZbior zbior(alias);
    OrdSetFocus(porzadek);
    long usuniety = 0;
    while (DbSeek(klucz)) {
        const long rekord = RecNo();
        if (rekord == usuniety || !USUNREKORD()) return false;
        usuniety = rekord;
    }
    return true;
}

bool usunRekordyAbonamentu(std::string_view alias, const Value& numer) {
    const std::string zapytanie = "FROM " + std::string(alias) + " WHERE NUMER={1}";
    XQLDELETE(zapytanie, {numer});
    // A deletion that the database ignored leaves its record as surely as a refused one.
    return !NetErr() && !XQLEXISTS(zapytanie, {numer});
}

std::string nieUsunietoAbonamentu(const std::string& nazwa) {
    return "Nie udało się usunąć abonamentu \"" + trim(nazwa) +
           "\": nic nie zostało usunięte. Część jego danych jest w tej chwili zablokowana przez innego "
           "użytkownika; spróbuj ponownie za chwilę.";
}
