// The replay recorder's frame: one Replay_RecordFrame over a full field on
// the sample disc's animation data: all 20 actors (the thirteen field
// slots, the on-deck hitter, the batting side's two coaches and the four
// umpires, each with a sequencer playing a motion), both bats out of the
// hand (so both root bones are packed), the first bat broken with its piece
// animating, and a particle burst. Target: 4 us a frame on one core.
// The choice after a play over a full log of 96 entries in which no rule
// matches (targets: 50 us), and the highlight listener (0.3 us an event).
// The action replay's camera for a step (target: 0.5 us): an eye moving
// from an orbit to a point in the middle of its move, and an orbiting eye
// following a character.
// The replay's posing step (Replay_UpdateMode as the action replay calls
// it) on a full ring at its worst: all 20 actors blending, each walking
// back to the motion it blends out of at the ring's first frame, and a
// particle burst in every frame (target 1 ms); and on a recorded play of
// 7 s with three bursts (target 60 us).
//
// Run on one core in Release, e.g.
//   taskset -c 5 build-release/bench/replay_bench --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "base/event.h"
#include "base/mem.h"
#include "camera/camera.h"
#include "camera/highlight.h"
#include "camera/replay.h"
#include "camera/replay_camera.h"
#include "camera/replay_script.h"
#include "camera/replay_playback.h"
#include "core/appdir.h"
#include "disc/skyfs.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "platform/cdvd.h"
#include "platform/sys.h"
#include "render/drawskin.h"
#include "render/scene.h"
#include "resource/resource.h"

namespace {

constexpr i32 kMotion = 168;  // any motion of the sample bank

struct Field {
  std::vector<u8> arena;
  MemPool heap{};
  std::vector<u8> replay;
  std::vector<std::unique_ptr<CharBody>> bodies;
  Player players[FIELDSLOT_COUNT] = {};
  Player coaches[2] = {};
  Player onDeck{};
  DrawSkin batSkins[2] = {};
  bool ok = false;
  const char* failed = "the sample disc";

  CharBody* Figure(u8 state, f32 x, f32 y) {
    bodies.push_back(std::make_unique<CharBody>());
    CharBody* b = bodies.back().get();
    Char_Create(b, 1, nullptr, nullptr, 1.0f);
    Char_SetState(b, state);
    Char_PlaceAt(b, x, y, 0.0f, 0.5f);
    Char_PlayMotion(b, kMotion, 0, 1.0f);
    return b;
  }

  Field() {
    arena.assign(24u << 20, 0);
    Mem_InitPool(&heap, "DRAM", arena.data(), static_cast<u32>(arena.size()), 128, 0);
    Mem_SetCurrentPool(&heap);
    Sys_SetTraceEnabled(false);
    const std::string path = std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso";
    if (!Cdvd_OpenImage(path.c_str())) return;
    IsoCache_Build("cdrom0:\\");
    SkyFS_Init();
    Anim_InitPermanent();
    for (i32 step = 0; (step = Anim_LoadDataStep(step)) != 0;) SkyFS_Drain();
    Anim_InitMatrixStack();
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    Event_Init();

    // The field slots (all active), the on-deck hitter, coaches, umpires.
    for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
      players[slot].character = Figure(12, 10.0f * static_cast<f32>(slot), 5.0f * static_cast<f32>(slot));
      FieldSlot_SetPlayer(slot, &players[slot]);
    }
    onDeck.character = Figure(0, -30.0f, 40.0f);
    const BenchSpot spot{0.0f, 0.0f, static_cast<u16>(kMotion), 0};
    Char_PlaceOnBench(0, &onDeck, Char_GetBenchLine(0), &spot);
    BattingTeam = Team_Get(0);
    for (int i = 0; i < 2; ++i) {
      coaches[i].character = Figure(3, 100.0f, -20.0f);
      BattingTeam->coaches[i] = &coaches[i];
    }
    gUmpires.count = UMP_COUNT;
    for (Umpire& u : gUmpires.umpires) u.character = Figure(27, 120.0f, 100.0f);

    // Both bats out of the hand, the first broken with its piece flying.
    Bat_Init();
    for (int i = 0; i < 2; ++i) {
      DrawSkin_Create(&batSkins[i], Anim_GetHierarchy(ANIM_HIER_BAT), Anim_GetBatBank());
      Bat_Create(&gGameBats[i], &batSkins[i]);
      Bat_ClearInHand(&gGameBats[i]);
    }
    gGameBats[0].batMotion = 205;  // breaks at the tip on a contact of kind 4
    Bat_OnContact(&gGameBats[0], 4);
    gAppDirector.updating = 1;
    Bat_Update(&gGameBats[0], 1.0f / 60.0f);
    Bat_Update(&gGameBats[1], 1.0f / 60.0f);
    gAppDirector.updating = 0;
    failed = "the broken piece";
    if (!Bat_IsBrokenPieceActive()) return;

    // A burst of dust where the ball bounced.
    Particles_InitStep(1);
    gBall.position = Vec3{150.0f, 80.0f, 0.1f};
    gBall.speed = 40.0f;
    Particles_HandleEvent(EVT_BALL_ON_GROUND, 1, 0, nullptr);
    failed = "the burst";
    if (Particles_GetLastBurst()->emitter < 0) return;

    replay.assign(REPLAY_BUFFER_SIZE, 0);
    Main_GetResources()->replayBuffer = replay.data();
    Replay_Clear();
    Replay_StartRecording();
    failed = "the recorder";
    if (!Replay_IsRecording()) return;
    failed = "an actor";
    for (u8 i = 0; i < REPLAY_ACTORS; ++i)
      if (!Replay_GetActorBody(i)) return;
    ok = true;
  }
};

Field& TheField() {
  static Field field;
  return field;
}

void BM_ReplayRecordFrame(benchmark::State& state) {
  Field& field = TheField();
  if (!field.ok) {
    state.SkipWithError((std::string("no field: ") + field.failed).c_str());
    return;
  }
  for (auto _ : state) {
    Replay_RecordFrame();
    benchmark::DoNotOptimize(Replay_GetBuffer()->frameCount);
  }
  const ReplayBuffer* b = Replay_GetBuffer();
  state.counters["brokenFrom"] = b->firstBrokenFrame;
}
BENCHMARK(BM_ReplayRecordFrame)->Unit(benchmark::kMicrosecond);

// A finished recording of 1000 frames and a full log of pick-ups with no
// out near them and fielded balls: every pair search scans the whole log.
void BM_ChooseReplayAfterPlay(benchmark::State& state) {
  Field& field = TheField();
  if (!field.ok) {
    state.SkipWithError((std::string("no field: ") + field.failed).c_str());
    return;
  }
  ActionReplay_Init();
  Replay_StopRecording();
  ReplayBuffer* b = Replay_GetBuffer();
  b->frameCount = 1000;
  for (i32 i = 0; i < 1000; ++i) b->frames[i].frameNumber = i;
  HighlightLog* log = ActionReplay_GetLog();
  log->count = HIGHLIGHT_LOG_SIZE;
  for (i32 i = 0; i < HIGHLIGHT_LOG_SIZE; ++i)
    log->entries[i] = HighlightLogEntry{static_cast<u8>(i % 2 ? HL_ANIM_PICK_UP : HL_BALL_FIELDED), 100 + i, {}, nullptr};
  gGame.stepInProgress = 1;
  for (auto _ : state) {
    ActionReplay_ChooseReplayAfterPlay();
    benchmark::DoNotOptimize(ActionReplay_IsPending());
  }
  gGame.stepInProgress = 0;
  if (ActionReplay_IsPending()) state.SkipWithError("a rule matched");
}
BENCHMARK(BM_ChooseReplayAfterPlay)->Unit(benchmark::kMicrosecond);

// Bat contacts through the bus while recording; the log is emptied as a
// new pitch would each time it fills.
void BM_HighlightListener(benchmark::State& state) {
  Field& field = TheField();
  if (!field.ok) {
    state.SkipWithError((std::string("no field: ") + field.failed).c_str());
    return;
  }
  Event_Init();
  ActionReplay_Init();
  Replay_StartRecording();
  gGame.playState = PLAYSTATE_PITCH_SETUP;
  for (auto _ : state) {
    Event_Post(EVT_BAT_CONTACT, 0, 0);
    if (ActionReplay_GetLog()->count == HIGHLIGHT_LOG_SIZE) ActionReplay_ResetLog();
  }
  gGame.playState = 0;
}
BENCHMARK(BM_HighlightListener)->Unit(benchmark::kNanosecond);

// Needs no field: the script state alone. Each round starts the move
// afresh, so the orbit is turned into a point every time.
void BM_ActionReplayComputeCamera(benchmark::State& state) {
  ReplayScriptState* st = ActionReplay_GetScriptState();
  const ReplayScriptState saved = *st;
  CharBody followed{};
  followed.position[0] = 60.0f;
  followed.position[1] = 70.0f;
  const bool follow = state.range(0) != 0;
  ReplayScriptState start{};
  start.targetFrom[2] = start.targetTo[2] = 3.0f;
  start.eyeFrom[0] = 0.7854f, start.eyeFrom[1] = 0.2618f, start.eyeFrom[2] = 30.0f;
  start.eyeTo[0] = 20.0f, start.eyeTo[1] = 40.0f, start.eyeTo[2] = 8.0f;
  start.eyeToAbsolute = follow ? 0 : 1;
  if (follow) start.eyeTo[0] = 1.5708f, start.eyeTo[1] = 0.2618f, start.eyeTo[2] = 40.0f;
  start.viewFrom = 0.7854f, start.viewTo = 0.5236f;
  start.duration = 200, start.elapsed = 80, start.remaining = 120;
  start.keyEndFrame = 300, start.currentFrame = 80;
  start.anchorOffset[0] = start.anchorOffset[1] = 0.625f;
  start.cameraMode = follow ? 2 : 0;
  start.followed = &followed;
  Vec3 eye{}, target{};
  f32 view = 0.0f;
  for (auto _ : state) {
    *st = start;
    ActionReplay_ComputeCamera(&eye, &target, &view);
    benchmark::DoNotOptimize(eye);
    benchmark::DoNotOptimize(target);
    benchmark::DoNotOptimize(view);
  }
  *st = saved;
}
BENCHMARK(BM_ActionReplayComputeCamera)->Arg(0)->Arg(1)->Unit(benchmark::kNanosecond);
// A resident motion of the sample bank other than kMotion.
i32 OtherMotion() {
  for (i32 m = 1; m < ANIM_BODY_MOTION_COUNT; ++m)
    if (m != kMotion && Anim_GetHeader(Anim_GetBodyBank(), m, 0)) return m;
  return 0;
}

void PoseAt(f32 position) {
  Replay_SetPlaybackPosition(position);
  gAppDirector.updating = 1;
  Replay_UpdateMode(0, 0, 0.0f);
  gAppDirector.updating = 0;
}

// 3000 frames recorded (the ring holds 1500-2999), each the field's frame:
// every actor half-way through a blend into kMotion, out of another motion
// played only at the ring's first frame; a burst in every frame.
void BM_ReplayUpdateModeFullRing(benchmark::State& state) {
  Field& field = TheField();
  if (!field.ok) {
    state.SkipWithError((std::string("no field: ") + field.failed).c_str());
    return;
  }
  const i32 before = OtherMotion();
  ReplayBuffer* b = Replay_GetBuffer();
  b->frameCount = 0;
  Replay_RecordFrame();
  const ReplayFrame proto = b->frames[0];
  constexpr i32 kFrames = 3000;
  for (i32 k = 0; k < kFrames; ++k) {
    ReplayFrame& f = b->frames[k % REPLAY_RING_FRAMES];
    f = proto;
    f.frameNumber = k;
    const u32 motion = static_cast<u32>(k == kFrames - REPLAY_RING_FRAMES ? before : kMotion);
    for (ReplayActorSample& a : f.actors)
      a.anim = motion | (2000u << REPLAY_ANIM_TIME_SHIFT) | (128u << REPLAY_ANIM_BLEND_SHIFT);
    f.burst.kind = 0;
  }
  b->frameCount = kFrames;
  gReplayPlayback.firstFrame = Replay_GetFirstFrame();
  gReplayPlayback.lastFrame = Replay_GetLastFrame();
  gReplayPlayback.swingFrame = -1;
  u16 found = 0;
  if (Replay_FindPreviousMotion(0, kFrames - 2, kMotion, &found) != kFrames - REPLAY_RING_FRAMES || found != before) {
    state.SkipWithError("the previous motion is not at the ring's start");
    return;
  }
  for (auto _ : state) {
    PoseAt(static_cast<f32>(kFrames) - 1.5f);
    benchmark::DoNotOptimize(gBall.position);
  }
  state.counters["live dust"] = Particles_GetBuiltIn(0) ? Particles_GetBuiltIn(0)->liveCount : 0;
}
BENCHMARK(BM_ReplayUpdateModeFullRing)->Unit(benchmark::kMicrosecond);

// A play of 7 s recorded from the field (nobody blending), three bursts,
// posed half-way between two frames in its middle.
void BM_ReplayUpdateModeRecordedPlay(benchmark::State& state) {
  Field& field = TheField();
  if (!field.ok) {
    state.SkipWithError((std::string("no field: ") + field.failed).c_str());
    return;
  }
  ReplayBuffer* b = Replay_GetBuffer();
  b->frameCount = 0;
  constexpr i32 kFrames = 420;
  for (i32 k = 0; k < kFrames; ++k) {
    Replay_RecordFrame();
    ReplayFrame& f = b->frames[k];
    if (k != 100 && k != 180 && k != 250) f.burst.kind = -1;
  }
  gReplayPlayback.firstFrame = Replay_GetFirstFrame();
  gReplayPlayback.lastFrame = Replay_GetLastFrame();
  gReplayPlayback.swingFrame = -1;
  for (auto _ : state) {
    PoseAt(300.5f);
    benchmark::DoNotOptimize(gBall.position);
  }
}
BENCHMARK(BM_ReplayUpdateModeRecordedPlay)->Unit(benchmark::kMicrosecond);

}  // namespace
