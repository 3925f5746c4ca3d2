// The base runners: the batter-runner (field slot 9) and the runners on
// first, second and third (slots 10-12). Each player's PlayerBaserunner
// part (play/roles.h) says where he stands and where he must go; the
// per-step machine turns those targets into movement and animation; the
// running AI decides for the running runners whether to go on, hold or go
// back; the operations over all runners answer occupancy questions, set
// forces and award bases.
//
// Units: feet on the ground plane (home at the origin), frames of 1/60 s,
// radians. Bases: 0 home as the start, 1 first, 2 second, 3 third, 4 home
// as arrival. Progress runs 0..4 along the base paths.
#pragma once

#include "play/ai.h"
#include "platform/types.h"

struct Player;

// Running modes (the part's runningState byte).
enum : u8 {
  BASERUNNER_MODE_RUNNING = 1,
  BASERUNNER_MODE_HOLDING = 2,
  BASERUNNER_MODE_JOGGING = 3,
  BASERUNNER_MODE_TURNING = 4,
  BASERUNNER_MODE_ARRIVING = 5,
  BASERUNNER_MODE_STANDING = 6,
  BASERUNNER_MODE_COLLISION = 7,
  BASERUNNER_MODE_PAST_PLATE = 8,
};

// Decision words of the running decision.
enum : int {
  BASERUNNER_WORD_STOP = 0,
  BASERUNNER_WORD_ACTIVE = 1,
  BASERUNNER_WORD_SLOW = 2,
  BASERUNNER_WORD_SENT = 3,
};

// ---- Geometry ----
// Base points 0-4 (z = 0).
extern const f32 kBaseRunnerBasePoints[5][2];
// The bow of base path 1-4 at t (0..1) of its leg, ft, before the
// decision-progress scale: linear between the 20 samples; past the last
// sample it reads 0.
f32 BaseRunner_GetCurveOffset(i32 path, f32 t);
// The base-path point at progress p; with "straight" the end base of the
// segment. The bow is scaled by 1 - the runner's decision progress (by 1
// without a runner).
void BaseRunner_GetPathPoint(const Player* player, f32 out[3], int straight, f32 p);
// Progress from the character's position; with onLine the position is
// first put on the base line of the leg.
f32 BaseRunner_ComputeProgress(const Player* player, int onLine);
// Facing on bases 1-3 (base 4 and others: the runner's own facing, given).
f32 BaseRunner_GetBaseFacing(i32 base, f32 own);

// ---- The runner (one per player) ----
void BaseRunner_Init(Player* player);
void BaseRunner_ResetPart(Player* player, i32 clearDestination);
void BaseRunner_Update(Player* player);
void BaseRunner_UpdateProgress(Player* player);
void BaseRunner_StartBatterRunning(Player* player);
void BaseRunner_RunToNextBase(Player* player);
void BaseRunner_SetMode(Player* player, i32 mode);
void BaseRunner_SteerTo(Player* player, i32 base, f32 maxTurnDegrees);
f32 BaseRunner_GetRunningSpeed(Player* player);
f32 BaseRunner_GetSpeedFraction(const Player* player);
void BaseRunner_StartSteal(Player* player);
void BaseRunner_WalkBack(Player* player);
void BaseRunner_SetLeadOffset(Player* player, f32 leadDistance);
// Motion id of the slide (draws "BaseRunner" 2753 and 2763).
i32 BaseRunner_ChooseSlide(Player* player);
int BaseRunner_IsInRundown(const Player* player, f32 limit);
int BaseRunner_CheckInfieldFly(Player* player);
void BaseRunner_ClearStealRequests();
void BaseRunner_StartRequestedSteals(int fromAI);
// Lead-off class of the normalized speed: 0 at 0.8 and above, 1 at 0.7,
// 2 at 0.5, else 3.
i32 BaseRunner_GetSpeedClass(const Player* player);
// 1 when the runner from first is beyond the progress limit.
int BaseRunner_IsPivotRunnerClose(f32 limit);

// ---- Occupancy, forces and awards (over slots 9-12) ----
i32 BaseRunner_CountRunners();
i32 BaseRunner_CountRunnersInScoringPosition();
int BaseRunner_IsRunnerOnFirst();
int BaseRunner_IsRunnerOnSecond();
int BaseRunner_IsRunnerOnThird();
int BaseRunner_AreBasesEmpty();
int BaseRunner_AreBasesLoaded();
i32 BaseRunner_CountLiveRunners();
f32 BaseRunner_GetLeadProgress();
Player* BaseRunner_FindLeadRunnerBefore(int beforeThird);
int BaseRunner_NoRunnerStandingWhileRunning();
int BaseRunner_IsRunnerStandingOn(i32 base);
int BaseRunner_IsAnyoneRunning();
i32 BaseRunner_FindRunnerHeadingTo(i32 base);
int BaseRunner_IsBaseTargeted(i32 base);
Player* BaseRunner_FindStealer();
// The runner's steal tendency level; not raw: 2 lower while he is
// stealing. 0 for a player without a base-running part.
i32 BaseRunner_GetStealLevel(const Player* runner, int raw);
int BaseRunner_IsAnyRunnerStealing();
int BaseRunner_IsBatterRunnerLive();
i32 BaseRunner_GetLeadLevel(const Player* player, i32 raw);
i32 BaseRunner_GetBaseOfSlot(const Player* player);
int BaseRunner_IsForced(const Player* player);
int BaseRunner_IsActiveRunner(Player* player);
// 1 for a running runner, not out and not forced, who stands on a base
// that a runner ahead of him in the order also stands on.
int BaseRunner_IsCrowdedOffBase(const Player* player);

void BaseRunner_OrderBackToBase(Player* player, i32 base);
void BaseRunner_Hold(Player* player, int keep);
void BaseRunner_Stop(Player* player);
void BaseRunner_SetOrderedBase(Player* player, i32 base);
void BaseRunner_OrderAdvance(Player* player);
void BaseRunner_OrderReturn(Player* player);
void BaseRunner_OrderAllBack();
void BaseRunner_ClearStealFlags();

void BaseRunner_SetForces();
void BaseRunner_ClearForces();
void BaseRunner_MarkForcedRunners();
void BaseRunner_ClearForcesAhead(Player* player);

void BaseRunner_AwardBases(i32 eventCode);
void BaseRunner_AwardTwoBases();
void BaseRunner_AwardHomeRun();
void BaseRunner_PlaceRunnersOnBases();
void BaseRunner_MoveRunnersToDestinations();
int BaseRunner_IsPlaySettled();
void BaseRunner_RefileRunners();

// ---- The running AI ----
void BaseRunnerAI_DecideSteals();
void BaseRunnerAI_DecideRunAndHit();
void BaseRunnerAI_DecideSqueeze();
void BaseRunnerAI_DecideLeadOff(int afterSet);
void BaseRunnerAI_UpdateRunning(Player* player);
void BaseRunnerAI_Advance(Player* player);
void BaseRunnerAI_Retreat(Player* player, int force);
int BaseRunnerAI_IsPlayLikelyAtBase(Player* player, i32 base);
int BaseRunnerAI_IsPathClear(Player* player);
int BaseRunnerAI_ShouldAdvance(Player* player);
int BaseRunnerAI_IsThrowTarget(Player* player);
int BaseRunnerAI_CanMakeBase(Player* player, i32 base);
i32 BaseRunnerAI_GetFramesToBase(Player* player, i32 base);
int BaseRunnerAI_CheckRunningDecision(Player* player);
int BaseRunnerAI_IsBallLate(i32 frames);

// ---- What the runners ask of their neighbours ----
// The play-base logic's relay plan of the play under way (AIState).
const PlayBaseRelayPlan* PlayBase_GetRelayPlan();
// 1 while the fielder is diving for the ball.
bool Fielder_IsDiving(const Player* fielder);
// The plate umpire: the award gesture and the step aside at a collision;
// the out call of the runner tagged in the collision.
void Ump_SignalWalk();
void Ump_StepAside();
void Ump_SignalOut(Player* runner, i32 kind);
// 1 when a foul ball's predicted low point lies in the stands.
int GameCam_IsFoulIntoStands();
// Marks the runner as sent by a human.
void Team_SetRunnerGo(Player* player);
