// The tables of the catalogue, by library.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/tables/tables.h"

// The customer short name, the key of the customer table, is this wide wherever it is stored.
constexpr int NAZWA_SKR_WIDTH = 15;

// The characters a text field of a catalogued table takes; nothing for a memo, which takes any text.
std::optional<int> textFieldWidth(std::string_view table, std::string_view field);

// OBROTYD's order by the year, month, symbol and number that an invoice's number text holds.
constexpr int OBROTYD_BY_INVOICE_NUMBER = 3;

namespace host {

void registerModuleTables(Catalogue& c);
void registerHostTables(Catalogue& c);
// Reference data of the host: payment and transport forms, currencies and rates, VAT rates, ...
void registerReferenceTables(Catalogue& c);

// The parts of an invoice number text: symbol/number[/month]/year[/third segment], where the number
// has at most nine digits, the month two and the year four.
struct InvoiceNumberParts {
    std::string symbol;  // without blanks at its ends
    long number = 0;
    int month = 0;  // 0: yearly numbering
    int year = 0;
    std::string thirdSegment;
};
std::optional<InvoiceNumberParts> parseInvoiceNumber(std::string_view text);
// The key of OBROTYD_BY_INVOICE_NUMBER for those parts, and its beginning without the number.
std::string invoiceNumberKey(int year, std::string_view symbol, int month, long number);
std::string invoiceNumberKeyPrefix(int year, std::string_view symbol, int month);

}  // namespace host

// Named unqualified above the engine, as tables.h names the rest.
using host::invoiceNumberKey;
using host::invoiceNumberKeyPrefix;
using host::InvoiceNumberParts;
using host::parseInvoiceNumber;
