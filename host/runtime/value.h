// Runtime values of the application runtime: dates, texts, numbers and the dynamic Value.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A calendar day or the empty date. Held as a day count so that arithmetic is exact.
class Date {
public:
    Date() = default;                                     // the empty date
    static Date fromParts(int year, int month, int day);  // empty when that day does not exist
    static Date fromText(std::string_view text);          // "DD.MM.YYYY", blanks or dashes too
    static Date fromDtos(std::string_view yyyymmdd);      // the sortable form; empty on blanks

    bool empty() const { return serial_ == 0; }
    int year() const;
    int month() const;
    int day() const;
    std::string text() const;  // "DD.MM.YYYY", "  .  .    " for the empty date
    std::string dtos() const;  // "YYYYMMDD", eight blanks for the empty date

    Date operator+(long days) const;
    Date operator-(long days) const { return *this + (-days); }
    long operator-(Date other) const { return serial_ - other.serial_; }
    auto operator<=>(const Date&) const = default;

private:
    explicit Date(long serial) : serial_(serial) {}
    long serial_ = 0;
};

bool isValidDay(int year, int month, int day);
int daysInMonth(int year, int month);
// The last day of a month (1 to 12) of a year.
Date OSTATNIDZIENMIESIACA(int year, int month);

// The runtime's clock; tests and the demo set it.
Date Today();
void setToday(Date d);  // the empty date goes back to the system clock

// Texts are UTF-8; widths count characters.
std::size_t textWidth(std::string_view s);
std::string padRight(std::string_view s, std::size_t width);  // cut or padded to exactly width
std::string padLeft(std::string_view s, std::size_t width);
std::string leftChars(std::string_view s, std::size_t count);
std::string trimRight(std::string_view s);
std::string trimLeft(std::string_view s);
std::string trim(std::string_view s);
bool isBlank(std::string_view s);
std::string lowerPl(std::string_view s);  // lower case, Polish letters included
std::string upperPl(std::string_view s);
std::string replaceAll(std::string s, std::string_view from, std::string_view to);

// Str(n, width, decimals): right-aligned, rounded half away from zero, stars when it does not fit.
std::string Str(double n, int width = 10, int decimals = 0);
// Without surrounding blanks; without `decimals`, with as many as the number has.
std::string StrTrim(double n, std::optional<int> width = std::nullopt, std::optional<int> decimals = std::nullopt);
double roundHalfAway(double n, int decimals);

class Obiekt;
class Value;
using ValueList = std::vector<Value>;

// The dynamic value of table fields and of calls made by name.
class Value {
public:
    using List = std::shared_ptr<ValueList>;
    using Object = std::shared_ptr<Obiekt>;

    Value() = default;
    Value(std::nullopt_t) {}
    Value(bool b) : v_(b) {}
    Value(int n) : v_(static_cast<double>(n)) {}
    Value(long n) : v_(static_cast<double>(n)) {}
    Value(long long n) : v_(static_cast<double>(n)) {}
    Value(double n) : v_(n) {}
    Value(const char* s) : v_(std::string(s)) {}
    Value(std::string s) : v_(std::move(s)) {}
    Value(std::string_view s) : v_(std::string(s)) {}
    Value(Date d) : v_(d) {}
    Value(ValueList l) : v_(std::make_shared<ValueList>(std::move(l))) {}
    Value(List l) : v_(std::move(l)) {}
    template <class T, class = std::enable_if_t<std::is_base_of_v<Obiekt, T>>>
    Value(std::shared_ptr<T> o) : v_(Object(std::move(o))) {}

    bool isNil() const { return v_.index() == 0; }
    bool isLogical() const { return v_.index() == 1; }
    bool isNumber() const { return v_.index() == 2; }
    bool isText() const { return v_.index() == 3; }
    bool isDate() const { return v_.index() == 4; }
    bool isList() const { return v_.index() == 5; }
    bool isObject() const { return v_.index() == 6; }
    char typeLetter() const;  // U L N C D A O

    // Conversions: nothing gives the type's empty value; a wrong type is an error.
    bool logical() const;
    double number() const;
    const std::string& text() const;
    Date date() const;
    const List& list() const;
    const Object& object() const;

    std::string display() const;  // for messages and the text view
    bool operator==(const Value& o) const;

private:
    std::variant<std::monostate, bool, double, std::string, Date, List, Object> v_;
};

class TabelaCzlonkow;

// Every object that the runtime can reach by name: exported variables and methods.
class Obiekt : public std::enable_shared_from_this<Obiekt> {
public:
    virtual ~Obiekt() = default;
    virtual std::string nazwaKlasy() const = 0;
    // The class's member table (host/runtime/members.h); a class without one exports nothing.
    virtual const TabelaCzlonkow& czlonkowie() const { return klasa(); }
    // The empty table at the top of every class's chain.
    static const TabelaCzlonkow& klasa();
    // Exported members, reached by the host by name through the member table; hidden and protected
    // ones answer as missing.
    Value pobierzZmienna(const std::string& name);
    void ustawZmienna(const std::string& name, const Value& value);
    Value wywolaj(const std::string& name, const ValueList& args);
};

// An error of the runtime: a wrong type, a missing member, a bad argument.
struct RuntimeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
