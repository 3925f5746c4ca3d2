// Small questions many line selectors share, read from the box score at
// the moment of the call: how the bases are occupied, the batting side's
// lead, a pitcher's hit batsmen today and the band of a pitch in the fine
// 9 x 9 grid.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// Occupied bases among first, second and third (0-3).
i32 Comment_CountRunners();
bool Comment_RunnerOnFirstOnly();
bool Comment_RunnersOnFirstAndSecond();
bool Comment_RunnersOnFirstAndThird();
bool Comment_RunnerOnSecondOnly();
bool Comment_RunnersOnSecondAndThird();
bool Comment_RunnerOnThirdOnly();
bool Comment_BasesLoaded();

// The batting side's runs minus the fielding side's in this game.
i32 Comment_BattingTeamLead();
// Batters his pitches hit in this game (his game line on that side); 0
// for a player without a line there.
i32 Comment_PlayerLineHitBatsmen(i32 side, const PlayerRecord* record);
// His walks, and the earned runs charged to him, in this game (0 without a
// line on that side).
i32 Comment_PlayerLineWalks(i32 side, const PlayerRecord* record);
i32 Comment_PlayerLineEarnedRuns(i32 side, const PlayerRecord* record);

// The band 0-5 of a 9 x 9 cell (row = cell / 9 from the top); 0 for
// cells outside 0-80.
i32 Comment_Zone9x9Band(i32 cell);
