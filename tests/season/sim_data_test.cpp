// The quick simulation's data: the loader's steps over a test disc, the
// refused tables, the small accessors and the built tables' shape.
#include "skyfs_disc.h"
#include "sim_support.h"
#include "support/halt_catcher.h"

#include <cmath>

#include "injurygen.h"
#include "league/playerrecord.h"
#include "roster/injury.h"

namespace {

// Each test here starts with no simulation data and no tables, so the loads run for real against a
// disc archive that Mount builds in memory. Mount puts the tables on the disc, Load drives the
// stepwise loader to its end, and the tests then compare row pointers and bytes.
class SimLoad : public SimTest {
 protected:
  void SetUp() override {
    SimTest::SetUp();
    // Sim_LoadDataStep answers 0 at once while data is in place, so whatever the base set-up
    // provided has to go before a load can be tested.
    Sim_ClearDataPointer();
    Sim_ForgetTables();
  }
  void TearDown() override {
    TestDisc_Unmount();
    SimTest::TearDown();
  }
  // The four tables and a one-row injury table.
  static bool Mount(const std::vector<SimTableFile>& files) {
    std::vector<DirArchiveEntry> entries;
    for (const SimTableFile& f : files) entries.push_back({f.name, f.bytes});
    std::vector<u8> injuries;
    std::string error;
    // One row is enough for Injury_GetTableCount to tell a loaded table (1) from a forgotten one
    // (0). The error text is dropped, so a bad row shows up just as a failed Mount.
    if (!InjuryGen_Build("Sprain|2|5|1|0|1|0|0|0 0 0 0 0 0 0 0 0 0 0 9|A\n", &injuries, &error)) return false;
    entries.push_back({"INJURIES.stats", injuries});
    // The tables and the injuries go into one archive, since the loader reads them all from a
    // single open file.
    return TestDisc_Mount({{"STATS\\STATS.DIR", DiscBuild_MakeDirArchive(entries)}});
  }
  // Runs a load to its end -> the calls it took.
  static int Load() {
    int calls = 0;
    i32 step = 0;
    // Step 0 both starts a load and reports its end, so the test has to come after the call. The
    // cap of 100 turns a loader that never finishes into a wrong count instead of a hang.
    do {
      step = Sim_LoadDataStep(step);
      ++calls;
    } while (step != 0 && calls < 100);
    return calls;
  }
};

TEST_F(SimLoad, LoadsOnceUntilClearedThenAgain) {
  ASSERT_TRUE(Mount(tables_));
  // A read, its hand-over, for each of the four tables; then the injury
  // table's step, which closes the archive.
  EXPECT_EQ(Load(), 10);
  // The addresses taken from this first load are compared below: equal ones show that nothing was
  // loaded again, different ones that a new load took place.
  SimData* first = Sim_GetData();
  ASSERT_NE(first, nullptr);
  const void* chart = Sim_GetTableRow(SIM_TABLE_RATING_CHART, 0);
  for (u32 t = 0; t < SIM_TABLE_COUNT; ++t) {
    ASSERT_NE(Sim_GetTableRow(t, 0), nullptr) << SIM_TABLES[t].name;
    // One compare from row 0 covers the whole table, which also shows that the rows lie one after
    // another in memory exactly as in the file behind its header.
    EXPECT_EQ(0, std::memcmp(Sim_GetTableRow(t, 0), tables_[t].bytes.data() + STATS_FILE_HEADER_SIZE,
                             tables_[t].bytes.size() - STATS_FILE_HEADER_SIZE))
        << SIM_TABLES[t].name;
  }
  const u8* injuryRow = Injury_GetRow(0);
  ASSERT_NE(injuryRow, nullptr);
  EXPECT_EQ(Injury_GetTableCount(), 1);

  // Loaded already: the first call answers 0 and reads nothing.
  EXPECT_EQ(Sim_LoadDataStep(0), 0);
  EXPECT_EQ(Sim_GetData(), first);
  EXPECT_EQ(Sim_GetTableRow(SIM_TABLE_RATING_CHART, 0), chart);
  EXPECT_EQ(Injury_GetRow(0), injuryRow);

  // Forgotten: a new block, the tables and the injury table read again;
  // meanwhile nothing reads the old injury block.
  Sim_ClearDataPointer();
  // Dropping the data pointer also hides the injury table, although nothing here clears that table
  // itself. Code holding an injury row across this call holds a row of the old block.
  EXPECT_EQ(Sim_GetData(), nullptr);
  EXPECT_EQ(Injury_GetTableCount(), 0);
  EXPECT_EQ(Injury_GetRow(0), nullptr);
  EXPECT_EQ(Load(), 10);
  EXPECT_NE(Sim_GetData(), nullptr);
  EXPECT_NE(Sim_GetData(), first);
  EXPECT_NE(Sim_GetTableRow(SIM_TABLE_RATING_CHART, 0), chart);
  EXPECT_EQ(Injury_GetTableCount(), 1);
  EXPECT_NE(Injury_GetRow(0), injuryRow);
}

// Unlike the stepwise load, one call with step 0 must go through the archive to the end and answer
// 0, so a caller need not call again.
TEST_F(SimLoad, TheInGameStepLoadsEverythingInOneCall) {
  ASSERT_TRUE(Mount(tables_));
  EXPECT_EQ(Sim_LoadInGameData(0, nullptr), 0);
  EXPECT_NE(Sim_GetData(), nullptr);
  for (u32 t = 0; t < SIM_TABLE_COUNT; ++t) EXPECT_NE(Sim_GetTableRow(t, 0), nullptr) << SIM_TABLES[t].name;
  EXPECT_EQ(Injury_GetTableCount(), 1);
  const u8* injuryRow = Injury_GetRow(0);
  EXPECT_EQ(Sim_LoadInGameData(0, nullptr), 0) << "loaded: done at once";
  // The same row address shows that the second call kept the loaded table and did not read it
  // again.
  EXPECT_EQ(Injury_GetRow(0), injuryRow);
}

// Each case builds fresh tables, damages one of them and expects the load to halt with that
// table's file name in the output. Because the other tables stay good, the name proves which check
// refused.
TEST_F(SimLoad, RefusedTablesHaltNamingTheirFile) {
  struct Case {
    const char* what;
    u32 table;
    // A negative value means that the table is reduced to 8 bytes.
    i32 cut;         // bytes cut from the end
    i32 count;       // header count written, -1 as built
    bool missing;
  };
  // The short table keeps its built count while losing bytes, and the defensive table keeps its
  // bytes while claiming more rows, so a mismatch between count and size is tried from both
  // directions.
  const Case cases[] = {
      // what                          table                    cut count missing
      {"short: rows cut off",          SIM_TABLE_FIELD_ACC,     36, -1,  false},
      {"count 100 in a rating table",  SIM_TABLE_RATING_CHART,  76, 100, false},
      {"count bigger than the entry",  SIM_TABLE_DEFENSIVE_ADJ, 0,  102, false},
      {"shorter than the header",      SIM_TABLE_BATTERS_HITS,  -1, -1,  false},
      {"missing entry",                SIM_TABLE_BATTERS_HITS,  0,  -1,  true},
  };
  for (const Case& c : cases) {
    std::vector<SimTableFile> files = BuiltSimTables();
    std::vector<u8>& bytes = files[c.table].bytes;
    if (c.cut < 0) bytes.resize(8);
    else bytes.resize(bytes.size() - static_cast<size_t>(c.cut));
    // The case reduced to 8 bytes leaves its count at -1, so this write into the header is skipped
    // where the header is no longer whole.
    if (c.count >= 0) WriteLE32(bytes.data() + STATS_FILE_COUNT_OFFSET, static_cast<u32>(c.count));
    // This must stay the last change: erasing moves the later tables down, and the reference bytes
    // would then no longer stand for the table of this case.
    if (c.missing) files.erase(files.begin() + c.table);
    ASSERT_TRUE(Mount(files)) << c.what;
    Sim_ClearDataPointer();
    // Capturing starts before the halt and is ended in each pass by GetCapturedStdout, so one
    // case's message can't satisfy the next case's search.
    testing::internal::CaptureStdout();
    EXPECT_HALT(Load()) << c.what;
    const std::string said = testing::internal::GetCapturedStdout();
    EXPECT_NE(said.find(std::string("Err_Error:") + SIM_TABLES[c.table].name), std::string::npos) << c.what << ": " << said;
    // The halt breaks the load off before the step that closes the archive, so it is closed by
    // hand before its disc goes and the next case mounts another.
    StatsDB_CloseArchive();
    TestDisc_Unmount();
  }
}

TEST_F(SimTest, BattingIndexesAndTheHalfAtBat) {
  Sim_SetData(nullptr);
  EXPECT_EQ(Sim_GetCurrentBattingIndex(), 0) << "no SimData";
  Sim_SetData(&data_);
  // Two different indexes make the answer show which side was read: 4 for the visitors, 7 for the
  // home side.
  data_.nextBatter[0] = 4;
  data_.nextBatter[1] = 7;
  struct Case {
    i32 inning, half, home, visitor, current;
  };
  // The last row is the edge case: with inning 0 the half is ignored and the visitors count as
  // batting, so half 1 still gives index 4.
  const Case cases[] = {
      // inning half home visitor current
      {1, 0, 0, 1, 4},
      {1, 1, 1, 0, 7},
      {0, 1, 0, 1, 4},
  };
  for (const Case& c : cases) {
    data_.inning = c.inning;
    data_.half = c.half;
    EXPECT_EQ(Sim_IsHomeBatting(), c.home) << c.inning << "/" << c.half;
    EXPECT_EQ(Sim_IsVisitorBatting(), c.visitor) << c.inning << "/" << c.half;
    EXPECT_EQ(Sim_GetCurrentBattingIndex(), c.current) << c.inning << "/" << c.half;
  }
  // The state left by the last row has the visitors batting, yet side 1 asked for directly gives
  // its own 7.
  EXPECT_EQ(Sim_GetBattingIndexOfSide(1), 7);
}

// ---- The built tables ----

TEST_F(SimTest, TheBuiltTablesPassTheLoadersChecksAndHaveTheirShape) {
  // Asserted, not just expected, because the loop below indexes tables_ by table number.
  ASSERT_EQ(tables_.size(), SIM_TABLE_COUNT);
  for (u32 t = 0; t < SIM_TABLE_COUNT; ++t) {
    EXPECT_STREQ(tables_[t].name, SIM_TABLES[t].name);
    // A null answer means that the table is accepted.
    EXPECT_EQ(Sim_CheckTable(t, tables_[t].bytes.data(), static_cast<u32>(tables_[t].bytes.size())), nullptr)
        << SIM_TABLES[t].name;
  }
  // The nine values of a profile are shares of one whole. The tolerance leaves room for the
  // rounding of nine f32 additions.
  for (i32 r = 0; r < Sim_GetTableRowCount(SIM_TABLE_BATTERS_HITS); ++r) {
    f32 sum = 0.0f;
    for (i32 p = 0; p < 9; ++p) sum += SimRow_Get(Sim_GetTableRow(SIM_TABLE_BATTERS_HITS, r), p);
    EXPECT_NEAR(sum, 1.0f, 1e-6f) << "profile " << r;
  }
  auto at = [](u32 t, i32 r, i32 c) { return SimRow_Get(Sim_GetTableRow(t, r), c); };
  // Starting at row 1 gives each row a predecessor. The comparisons are strict, so two equal
  // neighbours fail as well: a better rating must always change the value, upwards for batters and
  // fielding accuracy, downwards for pitchers and the defensive adjustment.
  for (i32 r = 1; r < static_cast<i32>(SIM_RATING_ROWS); ++r) {
    EXPECT_GT(at(SIM_TABLE_RATING_CHART, r, SIM_CHART_BATTER_COLUMN),
              at(SIM_TABLE_RATING_CHART, r - 1, SIM_CHART_BATTER_COLUMN)) << r;
    EXPECT_LT(at(SIM_TABLE_RATING_CHART, r, SIM_CHART_PITCHER_COLUMN),
              at(SIM_TABLE_RATING_CHART, r - 1, SIM_CHART_PITCHER_COLUMN)) << r;
    for (i32 p = 0; p < 9; ++p) {
      EXPECT_GT(at(SIM_TABLE_FIELD_ACC, r, p), at(SIM_TABLE_FIELD_ACC, r - 1, p)) << r << " " << p;
      EXPECT_LT(at(SIM_TABLE_DEFENSIVE_ADJ, r, p), at(SIM_TABLE_DEFENSIVE_ADJ, r - 1, p)) << r << " " << p;
    }
  }
}

TEST_F(SimTest, TheSampleLeaguesSimulationBytesFollowTheirRawRatings) {
  const LeagueTables league = SampleLeague();
  const u32 count = StatsFile_GetCount(league.players.data());
  // With no players the loop below would pass without checking anything.
  ASSERT_GT(count, 0u);
  auto clamp = [](i32 v) { return v < 0 ? 0 : v > 100 ? 100 : v; };
  for (u32 i = 0; i < count; ++i) {
    PlayerRecord r{};
    std::memcpy(r.bytes, league.players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE, PLAYER_RECORD_SIZE);
    const i32 id = PR_GetI16(&r, PR_PLAYER_ID);
    if (PR_GetI8(&r, PR_TEAM) == LEAGUE_SPARE_TEAM) continue;  // blank slots for created players
    // The division is cut, not rounded: a raw rating of 80 gives 80 / 5.5 = 14.5, stored as 14.
    EXPECT_EQ(PR_GetI8(&r, PR_BAT_RATING_5), static_cast<i32>(static_cast<f32>(PR_GetI8(&r, PR_RATING_307)) / 5.5f))
        << "player " << id;
    const i32 b306 = PR_GetI8(&r, PR_RATING_306);
    // The next check divides by this value, so a zero has to end the test here.
    ASSERT_GT(b306, 0) << "player " << id;
    // Integer division again: 45 gives 900 / 45 = 20, which leaves 80 for the other two shares, as
    // the three must add up to 100.
    EXPECT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_A), 900 / b306) << "player " << id;
    EXPECT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_A) + PR_GetI8(&r, PR_COACHED_ATTR_B) + PR_GetI8(&r, PR_COACHED_ATTR_C), 100)
        << "player " << id;
    // The profile follows the batting hand and the mean power against both hands, halved as
    // integers: 61 and 50 give 55.
    EXPECT_EQ(PR_GetI8(&r, PR_HIT_LOCATION),
              SimTableGen_ProfileFor(static_cast<char>(r.bytes[PR_BATS]),
                                     (PR_GetI8(&r, PR_POWER_VS_R) + PR_GetI8(&r, PR_POWER_VS_L)) / 2))
        << "player " << id;
    if (!PR_IsPitcher(&r)) continue;
    // Clamping to 0..100 keeps 100 - b328 from going negative. A value of 40 gives 60 / 5.5 =
    // 10.9, stored as 10.
    const i32 b328 = clamp(PR_GetI8(&r, PR_PITCH_RATING_6));
    const i32 b329 = clamp(PR_GetI8(&r, PR_PITCH_RATING_7));
    EXPECT_EQ(PR_GetI8(&r, PR_WALK_FACTOR), static_cast<i32>(static_cast<f32>(100 - b328) / 5.5f)) << "player " << id;
    // Computed in double, unlike the walk factor: 90 gives 900 / (70 + 50) = 7.5, stored as 7.
    EXPECT_EQ(PR_GetI8(&r, PR_STRIKEOUT_FACTOR), static_cast<i32>(900.0 / (70.0 + b329 / 1.8))) << "player " << id;
  }
}

TEST_F(SimTest, TheSampleClubsShareOneHomeAdvantage) {
  const LeagueTables league = SampleLeague();
  const u8* first = league.teams.data() + STATS_FILE_HEADER_SIZE;
  // The home side bats with its batting and the visitors' fielding terms,
  // the visitors with theirs and the home side's: the home side's sum is
  // the larger.
  EXPECT_GT(ReadLEF32(first + TR_SIM_HOME_BATTING) + ReadLEF32(first + TR_SIM_AWAY_FIELDING),
            ReadLEF32(first + TR_SIM_AWAY_BATTING) + ReadLEF32(first + TR_SIM_HOME_FIELDING));
  // Exact equality with the first club extends the comparison of sums above to all 30 clubs.
  for (u32 t = 0; t < 30; ++t) {
    const u8* team = league.teams.data() + STATS_FILE_HEADER_SIZE + t * TEAM_RECORD_SIZE;
    for (u32 at : {TR_SIM_HOME_BATTING, TR_SIM_HOME_FIELDING, TR_SIM_AWAY_BATTING, TR_SIM_AWAY_FIELDING})
      EXPECT_EQ(ReadLEF32(team + at), ReadLEF32(first + at)) << "team " << t << " byte " << at;
  }
}

// The fuzz target's seeds: the four built tables behind their sizes, whole,
// cut and altered (VARDLE_WRITE_SEEDS=1 writes them).
TEST_F(SimTest, CommittedFuzzSeedsAreTheBuildersTables) {
  auto seed = [](const std::vector<SimTableFile>& files) {
    // The 16 bytes hold four little-endian u32 sizes, one for each table.
    std::vector<u8> out(16, 0);
    for (u32 t = 0; t < SIM_TABLE_COUNT; ++t) {
      // The inserts may move the buffer, so its address is taken anew in each pass.
      WriteLE32(out.data() + 4 * t, static_cast<u32>(files[t].bytes.size()));
      out.insert(out.end(), files[t].bytes.begin(), files[t].bytes.end());
    }
    return out;
  };
  std::vector<std::pair<std::string, std::vector<u8>>> seeds;
  seeds.emplace_back("built", seed(tables_));
  std::vector<SimTableFile> cut = BuiltSimTables();
  // The header still gives the built row count, so this seed claims more rows than it holds.
  cut[SIM_TABLE_RATING_CHART].bytes.resize(cut[SIM_TABLE_RATING_CHART].bytes.size() - 76);
  seeds.emplace_back("chart_row_cut", seed(cut));
  std::vector<SimTableFile> one = BuiltSimTables();
  one[SIM_TABLE_BATTERS_HITS].bytes.resize(STATS_FILE_HEADER_SIZE + sizeof(BattersHitsRow));
  // Count and length agree here, so the seed is a consistent table that is merely short.
  WriteLE32(one[SIM_TABLE_BATTERS_HITS].bytes.data() + STATS_FILE_COUNT_OFFSET, 1);
  seeds.emplace_back("one_profile", seed(one));
  std::vector<SimTableFile> odd = BuiltSimTables();
  // Every fifth f32 is replaced and the headers stay intact, so sizes and counts remain as built
  // while the values go far out of range.
  for (u32 t = 0; t < SIM_TABLE_COUNT; ++t)
    for (size_t b = STATS_FILE_HEADER_SIZE; b + 4 <= odd[t].bytes.size(); b += 20)
      WriteLEF32(odd[t].bytes.data() + b, t % 2 ? -3.5f : 1e9f);
  seeds.emplace_back("extreme_values", seed(odd));

  const std::string dir = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/simtables/";
  // Being set is what counts, whatever the value.
  const bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    if (write) {
      ASSERT_TRUE(DiscBuild_WriteHostFile(dir + name, bytes));
    }
    std::FILE* f = std::fopen((dir + name).c_str(), "rb");
    ASSERT_NE(f, nullptr) << name;
    // The spare byte lets a stored file that is longer than expected show up as a difference
    // instead of matching on its beginning.
    std::vector<u8> stored(bytes.size() + 1);
    stored.resize(std::fread(stored.data(), 1, stored.size(), f));
    std::fclose(f);
    EXPECT_EQ(stored, bytes) << name;
  }
}

}  // namespace
