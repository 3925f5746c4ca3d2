// Ziv Azuz's own reads and writes of its state record.
#pragma once

#include <cstring>

#include "hud/duel.h"

namespace duel {

u8* Block();  // the state's bytes; a zeroed scratch record when none
bool HasState();

inline i32 Get(u32 at) { return static_cast<i32>(ReadLE32(Block() + at)); }
inline void Set(u32 at, i32 v) {
  if (HasState()) WriteLE32(Block() + at, static_cast<u32>(v));
}
inline void Add(u32 at, i32 v) { Set(at, Get(at) + v); }
inline f32 GetF(u32 at) {
  const u32 bits = ReadLE32(Block() + at);
  f32 v;
  std::memcpy(&v, &bits, sizeof v);
  return v;
}
inline void SetF(u32 at, f32 v) {
  u32 bits;
  std::memcpy(&bits, &v, sizeof bits);
  if (HasState()) WriteLE32(Block() + at, bits);
}
inline i32 GetU8(u32 at) { return Block()[at]; }
inline void SetU8(u32 at, i32 v) {
  if (HasState()) Block()[at] = static_cast<u8>(v);
}
inline i32 GetI8(u32 at) { return static_cast<i8>(Block()[at]); }

inline u32 TurnAt(i32 turn, u32 field) { return DUEL_OFF_TURNS + static_cast<u32>(turn) * DUEL_TURN_SIZE + 4 * field; }
inline constexpr u32 TURN_PITCHING = 0, TURN_HITTING = 1, TURN_PITCHER_POINTS = 2, TURN_HITTER_POINTS = 3;

i32 Count();         // the player count, clamped to 0-4
i32 CurrentTurn();   // the current turn, clamped to 0-36
i32 TurnCount();     // the number of turns, clamped to 0-36
// A slot of the lineups the state keeps (side 0 batting, 1 fielding).
inline u32 SlotAt(i32 side, i32 position, u32 field) {
  return (side ? DUEL_OFF_FIELDING_SLOTS : DUEL_OFF_BATTING_SLOTS) + 8u * static_cast<u32>(position) + 4 * field;
}

// Turn set-up (teams file) and the table of turns.
void BuildTurnTable();
void SetUpTurn(int first);

}  // namespace duel
