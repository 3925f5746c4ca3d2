// Filling the two in-game lineups before a game.
#include <climits>

#include "base/str_format.h"
#include "frontend/pregame.h"
#include "league/neighbours.h"
#include "league/teamdb.h"
#include "platform/sys.h"
#include "roster/lineup.h"
#include "roster/lineup_game.h"
#include "roster/lineup_variant.h"
#include "roster/roster_local.h"
#include "season/season_lineup.h"
#include "screens/situation.h"

// Turns the stored assignments of two teams into filled in-game slots. The order is fixed:
// starting pitchers first, because each one's throwing hand selects the other side's variant, then
// positions, then batting orders, which read the players just placed. A situation game that keeps
// its lineups, or a saved in-game chunk, bypasses all of this. In season and franchise play a last
// pass can hand out the batting orders again by the weights below. A step that fails ends the work
// and leaves the slots filled so far.
const BattingSlotWeights LINEUP_BATTING_WEIGHTS[10] = {
    {{0, 0, 0, 0, 0}},     {{40, 25, 0, 0, 35}},  {{20, 35, 20, 5, 20}}, {{0, 45, 35, 10, 10}},
    {{0, 25, 55, 15, 5}},  {{0, 45, 35, 10, 10}}, {{0, 50, 25, 25, 0}},  {{0, 50, 25, 25, 0}},
    {{0, 50, 25, 25, 0}},  {{0, 50, 25, 25, 0}},
};
// The choice is greedy, so this order matters: slot 3 picks from everybody, slot 1 only after
// three players are gone. Without the DH only the first eight entries are used.
const i32 LINEUP_FILL_ORDER[9] = {3, 4, 5, 1, 2, 6, 7, 8, 9};

namespace {

constexpr u8 GAME_MODE_SEASON = 4;

i32 LastPosition(int dh) { return dh ? LINEUP_POSITION_DH : LINEUP_POSITION_RIGHT_FIELD; }

// Both the chosen situation and its join word must be nonzero. Missing settings count as no, so
// the lineups are filled anew.
bool SituationGameKeepsLineups() {
  const u8* pregame = Pregame_GetSettings();
  if (!pregame || ReadLE32(pregame + PREGAME_OFFSET_SITUATION) == 0) return false;
  const u8* situation = Settings_GetSituation();
  return situation && ReadLE32(situation + SITUATION_WORD_JOIN * 4) != 0;
}

// A null pitcher, or any letter but R, counts as not right-handed.
bool ThrowsRight(const PlayerRecord* pitcher) { return pitcher && PR_GetChar(pitcher, PR_THROWS) == 'R'; }

// A null player stores reference 0, which empties the slot. The slot's batting order is not
// touched.
void PutInSlot(i32 side, i32 position, const PlayerRecord* player) {
  Lineup_GetState()->sides[side & 1].slots[position].player = Lineup_RefOf(player);
}

PlayerRecord* FindDueStarter(i32 side, i32 team, i32 slot) {
  const StatQuery q[] = {{Q_SIDE, side}, {Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_ROTATION, slot}, {QUERY_END, 0}};
  return Roster_FirstMatch(q);
}

// The computer's batting-order score of a player for a slot.
i32 BattingScore(const PlayerRecord* r, i32 slot, int right) {
  // With row 1 (40, 25, 0, 0, 35), a player rated 50, 60 and 10 in the three weighted ratings
  // scores 40*50 + 25*60 + 4*35*10 = 4900.
  const i8* w = LINEUP_BATTING_WEIGHTS[slot].w;
  const i32 batting = PR_GetI8(r, right ? PR_CONTACT_VS_R : PR_CONTACT_VS_L);
  const i32 power = PR_GetI8(r, right ? PR_POWER_VS_R : PR_POWER_VS_L);
  return w[0] * PR_GetI8(r, PR_BAT_RATING_2) + w[1] * batting + w[2] * power + w[3] * PR_GetI8(r, 197) +
         4 * w[4] * PR_GetI8(r, PR_BAT_RATING_5);
}

}  // namespace

void Roster_SortByMajorLeague(i32) { StatsDB_SortByField(StatField::ROSTER_STATUS); }

PlayerRecord* Lineup_PickStartingPitcher(i32 side) {
  const i32 team = Lineup_GetTeam(side);
  u8* t = TeamDB_GetTeam(team);
  // Without a team record the turn is taken as slot 1.
  i32 next = t ? static_cast<i8>(t[TR_NEXT_ROTATION]) : 1;
  PlayerRecord* starter = FindDueStarter(side, team, next);
  // An unfilled fifth slot shrinks the rotation to four and starts it over at slot 1, written into
  // the team record itself. A gap in any other slot goes straight to the spare pitcher.
  if (!starter && next == 5 && t) {
    t[TR_ROTATION_SIZE] = 4;
    t[TR_NEXT_ROTATION] = 1;
    next = 1;
    starter = FindDueStarter(side, team, next);
  }
  // A slot holder who is not a pitcher is passed over for a spare.
  if (starter && PR_IsPitcher(starter)) {
    PutInSlot(side, LINEUP_POSITION_PITCHER, starter);
    return starter;
  }
  Roster_SortByMajorLeague(team);
  const StatQuery spare[] = {{Q_SIDE, side}, {Q_TEAM, team}, {Q_ACTIVE, 0}, {Q_ROLE, 2}, {QUERY_END, 0}};
  PlayerRecord* pitcher = Roster_FirstMatch(spare);
  if (!pitcher) return nullptr;
  // The spare is written into the rotation, not just used once: if slot 3 had no holder, he now
  // holds slot 3. After the restart above, the slot is 1.
  PR_SetI8(pitcher, PR_STAFF_ROLE, 'S');
  PR_SetI8(pitcher, PR_ROTATION_SLOT, next);
  PutInSlot(side, LINEUP_POSITION_PITCHER, pitcher);
  return pitcher;
}

// Returns 1 even when positions stay empty; the gap shows up later, when the batting order fill
// returns 0. The starter in slot 1 is left alone.
int Lineup_FillPositions(i32 side, int dh, int opposingRight) {
  const i32 team = Lineup_GetTeam(side);
  const StatField field = LineupVariant_Fields(dh, opposingRight).positionField;
  for (i32 p = LINEUP_POSITION_CATCHER; p <= LastPosition(dh); ++p) {
    const StatQuery q[] = {{Q_SIDE, side}, {Q_TEAM, team}, {Q_ACTIVE, 0}, {StatField_Id(field), p}, {QUERY_END, 0}};
    const PlayerRecord* player = Roster_FirstMatch(q);
    PutInSlot(side, p, player);
    if (!player) Roster_SortByMajorLeague(team);
  }
  return 1;
}

int Lineup_FillBattingOrder(i32 side, int dh, int opposingRight) {
  LineupSlot* slots = Lineup_GetState()->sides[side & 1].slots;
  const i32 team = Lineup_GetTeam(side);
  bool used[10] = {};
  for (i32 p = LINEUP_POSITION_CATCHER; p <= LastPosition(dh); ++p) {
    const PlayerRecord* player = Lineup_GetPlayerFromPosition(side, p);
    if (!player) return 0;  // a position nobody holds has no stored order
    const i32 order = LineupVariant_GetOrder(player, dh, opposingRight);
    if (order < 1 || order > 9) return 0;
    slots[p].battingOrder = static_cast<u32>(order);
    // A duplicate does not stop the fill: both players keep the number and the function can still
    // return 1.
    if (used[order]) {
      char diagnostic[96];  // kept for a debugger; not shown
      Str_Format(diagnostic, sizeof diagnostic, "(Team: %d, DH: %d, RHP: %d) Duplicate Batting Order: %d\n", team, dh,
                 opposingRight, order);
      Roster_SortByMajorLeague(team);
    }
    used[order] = true;
  }
  // With orders 1 to 8 taken the pitcher bats ninth. With the DH and nine distinct orders nothing
  // is free, so he keeps the 0 left by the clear, which is how the lineup later tells that a DH is
  // used.
  for (i32 order = 1; order <= 9; ++order) {
    if (used[order]) continue;
    slots[LINEUP_POSITION_PITCHER].battingOrder = static_cast<u32>(order);
    used[order] = true;
    break;
  }
  // Finds a gap only when duplicates left more than one order free.
  for (i32 order = 1; order <= 9; ++order) {
    if (used[order]) continue;
    char diagnostic[96];  // kept for a debugger; not shown
    Str_Format(diagnostic, sizeof diagnostic, "(Team: %d, DH: %d, RHP: %d) B-Order Pos Missing In Lineup: %d\n", team,
               dh, opposingRight, order);
    break;
  }
  return 1;
}

void Lineup_AiBattingOrder(i32 side, int opposingRight, int dh) {
  LineupSlot* slots = Lineup_GetState()->sides[side & 1].slots;
  PlayerRecord* candidates[9];
  bool available[9];
  const i32 n = dh ? 9 : 8;
  for (i32 i = 0; i < n; ++i) {
    candidates[i] = Lineup_GetPlayerFromPosition(side, LINEUP_POSITION_CATCHER + i);
    available[i] = candidates[i] != nullptr;
  }
  for (i32 k = 0; k < n; ++k) {
    const i32 slot = LINEUP_FILL_ORDER[k];
    i32 best = INT_MIN, winner = -1;
    for (i32 i = 0; i < n; ++i) {
      if (!available[i]) continue;
      const i32 score = BattingScore(candidates[i], slot, opposingRight);
      // The strict comparison gives a tie to the lower position number.
      if (winner < 0 || score > best) {
        best = score;
        winner = i;
      }
    }
    if (winner < 0) break;
    available[winner] = false;
    const i32 id = Roster_Id(candidates[winner]);
    for (i32 p = LINEUP_POSITION_CATCHER; p <= LastPosition(dh); ++p) {
      const PlayerRecord* r = Lineup_GetPlayerFromPosition(side, p);
      if (r && Roster_Id(r) == id) {
        slots[p].battingOrder = static_cast<u32>(slot);
        break;
      }
    }
  }
}

void Lineup_PrepareForGame(i32 visitor, i32 home, int dh) {
  // Must come before the clear, which would wipe the lineups to be kept.
  if (SituationGameKeepsLineups()) return;
  Lineup_Clear();
  u8 chunk[LINEUP_STATE_SIZE];
  if (SaveGame_ReadInGameChunk(LINEUP_SAVE_CHUNK, chunk)) {
    // A chunk that does not fit is only traced: the lineups stay cleared and are not filled from
    // the variants.
    if (!Lineup_Restore(chunk, sizeof chunk)) Sys_Trace("lineup: the saved lineups do not fit the game's players\n");
    return;
  }
  // The teams must be set first, since the helpers below look them up by side.
  Lineup_SetTeams(visitor, home);
  const PlayerRecord* starters[2] = {Lineup_PickStartingPitcher(0), nullptr};
  starters[1] = Lineup_PickStartingPitcher(1);
  // One missing starter stops both sides, because the other side's variant depends on his hand.
  if (!starters[0] || !starters[1]) return;
  const int right[2] = {ThrowsRight(starters[1]), ThrowsRight(starters[0])};  // the opposing starter's hand
  Lineup_FillPositions(0, dh, right[0]);
  Lineup_FillPositions(1, dh, right[1]);
  if (!Lineup_FillBattingOrder(0, dh, right[0]) || !Lineup_FillBattingOrder(1, dh, right[1])) return;
  const u8* pregame = Pregame_GetSettings();
  const u8 mode = pregame ? pregame[PREGAME_OFFSET_GAME_MODE] : 0;
  if (!Season_GetRecord() || !Season_IsDepthChartSubsOn() || visitor == 30 || visitor == 31) return;
  if (mode != GAME_MODE_FRANCHISE && mode != GAME_MODE_SEASON) return;
  for (i32 side = 0; side < 2; ++side) {
    const i32 team = Lineup_GetTeam(side);
    if (!Lineup_PlanRestDays(team, right[side], dh, side)) continue;
    // A team without a user slot is always reordered here; a user's team only when lineup
    // management is on. A side whose rest-day planning returned 0 never gets this far.
    if (Season_GetUserSlotOfTeam(team) == -1 || Season_IsLineupManagementOn()) Lineup_AiBattingOrder(side, right[side], dh);
  }
}
