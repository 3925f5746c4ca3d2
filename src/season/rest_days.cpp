// Rest days of regular starters: before a season game with "Depth Chart
// Subs" on, each group of starters sharing a backup may give one of them a
// day off, by their start shares. The draw repeats for the same team, day
// and record.
#include <initializer_list>

#include "base/rand.h"
#include "league/franchise_state.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "roster/lineup_variant.h"
#include "season/calendar.h"
#include "season/season.h"
#include "season/season_lineup.h"
#include "season/season_record.h"

namespace {

constexpr u16 Q_TEAM = StatField_Id(StatField::TEAM);
constexpr u16 Q_ACTIVE = StatField_Id(StatField::ROSTER_STATUS);  // value 0: majors, off the DL
constexpr u16 Q_HEALTHY = StatField_Id(StatField::INJURY_DAYS);   // value 0: no injury days

// The groups of starters sharing one backup; a roster has far fewer
// candidates than the table holds.
constexpr u32 REST_GROUPS = 10;
constexpr u32 REST_GROUP_SIZE = 10;

bool IsHurt(const PlayerRecord* r) { return PR_GetI8(r, PR_INJURY_DAYS) > 0 || PR_GetI8(r, PR_DL_DAYS) > 0; }
bool IsMajor(const PlayerRecord* r) { return PR_GetI8(r, PR_MAJOR_ROSTER) >= 1; }

template <class F>
void ForEachMatch(const StatQuery* query, F f) {
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
    f(StatsDB_SlotRecord(s));
}

i32 TeamWord(i32 team, u32 at) {
  const u8* t = TeamDB_GetTeam(team);
  return t ? static_cast<i16>(ReadLE16(t + at)) : 0;
}

// The day's seed: team x losses x wins x year. A product of 0 (team 0, or
// a team without a win or a loss) would give that team the same draw every
// day, so it takes (team + 1) x (losses + 1) x (wins + 1) x year instead.
u32 RestSeed(i32 team, i32 wins, i32 losses) {
  const u32 year = static_cast<u32>(Franchise_GetYear());
  const u32 seed = static_cast<u32>(team) * static_cast<u32>(losses) * static_cast<u32>(wins) * year;
  if (seed != 0) return seed;
  return static_cast<u32>(team + 1) * static_cast<u32>(losses + 1) * static_cast<u32>(wins + 1) * year;
}

}  // namespace

i32 Lineup_GetVariantBackupId(const PlayerRecord* player, int rightHanded, int dh) {
  return LineupVariant_GetBackup(player, dh, rightHanded);
}

PlayerRecord* Lineup_GetVariantBackup(const PlayerRecord* player, int rightHanded, int dh) {
  const i32 id = Lineup_GetVariantBackupId(player, rightHanded, dh);
  return id < 0 ? nullptr : StatsDB_FindPlayerById(id);
}

i32 Lineup_GetVariantShare(const PlayerRecord* player, int rightHanded, int dh) {
  return LineupVariant_GetShare(player, dh, rightHanded);
}

int Lineup_IsInVariantLineup(const PlayerRecord* player, int rightHanded, int dh) {
  if (!dh && !rightHanded) return Lineup_GetVariantShare(player, 0, 0) >= 1 ? 1 : 0;
  return LineupVariant_GetOrder(player, dh, rightHanded) >= 1 ? 1 : 0;
}

int Lineup_HasRestableStarters(i32 team) {
  bool restable = true;
  if (Injury_IsEnabled()) {
    const StatQuery all[] = {{Q_TEAM, team}, {QUERY_END, 0}};
    ForEachMatch(all, [&](const PlayerRecord* r) {
      if (!IsHurt(r)) return;
      for (const int right : {0, 1})
        for (const int dh : {0, 1})
          if (Lineup_IsInVariantLineup(r, right, dh)) restable = false;
    });
  }
  // Only the players the rebuild rewrites are asked about their backups, so
  // a rebuild always clears what it was called for (a stale id left on a
  // minor leaguer would otherwise forbid rests all season).
  const StatQuery regulars[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {QUERY_POSITION_NOT, 1}, {Q_HEALTHY, 0}, {QUERY_END, 0}};
  ForEachMatch(regulars, [&](const PlayerRecord* r) {
    for (const int right : {0, 1})
      for (const int dh : {0, 1}) {
        if (Lineup_GetVariantBackupId(r, right, dh) < 0) continue;
        const PlayerRecord* b = Lineup_GetVariantBackup(r, right, dh);
        if (!b || PR_GetI8(b, PR_TEAM) != team || !IsMajor(b)) restable = false;
      }
  });
  return restable ? 1 : 0;
}

int Lineup_PlanRestDays(i32 team, int rightHanded, int dh, i32 side) {
  const u8* record = Season_GetRecord();
  if (!record) return 0;
  const i32 wins = TeamWord(team, TR_WINS), losses = TeamWord(team, TR_LOSSES);
  if (wins + losses == 0) return 0;
  // Nobody rests on the last regular-season day or later.
  if (Calendar_DayNumber(record + SEASON_TODAY) >= Calendar_DayNumber(record + SEASON_LAST_REGULAR_DAY)) return 0;
  if (!Lineup_HasRestableStarters(team)) {
    for (const int right : {0, 1})
      for (const int withDh : {0, 1}) RosterAI_BuildLineup(team, right, withDh);
    return 0;
  }
  Rand_Seed(&gRandSecond, RestSeed(team, wins, losses));

  const PlayerRecord* groups[REST_GROUPS][REST_GROUP_SIZE] = {};
  u32 sizes[REST_GROUPS] = {};
  u32 groupCount = 0;
  const bool injuries = Injury_IsEnabled() != 0;
  const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {QUERY_POSITION_NOT, 1}, {Q_HEALTHY, 0}, {QUERY_END, 0}};
  ForEachMatch(q, [&](const PlayerRecord* r) {
    if (LineupVariant_GetOrder(r, dh, rightHanded) == 0) return;
    if (Lineup_GetVariantShare(r, rightHanded, dh) == 100) return;
    const i32 backupId = Lineup_GetVariantBackupId(r, rightHanded, dh);
    if (backupId < 0) return;
    const PlayerRecord* b = Lineup_GetVariantBackup(r, rightHanded, dh);
    if (!b || (injuries && IsHurt(b))) return;
    if (!IsMajor(b) || PR_GetI8(b, PR_TEAM) != team || Lineup_IsInVariantLineup(b, rightHanded, dh)) return;
    u32 g = 0;
    while (g < groupCount && Lineup_GetVariantBackupId(groups[g][0], rightHanded, dh) != backupId) ++g;
    if (g == groupCount) {
      if (groupCount == REST_GROUPS) return;
      ++groupCount;
    }
    if (sizes[g] < REST_GROUP_SIZE) groups[g][sizes[g]++] = r;
  });

  int rested = 0;
  for (u32 g = 0; g < groupCount; ++g) {
    i32 total = 0;
    for (u32 k = 0; k < sizes[g]; ++k) total += 100 - Lineup_GetVariantShare(groups[g][k], rightHanded, dh);
    const f32 scale = total < 100 ? 1.0f : 100.0f / static_cast<f32>(total);
    const i32 r = Rand_Int(&gRandSecond) % 100;
    f32 sum = 0.0f;
    for (u32 k = 0; k < sizes[g]; ++k) {
      sum += static_cast<f32>(100 - Lineup_GetVariantShare(groups[g][k], rightHanded, dh)) * scale;
      if (sum > static_cast<f32>(r)) {
        RosterAI_UseBackup(groups[g][k], rightHanded, dh, side);
        rested = 1;
        break;
      }
    }
  }
  Rand_Seed(&gRandSecond, Rand_FreshSeed());
  return rested;
}
