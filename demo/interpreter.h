// The demo host's script language: one command per line, acting on the module as a user would.
#pragma once

#include <chrono>
#include <functional>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "host/runtime/classes.h"
#include "host/runtime/value.h"

class Interpreter {
public:
    // Calls the module's class function of that upper-case name. Sets `exported` to false when the
    // library has no such function; answers nullptr for a class that is not built yet.
    using ClassLookup = std::function<const Klasa*(const std::string& upperName, bool& exported)>;

    Interpreter(std::ostream& out, ClassLookup lookup);

    // Runs one line; false when the line failed (a bad command or a failed expectation).
    bool run(const std::string& line, int lineNumber);
    void setPrintWindows(bool v) { printWindows_ = v; }
    int failures() const { return failures_; }
    // `quit` or `exit` was given.
    bool zakonczona() const { return koniec_; }
    // How long an sql query may run (10 s unless set).
    void setSqlTimeout(std::chrono::milliseconds t) { czasSql_ = t; }

private:
    using Args = std::vector<std::string>;
    // A command of the shell: its name, its form, what it does, how many words it needs at least,
    // whether it acts on the windows (the active window is printed after it), and its work.
    struct Polecenie {
        const char* nazwa;
        const char* skladnia;
        const char* opis;
        std::size_t slowa;
        bool dziala;
        void (*wykonaj)(Interpreter&, const Args&);
    };
    static const std::vector<Polecenie>& polecenia();
    static void gui(Interpreter&, const Args& a);
    void dispatch(const Args& a);
    Value parseValue(const std::string& token) const;
    ValueList parseValues(const Args& a, std::size_t from) const;
    std::shared_ptr<Obiekt> object(const std::string& name) const;
    // The class of the module (or, unless only entry windows are meant, of a host library) that a name
    // gives; an unknown name is refused with the nearest known ones.
    const Klasa& classNamed(const std::string& name, bool tylkoOknaWejsciowe) const;
    void help();
    void open(const Args& a);
    void printActive();
    void expect(const Args& a);
    void sql(const std::string& query);
    void insert(const Args& a);
    void listFiles();
    void fail(const std::string& what);

    std::ostream& out_;
    ClassLookup lookup_;
    std::map<std::string, Value> objects_;
    bool printWindows_ = true;
    int failures_ = 0;
    int line_ = 0;
    std::size_t messagesSeen_ = 0;  // message boxes shown before the last action
    std::size_t wydrukiSeen_ = 0;   // printing requests made before it
    bool koniec_ = false;
    bool bezWidoku_ = false;  // the acting command acted on nothing
    std::chrono::milliseconds czasSql_{10000};
    long sqlRows_ = -1;  // rows the last sql command found; -1 before the first
};

// Splits a line into words; texts in double quotes are one word (a quote inside is written \").
std::vector<std::string> splitWords(const std::string& line);
