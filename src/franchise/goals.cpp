// The owner's goals: the goal record, its references, the creation of goals,
// the tests of players against them and the goal texts.
#include <cstring>

#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "franchise/scout_estimate.h"
#include "franchise/spending_limit.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "league/career.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "roster/team_rating.h"
#include "save/stickyram.h"
#include "season/schedule.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr i32 CLUBS = 30;
// One past the regular slots. The temporary goal has its own place in the career record, so the
// loops over OWNER_GOAL_SLOTS do not visit it, and it is neither counted nor reused as a free
// slot.
constexpr u32 TEMP_SLOT = 5;
constexpr i32 NO_LIMIT = 999999;
constexpr i32 RATING_KINDS = 8;
constexpr i32 ACQUIRE_KINDS = 7;

// Indexed by rating kind, in step with kRatingName and kRatingWeight. Goals store the kind, not
// the field, so a new order in one table alone would give a goal the wrong name or target.
constexpr i32 kRatingField[RATING_KINDS] = {19, 21, 20, 29, 25, 26, 27, 28};
constexpr const char* kRatingName[RATING_KINDS] = {"Overall", "Pitch",   "Hitting", "Minors",
                                                   "Power",   "Average", "Speed",   "Defensive"};
// Weights for the draw in SetUpRating. They sum to 19, so with every rating eligible the first
// kind has 5 chances in 19.
constexpr i32 kRatingWeight[RATING_KINDS] = {5, 3, 3, 1, 3, 2, 1, 1};
constexpr const char* kKindName[OWNER_GOAL_KINDS] = {"Make a Profit", "Spending Limit", "Acquire a Player",
                                                     "Improve Team Rating", "Win", "Release Player",
                                                     "Resign Player", "Win Series"};
// One row per personality, one column per acquire sub-kind. Each row sums to 100, matching the
// percent roll in SetUpAcquire.
constexpr i32 kAcquireWeight[4][ACQUIRE_KINDS] = {
    {35, 15, 15, 10, 5, 15, 5}, {40, 15, 15, 10, 5, 10, 5}, {20, 30, 10, 10, 15, 10, 5}, {30, 20, 20, 10, 5, 10, 5}};
// Profit levels by personality: the r % 100 bounds of levels 1-5 (a level
// whose bound is 0 is never drawn).
constexpr i32 kProfitBound[4][5] = {{0, 10, 30, 60, 100}, {40, 70, 90, 100, 0}, {60, 70, 80, 90, 100},
                                    {20, 40, 60, 80, 100}};
// Season goal chances (profit, spending limit, acquire) by personality.
constexpr i32 kSeasonChance[4][3] = {{100, 100, 0}, {25, 100, 50}, {50, 75, 70}, {75, 100, 30}};
// The index is the sub-kind, the same number as the column of kAcquireWeight and the case in
// OwnerGoal_PlayerFitsAcquire. A changed threshold has to be changed there as well.
constexpr const char* kAcquireText[ACQUIRE_KINDS] = {
    "Acquire a home run hitter who hit 35+ HR last year or has a 70+ HR Rating",
    ("Acquire a dominant pitcher who had an ERA better than 3.00 last year with at least 150 IP or who has an overall "
     "rating of 85+"),
    "Acquire a strikeout pitcher with at least 200 Ks last year or a K rating of 75 or greater",
    "Acquire a base stealer who had 30+ SB last year or a speed rating of 85+ and an overall rating of 75+",
    "Acquire a hitter who had at least a .300 BA last year with 440+ AB or who has AVG rating of 80+",
    "Acquire a player with a rating of at least 90 who will draw more fans",
    "Acquire a player no older than 25 years of age with a potential of at least B+",
};
// Format strings indexed by playoff level. Levels 3 and 4 take no number, which is why SetUpWin
// sets their win count to 0.
constexpr const char* kWinText[5] = {"Win at least %d games", "Win at least %d games or make the playoffs",
                                     "Win at least %d games or make it to the League Championship Series",
                                     "Make it to the World Series", "Win the World Series"};
constexpr const char* kNewGoalText = "The owner has a new goal to show you.";
constexpr const char* kReviewText = "The owner wants to congratulate you on your unexpected success in the playoffs.";

// Points into the career record, not at a copy. It is set even when the new goal ended up
// inactive, and also for the temporary goal.
u8* sLastCreated = nullptr;

i32 R32(const u8* g, u32 at) { return static_cast<i32>(ReadLE32(g + at)); }
// Truncation toward zero, held to the i32 range (NaN gives 0): a loaded
// goal's floats are outside data.
i32 TruncF(f32 v) {
  // NaN is the only value that differs from itself. It has to be caught first, since it would also
  // fail both range tests below and reach the cast.
  if (!(v == v)) return 0;
  // 2147483520 is the largest float below 2^31. Casting a float outside the i32 range is
  // undefined, so both ends are held before the cast.
  if (v >= 2147483520.0f) return 0x7FFFFF80;
  if (v <= -2147483648.0f) return static_cast<i32>(0x80000000u);
  return static_cast<i32>(v);
}
void W32(u8* g, u32 at, i32 v) { WriteLE32(g + at, static_cast<u32>(v)); }
// The goal rolls share gRandSecond, so adding, dropping or reordering a roll changes the results
// of those after it.
i32 Rand100() { return Rand_Int(&gRandSecond) % 100; }
i32 RandMod(i32 n) { return Rand_Int(&gRandSecond) % n; }

i32 UserTeam() { return Franchise_GetUserTeam(); }

// The result is a row index into the four-row tables above, so a missing owner or a value over 3
// falls back to row 0.
i32 Personality(const u8* owner) {
  const i32 p = owner ? owner[OWNER_PERSONALITY] : 0;
  return p <= 3 ? p : 0;
}

u8* Image() { return StickyRam_GetImage(); }

// A reference is a byte offset from the start of the save image, so it stays valid when the image
// is loaded at another address. Offset 0 means no reference, hence the image's own first byte is
// refused too.
u32 RefOf(const void* p) {
  const u8* image = Image();
  const u8* q = static_cast<const u8*>(p);
  if (!p || !image || q <= image || q >= image + STICKYRAM_IMAGE_SIZE) return 0;
  return static_cast<u32>(q - image);
}

// The referenced byte when the reference lies in [base, base + count x
// size) on a record boundary.
u8* Resolve(u32 ref, const u8* base, u32 count, u32 size) {
  const u8* image = Image();
  // This must come before the pointer arithmetic below: a reference read from a save may be any
  // number.
  if (ref == 0 || !image || !base || ref >= STICKYRAM_IMAGE_SIZE) return nullptr;
  const u8* p = image + ref;
  if (p < base) return nullptr;
  // For example, with 100-byte records and a count of 30, offset 200 is record 2, offset 250 fails
  // the boundary test and offset 3000 fails the count test.
  const size_t at = static_cast<size_t>(p - base);
  if (at % size != 0 || at / size >= count) return nullptr;
  return const_cast<u8*>(p);
}

// The count is written only on success. On failure the null base makes Resolve give up before it
// uses the count.
const u8* PlayerBase(u32* count) {
  const StatsView* view = StatsDB_GetLeagueView();
  if (!view || !view->header) return nullptr;
  *count = StatsDB_GetViewCount(view);
  return view->header + STATS_FILE_HEADER_SIZE;
}

// Sign-extends a 16-bit field of the team record; a team outside the league or without a record
// reads as 0.
i32 TeamWord(i32 team, u32 at) {
  const u8* t = team >= 0 && team < CLUBS ? TeamDB_GetTeam(team) : nullptr;
  return t ? static_cast<i16>(ReadLE16(t + at)) : 0;
}

// An owner without a valid club is treated as the owner of the user's club, so the set-up
// functions get a usable team number.
i32 OwnerTeam(const u8* owner) {
  const i32 team = owner ? static_cast<i32>(ReadLE32(owner + OWNER_TEAM)) : -1;
  return team >= 0 && team < CLUBS ? team : UserTeam();
}

bool OnUserClub(const PlayerRecord* p) { return p && PR_GetI8(p, PR_TEAM) == UserTeam(); }

// E(rating): a rating as the user's scout sees it.
i32 E(const PlayerRecord* p, u32 at, i32 pitcher) {
  return Scout_EstimateForUser(PR_GetI8(p, at), PR_GetI8(p, PR_AGE), pitcher, p);
}

// The buffer must hold 25 bytes: 24 copied from the record plus the terminator, which a name
// filling the whole field would otherwise lack.
void PlayerName(const PlayerRecord* p, char* out) {
  std::memcpy(out, PR_GetText(p, PR_NAME), 24);
  out[24] = 0;
}

void SetUpProfit(u8* g, const u8* owner, i32 team) {
  const i32 r = Rand100();
  const i32 p = Personality(owner);
  i32 level = 5;
  // The first bound above the roll gives the level. With personality 1 the bounds are 40, 70, 90,
  // 100, 0, so a roll of 75 gives level 3.
  for (i32 l = 0; l < 5; ++l)
    if (kProfitBound[p][l] > 0 && r < kProfitBound[p][l]) {
      level = l + 1;
      break;
    }
  const u8* t = TeamDB_GetTeam(team);
  const f32 start = t ? ReadLEF32(t + TR_CASH_2) : 0.0f;
  // 5 to 15 percent of the payroll for each level. With level 3, 10 percent and a payroll of 500,
  // the target is the starting cash plus 150.
  const i32 percent = RandMod(11) + 5;
  const f32 target =
      start + static_cast<f32>(level * percent) / 100.0f * static_cast<f32>(Payroll_GetTeamPayroll(team, 0));
  W32(g, OG_LEVEL, level);
  WriteLEF32(g + OG_PROFIT_START, start);
  WriteLEF32(g + OG_PROFIT_TARGET, target);
  W32(g, OG_PERCENT, percent);
  // Adds to the year that OwnerGoal_Create has already stored, so that write must come first. Each
  // level above 1 gives one more year.
  W32(g, OG_DUE_YEAR, R32(g, OG_DUE_YEAR) + level - 1);
}

void SetUpSpending(u8* g, const u8* owner, i32 team) {
  const u8* career = GMCareer_GetRecord();
  const i32 p = Personality(owner);
  i32 limit;
  // With no full year at the club there is no carried limit to start from, so the current payroll
  // plus a small random margin is used.
  if (R32(career, GMC_YEARS_WITH_CLUB) < 1) {
    const i32 spread = p == OWNER_INVESTOR ? 11 : p == OWNER_DICTATOR ? 51 : 26;
    limit = Payroll_GetTeamPayroll(team, 0) + RandMod(spread);
  } else {
    // Widened to 64 bits because the stored value may be near the i32 limits, and adding the roll
    // could overflow.
    const i64 carry = R32(career, GMC_SPENDING_CARRY);
    // The roll adds -30 to 40 on top of the owner's mood. With a carry of 400, a mood of 30 and a
    // roll of 60 this gives 460, which the next step cuts to 450, as a limit may move by at most
    // 50 from the carry.
    i64 wide = static_cast<i64>(TruncF(static_cast<f32>(carry) + ReadLEF32(career + GMC_OWNER_MOOD))) + (RandMod(71) - 30);
    if (wide - carry >= 51) wide = carry + 50;
    else if (wide - carry < -50) wide = carry - 50;
    limit = wide < 225 ? 225 : wide > 1000 ? 1000 : static_cast<i32>(wide);
  }
  // The first-year branch needs this range check, since a payroll can lie outside 225 to 1000; the
  // other branch has already been held to it.
  if (limit < 225) limit = 225;
  if (limit > 1000) limit = 1000;
  W32(g, OG_LIMIT, limit);
}

void SetUpAcquire(u8* g, const u8* owner) {
  i32 w[ACQUIRE_KINDS];
  // Works on a copy because the weights may be changed below and the table is constant.
  std::memcpy(w, kAcquireWeight[Personality(owner)], sizeof w);
  if (Franchise_GetYear() == 2004 && Season_GetSettingsByte13()) {
    // Moving the weight instead of dropping it keeps the sum at 100. Sub-kind 1 can then not be
    // drawn, as its running sum equals that of sub-kind 0, which is tested first.
    w[0] += w[1];
    w[1] = 0;
  }
  const i32 r = Rand100();
  i32 sum = 0, sub = ACQUIRE_KINDS - 1;
  for (i32 k = 0; k < ACQUIRE_KINDS; ++k) {
    sum += w[k];
    // With personality 0 the running sums are 35, 50, 65 and so on, so a roll of 60 picks sub-kind
    // 2.
    if (sum >= r) {
      sub = k;
      break;
    }
  }
  g[OG_SUBKIND] = static_cast<u8>(sub);
}

bool SetUpRating(u8* g, i32 team) {
  i32 rating[RATING_KINDS];
  bool eligible[RATING_KINDS];
  i32 n = 0;
  for (i32 k = 0; k < RATING_KINDS; ++k) {
    rating[k] = Rating_GetTeamRating(kRatingField[k], team, 0);
    // A rating of 90 or more is left alone, so the highest target that can be set is 89 + 5 = 94.
    eligible[k] = rating[k] < 90;
    n += eligible[k] ? 1 : 0;
  }
  const i32 r = Rand100();
  // The roll asks for a number of ratings and the eligible count limits it: a roll of 10 wants
  // three, but with two eligible it gives two. Picks never exceed n.
  const i32 picks = r < 20 && n >= 3 ? 3 : r < 50 && n >= 2 ? 2 : n >= 1 ? 1 : 0;
  for (i32 i = 0; i < picks; ++i) {
    i32 total = 0;
    // Summed anew for each pick because the last one left the pool. As picks is at most n, at
    // least one weight remains and the modulus is not zero.
    for (i32 k = 0; k < RATING_KINDS; ++k) total += eligible[k] ? kRatingWeight[k] : 0;
    const i32 x = RandMod(total);
    i32 sum = 0;
    for (i32 k = 0; k < RATING_KINDS; ++k) {
      if (!eligible[k]) continue;
      sum += kRatingWeight[k];
      if (sum > x) {
        g[OG_RATING_KINDS + i] = static_cast<u8>(k);
        W32(g, OG_RATING_TARGETS + 4 * static_cast<u32>(i), rating[k] + 5);
        // Keeps the same rating from being drawn twice in one goal.
        eligible[k] = false;
        break;
      }
    }
  }
  W32(g, OG_RATING_COUNT, picks);
  // With no eligible rating the goal has nothing to ask for, and OwnerGoal_Create clears its
  // active flag.
  return picks > 0;
}

void SetUpWin(u8* g, i32 team) {
  i32 w = 0, improve = 0, money = 0;
  Owner_GetFocusWeights(team, &w, &improve, &money);
  const i32 r = RandMod(200);
  // The higher the owner's winning weight, the more wins are likely. With w = 60, rolls below 50
  // ask for 100 wins, below 60 for 95, below 70 for 90, below 80 for 85, and the rest for 81.
  i32 wins = r < w - 10 ? 100 : r < w ? 95 : r < w + 10 ? 90 : r < w + 20 ? 85 : 81;
  i32 level = 0;
  if (wins >= 90) {
    // A second roll may add a playoff aim, only when 90 or more wins are asked for. With w = 60, 0
    // to 13 gives level 4, 14 to 17 level 3, 18 to 23 level 2, 24 to 49 level 1, and the rest
    // none.
    const f32 q = static_cast<f32>(RandMod(100));
    const f32 fw = static_cast<f32>(w);
    if (q < fw / 4.5f) {
      level = 4;
      wins = 0;
    } else if (q < fw / 3.5f) {
      level = 3;
      wins = 0;
    } else if (q < fw / 2.5f) {
      level = 2;
    } else if (q < fw - 10.0f) {
      level = 1;
    }
  }
  W32(g, OG_WINS, wins);
  g[OG_PLAYOFF_LEVEL] = static_cast<u8>(level);
}

bool SetUpRelease(u8* g, i32 team) {
  PlayerRecord* c[4] = {};
  // Each search leaves out the players already found, so the four candidates differ; later entries
  // may be null when fewer players qualify.
  c[0] = Payroll_FindOverpaidPlayer(team, 20, nullptr, nullptr, nullptr, 1);
  c[1] = Payroll_FindOverpaidPlayer(team, 20, c[0], nullptr, nullptr, 1);
  c[2] = Payroll_FindOverpaidPlayer(team, 20, c[0], c[1], nullptr, 1);
  c[3] = Payroll_FindOverpaidPlayer(team, 20, c[0], c[1], c[2], 1);
  PlayerRecord* choice = c[RandMod(4)];
  // The random pick can land on an empty entry; the first candidate then stands in, and if that is
  // null too, there is no goal.
  if (!choice) choice = c[0];
  if (!choice) return false;
  // Leans toward the weakest candidate: each one rated below the current choice replaces it 70
  // percent of the time. The roll is drawn only when the rating test passes.
  for (PlayerRecord* p : c)
    if (p && PR_GetI8(p, PR_OVERALL) < PR_GetI8(choice, PR_OVERALL) && Rand100() < 70) choice = p;
  W32(g, OG_RELEASE_PLAYER, static_cast<i32>(OwnerGoal_PlayerRef(choice)));
  return true;
}

bool SetUpResign(u8* g, i32 team) {
  PlayerRecord* c = GMCareer_FindMostContentExpiring(team, nullptr);
  // The second candidate is accepted here without the vital test. OwnerGoal_SetSeasonGoals runs
  // the same search and tests the result before it creates the goal, so keep the two searches
  // alike.
  if (!OwnerGoal_IsVitalPlayer(c)) c = GMCareer_FindMostContentExpiring(team, c);
  if (!c) return false;
  W32(g, OG_RESIGN_PLAYER, static_cast<i32>(OwnerGoal_PlayerRef(c)));
  return true;
}

bool SetUpSeries(u8* g, i32 team) {
  u8* first = Schedule_FindFirstGameOfTeam(team);
  if (!first) return false;
  u8* last = Schedule_FindSeriesEnd(first);
  W32(g, OG_SERIES_FIRST, static_cast<i32>(OwnerGoal_EntryRef(first)));
  W32(g, OG_SERIES_LAST, static_cast<i32>(OwnerGoal_EntryRef(last ? last : first)));
  // Replaces the default due date with the day of the first game, and puts back the current year
  // in case OwnerGoal_Create had moved it to the next.
  W32(g, OG_DUE_MONTH, static_cast<i8>(first[DATE_MONTH]));
  W32(g, OG_DUE_DAY, static_cast<i8>(first[DATE_DAY]));
  W32(g, OG_DUE_YEAR, Franchise_GetYear());
  return true;
}

// A goal in a free slot; -1 when all five are active.
i32 CreateFree(const u8* owner, i32 kind) {
  // The slot is returned even when the set-up failed and left the goal inactive, so callers that
  // announce the goal must still check OwnerGoal_IsActive.
  const i32 slot = OwnerGoal_FindFreeSlot();
  if (slot >= 0) OwnerGoal_Create(slot, owner, kind);
  return slot;
}

bool Vital(const PlayerRecord* c) { return OwnerGoal_IsVitalPlayer(c) != 0; }

}  // namespace

// ---- References ----

u32 OwnerGoal_PlayerRef(const PlayerRecord* player) { return OwnerGoal_ResolvePlayer(RefOf(player)) ? RefOf(player) : 0; }

// Accepts only a reference to the start of a record in the league's player list; anything else,
// including 0, gives null.
PlayerRecord* OwnerGoal_ResolvePlayer(u32 ref) {
  u32 count = 0;
  const u8* base = PlayerBase(&count);
  return reinterpret_cast<PlayerRecord*>(Resolve(ref, base, count, PLAYER_RECORD_SIZE));
}

u32 OwnerGoal_EntryRef(const u8* entry) { return OwnerGoal_ResolveEntry(RefOf(entry)) ? RefOf(entry) : 0; }

// The schedule lies inside the season record, so without one no entry can be resolved.
u8* OwnerGoal_ResolveEntry(u32 ref) {
  const u8* season = Franchise_GetSeasonRecord();
  if (!season) return nullptr;
  return Resolve(ref, season + SEASON_SCHEDULE, SCHEDULE_CAPACITY, SCHEDULE_ENTRY_SIZE);
}

u32 OwnerGoal_OwnerRef(const u8* owner) { return OwnerGoal_ResolveOwner(RefOf(owner)) ? RefOf(owner) : 0; }

u8* OwnerGoal_ResolveOwner(u32 ref) {
  const u8* career = GMCareer_GetRecord();
  if (!career) return nullptr;
  return Resolve(ref, career + GMC_OWNERS, CLUBS, OWNER_RECORD_SIZE);
}

// ---- Slots and accessors ----

u8* OwnerGoal_GetSlot(i32 slot) {
  u8* career = GMCareer_GetRecord();
  if (!career || slot < 0 || slot > static_cast<i32>(TEMP_SLOT)) return nullptr;
  return slot == static_cast<i32>(TEMP_SLOT) ? career + GMC_TEMP_GOAL
                                             : career + GMC_GOALS + OWNER_GOAL_SIZE * static_cast<u32>(slot);
}

// Compares addresses, so a copy of the temporary goal does not count as temporary.
int OwnerGoal_IsTemporary(const u8* goal) { return goal && goal == OwnerGoal_GetSlot(static_cast<i32>(TEMP_SLOT)); }

// More than a flag test: it also checks the stored values that serve as table indices or counts,
// so code that has called it may use them directly. Fields a kind does not use are checked too,
// and pass because OwnerGoal_Create zeroes the record.
int OwnerGoal_IsActive(const u8* goal) {
  if (!goal || R32(goal, OG_ACTIVE) == 0) return 0;
  if (!OwnerGoal_ResolveOwner(ReadLE32(goal + OG_OWNER))) return 0;
  const i32 kind = goal[OG_KIND];
  if (kind >= OWNER_GOAL_KINDS || goal[OG_SUBKIND] >= ACQUIRE_KINDS) return 0;
  const i32 count = R32(goal, OG_RATING_COUNT);
  if (count < 0 || count > 3) return 0;
  for (i32 i = 0; i < 3; ++i)
    if (goal[OG_RATING_KINDS + i] >= RATING_KINDS) return 0;
  if (kind == GOAL_PROFIT && (R32(goal, OG_LEVEL) < 1 || R32(goal, OG_LEVEL) > 5)) return 0;
  if (goal[OG_PLAYOFF_LEVEL] > 4) return 0;
  return 1;
}

i32 OwnerGoal_FindFreeSlot() {
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) {
    const u8* g = OwnerGoal_GetSlot(s);
    // Looks at the flag alone. A slot that is flagged but fails the other checks of
    // OwnerGoal_IsActive is not handed out.
    if (g && R32(g, OG_ACTIVE) == 0) return s;
  }
  return -1;
}

// These accessors read the record directly, so the goal must not be null.
i32 OwnerGoal_GetDueYear(const u8* goal) { return R32(goal, OG_DUE_YEAR); }
// Months count from 0: the default of 10 is November, and the creation log adds 1 before printing.
i32 OwnerGoal_GetDueMonth(const u8* goal) { return R32(goal, OG_DUE_MONTH); }
i32 OwnerGoal_GetDueDay(const u8* goal) { return R32(goal, OG_DUE_DAY); }
i32 OwnerGoal_GetLimit(const u8* goal) { return R32(goal, OG_LIMIT); }
void OwnerGoal_SetLimit(u8* goal, i32 limit) { W32(goal, OG_LIMIT, limit); }
// Subtracts first and truncates once, so a difference of 150.9 gives 150.
i32 OwnerGoal_GetProfitNeeded(const u8* goal) {
  return TruncF(ReadLEF32(goal + OG_PROFIT_TARGET) - ReadLEF32(goal + OG_PROFIT_START));
}
i32 OwnerGoal_GetProfitTarget(const u8* goal) { return TruncF(ReadLEF32(goal + OG_PROFIT_TARGET)); }
i32 OwnerGoal_GetAcquireSubKind(const u8* goal) { return goal[OG_SUBKIND]; }
PlayerRecord* OwnerGoal_GetAcquiredPlayer(const u8* goal) { return OwnerGoal_ResolvePlayer(ReadLE32(goal + OG_ACQUIRED)); }
i32 OwnerGoal_GetWarned(const u8* goal) { return R32(goal, OG_WARNED); }
void OwnerGoal_SetWarned(u8* goal, i32 warned) { W32(goal, OG_WARNED, warned); }
const char* OwnerGoal_GetKindName(const u8* goal) {
  return goal && goal[OG_KIND] < OWNER_GOAL_KINDS ? kKindName[goal[OG_KIND]] : "";
}
const char* OwnerGoal_GetRatingName(i32 kind) { return kind >= 0 && kind < RATING_KINDS ? kRatingName[kind] : ""; }
i32 OwnerGoal_GetRatingWeight(i32 kind) { return kind >= 0 && kind < RATING_KINDS ? kRatingWeight[kind] : 0; }
u8* OwnerGoal_GetLastCreated() { return sLastCreated; }

i32 OwnerGoal_CountActive() {
  i32 n = 0;
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) n += OwnerGoal_IsActive(OwnerGoal_GetSlot(s));
  return n;
}

// Counts from 0 in slot order, and the excluded goal does not use up a number. With active slots
// 0, 2 and 3 and slot 2 excluded, n = 1 gives slot 3.
u8* OwnerGoal_GetNthActive(i32 n, const u8* excluded) {
  if (n < 0 || n >= OWNER_GOAL_SLOTS) return nullptr;
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) {
    u8* g = OwnerGoal_GetSlot(s);
    if (g == excluded || !OwnerGoal_IsActive(g)) continue;
    if (n-- == 0) return g;
  }
  return nullptr;
}

int OwnerGoal_HasActiveOfKind(i32 kind) {
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) {
    const u8* g = OwnerGoal_GetSlot(s);
    if (OwnerGoal_IsActive(g) && g[OG_KIND] == kind) return 1;
  }
  return 0;
}

namespace {
// Should several spending goals be active, the lowest slot wins, so reading and setting the limit
// act on the same goal.
u8* FirstActiveSpendingGoal() {
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) {
    u8* g = OwnerGoal_GetSlot(s);
    if (OwnerGoal_IsActive(g) && g[OG_KIND] == GOAL_SPENDING) return g;
  }
  return nullptr;
}
}  // namespace

i32 OwnerGoal_GetLimitInForce() {
  const u8* g = FirstActiveSpendingGoal();
  return g ? R32(g, OG_LIMIT) : NO_LIMIT;
}

i32 GMCareer_GetSpendingLimit() { return OwnerGoal_GetLimitInForce(); }

// Without an active spending goal the value is dropped, and the limit in force remains NO_LIMIT.
void GMCareer_SetSpendingLimit(i32 value) {
  if (u8* g = FirstActiveSpendingGoal()) W32(g, OG_LIMIT, value);
}

// ---- Creation ----

void OwnerGoal_Create(i32 slot, const u8* owner, i32 kind) {
  u8* g = OwnerGoal_GetSlot(slot);
  if (!g || kind < 0 || kind >= OWNER_GOAL_KINDS) return;
  // Clears whatever an earlier goal left in the slot. The set-up functions write only their own
  // fields, and the rest must be zero to pass OwnerGoal_IsActive.
  std::memset(g, 0, OWNER_GOAL_SIZE);
  g[OG_KIND] = static_cast<u8>(kind);
  W32(g, OG_OWNER, static_cast<i32>(OwnerGoal_OwnerRef(owner)));
  W32(g, OG_ACTIVE, 1);
  W32(g, OG_DUE_MONTH, 10);
  W32(g, OG_DUE_DAY, 1);
  W32(g, OG_DUE_YEAR, Franchise_GetYear());
  const i32 team = OwnerTeam(owner);
  // Once the team has games and no new season is flagged, the goal runs to the next year. This
  // must precede the set-up functions, two of which adjust or replace the year.
  if (!Season_TeamHasNoGames(team) && !Season_GetNewSeasonFlag()) W32(g, OG_DUE_YEAR, Franchise_GetYear() + 1);
  bool active = true;
  switch (kind) {
    case GOAL_PROFIT: SetUpProfit(g, owner, team); break;
    case GOAL_SPENDING: SetUpSpending(g, owner, team); break;
    case GOAL_ACQUIRE: SetUpAcquire(g, owner); break;
    case GOAL_RATING: active = SetUpRating(g, team); break;
    case GOAL_WIN: SetUpWin(g, team); break;
    case GOAL_RELEASE: active = SetUpRelease(g, team); break;
    case GOAL_RESIGN: active = SetUpResign(g, team); break;
    default: active = SetUpSeries(g, team); break;
  }
  // Frees the slot again when the set-up found nothing to ask for.
  if (!active) W32(g, OG_ACTIVE, 0);
  sLastCreated = g;
  if (active)
    Franchise_Log("franchise goal create kind=%d slot=%d due=%d/%d/%d", kind, slot, R32(g, OG_DUE_MONTH) + 1,
                  R32(g, OG_DUE_DAY), R32(g, OG_DUE_YEAR));
}

void OwnerGoal_SetSeasonGoals() {
  u8* career = GMCareer_GetRecord();
  const u8* owner = GMCareer_GetUserOwner();
  // The flag set at the end of this function makes it run once until something clears the flag.
  if (!career || !owner || R32(career, GMC_GOALS_SHOWN) != 0) return;
  // Must come before the focus is read below, as this draw can change it.
  if (Franchise_GetYear() != 2004) Owner_DrawFocusForAll();
  const i32 p = Personality(owner);
  const i32 team = UserTeam();
  // The chance is rolled before the check for an existing goal, so the roll is used up either way.
  // A chance of 100 always passes, as the roll stays below 100.
  if (Rand100() < kSeasonChance[p][0] && !OwnerGoal_HasActiveOfKind(GOAL_PROFIT)) CreateFree(owner, GOAL_PROFIT);
  if (Rand100() < kSeasonChance[p][1] && !OwnerGoal_HasActiveOfKind(GOAL_SPENDING)) CreateFree(owner, GOAL_SPENDING);
  // Has no check for an existing goal of this kind, so several acquire goals can be active side by
  // side.
  if (Rand100() < kSeasonChance[p][2]) CreateFree(owner, GOAL_ACQUIRE);
  const i32 focus = owner[OWNER_FOCUS];
  if (focus == OWNER_FOCUS_IMPROVE && !OwnerGoal_HasActiveOfKind(GOAL_RATING) && !Season_IsPastTradeDeadline())
    CreateFree(owner, GOAL_RATING);
  if (focus == OWNER_FOCUS_WIN && Season_TeamHasNoGames(team)) CreateFree(owner, GOAL_WIN);
  // The same search as the first one in SetUpRelease, so the goal is only created when there is a
  // candidate.
  if (Payroll_FindOverpaidPlayer(team, 20, nullptr, nullptr, nullptr, 1) && !Season_IsPastTradeDeadline())
    CreateFree(owner, GOAL_RELEASE);
  PlayerRecord* c = GMCareer_FindMostContentExpiring(team, nullptr);
  if (!Vital(c)) c = GMCareer_FindMostContentExpiring(team, c);
  if (Vital(c)) CreateFree(owner, GOAL_RESIGN);
  W32(career, GMC_GOALS_SHOWN, 1);
}

void OwnerGoal_AddSpendingGoal() {
  const u8* owner = GMCareer_GetUserOwner();
  if (!GMCareer_IsActive() || !owner || OwnerGoal_HasActiveOfKind(GOAL_SPENDING)) return;
  const i32 slot = CreateFree(owner, GOAL_SPENDING);
  if (slot >= 0 && OwnerGoal_IsActive(OwnerGoal_GetSlot(slot)))
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, OwnerGoal_NewGoalPromptAnswer);
}

void OwnerGoal_OfferSeriesGoal(const u8* entry) {
  const u8* owner = GMCareer_GetUserOwner();
  if (!GMCareer_IsActive() || !owner || !entry || !DMV_IsNoDialogOpen()) return;
  const i32 team = UserTeam();
  const u8* next = Schedule_FindFirstGameOfTeam(team);
  if (!next) return;
  const i32 v = next[SCHEDULE_VISITOR_TEAM], h = next[SCHEDULE_HOME_TEAM];
  const i32 ev = entry[SCHEDULE_VISITOR_TEAM], eh = entry[SCHEDULE_HOME_TEAM];
  // Skips the offer when the team's next game is between the same two clubs as the given entry,
  // whichever of them is at home.
  if ((v == ev && h == eh) || (v == eh && h == ev)) return;
  if (!Season_IsRivalPair(v, h)) return;
  const i32 opponent = v == team ? h : v;
  // 20 percent against an opponent with more wins, otherwise 10, and 10 more once over half the
  // games are played. With 40 wins and 45 losses of 162 games against a club with 50 wins, 2 x 85
  // exceeds 162 and the chance is 30.
  i32 chance = TeamWord(team, TR_WINS) < TeamWord(opponent, TR_WINS) ? 20 : 10;
  const i32 played = TeamWord(team, TR_WINS) + TeamWord(team, TR_LOSSES);
  if (2 * played > Season_GetGamesPerTeam()) chance += 10;
  if (Rand100() >= chance) return;
  i32 gameNumber = 0;
  if (Schedule_GetSeriesInfo(v, h, next, &gameNumber) != 3) return;
  const i32 slot = CreateFree(owner, GOAL_SERIES);
  if (slot >= 0 && OwnerGoal_IsActive(OwnerGoal_GetSlot(slot)))
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, OwnerGoal_NewGoalPromptAnswer);
}

void OwnerGoal_ReviewPlayoffSuccess() {
  const u8* owner = GMCareer_GetUserOwner();
  if (!GMCareer_IsActive() || !owner || OwnerGoal_HasActiveOfKind(GOAL_WIN)) return;
  // Uses the temporary slot so that the message needs no free regular slot; any earlier temporary
  // goal is overwritten.
  OwnerGoal_Create(static_cast<i32>(TEMP_SLOT), owner, GOAL_WIN);
  OwnerGoal_SetShownCompleted(OwnerGoal_GetSlot(static_cast<i32>(TEMP_SLOT)));
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, OwnerGoal_ReviewPromptAnswer);
}

void OwnerGoal_NoteAcquiredPlayer(PlayerRecord* player) {
  if (!player) return;
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) {
    u8* g = OwnerGoal_GetSlot(s);
    if (!OwnerGoal_IsActive(g) || g[OG_KIND] != GOAL_ACQUIRE) continue;
    if (!OwnerGoal_PlayerFitsAcquire(player, g[OG_SUBKIND])) continue;
    // A recorded player is kept while he is on the user's club. Once he has left, the next fitting
    // player takes his place. One player may be recorded in several goals.
    if (OnUserClub(OwnerGoal_GetAcquiredPlayer(g))) continue;
    W32(g, OG_ACQUIRED, static_cast<i32>(OwnerGoal_PlayerRef(player)));
  }
}

int OwnerGoal_NewGoalPromptAnswer(int event, int, char* text) {
  // The dialog calls this for its events: 4 asks for the text and 3 moves on to the menu. The
  // caller's buffer must have room for the whole message.
  if (event == 4 && text) std::strcpy(text, kNewGoalText);
  else if (event == 3) Screen_GotoMenu(nullptr, SYM_Franchise_Goal_Assign_Menu);
  return 0;
}

int OwnerGoal_ReviewPromptAnswer(int event, int, char* text) {
  if (event == 4 && text) std::strcpy(text, kReviewText);
  else if (event == 3) Screen_GotoMenu(nullptr, SYM_Franchise_Goal_Completed_Menu);
  return 0;
}

// ---- Player tests ----

int OwnerGoal_PlayerFitsAcquire(const PlayerRecord* p, i32 subKind) {
  if (!p) return 0;
  const bool pitcher = PR_IsPitcher(p);
  const i32 o = Scout_GetOverall(UserTeam(), p);
  switch (subKind) {
    case 0:
      // The second rating counts three times the first: 50 and 80 give (50 + 240) / 4 = 72, which
      // passes. Last season's home runs can qualify him instead.
      return !pitcher && ((E(p, 255, 0) + 3 * E(p, 256, 0)) / 4 >= 70 || StatsDB_GetLastSeasonHomeRuns(p) >= 35);
    case 1:
      // The innings requirement belongs to the ERA alone; an overall of 85 is enough without it.
      return pitcher &&
             ((StatsDB_GetLastSeasonERA(p) <= 3.0f && StatsDB_GetLastSeasonInnings(p) >= 150) || o >= 85);
    case 2: return pitcher && (E(p, 329, 1) >= 75 || StatsDB_GetLastSeasonStrikeouts(p) >= 200);
    case 3: return !pitcher && (StatsDB_GetLastSeasonSteals(p) >= 30 || (o >= 75 && E(p, 58, 0) >= 85));
    case 4:
      // Reads the ratings directly, not through the scout's estimate as the cases above do. The
      // division drops the fraction, so 79.75 fails. Batting averages are in thousandths, 300
      // being .300.
      return !pitcher && ((PR_GetI8(p, 98) + 3 * PR_GetI8(p, 61)) / 4 >= 80 ||
                          (StatsDB_GetLastSeasonAverage(p) >= 300 && StatsDB_GetLastSeasonAtBats(p) >= 440));
    case 5: return o >= 90;
    case 6: return PR_GetI8(p, 246) >= 9 && PR_GetI8(p, PR_AGE) < 26;
    default: return 0;
  }
}

int OwnerGoal_IsVitalPlayer(const PlayerRecord* p) {
  if (!p) return 0;
  // Any one of these rules him out, whatever his role: an overall below 80 or an overpay of 20 or
  // more, for instance.
  if (PR_GetI8(p, PR_OVERALL) < 80 || PR_GetI8(p, 264) < 15 || Payroll_GetOverpay(p, 0) >= 20 ||
      PR_GetI8(p, 330) != 0)
    return 0;
  const bool regular = PR_GetI8(p, 29) > 0 && PR_GetI8(p, 30) > 0 && PR_GetI8(p, 150) > 0 && PR_GetI8(p, 151) > 0;
  const char role = PR_GetChar(p, 193);
  return regular || role == 'S' || role == 'C';
}

// ---- Texts ----

void OwnerGoal_Describe(const u8* goal, char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  // Each path that finds nothing to say relies on this to leave an empty string.
  out[0] = 0;
  if (!goal) return;
  const size_t cap = static_cast<size_t>(capacity);
  if (OwnerGoal_IsTemporary(goal)) {
    Str_Format(out, cap, "%s", "You've impressed the owner with your unexpected playoff success.");
    return;
  }
  char name[25];
  switch (goal[OG_KIND]) {
    case GOAL_PROFIT:
      Str_Format(out, cap, "Make a profit of at least %d BP to bring our team's career profit to %d BP",
                 OwnerGoal_GetProfitNeeded(goal), OwnerGoal_GetProfitTarget(goal));
      break;
    case GOAL_SPENDING: {
      // An inactive goal shows its limit with the recorded change taken off again. The subtraction
      // is unsigned so that odd loaded values wrap instead of overflowing.
      const i32 limit = R32(goal, OG_ACTIVE) ? R32(goal, OG_LIMIT)
                                             : static_cast<i32>(ReadLE32(goal + OG_LIMIT) - ReadLE32(goal + OG_LIMIT_CHANGE));
      Str_Format(out, cap, "Limit your spending to %d BP", limit);
      break;
    }
    case GOAL_ACQUIRE:
      // Tested again because an inactive goal can be described too, and its stored values need not
      // have passed OwnerGoal_IsActive.
      if (goal[OG_SUBKIND] < ACQUIRE_KINDS) Str_Format(out, cap, "%s", kAcquireText[goal[OG_SUBKIND]]);
      break;
    case GOAL_RATING: {
      const i32 n = R32(goal, OG_RATING_COUNT);
      const char* a[3];
      i32 t[3];
      // Reads all three entries whatever the count. Unused ones are harmless, since
      // OwnerGoal_GetRatingName returns an empty string for a kind out of range.
      for (i32 i = 0; i < 3; ++i) {
        a[i] = OwnerGoal_GetRatingName(goal[OG_RATING_KINDS + i]);
        t[i] = R32(goal, OG_RATING_TARGETS + 4 * static_cast<u32>(i));
      }
      if (n == 1) Str_Format(out, cap, "Improve the team by increasing our team's %s rating to %d", a[0], t[0]);
      else if (n == 2)
        Str_Format(out, cap, "Improve the team by increasing our team's %s rating to %d and our %s rating to %d", a[0],
                   t[0], a[1], t[1]);
      else if (n == 3)
        Str_Format(out, cap,
                   "Improve the team by increasing our team's %s rating to %d, our %s rating to %d, and our %s "
                   "rating to %d",
                   a[0], t[0], a[1], t[1], a[2], t[2]);
      break;
    }
    case GOAL_WIN:
      // The table entry is itself the format; for levels 3 and 4 the win count is passed but not
      // printed.
      if (goal[OG_PLAYOFF_LEVEL] <= 4) Str_Format(out, cap, kWinText[goal[OG_PLAYOFF_LEVEL]], R32(goal, OG_WINS));
      break;
    case GOAL_RELEASE:
    case GOAL_RESIGN: {
      const PlayerRecord* p =
          OwnerGoal_ResolvePlayer(ReadLE32(goal + (goal[OG_KIND] == GOAL_RELEASE ? OG_RELEASE_PLAYER : OG_RESIGN_PLAYER)));
      // The player may no longer resolve, for example when the reference is 0; the text then stays
      // empty.
      if (!p) break;
      PlayerName(p, name);
      if (goal[OG_KIND] == GOAL_RELEASE)
        Str_Format(out, cap, "%s is overpaid and it's about time we got rid of him.  Find some way to get him off our team",
                   name);
      else
        Str_Format(out, cap, "%s has been loyal to us, and he's vital to our team.  Find some room in our budget to re-sign him",
                   name);
      break;
    }
    case GOAL_SERIES: {
      const u8* first = OwnerGoal_ResolveEntry(ReadLE32(goal + OG_SERIES_FIRST));
      if (!first) break;
      i32 team = first[SCHEDULE_HOME_TEAM];
      // Names the opponent: the home club, unless that is the user's own, in which case the
      // visitor.
      if (team == UserTeam()) team = first[SCHEDULE_VISITOR_TEAM];
      const u8* t = team < CLUBS ? TeamDB_GetTeam(team) : nullptr;
      // One byte longer than the copied name and zeroed, so the text is terminated even for a full
      // 16-byte name and empty when the team has no record.
      char club[17] = {};
      if (t) std::memcpy(club, t + TR_NAME, 16);
      Str_Format(out, cap, "Win the upcoming series against the %s", club);
      break;
    }
    default: break;
  }
}
