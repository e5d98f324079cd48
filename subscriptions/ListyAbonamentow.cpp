/*
 * Serves two list windows over ABONR with free functions that take the window or its browser.
 * Those that take a Plan select its work area first, because the end-of-file test and the field
 * reads act on the selected area.
 */
#include "subscriptions/ListyAbonamentow.h"

#include "host/okna/core.h"
#include "host/tables/tables.h"
#include "subscriptions/Abonament.h"
#include "subscriptions/RealizujAbonament.h"

namespace {

// The ABONR orders that the name and the template columns sort by.
constexpr int PORZADEK_NAZWY = 3;
constexpr int PORZADEK_SZABLONU = 2;

}  // namespace

void dodajKolumnyAbonamentow(PROSTAPRZEGLADARKA& p) {
    p.addColumn(BLOKPOLA("NAZWA", "C"), 40, "Nazwa\rabonamentu", "C", Value(), PORZADEK_NAZWY);
    p.addColumn(BLOKPOLA("NAZWA_SZ", "C"), 25, "Nazwa\rszablonu faktury", "C", Value(), PORZADEK_SZABLONU);
    // Unlike its neighbours, this column shows an expression supplied by Abonament, not a plain
    // field.
    p.addColumn(BLOKPOLA(Abonament::wyrazenieNazwyCyklu(), "C"), 28, "\rCykliczność");
    p.addColumn(BLOKPOLA("DZIEN", "N"), 3, "Ilość\rdni (N)", "N");
    p.addColumn(BLOKPOLA("DATA_OSTR", "D"), 10, "Data ostatniej\rrealizacji", "D");
}

void odrysujListeAbonamentow(Plan& lista) {
    DbSelect(lista.WorkSpace);
    if (Eof()) DbGoTop();
    lista.Przegladarka->refreshAll();
}

void realizujBiezacyAbonament(Plan& lista) {
    DbSelect(lista.WorkSpace);
    if (Eof()) return;
    auto run = RealizujAbonament::nowy();
    // Set before realizuj, which gets no argument telling it the subscription.
    run->numer = FieldGet("NUMER").number();
    run->realizuj();
}
