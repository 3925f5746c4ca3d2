// The season transfer of a finished game, the users' totals and the game
// summary of the sports ticker.
#include "league/transfer.h"

#include <cstring>
#include <initializer_list>

#include "base/rand.h"
#include "league/franchise_state.h"
#include "league/gstats_listener.h"
#include "league/gtdb.h"
#include "league/milestones.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "screens/profile.h"
#include "screens/tendency.h"

namespace {

// News kinds of the transfer.
constexpr i32 NEWS_HITTING_STREAK = 18, NEWS_WIN_STREAK = 19, NEWS_THREE_HOME_RUNS = 100, NEWS_NO_HITTER = 101,
              NEWS_PERFECT_GAME = 102, NEWS_SHUTOUT = 103;
// Watches written without an announcement: the hitting and win streaks.
constexpr i32 WATCH_A_HITTING_STREAK = 14, WATCH_B_WIN_STREAK = 9;

// Team counter (i16) += line counter, by {team offset, line offset}.
struct TeamSum {
  // A 16-bit record offset. The same pair also serves PLAYER_PITCHING, where it is an offset into
  // the player record and not the team's.
  u16 team;
  u8 line;
};
constexpr TeamSum TEAM_BATTING[] = {
    {TR_DOUBLES, GPL_DOUBLES},       {TR_TRIPLES, GPL_TRIPLES},
    {TR_AT_BATS, GPL_AT_BATS},       {TR_AB_VS_L, GPL_AB_VS_L},
    {TR_AB_BASES_LOADED, GPL_AB_BASES_LOADED}, {TR_AB_RISP, GPL_AB_RISP},
    {TR_WALKS, GPL_WALKS},           {TR_CAUGHT_STEALING, GPL_CAUGHT_STEALING},
    {TR_HITS, GPL_HITS},             {TR_HIT_BY_PITCH, GPL_HIT_BY_PITCH},
    {TR_HOME_RUNS, GPL_HOME_RUNS},   {TR_HITS_BASES_LOADED, GPL_HITS_BASES_LOADED},
    {TR_HITS_RISP, GPL_HITS_RISP},   {TR_HITS_VS_L, GPL_HITS_VS_L},
    {TR_RUNS, GPL_RUNS},             {TR_RBI, GPL_RBI},
    {TR_SACRIFICES, GPL_SACRIFICES}, {TR_STOLEN_BASES, GPL_STOLEN_BASES},
    {TR_STRIKEOUTS, GPL_STRIKEOUTS},
};
constexpr TeamSum TEAM_FIELDING[] = {
    {TR_ASSISTS, GPL_ASSISTS}, {TR_ERRORS, GPL_ERRORS}, {TR_PUTOUTS, GPL_PUTOUTS},
};
// Save opportunities appear twice because a save and a blown save each count as one. Only whole
// innings are summed here; TransferLine handles the leftover outs apart, as they need a carry.
constexpr TeamSum TEAM_PITCHING[] = {
    {TR_HITS_ALLOWED, GPL_HITS_ALLOWED},         {TR_DOUBLES_ALLOWED, GPL_DOUBLES_ALLOWED},
    {TR_TRIPLES_ALLOWED, GPL_TRIPLES_ALLOWED},   {TR_HOME_RUNS_ALLOWED, GPL_HOME_RUNS_ALLOWED},
    {TR_AB_AGAINST, GPL_AB_AGAINST},             {TR_WALKS_ALLOWED, GPL_WALKS_ALLOWED},
    {TR_COMPLETE_GAMES, GPL_COMPLETE_GAME},      {TR_EARNED_RUNS, GPL_EARNED_RUNS},
    {TR_RUNS_ALLOWED, GPL_RUNS_ALLOWED},         {TR_GAMES_PITCHED, GPL_APPEARED},
    {TR_INNINGS, GPL_INNINGS},                   {TR_SHUTOUTS, GPL_SHUTOUT},
    {TR_STRIKEOUTS_PITCHED, GPL_STRIKEOUTS_PITCHED}, {TR_SAVES, GPL_SAVE},
    {TR_SAVE_OPPORTUNITIES, GPL_SAVE},           {TR_SAVE_OPPORTUNITIES, GPL_BLOWN_SAVE},
};
// PlayerRecord pitching byte (i8) += line counter.
constexpr TeamSum PLAYER_PITCHING[] = {
    {PR_COMPLETE_GAMES, GPL_COMPLETE_GAME}, {PR_GAMES_PITCHED, GPL_APPEARED}, {PR_GAMES_STARTED, GPL_STARTED},
    {PR_WINS, GPL_WIN},                     {PR_LOSSES, GPL_LOSS},            {PR_SHUTOUTS, GPL_SHUTOUT},
    {PR_SAVES, GPL_SAVE},                   {PR_SAVE_OPPORTUNITIES, GPL_SAVE}, {PR_SAVE_OPPORTUNITIES, GPL_BLOWN_SAVE},
};

// The sum is cut back to 16 bits, so a counter wraps instead of stopping at a limit as AddByte
// does.
void AddTeam16(u8* team, u32 at, i32 amount) {
  WriteLE16(team + at, static_cast<u16>(static_cast<i16>(ReadLE16(team + at)) + amount));
}
void AddTeamSums(u8* team, const GamePlayerLine* l, const TeamSum* sums, u32 count) {
  for (u32 i = 0; i < count; ++i) AddTeam16(team, sums[i].team, l->b[sums[i].line]);
}
// A signed byte of the player record, stopping at 127.
void AddByte(PlayerRecord* r, u32 at, i32 amount) {
  // The sum is formed in 32 bits before the test, so 127 + 1 stays 127 instead of turning into
  // -128. Only the upper end is held.
  const i32 v = PR_GetI8(r, at) + amount;
  PR_SetI8(r, at, v > 127 ? 127 : v);
}

void News(i32 kind, const PlayerRecord* r, i32 value) {
  Franchise_AddNewsEntry(kind, Franchise_GetCurrentDate(), r, value);
}

// Adds one player's game line to the player's record and to the team's. Either may be null, and
// the other half is still carried out, so each step tests the one it writes.
void TransferLine(u8* team, const GamePlayerLine* l) {
  PlayerRecord* r = GStats_GetLinePlayer(l);
  if (r) {
    // Confidence halves toward 0 after each counted game.
    PR_SetI8(r, PR_CONFIDENCE, PR_GetI8(r, PR_CONFIDENCE) / 2);
    PR_SetI16(r, PR_GAMES, PR_GetI16(r, PR_GAMES) + 1);
  }
  if (team) AddTeamSums(team, l, TEAM_BATTING, sizeof TEAM_BATTING / sizeof TEAM_BATTING[0]);
  // Once the date mark is reached the counters below still grow, but hitting and win streaks no
  // longer rise and no news or watch comes from them.
  const bool seasonRuns = !Franchise_HasReachedDateMark();
  if (r && !PR_IsPitcher(r) && seasonRuns) {
    // A hit extends the streak, at bats without a hit end it, and a game without at bats, such as
    // one with walks only, leaves it as it was.
    if (l->b[GPL_HITS] > 0) {
      AddByte(r, PR_STREAK, 1);
      const i32 streak = PR_GetI8(r, PR_STREAK);
      // Length 15 is announced when it is reached, 16 to 19 pass silently, and from 20 on each
      // game that extends the streak is news.
      if (streak == 15 || streak >= 20) News(NEWS_HITTING_STREAK, r, streak);
      // Only a longer streak replaces the watch's value, so the first holder keeps it on a tie.
      if (streak > gGameStats.watchA[WATCH_A_HITTING_STREAK].value) GStats_SetWatchA(WATCH_A_HITTING_STREAK, r, streak);
    } else if (l->b[GPL_AT_BATS] > 0) {
      PR_SetI8(r, PR_STREAK, 0);
    }
  }
  if (r && seasonRuns && l->b[GPL_HOME_RUNS] >= 3) News(NEWS_THREE_HOME_RUNS, r, l->b[GPL_HOME_RUNS]);
  if (team) AddTeamSums(team, l, TEAM_FIELDING, sizeof TEAM_FIELDING / sizeof TEAM_FIELDING[0]);
  // Applied to every player and not only to pitchers, so a fielder who pitched gets these counters
  // too.
  if (r)
    for (const TeamSum& s : PLAYER_PITCHING) AddByte(r, s.team, l->b[s.line]);
  if (r && PR_IsPitcher(r)) {
    if (l->b[GPL_WIN] > 0 && seasonRuns) {
      // The same byte holds a hitting streak for batters and a winning streak for pitchers;
      // PR_IsPitcher decides which, and the two blocks never both run for one player.
      AddByte(r, PR_STREAK, 1);
      const i32 streak = PR_GetI8(r, PR_STREAK);
      if (streak >= 5) News(NEWS_WIN_STREAK, r, streak);
      if (streak > gGameStats.watchB[WATCH_B_WIN_STREAK].value) GStats_SetWatchB(WATCH_B_WIN_STREAK, r, streak);
      // Reached only by the winning pitcher. The tests run from the rarest feat to the most
      // common, so a game that meets several of them brings a single news entry.
      if (l->b[GPL_COMPLETE_GAME] > 0) {
        const bool noHit = l->b[GPL_HITS_ALLOWED] == 0;
        if (noHit && l->b[GPL_EARNED_RUNS] == 0 && l->b[GPL_WALKS_ALLOWED] == 0)
          News(NEWS_PERFECT_GAME, r, 0);
        else if (noHit)
          News(NEWS_NO_HITTER, r, 0);
        else if (l->b[GPL_RUNS_ALLOWED] == 0)
          News(NEWS_SHUTOUT, r, 0);
      }
    } else if (l->b[GPL_LOSS] > 0) {
      PR_SetI8(r, PR_STREAK, 0);
    }
  }
  if (!team) return;
  AddTeamSums(team, l, TEAM_PITCHING, sizeof TEAM_PITCHING / sizeof TEAM_PITCHING[0]);
  // Outs beyond whole innings carry over from game to game.
  const i32 outs = team[TR_EXTRA_OUTS] + l->b[GPL_OUTS];
  AddTeam16(team, TR_INNINGS, outs / 3);
  team[TR_EXTRA_OUTS] = static_cast<u8>(outs % 3);
}

i32 BatterScore(const GamePlayerLine* l, const PlayerRecord* r) {
  const i32 hits = l->b[GPL_HITS], atBats = l->b[GPL_AT_BATS];
  // A 2 for 4 game with a double, a walk, a run, 2 batted in and an overall of 75 scores -1 + 2 +
  // 5 + 5 = 11. The overall is divided as an integer, so 75 / 30 adds 2.
  const f32 score = static_cast<f32>(hits - atBats) / 2.0f + static_cast<f32>(l->b[GPL_WALKS] + l->b[GPL_RUNS]) +
                    2.5f * static_cast<f32>(l->b[GPL_RBI]) +
                    static_cast<f32>(PR_GetI8(r, PR_OVERALL) / 30 + hits + l->b[GPL_DOUBLES] +
                                     2 * l->b[GPL_TRIPLES] + 3 * l->b[GPL_HOME_RUNS]);
  const i32 t = static_cast<i32>(score);
  // A hitless game can go below 0. The floor keeps every score above the -1 from which the search
  // in GStats_BuildGameSummary starts.
  return t < 0 ? 0 : t;
}

}  // namespace

// Posts one side's result and lines to the season. Nothing here marks the game as posted, so a
// second call for the same side would count it twice.
i32 GStats_CommitTeamSeason(i32 side) {
  GStats_CommitRecordWatches();
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  // Takes the side back from the block, so that the run difference and the home test below belong
  // to the block whose lines are transferred.
  side = GStats_SideOfBlock(block);
  const i32 difference = GStats_GetRunDifference(side);
  u8* team = GStats_GetBlockTeam(block);
  if (team) {
    // The shift frees bit 0 for this game: a win sets it, a loss leaves it 0, and the result from
    // 32 games back drops off the top.
    u32 results = ReadLE32(team + TR_RECENT_RESULTS) << 1;
    i32 streak = static_cast<i16>(ReadLE16(team + TR_STREAK));
    // Anything but a positive difference is booked as a loss.
    if (difference > 0) {
      AddTeam16(team, TR_WINS, 1);
      // A streak is positive for wins and negative for losses, and a change of direction restarts
      // it: -3 becomes 1 after a win, and 4 becomes -1 after a loss.
      streak = (streak < 0 ? 0 : streak) + 1;
      results |= 1;
      if (side == 1) AddTeam16(team, TR_HOME_WINS, 1);
    } else {
      AddTeam16(team, TR_LOSSES, 1);
      streak = (streak > 0 ? 0 : streak) - 1;
      if (side == 1) AddTeam16(team, TR_HOME_LOSSES, 1);
    }
    WriteLE32(team + TR_RECENT_RESULTS, results);
    WriteLE16(team + TR_STREAK, static_cast<u16>(streak));
    AddTeam16(team, TR_GAMES, 1);
  }
  // The count is held within the array before it is used as a loop limit. The lines are
  // transferred even without a team record, so the players still get their counters.
  const i32 lines = block->lineCount < 0 ? 0 : block->lineCount > GSTATS_MAX_LINES ? GSTATS_MAX_LINES : block->lineCount;
  for (i32 i = 0; i < lines; ++i) TransferLine(team, &block->lines[i]);
  // The streaks above may have moved watches A 14 and B 9; the shell
  // transfers side 0 then side 1, so the home side's would otherwise never
  // reach the book. A holder already written is written again unchanged
  // and brings no news.
  GStats_CommitRecordWatches();
  return difference;
}

void GStats_AddUserTotals(i32 side, i32 user) {
  // A game that was broken off adds nothing to the user's record.
  if (!GStats_IsGameOver()) return;
  u8* u = Profile_GetUser(user);
  if (!u) return;
  const i32 difference = GStats_GetRunDifference(side);
  u32 results = ReadLE32(u + USER_RECENT_RESULTS) << 1;
  // The lambda holds a copy of the pointer and adds to a 16-bit counter of the user's block, with
  // the same wrap as AddTeam16.
  auto add = [u](u32 at, i32 amount) { WriteLE16(u + at, static_cast<u16>(static_cast<i16>(ReadLE16(u + at)) + amount)); };
  if (difference > 0) {
    results |= 1;
    add(USER_WINS, 1);
  } else {
    add(USER_LOSSES, 1);
  }
  WriteLE32(u + USER_RECENT_RESULTS, results);
  const GameStatsTeam* block = GStats_GetTeamBlock(side);
  for (i32 i = 0; i < block->lineCount && i < GSTATS_MAX_LINES; ++i) {
    const GamePlayerLine& l = block->lines[i];
    add(USER_RUNS, l.b[GPL_RUNS]);
    add(USER_HITS, l.b[GPL_HITS]);
    add(USER_AT_BATS, l.b[GPL_AT_BATS]);
    add(USER_HOME_RUNS, l.b[GPL_HOME_RUNS]);
  }
}

// user0 played side 0, the visitors, and user1 side 1, the home side. A user without a profile is
// passed over by the call for that side.
void GStats_CommitUserTotals(i32 user0, i32 user1) {
  GStats_AddUserTotals(0, user0);
  GStats_AddUserTotals(1, user1);
  Profile_RecordPitchLogs(user0, user1);
}

// Fills a 16-byte entry: the player reference in bytes 0-3, ten counters in 4-13 and two zero
// bytes. It serves batters as well as pitchers. When no origin record is found, the entry keeps
// what it held before.
void GStats_FillPitcherSummary(u8* entry, const GamePlayerLine* line) {
  const PlayerRecord* origin = StatsDB_FindOriginById(GStats_GetLinePlayer(line));
  if (!origin) return;
  WriteLE32(entry, GStats_PlayerRef(origin));
  constexpr u8 COUNTERS[] = {GPL_AT_BATS,     GPL_HITS,         GPL_HOME_RUNS, GPL_RUNS,  GPL_RBI,
                             GPL_STOLEN_BASES, GPL_TRIPLES,     GPL_DOUBLES,   GPL_WALKS, GPL_STRIKEOUTS};
  // The order of COUNTERS is the layout of the entry, so a reader of the summary depends on it.
  for (u32 i = 0; i < sizeof COUNTERS; ++i) entry[4 + i] = line->b[COUNTERS[i]];
  entry[14] = entry[15] = 0;
}

void GStats_BuildGameSummary(u8* summary, i32 team, i32 opponent, const u8* schedule) {
  // Cleared first, as the loop only ever sets it. The saver's entry is written only along with
  // this flag and means nothing while the flag is 0.
  WriteLE32(summary + GSUMMARY_HAS_SAVE, 0);
  // Home block first, then the visitors': a later line overwrites.
  for (const i32 side : {1, 0}) {
    const GameStatsTeam* block = GStats_GetTeamBlock(side);
    for (i32 i = 0; i < block->lineCount && i < GSTATS_MAX_LINES; ++i) {
      const GamePlayerLine* l = &block->lines[i];
      // The block names its starter by line offset and not by index, so the line is converted
      // before the comparison.
      if (GStats_LineOffset(l) == block->starter)
        GStats_FillPitcherSummary(summary + (side == 1 ? GSUMMARY_HOME_STARTER : GSUMMARY_VISITOR_STARTER), l);
      if (l->b[GPL_WIN]) GStats_FillPitcherSummary(summary + GSUMMARY_WINNER, l);
      if (l->b[GPL_LOSS]) GStats_FillPitcherSummary(summary + GSUMMARY_LOSER, l);
      if (l->b[GPL_SAVE]) {
        WriteLE32(summary + GSUMMARY_HAS_SAVE, 1);
        GStats_FillPitcherSummary(summary + GSUMMARY_SAVER, l);
      }
    }
  }
  for (const i32 side : {1, 0}) {
    const GameStatsTeam* block = GStats_GetTeamBlock(side);
    const GamePlayerLine* best = nullptr;
    // Starting below the lowest possible score lets a batter with 0 be chosen. With the strict
    // comparison, the earlier line wins a tie.
    i32 bestScore = -1;
    for (i32 i = 0; i < block->lineCount && i < GSTATS_MAX_LINES; ++i) {
      const PlayerRecord* r = GStats_GetLinePlayer(&block->lines[i]);
      if (!r || PR_IsPitcher(r)) continue;
      const i32 score = BatterScore(&block->lines[i], r);
      if (score > bestScore) {
        bestScore = score;
        best = &block->lines[i];
      }
    }
    // Tells the reader whether the batter entry was filled; without a batter in the block the
    // entry is left untouched.
    WriteLE32(summary + (side == 1 ? GSUMMARY_HOME_BATTER_SET : GSUMMARY_VISITOR_BATTER_SET), best ? 1 : 0);
    if (best) GStats_FillPitcherSummary(summary + (side == 1 ? GSUMMARY_HOME_BATTER : GSUMMARY_VISITOR_BATTER), best);
    u8* row = summary + (side == 1 ? GSUMMARY_HOME_LINE_SCORE : GSUMMARY_VISITOR_LINE_SCORE);
    for (i32 k = 0; k < GSTATS_MAX_INNINGS; ++k) row[k] = block->innings[k].c[IL_RUNS];
    // The row takes one byte for each inning and this closing zero, so it needs GSTATS_MAX_INNINGS
    // + 1 bytes.
    row[GSTATS_MAX_INNINGS] = 0;
  }
  i32 start = 0;
  if (schedule) {
    // The first four schedule bytes are copied as they are and the start time follows in bytes
    // 4-5. Without a schedule those four summary bytes are not written.
    std::memcpy(summary + GSUMMARY_SCHEDULE, schedule, 4);
    start = static_cast<i16>(ReadLE16(schedule + 4));
  } else {
    // A local evening or afternoon start, told in Eastern time.
    start = Rand_Int(&gRandSecond) % 100 < 75 ? 1905 : 1305;
    const u8* record = TeamDB_GetTeam(team);
    const char zone = record ? static_cast<char>(record[TR_TIME_ZONE]) : 'E';
    // Adding 100 moves the clock one hour, so 1905 in zone 'P' becomes 2205. That is the latest
    // result, so the day never rolls over. A team without a record counts as Eastern.
    start += zone == 'P' ? 300 : zone == 'M' ? 200 : zone == 'C' ? 100 : 0;
  }
  WriteLE16(summary + GSUMMARY_START_TIME, static_cast<u16>(start));
  WriteLE32(summary + GSUMMARY_TEAM, static_cast<u32>(team));
  WriteLE32(summary + GSUMMARY_OPPONENT, static_cast<u32>(opponent));
  WriteLE32(summary + GSUMMARY_INNING, static_cast<u32>(gGameStats.inning));
}
