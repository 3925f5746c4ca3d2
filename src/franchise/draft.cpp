// The player draft (draft.h): the record under its own mark, the rounds'
// orders, the computer's pick, the user's limits, the end with the clubs'
// preparation, and the minor-league draft of a season's fantasy draft.
#include "franchise/draft.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/mem.h"
#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/payroll.h"
#include "franchise/rollover.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/menus.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/lineup_builder.h"
#include "roster/lineup_checks.h"
#include "roster/roster_check.h"
#include "roster/trade.h"
#include "season/career_season_standin.h"
#include "season/season.h"

namespace {

// The position filters: the computer's roster targets (minimum, maximum),
// the labels of the list pages and the query term they filter by.
constexpr DraftPositionFilter kFilters[DRAFT_FILTER_COUNT] = {
    {1, 3, "C ", "Catchers", 196, 2},           // 0
    {1, 3, "1B", "1st Basemen", 196, 3},        // 1
    {1, 2, "2B", "2nd Basemen", 196, 4},        // 2
    {1, 3, "3B", "3rd Basemen", 196, 5},        // 3
    {1, 2, "SS", "Shortstops", 196, 6},         // 4
    {1, 2, "LF", "Left Fielders", 196, 7},      // 5
    {1, 2, "CF", "Center Fielders", 196, 8},    // 6
    {1, 2, "RF", "Right Fielders", 196, 9},     // 7
    {5, 5, "SP", "Starting Pitchers", 194, 1},  // 8
    {5, 8, "CL", "Closers", 194, 3},            // 9
    {5, 8, "RP", "Relief Pitchers", 195, 2},    // 10
    {0, 0, "P", "All Pitchers", 196, 1},        // 11
    {0, 0, "F", "All Fielders", 387, 1020},     // 12
};
// The order of the rows is a contract: Draft_PlayerInFilter maps rows 0 to 7 onto positions 2 to 9
// by arithmetic, and the computer's loops read the first eleven rows as its roster targets. Rows
// 11 and 12 are lists for display, with targets of 0.
static_assert(sizeof kFilters / sizeof kFilters[0] == DRAFT_FILTER_COUNT);

// The running draft (null: none) and the pool's mark depth and bottom with
// its mark pushed: the mark is popped only while it is still the last one
// (leaving the game mode drops the franchise's heap blocks, this one too).
DraftData* sDraft = nullptr;
int sMarkDepth = 0;
std::uintptr_t sMarkBottom = 0;
// The season preparation's next club.
i32 sPrepareTeam = 0;

const StatsView* View() { return StatsDB_GetCurrentView(); }

// Calls fn on each record of the current view in slot order. The last slot is included, hence <=,
// and a missing or empty view gives no calls.
template <typename Fn>
void ForEachPlayer(Fn fn) {
  const StatsView* v = View();
  if (!v || !v->first) return;
  for (const StatsSlot* s = v->first; s <= v->last; ++s) fn(StatsDB_SlotRecord(s));
}

// The draft reads 0 to 29 as a club, -1 as the pool of kind 1 and -3 as the pool of kind 0.
i32 Team(const PlayerRecord* p) { return PR_GetI8(p, PR_TEAM); }

// The mark is pushed before the allocation, so popping it later frees the record. Its depth and
// bottom are noted here because Draft_Release compares both before it pops. An older draft must go
// first, or its mark would stay buried under the new one.
void StartRecord(i32 kind) {
  Draft_Release();
  Mem_PushMark();
  sMarkDepth = Mem_GetCurrentPool()->markDepth;
  sMarkBottom = Mem_GetCurrentPool()->marks[sMarkDepth - 1].bottom;
  sDraft = static_cast<DraftData*>(Mem_Alloc("Draft Data", sizeof(DraftData), 0));
  std::memset(sDraft, 0, sizeof(DraftData));
  sDraft->kind = kind;
  sDraft->positionFilter = 0;
  sDraft->round = 0;
  // Round 0 with the pick already at 30 makes the first Draft_AdvancePick roll over into round 1,
  // pick 0, and draw that round's order.
  sDraft->pick = DRAFT_TEAMS;
  sDraft->autoDraft = 0;
  sDraft->complete = 0;
  sDraft->minorRound = -1;
  sDraft->skipNextTick = 1;
  sDraft->minorIntroShown = 0;
}

// How many rounds the draft runs: the minor-league draft's ten, 25 outside
// franchise mode, 35 in a franchise's first season, 5 later.
i32 RoundCount() {
  if (sDraft && sDraft->minorRound >= 0) return DRAFT_MINOR_ROUNDS;
  // These limits go into the log line only; Draft_AfterPick holds its own 25, 35 and 5 and ends
  // the draft by them, so a change of length has to be made in both places.
  if (!Franchise_IsActive()) return 25;
  return Franchise_IsFirstSeason() ? 35 : 5;
}

// Fills the row of a round numbered from 1. The caller must have a draft and keep the round within
// 1 to 35, since neither is checked here.
void NewRoundOrder(i32 round) {
  i32* order = sDraft->order[round - 1];
  if (sDraft->kind == 0) {
    // Last season's wins, fewest first; equal wins keep club-index order.
    const u8* career = Franchise_GetCareerRecord();
    // Without a career record every count stays 0 and the order is simply clubs 0 to 29.
    i32 wins[DRAFT_TEAMS] = {};
    for (i32 t = 0; t < DRAFT_TEAMS; ++t) {
      order[t] = t;
      wins[t] = career ? static_cast<i32>(ReadLE32(career + GMC_SEASON_WINS + 4u * static_cast<u32>(t))) : 0;
    }
    // A bubble sort that swaps on strictly fewer wins only, which is what keeps ties in index
    // order. Wins of 70, 60 and 70 for clubs 0, 1 and 2 give the order 1, 0, 2.
    for (i32 pass = 0; pass < DRAFT_TEAMS - 1; ++pass)
      for (i32 i = 0; i + 1 < DRAFT_TEAMS - pass; ++i)
        if (wins[order[i + 1]] < wins[order[i]]) {
          const i32 t = order[i];
          order[i] = order[i + 1];
          order[i + 1] = t;
        }
    return;
  }
  const i32 option = Season_GetDraftOrderOption();
  if (round > 1 && option == 2) {
    // Option 2 repeats the round before, whose row is round - 2 because rows start at 0.
    std::memcpy(order, sDraft->order[round - 2], sizeof(i32) * DRAFT_TEAMS);
  } else if (round > 1 && option == 3) {
    // Option 3 reverses the round before: the club picking first in round 1 picks last in round 2
    // and first again in round 3.
    for (i32 i = 0; i < DRAFT_TEAMS; ++i) order[i] = sDraft->order[round - 2][DRAFT_TEAMS - 1 - i];
  } else {
    // Option 1, the first round of options 2 and 3, and any other value: a
    // fresh random order (an unset order would give club 0 every pick).
    const f32 u1 = Rand_Float(&gRandSecond);
    const f32 u2 = Rand_Float(&gRandSecond);
    Draft_DrawRandomOrder(u1, u2, order);
  }
}

// The club's players of each filter 0..10, majors and minors.
struct FilterCounts {
  i32 majors[DRAFT_CPU_FILTERS];
  i32 minors[DRAFT_CPU_FILTERS];
};
// Counts the club in one pass over the players. Filters 0 to 10 do not overlap, so a player adds
// to one count at most.
FilterCounts CountFilters(i32 team) {
  FilterCounts c{};
  ForEachPlayer([&](const PlayerRecord* p) {
    if (Team(p) != team) return;
    const bool major = PR_GetI8(p, PR_MAJOR_ROSTER) > 0;
    for (i32 f = 0; f < DRAFT_CPU_FILTERS; ++f)
      if (Draft_PlayerInFilter(p, f)) ++(major ? c.majors : c.minors)[f];
  });
  return c;
}

// How many more players of the filter the club may take; 0 or less means full. With a maximum of 3
// catchers, one on the major roster gives 2 and four give -1. The filter must be 0 to 10, the size
// of the count arrays.
i32 NeedOf(const FilterCounts& c, i32 filter) {
  if (Draft_IsMinorLeagueMode()) return 2 - c.minors[filter];
  return kFilters[filter].maximum - c.majors[filter];
}

i32 UserTeamCount() {
  i32 n = 0;
  for (i32 t = 0; t < DRAFT_TEAMS; ++t) n += Season_GetUserSlotOfTeam(t) >= 0;
  return n;
}

i32 PlayerId(const PlayerRecord* p) { return PR_GetI16(p, PR_PLAYER_ID); }

}  // namespace

// ---- The position filters ----

const DraftPositionFilter* Draft_GetPositionFilter(i32 index) {
  return index >= 0 && index < DRAFT_FILTER_COUNT ? &kFilters[index] : nullptr;
}

// Filter 0 is position 2 and filter 7 is position 9. Each pitcher fits exactly one of filters 8 to
// 10, because any type other than S or C falls into filter 10. Filters 11 and 12 overlap the
// others and serve as whole lists.
int Draft_PlayerInFilter(const PlayerRecord* p, i32 filter) {
  if (!p) return 0;
  const i32 position = PR_GetI8(p, PR_POSITION);
  const char role = PR_GetChar(p, PR_PITCHER_TYPE);
  if (filter >= 0 && filter <= 7) return position == filter + 2;
  switch (filter) {
    case 8: return position == 1 && role == 'S';
    case 9: return position == 1 && role == 'C';
    case 10: return position == 1 && role != 'S' && role != 'C';
    case 11: return position == 1;
    case 12: return position >= 2 && position <= 9;
    default: return 0;
  }
}

// ---- Life cycle ----

void Draft_Begin(i32 kind) {
  if (kind == 1)
    ForEachPlayer([](PlayerRecord* p) {
      const i32 team = Team(p);
      // Players of team -2 and of teams from 30 up stay where they are. The rest become -1, the
      // pool that Draft_CpuPick searches for kind 1.
      if (team == -2 || team >= 30) return;
      StatsDB_SetPlayerTeam(p, -1, 1);
      StatsDB_RemoveFromActiveRoster(p);
    });
  StartRecord(kind);
  Franchise_Log("franchise draft begin kind=%d rounds=%d", kind, RoundCount());
  // Outside this case the budgets stay 0, and the salary limits are not applied to kind 0 or
  // without finances.
  if (kind == 1 && Payroll_IsActive()) {
    for (i32 t = 0; t < DRAFT_TEAMS; ++t) sDraft->budget[t] = Payroll_GetBudgetBalance(TeamDB_GetTeam(t), 0);
    DMV_ShowDialog(SYM_Intro_InitialDraft, SYM_dialog_choice, nullptr);
  }
}

DraftData* Draft_GetData() { return sDraft; }

void Draft_Detach() { sDraft = nullptr; }

// Popping the mark frees the record, so a pointer taken earlier from Draft_GetData must not be
// used afterwards. A second call does nothing, which lets several steps end the draft without
// agreeing on who does it.
void Draft_Release() {
  if (!sDraft) return;
  sDraft = nullptr;
  const MemPool* pool = Mem_GetCurrentPool();
  if (pool && pool->markDepth == sMarkDepth && pool->marks[sMarkDepth - 1].bottom == sMarkBottom) Mem_PopMark(0);
}

void Draft_End() {
  if (!sDraft) return;
  Franchise_Log("franchise draft end");
  if (Franchise_IsActive()) GMCareer_ReleaseRecyclePool();
  if (sDraft->kind == 0 && Payroll_IsActive()) {
    Draft_Release();
    return;
  }
  // The record stays alive behind this box because Draft_PrepareSeasonStep still reads its kind;
  // that step releases it after the last club.
  DMV_ShowDialog(SYM_Generic_VMU, SYM_dialog_vmu, Draft_PrepareSeasonStep);
}

// ---- Queries ----

i32 Draft_GetKind() { return sDraft ? sDraft->kind : 0; }

PlayerRecord* Draft_GetPick(i32 index, i32 round) {
  if (!sDraft || round < 1 || round > DRAFT_MAX_ROUNDS || index < 0 || index >= DRAFT_TEAMS) return nullptr;
  const i32 entry = sDraft->picks[round - 1][index];
  const StatsView* v = View();
  // Entries are table indexes plus 1, so an entry equal to the view's count is still valid and
  // names the last record.
  if (entry <= 0 || !v || static_cast<u32>(entry) > StatsDB_GetViewCount(v)) return nullptr;
  return StatsDB_GetRecordByIndex(entry - 1);
}

// Rounds from 26 on count as well, so rounds 26 to 35 of a franchise's first draft fill the minors
// although minorRound is still -1.
int Draft_IsMinorLeagueMode() { return sDraft && (sDraft->minorRound >= 0 || sDraft->round >= 26) ? 1 : 0; }

i32 Draft_GetFilterNeed(i32 team, i32 filter) {
  if (filter < 0 || filter >= DRAFT_CPU_FILTERS) return 0;
  // Each call counts the whole player table again; Draft_CpuPick counts once and asks NeedOf
  // directly.
  return NeedOf(CountFilters(team), filter);
}

// Rows are tried in table order, so a club short of both catchers and closers gets filter 0. Minor
// leaguers do not count towards the minimum.
i32 Draft_FindMostNeededFilter(i32 team) {
  const FilterCounts c = CountFilters(team);
  for (i32 f = 0; f < DRAFT_CPU_FILTERS; ++f)
    if (c.majors[f] < kFilters[f].minimum) return f;
  return -1;
}

// ---- Picks ----

void Draft_DrawRandomOrder(f32 u1, f32 u2, i32 order[DRAFT_TEAMS]) {
  // The step k is 1 to 30 and 31 is prime, so stepping modulo 31 meets every residue once before
  // any repeats. Leaving out 30 gives each of the 30 clubs one place. Draws of 0.5 and 0.5 give
  // start 15 and step 15: 15, 14, 29, 13, 28 and so on.
  i32 s = static_cast<i32>(30.0f * u1);
  if (s > 29) s = 29;  // a draw of exactly 1.0
  if (s < 0) s = 0;
  i32 k = static_cast<i32>(1.0f + 29.0f * u2);
  if (k < 1) k = 1;
  if (k > 30) k = 30;
  for (i32 i = 0; i < DRAFT_TEAMS; ++i) {
    order[i] = s;
    s += k;
    // A sum of exactly 30 is the residue to skip, so one more step is taken, which always reaches
    // 31 or more. The largest sum is 60, so one subtraction of 31 brings the value back to 0 to
    // 29.
    while (s >= 30) {
      if (s >= 31) {
        s -= 31;
        break;
      }
      s += k;
    }
  }
}

i32 Draft_AdvancePick() {
  if (!sDraft) return 0;
  if (++sDraft->pick >= DRAFT_TEAMS) {
    sDraft->pick = 0;
    const i32 round = ++sDraft->round;
    // The order table has 35 rows, so the check must come before NewRoundOrder. The round is left
    // at 36 in that case, and the club on the clock is unchanged.
    if (round > DRAFT_MAX_ROUNDS) return 0;
    if (round == 26) Payroll_ClearFreeAgentSalaries();
    NewRoundOrder(round);
  }
  sDraft->onClock = sDraft->order[sDraft->round - 1][sDraft->pick];
  Season_SetSideTeam(0, sDraft->onClock);
  return 1;
}

void Draft_CpuPick(i32 team) {
  if (!sDraft || team < 0 || team >= DRAFT_TEAMS) return;
  const i32 round = sDraft->round;
  const bool minors = Draft_IsMinorLeagueMode() != 0;
  // A cap for drafts without a budget, where salary is not meant to decide.
  i32 cap = 9999;
  if (sDraft->kind == 1 && Payroll_IsActive()) {
    const i32 budget = sDraft->budget[team];
    // The reserve of 26 - round keeps 1 BP for each pick up to round 25, this one included. Before
    // round 16 only half the budget may go on one player. A budget of 200 gives a cap of 100 - 25
    // = 75 in round 1 and 200 - 10 = 190 in round 16.
    cap = round < 16 ? static_cast<i32>(0.5f * static_cast<f32>(budget)) - (26 - round) : budget - (26 - round);
  }
  // One count serves every search below, since nobody joins the club until the pick is made.
  const FilterCounts counts = CountFilters(team);
  const i32 pool = sDraft->kind == 1 ? -1 : -3;
  PlayerRecord* best = nullptr;
  i32 bestValue = 0, bestFilter = 0;
  // The best player carries over from call to call, so searching several filters in turn finds the
  // best across all of them. Only kind 1 skips full positions; the amateur draft takes value
  // wherever it is.
  auto search = [&](i32 filter) {
    if (sDraft->kind == 1 && NeedOf(counts, filter) < 1) return;
    ForEachPlayer([&](PlayerRecord* p) {
      if (Team(p) != pool || !Draft_PlayerInFilter(p, filter)) return;
      if (PR_GetI16(p, PR_SALARY) > cap) return;
      const i32 value = Trade_GetPlayerValue(p, team);
      // The random number is drawn only on a tie, and two of its four outcomes replace the holder,
      // so the later of several equals is favoured. As the best value starts at 0, a player worth
      // 0 gets in only through this tie and one below 0 never does.
      if (value > bestValue || (value == bestValue && (Rand_Int(&gRandSecond) & 3) >= 2)) {
        best = p;
        bestValue = value;
        bestFilter = filter;
      }
    });
  };
  i32 first = 0;
  // In rounds 16 to 25 a position still below its minimum goes before value, so that the club can
  // fill its major roster in time.
  if (round >= 16 && !minors) {
    const i32 needed = Draft_FindMostNeededFilter(team);
    if (needed >= 0) {
      search(needed);
      // The fallback after a most-needed filter that found no one starts at
      // filter 1.
      first = best ? DRAFT_CPU_FILTERS : 1;
    }
  }
  // A player found for the needed filter has set first to 11, and this loop then does not run.
  for (i32 f = first; f < DRAFT_CPU_FILTERS; ++f) search(f);
  if (best) Draft_MakePick(team, bestFilter, best);
}

void Draft_AdvanceAndCpuPick() {
  // A result of 1 also means that a draft exists, so reading the club on the clock is valid here.
  if (Draft_AdvancePick()) Draft_CpuPick(sDraft->onClock);
}

// Moves the player even when no draft is running; he then goes to the minors and nothing is
// recorded. The answer is 1 in every case, a null player included.
i32 Draft_MakePick(i32 team, i32 filter, PlayerRecord* player) {
  if (!player) return 1;
  PR_SetI8(player, PR_YEARS_WITH_CLUB, 0);
  StatsDB_SetPlayerTeam(player, team, 1);
  const bool minors = Draft_IsMinorLeagueMode() != 0;
  PR_SetI8(player, PR_MAJOR_ROSTER, minors ? 0 : (sDraft && sDraft->kind == 1 ? 1 : 0));
  if (!sDraft) return 1;
  // Kind 0 is charged as well, but the limits read the budget for kind 1 only.
  if (Payroll_IsActive() && team >= 0 && team < DRAFT_TEAMS) sDraft->budget[team] -= PR_GetI16(player, PR_SALARY);
  const i32 round = sDraft->round;
  i32 pick = -1;
  // The first empty entry takes the pick, so a row has no gaps. After a club has found nobody, the
  // index of later picks in the row falls behind sDraft->pick.
  if (round >= 1 && round <= DRAFT_MAX_ROUNDS)
    for (i32 i = 0; i < DRAFT_TEAMS; ++i)
      if (sDraft->picks[round - 1][i] == 0) {
        sDraft->picks[round - 1][i] = StatsDB_GetRecordIndex(player) + 1;
        pick = i;
        break;
      }
  Franchise_Log("franchise draft pick round=%d pick=%d team=%d player=%d filter=%d", round, pick, team,
                PlayerId(player), filter);
  return 1;
}

i32 Draft_AfterPick(i32 currentMenu) {
  if (!sDraft) return 1;
  // The result is not needed: the end is judged below by the round, which this call has already
  // moved on.
  Draft_AdvancePick();
  i32 last = 25, summary = SYM_Season_Draft_Menu, user = SYM_Season_UserDraft_Menu;
  if (Franchise_IsActive()) {
    summary = SYM_Franchise_Draft_Summary_Menu;
    if (Franchise_IsFirstSeason()) {
      last = 35;
      user = SYM_Franchise_Draft_Menu;
    } else {
      last = 5;
      user = SYM_Franchise_RookieDraft_Menu;
    }
  }
  i32 target;
  if (sDraft->round > last) {
    // The advance has gone one round too far. Left at 26 after a 25-round draft, the round would
    // switch on minor-league mode in Draft_IsMinorLeagueMode.
    sDraft->round = last;
    sDraft->complete = 1;
    target = summary;
  } else {
    const bool userClub = Season_GetUserSlotOfTeam(sDraft->onClock) >= 0;
    target = userClub && !sDraft->autoDraft ? user : summary;
  }
  // Staying on the same menu lets automatic picking go on until the draft is complete.
  if (target == currentMenu) return sDraft->complete ? 1 : 0;
  // A user's club has come up while the summary is showing: picking stops and the menu is not
  // changed from here.
  if (currentMenu == summary && target == user) return 1;
  // The summary is reached by going back a page, while a pick menu is opened by its own symbol.
  Screen_GotoMenu(nullptr, target == summary ? SYM_PreviousPage : target);
  return 1;
}

int Draft_CheckUserLimits(const PlayerRecord* player, char* text) {
  if (!sDraft || !player) return 0;
  const i32 round = sDraft->round;
  const i32 team = sDraft->onClock;
  if (sDraft->kind == 1 && Payroll_IsActive() && team >= 0 && team < DRAFT_TEAMS) {
    // Keeps 1 BP for each round after this one up to the 25th: a budget of 100 in round 5 leaves
    // 100 - 20 = 80. The computer's cap holds back 1 BP more.
    const i32 room = sDraft->budget[team] - (25 - round);
    if (room < PR_GetI16(player, PR_SALARY)) {
      if (text) {
        if (round < 26)
          Str_Format(text, 256,
                     "Drafting this player will make you go over budget by the 25th round. (You need to save at "
                     "least 1 BP for each future round).  You can spend up to %d BP this round.",
                     room);
        else
          Str_Format(text, 256, "Drafting this player will make you go over budget and unable to complete your team.");
      }
      return 1;
    }
  }
  // With 11 or more user clubs, at least 200 pitchers and 200 hitters must be left among the free
  // agents for one more of that sort to be drafted. At 199 pitchers left, a pitcher is refused
  // while hitters may still be allowed.
  if (UserTeamCount() >= 11) {
    const bool pitcher = PR_IsPitcher(player);
    i32 left = 0;
    ForEachPlayer([&](const PlayerRecord* p) { left += Team(p) == -1 && PR_IsPitcher(p) == pitcher; });
    if (left < 200) {
      if (text)
        Str_Format(text, 256, "%s", pitcher ? "You can not draft any more pitchers." : "You can not draft any more hitters.");
      return 1;
    }
  }
  return 0;
}

// ---- Dialog callbacks ----

int Draft_PrepareSeasonStep(int event, int, char* text) {
  // Event 0 starts at the first club, 4 supplies the text, 2 prepares one club a call and 3
  // closes. Spreading the clubs over calls keeps the box on screen during the work.
  switch (event) {
    case 0: sPrepareTeam = 0; break;
    case 4:
      if (text) Str_Format(text, 256, "Preparing for the %d season!", Franchise_GetYear());
      break;
    case 2: {
      // Once the record is gone, further ticks do nothing.
      if (!sDraft || sPrepareTeam >= DRAFT_TEAMS) break;
      const i32 team = sPrepareTeam++;
      if (Season_GetUserSlotOfTeam(team) >= 0) {
        if (sDraft->kind == 1) {
          // A user's club is touched only after kind 1, and only where it has enough players: the
          // minimum roster for lineups, nine major-league pitchers for the rotation.
          if (Roster_HasMinimumPlayers(team)) RosterAI_AutoLineups(team, 1);
          i32 pitchers = 0;
          ForEachPlayer([&](const PlayerRecord* p) {
            pitchers += Team(p) == team && PR_GetI8(p, PR_MAJOR_ROSTER) > 0 && PR_IsPitcher(p);
          });
          if (pitchers >= 9) RosterAI_AutoRotation(team);
        }
      } else {
        Roster_CheckAndFix(team, 0);
      }
      if (sPrepareTeam >= DRAFT_TEAMS) {
        // The record goes with the box: released here so that it goes even
        // when the box is taken down without its answer.
        Draft_Release();
        DMV_CloseDialog();
      }
      break;
    }
    // Usually the last tick has released the record already, and this call then finds nothing to
    // do.
    case 3: Draft_Release(); break;
    default: break;
  }
  return 0;
}

int Draft_MinorsStep(int event, int, char* text) {
  switch (event) {
    case 0:
      // A season's fantasy draft has ended and let its record go: the
      // minor-league draft keeps one of its own (the free agents are the
      // pool; nobody is released).
      if (!sDraft) {
        StartRecord(1);
        Franchise_Log("franchise draft begin kind=1 rounds=%d", DRAFT_MINOR_ROUNDS);
      }
      // Setting the round to its limit keeps the ticks of event 2 idle until event 1 puts it back
      // to 0.
      sDraft->minorRound = DRAFT_MINOR_ROUNDS;
      break;
    case 4:
      if (text) Str_Format(text, 256, "Drafting the minor league players!");
      break;
    case 1:
      if (!sDraft) break;
      // Round 0 with the pick past the last, so that the first advance
      // opens round 1 with its order.
      sDraft->minorRound = 0;
      sDraft->minorPick = 0;
      sDraft->round = 0;
      sDraft->pick = DRAFT_TEAMS;
      break;
    case 2:
      if (!sDraft || sDraft->minorRound >= DRAFT_MINOR_ROUNDS) break;
      Draft_AdvanceAndCpuPick();
      // This counts ticks rather than players drafted, so a club that finds nobody still uses up
      // its turn. Ten rounds of 30 make 300 ticks.
      if (++sDraft->minorPick >= DRAFT_TEAMS) {
        sDraft->minorPick = 0;
        ++sDraft->minorRound;
      }
      if (sDraft->minorRound >= DRAFT_MINOR_ROUNDS) {
        // This box is taken down before Draft_End, which can show the preparation box. The record
        // may be gone after that call, so nothing below reads it.
        DMV_AbortDialog();
        Draft_End();
        Season_CycleUserTeam(1);
      }
      break;
    default: break;
  }
  return 0;
}
