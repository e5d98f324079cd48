// The table engine's one road to SQLite: a connection and its statements, each held by an object that
// releases it, and an error that keeps SQLite's codes. Nothing outside host/tables sees sqlite3.h.
#pragma once

#include <array>
#include <chrono>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/runtime/value.h"

struct sqlite3;
struct sqlite3_stmt;

namespace host {

// A connection that finds the database busy tries again this often, for BUSY_TIMEOUT at most: a
// writer that leaves the database free for longer than one try between its transactions lets the
// waiting ones in.
constexpr auto BUSY_RETRY = std::chrono::milliseconds(1);
constexpr auto BUSY_TIMEOUT = std::chrono::milliseconds(5000);

// A failure of the database itself: busy past its timeout, an I/O error, a full disk, a damaged file.
// A write refused by a key or a trigger is not one of these: that is a refusal (NetErr).
class DatabaseError : public RuntimeError {
public:
    DatabaseError(const std::string& what, int code, int extendedCode);
    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }
    // Another connection holds the database (or, in memory, the table).
    bool busy() const;
    bool diskFull() const;
    // A statement stopped by the connection's deadline (Connection::limitReads).
    bool interrupted() const;
    // A text, blob or row longer than the connection allows.
    bool tooBig() const;

private:
    int code_;
    int extendedCode_;
};

// One connection, closed when the object ends.
class Connection {
public:
    enum class Mode { ReadWrite, ReadOnly };
    // `name` is a file path taken exactly as it is written, or with `uri` an SQLite URI (the engine's
    // own in-memory databases only).
    Connection(const std::string& name, Mode mode, bool uri);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Runs statements that return no rows; throws DatabaseError on any failure.
    void exec(std::string_view sql);
    long long lastInsertRowid() const;
    // Whether a transaction is open on the connection.
    bool inTransaction() const;
    // A number that changes whenever the database changes, by any connection; up to date while a
    // transaction is open.
    unsigned dataVersion() const;
    // Bounds what statements on this connection may do: no text, blob or row longer than `maxLength`
    // bytes (a statement that would make one fails as too big), and, with a deadline, every statement
    // still running once it has passed is stopped (DatabaseError, interrupted). The deadline is read
    // where it stands, so it must outlive the connection's statements.
    void limitReads(std::size_t maxLength, const std::chrono::steady_clock::time_point* deadline);
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// A prepared statement, finalized when the object ends. A use binds values, steps and ends with
// reset(), which also clears the bindings unless they are kept; a Statement that is bound again after
// a use resets itself first, so a stale row never leaks into the next use, nor a binding of a
// statement whose bindings are not kept.
class Statement {
public:
    enum class Lifetime { Once, Cached };
    Statement(const Connection& connection, std::string_view sql, Lifetime lifetime = Lifetime::Cached);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // Parameters count from 1. A text is copied unless the caller keeps it, unchanged, until the
    // statement has run (Copy::No).
    enum class Copy { Yes, No };
    // A text, number, logical, date (as YYYY-MM-DD) or nothing.
    void bind(int index, const Value& value, Copy copy = Copy::Yes);
    void bindInteger(int index, long long n);
    void bindReal(int index, double n);
    void bindText(int index, std::string_view text, Copy copy = Copy::Yes);
    void bindNull(int index);
    // For a statement whose bindings are kept (StatementSlot::keepBindings): binds a value that stays
    // where it is, unchanged, while the statement lives, unless the parameter is bound to it already.
    void bindStable(int index, const Value& value);

    // One step: true on a row, false when done. Any error throws DatabaseError, a refusal too.
    bool step();
    // One step of a statement that writes: true when done, false when a constraint (a key, a trigger)
    // refused it. Other errors throw DatabaseError.
    bool write();
    void reset();
    // From now on a reset leaves the bindings as they are, so that a use binds only what changed.
    void keepBindings() { keep_ = true; }

    // Whether a step gave a row that has not been reset yet.
    bool onRow() const { return onRow_; }
    int columnCount() const;
    std::string columnName(int column) const;
    bool isNull(int column) const;
    bool isInteger(int column) const;
    bool isReal(int column) const;
    long long integer(int column) const;
    double real(int column) const;
    // Valid until the next step or reset.
    std::string_view text(int column) const;
    bool readOnly() const;
    // Text after the first statement of what was prepared.
    const std::string& rest() const { return rest_; }

    // The result of the last step: SQLite's primary and extended code.
    int code() const { return code_; }
    int extendedCode() const { return extendedCode_; }
    const std::string& sql() const { return sql_; }
    sqlite3_stmt* handle() const { return st_; }

private:
    void beforeBind(int index);
    [[noreturn]] void fail(const std::string& what) const;

    const Connection& connection_;
    sqlite3_stmt* st_ = nullptr;
    std::string sql_;
    std::string rest_;
    std::vector<std::array<char, 10>> dates_;  // the texts of dates bound, by parameter
    bool used_ = false;                        // stepped since the last reset
    bool onRow_ = false;
    int code_ = 0;
    int extendedCode_ = 0;
    bool keep_ = false;
    // What each parameter is bound to by bindStable, by parameter.
    std::vector<const Value*> stable_;
};

// The statements of one SQL text: one when they are used one at a time, more when uses overlap
// (two work areas stepping the same cursor).
class StatementSlot {
public:
    StatementSlot() = default;
    explicit StatementSlot(std::string sql) : sql_(std::move(sql)) {}
    const std::string& sql() const { return sql_; }
    void setSql(std::string sql) { sql_ = std::move(sql); }
    bool empty() const { return sql_.empty(); }

    class Use;
    Use take(const Connection& connection);
    // Its statements keep their bindings from one use to the next (see Statement::bindStable).
    void keepBindings() { keep_ = true; }

private:
    std::string sql_;
    bool keep_ = false;
    std::vector<std::unique_ptr<Statement>> statements_;
    std::vector<bool> busy_;
};

// A statement taken from a slot for one use: reset and given back when the use ends.
class StatementSlot::Use {
public:
    Use() = default;
    Use(StatementSlot* slot, std::size_t index) : slot_(slot), index_(index) {}
    ~Use() { release(); }
    Use(Use&& o) noexcept : slot_(o.slot_), index_(o.index_) { o.slot_ = nullptr; }
    Use& operator=(Use&& o) noexcept {
        if (this != &o) {
            release();
            slot_ = o.slot_;
            index_ = o.index_;
            o.slot_ = nullptr;
        }
        return *this;
    }
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;

    explicit operator bool() const { return slot_ != nullptr; }
    Statement& operator*() const { return *slot_->statements_[index_]; }
    Statement* operator->() const { return slot_->statements_[index_].get(); }
    void release();

private:
    StatementSlot* slot_ = nullptr;
    std::size_t index_ = 0;
};

}  // namespace host
