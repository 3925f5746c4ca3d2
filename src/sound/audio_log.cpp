// The audio log of the test hook VARDLE_TEST_AUDIO_LOG=FILE (not a
// feature): one line per effect, clip and set started or refused, per
// effect ended or stopped and per speech voice made, with the library's
// server step (the WAV block) and the game's update step.
#include <cstdio>
#include "core/skeleton.h"
#include "platform/sndlib.h"
#include "platform/testhooks.h"
#include "sound/sfx_local.h"

namespace {

std::FILE* Log() {
  static bool opened = false;
  static std::FILE* file = nullptr;
  if (!opened) {
    opened = true;
    const char* path = Host_TestAudioLogPath();
    if (path) file = std::fopen(path, "w");
  }
  return file;
}

void Line(const char* what) {
  std::FILE* f = Log();
  if (!f) return;
  const FrameTiming* t = Main_GetFrameTiming();
  std::fprintf(f, "audio block=%u step=%u %s\n", static_cast<unsigned>(SOUND_GetCounters().steps),
               static_cast<unsigned>(t ? t->stepCounter : 0), what);
  std::fflush(f);
}

}  // namespace

void SfxLog_Effect(i32 id, i32 voice, i32 channel) {
  if (!Log()) return;
  char text[96];
  std::snprintf(text, sizeof(text), "sfx id=%d voice=%d ch=%d", static_cast<int>(id), static_cast<int>(voice),
                static_cast<int>(channel));
  Line(text);
}

void SfxLog_End(i32 voice) {
  if (!Log()) return;
  char text[48];
  std::snprintf(text, sizeof(text), "sfx end voice=%d", static_cast<int>(voice));
  Line(text);
}

void SfxLog_Clip(u32 clip, i32 voice) {
  if (!Log()) return;
  char text[96];
  std::snprintf(text, sizeof(text), "clip id=%u voice=%d", static_cast<unsigned>(clip), static_cast<int>(voice));
  Line(text);
}

void SfxLog_Voice(i32 voice, const char* file, int opened) {
  if (!Log()) return;
  char text[160];
  std::snprintf(text, sizeof(text), "voice %d %s file=%s", static_cast<int>(voice), opened ? "opens" : "shares",
                file && file[0] ? file : "-");
  Line(text);
}

void SfxLog_Set(i32 set, int refused) {
  if (!Log()) return;
  char text[64];
  if (set < 0)
    std::snprintf(text, sizeof(text), "set stop");
  else
    std::snprintf(text, sizeof(text), "set %d%s", static_cast<int>(set), refused ? " refused" : "");
  Line(text);
}
