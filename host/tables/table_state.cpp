/*
 * Keeps, for whichever session is current, its open work areas, the number of the selected one and
 * a stack of query and context frames. That state is attached to the Session object on the first
 * stateOf call, so changing session_ switches all of it at once. open and pushFrame build it up;
 * closeArea and closeFrame take it down and hand the selection back to the area that was current
 * before. Calls that go through session() throw until openDatabase or asSession supplies one,
 * while the const readers answer with an empty result or -1.
 */
#include "host/tables/table_state.h"

#include <map>

#include "host/runtime/host.h"

namespace host {

namespace {

// The runtime's work areas of one session, and its open queries and contexts.
struct AreaState : SessionAttachment {
    std::map<int, std::unique_ptr<WorkArea>> areas;
    std::map<int, int> openedFrom;  // work area → the one current before it was opened
    int current = 0;
    std::vector<Tables::Frame> frames;
    // The current work area as last found, for the common functions that each ask for it.
    int foundFor = -1;
    // Good only while foundFor equals current, and null when that number has no area. Code that
    // erases from areas must set foundFor to -1, or currentOrNull could hand out a pointer to a
    // destroyed WorkArea.
    WorkArea* found = nullptr;
};

// Work area numbers are unique in the process, so that one of another session is never mistaken
// for one of this.
int nextAreaNumber = 1;

// The cast is unchecked, so whatever is attached to a Session has to be an AreaState.
AreaState& stateOf(Session& s) {
    if (!s.attached()) s.attach(std::make_unique<AreaState>());
    return static_cast<AreaState&>(*s.attached());
}

// Unlike stateOf it attaches nothing, which lets const readers run with no session or before the
// first work area.
const AreaState* findState(const Session* s) { return s ? static_cast<const AreaState*>(s->attached()) : nullptr; }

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
    session_ = nullptr;
    own_.reset();  // its work areas go with it
}

Session& Tables::session() {
    if (!session_) throw RuntimeError("no database is open");
    return *session_;
}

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
    const int n = nextAreaNumber++;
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
    const int back = st.openedFrom.count(number) ? st.openedFrom[number] : 0;
    // A query or context whose work area is closed is over.
    for (std::size_t i = st.frames.size(); i-- > 0;)
        if (st.frames[i].area == number) st.frames.erase(st.frames.begin() + static_cast<long>(i));
    st.areas.erase(it);
    st.foundFor = -1;
    st.openedFrom.erase(number);
    // Area 5 opened while 3 was current gives way to 3, or to 0 when 3 has been closed; closing
    // one that isn't current leaves the selection alone.
    if (st.current == number) st.current = st.areas.count(back) ? back : 0;
}

WorkArea* Tables::area(int number) {
    AreaState& st = stateOf(session());
    auto it = st.areas.find(number);
    return it == st.areas.end() ? nullptr : it->second.get();
}

WorkArea* Tables::currentOrNull() {
    AreaState& st = stateOf(session());
    if (st.foundFor != st.current) {
        st.found = area(st.current);
        st.foundFor = st.current;
    }
    return st.found;
}

WorkArea& Tables::current() {
    if (auto w = currentOrNull()) return *w;
    throw RuntimeError("no table is open in the current work area");
}

int Tables::currentNumber() { return stateOf(session()).current; }

void Tables::select(int number) { stateOf(session()).current = number; }

std::vector<int> Tables::openAreas() const {
    std::vector<int> out;
    if (const AreaState* st = findState(session_))
        for (const auto& [n, a] : st->areas) out.push_back(n);
    return out;
}

std::vector<Tables::Frame> Tables::frames() const {
    const AreaState* st = findState(session_);
    return st ? st->frames : std::vector<Frame>{};
}

std::string Tables::tableOf(int area) const {
    const AreaState* st = findState(session_);
    if (!st) return {};
    auto it = st->areas.find(area);
    return it == st->areas.end() ? std::string() : it->second->def().name;
}

void Tables::beginTransaction(Session& s) {
    for (auto& [n, a] : stateOf(s).areas) a->flush();
    s.beginTransaction();
}

bool Tables::commitTransaction(Session& s) {
    hostState().lastWriteFailed = false;
    s.writeAllDeferred();
    if (hostState().lastWriteFailed) return false;
    for (auto& [n, a] : stateOf(s).areas) {
        a->flush();
        // Tested after each flush, because a later flush that succeeds sets the flag back to false
        // and would hide the refusal.
        if (hostState().lastWriteFailed) return false;
    }
    s.commitTransaction();
    return true;
}

void Tables::rollbackTransaction(Session& s) {
    s.rollbackTransaction();
    for (auto& [n, a] : stateOf(s).areas) a->discardAfterRollback();
}

void Tables::pushFrame(int area, int previous, bool isQuery) {
    stateOf(session()).frames.push_back({area, previous, isQuery});
}

int Tables::topFrame(bool query) const {
    const AreaState* st = findState(session_);
    if (!st) return -1;
    // Queries and contexts share the vector, so the newest of one kind need not be last: with a
    // query at 0 and a context at 1, topFrame(true) gives 0.
    for (int i = static_cast<int>(st->frames.size()) - 1; i >= 0; --i)
        if (st->frames[static_cast<std::size_t>(i)].isQuery == query) return i;
    return -1;
}

Tables::Frame& Tables::frame(int index) { return stateOf(session()).frames.at(static_cast<std::size_t>(index)); }

void Tables::closeFrame(int index) {
    AreaState& st = stateOf(session());
    const Frame f = st.frames.at(static_cast<std::size_t>(index));
    st.frames.erase(st.frames.begin() + index);
    // An error from writing the pending fields reaches the caller here; the destructor that the
    // erase runs would swallow it.
    if (WorkArea* w = area(f.area)) w->unlock();
    st.areas.erase(f.area);
    st.foundFor = -1;
    st.openedFrom.erase(f.area);
    // The work area that was current before the query or context is current again.
    st.current = st.areas.count(f.previous) ? f.previous : 0;
}

}  // namespace host
