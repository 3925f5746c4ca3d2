// Stand-ins for the commentary's line selectors and play notes until the
// commentary exists: every call is logged in order and answers what a test
// set (0 otherwise), so nothing is spoken.
#include <cstring>

#include "base/standin_log.h"
#include "commentary/comment_standin.h"
#include "commentary/selectors.h"
#include "game/onfield.h"

namespace {

struct Answer {
  const char* name;
  i32 value;
};
constexpr int kAnswers = 32;
Answer sAnswers[kAnswers] = {};

i32 Word(u32 v) { return static_cast<i32>(v); }
i32 Logged(const char* name, i32 a0 = 0, i32 a1 = 0, i32 a2 = 0) {
  StandIn_Log(name, a0, a1, a2);
  return CommentStandIn_GetAnswer(name);
}

}  // namespace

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
i32 CommentStandIn_GetAnswer(const char* name) {
  for (const Answer& a : sAnswers)
    if (a.name && std::strcmp(a.name, name) == 0) return a.value;
  return 0;
}

void CommentSel_InfieldFly() { Logged("CommentSel_InfieldFly"); }
void CommentSel_GroundRuleDouble() { Logged("CommentSel_GroundRuleDouble"); }
void CommentSel_OnFielded(i32 fielder) { Logged("CommentSel_OnFielded", fielder); }
void CommentSel_InfieldStop(i32 fielder) { Logged("CommentSel_InfieldStop", fielder); }

void CommentSel_GameOpening() { Logged("CommentSel_GameOpening"); }
void CommentSel_HalfInningChange() { Logged("CommentSel_HalfInningChange"); }
void CommentSel_MoundVisitLine() { Logged("CommentSel_MoundVisitLine"); }
void CommentSel_BatterOnBaseScene() { Logged("CommentSel_BatterOnBaseScene"); }
i32 CommentSel_RecordedPlaysLine(i32 kind, i32 flag) { return Logged("CommentSel_RecordedPlaysLine", kind, flag); }
void CommentSel_ReplayFieldingLine() { Logged("CommentSel_ReplayFieldingLine"); }
void CommentSel_OnEvent57(u32 a, u32 b) { Logged("CommentSel_OnEvent57", Word(a), Word(b)); }
void CommentSel_ReplayCatcherLine() { Logged("CommentSel_ReplayCatcherLine"); }
void CommentSel_ReplayLine6191() { Logged("CommentSel_ReplayLine6191"); }
i32 CommentSel_OnPlayOver() { return Logged("CommentSel_OnPlayOver"); }

i32 Comment_GetPlayOverKind() { return Logged("Comment_GetPlayOverKind"); }
