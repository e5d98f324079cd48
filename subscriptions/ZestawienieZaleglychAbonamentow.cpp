#include "subscriptions/ZestawienieZaleglychAbonamentow.h"

#include <chrono>

#include "host/runtime/publics.h"
#include "host/tables/guards.h"
#include "subscriptions/Abonament.h"
#include "subscriptions/ListyAbonamentow.h"

namespace {

// Today's date minus the next run date, when that date is set and lies before today; otherwise 0.
const char* const ZALEGLE_DNI = "IF(!Empty(DATA_NASR).AND.Date()-DATA_NASR>0,Date()-DATA_NASR,0)";
constexpr long KOLOR_ZALEGLEGO = RGB(217, 83, 79);

// The opening pass stores its dates in transactions of at most this many records and this long, so
// that another workstation's write waits for one of them a moment only.
constexpr long REKORDOW_PARTII = 5000;
constexpr auto CZAS_PARTII = std::chrono::milliseconds(50);

// Asked once per window, in init, so a changed option shows only in a list opened afterwards.
bool bezKoloru() { return ZmiennaPubliczna("Opcje.tabelaBezKoloru").logical(); }

// The row colour: the background of an overdue subscription, the same rows as the overdue days above 0.
std::optional<Kolory> kolorWiersza() {
    // With today 10 March, a date of 7 March is coloured and shows 3 days; 10 March itself is
    // neither coloured nor counted.
    Date d = FieldGet("DATA_NASR").date();
    if (!d.empty() && d < Today()) return Kolory{std::nullopt, KOLOR_ZALEGLEGO};
    return std::nullopt;
}

// The current record's next run date, counted from its stored last run date, written under the
// record's own lock; a refused lock leaves the record as it is.
void zapiszDateKolejnejRealizacji() {
    BlokadaRekordu blokada;
    if (!blokada) return;
    FieldPut("DATA_NASR", Value(Abonament::nowy(FieldGet("NUMER"))->dataNastepnejRealizacji()));
}

}  // namespace

std::shared_ptr<ZestawienieZaleglychAbonamentow> ZestawienieZaleglychAbonamentow::nowy(const Value& rodzic) {
    return nowyObiekt<ZestawienieZaleglychAbonamentow>(rodzic);
}

void ZestawienieZaleglychAbonamentow::init(const Value& rodzic) {
    if (!Plan::Init(rodzic, {795, 500}, "Zestawienie zaległych abonamentów", Value(), 79)) return;

    auto p = PROSTAPRZEGLADARKA::nowy(drawingarea, samo(), Punkt{5, 57}, std::nullopt, "ABONR");
    p->create();
    p->wiersze = 2;
    WorkSpace = DbSelect();
    Przegladarka = p;

    dodajKolumnyAbonamentow(*p);
    p->addColumn(BLOKPOLA("DATA_NASR", "D"), 10, "Data kolejnej\rrealizacji", "D");
    p->addColumn(BLOKPOLA(ZALEGLE_DNI, "UN2"), 10, "Ilość\rzaległych dni");
    if (!bezKoloru()) p->ColorBlock = kolorWiersza;

    using Z = ZestawienieZaleglychAbonamentow;
    const auto ja = std::static_pointer_cast<Z>(shared_from_this());
    p->onSetInputFocus = slotMetody(ja, &Z::odswiez);

    Ramka = RAMKAPRZYCISKOW::nowy(drawingarea);
    Ramka->dodaj("Realizuj", 116, 1370, slotMetody(ja, &Z::realizuj));
    Ramka->rozmiesc();

    przygotuj();
}

void ZestawienieZaleglychAbonamentow::przygotuj() {
    DbSelect(WorkSpace);
    auto postep = OKNOPOSTEPU::nowy(RecCount(), "Trwa obliczanie terminu realizacji abonamentu");
    // The dates are computed again at every opening: a pass that stops loses nothing.
    ZapisPartiami zapis(REKORDOW_PARTII, CZAS_PARTII);
    for (DbGoTop(); !Eof(); DbSkip()) {
        zapis.przedRekordem();
        zapiszDateKolejnejRealizacji();
        postep->zrob();
        zapis.poRekordzie();
    }
    zapis.zakoncz();
    show();
    postep->destroy();
    DbGoTop();
    odrysujListeAbonamentow(*this);
}

void ZestawienieZaleglychAbonamentow::realizuj() { realizujBiezacyAbonament(*this); }

void ZestawienieZaleglychAbonamentow::odswiez() {
    DbSelect(WorkSpace);
    if (Eof()) return;
    zapiszDateKolejnejRealizacji();
}

const TabelaCzlonkow& ZestawienieZaleglychAbonamentow::klasa() {
    using Z = ZestawienieZaleglychAbonamentow;
    static const TabelaCzlonkow t = OpisCzlonkow<Z, Baza>()
                                        .nowy(&Z::nowy)
                                        .metoda("init", &Z::init)
                                        .metoda("realizuj", &Z::realizuj)
                                        .metoda("odswiez", &Z::odswiez)
                                        .zbuduj();
    return t;
}
