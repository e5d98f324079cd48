// The core library's windows: the dialog `OknoModalne`, the list window `Plan`, the two-pane list
// window `PlanPodwojny` and the progress window `OKNOPOSTEPU`.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/okna/core_kontrolka.h"

class PrzegladarkaBazowa;
class RAMKAPRZYCISKOW;

// The dialog window: while it is shown, windows below it take no user input.
class OknoModalne : public Okno {
    using Baza = Okno;

public:
    std::string nazwaKlasy() const override { return "OknoModalne"; }
    static std::shared_ptr<OknoModalne> nowy(Rozmiar rozmiar, const std::string& tytul);
    void init(Rozmiar rozmiar, const std::string& tytul) { Okno::init(rozmiar, tytul); }
    bool modalne() const override { return true; }

    // The window settings kept under a key: the window's size and the browser's column widths.
    void odczytajUstawienia(const std::string& klucz, const std::shared_ptr<PrzegladarkaBazowa>& przegladarka);
    void zapiszUstawienia(const std::string& klucz, const std::shared_ptr<PrzegladarkaBazowa>& przegladarka);

    // The dialog protocol by name (a host program makes dialogs as "OknoModalne"); the base of the
    // tables of the library windows that are dialogs.
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }
};

// The list window. `Init` answers false when the host refuses the window (a test can make it
// refuse), and then nothing is made. The window keeps its main browser in `Przegladarka`, its
// button bar in `Ramka` and, for a table browser, the browser's work area in `WorkSpace`.
class Plan : public Okno {
    using Baza = Okno;

public:
    std::string nazwaKlasy() const override { return "Plan"; }
    bool Init(const Value& rodzic, Rozmiar rozmiar, const std::string& tytul, const Value& liczba = Value(),
              const Value& numer = Value());
    const Value& rodzicOkna() const { return rodzic_; }
    const Value& liczbaInit() const { return liczba_; }
    const Value& numerInit() const { return numer_; }

    std::shared_ptr<ObszarRysowania> drawingarea;
    std::shared_ptr<PrzegladarkaBazowa> Przegladarka;
    std::shared_ptr<RAMKAPRZYCISKOW> Ramka;
    int WorkSpace = 0;

    // Puts the button bar back at the bottom left.
    void drawingAreaResize(Rozmiar stary, Rozmiar nowy) override;

    // While true, every `Init` answers false.
    static void odmawiajInit(bool tak);

    // The list window's members by name, the base of the tables of the list windows.
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    Value rodzic_;
    Value liczba_;
    Value numer_;
};

// A list window with a second pane under the main browser; the pane follows the main browser
// through `aktualizujPrzegladarkeDodatkowa`, which evaluates the window's slot of that name and
// then redraws the pane.
class PlanPodwojny : public Plan {
public:
    std::string nazwaKlasy() const override { return "PlanPodwojny"; }
    std::shared_ptr<PrzegladarkaBazowa> PrzegladarkaDodatkowa;
    // Installs the second pane in the lower part of the drawing area, the main browser above it.
    void utworzZakladke(const std::shared_ptr<PrzegladarkaBazowa>& przegladarka,
                        const std::shared_ptr<Kontrolka>& obszar);
    void aktualizujPrzegladarkeDodatkowa();
    std::function<void()> onAktualizujPrzegladarkeDodatkowa;
    void drawingAreaResize(Rozmiar stary, Rozmiar nowy) override;
    void wyczyscSloty() override;

private:
    void rozmiescPanele();
};

// The progress window: shown when made, one step at a time, closed with `destroy`. Every progress
// window made since the host was reset stays listed, with its steps.
class OKNOPOSTEPU : public Okno {
public:
    std::string nazwaKlasy() const override { return "OKNOPOSTEPU"; }
    static std::shared_ptr<OKNOPOSTEPU> nowy(long kroki, const std::string& tekst);
    void init(long kroki, const std::string& tekst);
    void zrob() { ++wykonane_; }
    long kroki() const { return kroki_; }
    long wykonane() const { return wykonane_; }
    const std::string& tekst() const { return tytul(); }
    std::string widok() override;

    static const std::vector<std::shared_ptr<OKNOPOSTEPU>>& utworzone();
    static void zapomnij();

private:
    long kroki_ = 0;
    long wykonane_ = 0;
};
