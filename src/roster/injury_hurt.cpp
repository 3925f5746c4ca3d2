// The hurt hitter the roster fix puts on the disabled list first.
#include "roster/injury.h"
#include "roster/lineup_game.h"
#include "roster/roster_check.h"
#include "roster/roster_local.h"

PlayerRecord* Injury_FindLongestHurtHitter(i32 team) {
  PlayerRecord* longest = nullptr;
  Roster_ForEachOfClub(team, [&](PlayerRecord* r) {
    if (!Roster_IsActiveMajor(r) || PR_IsPitcher(r) || !Roster_IsHurt(r)) return;
    if (!longest || PR_GetI8(r, PR_INJURY_DAYS) > PR_GetI8(longest, PR_INJURY_DAYS)) longest = r;
  });
  if (longest) return longest;
  // Nobody left to place: the view in roster order, and the roster brought
  // into order by the other means (a fix already running for the club
  // leaves this at once).
  Roster_SortByMajorLeague(team);
  Roster_CheckAndFix(team, 0);
  return nullptr;
}
