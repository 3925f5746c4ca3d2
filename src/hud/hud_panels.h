// What the overlay's host handler and event callback ask of the overlay's
// panels, markers, online rules and Ziv Azuz's overlay.
#pragma once

#include "frontend/movie.h"
#include "platform/types.h"

struct PlayerRecord;
struct EventMessage;
struct GamePlayerLine;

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
// The leaders panel's title for a category (2-61; leader A names the
// position of a position group), and a team's three league ranks laid out
// in columns (batting, or pitching when set).
void HUD_FormatLeaderTitle(char* out, i32 capacity, i32 category, const PlayerRecord* leaderA);
void HUD_FormatTeamRanks(char* out, i32 capacity, const u8* team, i32 pitching);
// The card facts: of a new batter, and of a cut-scene's subject (the id).
// -1: none.
i32 HUD_ChooseBatterFact(const PlayerRecord* batter);
i32 HUD_ChooseHitFact(const PlayerRecord* subject, i32 cutscene);
// The frame of BatterIntro's layout for a batter fact, 0-7; -1 none.
i32 HUD_GetBatterIntroFrame(i32 fact);
// 1 for the hit facts that stand on their own (no confidence panel then).
i32 HUD_IsNotableHitFact(i32 fact);
// The plate's texts: a league rank ("4th in NL", a blank for 0), a batter
// fact's text and title, a hit fact's text for cue 54-57 (fact 0 takes the
// pending announcement and clears its flag).
void HUD_FormatRankText(char* out, i32 capacity, i32 rank, const char* league);
void HUD_FormatBatterFact(char* out, i32 capacity, const PlayerRecord* player, i32 fact);
void HUD_FormatBatterFactTitle(char* out, i32 capacity, i32 fact);
void HUD_FormatHitFact(char* out, i32 capacity, const PlayerRecord* player, i32 fact, i32 cue);
// The player's line of the game under way ("1-3, HR, 2 BB"), wrapped to
// 360 pixels, or 250 when narrow (a pitcher's innings line then).
void HUD_FormatGameLine(char* out, i32 capacity, const PlayerRecord* player, i32 narrow);
// The pitcher plate's pitch words: forgotten with each game's HUD, drawn
// for the pitcher's best two kinds when his plate goes up (in the step),
// only read by the notes.
void HUD_ResetPitchWords();
void HUD_ChoosePitchWords(const PlayerRecord* pitcher);
// "- %s %s\n" notes appended to out; the notes of his role (out emptied first).
void HUD_FormatBestPitch(const PlayerRecord* player, char* out, i32 size);
void HUD_FormatSecondPitch(const PlayerRecord* player, char* out, i32 size);
void HUD_FormatPitcherNotes(const PlayerRecord* player, char* out, i32 size);
// A pitcher plate label and its value, for StatTitleN_Field / StatsValueN_Field.
void HUD_FormatPitcherStat(char* title, char* value, i32 capacity, const PlayerRecord* pitcher, u16 object);
// The player of the game, chosen once per game; null when none.
PlayerRecord* HUD_GetPlayerOfTheGame();
// The winning side's (on a tie the home side's) best-scored player among
// its game lines; a player's score from his line, cut to a signed byte.
PlayerRecord* HUD_RankPlayerOfTheGame();
i32 HUD_ScorePlayerOfTheGame(const PlayerRecord* player, const GamePlayerLine* line);
// The on-field markers: their flags cleared at the HUD menu's first
// frame, drawn over the movie; the off-screen arrow placed into its sprite.
void HUD_ClearMarkerFlags();
void HUD_DrawFieldMarkers();
void* HUD_PlaceOffscreenArrow(FlashRtcObject* object);
// The online rules hear every event of the listener in online games.
void Sportsmanship_OnEvent(const EventMessage* message);
// Ziv Azuz's overlay: its texts, and its frame logic on HUD_Menu.
