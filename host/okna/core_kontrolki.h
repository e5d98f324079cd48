// The core library's plain controls: labels, frames, buttons, the button bar and help links.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host/okna/core_kontrolka.h"

// A label.
class NAPIS : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "NAPIS"; }
    static std::shared_ptr<NAPIS> nowy(const std::shared_ptr<Kontrolka>& rodzic, Punkt pozycja,
                                       const std::string& tekst, std::optional<Rozmiar> rozmiar = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, Punkt pozycja, const std::string& tekst,
              std::optional<Rozmiar> rozmiar = std::nullopt);
    const std::string& tekst() const { return tekst_; }
    bool przyjmujeFokus() const override { return false; }
    std::vector<std::string> linieWidoku() override { return {tekst_}; }

protected:
    Rozmiar domyslnyRozmiar() const override { return {static_cast<int>(textWidth(tekst_)) * 6, 20}; }

private:
    std::string tekst_;
};

// A plain frame that holds controls.
class RAMKA : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "RAMKA"; }
    static std::shared_ptr<RAMKA> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                       std::optional<Rozmiar> rozmiar);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar);
    bool przyjmujeFokus() const override { return false; }
};

// A frame with a caption that groups controls.
class RAMKAGRUPUJACA : public RAMKA {
public:
    std::string nazwaKlasy() const override { return "RAMKAGRUPUJACA"; }
    static std::shared_ptr<RAMKAGRUPUJACA> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                                std::optional<Rozmiar> rozmiar, const std::string& podpis = "");
    const std::string& podpis() const { return podpis_; }
    std::vector<std::string> linieWidoku() override;

private:
    std::string podpis_;
};

// A push button with a caption and an icon; its `activate` slot runs when it is pressed.
class PRZYCISKZIKONA : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "PRZYCISKZIKONA"; }
    static std::shared_ptr<PRZYCISKZIKONA> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                                std::optional<Rozmiar> rozmiar, const std::string& podpis,
                                                std::optional<int> ikona = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
              const std::string& podpis, std::optional<int> ikona);

    const std::string& podpis() const { return podpis_; }
    std::optional<int> ikona() const { return ikona_; }
    // Binds the button to a key of its window.
    void ustawSkrotKlawiszowy(int kod) { klawisz_ = kod; }
    void skrotKlawiszowy(int kod) { klawisz_ = kod; }
    std::optional<int> klawisz() const { return klawisz_; }
    bool tabStop = true;
    // Whether a click gives the button the input focus. The button bar's buttons do not take it, as a
    // toolbar's do not: a list window keeps its focus on its list while its buttons act on it.
    bool fokusPrzyKliknieciu = true;

    std::function<void()> activate;
    // The user presses the button.
    virtual void nacisnij() { uruchomSlot(activate); }

    std::vector<std::string> linieWidoku() override;
    void wyczyscSloty() override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {100, 25}; }

private:
    std::string podpis_;
    std::optional<int> ikona_;
    std::optional<int> klawisz_;
};

// A small button with an icon only.
class PROSTYPRZYCISK : public PRZYCISKZIKONA {
public:
    std::string nazwaKlasy() const override { return "PROSTYPRZYCISK"; }
    static std::shared_ptr<PROSTYPRZYCISK> nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                                std::optional<Rozmiar> rozmiar,
                                                std::optional<int> ikona = std::nullopt);
    std::vector<std::string> linieWidoku() override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {20, 20}; }
};

// The button bar: buttons added one after another and laid out in rows.
class RAMKAPRZYCISKOW : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "RAMKAPRZYCISKOW"; }
    static std::shared_ptr<RAMKAPRZYCISKOW> nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                 std::optional<Punkt> pozycja = std::nullopt);
    void init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja = std::nullopt);

    // Adds a button (caption, icon, the number the host's libraries receive, action) and returns it.
    std::shared_ptr<PRZYCISKZIKONA> dodaj(const std::string& podpis, std::optional<int> ikona, std::optional<int> numer,
                                          std::function<void()> akcja);
    // Lays the buttons out, the given number to a row (all in one row without it), from the top
    // left, and sizes the bar to them plus `dodatkowaPrzestrzen` on the right.
    void rozmiesc(std::optional<int> wRzedzie = std::nullopt);
    std::optional<int> rozmieszczenie() const { return rozmieszczenie_; }
    // Back to the bar's place at the bottom left of its parent.
    void setPos() { Kontrolka::setPos(domyslnaPozycja()); }
    using Kontrolka::setPos;

    int dodatkowaPrzestrzen = 0;
    ListaOd1<std::shared_ptr<PRZYCISKZIKONA>> Przycisk;
    bool przyjmujeFokus() const override { return false; }

protected:
    Punkt domyslnaPozycja() const override { return {5, 5}; }
    Rozmiar domyslnyRozmiar() const override;

private:
    std::optional<int> rozmieszczenie_;
};

// A help link given to a control: a help number or a hint text.
class POMOC : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "POMOC"; }
    static std::shared_ptr<POMOC> nowy(const std::shared_ptr<Kontrolka>& kontrolka, const Value& numerLubPodpowiedz);
    const Value& wartosc() const { return wartosc_; }

private:
    Value wartosc_;
};
