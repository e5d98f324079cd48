/*
 * Gives each test a reset host with newly opened tables, and helpers that store and read records,
 * book an invoice line, sort and read a browser, or act as a second workstation. The record
 * helpers note the selected work area, open the table, close it and select the noted area again,
 * so a test can call them between steps of the code it checks. The sample goods, customer and
 * subscriptions are all stored through dodajRekord, so they need the database that SetUp opens.
 * TearDown closes the tables before it resets the host and clears the date.
 */
#include "tests/fixture.h"

#include <fstream>
#include <sstream>

#include "harness/test_hooks.h"

void HostTest::SetUp() {
    resetHost();
    setToday(Date());
    Tables::instance().openDatabase("");
}

void HostTest::TearDown() {
    Tables::instance().close();
    resetHost();
    setToday(Date());
}

void HostTest::expectNoLeaks(const std::vector<int>& allowedAreas) {
    auto leaks = przecieki(allowedAreas);
    for (const auto& l : leaks) ADD_FAILURE() << l;
}

long dodajRekord(const char* table, const std::vector<std::pair<const char*, Value>>& fields) {
    int before = DbSelect();
    OTWORZZBIOR(table);
    if (!RECAPPEND()) throw RuntimeError(std::string("append refused on ") + table);
    for (const auto& [f, v] : fields) FieldPut(f, v);
    // Read while the table is still selected: once DbSelect has gone back, RecNo would answer for
    // the caller's area.
    long r = RecNo();
    RECUNLOCK();
    ZamknijZbior();
    DbSelect(before);
    return r;
}

std::vector<std::map<std::string, Value>> rekordy(const char* table) {
    std::vector<std::map<std::string, Value>> out;
    int before = DbSelect();
    OTWORZZBIOR(table);
    // Order 0 makes the walk follow the record numbers, so element 0 is the first record stored
    // and tests can pick records by position.
    OrdSetFocus(0);
    const TableDef& def = Tables::instance().current().def();
    for (DbGoTop(); !Eof(); DbSkip()) {
        std::map<std::string, Value> r;
        for (const auto& f : def.fields) r[f.name] = FieldGet(f.name);
        out.push_back(std::move(r));
    }
    ZamknijZbior();
    DbSelect(before);
    return out;
}

void dodajUslugeAbonamentu() {
    dodajRekord("TOWAR", {{"MAGAZYN", "01"},
                          {"INDEX", "ABON-1"},
                          {"NAZWA", "Abonament"},
                          {"JM", "usł"},
                          {"TOWAR", false},
                          {"STAWKAVAT", 23}});
}

void dodajKlientaAlfa() {
    dodajRekord("KLIENT", {{"NAZWA_SKR", "ALFA"},
                           {"NAZWA_PEL", "Alfa sp. z o.o."},
                           {"ADRES", "ul. Długa 1"},
                           {"KOD", "30-001"},
                           {"MIASTO", "Kraków"},
                           {"NIP", "6760000001"},
                           {"NIP_KOD", "PL"},
                           {"PRZED_HAND", "Nowak"}});
}

void dodajPozycje(const KluczDokumentu& k, double cena, double ilosc, double stawka, double rabat,
                  const std::string& nazwa, const std::string& opis) {
    WSTAWTOWAR w(k.rok, k.symbol, k.miesiac, k.numer);
    w.nStawkaVAT = stawka;
    w.rabat = rabat;
    w.nazwa = nazwa;
    w.opis = opis;
    TRANSAKCJATOWARU t(k.rok, k.symbol, k.miesiac, k.numer);
    // wstaw returns the new line's record and the transaction is placed on it. The VAT rate,
    // discount and texts go in with the insert, while the price and quantity are given to the
    // transaction.
    t.absolutnyRekord(w.wstaw("01", "ABON"));
    t.cenaObrotu = cena;
    t.ilosc = ilosc;
    if (!t.wykonaj()) ADD_FAILURE() << "the line's transaction was not booked";
    t.zakoncz();
}

std::vector<std::string> wierszeWidoku(const Sterownik& s, const std::shared_ptr<PrzegladarkaBazowa>& p) {
    std::vector<std::string> out;
    for (const auto& w : s.wiersze(p)) {
        std::string t;
        for (const auto& k : w.komorki) t += (t.empty() ? "" : "|") + trim(k);
        out.push_back(t);
    }
    return out;
}

void dodajAbonamentyWTrzechPorzadkach() {
    const struct {
        double numer;
        const char* nazwa;
        const char* szablon;
    } abonamenty[] = {{2, "Beta", "Obsługa"}, {3, "Alfa", "Wsparcie"}, {1, "Gamma", "Szkolenie"}};
    for (const auto& a : abonamenty)
        dodajRekord("ABONR", {{"NUMER", a.numer}, {"NAZWA", a.nazwa}, {"NAZWA_SZ", a.szablon}, {"TYP_CYKL", 3}});
}

void sprawdzSortowanie(Sterownik& s, const std::shared_ptr<PrzegladarkaBazowa>& p, std::size_t komorka,
                       const std::vector<Sortowanie>& przypadki) {
    for (const Sortowanie& c : przypadki) {
        for (int k : c.kolumny) {
            SCOPED_TRACE("column " + std::to_string(k));
            // The sort order stays with the browser from one column and case to the next, which
            // lets a case show that a heading changes nothing.
            s.sortuj(p, k);
            s.ustawWiersz(p, 1);
            std::vector<std::string> wiersze;
            for (const auto& w : s.wiersze(p)) wiersze.push_back(trim(w.komorki.at(komorka)));
            EXPECT_EQ(wiersze, c.wiersze);
        }
    }
}

std::string czytajPlik(const std::filesystem::path& plik) {
    std::ifstream in(plik, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

BlokadaInnejStacji::BlokadaInnejStacji(const char* tabela) : stacja_(Tables::instance().session().another()) {
    Tables::instance().asSession(*stacja_, [&] {
        // The area number belongs to the other session, so the destructor has to select it inside
        // that same session before it unlocks and closes.
        obszar_ = OTWORZZBIOR(tabela);
        wzieta_ = RECLOCK();
    });
}

BlokadaInnejStacji::~BlokadaInnejStacji() {
    Tables::instance().asSession(*stacja_, [&] {
        DbSelect(obszar_);
        RECUNLOCK();
        ZamknijZbior();
    });
}
