// Fixtures of the quick simulation's tests: the four tables built by
// leaguebuild from data/league/simtables.txt, installed in memory or put on
// a test disc.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../tools/leaguebuild/simtablegen.h"
#include "season/sim.h"
#include "season/sim_local.h"
#include "season/sim_records.h"
#include "season_support.h"

inline std::vector<SimTableFile> BuiltSimTables() {
  std::ifstream in(VARDLE_SOURCE_DIR "/data/league/simtables.txt");
  std::stringstream text;
  text << in.rdbuf();
  std::vector<SimTableFile> files;
  std::string error;
  EXPECT_TRUE(SimTableGen_Build(text.str(), &files, &error)) << error;
  return files;
}

// The kept stand-in calls of that name.
inline int CountStandInCalls(const char* name) {
  int n = 0;
  for (int i = StandIn_FindCall(name); i >= 0; i = StandIn_FindCall(name, i + 1)) ++n;
  return n;
}

// A season test with the built tables installed and a SimData of its own.
class SimTest : public SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    tables_ = BuiltSimTables();
    for (u32 t = 0; t < tables_.size(); ++t) Sim_InstallTable(t, tables_[t].bytes.data());
    data_ = SimData{};
    Sim_SetData(&data_);
  }
  void TearDown() override {
    Sim_SetData(nullptr);
    Sim_ForgetTables();
    Sim_StopPlayByPlay();
    SeasonTest::TearDown();
  }
  std::vector<SimTableFile> tables_;
  SimData data_{};
};
