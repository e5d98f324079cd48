// Guards for the common functions library's resources, so that no caller pairs an open with its
// close by hand: each releases what it holds on every way out, the caller's work area current again.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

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

// A transaction of the table engine around one piece of work that is stored whole or not at all (an
// invoice: its header, lines, goods transactions, history record and customer date). It belongs to
// the session current when it begins, whatever session is current later.
//
// Beginning: the session's work areas write what they hold; the outermost transaction is an
// immediate one, so that no other workstation writes (a numbering test inside it stays true until
// the commit); a transaction begun inside another is a savepoint of it.
//
// Inside: a record appended (RECAPPEND) gets its record number at once and reaches the database in
// one INSERT when it is written (its unlock, a move, a read of its table, the commit); no other
// session sees it, so its lock takes nothing from them. A refused INSERT (NetErr) leaves no record.
//
// zatwierdz(): writes what the work areas still hold, then commits (a nested one: merges into the
// one around it, which stores it at its own commit). False when one of those writes is refused: then
// nothing is committed and the transaction stays open until the guard ends. Locks still held on
// records appended inside become locks against everyone. A failure of the database throws.
//
// Ending without zatwierdz() (or after a false one), by any way out: rolls back. Every write inside is
// undone; work areas drop what they had not written, read their record again, and one that stood on a
// record appended inside is at end of file with its lock gone. Locks of records that still exist stay
// as they were: their holders unlock them as usual. Record numbers given out inside are void, and
// may be given out again by a later append.
class Transakcja {
public:
    Transakcja() : sesja_(&Tables::instance().session()) {
        Tables::instance().beginTransaction(*sesja_);
        poziom_ = sesja_->transactionDepth();
    }
    ~Transakcja() {
        if (otwarta_) {
            try {
                Tables::instance().rollbackTransaction(*sesja_);
            } catch (...) {
            }
        }
    }
    Transakcja(const Transakcja&) = delete;
    Transakcja& operator=(const Transakcja&) = delete;

    bool zatwierdz() {
        if (!otwarta_) return false;
        if (sesja_->transactionDepth() != poziom_) throw RuntimeError("a transaction inside this one is still open");
        if (!Tables::instance().commitTransaction(*sesja_)) return false;
        otwarta_ = false;
        return true;
    }
    // Rolls back now.
    void wycofaj() {
        if (!otwarta_) return;
        otwarta_ = false;
        Tables::instance().rollbackTransaction(*sesja_);
    }

private:
    host::Session* sesja_;
    int poziom_ = 0;
    bool otwarta_ = true;
};

// The writes of a long pass over many records, one record after another, in transactions of at most
// `rekordow` records and `czas` long (and one record's write), so that they are not one commit each:
// another workstation's write waits for the open one at most so long, and between two of them the
// database is left free for longer than a waiting connection's retry (BUSY_RETRY), so that it gets in
// and never times out. Each record's lock stays the pass's own business. A pass that stops, or ends
// by an exception, loses the writes of its open transaction only.
class ZapisPartiami {
public:
    ZapisPartiami(long rekordow, std::chrono::milliseconds czas) : rekordow_(rekordow), czas_(czas) {}
    ZapisPartiami(const ZapisPartiami&) = delete;
    ZapisPartiami& operator=(const ZapisPartiami&) = delete;

    // Before a record's write: a transaction is open.
    void przedRekordem() {
        if (partia_) return;
        partia_.emplace();
        wPartii_ = 0;
        od_ = std::chrono::steady_clock::now();
    }
    // After it: a full transaction is committed, and the others get their moment.
    void poRekordzie() {
        if (!partia_ || (++wPartii_ < rekordow_ && std::chrono::steady_clock::now() - od_ < czas_)) return;
        zakoncz();
        std::this_thread::sleep_for(2 * host::BUSY_RETRY);
    }
    // Commits the open transaction; false when its writes were refused (and rolled back).
    bool zakoncz() {
        if (!partia_) return true;
        const bool zapisano = partia_->zatwierdz();
        partia_.reset();
        return zapisano;
    }

private:
    long rekordow_;
    std::chrono::milliseconds czas_;
    std::optional<Transakcja> partia_;
    long wPartii_ = 0;
    std::chrono::steady_clock::time_point od_;
};
