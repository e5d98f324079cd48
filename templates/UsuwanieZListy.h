// The end of a deletion from a list window whose current record it was.
#pragma once

#include <string>

// The work area of the list stands on the deleted record: it moves on to a record that is still
// there, the last one when it was last. The user is told how it went: the confirmation, or why
// nothing was deleted.
void poUsunieciuZListy(int obszar, bool usuniety, const std::string& potwierdzenie, const std::string& odmowa);
