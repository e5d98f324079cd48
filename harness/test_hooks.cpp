#include "harness/test_hooks.h"

#include "host/tables/tables.h"

void oznaczNumerZajety(int rok, const std::string& symbol, int miesiac, long numer) {
    const int poprzedni = DbSelect();
    OTWORZZBIOR("NUMERYZ");
    if (RECAPPEND()) {
        FieldPut("ROK", rok);
        FieldPut("SYMBOL", symbol);
        FieldPut("MIESIAC", miesiac);
        FieldPut("NUMER", numer);
        RECUNLOCK();
    }
    ZamknijZbior();
    DbSelect(poprzedni);
}
