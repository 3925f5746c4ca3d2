// A game with a replay ring of the test's own making: frames filled
// directly, the playback record pointed at them, figures placed in field
// slots for the replay modes to save, hide and put back.
#pragma once

#include <cstring>

#include "camera/highlight.h"
#include "camera/replay.h"
#include "camera/replay_playback.h"
#include "camera/replay_script.h"
#include "game/game_fixture.h"

class ReplayTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    Char_SetupFieldSlots(nullptr, nullptr, nullptr);
    gGameBats[0] = BatObject{};
    gGameBats[1] = BatObject{};
    BattingTeam->coaches[0] = BattingTeam->coaches[1] = nullptr;
    FieldingTeam->coaches[0] = FieldingTeam->coaches[1] = nullptr;
    *ActionReplay_GetScriptState() = ReplayScriptState{};
    gReplayPlayback = ReplayPlayback{};
    GameCam_Init(1.0f, 4000.0f);
    buffer_ = Replay_GetBuffer();
    ASSERT_NE(buffer_, nullptr);
  }
  void TearDown() override {
    Char_SetupFieldSlots(nullptr, nullptr, nullptr);
    *ActionReplay_GetScriptState() = ReplayScriptState{};
    GameTest::TearDown();
  }

  // Frames 0 .. count - 1 (the ring keeps the last 1500), empty: no actor,
  // no burst; the playback record spans them, at the first.
  void FillRing(i32 count) {
    buffer_->frameCount = count;
    for (i32 k = 0; k < count; ++k) {
      ReplayFrame& f = buffer_->frames[k % REPLAY_RING_FRAMES];
      f = ReplayFrame{};
      f.frameNumber = k;
      f.burst.kind = -1;
    }
    gReplayPlayback.firstFrame = Replay_GetFirstFrame();
    gReplayPlayback.lastFrame = Replay_GetLastFrame();
    gReplayPlayback.position = static_cast<f32>(gReplayPlayback.firstFrame);
  }
  ReplayFrame& Frame(i32 n) { return *Replay_GetFrameByNumber(n); }
  static void SetBall(ReplayFrame& f, const Vec3& p) {
    Replay_EncodePosition(f.ball.position, p);
    Replay_EncodePosition(f.ball.recordedPosition, p);
  }
  // An actor sample: motion, time (0-1), blend (0-1; 1 = not blending).
  static ReplayActorSample Sample(u16 motion, f32 time, f32 blend, bool mirrored = false) {
    ReplayActorSample s{};
    Replay_EncodePosition(s.position, Vec3{10.0f, 20.0f, 0.0f});
    s.facingAndFlags = static_cast<u16>(REPLAY_SHOWN | (mirrored ? REPLAY_MIRRORED : 0));
    s.anim = motion | (static_cast<u32>(time * 4095.0f) << REPLAY_ANIM_TIME_SHIFT) |
             (static_cast<u32>(blend * 255.0f) << REPLAY_ANIM_BLEND_SHIFT);
    return s;
  }
  // A figure in a field slot at a place, facing, motion and time, with a
  // look marked by its first cell.
  static Player* Place(i32 slot, f32 x, u16 motion, u8 lookMark) {
    CharBody* body = CharTest_Create(static_cast<u8>(slot + 1), 0, 0);
    Player* p = PlaceInSlot(slot, body);
    const f32 at[3] = {x, x + 1.0f, 0.0f};
    Char_Teleport(body, at);
    Char_SetFacing(body, 0.1f * static_cast<f32>(slot));
    Char_PlayMotion(body, motion, 0, 1.0f);
    Char_SetAnimTime(body, 0.25f);
    body->modelData.look.cellOffsets[0][0] = lookMark;
    return p;
  }

  ReplayBuffer* buffer_ = nullptr;
};
