// Stand-in for the "Game Stats" listener's handler until the play-by-play
// crediting exists: events change nothing; code 65 answers 1 as the real
// handler does.
#include "core/event.h"
#include "league/gstats.h"

int GStats_OnGameEvent(const EventMessage* message) { return message && message->code == 65 ? 1 : 0; }
