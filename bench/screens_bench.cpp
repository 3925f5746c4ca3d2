// The front end's screens through the real runtime, headless, one core:
// the whole program plays an input script on the sample disc, and the
// screen's frame (Screen_Update: the screen messages to the handlers and
// every text and clip request of the draw walk, with the text layout) is
// timed on the frames a given menu is current.
//   - PreGameSub2_Menu: two controllers on the team select's two sides
//     open the two-team lineup screen (four lists); target <= 1 ms a frame.
//   - BoxScore2_Menu page 1 (the visitors' batting): a one-inning game of
//     two computer sides ends on the box score, which R1 turns to page 1;
//     target <= 0.5 ms a frame. A first run finds the step the box score
//     shows at, the second presses R1 a second later and times the page.
//   - The scripted exhibition (tests/exhibition_input.txt), headless:
//     its wall time; target <= 60 s.
// Each run is a child process forked before any game ran (the program
// runs once a process), reporting back through a pipe. The timer wraps
// Screen_Update with the linker's --wrap (bench/CMakeLists.txt).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

#include "core/ps2main.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "platform/audioout.h"
#include "platform/cdvd.h"
#include "platform/clock.h"
#include "platform/inputscript.h"
#include "platform/sys.h"
#include "screens/listview.h"

int RealScreenUpdate(f32 dt) __asm__("__real__Z13Screen_Updatef");
int TimedScreenUpdate(f32 dt) __asm__("__wrap__Z13Screen_Updatef");

namespace {

constexpr int kMaxFrames = 4096;

// What a child measures: the menu (and box-score page, -1 any) whose frames
// are timed, and the first step that menu was current at.
u16 sMenu = 0;
i32 sPage = -1;
struct Figures {
  i32 status = -1;
  i32 frames = 0;
  i32 firstStep = -1;
  double seconds = 0.0;
  double frameSeconds[kMaxFrames] = {};
};
Figures sOut;

bool Measured() {
  if (Screen_GetCurrentMenu() != sMenu || sMenu == 0) return false;
  if (sPage < 0) return true;
  const ListSlot* slot = ListView_GetSlot(0);
  return slot && slot->page == sPage;
}

}  // namespace

int TimedScreenUpdate(f32 dt) {
  const bool timed = Measured();
  if (timed && sOut.firstStep < 0) sOut.firstStep = static_cast<i32>(Input_GetStep());
  const auto start = std::chrono::steady_clock::now();
  const int result = RealScreenUpdate(dt);
  if (timed && sOut.frames < kMaxFrames)
    sOut.frameSeconds[sOut.frames++] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  return result;
}

namespace {

std::string WriteScript(const std::string& name, const std::string& text) {
  const std::string path = "/tmp/vardle_screens_bench_" + std::to_string(getpid()) + "_" + name + ".txt";
  if (FILE* f = std::fopen(path.c_str(), "w")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  return path;
}

// Pad 0's press at a frame, let go two frames later.
std::string Press(int frame, const char* buttons, int port = 0) {
  const std::string p = std::to_string(port);
  return std::to_string(frame) + " pad " + p + " analog " + buttons + "\n" + std::to_string(frame + 2) + " pad " + p +
         " analog\n";
}

// The title to the team select (traced at step 736), as the exhibition script.
std::string ToTeamSelect() {
  return "vardle-input 1\n0 seed 85\n0 pad 0 analog\n0 pad 1 analog\n" + Press(560, "start") + Press(620, "down") +
         Press(630, "down") + Press(650, "cross") + Press(700, "down") + Press(710, "down") + Press(730, "cross");
}

Figures RunChild(const std::string& script, int frames, u16 menu, i32 page) {
  Figures figures;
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
    sMenu = menu;
    sPage = page;
    HostOptions options;
    options.headless = true;
    options.discPath = VARDLE_BINARY_DIR "/disc/vardle.iso";
    options.inputPath = script.c_str();
    options.frames = frames;
    Host_SetOptions(options);
    Clock_SetVirtual(true);
    Cdvd_SetWorkerMode(0);
    AudioOut_OpenNull();
    static char kName[] = "vardle";
    char* argv[] = {kName, nullptr};
    const auto start = std::chrono::steady_clock::now();
    sOut.status = Ps2Main_Main(1, argv);
    sOut.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const char* at = reinterpret_cast<const char*>(&sOut);
    size_t left = sizeof sOut;
    while (left > 0) {
      const ssize_t n = write(fds[1], at, left);
      if (n <= 0) _exit(1);
      at += n;
      left -= static_cast<size_t>(n);
    }
    _exit(0);
  }
  close(fds[1]);
  char* at = reinterpret_cast<char*>(&figures);
  size_t left = sizeof figures;
  while (left > 0) {
    const ssize_t n = read(fds[0], at, left);
    if (n <= 0) break;
    at += n;
    left -= static_cast<size_t>(n);
  }
  close(fds[0]);
  int waitStatus = 0;
  waitpid(child, &waitStatus, 0);
  if (left != 0 || !WIFEXITED(waitStatus) || WEXITSTATUS(waitStatus) != 0) figures.status = -1;
  return figures;
}

void Report(benchmark::State& state, const Figures& f) {
  if (f.status != 0 || f.frames == 0) {
    state.SkipWithError("the run did not reach the timed menu or did not end in order");
    return;
  }
  std::vector<double> t(f.frameSeconds, f.frameSeconds + f.frames);
  std::sort(t.begin(), t.end());
  state.counters["frames"] = f.frames;
  state.counters["median_ms"] = 1e3 * t[t.size() / 2];
  state.counters["p90_ms"] = 1e3 * t[t.size() * 9 / 10];
  state.counters["max_ms"] = 1e3 * t.back();
}

void BM_PreGameSub2Frame(benchmark::State& state) {
  // Pad 0 to the away side, pad 1 to the home side, pad 0 advances: the
  // two-team lineup screen, then 600 frames on it.
  const std::string script = WriteScript("lineups", ToTeamSelect() + Press(800, "left") + Press(810, "right", 1) +
                                                        Press(860, "cross"));
  Figures f;
  for (auto _ : state) {
    f = RunChild(script, 1500, SYM_PreGameSub2_Menu, -1);
    state.SetIterationTime(f.seconds);
  }
  std::remove(script.c_str());
  Report(state, f);
}
BENCHMARK(BM_PreGameSub2Frame)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void BM_BoxScorePage1Frame(benchmark::State& state) {
  // No controller on a side: the team select's advance starts a game of
  // two computer sides, one inning long (the settings' Length Of Game
  // stepped from 9 to 1); cross ends the loading wait.
  std::string game = ToTeamSelect() + Press(900, "square") + Press(960, "down");
  for (int i = 0; i < 8; ++i) game += Press(972 + 12 * i, "left");
  game += Press(1100, "triangle") + Press(1170, "cross") + Press(1840, "cross");
  Figures f;
  for (auto _ : state) {
    const std::string first = WriteScript("game", game);
    const Figures shown = RunChild(first, 200000, SYM_BoxScore2_Menu, -1);
    std::remove(first.c_str());
    if (shown.firstStep < 0) break;
    const std::string second = WriteScript("page", game + Press(shown.firstStep + 60, "r1"));
    f = RunChild(second, shown.firstStep + 360, SYM_BoxScore2_Menu, 1);
    std::remove(second.c_str());
    state.SetIterationTime(shown.seconds + f.seconds);
  }
  Report(state, f);
}
BENCHMARK(BM_BoxScorePage1Frame)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// The frames the exhibition's test runs its script for (tests/CMakeLists.txt).
constexpr int kExhibitionFrames = 14100;

void BM_ScriptedExhibition(benchmark::State& state) {
  Figures f;
  for (auto _ : state) {
    f = RunChild(VARDLE_SOURCE_DIR "/tests/exhibition_input.txt", kExhibitionFrames, SYM_HUD_Menu, -1);
    state.SetIterationTime(f.seconds);
  }
  if (f.status != 0) state.SkipWithError("the exhibition did not end in order");
  state.counters["wall_s"] = f.seconds;
}
BENCHMARK(BM_ScriptedExhibition)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

}  // namespace
