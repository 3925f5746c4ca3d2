// Stand-in of the club's budget balance until the franchise finances
// exist: cash (f32 at 44) plus budget points (i16 at 50) less the payroll.
#include "franchise/payroll.h"
#include "league/neighbours.h"
#include "league/teamdb.h"

i32 Payroll_GetBudgetBalance(const u8* team, int nextYear) {
  if (!team) return 0;
  const f32 cash = ReadLEF32(team + 44);
  const i32 points = static_cast<i16>(ReadLE16(team + 50));
  return static_cast<i32>(cash + static_cast<f32>(points - Payroll_GetTeamPayroll(team[TR_INDEX], nextYear)));
}
