// The common functions library's table operations, on the current work area of the current session,
// and its queries.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"

int OTWORZZBIOR(std::string_view alias);
void ZamknijZbior(std::optional<bool> all = std::nullopt);
void DbSelect(int number);
int DbSelect();
bool DbSeek(const Value& key);
void DbSkip(long n = 1);
void DbGoTop();
void DbGoBottom();
void DbGoto(long recno);
bool Eof();
long RecNo();
long RecCount();
void OrdSetFocus(int order);
void DbSetFilter(const std::string& condition, const ValueList& values = {});
void DbClearFilter();
bool IsSQL();
Value FieldGet(std::string_view field);
void FieldPut(std::string_view field, const Value& value);
void FieldPut(std::string_view field, Value&& value);
int FieldPos(std::string_view field);
// Reads these fields of the current record at once, where they are not read yet.
void FieldsRead(const std::vector<std::string_view>& fields);
// Writes one field, which no index holds, of the first record of the table whose key in `order` is
// `key`, under that record's lock and without reading it: nothing when there is no such record, else
// whether the lock was taken and the write made.
std::optional<bool> FieldPutByKey(std::string_view alias, int order, const Value& key, std::string_view field,
                                  const Value& value);

bool RECAPPEND();
bool RECLOCK();
void FORCERECLOCK();
void RECUNLOCK();
bool USUNREKORD();
// True when the last append, write or XQLDELETE of this session was refused: an append or a write by
// a key or a trigger of the database, an XQLDELETE because another session held one of its matches.
// A failure of the database itself is not a refusal: it throws DatabaseError.
bool NetErr();

// Queries: "FROM <table> WHERE <field>={n} [AND <field>={m} ...]".
bool XQL(const std::string& query, const ValueList& values = {});
bool XQLNEXT();
void XQLCLOSE();
bool XQLEXISTS(const std::string& query, const ValueList& values = {});
// The number of records deleted; a match that another session holds is left, and NetErr() says so.
long XQLDELETE(const std::string& query, const ValueList& values = {});
std::string XQLPARSE(const std::string& condition, const ValueList& values = {});
