// The sample disc's schedules: the six files the builder writes pass its
// checker and the loader's check, their weekdays are the calendar's, the
// builder is deterministic, and the checker refuses what breaks its rules.
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "../../tools/discbuild/discbuild.h"
#include "season/calendar.h"
#include "season_new_support.h"

namespace {

class ScheduleFiles : public SeasonTest {};

u8* Entry(std::vector<u8>* f, u32 k) { return f->data() + SCHEDULE_FILE_HEADER_SIZE + k * SCHEDULE_FILE_ENTRY_SIZE; }

TEST_F(ScheduleFiles, TheSixFilesPassTheCheckers) {
  const SampleSeason& s = SeasonNew_Sample();
  ASSERT_EQ(s.schedules.size(), 6u);
  // file, games per club, entries, bytes
  const struct {
    const char* name;
    i32 games;
    u32 entries, bytes;
  } files[] = {{"s10.sch", 10, 151, 1526},     {"s20.sch", 20, 301, 3026},     {"s40.sch", 40, 601, 6026},
               {"s80.sch", 80, 1201, 12026},  {"s120.sch", 120, 1801, 18026}, {"s162.sch", 162, 2431, 24326}};
  for (size_t i = 0; i < 6; ++i) {
    const ScheduleFile& f = s.schedules[i];
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.name, files[i].name);
    EXPECT_EQ(f.bytes.size(), files[i].bytes);
    EXPECT_EQ(ReadLE32(f.bytes.data()), static_cast<u32>(files[i].games));
    EXPECT_EQ(ReadLE32(f.bytes.data() + 4), files[i].entries);
    std::string why;
    EXPECT_TRUE(ScheduleGen_Check(f.bytes, s.source, s.source.sections[i], s.clubs, &why)) << why;
    EXPECT_EQ(Schedule_CheckFile(f.bytes.data(), static_cast<u32>(f.bytes.size())), nullptr);
    for (u32 k = 0; k < files[i].entries; ++k) {
      const u8* e = f.bytes.data() + SCHEDULE_FILE_HEADER_SIZE + k * SCHEDULE_FILE_ENTRY_SIZE;
      ASSERT_EQ(e[0], Calendar_WeekdayOf(e)) << "entry " << k;
    }
  }
  // The 162-game year: Monday April 5 to Sunday October 3, the All-Star
  // game on Tuesday July 13 with no other game that day or around it.
  const std::vector<u8>& year = s.schedules[5].bytes;
  const u8* first = year.data() + 16;
  const u8* last = year.data() + year.size() - 10;
  EXPECT_EQ(std::vector<i32>({first[0], first[1], first[2]}), std::vector<i32>({1, 3, 5}));
  EXPECT_EQ(std::vector<i32>({last[0], last[1], last[2]}), std::vector<i32>({0, 9, 3}));
  for (u32 k = 0; k < 2431; ++k) {
    const u8* e = year.data() + 16 + k * 10;
    const bool allStar = e[8] == 30;
    if (allStar) {
      EXPECT_EQ(std::vector<i32>({e[0], e[1], e[2], e[9]}), std::vector<i32>({2, 6, 13, 31}));
    } else if (e[1] == 6) {
      EXPECT_TRUE(e[2] < 12 || e[2] > 14) << "a game on July " << int{e[2]};
    }
  }
}

TEST_F(ScheduleFiles, TwoBuildsWriteTheSameFiles) {
  std::vector<ScheduleFile> again;
  std::string error;
  ASSERT_TRUE(ScheduleGen_BuildAll(SeasonNew_ReadSource("schedules.txt"), SeasonNew_ReadSource("clubs.txt"), &again,
                                   &error))
      << error;
  const std::vector<ScheduleFile>& first = SeasonNew_Sample().schedules;
  ASSERT_EQ(again.size(), first.size());
  for (size_t i = 0; i < again.size(); ++i) EXPECT_EQ(again[i].bytes, first[i].bytes) << again[i].name;
}

// The checker's rules, each broken once in the 10-game file.
TEST_F(ScheduleFiles, TheCheckerRefusesWhatBreaksItsRules) {
  const SampleSeason& s = SeasonNew_Sample();
  const ScheduleSection& section = s.source.sections[0];
  // the damage, the words of the refusal
  const struct {
    const char* what;
    std::function<void(std::vector<u8>*)> edit;
    const char* named;
  } cases[] = {
      {"a header word", [](std::vector<u8>* f) { WriteLE32(f->data() + 8, 2005); }, "header words"},
      {"a weekday", [](std::vector<u8>* f) { Entry(f, 7)[0] = (Entry(f, 7)[0] + 1) % 7; }, "weekday"},
      {"a year byte", [](std::vector<u8>* f) { Entry(f, 7)[3] = 5; }, "year byte"},
      {"November", [](std::vector<u8>* f) { Entry(f, 150)[1] = 10; Entry(f, 150)[2] = 1; }, "outside March 1"},
      {"runs", [](std::vector<u8>* f) { Entry(f, 9)[6] = 2; }, "runs"},
      {"a club against itself", [](std::vector<u8>* f) { Entry(f, 9)[8] = Entry(f, 9)[9]; }, "teams"},
      {"a second All-Star game",
       [](std::vector<u8>* f) {
         Entry(f, 0)[8] = 30;
         Entry(f, 0)[9] = 31;
       },
       "not exactly one All-Star game"},
      {"home and away exchanged",
       [](std::vector<u8>* f) { std::swap(Entry(f, 40)[8], Entry(f, 40)[9]); },
       "a series of 1 games"},
      {"a game moved to another day",
       [](std::vector<u8>* f) {
         // The last day's last game moved to the day before: its clubs play twice that day or
         // their series change.
         u8* e = Entry(f, 150);
         e[2] = static_cast<u8>(e[2] - 1);
         e[0] = static_cast<u8>((e[0] + 6) % 7);
       },
       ""},
  };
  for (const auto& c : cases) {
    std::vector<u8> bad = s.schedules[0].bytes;
    c.edit(&bad);
    std::string why;
    EXPECT_FALSE(ScheduleGen_Check(bad, s.source, section, s.clubs, &why)) << c.what;
    EXPECT_NE(why.find(c.named), std::string::npos) << c.what << ": " << why;
  }
  // Divisions that are not the shuffle's groups.
  std::vector<ScheduleClub> clubs = s.clubs;
  clubs[20].division = clubs[19].division;
  std::string why;
  EXPECT_FALSE(ScheduleGen_Check(s.schedules[0].bytes, s.source, section, clubs, &why));
  EXPECT_NE(why.find("is not of the division of clubs 20-24"), std::string::npos) << why;
  // A rule of meeting: the 20-game file asked for every club of the league.
  ScheduleSection asks = s.source.sections[1];
  asks.meet = ScheduleMeet::LEAGUE;
  EXPECT_FALSE(ScheduleGen_Check(s.schedules[1].bytes, s.source, asks, s.clubs, &why));
  EXPECT_NE(why.find("never meets"), std::string::npos) << why;
}

// The committed seeds of the fuzz target "schedule": the six files and cut
// and altered copies of the 10-game file (VARDLE_WRITE_SEEDS=1 rewrites
// them).
TEST_F(ScheduleFiles, CommittedFuzzSeedsAreTheBuildersFiles) {
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  for (const ScheduleFile& f : SeasonNew_Sample().schedules) seeds.emplace_back(f.name, f.bytes);
  const std::vector<u8>& small = SeasonNew_Sample().schedules[0].bytes;
  seeds.emplace_back("s10_cut", std::vector<u8>(small.begin(), small.begin() + 700));
  std::vector<u8> late = small;
  for (u32 k = 0; k < 151; ++k) Entry(&late, k)[1] = 9, Entry(&late, k)[2] = static_cast<u8>(20 + k / 15);
  seeds.emplace_back("s10_late_october", late);
  std::vector<u8> played = small;
  for (u32 k = 0; k < 140; ++k) Entry(&played, k)[7] = static_cast<u8>(1 + k % 9);
  seeds.emplace_back("s10_mostly_played", played);
  std::vector<u8> over = small;
  WriteLE32(over.data() + 4, 152);
  seeds.emplace_back("s10_count_past_the_end", over);

  const std::string dir = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/schedule/";
  const bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    if (write) {
      ASSERT_TRUE(DiscBuild_WriteHostFile(dir + name, bytes));
    }
    std::FILE* f = std::fopen((dir + name).c_str(), "rb");
    ASSERT_NE(f, nullptr) << name;
    std::vector<u8> stored(bytes.size() + 1);
    stored.resize(std::fread(stored.data(), 1, stored.size(), f));
    std::fclose(f);
    EXPECT_EQ(stored, bytes) << name;
  }
}

}  // namespace
