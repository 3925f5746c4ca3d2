// What the catcher and the walk-off ask of the fielder code around them:
// the fielder record's movement layer, the catches, the throws and the
// end of a tag at the plate. Each is implemented by its owner; until an
// owner exists a stand-in in play/ answers (docs/stand-ins.md).
#pragma once

#include "platform/types.h"

struct Player;

// ---- The fielder record and its movement layer ----
// Sets the task (a change keeps the old one as previous and zeroes the
// task timers).
void Fielder_SetTask(Player* player, u8 task);
// Plays an action / one motion on his character, mirrored when he throws
// left, at his speed factor when it is a running one.
void Fielder_PlayAction(Player* player, i32 action);
void Fielder_PlayMotion(Player* player, i32 motion);
void Fielder_Stand(Player* player);
// The first-step motion toward the point (x, y ft), by the direction
// class of the turn and his gait.
void Fielder_PlayFirstStepMotion(Player* player, const f32 target[3]);
// The general fielder step.
void Fielder_Update(Player* player);

// ---- Catching ----
// A catch motion of the catch tables: motion, side (0 forehand, 1
// backhand, 2 straight on, 3 special) and the throw row of the throw out
// of it are program data; frames to catch and the glove offset (ft, his own
// frame: x ahead, y to the left, for a right-handed fielder) are measured
// at set-up.
struct CatchMotionEntry {
  i16 motion;
  i16 side;
  i32 throwRow;
  i32 framesToCatch;
  i32 setupWord;
  f32 gloveOffset[3];
  i32 setupWords[3];
};
// The matcher's result.
struct CatchMatch {
  i16 motion;
  u32 found;
  f32 missDistance;   // ft, glove to ball at the catch frame
  f32 heightMiss;     // ft
  i32 frames;         // from now to the catch
  f32 facing;
  f32 speed;          // playback speed
  f32 ballPoint[3];
  f32 glovePoint[3];
  u32 foundAgain;
  const CatchMotionEntry* entry;
};
// The catcher's table of the 17 pitch-receiving motions 551-567.
const CatchMotionEntry* Fielder_GetCatcherPitchTable(i32* count);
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
// The end of a tag attempt at the plate (action 204).
void Fielder_EndPlateTag(Player* player);
