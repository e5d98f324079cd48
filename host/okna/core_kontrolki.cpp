#include "host/okna/core_kontrolki.h"

#include <algorithm>

std::shared_ptr<NAPIS> NAPIS::nowy(const std::shared_ptr<Kontrolka>& rodzic, Punkt pozycja, const std::string& tekst,
                                   std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<NAPIS>(rodzic, pozycja, tekst, rozmiar);
}

void NAPIS::init(const std::shared_ptr<Kontrolka>& rodzic, Punkt pozycja, const std::string& tekst,
                 std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    // Without an explicit size the label's width is worked out from this text on each query, at 6
    // units per text column: a text 10 columns wide gives 60.
    tekst_ = tekst;
}

std::shared_ptr<RAMKA> RAMKA::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                   std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<RAMKA>(rodzic, pozycja, rozmiar);
}

void RAMKA::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                 std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
}

std::shared_ptr<RAMKAGRUPUJACA> RAMKAGRUPUJACA::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                     std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
                                                     const std::string& podpis) {
    auto r = nowyObiekt<RAMKAGRUPUJACA>(rodzic, pozycja, rozmiar);
    r->podpis_ = podpis;
    return r;
}

std::vector<std::string> RAMKAGRUPUJACA::linieWidoku() {
    if (podpis_.empty()) return {};
    return {"-- " + podpis_ + " --"};
}

std::shared_ptr<PRZYCISKZIKONA> PRZYCISKZIKONA::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                     std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
                                                     const std::string& podpis, std::optional<int> ikona) {
    return nowyObiekt<PRZYCISKZIKONA>(rodzic, pozycja, rozmiar, podpis, ikona);
}

void PRZYCISKZIKONA::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                          std::optional<Rozmiar> rozmiar, const std::string& podpis, std::optional<int> ikona) {
    zainicjuj(rodzic, pozycja, rozmiar);
    podpis_ = podpis;
    ikona_ = ikona;
}

std::vector<std::string> PRZYCISKZIKONA::linieWidoku() {
    std::string t = "<" + trim(podpis_);
    // The shortcut's name goes inside the brackets, after the trimmed caption.
    if (klawisz_) t += " " + Klawisz::nazwa(*klawisz_);
    return {t + ">"};
}

void PRZYCISKZIKONA::wyczyscSloty() {
    Kontrolka::wyczyscSloty();
    // A handler that captured a shared pointer to its own window would keep that window alive, so
    // it is dropped with the base slots.
    activate = nullptr;
}

std::shared_ptr<PROSTYPRZYCISK> PROSTYPRZYCISK::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                     std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar,
                                                     std::optional<int> ikona) {
    return nowyObiekt<PROSTYPRZYCISK>(rodzic, pozycja, rozmiar, "", ikona);
}

std::vector<std::string> PROSTYPRZYCISK::linieWidoku() {
    // Icon 7 is drawn as <#7>, a button without an icon as <>.
    return {"<" + (ikona() ? "#" + std::to_string(*ikona()) : std::string()) + ">"};
}

std::shared_ptr<RAMKAPRZYCISKOW> RAMKAPRZYCISKOW::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                       std::optional<Punkt> pozycja) {
    return nowyObiekt<RAMKAPRZYCISKOW>(rodzic, pozycja);
}

void RAMKAPRZYCISKOW::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja) {
    zainicjuj(rodzic, pozycja, std::nullopt);
}

std::shared_ptr<PRZYCISKZIKONA> RAMKAPRZYCISKOW::dodaj(const std::string& podpis, std::optional<int> ikona,
                                                       std::optional<int> numer, std::function<void()> akcja) {
    // samo() needs the bar to be owned by a shared_ptr already, so buttons can't be added from a
    // constructor.
    auto p = PRZYCISKZIKONA::nowy(samo(), std::nullopt, std::nullopt, podpis, ikona);
    p->create(numer);
    p->activate = std::move(akcja);
    p->fokusPrzyKliknieciu = false;
    Przycisk.push_back(p);
    // Until the bar is laid out the buttons stand in one row.
    int i = static_cast<int>(Przycisk.size()) - 1;
    // The third button has i = 2 and lands at x = 215. A button added after rozmiesc also goes by
    // this rule, so the layout has to be run again.
    p->setPos({5 + i * 105, 5});
    return p;
}

void RAMKAPRZYCISKOW::rozmiesc(std::optional<int> wRzedzie) {
    rozmieszczenie_ = wRzedzie;
    int n = static_cast<int>(Przycisk.size());
    // A missing, zero or negative count means one row; the outer max keeps the divisor at 1 or
    // more when the bar is empty.
    int k = std::max(1, wRzedzie && *wRzedzie > 0 ? *wRzedzie : n);
    int rzedy = std::max(1, (n + k - 1) / k);
    int wysokosc = rzedy * 30 + 5;
    for (int i = 0; i < n; ++i) {
        int r = i / k, c = i % k;
        // y grows upwards, so the first row gets the largest y. Five buttons, two to a row, make 3
        // rows and a height of 95, with rows at y = 65, 35 and 5.
        Przycisk[static_cast<std::size_t>(i) + 1]->setPos({5 + c * 105, wysokosc - 30 * (r + 1)});
    }
    setSize({std::min(n, k) * 105 + 5 + dodatkowaPrzestrzen, wysokosc});
}

Rozmiar RAMKAPRZYCISKOW::domyslnyRozmiar() const {
    auto r = rodzic();
    int w = r ? r->currentSize().w - 10 : 400;
    // Used only until a size is set, as rozmiesc does. In a parent 400 wide, three buttons leave
    // the width at 390, while four widen it to 425.
    return {std::max(w, static_cast<int>(Przycisk.size()) * 105 + 5), 35};
}

std::shared_ptr<POMOC> POMOC::nowy(const std::shared_ptr<Kontrolka>& kontrolka, const Value& numerLubPodpowiedz) {
    auto p = std::make_shared<POMOC>();
    p->wartosc_ = numerLubPodpowiedz;
    // The control receives the value itself, not this object, and a later link replaces it.
    if (kontrolka) kontrolka->pomoc = numerLubPodpowiedz;
    return p;
}
