// Stand-in for the payroll questions of a trade until the franchise
// finances exist: each answers from the player and team bytes as the
// finances will; the club's payroll is the league stand-in's
// (Payroll_GetTeamPayroll) and whether payroll applies is the lists'
// stand-in's (Payroll_IsActive).
#include "franchise/franchise_lists.h"
#include "franchise/payroll_lists.h"
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/teamdb.h"

namespace {

// Reads the contract without asking whether franchise mode is on. With a salary of 40, a next
// salary of 55 and two years left it gives 55; with one year left, or with useCurrent set, it
// gives 40.
i32 ContractSalary(const PlayerRecord* r, bool useCurrent) {
  const i32 future = PR_GetI32(r, PR_NEXT_SALARY);
  if (!useCurrent && future > 0 && PR_GetI8(r, PR_CONTRACT_YEARS) >= 2) return future;
  return PR_GetI16(r, PR_SALARY);
}

// Only a strictly greater key replaces the best, so ties keep the earlier player: keys 5, 9, 9
// give the second entry. A list of one is returned without calling key.
template <class Key>
PlayerRecord* FirstHighest(i32 count, PlayerRecord* const* list, Key key) {
  if (count <= 0 || !list) return nullptr;
  PlayerRecord* best = list[0];
  if (count < 2) return best;
  for (i32 i = 1; i < count; ++i)
    if (key(list[i]) > key(best)) best = list[i];
  return best;
}

}  // namespace

// Outside franchise mode every overpay is 0, so Payroll_GetMostOverpaid then returns the first
// player of its list.
i32 Payroll_GetOverpay(const PlayerRecord* player, i32 useCurrentSalary) {
  if (!Franchise_IsActive()) return 0;
  return ContractSalary(player, useCurrentSalary != 0) - PR_GetI16(player, PR_WORTH);
}

f32 Payroll_GetPayFactor(i32 team) {
  const u8* t = TeamDB_GetTeam(team);
  // The budget is a signed 16-bit value, and an unknown club counts as 0, giving a factor of 1.0.
  // A budget of 475 gives 0.5, and one above 950 gives a negative factor.
  const i32 budget = t ? static_cast<i16>(ReadLE16(t + TR_BUDGET)) : 0;
  return static_cast<f32>(950 - budget) / 950.0f;
}

i32 Payroll_IsOverBudget(i32 team, i32 nextYear, i32 margin) {
  const u8* t = TeamDB_GetTeam(team);
  if (!Payroll_IsActive() || !t) return 0;
  // Cash is a float, so the comparison is made in floats. Margin 10, budget 500 and cash 20.5 give
  // a limit of 530.5: a payroll of 530 passes, 531 is over.
  const f32 limit = static_cast<f32>(margin + static_cast<i16>(ReadLE16(t + TR_BUDGET))) + ReadLEF32(t + TR_CASH);
  return static_cast<f32>(Payroll_GetTeamPayroll(team, nextYear)) > limit ? 1 : 0;
}

i32 Payroll_SumListSalary(i32 count, PlayerRecord* const* list) {
  i32 sum = 0;
  for (i32 i = 0; i < count; ++i) sum += ContractSalary(list[i], false);
  return sum;
}

i32 Payroll_SumListOverpay(i32 count, PlayerRecord* const* list) {
  i32 sum = 0;
  for (i32 i = 0; i < count; ++i) sum += Payroll_GetOverpay(list[i], 0);
  return sum;
}

PlayerRecord* Payroll_GetHighestPaid(i32 count, PlayerRecord* const* list) {
  return FirstHighest(count, list, [](const PlayerRecord* r) { return PR_GetI16(r, PR_SALARY); });
}

PlayerRecord* Payroll_GetMostOverpaid(i32 count, PlayerRecord* const* list) {
  return FirstHighest(count, list, [](const PlayerRecord* r) { return Payroll_GetOverpay(r, 0); });
}
