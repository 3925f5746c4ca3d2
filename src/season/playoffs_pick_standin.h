// Stand-in declarations of the playoffs' team pick helpers until the
// stand-alone playoffs' menus exist.
#pragma once

#include "platform/types.h"

struct OptionRow;

// The team pick rows of `count` seed entries (12 bytes each: u32 team, u32
// user profile): one row a seed showing its team's and its user's names,
// taken from the game heap; the table ends with a row without a definition.
OptionRow* _MakePickTeamRules(i32 count, const u8* seeds);
// team + delta, wrapping over 0-29, until no seed among the first count
// has it (the team itself when every other is taken).
i32 Playoffs_NextFreeTeam(i32 team, const u8* seeds, i32 count, i32 delta);
// The progress box that fixes all 30 rosters, one a shown frame (a dialog
// box's answer callback).
int Playoffs_FixRostersAnswer(int event, int value, char* text);
