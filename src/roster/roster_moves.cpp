// Single roster moves: promotion and the send-down, swapping two players'
// places, the disabled list with its call-up, and handing a leaving
// player's lineup places and rotation slot to the best fit.
#include <initializer_list>

#include "franchise/franchise_lists.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_variant.h"
#include "roster/roster_check.h"
#include "roster/roster_edit.h"
#include "roster/roster_local.h"
#include "roster/roster_moves.h"
#include "season/season.h"

namespace {

constexpr i32 NEWS_DISABLED_LIST = 1, NEWS_CALLED_UP = 7, NEWS_SENT_DOWN = 8;

// Counted afresh on every call, so after a move has written its roster byte this already reflects
// the move.
i32 ActiveMinors(i32 club) { return Roster_CountOfClub(club, Roster_IsActiveMinor); }

// -1 stands for no backup; the other place fields are emptied with 0.
void ClearBackups(PlayerRecord* p) {
  for (const LineupVariantFields& f : LINEUP_VARIANTS) PR_SetI16(p, f.backup, -1);
}

// Tests the present roster byte, so it must run after that byte has been swapped. Only a salary of
// 0 is raised to 1; an existing salary stays as it is.
void PayIfNowActive(PlayerRecord* p) {
  if (Roster_IsActiveMajor(p) && PR_GetI16(p, PR_SALARY) == 0) PR_SetI16(p, PR_SALARY, 1);
}

// Moves one variant's place (position, order, share, backup) from `from`
// to `to` and clears `from`'s.
void MovePlace(PlayerRecord* from, PlayerRecord* to, const LineupVariantFields& f) {
  // All four fields are copied before any is cleared. The two records must differ, or the place
  // would be wiped out instead of moved.
  PR_SetI8(to, f.position, PR_GetI8(from, f.position));
  PR_SetI8(to, f.battingOrder, PR_GetI8(from, f.battingOrder));
  PR_SetI8(to, f.startShare, PR_GetI8(from, f.startShare));
  PR_SetI16(to, f.backup, PR_GetI16(from, f.backup));
  PR_SetI8(from, f.position, 0);
  PR_SetI8(from, f.battingOrder, 0);
  PR_SetI8(from, f.startShare, 0);
  PR_SetI16(from, f.backup, -1);
}

// A variant's place of p goes to the best healthy active position player
// of the club who has none there.
void HandOverPlace(PlayerRecord* p, i32 m) {
  // The index packs the variant: the high bit is the right-handed flag and the low bit the
  // designated-hitter flag. So m = 2 searches with rightHanded 1 and dh 0, and the table has to
  // keep that order.
  const LineupVariantFields& f = LINEUP_VARIANTS[m];
  const i32 position = PR_GetI8(p, f.position);
  // Position 0 means he has no place in this variant, so there is nothing to pass on.
  if (position <= 0) return;
  // With no replacement found he simply keeps the place.
  if (PlayerRecord* r = Roster_FindLineupReplacement(p, position, m >> 1, m & 1)) MovePlace(p, r, f);
}

// A starter's rotation slot and role go to the club's best active
// major-league reliever by 2 x stamina + overall.
void HandOverRotation(PlayerRecord* p) {
  if (!Roster_IsStarter(p)) return;
  const i32 club = PR_GetI8(p, PR_TEAM);
  // Stamina counts double: a reliever with stamina 60 and overall 70 scores 190 and beats one with
  // 40 and 90, who scores 170.
  PlayerRecord* best = Roster_BestOfClub(
      club,
      [p](const PlayerRecord* r) { return r != p && Roster_IsActiveMajor(r) && Roster_FitsCode(r, ROSTER_CODE_RELIEVER); },
      [](const PlayerRecord* r) { return 2 * PR_GetU8(r, PR_STAMINA) + PR_GetU8(r, PR_OVERALL); });
  // Without a reliever to take over, slot and role stay where they are.
  if (!best) return;
  PR_SetI8(best, PR_ROTATION_SLOT, PR_GetI8(p, PR_ROTATION_SLOT));
  PR_SetI8(best, PR_STAFF_ROLE, PR_GetI8(p, PR_STAFF_ROLE));
  PR_SetI8(p, PR_ROTATION_SLOT, 0);
}

}  // namespace

void Roster_PromotePlayer(PlayerRecord* player, i32 balance) {
  PR_SetI8(player, PR_MAJOR_ROSTER, 1);
  // Only a player without a salary gets the minimum deal of salary 1 for 3 years; a running
  // contract is not touched.
  if (PR_GetI16(player, PR_SALARY) == 0) {
    PR_SetI16(player, PR_SALARY, 1);
    PR_SetI8(player, PR_CONTRACT_YEARS, 3);
  }
  PR_SetI8(player, PR_DL_DAYS, 0);
  Roster_NoteMove(player);
  if (Season_GetRecord()) Franchise_AddNewsEntry(NEWS_CALLED_UP, Franchise_GetCurrentDate(), player, 0);
  const i32 club = PR_GetI8(player, PR_TEAM);
  // The count is taken after the roster byte changed. If he was the eighth active minor-leaguer,
  // seven remain and the minors are refilled.
  if (balance && ActiveMinors(club) < 8) Roster_BalanceMinors(club);
}

void Roster_DemotePlayer(PlayerRecord* player, i32 balance, i32 news) {
  if (news && Season_GetRecord()) Franchise_AddNewsEntry(NEWS_SENT_DOWN, Franchise_GetCurrentDate(), player, 0);
  PR_SetI8(player, PR_MAJOR_ROSTER, 0);
  for (const LineupVariantFields& f : LINEUP_VARIANTS) {
    PR_SetI16(player, f.backup, -1);
    PR_SetI8(player, f.startShare, 0);
  }
  PR_SetI8(player, PR_DL_DAYS, 0);
  Roster_NoteMove(player);
  const i32 club = PR_GetI8(player, PR_TEAM);
  // Going from 18 to 19 active minor-leaguers triggers the trim, matching the rule that allows
  // fewer than 19.
  if (balance && ActiveMinors(club) >= 19) Roster_BalanceMinors(club);
}

// Anyone who is not an active major-leaguer goes up. Balance is 0 both ways, so a toggle moves no
// other player.
void Roster_TogglePromotion(PlayerRecord* player) {
  if (Roster_IsActiveMajor(player))
    Roster_DemotePlayer(player, 0, 1);
  else
    Roster_PromotePlayer(player, 0);
}

// Exchanges one raw byte only; a 16-bit field would need both of its offsets swapped.
void Roster_SwapRecordByte(PlayerRecord* a, PlayerRecord* b, u32 offset) {
  const u8 t = a->bytes[offset];
  a->bytes[offset] = b->bytes[offset];
  b->bytes[offset] = t;
}

void Roster_SwapPlaces(PlayerRecord* a, PlayerRecord* b, int swapRoles) {
  // Both states are read before the roster byte is swapped, since the mood changes depend on who
  // held the major-league place beforehand. If both or neither did, moods stay put.
  const bool aActive = Roster_IsActiveMajor(a), bActive = Roster_IsActiveMajor(b);
  if (aActive && !bActive) {
    PR_SetI8(a, PR_TEAM_MOOD_B, StatsDB_ClampPlusMinus99(PR_GetI8(a, PR_TEAM_MOOD_B) - 12));
    PR_SetI8(b, PR_TEAM_MOOD_B, StatsDB_ClampPlusMinus99(PR_GetI8(b, PR_TEAM_MOOD_B) + 10));
  } else if (bActive && !aActive) {
    PR_SetI8(a, PR_TEAM_MOOD_B, StatsDB_ClampPlusMinus99(PR_GetI8(a, PR_TEAM_MOOD_B) + 10));
    PR_SetI8(b, PR_TEAM_MOOD_B, StatsDB_ClampPlusMinus99(PR_GetI8(b, PR_TEAM_MOOD_B) - 12));
  }
  Roster_SwapRecordByte(a, b, PR_MAJOR_ROSTER);
  // Comes after the roster swap so that the player who has just become active is the one found
  // without pay.
  if (Payroll_IsActive()) {
    PayIfNowActive(a);
    PayIfNowActive(b);
  }
  // Position and order change hands, but the share is derived anew: any batting order from 1 up
  // gives 100, and 0 gives 0.
  for (const LineupVariantFields& f : LINEUP_VARIANTS) {
    Roster_SwapRecordByte(a, b, f.position);
    Roster_SwapRecordByte(a, b, f.battingOrder);
    for (PlayerRecord* p : {a, b}) PR_SetI8(p, f.startShare, PR_GetI8(p, f.battingOrder) >= 1 ? 100 : 0);
  }
  ClearBackups(a);
  ClearBackups(b);
  // Slot and role only make sense between two pitchers, so a mixed pair keeps its own even when
  // the caller asks for the swap.
  if (swapRoles && PR_IsPitcher(a) && PR_IsPitcher(b)) {
    Roster_SwapRecordByte(a, b, PR_ROTATION_SLOT);
    Roster_SwapRecordByte(a, b, PR_STAFF_ROLE);
  }
}

void Roster_PlaceOnDisabledList(PlayerRecord* player, i32 days, const u8* date) {
  const i32 club = PR_GetI8(player, PR_TEAM);
  PR_SetI8(player, PR_DL_DAYS, days);
  if (u8* team = TeamDB_GetTeam(club))
    WriteLE16(team + TR_DISABLED, static_cast<u16>(static_cast<i16>(ReadLE16(team + TR_DISABLED)) + days));
  // Bench is 0, so the search covers healthy active minor-leaguers. It must come before the swap,
  // which changes who is in the minors.
  PlayerRecord* replacement = Roster_FindBestForPosition(club, PR_GetI8(player, PR_POSITION), 0);
  Roster_NoteMove(player);
  if (replacement) {
    Roster_SwapPlaces(player, replacement, 0);
    Roster_NoteMove(replacement);
  }
  Franchise_AddNewsEntry(NEWS_DISABLED_LIST, date, player, days);
  if (replacement) Franchise_AddNewsEntry(NEWS_CALLED_UP, date, replacement, 0);
  // A club the user runs in a current season is left for him to sort out; otherwise the fix runs
  // without asking.
  if (!(Season_GetRecord() && Season_GetUserSlotOfTeam(club) >= 0)) Roster_CheckAndFix(club, 0);
}

void Roster_HandOverLineupPlaces(PlayerRecord* player) {
  // Each variant is searched on its own, so his places may end up with different teammates.
  for (i32 m = 0; m < 4; ++m) HandOverPlace(player, m);
  HandOverRotation(player);
}

void Roster_SwapForInjury(PlayerRecord* injured, PlayerRecord* replacement) {
  // Swapped first because the searches below accept only active major-leaguers; a replacement
  // called up from the minors would otherwise be passed over.
  Roster_SwapRecordByte(injured, replacement, PR_MAJOR_ROSTER);
  if (Payroll_IsActive()) {
    PayIfNowActive(injured);
    PayIfNowActive(replacement);
  }
  for (i32 m = 0; m < 4; ++m) {
    const LineupVariantFields& f = LINEUP_VARIANTS[m];
    // The replacement takes the place directly only where he has none of his own. Where he already
    // plays, another teammate is sought; where the injured player had no place, the call returns
    // at once.
    if (PR_GetI8(replacement, f.position) <= 0 && PR_GetI8(injured, f.position) > 0)
      MovePlace(injured, replacement, f);
    else
      HandOverPlace(injured, m);
  }
  HandOverRotation(injured);
}
