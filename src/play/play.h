// Fielding, batting, pitching, running and AI: what the game in progress
// asks of them.
#pragma once

#include "platform/types.h"
#include "play/batter.h"
#include "play/pitcher.h"

struct Player;
struct PitchRecord;

// ---- The play-base logic's role table (play/playbase_live.h) ----
inline constexpr int PLAYBASE_MODE_COUNT = 25;  // fielder positioning modes 0-24
// Empties the table: no mode has a holder.
void PlayBase_ClearModeAssignees();
// The fielder holding a positioning mode in the current plan, null when
// none (or the mode is out of range).
Player* PlayBase_GetModeHolder(i32 mode);

// ---- Base runners ----
// 1 when the play is over for the runners.
int BaseRunner_IsPlaySettled();
int BaseRunner_IsAnyRunnerStealing();
void BaseRunner_ClearForces();
void BaseRunner_MoveRunnersToDestinations();
void BaseRunner_PlaceRunnersOnBases();
void BaseRunner_OrderBackToBase(Player* runner, i32 base);
// A runner's record: active (his character is on the field), out flag,
// progress 0..4 along the base paths, destination base (0 none), ordered
// base (0 none) and the last base he reached.
int BaseRunner_IsActive(const Player* runner);
int BaseRunner_IsOut(const Player* runner);
f32 BaseRunner_GetProgress(const Player* runner);
i32 BaseRunner_GetDestinationBase(const Player* runner);
i32 BaseRunner_GetOrderedBackBase(const Player* runner);
i32 BaseRunner_GetLastBase(const Player* runner);

// ---- The batter: play/batter.h ----

// ---- Fielders ----
// Writes the play record's ball fielder (field slot, -1 none) and clears
// its chase counter.
void Fielder_SetBallFielder(i32 slot);
// Sets the play record's launch class from a launch elevation (radians):
// 1 below 0, 2 below 17.5 degrees, 3 below 40 degrees, else 4.
void Fielder_SetLaunchClass(f32 elevation);
// Clears every fielder's task.
void Fielder_ClearAllTasks();
// Clears every fielder's no-catch timer and makes him ready to catch.
void Fielder_RecoverAll();
void Fielder_RunCoverSituation(Player* fielder);
void Fielder_UpdateCatchMotion(Player* fielder);
i32 Fielder_GetPositioningMode(const Player* fielder);
i32 Fielder_GetTask(const Player* fielder);
int Fielder_IsCatchInProgress(const Player* fielder);

// ---- Pitcher and AI ----
// Empties the game block's pitch record.
void Pitcher_ResetPitchRecord(PitchRecord* record);
// The batting AI's per-game state.
void BattingAI_Init();
// The computer players' per-play update.
void AI_UpdatePlay();
// The computer's pitching change after a batter charged the mound.
void AI_FlagPitchingChange();

// Test controls of the stand-ins above (removed with them).
