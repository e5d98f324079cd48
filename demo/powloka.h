// The shell's session: lines read one after another and run until the input ends or `quit`/`exit`.
// A script (a file or a pipe) has each command echoed before what it shows, a question answered only
// by an `answer` before it, and fails (exit code 1) when any command failed. A person at a terminal
// gets a prompt, is asked each question that no `answer` foresaw, and a mistyped command only says so.
#pragma once

#include <iosfwd>
#include <string>

class CzytnikLinii;
class Interpreter;

class Powloka {
public:
    Powloka(Interpreter& interpreter, CzytnikLinii& wejscie, std::ostream& wyjscie, bool interaktywna, bool cicha);
    ~Powloka();
    Powloka(const Powloka&) = delete;
    Powloka& operator=(const Powloka&) = delete;

    // The exit code of the session.
    int uruchom();

private:
    // A question put to the person: Tak or Nie, asked again until it is one of them.
    bool zapytaj(const std::string& pytanie);

    Interpreter& interpreter_;
    CzytnikLinii& wejscie_;
    std::ostream& wyjscie_;
    bool interaktywna_;
    bool cicha_;
};
