// A work area: a numbered cursor on one table with its active order, position, filter and record
// buffer.
#pragma once

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "host/tables/schema.h"
#include "host/tables/session.h"

namespace host {

// A work area reads no row until one is asked for: it opens at the top of its first order, and that
// top is read by the first operation that needs a record. A seek finds only the record number where
// nothing else can write the record unseen (an in-memory database, whose sessions are all in this
// process, or inside a transaction): the first field asked for is read alone, a second one reads the
// rest, and anything that writes makes it read the record first, so that it reads what it found. Once
// a work area of the table has read a found record field after field, the seeks of the table's work
// areas (a table context's, say, opened afresh each time) read the whole record at once.
// Skipping keeps a stepping SQL cursor open between moves while nothing else runs in the session, for
// a moment at most; anything else (another work area, a query, a write, a lock) ends it first, so
// every other read outside a transaction sees the database as it is, and a skip sees it as it was at
// most that moment ago.
class WorkArea {
public:
    WorkArea(Session& session, const TableDef& def, int number);
    ~WorkArea();
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    int number() const { return number_; }
    const TableDef& def() const { return def_; }
    Session& session() const { return session_; }
    bool isSql() const { return def_.sql; }

    int order() const { return order_; }
    void setOrder(int order);  // 0: record-number order

    // Exact on the whole key of the active order. Without `fieldsNeeded` (an existence test) it reads
    // only the record number.
    bool seek(const Value& key, bool fieldsNeeded = true);
    // The last record in the active order whose key begins with `prefix` (as the key parts encode it).
    bool seekLast(std::string_view prefix);
    void skip(long n = 1);
    void goTop();
    void goBottom();
    void goTo(long recno);  // end of file when there is no such record
    bool eof() const;
    bool bof() const;
    long recNo() const;
    long recCount() const;

    // Filter: records that match the condition (FROM-less query grammar, values bound).
    void setFilter(const std::string& condition, const ValueList& values = {});
    void setFilter(std::function<bool(WorkArea&)> predicate);
    void clearFilter();
    bool filtered() const { return !filterFields_.empty() || filterPredicate_ != nullptr; }

    Value get(std::string_view field) const;  // the blank value at end of file
    void put(std::string_view field, const Value& value);
    void put(std::string_view field, Value&& value);
    int fieldPos(std::string_view field) const;  // 1-based, 0 when absent

    // Append a blank record, current and locked by this session. False when refused. Inside a
    // transaction the record reaches the database in one INSERT when it is written (at its unlock, a
    // move or a read of its table), under a number reserved for it; a refused INSERT leaves nothing.
    // Outside one a refused first write of the appended record removes it: no blank record outlives a
    // failed write.
    bool append();
    bool lock();
    // Waits a bounded time for the lock; when it stays refused, a message says so and the writes to
    // the record until it is left are not made.
    void forceLock();
    void unlock();
    bool locked() const;
    // Delete the current record; false when another session holds its lock.
    bool remove();

    void flush();  // write pending field values

    // After a rollback of the session's transaction: pending writes are dropped, the record is read
    // again, and a record that no longer exists leaves the work area at end of file, unlocked.
    void discardAfterRollback();
    // Ends the stepping cursor (the session asks before anything else runs).
    void endCursor();
    // Reads the fields of the record it found when it has not read them yet (the session asks before
    // anything writes).
    void readAll() const;
    // Reads these fields of the record it found, when not read yet, in one statement; the others are
    // still read when asked for.
    void readFields(const std::vector<std::string_view>& fields) const;

    // Positions by record number list (query results).
    void setMatches(std::vector<long> recnos);
    const std::vector<long>* matches() const { return matches_ ? &*matches_ : nullptr; }

private:
    // Reads the top record of the opening order when nothing was read yet.
    void ready() const;
    void load(long recno);
    void readField(std::size_t i) const;
    // Whether a seek may leave the fields unread.
    bool mayDefer() const;
    // The fields read or blank again: nothing is left to read.
    void settled();
    bool passesFilter();
    void moveFrom(bool fromHere, bool forward, int order);
    void stepCursor();
    // Before a statement of this work area that reads: pending appends of the table are written,
    // other work areas' cursors end.
    void beforeRead() const;
    // The same before a statement that does not move the work area.
    void beforeCount() const;
    std::string keyOf(int order) const;
    // A field of the current record: the buffer's when it holds the field, else the blank.
    const Value& valueOf(std::size_t i) const { return own_[i] ? buffer_[i] : sql_.blanks[i]; }
    // The current record is blank (end of file, or appended and not written to yet).
    void blank() { std::fill(own_.begin(), own_.end(), false); }
    long lastRecnoPlusOne() const;
    void settle(bool forward);
    // Steps a statement that selects _recno and every field (or, without `fields`, only _recno), and
    // makes its row (or end of file) current.
    void land(Statement& st, bool fields = true);
    void loadMatch(long step);
    int index(std::string_view field) const;
    // Whether a field of the current record may be written now: throws at end of file and without a
    // lock; false after a refused forced lock.
    bool writable();
    bool writePending();
    bool insertPending();
    // Binds every field of the buffer and every key, from parameter `first` on.
    void bindRecord(Statement& st, int first);
    // The record is gone: end of file, its lock released.
    void drop();

    Session& session_;
    const TableDef& def_;
    TableStatements& sql_;
    int number_;
    int order_ = 1;
    int openOrder_ = 1;
    bool read_ = false;    // a record (or end of file) has been read
    bool unread_ = false;  // on recno_, whose fields not in own_ are not read yet
    long recno_ = 0;
    unsigned long long readAt_ = 0;  // the session's write serial when the record's fields were read
    bool bof_ = false;
    std::vector<Value> buffer_;
    std::vector<bool> own_;  // which fields buffer_ holds; the others are blank
    std::vector<bool> dirty_;
    bool anyDirty_ = false;
    bool lockedHere_ = false;
    bool pendingInsert_ = false;  // appended inside a transaction, not in the database yet
    bool blankAppend_ = false;    // appended outside one, not written yet
    long forceRefused_ = 0;       // the record whose forced lock was refused
    std::function<bool(WorkArea&)> filterPredicate_;
    std::vector<std::pair<int, Value>> filterFields_;  // the parsed filter condition
    std::optional<std::vector<long>> matches_;
    std::size_t matchPos_ = 0;
    mutable int lastField_ = -1;     // the field named last
    std::vector<std::string> keys_;  // the keys of the record being written
    StatementSlot::Use cursor_;      // open on the current record, in cursorOrder_ and cursorForward_
    int cursorOrder_ = 0;
    bool cursorForward_ = true;
    std::chrono::steady_clock::time_point cursorSince_;
};

// Deletes a record of the table: no lock of the caller's is needed, but a record that another
// session holds is not deleted (false), nor one that the database refuses to delete.
bool deleteRecord(Session& s, const TableDef& def, long recno, bool unlocked = false);

// Writes one field, which no index holds, of the first record whose key in `order` is `key`, under the
// record's lock and without reading the record: nothing when there is no such record, else whether
// the lock was taken and the write made.
std::optional<bool> writeFieldByKey(Session& s, const TableDef& def, int order, const Value& key,
                                    std::string_view field, const Value& value);

}  // namespace host
