// The signed-in user's online career: the results record (wins, losses and
// forfeits per lobby level), the statistics block (figures accumulated over
// all online games and the ranking points) and the league records. Updated
// when a ranked match ends; fetched from and stored on the statistics
// server (online/stats/statsclient.h). The blocks are cleared at program
// start and filled by the fetches; never saved.
#pragma once

#include "platform/types.h"

inline constexpr int ONLINE_RESULTS_WORDS = 20;
inline constexpr int ONLINE_STATS_WORDS = 27;
inline constexpr int ONLINE_LEAGUE_BLOCKS = 4;
inline constexpr int ONLINE_LEAGUE_WORDS = 16;
inline constexpr int ONLINE_BOARD_ROWS = 25;
inline constexpr u32 ONLINE_RESULTS_RECORD = 5;
inline constexpr u32 ONLINE_LEAGUE_RECORD = 16;

// Statistics words by meaning (words 0-9 are reals, the rest integers).
enum : int {
  OSTAT_INNINGS_PER_GAME = 0,
  OSTAT_RUNS_PER_NINE = 1,
  OSTAT_AVERAGE = 2,
  OSTAT_SLUGGING = 3,
  OSTAT_SLUGGING_ON_BASE = 4,
  OSTAT_LINE_BYTE9 = 5,
  OSTAT_HOME_RUNS = 6,
  OSTAT_PITCHING_PER_NINE = 7,
  OSTAT_LINE_BYTE7_PER_NINE = 8,
  OSTAT_TEAM_RATING = 9,
  OSTAT_WINS = 10,
  OSTAT_LOSSES = 11,
  OSTAT_FORFEITS = 12,
  OSTAT_GAMES = 14,
  OSTAT_INNINGS = 15,
  OSTAT_RUNS = 16,
  OSTAT_HITS = 17,
  OSTAT_AT_BATS = 18,
  OSTAT_TOTAL_BASES = 19,
  OSTAT_HIT_BY_PITCH = 20,
  OSTAT_WALKS = 21,
  OSTAT_OPP_PITCHING = 22,
  OSTAT_LINE_BYTE7 = 23,
  OSTAT_RATING_SUM = 24,
  OSTAT_RANKING_POINTS = 25,
};
// The statistics items' ids in word order: 0..24, -2, -1.
i32 OnlineStats_ItemId(int word);

struct OnlineLeaderRow {
  char name[16];
  u32 words[ONLINE_STATS_WORDS];
};

// ---- Fetch and store (1 the request went out, 0 refused; then
// StatsServer_Update each frame) ----
int OnlineStats_RequestResults(const char* name);
int OnlineStats_PostResults(const char* name);
int OnlineStats_RequestStats(const char* name, int level);
int OnlineStats_PostStats(const char* name, int level);
int OnlineStats_RequestLeagueRecords(const char* name);
int OnlineStats_PostLeagueRecords(const char* name);
int OnlineStats_RequestLeaderboard(u32 board, const char* name, u32 firstRank);
// ---- Reading a reply ----
void OnlineStats_ReadResults(u32 out[ONLINE_RESULTS_WORDS]);
void OnlineStats_ReadStats(u32 out[ONLINE_STATS_WORDS]);
void OnlineStats_ReadStatsRecord(u32 out[ONLINE_STATS_WORDS], int record);
void OnlineStats_ReadLeagueRecords(u32 out[ONLINE_LEAGUE_BLOCKS * ONLINE_LEAGUE_WORDS]);
int OnlineStats_ReadLeaderboard();  // -> rows
void OnlineStats_EndRequest();

// ---- The match's end ----
void OnlineStats_AccountMatch();
// -> 1 at once in level 0, else 1 when the request went out.
int OnlineStats_UploadResults();
int OnlineStats_UploadStats();
int OnlineStats_PollUpload();
void OnlineStats_ShowUploadWait();
// Ranking points for a win or a loss against the opponent's points.
void OnlineStats_UpdateRank(int won);

// ---- Accessors ----
u32* OnlineStats_GetResults();
u32* OnlineStats_GetStats();
u32* OnlineStats_GetLeagueBlock(int index);  // block 0 when outside 0-3
// The last page read (OnlineStats_ReadLeaderboard): its rows and the
// board's entries. The leader board screen shows these, since reading the
// page frees the statistics client.
int OnlineStats_GetLeaderRows();
u32 OnlineStats_GetLeaderTotal();
const OnlineLeaderRow* OnlineStats_GetLeaderRow(int row);
u32 OnlineStats_GetLeaderWins(int row);
u32 OnlineStats_GetLeaderLosses(int row);
u32 OnlineStats_GetLeaderForfeits(int row);
// The signed-in user's name (null when empty) and the opponent's.
const char* Online_GetUserName();
const char* Online_GetOpponentName();
void OnlineStats_SetOpponentPoints(i32 points);
// The match's level: 0 exhibition, 1-4 the ranked levels.
int OnlineStats_GetLevel();
int OnlineStats_IsUnranked();
// The current league (the league select screen's row; 0 outside 0-3).
void OnlineStats_SetCurrentLeague(int index);
// The game's end flag (set by the HUD when the game was played to its end).
void Online_SetMatchEnded(int flag);
int Online_GetMatchEnded();
// Every block back to zero (program start and tests).
void OnlineStats_Clear();
