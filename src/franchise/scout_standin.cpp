// Stand-in of the scouts' reports until they exist: an empty report and no
// pitch list.
#include "franchise/scout.h"

const char* Scout_BuildReport(const PlayerRecord*) { return ""; }
void Scout_BuildPitchList(const PlayerRecord*, char*) {}
