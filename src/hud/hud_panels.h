// What the overlay's host handler and event callback ask of the overlay's
// panels, markers, online rules and Ziv Azuz's overlay.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct PlayerRecord;
struct EventMessage;

// The information panels: each answers the requests of its fields, null
// for any other.
void* HUD_AnswerIntroBanner(const ScreenMessage& message);
void* HUD_AnswerLineScore(const ScreenMessage& message);
void* HUD_AnswerPlayerCard(const ScreenMessage& message);
void* HUD_AnswerPitcherPlate(const ScreenMessage& message);
void* HUD_AnswerFinalLine(const ScreenMessage& message);
void* HUD_AnswerDialogue(const ScreenMessage& message);
void* HUD_AnswerPlayerOfTheGame(const ScreenMessage& message);
void* HUD_AnswerTeamRanks(const ScreenMessage& message);
void* HUD_AnswerLeaders(const ScreenMessage& message);
// The card facts: of a new batter, and of a cut-scene's subject (the id).
// -1: none.
i32 HUD_ChooseBatterFact(const PlayerRecord* batter);
i32 HUD_ChooseHitFact(const PlayerRecord* subject, i32 cutscene);
// The player of the game, chosen once; null when none.
PlayerRecord* HUD_GetPlayerOfTheGame();
// The on-field markers: their flags cleared at the HUD menu's first
// frame, drawn over the movie; the off-screen arrow placed into its sprite.
void HUD_ClearMarkerFlags();
void HUD_DrawFieldMarkers();
void* HUD_PlaceOffscreenArrow(FlashRtcObject* object);
// The online rules hear every event of the listener in online games.
void Sportsmanship_OnEvent(const EventMessage* message);
// Ziv Azuz's overlay: its texts, and its frame logic on HUD_Menu.
