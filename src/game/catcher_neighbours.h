// What the catcher and the walk-off ask of the fielder code around them:
// the fielder record's movement layer, the catches, the throws and the
// end of a tag at the plate. Each is implemented by its owner; until an
// owner exists a stand-in in play/ answers (docs/stand-ins.md).
#pragma once

#include "base/math.h"
#include "game/gameblock.h"
#include "platform/types.h"

struct Player;

// ---- The fielder record and its movement layer ----
// Sets the task (a change keeps the old one as previous and zeroes the
// task timers).
void Fielder_SetTask(Player* player, u8 task);
// Plays an action / one motion on his character, mirrored when he throws
// left, at his speed factor when it is a running one; -> the motion / the
// action group.
i32 Fielder_PlayAction(Player* player, i32 action);
i32 Fielder_PlayMotion(Player* player, i32 motion);
void Fielder_Stand(Player* player);
// The direction class 0-7 of a point for the fielder (each a 45-degree
// turn; left-handers' sides swapped) and the first-step motion of a class
// by his gait.
i32 Fielder_GetDirectionClass(const Player* player, const f32 point[3]);
i32 Fielder_PlayFirstStepMotion(Player* player, i32 directionClass);
// The general fielder step.
void Fielder_Update(Player* player);

// ---- Catching ----
// A catch motion of the catch tables: the set-up's measured motion.
using CatchMotionEntry = MotionMeasure;
// The matcher's result.
struct CatchMatch {
  i16 motion;
  u32 found;
  f32 missDistance;   // ft, glove to ball at the catch frame
  f32 heightMiss;     // ft
  i32 frames;         // from now to the catch
  f32 facing;
  f32 speed;          // playback speed
  Vec3 ballPoint;
  Vec3 glovePoint;
  u32 foundAgain;
  const CatchMotionEntry* entry;
};
// A catch table's entries and count (null, 0 outside 0-18); table 14 is
// the catcher's 17 pitch-receiving motions 551-567.
CatchMotionEntry* Fielder_GetCatchTable(i32 table, i32* count);
// The matcher without turning: the best entry whose glove meets the
// predicted ball within the radius, at the entry's own frames to catch.
void Fielder_MatchCatchMotionFixedFacing(Player* player, const CatchMotionEntry* table, CatchMatch* result,
                                         i32 count, f32 radius);
void Fielder_PlayCatchRecovery(Player* player);
// Action state 24 (the ball got away) and 13 (at the wall).
void Fielder_UpdateAfterCatch(Player* player);
void Fielder_UpdateAtWall(Player* player);

// ---- Throws and tags ----
// Starts a throw to base 1-4 (relay aim 1 only for the queued throw that
// follows a catch).
void Fielder_ThrowToBase(Player* player, i32 base, i32 relayAim);
// The end of the sweep tag at the plate (motion 204): the cover logic's.
void Cover_AfterHomeTag(Player* player);
