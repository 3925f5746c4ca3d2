// Career totals and the season lines of the career screens.
#include "league/career.h"
#include "stats_fixtures.h"

namespace {

// Exercises career totals, computed career fields and season lines by writing raw values into
// player records and reading them back through the StatsDB getters. Each test loads a small
// PlayerTable first, because ById finds the record to edit only after Load. Two settings outside
// the record then steer the results: AttachSeason's second argument says whether the season still
// counts on top of the archive, and Info_SetHistoryEntryIndex picks the line being read. The
// selectors used are -1 for the current season, -2 for the career, -3 for the 162-game average and
// 9 for a stored history entry.
class CareerTest : public StatsTest {};

TEST_F(CareerTest, SeasonCountsUntilTheDateMark) {
  PlayerTable t;
  t.Add(1, 5, 3);
  Load(t);
  PlayerRecord* r = ById(1);
  PR_SetI16(r, PR_ARCH_HR_OR_CG, 100);
  PR_SetI16(r, PR_HOME_RUNS, 20);
  PR_SetI16(r, PR_ARCH_GAMES, 300);
  PR_SetI16(r, PR_GAMES, 50);
  // before the last day, home runs (99), games (93, always both)
  const struct { bool before; i32 homeRuns, games; } cases[] = {{true, 120, 350}, {false, 100, 350}};
  for (const auto& c : cases) {
    // Before the mark home runs are 100 + 20 = 120, and after it the archived 100 stands alone.
    // Games stay at 300 + 50 = 350 in both cases.
    AttachSeason(162, c.before);
    EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(99)), c.homeRuns) << c.before;
    EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(93)), c.games) << c.before;
  }
  // A pitcher has no career home runs.
  PR_SetI8(r, PR_POSITION, 1);
  // The archive slot serves home runs or CG depending on the position, so the 100 still stored
  // there must not be read as a pitcher's home runs.
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(99)), 0);
}

TEST_F(CareerTest, QualifiedCareerEarnedRunAverageNeedsAThousandInnings) {
  PlayerTable t;
  t.Add(1, 1, 3);
  Load(t);
  PlayerRecord* r = ById(1);
  AttachSeason(162, true);
  // Position 1 makes this shared slot count as innings rather than stolen bases.
  PR_SetI16(r, PR_ARCH_SB_OR_INNINGS, 900);
  PR_SetI16(r, PR_ARCH_RUNS_OR_ER, 400);
  PR_SetI16(r, PR_EARNED_RUNS, 50);
  // season innings -> field 112, field 111
  const struct { i32 innings; f32 qualified, era; } cases[] = {
      {90, 999.0f, 9.0f * 450.0f / 990.0f}, {120, 9.0f * 450.0f / 1020.0f, 9.0f * 450.0f / 1020.0f}};
  // 900 + 90 = 990 innings miss the thousand, so field 112 gives the placeholder 999 while field
  // 111 still gives about 4.09. With 120 season innings the sum is 1020 and both give 9 x 450 /
  // 1020, about 3.97.
  for (const auto& c : cases) {
    PR_SetI16(r, PR_INNINGS, c.innings);
    EXPECT_FLOAT_EQ(StatsDB_GetPlayerFieldFloat(r, StatField(112)), c.qualified) << c.innings;
    EXPECT_FLOAT_EQ(StatsDB_GetPlayerFieldFloat(r, StatField(111)), c.era) << c.innings;
  }
  // After the mark the archived innings alone decide.
  AttachSeason(162, false);
  // The season's 120 innings and 50 earned runs are still in the record but no longer count: 9 x
  // 400 / 900 = 4.0. The 900 innings also drop the player back below the limit for field 112.
  EXPECT_FLOAT_EQ(StatsDB_GetPlayerFieldFloat(r, StatField(111)), 4.0f);
  EXPECT_FLOAT_EQ(StatsDB_GetPlayerFieldFloat(r, StatField(112)), 999.0f);
  PR_SetI8(r, PR_POSITION, 4);
  // For a position player the same slots mean stolen bases and runs, so the getter answers 999
  // instead of an average.
  EXPECT_FLOAT_EQ(StatsDB_GetPlayerFieldFloat(r, StatField(111)), 999.0f);
}

TEST_F(CareerTest, AverageOf162GamesAndTheCareerLine) {
  PlayerTable t;
  t.Add(1, 5, 3);
  t.Add(2, 1, 3);
  Load(t);
  PlayerRecord* r = ById(1);
  PR_SetI16(r, PR_ARCH_GAMES, 324);
  PR_SetI16(r, PR_ARCH_HR_OR_CG, 60);
  PR_SetI16(r, PR_ARCH_AB_OR_WINS, 1000);
  PR_SetI16(r, PR_ARCH_HITS, 300);
  PR_SetI8(r, PR_ARCHIVED_SEASONS, 2);
  // selector, field -> value (no season: the career is the archive)
  const struct { i32 selector, id, value; } cases[] = {
      {-3, 69, 30}, {-3, 63, 162}, {-3, 61, -2}, {-3, 64, 300}, {-3, 65, 500},
      {-2, 69, 60}, {-2, 63, 324}, {-2, 61, -1}, {-2, 64, 300}};
  // 324 games are two blocks of 162, so 60 home runs become 30 and 1000 at-bats become 500. The
  // average is a ratio and stays 300 / 1000, returned in thousandths. Field 61 carries a code here
  // instead of a year: -2 for the 162-game line and -1 for the career.
  for (const auto& c : cases) {
    Info_SetHistoryEntryIndex(c.selector);
    EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(c.id)), c.value) << c.selector << " field " << c.id;
  }
  // The selector is still -2 from the last case, and the career line shows a single space instead
  // of a team.
  EXPECT_STREQ(StatsDB_GetPlayerFieldText(r, StatField(62)), " ");
  // A pitcher's 162-game line divides by his seasons; none: 0.
  PlayerRecord* p = ById(2);
  PR_SetI16(p, PR_ARCH_AB_OR_WINS, 30);  // career wins
  PR_SetI8(p, PR_ARCHIVED_SEASONS, 3);
  Info_SetHistoryEntryIndex(-3);
  // 30 wins over 3 archived seasons give 10. With no seasons the divisor would be zero, and the
  // next check expects 0.
  EXPECT_EQ(StatsDB_GetPlayerField(p, StatField(81)), 10);
  PR_SetI8(p, PR_ARCHIVED_SEASONS, 0);
  EXPECT_EQ(StatsDB_GetPlayerField(p, StatField(81)), 0);
}

TEST_F(CareerTest, CurrentSeasonLineAndTeamTexts) {
  PlayerTable t;
  t.Add(1, 5, 3);
  Load(t);
  PlayerRecord* r = ById(1);
  // Four bytes include the terminating zero, which the text comparison below relies on.
  std::memcpy(TeamDB_GetTeam(3) + TR_ABBREVIATION, "BOS", 4);
  PR_SetI16(r, PR_HITS, 50);
  PR_SetI16(r, PR_AT_BATS, 200);
  Info_SetHistoryEntryIndex(-1);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(61)), 2003);
  // 50 hits in 200 at-bats, in thousandths.
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(64)), 250);
  EXPECT_STREQ(StatsDB_GetPlayerFieldText(r, StatField(62)), "BOS");
  // team index -> text of the current-season line
  const struct { i32 team; const char* text; } teams[] = {{-1, "FRE"}, {43, "FRE"}, {35, " "}, {30, " "}};
  // No single out-of-range rule covers these: -1 and 43 read as FRE, while 30 and 35 give a blank.
  for (const auto& c : teams) {
    PR_SetI8(r, PR_TEAM, c.team);
    EXPECT_STREQ(StatsDB_GetPlayerFieldText(r, StatField(62)), c.text) << c.team;
  }
}

TEST_F(CareerTest, LastSeasonFromTheCardOrTheHistory) {
  PlayerTable t;
  t.Add(1, 5, 3);
  Load(t);
  PlayerRecord* r = ById(1);
  // Three card rows: 2001, 2002 and 2003 with 10, 20 and 30 home runs.
  std::vector<u8> rows(3 * 28, 0);
  // A row holds the player id at byte 0, the year at 2, at-bats at 8, hits at 12 and home runs in
  // the single byte 16. The 120 hits in 400 at-bats are what make field 122 read 300 below.
  for (i32 i = 0; i < 3; ++i) {
    u8* row = rows.data() + i * 28;
    WriteLE16(row, 1);
    WriteLE16(row + 2, static_cast<u16>(2001 + i));
    row[16] = static_cast<u8>(10 * (i + 1));
    WriteLE16(row + 8, 400);
    WriteLE16(row + 12, 120);
  }
  const std::vector<u8> file = LeagueGen_WriteCareerFile(rows, 28);
  CareerFile_SetMemoryFiles(file.data(), static_cast<u32>(file.size()), nullptr, 0);
  // Zeroing the counter here makes the count below cover this test's own lookup.
  CareerFile_ClearRowsRead();
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(127)), 20);  // outside a season: second to last
  const i32 read = CareerFile_GetRowsRead();
  EXPECT_GT(read, 0);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(122)), 300);
  AttachSeason(162, true);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(127)), 30);  // during the season: the last
  // Attaching the season changes which row is chosen, not which rows are loaded, so the counter
  // must not move.
  EXPECT_EQ(CareerFile_GetRowsRead(), read);               // loaded once, then cached
  // The test on this field is case-sensitive: 'Y' turns the value to 0, while 'y' leaves the
  // card's 30.
  PR_SetI8(r, PR_SELECTABLE_HEAD, 'Y');
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(127)), 0);
  PR_SetI8(r, PR_SELECTABLE_HEAD, 'y');
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(127)), 30);
  // Later franchise seasons read the newest history entry.
  std::vector<u8> pregame(PREGAME_SIZE, 0), career(52116, 0);
  pregame[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  WriteLE16(career.data() + GMC_YEAR, 2006);
  Pregame_SetRecord(pregame.data());
  GMCareer_Attach(career.data());
  // With the career year at 2006, this 2005 entry takes over from the card rows: 25 home runs
  // replace the 30, and 150 / 500 gives the 300.
  SetHistory(r, 9, 2005, {500, 150, 0, 0, 140, 0, 25});
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(127)), 25);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(122)), 300);
  EXPECT_FLOAT_EQ(StatsDB_GetPlayerFieldFloat(r, StatField(139)), 9.0f);  // no innings
  // A selector that is not negative names a history entry directly, so year and home runs come
  // from entry 9.
  Info_SetHistoryEntryIndex(9);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(61)), 2005);
  EXPECT_EQ(StatsDB_GetPlayerField(r, StatField(69)), 25);
  GMCareer_Detach();
}

TEST_F(CareerTest, TheNamedCareerTotalsAddTheSeasonUntilTheDateMark) {
  PlayerTable t;
  t.Add(1, 5, 3);
  t.Add(2, 1, 3);
  Load(t);
  PlayerRecord* h = ById(1);
  PlayerRecord* p = ById(2);
  // Each total: its archived place and its season place (hits 100 + 1, doubles 200 + 2, ...).
  struct Place {
    u32 archived, season;
    // Tells whether the season counter is 16 bits wide; the archived one is written as 16 bits in
    // each case.
    bool word;
  };
  const Place places[] = {{PR_ARCH_HITS, PR_HITS, true},          {PR_ARCH_2B_OR_LOSSES, PR_DOUBLES, true},
                          {PR_ARCH_3B_OR_SAVES, PR_TRIPLES, false}, {PR_ARCH_HR_OR_CG, PR_HOME_RUNS, true},
                          {PR_ARCH_SB_OR_INNINGS, PR_STOLEN_BASES, true}, {PR_ARCH_RBI_OR_SHO, PR_RBI, true},
                          {PR_ARCH_WALKS, PR_WALKS, true},         {PR_ARCH_STRIKEOUTS, PR_STRIKEOUTS, true}};
  i32 k = 1;
  for (const Place& pl : places) {
    PR_SetI16(h, pl.archived, static_cast<i16>(100 * k));
    // Triples are the one counter here kept in a byte, and a 16-bit write would spill into the
    // byte after it.
    if (pl.word) PR_SetI16(h, pl.season, static_cast<i16>(k));
    else PR_SetI8(h, pl.season, static_cast<i8>(k));
    ++k;
  }
  PR_SetI16(p, PR_ARCH_STRIKEOUTS, 2000);
  PR_SetI16(p, PR_STRIKEOUTS_PITCHED, 150);
  PR_SetI16(p, PR_HITS, 3);
  using Total = i32 (*)(const PlayerRecord*);
  // The order must match places, since totals[i] is checked against the values written for k = i +
  // 1. The lambda casts its result to i32 to fit the pointer type.
  const Total totals[] = {StatsDB_GetHitsTotal,        StatsDB_GetDoublesTotal,  StatsDB_GetTriplesTotal,
                          StatsDB_GetHomeRunsTotal,    StatsDB_GetStolenBasesTotal, StatsDB_GetRbiTotal,
                          StatsDB_GetWalksTotal,
                          [](const PlayerRecord* r) { return static_cast<i32>(StatsDB_GetBatterStrikeoutsTotal(r)); }};
  for (bool before : {true, false}) {
    AttachSeason(162, before);
    for (i32 i = 0; i < 8; ++i) {
      // For triples (i = 2) this expects 303 before the mark and 300 after it.
      EXPECT_EQ(totals[i](h), 100 * (i + 1) + (before ? i + 1 : 0)) << i << " " << before;
      EXPECT_EQ(totals[i](p), i == 0 ? 3 : 0) << "a pitcher's batting: only his season hits " << i;
    }
    EXPECT_EQ(StatsDB_GetPitcherStrikeoutsTotal(p), before ? 2150 : 2000);
    // The hitter has 800 archived strikeouts in the same slot, so 0 shows that the position is
    // checked.
    EXPECT_EQ(StatsDB_GetPitcherStrikeoutsTotal(h), 0);
  }
  EXPECT_EQ(StatsDB_GetHitsTotal(nullptr), 0);
}

}  // namespace
