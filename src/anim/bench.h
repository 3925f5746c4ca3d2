// The dugout benches: the players of both sides who are not on the field
// sit or stand along a bench line in their dugout, and the next batter
// waits in the on-deck circle. Lines are built from the ballpark markers at
// game set-up; the 17 bench slots are refilled whenever who is on the
// field changes. Seated figures are in action state 32 (seated).
#pragma once

#include "platform/types.h"

struct BatObject;
struct CharBody;
struct GameTeam;
struct Player;

inline constexpr u8 BENCH_STATE_SEATED = 32;
inline constexpr int BENCH_SLOT_COUNT = 17;      // 0-8 batting side (0 on deck), 9-16 fielding side
inline constexpr int BENCH_BATTING_SPOTS = 9;
inline constexpr int BENCH_FIELDING_SPOTS = 8;

// One dugout's bench line (feet, radians).
struct BenchLine {
  u32 homeSide;  // 1 home, 0 visitor
  f32 start[3];
  f32 end[3];
  f32 length;    // start to end
  f32 spacing;   // length / 40, held to 0.625 .. 1.5
  f32 angle;     // heading of end - start
  f32 facing;    // angle - pi/2, wrapped to -pi .. pi
};

// A spot of a side's fixed table: feet along the line (before scaling by
// the spacing) and across it, the idle motion (played without blending),
// 1 for the on-deck spot.
struct BenchSpot {
  f32 along;
  f32 across;
  u16 motion;
  u8 onDeck;
};

// At game set-up, after the ballpark's markers are placed: clears the bench
// slots and builds the home and visitor lines.
void Char_InitBenches();
// Seats the players of both sides who are not on the field: slots 0-8
// from the batting side (slot 0 the on-deck batter: onDeck when given, else
// the side's next batter), slots 9-16 from the fielding side. Pitchers sit
// only when nobody else is left; spots nobody fills stay empty.
void Char_SetupFieldSlots(GameTeam* battingTeam, GameTeam* fieldingTeam, Player* onDeck);
// Seats one player on a spot of a line (the slot takes the player).
void Char_PlaceOnBench(i32 slot, Player* player, const BenchLine* line, const BenchSpot* spot);
// The player / character in a bench slot; null when empty or out of range.
Player* Char_GetBenchPlayer(i32 slot);
CharBody* Char_GetBackgroundSlot(i32 slot);
// The home (1) or visitor (0) line as last built.
const BenchLine* Char_GetBenchLine(i32 homeSide);

// Neighbours the seating calls: the on-deck batter's batting side and his
// motion with the bat; the dugout look; the hitting duel's current batter.
void Batter_UpdateBattingSide(Player* player);
void Batter_PlayMotionWithBat(CharBody* character, i32 motionId, i32 mirrored, BatObject* bat);
struct CharModel;
void Look_BuildBench(CharModel* look, const Player* player);
