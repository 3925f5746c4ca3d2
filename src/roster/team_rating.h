// How good a club is: the eight team ratings (0-100) the lists and team
// pages show, their parts, and a club's strength role by role. Every value
// is computed on demand from the club's players in the current record view;
// nothing is stored.
#pragma once

#include "league/playerrecord.h"
#include "platform/types.h"

struct SortHeap;

// Team rating field ids.
inline constexpr i32 RATING_TEAM_OVERALL = 19;
inline constexpr i32 RATING_TEAM_HITTING = 20;
inline constexpr i32 RATING_TEAM_PITCHING = 21;
inline constexpr i32 RATING_TEAM_POWER = 25;
inline constexpr i32 RATING_TEAM_AVERAGE = 26;
inline constexpr i32 RATING_TEAM_SPEED = 27;
inline constexpr i32 RATING_TEAM_DEFENCE = 28;
inline constexpr i32 RATING_TEAM_MINORS = 29;

// Rating `fieldId` (19-21, 25-29) of a club 0-29, 0-100; with useLineup the
// batting ratings rate the lineup the builder would field against a
// right-hander, else the stored lineups. Ids 22-24 and any other id give 0;
// a club of 30 or more (the All-Star and special sides) gives 100.
// Declared for the league's team fields in league/neighbours.h too.
i32 Rating_GetTeamRating(i32 fieldId, i32 team, i32 useLineup);
// The league builder's form, without a record view: rating `fieldId` of
// club `team` (league letter `league`) from those of `players` (in table
// order) whose team byte is the club's.
i32 Rating_GetClubRatingOfPlayers(PlayerRecord* const* players, i32 count, i32 team, char league, i32 fieldId,
                                  i32 useLineup);
// Batting value of a kind (0 batting, 1 power, 2 speed), or with bothKinds
// the mean of kinds 0 and 1; 0-100.
i32 Rating_GetTeamHittingValue(i32 team, i32 kind, i32 useLineup, i32 bothKinds);
// Mean over the club's batters of trunc(0.7 x against right-handers + 0.3 x
// against left-handers) of a rating kind; 0 without batters.
i32 Rating_TeamBattingAverage(i32 team, i32 kind);
// Mean overall of the minor leaguers off the disabled list; 0 without any.
i32 Rating_TeamMinors(i32 team);
// The mean of a player's seven fielding bytes.
i32 Rating_PlayerFielding(const PlayerRecord* player);
// Fielding of the stored lineups' players, 0-100; the mean fielding of the
// club's batters, 0-100.
i32 Rating_GetTeamDefenceValue(i32 team);
i32 Rating_TeamFieldingAverage(i32 team);
// Mean overall of the five best healthy starters; the bullpen's weighted
// groups (each at least the trade baseline); the first closer's overall (0
// without one).
i32 Rating_TopStarters(i32 team);
i32 Rating_Bullpen(i32 team);
i32 Rating_Closer(i32 team);
// Rating 19 (with the builder's lineup) with up to four players of `list`
// (ended early by a null) and `player` (may be null) taken off the club for
// the time of the rating; their team bytes are given back.
i32 Rating_TeamOverallWithout(i32 team, PlayerRecord* const* list, PlayerRecord* player);

// ---- Strength by role ----
// Roles: -1 closer, 0 relief pitcher, 1 starting pitcher, 2-9 the fielding
// positions, 10 designated hitter.
inline constexpr i32 RATING_ROLE_CLOSER = -1;
inline constexpr i32 RATING_ROLE_LAST_WEAK = 9;

// Role -1, 0, 1: the closer, bullpen and top-starters values; 2-9 with mode
// 0 the best two at the position (0.9 / 0.1, one alone 0.95), with mode 1
// the overalls the two stored lineups of the club's league put there (half
// for one of them). Any other role 0.
i32 Rating_RoleStrength(i32 team, i32 role, i32 mode);
// The role -1..9 with the smallest mode-1 strength (the first on ties);
// -1 when every role rates 999 or more.
i32 Rating_GetWeakestRole(i32 team);
// "closer" .. "designated hitter" for -1..10, "" otherwise.
const char* Rating_RoleName(i32 role);
// The name of the club's weakest role.
const char* Rating_GetPlayerRoleName(i32 team);
// Inserts every role -1..9 into the heap with key 100 - strength (mode 0
// with the flag, else 1) and payload (0, role).
void Rating_QueueRoleNeeds(i32 team, SortHeap* heap, i32 bestPlayersFlag);
// The club's players of a role whose going would cost the club at most
// about a point of overall rating (`baseOverall` the rating with them):
// key their trade value, payload (player reference, rating change). A
// draw below a player's attachment (byte 263) passes him over. `incoming`
// (may be null) belongs to the club meanwhile. Player references resolve
// with Lineup_ResolveRef.
void Rating_QueueReleaseCandidates(i32 team, i32 role, PlayerRecord* incoming, SortHeap* heap, i32 baseOverall);
// The player the lineup builder would put at position 2-10 (without
// pairwise improvement); null when no candidate goes there.
PlayerRecord* RosterAI_PlayerForPosition(i32 team, i32 position);
// His primary position when 2 or more, else 1 starter, -1 closer, 0 other
// pitcher.
i32 Roster_GetPlayerRole(const PlayerRecord* player);
struct StatQuery;
// A query of the club's players of a role (a shared template, patched by
// the next call); null for roles below -1.
const StatQuery* Roster_GetRoleQuery(i32 team, i32 role);
// For the game in progress: 6 both starters 91 or more, 0 home pitcher 16
// or more better, 1 visitors' 16 or more better, 2 otherwise.
i32 Rating_PitchingMatchup();
// 7 both lineups 81 or more, 3 home 6 or more better, 4 visitors' 6 or
// more better, 5 otherwise.
i32 Rating_LineupMatchup();
