/*
 * Builds the dialog, the list windows and the progress window on top of `Okno`, and publishes the
 * members that a host program reaches by name. The member tables of the dialog and the list window
 * start from one shared protocol and add their own entries. The refusal switch and the list of
 * progress windows are shared by the whole process, and the host's reset clears both. In the
 * two-pane window, installing the pane and resizing the drawing area both end in the same layout
 * step.
 */
#include "host/okna/core_okna.h"

#include <algorithm>

#include "host/okna/core_kontrolki.h"
#include "host/okna/core_modul.h"
#include "host/okna/core_przegladarki.h"
#include "host/runtime/classes.h"
#include "host/runtime/host.h"
#include "host/runtime/members.h"

namespace {

bool odmowaInit = false;

// The list owns its windows, so a progress window outlives the code that made it until the list is
// cleared.
std::vector<std::shared_ptr<OKNOPOSTEPU>>& postepy() {
    static std::vector<std::shared_ptr<OKNOPOSTEPU>> p;
    return p;
}

const bool zarejestrowany = [] {
    registerReset([] {
        odmowaInit = false;
        postepy().clear();
    });
    // Only the function is handed over here; the table itself is built when `klasa` is first
    // called.
    zarejestrujKlaseBiblioteki("OknoModalne", &OknoModalne::klasa);
    return true;
}();

// What a host program reaches by name on every window whose table is built on the dialog's or the
// list window's.
template <class O, class B>
OpisCzlonkow<O, B>&& protokolOkna(OpisCzlonkow<O, B>&& opis) {
    opis.metoda("create", &O::create)
        .metoda("show", &O::show)
        .metoda("hide", &O::hide)
        .metoda("destroy", &O::destroy)
        .metoda("setTitle", &O::setTitle)
        .akcesor("tytul", &O::tytul)
        .akcesor("drawingArea", &O::drawingArea)
        .akcesor("drawingAreaCurrentSize", &O::drawingAreaCurrentSize);
    return std::move(opis);
}

}  // namespace

// ---- the dialog ----

std::shared_ptr<OknoModalne> OknoModalne::nowy(Rozmiar rozmiar, const std::string& tytul) {
    return nowyObiekt<OknoModalne>(rozmiar, tytul);
}

void OknoModalne::odczytajUstawienia(const std::string& klucz,
                                     const std::shared_ptr<PrzegladarkaBazowa>& przegladarka) {
    // With nothing kept under the key, the window and the browser stay as they are.
    auto u = zapisaneUstawieniaOkna(klucz);
    if (!u) return;
    setSize(u->rozmiar);
    if (przegladarka) przegladarka->ustawSzerokosciKolumn(u->szerokosciKolumn);
}

void OknoModalne::zapiszUstawienia(const std::string& klucz, const std::shared_ptr<PrzegladarkaBazowa>& przegladarka) {
    // Without a browser an empty width list is stored, and a later read with a browser hands it
    // that empty list.
    zapiszUstawieniaOkna(klucz, {currentSize(), przegladarka ? przegladarka->szerokosciKolumn() : std::vector<int>{}});
}

const TabelaCzlonkow& OknoModalne::klasa() {
    using O = OknoModalne;
    static const TabelaCzlonkow t = protokolOkna(OpisCzlonkow<O, Baza>())
                                        .nowy(&O::nowy)
                                        .metoda("odczytajUstawienia", &O::odczytajUstawienia)
                                        .metoda("zapiszUstawienia", &O::zapiszUstawienia)
                                        .zbuduj();
    return t;
}

// ---- the list windows ----

bool Plan::Init(const Value& rodzic, Rozmiar rozmiar, const std::string& tytul, const Value& liczba,
                const Value& numer) {
    // Tested before any assignment, so a refused window keeps its members untouched.
    if (odmowaInit) return false;
    rodzic_ = rodzic;
    liczba_ = liczba;
    numer_ = numer;
    Okno::init(rozmiar, tytul);
    drawingarea = drawingArea();
    return true;
}

// The browsers and the bar size themselves from the drawing area; nothing to move here.
void Plan::drawingAreaResize(Rozmiar, Rozmiar) {}

void Plan::odmawiajInit(bool tak) { odmowaInit = tak; }

const TabelaCzlonkow& Plan::klasa() {
    using P = Plan;
    static const TabelaCzlonkow t =
        protokolOkna(OpisCzlonkow<P, Baza>())
            .metoda("Init", &P::Init)
            .tylkoDoOdczytu("drawingarea", &P::drawingarea)
            .tylkoDoOdczytu("Przegladarka", &P::Przegladarka)
            .tylkoDoOdczytu("Ramka", &P::Ramka)
            .tylkoDoOdczytu("WorkSpace", &P::WorkSpace)
            // Each window lays itself out in its own override.
            .metoda("drawingAreaResize",
                    [](P& p, const ValueList& a) {
                        // An argument that was not given is converted from a nil value. The call
                        // is virtual, and the caller gets the window back.
                        p.drawingAreaResize(Konwersja<Rozmiar>::z(a.size() > 0 ? a[0] : Value()),
                                            Konwersja<Rozmiar>::z(a.size() > 1 ? a[1] : Value()));
                        return Value(p.shared_from_this());
                    })
            .zbuduj();
    return t;
}

void PlanPodwojny::utworzZakladke(const std::shared_ptr<PrzegladarkaBazowa>& przegladarka,
                                  const std::shared_ptr<Kontrolka>&) {
    PrzegladarkaDodatkowa = przegladarka;
    rozmiescPanele();
}

// Shares the height between the panes, with y counted from the bottom. For an area 400 high and a
// pane at y 57, the pane gets (400 - 57 - 10) / 2 = 166 and the main browser starts at 57 + 166 +
// 5 = 228. An area 100 high would give 16, so the minimum of 45 applies.
void PlanPodwojny::rozmiescPanele() {
    if (!PrzegladarkaDodatkowa) return;
    Rozmiar r = drawingAreaCurrentSize();
    // Only a pane without a position gets the default one; a pane placed by the window stays where
    // it is, and the rest is computed from there.
    if (!PrzegladarkaDodatkowa->maPozycje()) PrzegladarkaDodatkowa->setPos({5, 57});
    Punkt p = PrzegladarkaDodatkowa->currentPos();
    int wysokosc = std::max(45, (r.h - p.y - 10) / 2);
    PrzegladarkaDodatkowa->setSize({r.w - 10, wysokosc});
    // The main browser is only moved here, not resized. When both members hold the same browser it
    // must keep the pane's position.
    if (Przegladarka && Przegladarka != PrzegladarkaDodatkowa) Przegladarka->setPos({5, p.y + wysokosc + 5});
}

void PlanPodwojny::aktualizujPrzegladarkeDodatkowa() {
    // The slot runs before the refresh, so the redraw shows what the slot has prepared.
    uruchomSlot(onAktualizujPrzegladarkeDodatkowa);
    if (PrzegladarkaDodatkowa) PrzegladarkaDodatkowa->refreshAll();
}

void PlanPodwojny::drawingAreaResize(Rozmiar stary, Rozmiar nowy) {
    Plan::drawingAreaResize(stary, nowy);
    rozmiescPanele();
}

void PlanPodwojny::wyczyscSloty() {
    Plan::wyczyscSloty();
    onAktualizujPrzegladarkeDodatkowa = nullptr;
}

// ---- the progress window ----

std::shared_ptr<OKNOPOSTEPU> OKNOPOSTEPU::nowy(long kroki, const std::string& tekst) {
    auto o = nowyObiekt<OKNOPOSTEPU>(kroki, tekst);
    // Listed before it is shown, so the window is already in `utworzone` while `show` runs.
    postepy().push_back(o);
    o->show();
    return o;
}

void OKNOPOSTEPU::init(long kroki, const std::string& tekst) {
    // The text is stored as the window title, which is where `tekst` reads it.
    Okno::init({400, 80}, tekst);
    kroki_ = kroki;
}

std::string OKNOPOSTEPU::widok() {
    return "# " + tekst() + "\nkrok " + std::to_string(wykonane_) + " z " + std::to_string(kroki_) + "\n";
}

const std::vector<std::shared_ptr<OKNOPOSTEPU>>& OKNOPOSTEPU::utworzone() { return postepy(); }

// Drops only the list's hold; a window that other code still holds lives on.
void OKNOPOSTEPU::zapomnij() { postepy().clear(); }
