// The process's table state: the current session, its work areas, the current one, and the open
// queries and table contexts.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "host/tables/session.h"
#include "host/tables/work_area.h"

namespace host {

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

    WorkArea& open(std::string_view alias);  // new work area, current
    void closeArea(int number);
    WorkArea* area(int number);
    WorkArea& current();  // throws when none
    WorkArea* currentOrNull();
    int currentNumber();      // 0 when none
    void select(int number);  // 0: no current work area
    std::vector<int> openAreas() const;

    // Transactions of the table engine on a session, for Transakcja (guards.h). Beginning one and
    // committing one first write what the session's work areas hold; a commit is refused (false,
    // nothing committed) when one of those writes is.
    void beginTransaction(Session& s);
    bool commitTransaction(Session& s);
    void rollbackTransaction(Session& s);

    // An open query or table context; closing it makes `previous` current again.
    struct Frame {
        int area;
        int previous;
        bool isQuery;
        bool started = false;  // a query: XQLNEXT was called
    };
    // The open queries and contexts of the current session, oldest first.
    std::vector<Frame> frames() const;
    // The name of the table of a work area of the current session ("" when it is not open).
    std::string tableOf(int area) const;

    // For queries and contexts: a frame on a work area that is already open and current.
    void pushFrame(int area, int previous, bool isQuery);
    // The index of the innermost query (or context) frame, -1 when none.
    int topFrame(bool query) const;
    Frame& frame(int index);
    // Ends the frame: its work area closes, the one current before it is current again.
    void closeFrame(int index);

private:
    Tables() = default;
    std::unique_ptr<Session> own_;
    Session* session_ = nullptr;
};

}  // namespace host
