// The franchise's money: payrolls, budget points, the bank and the yearly
// contract and worth steps. No payroll figure is cached: salaries and teams
// are written in many places, so every question walks the club again.
#include "franchise/payroll.h"

#include <cmath>
#include <cstring>

#include "base/rand.h"
#include "franchise/career.h"
#include "franchise/franchise_lists.h"
#include "franchise/franchise_records.h"
#include "franchise/staff.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "season/season.h"

namespace {

// Keeps the money of the clubs: what they owe in salaries, what their budget and cash allow, and
// how both change over games and seasons. Questions about payroll go through
// Payroll_GetTeamPayroll, which walks the current player view, while budget, cash, income and
// spending are fields of the team record. Payroll_BookGame moves one game's share of money,
// Payroll_ReviewFanInterest and Payroll_SeasonEndBudgets pull budgets towards the club's results,
// and the contract steps move next year's salary into place. Many functions answer 0 or null while
// no franchise is active.
constexpr i32 CLUBS = 30;
constexpr i32 NEWS_FAN_INTEREST_UP = 98, NEWS_FAN_INTEREST_DOWN = 99;
constexpr u32 SEASON_FAN_INTEREST_COUNT = 41064;  // i32: the user's club's fan-interest news this season
constexpr i32 MAX_BUDGET = 950, MIN_CUSTOM_BUDGET = 200;
constexpr i32 TF_CASH = 17;
constexpr i32 QUERY_TEAM = 8, QUERY_ROSTER_STATUS = 199;
constexpr i32 LOYALTY_CONTENT = 50;

i32 B(const PlayerRecord* r, u32 at) { return PR_GetI8(r, at); }
i32 Budget(const u8* t) { return static_cast<i16>(ReadLE16(t + TR_BUDGET)); }
// The field holds 16 signed bits; a larger value would be cut off here without notice.
void SetBudget(u8* t, i32 v) { WriteLE16(t + TR_BUDGET, static_cast<u16>(v)); }
f32 F(i32 v) { return static_cast<f32>(v); }

// The contract's salary: the next one when positive with two or more
// years left (unless the current one is asked), else the current one.
i32 ContractSalary(const PlayerRecord* r, bool useCurrent) {
  const i32 next = PR_GetI32(r, PR_NEXT_SALARY);
  if (!useCurrent && next > 0 && B(r, PR_CONTRACT_YEARS) >= 2) return next;
  return PR_GetI16(r, PR_SALARY);
}

// Calls f for each player of the current view whose team is `team`, in
// table order (the order of a query on the team field).
template <class Fn>
void ForEachOfTeam(i32 team, Fn f) {
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->first) return;
  // The last slot is part of the view, hence <=. The walk covers players of the club at any roster
  // status.
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    if (B(r, PR_TEAM) == team) f(r);
  }
}

template <class Key>
PlayerRecord* FirstHighest(i32 count, PlayerRecord* const* list, Key key) {
  if (count <= 0 || !list) return nullptr;
  PlayerRecord* best = list[0];
  if (count < 2) return best;
  i32 bestKey = key(best);
  for (i32 i = 1; i < count; ++i) {
    const i32 k = key(list[i]);
    if (k > bestKey) best = list[i], bestKey = k;
  }
  return best;
}

u8* Team(i32 index) { return index >= 0 && index < CLUBS ? TeamDB_GetTeam(index) : nullptr; }

// The budget that a win percentage deserves: .500 gives 475, and 1.000 the maximum of 950.
i32 WinTarget(const u8* t) { return static_cast<i32>(950.0f * TeamDB_GetWinPct(t)); }

// The fallback of 162 also keeps the per-game divisions away from zero.
i32 GamesPerSeason() {
  const i32 g = GMCareer_GetGamesPerSeason();
  return g > 0 ? g : 162;
}

// A club's place by cash, greatest first, ties by name: the order of a
// sort of the team view on the cash field; 30 when not found.
i32 CashPlace(const u8* team) {
  if (!team) return 30;
  const i32 cash = TeamDB_GetField(team, TF_CASH);
  i32 place = 1;
  bool found = false;
  for (i32 i = 0; i < CLUBS; ++i) {
    const u8* o = TeamDB_GetTeam(i);
    if (!o) continue;
    if (o == team) {
      found = true;
      continue;
    }
    const i32 c = TeamDB_GetField(o, TF_CASH);
    if (c > cash || (c == cash && std::strncmp(reinterpret_cast<const char*>(o + TR_NAME),
                                               reinterpret_cast<const char*>(team + TR_NAME), 16) < 0))
      ++place;
  }
  return found ? place : 30;
}

}  // namespace

int Payroll_IsActive() { return Franchise_IsActive(); }

// This year's figure adds up current salaries. Next year's takes just contracts with two or more
// years left, at the next salary if one is set: a player on 40 with 60 agreed counts 60, one in
// his final year nothing. Coaches follow the same rule when coaching is enabled.
i32 Payroll_GetTeamPayroll(i32 team, i32 nextYear) {
  if (!Payroll_IsActive()) return 0;
  i32 sum = 0;
  if (nextYear) {
    ForEachOfTeam(team, [&](const PlayerRecord* r) {
      if (B(r, PR_CONTRACT_YEARS) >= 2) sum += ContractSalary(r, false);
    });
  } else {
    ForEachOfTeam(team, [&](const PlayerRecord* r) { sum += PR_GetI16(r, PR_SALARY); });
  }
  if (Staff_IsCoachingEnabled()) {
    const StatQuery query[] = {{374, team}, {0, 0}};
    for (const u8* c = Staff_NextMatch(nullptr, query, 0); c; c = Staff_NextMatch(c, query, 0)) {
      const i32 salary = static_cast<i8>(c[COACH_SALARY]), next = static_cast<i8>(c[COACH_NEXT_SALARY]);
      if (!nextYear) sum += salary;
      else if (static_cast<i8>(c[COACH_CONTRACT_YEARS]) >= 2) sum += next > 0 ? next : salary;
    }
  }
  const u8* career = GMCareer_GetRecord();
  // The general manager's salary weighs on the user's club in both figures, as it has no contract
  // years here.
  if (GMCareer_IsActive() && career && team == Franchise_GetUserTeam())
    sum += static_cast<i32>(ReadLE32(career + GMC_GM_SALARY));
  return sum;
}

// Cash plus budget minus payroll, truncated towards zero: 20.5 + (400 - 390) gives 30. A negative
// result means the club is over its means.
i32 Payroll_GetBudgetBalance(const u8* team, int nextYear) {
  if (!team || !Payroll_IsActive()) return 0;
  const f32 cash = ReadLEF32(team + TR_CASH);
  return static_cast<i32>(cash + F(Budget(team) - Payroll_GetTeamPayroll(static_cast<i8>(team[TR_INDEX]), nextYear)));
}

i32 Payroll_GetBudgetRemaining(const u8* team) { return Payroll_GetBudgetBalance(team, 0); }

i32 Payroll_IsOverBudgetWith(i32 team, i32 nextYear, i32 extra) {
  const u8* t = TeamDB_GetTeam(team);
  if (!Payroll_IsActive() || !t) return 0;
  // Extra raises the limit, so a positive value gives the club more room. With budget 400, cash 10
  // and no extra, a payroll of 410 still passes and 411 is over.
  const f32 limit = F(extra + Budget(t)) + ReadLEF32(t + TR_CASH);
  return F(Payroll_GetTeamPayroll(team, nextYear)) > limit ? 1 : 0;
}

i32 Payroll_GetWorth(const PlayerRecord* player) {
  return Payroll_IsActive() ? PR_GetI16(player, PR_WORTH) : 0;
}

// Positive when the player earns more than his stored worth: salary 50 and worth 30 give 20.
i32 Payroll_GetOverpay(const PlayerRecord* player, i32 useCurrentSalary) {
  if (!Payroll_IsActive()) return 0;
  return ContractSalary(player, useCurrentSalary != 0) - PR_GetI16(player, PR_WORTH);
}

PlayerRecord* Payroll_FindOverpaidPlayer(i32 team, i32 minimum, const PlayerRecord* x1, const PlayerRecord* x2,
                                         const PlayerRecord* x3, int skipContent) {
  if (!Payroll_IsActive()) return nullptr;
  // The start value also acts as a floor, whatever the minimum: an overpay of -1000 or less is not
  // picked. Equal players keep the first found, and a null exclusion excludes nobody.
  i32 best = -1000;
  PlayerRecord* result = nullptr;
  ForEachOfTeam(team, [&](PlayerRecord* r) {
    const i32 o = Payroll_GetOverpay(r, 1);
    if (skipContent && B(r, PR_TEAM_MOOD_B) >= LOYALTY_CONTENT) return;
    if (o > best && o >= minimum && r != x1 && r != x2 && r != x3) {
      result = r;
      best = o;
    }
  });
  return result;
}

i32 Payroll_GetAverageSalary(i32 team) {
  if (!Payroll_IsActive()) return 0;
  i32 sum = 0, count = 0;
  ForEachOfTeam(team, [&](const PlayerRecord* r) {
    sum += PR_GetI16(r, PR_SALARY);
    ++count;
  });
  // Players alone are counted, without coaches or the general manager; a club with none gives 0
  // instead of a division by zero.
  return count ? sum / count : 0;
}

i32 Payroll_ProjectBudget(i32 team) {
  const u8* t = Team(team);
  if (!Payroll_IsActive() || !t) return 0;
  // The weight of the results grows with the games played, up to the quarter that
  // Payroll_SeasonEndBudgets applies. After 81 of 162 games it is 0.125, so a target of 475 and a
  // budget of 400 project to 409.
  const f32 f = 0.25f * F(static_cast<i16>(ReadLE16(t + TR_GAMES))) / F(GamesPerSeason());
  return static_cast<i32>(f * F(WinTarget(t)) + (1.0f - f) * F(Budget(t)));
}

// Starts from cash plus projected budget minus this year's payroll, then gives back the salaries
// that run out. Cash 10, projection 409 and payroll 390 leave 29, and an expiring 30 makes it 59.
// Expiring players count just with roster status 0.
i32 Payroll_GetNextYearRoom(i32 team) {
  const u8* t = Team(team);
  if (!Payroll_IsActive() || !t) return 0;
  i32 r = static_cast<i32>(ReadLEF32(t + TR_CASH) + F(Payroll_ProjectBudget(team) - Payroll_GetTeamPayroll(team, 0)));
  const StatQuery majors[] = {{QUERY_TEAM, team}, {QUERY_ROSTER_STATUS, 0}, {0, 0}};
  ForEachOfTeam(team, [&](const PlayerRecord* p) {
    if (B(p, PR_CONTRACT_YEARS) < 2 && StatsDB_MatchQuery(p, majors)) r += PR_GetI16(p, PR_SALARY);
  });
  return r;
}

i32 Payroll_ProjectSeasonSpending(const u8* team) {
  if (!team || !Payroll_IsActive()) return 0;
  const i32 index = static_cast<i8>(team[TR_INDEX]);
  // What is still to be paid this season: a payroll of 400 at half the season adds 200 to the
  // spending so far.
  const f32 due = F(Payroll_GetTeamPayroll(index, 0)) * (1.0f - Season_GetTeamSeasonFraction(index));
  return static_cast<i32>(ReadLEF32(team + TR_SPENDING) + due);
}

// The distance from the maximum budget as a fraction: 475 gives 0.5, and a missing team counts as
// budget 0 and gives 1.
f32 Payroll_GetBudgetShortfall(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  return F(MAX_BUDGET - (t ? Budget(t) : 0)) / F(MAX_BUDGET);
}

i32 Payroll_GetCashScore(const u8* team) {
  if (!Payroll_IsActive()) return 5;
  // Integer division spreads the 30 places over 10 to 0: first place scores 10, second 9,
  // fifteenth 5 and the last two 0.
  return (31 - CashPlace(team)) / 3;
}

i32 Payroll_GetUserCashScore() {
  if (!Payroll_IsActive()) return 5;
  return Payroll_GetCashScore(Team(Franchise_GetUserTeam()));
}

// Grows with the square of the rating above 65, then by pitcher type: 85 gives 400 / 27 = 14.8,
// and type 'S' raises it to 25.2. A rating of 65 or less ends at the floor of 1.
f32 Payroll_ComputePitcherWorth(const PlayerRecord* pitcher) {
  const i32 r = B(pitcher, PR_OVERALL);
  f32 w = r >= 65 ? F((r - 65) * (r - 65)) / 27.0f : 0.0f;
  switch (PR_GetChar(pitcher, PR_PITCHER_TYPE)) {
    case 'S': w *= 1.7f; break;
    case 'C': w *= 1.5f; break;
    case 'U': w *= 1.3f; break;
    default: break;
  }
  return w < 1.0f ? 1.0f : (w > 150.0f ? 150.0f : w);
}

f32 Payroll_ComputeHitterWorth(const PlayerRecord* hitter) {
  // Ratings against right-handers weigh three times those against left-handers.
  const auto m = [&](u32 l, u32 r) { return 0.25f * F(B(hitter, l)) + 0.75f * F(B(hitter, r)); };
  const f32 s = 0.025f * m(PR_CONTACT_VS_L, PR_CONTACT_VS_R) + 0.008f * m(PR_BAT_8_VS_L, PR_BAT_8_VS_R) +
                0.003f * m(PR_BAT_9_VS_L, PR_BAT_9_VS_R) + 0.1f * m(PR_BAT_10_VS_L, PR_BAT_10_VS_R) +
                0.003f * F(B(hitter, PR_BAT_RATING_2) + B(hitter, PR_FIELD_RATING_3) + B(hitter, PR_FIELD_RATING_1) +
                           B(hitter, PR_FIELD_RATING_2) + B(hitter, PR_FIELD_RATING_6)) +
                0.005f * F(B(hitter, PR_RATING_306) + B(hitter, PR_RATING_307));
  // The overall rating sets the exponent, so it matters more the higher the sum is: overall 80
  // gives 1.5, and a sum of 16 then becomes 64 / 1.75 = 36.6.
  const f32 e = 1.5f * F(B(hitter, PR_OVERALL)) / 80.0f;
  // A negative base (from negative rating bytes) has no real power: the
  // worth floor applies.
  const f32 w = s > 0.0f ? std::pow(s, e) / 1.75f : 0.0f;
  // The negated test sends NaN to the floor as well.
  return !(w >= 1.0f) ? 1.0f : (w > 150.0f ? 150.0f : w);
}

i32 Payroll_SumSalaries(i32 count, PlayerRecord* const* list) {
  i32 sum = 0;
  for (i32 i = 0; i < count; ++i) sum += ContractSalary(list[i], false);
  return sum;
}

i32 Payroll_SumOverpay(i32 count, PlayerRecord* const* list) {
  i32 sum = 0;
  for (i32 i = 0; i < count; ++i) sum += Payroll_GetOverpay(list[i], 0);
  return sum;
}

PlayerRecord* Payroll_FindHighestPaid(i32 count, PlayerRecord* const* list) {
  // Compares current salaries, whereas Payroll_FindMostOverpaid counts an agreed next salary, so
  // the two can rank the same list differently.
  return FirstHighest(count, list, [](const PlayerRecord* r) { return PR_GetI16(r, PR_SALARY); });
}

PlayerRecord* Payroll_FindMostOverpaid(i32 count, PlayerRecord* const* list) {
  return FirstHighest(count, list, [](const PlayerRecord* r) { return Payroll_GetOverpay(r, 0); });
}

// Spending is kept as a positive total: an amount of -2.5 adds 2.5 to spending and takes 2.5 from
// both cash fields.
void Payroll_AddTeamCash(i32 team, f32 amount) {
  u8* t = Team(team);
  if (!Payroll_IsActive() || !t) return;
  if (amount > 0.0f) WriteLEF32(t + TR_INCOME, ReadLEF32(t + TR_INCOME) + amount);
  else if (amount < 0.0f) WriteLEF32(t + TR_SPENDING, ReadLEF32(t + TR_SPENDING) - amount);
  WriteLEF32(t + TR_CASH, ReadLEF32(t + TR_CASH) + amount);
  WriteLEF32(t + TR_CASH_2, ReadLEF32(t + TR_CASH_2) + amount);
}

void GMCareer_PayGMSalary() {
  u8* career = GMCareer_GetRecord();
  if (!career || !GMCareer_IsActive()) return;
  const f32 pay = F(static_cast<i32>(ReadLE32(career + GMC_GM_SALARY))) / F(GamesPerSeason());
  WriteLEF32(career + GMC_GM_SAVINGS, ReadLEF32(career + GMC_GM_SAVINGS) + pay);
}

void Payroll_BookGame(i32 team) {
  const u8* t = Team(team);
  if (!Payroll_IsActive() || !t) return;
  const f32 g = F(GamesPerSeason());
  // Payroll and budget are booked separately so that spending and income each see their full
  // share; a net amount would hide one in the other. Over 162 games, payroll 324 and budget 486
  // book -2 and +3.
  Payroll_AddTeamCash(team, -(F(Payroll_GetTeamPayroll(team, 0)) / g));
  Payroll_AddTeamCash(team, F(Budget(t)) / g);
  // The club has already been charged for this salary through its payroll; this credits the same
  // share to the manager's savings.
  if (GMCareer_IsActive() && team == Franchise_GetUserTeam()) GMCareer_PayGMSalary();
}

void Payroll_ReviewFanInterest(i32 team) {
  u8* t = Team(team);
  if (!Payroll_IsActive() || !t) return;
  const f32 w = TeamDB_GetWinPct(t);
  const i32 target = static_cast<i32>(950.0f * w);
  const i32 budget = Budget(t);
  i32 kind = 0;
  // News needs a target more than 10 percent away from the budget and a winning or losing record
  // to match. At .600 with budget 400, the target of 570 passes 440, so interest is up.
  if (F(target) > 1.1f * F(budget) && w > 0.5f) kind = NEWS_FAN_INTEREST_UP;
  else if (F(target) < 0.9f * F(budget) && w < 0.5f) kind = NEWS_FAN_INTEREST_DOWN;
  if (kind) {
    u8* season = Season_GetRecord();
    const bool user = team == Franchise_GetUserTeam();
    const i32 count = season ? static_cast<i32>(ReadLE32(season + SEASON_FAN_INTEREST_COUNT)) : 0;
    // The user's club gets at most five such entries, counted in the season record; other clubs
    // have no limit.
    if (!user || count < 5) {
      Franchise_AddNewsEntry(kind, Franchise_GetCurrentDate(), static_cast<const void*>(nullptr), team);
      if (user && season) WriteLE32(season + SEASON_FAN_INTEREST_COUNT, static_cast<u32>(count + 1));
    }
  }
  // The budget moves a tenth of the way to the target whether or not news was posted: 400 with
  // target 570 becomes 417.
  SetBudget(t, static_cast<i32>(0.9f * F(budget) + 0.1f * F(target)));
}

void Payroll_SeasonEndBudgets() {
  if (!Payroll_IsActive()) return;
  for (i32 i = 0; i < CLUBS; ++i) {
    u8* t = Team(i);
    // Uses the win percentage as it stands at the call, so it belongs before the season's results
    // are cleared. Target 475 and budget 400 give 418.
    if (t) SetBudget(t, static_cast<i32>(0.25f * F(WinTarget(t)) + 0.75f * F(Budget(t))));
  }
}

i32 Payroll_AdvancePlayerContract(PlayerRecord* player) {
  if (!Payroll_IsActive()) return 0;
  const i32 next = PR_GetI32(player, PR_NEXT_SALARY);
  // The next salary moves in before the test below, so a player without pay until now still uses
  // up a year. One whose salary stays under 1 keeps his years and doesn't expire.
  if (next > 0) PR_SetI16(player, PR_SALARY, next);
  PR_SetI32(player, PR_NEXT_SALARY, 0);
  if (PR_GetI16(player, PR_SALARY) < 1) return 0;
  const i32 years = B(player, PR_CONTRACT_YEARS) - 1;
  PR_SetI8(player, PR_CONTRACT_YEARS, years);
  // Returns 1 on the step from one year to none, the moment the contract ends.
  return years == 0 ? 1 : 0;
}

i32 Payroll_AdvanceCoachContract(u8* coach) {
  if (!Payroll_IsActive()) return 0;
  const i32 next = static_cast<i8>(coach[COACH_NEXT_SALARY]);
  if (next > 0) coach[COACH_SALARY] = static_cast<u8>(next);
  coach[COACH_NEXT_SALARY] = 0;
  const i32 years = static_cast<i8>(coach[COACH_CONTRACT_YEARS]) - 1;
  coach[COACH_CONTRACT_YEARS] = static_cast<u8>(years);
  if (years != 0) return 0;
  // An expired coach gets a new term of one to three years at once, so the return value is the
  // caller's sole sign that the contract ran out.
  coach[COACH_CONTRACT_YEARS] = static_cast<u8>(Rand_Int(&gRandSecond) % 3 + 1);
  return 1;
}

// Payroll_GetWorth and the overpay figures read the stored worth, so this must run again after
// ratings change. Fractions are dropped: 25.2 is stored as 25.
void Payroll_RecomputeAllWorth() {
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->first) return;
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    const f32 w = PR_IsPitcher(r) ? Payroll_ComputePitcherWorth(r) : Payroll_ComputeHitterWorth(r);
    PR_SetI16(r, PR_WORTH, static_cast<i32>(w));
  }
}

void Payroll_RandomBudgets(int fantasyDraft) {
  for (i32 i = 0; i < CLUBS; ++i) {
    u8* t = Team(i);
    // Drawn before the null check, so a missing team still uses its draw and later clubs keep
    // their place in the random sequence.
    const f32 r = Rand_Float(&gRandSecond);
    if (!t) continue;
    if (fantasyDraft) {
      SetBudget(t, static_cast<i32>(200.0f + 350.0f * r));
    } else {
      // Picks a point between payroll plus 50 and 550: payroll 350 and a draw of 0.5 give 475.
      // Payroll reads 0 while no franchise is active, so the franchise must be running by now.
      const f32 p = F(Payroll_GetTeamPayroll(i, 0) + 50);
      SetBudget(t, static_cast<i32>(p + (550.0f - p) * r));
    }
  }
}

void Payroll_StandardBudgets() {
  for (i32 i = 0; i < CLUBS; ++i) {
    u8* t = Team(i);
    const f32 r = Rand_Float(&gRandSecond);
    if (t) SetBudget(t, static_cast<i32>(F(Payroll_GetTeamPayroll(i, 0)) + (25.0f + 50.0f * r)));
  }
}

void Payroll_FlatBudgets() {
  for (i32 i = 0; i < CLUBS; ++i)
    if (u8* t = Team(i)) SetBudget(t, 400);
}

void Payroll_CustomStartBudgets() {
  for (i32 i = 0; i < CLUBS; ++i) {
    u8* t = Team(i);
    const f32 r = Rand_Float(&gRandSecond);
    if (!t) continue;
    i32 b = static_cast<i32>(F(Payroll_GetTeamPayroll(i, 0)) + (25.0f + 50.0f * r));
    // Rounds up to a multiple of 25, so the budget stays above payroll: 351 becomes 375. The
    // minimum of 200 is itself such a multiple.
    if (b % 25 != 0) b += 25 - b % 25;
    if (b < MIN_CUSTOM_BUDGET) b = MIN_CUSTOM_BUDGET;
    SetBudget(t, b);
  }
}

// Players on a club with roster status 1 stop counting towards payroll, so run this before any
// budgets that are derived from it.
void Payroll_ClearMinorLeagueSalaries() {
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->first) return;
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    const i32 team = B(r, PR_TEAM);
    const StatQuery minors[] = {{QUERY_ROSTER_STATUS, 1}, {0, 0}};
    if (team >= 0 && team < CLUBS && StatsDB_MatchQuery(r, minors)) PR_SetI16(r, PR_SALARY, 0);
  }
}

void Payroll_SetBudgetOption(i32 value) {
  if (u8* career = GMCareer_GetRecord()) career[GMC_OPTIONS + FOPT_BUDGETS] = static_cast<u8>(value);
}

i32 Payroll_AdjustBudget(i32 team, i32 delta, int atLeastPayroll) {
  u8* t = Team(team);
  if (!t) return 0;
  i32 v = Budget(t) + delta;
  if (atLeastPayroll) {
    const i32 payroll = Payroll_GetTeamPayroll(team, 0);
    if (v < payroll) v = payroll;
  }
  // The maximum comes after the payroll floor and wins over it: a payroll of 1000 still ends at
  // 950. A request that leaves the budget as it was returns 0.
  if (v > MAX_BUDGET) v = MAX_BUDGET;
  if (v < MIN_CUSTOM_BUDGET) v = MIN_CUSTOM_BUDGET;
  if (v == Budget(t)) return 0;
  SetBudget(t, v);
  return 1;
}

void Payroll_ClearFreeAgentSalaries() {
  const StatsView* v = StatsDB_GetCurrentView();
  if (!v || !v->first) return;
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    PlayerRecord* r = StatsDB_SlotRecord(s);
    if (B(r, PR_TEAM) == -1) PR_SetI16(r, PR_SALARY, 0);
  }
}
