// The columns that both subscription lists show first, over the ABONR record drawn: name, template,
// cycle, the N of the cycle and the last run date.
#pragma once

class PROSTAPRZEGLADARKA;

void dodajKolumnyAbonamentow(PROSTAPRZEGLADARKA& przegladarka);
