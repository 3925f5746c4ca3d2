// What the online tables read of the statistics server's last board reply
// and of the online records: the leader rows, the board's totals, the page
// request and the league blocks' names. Stand-ins until the statistics
// server's client and the result accounting exist.
#pragma once

#include "platform/types.h"

// Rows of the last board reply (at most 25) and the board's total entries.
u32 StatsServer_GetBoardRows();
u32 StatsServer_GetBoardTotal();
// Asks for 25 rows of board `board` from the 1-based rank `firstRank` -> 1
// when the request went out.
int OnlineStats_RequestLeaderboardPage(i32 board, i32 firstRank);
// Leader row `row` of the last reply: the user's name (null outside the
// rows), wins, losses and quits (statistics words 10, 11 and 12).
const char* OnlineStats_GetLeaderName(i32 row);
i32 OnlineStats_GetLeaderWins(i32 row);
i32 OnlineStats_GetLeaderLosses(i32 row);
i32 OnlineStats_GetLeaderQuits(i32 row);
// League block `index` (16 words; the league's name in bytes 0-31); block 0
// outside 0-3.
const u8* OnlineStats_GetLeagueBlock(i32 index);

// Test controls of the stand-ins (removed with them).
void OnlineStats_StandInSetBoard(u32 rows, u32 total);
void OnlineStats_StandInSetLeader(i32 row, const char* name, i32 wins, i32 losses, i32 quits);
void OnlineStats_StandInSetLeagueName(i32 index, const char* name);
// The last page asked for (board, first rank), -1 before any.
i32 OnlineStats_StandInLastPageBoard();
i32 OnlineStats_StandInLastPageRank();
