// Checks of the stored lineups, the rotation and the roster minimum; the
// last invalid team they remember; the questions put to the user when one
// of his teams fails; the replacement of a player hurt in a simulated game.
#pragma once

#include "platform/types.h"

int Lineup_IsVariantValid(i32 team, int dh, int rightHanded);
int Lineup_IsValid(i32 team);
int Roster_IsRotationValid(i32 team);
int Roster_HasMinimumPlayers(i32 team);
int Roster_HasEnoughBatters(i32 team);
// The team of the latest failed lineup or rotation check (-1 before any).
i32 Lineup_GetLastInvalidTeam();
void Lineup_ReplaceInjuredPlayer(i32 side, i32 position);

// Dialog answer callbacks: event 4 fills `text` (room for
// LINEUP_PROMPT_TEXT_SIZE characters) naming the last invalid team; event 3
// carries the answer (1 yes).
inline constexpr u32 LINEUP_PROMPT_TEXT_SIZE = 256;
int Prompt_FixLineupDuringSim(int event, int value, char* text);
int Prompt_FixLineupBeforeSchedule(int event, int value, char* text);
int Prompt_FixLineupBeforeLadder(int event, int value, char* text);
int Prompt_FixLineupLeaveMenu(int event, int value, char* text);
int Prompt_FixLineupAndBack(int event, int value, char* text);
int Prompt_FixRotationDuringSim(int event, int value, char* text);
int Prompt_FixRotationBeforeSchedule(int event, int value, char* text);
int Prompt_FixRotationBeforeLadder(int event, int value, char* text);
int Prompt_FixRotationLeaveMenu(int event, int value, char* text);
