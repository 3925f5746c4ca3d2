// The search with which a club puts a trade together: a target of another
// club that fits one of four aims (perhaps with one or two of his club's
// minor-leaguers), and up to four of its own players whose value comes
// close to what it asks without costing it its team rating.
#include "base/list.h"
#include "base/mem.h"
#include "base/rand.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "league/ratings.h"
#include "roster/lineup.h"
#include "roster/progress.h"
#include "roster/roster_moves.h"
#include "roster/roster_local.h"
#include "roster/team_rating.h"
#include "roster/trade.h"
#include "roster/trade_local.h"
#include "season/team_assessment.h"
#include "sound/sound.h"

namespace {

constexpr f32 STEP = 1.0f / 60.0f;
constexpr i32 TARGET_HEAP_SIZE = 50;
constexpr i32 TARGETS_PER_WALK = 16;     // kinds 0-2: per code or pass
constexpr i32 TARGETS_PER_POSITION = 6;  // kind 3
constexpr i32 PASSES = 3;                // kinds 1 and 2
constexpr i32 FEWEST_TARGETS = 4;
constexpr i32 KEEP_CHANCE = 71;          // percent: a throw-in or an offer node is taken
constexpr i32 WEAKEST_CODES_WANTED = 3;
constexpr i32 WEAKEST_CODES_OFFERED = 5;
constexpr i32 ROLE_CODES = 11;           // -1 .. 9

// The code query, patched before each hand-out.
StatQuery sCodeQuery[] = {{Q_POSITION, 0}, {QUERY_END, 0}};

i32 Draw() { return Rand_Int(&gRandSecond); }
f32 DrawFloat() { return Rand_Float(&gRandSecond); }
i32 TeamOf(const PlayerRecord* r) { return PR_GetI8(r, PR_TEAM); }
bool HasClub(const PlayerRecord* r) { return TeamOf(r) >= 0 && TeamOf(r) < 30; }

// A player's level in an area, as the area search compares two players.
i32 AreaMix(const PlayerRecord* r, i32 area) {
  if (!r) return 0;
  switch (area) {
    case 0: return static_cast<i32>(0.3 * PR_GetI8(r, PR_POWER_VS_L) + 0.7 * PR_GetI8(r, PR_POWER_VS_R));
    case 1: return static_cast<i32>(0.3 * PR_GetI8(r, PR_CONTACT_VS_L) + 0.7 * PR_GetI8(r, PR_CONTACT_VS_R));
    case 2: return PR_GetI8(r, PR_BAT_RATING_2);
    case 3: return Rating_PlayerFielding(r);
    default: return 0;
  }
}

// Whether an offered player is strong in the weak area the club trades to
// mend (so it would keep him).
bool StrongInArea(const PlayerRecord* r, i32 area, i32 level) {
  switch (area) {
    case 0:
    case 1: {
      const i32 kind = area == 0 ? 1 : 0;
      const f32 mix = 0.75f * static_cast<f32>(StatsDB_GetAdjustedRating(r, kind, 1, 0, 0)) +
                      0.25f * static_cast<f32>(StatsDB_GetAdjustedRating(r, kind, 0, 0, 0));
      return mix >= static_cast<f32>(level + 5);
    }
    case 2: return StatsDB_GetAdjustedRating(r, 2, 1, 0, 0) >= level + 5;
    case 3: return Rating_PlayerFielding(r) >= level + 5;
    default: return false;
  }
}

// The club's position codes -1..9, weakest first: (code, its rating).
i32 WeakestCodes(i32 club, i32* codes, i32* ratings, i32 wanted) {
  SortHeap* roles = SortHeap_Create(ROLE_CODES);
  Rating_QueueRoleNeeds(club, roles, 1);
  i32 n = 0;
  while (n < wanted) {
    const SortHeapNode* node = SortHeap_PopMax(roles);
    if (!node) break;
    codes[n] = static_cast<i32>(node->b);
    ratings[n] = 100 - node->key;
    ++n;
  }
  return n;
}

// Walks a query over the current view in its order until f answers false.
template <class F>
void Walk(const StatQuery* query, F f) {
  if (!query) return;
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0); s; s = StatsDB_NextMatch(s, query, 0))
    if (!f(StatsDB_SlotRecord(s))) return;
}

void Insert(SortHeap* heap, i32 key, const PlayerRecord* r, i32 value) {
  SortHeap_Insert(heap, key, Lineup_RefOf(r), static_cast<u32>(value));
}

void GatherNeeds(i32 club, SortHeap* heap) {
  i32 codes[WEAKEST_CODES_WANTED], ratings[WEAKEST_CODES_WANTED];
  const i32 n = WeakestCodes(club, codes, ratings, WEAKEST_CODES_WANTED);
  for (i32 c = 0; c < n; ++c) {
    i32 taken = 0;
    Walk(Trade_QueryForCode(codes[c]), [&](PlayerRecord* r) {
      if (TeamOf(r) == club) return false;
      if (!HasClub(r)) return true;
      if (Draw() % 100 < PR_GetI8(r, PR_TEAM_MOOD_A)) return true;  // his club holds on to him
      const i32 scouted = Scout_EstimateOverallForTeam(club, r);
      const i32 value = Trade_GetPlayerValue(r, club);
      const i32 key = scouted - ratings[c] + static_cast<i32>(-8.0f + 16.0f * DrawFloat());
      if (key < 0) return false;
      Insert(heap, key, r, value);
      return ++taken < TARGETS_PER_WALK;
    });
  }
}

void GatherArea(i32 club, SortHeap* heap, i32 area) {
  for (i32 position = 2; position <= 9; ++position) {
    const PlayerRecord* own = RosterAI_PlayerForPosition(club, position);
    const i32 ownScouted = own ? Scout_EstimateOverallForTeam(club, own) : 0;
    const i32 ownMix = AreaMix(own, area);
    i32 taken = 0;
    Walk(Trade_QueryForCode(position), [&](PlayerRecord* r) {
      if (TeamOf(r) == club) return false;
      if (!HasClub(r)) return true;
      if (Scout_EstimateOverallForTeam(club, r) < ownScouted) return true;
      const i32 mix = AreaMix(r, area);
      if (static_cast<f64>(mix) > 1.15 * static_cast<f64>(ownMix)) {
        Insert(heap, mix - ownMix, r, Trade_GetPlayerValue(r, club));
        if (++taken >= TARGETS_PER_POSITION) return false;
      }
      return true;
    });
  }
}

void GatherMoney(i32 club, SortHeap* heap) {
  const i32 averageSalary = Payroll_GetAverageSalary(club);
  for (i32 pass = 0; pass < PASSES; ++pass) {
    i32 taken = 0;
    Walk(Trade_QueryForCode(Draw() % 12 - 1), [&](PlayerRecord* r) {
      if (TeamOf(r) == club || PR_GetI16(r, PR_SALARY) > averageSalary || !HasClub(r)) return true;
      const i32 overpay = Payroll_GetOverpay(r, 0);
      if (overpay > 0) return true;
      Insert(heap, -overpay + static_cast<i32>(-3.0f + 6.0f * DrawFloat()), r, Trade_GetPlayerValue(r, club));
      return ++taken < TARGETS_PER_WALK;
    });
  }
}

void GatherYouth(i32 club, SortHeap* heap) {
  const i32 averageAge = Roster_GetAverageAge(club);
  for (i32 pass = 0; pass < PASSES; ++pass) {
    i32 taken = 0;
    Walk(Trade_QueryForCode(Draw() % 12 - 1), [&](PlayerRecord* r) {
      if (TeamOf(r) == club || PR_GetI8(r, PR_AGE) > averageAge || !HasClub(r)) return true;
      const i32 key =
          Scout_GetPotential(club, r) - PR_GetI8(r, PR_AGE) + static_cast<i32>(-8.0f + 16.0f * DrawFloat());
      Insert(heap, key, r, Trade_GetPlayerValue(r, club));
      return ++taken < TARGETS_PER_WALK;
    });
  }
}

// Whether the current view already stands in the order a sort by the
// user's scout's overall gives (highest first, then the higher id): the
// sort's order is total, so sorting again would change nothing.
bool InScoutedOrder() {
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->first || !v->last) return true;
  i32 lastValue = 0, lastId = 0;
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_GetSlotRecord(v, s);
    const i32 value = StatsDB_GetPlayerField(r, StatField::SCOUTED_OVERALL), id = PR_GetI16(r, PR_PLAYER_ID);
    if (s != v->first && (value > lastValue || (value == lastValue && id > lastId))) return false;
    lastValue = value;
    lastId = id;
  }
  return true;
}

i32 Worth(i32 value, i32 baseline) { return value > baseline ? 2 * (value - baseline) : 0; }

// The club's players (any roster) and how many there are.
i32 ClubSize(i32 club) {
  return Roster_CountOfClub(club, [](const PlayerRecord*) { return true; });
}

// Runs the search in the league view, whatever view is current, and puts
// the current view back.
class LeagueViewScope {
 public:
  LeagueViewScope() : previous_(StatsDB_GetCurrentView()) { StatsDB_SetCurrentView(StatsDB_GetLeagueView()); }
  ~LeagueViewScope() { StatsDB_SetCurrentView(previous_); }
  LeagueViewScope(const LeagueViewScope&) = delete;
  LeagueViewScope& operator=(const LeagueViewScope&) = delete;

 private:
  StatsView* previous_;
};

// The heaps and nodes of one search come from the game heap inside one
// mark, popped on every way out.
class MarkScope {
 public:
  MarkScope() : mark_(Mem_PushMark()) {}
  ~MarkScope() { Mem_PopMark(mark_); }
  MarkScope(const MarkScope&) = delete;
  MarkScope& operator=(const MarkScope&) = delete;

 private:
  int mark_;
};

}  // namespace

i32 Trade_OfferHeapCapacity(i32 club) {
  const i32 size = ClubSize(club);
  return size > TARGET_HEAP_SIZE ? size : TARGET_HEAP_SIZE;
}

const StatQuery* Trade_QueryForCode(i32 code) {
  if (code < -1 || code > 10) return nullptr;
  if (code >= 2)
    sCodeQuery[0] = StatQuery{Q_POSITION, code};
  else
    sCodeQuery[0] = StatQuery{Q_ROLE, code == 1 ? 1 : code == 0 ? 2 : 3};
  return sCodeQuery;
}

i32 Trade_ListHasPosition(PlayerRecord* const* list, i32 position) {
  for (i32 i = 0; i < TRADE_LIST_MAX && list[i]; ++i)
    if (PR_GetI8(list[i], PR_POSITION) == position) return 1;
  return 0;
}

i32 Trade_PickSuggestionKind(i32) { return Draw() & 1 ? TRADE_KIND_AREA : TRADE_KIND_NEED; }

i32 Trade_GetTeamAreaRating(i32 club, i32 area, i32 averages) {
  switch (area) {
    case 0: return averages ? Rating_TeamBattingAverage(club, 1) : Rating_GetTeamHittingValue(club, 1, 0, 0);
    case 1: return averages ? Rating_TeamBattingAverage(club, 0) : Rating_GetTeamHittingValue(club, 0, 0, 0);
    case 2: return averages ? Rating_TeamBattingAverage(club, 2) : Rating_GetTeamHittingValue(club, 2, 0, 0);
    case 3: return averages ? Rating_TeamFieldingAverage(club) : Rating_GetTeamDefenceValue(club);
    default: return 0;
  }
}

void Trade_GatherTargets(i32 club, i32 kind, SortHeap* heap, i32 area) {
  // Best first as the user's scout sees them; the walks that stop at the
  // club's own first player find only those better than its best. A view
  // still in that order (the searches of one day follow each other) is not
  // sorted again.
  if (!InScoutedOrder()) StatsDB_SortByField(StatField::SCOUTED_OVERALL);
  switch (kind) {
    case TRADE_KIND_NEED: GatherNeeds(club, heap); break;
    case TRADE_KIND_MONEY: GatherMoney(club, heap); break;
    case TRADE_KIND_YOUTH: GatherYouth(club, heap); break;
    case TRADE_KIND_AREA: GatherArea(club, heap, area); break;
    default: break;
  }
}

i32 Trade_PickTarget(i32 club, SortHeap* heap, PlayerRecord** wanted, i32* key, i32* wantedCount) {
  const i32 baseline = Trade_GetValueBaseline();
  const i32 third = SortHeap_GetCount(heap) / 3;
  const i32 skipped = third > 0 ? Draw() % third : 0;
  for (i32 i = 0; i < skipped; ++i) SortHeap_PopMax(heap);
  const SortHeapNode* node = SortHeap_PopMax(heap);
  for (i32 i = 0; i < TRADE_LIST_MAX; ++i) wanted[i] = nullptr;
  *wantedCount = 0;
  if (!node) return 0;
  PlayerRecord* target = Lineup_ResolveRef(node->a);
  wanted[0] = target;
  *key = node->key;
  i32 asked = Worth(static_cast<i32>(node->b), baseline);

  // Throw-ins: the target club's active minor-leaguers, in view order,
  // filling the places from the last down.
  i32 count = Draw() % 3 + 1;
  i32 place = count - 1;
  if (place > 0 && target) {
    Roster_ForEachOfClub(TeamOf(target), [&](PlayerRecord* r) {
      if (place < 1 || r == target || !Roster_IsActiveMinor(r)) return;
      if (Draw() % 100 >= KEEP_CHANCE) return;
      wanted[place--] = r;
      asked += Worth(Trade_GetPlayerValue(r, club), baseline);
    });
    if (place >= 1) {
      // Too few minor-leaguers: the target goes alone.
      count = 1;
      for (i32 i = 1; i < TRADE_LIST_MAX; ++i) wanted[i] = nullptr;
    }
  }
  *wantedCount = target ? count : 0;
  return asked;
}

void Trade_GatherOwnOffers(i32 club, i32 kind, PlayerRecord* wanted, SortHeap* heap) {
  const i32 r0 = Rating_GetTeamRating(RATING_TEAM_OVERALL, club, 1);
  switch (kind) {
    case TRADE_KIND_NEED:
    case TRADE_KIND_AREA: {
      i32 codes[WEAKEST_CODES_OFFERED], ratings[WEAKEST_CODES_OFFERED];
      const i32 n = wanted ? WeakestCodes(TeamOf(wanted), codes, ratings, WEAKEST_CODES_OFFERED) : 0;
      bool starters = false;
      for (i32 c = 0; c < n; ++c) {
        Rating_QueueReleaseCandidates(club, codes[c], wanted, heap, r0);
        starters = starters || codes[c] == ROSTER_CODE_STARTER;
      }
      if (kind == TRADE_KIND_AREA && !starters) Rating_QueueReleaseCandidates(club, ROSTER_CODE_STARTER, wanted, heap, r0);
      break;
    }
    case TRADE_KIND_MONEY:
      Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
        const i32 overpay = Payroll_GetOverpay(r, 0);
        if (overpay >= 0) SortHeap_Insert(heap, Trade_GetPlayerValue(r, club), Lineup_RefOf(r), static_cast<u32>(-overpay));
      });
      break;
    case TRADE_KIND_YOUTH:
      Roster_ForEachOfClub(club, [&](PlayerRecord* r) {
        SortHeap_Insert(heap, Trade_GetPlayerValue(r, club), Lineup_RefOf(r), static_cast<u32>(44 - PR_GetI8(r, PR_AGE)));
      });
      break;
    default: break;
  }
}

i32 Trade_BuildProposalInArea(i32 club, i32 kind, i32 area, i32* wantedCount, i32* offeredCount,
                              PlayerRecord** wanted, PlayerRecord** offered) {
  for (i32 i = 0; i < TRADE_LIST_MAX; ++i) wanted[i] = offered[i] = nullptr;
  *wantedCount = *offeredCount = 0;
  if (club < 0 || club >= 30) return 0;
  LeagueViewScope view;
  MarkScope mark;
  SortHeap* targets = SortHeap_Create(TARGET_HEAP_SIZE);
  // Kinds 1 and 2 offer every player of the club, who may be more than 50.
  SortHeap* offers = SortHeap_Create(Trade_OfferHeapCapacity(club));

  i32 level = 0;
  if (kind == TRADE_KIND_AREA) {
    if (area < 0 || area >= TRADE_AREA_COUNT) return 0;
    level = Trade_GetTeamAreaRating(club, area, 0);
  }
  Trade_GatherTargets(club, kind, targets, area);
  Audio_Update(STEP);
  if (SortHeap_GetCount(targets) < FEWEST_TARGETS) return 0;
  i32 key = 0, count = 0;
  const i32 baseline = Trade_GetValueBaseline();
  const i32 asked = Trade_PickTarget(club, targets, wanted, &key, &count);
  PlayerRecord* target = wanted[0];
  if (!target || asked < baseline) return 0;
  Audio_Update(STEP);
  Trade_GatherOwnOffers(club, kind, target, offers);
  Audio_Update(STEP);

  const i32 low = static_cast<i32>(0.88 * asked), high = static_cast<i32>(1.11 * asked);
  const f64 floor = 0.98 * Rating_GetTeamRating(RATING_TEAM_OVERALL, club, 1);
  const i32 targetTeam = TeamOf(target);
  const i32 targetRole = PR_GetI8(target, PR_STAFF_ROLE);
  const i32 targetSlot = PR_GetI8(target, PR_ROTATION_SLOT);

  i32 placed = 0, value = 0;
  if (kind == TRADE_KIND_AREA) {
    if (PlayerRecord* own = RosterAI_PlayerForPosition(club, PR_GetI8(target, PR_POSITION))) {
      offered[placed++] = own;
      value += Worth(Trade_GetPlayerValue(own, club), baseline);
    }
  }
  while (value < low && placed < TRADE_LIST_MAX) {
    const SortHeapNode* node = SortHeap_PopMax(offers);
    if (!node) return 0;
    PlayerRecord* candidate = Lineup_ResolveRef(node->a);
    if (!candidate) continue;
    if (Draw() % 100 >= KEEP_CHANCE) continue;
    const i32 position = PR_GetI8(candidate, PR_POSITION);
    if (position != 1 && Trade_ListHasPosition(offered, position)) continue;
    if (kind == TRADE_KIND_AREA && StrongInArea(candidate, area, level)) continue;
    const i32 candidateValue = node->key;
    if (value + 2 * (candidateValue - baseline) > high) continue;
    // The club as it would be with the target and without the offer.
    StatsDB_SetPlayerTeam(target, club, 0);
    const i32 without = Rating_TeamOverallWithout(club, offered, candidate);
    StatsDB_SetPlayerTeam(target, targetTeam, 0);
    PR_SetI8(target, PR_STAFF_ROLE, targetRole);
    PR_SetI8(target, PR_ROTATION_SLOT, targetSlot);
    if (static_cast<f64>(without) < floor) continue;
    offered[placed++] = candidate;
    value += Worth(candidateValue, baseline);
  }
  *wantedCount = count;
  *offeredCount = placed;
  return 1;
}

i32 Trade_BuildProposal(i32 club, i32 kind, i32* wantedCount, i32* offeredCount, PlayerRecord** wanted,
                        PlayerRecord** offered) {
  const i32 area = kind == TRADE_KIND_AREA ? Season_AssessTeamWeaknesses(club) : -1;
  return Trade_BuildProposalInArea(club, kind, area, wantedCount, offeredCount, wanted, offered);
}
