// The searches of the roster moves: whom to call up for a position, whom to
// send down or drop, and who takes a leaving player's lineup place. Each
// walks the current view in its order; the first of equals wins.
#include "franchise/franchise_lists.h"
#include "franchise/scout_estimate.h"
#include "roster/lineup.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_variant.h"
#include "roster/roster_local.h"
#include "roster/roster_moves.h"
#include "season/contract.h"
#include "season/season.h"

namespace {

// Position groups of the call-up search, by primary position byte.
enum Group : u8 { GROUP_NONE, GROUP_PITCHERS, GROUP_EXACT, GROUP_INFIELD, GROUP_OUTFIELD, GROUP_ANYONE };

// The code matters only for the exact group; the others go by fixed ranges. The infield range
// starts at 2 and so takes in catchers, and the last group includes pitchers, so a search for a
// fielder can end with one.
bool InGroup(const PlayerRecord* r, Group g, i32 code) {
  const i32 p = PR_GetI8(r, PR_POSITION);
  switch (g) {
    case GROUP_PITCHERS: return p == 1;
    case GROUP_EXACT: return p == code;
    case GROUP_INFIELD: return p >= 2 && p <= 6;
    case GROUP_OUTFIELD: return p >= 7 && p <= 9;
    case GROUP_ANYONE: return p >= 1 && p <= 10;
    default: return false;
  }
}

// The groups searched for a code, in order (code 0 searches none).
struct GroupOrder {
  Group g[4];
};
// Groups run from closest fit to widest. Code 8 tries players listed at 8, then 7 to 9, then 2 to
// 6, then anyone; a designated hitter also falls back on outfielders before infielders.
GroupOrder GroupsFor(i32 code) {
  if (code == 1) return {{GROUP_PITCHERS, GROUP_ANYONE, GROUP_NONE, GROUP_NONE}};
  if (code >= 2 && code <= 6) return {{GROUP_EXACT, GROUP_INFIELD, GROUP_OUTFIELD, GROUP_ANYONE}};
  if (code >= 7 && code <= 10) return {{GROUP_EXACT, GROUP_OUTFIELD, GROUP_INFIELD, GROUP_ANYONE}};
  return {{GROUP_NONE, GROUP_NONE, GROUP_NONE, GROUP_NONE}};
}

// The club's side in the current game (0 when it is not playing).
i32 GameSide(i32 club) { return Lineup_GetTeam(1) == club ? 1 : 0; }

// The value the least-valuable searches compare.
i32 Value(i32 club, const PlayerRecord* r, int majors, int contract) {
  // Minor-leaguers are judged by potential, and the contract flag has no effect on them.
  if (!majors) return Scout_GetPotential(club, r);
  const i32 overall = Scout_GetOverall(club, r);
  if (!contract || !Season_GetRecord()) return overall;
  // Shifts the overall by this byte, doubly so for a costly contract when it is not negative. With
  // overall 80, a value of 50 gives 90, or 100 if costly, and -50 gives 70 either way.
  const i32 b = PR_GetI8(r, PR_TEAM_MOOD_A);
  const f32 w = b >= 0 && Contract_IsCostlyRelease(r) ? 2.0f : 1.0f;
  const f32 f = 1.0f + w * static_cast<f32>(b) / 400.0f;
  return static_cast<i32>(f * static_cast<f32>(overall));
}

bool OnRoster(const PlayerRecord* r, int majors) { return majors ? Roster_IsActiveMajor(r) : Roster_IsActiveMinor(r); }

// The lowest value (strictly, first of equals) over the pool of the kind.
template <class V>
PlayerRecord* LowestOfKind(i32 club, int majors, int pitchers, int skipHurt, V value) {
  PlayerRecord* best = nullptr;
  i32 bestValue = 0;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (!OnRoster(r, majors) || PR_IsPitcher(r) != (pitchers != 0)) return;
    if (skipHurt && (Roster_IsHurt(r) || Roster_IsOnDL(r))) return;
    i32 v;
    // The callback may refuse a player, which keeps him out of the comparison altogether.
    if (!value(r, &v)) return;
    // The null test lets the first candidate in whatever his value; after that only a strictly
    // lower one replaces him.
    if (!best || v < bestValue) best = r, bestValue = v;
  });
  return best;
}

// The highest scouted overall (strictly above 0 and every earlier one).
template <class P>
PlayerRecord* BestMinor(i32 club, P test) {
  PlayerRecord* best = nullptr;
  i32 bestOverall = 0;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (!Roster_IsActiveMinor(r) || !test(r)) return;
    const i32 o = Scout_GetOverall(club, r);
    if (o > bestOverall) best = r, bestOverall = o;
  });
  return best;
}

}  // namespace

// Takes dh before rightHanded, the reverse of the replacement search's parameters; both are plain
// ints, so a mix-up would compile.
bool Roster_IsPositionHeld(const PlayerRecord* r, int dh, int rightHanded) {
  return LineupVariant_GetPosition(r, dh, rightHanded) > 0;
}

PlayerRecord* Roster_FindLineupReplacement(const PlayerRecord* player, i32 position, int rightHanded, int dh) {
  const i32 club = PR_GetI8(player, PR_TEAM);
  const i32 id = Roster_Id(player);
  PlayerRecord* best = nullptr;
  f32 bestScore = 0.0f;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (!Roster_IsActiveMajor(r) || PR_IsPitcher(r) || Roster_IsHurt(r) || Roster_Id(r) == id) return;
    // Someone already placed in this variant cannot take a second position there; places in other
    // variants do not matter.
    if (Roster_IsPositionHeld(r, dh, rightHanded)) return;
    const f32 s = RosterAI_ScorePosition(r, position, rightHanded, 0);
    // The first candidate is accepted at any score, so a zero or negative score still yields a
    // replacement.
    if (!best || s > bestScore) best = r, bestScore = s;
  });
  return best;
}

PlayerRecord* Roster_FindBestForPosition(i32 club, i32 code, int bench) {
  const i32 side = GameSide(club);
  const StatQuery unused[] = {{QUERY_NOT_YET_USED, side}, {QUERY_END, 0}};
  auto inPool = [&](const PlayerRecord* r) {
    if (Roster_IsHurt(r)) return false;
    // Without bench the pool is the active minors. With bench it is the active majors that also
    // match the not-yet-used query for the club's side.
    if (!bench) return Roster_IsActiveMinor(r);
    return Roster_IsActiveMajor(r) && StatsDB_MatchQuery(r, unused) != 0;
  };
  // The first group with a healthy candidate settles it, without comparing across groups: an exact
  // match with overall 50 is chosen over an infielder with 80. Closer and reliever codes have no
  // groups and return null.
  for (Group g : GroupsFor(code).g) {
    if (g == GROUP_NONE) break;
    PlayerRecord* best = Roster_BestOfClub(
        club, [&](const PlayerRecord* r) { return inPool(r) && InGroup(r, g, code); },
        [club](const PlayerRecord* r) { return Scout_GetOverall(club, r); });
    if (best) return best;
  }
  return nullptr;
}

PlayerRecord* Roster_FindDemotionCandidate(i32 club, i32 position) {
  i32 count[11] = {};
  PlayerRecord* lowest[11] = {};
  i32 lowestOverall[11] = {};
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (!Roster_IsActiveMajor(r)) return;
    const i32 p = PR_GetI8(r, PR_POSITION);
    if (p < 1 || p > 10) return;
    // Starters are counted towards their position but are never candidates, so a position can have
    // a count and still no lowest player.
    ++count[p];
    if (Roster_IsStarter(r)) return;
    const i32 o = Scout_GetOverall(club, r);
    if (!lowest[p] || o < lowestOverall[p]) lowest[p] = r, lowestOverall[p] = o;
  });
  // Nine pitchers, no designated hitter and one player at each other position are the least to
  // keep.
  auto minimum = [](i32 p) { return p == 1 ? 9 : p == 10 ? 0 : 1; };
  if (position >= 1 && position <= 10 && count[position] >= minimum(position)) return lowest[position];
  // Strictly above the minimum here, so that one can leave without falling below it: 9 pitchers
  // are kept, while 10 allow one to go. Positions are tried in ascending order, pitchers first.
  for (i32 p = 1; p <= 9; ++p)
    if (count[p] > minimum(p)) return lowest[p];
  // Last resort when no position has a surplus: the lowest-rated outfielder, with the lower
  // position number winning a tie.
  PlayerRecord* pick = nullptr;
  for (i32 p = 7; p <= 9; ++p)
    if (lowest[p] && (!pick || lowestOverall[p] < Scout_GetOverall(club, pick))) pick = lowest[p];
  return pick;
}

PlayerRecord* Roster_FindLeastValuable(i32 club, int majors, int pitchers, int skipHurt, int contract) {
  return LowestOfKind(club, majors, pitchers, skipHurt, [&](const PlayerRecord* r, i32* v) {
    *v = Value(club, r, majors, contract);
    return true;
  });
}

PlayerRecord* Roster_FindLeastValuableCheap(i32 club, int majors, int pitchers) {
  return LowestOfKind(club, majors, pitchers, 0, [&](const PlayerRecord* r, i32* v) {
    // Costly releases are excluded outright, so the result can be null although the club has
    // players of this kind.
    if (Contract_IsCostlyRelease(r)) return false;
    *v = Value(club, r, majors, 0);
    return true;
  });
}

PlayerRecord* Roster_FindCheapestToDrop(i32 club, int majors, int pitchers) {
  // A costly release adds 200 to the value: a costly player worth 40 compares as 240 and loses to
  // a cheap one worth 60. He is still returned when nobody else is there.
  return LowestOfKind(club, majors, pitchers, 0, [&](const PlayerRecord* r, i32* v) {
    *v = Value(club, r, majors, 0) + (Contract_IsCostlyRelease(r) ? 200 : 0);
    return true;
  });
}

// Hurt players are not skipped, and the code may also name closers or relievers, since the fit
// test decides.
PlayerRecord* Roster_FindWorstAtPosition(i32 club, i32 code) {
  PlayerRecord* worst = nullptr;
  i32 worstOverall = 0;
  Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
    if (!Roster_IsActiveMajor(r) || !Roster_FitsCode(r, code)) return;
    const i32 o = Scout_GetOverall(club, r);
    if (!worst || o < worstOverall) worst = r, worstOverall = o;
  });
  return worst;
}

// The code comes before the club here, unlike in the neighbouring searches; both are i32, so
// swapped arguments would compile unnoticed.
PlayerRecord* Roster_FindBestMinorAtCode(i32 code, i32 club) {
  return BestMinor(club, [code](const PlayerRecord* r) { return Roster_FitsCode(r, code); });
}

// Null also when every candidate is scouted at 0, because the best must be above that.
PlayerRecord* Roster_FindBestMinorOfKind(i32 club, int pitchers) {
  return BestMinor(club, [pitchers](const PlayerRecord* r) { return PR_IsPitcher(r) == (pitchers != 0); });
}
