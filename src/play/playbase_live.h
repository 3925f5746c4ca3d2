// The defence during a live ball: each fielder's intercept of the ball's
// predicted path, the choice of the fielder who plays the ball, and the
// live-play roles (play the ball, back up, cover, cut-off, rundown chase)
// handed out through the role table, one holder per role.
//
// Units: feet in the field frame (home plate at the origin, z up), frames
// of 1/60 s counted from the current path sample, radians. Field slots
// 0-8 are the fielders (0 pitcher ... 8 right fielder).
#pragma once

#include "base/math.h"
#include "platform/types.h"

struct Player;

// ---- Intercepts ----
// One intercept: the frames until both the ball and the fielder are there
// (play frames), the fielder's own frames (run frames) and the point.
struct PlayBaseInterceptPoint {
  i32 playFrames;
  i32 runFrames;
  Vec3 point;
  i32 sample;  // the path sample (frames ahead) the point was taken at
};
// The intercept record of a fielder (field slot 0-8), written by every
// evaluation. The second intercept is the cut-in toward the ball's crossing
// of his plane; without one it repeats the first and is not usable. The
// flags below belong with it: waiting for the ball (and where), playing the
// wall catch or the carom, standing at the carom target, and the leap at the
// wall that found no catch within 5 ft (set by the fielder logic, cleared by
// it; read here).
struct PlayBaseIntercept {
  u32 secondUsable;
  PlayBaseInterceptPoint second;
  PlayBaseInterceptPoint first;
  u8 waiting;
  Vec3 waitPoint;
  u8 wallCatch;
  u8 carom;
  u8 atTarget;
  u8 leapNoCatch;
};
// The play-wide results (reset at every evaluation) and the role logic's
// play-wide fields. Never saved; cleared by PlayBase_ResetLivePlay.
struct PlayBaseLive {
  i32 primary;             // field slot, -1 none
  i32 secondary;           // field slot, -1 none
  i32 bestPlayFrames;      // the primary's play frames (9999 none)
  i32 primaryRunFrames;
  Vec3 primaryPoint;
  i32 smallestRunFrames;   // of all fielders
  i32 ballFielderFrames;   // the current ball fielder's play frames
  Vec3 ballFielderPoint;   // and his second-intercept point
  // The window of the path the intercepts are looked for in (frames ahead)
  // and its end points.
  i32 windowStart, windowEnd;
  Vec3 windowStartPoint, windowEndPoint;
  u8 relayBase;            // 0-4: the base the cut-offs line up for
  u8 holderBase;           // 0-4: the base the ball holder stands on
  PlayBaseIntercept fielders[9];
};
extern PlayBaseLive gPlayBaseLive;

// Empties the results, the intercept records and the role fields.
void PlayBase_ResetLivePlay();
// The intercept record of field slot 0-8 (null outside).
PlayBaseIntercept* PlayBase_GetIntercept(i32 slot);

// The per-step evaluation: every fielder's intercepts, the primary and
// secondary fielder, the ball fielder's frames and point (also into
// AIState with the relay plan).
void PlayBase_EvaluateIntercepts();
// Bisection over path samples first..last (frames ahead) for the earliest
// sample the fielder reaches in time, starting at `sample`; writes the point
// and stores the first (secondPass 0) or second intercept. -> play frames.
i32 PlayBase_SearchIntercept(i32 slot, i32 firstSample, i32 lastSample, Vec3* point, i32 sample, int secondPass);
// Infielders (slots 2-5): whether to look for a cut-in toward the point
// where the ball crosses his plane.
int PlayBase_WantsCutInIntercept(i32 slot);
// 1 when the slot's first intercept lies more than 150 ft from home.
int PlayBase_IsInterceptFar(i32 slot);
// Outfielders playing or backing up a ball that reaches the wall: the wall
// catch or the carom. -> 1 when it applies (the intercepts are set).
int PlayBase_PlayWallBall(Player* player);
// Once per step from the eighth path sample on: keeps or changes the
// fielder who plays the ball.
void PlayBase_ChooseBallFielder();
// The best fielder by run frames: skipBallFielder, useFirstOnly (no blend),
// skipWithRole (only with skipBallFielder), infieldersOnly (slots 0-5).
// -> field slot or -1.
i32 PlayBase_FindBestFielder(int skipBallFielder, int useFirstOnly, int skipWithRole, int infieldersOnly);
// In play states 17 and 18: the ball moves away from the fielder's second
// intercept by more than 95 degrees either way.
int PlayBase_IsBallBehind(const Player* player);
// Where a pursuing fielder runs toward a point.
void PlayBase_GetRunTarget(Vec3* out, const Player* player, const Vec3& point);
// Ground distance from a point to the evaluation's path window.
f32 PlayBase_DistanceToPath(const Vec3& point);
// The primary and secondary fielder (field slot, -1 none).
i32 PlayBase_GetPrimaryFielder();
i32 PlayBase_GetSecondaryFielder();

// ---- Live-play roles ----
// Positioning modes of the roles (the fielder part's mode byte).
enum : i32 {
  PLAYBASE_MODE_NONE = 0,
  PLAYBASE_MODE_NORMAL = 1,
  PLAYBASE_MODE_NO_ROLE = 2,
  PLAYBASE_MODE_BALL = 3,
  PLAYBASE_MODE_BACKUP = 4,
  PLAYBASE_MODE_COVER = 4,    // + base 1-4: 5-8
  PLAYBASE_MODE_CUTOFF = 11,  // + base 1-4: 12-15
  PLAYBASE_MODE_CHASE = 15,   // + base 1-4: 16-19
};
// The per-sample assignment (every eighth path sample and the first step
// of play state 22).
void PlayBase_AssignRoles();
// Exclusive assignment: a holder of the mode falls back to his previous
// mode (2 for 1 or 3; 0 when that has a holder).
void PlayBase_AssignMode(Player* player, i32 mode);
// Assignment without displacing the holder.
void PlayBase_ForceMode(Player* player, i32 mode);
int PlayBase_BaseNeedsCover(i32 base);
void PlayBase_OfferCover(Player* player, i32 base, int anyMode, int onlyIfFree);
// The point's hit-location zone is in the slot's back-up list.
int PlayBase_InResponsibleZone(const Vec3& point, i32 slot);
int PlayBase_IsDoublePlayOn();
int PlayBase_CanThrowTo(i32 base);
i32 PlayBase_GetThrowBase();
void PlayBase_ChooseReturnThrow();
void PlayBase_ClearPreviousModes();
// Cut-offs.
void PlayBase_AssignCutoffs();
void PlayBase_SetupCutoff(i32 base, const Vec3& ballPoint);
void PlayBase_OfferCutoff(Player* player, i32 mode, const Vec3& spot, const Vec3& ballPoint, const Vec3& basePoint,
                          i32 base);
Vec3 PlayBase_AdjustCutoffSpot(Player* player, const Vec3& spot, const Vec3& ballPoint, const Vec3& basePoint, i32 base);
int PlayBase_KeepCutoff(Player* player);
int PlayBase_IsOnThrowLine(Player* player, i32 base);
Player* PlayBase_GetCutoffMan(i32 base);
int PlayBase_HasCutoffMan(i32 base);
int PlayBase_IsSpotPastBall(const Vec3& spot, i32 base);
void PlayBase_AimAtCutoff(Player* thrower, Vec3* target);
f32 PlayBase_GetCutoffFraction(f32 distance);

// ---- What the roles ask of their neighbours ----
// The game camera's mode byte.
i32 GameCam_GetMode();
// The fielder who covers base 1-4, null none.
Player* Cover_FindCoverer(i32 base);
// A runner caught between bases; a runner still running.
int BaseRunner_IsCaughtBetween(const Player* runner);
int BaseRunner_IsStillRunning(const Player* runner);
