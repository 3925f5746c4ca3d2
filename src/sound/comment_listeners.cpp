// The commentary's follow-up listeners: the clip-played listeners, the
// diving-catch follow-up and the tag-out calls.
#include "sound/comment_listeners.h"

#include "anim/character.h"
#include "camera/camera.h"
#include "commentary/masks.h"
#include "core/gameinit.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "sound/playstats.h"
#include "sound/voice.h"

namespace {

// Answers audio events in two ways: by waiting for one clip to end, or by describing the play as a
// key of bit masks, finding the first rule that accepts it and speaking that rule's line. A
// listener that speaks returns the claim bit. The clip waiters leave the list once their hook
// returns true, and the diving follow-up leaves after speaking or when the event is already
// claimed, while the tag-out listener stays. DivingCatchFollowup needs Arm before it can speak,
// because it checks the fielder and clip stored there.
constexpr i32 CATEGORY_DIVING_FOLLOWUP = 22;
constexpr i32 CATEGORY_TAG_OUT = 17;
constexpr i8 RULE_KIND_NAME_FIRST = 4;
constexpr u8 OUT_BASE_NONE = 5;

Player* BattingPlayerAt(u32 position) {
  return BattingTeam ? Team_GetPlayerAtPosition(BattingTeam, static_cast<i32>(position)) : nullptr;
}

// The runner's distance to the base he is committed to (1-4: first,
// second, third, home), truncated to whole feet.
i32 CommittedDistance(const Player* p) {
  const u8 base = p->runner->committedBase;
  // Home is base 4 but sits at index 0 of the distances; bases 1 to 3 use their own number. The
  // caller must have checked that the runner exists and that the base is 1 to 4.
  const f32 d = p->baseDistance[base == 4 ? 0 : base];
  return static_cast<i32>(d);
}

}  // namespace

// Hands back the current result unchanged, so waiting for a clip never claims an event. The test
// for a negative clip comes before the cast, since -1 would otherwise turn into a large unsigned
// number that an event word could equal.
AudioEventResult AudioClipPlayedEventListener::handle(AudioListenerList* list, const EventMessage* m,
                                                      AudioEventResult current) {
  // Only the commentary's voice: effects and organ cues share event 71
  // with numbers of their own.
  if (m->code == EVT_SOUND_DONE && m->b == VOICE_DONE_COMMENT && clip >= 0 && m->a == static_cast<u32>(clip)) {
    if (onClipPlayed()) Audio_RemoveListener(list, this);
  }
  return current;
}

bool EndOfIntroClipListener::onClipPlayed() {
  GameInit_SetAdvanceFlag();
  return true;
}

bool LastAudioOfGameClipListener::onClipPlayed() {
  Cutscene_SetSkipFlag();
  return true;
}

// Clears the throw's base and action too, so that a throw from an earlier play cannot match a rule
// for this one.
void DivingCatchFollowup::Arm(Player* who, u8 runners, i32 stopClip) {
  fielder = who;
  runnersAtStop = runners;
  clip = stopClip;
  throwBase = 0;
  action = 0;
}

AudioEventResult DivingCatchFollowup::handle(AudioListenerList* list, const EventMessage* m, AudioEventResult current) {
  AudioEventResult result = {};
  // Only a throw made while the armed fielder holds the ball is noted; a relay by a teammate
  // leaves his target and action alone.
  if (m->code == EVT_THROW_TO_BASE && fielder && gBall.holder == fielder) {
    throwBase = static_cast<u8>(m->a);
    action = fielder->character ? static_cast<i16>(fielder->character->actionId) : 0;
  }
  // Another listener has already spoken for this event, so the follow-up is dropped for good.
  if (current.claim & AUDIO_CLAIM_LINE) {
    Audio_RemoveListener(list, this);
    return result;
  }
  if (m->code != EVT_PLAYER_OUT && m->code != EVT_RUNNER_BASE_DELAYED) return result;
  // Once a newer clip has played, a follow-up would no longer connect to the stop's line.
  if (!fielder || Comment_GetNewestPlayedClip() != clip) return result;
  const bool out = m->code == EVT_PLAYER_OUT;
  DivingCatchKey key = {};
  key.stopRunners = runnersAtStop;
  key.runnersNow = Comment_RunnersMask();
  key.runs = Comment_PlayRunsMask();
  key.throwTarget = Comment_BaseMask6(throwBase);
  key.event = out ? 1 : 2;
  // A rule accepts a key only where their masks share a bit, so a runner event gets a bit of its
  // own here instead of 0.
  key.outBase = out ? Comment_BaseNumberBit(static_cast<i32>(m->b)) : 32;
  key.outs = Comment_OutsMask();
  // Bit 1 means no throw and bit 2 a throw, so a rule holding 3 accepts both.
  key.throwMask = throwBase == 0 ? 1 : 2;
  key.fielder = Comment_OrdinalBit(fielder->lineupPosition);
  key.throwAction = Comment_ThrowActionMask(action);
  const i32 row = Comment_FindDivingCatchRule(key);
  // With no matching row the listener stays listed and may still speak on the next out or runner
  // event.
  if (row < 0) return result;
  PlayComment(kDivingCatchRules[row].line, CATEGORY_DIVING_FOLLOWUP);
  result.claim = AUDIO_CLAIM_LINE;
  Audio_RemoveListener(list, this);
  return result;
}

AudioEventResult TagOutEventListener::handle(AudioListenerList*, const EventMessage* m, AudioEventResult) {
  if (m->code != EVT_PLAYER_OUT && m->code != EVT_RUNNER_BASE_DELAYED) return AudioEventResult{};
  TagOutKey key = {};
  // The distance stays -1, with an empty target and state, unless one of the branches below finds
  // a usable runner.
  key.distance = -1;
  if (m->code == EVT_PLAYER_OUT) {
    Player* player = BattingPlayerAt(m->a);
    // All of these must hold before the helpers read the runner; the base range also keeps
    // CommittedDistance inside its array.
    if (m->b < OUT_BASE_NONE && player && player->runner && player->runner->committedBase >= 1 &&
        player->runner->committedBase <= 4) {
      key.target = Comment_RunnerTargetMask(player->runner);
      key.state = Comment_RunnerTargetStateMask(player->runner);
      key.distance = CommittedDistance(player);
    }
  } else {
    const Player* runner = BattingPlayerAt(m->a);
    PlayStats::ThrowInfo last = {};
    Comment_GetThrowRecord(&last, PlayStats_Instance(), -1);
    // The runner counts as having beaten the throw only if the throw record's base is the runner's
    // lastBase.
    if (runner && runner->runner && Comment_ThrowRecordHasBase(&last) && last.base == runner->runner->lastBase) {
      key.target = Comment_BaseMaskNoHome(static_cast<i32>(m->b));
      key.state = 1;
      key.distance = 0;
    }
  }
  Player* flyFielder = Comment_GetFlyCatchFielder(PlayStats_Instance());
  key.fielder = flyFielder ? Comment_OrdinalBit(flyFielder->lineupPosition) : 0;
  key.lastOutBase = Comment_LastOutBaseMask();
  key.outs = Comment_OutsMask();
  key.playOuts = Comment_PlayOutsMask();
  key.lastThrowAction = Comment_LastThrowActionMask();
  key.inMotion = Comment_RunnersInMotionMask();
  key.arrival = Comment_BatterRunnerArrivalMask();
  const i32 row = Comment_FindTagOutRule(key);
  if (row < 0) return AudioEventResult{};
  const TagOutRule& rule = kTagOutRules[row];
  if (rule.kind == RULE_KIND_NAME_FIRST) {
    PlayCommentMacro(rule.line, Comment_GetPlayerNameClip(flyFielder, 1), CATEGORY_TAG_OUT);
  } else {
    PlayComment(rule.line, CATEGORY_TAG_OUT);
  }
  // The listener does not take itself off the list, so it can call several outs in one play.
  return AudioEventResult{AUDIO_CLAIM_LINE, {}};
}

EndOfIntroClipListener* EndOfIntroClipListener_Instance() {
  static EndOfIntroClipListener instance;
  return &instance;
}
LastAudioOfGameClipListener* LastAudioOfGameClipListener_Instance() {
  static LastAudioOfGameClipListener instance;
  return &instance;
}
DivingCatchFollowup* DivingCatchFollowup_Instance(i32 which) {
  static DivingCatchFollowup instances[2];
  // Any value other than 0 selects the second instance, so the index cannot leave the array.
  return &instances[which == 0 ? 0 : 1];
}
TagOutEventListener* TagOutEventListener_Instance() {
  static TagOutEventListener instance;
  return &instance;
}
CrowdCheerListener* CrowdCheerListener_Instance() {
  static CrowdCheerListener instance;
  return &instance;
}
PlayCmts* PlayCmts_Instance() {
  static PlayCmts instance;
  return &instance;
}
