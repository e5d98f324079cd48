#include <thread>

#include "host/biblioteki/OKNOWYBORUTOWARU.h"
#include "host/biblioteki/OknoEdycjiRejestru.h"
#include "host/biblioteki/OknoZmianyMagazynu.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUKONTRAHENTA.h"
#include "host/biblioteki/PRZEGLADARKAWYBORUTOWARU.h"
#include "host/biblioteki/WierszNumeracji.h"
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
    // The vector is sized beforehand and each thread writes only its own slot, so no lock is
    // needed. The index is captured by value because the loop goes on changing it, and the results
    // are read only after the joins.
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
    // Equal sizes make a class added to the module without an entry in this table fail the test.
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
    // The header record must exist before the object is made, since its WARTOSC_F of 123 is what
    // comes back as wartoscBrutto.
    dodajRekord("SZABLONF", {{"NAZWA_SZ", "S"}, {"WARTOSC_F", 123}});
    auto s = STRUKTURASZABLONU()->nowy({Value("S")});
    EXPECT_EQ(s->pobierzZmienna("wartoscBrutto"), Value(123.0));
    s->ustawZmienna("numerFaktury", Value("FA/1/2025"));
    EXPECT_EQ(s->pobierzZmienna("numerFaktury"), Value("FA/1/2025"));
    EXPECT_THROW(s->pobierzZmienna("nazwaSzablonu"), RuntimeError);  // hidden
    // The variable holds text, so assigning a number is refused rather than converted.
    EXPECT_THROW(s->ustawZmienna("numerFaktury", Value(5)), RuntimeError);

    auto w = REALIZUJSZABLONFAKTURY()->nowy({Value(false)});
    w->ustawZmienna("nazwaSzablonu", Value("S"));
    EXPECT_EQ(w->pobierzZmienna("nazwaSzablonu"), Value("S"));
    EXPECT_THROW(w->pobierzZmienna("lEdytuj"), RuntimeError);        // hidden
    EXPECT_THROW(w->wywolaj("transformujNazwe", {}), RuntimeError);  // protected
}

// Each table reaches the members of every class above it after its own: a member of each base, by name.
TEST_F(Module_, EveryTableReachesItsBasesMembersByName) {
    const struct {
        const TabelaCzlonkow* tabela;
        const char* klasa;
        const char* czlonek;  // and the base it comes from
    } przypadki[] = {
        {&EdycjaTowarowSzablonu::klasa(), "EdycjaTowarowSzablonu", "setTitle"},  // OknoModalne
        {&EdycjaNumeruFaktury::klasa(), "EdycjaNumeruFaktury", "setTitle"},
        {&OknoRealizacjiSzablonu::klasa(), "OknoRealizacjiSzablonu", "Pole"},  // DialogNaglowkaFaktury
        {&OknoRealizacjiSzablonu::klasa(), "OknoRealizacjiSzablonu", "setTitle"},
        {&EdycjaNaglowkaAbonamentu::klasa(), "EdycjaNaglowkaAbonamentu", "Pole"},
        {&EdycjaNaglowkaAbonamentu::klasa(), "EdycjaNaglowkaAbonamentu", "setTitle"},
        {&EdycjaSzablonuFaktury::klasa(), "EdycjaSzablonuFaktury", "notatki"},       // WprowadzanieDokumentowMagazynu
        {&EdycjaSzablonuFaktury::klasa(), "EdycjaSzablonuFaktury", "Przegladarka"},  // Plan
        {&EdycjaAbonamentu::klasa(), "EdycjaAbonamentu", "CenaKontrahenta"},
        {&EdycjaAbonamentu::klasa(), "EdycjaAbonamentu", "Init"},
        {&ZestawienieSzablonowFaktur::klasa(), "ZestawienieSzablonowFaktur", "WorkSpace"},  // Plan, via PlanPodwojny
        {&ZestawienieAbonamentow::klasa(), "ZestawienieAbonamentow", "Ramka"},
        {&ZestawienieZaleglychAbonamentow::klasa(), "ZestawienieZaleglychAbonamentow", "setTitle"},
        {&HistoriaAbonamentu::klasa(), "HistoriaAbonamentu", "Przegladarka"},
        {&PrzegladarkaSzablonowFaktur::klasa(), "PrzegladarkaSzablonowFaktur", "jestPusta"},  // PrzegladarkaTymczasowa
        {&PrzegladarkaAbonamentu::klasa(), "PrzegladarkaAbonamentu", "usunWiersz"},
        {&OKNOWYBORUTOWARU::klasa(), "OKNOWYBORUTOWARU", "zapiszUstawienia"},
        {&OknoEdycjiRejestru::klasa(), "OknoEdycjiRejestru", "setTitle"},
        {&OknoZmianyMagazynu::klasa(), "OknoZmianyMagazynu", "show"},
        {&PRZEGLADARKAWYBORUTOWARU::klasa(), "PRZEGLADARKAWYBORUTOWARU", "pozycja"},  // PrzegladarkaWyboru
        {&PRZEGLADARKAWYBORUKONTRAHENTA::klasa(), "PRZEGLADARKAWYBORUKONTRAHENTA", "pozycjaPoczatkowa"},
    };
    for (const auto& p : przypadki)
        EXPECT_TRUE(p.tabela->metoda(p.czlonek) || p.tabela->zmienna(p.czlonek)) << p.klasa << " " << p.czlonek;
}

// A window of each base answers a member of its base by name, the list window and the temporary
// array browser included.
TEST_F(Module_, AWindowOfEachBaseAnswersItsBasesMembersByName) {
    auto zalegle = ZestawienieZaleglychAbonamentow::nowy(Value());
    zalegle->wywolaj("setTitle", {Value("Zaległe")});
    EXPECT_EQ(zalegle->tytul(), "Zaległe");
    EXPECT_EQ(zalegle->pobierzZmienna("WorkSpace"), Value(static_cast<double>(zalegle->WorkSpace)));
    EXPECT_EQ(zalegle->pobierzZmienna("Przegladarka").object(), zalegle->Przegladarka);

    auto lista = PrzegladarkaAbonamentu::nowy(zalegle->drawingArea(), zalegle, Punkt{5, 92}, std::nullopt);
    EXPECT_EQ(lista->wywolaj("jestPusta", {}), Value(true));
    EXPECT_EQ(lista->pobierzZmienna("nPos"), Value(1.0));

    auto numery = Przegladarka::nowy(zalegle->drawingArea());
    numery->aArray = noweWiersze({WierszNumeracji::automatyczny("ALFA")});
    auto numer = EdycjaNumeruFaktury::nowy(numery);
    numer->wywolaj("setTitle", {Value("Numer")});
    EXPECT_EQ(numer->tytul(), "Numer");
    numer->wywolaj("destroy", {});
    EXPECT_TRUE(numer->isDestroyed());
    zalegle->wywolaj("destroy", {});
    expectNoLeaks();
}

}  // namespace
