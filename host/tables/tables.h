// The runtime's table engine on SQLite: the schema catalogue, sessions, work areas and record locks,
// the common functions library's table and query operations and the table contexts.
#pragma once

#include <string>

#include "host/runtime/value.h"
#include "host/tables/common_functions.h"
#include "host/tables/contexts.h"
#include "host/tables/query.h"
#include "host/tables/schema.h"
#include "host/tables/session.h"
#include "host/tables/statement.h"
#include "host/tables/table_state.h"
#include "host/tables/work_area.h"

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

// The engine's own types live in namespace host; the floors above name them only through these, and
// never qualified.
using host::Catalogue;
using host::Connection;
using host::createCatalogueTables;
using host::DatabaseError;
using host::encodeKeyPart;
using host::FieldDef;
using host::fitsKeyPart;
using host::KeyPart;
using host::OrderDef;
using host::ParsedQuery;
using host::parseQuery;
using host::queryPlan;
using host::Session;
using host::TableDef;
using host::Tables;
using host::WorkArea;
using host::WynikOdczytu;
