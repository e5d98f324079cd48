// The warehouse library's document windows: open, post and show a stored invoice. Each opens a
// window of its own, shows the invoice as text and returns at once.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/biblioteki/Magazyn.h"
#include "host/okna/core_kontrolka.h"
#include "host/runtime/value.h"

// One line of a stored invoice (OBROTYP), texts without trailing blanks.
struct PozycjaFaktury {
    std::string nazwa;
    std::string opis;
    std::string jm;
    double ilosc = 0;
    double cenaNetto = 0;  // per unit, after the discount
    double cena = 0;       // the same as the invoice is priced: gross on an invoice of gross prices
    double stawkaVAT = 0;  // the rate as stored (-1 exempt)
    double netto = 0;
    double vat = 0;
    double brutto = 0;
};

// A stored invoice (OBROTYD and its lines), texts without trailing blanks.
struct FakturaSprzedazy {
    KluczDokumentu klucz;
    std::string numer;       // FAKTURA
    std::string kontrahent;  // NAZWA_SKR
    std::string nazwa;
    std::string adres;
    std::string kod;
    std::string miasto;
    std::string nip;
    std::string kodNIPu;
    Date dataFaktury;
    Date dataSprzedazy;
    Date terminZaplaty;
    std::string formaPlatnosci;
    std::string bank;
    std::string konto;
    std::string waluta;
    std::string uwagi;
    double zaplacono = 0;
    bool ksiegowany = false;
    bool cenyBrutto = false;
    // The VAT exemption basis the invoice was written with: its type (0 an act, 1 the directive, 2 another
    // legal basis) and its text.
    int podstawaZwolnieniaTyp = 0;
    std::string podstawaZwolnienia;
    std::vector<PozycjaFaktury> pozycje;  // in line number order

    double netto() const;
    double vat() const;
    double brutto() const;
};

// The stored invoice of that key; nothing when there is none.
std::optional<FakturaSprzedazy> odczytajFakture(const KluczDokumentu& klucz);
// The stored invoice as text: seller, buyer, number, dates, payment, lines with their prices as the
// invoice is priced, totals, the totals per VAT rate, the exemption basis of exempt lines and remarks.
std::string tekstDokumentu(const KluczDokumentu& klucz);

// Stored text as a printout shows it: every control character a blank, so that nothing in the data
// can steer the printer or a terminal. A text of several lines keeps its line breaks (CR LF and CR
// become LF); in a text of one line they are blanks too.
std::string tekstDoWydruku(std::string_view tekst, bool wieleLinii = false);
// The invoice with every text made printable (the remarks and line descriptions keep their lines).
FakturaSprzedazy doWydruku(FakturaSprzedazy f);

// The base of the document windows: the document of a key, drawn as its text.
class OknoDokumentu : public Okno {
public:
    std::string nazwaKlasy() const override { return "OknoDokumentu"; }
    const KluczDokumentu& klucz() const { return klucz_; }
    std::string widok() override;

protected:
    void otworz(const std::string& tytul, const KluczDokumentu& klucz);
    // What the window shows under its title; the document as it is stored now.
    virtual std::string tresc() { return tekstDokumentu(klucz_); }
    KluczDokumentu klucz_;
};

class FAKTUROWANIEUSLUG : public OknoDokumentu {
public:
    std::string nazwaKlasy() const override { return "FAKTUROWANIEUSLUG"; }
    // (nothing, false, false, true, year, symbol, month, number, true): opens the saved invoice.
    static std::shared_ptr<FAKTUROWANIEUSLUG> nowy(std::nullopt_t, bool a, bool b, bool c, int rok,
                                                   const std::string& symbol, int miesiac, long numer, bool d);
};

// Made hidden; `rozpocznij` posts the invoice (OBROTYD.KSIEGOWANY) and shows how it went.
class KSIEGOWANIEDOKUMENTUMAGAZYNU : public OknoDokumentu {
public:
    std::string nazwaKlasy() const override { return "KSIEGOWANIEDOKUMENTUMAGAZYNU"; }
    static std::shared_ptr<KSIEGOWANIEDOKUMENTUMAGAZYNU> nowy(const KluczDokumentu& klucz);
    void rozpocznij();
    // True once `rozpocznij` has marked the invoice posted.
    bool zaksiegowano() const { return zaksiegowano_; }

protected:
    std::string tresc() override;

private:
    std::string wynik_;
    bool zaksiegowano_ = false;
};

class NOWYDOKUMENTMAGAZYNU : public OknoDokumentu {
public:
    std::string nazwaKlasy() const override { return "NOWYDOKUMENTMAGAZYNU"; }
    // (nothing, true, nothing, nothing, key): shows the stored document.
    static std::shared_ptr<NOWYDOKUMENTMAGAZYNU> nowy(std::nullopt_t, bool a, std::nullopt_t, std::nullopt_t,
                                                      const KluczDokumentu& klucz);
};

// What the document windows were asked to do, in order: "FAKTUROWANIEUSLUG", "KSIEGOWANIE", "NOWYDOKUMENT".
struct OtwartyDokument {
    std::string rodzaj;
    KluczDokumentu klucz;
};
const std::vector<OtwartyDokument>& otwarteDokumenty();
