// Fielders: the fielder part's per-step update and its dispatch on the
// character's action state, the tasks and the movement layer (gaits, first
// steps, running cycles, turning in place), and catching: the catch-motion
// tables, the matcher that fits a catch motion's glove to the ball's
// predicted path, the ball fielder's step, pop flies, walls, dives, jumps
// and tags.
//
// Units: feet in the field frame (home plate at the origin, z up), facings
// in radians about z, frames of 1/60 s.
#pragma once

#include "base/math.h"
#include "game/gameblock.h"
#include "platform/types.h"

struct Player;
struct PlayerFielder;

// ---- Action states of a fielder's character ----
inline constexpr u8 FIELDER_STATE_READY = 2;
inline constexpr u8 FIELDER_STATE_THROWING = 5;
inline constexpr u8 FIELDER_STATE_ACTIVE = 12;
inline constexpr u8 FIELDER_STATE_AT_WALL = 13;
inline constexpr u8 FIELDER_STATE_HAS_BALL = 14;
inline constexpr u8 FIELDER_STATE_IDLE = 16;
inline constexpr u8 FIELDER_STATE_JUMP = 21;
inline constexpr u8 FIELDER_STATE_DIVE = 22;
inline constexpr u8 FIELDER_STATE_WALL_CLIMB = 23;
inline constexpr u8 FIELDER_STATE_BALL_AWAY = 24;
inline constexpr u8 FIELDER_STATE_REST_B = 25;
inline constexpr u8 FIELDER_STATE_LEAVING = 31;
inline constexpr u8 FIELDER_STATE_SET_UP = 34;
inline constexpr u8 FIELDER_STATE_AT_REST = 35;
inline constexpr u8 FIELDER_STATE_ACTOR = 39;

// ---- Tasks ----
enum : u8 {
  FIELDER_TASK_NONE = 0,
  FIELDER_TASK_MOVING = 1,
  FIELDER_TASK_FIRST_STEP = 2,
  FIELDER_TASK_RECOVERING = 3,
  FIELDER_TASK_TURNING = 4,
  FIELDER_TASK_STANDING = 5,
  FIELDER_TASK_CATCHING = 6,
  FIELDER_TASK_THROWING = 7,
  FIELDER_TASK_DIVING = 8,
  FIELDER_TASK_JUMPING = 9,
};

// ---- Gaits and catch modes ----
enum : u8 { FIELDER_GAIT_WALK = 1, FIELDER_GAIT_JOG = 2, FIELDER_GAIT_FAST_JOG = 3, FIELDER_GAIT_RUN = 4 };
enum : u8 {
  FIELDER_CATCH_NONE = 0,
  FIELDER_CATCH_NORMAL = 1,
  FIELDER_CATCH_POP_FLY = 2,
  FIELDER_CATCH_HELD = 3,  // caught in play state 22
  FIELDER_CATCH_WALL = 4,
  FIELDER_CATCH_TAG = 5,
};
// The player's miss flags (fielder part): a dive that cannot reach, a
// catch that will miss, a planned miss.
enum : i32 { FIELDER_MISS_DIVE = 0, FIELDER_MISS_CATCH = 1, FIELDER_MISS_PLANNED = 2 };

// Positioning modes the fielder code itself names.
inline constexpr u8 FIELDER_MODE_NORMAL = 1;
inline constexpr u8 FIELDER_MODE_COVER_NEAREST = 2;
inline constexpr u8 FIELDER_MODE_BALL = 3;
inline constexpr u8 FIELDER_MODE_CHASE = 4;
inline constexpr u8 FIELDER_MODE_LEAVE = 24;

// The fielding command that moves the fielder playing the ball to the
// command point.
inline constexpr u8 FIELDER_COMMAND_MOVE = 1;
// "No hurry" frame limit.
inline constexpr i32 FIELDER_NO_HURRY = 999999;

// ---- Catch motions ----
// A catch-motion table entry: the motion, its side and throw row are the
// program's; the rest is measured once per game by the set-up (the frames
// to the catch event and the glove offset in the fielder's own frame, x
// ahead, y to his left, for a right-handed fielder).
using CatchMotionEntry = MotionMeasure;
enum : i16 { CATCH_SIDE_FOREHAND = 0, CATCH_SIDE_BACKHAND = 1, CATCH_SIDE_STRAIGHT = 2, CATCH_SIDE_SPECIAL = 3 };

// The nineteen tables, in the set-up's order.
enum : i32 {
  CATCH_TABLE_OUTFIELD_THROW = 0,
  CATCH_TABLE_GROUND = 1,
  CATCH_TABLE_LOW_RUN = 2,
  CATCH_TABLE_DIVES_ALL = 3,
  CATCH_TABLE_DIVES_LONG = 4,
  CATCH_TABLE_DIVES_MEDIUM = 5,
  CATCH_TABLE_DIVES_SHORT = 6,
  CATCH_TABLE_JUMPS = 7,
  CATCH_TABLE_LUNGES = 8,
  CATCH_TABLE_WALL_JUMPS = 9,
  CATCH_TABLE_CATCHER_ZONES = 10,
  CATCH_TABLE_CATCHER_OFF_PLATE = 11,
  CATCH_TABLE_POP_FLIES = 12,
  CATCH_TABLE_OVER_SHOULDER = 13,
  CATCH_TABLE_CATCHER_PITCHES = 14,
  CATCH_TABLE_INFIELD_THROW = 15,
  CATCH_TABLE_CUTOFF = 16,
  CATCH_TABLE_PIVOT = 17,
  CATCH_TABLE_BAREHAND = 18,
  CATCH_TABLE_COUNT = 19,
};
static_assert(CATCH_TABLE_COUNT == GAME_MOTION_GROUPS);
// A table's entries and count (null, 0 outside 0-18).
CatchMotionEntry* Fielder_GetCatchTable(i32 table, i32* count);
// Puts the nineteen tables in the set-up's measurement list (step 29).
void Fielder_FillMotionGroups(MotionGroup* groups[GAME_MOTION_GROUPS]);

// The matcher's result.
struct CatchMatch {
  i16 motion;
  u32 found;
  f32 missDistance;  // 3-D glove to ball at the catch frame
  f32 heightMiss;    // |ball z - glove z|
  i32 frames;        // from now to the catch
  f32 facing;
  f32 speed;         // playback speed
  Vec3 ballPoint;
  Vec3 glovePoint;
  u32 foundAgain;
  const CatchMotionEntry* entry;
};

// ---- Record, ratings and per-step update ----
void Fielder_Init(Player* player);
void Fielder_LoadRatings(Player* player);
void Fielder_Update(Player* player);
void Fielder_SetTask(Player* player, u8 task);
void Fielder_ClearAllTasks();
void Fielder_RecoverAll();
void Fielder_SetAlignment(Player* player, i32 mode);
void Fielder_SetBallFielder(i32 slot);
void Fielder_ClearAssignments();
void Fielder_SavePositions();
void Fielder_RestorePositions();
void Fielder_OnPlayState(i32 state);
i32 Fielder_DrawReactionDelay(Player* player);
// Reach-table distance to base 1-4 (anything else: first).
i32 Fielder_GetDistanceToBase(const Player* player, i32 base);

// ---- Movement layer ----
i32 Fielder_PlayAction(Player* player, i32 action);
i32 Fielder_PlayMotion(Player* player, i32 motion);
void Fielder_RunTask(Player* player);
void Fielder_Stand(Player* player);
void Fielder_StartMove(Player* player);
void Fielder_UpdateGait(Player* player);
void Fielder_TaskMove(Player* player);
void Fielder_TaskFirstStep(Player* player);
bool Fielder_MoveTo(Player* player, const f32 point[3], i32 frameLimit, f32 stopRadius, f32 startRadius);
bool Fielder_ShouldChangeGait(Player* player, u8 wanted);
void Fielder_SwitchRunMotion(Player* player, i32 motion);
// The running cycle of a gait (1-4; anything else the run).
i32 Fielder_GetRunCycle(u8 gait);
// The gait of a running cycle, 0 for any other motion.
u8 Fielder_GetCycleGait(i32 motion);
// Class 0-7 of an angle (rad) relative to the facing.
i32 Fielder_GetAngleClass(f32 angle);
// Class of a target point for the fielder (left-handers' sides swapped).
i32 Fielder_GetDirectionClass(const Player* player, const f32 point[3]);
i32 Fielder_PlayFirstStepMotion(Player* player, i32 directionClass);
bool Fielder_TurnToFace(Player* player);
bool Fielder_TurnInPlace(Player* player, const f32 point[3]);
void Fielder_UpdateAtRest(Player* player);
// Turns the fielder's facing toward a point by at most maxStep (rad).
void Fielder_TurnToward(Player* player, const f32 point[3], f32 maxStep);

// ---- Catching ----
void Fielder_ComputeIntercept(Player* player, const CatchMotionEntry* table, CatchMatch* result, i32 count,
                              int exactTiming, int sideCheck, int airOnly, int sideMode, f32 radius,
                              int storeOffset, int ignoreHeight);
i32 Fielder_PredictCatchSide(const Player* player);
bool Fielder_AcceptCatchSide(const Player* player, const CatchMotionEntry* entry, int sideMode);
bool Fielder_IsCleanCatchMatch(const CatchMatch* match);
void Fielder_TryCatch(Player* player, i32 base, int storeOffset);
void Fielder_UpdateBallFielder(Player* player);
void Fielder_UpdateCatchMotion(Player* player);
void Fielder_PlayCatchRecovery(Player* player);
void Fielder_FinishCatch(Player* player);
void Fielder_UpdateAfterCatch(Player* player);
bool Fielder_CheckWall(Player* player);
void Fielder_UpdateAtWall(Player* player);
void Fielder_LeapAtWall(Player* player);
void Fielder_UpdateWallClimb(Player* player);
i32 Fielder_GetWallReactMotion(Player* player);
void Fielder_StartDive(Player* player);
void Fielder_StartJump(Player* player);
void Fielder_UpdateDive(Player* player);
void Fielder_UpdateJump(Player* player);
void Fielder_Land(Player* player);
void Fielder_CheckCampUnderFly(Player* player);
void Fielder_PlayPopFly(Player* player);
void Fielder_TryPopFlyCatch(Player* player);
void Fielder_TryTagRunner(Player* player);
void Fielder_UpdateTag(Player* player);
void Fielder_MatchCatchMotionFixedFacing(Player* player, const CatchMotionEntry* table, CatchMatch* result,
                                         i32 count, f32 radius);
void Fielder_TryCatchRelay(Player* player);
bool Fielder_IsBusy(const Player* player);
bool Fielder_IsDiving(const Player* player);
void Fielder_SetLaunchClass(f32 elevation);

// ---- What the fielder code calls of throws and positioning ----
void Fielder_UpdateThrowing(Player* player);
void Fielder_ThrowToBase(Player* player, i32 base, i32 relayAim);
void Fielder_UpdateByMode(Player* player);
