// The warehouse library's preferred-price chooser: the goods' sale price levels in a small dialog;
// the one chosen is written into the price field it was given.
#pragma once

#include <memory>
#include <string>

#include "host/okna/core.h"

// One row per price level of the goods record (TOWAR.CENA1 to CENA4, named as aCenySprzedazy names
// them): net, or gross at the rate given when `cenyBrutto` is true. The prices are the register's,
// in złoty: the chooser takes no currency. Choosing a row (or "Wybierz") writes its price into the
// field, closes the chooser and gives the field the focus; "Anuluj" and the close request write
// nothing. Goods that the register does not hold open no window.
class WyborCenyPreferowanej : public OknoModalne {
public:
    std::string nazwaKlasy() const override { return "WyborCenyPreferowanej"; }
    // The customer is the warehouse library's argument of the call; the chooser offers every level
    // whoever it is.
    static std::shared_ptr<WyborCenyPreferowanej> nowy(const std::shared_ptr<PoleBazowe>& pole,
                                                       const std::string& nazwaKontrahenta, const std::string& magazyn,
                                                       const std::string& index, bool cenyBrutto, double stawkaVAT);
    void init(const std::shared_ptr<PoleBazowe>& pole, const std::string& magazyn, const std::string& index,
              bool cenyBrutto, double stawkaVAT);

    std::shared_ptr<Przegladarka> oPrzegladarka;
    // Writes the current row's price into the field and closes.
    void wybierz();

private:
    std::weak_ptr<PoleBazowe> pole_;
};
