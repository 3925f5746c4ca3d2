// The season's verdict on the players' attitudes (assess.h).
#include "franchise/assess.h"

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statfield.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "season/playoffs.h"
#include "screens/trophy.h"
#include "season/season.h"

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

// The award row's first place goes to the club; the user's club counts it
// and gets the mark.
void AwardFirst(u8* g, i32 row, i32 team, i32 mark) {
  g[GMC_AWARD_TABLE + TEAM_AWARD_COLUMNS * static_cast<u32>(row)] = static_cast<u8>(team);
  if (team != Franchise_GetUserTeam()) return;
  u8& counter = g[GMC_AWARD_COUNTERS + 3 * static_cast<u32>(row)];
  if (counter < 0xFF) ++counter;
  UserRec_RecordTeamMark(mark, 3, team);
}

void AddWord(u8* g, u32 at, i32 v) {
  WriteLE32(g + at, static_cast<u32>(static_cast<i32>(ReadLE32(g + at))) + static_cast<u32>(v));
}

}  // namespace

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
