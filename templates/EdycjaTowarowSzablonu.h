// The template line dialog "Podaj cenę oraz ilość": price, discount, quantity, VAT rate (with the
// template's VAT exemption basis), name and description of one line of an invoice template, which
// it finds by the template name and the line's position (from 1, in query order).
//
// Edit mode shows the dialog and returns at once; OK writes the line (a quantity of 0 deletes it)
// and keeps the browser given in step, "Anuluj" and the close request delete a line that was never
// confirmed (stored quantity 0). Delete mode deletes the line without showing anything. While the
// dialog lives, the line's goods are held by a multi-user section keyed by goods index and
// warehouse (a second dialog on the same goods is refused, in this workstation as in another); a
// refused section, or a template header, line or goods record that cannot be found, opens nothing
// and writes nothing.
//
// The position finds the line only when the dialog opens. From then on the dialog acts on the record
// it loaded and on no other: each write and deletion first makes sure that the record is still there
// and still holds what the dialog loaded (or last wrote), and otherwise writes nothing and says so.
//
// The template header's exemption basis (PODZWO_T, PODZWO_F) serves every exempt line: a write of
// an exempt line stores the dialog's basis; when no line of the template is exempt (after a write
// or a deletion) the basis becomes 0 and ""; otherwise it is left as stored.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/okna/core.h"
#include "host/tables/guards.h"
#include "templates/PrzegladarkaSzablonowFaktur.h"

// The fixed indices of `Pole`; the slots in between stay empty.
namespace PoleLinii {
constexpr std::size_t INDEKS = 1;
constexpr std::size_t SWW = 2;
constexpr std::size_t NAZWA = 3;
constexpr std::size_t JM = 4;
constexpr std::size_t TYP = 5;
constexpr std::size_t STAWKA_VAT = 6;
constexpr std::size_t CENA = 7;
constexpr std::size_t CENA_ZAKUPU = 8;
constexpr std::size_t DOSTEPNY_STAN = 9;
constexpr std::size_t ILOSC = 10;
constexpr std::size_t NARZUT = 16;
constexpr std::size_t MAGAZYN = 17;
constexpr std::size_t PRZYCISK_CENY = 18;
constexpr std::size_t RABAT = 19;
constexpr std::size_t CENA_Z_RABATEM = 20;
constexpr std::size_t EAN13 = 21;
constexpr std::size_t TYP_ZWOLNIENIA = 22;
constexpr std::size_t PODSTAWA_ZWOLNIENIA = 23;
constexpr std::size_t LICZBA = 23;
}  // namespace PoleLinii

class EdycjaTowarowSzablonu : public OknoModalne {
    using Baza = OknoModalne;

public:
    std::string nazwaKlasy() const override { return "EdycjaTowarowSzablonu"; }
    static std::shared_ptr<EdycjaTowarowSzablonu> nowy(
        const std::string& cNazwaSzablonu, long nRelatywnyRekord, std::optional<bool> lUsun = std::nullopt,
        std::optional<std::shared_ptr<PrzegladarkaSzablonowFaktur>> oPrzegladarka = std::nullopt);
    void init(const std::string& cNazwaSzablonu, long nRelatywnyRekord, std::optional<bool> lUsun,
              std::optional<std::shared_ptr<PrzegladarkaSzablonowFaktur>> oPrzegladarka);

    // The template header as the current record of a query that the caller closes (XQLCLOSE).
    bool XqlSzablonF();
    // The line at that position (the dialog's own by default) as the current record of a query that
    // the caller closes; false, with nothing open, past the last line.
    bool XqlSzablonT(std::optional<long> nPozycja = std::nullopt);

    // "OK": the name, the stock, the discount and, for a quantity of 0, the template's use by a
    // subscription are checked in this order; the first that fails gives its message and the dialog
    // stays open. Then the line is written with the quantity 0 and again with the quantity entered
    // (0 deletes it), and the dialog closes.
    EdycjaTowarowSzablonu& zmienWartosci();
    // Ends the dialog and leaves the section; with `lAnuluj` a line whose stored quantity is 0 is
    // deleted. Ending it again does nothing.
    EdycjaTowarowSzablonu& destroy(bool lAnuluj);
    void destroy() override { destroy(false); }
    // Stores the line from the fields with that quantity; with `lUsun` a quantity of 0 deletes it.
    bool aktualizujWartosci(double nIlosc, std::optional<bool> lUsun = std::nullopt,
                            std::optional<bool> = std::nullopt);
    // Writes the line (and rebuilds the browser's current row), then the header's exemption basis.
    EdycjaTowarowSzablonu& modyfikujPlikObrotow(double nCena, double nIlosc, double nStawka, double nRabatLinii);
    // Deletes the line and the browser's current row; clears the header's basis when no exempt line
    // is left.
    EdycjaTowarowSzablonu& usunPozycje();
    // The exemption group shown, with the header's (else the company's) basis, for the exempt rate;
    // hidden and reset for any other.
    void zmianaStawkiVAT();
    EdycjaTowarowSzablonu& ustawStawkeVAT(double nStawka);
    // The sale price from the last purchase price, the markup and, for a template in gross prices,
    // the rate chosen.
    EdycjaTowarowSzablonu& obliczCeneSprzedazy();
    EdycjaTowarowSzablonu& modyfikujPlikTymczasowy(const std::shared_ptr<PrzegladarkaSzablonowFaktur>& przegladarka);

    // ---- exported variables ----
    std::string cNazwaSzablonu;
    std::string JM;
    double Stan = 0;
    bool Towar = false;
    std::string SWW;
    std::string EAN13;
    double Marza = 0;
    double OstatniaCenaZakupu = 0;
    double OstatniaCenaSprzedazy = 0;
    Value MaksymalnaIlosc;  // the host's, never set here
    bool CenyBrutto = false;
    std::string cNazwa;
    std::string cOpis;
    double nStawkaVAT = 0;
    double nRabat = 0;
    double nCena = 0;
    double nIlosc = 0;
    Value nKurs;  // the host's, never set here
    std::string cWaluta;
    Value nTypFaktury;  // the host's, never set here
    long nRelatywnyRekord = 0;
    std::shared_ptr<GRUPASKALOWALNA> oPodstawaZwolnieniaZVAT;
    std::string cMagazyn;
    std::string Indeks;
    Value NazwaSkrocona;  // the host's, never set here
    ListaOd1<std::shared_ptr<Kontrolka>> Pole;
    ListaOd1<std::shared_ptr<PRZYCISKZIKONA>> Przycisk;
    std::shared_ptr<PrzegladarkaSzablonowFaktur> oPrzegladarka;
    Value Stawka;  // the host's, never set here

    // The field at that index as its class, or nullptr.
    template <class T>
    std::shared_ptr<T> pole(std::size_t indeks) const {
        return indeks >= 1 && indeks <= Pole.size() ? std::dynamic_pointer_cast<T>(Pole[indeks]) : nullptr;
    }

    // What kept the dialog from opening, or in delete mode from deleting its line.
    enum class Przeszkoda { Brak, BrakSzablonu, BrakLinii, BrakTowaru, TowarZajety, LiniaZablokowana };
    Przeszkoda przeszkoda() const { return przeszkoda_; }

    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

private:
    std::string nazwaSekcji() const;
    // The price button: the preferred-price chooser at the rate chosen now.
    void wybierzCene();
    // The text of the stock refusal for an available quantity and a unit as read.
    static std::string komunikatStanu(double dostepne, const std::string& jm);
    void zbudujOkno();
    void etykieta(Punkt p, const std::string& tekst);
    std::shared_ptr<POLEZLOTOWKI> kwota(std::size_t indeks, Punkt p, Rozmiar r, const std::string& jednostka);
    double wartosc(std::size_t indeks) const;
    void cenaZRabatem();
    // The header's exemption basis: its type (0 to 2) and text.
    struct Podstawa {
        double typ = 0;
        std::string tekst;
    };
    void zapiszPodstawe(const Podstawa& p);
    // Whether any line of the template is exempt, and how many lines it has.
    bool liniaZwolniona() const;
    long liczbaLinii() const;

    // The line as the dialog loaded it, and as its own writes left it: its record number and values.
    struct ZaladowanaLinia {
        long rekord = 0;
        Value szablon, magazyn, indeks, nazwa, opis, cena, rabat, ilosc, stawka;
    };
    enum class StanLinii { Ta, Usunieta, Zmieniona, Zablokowana };
    // Puts the current work area on the loaded record and locks it for the caller's write (the lock
    // held by `blokada`; a forced one for a write, which waits a while for another session's lock),
    // and tells whether it is still that line.
    StanLinii naZaladowanejLinii(std::optional<BlokadaRekordu>& blokada, bool wymuszona);
    // The message of a write or deletion refused because the line is not the one loaded.
    static void odmowaLinii();

    std::unique_ptr<SekcjaSieciowa> sekcja_;
    ZaladowanaLinia linia_;
    Przeszkoda przeszkoda_ = Przeszkoda::Brak;
    bool trybUsuwania_ = false;
    bool otwarte_ = false;
    bool zamkniete_ = false;
};
