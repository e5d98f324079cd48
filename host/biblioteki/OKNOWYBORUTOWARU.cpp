/*
 * Remembers the size the window is created with and compares it with the current size at the first
 * showing. A difference is passed on to the drawing area's slot.
 */
#include "host/biblioteki/OKNOWYBORUTOWARU.h"

#include "host/runtime/classes.h"

namespace {
const bool zarejestrowana = (zarejestrujKlaseBiblioteki("OKNOWYBORUTOWARU", &OKNOWYBORUTOWARU::klasa), true);
}  // namespace

std::shared_ptr<OKNOWYBORUTOWARU> OKNOWYBORUTOWARU::nowy(Rozmiar rozmiar, const std::string& tytul) {
    return nowyObiekt<OKNOWYBORUTOWARU>(rozmiar, tytul);
}

void OKNOWYBORUTOWARU::init(Rozmiar rozmiar, const std::string& tytul) {
    OknoModalne::init(rozmiar, tytul);
    rozmiarPoczatkowy_ = rozmiar;
}

void OKNOWYBORUTOWARU::show() {
    // Read before the base class shows the window, so that the test below uses the flag as it
    // stood before this call.
    const bool pierwsze = pierwszePokazanie_;
    OknoModalne::show();
    const Rozmiar teraz = currentSize();
    if (pierwsze && !isDestroyed() && teraz != rozmiarPoczatkowy_)
        if (auto a = drawingArea()) a->uruchomSlot(a->resize, rozmiarPoczatkowy_, teraz);
}

const TabelaCzlonkow& OKNOWYBORUTOWARU::klasa() {
    using O = OKNOWYBORUTOWARU;
    static const TabelaCzlonkow t = OpisCzlonkow<O, Baza>().nowy(&O::nowy).zbuduj();
    return t;
}
