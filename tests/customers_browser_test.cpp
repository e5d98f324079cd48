// The customers of one subscription as the editor and the subscription list show them.
#include "module/entry.h"
#include "subscriptions/PrzegladarkaAbonamentu.h"
#include "tests/fixture.h"

namespace {

const Date listopad = Date::fromParts(2025, 11, 30);

class Klienci_ : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        lista = PrzegladarkaAbonamentu::nowy(nullptr, nullptr, Punkt{5, 92}, Rozmiar{600, 300});
    }
    // Adds the customers in the order given and without a date, so a test can store them unsorted.
    static void klienci(double numer, std::initializer_list<const char*> nazwy) {
        for (const char* n : nazwy) dodajRekord("ABON", {{"NUMER", numer}, {"NAZWA_SKR", n}});
    }
    // Value 1 of each row, trimmed.
    std::vector<std::string> nazwy() const {
        std::vector<std::string> out;
        for (const Wiersz& w : *lista->aArray) out.push_back(trim((*w)[1].text()));
        return out;
    }
    std::shared_ptr<PrzegladarkaAbonamentu> lista;
    Sterownik s;
};

TEST_F(Klienci_, NumberZeroGivesOneEmptyRowWithoutReadingTheTable) {
    // A record under number 0 does exist, so a list that read the table would show ZERO instead of
    // the empty row.
    klienci(0, {"ZERO"});
    lista->aktualizuj(0);
    EXPECT_EQ(nazwy(), std::vector<std::string>{""});
    EXPECT_EQ(lista->nPos, 1);
    EXPECT_TRUE(lista->jestPusta());
    EXPECT_EQ(lista->wartosc("NAZWA_SKR"), Value(""));
    // The field name must match exactly: lower case, a trailing space or another field's name
    // gives nil, not an empty text.
    for (const char* inna : {"nazwa_skr", "NAZWA_SKR ", "NAZWA"}) EXPECT_TRUE(lista->wartosc(inna).isNil()) << inna;
    expectNoLeaks();
}

// Records of subscriptions 2 and 3 are mixed in between. AAA and ABC would show up among the names
// if the list ran past subscription 1.
TEST_F(Klienci_, ListedByNameUpToTheNextSubscription) {
    klienci(1, {"ZETA"});
    klienci(2, {"AAA"});
    dodajRekord("ABON", {{"NUMER", 1}, {"NAZWA_SKR", "ALFA"}, {"DATA_OSTR", listopad}});
    klienci(1, {"BETA"});
    klienci(3, {"ABC"});
    lista->aktualizuj(1, 99);
    EXPECT_EQ(nazwy(), (std::vector<std::string>{"ALFA", "BETA", "ZETA"}));
    EXPECT_EQ((*(*lista->aArray)[1])[1].text(), padRight("ALFA", 15)) << "the short name as ABON holds it";
    lista->uzytkownikUstawia(3);
    EXPECT_EQ(wierszeWidoku(s, lista), (std::vector<std::string>{"1|ALFA|30.11.2025", "2|BETA|", "3|ZETA|"}));
    EXPECT_EQ(trim(lista->wartosc("NAZWA_SKR").text()), "ZETA");
    expectNoLeaks();
}

// Each case starts on row 3 of 3. Five rows keep the cursor at 3; two rows send it to 1, not to
// the last row; number 9 has no customers and gives the single empty row.
TEST_F(Klienci_, TheCursorKeepsItsRowWhileThereAreEnough) {
    klienci(3, {"A", "B", "C"});
    klienci(5, {"A", "B", "C", "D", "E"});
    klienci(2, {"A", "B"});
    for (auto [numer, wiersze, kursor] : {std::tuple{5, 5u, 3L}, std::tuple{2, 2u, 1L}, std::tuple{9, 1u, 1L}}) {
        // Reloading subscription 3 puts back the same starting point, as the previous case left
        // another list and cursor.
        lista->aktualizuj(3);
        lista->nPos = 3;
        lista->aktualizuj(numer);
        EXPECT_EQ(lista->aArray->size(), wiersze) << numer;
        EXPECT_EQ(lista->nPos, kursor) << numer;
    }
    EXPECT_TRUE(lista->jestPusta());
    expectNoLeaks();
}

TEST_F(Klienci_, MadeAndReachedByName) {
    auto p = PRZEGLADARKAABONAMENTU()->nowy({Value(), Value(), Value(ValueList{5, 57})});
    EXPECT_EQ(std::dynamic_pointer_cast<Kontrolka>(p)->currentPos(), (Punkt{5, 57}));
    // An empty date becomes an empty text, a filled one the form day.month.year.
    EXPECT_EQ(p->wywolaj("utworzWiersz", {Value("ALFA"), Value(Date())}), Value(ValueList{"ALFA", ""}));
    EXPECT_EQ(p->wywolaj("utworzWiersz", {Value("ALFA"), Value(listopad)}), Value(ValueList{"ALFA", "30.11.2025"}));
    EXPECT_EQ(p->pobierzZmienna("aArray"), Value(ValueList{Value(ValueList{"", ""})}));
    // A position needs both coordinates; a list with only one is an error.
    EXPECT_THROW(PRZEGLADARKAABONAMENTU()->nowy({Value(), Value(), Value(ValueList{5})}), RuntimeError);
}

}  // namespace
