// The automatic roster fix: the active major roster brought to 12 pitchers
// and 13 position players, enough healthy hitters and starters, the minors
// kept between 8 and 18 with 3 of each kind, the lineups and rotation
// rebuilt. Every loop counts one pass per missing or surplus player, found
// or not, so every fix ends; a fix that finds nobody leaves the roster short.
#include <cstdio>

#include "base/rand.h"
#include "franchise/franchise_lists.h"
#include "franchise/freeagent.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "platform/testhooks.h"
#include "roster/injury.h"
#include "roster/lineup_builder.h"
#include "roster/roster_check.h"
#include "roster/roster_edit.h"
#include "roster/roster_local.h"
#include "roster/roster_moves.h"
#include "season/contract.h"

namespace {

constexpr i32 NEWS_RELEASED = 6;
// One below the target of 13 position players, so a single hurt one does not set off a placement.
constexpr i32 HEALTHY_HITTERS = 12;

// Clubs whose fix is running (bit per club): run-time only, never saved.
u32 sFixRunning = 0;

// A club outside 0-29 gets no bit, which keeps the shift in range and makes Roster_IsFixRunning
// answer false for it.
u32 ClubBit(i32 club) { return club >= 0 && club < 30 ? 1u << club : 0u; }

// The players the outermost running fix moved, for its line in the test
// game log: run-time only.
constexpr u32 MOVES_KEPT = 24;
i32 sMoved[MOVES_KEPT];
u32 sMoveCount = 0;

// One line when the fix moved anybody: the club, its active major-league
// pitchers and position players after the fix, and whom it moved.
void LogFix(i32 club) {
  if (sMoveCount == 0) return;
  const i32 p = Roster_CountOfClub(club, [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && PR_IsPitcher(r); });
  const i32 h = Roster_CountOfClub(club, [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && !PR_IsPitcher(r); });
  char line[64 + MOVES_KEPT * 8];
  int n = std::snprintf(line, sizeof line, "roster fix club %d: %d pitchers %d position players, moved", club, p, h);
  // snprintf returns the length the full text would have had, so n can pass the buffer's size; the
  // test stops the loop before the remaining size would wrap around.
  for (u32 i = 0; i < sMoveCount && n > 0 && static_cast<size_t>(n) < sizeof line; ++i)
    n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), " %d", sMoved[i]);
  Host_TestGameLogLine(line);
}

void Sign(PlayerRecord* player, i32 club, i32 major) {
  FreeAgent_SignPlayer(player, club, major);
  Roster_NoteMove(player);
}

void ReleaseWithCost(PlayerRecord* player) {
  Roster_NoteMove(player);
  Contract_ReleaseAndClearLineupMarks(player);
}

i32 HealthyMajorStarters(i32 club) {
  return Roster_CountOfClub(club,
                            [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && Roster_IsStarter(r) && !Roster_IsHurt(r); });
}

void Release(PlayerRecord* player) {
  Roster_NoteMove(player);
  // The club is read before the team is set to -1, because the news entry needs it.
  const i32 club = PR_GetI8(player, PR_TEAM);
  Franchise_AddNewsEntry(NEWS_RELEASED, Franchise_GetCurrentDate(), player, club);
  StatsDB_SetPlayerTeam(player, -1, 1);
}

// The first free agent of the kind in the current order.
PlayerRecord* FirstFreeAgent(int pitcher) {
  // The walk cannot be stopped early, so the !found test is what keeps the first match.
  PlayerRecord* found = nullptr;
  Roster_ForEachOfClub(-1, [&](PlayerRecord* r) {
    if (!found && PR_IsPitcher(r) == (pitcher != 0)) found = r;
  });
  return found;
}

}  // namespace

bool Roster_IsFixRunning(i32 club) { return (sFixRunning & ClubBit(club)) != 0; }

// Outside a fix nothing is noted, and past 24 players only the log line loses names; the moves
// themselves go on.
void Roster_NoteMove(const PlayerRecord* player) {
  if (sFixRunning != 0 && sMoveCount < MOVES_KEPT) sMoved[sMoveCount++] = Roster_Id(player);
}

// A positive dp or dh adds that many pitchers or position players, a negative one removes them: dp
// 1 and dh -1 bring one pitcher in and send one position player off. The lineups and the rotation
// come last because they must be built from the final roster.
void Roster_AutoAdjust(i32 club, i32 dp, i32 dh) {
  const u32 bit = ClubBit(club);
  const bool outer = sFixRunning == 0;
  if (outer) sMoveCount = 0;
  // The bit must be set before the first move: it makes a check of this club asked for meanwhile
  // return at once, and it lets Roster_NoteMove record.
  sFixRunning |= bit;
  for (i32 i = 0; i < dp; ++i) Roster_AddMajorPlayer(club, 1);
  for (i32 i = 0; i < -dp; ++i) Roster_RemoveMajorPlayer(club, 1);
  for (i32 i = 0; i < dh; ++i) Roster_AddMajorPlayer(club, 0);
  for (i32 i = 0; i < -dh; ++i) Roster_RemoveMajorPlayer(club, 0);
  Roster_FixHealthyHitters(club);
  Roster_FixStarterCount(club);
  Roster_BalanceMinors(club);
  RosterAI_AutoLineups(club, 0);
  RosterAI_AutoRotation(club);
  if (!outer) return;
  // Only the outermost fix gets here. It clears the bits of all clubs, including those that nested
  // fixes have set and left.
  sFixRunning = 0;
  LogFix(club);
}

void Roster_AddMajorPlayer(i32 club, int pitcher) {
  const i32 code = pitcher ? (HealthyMajorStarters(club) < 6 ? ROSTER_CODE_RELIEVER : ROSTER_CODE_STARTER)
                           : Roster_FindThinnestPosition(club);
  // Four sources are tried, and the first that yields a player ends the search: the club's minors
  // at the wanted code, free agents at that code, any minor leaguer of the kind, then the first
  // free agent of the kind.
  if (PlayerRecord* m = Roster_FindBestMinorAtCode(code, club)) {
    Roster_PromotePlayer(m, 1);
    return;
  }
  if (PlayerRecord* f = FreeAgent_ChooseForTeam(code, club)) {
    Sign(f, club, 1);
    return;
  }
  if (PlayerRecord* m = Roster_FindBestMinorOfKind(club, pitcher)) {
    Roster_PromotePlayer(m, 1);
    return;
  }
  if (PlayerRecord* f = FirstFreeAgent(pitcher)) Sign(f, club, 1);
}

i32 Roster_FindThinnestPosition(i32 club) {
  i32 count[10] = {};
  Roster_ForEachOfClub(club, [&](const PlayerRecord* r) {
    const i32 p = PR_GetI8(r, PR_POSITION);
    if (Roster_IsActiveMajor(r) && p >= 2 && p <= 9) ++count[p];
  });
  i32 best = 2;
  for (i32 p = 2; p <= 9; ++p) {
    // A position nobody covers wins at once, the lowest number first.
    if (count[p] == 0) return p;
    // A position with fewer players takes the lead outright. On a tie the later position takes it
    // in 79 of 100 draws, so each tie also uses up a number of gRandSecond.
    if (p == 2 || count[p] < count[best]) {
      best = p;
    } else if (count[p] == count[best] && Rand_Int(&gRandSecond) % 100 >= 21) {
      best = p;
    }
  }
  return best;
}

// Sends the least valuable player down when releasing him would not be costly. Otherwise it weighs
// paying for his release against sending down a cheaper player in his place.
void Roster_RemoveMajorPlayer(i32 club, int pitcher) {
  PlayerRecord* w = Roster_FindLeastValuable(club, 1, pitcher, 1, 1);
  if (!w) return;
  if (!Contract_IsCostlyRelease(w)) {
    Roster_DemotePlayer(w, 1, 1);
    return;
  }
  PlayerRecord* a = Roster_FindLeastValuableCheap(club, 1, pitcher);
  const f32 c = Contract_ReleaseCost(w);
  // The dearer the release, the smaller the factor, and the sooner the cheaper player goes down
  // instead.
  const f32 k = c <= 10.0f ? 0.9f : c <= 20.0f ? 0.85f : c <= 50.0f ? 0.8f : 0.5f;
  if (!a || !Payroll_IsActive()) {
    ReleaseWithCost(w);
    return;
  }
  // With no budget left the release cannot be paid for, so the cheaper player goes down whatever
  // the ratings say.
  if (Payroll_GetBudgetBalance(TeamDB_GetTeam(club), 0) <= 0) {
    Roster_DemotePlayer(a, 1, 1);
    return;
  }
  // Take a cheaper player rated 80 and a costly one rated 60. At a release cost of 15 the test is
  // 80 * 0.85 = 68 against 60, and the costly one is released; at a cost of 60 it is 40 against
  // 60, and the cheaper one is sent down.
  if (static_cast<f32>(PR_GetU8(a, PR_OVERALL)) * k < static_cast<f32>(PR_GetU8(w, PR_OVERALL)))
    Roster_DemotePlayer(a, 1, 1);
  else
    ReleaseWithCost(w);
}

void Roster_FixHealthyHitters(i32 club) {
  i32 n = Roster_CountOfClub(
      club, [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && !PR_IsPitcher(r) && !Roster_IsHurt(r); });
  while (n < HEALTHY_HITTERS) {
    PlayerRecord* hurt = Injury_FindLongestHurtHitter(club);
    if (!hurt) break;
    Roster_PlaceOnDisabledList(hurt, 15, Franchise_GetCurrentDate());
    // Each placement counts as one step without a new count, so ten healthy hitters lead to at
    // most two placements.
    ++n;
  }
}

void Roster_FixStarterCount(i32 club) {
  // Counts starters on any roster, hurt and disabled ones too. Twelve starters mean passes for 12,
  // 11 and 10, which leaves nine.
  const i32 starters = Roster_CountOfClub(club, Roster_IsStarter);
  for (i32 s = starters; s >= 10; --s) Roster_ReleaseWorstStarter(club);
  // Counted only after the releases, since those may have taken a healthy starter off the major
  // roster.
  for (i32 h = HealthyMajorStarters(club); h < 5; ++h) Roster_AddStarter(club);
}

void Roster_AddStarter(i32 club) {
  PlayerRecord* f = FreeAgent_ChooseForTeam(ROSTER_CODE_STARTER, club);
  // The free agent's scouted overall is the mark to beat, so a minor leaguer who only equals it is
  // passed over.
  i32 best = f ? Scout_GetOverall(club, f) : 0;
  PlayerRecord* minor = nullptr;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (!Roster_IsActiveMinor(r) || !Roster_IsStarter(r)) return;
    const i32 o = Scout_GetOverall(club, r);
    if (o > best) minor = r, best = o;
  });
  if (!minor && f) {
    Sign(f, club, 1);
  } else if (minor) {
    // When the club's own starter wins, the free agent is still signed for the minors while the
    // club has fewer than eight starters in all.
    if (f && Roster_CountOfClub(club, Roster_IsStarter) < 8) Sign(f, club, 0);
    Roster_PromotePlayer(minor, 1);
  } else {
    PlayerRecord* other = FreeAgent_ChooseForTeam(ROSTER_CODE_RELIEVER, club);
    if (!other) other = FreeAgent_ChooseForTeam(ROSTER_CODE_CLOSER, club);
    // Returns before the send-down below, so a club that found no pitcher does not lose one as
    // well.
    if (!other) return;
    Sign(other, club, 1);
  }
  // One pitcher has come in, so one goes down to even it out: the worst reliever, or the worst
  // closer when the active roster has no reliever.
  const bool hasReliever =
      Roster_CountOfClub(club, [](const PlayerRecord* r) { return Roster_IsActiveMajor(r) && Roster_FitsCode(r, 0); }) > 0;
  if (PlayerRecord* down = Roster_FindWorstAtPosition(club, hasReliever ? ROSTER_CODE_RELIEVER : ROSTER_CODE_CLOSER))
    Roster_DemotePlayer(down, 1, 1);
}

void Roster_ReleaseWorstStarter(i32 club) {
  PlayerRecord* worst = nullptr;
  i32 worstOverall = 0;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (!Roster_IsStarter(r)) return;
    const i32 o = Scout_GetOverall(club, r);
    if (!worst || o < worstOverall) worst = r, worstOverall = o;
  });
  if (!worst) return;
  // Asked before the release changes his record; only a major leaguer's place has to be filled
  // again.
  const bool wasMajor = Roster_IsMajor(worst);
  Release(worst);
  if (!wasMajor) return;
  if (PlayerRecord* m = Roster_FindBestMinorOfKind(club, 1))
    Roster_PromotePlayer(m, 0);
  else if (PlayerRecord* f = FreeAgent_ChooseForTeam(ROSTER_CODE_RELIEVER, club))
    Sign(f, club, 1);
}

void Roster_BalanceMinors(i32 club) {
  const i32 n = Roster_CountOfClub(club, Roster_IsActiveMinor);
  i32 p = Roster_CountOfClub(club, [](const PlayerRecord* r) { return Roster_IsActiveMinor(r) && PR_IsPitcher(r); });
  i32 h = n - p;
  for (i32 i = 0; i < n - 18; ++i) {
    // Pitchers go first until three are left, then hitters. With 21 players, 5 of them pitchers,
    // two pitchers and then one hitter are released.
    if (p < 4) {
      Roster_ReleaseWorstMinor(club, 0);
      --h;
    } else {
      Roster_ReleaseWorstMinor(club, 1);
      --p;
    }
  }
  // Counted again because a release pass may have found nobody, while p and h moved on all the
  // same.
  const i32 now = Roster_CountOfClub(club, Roster_IsActiveMinor);
  for (i32 i = 0; i < 8 - now; ++i) {
    // Five players, one of them a pitcher, need three more: two pitchers, then one hitter.
    if (p < 3) {
      CpuGM_SignBestFreeAgent(club, 1);
      ++p;
    } else {
      CpuGM_SignBestFreeAgent(club, 0);
      ++h;
    }
  }
  // The total alone does not ensure three of each kind: eight pitchers and one hitter need no
  // filling up to 8, yet two hitters are signed here.
  for (; p < 3; ++p) CpuGM_SignBestFreeAgent(club, 1);
  for (; h < 3; ++h) CpuGM_SignBestFreeAgent(club, 0);
}

void Roster_ReleaseWorstMinor(i32 club, int pitcher) {
  if (PlayerRecord* r = Roster_FindLeastValuable(club, 0, pitcher, 0, 0)) Release(r);
}

void CpuGM_SignBestFreeAgent(i32 club, int pitcher) {
  if (PlayerRecord* r = CpuGM_PickFreeAgentForMinors(club, pitcher)) Sign(r, club, 0);
}

PlayerRecord* CpuGM_PickFreeAgentForMinors(i32 club, int pitcher) {
  // Without an active payroll 999 stands in for the balance, so a worth of up to 499 passes the
  // half-budget test below.
  const i32 budget = Payroll_IsActive() ? Payroll_GetBudgetBalance(TeamDB_GetTeam(club), 0) : 999;
  const bool user = club == Franchise_GetUserTeam();
  PlayerRecord* best = nullptr;
  i32 bestScore = -1;
  Roster_ForEachOfClub(-1, [&](PlayerRecord* r) {
    if (PR_IsPitcher(r) != (pitcher != 0)) return;
    const i32 q = Scout_GetPotential(club, r);
    const i32 w = PR_GetI16(r, PR_WORTH);
    i32 score;
    // For a club the user does not run, a player worth at most half the balance scores his
    // potential plus 100; the rest score potential per worth. With a balance of 40, potential 60
    // at worth 20 scores 160, while potential 90 at worth 24 scores 180 / 24 = 7. The user's club
    // ranks everyone the second way.
    if (w <= budget / 2 && !user)
      score = q + 100;
    else
      score = w > 0 ? 2 * q / w : q;
    // Equal scores keep the player who comes first in view order.
    if (score > bestScore) best = r, bestScore = score;
  });
  return best;
}
