#include "host/okna/core_grupa.h"

std::shared_ptr<GRUPASKALOWALNA> GRUPASKALOWALNA::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                       const Value& skalowanie, std::optional<Punkt> pozycja,
                                                       std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<GRUPASKALOWALNA>(rodzic, skalowanie, pozycja, rozmiar);
}

void GRUPASKALOWALNA::init(const std::shared_ptr<Kontrolka>& rodzic, const Value& skalowanie,
                           std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    skalowanie_ = skalowanie;
}
