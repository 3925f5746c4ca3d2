// The simulation step's own machinery: Game_Step over the stand-ins of the
// subsystems it drives, in the state a game waits in for a pitch (the
// budget for a whole step at 200 times real time is 83 us; the machinery
// should stay within 2 us of it); and whole CPU games with the sound
// system running into the null sink, with the sound's share of the time.
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "base/event.h"
#include "platform/audioout.h"
#include "base/mem.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "core/ps2main.h"
#include "core/testhooks.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/gameblock.h"
#include "platform/cdvd.h"
#include "platform/clock.h"
#include "platform/sys.h"

static void BM_Game_Step(benchmark::State& state) {
  // The set-up allocates (the view's matrices) from the current pool, as
  // in the game, where the game heap is current.
  static constexpr u32 kHeapSize = 4u << 20;
  static std::vector<u8> heap(kHeapSize);
  static MemPool pool;
  Mem_InitPool(&pool, "GameBench", heap.data(), kHeapSize, 128, 0);
  Mem_SetCurrentPool(&pool);
  Event_Init();
  GameSettings* settings = Shell_GetGameSettings();
  *settings = GameSettings{};
  auto* options = reinterpret_cast<GameOptions*>(Pregame_GetSettings() + GAMEOPTIONS_PREGAME_OFFSET);
  Game_SetupStep(settings, options, 0);
  AppDir_Construct(&gAppDirector, gAppModes);
  gAppDirector.current = APPDIR_MODE_GAME;
  Game_RequestPlayState(PLAYSTATE_PITCH_SETUP);
  for (auto _ : state) {
    Game_Step(0, APPDIR_MODE_GAME, APPDIR_STEP_SECONDS);
    StandIn_ClearLog();
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(gGame.stepCounter);
  Mem_SetCurrentPool(nullptr);
}
BENCHMARK(BM_Game_Step);

static void BM_Game_ComputeDigest(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(Game_ComputeDigest());
}
BENCHMARK(BM_Game_ComputeDigest);

// The sound's time in a whole game. The bench is linked with the linker's
// --wrap on the sound system's three doors from the game (bench/
// CMakeLists.txt): its per-step update, the sound library's server step
// and the bus registration, which hands out a timed stand-in for the
// callback of each listener named "Audio" (the director and the
// positioned sounds). The outermost of these nested calls is timed.
namespace {

std::chrono::steady_clock::duration sSoundTime{};
int sSoundDepth = 0;

struct SoundTimer {
  std::chrono::steady_clock::time_point start;
  SoundTimer() {
    if (sSoundDepth++ == 0) start = std::chrono::steady_clock::now();
  }
  ~SoundTimer() {
    if (--sSoundDepth == 0) sSoundTime += std::chrono::steady_clock::now() - start;
  }
  SoundTimer(const SoundTimer&) = delete;
  SoundTimer& operator=(const SoundTimer&) = delete;
};

constexpr int kTimedListeners = 4;
EventCallback sSoundListeners[kTimedListeners];
int sSoundListenerCount = 0;

template <int N>
void TimedListener(const EventMessage* message) {
  SoundTimer timer;
  sSoundListeners[N](message);
}
constexpr EventCallback kTimedListener[kTimedListeners] = {TimedListener<0>, TimedListener<1>, TimedListener<2>,
                                                           TimedListener<3>};

}  // namespace

void RealAudioUpdate(float dt) __asm__("__real__Z12Audio_Updatef");
void RealServerStep() __asm__("__real__Z16SOUND_ServerStepv");
int RealRegisterListener(EventListener* listener, const char* name, EventCallback callback, const u8* codes) __asm__(
    "__real__Z22Event_RegisterListenerP13EventListenerPKcPFvPK12EventMessageEPKh");
void TimedAudioUpdate(float dt) __asm__("__wrap__Z12Audio_Updatef");
void TimedServerStep() __asm__("__wrap__Z16SOUND_ServerStepv");
int TimedRegisterListener(EventListener* listener, const char* name, EventCallback callback, const u8* codes) __asm__(
    "__wrap__Z22Event_RegisterListenerP13EventListenerPKcPFvPK12EventMessageEPKh");

void TimedAudioUpdate(float dt) {
  SoundTimer timer;
  RealAudioUpdate(dt);
}

void TimedServerStep() {
  SoundTimer timer;
  RealServerStep();
}

int TimedRegisterListener(EventListener* listener, const char* name, EventCallback callback, const u8* codes) {
  if (codes && callback && name && std::strcmp(name, "Audio") == 0) {
    int k = 0;
    while (k < sSoundListenerCount && sSoundListeners[k] != callback) ++k;
    if (k == sSoundListenerCount && k < kTimedListeners) sSoundListeners[sSoundListenerCount++] = callback;
    if (k < kTimedListeners) callback = kTimedListener[k];
  }
  return RealRegisterListener(listener, name, callback, codes);
}

// Whole nine-inning CPU-vs-CPU games in process, as `vardle --headless`
// plays them with the game-start test hook: game k seeded k (the clubs
// rotating), on the sample disc, one core. Reports the wall seconds per
// game and the simulated game time (60 steps a second) over the wall time:
// the bar is 200 times real time, the goal 1,000. The sound system runs as
// in `vardle --headless`, into the null sink; its share of the wall time
// and its time per game step are reported.
//
// The program runs once a process (it takes its game heap and registers
// its plugins for the process's life), so each run plays in a child forked
// from the bench before any game ran, and sends its figures back through a
// pipe: --benchmark_repetitions=N gives N runs in one command.
namespace {

struct RunFigures {
  double seconds = 0.0, cpuSeconds = 0.0, soundSeconds = 0.0;
  i64 steps = 0;
  i32 status = -1;
};

RunFigures PlayInChild(const char* games) {
  RunFigures figures;
  int fds[2];
  if (pipe(fds) != 0) return figures;
  const pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return figures;
  }
  if (child == 0) {
    close(fds[0]);
    setenv("VARDLE_TEST_START_GAME", "1", 1);
    setenv("VARDLE_TEST_GAME_STEPS", "600000", 1);
    setenv("VARDLE_TEST_GAMES", games, 1);
    HostOptions options;
    options.headless = true;
    options.discPath = VARDLE_BINARY_DIR "/disc/vardle.iso";
    Host_SetOptions(options);
    Clock_SetVirtual(true);
    Cdvd_SetWorkerMode(0);
    AudioOut_OpenNull();
    static char kName[] = "vardle";
    char* argv[] = {kName, nullptr};
    RunFigures out;
    const auto start = std::chrono::steady_clock::now();
    const std::clock_t cpuStart = std::clock();
    out.status = Ps2Main_Main(1, argv);
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.cpuSeconds = static_cast<double>(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    out.soundSeconds = std::chrono::duration<double>(sSoundTime).count();
    out.steps = static_cast<i64>(TestHooks_GetGameStepsPlayed());
    const ssize_t written = write(fds[1], &out, sizeof out);
    _exit(written == static_cast<ssize_t>(sizeof out) ? 0 : 1);
  }
  close(fds[1]);
  RunFigures in;
  const ssize_t got = read(fds[0], &in, sizeof in);
  close(fds[0]);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  if (got == static_cast<ssize_t>(sizeof in) && WIFEXITED(waitStatus) && WEXITSTATUS(waitStatus) == 0) figures = in;
  return figures;
}

}  // namespace

static void BM_WholeGame(benchmark::State& state) {
  const int games = static_cast<int>(state.range(0));
  const std::string count = std::to_string(games);
  RunFigures run;
  for (auto _ : state) {
    // One iteration plays every game, in its own process.
    run = PlayInChild(count.c_str());
    state.SetIterationTime(run.seconds);
    if (run.status != 0) state.SkipWithError("the program did not end in order");
  }
  const double simulated = static_cast<double>(run.steps) / 60.0;
  state.counters["wall_s_per_game"] = run.seconds / games;
  state.counters["game_min_per_game"] = simulated / 60.0 / games;
  state.counters["sim_over_wall"] = run.seconds > 0.0 ? simulated / run.seconds : 0.0;
  // On a shared machine the processor time is the steadier measure.
  state.counters["sim_over_cpu"] = run.cpuSeconds > 0.0 ? simulated / run.cpuSeconds : 0.0;
  state.counters["sound_share"] = run.seconds > 0.0 ? run.soundSeconds / run.seconds : 0.0;
  state.counters["sound_us_per_step"] = run.steps > 0 ? 1e6 * run.soundSeconds / static_cast<double>(run.steps) : 0.0;
}
// The child's own wall time is the iteration's (the bench's process only
// waits for it).
BENCHMARK(BM_WholeGame)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseManualTime();
