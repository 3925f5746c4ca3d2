// The computer players' decisions and play estimates: what the rest of the
// game asks of them.
#pragma once

#include "base/math.h"
#include "platform/types.h"

// ---- AIState: the computer players' shared record ----
// One global record, cleared by the game set-up (AI_ClearState) for every
// game; never saved. The play estimates fill the throw frames; the ball's
// path prediction reads them and the infielder planes.
inline constexpr int AI_BASES = 4;  // bases 1-4 (4: home as a target)
inline constexpr int AI_PLANES = 6; // slot 0 the pitcher, 2-5 the infielders; slot 1 has none
struct AIPlane {
  Vec3 normal;  // (cos h, sin h, 0) of the fielder's heading; zero: no plane
  Vec3 point;   // the fielder's position
};
inline constexpr int AI_PITCH_HISTORY = 16;
// The play-base logic's relay plan, written with the intercepts at every
// evaluation; the base-running AI reads it.
struct PlayBaseRelayPlan {
  i32 relayFielder;   // field slot of the ball fielder (the primary while nobody plays it), -1 none
  f32 relayPoint[3];  // ft: his intercept point
  i32 relayFrames;    // frames until the ball reaches the relay man
  i32 landingFrames;  // frames to the ball's landing (-1 none predicted)
};
struct AIState {
  // Play estimates, refreshed every step of a live play.
  i32 ballAtBaseFrames[AI_BASES];  // ball at base b (index b - 1), throw or carry, never before a cover
  i32 throwFrames[AI_BASES];  // frames until a throw can reach base b (index b - 1)
  u16 throwMotion[AI_BASES];  // the holder's throw motion toward base b
  i8 interceptingFielder;     // field slot, -1 none (the intercept planner)
  Vec3 interceptPoint;
  i32 framesToIntercept;      // the ball's; 0 while held
  i32 quickestFielderFrames;  // the fewest own frames among slots 0-8; 0 while held
  i32 ballFielderInterceptFrames;
  Vec3 ballFielderInterceptPoint;
  PlayBaseRelayPlan relayPlan;
  u8 throwUrgency;            // 4 full speed; 3: x 0.9; 1, 2: x 0.8
  i32 playStepCount;          // steps since the ball was put in play
  bool replan;                // the play-base logic re-plans the assignments
  AIPlane infielderPlanes[AI_PLANES];
  // The computer teams' decisions.
  u8 chosenBase;              // 1-4, 0 none
  i8 chosenRunner;            // field slot, -1 none
  u8 leadBase;
  bool cutoff;
  i32 cutoffTimer;            // steps
  u8 cutoffBase;
  i32 pitchOutChance;         // percent
  i32 retaliationChance;      // percent
  bool firstAndThirdHold;
  bool pitchAround;
  bool sacrificeBunt;
  bool checkSwing;
  i32 pitchHistoryCount;      // at most 15: the last entry is overwritten from then on
  u32 pitchHistory[AI_PITCH_HISTORY];  // pitch types of the at-bat
  u8 pitchZones[AI_PITCH_HISTORY];     // zones 0-8 the computer pitcher chose, by pitch
  i32 pitchOutCount;          // pitch-outs this at-bat
  bool pitchOutChosen;        // the computer pitcher chose a pitch-out for the coming pitch
  i32 wastePitchCount;
  // Substitutions waiting for the next break in play (handed over after
  // the cut-scene that follows a charge of the mound).
  bool pitchingChangePending;
  bool pinchHitterPending;
};
extern AIState gAIState;

// Clears the record (game set-up).
void AI_ClearState();
// The throw frames to base 1-4 (0 for any other base).
i32 AI_GetThrowFrames(i32 base);
// The vertical planes through the pitcher (field slot 0) and the
// infielders (slots 2-5), each facing its fielder's heading; rebuilt at
// every start of a ball-path prediction. An empty slot has no plane.
void AI_BuildInfielderPlanes();
// Whether the point is past the plane of field slot 0 or 2-5: (p - point)
// . normal <= 0. A slot without a plane is never passed.
bool AI_IsPastInfielder(i32 slot, const Vec3& point);

// ---- Reach times and play estimates (frames of 1/60 s, feet) ----
struct Player;
// The base points 0-4 (4: home as the target of a run or throw).
extern const Vec3 kAIBasePoints[5];
// Move kinds: 2 walk, 3 jog, anything else (4) run; runners always run.
inline constexpr i32 AI_MOVE_WALK = 2;
inline constexpr i32 AI_MOVE_JOG = 3;
inline constexpr i32 AI_MOVE_RUN = 4;
// A ball slower than this (ft/s, horizontally) is AI_FAR_FRAMES away.
inline constexpr f32 AI_MIN_BALL_SPEED = 0.01f;
inline constexpr i32 AI_FAR_FRAMES = 9999;

// Frames the player needs from one point to the other; the target base
// (1-4) matters only for runners; with useDelays the rest of his current
// motion counts. >= 0.
i32 AI_EstimateFramesToReach(Player* player, i32 moveKind, const Vec3& from, const Vec3& to, i32 targetBase,
                             int useDelays, f32 timeScale, f32 arriveRadius, f32 distanceOffset);
// 0 for the ball holder; a committed catcher's frames to his catch event;
// else the estimate with delays and a 3.5 ft offset.
i32 AI_EstimateFramesToReachPoint(Player* player, i32 moveKind, const Vec3& from, const Vec3& to, f32 timeScale,
                                  f32 arriveRadius);
// The slowest gait (2, 3, 4) that arrives within the frame limit, 0 none.
u8 AI_PickGait(Player* player, const Vec3& point, i32 frameLimit);
// Flight frames of a throw by the player between the points.
i32 AI_EstimateThrowFrames(Player* player, const Vec3& from, const Vec3& to, i32 base);
// Frames of a relay from one base to the other (0 when equal or to 0).
i32 AI_EstimateRelayFrames(i32 fromBase, i32 toBase);
// The per-player reach table of all 13 field slots.
void AI_UpdateReachTables();
// Ball-at-base, throw frames and throw motions of bases 1-4.
void AI_EstimateBallToBases();
// The per-runner assessment of field slots 12 down to 9.
void AI_AssessRunners();
bool AI_IsRunnerHeadingTo(Player* runner, i32 base);
bool AI_HasPlayOnRunner();
// Position number (field slot + 1) of the fielder who has a sure play on
// the ball, or 0 when nobody has one.
u8 AI_GetPlayingFielderPosition(i32 flag);
// Current inning + 9 - scheduled innings.
i32 AI_GetNormalizedInning();
// The per-step AI update (once per game step).
void AI_UpdatePlay();

// The AI's cut-off base (0 none) and its clearing once a relay man has
// received the throw.
i32 AI_GetCutoffBase();
void AI_ClearCutoffBase();
// The cut-off flag: while it is set the cut-off man takes the throw.
int AI_IsCutoffAllowed();

// ---- Computer team decisions ----
// Every decision reaches the roles through the side's control command
// (GameTeam command byte, detail, point and arguments), exactly as a
// person's controller would write it.
inline constexpr u8 AI_COMMAND_MOVE = 1;        // fielding: detail = gait, point = where to
inline constexpr u8 AI_COMMAND_THROW = 2;       // fielding: argument = base 1-4
inline constexpr u8 AI_COMMAND_RUNNERS_BACK = 10;  // batting: the runners go back
inline constexpr u8 AI_COMMAND_SWING = 18;      // batting: argument 2 = swing kind
// Per step for a computer-controlled batting side: times the batting AI
// and the base-running AI.
void AI_UpdateComputerSide();
// Per step for the fielding side (play states 10-24): the pitching AI's
// timing, the answer to a steal, the ball holder's throw, tag or chase,
// and the cut-off of a throw in flight.
void AI_UpdateFieldingSide();
// Fielding command 1: move the fielder playing the ball to the point with
// the gait (4 run; 0 lets the fielder choose).
void AI_OrderMoveTo(const Vec3& point, i32 gait);
// Chosen base, chosen runner, lead base and throw urgency of the play
// under way (every step of a live play, whoever fields).
void AI_ChooseThrowTarget();
// The runner the fielder playing the ball should chase and tag instead of
// throwing; null when none.
Player* AI_FindTagTarget();
// Percent 0, 25, 50 or 75 that the first pitch of a half-inning is thrown
// at the batter.
i32 AI_GetRetaliationChance();
// The first step of the pitch set-up: pitch-out and retaliation chances,
// the first-and-third hold flag cleared.
void AI_PreparePitchDecisions();
// Late-game defensive replacements of a computer fielding side (new
// batter set-up).
void AI_MakeDefensiveReplacements();
// A batter charged the mound: a pitching change becomes pending when the
// fielding side has a pitcher who is not a starter.
void AI_FlagPitchingChange();
// Hands the pending pitching change and pinch hitter to the substitution
// logic (computer sides) or the substitution screen (human sides); -> 1
// when the screen was opened.
i32 AI_ApplyPendingSubstitutions();
