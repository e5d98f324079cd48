// The core library's search window: looks a text up in one of a few fields of a browser's table.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "host/okna/core_okna.h"
#include "host/okna/core_pola.h"

class OknoSzukania : public OknoModalne {
public:
    std::string nazwaKlasy() const override { return "OknoSzukania"; }
    // The field names and their labels, the work area and the browser to move; shows itself.
    static std::shared_ptr<OknoSzukania> nowy(std::vector<std::string> pola, std::vector<std::string> etykiety,
                                              int obszar, const std::shared_ptr<PrzegladarkaBazowa>& przegladarka);
    void init(std::vector<std::string> pola, std::vector<std::string> etykiety, int obszar,
              const std::shared_ptr<PrzegladarkaBazowa>& przegladarka);

    // From the first record in the active order: the first whose field holds the text (letter
    // case ignored) becomes current, the browser follows and the window closes; when none holds
    // it the record stays, a message says so and the window stays open.
    bool szukaj();

    std::shared_ptr<POLEZWIJANE> oPole;
    std::shared_ptr<POLETEKSTOWE> oTekst;

private:
    std::vector<std::string> pola_;
    int obszar_ = 0;
    std::weak_ptr<PrzegladarkaBazowa> przegladarka_;
};
