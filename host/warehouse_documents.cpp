/*
 * Keeps an in-memory list of the documents asked to be opened, posted or shown, and sets the
 * posted flag of an invoice. Creating an invoice or a document view adds its entry at once, while
 * a posting adds one only in rozpocznij. otwarteDokumenty returns the live list, which the
 * registered reset empties.
 */
#include "host/warehouse_documents.h"

#include "host/host.h"
#include "host/tables.h"

namespace {
std::vector<OtwartyDokument>& dziennik() {
    static std::vector<OtwartyDokument> d;
    return d;
}
const bool registered = [] {
    registerReset([] { dziennik().clear(); });
    return true;
}();

// Fixed widths of 4, 3, 2 and 8 give the key its column layout: 2024, "FV", 3 and 15 give "2024FV
// 3      15".
Value kluczTekst(const KluczDokumentu& k) {
    return Value(Str(k.rok, 4) + padRight(k.symbol, 3) + Str(k.miesiac, 2) + Str(static_cast<double>(k.numer), 8));
}
}  // namespace

const std::vector<OtwartyDokument>& otwarteDokumenty() { return dziennik(); }

std::shared_ptr<FAKTUROWANIEUSLUG> FAKTUROWANIEUSLUG::nowy(std::nullopt_t, bool, bool, bool, int rok,
                                                           const std::string& symbol, int miesiac, long numer, bool) {
    auto f = std::make_shared<FAKTUROWANIEUSLUG>();
    f->klucz_ = {rok, symbol, miesiac, numer};
    dziennik().push_back({"FAKTUROWANIEUSLUG", f->klucz_});
    return f;
}

std::shared_ptr<KSIEGOWANIEDOKUMENTUMAGAZYNU> KSIEGOWANIEDOKUMENTUMAGAZYNU::nowy(const KluczDokumentu& klucz) {
    auto k = std::make_shared<KSIEGOWANIEDOKUMENTUMAGAZYNU>();
    k->klucz_ = klucz;
    return k;
}

// The entry is made even when the open fails; a refused lock leaves KSIEGOWANY unwritten, yet the
// table is still closed.
void KSIEGOWANIEDOKUMENTUMAGAZYNU::rozpocznij() {
    dziennik().push_back({"KSIEGOWANIE", klucz_});
    if (!KONTEKSTZBIORU::otworzDoZapisu("OBROTYD", 1, kluczTekst(klucz_))) return;
    if (RECLOCK()) {
        FieldPut("KSIEGOWANY", true);
        RECUNLOCK();
    }
    KONTEKSTZBIORU::zamknij();
}

std::shared_ptr<NOWYDOKUMENTMAGAZYNU> NOWYDOKUMENTMAGAZYNU::nowy(std::nullopt_t, bool, std::nullopt_t, std::nullopt_t,
                                                                 const KluczDokumentu& klucz) {
    auto n = std::make_shared<NOWYDOKUMENTMAGAZYNU>();
    n->klucz_ = klucz;
    dziennik().push_back({"NOWYDOKUMENT", klucz});
    return n;
}
