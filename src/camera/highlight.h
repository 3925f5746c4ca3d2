// The highlight log and the automatic choice of action replays: while the
// recorder runs, the listener "ActionReplay" notes the key moments of the
// play with their recorder frames; when the play is over, ordered rules
// search the log, fill the replay scripts' marks and anchors and make one
// action replay pending.
#pragma once

#include "base/math.h"
#include "camera/replay_script.h"
#include "platform/types.h"

struct CharBody;
struct EventMessage;

inline constexpr int HIGHLIGHT_LOG_SIZE = 96;
inline constexpr u8 HIGHLIGHT_NONE = 255;
inline constexpr u8 REPLAY_ID_NONE = 255;
inline constexpr int REPLAY_SCRIPT_COUNT = 45;

// Highlight kinds.
enum : u8 {
  HL_CATCH = 0,             // fly caught with actions 211, 209, 141
  HL_OUT_AT_FIRST = 1,
  HL_OUT_AT_SECOND = 2,
  HL_OUT_AT_THIRD = 3,
  HL_OUT_AT_HOME = 4,
  HL_ANIM_SLIDE = 5,        // animation event 0
  HL_ANIM_STRETCH = 6,      // animation event 1
  HL_ANIM_BLOCK = 7,        // animation event 3
  HL_ANIM_WALL_LEAP = 8,    // animation event 25
  HL_ANIM_PICK_UP = 9,      // animation event 31
  HL_BAT_CONTACT = 10,
  HL_WALL_HIT = 11,
  HL_HOME_RUN_CALL = 12,
  HL_REMARKABLE = 13,
  HL_ANIM_LEAD_IN = 14,     // first animation event 33 of the play
  HL_CATCH_WALL = 15,       // action 245
  HL_CATCH_177 = 16,
  HL_CATCH_147 = 17,
  HL_BALL_FIELDED = 19,
  HL_ANIM_REACTION = 20,    // animation event 30
  HL_BAT_BROKE = 21,
  HL_PLAYER_OUT = 22,
};

// Memory only: the character pointer is a host pointer.
struct HighlightLogEntry {
  u8 kind;
  i32 frame;
  f32 position[3];
  CharBody* character;
};

struct HighlightLog {
  HighlightLogEntry entries[HIGHLIGHT_LOG_SIZE];
  i32 count;
  i32 leadInCount;  // animation events 33 of this play
};

struct PendingReplay {
  u8 replayId;
  u8 kind;
};

void ActionReplay_OnEvent(const EventMessage* message);
void ActionReplay_ResetLog();
void ActionReplay_ChooseReplayAfterPlay();
void ActionReplay_ChooseHomeRunReplay();
i32 ActionReplay_Start(u8 replayId, i32 kind);
i32 ActionReplay_RandomInRange(i32 lo, i32 hi);
i32 ActionReplay_GetPreRoll(i32 kind);
i32 ActionReplay_GetPostRoll(i32 kind);
// The pending replay (null when none).
const PendingReplay* ActionReplay_GetPending();
HighlightLog* ActionReplay_GetLog();
// The rule whose replay the next start makes pending, for the game log (0:
// the home run); the pending replay and the suppression forgotten, as when
// a play request has taken them.
void ActionReplay_SetRule(i32 rule);
void ActionReplay_DropPending();
// The pending replay alone forgotten (its playback has begun).
void ActionReplay_ClearPending();
// 1 when the next start or play request is to be dropped.
int ActionReplay_IsNextSuppressed();
// Tests: a replay (id 0, kind 0) pending as if chosen.
void ActionReplay_SetTestPending();

// The searches over the log (highlight_rules.cpp). Each returns a frame, or
// -1 when nothing more matches, and moves its cursor.
enum HighlightSearch : u8 {
  HS_PICKUP_OUT_HOME,
  HS_PICKUP_OUT_THIRD,
  HS_PICKUP_OUT_SECOND,
  HS_PICKUP_OUT_FIRST,
  HS_DOUBLE_PLAY_SECOND,
  HS_DOUBLE_PLAY_HOME,
  HS_CLOSE_HOME,
  HS_CLOSE_THIRD,
  HS_CLOSE_SECOND,
  HS_BANG_BANG_FIRST,
  HS_HOME_RUN_LEAD_IN,
  HS_HOME_RUN_CONTACT,
  HS_REMARKABLE_HIT,
};
// The found entry (for its position and character) is written when asked.
i32 Highlight_FindKind(const HighlightLog& log, u8 kind, i32* cursor, const HighlightLogEntry** found);
i32 Highlight_FindPair(const HighlightLog& log, HighlightSearch search, bool partner, i32* cursor,
                       const HighlightLogEntry** found);
