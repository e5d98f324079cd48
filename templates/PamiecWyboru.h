// What a chooser remembers across its openings, in every editor, while the module is loaded: the row
// last chosen from its list and the sort order last chosen.
#pragma once

struct PamiecWyboru {
    long nRekord = 0;
    int nIndeks = 1;
};
