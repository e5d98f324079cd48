// A workstation: its own connection to the database, its own record locks and multi-user sections.
#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "host/tables/schema.h"
#include "host/tables/statement.h"

namespace host {

class LockFile;
class WorkArea;

// The rows of a query that only reads: the first ones kept, all of them counted.
struct WynikOdczytu {
    std::vector<std::string> kolumny;
    std::vector<std::vector<Value>> wiersze;
    std::size_t znalezione = 0;
};

// What a read that a person typed may take: no longer than `czas`, no value longer than `dlugosc`
// bytes; rows past the first `wiersze` are counted, not kept. Unbounded by default.
struct GraniceOdczytu {
    std::optional<std::chrono::milliseconds> czas;
    std::size_t wiersze = SIZE_MAX;
    std::size_t dlugosc = 0x7FFFFFFF;
};

// The statements that work areas use on one table, prepared once per session and reused.
struct TableStatements {
    explicit TableStatements(const TableDef& def);
    StatementSlot byRecno, insert, insertAt, maxRecno, count, remove;
    // The highest record number the table ever gave out.
    StatementSlot lastGiven;
    // Per order from order 1; the Recno ones select only the record number.
    std::vector<StatementSlot> seek, seekLast, seekRecno, seekLastRecno;
    // Per order from order 0 (record-number order); after and before step from (record number, key).
    std::vector<StatementSlot> first, last, after, before;
    // One field of a record, per field, made when first used.
    std::vector<StatementSlot> fieldByRecno;
    // Some fields of a record, by the set of them.
    std::map<std::vector<bool>, StatementSlot> fieldsByRecno;
    // One field written by record number, per field, made when first used.
    std::vector<StatementSlot> updateField;
    std::map<std::vector<bool>, StatementSlot> updates;  // by the set of fields written
    std::vector<Value> blanks;                           // the blank record
    // Record buffers of work areas that closed, whose texts keep their storage for the next ones.
    std::vector<std::vector<Value>> spareBuffers;
    // A record found by a seek was then read field after field: seeks read the whole record at once.
    bool readsWhatItFinds = false;
    // The fields that an index holds: those of the orders' keys, the unique key and the further indexes.
    std::vector<bool> indexed;
};

// State that the layer above keeps per session (its work areas); it ends before the connection.
struct SessionAttachment {
    virtual ~SessionAttachment() = default;
};

class Session {
public:
    // Opens (and when needed creates, with every catalogued table) the database: a file under exactly
    // the path given (":memory:" too is a file), or with "" a fresh in-memory database of this
    // process.
    explicit Session(const std::string& path);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A second workstation on the same database.
    std::unique_ptr<Session> another() const;

    const std::string& path() const { return path_; }
    bool inMemory() const { return memory_; }
    Connection& connection() const { return *connection_; }

    // A statement of the session's cache for one use, reset when the use ends.
    StatementSlot::Use statement(const std::string& sql);
    TableStatements& statements(const TableDef& def);
    // Runs statements that return no rows.
    void exec(const std::string& sql);
    // One SELECT or WITH query on a read-only connection of its own; anything else is refused. A query
    // past its bounds ends with a RuntimeError that says which one it passed.
    WynikOdczytu odczytaj(const std::string& sql, const GraniceOdczytu& granice = {}) const;

    // For the benchmarks' raw side only: the connection's handle and a cached statement, reset and
    // unbound, that the caller steps itself.
    sqlite3* db() const;
    sqlite3_stmt* prepare(const std::string& sql);

    // Record locks: true when this session holds the lock or takes it now. Each work area's lock
    // counts once; the record is free again when the last of them unlocks. A record appended inside
    // a transaction is locked here only (`unseen`): no other session can see it before the commit,
    // which makes the locks still held real ones.
    bool lockRecord(const std::string& table, long recno, bool unseen = false);
    void unlockRecord(const std::string& table, long recno);
    bool holdsLock(const std::string& table, long recno) const;
    bool lockedElsewhere(const std::string& table, long recno);
    // Whether another session holds the lock of any record of the table.
    bool tableLockedElsewhere(const std::string& table) const;
    std::vector<std::string> heldLocks() const;

    // Named multi-user sections. Within the session a section has one holder at a time, told apart by
    // `owner` (a window of this workstation; nullptr for code that holds it for one operation only):
    // the holder's entries are counted and the section is left with the last of them, while another
    // owner is refused as another session is.
    bool enterSection(const std::string& name, const void* owner = nullptr);
    void leaveSection(const std::string& name, const void* owner = nullptr);
    bool holdsSection(const std::string& name) const;
    // The holder of a section this session holds (nullptr also when it holds none).
    const void* sectionOwner(const std::string& name) const;
    std::vector<std::string> heldSections() const;

    // ---- transactions of the table engine (see Transakcja in guards.h) ----
    int transactionDepth() const { return static_cast<int>(savepoints_.size()); }
    // The outermost is an immediate transaction, so that no other workstation writes until it ends;
    // the nested ones are savepoints.
    void beginTransaction();
    void commitTransaction();
    void rollbackTransaction();
    // A record number for an append inside the transaction: the table's next one, never given out
    // before in this transaction. Known without a statement while the database is as this session's
    // last commit left it.
    long reserveRecno(const TableDef& def);
    // Work areas whose appended record waits for its INSERT; reads of the table write them first.
    void deferInsert(WorkArea* area);
    void dropDeferred(WorkArea* area);
    void writeDeferred(const TableDef& def);
    void writeAllDeferred();

    // Work areas that keep a stepping cursor open (see WorkArea). Anything that writes ends them all;
    // outside a transaction, anything else that reads ends those of other work areas, so that it reads
    // the database as it is now and not as the cursor found it.
    void openCursor(WorkArea* area);
    void closeCursor(WorkArea* area);
    void endCursors(const WorkArea* except = nullptr);
    void endCursorsForRead(const WorkArea* except);
    // While one lives, reads leave the open cursors alone: what they read is of the cursors' moment,
    // as a page drawn from them is (writes still end them).
    class JednaChwila {
    public:
        explicit JednaChwila(Session& s) : s_(s) { ++s_.jednaChwila_; }
        ~JednaChwila() { --s_.jednaChwila_; }
        JednaChwila(const JednaChwila&) = delete;
        JednaChwila& operator=(const JednaChwila&) = delete;

    private:
        Session& s_;
    };
    // Work areas on a record whose fields they have not read yet (see WorkArea).
    void noteUnread(WorkArea* area);
    void forgetUnread(WorkArea* area);
    // Before anything that writes: every cursor ends, also those of the other sessions of an in-memory
    // database of this process, whose reads would hold off the write; and every work area of theirs
    // and this session's reads the record it found, as it was when it found it. A write inside a
    // transaction that changes no indexed column of its record (`keysStay`) leaves this session's
    // cursors open: no index they step through changes, and the rows they read next are read then.
    void beforeWrite(bool keysStay = false);
    // Counts what this session began to write (beginning a transaction included): a record read while
    // it stays the same, inside a transaction, is as the database holds it.
    unsigned long long writeSerial() const { return writeSerial_; }

    void attach(std::unique_ptr<SessionAttachment> a) { attachment_ = std::move(a); }
    SessionAttachment* attached() const { return attachment_.get(); }

private:
    Session(const std::string& path, bool memory, const std::string& name);
    void open();
    // A statement of transaction control: prepared once, and what the work areas step ends first.
    void control(const std::string& sql);
    void leaveMemorySessions();
    void readUnread();

    std::string path_;
    std::string name_;  // what the connection opens: the path, or the URI of the in-memory database
    bool memory_ = false;
    std::unique_ptr<Connection> connection_;
    std::unique_ptr<LockFile> lockFile_;
    std::unordered_map<std::string, StatementSlot> cache_;
    std::unordered_map<const TableDef*, std::unique_ptr<TableStatements>> tables_;
    struct Lock {
        int holders = 0;
        bool unseen = false;
    };
    std::map<std::pair<std::string, long>, Lock> locks_;
    std::vector<std::string> savepoints_;
    std::unordered_map<const TableDef*, long> reserved_;  // the next record number per table
    std::optional<unsigned> reservedVersion_;             // the database's version when reserved_ was right
    std::vector<WorkArea*> deferred_;
    std::vector<WorkArea*> cursors_;
    std::vector<WorkArea*> unread_;
    unsigned long long writeSerial_ = 0;
    int jednaChwila_ = 0;
    struct Section {
        long long offset = 0;
        const void* owner = nullptr;
        int entries = 0;
    };
    std::map<std::string, Section> sections_;
    // Declared last so that it ends first: work areas flush and unlock through the session.
    std::unique_ptr<SessionAttachment> attachment_;
};

// Creates every catalogued table (and its key columns and indexes) that the database lacks.
void createCatalogueTables(Session& s);

}  // namespace host
