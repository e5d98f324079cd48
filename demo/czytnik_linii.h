// Where the shell's lines come from: a script, a pipe, or a person at a terminal. At a terminal the
// lines are edited and kept in a history of commands (libedit) when the program was built with it.
#pragma once

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

class CzytnikLinii {
public:
    virtual ~CzytnikLinii() = default;
    // The next line, after showing the prompt (when there is one); nothing at the end of the input.
    virtual std::optional<std::string> czytaj(const std::string& zacheta) = 0;
    // A command the person may call back with the arrow keys.
    virtual void zapamietaj(const std::string&) {}

    // Lines read as they are, the prompt shown on `wyjscie` when there is one.
    static std::unique_ptr<CzytnikLinii> zeStrumienia(std::istream& wejscie, std::ostream* wyjscie);
    // The terminal of standard input: line editing and history where the build has them, else as
    // `zeStrumienia` on standard input and output.
    static std::unique_ptr<CzytnikLinii> zTerminala();
};
