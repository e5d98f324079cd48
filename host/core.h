// The host's core library (headless stand-in): windows, fields, browsers, buttons, focus and
// posted events, the module base, the network flag, multi-user sections and window settings;
// with the common functions library's column blocks and message boxes that these windows use.
#pragma once

#include "host/core_kontrolka.h"
#include "host/core_kontrolki.h"
#include "host/core_modul.h"
#include "host/core_okna.h"
#include "host/core_pola.h"
#include "host/core_przegladarki.h"
#include "host/core_szukanie.h"
#include "host/core_typy.h"
#include "host/expr.h"
#include "host/messages.h"
