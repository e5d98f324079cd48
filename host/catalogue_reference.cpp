/*
 * Adds nothing: the catalogue passed in stays as it was.
 */
#include "host/catalogue.h"

void registerReferenceTables(Catalogue&) {}
