// What players do to the ball's flight: the pitch, the batted ball, the
// throw and its aiming solver, the bobble off a glove and the carom off a
// body; and the ballpark's fence sectors with the hit-location zones and
// hit types that describe a batted ball.
//
// Units: feet, seconds and radians; home plate at the origin, the
// first-base line along +x, the third-base line along +y, z up.
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Ball;
struct Player;

// ---- Launches, throw aiming and deflections ----

// The solver's target: the trial flight ends when the ball's signed
// distance to the plane through point, (position - point) . normal, is at
// most 0. normal is a unit vector pointing back toward the ball's side.
struct BallThrowTarget {
  Vec3 point;
  Vec3 normal;
};

// The longest trial flight of the solver, in steps (the path's length). A
// trial that reaches it ends the solver with the aim it had.
inline constexpr i32 BALL_SOLVER_MAX_STEPS = 1200;
// Trials at most, and the miss (ft) that ends the trials early.
inline constexpr i32 BALL_SOLVER_TRIALS = 8;
inline constexpr f32 BALL_SOLVER_TOLERANCE = 0.25f;

// Aims the ball at the target at the given speed (ft/s) by trial flights
// with the real flight step, and sets its velocity. -> the step count of
// the last trial flight (the expected flight time in 1/60 s steps).
i32 Ball_SolveThrowVelocity(Ball* ball, const BallThrowTarget* target, f32 speed);
// A throw from the ball's present position: no spin, no break; the path
// is predicted at once; the holder records the thrower. -> the solver's
// step count.
i32 Ball_ThrowTo(Ball* ball, Player* thrower, const Vec3& targetPoint, f32 speed);
// A pitch from the release point toward the aim point (its crossing of the
// plate's vertical plane), with the break vectors the pitcher wrote into
// the ball. -> the solver's step count. The path is predicted from the
// first step of the released state on.
i32 Ball_LaunchPitch(Ball* ball, const Vec3& spinAxis, const Vec3& releasePoint, const Vec3& aimPoint, f32 speed,
                     f32 spin, f32 spinRate, f32 spinRateChange, f32 liftFactor);
// A batted ball leaving the contact point along direction (a unit vector;
// heading and elevation are the same direction as angles).
void Ball_LaunchBatted(Ball* ball, const Vec3& contactPoint, const Vec3& direction, const Vec3& spinAxis, f32 speed,
                       f32 heading, f32 elevation, f32 spin);
// A bobble off a glove: a quarter of the horizontal speed, turned 20
// degrees either way by a game draw, popped up when low; the ball is loose.
void Ball_RandomDeflect(Ball* ball);
// The ball caroms off the player's body, away from his character.
void Ball_DeflectOffBody(Ball* ball, Player* player);

// ---- Fence sectors, hit-location zones and hit types ----

inline constexpr int FENCE_SECTORS = 7;  // 0 along the third-base line .. 6 along the first-base line
inline constexpr int FENCE_BANDS = 6;    // 175, 250, 300, 350, 400, 450 ft, scaled to the park

// One sector of the current ballpark's fence. In memory only.
struct FenceSector {
  f32 fenceDistance;       // ft: mean of the two bounding fence distances
  i32 wallHeight;          // ft: mean of the two wall heights, truncated
  f32 band[FENCE_BANDS];   // ft: the standard bands scaled by fence / standard distance
};
// The current ballpark's sectors: built at every game set-up.
extern FenceSector gFenceSectors[FENCE_SECTORS];

// Hit types.
inline constexpr u8 HIT_TYPE_BUNT = 0;
inline constexpr u8 HIT_TYPE_FLY_DEEP = 3;
inline constexpr u8 HIT_TYPE_FLY_SHALLOW = 4;
inline constexpr u8 HIT_TYPE_GROUNDER = 5;
inline constexpr u8 HIT_TYPE_LINER = 6;
// The game block's two contact bytes: the last batted ball's hit type and
// landing zone.
inline constexpr int GAME_CONTACT_HIT_TYPE = 0;
inline constexpr int GAME_CONTACT_ZONE = 1;

// Fills the seven sectors from the ballpark record (Stadium_GetRecord);
// without a ballpark database the standard park's fences are used.
void Coll_BuildFenceZones(i32 ballparkIndex);
// The hit-location zone (0, 2-126) of a point's x and y.
u8 Coll_ClassifyFieldZone(const Vec3& point);
// The zone of the predicted landing (ball event 0). At the contact (play
// state 14) it vibrates the batting side's controller when its person has
// "Vibration" on.
u8 Coll_GetLandingZone();
// Stores the hit type in the game block, the elevation and exitSpeed / 5
// in the game ball's landing-zone data. The landing zone must already be
// stored in the game block.
void Coll_ClassifyHitType(f32 elevation, f32 exitSpeed);
// Tests of the predicted flight (ball event slots): 1 or 0.
int Coll_IsFlyBallOutOfPark(f32 minHeight);
int Coll_IsBounceOutOfPark();
int Coll_IsFlyBallOffWall();
int Coll_IsBounceToWall();
