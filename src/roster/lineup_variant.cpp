// The stored lineup variants: starters, the screens' edits, storing an
// in-game lineup, and the backups and start shares the season rests
// regulars with.
#include "roster/lineup_variant.h"

#include "league/neighbours.h"
#include "roster/lineup.h"
#include "roster/roster_local.h"

namespace {

// Copies a team's batting lineups between the per-variant fields of the player records and the
// lineup of a running game, and decides who replaces each regular and how often. Storing writes a
// side's game lineup into one variant. Building then reads those orders and shares to separate
// starters from bench and pairs them, and the substitution step looks up the stored pairing to
// change a game slot. The screen edits work on the variant the season has selected; the other
// functions are told which one.
constexpr u32 TABLE_ROOM = 20;  // starters and bench players one build handles

const LineupVariantFields& Current() { return LINEUP_VARIANTS[LineupVariant_Current()]; }

i32 LastPosition(int dh) { return dh ? LINEUP_POSITION_DH : LINEUP_POSITION_RIGHT_FIELD; }

// The two fields are written together so they agree: 100 or 0 goes with -1, a share of 50 to 98
// with a player id.
void SetShareAndBackup(PlayerRecord* r, const LineupVariantFields& f, i32 share, i32 backup) {
  PR_SetI8(r, f.startShare, share);
  PR_SetI16(r, f.backup, backup);
}

}  // namespace

i32 LineupVariant_Current() {
  // The selector and the table index weigh the two flags differently, so the conversion matters:
  // DH with a left-hander gives selector 2 but index 1.
  return LineupVariant_FromSelector(LineupVariant_Selector(Season_GetLineupVariantDH(), Season_GetLineupVariantRHP()));
}

i32 Rating_Clamp100(i32 value) { return value < 0 ? 0 : value > 100 ? 100 : value; }

int RosterAI_IsVariantStarter(const PlayerRecord* player, int rightHanded, int dh) {
  // The flags arrive here as right-handed, DH, but the accessors take DH first. Both are ints, so
  // a swapped pair compiles and reads another variant.
  return LineupVariant_GetOrder(player, dh, rightHanded) >= 1 && LineupVariant_GetShare(player, dh, rightHanded) >= 1;
}

// Share and backup stay with their owners. The two records must differ, since clearing the first
// would otherwise erase what was just copied.
void Lineup_MoveBattingSlotFields(PlayerRecord* from, PlayerRecord* to) {
  const LineupVariantFields& f = Current();
  PR_SetI8(to, f.battingOrder, PR_GetI8(from, f.battingOrder));
  PR_SetI8(to, f.position, PR_GetI8(from, f.position));
  PR_SetI8(from, f.battingOrder, 0);
  PR_SetI8(from, f.position, 0);
}

void Lineup_SwapVariantBattingOrder(PlayerRecord* a, PlayerRecord* b) {
  const u16 at = Current().battingOrder;
  const i32 keep = PR_GetI8(a, at);
  PR_SetI8(a, at, PR_GetI8(b, at));
  PR_SetI8(b, at, keep);
}

void Lineup_SwapVariantPosition(PlayerRecord* a, PlayerRecord* b) {
  const u16 at = Current().position;
  const i32 keep = PR_GetI8(a, at);
  PR_SetI8(a, at, PR_GetI8(b, at));
  PR_SetI8(b, at, keep);
}

PlayerRecord* Lineup_FindStoredBatter(i32 team, i32 battingOrder, int rightHanded, int dh) {
  const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {QUERY_END, 0}};
  PlayerRecord* found = nullptr;
  Roster_ForEachMatch(q, [&](PlayerRecord* r) {
    // The first match is kept although the walk continues. Asking for order 0 would find a player
    // who does not bat.
    if (!found && LineupVariant_GetOrder(r, dh, rightHanded) == battingOrder) found = r;
  });
  return found;
}

void RosterAI_StoreLineup(i32 side, int dh, int rightHanded) {
  const LineupVariantFields& f = LineupVariant_Fields(dh, rightHanded);
  const i32 team = Lineup_GetTeam(side);
  for (i32 p = LINEUP_POSITION_CATCHER; p <= LastPosition(dh); ++p) {
    const PlayerRecord* inSlot = Lineup_GetPlayerFromPosition(side, p);
    const StatQuery q[] = {{Q_TEAM, team}, {Q_SIDE, side}, {Q_ACTIVE, 0}, {StatField_Id(f.positionField), p},
                           {QUERY_END, 0}};
    Roster_ForEachMatch(q, [&](PlayerRecord* r) {
      PR_SetI8(r, f.position, 0);
      PR_SetI8(r, f.battingOrder, 0);
      // Whoever still holds the position keeps his share and backup; anyone displaced loses both.
      // A man moved from 5 to 3 is rewritten at 3 first, so the query for 5 no longer finds him.
      if (!inSlot || Roster_Id(r) != Roster_Id(inSlot)) SetShareAndBackup(r, f, 0, -1);
    });
    if (!inSlot) continue;
    PlayerRecord* player = Lineup_GetPlayerFromPosition(side, p);
    PR_SetI8(player, f.position, p);
    PR_SetI8(player, f.battingOrder, Lineup_GetBattingOrderOfPosition(side, p) + 1);
    // A regular with a backup keeps his reduced share.
    if (PR_GetI16(player, f.backup) < 0) PR_SetI8(player, f.startShare, 100);
  }
}

void RosterAI_MarkLineupCandidates(i32 team, int rightHanded, int dh) {
  const LineupVariantFields& f = LineupVariant_Fields(dh, rightHanded);
  const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {QUERY_POSITION_NOT, 1}, {Q_HEALTHY, 0}, {QUERY_END, 0}};
  Roster_ForEachMatch(q, [&](PlayerRecord* r) {
    SetShareAndBackup(r, f, RosterAI_IsVariantStarter(r, rightHanded, dh) ? 100 : 0, -1);
  });
}

i32 RosterAI_ScoreBackup(const PlayerRecord* starter, const PlayerRecord* candidate, int rightHanded, int dh) {
  const i32 q = LineupVariant_GetPosition(starter, dh, rightHanded);
  i32 fitness = 0;
  if (q >= LINEUP_POSITION_CATCHER && q <= LINEUP_POSITION_RIGHT_FIELD)
    fitness = PR_GetI8(candidate, PR_PROFICIENCY + static_cast<u32>(q - LINEUP_POSITION_CATCHER));
  else if (q == LINEUP_POSITION_DH)
    fitness = PR_GetI8(candidate, PR_OVERALL);
  // Below 30 a candidate counts as unfit however good he is overall; fitness 30 with overall 70
  // scores 2100.
  if (fitness < 30) return 0;
  return fitness * PR_GetI8(candidate, PR_OVERALL);
}

void RosterAI_BuildLineup(i32 team, int rightHanded, int dh) {
  const LineupVariantFields& f = LineupVariant_Fields(dh, rightHanded);
  PlayerRecord* starters[TABLE_ROOM];
  PlayerRecord* bench[TABLE_ROOM];
  u32 ns = 0, nb = 0;
  const StatQuery q[] = {{Q_TEAM, team}, {Q_ACTIVE, 0}, {QUERY_POSITION_NOT, 1}, {Q_HEALTHY, 0}, {QUERY_END, 0}};
  Roster_ForEachMatch(q, [&](PlayerRecord* r) {
    // Everybody starts without a backup; players beyond the tables keep that.
    const bool starter = RosterAI_IsVariantStarter(r, rightHanded, dh) != 0;
    // The starter test must come before this write, because it reads the share being overwritten.
    SetShareAndBackup(r, f, starter ? 100 : 0, -1);
    if (starter && ns < TABLE_ROOM) starters[ns++] = r;
    if (!starter && nb < TABLE_ROOM) bench[nb++] = r;
  });
  if (nb == 0) return;
  i32 score[TABLE_ROOM][TABLE_ROOM];
  // Percent of starts each bench player has already been promised.
  i32 load[TABLE_ROOM] = {};
  for (u32 i = 0; i < ns; ++i)
    for (u32 j = 0; j < nb; ++j) score[i][j] = RosterAI_ScoreBackup(starters[i], bench[j], rightHanded, dh);
  for (u32 round = 0; round < ns; ++round) {
    i32 best = -1;
    u32 bi = 0, bj = 0;
    for (u32 i = 0; i < ns; ++i) {
      i32 allowance = Rating_Clamp100(100 - PR_GetI8(starters[i], PR_INJURY_PRONE_0));
      allowance = allowance < 50 ? 50 : allowance > 99 ? 99 : allowance;
      for (u32 j = 0; j < nb; ++j) {
        // The strict comparison leaves ties with the earlier starter, then the earlier bench
        // player.
        if (score[i][j] < 0 || load[j] + (100 - allowance) > 100 || score[i][j] <= best) continue;
        best = score[i][j];
        bi = i;
        bj = j;
      }
    }
    if (best < 0) continue;
    // A proneness of 10 gives share 88 and adds 12 to the backup's load; 60 gives 38, raised to
    // 50.
    i32 share = 98 - PR_GetI8(starters[bi], PR_INJURY_PRONE_0);
    if (share < 50) share = 50;
    if (share >= 100) share = 98;
    SetShareAndBackup(starters[bi], f, share, Roster_Id(bench[bj]));
    load[bj] += 100 - share;
    for (u32 j = 0; j < nb; ++j) score[bi][j] = 0;
  }
}

void RosterAI_UseBackup(const PlayerRecord* player, int rightHanded, int dh, i32 side) {
  i32 position = 0;
  for (i32 p = LINEUP_POSITION_CATCHER; p <= LastPosition(dh) && !position; ++p) {
    const PlayerRecord* r = Lineup_GetPlayerFromPosition(side, p);
    if (r && Roster_Id(r) == Roster_Id(player)) position = p;
  }
  if (!position) return;
  PlayerRecord* backup = StatsDB_FindPlayerById(LineupVariant_GetBackup(player, dh, rightHanded));
  if (LineupVariant_GetBackup(player, dh, rightHanded) < 0 || !backup) return;
  if (PR_GetI8(backup, PR_TEAM) != Lineup_GetTeam(side)) return;
  // One bench player can back up several regulars, so he may already be in the game; a second slot
  // would field him twice.
  if (Lineup_GetPositionOfPlayer(side, backup) != 0) return;
  // Only the slot's player changes, and the stored variant is left as it was.
  Lineup_GetState()->sides[side & 1].slots[position].player = Lineup_RefOf(backup);
}
