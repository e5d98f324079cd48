// The warehouse library's document windows: open, post and show a stored invoice. Each opens a
// window of its own and returns at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/value.h"
#include "host/warehouse.h"

class FAKTUROWANIEUSLUG {
public:
    // (nothing, false, false, true, year, symbol, month, number, true): opens the saved invoice.
    static std::shared_ptr<FAKTUROWANIEUSLUG> nowy(std::nullopt_t, bool a, bool b, bool c, int rok,
                                                   const std::string& symbol, int miesiac, long numer, bool d);
    const KluczDokumentu& klucz() const { return klucz_; }

private:
    KluczDokumentu klucz_;
};

class KSIEGOWANIEDOKUMENTUMAGAZYNU {
public:
    static std::shared_ptr<KSIEGOWANIEDOKUMENTUMAGAZYNU> nowy(const KluczDokumentu& klucz);
    void rozpocznij();   // posts the invoice: marks it posted in OBROTYD
    const KluczDokumentu& klucz() const { return klucz_; }

private:
    KluczDokumentu klucz_;
};

class NOWYDOKUMENTMAGAZYNU {
public:
    // (nothing, true, nothing, nothing, key): shows the stored document.
    static std::shared_ptr<NOWYDOKUMENTMAGAZYNU> nowy(std::nullopt_t, bool a, std::nullopt_t, std::nullopt_t,
                                                      const KluczDokumentu& klucz);
    const KluczDokumentu& klucz() const { return klucz_; }

private:
    KluczDokumentu klucz_;
};

// What the document windows were asked to open, in order: "FAKTUROWANIEUSLUG", "KSIEGOWANIE", "NOWYDOKUMENT".
struct OtwartyDokument {
    std::string rodzaj;
    KluczDokumentu klucz;
};
const std::vector<OtwartyDokument>& otwarteDokumenty();
// The stored invoice as text: header, lines and totals.
std::string tekstDokumentu(const KluczDokumentu& klucz);
