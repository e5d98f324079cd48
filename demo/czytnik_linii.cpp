/*
 * Supplies the shell's lines from a plain stream or, when ABON_LIBEDIT is defined, from an
 * editable terminal line. zTerminala settles the choice at compile time. Both readers report the
 * end of input as an empty optional, which keeps it distinct from a blank line.
 */
#include "demo/czytnik_linii.h"

#include <cstdlib>
#include <iostream>

#ifdef ABON_LIBEDIT
#include <editline/readline.h>
#include <langinfo.h>

#include <clocale>
#include <cstring>
#endif

namespace {

class CzytnikStrumienia : public CzytnikLinii {
public:
    // The streams are borrowed and must outlive the reader; a null wyjscie means that no prompt is
    // shown.
    CzytnikStrumienia(std::istream& wejscie, std::ostream* wyjscie) : wejscie_(wejscie), wyjscie_(wyjscie) {}
    std::optional<std::string> czytaj(const std::string& zacheta) override {
        if (wyjscie_ && !zacheta.empty()) *wyjscie_ << zacheta << std::flush;
        std::string linia;
        if (!std::getline(wejscie_, linia)) return std::nullopt;
        return linia;
    }

private:
    std::istream& wejscie_;
    std::ostream* wyjscie_;
};

#ifdef ABON_LIBEDIT
class CzytnikEdytowany : public CzytnikLinii {
public:
    CzytnikEdytowany() {
        // Polish letters are edited as the characters they are, which libedit does in a UTF-8 locale only.
        std::setlocale(LC_CTYPE, "");
        if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0) std::setlocale(LC_CTYPE, "C.UTF-8");
        using_history();
    }
    ~CzytnikEdytowany() override { clear_history(); }
    CzytnikEdytowany(const CzytnikEdytowany&) = delete;
    CzytnikEdytowany& operator=(const CzytnikEdytowany&) = delete;

    std::optional<std::string> czytaj(const std::string& zacheta) override {
        // readline shows the prompt itself, so text still buffered in std::cout has to go out
        // first.
        std::cout << std::flush;
        char* l = readline(zacheta.c_str());
        if (!l) return std::nullopt;
        // The buffer from readline is malloc'ed: it is copied, then released with free.
        std::string linia(l);
        std::free(l);
        return linia;
    }
    void zapamietaj(const std::string& linia) override {
        // Empty lines and lines of blanks stay out of the history.
        if (linia.find_first_not_of(" \t") != std::string::npos) add_history(linia.c_str());
    }
};
#endif

}  // namespace

std::unique_ptr<CzytnikLinii> CzytnikLinii::zeStrumienia(std::istream& wejscie, std::ostream* wyjscie) {
    return std::make_unique<CzytnikStrumienia>(wejscie, wyjscie);
}

std::unique_ptr<CzytnikLinii> CzytnikLinii::zTerminala() {
#ifdef ABON_LIBEDIT
    return std::make_unique<CzytnikEdytowany>();
#else
    return zeStrumienia(std::cin, &std::cout);
#endif
}
