// Guards for the common functions library's resources, so that no caller pairs an open with its
// close by hand: each releases what it holds on every way out, the caller's work area current again.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/tables/tables.h"

// A table instance of the caller's own (OTWORZZBIOR), current while the guard lives; closed when it
// ends, and the work area that was current before is current again.
class OtwartyZbior {
public:
    explicit OtwartyZbior(std::string_view alias) : poprzedni_(DbSelect()), numer_(OTWORZZBIOR(alias)) {}
    ~OtwartyZbior() {
        DbSelect(numer_);
        ZamknijZbior();
        DbSelect(poprzedni_);
    }
    OtwartyZbior(const OtwartyZbior&) = delete;
    OtwartyZbior& operator=(const OtwartyZbior&) = delete;
    int numer() const { return numer_; }
    // Makes the guarded work area current again (after the caller selected another one).
    void wybierz() const { DbSelect(numer_); }

private:
    int poprzedni_;
    int numer_;
};

// A table context (KONTEKSTZBIORU::otworz or otworzDoZapisu), closed when the guard ends when it
// found its record; the caller's work area, position and lock are as they were.
class Kontekst {
public:
    enum Rodzaj { DoOdczytu, DoZapisu };
    Kontekst(std::string_view alias, std::optional<int> porzadek, const Value& klucz, Rodzaj rodzaj = DoOdczytu)
        : znaleziono_(rodzaj == DoZapisu ? KONTEKSTZBIORU::otworzDoZapisu(alias, porzadek, klucz)
                                         : KONTEKSTZBIORU::otworz(alias, porzadek, klucz)) {}
    ~Kontekst() {
        if (znaleziono_) KONTEKSTZBIORU::zamknij();
    }
    Kontekst(const Kontekst&) = delete;
    Kontekst& operator=(const Kontekst&) = delete;
    bool znaleziono() const { return znaleziono_; }
    explicit operator bool() const { return znaleziono_; }

private:
    bool znaleziono_;
};

// The lock of the current record (RECLOCK), released with its pending writes when the guard ends;
// `zablokowano` tells whether the lock was taken.
class BlokadaRekordu {
public:
    BlokadaRekordu() : obszar_(DbSelect()), zablokowano_(RECLOCK()) {}
    // The forced lock (FORCERECLOCK): it waits a while for another session's lock to go; whether it
    // was taken in the end is still told, so that no write is made without it.
    struct Wymuszona {};
    explicit BlokadaRekordu(Wymuszona) : obszar_(DbSelect()), zablokowano_(wymus()) {}
    ~BlokadaRekordu() { zwolnij(); }
    BlokadaRekordu(const BlokadaRekordu&) = delete;
    BlokadaRekordu& operator=(const BlokadaRekordu&) = delete;
    bool zablokowano() const { return zablokowano_; }
    explicit operator bool() const { return zablokowano_; }
    // Writes what is pending and unlocks now.
    void zwolnij() {
        if (!zablokowano_) return;
        zablokowano_ = false;
        if (WorkArea* w = Tables::instance().area(obszar_)) w->unlock();
    }

private:
    static bool wymus() {
        FORCERECLOCK();
        WorkArea* w = Tables::instance().currentOrNull();
        return w && w->locked();
    }

    int obszar_;
    bool zablokowano_;
};
