// The computer general managers' trade attempts and deadline deals.
#include "base/rand.h"
#include "franchise/payroll.h"
#include "frontend/frontend.h"
#include "league/franchise_state.h"
#include "league/teamdb.h"
#include "roster/cpugm_trade.h"
#include "roster/roster_local.h"
#include "roster/trade.h"
#include "roster/trade_local.h"
#include "season/season.h"
#include "season/season_record.h"
#include "sound/sound.h"

namespace {

constexpr f32 STEP = 1.0f / 60.0f;
constexpr u32 CPU_TRADING = offsetof(SeasonSettings, cpuTrading);
constexpr u32 CPU_TRADE_PROPOSALS = offsetof(SeasonSettings, cpuTradeProposals);
// A club asks a user for nobody more than this much better than the best
// it gives.
constexpr i32 MOST_ASKED_ABOVE_OFFERED = 12;
constexpr f32 LOSING_PCT = 0.55f;

u8* SettingsByte(u32 byte) {
  u8* record = Season_GetRecord();
  return record ? record + SEASON_SETTINGS + byte : nullptr;
}

// 1 when the same player (by id) stands twice in the list.
bool HasTwice(i32 count, PlayerRecord* const* list) {
  for (i32 i = 0; i < count; ++i)
    for (i32 j = i + 1; j < count; ++j)
      if (Roster_Id(list[i]) == Roster_Id(list[j])) return true;
  return false;
}

i32 BestOverall(i32 count, PlayerRecord* const* list) {
  i32 best = -1;
  for (i32 i = 0; i < count; ++i)
    if (PR_GetI8(list[i], PR_OVERALL) > best) best = PR_GetI8(list[i], PR_OVERALL);
  return best;
}

}  // namespace

i32 CpuGM_IsTradingOn() {
  const u8* b = SettingsByte(CPU_TRADING);
  return b ? *b : 0;
}

void CpuGM_SetTradingOn(i32 value) {
  if (u8* b = SettingsByte(CPU_TRADING)) *b = static_cast<u8>(value);
}

i32 CpuGM_TryTrade(i32 club, i32 kind, i32* userInvolved, i32 force) {
  i32 ignored = 0;
  i32* involved = userInvolved ? userInvolved : &ignored;
  *involved = 0;
  if (!CpuGM_IsTradingOn() || Season_IsPastTradeDeadline()) return 0;
  // The order of these two lines matters: without payroll a money trade becomes a youth trade, and
  // without a franchise that in turn becomes a need trade.
  if (kind == TRADE_KIND_MONEY && !Payroll_IsActive()) kind = TRADE_KIND_YOUTH;
  if (kind == TRADE_KIND_YOUTH && !Franchise_IsActive()) kind = TRADE_KIND_NEED;

  PlayerRecord* wanted[TRADE_LIST_MAX];
  PlayerRecord* offered[TRADE_LIST_MAX];
  i32 nw = 0, no = 0;
  if (!Trade_BuildProposal(club, kind, &nw, &no, wanted, offered)) return 0;
  return CpuGM_TryProposal(club, nw, no, wanted, offered, involved, force);
}

i32 CpuGM_TryProposal(i32, i32 nw, i32 no, PlayerRecord** wanted, PlayerRecord** offered, i32* userInvolved,
                      i32 force) {
  i32 ignored = 0;
  i32* involved = userInvolved ? userInvolved : &ignored;
  *involved = 0;
  // Rejecting empty lists here is also what makes reading wanted[0] below valid.
  if (nw <= 0 || no <= 0 || HasTwice(nw, wanted) || HasTwice(no, offered)) return 0;

  // The first wanted player's club stands for the whole list, so all wanted players must come from
  // one club.
  const i32 partner = PR_GetI8(wanted[0], PR_TEAM);
  if (Season_GetUserSlotOfTeam(partner) >= 0) {
    if (!DMV_IsNoDialogOpen() && !force) return 0;
    *involved = 1;
    const u8* proposals = SettingsByte(CPU_TRADE_PROPOSALS);
    if (!proposals || *proposals != 1) return 0;
    // With a best offered player of 70 the club may ask for one of 82 but not 83.
    if (BestOverall(no, offered) + MOST_ASKED_ABOVE_OFFERED < BestOverall(nw, wanted)) return 0;
    // The club offers only what it would itself accept.
    if (Trade_EvaluateOffer(nw, no, wanted, offered)) Trade_StageOffer(no, nw, offered, wanted, 1);
    return 0;
  }
  // The lists go in the opposite order from the user branch: there the proposing club weighs what
  // it would get, here the partner does. A refusal takes 3 from PR_TEAM_MOOD_B of every offered
  // player, while the wanted ones are untouched.
  if (Trade_EvaluateOffer(no, nw, offered, wanted)) {
    Trade_ExecuteCpuTrade(no, nw, offered, wanted);
    return 1;
  }
  // Offered to another club and turned down.
  for (i32 i = 0; i < no; ++i)
    PR_SetI8(offered[i], PR_TEAM_MOOD_B, StatsDB_ClampPlusMinus99(PR_GetI8(offered[i], PR_TEAM_MOOD_B) - 3));
  return 0;
}

void CpuGM_RunDeadlineAttempts(i32 club, CpuGM_AttemptFn attempt) {
  const bool losing = TeamDB_GetWinPct(TeamDB_GetTeam(club)) <= LOSING_PCT;
  // A club at .550 or below tries money, youth, money; a better one tries need three times.
  // CpuGM_TryTrade still replaces a kind that needs payroll or a franchise when that is not
  // active.
  const i32 kinds[3] = {losing ? TRADE_KIND_MONEY : TRADE_KIND_NEED, losing ? TRADE_KIND_YOUTH : TRADE_KIND_NEED,
                        losing ? TRADE_KIND_MONEY : TRADE_KIND_NEED};
  for (const i32 kind : kinds) {
    i32 involved = 0;
    // The result is not looked at, so one club can make up to three trades in a call. The final 1
    // is force, so an open dialog does not hold back an offer to a user.
    attempt(club, kind, &involved, 1);
    Audio_Update(STEP);
    // An offer put to a user waits for his answer: the club stops there.
    if (involved) break;
  }
}

i32 CpuGM_DeadlineDealsForRandomTeam() {
  const i32 club = Rand_Int(&gRandSecond) % 30;
  // There is no second draw: when a user's club comes up, this call makes no deals.
  if (Season_GetUserSlotOfTeam(club) >= 0) return -1;
  CpuGM_RunDeadlineAttempts(club, CpuGM_TryTrade);
  return club;
}
