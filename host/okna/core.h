// The host's core library (headless stand-in): windows, fields, browsers, buttons, focus and
// posted events, the module base, the network flag, multi-user sections and window settings;
// with the common functions library's column blocks and message boxes that these windows use.
#pragma once

#include "host/okna/core_grupa.h"
#include "host/okna/core_kontrolka.h"
#include "host/okna/core_kontrolki.h"
#include "host/okna/core_modul.h"
#include "host/okna/core_okna.h"
#include "host/okna/core_pola.h"
#include "host/okna/core_przegladarki.h"
#include "host/okna/core_szukanie.h"
#include "host/okna/core_typy.h"
#include "host/runtime/messages.h"
#include "host/tables/expr.h"
