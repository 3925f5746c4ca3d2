// A run scores: the run is counted in the pitch's notes and, when nothing
// else is being said about the play, one line tells how it came home, by
// how the bases stood at the pitch, what the fair-ball call predicted the
// hit to be and who scored.
#include "commentary/base_lines.h"
#include "commentary/comment_state.h"
#include "commentary/names.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball.h"
#include "game/ball_launch.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "play/roles.h"
#include "sound/voice.h"

namespace {

constexpr CommentCategory kCategory = 11;
constexpr f32 kOutOfParkHeight = 40.0f;

// Who scored, found among the field slots at the moment of the call.
enum Scorer : u8 { kNobody, kFromThird, kFromSecond, kFromFirst, kBatter };
// Who a cell's entry is for.
enum Who : u8 {
  kAny,            // whoever scored
  kRunnerThird,
  kRunnerSecond,
  kRunnerFirst,
  kTheBatter,
  kAnyoneElse,     // anyone the entries before did not take
  kAnyButThird,    // anyone else except the runner from third
};
struct RunLine {
  Who who;
  i16 id;     // 0: the entry is unused
  u8 named;   // the scorer's name is spoken before the line
};
using RunCell = RunLine[3];
// Rows: the base state at the pitch's start (0 empty, 1 first, 2 second,
// 3 third, 4 first and second, 5 first and third, 6 second and third,
// 7 loaded). Columns: a single or no estimate, a double, a triple.
constexpr i32 kBaseStates = 8;
constexpr i32 kHitColumns = 3;
constexpr RunCell kRunLines[kBaseStates][kHitColumns] = {
    {{{kAny, 2438, 0}}, {{kAny, 2445, 0}}, {{kAny, 2453, 0}}},
    {{{kRunnerFirst, 2459, 0}, {kTheBatter, 2462, 0}},
     {{kRunnerFirst, 2469, 0}, {kTheBatter, 2472, 0}},
     {{kRunnerFirst, 2477, 0}, {kTheBatter, 2480, 0}}},
    {{{kRunnerSecond, 2543, 0}, {kAnyoneElse, 2551, 0}}, {{kRunnerSecond, 2553, 1}}, {}},
    {{{kTheBatter, 2595, 0}}, {}, {{kTheBatter, 2609, 0}}},
    {{{kRunnerSecond, 2486, 0}, {kTheBatter, 2492, 1}}, {{kRunnerSecond, 2498, 0}, {kRunnerFirst, 2501, 1}}, {}},
    {{{kRunnerFirst, 2523, 0}, {kTheBatter, 2526, 1}}, {{kRunnerFirst, 2531, 0}, {kTheBatter, 2533, 1}}, {}},
    {{{kRunnerSecond, 2567, 1}}, {}, {{kRunnerSecond, 2582, 1}}},
    {{{kRunnerSecond, 2617, 0}, {kRunnerFirst, 2623, 0}, {kAnyButThird, 2629, 0}}, {}, {}},
};
static_assert(sizeof kRunLines / sizeof kRunLines[0] == kBaseStates);

// The column of a hit estimate; -1 for a home run or any other value.
i32 HitColumn(i32 estimate) {
  switch (estimate) {
    case 0: case 1: return 0;
    case 5: return 1;
    case 9: return 2;
    default: return -1;
  }
}

bool Matches(Who who, Scorer scorer) {
  switch (who) {
    case kAny: case kAnyoneElse: return true;
    case kRunnerThird: return scorer == kFromThird;
    case kRunnerSecond: return scorer == kFromSecond;
    case kRunnerFirst: return scorer == kFromFirst;
    case kTheBatter: return scorer == kBatter;
    case kAnyButThird: return scorer != kFromThird;
  }
  return false;
}

Scorer ScorerOf(const Player* runner, i32* slot) {
  constexpr struct { i32 slot; Scorer scorer; } kSlots[] = {{FIELDSLOT_RUNNER_THIRD, kFromThird},
                                                            {FIELDSLOT_RUNNER_SECOND, kFromSecond},
                                                            {FIELDSLOT_RUNNER_FIRST, kFromFirst},
                                                            {FIELDSLOT_BATTER, kBatter}};
  for (const auto& s : kSlots) {
    if (gFieldSlots.slot[s.slot] == runner) {
      *slot = s.slot;
      return s.scorer;
    }
  }
  *slot = -1;
  return kNobody;
}

}  // namespace

void CommentSel_RunScored(Player* runner) {
  if (!runner || (runner->runner && runner->runner->out)) return;
  if (gGame.outs >= 3 || gGame.playState == 17) return;
  const Player* holder = gBall.holder;
  if (gGame.outs == 2 && holder && holder->fieldSlot >= FIELDSLOT_PITCHER && holder->fieldSlot <= FIELDSLOT_SHORTSTOP)
    return;
  CommentPitchNotes& notes = gCommentPitchNotes;
  ++notes.runScoredNote;
  if (notes.pendingOuts > 0 || notes.hitByPitchNote) return;
  if (Voice_IsPlaying(Comment_GetSpeechVoice())) return;
  if (Coll_IsFlyBallOutOfPark(kOutOfParkHeight) || Comment_IsFoulLanding()) return;
  const i32 column = HitColumn(notes.predictedHitNote);
  const i32 row = notes.baseStateAtStart;
  if (column < 0 || row < 0 || row >= kBaseStates) return;
  i32 slot = -1;
  const Scorer scorer = ScorerOf(runner, &slot);
  for (const RunLine& line : kRunLines[row][column]) {
    if (line.id == 0 || !Matches(line.who, scorer)) continue;
    const i32 clip = line.named ? Comment_GetSlotNameClip(slot, 1) : -1;
    if (clip >= 0) {
      PlayCommentMacro(line.id, clip, kCategory);
    } else if (!line.named) {
      PlayComment(line.id, kCategory);
    }
    return;
  }
}
