// The warehouse library's goods chooser window: a dialog (while it is shown the window below takes no
// input) whose browser's settings are read and saved under a key (`odczytajUstawienia`,
// `zapiszUstawienia`). A size restored from the settings before the window is first shown reaches the
// drawing area's `resize` slot when it is shown, so that what the window holds is laid out for it.
#pragma once

#include <memory>
#include <string>

#include "host/okna/core.h"

class OKNOWYBORUTOWARU : public OknoModalne {
    using Baza = OknoModalne;

public:
    std::string nazwaKlasy() const override { return "OKNOWYBORUTOWARU"; }
    static std::shared_ptr<OKNOWYBORUTOWARU> nowy(Rozmiar rozmiar, const std::string& tytul);
    void init(Rozmiar rozmiar, const std::string& tytul);

    void show() override;

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    Rozmiar rozmiarPoczatkowy_;
};
