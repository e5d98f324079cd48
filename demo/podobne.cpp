#include "demo/podobne.h"

#include <algorithm>
#include <tuple>

#include "host/runtime/value.h"

namespace {

// The characters of a text in lower case, one string per character.
std::vector<std::string> znaki(const std::string& s) {
    std::vector<std::string> out;
    for (unsigned char c : lowerPl(s)) {
        if ((c & 0xC0) != 0x80 || out.empty()) out.emplace_back();
        out.back() += static_cast<char>(c);
    }
    return out;
}

// Typing slips between two texts: a character left out, added, changed, or two swapped.
std::size_t odleglosc(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i)
        for (std::size_t j = 1; j <= b.size(); ++j) {
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

bool zawiera(const std::vector<std::string>& calosc, const std::vector<std::string>& czesc, bool tylkoNaPoczatku) {
    if (czesc.empty() || czesc.size() > calosc.size()) return false;
    const std::size_t koniec = tylkoNaPoczatku ? 0 : calosc.size() - czesc.size();
    for (std::size_t i = 0; i <= koniec; ++i)
        if (std::equal(czesc.begin(), czesc.end(), calosc.begin() + static_cast<long>(i))) return true;
    return false;
}

// How like the word a candidate is, lower is closer: whether it begins with the word or holds it,
// then the slips between them.
struct Podobienstwo {
    int rodzaj;  // 0 begins with the word, 1 holds it, 2 neither
    std::size_t odleglosc;
    auto operator<=>(const Podobienstwo&) const = default;
};

Podobienstwo podobienstwo(const std::vector<std::string>& slowo, const std::string& kandydat) {
    const auto k = znaki(kandydat);
    const int rodzaj = zawiera(k, slowo, true) ? 0 : zawiera(k, slowo, false) ? 1 : 2;
    return {rodzaj, odleglosc(slowo, k)};
}

std::vector<std::string> wedlugPodobienstwa(const std::string& slowo, const std::vector<std::string>& kandydaci,
                                            std::size_t ile, bool tylkoBliskie) {
    const auto s = znaki(slowo);
    // Slips a word of this length may carry and still be taken for the candidate.
    const std::size_t dopuszczalne = s.size() <= 4 ? 1 : s.size() <= 8 ? 2 : s.size() / 4;
    std::vector<std::tuple<Podobienstwo, std::size_t, std::string>> oceny;
    for (std::size_t i = 0; i < kandydaci.size(); ++i) {
        const Podobienstwo p = podobienstwo(s, kandydaci[i]);
        const bool bliski = (p.rodzaj == 0 && s.size() >= 3) || p.odleglosc <= dopuszczalne;
        if (tylkoBliskie && !bliski) continue;
        oceny.emplace_back(p, i, kandydaci[i]);
    }
    std::sort(oceny.begin(), oceny.end());
    std::vector<std::string> out;
    for (const auto& o : oceny) {
        if (out.size() >= ile) break;
        if (std::find(out.begin(), out.end(), std::get<2>(o)) == out.end()) out.push_back(std::get<2>(o));
    }
    return out;
}

}  // namespace

std::vector<std::string> najblizsze(const std::string& slowo, const std::vector<std::string>& kandydaci,
                                    std::size_t ile) {
    return wedlugPodobienstwa(slowo, kandydaci, ile, true);
}

std::vector<std::string> najpodobniejsze(const std::string& slowo, const std::vector<std::string>& kandydaci,
                                         std::size_t ile) {
    return wedlugPodobienstwa(slowo, kandydaci, ile, false);
}

std::string wCudzyslowach(const std::vector<std::string>& slowa) {
    std::string out;
    for (const auto& s : slowa) out += (out.empty() ? "\"" : ", \"") + s + "\"";
    return out;
}
