// What the computer team decisions ask of the side control, the play-base
// logic and the substitution screens (the screen opened from play is a
// stand-in until the screens exist: screens/subscreen_play_standin.cpp).
#pragma once

#include "platform/types.h"

struct Player;
struct PlayerRecord;

// The fielders' saved places (play/fielder.h, whose diving test clashes
// with the runners' header): saved at the start of a ball in play, put
// back after a foul; the play assignments cleared before each pitch.
void Fielder_SavePositions();
void Fielder_RestorePositions();
void Fielder_ClearAssignments();

// Batting command 17 when the pitcher's delivery reaches its release cue
// within 0.1 s and no other batting command was given this step.
void Team_CheckDeliveryTiming();

// The previous-mode byte of the nine fielders is cleared (pitch set-up).
void PlayBase_ClearPreviousModes();
// The computer ball fielder's catch choice and pursuit (play states 17, 18
// and 24).
void PlayBase_ChooseComputerCatch();
// The throw choice when no runner is active.
void PlayBase_ChooseReturnThrow();
// 1 when a double play is on: fewer than two outs, the runner on first and
// the batter-runner both running, the batter-runner live, no bunt, and the
// runner on first at most 2.0 bases along.
int PlayBase_IsDoublePlayOn();

// 1 when the fielding side's bench held a better fielder for the fielder's
// position, who now takes his place.
int SubScreen_AiDefensiveReplacement(i32 side, PlayerRecord* record);
// The pending changes of computer sides at a break in play (either record
// may be null).
void SubScreen_AiApplyPendingChanges(i32 battingSide, PlayerRecord* batter, PlayerRecord* pitcher);
// Opens the substitution screen from play for a human side.
void SubScreen_OpenFromPlay(Player* player, Player* pitcher, i32 cause, i32 side);
