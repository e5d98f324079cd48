/*
 * Runs a session as a loop in which each line goes from the reader to the interpreter, until the
 * interpreter reports the end or the input runs out. While a command runs, a question it raises
 * comes back through the callback set in the constructor and is answered from the same reader, so
 * commands and answers share one input.
 */
#include "demo/powloka.h"

#include <ostream>
#include <string>

#include "demo/czytnik_linii.h"
#include "demo/interpreter.h"
#include "host/runtime/messages.h"
#include "host/runtime/value.h"

Powloka::Powloka(Interpreter& interpreter, CzytnikLinii& wejscie, std::ostream& wyjscie, bool interaktywna, bool cicha)
    : interpreter_(interpreter), wejscie_(wejscie), wyjscie_(wyjscie), interaktywna_(interaktywna), cicha_(cicha) {
    if (interaktywna_) Messages::instance().setAsk([this](const std::string& p) { return zapytaj(p); });
}

Powloka::~Powloka() {
    // The callback captures this, so leaving it registered would let a later question call into a
    // destroyed object.
    if (interaktywna_) Messages::instance().setAsk(nullptr);
}

bool Powloka::zapytaj(const std::string& pytanie) {
    wyjscie_ << "[Pytanie] " << pytanie << "\n";
    for (;;) {
        const auto odpowiedz = wejscie_.czytaj("Tak czy Nie (t/n)? ");
        // The input ended: nothing was agreed to.
        if (!odpowiedz) return false;
        // " TAK " counts as "tak"; an empty line matches neither list and is asked again.
        const std::string o = lowerPl(trim(*odpowiedz));
        if (o == "t" || o == "tak" || o == "y" || o == "yes") return true;
        if (o == "n" || o == "nie" || o == "no") return false;
    }
}

int Powloka::uruchom() {
    if (interaktywna_) wyjscie_ << "Type help for the commands; quit, exit or Ctrl-D leaves.\n";
    int n = 0;
    while (!interpreter_.zakonczona()) {
        const auto linia = wejscie_.czytaj(interaktywna_ ? "abonament> " : "");
        if (!linia) {
            if (interaktywna_) wyjscie_ << "\n";
            break;
        }
        // Blank and comment lines count too, so n is the line's position in the input, starting at
        // 1.
        ++n;
        if (interaktywna_)
            wejscie_.zapamietaj(*linia);
        else if (!cicha_ && !linia->empty() && (*linia)[0] != '#')
            // Read from a file or a pipe, each command is echoed before what it shows, as a user sees it.
            wyjscie_ << "> " << *linia << "\n";
        interpreter_.run(*linia, n);
    }
    if (interaktywna_ || interpreter_.failures() == 0) return 0;
    wyjscie_ << interpreter_.failures() << " command(s) failed\n";
    return 1;
}
