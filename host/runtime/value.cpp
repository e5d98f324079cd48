/*
 * Implements the values the runtime passes around: dates held as day numbers, texts measured in
 * UTF-8 characters, numbers rounded as decimal text, and the Value type that carries one of seven
 * kinds. Dates are checked when built from parts and turned back into year, month and day on
 * demand. Str, StrTrim, roundHalfAway and Value's display share one rounding routine, so they
 * agree on the digits. The only state that changes is the fixed date for today, guarded by a
 * mutex.
 */
#include "host/runtime/value.h"

#include <atomic>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

// Days from civil, proleptic Gregorian (H. Hinnant's algorithm); +1 so that 0 stays the empty date.
long serialOf(int y, int m, int d) {
    // The year is counted from March, so the leap day falls at its end and the month formula needs
    // no leap-year case; January and February belong to the year before.
    y -= m <= 2;
    // Taking 399 off a negative year makes the truncating division round down, so yoe stays within
    // 0 to 399.
    const long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 1 January 1970 gets 800000 and 1 January of year 1 gets 80838, so every day that fromParts
    // accepts has a positive serial. partsOf must undo the same two constants.
    return era * 146097 + static_cast<long>(doe) - 719468 + 800000;
}

void partsOf(long serial, int& y, int& m, int& d) {
    long z = serial - 800000 + 719468;
    const long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // The corrections take out the leap days before dividing by 365. Day 1460 is the 29 February
    // that closes the fourth year: (1460 - 1) / 365 gives year 3, where a plain division would
    // give 4.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

std::mutex clockMutex;
// Empty means that the system clock is used; read and written under clockMutex.
Date fixedToday;

}  // namespace

bool isValidDay(int year, int month, int day) {
    return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= daysInMonth(year, month);
}

int daysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Keeps the table index in range; the 0 also makes any day in such a month invalid.
    if (month < 1 || month > 12) return 0;
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

Date Date::fromParts(int year, int month, int day) {
    if (!isValidDay(year, month, day)) return Date();
    return Date(serialOf(year, month, day));
}

// Reads day, month and year in that order, separated by any run of spaces, dots or dashes: " 5.
// 3.2024" gives 5 March 2024. Anything else, a blank date included, gives the empty date.
Date Date::fromText(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int digits[3] = {0, 0, 0};
    int idx = 0;
    bool inNumber = false;
    for (char c : text) {
        if (c >= '0' && c <= '9') {
            // A fourth number would write past the arrays.
            if (idx > 2) return Date();
            parts[idx] = parts[idx] * 10 + (c - '0');
            // Four digits at most, which also keeps the sum far from overflowing an int.
            if (++digits[idx] > 4) return Date();
            inNumber = true;
        } else if (c == ' ' || c == '.' || c == '-') {
            if (inNumber) ++idx;
            inNumber = false;
        } else {
            return Date();
        }
    }
    // A number that ends the text has no separator after it to count it.
    if (inNumber) ++idx;
    // The year needs all four digits: "5.3.24" is refused, not read as year 24.
    if (idx != 3 || digits[2] != 4) return Date();
    return fromParts(parts[2], parts[1], parts[0]);
}

// Reads the eight-digit form that dtos writes for years 1 to 9999; the eight spaces dtos gives for
// an empty date fail the digit test and come back as the empty date.
Date Date::fromDtos(std::string_view s) {
    if (s.size() != 8) return Date();
    int v[8];
    for (int i = 0; i < 8; ++i) {
        if (s[i] < '0' || s[i] > '9') return Date();
        v[i] = s[i] - '0';
    }
    return fromParts(v[0] * 1000 + v[1] * 100 + v[2] * 10 + v[3], v[4] * 10 + v[5], v[6] * 10 + v[7]);
}

int Date::year() const {
    int y = 0, m = 0, d = 0;
    if (!empty()) partsOf(serial_, y, m, d);
    return y;
}
int Date::month() const {
    int y = 0, m = 0, d = 0;
    if (!empty()) partsOf(serial_, y, m, d);
    return m;
}
int Date::day() const {
    int y = 0, m = 0, d = 0;
    if (!empty()) partsOf(serial_, y, m, d);
    return d;
}

namespace {
// The digits of n, which is from 0 to 10^width - 1, with leading zeros.
char* zCyframi(char* out, int n, int width) {
    for (int i = width - 1; i >= 0; --i, n /= 10) out[i] = static_cast<char>('0' + n % 10);
    return out + width;
}
}  // namespace

std::string Date::text() const {
    if (empty()) return "  .  .    ";
    int y, m, d;
    partsOf(serial_, y, m, d);
    char buf[16];
    // Adding days can carry a date outside the years fromParts accepts, and zCyframi handles
    // neither a minus sign nor a fifth digit.
    if (y < 0 || y > 9999) {
        std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", d, m, y);
        return buf;
    }
    char* p = zCyframi(buf, d, 2);
    *p++ = '.';
    p = zCyframi(p, m, 2);
    *p++ = '.';
    p = zCyframi(p, y, 4);
    return std::string(buf, static_cast<std::size_t>(p - buf));
}

// With fixed widths, plain text order is date order for years 0 to 9999, and the empty date's
// spaces sort before any digit.
std::string Date::dtos() const {
    if (empty()) return "        ";
    int y, m, d;
    partsOf(serial_, y, m, d);
    char buf[16];
    if (y < 0 || y > 9999) {
        std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, d);
        return buf;
    }
    char* p = zCyframi(zCyframi(zCyframi(buf, y, 4), m, 2), d, 2);
    return std::string(buf, static_cast<std::size_t>(p - buf));
}

Date Date::operator+(long days) const {
    // An empty date stays empty whatever is added, so it never turns into a real day.
    if (empty()) return Date();
    return Date(serial_ + days);
}

// A month outside 1 to 12 has 0 days, which fromParts turns into the empty date.
Date OSTATNIDZIENMIESIACA(int year, int month) { return Date::fromParts(year, month, daysInMonth(year, month)); }

Date Today() {
    {
        // The lock covers only the fixed date; the system clock is read after it is released.
        std::lock_guard<std::mutex> g(clockMutex);
        if (!fixedToday.empty()) return fixedToday;
    }
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    return Date::fromParts(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

// An empty date hands Today() back to the system clock.
void setToday(Date d) {
    std::lock_guard<std::mutex> g(clockMutex);
    fixedToday = d;
}

// ---- texts ----

namespace {
bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte offset of the character with index count (or the end).
std::size_t offsetOfChar(std::string_view s, std::size_t count) {
    std::size_t i = 0, n = 0;
    while (i < s.size() && n < count) {
        // Steps over one leading byte and then its continuation bytes, so a cut at the returned
        // offset does not split a character.
        ++i;
        while (i < s.size() && isContinuation(static_cast<unsigned char>(s[i]))) ++i;
        ++n;
    }
    return i;
}

struct CasePair {
    const char* lower;
    const char* upper;
};
const CasePair polishLetters[] = {
    {"ą", "Ą"}, {"ć", "Ć"}, {"ę", "Ę"}, {"ł", "Ł"}, {"ń", "Ń"}, {"ó", "Ó"}, {"ś", "Ś"}, {"ź", "Ź"}, {"ż", "Ż"},
};
}  // namespace

std::size_t textWidth(std::string_view s) {
    // Eight bytes at a time: a continuation byte is 10xxxxxx, its top bit set and the next clear.
    constexpr std::uint64_t GORNE = 0x8080808080808080ull;
    std::size_t ciagi = 0, i = 0;
    for (; i + 8 <= s.size(); i += 8) {
        std::uint64_t w;
        std::memcpy(&w, s.data() + i, 8);
        // The shift brings each byte's second bit under its top bit, and the mask drops whatever
        // crosses into a neighbouring byte. Of the two bytes of "ą", C4 has both bits set and is
        // not counted, while 85 has only the top one and is.
        ciagi += static_cast<std::size_t>(std::popcount(w & ~(w << 1) & GORNE));
    }
    for (; i < s.size(); ++i) ciagi += isContinuation(static_cast<unsigned char>(s[i]));
    return s.size() - ciagi;
}

std::string leftChars(std::string_view s, std::size_t count) {
    return std::string(s.substr(0, offsetOfChar(s, count)));
}

// Gives exactly `width` characters for valid UTF-8, cutting or filling with spaces. "Łódź" padded
// to 6 is four letters and two spaces, though it takes 9 bytes.
std::string padRight(std::string_view s, std::size_t width) {
    // No more bytes than characters wanted: nothing to cut.
    const std::string_view kept = s.size() <= width ? s : s.substr(0, offsetOfChar(s, width));
    const std::size_t w = textWidth(kept);
    std::string out;
    out.reserve(kept.size() + (w < width ? width - w : 0));
    out.append(kept);
    // The test matters because the subtraction is unsigned and would wrap around.
    if (w < width) out.append(width - w, ' ');
    return out;
}

// Text that is too long still keeps its beginning and loses its end, as in padRight; only the
// spaces move to the front.
std::string padLeft(std::string_view s, std::size_t width) {
    const std::string_view kept = s.size() <= width ? s : s.substr(0, offsetOfChar(s, width));
    const std::size_t w = textWidth(kept);
    std::string out;
    out.reserve(kept.size() + (w < width ? width - w : 0));
    if (w < width) out.append(width - w, ' ');
    out.append(kept);
    return out;
}

// Only spaces are trimmed, whereas isBlank also accepts tabs and line ends: a lone tab is blank,
// yet trim leaves it in place.
std::string trimRight(std::string_view s) {
    std::size_t e = s.size();
    while (e > 0 && s[e - 1] == ' ') --e;
    return std::string(s.substr(0, e));
}

std::string trimLeft(std::string_view s) {
    std::size_t b = 0;
    while (b < s.size() && s[b] == ' ') ++b;
    return std::string(s.substr(b));
}

std::string trim(std::string_view s) { return trimLeft(trimRight(s)); }

bool isBlank(std::string_view s) {
    for (char c : s)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
    return true;
}

// Changes the ASCII letters and the nine Polish ones, whatever the locale; other characters pass
// through as they are.
std::string lowerPl(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            ++i;
            continue;
        }
        bool done = false;
        for (const auto& p : polishLetters) {
            std::string_view up(p.upper);
            // substr stops at the end of the text, so a character cut short there simply does not
            // match and is copied byte by byte.
            if (s.substr(i, up.size()) == up) {
                out += p.lower;
                i += up.size();
                done = true;
                break;
            }
        }
        if (!done) out += s[i++];
    }
    return out;
}

std::string upperPl(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            out += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
            ++i;
            continue;
        }
        bool done = false;
        for (const auto& p : polishLetters) {
            std::string_view lo(p.lower);
            if (s.substr(i, lo.size()) == lo) {
                out += p.upper;
                i += lo.size();
                done = true;
                break;
            }
        }
        if (!done) out += s[i++];
    }
    return out;
}

std::string replaceAll(std::string s, std::string_view from, std::string_view to) {
    // An empty pattern would be found at every position without moving on, and the loop would not
    // end.
    if (from.empty()) return s;
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        std::size_t f = s.find(from, pos);
        if (f == std::string::npos) break;
        out.append(s, pos, f - pos);
        out.append(to);
        // The search goes on after the replaced piece, so the new text is not searched again:
        // "aaaa" with "aa" replaced by "a" gives "aa".
        pos = f + from.size();
    }
    out.append(s, pos, std::string::npos);
    return out;
}

namespace {
// The number to 15 significant digits (what a double holds reliably, so 2.675 and 1.15 * 3 read as
// written), then rounded half away from zero on that text; large numbers keep their digits.
std::string roundedText(double n, int decimals) {
    if (!std::isfinite(n)) return n != n ? "nan" : n > 0 ? "inf" : "-inf";
    // A whole number of at most 15 digits is its digits, and zeros after the point.
    if (n == std::trunc(n) && std::fabs(n) < 1e15) {
        char cyfry[24];
        const char* koniec = std::to_chars(cyfry, cyfry + sizeof cyfry, static_cast<long long>(n)).ptr;
        std::string out(cyfry, static_cast<std::size_t>(koniec - cyfry));
        if (decimals > 0) out.append(1, '.').append(static_cast<std::size_t>(decimals), '0');
        return out;
    }
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(n));  // d.dddddddddddddde+XX
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 14);
    // The exponent places the point: 0.05 prints as 5.0...e-02, so point is -1 and the fraction
    // gets one zero before its digits.
    int point = std::atoi(std::strchr(buf, 'e') + 1) + 1;  // digits before the decimal point
    std::string whole, fraction;
    if (n == 0) {
        whole = "0";
    } else if (point <= 0) {
        whole = "0";
        fraction = std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        // From 1e15 up, the places after the fifteenth digit are filled with zeros.
        whole = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        whole = digits.substr(0, static_cast<std::size_t>(point));
        fraction = digits.substr(static_cast<std::size_t>(point));
    }
    const std::size_t keep = static_cast<std::size_t>(decimals);
    if (fraction.size() > keep) {
        // One digit decides. 2.675 is stored slightly below its written value, but its text has a
        // 5 in third place, so two decimals give 2.68.
        bool up = fraction[keep] >= '5';
        fraction.resize(keep);
        if (up) {
            // Whole part and fraction are joined so that a carry can cross the point. 9.995 to two
            // decimals becomes 999, then 1000, and splitting two digits from the end gives 10.00.
            std::string all = whole + fraction;
            std::size_t i = all.size();
            while (i > 0 && all[i - 1] == '9') all[--i] = '0';
            if (i == 0)
                all.insert(0, "1");
            else
                ++all[i - 1];
            whole = all.substr(0, all.size() - keep);
            fraction = all.substr(all.size() - keep);
        }
    } else {
        fraction.append(keep - fraction.size(), '0');
    }
    // No negative zero.
    const bool negative = n < 0 && (whole.find_first_not_of('0') != std::string::npos ||
                                    fraction.find_first_not_of('0') != std::string::npos);
    std::string out;
    out.reserve(whole.size() + fraction.size() + 2);
    if (negative) out += '-';
    out += whole;
    if (keep > 0) {
        out += '.';
        out += fraction;
    }
    return out;
}
}  // namespace

double roundHalfAway(double n, int decimals) {
    // Negative decimals count as 0, so there is no rounding to tens or hundreds.
    return std::strtod(roundedText(n, decimals < 0 ? 0 : decimals).c_str(), nullptr);
}

std::string Str(double n, int width, int decimals) {
    if (decimals < 0) decimals = 0;
    std::string s = roundedText(n, decimals);
    if (width <= 0) return s;
    // A number that does not fit is shown as asterisks, not cut: 12345 in width 3 gives "***".
    if (static_cast<int>(s.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
    return std::string(static_cast<std::size_t>(width) - s.size(), ' ') + s;
}

std::string StrTrim(double n, std::optional<int> width, std::optional<int> decimals) {
    // Trimming removes the padding but not the overflow marks, so too small a width still answers
    // asterisks.
    if (decimals) return trim(Str(n, width.value_or(0), *decimals));
    // Without decimals given, the number keeps its own.
    std::string t = roundedText(n, 15);
    if (t.find('.') != std::string::npos) {
        while (t.back() == '0') t.pop_back();
        if (t.back() == '.') t.pop_back();
    }
    if (t == "-0") t = "0";
    // The decimals left after stripping zeros: 2.50 leaves "2.5", so one decimal is asked of Str.
    const int natural = t.find('.') == std::string::npos ? 0 : static_cast<int>(t.size() - t.find('.') - 1);
    return trim(Str(n, width.value_or(0), natural));
}

// ---- Value ----

char Value::typeLetter() const {
    // The letters stand in the order of the variant's alternatives, the same order that display
    // and operator== switch on; a new or moved alternative must change all three.
    static const char letters[] = {'U', 'L', 'N', 'C', 'D', 'A', 'O'};
    return letters[v_.index()];
}

// Like the getters below, reads nil as its type's neutral value and throws for any other type;
// nothing is converted, so the number 1 is not a logical true.
bool Value::logical() const {
    if (isNil()) return false;
    if (auto p = std::get_if<bool>(&v_)) return *p;
    throw RuntimeError(std::string("expected a logical value, got ") + typeLetter());
}

double Value::number() const {
    if (isNil()) return 0;
    if (auto p = std::get_if<double>(&v_)) return *p;
    throw RuntimeError(std::string("expected a number, got ") + typeLetter());
}

const std::string& Value::text() const {
    // Static, because the function returns a reference and nil holds no text to refer to.
    static const std::string emptyText;
    if (isNil()) return emptyText;
    if (auto p = std::get_if<std::string>(&v_)) return *p;
    throw RuntimeError(std::string("expected a text, got ") + typeLetter());
}

Date Value::date() const {
    if (isNil()) return Date();
    if (auto p = std::get_if<Date>(&v_)) return *p;
    throw RuntimeError(std::string("expected a date, got ") + typeLetter());
}

const Value::List& Value::list() const {
    // Every nil value answers this same list object.
    static const List emptyList = std::make_shared<ValueList>();
    if (isNil()) return emptyList;
    if (auto p = std::get_if<List>(&v_)) return *p;
    throw RuntimeError(std::string("expected a list, got ") + typeLetter());
}

const Value::Object& Value::object() const {
    static const Object none;
    if (isNil()) return none;
    if (auto p = std::get_if<Object>(&v_)) return *p;
    throw RuntimeError(std::string("expected an object, got ") + typeLetter());
}

std::string Value::display() const {
    switch (v_.index()) {
        case 0:
            return "NIL";
        case 1:
            return std::get<bool>(v_) ? ".T." : ".F.";
        case 2: {
            double n = std::get<double>(v_);
            if (n == std::floor(n) && std::fabs(n) < 1e15) return StrTrim(n);
            // Six decimals at most, without trailing zeros: a third shows as 0.333333 and 2.5 as
            // 2.5. The text always has a point here when the number is finite, so the loop cannot
            // eat zeros of the whole part.
            std::string s = trim(Str(n, 0, 6));
            while (s.back() == '0') s.pop_back();
            if (s.back() == '.') s.pop_back();
            return s;
        }
        case 3:
            return std::get<std::string>(v_);
        case 4:
            return std::get<Date>(v_).text();
        case 5: {
            std::string out = "{";
            bool first = true;
            for (const auto& e : *std::get<List>(v_)) {
                if (!first) out += ", ";
                // Elements are shown by the same rules, nested lists included, and texts get no
                // quotes: {1, ab, NIL}.
                out += e.display();
                first = false;
            }
            return out + "}";
        }
        default: {
            const auto& o = std::get<Object>(v_);
            if (!o) return "NIL";
            std::string out = "<";
            out += o->nazwaKlasy();
            out += '>';
            return out;
        }
    }
}

bool Value::operator==(const Value& o) const {
    // Different types are never equal, so nil differs from 0 and from "" even though the getters
    // read it as those.
    if (v_.index() != o.v_.index()) return false;
    switch (v_.index()) {
        case 0:
            return true;
        case 1:
            return std::get<bool>(v_) == std::get<bool>(o.v_);
        case 2:
            // Compared exactly, without rounding: the sum 0.1 + 0.2 is not equal to 0.3.
            return std::get<double>(v_) == std::get<double>(o.v_);
        case 3:
            return std::get<std::string>(v_) == std::get<std::string>(o.v_);
        case 4:
            return std::get<Date>(v_) == std::get<Date>(o.v_);
        case 5: {
            // Lists are equal when their contents are, even if they are separate lists; objects,
            // below, only when both values hold the same one.
            const auto& a = *std::get<List>(v_);
            const auto& b = *std::get<List>(o.v_);
            return a == b;
        }
        default:
            return std::get<Object>(v_) == std::get<Object>(o.v_);
    }
}
