// Injuries between games: a season game's injuries settled side by side,
// and the daily countdown of injury and disabled-list days.
#include <vector>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "roster/injury_local.h"
#include "roster/lineup.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "roster/roster_local.h"
#include "roster/roster_moves.h"
#include "roster/season_games_roster.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr i32 NEWS_ACTIVATED_FROM_DL = 2;  // "%s (%s) activated from the DL"
constexpr i32 NEWS_SENT_DOWN = 8;          // "%s (%s) sent down"
constexpr i32 ATTITUDE_LIMIT = 99;

// A team without a user slot, reported as -1, is run by the computer, so the steps below settle
// its players without a question.
bool IsUserTeam(i32 team) { return Season_GetUserSlotOfTeam(team) != -1; }

// Every record of the view the test holds, in view order: the steps below
// sort the view, so the walk is taken before they run.
template <class P>
std::vector<PlayerRecord*> Collect(P test) {
  // The terminator alone is a query without conditions, so each record of the view reaches the
  // test.
  static const StatQuery kAll[] = {{QUERY_END, 0}};
  std::vector<PlayerRecord*> out;
  Roster_ForEachMatch(kAll, [&](PlayerRecord* r) {
    if (test(r)) out.push_back(r);
  });
  return out;
}

}  // namespace

// Also serves players who have just come off the disabled list: a healed one has 0 days left and
// takes the first branch, which only rebuilds the lineups, while one with 13 days left goes
// straight back on the 15-day list.
void Injury_HandleAutomatically(PlayerRecord* player, const u8* date) {
  const i32 team = PR_GetI8(player, PR_TEAM);
  const i32 days = PR_GetI8(player, PR_INJURY_DAYS);
  if (days < 10) {
    if (Roster_HasMinimumPlayers(team))
      RosterAI_AutoLineupsAndRotation(team);
    else
      Roster_CheckAndFix(team, 1);
  } else {
    Roster_PlaceOnDisabledList(player, days < 30 ? 15 : 60, date);
  }
}

// Walks one side's substitution log after a game. Each hurt player first gives up his lineup
// places and is then either put to the user or handled automatically. A null team does nothing.
void Injury_AfterGameSide(i32 side, u8* team, const u8* date, int played) {
  if (!team) return;
  const i32 club = static_cast<i8>(team[TR_INDEX]);
  const u8* season = Franchise_GetSeasonRecord();
  // Without a season the value is 2, which asks nothing. With 0 each injury of a user team is
  // asked about, with 1 only those of 16 days or more, so a 15-day injury is then handled
  // automatically.
  const i32 management = season ? Season_Settings(season)->injuryManagement : 2;
  for (u32 i = 0; i < 4; ++i) {
    PlayerRecord* injured = Lineup_GetSubstitutionPair(side, i, 0);
    if (!injured) break;
    // The log also holds players taken out for other reasons (a pitcher
    // who could not go on): only the hurt are settled here.
    if (!Roster_IsHurt(injured)) continue;
    PlayerRecord* replacement = Lineup_GetSubstitutionPair(side, i, 1);
    // The places are filled before the question is raised, because its text tells the user that
    // holes in the lineup have been filled.
    if (replacement)
      Roster_SwapForInjury(injured, replacement);
    else
      Roster_HandOverLineupPlaces(injured);
    const i32 days = PR_GetI8(injured, PR_INJURY_DAYS);
    if (IsUserTeam(club) && (management == 0 || (management == 1 && days >= 16))) {
      // The stop request carries only the club, so the player is stored first for the question's
      // callback to find.
      Injury_SetPrompt(injured, played);
      Season_RequestInjuryStop(club);
    } else {
      Injury_HandleAutomatically(injured, date);
    }
  }
}

// Runs two passes in a fixed order: injury days first, then disabled-list days. The second pass
// therefore sees injury days already lowered for today when it decides whether a player leaving
// the list is healed.
void Injury_DailyTick() {
  const u8* season = Franchise_GetSeasonRecord();
  const SeasonSettings* options = season ? Season_Settings(season) : nullptr;
  const u8* today = Franchise_GetCurrentDate();

  // Only players with at least 1 day are taken, so the countdown below cannot go under 0.
  const std::vector<PlayerRecord*> hurt =
      Collect([](const PlayerRecord* r) { return PR_GetI8(r, PR_INJURY_DAYS) >= 1; });
  for (PlayerRecord* p : hurt) {
    const i32 days = PR_GetI8(p, PR_INJURY_DAYS) - 1;
    PR_SetI8(p, PR_INJURY_DAYS, days);
    // The mood value drops by 1 on each multiple of 4, including the day of recovery: an injury of
    // 9 days costs a point on reaching 8, 4 and 0.
    if (days % 4 == 0) {
      i32 attitude = PR_GetI8(p, PR_TEAM_MOOD_A) - 1;
      if (attitude < -ATTITUDE_LIMIT) attitude = -ATTITUDE_LIMIT;
      if (attitude > ATTITUDE_LIMIT) attitude = ATTITUDE_LIMIT;
      PR_SetI8(p, PR_TEAM_MOOD_A, attitude);
    }
    // A player who heals while on the disabled list is left to the second pass, which deals with
    // him when his list days run out.
    if (days > 0 || Roster_IsOnDL(p)) continue;
    const i32 team = PR_GetI8(p, PR_TEAM);
    if (!IsUserTeam(team)) {
      RosterAI_AutoLineupsIfComputer(team);
      continue;
    }
    const bool pitcher = PR_IsPitcher(p);
    // A non-zero option means the user has given up this decision, rotation for pitchers and
    // lineup for the others. Answer 3 of the healed question sets it.
    if (options && (pitcher ? options->rotationManagement : options->lineupManagement)) continue;
    Injury_SetPrompt(p, 0);
    DMV_ShowDialog(pitcher ? SYM_PitcherInjuryRecovery_Dialog : SYM_InjuryRecovery_Dialog, SYM_dialog_choice,
                   pitcher ? Injury_HealedPitcherCallback : Injury_HealedHitterCallback);
  }

  const std::vector<PlayerRecord*> listed = Collect([](const PlayerRecord* r) { return Roster_IsOnDL(r); });
  for (PlayerRecord* p : listed) {
    const i32 left = PR_GetI8(p, PR_DL_DAYS) - 1;
    PR_SetI8(p, PR_DL_DAYS, left);
    if (left != 0) continue;
    const i32 team = PR_GetI8(p, PR_TEAM);
    const bool pitcher = PR_IsPitcher(p);
    // The player coming back trades places with the one dropped, which keeps the roster's size.
    // When nobody can be dropped there is no swap and no "sent down" entry.
    if (PlayerRecord* down = Roster_FindCheapestToDrop(team, 1, pitcher ? 1 : 0)) {
      Roster_SwapPlaces(p, down, 0);
      Franchise_AddNewsEntry(NEWS_SENT_DOWN, today, down, team);
    }
    Franchise_AddNewsEntry(NEWS_ACTIVATED_FROM_DL, today, p, team);
    if (IsUserTeam(team) && options && options->injuryManagement == 0) {
      Injury_SetPrompt(p, 0);
      // Healed and still hurt players get different dialogs: the first offers roster changes, the
      // second a return to the list.
      if (PR_GetI8(p, PR_INJURY_DAYS) <= 0)
        DMV_ShowDialog(pitcher ? SYM_PitcherInjuryRecovery_Dialog : SYM_InjuryRecovery_Dialog, SYM_dialog_choice,
                       pitcher ? Injury_OffDlPitcherCallback : Injury_OffDlHitterCallback);
      else
        DMV_ShowDialog(SYM_Franchise_ManageInjury_Dialog, SYM_dialog_choice, Injury_StillHurtCallback);
    } else {
      Injury_HandleAutomatically(p, today);
    }
  }
}
