/*
 * Turns invoices, envelopes, subscriptions and invoice templates into files under one output
 * directory and keeps a log of the requests. The two functions that take rows first reduce them to
 * document keys, then read, render and write each invoice by itself, so that one failure is
 * reported and the rest go on. The two that take an editor build their text from what the editor
 * holds and write a single file. Every request ends the same way: opisz composes its line for the
 * user from the files written, and the request is then moved into the shared log that
 * zleceniaWydruku exposes. E-mails are only written as .eml files here, with GMime building them
 * and checking the addresses.
 */
#include "host/biblioteki/Wydruki.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <ctime>
#include <fstream>
#include <set>

#include <gmime/gmime.h>
#include <unistd.h>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/DokumentyMagazynu.h"
#include "host/biblioteki/WierszNumeracji.h"
#include "host/biblioteki/WierszWyboruDruku.h"
#include "host/biblioteki/WprowadzanieDokumentowMagazynu.h"
#include "host/runtime/host.h"
#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/tables/tables.h"

namespace fs = std::filesystem;

namespace {

// The log is a static inside a function, so it is constructed on first use and does not depend on
// the order in which the program's static objects are set up.
std::vector<ZlecenieWydruku>& zlecenia() {
    static std::vector<ZlecenieWydruku> z;
    return z;
}
// Runs during static initialisation for its side effect alone: a reset of the host then empties
// the log too.
const bool registered = [] {
    registerReset([] { zlecenia().clear(); });
    return true;
}();

// A host setting as trimmed text; "" when the host leaves it unset.
std::string ustawienie(const std::string& nazwa) {
    const Value& v = ZmiennaPubliczna(nazwa);
    // A setting that holds something other than text, such as a number, reads as unset.
    return v.isText() ? trim(v.text()) : std::string();
}

// The lines that are not blank, each ending in a line break.
std::string linie(const std::vector<std::string>& l) {
    std::string out;
    for (const auto& t : l)
        if (!isBlank(t)) out += t + "\n";
    return out;
}

// The key finds the stored invoice; the number text serves only to name the document to the user
// when that lookup fails.
struct Dokument {
    KluczDokumentu klucz;
    std::string numerWiersza;  // the print choice row's number text
};

// The selected rows' document keys, in row order.
std::vector<Dokument> wybraneDokumenty(const Wiersze& wybor, const Wiersze& numeracja) {
    std::vector<Dokument> out;
    if (!wybor || !numeracja) return out;
    // The lists are matched by position, row i of one with row i of the other, counted from 1.
    // Rows past the end of the shorter list are ignored: with 5 choice rows and 3 numbering rows,
    // only the first 3 are looked at.
    const std::size_t n = std::min(wybor->size(), numeracja->size());
    for (std::size_t i = 1; i <= n; ++i) {
        const WierszWyboruDruku w((*wybor)[i]);
        const WierszNumeracji r((*numeracja)[i]);
        // A row without a key cannot be looked up, so it is passed over even when it is selected,
        // and it does not count among the documents asked for.
        if (!w.zaznaczony() || !r.maKlucz()) continue;
        out.push_back({r.klucz(), trim(w.numerFaktury())});
    }
    return out;
}

// File names given out by one request; a repeated name gets a counter.
class Nazwy {
public:
    explicit Nazwy(fs::path katalog) : katalog_(std::move(katalog)) {}
    // Gives the path for one invoice and marks its name as taken, so it must be called once per
    // file. The extension is not part of the comparison.
    fs::path plik(const FakturaSprzedazy& f, const std::string& rozszerzenie) {
        const std::string rdzen = bezpiecznaNazwaPliku(f.numer + " " + f.kontrahent);
        std::string nazwa = rdzen;
        // insert reports false while the name is taken, and the loop then tries the next counter.
        // Three invoices that all reduce to "FV_1_ABC" get "FV_1_ABC", "FV_1_ABC_2" and
        // "FV_1_ABC_3".
        for (int i = 2; !uzyte_.insert(nazwa).second; ++i) nazwa = rdzen + "_" + std::to_string(i);
        return katalog_ / (nazwa + rozszerzenie);
    }

private:
    fs::path katalog_;
    // Holds only the names of this request. A later request starts with an empty set and can give
    // out the same name again, and zapisz then replaces the older file.
    std::set<std::string> uzyte_;
};

// Writes the whole text, replacing an existing file, and tells the user when that fails. Callers
// list a document in the request only after true, so the summary never names a file that was not
// written.
bool zapisz(const fs::path& plik, const std::string& tresc) {
    // The error code keeps create_directories from throwing. Its value is not looked at, since a
    // directory that could not be made shows up as a stream that does not open.
    std::error_code e;
    fs::create_directories(plik.parent_path(), e);
    std::ofstream out(plik, std::ios::binary | std::ios::trunc);
    out << tresc;
    // Closing flushes what is still buffered, so the check has to come after it: a full disk may
    // not show before this point.
    out.close();
    if (!out) {
        Niepowodzenie("Nie udało się zapisać pliku " + plik.string() + ".");
        return false;
    }
    return true;
}

// Reads the invoice or reports it missing. The message uses the row's number, as there is no
// record to take one from; callers skip the document and carry on.
std::optional<FakturaSprzedazy> faktura(const Dokument& d) {
    auto f = odczytajFakture(d.klucz);
    if (!f) Niepowodzenie("Nie odnaleziono faktury " + d.numerWiersza + ".");
    return f;
}

// ---- e-mail ----

// GMime is set up on first use and let go at exit. Its setup counts its users, so a program that also
// uses it keeps it until its own shutdown.
void gmime() {
    // A static local is constructed once however often the function is called. wiadomosc and
    // adresEmail call it before they touch the library.
    static const struct Gmime {
        Gmime() { g_mime_init(); }
        ~Gmime() { g_mime_shutdown(); }
        Gmime(const Gmime&) = delete;
        Gmime& operator=(const Gmime&) = delete;
    } g;
}

// Drops one reference. GMime's containers take references of their own when something is added to
// them, so the local handles can go out of scope while the message keeps its parts.
struct ZwolnijObiekt {
    void operator()(gpointer p) const { g_object_unref(p); }
};
template <class T>
using Obiekt_g = std::unique_ptr<T, ZwolnijObiekt>;

// A header value holds no line breaks or other control characters, whatever the data holds.
std::string bezSterujacych(std::string_view s) {
    std::string out;
    // The unsigned type matters: bytes of 0x80 and above belong to UTF-8 letters and must pass,
    // while as negative chars they would fail the comparison with 0x20.
    for (unsigned char c : s)
        if (c >= 0x20 && c != 0x7F) out += static_cast<char>(c);
    return out;
}

// A text in its canonical form for mail: every line ends in CR LF.
std::string zCRLF(const std::string& tekst) {
    std::string out;
    for (std::size_t i = 0; i < tekst.size(); ++i) {
        // Only a line feed without a carriage return before it gets one: "a\nb" becomes "a\r\nb",
        // and "a\r\nb" stays as it is.
        if (tekst[i] == '\n' && (i == 0 || tekst[i - 1] != '\r')) out += '\r';
        out += tekst[i];
    }
    return out;
}

// A text/plain part in UTF-8 holding the text in its canonical form, whatever the encoding.
Obiekt_g<GMimePart> czescTekstowa(const std::string& tekst, GMimeContentEncoding kodowanie) {
    Obiekt_g<GMimePart> p(g_mime_part_new_with_type("text", "plain"));
    g_mime_object_set_content_type_parameter(GMIME_OBJECT(p.get()), "charset", "utf-8");
    const std::string kanoniczny = zCRLF(tekst);
    // The memory stream copies the buffer, so the local text may go out of scope while the part
    // lives on.
    Obiekt_g<GMimeStream> dane(g_mime_stream_mem_new_with_buffer(kanoniczny.data(), kanoniczny.size()));
    Obiekt_g<GMimeDataWrapper> tresc(g_mime_data_wrapper_new_with_stream(dane.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(p.get(), tresc.get());
    g_mime_part_set_content_encoding(p.get(), kodowanie);
    return p;
}

// The host's day with the clock's time of day, in the local zone.
GDateTime* dataWiadomosci() {
    const Date d = Today();
    std::time_t teraz = std::time(nullptr);
    std::tm czas{};
    localtime_r(&teraz, &czas);
    return g_date_time_new_local(d.year(), d.month(), d.day(), czas.tm_hour, czas.tm_min, czas.tm_sec);
}

// Returns the complete message as the bytes of an .eml file: the headers, then a multipart/mixed
// body with a short covering text and the invoice as a text attachment under the name given.
std::string wiadomosc(const FakturaSprzedazy& f, const AdresEmail& adresat, const std::string& zalacznik) {
    gmime();
    const std::string firma = ustawienie("oFirma.Nazwa");
    // Without a usable company address a placeholder sender stands in, so the From header and the
    // domain of the message id exist in every case.
    const AdresEmail nadawca = adresEmail(ustawienie("oFirma.Email")).value_or(AdresEmail{"", "faktury@localhost"});
    // A name the address itself gives wins over the one of our records.
    auto nazwa = [](const AdresEmail& a, const std::string& zRekordu) {
        return bezSterujacych(a.nazwa.empty() ? zRekordu : a.nazwa);
    };
    Obiekt_g<GMimeMessage> m(g_mime_message_new(TRUE));
    auto dodaj = [&](GMimeAddressType rodzaj, const std::string& n, const AdresEmail& a) {
        Obiekt_g<InternetAddress> skrzynka(internet_address_mailbox_new(n.c_str(), a.adres.c_str()));
        // Names are encoded in UTF-8, not in whatever narrower charset would hold them.
        internet_address_set_charset(skrzynka.get(), "utf-8");
        internet_address_list_add(g_mime_message_get_addresses(m.get(), rodzaj), skrzynka.get());
    };
    dodaj(GMIME_ADDRESS_TYPE_FROM, nazwa(nadawca, firma), nadawca);
    dodaj(GMIME_ADDRESS_TYPE_TO, nazwa(adresat, f.nazwa.empty() ? f.kontrahent : f.nazwa), adresat);
    g_mime_message_set_subject(m.get(), bezSterujacych("Faktura nr " + f.numer).c_str(), "utf-8");
    GDateTime* data = dataWiadomosci();
    g_mime_message_set_date(m.get(), data);
    g_date_time_unref(data);
    // Both sources of the sender's address contain an "@", so this takes what follows the last
    // one.
    const std::string domena = nadawca.adres.substr(nadawca.adres.rfind('@') + 1);
    gchar* id = g_mime_utils_generate_message_id(domena.c_str());
    g_mime_message_set_message_id(m.get(), id);
    g_free(id);

    const std::string tresc =
        "Dzień dobry,\n\nw załączeniu przesyłamy fakturę nr " + f.numer + ".\n\nZ poważaniem\n" + firma + "\n";
    auto tekst = czescTekstowa(tresc, GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
    auto faktura = czescTekstowa(tekstDokumentu(f.klucz), GMIME_CONTENT_ENCODING_BASE64);
    g_mime_part_set_filename(faktura.get(), zalacznik.c_str());
    Obiekt_g<GMimeMultipart> czesci(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(czesci.get(), GMIME_OBJECT(tekst.get()));
    g_mime_multipart_add(czesci.get(), GMIME_OBJECT(faktura.get()));
    g_mime_message_set_mime_part(m.get(), GMIME_OBJECT(czesci.get()));

    std::unique_ptr<GMimeFormatOptions, decltype(&g_mime_format_options_free)> format(g_mime_format_options_new(),
                                                                                      &g_mime_format_options_free);
    // Message files use CR LF line ends, headers included; the default format would write plain
    // line feeds.
    g_mime_format_options_set_newline_format(format.get(), GMIME_NEWLINE_FORMAT_DOS);
    Obiekt_g<GMimeStream> wyjscie(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(m.get()), format.get(), wyjscie.get());
    const GByteArray* bajty = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(wyjscie.get()));
    // The byte array belongs to the stream, so it is copied into the result before the stream is
    // released.
    return std::string(reinterpret_cast<const char*>(bajty->data), bajty->len);
}

// Writes one .eml file for each invoice whose customer has a usable address. An invoice that
// cannot be read, has no address or cannot be written is reported and left out, and the others
// still go through.
void wyslij(const std::vector<Dokument>& dokumenty, ZlecenieWydruku& z) {
    Nazwy nazwy(katalogWydrukow() / "poczta");
    for (const auto& d : dokumenty) {
        auto f = faktura(d);
        if (!f) continue;
        // A customer missing from KLIENT has no address either.
        const auto adres = adresEmail(KONTRAHENT::dane(f->kontrahent)[KONTRAHENT::EMAIL].text());
        if (!adres) {
            Niepowodzenie("Kontrahent " + f->kontrahent + " nie ma adresu e-mail; faktura " + f->numer +
                          " nie została wysłana.");
            continue;
        }
        const fs::path plik = nazwy.plik(*f, ".eml");
        // The attachment shares the message file's base name, counter included: "FV_1_ABC_2.eml"
        // carries "FV_1_ABC_2.txt". The names hold no dots of their own, so stem() removes just
        // the extension.
        const std::string zalacznik = plik.stem().string() + ".txt";
        if (zapisz(plik, wiadomosc(*f, *adres, zalacznik))) z.dokumenty.push_back({d.klucz, plik, adres->adres});
    }
}

void drukuj(const std::vector<Dokument>& dokumenty, ZlecenieWydruku& z) {
    Nazwy nazwy(katalogWydrukow() / "faktury");
    for (const auto& d : dokumenty) {
        auto f = faktura(d);
        if (!f) continue;
        const fs::path plik = nazwy.plik(*f, ".txt");
        if (zapisz(plik, tekstDokumentu(d.klucz))) z.dokumenty.push_back({d.klucz, plik, ""});
    }
}

// ---- a subscription ----

// What a field of the editor shows; "" when the editor has no such field object.
std::string pokazywane(Obiekt& edytor, const std::string& nazwa, bool tylkoAktywne = false) {
    const Value v = edytor.pobierzZmienna(nazwa);
    // The variable may be unset or hold an object that is no field; both end as an empty text, so
    // the printout keeps its label with nothing after it.
    auto pole = v.isObject() ? std::dynamic_pointer_cast<PoleBazowe>(v.object()) : nullptr;
    if (!pole || (tylkoAktywne && !pole->isEnabled())) return "";
    return trim(pole->tekstWidoku());
}

// Builds the text from what the editor's fields show at this moment, not from the stored record,
// so changes not yet saved are printed as well.
std::string tekstAbonamentu(WprowadzanieDokumentowMagazynu& e, const std::string& numer) {
    std::string t = ustawienie("oFirma.Nazwa") + "\n\nABONAMENT " + numer + "\n";
    t += "Nazwa: " + pokazywane(e, "oNazwa") + "\n";
    t += "Szablon faktury: " + pokazywane(e, "oNazwaSzablonu") + "\n";
    t += "Opis: " + pokazywane(e, "oOpis") + "\n";
    t += "Cykliczność: " + pokazywane(e, "oTypCyklicznosci") + "\n";
    // Of these two fields only an enabled one with text gets a line, so a setting that is switched
    // off in the editor does not appear.
    for (auto [etykieta, pole] : {std::pair{"Ilość dni", "oIloscDni"}, std::pair{"Każdego", "oKazdegoDnia"}})
        if (const std::string d = pokazywane(e, pole, true); !d.empty()) t += std::string(etykieta) + ": " + d + "\n";
    t += "\nKontrahenci (nazwa skrócona, data ostatniej realizacji):\n";
    auto lista = std::dynamic_pointer_cast<PrzegladarkaTymczasowa>(e.Przegladarka);
    if (lista && !lista->jestPusta()) {
        long lp = 0;
        for (const Wiersz& w : *lista->aArray) {
            // The second column is optional: a row without it, or with a blank one, is printed
            // with the name alone.
            const std::string data = w->size() >= 2 ? trim((*w)[2].display()) : std::string();
            t += "  " + std::to_string(++lp) + ". " + trim((*w)[1].display());
            t += (data.empty() ? "" : "  " + data) + "\n";
        }
    } else {
        t += "  (brak)\n";
    }
    t += "\nIlość: " + pokazywane(e, "oIlosc") + "\n";
    t += "Wartość: " + pokazywane(e, "oWartosc") + "\n";
    const std::string uwagi = trim(e.uwagiDokumentu());
    if (!uwagi.empty()) t += "\nUwagi: " + uwagi + "\n";
    return t;
}

// ---- templates ----

// An accessor's value as the printout shows it.
std::string tekstWartosci(const Value& v) {
    if (v.isText()) return trim(v.text());
    if (v.isNumber()) return StrTrim(v.number());
    return v.isNil() ? std::string() : v.display();
}

std::string zPrzecinkiem(double n, int miejsca) { return replaceAll(Str(n, 0, miejsca), ".", ","); }

// The label fills 20 columns. An empty label gives a continuation line, with the value under the
// one above it, as for the customer's address.
void wierszSzablonu(std::string& out, const std::string& etykieta, const std::string& wartosc) {
    out += padRight(etykieta, 20) + wartosc + "\n";
}

constexpr std::size_t SZEROKOSC_NAZWY_POZYCJI = 32;

// The columns after a line's name: quantity, unit, price, discount, VAT rate, net, VAT and gross value.
std::string kolumnySzablonu(const std::string& ilosc, const std::string& jm, const std::string& cena,
                            const std::string& rabat, const std::string& stawka, const std::string& netto,
                            const std::string& vat, const std::string& brutto) {
    // The widths add up to 84 columns. With the 4 of the line number and the 32 of the name a line
    // is 120 wide, and the heading, the lines and the totals all rely on this one layout.
    return padLeft(ilosc, 9) + " " + padRight(jm, 6) + padLeft(cena, 12) + padLeft(rabat, 7) + padLeft(stawka, 6) +
           padLeft(netto, 15) + padLeft(vat, 12) + padLeft(brutto, 16);
}

// Builds the template's printout in three steps: the heading from the editor's accessors, the
// lines from the SZABLONT table, and the totals from the library's own functions rather than from
// adding up the printed lines.
std::string tekstSzablonu(Obiekt& edytor) {
    // Every accessor is read before anything is written, so that a missing one writes nothing.
    const Value nazwa = edytor.pobierzZmienna("nazwaSzablonu");
    const std::string opis = tekstWartosci(edytor.pobierzZmienna("opis"));
    const std::string kontrahent = tekstWartosci(edytor.pobierzZmienna("kontrahent"));
    const std::string zaplata = tekstWartosci(edytor.pobierzZmienna("formaZaplaty"));
    const std::string termin = tekstWartosci(edytor.pobierzZmienna("terminZaplaty"));
    const std::string transport = tekstWartosci(edytor.pobierzZmienna("formaTransportu"));
    const std::string dostawa = tekstWartosci(edytor.pobierzZmienna("dataDostawy"));
    const std::string walutaSzablonu = tekstWartosci(edytor.pobierzZmienna("waluta"));
    const Value brutto = edytor.pobierzZmienna("sprzedazWCenachBrutto");
    // Anything but a logical true counts as net prices; this one flag steers the heading, the line
    // values and the totals alike.
    const bool cenyBrutto = brutto.isLogical() && brutto.logical();
    // The name is kept untrimmed because it is the key for the line query and for the totals; only
    // the title trims it.
    const std::string nazwaSzablonu = nazwa.isText() ? nazwa.text() : tekstWartosci(nazwa);
    const std::string waluta = KURSY::walutaKrajowa(walutaSzablonu) ? "PLN" : walutaSzablonu;

    std::string out = "SZABLON FAKTURY \"" + trim(nazwaSzablonu) + "\"\n\n";
    wierszSzablonu(out, "Opis:", opis);
    wierszSzablonu(out, "Kontrahent:", kontrahent);
    if (!kontrahent.empty()) {
        const ValueList dane = KONTRAHENT::dane(kontrahent);
        // The first two entries get a line each and the next two share one; blank ones leave no
        // gap.
        for (const std::string& l : {dane[0].text(), dane[1].text(), trim(dane[2].text() + " " + dane[3].text())})
            if (!isBlank(l)) wierszSzablonu(out, "", l);
    }
    wierszSzablonu(out, "Forma płatności:", zaplata);
    wierszSzablonu(out, "Termin płatności:", termin.empty() ? "" : termin + " dni");
    wierszSzablonu(out, "Forma transportu:", transport);
    wierszSzablonu(out, "Termin dostawy:", dostawa.empty() ? "" : dostawa + " dni");
    wierszSzablonu(out, "Waluta:", waluta);
    wierszSzablonu(out, "Ceny:", cenyBrutto ? "brutto" : "netto");
    out += "\n";

    out += "Lp. " + padRight("Nazwa", SZEROKOSC_NAZWY_POZYCJI) +
           kolumnySzablonu("Ilość", "J.m.", cenyBrutto ? "Cena brutto" : "Cena netto", "Rabat", "VAT", "Wartość netto",
                           "Kwota VAT", "Wartość brutto") +
           "\n";
    struct Linia {
        std::string nazwa, opis, jm, magazyn, index;
        double cena, rabat, ilosc, stawka;
    };
    std::vector<Linia> linie;
    {
        // The fields are copied out row by row, so that the query is finished and gone before the
        // values are computed and formatted.
        Zapytanie z("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value(nazwaSzablonu)});
        while (z.nastepny())
            linie.push_back({trimRight(FieldGet("NAZWA").text()), trimRight(FieldGet("OPIS").text()),
                             trimRight(FieldGet("JM").text()), trim(FieldGet("MAGAZYN").text()),
                             trim(FieldGet("INDEX").text()), FieldGet("CENA").number(), FieldGet("RABAT").number(),
                             FieldGet("ILOSC").number(), FieldGet("STAWKAVAT").number()});
    }
    int lp = 0;
    for (const Linia& l : linie) {
        const WartosciPozycji w =
            FunkcjeMagazynu::wartosciPozycji(l.cena, l.rabat, l.ilosc, STAWKIVAT::procent(l.stawka), cenyBrutto);
        const std::string liczby =
            kolumnySzablonu(replaceAll(Value(roundHalfAway(l.ilosc, 3)).display(), ".", ","), l.jm,
                            zPrzecinkiem(l.cena, 2), zPrzecinkiem(l.rabat, 2), STAWKIVAT::tekst(l.stawka),
                            zPrzecinkiem(w.netto, 2), zPrzecinkiem(w.vat, 2), zPrzecinkiem(w.brutto, 2));
        const std::string poczatek = padLeft(std::to_string(++lp), 3) + " ";
        // A long name keeps a line of its own rather than being cut.
        if (textWidth(l.nazwa) > SZEROKOSC_NAZWY_POZYCJI - 1)
            out += poczatek + l.nazwa + "\n" + std::string(4 + SZEROKOSC_NAZWY_POZYCJI, ' ') + liczby + "\n";
        else
            out += poczatek + padRight(l.nazwa, SZEROKOSC_NAZWY_POZYCJI) + liczby + "\n";
        out += "    Indeks: " + l.magazyn + " " + l.index + "\n";
        // Line breaks inside the description are indented too, so that all of it stays under its
        // item.
        if (!isBlank(l.opis)) out += "    " + replaceAll(l.opis, "\n", "\n    ") + "\n";
    }
    if (lp == 0) out += "    (szablon nie ma pozycji)\n";
    const double netto = FunkcjeMagazynu::wartoscSzablonuNetto(nazwaSzablonu, cenyBrutto);
    const double razem = FunkcjeMagazynu::wartoscSzablonuBrutto(nazwaSzablonu, cenyBrutto);
    // VAT is the difference of the two totals, rounded again because subtracting binary fractions
    // leaves a remainder: 0.3 - 0.1 gives slightly less than 0.2.
    out += trimRight(padRight("Razem", 4 + SZEROKOSC_NAZWY_POZYCJI) +
                     kolumnySzablonu("", "", "", "", "", zPrzecinkiem(netto, 2),
                                     zPrzecinkiem(roundHalfAway(razem - netto, 2), 2), zPrzecinkiem(razem, 2))) +
           "\n\n";
    wierszSzablonu(out, "Wartość netto:", zPrzecinkiem(netto, 2) + " " + waluta);
    wierszSzablonu(out, "Wartość brutto:", zPrzecinkiem(razem, 2) + " " + waluta);
    return out;
}

// The request's line for the user. `zaznaczone`: how many documents were asked for.
void opisz(ZlecenieWydruku& z, std::size_t zaznaczone) {
    struct Teksty {
        const char* rodzaj;
        const char* zapisane;
        const char* nic;
    };
    static const Teksty teksty[] = {
        {"D", "Faktury wydrukowane do plików", "Nic nie zostało wydrukowane"},
        {"M", "E-maile zapisane w skrzynce nadawczej", "Nic nie zostało wysłane"},
        {"K", "Koperty wydrukowane do plików", "Nie wydrukowano żadnej koperty"},
        {"A", "Abonament wydrukowany do pliku", "Abonament nie został wydrukowany"},
        {"S", "Szablon wydrukowany do pliku", "Szablon nie został wydrukowany"},
    };
    // Starting from the first row means that a kind missing from the table still gets a text and
    // the pointer is never null.
    const Teksty* t = &teksty[0];
    for (const Teksty& k : teksty)
        if (z.rodzaj == k.rodzaj) t = &k;
    const fs::path katalog = katalogWydrukow();
    if (z.dokumenty.empty()) {
        // Nothing written has two explanations: no document was asked for, or each one failed and
        // has already been reported.
        z.opis =
            std::string(t->nic) + (zaznaczone == 0 ? ": nie zaznaczono żadnej faktury."
                                                   : ": nie zapisano żadnego pliku (powody podano w komunikatach).");
        return;
    }
    constexpr std::size_t POKAZANE = 5;
    std::string pliki;
    // Only the first five files are named, relative to the output directory; with 7 files the line
    // ends in " i 2 innych".
    for (std::size_t i = 0; i < z.dokumenty.size() && i < POKAZANE; ++i) {
        const WydrukDokumentu& d = z.dokumenty[i];
        pliki += (i ? ", " : "") + d.plik.lexically_relative(katalog).generic_string();
        if (!d.adres.empty()) pliki += " (do " + d.adres + ")";
    }
    if (z.dokumenty.size() > POKAZANE) pliki += " i " + std::to_string(z.dokumenty.size() - POKAZANE) + " innych";
    // These kinds write one file at most, so their line carries no count.
    const bool jeden = z.rodzaj == "A" || z.rodzaj == "S";
    z.opis = std::string(t->zapisane) + (jeden ? "" : " (" + std::to_string(z.dokumenty.size()) + ")") + " w " +
             katalog.string() + ": " + pliki;
}

}  // namespace

// The host's setting wins. Otherwise the directory lies under the system's temporary one and
// carries the process id, so that two running programs do not write into the same place.
fs::path katalogWydrukow() {
    const std::string k = ustawienie("KatalogWydrukow");
    if (!k.empty()) return fs::path(k);
    std::error_code e;
    fs::path tmp = fs::temp_directory_path(e);
    if (e) tmp = "/tmp";
    return tmp / ("abonament-wydruki-" + std::to_string(::getpid()));
}

void DrukujAbonamentFaktury(const Wiersze& wybor, const Wiersze& numeracja, const Value&, const std::string& tryb) {
    // The mode is checked before anything is read or written, so an unknown one leaves neither
    // files nor a log entry.
    if (tryb != "D" && tryb != "M") throw RuntimeError("DrukujAbonamentFaktury: unknown mode \"" + tryb + "\"");
    ZlecenieWydruku z{tryb, {}, {}};
    const auto dokumenty = wybraneDokumenty(wybor, numeracja);
    if (tryb == "D")
        drukuj(dokumenty, z);
    else
        wyslij(dokumenty, z);
    // The line is composed while the request is still held here; the next statement moves it into
    // the log and leaves z emptied.
    opisz(z, dokumenty.size());
    zlecenia().push_back(std::move(z));
}

void DrukujAbonamentKoperty(const Wiersze& wybor, const Wiersze& numeracja) {
    ZlecenieWydruku z{"K", {}, {}};
    Nazwy nazwy(katalogWydrukow() / "koperty");
    // The sender is the company, as the host's settings name it.
    const std::string nadawca =
        linie({tekstDoWydruku(ustawienie("oFirma.Nazwa")), tekstDoWydruku(ustawienie("oFirma.Adres")),
               tekstDoWydruku(trim(ustawienie("oFirma.Kod") + " " + ustawienie("oFirma.Miasto")))});
    const auto dokumenty = wybraneDokumenty(wybor, numeracja);
    for (const auto& d : dokumenty) {
        auto f = faktura(d);
        if (!f) continue;
        const FakturaSprzedazy a = doWydruku(*f);
        // When the host has none of the sender's settings the text holds the addressee alone,
        // without either heading.
        std::string tresc = nadawca.empty() ? std::string() : "Nadawca:\n" + nadawca + "\nAdresat:\n";
        tresc += linie({a.nazwa.empty() ? a.kontrahent : a.nazwa, a.adres, trim(a.kod + " " + a.miasto)});
        // The file name comes from the invoice as read, not from its converted copy, so an
        // envelope is named by the same rule as the printed invoice.
        const fs::path plik = nazwy.plik(*f, ".txt");
        if (zapisz(plik, tresc)) z.dokumenty.push_back({d.klucz, plik, ""});
    }
    opisz(z, dokumenty.size());
    zlecenia().push_back(std::move(z));
}

void DRUKUJABONAMENTABONAMENT(const std::shared_ptr<Obiekt>& edytor) {
    auto e = std::dynamic_pointer_cast<WprowadzanieDokumentowMagazynu>(edytor);
    if (!e) throw RuntimeError("DRUKUJABONAMENTABONAMENT: the editor of a subscription is needed");
    // Number 0 marks a subscription that is not stored yet: the text then says so and the file
    // name has "nowy" in place of the number. Number 12 with the name "Test" gives
    // "abonament_12_Test.txt".
    const double n = e->numerDokumentu().number();
    const std::string numer = n == 0 ? std::string("(nie zapisany)") : StrTrim(n);
    const std::string nazwa = pokazywane(*e, "oNazwa");
    const fs::path plik =
        katalogWydrukow() / "abonamenty" /
        (bezpiecznaNazwaPliku("abonament " + (n == 0 ? std::string("nowy") : numer) + " " + nazwa) + ".txt");
    ZlecenieWydruku z{"A", {}, {}};
    if (zapisz(plik, tekstDoWydruku(tekstAbonamentu(*e, numer), true)))
        z.dokumenty.push_back({KluczDokumentu{}, plik, ""});
    // One document was asked for by the call itself, so a failed write points to the messages and
    // not to a missing selection.
    opisz(z, 1);
    zlecenia().push_back(std::move(z));
}

// Hands out the live log, not a copy: a further request may move its entries in memory and a reset
// empties it, so references to entries should not be kept.
const std::vector<ZlecenieWydruku>& zleceniaWydruku() { return zlecenia(); }

// Accepts a text only when it is exactly one mailbox with a domain, with or without a display
// name; everything else, a list or a named group included, gives nothing.
std::optional<AdresEmail> adresEmail(std::string_view tekst) {
    const std::string t = trim(tekst);
    // A line break would let the text reach past the header it is meant for.
    if (t.empty() || bezSterujacych(t) != t) return std::nullopt;
    gmime();
    std::unique_ptr<GMimeParserOptions, decltype(&g_mime_parser_options_free)> opcje(g_mime_parser_options_new(),
                                                                                     &g_mime_parser_options_free);
    g_mime_parser_options_set_address_compliance_mode(opcje.get(), GMIME_RFC_COMPLIANCE_STRICT);
    // The parser skips what it cannot read ("a@b.pl; c@d.pl" gives one mailbox) and only warns.
    bool ostrzezenie = false;
    g_mime_parser_options_set_warning_callback(
        opcje.get(), [](gint64, GMimeParserWarning, const gchar*, gpointer o) { *static_cast<bool*>(o) = true; },
        &ostrzezenie);
    // The list owns the address object and its strings; the result copies them before the list is
    // released.
    Obiekt_g<InternetAddressList> lista(internet_address_list_parse(opcje.get(), t.c_str()));
    if (ostrzezenie || !lista || internet_address_list_length(lista.get()) != 1) return std::nullopt;
    InternetAddress* a = internet_address_list_get_address(lista.get(), 0);
    if (!INTERNET_ADDRESS_IS_MAILBOX(a)) return std::nullopt;
    const char* adres = internet_address_mailbox_get_addr(INTERNET_ADDRESS_MAILBOX(a));
    // A bare word is taken for a mailbox without a domain.
    if (!adres || !std::strchr(adres, '@')) return std::nullopt;
    const char* nazwa = internet_address_get_name(a);
    return AdresEmail{bezSterujacych(nazwa ? nazwa : ""), adres};
}

// Keeps ASCII letters, digits and hyphens, replaces Polish letters by their base letter and turns
// every other run of characters into one underscore: "FV 12/2024 Żółw" becomes "FV_12_2024_Zolw".
std::string bezpiecznaNazwaPliku(const std::string& tekst) {
    static const std::pair<const char*, char> polskie[] = {
        {"ą", 'a'}, {"ć", 'c'}, {"ę", 'e'}, {"ł", 'l'}, {"ń", 'n'}, {"ó", 'o'}, {"ś", 's'}, {"ź", 'z'}, {"ż", 'z'},
        {"Ą", 'A'}, {"Ć", 'C'}, {"Ę", 'E'}, {"Ł", 'L'}, {"Ń", 'N'}, {"Ó", 'O'}, {"Ś", 'S'}, {"Ź", 'Z'}, {"Ż", 'Z'}};
    std::string out;
    bool przerwa = false;
    for (std::size_t i = 0; i < tekst.size();) {
        char znak = 0;
        std::size_t dl = 1;
        const unsigned char c = static_cast<unsigned char>(tekst[i]);
        if (std::isalnum(c) && c < 0x80) {
            znak = static_cast<char>(c);
        } else if (c == '-' && !out.empty()) {
            // Not first, so that no name reads as a command option.
            znak = '-';
        } else if (c >= 0x80) {
            while (i + dl < tekst.size() && (static_cast<unsigned char>(tekst[i + dl]) & 0xC0) == 0x80) ++dl;
            for (const auto& [litera, zamiennik] : polskie)
                if (tekst.compare(i, dl, litera) == 0) znak = zamiennik;
        }
        i += dl;
        if (!znak) {
            przerwa = true;
            continue;
        }
        // The underscore is written only once a further character follows, so a name neither
        // starts nor ends with one.
        if (przerwa && !out.empty()) out += '_';
        przerwa = false;
        out += znak;
        // The output is plain ASCII, so stopping here cannot split a letter. An underscore and a
        // character added together can bring the length to 81.
        if (out.size() >= 80) break;
    }
    return out.empty() ? "dokument" : out;
}

void DRUKUJABONAMENTSZABLON(const std::shared_ptr<Obiekt>& edytor) {
    if (!edytor) throw RuntimeError("DRUKUJABONAMENTSZABLON: the template's editor is needed");
    // The text is built before a path is chosen or a request opened, so an error thrown on the way
    // leaves no file and no log entry.
    const std::string tresc = tekstDoWydruku(tekstSzablonu(*edytor), true);
    const std::string nazwa = tekstWartosci(edytor->pobierzZmienna("nazwaSzablonu"));
    const fs::path plik = katalogWydrukow() / "szablony" / (bezpiecznaNazwaPliku("szablon " + nazwa) + ".txt");
    ZlecenieWydruku z{"S", {}, {}};
    if (zapisz(plik, tresc)) z.dokumenty.push_back({KluczDokumentu{}, plik, ""});
    opisz(z, 1);
    zlecenia().push_back(std::move(z));
}
