// The All-Star game: the vote (every candidate's score from his rating and
// his statistics against what a star has at the break), the stepwise count
// behind the ballot box, the two teams (codes 30 National, 31 American)
// built from the votes, and the game's ballpark.
#pragma once

#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "platform/types.h"

// One ballot group: the query term that selects its candidates (field id
// 0 ends the query, so that group takes every player of the league).
struct AllStarVoteGroup {
  u16 field;
  i32 value;
};
inline constexpr u32 ALLSTAR_VOTE_GROUPS = 12;
extern const AllStarVoteGroup ALLSTAR_VOTE_GROUP_TABLE[ALLSTAR_VOTE_GROUPS];

// The vote field (37, "All Star Votes"): sorted on it, the league view
// lists the most votes first.
inline constexpr StatField ALLSTAR_VOTE_FIELD = static_cast<StatField>(37);
inline constexpr i32 ALLSTAR_TEAM_SIZE = 25;

// 0 below 0.7, ratio^4 below 1.0, then 1 + 3 x (ratio - 1).
f32 AllStar_StatCurve(f32 ratio);
// The day number of the first schedule entry of team 30; 0 without one or
// without a season.
i32 Season_GetAllStarDayNumber();
// One step of the ballot box's count (one group of one league a step); 1
// when both leagues are counted and the league view is sorted by votes.
i32 AllStar_CountVotesStep();
// Scores every major-leaguer off the disabled list once, by his kind.
void AllStar_ScoreAllPlayers();
// The ballot box's progress task (a dialog box callback).
int Season_AllStarVoteProgress(int event, int value, char* text);

// Builds the side's (0 visitors, 1 home) All-Star team of code 30 or 31 in
// the game team database, with its lineups and rotation.
void AllStar_BuildTeam(i32 side, i32 code);
// 1 when one of the first count entries is the player.
i32 AllStar_IsInList(PlayerRecord* const* list, i32 count, const PlayerRecord* player);
