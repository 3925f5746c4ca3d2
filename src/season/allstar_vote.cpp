// The All-Star vote: a candidate's score from his rating and from his
// statistics measured against what a star of a season of this length has
// at the All-Star break; the stepwise count of the ballot box and the
// one-pass scoring before a computer-played All-Star game.
#include "base/rand.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "season/allstar.h"
#include "season/calendar.h"
#include "season/day_state.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr u16 Q_POSITION = StatField_Id(StatField::POSITION);
constexpr u16 Q_ROLE = StatField_Id(StatField::STAFF_ROLE_ORDER);
constexpr u16 Q_ACTIVE = StatField_Id(StatField::ROSTER_STATUS);  // value 0: majors, off the DL
constexpr u16 Q_HEALTHY = StatField_Id(StatField::INJURY_DAYS);   // value 0: no injury days

constexpr u32 LEAGUE_DONE = 255;  // allStarLeague before the first league
constexpr i32 SCORE_CAP = 450;

// A star's full-season totals by season length (columns 10, 20, 40, 80,
// 120 and any other length); rows 0-10 are scaled to the break, row 11 is a
// rate.
enum BreakRow { E_WINS, E_SHUTOUTS, E_COMPLETE, E_SAVES, E_HR, E_RBI, E_HITS, E_TB, E_SB, E_RUNS, E_WALKS, E_SO_PER_IP, E_ROWS };
constexpr u32 BREAK_COLUMNS = 6;
constexpr f32 BREAK_TABLE[E_ROWS][BREAK_COLUMNS] = {
    {2, 3, 6, 12, 16, 20},                // E_WINS
    {0.5f, 0.75f, 1.33f, 2.5f, 3.25f, 4},  // E_SHUTOUTS
    {0.7f, 1, 2, 4, 5, 6},                // E_COMPLETE
    {4, 7, 14, 27, 40, 50},               // E_SAVES
    {8, 12, 20, 30, 40, 50},              // E_HR
    {15, 30, 50, 85, 115, 140},           // E_RBI
    {25, 40, 75, 140, 195, 240},          // E_HITS
    {40, 70, 120, 220, 320, 400},         // E_TB
    {6, 10, 16, 28, 40, 50},              // E_SB
    {15, 25, 45, 75, 100, 120},           // E_RUNS
    {15, 25, 45, 80, 115, 140},           // E_WALKS
    {1.6f, 1.5f, 1.4f, 1.3f, 1.2f, 1.1f},  // E_SO_PER_IP
};
static_assert(sizeof BREAK_TABLE / sizeof BREAK_TABLE[0] == E_ROWS);
constexpr i32 BREAK_LENGTHS[BREAK_COLUMNS - 1] = {10, 20, 40, 80, 120};

enum VoteKind { VOTE_STARTER, VOTE_RELIEVER, VOTE_HITTER };
constexpr u32 STARTERS_ROW = 8, CLOSERS_ROW = 10;

// The season's quantities of one scoring.
struct VoteSeason {
  f32 x;  // part of the first half played
  f32 h;  // the first half's share of the season
  f32 g;  // games per team
  u32 s;  // season-length column
};

f32 Sq(f32 v) { return 100.0f * v * v; }

// False when nobody can be scored: no season, no All-Star game in the
// schedule, or a break not after opening day.
bool SeasonQuantities(VoteSeason* out) {
  const u8* record = Season_GetRecord();
  const i32 allStar = Season_GetAllStarDayNumber();
  if (!record || allStar == 0) return false;
  const i32 opening = Calendar_DayNumber(record + SEASON_OPENING_DAY);
  const i32 last = Calendar_DayNumber(record + SEASON_LAST_REGULAR_DAY);
  const i32 today = Calendar_DayNumber(record + SEASON_TODAY);
  if (allStar <= opening || last <= opening) return false;
  out->x = static_cast<f32>(today - opening) / static_cast<f32>(allStar - opening);
  out->h = static_cast<f32>(allStar - opening) / static_cast<f32>(last - opening);
  const i32 games = Season_GetGamesPerTeam();
  out->g = static_cast<f32>(games);
  out->s = BREAK_COLUMNS - 1;
  for (u32 c = 0; c < BREAK_COLUMNS - 1; ++c)
    if (games == BREAK_LENGTHS[c]) out->s = c;
  return true;
}

f32 E(const VoteSeason& v, BreakRow row) { return BREAK_TABLE[row][v.s]; }
f32 Stat16(const PlayerRecord* r, u32 at) { return static_cast<f32>(PR_GetI16(r, at)); }
f32 Stat8(const PlayerRecord* r, u32 at) { return static_cast<f32>(PR_GetI8(r, at)); }

// The points a pitcher's earned run average and strikeouts earn once he has
// pitched more than `innings` (weights `eraWeight` and 0.15).
f32 PitchingPoints(const PlayerRecord* r, const VoteSeason& v, f32 innings, f32 eraWeight) {
  const i32 ip = PR_GetI16(r, PR_INNINGS);
  if (ip <= 0 || static_cast<f32>(ip) <= innings) return 0.0f;
  f32 t = 0.0f;
  const f32 era = 9.0f * Stat16(r, PR_EARNED_RUNS) / static_cast<f32>(ip);
  if (era < 10.0f) t += eraWeight * Sq((10.0f - era) / 2.5f);
  const i32 perInning = PR_GetI16(r, PR_STRIKEOUTS_PITCHED) / ip;  // in whole numbers
  t += 0.15f * Sq(static_cast<f32>(perInning) / E(v, E_SO_PER_IP));
  return t;
}

f32 Score(const PlayerRecord* r, VoteKind kind, const VoteSeason& v) {
  const f32 overall = Stat8(r, PR_OVERALL) / 100.0f;
  f32 t = 0.0f;
  switch (kind) {
    case VOTE_STARTER:
      t = 0.25f * Sq(overall) * v.x;
      t += 0.2f * Sq(Stat8(r, PR_WINS) / (v.h * E(v, E_WINS)));
      t += PitchingPoints(r, v, 0.7f * v.g * v.h * v.x, 0.3f);
      t += 0.05f * Sq(Stat8(r, PR_SHUTOUTS) / (v.h * E(v, E_SHUTOUTS))) +
           0.05f * Sq(Stat8(r, PR_COMPLETE_GAMES) / (v.h * E(v, E_COMPLETE)));
      break;
    case VOTE_RELIEVER:
      t = 0.25f * Sq(overall) * v.x;
      t += PitchingPoints(r, v, v.g * v.x * v.h / 2.25f, 0.4f);
      t += 0.2f * Sq(Stat8(r, PR_SAVES) / (v.h * E(v, E_SAVES)));
      break;
    case VOTE_HITTER: {
      const f32 hits = Stat16(r, PR_HITS), hr = Stat16(r, PR_HOME_RUNS);
      const f32 tb = hits + Stat16(r, PR_DOUBLES) + 2.0f * Stat8(r, PR_TRIPLES) + 3.0f * hr;
      t = 0.2f * 100.0f * AllStar_StatCurve(overall) * v.x;
      t += 0.15f * 100.0f *
           (AllStar_StatCurve(hr / (v.h * E(v, E_HR))) + AllStar_StatCurve(Stat16(r, PR_RBI) / (v.h * E(v, E_RBI))) +
            AllStar_StatCurve(hits / (v.h * E(v, E_HITS))));
      t += 0.1f * 100.0f *
           (AllStar_StatCurve(tb / (v.h * E(v, E_TB))) + AllStar_StatCurve(Stat16(r, PR_STOLEN_BASES) / (v.h * E(v, E_SB))) +
            AllStar_StatCurve(Stat16(r, PR_RUNS) / (v.h * E(v, E_RUNS))));
      t += 0.05f * 100.0f * AllStar_StatCurve(Stat16(r, PR_WALKS) / (v.h * E(v, E_WALKS)));
      break;
    }
  }
  return 3.0f * t * (1.0f + static_cast<f32>(Player_GetEffectiveAttitude(r)) / 800.0f);
}

// Scores one player; his votes change only to a greater score, and not at
// all once the All-Star day has passed.
void Vote(PlayerRecord* r, VoteKind kind, const VoteSeason& v) {
  if (v.x > 1.0f) return;
  f32 t = Score(r, kind, v);
  if (t > static_cast<f32>(SCORE_CAP)) t = static_cast<f32>(SCORE_CAP + Rand_Int(&gRandSecond) % 50);
  if (t > static_cast<f32>(PR_GetI16(r, PR_ALLSTAR_VOTES))) PR_SetI16(r, PR_ALLSTAR_VOTES, static_cast<i32>(t));
}

VoteKind KindOfRow(u32 row) {
  if (row == STARTERS_ROW) return VOTE_STARTER;
  if (row == CLOSERS_ROW) return VOTE_RELIEVER;
  return VOTE_HITTER;
}

// Scores the candidates of one group of one league in the league view.
void CountGroup(u32 league, u32 row) {
  VoteSeason v{};
  if (!SeasonQuantities(&v)) return;
  const AllStarVoteGroup& g = ALLSTAR_VOTE_GROUP_TABLE[row];
  const StatQuery q[] = {{QUERY_LEAGUE, static_cast<i32>(league)}, {g.field, g.value}, {Q_ACTIVE, 0}, {Q_HEALTHY, 0},
                         {QUERY_END, 0}};
  StatsView* saved = StatsDB_GetCurrentView();
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0); s; s = StatsDB_NextMatch(s, q, 0))
    Vote(StatsDB_SlotRecord(s), KindOfRow(row), v);
  StatsDB_SetCurrentView(saved);
}

}  // namespace

// The ballot groups, in the order the count takes them.
const AllStarVoteGroup ALLSTAR_VOTE_GROUP_TABLE[ALLSTAR_VOTE_GROUPS] = {
    {Q_POSITION, 2},               // catchers
    {Q_POSITION, 3},               // first basemen
    {Q_POSITION, 4},               // second basemen
    {Q_POSITION, 5},               // third basemen
    {Q_POSITION, 6},               // shortstops
    {QUERY_POSITION_MASK, 0x380},  // outfielders (positions 7-9)
    {QUERY_POSITION_MASK, 0x380},  // outfielders
    {QUERY_POSITION_MASK, 0x380},  // outfielders
    {Q_ROLE, 1},                   // starting pitchers
    {QUERY_POSITION_MASK, 0x3FC},  // every position player (positions 2-9)
    {Q_ROLE, 3},                   // closers
    {QUERY_END, 0},                // every player of the league's teams
};

f32 AllStar_StatCurve(f32 ratio) {
  if (ratio < 0.7f) return 0.0f;
  if (ratio < 1.0f) return ratio * ratio * ratio * ratio;
  return 1.0f + 3.0f * (ratio - 1.0f);
}

i32 Season_GetAllStarDayNumber() {
  const u8* record = Season_GetRecord();
  if (!record) return 0;
  const i32 n = Season_EntryCount(record);
  for (i32 k = 0; k < n; ++k) {
    const u8* e = Season_ScheduleEntry(record, k);
    if (e[SCHEDULE_VISITOR_TEAM] == ALLSTAR_TEAM_NL || e[SCHEDULE_HOME_TEAM] == ALLSTAR_TEAM_NL)
      return Calendar_DayNumber(e);
  }
  return 0;
}

i32 AllStar_CountVotesStep() {
  switch (gSeasonDay.voteStep) {
    case 1:
      gSeasonDay.allStarLeague = LEAGUE_DONE;
      gSeasonDay.voteStep = 2;
      return 0;
    case 2:
      if (gSeasonDay.allStarLeague == 1) {
        StatsDB_SetCurrentView(StatsDB_GetLeagueView());
        StatsDB_SortByField(ALLSTAR_VOTE_FIELD);
        return 1;
      }
      gSeasonDay.allStarLeague = gSeasonDay.allStarLeague == LEAGUE_DONE ? 0 : gSeasonDay.allStarLeague + 1;
      gSeasonDay.voteGroup = ALLSTAR_VOTE_GROUP_TABLE;
      gSeasonDay.voteStep = 3;
      return 0;
    case 3: {
      const AllStarVoteGroup* g = gSeasonDay.voteGroup;
      if (!g || g < ALLSTAR_VOTE_GROUP_TABLE || g >= ALLSTAR_VOTE_GROUP_TABLE + ALLSTAR_VOTE_GROUPS) {
        gSeasonDay.voteStep = 2;
        return 0;
      }
      CountGroup(gSeasonDay.allStarLeague, static_cast<u32>(g - ALLSTAR_VOTE_GROUP_TABLE));
      gSeasonDay.voteGroup = g + 1;
      return 0;
    }
    default: return 0;
  }
}

void AllStar_ScoreAllPlayers() {
  VoteSeason v{};
  if (!SeasonQuantities(&v)) return;
  const StatQuery q[] = {{Q_ACTIVE, 0}, {QUERY_END, 0}};
  StatsView* saved = StatsDB_GetCurrentView();
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0); s; s = StatsDB_NextMatch(s, q, 0)) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    if (PR_GetI8(r, PR_TEAM) < 0) continue;
    VoteKind kind = VOTE_HITTER;
    if (PR_IsPitcher(r)) kind = PR_GetChar(r, PR_STAFF_ROLE) == 'S' ? VOTE_STARTER : VOTE_RELIEVER;
    Vote(r, kind, v);
  }
  StatsDB_SetCurrentView(saved);
}
