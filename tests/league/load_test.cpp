// Loading the player table: first and later loads, refused tables, the
// roster restore and the season reset.
#include "skyfs_disc.h"
#include "league_support.h"
#include "support/halt_catcher.h"

#include <fstream>
#include <sstream>

#include "render/stadium.h"

namespace {
// A file of the source tree as text.
bool ReadSourceText(const char* relative, std::string* text) {
  // Binary mode keeps the bytes as they are on disk, with no line-end translation.
  std::ifstream in(std::string(VARDLE_SOURCE_DIR) + "/" + relative, std::ios::binary);
  std::ostringstream s;
  // Copying through the stream buffer leaves the state of `in` alone. A failed extraction marks
  // only `s`, so the result below tells whether the file opened: an empty file gives true and an
  // empty text, a missing one false.
  s << in.rdbuf();
  *text = s.str();
  return static_cast<bool>(in);
}
}  // namespace

namespace {

// The ids 30, 10, 20 are in neither rising nor falling order, so a view left sorted by id can be
// told from one in table order.
PlayerTable ThreePlayers() {
  PlayerTable t;
  t.Add(30, 5, 0);
  t.Add(10, 1, 1);
  t.Add(20, 7, 2);
  return t;
}

}  // namespace

class StatsLoad : public LeagueTest {};

TEST_F(StatsLoad, SecondLoadAllocatesNothingAndKeepsHistory) {
  PlayerTable t = ThreePlayers();
  Load(t);
  // Taken after the first load, so any allocation by the second one shows as a smaller free size.
  const u32 heapFree = Mem_GetFreeSize();
  u8* block = StatsDB_GetBlock();
  PlayerRecord* record0 = StatsDB_GetRecordByIndex(0);
  StatsDB_GetHistoryArea()[20] = 0x5A;  // an archived line
  // Puts the view in id order, 10, 20, 30. Without this the order check at the end would pass even
  // if the reload left the view alone.
  StatsDB_SortByField(StatField::PLAYER_ID);
  PR_SetI8(StatsDB_GetRecordByIndex(1), PR_GAME_SIDE, 1);

  // The same three players again, so the reload fits exactly in the space the first load took.
  std::vector<u8> bytes = t.Bytes();
  StatsDB_LoadLeagueFromMemory(bytes.data(), static_cast<u32>(bytes.size()));
  EXPECT_EQ(Mem_GetFreeSize(), heapFree);
  EXPECT_EQ(StatsDB_GetBlock(), block);
  EXPECT_EQ(StatsDB_GetRecordByIndex(0), record0);
  EXPECT_EQ(StatsDB_GetHistoryArea()[20], 0x5A);
  EXPECT_EQ(SlotIds(), (std::vector<i32>{30, 10, 20}));  // table order again
  EXPECT_EQ(PR_GetI8(StatsDB_GetRecordByIndex(1), PR_GAME_SIDE), 0);
}

// The tables lie in their blocks of the persistent image: the team table in
// "statsload", the players at the start of "StatsDB" and the history behind
// the most players the table can hold, whatever the table's size.
TEST_F(StatsLoad, FirstLoadTakesItsImageBlocksAndHealsGameFields) {
  PlayerTable t = ThreePlayers();
  // Game-time leftovers in two different records; the loop at the end expects the load to have
  // zeroed both fields in all three.
  PR_SetI8(&t.records[0], PR_DL_DAYS, 9);
  PR_SetI8(&t.records[1], PR_GAME_SIDE, 1);
  Load(t);
  const u32 image = STATS_FILE_HEADER_SIZE + 3 * PLAYER_RECORD_SIZE;
  EXPECT_EQ(StatsDB_GetBlock(), StickyRam_GetBlock(StickyRamBlock::STATS_DB));
  // 12 + 1575 * 332 puts the history at byte 522912, although three players end at 12 + 3 * 332 =
  // 1008. The plain numbers pin the layout, so a change to a size constant shows up here.
  EXPECT_EQ(StatsDB_GetHistoryArea(), StickyRam_GetBlock(StickyRamBlock::STATS_DB) + 12 + 1575 * 332);
  EXPECT_EQ(StatsDB_GetHistoryArea() + STATS_HISTORY_AREA_SIZE,
            StickyRam_GetBlock(StickyRamBlock::STATS_DB) + StickyRam_GetBlockSize(StickyRamBlock::STATS_DB));
  EXPECT_EQ(TeamDB_GetTeam(0), StickyRam_GetBlock(StickyRamBlock::TEAM_TABLE) + STATS_FILE_HEADER_SIZE);
  EXPECT_EQ(StatsDB_GetImageSize(), image);
  // The data size counts the loaded image, the whole history area and 30 team rows, but no team
  // header.
  EXPECT_EQ(StatsDB_GetDataSize(), image + STATS_HISTORY_AREA_SIZE + 30 * TEAM_RECORD_SIZE);
  for (i32 i = 0; i < 3; ++i) {
    EXPECT_EQ(PR_GetI8(StatsDB_GetRecordByIndex(i), PR_DL_DAYS), 0);
    EXPECT_EQ(PR_GetI8(StatsDB_GetRecordByIndex(i), PR_GAME_SIDE), 0);
  }
}

// With three players the valid indices are 0 to 2. Both 3 and -1 come back as record zero and not
// as null, so a caller can't detect a bad index by testing the pointer.
TEST_F(StatsLoad, RecordIndexOutOfRangeGivesRecordZero) {
  Load(ThreePlayers());
  PlayerRecord* zero = StatsDB_GetRecordByIndex(0);
  EXPECT_EQ(StatsDB_GetRecordByIndex(3), zero);
  EXPECT_EQ(StatsDB_GetRecordByIndex(-1), zero);
  EXPECT_EQ(StatsDB_GetRecordIndex(StatsDB_GetRecordByIndex(2)), 2);
}

// Tables whose header does not fit are refused before anything is read.
TEST_F(StatsLoad, IllFittingTablesAreRefused) {
  // The bytes and the size come from two separate calls, which must give tables of equal length.
  // Both temporaries live until the load returns.
  TeamDB_LoadFromMemory(MakeTeamTable(10).data(), static_cast<u32>(MakeTeamTable(10).size()));
  std::vector<u8> good = ThreePlayers().Bytes();
  struct Case {
    const char* what;
    u32 count;
    i32 sizeChange;
  };
  // The second case claims 4 players over the bytes of 3. The last one cuts 1008 bytes to 8, less
  // than the 12-byte header.
  for (Case c : {Case{"count above the capacity", STATS_MAX_PLAYERS + 1, 0}, Case{"count above the size", 4, 0},
                 Case{"size one byte short", 3, -1}, Case{"size one byte long", 3, 1}, Case{"header cut", 3, -1000}}) {
    std::vector<u8> bad = good;
    // The count is written while the buffer is still whole, so the write stays in bounds however
    // short the table is cut next.
    WriteLE32(bad.data() + STATS_FILE_COUNT_OFFSET, c.count);
    bad.resize(static_cast<size_t>(std::max<i64>(4, static_cast<i64>(bad.size()) + c.sizeChange)));
    EXPECT_HALT(StatsDB_LoadLeagueFromMemory(bad.data(), static_cast<u32>(bad.size()))) << c.what;
  }
  // A later load may not grow past the block the first one carved.
  StatsDB_LoadLeagueFromMemory(good.data(), static_cast<u32>(good.size()));
  // The block was carved for three records, so a well-formed table of four must halt and leave the
  // view at three.
  PlayerTable four = ThreePlayers();
  four.Add(40, 2, 3);
  std::vector<u8> bigger = four.Bytes();
  EXPECT_HALT(StatsDB_LoadLeagueFromMemory(bigger.data(), static_cast<u32>(bigger.size())));
  EXPECT_EQ(StatsDB_GetViewCount(StatsDB_GetLeagueView()), 3u);
}

// The team table holds the 30 clubs and at most the 13 rows after them.
TEST_F(StatsLoad, TeamTableHoldsTheClubsAndAtMostFortyThreeRows) {
  struct Case {
    u32 rows;
    bool loads;
  };
  //                 rows  loads
  for (Case c : {Case{29, false}, Case{30, true}, Case{43, true}, Case{44, false}}) {
    // Both resets make each row count a first load, so nothing kept from the case before can
    // decide the result.
    TeamDB_Forget();
    StickyRam_Init();
    std::vector<u8> teams = MakeTeamTable(10);
    WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, c.rows);
    // The size follows the count, which leaves the number of rows as the only ground for refusal.
    teams.resize(STATS_FILE_HEADER_SIZE + c.rows * TEAM_RECORD_SIZE, 0);
    if (c.loads) {
      TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
      EXPECT_EQ(TeamDB_GetCount(), c.rows);
      EXPECT_EQ(TeamDB_GetTeam(static_cast<i32>(c.rows) - 1) != nullptr, true) << c.rows;
      // One past the last row gives null here, unlike the player table, which falls back to record
      // zero.
      EXPECT_EQ(TeamDB_GetTeam(static_cast<i32>(c.rows)), nullptr) << c.rows;
      // The team view is the clubs' whatever the rows after them.
      EXPECT_EQ(TeamDB_GetView()->last - TeamDB_GetView()->first, 29);
    } else {
      EXPECT_HALT(TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()))) << c.rows;
      EXPECT_EQ(TeamDB_GetCount(), 0u) << c.rows;
    }
  }
}

class StatsRestore : public LeagueTest {};

TEST_F(StatsRestore, OnlyAnImageOfTheRightSizeAndRangesIsTaken) {
  PlayerTable t = ThreePlayers();
  Load(t);
  const std::vector<u8> before(StatsDB_GetBlock(), StatsDB_GetBlock() + StatsDB_GetImageSize());
  PlayerTable changed = ThreePlayers();
  // A changed hit count makes the incoming image differ from the loaded one, so even a partial
  // copy of a refused image breaks the comparison with `before`.
  PR_SetI16(&changed.records[0], PR_HITS, 77);
  const std::vector<u8> good = changed.Bytes();
  struct Case {
    const char* what;
    i32 sizeChange;
    u32 at;
    i32 value;  // written as a byte (team) or word (history head)
    bool word;
  };
  // The bad values sit in the last record, so the range check has to reach the end of the table
  // before anything is copied.
  const u32 rec2 = STATS_FILE_HEADER_SIZE + 2 * PLAYER_RECORD_SIZE;
  for (Case c : {Case{"one byte short", -1, 0, 0, false}, Case{"one byte long", 1, 0, 0, false},
                 Case{"team 32", 0, rec2 + PR_TEAM, 32, false}, Case{"team -4", 0, rec2 + PR_TEAM, -4, false},
                 Case{"history head 6000", 0, rec2 + PR_HISTORY_HEAD, 6000, true},
                 Case{"history head -1", 0, rec2 + PR_HISTORY_HEAD, -1, true},
                 Case{"count 2", 0, STATS_FILE_COUNT_OFFSET, 2, false}}) {
    std::vector<u8> bad = good;
    // Negative values are stored in two's complement: -1 as the word 0xFFFF, -4 as the byte 0xFC.
    if (c.word) WriteLE16(bad.data() + c.at, static_cast<u16>(c.value));
    else bad[c.at] = static_cast<u8>(c.value);
    bad.resize(static_cast<size_t>(static_cast<i64>(bad.size()) + c.sizeChange));
    EXPECT_EQ(StatsDB_RestoreImage(bad.data(), static_cast<u32>(bad.size())), 0) << c.what;
    EXPECT_TRUE(std::equal(before.begin(), before.end(), StatsDB_GetBlock())) << c.what;
  }
  // A refused image must not mark the roster as changed either.
  EXPECT_EQ(RosterEdit_HasChanged(), 0);
}

TEST_F(StatsRestore, TakenImageResetsHistoryChains) {
  PlayerTable t = ThreePlayers();
  Load(t);
  u8* history = StatsDB_GetHistoryArea();
  // Entry 1 is in use locally, and the incoming player 10 below names entry 1 as his history head.
  // Kept as it is, that head would tie him to a line belonging to this league's own history, so
  // the restore zeroes both the head and the entry.
  WriteLE16(history + 1 * STATS_HISTORY_ENTRY_SIZE + 2, 2004);  // a local season line
  PlayerTable incoming = ThreePlayers();
  PR_SetI16(&incoming.records[1], PR_HITS, 55);
  PR_SetI16(&incoming.records[1], PR_HISTORY_HEAD, 1);
  const std::vector<u8> image = incoming.Bytes();
  EXPECT_EQ(StatsDB_RestoreImage(image.data(), static_cast<u32>(image.size())), 1);
  EXPECT_EQ(PR_GetI16(ById(10), PR_HITS), 55);
  EXPECT_EQ(PR_GetI16(ById(10), PR_HISTORY_HEAD), 0);
  EXPECT_EQ(ReadLE16(history + 1 * STATS_HISTORY_ENTRY_SIZE + 2), 0);
  EXPECT_EQ(RosterEdit_HasChanged(), 1);
}

class SeasonReset : public LeagueTest {};

TEST_F(SeasonReset, ClearsBothListsHealsInjuriesAndResetsTeams) {
  PlayerTable t;
  PlayerRecord& r = t.Add(1, 1, 2);
  // Fill every byte, then keep what is not a season field.
  std::memset(r.bytes, 0x11, PLAYER_RECORD_SIZE);
  // The fill gave these two fields 0x11 as well. They get real values before the load, and the
  // loop below expects exactly these back.
  PR_SetI8(&r, PR_POSITION, 1);
  PR_SetI8(&r, PR_TEAM, 2);
  Load(t);
  PlayerRecord* p = StatsDB_GetRecordByIndex(0);
  // Set after the load, because loading already zeroes this field.
  PR_SetI8(p, PR_DL_DAYS, 12);
  u8* team = TeamDB_GetTeam(2);
  WriteLE16(team + 202, 40);  // wins
  team[TR_NEXT_ROTATION] = 4;
  StatsDB_ResetSeasonStats();
  // Walking the layout table checks multi-byte fields byte by byte and covers a field added to the
  // layout later: season fields must be 0, the others must keep their value.
  for (const PlayerByteLayout& f : PLAYER_RECORD_LAYOUT)
    for (u32 b = 0; b < f.count * PlayerByteKind_Width(f.kind); ++b) {
      const u8 expect = f.season ? 0 : (f.offset == PR_POSITION ? 1 : f.offset == PR_TEAM ? 2 : 0x11);
      if (f.offset == PR_GAME_SIDE) continue;  // cleared by the load
      EXPECT_EQ(p->bytes[f.offset + b], expect) << f.name;
    }
  EXPECT_EQ(PR_GetI8(p, PR_INJURY_DAYS), 0);
  EXPECT_EQ(ReadLE16(team + 202), 0);
  // The rotation restarts at 1, not at 0 like the win count.
  EXPECT_EQ(team[TR_NEXT_ROTATION], 1);
}

// The archive path: StatsDB_Init over a disc carrying the sample league,
// then a missing player table.
class StatsArchive : public LeagueTest {
 protected:
  // The disc goes first, then the base fixture's own teardown.
  void TearDown() override {
    TestDisc_Unmount();
    LeagueTest::TearDown();
  }
};

TEST_F(StatsArchive, InitLoadsTheSampleArchive) {
  LeagueTables tables = SampleLeague();
  std::vector<u8> stadiums;
  std::string table, error;
  ASSERT_TRUE(ReadSourceText("data/ballpark/stadiums.txt", &table));
  ASSERT_TRUE(LeagueGen_BuildStadiumDB(table, std::string(VARDLE_SOURCE_DIR) + "/data/ballpark", &stadiums, &error))
      << error;
  ASSERT_TRUE(TestDisc_Mount({{"STATS\\STATS.DIR", DiscBuild_MakeDirArchive({{"TeamDB.stats", tables.teams},
                                                                            {"FullLeagueStats.stats", tables.players},
                                                                            {"PLAYBASE.stats", tables.playBase},
                                                                            {"STADIUMDB.stats", stadiums}})}}));
  // Drops what the fixture set up, so that the init has to load from the mounted archive.
  StatsDB_ForgetForTests();
  StatsDB_Init();
  EXPECT_EQ(Stadium_GetCount(), 30) << "the ballpark database loads with the league";
  Stadium_ForgetDB();
  EXPECT_EQ(StatsDB_GetViewCount(StatsDB_GetLeagueView()), StatsFile_GetCount(tables.players.data()));
  EXPECT_EQ(TeamDB_GetCount(), STATS_TEAM_TABLE_ROWS);
  // Compares from behind the header up to byte 400: the whole first record, which ends at 344, and
  // 56 bytes of the second.
  EXPECT_TRUE(std::equal(tables.players.begin() + STATS_FILE_HEADER_SIZE, tables.players.begin() + 400,
                         StatsDB_GetBlock() + STATS_FILE_HEADER_SIZE));
  // The reload path reads the same tables again into the same blocks.
  u8* block = StatsDB_GetBlock();
  u8* teams = TeamDB_GetTeam(0);
  const int archive = StatsDB_OpenArchive();
  ASSERT_NE(archive, 0);
  StatsDB_LoadLeague(archive);
  TeamDB_Load(archive);
  StatsDB_CloseArchive();
  EXPECT_EQ(StatsDB_GetBlock(), block);
  EXPECT_EQ(TeamDB_GetTeam(0), teams);
}

TEST_F(StatsArchive, MissingPlayerTableIsReported) {
  // The archive exists but holds only the team table, so the halt comes from a missing entry and
  // not from a missing archive.
  ASSERT_TRUE(TestDisc_Mount({{"STATS\\STATS.DIR", DiscBuild_MakeDirArchive({{"TeamDB.stats", MakeTeamTable(1)}})}}));
  StatsDB_ForgetForTests();
  EXPECT_HALT(StatsDB_Init());
}
