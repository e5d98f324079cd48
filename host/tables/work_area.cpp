#include "host/tables/work_area.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "host/runtime/host.h"
#include "host/runtime/messages.h"
#include "host/tables/field_values.h"
#include "host/tables/names.h"
#include "host/tables/query.h"

namespace host {

namespace {

constexpr const char* FORCED_LOCK_REFUSED =
    "Rekord jest używany przez innego użytkownika. Zmiany tego rekordu nie zostaną zapisane.";

// A cursor sees the table as it was when it was opened: it is not stepped on after this long, so that
// what other workstations wrote since is seen.
constexpr auto CURSOR_LIFETIME = std::chrono::milliseconds(100);

// Record buffers kept per table for the work areas opened next.
constexpr std::size_t SPARE_BUFFERS = 4;

// FORCERECLOCK waits this long for a lock that another session holds.
constexpr auto FORCE_LOCK_WAIT = std::chrono::seconds(2);
constexpr auto FORCE_LOCK_PAUSE = std::chrono::milliseconds(20);

}  // namespace

bool deleteRecord(Session& s, const TableDef& def, long recno, bool unlocked) {
    // The lock is held for the moment of the delete, so that no one can take it in between; a caller
    // that knows no other session holds any lock of the table, and that no one else writes until it
    // commits, needs none.
    const bool held = unlocked || s.holdsLock(def.name, recno);
    if (!held && !s.lockRecord(def.name, recno)) return false;
    bool deleted = false;
    try {
        s.beforeWrite();
        auto st = s.statements(def).remove.take(s.connection());
        st->bindInteger(1, recno);
        deleted = st->write();
    } catch (...) {
        if (!held) s.unlockRecord(def.name, recno);
        throw;
    }
    if (!held) s.unlockRecord(def.name, recno);
    return deleted;
}

namespace {

// The text a seek looks for in an order's key.
std::string seekKey(const TableDef& def, const OrderDef& o, const Value& key) {
    if (key.isText()) return trimRight(key.text());
    const KeyPart& p = o.parts.at(0);
    return trimRight(encodeKeyPart(def.fields[static_cast<std::size_t>(p.index)], p, key));
}

long firstWithKey(Session& s, const TableDef& def, int order, const std::string& key) {
    auto st = s.statements(def).seekRecno[static_cast<std::size_t>(order - 1)].take(s.connection());
    st->bindText(1, key);
    st->bindInteger(2, 0);
    return st->step() ? static_cast<long>(st->integer(0)) : 0;
}

}  // namespace

std::optional<bool> writeFieldByKey(Session& s, const TableDef& def, int order, const Value& key,
                                    std::string_view field, const Value& value) {
    if (order < 1 || order > static_cast<int>(def.orders.size()))
        throw RuntimeError("no order " + std::to_string(order) + " on " + def.name);
    const int f = def.fieldIndex(field);
    if (f < 0) throw RuntimeError("no field " + std::string(field) + " in " + def.name);
    TableStatements& sql = s.statements(def);
    const auto i = static_cast<std::size_t>(f);
    if (sql.indexed[i]) throw RuntimeError("field " + std::string(field) + " of " + def.name + " is in an index");
    const std::string k = seekKey(def, def.orders[static_cast<std::size_t>(order - 1)], key);
    s.writeDeferred(def);
    s.endCursorsForRead(nullptr);
    const long recno = firstWithKey(s, def, order, k);
    if (!recno) return std::nullopt;
    const bool held = s.holdsLock(def.name, recno);
    if (!held && !s.lockRecord(def.name, recno)) return false;
    bool written = false;
    try {
        // Outside a transaction another workstation may have deleted it before the lock.
        if (s.transactionDepth() > 0 || firstWithKey(s, def, order, k) == recno) {
            Value v;
            storeInto(v, def.fields[i], value);
            StatementSlot& slot = sql.updateField[i];
            if (slot.empty())
                slot.setSql("UPDATE " + quoteIdent(def.name) + " SET " + quoteIdent(def.fields[i].name) +
                            "=?1 WHERE _recno=?2");
            s.beforeWrite(true);
            auto st = slot.take(s.connection());
            st->bind(1, v, Statement::Copy::No);
            st->bindInteger(2, recno);
            written = st->write();
            hostState().lastWriteFailed = !written;
        }
    } catch (...) {
        if (!held) s.unlockRecord(def.name, recno);
        throw;
    }
    if (!held) s.unlockRecord(def.name, recno);
    return written;
}

WorkArea::WorkArea(Session& session, const TableDef& def, int number)
    : session_(session), def_(def), sql_(session.statements(def)), number_(number) {
    if (sql_.spareBuffers.empty()) {
        buffer_.resize(def_.fields.size());
    } else {
        buffer_ = std::move(sql_.spareBuffers.back());
        sql_.spareBuffers.pop_back();
    }
    own_.assign(def_.fields.size(), false);
    dirty_.assign(def_.fields.size(), false);
    order_ = openOrder_ = def_.orders.empty() ? 0 : 1;
}

WorkArea::~WorkArea() {
    try {
        flush();
    } catch (...) {
    }
    endCursor();
    settled();
    if (pendingInsert_) session_.dropDeferred(this);
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
    if (sql_.spareBuffers.size() < SPARE_BUFFERS) sql_.spareBuffers.push_back(std::move(buffer_));
}

void WorkArea::ready() const {
    if (read_) return;
    // The object is never const itself: a const reader only asks for what the open promised.
    auto* self = const_cast<WorkArea*>(this);
    self->read_ = true;
    self->moveFrom(false, true, openOrder_);
}

bool WorkArea::eof() const {
    ready();
    return recno_ == 0;
}

bool WorkArea::bof() const {
    ready();
    return bof_;
}

long WorkArea::recNo() const {
    ready();
    return recno_ == 0 ? lastRecnoPlusOne() : recno_;
}

int WorkArea::index(std::string_view field) const {
    // Callers mostly name fields in the order of the table, record after record, or the same one again.
    const auto n = static_cast<int>(def_.fields.size());
    for (int i : {n > 0 ? (lastField_ + 1) % n : -1, lastField_})
        if (i >= 0 && i < n && def_.fields[static_cast<std::size_t>(i)].name == field) return lastField_ = i;
    const int idx = def_.fieldIndex(field);
    if (idx < 0) throw RuntimeError(def_.name + " has no field " + std::string(field));
    return lastField_ = idx;
}

void WorkArea::beforeRead() const {
    session_.writeDeferred(def_);
    session_.endCursorsForRead(this);
}

void WorkArea::beforeCount() const {
    // The work area's own cursor would make the count see the table as the cursor found it.
    const_cast<WorkArea*>(this)->endCursor();
    beforeRead();
}

void WorkArea::land(Statement& st, bool fields) {
    if (cursor_ && &*cursor_ != &st) endCursor();
    const long found = st.step() ? static_cast<long>(st.integer(0)) : 0;
    if (lockedHere_ && recno_ != 0 && found != recno_) {
        // Moving away from a locked record releases it, as the runtime does.
        session_.unlockRecord(def_.name, recno_);
        lockedHere_ = false;
    }
    if (found != recno_) {
        forceRefused_ = 0;
        blankAppend_ = false;
    }
    recno_ = found;
    settled();
    if (!found || !fields) {
        blank();
        if (found) {
            unread_ = true;
            session_.noteUnread(this);
        }
        return;
    }
    for (std::size_t i = 0; i < def_.fields.size(); ++i)
        loadColumn(buffer_[i], def_.fields[i], st, static_cast<int>(i + 1));
    std::fill(own_.begin(), own_.end(), true);
    readAt_ = session_.writeSerial();
}

long WorkArea::lastRecnoPlusOne() const {
    beforeCount();
    auto st = sql_.maxRecno.take(session_.connection());
    return (st->step() ? static_cast<long>(st->integer(0)) : 0) + 1;
}

void WorkArea::load(long recno) {
    read_ = true;
    flush();
    endCursor();
    beforeRead();
    auto st = sql_.byRecno.take(session_.connection());
    st->bindInteger(1, recno);
    land(*st);
}

void WorkArea::settled() {
    if (!unread_) return;
    unread_ = false;
    session_.forgetUnread(this);
}

bool WorkArea::mayDefer() const {
    return !sql_.readsWhatItFinds && filterFields_.empty() && !filterPredicate_ &&
           (session_.inMemory() || session_.transactionDepth() > 0);
}

void WorkArea::readAll() const {
    if (!unread_) return;
    // The object is never const itself: a const reader only reads what it found.
    auto* self = const_cast<WorkArea*>(this);
    self->settled();
    auto st = sql_.byRecno.take(session_.connection());
    st->bindInteger(1, recno_);
    // Nothing wrote since it was found, so it is there.
    if (!st->step()) return;
    for (std::size_t i = 0; i < def_.fields.size(); ++i)
        loadColumn(self->buffer_[i], def_.fields[i], *st, static_cast<int>(i + 1));
    std::fill(self->own_.begin(), self->own_.end(), true);
    self->readAt_ = session_.writeSerial();
}

void WorkArea::readFields(const std::vector<std::string_view>& fields) const {
    ready();
    if (!unread_) return;
    std::vector<bool> wanted(def_.fields.size(), false);
    bool any = false;
    for (std::string_view f : fields) {
        const auto i = static_cast<std::size_t>(index(f));
        if (!own_[i]) any = wanted[i] = true;
    }
    if (!any) return;
    StatementSlot& slot = sql_.fieldsByRecno[wanted];
    if (slot.empty()) {
        std::string cols;
        for (std::size_t i = 0; i < wanted.size(); ++i)
            if (wanted[i]) cols += (cols.empty() ? "" : ", ") + quoteIdent(def_.fields[i].name);
        slot.setSql("SELECT " + cols + " FROM " + quoteIdent(def_.name) + " WHERE _recno=?1");
    }
    auto* self = const_cast<WorkArea*>(this);
    auto st = slot.take(session_.connection());
    st->bindInteger(1, recno_);
    if (!st->step()) return;
    int c = 0;
    for (std::size_t i = 0; i < wanted.size(); ++i)
        if (wanted[i]) {
            loadColumn(self->buffer_[i], def_.fields[i], *st, c++);
            self->own_[i] = true;
        }
}

void WorkArea::readField(std::size_t i) const {
    if (!unread_ || own_[i]) return;
    if (std::find(own_.begin(), own_.end(), true) != own_.end()) {
        sql_.readsWhatItFinds = true;
        readAll();
        return;
    }
    StatementSlot& slot = sql_.fieldByRecno[i];
    if (slot.empty())
        slot.setSql("SELECT " + quoteIdent(def_.fields[i].name) + " FROM " + quoteIdent(def_.name) +
                    " WHERE _recno=?1");
    auto* self = const_cast<WorkArea*>(this);
    auto st = slot.take(session_.connection());
    st->bindInteger(1, recno_);
    if (!st->step()) return;
    loadColumn(self->buffer_[i], def_.fields[i], *st, 0);
    self->own_[i] = true;
}

std::string WorkArea::keyOf(int order) const {
    readAll();
    std::string key;
    recordKeyOf(key, def_, order, [this](std::size_t i) -> const Value& { return valueOf(i); });
    return key;
}

void WorkArea::setOrder(int order) {
    if (order < 0 || order > static_cast<int>(def_.orders.size()))
        throw RuntimeError(def_.name + " has no order " + std::to_string(order));
    order_ = order;
}

bool WorkArea::passesFilter() {
    if (!filterPredicate_ && filterFields_.empty()) return true;
    readAll();
    if (filterPredicate_ && !filterPredicate_(*this)) return false;
    for (const auto& [idx, value] : filterFields_)
        if (!sameStored(valueOf(static_cast<std::size_t>(idx)), value)) return false;
    return true;
}

// One step from the current record in the order; lands on end of file past the last record. Without
// a starting point it finds the first (forward) or the last record. The statement stays open as the
// work area's cursor, so that the next step in the same direction only steps it.
void WorkArea::moveFrom(bool fromHere, bool forward, int order) {
    flush();
    // A refused write of an appended record took it away: there is nothing to move from.
    if (fromHere && recno_ == 0) return;
    if (fromHere && cursor_ && cursorOrder_ == order && cursorForward_ == forward &&
        std::chrono::steady_clock::now() - cursorSince_ < CURSOR_LIFETIME) {
        stepCursor();
        return;
    }
    endCursor();
    beforeRead();
    const auto o = static_cast<std::size_t>(order);
    StatementSlot& slot =
        fromHere ? (forward ? sql_.after[o] : sql_.before[o]) : (forward ? sql_.first[o] : sql_.last[o]);
    StatementSlot::Use st = slot.take(session_.connection());
    if (fromHere) {
        st->bindInteger(1, recno_);
        if (order != 0) st->bindText(2, keyOf(order));
    }
    cursor_ = std::move(st);
    cursorOrder_ = order;
    cursorForward_ = forward;
    cursorSince_ = std::chrono::steady_clock::now();
    session_.openCursor(this);
    stepCursor();
}

void WorkArea::stepCursor() {
    try {
        land(*cursor_);
    } catch (...) {
        endCursor();
        throw;
    }
    // At the end its read is over.
    if (recno_ == 0) endCursor();
}

void WorkArea::endCursor() {
    if (!cursor_) return;
    cursor_.release();
    session_.closeCursor(this);
}

void WorkArea::settle(bool forward) {
    // Pass over records that the filter hides.
    while (recno_ != 0 && !passesFilter()) moveFrom(true, forward, order_);
}

// The query match at matchPos_; matches deleted since the query are passed over in the step's direction.
void WorkArea::loadMatch(long step) {
    const std::vector<long>& m = *matches_;
    while (matchPos_ < m.size()) {
        load(m[matchPos_]);
        if (recno_ != 0) return;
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
    load(0);
}

void WorkArea::goTop() {
    read_ = true;
    bof_ = false;
    if (matches_) {
        matchPos_ = 0;
        loadMatch(1);
        return;
    }
    moveFrom(false, true, order_);
    settle(true);
}

void WorkArea::goBottom() {
    read_ = true;
    bof_ = false;
    if (matches_) {
        matchPos_ = matches_->empty() ? 0 : matches_->size() - 1;
        loadMatch(-1);
        bof_ = false;
        return;
    }
    moveFrom(false, false, order_);
    settle(false);
}

void WorkArea::goTo(long recno) {
    bof_ = false;
    if (matches_) {
        auto it = std::find(matches_->begin(), matches_->end(), recno);
        if (it != matches_->end()) matchPos_ = static_cast<std::size_t>(it - matches_->begin());
    }
    load(recno);
}

void WorkArea::skip(long n) {
    ready();
    bof_ = false;
    if (n == 0) {
        load(recno_);
        return;
    }
    if (matches_) {
        long pos = recno_ == 0 ? static_cast<long>(matches_->size()) : static_cast<long>(matchPos_);
        pos += n;
        if (pos < 0) {
            pos = 0;
            bof_ = true;
        }
        matchPos_ = static_cast<std::size_t>(pos);
        loadMatch(n);
        return;
    }
    const bool forward = n > 0;
    const long steps = forward ? n : -n;
    for (long i = 0; i < steps; ++i) {
        if (forward) {
            if (recno_ == 0) return;
            moveFrom(true, true, order_);
            settle(true);
        } else {
            const long from = recno_;
            if (recno_ == 0) {
                goBottom();
                continue;
            }
            moveFrom(true, false, order_);
            settle(false);
            if (recno_ == 0) {
                // Before the first record: stay on it and say so.
                load(from);
                bof_ = true;
                return;
            }
        }
    }
}

bool WorkArea::seek(const Value& key, bool fieldsNeeded) {
    read_ = true;
    bof_ = false;
    if (order_ == 0) throw RuntimeError("seek needs an active order on " + def_.name);
    const std::string k = seekKey(def_, def_.orders[static_cast<std::size_t>(order_ - 1)], key);
    flush();
    endCursor();
    beforeRead();
    const bool defer = !fieldsNeeded || mayDefer();
    long after = 0;
    for (;;) {
        auto st =
            (defer ? sql_.seekRecno : sql_.seek)[static_cast<std::size_t>(order_ - 1)].take(session_.connection());
        st->bindText(1, k);
        st->bindInteger(2, after);
        land(*st, !defer);
        if (recno_ == 0 || passesFilter()) return recno_ != 0;
        after = recno_;
    }
}

bool WorkArea::seekLast(std::string_view prefix) {
    read_ = true;
    bof_ = false;
    if (order_ == 0) throw RuntimeError("seek needs an active order on " + def_.name);
    const std::string p = trimRight(prefix);
    flush();
    endCursor();
    beforeRead();
    {
        const bool defer = mayDefer();
        auto st = (defer ? sql_.seekLastRecno : sql_.seekLast)[static_cast<std::size_t>(order_ - 1)].take(
            session_.connection());
        st->bindText(1, p);
        st->bindText(2, p + '\xff');
        land(*st, !defer);
    }
    while (recno_ != 0 && !passesFilter()) {
        moveFrom(true, false, order_);
        if (recno_ != 0 && keyOf(order_).compare(0, p.size(), p) != 0) load(0);
    }
    return recno_ != 0;
}

long WorkArea::recCount() const {
    beforeCount();
    auto st = sql_.count.take(session_.connection());
    return st->step() ? static_cast<long>(st->integer(0)) : 0;
}

void WorkArea::setFilter(const std::string& condition, const ValueList& values) {
    const ParsedQuery q = parseQuery("WHERE " + condition, values);  // a bad condition fails now
    std::vector<std::pair<int, Value>> fields;
    for (const auto& [field, value] : q.conditions) {
        const int idx = index(field);
        fields.emplace_back(idx, storable(def_.fields[static_cast<std::size_t>(idx)], value));
    }
    filterFields_ = std::move(fields);
}

void WorkArea::setFilter(std::function<bool(WorkArea&)> predicate) { filterPredicate_ = std::move(predicate); }

void WorkArea::clearFilter() {
    filterFields_.clear();
    filterPredicate_ = nullptr;
}

Value WorkArea::get(std::string_view field) const {
    ready();
    const auto i = static_cast<std::size_t>(index(field));
    readField(i);
    return valueOf(i);
}

void WorkArea::put(std::string_view field, const Value& value) {
    const auto idx = static_cast<std::size_t>(index(field));
    if (!writable()) return;
    // Into the buffer's own storage.
    storeInto(buffer_[idx], def_.fields[idx], value);
    own_[idx] = true;
    dirty_[idx] = true;
    anyDirty_ = true;
}

bool WorkArea::writable() {
    ready();
    readAll();
    if (recno_ == 0) throw RuntimeError("write at end of file of " + def_.name);
    if (forceRefused_ == recno_) return false;
    if (!lockedHere_ && !session_.holdsLock(def_.name, recno_))
        throw RuntimeError("write without a lock on " + def_.name + " record " + std::to_string(recno_));
    return true;
}

void WorkArea::put(std::string_view field, Value&& value) { put(field, static_cast<const Value&>(value)); }

int WorkArea::fieldPos(std::string_view field) const { return def_.fieldIndex(field) + 1; }

void WorkArea::flush() {
    if (!anyDirty_ && !pendingInsert_) return;
    anyDirty_ = false;
    if (recno_ == 0) {
        std::fill(dirty_.begin(), dirty_.end(), false);
        return;
    }
    // Nothing steps through an index that the write changes.
    bool keysStay = !pendingInsert_;
    for (std::size_t i = 0; keysStay && i < dirty_.size(); ++i) keysStay = !(dirty_[i] && sql_.indexed[i]);
    session_.beforeWrite(keysStay);
    const bool written = pendingInsert_ ? insertPending() : writePending();
    hostState().lastWriteFailed = !written;
    if (written) {
        blankAppend_ = false;
        return;
    }
    if (pendingInsert_ || blankAppend_) {
        // Nothing of the appended record may stay behind.
        if (blankAppend_) deleteRecord(session_, def_, recno_);
        pendingInsert_ = blankAppend_ = false;
        drop();
        return;
    }
    // The refused values never reached the table: show what it holds.
    const long r = recno_;
    const bool wasLocked = lockedHere_;
    lockedHere_ = false;
    load(r);
    lockedHere_ = wasLocked;
}

void WorkArea::bindRecord(Statement& st, int first) {
    auto value = [this](std::size_t i) -> const Value& { return valueOf(i); };
    int n = first;
    // The statement keeps its bindings: a blank one that it holds already is not bound again.
    for (std::size_t i = 0; i < buffer_.size(); ++i, ++n)
        if (own_[i] && !sameAsBlank(buffer_[i], sql_.blanks[i]))
            st.bind(n, buffer_[i], Statement::Copy::No);
        else
            st.bindStable(n, sql_.blanks[i]);
    // The keys stay where they are until the statement has run.
    keys_.resize(def_.orders.size());
    for (std::size_t o = 0; o < def_.orders.size(); ++o) {
        recordKeyOf(keys_[o], def_, static_cast<int>(o + 1), value);
        st.bindText(n++, keys_[o], Statement::Copy::No);
    }
}

bool WorkArea::insertPending() {
    session_.dropDeferred(this);
    std::fill(dirty_.begin(), dirty_.end(), false);
    bool written = false;
    {
        auto st = sql_.insertAt.take(session_.connection());
        st->bindInteger(1, recno_);
        bindRecord(*st, 2);
        written = st->write();
    }
    if (written) pendingInsert_ = false;
    return written;
}

bool WorkArea::writePending() {
    // Only the keys made of written fields: another work area of this session may have written the rest.
    std::vector<int> orders;
    for (std::size_t o = 0; o < def_.orders.size(); ++o)
        for (const auto& p : def_.orders[o].parts)
            if (dirty_[static_cast<std::size_t>(p.index)]) {
                orders.push_back(static_cast<int>(o + 1));
                break;
            }
    StatementSlot& slot = sql_.updates[dirty_];
    if (slot.empty()) {
        std::string set;
        for (std::size_t i = 0; i < dirty_.size(); ++i)
            if (dirty_[i]) set += (set.empty() ? "" : ", ") + quoteIdent(def_.fields[i].name) + "=?";
        for (int k : orders) set += ", " + keyColumn(k) + "=?";
        slot.setSql("UPDATE " + quoteIdent(def_.name) + " SET " + set + " WHERE _recno=?");
    }
    auto st = slot.take(session_.connection());
    int n = 1;
    for (std::size_t i = 0; i < dirty_.size(); ++i)
        if (dirty_[i]) st->bind(n++, buffer_[i], Statement::Copy::No);
    keys_.resize(orders.size());
    for (std::size_t k = 0; k < orders.size(); ++k) {
        recordKeyOf(keys_[k], def_, orders[k], [this](std::size_t i) -> const Value& { return valueOf(i); });
        st->bindText(n++, keys_[k], Statement::Copy::No);
    }
    st->bindInteger(n, recno_);
    std::fill(dirty_.begin(), dirty_.end(), false);
    return st->write();
}

void WorkArea::drop() {
    endCursor();
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
    recno_ = 0;
    forceRefused_ = 0;
    settled();
    blank();
}

void WorkArea::discardAfterRollback() {
    anyDirty_ = false;
    std::fill(dirty_.begin(), dirty_.end(), false);
    blankAppend_ = false;
    if (pendingInsert_) {
        pendingInsert_ = false;
        drop();
        return;
    }
    if (read_ && recno_ != 0) load(recno_);
}

bool WorkArea::append() {
    hostState().lastWriteFailed = false;
    flush();
    endCursor();
    read_ = true;
    settled();
    blank();
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
    bof_ = false;
    forceRefused_ = 0;
    if (session_.transactionDepth() > 0) {
        // No one else sees the record before the commit, so its lock is this session's alone.
        recno_ = session_.reserveRecno(def_);
        session_.lockRecord(def_.name, recno_, true);
        lockedHere_ = true;
        pendingInsert_ = true;
        session_.deferInsert(this);
        return true;
    }
    session_.beforeWrite();
    bool written = false;
    {
        auto st = sql_.insert.take(session_.connection());
        bindRecord(*st, 1);
        written = st->write();
    }
    if (!written) {
        hostState().lastWriteFailed = true;
        recno_ = 0;
        return false;
    }
    recno_ = static_cast<long>(session_.connection().lastInsertRowid());
    if (!session_.lockRecord(def_.name, recno_)) {
        hostState().lastWriteFailed = true;
        return false;
    }
    lockedHere_ = true;
    blankAppend_ = true;
    return true;
}

bool WorkArea::lock() {
    ready();
    if (recno_ == 0) return false;
    if (lockedHere_) return true;
    if (!session_.lockRecord(def_.name, recno_)) return false;
    lockedHere_ = true;
    // The record as it is now, not as it was read before the lock; read inside a transaction since
    // which nothing was written, it is so already.
    if (anyDirty_) return true;
    if (!unread_ && session_.transactionDepth() > 0 && readAt_ == session_.writeSerial()) return true;
    // Outside a transaction, as it is now also when a page being drawn keeps its cursors.
    if (session_.transactionDepth() == 0) session_.endCursors();
    const long here = recno_;
    if (unread_) {
        // Read once, now that it is locked.
        load(here);
        if (recno_ != 0) return true;
        recno_ = here;
        return false;
    }
    std::vector<Value> before = buffer_;
    std::vector<bool> ownBefore = own_;
    load(here);
    if (recno_ != 0) return true;
    // Another session deleted it: the lock is refused, and the work area stays where the record
    // stood, so that a loop of lock, write and skip goes on with the next record.
    recno_ = here;
    buffer_ = std::move(before);
    own_ = std::move(ownBefore);
    return false;
}

void WorkArea::forceLock() {
    const auto until = std::chrono::steady_clock::now() + FORCE_LOCK_WAIT;
    while (!lock() && recno_ != 0) {
        if (std::chrono::steady_clock::now() >= until) {
            forceRefused_ = recno_;
            Niepowodzenie(FORCED_LOCK_REFUSED);
            return;
        }
        std::this_thread::sleep_for(FORCE_LOCK_PAUSE);
    }
}

void WorkArea::unlock() {
    flush();
    if (lockedHere_ && recno_ != 0) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
    forceRefused_ = 0;
    blankAppend_ = false;
}

bool WorkArea::locked() const { return lockedHere_; }

bool WorkArea::remove() {
    ready();
    if (recno_ == 0) return false;
    if (pendingInsert_) {
        session_.dropDeferred(this);
        pendingInsert_ = false;
        anyDirty_ = false;
        std::fill(dirty_.begin(), dirty_.end(), false);
        drop();
        return true;
    }
    if (!deleteRecord(session_, def_, recno_)) return false;
    blankAppend_ = false;
    anyDirty_ = false;
    std::fill(dirty_.begin(), dirty_.end(), false);
    if (lockedHere_) session_.unlockRecord(def_.name, recno_);
    lockedHere_ = false;
    return true;
}

void WorkArea::setMatches(std::vector<long> recnos) {
    read_ = true;
    matches_ = std::move(recnos);
    matchPos_ = 0;
    loadMatch(1);
}

}  // namespace host
