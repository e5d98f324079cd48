/*
 * Passes the table operations on to the single host::Tables instance, most of them to its current
 * work area. That area is looked up anew at each call and kept nowhere here, so a DbSelect
 * redirects the calls that come after it. FieldPutByKey works from the catalogue and the session
 * instead, and NetErr reads a flag of the host state.
 */
#include "host/tables/common_functions.h"

#include "host/runtime/host.h"
#include "host/tables/catalogue.h"
#include "host/tables/table_state.h"

namespace {
host::Tables& T() { return host::Tables::instance(); }
host::WorkArea& current() { return T().current(); }
}  // namespace

int OTWORZZBIOR(std::string_view alias) { return T().open(alias).number(); }

// Closes the current area alone, whatever the argument; with no area current it does nothing.
void ZamknijZbior(std::optional<bool>) {
    if (auto w = T().currentOrNull()) T().closeArea(w->number());
}

void DbSelect(int number) { T().select(number); }
int DbSelect() { return T().currentNumber(); }
bool DbSeek(const Value& key) { return current().seek(key); }
void DbSkip(long n) { current().skip(n); }
void DbGoTop() { current().goTop(); }
void DbGoBottom() { current().goBottom(); }
void DbGoto(long recno) { current().goTo(recno); }
bool Eof() { return current().eof(); }
long RecNo() { return current().recNo(); }
long RecCount() { return current().recCount(); }
void OrdSetFocus(int order) { current().setOrder(order); }
void DbSetFilter(const std::string& c, const ValueList& v) { current().setFilter(c, v); }
void DbClearFilter() { current().clearFilter(); }
bool IsSQL() { return current().isSql(); }
Value FieldGet(std::string_view f) { return current().get(f); }
void FieldPut(std::string_view f, const Value& v) { current().put(f, v); }
// Hands the value on as an rvalue, so a caller that passes std::move(x) must not rely on what x
// holds afterwards.
void FieldPut(std::string_view f, Value&& v) { current().put(f, std::move(v)); }
int FieldPos(std::string_view f) { return current().fieldPos(f); }
void FieldsRead(const std::vector<std::string_view>& f) { current().readFields(f); }

std::optional<bool> FieldPutByKey(std::string_view alias, int order, const Value& key, std::string_view field,
                                  const Value& value) {
    // Needs the table's catalogue entry and the session only: the current work area is neither
    // consulted nor changed here.
    return host::writeFieldByKey(T().session(), host::Catalogue::instance().get(alias), order, key, field, value);
}

bool RECAPPEND() { return current().append(); }
bool RECLOCK() { return current().lock(); }
void FORCERECLOCK() { current().forceLock(); }
void RECUNLOCK() { current().unlock(); }
bool USUNREKORD() { return current().remove(); }
bool NetErr() { return hostState().lastWriteFailed; }
