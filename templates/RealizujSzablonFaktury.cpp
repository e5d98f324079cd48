#include "templates/RealizujSzablonFaktury.h"

#include "host/runtime/messages.h"
#include "host/runtime/publics.h"
#include "host/biblioteki/reference.h"
#include "host/tables/guards.h"
#include "host/biblioteki/warehouse.h"
#include "host/biblioteki/warehouse_documents.h"
#include "templates/OknoRealizacjiSzablonu.h"

std::shared_ptr<RealizujSzablonFaktury> RealizujSzablonFaktury::nowy(std::optional<bool> lEdytuj) {
    return nowyObiekt<RealizujSzablonFaktury>(lEdytuj);
}

void RealizujSzablonFaktury::init(std::optional<bool> edytuj) {
    nazwaSzablonu = "";
    lEdytuj = edytuj.value_or(true);
}

std::string RealizujSzablonFaktury::transformujNazwe(const WartosciNaglowkaFaktury& w, const std::string& tekst) const {
    std::string s = tekst;
    const Date sprzedaz = w.dataDokumentu;
    // Without a sale date there is no month to name: the month placeholders stay as written.
    if (!sprzedaz.empty()) {
        const int m = sprzedaz.month();
        const Value::List& miesiace = ZmiennaPubliczna("MiesiacE").list();
        auto nazwa = [&](int i) { return lowerPl(miesiace->at(static_cast<std::size_t>(i - 1)).text()); };
        s = replaceAll(s, "$miesiac+1$", nazwa(m == 12 ? 1 : m + 1));
        s = replaceAll(s, "$miesiac$", nazwa(m));
        s = replaceAll(s, "$miesiac-1$", nazwa(m == 1 ? 12 : m - 1));
        s = replaceAll(s, "$miesiac_rok_sprzedazy$", nazwa(m) + " " + StrTrim(sprzedaz.year()));
    }
    s = replaceAll(s, "$data_faktury$", w.dataFaktury.text());
    s = replaceAll(s, "$data_sprzedazy$", sprzedaz.text());
    return s;
}

bool RealizujSzablonFaktury::zapiszNaglowek(const WartosciNaglowkaFaktury& w) {
    OtwartyZbior naglowek("OBROTYD");
    if (!RECAPPEND()) return false;
    auto dane = [&](std::size_t i) { return i < w.daneKontrahenta.size() ? w.daneKontrahenta[i] : Value(""); };
    w.kluczDokumentu().zapisz();
    FieldPut("NAZWA_SKR", w.nazwaKontrahenta);
    FieldPut("PRZED_HAND", w.przedstawicielHandlowy);
    FieldPut("DATA_DOK", w.dataDokumentu);
    FieldPut("LFAKT", true);
    FieldPut("LFAKT_WEW", false);
    FieldPut("LFAKT_KOM", false);
    FieldPut("LFAKT_MAR", false);
    FieldPut("LFAKT_SF", false);
    FieldPut("LPARA", false);
    FieldPut("LFISK", false);
    FieldPut("FAKTURA", w.numerFaktury);
    FieldPut("FAKTURA_MP", FUNKCJEKSIEGOWE::metodaKasowa(w.dataFaktury));
    FieldPut("DATA_FAKT", w.dataFaktury);
    FieldPut("WARTOSC_F", w.wartoscBrutto);
    FieldPut("WARTOSC_Z", w.wartoscZaplaty);
    FieldPut("WARTOSC_D", w.wartoscNetto);
    FieldPut("DATA_DOST", w.dataDostawy);
    FieldPut("TRANSPORT", w.formaTransportu);
    FieldPut("ZAPLATA", w.formaPlatnosci);
    FieldPut("BANK", w.bank);
    FieldPut("KONTO", w.kontoBankowe);
    FieldPut("SWIFT", w.swift);
    FieldPut("VOK", w.czyOsobneKontoVAT);
    FieldPut("VOK_BANK", w.bankVAT);
    FieldPut("VOK_KONTO", w.kontoBankoweVAT);
    FieldPut("VOK_SWIFT", w.swiftVAT);
    FieldPut("TERMIN", w.terminZaplaty);
    FieldPut("STAN", 0);
    FieldPut("CENA_BRT", w.cenyBrutto);
    FieldPut("KROK", 0);
    FieldPut("KNUMER", 0);
    FieldPut("KMIESIAC", 0);
    FieldPut("KSYMBOL", "   ");
    FieldPut("TYP_FAKT", w.typTransakcji);
    FieldPut("NIP", w.NIP);
    FieldPut("NIP_KOD", w.kodNIPu);
    FieldPut("NAZWA_PEL", dane(KONTRAHENT::NAZWA_PEL));
    FieldPut("ADRES", dane(KONTRAHENT::ADRES));
    FieldPut("KOD", dane(KONTRAHENT::KOD));
    FieldPut("MIASTO", dane(KONTRAHENT::MIASTO));
    FieldPut("OPD_KOD", w.opodatkowanoW);
    FieldPut("WALUTA", w.waluta);
    FieldPut("KURS", w.kurs);
    FieldPut("TABELA", w.tabela);
    FieldPut("TABELA_D", w.tabelaZDnia);
    FieldPut("FAKTURA_D", "");
    FieldPut("STAN_R", 0);
    FieldPut("OPIS", transformujNazwe(w, w.uwagi));
    FieldPut("PODZWO_F", w.podstawaZwolnieniaVAT);
    FieldPut("PODZWO_T", w.podstawaZwolnieniaVATTyp);
    RECUNLOCK();
    // The database refuses a second document with a stored document key: take the blank record back.
    const bool zapisany = !NetErr();
    if (!zapisany) USUNREKORD();
    return zapisany;
}

RealizujSzablonFaktury& RealizujSzablonFaktury::zapiszFakture(const ZrodloNaglowkaFaktury& oStruktura) {
    zapisana_ = false;
    // Values of a template that was not found: its message was shown when they were made.
    if (!oStruktura.maWartosciNaglowka()) return *this;
    const WartosciNaglowkaFaktury w = oStruktura.wartosciNaglowka();
    const std::string numer = trim(w.numerFaktury);
    if (!zapiszNaglowek(w)) {
        Niepowodzenie("Nie udało się zapisać faktury " + numer + ".");
        return *this;
    }
    zapisana_ = true;
    const int rok = static_cast<int>(w.rokDokumentu);
    const int miesiac = static_cast<int>(w.miesiacDokumentu);
    const long nr = static_cast<long>(w.numerDokumentu);

    {
        Zapytanie linie("FROM SZABLONT WHERE NAZWA_SZ={1}", {Value(nazwaSzablonu)});
        while (linie.nastepny()) {
            // Everything the line gives is read before the warehouse library works in its own tables.
            const double ilosc = FieldGet("ILOSC").number();
            const double rabat = FieldGet("RABAT").number();
            const double cena = FieldGet("CENA").number();
            const std::string magazyn = FieldGet("MAGAZYN").text();
            const std::string index = FieldGet("INDEX").text();
            const double stawka = FieldGet("STAWKAVAT").number();
            const std::string nazwa = transformujNazwe(w, FieldGet("NAZWA").text());
            const std::string opis = transformujNazwe(w, FieldGet("OPIS").text());

            WSTAWTOWAR wstaw(rok, w.symbolDokumentu, miesiac, nr);
            wstaw.nStawkaVAT = stawka;
            wstaw.rabat = rabat;
            wstaw.waluta = w.waluta;
            wstaw.kurs = w.kurs;
            wstaw.nazwa = nazwa;
            wstaw.opis = opis;
            const long pozycja = wstaw.wstaw(magazyn, index);
            if (pozycja <= 0) {
                // No line: no goods transaction may be booked on another line's record.
                Niepowodzenie("Nie udało się wstawić pozycji \"" + trim(nazwa) + "\" do faktury " + numer + ".");
                continue;
            }
            TRANSAKCJATOWARU transakcja(rok, w.symbolDokumentu, miesiac, nr);
            transakcja.absolutnyRekord(pozycja);
            transakcja.cenaObrotu = cena;
            transakcja.ilosc = ilosc;
            transakcja.wykonaj();
            transakcja.zakoncz();
        }
    }
    if (lEdytuj) FAKTUROWANIEUSLUG::nowy(std::nullopt, false, false, true, rok, w.symbolDokumentu, miesiac, nr, true);
    return *this;
}

const TabelaCzlonkow& RealizujSzablonFaktury::klasa() {
    static const TabelaCzlonkow t =
        OpisCzlonkow<RealizujSzablonFaktury>()
            .nowy(&RealizujSzablonFaktury::nowy)
            .zmienna("nazwaSzablonu", &RealizujSzablonFaktury::nazwaSzablonu)
            .metoda("init", &RealizujSzablonFaktury::init)
            .metoda("realizuj", &RealizujSzablonFaktury::realizuj)
            .metoda("zapiszFakture",
                    [](RealizujSzablonFaktury& r, const ValueList& args) {
                        auto zrodlo = args.empty() || !args[0].isObject()
                                          ? nullptr
                                          : std::dynamic_pointer_cast<ZrodloNaglowkaFaktury>(args[0].object());
                        if (!zrodlo) throw RuntimeError("zapiszFakture needs an invoice header values object");
                        return Value(r.zapiszFakture(*zrodlo).shared_from_this());
                    })
            .zbuduj();
    return t;
}

RealizujSzablonFaktury& RealizujSzablonFaktury::realizuj() {
    // The dialog reports a missing template itself; its callback is in place before the user can confirm.
    auto dialog = OknoRealizacjiSzablonu::nowy(nazwaSzablonu);
    auto pisarz = std::static_pointer_cast<RealizujSzablonFaktury>(shared_from_this());
    dialog->bOK = [pisarz](const std::shared_ptr<OknoRealizacjiSzablonu>& naglowek) { pisarz->zapiszFakture(*naglowek); };
    return *this;
}
