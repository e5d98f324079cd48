// Reference data of the host: the registers behind its fields and libraries. The sample company fills
// them for the demo, fixtures in tests. Every order here is the host's choice.
#include "host/tables/catalogue.h"

namespace host {

namespace {

FieldDef C(const char* n, int w) { return {n, 'C', w, 0}; }
FieldDef N(const char* n, int w, int d = 0) { return {n, 'N', w, d}; }
FieldDef D(const char* n) { return {n, 'D', 8, 0}; }
FieldDef L(const char* n) { return {n, 'L', 1, 0}; }
OrderDef O(std::vector<KeyPart> parts, std::string note) { return {std::move(parts), std::move(note)}; }

TableDef table(const char* name, std::vector<FieldDef> fields, std::vector<OrderDef> orders, const char* note) {
    TableDef t{name, std::move(fields), std::move(orders)};
    t.note = note;
    return t;
}

}  // namespace

void registerReferenceTables(Catalogue& c) {
    // NAZWA is what a document's ZAPLATA holds; TERMIN the payment term in days; ROZLICZ: the whole
    // amount is paid when the document is issued (cash, card).
    c.add(table("FORMYZAP", {C("NAZWA", 30), N("TERMIN", 4), L("ROZLICZ")}, {O({{"NAZWA"}}, "by name")},
                "payment forms"));
    // NAZWA is what a document's TRANSPORT holds; TERMIN the delivery term in days.
    c.add(table("FORMYTRA", {C("NAZWA", 30), N("TERMIN", 4)}, {O({{"NAZWA"}}, "by name")}, "transport forms"));
    // The home currency has no record: a blank currency code means it.
    c.add(table("WALUTY", {C("SYMBOL", 3), C("NAZWA", 40)}, {O({{"SYMBOL"}}, "by code")}, "foreign currencies"));
    // One record per currency and published table: its number, its date and the rate of one unit.
    c.add(table("KURSY", {C("WALUTA", 3), C("TABELA", 20), D("DATA"), N("KURS", 12, 4)},
                {O({{"WALUTA"}, {"DATA"}}, "by currency, then table date")}, "exchange-rate tables"));
    // STAWKA is the number a line's STAWKAVAT holds (-1 exempt), PROCENT its percentage, TEKST how
    // documents show it.
    c.add(table("STAWKIVAT", {N("STAWKA", 6, 2), N("PROCENT", 6, 2), C("TEKST", 5)}, {O({{"STAWKA"}}, "by rate")},
                "VAT rates"));
    // Two-letter country codes of tax numbers and of the country of taxation; UE: a member state.
    c.add(table("KRAJE", {C("KOD", 2), C("NAZWA", 40), L("UE")}, {O({{"KOD"}}, "by code"), O({{"NAZWA"}}, "by name")},
                "country codes"));
    // Transaction types, the codes of a document's TYP_FAKT.
    c.add(table("TYPYTRAN", {N("KOD", 2), C("NAZWA", 60)}, {O({{"KOD"}}, "by code")}, "transaction types"));
    // The company's own accounts: DOMYSLNE the one proposed on documents, VAT the separate VAT account.
    c.add(table("KONTAFIR", {C("BANK", 60), C("KONTO", 40), C("SWIFT", 11), C("WALUTA", 3), L("DOMYSLNE"), L("VAT")},
                {O({{"KONTO"}}, "by account number")}, "company bank accounts"));
    // The warehouses; cDomyslnyMagazyn names one of them.
    c.add(table("MAGAZYNY", {C("KOD", 3), C("NAZWA", 40)}, {O({{"KOD"}}, "by code")}, "warehouses"));
    // Invoice numbers that count as used without a stored invoice (given out elsewhere, cancelled).
    c.add(table("NUMERYZ", {N("ROK", 4), C("SYMBOL", 3), N("MIESIAC", 2), N("NUMER", 8)},
                {O({{"ROK", 4}, {"SYMBOL"}, {"MIESIAC", 2}, {"NUMER", 8}}, "by year, symbol, month, number")},
                "invoice numbers marked taken"));
}

}  // namespace host
