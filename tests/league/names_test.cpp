// Generated names: loading the weighted lists from STATS\NAMES.dir, the
// picks with and without the tables, the draws and the length limits.
#include "skyfs_disc.h"
#include "base/rand.h"
#include "core/ps2main.h"
#include "league/names.h"
#include "league_support.h"
#include "platform/clock.h"

namespace {

// A name file with exact weights (the builder's lines normalise theirs).
std::vector<u8> NameFile(const std::vector<std::pair<std::string, f32>>& rows) {
  std::vector<u8> out(STATS_FILE_HEADER_SIZE, 0);
  WriteLE32(out.data() + STATS_FILE_COUNT_OFFSET, static_cast<u32>(rows.size()));
  for (const auto& [name, weight] : rows) {
    u8 row[NAMES_ROW_SIZE] = {};
    std::memcpy(row, name.data(), std::min<size_t>(name.size(), NAMES_ROW_NAME));
    WriteLEF32(row + NAMES_ROW_NAME, weight);
    out.insert(out.end(), row, row + NAMES_ROW_SIZE);
  }
  return out;
}

class Names : public LeagueTest {
 protected:
  void TearDown() override {
    NameDB_Free();
    TestDisc_Unmount();
    LeagueTest::TearDown();
  }
  void Mount(const std::vector<u8>& first, const std::vector<u8>& last) {
    ASSERT_TRUE(TestDisc_Mount(
        {{"STATS\\NAMES.DIR", DiscBuild_MakeDirArchive({{NAMES_FIRST_ENTRY, first}, {NAMES_LAST_ENTRY, last}})}}));
  }
  static std::string First(f32 fraction) {
    char out[32];
    NameDB_PickFirstName(out, sizeof out, fraction);
    return out;
  }
};

TEST_F(Names, PicksWalkTheWeights) {
  Mount(NameFile({{"Amos", 0.5f}, {"Boyd", 0.5f}, {"Cyr", 0.0f}}), NameFile({{"Dunn", 1.0f}}));
  NameDB_Load();
  EXPECT_EQ(NameDB_GetCount(0), 3u);
  EXPECT_FLOAT_EQ(NameDB_GetWeightSum(0), 1.0f);
  struct Case {
    f32 fraction;
    const char* name;
  };
  // 1 stops where the running sum reaches the total, before the last row.
  const Case cases[] = {{0.0f, "Amos"}, {0.5f, "Amos"}, {0.51f, "Boyd"}, {1.0f, "Boyd"}, {1.5f, "Cyr"}};
  for (const Case& c : cases) EXPECT_EQ(First(c.fraction), c.name) << c.fraction;
  // Unloaded, each pick reads the file and walks the same rows.
  NameDB_Free();
  for (const Case& c : cases) EXPECT_EQ(First(c.fraction), c.name) << c.fraction;
}

TEST_F(Names, LoadedPicksScaleTheFractionAndUnloadedOnesDoNot) {
  Mount(NameFile({{"Amos", 2.0f}, {"Boyd", 2.0f}}), NameFile({{"Dunn", 1.0f}}));
  NameDB_Load();
  EXPECT_EQ(First(0.75f), "Boyd");  // target 3 of 4
  NameDB_Free();
  EXPECT_EQ(First(0.75f), "Amos");  // target 0.75
}

TEST_F(Names, SixteenCharacterNamesAndTheLengthLimits) {
  // Both names fill their 16 bytes with no terminator.
  Mount(NameFile({{"Maximilliano-Jon", 1.0f}}), NameFile({{"Throckmortonhill", 1.0f}}));
  NameDB_Load();
  EXPECT_EQ(First(0.3f), "Maximilliano-Jon");
  PlayerRecord r{};
  PR_SetI16(&r, PR_NAME_MARK, 99);
  r.bytes[PR_NAME + 23] = 'x';
  NameDB_AssignRandomName(&r);
  EXPECT_STREQ(PR_GetText(&r, PR_NAME), "Maximilliano-Jon Throck");
  EXPECT_EQ(PR_GetI16(&r, PR_NAME_MARK), 0);
  char full[24], coach[18];
  NameDB_FormatRandomName(full);
  EXPECT_STREQ(full, "Maximilliano-Jon Throck");
  NameDB_FormatRandomShortName(coach);
  EXPECT_STREQ(coach, "Maximilliano-Jon ");
  // Without the tables the same names come from the file.
  NameDB_Free();
  NameDB_FormatRandomShortName(coach);
  EXPECT_STREQ(coach, "Maximilliano-Jon ");
}

TEST_F(Names, LoadingReseedsTheFranchiseGeneratorFromTheClock) {
  const bool wasVirtual = Clock_IsVirtual();
  Clock_SetVirtual(true);
  Clock_AdvanceVirtual(123456789);
  Mount(NameFile({{"Amos", 1.0f}}), NameFile({{"Dunn", 1.0f}}));
  NameDB_Load();
  RandGen expected;
  Rand_Seed(&expected, static_cast<u32>(Ps2Main_GetMilliseconds()));
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Rand_Int(&gRandSecond), Rand_Int(&expected));
  Clock_SetVirtual(wasVirtual);
}

TEST_F(Names, TheSampleListsComeFromTheBuilder) {
  LeagueTables tables = SampleLeague();
  Mount(tables.firstNames, tables.lastNames);
  NameDB_Load();
  EXPECT_GT(NameDB_GetCount(0), 50u);
  EXPECT_GT(NameDB_GetCount(1), 50u);
  EXPECT_NEAR(NameDB_GetWeightSum(0), 1.0f, 1e-4f);
  EXPECT_NEAR(NameDB_GetWeightSum(1), 1.0f, 1e-4f);
  char name[24];
  NameDB_FormatRandomName(name);
  EXPECT_NE(std::strchr(name, ' '), nullptr);
}

TEST_F(Names, EmptyListsGiveEmptyNames) {
  Mount(NameFile({}), NameFile({}));
  NameDB_Load();
  EXPECT_EQ(First(0.5f), "");
  char name[24];
  NameDB_FormatRandomName(name);
  EXPECT_STREQ(name, " ");
}

}  // namespace
