// The player plates: the line of information chosen for a batter coming up
// or a hitter who has just hit safely, and the plate's answers to the
// overlay movie. The facts are chosen inside a game step (the batter's at
// his introduction, the hitter's at his hit's cut-scene), so their draws
// come in the same place of every replay of a game; the answers only read.
#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/shell_entries.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_panels.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "league/playerrecord.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "frontend/pregame.h"
#include "roster/lineup.h"
#include "screens/listview.h"
#include "season/sim.h"

namespace {

// Both name lengths are raw field sizes; the buffers that receive them are one byte longer for the
// terminator.
constexpr i32 NAME_BYTES = 24;
constexpr i32 TEAM_NAME_BYTES = 16;
// The width at which plate texts are wrapped. The narrow game line uses 250 instead, and names are
// fitted to NAME_WIDTH.
constexpr i32 CARD_WIDTH = 360;
constexpr i32 NAME_WIDTH = 300;

// Career and last-season values through the career fields.
enum CareerFieldId : i32 {
  // These ids go unchanged to StatsDB_GetCareerField, so they must agree with its numbering.
  CAREER_AVERAGE = 94, CAREER_HOME_RUNS = 99, CAREER_RBI = 100,
  LAST_AVERAGE = 122, LAST_AT_BATS = 123, LAST_HOME_RUNS = 127, LAST_RBI = 128,
};

// A percentage roll: "Draw(x) < 30" passes for 30 of the 100 remainders. Each call advances the
// game's random sequence, so in the choosers the order of tests joined by && decides whether a
// draw is made at all. Reordering them would change replays.
i32 Draw(i32 line) { return Game_RandomInt("HUD", line) % 100; }
i32 Field(const PlayerRecord* r, StatField f) { return StatsDB_GetPlayerField(r, f); }
i32 Career(const PlayerRecord* r, i32 id) { return StatsDB_GetCareerField(r, id); }
// A rate in thousandths, rounded down: 3 of 8 gives 375. No attempts gives 0 instead of a division
// by zero.
i32 Ratio1000(i32 num, i32 den) { return den > 0 ? num * 1000 / den : 0; }
bool IsPitcher(const PlayerRecord* r) { return PR_IsPitcher(r); }
// The team is a signed byte, so callers may see a negative number as well as one past the clubs.
i32 TeamOf(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM); }
bool DateMarkReached() { return Franchise_HasReachedDateMark() != 0; }

// A club's record (the league ranks are the clubs' leagues); team names
// read any row.
const u8* TeamRecordOf(i32 team) {
  // Only teams 0 to 29 that the database really holds count as clubs. Others give null, which
  // InNationalLeague turns into false and LeagueWord into "AL".
  if (team < 0 || team >= 30 || static_cast<u32>(team) >= TeamDB_GetCount()) return nullptr;
  return TeamDB_GetTeam(team);
}

// The league of his team: the flag of the league ranks and its word.
bool InNationalLeague(const PlayerRecord* r) {
  const u8* team = TeamRecordOf(TeamOf(r));
  return team && team[TR_LEAGUE] == 'N';
}
const char* LeagueWord(const PlayerRecord* r) { return InNationalLeague(r) ? "NL" : "AL"; }
i32 LeagueRank(const PlayerRecord* r, StatField f) { return StatsDB_GetLeagueRank(r, f, InNationalLeague(r) ? 1 : 0); }
// The rank is counted no further than 6, so 6 stands for "not in the top five". It is good for
// comparing but not for showing; texts use LeagueRank.
i32 LeagueRankUpTo6(const PlayerRecord* r, StatField f) {
  return StatsDB_GetLeagueRankUpTo(r, f, InNationalLeague(r) ? 1 : 0, 6);
}

const GamePlayerLine* TodayLine(const PlayerRecord* r) { return GStats_FindPlayerLine(PR_GetI8(r, PR_GAME_SIDE), r); }
// A player without a line in this game counts as 0, so the choosers treat him as not having
// batted.
i32 TodayCount(const PlayerRecord* r, u32 at) {
  const GamePlayerLine* line = TodayLine(r);
  return line ? line->b[at] : 0;
}

// Hands out four static buffers in turn, so up to four results can stand in one printf call. A
// fifth call overwrites the first. HUD_FormatBatterFact uses all four for a split: this season,
// last season, the split and the season tail.
const char* AverageOf(const PlayerRecord* r, i32 value) {
  static char text[4][16];
  static i32 next = 0;
  char* out = text[next];
  next = (next + 1) % 4;
  std::snprintf(out, sizeof text[0], "%s", StatTable_FormatAverage(r, value).text);
  return out;
}

// The hit kinds of cues 54-57.
struct HitKind {
  const char* plural;  // "hits"
  StatField rankField;
  // The season count a hitter needs before his league or team rank is considered, which keeps
  // early small totals from being announced as leads.
  i32 threshold;
  u32 todayAt;  // byte of the game line
};
// The order follows the cues: cue 54 is entry 0 and cue 57 entry 3. SeasonCount, CareerCount and
// the word tables in HUD_FormatHitFact use the same index.
constexpr HitKind kHitKinds[4] = {
    {"hits", StatField::HITS, 10, GPL_HITS},
    {"doubles", StatField::DOUBLES, 5, GPL_DOUBLES},
    {"triples", static_cast<StatField>(224), 5, GPL_TRIPLES},
    {"home runs", StatField::HOME_RUNS, 5, GPL_HOME_RUNS},
};
// Wraps a text to the width; the last line keeps no line feed.
void Wrap(char* out, i32 capacity, const char* text, i32 width) {
  if (capacity > 0) out[0] = 0;  // the wrap appends to what the area holds
  StatTable_WrapText(out, capacity, text, width);
  for (std::size_t n = std::strlen(out); n > 0 && out[n - 1] == '\n'; --n) out[n - 1] = 0;
}

// The result doubles as a check: -1 means the cue is no hit, and callers must test for it before
// indexing.
i32 HitIndex(i32 cue) { return cue >= 54 && cue <= 57 ? cue - 54 : -1; }

// The field widths differ: triples are one byte in the record and the other three are two. Expects
// a kind of 0 to 3, and any other value reads home runs.
i32 SeasonCount(const PlayerRecord* r, i32 kind) {
  switch (kind) {
    case 0: return PR_GetI16(r, PR_HITS);
    case 1: return PR_GetI16(r, PR_DOUBLES);
    case 2: return PR_GetI8(r, PR_TRIPLES);
    default: return PR_GetI16(r, PR_HOME_RUNS);
  }
}
i32 CareerCount(const PlayerRecord* r, i32 kind) {
  switch (kind) {
    case 0: return StatsDB_GetHitsTotal(r);
    case 1: return StatsDB_GetDoublesTotal(r);
    case 2: return StatsDB_GetTriplesTotal(r);
    default: return StatsDB_GetHomeRunsTotal(r);
  }
}

bool RunnerOn(i32 base) { return GStats_GetRunnerOnBase(base) != nullptr; }

// The away team of the set-up.
i32 AwayTeam() { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_AWAY_TEAM)); }

}  // namespace

// ---- Choosing the facts ----

i32 HUD_ChooseBatterFact(const PlayerRecord* batter) {
  // Fact 5 stands for "nothing to say": HUD_FormatBatterFact gives it no text.
  if (!batter) return 5;
  // Every draw below lies behind this flag, directly or through the early return for a batter who
  // has batted. Asked outside a game step, the function makes no draw and leaves the random
  // sequence alone.
  const bool step = gGame.stepInProgress != 0;
  const bool batted = TodayCount(batter, GPL_AT_BATS) >= 1;
  const i32 lastAtBats = Career(batter, LAST_AT_BATS);

  // Situational splits come first and only for a batter with an at-bat today. Each needs at least
  // 3 at-bats in its situation.
  if (batted && step) {
    if (RunnerOn(1) && RunnerOn(2) && RunnerOn(3) && PR_GetU8(batter, PR_AB_BASES_LOADED) >= 3 &&
        Draw(HUD_DRAW_FACT_BASES_LOADED) < 50)
      return 0;
    // When the bases-loaded test above fails on its draw, this one still gets its chance, with a
    // second draw of its own.
    if ((RunnerOn(2) || RunnerOn(3)) && PR_GetI16(batter, PR_AB_RISP) >= 3 && Draw(HUD_DRAW_FACT_RISP) < 30) return 1;
    const i32 vsLeft = PR_GetI16(batter, PR_AB_VS_L);
    // The draw stands first here, so it is made even when the at-bats then fail the test. Both
    // sides need 3: with 10 at-bats, 8 of them against left-handers, only 2 remain and the fact is
    // passed over.
    if (Draw(HUD_DRAW_FACT_PLATOON) < 15 && vsLeft >= 3 && PR_GetI16(batter, PR_AT_BATS) - vsLeft >= 3) return 2;
  }
  const u8* team = TeamRecordOf(TeamOf(batter));
  // In a club's first games, while its count is below 6, this season's figures say little, so last
  // season's are used if he had at least 11 at-bats then.
  if (Franchise_GetSeasonRecord() && !DateMarkReached() && team && ReadLE16(team + TR_GAMES) < 6 &&
      AwayTeam() != 30 && AwayTeam() != 31 && step) {
    if (batted) return lastAtBats < 11 ? 11 : 10;
    if (lastAtBats < 11) return 5;
    // An even choice between last season alone (4) and last season beside the career (3).
    return Draw(HUD_DRAW_FACT_EARLY_SEASON) >= 50 ? 4 : 3;
  }
  // In the playoffs the comparison (12) needs at-bats both in the current figures and in the
  // last-season fields, which that fact labels "Season".
  if (Playoffs_IsActive() && step) {
    if (batted) return 11;
    if (lastAtBats == 0) return 5;
    if (PR_GetI16(batter, PR_AT_BATS) == 0) return 4;
    return Draw(HUD_DRAW_FACT_PLAYOFFS) >= 50 ? 5 : 12;
  }
  if (batted) {
    if (!step) return 11;
    // One draw is split three ways: 0 to 14 gives fact 15, 15 to 29 gives 16 and the rest 11. With
    // fewer than 6 at-bats last season every value ends at 11; a draw of 10 fails the first test
    // and is caught by the third.
    const i32 d = Draw(HUD_DRAW_FACT_TODAY);
    if (d < 15 && lastAtBats >= 6) return 15;
    if (d >= 30) return 11;
    if (lastAtBats < 6) return 11;
    return 16;
  }
  // The stored streak is shown as it is for a batter coming up, while HUD_FormatHitFact adds the
  // hit just made.
  if (!IsPitcher(batter) && PR_GetU8(batter, PR_STREAK) >= 10) return 14;
  // The league ranks, taken only here. Only a rank within the top five
  // tells the facts apart, so each is counted up to 6 at most: the scan
  // stops early for all but the leaders, and every choice stays the same.
  const i32 avgRank = LeagueRankUpTo6(batter, StatField::QUALIFIED_AVERAGE);
  const i32 hrRank = LeagueRankUpTo6(batter, StatField::HOME_RUNS);
  const i32 rbiRank = LeagueRankUpTo6(batter, StatField::RBI);
  const i32 obpRank = LeagueRankUpTo6(batter, StatField::QUALIFIED_ON_BASE);
  // At least one rank must be in the top five, or there is no fact.
  if (avgRank >= 6 && hrRank >= 6 && rbiRank >= 6 && obpRank >= 6) return 5;
  if (TeamOf(batter) >= 30) return 5;
  // The best rank wins, and ties go to the earlier test: average, home runs, RBI, then on-base.
  // With ranks 3, 2, 2 and 6 the home runs fact (7) is chosen.
  if (avgRank <= hrRank && avgRank <= rbiRank && avgRank <= obpRank) return 6;
  if (hrRank <= avgRank && hrRank <= rbiRank && hrRank <= obpRank) return 7;
  if (rbiRank <= avgRank && rbiRank <= hrRank && rbiRank <= obpRank) return 8;
  return 9;
}

// Returns -1 when there is nothing to tell. The tests run from the rarest news to the general
// season figures, and the first that holds decides.
i32 HUD_ChooseHitFact(const PlayerRecord* subject, i32 cue) {
  const i32 kind = HitIndex(cue);
  if (!subject || kind < 0) return -1;
  // Drawn ahead of every other test although only the last lines use it, so each valid hit takes
  // this draw whatever fact is chosen.
  const i32 d = Draw(HUD_DRAW_HIT_FACT);
  // A waiting announcement beats all other facts.
  if (gHud.announcementPending) return 0;
  const bool pitcher = IsPitcher(subject);
  const i32 hitsToday = TodayCount(subject, GPL_HITS);
  // The streak in the record does not yet count today, so 9 is enough for a ten-game streak.
  // Asking for exactly one hit today tells it once per game.
  if (!pitcher && PR_GetU8(subject, PR_STREAK) >= 9 && hitsToday == 1) return 1;
  // Home runs (cue 57) are left out of the fact about the team's inning, and no draw is made for
  // them.
  if (GStats_GetHalfInningHits() >= 3 && cue != 57 && Draw(HUD_DRAW_HIT_FACT_INNING) < 50) return 2;

  const HitKind& k = kHitKinds[kind];
  const i32 count = SeasonCount(subject, kind);
  const bool teamOk = TeamOf(subject) < 30;
  // The career test must precede the season test: a first career hit is also the first of the
  // season and would otherwise be told as fact 10.
  if (!pitcher && CareerCount(subject, kind) == 1 && !DateMarkReached()) return 11;
  if (count == 1 && !DateMarkReached()) return 10;
  // Here the full rank is taken, and only after the cheaper tests on the count and the team. The
  // league's top five goes before the lead within the team.
  if (count >= k.threshold && teamOk && LeagueRank(subject, k.rankField) < 6) return 3;
  if (count >= k.threshold && teamOk && StatsDB_GetTeamRank(subject, k.rankField) == 1 &&
      Draw(HUD_DRAW_HIT_FACT_TEAM_LEADER) < 60)
    return 4;
  // For singles only, and only with second base empty, so that a steal is possible. The draw is
  // last and is made only when all else holds.
  if (kind == 0 && PR_GetU8(subject, PR_BAT_RATING_2) >= 75 && StatsDB_GetStolenBasesTotal(subject) >= 11 &&
      PR_GetI16(subject, PR_STOLEN_BASES) >= 2 && !RunnerOn(2) && !pitcher && Draw(HUD_DRAW_HIT_FACT_STEALS) < 50)
    return 5;
  if (kind == 0 && hitsToday >= 2 && Draw(HUD_DRAW_HIT_FACT_TODAY) < 50) return 6;
  // The remaining texts use plural words, so they need at least 2. A count of 1 comes this far
  // only once the date mark is reached, because fact 10 takes it before then.
  if (count < 2) return -1;
  // The early draw splits the rest into thirds: 0 to 32 shows the average, 66 to 99 the career
  // total, and the middle on-base, or slugging for a home run.
  if (d < 33) return 7;
  if (d >= 66) return 9;
  return kind == 3 ? 12 : 8;
}

// Frames are counted from zero here and HUD_AnswerPlayerCard adds 1. The four comparisons that
// have a title share frame 7, and the rank facts 6 to 9 map to 1 to 4. An unknown fact gives -1,
// which leaves the clip alone.
i32 HUD_GetBatterIntroFrame(i32 fact) {
  switch (fact) {
    case 0: case 1: case 2: case 10: case 11: case 14: return 6;
    case 3: case 12: case 15: case 16: return 7;
    case 4: return 5;
    case 5: case 13: return 0;
    case 6: return 1;
    case 7: return 2;
    case 8: return 3;
    case 9: return 4;
    default: return -1;
  }
}

i32 HUD_IsNotableHitFact(i32 fact) { return fact == 0 || fact == 1 || fact == 3 || fact == 10 || fact == 11; }

// ---- Texts ----

void HUD_FormatRankText(char* out, i32 capacity, i32 rank, const char* league) {
  const auto n = static_cast<std::size_t>(capacity);
  switch (rank) {
    // Rank 0 is shown as a single space, without the league.
    case 0: std::snprintf(out, n, " "); break;
    case 1: std::snprintf(out, n, "1st in %s", league); break;
    case 2: std::snprintf(out, n, "2nd in %s", league); break;
    case 3: std::snprintf(out, n, "3rd in %s", league); break;
    default: std::snprintf(out, n, "%dth in %s", static_cast<int>(rank), league); break;
  }
}

namespace {

// Appends to a text, always terminated, cut at its capacity.
struct TextOut {
  char* out;
  std::size_t capacity;
  std::size_t at = 0;
  // The format attribute counts the hidden object pointer as argument 1, so the format is 2 and
  // its values start at 3.
  __attribute__((format(printf, 2, 3))) void Add(const char* format, ...) {
    if (at >= capacity) return;
    std::va_list args;
    va_start(args, format);
    const int n = std::vsnprintf(out + at, capacity - at, format, args);
    va_end(args);
    // vsnprintf reports the uncut length, so the position is held at the terminator. With capacity
    // 8, position 5 and a 10 character piece it becomes 7, and later pieces have room for the
    // terminator only.
    if (n > 0) at = std::min(capacity - 1, at + static_cast<std::size_t>(n));
  }
};

// One piece of a game line.
struct LineItem {
  const char* label;
  u32 at;
};
// The order is a ranking: the game line shows the first four items that are not zero, so a
// strikeout appears only if fewer than four others do.
constexpr LineItem kGameLineItems[] = {{"HR", GPL_HOME_RUNS}, {"3B", GPL_TRIPLES}, {"2B", GPL_DOUBLES},
                                       {"BB", GPL_WALKS},     {"RBI", GPL_RBI},    {"HBP", GPL_HIT_BY_PITCH},
                                       {"SB", GPL_STOLEN_BASES}, {"K", GPL_STRIKEOUTS}};

}  // namespace

// The narrow form wraps at 250, breaks between items itself and gives pitchers their pitching
// line. The wide form shows batting for everyone. Without a player or a line in this game the
// result is empty.
void HUD_FormatGameLine(char* out, i32 capacity, const PlayerRecord* player, i32 narrow) {
  if (capacity <= 0) return;
  out[0] = 0;
  if (!player) return;
  const i32 width = narrow ? 250 : CARD_WIDTH;
  const GamePlayerLine* line = TodayLine(player);
  if (!line) return;
  char text[256];
  TextOut t{text, sizeof text};
  text[0] = 0;
  if (narrow && IsPitcher(player)) {
    // Innings and outs are stored apart and joined with a point, so 6 innings and 2 outs read "6.2
    // IP".
    t.Add("%d.%d IP,  %d H,  %d ER,  %d K,  %d BB", line->b[GPL_INNINGS], line->b[GPL_OUTS],
          line->b[GPL_HITS_ALLOWED], line->b[GPL_EARNED_RUNS], line->b[GPL_STRIKEOUTS_PITCHED],
          line->b[GPL_WALKS_ALLOWED]);
    Wrap(out, capacity, text, width);
    return;
  }
  // Stays empty until something is written, so a batter with a walk but no at-bat gets "BB" and
  // not ", BB".
  const char* separator = "";
  if (line->b[GPL_AT_BATS] > 0) {
    t.Add("%d-%d", line->b[GPL_HITS], line->b[GPL_AT_BATS]);
    separator = ", ";
  }
  std::size_t lineStart = 0;  // where the measured line of the narrow form starts
  i32 items = 0;
  for (const LineItem& item : kGameLineItems) {
    // The hits and at-bats in front are not part of the four.
    if (items >= 4) break;
    const i32 count = line->b[item.at];
    if (!count) continue;
    ++items;
    char piece[32];
    // A single event drops its number: one home run is ", HR" and two are ", 2 HR".
    if (count == 1)
      std::snprintf(piece, sizeof piece, "%s%s", separator, item.label);
    else
      std::snprintf(piece, sizeof piece, "%s%d %s", separator, count, item.label);
    if (narrow && *separator) {
      // A piece that would pass the width starts the next line without its separator.
      char measured[256];
      // Measured together with what already stands on the current line, since the width applies to
      // the whole line and not to the piece.
      std::snprintf(measured, sizeof measured, "%s%s", text + lineStart, piece);
      // Fewer fitting bytes than the text has means that it is too wide.
      if (StatTable_CountFittingBytes(measured, width) < static_cast<i32>(std::strlen(measured))) {
        t.Add("\n");
        // Taken after the line feed is added, so the next measurement starts with the new line's
        // first character.
        lineStart = t.at;
        t.Add("%s", piece + std::strlen(separator));
        separator = ", ";
        continue;
      }
    }
    t.Add("%s", piece);
    separator = ", ";
  }
  Wrap(out, capacity, text, width);
}

namespace {

// "%s: %s  %d HR  %d RBI": the season (or playoffs) tail of several facts.
void SeasonTail(TextOut& t, const PlayerRecord* r) {
  t.Add("%s: %s  %d HR  %d RBI", Playoffs_IsActive() ? "Playoffs" : "Season",
        AverageOf(r, Field(r, StatField::BATTING_AVERAGE)), PR_GetI16(r, PR_HOME_RUNS), PR_GetI16(r, PR_RBI));
}

// Two lines laid out in four left-aligned columns at the given x.
void FourColumns(char* out, i32 capacity, const char* text, i16 x1, i16 x2, i16 x3) {
  ListLayout layout{};
  layout.visibleColumns = 4;
  layout.frozenColumns = -1;
  layout.firstSelectable = -1;
  layout.visibleRows = 2;
  const i16 xs[4] = {0, x1, x2, x3};
  for (int c = 0; c < 4; ++c) {
    layout.x[c] = xs[c];
    layout.align[c] = LIST_ALIGN_LEFT;
  }
  StatTable_LayoutTabbedText(out, capacity, text, &layout);
}

// The average of the split is worked out from the counts, then the season follows on a second line
// for comparison.
void SplitLine(TextOut& t, const PlayerRecord* r, const char* label, i32 hits, i32 atBats) {
  t.Add("%s: %s (%d-%d)\n", label, AverageOf(r, Ratio1000(hits, atBats)), hits, atBats);
  SeasonTail(t, r);
}

}  // namespace

void HUD_FormatBatterFact(char* out, i32 capacity, const PlayerRecord* r, i32 fact) {
  if (capacity <= 0) return;
  out[0] = 0;
  if (!r) return;
  char text[512];
  text[0] = 0;
  TextOut t{text, sizeof text};
  const i32 year = StatsDB_GetStatsYear();
  const i32 hr = PR_GetI16(r, PR_HOME_RUNS), rbi = PR_GetI16(r, PR_RBI);
  // These two take two of AverageOf's four buffers, which leaves two for the cases below. A case
  // needing three more averages would overwrite this one.
  const char* average = AverageOf(r, Field(r, StatField::BATTING_AVERAGE));
  const char* lastAverage = AverageOf(r, Career(r, LAST_AVERAGE));
  const i32 lastHr = Career(r, LAST_HOME_RUNS), lastRbi = Career(r, LAST_RBI);
  switch (fact) {
    case 0:
      SplitLine(t, r, "Avg with Bases Loaded", PR_GetU8(r, PR_HITS_BASES_LOADED), PR_GetU8(r, PR_AB_BASES_LOADED));
      break;
    case 1: SplitLine(t, r, "Avg with RISP", PR_GetU8(r, PR_HITS_RISP), PR_GetI16(r, PR_AB_RISP)); break;
    case 2: {
      // The fact was chosen for having enough at-bats against both kinds of pitcher; which side is
      // shown depends on the one now pitching.
      const PlayerRecord* pitcher = Lineup_GetPlayerFromPosition(gHud.fieldingSide, 1);
      const i32 hitsL = PR_GetU8(r, PR_HITS_VS_L), abL = PR_GetI16(r, PR_AB_VS_L);
      // Only the figures against left-handers are stored, so the others are found by subtraction.
      // With 12 hits in 40 at-bats, 5 in 15 of them against left-handers, the line shows 7 in 25,
      // an average of 280 thousandths.
      if (pitcher && PR_GetChar(pitcher, PR_THROWS) == 'R')
        SplitLine(t, r, "Avg against RHP", PR_GetI16(r, PR_HITS) - hitsL, PR_GetI16(r, PR_AT_BATS) - abL);
      else
        SplitLine(t, r, "Avg against LHP", hitsL, abL);
      break;
    }
    case 3:
    case 15: {
      char lines[256];
      if (fact == 3)
        std::snprintf(lines, sizeof lines, "%d:\t%s\t%d HR\t%d RBI\nCareer:\t%s\t%d HR\t%d RBI", year - 1, lastAverage,
                      lastHr, lastRbi, AverageOf(r, Career(r, CAREER_AVERAGE)), Career(r, CAREER_HOME_RUNS),
                      Career(r, CAREER_RBI));
      else
        std::snprintf(lines, sizeof lines, "%d:\t%s\t%d HR\t%d RBI\n%d:\t%s\t%d HR\t%d RBI", year - 1, lastAverage,
                      lastHr, lastRbi, year, average, hr, rbi);
      // The column layout has already written to out, so these cases return instead of falling
      // into the final copy, which would replace it with the empty text.
      FourColumns(out, capacity, lines, 90, 165, 250);
      return;
    }
    case 12:
    case 16: {
      char lines[256];
      if (fact == 12)
        std::snprintf(lines, sizeof lines, "Playoffs:\t%s\t%d HR\t%d RBI\nSeason:\t%s\t%d HR\t%d RBI", average, hr, rbi,
                      lastAverage, lastHr, lastRbi);
      else
        std::snprintf(lines, sizeof lines, "%d:\t%s\t%d HR\t%d RBI\nCareer:\t%s\t%d HR\t%d RBI", year, average, hr, rbi,
                      AverageOf(r, Career(r, CAREER_AVERAGE)), Career(r, CAREER_HOME_RUNS), Career(r, CAREER_RBI));
      // Wider columns than for facts 3 and 15, with the second starting at 145 to clear the longer
      // "Playoffs:" label.
      FourColumns(out, capacity, lines, 145, 215, 305);
      return;
    }
    case 4: t.Add("%d: %s  %d HR  %d RBI", year - 1, lastAverage, lastHr, lastRbi); break;
    case 10:
    case 11: {
      char game[256];
      // Asks for the wide form, so a pitcher at bat also gets his batting line here.
      HUD_FormatGameLine(game, sizeof game, r, 0);
      t.Add("%s\n", game);
      if (fact == 10)
        t.Add("Last Season: %s  %d HR  %d RBI", lastAverage, lastHr, lastRbi);
      else
        SeasonTail(t, r);
      break;
    }
    case 13: t.Add("Regular Season: %s  %d HR  %d RBI", lastAverage, lastHr, lastRbi); break;
    case 14:
      t.Add("%d game Hitting Streak\nSeason: %s  %d HR  %d RBI", PR_GetU8(r, PR_STREAK), average, hr, rbi);
      break;
    default: break;  // 5 and the ranks 6-9: no text
  }
  // Copied through "%s" and cut to the caller's capacity.
  std::snprintf(out, static_cast<std::size_t>(capacity), "%s", text);
}

void HUD_FormatBatterFactTitle(char* out, i32 capacity, i32 fact) {
  const auto n = static_cast<std::size_t>(capacity);
  if (capacity <= 0) return;
  const i32 year = StatsDB_GetStatsYear();
  // Titles exist only for the four side-by-side comparisons. Every other fact clears the field, so
  // no earlier title stays.
  switch (fact) {
    case 3: std::snprintf(out, n, "Last Season Vs. Career"); break;
    case 12: std::snprintf(out, n, "Playoffs Vs. Season"); break;
    case 15: std::snprintf(out, n, "%d vs. %d", static_cast<int>(year - 1), static_cast<int>(year)); break;
    case 16: std::snprintf(out, n, "Season Vs. Career"); break;
    default: out[0] = 0; break;
  }
}

// The subject fact of a hit (cue 54-57); fact 0 takes the pending
// announcement and clears its pending flag.
void HUD_FormatHitFact(char* out, i32 capacity, const PlayerRecord* r, i32 fact, i32 cue) {
  if (capacity <= 0) return;
  out[0] = 0;
  const i32 kind = HitIndex(cue);
  if (!r || kind < 0) return;
  static const char* const kSingular[4] = {"hit", "double", "triple", "home run"};
  static const char* const kTitled[4] = {"Hits", "Doubles", "Triples", "Home Runs"};
  // These are formats that take the count, and the wording is not uniform, so they are kept whole.
  static const char* const kSeasonOnly[4] = {"%d Hits for the Season", "%d Doubles for the Season",
                                             "%d Triples this Season", "%d Home Runs for the Season"};
  const HitKind& k = kHitKinds[kind];
  const i32 count = SeasonCount(r, kind);
  char text[512];
  text[0] = 0;
  TextOut t{text, sizeof text};
  switch (fact) {
    case 0:
      // The text itself stays in gHud after this, and a repeated request still shows it although
      // the flag is down. Only the choice of a new fact sees the difference.
      Wrap(out, capacity, gHud.announcement, CARD_WIDTH);
      gHud.announcementPending = 0;
      return;
    // Adds today's game to the stored streak: a stored 9, the least the chooser accepts, reads 10.
    case 1: t.Add("%d game hitting streak", PR_GetU8(r, PR_STREAK) + 1); break;
    case 2: {
      char team[TEAM_NAME_BYTES + 1] = {};
      // The name is copied into a zeroed buffer one byte longer than the field, so it ends even
      // when all 16 bytes are used. A missing row leaves it empty.
      if (const u8* record = TeamDB_GetTeam(TeamOf(r))) std::memcpy(team, record + TR_NAME, TEAM_NAME_BYTES);
      const i32 side = gHud.battingSide;
      const i32 hits = GStats_GetTeamHits(side), atBats = GStats_GetTeamAtBats(side);
      t.Add("%s have %d hits this inning\nBatting %s (%d-%d) as a team today", team, GStats_GetHalfInningHits(),
            AverageOf(r, Ratio1000(hits, atBats)), hits, atBats);
      break;
    }
    case 3: {
      const i32 rank = LeagueRank(r, k.rankField);
      // The chooser offers this fact for ranks below 6 only, so "th" serves for 4 and 5.
      t.Add("%d%s in the %s with %d %s", rank, rank == 1 ? "st" : rank == 2 ? "nd" : rank == 3 ? "rd" : "th",
            LeagueWord(r), count, k.plural);
      break;
    }
    case 4: t.Add("Leads his team with %d %s", count, k.plural); break;
    case 5: {
      const i32 steals = PR_GetI16(r, PR_STOLEN_BASES);
      // Attempts are the steals plus the times caught: 15 steals and 5 caught give 20 attempts and
      // 75 percent. With none, the percentage is 0 and no division is made.
      const i32 attempts = steals + PR_GetU8(r, PR_CAUGHT_STEALING);
      t.Add("%d stolen bases in %d attempts (%d%c)\n%d career stolen bases", steals, attempts,
            attempts ? steals * 100 / attempts : 0, '%', StatsDB_GetStolenBasesTotal(r));
      break;
    }
    case 6: t.Add("%d %s today\n%d %s this season", TodayCount(r, k.todayAt), k.plural, count, k.plural); break;
    case 7:
      t.Add("%d %s this season\nNow Batting %s", count, k.plural, AverageOf(r, Field(r, StatField::BATTING_AVERAGE)));
      break;
    case 8: t.Add("%d %s this season\nOn-Base Pct: %s", count, k.plural, AverageOf(r, Field(r, StatField::ON_BASE))); break;
    case 12:
      t.Add("%d %s this season\nSlugging Pct: %s", count, k.plural, AverageOf(r, Field(r, StatField::SLUGGING)));
      break;
    case 9: {
      const i32 career = CareerCount(r, kind);
      // The career line appears only when it adds something to the season's count. Otherwise, and
      // for pitchers, the season stands alone.
      if (count < career && !IsPitcher(r))
        t.Add("%d: %d %s\nCareer: %d %s", StatsDB_GetStatsYear(), count, kTitled[kind], career, kTitled[kind]);
      else
        t.Add(kSeasonOnly[kind], count);
      break;
    }
    case 10: t.Add("First %s of the season", kSingular[kind]); break;
    case 11: t.Add("First major league %s!", kSingular[kind]); break;
    default: break;
  }
  std::snprintf(out, static_cast<std::size_t>(capacity), "%s", text);
}

// ---- The plate's answers ----

namespace {

// Shared by the card's answers, so each formatted reply overwrites the one before.
char sCardText[1024];

// The cue decides whose plate it is. Null means no plate for this cue, and both
// HUD_AnswerPlayerCard and HUD_DescribePlate then give nothing.
const PlayerRecord* PlateSubject() {
  switch (gHud.activeCue) {
    case 3:
    case 48: return gHud.batter;
    case 54:
    case 55:
    case 56:
    case 57: return gHud.cueSubject;
    case 50:
    case 51: return gHud.substitutionIn;
    default: return nullptr;  // 62 too: the play names no featured player
  }
}

bool HitCue() { return gHud.activeCue >= 54 && gHud.activeCue <= 57; }
// Fact 2 speaks of the team's inning, so the plate shows the team's name and blanks the number and
// position.
bool TeamPlate() { return HitCue() && gHud.cueFact == 2; }

void* Text(const char* text) { return Screen_ReplyText(text); }

const char* NameOf(const PlayerRecord* r) {
  // One static buffer that the next call overwrites. The record must not be null; callers check
  // the subject first.
  static char name[NAME_BYTES + 1];
  std::memcpy(name, PR_GetText(r, PR_NAME), NAME_BYTES);
  name[NAME_BYTES] = 0;
  return name;
}

// The movie may ask for the team number or for the picture. The picture is drawn into the reply
// object, so nothing is returned for it.
void* Logo(const ScreenMessage& m, i32 side) {
  const i32 team = Lineup_GetTeam(side);
  if (m.kind == SYM_intDataRequest) return Screen_ReplyInt(team);
  if (m.kind == SYM_spriteInfoRequest) Shell_DrawTeamIcon(team, static_cast<FlashRtcObject*>(m.reply));
  return nullptr;
}

}  // namespace

// Objects that answer with a picture or a clip are handled in the first switch, whatever kind of
// message arrives. Only text requests go on to the second.
void* HUD_AnswerPlayerCard(const ScreenMessage& m) {
  const PlayerRecord* r = PlateSubject();
  if (!r) return nullptr;
  switch (m.object) {
    case SYM_PlayerPicture2_Rect:
      if (m.kind == SYM_spriteInfoRequest) Shell_DrawPlayerPortrait(static_cast<FlashRtcObject*>(m.reply), r);
      return nullptr;
    // Cue 51 brings in a fielder, captioned with his position, so his logo is the fielding side's.
    case SYM_BatterTeamLogo: return Logo(m, gHud.activeCue == 51 ? gHud.fieldingSide : gHud.battingSide);
    case SYM_PitcherTeamLogo: return Logo(m, gHud.fieldingSide);
    case SYM_BatterIntro: {
      // The clip is both changed and returned through the reply, so there is no answer without
      // one.
      if (m.kind != SYM_filmLoopInfoRequest || !m.reply) return nullptr;
      i32 frame = -1;
      if (HitCue())
        frame = 7;
      else if (gHud.activeCue == 50 || gHud.activeCue == 51 || gHud.activeCue == 62)
        frame = 6;
      else if (HUD_GetBatterIntroFrame(gHud.batterFact) >= 0)
        frame = HUD_GetBatterIntroFrame(gHud.batterFact) + 1;
      if (frame < 0) return nullptr;
      auto* object = static_cast<FlashObjectRef*>(m.reply);
      Flash_ClipGotoFrame(object, frame);
      // Stopped after the jump so that the clip stays on the chosen frame.
      Flash_SetClipPlaying(object, 0);
      return object;
    }
    default: break;
  }
  if (m.kind != SYM_stringDataRequest) return nullptr;
  switch (m.object) {
    case SYM_BatterName_Field: {
      if (!TeamPlate()) return Text(StatTable_FitText(NameOf(r), NAME_WIDTH));
      char team[TEAM_NAME_BYTES + 1] = {};
      if (const u8* record = TeamDB_GetTeam(TeamOf(r))) std::memcpy(team, record + TR_NAME, TEAM_NAME_BYTES);
      std::snprintf(sCardText, sizeof sCardText, "%s", team);
      return Text(sCardText);
    }
    case SYM_BatterNumber_Field:
      if (TeamPlate()) return Text("");
      // The uniform number is stored as two characters, not as a number.
      std::snprintf(sCardText, sizeof sCardText, "%c%c", PR_GetChar(r, PR_UNIFORM), PR_GetChar(r, PR_UNIFORM + 1));
      return Text(sCardText);
    case SYM_Position_Field: return Text(TeamPlate() ? " " : StatTable_GetLineupPositionAbbrev(r));
    case SYM_BatterAVG_Field: return Text(AverageOf(r, Field(r, StatField::BATTING_AVERAGE)));
    case SYM_BatterHR_Field:
      std::snprintf(sCardText, sizeof sCardText, "%2d", PR_GetI16(r, PR_HOME_RUNS));
      return Text(sCardText);
    case SYM_BatterRBI_Field:
      std::snprintf(sCardText, sizeof sCardText, "%3d", PR_GetI16(r, PR_RBI));
      return Text(sCardText);
    case SYM_BatterOBP_Field: return Text(AverageOf(r, Field(r, StatField::ON_BASE)));
    case SYM_PlayerRank_Field: {
      const i32 fact = (gHud.activeCue == 3 || gHud.activeCue == 48) ? gHud.batterFact : -1;
      // The field must match the one HUD_ChooseBatterFact ranked for facts 6 to 8. For every other
      // fact the on-base rank is shown. The rank is taken anew without the limit of 6.
      const StatField field = fact == 6   ? StatField::QUALIFIED_AVERAGE
                              : fact == 7 ? StatField::HOME_RUNS
                              : fact == 8 ? StatField::RBI
                                          : StatField::QUALIFIED_ON_BASE;
      HUD_FormatRankText(sCardText, sizeof sCardText, LeagueRank(r, field), LeagueWord(r));
      return Text(sCardText);
    }
    case SYM_IntroTitle_Field:
      HUD_FormatBatterFactTitle(sCardText, sizeof sCardText, gHud.batterFact);
      return Text(sCardText);
    case SYM_BatterIntro_Field:
      switch (gHud.activeCue) {
        case 62: return Text(gGame.playState == 2 ? "Leading Off" : "On Deck");
        case 50: return Text("Pinch Runner");
        case 51: return Text(Lineup_GetPositionName(Lineup_GetPositionOfPlayer(gHud.fieldingSide, r)));
        default: break;
      }
      if (HitCue())
        HUD_FormatHitFact(sCardText, sizeof sCardText, r, gHud.cueFact, gHud.activeCue);
      else
        HUD_FormatBatterFact(sCardText, sizeof sCardText, r, gHud.batterFact);
      return Text(sCardText);
    default: return nullptr;
  }
}

// A written form of the plate: the fact, the quoted name and the quoted text, then the rank for a
// batter. A substitution has no fact and shows -1. It formats into its own buffer and leaves
// sCardText alone.
void HUD_DescribePlate(char* out, std::size_t capacity) {
  if (capacity == 0) return;
  out[0] = 0;
  const PlayerRecord* r = PlateSubject();
  if (!r) return;
  const bool batterCue = gHud.activeCue == 3 || gHud.activeCue == 48;
  const i32 fact = batterCue ? gHud.batterFact : HitCue() ? gHud.cueFact : -1;
  char text[1024];
  text[0] = 0;
  // Going through HUD_FormatHitFact here would clear the pending flag, so merely describing the
  // plate would change later choices.
  if (HitCue() && fact == 0)
    std::snprintf(text, sizeof text, "%s", gHud.announcement);  // as shown, without taking it
  else if (HitCue())
    HUD_FormatHitFact(text, sizeof text, r, fact, gHud.activeCue);
  else if (batterCue)
    HUD_FormatBatterFact(text, sizeof text, r, fact);
  std::snprintf(out, capacity, "plate %d ", static_cast<int>(fact));
  HUD_AppendQuoted(out, capacity, TeamPlate() ? "" : NameOf(r));
  HUD_AppendQuoted(out, capacity, text);
  if (batterCue) {
    const StatField field = fact == 6   ? StatField::QUALIFIED_AVERAGE
                            : fact == 7 ? StatField::HOME_RUNS
                            : fact == 8 ? StatField::RBI
                                        : StatField::QUALIFIED_ON_BASE;
    // Reuses the buffer, which is possible because the fact's text has already been appended to
    // out.
    HUD_FormatRankText(text, sizeof text, LeagueRank(r, field), LeagueWord(r));
    HUD_AppendQuoted(out, capacity, text);
  }
}
