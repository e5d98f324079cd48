/*
 * Builds a dialog from the description of a register, one control for each described field, and
 * writes the typed values to one record. Opening reads the old values of an existing record, makes
 * the controls in the order of the description and shows the window. OK goes through fixed steps:
 * collect the values, check the texts, enter the section, test the key, write, leave the section,
 * close, call the caller's function. Description, old values and typed values are parallel lists
 * counted from 0, while the controls count from 1, so field i belongs to control i + 1.
 */
#include "host/biblioteki/OknoEdycjiRejestru.h"

#include "host/runtime/messages.h"
#include "host/tables/guards.h"

namespace {

constexpr int SZEROKOSC_OKNA = 460;
// Two lines of the text view a row.
constexpr int WYSOKOSC_WIERSZA = 30;
constexpr int X_POLA = 160;

// A description that names a field its table lacks throws here. As `init` asks for each described
// field, a dialog with such a description is never finished.
const FieldDef& poleTabeli(const OpisRejestru& opis, const OpisPolaRejestru& p) {
    const FieldDef* f = Catalogue::instance().get(opis.tabela).field(p.pole);
    if (!f) throw RuntimeError(opis.tabela + " has no field " + p.pole);
    return *f;
}

// "FROM T WHERE A={1} AND B={2}" over the fields.
std::string zapytanieOPola(const std::string& tabela, const std::vector<std::string>& pola) {
    std::string q = "FROM " + tabela + " WHERE ";
    // Parameters count from 1 in the order of `pola`, so callers must pass their values in that
    // same order.
    for (std::size_t i = 0; i < pola.size(); ++i)
        q += (i ? " AND " : "") + pola[i] + "={" + std::to_string(i + 1) + "}";
    return q;
}

}  // namespace

std::shared_ptr<OknoEdycjiRejestru> OknoEdycjiRejestru::nowy(OpisRejestru opis, long rekord,
                                                             std::function<void(long)> poZapisie) {
    return nowyObiekt<OknoEdycjiRejestru>(std::move(opis), rekord, std::move(poZapisie));
}

void OknoEdycjiRejestru::init(OpisRejestru opis, long rekord, std::function<void(long)> poZapisie) {
    opis_ = std::move(opis);
    rekord_ = rekord;
    poZapisie_ = std::move(poZapisie);
    const int n = static_cast<int>(opis_.pola.size());
    const int wysokosc = 70 + WYSOKOSC_WIERSZA * n;
    OknoModalne::init({SZEROKOSC_OKNA, wysokosc}, opis_.tytul);
    create();
    auto a = drawingArea();

    if (rekord_ != 0) {
        OtwartyZbior z(opis_.tabela);
        DbGoto(rekord_);
        // Standing at the end of the table after going to the record means that it is no longer
        // there. The window is then closed before any control is made.
        if (Eof()) {
            Niepowodzenie("Rekord nie został odnaleziony; mógł go usunąć inny użytkownik.");
            destroy();
            return;
        }
        // These values fill the controls below and later give the old key, with which `ok` tells
        // whether the key was changed.
        for (const auto& p : opis_.pola) stare_.push_back(FieldGet(p.pole));
    }

    for (int i = 0; i < n; ++i) {
        const OpisPolaRejestru& p = opis_.pola[static_cast<std::size_t>(i)];
        const FieldDef& f = poleTabeli(opis_, p);
        // The first field gets the highest y. Three fields make a height of 160 and rows at 125,
        // 95 and 65, which leaves the bottom strip to the buttons.
        const int y = wysokosc - 35 - WYSOKOSC_WIERSZA * i;
        const Value wartosc = rekord_ ? stare_[static_cast<std::size_t>(i)] : p.domyslna;
        std::shared_ptr<PoleBazowe> pole;
        // A check box carries its label itself, so it gets no separate caption.
        if (p.rodzaj != OpisPolaRejestru::Rodzaj::Znacznik) NAPIS::nowy(a, {10, y}, p.etykieta);
        switch (p.rodzaj) {
            case OpisPolaRejestru::Rodzaj::Tekst: {
                // No length: what is typed stays whole, so that a text too wide is refused, not cut.
                pole = POLETEKSTOWE::nowy(a, Punkt{X_POLA, y}, Rozmiar{280, 20});
                pole->ustawDana(wartosc.isText() ? Value(trimRight(wartosc.text())) : wartosc);
                break;
            }
            case OpisPolaRejestru::Rodzaj::Liczba: {
                auto l = POLELICZBY::nowy(a, Punkt{X_POLA, y}, Rozmiar{120, 20});
                // The width of a numeric field includes its decimal point: width 10 with 2
                // decimals is passed on as 9 and 2, width 5 without decimals as 5 and 0.
                l->ustaw(f.width - (f.decimals ? 1 : 0), f.decimals, true);
                l->ustawDana(wartosc);
                pole = l;
                break;
            }
            case OpisPolaRejestru::Rodzaj::Znacznik:
                pole = POLEZAZNACZENIA::nowy(a, Punkt{X_POLA, y}, std::nullopt, p.etykieta);
                // A value that is not logical, such as the missing default of a new record, starts
                // as unchecked.
                pole->ustawDana(wartosc.isLogical() ? wartosc : Value(false));
                break;
            case OpisPolaRejestru::Rodzaj::Wybor: {
                auto w = POLEZWIJANE::nowy(a, Punkt{X_POLA, y}, Rozmiar{200, 20});
                for (const auto& e : p.pozycje) w->dodaj(e);
                // The table counts the items from 0 and the control from 1. With four items a
                // stored 2 selects item 3; a stored 7, or a value that is not a number (-1 here),
                // gives 0, which selects none of them.
                const long numer = wartosc.isNumber() ? static_cast<long>(wartosc.number()) : -1;
                w->ustawDana(numer >= 0 && numer < static_cast<long>(p.pozycje.size()) ? numer + 1 : 0);
                pole = w;
                break;
            }
        }
        pole->create();
        Pole.push_back(pole);
    }

    const auto ja = std::static_pointer_cast<OknoEdycjiRejestru>(shared_from_this());
    auto bOk = PRZYCISKZIKONA::nowy(a, Punkt{SZEROKOSC_OKNA / 2 - 110, 10}, Rozmiar{100, 25}, "OK", 9);
    bOk->ustawSkrotKlawiszowy(Klawisz::F2);
    bOk->activate = slotMetody(ja, &OknoEdycjiRejestru::ok);
    auto bAnuluj = PRZYCISKZIKONA::nowy(a, Punkt{SZEROKOSC_OKNA / 2 + 10, 10}, Rozmiar{100, 25}, "Anuluj", 24);
    bAnuluj->ustawSkrotKlawiszowy(Klawisz::F10);
    bAnuluj->activate = slotMetody(ja, &OknoEdycjiRejestru::destroy);
    show();
    if (!Pole.empty()) ustawFokus(Pole[1]);
}

// Reverses the shift made when the dialog was filled: chosen item 3 is returned as 2, and anything
// below 1 as 0. Other kinds of field are passed on as the control gives them.
ValueList OknoEdycjiRejestru::wartosci() const {
    ValueList w;
    for (std::size_t i = 0; i < opis_.pola.size(); ++i) {
        const Value v = Pole[i + 1]->pobierzDana();
        if (opis_.pola[i].rodzaj == OpisPolaRejestru::Rodzaj::Wybor)
            w.push_back(Value(v.number() >= 1 ? v.number() - 1 : 0.0));
        else
            w.push_back(v);
    }
    return w;
}

// Takes typed or old values alike, since both follow the order of the fields. Trimming makes a
// stored "ALFA" padded with blanks equal to a typed "ALFA", so padding alone does not count as a
// changed key. The result follows the order of `opis_.klucz`.
std::vector<std::string> OknoEdycjiRejestru::kluczZ(const ValueList& w) const {
    std::vector<std::string> out;
    for (const auto& k : opis_.klucz)
        for (std::size_t i = 0; i < opis_.pola.size(); ++i)
            if (opis_.pola[i].pole == k) out.push_back(trim(w[i].isText() ? w[i].text() : w[i].display()));
    return out;
}

// Looks at text fields only and stops at the first refusal. A blank required text is reported
// before its width is looked at. Trailing blanks do not count towards the width: in a field of 10,
// three letters and twenty blanks pass, eleven letters do not.
std::string OknoEdycjiRejestru::sprawdz(const ValueList& w) {
    for (std::size_t i = 0; i < opis_.pola.size(); ++i) {
        const OpisPolaRejestru& p = opis_.pola[i];
        if (p.rodzaj != OpisPolaRejestru::Rodzaj::Tekst) continue;
        const std::string t = w[i].text();
        std::string blad;
        if (!p.brak.empty() && isBlank(t)) blad = p.brak;
        const FieldDef& f = poleTabeli(opis_, p);
        if (blad.empty() && f.type == 'C' && textWidth(trimRight(t)) > static_cast<std::size_t>(f.width))
            blad = komunikatDlugosciPola(p.etykieta, f.width);
        if (!blad.empty()) {
            ustawFokus(Pole[i + 1]);
            return blad;
        }
    }
    return "";
}

bool OknoEdycjiRejestru::kluczZajety(const ValueList& w) const {
    ValueList klucz;
    for (const auto& k : opis_.klucz)
        for (std::size_t i = 0; i < opis_.pola.size(); ++i)
            if (opis_.pola[i].pole == k) klucz.push_back(w[i]);
    Zapytanie z(zapytanieOPola(opis_.tabela, opis_.klucz), klucz);
    // The record being edited finds itself here and is passed over. For a new record `rekord_` is
    // 0, which no stored record has as its number, so the first match refuses the key.
    while (z.nastepny())
        if (RecNo() != rekord_) return true;
    return false;
}

// Searches for the old key, as that is what other records still hold. A table is searched only
// when it has every key field under the same name; the register itself is left out.
bool OknoEdycjiRejestru::kluczWUzyciu() const {
    ValueList klucz;
    for (const auto& k : opis_.klucz)
        for (std::size_t i = 0; i < opis_.pola.size(); ++i)
            if (opis_.pola[i].pole == k) klucz.push_back(stare_[i]);
    for (const TableDef* t : Catalogue::instance().all()) {
        if (t->name == Catalogue::instance().get(opis_.tabela).name) continue;
        bool maKlucz = true;
        for (const auto& k : opis_.klucz) maKlucz = maKlucz && t->field(k);
        if (maKlucz && XQLEXISTS(zapytanieOPola(t->name, opis_.klucz), klucz)) return true;
    }
    return false;
}

long OknoEdycjiRejestru::zapisz(const ValueList& w) {
    OtwartyZbior z(opis_.tabela);
    if (rekord_ == 0) {
        if (!RECAPPEND()) {
            Niepowodzenie("Nie udało się dopisać rekordu.");
            return 0;
        }
    } else {
        // The record is looked for again because another user may have deleted it while the dialog
        // was open.
        DbGoto(rekord_);
        if (Eof()) {
            Niepowodzenie("Rekord nie został odnaleziony; mógł go usunąć inny użytkownik.");
            return 0;
        }
        if (!RECLOCK()) {
            Niepowodzenie("Rekord jest zablokowany przez innego użytkownika.");
            return 0;
        }
    }
    for (std::size_t i = 0; i < opis_.pola.size(); ++i) FieldPut(opis_.pola[i].pole, w[i]);
    const long r = RecNo();
    RECUNLOCK();
    // The error state is read after the unlock. A record appended by this call is deleted again
    // when the write failed, so that no partly filled one stays in the register.
    if (NetErr()) {
        if (rekord_ == 0) USUNREKORD();
        Niepowodzenie("Nie udało się zapisać rekordu.");
        return 0;
    }
    return r;
}

bool OknoEdycjiRejestru::ok() {
    const ValueList w = wartosci();
    if (const std::string blad = sprawdz(w); !blad.empty()) {
        Niepowodzenie(blad);
        return false;
    }
    const std::vector<std::string> klucz = kluczZ(w);
    // An edit that keeps its key needs neither key test and goes on even when the section could
    // not be entered.
    const bool nowyKlucz = rekord_ == 0 || klucz != kluczZ(stare_);
    // The key's last field tells records apart within the others (the index within a warehouse).
    auto doKlucza = [this] {
        for (std::size_t i = 0; i < opis_.pola.size(); ++i)
            if (!opis_.klucz.empty() && opis_.pola[i].pole == opis_.klucz.back()) ustawFokus(Pole[i + 1]);
    };
    // The name is made of trimmed values, so the same key typed with extra blanks at its ends
    // leads to the same section.
    std::string nazwaSekcji = "Rejestr " + opis_.tabela;
    for (const auto& k : klucz) nazwaSekcji += " \"" + k + "\"";
    // Another workstation storing the same key between the test and the write would make two
    // records of one key.
    SekcjaSieciowa sekcja(nazwaSekcji);
    if (nowyKlucz && !sekcja) {
        Niepowodzenie("Inny użytkownik zapisuje właśnie rekord o tym kluczu. Proszę spróbować ponownie.");
        return false;
    }
    if (nowyKlucz && kluczZajety(w)) {
        Niepowodzenie(opis_.kluczZajety(klucz));
        doKlucza();
        return false;
    }
    // Only an edit can leave other records with an old key; a new record has none.
    if (nowyKlucz && rekord_ != 0 && kluczWUzyciu()) {
        Niepowodzenie(opis_.kluczWUzyciu(kluczZ(stare_)));
        doKlucza();
        return false;
    }
    const long r = zapisz(w);
    if (!r) return false;
    // Left only after the write, so that the next holder's key test can find this record, and
    // before the caller's function, which then runs without holding others up.
    sekcja.opusc();
    // Copied to a local because `wyczyscSloty` empties the member, and the call comes after the
    // window is destroyed.
    auto poZapisie = poZapisie_;
    destroy();
    if (poZapisie) poZapisie(r);
    return true;
}

// Drops the caller's function too, so that a closed window does not keep alive what that function
// captured.
void OknoEdycjiRejestru::wyczyscSloty() {
    OknoModalne::wyczyscSloty();
    poZapisie_ = nullptr;
}

const TabelaCzlonkow& OknoEdycjiRejestru::klasa() {
    using O = OknoEdycjiRejestru;
    static const TabelaCzlonkow t =
        OpisCzlonkow<O, Baza>().metoda("ok", &O::ok).tylkoDoOdczytu("Pole", &O::Pole).zbuduj();
    return t;
}
