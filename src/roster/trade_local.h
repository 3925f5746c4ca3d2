// What only the trade files share.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// The club's table row copied into a list of 4 (unused entries null); ->
// its count.
i32 Trade_CopyRow(i32 club, PlayerRecord** out);
// Trade_BuildProposal with the weak area given (kind 3; -1 none) instead of
// asked of the season's assessment.
i32 Trade_BuildProposalInArea(i32 club, i32 kind, i32 area, i32* wantedCount, i32* offeredCount,
                              PlayerRecord** wanted, PlayerRecord** offered);
// The protest box's state between its events: the two clubs, the variant
// 0-3 and the line chosen when it opened.
struct TradeProtestState {
  i32 clubA;
  i32 clubB;
  i32 variant;
  i32 line;
};
TradeProtestState* Trade_GetProtestState();
// The room of a search's offer heap: every player of the club, at least 50.
i32 Trade_OfferHeapCapacity(i32 club);

// The computer's attempt once its proposal is built: the checks, the offer
// to a user's club or the trade with a computer club (CpuGM_TryTrade's
// steps after the search).
i32 CpuGM_TryProposal(i32 club, i32 wantedCount, i32 offeredCount, PlayerRecord** wanted, PlayerRecord** offered,
                      i32* userInvolved, i32 force);
// The deadline's attempts of one club, each through `attempt` (the game
// passes CpuGM_TryTrade).
using CpuGM_AttemptFn = i32 (*)(i32 club, i32 kind, i32* userInvolved, i32 force);
void CpuGM_RunDeadlineAttempts(i32 club, CpuGM_AttemptFn attempt);
// The attempt the after-game moves make; null puts back CpuGM_TryTrade.
void CpuGM_SetTradeAttempt(CpuGM_AttemptFn attempt);
