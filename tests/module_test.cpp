#include <thread>

#include "host/runtime/classes.h"
#include "module/entry.h"
#include "subscriptions/Abonament.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/EdycjaNaglowkaAbonamentu.h"
#include "subscriptions/EdycjaNumeruFaktury.h"
#include "subscriptions/HistoriaAbonamentu.h"
#include "subscriptions/PrzegladarkaAbonamentu.h"
#include "subscriptions/RealizujAbonament.h"
#include "subscriptions/ZestawienieAbonamentow.h"
#include "subscriptions/ZestawienieZaleglychAbonamentow.h"
#include "subscriptions/mAbonament.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/EdycjaTowarowSzablonu.h"
#include "templates/OknoRealizacjiSzablonu.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/StrukturaSzablonu.h"
#include "templates/ZestawienieSzablonowFaktur.h"
#include "tests/fixture.h"

namespace {

class Module_ : public HostTest {};

TEST_F(Module_, EachClassIsMadeOnceWhateverTheRequests) {
    std::vector<std::thread> threads;
    std::vector<const Klasa*> seen(8);
    for (int i = 0; i < 8; ++i) threads.emplace_back([&, i] { seen[i] = STRUKTURASZABLONU(); });
    for (auto& t : threads) t.join();
    ASSERT_NE(seen[0], nullptr);
    for (auto* k : seen) EXPECT_EQ(k, seen[0]);
    EXPECT_EQ(ileRazyUtworzono("StrukturaSzablonu"), 1);
    EXPECT_EQ(seen[0]->nazwa(), "StrukturaSzablonu");
}

TEST_F(Module_, EveryClassFunctionAnswersItsClass) {
    const std::vector<std::pair<const Klasa* (*)(), const char*>> funkcje = {
        {ABONAMENT, "Abonament"},
        {EDYCJAABONAMENTU, "EdycjaAbonamentu"},
        {EDYCJANAGLOWKAABONAMENTU, "EdycjaNaglowkaAbonamentu"},
        {EDYCJANUMERUFAKTURY, "EdycjaNumeruFaktury"},
        {EDYCJASZABLONUFAKTURY, "EdycjaSzablonuFaktury"},
        {EDYCJATOWAROWSZABLONU, "EdycjaTowarowSzablonu"},
        {HISTORIAABONAMENTU, "HistoriaAbonamentu"},
        {MABONAMENT, "mAbonament"},
        {OKNOREALIZACJISZABLONU, "OknoRealizacjiSzablonu"},
        {PRZEGLADARKAABONAMENTU, "PrzegladarkaAbonamentu"},
        {PRZEGLADARKASZABLONOWFAKTUR, "PrzegladarkaSzablonowFaktur"},
        {REALIZUJABONAMENT, "RealizujAbonament"},
        {REALIZUJSZABLONFAKTURY, "RealizujSzablonFaktury"},
        {STRUKTURASZABLONU, "StrukturaSzablonu"},
        {ZESTAWIENIEABONAMENTOW, "ZestawienieAbonamentow"},
        {ZESTAWIENIESZABLONOWFAKTUR, "ZestawienieSzablonowFaktur"},
        {ZESTAWIENIEZALEGLYCHABONAMENTOW, "ZestawienieZaleglychAbonamentow"},
    };
    EXPECT_EQ(nazwyKlasModulu().size(), funkcje.size());
    for (const auto& [funkcja, nazwa] : funkcje) {
        const Klasa* k = funkcja();
        ASSERT_NE(k, nullptr) << nazwa;
        EXPECT_EQ(k->nazwa(), nazwa);
        EXPECT_EQ(klasaModulu(nazwa), k);
    }
    EXPECT_EQ(klasaModulu("NieMaTakiej"), nullptr);
}

// Every class of the module has its constructor among its exported members.
TEST_F(Module_, EveryClassExportsItsInit) {
    const std::vector<std::pair<const TabelaCzlonkow*, const char*>> klasy = {
        {&Abonament::klasa(), "Abonament"},
        {&EdycjaAbonamentu::klasa(), "EdycjaAbonamentu"},
        {&EdycjaNaglowkaAbonamentu::klasa(), "EdycjaNaglowkaAbonamentu"},
        {&EdycjaNumeruFaktury::klasa(), "EdycjaNumeruFaktury"},
        {&EdycjaSzablonuFaktury::klasa(), "EdycjaSzablonuFaktury"},
        {&EdycjaTowarowSzablonu::klasa(), "EdycjaTowarowSzablonu"},
        {&HistoriaAbonamentu::klasa(), "HistoriaAbonamentu"},
        {&mAbonament::klasa(), "mAbonament"},
        {&OknoRealizacjiSzablonu::klasa(), "OknoRealizacjiSzablonu"},
        {&PrzegladarkaAbonamentu::klasa(), "PrzegladarkaAbonamentu"},
        {&PrzegladarkaSzablonowFaktur::klasa(), "PrzegladarkaSzablonowFaktur"},
        {&RealizujAbonament::klasa(), "RealizujAbonament"},
        {&RealizujSzablonFaktury::klasa(), "RealizujSzablonFaktury"},
        {&StrukturaSzablonu::klasa(), "StrukturaSzablonu"},
        {&ZestawienieAbonamentow::klasa(), "ZestawienieAbonamentow"},
        {&ZestawienieSzablonowFaktur::klasa(), "ZestawienieSzablonowFaktur"},
        {&ZestawienieZaleglychAbonamentow::klasa(), "ZestawienieZaleglychAbonamentow"},
    };
    EXPECT_EQ(klasy.size(), nazwyKlasModulu().size());
    for (const auto& [tabela, nazwa] : klasy) EXPECT_NE(tabela->metoda("init"), nullptr) << nazwa;
}

TEST_F(Module_, ObjectsAreMadeAndReachedByName) {
    dodajRekord("SZABLONF", {{"NAZWA_SZ", "S"}, {"WARTOSC_F", 123}});
    auto s = STRUKTURASZABLONU()->nowy({Value("S")});
    EXPECT_EQ(s->pobierzZmienna("wartoscBrutto"), Value(123.0));
    s->ustawZmienna("numerFaktury", Value("FA/1/2025"));
    EXPECT_EQ(s->pobierzZmienna("numerFaktury"), Value("FA/1/2025"));
    EXPECT_THROW(s->pobierzZmienna("nazwaSzablonu"), RuntimeError);  // hidden
    EXPECT_THROW(s->ustawZmienna("numerFaktury", Value(5)), RuntimeError);

    auto w = REALIZUJSZABLONFAKTURY()->nowy({Value(false)});
    w->ustawZmienna("nazwaSzablonu", Value("S"));
    EXPECT_EQ(w->pobierzZmienna("nazwaSzablonu"), Value("S"));
    EXPECT_THROW(w->pobierzZmienna("lEdytuj"), RuntimeError);        // hidden
    EXPECT_THROW(w->wywolaj("transformujNazwe", {}), RuntimeError);  // protected
}

}  // namespace
