// The season's verdict on the players' attitudes (assess.h).
#include "franchise/assess.h"

#include <algorithm>
#include <cstring>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup_builder.h"
#include "roster/team_rating.h"
#include "screens/trophy.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/team_assessment.h"

namespace {

constexpr i32 CLUBS = 30;

i32 Clamp(i32 v) { return StatsDB_ClampPlusMinus99(v); }
void Add(PlayerRecord* r, u32 at, i32 delta) { PR_SetI8(r, at, Clamp(PR_GetI8(r, at) + delta)); }
i32 AsByte(i64 v) { return static_cast<i8>(static_cast<u8>(static_cast<u64>(v) & 0xFF)); }

// Truncation toward zero of a double held to the i64 range.
i64 TruncD(double v) {
  if (!(v == v)) return 0;
  if (v >= 9.0e18) return static_cast<i64>(9000000000000000000LL);
  if (v <= -9.0e18) return -static_cast<i64>(9000000000000000000LL);
  return static_cast<i64>(v);
}

template <typename Fn>
void ForEachRosterPlayer(i32 team, Fn fn) {
  const StatQuery query[] = {{StatField_Id(StatField::TEAM), team}, {StatField_Id(StatField::ROSTER_STATUS), 0}, {0, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
    if (PlayerRecord* r = StatsDB_SlotRecord(s)) fn(r);
}

// The club's attitude step by its win fraction and payroll; a club that
// played no game is skipped.
void ClubStep(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  if (!t) return;
  const i32 wins = static_cast<i16>(ReadLE16(t + TR_WINS)), losses = static_cast<i16>(ReadLE16(t + TR_LOSSES));
  if (wins + losses <= 0) return;
  const double w = TeamDB_GetWinPct(t);
  if (w > static_cast<double>(0.5864f)) StatsDB_AddToRosterByte264(team, 15);
  else if (w > static_cast<double>(0.5246f)) StatsDB_AddToRosterByte264(team, 8);
  if (w < 0.4135) {
    StatsDB_AddToRosterByte264(team, -20);
    StatsDB_AddToRosterByte263(team, -15);
  } else if (w < 0.5) {
    StatsDB_AddToRosterByte264(team, -10);
    StatsDB_AddToRosterByte263(team, -10);
  }
  if (Payroll_GetTeamPayroll(team, 0) < 250) StatsDB_AddToRosterByte264(team, Rand_Int(&gRandSecond) % 11 - 15);
}

void PlayerStep(PlayerRecord* r, f32 scale) {
  const bool pitcher = PR_GetI8(r, PR_POSITION) == 1;
  const i32 innings = PR_GetI16(r, PR_INNINGS);
  const i32 appearances = PR_GetI16(r, PR_AT_BATS) + PR_GetI16(r, PR_WALKS) + PR_GetI8(r, PR_HIT_BY_PITCH);
  // Playing time.
  if (PR_GetI8(r, PR_AGE) >= 27) {
    if (!pitcher && static_cast<double>(appearances) < 150.0 * static_cast<double>(scale)) Add(r, PR_TEAM_MOOD_B, -5);
    if (pitcher && static_cast<f32>(innings) < 25.0f * scale) Add(r, PR_TEAM_MOOD_B, -5);
  }
  if (!pitcher && static_cast<f32>(appearances) > 500.0f * scale) Add(r, PR_TEAM_MOOD_B, 5);
  if (pitcher && (static_cast<f32>(innings) > 100.0f * scale ||
                  static_cast<f32>(PR_GetI8(r, PR_GAMES_PITCHED)) > 50.0f * scale))
    Add(r, PR_TEAM_MOOD_B, 5);
  // Performance; a pitcher without innings or a hitter without at-bats has
  // no rate to judge.
  if (pitcher && innings > 0) {
    const double q = 9.0 * PR_GetI16(r, PR_EARNED_RUNS) / innings;
    const i32 d = AsByte(TruncD(2.0 * (5.0 - q) + (PR_GetI8(r, PR_WINS) - PR_GetI8(r, PR_LOSSES)) / 2 +
                                PR_GetI8(r, PR_SAVES) / 4));
    if (d > 0) Add(r, PR_TEAM_MOOD_A, d);
    if (q > 5.5) Add(r, PR_TEAM_MOOD_A, -5);
  }
  if (!pitcher) {
    const i32 d = AsByte((PR_GetI16(r, PR_RUNS) + PR_GetI16(r, PR_RBI) - 100) / 6);
    if (d > 0) Add(r, PR_TEAM_MOOD_A, d);
    const i32 atBats = PR_GetI16(r, PR_AT_BATS);
    if (atBats > 0 && static_cast<double>(PR_GetI16(r, PR_HITS)) / atBats < 0.25) Add(r, PR_TEAM_MOOD_A, -5);
  }
  // Seasons with the club.
  const i32 y = PR_GetI8(r, PR_YEARS_WITH_CLUB);
  if (y > 0) {
    const i32 d = AsByte(TruncD(1.5 * y));
    Add(r, PR_TEAM_MOOD_B, d);
    Add(r, PR_TEAM_MOOD_A, d);
  }
}

// The user's marks this season's verdict has recorded so far (the log
// line's count).
i32 sMarks = 0;

// Place `index` (0-3) of the award row goes to the club; the user's club
// counts it (places 0-2: the record keeps three counters a row) and gets
// the mark (none when `mark` is below 0).
void Award(u8* g, i32 row, i32 index, i32 team, i32 mark) {
  g[GMC_AWARD_TABLE + TEAM_AWARD_COLUMNS * static_cast<u32>(row) + static_cast<u32>(index)] = static_cast<u8>(team);
  if (team != Franchise_GetUserTeam()) return;
  if (index < static_cast<i32>(AWARD_COUNTER_COLUMNS)) {
    u8& counter = g[GMC_AWARD_COUNTERS + AWARD_COUNTER_COLUMNS * static_cast<u32>(row) + static_cast<u32>(index)];
    if (counter < 0xFF) ++counter;
  }
  if (mark < 0) return;
  UserRec_RecordTeamMark(mark, 3, team);
  ++sMarks;
}
void AwardFirst(u8* g, i32 row, i32 team, i32 mark) { Award(g, row, 0, team, mark); }

// The clubs in the order of the team view's sort by `field` (greatest
// first, equal values by name; with `leastFirst` both reversed) -> how many.
// Each club's value is read once rather than at every comparison: the
// payroll's fields add up a club's salaries at each read.
i32 SortedClubs(i32 field, bool leastFirst, i32* out) {
  struct Key {
    i32 team;
    f32 f;
    i32 i;
    const u8* record;
  };
  Key keys[CLUBS];
  i32 n = 0;
  const bool integer = TeamDB_IsFieldNotFloat(field) != 0;
  for (i32 team = 0; team < CLUBS; ++team) {
    const u8* t = TeamDB_GetTeam(team);
    if (!t) continue;
    keys[n++] = Key{team, integer ? 0.0f : TeamDB_GetFieldFloat(t, field), integer ? TeamDB_GetField(t, field) : 0, t};
  }
  const auto names = [](const u8* x, const u8* y) {
    for (u32 b = TR_NAME; b < TR_NAME + 16; ++b) {
      if (x[b] != y[b]) return x[b] < y[b] ? -1 : 1;
      if (x[b] == 0) return 0;
    }
    return 0;
  };
  // c < 0 when a comes first in the greatest-first order.
  const auto compare = [&](const Key& a, const Key& b) {
    if (integer ? a.i != b.i : a.f != b.f) return (integer ? a.i > b.i : a.f > b.f) ? -1 : 1;
    return names(a.record, b.record);
  };
  std::sort(keys, keys + n, [&](const Key& a, const Key& b) {
    const i32 c = leastFirst ? -compare(a, b) : compare(a, b);
    return c != 0 ? c < 0 : a.team < b.team;
  });
  for (i32 k = 0; k < n; ++k) out[k] = keys[k].team;
  return n;
}

// Each club's category bonus (its manager rating from its places in the
// eleven team statistics), from one sort a statistic rather than eleven a
// club: the same places the season's ranks give.
void CategoryBonuses(i32* bonus) {
  i32 sums[CLUBS] = {};
  for (i32 field : kManagerRatingFields) {
    i32 order[CLUBS];
    const i32 n = SortedClubs(field, field == TF_ERA, order);
    i32 place[CLUBS];
    for (i32& p : place) p = CLUBS;  // a club missing from the view is last
    for (i32 k = 0; k < n; ++k)
      if (order[k] >= 0 && order[k] < CLUBS) place[order[k]] = k + 1;
    for (i32 c = 0; c < CLUBS; ++c) sums[c] += place[c];
  }
  for (i32 c = 0; c < CLUBS; ++c) bonus[c] = Team_ManagerRatingFromRankSum(sums[c]);
}

f32 WinFraction(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  return t ? TeamDB_GetWinPct(t) : 0.0f;
}

void AddWord(u8* g, u32 at, i32 v) {
  WriteLE32(g + at, static_cast<u32>(static_cast<i32>(ReadLE32(g + at))) + static_cast<u32>(v));
}

i32 TeamI16(const u8* t, u32 at) { return static_cast<i16>(ReadLE16(t + at)); }
i32 TruncF(f32 v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 0x7FFFFF80;
  if (v <= -2147483648.0f) return static_cast<i32>(0x80000000u);
  return static_cast<i32>(v);
}

// Team record fields the history line copies.
constexpr u32 TEAM_EARNED_RUNS = 142, TEAM_INNINGS = 150, TEAM_INCOME = 296, TEAM_SPENDING = 300, TEAM_AT_BATS = 314,
              TEAM_HITS = 316, TEAM_RATING_A = 228, TEAM_RATING_B = 229, TEAM_TRADED_AWAY = 308, TEAM_ACQUIRED = 309,
              TEAM_DIVISION = 7;

}  // namespace

void Assess_WriteHistory(int final) {
  u8* g = GMCareer_GetRecord();
  const i32 user = Franchise_GetUserTeam();
  const u8* t = TeamDB_GetTeam(user);
  if (!g || !t) return;
  i32 index = static_cast<i32>(ReadLE32(g + GMC_HISTORY_INDEX));
  if (index < 0 || index >= static_cast<i32>(GMCAREER_HISTORY_CAPACITY)) index = 0;
  u8* e = g + GMC_HISTORY + static_cast<u32>(index) * HISTORY_ENTRY_SIZE;
  auto put = [e](u32 word, i32 v) { WriteLE32(e + 4 * word, static_cast<u32>(v)); };
  put(0, Franchise_GetYear());
  if (Franchise_HasReachedDateMark()) {
    const i32 wins = static_cast<i32>(ReadLE32(g + GMC_SEASON_WINS + 4 * static_cast<u32>(user)));
    put(1, wins);
    put(2, static_cast<i32>(static_cast<u32>(Season_GetGamesPerTeam()) - static_cast<u32>(wins)));
  } else {
    const i32 wins = TeamI16(t, TR_WINS);
    put(1, wins);
    put(2, TeamI16(t, TR_LOSSES));
    i32 place = 1;
    for (i32 c = 0; c < CLUBS; ++c) {
      const u8* o = TeamDB_GetTeam(c);
      if (o && o[TR_LEAGUE] == t[TR_LEAGUE] && o[TEAM_DIVISION] == t[TEAM_DIVISION] && TeamI16(o, TR_WINS) > wins)
        ++place;
    }
    put(4, place);
    put(5, TeamI16(t, TEAM_HITS));
    put(6, TeamI16(t, TEAM_AT_BATS));
    put(7, TeamI16(t, TEAM_EARNED_RUNS));
    put(8, TeamI16(t, TEAM_INNINGS));
  }
  put(3, static_cast<i8>(g[GMC_RATING_THIS_YEAR]));
  i32 expiring = 0;
  const StatQuery query[] = {{StatField_Id(StatField::TEAM), user}, {0, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
    if (const PlayerRecord* r = StatsDB_SlotRecord(s); r && PR_GetI8(r, PR_CONTRACT_YEARS) == 1) ++expiring;
  put(9, expiring);
  put(10, TruncF(ReadLEF32(t + TEAM_SPENDING)));
  put(11, TruncF(ReadLEF32(t + TEAM_INCOME)));
  put(12, (t[TEAM_RATING_A] + t[TEAM_RATING_B]) / 2);
  put(13, t[TEAM_TRADED_AWAY]);
  put(14, t[TEAM_ACQUIRED]);
  put(15, t[TEAM_TRADED_AWAY]);
  put(16, t[TEAM_ACQUIRED]);
  if (!final) return;
  if (GMCareer_IsActive()) AddWord(g, GMC_LOST_TO_FREE_AGENCY, expiring);
  const i32 s = Playoffs_CountSeriesWon(user);
  const i32 result = t[TR_STANDINGS_MARK] == 0 ? 0 : 1 + (s > 3 ? 3 : s);
  put(20, result);
  Franchise_Log("franchise history year=%d result=%d", Franchise_GetYear(), result);
  GMCareer_OnOwnerEvent(16 + result, nullptr);
  if (GMCareer_IsActive() && s >= 1) OwnerGoal_ReviewPlayoffSuccess();
  if (index < static_cast<i32>(GMCAREER_HISTORY_CAPACITY) - 1) {
    WriteLE32(g + GMC_HISTORY_INDEX, static_cast<u32>(index + 1));
  } else {
    std::memmove(g + GMC_HISTORY, g + GMC_HISTORY + HISTORY_ENTRY_SIZE, (GMCAREER_HISTORY_CAPACITY - 1) * HISTORY_ENTRY_SIZE);
    std::memset(g + GMC_HISTORY + (GMCAREER_HISTORY_CAPACITY - 1) * HISTORY_ENTRY_SIZE, 0, HISTORY_ENTRY_SIZE);
    WriteLE32(g + GMC_HISTORY_INDEX, GMCAREER_HISTORY_CAPACITY - 1);
  }
}

void Assess_RegularSeasonEnd() {
  u8* g = GMCareer_GetRecord();
  if (!g) return;
  sMarks = 0;
  const i32 user = Franchise_GetUserTeam();
  const u8* userClub = TeamDB_GetTeam(user);
  // 1. The career's record.
  if (userClub) {
    AddWord(g, GMC_CAREER_WINS, TeamI16(userClub, TR_WINS));
    AddWord(g, GMC_CAREER_LOSSES, TeamI16(userClub, TR_LOSSES));
  }
  // 2. The manager rating: win fraction, category bonus and cash score.
  i32 bonus[CLUBS];
  CategoryBonuses(bonus);
  // A club outside the league would be last in every statistic.
  const i32 userBonus =
      user >= 0 && user < CLUBS ? bonus[user] : Team_ManagerRatingFromRankSum(CLUBS * MANAGER_RATING_FIELD_COUNT);
  const f32 rating = 15.0f + 60.0f * WinFraction(user) + static_cast<f32>(userBonus) +
                     static_cast<f32>(Payroll_GetUserCashScore());
  GMCareer_AddManagerRating(TruncF(rating));
  // 3. Every row empty, the playoff rows too (they are filled afresh after
  // the playoffs).
  std::memset(g + GMC_AWARD_TABLE, TEAM_AWARD_NONE, TEAM_AWARD_KINDS * TEAM_AWARD_COLUMNS);
  i32 order[CLUBS];
  // 4. The statistics' leaders: the first four of each sort.
  struct Sorted {
    i32 field;
    bool leastFirst;
  };
  static constexpr Sorted kLeaders[7] = {{200, false}, {TF_ERA, true}, {245, false}, {230, false},
                                         {236, false}, {262, false},   {240, false}};
  for (i32 row = 0; row < 7; ++row) {
    const i32 n = SortedClubs(kLeaders[row].field, kLeaders[row].leastFirst, order);
    for (i32 k = 0; k < n && k < static_cast<i32>(TEAM_AWARD_PLACES); ++k) Award(g, row, k, order[k], 9 + row);
  }
  // 5-7. The top four and the bottom four (worst first) of wins, budget
  // balance and wins per payroll point.
  struct Ends {
    i32 field, topRow, topMark, bottomRow, bottomMark;
  };
  static constexpr Ends kEnds[3] = {{TF_WINS, 7, 21, 8, -1}, {16, 10, 24, 9, 23}, {18, 11, 22, -1, -1}};
  for (const Ends& e : kEnds) {
    const i32 n = SortedClubs(e.field, false, order);
    for (i32 place = 0; place < n; ++place) {
      if (place < static_cast<i32>(TEAM_AWARD_PLACES)) Award(g, e.topRow, place, order[place], e.topMark);
      if (e.bottomRow >= 0 && place >= CLUBS - static_cast<i32>(TEAM_AWARD_PLACES))
        Award(g, e.bottomRow, CLUBS - 1 - place, order[place], e.bottomMark);
    }
  }
  // 8. Manager of the year: the first club with the greatest score.
  i32 best = -1, bestScore = 0;
  for (i32 team = 0; team < CLUBS; ++team) {
    const u8* t = TeamDB_GetTeam(team);
    if (!t) continue;
    const i32 score = AsByte(TruncF(60.0f * TeamDB_GetWinPct(t) + static_cast<f32>(bonus[team]) +
                                    static_cast<f32>(Payroll_GetCashScore(t))));
    if (best < 0 || score > bestScore) {
      best = team;
      bestScore = score;
    }
  }
  if (best >= 0) AwardFirst(g, 12, best, 18);
  // 9. Most trades.
  best = -1;
  i32 most = 0;
  for (i32 team = 0; team < CLUBS; ++team) {
    const u8* t = TeamDB_GetTeam(team);
    if (!t) continue;
    const i32 trades = t[TR_TRADED_AWAY] + t[TR_TRADED_IN];
    if (best < 0 || trades > most) {
      best = team;
      most = trades;
    }
  }
  if (best >= 0) AwardFirst(g, 13, best, 20);
  // 10. Most improved, among the clubs above .500, on the lineups their
  // computer managers field now.
  best = -1;
  i32 gain = -100;
  for (i32 team = 0; team < CLUBS; ++team) {
    const u8* t = TeamDB_GetTeam(team);
    if (!t || !(TeamDB_GetWinPct(t) > 0.5f)) continue;
    RosterAI_AutoLineupsIfComputer(team);
    const i32 d = Rating_GetTeamRating(RATING_TEAM_OVERALL, team, 0) -
                  static_cast<i32>(ReadLE32(g + GMC_START_RATINGS + 4 * static_cast<u32>(team)));
    if (d > gain) {
      best = team;
      gain = d;
    }
  }
  if (best >= 0) AwardFirst(g, 14, best, 19);
  Franchise_Log("franchise assess rating=%d mark=%d", static_cast<i8>(g[GMC_RATING_THIS_YEAR]), sMarks);
}

void Assess_PlayoffAwards() {
  u8* g = GMCareer_GetRecord();
  if (!g) return;
  const i32 user = Franchise_GetUserTeam();
  for (i32 team = 0; team < CLUBS; ++team) {
    const u8* t = TeamDB_GetTeam(team);
    if (!t) continue;
    const i32 s = Playoffs_CountSeriesWon(team);
    if (s == 3) {
      AwardFirst(g, 17, team, 16);
      if (team == user && GMCareer_IsActive()) {
        AddWord(g, GMC_GM_TITLES, 1);
        AddWord(g, GMC_GM_SCORE, 450);
      }
    }
    if (s >= 2) AwardFirst(g, t[TR_LEAGUE] == 'N' ? 16 : 15, team, 17);
    if (team == user && GMCareer_IsActive() && t[TR_STANDINGS_MARK] != 0) {
      AddWord(g, GMC_GM_PLAYOFFS, 1);
      AddWord(g, GMC_GM_SCORE, 100);
    }
  }
}

void Assess_UpdateAttitudes() {
  for (i32 team = 0; team < CLUBS; ++team) ClubStep(team);
  const f32 scale = static_cast<f32>(Season_GetGamesPerTeam()) / 162.0f;
  for (i32 team = 0; team < CLUBS; ++team) ForEachRosterPlayer(team, [scale](PlayerRecord* r) { PlayerStep(r, scale); });
}

void Assess_PlayoffAttitudes() {
  for (i32 team = 0; team < CLUBS; ++team) {
    i32 loyalty = -2, content = -3;
    if (Playoffs_IsTeamInPlayoffs(team)) {
      const i32 s = Playoffs_CountSeriesWon(team);
      loyalty = s >= 3 ? 25 : s == 2 ? 10 : 5;
      content = s >= 3 ? 15 : s == 2 ? 10 : 5;
    }
    StatsDB_AddToRosterByte264(team, loyalty);
    StatsDB_AddToRosterByte263(team, content);
  }
}
