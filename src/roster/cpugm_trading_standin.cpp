// Stand-in until the computer's trades exist: the "CPU Trading" option is
// read from the season's settings; a deadline deal draws its club from the
// franchise generator and trades nobody.
#include "base/rand.h"
#include "roster/cpugm_trading_standin.h"
#include "season/season.h"
#include "season/season_record.h"

int CpuGM_IsTradingOn() {
  const u8* record = Season_GetRecord();
  return record && Season_Settings(record)->cpuTrading ? 1 : 0;
}

i32 CpuGM_DeadlineDealsForRandomTeam() {
  const i32 team = Rand_Int(&gRandSecond) % 30;
  return Season_GetUserSlotOfTeam(team) >= 0 ? -1 : team;
}
