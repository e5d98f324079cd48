/*
 * Builds a group in two steps: nowy allocates it, then init attaches it to its parent and stores
 * the scaling setting.
 */
#include "host/okna/core_grupa.h"

std::shared_ptr<GRUPASKALOWALNA> GRUPASKALOWALNA::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                       const Value& skalowanie, std::optional<Punkt> pozycja,
                                                       std::optional<Rozmiar> rozmiar) {
    auto g = std::make_shared<GRUPASKALOWALNA>();
    // Called on an object already in a shared_ptr, because zainicjuj hands samo() to the parent's
    // list.
    g->init(rodzic, skalowanie, pozycja, rozmiar);
    return g;
}

void GRUPASKALOWALNA::init(const std::shared_ptr<Kontrolka>& rodzic, const Value& skalowanie,
                           std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    skalowanie_ = skalowanie;
}
