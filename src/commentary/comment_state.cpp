// The commentary's state records and the talk-topic sequence.
#include "commentary/comment_state.h"

#include "commentary/game_over.h"

#include "base/rand.h"
#include "commentary/ball_in_play.h"
#include "commentary/base_lines.h"
#include "commentary/fielding_lines.h"

// Defines the globals in which the commentary keeps notes between lines, with the functions that
// reset them. Talk topics come from a shift register: TalkTopic_Setup picks the taps and a random
// start, TalkTopic_Step walks the register, and Comment_NextTalkTopic turns the step's index into
// a topic. Comment_ForgetState restores the starting values but leaves the sequence where it
// stands.
CommentPitchNotes gCommentPitchNotes = {};
u8 gTalkTopic = 0;
f32 gSilenceClock = 0.0f;
LineupChangeRequest gLineupChangeRequest = {};
u32 gStarterExitMarks[2] = {};
u8 gRunnerMarks[4] = {};
DeepFlyState gDeepFly = {};
i32 gBattedBallLine = -1;
i32 gBatterBattedFlag = 0;
i32 gPinchHitterFlag = 0;
i32 gLastCallWasStrike = 0;
i32 gLastCalledPitch = 0;
i32 gTwoOutSceneFlag = 0;

namespace {

i32 RandomStart(i32 count) {
  const i32 v = count > 0 ? Lib_Rand() % count : 0;
  // Zero cannot be a start, since the register would stay at 0 for ever. Mapping it to 1 makes 1
  // twice as likely as any other start; for 13 items the starts are 1 to 12.
  return v == 0 ? 1 : v;
}

// Set up once when the program starts (after the C library's generator,
// whose state is constant-initialised), so the first value is the
// program's first draw.
TalkTopicSequence MakeSequence() {
  TalkTopicSequence s = {};
  TalkTopic_Setup(&s, TALK_TOPIC_COUNT);
  return s;
}

// Topic by sequence value 0..13.
constexpr u32 kTopics[TALK_TOPIC_COUNT + 1] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13};

}  // namespace

TalkTopicSequence gTalkTopicSequence = MakeSequence();

void Comment_ResetPitchNotes() {
  gCommentPitchNotes = CommentPitchNotes{};
  gCommentPitchNotes.throws.open = 1;
  Comment_ResetBallInPlayNotes();
}

i32 TalkTopic_TapMask(i32 count) {
  if (count < 2) return 0;
  constexpr struct { i32 below, mask; } kTaps[] = {{4, 3},     {8, 6},     {16, 12},   {32, 20},
                                                   {64, 48},   {128, 96},  {256, 184}, {512, 272},
                                                   {1024, 576}, {2048, 1280}, {4096, 3232}};
  for (const auto& t : kTaps)
    if (count < t.below) return t.mask;
  return 0;
}

void TalkTopic_Setup(TalkTopicSequence* sequence, i32 count) {
  sequence->count = count;
  sequence->tapMask = TalkTopic_TapMask(count);
  sequence->start = RandomStart(count);
  sequence->current = sequence->start;
}

// With 13 items and taps 12 the register visits 1 to 15. From start 1 it returns 1, 12, 6, 3, 13,
// 10, 5, 7, 11, 9, 8, 4, passing over 14 and 15. The next step comes back to 1, so it returns 0 in
// place of the last value, 2, and draws a new start.
i32 TalkTopic_Step(TalkTopicSequence* s) {
  // The values of one cycle are at most 2 x the tap mask; a bounded walk
  // keeps a damaged sequence from looping for ever.
  for (i32 guard = 0; guard < 8192; ++guard) {
    const i32 v = s->current;
    s->current = (s->current & 1) ? ((s->current >> 1) ^ s->tapMask) : (s->current >> 1);
    if (s->current == s->start) {
      s->start = RandomStart(s->count);
      s->current = s->start;
      return 0;
    }
    if (v > s->count) continue;
    return v < 0 ? 0 : v;
  }
  s->current = s->start;
  return 0;
}

u8 Comment_NextTalkTopic() {
  const i32 index = TalkTopic_Step(&gTalkTopicSequence);
  // Index 0 gives topic 1 and index 5 topic 6, while 12 and 13 both give 13, so a drawn topic is
  // never 0.
  gTalkTopic = static_cast<u8>(kTopics[index >= 0 && index <= TALK_TOPIC_COUNT ? index : 0]);
  return gTalkTopic;
}

void Comment_ClearLineupChangeRequest() { gLineupChangeRequest = LineupChangeRequest{}; }

void Comment_ClearRunnerMarks() {
  for (u8& m : gRunnerMarks) m = 0;
}

void Comment_ForgetState() {
  Comment_ResetPitchNotes();
  gTalkTopic = 0;
  gSilenceClock = 0.0f;
  Comment_ClearLineupChangeRequest();
  gStarterExitMarks[0] = gStarterExitMarks[1] = 0;
  Comment_ClearRunnerMarks();
  gDeepFly = DeepFlyState{};
  gBattedBallLine = -1;
  gBatterBattedFlag = 0;
  gPinchHitterFlag = 0;
  gLastCallWasStrike = 0;
  gLastCalledPitch = 0;
  gTwoOutSceneFlag = 0;
  Comment_ForgetBaseLines();
  Comment_ForgetLastClipOfGame();
  Comment_ForgetFieldingLines();
  Comment_ForgetPlayOverLines();
}
