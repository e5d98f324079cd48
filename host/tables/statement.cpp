/*
 * Runs SQL through SQLite's C interface: a connection is opened, statements are prepared on it,
 * bound, stepped and read, and slots keep prepared statements for reuse. Prepare, step and open
 * failures become DatabaseError, which carries the primary code and the extended one. Binding to a
 * statement that has been stepped resets it first, so a caller can go from one run straight to the
 * next. Text may be bound without copying, and then its bytes must stay in place until the
 * parameter is bound again or cleared. A slot hands each statement to one use at a time and resets
 * it when that use ends.
 */
#include "host/tables/statement.h"

#include <sqlite3.h>

#include <algorithm>

namespace host {

namespace {

// YYYY-MM-DD
constexpr std::size_t DATE_TEXT = 10;

// A failed open can leave no handle at all, and then only the code can supply the text.
std::string message(sqlite3* db, int rc) { return db ? sqlite3_errmsg(db) : sqlite3_errstr(rc); }

// A busy database is tried again every BUSY_RETRY, and its error raised after BUSY_TIMEOUT. SQLite's own
// timeout tries ever more rarely, so that a writer with short pauses between long transactions would
// keep it out.
int onBusy(void*, int tries) {
    // Returning 0 makes the waiting call fail with SQLITE_BUSY. `tries` counts the earlier calls
    // for the same wait, so a timeout of 1000 ms with a retry of 50 ms would give up at tries =
    // 20.
    if (tries >= BUSY_TIMEOUT / BUSY_RETRY) return 0;
    sqlite3_sleep(static_cast<int>(BUSY_RETRY.count()));
    return 1;
}

}  // namespace

DatabaseError::DatabaseError(const std::string& what, int code, int extendedCode)
    : RuntimeError(what), code_(code), extendedCode_(extendedCode) {}

// Compares the primary code, so extended variants match too: SQLITE_BUSY_SNAPSHOT is 517, and 517
// & 0xFF is 5, SQLITE_BUSY.
bool DatabaseError::busy() const { return code_ == SQLITE_BUSY || code_ == SQLITE_LOCKED; }

bool DatabaseError::diskFull() const { return code_ == SQLITE_FULL; }

bool DatabaseError::interrupted() const { return code_ == SQLITE_INTERRUPT; }

bool DatabaseError::tooBig() const { return code_ == SQLITE_TOOBIG; }

// ---- connections ----

Connection::Connection(const std::string& name, Mode mode, bool uri) {
    // A connection is used by one thread at a time (the host's), so SQLite need not lock it.
    int flags = (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) |
                SQLITE_OPEN_NOMUTEX;
    if (uri) flags |= SQLITE_OPEN_URI;
    // A name that SQLite reads as a URI even without the flag, or as its in-memory database, is made
    // a plain relative path.
    const std::string file = !uri && (name.rfind("file:", 0) == 0 || name == ":memory:") ? "./" + name : name;
    // The "./" prefix turns ":memory:" into "./:memory:", a file of that name in the working
    // directory.
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually gives a handle even when opening fails. Its message and code are read
        // before the close that frees it, and the close happens here because a constructor that
        // throws never reaches the destructor.
        const std::string why = message(db_, rc);
        const int extended = db_ ? sqlite3_extended_errcode(db_) : rc;
        sqlite3_close(db_);
        db_ = nullptr;
        throw DatabaseError("cannot open the database " + name + ": " + why, rc & 0xFF, extended);
    }
    // From here on SQLite returns extended codes, which is why later results are masked with 0xFF
    // to get the primary one.
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_handler(db_, onBusy, nullptr);
}

// The deadline is kept by address, not copied, so it must outlive the reads it bounds; null
// removes the handler. A value that is too long fails with SQLITE_TOOBIG and a passed deadline
// with SQLITE_INTERRUPT, which tooBig() and interrupted() tell apart.
void Connection::limitReads(std::size_t maxLength, const std::chrono::steady_clock::time_point* deadline) {
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, static_cast<int>(std::min<std::size_t>(maxLength, 0x7FFFFFFF)));
    // Asked every thousand steps of the statement's program: past the deadline it stops.
    sqlite3_progress_handler(
        db_, deadline ? 1000 : 0,
        [](void* d) {
            return std::chrono::steady_clock::now() > *static_cast<const std::chrono::steady_clock::time_point*>(d) ? 1
                                                                                                                    : 0;
        },
        const_cast<std::chrono::steady_clock::time_point*>(deadline));
}

Connection::~Connection() {
    // Every statement is finalized by its owner before its connection goes.
    sqlite3_close(db_);
}

// Each statement is prepared only after the one before it has run, so "CREATE TABLE t(a); INSERT
// INTO t VALUES(1)" works: the INSERT is compiled when t exists. Rows are stepped over and
// dropped. An error leaves the remaining statements unrun and does not itself undo the earlier
// ones.
void Connection::exec(std::string_view sql) {
    std::string rest(sql);
    while (!trim(rest).empty()) {
        Statement st(*this, rest, Statement::Lifetime::Once);
        if (!st.handle()) break;  // only blanks or a comment left
        while (st.step()) {
        }
        std::string next = st.rest();
        rest = std::move(next);
    }
}

long long Connection::lastInsertRowid() const { return sqlite3_last_insert_rowid(db_); }

bool Connection::inTransaction() const { return sqlite3_get_autocommit(db_) == 0; }

unsigned Connection::dataVersion() const {
    unsigned v = 0;
    sqlite3_file_control(db_, "main", SQLITE_FCNTL_DATA_VERSION, &v);
    return v;
}

// ---- statements ----

Statement::Statement(const Connection& connection, std::string_view sql, Lifetime lifetime)
    : connection_(connection), sql_(sql) {
    const char* tail = nullptr;
    const unsigned flags = lifetime == Lifetime::Cached ? SQLITE_PREPARE_PERSISTENT : 0;
    const int rc =
        sqlite3_prepare_v3(connection_.handle(), sql_.c_str(), static_cast<int>(sql_.size()), flags, &st_, &tail);
    if (rc != SQLITE_OK) {
        code_ = rc & 0xFF;
        extendedCode_ = sqlite3_extended_errcode(connection_.handle());
        fail("cannot prepare " + sql_);
    }
    // `tail` points into sql_, the member that was compiled, so the subtraction gives the
    // uncompiled length: for "DELETE FROM a; DELETE FROM b" the rest is " DELETE FROM b".
    if (tail) rest_.assign(tail, static_cast<std::size_t>(sql_.c_str() + sql_.size() - tail));
}

Statement::~Statement() { sqlite3_finalize(st_); }

void Statement::fail(const std::string& what) const {
    throw DatabaseError(what + ": " + sqlite3_errmsg(connection_.handle()), code_, extendedCode_);
}

// SQLite refuses to bind to a statement that has been stepped and not reset. The remembered
// address is dropped because the new binding replaces the one it stood for.
void Statement::beforeBind(int index) {
    if (used_) reset();
    if (keep_ && index >= 1 && static_cast<std::size_t>(index) <= stable_.size())
        stable_[static_cast<std::size_t>(index - 1)] = nullptr;
}

// Skips the bind when the parameter already holds the value at this address, so that value must
// stay in place and unchanged. It relies on kept bindings: otherwise reset() would clear the
// parameter while stable_ still named it.
void Statement::bindStable(int index, const Value& value) {
    if (stable_.empty()) stable_.resize(static_cast<std::size_t>(sqlite3_bind_parameter_count(st_)));
    if (index < 1 || static_cast<std::size_t>(index) > stable_.size())
        throw RuntimeError("no parameter " + std::to_string(index));
    const auto i = static_cast<std::size_t>(index - 1);
    if (stable_[i] == &value) return;
    bind(index, value, Copy::No);
    // Noted only after bind(), whose beforeBind() clears the entry; a bind that throws therefore
    // leaves nothing remembered.
    stable_[i] = &value;
}

// Nil is stored as NULL but an empty date as "", so the two stay distinct. Logicals become 1 or 0,
// and every number is bound as a real.
void Statement::bind(int index, const Value& v, Copy copy) {
    if (v.isNil()) {
        bindNull(index);
    } else if (v.isLogical()) {
        bindInteger(index, v.logical() ? 1 : 0);
    } else if (v.isNumber()) {
        bindReal(index, v.number());
    } else if (v.isDate()) {
        const Date d = v.date();
        if (d.empty()) {
            bindText(index, "", Copy::No);
        } else {
            // Written where it stays until the statement has run, so that it need not be copied.
            // Made once for every parameter, so that it never moves while texts in it are bound.
            if (dates_.empty()) dates_.resize(static_cast<std::size_t>(sqlite3_bind_parameter_count(st_)));
            if (dates_.size() < static_cast<std::size_t>(index))
                throw RuntimeError("no parameter " + std::to_string(index));
            char* t = dates_[static_cast<std::size_t>(index - 1)].data();
            int parts[3] = {d.year(), d.month(), d.day()};
            const int widths[3] = {4, 2, 2};
            char* p = t;
            // Digits are filled from the right of each field, padding with zeros: 7 March 2024
            // gives "2024", "-03", "-07". The fixed width makes text order the same as date order.
            for (int i = 0; i < 3; ++i) {
                if (i > 0) *p++ = '-';
                for (int w = widths[i] - 1; w >= 0; --w) {
                    p[w] = static_cast<char>('0' + parts[i] % 10);
                    parts[i] /= 10;
                }
                p += widths[i];
            }
            bindText(index, std::string_view(t, DATE_TEXT), Copy::No);
        }
    } else if (v.isText()) {
        bindText(index, v.text(), copy);
    } else {
        throw RuntimeError("a list or an object cannot be stored in a table");
    }
}

void Statement::bindInteger(int index, long long n) {
    beforeBind(index);
    sqlite3_bind_int64(st_, index, n);
}

void Statement::bindReal(int index, double n) {
    beforeBind(index);
    sqlite3_bind_double(st_, index, n);
}

void Statement::bindText(int index, std::string_view text, Copy copy) {
    beforeBind(index);
    sqlite3_bind_text(st_, index, text.data(), static_cast<int>(text.size()),
                      copy == Copy::Yes ? SQLITE_TRANSIENT : SQLITE_STATIC);
}

void Statement::bindNull(int index) {
    beforeBind(index);
    sqlite3_bind_null(st_, index);
}

// True while there is a row to read, false once the statement is done. After either result the
// statement counts as used until it is reset.
bool Statement::step() {
    used_ = true;
    const int rc = sqlite3_step(st_);
    code_ = rc & 0xFF;
    extendedCode_ = rc == SQLITE_ROW || rc == SQLITE_DONE ? rc : sqlite3_extended_errcode(connection_.handle());
    onRow_ = rc == SQLITE_ROW;
    if (rc == SQLITE_ROW || rc == SQLITE_DONE) return onRow_;
    // The message is read before the reset. After a failure the statement is already reset, with
    // its bindings intact, and can be run again.
    const std::string what = sqlite3_errmsg(connection_.handle());
    sqlite3_reset(st_);
    used_ = false;
    throw DatabaseError(what + " (" + sql_ + ")", code_, extendedCode_);
}

// A broken constraint, such as a duplicate unique key, is an answer and not an error: it returns
// false, while every other failure is still thrown.
bool Statement::write() {
    try {
        step();
    } catch (const DatabaseError& e) {
        if (e.code() == SQLITE_CONSTRAINT) return false;
        throw;
    }
    return true;
}

// Ends the run, and with it the read a half-stepped query holds open. Unless bindings are kept,
// clearing them also drops pointers to text bound without a copy. A statement made from blanks or
// a comment has no handle.
void Statement::reset() {
    if (!st_) return;
    sqlite3_reset(st_);
    if (!keep_) sqlite3_clear_bindings(st_);
    used_ = false;
    onRow_ = false;
}

int Statement::columnCount() const { return sqlite3_column_count(st_); }

std::string Statement::columnName(int column) const {
    const char* n = sqlite3_column_name(st_, column);
    return n ? n : "";
}

bool Statement::isNull(int column) const { return sqlite3_column_type(st_, column) == SQLITE_NULL; }

bool Statement::isInteger(int column) const { return sqlite3_column_type(st_, column) == SQLITE_INTEGER; }

bool Statement::isReal(int column) const { return sqlite3_column_type(st_, column) == SQLITE_FLOAT; }

long long Statement::integer(int column) const { return sqlite3_column_int64(st_, column); }

double Statement::real(int column) const { return sqlite3_column_double(st_, column); }

// The view points into SQLite's memory and is good only until the next step or reset. NULL and ""
// both come back empty; isNull() tells them apart. The text is fetched before its length, so that
// the length is that of the UTF-8 form.
std::string_view Statement::text(int column) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st_, column));
    if (!p) return {};
    return {p, static_cast<std::size_t>(sqlite3_column_bytes(st_, column))};
}

// SQLite also counts transaction control such as COMMIT and SAVEPOINT as read-only, so true does
// not mean that the statement is a query.
bool Statement::readOnly() const { return sqlite3_stmt_readonly(st_) != 0; }

// ---- slots ----

StatementSlot::Use StatementSlot::take(const Connection& connection) {
    // Nested uses get statements of their own: while the first holds index 0 a second gets index
    // 1, and once both end the next takes 0 again. The connection matters only when a new
    // statement is prepared, so one slot must serve one connection.
    for (std::size_t i = 0; i < statements_.size(); ++i)
        if (!busy_[i]) {
            busy_[i] = true;
            return Use(this, i);
        }
    statements_.push_back(std::make_unique<Statement>(connection, sql_));
    if (keep_) statements_.back()->keepBindings();
    busy_.push_back(true);
    return Use(this, statements_.size() - 1);
}

// Clearing slot_ makes a second release do nothing. The slot must stay at its address while a use
// lives, since the use finds its statement through it.
void StatementSlot::Use::release() {
    if (!slot_) return;
    slot_->statements_[index_]->reset();
    slot_->busy_[index_] = false;
    slot_ = nullptr;
}

}  // namespace host
