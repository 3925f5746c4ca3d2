// The computer's lineups and rotations: the lineup builder (four stored
// variants from ratings and position proficiency) and the pitching rotation
// with the bullpen roles.
#pragma once

#include "platform/types.h"

struct PlayerRecord;
struct LineupSlot;

inline constexpr i32 BUILDER_MAX_CANDIDATES = 25;
inline constexpr i32 BUILDER_SCORE_COLUMNS = 11;

// 0-100: 100 at the primary position or as designated hitter; for 2-9 the
// proficiency (100 counts as 99); 0 otherwise.
i32 RosterAI_PositionFit(const PlayerRecord* player, i32 position);
f32 RosterAI_ScorePosition(const PlayerRecord* player, i32 position, int rightHanded, int allStar);
f32 RosterAI_ScorePositionPlain(const PlayerRecord* player, i32 position);
// The highest entry of the table (candidates in order, positions upward;
// only a strictly higher entry replaces; entries must beat -1): its
// position goes to positions[round], its row and column become -1. -> the
// candidate, -1 when no entry is left.
i32 RosterAI_PickBestAssignment(f32 (*scores)[BUILDER_SCORE_COLUMNS], i32 count, i32* positions, i32 round);
// May exchange the designated hitter (entry 8) with a fielder (entries 0-7).
void RosterAI_PlaceDesignatedHitter(PlayerRecord** players, i32* positions, i32 designatedHitter);
// Pairwise passes over the n entries: two players exchange positions when
// their fits together grow; at most 10 passes, ending at a pass without an
// exchange. -> passes run.
i32 RosterAI_ImprovePositions(PlayerRecord* const* players, i32* positions, i32 n);
// The builder's choice from a team's candidates (at most 25 are read, in
// the order given): players[0..7] the fielders at positions[0..7] and, with
// a designated hitter, players[8] at position 10; empty entries are null.
// Nothing is stored.
void RosterAI_ChooseLineup(PlayerRecord* const* candidates, i32 count, i32 team, int dh, int rightHanded,
                           int pairwise, PlayerRecord** players, i32* positions);
// slots[position] = {player, batting order} for the side's team.
void RosterAI_BuildSideLineup(LineupSlot* slots, i32 side, i32 team, int dh, int rightHanded, int pairwise);
void RosterAI_BuildLineupsForTeams(i32 side, i32 firstTeam, i32 lastTeam, int force);
void RosterAI_AutoLineups(i32 team, int force);
void RosterAI_AutoLineupsIfComputer(i32 team);
void RosterAI_AutoLineupsAndRotation(i32 team);

// ---- Rotation and bullpen roles ----
void RosterAI_BuildRotation(i32 side, i32 firstTeam, i32 lastTeam);
void RosterAI_AutoRotation(i32 team);
i32 Roster_FindFreeRotationSlot(i32 team);
void Roster_FillRotationSlots(i32 team);
