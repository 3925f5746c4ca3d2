// The double-play call state and the pitch's recorded plays: the small
// notes the base-running lines share with the replay and play-over lines.
#include "commentary/base_lines.h"
#include "commentary/comment_state.h"
#include "commentary/selectors.h"

u8 gCommentCallState = 0;
i32 gCommentThrowAlternation = 0;

void Comment_ClearCallState() { gCommentCallState = 0; }

void Comment_ForgetBaseLines() {
  gCommentCallState = 0;
  gCommentThrowAlternation = 0;
}

i32 Comment_RecordPlay(u32 kind, u32 base, Player* player) {
  RecordedPlaysList& list = gCommentPitchNotes.recordedPlays;
  if (list.count < 0 || list.count >= COMMENT_RECORDED_PLAYS) return 0;
  list.entries[list.count++] = RecordedPlay{kind, base, player};
  return list.count;
}
