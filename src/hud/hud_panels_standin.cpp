// Stand-ins for the overlay's later parts until they exist: the
// information panels answer nothing, the card facts are fixed (the batter's
// 5, the hit's none), no player of the game is chosen, and Ziv Azuz's
// overlay answers nothing and picks no menu.
#include "hud/hud.h"
#include "hud/hud_panels.h"

void* HUD_AnswerIntroBanner(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerLineScore(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerPlayerCard(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerPitcherPlate(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerFinalLine(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerDialogue(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerPlayerOfTheGame(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerTeamRanks(const ScreenMessage&) { return nullptr; }
void* HUD_AnswerLeaders(const ScreenMessage&) { return nullptr; }
i32 HUD_ChooseBatterFact(const PlayerRecord*) { return 5; }
i32 HUD_ChooseHitFact(const PlayerRecord*, i32) { return -1; }
PlayerRecord* HUD_GetPlayerOfTheGame() { return nullptr; }
