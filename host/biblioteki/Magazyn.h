// The warehouse library: numbering, invoice lines and goods transactions, opening and posting invoices.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/KluczDokumentu.h"
#include "host/runtime/value.h"

// Invoice numbers in use are those of the invoices of the year stored in OBROTYD (their number text
// FAKTURA, as tekstNumeru makes it) and those marked as taken (table NUMERYZ, which tests fill). A number is taken
// whatever its third segment; a month of 0 (yearly numbering) and a month of 1 to 12 are numbered apart.
// Free numbers start at 1.
struct NUMERACJAFAKTUR {
    static long pierwszyWolny(int rok, const std::string& symbol, int miesiac, std::optional<long> od = std::nullopt);
    static long kolejnyWolny(int rok, const std::string& symbol, int miesiac);
    static bool wolny(int rok, const std::string& symbol, int miesiac, long numer,
                      std::optional<std::string> trzeciCzlon = std::nullopt);
    // The invoice number text: symbol/number[/month]/year[/third segment].
    static std::string tekstNumeru(int rok, const std::string& symbol, int miesiac, long numer,
                                   const std::string& trzeciCzlon = "");

    struct Czesci {
        std::string symbol;  // without trailing blanks
        long numer = 0;
        int miesiac = 0;
        int rok = 0;
        std::string trzeciCzlon;
    };
    // The parts of a number text; nothing when the text is not an invoice number.
    static std::optional<Czesci> rozbierz(const std::string& tekst);
};

// The invoice numbering of one year, symbol and month, held by this workstation while the guard lives:
// a number tested free inside it stays free for others until the invoice is stored and the section
// left. A holder entering it again nests (the outermost guard leaves it). Another workstation holding
// it is waited for a while; `weszla` tells whether it was got.
class SekcjaNumeracjiFaktur {
public:
    SekcjaNumeracjiFaktur(int rok, const std::string& symbol, int miesiac);
    ~SekcjaNumeracjiFaktur();
    SekcjaNumeracjiFaktur(const SekcjaNumeracjiFaktur&) = delete;
    SekcjaNumeracjiFaktur& operator=(const SekcjaNumeracjiFaktur&) = delete;
    bool weszla() const { return weszla_; }
    explicit operator bool() const { return weszla_; }
    static std::string nazwa(int rok, const std::string& symbol, int miesiac);

private:
    std::string nazwa_;
    bool weszla_ = false;
    bool wlasna_ = false;  // entered by this guard, not held before
};

// Warehouse-document numbers in use are the document keys stored in OBROTYD.
struct NUMERACJADOKUMENTOWMAGAZYNU {
    static bool wolny(const KluczDokumentu& klucz);
    // The highest number stored for the key's year, symbol and month, plus 1.
    static long kolejnyWolny(const KluczDokumentu& klucz);
};

// Inserts a service of the goods register as a line of an invoice (table OBROTYP): the document key,
// the next line number LP, the name and description given (the register's when blank), the register's
// unit of measure, and the VAT rate, discount, currency and rate given. Price and quantity come with
// the goods transaction.
class PrzegladarkaTymczasowa;

class WSTAWTOWAR {
public:
    WSTAWTOWAR(int rok, std::string symbol, int miesiac, long numer);
    // The template form: lines are appended to that template.
    explicit WSTAWTOWAR(std::string nazwaSzablonu);
    double nStawkaVAT = 0;
    double rabat = 0;
    std::string waluta;
    double kurs = 0;
    std::string nazwa;
    std::string opis;
    // The record number of the new invoice line; 0 when nothing was inserted.
    long wstaw(const std::string& magazyn, const std::string& index);

    // The template form's browser of the template's lines.
    std::shared_ptr<PrzegladarkaTymczasowa> oPrzegladarka;
    // Appends one SZABLONT line of the service with quantity 0 (not confirmed yet): the register's
    // name, description, unit and VAT rate, and its first sale price in the template's currency
    // (divided by `kurs` for a foreign one) and gross when the template's prices are. Then the
    // browser adds the line, still current, as its last row. False when the service is not in the
    // register or the append was refused.
    bool wstawDoSzablonu(const std::string& magazyn, const std::string& index);
    // The record of the line the last wstawDoSzablonu appended; 0 when it appended none.
    long rekordLinii = 0;

private:
    KluczDokumentu klucz_;
    std::string nazwaSzablonu_;
};

// One service line of an invoice with everything it is written from: what WSTAWTOWAR is given, the
// price and quantity that its goods transaction books, and its values as booked.
struct NowaPozycjaFaktury {
    std::string magazyn;
    std::string index;
    std::string nazwa;  // the register's when blank
    std::string opis;   // the register's when blank
    double nStawkaVAT = 0;
    double rabat = 0;
    double cena = 0;
    double ilosc = 0;
    WartosciPozycji wartosci;
};

// What a line takes from the goods register: name, description and unit of measure.
struct TowarPozycji {
    std::string nazwa;
    std::string opis;
    std::string jm;
    // Nothing when the service is not in the register.
    static std::optional<TowarPozycji> odczytaj(const std::string& magazyn, const std::string& index);
};

// Writes the lines of one invoice and books their goods transactions: each line (OBROTYP) and its
// transaction (TRANSAKC) in one append, every value computed before, in work areas of its own that
// stay open while it lives.
class ZapisPozycjiFaktury {
public:
    explicit ZapisPozycjiFaktury(KluczDokumentu klucz);
    ~ZapisPozycjiFaktury();
    ZapisPozycjiFaktury(const ZapisPozycjiFaktury&) = delete;
    ZapisPozycjiFaktury& operator=(const ZapisPozycjiFaktury&) = delete;
    // The line as number `lp`, its transaction of that date. The line's record number; 0 when a write
    // was refused (a part written then is the caller's transaction's to undo).
    long zapisz(long lp, const NowaPozycjaFaktury& p, const TowarPozycji& towar, const std::string& waluta, double kurs,
                Date data);

private:
    KluczDokumentu klucz_;
    int poprzedni_;
    int pozycje_;
    int transakcje_;
};

// Books the goods transaction of one invoice line: its price and quantity and its net, VAT and gross
// values (gross prices when the invoice's CENA_BRT says so), and a TRANSAKC record.
class TRANSAKCJATOWARU {
public:
    TRANSAKCJATOWARU(int rok, std::string symbol, int miesiac, long numer);
    void absolutnyRekord(long rekordPozycji);
    double cenaObrotu = 0;
    double ilosc = 0;
    // False when the line does not belong to this invoice, its lock is refused, or it was booked
    // already by this transaction.
    bool wykonaj();
    void zakoncz();  // ends the transaction: the next one starts with absolutnyRekord

private:
    KluczDokumentu klucz_;
    long rekord_ = 0;
    bool wykonano_ = false;
};
