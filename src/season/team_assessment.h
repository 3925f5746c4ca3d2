// How the clubs compare: the weakness each club's general manager looks to
// fill (ranked over the four hitting and fielding categories) and the
// manager rating graded from a club's ranks in eleven team statistics.
#pragma once

#include "platform/types.h"

// Weakness categories, kept per team in the season record.
inline constexpr i32 WEAKNESS_NONE = -1;
inline constexpr i32 WEAKNESS_POWER = 0;
inline constexpr i32 WEAKNESS_CONTACT = 1;
inline constexpr i32 WEAKNESS_SPEED = 2;
inline constexpr i32 WEAKNESS_DEFENCE = 3;

// The team's weakness category (-1 none); all 30 clubs are assessed first
// when an assessment is due (opening day, the season's assessment date, or
// more than 30 days since the last one). -1 without a season.
i32 Season_AssessTeamWeaknesses(i32 team);
// The categories of 30 clubs from their values [team][category]: rank =
// 1 + the clubs (itself included) whose value is not below its own; no
// weakness when all four ranks are below 11, else the category of the
// largest rank (the earliest on a tie). Ranks go to `ranks` when given.
void Season_RankWeaknesses(const i32 (*values)[4], i32* categories, i32 (*ranks)[4]);
// Rank 1-30 of the user's team, and of any team record, in the team table
// sorted by the field (earned run average lowest first); 30 when not found.
i32 Team_GetStatRank(i32 field);
i32 Team_GetStatRankOf(i32 field, const u8* team);
// 31 - trunc(trunc(sum of the eleven ranks / 11) / 2): 31 best, 16 worst.
i32 Team_GetManagerRating();
i32 Team_GetManagerRatingOf(const u8* team);
// The manager rating from a sum of the eleven ranks.
i32 Team_ManagerRatingFromRankSum(i32 sum);
// The eleven team fields the rating ranks, in order.
inline constexpr i32 MANAGER_RATING_FIELD_COUNT = 11;
extern const i32 kManagerRatingFields[MANAGER_RATING_FIELD_COUNT];
