/*
 * Emulates record-oriented table access on top of SQLite. A Session owns one connection, its
 * cached statements and a lock file whose bytes stand for records and named sections. A WorkArea
 * is a cursor that buffers one record: moves go through load, edits wait in the buffer until flush
 * writes them, and put demands a record lock first. Tables keeps per-session work areas, the
 * current one and a stack of query and context frames, and the free functions act on the current
 * session through it. A session must outlive its work areas, since their destructors still write
 * and unlock.
 */
#include "host/tables.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "host/host.h"

namespace {

// The cast to unsigned char matters: std::toupper is undefined for negative values, which plain
// char gives for bytes above 127 where char is signed.
std::string upper(std::string_view s) {
    std::string out(s);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool sameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

std::string quoteIdent(std::string_view s) { return "\"" + std::string(s) + "\""; }

// Must run straight after the failing call, because sqlite3_errmsg reports on the connection's
// latest call.
[[noreturn]] void sqlFail(sqlite3* db, const std::string& what) {
    throw RuntimeError(what + ": " + sqlite3_errmsg(db));
}

// A stable number per table name, for lock offsets shared by processes.
unsigned long long nameHash(std::string_view s) {
    // Each byte is mixed in upper case, so names that differ only in letter case give the same
    // number. Unsigned overflow wraps by definition, which makes the result equal in each process
    // that runs this code. Changing the constants would make old and new programs lock different
    // bytes for the same table.
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= static_cast<unsigned char>(std::toupper(c));
        h *= 1099511628211ull;
    }
    return h;
}

// Atomic, so that in-memory sessions created on different threads still get distinct names.
std::atomic<int> memoryCounter{0};

void bindValue(sqlite3_stmt* st, int idx, const Value& v) {
    if (v.isNil()) sqlite3_bind_null(st, idx);
    else if (v.isLogical()) sqlite3_bind_int(st, idx, v.logical() ? 1 : 0);
    else if (v.isNumber()) sqlite3_bind_double(st, idx, v.number());
    else if (v.isDate()) {
        // dtos gives eight digits, so 20240131 is stored as 2024-01-31, the form fromColumn takes
        // apart again. An empty date is stored as empty text, not as NULL.
        Date d = v.date();
        std::string t = d.empty() ? "" : d.dtos().substr(0, 4) + "-" + d.dtos().substr(4, 2) + "-" + d.dtos().substr(6, 2);
        // SQLITE_TRANSIENT makes SQLite copy the text at once; t is gone before the statement is
        // stepped.
        sqlite3_bind_text(st, idx, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else if (v.isText()) {
        const std::string& t = v.text();
        sqlite3_bind_text(st, idx, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
    } else {
        throw RuntimeError("a list or an object cannot be stored in a table");
    }
}

// A field value as the column stores it: fixed-width text padded, dates as YYYY-MM-DD.
Value storable(const FieldDef& f, const Value& v) {
    // put, passesFilter and runQuery all convert through here, so a value being compared has the
    // same shape as a stored one. Nil becomes the type's blank: padded text, 0, an empty date or
    // false.
    switch (f.type) {
    case 'C': {
        std::string t = v.isNil() ? std::string() : v.isText() ? v.text() : v.display();
        return Value(padRight(t, static_cast<std::size_t>(f.width)));
    }
    case 'M': return Value(v.isNil() ? std::string() : v.isText() ? v.text() : v.display());
    case 'N': return Value(v.isNil() ? 0.0 : v.number());
    case 'D': return Value(v.isNil() ? Date() : v.isText() ? Date::fromText(v.text()) : v.date());
    case 'L': return Value(v.isNil() ? false : v.logical());
    }
    return v;
}

// Trailing blanks never count in text equality.
bool textEquals(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return trimRight(a.text()) == trimRight(b.text());
    if (a.isNumber() && b.isNumber()) return a.number() == b.number();
    return a == b;
}

}  // namespace

// ---- catalogue ----

const FieldDef* TableDef::field(std::string_view n) const {
    for (const auto& f : fields)
        if (sameName(f.name, n)) return &f;
    return nullptr;
}

// Zero-based, with -1 for an unknown field. WorkArea::fieldPos adds one to get a one-based
// position where 0 means unknown.
int TableDef::fieldIndex(std::string_view n) const {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].name, n)) return static_cast<int>(i);
    return -1;
}

Catalogue& Catalogue::instance() {
    static Catalogue c;
    return c;
}

// Redefining a table assigns into the existing object instead of replacing the pointer. Work areas
// keep a reference to their TableDef, and callers of find and all keep pointers, so the address
// has to stay the same. Holding the definitions by unique_ptr also keeps addresses fixed when the
// vector grows.
void Catalogue::add(TableDef def) {
    def.name = upper(def.name);
    for (auto& t : tables_)
        if (t->name == def.name) {
            *t = std::move(def);
            return;
        }
    tables_.push_back(std::make_unique<TableDef>(std::move(def)));
}

const TableDef* Catalogue::find(std::string_view alias) const {
    for (const auto& t : tables_)
        if (sameName(t->name, alias)) return t.get();
    return nullptr;
}

const TableDef& Catalogue::get(std::string_view alias) const {
    if (auto t = find(alias)) return *t;
    throw RuntimeError("unknown table " + std::string(alias));
}

std::vector<const TableDef*> Catalogue::all() const {
    std::vector<const TableDef*> out;
    for (const auto& t : tables_) out.push_back(t.get());
    return out;
}

// Turns one field into text so that whole keys can be compared as strings. A width or decimals of
// 0 in the part means the field's own: part width 0 on a field of width 10 gives 10. Dates use
// year-month-day digits, so text order is date order, and F sorts before T. Index columns and seek
// keys both come from here; a change makes keys already stored in tables stop matching.
std::string encodeKeyPart(const FieldDef& field, const KeyPart& part, const Value& value) {
    int width = part.width > 0 ? part.width : field.width;
    switch (field.type) {
    case 'N': return Str(value.isNil() ? 0 : value.number(), width, part.decimals > 0 ? part.decimals : field.decimals);
    case 'D': return value.isDate() ? value.date().dtos() : Date().dtos();
    case 'L': return value.isLogical() && value.logical() ? "T" : "F";
    default: {
        std::string t = value.isText() ? value.text() : value.isNil() ? std::string() : value.display();
        return padRight(t, static_cast<std::size_t>(width));
    }
    }
}

// ---- sessions ----

Session::Session(const std::string& path) {
    if (path.empty() || path == ":memory:") {
        // The process id and counter make the name unique, and cache=shared lets further
        // connections in this process reach the same in-memory database by that name. SQLite drops
        // such a database when its last connection closes.
        memory_ = true;
        path_ = "abonmem" + std::to_string(::getpid()) + "_" + std::to_string(memoryCounter++);
        uri_ = "file:" + path_ + "?mode=memory&cache=shared";
    } else {
        path_ = path;
        uri_ = "file:" + path;
    }
    openConnection();
    createCatalogueTables(*this);
}

Session::Session(const std::string& path, bool memory, const std::string& uri)
    : path_(path), uri_(uri), memory_(memory) {
    openConnection();
}

// Opens a second connection to the same database, with its own statement cache and lock
// bookkeeping. The tables are not created again, as the first session has done that. Because it
// opens the lock file anew, its locks conflict with those of the session it came from.
std::unique_ptr<Session> Session::another() const {
    return std::unique_ptr<Session>(new Session(path_, memory_, uri_));
}

void Session::openConnection() {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(uri_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        // The message has to be copied before the close, since it lives in the connection. SQLite
        // normally hands back a handle even when opening fails, and that handle must still be
        // closed; it is null only when memory ran out.
        std::string err = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        db_ = nullptr;
        throw RuntimeError("cannot open database " + path_ + ": " + err);
    }
    // Wait up to five seconds for another connection's database lock before a statement fails as
    // busy.
    sqlite3_busy_timeout(db_, 5000);
    if (!memory_) {
        // With a write-ahead log, readers go on while another connection writes. In-memory
        // databases do not support it, hence the test.
        exec("PRAGMA journal_mode=WAL");
        exec("PRAGMA synchronous=NORMAL");
    }
    lockPath_ = memory_ ? "/tmp/" + path_ + ".lock" : path_ + ".lock";
    lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lockFd_ < 0) throw RuntimeError("cannot open the lock file " + lockPath_);
}

Session::~Session() {
    // Statements go first: sqlite3_close refuses to close a connection that still has unfinalized
    // statements. Closing the descriptor afterwards drops the locks taken through it.
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    if (db_) sqlite3_close(db_);
    if (lockFd_ >= 0) ::close(lockFd_);
    if (memory_) ::unlink(lockPath_.c_str());
}

// Returns a statement owned by the session, ready to bind; callers reset it after use but must not
// finalize it. Statements are cached by SQL text, so two users of the same text share one
// statement, and the second call resets whatever the first was still reading. Pass changing values
// as bindings, not in the text, or the cache grows with each value.
sqlite3_stmt* Session::prepare(const std::string& sql) {
    auto it = statements_.find(sql);
    if (it != statements_.end()) {
        sqlite3_reset(it->second);
        sqlite3_clear_bindings(it->second);
        return it->second;
    }
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v3(db_, sql.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &st, nullptr) != SQLITE_OK)
        sqlFail(db_, "cannot prepare " + sql);
    statements_.emplace(sql, st);
    return st;
}

void Session::exec(const std::string& sql) {
    char* err = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
        std::string msg = err ? err : "error";
        sqlite3_free(err);
        throw RuntimeError(sql + ": " + msg);
    }
}

long long Session::lockOffset(const std::string& table, long recno) const {
    // The low 20 bits of the hash pick a range of 2^36 bytes for the table, and the record number
    // is the offset inside it. Record offsets therefore begin below 2^56, far under the 2^62 where
    // enterSection puts its locks. The bytes need not exist, as locks may lie past the end of a
    // file.
    return static_cast<long long>((nameHash(table) & 0xFFFFFull) << 36) + recno;
}

bool Session::lockByte(long long offset, bool take) {
    struct flock fl;
    // Clearing the structure also sets l_pid to 0, which the F_OFD commands require.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = take ? F_WRLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    // Open-file-description locks belong to this descriptor's open file, not to the process, so
    // two sessions in one process exclude each other just as two processes do. The call does not
    // wait: a byte held elsewhere gives false at once.
    return ::fcntl(lockFd_, F_OFD_SETLK, &fl) == 0;
}

// Counts nested locks per record. The system keeps no count, so without this one the first unlock
// would release a record that another work area of the same session still relies on. After two
// locks and one unlock the count is 1 and the byte stays locked.
bool Session::lockRecord(const std::string& table, long recno) {
    auto key = std::make_pair(upper(table), recno);
    auto it = locks_.find(key);
    if (it != locks_.end()) {
        ++it->second;
        return true;
    }
    if (!lockByte(lockOffset(key.first, recno), true)) return false;
    locks_[key] = 1;
    return true;
}

void Session::unlockRecord(const std::string& table, long recno) {
    auto key = std::make_pair(upper(table), recno);
    auto it = locks_.find(key);
    if (it == locks_.end()) return;
    if (--it->second > 0) return;
    locks_.erase(it);
    lockByte(lockOffset(key.first, recno), false);
}

bool Session::holdsLock(const std::string& table, long recno) const {
    return locks_.count(std::make_pair(upper(table), recno)) > 0;
}

bool Session::lockedElsewhere(const std::string& table, long recno) {
    // Answered first, because a lock of our own never conflicts with the query below and would
    // look like no lock at all.
    if (holdsLock(table, recno)) return false;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = lockOffset(upper(table), recno);
    fl.l_len = 1;
    // F_OFD_GETLK takes no lock. It overwrites fl with a conflicting lock, or sets l_type to
    // F_UNLCK when the byte could have been locked.
    if (::fcntl(lockFd_, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

std::vector<std::string> Session::heldLocks() const {
    std::vector<std::string> out;
    for (const auto& [k, n] : locks_) out.push_back(k.first + " record " + std::to_string(k.second));
    return out;
}

// Unlike record locks, sections are not counted: entering one twice succeeds, and a single
// leaveSection gives it up.
bool Session::enterSection(const std::string& name) {
    if (sections_.count(name)) return true;
    long long offset = (1LL << 62) + static_cast<long long>(nameHash(name) & 0xFFFFFFFFFFull);
    if (!lockByte(offset, true)) return false;
    sections_[name] = offset;
    return true;
}

void Session::leaveSection(const std::string& name) {
    auto it = sections_.find(name);
    if (it == sections_.end()) return;
    lockByte(it->second, false);
    sections_.erase(it);
}

std::vector<std::string> Session::heldSections() const {
    std::vector<std::string> out;
    for (const auto& [n, o] : sections_) out.push_back("section " + n);
    return out;
}

void createCatalogueTables(Session& s) {
    for (const TableDef* t : Catalogue::instance().all()) {
        // AUTOINCREMENT keeps SQLite from giving a deleted record's number to a new record, so an
        // old record number cannot come to mean a different row.
        std::string cols = "_recno INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const auto& f : t->fields) {
            const char* type = f.type == 'N' ? "REAL" : f.type == 'L' ? "INTEGER" : "TEXT";
            cols += ", " + quoteIdent(f.name) + " " + type;
        }
        // One text column per order holds the key built by WorkArea::keyOf. These columns are
        // written by append and flush, so rows changed by other means would sort under stale keys.
        for (std::size_t i = 0; i < t->orders.size(); ++i) cols += ", _k" + std::to_string(i + 1) + " TEXT";
        // IF NOT EXISTS leaves an existing table as it is; a field or order added to a definition
        // later does not reach a table created earlier.
        s.exec("CREATE TABLE IF NOT EXISTS " + quoteIdent(t->name) + " (" + cols + ")");
        for (std::size_t i = 0; i < t->orders.size(); ++i) {
            std::string k = "_k" + std::to_string(i + 1);
            // The record number follows the key, matching the sort that moveFrom asks for, so
            // stepping through an order can use the index directly.
            s.exec("CREATE INDEX IF NOT EXISTS " + quoteIdent(t->name + k) + " ON " + quoteIdent(t->name) + " (" + k +
                   ", _recno)");
        }
        // append first inserts a blank row. With a unique key and no uniqueWhere to leave blank
        // keys out, a second blank row is refused while one exists. The uniqueWhere text goes into
        // the SQL as written.
        if (!t->uniqueKey.empty()) {
            std::string cs;
            for (const auto& f : t->uniqueKey) cs += (cs.empty() ? "" : ", ") + quoteIdent(f);
            s.exec("CREATE UNIQUE INDEX IF NOT EXISTS " + quoteIdent(t->name + "_unique") + " ON " +
                   quoteIdent(t->name) + " (" + cs + ")" +
                   (t->uniqueWhere.empty() ? "" : " WHERE " + t->uniqueWhere));
        }
    }
}

// ---- work areas ----

WorkArea::WorkArea(Session& session, const TableDef& def, int number)
    : session_(session), def_(def), number_(number) {
    // The buffer and flags need their full size before goTop, because load fills the buffer by
    // index.
    buffer_.resize(def_.fields.size());
    dirty_.assign(def_.fields.size(), false);
    // Orders count from 1, and 0 means plain record-number order. A table with orders starts on
    // its first one.
    order_ = def_.orders.empty() ? 0 : 1;
    goTop();
}

WorkArea::~WorkArea() {
    // An exception must not leave a destructor, so a failure in this last write is dropped. Call
    // flush or unlock beforehand where the outcome matters.
    try {
        flush();
    } catch (...) {
    }
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
}

Value WorkArea::blank(const FieldDef& f) const {
    switch (f.type) {
    case 'C': return Value(std::string(static_cast<std::size_t>(f.width), ' '));
    case 'M': return Value(std::string());
    case 'N': return Value(0.0);
    case 'D': return Value(Date());
    case 'L': return Value(false);
    }
    return Value();
}

Value WorkArea::fromColumn(const FieldDef& f, sqlite3_stmt* st, int col) const {
    // A NULL column reads as the type's blank, so callers never meet nil in a buffered field of a
    // known type.
    if (sqlite3_column_type(st, col) == SQLITE_NULL) return blank(f);
    switch (f.type) {
    case 'N': return Value(sqlite3_column_double(st, col));
    case 'L': return Value(sqlite3_column_int(st, col) != 0);
    case 'D': {
        std::string t(reinterpret_cast<const char*>(sqlite3_column_text(st, col)));
        // Stored dates are ten characters long; the empty text of a blank date, or any other
        // length, reads as an empty date.
        if (t.size() != 10) return Value(Date());
        return Value(Date::fromDtos(t.substr(0, 4) + t.substr(5, 2) + t.substr(8, 2)));
    }
    default: {
        const unsigned char* p = sqlite3_column_text(st, col);
        std::string t(p ? reinterpret_cast<const char*>(p) : "");
        if (f.type == 'C') t = padRight(t, static_cast<std::size_t>(f.width));
        return Value(t);
    }
    }
}

// Gives the position just past the last record, which is not always the number append will get.
// With records 1 to 5 and the last one deleted, this returns 5, while the next insert gets 6.
long WorkArea::lastRecnoPlusOne() const {
    sqlite3_stmt* st = session_.prepare("SELECT COALESCE(MAX(_recno),0) FROM " + quoteIdent(def_.name));
    long n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return n + 1;
}

// The single way in for a record. Pending edits are written first, since the buffer is about to be
// overwritten. A number of 0 or below, or one with no row, leaves recno_ at 0 and the buffer full
// of blanks, which is the end-of-file state. Loading the current record again keeps its lock.
void WorkArea::load(long recno) {
    flush();
    if (lockedHere_ && recno_ != 0 && recno != recno_) {
        // Moving away from a locked record releases it, as the runtime does.
        session_.unlockRecord(def_.name, recno_);
        lockedHere_ = false;
    }
    recno_ = 0;
    if (recno > 0) {
        std::string cols;
        for (const auto& f : def_.fields) cols += (cols.empty() ? "" : ", ") + quoteIdent(f.name);
        sqlite3_stmt* st = session_.prepare("SELECT " + cols + " FROM " + quoteIdent(def_.name) + " WHERE _recno=?");
        sqlite3_bind_int64(st, 1, recno);
        if (sqlite3_step(st) == SQLITE_ROW) {
            for (std::size_t i = 0; i < def_.fields.size(); ++i)
                buffer_[i] = fromColumn(def_.fields[i], st, static_cast<int>(i));
            recno_ = recno;
        }
        sqlite3_reset(st);
    }
    if (recno_ == 0)
        for (std::size_t i = 0; i < def_.fields.size(); ++i) buffer_[i] = blank(def_.fields[i]);
}

// Builds the key from the buffer, so unsaved edits count. The parts are padded before they are
// joined, which keeps a short value in one part from running into the next. Trailing blanks are
// cut at the end, and seek cuts them too; the two must agree or exact matches fail.
std::string WorkArea::keyOf(int order) const {
    const OrderDef& o = def_.orders.at(static_cast<std::size_t>(order - 1));
    std::string key;
    for (const auto& p : o.parts) {
        int idx = def_.fieldIndex(p.field);
        key += encodeKeyPart(def_.fields.at(static_cast<std::size_t>(idx)), p, buffer_[static_cast<std::size_t>(idx)]);
    }
    return trimRight(key);
}

// Changes the order without moving the cursor; the next step continues from the current record's
// place in the new order.
void WorkArea::setOrder(int order) {
    if (order < 0 || order > static_cast<int>(def_.orders.size()))
        throw RuntimeError(def_.name + " has no order " + std::to_string(order));
    order_ = order;
}

// The predicate and the text condition must both accept the record. Text is compared without
// trailing blanks, after the wanted value has been brought into the field's stored shape.
bool WorkArea::passesFilter() {
    if (filterPredicate_ && !filterPredicate_(*this)) return false;
    if (!filterSql_.empty()) {
        ParsedQuery q = parseQuery("WHERE " + filterSql_, filterValues_);
        for (const auto& [field, value] : q.conditions)
            if (!textEquals(get(field), storable(*def_.field(field), value))) return false;
    }
    return true;
}

// One step from (recno, key) in the active order; lands on end of file past the last record.
// Without a starting point it finds the first (forward) or the last record.
void WorkArea::moveFrom(std::optional<std::pair<long, std::string>> from, bool forward) {
    std::string table = quoteIdent(def_.name);
    const char* dir = forward ? "" : " DESC";
    const char* cmp = forward ? ">" : "<";
    std::string k = order_ == 0 ? std::string() : "_k" + std::to_string(order_);
    std::string sql = "SELECT _recno FROM " + table;
    // Many records can share a key, so the record number breaks ties. If records 3 and 7 both have
    // key A, stepping forward from 3 finds no smaller case to skip: the second half of the
    // condition, equal key and higher number, finds 7. Comparing keys alone would jump over 7.
    if (from) {
        if (order_ == 0) sql += std::string(" WHERE _recno") + cmp + "?1";
        else sql += " WHERE (" + k + cmp + "?2 OR (" + k + "=?2 AND _recno" + cmp + "?1))";
    }
    sql += order_ == 0 ? std::string(" ORDER BY _recno") + dir : " ORDER BY " + k + dir + ", _recno" + dir;
    sql += " LIMIT 1";
    sqlite3_stmt* st = session_.prepare(sql);
    if (from) {
        sqlite3_bind_int64(st, 1, from->first);
        // In record-number order the statement has no second parameter, so there is nothing to
        // bind.
        if (order_ != 0)
            sqlite3_bind_text(st, 2, from->second.c_str(), static_cast<int>(from->second.size()), SQLITE_TRANSIENT);
    }
    long found = 0;
    if (sqlite3_step(st) == SQLITE_ROW) found = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    // found is still 0 when no row matched, and load turns that into end of file.
    load(found);
}

std::pair<long, std::string> WorkArea::here() const { return {recno_, order_ ? keyOf(order_) : std::string()}; }

void WorkArea::settle(bool forward) {
    // Pass over records that the filter hides.
    while (!eof() && !passesFilter()) moveFrom(here(), forward);
}

// With a match list the cursor walks that list and the filter is not consulted; otherwise it finds
// the first record and passes over hidden ones. goBottom mirrors this.
void WorkArea::goTop() {
    bof_ = false;
    if (matches_) {
        matchPos_ = 0;
        load(matches_->empty() ? 0 : (*matches_)[0]);
        return;
    }
    moveFrom(std::nullopt, true);
    settle(true);
}

void WorkArea::goBottom() {
    bof_ = false;
    if (matches_) {
        matchPos_ = matches_->empty() ? 0 : matches_->size() - 1;
        load(matches_->empty() ? 0 : matches_->back());
        return;
    }
    moveFrom(std::nullopt, false);
    settle(false);
}

// Goes straight to the record, even one that the filter hides.
void WorkArea::goTo(long recno) {
    bof_ = false;
    load(recno);
}

void WorkArea::skip(long n) {
    bof_ = false;
    // Skipping by zero writes pending edits and reads the same record again, which picks up
    // changes made by others.
    if (n == 0) {
        long r = recno_;
        flush();
        load(r);
        return;
    }
    if (matches_) {
        // End of file counts as one place past the last match. With 5 matches, skip(-1) from there
        // gives index 4, the last. From index 3, skip(-4) gives -1, which becomes 0 with bof_ set.
        long pos = eof() ? static_cast<long>(matches_->size()) : static_cast<long>(matchPos_);
        pos += n;
        if (pos < 0) {
            pos = 0;
            bof_ = true;
        }
        matchPos_ = static_cast<std::size_t>(pos);
        load(matchPos_ < matches_->size() ? (*matches_)[matchPos_] : 0);
        return;
    }
    bool forward = n > 0;
    long steps = forward ? n : -n;
    for (long i = 0; i < steps; ++i) {
        if (forward) {
            if (eof()) return;
            moveFrom(here(), true);
            settle(true);
        } else {
            long from = recno_;
            // Going back from end of file, the first step lands on the last visible record. It
            // uses up one step, so skip(-2) ends on the last but one.
            if (eof()) {
                goBottom();
                continue;
            }
            moveFrom(here(), false);
            settle(false);
            if (eof()) {
                // Before the first record: stay on it and say so.
                load(from);
                bof_ = true;
                return;
            }
        }
    }
}

// Looks for an exact key in the active order and takes the lowest record number that the filter
// accepts. A text key is taken as the whole key, so for an order of several parts the caller joins
// the encoded parts; another type is encoded as the first part only. Without a match the cursor
// ends at end of file and the answer is false.
bool WorkArea::seek(const Value& key) {
    bof_ = false;
    if (order_ == 0) throw RuntimeError("seek needs an active order on " + def_.name);
    const OrderDef& o = def_.orders[static_cast<std::size_t>(order_ - 1)];
    std::string k;
    if (key.isText()) {
        k = trimRight(key.text());
    } else {
        const KeyPart& p = o.parts.at(0);
        k = trimRight(encodeKeyPart(*def_.field(p.field), p, key));
    }
    std::string kc = "_k" + std::to_string(order_);
    sqlite3_stmt* st = session_.prepare("SELECT _recno FROM " + quoteIdent(def_.name) + " WHERE " + kc +
                                        "=?1 AND _recno>?2 ORDER BY _recno LIMIT 1");
    long after = 0;
    for (;;) {
        // SQLite rejects bindings on a statement that is still stepping, so it is reset first.
        // Both values are bound again on each turn, because a filter predicate may have used the
        // same cached statement in between.
        sqlite3_reset(st);
        sqlite3_bind_text(st, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(st, 2, after);
        long found = 0;
        if (sqlite3_step(st) == SQLITE_ROW) found = sqlite3_column_int64(st, 0);
        sqlite3_reset(st);
        load(found);
        if (eof() || passesFilter()) return !eof();
        // The filter refused this record; carry on with the next higher number under the same key.
        after = found;
    }
}

// Counts the rows of the whole table, whatever filter or match list is set.
long WorkArea::recCount() const {
    sqlite3_stmt* st = session_.prepare("SELECT COUNT(*) FROM " + quoteIdent(def_.name));
    long n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    return n;
}

// Does not move the cursor. The condition takes effect on the next goTop, goBottom, skip or seek.
void WorkArea::setFilter(const std::string& condition, const ValueList& values) {
    filterSql_ = condition;
    filterValues_ = values;
    parseQuery("WHERE " + condition, values);   // reject a bad condition now
}

// A text condition set earlier stays in force beside the predicate; clearFilter removes both.
void WorkArea::setFilter(std::function<bool(WorkArea&)> predicate) { filterPredicate_ = std::move(predicate); }

void WorkArea::clearFilter() {
    filterSql_.clear();
    filterValues_.clear();
    filterPredicate_ = nullptr;
}

Value WorkArea::get(std::string_view field) const {
    int idx = def_.fieldIndex(field);
    if (idx < 0) throw RuntimeError(def_.name + " has no field " + std::string(field));
    return buffer_[static_cast<std::size_t>(idx)];
}

// Changes the buffer only; the table sees the value at the next flush, which a move or unlock also
// triggers. The lock is checked on the session, so one taken through another work area of the same
// session is enough.
void WorkArea::put(std::string_view field, const Value& value) {
    int idx = def_.fieldIndex(field);
    if (idx < 0) throw RuntimeError(def_.name + " has no field " + std::string(field));
    if (eof()) throw RuntimeError("write at end of file of " + def_.name);
    if (!session_.holdsLock(def_.name, recno_))
        throw RuntimeError("write without a lock on " + def_.name + " record " + std::to_string(recno_));
    buffer_[static_cast<std::size_t>(idx)] = storable(def_.fields[static_cast<std::size_t>(idx)], value);
    dirty_[static_cast<std::size_t>(idx)] = true;
    anyDirty_ = true;
}

int WorkArea::fieldPos(std::string_view field) const { return def_.fieldIndex(field) + 1; }

// Writes just the changed fields but recomputes the key of each order, so the index columns follow
// whichever field was edited. A refused write, for example a duplicate unique key, does not throw:
// it sets the flag that NetErr returns.
void WorkArea::flush() {
    if (!anyDirty_ || recno_ == 0) {
        anyDirty_ = false;
        return;
    }
    std::string sql = "UPDATE " + quoteIdent(def_.name) + " SET ";
    std::vector<std::size_t> cols;
    for (std::size_t i = 0; i < dirty_.size(); ++i)
        if (dirty_[i]) {
            sql += (cols.empty() ? "" : ", ") + quoteIdent(def_.fields[i].name) + "=?";
            cols.push_back(i);
        }
    for (std::size_t o = 0; o < def_.orders.size(); ++o) sql += ", _k" + std::to_string(o + 1) + "=?";
    sql += " WHERE _recno=?";
    sqlite3_stmt* st = session_.prepare(sql);
    // Parameters are numbered from left to right: changed fields, then order keys, then the record
    // number. The loops below must run in the same order as those that built the text.
    int n = 1;
    for (std::size_t i : cols) bindValue(st, n++, buffer_[i]);
    for (std::size_t o = 0; o < def_.orders.size(); ++o) {
        std::string k = keyOf(static_cast<int>(o + 1));
        sqlite3_bind_text(st, n++, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(st, n, recno_);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // Cleared before the error branch, because load calls flush again and would otherwise repeat
    // the refused write without end.
    std::fill(dirty_.begin(), dirty_.end(), false);
    anyDirty_ = false;
    if (rc != SQLITE_DONE) {
        hostState().lastWriteFailed = true;
        // The refused values never reached the table: show what it holds.
        long r = recno_;
        bool wasLocked = lockedHere_;
        lockedHere_ = false;
        load(r);
        lockedHere_ = wasLocked;
    }
}

bool WorkArea::append() {
    // Cleared before the flush, so that a refused write of the previous record still shows in
    // NetErr after this call.
    hostState().lastWriteFailed = false;
    flush();
    std::string cols, marks;
    for (const auto& f : def_.fields) {
        cols += (cols.empty() ? "" : ", ") + quoteIdent(f.name);
        marks += marks.empty() ? "?" : ", ?";
    }
    for (std::size_t o = 0; o < def_.orders.size(); ++o) {
        cols += ", _k" + std::to_string(o + 1);
        marks += ", ?";
    }
    sqlite3_stmt* st = session_.prepare("INSERT INTO " + quoteIdent(def_.name) + " (" + cols + ") VALUES (" + marks + ")");
    int n = 1;
    for (const auto& f : def_.fields) {
        bindValue(st, n++, blank(f));
    }
    // Must come before the keys are computed, since keyOf reads the buffer and would otherwise
    // give the new row the previous record's keys.
    for (std::size_t i = 0; i < def_.fields.size(); ++i) buffer_[i] = blank(def_.fields[i]);
    for (std::size_t o = 0; o < def_.orders.size(); ++o) {
        std::string k = keyOf(static_cast<int>(o + 1));
        sqlite3_bind_text(st, n++, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        hostState().lastWriteFailed = true;
        load(0);
        return false;
    }
    // Read before any other insert on this connection, as SQLite remembers only the latest row id.
    long recno = static_cast<long>(sqlite3_last_insert_rowid(session_.db()));
    // The previous record's lock is released by hand here, because recno_ changes without going
    // through load. The new record is then locked, so the caller can put values at once.
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
    recno_ = recno;
    if (!session_.lockRecord(def_.name, recno)) {
        hostState().lastWriteFailed = true;
        return false;
    }
    lockedHere_ = true;
    return true;
}

// Tries once and does not wait. The record is read again after the lock is gained, so edits start
// from current values; with unsaved edits in the buffer that step is left out, as it would write
// them.
bool WorkArea::lock() {
    if (eof()) return false;
    if (lockedHere_) return true;
    if (!session_.lockRecord(def_.name, recno_)) return false;
    lockedHere_ = true;
    // The record as it is now, not as it was read before the lock.
    if (!anyDirty_) load(recno_);
    return true;
}

// Retries every 20 milliseconds for about two seconds and then gives up without an error. Check
// locked afterwards, since put throws when the lock is missing.
void WorkArea::forceLock() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!lock() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// Edits are written before the lock goes, so whoever locks the record next reads the new values.
void WorkArea::unlock() {
    flush();
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
}

bool WorkArea::locked() const { return lockedHere_; }

// Refuses a record that another session has locked, but does not need a lock of its own. Unsaved
// edits are dropped. The record number and buffer stay as they were, so a following skip continues
// from the deleted record's place.
bool WorkArea::remove() {
    if (eof()) return false;
    if (session_.lockedElsewhere(def_.name, recno_)) return false;
    anyDirty_ = false;
    std::fill(dirty_.begin(), dirty_.end(), false);
    sqlite3_stmt* st = session_.prepare("DELETE FROM " + quoteIdent(def_.name) + " WHERE _recno=?");
    sqlite3_bind_int64(st, 1, recno_);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (lockedHere_) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
    return rc == SQLITE_DONE;
}

// Replaces ordinary movement with a fixed list of record numbers and loads the first; an empty
// list leaves the cursor at end of file.
void WorkArea::setMatches(std::vector<long> recnos) {
    matches_ = std::move(recnos);
    matchPos_ = 0;
    load(matches_->empty() ? 0 : (*matches_)[0]);
}

// ---- the runtime's table state ----

namespace {
struct AreaState {
    std::map<int, std::unique_ptr<WorkArea>> areas;
    std::map<int, int> openedFrom;   // work area → the one current before OTWORZZBIOR
    int current = 0;
    std::vector<Tables::Frame> frames;
    // Kept in step with frames: both grow and shrink together, and the same index refers to the
    // same frame.
    std::vector<bool> queryStarted;  // per query frame: XQLNEXT already called
};
std::map<Session*, AreaState> areaStates;
// Shared by all sessions and not reset by close, so a stale work area number does not come to mean
// a newer area.
int nextAreaNumber = 1;

AreaState& stateOf(Session& s) { return areaStates[&s]; }
}  // namespace

Tables& Tables::instance() {
    static Tables t;
    return t;
}

void Tables::openDatabase(const std::string& path) {
    close();
    own_ = std::make_unique<Session>(path);
    session_ = own_.get();
}

void Tables::close() {
    // The work areas go before the session is destroyed, as their destructors flush and unlock
    // through it. This covers the areas of other sessions too, so those sessions must still exist.
    for (auto& [s, st] : areaStates) st.areas.clear();
    areaStates.clear();
    session_ = nullptr;
    own_.reset();
}

Session& Tables::session() {
    if (!session_) throw RuntimeError("no database is open");
    return *session_;
}

// Runs fn with another session as the current one, so the free functions act on that session's
// work areas. The former session comes back even when fn throws, which also lets such calls nest.
void Tables::asSession(Session& other, const std::function<void()>& fn) {
    Session* before = session_;
    session_ = &other;
    try {
        fn();
    } catch (...) {
        session_ = before;
        throw;
    }
    session_ = before;
}

WorkArea& Tables::open(std::string_view alias) {
    const TableDef& def = Catalogue::instance().get(alias);
    AreaState& st = stateOf(session());
    int n = nextAreaNumber++;
    auto wa = std::make_unique<WorkArea>(session(), def, n);
    WorkArea& ref = *wa;
    st.areas.emplace(n, std::move(wa));
    st.openedFrom[n] = st.current;
    st.current = n;
    return ref;
}

void Tables::closeArea(int number) {
    AreaState& st = stateOf(session());
    auto it = st.areas.find(number);
    if (it == st.areas.end()) return;
    // Falls back to the area that was current when this one was opened, or to 0 if that one has
    // been closed since. With area 1 open and area 2 opened from it, closing 2 makes 1 current;
    // had 1 been closed first, the result would be 0. Closing an area that is not current leaves
    // the selection alone.
    int back = st.openedFrom.count(number) ? st.openedFrom[number] : 0;
    st.areas.erase(it);
    st.openedFrom.erase(number);
    if (st.current == number) st.current = st.areas.count(back) ? back : 0;
}

WorkArea* Tables::area(int number) {
    AreaState& st = stateOf(session());
    auto it = st.areas.find(number);
    return it == st.areas.end() ? nullptr : it->second.get();
}

WorkArea* Tables::currentOrNull() { return area(stateOf(session()).current); }

WorkArea& Tables::current() {
    if (auto w = currentOrNull()) return *w;
    throw RuntimeError("no table is open in the current work area");
}

// The number is not checked here; with one that is not open, currentOrNull gives null and current
// throws.
void Tables::select(int number) { stateOf(session()).current = number; }

std::vector<int> Tables::openAreas() const {
    std::vector<int> out;
    if (!session_) return out;
    for (const auto& [n, a] : areaStates[session_].areas) out.push_back(n);
    return out;
}

// Lists what the session still holds: record locks, sections, open frames, and work areas that are
// neither in allowed nor part of a frame. An area belonging to a frame is reported once, through
// the frame.
std::vector<std::string> Tables::leaks(const std::vector<int>& allowed) const {
    std::vector<std::string> out;
    if (!session_) return out;
    for (auto& l : session_->heldLocks()) out.push_back("lock held: " + l);
    for (auto& l : session_->heldSections()) out.push_back("held: " + l);
    const AreaState& st = areaStates[session_];
    for (const auto& f : st.frames)
        out.push_back(std::string(f.isQuery ? "query" : "context") + " left open on " +
                      st.areas.at(f.area)->def().name);
    for (const auto& [n, a] : st.areas) {
        bool inFrame = std::any_of(st.frames.begin(), st.frames.end(), [&](const Frame& f) { return f.area == n; });
        if (!inFrame && std::find(allowed.begin(), allowed.end(), n) == allowed.end())
            out.push_back("work area " + std::to_string(n) + " left open on " + a->def().name);
    }
    return out;
}

// ---- common functions library ----

namespace {
Tables& T() { return Tables::instance(); }
AreaState& S() { return stateOf(T().session()); }
}  // namespace

int OTWORZZBIOR(std::string_view alias) { return T().open(alias).number(); }

// The argument has no effect, and without a current area the call does nothing.
void ZamknijZbior(std::optional<bool>) {
    if (auto w = T().currentOrNull()) T().closeArea(w->number());
}

void DbSelect(int number) { T().select(number); }
int DbSelect() { return S().current; }
bool DbSeek(const Value& key) { return T().current().seek(key); }
void DbSkip(long n) { T().current().skip(n); }
void DbGoTop() { T().current().goTop(); }
void DbGoBottom() { T().current().goBottom(); }
void DbGoto(long recno) { T().current().goTo(recno); }
bool Eof() { return T().current().eof(); }
long RecNo() { return T().current().recNo(); }
long RecCount() { return T().current().recCount(); }
void OrdSetFocus(int order) { T().current().setOrder(order); }
void DbSetFilter(const std::string& c, const ValueList& v) { T().current().setFilter(c, v); }
void DbClearFilter() { T().current().clearFilter(); }
bool IsSQL() { return T().current().isSql(); }
Value FieldGet(std::string_view f) { return T().current().get(f); }
void FieldPut(std::string_view f, const Value& v) { T().current().put(f, v); }
int FieldPos(std::string_view f) { return T().current().fieldPos(f); }

bool RECAPPEND() { return T().current().append(); }
bool RECLOCK() { return T().current().lock(); }
void FORCERECLOCK() { T().current().forceLock(); }
void RECUNLOCK() { T().current().unlock(); }
bool USUNREKORD() { return T().current().remove(); }
bool NetErr() { return hostState().lastWriteFailed; }

// ---- queries ----

namespace {

void skipBlanks(const std::string& s, std::size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

// Matches a whole word in any letter case: AND does not match the start of ANDY, because a letter
// follows. On failure only blanks have been passed, so the caller can try something else at the
// same place.
bool takeWord(const std::string& s, std::size_t& i, const char* word) {
    skipBlanks(s, i);
    std::size_t n = std::strlen(word);
    if (s.size() - i < n || !sameName(std::string_view(s).substr(i, n), word)) return false;
    if (i + n < s.size() && (std::isalnum(static_cast<unsigned char>(s[i + n])) || s[i + n] == '_')) return false;
    i += n;
    return true;
}

std::string takeName(const std::string& s, std::size_t& i) {
    skipBlanks(s, i);
    std::size_t b = i;
    while (i < s.size() && (std::isalnum(static_cast<unsigned char>(s[i])) || s[i] == '_')) ++i;
    if (b == i) throw RuntimeError("query: a name expected at " + std::to_string(b) + " in " + s);
    return s.substr(b, i - b);
}

Value takeValue(const std::string& s, std::size_t& i, const ValueList& values) {
    skipBlanks(s, i);
    if (i >= s.size()) throw RuntimeError("query: a value expected in " + s);
    // Placeholders count from 1, so {1} is values[0]. The value keeps its type instead of passing
    // through text.
    if (s[i] == '{') {
        std::size_t e = s.find('}', i);
        if (e == std::string::npos) throw RuntimeError("query: unclosed placeholder in " + s);
        int n = std::stoi(s.substr(i + 1, e - i - 1));
        i = e + 1;
        if (n < 1 || n > static_cast<int>(values.size()))
            throw RuntimeError("query: no value for {" + std::to_string(n) + "}");
        return values[static_cast<std::size_t>(n - 1)];
    }
    if (s[i] == '\'') {
        std::string out;
        ++i;
        for (;;) {
            if (i >= s.size()) throw RuntimeError("query: unclosed text in " + s);
            if (s[i] == '\'') {
                // Two quotes in a row stand for one: 'it''s' gives it's. A single quote ends the
                // text.
                if (i + 1 < s.size() && s[i + 1] == '\'') {
                    out += '\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            out += s[i++];
        }
        return Value(out);
    }
    std::size_t b = i;
    while (i < s.size() && (std::isdigit(static_cast<unsigned char>(s[i])) || s[i] == '.' || s[i] == '-')) ++i;
    if (b == i) throw RuntimeError("query: a value expected in " + s);
    return Value(std::stod(s.substr(b, i - b)));
}

std::string literal(const Value& v) {
    if (v.isNumber()) return StrTrim(v.number(), 0, 6).find('.') != std::string::npos ? trim(Str(v.number(), 0, 6)) : StrTrim(v.number());
    if (v.isLogical()) return v.logical() ? "1" : "0";
    std::string t = v.isDate() ? v.date().text() : v.isText() ? v.text() : v.display();
    // Doubling the quotes is the reverse of what takeValue undoes, so the text can be parsed
    // again.
    return "'" + replaceAll(t, "'", "''") + "'";
}

// Runs a parsed query: the matching record numbers, in record-number order.
std::vector<long> runQuery(const ParsedQuery& q, bool firstOnly) {
    // The column name comes from the table definition and the value is bound, so neither is copied
    // from the query text into the SQL. An empty or unknown table name throws here.
    const TableDef& def = Catalogue::instance().get(q.table);
    std::string sql = "SELECT _recno FROM " + quoteIdent(def.name);
    std::vector<Value> binds;
    for (std::size_t i = 0; i < q.conditions.size(); ++i) {
        const auto& [field, value] = q.conditions[i];
        const FieldDef* f = def.field(field);
        if (!f) throw RuntimeError(def.name + " has no field " + field);
        sql += i == 0 ? " WHERE " : " AND ";
        Value v = storable(*f, value);
        if (f->type == 'C' || f->type == 'M') {
            // Fixed-width text is stored padded, so both sides lose trailing blanks: a stored AB
            // with three blanks after it matches AB.
            sql += "rtrim(" + quoteIdent(f->name) + ",' ')=?";
            binds.push_back(Value(trimRight(v.text())));
        } else {
            sql += quoteIdent(f->name) + "=?";
            binds.push_back(v);
        }
    }
    sql += " ORDER BY _recno";
    if (firstOnly) sql += " LIMIT 1";
    Session& s = T().session();
    sqlite3_stmt* st = s.prepare(sql);
    for (std::size_t i = 0; i < binds.size(); ++i) bindValue(st, static_cast<int>(i + 1), binds[i]);
    // The numbers are gathered in full before returning, so the caller can change or delete rows
    // without an open read on the same table.
    std::vector<long> out;
    while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    return out;
}

}  // namespace

// Reads an optional FROM name and an optional WHERE with one or more equality tests joined by AND;
// = and == mean the same. From FROM X WHERE A={1} AND B=2 it gets table X and two conditions, the
// first holding values[0]. Filters use it without FROM, so an empty table is allowed here. Field
// names are not checked against a table at this point.
ParsedQuery parseQuery(const std::string& text, const ValueList& values) {
    ParsedQuery q;
    std::size_t i = 0;
    if (takeWord(text, i, "FROM")) q.table = takeName(text, i);
    skipBlanks(text, i);
    if (i < text.size()) {
        if (!takeWord(text, i, "WHERE")) throw RuntimeError("query: WHERE expected in " + text);
        do {
            std::string field = takeName(text, i);
            skipBlanks(text, i);
            if (i < text.size() && text[i] == '=') {
                ++i;
                if (i < text.size() && text[i] == '=') ++i;
            } else {
                throw RuntimeError("query: = expected after " + field);
            }
            q.conditions.emplace_back(field, takeValue(text, i, values));
        } while (takeWord(text, i, "AND"));
        skipBlanks(text, i);
        if (i < text.size()) throw RuntimeError("query: unexpected text at " + text.substr(i));
    }
    return q;
}

// Opens a work area on the matching records and puts a query frame on the stack, to be ended by
// XQLCLOSE. When nothing matches it returns false and opens nothing, so XQLCLOSE must then not be
// called. The list is fixed at this moment: records added later do not join it.
bool XQL(const std::string& query, const ValueList& values) {
    ParsedQuery q = parseQuery(query, values);
    if (q.table.empty()) throw RuntimeError("query without FROM: " + query);
    std::vector<long> found = runQuery(q, false);
    if (found.empty()) return false;
    AreaState& st = S();
    int previous = st.current;
    WorkArea& wa = T().open(q.table);
    wa.setMatches(std::move(found));
    st.openedFrom[wa.number()] = previous;
    st.frames.push_back({wa.number(), previous, true});
    st.queryStarted.push_back(false);
    return true;
}

namespace {
// Finds the innermost frame of the given kind. Queries and contexts share one stack and may
// interleave, so it need not be the last entry.
int topFrame(bool query) {
    auto& fr = S().frames;
    for (int i = static_cast<int>(fr.size()) - 1; i >= 0; --i)
        if (fr[static_cast<std::size_t>(i)].isQuery == query) return i;
    return -1;
}

void closeFrame(int idx) {
    AreaState& st = S();
    // A copy, because the erase below would invalidate a reference.
    Tables::Frame f = st.frames[static_cast<std::size_t>(idx)];
    st.frames.erase(st.frames.begin() + idx);
    st.queryStarted.erase(st.queryStarted.begin() + idx);
    bool wasCurrent = st.current == f.area;
    // Writes pending edits and releases the lock while the area still exists; an error from the
    // write can reach the caller here, whereas the destructor would swallow it.
    if (WorkArea* w = T().area(f.area)) w->unlock();
    st.areas.erase(f.area);
    st.openedFrom.erase(f.area);
    // Only a frame that was current gives way to its predecessor; if the caller selected another
    // area meanwhile, that choice stands.
    if (wasCurrent) st.current = f.previous;
}
}  // namespace

// Advances the innermost query, even when another work area is current. XQL has already loaded the
// first match, so the first call only reports it. With three matches the calls give true, true,
// true, false, which suits a plain while loop.
bool XQLNEXT() {
    int idx = topFrame(true);
    if (idx < 0) return false;
    AreaState& st = S();
    WorkArea* w = T().area(st.frames[static_cast<std::size_t>(idx)].area);
    if (!st.queryStarted[static_cast<std::size_t>(idx)]) {
        st.queryStarted[static_cast<std::size_t>(idx)] = true;
        return !w->eof();
    }
    if (w->eof()) return false;
    w->skip(1);
    return !w->eof();
}

void XQLCLOSE() {
    int idx = topFrame(true);
    if (idx < 0) throw RuntimeError("XQLCLOSE without an open query");
    closeFrame(idx);
}

bool XQLEXISTS(const std::string& query, const ValueList& values) {
    ParsedQuery q = parseQuery(query, values);
    return !runQuery(q, true).empty();
}

// Deletes the matching records and returns how many deletes went through. Records locked by
// another session are passed over, so the result can be smaller than the number of matches.
long XQLDELETE(const std::string& query, const ValueList& values) {
    ParsedQuery q = parseQuery(query, values);
    std::vector<long> found = runQuery(q, false);
    if (found.empty()) return 0;
    Session& s = T().session();
    const TableDef& def = Catalogue::instance().get(q.table);
    long n = 0;
    sqlite3_stmt* st = s.prepare("DELETE FROM " + quoteIdent(def.name) + " WHERE _recno=?");
    for (long r : found) {
        if (s.lockedElsewhere(def.name, r)) continue;
        sqlite3_reset(st);
        sqlite3_bind_int64(st, 1, r);
        if (sqlite3_step(st) == SQLITE_DONE) ++n;
    }
    sqlite3_reset(st);
    return n;
}

// Replaces placeholders by literal values and checks the syntax on the way. NAME={1} with the text
// it's becomes NAME='it''s'.
std::string XQLPARSE(const std::string& condition, const ValueList& values) {
    ParsedQuery q = parseQuery("WHERE " + condition, values);
    std::string out;
    for (const auto& [field, value] : q.conditions) out += (out.empty() ? "" : " AND ") + field + "=" + literal(value);
    return out;
}

// ---- table contexts ----

namespace {
// Looks a key up in a new work area. When it is found and keep is set, the area becomes current
// and gets a context frame, which zamknij ends. In the other cases the area is closed and the
// selection stays as it was. No record lock is taken, so a caller that means to put values must
// lock first.
bool openContext(std::string_view alias, std::optional<int> order, const Value& key, bool keep) {
    AreaState& st = S();
    int previous = st.current;
    WorkArea& wa = T().open(alias);
    st.openedFrom[wa.number()] = previous;
    // The caller's area stays current during the lookup, and the new one takes over only once the
    // record has been found.
    st.current = previous;
    if (order) wa.setOrder(*order);
    bool found = wa.seek(key);
    if (!found || !keep) {
        T().closeArea(wa.number());
        st.current = previous;
        return found;
    }
    st.frames.push_back({wa.number(), previous, false});
    // Contexts do not use this flag, but the entry keeps the two lists at equal length for
    // closeFrame.
    st.queryStarted.push_back(false);
    st.current = wa.number();
    return true;
}
}  // namespace

bool KONTEKSTZBIORU::otworz(std::string_view alias, std::optional<int> order, const Value& key) {
    return openContext(alias, order, key, true);
}

bool KONTEKSTZBIORU::otworzDoZapisu(std::string_view alias, std::optional<int> order, const Value& key) {
    return openContext(alias, order, key, true);
}

void KONTEKSTZBIORU::zamknij() {
    int idx = topFrame(false);
    if (idx < 0) throw RuntimeError("KONTEKSTZBIORU::zamknij without an open context");
    closeFrame(idx);
}

// Only tests for the key: with keep false the work area is closed again, no frame is left, and
// zamknij must not be called for it.
bool KONTEKSTZBIORU::istnieje(std::string_view alias, std::optional<int> order, const Value& key) {
    return openContext(alias, order, key, false);
}
