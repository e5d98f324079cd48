// The runtime's classes: each class object is made once, under the class lock, on first request.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "host/runtime/value.h"

// A class as the runtime knows it: its name and how `new` makes an object (then runs its init).
class Klasa {
public:
    using Fabryka = std::function<std::shared_ptr<Obiekt>(const ValueList&)>;
    Klasa(std::string nazwa, Fabryka fabryka) : nazwa_(std::move(nazwa)), fabryka_(std::move(fabryka)) {}
    const std::string& nazwa() const { return nazwa_; }
    std::shared_ptr<Obiekt> nowy(const ValueList& args) const { return fabryka_(args); }

private:
    std::string nazwa_;
    Fabryka fabryka_;
};

// Gives the class of that name, making it with `make` on the first request only.
const Klasa& klasaRuntime(const std::string& nazwa, const std::function<std::unique_ptr<Klasa>()>& make);
// How many times a class was made (once, whatever the number of requests and threads).
int ileRazyUtworzono(const std::string& nazwa);

class TabelaCzlonkow;

// Classes of the host's own libraries that a host program can make by name, as it makes the module's:
// each library registers its classes when it is loaded. `klasaBiblioteki` takes the name in upper case
// and answers nullptr for a name no library registered.
void zarejestrujKlaseBiblioteki(const std::string& nazwa, const TabelaCzlonkow& (*tabela)());
const Klasa* klasaBiblioteki(const std::string& nazwaWielkimi);
// The names of the classes the libraries registered, as they spell them.
std::vector<std::string> nazwyKlasBibliotek();
