// The fixture every test stands on: a fresh host with an in-memory database.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>

#include "harness/driver.h"
#include "host/biblioteki/Magazyn.h"
#include "host/runtime/host.h"
#include "host/tables/tables.h"

class HostTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // Fails the test when an operation left a lock, a query, a context or a work area behind.
    void expectNoLeaks(const std::vector<int>& allowedAreas = {});
};

// Appends one record through the table engine and leaves the caller's work area as it was.
long dodajRekord(const char* table, const std::vector<std::pair<const char*, Value>>& fields);
// Every record of a table as field → value maps, in record order.
std::vector<std::map<std::string, Value>> rekordy(const char* table);

// The sample goods the invoice tests bill: service "ABON-1" of warehouse "01" at 23%.
void dodajUslugeAbonamentu();
// Customer "ALFA" with every field an invoice header copies.
void dodajKlientaAlfa();

// Inserts service "ABON" of warehouse "01" as a line of that invoice and books its transaction.
void dodajPozycje(const KluczDokumentu& k, double cena, double ilosc, double stawka, double rabat = 0,
                  const std::string& nazwa = "", const std::string& opis = "");
// Another workstation holding the lock of a table's first record (order 1, at the top) while the guard
// lives; `wzieta` tells whether it got the lock.
class BlokadaInnejStacji {
public:
    explicit BlokadaInnejStacji(const char* tabela);
    ~BlokadaInnejStacji();
    BlokadaInnejStacji(const BlokadaInnejStacji&) = delete;
    BlokadaInnejStacji& operator=(const BlokadaInnejStacji&) = delete;
    bool wzieta() const { return wzieta_; }

private:
    std::unique_ptr<Session> stacja_;
    int obszar_ = 0;
    bool wzieta_ = false;
};

// A browser's rows as drawn, each row's cells trimmed and joined by "|".
std::vector<std::string> wierszeWidoku(const Sterownik& s, const std::shared_ptr<PrzegladarkaBazowa>& p);
// Three subscriptions stored so that the record order (Beta, Alfa, Gamma) differs from the order by
// number (Gamma, Beta, Alfa), by template (Beta, Gamma, Alfa) and by name (Alfa, Beta, Gamma).
void dodajAbonamentyWTrzechPorzadkach();

// A click on each of these column headings (from 1), in turn, leaves the browser's rows in this order:
// the cells of one column, trimmed, of the rows drawn from the top of the list.
struct Sortowanie {
    std::vector<int> kolumny;
    std::vector<std::string> wiersze;
};
// Each case in turn: sorts by its columns, puts the cursor on the first row and compares the page with
// the case's rows, reading the cell `komorka` (from 0) of every row.
void sprawdzSortowanie(Sterownik& s, const std::shared_ptr<PrzegladarkaBazowa>& p, std::size_t komorka,
                       const std::vector<Sortowanie>& przypadki);
// The whole content of a file the host wrote (a printout, a message).
std::string czytajPlik(const std::filesystem::path& plik);
