#include "host/okna/core_kontrolka.h"

#include <algorithm>

#include "host/runtime/host.h"

// ---- controls ----

std::shared_ptr<Okno> Kontrolka::okno() {
    for (Kontrolka* k = this; k; k = k->rodzic_.lock().get())
        if (auto* o = dynamic_cast<Okno*>(k)) return std::static_pointer_cast<Okno>(o->shared_from_this());
    return nullptr;
}

// Adds the offsets of the containers up to, but not including, the window: a control at (10, 20)
// in a group at (5, 45) lies at (15, 65).
Punkt Kontrolka::pozycjaWOknie() const {
    Punkt p = currentPos();
    for (auto k = rodzic(); k && !dynamic_cast<Okno*>(k.get()); k = k->rodzic()) {
        Punkt q = k->currentPos();
        p.x += q.x;
        p.y += q.y;
    }
    return p;
}

void Kontrolka::create(std::optional<int> numer) {
    if (zniszczona_) return;
    numer_ = numer;
}

void Kontrolka::show() {
    if (!zniszczona_) widoczna_ = true;
}

void Kontrolka::hide() {
    auto f = Pulpit::instance().fokus();
    widoczna_ = false;
    // Dropping the focus this way calls no killInputFocus, unlike moving it with ustawFokus.
    if (f && zawiera(f.get())) Pulpit::instance().utracilFokus(*this);
}

// A control contains itself, so the focus checks cover the control as well as its descendants.
bool Kontrolka::zawiera(const Kontrolka* k) const {
    for (; k; k = k->rodzic_.lock().get())
        if (k == this) return true;
    return false;
}

void Kontrolka::oznaczZniszczone() {
    zniszczona_ = true;
    for (auto& d : dzieci_) d->oznaczZniszczone();
    poZniszczeniu();
}

void Kontrolka::destroy() {
    if (zniszczona_) return;
    // Keeps the object alive to the end of the method, as clearing callbacks may release the last
    // other reference.
    auto self = samo();
    auto f = Pulpit::instance().fokus();
    bool mialFokus = f && zawiera(f.get());
    oznaczZniszczone();
    if (mialFokus) Pulpit::instance().utracilFokus(*this);
    wyczyscSlotyDrzewa();
}

bool Kontrolka::widocznaWOknie() const {
    const Kontrolka* k = this;
    for (;;) {
        if (!k->isVisible()) return false;
        auto r = k->rodzic_.lock();
        // The topmost ancestor has to be a window: a tree attached to none is not visible,
        // whatever its flags say.
        if (!r) return dynamic_cast<const Okno*>(k) != nullptr;
        k = r.get();
    }
}

bool Kontrolka::aktywnaWOknie() const {
    for (const Kontrolka* k = this; k; k = k->rodzic_.lock().get())
        if (!k->isEnabled()) return false;
    return true;
}

void Kontrolka::setInputFocus() { uruchomSlot(onSetInputFocus); }

void Kontrolka::fokusUtracony() { uruchomSlot(killInputFocus); }

bool Kontrolka::hasInputFocus() const { return Pulpit::instance().fokus().get() == this; }

// Never below 1: a width of 130 gives 21, a width of 5 gives 1 instead of 0.
int Kontrolka::szerokoscZnakowa() const { return std::max(1, currentSize().w / 6); }

void Kontrolka::wyczyscSloty() {
    onSetInputFocus = nullptr;
    killInputFocus = nullptr;
    keyboard = nullptr;
    resize = nullptr;
}

void Kontrolka::wyczyscSlotyDrzewa() {
    wyczyscSloty();
    for (auto& d : dzieci_) d->wyczyscSlotyDrzewa();
}

// May be called again on the same object: position and size are replaced, while the two flags keep
// it from being added twice to the parent or to the tracking list.
void Kontrolka::zainicjuj(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                          std::optional<Rozmiar> rozmiar) {
    pozycja_ = pozycja;
    rozmiar_ = rozmiar;
    if (rodzic && !przypieta_) {
        rodzic->dzieci_.push_back(samo());
        rodzic_ = rodzic;
        przypieta_ = true;
    }
    if (!sledzona_) {
        sledzona_ = true;
        Pulpit::instance().sledz(samo());
    }
}

// ---- windows ----

void Kontrolka::powiadomPokazane(Kontrolka& k) {
    for (auto& d : k.dzieci_) {
        d->oknoPokazane();
        powiadomPokazane(*d);
    }
}

namespace {
class ObszarOkna : public ObszarRysowania {
protected:
    // As large as its window.
    Rozmiar domyslnyRozmiar() const override {
        auto r = rodzic();
        return r ? r->currentSize() : Rozmiar{};
    }
};
}  // namespace

std::shared_ptr<ObszarRysowania> ObszarRysowania::nowy(const std::shared_ptr<Okno>& okno) {
    std::shared_ptr<ObszarRysowania> o = std::make_shared<ObszarOkna>();
    o->zainicjuj(okno, Punkt{}, std::nullopt);
    return o;
}

void Okno::init(Rozmiar rozmiar, const std::string& tytul) {
    zainicjuj(nullptr, Punkt{}, rozmiar);
    tytul_ = tytul;
    // A missing drawing area marks the first call. Later calls change only size and title and
    // leave visibility and stacking alone.
    if (!obszar_) {
        ustawWidocznosc(false);
        obszar_ = ObszarRysowania::nowy(std::static_pointer_cast<Okno>(shared_from_this()));
        Pulpit::instance().zarejestruj(std::static_pointer_cast<Okno>(shared_from_this()));
    }
}

void Okno::show() {
    if (isDestroyed()) return;
    if (pierwszePokazanie_) {
        pierwszePokazanie_ = false;
        drawingAreaResize(currentSize(), currentSize());
    }
    ustawWidocznosc(true);
    pokazane_ = true;
    Pulpit::instance().naWierzch(*this);
    powiadomPokazane(*this);
}

void Okno::hide() {
    if (isDestroyed() || !isVisible()) return;
    auto f = Pulpit::instance().fokus();
    bool mialFokus = f && zawiera(f.get());
    ustawWidocznosc(false);
    if (mialFokus) Pulpit::instance().utracilFokus(*this);
    Pulpit::instance().schowano(*this, mialFokus);
}

void Okno::destroy() {
    if (isDestroyed()) return;
    auto self = samo();
    auto f = Pulpit::instance().fokus();
    bool mialFokus = f && zawiera(f.get());
    oznaczZniszczone();
    if (mialFokus) Pulpit::instance().utracilFokus(*this);
    uruchomSlot(onDestroy);
    wyczyscSlotyDrzewa();
    Pulpit::instance().zniszczono(*this, mialFokus);
}

void Okno::setSize(Rozmiar r) { Kontrolka::setSize(r); }

void Okno::zadanieZamkniecia() {
    if (isDestroyed()) return;
    if (close)
        uruchomSlot(close);
    else
        destroy();
}

void Okno::wyczyscSloty() {
    Kontrolka::wyczyscSloty();
    close = nullptr;
    onDestroy = nullptr;
}

// ---- the runtime's GUI state ----

namespace {
const bool zarejestrowany = [] {
    registerReset([] { Pulpit::instance().reset(); });
    return true;
}();
}  // namespace

Pulpit& Pulpit::instance() {
    static Pulpit p;
    return p;
}

std::vector<std::shared_ptr<Okno>> Pulpit::okna() const { return okna_; }

std::shared_ptr<Okno> Pulpit::oknoNaWierzchu() const {
    for (auto it = okna_.rbegin(); it != okna_.rend(); ++it)
        if ((*it)->isVisible()) return *it;
    return nullptr;
}

int Pulpit::indeks(const Okno& o) const {
    for (std::size_t i = 0; i < okna_.size(); ++i)
        if (okna_[i].get() == &o) return static_cast<int>(i);
    return -1;
}

// Looks for the topmost visible modal window above o. An unregistered window has index -1, so all
// the windows count as above it.
std::shared_ptr<Okno> Pulpit::dialogBlokujacy(const Okno& o) const {
    int io = indeks(o);
    for (int i = static_cast<int>(okna_.size()) - 1; i > io; --i)
        if (okna_[static_cast<std::size_t>(i)]->isVisible() && okna_[static_cast<std::size_t>(i)]->modalne())
            return okna_[static_cast<std::size_t>(i)];
    return nullptr;
}

bool Pulpit::przyjmujeWejscie(const Okno& o) const { return indeks(o) >= 0 && o.isVisible() && !dialogBlokujacy(o); }

// Moves the focus to the control's celFokusu() and returns false, changing nothing, if that target
// cannot take it. Setting it where it already is succeeds without any callback.
bool Pulpit::ustawFokus(const std::shared_ptr<Kontrolka>& k) {
    if (!k) return false;
    auto cel = k->celFokusu();
    if (!cel || cel->isDestroyed() || !cel->widocznaWOknie() || !cel->przyjmujeFokus()) return false;
    auto stary = fokus_.lock();
    if (stary == cel) return true;
    // Stored before the callbacks run, so hasInputFocus() already gives the new answer inside
    // them.
    fokus_ = cel;
    // The window itself is not remembered; otherwise aktywuj, which focuses the window first,
    // would wipe out the control it is about to restore.
    if (auto w = cel->okno(); w && w != cel) w->ostatniFokus_ = cel;
    auto staryCaly = stary ? stary->calePole() : nullptr;
    auto nowyCaly = cel->calePole();
    if (stary && !stary->isDestroyed() && stary->widocznaWOknie()) {
        stary->fokusUtracony();
        // Controls that share one calePole() pass the focus between them without telling the whole
        // field that it lost or gained it.
        if (staryCaly != stary && staryCaly != nowyCaly) staryCaly->fokusUtracony();
    }
    if (nowyCaly != cel && nowyCaly != staryCaly) nowyCaly->setInputFocus();
    cel->setInputFocus();
    return true;
}

void Pulpit::opuscFokus() {
    auto stary = fokus_.lock();
    fokus_.reset();
    if (!stary || stary->isDestroyed() || !stary->widocznaWOknie()) return;
    stary->fokusUtracony();
    auto caly = stary->calePole();
    if (caly != stary) caly->fokusUtracony();
}

void Pulpit::aktywuj(const std::shared_ptr<Okno>& o) {
    if (!o || o->isDestroyed() || !o->isVisible()) return;
    naWierzch(*o);
    ustawFokus(o);
    // If the window did not end up with the focus, for instance because a callback moved it on,
    // that result stands and the remembered control is not restored.
    if (fokus_.lock() != o) return;
    auto r = o->ostatniFokus_.lock();
    if (r && !r->isDestroyed() && r->widocznaWOknie() && r->aktywnaWOknie()) ustawFokus(r);
}

void Pulpit::wyslij(int zdarzenie, const std::shared_ptr<Kontrolka>& cel) {
    if (zdarzenie != ZDARZENIE_ZAMKNIJ) throw RuntimeError("unknown event " + std::to_string(zdarzenie));
    if (!std::dynamic_pointer_cast<Okno>(cel)) throw RuntimeError("a close request goes to a window");
    auto okno = std::static_pointer_cast<Okno>(cel);
    ++okno->zdarzeniaWKolejce_;
    std::weak_ptr<Okno> w = okno;
    kolejka_.push_back([this, w] {
        auto o = w.lock();
        if (!o) return;
        // Delivered, also when the request fails: the window then waits for nothing.
        struct Dostarczone {
            Pulpit& pulpit;
            Okno& okno;
            ~Dostarczone() {
                --okno.zdarzeniaWKolejce_;
                if (okno.isDestroyed()) pulpit.zwolnijGotowe();
            }
        } dostarczone{*this, *o};
        if (!o->isDestroyed()) o->zadanieZamkniecia();
    });
}

void Pulpit::wyslij(std::function<void()> akcja) { kolejka_.push_back(std::move(akcja)); }

void Pulpit::przetworzZdarzenia() {
    long n = 0;
    while (!kolejka_.empty()) {
        // Taken off the queue before it runs, so the action may post more work or empty the queue.
        auto f = std::move(kolejka_.front());
        kolejka_.pop_front();
        f();
        // Ends a chain of actions that keep posting new ones: the 100001st in a single call
        // throws.
        if (++n > 100000) throw RuntimeError("posted events do not settle");
    }
}

void Pulpit::reset() {
    // Callbacks hold the objects they work on; clearing them breaks the cycles.
    for (auto& w : wszystkie_)
        if (auto k = w.lock()) k->wyczyscSloty();
    okna_.clear();
    zniszczone_.clear();
    wszystkie_.clear();
    fokus_.reset();
    kolejka_.clear();
}

void Pulpit::zarejestruj(const std::shared_ptr<Okno>& o) {
    if (indeks(*o) < 0) okna_.push_back(o);
}

void Pulpit::naWierzch(const Okno& o) {
    int i = indeks(o);
    if (i < 0 || i == static_cast<int>(okna_.size()) - 1) return;
    auto w = okna_[static_cast<std::size_t>(i)];
    okna_.erase(okna_.begin() + i);
    okna_.push_back(w);
}

void Pulpit::aktywujPoZamknieciu() {
    // The window below gets the focus back once the callback that closed the top one has returned.
    wyslij([this] {
        auto top = oknoNaWierzchu();
        if (!top) return;
        auto f = fokus();
        if (f && top->zawiera(f.get())) return;
        aktywuj(top);
    });
}

void Pulpit::zniszczono(Okno& o, bool mialFokus) {
    int i = indeks(o);
    if (i < 0) return;
    bool nadNimWidoczne = false;
    for (std::size_t j = static_cast<std::size_t>(i) + 1; j < okna_.size(); ++j)
        if (okna_[j]->isVisible()) nadNimWidoczne = true;
    bool naWierzchu = o.pokazane() && !nadNimWidoczne;
    zniszczone_.push_back(okna_[static_cast<std::size_t>(i)]);
    okna_.erase(okna_.begin() + i);
    if (mialFokus || naWierzchu) aktywujPoZamknieciu();
    zwolnijGotowe();
}

void Pulpit::zwolnijGotowe() {
    // The windows go once they are out of the list: one that ends may not find the list half done.
    std::vector<std::shared_ptr<Okno>> gotowe;
    for (auto it = zniszczone_.begin(); it != zniszczone_.end();) {
        if ((*it)->zdarzeniaWKolejce_ > 0) {
            ++it;
            continue;
        }
        gotowe.push_back(std::move(*it));
        it = zniszczone_.erase(it);
    }
}

void Pulpit::schowano(Okno& o, bool mialFokus) {
    int i = indeks(o);
    bool nadNimWidoczne = false;
    // The test of i keeps an unregistered window, with index -1, from counting any window as above
    // it.
    for (std::size_t j = static_cast<std::size_t>(i) + 1; i >= 0 && j < okna_.size(); ++j)
        if (okna_[j]->isVisible()) nadNimWidoczne = true;
    if (mialFokus || !nadNimWidoczne) aktywujPoZamknieciu();
}

void Pulpit::utracilFokus(const Kontrolka& k) {
    auto f = fokus_.lock();
    if (f && k.zawiera(f.get())) fokus_.reset();
}

void Pulpit::sledz(const std::shared_ptr<Kontrolka>& k) {
    // Expired entries are swept only when the size is a power of two above 256, first at 512, so
    // the cost of the sweep is spread over many additions.
    if (wszystkie_.size() > 256 && (wszystkie_.size() & (wszystkie_.size() - 1)) == 0)
        std::erase_if(wszystkie_, [](const std::weak_ptr<Kontrolka>& w) { return w.expired(); });
    wszystkie_.push_back(k);
}

void wyslijZdarzenie(int zdarzenie, const std::shared_ptr<Kontrolka>& cel) {
    Pulpit::instance().wyslij(zdarzenie, cel);
}

void STABLEEVENTS() { Pulpit::instance().przetworzZdarzenia(); }

bool ustawFokus(const std::shared_ptr<Kontrolka>& k) { return Pulpit::instance().ustawFokus(k); }

std::shared_ptr<Kontrolka> fokus() { return Pulpit::instance().fokus(); }
