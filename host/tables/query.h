// Query and condition texts of the common functions library: "FROM <table> WHERE <field>={n}
// [AND <field>={m} ...]", parsed here and run with their values bound, never spliced into SQL.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "host/runtime/value.h"

namespace host {

// The parsed form of a query or condition text.
struct ParsedQuery {
    std::string table;                                      // empty for a bare condition
    std::vector<std::pair<std::string, Value>> conditions;  // field = value, all ANDed
};
ParsedQuery parseQuery(const std::string& text, const ValueList& values);

// The record numbers of the matches of a parsed query, in record-number order.
std::vector<long> runQuery(const ParsedQuery& q, bool firstOnly);
// How SQLite finds those matches: the steps of its plan for that SELECT, as EXPLAIN QUERY PLAN gives
// them ("SEARCH ... USING INDEX ..."); nothing when no record can match.
std::vector<std::string> queryPlan(const ParsedQuery& q);

}  // namespace host
