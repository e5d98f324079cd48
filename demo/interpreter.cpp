/*
 * Runs the shell's command language one line at a time. run splits the line into words; dispatch
 * finds the first word in the command table, checks the number of words and calls the handler;
 * errors come back to run, which prints them with the line number and counts a failure. Quoted
 * words carry a leading \x01 mark from splitWords until bare strips it or parseValue takes the
 * word as text. A command that acts first notes the lengths of the message and printout logs, so
 * that printing and a later expect look only at what is new. Objects made by open and new stay
 * stored by name for later lines.
 */
#include "demo/interpreter.h"

#include <algorithm>
#include <filesystem>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "demo/gui_commands.h"
#include "demo/podobne.h"
#include "host/biblioteki/Wydruki.h"
#include "host/okna/core_modul.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"

namespace {

// The cast to unsigned char is needed because toupper is undefined for the negative values that a
// plain char can hold.
std::string upperAscii(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// The window commands throw a separate type of the same name; run catches both through
// std::exception.
struct CommandError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// n counts the command word too: a command with one argument needs 2. The handlers index their
// words relying on this check.
void need(const std::vector<std::string>& a, std::size_t n, const char* usage) {
    if (a.size() < n) throw CommandError(std::string("usage: ") + usage);
}

// The module's entry windows, as the host's menu opens them.
struct OknoWejsciowe {
    const char* klasa;
    const char* opis;
};
// The order here is the order in which open prints the list. The class names also serve as
// suggestions for a mistyped one; whether a class can be made is decided by lookup_, not by this
// table.
constexpr OknoWejsciowe OKNA_WEJSCIOWE[] = {
    {"ZestawienieSzablonowFaktur", "the invoice templates: make, change, print, delete, issue an invoice"},
    {"ZestawienieAbonamentow", "the subscriptions: make, change, print, delete, run"},
    {"ZestawienieZaleglychAbonamentow", "every subscription's next run date, the late ones coloured; run them"},
    {"HistoriaAbonamentu", "the invoices that runs issued; open one, delete an entry"},
};

std::vector<std::string> oknaWejsciowe() {
    std::vector<std::string> out;
    for (const auto& o : OKNA_WEJSCIOWE) out.emplace_back(o.klasa);
    return out;
}

// What the sql command may take and print: a read that runs on holds a read transaction, which
// stops the database's checkpoints, and a huge value or result would flood the terminal.
constexpr std::size_t WIERSZE_SQL = 1000;
constexpr std::size_t DLUGOSC_SQL = 1000000;
// A cell of exactly 200 characters is shown whole; a longer one keeps its first 200 and gains the
// … sign.
constexpr std::size_t ZNAKI_KOMORKI_SQL = 200;

// A date written as YYYY-MM-DD or DD.MM.YYYY; nothing for a word of another shape.
std::optional<Date> data(const std::string& w) {
    // Tests ile characters from position od for digits. The length of 10 is tested before each
    // use, which keeps the range inside w.
    auto cyfry = [&](std::size_t od, std::size_t ile) {
        return std::all_of(w.begin() + static_cast<long>(od), w.begin() + static_cast<long>(od + ile),
                           [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    };
    std::string dzien;
    // 2024-03-05 is rearranged to 05.03.2024, so both spellings reach Date::fromText in one form.
    // The length comes first in the condition because w[4] and w[7] may not exist in a shorter
    // word.
    if (w.size() == 10 && w[4] == '-' && w[7] == '-' && cyfry(0, 4) && cyfry(5, 2) && cyfry(8, 2))
        dzien = w.substr(8, 2) + "." + w.substr(5, 2) + "." + w.substr(0, 4);
    else if (w.size() == 10 && w[2] == '.' && w[5] == '.' && cyfry(0, 2) && cyfry(3, 2) && cyfry(6, 4))
        dzien = w;
    else
        return std::nullopt;
    const Date d = Date::fromText(dzien);
    // A word such as 2024-02-30 has the right shape but names no day. That is an error and not an
    // empty result, so parseValue does not go on to try the word as a number.
    if (d.empty()) throw CommandError("not a date: " + w + " (there is no such day)");
    return d;
}

}  // namespace

// A word ends at white space or before a quote. A # begins a comment only where a word would
// start: a#b is one word, while a #b is the word a and a comment. An empty line or a mere comment
// gives no words.
std::vector<std::string> splitWords(const std::string& line) {
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
        if (i >= line.size() || line[i] == '#') break;
        std::string w;
        if (line[i] == '"') {
            ++i;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '\\' && i + 1 < line.size()) {
                    w += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    closed = true;
                    break;
                } else {
                    w += line[i++];
                }
            }
            if (!closed) throw CommandError("a text is not closed with \"");
            // An empty text "" still yields a word, the mark alone, so it counts as an argument.
            out.push_back("\x01" + w);  // marks a quoted word
        } else {
            // FIELD="a text" splits before the quote, so the text keeps its mark.
            while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != '"')
                w += line[i++];
            out.push_back(w);
        }
    }
    return out;
}

namespace {
bool quoted(const std::string& w) { return !w.empty() && w[0] == '\x01'; }
std::string bare(const std::string& w) { return quoted(w) ? w.substr(1) : w; }
}  // namespace

Interpreter::Interpreter(std::ostream& out, ClassLookup lookup) : out_(out), lookup_(std::move(lookup)) {}

// The first rule that fits wins: quoted text, constants, @ references, lists, dates, and numbers
// last. The mark is tested first, so "5" or "nil" in quotes stays a text, while a bare word that
// fits no rule is an error and never a text.
Value Interpreter::parseValue(const std::string& token) const {
    if (quoted(token)) return Value(bare(token));
    if (token == "true" || token == ".T.") return Value(true);
    if (token == "false" || token == ".F.") return Value(false);
    if (token == "nil") return Value();
    if (!token.empty() && token[0] == '@') {
        // Tested ahead of the stored names, so an object stored as main is not what a plain @main
        // gives.
        if (token == "@main") return ZmiennaPubliczna("GOkno");
        // @NAME.MEMBER: an exported variable of the object, such as a window's drawingArea.
        const auto dot = token.find('.');
        // In @okno.size the dot is at 5, so the name is the 4 characters from position 1, okno,
        // and the member starts at 6. Without a dot the rest of the token is the name.
        auto it = objects_.find(token.substr(1, dot == std::string::npos ? std::string::npos : dot - 1));
        if (it == objects_.end()) throw CommandError("no object named " + token.substr(1));
        if (dot == std::string::npos) return it->second;
        if (!it->second.isObject() || !it->second.object())
            throw CommandError(token.substr(1, dot - 1) + " is no object");
        return it->second.object()->pobierzZmienna(token.substr(dot + 1));
    }
    // {a,b,...}: a list, such as a position or a size.
    if (token.size() >= 2 && token.front() == '{' && token.back() == '}') {
        ValueList list;
        const std::string inside = token.substr(1, token.size() - 2);
        std::size_t from = 0;
        // For {1,2} the inside is 1,2 with length 3: the first pass takes 1 and moves from to 2,
        // the second finds no comma, takes 2 and moves from to 4, which ends the loop. An empty {}
        // gives an empty list, and {1,} fails, because the empty piece after the comma is no
        // value.
        while (!inside.empty() && from <= inside.size()) {
            const std::size_t comma = std::min(inside.find(',', from), inside.size());
            list.push_back(parseValue(inside.substr(from, comma - from)));
            from = comma + 1;
        }
        return Value(std::move(list));
    }
    if (auto d = data(token)) return Value(*d);
    try {
        std::size_t used = 0;
        double n = std::stod(token, &used);
        // The number has to use up the whole token: in 12x stod stops after 2 of 3 characters, and
        // the token is refused.
        if (used == token.size()) return Value(n);
    } catch (const std::exception&) {
    }
    throw CommandError("not a value: " + token + " (texts go in double quotes)");
}

// from skips the words that are not arguments, such as the 3 words of new NAME CLASS. One bad
// value throws, so the handler makes no call with a partial list.
ValueList Interpreter::parseValues(const Args& a, std::size_t from) const {
    ValueList out;
    for (std::size_t i = from; i < a.size(); ++i) out.push_back(parseValue(a[i]));
    return out;
}

// Refuses an unknown name, a stored value of another kind and an empty object alike, so the result
// is never null.
std::shared_ptr<Obiekt> Interpreter::object(const std::string& name) const {
    auto it = objects_.find(name);
    if (it == objects_.end() || !it->second.isObject() || !it->second.object())
        throw CommandError("no object named " + name);
    return it->second.object();
}

// tylkoOknaWejsciowe only narrows the suggestions in the error to the entry windows; it does not
// limit which class is returned.
const Klasa& Interpreter::classNamed(const std::string& name, bool tylkoOknaWejsciowe) const {
    bool exported = false;
    // exported is filled in by the lookup and tells two failures apart: a name with no class
    // function, answered with suggestions, and a function that gave no class.
    const Klasa* k = lookup_(upperAscii(name), exported);
    if (!exported) {
        std::vector<std::string> znane = oknaWejsciowe();
        if (!tylkoOknaWejsciowe)
            for (const std::string& n : nazwyKlasBibliotek()) znane.push_back(n);
        const auto blisko = najblizsze(name, znane, 3);
        throw CommandError("the module has no class function " + upperAscii(name) +
                           (blisko.empty() ? std::string() : "; did you mean " + wCudzyslowach(blisko) + "?") +
                           " (open alone lists the entry windows)");
    }
    if (!k) throw CommandError("the module gives no class " + name);
    return *k;
}

// Counts and prints but does not throw. The caller goes on, and run notices the failure by the
// grown counter.
void Interpreter::fail(const std::string& what) {
    ++failures_;
    out_ << "line " << line_ << ": " << what << "\n";
}

// True means that this line added no failure, whether from an exception or from an unmet expect,
// which merely calls fail. The line number is stored first because fail prints it.
bool Interpreter::run(const std::string& line, int lineNumber) {
    line_ = lineNumber;
    int before = failures_;
    try {
        Args a = splitWords(line);
        if (a.empty()) return true;
        dispatch(a);
    } catch (const std::exception& e) {
        fail(std::string("error: ") + e.what());
    }
    return failures_ == before;
}

void Interpreter::printActive() {
    // Switching printWindows_ off silences the window, the messages and the printouts together;
    // failures still appear, as fail writes to out_ itself.
    if (printWindows_) out_ << gui::activeWindowText();
    // Message boxes shown by the action, in order.
    const auto& log = Messages::instance().log();
    // With messagesSeen_ at 3 and five entries in the log, entries 3 and 4 are printed, the ones
    // added since the command began.
    if (printWindows_)
        for (std::size_t i = messagesSeen_; i < log.size(); ++i) {
            const char* kind = log[i].kind == MessageBox::Failure    ? "Niepowodzenie"
                               : log[i].kind == MessageBox::Question ? "Pytanie"
                                                                     : "Informacja";
            out_ << "[" << kind << "] " << log[i].text;
            if (log[i].kind == MessageBox::Question) out_ << (log[i].answer ? " -> Tak" : " -> Nie");
            out_ << "\n";
        }
    // What the printing library wrote, or why it wrote nothing.
    const auto& wydruki = zleceniaWydruku();
    // Works like the message loop, with a mark of its own, since the two logs grow independently.
    if (printWindows_)
        for (std::size_t i = wydrukiSeen_; i < wydruki.size(); ++i) out_ << "[Wydruk] " << wydruki[i].opis << "\n";
}

const std::vector<Interpreter::Polecenie>& Interpreter::polecenia() {
    using I = Interpreter;
    // An entry holds the name, the usage line, the help text, the least number of words, whether
    // the command acts, and its handler. The table is built once, and help prints it in this
    // order. After an acting command dispatch handles events and prints the window. Other commands
    // leave the message and printout marks alone, so show or files may stand between an action and
    // the expect that checks it.
    static const std::vector<Polecenie> p = {
        {"help", "help", "list the commands", 1, false, [](I& i, const Args&) { i.help(); }},
        {"quit", "quit", "leave the shell (so do exit and Ctrl-D)", 1, false,
         [](I& i, const Args&) { i.koniec_ = true; }},
        {"exit", "exit", "leave the shell", 1, false, [](I& i, const Args&) { i.koniec_ = true; }},
        {"today", "today YYYY-MM-DD|DD.MM.YYYY", "set the clock (the day everything the shell does happens on)", 2,
         false,
         [](I&, const Args& a) {
             const auto d = data(bare(a[1]));
             if (!d) throw CommandError("today takes a date: YYYY-MM-DD or DD.MM.YYYY, found " + bare(a[1]));
             setToday(*d);
         }},
        {"var", "var NAME VALUE", "set a host public variable (RokKsiegowy, Opcje.tabelaBezKoloru, ...)", 3, false,
         [](I& i, const Args& a) { UstawZmiennaPubliczna(bare(a[1]), i.parseValue(a[2])); }},
        {"insert", "insert TABLE FIELD=VALUE ...", "append a record (a text wider than its field is refused)", 2, false,
         [](I& i, const Args& a) { i.insert(a); }},
        {"sql", "sql \"SELECT ...\"",
         "run one query that only reads; texts of fixed width are stored padded with blanks, so compare them "
         "with rtrim(FIELD)='...'; a query is stopped after 10 s, and shows at most 1000 rows",
         2, false, [](I& i, const Args& a) { i.sql(bare(a[1])); }},
        {"open", "open [CLASS]", "open an entry window of the module, as the host's menu does; alone, list them", 1,
         true, [](I& i, const Args& a) { i.open(a); }},
        {"new", "new NAME CLASS [ARG ...]",
         "make an object of the module or of a host library ({w,h}: a list, @NAME.MEMBER: a member)", 3, true,
         [](I& i, const Args& a) {
             const Klasa& k = i.classNamed(bare(a[2]), false);
             // The right side is evaluated before objects_ is touched (C++17), so an object that
             // fails to be made leaves no entry behind. A name used before is given the new
             // object.
             i.objects_[bare(a[1])] = Value(k.nowy(i.parseValues(a, 3)));
         }},
        {"set", "set NAME.MEMBER VALUE", "assign an exported variable of an object", 3, false,
         [](I& i, const Args& a) {
             std::string target = bare(a[1]);
             // The first dot parts object from member: okno.size sets size on the object stored as
             // okno.
             auto dot = target.find('.');
             if (dot == std::string::npos) throw CommandError("usage: set NAME.MEMBER VALUE");
             i.object(target.substr(0, dot))->ustawZmienna(target.substr(dot + 1), i.parseValue(a[2]));
         }},
        {"send", "send NAME METHOD [ARG ...]", "call an exported method of an object", 3, true,
         [](I& i, const Args& a) {
             Value r = i.object(bare(a[1]))->wywolaj(bare(a[2]), i.parseValues(a, 3));
             // Printed by the handler, hence ahead of the window that dispatch shows once events
             // are handled.
             i.out_ << "=> " << r.display() << "\n";
         }},
        {"type", "type \"LABEL\" TEXT",
         "type into a field (#N: field N of the window's field list); dates are typed DD.MM.YYYY", 3, true, gui},
        {"choose", "choose \"LABEL\" \"ITEM\"", "choose an item of a field (an unknown one lists what it offers)", 3,
         true, gui},
        {"tick", "tick \"CAPTION\"", "tick or untick a check box", 2, true, gui},
        {"press", "press \"CAPTION\"|#N",
         "press a button (#N: an icon button by its index in the field list; an unknown caption lists the buttons)", 2,
         true, gui},
        {"key", "key F2..F10|Insert|Delete|Enter|Escape", "press a key", 2, true, gui},
        {"row", "row [N]", "move to row N of the list (N: see below)", 1, true, gui},
        {"pick", "pick [N]", "choose row N of the list, or the current row (N: see below)", 1, true, gui},
        {"sort", "sort N", "sort the list by its column N (a click on the heading)", 2, true, gui},
        {"close", "close", "close the active window", 1, true, gui},
        {"activate", "activate [\"TITLE\"]", "switch to a shown window (away and back: it regains the focus)", 1, true,
         gui},
        {"answer", "answer yes|no",
         "the answer to the next question (a script needs one; at a terminal the shell asks)", 2, false,
         [](I&, const Args& a) {
             std::string v = bare(a[1]);
             if (v != "yes" && v != "no") throw CommandError("usage: answer yes|no");
             // The answer waits in a queue until a question comes, so in a script the line goes
             // before the command that raises the question.
             Messages::instance().queueAnswer(v == "yes");
         }},
        {"show", "show", "print the active window", 1, false,
         [](I& i, const Args&) { i.out_ << gui::activeWindowText(); }},
        {"windows", "windows", "list the open windows and the registered modules", 1, false,
         [](I& i, const Args&) {
             i.out_ << gui::windowList();
             for (const std::string& m : Modul::zarejestrowane()) i.out_ << "module " << m << " registered\n";
         }},
        {"files", "files", "list what was printed or sent", 1, false, [](I& i, const Args&) { i.listFiles(); }},
        {"expect", "expect WHAT ...",
         "check what the user sees: message \"TEXT\", no-message, window \"TITLE\", field \"LABEL\" \"TEXT\", "
         "rows N (of the last sql)",
         2, false, [](I& i, const Args& a) { i.expect(a); }},
    };
    return p;
}

void Interpreter::help() {
    std::size_t szerokosc = 0;
    // A first pass finds the widest usage line, because the padding of the very first entry
    // already depends on it.
    for (const Polecenie& c : polecenia()) szerokosc = std::max(szerokosc, textWidth(c.skladnia));
    for (const Polecenie& c : polecenia()) out_ << "  " << padRight(c.skladnia, szerokosc) << "  " << c.opis << "\n";
    out_ << "Row N counts the list's rows in their present order from its first row (1), not the rows of the page\n"
            "shown; without N, row and pick act on the current row, the one marked >.\n"
            "Texts go in double quotes; # starts a comment. Leave with quit, exit or Ctrl-D.\n";
    // A database in memory leaves nothing behind, so the path is told only for an open one that is
    // kept in a file.
    if (Tables::instance().isOpen() && !Tables::instance().session().inMemory())
        out_ << "What is done stays in " << Tables::instance().session().path() << "; printouts go to "
             << katalogWydrukow().string() << ".\n";
}

void Interpreter::open(const Args& a) {
    if (a.size() < 2) {
        out_ << "The module's entry windows (open CLASS):\n";
        std::size_t szerokosc = 0;
        for (const auto& o : OKNA_WEJSCIOWE) szerokosc = std::max(szerokosc, textWidth(o.klasa));
        for (const auto& o : OKNA_WEJSCIOWE) out_ << "  " << padRight(o.klasa, szerokosc) << "  " << o.opis << "\n";
        // Nothing was acted on: the list stays the last thing shown.
        bezWidoku_ = true;
        return;
    }
    const Klasa& k = classNamed(bare(a[1]), true);
    // The object is stored under the class name as typed, which is the name later commands use for
    // it. Opening the same name again replaces the entry.
    objects_[bare(a[1])] = Value(k.nowy({ZmiennaPubliczna("GOkno")}));
}

void Interpreter::gui(Interpreter&, const Args& a) {
    Args words;
    // Window commands take plain texts, so the marks go here. The command word is passed
    // separately, which shifts the arguments: a[1] here is a[0] there.
    for (std::size_t i = 1; i < a.size(); ++i) words.push_back(bare(a[i]));
    gui::run(a[0], words);
}

void Interpreter::dispatch(const Args& a) {
    const std::string& cmd = a[0];
    const Polecenie* p = nullptr;
    std::vector<std::string> nazwy;
    for (const Polecenie& c : polecenia()) {
        // A command name written in quotes still has its mark and matches no entry; the error then
        // shows it without the mark. The names gathered alongside feed the suggestion.
        if (cmd == c.nazwa) p = &c;
        nazwy.emplace_back(c.nazwa);
    }
    if (!p) {
        const auto blisko = najblizsze(bare(cmd), nazwy, 1);
        throw CommandError("unknown command " + bare(cmd) +
                           (blisko.empty() ? "" : "; did you mean " + blisko[0] + "?") + " (help lists them)");
    }
    need(a, p->slowa, p->skladnia);
    if (!p->dziala) {
        p->wykonaj(*this, a);
        return;
    }
    // Both marks are set before the handler runs. If it throws, event handling and printing are
    // skipped but the marks stay moved, so a following expect message still sees what the failed
    // command raised.
    messagesSeen_ = Messages::instance().log().size();
    wydrukiSeen_ = zleceniaWydruku().size();
    bezWidoku_ = false;
    p->wykonaj(*this, a);
    if (bezWidoku_) return;
    // Pending events are handled before the print, so that the text shows the windows after they
    // have reacted.
    gui::pump();
    printActive();
}

// An unmet expectation is reported through fail, while a malformed one throws; either way run
// counts one failure. Messages are judged from the mark set by the last acting command.
void Interpreter::expect(const Args& a) {
    need(a, 2, "expect message|no-message|window|field|rows ...");
    const std::string what = a[1];
    const auto& log = Messages::instance().log();
    if (what == "message") {
        need(a, 3, "expect message \"TEXT\"");
        std::string want = bare(a[2]);
        // Only the newest message is compared: when an action showed A and then B, expecting B
        // passes and expecting A fails.
        std::string got = log.size() > messagesSeen_ ? log.back().text : "(no message)";
        if (got != want) fail("expected message \"" + want + "\", found \"" + got + "\"");
    } else if (what == "no-message") {
        if (log.size() > messagesSeen_) fail("expected no message, found \"" + log.back().text + "\"");
    } else if (what == "window") {
        need(a, 3, "expect window \"TITLE\"");
        std::string got = gui::activeWindowTitle();
        if (got != bare(a[2])) fail("expected window \"" + bare(a[2]) + "\", found \"" + got + "\"");
    } else if (what == "field") {
        need(a, 4, "expect field \"LABEL\" \"TEXT\"");
        std::string got = gui::fieldText(bare(a[2]));
        // Blanks at the end are ignored on both sides, so a field padded to its width matches the
        // bare text.
        if (trimRight(got) != trimRight(bare(a[3])))
            fail("expected field \"" + bare(a[2]) + "\" to hold \"" + bare(a[3]) + "\", found \"" + got + "\"");
    } else if (what == "rows") {
        need(a, 3, "expect rows N");
        const Value n = parseValue(a[2]);
        if (!n.isNumber()) throw CommandError("expect rows takes a number");
        // A negative count stands for no query so far, which keeps that state apart from a query
        // that found 0 rows.
        if (sqlRows_ < 0) throw CommandError("expect rows follows an sql command");
        // Compared as numbers, so 2.0 fits two rows and 2.5 fits no count.
        if (static_cast<double>(sqlRows_) != n.number())
            fail("expected the last query to find " + a[2] + " row(s), found " + std::to_string(sqlRows_));
    } else {
        throw CommandError("unknown expectation " + what);
    }
}

// What the printing library wrote: printouts, e-mails and envelopes, with their sizes.
void Interpreter::listFiles() {
    namespace fs = std::filesystem;
    const fs::path root = katalogWydrukow();
    std::vector<std::string> lines;
    // Iterating over a missing directory would throw; with this test it is listed as having
    // nothing written.
    if (fs::exists(root))
        for (const auto& e : fs::recursive_directory_iterator(root))
            if (e.is_regular_file())
                lines.push_back(fs::relative(e.path(), root).string() + "  (" + std::to_string(e.file_size()) + " B)");
    // The iterator promises no order, so sorting keeps the listing the same from one call to the
    // next.
    std::sort(lines.begin(), lines.end());
    out_ << root.string() << ":\n";
    for (const auto& l : lines) out_ << "  " << l << "\n";
    if (lines.empty()) out_ << "  (nothing written)\n";
}

void Interpreter::insert(const Args& a) {
    std::string table = bare(a[1]);
    std::vector<std::pair<std::string, Value>> fields;
    for (std::size_t i = 2; i < a.size(); ++i) {
        // FIELD=VALUE, where a quoted value arrives as its own word: FIELD= "text"
        std::string w = bare(a[i]);
        // The first = parts name from value, so a value may contain further = signs.
        auto eq = w.find('=');
        if (eq == std::string::npos) throw CommandError("expected FIELD=VALUE, found " + w);
        std::string field = w.substr(0, eq);
        std::string rest = w.substr(eq + 1);
        Value v;
        // OPIS="a b" arrives as the words OPIS= and a b, so an empty rest means that the value is
        // the next word, and ++i keeps the loop from reading it as a field. An empty text has to
        // be written as "" for the same reason.
        if (rest.empty()) {
            if (i + 1 >= a.size()) throw CommandError("no value for " + field);
            v = parseValue(a[++i]);
        } else {
            v = parseValue(rest);
        }
        fields.emplace_back(field, v);
    }
    // A text is never cut to its field without a word: two names that share their beginning would
    // become one.
    const TableDef& def = Catalogue::instance().get(table);
    // Every field is checked before the table is opened, so an unknown name or an overlong text
    // leaves no record to undo.
    for (const auto& [f, v] : fields) {
        const FieldDef* fd = def.field(f);
        if (!fd) throw CommandError(def.name + " has no field " + f);
        // Blanks at the end do not count: at width 5 the text "abcde  " passes and "abcdef" is
        // refused. Fields of other types are not measured.
        if (fd->type == 'C' && v.isText() && textWidth(trimRight(v.text())) > static_cast<std::size_t>(fd->width))
            throw CommandError("the text for " + fd->name + " is wider than its " + std::to_string(fd->width) +
                               " characters: \"" + v.text() + "\"");
    }
    // The work area selected until now is remembered, because opening the table selects another
    // and later commands expect to find the old one.
    int before = DbSelect();
    OTWORZZBIOR(table);
    try {
        if (!RECAPPEND()) throw CommandError("the table refused the record");
        for (const auto& [f, v] : fields) FieldPut(f, v);
        RECUNLOCK();
        bool failed = NetErr();
        // The record was appended before its fields were filled, so when the write fails it is
        // deleted again.
        if (failed) USUNREKORD();
        ZamknijZbior();
        DbSelect(before);
        if (failed) throw CommandError("the table refused the record (a key that is taken?)");
    } catch (...) {
        if (auto w = Tables::instance().currentOrNull()) w->unlock();
        ZamknijZbior();
        DbSelect(before);
        throw;
    }
}

void Interpreter::sql(const std::string& query) {
    WynikOdczytu wynik;
    try {
        // The limits on time, rows and value length go along with the query, so they apply while
        // it is being read and not just to the printing.
        wynik = Tables::instance().session().odczytaj(query, {czasSql_, WIERSZE_SQL, DLUGOSC_SQL});
    } catch (const RuntimeError& e) {
        throw CommandError(std::string("sql: ") + e.what());
    }
    const std::vector<std::string>& head = wynik.kolumny;
    const int n = static_cast<int>(head.size());
    std::vector<std::vector<std::string>> rows;
    bool uciete = false;
    for (const auto& w : wynik.wiersze) {
        std::vector<std::string> r;
        for (const Value& v : w) {
            std::string t;
            if (v.isNumber()) {
                const double d = v.number();
                // A whole number is shown without decimals and another one with two: 12 stays 12,
                // and 12.5 becomes 12.50. A nil value leaves the cell empty.
                t = d == static_cast<long long>(d) ? StrTrim(d) : trim(Str(d, 0, 2));
            } else if (!v.isNil()) {
                t = trimRight(v.text());
            }
            if (textWidth(t) > ZNAKI_KOMORKI_SQL) {
                t = leftChars(t, ZNAKI_KOMORKI_SQL) + "…";
                uciete = true;
            }
            r.push_back(std::move(t));
        }
        rows.push_back(std::move(r));
    }
    std::vector<std::size_t> width(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        width[i] = textWidth(head[i]);
        // Cells are measured after they were cut, so one huge value cannot stretch its column.
        // Each row must have a cell for every heading, as r[i] is not checked.
        for (const auto& r : rows) width[i] = std::max(width[i], textWidth(r[i]));
    }
    auto line = [&](const std::vector<std::string>& r) {
        std::string s;
        for (int i = 0; i < n; ++i) s += (i ? " | " : "") + padRight(r[i], width[i]);
        // The padding of the last column is dropped, so lines do not end in blanks.
        out_ << trimRight(s) << "\n";
    };
    line(head);
    std::string sep;
    // The joint -+- is as wide as the " | " between cells, which puts each cross under its bar:
    // widths 2 and 3 give ---+----.
    for (int i = 0; i < n; ++i) sep += (i ? "-+-" : "") + std::string(width[i], '-');
    out_ << sep << "\n";
    for (const auto& r : rows) line(r);
    out_ << "(" << wynik.znalezione << (wynik.znalezione == 1 ? " row" : " rows");
    // The count found can exceed the rows fetched: 1500 found with 1000 fetched prints (1500 rows;
    // the first 1000 shown).
    if (rows.size() < wynik.znalezione) out_ << "; the first " << rows.size() << " shown";
    out_ << ")\n";
    if (uciete) out_ << "(values longer than " << ZNAKI_KOMORKI_SQL << " characters are cut at …)\n";
    // Keeps the number found, not the number shown, so after such a query expect rows 1500 holds.
    sqlRows_ = static_cast<long>(wynik.znalezione);
}
