/*
 * Seeks afresh after each deletion instead of skipping onward, so the loop never depends on where
 * a deletion leaves the cursor.
 */
#include "subscriptions/UsuwanieRekordow.h"

#include "host/tables/guards.h"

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
