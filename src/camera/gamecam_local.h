// The game camera's own state and the mechanics its behaviours share.
// Internal to src/camera: the broadcast behaviours (gamecam_broadcast.cpp)
// and the first-person and close-play views (gamecam_subject.cpp) steer
// the camera through these; gamecam.cpp owns the state and the update.
//
// Units: feet and radians (behaviour tables give degrees: GAMECAM_DEG);
// time in seconds, one update step is 1/60 s at normal speed.
#pragma once

#include "base/math.h"
#include "camera/camera.h"
#include "platform/types.h"

struct CharBody;
struct Player;

inline constexpr f32 GAMECAM_DEG = 0.017453292f;  // radians per degree

// The game camera. One static instance; GameCam_Init rebuilds it.
struct GameCamState {
  Camera camera;
  u8 mode;             // GAMECAM_*
  f32 timeInMode;      // s; -1 right after GameCam_SetMode, 0 at the mode's first run
  Player* subject;     // followed by the first-person and close-play modes
  u32 snap;            // a behaviour switched mode itself: the next one jumps to its goals
  f32 yaw;             // orbit: the eye sits at target - distance x (cos yaw cos pitch, sin yaw cos pitch, sin pitch)
  f32 pitch;           // negative puts the eye above the target
  f32 distance;
  Vec3 lookFrom;       // on the diagonal behind home plate; z 0
  f32 approachSpeed;   // ft per update of GameCam_ApproachPoint on the target
  f32 yawOffset;       // GameCam_EaseOrbit's offset toward the batted ball, kept across updates
};
extern GameCamState gGameCam;

// The diagonal reference point: 100 ft behind home plate on the line
// through second base.
inline constexpr Vec3 GAMECAM_DIAGONAL_POINT = {-70.71f, -70.71f, 0.0f};

// Switches mode from inside a behaviour; with snap the next behaviour
// jumps straight to its goals.
void GameCam_SwitchMode(i32 mode, int snap);

// ---- Orbit mechanics ----
// yaw, pitch and distance from the present eye and target.
void GameCam_SyncOrbit();
// eye from target, yaw, pitch and distance.
void GameCam_PlaceEyeFromOrbit();
// Eases the orbit toward its goals (pitch in radians, distance in feet)
// about the target, aiming the yaw from the look-from point; places the eye.
void GameCam_EaseOrbit(f32 pitchGoal, f32 distanceGoal, f32 yawRate, f32 pitchRate, f32 distanceRate);
// 60 ft for a ball up to 200 ft from the diagonal point, 90 beyond 500.
f32 GameCam_FollowDistance();
// The target approaches the goal, then the orbit eases (pitch -15 degrees,
// the follow distance, one rate for all three).
void GameCam_FollowPoint(const Vec3& goal, f32 maxSpeed, f32 acceleration, f32 orbitRate);
// Moves the point toward the goal by an accelerating step (feet per
// update), kept in *speed; jumps there with snap set.
void GameCam_ApproachPoint(Vec3* point, const Vec3& goal, f32* speed, f32 acceleration, f32 maxSpeed);
// point += fraction x (goal - point), the step at most maxStep long.
void GameCam_MoveToward(Vec3* point, const Vec3& goal, f32 fraction, f32 maxStep);
// Turns pivot->point toward pivot->goal by the fraction t of a spherical
// blend and blends its length.
void GameCam_SwingVector(const Vec3& pivot, Vec3* point, const Vec3& goal, f32 t);
// The eye swings about the target goal toward the eye goal, then the
// target about the new eye toward the target goal.
void GameCam_SwingTo(Vec3* eye, Vec3* target, const Vec3& eyeGoal, const Vec3& targetGoal, f32 t);
// View angle = degrees at 100 ft scaled to the distance, so the subject
// keeps its size.
void GameCam_SetZoomAt100(f32 degrees, f32 distance);
// 2t^2 up to 0.5, then 1 - 2(1 - t)^2.
f32 GameCam_EaseInOut(f32 t);
// The live position of camera spot 0-9 (ballpark markers 8-17; spot 3's x
// and spot 4's y forced to 90); another spot gives spot 0.
void GameCam_EyeFromCameraSpot(i32 spot, Vec3* out);
// The base points of the runners' base table by the throw-base byte: 0 the
// origin, 1 first, 2 second, 3 third, 4 home (z 0); another value is 0.
Vec3 GameCam_BasePoint(i32 base);
// The catcher's and the plate umpire's figures shown (1) or hidden (0).
void GameCam_ShowCatcherAndUmpire(int shown);

// ---- Behaviours (one update each, with gGameCam.timeInMode) ----
// Broadcast modes 1-15 (gamecam_broadcast.cpp).
void GameCam_UpdatePitch();
void GameCam_UpdateBattedBall();
void GameCam_UpdateHomeRun();
void GameCam_UpdateGroundBall();
void GameCam_UpdateFielding();
void GameCam_UpdateThrow();
void GameCam_UpdateBallArrival();
void GameCam_UpdatePlayAtFirst();
void GameCam_UpdateCatcherPlay();
void GameCam_UpdateSteal();
void GameCam_UpdatePickoff();
void GameCam_UpdatePlayOver();
void GameCam_UpdateFielderView();  // modes 14 and 15
// The standard batting view of the batting side's camera view.
void GameCam_BattingView();
// Resets the behaviours' own memos at GameCam_Init.
void GameCam_ResetBroadcast();

// First-person and close-play views (gamecam_subject.cpp).
void GameCam_SubjectUpdate();  // modes 16-21
void GameCam_FirstPersonPitching();
void GameCam_FirstPersonBatting();
void GameCam_FirstPersonFielding();
int GameCam_IsSlowMotionPitchKind(i32 kind);
// The last-pitch and Traxa views (traxa.cpp).
void GameCam_UpdateLastPitch();  // mode 22
void GameCam_UpdateTraxa();      // mode 23

// Resets the views' own state at GameCam_Init (and clears any figure's
// first-person flag).
void GameCam_ResetSubject();

// The views outside live play (gamecam_views.cpp): the instant replay's
// free camera (24), the cut-scene camera (25), the front end's studio tour
// (26), the achievement screens' showcase (27) and the action replay's
// scripted camera (28).
void GameCam_UpdateReplayFree();
void GameCam_UpdateCutscene();
void GameCam_UpdateStudioTour();
void GameCam_UpdateShowcase();
void GameCam_UpdateReplayScript();

// The free replay camera's lock-on: the target follows a field-slot
// player's figure or the ball once it comes within 4 ft of one.
inline constexpr u8 GAMECAM_LOCK_NONE = 0;  // kind
inline constexpr u8 GAMECAM_LOCK_PLAYER = 1;
inline constexpr u8 GAMECAM_LOCK_BALL = 2;
inline constexpr u8 GAMECAM_LOCK_FREE = 0;  // state
inline constexpr u8 GAMECAM_LOCK_LOCKING = 1;
inline constexpr u8 GAMECAM_LOCK_LOCKED = 2;
inline constexpr u8 GAMECAM_LOCK_IDLE = 3;  // locked, no input
inline constexpr u8 GAMECAM_LOCK_RELEASING = 4;
struct GameCamLock {
  CharBody* body;  // kind 1: the locked figure (a host pointer, never stored)
  i32 slot;        // kind 1: its player's field slot
  u8 kind;
  u8 state;
  f32 blend;       // how far the target closes in on the object per update while locking
};
// The record itself (tests set and read it).
GameCamLock* GameCam_GetReplayLock();
// One update of the lock-on record about the target with the update's
// direction inputs (c: +1 right, -1 left; a: +1 backward, -1 forward).
void GameCam_UpdateReplayLock(const Vec3& target, f32 c, f32 a);
// The studio tour as at program start: the next update of mode 26 starts
// tour 1 (tests).
void GameCam_RestartStudioTour();
