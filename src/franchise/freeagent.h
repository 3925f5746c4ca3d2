// Free agency: the ten-day period between two franchise seasons in which the
// clubs bid for the players without a club, and the signings of free agents
// at any time of the year (a computer club's choice, its in-season offer,
// the signing itself).
//
// A free agent holds at most one standing offer, kept in his own record
// while the period is open: contract years (byte 218), salary (216), the
// offering club (byte 240, -1 none) and the years he wants (byte 241).
#pragma once

#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "platform/types.h"

// The standing offer's club and the years the player wants.
inline constexpr u32 FA_STANDING_TEAM = 240;
inline constexpr u32 FA_DESIRED_YEARS = 241;

inline constexpr i32 FA_PERIOD_DAYS = 10;
inline constexpr i32 FA_TODAY_CAPACITY = 512;
inline constexpr i32 FA_PERIOD_CAPACITY = 2048;
inline constexpr i32 FA_TEAMS = 30;

// One of the user's offers of the period ("Free Agent Data"): on the
// period's list from the day it was made, on today's list until the day
// ends. The player is a player-table index.
struct FreeAgentOffer {
  FreeAgentOffer* nextOfPeriod;
  FreeAgentOffer* nextOfToday;
  i16 bp;
  i16 years;
  i32 accepted;  // 1 once the player signed with the user's club
  i32 player;
};

// ---- The period ----
// Opens the period: the player list sorted by worth (every walk over the
// free agents follows it), each free agent's demand his standing offer,
// each club's budget its balance.
void FreeAgent_BeginPeriod();
// One day: the computer clubs' bids, the free agents' decisions, the
// budgets; the tenth signs every bid still standing.
void FreeAgent_RunDay();
int FreeAgent_IsPeriodOpen();
int FreeAgent_IsPeriodOver();  // open and ten days run
i32 FreeAgent_GetDay();        // 0 without a period
// Releases the period's record with its memory mark.
void FreeAgent_EndPeriod();
// Drops the period without releasing memory (the heap goes with the mode).
void FreeAgent_ForgetPeriod();
// The auto-run flag: the user's club bids like a computer club and today's
// signing list collects every day's signings.
void FreeAgent_SetAutoRun(int on);
int FreeAgent_GetAutoRun();
// What a club can still commit in the period (0 without one).
i32 FreeAgent_GetTeamBudget(i32 team);
void FreeAgent_SetTeamBudget(i32 team, i32 bp);

// ---- The user's offers (the free-agency screens) ----
i32 FreeAgent_GetPendingOfferCount();
i32 FreeAgent_GetOfferCount();
i32 FreeAgent_GetPendingOfferTotal();  // BP of today's offers
// The i-th offer of the period's list; null outside it.
FreeAgentOffer* FreeAgent_GetOffer(i32 index);
// The offer being edited on the offer screen; null without a period.
FreeAgentOffer* FreeAgent_GetOfferTemplate();
// The user's standing offers when the last day ended.
i32 FreeAgent_GetUserStandingCount();

// ---- The signing lists ----
i32 FreeAgent_GetTodaySigningCount();
PlayerRecord* FreeAgent_GetTodaySigning(i32 index);
i32 FreeAgent_GetPeriodSigningCount();
PlayerRecord* FreeAgent_GetPeriodSigning(i32 index);

// BP the user's club may still offer: with a period its budget, plus the
// player's standing salary when the user's club holds his standing offer
// (already committed to him); without one the club's balance.
i32 FreeAgent_GetUserSpendable(const PlayerRecord* player);

// ---- Signings at any time of the year ----
// Puts the player under contract with the club, on the major roster (flag
// set) or the minors (which are trimmed from 19 players), with his
// newcomer's attitude, a salary and years of at least 1, the lineup
// variants cleared, the user's counters and the news.
void FreeAgent_SignPlayer(PlayerRecord* player, i32 team, i32 major);
// The free agent a computer club would sign for the position kind (-1
// closer, 0 reliever, 1 starter, 2-9 a fielding position); null when none.
PlayerRecord* FreeAgent_ChooseForTeam(i32 kind, i32 team);
// A computer club's in-season offer: 1 when it could afford it and the
// player took it (he is signed to the major roster), else 0.
i32 FreeAgent_CpuSignInSeason(PlayerRecord* player, i32 team);
// The player's answer to his standing offer after `days` days with one;
// the first standing offer's BP and years (0, 0 on the first day).
i32 FreeAgent_DecideToSign(const PlayerRecord* player, i32 days, i32 firstBP, i32 firstYears);

// ---- The day's steps (also for tests) ----
// The query of free agents of a position kind -1..9; null for any other.
const StatQuery* FreeAgent_GetCandidateQuery(i32 kind);
// Every club's bids of one day; -> the number of bids made.
i32 FreeAgent_CpuBidding();
// The club's pick among the kind's free agents at or above its rating in
// the category (-1: none) and within its budget; -> 1 when it bid.
i32 FreeAgent_CpuPickTarget(i32 team, i32 kind, i32 category);
// A computer bid: worth x a normal draw around 1, 1-3 years; the budget
// drops by it whether or not it stands.
void FreeAgent_CpuBid(i32 team, PlayerRecord* player);
// The offer becomes the player's standing offer when it is worth more to
// him than the standing one or, with none standing, more than half his
// demand; -> 1 when it did.
i32 FreeAgent_TryStandingOffer(PlayerRecord* player, i32 team, i32 years, i32 bp);
// Signs every player of the bid history (pre-order) who is still a free
// agent with a club's offer standing.
void FreeAgent_SignRemainingBids();
