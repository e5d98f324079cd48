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
};

// Window settings under a key, kept in memory until the host is reset.
struct UstawieniaOkna {
    Rozmiar rozmiar;
    std::vector<int> szerokosciKolumn;
};
std::optional<UstawieniaOkna> zapisaneUstawieniaOkna(const std::string& klucz);
void zapiszUstawieniaOkna(const std::string& klucz, UstawieniaOkna ustawienia);
