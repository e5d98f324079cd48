#include "subscriptions/EdycjaNaglowkaAbonamentu.h"

#include "host/tables/guards.h"
#include "subscriptions/Abonament.h"

namespace P = PoleNaglowka;

std::shared_ptr<EdycjaNaglowkaAbonamentu> EdycjaNaglowkaAbonamentu::nowy(const std::string& cNazwaSzablonu,
                                                                         const Value& nNumer) {
    return nowyObiekt<EdycjaNaglowkaAbonamentu>(cNazwaSzablonu, nNumer);
}

void EdycjaNaglowkaAbonamentu::init(const std::string& cNazwaSzablonu, const Value& nNumer) {
    nazwaSzablonu = cNazwaSzablonu;
    zacznij({680, 260}, "Wystawianie faktur");

    // No customer, invoice number or tax number here: a run sets them for each invoice. The user
    // cannot change the transaction type, the country of taxation or the amount paid.
    utworzDateFaktury(225);
    utworzTypTransakcji({220, 225}, {320, 225}, {200, 20});
    Pole[P::TYP_TRANSAKCJI]->disable();
    utworzKrajOpodatkowania(225);
    Pole[P::OPODATKOWANO_W]->disable();
    // The link needs both fields to exist, so it follows the two calls that create them.
    pole<POLETYPUTRANSAKCJI>(P::TYP_TRANSAKCJI)->opodatkowanoW = pole<POLEZWIJANE>(P::OPODATKOWANO_W);
    utworzDateSprzedazy(195);
    utworzFormePlatnosci(165);
    utworzKonta(135);
    utworzFormeTransportu(75);
    utworzWalute(165);
    utworzKwoty(45);
    Pole[P::ZAPLACONO]->disable();
    utworzPrzyciski("Naciśnij jeśli chcesz zatwierdzić zmiany", "Naciśnij jeśli chcesz porzucić zmiany", Klawisz::F2);

    {
        // `FieldGet` names no table and reads the current one, so the notes are copied out here,
        // before the template's context is opened.
        Zapytanie abonament("FROM ABONR WHERE NUMER={1}", {nNumer});
        if (!abonament.znaleziono()) {
            Niepowodzenie("Wskazany abonament nie mógł zostać odnaleziony.");
            destroy();
            return;
        }
        cUwagi = FieldGet("UWAGI").text();
    }
    {
        Kontekst szablon("SzablonF", 1, Value(nazwaSzablonu));
        if (!szablon) {
            Niepowodzenie("Wskazany szablon nie mógł zostać odnaleziony.");
            destroy();
            return;
        }
        // Everything is read from the template record first, so the rate fetch below cannot move it.
        const NaglowekSzablonu s = czytajNaglowekSzablonu();
        const Date d = Abonament::nowy(nNumer)->dataNastepnejRealizacji();
        // An empty next run date leaves the three dates alone; otherwise sale, invoice and
        // delivery all get the same day.
        if (!d.empty())
            for (std::size_t i : {P::DATA_SPRZEDAZY, P::DATA_FAKTURY, P::DATA_DOSTAWY}) Pole[i]->ustawDana(d);
        wypelnijZSzablonu(s);
        zmianaWaluty(true);
        zapamietajZSzablonu(s);
        // The subscription's own notes take precedence; the template's stand in only when those
        // are blank.
        if (isBlank(cUwagi)) cUwagi = s.uwagi;
    }

    pokaz();
}

void EdycjaNaglowkaAbonamentu::ok() {
    if (isDestroyed()) return;
    if (!datyPoprawne()) return;
    const Date data = dataFaktury();
    if (rokKsiegowy() != data.year()) {
        Niepowodzenie("Faktura może być wprowadzona jedynie w obecnym roku księgowym - " + StrTrim(rokKsiegowy()) +
                      ". Jeżeli chcesz wprowadzić fakturę w innym roku zmień rok księgowy.");
        fokusNaCzesc(P::DATA_FAKTURY, CzescDaty::Rok);
        return;
    }
    if (data.month() != miesiacKsiegowy()) {
        Niepowodzenie("Faktura może być wprowadzona jedynie w obecnym miesiącu księgowym - " +
                      nazwaMiesiacaKsiegowego() +
                      ". Jeżeli chcesz wprowadzić fakturę w innym miesiącu, zmień miesiąc księgowy.");
        fokusNaCzesc(P::DATA_FAKTURY, CzescDaty::Miesiac);
        return;
    }
    if (!terminZaplatyPoprawny()) return;
    if (!formaPlatnosciPodana()) return;
    if (!kursPoprawny()) return;

    auto s = StrukturaSzablonu::nowy(nazwaSzablonu);
    // The template went away after the dialog opened: its message stands and nothing is handed over.
    if (!s->maWartosciNaglowka()) {
        destroy();
        return;
    }
    // Refused here, before any customer is chosen or any number taken.
    if (!wartoscZPozycjiSzablonu()) return;
    if (!kwotaZaplatyPoprawna()) return;
    wartosciWspolne(*s);
    s->wartoscZaplaty = Pole[P::ZAPLACONO]->pobierzDana().number();
    s->NIP = "";
    s->kodNIPu = "  ";
    s->opodatkowanoW = "  ";
    auto kurs = pole<POLEKURSU>(P::KURS);
    s->kurs = kurs->pobierzDana().number();
    s->tabela = kurs->pobierzTabele();
    s->tabelaZDnia = kurs->pobierzDateTabeli();
    s->waluta = Pole[P::WALUTA]->pobierzDana().text();

    // Destroying clears the slot: the callback is taken first and runs once the dialog is gone.
    auto zwrot = bOK;
    zatwierdzony_ = true;
    destroy();
    if (zwrot) zwrot(s);
}

const TabelaCzlonkow& EdycjaNaglowkaAbonamentu::klasa() {
    static const TabelaCzlonkow t = OpisCzlonkow<EdycjaNaglowkaAbonamentu, Baza>()
                                        .nowy(&EdycjaNaglowkaAbonamentu::nowy)
                                        .metoda("init", &EdycjaNaglowkaAbonamentu::init)
                                        .zbuduj();
    return t;
}

// Emptying `bOK` releases whatever the callback captured, which could otherwise live on as long as
// this object does.
void EdycjaNaglowkaAbonamentu::wyczyscSloty() {
    DialogNaglowkaFaktury::wyczyscSloty();
    bOK = nullptr;
}
