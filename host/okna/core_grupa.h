// The core library's scalable group container: a box of controls that are shown and hidden as one.
#pragma once

#include <memory>
#include <optional>

#include "host/okna/core_kontrolka.h"

// Its controls lie in it (positions from its lower-left corner) and are visible only while it is.
// The host scales the group with its window; headless, that setting is kept as given.
class GRUPASKALOWALNA : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "GRUPASKALOWALNA"; }
    static std::shared_ptr<GRUPASKALOWALNA> nowy(const std::shared_ptr<Kontrolka>& rodzic, const Value& skalowanie,
                                                 std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);
    void init(const std::shared_ptr<Kontrolka>& rodzic, const Value& skalowanie, std::optional<Punkt> pozycja,
              std::optional<Rozmiar> rozmiar);
    const Value& skalowanie() const { return skalowanie_; }
    bool przyjmujeFokus() const override { return false; }

private:
    Value skalowanie_;
};
