#include "subscriptions/ZestawienieAbonamentow.h"

#include "host/tables/guards.h"
#include "host/tables/tables.h"
#include "subscriptions/EdycjaAbonamentu.h"
#include "subscriptions/ListyAbonamentow.h"
#include "subscriptions/PrzegladarkaAbonamentu.h"
#include "subscriptions/RealizujAbonament.h"
#include "subscriptions/UsuwanieRekordow.h"
#include "templates/UsuwanieZListy.h"

std::shared_ptr<ZestawienieAbonamentow> ZestawienieAbonamentow::nowy(const Value& rodzic) {
    return nowyObiekt<ZestawienieAbonamentow>(rodzic);
}

void ZestawienieAbonamentow::init(const Value& rodzic) {
    if (!Plan::Init(rodzic, {795, 500}, "Zestawienie abonamentów", Value(), 78)) return;

    auto p = PROSTAPRZEGLADARKA::nowy(drawingarea, samo(), std::nullopt, std::nullopt, "ABONR");
    p->create();
    p->wiersze = 2;
    WorkSpace = DbSelect();
    Przegladarka = p;
    dodajKolumnyAbonamentow(*p);

    using Z = ZestawienieAbonamentow;
    const auto ja = std::static_pointer_cast<Z>(shared_from_this());
    p->itemMarked = slotMetody(ja, &Z::aktualizujPrzegladarkeDodatkowa);
    p->onSetInputFocus = slotMetody(ja, &Z::aktualizujPrzegladarkeDodatkowa);
    p->itemSelected = slotMetody(ja, &Z::edytuj);

    utworzZakladke(PrzegladarkaAbonamentu::nowy(drawingarea, samo(), Punkt{5, 57}), drawingarea);
    onAktualizujPrzegladarkeDodatkowa = slotMetody(ja, &Z::pokazKontrahentow);
    onSetInputFocus = slotMetody(ja, &Z::odswiez);

    Ramka = RAMKAPRZYCISKOW::nowy(drawingarea);
    Ramka->dodaj("Nowy", 6, 1367, slotMetody(ja, &Z::nowy))->skrotKlawiszowy(Klawisz::F2);
    Ramka->dodaj("Edytuj", 8, 1368, slotMetody(ja, &Z::edytuj))->skrotKlawiszowy(Klawisz::F4);
    Ramka->dodaj("Realizuj", 116, 1370, slotMetody(ja, &Z::realizuj))->skrotKlawiszowy(Klawisz::F6);
    Ramka->dodaj("Usuń", 12, 1369, slotMetody(ja, &Z::usun))->skrotKlawiszowy(Klawisz::F8);
    Ramka->rozmiesc();

    show();
    // A window shown takes the focus on its list, and so the pane shows the first row's customers.
    ustawFokus(p);
}

void ZestawienieAbonamentow::nowy() { EdycjaAbonamentu::nowy(); }

void ZestawienieAbonamentow::edytuj() {
    DbSelect(WorkSpace);
    if (Eof()) return;
    EdycjaAbonamentu::nowy(FieldGet("NUMER"));
}

void ZestawienieAbonamentow::realizuj() { realizujBiezacyAbonament(*this); }

void ZestawienieAbonamentow::usun() {
    DbSelect(WorkSpace);
    if (Eof()) return;
    const Value numer = FieldGet("NUMER");
    const std::string nazwaAbonamentu = FieldGet("NAZWA").text();
    const std::string nazwa = "\"" + trim(nazwaAbonamentu) + "\"";
    if (!PYTANIE("Czy jesteś pewien, że chcesz usunąć wybrany abonament " + nazwa + "?")) return;
    // An editor open on the subscription holds the one section, a run the other, here or elsewhere.
    SekcjaSieciowa edycja(EdycjaAbonamentu::sekcjaAbonamentu(numer.number()), this);
    if (!edycja) {
        Niepowodzenie("Nie można teraz usunąć abonamentu " + nazwa +
                      ": jest on w tej chwili zmieniany w innym oknie lub na innym stanowisku. Spróbuj ponownie, "
                      "gdy tamte zmiany się zakończą.");
        return;
    }
    SekcjaSieciowa realizacja(RealizujAbonament::sekcjaRealizacji(numer.number()), this);
    if (!realizacja) {
        Niepowodzenie("Nie można teraz usunąć abonamentu " + nazwa +
                      ": jest on właśnie realizowany na tym lub innym stanowisku. Spróbuj ponownie, gdy realizacja "
                      "się zakończy.");
        return;
    }

    // Its history, its customers and itself go whole or not at all, whenever the deletion stops.
    bool usuniety = false;
    {
        Transakcja t;
        usuniety = usunRekordyAbonamentu("ABONH", numer) && usunRekordyAbonamentu("ABON", numer);
        if (usuniety) {
            DbSelect(WorkSpace);
            usuniety = USUNREKORD();
        }
        usuniety = usuniety && t.zatwierdz();
    }
    poUsunieciuZListy(WorkSpace, usuniety, "Abonament " + nazwa + " został pomyślnie usunięty.",
                      nieUsunietoAbonamentu(nazwaAbonamentu));
    // A message box closing gives the focus back to no window here, so the list is drawn again as
    // regaining the focus would.
    odswiez();
}

void ZestawienieAbonamentow::pokazKontrahentow() {
    DbSelect(WorkSpace);
    std::static_pointer_cast<PrzegladarkaAbonamentu>(PrzegladarkaDodatkowa)->aktualizuj(FieldGet("NUMER"));
}

void ZestawienieAbonamentow::odswiez() {
    odrysujListeAbonamentow(*this);
    aktualizujPrzegladarkeDodatkowa();
}

const TabelaCzlonkow& ZestawienieAbonamentow::klasa() {
    using Z = ZestawienieAbonamentow;
    static const TabelaCzlonkow t = OpisCzlonkow<Z, Baza>()
                                        .nowy(&Z::nowy)
                                        .metoda("init", &Z::init)
                                        .metoda("nowy", &Z::nowy)
                                        .metoda("edytuj", &Z::edytuj)
                                        .metoda("usun", &Z::usun)
                                        .metoda("realizuj", &Z::realizuj)
                                        .zbuduj();
    return t;
}
