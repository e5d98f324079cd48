// The printing library (stand-in): the invoices of a subscription run printed, sent by e-mail or put
// on envelopes, subscriptions and invoice templates printed from their editors. Nothing is printed or sent;
// each document is written as a file a user can open, and every request is kept in memory.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/biblioteki/Magazyn.h"
#include "host/okna/core_typy.h"
#include "host/runtime/value.h"

// Where the files go: the host setting "KatalogWydrukow" when it is set, otherwise a folder of this
// process under the system's temp folder. Invoices are written to its "faktury", e-mail messages to
// "poczta" (the outbox), envelopes to "koperty".
std::filesystem::path katalogWydrukow();

// Print choice row n (WierszWyboruDruku) belongs to numbering row n (WierszNumeracji), which holds the
// invoice's document key; the selected rows are taken, in order. Mode "D": each invoice as a text
// document. Mode "M": an e-mail message with the invoice attached, to the customer's KLIENT.EMAIL; a
// customer without an address is skipped with a message. The third argument is not used.
void DrukujAbonamentFaktury(const Wiersze& wybor, const Wiersze& numeracja, const Value& nic, const std::string& tryb);
// One envelope per selected row: the buyer's name and address.
void DrukujAbonamentKoperty(const Wiersze& wybor, const Wiersze& numeracja);

// A subscription as its editor shows it, as a text document in "abonamenty": the editor's exported
// fields `oNazwa`, `oNazwaSzablonu`, `oOpis`, `oTypCyklicznosci`, `oIloscDni`, `oKazdegoDnia` (the
// day fields only while enabled), `oIlosc` and `oWartosc`, its number (`numerDokumentu`), the rows
// of its customers list (`Przegladarka`) and its notes.
void DRUKUJABONAMENTABONAMENT(const std::shared_ptr<Obiekt>& edytor);
// An invoice template as a text document, given the object that edits it: the header from the
// object's exported accessors, read by name (nazwaSzablonu, opis, kontrahent, formaZaplaty,
// terminZaplaty, formaTransportu, dataDostawy, waluta, sprzedazWCenachBrutto), the template's stored
// lines (SZABLONT, in query order) with their values, and the template's totals. An object that
// lacks one of these accessors is a runtime error, and nothing is written.
void DRUKUJABONAMENTSZABLON(const std::shared_ptr<Obiekt>& edytor);

struct WydrukDokumentu {
    KluczDokumentu klucz;
    std::filesystem::path plik;
    std::string adres;  // the recipient's e-mail address (mode "M")
};

// One call of the library: "D", "M", "K" (envelopes), "A" (a subscription) or "S" (a template), with the
// documents it wrote, in order (a subscription's and a template's have no document key), and one line
// that tells the user what it wrote (the files, under the printouts folder) or why it wrote nothing;
// the host shows it where it shows what its libraries did, not in a message box.
struct ZlecenieWydruku {
    std::string rodzaj;
    std::vector<WydrukDokumentu> dokumenty;
    std::string opis;
};
const std::vector<ZlecenieWydruku>& zleceniaWydruku();

// The one mailbox an e-mail address field holds: an address, with or without a display name. Blank
// text, a list, a group, control characters or anything malformed give none, so that a message
// never goes to more or other recipients than the field names.
struct AdresEmail {
    std::string nazwa;  // the display name; "" when the field gives none
    std::string adres;  // the address itself (local part @ domain)
    bool operator==(const AdresEmail&) const = default;
};
std::optional<AdresEmail> adresEmail(std::string_view tekst);

// A file name made of any text: letters (Polish ones without their marks), digits and '-', every
// other run of characters one '_'; never empty.
std::string bezpiecznaNazwaPliku(const std::string& tekst);
