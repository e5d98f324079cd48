/*
 * Turns an expression text into a tree of nodes and evaluates that tree against the current
 * record. Parser reads one token ahead and descends from .OR. through .AND., negation, comparison,
 * sums and products to single operands, each level building nodes that own their children. Parsing
 * touches no record; fields and registered functions are looked up only when oblicz() runs, so one
 * parsed tree serves many rows. The function table is shared by the whole process and guarded by a
 * mutex. Syntax errors surface while parsing, type errors and unknown functions during evaluation.
 */
#include "host/core_blokpola.h"

#include <cctype>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>

#include "host/tables.h"

namespace {

// A static local is built on first use, so a function can be registered from another file's static
// initialiser whatever the order of initialisation.
std::map<std::string, std::function<Value(const ValueList&)>>& funkcje() {
    static std::map<std::string, std::function<Value(const ValueList&)>> f;
    return f;
}

std::mutex& zamekFunkcji() {
    static std::mutex m;
    return m;
}

// ---- the expression tree ----

struct Wezel {
    virtual ~Wezel() = default;
    virtual Value oblicz() const = 0;
};
using W = std::unique_ptr<Wezel>;

struct Stala : Wezel {
    Value v;
    explicit Stala(Value x) : v(std::move(x)) {}
    Value oblicz() const override { return v; }
};

// Reads the field anew at each evaluation, so the result follows the record pointer.
struct PoleRekordu : Wezel {
    std::string nazwa;
    explicit PoleRekordu(std::string n) : nazwa(std::move(n)) {}
    Value oblicz() const override { return FieldGet(nazwa); }
};

// Evaluates only the branch chosen. IF(X=0, 0, 1/X) gives 0 for X = 0 and does not reach the
// division.
struct Jezeli : Wezel {
    W warunek, tak, nie;
    Value oblicz() const override { return warunek->oblicz().logical() ? tak->oblicz() : nie->oblicz(); }
};

// Evaluates all its arguments first, from left to right, then tries the built-in names before the
// table. The name is already in upper case, as the parser stores it.
struct Wywolanie : Wezel {
    std::string nazwa;
    std::vector<W> argumenty;
    Value oblicz() const override {
        ValueList a;
        for (const auto& w : argumenty) a.push_back(w->oblicz());
        if (nazwa == "EMPTY") {
            if (a.size() != 1) throw RuntimeError("Empty takes one argument");
            return pustaWartosc(a[0]);
        }
        if (nazwa == "DATE") return Today();
        std::function<Value(const ValueList&)> f;
        {
            // The lock covers only the lookup and the copy. The function runs unlocked, so it may
            // evaluate expressions itself; locking this non-recursive mutex twice in one thread
            // would hang.
            std::lock_guard<std::mutex> l(zamekFunkcji());
            auto it = funkcje().find(nazwa);
            if (it == funkcje().end()) throw RuntimeError("unknown function " + nazwa + " in an expression");
            f = it->second;
        }
        return f(a);
    }
};

struct Nie : Wezel {
    W x;
    Value oblicz() const override { return !x->oblicz().logical(); }
};

// Serves both operators: i is true for .AND. and false for .OR.
struct Logiczne : Wezel {
    bool i = true;
    W a, b;
    Value oblicz() const override {
        bool l = a->oblicz().logical();
        // Stops at a left side that settles the result: false for .AND., true for .OR. The right
        // side is then not evaluated, so it may hold something valid only under the left
        // condition.
        if (i ? !l : l) return l;
        return b->oblicz().logical();
    }
};

// Nil equals only nil and is compared before the types, so testing a value against nil does not
// throw. Other values of different types do throw. Trailing spaces do not count in texts: "AB  "
// equals "AB".
bool rowne(const Value& a, const Value& b) {
    if (a.isNil() || b.isNil()) return a.isNil() && b.isNil();
    if (a.typeLetter() != b.typeLetter())
        throw RuntimeError(std::string("cannot compare ") + a.typeLetter() + " with " + b.typeLetter());
    if (a.isText()) return trimRight(a.text()) == trimRight(b.text());
    return a == b;
}

// Unlike equality, ordering refuses nil even against nil. Texts are compared without their
// trailing spaces, as in rowne.
bool mniejsze(const Value& a, const Value& b) {
    if (a.typeLetter() != b.typeLetter() || a.isNil())
        throw RuntimeError(std::string("cannot order ") + a.typeLetter() + " and " + b.typeLetter());
    if (a.isText()) return trimRight(a.text()) < trimRight(b.text());
    return mniejszaWartosc(a, b);
}

struct Porownanie : Wezel {
    std::string op;
    W a, b;
    Value oblicz() const override {
        Value x = a->oblicz(), y = b->oblicz();
        if (op == "==" || op == "=") return rowne(x, y);
        if (op == "!=" || op == "<>" || op == "#") return !rowne(x, y);
        if (op == "<") return mniejsze(x, y);
        if (op == ">") return mniejsze(y, x);
        // The remaining orderings are built from "less than" alone: a <= b is "not b < a", so 3 <=
        // 3 holds because 3 < 3 is false. The last return serves >=.
        if (op == "<=") return !mniejsze(y, x);
        return !mniejsze(x, y);
    }
};

struct Dzialanie : Wezel {
    char op;
    W a, b;
    Value oblicz() const override {
        Value x = a->oblicz(), y = b->oblicz();
        if (x.isNumber() && y.isNumber()) {
            double p = x.number(), q = y.number();
            switch (op) {
            case '+': return p + q;
            case '-': return p - q;
            case '*': return p * q;
            // Division comes here, as the parser creates this node only for + - * and /.
            default:
                if (q == 0) throw RuntimeError("division by zero in an expression");
                return p / q;
            }
        }
        if (op == '+' && x.isText() && y.isText()) return x.text() + y.text();
        // Days are whole: adding 1.6 to a date moves it by 2 days. A number may stand on either
        // side of the plus, but only to the right of a minus.
        if (op == '+' && x.isDate() && y.isNumber()) return x.date() + std::lround(y.number());
        if (op == '+' && x.isNumber() && y.isDate()) return y.date() + std::lround(x.number());
        if (op == '-' && x.isDate() && y.isDate()) return static_cast<double>(x.date() - y.date());
        if (op == '-' && x.isDate() && y.isNumber()) return x.date() - std::lround(y.number());
        throw RuntimeError(std::string("cannot compute ") + x.typeLetter() + " " + op + " " + y.typeLetter());
    }
};

struct Przeciwna : Wezel {
    W x;
    Value oblicz() const override { return -x->oblicz().number(); }
};

// ---- the parser ----

class Parser {
public:
    // Loads the first token, since every parsing method expects the current token to be ready in
    // rodzaj_ and tekst_.
    explicit Parser(const std::string& t) : t_(t) { nastepny(); }

    W calosc() {
        W w = lub();
        // Text left after a complete expression is an error; otherwise "A B" would quietly mean
        // just A.
        if (rodzaj_ != Koniec) blad("unexpected " + tekst_);
        return w;
    }

private:
    enum Rodzaj { Koniec, Liczba, Tekst, Nazwa, Znak };

    [[noreturn]] void blad(const std::string& co) const { throw RuntimeError("expression \"" + t_ + "\": " + co); }

    // Moves to the next token: rodzaj_ gets its kind, tekst_ its content, and p_ stops just behind
    // it. The old tekst_ is lost, so callers copy what they need first.
    void nastepny() {
        while (p_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[p_]))) ++p_;
        tekst_.clear();
        if (p_ >= t_.size()) {
            rodzaj_ = Koniec;
            return;
        }
        char c = t_[p_];
        if (std::isdigit(static_cast<unsigned char>(c))) {
            std::size_t s = p_;
            auto cyfra = [&](std::size_t i) { return i < t_.size() && std::isdigit(static_cast<unsigned char>(t_[i])); };
            while (cyfra(p_)) ++p_;
            // "1.AND." is the number 1 followed by .AND.
            if (p_ < t_.size() && t_[p_] == '.' && cyfra(p_ + 1)) {
                ++p_;
                while (cyfra(p_)) ++p_;
            }
            tekst_ = t_.substr(s, p_ - s);
            rodzaj_ = Liczba;
            return;
        }
        if (c == '\'' || c == '"') {
            // There is no escape character: a text ends at the next quote of the kind that opened
            // it. A text holding an apostrophe has to stand in double quotes.
            std::size_t e = t_.find(c, p_ + 1);
            if (e == std::string::npos) blad("unterminated text");
            tekst_ = t_.substr(p_ + 1, e - p_ - 1);
            p_ = e + 1;
            rodzaj_ = Tekst;
            return;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t s = p_;
            while (p_ < t_.size() && (std::isalnum(static_cast<unsigned char>(t_[p_])) || t_[p_] == '_')) ++p_;
            tekst_ = t_.substr(s, p_ - s);
            rodzaj_ = Nazwa;
            return;
        }
        if (c == '.') {
            for (const char* k : {".AND.", ".OR.", ".NOT.", ".T.", ".F."}) {
                std::string kk = k;
                // Compared in upper case, so .and. works too. Near the end of the text substr
                // returns a shorter piece, which simply does not match.
                if (upperPl(t_.substr(p_, kk.size())) == kk) {
                    tekst_ = kk;
                    p_ += kk.size();
                    rodzaj_ = Znak;
                    return;
                }
            }
            blad("unexpected '.'");
        }
        // Pairs are tried before single characters; otherwise "<=" would be read as "<" followed
        // by a stray "=".
        for (const char* z : {"==", "!=", "<>", "<=", ">="}) {
            if (t_.compare(p_, 2, z) == 0) {
                tekst_ = z;
                p_ += 2;
                rodzaj_ = Znak;
                return;
            }
        }
        if (std::string("=<>#+-*/!(),").find(c) != std::string::npos) {
            tekst_ = std::string(1, c);
            ++p_;
            rodzaj_ = Znak;
            return;
        }
        blad(std::string("unexpected '") + c + "'");
    }

    bool jest(const char* znak) const { return rodzaj_ == Znak && tekst_ == znak; }
    void oczekuj(const char* znak) {
        if (!jest(znak)) blad(std::string("expected ") + znak);
        nastepny();
    }

    // The loosest level. The loop hangs the tree built so far on the left of each new node, so
    // evaluation runs from left to right.
    W lub() {
        W w = i();
        while (jest(".OR.")) {
            nastepny();
            auto l = std::make_unique<Logiczne>();
            l->i = false;
            l->a = std::move(w);
            l->b = i();
            w = std::move(l);
        }
        return w;
    }

    W i() {
        W w = nie();
        while (jest(".AND.")) {
            nastepny();
            auto l = std::make_unique<Logiczne>();
            l->a = std::move(w);
            l->b = nie();
            w = std::move(l);
        }
        return w;
    }

    // Negation binds looser than comparison: !A = B means !(A = B). It calls itself, so repeated
    // negations are accepted.
    W nie() {
        if (jest("!") || jest(".NOT.")) {
            nastepny();
            auto n = std::make_unique<Nie>();
            n->x = nie();
            return n;
        }
        return porownanie();
    }

    // Takes at most one comparison. In 1 < 2 < 3 the second sign is left over and calosc() reports
    // it as unexpected.
    W porownanie() {
        W w = suma();
        for (const char* op : {"==", "=", "!=", "<>", "#", "<=", ">=", "<", ">"}) {
            if (jest(op)) {
                nastepny();
                auto p = std::make_unique<Porownanie>();
                p->op = op;
                p->a = std::move(w);
                p->b = suma();
                return p;
            }
        }
        return w;
    }

    // Groups to the left: 10 - 4 - 3 is (10 - 4) - 3, which is 3, not 9.
    W suma() {
        W w = iloczyn();
        while (jest("+") || jest("-")) {
            // Copied before nastepny() overwrites tekst_.
            char op = tekst_[0];
            nastepny();
            auto d = std::make_unique<Dzialanie>();
            d->op = op;
            d->a = std::move(w);
            d->b = iloczyn();
            w = std::move(d);
        }
        return w;
    }

    W iloczyn() {
        W w = jednoargumentowe();
        while (jest("*") || jest("/")) {
            char op = tekst_[0];
            nastepny();
            auto d = std::make_unique<Dzialanie>();
            d->op = op;
            d->a = std::move(w);
            d->b = jednoargumentowe();
            w = std::move(d);
        }
        return w;
    }

    // Binds tighter than * and /, and each factor goes through here, so 2 * -3 parses and gives
    // -6.
    W jednoargumentowe() {
        if (jest("-")) {
            nastepny();
            auto p = std::make_unique<Przeciwna>();
            p->x = jednoargumentowe();
            return p;
        }
        return podstawowe();
    }

    W podstawowe() {
        if (rodzaj_ == Liczba) {
            double v = std::stod(tekst_);
            nastepny();
            return std::make_unique<Stala>(v);
        }
        if (rodzaj_ == Tekst) {
            std::string v = tekst_;
            nastepny();
            return std::make_unique<Stala>(v);
        }
        if (jest(".T.") || jest(".F.")) {
            bool v = jest(".T.");
            nastepny();
            return std::make_unique<Stala>(v);
        }
        if (jest("(")) {
            nastepny();
            W w = lub();
            oczekuj(")");
            return w;
        }
        if (rodzaj_ == Nazwa) {
            std::string nazwa = tekst_;
            nastepny();
            // A name without a bracket is a field, even one spelled like a function, and keeps its
            // case as written.
            if (!jest("(")) return std::make_unique<PoleRekordu>(nazwa);
            nastepny();
            std::vector<W> argumenty;
            // An empty list is allowed, as DATE() needs.
            if (!jest(")")) {
                argumenty.push_back(lub());
                while (jest(",")) {
                    nastepny();
                    argumenty.push_back(lub());
                }
            }
            oczekuj(")");
            std::string n = upperPl(nazwa);
            // IF gets a node of its own because an ordinary call would evaluate both branches. Its
            // argument count is checked while parsing, that of EMPTY only at evaluation.
            if (n == "IF" || n == "IIF") {
                if (argumenty.size() != 3) blad("IF takes three arguments");
                auto j = std::make_unique<Jezeli>();
                j->warunek = std::move(argumenty[0]);
                j->tak = std::move(argumenty[1]);
                j->nie = std::move(argumenty[2]);
                return j;
            }
            auto w = std::make_unique<Wywolanie>();
            w->nazwa = n;
            w->argumenty = std::move(argumenty);
            return w;
        }
        blad(rodzaj_ == Koniec ? "unexpected end" : "unexpected " + tekst_);
    }

    std::string t_;
    std::size_t p_ = 0;
    Rodzaj rodzaj_ = Koniec;
    std::string tekst_;
};

// Accepts A1 and _X, but not 1A, A+B or empty text, which then go to the parser.
bool samaNazwa(const std::string& t) {
    if (t.empty() || !(std::isalpha(static_cast<unsigned char>(t[0])) || t[0] == '_')) return false;
    for (char c : t)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
    return true;
}

}  // namespace

BlokKolumny BLOKPOLA(const std::string& poleLubWyrazenie, const std::string&) {
    std::string t = trim(poleLubWyrazenie);
    if (samaNazwa(t)) return [t] { return FieldGet(t); };
    // Shared ownership keeps the lambda copyable, which a captured unique_ptr would prevent.
    // Copies share one tree, which evaluation does not change.
    std::shared_ptr<Wezel> w = Parser(t).calosc();
    return [w] { return w->oblicz(); };
}

// The tree is a temporary, freed once the result has been returned.
Value obliczWyrazenie(const std::string& wyrazenie) { return Parser(wyrazenie).calosc()->oblicz(); }

void zarejestrujFunkcjeWyrazen(const std::string& nazwa, std::function<Value(const ValueList&)> funkcja) {
    std::lock_guard<std::mutex> l(zamekFunkcji());
    // The upper-case key matches the names the parser stores. Registering a name again replaces
    // its function; IF, IIF, EMPTY and DATE are handled before the table, so entries under those
    // names are not reached.
    funkcje()[upperPl(nazwa)] = std::move(funkcja);
}
