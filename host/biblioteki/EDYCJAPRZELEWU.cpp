/*
 * Holds the details of a bank transfer in a window and renders them as labelled lines of text. The
 * setters only store values, so `widok` shows whatever was set last. The recipient's account has
 * two writers, `ustawOdbiorce` and `ustawNumerRachunkuOdbiorcy`; an account typed in by hand must
 * be set after the company's default, or a default that is found replaces it.
 */
#include "host/biblioteki/EDYCJAPRZELEWU.h"

#include "host/runtime/host.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"

namespace {

std::vector<std::shared_ptr<EDYCJAPRZELEWU>>& przelewy() {
    static std::vector<std::shared_ptr<EDYCJAPRZELEWU>> p;
    return p;
}
// Runs during static initialisation; the constant exists only so that the reset gets registered.
const bool registered = [] {
    registerReset([] { przelewy().clear(); });
    return true;
}();

// A variable that holds no text counts as empty.
std::string publiczna(const std::string& nazwa) {
    const Value& v = ZmiennaPubliczna(nazwa);
    return v.isText() ? trim(v.text()) : std::string();
}

void wiersz(std::string& out, const std::string& etykieta, const std::string& wartosc) {
    out += trimRight(padRight(etykieta, 20) + wartosc) + "\n";
}

}  // namespace

std::shared_ptr<EDYCJAPRZELEWU> EDYCJAPRZELEWU::nowy(const std::string& tytul) {
    auto p = nowyObiekt<EDYCJAPRZELEWU>(Rozmiar{480, 300}, tytul);
    p->show();
    przelewy().push_back(p);
    return p;
}

// Halves round away from zero: 0.125 is kept as 0.13.
void EDYCJAPRZELEWU::ustawKwote(double kwota) { kwota_ = roundHalfAway(kwota, 2); }

void EDYCJAPRZELEWU::ustawOdbiorce() {
    odbiorca_ = publiczna("oFirma.Nazwa");
    const std::string adres = publiczna("oFirma.Adres");
    const std::string miejscowosc = trim(publiczna("oFirma.Kod") + " " + publiczna("oFirma.Miasto"));
    // With one part empty, plain joining yields the other without a stray comma.
    adresOdbiorcy_ = adres.empty() || miejscowosc.empty() ? adres + miejscowosc : adres + ", " + miejscowosc;
    Zapytanie konto("FROM KONTAFIR WHERE DOMYSLNE={1}", {Value(true)});
    // Read while `konto` lives, as that keeps its record current; without a default account the
    // earlier number stays.
    if (konto.znaleziono()) rachunekOdbiorcy_ = trim(FieldGet("KONTO").text());
}

void EDYCJAPRZELEWU::ustawNumerRachunkuOdbiorcy(const std::string& numer) { rachunekOdbiorcy_ = numer; }

void EDYCJAPRZELEWU::ustawZleceniodawce(const std::string& nazwa) { zleceniodawca_ = nazwa; }

void EDYCJAPRZELEWU::ustawTytulem(const std::string& tytul) { tytulPrzelewu_ = tytul; }

std::string EDYCJAPRZELEWU::widok() {
    std::string out = "# " + tytul() + "\n";
    wiersz(out, "Kwota:", replaceAll(Str(kwota_, 0, 2), ".", ","));
    wiersz(out, "Odbiorca:", odbiorca_);
    if (!adresOdbiorcy_.empty()) wiersz(out, "", adresOdbiorcy_);
    wiersz(out, "Rachunek odbiorcy:", rachunekOdbiorcy_);
    wiersz(out, "Zleceniodawca:", zleceniodawca_);
    wiersz(out, "Tytułem:", tytulPrzelewu_);
    return out;
}

const std::vector<std::shared_ptr<EDYCJAPRZELEWU>>& utworzonePrzelewy() { return przelewy(); }
