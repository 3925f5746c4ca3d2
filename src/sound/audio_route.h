// The in-game audio routing: after the director's listeners have heard an
// event and none claimed it, a fixed chain per event code runs the
// commentary's selectors, the crowd, the organ, announcer and umpire, the
// effects and the delayed field sounds. Ziv Azuz has a route of its own.
#pragma once

#include "base/event.h"
#include "platform/types.h"

struct Player;

// The routing's record: cleared when the program loads and by Audio_TestReset,
// its fields reset by the events named beside them; never saved.
struct AudioRoutingState {
  u32 pitchA, pitchB;   // the last event 23: the pitch and its speed (mph)
  u32 ballCallMark;     // 7 after a foul call, 8 after a home-run call
  u32 contactB;         // the last contact's second word
  u32 pitchResult;      // 1 after events 33 and 40; 0 after 23 and 4
  u8 pendingThrowBase;  // written by the commentary's throw lines
  i32 stealMark;        // 3 on a steal start, -1 on a new batter
  u32 stealWord;        // the steal's second word (0 on a new batter)
  u32 runnerCall;       // set by the commentary's base-running lines
  i8 callState;         // 13 while a steal is on, -1 otherwise
  u8 event81;           // the last event 81's word (0 after 23 and 4)
  i8 event82;           // the last event 82's word (-1 after 23 and 4)
  i32 pickoffCount;     // pick-off plays to the current batter
  i32 event21Count;     // events 21 since the last restart
  u32 playOverLine;     // the play-over line spoke (cleared at a pitch start)
  const void* battingAt35;  // the batting team at the last event 35
  u32 batState;         // what the contact's bat sound was, for event 63
};

inline constexpr i8 AUDIO_CALL_STEAL = 13;

AudioRoutingState* Audio_GetRoutingState();
// Clears the record (the program's load; Audio_TestReset).
void Audio_ResetRouting();

// Bat sounds: second 0 for the contact (event 27), 1 for event 63. -> 1
// when a sound was chosen (or the bat broke), 0 otherwise.
i32 Audio_PlayBatSound(const EventMessage* message, i32 second);
// Glove and catch sounds. With replay set the message is a recorded
// event 60 (effect, int(100 x volume)) played back; otherwise it is event
// 37 and the sound is chosen, played and posted as event 60. -> 1.
i32 Audio_PlayCatchSound(const EventMessage* message, i32 replay);
// Feet from the game camera's eye to the fielder's body (0 without one).
f32 Audio_DistanceToFielder(const Player* fielder);
// The ball path's highest predicted point, whole feet.
i32 Audio_GetPeakHeight();
void Audio_ResetPickoffCount();

// The director's count of unpaused steps, set by the routing on play
// states 2, 8, 12 and 13.
void Audio_SetUnpausedSteps(i32 steps);

// Effects played by the routing: Sfx_Play on group B with priority 2, then
// the volume when it is not negative.
i32 Audio_PlayRoutedEffect(i32 id, f32 volume);
