// The commentary's follow-up listeners: small objects the commentary adds
// to the director's list when a situation starts. They wait for a speech
// clip to end, follow a diving or backhand stop with a line, call runners
// tagged or thrown out, and hold per-play state. A listener that speaks
// claims the event (bit 0 of the result), so the routing skips it.
#pragma once

#include "sound/audio_listener.h"

struct Player;

// Waits for one commentary clip to end (event 71 from the commentary's
// voice); leaves the list when `onClipPlayed` says so.
class AudioClipPlayedEventListener : public AudioEventListener {
 public:
  explicit AudioClipPlayedEventListener(const char* name) : AudioEventListener(name) {}
  AudioEventResult handle(AudioListenerList* list, const EventMessage* message, AudioEventResult current) override;
  i32 priority() override { return 0; }
  void reset(AudioListenerList*) override { clip = -1; }
  virtual bool onClipPlayed() = 0;
  i32 clip = -1;  // awaited, -1 none
};

// The introduction's last clip: the loading screen may advance.
class EndOfIntroClipListener final : public AudioClipPlayedEventListener {
 public:
  EndOfIntroClipListener() : AudioClipPlayedEventListener("EndOfIntroClipListener") {}
  bool onClipPlayed() override;
};

// The game's last clip: the end-of-game scene ends.
class LastAudioOfGameClipListener final : public AudioClipPlayedEventListener {
 public:
  LastAudioOfGameClipListener() : AudioClipPlayedEventListener("LastAudioOfGameClipListener") {}
  bool onClipPlayed() override;
};

// After a diving or backhand stop: a line for the out or the runner that
// follows, once, while the stop's line is still the last clip spoken.
class DivingCatchFollowup final : public AudioEventListener {
 public:
  DivingCatchFollowup() : AudioEventListener("DivingCatchFollowup") {}
  AudioEventResult handle(AudioListenerList* list, const EventMessage* message, AudioEventResult current) override;
  i32 priority() override { return 2; }
  // Filled by the infield-stop line: the fielder, the runners at the stop
  // and the clip it spoke; no throw yet.
  void Arm(Player* who, u8 runners, i32 stopClip);

  Player* fielder = nullptr;
  i16 action = 0;      // the fielder's action id at his throw
  u8 runnersAtStop = 0;
  u8 throwBase = 0;    // his throw's target base, 0 none
  i32 clip = -1;       // the stop line's clip
};

// Runners tagged or thrown out, and runners beating a throw.
class TagOutEventListener final : public AudioEventListener {
 public:
  TagOutEventListener() : AudioEventListener("TagOutEventListener") {}
  AudioEventResult handle(AudioListenerList* list, const EventMessage* message, AudioEventResult current) override;
  i32 priority() override { return 3; }
};

// Made with the start-of-play handler but never listed.
class CrowdCheerListener final : public AudioEventListener {
 public:
  CrowdCheerListener() : AudioEventListener("CrowdCheerListener") {}
  AudioEventResult handle(AudioListenerList*, const EventMessage*, AudioEventResult current) override {
    return current;
  }
  i32 priority() override { return 1; }
};

// Per-play state of the pitch-start lines, cleared when the list is.
class PlayCmts final : public AudioEventListener {
 public:
  PlayCmts() : AudioEventListener("PlayCmts") {}
  AudioEventResult handle(AudioListenerList*, const EventMessage*, AudioEventResult current) override {
    return current;
  }
  i32 priority() override { return 0; }
  void reset(AudioListenerList*) override { state[0] = state[1] = 0; }
  u32 state[2] = {0, 0};
};

// The static instances, made on first use.
EndOfIntroClipListener* EndOfIntroClipListener_Instance();
LastAudioOfGameClipListener* LastAudioOfGameClipListener_Instance();
// 0 the dive's, 1 the backhand stop's.
DivingCatchFollowup* DivingCatchFollowup_Instance(i32 which);
TagOutEventListener* TagOutEventListener_Instance();
CrowdCheerListener* CrowdCheerListener_Instance();
PlayCmts* PlayCmts_Instance();

// ---- The rule tables ----
struct DivingCatchRule {
  u8 stopRunners, runnersNow, runs, throwTarget, event, outBase, outs, throwMask;
  u16 fielder;
  u8 throwAction;
  i32 line;
};
struct TagOutRule {
  u8 lastOutBase, target, state;
  i8 low, high;  // the distance range, ft
  u8 outs, playOuts, lastThrowAction;
  u16 fielder;
  u8 inMotion;
  u16 arrival;
  i8 kind;  // 4: the fly-catch fielder's name is spoken first
  u16 line;
};
inline constexpr i32 DIVINGCATCH_RULES = 30;
inline constexpr i32 TAGOUT_RULES = 56;
extern const DivingCatchRule kDivingCatchRules[DIVINGCATCH_RULES];
extern const TagOutRule kTagOutRules[TAGOUT_RULES];

// The keys the listeners build, and the first row that accepts each (-1
// none): every mask shares a bit with the key's, the distance in range.
struct DivingCatchKey {
  u8 stopRunners, runnersNow, runs, throwTarget, event, outBase, outs, throwMask;
  u16 fielder;
  u8 throwAction;
};
struct TagOutKey {
  u8 lastOutBase, target, state;
  i32 distance;
  u8 outs, playOuts, lastThrowAction;
  u16 fielder;
  u8 inMotion;
  u16 arrival;
};
i32 Comment_FindDivingCatchRule(const DivingCatchKey& key);
i32 Comment_FindTagOutRule(const TagOutKey& key);
