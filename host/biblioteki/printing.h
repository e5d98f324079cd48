// The printing library (stand-in): the invoices of a subscription run printed, sent by e-mail or put
// on envelopes, and invoice templates printed. Nothing is printed or sent; each document is written as
// a file a user can open, and every request is kept in memory.
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/okna/core_typy.h"
#include "host/runtime/value.h"
#include "host/biblioteki/warehouse.h"

// Where the files go: the host setting "KatalogWydrukow" when it is set, otherwise a folder of this
// process under the system's temp folder. Invoices are written to its "faktury", e-mail messages to
// "poczta" (the outbox), envelopes to "koperty".
std::filesystem::path katalogWydrukow();

// Print choice row n ({selected, customer short name, invoice number text}) belongs to numbering row
// n, whose elements 7, 4, 6 and 5 are the invoice's year, symbol, month and number; the selected rows
// are taken, in order. Mode "D": each invoice as a text document. Mode "M": an e-mail message with the
// invoice attached, to the customer's KLIENT.EMAIL; a customer without an address is skipped with a
// message. The third argument is not used. Templates go to "szablony".
void DrukujAbonamentFaktury(const Wiersze& wybor, const Wiersze& numeracja, const Value& nic, const std::string& tryb);
// One envelope per selected row: the buyer's name and address.
void DrukujAbonamentKoperty(const Wiersze& wybor, const Wiersze& numeracja);

// An invoice template as a text document, given the object that edits it: the header from the
// object's exported accessors, read by name (nazwaSzablonu, opis, kontrahent, formaZaplaty,
// terminZaplaty, formaTransportu, dataDostawy, waluta, sprzedazWCenachBrutto), the template's stored
// lines (SZABLONT, in query order) with their values, and the template's totals. An object that
// lacks one of these accessors is a runtime error, and nothing is written.
void DRUKUJABONAMENTSZABLON(const std::shared_ptr<Obiekt>& edytor);

struct WydrukDokumentu {
    KluczDokumentu klucz;
    std::filesystem::path plik;
    std::string adres;   // the recipient's e-mail address (mode "M")
};

// One call of the library: "D", "M", "K" (envelopes) or "S" (a template), with the documents it wrote,
// in order (a template's has no document key).
struct ZlecenieWydruku {
    std::string rodzaj;
    std::vector<WydrukDokumentu> dokumenty;
};
const std::vector<ZlecenieWydruku>& zleceniaWydruku();

// A file name made of any text: letters (Polish ones without their marks), digits and '-', every
// other run of characters one '_'; never empty.
std::string bezpiecznaNazwaPliku(const std::string& tekst);
