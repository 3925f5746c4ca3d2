// Stand-ins for the overlay's later parts until they exist: the
// information panels other than the plates and the player of the game's
// answer nothing.
#include "hud/hud.h"
#include "hud/hud_panels.h"

void* HUD_AnswerIntroBanner(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerLineScore(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerFinalLine(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerDialogue(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerTeamRanks(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerLeaders(const ScreenMessage&) { return nullptr; }
