// The AI tables on the sample disc the build writes, and the play-base
// loader over archives.
#include <string>
#include <vector>

#include "base/mem.h"
#include "disc/skyfs.h"
#include "league/playerrecord.h"
#include "league/statsfile.h"
#include "play/batting_ai.h"
#include "play/pitching_ai.h"
#include "play/playbase.h"
#include "play_fixture.h"
#include "skyfs_disc.h"

namespace {

// Runs the loaders of the play-base and AI profile tables against real archives, first the built
// sample disc, then small archives assembled in memory. The fixture swaps in a private memory
// pool, and each test opens a disc and keeps the stats archive's handle in archive_, which the
// loaders and Entry read from. The sample disc must supply tables whose sizes, counts and
// cross-references agree. With a missing or ill-fitting entry, the profile loaders fall back to
// their built-in profile, while the play-base loader halts.
class PlayDisc : public PlayTest {
 protected:
  void SetUp() override {
    PlayTest::SetUp();
    heap_.resize(1u << 20);
    // The previous pool must be read before the switch below, because TearDown restores it from
    // here.
    saved_ = Mem_GetCurrentPool();
    // The pool works inside heap_'s storage, so heap_ must not be resized once this has run.
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
  }
  void TearDown() override {
    // Zero means nothing is open. Tests that close the archive themselves reset the handle, so it
    // is not closed twice; a test stopped by a failed assertion leaves it set and it is closed
    // here.
    if (archive_ > 0) SkyFS_CloseDir(archive_);
    // The loaders keep their results outside the fixture, so they are dropped here, while the
    // test's pool is still current, and the next test starts without this disc's records.
    PlayBase_ForgetTable();
    BattingAI_ForgetProfiles();
    PitchingAI_ForgetProfiles();
    SkyFS_Init();
    Cdvd_CloseImage();
    Mem_SetCurrentPool(saved_);
    PlayTest::TearDown();
  }
  // Returns the whole entry, header included. A size of zero gives an empty vector without a read,
  // which callers catch by checking the size or the count.
  std::vector<u8> Entry(const char* name) {
    std::vector<u8> bytes(SkyFS_GetEntrySize(archive_, name));
    if (!bytes.empty()) {
      EXPECT_TRUE(SkyFS_ReadEntry(archive_, name, bytes.data(), 0)) << name;
    }
    return bytes;
  }
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  int archive_ = 0;
};

TEST_F(PlayDisc, SampleDiscCarriesTheThreeAiTables) {
  ASSERT_TRUE(Cdvd_OpenImage((std::string(VARDLE_BINARY_DIR) + "/disc/vardle.iso").c_str()));
  // This test opens the image directly instead of through TestDisc_Mount, so the file cache and
  // the archive layer are set up here before the archive can be opened.
  IsoCache_Build("cdrom0:\\");
  SkyFS_Init();
  archive_ = SkyFS_OpenDir(STATS_ARCHIVE_PATH, 0);
  ASSERT_GT(archive_, 0);
  struct Table {
    const char* name;
    u32 recordSize;
    u32 count = 0;
  };
  // The order matters: the checks below use index 0 for play-base, 1 for pitching and 2 for
  // batting.
  Table tables[] = {{"PLAYBASE.stats", 40}, {"PITCHPROFILES.stats", 236}, {"BATTINGPROFILES.stats", 44}};
  for (Table& t : tables) {
    const std::vector<u8> bytes = Entry(t.name);
    ASSERT_GE(bytes.size(), STATS_FILE_HEADER_SIZE) << t.name;
    // Stored through the reference, since the later checks compare against these counts.
    t.count = StatsFile_GetCount(bytes.data());
    EXPECT_GT(t.count, 0u) << t.name;
    // An exact fit, with no padding or trailing bytes: 4 batting records take the header plus 4 x
    // 44 = 176 bytes.
    EXPECT_EQ(bytes.size(), STATS_FILE_HEADER_SIZE + t.count * t.recordSize) << t.name;
  }
  EXPECT_EQ(tables[0].count, PLAYBASE_RECORDS);
  // Every value of a pitch profile is 0-127.
  const std::vector<u8> pitch = Entry("PITCHPROFILES.stats");
  for (size_t i = STATS_FILE_HEADER_SIZE; i < pitch.size(); ++i) EXPECT_LT(pitch[i], 128u) << "byte " << i;
  // Every player's profile bytes index a record.
  const std::vector<u8> players = Entry(STATS_PLAYER_ENTRY);
  const u32 count = StatsFile_GetCount(players.data());
  ASSERT_GT(count, 0u);
  for (u32 i = 0; i < count; ++i) {
    const u8* r = players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE;
    // Indices start at zero, so with 4 batting records the highest valid byte is 3.
    EXPECT_LT(r[PR_BATTING_PROFILE], tables[2].count) << "player " << i;
    EXPECT_LT(r[PR_PITCHING_PROFILE], tables[1].count) << "player " << i;
  }
  // The loader takes the disc's table.
  PlayBase_LoadTable(archive_);
  EXPECT_EQ(PlayBase_GetRecordCount(), PLAYBASE_RECORDS);
  EXPECT_NE(PlayBase_GetRecord(1, 1, 1, 2, 10), nullptr);
  // The batting profiles: the disc's four, the first one the built-in copy.
  BattingAI_LoadProfiles(archive_);
  EXPECT_EQ(BattingAI_GetProfileCount(), tables[2].count);
  // The bytes match the built-in profile, so only the differing address shows that the record came
  // from the disc and not from the fallback.
  EXPECT_NE(BattingAI_GetProfile(0), BattingAI_GetBuiltInProfile());
  EXPECT_EQ(std::vector<u8>(BattingAI_GetProfile(0)->bytes, BattingAI_GetProfile(0)->bytes + BATTINGPROFILE_SIZE),
            std::vector<u8>(BattingAI_GetBuiltInProfile()->bytes,
                            BattingAI_GetBuiltInProfile()->bytes + BATTINGPROFILE_SIZE));
  // The pitch profiles likewise: the first one is the built-in profile.
  PitchingAI_LoadProfiles(archive_);
  EXPECT_EQ(PitchingAI_GetProfileCount(), tables[1].count);
  EXPECT_NE(PitchingAI_GetProfile(0), PitchingAI_GetBuiltInProfile());
  EXPECT_EQ(std::vector<u8>(PitchingAI_GetProfile(0)->bytes, PitchingAI_GetProfile(0)->bytes + PITCHPROFILE_SIZE),
            std::vector<u8>(PitchingAI_GetBuiltInProfile()->bytes,
                            PitchingAI_GetBuiltInProfile()->bytes + PITCHPROFILE_SIZE));
}

TEST_F(PlayDisc, PitchProfilesMissingOrNotFittingLeaveTheBuiltInProfile) {
  std::vector<u8> overstated(STATS_FILE_HEADER_SIZE + 2 * PITCHPROFILE_SIZE, 7);
  // The fill above also covered the header, so the count is written afterwards. Three records of
  // 236 bytes need 708 bytes, but only 472 follow the header.
  WriteLE32(overstated.data() + STATS_FILE_COUNT_OFFSET, 3);
  struct Case {
    const char* what;
    std::vector<DirArchiveEntry> entries;
    const char* message;
  };
  const Case kCases[] = {
      {"missing", {{"Other.stats", {1, 2, 3}}}, "PITCHPROFILES.stats is missing"},
      {"count past the entry", {{"PITCHPROFILES.stats", overstated}},
       "PITCHPROFILES.stats: its header counts more profiles than it holds"},
      {"shorter than a header", {{"PITCHPROFILES.stats", {1, 2, 3}}}, "PITCHPROFILES.stats is shorter than its header"},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(TestDisc_Mount({{"STATS\\STATS.DIR", DiscBuild_MakeDirArchive(c.entries)}})) << c.what;
    archive_ = SkyFS_OpenDir(STATS_ARCHIVE_PATH, 0);
    ASSERT_GT(archive_, 0) << c.what;
    // Capture surrounds the load alone, so the text searched below is the loader's own output.
    testing::internal::CaptureStdout();
    PitchingAI_LoadProfiles(archive_);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.what << ": " << printed;
    EXPECT_EQ(PitchingAI_GetProfileCount(), 0u) << c.what;
    // Index 2 is the third profile the overstated header promises, so this also shows that no part
    // of that table was kept.
    EXPECT_EQ(PitchingAI_GetProfile(2), PitchingAI_GetBuiltInProfile()) << c.what;
    SkyFS_CloseDir(archive_);
    // Cleared so that TearDown does not close the same handle again.
    archive_ = 0;
    TestDisc_Unmount();
  }
}

TEST_F(PlayDisc, BattingProfilesMissingOrNotFittingLeaveTheBuiltInProfile) {
  // Two profiles' room with a header that counts three.
  std::vector<u8> overstated(STATS_FILE_HEADER_SIZE + 2 * BATTINGPROFILE_SIZE, 7);
  WriteLE32(overstated.data() + STATS_FILE_COUNT_OFFSET, 3);
  struct Case {
    const char* what;
    std::vector<DirArchiveEntry> entries;
    const char* message;
  };
  // Each entry fails at a different stage: not found, too small for its count, and too small to
  // hold a count at all. The message tells which check rejected it.
  const Case kCases[] = {
      {"missing", {{"Other.stats", {1, 2, 3}}}, "BATTINGPROFILES.stats is missing"},
      {"count past the entry", {{"BATTINGPROFILES.stats", overstated}},
       "BATTINGPROFILES.stats: its header counts more profiles than it holds"},
      {"shorter than a header", {{"BATTINGPROFILES.stats", {1, 2, 3}}},
       "BATTINGPROFILES.stats is shorter than its header"},
  };
  for (const Case& c : kCases) {
    ASSERT_TRUE(TestDisc_Mount({{"STATS\\STATS.DIR", DiscBuild_MakeDirArchive(c.entries)}})) << c.what;
    archive_ = SkyFS_OpenDir(STATS_ARCHIVE_PATH, 0);
    ASSERT_GT(archive_, 0) << c.what;
    testing::internal::CaptureStdout();
    BattingAI_LoadProfiles(archive_);
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.message), std::string::npos) << c.what << ": " << printed;
    EXPECT_EQ(BattingAI_GetProfileCount(), 0u) << c.what;
    // With no profiles loaded, a nonzero index also gets the built-in one.
    EXPECT_EQ(BattingAI_GetProfile(2), BattingAI_GetBuiltInProfile()) << c.what;
    SkyFS_CloseDir(archive_);
    archive_ = 0;
    TestDisc_Unmount();
  }
}

TEST_F(PlayDisc, MissingPlayBaseIsRefused) {
  ASSERT_TRUE(TestDisc_Mount({{"STATS\\STATS.DIR", DiscBuild_MakeDirArchive({{"Other.stats", {1, 2, 3}}})}}));
  archive_ = SkyFS_OpenDir(STATS_ARCHIVE_PATH, 0);
  ASSERT_GT(archive_, 0);
  testing::internal::CaptureStdout();
  // Unlike the profile tables, play-base has no built-in substitute here, so a missing entry halts
  // the loader instead of letting play go on.
  EXPECT_HALT(PlayBase_LoadTable(archive_));
  const std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_NE(printed.find("PLAYBASE.stats is missing from STATS\\STATS.dir"), std::string::npos) << printed;
  // The refused load must leave the table empty.
  EXPECT_EQ(PlayBase_GetRecordCount(), 0u);
  TestDisc_Unmount();
}

}  // namespace
