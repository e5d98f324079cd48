#include "host/tables/query.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <tuple>
#include <unordered_map>

#include "host/runtime/host.h"
#include "host/tables/common_functions.h"
#include "host/tables/field_values.h"
#include "host/tables/names.h"
#include "host/tables/table_state.h"

namespace host {

namespace {

// Number literals are whole numbers and decimals of at most this many characters, below this size:
// what a double holds exactly enough to be compared with a stored field.
constexpr std::size_t MAX_NUMBER_LITERAL = 32;
constexpr double MAX_NUMBER = 1e15;
// Placeholders are {1} to {9999}.
constexpr std::size_t MAX_PLACEHOLDER_DIGITS = 4;

void skipBlanks(const std::string& s, std::size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// A word counts only when no name character follows it, so FROM is not found in FROMAGE. After a
// refusal i has moved past blanks at most, and the caller can try something else at the same
// place.
bool takeWord(const std::string& s, std::size_t& i, const char* word) {
    skipBlanks(s, i);
    const std::size_t n = std::strlen(word);
    if (s.size() - i < n || !sameName(std::string_view(s).substr(i, n), word)) return false;
    if (i + n < s.size() && isNameChar(s[i + n])) return false;
    i += n;
    return true;
}

std::string takeName(const std::string& s, std::size_t& i) {
    skipBlanks(s, i);
    const std::size_t b = i;
    while (i < s.size() && isNameChar(s[i])) ++i;
    if (b == i) throw RuntimeError("query: a name expected at " + std::to_string(b) + " in " + s);
    return s.substr(b, i - b);
}

// The number of a placeholder {n}.
int takePlaceholder(const std::string& s, std::size_t& i) {
    const std::size_t e = s.find('}', i);
    if (e == std::string::npos) throw RuntimeError("query: unclosed placeholder in " + s);
    // i stands on the opening brace: with {12} at position 5, e is 8 and substr(6, 2) gives the
    // digits.
    const std::string digits = s.substr(i + 1, e - i - 1);
    if (digits.empty() || digits.size() > MAX_PLACEHOLDER_DIGITS ||
        digits.find_first_not_of("0123456789") != std::string::npos)
        throw RuntimeError("query: bad placeholder {" + digits + "} in " + s);
    i = e + 1;
    return std::atoi(digits.c_str());
}

// Entered with i on the opening quote and left with i just after the closing one. A doubled quote
// inside stands for one, so 'a''b' gives a'b.
Value takeText(const std::string& s, std::size_t& i) {
    std::string out;
    ++i;
    for (;;) {
        if (i >= s.size()) throw RuntimeError("query: unclosed text in " + s);
        if (s[i] == '\'') {
            if (i + 1 < s.size() && s[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            ++i;
            return Value(out);
        }
        out += s[i++];
    }
}

// There is no exponent and no plus sign: 12.5e3 is read as 12.5, and parseShape then refuses the
// e3 left over.
Value takeNumber(const std::string& s, std::size_t& i) {
    const std::size_t b = i;
    auto digits = [&] {
        const std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i > from;
    };
    if (s[i] == '-') ++i;
    const bool whole = digits();
    // The point is stepped over even when no digit follows, so both 5. and .5 are numbers, while a
    // lone minus or point is refused below.
    const bool fraction = i < s.size() && s[i] == '.' && (++i, digits());
    if (!whole && !fraction) throw RuntimeError("query: a value expected at " + s.substr(b));
    const std::string text = s.substr(b, i - b);
    // A text that is too long becomes infinity, so the one range test below refuses it too; that
    // test is written negated so that a NaN would also fail it.
    const double n = text.size() <= MAX_NUMBER_LITERAL ? std::strtod(text.c_str(), nullptr) : HUGE_VAL;
    if (!(std::fabs(n) < MAX_NUMBER))
        throw RuntimeError("query: the number " + text.substr(0, 40) + " is out of range");
    return Value(n);
}

// A query text as parsed once: its table and its conditions, each a field and a literal value or the
// number of the placeholder that gives it.
struct QueryShape {
    struct Condition {
        std::string field;
        int placeholder = 0;  // 0: the literal
        Value literal;
    };
    std::string table;
    std::vector<Condition> conditions;
};

// The first character decides the kind of value; whatever is neither a brace nor a quote must be a
// number, so a bare word fails in takeNumber.
void takeValue(const std::string& s, std::size_t& i, QueryShape::Condition& c) {
    skipBlanks(s, i);
    if (i >= s.size()) throw RuntimeError("query: a value expected in " + s);
    if (s[i] == '{')
        c.placeholder = takePlaceholder(s, i);
    else if (s[i] == '\'')
        c.literal = takeText(s, i);
    else
        c.literal = takeNumber(s, i);
}

// Both parts are optional. Without FROM the table stays empty, which XQLPARSE relies on; without
// WHERE there are no conditions, and runQuery then finds every record of the table.
QueryShape parseShape(const std::string& text) {
    QueryShape q;
    std::size_t i = 0;
    if (takeWord(text, i, "FROM")) q.table = takeName(text, i);
    skipBlanks(text, i);
    if (i < text.size()) {
        if (!takeWord(text, i, "WHERE")) throw RuntimeError("query: WHERE expected in " + text);
        do {
            QueryShape::Condition c;
            c.field = takeName(text, i);
            skipBlanks(text, i);
            if (i < text.size() && text[i] == '=') {
                ++i;
                // = and == mean the same.
                if (i < text.size() && text[i] == '=') ++i;
            } else {
                throw RuntimeError("query: = expected after " + c.field);
            }
            takeValue(text, i, c);
            q.conditions.push_back(std::move(c));
        } while (takeWord(text, i, "AND"));
        skipBlanks(text, i);
        if (i < text.size()) throw RuntimeError("query: unexpected text at " + text.substr(i));
    }
    return q;
}

// Query texts are mostly the program's own and few: each is parsed once, up to this many of them.
constexpr std::size_t MAX_SHAPES = 512;

// The reference holds only until a later call clears a full cache, so callers copy what they need
// first, as parseQuery does. A text that fails to parse throws before the cache is touched. Texts
// with placeholders share one entry whatever their values, while differing literals take one each.
const QueryShape& shapeOf(const std::string& text) {
    static std::unordered_map<std::string, QueryShape> shapes;
    if (auto it = shapes.find(text); it != shapes.end()) return it->second;
    QueryShape q = parseShape(text);
    if (shapes.size() >= MAX_SHAPES) shapes.clear();
    return shapes.emplace(text, std::move(q)).first->second;
}

std::string literal(const Value& v) {
    if (v.isNumber()) {
        if (!(std::fabs(v.number()) < MAX_NUMBER)) throw RuntimeError("query: the number is out of range");
        // Stripping zeros relies on a decimal point being in the text: 100.000000 ends as 100,
        // whereas a bare 100 would end as 1.
        std::string t = trim(Str(v.number(), 0, 6));
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
    }
    // storeInto turns a number written for a logical field back into a logical.
    if (v.isLogical()) return v.logical() ? "1" : "0";
    const std::string t = v.isNil()    ? std::string()
                          : v.isDate() ? v.date().text()
                          : v.isText() ? v.text()
                                       : v.display();
    std::string out(1, '\'');
    // Quotes are doubled here just as takeText undoes them, so the text can be parsed again.
    out.append(replaceAll(t, "'", "''")).append(1, '\'');
    return out;
}

// How the indexed key column of an order finds the matches of a query.
struct KeyUse {
    int order = 0;          // 0: no order fits, the fields themselves are compared
    std::size_t parts = 0;  // its leading parts that condition fields give
    bool whole = false;     // those are all its parts: the key is the matches' key
};

// The order whose key is made of condition fields only, covering the most of them, whose values all
// fit their key parts exactly: its key column then finds the matches. Else the order whose key
// begins with the most such fields: the matches lie in the range of keys that begin so.
KeyUse keyOrderFor(const TableDef& def, const std::vector<bool>& named, const std::vector<Value>& values) {
    KeyUse whole, prefix;
    for (std::size_t o = 0; o < def.orders.size(); ++o) {
        const auto& parts = def.orders[o].parts;
        std::size_t given = 0;
        while (given < parts.size()) {
            const KeyPart& p = parts[given];
            const auto i = static_cast<std::size_t>(p.index);
            if (!named[i] || !fitsKeyPart(def.fields[i], p, values[i])) break;
            ++given;
        }
        const int order = static_cast<int>(o + 1);
        if (given == parts.size() && given > whole.parts)
            whole = {order, given, true};
        else if (given < parts.size() && given > prefix.parts)
            prefix = {order, given, false};
    }
    return whole.order ? whole : prefix;
}

// The SELECT of the record numbers whose key in `use` (when it has an order) and whose `compared`
// fields are the values bound, in that order; made once for each such shape. A key's beginning is
// a range: from it up to it followed by a byte that no UTF-8 text holds.
const std::string& selectSql(const TableDef& def, const KeyUse& use, const std::vector<int>& compared, bool firstOnly) {
    using Shape = std::tuple<const TableDef*, int, bool, std::vector<int>, bool>;
    static std::map<Shape, std::string> made;
    Shape shape{&def, use.order, use.whole, compared, firstOnly};
    if (auto it = made.find(shape); it != made.end()) return it->second;
    std::string where;
    if (use.order > 0) {
        const std::string k = keyColumn(use.order);
        where = use.whole ? k + "=?" : k + ">=? AND " + k + "<?";
    }
    for (int idx : compared) {
        const FieldDef& f = def.fields[static_cast<std::size_t>(idx)];
        where += where.empty() ? "" : " AND ";
        // With a key, an index of a field (a year, say) must not look better to SQLite than the key.
        if (f.type == 'C' || f.type == 'M')
            where += "rtrim(" + quoteIdent(f.name) + ",' ')=?";
        else
            where += (use.order > 0 ? "+" : "") + quoteIdent(f.name) + "=?";
    }
    std::string sql = "SELECT _recno FROM " + quoteIdent(def.name);
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY _recno";
    if (firstOnly) sql += " LIMIT 1";
    return made.emplace(std::move(shape), std::move(sql)).first->second;
}

// The beginning of the key in the order that `use` names: its given parts, without trailing blanks
// (a record whose further parts are blank has a key cut there).
std::string keyBeginning(const TableDef& def, const KeyUse& use, const std::vector<Value>& values) {
    const auto& parts = def.orders[static_cast<std::size_t>(use.order - 1)].parts;
    std::string key;
    for (std::size_t n = 0; n < use.parts; ++n) {
        const auto i = static_cast<std::size_t>(parts[n].index);
        encodeKeyPart(key, def.fields[i], parts[n], values[i]);
    }
    return trimRight(key);
}

}  // namespace

// Placeholders count from 1, so {2} takes values[1], and one may be used several times. A given
// value is never read as query text. Field names are not checked here but in runQuery.
ParsedQuery parseQuery(const std::string& text, const ValueList& values) {
    const QueryShape& shape = shapeOf(text);
    ParsedQuery q;
    q.table = shape.table;
    q.conditions.reserve(shape.conditions.size());
    for (const auto& c : shape.conditions) {
        if (c.placeholder == 0) {
            q.conditions.emplace_back(c.field, c.literal);
            continue;
        }
        if (c.placeholder < 1 || c.placeholder > static_cast<int>(values.size()))
            throw RuntimeError("query: no value for {" + std::to_string(c.placeholder) + "}");
        q.conditions.emplace_back(c.field, values[static_cast<std::size_t>(c.placeholder - 1)]);
    }
    return q;
}

namespace {

// The SELECT of a query's matches and its values in their order; nothing when no record can match.
struct Select {
    const std::string* sql = nullptr;
    std::vector<Value> values;  // texts are bound as texts
};

std::optional<Select> selectOf(const ParsedQuery& q, bool firstOnly) {
    const TableDef& def = Catalogue::instance().get(q.table);
    std::vector<Value> values(def.fields.size());
    std::vector<bool> named(def.fields.size(), false);
    for (const auto& [field, value] : q.conditions) {
        const int fi = def.fieldIndex(field);
        if (fi < 0) throw RuntimeError(def.name + " has no field " + field);
        const auto idx = static_cast<std::size_t>(fi);
        const FieldDef& f = def.fields[idx];
        // A text wider than its field is in no record.
        if (f.type == 'C' && value.isText() && textWidth(trimRight(value.text())) > static_cast<std::size_t>(f.width))
            return std::nullopt;
        Value v = storable(f, value);
        if (named[idx] && !(values[idx] == v)) return std::nullopt;
        values[idx] = std::move(v);
        named[idx] = true;
    }
    const KeyUse use = keyOrderFor(def, named, values);
    // The named fields that the key does not cover; a key's beginning only narrows the search, as
    // different values may begin alike once their blanks are cut, so every named field is compared.
    std::vector<int> compared;
    {
        std::vector<bool> covered(def.fields.size(), false);
        if (use.whole)
            for (const auto& p : def.orders[static_cast<std::size_t>(use.order - 1)].parts)
                covered[static_cast<std::size_t>(p.index)] = true;
        for (std::size_t idx = 0; idx < def.fields.size(); ++idx)
            if (named[idx] && !covered[idx]) compared.push_back(static_cast<int>(idx));
    }
    Select out;
    out.sql = &selectSql(def, use, compared, firstOnly);
    if (use.whole) {
        out.values.emplace_back(recordKey(def, use.order, values));
    } else if (use.order > 0) {
        const std::string from = keyBeginning(def, use, values);
        out.values.emplace_back(from);
        out.values.emplace_back(from + '\xff');
    }
    for (int idx : compared) {
        Value& v = values[static_cast<std::size_t>(idx)];
        const char type = def.fields[static_cast<std::size_t>(idx)].type;
        out.values.push_back(type == 'C' || type == 'M' ? Value(trimRight(v.text())) : std::move(v));
    }
    return out;
}

void bindAll(Statement& st, const std::vector<Value>& values) {
    int n = 1;
    for (const Value& v : values) {
        if (v.isText())
            st.bindText(n++, v.text());
        else
            st.bind(n++, v);
    }
}

}  // namespace

std::vector<long> runQuery(const ParsedQuery& q, bool firstOnly) {
    Session& s = Tables::instance().session();
    s.writeDeferred(Catalogue::instance().get(q.table));
    s.endCursorsForRead(nullptr);
    const std::optional<Select> select = selectOf(q, firstOnly);
    if (!select) return {};
    auto st = s.statement(*select->sql);
    bindAll(*st, select->values);
    std::vector<long> out;
    while (st->step()) out.push_back(static_cast<long>(st->integer(0)));
    return out;
}

std::vector<std::string> queryPlan(const ParsedQuery& q) {
    const std::optional<Select> select = selectOf(q, false);
    if (!select) return {};
    Session& s = Tables::instance().session();
    s.endCursorsForRead(nullptr);
    auto st = s.statement("EXPLAIN QUERY PLAN " + *select->sql);
    bindAll(*st, select->values);
    std::vector<std::string> out;
    while (st->step()) out.emplace_back(st->text(3));
    return out;
}

}  // namespace host

// ---- the common functions library's queries ----

namespace {
host::Tables& T() { return host::Tables::instance(); }
}  // namespace

// The query runs before a work area is opened, so a false result leaves no area and no frame
// behind, and XQLCLOSE must be called only after a true one.
bool XQL(const std::string& query, const ValueList& values) {
    const host::ParsedQuery q = host::parseQuery(query, values);
    if (q.table.empty()) throw RuntimeError("query without FROM: " + query);
    std::vector<long> found = host::runQuery(q, false);
    if (found.empty()) return false;
    // Read before the open, so that the failure path and the frame both know which work area to go
    // back to.
    const int previous = T().currentNumber();
    host::WorkArea& wa = T().open(q.table);
    try {
        wa.setMatches(std::move(found));
    } catch (...) {
        // No frame owns the new area yet, so it has to be closed here.
        T().closeArea(wa.number());
        T().select(previous);
        throw;
    }
    T().pushFrame(wa.number(), previous, true);
    return true;
}

bool XQLNEXT() {
    const int idx = T().topFrame(true);
    if (idx < 0) return false;
    host::Tables::Frame& f = T().frame(idx);
    host::WorkArea* w = T().area(f.area);
    if (!f.started) {
        // The first call does not skip, as the area already stands on the first match; skipping
        // here would lose that record in a loop of the form while (XQLNEXT()).
        f.started = true;
        return !w->eof();
    }
    if (w->eof()) return false;
    w->skip(1);
    return !w->eof();
}

void XQLCLOSE() {
    const int idx = T().topFrame(true);
    // Unlike XQLNEXT, which answers false when no query is open, an unpaired close is an error.
    if (idx < 0) throw RuntimeError("XQLCLOSE without an open query");
    T().closeFrame(idx);
}

bool XQLEXISTS(const std::string& query, const ValueList& values) {
    return !host::runQuery(host::parseQuery(query, values), true).empty();
}

long XQLDELETE(const std::string& query, const ValueList& values) {
    const host::ParsedQuery q = host::parseQuery(query, values);
    hostState().lastWriteFailed = false;
    const std::vector<long> found = host::runQuery(q, false);
    host::Session& s = T().session();
    const host::TableDef& def = host::Catalogue::instance().get(q.table);
    // Inside a transaction no one else writes until it ends: one test that no other workstation
    // holds a lock of the table stands for taking each record's lock at its delete.
    const bool unlocked = s.transactionDepth() > 0 && found.size() > 1 && !s.tableLockedElsewhere(def.name);
    long n = 0;
    for (long r : found) {
        if (host::deleteRecord(s, def, r, unlocked))
            ++n;
        else
            hostState().lastWriteFailed = true;
    }
    return n;
}

// With the values "A" and 5, KOD={1} AND ILE={2} becomes KOD='A' AND ILE=5, which can stand after
// WHERE in another query. An empty condition throws, since a field name must follow the WHERE put
// in front.
std::string XQLPARSE(const std::string& condition, const ValueList& values) {
    const host::ParsedQuery q = host::parseQuery("WHERE " + condition, values);
    std::string out;
    for (const auto& [field, value] : q.conditions)
        out += (out.empty() ? "" : " AND ") + field + "=" + host::literal(value);
    return out;
}
