// A franchise carried into its next season: the rollover (ageing and
// development, contracts, retirements and the Hall of Fame, coaches, the
// season begun again), the next draft class made from the recycle pool,
// and the retirement sweeps themselves.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

// ---- The rollover ----
// The off-season's regression page opening: year + 1 and the whole
// rollover (see rollover.cpp for the order).
void GMCareer_RolloverSeason();
// The regression page left: retired coaches made new, the recycle pool
// made new minor leaguers (name tables loaded for it and freed).
void GMCareer_MakeDraftClass();
// Every recycle-pool player (team -3) becomes a free agent (-1).
void GMCareer_ReleaseRecyclePool();
// The off-season news date (a SeasonDate, 7 November when the program
// starts): one day on, up to day 30. Never saved, never reset.
void GMCareer_BumpNewsDay();
const u8* GMCareer_GetNewsDate();
// Tests: the news date back to 7 November.
void GMCareer_ResetNewsDateForTests();

// What the last rollover did (the franchise log's figures; tests).
struct RolloverFigures {
  i32 retiredHitters, retiredPitchers, inducted, pool, filings, coachRetirements;
};
const RolloverFigures& GMCareer_GetLastRolloverFigures();

// ---- Retirements ----
inline constexpr i32 RECYCLE_POOL_TARGET = 150;
inline constexpr i32 HALL_OF_FAME_VOTE = 75;  // the score that enters the ring
// The yearly sweep over every player below team 30; returns the players
// retired (hitters and pitchers through the pointers, may be null).
i32 Retire_YearlySweep(i32* hitters = nullptr, i32* pitchers = nullptr);
// Retires one player: news, career records and the Hall of Fame for an
// active major leaguer not yet retired in this sweep; always contract
// years 1 and team -3.
void Retire_Player(PlayerRecord* player);
// The Hall of Fame vote, 0-99 (draws 0-9 from the franchise generator
// when the score reaches 90).
i32 Retire_HallOfFameScore(const PlayerRecord* player);
// Free agents into the pool until it holds 150 (fewer when the free agents
// run out); returns the pool's size.
i32 Retire_TopUpRecyclePool();
// Coaches retire at 71, at 66-70 with 45 %, any age with 7 %, or after 4
// years without a club; returns how many retired.
i32 Retire_CoachSweep();
// Players inducted since the counter was last read (the log's figure).
i32 Retire_TakeInductions();
