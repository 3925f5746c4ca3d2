/*
 * Keeps the user's online results, statistics and league blocks in one static record, and
 * exchanges such blocks with the statistics server. A Request function sends a query; once the
 * reply is in, the matching Read function copies it out by item position. After a match,
 * OnlineStats_AccountMatch updates the counts, ratios and ranking points, and the Upload functions
 * then send them while OnlineStats_PollUpload reports completion. All requests go through one
 * shared client that is reset before each new one, so a reply must be read, or an upload finished,
 * before the next starts.
 */
#include "online/onlinestats.h"

#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "league/gstats.h"
#include "league/teamdb.h"
#include "online/flow.h"
#include "online/menus/online_menu_state.h"
#include "online/online.h"
#include "online/online_dialogs.h"
#include "online/online_matchflags.h"
#include "online/screens/online_screens.h"
#include "online/stats/statsclient.h"

namespace {

// The user's online blocks: cleared at program start, filled by the
// fetches, changed by the match's end; never saved.
struct OnlineCareer {
  // Groups of five words: levels 1 to 4, then their total. Wins start at word 0, losses at 5 and
  // forfeits at 10, so a level 3 loss is word 7.
  u32 results[ONLINE_RESULTS_WORDS];
  // Some words hold integers and others the bits of a float. Nothing marks which, so a word must
  // be read and written with the same kind of accessor.
  u32 stats[ONLINE_STATS_WORDS];
  u32 league[ONLINE_LEAGUE_BLOCKS][ONLINE_LEAGUE_WORDS];
  OnlineLeaderRow board[ONLINE_BOARD_ROWS];
  int boardRows;
  u32 boardTotal;  // the board's entries, as the last page reported them
  i32 opponentPoints;
  int currentLeague;
  // Tells a loss from a forfeit in OnlineStats_AccountMatch, which then clears it.
  int matchEnded;
  int uploadRefused;
};
OnlineCareer sCareer;

// Copies the bits, not the value: a cast from u32 would convert the number instead.
f32 GetReal(int word) {
  f32 v;
  std::memcpy(&v, &sCareer.stats[word], 4);
  return v;
}
void SetReal(int word, f32 v) { std::memcpy(&sCareer.stats[word], &v, 4); }
i32 GetInt(int word) { return static_cast<i32>(sCareer.stats[word]); }
void AddInt(int word, i32 n) { sCareer.stats[word] = static_cast<u32>(GetInt(word) + n); }

// A ratio of accumulated counts: the whole value when the divisor is below 1.
f32 Ratio(f32 value, f32 divisor) { return divisor < 1.0f ? value : value / divisor; }

// Totals are rebuilt from the levels rather than added to, so a repeated call is harmless. Wins of
// 3, 2, 0 and 1 put 6 in word 4.
void RecomputeTotals() {
  u32* r = sCareer.results;
  for (int group = 0; group < 4; ++group) {
    u32 sum = 0;
    for (int level = 0; level < 4; ++level) sum += r[group * 5 + level];
    r[group * 5 + 4] = sum;
  }
}

// Derives the ratio words from the accumulated counts, so it must follow the additions. With 12
// runs in 18 innings the runs per nine are 9 * 12 / 18 = 6.
void RecomputeRatios() {
  const f32 games = static_cast<f32>(GetInt(OSTAT_GAMES));
  const f32 innings = static_cast<f32>(GetInt(OSTAT_INNINGS));
  const f32 atBats = static_cast<f32>(GetInt(OSTAT_AT_BATS));
  const f32 hits = static_cast<f32>(GetInt(OSTAT_HITS));
  SetReal(OSTAT_INNINGS_PER_GAME, Ratio(innings, games));
  SetReal(OSTAT_RUNS_PER_NINE, Ratio(9.0f * static_cast<f32>(GetInt(OSTAT_RUNS)), innings));
  SetReal(OSTAT_AVERAGE, Ratio(hits, atBats));
  const f32 slugging = Ratio(static_cast<f32>(GetInt(OSTAT_TOTAL_BASES)), atBats);
  SetReal(OSTAT_SLUGGING, slugging);
  // Slugging plus the on-base figure of the accumulated counts.
  const f32 onBaseEvents = static_cast<f32>(GetInt(OSTAT_HIT_BY_PITCH) + GetInt(OSTAT_WALKS));
  // Example: 10 hits, 15 total bases and 2 walks in 30 at-bats give 0.5 + 12 / 32 = 0.875.
  SetReal(OSTAT_SLUGGING_ON_BASE, slugging + Ratio(hits + onBaseEvents, atBats + onBaseEvents));
  SetReal(OSTAT_PITCHING_PER_NINE, Ratio(9.0f * static_cast<f32>(GetInt(OSTAT_OPP_PITCHING)), innings));
  SetReal(OSTAT_LINE_BYTE7_PER_NINE, Ratio(9.0f * static_cast<f32>(GetInt(OSTAT_LINE_BYTE7)), innings));
}

// Without game settings the length is taken as 9 innings.
i32 ScheduledInnings() {
  const GameSettings* settings = Shell_GetGameSettings();
  return settings ? settings->word[GAMESETTINGS_WORD_INNINGS] : 9;
}

bool ReachedSixth() { return GStats_GetInning() >= 6; }

// Adds the finished game's figures of the local side. The games and innings counts must already
// include this game, because the ratios and the team rating divide by them.
void AddSideFigures() {
  const i32 local = Shell_GetSideOfPad(Online_GetLocalSide());
  const i32 remote = Shell_GetSideOfPad(Online_GetRemoteSide());
  AddInt(OSTAT_RUNS, GStats_GetTeamRuns(local));
  AddInt(OSTAT_AT_BATS, GStats_GetTeamAtBats(local));
  AddInt(OSTAT_HITS, GStats_GetTeamHits(local));
  AddInt(OSTAT_TOTAL_BASES, GStats_GetTeamTotalBases(local));
  AddInt(OSTAT_HIT_BY_PITCH, GStats_GetTeamHitByPitch(local));
  AddInt(OSTAT_WALKS, GStats_GetTeamWalks(local));
  InningLine line{};
  GStats_SumInningLines(&line, GStats_GetTeamBlock(local), 0);
  // This word and the home runs are kept as floats, hence the read, add and write back instead of
  // AddInt.
  SetReal(OSTAT_LINE_BYTE9, GetReal(OSTAT_LINE_BYTE9) + static_cast<f32>(line.c[9]));
  AddInt(OSTAT_LINE_BYTE7, line.c[7]);
  SetReal(OSTAT_HOME_RUNS, GetReal(OSTAT_HOME_RUNS) + static_cast<f32>(GStats_GetTeamHomeRuns(local)));
  const GameStatsTeam* opponent = GStats_GetTeamBlock(remote);
  i32 pitching = 0;
  // The second bound keeps the loop inside the lines array should lineCount exceed it.
  for (i32 i = 0; i < opponent->lineCount && i < GSTATS_MAX_LINES; ++i) pitching += opponent->lines[i].b[45];
  AddInt(OSTAT_OPP_PITCHING, pitching);
  RecomputeRatios();
  // The team rating: the local team's two rating bytes averaged, halved
  // toward zero.
  const GameSettings* settings = Shell_GetGameSettings();
  // The team entry of the local side: the home entry when it plays home.
  const i32 homeEntry = settings && settings->word[GAMESETTINGS_WORD_HOME_INDEX] != 0 ? 1 : 0;
  // Side 1 is the home side. With home index 1, a local side of 1 takes entry 1 and a local side
  // of 0 takes entry 0.
  const i32 entry = local == 1 ? homeEntry : 1 - homeEntry;
  const u8* team = settings ? TeamDB_GetTeam(GameSettings_GetTeamId(settings, entry)) : nullptr;
  if (team) {
    // The bytes are read as signed before adding. Ratings of 80 and 75 add 77 to the sum, which is
    // then averaged over the games.
    const i32 sum = static_cast<i8>(team[228]) + static_cast<i8>(team[229]);
    AddInt(OSTAT_RATING_SUM, sum / 2);
  }
  SetReal(OSTAT_TEAM_RATING, Ratio(static_cast<f32>(GetInt(OSTAT_RATING_SUM)), static_cast<f32>(GetInt(OSTAT_GAMES))));
}

// Takes the level from 0. A win in a game that ended before the sixth inning changes neither the
// win counts nor the ranking points.
void CountWin(int level) {
  if (!ReachedSixth()) return;
  sCareer.results[level] += 1;
  AddInt(OSTAT_WINS, 1);
  OnlineStats_UpdateRank(1);
}

// One record of `type` with the given item ids, values from `values` (null:
// a fetch).
int SendRecord(const char* name, u32 type, int count, const i32* ids, const u32* values, bool store) {
  StatsServer_Reset();
  StatsServer_BeginRecords();
  StatsServer_AddRecord(name, type);
  for (int i = 0; i < count; ++i) StatsServer_AddItem(1, ids ? ids[i] : i, values ? &values[i] : nullptr);
  StatsServer_EndRecord();
  return (store ? StatsServer_SendPutRecords() : StatsServer_SendGetRecords()) == 0 ? 1 : 0;
}

// Static, so that the pointer StatsIds returns outlives the call; the table is refilled each time.
i32 sStatsIds[ONLINE_STATS_WORDS];
const i32* StatsIds() {
  for (int i = 0; i < ONLINE_STATS_WORDS; ++i) sStatsIds[i] = OnlineStats_ItemId(i);
  return sStatsIds;
}

// Looks values up by their position in the record, not by item id. A missing item gives 0, so the
// whole output is written.
void ReadValues(u32* out, int count, int record) {
  for (int i = 0; i < count; ++i) {
    const u32* v = StatsServer_GetItemValue(record, i);
    out[i] = v ? *v : 0;
  }
}

}  // namespace

// Words below 25 use their own index as id, word 25 uses -2 and later words -1: 24 gives 24, 25
// gives -2, 26 gives -1.
i32 OnlineStats_ItemId(int word) { return word < 25 ? word : word == 25 ? -2 : -1; }

// Also drops the leaderboard page, the opponent's points, the current league and the match flags.
void OnlineStats_Clear() { sCareer = OnlineCareer{}; }

// ---- Fetch and store ----

int OnlineStats_RequestResults(const char* name) {
  return SendRecord(name, ONLINE_RESULTS_RECORD, ONLINE_RESULTS_WORDS, nullptr, nullptr, false);
}
int OnlineStats_PostResults(const char* name) {
  return SendRecord(name, ONLINE_RESULTS_RECORD, ONLINE_RESULTS_WORDS, nullptr, sCareer.results, true);
}
// The level serves as the record type, so each level's statistics are a separate record under the
// same name.
int OnlineStats_RequestStats(const char* name, int level) {
  return SendRecord(name, static_cast<u32>(level), ONLINE_STATS_WORDS, StatsIds(), nullptr, false);
}
int OnlineStats_PostStats(const char* name, int level) {
  return SendRecord(name, static_cast<u32>(level), ONLINE_STATS_WORDS, StatsIds(), sCareer.stats, true);
}
int OnlineStats_RequestLeagueRecords(const char* name) {
  return SendRecord(name, ONLINE_LEAGUE_RECORD, ONLINE_LEAGUE_BLOCKS * ONLINE_LEAGUE_WORDS, nullptr, nullptr, false);
}
// Sends all the league blocks, after clearing byte 32 and word 14 of the current one. Byte 32 lies
// in word 8, whose other three bytes are kept. The clearing changes the stored block too, not just
// what is sent.
int OnlineStats_PostLeagueRecords(const char* name) {
  u32* block = OnlineStats_GetLeagueBlock(sCareer.currentLeague);
  reinterpret_cast<u8*>(block)[32] = 0;
  block[14] = 0;
  return SendRecord(name, ONLINE_LEAGUE_RECORD, ONLINE_LEAGUE_BLOCKS * ONLINE_LEAGUE_WORDS, nullptr, &sCareer.league[0][0],
                    true);
}
int OnlineStats_RequestLeaderboard(u32 board, const char* name, u32 firstRank) {
  StatsServer_Reset();
  StatsServer_BeginBoard();
  // Fields are requested in word order, which lets OnlineStats_ReadLeaderboard store them by
  // position.
  for (int i = 0; i < ONLINE_STATS_WORDS; ++i) StatsServer_AddBoardField(static_cast<u32>(OnlineStats_ItemId(i)));
  return StatsServer_SendBoardQuery(board, name, firstRank, ONLINE_BOARD_ROWS) == 0 ? 1 : 0;
}

// ---- Reading a reply ----

void OnlineStats_ReadResults(u32 out[ONLINE_RESULTS_WORDS]) {
  ReadValues(out, ONLINE_RESULTS_WORDS, 0);
  StatsServer_Reset();
}
void OnlineStats_ReadStats(u32 out[ONLINE_STATS_WORDS]) {
  ReadValues(out, ONLINE_STATS_WORDS, 0);
  StatsServer_Reset();
}
// Leaves the client as it is, so several records of one reply can be read in turn;
// OnlineStats_EndRequest resets it afterwards.
void OnlineStats_ReadStatsRecord(u32 out[ONLINE_STATS_WORDS], int record) {
  ReadValues(out, ONLINE_STATS_WORDS, record);
}
void OnlineStats_ReadLeagueRecords(u32 out[ONLINE_LEAGUE_BLOCKS * ONLINE_LEAGUE_WORDS]) {
  ReadValues(out, ONLINE_LEAGUE_BLOCKS * ONLINE_LEAGUE_WORDS, 0);
  StatsServer_Reset();
}
// Stores at most ONLINE_BOARD_ROWS rows of the page and returns how many. The total is kept as
// reported and may be larger. The reset comes last because names and values are still read from
// the client inside the loop.
int OnlineStats_ReadLeaderboard() {
  const int rows = static_cast<int>(StatsServer_GetBoardRows());
  sCareer.boardRows = rows < ONLINE_BOARD_ROWS ? rows : ONLINE_BOARD_ROWS;
  sCareer.boardTotal = StatsServer_GetBoardTotal();
  for (int r = 0; r < sCareer.boardRows; ++r) {
    std::memcpy(sCareer.board[r].name, StatsServer_GetRecordName(r), sizeof sCareer.board[r].name);
    // The copy has a fixed size and may bring no terminator, so one is forced at the sixteenth
    // byte.
    sCareer.board[r].name[15] = 0;
    ReadValues(sCareer.board[r].words, ONLINE_STATS_WORDS, r);
  }
  StatsServer_Reset();
  return sCareer.boardRows;
}
void OnlineStats_EndRequest() { StatsServer_Reset(); }

// ---- The match's end ----

void OnlineStats_UpdateRank(int won) {
  const i32 scheduled = ScheduledInnings();
  const f32 f = static_cast<f32>(GStats_GetInning()) / static_cast<f32>(scheduled > 0 ? scheduled : 1);
  u32& own = sCareer.stats[OSTAT_RANKING_POINTS];
  // A loss still earns 5 points. They are added before the gap is measured, and they stay even if
  // the function returns early below.
  if (!won) own += 5;
  const u32 opp = static_cast<u32>(sCareer.opponentPoints);
  f32 k;
  u32 d;
  // Subtracting the smaller from the larger keeps the unsigned gap from wrapping. For the player
  // ahead the factor shrinks with its square: a full-length win when 1800 ahead gives x = 0.5, k =
  // 0.25 and 50 points. From 2700 ahead a win gives nothing.
  if (own > opp) {
    d = own - opp;
    if (won && d >= 2700) return;
    if (d >= 2701) d = 2699;
    const f32 x = static_cast<f32>(d) / 3600.0f;
    k = (1.0f - x) * (1.0f - x);
  } else {
    d = opp - own;
    if (!won && d >= 2700) return;
    if (d >= 2701) d = 2699;
    const f32 x = static_cast<f32>(d) / 3600.0f;
    // For the player behind or level, a full-length win at a gap of 1800 gives 200 * 1.5 = 300,
    // and a loss 20 * 0.5 = 10 besides the 5. The cap at 2699 holds the win factor below 1.75.
    k = won ? 1.0f + x : 1.0f - x;
  }
  const f32 gain = (won ? 200.0f : 20.0f) * k * f;
  own += static_cast<u32>(static_cast<i32>(gain));
}

// Books one finished match; call it once per match, before the uploads. Level 0 returns at once
// and leaves the flags set. Otherwise games, innings and the side figures grow whatever the
// outcome, while the branches pick at most one result, with an agreed quit tested first.
void OnlineStats_AccountMatch() {
  const int level = OnlineStats_GetLevel();
  if (level == 0) return;
  const int l = level - 1;
  AddInt(OSTAT_GAMES, 1);
  AddInt(OSTAT_INNINGS, ScheduledInnings());
  if (OnlineDlg_IsQuitAgreed()) {
    // No result: the game counts for nobody.
  } else if (Online_GetLocalWon()) {
    CountWin(l);
  } else if (sCareer.matchEnded && Online_GetLocalLost()) {
    sCareer.results[5 + l] += 1;
    AddInt(OSTAT_LOSSES, 1);
    OnlineStats_UpdateRank(0);
  } else if (Online_GetLocalLost()) {
    // Lost without the match having been marked as ended: counted as a forfeit, but ranked like a
    // loss.
    sCareer.results[10 + l] += 1;
    AddInt(OSTAT_FORFEITS, 1);
    OnlineStats_UpdateRank(0);
  } else if (OnlineDlg_IsOpponentLinkLost()) {
    // Neither side is recorded as winner or loser, but the opponent's link went down, so the local
    // player gets the win, still subject to the sixth-inning rule.
    CountWin(l);
  }
  RecomputeTotals();
  AddSideFigures();
  // Both flags are used up here so that they cannot decide the next match's result.
  sCareer.matchEnded = 0;
  OnlineDlg_ClearOpponentLinkLost();
}

// An upload whose request could not go out never reports done (the idle
// client's status would read as success); the caller's time-out ends it.
int OnlineStats_UploadResults() {
  // Level 0 has nothing to send and reports success; OnlineStats_PollUpload answers 1 for it as
  // well, so a waiting caller ends at once.
  if (OnlineStats_GetLevel() == 0) return 1;
  const int sent = OnlineStats_PostResults(Online_GetUserName());
  sCareer.uploadRefused = !sent;
  return sent;
}
int OnlineStats_UploadStats() {
  if (OnlineStats_GetLevel() == 0) return 1;
  const int sent = OnlineStats_PostStats(Online_GetUserName(), OnlineStats_GetLevel());
  sCareer.uploadRefused = !sent;
  return sent;
}
// Also drives the client, through StatsServer_Update, so it has to be called repeatedly until it
// returns 1.
int OnlineStats_PollUpload() {
  if (OnlineStats_GetLevel() == 0) return 1;
  if (sCareer.uploadRefused) return 0;
  return StatsServer_Update() == 0 ? 1 : 0;
}
void OnlineStats_ShowUploadWait() { DMV_ShowDialog(SYM_Saving_Dialog, SYM_dialog_vmu, OnlineWait_UploadLeagueResult); }

// After an agreed quit no wait box opens. Otherwise the client is reset first, so the wait starts
// without an earlier request's state.
void StatsServer_FinishMatch() {
  if (OnlineDlg_IsQuitAgreed()) return;
  StatsServer_Reset();
  OnlineStats_ShowUploadWait();
}

// ---- Accessors ----

u32* OnlineStats_GetResults() { return sCareer.results; }
u32* OnlineStats_GetStats() { return sCareer.stats; }
// An index outside 0 to 3 falls back to block 0. The pointer leads into the stored record, so
// writes through it change what is posted.
u32* OnlineStats_GetLeagueBlock(int index) { return sCareer.league[index >= 0 && index < 4 ? index : 0]; }
int OnlineStats_GetLeaderRows() { return sCareer.boardRows; }
u32 OnlineStats_GetLeaderTotal() { return sCareer.boardTotal; }
// Rows past the last page read give null, even though the array may still hold older entries
// there.
const OnlineLeaderRow* OnlineStats_GetLeaderRow(int row) {
  return row >= 0 && row < sCareer.boardRows ? &sCareer.board[row] : nullptr;
}
// A row outside the page gives 0, which looks the same as a player without wins; the two functions
// below behave alike.
u32 OnlineStats_GetLeaderWins(int row) { return row >= 0 && row < sCareer.boardRows ? sCareer.board[row].words[10] : 0; }
u32 OnlineStats_GetLeaderLosses(int row) {
  return row >= 0 && row < sCareer.boardRows ? sCareer.board[row].words[11] : 0;
}
u32 OnlineStats_GetLeaderForfeits(int row) {
  return row >= 0 && row < sCareer.boardRows ? sCareer.board[row].words[12] : 0;
}
// Gives null instead of an empty string when there is no sign-in name; the opponent's name below
// is passed on even when empty.
const char* Online_GetUserName() {
  const char* name = OnlineMenu_GetState()->signin_name;
  return name[0] ? name : nullptr;
}
const char* Online_GetOpponentName() { return OnlineMenu_GetState()->challenger_name; }
void OnlineStats_SetOpponentPoints(i32 points) { sCareer.opponentPoints = points; }
// Categories outside 0 to 4 count as 0, the unranked level, which keeps level - 1 a valid slot in
// the result groups.
int OnlineStats_GetLevel() {
  const int level = OnlineLobbySelect_GetCategory();
  return level >= 0 && level <= 4 ? level : 0;
}
int OnlineStats_IsUnranked() { return OnlineStats_GetLevel() == 0 ? 1 : 0; }
void OnlineStats_SetCurrentLeague(int index) { sCareer.currentLeague = index >= 0 && index < 4 ? index : 0; }
// Must be set before OnlineStats_AccountMatch runs, or a loss is booked as a forfeit.
void Online_SetMatchEnded(int flag) { sCareer.matchEnded = flag; }
int Online_GetMatchEnded() { return sCareer.matchEnded; }
