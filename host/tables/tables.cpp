/*
 * Reads, locks and changes records of SQLite tables through work areas, each a cursor that buffers
 * one record. A Session opens the database, creates the tables found in the Catalogue at that
 * time, caches statements and takes locks as bytes of a separate lock file. A WorkArea moves by
 * key columns stored beside the fields; put changes its buffer under a lock, and flush writes it
 * out before a move, an unlock or destruction. Tables chooses the current session and area, on
 * which the free functions act. Queries collect record numbers first and then walk them in a work
 * area of their own.
 */
#include "host/tables/tables.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "host/runtime/host.h"

namespace {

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

[[noreturn]] void sqlFail(sqlite3* db, const std::string& what) {
    throw RuntimeError(what + ": " + sqlite3_errmsg(db));
}

// A stable number per table name, for lock offsets shared by processes.
unsigned long long nameHash(std::string_view s) {
    // Letters are folded to upper case first, so "abc" and "ABC" give the same number. Processes
    // that share a database must compute identical values: with a different constant or folding,
    // two of them would lock different bytes for the same record and both succeed.
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= static_cast<unsigned char>(std::toupper(c));
        h *= 1099511628211ull;
    }
    return h;
}

std::atomic<int> memoryCounter{0};

void bindValue(sqlite3_stmt* st, int idx, const Value& v) {
    if (v.isNil()) sqlite3_bind_null(st, idx);
    else if (v.isLogical()) sqlite3_bind_int(st, idx, v.logical() ? 1 : 0);
    else if (v.isNumber()) sqlite3_bind_double(st, idx, v.number());
    else if (v.isDate()) {
        Date d = v.date();
        std::string t;
        if (!d.empty()) {
            t = d.dtos();
            // The later dash goes in first so that it does not shift the earlier position:
            // 20240315 becomes 202403-15 and then 2024-03-15. An empty date is stored as empty
            // text, not as NULL.
            t.insert(6, 1, '-');
            t.insert(4, 1, '-');
        }
        // SQLite has to copy the text, because t is gone before the statement is stepped.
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
    // Nil turns into the blank of the field's type, so a put of nil stores blanks, zero, an empty
    // date or false and not NULL. An unlisted type passes through unchanged.
    switch (f.type) {
    case 'C': {
        std::string t = v.isNil() ? std::string() : v.isText() ? v.text() : v.display();
        return Value(padRight(t, static_cast<std::size_t>(f.width)));
    }
    case 'M': return Value(v.isNil() ? std::string() : v.isText() ? v.text() : v.display());
    case 'N': return Value(v.isNil() ? 0.0 : v.number());
    case 'D': return Value(v.isNil() ? Date() : v.isText() ? Date::fromText(v.text()) : v.date());
    // A condition text writes a logical as 1 or 0.
    case 'L': return Value(v.isNil() ? false : v.isNumber() ? v.number() != 0 : v.logical());
    }
    return v;
}

// Trailing blanks never count in text equality.
bool textEquals(const Value& a, const Value& b) {
    if (a.isText() && b.isText()) return trimRight(a.text()) == trimRight(b.text());
    if (a.isNumber() && b.isNumber()) return a.number() == b.number();
    return a == b;
}

// The runtime's work areas of one session, and its open queries and contexts.
struct AreaState {
    std::map<int, std::unique_ptr<WorkArea>> areas;
    std::map<int, int> openedFrom;   // work area → the one current before OTWORZZBIOR
    int current = 0;
    std::vector<Tables::Frame> frames;
    // Runs index for index with frames. Contexts get a false entry too, although only queries read
    // it, so both vectors must be pushed and erased together.
    std::vector<bool> queryStarted;  // per query frame: XQLNEXT already called
};
// Keyed by the session's address. The entry must go when the session does, since a later session
// may be allocated at the same address and would inherit its work areas.
std::map<const Session*, AreaState> areaStates;
int nextAreaNumber = 1;

AreaState& stateOf(Session& s) { return areaStates[&s]; }

// Sessions of one in-memory database share its lock file; the last one removes it.
std::map<std::string, int> memoryLockUsers;

}  // namespace

// ---- catalogue ----

const FieldDef* TableDef::field(std::string_view n) const {
    int i = fieldIndex(n);
    // The pointer reaches into the fields vector, so it lasts as long as the definition is not
    // replaced.
    return i < 0 ? nullptr : &fields[static_cast<std::size_t>(i)];
}

int TableDef::fieldIndex(std::string_view n) const {
    // The module writes field names as declared; only the rest needs the case-blind compare.
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].name == n) return static_cast<int>(i);
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (sameName(fields[i].name, n)) return static_cast<int>(i);
    return -1;
}

Catalogue& Catalogue::instance() {
    static Catalogue c;
    return c;
}

// Names are kept in upper case. A second definition of the same name is assigned over the first in
// place, so TableDef references held by open work areas stay valid but see the new content.
void Catalogue::add(TableDef def) {
    def.name = upper(def.name);
    for (auto& t : tables_)
        if (t->name == def.name) {
            *t = std::move(def);
            return;
        }
    // The definitions live behind pointers so that growth of the vector does not move them.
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

// Gives one part as text of a set width, so that parts can be joined without a separator. A width
// or a decimal count of 0 in the part means the field's own. Dates and logicals ignore the width,
// and a value of another type counts there as the empty date or as F.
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
        memory_ = true;
        // The process id and the counter keep the names apart, both between processes and between
        // databases of one process. The name also serves for the lock file under /tmp, and the
        // shared cache lets another() reach the same data by the same URI.
        path_ = "abonmem" + std::to_string(::getpid()) + "_" + std::to_string(memoryCounter++);
        uri_ = "file:" + path_ + "?mode=memory&cache=shared";
    } else {
        // The file is opened under exactly its name: never read as a URI, whatever it holds.
        path_ = path;
        uri_ = path.rfind("file:", 0) == 0 ? "./" + path : path;
    }
    openConnection();
    createCatalogueTables(*this);
}

Session::Session(const std::string& path, bool memory, const std::string& uri)
    : path_(path), uri_(uri), memory_(memory) {
    // Creates no tables: another() is called on a session that has been built, and the public
    // constructor has made them by then.
    openConnection();
}

std::unique_ptr<Session> Session::another() const {
    return std::unique_ptr<Session>(new Session(path_, memory_, uri_));
}

void Session::openConnection() {
    // URI reading is switched on for in-memory databases alone, since their mode and cache
    // settings are carried in the name.
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | (memory_ ? SQLITE_OPEN_URI : 0);
    if (sqlite3_open_v2(uri_.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
        std::string err = db_ ? sqlite3_errmsg(db_) : "out of memory";
        // SQLite can hand back a connection even when opening fails, and it has to be closed;
        // closing null does nothing.
        sqlite3_close(db_);
        db_ = nullptr;
        throw RuntimeError("cannot open database " + path_ + ": " + err);
    }
    sqlite3_busy_timeout(db_, 5000);
    if (!memory_) {
        // Another workstation opening the file at the same moment can hold the lock that switching
        // the journal needs, and the busy handler does not cover that switch: wait for it here.
        for (int attempt = 0;; ++attempt) {
            try {
                exec("PRAGMA journal_mode=WAL");
                break;
            } catch (const RuntimeError&) {
                // Up to 250 pauses of 20 ms add about 5 seconds of waiting, the same span as the
                // busy timeout. The last failure is passed on.
                if (attempt >= 250) throw;
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        }
        exec("PRAGMA synchronous=NORMAL");
    }
    lockPath_ = memory_ ? "/tmp/" + path_ + ".lock" : path_ + ".lock";
    // The locks live in a file beside the database, so they do not mix with SQLite's own.
    // Close-on-exec matters because the locks belong to the open file: a child process that
    // inherited it could keep them alive after this session closes.
    lockFd_ = ::open(lockPath_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (lockFd_ < 0) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw RuntimeError("cannot open the lock file " + lockPath_);
    }
    // Counted once nothing in this function can fail any more, so that the destructor's decrement
    // has a matching increment.
    if (memory_) ++memoryLockUsers[lockPath_];
}

Session::~Session() {
    // Work areas flush and unlock through the session, so they go first.
    areaStates.erase(this);
    // Statements are finalized before the connection closes, because sqlite3_close refuses while
    // one of them is alive. Work areas hold copies of these pointers, which is one more reason for
    // them to be gone by now.
    for (auto& [sql, st] : statements_) sqlite3_finalize(st);
    if (db_) sqlite3_close(db_);
    // Closing the lock file drops the record and section locks that are still held.
    if (lockFd_ >= 0) ::close(lockFd_);
    if (memory_ && --memoryLockUsers[lockPath_] == 0) {
        memoryLockUsers.erase(lockPath_);
        ::unlink(lockPath_.c_str());
    }
}

// One statement exists for each SQL text, so two work areas on the same table receive the same
// pointer. Whoever steps it must read the row and reset it before other code can ask for the same
// text, or the two would disturb each other's position. A reused statement comes back reset and
// with no bindings.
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

WynikOdczytu Session::odczytaj(const std::string& sql) const {
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    // Matches a whole word, whatever its case, and needs at least one character after it: "select
    // 1" passes, "SELECTED" and a bare "SELECT" do not.
    auto zaczynaOd = [&](const char* slowo) {
        std::size_t n = std::strlen(slowo);
        return sql.size() - i > n && sameName(std::string_view(sql).substr(i, n), slowo) &&
               !std::isalnum(static_cast<unsigned char>(sql[i + n])) && sql[i + n] != '_';
    };
    if (!zaczynaOd("SELECT") && !zaczynaOd("WITH")) throw RuntimeError("only SELECT and WITH queries are allowed");
    // A connection of its own that cannot write, so no statement can begin, attach or change anything.
    sqlite3* ro = nullptr;
    int flags = SQLITE_OPEN_READONLY | (memory_ ? SQLITE_OPEN_URI : 0);
    if (sqlite3_open_v2(uri_.c_str(), &ro, flags, nullptr) != SQLITE_OK) {
        std::string err = ro ? sqlite3_errmsg(ro) : "out of memory";
        sqlite3_close(ro);
        throw RuntimeError("cannot read the database: " + err);
    }
    std::unique_ptr<sqlite3, int (*)(sqlite3*)> polaczenie(ro, sqlite3_close);
    sqlite3_busy_timeout(ro, 5000);
    sqlite3_stmt* st = nullptr;
    const char* reszta = nullptr;
    // Compiles the first statement and leaves reszta pointing behind it, which is how a second one
    // is noticed below.
    if (sqlite3_prepare_v2(ro, sql.c_str(), -1, &st, &reszta) != SQLITE_OK) throw RuntimeError(sqlite3_errmsg(ro));
    // Declared after polaczenie and therefore destroyed before it: the statement must be finalized
    // before its connection closes.
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> zapytanie(st, sqlite3_finalize);
    if (!st) throw RuntimeError("an empty query");
    // A closing semicolon or blanks may follow. For "SELECT 1; SELECT 2" the rest is " SELECT 2",
    // and the call throws before a row is read.
    if (reszta && !trim(reszta).empty() && trim(reszta) != ";") throw RuntimeError("one query at a time");
    // The first word does not settle this, because a WITH clause can also introduce an INSERT,
    // UPDATE or DELETE.
    if (!sqlite3_stmt_readonly(st)) throw RuntimeError("only queries that read are allowed");
    WynikOdczytu out;
    const int n = sqlite3_column_count(st);
    for (int c = 0; c < n; ++c) out.kolumny.emplace_back(sqlite3_column_name(st, c));
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::vector<Value> wiersz;
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(st, c)) {
            case SQLITE_NULL: wiersz.emplace_back(); break;
            // Integers become doubles, which are exact up to 2^53.
            case SQLITE_INTEGER: wiersz.emplace_back(static_cast<double>(sqlite3_column_int64(st, c))); break;
            case SQLITE_FLOAT: wiersz.emplace_back(sqlite3_column_double(st, c)); break;
            default: {
                const char* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                // The text is fetched before its byte count, since fetching may convert the value
                // and change its length. Passing the length keeps zero bytes inside the text.
                wiersz.emplace_back(std::string(t ? t : "", static_cast<std::size_t>(sqlite3_column_bytes(st, c))));
            }
            }
        }
        out.wiersze.push_back(std::move(wiersz));
    }
    // A failure halfway throws, so the rows gathered so far are not mistaken for a full result.
    if (rc != SQLITE_DONE) throw RuntimeError(sqlite3_errmsg(ro));
    return out;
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
    // The table takes 20 bits above bit 36 and the record number the bits below, so record numbers
    // must stay under 2^36. With table bits 1 and record 5 the offset is 68719476736 + 5 =
    // 68719476741.
    return static_cast<long long>((nameHash(table) & 0xFFFFFull) << 36) + recno;
}

// Does not wait: a lock held elsewhere gives false at once. These locks belong to the open file
// and not to the process, so two sessions in one process exclude each other just as two processes
// do.
bool Session::lockByte(long long offset, bool take) {
    struct flock fl;
    // Open-file locks require the process id field to be zero.
    std::memset(&fl, 0, sizeof fl);
    fl.l_type = take ? F_WRLCK : F_UNLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = offset;
    fl.l_len = 1;
    return ::fcntl(lockFd_, F_OFD_SETLK, &fl) == 0;
}

bool Session::lockRecord(const std::string& table, long recno) {
    // Locks are counted for the session. If two work areas lock record 7, the file byte is taken
    // once and the count is 2; the first unlock lowers it to 1 and the second frees the byte for
    // others.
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
    // Reached when the count has dropped to 0; freeing the byte earlier would let another session
    // in while a work area here still relies on the lock.
    lockByte(lockOffset(key.first, recno), false);
}

bool Session::holdsLock(const std::string& table, long recno) const {
    return locks_.count(std::make_pair(upper(table), recno)) > 0;
}

bool Session::lockedElsewhere(const std::string& table, long recno) {
    // Answered first from this session's own table, since its own lock is not one held elsewhere.
    if (holdsLock(table, recno)) return false;
    struct flock fl;
    std::memset(&fl, 0, sizeof fl);
    // Asks whether a write lock could be taken, without taking it. The system replaces the type
    // with F_UNLCK when nothing stands in the way; a failed request is reported as not locked.
    fl.l_type = F_WRLCK;
    fl.l_whence = SEEK_SET;
    fl.l_start = lockOffset(upper(table), recno);
    fl.l_len = 1;
    if (::fcntl(lockFd_, F_OFD_GETLK, &fl) != 0) return false;
    return fl.l_type != F_UNLCK;
}

std::vector<std::string> Session::heldLocks() const {
    std::vector<std::string> out;
    for (const auto& [k, n] : locks_) out.push_back(k.first + " record " + std::to_string(k.second));
    return out;
}

bool Session::enterSection(const std::string& name) {
    // Sections are not counted, unlike record locks: entering twice is allowed, and a single
    // leaveSection then frees the section.
    if (sections_.count(name)) return true;
    // Record offsets stay below 2^56, so starting at 2^62 keeps sections apart from them. The 40
    // hash bits added on top keep the sum inside a signed 64-bit offset.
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

namespace {
void createTables(Session& s);
}

void createCatalogueTables(Session& s) {
    // One immediate transaction: a workstation creating the tables at the same moment waits for it
    // instead of failing on a schema that changed under its read.
    s.exec("BEGIN IMMEDIATE");
    try {
        createTables(s);
        s.exec("COMMIT");
    } catch (...) {
        // Ends the open transaction before the error goes on, so that the connection is not left
        // inside it.
        s.exec("ROLLBACK");
        throw;
    }
}

namespace {
void createTables(Session& s) {
    for (const TableDef* t : Catalogue::instance().all()) {
        // AUTOINCREMENT keeps the number of a deleted record from being given to a new one. A
        // record number remembered by a query therefore finds its own record or nothing.
        std::string cols = "_recno INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const auto& f : t->fields) {
            const char* type = f.type == 'N' ? "REAL" : f.type == 'L' ? "INTEGER" : "TEXT";
            cols += ", " + quoteIdent(f.name) + " " + type;
        }
        // Each order has a column holding its ready-made key: two orders give _k1 and _k2. append
        // and flush have to fill them, for SQLite does not know how they are derived.
        for (std::size_t i = 0; i < t->orders.size(); ++i) cols += ", _k" + std::to_string(i + 1) + " TEXT";
        // A table that exists is left as it is, so changing a definition does not add columns to
        // databases created before.
        s.exec("CREATE TABLE IF NOT EXISTS " + quoteIdent(t->name) + " (" + cols + ")");
        for (std::size_t i = 0; i < t->orders.size(); ++i) {
            std::string k = "_k" + std::to_string(i + 1);
            s.exec("CREATE INDEX IF NOT EXISTS " + quoteIdent(t->name + k) + " ON " + quoteIdent(t->name) + " (" + k +
                   ", _recno)");
        }
        for (std::size_t i = 0; i < t->indexes.size(); ++i)
            s.exec("CREATE INDEX IF NOT EXISTS " + quoteIdent(t->name + "_i" + std::to_string(i + 1)) + " ON " +
                   quoteIdent(t->name) + " (" + t->indexes[i] + ")");
        if (!t->uniqueKey.empty()) {
            std::string cs;
            for (const auto& f : t->uniqueKey) cs += (cs.empty() ? "" : ", ") + quoteIdent(f);
            // With uniqueWhere set, uniqueness holds just among the rows that meet it, and the
            // others may repeat the key.
            s.exec("CREATE UNIQUE INDEX IF NOT EXISTS " + quoteIdent(t->name + "_unique") + " ON " +
                   quoteIdent(t->name) + " (" + cs + ")" +
                   (t->uniqueWhere.empty() ? "" : " WHERE " + t->uniqueWhere));
        }
    }
}
}  // namespace

// ---- work areas ----

namespace {

// Statement codes of a work area (see WorkArea::statement).
enum : int { kByRecno = 1, kInsert, kMaxRecno, kCount, kSeek = 100, kMove = 1000 };

// Deleting takes no lock of the caller's but is refused while another session holds one. The lock is
// held for the moment of the delete, so that no one can take it in between.
bool deleteRecord(Session& s, const TableDef& def, long recno) {
    // A lock the session already holds is left in place for its owner to release; one taken here
    // is given back after the delete.
    bool held = s.holdsLock(def.name, recno);
    if (!held && !s.lockRecord(def.name, recno)) return false;
    sqlite3_stmt* st = s.prepare("DELETE FROM " + quoteIdent(def.name) + " WHERE _recno=?");
    sqlite3_bind_int64(st, 1, recno);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (!held) s.unlockRecord(def.name, recno);
    return rc == SQLITE_DONE;
}

}  // namespace

WorkArea::WorkArea(Session& session, const TableDef& def, int number)
    : session_(session), def_(def), number_(number) {
    buffer_.resize(def_.fields.size());
    dirty_.assign(def_.fields.size(), false);
    // Starts with a comma so that it can follow "_recno" directly. Every row query uses this
    // order, which land relies on when it reads column i + 1 for field i.
    for (const auto& f : def_.fields) columns_ += ", " + quoteIdent(f.name);
    order_ = def_.orders.empty() ? 0 : 1;
    // Constructing a work area already reads a record: the first in order 1, or by record number
    // when the table has no orders.
    goTop();
}

WorkArea::~WorkArea() {
    // An exception must not leave a destructor, so a failing write is dropped here. Call unlock or
    // flush beforehand where the error matters. The unlock comes after, so the write still happens
    // under the lock.
    try {
        flush();
    } catch (...) {
    }
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
}

// The callback builds the SQL on first use of a code and is not asked again, so the code must
// determine the text completely. The cached statement comes back without a reset; whoever stepped
// it has to have reset it.
sqlite3_stmt* WorkArea::statement(int code, const std::function<std::string()>& sql) {
    auto it = statements_.find(code);
    if (it != statements_.end()) return it->second;
    // The session owns and finalizes it; it outlives its work areas.
    sqlite3_stmt* st = session_.prepare(sql());
    statements_.emplace(code, st);
    return st;
}

int WorkArea::index(std::string_view field) const {
    int idx = def_.fieldIndex(field);
    if (idx < 0) throw RuntimeError(def_.name + " has no field " + std::string(field));
    return idx;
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
    // A NULL column reads as the field's blank, so callers get a value of the field's type.
    if (sqlite3_column_type(st, col) == SQLITE_NULL) return blank(f);
    switch (f.type) {
    case 'N': return Value(sqlite3_column_double(st, col));
    case 'L': return Value(sqlite3_column_int(st, col) != 0);
    case 'D': {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        std::string_view t(p ? p : "");
        // Stored dates have 10 characters. 2024-03-15 is cut at positions 0, 5 and 8 into
        // 20240315, while text of another length, such as the empty date, gives an empty date.
        if (t.size() != 10) return Value(Date());
        return Value(Date::fromDtos(std::string(t.substr(0, 4)) + std::string(t.substr(5, 2)) + std::string(t.substr(8, 2))));
    }
    default: {
        const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
        std::string_view t(p ? p : "", static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
        if (f.type == 'C' && textWidth(t) != static_cast<std::size_t>(f.width))
            return Value(padRight(t, static_cast<std::size_t>(f.width)));
        return Value(t);
    }
    }
}

// Takes one row from a bound statement into the buffer, or goes to end of file, which is record
// number 0 with blank fields. It overwrites the buffer without looking at pending edits, so load,
// moveFrom and seek flush first.
void WorkArea::land(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_reset(st);
        sqlFail(session_.db(), "cannot read " + def_.name);
    }
    long found = rc == SQLITE_ROW ? static_cast<long>(sqlite3_column_int64(st, 0)) : 0;
    // Landing on the same record keeps the lock, which is what lets lock() and skip(0) reread
    // under it.
    if (lockedHere_ && recno_ != 0 && found != recno_) {
        // Moving away from a locked record releases it, as the runtime does.
        session_.unlockRecord(def_.name, recno_);
        lockedHere_ = false;
    }
    recno_ = found;
    for (std::size_t i = 0; i < def_.fields.size(); ++i)
        buffer_[i] = found ? fromColumn(def_.fields[i], st, static_cast<int>(i + 1)) : blank(def_.fields[i]);
    // The columns can be read only until the reset, so it comes after the buffer is filled.
    sqlite3_reset(st);
}

long WorkArea::lastRecnoPlusOne() const {
    // The cast is needed because the statement is cached on first use; the record position does
    // not change. An empty table gives 1.
    auto* self = const_cast<WorkArea*>(this);
    sqlite3_stmt* st = self->statement(kMaxRecno, [&] { return "SELECT COALESCE(MAX(_recno),0) FROM " + quoteIdent(def_.name); });
    long n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = static_cast<long>(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    return n + 1;
}

// Record numbers start at 1, so load(0) finds no row and serves as the way to end of file. The
// active order and the filter play no part here.
void WorkArea::load(long recno) {
    flush();
    sqlite3_stmt* st = statement(kByRecno, [&] { return "SELECT _recno" + columns_ + " FROM " + quoteIdent(def_.name) + " WHERE _recno=?"; });
    sqlite3_bind_int64(st, 1, recno);
    land(st);
}

std::string WorkArea::keyOf(int order) const {
    // Orders are numbered from 1. The key comes from the buffer and so includes edits that are not
    // written yet.
    const OrderDef& o = def_.orders.at(static_cast<std::size_t>(order - 1));
    std::string key;
    for (const auto& p : o.parts) {
        int idx = def_.fieldIndex(p.field);
        key += encodeKeyPart(def_.fields.at(static_cast<std::size_t>(idx)), p, buffer_[static_cast<std::size_t>(idx)]);
    }
    // seek and runQuery trim their keys in the same way; without that, equal keys would not match
    // the stored column.
    return trimRight(key);
}

void WorkArea::setOrder(int order) {
    // 0 is allowed and means record number order. Changing the order does not move to another
    // record; the next step goes on from the present one.
    if (order < 0 || order > static_cast<int>(def_.orders.size()))
        throw RuntimeError(def_.name + " has no order " + std::to_string(order));
    order_ = order;
}

bool WorkArea::passesFilter() {
    // The predicate and the field conditions can be set together, and a record must then meet
    // both.
    if (filterPredicate_ && !filterPredicate_(*this)) return false;
    for (const auto& [idx, value] : filterFields_)
        if (!textEquals(buffer_[static_cast<std::size_t>(idx)], value)) return false;
    return true;
}

// One step from (recno, key) in the active order; lands on end of file past the last record.
// Without a starting point it finds the first (forward) or the last record.
void WorkArea::moveFrom(std::optional<std::pair<long, std::string>> from, bool forward) {
    flush();
    // Packs order, starting point and direction into one code so that each SQL variant is cached
    // separately. One step forward from a record in order 1 gives 1000 + 4 + 2 + 1 = 1007.
    int code = kMove + order_ * 4 + (from ? 2 : 0) + (forward ? 1 : 0);
    sqlite3_stmt* st = statement(code, [&] {
        const char* dir = forward ? "" : " DESC";
        const char* cmp = forward ? ">" : "<";
        std::string k = "_k" + std::to_string(order_);
        std::string sql = "SELECT _recno" + columns_ + " FROM " + quoteIdent(def_.name);
        if (from) {
            // A row value, so that the step is one range on the (key, record number) index.
            if (order_ == 0) sql += std::string(" WHERE _recno") + cmp + "?1";
            else sql += " WHERE (" + k + ", _recno)" + cmp + "(?2, ?1)";
        }
        // The record number breaks ties between equal keys. With records 3 and 7 both under key
        // "A", a step forward from 3 reaches 7; comparing the key alone would jump over it.
        sql += order_ == 0 ? std::string(" ORDER BY _recno") + dir : " ORDER BY " + k + dir + ", _recno" + dir;
        return sql + " LIMIT 1";
    });
    if (from) {
        // The numbers in ?1 and ?2 fix the binding order, not their place in the text. The key is
        // bound without a copy, which holds because from lives until land has stepped the
        // statement.
        sqlite3_bind_int64(st, 1, from->first);
        if (order_ != 0)
            sqlite3_bind_text(st, 2, from->second.c_str(), static_cast<int>(from->second.size()), SQLITE_STATIC);
    }
    land(st);
}

// Called before moveFrom flushes, so the step starts from the key as edited: after a change to a
// key field the next record is the one that follows the new key.
std::pair<long, std::string> WorkArea::here() const { return {recno_, order_ ? keyOf(order_) : std::string()}; }

void WorkArea::settle(bool forward) {
    // Pass over records that the filter hides.
    while (!eof() && !passesFilter()) moveFrom(here(), forward);
}

// The query match at matchPos_; matches deleted since the query are passed over in the step's direction.
void WorkArea::loadMatch(long step) {
    const std::vector<long>& m = *matches_;
    while (matchPos_ < m.size()) {
        load(m[matchPos_]);
        if (!eof()) return;
        if (step >= 0) {
            ++matchPos_;
        } else if (matchPos_ == 0) {
            bof_ = true;
            step = 1;
            ++matchPos_;
        } else {
            --matchPos_;
        }
    }
    // No match is left in the direction searched, so the area stands at end of file.
    load(0);
}

void WorkArea::goTop() {
    bof_ = false;
    if (matches_) {
        matchPos_ = 0;
        loadMatch(1);
        return;
    }
    moveFrom(std::nullopt, true);
    settle(true);
}

void WorkArea::goBottom() {
    bof_ = false;
    if (matches_) {
        matchPos_ = matches_->empty() ? 0 : matches_->size() - 1;
        loadMatch(-1);
        // If the search ran off the front it has set bof_, but going to the bottom is not a step
        // past the beginning.
        bof_ = false;
        return;
    }
    moveFrom(std::nullopt, false);
    settle(false);
}

void WorkArea::goTo(long recno) {
    bof_ = false;
    if (matches_) {
        // Moves the place in the match list along, so that a later skip continues from this
        // record. A record outside the list is loaded all the same, and the place stays where it
        // was.
        auto it = std::find(matches_->begin(), matches_->end(), recno);
        if (it != matches_->end()) matchPos_ = static_cast<std::size_t>(it - matches_->begin());
    }
    load(recno);
}

void WorkArea::skip(long n) {
    bof_ = false;
    // Writes pending edits and reads the same record again, which also shows changes made
    // elsewhere.
    if (n == 0) {
        long r = recno_;
        flush();
        load(r);
        return;
    }
    if (matches_) {
        // End of file counts as the position after the last match. With three matches, skip(-1)
        // from there gives 3 - 1 = 2, the last one, and a position past the end makes loadMatch go
        // to end of file.
        long pos = eof() ? static_cast<long>(matches_->size()) : static_cast<long>(matchPos_);
        pos += n;
        if (pos < 0) {
            pos = 0;
            bof_ = true;
        }
        matchPos_ = static_cast<std::size_t>(pos);
        loadMatch(n);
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
            // Remembered because a step that finds nothing sets recno_ to 0.
            long from = recno_;
            if (eof()) {
                // Coming back from end of file uses up one step: with records 1 to 5 and no
                // filter, skip(-3) from there passes 5 and 4 and stops on 3.
                goBottom();
                continue;
            }
            moveFrom(here(), false);
            settle(false);
            if (eof()) {
                // Before the first record: stay on it and say so.
                load(from);
                // Set last, since goBottom may have cleared it on the way.
                bof_ = true;
                return;
            }
        }
    }
}

// Finds a record whose whole key equals the one given, not the nearest or one that begins with it.
// Without a match the area goes to end of file and the result is false.
bool WorkArea::seek(const Value& key) {
    bof_ = false;
    if (order_ == 0) throw RuntimeError("seek needs an active order on " + def_.name);
    const OrderDef& o = def_.orders[static_cast<std::size_t>(order_ - 1)];
    std::string k;
    // Text is taken as a ready key and may span several parts, joined at their full widths.
    // Another type is encoded as the first part alone.
    if (key.isText()) {
        k = trimRight(key.text());
    } else {
        const KeyPart& p = o.parts.at(0);
        k = trimRight(encodeKeyPart(*def_.field(p.field), p, key));
    }
    flush();
    sqlite3_stmt* st = statement(kSeek + order_, [&] {
        return "SELECT _recno" + columns_ + " FROM " + quoteIdent(def_.name) + " WHERE _k" + std::to_string(order_) +
               "=?1 AND _recno>?2 ORDER BY _recno LIMIT 1";
    });
    long after = 0;
    for (;;) {
        sqlite3_bind_text(st, 1, k.c_str(), static_cast<int>(k.size()), SQLITE_STATIC);
        sqlite3_bind_int64(st, 2, after);
        land(st);
        // A record hidden by the filter does not end the search; the next round asks for the same
        // key with a higher record number. A rejected record 4 makes after 4, so record 9 with
        // that key comes next.
        if (eof() || passesFilter()) return !eof();
        after = recno_;
    }
}

long WorkArea::recCount() const {
    auto* self = const_cast<WorkArea*>(this);
    // Counts the whole table: the filter and the query matches are not applied.
    sqlite3_stmt* st = self->statement(kCount, [&] { return "SELECT COUNT(*) FROM " + quoteIdent(def_.name); });
    long n = 0;
    if (sqlite3_step(st) == SQLITE_ROW) n = static_cast<long>(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    return n;
}

void WorkArea::setFilter(const std::string& condition, const ValueList& values) {
    // Parsing and field lookup finish before a member is changed, so a condition that throws
    // leaves the earlier filter in force. The current record is not checked against the new one
    // until the next move.
    ParsedQuery q = parseQuery("WHERE " + condition, values);   // a bad condition fails now
    std::vector<std::pair<int, Value>> fields;
    for (const auto& [field, value] : q.conditions) {
        int idx = index(field);
        // Converted once to the form the buffer uses, so that passesFilter compares values of the
        // same kind.
        fields.emplace_back(idx, storable(def_.fields[static_cast<std::size_t>(idx)], value));
    }
    filterSql_ = condition;
    filterValues_ = values;
    filterFields_ = std::move(fields);
}

void WorkArea::setFilter(std::function<bool(WorkArea&)> predicate) { filterPredicate_ = std::move(predicate); }

void WorkArea::clearFilter() {
    filterSql_.clear();
    filterValues_.clear();
    filterFields_.clear();
    filterPredicate_ = nullptr;
}

Value WorkArea::get(std::string_view field) const { return buffer_[static_cast<std::size_t>(index(field))]; }

void WorkArea::put(std::string_view field, const Value& value) {
    std::size_t idx = static_cast<std::size_t>(index(field));
    if (eof()) throw RuntimeError("write at end of file of " + def_.name);
    // A lock taken by another work area of the same session is enough, as locks belong to the
    // session.
    if (!lockedHere_ && !session_.holdsLock(def_.name, recno_))
        throw RuntimeError("write without a lock on " + def_.name + " record " + std::to_string(recno_));
    // Only the buffer changes here. The converted value is stored, so get returns it padded or
    // blank just as it would after a reread.
    buffer_[idx] = storable(def_.fields[idx], value);
    dirty_[idx] = true;
    anyDirty_ = true;
}

// Counted from 1, so an unknown field gives 0.
int WorkArea::fieldPos(std::string_view field) const { return def_.fieldIndex(field) + 1; }

// Writes the changed fields of the buffered record with one UPDATE. The outcome goes to
// hostState().lastWriteFailed and not to the caller; with nothing changed the flag is left alone.
void WorkArea::flush() {
    if (!anyDirty_) return;
    // Cleared before anything else because load, used after a refusal, calls flush again and must
    // find nothing to do.
    anyDirty_ = false;
    if (recno_ == 0) {
        std::fill(dirty_.begin(), dirty_.end(), false);
        return;
    }
    // Only the keys made of written fields: another work area of this session may have written the rest.
    std::vector<int> keys;
    for (std::size_t o = 0; o < def_.orders.size(); ++o)
        for (const auto& p : def_.orders[o].parts)
            if (dirty_[static_cast<std::size_t>(def_.fieldIndex(p.field))]) {
                keys.push_back(static_cast<int>(o + 1));
                break;
            }
    sqlite3_stmt* st = nullptr;
    // The changed fields decide the SQL, including which keys are set, so their pattern serves as
    // the cache key. For fields A and B with order 1 on A, a change of A gives SET "A"=?, _k1=?
    // WHERE _recno=?.
    auto it = updates_.find(dirty_);
    if (it != updates_.end()) {
        st = it->second;
    } else {
        std::string set;
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            if (dirty_[i]) set += (set.empty() ? "" : ", ") + quoteIdent(def_.fields[i].name) + "=?";
        for (int k : keys) set += ", _k" + std::to_string(k) + "=?";
        st = session_.prepare("UPDATE " + quoteIdent(def_.name) + " SET " + set + " WHERE _recno=?");
        updates_.emplace(dirty_, st);
    }
    int n = 1;
    // Values are bound in the order in which the SET list was built: fields, then keys, then the
    // record number. Changing one loop means changing the other.
    for (std::size_t i = 0; i < dirty_.size(); ++i)
        if (dirty_[i]) bindValue(st, n++, buffer_[i]);
    for (int k : keys) {
        std::string key = keyOf(k);
        sqlite3_bind_text(st, n++, key.c_str(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    }
    sqlite3_bind_int64(st, n, recno_);
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    // Not earlier, because the binding loop above still reads the pattern.
    std::fill(dirty_.begin(), dirty_.end(), false);
    if (rc == SQLITE_DONE) {
        hostState().lastWriteFailed = false;
        return;
    }
    hostState().lastWriteFailed = true;
    // The refused values never reached the table: show what it holds.
    long r = recno_;
    bool wasLocked = lockedHere_;
    // Hidden from land during the reread, which would otherwise release the lock if the record
    // turned out to be gone.
    lockedHere_ = false;
    load(r);
    lockedHere_ = wasLocked;
}

// Adds a blank record, moves to it and leaves it locked, ready for put. False means the insert was
// refused or the new record could not be locked; both set lastWriteFailed.
bool WorkArea::append() {
    hostState().lastWriteFailed = false;
    flush();
    sqlite3_stmt* st = statement(kInsert, [&] {
        // Drops the leading comma and space of columns_. The first question mark stands for the
        // first field, hence the loop from 1.
        std::string cols = columns_.substr(2), marks = "?";
        for (std::size_t i = 1; i < def_.fields.size(); ++i) marks += ", ?";
        for (std::size_t o = 0; o < def_.orders.size(); ++o) {
            cols += ", _k" + std::to_string(o + 1);
            marks += ", ?";
        }
        return "INSERT INTO " + quoteIdent(def_.name) + " (" + cols + ") VALUES (" + marks + ")";
    });
    // The blanks go through the buffer because keyOf reads it: the new row needs its key columns
    // filled, or an order would not place it properly.
    for (std::size_t i = 0; i < def_.fields.size(); ++i) buffer_[i] = blank(def_.fields[i]);
    int n = 1;
    for (const Value& v : buffer_) bindValue(st, n++, v);
    for (std::size_t o = 0; o < def_.orders.size(); ++o) {
        std::string k = keyOf(static_cast<int>(o + 1));
        sqlite3_bind_text(st, n++, k.c_str(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
    }
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    if (rc != SQLITE_DONE) {
        hostState().lastWriteFailed = true;
        // The insert can be refused by the table's unique index, for instance when another blank
        // record exists. The buffer no longer matches the old record, so the area goes to end of
        // file.
        load(0);
        return false;
    }
    // The declared integer primary key is SQLite's rowid, so this is the new _recno.
    long recno = static_cast<long>(sqlite3_last_insert_rowid(session_.db()));
    // Released while recno_ still names the old record; after the assignment below it would unlock
    // the wrong one.
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
    recno_ = recno;
    bof_ = false;
    if (!session_.lockRecord(def_.name, recno)) {
        hostState().lastWriteFailed = true;
        return false;
    }
    lockedHere_ = true;
    return true;
}

bool WorkArea::lock() {
    if (eof()) return false;
    if (lockedHere_) return true;
    if (!session_.lockRecord(def_.name, recno_)) return false;
    // Set before the reread, so that land can release the lock when the record has been deleted in
    // the meantime. Unsaved edits suppress the reread, which would replace them.
    lockedHere_ = true;
    // The record as it is now, not as it was read before the lock; gone when another deleted it.
    if (!anyDirty_) load(recno_);
    return !eof();
}

void WorkArea::forceLock() {
    // Tries about every 20 ms for two seconds and then gives up without an error, so callers have
    // to check locked(). A deleted record ends the wait at once.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (!lock() && !eof() && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

void WorkArea::unlock() {
    // Written before the lock is given up; afterwards another session could change the record
    // first.
    flush();
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
}

bool WorkArea::locked() const { return lockedHere_; }

bool WorkArea::remove() {
    if (eof()) return false;
    if (!deleteRecord(session_, def_, recno_)) return false;
    // Pending edits are dropped once the delete has worked, since there is no row left to write.
    // The buffer and the record number stay, so a following skip continues from the deleted
    // record's place.
    anyDirty_ = false;
    std::fill(dirty_.begin(), dirty_.end(), false);
    // deleteRecord leaves a lock that was held beforehand, and this gives back the work area's
    // share of it.
    if (lockedHere_) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
    return true;
}

void WorkArea::setMatches(std::vector<long> recnos) {
    matches_ = std::move(recnos);
    matchPos_ = 0;
    // Goes to the first match that still exists, so the area is positioned as soon as the list is
    // set.
    loadMatch(1);
}


// ---- the runtime's table state ----

Tables& Tables::instance() {
    static Tables t;
    return t;
}

void Tables::openDatabase(const std::string& path) {
    // The old session goes before the new one is built; if that throws, no database is open.
    close();
    own_ = std::make_unique<Session>(path);
    session_ = own_.get();
}

void Tables::close() {
    session_ = nullptr;
    own_.reset();   // its work areas go with it
}

Session& Tables::session() {
    if (!session_) throw RuntimeError("no database is open");
    return *session_;
}

void Tables::asSession(Session& other, const std::function<void()>& fn) {
    // Kept in a local variable, so calls can be nested, and put back after an exception as well.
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
    // Entered in the state after construction, which already reads the table: if that throws, the
    // selection and the list of areas are unchanged.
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
    // Read first, since the entry is erased below. If area 3 was current when 5 was opened,
    // closing 5 selects 3 again, or 0 when 3 is closed too.
    int back = st.openedFrom.count(number) ? st.openedFrom[number] : 0;
    // A query or context whose work area is closed is over.
    for (std::size_t i = st.frames.size(); i-- > 0;)
        if (st.frames[i].area == number) {
            st.frames.erase(st.frames.begin() + static_cast<long>(i));
            st.queryStarted.erase(st.queryStarted.begin() + static_cast<long>(i));
        }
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

void Tables::select(int number) { stateOf(session()).current = number; }

std::vector<int> Tables::openAreas() const {
    std::vector<int> out;
    if (!session_) return out;
    auto it = areaStates.find(session_);
    if (it == areaStates.end()) return out;
    for (const auto& [n, a] : it->second.areas) out.push_back(n);
    return out;
}

std::vector<std::string> Tables::leaks(const std::vector<int>& allowed) const {
    std::vector<std::string> out;
    if (!session_) return out;
    for (auto& l : session_->heldLocks()) out.push_back("lock held: " + l);
    for (auto& l : session_->heldSections()) out.push_back("held: " + l);
    // Looked up without creating an entry, as openAreas does too; stateOf would add an empty one
    // for a session that has used no work area.
    auto found = areaStates.find(session_);
    if (found == areaStates.end()) return out;
    const AreaState& st = found->second;
    for (const auto& f : st.frames)
        out.push_back(std::string(f.isQuery ? "query" : "context") + " left open on " +
                      st.areas.at(f.area)->def().name);
    // A work area that belongs to a frame has been reported with it, so it is not listed a second
    // time. The numbers in allowed excuse plain work areas, but not frames or locks.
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

void ZamknijZbior(std::optional<bool>) {
    // Does nothing when no work area is current; the argument has no effect.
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
// Tells how the latest write ended: a later one that succeeds clears an earlier failure, so it
// should be asked right after the write in question.
bool NetErr() { return hostState().lastWriteFailed; }

// ---- queries ----

namespace {

void skipBlanks(const std::string& s, std::size_t& i) {
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
}

bool takeWord(const std::string& s, std::size_t& i, const char* word) {
    // Blanks are consumed even when the word is not there. The check behind the word keeps a name
    // such as ANDRE from being read as AND.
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
    if (s[i] == '{') {
        std::size_t e = s.find('}', i);
        if (e == std::string::npos) throw RuntimeError("query: unclosed placeholder in " + s);
        std::string digits = s.substr(i + 1, e - i - 1);
        // At most four digits, so the conversion cannot overflow. Placeholders count from 1: {2}
        // stands for values[1].
        if (digits.empty() || digits.size() > 4 || digits.find_first_not_of("0123456789") != std::string::npos)
            throw RuntimeError("query: bad placeholder {" + digits + "} in " + s);
        int n = std::stoi(digits);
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
                // Two quotes in a row stand for one inside the text: 'it''s' reads as it's.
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
    auto digits = [&] {
        std::size_t from = i;
        while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
        return i > from;
    };
    if (s[i] == '-') ++i;
    bool whole = digits();
    // The point is consumed before its digits are sought, so "7." is read as 7 and "-.5" as -0.5,
    // while a lone "-" or "." is an error.
    bool fraction = i < s.size() && s[i] == '.' && (++i, digits());
    if (!whole && !fraction) throw RuntimeError("query: a value expected at " + s.substr(b));
    return Value(std::stod(s.substr(b, i - b)));
}

std::string literal(const Value& v) {
    if (v.isNumber()) {
        // Six decimals are written and the zeros at the end removed: 12.500000 becomes 12.5. The
        // point stops the loop, so 100.000000 ends as 100 and not as 1.
        std::string t = trim(Str(v.number(), 0, 6));
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
        return t;
    }
    if (v.isLogical()) return v.logical() ? "1" : "0";
    std::string t = v.isNil() ? std::string() : v.isDate() ? v.date().text() : v.isText() ? v.text() : v.display();
    return "'" + replaceAll(t, "'", "''") + "'";
}

// Runs a parsed query: the matching record numbers, in record-number order.
// The order whose key is made of condition fields only, covering the most of them: its indexed key
// column then finds the matches. 0 when no order fits.
int keyOrderFor(const TableDef& def, const ParsedQuery& q) {
    int best = 0;
    std::size_t cover = 0;
    for (std::size_t o = 0; o < def.orders.size(); ++o) {
        const auto& parts = def.orders[o].parts;
        bool fits = !parts.empty();
        for (const auto& p : parts) {
            const FieldDef* f = def.field(p.field);
            bool named = std::any_of(q.conditions.begin(), q.conditions.end(),
                                     [&](const auto& c) { return sameName(c.first, p.field); });
            // A text cut shorter than its field would make a prefix match.
            bool whole = f && (f->type != 'C' || p.width == 0 || p.width == f->width) && f->type != 'M';
            if (!named || !whole) fits = false;
        }
        // A strict comparison, so among orders with equally many parts the first one wins.
        if (fits && parts.size() > cover) {
            best = static_cast<int>(o + 1);
            cover = parts.size();
        }
    }
    return best;
}

std::vector<long> runQuery(const ParsedQuery& q, bool firstOnly) {
    // Names in the SQL come from the catalogue, not from the query text, and the values are bound.
    // Texts therefore differ just by the fields named, which lets the session reuse its prepared
    // statements.
    const TableDef& def = Catalogue::instance().get(q.table);
    std::string sql = "SELECT _recno FROM " + quoteIdent(def.name);
    std::vector<Value> binds;
    std::vector<Value> values(def.fields.size());
    std::vector<bool> named(def.fields.size(), false);
    for (const auto& [field, value] : q.conditions) {
        const FieldDef* f = def.field(field);
        if (!f) throw RuntimeError(def.name + " has no field " + field);
        Value v = storable(*f, value);
        // A text wider than its field is in no record.
        if (f->type == 'C' && value.isText() && textWidth(trimRight(value.text())) > static_cast<std::size_t>(f->width))
            return {};
        std::size_t idx = static_cast<std::size_t>(def.fieldIndex(field));
        // The same field may be named twice. Different values cannot both hold, so the result is
        // empty without asking the database; equal values count as one condition.
        if (named[idx] && !(values[idx] == v)) return {};
        values[idx] = v;
        named[idx] = true;
    }
    const int order = keyOrderFor(def, q);
    std::vector<bool> covered(def.fields.size(), false);
    std::string where;
    if (order > 0) {
        std::string key;
        for (const auto& p : def.orders[static_cast<std::size_t>(order - 1)].parts) {
            std::size_t idx = static_cast<std::size_t>(def.fieldIndex(p.field));
            // Built like keyOf: with parts 3 and 2 wide and the values "X" and "7Z" it is "X  7Z".
            key += encodeKeyPart(def.fields[idx], p, values[idx]);
            covered[idx] = true;
        }
        where = "_k" + std::to_string(order) + "=?";
        binds.push_back(Value(trimRight(key)));
    }
    for (std::size_t idx = 0; idx < def.fields.size(); ++idx) {
        // Fields inside the key need no condition of their own, since comparing the whole key
        // compares them as well.
        if (!named[idx] || covered[idx]) continue;
        const FieldDef& f = def.fields[idx];
        where += where.empty() ? "" : " AND ";
        if (f.type == 'C' || f.type == 'M') {
            where += "rtrim(" + quoteIdent(f.name) + ",' ')=?";
            // Both sides lose their trailing blanks, as the stored text is padded to the field's
            // width.
            binds.push_back(Value(trimRight(values[idx].text())));
        } else {
            where += quoteIdent(f.name) + "=?";
            binds.push_back(values[idx]);
        }
    }
    if (!where.empty()) sql += " WHERE " + where;
    sql += " ORDER BY _recno";
    if (firstOnly) sql += " LIMIT 1";
    Session& s = T().session();
    sqlite3_stmt* st = s.prepare(sql);
    for (std::size_t i = 0; i < binds.size(); ++i) bindValue(st, static_cast<int>(i + 1), binds[i]);
    std::vector<long> out;
    while (sqlite3_step(st) == SQLITE_ROW) out.push_back(sqlite3_column_int64(st, 0));
    sqlite3_reset(st);
    return out;
}

}  // namespace

ParsedQuery parseQuery(const std::string& text, const ValueList& values) {
    // The table stays empty when FROM is left out, which filters and XQLPARSE make use of; XQL
    // refuses it. Conditions are equalities, written = or ==, joined by AND, and an empty text
    // gives none.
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

bool XQL(const std::string& query, const ValueList& values) {
    ParsedQuery q = parseQuery(query, values);
    if (q.table.empty()) throw RuntimeError("query without FROM: " + query);
    std::vector<long> found = runQuery(q, false);
    // Without a match no work area is opened and no frame is pushed, so XQLCLOSE belongs only
    // after a result of true.
    if (found.empty()) return false;
    AreaState& st = S();
    // Read before open changes it, because closeFrame returns to this area.
    int previous = st.current;
    WorkArea& wa = T().open(q.table);
    wa.setMatches(std::move(found));
    st.openedFrom[wa.number()] = previous;
    st.frames.push_back({wa.number(), previous, true});
    st.queryStarted.push_back(false);
    return true;
}

namespace {
int topFrame(bool query) {
    // Searches from the newest, skipping frames of the other kind, so a context opened inside a
    // query does not hide the query.
    auto& fr = S().frames;
    for (int i = static_cast<int>(fr.size()) - 1; i >= 0; --i)
        if (fr[static_cast<std::size_t>(i)].isQuery == query) return i;
    return -1;
}

void closeFrame(int idx) {
    AreaState& st = S();
    // Copied, since the frame itself is erased on the next line.
    Tables::Frame f = st.frames[static_cast<std::size_t>(idx)];
    st.frames.erase(st.frames.begin() + idx);
    st.queryStarted.erase(st.queryStarted.begin() + idx);
    // Writes pending edits and frees the lock while errors can still reach the caller; the
    // destructor would swallow them.
    if (WorkArea* w = T().area(f.area)) w->unlock();
    st.areas.erase(f.area);
    st.openedFrom.erase(f.area);
    // The work area that was current before the query or context is current again.
    st.current = st.areas.count(f.previous) ? f.previous : 0;
}
}  // namespace

bool XQLNEXT() {
    int idx = topFrame(true);
    if (idx < 0) return false;
    AreaState& st = S();
    WorkArea* w = T().area(st.frames[static_cast<std::size_t>(idx)].area);
    // XQL already stands on the first match, so the first call just notes the start. With matches
    // 4 and 9 the calls stay on 4, step to 9 and then return false, which suits a loop that calls
    // this before each pass.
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
    // Stops at the first match and opens no work area, so there is nothing to close.
    return !runQuery(q, true).empty();
}

long XQLDELETE(const std::string& query, const ValueList& values) {
    ParsedQuery q = parseQuery(query, values);
    // The numbers are collected before the first delete, so the search is not running while the
    // table changes.
    std::vector<long> found = runQuery(q, false);
    if (found.empty()) return 0;
    Session& s = T().session();
    const TableDef& def = Catalogue::instance().get(q.table);
    long n = 0;
    // Records locked by another session are passed over, so the result can be smaller than the
    // number of matches.
    for (long r : found)
        if (deleteRecord(s, def, r)) ++n;
    return n;
}

std::string XQLPARSE(const std::string& condition, const ValueList& values) {
    // Puts the values into the text in place of the placeholders: NR={1} with 5 becomes NR=5. The
    // result can be parsed again without a value list.
    ParsedQuery q = parseQuery("WHERE " + condition, values);
    std::string out;
    for (const auto& [field, value] : q.conditions) out += (out.empty() ? "" : " AND ") + field + "=" + literal(value);
    return out;
}

// ---- table contexts ----

namespace {
bool openContext(std::string_view alias, std::optional<int> order, const Value& key, bool keep) {
    AreaState& st = S();
    int previous = st.current;
    WorkArea& wa = T().open(alias);
    st.openedFrom[wa.number()] = previous;
    // The caller's work area is made current again during the search, so an exception from
    // setOrder or seek leaves it selected.
    st.current = previous;
    // Without an order the work area keeps the one its constructor chose, the first.
    if (order) wa.setOrder(*order);
    bool found = wa.seek(key);
    // A failed search closes the area again, and so does a mere test of existence. The frame is
    // pushed just for a context that stays open.
    if (!found || !keep) {
        T().closeArea(wa.number());
        st.current = previous;
        return found;
    }
    st.frames.push_back({wa.number(), previous, false});
    // Keeps queryStarted aligned with frames; the value is not used for a context.
    st.queryStarted.push_back(false);
    st.current = wa.number();
    return true;
}
}  // namespace

bool KONTEKSTZBIORU::otworz(std::string_view alias, std::optional<int> order, const Value& key) {
    return openContext(alias, order, key, true);
}

bool KONTEKSTZBIORU::otworzDoZapisu(std::string_view alias, std::optional<int> order, const Value& key) {
    // Positions on the record but takes no lock, so RECLOCK has to succeed before FieldPut.
    return openContext(alias, order, key, true);
}

void KONTEKSTZBIORU::zamknij() {
    // Closes the innermost context even if a query was opened after it; that query keeps its own
    // frame.
    int idx = topFrame(false);
    if (idx < 0) throw RuntimeError("KONTEKSTZBIORU::zamknij without an open context");
    closeFrame(idx);
}

bool KONTEKSTZBIORU::istnieje(std::string_view alias, std::optional<int> order, const Value& key) {
    // Compares the key alone, and leaves the selection and the open contexts as they were.
    return openContext(alias, order, key, false);
}
