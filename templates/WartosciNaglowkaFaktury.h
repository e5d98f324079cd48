// The invoice header values from which one invoice is written, and the interface of their providers.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/biblioteki/KluczDokumentu.h"
#include "host/runtime/value.h"

struct WartosciNaglowkaFaktury {
    bool cenyBrutto = false;
    double wartoscNetto = 0;
    double wartoscBrutto = 0;
    double numerDokumentu = 0;
    double rokDokumentu = 0;
    std::string symbolDokumentu = "   ";
    std::string nazwaKontrahenta;
    double miesiacDokumentu = 0;
    std::string numerFaktury;
    Date terminZaplaty;
    Date dataFaktury;
    Date dataDokumentu;
    std::string formaTransportu;
    std::string formaPlatnosci;
    double wartoscZaplaty = 0;
    double typTransakcji = 0;
    std::string NIP;
    std::string kodNIPu = "  ";
    ValueList daneKontrahenta;
    std::string opodatkowanoW = "  ";
    double kurs = 0;
    std::string tabela;
    Date tabelaZDnia;
    std::string waluta;
    std::string przedstawicielHandlowy;
    std::string uwagi;
    Date dataDostawy;
    std::string podstawaZwolnieniaVAT;
    double podstawaZwolnieniaVATTyp = 0;
    std::string bank;
    std::string kontoBankowe;
    std::string swift;
    bool czyOsobneKontoVAT = false;
    std::string bankVAT;
    std::string kontoBankoweVAT;
    std::string swiftVAT;

    // The invoice's document key: rokDokumentu, symbolDokumentu, miesiacDokumentu, numerDokumentu.
    KluczDokumentu kluczDokumentu() const;
    void ustawKluczDokumentu(const KluczDokumentu& k);
};

// One header value as the runtime reaches it by name; a wrong type assigned is a RuntimeError.
struct WartoscNaglowkaPoNazwie {
    std::string nazwa;
    std::function<Value(const WartosciNaglowkaFaktury&)> czytaj;
    std::function<void(WartosciNaglowkaFaktury&, const Value&)> pisz;
};
// Every header value, in declaration order.
const std::vector<WartoscNaglowkaPoNazwie>& wartosciNaglowkaPoNazwie();

// Whatever an invoice can be written from: the issue dialog or a StrukturaSzablonu record.
class ZrodloNaglowkaFaktury {
public:
    virtual ~ZrodloNaglowkaFaktury() = default;
    // False when the provider holds no values (its template was not found).
    virtual bool maWartosciNaglowka() const { return true; }
    virtual WartosciNaglowkaFaktury wartosciNaglowka() const = 0;
};
