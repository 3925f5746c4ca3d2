// Per-user pitch tendencies: filing the box score's logs and counters into
// the user block, the ring and its index, and the analysis as a batter and
// as a pitcher.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "../../tools/discbuild/discbuild.h"

#include "league/gstats.h"
#include "screens/profile.h"
#include "screens/profile_local.h"
#include "screens/tendency.h"
#include "user_block.h"

namespace {

// A plate appearance of a box-score log.
struct PA {
  i32 side;  // the pitcher's side
  i32 kind, zone, result;
};

class TendencyTest : public testing::Test {
 protected:
  void SetUp() override {
    UserBlockFixture_Load();
    Tendency_SetPitchKind(TENDENCY_ALL_KINDS);
    ClearBoxScore();
  }
  void TearDown() override { ClearBoxScore(); }
  static void ClearBoxScore() {
    for (i32 side = 0; side < 2; ++side) {
      GameStatsTeam* t = GStats_GetTeamBlock(side);
      std::memset(t->pitchLog, 0, sizeof t->pitchLog);
      std::memset(t->outsidePitches, 0, sizeof t->outsidePitches);
      std::memset(t->chasedPitches, 0, sizeof t->chasedPitches);
    }
  }
  // The box score's log of the side whose batters faced the pitches.
  static void Log(i32 battingSide, const std::vector<PA>& pas) {
    GameStatsTeam* t = GStats_GetTeamBlock(battingSide);
    std::memset(t->pitchLog, 0, sizeof t->pitchLog);
    for (size_t i = 0; i < pas.size() && i < 127; ++i)
      t->pitchLog[i] = PitchLog_Make(pas[i].side, pas[i].kind, pas[i].zone, pas[i].result);
  }
  // n filler plate appearances (outs) of one side's log.
  static void Filler(i32 battingSide, i32 n) {
    std::vector<PA> pas(static_cast<size_t>(n), PA{1 - battingSide, 0, 0, 1});
    Log(battingSide, pas);
  }
  static const u8* Index(i32 i) { return UserBlock_GetIndex() + PITCH_LOG_INDEX_ENTRY_SIZE * static_cast<u32>(i); }
  static i32 UsedIndexEntries() {
    i32 n = 0;
    for (i32 i = 0; i < PITCH_LOG_INDEX_COUNT; ++i) n += ReadLE32(Index(i) + PLI_FIRST) != 0 ? 1 : 0;
    return n;
  }
  static i32 Counter(i32 user, i32 array, i32 kind) {
    return static_cast<i16>(ReadLE16(Profile_GetPitchCounters(user) + PitchCounters_Offset(array, kind)));
  }
  static const TendencyAnalysis& Analyze(i32 user, i32 batting) {
    Profile_SetSelectedIndex(user);
    Tendency_Analyze(batting);
    return *Tendency_GetAnalysis();
  }
};

TEST_F(TendencyTest, OnlyGamesWithAProfileAreFiledWithBothLogs) {
  UserBlockFixture_Create("A");
  Log(0, {{1, 2, 12, 18}, {1, 2, 12, 3}});  // the visitor's batters
  Log(1, {{0, 5, 0, 21}});                  // the home side's batters
  GStats_GetTeamBlock(0)->outsidePitches[3] = 4;
  Profile_RecordPitchLogs(-1, 0);  // two computer sides
  EXPECT_EQ(UsedIndexEntries(), 0);
  EXPECT_EQ(Counter(-1, PITCH_COUNTERS_BAT_OUTSIDE, 3), 0);
  Profile_RecordPitchLogs(1, -1);
  ASSERT_EQ(UsedIndexEntries(), 1);
  EXPECT_EQ(ReadLE16(Index(0) + PLI_HOME_USER), 0xFFFF);
  EXPECT_EQ(ReadLE16(Index(0) + PLI_VISITOR_USER), 1);
  EXPECT_EQ(ReadLE32(Index(0) + PLI_SEQUENCE), 1u);
  EXPECT_EQ(ReadLE32(Index(0) + PLI_FIRST), 1u);
  EXPECT_EQ(ReadLE32(Index(0) + PLI_LAST), 3u);
  // The home side's log first, then the visitor's.
  const u8* ring = UserBlock_GetRing();
  EXPECT_EQ(PitchLog_GetResult(ReadLE16(ring)), 21);
  EXPECT_EQ(PitchLog_GetResult(ReadLE16(ring + 2)), 18);
  EXPECT_EQ(PitchLog_GetResult(ReadLE16(ring + 4)), 3);
  EXPECT_EQ(UserBlock_GetWriteEntry(), 3u);
  // "CPU" is credited too.
  EXPECT_EQ(Counter(-1, PITCH_COUNTERS_PITCH_OUTSIDE, 3), 4);
  EXPECT_EQ(Counter(1, PITCH_COUNTERS_BAT_OUTSIDE, 3), 4);
}

TEST_F(TendencyTest, CountersAreCrossFiledBySide) {
  UserBlockFixture_Create("A");
  UserBlockFixture_Create("B");
  GameStatsTeam* visitor = GStats_GetTeamBlock(0);
  GameStatsTeam* home = GStats_GetTeamBlock(1);
  visitor->outsidePitches[2] = 5, visitor->chasedPitches[2] = 3;
  home->outsidePitches[16] = 7, home->chasedPitches[16] = 1;
  Profile_RecordPitchLogs(1, 2);
  // user, array, kind -> count
  const struct { i32 user, array, kind, count; } cases[] = {
      {1, PITCH_COUNTERS_BAT_OUTSIDE, 2, 5},    {1, PITCH_COUNTERS_BAT_SWUNG, 2, 3},
      {1, PITCH_COUNTERS_PITCH_OUTSIDE, 16, 7}, {1, PITCH_COUNTERS_PITCH_SWUNG, 16, 1},
      {2, PITCH_COUNTERS_PITCH_OUTSIDE, 2, 5},  {2, PITCH_COUNTERS_PITCH_SWUNG, 2, 3},
      {2, PITCH_COUNTERS_BAT_OUTSIDE, 16, 7},   {2, PITCH_COUNTERS_BAT_SWUNG, 16, 1},
      {1, PITCH_COUNTERS_BAT_OUTSIDE, 16, 0},   {2, PITCH_COUNTERS_BAT_OUTSIDE, 2, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Counter(c.user, c.array, c.kind), c.count) << c.user << " " << c.array;
  EXPECT_FLOAT_EQ(Analyze(1, 1).swingsAtBalls, 0.6f);
  EXPECT_FLOAT_EQ(Tendency_GetSwingsAtBallsPct(), 60.0f);
  EXPECT_FLOAT_EQ(Analyze(1, 0).swingsAtBalls, 1.0f / 7.0f);
  Tendency_SetPitchKind(2);
  EXPECT_FLOAT_EQ(Analyze(1, 0).swingsAtBalls, 0.0f);  // no pitch of that kind thrown out of the zone
}

TEST_F(TendencyTest, ACombinedLogPastTheRingsEndStartsAtTheStart) {
  UserBlockFixture_Create("A");
  Filler(0, 100);
  Filler(1, 100);
  Profile_RecordPitchLogs(1, 0);  // game 1 at 1-200
  UserBlock_SetWriteEntry(3800);
  Profile_RecordPitchLogs(1, 0);  // game 2 at 3801-4000
  Profile_RecordPitchLogs(1, 0);  // would end at 4200: back to the start, over game 1
  EXPECT_EQ(UserBlock_GetWriteEntry(), 200u);
  std::vector<u32> firsts;
  for (i32 i = 0; i < PITCH_LOG_INDEX_COUNT; ++i)
    if (const u32 f = ReadLE32(Index(i) + PLI_FIRST)) firsts.push_back(f);
  EXPECT_EQ(firsts, (std::vector<u32>{1, 3801}));
  EXPECT_EQ(ReadLE32(Index(0) + PLI_SEQUENCE), 3u);  // the cleared entry is reused
  // With every index entry used, the oldest game goes.
  for (i32 g = 0; g < 15; ++g) Profile_RecordPitchLogs(1, 0);
  EXPECT_EQ(UsedIndexEntries(), 16);
}

TEST_F(TendencyTest, TheAnalysisCountsZonesKindsAndResults) {
  UserBlockFixture_Create("A");
  // The home pitchers (side 1) to the visitor's batters, profile 1.
  Log(0, {{1, 2, 12, 18}, {1, 2, 12, 18}, {1, 2, 12, 18}, {1, 2, 12, 5},  // 3 singles, 1 out in zone 12
          {1, 3, 7, 15},                                                  // a walk
          {1, 3, 7, 20}, {1, 1, 24, 21}, {1, 1, 0, 19},                   // triple, home run, double
          {1, 4, 30, 18}});                                               // a zone that does not exist
  Log(1, {{0, 6, 6, 18}});  // profile 1's pitcher to the home batters
  Profile_RecordPitchLogs(1, -1);
  const TendencyAnalysis& a = Analyze(1, 1);
  EXPECT_EQ(a.zonePlateAppearances[12], 4);
  EXPECT_EQ(a.zoneAverage[12], 750);
  EXPECT_EQ(a.zonePlateAppearances[7], 1);  // the walk is no plate appearance of its zone
  EXPECT_EQ(a.kindPlateAppearances[3], 2);  // but one of its kind
  EXPECT_EQ(a.plateAppearances, 7);
  EXPECT_EQ(a.hits, 6);
  EXPECT_EQ(a.average, 857);
  EXPECT_EQ(a.slugging, 1714);  // (6 + 1 + 2 x 1 + 3 x 1) / 7
  EXPECT_EQ(a.allEntries, 8);
  EXPECT_EQ(Tendency_GetAvgByKind(2), 750);
  EXPECT_EQ(Tendency_GetSlgByKind(1), 3000);
  EXPECT_EQ(Tendency_GetAvgByKind(16), 0);
  EXPECT_EQ(UserRec_GetIntField(Profile_GetUser(1), 335), 750);
  // Best: the home run's cell (kind 1, zone 24, +4); worst: none is below 0.
  EXPECT_STREQ(Tendency_GetBestPitchName(), "Slider");
  EXPECT_STREQ(Tendency_GetBestZoneName(), "LOW AND OUTSIDE");
  EXPECT_STREQ(Tendency_GetWorstPitchName(), "?");
  EXPECT_STREQ(UserRec_GetTextField(Profile_GetUser(1), 367), "Slider");
  // One kind: the zone figures only take that kind; the kinds still all.
  Tendency_SetPitchKind(3);
  const TendencyAnalysis& k = Analyze(1, 1);
  EXPECT_EQ(k.plateAppearances, 1);
  EXPECT_EQ(k.zonePlateAppearances[12], 0);
  EXPECT_EQ(k.kindPlateAppearances[2], 4);
  // As a pitcher the profile faced one batter, and best and worst swap.
  Tendency_SetPitchKind(TENDENCY_ALL_KINDS);
  const TendencyAnalysis& p = Analyze(1, 0);
  EXPECT_EQ(p.plateAppearances, 1);
  EXPECT_EQ(p.bestKind, TENDENCY_NONE);
  EXPECT_EQ(p.worstKind, 6);
  EXPECT_EQ(p.worstZone, 6);
  EXPECT_STREQ(Tendency_GetWorstZoneName(), "UP");
}

TEST_F(TendencyTest, NoGamesShowNothing) {
  UserBlockFixture_Create("A");
  const TendencyAnalysis& a = Analyze(1, 1);
  EXPECT_EQ(a.plateAppearances, 0);
  EXPECT_EQ(a.average, 0);
  for (const char* text : {Tendency_GetBestPitchName(), Tendency_GetBestZoneName(), Tendency_GetWorstPitchName(),
                           Tendency_GetWorstZoneName()})
    EXPECT_STREQ(text, "?");
  EXPECT_FLOAT_EQ(Tendency_GetSwingsAtBallsPct(), 0.0f);
  Analyze(7, 1);  // a free slot: a record, nothing filed
  EXPECT_EQ(Tendency_GetAnalysis()->allEntries, 0);
  Analyze(11, 1);  // no record
  EXPECT_EQ(Tendency_GetAnalysis()->bestKind, TENDENCY_NONE);
}

TEST_F(TendencyTest, ARestoredBlockKeepsItsGamesAndContinuesTheSequence) {
  UserBlockFixture_Create("A");
  Log(0, {{1, 2, 12, 18}, {1, 2, 12, 5}});
  Profile_RecordPitchLogs(1, 0);
  Profile_RecordPitchLogs(1, 0);
  const std::vector<u8> saved(UserRec_GetSaveBlock(nullptr), UserRec_GetSaveBlock(nullptr) + UserRec_GetSaveSize());
  UserBlockFixture_Load();
  std::memcpy(UserRec_GetSaveBlock(nullptr), saved.data(), saved.size());
  EXPECT_EQ(UserRec_ValidateBlock(), 0);
  EXPECT_EQ(Analyze(1, 1).plateAppearances, 4);
  Profile_RecordPitchLogs(1, 0);
  EXPECT_EQ(ReadLE32(Index(2) + PLI_SEQUENCE), 3u);
  EXPECT_EQ(ReadLE32(Index(2) + PLI_FIRST), 5u);  // after the newest restored game
  EXPECT_EQ(UsedIndexEntries(), 3);
  // Index entries the ring cannot hold are cleared on restore.
  u8* index = UserRec_GetSaveBlock(nullptr) + UserBlock_IndexOffset(10) - USER_FILE_HEADER_SIZE;
  WriteLE32(index + PLI_LAST, 4097);                                   // past the ring
  WriteLE32(index + PITCH_LOG_INDEX_ENTRY_SIZE + PLI_LAST, 3 + 254);   // longer than two full logs
  WriteLE32(index + PITCH_LOG_INDEX_ENTRY_SIZE + PLI_FIRST, 3);
  EXPECT_EQ(UserRec_ValidateBlock(), 2);
  EXPECT_EQ(UsedIndexEntries(), 1);
}

TEST_F(TendencyTest, ANewProfileInADeletedOnesSlotStartsClean) {
  UserBlockFixture_Create("A");
  Log(0, {{1, 2, 12, 18}});
  GStats_GetTeamBlock(0)->outsidePitches[0] = 3;
  Profile_RecordPitchLogs(1, 0);
  EXPECT_EQ(Analyze(1, 1).plateAppearances, 1);
  Profile_DeleteUser(Profile_GetUser(1));
  UserBlockFixture_Create("B");
  EXPECT_EQ(Analyze(1, 1).plateAppearances, 0);
  EXPECT_EQ(Counter(1, PITCH_COUNTERS_BAT_OUTSIDE, 0), 0);
  EXPECT_EQ(Counter(0, PITCH_COUNTERS_PITCH_OUTSIDE, 0), 3);  // the other side's stay
}

// The committed seeds of the fuzz target "userblock": the sample file and
// the saved part of a block with 16 filed games (VARDLE_WRITE_SEEDS=1
// rewrites them).
TEST_F(TendencyTest, CommittedFuzzSeedsAreTheBuildersAndTheFilingsOwn) {
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  seeds.emplace_back("sample_file", LeagueGen_BuildUserRecords(USER_MAX_RECORDS));
  for (const char* name : {"A", "B", "C"}) UserBlockFixture_Create(name);
  for (i32 game = 0; game < 16; ++game) {
    std::vector<PA> visitor, home;
    for (i32 i = 0; i < 100 + game * 7; ++i) {
      visitor.push_back({1, (game + i) % 17, (i * 7) % 25, 1 + (i * 5 + game) % 21});
      home.push_back({0, (game * 3 + i) % 17, (i * 3 + game) % 25, 1 + (i * 11 + game) % 21});
    }
    Log(0, visitor);
    Log(1, home);
    GStats_GetTeamBlock(0)->outsidePitches[game] = static_cast<i16>(game + 3);
    GStats_GetTeamBlock(1)->chasedPitches[game] = static_cast<i16>(game);
    Profile_RecordPitchLogs(1 + game % 3, game % 4 == 0 ? -1 : 2);
  }
  EXPECT_EQ(UsedIndexEntries(), 16);
  seeds.emplace_back("sixteen_games",
                     std::vector<u8>(UserRec_GetSaveBlock(nullptr), UserRec_GetSaveBlock(nullptr) + UserRec_GetSaveSize()));

  const std::string dir = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/userblock/";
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
