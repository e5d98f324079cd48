#include "host/runtime/publics.h"

#include <map>

#include "host/runtime/host.h"

namespace {

ValueList nazwyMiesiecy() {
    return {Value("Styczeń"),  Value("Luty"),        Value("Marzec"),   Value("Kwiecień"),
            Value("Maj"),      Value("Czerwiec"),    Value("Lipiec"),   Value("Sierpień"),
            Value("Wrzesień"), Value("Październik"), Value("Listopad"), Value("Grudzień")};
}

// The host's values before anything sets them. The accounting year and month are nothing here:
// until set they follow today's date, so a test that moves the clock moves them too.
std::map<std::string, Value> domyslne() {
    return {
        {"RokKsiegowy", Value()},
        {"MiesiacKsiegowy", Value()},
        {"MiesiacE", Value(nazwyMiesiecy())},
        {"cDomyslnyMagazyn", Value("01 ")},
        {"cDomyslnyMagazynNazwa", Value("Magazyn główny")},
        {"CenyBrutto", Value(false)},
        {"aCenySprzedazy",
         Value(ValueList{Value("Detaliczna"), Value("Hurtowa"), Value("Specjalna"), Value("Eksportowa")})},
        {"IloscIMPP", Value(3)},
        {"MagazynIMPP", Value(2)},
        // The tick pictures as the text view draws them.
        {"XbpBitmapYes", Value("[x]")},
        {"XbpBitmapNo", Value("[ ]")},
        {"GOkno", Value()},
        {"Opcje.tabelaBezKoloru", Value(false)},
        {"Opcje.ZapamietajPozycjeWyboruTowaru", Value(false)},
        {"oFirma.CzyWVAT", Value(true)},
        {"oFirma.PodstawaZwolnieniaZVAT", Value("")},
        {"oFirma.PodstawaZwolnieniaZVATTyp", Value(0)},
        // The company settles VAT by the cash method (its invoices carry the cash-accounting mark).
        {"oFirma.MetodaKasowa", Value(false)},
        // The seller on the stand-in's renderings of documents.
        {"oFirma.Nazwa", Value("")},
        {"oFirma.Adres", Value("")},
        {"oFirma.Kod", Value("")},
        {"oFirma.Miasto", Value("")},
        {"oFirma.NIP", Value("")},
        // The sender of the invoices sent by e-mail.
        {"oFirma.Email", Value("")},
        // Where the printing library writes printouts, e-mails and envelopes; "" for the temp folder.
        {"KatalogWydrukow", Value("")},
    };
}

std::map<std::string, Value>& zmienne() {
    static std::map<std::string, Value> z = domyslne();
    return z;
}

[[maybe_unused]] const bool zarejestrowano = (registerReset([] { zmienne() = domyslne(); }), true);

}  // namespace

const Value& ZmiennaPubliczna(const std::string& name) {
    auto it = zmienne().find(name);
    if (it == zmienne().end()) throw RuntimeError("no public variable " + name);
    if (it->second.isNil() && (name == "RokKsiegowy" || name == "MiesiacKsiegowy")) {
        static std::map<std::string, Value> wgDzisiaj;
        Value& v = wgDzisiaj[name];
        v = Value(name == "RokKsiegowy" ? Today().year() : Today().month());
        return v;
    }
    return it->second;
}

void UstawZmiennaPubliczna(const std::string& name, const Value& value) {
    auto it = zmienne().find(name);
    if (it == zmienne().end()) throw RuntimeError("no public variable " + name);
    it->second = value;
}
