// The general manager's desk on a franchise of the sample league: one
// frame of the first team budget page (the breakdown under the cursor
// computed again, the pie's slices with their 15-degree images, the six
// swatches and labels) and a coach report. Targets on one core: the page's
// frame at most 1 ms, Staff_ReportText at most 50 us.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "franchise/autopilot.h"
#include "franchise/budget_pages.h"
#include "franchise/coach_reports.h"
#include "franchise/staff.h"
#include "frontend/movie.h"
#include "leaguegen.h"
#include "season_driver.h"

namespace {

std::string Read(const char* name) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/league/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void NewFranchise() {
  SeasonDriver_NewSeason(1);
  static std::vector<u8> image;
  if (image.empty()) {
    std::string error;
    LeagueGen_BuildCoachDB(Read("coaches.ini"), Read("first_names.txt"), Read("last_names.txt"), &image, &error);
  }
  CoachDB_LoadFromMemory(image.data(), static_cast<u32>(image.size()));
  Autopilot_Create(AutopilotOptions{}, 0, 1);
}

ScreenMessage Message(u16 kind, u16 object, void* reply = nullptr) {
  ScreenMessage m{};
  m.kind = kind;
  m.menu = SYM_Franchise_TeamBudget1_Menu;
  m.object = object;
  m.reply = reply;
  return m;
}

// The age breakdown: every slice of the club's payroll in use.
void BM_BudgetPageFrame(benchmark::State& state) {
  NewFranchise();
  auto screen = std::make_unique<FlashScreen>();
  Screen_SetCurrent(screen.get());
  Budget_MenuHandler(Message(SYM_startOfScreen, SYM_Franchise_TeamBudget1_Menu));
  for (auto _ : state) {
    Budget_ComputeBreakdownFor(0, 8);
    FlashDrawState drawState;
    Flash_RootDrawState(&drawState);
    FlashRtcObject pie{0, 0, 0, 0, 0xBABA, nullptr, &drawState};
    benchmark::DoNotOptimize(Budget_MenuHandler(Message(SYM_spriteInfoRequest, SYM_PieSlice, &pie)));
    for (i32 k = 0; k < 6; ++k) {
      FlashObjectRef swatch{};
      benchmark::DoNotOptimize(
          Budget_MenuHandler(Message(SYM_filmLoopInfoRequest, static_cast<u16>(SYM_Swatch01 + k), &swatch)));
      benchmark::DoNotOptimize(
          Budget_MenuHandler(Message(SYM_stringDataRequest, static_cast<u16>(SYM_BudgetItem1_Field + k))));
    }
  }
  Screen_SetCurrent(nullptr);
}
BENCHMARK(BM_BudgetPageFrame)->Unit(benchmark::kMicrosecond);

// The batting coach on a hitter's coachability (0) and progress (1: a
// projection of his next year).
void BM_StaffReportText(benchmark::State& state) {
  NewFranchise();
  Staff_SetReportTopic(1, static_cast<i32>(state.range(0)));
  char text[512];
  for (auto _ : state) {
    Staff_ReportText(text, sizeof text);
    benchmark::DoNotOptimize(text[0]);
  }
}
BENCHMARK(BM_StaffReportText)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
