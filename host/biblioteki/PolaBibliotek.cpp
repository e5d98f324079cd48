/*
 * Implements fields whose content is resolved through registers and reference data. The register
 * base copies a whole found record into rekord_ and answers later questions from that copy,
 * without reading the table again. Code sets values through ustawDana, which accepts unknown keys;
 * user input comes through wpiszTekst or wybierz, which refuse them and run itemSelected. The
 * transaction type field builds on this to fill linked fields from the customer, remembering which
 * customer each part was taken from so that a repeated run does not overwrite it.
 */
#include "host/biblioteki/PolaBibliotek.h"

#include <cctype>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/tables/catalogue.h"
#include "host/tables/guards.h"
#include "host/tables/tables.h"

namespace {

using Rekord = std::map<std::string, Value>;

// The first record of the table whose field holds the value, every field read (texts without
// trailing blanks); the query is closed, so the caller's work area is current again.
std::optional<Rekord> znajdzRekord(const std::string& tabela, const std::string& pole, const Value& wartosc) {
    // Table and field names become part of the query text, so they must be names fixed in code;
    // only the value is bound, as {1}.
    Zapytanie z("FROM " + tabela + " WHERE " + pole + "={1}", {wartosc});
    if (!z.znaleziono()) return std::nullopt;
    Rekord r;
    for (const auto& f : Catalogue::instance().get(tabela).fields) {
        // FieldGet reads the current work area, which is the query's while z lives, so the copying
        // has to finish before z goes out of scope.
        Value v = FieldGet(f.name);
        r[f.name] = v.isText() ? Value(trimRight(v.text())) : v;
    }
    return r;
}

// A typed number, with a decimal comma or point; nothing when the text is no number.
std::optional<double> liczba(const std::string& tekst) {
    std::string t = replaceAll(trim(tekst), ",", ".");
    if (t.empty()) return std::nullopt;
    try {
        std::size_t n = 0;
        double d = std::stod(t, &n);
        // The whole text must be consumed: "1,5" becomes "1.5" and gives 1.5, but "12abc" stops
        // after 2 of 5 characters and gives nothing. Text that std::stod rejects, or a number out
        // of range, ends the same way through the catch.
        if (n == t.size()) return d;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The cast matters because std::isalpha is undefined for negative char values, which bytes of
// Polish letters can be.
bool litera(char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; }

}  // namespace

// ---- register look-up ----

void PoleRejestru::zainicjujRejestr(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                    std::optional<Rozmiar> rozmiar, const std::string& tabela,
                                    const std::string& poleKlucza, const std::string& polePokazywane) {
    zainicjuj(rodzic, pozycja, rozmiar);
    tabela_ = tabela;
    klucz_ = poleKlucza;
    pokazywane_ = polePokazywane;
    const FieldDef* f = Catalogue::instance().get(tabela).field(poleKlucza);
    if (!f) throw RuntimeError(tabela + " has no field " + poleKlucza);
    // Must be set before kluczPusty is called below, since it decides whether the empty key is 0
    // or an empty text.
    kluczLiczbowy_ = f->type == 'N';
    wartosc_ = kluczPusty();
    rekord_.clear();
}

Value PoleRejestru::kluczPusty() const { return kluczLiczbowy_ ? Value(0.0) : Value(""); }

Value PoleRejestru::pobierzDana() const { return wartosc_.isNil() ? kluczPusty() : wartosc_; }

// A miss changes nothing, which lets wybierz try several fields in turn and still keep the earlier
// choice if all fail. On a hit the value is taken from the record, so a search by shown text also
// ends with the key.
bool PoleRejestru::wyszukaj(const std::string& pole, const Value& wartosc) {
    auto r = znajdzRekord(tabela_, pole, wartosc);
    if (!r) return false;
    rekord_ = std::move(*r);
    wartosc_ = rekord_.at(klucz_);
    return true;
}

void PoleRejestru::ustawDana(const Value& v) {
    // Cleared first, unlike in wybierz, because the new key is kept even when it is not found and
    // must not appear with the old record's text.
    rekord_.clear();
    if (kluczLiczbowy_) {
        wartosc_ = Value(v.number());
    } else {
        std::string t = v.isNil() ? std::string() : v.isText() ? v.text() : v.display();
        wartosc_ = Value(isBlank(t) ? std::string() : trimRight(t));
    }
    // A key the register does not hold stays as given.
    if (kluczLiczbowy_ || !isBlank(wartosc_.text())) wyszukaj(klucz_, wartosc_);
    poWyszukaniu();
}

void PoleRejestru::wybierz(const Value& pozycja) {
    bool znaleziony = false;
    if (pozycja.isNumber()) {
        if (kluczLiczbowy_) znaleziony = wyszukaj(klucz_, pozycja);
    } else if (pozycja.isText() && !isBlank(pozycja.text())) {
        const std::string t = trim(pozycja.text());
        if (!kluczLiczbowy_) znaleziony = wyszukaj(klucz_, Value(t));
        // The shown text is tried before the text is read as a number. With a numeric key and the
        // shown text "23%", typing "23%" matches here, while "23" fails here and is found as key
        // 23 below.
        if (!znaleziony && !pokazywane_.empty() && pokazywane_ != klucz_) znaleziony = wyszukaj(pokazywane_, Value(t));
        if (!znaleziony && kluczLiczbowy_)
            if (auto n = liczba(t)) znaleziony = wyszukaj(klucz_, Value(*n));
    }
    // Thrown before the hook and the slot, so a refused choice leaves the field as it was and runs
    // no event.
    if (!znaleziony) throw RuntimeError("no " + pozycja.display() + " in the register " + tabela_);
    poWyszukaniu();
    uruchomSlot(itemSelected);
}

void PoleRejestru::wpiszTekst(const std::string& tekst) {
    // A blank text in a field of numeric keys also goes to wybierz, which matches it with nothing
    // and throws.
    if (!isBlank(tekst) || kluczLiczbowy_) {
        wybierz(Value(tekst));
        return;
    }
    // Read before the field is emptied; otherwise the slot would never run.
    bool bylo = !pustaWartosc(pobierzDana());
    ustawDana(Value(""));
    if (bylo) uruchomSlot(itemSelected);
}

std::string PoleRejestru::tekstWidoku() const {
    if (!rekord_.empty() && !pokazywane_.empty()) return rekord_.at(pokazywane_).display();
    return kluczLiczbowy_ ? StrTrim(pobierzDana().number()) : pobierzDana().text();
}

// A field name that the record lacks gives nothing too, the same as no record.
Value PoleRejestru::wRekordzie(const std::string& pole) const {
    auto it = rekord_.find(pole);
    return it == rekord_.end() ? Value() : it->second;
}

void PoleRejestru::wyczyscSloty() {
    PoleBazowe::wyczyscSloty();
    itemSelected = nullptr;
}

// ---- tax number ----

std::shared_ptr<POLENIPU> POLENIPU::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                         std::optional<Rozmiar> rozmiar) {
    return nowyObiekt<POLENIPU>(rodzic, pozycja, rozmiar);
}

void POLENIPU::init(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                    std::optional<Rozmiar> rozmiar) {
    zainicjuj(rodzic, pozycja, rozmiar);
    wartosc_ = Value("");
    kod_ = "  ";
}

std::string POLENIPU::pobierzKod() const { return padRight(kod_, 2); }

void POLENIPU::ustawKod(const std::string& kod) { kod_ = padRight(upperPl(trim(kod)), 2); }

void POLENIPU::ustawDana(const Value& v) {
    std::string t = trim(v.isNil() ? std::string() : v.isText() ? v.text() : v.display());
    // Only the two leading letters are tested, against no list of country codes. A nil or a bare
    // number leaves kod_ alone, so clearing the code takes a separate ustawKod.
    if (t.size() >= 2 && litera(t[0]) && litera(t[1])) {
        ustawKod(t.substr(0, 2));
        t = trim(t.substr(2));
    }
    wartosc_ = Value(t);
}

void POLENIPU::wpiszTekst(const std::string& tekst) {
    // ustawDana may change both the code and the number, so both are saved and put back when the
    // number is refused. Parsing comes first because the width applies to the number without its
    // prefix.
    const std::string kod = kod_;
    const Value numer = wartosc_;
    ustawDana(tekst);
    if (przyjmujeTekst(wartosc_.text(), textFieldWidth("OBROTYD", "NIP"), false)) return;
    kod_ = kod;
    wartosc_ = numer;
}

std::string POLENIPU::tekstWidoku() const {
    const std::string numer = pobierzDana().text();
    // The trim drops the separating blank when there is a code but no number yet.
    return isBlank(kod_) ? numer : trimRight(kod_ + " " + numer);
}

// ---- exchange rate ----

std::shared_ptr<POLEKURSU> POLEKURSU::nowy(const std::shared_ptr<Kontrolka>& rodzic, std::optional<Punkt> pozycja,
                                           std::optional<Rozmiar> rozmiar, const std::shared_ptr<PoleBazowe>& waluta,
                                           const std::shared_ptr<PoleBazowe>& data) {
    auto p = nowyObiekt<POLEKURSU>(rodzic, pozycja, rozmiar);
    p->ustaw(12, 4, false);
    p->waluta_ = waluta;
    p->data_ = data;
    return p;
}

void POLEKURSU::pobierzZDniaPoprzedzajacego() {
    // The linked fields are held weakly, so this field does not keep them alive; one that is gone
    // counts as a blank currency or an empty date.
    auto w = waluta_.lock();
    auto d = data_.lock();
    const std::string waluta = w ? trim(w->pobierzDana().text()) : std::string();
    const Date dzien = d ? d->pobierzDana().date() : Date();
    KURS_TABELI k;
    if (!waluta.empty() && !dzien.empty()) k = KURSY::zDniaPoprzedzajacego(waluta, dzien);
    // An unsuccessful look-up may have filled some parts, so it is replaced by a default result
    // before anything is copied.
    if (!k.znaleziony) k = KURS_TABELI{};
    ustawDana(k.kurs);
    tabela_ = k.tabela;
    dataTabeli_ = k.zDnia;
}

void POLEKURSU::wpiszTekst(const std::string& tekst) {
    POLELICZBY::wpiszTekst(tekst);
    tabela_.clear();
    dataTabeli_ = Date();
}

// ---- transaction type ----

std::shared_ptr<POLETYPUTRANSAKCJI> POLETYPUTRANSAKCJI::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                             std::optional<Punkt> pozycja,
                                                             std::optional<Rozmiar> rozmiar) {
    auto p = std::make_shared<POLETYPUTRANSAKCJI>();
    p->zainicjujRejestr(rodzic, pozycja, rozmiar, "TYPYTRAN", "KOD", "NAZWA");
    // zainicjujRejestr sets the empty key without looking it up; this call searches for code 0, so
    // its name shows from the start if the register has it.
    p->ustawDana(0.0);
    return p;
}

void POLETYPUTRANSAKCJI::ustawRodzajRejestru(int rodzaj, bool przelicz) {
    if (rodzaj != 1) throw RuntimeError("the stand-in keeps the sales register (1) only");
    rodzaj_ = rodzaj;
    double pierwszy = 0;
    {
        // The inner scope ends the open table before ustawDana starts its own query. An empty
        // register leaves the code at 0.
        OtwartyZbior typy("TYPYTRAN");
        DbGoTop();
        if (!Eof()) pierwszy = FieldGet("KOD").number();
    }
    ustawDana(pierwszy);
    if (przelicz) zmianaTypuTransakcji();
}

void POLETYPUTRANSAKCJI::ustawTypTransakcji(const Value& kod, bool przelicz) {
    ustawDana(kod.isNil() ? 0.0 : kod.number());
    // Noting the customer before recomputing keeps the given type: zmianaTypuTransakcji then sees
    // no change of customer and does not replace it with the customer's own.
    kontrahentTypu_ = biezacyKontrahent();
    if (przelicz) zmianaTypuTransakcji();
}

std::string POLETYPUTRANSAKCJI::biezacyKontrahent() const {
    if (!kontrahent) return {};
    const Value v = kontrahent->pobierzDana();
    return v.isText() ? trimRight(v.text()) : std::string();
}

void POLETYPUTRANSAKCJI::wybierz(const Value& pozycja) {
    const std::string poprzedni = kontrahentTypu_;
    // Set before the base call because that runs itemSelected, and a handler may call
    // zmianaTypuTransakcji; with the old customer still noted it would overwrite the type just
    // chosen. If the base throws, the former customer is restored.
    kontrahentTypu_ = biezacyKontrahent();
    try {
        PoleRejestru::wybierz(pozycja);
    } catch (...) {
        kontrahentTypu_ = poprzedni;
        throw;
    }
}

void POLETYPUTRANSAKCJI::zmianaTypuTransakcji() {
    const std::string klient = biezacyKontrahent();
    std::optional<Rekord> k;
    if (!isBlank(klient)) k = znajdzRekord("KLIENT", "NAZWA_SKR", Value(klient));
    // Type and tax number remember their customers separately. If both came from A, the link moves
    // to B and the user picks a type, that type now belongs to B and stays, while the tax number
    // still belongs to A and is replaced below.
    if (kontrahent && klient != kontrahentTypu_) {
        kontrahentTypu_ = klient;
        if (k) ustawDana(k->at("TYP_FAKT"));
    }
    if (nip && klient != kontrahentNipu_) {
        kontrahentNipu_ = klient;
        if (k) {
            nip->ustawDana(k->at("NIP"));
            // Applied after the number, so a filled NIP_KOD wins over a prefix contained in the
            // NIP text.
            if (!isBlank(k->at("NIP_KOD").text())) nip->ustawKod(k->at("NIP_KOD").text());
        } else if (isBlank(klient)) {
            nip->ustawDana(Value(""));
            nip->ustawKod("");
        }
    }
    if (opodatkowanoW && k) {
        // Has to follow the type step above, since it reads the type that step may have just
        // changed.
        if (pobierzTypTransakcji() == 0) {
            opodatkowanoW->ustawDana(0);
        } else {
            const std::string kraj = k->at("OPD_KOD").text();
            opodatkowanoW->ustawDana(Value(isBlank(kraj) ? k->at("KRAJ").text() : kraj));
        }
    }
}

// ---- VAT rate ----

std::shared_ptr<POLESTAWKIVAT> POLESTAWKIVAT::nowy(const std::shared_ptr<Kontrolka>& rodzic,
                                                   std::optional<Punkt> pozycja, std::optional<Rozmiar> rozmiar) {
    auto p = std::make_shared<POLESTAWKIVAT>();
    p->zainicjujRejestr(rodzic, pozycja, rozmiar, "STAWKIVAT", "STAWKA", "TEKST");
    p->ustawDana(0.0);
    return p;
}

std::string POLESTAWKIVAT::tekstWidoku() const {
    // The base would show a bare number for a rate without a record, so such a rate is worded by
    // STAWKIVAT instead.
    return rekordZnaleziony() ? PoleRejestru::tekstWidoku() : STAWKIVAT::tekst(pobierzDana().number());
}
