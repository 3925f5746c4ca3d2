// Fixture of the new-season tests: the sample league and its six
// schedules built by the league builder (once per program), mounted on a
// test disc as "STATS\STATS.DIR" and "STATS\SCHEDULE.DIR", the league
// loaded, and the franchise generator seeded.
#pragma once

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "base/rand.h"
#include "schedulegen.h"
#include "season/season_new.h"
#include "season_support.h"
#include "skyfs_disc.h"

inline std::string SeasonNew_ReadSource(const char* name) {
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/data/league/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

struct SampleSeason {
  LeagueTables tables;
  std::vector<ScheduleFile> schedules;
  ScheduleSource source;
  std::vector<ScheduleClub> clubs;
};

inline const SampleSeason& SeasonNew_Sample() {
  static const SampleSeason s = [] {
    SampleSeason out;
    out.tables = SampleLeague();
    std::string error;
    const std::string text = SeasonNew_ReadSource("schedules.txt"), clubs = SeasonNew_ReadSource("clubs.txt");
    EXPECT_TRUE(ScheduleGen_BuildAll(text, clubs, &out.schedules, &error)) << error;
    EXPECT_TRUE(ScheduleGen_ReadSource(text, &out.source, &error)) << error;
    EXPECT_TRUE(ScheduleGen_ReadClubs(clubs, &out.clubs, &error)) << error;
    return out;
  }();
  return s;
}

// The schedule archive of the sample's files, a file replaced where given.
inline std::vector<u8> SeasonNew_ScheduleArchive(const std::string& replaced = "", const std::vector<u8>& bytes = {}) {
  std::vector<DirArchiveEntry> entries;
  for (const ScheduleFile& f : SeasonNew_Sample().schedules)
    entries.push_back({f.name, f.name == replaced ? bytes : f.bytes});
  return DiscBuild_MakeDirArchive(entries);
}

class SeasonNewTest : public SeasonTest {
 protected:
  void SetUp() override {
    SeasonTest::SetUp();
    const SampleSeason& s = SeasonNew_Sample();
    Mount(SeasonNew_ScheduleArchive());
    TeamDB_Forget();  // the season tests' small table made way for the sample's
    LoadTables(s.tables);
    Rand_Seed(&gRandSecond, 2004);
    pregame_.assign(PREGAME_SIZE, 0);
    career_.assign(52116, 0);
    Pregame_SetRecord(pregame_.data());
  }
  void TearDown() override {
    GMCareer_Detach();
    TestDisc_Unmount();
    SeasonTest::TearDown();
  }
  void Mount(const std::vector<u8>& schedules) {
    const SampleSeason& s = SeasonNew_Sample();
    ASSERT_TRUE(TestDisc_Mount({{"STATS\\STATS.DIR", DiscBuild_MakeDirArchive({{"TeamDB.stats", s.tables.teams},
                                                                              {"FullLeagueStats.stats", s.tables.players}})},
                                {"STATS\\SCHEDULE.DIR", schedules}}));
  }
  // A franchise in its year (0: no franchise, the year counts as 2004).
  void Year(i32 year) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = year ? GAME_MODE_FRANCHISE : 0;
    WriteLE16(career_.data() + GMC_YEAR, static_cast<u16>(year));
    GMCareer_Attach(year ? career_.data() : nullptr);
  }
  // The set-up's first values with a season length.
  static SeasonSettings Settings(u8 length = 5) {
    SeasonSettings s{1, length, 0, 6, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 1};
    return s;
  }
  static const std::vector<u8>& File(i32 length) { return SeasonNew_Sample().schedules[static_cast<size_t>(length)].bytes; }

  std::vector<u8> pregame_, career_;
};
