#include "tests/fixture.h"

void HostTest::SetUp() {
    resetHost();
    setToday(Date());
    Tables::instance().openDatabase("");
}

void HostTest::TearDown() {
    Tables::instance().close();
    resetHost();
    setToday(Date());
}

void HostTest::expectNoLeaks(const std::vector<int>& allowedAreas) {
    auto leaks = Tables::instance().leaks(allowedAreas);
    for (const auto& l : leaks) ADD_FAILURE() << l;
}

long dodajRekord(const char* table, const std::vector<std::pair<const char*, Value>>& fields) {
    int before = DbSelect();
    OTWORZZBIOR(table);
    if (!RECAPPEND()) throw RuntimeError(std::string("append refused on ") + table);
    for (const auto& [f, v] : fields) FieldPut(f, v);
    long r = RecNo();
    RECUNLOCK();
    ZamknijZbior();
    DbSelect(before);
    return r;
}

std::vector<std::map<std::string, Value>> rekordy(const char* table) {
    std::vector<std::map<std::string, Value>> out;
    int before = DbSelect();
    OTWORZZBIOR(table);
    OrdSetFocus(0);
    const TableDef& def = Tables::instance().current().def();
    for (DbGoTop(); !Eof(); DbSkip()) {
        std::map<std::string, Value> r;
        for (const auto& f : def.fields) r[f.name] = FieldGet(f.name);
        out.push_back(std::move(r));
    }
    ZamknijZbior();
    DbSelect(before);
    return out;
}
