// The text view: every window drawn as text, its title first, then its labels, fields with their
// values, buttons with their keys and browsers with headings and rows, each in its place (a
// column is 6 pixels, a line 15 pixels, from the top left of the drawing area).
#pragma once

#include <string>

#include "host/okna/core_kontrolka.h"

// The window's controls in their places; a window's own `widok` starts from this.
std::string widokOkna(Okno& okno);
// Every shown window, bottom to top, separated by an empty line.
std::string widokPulpitu();
