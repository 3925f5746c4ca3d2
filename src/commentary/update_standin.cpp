// Stand-in for the commentary's per-update work until the commentary
// follows the game: the silence clock and the speech queue only.
#include "commentary/commentary.h"
#include "commentary/speech.h"
#include "sound/voice.h"

namespace {
f32 sSilenceClock = 0.0f;
}  // namespace

f32 Comment_GetSilenceClock() { return sSilenceClock; }

void UpdateCommentary() {
  Voice* voice = Comment_GetSpeechVoice();
  if (!voice) return;
  sSilenceClock = Voice_IsPlaying(voice) ? 0.0f : sSilenceClock + 1.0f / 60.0f;
  Comment_UpdateQueue();
}
