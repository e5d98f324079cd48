#include "host/tables/session.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "host/tables/field_values.h"
#include "host/tables/lock_file.h"
#include "host/tables/names.h"
#include "host/tables/work_area.h"

namespace host {

namespace {

std::atomic<int> memoryCounter{0};

// The sessions of each in-memory database, which share its cache and its table locks.
std::map<std::string, std::vector<Session*>> memorySessions;

// Another workstation opening the file at the same moment can hold the lock that switching the
// journal needs, and the busy handler does not cover that switch: it is tried again this often.
constexpr int JOURNAL_ATTEMPTS = 250;
constexpr auto JOURNAL_PAUSE = std::chrono::milliseconds(20);

// A stable number per name, for lock offsets that processes share; table aliases ignore case, while
// section names are texts compared exactly.
unsigned long long nameHash(std::string_view s, bool ignoreCase = true) {
    unsigned long long h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= ignoreCase ? static_cast<unsigned char>(std::toupper(c)) : c;
        h *= 1099511628211ull;
    }
    return h;
}

// Record locks and sections take bytes of disjoint ranges of the lock file.
long long recordOffset(const std::string& table, long recno) {
    return static_cast<long long>((nameHash(table) & 0xFFFFFull) << 36) + recno;
}

// The bytes of every record lock of a table.
constexpr long long RECORD_RANGE = 1LL << 36;

long long sectionOffset(const std::string& name) {
    return (1LL << 62) + static_cast<long long>(nameHash(name, false) & 0xFFFFFFFFFFull);
}

std::string orderBy(int order, bool forward) {
    const char* dir = forward ? "" : " DESC";
    if (order == 0) return std::string(" ORDER BY _recno") + dir;
    return " ORDER BY " + keyColumn(order) + dir + ", _recno" + dir;
}

}  // namespace

// ---- the statements of a table ----

TableStatements::TableStatements(const TableDef& def) {
    std::string columns;  // every field, quoted, in order
    for (const auto& f : def.fields) {
        columns += ", " + quoteIdent(f.name);
        blanks.push_back(blankValue(f));
    }
    indexed.assign(def.fields.size(), false);
    auto indexedField = [&](std::string_view name) {
        if (const int i = def.fieldIndex(trim(name)); i >= 0) indexed[static_cast<std::size_t>(i)] = true;
    };
    for (const auto& o : def.orders)
        for (const auto& p : o.parts) indexedField(p.field);
    for (const auto& f : def.uniqueKey) indexedField(f);
    for (const auto& lista : def.indexes)
        for (std::size_t b = 0; b <= lista.size();) {
            const std::size_t e = std::min(lista.find(',', b), lista.size());
            indexedField(std::string_view(lista).substr(b, e - b));
            b = e + 1;
        }
    const std::string table = quoteIdent(def.name);
    const std::string select = "SELECT _recno" + columns + " FROM " + table;
    byRecno.setSql(select + " WHERE _recno=?1");
    maxRecno.setSql("SELECT COALESCE(MAX(_recno),0) FROM " + table);
    // A number given out once is never given again, even when its record is gone.
    lastGiven.setSql("SELECT max(COALESCE((SELECT seq FROM sqlite_sequence WHERE name='" + def.name +
                     "'),0), COALESCE((SELECT MAX(_recno) FROM " + table + "),0))");
    count.setSql("SELECT COUNT(*) FROM " + table);
    remove.setSql("DELETE FROM " + table + " WHERE _recno=?1");
    std::string cols = columns.substr(2), marks = "?";
    for (std::size_t i = 1; i < def.fields.size(); ++i) marks += ", ?";
    for (std::size_t o = 0; o < def.orders.size(); ++o) {
        cols += ", " + keyColumn(static_cast<int>(o + 1));
        marks += ", ?";
    }
    insert.setSql("INSERT INTO " + table + " (" + cols + ") VALUES (" + marks + ")");
    insertAt.setSql("INSERT INTO " + table + " (_recno, " + cols + ") VALUES (?, " + marks + ")");
    // Most fields of an appended record are blank, and stay bound as such from one record to the next.
    insert.keepBindings();
    insertAt.keepBindings();
    const int orders = static_cast<int>(def.orders.size());
    seek.resize(static_cast<std::size_t>(orders));
    seekLast.resize(static_cast<std::size_t>(orders));
    seekRecno.resize(static_cast<std::size_t>(orders));
    seekLastRecno.resize(static_cast<std::size_t>(orders));
    fieldByRecno.resize(def.fields.size());
    updateField.resize(def.fields.size());
    first.resize(static_cast<std::size_t>(orders + 1));
    last.resize(static_cast<std::size_t>(orders + 1));
    after.resize(static_cast<std::size_t>(orders + 1));
    before.resize(static_cast<std::size_t>(orders + 1));
    for (int o = 0; o <= orders; ++o) {
        const auto i = static_cast<std::size_t>(o);
        const std::string k = keyColumn(o);
        // Moves are cursors: a work area steps on while it skips in the same direction.
        first[i].setSql(select + orderBy(o, true));
        last[i].setSql(select + orderBy(o, false));
        if (o == 0) {
            after[i].setSql(select + " WHERE _recno>?1" + orderBy(o, true));
            before[i].setSql(select + " WHERE _recno<?1" + orderBy(o, false));
            continue;
        }
        // The rest of the records of the same key, then those of the keys beyond, merged in the
        // order's sequence: each part is one search of the (key, record number) index. A row value
        // (key, record number) would be searched by the key alone, and pass over every record of the
        // same key before this one.
        const std::string withKey = "SELECT _recno" + columns + ", " + k + " FROM " + table;
        const std::string keyAt = std::to_string(def.fields.size() + 2);
        auto step = [&](const char* beyond, const char* dir) {
            return withKey + " WHERE " + k + "=?2 AND _recno" + beyond + "?1 UNION ALL " + withKey + " WHERE " + k +
                   beyond + "?2 ORDER BY " + keyAt + dir + ", 1" + dir;
        };
        after[i].setSql(step(">", ""));
        before[i].setSql(step("<", " DESC"));
        const std::string exact = " WHERE " + k + "=?1 AND _recno>?2 ORDER BY _recno LIMIT 1";
        // Every text that begins with the prefix lies below the prefix followed by a byte that no
        // UTF-8 text holds.
        const std::string lastOf = " WHERE " + k + ">=?1 AND " + k + "<?2" + orderBy(o, false) + " LIMIT 1";
        seek[i - 1].setSql(select + exact);
        seekLast[i - 1].setSql(select + lastOf);
        seekRecno[i - 1].setSql("SELECT _recno FROM " + table + exact);
        seekLastRecno[i - 1].setSql("SELECT _recno FROM " + table + lastOf);
    }
}

// ---- sessions ----

Session::Session(const std::string& path) {
    if (path.empty()) {
        memory_ = true;
        path_ = "abonmem" + std::to_string(::getpid()) + "_" + std::to_string(memoryCounter++);
        name_ = "file:" + path_ + "?mode=memory&cache=shared";
    } else {
        path_ = path;
        name_ = path;
    }
    open();
    try {
        createCatalogueTables(*this);
    } catch (...) {
        leaveMemorySessions();
        throw;
    }
}

Session::Session(const std::string& path, bool memory, const std::string& name)
    : path_(path), name_(name), memory_(memory) {
    open();
}

std::unique_ptr<Session> Session::another() const {
    return std::unique_ptr<Session>(new Session(path_, memory_, name_));
}

void Session::open() {
    connection_ = std::make_unique<Connection>(name_, Connection::Mode::ReadWrite, memory_);
    if (!memory_) {
        for (int attempt = 0;; ++attempt) {
            try {
                exec("PRAGMA journal_mode=WAL");
                break;
            } catch (const DatabaseError&) {
                if (attempt >= JOURNAL_ATTEMPTS) throw;
                std::this_thread::sleep_for(JOURNAL_PAUSE);
            }
        }
        exec("PRAGMA synchronous=NORMAL");
    }
    lockFile_ = std::make_unique<LockFile>(memory_ ? name_ : path_ + ".lock", memory_);
    if (memory_) memorySessions[name_].push_back(this);
}

void Session::leaveMemorySessions() {
    if (!memory_) return;
    auto& all = memorySessions[name_];
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    if (all.empty()) memorySessions.erase(name_);
}

Session::~Session() {
    // Work areas flush and unlock through the session, so they go first.
    attachment_.reset();
    leaveMemorySessions();
}

StatementSlot::Use Session::statement(const std::string& sql) {
    auto it = cache_.find(sql);
    if (it == cache_.end()) it = cache_.emplace(sql, StatementSlot(sql)).first;
    return it->second.take(*connection_);
}

TableStatements& Session::statements(const TableDef& def) {
    auto& t = tables_[&def];
    if (!t) t = std::make_unique<TableStatements>(def);
    return *t;
}

void Session::exec(const std::string& sql) {
    beforeWrite();
    // It may append records the reserved numbers do not know of.
    reservedVersion_.reset();
    connection_->exec(sql);
}

void Session::control(const std::string& sql) {
    beforeWrite();
    statement(sql)->step();
}

sqlite3* Session::db() const { return connection_->handle(); }

sqlite3_stmt* Session::prepare(const std::string& sql) {
    beforeWrite();
    reservedVersion_.reset();
    StatementSlot::Use use = statement(sql);
    return use->handle();  // reset when the use ends here; the cache keeps it
}

WynikOdczytu Session::odczytaj(const std::string& sql, const GraniceOdczytu& granice) const {
    std::size_t i = 0;
    while (i < sql.size() && std::isspace(static_cast<unsigned char>(sql[i]))) ++i;
    auto startsWith = [&](const char* word) {
        const std::size_t n = std::strlen(word);
        return sql.size() - i > n && sameName(std::string_view(sql).substr(i, n), word) &&
               !std::isalnum(static_cast<unsigned char>(sql[i + n])) && sql[i + n] != '_';
    };
    if (!startsWith("SELECT") && !startsWith("WITH")) throw RuntimeError("only SELECT and WITH queries are allowed");
    // A connection of its own that cannot write, so no statement can begin, attach or change anything.
    Connection reader(name_, Connection::Mode::ReadOnly, memory_);
    const auto deadline = std::chrono::steady_clock::now() + granice.czas.value_or(std::chrono::milliseconds(0));
    reader.limitReads(granice.dlugosc, granice.czas ? &deadline : nullptr);
    Statement st(reader, sql, Statement::Lifetime::Once);
    if (!st.handle()) throw RuntimeError("an empty query");
    if (!trim(st.rest()).empty() && trim(st.rest()) != ";") throw RuntimeError("one query at a time");
    if (!st.readOnly()) throw RuntimeError("only queries that read are allowed");
    WynikOdczytu out;
    const int n = st.columnCount();
    for (int c = 0; c < n; ++c) out.kolumny.push_back(st.columnName(c));
    try {
        while (st.step()) {
            if (out.znalezione++ >= granice.wiersze) continue;
            std::vector<Value> row;
            for (int c = 0; c < n; ++c) {
                if (st.isNull(c))
                    row.emplace_back();
                else if (st.isInteger(c))
                    row.emplace_back(static_cast<double>(st.integer(c)));
                else if (st.isReal(c))
                    row.emplace_back(st.real(c));
                else
                    row.emplace_back(std::string(st.text(c)));
            }
            out.wiersze.push_back(std::move(row));
        }
    } catch (const DatabaseError& e) {
        if (e.tooBig())
            throw RuntimeError("a value is longer than the " + std::to_string(granice.dlugosc) +
                               " bytes a query may give");
        if (!e.interrupted()) throw;
        const auto s = std::chrono::duration_cast<std::chrono::duration<double>>(*granice.czas).count();
        throw RuntimeError("the query ran longer than " + trim(StrTrim(s)) + " s and was stopped");
    }
    return out;
}

// ---- record locks ----

bool Session::lockRecord(const std::string& table, long recno, bool unseen) {
    auto key = std::make_pair(upperAscii(table), recno);
    auto it = locks_.find(key);
    if (it != locks_.end()) {
        ++it->second.holders;
        return true;
    }
    if (!unseen && !lockFile_->take(recordOffset(key.first, recno))) return false;
    locks_[key] = Lock{1, unseen};
    return true;
}

void Session::unlockRecord(const std::string& table, long recno) {
    auto key = std::make_pair(upperAscii(table), recno);
    auto it = locks_.find(key);
    if (it == locks_.end()) return;
    if (--it->second.holders > 0) return;
    const bool unseen = it->second.unseen;
    locks_.erase(it);
    if (!unseen) lockFile_->release(recordOffset(key.first, recno));
}

bool Session::holdsLock(const std::string& table, long recno) const {
    return locks_.count(std::make_pair(upperAscii(table), recno)) > 0;
}

bool Session::lockedElsewhere(const std::string& table, long recno) {
    if (holdsLock(table, recno)) return false;
    return lockFile_->takenElsewhere(recordOffset(upperAscii(table), recno));
}

bool Session::tableLockedElsewhere(const std::string& table) const {
    return lockFile_->takenElsewhere(recordOffset(upperAscii(table), 0), RECORD_RANGE);
}

std::vector<std::string> Session::heldLocks() const {
    std::vector<std::string> out;
    for (const auto& [k, n] : locks_) out.push_back(k.first + " record " + std::to_string(k.second));
    return out;
}

// ---- transactions ----

void Session::beginTransaction() {
    if (savepoints_.empty()) {
        control("BEGIN IMMEDIATE");
        savepoints_.emplace_back();
        // Another connection wrote since this session's last commit: its numbers are not known.
        if (!reservedVersion_ || connection_->dataVersion() != *reservedVersion_) reserved_.clear();
        return;
    }
    const std::string name = "t" + std::to_string(savepoints_.size());
    control("SAVEPOINT " + name);
    savepoints_.push_back(name);
}

void Session::commitTransaction() {
    if (savepoints_.empty()) throw RuntimeError("no transaction of the table engine is open");
    if (savepoints_.size() > 1) {
        control("RELEASE " + savepoints_.back());
        savepoints_.pop_back();
        return;
    }
    control("COMMIT");
    savepoints_.clear();
    // The next numbers stay right while no one else writes.
    reservedVersion_ = connection_->dataVersion();
    // The records appended inside are seen by everyone now; their locks must hold against everyone.
    for (auto& [key, lock] : locks_)
        if (lock.unseen) lock.unseen = !lockFile_->take(recordOffset(key.first, key.second));
}

void Session::rollbackTransaction() {
    if (savepoints_.empty()) throw RuntimeError("no transaction of the table engine is open");
    beforeWrite();
    // Pending appends belong to the innermost scope: each scope starts with none.
    deferred_.clear();
    // A failed statement (a full disk) may have rolled back the whole transaction already.
    const bool open = connection_->inTransaction();
    if (savepoints_.size() > 1) {
        if (open) {
            control("ROLLBACK TO " + savepoints_.back());
            control("RELEASE " + savepoints_.back());
        }
        savepoints_.pop_back();
        return;
    }
    if (open) control("ROLLBACK");
    savepoints_.clear();
    reserved_.clear();
    reservedVersion_.reset();
}

long Session::reserveRecno(const TableDef& def) {
    long& next = reserved_[&def];
    if (next == 0) {
        auto st = statements(def).lastGiven.take(*connection_);
        next = (st->step() ? static_cast<long>(st->integer(0)) : 0) + 1;
    }
    return next++;
}

void Session::deferInsert(WorkArea* area) { deferred_.push_back(area); }

void Session::dropDeferred(WorkArea* area) {
    deferred_.erase(std::remove(deferred_.begin(), deferred_.end(), area), deferred_.end());
}

void Session::writeDeferred(const TableDef& def) {
    if (deferred_.empty()) return;
    std::vector<WorkArea*> waiting;
    for (WorkArea* a : deferred_)
        if (&a->def() == &def) waiting.push_back(a);
    for (WorkArea* a : waiting) a->flush();
}

void Session::writeAllDeferred() {
    const std::vector<WorkArea*> waiting = deferred_;
    for (WorkArea* a : waiting) a->flush();
}

// ---- stepping cursors ----

void Session::openCursor(WorkArea* area) { cursors_.push_back(area); }

void Session::closeCursor(WorkArea* area) {
    cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), area), cursors_.end());
}

void Session::endCursors(const WorkArea* except) {
    if (cursors_.empty()) return;
    const std::vector<WorkArea*> open = cursors_;
    for (WorkArea* a : open)
        if (a != except) a->endCursor();
}

void Session::endCursorsForRead(const WorkArea* except) {
    if (savepoints_.empty() && jednaChwila_ == 0) endCursors(except);
}

void Session::noteUnread(WorkArea* area) { unread_.push_back(area); }

void Session::forgetUnread(WorkArea* area) {
    unread_.erase(std::remove(unread_.begin(), unread_.end(), area), unread_.end());
}

void Session::readUnread() {
    if (unread_.empty()) return;
    const std::vector<WorkArea*> waiting = unread_;
    for (WorkArea* a : waiting) a->readAll();
}

void Session::beforeWrite(bool keysStay) {
    // What was found unread is read as it was, before the write.
    readUnread();
    ++writeSerial_;
    if (!keysStay || savepoints_.empty()) endCursors();
    if (!memory_) return;
    for (Session* s : memorySessions[name_])
        if (s != this) {
            s->readUnread();
            s->endCursors();
        }
}

// ---- multi-user sections ----

bool Session::enterSection(const std::string& name, const void* owner) {
    if (auto it = sections_.find(name); it != sections_.end()) {
        if (it->second.owner != owner) return false;
        ++it->second.entries;
        return true;
    }
    const long long offset = sectionOffset(name);
    if (!lockFile_->take(offset)) return false;
    sections_[name] = Section{offset, owner, 1};
    return true;
}

void Session::leaveSection(const std::string& name, const void* owner) {
    auto it = sections_.find(name);
    if (it == sections_.end() || it->second.owner != owner) return;
    if (--it->second.entries > 0) return;
    lockFile_->release(it->second.offset);
    sections_.erase(it);
}

bool Session::holdsSection(const std::string& name) const { return sections_.count(name) != 0; }

const void* Session::sectionOwner(const std::string& name) const {
    auto it = sections_.find(name);
    return it == sections_.end() ? nullptr : it->second.owner;
}

std::vector<std::string> Session::heldSections() const {
    std::vector<std::string> out;
    for (const auto& [n, o] : sections_) out.push_back("section " + n);
    return out;
}

// ---- the catalogued tables ----

namespace {

const char* columnType(const FieldDef& f) { return f.type == 'N' ? "REAL" : f.type == 'L' ? "INTEGER" : "TEXT"; }

// Writes the key of an order into every record of the table.
void fillKeys(Session& s, const TableDef& t, int order) {
    std::vector<std::pair<long long, std::string>> keys;
    {
        auto st = s.statements(t).first[0].take(s.connection());
        std::vector<Value> values(t.fields.size());
        while (st->step()) {
            for (std::size_t i = 0; i < t.fields.size(); ++i)
                values[i] = columnValue(t.fields[i], *st, static_cast<int>(i + 1));
            keys.emplace_back(st->integer(0), recordKey(t, order, values));
        }
    }
    auto st = s.statement("UPDATE " + quoteIdent(t.name) + " SET " + keyColumn(order) + "=?1 WHERE _recno=?2");
    for (const auto& [recno, key] : keys) {
        st->bindText(1, key);
        st->bindInteger(2, recno);
        st->step();
    }
}

// A table made before fields or orders joined its definition gets their columns; the new key columns
// are filled from the records.
void addMissingColumns(Session& s, const TableDef& t) {
    std::vector<std::string> have;
    {
        auto st = s.statement("SELECT name FROM pragma_table_info(?1)");
        st->bindText(1, t.name);
        while (st->step()) have.emplace_back(st->text(0));
    }
    auto missing = [&](const std::string& c) { return std::find(have.begin(), have.end(), c) == have.end(); };
    for (const auto& f : t.fields)
        if (missing(f.name))
            s.exec("ALTER TABLE " + quoteIdent(t.name) + " ADD COLUMN " + quoteIdent(f.name) + " " + columnType(f));
    for (std::size_t i = 0; i < t.orders.size(); ++i) {
        const int order = static_cast<int>(i + 1);
        if (!missing(keyColumn(order))) continue;
        s.exec("ALTER TABLE " + quoteIdent(t.name) + " ADD COLUMN " + keyColumn(order) + " TEXT");
        fillKeys(s, t, order);
    }
}

void createTables(Session& s) {
    for (const TableDef* t : Catalogue::instance().all()) {
        std::string cols = "_recno INTEGER PRIMARY KEY AUTOINCREMENT";
        for (const auto& f : t->fields) cols += ", " + quoteIdent(f.name) + " " + columnType(f);
        for (std::size_t i = 0; i < t->orders.size(); ++i) cols += ", " + keyColumn(static_cast<int>(i + 1)) + " TEXT";
        s.exec("CREATE TABLE IF NOT EXISTS " + quoteIdent(t->name) + " (" + cols + ")");
        addMissingColumns(s, *t);
        for (std::size_t i = 0; i < t->orders.size(); ++i) {
            const std::string k = keyColumn(static_cast<int>(i + 1));
            s.exec("CREATE INDEX IF NOT EXISTS " + quoteIdent(t->name + k) + " ON " + quoteIdent(t->name) + " (" + k +
                   ", _recno)");
        }
        for (std::size_t i = 0; i < t->indexes.size(); ++i)
            s.exec("CREATE INDEX IF NOT EXISTS " + quoteIdent(t->name + "_i" + std::to_string(i + 1)) + " ON " +
                   quoteIdent(t->name) + " (" + t->indexes[i] + ")");
        if (!t->uniqueKey.empty()) {
            std::string cs;
            for (const auto& f : t->uniqueKey) cs += (cs.empty() ? "" : ", ") + quoteIdent(f);
            s.exec("CREATE UNIQUE INDEX IF NOT EXISTS " + quoteIdent(t->name + "_unique") + " ON " +
                   quoteIdent(t->name) + " (" + cs + ")" + (t->uniqueWhere.empty() ? "" : " WHERE " + t->uniqueWhere));
        }
    }
}

}  // namespace

void createCatalogueTables(Session& s) {
    // One immediate transaction: a workstation creating the tables at the same moment waits for it
    // instead of failing on a schema that changed under its read.
    s.exec("BEGIN IMMEDIATE");
    try {
        createTables(s);
        s.exec("COMMIT");
    } catch (...) {
        s.exec("ROLLBACK");
        throw;
    }
}

}  // namespace host
