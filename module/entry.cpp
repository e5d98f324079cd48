// The library entry: the module's exported class functions.
#include "module/entry.h"
