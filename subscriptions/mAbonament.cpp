/*
 * Builds, once and on first use, the table through which the module's factory and init are reached
 * by name.
 */
#include "subscriptions/mAbonament.h"

std::shared_ptr<mAbonament> mAbonament::nowy() { return nowyObiekt<mAbonament>(); }

void mAbonament::init() { Modul::init("Abonament"); }

const TabelaCzlonkow& mAbonament::klasa() {
    static const TabelaCzlonkow t =
        OpisCzlonkow<mAbonament, Baza>().nowy(&mAbonament::nowy).metoda("init", &mAbonament::init).zbuduj();
    return t;
}
