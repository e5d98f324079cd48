// The host application's public variables, read by name at the moment of use.
#pragma once

#include <string>

#include "host/runtime/value.h"

// Names: "RokKsiegowy", "MiesiacKsiegowy", "MiesiacE" (a list of 12 month names), "cDomyslnyMagazyn",
// "cDomyslnyMagazynNazwa", "CenyBrutto", "aCenySprzedazy", "IloscIMPP", "MagazynIMPP", "XbpBitmapYes",
// "XbpBitmapNo", "GOkno", and members of objects with a dot: "Opcje.tabelaBezKoloru",
// "Opcje.ZapamietajPozycjeWyboruTowaru", "oFirma.CzyWVAT", "oFirma.PodstawaZwolnieniaZVAT",
// "oFirma.PodstawaZwolnieniaZVATTyp"; the stand-in's own "oFirma.MetodaKasowa" (cash accounting) and the
// seller's "oFirma.Nazwa", "oFirma.Adres", "oFirma.Kod", "oFirma.Miasto", "oFirma.NIP".
// An unknown name is an error. "RokKsiegowy" and "MiesiacKsiegowy" follow today's date until set (and
// again when set to nothing); every variable is back at its default when the host is reset.
// The value stays in place until the variable is set again or the host is reset, so that a caller may
// keep a reference to it (or to its list) for the length of its work.
const Value& ZmiennaPubliczna(const std::string& name);
// Tests, the demo host, the sample company and the host's own libraries (the default-warehouse switch)
// set them; the module never does. An unknown name is an error.
void UstawZmiennaPubliczna(const std::string& name, const Value& value);
