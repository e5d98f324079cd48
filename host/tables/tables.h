// The runtime's table engine on SQLite: the schema catalogue, sessions, work areas and record locks.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"

struct sqlite3;
struct sqlite3_stmt;

// ---- the catalogue ----

struct FieldDef {
    std::string name;
    char type = 'C';   // C text of fixed width, M free text, N number, D date, L logical
    int width = 10;
    int decimals = 0;
};

// One part of an index key: a field, text at its full width (or cut to width), a number
// right-aligned in width characters, a date as YYYYMMDD, a logical as T or F.
struct KeyPart {
    std::string field;
    int width = 0;     // 0: the field's own width
    int decimals = 0;
};

struct OrderDef {
    std::vector<KeyPart> parts;
    std::string note;   // what the order is for, for orders the host chose
};

struct TableDef {
    std::string name;                   // upper case; aliases match it in any case
    std::vector<FieldDef> fields;
    std::vector<OrderDef> orders;       // order n is orders[n - 1]
    bool sql = false;                   // reached as an SQL work area
    std::vector<std::string> uniqueKey; // fields that together may not repeat
    std::string uniqueWhere;            // SQL over fields: which records the unique key binds
    std::vector<std::string> indexes;   // further SQL indexes (column lists) that host libraries look up by
    std::string note;

    const FieldDef* field(std::string_view name) const;   // case-insensitive
    int fieldIndex(std::string_view name) const;          // 0-based, -1 when absent
};

class Catalogue {
public:
    static Catalogue& instance();
    void add(TableDef def);
    const TableDef* find(std::string_view alias) const;   // case-insensitive
    const TableDef& get(std::string_view alias) const;    // throws when unknown
    std::vector<const TableDef*> all() const;

private:
    Catalogue();
    std::vector<std::unique_ptr<TableDef>> tables_;
};

// Encodes a value as one part of an index key.
std::string encodeKeyPart(const FieldDef& field, const KeyPart& part, const Value& value);

// ---- sessions ----

// The rows of a query that only reads.
struct WynikOdczytu {
    std::vector<std::string> kolumny;
    std::vector<std::vector<Value>> wiersze;
};

// A workstation: its own connection, its own record locks and multi-user sections.
class Session {
public:
    // Opens (and when needed creates, with every catalogued table) the database.
    explicit Session(const std::string& path);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // A second workstation on the same database.
    std::unique_ptr<Session> another() const;

    sqlite3* db() const { return db_; }
    const std::string& path() const { return path_; }
    bool inMemory() const { return memory_; }

    // A prepared statement, cached for the session's life, reset and unbound.
    sqlite3_stmt* prepare(const std::string& sql);
    void exec(const std::string& sql);
    // One SELECT or WITH query on a read-only connection of its own; anything else is refused.
    WynikOdczytu odczytaj(const std::string& sql) const;

    // Record locks: true when this session holds the lock or takes it now.
    bool lockRecord(const std::string& table, long recno);
    void unlockRecord(const std::string& table, long recno);
    bool holdsLock(const std::string& table, long recno) const;
    bool lockedElsewhere(const std::string& table, long recno);
    std::vector<std::string> heldLocks() const;

    // Named multi-user sections.
    bool enterSection(const std::string& name);
    void leaveSection(const std::string& name);
    std::vector<std::string> heldSections() const;

private:
    Session(const std::string& path, bool memory, const std::string& uri);
    void openConnection();
    bool lockByte(long long offset, bool take);
    long long lockOffset(const std::string& table, long recno) const;

    std::string path_;
    std::string uri_;
    std::string lockPath_;
    bool memory_ = false;
    sqlite3* db_ = nullptr;
    int lockFd_ = -1;
    std::map<std::string, sqlite3_stmt*> statements_;
    std::map<std::pair<std::string, long>, int> locks_;   // record → lock count of holders
    std::map<std::string, long long> sections_;
};

// Creates every catalogued table (and its key columns and indexes) that the database lacks.
void createCatalogueTables(Session& s);

// ---- work areas ----

// A numbered cursor on one table.
class WorkArea {
public:
    WorkArea(Session& session, const TableDef& def, int number);
    ~WorkArea();

    int number() const { return number_; }
    const TableDef& def() const { return def_; }
    Session& session() const { return session_; }
    bool isSql() const { return def_.sql; }

    int order() const { return order_; }
    void setOrder(int order);                 // 0: record-number order

    bool seek(const Value& key);              // exact on the whole key of the active order
    void skip(long n = 1);
    void goTop();
    void goBottom();
    void goTo(long recno);                    // end of file when there is no such record
    bool eof() const { return recno_ == 0; }
    bool bof() const { return bof_; }
    long recNo() const { return eof() ? lastRecnoPlusOne() : recno_; }
    long recCount() const;

    // Filter: records that match the condition (FROM-less query grammar, values bound).
    void setFilter(const std::string& condition, const ValueList& values = {});
    void setFilter(std::function<bool(WorkArea&)> predicate);
    void clearFilter();

    Value get(std::string_view field) const;   // the blank value at end of file
    void put(std::string_view field, const Value& value);
    int fieldPos(std::string_view field) const;   // 1-based, 0 when absent

    // Append a blank record, current and locked by this session. False when refused.
    bool append();
    bool lock();
    void forceLock();
    void unlock();
    bool locked() const;
    // Delete the current record; false when another session holds its lock.
    bool remove();

    void flush();   // write pending field values

    // Positions by record number list (query results).
    void setMatches(std::vector<long> recnos);
    const std::vector<long>* matches() const { return matches_ ? &*matches_ : nullptr; }

private:
    void load(long recno);
    bool passesFilter();
    void moveFrom(std::optional<std::pair<long, std::string>> from, bool forward);
    std::pair<long, std::string> here() const;
    std::string keyOf(int order) const;
    long lastRecnoPlusOne() const;
    Value blank(const FieldDef& f) const;
    Value fromColumn(const FieldDef& f, sqlite3_stmt* st, int col) const;
    void settle(bool forward);
    // Statements of this work area, made once: a small code per kind, or the set of fields written.
    sqlite3_stmt* statement(int code, const std::function<std::string()>& sql);
    // Steps a statement that selects _recno and every field, and makes its row (or end of file) current.
    void land(sqlite3_stmt* st);
    void loadMatch(long step);
    int index(std::string_view field) const;

    Session& session_;
    const TableDef& def_;
    int number_;
    int order_ = 1;
    long recno_ = 0;
    bool bof_ = false;
    std::vector<Value> buffer_;
    std::vector<bool> dirty_;
    bool anyDirty_ = false;
    bool lockedHere_ = false;
    std::string filterSql_;
    ValueList filterValues_;
    std::function<bool(WorkArea&)> filterPredicate_;
    std::optional<std::vector<long>> matches_;
    std::size_t matchPos_ = 0;
    std::vector<std::pair<int, Value>> filterFields_;   // the parsed filter condition
    std::string columns_;                              // every field, quoted, in order
    std::map<int, sqlite3_stmt*> statements_;
    std::map<std::vector<bool>, sqlite3_stmt*> updates_;
};

// ---- the runtime's table state: the current session and its work areas ----

class Tables {
public:
    static Tables& instance();

    // Opens the database of this process's session ("" for a fresh in-memory one).
    void openDatabase(const std::string& path);
    void close();
    bool isOpen() const { return session_ != nullptr; }
    Session& session();
    // Run fn as another workstation: its work areas and locks are its own.
    void asSession(Session& other, const std::function<void()>& fn);

    WorkArea& open(std::string_view alias);      // new work area, current
    void closeArea(int number);
    WorkArea* area(int number);
    WorkArea& current();                         // throws when none
    WorkArea* currentOrNull();
    void select(int number);                     // 0: no current work area

    // What an operation left behind: held locks, open queries and contexts, open work areas.
    std::vector<std::string> leaks(const std::vector<int>& allowedAreas = {}) const;
    std::vector<int> openAreas() const;

    // An open query or table context; closing it makes `previous` current again.
    struct Frame { int area; int previous; bool isQuery; };

private:
    Tables() = default;
    std::unique_ptr<Session> own_;
    Session* session_ = nullptr;
};

// ---- the common functions library's table operations, on the current work area ----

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
int FieldPos(std::string_view field);

bool RECAPPEND();
bool RECLOCK();
void FORCERECLOCK();
void RECUNLOCK();
bool USUNREKORD();
// True when the last append or write of this session was refused by the database.
bool NetErr();

// Queries: "FROM <table> WHERE <field>={n} [AND <field>={m} ...]".
bool XQL(const std::string& query, const ValueList& values = {});
bool XQLNEXT();
void XQLCLOSE();
bool XQLEXISTS(const std::string& query, const ValueList& values = {});
long XQLDELETE(const std::string& query, const ValueList& values = {});
std::string XQLPARSE(const std::string& condition, const ValueList& values = {});

// A query of the host's own libraries, closed on every way out, so that the caller's work area is
// current again.
class Zapytanie {
public:
    Zapytanie(const std::string& tekst, const ValueList& wartosci) : znaleziono_(XQL(tekst, wartosci)) {}
    ~Zapytanie() {
        if (znaleziono_) XQLCLOSE();
    }
    Zapytanie(const Zapytanie&) = delete;
    Zapytanie& operator=(const Zapytanie&) = delete;
    bool znaleziono() const { return znaleziono_; }
    bool nastepny() { return znaleziono_ && XQLNEXT(); }

private:
    bool znaleziono_;
};

// The parsed form of a query or condition text.
struct ParsedQuery {
    std::string table;                      // empty for a bare condition
    std::vector<std::pair<std::string, Value>> conditions;   // field = value, all ANDed
};
ParsedQuery parseQuery(const std::string& text, const ValueList& values);

// Table contexts: nest, and leave the caller's work area, position and lock as they were.
struct KONTEKSTZBIORU {
    static bool otworz(std::string_view alias, std::optional<int> order, const Value& key);
    static bool otworzDoZapisu(std::string_view alias, std::optional<int> order, const Value& key);
    static void zamknij();
    static bool istnieje(std::string_view alias, std::optional<int> order, const Value& key);
};
