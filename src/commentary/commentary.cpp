// The commentary's part of each game's audio set-up.
#include "commentary/commentary.h"
#include "commentary/game_over.h"

#include "commentary/comment_files.h"
#include "commentary/comment_state.h"
#include "commentary/names.h"
#include "commentary/openings.h"
#include "commentary/speech.h"
#include "platform/sys.h"

// Prepares the commentary for a game: it loads the data, clears what the last game left behind,
// opens the speech and finally starts the introduction. The counts in between serve only the trace
// line.
void Comment_OpenSpeech();  // speech.cpp

void InitCommentary() {
  LoadCommentaryData();
  gStarterExitMarks[0] = gStarterExitMarks[1] = 0;
  Comment_OpenSpeech();
  Comment_ResetPlayedRing();
  Comment_ForgetLastNamed();
  Comment_ForgetLastClipOfGame();
  if (Comment_IsDataLoaded()) {
    i32 lines = 0;
    for (i32 i = 0; i < COMMENT_LINES; ++i) lines += Comment_GetBank()[i].count > 0 ? 1 : 0;
    i32 clips = 0;
    for (i32 c = 0; c < COMMENT_CLIPS; ++c) clips += Comment_ClipPlace(Comment_GetMacroTable(), c).length > 0 ? 1 : 0;
    i32 names = 0;
    // Each slot adds 0 to 2, one for each team whose name clip is present; a negative clip id
    // means none.
    for (i32 s = 0; s < COMMENT_SIDE_SLOTS; ++s)
      names += (Comment_GetHomeNameClips()[s].fixed[1] >= 0) + (Comment_GetVisitorNameClips()[s].fixed[1] >= 0);
    Sys_Trace("commentary: %d clips, %d lines, %d names on the field", clips, lines, names);
  }
  Comment_StartIntroduction();
}
