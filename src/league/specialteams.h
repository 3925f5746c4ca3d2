// Special teams (team indexes 33-42) whose rosters are drawn from league
// players by "SpecialTeams.stats", and the online league statistics that
// the online statistics client downloads and the front end reads.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

inline constexpr const char SPECIAL_TEAMS_ENTRY[] = "SpecialTeams.stats";
inline constexpr u32 SPECIAL_TEAM_ROW_SIZE = 16;
inline constexpr i32 SPECIAL_TEAM_FIRST = 33, SPECIAL_TEAM_LAST = 42;

// One row: a player of a special team and his lineup places.
struct SpecialTeamRow {
  u8 playerId[2];  // i16
  i8 team;         // 33-42
  u8 unused3;
  i8 orderNoDhVsL, posNoDhVsL;  // record bytes 150, 33
  i8 orderDhVsL, posDhVsL;      // 30, 34
  i8 orderNoDhVsR, posNoDhVsR;  // 29, 31
  i8 orderDhVsR, posDhVsR;      // 151, 32
  char staffRole;               // 193
  i8 rotationSlot;              // 191
  u8 unused14[2];
};
static_assert(sizeof(SpecialTeamRow) == SPECIAL_TEAM_ROW_SIZE);

// Reads the table from the statistics archive into its block of the game
// heap (tag "Special Teams DB"). The block is allocated by the first load
// and reused by later ones; an entry that outgrew it is not read.
void SpecialTeams_Load();
// Puts a table image (header and rows) into the block, as the load does;
// rows past the image's end are not taken. -> the rows taken.
u32 SpecialTeams_LoadFromMemory(const u8* data, u32 size);
// Adds the special team's players to the game team database for a side
// (0 visitors, 1 home), with the team's index and lineups; rows whose
// player is not in the league are passed over. Stops when the game team
// database is full.
void SpecialTeams_AddToGTDB(i32 side, i32 team);
// Rows of the loaded table.
u32 SpecialTeams_GetRowCount();
// The n-th (0-based) player of the current view that the special team's
// rows name, rows of players not in it passed over; null past the last.
PlayerRecord* SpecialTeams_GetPlayer(i32 team, u32 n);
// Back to program start (tests).
void SpecialTeams_Forget();

// The online league statistics: filled by the online statistics client.
struct OnlineLeagueStats {
  char message[512];
  f32 avgGameLength, runsPer9, battingAverage, sluggingAverage, onBaseAverage, stolenBasesPer9, homeRunsPer9,
      earnedRunAverage, strikeoutsPer9, avgTeamRating;
  i32 winsByLevel[5];  // "Rookie", "Pro", "All Star", "Legend", "Total"
  i32 lossesByLevel[5];
  i32 quitsByLevel[5];
  i32 rank;  // the user card's rank: the last of the user's statistics values
};
// The one record, cleared at program start, written by the client.
extern OnlineLeagueStats gOnlineLeagueStats;

// The per-team table of records nothing fills: always none and 0.
PlayerRecord* OnlineStats_GetRecord(i32 team, i32 n);
i32 OnlineStats_GetRecordCount();
char* OnlineStats_GetMessageText();
f32 OnlineStats_GetAvgGameLength();
f32 OnlineStats_GetRunsPer9();
f32 OnlineStats_GetBattingAverage();
f32 OnlineStats_GetSluggingAverage();
f32 OnlineStats_GetOnBaseAverage();
f32 OnlineStats_GetStolenBasesPer9();
f32 OnlineStats_GetHomeRunsPer9();
f32 OnlineStats_GetEarnedRunAverage();
f32 OnlineStats_GetStrikeoutsPer9();
f32 OnlineStats_GetAvgTeamRating();
i32* OnlineStats_GetWinsByLevel();
i32* OnlineStats_GetLossesByLevel();
i32* OnlineStats_GetQuitsByLevel();
