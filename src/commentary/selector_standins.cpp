// Stand-ins for the commentary's line selectors and play notes until the
// commentary exists: every call is logged in order and answers what a test
// set (0 otherwise), so nothing is spoken.
#include <cstring>

#include "base/standin_log.h"
#include "commentary/comment_standin.h"
#include "commentary/selectors.h"
#include "game/onfield.h"

namespace {

// A null name marks a free slot. The entry keeps the caller's pointer, not a copy of the text, so
// the name has to outlive it, as a string literal does.
struct Answer {
  const char* name;
  i32 value;
};
constexpr int kAnswers = 32;
Answer sAnswers[kAnswers] = {};

// The log takes signed words: 0xFFFFFFFF is logged as -1, with the bits unchanged.
i32 Word(u32 v) { return static_cast<i32>(v); }
// The same string goes to the log and to the answer table, so a test must spell a selector's name
// exactly to steer it. Arguments left out are logged as 0.
i32 Logged(const char* name, i32 a0 = 0, i32 a1 = 0, i32 a2 = 0) {
  StandIn_Log(name, a0, a1, a2);
  return CommentStandIn_GetAnswer(name);
}

}  // namespace

// Takes the first slot that is free or already holds the name. Slots fill from the front and are
// freed all together, so no free slot sits before a match and a name set twice overwrites its
// value. With 32 other names stored, the call changes nothing.
void CommentStandIn_SetAnswer(const char* name, i32 value) {
  for (Answer& a : sAnswers) {
    if (!a.name || std::strcmp(a.name, name) == 0) {
      a = {name, value};
      return;
    }
  }
}
void CommentStandIn_ClearAnswers() {
  for (Answer& a : sAnswers) a = {};
}
// Names are compared by their text, not by pointer.
i32 CommentStandIn_GetAnswer(const char* name) {
  for (const Answer& a : sAnswers)
    if (a.name && std::strcmp(a.name, name) == 0) return a.value;
  return 0;
}

// The void selectors discard the answer, so setting one for them has no effect; the log entry is
// their whole result.
void CommentSel_DuelOpening() { Logged("CommentSel_DuelOpening"); }
void CommentSel_DuelTurnOver() { Logged("CommentSel_DuelTurnOver"); }
void CommentSel_DuelTurnStart() { Logged("CommentSel_DuelTurnStart"); }
void CommentSel_DuelRoundSummary() { Logged("CommentSel_DuelRoundSummary"); }
void CommentSel_DuelFinal() { Logged("CommentSel_DuelFinal"); }
void CommentSel_DuelFoul() { Logged("CommentSel_DuelFoul"); }
void CommentSel_DuelHomeRun() { Logged("CommentSel_DuelHomeRun"); }
void CommentSel_DuelShortHit() { Logged("CommentSel_DuelShortHit"); }
void CommentSel_DuelLongHit() { Logged("CommentSel_DuelLongHit"); }
void CommentSel_DuelFielded() { Logged("CommentSel_DuelFielded"); }
void CommentSel_DuelHitByPitch() { Logged("CommentSel_DuelHitByPitch"); }
void CommentSel_DuelBall() { Logged("CommentSel_DuelBall"); }
void CommentSel_DuelStrike() { Logged("CommentSel_DuelStrike"); }

void CommentSel_InfieldFly() { Logged("CommentSel_InfieldFly"); }
void CommentSel_GroundRuleDouble() { Logged("CommentSel_GroundRuleDouble"); }
void CommentSel_OnFielded(i32 fielder) { Logged("CommentSel_OnFielded", fielder); }
void CommentSel_InfieldStop(i32 fielder) { Logged("CommentSel_InfieldStop", fielder); }

void CommentSel_GameOver() { Logged("CommentSel_GameOver"); }
void CommentSel_MoundVisitLine() { Logged("CommentSel_MoundVisitLine"); }
void CommentSel_BatterOnBaseScene() { Logged("CommentSel_BatterOnBaseScene"); }
void CommentSel_RecordedPlaysLine(i32 kind, i32 flag) { Logged("CommentSel_RecordedPlaysLine", kind, flag); }
void CommentSel_PlayResultScene(i32 scene) { Logged("CommentSel_PlayResultScene", scene); }
void CommentSel_SceneLine(i32 scene) { Logged("CommentSel_SceneLine", scene); }
void CommentSel_Scene53() { Logged("CommentSel_Scene53"); }
void CommentSel_ReplayFieldingLine() { Logged("CommentSel_ReplayFieldingLine"); }
void CommentSel_OnEvent57(u32 a, u32 b) { Logged("CommentSel_OnEvent57", Word(a), Word(b)); }
// The caller gets the stored answer, so a test sets a non-zero value here to act out a spoken
// line.
i32 CommentSel_HomeRunReplay() { return Logged("CommentSel_HomeRunReplay"); }
void CommentSel_ReplayCatcherLine() { Logged("CommentSel_ReplayCatcherLine"); }
void CommentSel_ReplayLine6191() { Logged("CommentSel_ReplayLine6191"); }
void CommentSel_ReplayKind21() { Logged("CommentSel_ReplayKind21"); }
i32 CommentSel_OnPlayOver() { return Logged("CommentSel_OnPlayOver"); }

i32 Comment_GetPlayOverKind() { return Logged("Comment_GetPlayOverKind"); }
