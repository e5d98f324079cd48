// The 36 invoice header values from which one invoice is written, and the interface of their providers.
#pragma once

#include <string>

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
};

// The names of the 36 values, in declaration order.
const std::vector<std::string>& nazwyWartosciNaglowka();
// One value by name, as the runtime sees it; nothing for an unknown name.
std::optional<Value> wartoscNaglowka(const WartosciNaglowkaFaktury& w, const std::string& nazwa);
// Assigns one value by name; false for an unknown name. A wrong type is a RuntimeError.
bool ustawWartoscNaglowka(WartosciNaglowkaFaktury& w, const std::string& nazwa, const Value& v);

// Whatever an invoice can be written from: the issue dialog or a StrukturaSzablonu record.
class ZrodloNaglowkaFaktury {
public:
    virtual ~ZrodloNaglowkaFaktury() = default;
    // False when the provider holds no values (its template was not found).
    virtual bool maWartosciNaglowka() const { return true; }
    virtual WartosciNaglowkaFaktury wartosciNaglowka() const = 0;
};
