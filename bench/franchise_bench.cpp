// The franchise's hot reads: a club's coach of a role (the rating code asks
// it for every adjusted rating), a sort of the coach table (the list views'
// column sort) and a career total of the history page. Targets on one core:
// at most 0.5 us, 30 us and 0.2 us.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "franchise/career.h"
#include "franchise/staff.h"
#include "leaguegen.h"

namespace {

std::string Read(const char* name) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/league/" + name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void LoadSampleCoaches() {
  static std::vector<u8> image;
  if (image.empty()) {
    std::string error;
    LeagueGen_BuildCoachDB(Read("coaches.ini"), Read("first_names.txt"), Read("last_names.txt"), &image, &error);
  }
  CoachDB_LoadFromMemory(image.data(), static_cast<u32>(image.size()));
}

// The last club's scout: the walk passes nearly the whole table.
void BM_GetTeamCoach(benchmark::State& state) {
  LoadSampleCoaches();
  for (auto _ : state) benchmark::DoNotOptimize(Staff_GetTeamCoach(29, STAFF_SCOUT));
}
BENCHMARK(BM_GetTeamCoach);

void BM_SortCoaches(benchmark::State& state) {
  LoadSampleCoaches();
  bool down = true;
  for (auto _ : state) {
    if (down) Staff_SortByField(378);
    else Staff_SortByFieldAscending(378);
    down = !down;
  }
}
BENCHMARK(BM_SortCoaches);

void BM_HistoryTotals(benchmark::State& state) {
  static std::vector<u8> record(GMCAREER_RECORD_SIZE, 0);
  WriteLE32(record.data() + GMC_HISTORY_INDEX, 19);
  for (u32 i = 0; i < 20 * 21; ++i) WriteLE32(record.data() + GMC_HISTORY + 4 * i, 100 + i);
  GMCareer_Attach(record.data());
  i32 code = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(GMCareer_GetHistoryValue(code, -1));
    code = code == 17 ? -1 : code + 1;
  }
  GMCareer_Detach();
}
BENCHMARK(BM_HistoryTotals);

}  // namespace
