// The core library's module base, network flag, multi-user sections and window settings store.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/okna/core_typy.h"
#include "host/runtime/value.h"

// A module of the host: registered under its name by `init`.
class Modul : public Obiekt {
public:
    std::string nazwaKlasy() const override { return "Modul"; }
    static std::shared_ptr<Modul> nowy(const std::string& nazwa);
    void init(const std::string& nazwa);
    const std::string& nazwaModulu() const { return nazwa_; }
    // The names registered since the host was reset, in order.
    static const std::vector<std::string>& zarejestrowane();

private:
    std::string nazwa_;
};

// Whether the host runs as the network version (false unless a test or the demo sets it).
struct SIEC {
    static bool wersjaSieciowa();
    static void ustawWersjeSieciowa(bool tak);
};

// Named multi-user sections of the current session (workstation). A section has one holder: `wejdz`
// is refused while another session holds it, and also while another holder of this session does
// (`wlasciciel`: the window that holds it; nothing for code that holds it for one operation). The
// holder's entries are counted, and it leaves the section with its last `opusc`.
struct SEKCJASIECIOWA {
    static bool wejdz(const std::string& nazwa, const Obiekt* wlasciciel = nullptr);
    static void opusc(const std::string& nazwa, const Obiekt* wlasciciel = nullptr);
    // Whether the current session holds the section, whoever holds it here.
    static bool trzymana(const std::string& nazwa);
};

// A multi-user section held while the guard lives, for its holder; `weszla` tells whether it was
// entered. The guard leaves only its own entry: a section that the holder held already stays held.
class SekcjaSieciowa {
public:
    explicit SekcjaSieciowa(std::string nazwa, const Obiekt* wlasciciel = nullptr)
        : nazwa_(std::move(nazwa)), wlasciciel_(wlasciciel), weszla_(SEKCJASIECIOWA::wejdz(nazwa_, wlasciciel_)) {}
    ~SekcjaSieciowa() { opusc(); }
    SekcjaSieciowa(const SekcjaSieciowa&) = delete;
    SekcjaSieciowa& operator=(const SekcjaSieciowa&) = delete;
    bool weszla() const { return weszla_; }
    explicit operator bool() const { return weszla_; }
    const std::string& nazwa() const { return nazwa_; }
    void opusc() {
        if (weszla_) SEKCJASIECIOWA::opusc(nazwa_, wlasciciel_);
        weszla_ = false;
    }

private:
    std::string nazwa_;
    const Obiekt* wlasciciel_;
    bool weszla_;
};

// Window settings under a key, kept in memory until the host is reset.
struct UstawieniaOkna {
    Rozmiar rozmiar;
    std::vector<int> szerokosciKolumn;
};
std::optional<UstawieniaOkna> zapisaneUstawieniaOkna(const std::string& klucz);
void zapiszUstawieniaOkna(const std::string& klucz, UstawieniaOkna ustawienia);
