// The game in progress: the mode handlers and releases the engine calls.
#pragma once

#include "platform/types.h"

int Game_Step(u32 step, u8 mode, f32 dt);
int Game_StepSlowMotion(u32 step, u8 mode, f32 dt);
// Releases the in-game objects (teams, players, bodies, ball).
void Game_Release();

// ---- What the in-game initialisation and the "Game Event" module use ----

// GameSettings: the set-up record of the game, built by the shell from the
// pregame record. The in-game initialisation reads it by word: word 0 the
// game mode (0 normal, 2 counts no outs, 3 Ziv Azuz), word 7 the scheduled
// innings, and the control and controller index of the two team blocks
// (words 14, 15 and 17, 18). The game set-up gives the other words names.
inline constexpr int GAMESETTINGS_WORD_COUNT = 19;
inline constexpr int GAMESETTINGS_WORD_GAME_MODE = 0;
inline constexpr int GAMESETTINGS_WORD_INNINGS = 7;
inline constexpr int GAMESETTINGS_WORD_TEAM0_CONTROL = 14;
inline constexpr int GAMESETTINGS_WORD_TEAM0_PAD = 15;
inline constexpr int GAMESETTINGS_WORD_TEAM1_CONTROL = 17;
inline constexpr int GAMESETTINGS_WORD_TEAM1_PAD = 18;
struct GameSettings {
  i32 word[GAMESETTINGS_WORD_COUNT];
};
// GameOptions: the pregame record from its byte 148 on (the two
// TeamControl halves first, 84 bytes each).
struct GameOptions;
struct GameTeam;
struct Player;

// The four team references: home, visitor, batting and fielding side.
extern GameTeam* HomeTeam;
extern GameTeam* VisitorTeam;
extern GameTeam* BattingTeam;
extern GameTeam* FieldingTeam;

// Seeds the game generator (Rand_Seed on it).
void Game_SeedRandom(i32 seed);
// One step of the game set-up; -> the step for the next call, 0 when the
// set-up is complete. The caller keeps the step, starting with 0.
i32 Game_SetupStep(GameSettings* settings, GameOptions* options, i32 step);
// In-game initialisation step of the wind; -> 0 (done in one call).
i32 Wind_Init(i32 state, GameSettings* settings);
// The game-active flag: set by the in-game initialisation, cleared by
// Game_Release.
void Game_SetActive(i32 flag);
i32 Game_IsActive();
// The game block's keep-count flag: the next batter set-up keeps balls and
// strikes when it is set.
void Game_SetKeepCount(i32 flag);
i32 Game_GetKeepCount();
// The team on the field takes the newly listed player at a position.
void Team_ApplySubstitution(GameTeam* team, i32 position);
// Half of a position swap: kind 6 remembers the first position, kind 7
// swaps the two players on the field.
void Team_ApplySwap(i32 kind, GameTeam* team, i32 position);
// The side's batting-order index 0-8 (the current or next batter).
i32 Team_GetBattingOrderIndex(const GameTeam* team);
// A player's lineup position: 1-9 defensive, 10 designated hitter, 0 none.
i32 Player_GetLineupPosition(const Player* player);

// Test controls of the stand-ins above (removed with them): which side
// bats (1 home, 0 visitors) and its batting-order index; a stand-in player
// with a lineup position (the record is the stand-in's own).
void Game_StandInSetBatting(i32 homeBats, i32 battingOrderIndex);
Player* Player_StandInGet(i32 lineupPosition);

// ---- What the box score reads of the game in progress ----
// The game block's outs in the half-inning (0-3).
i32 Game_GetOuts();
// The zone code of the current pitch (0-24, 12 the centre; -1 outside the
// zone) and its zone position in zone units.
i32 Game_GetPitchZoneCode();
void Game_GetPitchZonePoint(f32* u, f32* v);
// The ball's hit-by-pitch flag: the pitch struck the batter.
int Ball_IsHitByPitch();
// The ball's position on the ground plane, feet from home plate.
void Ball_GetGroundPosition(f32* x, f32* y);
// The side's hit-batter pitch flag: the current pitch was set to hit the
// batter.
int Team_IsHitBatterPitch(const GameTeam* team);
// 1 when the side has a batter set up at the plate.
int Team_HasBatterSet(const GameTeam* team);
// The lineup position (1-10) of the player in a field slot 0-12, 0 when the
// slot is empty; the previous action state of his character, -1 when empty.
i32 FieldSlot_GetLineupPosition(i32 slot);
i32 FieldSlot_GetPreviousActionState(i32 slot);

// Test controls of the stand-ins above (removed with them).
void Game_StandInSetOuts(i32 outs);
void Game_StandInSetPitch(i32 zoneCode, f32 u, f32 v, int hitByPitch, int hitBatterPitch);
void Ball_StandInSetGroundPosition(f32 x, f32 y);
void Team_StandInSetBatterSet(int set);
// Position 0 empties the slot. Slots start as the fielders by position.
void FieldSlot_StandInSet(i32 slot, i32 lineupPosition, i32 previousActionState);
void Game_StandInResetBoxScoreReads();
