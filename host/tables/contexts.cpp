/*
 * Opens a table in a work area of its own, seeks a key there and either keeps the area as the
 * current context or closes it again. A kept context pushes a frame that names its area and the
 * caller's, and zamknij closes the topmost one. So each open that returned true needs one zamknij,
 * and one that returned false or threw needs none.
 */
#include "host/tables/contexts.h"

#include "host/tables/table_state.h"

namespace {

bool openContext(std::string_view alias, std::optional<int> order, const Value& key, bool keep) {
    host::Tables& t = host::Tables::instance();
    const int previous = t.currentNumber();
    host::WorkArea& wa = t.open(alias);
    // The caller's work area stays current until the context is known to be found.
    t.select(previous);
    bool found = false;
    try {
        if (order) wa.setOrder(*order);
        // A test of existence reads no field.
        found = wa.seek(key, keep);
    } catch (...) {
        t.closeArea(wa.number());
        t.select(previous);
        throw;
    }
    if (!found || !keep) {
        t.closeArea(wa.number());
        t.select(previous);
        return found;
    }
    // Pushed only after a successful seek, so a frame never stands for an area that was closed
    // again above.
    t.pushFrame(wa.number(), previous, false);
    t.select(wa.number());
    return true;
}

}  // namespace

bool KONTEKSTZBIORU::otworz(std::string_view alias, std::optional<int> order, const Value& key) {
    return openContext(alias, order, key, true);
}

bool KONTEKSTZBIORU::otworzDoZapisu(std::string_view alias, std::optional<int> order, const Value& key) {
    return openContext(alias, order, key, true);
}

void KONTEKSTZBIORU::zamknij() {
    host::Tables& t = host::Tables::instance();
    const int idx = t.topFrame(false);
    if (idx < 0) throw RuntimeError("KONTEKSTZBIORU::zamknij without an open context");
    t.closeFrame(idx);
}

bool KONTEKSTZBIORU::istnieje(std::string_view alias, std::optional<int> order, const Value& key) {
    return openContext(alias, order, key, false);
}
