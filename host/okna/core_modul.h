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

// Named multi-user sections of the current session (workstation): `wejdz` is refused while
// another session holds the section; a session's second entry does not stack.
struct SEKCJASIECIOWA {
    static bool wejdz(const std::string& nazwa);
    static void opusc(const std::string& nazwa);
    // Whether the current session holds the section.
    static bool trzymana(const std::string& nazwa);
};

// A multi-user section held while the guard lives; `weszla` tells whether it was entered (another
// session holding it refuses the entry). Entries do not stack: the guard's end leaves the section
// even when this session held it already.
class SekcjaSieciowa {
public:
    explicit SekcjaSieciowa(std::string nazwa) : nazwa_(std::move(nazwa)), weszla_(SEKCJASIECIOWA::wejdz(nazwa_)) {}
    ~SekcjaSieciowa() { opusc(); }
    SekcjaSieciowa(const SekcjaSieciowa&) = delete;
    SekcjaSieciowa& operator=(const SekcjaSieciowa&) = delete;
    bool weszla() const { return weszla_; }
    explicit operator bool() const { return weszla_; }
    void opusc() {
        if (weszla_) SEKCJASIECIOWA::opusc(nazwa_);
        weszla_ = false;
    }

private:
    std::string nazwa_;
    bool weszla_;
};

// Window settings under a key, kept in memory until the host is reset.
struct UstawieniaOkna {
    Rozmiar rozmiar;
    std::vector<int> szerokosciKolumn;
};
std::optional<UstawieniaOkna> zapisaneUstawieniaOkna(const std::string& klucz);
void zapiszUstawieniaOkna(const std::string& klucz, UstawieniaOkna ustawienia);
