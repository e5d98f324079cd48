// The warehouse library's document-entry window, on an editor of a test's own.
#include "host/biblioteki/WprowadzanieDokumentowMagazynu.h"
#include "host/tables/guards.h"
#include "tests/fixture.h"

namespace {

// An editor whose document belongs to a customer, as neither of the module's editors does.
class Dokument : public WprowadzanieDokumentowMagazynu {
public:
    std::string kontrahent;
    std::string nazwaKontrahenta() override { return kontrahent; }
    ValueList daneKontrahenta() override { return {}; }
    double rokDokumentu() override { return 0; }
    double miesiacDokumentu() override { return 0; }
    Value symbolDokumentu() override { return Value(); }
    Value numerDokumentu() override { return Value(); }
    double zaplacono() override { return 0; }
    Value kolejnyWolny() override { return Value(); }
    Value PoleKontrahenta() override { return Value(); }
    Value PoleDatyDokumentu() override { return Value(); }
    Value PoleNumeru() override { return Value(); }
};

class WprowadzanieDokumentow_ : public HostTest {};

// PREF_CENA counts price levels from 0, while the poziom argument counts them from 1: the
// customer's 1 means CENA2 (90), and Value(1) means CENA1 (100).
TEST_F(WprowadzanieDokumentow_, PricesOfTheCurrentGoodsForTheCustomer) {
    dodajRekord("KLIENT", {{"NAZWA_SKR", "MEDIKA"}, {"PREF_CENA", 1}});
    dodajRekord("TOWAR",
                {{"MAGAZYN", "01"}, {"INDEX", "SERWIS"}, {"CENA1", 100}, {"CENA2", 90}, {"CENA3", 80}, {"CENA4", 110}});
    auto d = std::make_shared<Dokument>();
    d->kontrahent = "MEDIKA";
    // The prices come from the TOWAR record that is current, so the table has to be open and
    // positioned before the first call.
    OtwartyZbior towar("TOWAR");
    DbGoTop();
    // A blank level takes the preferred price. The rate divides a foreign price, so 110 / 4 gives
    // 27.5 in EUR, while PLN at 4.0 stays 80 and a zero rate leaves 90 undivided. The last figure
    // is the sign of the level's price against the preferred 90: 100 gives 1, 80 gives -1.
    for (auto [poziom, waluta, kurs, cena, relacja] :
         {std::tuple{Value(), "", 1.0, 90.0, 0}, std::tuple{Value(1), "", 1.0, 100.0, 1},
          std::tuple{Value(3), "PLN", 4.0, 80.0, -1}, std::tuple{Value(4), "EUR", 4.0, 27.5, 1},
          std::tuple{Value(2), "EUR", 0.0, 90.0, 0}}) {
        EXPECT_EQ(d->CenaKontrahenta(poziom, waluta, kurs), cena) << poziom.display() << " " << waluta;
        EXPECT_EQ(d->CenaKontrahentaJestPreferowana(poziom), relacja) << poziom.display();
    }
    d->kontrahent = "";
    EXPECT_EQ(d->CenaKontrahenta(Value(), "", 1), 100.0) << "no customer: the first level";
    // Steps past the single goods record, so there is no price to read.
    DbSkip();
    EXPECT_EQ(d->CenaKontrahenta(Value(1), "", 1), 0.0) << "off a goods record";
    EXPECT_EQ(d->CenaKontrahentaJestPreferowana(Value(1)), 0);
}

}  // namespace
