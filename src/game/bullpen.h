// The bullpen: relief pitchers warm up before they are effective while the
// "Active Bullpen" option is on. Two pitchers a side can warm at once;
// their level rises with each pitch and half-inning, keeps a while after
// they sit down, and passes to a pitcher who enters the game. Sides are 0
// visitors and 1 home; pitcher ids are the league's player ids.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

inline constexpr i32 BULLPEN_SIDES = 2;
inline constexpr i32 BULLPEN_WARMING_SLOTS = 2;
inline constexpr i32 BULLPEN_RECENT_SLOTS = 3;
inline constexpr i32 BULLPEN_LEVEL_WARM = 20;     // levels run 0-20; 20 is fully warm
inline constexpr i32 BULLPEN_READY_COUNTER = 3;   // half-innings fully warm before he is "ready"

// BullpenState: one global record, saved whole as in-game save chunk 6.
// Cleared (or restored from the chunk) by Bullpen_Init at every game
// set-up. All words i32, each array indexed by side first; id 0 is a free
// slot.
struct BullpenState {
  i32 warming[BULLPEN_SIDES][BULLPEN_WARMING_SLOTS];         // ids of the pitchers warming up
  i32 warmingLevel[BULLPEN_SIDES][BULLPEN_WARMING_SLOTS];
  i32 warmingCounter[BULLPEN_SIDES][BULLPEN_WARMING_SLOTS];  // half-innings spent fully warm
  i32 pitcherInGame[BULLPEN_SIDES];                          // id of each side's pitcher on the mound
  i32 pitcherInGameLevel[BULLPEN_SIDES];
  i32 recent[BULLPEN_SIDES][BULLPEN_RECENT_SLOTS];           // warmed and sat down
  i32 recentLevel[BULLPEN_SIDES][BULLPEN_RECENT_SLOTS];
};
extern BullpenState gBullpen;

// Chunk 6's layout: the record's words in order, little-endian.
inline constexpr u32 BULLPEN_SAVE_SIZE = 112;
inline constexpr u32 BULLPEN_SAVE_WARMING = 0;
inline constexpr u32 BULLPEN_SAVE_WARMING_LEVEL = 16;
inline constexpr u32 BULLPEN_SAVE_WARMING_COUNTER = 32;
inline constexpr u32 BULLPEN_SAVE_IN_GAME = 48;
inline constexpr u32 BULLPEN_SAVE_IN_GAME_LEVEL = 56;
inline constexpr u32 BULLPEN_SAVE_RECENT = 64;
inline constexpr u32 BULLPEN_SAVE_RECENT_LEVEL = 88;
static_assert(sizeof(BullpenState) == BULLPEN_SAVE_SIZE);
static_assert(offsetof(BullpenState, warmingLevel) == BULLPEN_SAVE_WARMING_LEVEL);
static_assert(offsetof(BullpenState, warmingCounter) == BULLPEN_SAVE_WARMING_COUNTER);
static_assert(offsetof(BullpenState, pitcherInGame) == BULLPEN_SAVE_IN_GAME);
static_assert(offsetof(BullpenState, pitcherInGameLevel) == BULLPEN_SAVE_IN_GAME_LEVEL);
static_assert(offsetof(BullpenState, recent) == BULLPEN_SAVE_RECENT);
static_assert(offsetof(BullpenState, recentLevel) == BULLPEN_SAVE_RECENT_LEVEL);
static_assert(BULLPEN_SAVE_RECENT_LEVEL + 4 * BULLPEN_SIDES * BULLPEN_RECENT_SLOTS == BULLPEN_SAVE_SIZE);

// Set-up step: restores the state from save chunk 6 when the in-game save
// holds a good one (the first half-inning change after it then counts
// nothing), else clears it and puts each side's lineup pitcher in the game
// fully warm; registers the "BullpenWarmup" listener (events 23, 5, 3).
void Bullpen_Init();
// Chunk 6 writer: -> BULLPEN_SAVE_SIZE; a null buffer only asks the size.
u32 Bullpen_Save(u8* buffer);
// Chunk 6 reader: refuses (0, state untouched) any chunk that is not
// exactly BULLPEN_SAVE_SIZE bytes; levels are held to 0-20 and ids that
// are not in the game view are dropped (the slot freed). -> 1 restored.
int Bullpen_Restore(const u8* chunk, u32 size);

// Queries. Level: from the warming slots, then the recent list, then the
// pitcher in game; -1 when he is in none.
i32 Bullpen_GetWarmupLevel(i32 pitcherId, i32 side);
// 0-100: 100 with "Active Bullpen" off or in Ziv Azuz; level x 100 / 20.
i32 Bullpen_GetWarmupPercent(i32 pitcherId, i32 side);
f32 Bullpen_GetWarmupFraction(i32 pitcherId, i32 side);  // 0.01 x percent
void Bullpen_SetWarmedUp(i32 pitcherId, i32 side);
int Bullpen_IsWarmingUp(i32 pitcherId, i32 side);
// 0 with the fielding side's "Pitcher Fatigue" off; else 1 when he warms
// and has been fully warm for three half-innings.
int Bullpen_IsReadyToEnter(i32 pitcherId, i32 side);
i32 Bullpen_GetWarmingPitcher(i32 side, i32 slot);
// Commands: -> 1 done, 0 refused.
int Bullpen_StartWarmup(i32 side, i32 pitcherId);
int Bullpen_StopWarmup(i32 pitcherId, i32 side);
int Bullpen_HasFreeWarmingSlot(i32 side);
int Bullpen_HasWarmingPitcher(i32 side);
// For each warming slot at level 20 its pitcher's game-view record goes
// into out[slot] when it differs; -> 1 when anything changed.
int Bullpen_GetReadyPitchers(i32 side, PlayerRecord* out[BULLPEN_WARMING_SLOTS]);
// A mound visit: both warming slots + 7, up to 20.
void Bullpen_AddVisitWarmup(i32 side);
