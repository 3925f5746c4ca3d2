// Career milestones, records-book watches, user awards and the pitchers'
// decisions at the end of a game.
#include "league/milestones.h"

#include <initializer_list>
#include <utility>

#include "hud/hud.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/gstats_listener.h"
#include "league/news.h"
#include "league/records.h"
#include "screens/profile.h"

namespace {

// Compares players' counts with milestones, record watches and award levels during a game, then
// gives the pitching decisions and writes the watches to the records book. A typical check
// resolves a line's player, then tries a career milestone, the season and career watches, the
// awards and the single-game watch. The watches in the shared gGameStats hold the value to beat,
// so one check raises the bar for the next. Milestones and season and career records need
// SeasonCondition; awards and single-game records do not. GStats_CommitRecordWatches belongs after
// GStats_EndGame, whose decisions can still move the pitching watches.
GameStats& G() { return gGameStats; }

// A career milestone: the total reaches the threshold and is a multiple of
// the step.
struct Milestone {
  // Read through StatsDB_GetCareerField, except that the end-of-game code adds this game's count
  // to it first.
  i32 careerField;  // career total field id
  i32 threshold;
  i32 step;
  i32 newsKind;
};
// These values index MILESTONES and are also handed to HUD_PostCareerMilestone, so renumbering
// them changes what the display receives.
enum MilestoneKind : i32 {
  MS_HITS, MS_HOME_RUNS, MS_STOLEN_BASES, MS_RUNS, MS_RBI, MS_WALKS, MS_INNINGS, MS_WINS, MS_STRIKEOUTS, MS_SAVES,
  MS_COUNT,
};
// Rows must stand in MilestoneKind order. For hits, 2000 and 3000 count; 1000 is under the
// threshold and 2500 leaves 500 over the step.
constexpr Milestone MILESTONES[] = {
    // field  threshold  step  news
    {96,  2000, 1000, 21},  // MS_HITS
    {99,   100,  100, 22},  // MS_HOME_RUNS
    {104,  500,  100, 23},  // MS_STOLEN_BASES
    {101, 1000,  500, 24},  // MS_RUNS
    {100, 1000,  500, 25},  // MS_RBI
    {102, 1000,  500, 27},  // MS_WALKS
    {116, 3000, 1000, 30},  // MS_INNINGS
    {109,  100,   50, 28},  // MS_WINS
    {120, 2000, 1000, 31},  // MS_STRIKEOUTS
    {113,  100,  100, 29},  // MS_SAVES
};
// Catches a missing or extra row, but not two rows swapped.
static_assert(sizeof MILESTONES / sizeof MILESTONES[0] == MS_COUNT);

// Season and career record pairs of the records book: the season field
// (PlayerRecord offset, width) and the career total field id, by index.
struct RecordPair {
  u16 seasonOffset;
  // 1 selects a byte read in Season; any other value reads 16 bits.
  u8 seasonWidth;
  i32 careerField;
};
// Batting, categories A (season) and C (career), by the indexes the checks
// use; others are never checked during a game.
constexpr RecordPair BAT_AT_BATS = {PR_AT_BATS, 2, 95};
constexpr RecordPair BAT_DOUBLES = {PR_DOUBLES, 2, 97};
// The only one of these pairs held in a single byte; a 16-bit read would mix in the byte after it.
constexpr RecordPair BAT_TRIPLES = {PR_TRIPLES, 1, 98};
constexpr RecordPair BAT_HOME_RUNS = {PR_HOME_RUNS, 2, 99};
constexpr RecordPair BAT_HITS = {PR_HITS, 2, 96};
constexpr RecordPair BAT_WALKS = {PR_WALKS, 2, 102};
constexpr RecordPair BAT_RBI = {PR_RBI, 2, 100};
constexpr RecordPair BAT_RUNS = {PR_RUNS, 2, 101};
constexpr RecordPair BAT_STOLEN_BASES = {PR_STOLEN_BASES, 2, 104};
constexpr RecordPair BAT_STRIKEOUTS = {PR_STRIKEOUTS, 2, 103};
// Pitching, categories B and D.
constexpr RecordPair PIT_INNINGS = {PR_INNINGS, 2, 116};
constexpr RecordPair PIT_STRIKEOUTS = {PR_STRIKEOUTS_PITCHED, 2, 120};
constexpr RecordPair PIT_WALKS = {PR_WALKS_ALLOWED, 2, 119};

// Awards: the kind and the values of places 1-3.
struct Award {
  i32 kind;
  // The place is the array index plus one: with {4, 7, 8}, a count of 4 gives place 1 and a count
  // of 8 gives place 3.
  i32 levels[3];
};

// False outside a season and once the date mark is reached, which turns off milestones and the
// season and career watches together.
int SeasonCondition() { return Franchise_GetSeasonRecord() && !Franchise_HasReachedDateMark(); }

i32 Season(const PlayerRecord* r, const RecordPair& p) {
  return p.seasonWidth == 1 ? PR_GetI8(r, p.seasonOffset) : PR_GetI16(r, p.seasonOffset);
}

// The return value tells whether the holder changed, not whether anything was stored. A player who
// raises his own record from 40 to 41 updates the value but returns 0, so callers announce nothing
// again.
int SetWatch(RecordWatch* w, i32 count, i32 index, const PlayerRecord* holder, i32 value) {
  if (index < 0 || index >= count) return 0;
  const u32 ref = GStats_PlayerRef(holder);
  const int changed = w[index].holder != ref;
  w[index] = {ref, value};
  return changed;
}

// A milestone when the career total is one; -> true when there was one.
bool CheckMilestone(PlayerRecord* r, i32 kind, i32 total) {
  const Milestone& m = MILESTONES[kind];
  if (!r || total < m.threshold || total % m.step != 0) return false;
  // The display is told only in an active game, while the news entry below is added either way.
  if (G().active) HUD_PostCareerMilestone(r, kind, total);
  Franchise_AddNewsEntry(m.newsKind, Franchise_GetCurrentDate(), r, total);
  return true;
}
// The null test comes first so that the career field is never read without a record.
bool CheckCareerMilestone(PlayerRecord* r, i32 kind) {
  return r && CheckMilestone(r, kind, StatsDB_GetCareerField(r, MILESTONES[kind].careerField));
}

using PostFn = i32 (*)(const PlayerRecord*, i32, i32);

// Season value above the season watch, else career value above the career
// watch; -> true when either value was above its watch.
bool CheckRecordValues(PlayerRecord* r, i32 index, i32 season, i32 career, bool batting) {
  GameStats& g = G();
  RecordWatch* seasonWatch = batting ? g.watchA : g.watchB;
  RecordWatch* careerWatch = batting ? g.watchC : g.watchD;
  const i32 seasonCount = batting ? 15 : 10, careerCount = batting ? 14 : 9;
  const PostFn postSeason = batting ? HUD_PostBattingRecord : HUD_PostPitchingRecord;
  const PostFn postCareer = batting ? HUD_PostBattingCareerRecord : HUD_PostPitchingCareerRecord;
  // The career arrays are one entry shorter than the season ones, so this one bound keeps the
  // index valid for both. Season index 14 for batting or 9 for pitching is therefore turned away
  // here.
  if (index < 0 || index >= careerCount) return false;
  if (season > seasonWatch[index].value) {
    // SetWatch must stay the left operand: it stores the new value even when the game is not
    // active. With the operands swapped, a simulated game would leave the watch unchanged.
    if (SetWatch(seasonWatch, seasonCount, index, r, season) && g.active) postSeason(r, index, season);
    // True even when the same holder only improved his value and nothing was posted; callers use
    // it to decide whether to look at another player.
    return true;
  }
  if (career > careerWatch[index].value) {
    if (SetWatch(careerWatch, careerCount, index, r, career) && g.active) postCareer(r, index, career);
    return true;
  }
  return false;
}
bool CheckRecords(PlayerRecord* r, i32 index, const RecordPair& p, bool batting) {
  return r && CheckRecordValues(r, index, Season(r, p), StatsDB_GetCareerField(r, p.careerField), batting);
}

// -> true when the value made a new single-game record or tied one.
bool CheckSingleGame(PlayerRecord* r, i32 index, i32 value) {
  GameStats& g = G();
  if (!r || index < 0 || index >= 18) return false;
  if (value > g.watchE[index].value) {
    // The watch is stored before the active test, as with the season watches. From a watch of 4, a
    // value of 4 is a tie and 5 takes the record; a later 6 by the same player moves the value
    // silently.
    if (GStats_SetWatchE(index, r, value) && g.active) HUD_PostSingleGameRecord(r, index, value);
    return true;
  }
  if (value == g.watchE[index].value) {
    // Ties are announced under the quick simulation too.
    HUD_PostSingleGameRecordTie(r, index, value);
    return true;
  }
  return false;
}
// Looks at each index in turn until one gives a record or a tie.
void CheckSingleGames(PlayerRecord* r, std::initializer_list<std::pair<i32, i32>> indexValues) {
  for (const auto& [index, value] : indexValues)
    if (CheckSingleGame(r, index, value)) return;
}

// The player's count and his team's total are tested separately, so one call can give both an
// award and a mark.
void CheckAwards(PlayerRecord* r, const Award& player, i32 count, const Award& team, i32 total) {
  if (!r) return;
  for (i32 place = 0; place < 3; ++place) {
    // Equality gives a place at its exact count: with levels {4, 7, 8}, a count of 5 gives nothing
    // and does not repeat the place for 4.
    if (count == player.levels[place]) UserRec_RecordPlayerAward(player.kind, place + 1, r, G().active);
    if (total == team.levels[place]) UserRec_RecordPlayerMark(team.kind, place + 1, r, G().active);
  }
}

// The result is not initialised here; the callers rely on GStats_SumInningLines to set the counts
// they read.
InningLine SideTotals(i32 side) {
  InningLine l;
  GStats_SumInningLines(&l, GStats_GetTeamBlock(side), 0);
  return l;
}

}  // namespace

// The sizes 15, 10, 14, 9 and 18 in these five setters recur in CheckRecordValues, CheckSingleGame
// and GStats_CommitRecordWatches; change them together with the arrays.
int GStats_SetWatchA(i32 index, const PlayerRecord* holder, i32 value) {
  return SetWatch(gGameStats.watchA, 15, index, holder, value);
}
int GStats_SetWatchB(i32 index, const PlayerRecord* holder, i32 value) {
  return SetWatch(gGameStats.watchB, 10, index, holder, value);
}
int GStats_SetWatchC(i32 index, const PlayerRecord* holder, i32 value) {
  return SetWatch(gGameStats.watchC, 14, index, holder, value);
}
int GStats_SetWatchD(i32 index, const PlayerRecord* holder, i32 value) {
  return SetWatch(gGameStats.watchD, 9, index, holder, value);
}
int GStats_SetWatchE(i32 index, const PlayerRecord* holder, i32 value) {
  return SetWatch(gGameStats.watchE, 18, index, holder, value);
}

// Every hit goes through the hit checks first, then hitBases selects the extra checks for a
// double, triple or home run. The milestone flag carries over, so a hits milestone also holds back
// the season and career checks of the extra-base hit.
void GStats_CheckHitRecords() {
  GamePlayerLine* b = GStats_Batter();
  PlayerRecord* r = GStats_GetLinePlayer(b);
  if (!r) return;
  const i32 side = GStats_SideOfLine(b);
  const InningLine team = SideTotals(side);
  const bool season = SeasonCondition();
  // A milestone replaces the season and career record checks of the call.
  bool milestone = season && CheckCareerMilestone(r, MS_HITS);
  if (season && !milestone) CheckRecords(r, 4, BAT_HITS, true);
  CheckAwards(r, {25, {4, 7, 8}}, b->b[GPL_HITS], {34, {20, 27, 28}}, team.c[IL_HITS]);
  CheckSingleGames(r, {{4, b->b[GPL_HITS]}});
  switch (G().hitBases) {
    case 4:
      // The home-run milestone is tested before the old flag, because the reverse order would
      // short-circuit. A home run that is both hit 2000 and home run 100 thus reports both
      // milestones.
      milestone = (season && CheckCareerMilestone(r, MS_HOME_RUNS)) || milestone;
      if (season && !milestone) CheckRecords(r, 3, BAT_HOME_RUNS, true);
      CheckAwards(r, {26, {3, 4, 5}}, b->b[GPL_HOME_RUNS], {35, {7, 10, 11}}, team.c[IL_HOME_RUNS]);
      // Index 8 is tried only when index 7 gave neither a record nor a tie.
      CheckSingleGames(r, {{7, b->b[GPL_HOME_RUNS]}, {8, b->b[GPL_HALF_HOME_RUNS]}});
      break;
    case 3:
      if (season && !milestone) CheckRecords(r, 2, BAT_TRIPLES, true);
      CheckAwards(r, {28, {2, 3, 4}}, b->b[GPL_TRIPLES], {37, {4, 6, 7}}, team.c[IL_TRIPLES]);
      CheckSingleGames(r, {{6, b->b[GPL_TRIPLES]}});
      break;
    case 2:
      if (season && !milestone) CheckRecords(r, 1, BAT_DOUBLES, true);
      CheckAwards(r, {27, {3, 4, 5}}, b->b[GPL_DOUBLES], {36, {10, 12, 13}}, team.c[IL_DOUBLES]);
      CheckSingleGames(r, {{5, b->b[GPL_DOUBLES]}});
      break;
    default:
      break;
  }
}

void GStats_CheckWalkRecords() {
  GamePlayerLine* b = GStats_Batter();
  PlayerRecord* r = GStats_GetLinePlayer(b);
  if (!r) return;
  // A walk milestone for the batter skips both the batter's and the pitcher's record checks.
  if (SeasonCondition() && !CheckCareerMilestone(r, MS_WALKS)) {
    // The pitcher's walks are looked at only when the batter set nothing.
    if (!CheckRecords(r, 9, BAT_WALKS, true))
      CheckRecords(GStats_GetLinePlayer(GStats_CurrentPitcher()), 2, PIT_WALKS, false);
  }
  CheckAwards(r, {30, {4, 6, 7}}, b->b[GPL_WALKS], {39, {10, 18, 19}}, SideTotals(GStats_SideOfLine(b)).c[IL_WALKS]);
  CheckSingleGames(r, {{9, b->b[GPL_WALKS]}});
}

void GStats_CheckInningsRecords() {
  GamePlayerLine* p = GStats_CurrentPitcher();
  PlayerRecord* r = GStats_GetLinePlayer(p);
  if (!r) return;
  if (SeasonCondition() && !CheckCareerMilestone(r, MS_INNINGS)) CheckRecords(r, 0, PIT_INNINGS, false);
  CheckSingleGames(r, {{0, p->b[GPL_INNINGS]}});
}

void GStats_CheckStrikeoutRecords() {
  GamePlayerLine* p = GStats_CurrentPitcher();
  GamePlayerLine* b = GStats_Batter();
  PlayerRecord* pr = GStats_GetLinePlayer(p);
  PlayerRecord* br = GStats_GetLinePlayer(b);
  // Pitcher and batter may each be missing. Without a pitcher the milestone test is false and
  // CheckRecords returns false for null, so the batter's strikeouts are still checked.
  if (SeasonCondition() && !(pr && CheckCareerMilestone(pr, MS_STRIKEOUTS))) {
    if (!CheckRecords(pr, 1, PIT_STRIKEOUTS, false)) CheckRecords(br, 13, BAT_STRIKEOUTS, true);
  }
  if (pr) {
    // The batting team's strikeouts count for the pitcher who threw them.
    const i32 battingSide = b ? GStats_SideOfLine(b) : GStats_SideOfBlock(GStats_BattingBlock());
    // Both sets of levels are equal, so a pitcher who threw all 15 of the side's strikeouts earns
    // the award and the mark in the same call.
    CheckAwards(pr, {33, {15, 20, 21}}, p->b[GPL_STRIKEOUTS_PITCHED], {42, {15, 20, 21}},
                SideTotals(battingSide).c[IL_STRIKEOUTS]);
    // A record or tie here ends the method, so the batter's own single-game check below runs only
    // when the pitcher got neither.
    if (CheckSingleGame(pr, 1, p->b[GPL_STRIKEOUTS_PITCHED])) return;
    if (CheckSingleGame(pr, 2, p->b[GPL_STRIKEOUTS_IN_ROW])) return;
  }
  if (br) CheckSingleGame(br, 17, b->b[GPL_STRIKEOUTS]);
}

void GStats_CheckAtBatRecords() {
  GamePlayerLine* b = GStats_Batter();
  PlayerRecord* r = GStats_GetLinePlayer(b);
  if (!r) return;
  if (SeasonCondition()) CheckRecords(r, 0, BAT_AT_BATS, true);
  CheckSingleGames(r, {{3, b->b[GPL_AT_BATS]}});
}

// The line is passed in rather than taken from GStats_Batter, so the check works for whichever
// player the caller names.
void GStats_CheckStealRecords(GamePlayerLine* line) {
  PlayerRecord* r = GStats_GetLinePlayer(line);
  if (!r) return;
  if (SeasonCondition() && !CheckCareerMilestone(r, MS_STOLEN_BASES)) CheckRecords(r, 12, BAT_STOLEN_BASES, true);
  CheckAwards(r, {31, {4, 7, 8}}, line->b[GPL_STOLEN_BASES], {40, {8, 17, 18}},
              SideTotals(GStats_SideOfLine(line)).c[IL_STOLEN_BASES]);
  CheckSingleGames(r, {{14, line->b[GPL_STOLEN_BASES]}, {15, line->b[GPL_CAUGHT_STEALING]}});
}

void GStats_CheckRunRecords(GamePlayerLine* line) {
  PlayerRecord* r = GStats_GetLinePlayer(line);
  if (!r) return;
  if (SeasonCondition() && !CheckCareerMilestone(r, MS_RUNS)) CheckRecords(r, 11, BAT_RUNS, true);
  CheckAwards(r, {29, {4, 6, 7}}, line->b[GPL_RUNS], {38, {15, 29, 30}}, SideTotals(GStats_SideOfLine(line)).c[IL_RUNS]);
  CheckSingleGames(r, {{10, line->b[GPL_RUNS]}, {11, line->b[GPL_HALF_RUNS]}});
}

void GStats_CheckRbiRecords(GamePlayerLine* line) {
  PlayerRecord* r = GStats_GetLinePlayer(line);
  if (!r) return;
  if (SeasonCondition() && !CheckCareerMilestone(r, MS_RBI)) CheckRecords(r, 10, BAT_RBI, true);
  // The team total comes from GStats_GetTeamRbi, not from the summed inning lines the other team
  // marks use.
  CheckAwards(r, {32, {8, 12, 13}}, line->b[GPL_RBI], {41, {20, 29, 30}}, GStats_GetTeamRbi(GStats_SideOfLine(line)));
  CheckSingleGames(r, {{12, line->b[GPL_RBI]}, {13, line->b[GPL_HALF_RBI]}});
}

void GStats_CheckHitByPitchRecord(GamePlayerLine* line) {
  if (PlayerRecord* r = GStats_GetLinePlayer(line)) CheckSingleGame(r, 16, line->b[GPL_HIT_BY_PITCH]);
}

// --- The end of the game ---

namespace {

// A pitching decision's record check: the season field + this game's count
// against B, else the career field + this game's against D.
void CheckDecision(PlayerRecord* r, i32 index, u16 seasonOffset, i32 careerField, i32 game) {
  if (!r || !SeasonCondition()) return;
  CheckRecordValues(r, index, PR_GetI8(r, seasonOffset) + game, StatsDB_GetCareerField(r, careerField) + game, false);
}

// Settles one side: save or loss first, then the win, and for a winner who also went the distance
// the complete game, shutout and no-hitter.
void DecideSide(i32 side) {
  GameStatsTeam* block = GStats_GetTeamBlock(side);
  // Must run before pitcherOfRecord and saveCandidate are resolved below, so that both reflect the
  // pitcher who finished.
  GStats_UpdatePitchersOfRecord(GStats_ResolveLine(block->currentPitcher), side);
  const i32 difference = GStats_GetRunDifference(side);
  GamePlayerLine* decision = GStats_ResolveLine(block->pitcherOfRecord);
  if (difference > 0) {
    GamePlayerLine* candidate = GStats_ResolveLine(block->saveCandidate);
    // The pitcher who gets the win cannot also get the save.
    if (candidate && candidate != decision) {
      GStats_Bump(&candidate->b[GPL_SAVE], 1);
      PlayerRecord* r = GStats_GetLinePlayer(candidate);
      if (r && SeasonCondition()) {
        // Read after the bump above, so it already includes this save.
        const i32 game = candidate->b[GPL_SAVE];
        const i32 total = StatsDB_GetCareerField(r, MILESTONES[MS_SAVES].careerField) + game;
        if (!CheckMilestone(r, MS_SAVES, total))
          CheckRecordValues(r, 4, PR_GetI8(r, PR_SAVES) + game, total, false);
      }
    } else {
      GamePlayerLine* current = GStats_ResolveLine(block->currentPitcher);
      // With no separate candidate, the finishing pitcher still earns a save if he is not the
      // winner and his innings count is at least 3.
      if (current && current != decision && current->b[GPL_INNINGS] >= 3) GStats_Bump(&current->b[GPL_SAVE], 1);
    }
  } else if (decision) {
    GStats_Bump(&decision->b[GPL_LOSS], 1);
    CheckDecision(GStats_GetLinePlayer(decision), 6, PR_LOSSES, 110, decision->b[GPL_LOSS]);
  }
  if (difference <= 0 || !decision) return;
  GStats_Bump(&decision->b[GPL_WIN], 1);
  PlayerRecord* r = GStats_GetLinePlayer(decision);
  if (r && SeasonCondition()) {
    const i32 game = decision->b[GPL_WIN];
    const i32 total = StatsDB_GetCareerField(r, MILESTONES[MS_WINS].careerField) + game;
    // With 99 career wins and 1 from this game, the total of 100 is a milestone and the season and
    // career watches are not tested.
    if (!CheckMilestone(r, MS_WINS, total)) CheckRecordValues(r, 5, PR_GetI8(r, PR_WINS) + game, total, false);
  }
  // Everything below needs a complete game: the winner's innings must equal the inning count of
  // his side's block.
  if (decision->b[GPL_INNINGS] != block->inning) return;
  GStats_Bump(&decision->b[GPL_COMPLETE_GAME], 1);
  CheckDecision(r, 7, PR_COMPLETE_GAMES, 114, decision->b[GPL_COMPLETE_GAME]);
  const i32 opponent = side == 1 ? 0 : 1;
  const InningLine against = SideTotals(opponent);
  if (against.c[IL_RUNS] == 0) {
    GStats_Bump(&decision->b[GPL_SHUTOUT], 1);
    CheckDecision(r, 8, PR_SHUTOUTS, 115, decision->b[GPL_SHUTOUT]);
  }
  // Tested apart from the runs, so a complete-game win without a hit counts as a no-hitter even if
  // the opponent scored. The clean form also needs no errors by the pitcher's own side.
  if (against.c[IL_HITS] == 0) {
    GStats_Bump(&decision->b[GPL_NO_HITTER], 1);
    if (SideTotals(side).c[IL_ERRORS] == 0) GStats_Bump(&decision->b[GPL_NO_HITTER_CLEAN], 1);
  }
}

}  // namespace

// The last half-inning is booked before the decisions, because run difference, innings and totals
// must include it.
void GStats_EndGame() {
  GStats_EndHalfInning();
  DecideSide(0);
  DecideSide(1);
  // Only Ziv Azuz ends a game early; such a game stays unfinished.
  if (G().inning >= G().scheduledInnings) G().finished = 1;
}

// Only reads the watches. A watch whose holder does not resolve is skipped, and news is added only
// when the records book setter returns nonzero.
void GStats_CommitRecordWatches() {
  if (!Franchise_GetSeasonRecord()) return;
  const GameStats& g = G();
  const u8* today = Franchise_GetCurrentDate();
  const i32 year = Franchise_GetYear();
  auto news = [today](u8 kind, const PlayerRecord* holder, i32 value) {
    Franchise_AddNewsEntry(kind, today, holder, value);
  };
  for (u32 i = 0; i < 15; ++i)
    if (const PlayerRecord* h = GStats_ResolvePlayer(g.watchA[i].holder))
      if (Records_SetCategoryAEntry(i, PR_GetText(h, PR_NAME), year, g.watchA[i].value))
        news(Records_GetRecordNumberA(i), h, g.watchA[i].value);
  for (u32 i = 0; i < 10; ++i)
    if (const PlayerRecord* h = GStats_ResolvePlayer(g.watchB[i].holder))
      if (Records_SetCategoryBEntry(i, PR_GetText(h, PR_NAME), year, g.watchB[i].value))
        news(Records_GetRecordNumberB(i), h, g.watchB[i].value);
  // Career entries take no year, unlike the season entries above.
  for (u32 i = 0; i < 14; ++i)
    if (const PlayerRecord* h = GStats_ResolvePlayer(g.watchC[i].holder))
      if (Records_SetCategoryCEntry(i, PR_GetText(h, PR_NAME), g.watchC[i].value))
        news(Records_GetRecordNumberC(i), h, g.watchC[i].value);
  for (u32 i = 0; i < 9; ++i)
    if (const PlayerRecord* h = GStats_ResolvePlayer(g.watchD[i].holder))
      if (Records_SetCategoryDEntry(i, PR_GetText(h, PR_NAME), g.watchD[i].value))
        news(Records_GetRecordNumberD(i), h, g.watchD[i].value);
  // The single-game setter takes the player record itself instead of a name and year.
  for (u32 i = 0; i < 18; ++i)
    if (const PlayerRecord* h = GStats_ResolvePlayer(g.watchE[i].holder))
      if (Records_SetSingleGameEntry(i, h, g.watchE[i].value)) news(Records_GetRecordNumberE(i), h, g.watchE[i].value);
}
