// The two in-game lineups: which player plays which defensive position and
// where he bats, for the visitors (side 0) and the home side (side 1). One
// static block, saved as in-game chunk 2 ("Lineup_Save"), so its layout is a
// storage format.
//
// Positions: 1 pitcher, 2 catcher, 3 first base, 4 second base, 5 third
// base, 6 shortstop, 7 left field, 8 center field, 9 right field, 10
// designated hitter; 0 none.
//
// A player reference is a 32-bit record handle (0 = none) naming a record of
// the league table or a slot of the game team block; Lineup_ResolveRef is
// the one way back to the record. No host address is ever stored.
#pragma once

#include <cstddef>

#include "platform/types.h"

struct PlayerRecord;

inline constexpr i32 LINEUP_POSITION_PITCHER = 1;
inline constexpr i32 LINEUP_POSITION_CATCHER = 2;
inline constexpr i32 LINEUP_POSITION_RIGHT_FIELD = 9;
inline constexpr i32 LINEUP_POSITION_DH = 10;
inline constexpr i32 LINEUP_SLOTS = 11;          // slots 0-10; slot 0 never filled
inline constexpr u32 LINEUP_SUB_PAIRS = 4;       // pairs the substitution log holds
inline constexpr u32 LINEUP_SUB_WORDS = 9;       // four pairs and one spare word
inline constexpr u32 LINEUP_STATE_SIZE = 268;
inline constexpr u32 LINEUP_SIDE_SIZE = 132;
inline constexpr i32 LINEUP_SAVE_CHUNK = 2;
inline constexpr u32 LINEUP_SAVED_NONE = 0x80000000u;  // a null reference in chunk 2

// One position: the player's reference and his batting order (1-9; 0 when
// he does not bat, as the pitcher with a designated hitter).
struct LineupSlot {
  u32 player;
  u32 battingOrder;
};

struct LineupSide {
  i32 team;  // 0-29, or 30 and 31 for the two special teams
  LineupSlot slots[LINEUP_SLOTS];
  u32 substitutionCount;
  // Pairs {taken out, put in (0 none)}, then one spare word never written.
  u32 substitutions[LINEUP_SUB_WORDS];
};

struct LineupState {
  LineupSide sides[2];
  u32 lastReplaced;  // the player the latest Lineup_SetPlayerAtPosition took out
};

static_assert(sizeof(LineupSlot) == 8);
static_assert(offsetof(LineupSide, slots) == 4);
static_assert(offsetof(LineupSide, substitutionCount) == 92);
static_assert(offsetof(LineupSide, substitutions) == 96);
static_assert(sizeof(LineupSide) == LINEUP_SIDE_SIZE);
static_assert(offsetof(LineupState, lastReplaced) == 264);
static_assert(sizeof(LineupState) == LINEUP_STATE_SIZE);

// ---- References ----
// The handle of a record of the league table or of the game team block; 0
// for null or any other address.
u32 Lineup_RefOf(const PlayerRecord* record);
// The record a handle names; null for 0 or a handle past its table.
PlayerRecord* Lineup_ResolveRef(u32 ref);
// The static block (tests and the lineup builder's scratch side).
LineupState* Lineup_GetState();

// ---- Queries (side 0 or 1) ----
i32 Lineup_GetTeam(i32 side);
void Lineup_GetTeams(i32* visitor, i32* home);
// 0 when the visitors play for the team, else 1 when the home side does,
// else -1.
i32 Lineup_GetSideOfTeam(i32 team);
// The team table's record of the side's team (null for 30 and 31).
u8* Lineup_GetTeamRecord(i32 side);
// "" .. "Designated Hitter" for 0-10; "" for anything else.
const char* Lineup_GetPositionName(i32 position);
// The player at a position 1-10; null for an empty slot and for any
// position outside 1-10.
PlayerRecord* Lineup_GetPlayerFromPosition(i32 side, i32 position);
// The first position 1-10 whose player is this record, 0 when none.
i32 Lineup_GetPositionOfPlayer(i32 side, const PlayerRecord* record);
// The same with the side from the record's game-side byte.
i32 Lineup_GetPlayerPosition(const PlayerRecord* record);
// The first position 1-10 that bats at index 0-8; 0 when none.
i32 Lineup_GetPositionAtBattingOrder(i32 side, i32 battingIndex);
// Batting-order index 0-8 of the player at a position, -1 when the
// position does not bat (or lies outside 0-10).
i32 Lineup_GetBattingOrderOfPosition(i32 side, i32 position);
PlayerRecord* Lineup_GetPlayerAtBattingOrder(i32 side, i32 battingIndex);
i32 Lineup_GetBattingOrderOfPlayer(i32 side, const PlayerRecord* record);
// 1 when the visitors' pitcher has no batting order (the visitors only).
int Lineup_IsDesignatedHitterUsed();
// As batter: 'L' 1, 'R' 0, 'S' 1 exactly when the other side's pitcher
// throws right-handed. As thrower: 1 when he does not throw 'R'.
int Lineup_IsLeftHanded(i32 side, i32 asBatter, const PlayerRecord* record);
// Mean overall rating of the players in slots 1-10 (0 for none).
i32 Lineup_GetAverageOverall(i32 side);
PlayerRecord* Lineup_GetLastReplacedPlayer();
// The side (0 visitors, 1 home) whose substitution request waits to be
// made after an injury; -1 when none waits.
i32 Lineup_GetPendingSubstitution();
u32 Lineup_GetSubstitutionCount(i32 side);
// A logged pair's member (0 taken out, 1 put in) as the league record its
// game copy came from; null past the count.
PlayerRecord* Lineup_GetSubstitutionPair(i32 side, u32 index, i32 which);

// ---- Changes ----
void Lineup_SetTeams(i32 visitor, i32 home);
// Puts a player at a position 1-10 (the batting order stays): keeps the
// old one as the last replaced, clears the replay availability for the
// pitcher, posts EVT_LINEUP_SET (side, position), raises the substitution
// screens' flag and, with player heads in use, swaps the on-field models.
void Lineup_SetPlayerAtPosition(i32 side, i32 position, PlayerRecord* player);
// Exchanges two whole slots, then posts events 6 (side, a) and 7 (side, b).
void Lineup_SwapPositions(i32 side, i32 a, i32 b);
// Exchanges the batting orders of the positions batting at indices a and
// b. No event.
void Lineup_SwapBattingOrders(i32 side, i32 a, i32 b);
// Appends a pair; a fifth pair does not fit and is dropped (host trace).
void Lineup_LogSubstitution(i32 side, const PlayerRecord* out, const PlayerRecord* in);
// Clears both sides, sets the teams and copies 88 bytes of ready-made
// slots (11 LineupSlot each) into each side.
void Lineup_InstallSlots(i32 visitor, const LineupSlot* visitorSlots, i32 home, const LineupSlot* homeSlots);
// Zeroes the whole block.
void Lineup_Clear();

// ---- In-game save chunk 2 ----
// null -> 268; with a buffer also writes the chunk: the block in
// little-endian words, every reference as its index in the current view's
// table (0x80000000 for none).
u32 Lineup_Save(u8* buffer);
// Puts a chunk back: every index must lie in the current view's table (or
// be 0x80000000), every batting order in 0-9 and the substitution counts in
// 0-4. A chunk of another size or failing a check is refused: 0, the block
// unchanged; else 1.
int Lineup_Restore(const u8* chunk, u32 size);

// ---- The head kept loaded after a model swap ----
// Releases the player the delayed head unload holds (the listener's reset).
void DelayUnloadHead_Reset();
// 1 while a replaced player's head is held.
int DelayUnloadHead_IsHolding();

// Registers the "InjuryInit" listener (game set-up).
void Injury_RegisterListener();
