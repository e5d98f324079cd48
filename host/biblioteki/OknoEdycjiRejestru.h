// The warehouse library's register dialog: adds a record to a register (goods, customers) or changes
// one, from a description of the register's fields. A text is never cut to its field: a text wider
// than its field, a blank required field and a key that another record holds are refused with a
// message, and the dialog stays open with what the user typed. A changed key is refused as well
// while records of other tables still name the old one, so that nothing is left pointing nowhere.
// The key's test and the write are made inside a multi-user section named by the register and the
// key ("Rejestr KLIENT \"ALFA\""), so that two workstations never store one key twice.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/okna/core.h"

// One field of the dialog: its label, the register's field and how it is entered.
struct OpisPolaRejestru {
    enum class Rodzaj { Tekst, Liczba, Znacznik, Wybor };
    std::string etykieta;
    std::string pole;
    Rodzaj rodzaj = Rodzaj::Tekst;
    // A required text: its message when it is blank.
    std::string brak;
    // Wybor: the items; the field stores the chosen item's number less one.
    std::vector<std::string> pozycje;
    // What a new record starts with; nothing: the field's blank value.
    Value domyslna;
};

struct OpisRejestru {
    std::string tabela;
    std::string tytul;
    std::vector<OpisPolaRejestru> pola;
    // The fields that identify a record, in the order of `pola`, and the message that refuses a key
    // another record holds (given the key's values, trimmed).
    std::vector<std::string> klucz;
    std::function<std::string(const std::vector<std::string>&)> kluczZajety;
    // The message that refuses changing a key that records of another table still name.
    std::function<std::string(const std::vector<std::string>&)> kluczWUzyciu;
};

class OknoEdycjiRejestru : public OknoModalne {
    using Baza = OknoModalne;

public:
    std::string nazwaKlasy() const override { return "OknoEdycjiRejestru"; }
    // Record 0: a new record; otherwise that record of the register is changed. Shows itself; on
    // a stored record `poZapisie` runs with its record number, after the dialog has closed.
    static std::shared_ptr<OknoEdycjiRejestru> nowy(OpisRejestru opis, long rekord,
                                                    std::function<void(long)> poZapisie);
    void init(OpisRejestru opis, long rekord, std::function<void(long)> poZapisie);

    // Checks what was typed and stores the record; false (a message shown, the dialog open) when
    // it is refused.
    bool ok();

    // The dialog's fields, in the order of the description.
    ListaOd1<std::shared_ptr<PoleBazowe>> Pole;

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }
    void wyczyscSloty() override;

private:
    // The typed values as the register stores them, field by field.
    ValueList wartosci() const;
    std::vector<std::string> kluczZ(const ValueList& w) const;
    // The first refusal of the typed values, with the focus on its field; "" when there is none.
    std::string sprawdz(const ValueList& w);
    bool kluczZajety(const ValueList& w) const;
    bool kluczWUzyciu() const;
    // Appends or rewrites the record; the record number, 0 when the table refused it.
    long zapisz(const ValueList& w);

    OpisRejestru opis_;
    long rekord_ = 0;
    ValueList stare_;  // the record's values when the dialog opened (edit)
    std::function<void(long)> poZapisie_;
};
