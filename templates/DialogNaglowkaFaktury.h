// The common ground of the invoice-header dialogs (the issue dialog and a subscription run's
// header dialog): the field list `Pole` with its fixed indices, field classes and numbers, the
// field reactions they share, the accessors they share and the checks of their OK sequences.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/biblioteki/DaneReferencyjne.h"
#include "host/biblioteki/POLEKONTABANKOWEGO.h"
#include "host/biblioteki/PolaBibliotek.h"
#include "host/biblioteki/PolaRejestrow.h"
#include "host/okna/core.h"
#include "templates/WartosciNaglowkaFaktury.h"

// The fixed indices of `Pole`.
namespace PoleNaglowka {
constexpr std::size_t DATA_SPRZEDAZY = 1;
constexpr std::size_t KONTRAHENT = 2;
constexpr std::size_t DATA_FAKTURY = 3;
constexpr std::size_t TERMIN_ZAPLATY = 4;
constexpr std::size_t FORMA_PLATNOSCI = 5;
constexpr std::size_t FORMA_TRANSPORTU = 6;
constexpr std::size_t NUMER_FAKTURY = 7;
constexpr std::size_t ZAPLACONO = 10;
constexpr std::size_t WARTOSC_FAKTURY = 11;
constexpr std::size_t TYP_TRANSAKCJI = 12;
constexpr std::size_t NIP = 13;
constexpr std::size_t OPODATKOWANO_W = 14;
constexpr std::size_t WALUTA = 15;
constexpr std::size_t KURS = 16;
constexpr std::size_t DATA_DOSTAWY = 17;
constexpr std::size_t KONTO = 18;
constexpr std::size_t OSOBNE_KONTO_VAT = 19;
constexpr std::size_t KONTO_VAT = 20;
constexpr std::size_t LICZBA = 20;
}  // namespace PoleNaglowka

class DialogNaglowkaFaktury : public OknoModalne {
    using Baza = OknoModalne;

public:
    // One field per fixed index; the indices a dialog does not use stay empty.
    ListaOd1<std::shared_ptr<PoleBazowe>> Pole;
    std::string nazwaSzablonu;
    bool cenyBrutto = false;
    double wartoscNetto = 0;
    double wartoscBrutto = 0;

    // The action of "OK": the dialog's checks, then the hand-over.
    virtual void ok() = 0;

    // ---- the shared field reactions ----
    // The currency becomes the unit of the amounts; with true the rate of the day before the invoice
    // date is fetched, with false (or nothing) an empty currency sets the rate to 0.
    void zmianaWaluty(std::optional<bool> lPobierzKurs = std::nullopt);
    // The payment deadline from the payment form and the invoice date; the amount paid is the
    // invoice value when the form settles the whole amount, else 0.
    void zmianaFormyPlatnosci();
    // The delivery date from the transport form and the sale date.
    void zmianaFormyTransportu();
    // "Konto VAT" ticked: the VAT account is enabled and, when empty, given the default VAT account;
    // unticked: it is disabled and emptied.
    void zmianaOsobnychKont();
    // An enabled transaction-type field recomputes itself and its linked fields.
    void zmianaTypuTransakcji();

    // ---- the shared accessors, each read from its field or variable when asked ----
    Date terminZaplaty() const;
    Date dataFaktury() const;
    Date dataDokumentu() const;
    std::string formaTransportu() const;
    std::string formaPlatnosci() const;
    double typTransakcji() const;
    std::string uwagi() const { return cUwagi; }
    Date dataDostawy() const;
    std::string podstawaZwolnieniaVAT() const { return cPodstawaZwolnieniaVAT; }
    double podstawaZwolnieniaVATTyp() const { return nPodstawaZwolnieniaVATTyp; }
    std::string bank() const;
    std::string kontoBankowe() const;
    std::string swift() const;
    bool czyOsobneKontoVAT() const;
    std::string bankVAT() const;
    std::string kontoBankoweVAT() const;
    std::string swiftVAT() const;
    // The values of the shared accessors into the invoice header values; each dialog adds its own.
    void wartosciWspolne(WartosciNaglowkaFaktury& w) const;

    // The field at that index as its class, or nullptr when the slot is empty or of another class.
    template <class T>
    std::shared_ptr<T> pole(std::size_t indeks) const {
        return indeks >= 1 && indeks <= Pole.size() ? std::dynamic_pointer_cast<T>(Pole[indeks]) : nullptr;
    }

    // The members both dialogs export; each dialog's table adds its own.
    static const TabelaCzlonkow& klasa();
    const TabelaCzlonkow& czlonkowie() const override { return klasa(); }

protected:
    std::string cUwagi;
    std::string cPodstawaZwolnieniaVAT;
    double nPodstawaZwolnieniaVATTyp = 0;

    // The template header values the dialogs take from SZABLONF.
    struct NaglowekSzablonu {
        std::string nazwaKontrahenta;
        std::string zaplata;
        double termin = 0;
        std::string transport;
        bool cenyBrutto = false;
        std::string waluta;
        double typTransakcji = 0;
        std::string uwagi;
        double podstawaZwolnieniaVATTyp = 0;
        std::string podstawaZwolnieniaVAT;
    };
    // From the current record of SZABLONF.
    static NaglowekSzablonu czytajNaglowekSzablonu();

    // The base dialog made and created, `Pole` a list of empty slots.
    void zacznij(Rozmiar rozmiar, const std::string& tytul);

    // The shared fields with their labels, classes, numbers and set-ups; each dialog gives its rows.
    void utworzDateFaktury(int y);
    void utworzTypTransakcji(Punkt etykieta, Punkt pozycja, Rozmiar rozmiar);
    // The drop-down lies 180 below its row, its list opening upwards to the row.
    void utworzKrajOpodatkowania(int y);
    void utworzDateSprzedazy(int y);
    // The payment form and, on its row, the payment deadline.
    void utworzFormePlatnosci(int y);
    // The bank account on its row; the "Konto VAT" box and the VAT account on the row below.
    void utworzKonta(int y);
    // The transport form and, on its row, the delivery date.
    void utworzFormeTransportu(int y);
    // The currency on its row, the rate on the row below.
    void utworzWalute(int y);
    // The amount paid and the invoice value; the invoice value is disabled.
    void utworzKwoty(int y);
    // "OK" and "Anuluj" with their help links; `klawiszOk` binds OK to a key.
    void utworzPrzyciski(const Value& pomocOk, const Value& pomocAnuluj, std::optional<int> klawiszOk);
    // Shown; the close request destroys it.
    void pokaz();

    // The template's values: the gross flag, the invoice value (the sum of the lines an invoice of
    // the template books, not its stored totals), transport and payment forms, the payment deadline
    // (the invoice date plus the template's days) and the currency, in this order.
    void wypelnijZSzablonu(const NaglowekSzablonu& s);
    // The template's exemption basis.
    void zapamietajZSzablonu(const NaglowekSzablonu& s);

    // ---- checks of the OK sequences; each false shows its message and moves the focus ----
    // Empty or invalid invoice, sale, due and delivery dates, in this order.
    bool datyPoprawne();
    // The payment deadline is not before the invoice date.
    bool terminZaplatyPoprawny();
    // A payment form is given.
    bool formaPlatnosciPodana();
    // A currency other than the home one has a rate above 0.
    bool kursPoprawny();
    // The template has lines an invoice carries, and their sum is the invoice value shown; a sum
    // changed since (by another window) is shown, and the user confirms again.
    bool wartoscZPozycjiSzablonu();
    // The amount paid is not above the invoice value and not of the other sign.
    bool kwotaZaplatyPoprawna();

    // The failure routine: the message, then the focus on the field when it is a single-line edit
    // control, on its day part when it is a date field.
    void niepowodzenie(const std::string& komunikat, std::size_t indeks);
    // The focus on a part (1 day, 2 month, 3 year) of the date field at that index.
    void fokusNaCzesc(std::size_t indeks, int czesc);

    static double rokKsiegowy();
    static double miesiacKsiegowy();
    // The name of the accounting month as MiesiacE holds it.
    static std::string nazwaMiesiacaKsiegowego();

private:
    void etykieta(Punkt p, const std::string& tekst);
    // The sums of the lines as the invoice value and the dialog's totals; 0 without lines.
    void ustawWartosc(const std::optional<WartosciPozycji>& suma);
};
