// The commentary's own state, laid out once: the notes of the current
// pitch, the pitch's talk topic with its sequence, the silence clock, the
// lineup change waiting to be spoken, the starter-exit marks, the runner
// marks, the deep-fly state and the pinch-hitter flag. The line selectors
// write the values their own lines need; nothing here is stored on a
// memory card.
#pragma once

#include "platform/types.h"

struct Player;

// ============================================================================
// CommentPitchNotes: reset and partly filled at every pitch set-up
// (Comment_OnPitchStart), so each value describes the pitch running now.
// ============================================================================
inline constexpr i32 COMMENT_RECORDED_PLAYS = 3;
inline constexpr i32 COMMENT_THROWERS = 20;

struct RecordedPlay {
  u32 kind;
  u32 base;
  Player* player;
};
// Up to three plays {kind, base, player} of the current pitch.
struct RecordedPlaysList {
  i32 count;
  RecordedPlay entries[COMMENT_RECORDED_PLAYS];
};

struct CommentThrowRecord {
  i32 count;                                // throws recorded, at most 20
  i32 throwerPositions[COMMENT_THROWERS];   // defensive position 1-10, 0 no holder
  u32 words[COMMENT_THROWERS];              // the throw event's second word
  Player* firstThrower;
  Player* lastThrower;                      // the ball's holder at the last throw
  i32 lastStep;                             // game step of the last throw
  u32 lastBase;
  i32 taken;          // a throw was taken
  i32 fromOutfield;   // a throw came from the outfield
  i32 open;           // 1 until a throw closes the record
};

struct CommentPitchNotes {
  // The situation when the pitch was set up.
  u32 runsAtStart;     // the batting side's runs in the current inning
  u8 baseStateAtStart; // Comment_GetBaseState
  i32 outsAtStart;
  Player* runnersAtStart[3];  // on first, second, third; null when empty
  RecordedPlaysList recordedPlays;
  Player* firstFielder;
  CommentThrowRecord throws;
  u8 stealCallState;   // 0 none, 1 pick-off called, 2 steal called, 3-5 followed up
  i32 stealTargetBase; // 1-4, the base the steal call is about
  // Written by the ball-in-play lines, read by the base-running and run
  // lines: the fielder of the last catch, the bases the fair-ball call
  // predicted (13 home, 9 third, 5 second, 1 first, 0 none) and the outs
  // noted but not yet spoken.
  Player* catchingPlayer;
  u8 predictedHitNote;
  i32 pendingOuts;
  i32 catcherCatchNote;
  i32 secondCatchNote;  // the catch note: 1 an outfielder's catch, 3 another's
  u8 playNote;
  i32 pitcherSetNote;  // the pitcher came set since the pitch set-up
  i32 ballCallNote;
  i32 ballInPlayNote;
  i32 runScoredNote;   // runs that scored in this play
  i32 batterRunnerLineFlag;
  i32 hitByPitchNote;
  i32 fieldingNote;     // 2 after the routine-play line; stops the infield-stop lines
  // Written by the fielding lines, read by the replay lines: the ball's
  // holder when a fly was fielded, and the diving-play line was chosen.
  Player* ballHolderNote;
  i32 divingPlayNote;
};
extern CommentPitchNotes gCommentPitchNotes;
// Every value back to its pitch set-up state (the throw record open).
void Comment_ResetPitchNotes();

// ============================================================================
// The talk topic: 1-13 per pitch, drawn from a non-repeating sequence that
// lives for the whole program (0 until the first draw).
// ============================================================================
inline constexpr i32 TALK_TOPIC_COUNT = 13;

struct TalkTopicSequence {
  i32 count;     // items: 13
  i32 tapMask;   // Galois taps chosen by the count (12 for 13 items)
  i32 start;     // the value a cycle starts (and ends) at
  i32 current;
};
extern TalkTopicSequence gTalkTopicSequence;
extern u8 gTalkTopic;

// The tap mask for an item count (0 below 2 items).
i32 TalkTopic_TapMask(i32 count);
// Sets the sequence up for `count` items from a new random start value.
void TalkTopic_Setup(TalkTopicSequence* sequence, i32 count);
// One step: -> the topic index 0..count (0 on the step that restarts the
// cycle).
i32 TalkTopic_Step(TalkTopicSequence* sequence);
// Steps the program's sequence and stores the pitch's topic.
u8 Comment_NextTalkTopic();

// ============================================================================
// The silence clock: seconds since the speech voice last played.
// ============================================================================
extern f32 gSilenceClock;

// ============================================================================
// LineupChangeRequest: one lineup change waiting to be spoken once the game
// runs again; cleared at every game's data load and after speaking.
// ============================================================================
struct LineupChangeRequest {
  u32 pending;
  i32 position;      // 1-10 of the player who came in
  i32 homeFlag;      // non-zero: the home team
  u32 injuryMark;    // the change replaces an injured player
  u32 scene58Mark;   // cut-scene 58 with argument 59 or 60 was shown
  Player* injured;   // the player of the injury notice
};
extern LineupChangeRequest gLineupChangeRequest;
void Comment_ClearLineupChangeRequest();

// ============================================================================
// Once-per-game starter-exit marks, one per home flag value (0 visitors,
// 1 home); cleared at every game's commentary start.
// ============================================================================
extern u32 gStarterExitMarks[2];

// ============================================================================
// Runner marks: per watched field slot (0 the batter, 1-3 the runners on
// first to third) the target base whose steal-start event was last posted.
// ============================================================================
extern u8 gRunnerMarks[4];
// All four cleared (every pitch set-up).
void Comment_ClearRunnerMarks();

// ============================================================================
// Deep-fly state of the batted ball in flight.
// ============================================================================
struct DeepFlyState {
  i32 said;          // the line was said for this batted ball
  i32 contactKind;   // the batted ball's contact kind
  i32 flag;          // the deep-fly line spoke (read by later lines)
};
extern DeepFlyState gDeepFly;
// The line the batted-ball selector remembered for a replay (-1 none) and
// the flag the batted-ball lines set for the batter (cleared at each new
// batter): the home-run flight line spoke.
extern i32 gBattedBallLine;
extern i32 gBatterBattedFlag;

// ============================================================================
// The pinch-hitter flag of the current batter (set at his introduction).
// ============================================================================
extern i32 gPinchHitterFlag;

// The last pitch call was a strike (written by the strike-call lines, read
// by the pitcher-set lines).
extern i32 gLastCallWasStrike;
// The last called pitch (the 5 x 5 cell of the call's event), written by
// the strike and ball calls.
extern i32 gLastCalledPitch;
// The two-out scene is due: cleared once the inning's second batter made
// the second out.
extern i32 gTwoOutSceneFlag;

// Everything above back to the state at program start, except the topic
// sequence (a test hook).
void Comment_ForgetState();
