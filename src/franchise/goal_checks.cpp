// The owner's goals tested, rewarded and punished: completion and failure
// tests, the prompts, firing, the outcome of a goal and its lines, and
// closing.
#include <cstring>

#include "base/rand.h"
#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/gmjob.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/shell.h"
#include "league/franchise_state.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/team_rating.h"
#include "save/stickyram.h"
#include "season/playoffs.h"
#include "season/season.h"
#include "season/season_record.h"

namespace {

constexpr i32 CLUBS = 30;
// Turns a goal's rating kind, 0 to 7, into the field number Rating_GetTeamRating expects. The
// lookup masks the kind with 7, so the table must keep eight entries.
constexpr i32 kRatingField[8] = {19, 21, 20, 29, 25, 26, 27, 28};
// Firing chances by kind 0-3 and personality (Investor, Fan, Dictator,
// Maverick).
constexpr i32 kFireChance[4][4] = {{20, 10, 15, 15}, {50, 10, 10, 20}, {0, 20, 10, 3}, {5, 5, 5, 5}};
// Thirteen steps from the lowest reputation to the highest; GMCareer_GetReputationGrade computes
// the index and relies on this count and order.
constexpr const char* kGrades[13] = {"F", "D-", "D", "D+", "C-", "C", "C+", "B-", "B", "B+", "A-", "A", "A+"};
constexpr const char* kCompletedText = "The owner wants to congratulate you on completing a goal.";
constexpr const char* kFailedText = "Your owner would like to talk to you about a goal you failed.";
constexpr const char* kFiredText = "Your owner has fired you for failing the %s goal.";
constexpr const char* kNoOfferText = "There aren't any teams willing to make you an offer.  Game over.";
constexpr const char* kWarningText =
    "Your chief financial officer would like to warn you that you are currently on pace to exceed the spending "
    "limit.  Try cutting payroll.";

// The goals the prompts and pages are about, as image offsets (0 none).
u32 sShownCompleted = 0;
// Kept as an offset and not a pointer, and turned back through FromRef, which accepts nothing but
// the start of a goal slot.
u32 sShownFailed = 0;
// The firing decision is a random roll, so its result is kept here; asking
// OwnerGoal_FiresForFailure again could give another answer.
int sFired = 0;
// Filled when the failure is found, because the dialog asks for its text later through a callback
// that is not given the goal.
char sFiredText[256];

i32 R32(const u8* g, u32 at) { return static_cast<i32>(ReadLE32(g + at)); }
void W32(u8* g, u32 at, i32 v) { WriteLE32(g + at, static_cast<u32>(v)); }
// Sums of stored words wrap rather than overflow (a loaded record is
// outside data).
i32 Plus(i32 a, i32 b) { return static_cast<i32>(static_cast<u32>(a) + static_cast<u32>(b)); }
// Negates by complement and wrapping addition: 5 becomes -6 + 1 = -5. The lowest i32 stays itself
// instead of overflowing.
i32 Negated(i32 v) { return Plus(~v, 1); }
void Add32(u8* g, u32 at, i32 v) { W32(g, at, Plus(R32(g, at), v)); }
i32 Rand100() { return Rand_Int(&gRandSecond) % 100; }
i32 RandMod(i32 n) { return Rand_Int(&gRandSecond) % n; }
f32 RandF() { return Rand_Float(&gRandSecond); }
// Truncation toward zero, held to the i32 range (NaN gives 0).
i32 Trunc(f32 v) {
  if (!(v == v)) return 0;
  if (v >= 2147483520.0f) return 0x7FFFFF80;
  if (v <= -2147483648.0f) return static_cast<i32>(0x80000000u);
  return static_cast<i32>(v);
}
// The bounds are symmetric, so a narrowed value can be negated without overflow.
i32 Narrow(i64 v) { return v > 0x7FFFFFFF ? 0x7FFFFFFF : v < -0x7FFFFFFF ? -0x7FFFFFFF : static_cast<i32>(v); }
i32 Clamp100(i32 v) { return v < -100 ? -100 : v > 100 ? 100 : v; }

i32 UserTeam() { return Franchise_GetUserTeam(); }
// Null when the user's team is not 0 to 29. The readers below then give 0 or false, and MoveCash
// does nothing.
u8* UserTeamRecord() {
  const i32 t = UserTeam();
  return t >= 0 && t < CLUBS ? TeamDB_GetTeam(t) : nullptr;
}
i32 TeamI16(u32 at) {
  const u8* t = UserTeamRecord();
  return t ? static_cast<i16>(ReadLE16(t + at)) : 0;
}
f32 TeamF32(u32 at) {
  const u8* t = UserTeamRecord();
  return t ? ReadLEF32(t + at) : 0.0f;
}
bool Clinched() {
  const u8* t = UserTeamRecord();
  return t && t[TR_STANDINGS_MARK] != 0;
}

// Selects the owner's row of amounts and chances. An unresolved owner or a value above 3 counts as
// 0, which also keeps the firing table's index in range.
i32 Personality(const u8* goal) {
  const u8* owner = OwnerGoal_ResolveOwner(ReadLE32(goal + OG_OWNER));
  const i32 p = owner ? owner[OWNER_PERSONALITY] : 0;
  return p <= 3 ? p : 0;
}

u8* Career() { return GMCareer_GetRecord(); }
i32 CareerWord(u32 at) { return Career() ? R32(Career(), at) : 0; }
void AddCareer(u32 at, i32 v) {
  if (Career()) Add32(Career(), at, v);
}
f32 Mood() { return Career() ? ReadLEF32(Career() + GMC_OWNER_MOOD) : 0.0f; }

// The due day itself is still in time: a goal due on the 10th passes its date on the 11th. Without
// a current date nothing is overdue.
bool DuePassed(const u8* g) {
  const u8* date = Franchise_GetCurrentDate();
  if (!date) return false;
  const i32 y = Franchise_GetYear(), m = static_cast<i8>(date[DATE_MONTH]), d = static_cast<i8>(date[DATE_DAY]);
  const i32 dy = R32(g, OG_DUE_YEAR), dm = R32(g, OG_DUE_MONTH), dd = R32(g, OG_DUE_DAY);
  return y > dy || (y == dy && (m > dm || (m == dm && d > dd)));
}

bool AfterRegularSeason() { return Franchise_HasReachedDateMark() != 0; }
i32 SeriesWon() { return Playoffs_CountSeriesWon(UserTeam()); }
bool OnUserClub(const PlayerRecord* p) { return p && PR_GetI8(p, PR_TEAM) == UserTeam(); }

PlayerRecord* Player(const u8* g, u32 at) { return OwnerGoal_ResolvePlayer(ReadLE32(g + at)); }

// The series of a series goal: 1 won, -1 lost, 0 not over (or no series).
i32 SeriesOutcome(const u8* g) {
  const u8* first = OwnerGoal_ResolveEntry(ReadLE32(g + OG_SERIES_FIRST));
  const u8* last = OwnerGoal_ResolveEntry(ReadLE32(g + OG_SERIES_LAST));
  // An unresolved end, a last entry before the first, or an unplayed last game all leave the
  // series undecided.
  if (!first || !last || last < first || !ScheduleEntry_IsPlayed(last)) return 0;
  const i32 user = UserTeam();
  const i32 a = first[SCHEDULE_VISITOR_TEAM], b = first[SCHEDULE_HOME_TEAM];
  i32 userWins = 0, otherWins = 0;
  for (const u8* e = first; e <= last; e += SCHEDULE_ENTRY_SIZE) {
    const i32 v = e[SCHEDULE_VISITOR_TEAM], h = e[SCHEDULE_HOME_TEAM];
    // Other clubs' games lie between the two ends, so an entry counts when it pairs the clubs of
    // the first game, whichever of them is at home.
    if (!((v == a && h == b) || (v == b && h == a))) continue;
    const i32 winner = static_cast<i8>(e[SCHEDULE_HOME_RUNS]) > static_cast<i8>(e[SCHEDULE_VISITOR_RUNS]) ? h : v;
    if (winner == user) ++userWins;
    else ++otherWins;
  }
  // An even split counts as lost: 2-2 gives -1, 2-1 for the user gives 1.
  return userWins > otherWins ? 1 : -1;
}

// Compares the offset with the goal slots instead of just adding it to the image, so one that
// matches no slot gives null.
u8* FromRef(u32 ref) {
  for (i32 s = 0; s <= OWNER_GOAL_SLOTS; ++s) {
    u8* g = OwnerGoal_GetSlot(s);
    if (g && ref != 0 && StickyRam_GetImage() + ref == g) return g;
  }
  return nullptr;
}
// Offset 0 means no goal, so null, a pointer outside the image and the image's very start all map
// to 0.
u32 ToRef(const u8* goal) {
  const u8* image = StickyRam_GetImage();
  return goal && image && goal > image && goal < image + STICKYRAM_IMAGE_SIZE ? static_cast<u32>(goal - image) : 0;
}

bool SpendingActive() { return OwnerGoal_HasActiveOfKind(GOAL_SPENDING) != 0; }
// Applies the change to the limit in force and notes it in the goal for the outcome lines. Callers
// first check that a spending goal is active.
void ChangeLimit(u8* g, i32 change) {
  GMCareer_SetSpendingLimit(Plus(OwnerGoal_GetLimitInForce(), change));
  W32(g, OG_LIMIT_CHANGE, change);
}

// Cash moves directly, outside the income and spending totals and the
// career profit.
void MoveCash(i32 amount) {
  if (u8* t = UserTeamRecord()) WriteLEF32(t + TR_CASH, ReadLEF32(t + TR_CASH) + static_cast<f32>(amount));
}
// A negative amount is a withdrawal. The sign stored here decides whether the goal later shows it
// as a reward or as a penalty.
void Deposit(u8* g, i32 amount) {
  MoveCash(amount);
  W32(g, OG_DEPOSIT, amount);
}
void Score(u8* g, i32 change) {
  AddCareer(GMC_GM_SCORE, change);
  W32(g, OG_SCORE, change);
}
// The goal notes the requested change, not the effect of the clamp: 98 plus 5 stops at 100 but is
// recorded as 5.
void Reputation(u8* g, i32 change, bool clamp) {
  if (u8* c = Career()) {
    const i32 v = Plus(R32(c, GMC_GM_REPUTATION), change);
    W32(c, GMC_GM_REPUTATION, clamp ? Clamp100(v) : v);
  }
  W32(g, OG_REPUTATION, change);
}
void Extend(u8* g) {
  AddCareer(GMC_GM_CONTRACT_YEARS, 1);
  W32(g, OG_EXTENSION, 1);
}
void Raise(u8* g, i32 amount) {
  GMCareer_GiveRaise(amount);
  W32(g, OG_RAISE, amount);
}

// A rating goal's weights, in its order.
i32 RatingWeight(const u8* g, i32 i) { return OwnerGoal_GetRatingWeight(g[OG_RATING_KINDS + i]); }
// Held to 0 to 3, the number of rating kinds and targets the loops may read.
i32 RatingCount(const u8* g) {
  const i32 n = R32(g, OG_RATING_COUNT);
  return n < 0 ? 0 : n > 3 ? 3 : n;
}

void RewardProfit(u8* g, i32 p) {
  const i32 L = R32(g, OG_LEVEL);
  const i64 P = R32(g, OG_PERCENT);
  // Grows by 5 BP a level: a Maverick at level 3 deposits 10 + 75 = 85.
  Deposit(g, (L - 1) * 5 + (p == OWNER_MAVERICK ? 75 : p == OWNER_DICTATOR ? 60 : 50));
  const i32 divisor = p == OWNER_MAVERICK || p == OWNER_DICTATOR ? 5 : p == OWNER_FAN ? 6 : 4;
  // The product is taken in 64 bits and then narrowed. With percent 20, level 3 and an Investor it
  // is 60 / 4 = 15 points, and the reputation below gains 60 / 2 = 30.
  Score(g, Narrow(P * L / divisor));
  Reputation(g, Narrow(L * P / 2), true);
  if (CareerWord(GMC_GM_CONTRACT_YEARS) < 2) {
    // Level 3 gives an Investor 30 percent and a Maverick or Dictator 10 + 5 = 15; a Fan grants no
    // extension here.
    const i32 chance = p == OWNER_FAN ? 0 : p == OWNER_INVESTOR ? (L - 1) * 5 + 20 : Trunc(10.0f + 2.5f * static_cast<f32>(L - 1));
    if (Rand100() < chance) Extend(g);
  }
  const i32 raiseChance = p == OWNER_MAVERICK ? 50 : p == OWNER_DICTATOR ? 40 : p == OWNER_INVESTOR ? 65 : 0;
  if (Rand100() < raiseChance) Raise(g, Narrow(P * (L - 1) / 3));
  if (SpendingActive() && p != OWNER_FAN) {
    const f32 d = p == OWNER_MAVERICK ? 4.0f : p == OWNER_DICTATOR ? 3.0f : 2.0f;
    const f32 gain = TeamF32(TR_CASH_2) - ReadLEF32(g + OG_PROFIT_START);
    // Part of the profit since the goal began goes into the limit. A gain of 300 under a Maverick
    // is divided by 4.00 to 5.00, raising it by 60 to 75.
    const i32 change = Trunc(gain / (d + static_cast<f32>(RandMod(101)) / 100.0f));
    const i32 chance = p == OWNER_MAVERICK ? 50 : p == OWNER_DICTATOR ? 40 : 65;
    if (Rand100() < chance) ChangeLimit(g, change);
  }
}

void RewardAcquire(u8* g, i32 p) {
  const PlayerRecord* a = OwnerGoal_GetAcquiredPlayer(g);
  // With no acquired player salary and overall are 0, so the deposit is 0 and the score falls to
  // its minimum of 5.
  const f32 salary = a ? static_cast<f32>(PR_GetI16(a, PR_SALARY)) : 0.0f;
  const f32 overall = a ? static_cast<f32>(PR_GetI8(a, PR_OVERALL)) : 0.0f;
  const f32 f1 = RandF();
  // For a draw from 0 to 1, a salary of 100 brings 80 to 110 BP from a Fan and 50 to 90 from the
  // others.
  const i32 deposit = Trunc(p == OWNER_FAN ? salary * (0.8f + 0.3f * f1) : salary * (0.5f + 0.4f * f1));
  const f32 f2 = RandF();
  // An overall of 90 gives 9 to 18 points; the same number is then used for the reputation.
  i32 score = Trunc(overall / (5.0f + 5.0f * f2));
  if (score < 5) score = 5;
  if (Rand100() < (p == OWNER_FAN ? 100 : 75)) Deposit(g, deposit);
  Score(g, score);
  Reputation(g, score, true);
  // Raises are rare and differ in size: 5 to 8 BP from a Maverick, 5 to 10 from a Dictator, 3 to
  // 15 from a Fan. An Investor gives none.
  if (p == OWNER_MAVERICK) {
    if (Rand100() < 5) Raise(g, RandMod(4) + 5);
  } else if (p == OWNER_DICTATOR) {
    if (Rand100() < 10) Raise(g, RandMod(6) + 5);
  } else if (p == OWNER_FAN) {
    if (Rand100() < 10) Raise(g, RandMod(13) + 3);
  }
}

void RewardRating(u8* g) {
  const i32 n = RatingCount(g);
  // Each rating gets its own draw and is truncated before it is added. A weight of 4 with base 1
  // and spread 2 contributes 4 to 12.
  const auto Sum = [&](f32 base, f32 spread) {
    i32 sum = 0;
    for (i32 i = 0; i < n; ++i) {
      const f32 w = static_cast<f32>(RatingWeight(g, i));
      sum += Trunc(w * (base + spread * RandF()));
    }
    return sum;
  };
  if (Rand100() < 70) Deposit(g, Sum(1.0f, 2.0f));
  const i32 score = Sum(1.0f, 1.0f);
  Score(g, score);
  Reputation(g, score, false);
  if (CareerWord(GMC_GM_CONTRACT_YEARS) < 2 && Rand100() < 5) Extend(g);
  if (Rand100() < 5) Raise(g, Sum(1.0f, 0.5f));
  if (SpendingActive() && Rand100() < 50) ChangeLimit(g, Sum(3.0f, 3.0f));
}

void RewardOther(u8* g) {
  // A win goal met with at least two series won doubles the deposit to 20 to 60 BP, triples the
  // score to 6 to 21 and makes the raise certain. The extension becomes certain too, if fewer than
  // two contract years remain.
  const bool p = g[OG_KIND] == GOAL_WIN && AfterRegularSeason() && SeriesWon() >= 2;
  if (Rand100() < 70) Deposit(g, (RandMod(21) + 10) * (p ? 2 : 1));
  const i32 score = (RandMod(6) + 2) * (p ? 3 : 1);
  Score(g, score);
  Reputation(g, score, false);
  if (CareerWord(GMC_GM_CONTRACT_YEARS) < 2 && (Rand100() < 15 || p)) Extend(g);
  if (Rand100() < 15 || p) Raise(g, RandMod(5) + 1);
  if (SpendingActive() && Rand100() < 50) ChangeLimit(g, RandMod(31) + 10);
}

void PenaltyProfit(u8* g, i32 p) {
  const i32 L = R32(g, OG_LEVEL);
  // The shortfall against the target. A Maverick or Dictator takes 0 to 50 percent of it, a Fan 30
  // to 60 and an Investor the whole.
  f32 s = ReadLEF32(g + OG_PROFIT_TARGET) - TeamF32(TR_CASH_2);
  i32 chance;
  if (p == OWNER_MAVERICK || p == OWNER_DICTATOR) {
    s = s * static_cast<f32>(RandMod(51)) / 100.0f;
    chance = p == OWNER_MAVERICK ? 80 : 65;
  } else if (p == OWNER_FAN) {
    s = s * static_cast<f32>(RandMod(31) + 30) / 100.0f;
    chance = 50;
  } else {
    chance = 100;
  }
  if (Rand100() < chance) {
    const f32 cash = TeamF32(TR_CASH);
    // The withdrawal is held to the cash at hand: a shortfall of 100 with 40 in the bank takes 40.
    // Less than 1 BP, or no cash, takes nothing.
    if (s > cash) s = cash;
    if (s >= 1.0f) Deposit(g, Trunc(-s));
  }
  // Truncation favours the manager under a Fan: level 3 costs 4 points, from -4.5, against 6 under
  // the others.
  Score(g, p == OWNER_FAN ? Trunc(-1.5f * static_cast<f32>(L)) : -2 * L);
  const i32 repChance = p == OWNER_DICTATOR ? 60 : p == OWNER_FAN ? 70 : 100;
  if (Rand100() < repChance) Reputation(g, p == OWNER_FAN ? Trunc(-2.5f * static_cast<f32>(L)) : -3 * L, true);
  if (SpendingActive() && p != OWNER_DICTATOR) {
    const i64 limit = OwnerGoal_GetLimitInForce();
    // An Investor cuts 5 to 15 percent and the others 1 to 10, so a limit of 1000 loses 50 to 150
    // or 10 to 100. A Dictator leaves the limit alone.
    const i32 cut = Narrow(p == OWNER_INVESTOR ? limit * (RandMod(11) + 5) / 100 : limit * (RandMod(10) + 1) / 100);
    const i32 cutChance = p == OWNER_MAVERICK ? 75 : p == OWNER_FAN ? 40 : 80;
    if (Rand100() < cutChance) ChangeLimit(g, Negated(cut));
  }
}

void PenaltySpending(u8* g, i32 p) {
  const i64 m = R32(g, OG_LIMIT);
  // The whole excess of the payroll over the limit is withdrawn, and the score drops by that
  // excess as a percentage: limit 200 and payroll 210 cost 10 BP and 5 points.
  const i64 over = Payroll_GetTeamPayroll(UserTeam(), 0) - m;
  if (over > 0) {
    Deposit(g, Narrow(-over));
    // Guards the division; without a positive limit the score stays as it is.
    if (m > 0) Score(g, Narrow((-100 * over) / m));
  }
  if (p == OWNER_DICTATOR) return;
  const i32 draw = p == OWNER_MAVERICK ? RandMod(15) + 1 : p == OWNER_FAN ? RandMod(10) + 1 : RandMod(11) + 5;
  const i32 change = Narrow(draw * -m / 100);
  // Changes the limit inside the goal itself. OwnerGoal_Close copies that word into the career
  // record, so a penalty applied before closing carries the reduced limit on.
  Add32(g, OG_LIMIT, change);
  W32(g, OG_LIMIT_CHANGE, change);
}

void PenaltyAcquire(u8* g, i32 p) {
  // A Dictator withdraws 1 to 9 BP, an Investor 5 to 10, the others 5 to 15.
  const i32 withdrawal = p == OWNER_DICTATOR ? RandMod(9) + 1 : p == OWNER_INVESTOR ? RandMod(6) + 5 : RandMod(11) + 5;
  const i32 score = p == OWNER_MAVERICK || p == OWNER_INVESTOR ? RandMod(3) - 4 : RandMod(3) - 5;
  const i32 rep = RandMod(3) - 5;
  const f32 limit = static_cast<f32>(OwnerGoal_GetLimitInForce());
  // Stays 0 for a Dictator. ChangeLimit then records a change of 0, which produces no penalty
  // line.
  i32 cut = 0;
  if (p == OWNER_MAVERICK) cut = Trunc(limit * (0.01f + 0.02f * RandF()));
  else if (p == OWNER_FAN) cut = Trunc(limit * (0.01f + 0.04f * RandF()));
  else if (p == OWNER_INVESTOR) cut = Trunc(limit * (0.005f + 0.025f * RandF()));
  // Chances by personality: withdrawal (and the limit cut), reputation.
  const i32 chance = p == OWNER_MAVERICK ? 50 : p == OWNER_DICTATOR ? 30 : p == OWNER_FAN ? 20 : 60;
  const i32 repChance = p == OWNER_DICTATOR ? 70 : p == OWNER_FAN ? 75 : 100;
  if (Rand100() < chance) Deposit(g, -withdrawal);
  Score(g, score);
  if (Rand100() < repChance) Reputation(g, rep, true);
  // Rolls again with the withdrawal's chance, so the cut and the withdrawal can each happen
  // without the other.
  if (SpendingActive() && Rand100() < chance) ChangeLimit(g, Negated(cut));
}

void PenaltyRating(u8* g) {
  // Takes 1 to 3 percent of the payroll in 70 of 100 cases, so a payroll of 1000 loses about 10 to
  // 30 BP.
  if (Rand100() < 70)
    Deposit(g, Negated(Trunc(static_cast<f32>(Payroll_GetTeamPayroll(UserTeam(), 0)) * (0.01f + 0.02f * RandF()))));
  Score(g, RandMod(5) - 5);
  Reputation(g, RandMod(7) - 8, false);
  // The limit drops by 3 to 5 percent, and only while a spending goal is active.
  if (SpendingActive() && Rand100() < 70)
    ChangeLimit(g, Negated(Trunc(static_cast<f32>(OwnerGoal_GetLimitInForce()) * (0.03f + 0.02f * RandF()))));
}

void PenaltyOther(u8* g) {
  // Gives -30 to -10 BP. Score and reputation below always fall, by 1 to 5 and 2 to 8 points.
  if (Rand100() < 70) Deposit(g, RandMod(21) - 30);
  Score(g, RandMod(5) - 5);
  Reputation(g, RandMod(7) - 8, false);
  if (SpendingActive() && Rand100() < 70)
    ChangeLimit(g, Negated(Trunc(static_cast<f32>(OwnerGoal_GetLimitInForce()) * (0.02f + 0.02f * RandF()))));
}

void PenaltySeries(u8* g) {
  // A lost series always costs 1 to 5 BP, but leaves score and reputation untouched.
  Deposit(g, RandMod(5) - 5);
  if (SpendingActive() && Rand100() < 70) ChangeLimit(g, RandMod(5) - 5);
}

// The present outcome lines of a goal, in order: (kind of line, value).
struct Line {
  // The kind numbers differ between the two lists: 1 is the extension among rewards and the score
  // among penalties. A line therefore has to be read by the describing function that belongs to
  // its list.
  i32 what, value;
};
// The array needs room for six lines. Outcomes that are zero or negative are left out, so a line's
// position depends on which others are present.
i32 RewardLines(const u8* g, Line* out) {
  i32 n = 0;
  if (R32(g, OG_DEPOSIT) > 0) out[n++] = {0, R32(g, OG_DEPOSIT)};
  if (R32(g, OG_EXTENSION) > 0) out[n++] = {1, R32(g, OG_EXTENSION)};
  if (R32(g, OG_RAISE) > 0) out[n++] = {2, R32(g, OG_RAISE)};
  if (R32(g, OG_LIMIT_CHANGE) > 0) out[n++] = {3, R32(g, OG_LIMIT_CHANGE)};
  if (R32(g, OG_REPUTATION) > 0) out[n++] = {4, R32(g, OG_REPUTATION)};
  if (R32(g, OG_SCORE) > 0) out[n++] = {5, R32(g, OG_SCORE)};
  return n;
}
// The array needs room for four lines. Penalties have no counterpart to the extension and the
// raise.
i32 PenaltyLines(const u8* g, Line* out) {
  i32 n = 0;
  if (R32(g, OG_DEPOSIT) < 0) out[n++] = {0, R32(g, OG_DEPOSIT)};
  if (R32(g, OG_SCORE) < 0) out[n++] = {1, R32(g, OG_SCORE)};
  if (R32(g, OG_REPUTATION) < 0) out[n++] = {2, R32(g, OG_REPUTATION)};
  if (R32(g, OG_LIMIT_CHANGE) < 0) out[n++] = {3, R32(g, OG_LIMIT_CHANGE)};
  return n;
}

int NoOfferAnswer(int event, int, char* text) {
  if (event == 4 && text) std::strcpy(text, kNoOfferText);
  else if (event == 3) Screen_GotoMenu(nullptr, CareerWord(GMC_GM_SCORE) < 500 ? SYM_GM_GameOver : SYM_GM_HallofFame);
  return 0;
}

// The job ends when the dialog is answered, not when the failure is found. Ending it also closes
// the open goals and tells whether there is a job search or a second dialog.
int FiredAnswer(int event, int, char* text) {
  if (event == 4 && text) {
    // The text goes through "%s" so that a percent sign in it is not taken as a format, and the
    // length stays within 256 bytes.
    Str_Format(text, 256, "%s", sFiredText);
  } else if (event == 3) {
    if (GMCareer_EndJob(1) > 0) Screen_GotoMenu(nullptr, SYM_Franchise_FindJob_Menu);
    else DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, NoOfferAnswer);
  }
  return 0;
}

// The lowest slot wins when several goals pass. The test takes a writable goal because the
// completion test may clear its acquired player.
u8* FirstActive(int (*test)(u8*)) {
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) {
    u8* g = OwnerGoal_GetSlot(s);
    if (OwnerGoal_IsActive(g) && test(g)) return g;
  }
  return nullptr;
}

}  // namespace

// ---- Tests ----

int OwnerGoal_IsCompleted(u8* g) {
  if (!g) return 0;
  switch (g[OG_KIND]) {
    case GOAL_PROFIT: return TeamF32(TR_CASH_2) > ReadLEF32(g + OG_PROFIT_TARGET);
    // A spending goal is met by lasting until its due date; exceeding the limit is what the
    // failure test looks for.
    case GOAL_SPENDING: return DuePassed(g);
    case GOAL_ACQUIRE: {
      const PlayerRecord* p = OwnerGoal_GetAcquiredPlayer(g);
      if (OnUserClub(p)) return 1;
      W32(g, OG_ACQUIRED, 0);  // a player who left is forgotten
      return 0;
    }
    case GOAL_RATING:
      // Every listed rating has to reach its target, and a list with no entries counts as met.
      for (i32 i = 0; i < RatingCount(g); ++i)
        if (Rating_GetTeamRating(kRatingField[g[OG_RATING_KINDS + i] & 7], UserTeam(), 0) <
            R32(g, OG_RATING_TARGETS + 4 * static_cast<u32>(i)))
          return 0;
      return 1;
    case GOAL_WIN: {
      const i32 level = g[OG_PLAYOFF_LEVEL];
      if (AfterRegularSeason()) {
        const i32 r = SeriesWon();
        // After the regular season level 4 needs three series won, level 3 two and level 2 one,
        // while level 1 needs the user's standings mark.
        if ((level == 4 && r >= 3) || (level == 3 && r >= 2) || (level == 2 && r >= 1) || (level == 1 && Clinched()))
          return 1;
      }
      // Up to level 2 the number of wins is enough as well, even during the season. Levels 3 and 4
      // can be met through the series alone.
      return level <= 2 && TeamI16(TR_WINS) >= R32(g, OG_WINS);
    }
    case GOAL_RELEASE: {
      const PlayerRecord* p = Player(g, OG_RELEASE_PLAYER);
      // A player who cannot be resolved does not count as released.
      return p && !OnUserClub(p);
    }
    case GOAL_RESIGN: {
      const PlayerRecord* p = Player(g, OG_RESIGN_PLAYER);
      // Being on the club is not enough: at least two contract years must remain.
      return OnUserClub(p) && PR_GetI8(p, PR_CONTRACT_YEARS) >= 2;
    }
    case GOAL_SERIES: return SeriesOutcome(g) > 0;
    default: return 0;
  }
}

int OwnerGoal_IsFailed(u8* g) {
  if (!g) return 0;
  switch (g[OG_KIND]) {
    case GOAL_PROFIT:
    case GOAL_ACQUIRE:
    case GOAL_RATING:
    case GOAL_RELEASE: return DuePassed(g);
    // Fails before the due date as soon as the player is off the user's club or cannot be
    // resolved.
    case GOAL_RESIGN: return DuePassed(g) || !OnUserClub(Player(g, OG_RESIGN_PLAYER));
    case GOAL_SPENDING: return TeamF32(TR_SPENDING) > static_cast<f32>(R32(g, OG_LIMIT));
    case GOAL_WIN: {
      // Once the due year is over the goal has failed, whatever the current team record says.
      if (Franchise_GetYear() > R32(g, OG_DUE_YEAR)) return 1;
      const i32 level = g[OG_PLAYOFF_LEVEL], r = SeriesWon(), target = R32(g, OG_WINS);
      const bool after = AfterRegularSeason(), done = CareerWord(GMC_POSTSEASON_DONE) != 0;
      const i32 wins = TeamI16(TR_WINS), losses = TeamI16(TR_LOSSES);
      const i32 user = UserTeam();
      const i32 seasonWins = user >= 0 && user < CLUBS ? CareerWord(GMC_SEASON_WINS + 4 * static_cast<u32>(user)) : 0;
      switch (level) {
        case 4: return after && done && r < 3;
        case 3: return after && done && r < 2;
        // Either route saves a level 2 goal, so it fails when the postseason is done with no
        // series won and the wins in the career record are below the target.
        case 2: return done && seasonWins < target && r == 0;
        case 1: return after && wins < target && !Clinched();
        default:
          // Fails early once the target is out of reach: with 162 games, 80 wins and 75 losses
          // leave 7 games and at most 87 wins, too few for 88.
          if (!after) return wins + (Season_GetGamesPerTeam() - wins - losses) < target;
          return wins < target;
      }
    }
    case GOAL_SERIES: return SeriesOutcome(g) < 0;
    default: return 0;
  }
}

// ---- Prompts ----

int OwnerGoal_CheckCompleted(int force) {
  // Forcing skips the open-dialog check but still needs an active career.
  if (!GMCareer_IsActive() || (!force && !DMV_IsNoDialogOpen())) return 0;
  u8* g = FirstActive(OwnerGoal_IsCompleted);
  if (!g) return 0;
  // Remembered for the page that opens after the prompt. The goal stays active, so a later check
  // finds it again until it is closed.
  sShownCompleted = ToRef(g);
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, OwnerGoal_CompletedPromptAnswer);
  return 1;
}

int OwnerGoal_CheckFailed(int force) {
  if (!GMCareer_IsActive() || (!force && !DMV_IsNoDialogOpen())) return 0;
  u8* g = FirstActive(OwnerGoal_IsFailed);
  if (!g) return 0;
  sShownFailed = ToRef(g);
  // Rolled once for each prompt and saved, so the choice of dialog and OwnerGoal_LastFailureFired
  // agree.
  sFired = OwnerGoal_FiresForFailure(g);
  if (sFired) {
    Franchise_Log("franchise goal fired kind=%d", g[OG_KIND]);
    Str_Format(sFiredText, sizeof sFiredText, kFiredText, OwnerGoal_GetKindName(g));
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, FiredAnswer);
  } else {
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, OwnerGoal_FailedPromptAnswer);
  }
  return 1;
}

int OwnerGoal_CompletedPromptAnswer(int event, int, char* text) {
  if (event == 0) {
    // Looks the goal up again in case the first completed one has changed since the check; if none
    // is found, the earlier reference stays.
    if (u8* g = FirstActive(OwnerGoal_IsCompleted)) sShownCompleted = ToRef(g);
  } else if (event == 4 && text) {
    std::strcpy(text, kCompletedText);
  } else if (event == 3) {
    Screen_GotoMenu(nullptr, SYM_Franchise_Goal_Completed_Menu);
  }
  return 0;
}

int OwnerGoal_FailedPromptAnswer(int event, int, char* text) {
  if (event == 4 && text) std::strcpy(text, kFailedText);
  else if (event == 3) Screen_GotoMenu(nullptr, SYM_Franchise_Goal_Failed_Menu);
  return 0;
}

int OwnerGoal_WarningPromptAnswer(int event, int, char* text) {
  if (event == 4 && text) std::strcpy(text, kWarningText);
  return 0;
}

int OwnerGoal_CheckSpendingWarning() {
  if (!GMCareer_IsActive() || !DMV_IsNoDialogOpen()) return 0;
  const u8* team = UserTeamRecord();
  if (!team) return 0;
  for (i32 s = 0; s < OWNER_GOAL_SLOTS; ++s) {
    u8* g = OwnerGoal_GetSlot(s);
    // The warned mark limits the warning to one for each spending goal.
    if (!OwnerGoal_IsActive(g) || g[OG_KIND] != GOAL_SPENDING || R32(g, OG_WARNED)) continue;
    // A projection equal to the limit still passes; the warning needs one above it.
    if (R32(g, OG_LIMIT) >= Payroll_ProjectSeasonSpending(team)) continue;
    W32(g, OG_WARNED, 1);
    DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, OwnerGoal_WarningPromptAnswer);
    return 1;
  }
  return 0;
}

int OwnerGoal_FiresForFailure(const u8* goal) {
  u8* g = const_cast<u8*>(goal);
  // An owner mood of 25 or more protects the manager, as do two series won after the regular
  // season. Both are checked before the roll.
  if (!g || !OwnerGoal_IsFailed(g) || Mood() >= 25.0f) return 0;
  if (AfterRegularSeason() && SeriesWon() >= 2) return 0;
  const i32 kind = g[OG_KIND];
  // Kinds beyond the table's four rows get a chance of 0, so failing them does not lead to a
  // firing. Kind 1 under an Investor gives 50, firing on rolls 0 to 49.
  const i32 chance = kind <= GOAL_RATING ? kFireChance[kind][Personality(g)] : 0;
  return Rand100() < chance;
}

u8* OwnerGoal_GetShownCompleted() { return FromRef(sShownCompleted); }
void OwnerGoal_SetShownCompleted(const u8* goal) { sShownCompleted = ToRef(goal); }
u8* OwnerGoal_GetShownFailed() { return FromRef(sShownFailed); }
int OwnerGoal_LastFailureFired() { return sFired; }

// ---- Outcomes ----

void GMCareer_GiveRaise(i32 amount) {
  // The amount is added to the salary, not set as the new one, and the raise is counted
  // separately.
  AddCareer(GMC_GM_SALARY, amount);
  AddCareer(GMC_RAISES, 1);
}

const char* GMCareer_GetReputationGrade(i32 reputation) {
  const i32 r = Clamp100(reputation);
  // Maps -100 to 100 onto indexes 0 to 12: 0 gives 6, C+, and 99 gives 2388 / 200 = 11, A. A+
  // needs the full 100.
  return kGrades[(r + 100) * 12 / 200];
}

// Pays out at once and tests neither completion nor the active flag, so a second call for the same
// goal would pay again.
void OwnerGoal_ApplyRewards(u8* g) {
  if (!g || g[OG_KIND] >= OWNER_GOAL_KINDS) return;
  const i32 p = Personality(g);
  switch (g[OG_KIND]) {
    case GOAL_PROFIT: RewardProfit(g, p); break;
    case GOAL_SPENDING:
    case GOAL_SERIES:
      // Spending and series goals share a small reward of 5 to 10 BP, with an even chance of 5 to
      // 15 more on the limit and no score or reputation.
      Deposit(g, RandMod(6) + 5);
      if (SpendingActive() && Rand100() < 50) ChangeLimit(g, RandMod(11) + 5);
      break;
    case GOAL_ACQUIRE: RewardAcquire(g, p); break;
    case GOAL_RATING: RewardRating(g); break;
    default: RewardOther(g); break;
  }
}

// Takes effect at once, as the rewards do, so it should run a single time for a failed goal. An
// unknown kind changes nothing.
void OwnerGoal_ApplyPenalties(u8* g) {
  if (!g || g[OG_KIND] >= OWNER_GOAL_KINDS) return;
  const i32 p = Personality(g);
  switch (g[OG_KIND]) {
    case GOAL_PROFIT: PenaltyProfit(g, p); break;
    case GOAL_SPENDING: PenaltySpending(g, p); break;
    case GOAL_ACQUIRE: PenaltyAcquire(g, p); break;
    case GOAL_RATING: PenaltyRating(g); break;
    case GOAL_SERIES: PenaltySeries(g); break;
    default: PenaltyOther(g); break;
  }
}

void OwnerGoal_Close(u8* g, int completed) {
  // A goal already closed is left alone, which keeps the counters right when the end of a job
  // closes every slot.
  if (!g || R32(g, OG_ACTIVE) == 0) return;
  // Saves the goal's limit in the career record before the goal becomes inactive.
  if (g[OG_KIND] == GOAL_SPENDING && Career()) W32(Career(), GMC_SPENDING_CARRY, R32(g, OG_LIMIT));
  W32(g, OG_ACTIVE, 0);
  // Counted twice on purpose of two spans: the job's counters are cleared when a job ends, while
  // the career's carry on.
  AddCareer(completed ? GMC_JOB_GOALS_DONE : GMC_JOB_GOALS_FAILED, 1);
  AddCareer(completed ? GMC_CAREER_GOALS_DONE : GMC_CAREER_GOALS_FAILED, 1);
  Franchise_Log("franchise goal %s kind=%d", completed ? "completed" : "failed", g[OG_KIND]);
}

i32 OwnerGoal_CountRewards(const u8* g) {
  Line lines[6];
  return g ? RewardLines(g, lines) : 0;
}

i32 OwnerGoal_CountPenalties(const u8* g) {
  Line lines[4];
  return g ? PenaltyLines(g, lines) : 0;
}

void OwnerGoal_DescribeReward(const u8* g, i32 line, char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  Line lines[6];
  const i32 n = g ? RewardLines(g, lines) : 0;
  // Lines count from 0 among the outcomes present. Any other number leaves the empty string set
  // above.
  if (line < 0 || line >= n) return;
  const size_t cap = static_cast<size_t>(capacity);
  const i32 v = lines[line].value;
  const i32 limit = OwnerGoal_GetLimitInForce();
  switch (lines[line].what) {
    case 0: Str_Format(out, cap, "A deposit of %d BP has been made into your team's bank", v); break;
    case 1: Str_Format(out, cap, "You have been given a %d year contract extension", v); break;
    case 2: Str_Format(out, cap, "You have been given a raise of %d BP", v); break;
    // The old limit is rebuilt from the present one: 220 with a change of 20 reads from 200 to
    // 220. The text holds as long as nothing else has moved the limit since.
    case 3: Str_Format(out, cap, "Team spending limit increased from %d to %d", Plus(limit, Negated(v)), limit); break;
    case 4:
      Str_Format(out, cap, "Your GM reputation has increased to %s", GMCareer_GetReputationGrade(CareerWord(GMC_GM_REPUTATION)));
      break;
    default: Str_Format(out, cap, "Your GM score has increased %d points to %d", v, CareerWord(GMC_GM_SCORE)); break;
  }
}

void OwnerGoal_DescribePenalty(const u8* g, i32 line, char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  out[0] = 0;
  Line lines[4];
  const i32 n = g ? PenaltyLines(g, lines) : 0;
  if (line < 0 || line >= n) return;
  const size_t cap = static_cast<size_t>(capacity);
  const i32 v = lines[line].value;
  // A spending penalty changes the limit stored in the goal, so the text has to start from that
  // value; the other kinds change the limit in force.
  const i32 limit = g[OG_KIND] == GOAL_SPENDING ? R32(g, OG_LIMIT) : OwnerGoal_GetLimitInForce();
  switch (lines[line].what) {
    // Stored penalties are negative and the sentences give the amount as a positive number.
    case 0: Str_Format(out, cap, "The owner has withdrawn %d BP from your team's bank", Negated(v)); break;
    case 1: Str_Format(out, cap, "Your GM score has decreased %d points to %d", Negated(v), CareerWord(GMC_GM_SCORE)); break;
    case 2:
      Str_Format(out, cap, "Your GM reputation has decreased to %s", GMCareer_GetReputationGrade(CareerWord(GMC_GM_REPUTATION)));
      break;
    // Subtracting the negative change gives the old limit: 180 with -20 reads from 200 to 180.
    default: Str_Format(out, cap, "The spending limit has decreased from %d to %d", Plus(limit, Negated(v)), limit); break;
  }
}
