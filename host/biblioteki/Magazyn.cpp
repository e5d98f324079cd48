// Every operation here works in work areas and queries of its own and leaves the caller's current
// work area, record position and lock as they were.
#include "host/biblioteki/Magazyn.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <set>
#include <thread>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/okna/core_modul.h"
#include "host/okna/core_przegladarki.h"
#include "host/tables/catalogue.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

namespace {

// The invoices of the year, symbol and month in the invoice-number order, from the highest number
// down, while `dalej` answers true for the number reached.
template <class F>
void fakturyOdNajwyzszej(int rok, const std::string& symbol, int miesiac, F dalej) {
    OtwartyZbior z("OBROTYD");
    OrdSetFocus(OBROTYD_BY_INVOICE_NUMBER);
    const std::string sym = trim(symbol);
    if (!Tables::instance().current().seekLast(invoiceNumberKeyPrefix(rok, sym, miesiac))) return;
    for (;;) {
        auto c = NUMERACJAFAKTUR::rozbierz(FieldGet("FAKTURA").text());
        if (!c || c->rok != rok || c->symbol != sym || c->miesiac != miesiac || !dalej(c->numer)) return;
        DbSkip(-1);
        if (Eof() || Tables::instance().current().bof()) return;
    }
}

// The beginning of a key in order 1 of a table keyed by the document key (OBROTYD, OBROTYP, NUMERYZ):
// the parts of the values given, in their order.
std::string poczatekKlucza(const char* tabela, const ValueList& wartosci) {
    const TableDef& def = Catalogue::instance().get(tabela);
    std::string klucz;
    for (std::size_t i = 0; i < wartosci.size(); ++i) {
        const KeyPart& p = def.orders.at(0).parts.at(i);
        encodeKeyPart(klucz, *def.field(p.field), p, wartosci[i]);
    }
    return klucz;
}

// A number as the document key's number part orders it: a whole number from 1 that fits the part.
// The part writes a wider number whole and a sign or a fraction as it stands, out of that order.
bool wPorzadkuKlucza(const char* tabela, double numer) {
    const TableDef& def = Catalogue::instance().get(tabela);
    const KeyPart& p = def.orders.at(0).parts.at(3);
    return numer >= 1 && numer == std::floor(numer) && fitsKeyPart(*def.field(p.field), p, Value(numer));
}

// The numbers of the records of the year, symbol and month in a table keyed by the document key
// (OBROTYD, NUMERYZ), by a seek to the last key that begins with them and then down that order,
// while `dalej` answers true for the number reached.
template <class F>
void numeryOdNajwyzszego(const char* tabela, int rok, const std::string& symbol, int miesiac, F dalej) {
    OtwartyZbior z(tabela);
    OrdSetFocus(1);
    WorkArea& a = Tables::instance().current();
    const std::string poczatek = trimRight(poczatekKlucza(tabela, {Value(rok), Value(symbol), Value(miesiac)}));
    if (!a.seekLast(poczatek)) return;
    const std::string sym = trim(symbol);
    do {
        const Value r = FieldGet("ROK"), s = FieldGet("SYMBOL"), m = FieldGet("MIESIAC"), n = FieldGet("NUMER");
        if (poczatekKlucza(tabela, {r, s, m, n}).rfind(poczatek, 0) != 0) return;
        // A year wider than its key part may begin a key like these: only the same period counts.
        if (r.number() == rok && trim(s.text()) == sym && m.number() == miesiac && !dalej(n.number())) return;
        DbSkip(-1);
    } while (!Eof() && !a.bof());
}

// The highest number of the records of the year, symbol and month in such a table; 0 when none.
// Numbers out of the key's order count when the walk down meets them before the highest in order.
long najwyzszyNumer(const char* tabela, int rok, const std::string& symbol, int miesiac) {
    double najwyzszy = 0;
    numeryOdNajwyzszego(tabela, rok, symbol, miesiac, [&](double numer) {
        if (numer == std::floor(numer)) najwyzszy = std::max(najwyzszy, numer);
        return !wPorzadkuKlucza(tabela, numer);
    });
    return static_cast<long>(najwyzszy);
}

// Invoice numbers of the year, symbol and month from `od` up that are in use: stored invoices and
// marked numbers.
std::set<long> zajeteNumery(int rok, const std::string& symbol, int miesiac, long od) {
    std::set<long> zajete;
    fakturyOdNajwyzszej(rok, symbol, miesiac, [&](long numer) {
        if (numer < od) return false;
        zajete.insert(numer);
        return true;
    });
    numeryOdNajwyzszego("NUMERYZ", rok, symbol, miesiac, [&](double numer) {
        if (numer >= od && numer == std::floor(numer)) zajete.insert(static_cast<long>(numer));
        return numer >= od || !wPorzadkuKlucza("NUMERYZ", numer);
    });
    return zajete;
}

// Whether a stored invoice has that number text's year, symbol, month and number.
bool fakturaONumerze(int rok, const std::string& symbol, int miesiac, long numer) {
    OtwartyZbior z("OBROTYD");
    OrdSetFocus(OBROTYD_BY_INVOICE_NUMBER);
    return DbSeek(Value(invoiceNumberKey(rok, symbol, miesiac, numer)));
}

// The highest number of the stored invoices of the year, symbol and month; 0 when none.
long najwyzszaFaktura(int rok, const std::string& symbol, int miesiac) {
    long najwyzszy = 0;
    fakturyOdNajwyzszej(rok, symbol, miesiac, [&](long numer) {
        najwyzszy = numer;
        return false;
    });
    return najwyzszy;
}

// A document's key in order 1 of OBROTYD, and the beginning of it in OBROTYP, whose key goes on
// with the line number.
std::string kluczDokumentu(const KluczDokumentu& k, const char* tabela = "OBROTYD") {
    return poczatekKlucza(tabela, {Value(k.rok), Value(k.symbol), Value(k.miesiac), Value(k.numer)});
}

// Another workstation holds an invoice numbering only while it stores one invoice.
constexpr auto CZEKANIE_NA_NUMERACJE = std::chrono::seconds(10);
constexpr auto PRZERWA_W_CZEKANIU = std::chrono::milliseconds(5);

// The fields of an invoice line (OBROTYP) but its price, quantity and values, into the current record.
void polaPozycji(const KluczDokumentu& k, long lp, const std::string& magazyn, const std::string& index,
                 const std::string& nazwa, const std::string& opis, const TowarPozycji& towar, double stawka,
                 double rabat, const std::string& waluta, double kurs) {
    k.zapisz();
    FieldPut("LP", lp);
    FieldPut("MAGAZYN", magazyn);
    FieldPut("INDEX", index);
    FieldPut("NAZWA", isBlank(nazwa) ? towar.nazwa : nazwa);
    FieldPut("OPIS", isBlank(opis) ? towar.opis : opis);
    FieldPut("JM", towar.jm);
    FieldPut("STAWKAVAT", stawka);
    FieldPut("RABAT", rabat);
    FieldPut("WALUTA", waluta);
    FieldPut("KURS", kurs);
}

// What the goods transaction books into its line.
void polaWartosci(double cena, double ilosc, const WartosciPozycji& w) {
    FieldPut("CENA", cena);
    FieldPut("ILOSC", ilosc);
    FieldPut("WARTOSC_N", w.netto);
    FieldPut("WARTOSC_V", w.vat);
    FieldPut("WARTOSC_B", w.brutto);
}

// The fields of the goods transaction record (TRANSAKC) of a line, into the current record.
void polaTransakcji(const KluczDokumentu& k, long pozycja, const std::string& magazyn, const std::string& index,
                    double cena, double ilosc, Date data) {
    k.zapisz();
    FieldPut("POZYCJA", pozycja);
    FieldPut("MAGAZYN", magazyn);
    FieldPut("INDEX", index);
    FieldPut("CENA", cena);
    FieldPut("ILOSC", ilosc);
    FieldPut("DATA", data);
}

}  // namespace

// ---- invoice numbering ----

std::string SekcjaNumeracjiFaktur::nazwa(int rok, const std::string& symbol, int miesiac) {
    return "Numeracja faktur " + trim(symbol) + "/" + std::to_string(miesiac) + "/" + std::to_string(rok);
}

SekcjaNumeracjiFaktur::SekcjaNumeracjiFaktur(int rok, const std::string& symbol, int miesiac)
    : nazwa_(nazwa(rok, symbol, miesiac)) {
    if (SEKCJASIECIOWA::trzymana(nazwa_)) {
        weszla_ = true;
        return;
    }
    const auto koniec = std::chrono::steady_clock::now() + CZEKANIE_NA_NUMERACJE;
    while (!(weszla_ = SEKCJASIECIOWA::wejdz(nazwa_)) && std::chrono::steady_clock::now() < koniec)
        std::this_thread::sleep_for(PRZERWA_W_CZEKANIU);
    wlasna_ = weszla_;
}

SekcjaNumeracjiFaktur::~SekcjaNumeracjiFaktur() {
    if (wlasna_) SEKCJASIECIOWA::opusc(nazwa_);
}

std::optional<NUMERACJAFAKTUR::Czesci> NUMERACJAFAKTUR::rozbierz(const std::string& tekst) {
    auto c = parseInvoiceNumber(tekst);
    if (!c) return std::nullopt;
    return Czesci{c->symbol, c->number, c->month, c->year, c->thirdSegment};
}

std::string NUMERACJAFAKTUR::tekstNumeru(int rok, const std::string& symbol, int miesiac, long numer,
                                         const std::string& trzeciCzlon) {
    std::string t = trim(symbol);
    t.append(1, '/').append(std::to_string(numer));
    if (miesiac != 0) {
        char mm[8];
        std::snprintf(mm, sizeof mm, "%02d", miesiac);
        t.append(1, '/').append(mm);
    }
    t.append(1, '/').append(std::to_string(rok));
    if (!isBlank(trzeciCzlon)) t.append(1, '/').append(trim(trzeciCzlon));
    return t;
}

long NUMERACJAFAKTUR::pierwszyWolny(int rok, const std::string& symbol, int miesiac, std::optional<long> od) {
    long n = std::max(1L, od.value_or(1));
    const std::set<long> zajete = zajeteNumery(rok, symbol, miesiac, n);
    // A marked number out of its key's order is found by its own test.
    while (zajete.count(n) || (!wPorzadkuKlucza("NUMERYZ", static_cast<double>(n)) && !wolny(rok, symbol, miesiac, n)))
        ++n;
    return n;
}

long NUMERACJAFAKTUR::kolejnyWolny(int rok, const std::string& symbol, int miesiac) {
    long n = std::max(
        1L, std::max(najwyzszaFaktura(rok, symbol, miesiac), najwyzszyNumer("NUMERYZ", rok, symbol, miesiac)) + 1);
    while (!wPorzadkuKlucza("NUMERYZ", static_cast<double>(n)) && !wolny(rok, symbol, miesiac, n)) ++n;
    return n;
}

bool NUMERACJAFAKTUR::wolny(int rok, const std::string& symbol, int miesiac, long numer, std::optional<std::string>) {
    return numer > 0 && !fakturaONumerze(rok, symbol, miesiac, numer) &&
           !XQLEXISTS("FROM NUMERYZ WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}",
                      {Value(rok), Value(symbol), Value(miesiac), Value(numer)});
}

// ---- warehouse-document numbering ----

bool NUMERACJADOKUMENTOWMAGAZYNU::wolny(const KluczDokumentu& klucz) {
    if (klucz.numer <= 0) return false;
    // By the document key's index, reading no record.
    return !XQLEXISTS("FROM OBROTYD WHERE ROK={1} AND SYMBOL={2} AND MIESIAC={3} AND NUMER={4}", klucz.wartosci());
}

long NUMERACJADOKUMENTOWMAGAZYNU::kolejnyWolny(const KluczDokumentu& klucz) {
    KluczDokumentu k = klucz;
    k.numer = najwyzszyNumer("OBROTYD", k.rok, k.symbol, k.miesiac) + 1;
    while (!wPorzadkuKlucza("OBROTYD", static_cast<double>(k.numer)) && !wolny(k)) ++k.numer;
    return k.numer;
}

// ---- invoice lines ----

WSTAWTOWAR::WSTAWTOWAR(int rok, std::string symbol, int miesiac, long numer)
    : klucz_{rok, std::move(symbol), miesiac, numer} {}

WSTAWTOWAR::WSTAWTOWAR(std::string nazwaSzablonu) : nazwaSzablonu_(std::move(nazwaSzablonu)) {}

bool WSTAWTOWAR::wstawDoSzablonu(const std::string& magazyn, const std::string& index) {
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
        brutto = f.znaleziono() && FieldGet("CENA_BRT").logical();
    }
    if (!KURSY::walutaKrajowa(waluta) && kurs > 0) cena /= kurs;
    if (brutto) cena *= 1 + STAWKIVAT::procent(stawka) / 100;
    cena = roundHalfAway(cena, 2);

    rekordLinii = 0;
    OtwartyZbior linie("SZABLONT");
    bool wstawiono = RECAPPEND();
    if (wstawiono) {
        const long rekord = RecNo();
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
        if (NetErr()) {
            USUNREKORD();
            wstawiono = false;
        } else {
            rekordLinii = rekord;
        }
    }
    // The browser builds its row from the new line while it is the current record.
    if (wstawiono && oPrzegladarka) oPrzegladarka->wstawWiersz();
    return wstawiono;
}

long WSTAWTOWAR::wstaw(const std::string& magazyn, const std::string& index) {
    const std::optional<TowarPozycji> towar = TowarPozycji::odczytaj(magazyn, index);
    if (!towar) return 0;
    long lp = 0;
    {
        OtwartyZbior p("OBROTYP");
        OrdSetFocus(1);
        if (Tables::instance().current().seekLast(kluczDokumentu(klucz_, "OBROTYP")))
            lp = static_cast<long>(FieldGet("LP").number());
    }
    OtwartyZbior z("OBROTYP");
    if (!RECAPPEND()) return 0;
    polaPozycji(klucz_, lp + 1, magazyn, index, nazwa, opis, *towar, nStawkaVAT, rabat, waluta, kurs);
    long rekord = RecNo();
    RECUNLOCK();
    if (NetErr()) {
        USUNREKORD();
        return 0;
    }
    return rekord;
}

std::optional<TowarPozycji> TowarPozycji::odczytaj(const std::string& magazyn, const std::string& index) {
    Zapytanie t("FROM TOWAR WHERE MAGAZYN={1} AND INDEX={2}", {Value(magazyn), Value(index)});
    if (!t.znaleziono()) return std::nullopt;
    return TowarPozycji{FieldGet("NAZWA").text(), FieldGet("OPIS").text(), FieldGet("JM").text()};
}

ZapisPozycjiFaktury::ZapisPozycjiFaktury(KluczDokumentu klucz)
    : klucz_(std::move(klucz)),
      poprzedni_(DbSelect()),
      pozycje_(OTWORZZBIOR("OBROTYP")),
      transakcje_(OTWORZZBIOR("TRANSAKC")) {
    DbSelect(poprzedni_);
}

ZapisPozycjiFaktury::~ZapisPozycjiFaktury() {
    for (int obszar : {transakcje_, pozycje_}) {
        DbSelect(obszar);
        ZamknijZbior();
    }
    DbSelect(poprzedni_);
}

long ZapisPozycjiFaktury::zapisz(long lp, const NowaPozycjaFaktury& p, const TowarPozycji& towar,
                                 const std::string& waluta, double kurs, Date data) {
    struct Przywroc {
        int obszar;
        ~Przywroc() { DbSelect(obszar); }
    } przywroc{DbSelect()};
    DbSelect(pozycje_);
    if (!RECAPPEND()) return 0;
    polaPozycji(klucz_, lp, p.magazyn, p.index, p.nazwa, p.opis, towar, p.nStawkaVAT, p.rabat, waluta, kurs);
    polaWartosci(p.cena, p.ilosc, p.wartosci);
    const long rekord = RecNo();
    RECUNLOCK();
    if (NetErr()) return 0;
    DbSelect(transakcje_);
    if (!RECAPPEND()) return 0;
    polaTransakcji(klucz_, rekord, p.magazyn, p.index, p.cena, p.ilosc, data);
    RECUNLOCK();
    return NetErr() ? 0 : rekord;
}

// ---- goods transactions ----

TRANSAKCJATOWARU::TRANSAKCJATOWARU(int rok, std::string symbol, int miesiac, long numer)
    : klucz_{rok, std::move(symbol), miesiac, numer} {}

void TRANSAKCJATOWARU::absolutnyRekord(long rekordPozycji) {
    rekord_ = rekordPozycji;
    wykonano_ = false;
}

bool TRANSAKCJATOWARU::wykonaj() {
    if (rekord_ <= 0 || wykonano_) return false;
    bool cenyBrutto = false;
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
        polaWartosci(cenaObrotu, ilosc, w);
        RECUNLOCK();
    }
    OtwartyZbior t("TRANSAKC");
    if (!RECAPPEND()) return false;
    polaTransakcji(klucz_, rekord_, magazyn, index, cenaObrotu, ilosc, data);
    RECUNLOCK();
    if (NetErr()) return false;
    wykonano_ = true;
    return true;
}

void TRANSAKCJATOWARU::zakoncz() {
    rekord_ = 0;
    wykonano_ = false;
}
