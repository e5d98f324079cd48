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

RodzajObszaru::RodzajObszaru(const std::string& alias, bool sql) : przed_(Catalogue::instance().get(alias)) {
    TableDef inny = przed_;
    inny.sql = sql;
    Catalogue::instance().add(std::move(inny));
}

RodzajObszaru::~RodzajObszaru() { Catalogue::instance().add(przed_); }
