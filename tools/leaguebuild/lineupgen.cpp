#include "lineupgen.h"

#include <algorithm>

#include "league/playerrecord.h"
#include "league/statsfile.h"
#include "league/teamdb.h"

namespace {

// The variant fields in the order of the variant index 2 x right-handed +
// DH: {position, batting order, start share, backup}.
constexpr u16 VARIANT_FIELDS[4][4] = {
    {PR_POS_NODH_VS_L, PR_ORDER_NODH_VS_L, PR_PARTNER_SHARE + 0, PR_PARTNER + 0},
    {PR_POS_DH_VS_L, PR_ORDER_DH_VS_L, PR_PARTNER_SHARE + 1, PR_PARTNER + 2},
    {PR_POS_NODH_VS_R, PR_ORDER_NODH_VS_R, PR_PARTNER_SHARE + 2, PR_PARTNER + 4},
    {PR_POS_DH_VS_R, PR_ORDER_DH_VS_R, PR_PARTNER_SHARE + 3, PR_PARTNER + 6},
};

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }
bool Active(const PlayerRecord* r) { return B(r, PR_MAJOR_ROSTER) > 0 && B(r, PR_DL_DAYS) == 0; }
bool Healthy(const PlayerRecord* r) { return B(r, PR_INJURY_DAYS) <= 0; }

struct Club {
  std::vector<PlayerRecord*> batters;   // active non-pitchers, table order
  std::vector<PlayerRecord*> pitchers;  // active pitchers, table order
};

// The checks the game runs before a game: one healthy active player per
// position, batting orders 1-9 without repeats.
bool VariantValid(const Club& c, i32 m) {
  const u16* f = VARIANT_FIELDS[m];
  bool used[10] = {};
  for (i32 p = 2; p <= (m & 1 ? 10 : 9); ++p) {
    const PlayerRecord* holder = nullptr;
    i32 holders = 0;
    for (const PlayerRecord* r : c.batters)
      if (Healthy(r) && B(r, f[0]) == p) {
        holder = r;
        ++holders;
      }
    if (holders != 1) return false;
    const i32 order = B(holder, f[1]);
    if (order < 1 || order > 9 || used[order]) return false;
    used[order] = true;
  }
  return true;
}

bool RotationValid(const Club& c) {
  for (i32 slot = 1; slot <= 5; ++slot) {
    i32 holders = 0;
    for (const PlayerRecord* r : c.pitchers) holders += B(r, PR_ROTATION_SLOT) == slot ? 1 : 0;
    if (holders != 1) return false;
  }
  return true;
}

// Healthy players first, the best first among equals by table order.
void HealEnough(std::vector<PlayerRecord*>& list, size_t needed) {
  size_t healthy = 0;
  for (const PlayerRecord* r : list) healthy += Healthy(r) ? 1 : 0;
  for (PlayerRecord* r : list) {
    if (healthy >= needed) break;
    if (Healthy(r)) continue;
    PR_SetI8(r, PR_INJURY_DAYS, 0);
    PR_SetI8(r, PR_INJURY_KIND, 0);
    ++healthy;
  }
}

// Eight fielders, each the best healthy player by overall for his primary
// position, then the best fielder left by proficiency; the designated
// hitter is the best healthy batter left. Batting order by overall.
void BuildVariants(Club& c) {
  std::vector<PlayerRecord*> healthy;
  for (PlayerRecord* r : c.batters) {
    for (const u16* f : VARIANT_FIELDS) {
      PR_SetI8(r, f[0], 0);
      PR_SetI8(r, f[1], 0);
      PR_SetI8(r, f[2], 0);
      PR_SetI16(r, f[3], -1);
    }
    if (Healthy(r)) healthy.push_back(r);
  }
  std::stable_sort(healthy.begin(), healthy.end(),
                   [](const PlayerRecord* a, const PlayerRecord* b) { return B(a, PR_OVERALL) > B(b, PR_OVERALL); });
  PlayerRecord* at[11] = {};
  std::vector<bool> taken(healthy.size(), false);
  for (i32 p = 2; p <= 9; ++p)
    for (size_t i = 0; i < healthy.size() && !at[p]; ++i)
      if (!taken[i] && B(healthy[i], PR_POSITION) == p) {
        at[p] = healthy[i];
        taken[i] = true;
      }
  for (i32 p = 2; p <= 9; ++p) {
    if (at[p]) continue;
    size_t best = healthy.size();
    for (size_t i = 0; i < healthy.size(); ++i)
      if (!taken[i] && (best == healthy.size() || B(healthy[i], PR_PROFICIENCY + static_cast<u32>(p - 2)) >
                                                     B(healthy[best], PR_PROFICIENCY + static_cast<u32>(p - 2))))
        best = i;
    if (best == healthy.size()) continue;
    at[p] = healthy[best];
    taken[best] = true;
  }
  for (size_t i = 0; i < healthy.size() && !at[10]; ++i)
    if (!taken[i]) at[10] = healthy[i];
  for (i32 m = 0; m < 4; ++m) {
    const u16* f = VARIANT_FIELDS[m];
    std::vector<i32> positions;
    for (i32 p = 2; p <= (m & 1 ? 10 : 9); ++p)
      if (at[p]) positions.push_back(p);
    std::stable_sort(positions.begin(), positions.end(),
                     [&](i32 a, i32 b) { return B(at[a], PR_OVERALL) > B(at[b], PR_OVERALL); });
    for (size_t k = 0; k < positions.size(); ++k) {
      PlayerRecord* r = at[positions[k]];
      PR_SetI8(r, f[0], positions[k]);
      PR_SetI8(r, f[1], static_cast<i32>(k) + 1);
      PR_SetI8(r, f[2], 100);
    }
  }
}

// The relievers by overall: closer, setup, two middle relievers, long
// relievers.
void AssignBullpenRoles(std::vector<PlayerRecord*> bullpen) {
  std::stable_sort(bullpen.begin(), bullpen.end(),
                   [](const PlayerRecord* a, const PlayerRecord* b) { return B(a, PR_OVERALL) > B(b, PR_OVERALL); });
  for (size_t i = 0; i < bullpen.size(); ++i)
    PR_SetI8(bullpen[i], PR_STAFF_ROLE, i == 0 ? 'C' : i == 1 ? 'U' : i <= 3 ? 'M' : 'L');
}

// Five healthy starters by stamina in slots 1-5; the others relievers by
// overall.
void BuildRotation(Club& c) {
  std::vector<PlayerRecord*> healthy;
  for (PlayerRecord* r : c.pitchers) {
    PR_SetI8(r, PR_ROTATION_SLOT, 0);
    if (Healthy(r)) healthy.push_back(r);
  }
  std::stable_sort(healthy.begin(), healthy.end(),
                   [](const PlayerRecord* a, const PlayerRecord* b) { return B(a, PR_STAMINA) > B(b, PR_STAMINA); });
  const size_t starters = std::min<size_t>(5, healthy.size());
  for (size_t i = 0; i < starters; ++i) {
    PR_SetI8(healthy[i], PR_ROTATION_SLOT, static_cast<i32>(i) + 1);
    PR_SetI8(healthy[i], PR_STAFF_ROLE, 'S');
  }
  AssignBullpenRoles(std::vector<PlayerRecord*>(healthy.begin() + static_cast<std::ptrdiff_t>(starters), healthy.end()));
}

// A valid club keeps who plays where and who starts; its batting orders
// and bullpen roles follow the overalls.
void OrderByOverall(Club& c) {
  for (const u16* f : VARIANT_FIELDS) {
    std::vector<PlayerRecord*> holders;
    for (PlayerRecord* r : c.batters)
      if (B(r, f[0]) != 0 && B(r, f[1]) >= 1) holders.push_back(r);
    std::stable_sort(holders.begin(), holders.end(),
                     [&](const PlayerRecord* a, const PlayerRecord* b) { return B(a, f[1]) < B(b, f[1]); });
    std::stable_sort(holders.begin(), holders.end(),
                     [](const PlayerRecord* a, const PlayerRecord* b) { return B(a, PR_OVERALL) > B(b, PR_OVERALL); });
    for (size_t k = 0; k < holders.size(); ++k) PR_SetI8(holders[k], f[1], static_cast<i32>(k) + 1);
  }
  std::vector<PlayerRecord*> bullpen;
  for (PlayerRecord* r : c.pitchers)
    if (Healthy(r) && B(r, PR_ROTATION_SLOT) == 0) bullpen.push_back(r);
  AssignBullpenRoles(bullpen);
}

PlayerRecord* RecordAt(std::vector<u8>* players, u32 i) {
  return reinterpret_cast<PlayerRecord*>(players->data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
}

// Pitchers outside the major rosters keep their natural role where it is a
// starter's or a closer's, so the call-up and signing searches by role find
// them; the rest stay plain relievers. A club keeps at most 9 starters over
// both rosters (the roster fix releases the tenth), and the free agents
// hold at least one starter and one closer.
void NaturalRoles(std::vector<u8>* players, u32 teamCount) {
  const u32 count = StatsFile_GetCount(players->data());
  std::vector<i32> starters(teamCount, 0);
  for (u32 i = 0; i < count; ++i) {
    const PlayerRecord* r = RecordAt(players, i);
    const i32 team = B(r, PR_TEAM);
    if (team >= 0 && static_cast<u32>(team) < teamCount && B(r, PR_MAJOR_ROSTER) > 0 && PR_IsPitcher(r) &&
        PR_GetChar(r, PR_STAFF_ROLE) == 'S')
      ++starters[static_cast<u32>(team)];
  }
  PlayerRecord* freeStarter = nullptr;
  PlayerRecord* freeCloser = nullptr;
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord* r = RecordAt(players, i);
    const i32 team = B(r, PR_TEAM);
    if (!PR_IsPitcher(r) || B(r, PR_MAJOR_ROSTER) > 0 || team < -1 || team >= static_cast<i32>(teamCount)) continue;
    char natural = PR_GetChar(r, PR_PITCHER_TYPE);
    if (natural == 'S' && team >= 0 && starters[static_cast<u32>(team)] >= 9) natural = 'R';
    if (natural != 'S' && natural != 'C') continue;
    PR_SetI8(r, PR_STAFF_ROLE, natural);
    if (natural == 'S' && team >= 0) ++starters[static_cast<u32>(team)];
    if (team == -1 && natural == 'S') freeStarter = r;
    if (team == -1 && natural == 'C') freeCloser = r;
  }
  // The free agents' most durable and best other pitchers fill a missing
  // starter and closer.
  PlayerRecord* durable = nullptr;
  PlayerRecord* best = nullptr;
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord* r = RecordAt(players, i);
    if (!PR_IsPitcher(r) || B(r, PR_TEAM) != -1 || PR_GetChar(r, PR_STAFF_ROLE) == 'S' ||
        PR_GetChar(r, PR_STAFF_ROLE) == 'C')
      continue;
    if (!durable || B(r, PR_STAMINA) > B(durable, PR_STAMINA)) durable = r;
  }
  if (!freeStarter && durable) {
    PR_SetI8(durable, PR_STAFF_ROLE, 'S');
    PR_SetI8(durable, PR_PITCHER_TYPE, 'S');
  }
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord* r = RecordAt(players, i);
    if (!PR_IsPitcher(r) || B(r, PR_TEAM) != -1 || PR_GetChar(r, PR_STAFF_ROLE) == 'S' ||
        PR_GetChar(r, PR_STAFF_ROLE) == 'C')
      continue;
    if (!best || B(r, PR_OVERALL) > B(best, PR_OVERALL)) best = r;
  }
  if (!freeCloser && best) {
    PR_SetI8(best, PR_STAFF_ROLE, 'C');
    PR_SetI8(best, PR_PITCHER_TYPE, 'C');
  }
}

}  // namespace

void LineupGen_AssignLineups(std::vector<u8>* players, std::vector<u8>* teams) {
  if (players->size() < STATS_FILE_HEADER_SIZE || teams->size() < STATS_FILE_HEADER_SIZE) return;
  const u32 count = StatsFile_GetCount(players->data());
  // The clubs only: the rows after them have no players of their own.
  const u32 teamCount = std::min(StatsFile_GetCount(teams->data()), STATS_TEAM_COUNT);
  std::vector<Club> clubs(teamCount);
  for (u32 i = 0; i < count; ++i) {
    auto* r = reinterpret_cast<PlayerRecord*>(players->data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE);
    const i32 team = B(r, PR_TEAM);
    if (team < 0 || static_cast<u32>(team) >= teamCount || !Active(r)) continue;
    (PR_IsPitcher(r) ? clubs[static_cast<u32>(team)].pitchers : clubs[static_cast<u32>(team)].batters).push_back(r);
  }
  for (u32 team = 0; team < teamCount; ++team) {
    Club& c = clubs[team];
    // The roster rules ask for 12 healthy position players.
    HealEnough(c.batters, 12);
    HealEnough(c.pitchers, 5);
    bool valid = true;
    for (i32 m = 0; m < 4; ++m) valid = valid && VariantValid(c, m);
    if (!valid) BuildVariants(c);
    i32 healthyStarters = 0;
    for (const PlayerRecord* r : c.pitchers)
      healthyStarters += Healthy(r) && PR_GetChar(r, PR_STAFF_ROLE) == 'S' && B(r, PR_ROTATION_SLOT) > 0 ? 1 : 0;
    if (!RotationValid(c) || healthyStarters < 5) BuildRotation(c);
    OrderByOverall(c);
    u8* t = teams->data() + STATS_FILE_HEADER_SIZE + team * TEAM_RECORD_SIZE;
    t[TR_NEXT_ROTATION] = 1;
    t[TR_ROTATION_SIZE] = 5;
  }
  NaturalRoles(players, teamCount);
}
