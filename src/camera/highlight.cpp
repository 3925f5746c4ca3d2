// The action replay's highlight log: the listener "ActionReplay" that notes
// the play's key moments while the recorder runs, the log's reset at each
// new pitch, the pending replay with its suppression, and the replay
// scripts' marks and anchors. The choice of the replay is in
// highlight_choose.cpp, the log's searches in highlight_rules.cpp.
#include <cstdio>

#include "base/event.h"
#include "camera/camera.h"
#include "camera/highlight.h"
#include "camera/replay.h"
#include "camera/replay_camera.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "platform/testhooks.h"

namespace {

// Turns game events into log entries stamped with recorder frames, and holds the one replay
// waiting to be played. An event goes from the listener through ActionReplay_OnEvent to Describe,
// which picks the kind and position; a kind other than HIGHLIGHT_NONE takes the next log slot. The
// rule code reads the log, fills the shared script state, then calls ActionReplay_SetRule before
// ActionReplay_Start, because the start logs the rule. The static s holds this state, and
// ActionReplay_Init must set it up first.
constexpr u8 CODE_REMARKABLE = 67;
constexpr u8 CODE_BAT_BROKE = 69;
constexpr u8 CODE_ANIM_BASE = 90;  // animation event n posts 90 + n
constexpr u32 CALL_IN_PLAY = 0;
constexpr u32 CALL_HOME_RUN = 2;
constexpr u32 OUT_KIND_FORCED = 1;
constexpr u32 OUT_KIND_TAGGED = 2;

// The listener's codes, in registration order.
const u8 kListenerCodes[] = {EVT_BAT_CONTACT,
                             EVT_BALL_CALL,
                             EVT_BALL_FIELDED,
                             EVT_FLY_CAUGHT,
                             EVT_OUT_AT_BASE,
                             EVT_PLAYER_OUT,
                             CODE_REMARKABLE,
                             CODE_ANIM_BASE + 0,
                             CODE_ANIM_BASE + 1,
                             CODE_ANIM_BASE + 3,
                             CODE_ANIM_BASE + 25,
                             CODE_ANIM_BASE + 31,
                             CODE_ANIM_BASE + 33,
                             118,
                             119,
                             CODE_ANIM_BASE + 30,
                             122,
                             60,
                             CODE_BAT_BROKE,
                             0};

// Anchors 0-3: first, second and third base and home plate (ft).
constexpr f32 kBaseAnchors[4][3] = {{89.375f, 0.625f, 0.0f}, {90.0f, 90.0f, 0.0f}, {0.625f, 89.375f, 0.0f},
                                    {0.625f, 0.625f, 0.0f}};

// Frames of recording wanted before and after the marked moment, indexed by the replay kind a rule
// carries, not by the HL_ kinds. Kind 12, the home run, asks for 45 before and 50 after.
constexpr i32 kPreRoll[] = {30, 30, 20, 30, 50, 30, 30, 15, 30, 30, 30, 30, 45, 50, 30, 50, 15, 15, 15, 15, 15, 50};
constexpr i32 kPostRoll[] = {20, 20, 50, 50, 30, 20, 100, 35, 50, 20, 20, 20, 50, 50, 20, 50, 35, 35, 35, 35, 35, 50};
constexpr i32 kReplayKinds = sizeof kPreRoll / sizeof kPreRoll[0];
// Both getters check against kReplayKinds, so a shorter post-roll table would be read past its
// end.
static_assert(sizeof kPostRoll == sizeof kPreRoll);

// Memory only (host pointers): never saved.
struct ActionReplayState {
  HighlightLog log;
  ReplayScriptState script;
  PendingReplay record;
  const PendingReplay* pending;
  // One-shot: the next start that finds a replay available drops its request and clears this. A
  // start with none available returns earlier and leaves it set.
  i32 suppress;
  i32 rule;  // the rule whose replay the next start makes pending (0: the home run)
};
ActionReplayState s;
EventListener sListener;

void ListenerCallback(const EventMessage* message) { ActionReplay_OnEvent(message); }

const CharBody* SlotCharacter(i32 slot) {
  const Player* p = FieldSlot_GetPlayer(slot);
  return p ? p->character : nullptr;
}

void SetPosition(HighlightLogEntry* e, const f32* p) {
  for (int i = 0; i < 3; ++i) e->position[i] = p[i];
}
// A null character leaves the entry's position as it was, so callers can pass a failed lookup
// straight in.
void SetPosition(HighlightLogEntry* e, const CharBody* c) {
  if (c) SetPosition(e, c->position);
}

u8 CatchKind(u16 actionId) {
  switch (actionId) {
    case 211:
    case 209:
    case 141:
      return HL_CATCH;
    case 245:
      return HL_CATCH_WALL;
    case 177:
      return HL_CATCH_177;
    case 147:
      return HL_CATCH_147;
    default:
      return HIGHLIGHT_NONE;
  }
}

// The entry the event writes (kind HIGHLIGHT_NONE: none); its position is
// left as the slot had it where the event gives none.
u8 Describe(const EventMessage& m, CharBody* animated, HighlightLogEntry* e) {
  switch (m.code) {
    case EVT_FLY_CAUGHT: {
      if (m.b != 0 && m.b != 4) return HIGHLIGHT_NONE;
      const CharBody* catcher = SlotCharacter(static_cast<i32>(m.a));
      if (!catcher) return HIGHLIGHT_NONE;
      const u8 kind = CatchKind(catcher->actionId);
      if (kind != HIGHLIGHT_NONE) {
        // Height is set to 0, so the entry marks the ground below the ball.
        const f32 p[3] = {gBall.position.x, gBall.position.y, 0.0f};
        SetPosition(e, p);
      }
      return kind;
    }
    case EVT_PLAYER_OUT: {
      if (m.b != OUT_KIND_FORCED && m.b != OUT_KIND_TAGGED) return HIGHLIGHT_NONE;
      // Here the event's number is a position in the batting team, not a field slot. Without a
      // player the out is still logged, with no new position.
      const Player* p = BattingTeam ? Team_GetPlayerAtPosition(BattingTeam, static_cast<i32>(m.a)) : nullptr;
      SetPosition(e, p ? p->character : nullptr);
      return HL_PLAYER_OUT;
    }
    case EVT_OUT_AT_BASE:
      if (m.a < 1 || m.a > 4) return HIGHLIGHT_NONE;
      if (m.a == 2 || m.a == 3) SetPosition(e, SlotCharacter(static_cast<i32>(m.b)));
      // The HL_OUT_AT_ kinds run in base order: base 3 gives 1 + 3 - 1 = 3, HL_OUT_AT_THIRD, and
      // base 4 gives HL_OUT_AT_HOME.
      return static_cast<u8>(HL_OUT_AT_FIRST + m.a - 1);
    case EVT_BALL_FIELDED:
      // The argument is the fielder's position; his field slot is one less.
      SetPosition(e, SlotCharacter(static_cast<i32>(m.a) - 1));
      return HL_BALL_FIELDED;
    case CODE_ANIM_BASE + 30:
      SetPosition(e, animated);
      return HL_ANIM_REACTION;
    case CODE_ANIM_BASE + 31:
      SetPosition(e, animated);
      e->character = animated;
      return HL_ANIM_PICK_UP;
    case CODE_ANIM_BASE + 33:
      // The counter rises on each such event that gets here, but only the first since the reset
      // finds 0 and gets an entry.
      return s.log.leadInCount++ == 0 ? static_cast<u8>(HL_ANIM_LEAD_IN) : HIGHLIGHT_NONE;
    case CODE_ANIM_BASE + 25:
      SetPosition(e, animated);
      return HL_ANIM_WALL_LEAP;
    case CODE_ANIM_BASE + 3:
      return HL_ANIM_BLOCK;
    case CODE_ANIM_BASE + 1:
      return HL_ANIM_STRETCH;
    case CODE_ANIM_BASE + 0:
      return HL_ANIM_SLIDE;
    case EVT_BALL_CALL: {
      const f32 p[3] = {gBall.position.x, gBall.position.y, gBall.position.z};
      if (m.a == CALL_HOME_RUN) {
        SetPosition(e, p);
        return HL_HOME_RUN_CALL;
      }
      if (m.a == CALL_IN_PLAY && m.b >= 3 && m.b <= 6) {
        SetPosition(e, p);
        return HL_WALL_HIT;
      }
      return HIGHLIGHT_NONE;
    }
    case EVT_BAT_CONTACT:
      return HL_BAT_CONTACT;
    case CODE_BAT_BROKE:
      return HL_BAT_BROKE;
    case CODE_REMARKABLE:
      return HL_REMARKABLE;
    default:  // 118, 119, 122, 60: no entry
      return HIGHLIGHT_NONE;
  }
}

}  // namespace

void ActionReplay_Init() {
  s = ActionReplayState{};
  // Zeroed entries would read as HL_CATCH at frame 0, since that kind is 0, so the empty values
  // are written out.
  for (HighlightLogEntry& e : s.log.entries) {
    e.kind = HIGHLIGHT_NONE;
    e.frame = -1;
  }
  Event_RegisterListener(&sListener, nullptr, nullptr, nullptr);
  Event_RegisterListener(&sListener, "ActionReplay", ListenerCallback, kListenerCodes);
  ActionReplay_InitCamera();
}

void ActionReplay_OnEvent(const EventMessage* message) {
  // Only the remarkable code may come in while the recorder is off; its entry takes no recorder
  // frame.
  if (!Replay_IsRecording() && message->code != CODE_REMARKABLE) return;
  CharBody* animated = nullptr;
  if (Game_GetAnimContext(&animated) != 0) return;  // a replay plays back
  // A full log drops later events, so the earliest 96 stay. The lead-in counter stops too, as
  // Describe is not reached.
  if (s.log.count >= HIGHLIGHT_LOG_SIZE) return;
  HighlightLogEntry& e = s.log.entries[s.log.count];
  // Built in a copy, so the slot changes only once a kind is known.
  HighlightLogEntry draft = e;
  const u8 kind = Describe(*message, animated, &draft);
  if (kind == HIGHLIGHT_NONE) return;
  draft.kind = kind;
  if (kind != HL_REMARKABLE) draft.frame = Replay_GetFrameCount();
  e = draft;
  s.log.count += 1;
}

// Acts only while the play state is pitch setup; a call at another time leaves the log as it is. A
// leftover suppression is cleared too, but a pending replay and the script state are not touched.
void ActionReplay_ResetLog() {
  if (gGame.playState != PLAYSTATE_PITCH_SETUP) return;
  s.log.count = 0;
  s.log.leadInCount = 0;
  s.suppress = 0;
  for (HighlightLogEntry& e : s.log.entries) {
    e.kind = HIGHLIGHT_NONE;
    e.frame = -1;
  }
}

void ActionReplay_SuppressNext() { s.suppress = 1; }

// The return value tells only whether a replay is available, not whether the request was taken: a
// suppressed request or an id of 45 or more clears the pending replay and still returns the same
// value.
i32 ActionReplay_Start(u8 replayId, i32 kind) {
  const i32 r = Replay_IsAvailable();
  if (!r) return r;
  if (replayId < REPLAY_SCRIPT_COUNT && s.suppress == 0) {
    s.record = PendingReplay{replayId, static_cast<u8>(kind)};
    s.pending = &s.record;
    if (Host_TestGameLogPath()) {
      char line[96];
      std::snprintf(line, sizeof line, "replay step=%d rule=%d id=%d kind=%d", static_cast<int>(gGame.stepCounter),
                    static_cast<int>(s.rule), static_cast<int>(replayId), static_cast<int>(kind));
      Host_TestGameLogLine(line);
    }
    return r;
  }
  s.pending = nullptr;
  s.suppress = 0;
  return r;
}

i32 ActionReplay_RandomInRange(i32 lo, i32 hi) {
  // For 16 to 23 the remainder is taken by 8, giving 0 to 7 and so 16 to 23. hi must be at least
  // lo, as hi = lo - 1 would divide by zero; the clamp below matters only for a negative
  // remainder.
  const i32 r = lo + Game_RandomInt("ActionReplayCutscenes", 209) % (hi - lo + 1);
  return r < lo ? lo : (r > hi ? hi : r);
}

i32 ActionReplay_GetPreRoll(i32 kind) { return kind >= 0 && kind < kReplayKinds ? kPreRoll[kind] : 0; }
i32 ActionReplay_GetPostRoll(i32 kind) { return kind >= 0 && kind < kReplayKinds ? kPostRoll[kind] : 0; }

int ActionReplay_IsPending() { return s.pending != nullptr; }
// Points at the shared record, so the next accepted start changes what a kept pointer shows.
const PendingReplay* ActionReplay_GetPending() { return s.pending; }
void ActionReplay_SetTestPending() {
  s.record = PendingReplay{0, 0};
  s.pending = &s.record;
}
void ActionReplay_DropPending() {
  s.pending = nullptr;
  s.suppress = 0;
}
void ActionReplay_ClearPending() { s.pending = nullptr; }
int ActionReplay_IsNextSuppressed() { return s.suppress != 0 ? 1 : 0; }
ReplayScriptState* ActionReplay_GetScriptState() { return &s.script; }
HighlightLog* ActionReplay_GetLog() { return &s.log; }
void ActionReplay_SetRule(i32 rule) { s.rule = rule; }

void ActionReplay_GetCapturedPosition(Vec3* out, i8 index) {
  if (index >= 0 && index < 4) {
    *out = Vec3{kBaseAnchors[index][0], kBaseAnchors[index][1], kBaseAnchors[index][2]};
  } else if (index >= 4 && index < REPLAY_ANCHORS) {
    // Read at the full index, as Mark in highlight_choose.cpp stores it, so the script's own slots
    // 0 to 3 are not used here.
    const f32* a = s.script.anchors[index];
    *out = Vec3{a[0], a[1], a[2]};
  } else {
    *out = Vec3{0.0f, 0.0f, 0.0f};
  }
}
