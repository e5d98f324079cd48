// The schema catalogue: every table that the module or the host stand-in reads or writes.
// Orders that the module names are as it uses them; the others are the host's choice, noted here.
#include "host/tables/catalogue.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <vector>

// Defines the fields and sort orders of the module's and the host's tables, and turns invoice
// number texts into keys that sort by year, month, symbol and number. The two register functions
// put the definitions into the catalogue they are given, while the width lookup reads the shared
// Catalogue instance, so the tables must be registered there first. OBROTYD's third order holds a
// function instead of a plain field key: it parses the stored text and builds the key with the
// same functions that callers use, so a key built for a search matches the stored ones.
std::optional<int> textFieldWidth(std::string_view table, std::string_view field) {
    const FieldDef* f = host::Catalogue::instance().get(table).field(field);
    if (!f) throw RuntimeError(std::string(table) + " has no field " + std::string(field));
    // Numbers, dates and logicals answer like a memo, with no width; only an unknown field is an
    // error.
    if (f->type != 'C') return std::nullopt;
    return f->width;
}

namespace host {

namespace {

// Each helper fixes the type letter; memo, date and logical fix the width too. N("CENA", 14, 4)
// gives {"CENA", 'N', 14, 4}, and without the last argument a number has no decimals.
FieldDef C(const char* n, int w) { return {n, 'C', w, 0}; }
FieldDef M(const char* n) { return {n, 'M', 0, 0}; }
FieldDef N(const char* n, int w, int d = 0) { return {n, 'N', w, d}; }
FieldDef D(const char* n) { return {n, 'D', 8, 0}; }
FieldDef L(const char* n) { return {n, 'L', 1, 0}; }
OrderDef O(std::vector<KeyPart> parts, std::string note = {}) { return {std::move(parts), std::move(note)}; }

// The document key of the sales documents and everything hung on them.
std::vector<KeyPart> documentKey(const char* number = "NUMER") {
    // The number's field can be replaced because ABONH keeps its document number in NUMER_D,
    // beside a NUMER of its own.
    return {{"ROK", 4}, {"SYMBOL"}, {"MIESIAC", 2}, {number, 8}};
}

// Digits only, between `least` and `most` of them.
bool digits(std::string_view s, std::size_t least, std::size_t most) {
    // The lower bound is what turns an empty text away, since all_of is true for an empty range.
    if (s.size() < least || s.size() > most) return false;
    // Taken as unsigned char because isdigit is undefined for negative values, which the bytes of
    // UTF-8 letters can be.
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Gives 0 when no number can be read or it overflows, so callers check the text with digits()
// first.
long long wholeNumber(std::string_view s) {
    long long n = 0;
    std::from_chars(s.data(), s.data() + s.size(), n);
    return n;
}

// Strips spaces only, not tabs. The result points into the argument's characters and must not
// outlive them.
std::string_view blanksOff(std::string_view s) {
    const std::size_t b = s.find_first_not_of(' ');
    // A text of blanks only must leave here, because substr would throw on npos.
    if (b == std::string_view::npos) return {};
    return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

// A number text of more segments than this is none.
constexpr std::size_t MAX_NUMBER_SEGMENTS = 32;

// A whole number right-aligned in `width` characters; a wider one keeps all its digits.
void appendRightAligned(std::string& out, long n, std::size_t width) {
    char digits[24];
    const char* end = std::to_chars(digits, digits + sizeof digits, n).ptr;
    const auto len = static_cast<std::size_t>(end - digits);
    // Tested first because the unsigned difference would wrap for a wider number. The padding
    // makes text order follow number order: " 9" sorts before "10", where "9" would sort after it.
    if (len < width) out.append(width - len, ' ');
    out.append(digits, len);
}

// Both the parser's limit and the key's column width, so a parsed number fits its column; nine
// digits also fit a 32-bit long.
constexpr std::size_t INVOICE_NUMBER_DIGITS = 9;

std::string invoiceNumberOrderKey(const Value& faktura) {
    auto c = parseInvoiceNumber(faktura.isText() ? faktura.text() : std::string());
    // The third segment stays out of the key, so invoice texts that differ only there share one
    // key. A text that does not parse gets the empty key.
    return c ? invoiceNumberKey(c->year, c->symbol, c->month, c->number) : std::string();
}

}  // namespace

// Splits at "/" and strips the blanks round each segment, then tells the monthly form from the
// yearly one by the digits. "FV/12/3/2024/A" gives symbol FV, number 12, month 3, year 2024 and
// third segment "A"; "FV/12/2024" gives month 0.
std::optional<InvoiceNumberParts> parseInvoiceNumber(std::string_view text) {
    std::array<std::string_view, MAX_NUMBER_SEGMENTS> parts;
    std::size_t count = 0;
    const std::string_view t = blanksOff(text);
    for (std::size_t b = 0;;) {
        // Checked before the write, so 32 segments still fit and a 33rd rejects the whole text.
        if (count == parts.size()) return std::nullopt;
        const std::size_t e = t.find('/', b);
        parts[count++] = blanksOff(t.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b));
        if (e == std::string_view::npos) break;
        b = e + 1;
    }
    // An empty text yields one empty segment and fails the count.
    if (count < 3 || parts[0].empty() || !digits(parts[1], 1, INVOICE_NUMBER_DIGITS)) return std::nullopt;
    InvoiceNumberParts c;
    c.symbol = std::string(parts[0]);
    c.number = static_cast<long>(wholeNumber(parts[1]));
    std::size_t rest;
    // The monthly form needs both segments to fit. "FV/12/2024/7" fails here on the four-digit
    // "2024" and is read as yearly with third segment "7".
    if (count >= 4 && digits(parts[2], 1, 2) && digits(parts[3], 4, 4)) {
        c.month = static_cast<int>(wholeNumber(parts[2]));
        c.year = static_cast<int>(wholeNumber(parts[3]));
        rest = 4;
        // Month 0 is refused because it stands for yearly numbering in the result.
        if (c.month < 1 || c.month > 12) return std::nullopt;
    } else if (digits(parts[2], 4, 4)) {
        c.year = static_cast<int>(wholeNumber(parts[2]));
        rest = 3;
    } else {
        return std::nullopt;
    }
    // Everything after the year is joined again with its slashes, so "A / B" becomes "A/B". A
    // trailing slash after the year leaves the third segment empty.
    for (std::size_t i = rest; i < count; ++i) {
        if (i > rest) c.thirdSegment += '/';
        c.thirdSegment.append(parts[i]);
    }
    return c;
}

// The month goes before the symbol, unlike in the invoice text, so that keys sort by period first.
// Year 2024, month 3 and symbol FV give "2024 3FV/"; yearly numbering has " 0" there and sorts
// ahead of the months.
std::string invoiceNumberKeyPrefix(int year, std::string_view symbol, int month) {
    std::string key;
    key.reserve(16 + symbol.size());
    appendRightAligned(key, year, 4);
    appendRightAligned(key, month, 2);
    // The symbol holds no "/", so the one after it ends it.
    key.append(blanksOff(symbol)).append(1, '/');
    return key;
}

// Within one prefix the keys sort by number. That holds up to nine digits: 1000000000 would sort
// before 999999999.
std::string invoiceNumberKey(int year, std::string_view symbol, int month, long number) {
    std::string key = invoiceNumberKeyPrefix(year, symbol, month);
    appendRightAligned(key, number, INVOICE_NUMBER_DIGITS);
    return key;
}

// OBROTYD_BY_INVOICE_NUMBER counts orders by their place in the list, starting at one, so
// inserting an order before others shifts their numbers.
void registerModuleTables(Catalogue& c) {
    c.add({"SZABLONF",
           {C("NAZWA_SZ", 25), C("OPIS", 255), C("NAZWA_SKR", NAZWA_SKR_WIDTH), C("ZAPLATA", 30), N("TERMIN", 8),
            C("TRANSPORT", 30), N("TERMIN_D", 8), L("CENA_BRT"), C("WALUTA", 3), N("TYP_FAKT", 2), M("UWAGI"),
            N("WARTOSC_D", 14, 2), N("WARTOSC_F", 14, 2), N("PODZWO_T", 1), M("PODZWO_F")},
           {O({{"NAZWA_SZ"}}), O({{"NAZWA_SKR"}})}});
    c.add({"SZABLONT",
           {C("NAZWA_SZ", 25), C("MAGAZYN", 3), C("INDEX", 20), C("NAZWA", 100), M("OPIS"), C("JM", 10),
            N("CENA", 14, 4), N("RABAT", 6, 2), N("ILOSC", 12, 3), N("STAWKAVAT", 6, 2)},
           // host: the module uses no order here; this one lets the line query find a template's lines
           {O({{"NAZWA_SZ"}}, "host: by template name")}});
    c.add({"ABONR",
           {N("NUMER", 10), C("NAZWA", 100), C("OPIS", 255), N("TYP_CYKL", 4, 2), N("DZIEN", 3), C("NAZWA_SZ", 25),
            D("DATA_OSTR"), D("DATA_NASR"), M("UWAGI")},
           {O({{"NUMER"}}), O({{"NAZWA_SZ"}}), O({{"NAZWA"}})}});
    c.add({"ABON",
           {N("NUMER", 10), C("NAZWA_SKR", NAZWA_SKR_WIDTH), D("DATA_OSTR")},
           {O({{"NUMER"}}), O({{"NAZWA_SKR"}}, "host: by customer short name"),
            O({{"NAZWA_SKR"}, {"NUMER", 10}}, "the customer key")}});
    // ROK, SYMBOL, MIESIAC and NUMER_D have the same types and widths as OBROTYD's document key.
    c.add(
        {"ABONH",
         {N("NUMER", 10), C("NAZWA_SKR", NAZWA_SKR_WIDTH), D("DATA"), N("ROK", 4), C("SYMBOL", 3), N("MIESIAC", 2),
          N("NUMER_D", 8)},
         {O({{"NUMER"}}), O({{"NAZWA_SKR"}, {"DATA"}}, "host: by customer, then invoice date"),
          O({{"NAZWA_SKR"}, {"NUMER", 10}}, "the customer key"), O(documentKey("NUMER_D"), "host: by document key")}});
}

void registerHostTables(Catalogue& c) {
    TableDef obrotyd{
        "OBROTYD",
        {N("ROK", 4), C("SYMBOL", 3), N("MIESIAC", 2), N("NUMER", 8), C("NAZWA_SKR", NAZWA_SKR_WIDTH),
         C("PRZED_HAND", 30), D("DATA_DOK"), L("LFAKT"), L("LFAKT_WEW"), L("LFAKT_KOM"), L("LFAKT_MAR"), L("LFAKT_SF"),
         L("LPARA"), L("LFISK"), C("FAKTURA", 30), L("FAKTURA_MP"), D("DATA_FAKT"), N("WARTOSC_F", 14, 2),
         N("WARTOSC_Z", 14, 2), N("WARTOSC_D", 14, 2), D("DATA_DOST"), C("TRANSPORT", 30), C("ZAPLATA", 30),
         C("BANK", 60), C("KONTO", 40), C("SWIFT", 11), L("VOK"), C("VOK_BANK", 60), C("VOK_KONTO", 40),
         C("VOK_SWIFT", 11), D("TERMIN"), N("STAN", 2), L("CENA_BRT"), N("KROK", 4), N("KNUMER", 8), N("KMIESIAC", 2),
         C("KSYMBOL", 3), N("TYP_FAKT", 2), C("NIP", 20), C("NIP_KOD", 2), C("NAZWA_PEL", 100), C("ADRES", 60),
         C("KOD", 10), C("MIASTO", 40), C("OPD_KOD", 2), C("WALUTA", 3), N("KURS", 12, 4), C("TABELA", 20),
         D("TABELA_D"), C("FAKTURA_D", 30), N("STAN_R", 2), M("OPIS"), M("PODZWO_F"), N("PODZWO_T", 1),
         // host: set when the invoice is posted
         L("KSIEGOWANY")},
        {O(documentKey(), "host: the document key"), O({{"NAZWA_SKR"}}, "host: by customer"),
         O({{"FAKTURA", 0, 0, invoiceNumberOrderKey}},
           "host: by the year, month, symbol and number of the invoice number text; the invoice "
           "numbering finds invoices by it")}};
    // Compares the constant only; the list must be kept in step by hand.
    static_assert(OBROTYD_BY_INVOICE_NUMBER == 3, "the order above is OBROTYD's third");
    // The same four fields as documentKey(), as a number may repeat under another year, symbol or
    // month.
    obrotyd.uniqueKey = {"ROK", "SYMBOL", "MIESIAC", "NUMER"};
    obrotyd.uniqueWhere = "NUMER <> 0";  // a blank appended record is not a document yet
    obrotyd.note = "sales documents; one document key per document";
    c.add(std::move(obrotyd));

    // host: the lines of a sales document and the goods transactions booked on them
    c.add({"OBROTYP",
           {N("ROK", 4), C("SYMBOL", 3), N("MIESIAC", 2), N("NUMER", 8), N("LP", 4), C("MAGAZYN", 3), C("INDEX", 20),
            C("NAZWA", 100), M("OPIS"), C("JM", 10), N("STAWKAVAT", 6, 2), N("RABAT", 6, 2), C("WALUTA", 3),
            N("KURS", 12, 4), N("CENA", 14, 4), N("ILOSC", 12, 3), N("WARTOSC_N", 14, 2), N("WARTOSC_V", 14, 2),
            N("WARTOSC_B", 14, 2)},
           {O({{"ROK", 4}, {"SYMBOL"}, {"MIESIAC", 2}, {"NUMER", 8}, {"LP", 4}}, "host: document key, line number")},
           false,
           {},
           {},
           {"ROK, SYMBOL, MIESIAC, NUMER"}});
    // The key leaves out POZYCJA, so the transactions of one document share a key.
    c.add({"TRANSAKC",
           {N("ROK", 4), C("SYMBOL", 3), N("MIESIAC", 2), N("NUMER", 8), N("POZYCJA", 10), C("MAGAZYN", 3),
            C("INDEX", 20), N("CENA", 14, 4), N("ILOSC", 12, 3), D("DATA")},
           {O(documentKey(), "host: document key")}});

    TableDef klient{
        "KLIENT",
        {C("NAZWA_SKR", NAZWA_SKR_WIDTH), C("NAZWA_PEL", 100), C("ADRES", 60), C("KOD", 10), C("MIASTO", 40),
         C("KRAJ", 2), C("NIP", 20), C("NIP_KOD", 2), C("PRZED_HAND", 30), C("EMAIL", 60), C("BANK", 60),
         C("KONTO", 40), C("SWIFT", 11), C("ZAPLATA", 30), C("TRANSPORT", 30), C("WALUTA", 3), N("TYP_FAKT", 2),
         C("OPD_KOD", 2),
         // host: the customer chooser's columns; PREF_CENA the preferred sale price list, 0 to 3
         C("TELEFON", 40), C("OSOBA_FAKT", 40), N("PREF_CENA", 1)},
        {O({{"NAZWA_SKR"}}, "host: the customer's key"), O({{"NAZWA_PEL"}}, "host: by full name"),
         O({{"KOD"}}, "host: by postal code"), O({{"MIASTO"}}, "host: by city"), O({{"NIP"}}, "host: by tax number")}};
    klient.sql = true;
    klient.note = "customers, keyed by short name";
    c.add(std::move(klient));

    // INDEX alone does not name a record, since the goods key pairs it with MAGAZYN.
    TableDef towar{
        "TOWAR",
        {C("MAGAZYN", 3), C("INDEX", 20), C("NAZWA", 100), C("JM", 10), L("TOWAR"), N("CENA1", 14, 2),
         N("CENA2", 14, 2), N("CENA3", 14, 2), N("CENA4", 14, 2), N("STAWKAVAT", 6, 2), N("STAN", 12, 3),
         N("REZERWA", 12, 3), C("SWW", 20), C("EAN13", 13), N("MARZA", 6, 2), N("CENA_ZAK", 14, 2), M("OPIS")},
        {O({{"MAGAZYN"}, {"INDEX"}}, "host: the goods key"),
         O({{"MAGAZYN"}, {"NAZWA"}}, "host: by name within a warehouse"), O({{"EAN13"}}, "host: by EAN-13 code"),
         O({{"NAZWA"}}, "host: by name"), O({{"SWW"}}, "host: by classification"),
         O({{"INDEX"}}, "host: by goods index")}};
    towar.sql = true;
    towar.note = "goods and services register, keyed by warehouse and index";
    c.add(std::move(towar));
}

}  // namespace host
