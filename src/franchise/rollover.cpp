// The season rollover: a franchise carried from one season into the next
// when the off-season's regression page opens, and the next draft class
// made when it is left.
#include "franchise/rollover.h"

#include <cstring>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/career_create.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "league/names.h"
#include "league/news.h"
#include "league/ratings.h"
#include "league/statsdb.h"
#include "roster/playergen.h"
#include "roster/progress.h"
#include "roster/rating.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_new.h"
#include "season/season_record.h"

namespace {

constexpr i32 NEWS_FREE_AGENT_FILING = 9;
constexpr i32 NEWS_LAST_DAY = 30;

// The off-season news date: 7 November (month 10 from 0) at program start;
// moved on by the rollovers, never saved and never reset.
u8 sNewsDate[SEASON_DATE_SIZE] = {0, 10, 7, 0, 0, 0};
// Cleared at the start of each rollover and valid until the next one.
RolloverFigures sFigures{};

i32 Draw(i32 n) { return Rand_Int(&gRandSecond) % (n + 1); }
i32 PlayerCount() { return static_cast<i32>(StatsDB_GetViewCount(StatsDB_GetLeagueView())); }

void AgePlayers() {
  const i32 count = PlayerCount();
  for (i32 i = 0; i < count; ++i) {
    PlayerRecord* p = StatsDB_GetRecordByIndex(i);
    PR_SetI16(p, PR_ALLSTAR_VOTES, 0);
    const i32 team = PR_GetI8(p, PR_TEAM);
    // Pool players (-3) are left out and keep their age; only their all-star votes are cleared
    // above.
    if (team < -1 || team > 29) continue;
    PR_SetI8(p, PR_AGE, PR_GetI8(p, PR_AGE) + 1);
    PR_SetI8(p, PR_YEARS_WITH_CLUB, PR_GetI8(p, PR_YEARS_WITH_CLUB) + 1);
    Progress_YearlyRatingChanges(p);
    Progress_AgePhysicalRatings(p);
    if (PR_IsPitcher(p)) Progress_AgePitcherRatings(p, 0);
    // Must follow the rating changes, as the overall is computed again from the moved ratings.
    Rating_RecomputeOverall(p);
    Progress_ComputePotential(p);
    // The team test comes first, so a free agent has no contract advanced and cannot file again.
    if (team < 0 || !Payroll_AdvancePlayerContract(p)) continue;
    // The contract ran out: he files for free agency.
    if (Draw(99) < 10) GMCareer_BumpNewsDay();
    Franchise_AddNewsEntry(NEWS_FREE_AGENT_FILING, sNewsDate, p, team);
    StatsDB_SetPlayerTeam(p, -1, 1);
    StatsDB_RemoveFromActiveRoster(p);
    ++sFigures.filings;
  }
}

// One year of growth for a coach with a club: by r 0-99, 2, 3, 5, 10 or 0.
i32 CoachGrowth() {
  const i32 r = Draw(99);
  // Half the coaches do not grow in a year; the average is 0.15 * (2 + 3 + 5) + 0.05 * 10 = 2
  // points.
  return r < 15 ? 2 : r < 30 ? 3 : r < 45 ? 5 : r < 50 ? 10 : 0;
}

void AddCapped(u8* c, u32 at, i32 g) {
  // Added in a wider type and then capped, so 95 plus 10 stores 100.
  const i32 v = static_cast<i8>(c[at]) + g;
  c[at] = static_cast<u8>(v > 100 ? 100 : v);
}

void AgeCoaches() {
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    u8* c = Staff_GetCoach(i);
    c[COACH_AGE] = static_cast<u8>(static_cast<i8>(c[COACH_AGE]) + 1);
    const i32 team = static_cast<i8>(c[COACH_TEAM]);
    // A coach without a club gains a free season, which counts towards his retirement, and does
    // not grow.
    if (team < 0 || team > 29) {
      c[COACH_SEASONS_FREE] = static_cast<u8>(static_cast<i8>(c[COACH_SEASONS_FREE]) + 1);
      continue;
    }
    // He still gets this year's growth below; his free seasons start counting at the next
    // rollover.
    if (Payroll_AdvanceCoachContract(c)) c[COACH_TEAM] = static_cast<u8>(-1);
    const i32 g = CoachGrowth();
    switch (c[COACH_ROLE]) {
      case 'H':
      case 'M':
      case 'S':
        AddCapped(c, COACH_PITCHING, g);
        AddCapped(c, COACH_BATTING, g);
        break;
      case 'B': AddCapped(c, COACH_BATTING, g); break;
      default: AddCapped(c, COACH_PITCHING, g); break;
    }
  }
  // Runs after the loop, so it judges the new ages and free seasons.
  sFigures.coachRetirements = Retire_CoachSweep();
}

}  // namespace

const u8* GMCareer_GetNewsDate() { return sNewsDate; }

void GMCareer_BumpNewsDay() {
  // Stopping at 30 keeps the date inside November; later news shares the last day.
  if (sNewsDate[2] < NEWS_LAST_DAY) ++sNewsDate[2];
}

// Only the day is put back, as nothing here moves the other fields.
void GMCareer_ResetNewsDateForTests() { sNewsDate[2] = 7; }

const RolloverFigures& GMCareer_GetLastRolloverFigures() { return sFigures; }

void GMCareer_ReleaseRecyclePool() {
  const i32 count = PlayerCount();
  for (i32 i = 0; i < count; ++i) {
    PlayerRecord* p = StatsDB_GetRecordByIndex(i);
    if (PR_GetI8(p, PR_TEAM) == -3) PR_SetI8(p, PR_TEAM, -1);
  }
}

void GMCareer_RolloverSeason() {
  u8* record = GMCareer_GetRecord();
  if (!record) return;
  sFigures = RolloverFigures{};
  // Throws away inductions counted earlier, so the figure taken at the end covers this rollover
  // alone.
  Retire_TakeInductions();
  // 1. The new year.
  const i32 year = static_cast<i16>(ReadLE16(record + GMC_YEAR)) + 1;
  WriteLE16(record + GMC_YEAR, static_cast<u16>(year));
  record[GMC_RATING_THIS_YEAR] = 0;
  // 2. The new season, set up without the fantasy draft, which is kept.
  SeasonSettings settings;
  // Works on a copy, because the settings lie inside the record that Season_New is given to set
  // up.
  std::memcpy(&settings, record + SEASON_SETTINGS, sizeof settings);
  const u8 fantasy = settings.fantasyDraft;
  settings.fantasyDraft = 0;
  Season_New(record, &settings);
  // Puts the flag back in the record after the new season was made with it off.
  record[SEASON_SETTINGS + 2] = fantasy;
  const i32 user = static_cast<i32>(ReadLE32(record + GMC_USER_TEAM));
  Season_SetSideTeam(0, user);
  WriteLE32(record + SEASON_USER_SLOTS + USER_SLOT_TEAM, static_cast<u32>(user));
  WriteLE32(record + SEASON_USER_SLOTS + USER_SLOT_PROFILE, 0);
  // 3. Retirements, then the pool filled up.
  Retire_YearlySweep(&sFigures.retiredHitters, &sFigures.retiredPitchers);
  // Filled before the players age, so those moved into the pool are skipped by AgePlayers.
  sFigures.pool = Retire_TopUpRecyclePool();
  // 4-5. Players and coaches a year older.
  AgePlayers();
  if (GMCareer_IsStaffInUse()) AgeCoaches();
  // 6-10. Worth, the season's statistics, the schedule, the ranges, the
  // staff and the flags.
  Payroll_RecomputeAllWorth();
  StatsDB_ResetSeasonStats();
  // Home and away change places in odd years only, so the swap comes every second season.
  if (year % 2 != 0) Schedule_SwapHomeAndAway();
  StatsDB_ComputeRatingRanges();
  if (GMCareer_IsStaffInUse()) GMCareer_ResetCoaches();
  WriteLE32(record + GMC_GOALS_SHOWN, 0);
  WriteLE32(record + GMC_POSTSEASON_DONE, 0);
  sFigures.inducted = Retire_TakeInductions();
  Franchise_Log("franchise rollover year=%d retired-hitters=%d retired-pitchers=%d hof=%d pool=%d filings=%d "
                "coach-retirements=%d",
                year, sFigures.retiredHitters, sFigures.retiredPitchers, sFigures.inducted, sFigures.pool,
                sFigures.filings, sFigures.coachRetirements);
}

void GMCareer_MakeDraftClass() {
  // The names must be loaded before the coaches and players are made anew, and freed only after
  // the last of them.
  NameDB_Load();
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    u8* c = Staff_GetCoach(i);
    if (static_cast<i8>(c[COACH_TEAM]) == -3) PlayerGen_RegenerateCoach(c);
  }
  // The sort sets the order in which the pool's players are remade.
  StatsDB_SortByField(StatField::AGE);
  const StatsView* v = StatsDB_GetCurrentView();
  if (v && v->first)
    for (const StatsSlot* s = v->first; s <= v->last; ++s) {
      PlayerRecord* p = StatsDB_SlotRecord(s);
      if (PR_GetI8(p, PR_TEAM) == -3) PlayerGen_NewPlayer(p, 1, 1);
    }
  NameDB_Free();
}
