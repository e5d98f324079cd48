#include "harness/test_hooks.h"

#include "host/biblioteki/document_key.h"
#include "host/tables/guards.h"

void oznaczNumerZajety(int rok, const std::string& symbol, int miesiac, long numer) {
    OtwartyZbior z("NUMERYZ");
    if (RECAPPEND()) {
        KluczDokumentu{rok, symbol, miesiac, numer}.zapisz();
        RECUNLOCK();
    }
}
