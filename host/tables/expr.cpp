/*
 * Parses a column's text once into a tree of nodes and evaluates that tree at each call of the
 * block made from it. The parser goes down one method per precedence level and builds nodes
 * through make(), which bounds the tree's depth; eval() then walks the tree recursively. Field
 * nodes read through FieldGet, so a result follows the work area and record current at the call,
 * not those at parsing. Host functions are copied from a locked registry into the tree while
 * parsing, so they must be registered first. Bad text and mismatched types both throw
 * RuntimeError.
 */
#include "host/tables/expr.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "host/tables/tables.h"

namespace {

// What an expression may hold, so that neither parsing nor evaluating it can run out of stack and
// every number in it is one that a double holds exactly enough.
constexpr std::size_t MAX_TEXT = 4096;
// Bounds the parser's own recursion. The outermost expression takes one level, so 63 pairs of
// brackets around an operand pass and the 64th fails.
constexpr int MAX_NESTING = 64;
// Needed beside MAX_NESTING because a chain such as A+A+A is parsed by a loop, without nesting,
// yet adds a tree level per operator, and eval() and the destruction of nodes recurse by level. A
// chain of 255 operators over plain operands reaches 256 and passes; one more is refused.
constexpr int MAX_TREE_DEPTH = 256;
// Checked on literals only; the results of + and - may go beyond it.
constexpr double MAX_NUMBER = 1e15;
// Days added to or taken from a date: about ten thousand years.
constexpr double MAX_DAYS = 3660000;

// `kind` decides which other members mean something. The operands are in `args` in the order
// written: for If the condition, the value when true, the value when false.
struct Node {
    enum Kind { Literal, Field, Today, If, Empty, Not, And, Or, Compare, Plus, Minus, Negate, Call } kind;
    Value value;                // Literal
    std::string name;           // Field; the operator of Compare
    FunkcjaWyrazenia function;  // Call
    std::vector<std::unique_ptr<Node>> args;
    // A leaf is 1 and a parent one more than its deepest child: in 1 + 2 - 3 the Plus has 2 and
    // the Minus above it 3.
    int depth = 1;
};
using NodePtr = std::unique_ptr<Node>;

NodePtr make(Node::Kind k, std::vector<NodePtr> args = {}) {
    auto n = std::make_unique<Node>();
    n->kind = k;
    // The depths must be read before `args` is moved into the node below.
    for (const auto& a : args) n->depth = std::max(n->depth, a->depth + 1);
    if (n->depth > MAX_TREE_DEPTH) throw RuntimeError("expression: too long a chain of operations");
    n->args = std::move(args);
    return n;
}

// Collects move-only pointers, which a braced initializer list could not hand over. std::move(n)
// at the call only binds a reference: n is emptied here, after the other operand has been parsed,
// so the order in which arguments are evaluated does not matter.
template <class... A>
std::vector<NodePtr> list(A&&... a) {
    std::vector<NodePtr> v;
    (v.push_back(std::forward<A>(a)), ...);
    return v;
}

bool sameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

struct HostFunction {
    std::size_t arity = 0;
    FunkcjaWyrazenia function;
};

// Keyed by the upper-case name.
std::map<std::string, HostFunction>& hostFunctions() {
    static std::map<std::string, HostFunction> f;
    return f;
}
std::mutex& hostFunctionsLock() {
    static std::mutex m;
    return m;
}

std::string upperWord(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

// From loosest to tightest: .OR., .AND., !, comparison, + and -, unary -, operand. Each method
// leaves i_ just after what it consumed. Since ! stands above comparison, !A == B means !(A == B).
class Parser {
public:
    explicit Parser(const std::string& text) : s_(text) {
        if (s_.size() > MAX_TEXT) throw RuntimeError("expression: the text is too long");
    }

    NodePtr parse() {
        NodePtr n = orExpr();
        // Trailing blanks are fine, anything else is an error: "A B" stops after the field A and
        // fails at position 3.
        blanks();
        if (i_ < s_.size()) fail("unexpected text");
        return n;
    }

private:
    // One level of nesting (brackets, arguments, ! and unary -) for as long as it lives.
    class Nest {
    public:
        explicit Nest(Parser& p) : p_(p) {
            if (++p_.nesting_ > MAX_NESTING) p_.fail("nested too deep");
        }
        ~Nest() { --p_.nesting_; }
        Nest(const Nest&) = delete;
        Nest& operator=(const Nest&) = delete;

    private:
        Parser& p_;
    };

    [[noreturn]] void fail(const std::string& what) const {
        throw RuntimeError("expression: " + what + " at " + std::to_string(i_ + 1) + " in " + s_);
    }

    void blanks() {
        while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
    }

    // Matches a prefix with letter case ignored and moves past it. Blanks are skipped even when
    // the token does not match. i_ never exceeds the size, so the subtraction cannot wrap.
    bool take(std::string_view tok) {
        blanks();
        if (s_.size() - i_ < tok.size() || !sameWord(std::string_view(s_).substr(i_, tok.size()), tok)) return false;
        i_ += tok.size();
        return true;
    }

    void expect(std::string_view tok) {
        if (!take(tok)) fail("'" + std::string(tok) + "' expected");
    }

    NodePtr orExpr() {
        // Brackets and function arguments both come back through here, so this one guard counts
        // them all.
        Nest nest(*this);
        NodePtr n = andExpr();
        while (take(".OR.")) n = make(Node::Or, list(std::move(n), andExpr()));
        return n;
    }

    NodePtr andExpr() {
        NodePtr n = notExpr();
        while (take(".AND.")) n = make(Node::And, list(std::move(n), notExpr()));
        return n;
    }

    NodePtr notExpr() {
        blanks();
        // "!" alone; "!=" is a comparison and cannot start an operand anyway.
        if (i_ < s_.size() && s_[i_] == '!' && !(i_ + 1 < s_.size() && s_[i_ + 1] == '=')) {
            ++i_;
            Nest nest(*this);
            return make(Node::Not, list(notExpr()));
        }
        return compare();
    }

    NodePtr compare() {
        NodePtr n = sum();
        // The two-character operators must come first: were "<" tried before "<=", A<=1 would lose
        // its "<" and fail at the "=". One comparison at most is taken, so A<B<C ends as
        // unexpected text.
        static const char* const ops[] = {"==", "!=", "<=", ">=", "<", ">"};
        for (const char* op : ops)
            if (take(op)) {
                NodePtr c = make(Node::Compare, list(std::move(n), sum()));
                c->name = op;
                return c;
            }
        return n;
    }

    // Groups from the left: 10 - 3 - 2 is (10 - 3) - 2, that is 5.
    NodePtr sum() {
        NodePtr n = unary();
        for (;;) {
            blanks();
            if (take("+"))
                n = make(Node::Plus, list(std::move(n), unary()));
            else if (take("-"))
                n = make(Node::Minus, list(std::move(n), unary()));
            else
                return n;
        }
    }

    NodePtr unary() {
        if (take("-")) {
            Nest nest(*this);
            return make(Node::Negate, list(unary()));
        }
        return primary();
    }

    NodePtr primary() {
        blanks();
        if (i_ >= s_.size()) fail("an operand expected");
        char c = s_[i_];
        if (c == '(') {
            ++i_;
            NodePtr n = orExpr();
            expect(")");
            return n;
        }
        if (c == '\'' || c == '"') {
            // There are no escapes: the text runs to the next quote of the same kind, and the
            // other kind may stand inside it.
            std::size_t end = s_.find(c, i_ + 1);
            if (end == std::string::npos) fail("unclosed text");
            NodePtr n = make(Node::Literal);
            n->value = Value(s_.substr(i_ + 1, end - i_ - 1));
            i_ = end + 1;
            return n;
        }
        if (std::isdigit(static_cast<unsigned char>(c)) ||
            (c == '.' && i_ + 1 < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_ + 1])))) {
            std::size_t b = i_;
            while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
            // A point belongs to the number only when a digit follows, so in N==5.AND.M==1 the
            // number is 5 and .AND. is left for andExpr().
            if (i_ < s_.size() && s_[i_] == '.' && i_ + 1 < s_.size() &&
                std::isdigit(static_cast<unsigned char>(s_[i_ + 1]))) {
                ++i_;
                while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
            }
            const double number = std::strtod(s_.substr(b, i_ - b).c_str(), nullptr);
            // Written as a negation so that whatever is not below the limit fails, including the
            // infinity strtod gives for a very long run of digits.
            if (!(number < MAX_NUMBER)) fail("the number is out of range");
            NodePtr n = make(Node::Literal);
            n->value = Value(number);
            return n;
        }
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            std::size_t b = i_;
            while (i_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[i_])) || s_[i_] == '_')) ++i_;
            std::string name = s_.substr(b, i_ - b);
            // Only the bracket makes a call, so IF without one is a field name. Whether the field
            // exists is not checked here; the name first reaches FieldGet in eval().
            if (!take("(")) {
                NodePtr n = make(Node::Field);
                n->name = name;
                return n;
            }
            return call(name);
        }
        fail("an operand expected");
    }

    NodePtr call(const std::string& name) {
        std::vector<NodePtr> args;
        if (!take(")")) {
            do args.push_back(orExpr());
            while (take(","));
            expect(")");
        }
        auto arity = [&](std::size_t n) {
            if (args.size() != n) fail(name + " takes " + std::to_string(n) + " arguments");
        };
        // The built-in names are tested before the registry, so a host function registered as IF,
        // Empty or Date is not reached.
        if (sameWord(name, "IF")) {
            arity(3);
            return make(Node::If, std::move(args));
        }
        if (sameWord(name, "Empty")) {
            arity(1);
            return make(Node::Empty, std::move(args));
        }
        if (sameWord(name, "Date")) {
            arity(0);
            return make(Node::Today);
        }
        HostFunction f;
        {
            std::lock_guard<std::mutex> g(hostFunctionsLock());
            auto it = hostFunctions().find(upperWord(name));
            if (it == hostFunctions().end()) fail("unknown function " + name);
            // Copied under the lock, so evaluation needs no lock, and registering the name again
            // leaves trees already parsed as they are.
            f = it->second;
        }
        arity(f.arity);
        NodePtr n = make(Node::Call, std::move(args));
        n->function = std::move(f.function);
        return n;
    }

    const std::string& s_;
    std::size_t i_ = 0;
    int nesting_ = 0;
};

[[noreturn]] void typeFail(const char* op, const Value& a, const Value& b) {
    throw RuntimeError(std::string("expression: ") + op + " on " + a.typeLetter() + " and " + b.typeLetter());
}

// A date some days away; whole days count, as the runtime's date arithmetic does.
Date plusDays(Date d, double days) {
    // Comes before the cast to long, which is undefined for a value that does not fit; the negated
    // form refuses NaN too. The cast drops the fraction towards zero: 1.9 adds one day, -1.9 takes
    // one.
    if (!(std::fabs(days) <= MAX_DAYS)) throw RuntimeError("expression: too many days for a date");
    if (d.empty()) return d;
    const Date out = d + static_cast<long>(days);
    if (out.empty() || out.year() < 1 || out.year() > 9999) throw RuntimeError("expression: a date out of range");
    return out;
}

bool isEmpty(const Value& v) {
    if (v.isNil()) return true;
    if (v.isText()) return isBlank(v.text());
    if (v.isNumber()) return v.number() == 0;
    if (v.isDate()) return v.date().empty();
    if (v.isLogical()) return !v.logical();
    if (v.isList()) return v.list()->empty();
    return !v.object();
}

// Nothing is converted: a number, even 1, is refused as a condition.
bool truth(const Value& v) {
    if (!v.isLogical()) throw RuntimeError(std::string("expression: a logical value expected, got ") + v.typeLetter());
    return v.logical();
}

// Text compares as the tables do: trailing blanks do not count.
int order(const std::string& op, const Value& a, const Value& b) {
    if (a.isNumber() && b.isNumber()) return a.number() < b.number() ? -1 : a.number() > b.number() ? 1 : 0;
    if (a.isDate() && b.isDate()) return a.date() < b.date() ? -1 : a.date() > b.date() ? 1 : 0;
    if (a.isText() && b.isText()) {
        int c = trimRight(a.text()).compare(trimRight(b.text()));
        return c < 0 ? -1 : c > 0 ? 1 : 0;
    }
    // Logicals have equality only; the 1 means "different", not "greater", which is why the
    // ordering operators go on to typeFail.
    if (a.isLogical() && b.isLogical() && (op == "==" || op == "!=")) return a.logical() == b.logical() ? 0 : 1;
    typeFail(op.c_str(), a, b);
}

Value eval(const Node& n) {
    switch (n.kind) {
        case Node::Literal:
            return n.value;
        case Node::Field:
            return FieldGet(n.name);
        case Node::Today:
            return Value(Today());
        case Node::If:
            // Only the chosen branch is evaluated, so the other may hold something that would fail
            // for this record.
            return truth(eval(*n.args[0])) ? eval(*n.args[1]) : eval(*n.args[2]);
        case Node::Empty:
            return Value(isEmpty(eval(*n.args[0])));
        case Node::Not:
            return Value(!truth(eval(*n.args[0])));
        case Node::And:
            // The right side is evaluated, and its type checked, only when the left is true; Or
            // below does so only when the left is false.
            return Value(truth(eval(*n.args[0])) && truth(eval(*n.args[1])));
        case Node::Or:
            return Value(truth(eval(*n.args[0])) || truth(eval(*n.args[1])));
        case Node::Compare: {
            int c = order(n.name, eval(*n.args[0]), eval(*n.args[1]));
            const std::string& op = n.name;
            return Value(op == "=="   ? c == 0
                         : op == "!=" ? c != 0
                         : op == "<"  ? c < 0
                         : op == ">"  ? c > 0
                         : op == "<=" ? c <= 0
                                      : c >= 0);
        }
        case Node::Plus: {
            Value a = eval(*n.args[0]), b = eval(*n.args[1]);
            if (a.isNumber() && b.isNumber()) return Value(a.number() + b.number());
            // Trailing blanks are kept, unlike in comparison, so a padded field joins at its full
            // width.
            if (a.isText() && b.isText()) return Value(a.text() + b.text());
            if (a.isDate() && b.isNumber()) return Value(plusDays(a.date(), b.number()));
            if (a.isNumber() && b.isDate()) return Value(plusDays(b.date(), a.number()));
            // Does not return, so control cannot run on into the next case.
            typeFail("+", a, b);
        }
        case Node::Minus: {
            Value a = eval(*n.args[0]), b = eval(*n.args[1]);
            if (a.isNumber() && b.isNumber()) return Value(a.number() - b.number());
            if (a.isDate() && b.isDate()) return Value(static_cast<double>(a.date() - b.date()));
            if (a.isDate() && b.isNumber()) return Value(plusDays(a.date(), -b.number()));
            typeFail("-", a, b);
        }
        case Node::Call: {
            ValueList a;
            for (const NodePtr& arg : n.args) a.push_back(eval(*arg));
            return n.function(a);
        }
        case Node::Negate: {
            Value a = eval(*n.args[0]);
            if (!a.isNumber()) throw RuntimeError(std::string("expression: - on ") + a.typeLetter());
            return Value(-a.number());
        }
    }
    return Value();
}

}  // namespace

// Registering a name again, in any letter case, replaces the earlier entry.
void zarejestrujFunkcjeWyrazenia(const std::string& nazwa, std::size_t liczbaArgumentow, FunkcjaWyrazenia f) {
    std::lock_guard<std::mutex> g(hostFunctionsLock());
    hostFunctions()[upperWord(nazwa)] = {liczbaArgumentow, std::move(f)};
}

BlokPola BLOKPOLA(const std::string& text, const std::optional<std::string>&) {
    // The tree keeps no reference to `text`, which may go once this returns. Shared ownership lets
    // copies of the block use one tree, and the const keeps evaluation from changing it.
    std::shared_ptr<const Node> root = Parser(text).parse();
    // Brackets leave no node of their own, so "(NAME)" still counts as the plain field NAME.
    return KolumnaPola{[root] { return eval(*root); }, root->kind == Node::Field ? root->name : std::string()};
}
