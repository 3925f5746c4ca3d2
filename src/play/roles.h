// The three role parts of an on-field player: the batter, the base runner
// and the fielder. Each is allocated, zeroed, with its player from the game
// heap and lives until the in-game phase mark is popped; never saved. The
// fields here are the ones the game state reads and writes; the role code
// adds the rest of each record.
#pragma once

#include "platform/types.h"
#include "play/batter.h"

struct Player;
struct GameTeam;

inline constexpr const char* ROLE_TAG_BATTER = "player batter";
inline constexpr const char* ROLE_TAG_RUNNER = "player baserunner";
inline constexpr const char* ROLE_TAG_FIELDER = "player fielder";

// The zone of a batter at body scale 1, ft above the ground.
inline constexpr f32 BATTER_ZONE_TOP = 3.917f;
inline constexpr f32 BATTER_ZONE_BOTTOM = 1.833f;

// The swing's bat pose for a replay: bat bone 1's world position and the
// bat's axis (its bone 1 x axis) at the first frames of a swing.
inline constexpr int BATTER_SWING_TRAIL = 16;
struct BatterSwingSample {
  f32 point[3];  // ft
  f32 axis[3];   // unit
};

struct PlayerBatter {
  u8 side;               // 0 right, 1 left, 2 switch
  f32 ratingsVsRight[4]; // contact, power, sacrifice bunting, drag bunting (0..1)
  f32 ratingsVsLeft[4];  // the same against left-handed pitchers
  f32 zoneTop;           // ft: BATTER_ZONE_TOP x body scale
  f32 zoneBottom;        // ft: BATTER_ZONE_BOTTOM x body scale
  u32 batsLeftNow;
  f32 aimCursor[2];      // zone units, each -1..1
  f32 aimPoint[3];       // ft: the field point the swing aims at
  f32 contactSize;
  u32 offered;           // swung or squared to bunt at the current pitch
  u32 contact;           // the bat touched the ball
  u32 struckOut;         // set by the third strike
  u8 stanceKind;         // STANCE_* (play/batter.h)
  i16 stanceMotion;
  u32 contactFlags[9];   // per-pitch words, cleared for each new batter
  BatterPitchRecord pitches;
  u32 pinchHit;
  f32 buntTiming;        // s to the plate when the bunt button was let go; 99.9 none
  i32 swingPressStep;    // game steps
  i32 swingStartStep;
  i32 contactStep;
  u32 lookAtActive;
  u32 presentationShown;
  u8 swingKind;          // SWING_*
  // The swing as the bat contact records it (its bat point is the aim point).
  f32 contactBatPoint[3];   // the contact record: bat point, contact size and ball point
  f32 contactRecordSize;    //   of the last crossing of the bat's plane
  f32 contactBallPoint[3];
  // Where the batting circle and the strike zone's bottom marker are drawn
  // (ft), kept for the batter at the plate.
  f32 circlePosition[3];
  f32 circleScale;
  f32 zoneMarkerHeight;
  // Frame n of the swing (action state 7, n frames in) in entry n, written
  // by the swing; bit n of the mask set once entry n is. The replay's
  // contact fix reads it.
  BatterSwingSample swingTrail[BATTER_SWING_TRAIL];
  u32 swingTrailMask;
};
// The bat contact's flags: the over, under, outside and inside of a miss
// are the aim-miss flags (pitch above, below, away, toward); early, late,
// missed and the far misses have their own.
enum : int {
  BATTER_FLAG_OVER = BATTER_FLAG_PITCH_ABOVE,
  BATTER_FLAG_UNDER = BATTER_FLAG_PITCH_BELOW,
  BATTER_FLAG_OUTSIDE = BATTER_FLAG_PITCH_AWAY,
  BATTER_FLAG_INSIDE = BATTER_FLAG_PITCH_TOWARD,
  BATTER_FLAG_EARLY = 4,
  BATTER_FLAG_LATE = 5,
  BATTER_FLAG_MISSED = 6,
  BATTER_FLAG_FAR_OVER = 7,
  BATTER_FLAG_FAR_UNDER = 8,
};

// Bases: 0 home as the start, 1-3, 4 home as arrival. The base runner's
// part of every player (play/baserunner.h has its operations); fields in
// the record's own order.
struct PlayerBaserunner {
  f32 speedRating;       // normalized speed 0..1
  f32 speedFactor;       // 1 + 0.15 x speed rating (x the tuning factor for a human side)
  u8 destinationBase;    // awarded or forced to; 0 none
  u8 runTarget;          // the base he must make on a ball in play
  u8 secondTarget;       // a further target written by the forces
  u8 orderedBase;        // sent to or back to; 0 none
  i32 holdFlag;          // told to hold
  i32 stopFlag;          // a teammate is just ahead
  i32 out;               // 1 once out
  u8 baseOn;             // 0 between bases
  f32 timeOnBase;        // s standing on the current base
  u8 lastBase;           // last base reached and credited
  u8 gaveUpBase;         // the base he was sent back off (two runners on it) until he reaches another; 0 none
  u8 targetBase;         // worked out every step
  u8 runningTo;          // the next base on the way (or the base returned to)
  u8 turnAroundBase;     // the new running-to base of a turn-around under way
  u8 committedBase;      // committed to in the current run
  f32 progress;          // 0..4 along the base paths: last base + fraction (<= last base + 0.99)
  u8 forcedBase;         // forced to on this play; 0 none
  i32 awarded;           // a batter awarded first base
  i32 stealFlags[2];     // [0] the stealing runner, [1] a steal under way
  u8 stealBase;
  f32 stealClock;        // game clock when the steal started
  i32 rundown;           // caught in a rundown between 1.5 and 1.9 of progress
  u8 runningState;       // running mode 1-8 (BASERUNNER_MODE_*)
  i32 turns;             // turns of direction on this play
  u8 leadLevel;          // 0-6
  i32 pendingLeadSteps;  // requested and not yet played; negative: steps back
  f32 leadOffset[2];     // ft: sideways correction still to move
  f32 leadOffsetStart[2];
  i32 leadBoosted;       // after a second lead-off
  // The play estimates' assessment, written every step of a live play.
  i32 inPlay;            // a live target for a throw this step
  i32 baseAhead;
  i32 baseBehind;
  i32 marginAhead;       // frames: his to the base minus the ball's; > 0 the ball first
  i32 marginBehind;      // -9999 when he stands on a base with one way only
  i32 sentToBase;        // the base he must make
  i32 stealRequested;    // starts a steal at the delivery
  i32 decision[4];       // 0 must stop, 1 decision active, 2 slow down, 3 sent on
  f32 decisionProgress;  // fraction of the leg at which the decision was taken
  i32 decisionTime;      // game step of the last hold decision
  i32 humanRunner;       // a human started this runner's steal
  u8 stealLevel;         // steal tendency level 0-4 (0 unless set)
  i32 homeRunTrot;       // the batter-runner started a home-run trot (read and cleared by the replay choice)
};

struct MotionMeasure;
struct PlayerFielder {
  u8 mode;               // positioning mode 0-24
  u8 previousMode;
  i32 position;          // position word: the field slot 0-8 he plays
  f32 catchHeight;       // ft: ball height minus the character's at the catch
  f32 assistTimer;       // s
  f32 noCatchTimer;      // s
  f32 countdown;         // s
  u8 catchKind;          // 4: reaching over the wall for a catch
  u32 settled;           // 1 once he stands still at his catch point
  f32 wallContact;       // how hard he runs into a wall (0 none); cleared each step
  f32 wallNormal[3];     // the wall's normal of that contact
  f32 speedFactor;       // running speed factor (1.0 plain)
  u8 task;               // 2: the first step
  u8 committed;          // his catch is committed
  u8 missFlags[3];       // planned misses of his catch
  f32 catchRadius;       // ft: written every step by the catch pass; 0 cannot catch now
  f32 deflectCooldown;   // s: after a carom off him he can neither catch nor deflect
  u32 readyToCatch;      // 0 makes the catch radius 0
  // The fielder's own record: ratings, task, movement and catch state.
  // catchKind above is his catch mode (0 none, 1 normal, 2 under a fly,
  // 3 caught in play state 22, 4 playing the wall, 5 tagging), task his
  // task 0-9, committed his catch commitment, missFlags the dive-miss,
  // catch-miss and planned-miss flags.
  u8 coverSituation;     // cover state 0-14 of the cover modes 5-8 (COVER_*, play/cover.h)
  u8 coverBase;          // 1-4, from the mode
  u8 coverApproach;      // 0-3: the approach entry of the base's cover table
  u8 coverFacing;        // octant 0-7 he sets up facing
  u32 coverRunnerComing; // a runner is coming to his base (as last read)
  u8 returningRunner;    // the runner near the base is coming back to it
  u8 returningRunnerCopy;  // its value when the stretch began
  f32 coverRunnerTimer;  // s: 0.75 while a runner is near, then down to 0
  f32 coverStretchTimer; // s
  u32 throwsLeft;        // 1: every fielder motion is mirrored
  f32 baseSpeedFactor;
  f32 arm;               // 0..1
  f32 accuracy;          // 0..1
  u8 previousTask;
  f32 timeInTask;        // s
  i32 framesInTask;
  const MotionMeasure* catchEntry;  // the current catch's table entry
  u8 moveFlag;           // he should move to the target point
  i32 frameLimit;        // frames to reach the target (999999 no hurry)
  f32 target[3];
  f32 catchMissDistance; // ft
  f32 throwTurn[3];      // facing at the throw's start, heading to the base, motion's offset
  i32 framesToRelease;   // -1 until measured
  f32 catchFacing, startFacing;
  f32 gloveOffset[3];    // ball minus glove still to be made up during the catch
  u8 throwReady;         // the committed catch flows into a throw
  u32 throwReadyWord;
  u32 placed;            // put on his hold or cover spot
  f32 catchFactorA;      // 0.94..0.99
  f32 catchFactorB;      // 0.97..0.997
  i32 idleCycle;         // 0-13; in action state 31 the frames before he leaves
  i32 reactionDelay;     // frames
  f32 sprintTime;        // s in the sprint cycle
  f32 gaitTimer;         // s a slower gait must still be wanted
  Player* taggedRunner;
  u32 coverAssignments[4];
  u32 replace;           // put back on his spot at once
  f32 driftFacing;
  u32 moveStarted;
  u8 throwQueued;
  i8 queuedBase;
  u8 divePending, jumpPending;
  u16 pendingMotion;     // the dive or jump motion (0 the default)
  u8 gait;               // 1 walk, 2 jog, 3 fast jog, 4 run
  Player* collisionRunner;  // the catcher's: the runner colliding with him at the plate
  // The catcher's and the walk-off's own.
  u32 alternateToss;     // the first baseman's walk-off toss uses motions 402 and 404
  u8 throwStyle;         // 3 a long walk-off toss, 1 otherwise
  i32 catchFrames;       // frames from the catch's start to the ball's arrival
};

// Role set-up when the player is created (the parts are already zeroed).
void Batter_Init(Player* player);
void BaseRunner_Init(Player* player);
void Fielder_Init(Player* player);
// The per-step role updates by field slot.
void Pitcher_Update(Player* player);
void Fielder_Update(Player* player);
void Batter_Update(Player* player);
void BaseRunner_Update(Player* player);
// The runner's base progress from his character (every step, slots 9-12).
void BaseRunner_UpdateProgress(Player* player);
// The batter steps in (the side's current batter): EVT_NEW_BATTER.
void Batter_Setup(Player* player);
// The batter at the plate set up again after a substitution (a new
// pitcher, a pinch hitter): the same, but his turn at bat goes on, so no
// EVT_NEW_BATTER.
void Batter_SetupAgain(Player* player);
// The third strike on a foul ball.
void Batter_StrikeOut(Player* player);
void Batter_LoadRatings(Player* player);
void Fielder_LoadRatings(Player* player);
// Forces and awards.
void BaseRunner_MarkForcedRunners();
void BaseRunner_AwardHomeRun();
void BaseRunner_AwardTwoBases();
// The plate umpire's call motion (foul ball).
void Ump_PlayCallMotion();
void BaseRunner_ClearForcesAhead(Player* runner);
void BaseRunner_OrderAllBack();
// Awards bases for a walk (event 31) or a hit batsman (event 32).
void BaseRunner_AwardBases(i32 event);
// A substitute takes over the runner part of the player he replaces.
void BaseRunner_HandOver(Player* from, Player* to);
// The computer's per-batter calls.
void BattingAI_OnNewBatter(i32 side, i32 battingIndex);
void PlayBase_ChooseAlignment();
void AI_MakeDefensiveReplacements();
