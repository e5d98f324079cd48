// What both subscription lists (every subscription, the overdue ones) share over their ABONR browser:
// the columns they show first, the redraw and the run of the current subscription.
#pragma once

class Plan;
class PROSTAPRZEGLADARKA;

// Name, template, cycle, the N of the cycle and the last run date, over the ABONR record drawn.
void dodajKolumnyAbonamentow(PROSTAPRZEGLADARKA& przegladarka);
// The list drawn again on its current record; a list that stood at end of file stands on its first
// record, the first one stored since, or what the user sees listed could not be acted on.
void odrysujListeAbonamentow(Plan& lista);
// A run of the list's current subscription, in its own windows; nothing at end of file.
void realizujBiezacyAbonament(Plan& lista);
