// The replay camera scripts' tests: the one script state cleared, a
// script's words assembled from its text, and the action replay's playback
// loop as the replay step runs it (the camera computed, the playback
// position taken from the key window, the interpreter run when the window
// has closed, then the step's clocks advanced).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "camera/replay_camera.h"
#include "camera/replay_script.h"
#include "camera/replaycam_code.h"
#include "cutscript/replaycam_source.h"
#include "game/ball.h"

class ReplayCamTest : public ::testing::Test {
 protected:
  struct Step {
    Vec3 eye, target;
    f32 view;
    f32 position;
  };
  struct Window {
    f32 from, to;
    i32 steps;
  };

  void SetUp() override {
    *State() = ReplayScriptState{};
    savedBall_ = gBall.position;
    gBall.position = Vec3{0.0f, 0.0f, 0.0f};
  }
  void TearDown() override {
    *State() = ReplayScriptState{};
    gBall.position = savedBall_;
  }
  static ReplayScriptState* State() { return ActionReplay_GetScriptState(); }

  // The words of a script text (a failed assembly fails the test).
  static std::vector<u32> Words(const std::string& text) {
    std::vector<u32> words;
    std::string error;
    EXPECT_TRUE(ReplayCam_Assemble("t.txt", text, &words, &error)) << error;
    return words;
  }

  // The start of a playback: the timing fields reset, the script pointed
  // at and run up to its first key.
  i32 Begin(const u32* words, size_t count) {
    ReplayScriptState* st = State();
    st->remaining = st->duration = st->currentFrame = st->elapsed = 0;
    st->keySpeed = 1.0f;
    st->keyStartPos = st->keyEndPos = st->goal = 0.0f;
    st->cameraMode = 0;
    st->scriptStart = st->ip = words;
    st->scriptEnd = words + count;
    windows_.clear();
    const i32 r = ActionReplay_RunCameraScript(st);
    if (r) Note();
    return r;
  }
  i32 Begin(const std::vector<u32>& words) { return Begin(words.data(), words.size()); }

  // One action-replay step: 1 while the replay goes on.
  i32 Advance(Step* out) {
    ReplayScriptState* st = State();
    ActionReplay_ComputeCamera(&out->eye, &out->target, &out->view);
    const i32 s = st->keyStartFrame, e = st->keyEndFrame, n = st->currentFrame;
    const f32 p0 = st->keyStartPos, p1 = st->keyEndPos;
    if (e == s) {
      out->position = p0;
    } else if (n < e) {
      const f32 p = p0 + static_cast<f32>(n - s) / static_cast<f32>(e - s) * (p1 - p0);
      out->position = p < 0.0f ? 0.0f : p;
    } else {
      out->position = p1;
    }
    i32 running = e != s && n < e ? 1 : 0;
    if (!running) {
      running = ActionReplay_RunCameraScript(st);
      if (running) Note();
    }
    if (running) {
      st->currentFrame += 1;
      st->elapsed += 1;
      st->remaining -= 1;
    }
    return running;
  }
  // Steps until the replay ends (at most limit): every step's picture.
  std::vector<Step> Play(i32 limit) {
    std::vector<Step> steps;
    Step step{};
    for (i32 i = 0; i < limit; ++i) {
      const i32 r = Advance(&step);
      steps.push_back(step);
      if (!r) break;
    }
    return steps;
  }

  // The key windows opened so far.
  std::vector<Window> windows_;

 private:
  void Note() {
    const ReplayScriptState* st = State();
    windows_.push_back(Window{st->keyStartPos, st->keyEndPos, st->keyEndFrame - st->keyStartFrame});
  }
  Vec3 savedBall_{};
};
