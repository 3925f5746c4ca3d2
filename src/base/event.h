// The synchronous event bus: a post calls every listener whose mask holds
// the code at once, in registration order, on the poster's stack. There is
// no queue, no priority and no consumption. Err_Error, the fatal data-error
// report, lives here too.
#pragma once

#include "base/list.h"
#include "platform/types.h"

// The game's event numbers (0-127). Code 0 is never delivered.
enum EventCode : u8 {
  EVT_PLAY_STATE = 1,
  EVT_HALF_INNING = 3,
  EVT_NEW_BATTER = 4,
  EVT_LINEUP_SET = 5,
  EVT_POSITION_SWAP_FROM = 6,
  EVT_POSITION_SWAP_TO = 7,
  EVT_FIELDING_ERROR = 9,
  EVT_PITCH_START = 11,
  EVT_PAUSE_OPENED = 12,
  EVT_PAUSE_CLOSED = 13,
  EVT_GAMEINIT_DONE = 14,
  EVT_HALF_INNING_INTRO = 15,
  EVT_HALF_INNING_OVER = 16,
  EVT_HALF_INNING_BOOKED = 17,
  EVT_PLAY_OVER = 18,
  EVT_GAME_OVER = 19,
  EVT_BATTER_BOOKED = 20,
  EVT_BATTER_STEPS_OUT = 21,
  EVT_BATTER_OFFERS = 22,
  EVT_PITCH_RELEASED = 23,
  EVT_STRIKE = 24,
  EVT_BALL = 26,
  EVT_BAT_CONTACT = 27,
  EVT_BALL_PATH_COMPLETE = 28,
  EVT_BALL_CALL = 29,
  EVT_BALL_ON_GROUND = 30,
  EVT_WALK = 31,
  EVT_HIT_BY_PITCH = 32,
  EVT_PITCH_HIT_BATTER = 33,
  EVT_STEAL_START = 34,
  EVT_RUNNER_BASE = 35,
  EVT_RUNNER_BASE_DELAYED = 36,
  EVT_BALL_FIELDED = 37,
  EVT_THROW_TO_BASE = 38,
  EVT_PLAYER_OUT = 39,
  EVT_BATTER_AVOIDS_PITCH = 40,
  EVT_RUNNER_NO_SLIDE_HOME = 41,
  EVT_PLATE_COLLISION = 42,
  EVT_GROUND_RULE_DOUBLE = 48,
  EVT_CUTSCENE_END = 53,
  EVT_CUTSCENE_START = 54,
  EVT_CUTSCENE_CUE = 55,       // frame 10 of a running cut-scene (script, scene)
  EVT_CUTSCENE_LATE_CUE = 56,  // frame 300 (script, scene)
  EVT_REPLAY_START = 57,
  EVT_REPLAY_END = 58,
  EVT_CUTSCENE_SKIPPED = 59,   // (scene, 0), just before its EVT_CUTSCENE_END
  EVT_RUNS_SCORED = 61,
  EVT_PLAY_SETTLED = 62,
  EVT_FLY_CAUGHT = 65,
  EVT_OUT_AT_BASE = 66,
  EVT_BALL_CAUGHT = 68,
  EVT_SOUND_DONE = 71,
  EVT_FIELDER_DIVE = 74,
  EVT_FIELDER_JUMP = 75,
  EVT_FIELDER_WALL_LEAP = 76,
  EVT_COLLISION_INFO = 77,
  EVT_RUNNER_SLIDES = 78,
  EVT_BAT_HIT = 79,
  EVT_BALL_DEFLECTED = 80,
  EVT_BALL_HIT_OBJECT = 81,
  EVT_HOME_RUN_NEAR_FIELDER = 82,
  EVT_BALL_AT_WALL = 83,
  EVT_SLOMO_START = 84,
  EVT_SLOMO_END = 85,
  EVT_APPMODE_CHANGED = 87,
};

// Built by Event_Post on its own stack; valid only during the callback.
struct EventMessage {
  u8 code;
  u32 a;
  u32 b;
};

using EventCallback = void (*)(const EventMessage* message);

// Storage belongs to the listening module (usually a static record).
struct EventListener {
  char name[32];
  EventCallback callback;
  u32 mask[4];    // bit (c mod 32) of word (c / 32) set when code c is taken
  ListLink link;
};

// Empties the bus; the listeners' own records are not touched.
void Event_Init();
// With a code list (zero-terminated bytes): registers the listener at the
// end of the list and returns the new count. With a null code list:
// unregisters the record and returns the new count, 0 when it was not
// registered.
int Event_RegisterListener(EventListener* listener, const char* name, EventCallback callback, const u8* codes);
// Delivers at once to every listener whose mask holds the code.
void Event_Post(u8 code, u32 a, u32 b);
int Event_GetListenerCount();

// Fatal data error: prints "********Err_Error:", the message and a line
// feed, then halts. Never returns.
[[noreturn]] void Err_Error(const char* message);
