// Every operation here works in work areas and queries of its own and leaves the caller's current
// work area, record position and lock as they were.
#include "host/biblioteki/warehouse.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <set>

#include <sqlite3.h>

#include "host/okna/core_przegladarki.h"
#include "host/biblioteki/reference.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

namespace {

// True when s has between od and doIlu characters and all of them are digits. The upper limit also
// protects the later conversions: nine digits fit a 32-bit long, so std::stol in rozbierz can't
// overflow. The unsigned char parameter matters, as std::isdigit is undefined for negative values.
bool cyfry(const std::string& s, std::size_t od, std::size_t doIlu) {
    if (s.size() < od || s.size() > doIlu) return false;
    return std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Invoice numbers of the year, symbol and month in use: stored invoices and marked numbers.
std::set<long> zajeteNumery(int rok, const std::string& symbol, int miesiac) {
    // Two sources are merged: the texts of stored invoices, taken apart by rozbierz, and the NUMER
    // column of NUMERYZ. A text that rozbierz refuses takes up no number.
    std::set<long> zajete;
    const std::string sym = trim(symbol);
    {
        Zapytanie z("FROM OBROTYD WHERE ROK={1}", {Value(rok)});
        while (z.nastepny()) {
            auto c = NUMERACJAFAKTUR::rozbierz(FieldGet("FAKTURA").text());
            if (c && c->rok == rok && c->symbol == sym && c->miesiac == miesiac) zajete.insert(c->numer);
        }
    }
    Zapytanie m("FROM NUMERYZ WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3}",
                {Value(rok), Value(symbol), Value(miesiac)});
    while (m.nastepny()) zajete.insert(static_cast<long>(FieldGet("NUMER").number()));
    return zajete;
}

// The invoice's number is the integer after the first "/" of its number text: the same number that
// rozbierz reads there for every text it accepts. The catalogue indexes OBROTYD by it.
const std::string numerZTekstu = "CAST(substr(FAKTURA, instr(FAKTURA, '/') + 1) AS INTEGER)";

Session& sesja() { return Tables::instance().session(); }

// sym must come already trimmed, because rozbierz trims the symbol it returns. An empty c, from a
// text that couldn't be read, matches nothing.
bool taSamaFaktura(const std::optional<NUMERACJAFAKTUR::Czesci>& c, int rok, const std::string& sym, int miesiac) {
    return c && c->rok == rok && c->symbol == sym && c->miesiac == miesiac;
}

// Whether a stored invoice of the year has that number (its text read as rozbierz reads it).
bool fakturaONumerze(int rok, const std::string& symbol, int miesiac, long numer) {
    // For "FV/12/03/2024" the expression cuts the text to "12/03/2024", and the cast keeps its
    // leading digits, 12. The query narrows by year and number only, so symbol and month are still
    // compared on each row found.
    sqlite3_stmt* st = sesja().prepare("SELECT FAKTURA FROM OBROTYD WHERE ROK=?1 AND " + numerZTekstu + "=?2");
    sqlite3_bind_double(st, 1, rok);
    sqlite3_bind_int64(st, 2, numer);
    const std::string sym = trim(symbol);
    bool jest = false;
    while (!jest && sqlite3_step(st) == SQLITE_ROW)
        jest = taSamaFaktura(NUMERACJAFAKTUR::rozbierz(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))), rok,
                             sym, miesiac);
    // The loop can stop before the last row; the reset ends the read that would otherwise stay
    // open.
    sqlite3_reset(st);
    return jest;
}

// The highest number of the stored invoices of the year, symbol and month; 0 when none.
long najwyzszaFaktura(int rok, const std::string& symbol, int miesiac) {
    // The sort covers the whole year, with every symbol and month mixed. Rows of other series are
    // passed over, and the first one that matches holds the highest number, so the loop can stop
    // there.
    sqlite3_stmt* st = sesja().prepare("SELECT FAKTURA FROM OBROTYD WHERE ROK=?1 ORDER BY " + numerZTekstu + " DESC");
    sqlite3_bind_double(st, 1, rok);
    const std::string sym = trim(symbol);
    long najwyzszy = 0;
    while (najwyzszy == 0 && sqlite3_step(st) == SQLITE_ROW) {
        auto c = NUMERACJAFAKTUR::rozbierz(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
        if (taSamaFaktura(c, rok, sym, miesiac)) najwyzszy = c->numer;
    }
    sqlite3_reset(st);
    return najwyzszy;
}

// The key of a document in OBROTYD's order 1.
std::string kluczDokumentu(const KluczDokumentu& k) {
    const TableDef& def = Catalogue::instance().get("OBROTYD");
    // Values are paired with the key parts by position, so this array must keep the order of the
    // parts in OBROTYD's order 1: year, symbol, month, number.
    const Value wartosci[] = {Value(k.rok), Value(k.symbol), Value(k.miesiac), Value(k.numer)};
    std::string klucz;
    std::size_t i = 0;
    for (const KeyPart& p : def.orders.at(0).parts) klucz += encodeKeyPart(*def.field(p.field), p, wartosci[i++]);
    return klucz;
}

}  // namespace

// ---- invoice numbering ----

std::optional<NUMERACJAFAKTUR::Czesci> NUMERACJAFAKTUR::rozbierz(const std::string& tekst) {
    // The text is split at each "/" and the parts are trimmed. "FV/12/03/2024/A/B" gives symbol
    // FV, number 12, month 3, year 2024 and the rest "A/B"; "FV/12/2024/A" is the form without a
    // month. "FV/12/03" has no four-digit year and gives nullopt.
    std::vector<std::string> czlony;
    std::string t = trim(tekst);
    for (std::size_t b = 0;;) {
        std::size_t e = t.find('/', b);
        czlony.push_back(trim(t.substr(b, e == std::string::npos ? std::string::npos : e - b)));
        if (e == std::string::npos) break;
        b = e + 1;
    }
    // The count is tested first, so the indexes that follow exist. Empty text yields a single
    // empty part and is refused here.
    if (czlony.size() < 3 || czlony[0].empty() || !cyfry(czlony[1], 1, 9)) return std::nullopt;
    Czesci c;
    c.symbol = czlony[0];
    c.numer = std::stol(czlony[1]);
    std::size_t reszta;
    // The form with a month is tried first: one or two digits, then four. A month such as 13
    // refuses the whole text and doesn't fall through to the other form.
    if (czlony.size() >= 4 && cyfry(czlony[2], 1, 2) && cyfry(czlony[3], 4, 4)) {
        c.miesiac = std::stoi(czlony[2]);
        c.rok = std::stoi(czlony[3]);
        reszta = 4;
        if (c.miesiac < 1 || c.miesiac > 12) return std::nullopt;
    } else if (cyfry(czlony[2], 4, 4)) {
        c.rok = std::stoi(czlony[2]);
        reszta = 3;
    } else {
        return std::nullopt;
    }
    // Whatever follows the year is joined again with its slashes, so a last part that itself
    // contains "/" survives.
    for (std::size_t i = reszta; i < czlony.size(); ++i) c.trzeciCzlon += (i > reszta ? "/" : "") + czlony[i];
    return c;
}

// Builds the text that rozbierz reads: 2024, "FV", 3, 12 and "A" give "FV/12/03/2024/A". Month 0
// means a series without months and gives "FV/12/2024/A".
std::string NUMERACJAFAKTUR::tekstNumeru(int rok, const std::string& symbol, int miesiac, long numer,
                                         const std::string& trzeciCzlon) {
    std::string t = trim(symbol) + "/" + std::to_string(numer);
    if (miesiac != 0) {
        char mm[8];
        std::snprintf(mm, sizeof mm, "%02d", miesiac);
        t += std::string("/") + mm;
    }
    t += "/" + std::to_string(rok);
    if (!isBlank(trzeciCzlon)) t += "/" + trim(trzeciCzlon);
    return t;
}

// Fills gaps: with 1, 2 and 5 in use the result is 3, or 6 when od is 5. A start below 1 counts as
// 1. The number is only found, not marked as used.
long NUMERACJAFAKTUR::pierwszyWolny(int rok, const std::string& symbol, int miesiac, std::optional<long> od) {
    std::set<long> zajete = zajeteNumery(rok, symbol, miesiac);
    long n = std::max(1L, od.value_or(1));
    while (zajete.count(n)) ++n;
    return n;
}

// Continues after the highest number and leaves gaps alone: stored invoices up to 7 and a marked 9
// give 10. An empty series starts at 1.
long NUMERACJAFAKTUR::kolejnyWolny(int rok, const std::string& symbol, int miesiac) {
    long najwyzszy = najwyzszaFaktura(rok, symbol, miesiac);
    Zapytanie m("FROM NUMERYZ WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3}",
                {Value(rok), Value(symbol), Value(miesiac)});
    while (m.nastepny()) najwyzszy = std::max(najwyzszy, static_cast<long>(FieldGet("NUMER").number()));
    return std::max(1L, najwyzszy + 1);
}

// The last argument is ignored, so the closing part of the text doesn't make a number distinct:
// "FV/12/03/2024/A" takes 12 for the whole series of that month.
bool NUMERACJAFAKTUR::wolny(int rok, const std::string& symbol, int miesiac, long numer,
                            std::optional<std::string>) {
    return numer > 0 && !fakturaONumerze(rok, symbol, miesiac, numer) &&
           !XQLEXISTS("FROM NUMERYZ WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}",
                      {Value(rok), Value(symbol), Value(miesiac), Value(numer)});
}

// ---- warehouse-document numbering ----

bool NUMERACJADOKUMENTOWMAGAZYNU::wolny(const KluczDokumentu& klucz) {
    if (klucz.numer <= 0) return false;
    // The key is encoded for order 1, so that order has to be active before the seek.
    OtwartyZbior z("OBROTYD");
    OrdSetFocus(1);
    return !DbSeek(Value(kluczDokumentu(klucz)));
}

// Counts by the NUMER column, not by the invoice text, and ignores klucz.numer. Numbers 1, 2 and 5
// give 6; no documents give 1.
long NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny(const KluczDokumentu& klucz) {
    long najwyzszy = 0;
    Zapytanie z("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3}",
                {Value(klucz.rok), Value(klucz.symbol), Value(klucz.miesiac)});
    while (z.nastepny()) najwyzszy = std::max(najwyzszy, static_cast<long>(FieldGet("NUMER").number()));
    return najwyzszy + 1;
}

// ---- invoice lines ----

WSTAWTOWAR::WSTAWTOWAR(int rok, std::string symbol, int miesiac, long numer)
    : klucz_{rok, std::move(symbol), miesiac, numer} {}

// An object made this way has no document key of its own set, so it serves wstawDoSzablonu; wstaw
// stamps its lines with klucz_.
WSTAWTOWAR::WSTAWTOWAR(std::string nazwaSzablonu) : nazwaSzablonu_(std::move(nazwaSzablonu)) {}

bool WSTAWTOWAR::wstawDoSzablonu(const std::string& magazyn, const std::string& index) {
    // The register's values are copied out because its query ends with the block, before SZABLONT
    // becomes the current work area.
    std::string nazwaRejestru, opisRejestru, jm;
    double cena = 0, stawka = 0;
    {
        Zapytanie t("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {Value(magazyn), Value(index)});
        if (!t.znaleziono()) return false;
        nazwaRejestru = FieldGet("NAZWA").text();
        opisRejestru = FieldGet("OPIS").text();
        jm = FieldGet("JM").text();
        cena = FieldGet("CENA1").number();
        stawka = FieldGet("STAWKAVAT").number();
    }
    bool brutto = false;
    {
        Zapytanie f("FROM SZABLONF WHERE NAZWA_SZ={1}", {Value(nazwaSzablonu_)});
        // A template without a header row counts as one with net prices.
        brutto = f.znaleziono() && FieldGet("CENA_BRT").logical();
    }
    // A rate of zero or less leaves the price undivided. Rounding comes last: 100 at rate 7 with
    // 23% VAT gives 17.57, while rounding the quotient to 14.29 first would give 17.58.
    if (!KURSY::walutaKrajowa(waluta) && kurs > 0) cena /= kurs;
    if (brutto) cena *= 1 + STAWKIVAT::procent(stawka) / 100;
    cena = roundHalfAway(cena, 2);

    const int poprzedni = DbSelect();
    const int obszar = OTWORZZBIOR("SZABLONT");
    bool wstawiono = RECAPPEND();
    if (wstawiono) {
        FieldPut("NAZWA_SZ", nazwaSzablonu_);
        FieldPut("MAGAZYN", magazyn);
        FieldPut("INDEX", index);
        FieldPut("NAZWA", nazwaRejestru);
        FieldPut("OPIS", opisRejestru);
        FieldPut("JM", jm);
        FieldPut("CENA", cena);
        FieldPut("RABAT", 0);
        FieldPut("ILOSC", 0);
        FieldPut("STAWKAVAT", stawka);
        RECUNLOCK();
        // A row whose write ends in an error is deleted again, so no half-made line stays in the
        // template.
        if (NetErr()) {
            USUNREKORD();
            wstawiono = false;
        }
    }
    // The browser builds its row from the new line while it is the current record.
    if (wstawiono && oPrzegladarka) oPrzegladarka->wstawWiersz();
    // ZamknijZbior is given no area, so SZABLONT's is selected again in case the browser's work
    // moved the selection; then the caller's area returns.
    DbSelect(obszar);
    ZamknijZbior();
    DbSelect(poprzedni);
    return wstawiono;
}

// Returns the new line's record number, or 0 when the goods are unknown or the row can't be added.
// Price, quantity and values are not written here: TRANSAKCJATOWARU::wykonaj fills them in, given
// this record number through absolutnyRekord.
long WSTAWTOWAR::wstaw(const std::string& magazyn, const std::string& index) {
    std::string nazwaRejestru, opisRejestru, jm;
    {
        Zapytanie t("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {Value(magazyn), Value(index)});
        if (!t.znaleziono()) return 0;
        nazwaRejestru = FieldGet("NAZWA").text();
        opisRejestru = FieldGet("OPIS").text();
        jm = FieldGet("JM").text();
    }
    long lp = 0;
    {
        const FieldDef& symbol = *Catalogue::instance().get("OBROTYP").field("SYMBOL");
        sqlite3_stmt* st = sesja().prepare(
            "SELECT max(LP) FROM OBROTYP WHERE ROK=?1 AND SYMBOL=?2 AND MIESIAC=?3 AND NUMER=?4");
        // This SQL compares whole texts, so the symbol is first padded to the width of its field.
        const std::string sym = padRight(klucz_.symbol, static_cast<std::size_t>(symbol.width));
        sqlite3_bind_double(st, 1, klucz_.rok);
        sqlite3_bind_text(st, 2, sym.c_str(), static_cast<int>(sym.size()), SQLITE_TRANSIENT);
        sqlite3_bind_double(st, 3, klucz_.miesiac);
        sqlite3_bind_double(st, 4, static_cast<double>(klucz_.numer));
        if (sqlite3_step(st) == SQLITE_ROW) lp = static_cast<long>(sqlite3_column_double(st, 0));
        sqlite3_reset(st);
    }
    OtwartyZbior z("OBROTYP");
    if (!RECAPPEND()) return 0;
    klucz_.zapisz();
    FieldPut("LP", lp + 1);
    FieldPut("MAGAZYN", magazyn);
    FieldPut("INDEX", index);
    // A name or description set on the object takes precedence over the register's.
    FieldPut("NAZWA", isBlank(nazwa) ? nazwaRejestru : nazwa);
    FieldPut("OPIS", isBlank(opis) ? opisRejestru : opis);
    FieldPut("JM", jm);
    FieldPut("STAWKAVAT", nStawkaVAT);
    FieldPut("RABAT", rabat);
    FieldPut("WALUTA", waluta);
    FieldPut("KURS", kurs);
    long rekord = RecNo();
    RECUNLOCK();
    if (NetErr()) {
        USUNREKORD();
        return 0;
    }
    return rekord;
}

// ---- goods transactions ----

TRANSAKCJATOWARU::TRANSAKCJATOWARU(int rok, std::string symbol, int miesiac, long numer)
    : klucz_{rok, std::move(symbol), miesiac, numer} {}

// Choosing a record also arms wykonaj again, which otherwise runs once per chosen record.
void TRANSAKCJATOWARU::absolutnyRekord(long rekordPozycji) {
    rekord_ = rekordPozycji;
    wykonano_ = false;
}

// Writes price, quantity and values into the invoice line, then adds the matching TRANSAKC row.
// False means there was no record, it was already done, the line is locked or belongs to another
// invoice, or the row couldn't be added.
bool TRANSAKCJATOWARU::wykonaj() {
    if (rekord_ <= 0 || wykonano_) return false;
    bool cenyBrutto = false;
    // Today's date and net prices stand when the document isn't found; a found document with an
    // empty date also keeps today's.
    Date data = Today();
    {
        OtwartyZbior d("OBROTYD");
        OrdSetFocus(1);
        if (DbSeek(Value(kluczDokumentu(klucz_)))) {
            cenyBrutto = FieldGet("CENA_BRT").logical();
            if (!FieldGet("DATA_DOK").date().empty()) data = FieldGet("DATA_DOK").date();
        }
    }
    std::string magazyn, index;
    {
        OtwartyZbior z("OBROTYP");
        DbGoto(rekord_);
        // Never another invoice's line.
        if (Eof() || KluczDokumentu::zRekordu() != klucz_ || !RECLOCK()) return false;
        magazyn = FieldGet("MAGAZYN").text();
        index = FieldGet("INDEX").text();
        const double procent = STAWKIVAT::procent(FieldGet("STAWKAVAT").number());
        const WartosciPozycji w =
            FunkcjeMagazynu::wartosciPozycji(cenaObrotu, FieldGet("RABAT").number(), ilosc, procent, cenyBrutto);
        FieldPut("CENA", cenaObrotu);
        FieldPut("ILOSC", ilosc);
        FieldPut("WARTOSC_N", w.netto);
        FieldPut("WARTOSC_V", w.vat);
        FieldPut("WARTOSC_B", w.brutto);
        RECUNLOCK();
    }
    OtwartyZbior t("TRANSAKC");
    if (!RECAPPEND()) return false;
    klucz_.zapisz();
    // The line's record number ties the transaction to its invoice line.
    FieldPut("POZYCJA", rekord_);
    FieldPut("MAGAZYN", magazyn);
    FieldPut("INDEX", index);
    FieldPut("CENA", cenaObrotu);
    FieldPut("ILOSC", ilosc);
    FieldPut("DATA", data);
    RECUNLOCK();
    // Set only once the transaction row is written, so a call that failed can be repeated; the
    // line's fields are overwritten, not added to.
    wykonano_ = true;
    return true;
}

// Until absolutnyRekord is called again, wykonaj returns false. The document key is kept, so the
// object can go on to another line of the same invoice.
void TRANSAKCJATOWARU::zakoncz() {
    rekord_ = 0;
    wykonano_ = false;
}
