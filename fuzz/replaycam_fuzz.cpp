// Fuzz target of the replay camera scripts' interpreter: the input is a
// script's words (little-endian; a last partial word is dropped), run as an
// action replay plays one, for at most 2,000 steps over a state with marks,
// anchors and a followed character: each step computes the replay camera,
// takes the playback position from the key window and runs the interpreter
// when the window has closed. Whatever the words, every run ends, answers 0
// or 1, never reads outside the words, and once at the end stays there.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anim/character.h"
#include "camera/replay_camera.h"
#include "camera/replay_script.h"
#include "game/ball.h"

namespace {

constexpr int kSteps = 2000;

CharBody gFollowed;

void Check(const ReplayScriptState& st, const u32* words, size_t count) {
  if (st.ip < words || st.ip > words + count) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;
  std::vector<u32> words(size / 4);
  if (!words.empty()) std::memcpy(words.data(), data, words.size() * 4);
  const size_t count = words.size();
  const u32 none = 0;
  const u32* start = count ? words.data() : &none;

  ReplayScriptState* st = ActionReplay_GetScriptState();
  *st = ReplayScriptState{};
  for (int m = 0; m < REPLAY_MARKS; ++m) st->marks[m] = 200 + 37 * m;
  for (int a = 4; a < REPLAY_ANCHORS; ++a) {
    st->anchors[a][0] = 10.0f * static_cast<f32>(a);
    st->anchors[a][1] = 150.0f - 5.0f * static_cast<f32>(a);
  }
  gFollowed = CharBody{};
  gFollowed.position[0] = 60.0f;
  gFollowed.position[1] = 70.0f;
  st->followed = &gFollowed;
  gBall.position = Vec3{120.0f, 130.0f, 25.0f};
  st->keySpeed = 1.0f;
  st->scriptStart = st->ip = start;
  st->scriptEnd = start + count;

  i32 running = ActionReplay_RunCameraScript(st);
  if (running != 0 && running != 1) std::abort();
  Check(*st, start, count);
  for (int step = 0; step < kSteps && running; ++step) {
    Vec3 eye{}, target{};
    f32 view = 0.0f;
    ActionReplay_ComputeCamera(&eye, &target, &view);
    const bool open = st->keyEndFrame != st->keyStartFrame && st->currentFrame < st->keyEndFrame;
    running = open ? 1 : ActionReplay_RunCameraScript(st);
    if (running != 0 && running != 1) std::abort();
    Check(*st, start, count);
    if (running) {
      st->currentFrame += 1;
      st->elapsed += 1;
      st->remaining -= 1;
    }
  }
  // At the end the interpreter reads nothing more.
  if (!running) {
    const u32* at = st->ip;
    if (ActionReplay_RunCameraScript(st) != 0 || st->ip != at) std::abort();
  }
  st->followed = nullptr;
  st->scriptStart = st->scriptEnd = st->ip = nullptr;
  return 0;
}
