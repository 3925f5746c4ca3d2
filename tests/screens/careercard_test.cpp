// The career files' loader on generated files, the card's items and pages,
// and the career graph's bars, labels and steps.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "frontend/flash_symbol_ids.h"
#include "screens/careerfile.h"
#include "screens/careergraph.h"
#include "screens/screen_handlers.h"

namespace {

// One hitting row of a generated file: id, year, and a few counters.
struct Bat {
  // The counters default to zero, so a test names only what it needs: {id, 2003} is a season
  // without a single at-bat. The last three are single signed bytes, which caps them at 127.
  i16 id, year;
  i16 atBats = 0, hits = 0, walks = 0;
  i8 doubles = 0, triples = 0, homeRuns = 0;
};

// Lays the rows out in the order given, without sorting. The buffer starts zeroed, so a field that
// Bat doesn't carry reads as 0 in the file.
std::vector<u8> BattingRows(const std::vector<Bat>& rows) {
  std::vector<u8> out(rows.size() * CAREER_BATTING_ROW, 0);
  for (size_t i = 0; i < rows.size(); ++i) {
    u8* r = out.data() + i * CAREER_BATTING_ROW;
    WriteLE16(r + CARB_ID, static_cast<u16>(rows[i].id));
    WriteLE16(r + CARB_YEAR, static_cast<u16>(rows[i].year));
    WriteLE16(r + CARB_AT_BATS, static_cast<u16>(rows[i].atBats));
    WriteLE16(r + CARB_HITS, static_cast<u16>(rows[i].hits));
    WriteLE16(r + CARB_WALKS, static_cast<u16>(rows[i].walks));
    r[CARB_DOUBLES] = static_cast<u8>(rows[i].doubles);
    r[CARB_TRIPLES] = static_cast<u8>(rows[i].triples);
    r[CARB_HOME_RUNS] = static_cast<u8>(rows[i].homeRuns);
    // Two rows with equal id, year and counters would otherwise compare equal, and a loader that
    // returned the wrong one would pass. The value wraps at 256, so it separates neighbours rather
    // than every row of a long file.
    r[CARB_GAMES] = static_cast<u8>(i);  // tells the rows apart
  }
  return out;
}

// Players 1..players with `seasons(id)` rows each, years from 1980.
std::vector<u8> League(i32 players, i32 (*seasons)(i32 id)) {
  // Ids ascend and each player's years ascend within them, so the rows come out sorted, as a
  // search by id needs. A player with 0 seasons leaves a gap in the ids.
  std::vector<Bat> rows;
  for (i32 id = 1; id <= players; ++id)
    for (i32 y = 0; y < seasons(id); ++y) rows.push_back({static_cast<i16>(id), static_cast<i16>(1980 + y)});
  return LeagueGen_WriteCareerFile(BattingRows(rows), CAREER_BATTING_ROW);
}

// Plays the part of a disc read: it returns the number of bytes copied, which is 0 for an offset
// outside the file and less than asked for at its end.
i32 ReadBytes(void* context, void* dst, i32 offset, i32 length) {
  const auto* file = static_cast<const std::vector<u8>*>(context);
  if (offset < 0 || static_cast<size_t>(offset) >= file->size()) return 0;
  const i32 n = std::min<i32>(length, static_cast<i32>(file->size()) - offset);
  std::memcpy(dst, file->data() + offset, static_cast<size_t>(n));
  return n;
}

// The source borrows the vector, which must outlive the load. The const_cast is there only because
// the context is an untyped pointer; ReadBytes turns it back into a const vector and never writes
// to it.
CareerFileSource Source(const std::vector<u8>& file) {
  return {ReadBytes, const_cast<std::vector<u8>*>(&file), static_cast<u32>(file.size())};
}

// Loads one player's rows through the search or, with linear set, through the forward scan. The
// table has room for the loader's maximum and is then cut to the returned count, so two results
// can be compared as whole vectors.
std::vector<u8> LoadRows(const std::vector<u8>& file, i16 id, bool linear = false) {
  std::vector<u8> table(CAREER_MAX_ROWS * CAREER_BATTING_ROW, 0);
  const i32 n = linear ? CareerFile_LoadLinear(Source(file), CAREER_BATTING_ROW, id, table.data())
                       : CareerFile_Load(Source(file), CAREER_BATTING_ROW, id, table.data());
  table.resize(static_cast<size_t>(n) * CAREER_BATTING_ROW);
  return table;
}

// A missing reply becomes "(none)", so a handler that doesn't answer shows up as a text mismatch
// instead of a null dereference.
std::string Text(void* reply) {
  return reply ? std::string(static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET) : std::string("(none)");
}

ScreenMessage Message(u16 kind, u16 object, u16 menu) { return ScreenMessage{kind, object, menu, 0, 0.0f, 0, nullptr}; }

// Gives each test a league of one hitter (id 7) and one pitcher (id 8), plus helpers that swap the
// career files in memory and drive the graph by messages. It starts without career rows; a test
// that wants them calls UseFiles first.
class CareerCardTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    // The card and the list views keep their state outside the fixture, so it has to be reset here
    // or one test's rows and player would carry over into the next.
    CareerCard_ResetState();
    ListView_ResetStateStack();
    PlayerTable t;
    t.Add(7, 5, 3);
    t.Add(8, 1, 3);
    Load(t);
    hitter_ = ById(7);
    pitcher_ = ById(8);
  }
  void TearDown() override {
    // The registered files point into this fixture's vectors and the card's player into the loaded
    // league, so both are detached before either goes away.
    CareerFile_SetMemoryFiles(nullptr, 0, nullptr, 0);
    CareerCard_SetPlayer(nullptr);
    LeagueTest::TearDown();
  }
  // The card player's file rows from generated files.
  void UseFiles(const std::vector<u8>& batting, const std::vector<u8>& pitching) {
    // Callers pass temporaries that die at the end of their statement. The members keep the bytes
    // alive for the raw pointers handed over below, for the rest of the test.
    batting_ = batting;
    pitching_ = pitching;
    CareerFile_SetMemoryFiles(batting_.data(), static_cast<u32>(batting_.size()), pitching_.data(),
                              static_cast<u32>(pitching_.size()));
  }
  void* Graph(u16 kind, u16 object = 0) {
    ScreenMessage m = Message(kind, object, SYM_Franchise_CareerStatsGraph_Menu);
    return CareerGraph_MenuHandler(m);
  }
  void OpenGraph(PlayerRecord* player, i32 item) {
    // The order matters: the player is set first, then the card page opens for him, and the item
    // is chosen before the graph's own first message so that the graph opens on it.
    CareerCard_SetPlayer(player);
    CareerCard_PageHandler(Message(SYM_firstOfScreen, 0, SYM_Player_Card_Scouting_Menu));
    CareerGraph_SetItem(item);
    Graph(SYM_firstOfScreen);
  }
  void CloseGraph() { Graph(SYM_endOfScreen); }
  PlayerRecord* hitter_ = nullptr;
  PlayerRecord* pitcher_ = nullptr;
  std::vector<u8> batting_, pitching_;
};

// --- The loader ---

TEST_F(CareerCardTest, TheSearchFindsWhatTheForwardScanFinds) {
  // 600 players with 0-6 seasons: rows cross several 200-row chunks.
  const std::vector<u8> file = League(600, [](i32 id) { return id % 11 == 0 ? 0 : (id * 5) % 7; });
  // The range runs past both ends (-1, 0, 601, 602) and includes players without rows, whose ids
  // are multiples of 7 or 11. For those, search and scan must both come back empty.
  for (i16 id = -1; id <= 602; ++id) {
    const std::vector<u8> rows = LoadRows(file, id);
    // The forward scan serves as the reference: same rows, same order, same count.
    EXPECT_EQ(rows, LoadRows(file, id, true)) << "player " << id;
    for (size_t k = 0; k < rows.size(); k += CAREER_BATTING_ROW)
      ASSERT_EQ(static_cast<i16>(ReadLE16(rows.data() + k)), id);
  }
}

TEST_F(CareerCardTest, EdgesOfTheFile) {
  // Player 1 with 3 rows, player 2 with 45, players 3-12 with 20 each:
  // player 9's rows run from 168 to 187, player 10's across the chunk
  // border at 200 (188-207).
  auto seasons = [](i32 id) { return id == 1 ? 3 : id == 2 ? 45 : 20; };
  const std::vector<u8> file = League(12, seasons);
  // 3 + 45 + 10 x 20 = 248 rows. The row positions used below rest on this total.
  ASSERT_EQ(file.size(), CAREER_HEADER_SIZE + 248u * CAREER_BATTING_ROW);

  // Restarts the counter so that it covers the next load only.
  CareerFile_ClearRowsRead();
  EXPECT_TRUE(LoadRows(file, 0).empty());  // below every id: ends at the first row
  // Halving 248 rows reaches nothing after 8 steps (124, 62, 31, 15, 7, 3, 1, 0), so 9 probes is a
  // bound with one to spare.
  EXPECT_LE(CareerFile_GetRowsRead(), 9 + 1);  // the search's probes and that row

  const std::vector<u8> many = LoadRows(file, 2);
  ASSERT_EQ(many.size(), 40u * CAREER_BATTING_ROW);  // the first (oldest) 40 of 45
  // Player 2's years run from 1980 to 2024. Keeping the first 40 makes the last kept row, index
  // 39, the year 2019.
  EXPECT_EQ(ReadLE16(many.data() + 39 * CAREER_BATTING_ROW + CARB_YEAR), 2019u);

  EXPECT_EQ(LoadRows(file, 10).size(), 20u * CAREER_BATTING_ROW);  // across the chunk border

  // A header that counts more rows than the file holds, and a file cut in
  // the middle of its last row: the scan ends with the whole rows.
  std::vector<u8> clipped = file;
  WriteLE32(clipped.data() + CAREER_COUNT_OFFSET, 100000);
  clipped.resize(clipped.size() - 10);
  // The cut falls in the very last row, which belongs to player 12, so he keeps 19 of his 20.
  // Player 11 ends before it and loses nothing.
  EXPECT_EQ(LoadRows(clipped, 12).size(), 19u * CAREER_BATTING_ROW);
  EXPECT_EQ(LoadRows(clipped, 11).size(), 20u * CAREER_BATTING_ROW);
  // A header that counts fewer: the rows after them are not read.
  std::vector<u8> short_ = file;
  // 48 = 3 + 45, so the count ends exactly after player 2. Player 3's first row has index 48 and
  // lies just outside, although its bytes are still in the file.
  WriteLE32(short_.data() + CAREER_COUNT_OFFSET, 48);
  EXPECT_EQ(LoadRows(short_, 2).size(), 40u * CAREER_BATTING_ROW);
  EXPECT_TRUE(LoadRows(short_, 3).empty());
  // A file shorter than its header.
  EXPECT_TRUE(LoadRows(std::vector<u8>(file.begin(), file.begin() + 8), 1).empty());
}

TEST_F(CareerCardTest, AnUnsortedFileNeverGivesAnotherPlayersRow) {
  std::vector<Bat> rows;
  // Id 5 stands in five separate places, so no search can rely on order here. The file is put
  // together by hand from a zeroed header, the count and the rows as listed.
  for (i16 id : {5, 3, 5, 9, 1, 5, 5, 2, 7, 5}) rows.push_back({id, 2000});
  std::vector<u8> file(CAREER_HEADER_SIZE, 0);
  WriteLE32(file.data() + CAREER_COUNT_OFFSET, static_cast<u32>(rows.size()));
  const std::vector<u8> body = BattingRows(rows);
  file.insert(file.end(), body.begin(), body.end());
  for (i16 id = 0; id <= 10; ++id) {
    // How many rows are found is left open, since a search over unsorted ids may miss some. The
    // rule tested is that whatever comes back belongs to the player asked for.
    const std::vector<u8> found = LoadRows(file, id);
    for (size_t k = 0; k < found.size(); k += CAREER_BATTING_ROW)
      EXPECT_EQ(static_cast<i16>(ReadLE16(found.data() + k)), id);
  }
}

// --- The card's rows and items ---

TEST_F(CareerCardTest, ComputedItems) {
  const i16 id = static_cast<i16>(PR_GetI16(hitter_, PR_PLAYER_ID));
  Bat none{id, 2001};
  // At-bats 400, hits 120, walks 50, doubles 20, triples 2, home runs 15. Total bases are 120 + 20
  // + 2 x 2 + 3 x 15 = 189, which is item 12.
  Bat season{id, 2002, 400, 120, 50, 20, 2, 15};
  UseFiles(LeagueGen_WriteCareerFile(BattingRows({none, season}), CAREER_BATTING_ROW), {});
  CareerCard_SetPlayer(hitter_);
  CareerCard_LoadBattingRows(hitter_);
  ASSERT_EQ(CareerCard_GetBattingRowCount(), 2);
  EXPECT_TRUE(CareerCard_HasBattingRows(hitter_));
  EXPECT_FALSE(CareerCard_HasBattingRows(pitcher_));
  const struct {
    // Rates are in thousandths and cut, not rounded: 120/400 gives 300, 189/400 gives 472 (from
    // 472.5) and 170/450 gives 377. Item 15 adds the two cut values, 472 + 377 = 849; adding
    // before cutting would give 850. Row n = 0 has zero divisors and must give 0.
    i32 item, n, value;
  } cases[] = {
      {1, 0, 0},   {14, 0, 0},   {13, 0, 0},   {15, 0, 0},   // no at-bats and no walks
      {1, 1, 300}, {12, 1, 189}, {13, 1, 472}, {14, 1, 377}, {15, 1, 849}, {16, 1, 2002},
      {16, 2, 0},  // past the rows and the history
  };
  for (const auto& c : cases) EXPECT_EQ(CareerCard_GetBattingItem(c.item, c.n), c.value) << c.item << "/" << c.n;
}

TEST_F(CareerCardTest, PitchingItemsAndAPlayerMadeInTheGame) {
  const i16 id = static_cast<i16>(PR_GetI16(pitcher_, PR_PLAYER_ID));
  std::vector<u8> row(CAREER_PITCHING_ROW, 0);
  WriteLE16(row.data() + CARP_ID, static_cast<u16>(id));
  WriteLE16(row.data() + CARP_YEAR, 2003);
  row[CARP_WINS] = 15;
  row[CARP_LOSSES] = 5;
  WriteLE16(row.data() + CARP_OUTS, 600);  // 200 innings
  WriteLE16(row.data() + CARP_EARNED_RUNS, 70);
  UseFiles({}, LeagueGen_WriteCareerFile(row, CAREER_PITCHING_ROW));
  CareerCard_SetPlayer(pitcher_);
  CareerCard_LoadPitchingRows(pitcher_);
  ASSERT_EQ(CareerCard_GetPitchingRowCount(), 1);
  // 15 wins of 20 decisions is 75, in whole percent and not in thousandths like the batting rates.
  EXPECT_EQ(CareerCard_GetPitchingItem(3, 0), 75);   // winning percentage
  // Earned runs per nine innings, in hundredths: 70 x 9 / 200 = 3.15, with the innings being 600
  // outs / 3.
  EXPECT_EQ(CareerCard_GetPitchingItem(5, 0), 315);  // 3.15
  EXPECT_EQ(CareerCard_GetPitchingItem(6, 0), 200);
  EXPECT_EQ(CareerCard_GetPitchingItem(13, 0), 2003);
  // A player made in the game shows no file rows on the statistics page.
  PR_SetI8(pitcher_, PR_GENERATED, 1);
  // The row loaded above is still in the file under this player's id, and the count was 1 a moment
  // ago. Opening the page must therefore drop the rows already held, not merely skip a load.
  CareerCard_PageHandler(Message(SYM_firstOfScreen, 0, SYM_Player_Card_PitchStats_Menu));
  CareerCard_PageHandler(Message(SYM_startOfScreen, 0, SYM_Player_Card_PitchStats_Menu));
  EXPECT_EQ(CareerCard_GetPitchingRowCount(), 0);
  CareerCard_PageHandler(Message(SYM_endOfScreen, 0, SYM_Player_Card_PitchStats_Menu));
}

// The sample league as the disc carries it: its own players are real
// players (byte 318 clear), so a veteran's card shows his rows from the
// disc's career files; the spare records stay made in the game.
class SampleCareerCardTest : public LeagueTest {
 protected:
  // No player table is loaded here, unlike in the fixture above, because the test builds and loads
  // the whole sample league itself.
  void SetUp() override {
    LeagueTest::SetUp();
    CareerCard_ResetState();
    ListView_ResetStateStack();
  }
  void TearDown() override {
    // The test registers files that live in its own local tables, so the pointers are cleared here
    // before a later test can load rows through them.
    CareerFile_SetMemoryFiles(nullptr, 0, nullptr, 0);
    CareerCard_SetPlayer(nullptr);
    LeagueTest::TearDown();
  }
};

TEST_F(SampleCareerCardTest, TheLeaguesVeteransShowTheirFileRows) {
  LeagueSources sources;
  LeagueTables tables;
  std::string error;
  ASSERT_TRUE(LeagueGen_ReadSources(VARDLE_SOURCE_DIR "/data/league", &sources, &error)) << error;
  ASSERT_TRUE(LeagueGen_Build(sources, &tables, &error)) << error;
  LoadTables(tables);
  CareerFile_SetMemoryFiles(tables.careerBatting.data(), static_cast<u32>(tables.careerBatting.size()),
                            tables.careerPitching.data(), static_cast<u32>(tables.careerPitching.size()));
  const u32 count = StatsFile_GetCount(tables.players.data());
  i32 spares = 0;
  for (u32 i = 0; i < count; ++i) {
    // Reads the generated bytes directly, so the flag is checked as the builder wrote it and not
    // as the loaded league may hold it.
    const u8* r = tables.players.data() + STATS_FILE_HEADER_SIZE + i * PLAYER_RECORD_SIZE;
    // Team codes are signed and the special ones are negative. Without the cast a byte of 0xFE
    // would read as 254 and never match -2.
    const bool spare = static_cast<i8>(r[PR_TEAM]) == LEAGUE_SPARE_TEAM;
    spares += spare ? 1 : 0;
    EXPECT_EQ(static_cast<i8>(r[PR_GENERATED]), spare ? 1 : 0) << "record " << i;
  }
  // Without at least one spare record, the loop above would have checked only one side of the
  // rule.
  EXPECT_GT(spares, 0);
  // The first rows of each file: a hitter and a pitcher with past seasons.
  for (const bool pitcher : {false, true}) {
    const std::vector<u8>& file = pitcher ? tables.careerPitching : tables.careerBatting;
    const u32 rowSize = pitcher ? CAREER_PITCHING_ROW : CAREER_BATTING_ROW;
    ASSERT_GT(StatsFile_GetCount(file.data()), 0u);
    const u8* rows = file.data() + STATS_FILE_HEADER_SIZE;
    const i16 id = static_cast<i16>(ReadLE16(rows));
    i32 seasons = 0;
    // Counts the run of leading rows that share the first id. The bound is tested first, so the id
    // is never read past the last row when one player fills the file.
    while (static_cast<u32>(seasons) < StatsFile_GetCount(file.data()) &&
           static_cast<i16>(ReadLE16(rows + static_cast<u32>(seasons) * rowSize)) == id)
      ++seasons;
    PlayerRecord* player = ById(id);
    ASSERT_NE(player, nullptr) << id;
    // Position 1 is the pitcher. This ties each file to its kind of player, so the page chosen
    // next is the one that shows these rows.
    ASSERT_EQ(PR_GetI8(player, PR_POSITION) == 1, pitcher) << id;
    const u16 page = pitcher ? SYM_Player_Card_PitchStats_Menu : SYM_Player_Card_BatStats_Menu;
    CareerCard_ResetState();  // a card opened afresh loads its player's rows
    CareerCard_SetPlayer(player);
    CareerCard_PageHandler(Message(SYM_firstOfScreen, 0, page));
    CareerCard_PageHandler(Message(SYM_startOfScreen, 0, page));
    EXPECT_EQ(pitcher ? CareerCard_GetPitchingRowCount() : CareerCard_GetBattingRowCount(),
              std::min(seasons, CAREER_MAX_ROWS))
        << id;
    CareerCard_PageHandler(Message(SYM_endOfScreen, 0, page));
  }
}

// --- The card's pages ---

TEST_F(CareerCardTest, PageMoves) {
  // The triggers walk a ring: right goes from scouting to statistics to ratings and back to
  // scouting, left the other way. The defense page counts as a statistics page, and the white
  // button moves among those. The player's kind picks the page: a pitcher going left from the
  // batting ratings still lands on the pitching statistics. A target of 0 means the button does
  // nothing there.
  const struct {
    bool pitcher;
    u16 from, button, to;
  } cases[] = {
      {false, SYM_Player_Card_Scouting_Menu, SYM_rightTrigger, SYM_Player_Card_BatStats_Menu},
      {true, SYM_Player_Card_Scouting_Menu, SYM_rightTrigger, SYM_Player_Card_PitchStats_Menu},
      {false, SYM_Player_Card_Scouting_Menu, SYM_leftTrigger, SYM_Player_Card_BatRatings_Menu},
      {true, SYM_Player_Card_Scouting_Menu, SYM_leftTrigger, SYM_Player_Card_PitchRatings_Menu},
      {false, SYM_Player_Card_Scouting_Menu, SYM_whiteButton, 0},
      {false, SYM_Player_Card_BatStats_Menu, SYM_whiteButton, SYM_Player_Card_Defense_Menu},
      {true, SYM_Player_Card_PitchStats_Menu, SYM_whiteButton, SYM_Player_Card_BatStats_Menu},
      {true, SYM_Player_Card_Defense_Menu, SYM_whiteButton, SYM_Player_Card_PitchStats_Menu},
      {false, SYM_Player_Card_Defense_Menu, SYM_rightTrigger, SYM_Player_Card_BatRatings_Menu},
      {true, SYM_Player_Card_PitchRatings_Menu, SYM_leftTrigger, SYM_Player_Card_PitchStats_Menu},
      {true, SYM_Player_Card_BatRatings_Menu, SYM_leftTrigger, SYM_Player_Card_PitchStats_Menu},
      {false, SYM_Player_Card_BatRatings_Menu, SYM_rightTrigger, SYM_Player_Card_Scouting_Menu},
  };
  for (const auto& c : cases) {
    // CareerCard_NextPage takes no player; it goes by the card's current one, so he has to be set
    // first.
    CareerCard_SetPlayer(c.pitcher ? pitcher_ : hitter_);
    EXPECT_EQ(CareerCard_NextPage(c.from, c.button), c.to) << c.from << " " << c.button << " " << c.pitcher;
  }
}

TEST_F(CareerCardTest, TeamLogoAndName) {
  CareerCard_SetPlayer(hitter_);
  // The logo number is the team number plus one: -1 gives 0, -2 gives -1 and 3 gives 4. A null
  // name means the expected text comes from the team's own record, cut to 16 characters.
  const struct {
    i32 team, logo;
    const char* name;
  } cases[] = {{-1, 0, "Free Agent"}, {-2, -1, " "}, {3, 4, nullptr}};
  for (const auto& c : cases) {
    PR_SetI8(hitter_, PR_TEAM, c.team);
    void* logo = CareerCard_PageHandler(Message(SYM_intDataRequest, SYM_Team_Logo, SYM_Player_Card_Defense_Menu));
    ASSERT_NE(logo, nullptr);
    // The number is read from the shared integer reply cell, so it must be checked before another
    // request can overwrite it.
    EXPECT_EQ(Screen_GetIntReplyCell()->value, c.logo) << c.team;
    const std::string name =
        Text(CareerCard_PageHandler(Message(SYM_stringDataRequest, SYM_TeamName_Field, SYM_Player_Card_Defense_Menu)));
    if (c.name) EXPECT_EQ(name, c.name);
    else EXPECT_EQ(name, std::string(reinterpret_cast<const char*>(TeamDB_GetTeam(3) + TR_NAME)).substr(0, 16));
  }
  // Not a card page: not answered.
  EXPECT_EQ(CareerCard_PageHandler(Message(SYM_intDataRequest, SYM_Team_Logo, SYM_MainSel_Menu)), nullptr);
}

// --- The graph ---

TEST_F(CareerCardTest, GraphShowsTheLastFifteenSeasons) {
  const i16 id = static_cast<i16>(PR_GetI16(hitter_, PR_PLAYER_ID));
  std::vector<Bat> rows;
  // Seasons 1990 to 2009 with 100 to 119 at-bats, so a season's index can be read off its value.
  for (i32 k = 0; k < 20; ++k) rows.push_back({id, static_cast<i16>(1990 + k), static_cast<i16>(100 + k)});
  UseFiles(LeagueGen_WriteCareerFile(BattingRows(rows), CAREER_BATTING_ROW), {});
  OpenGraph(hitter_, 2);  // at-bats
  EXPECT_EQ(CareerGraph_GetSeasons(), 20);
  // 20 seasons less the 15 that fit leaves index 5, the year 1995. The first label is therefore
  // "95" and the fifteenth, index 19, is "09".
  EXPECT_EQ(CareerGraph_GetFirstShown(), 5);  // seasons 6-20
  EXPECT_EQ(CareerGraph_GetScale(), 119);
  EXPECT_EQ(Text(Graph(SYM_stringDataRequest, SYM_Year1_Field)), "95");
  EXPECT_EQ(Text(Graph(SYM_stringDataRequest, SYM_Year1_Field + 14)), "09");
  EXPECT_EQ(CareerGraph_GetBarHeight(2, 19, 0), 100);
  // Heights are percentages of the scale in whole numbers: 10500 / 119 = 88. The second argument
  // counts from the first season of the career, not from the first one shown.
  EXPECT_EQ(CareerGraph_GetBarHeight(2, 5, 0), 105 * 100 / 119);
  EXPECT_EQ(Text(Graph(SYM_stringDataRequest, SYM_StatName_Field)), "Career At-Bats");
  CloseGraph();
}

TEST_F(CareerCardTest, GraphOfThreeSeasonsAndOfNothing) {
  const i16 id = static_cast<i16>(PR_GetI16(hitter_, PR_PLAYER_ID));
  UseFiles(LeagueGen_WriteCareerFile(BattingRows({{id, 2002}, {id, 2003}, {id, 2004}}), CAREER_BATTING_ROW), {});
  OpenGraph(hitter_, 6);  // home runs: none
  EXPECT_EQ(CareerGraph_GetSeasons(), 3);
  // With every value at 0 the scale is still 5, which avoids a division by zero and puts the five
  // steps of the axis on the whole numbers 1 to 5.
  EXPECT_EQ(CareerGraph_GetScale(), 5);
  // A season with a value of 0 keeps a stub 2 high, so it can be told from a column without a
  // season.
  EXPECT_EQ(CareerGraph_GetBarHeight(6, 0, 0), 2);
  EXPECT_EQ(Text(Graph(SYM_stringDataRequest, SYM_Year1_Field + 2)), "04");
  // Columns past the last season answer with two blanks, not with a missing reply.
  EXPECT_EQ(Text(Graph(SYM_stringDataRequest, SYM_Year1_Field + 3)), "  ");
  const struct {
    u16 field;
    const char* text;
  } labels[] = {{SYM_High_Field, "5"}, {SYM_Mid4_Field, "4"}, {SYM_Mid3_Field, "3"},
                {SYM_Mid2_Field, "2"}, {SYM_Mid1_Field, "1"}, {SYM_Low_Field, "0"}};
  for (const auto& l : labels) EXPECT_EQ(Text(Graph(SYM_stringDataRequest, l.field)), l.text) << l.field;
  CloseGraph();
}

TEST_F(CareerCardTest, GraphLabelsOfAnAverage) {
  const i16 id = static_cast<i16>(PR_GetI16(hitter_, PR_PLAYER_ID));
  UseFiles(LeagueGen_WriteCareerFile(BattingRows({{id, 2001, 400, 130}, {id, 2002, 400, 100}}), CAREER_BATTING_ROW),
           {});
  OpenGraph(hitter_, 1);
  // The better season sets the scale: 130/400 = .325 against 100/400 = .250.
  EXPECT_EQ(CareerGraph_GetScale(), 325);
  // Each label is a fifth of the scale apart, 325 / 5 = 65, and is written with three digits, so
  // 65 shows as ".065" and 0 as ".000".
  const struct {
    u16 field;
    const char* text;
  } labels[] = {{SYM_High_Field, ".325"}, {SYM_Mid4_Field, ".260"}, {SYM_Mid3_Field, ".195"},
                {SYM_Mid2_Field, ".130"}, {SYM_Mid1_Field, ".065"}, {SYM_Low_Field, ".000"}};
  for (const auto& l : labels) EXPECT_EQ(Text(Graph(SYM_stringDataRequest, l.field)), l.text) << l.field;
  CloseGraph();
}

TEST_F(CareerCardTest, GraphStepsWrapByKind) {
  // Hitters step through items 0-15 and pitchers through 0-12. The year, item 16 for batting and
  // 13 for pitching, lies past the end and is never reached. No career files are set, so stepping
  // and titles must work without any seasons.
  const struct {
    bool pitcher;
    u16 button;
    i32 from, to;
    const char* title;
  } cases[] = {
      {false, SYM_leftTrigger, 0, 15, "Career Slugging + On-Base %"},
      {true, SYM_leftTrigger, 0, 12, "Career Shutouts"},
      {true, SYM_rightTrigger, 12, 0, "Career Games Played"},
      {true, SYM_rightTrigger, 7, 8, "Career Earned Runs"},
  };
  for (const auto& c : cases) {
    OpenGraph(c.pitcher ? pitcher_ : hitter_, c.from);
    // A non-null reply is how the handler says that the button was its own.
    EXPECT_NE(Graph(c.button), nullptr);
    EXPECT_EQ(CareerGraph_GetItem(), c.to);
    EXPECT_EQ(Text(Graph(SYM_stringDataRequest, SYM_StatName_Field)), c.title);
    CloseGraph();
  }
  // Another menu's messages are not the graph's.
  EXPECT_EQ(CareerGraph_MenuHandler(Message(SYM_rightTrigger, 0, SYM_MainSel_Menu)), nullptr);
}

}  // namespace
