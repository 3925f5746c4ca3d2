// Fixtures of the sound system's tests: a fresh library and sound system
// over a small game heap, the pregame record's levels, and the library's
// command log read back.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/mem.h"
#include "base/standin_log.h"
#include "disc/skyfs.h"
#include "frontend/pregame.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud_draw.h"
#include "platform/sndlib.h"
#include "platform/sys.h"
#include "sound/crowd.h"
#include "sound/sound.h"

namespace soundtest {

class SoundSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static std::vector<u8> arena(4u << 20);
    static MemPool pool;
    Mem_InitPool(&pool, "SoundTest", arena.data(), static_cast<u32>(arena.size()), 128, 0);
    Mem_SetCurrentPool(&pool);
    Sys_SetTraceEnabled(false);
    Event_Init();
    SkyFS_SetBootDir("cdrom0:\\");
    std::memset(Pregame_GetSettings(), 0, PREGAME_SIZE);
    std::memset(Shell_GetGameSettings(), 0, sizeof(GameSettings));
    SetLevels({0.7f, 0.8f, 0.8f, 0.8f, 0.7f, 1.0f});
    gGame.paused = 0;
    Audio_TestReset();
    Crowd_TestReset();
    StandIn_ClearLog();
  }
  void TearDown() override {
    Audio_TestReset();
    Crowd_TestReset();
    gGame.paused = 0;
    Sys_SetTraceEnabled(true);
  }

  static void SetLevels(const std::vector<f32>& levels) {
    for (size_t i = 0; i < levels.size(); ++i) SetLevel(static_cast<u32>(i), levels[i]);
  }
  static void SetLevel(u32 index, f32 value) {
    std::memcpy(Pregame_GetSettings() + PREGAME_OFFSET_LEVELS + 4 * index, &value, 4);
  }

  // The library's applied commands from `from` on (flushing first).
  static std::vector<std::string> Log(int from = 0) {
    SOUND_FlushCommands(0);
    std::vector<std::string> out;
    for (int i = from; i < SOUND_GetLogCount(); ++i) out.emplace_back(SOUND_GetLogEntry(i));
    return out;
  }
  static int LogCount() {
    SOUND_FlushCommands(0);
    return SOUND_GetLogCount();
  }
  // Applied commands from `from` on that start with `prefix`.
  static std::vector<std::string> Matching(const std::string& prefix, int from = 0) {
    std::vector<std::string> out;
    for (const std::string& e : Log(from))
      if (e.rfind(prefix, 0) == 0) out.push_back(e);
    return out;
  }
  // Starts the library and makes the players (no disc: no bank).
  static void StartPlayers() {
    Audio_Startup();
    ASSERT_EQ(Audio_InitPlayers(), 1);
  }
};

}  // namespace soundtest

namespace soundtest {

// Records every event 71 posted and, in order, what the test notes
// (a completion's run) among them.
inline std::vector<std::string>& Heard() {
  static std::vector<std::string> heard;
  return heard;
}
inline void HearSoundDone() {
  static EventListener listener;
  static const u8 codes[] = {EVT_SOUND_DONE, 0};
  Heard().clear();
  Event_RegisterListener(&listener, "SoundTest", [](const EventMessage* m) {
    Heard().push_back("71 " + std::to_string(m->a));
  }, codes);
}

}  // namespace soundtest
