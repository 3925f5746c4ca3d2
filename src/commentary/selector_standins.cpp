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

void CommentSel_GameOpening() { Logged("CommentSel_GameOpening"); }
void CommentSel_HalfInningChange() { Logged("CommentSel_HalfInningChange"); }
