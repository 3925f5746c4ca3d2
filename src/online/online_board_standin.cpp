// Stand-ins of the statistics server's board reply and the online records
// until their client and accounting exist: a board of rows a test sets, a
// page request that is only remembered, and league blocks that hold a name.
#include <cstdio>
#include <cstring>

#include "online/online_board_standin.h"

namespace {

constexpr i32 kRows = 25;
constexpr i32 kNameBytes = 16;

struct LeaderRow {
  char name[kNameBytes];
  i32 wins, losses, quits;
};

struct BoardState {
  u32 rows = 0;
  u32 total = 0;
  // Rows keep their contents when the row count shrinks; IsRow merely hides them.
  LeaderRow leaders[kRows] = {};
  u8 leagues[4][64] = {};
  i32 lastBoard = -1;
  i32 lastRank = -1;
};
BoardState sBoard;

// The negative test comes first, so the cast to unsigned cannot turn -1 into a huge row. With 3
// rows set, 0 to 2 pass.
bool IsRow(i32 row) { return row >= 0 && row < kRows && static_cast<u32>(row) < sBoard.rows; }

}  // namespace

u32 StatsServer_GetBoardRows() { return sBoard.rows; }
u32 StatsServer_GetBoardTotal() { return sBoard.total; }

// Remembers the request and leaves the rows as they are; a test supplies those itself.
int OnlineStats_RequestLeaderboardPage(i32 board, i32 firstRank) {
  sBoard.lastBoard = board;
  sBoard.lastRank = firstRank;
  return 1;
}

const char* OnlineStats_GetLeaderName(i32 row) { return IsRow(row) ? sBoard.leaders[row].name : nullptr; }
i32 OnlineStats_GetLeaderWins(i32 row) { return IsRow(row) ? sBoard.leaders[row].wins : 0; }
i32 OnlineStats_GetLeaderLosses(i32 row) { return IsRow(row) ? sBoard.leaders[row].losses : 0; }
i32 OnlineStats_GetLeaderQuits(i32 row) { return IsRow(row) ? sBoard.leaders[row].quits : 0; }

// An index out of range falls back to block 0, so the result is never null.
const u8* OnlineStats_GetLeagueBlock(i32 index) { return sBoard.leagues[index >= 0 && index < 4 ? index : 0]; }

void OnlineStats_StandInSetBoard(u32 rows, u32 total) {
  // Only the rows are capped: 40 rows of 100 become 25, while the total stays 100.
  sBoard.rows = rows > static_cast<u32>(kRows) ? static_cast<u32>(kRows) : rows;
  sBoard.total = total;
}

// Takes rows beyond the current count too; they show once the count covers them. Names are cut to
// 15 characters and a zero.
void OnlineStats_StandInSetLeader(i32 row, const char* name, i32 wins, i32 losses, i32 quits) {
  if (row < 0 || row >= kRows) return;
  LeaderRow& r = sBoard.leaders[row];
  std::snprintf(r.name, sizeof r.name, "%s", name ? name : "");
  r.wins = wins;
  r.losses = losses;
  r.quits = quits;
}

void OnlineStats_StandInSetLeagueName(i32 index, const char* name) {
  if (index < 0 || index >= 4) return;
  // Clears just the name's half of the 64 bytes, so no tail of a longer old name remains.
  std::memset(sBoard.leagues[index], 0, 32);
  std::snprintf(reinterpret_cast<char*>(sBoard.leagues[index]), 32, "%s", name ? name : "");
}

i32 OnlineStats_StandInLastPageBoard() { return sBoard.lastBoard; }
i32 OnlineStats_StandInLastPageRank() { return sBoard.lastRank; }
