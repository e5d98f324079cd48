#include "templates/ZestawienieSzablonowFaktur.h"

#include "host/okna/core_modul.h"
#include "host/runtime/publics.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"
#include "templates/EdycjaSzablonuFaktury.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"
#include "templates/RealizujSzablonFaktury.h"
#include "templates/UsuwanieZListy.h"

namespace {

const char* const ZAPYTANIE_LINII = "FROM SZABLONT WHERE NAZWA_SZ={1}";

// The SZABLONF orders that the name and the customer columns sort by.
constexpr int PORZADEK_NAZWY = 1;
constexpr int PORZADEK_KONTRAHENTA = 2;

void dodajKolumny(PROSTAPRZEGLADARKA& p) {
    const bool platnikVAT = ZmiennaPubliczna("oFirma.CzyWVAT").logical();
    p.addColumn(BLOKPOLA("NAZWA_SZ"), 40, "Nazwa\rszablonu", "C", Value(), PORZADEK_NAZWY);
    p.addColumn(BLOKPOLA("NAZWA_SKR", "C"), 30, "Kontrahent", "C", Value(), PORZADEK_KONTRAHENTA);
    p.addColumn(BLOKPOLA("WARTOSC_D", "N"), 16, platnikVAT ? "Wartość\rnetto" : "Wartość", "N");
    if (platnikVAT) p.addColumn(BLOKPOLA("WARTOSC_F", "N"), 16, "Wartość\rbrutto", "N");
    p.addColumn(BLOKPOLA("ZAPLATA", "C"), 30, "Forma\rpłatności", "C");
    p.addColumn(BLOKPOLA("TERMIN", "N"), 10, "Termin\rpłatności", "N");
    p.addColumn(BLOKPOLA("TRANSPORT", "C"), 30, "Forma\rtransportu", "C");
    p.addColumn(BLOKPOLA("WALUTA", "C"), 3, "Waluta", "C");
}

}  // namespace

std::shared_ptr<ZestawienieSzablonowFaktur> ZestawienieSzablonowFaktur::nowy(const Value& rodzic) {
    return nowyObiekt<ZestawienieSzablonowFaktur>(rodzic);
}

void ZestawienieSzablonowFaktur::init(const Value& rodzic) {
    if (!Plan::Init(rodzic, {795, 500}, "Zestawienie szablonów faktur", Value(), 85)) return;

    auto p = PROSTAPRZEGLADARKA::nowy(drawingarea, samo(), std::nullopt, std::nullopt, "SzablonF");
    p->create();
    WorkSpace = DbSelect();
    p->wiersze = 2;
    Przegladarka = p;
    dodajKolumny(*p);

    using Z = ZestawienieSzablonowFaktur;
    const auto ja = std::static_pointer_cast<Z>(shared_from_this());
    p->itemMarked = slotMetody(ja, &Z::aktualizujPrzegladarkeDodatkowa);
    p->itemSelected = slotMetody(ja, &Z::podglad);

    utworzZakladke(PrzegladarkaSzablonowFaktur::nowy(drawingarea, Value(samo()), Punkt{5, 57}), drawingarea);
    onAktualizujPrzegladarkeDodatkowa = slotMetody(ja, &Z::pokazLinie);
    // Back from the editor or the issue dialog, the list shows what is stored now.
    onSetInputFocus = slotMetody(ja, &Z::odswiez);

    Ramka = RAMKAPRZYCISKOW::nowy(drawingarea);
    Ramka->dodaj("Nowy", 6, 1349, slotMetody(ja, &Z::nowy))->skrotKlawiszowy(Klawisz::F2);
    // "Podgląd" is what choosing a row does, whatever that is.
    const std::weak_ptr<PROSTAPRZEGLADARKA> lista = p;
    Ramka
        ->dodaj("Podgląd", 15, 1350,
                [lista] {
                    if (auto l = lista.lock()) wywolajSlot(l->itemSelected);
                })
        ->skrotKlawiszowy(Klawisz::F3);
    Ramka->dodaj("Edytuj", 8, 1351, slotMetody(ja, &Z::edytuj))->skrotKlawiszowy(Klawisz::F4);
    Ramka->dodaj("Realizuj", 116, 1353, slotMetody(ja, &Z::realizuj))->skrotKlawiszowy(Klawisz::F6);
    Ramka->dodaj("Usuń", 12, 1352, slotMetody(ja, &Z::usun))->skrotKlawiszowy(Klawisz::F8);
    Ramka->rozmiesc();

    show();
    aktualizujPrzegladarkeDodatkowa();
    ustawFokus(p);
}

void ZestawienieSzablonowFaktur::nowy() { EdycjaSzablonuFaktury::nowy(); }

void ZestawienieSzablonowFaktur::podglad() {
    DbSelect(WorkSpace);
    if (Eof()) return;
    EdycjaSzablonuFaktury::nowy(Value(), true, std::nullopt, FieldGet("NAZWA_SZ"));
}

void ZestawienieSzablonowFaktur::edytuj() {
    DbSelect(WorkSpace);
    if (Eof()) return;
    EdycjaSzablonuFaktury::nowy(Value(), std::nullopt, true, FieldGet("NAZWA_SZ"));
}

void ZestawienieSzablonowFaktur::realizuj() {
    DbSelect(WorkSpace);
    if (Eof()) return;
    auto w = RealizujSzablonFaktury::nowy();
    w->nazwaSzablonu = FieldGet("NAZWA_SZ").text();
    w->realizuj();
}

bool ZestawienieSzablonowFaktur::usun() {
    DbSelect(WorkSpace);
    if (Eof()) return false;
    const std::string nazwa = FieldGet("NAZWA_SZ").text();
    const std::string cytat = "\"" + trim(nazwa) + "\"";
    if (EdycjaSzablonuFaktury::odmowaWUzyciu(nazwa)) return false;
    if (!PYTANIE("Czy jesteś pewien, że chcesz usunąć szablon faktury " + cytat)) return false;

    bool usuniety = false;
    {
        // An editor that has the template open holds this section, a new template's header is stored
        // and a subscription naming the template is stored under it: none of them meets the deletion.
        SekcjaSieciowa sekcja(EdycjaSzablonuFaktury::sekcjaNazwy(nazwa), this);
        if (!sekcja) {
            Niepowodzenie("Nie można teraz usunąć szablonu faktury " + cytat +
                          ": jest on w tej chwili zmieniany w innym oknie lub na innym stanowisku. Spróbuj ponownie, "
                          "gdy tamte zmiany się zakończą.");
            return false;
        }
        // A subscription may have named it while the question was open.
        if (EdycjaSzablonuFaktury::odmowaWUzyciu(nazwa)) return false;
        // Its lines and header go whole or not at all, whenever the deletion stops.
        Transakcja t;
        XQLDELETE(ZAPYTANIE_LINII, {Value(nazwa)});
        if (!NetErr()) {
            DbSelect(WorkSpace);
            usuniety = USUNREKORD();
        }
        usuniety = usuniety && t.zatwierdz();
    }
    poUsunieciuZListy(WorkSpace, usuniety, "Szablon faktury " + cytat + " został pomyślnie usunięty.",
                      EdycjaSzablonuFaktury::nieUsunieto(nazwa));
    // A message box closing gives the focus back to no window here, so the list is drawn again as
    // regaining the focus would.
    odswiez();
    return usuniety;
}

void ZestawienieSzablonowFaktur::pokazLinie() {
    DbSelect(WorkSpace);
    std::static_pointer_cast<PrzegladarkaSzablonowFaktur>(PrzegladarkaDodatkowa)
        ->aktualizuj(Eof() ? Value("") : FieldGet("NAZWA_SZ"));
}

void ZestawienieSzablonowFaktur::odswiez() {
    DbSelect(WorkSpace);
    // A list that was empty stands at end of file: the first record stored since is the current one,
    // or what the user sees listed could not be acted on.
    if (Eof()) DbGoTop();
    Przegladarka->refreshAll();
    aktualizujPrzegladarkeDodatkowa();
}

const TabelaCzlonkow& ZestawienieSzablonowFaktur::klasa() {
    using Z = ZestawienieSzablonowFaktur;
    static const TabelaCzlonkow t = OpisCzlonkow<Z, Baza>()
                                        .nowy(&Z::nowy)
                                        .metoda("init", &Z::init)
                                        .metoda("nowy", &Z::nowy)
                                        .metoda("podglad", &Z::podglad)
                                        .metoda("edytuj", &Z::edytuj)
                                        .metoda("usun", &Z::usun)
                                        .metoda("realizuj", &Z::realizuj)
                                        .zbuduj();
    return t;
}
