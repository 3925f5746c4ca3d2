// Stand-ins for the commentary's speech until it exists: the speech volume
// is kept, the start fills the spoken-name tables, the rest is logged.
#include "base/standin_log.h"
#include "commentary/commentary.h"
#include "commentary/names.h"

namespace {
f32 sSpeechVolume = 1.0f;
}  // namespace

void InitCommentary() {
  StandIn_Log("InitCommentary");
  Comment_StandInLoadNames();
}
void UpdateCommentary() {}
void Comment_SetSpeechVolume(f32 volume) { sSpeechVolume = volume; }
f32 Comment_GetSpeechVolume() { return sSpeechVolume; }
void Comment_CloseSpeech() { StandIn_Log("Comment_CloseSpeech"); }
