// The game ball: its record, the flight step, the strike-zone test, the
// predicted path with its flight events, and the path queries.
//
// Units: feet, seconds and radians; home plate at the origin, the
// first-base line along +x, the third-base line along +y, z up.
#pragma once

#include <type_traits>

#include "base/math.h"
#include "platform/types.h"

struct Player;
struct CharBody;

// ---- The ball record ----

inline constexpr u8 BALL_STATE_DEAD = 0;
inline constexpr u8 BALL_STATE_HELD = 1;
inline constexpr u8 BALL_STATE_IN_FLIGHT = 2;

// The flight model's constants.
inline constexpr f32 BALL_GRAVITY = -32.174f;      // ft/s^2 on z
inline constexpr f32 BALL_RADIUS = 0.12102417f;    // ft: the centre of a ball lying on level ground
inline constexpr f32 BALL_DRAG = 0.06f;            // velocity x (1 - 0.06 x step) each step
inline constexpr f32 BALL_MPH = 0.6818182f;        // mph per ft/s
inline constexpr f32 BALL_STEP = 0.016666668f;     // s: the step of predictions and solvers
inline constexpr i32 BALL_LIFT_ENTRIES = 24;       // lift coefficients for 0, 10, ... 230 ft/s

// Display angles: how the ball model is turned (radians).
inline constexpr int BALL_ANGLE_TILT = 0;
inline constexpr int BALL_ANGLE_ROLL = 1;
inline constexpr int BALL_ANGLE_HEADING = 2;

// One ball. The game ball is gBall; the path predictor and the throw solver
// work on whole copies and never on the game ball, so the record stays
// trivially copyable. In memory only: never saved or sent.
struct Ball {
  u8 state;                 // BALL_STATE_*
  f32 timeInState;          // s since the last Ball_SetState (unscaled steps)
  Player* holder;           // holding player; after a throw the thrower; kept after a catch
  Vec3 position;            // ft: the ball's centre
  Vec3 velocity;            // ft/s
  Vec3 previousPosition;    // before the last integration step
  f32 displayAngles[3];     // tilt, roll, heading (BALL_ANGLE_*)
  f32 distanceFromHome;     // horizontal; kept by real steps only
  Vec3 direction;           // velocity / speed; (0, 0, 0) at speed 0
  f32 speed;                // ft/s
  f32 speedMph;
  f32 horizontalSpeed;      // ft/s, x and y
  f32 horizontalSpeedMph;
  f32 timeScale;            // multiplies every step length
  f32 spin;                 // spin strength (pitch or batted ball)
  f32 spinRate;             // change of the spin per second
  f32 spinRateChange;       // change of the spin rate per second
  f32 liftFactor;           // 1.0 for batted balls
  f32 liftAcceleration;     // worked out by each airborne step
  Vec3 spinAxis;
  Vec3 liftDirection;       // spin axis x direction, worked out by each airborne step
  Vec3 breakA;              // ft/s^2: pitch break near the mound and near the plate
  Vec3 breakB;              // ft/s^2: pitch break in the middle of the path
  u32 zoneTouched;          // 1 once the pitch passed through the strike-zone prism
  f32 zoneU, zoneV;         // expected plate crossing in zone units; 3.0 = none yet
  f32 landingZone[2];       // written by the hit-location code
  f32 homeRunDistance;      // ft; 0 at each bat launch
  u32 bunt;                 // 1 when the batted ball came off a bunt
  f32 catchSpeedMph;        // speed when a player last took the ball
  f32 launchTime;           // game clock at the last bat launch
  f32 exitSpeed;            // ft/s at the last bat launch
  f32 launchHeading;        // radians from +x toward +y
  f32 launchElevation;      // radians; negative downward
  Vec3 contactPoint;        // where the bat met the ball
  u32 fielderTouched;       // 1 once a fielder touched the batted ball in fair ground
  u32 landedFair;           // 0 at each bat launch; set by the ballpark's handling
  u32 hitByPitch;           // 1 when the current pitch hit the batter
};
static_assert(std::is_trivially_copyable_v<Ball>, "predictions copy the ball whole");

// The game ball: lives for the whole program; Ball_Reset at every game's
// set-up; never saved.
extern Ball gBall;

// The lift coefficients by speed (0, 10, ... 230 ft/s).
extern const f32 kBallLift[BALL_LIFT_ENTRIES];

// State dead, time 0, no holder; position, velocities, angles, speeds,
// spin, lift, axes, both breaks and the exit speed 0; direction (1, 0, 0);
// time scale 1.0. Other fields keep their values.
void Ball_Reset(Ball* ball);
// Sets the state and restarts the time in state.
void Ball_SetState(Ball* ball, u8 state);
// Copies the position only.
void Ball_SetPosition(Ball* ball, const Vec3& point);
// The position, with the velocity set to zero (Ball_SetVelocity).
void Ball_PlaceAt(Ball* ball, const Vec3& point);
// Velocity and speed; unless keepDerived also the horizontal speed and
// both mph values; direction = velocity / speed, (0, 0, 0) at speed 0.
void Ball_SetVelocity(Ball* ball, const Vec3& velocity, int keepDerived);
// With clearSpin: spin, spin rate, its change and the lift factor 0.
// Always: both breaks 0 and the time scale 1.0.
void Ball_ResetFlight(Ball* ball, int clearSpin);
// The ball becomes held by the player: in the hand of his character.
void Ball_GiveToPlayer(Ball* ball, Player* player);
// One flight step of step x time scale seconds. The ballpark probe runs
// only when probe and pathMode are both set; -> its surface code, else 0.
// pathMode 0 is a real step: it keeps the distance from home, turns the
// model and feeds the pitch traces.
u8 Ball_Integrate(Ball* ball, int probe, int pathMode, u32 probeFinal, f32 step);
// The per-step update of the game ball, once per simulation step.
void Ball_Update(Ball* ball, f32 step);
// Keeps a held ball at the holder's ball hand.
void Ball_FollowHolder(Ball* ball);
// Turns the ball model by the play state's spin display (t: scaled step).
void Ball_UpdateSpinDisplay(Ball* ball, f32 t);

// ---- The strike zone ----
// The zone's top and bottom (ft) for the current batter; the prism grows by
// a quarter of the ball radius each way.
void Ball_SetStrikeZoneHeights(f32 top, f32 bottom);
// 1 when the ball is in the zone prism now or crossed it since the
// previous position (within 0.001 ft); never beyond 2 ft from home.
int Ball_CrossedStrikeZone(const Ball* ball);
// The pitched ball's per-step plate test: zone touched, the expected
// crossing in zone units, the Traxa trace.
void Ball_CheckPitchAtPlate(Ball* ball);
inline constexpr f32 BALL_ZONE_GROWTH = 0.030256042f;  // ft: a quarter of the ball radius
inline constexpr int BALL_ZONE_PLANES = 7;
struct BallPlane {
  Vec3 point;
  Vec3 normal;  // inward
};
// The zone prism's seven planes (top, bottom, back corner x2, sides x2,
// front).
const BallPlane* Ball_GetStrikeZonePlanes();

// ---- The predicted path and its events ----

inline constexpr i32 BALL_PATH_SAMPLES = 1200;  // one per 1/60 s step
inline constexpr i32 BALL_PATH_PROBE_BUDGET = 15;  // probed steps per call
// Sample packing: trunc(64 x (feet - 100)) in an i16, clamped first.
struct BallSample {
  i16 x, y, z;
};
static_assert(sizeof(BallSample) == 6);

// The predicted flight of the game ball. Started at every launch, throw,
// deflection and pitch; extended every step. Lives for the whole program.
struct BallPath {
  BallSample samples[BALL_PATH_SAMPLES];
  i32 count;       // valid samples
  i32 current;     // the sample the real ball is at (advanced by the AI)
  i32 committed;   // first sample not yet worked out exactly
  u32 final;       // 1 for batted balls
  Ball saved;      // the exact flight's state at the committed index
  u32 completePosted;  // EVT_BALL_PATH_COMPLETE posted for this prediction
};
extern BallPath gBallPath;

enum : u32 {
  BALL_EVENT_EMPTY = 0,
  BALL_EVENT_ESTIMATED = 1,
  BALL_EVENT_EXACT = 2,
};
enum : i32 {
  BALL_EVENT_LANDING = 0,       // ground (1, 2) or the estimate's fall below -3 ft
  BALL_EVENT_HOME_RUN = 1,      // the home-run surface (8)
  BALL_EVENT_WALL = 2,          // walls and fences (3-6, 19)
  BALL_EVENT_BELOW_4FT = 3,     // descending below 4 ft
  BALL_EVENT_BELOW_6FT = 4,     // descending below 6 ft
  BALL_EVENT_APEX = 5,          // highest point found (always estimated)
  BALL_EVENT_PAST_FIRST = 6,    // past the first baseman's plane
  BALL_EVENT_PAST_SECOND = 7,
  BALL_EVENT_PAST_THIRD = 8,
  BALL_EVENT_PAST_SHORT = 9,
  BALL_EVENT_SLOTS = 11,        // slot 10 is cleared with the others, never set
};
struct BallEvent {
  u32 state;    // BALL_EVENT_EMPTY / _ESTIMATED / _EXACT
  i32 sample;   // path index
  Vec3 point;
};
extern BallEvent gBallEvents[BALL_EVENT_SLOTS];

// Packs a point into a sample and back.
BallSample Ball_PackSample(const Vec3& point);
Vec3 Ball_UnpackSample(const BallSample& sample);

// With a ball: starts a new prediction from it (final 1 for batted balls).
// With none: continues the current one. Nothing in play state 13, nor in
// 14 before its first frame.
void Ball_PredictPath(const Ball* ball, u32 final);
// One prediction step of the copy at the path index; a probed step takes
// one from *budget.
void Ball_StepFlight(Ball* ball, i32 index, i32* budget, u32 estimated, u32 final);
// An estimated event fills an empty slot only; an exact one any slot not
// yet exact.
void Ball_SetEvent(i32 index, i32 slot, u32 estimated, const Vec3& point);
// -1 for an empty slot, else its sample - current (negative once passed).
i32 Ball_GetFramesToEvent(i32 slot);
// The sample at the index clamped to the path; the ball's position while
// the path is empty.
void Ball_GetPathSample(Vec3* out, i32 index);
// The predicted position framesAhead from the current sample: the last
// sample beyond the path; the ball's present position when the index is
// negative, the ball is past the path, or the path is empty.
void Ball_GetPathPosition(Vec3* out, i32 framesAhead);
// Frames ahead (lo..hi) of the first path position at or beyond the target
// in the from -> to direction on x and y, by bisection.
i32 Ball_FindPathSampleReaching(const Vec3& from, i32 lo, const Vec3& to, i32 hi, const Vec3& target);
// 1 when the predicted landing is foul.
int Ball_IsPredictedFoul();
// Whether a hard grounder or liner comes at a character who does not
// field: 0 no; mode 0: 1 or 2 by side; other modes: 3 high, 4 middle, 5 low.
i32 Ball_CheckComingAt(const CharBody* character, i32 mode);
