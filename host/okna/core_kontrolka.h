// The core library's controls and windows, and the runtime's GUI part: open windows, the input
// focus, modality and the posted event queue. Headless: nothing is painted; the text view draws.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/okna/core_typy.h"
#include "host/runtime/value.h"

class Okno;

// Every control and window: parent, position, size, the number given to `create`, visible and
// enabled flags, children in creation order.
class Kontrolka : public Obiekt {
public:
    ~Kontrolka() override = default;
    std::string nazwaKlasy() const override { return "Kontrolka"; }

    std::shared_ptr<Kontrolka> rodzic() const { return rodzic_.lock(); }
    const std::vector<std::shared_ptr<Kontrolka>>& dzieci() const { return dzieci_; }
    // The window the control lies in (the window itself for a window); nullptr outside one.
    std::shared_ptr<Okno> okno();
    std::shared_ptr<Kontrolka> samo() { return std::static_pointer_cast<Kontrolka>(shared_from_this()); }

    virtual void setPos(Punkt p) { pozycja_ = p; }
    Punkt currentPos() const { return pozycja_ ? *pozycja_ : domyslnaPozycja(); }
    virtual void setSize(Rozmiar r) { rozmiar_ = r; }
    Rozmiar currentSize() const { return rozmiar_ ? *rozmiar_ : domyslnyRozmiar(); }
    bool maPozycje() const { return pozycja_.has_value(); }
    // The row the control stands on, by which a label names the field to its right: a drop-down
    // counts from the top of its own box.
    int yWiersza() const { return currentPos().y + std::max(0, currentSize().h - 20); }
    bool wTymSamymWierszu(const Kontrolka& k) const { return std::abs(yWiersza() - k.yWiersza()) <= 5; }
    // From the lower-left corner of its window's drawing area.
    Punkt pozycjaWOknie() const;

    // Controls work from `new` on; `create` records the number that the host's libraries receive.
    virtual void create(std::optional<int> numer = std::nullopt);
    std::optional<int> numer() const { return numer_; }

    virtual void show();
    virtual void hide();
    bool isVisible() const { return widoczna_ && !zniszczona_; }
    virtual void enable() { aktywna_ = true; }
    virtual void disable() { aktywna_ = false; }
    bool isEnabled() const { return aktywna_; }
    // A state change, never a delete: hidden, marked destroyed, slots cleared; the object stays valid.
    virtual void destroy();
    bool isDestroyed() const { return zniszczona_; }
    void invalidateRect() {}

    // Itself and every control above it visible, inside a window that is shown.
    bool widocznaWOknie() const;
    // Itself and every control above it enabled.
    bool aktywnaWOknie() const;

    // The focus-gained event, run when the control gets the input focus; evaluates onSetInputFocus.
    virtual void setInputFocus();
    // The focus-lost event; evaluates killInputFocus.
    virtual void fokusUtracony();
    bool hasInputFocus() const;
    // The control that takes the focus given to this one (a date field gives it to its day part).
    virtual std::shared_ptr<Kontrolka> celFokusu() { return samo(); }
    virtual bool przyjmujeFokus() const { return true; }
    // The field that a part belongs to (a date part's date field); the control itself otherwise.
    virtual std::shared_ptr<Kontrolka> calePole() { return samo(); }

    // Keys that the control uses itself (a browser's arrows); true when used.
    virtual bool obsluzKlawisz(int) { return false; }

    // Callback slots. What a callback holds decides who keeps whom alive, so every slot of the host
    // and the module captures by one rule: a window's own methods through `slotMetody` (held weakly);
    // a plain `this` or pointer only in the slots of the object's own children, which never outlive
    // it; a strong pointer to itself only for an object that nothing else owns (a chooser or a run's
    // window, kept by its window's callbacks alone). Destroying a control clears its slots.
    std::function<void()> onSetInputFocus;
    std::function<void()> killInputFocus;
    std::function<void(int)> keyboard;
    std::function<void(Rozmiar, Rozmiar)> resize;

    // The help link, a number or a hint text (POMOC).
    Value pomoc;

    // The text view: the lines drawn at the control's place; children are drawn after it.
    virtual std::vector<std::string> linieWidoku() { return {}; }
    virtual bool rysujDzieci() const { return true; }
    // Width of the control in text view columns.
    int szerokoscZnakowa() const;

    // Runs one of its callback slots. The control and its window stay alive until the slot returns,
    // whatever the slot destroys, so that a method of theirs that it runs may go on after `destroy`.
    template <class F, class... A>
    void uruchomSlot(const F& slot, A&&... a) {
        if (!slot) return;
        const auto ja = samo();
        const auto jegoOkno = okno();
        wywolajSlot(slot, std::forward<A>(a)...);
    }

    // Clears the callback slots (derived classes add their own); run on destroy and on host reset.
    virtual void wyczyscSloty();
    void wyczyscSlotyDrzewa();

protected:
    // Sets the place and attaches the control to its parent; every factory runs it first.
    void zainicjuj(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                   std::optional<Rozmiar> rozmiar);
    virtual Punkt domyslnaPozycja() const { return {}; }
    virtual Rozmiar domyslnyRozmiar() const { return {100, 20}; }
    // Clean-up of the control itself when it or a window above it is destroyed.
    virtual void poZniszczeniu() {}
    // The window it lies in was shown.
    virtual void oknoPokazane() {}
    void ustawWidocznosc(bool v) { widoczna_ = v; }
    void oznaczZniszczone();
    // Whether k is this control or lies inside it.
    bool zawiera(const Kontrolka* k) const;
    // Tells the controls inside k that their window was shown.
    static void powiadomPokazane(Kontrolka& k);

private:
    friend class Pulpit;

    std::weak_ptr<Kontrolka> rodzic_;
    std::vector<std::shared_ptr<Kontrolka>> dzieci_;
    std::optional<Punkt> pozycja_;
    std::optional<Rozmiar> rozmiar_;
    std::optional<int> numer_;
    bool widoczna_ = true;
    bool aktywna_ = true;
    bool zniszczona_ = false;
    bool przypieta_ = false;
    bool sledzona_ = false;
};

// A window's drawing area: the parent of the window's controls, as large as the window.
class ObszarRysowania : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "ObszarRysowania"; }
    bool przyjmujeFokus() const override { return false; }
    static std::shared_ptr<ObszarRysowania> nowy(const std::shared_ptr<Okno>& okno);
};

// A top-level window. Windows start hidden; `show` never blocks. Another library's window (a
// document that only shows text) derives from it, runs `init` and may draw itself in `widok`.
class Okno : public Kontrolka {
public:
    std::string nazwaKlasy() const override { return "Okno"; }
    // Makes the drawing area and enters the window into the registry of open windows.
    void init(Rozmiar rozmiar, const std::string& tytul);

    const std::string& tytul() const { return tytul_; }
    void setTitle(const std::string& t) { tytul_ = t; }
    std::shared_ptr<ObszarRysowania> drawingArea() const { return obszar_; }
    Rozmiar drawingAreaCurrentSize() const { return currentSize(); }
    // A dialog takes the input while it is shown: other windows below it refuse user input.
    virtual bool modalne() const { return false; }

    void show() override;
    void hide() override;
    void destroy() override;
    void setSize(Rozmiar r) override;
    // Lays the window out after a size change from the first size to the second (and before it is
    // first shown).
    virtual void drawingAreaResize(Rozmiar, Rozmiar) {}
    // The close request: the `close` slot when one is set, otherwise the window destroys itself.
    virtual void zadanieZamkniecia();
    bool pokazane() const { return pokazane_; }

    std::function<void()> close;
    std::function<void()> onDestroy;

    // The window as text: its title, then its controls in their places.
    virtual std::string widok();
    void wyczyscSloty() override;

protected:
    Rozmiar domyslnyRozmiar() const override { return {400, 300}; }
    bool pierwszePokazanie_ = true;

private:
    friend class Pulpit;
    std::string tytul_;
    std::shared_ptr<ObszarRysowania> obszar_;
    std::weak_ptr<Kontrolka> ostatniFokus_;
    bool pokazane_ = false;
    int zdarzeniaWKolejce_ = 0;  // posted events for the window not delivered yet
};

// The close request event, as the runtime numbers it.
constexpr int ZDARZENIE_ZAMKNIJ = 1048632;

// The runtime's GUI state: the registry of open windows in their order on screen, the input
// focus, and the queue of posted events.
class Pulpit {
public:
    static Pulpit& instance();

    // Open (not destroyed) windows, bottom to top, shown or not.
    std::vector<std::shared_ptr<Okno>> okna() const;
    // The topmost shown window.
    std::shared_ptr<Okno> oknoNaWierzchu() const;
    // The window that takes user input: the topmost shown window (a dialog shown above another
    // window takes the input away from it).
    std::shared_ptr<Okno> oknoPrzyjmujaceWejscie() const { return oknoNaWierzchu(); }
    // False for a window below a shown dialog, and for a window that is hidden or destroyed.
    bool przyjmujeWejscie(const Okno& o) const;
    // The shown dialog that keeps the input from `o`, if any.
    std::shared_ptr<Okno> dialogBlokujacy(const Okno& o) const;

    // The focus owner: a control, one part of a date field, or a window itself.
    std::shared_ptr<Kontrolka> fokus() const { return fokus_.lock(); }
    // Moves the focus; the old owner's focus-lost and the new owner's focus-gained events run
    // only on a real change and never for a hidden or destroyed control. False when refused.
    bool ustawFokus(const std::shared_ptr<Kontrolka>& k);
    // The focus leaves the application (no owner): the owner's focus-lost event runs.
    void opuscFokus();
    // A window is activated: it comes on top, takes the focus itself, and then gives it to the
    // control that last held it there (unless its focus-gained event moved it elsewhere).
    void aktywuj(const std::shared_ptr<Okno>& o);

    // Posts an event for the target; it is delivered when the queue is pumped, after the current
    // callback has returned. Only the close request is known.
    void wyslij(int zdarzenie, const std::shared_ptr<Kontrolka>& cel);
    void wyslij(std::function<void()> akcja);
    void przetworzZdarzenia();

    // A destroyed window is held until the events posted for it have been delivered; callers that
    // hold it keep it. The driver lets go of every one once a user action and its events are over.
    void zwolnijZniszczone() { zniszczone_.clear(); }
    void reset();

    // Used by the windows and controls themselves.
    void zarejestruj(const std::shared_ptr<Okno>& o);
    void naWierzch(const Okno& o);
    void zniszczono(Okno& o, bool mialFokus);
    void schowano(Okno& o, bool mialFokus);
    void utracilFokus(const Kontrolka& k);  // the owner was hidden or destroyed: no event
    void sledz(const std::shared_ptr<Kontrolka>& k);

private:
    Pulpit() = default;
    int indeks(const Okno& o) const;
    void aktywujPoZamknieciu();
    // Lets go of the destroyed windows that no posted event waits for.
    void zwolnijGotowe();

    std::vector<std::shared_ptr<Okno>> okna_;
    std::vector<std::shared_ptr<Okno>> zniszczone_;
    std::vector<std::weak_ptr<Kontrolka>> wszystkie_;
    std::weak_ptr<Kontrolka> fokus_;
    std::deque<std::function<void()>> kolejka_;
};

// Posts an event (ZDARZENIE_ZAMKNIJ) to a window or control.
void wyslijZdarzenie(int zdarzenie, const std::shared_ptr<Kontrolka>& cel);
// Lets pending window events run.
void STABLEEVENTS();
// Gives the input focus to a control or window; false when it cannot take it.
bool ustawFokus(const std::shared_ptr<Kontrolka>& k);
std::shared_ptr<Kontrolka> fokus();
