// The game camera's subject mode: one GameCam_Update in mode 16 following
// a running batter-runner, with the head query that rebuilds his stale
// draw-skin (update-on-query), over a field of 13 animated figures. Target:
// 20 us a step on one core. The step's figure reset that makes the skin
// stale again is timed on its own beside it, to be subtracted.
//
// The game camera's per-step cost over a batted-ball play: one
// GameCam_Update per iteration, through a scripted play whose phases set
// the play state, the ball and the throw as a real play does and start
// modes 1 to 13 (the behaviours hand over among themselves in between), on
// the Riverside ballpark. With the render placement (a kit camera in
// render-camera holder 0) and without it (the holder empty, so the update
// runs the behaviour only); and the foul-into-the-stands test.
//
// The instant replay's free camera (mode 24): one GameCam_Update with its
// wall queries (the target's and the eye's spheres against the Riverside
// ballpark's collision world) and the lock-on's scan of the field slots;
// at rest in the infield, and driven into the stands along the third-base
// side, where every update pushes the target off the wall. Target: 20 us
// an update on one core.
//
// Run on one core in Release, e.g.
//   taskset -c 5 build-release/bench/camera_bench --benchmark_repetitions=10
//   --benchmark_report_aggregates_only=true

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "anim/anim.h"
#include "anim/animdata.h"
#include "animbuild/animbuild.h"
#include "body_list.h"
#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "input/pad.h"
#include "live_play.h"
#include "parkbuild.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_collision.h"
#include "render/render.h"
#include "render/stadium.h"

namespace {

struct Scene {
  BenchBodyBank body;
  std::vector<std::unique_ptr<CharBody>> bodies;
  LivePlay play;
  bool ok = false;

  Scene() {
    std::vector<AnimBuildMotion> sources;
    AnimBuildMotion m = AnimBuild_SyntheticMotion(300, 61, 121, 2);
    m.flags = ANIM_PLAY_LOOP;
    sources.push_back(m);
    if (!body.Install(sources)) return;
    Anim_InitMatrixStack();
    Anim_InitInGame(ANIM_GAME_HEAP_SIZE, ANIM_GAME_BUFFER_SIZE);
    static constexpr f32 kSpots[FIELDSLOT_COUNT][2] = {
        {42.78f, 42.78f}, {-3.0f, -3.0f}, {94.0f, 12.0f}, {98.0f, 78.0f}, {12.0f, 94.0f}, {82.0f, 102.0f},
        {90.0f, 250.0f},  {220.0f, 220.0f}, {250.0f, 90.0f}, {40.0f, 2.0f}, {92.0f, 30.0f}, {60.0f, 92.0f},
        {2.0f, 50.0f}};
    play.Seat(kSpots);
    for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
      bodies.push_back(std::make_unique<CharBody>());
      CharBody* b = bodies.back().get();
      Char_Create(b, 1, &play.players[slot], nullptr, 1.0f);
      Char_SetState(b, slot == FIELDSLOT_BATTER ? 19 : 12);  // the batter-runner runs
      Char_PlaceAt(b, kSpots[slot][0], kSpots[slot][1], 0.0f, 0.0f);
      Char_PlayMotion(b, 0, 0, 1.0f);
      play.players[slot].character = b;
    }
    ok = true;
  }
};

Scene& TheScene() {
  static Scene s;
  return s;
}

// The figures' per-step reset: bone caches cleared, draw-skins stale.
void StaleFigures() {
  Char_ClearBoneCaches();
  Char_ResetAll();
}

void BM_GameCamSubjectFollow(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("bank not built");
    return;
  }
  gAppDirector.updating = 1;
  GameCam_Init(1.0f, 4000.0f);
  gGame.playState = 18;
  gGame.timeScale = gGame.targetTimeScale = 1.0f;
  gBall.position = Vec3{120.0f, 150.0f, 20.0f};
  GameCam_SetMode(GAMECAM_SUBJECT_FOLLOW);
  gGameCam.subject = &s.play.players[FIELDSLOT_BATTER];
  for (int i = 0; i < 120; ++i) {  // the eye closes in on his head
    StaleFigures();
    GameCam_Update();
  }
  Player* runner = &s.play.players[FIELDSLOT_BATTER];
  if (GameCam_GetMode() != GAMECAM_SUBJECT_FOLLOW || gGameCam.subject != runner) {
    state.SkipWithError("the view does not follow the runner");
    return;
  }
  for (auto _ : state) {
    StaleFigures();
    GameCam_Update();
    benchmark::DoNotOptimize(gGameCam.camera.eye.x);
  }
  GameCam_ResetSubject();
  gAppDirector.updating = 0;
}
BENCHMARK(BM_GameCamSubjectFollow)->Unit(benchmark::kMicrosecond);

void BM_GameCamSubjectStaleFiguresOnly(benchmark::State& state) {
  Scene& s = TheScene();
  if (!s.ok) {
    state.SkipWithError("bank not built");
    return;
  }
  gAppDirector.updating = 1;
  for (auto _ : state) {
    StaleFigures();
    benchmark::DoNotOptimize(s.bodies[0]->position[0]);
  }
  gAppDirector.updating = 0;
}
BENCHMARK(BM_GameCamSubjectStaleFiguresOnly)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

KitWorld* Riverside() {
  static KitWorld* world = [] {
    ParkSpec spec;
    ParkMesh mesh;
    std::string error;
    if (!ParkBuild_ReadFile(std::string(VARDLE_SOURCE_DIR) + "/data/ballpark/riverside.park", &spec, &error) ||
        !ParkBuild_Generate(spec, 0.0f, &mesh, &error))
      return static_cast<KitWorld*>(nullptr);
    return ParkBuild_MakeWorld(mesh);
  }();
  return world;
}

// One step of the script: the play as the camera reads it.
struct Frame {
  u8 state;
  u8 previous;
  i32 startMode;   // 0: the camera goes on in its own mode
  Vec3 ball;
  Vec3 velocity;
  u8 ballState;
  i32 holder;      // field slot, -1 none
  i32 fielder;     // the ball fielder's field slot, -1 none
  u8 throwBase;
};

// The nine fielders, the batter and a runner on first (ft).
constexpr f32 kSpots[FIELDSLOT_COUNT][2] = {
    {42.78f, 42.78f}, {-3.0f, -3.0f}, {94.0f, 12.0f},  {98.0f, 78.0f},  {12.0f, 94.0f},  {82.0f, 102.0f}, {90.0f, 250.0f},
    {220.0f, 220.0f}, {250.0f, 90.0f}, {30.0f, 2.0f}, {95.0f, 5.0f}, {9000.0f, 9000.0f}, {9000.0f, 9000.0f}};

// A seeded batted ball toward the shortstop and the outfield behind him,
// then the plays that follow it: the ball fielded, thrown to first and
// held; a steal throw, a pick-off and the dead ball.
std::vector<Frame> MakeScript(u32 seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<f32> unit(0.0f, 1.0f);
  Ball ball{};
  Ball_Reset(&ball);
  Ball_SetState(&ball, BALL_STATE_IN_FLIGHT);
  ball.position = {0.0f, 0.0f, 3.0f};
  ball.liftFactor = 1.0f;
  const f32 speed = 120.0f + 30.0f * unit(random);
  const f32 elevation = (10.0f + 30.0f * unit(random)) * GAMECAM_DEG;
  const f32 heading = (40.0f + 20.0f * unit(random)) * GAMECAM_DEG;
  Ball_SetVelocity(&ball,
                   {speed * std::cos(elevation) * std::cos(heading), speed * std::cos(elevation) * std::sin(heading),
                    speed * std::sin(elevation)},
                   0);
  std::vector<Frame> script;
  auto add = [&](u8 state, u8 previous, i32 mode, int frames, i32 holder, i32 fielder, u8 throwBase) {
    for (int i = 0; i < frames; ++i) {
      if (ball.state == BALL_STATE_IN_FLIGHT && ball.position.z > 0.0f) Ball_Integrate(&ball, 0, 1, 0, 1.0f / 60.0f);
      script.push_back(Frame{state, previous, i == 0 ? mode : 0, ball.position, ball.velocity, ball.state, holder,
                             fielder, throwBase});
    }
  };
  add(PLAYSTATE_PITCH_SETUP, PLAYSTATE_RESET, GAMECAM_PITCH, 60, FIELDSLOT_PITCHER, -1, 0);
  add(PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_PITCH_RESULT, GAMECAM_BATTED_BALL, 60, -1, FIELDSLOT_SHORTSTOP, 0);
  add(PLAYSTATE_BALL_IN_FLIGHT, PLAYSTATE_PITCH_RESULT, GAMECAM_HOME_RUN, 30, -1, FIELDSLOT_SHORTSTOP, 0);
  add(PLAYSTATE_LANDED_FAIR, PLAYSTATE_BALL_IN_FLIGHT, GAMECAM_GROUND_BALL, 60, -1, FIELDSLOT_SHORTSTOP, 0);
  ball.state = BALL_STATE_HELD;
  add(PLAYSTATE_BALL_HELD, PLAYSTATE_LANDED_FAIR, GAMECAM_FIELDING, 40, FIELDSLOT_SHORTSTOP, FIELDSLOT_SHORTSTOP, 0);
  add(PLAYSTATE_BALL_HELD, PLAYSTATE_LANDED_FAIR, GAMECAM_THROW, 10, FIELDSLOT_SHORTSTOP, FIELDSLOT_SHORTSTOP, 1);
  ball.state = BALL_STATE_IN_FLIGHT;
  ball.position = {82.0f, 102.0f, 6.0f};
  Ball_SetVelocity(&ball, {5.0f, -110.0f, 8.0f}, 0);
  add(PLAYSTATE_THROW, PLAYSTATE_BALL_HELD, GAMECAM_BALL_ARRIVAL, 50, FIELDSLOT_SHORTSTOP, -1, 1);
  add(PLAYSTATE_THROW, PLAYSTATE_BALL_HELD, GAMECAM_PLAY_AT_FIRST, 30, FIELDSLOT_SHORTSTOP, -1, 1);
  ball.state = BALL_STATE_HELD;
  add(PLAYSTATE_BALL_HELD, PLAYSTATE_PITCH_RESULT, GAMECAM_CATCHER_PLAY, 30, FIELDSLOT_CATCHER, FIELDSLOT_CATCHER, 0);
  add(PLAYSTATE_BALL_HELD, PLAYSTATE_THROW, GAMECAM_STEAL, 40, FIELDSLOT_CATCHER, FIELDSLOT_SECOND_BASE, 2);
  add(PLAYSTATE_PICKOFF, PLAYSTATE_PITCHER_SET, GAMECAM_PICKOFF, 40, FIELDSLOT_PITCHER, FIELDSLOT_FIRST_BASE, 1);
  ball.state = BALL_STATE_DEAD;
  add(PLAYSTATE_BALL_LOOSE, PLAYSTATE_THROW, GAMECAM_PLAY_OVER, 40, -1, -1, 0);
  return script;
}

struct World {
  LivePlay play;
  GameTeam* teams[2] = {};
  std::vector<Frame> script;
  size_t next = 0;

  World() {
    Stadium_InitWorldFrom(Riverside());
    play.Seat(kSpots);
    for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
      play.bodies[slot].actionState = slot <= FIELDSLOT_RUNNER_FIRST ? 12 : 0;
      play.bodies[slot].active = play.bodies[slot].actionState != 0;
    }
    // Runner on first stealing toward second.
    PlayerBaserunner& r = play.runners[FIELDSLOT_RUNNER_FIRST];
    r.stealFlags[0] = 1;
    r.baseOn = 0;
    r.lastBase = 1;
    r.runningTo = 2;
    play.runners[FIELDSLOT_BATTER].runTarget = 1;
    gGame = GameBlock{};
    gGame.stepLength = 1.0f / 60.0f;
    gGame.fullStep = 1;
    gPlayState = PlayState{};
    gBall = Ball{};
    Ball_Reset(&gBall);
    Game_SeedRandom(7);
    script = MakeScript(2026);
    for (BallEvent& e : gBallEvents) e = BallEvent{};
    gBallEvents[BALL_EVENT_LANDING].state = BALL_EVENT_EXACT;
    gBallEvents[BALL_EVENT_LANDING].point = {150.0f, 160.0f, 0.0f};
    GameCam_ResetBroadcast();
    GameCam_SetMode(GAMECAM_NONE);
    Camera_Set(GameCam_GetCamera(), Vec3{-18.0f, -18.0f, 6.5f}, Vec3{42.0f, 42.0f, 5.5f}, 0.0f, 0.8726646f);
  }
  ~World() {
    Stadium_InitWorldFrom(nullptr);
    FieldSlot_ClearAll();
    gBall = Ball{};
    Ball_Reset(&gBall);
  }

  // The next step of the play, as the play layer leaves it for the camera.
  void Apply() {
    const Frame& f = script[next];
    next = next + 1 < script.size() ? next + 1 : 0;
    if (f.state != gGame.playState) {
      gGame.previousPlayState = f.previous;
      gGame.playState = f.state;
      gGame.timeInState = 0.0f;
    } else {
      gGame.timeInState += gGame.stepLength;
    }
    gBall.state = f.ballState;
    gBall.position = f.ball;
    gBall.velocity = f.velocity;
    gBall.horizontalSpeed = std::hypot(f.velocity.x, f.velocity.y);
    gBall.holder = f.holder >= 0 ? &play.players[f.holder] : nullptr;
    gPlayState.ballFielder = static_cast<i8>(f.fielder);
    gPlayState.throwTargetBase = f.throwBase;
    if (f.startMode) GameCam_SetMode(f.startMode);
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
  }
};

void BM_GameCamUpdate(benchmark::State& state) {
  World world;
  KitCamera* camera = nullptr;
  KitFrame* frame = nullptr;
  if (state.range(0)) {
    camera = Kit_CameraCreate();
    frame = Kit_FrameCreate();
    Kit_CameraSetFrame(camera, frame);
  }
  Render_SetCameraHolder(0, camera);
  std::vector<i64> modeSteps(GAMECAM_REPLAY_SCRIPT + 1, 0);
  for (auto _ : state) {
    world.Apply();
    modeSteps[static_cast<size_t>(gGameCam.mode)] += 1;  // the mode whose behaviour runs
    GameCam_Update();
    benchmark::DoNotOptimize(gGameCam.camera.eye);
  }
  Render_SetCameraHolder(0, nullptr);
  if (camera) {
    Kit_CameraDestroy(camera);
    Kit_FrameDestroy(frame);
  }
  int modes = 0;
  for (i32 m = 1; m <= GAMECAM_FIELDER_HIGH; ++m) modes += modeSteps[static_cast<size_t>(m)] != 0;
  state.counters["modes_run"] = modes;
  state.counters["script_steps"] = static_cast<f64>(world.script.size());
}
BENCHMARK(BM_GameCamUpdate)->ArgName("render_placement")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The eight ground probes of a foul whose low point lies in the stands
// (every probe runs).
void BM_IsFoulIntoStands(benchmark::State& state) {
  World world;
  // The predicted low point of a foul, 120 ft behind the third-base line's
  // extension: no probe finds field ground, so all eight run.
  gBallEvents[BALL_EVENT_BELOW_4FT].state = BALL_EVENT_EXACT;
  gBallEvents[BALL_EVENT_BELOW_4FT].point = {-120.0f, 60.0f, 4.0f};
  int into = 0;
  for (auto _ : state) {
    into = GameCam_IsFoulIntoStands();
    benchmark::DoNotOptimize(into);
  }
  state.counters["into_stands"] = into;
}
BENCHMARK(BM_IsFoulIntoStands)->Unit(benchmark::kMicrosecond);

// The free replay camera, at rest (0) or pushed along the stands (1).
void BM_GameCamReplayFree(benchmark::State& state) {
  World world;
  gBall.position = Vec3{9000.0f, 9000.0f, 0.0f};  // out of the lock-on's reach
  PadInput& pad = Pad_GetSlot(0)->latched;        // the controlling pad
  pad = PadInput{};
  GameCam_SetMode(GAMECAM_REPLAY_FREE);
  GameCam_Update();
  const Vec3 start = gGameCam.camera.target;
  constexpr int kDrive = 400;
  if (state.range(0)) {
    pad.held[PAD_BUTTON_RIGHT] = 1;  // sideways toward the third-base stands, away from every fielder
    for (int i = 0; i < kDrive; ++i) GameCam_Update();
    if (Vec3_Distance(gGameCam.camera.target, start) > kDrive - 10.0f) {
      pad = PadInput{};
      state.SkipWithError("the target never met a wall");
      return;
    }
  }
  for (auto _ : state) {
    GameCam_Update();
    benchmark::DoNotOptimize(gGameCam.camera.eye);
  }
  state.counters["target_x"] = gGameCam.camera.target.x;
  state.counters["target_y"] = gGameCam.camera.target.y;
  pad = PadInput{};
  GameCam_SetMode(GAMECAM_NONE);
}
BENCHMARK(BM_GameCamReplayFree)->ArgName("against_wall")->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
