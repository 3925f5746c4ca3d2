// The crowd reaction: one reaction loop at a time over the idle bed, graded
// by an intensity each play situation works out from the count, the outs,
// the runners, where the ball goes, the score and the inning, plus an
// excitement bias recomputed every update.
#pragma once

#include "platform/types.h"

struct PlayerRecord;

// CROWD_SITUATION_*: what the crowd last saw.
inline constexpr u8 CROWD_SITUATION_PITCH_START = 0;
inline constexpr u8 CROWD_SITUATION_RELEASED = 1;
inline constexpr u8 CROWD_SITUATION_PICKOFF = 2;
inline constexpr u8 CROWD_SITUATION_BALL_HIT = 3;
inline constexpr u8 CROWD_SITUATION_BALL_CALL = 4;
inline constexpr u8 CROWD_SITUATION_FIELDED = 5;
inline constexpr u8 CROWD_SITUATION_HIT_BY_PITCH = 6;
inline constexpr u8 CROWD_SITUATION_EVENT40 = 7;
inline constexpr u8 CROWD_SITUATION_THIRD_STRIKE = 8;
inline constexpr u8 CROWD_SITUATION_NEW_BATTER = 9;

inline constexpr i32 CROWD_EXCITEMENT_ROWS = 31;     // run difference -10..20
inline constexpr i32 CROWD_EXCITEMENT_COLUMNS = 9;   // innings 1-9 (later: 9)
inline constexpr i32 CROWD_BEDS = 3;
inline constexpr i32 CROWD_CHEER_KINDS = 9;          // kinds 0-8

// A cheer: a kind (-1 none) stepping through its kind's envelope.
struct CheerRecord {
  i8 kind;
  i32 stage;
  f32 intensity;
  f32 duration;
  f32 target;
  f32 rate;
  f32 level;
  u32 beds;  // bit n: bed n follows this cheer
};

// A bed: an effect looped on group A at the level it follows.
struct CrowdBed {
  i32 voice;
  f32 level;
  f32 target;
  i32 active;
};

// The crowd's state: cleared by Crowd_TestReset and at program start; the
// reaction fields live through a game; never saved.
struct CrowdState {
  i32 started;
  u8 situation;
  f32 timer;  // s
  i32 timerArmed;
  u32 contact[2];  // the last contact event's two words
  i32 battedBall;  // the batted ball has been predicted
  i32 flyWatch;
  i32 stealWatch;
  i32 stealRunner;  // lineup position, -1 none
  i32 fieldedStep;
  i32 willMake[3];  // first, second, third
  i32 takenOff[3];
  i32 throwBase;
  i32 pickoffPlays;  // pick-off plays to this batter
  i32 voice;         // the reaction loop
  i32 sample;        // -1 none
  f32 volume;
  f32 bias;   // B
  f32 boost;  // 0.0-0.5
  CheerRecord main;
  CheerRecord kind5;
  CrowdBed beds[CROWD_BEDS];
};

// Per 1/100: the excitement by run difference (home - visitors) and inning.
extern const f32 kCrowdExcitement[CROWD_EXCITEMENT_ROWS][CROWD_EXCITEMENT_COLUMNS];
// Per 1/100, by runners on base 0-4, while the home team bats.
extern const f32 kCrowdRunnersFactor[5];

// The two outputs of every handler: a reaction loop by reaction id
// (34 and 35 graded, 36 the visitors' loop, others played as they are)
// and a cheer of a kind.
void Crowd_PlayLoop(i32 id, f32 intensity);
void Crowd_StartCheer(i32 kind, f32 intensity);
// Starts the cheer of a kind (nothing when the record has that kind).
void CheerRecord_Start(CheerRecord* record, i32 kind, f32 intensity);

// Handlers the audio routing calls, by event.
void Crowd_OnPitchStart();                           // 11
void Crowd_SetSituation(u8 situation);               // 23: 1; pick-off play: 2; 4: 9
void Crowd_OnContact(u32 a, u32 b);                  // 27
void Crowd_NoteBattedBall();                         // 28
void Crowd_OnBallCall(i32 call);                     // 29: 0 in play, 1 foul, 2 home run
void Crowd_OnBall();                                 // 26
void Crowd_OnStrike(i32 kind);                       // 24: 1 swinging, 2 looking
void Crowd_OnHitByPitch();                           // 33
void Crowd_OnEvent40();                              // 40
void Crowd_OnFielded();                              // 37
void Crowd_SetThrowBase(i32 base);                   // 38
void Crowd_NoteSteal(i32 runner);                    // 34 in play states 11, 13-15
void Crowd_NoteTakeOff();                            // 34 otherwise
void Crowd_OnCatch();                                // 9
// The event-39 chain (the out player's lineup position, the out kind).
// -> 1 when it reacted (the steal: -1 when no runner is remembered).
i32 Crowd_OnPickoffOut(i32 position);
i32 Crowd_OnStealOut(i32 position);
void Crowd_OnThirdOut();
void Crowd_OnOut(i32 position, i32 outKind);
// The event-35 chain (the runner's lineup position, the base reached).
i32 Crowd_OnPickoffSafe(i32 position);
i32 Crowd_OnStealSafe(i32 position);
void Crowd_OnRunnerSafe(i32 position, i32 base);
void Crowd_OnRunsScored();                           // 61
void Crowd_ExtendCutsceneCheer(i32 scene);           // 54
// The announcer introduces a batter.
void Crowd_OnStarBatter();

// The delayed reactions and the per-update checks (Crowd_Update runs them).
void Crowd_OnContactResolved();
void Crowd_OnFieldedResolved();
void Crowd_CheckFieldingRace();
void Crowd_CheckLongFly();

const CrowdState* Crowd_GetState();
// Test hook (not a feature): the state of a fresh run.
void Crowd_TestReset();
