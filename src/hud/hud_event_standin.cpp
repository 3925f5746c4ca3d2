// Stand-in for the HUD's listener callback until the event handling exists:
// the HUD registers for its events and ignores them.
#include "hud/hud.h"

void HUD_OnGameEvent(const EventMessage*) {}
