// A team's four stored lineups (`LineupVariant`), one for each
// combination of designated hitter used or not and opposing starter right-
// or left-handed. They are fields of every player record: per variant his
// position, batting order, start share and backup.
//
// Two numberings name the variants:
// - the variant index m = 2 x right-handed + DH, which orders the fields
//   below (the record's byte table);
// - the season's selector word DH x 2 + right-handed, which the lineup
//   screens edit by.
// LineupVariant_FromSelector is the one place that converts.
#pragma once

#include "league/playerrecord.h"
#include "league/statfield.h"

struct LineupVariantFields {
  u16 position;      // i8: 2-9, 10 (DH variants only); 0 not in this lineup
  u16 battingOrder;  // i8: 1-9; 0 does not bat
  u16 startShare;    // i8: 0 not a starter; 100 a starter without backup; 50-98 with one
  u16 backup;        // i16: the backup's player id, -1 none
  StatField positionField;  // the query field of the position
};

inline constexpr LineupVariantFields LINEUP_VARIANTS[4] = {
    {PR_POS_NODH_VS_L, PR_ORDER_NODH_VS_L, PR_PARTNER_SHARE + 0, PR_PARTNER + 0, StatField::LINEUP_POS_NODH_VS_L},
    {PR_POS_DH_VS_L, PR_ORDER_DH_VS_L, PR_PARTNER_SHARE + 1, PR_PARTNER + 2, StatField::LINEUP_POS_DH_VS_L},
    {PR_POS_NODH_VS_R, PR_ORDER_NODH_VS_R, PR_PARTNER_SHARE + 2, PR_PARTNER + 4, StatField::LINEUP_POS_NODH_VS_R},
    {PR_POS_DH_VS_R, PR_ORDER_DH_VS_R, PR_PARTNER_SHARE + 3, PR_PARTNER + 6, StatField::LINEUP_POS_DH_VS_R},
};

// The variant index of a (DH, right-handed) pair.
constexpr i32 LineupVariant_Index(int dh, int rightHanded) { return 2 * (rightHanded ? 1 : 0) + (dh ? 1 : 0); }
// The season's selector word of a pair, and its variant index.
constexpr i32 LineupVariant_Selector(int dh, int rightHanded) { return 2 * (dh ? 1 : 0) + (rightHanded ? 1 : 0); }
constexpr i32 LineupVariant_FromSelector(i32 selector) {
  return LineupVariant_Index((selector >> 1) & 1, selector & 1);
}
// The variant the lineup screens work on (the season's selector).
i32 LineupVariant_Current();

inline const LineupVariantFields& LineupVariant_Fields(int dh, int rightHanded) {
  return LINEUP_VARIANTS[LineupVariant_Index(dh, rightHanded)];
}
inline i32 LineupVariant_GetPosition(const PlayerRecord* r, int dh, int right) {
  return PR_GetI8(r, LineupVariant_Fields(dh, right).position);
}
inline i32 LineupVariant_GetOrder(const PlayerRecord* r, int dh, int right) {
  return PR_GetI8(r, LineupVariant_Fields(dh, right).battingOrder);
}
inline i32 LineupVariant_GetShare(const PlayerRecord* r, int dh, int right) {
  return PR_GetI8(r, LineupVariant_Fields(dh, right).startShare);
}
inline i32 LineupVariant_GetBackup(const PlayerRecord* r, int dh, int right) {
  return PR_GetI16(r, LineupVariant_Fields(dh, right).backup);
}

// ---- Stored variants and backups ----
// Batting order and start share both at least 1.
int RosterAI_IsVariantStarter(const PlayerRecord* player, int rightHanded, int dh);
// For the screens' current variant: moves the batting-order and position
// bytes of one player to another (cleared on the first); exchanges them.
void Lineup_MoveBattingSlotFields(PlayerRecord* from, PlayerRecord* to);
void Lineup_SwapVariantBattingOrder(PlayerRecord* a, PlayerRecord* b);
void Lineup_SwapVariantPosition(PlayerRecord* a, PlayerRecord* b);
// The team's first active major-leaguer batting at that order in the
// variant; null when none.
PlayerRecord* Lineup_FindStoredBatter(i32 team, i32 battingOrder, int rightHanded, int dh);
// Writes the side's in-game lineup into the variant's fields.
void RosterAI_StoreLineup(i32 side, int dh, int rightHanded);
// Resets the variant's start shares and backups of the team's healthy
// active non-pitchers: starters 100, the others 0; no backups.
void RosterAI_MarkLineupCandidates(i32 team, int rightHanded, int dh);
// Assigns backups and start shares for the variant (the first 20 starters
// and 20 bench players in view order take part).
void RosterAI_BuildLineup(i32 team, int rightHanded, int dh);
// Puts the player's backup into the side's in-game lineup in his place.
void RosterAI_UseBackup(const PlayerRecord* player, int rightHanded, int dh, i32 side);
i32 RosterAI_ScoreBackup(const PlayerRecord* starter, const PlayerRecord* candidate, int rightHanded, int dh);
i32 Rating_Clamp100(i32 value);
