// The records book: the five categories, their numbers, the built-in
// holders and the range checks.
#include "league/franchise_state.h"
#include "league/neighbours.h"
#include "league/records.h"
#include "league_support.h"

namespace {

// Checks the records book kept inside the season record: where its entries lie, how they are
// numbered, what a setter reports and what a reset restores. A test calls WithSeason to attach the
// fixture's season. Before that, category lookups give null and setters return 0, while
// single-game lookups fall back on the built-in entries. Pointers returned with a season attached
// lead into the season's own bytes, so they show later writes.
class RecordsBook : public LeagueTest {
 protected:
  void TearDown() override {
    // This also runs after a test that never attached a season, so detaching has to work with
    // none.
    Season_Detach();
    LeagueTest::TearDown();
  }
  void WithSeason() { season_.Attach(); }
  SeasonFixture season_;
};

// The categories lie end to end in the order A, C, B, D, single-game: 41288 + 15 * 32 = 41768,
// then + 14 * 28 = 42160, then + 10 * 32 = 42480, then + 9 * 28 = 42732. Changing a count or an
// entry size would move everything after it.
TEST_F(RecordsBook, CategoriesLieWhereTheSeasonRecordKeepsThem) {
  WithSeason();
  u8* base = season_.Record();
  EXPECT_EQ(reinterpret_cast<u8*>(Records_GetCategoryAEntry(1)), base + 41288 + 32);
  EXPECT_EQ(reinterpret_cast<u8*>(Records_GetCategoryCEntry(13)), base + 41768 + 13 * 28);
  EXPECT_EQ(reinterpret_cast<u8*>(Records_GetCategoryBEntry(9)), base + 42160 + 9 * 32);
  EXPECT_EQ(reinterpret_cast<const u8*>(Records_GetSingleGameEntry(17)), base + 42732 + 17 * 64);
  EXPECT_EQ(reinterpret_cast<u8*>(Records_GetCategoryDEntry(8)) + 28, base + 42732);
  // Past each category's count: none.
  EXPECT_EQ(Records_GetCategoryAEntry(15), nullptr);
  EXPECT_EQ(Records_GetCategoryBEntry(10), nullptr);
  EXPECT_EQ(Records_GetCategoryCEntry(14), nullptr);
  EXPECT_EQ(Records_GetCategoryDEntry(9), nullptr);
  EXPECT_EQ(Records_GetSingleGameEntry(18), nullptr);
  // A season is attached here, so the 0 comes from the range check and not from a missing season.
  EXPECT_EQ(Records_SetCategoryAEntry(15, "X", 1, 1), 0);
  EXPECT_EQ(Records_SetSingleGameEntry(200, nullptr, 1), 0);
}

TEST_F(RecordsBook, RecordNumbersAreIndexPlusBase) {
  struct Case {
    u8 (*number)(u32);
    u32 index;
    u8 expected;
  };
  // Unlike the storage order, the numbers run A, B, C, D, E from bases 32, 47, 57, 71 and 80, each
  // base following the last number of the category before. The index is not range checked: 200 +
  // 80 = 280 wraps to 24 in a byte.
  const Case cases[] = {{Records_GetRecordNumberA, 0, 32},  {Records_GetRecordNumberA, 14, 46},
                        {Records_GetRecordNumberB, 9, 56},  {Records_GetRecordNumberC, 5, 62},
                        {Records_GetRecordNumberD, 8, 79},  {Records_GetRecordNumberE, 17, 97},
                        {Records_GetRecordNumberE, 200, 24}};  // a byte
  for (const Case& c : cases) EXPECT_EQ(c.number(c.index), c.expected);
}

TEST_F(RecordsBook, SettingReportsANewHolderAndAlwaysWrites) {
  EXPECT_EQ(Records_GetCategoryAEntry(3), nullptr);  // no season
  EXPECT_EQ(Records_SetCategoryAEntry(3, "Ann Bee", 2004, 50), 0);
  WithSeason();
  EXPECT_EQ(Records_SetCategoryAEntry(3, "Ann Bee", 2004, 50), 1);
  // The result tells whether the holder changed, not whether anything was written: the same name
  // gives 0, yet year and value become 2005 and 61. The call without a season also gave 0, so 0
  // alone does not tell the two apart.
  EXPECT_EQ(Records_SetCategoryAEntry(3, "Ann Bee", 2005, 61), 0);
  const RecordBookSeasonEntry* a = Records_GetCategoryAEntry(3);
  EXPECT_STREQ(a->holder, "Ann Bee");
  EXPECT_EQ(static_cast<i32>(ReadLE32(a->year)), 2005);
  EXPECT_EQ(static_cast<i32>(ReadLE32(a->value)), 61);
  EXPECT_EQ(Records_SetCategoryBEntry(3, "Cal Dee", 2004, 123), 1);
  EXPECT_EQ(Records_SetCategoryCEntry(0, "Eve Eff", 9000), 1);
  EXPECT_EQ(Records_SetCategoryDEntry(0, "Eve Eff", 300), 1);
  EXPECT_EQ(static_cast<i32>(ReadLE32(Records_GetCategoryDEntry(0)->value)), 300);
  // A holder text longer than the entry is cut to 23 characters.
  Records_SetCategoryCEntry(1, "Abcdefghijklmnopqrstuvwxyz", 1);
  // The 23 characters kept and the terminator make 24 bytes.
  EXPECT_STREQ(Records_GetCategoryCEntry(1)->holder, "Abcdefghijklmnopqrstuvw");
}

TEST_F(RecordsBook, SingleGameEntries) {
  // Without a season: the built-in entry, title included.
  const RecordBookGameEntry* builtIn = Records_GetSingleGameEntry(4);
  ASSERT_NE(builtIn, nullptr);
  EXPECT_STREQ(builtIn->title, "Hits");
  EXPECT_STREQ(Records_GetSingleGameEntry(1)->title, "K's Thrown (9 innings)");
  EXPECT_EQ(Records_SetSingleGameEntry(4, nullptr, 3), 0);

  WithSeason();
  // Without a player the entry is cleared to the holder "-", and the value 5 passed in is stored
  // as 0.
  Records_SetSingleGameEntry(7, nullptr, 5);
  const RecordBookGameEntry* e = Records_GetSingleGameEntry(7);
  EXPECT_STREQ(e->holder, "-");
  EXPECT_EQ(static_cast<i16>(ReadLE16(e->value)), 0);
  EXPECT_STREQ(e->title, "Home Runs");

  PlayerTable t;
  t.Add(1, 8, 12);
  Load(t);
  // The setter takes no date; month and day come from the season's current day, with months
  // counted from 0.
  season_.bytes[SEASON_TODAY + 1] = 6;   // July
  season_.bytes[SEASON_TODAY + 2] = 14;
  EXPECT_EQ(Records_SetSingleGameEntry(7, ById(1), 5), 1);
  // The holder is unchanged, so this gives 0 although the value rises from 5 to 6.
  EXPECT_EQ(Records_SetSingleGameEntry(7, ById(1), 6), 0);
  EXPECT_STREQ(e->holder, "First Last1");
  EXPECT_EQ(e->team, 12);
  EXPECT_EQ(static_cast<i16>(ReadLE16(e->value)), 6);
  EXPECT_EQ(e->month, 6);
  EXPECT_EQ(e->day, 14);
  EXPECT_EQ(static_cast<i16>(ReadLE16(e->year)), 2004);
  EXPECT_STREQ(e->title, "Home Runs");
}

TEST_F(RecordsBook, ResetWritesTheBuiltInHolders) {
  WithSeason();
  Records_SetCategoryAEntry(0, "Someone", 1, 1);
  Records_ResetToDefaults();
  EXPECT_STREQ(Records_GetCategoryAEntry(0)->holder, RECORDS_DEFAULT_A[0].holder);
  // Categories B, C and D are checked at their last entry, which a reset that stopped early would
  // miss.
  EXPECT_EQ(static_cast<i32>(ReadLE32(Records_GetCategoryBEntry(9)->value)), RECORDS_DEFAULT_B[9].value);
  EXPECT_STREQ(Records_GetCategoryCEntry(13)->holder, RECORDS_DEFAULT_C[13].holder);
  EXPECT_STREQ(Records_GetCategoryDEntry(8)->holder, RECORDS_DEFAULT_D[8].holder);
  // The whole block is compared byte for byte, so the built-in table must have the same layout as
  // the stored entries.
  EXPECT_EQ(std::memcmp(season_.Record() + RECORDS_E_OFFSET, RECORDS_DEFAULT_E, 18 * 64), 0);
  // The built-in titles are the single-game categories, in order.
  const char* titles[] = {"Innings Pitched", "K's Thrown (9 innings)", "Consecutive K's Thrown", "At Bats", "Hits",
                          "Doubles", "Triples", "Home Runs", "Home Runs in an inning", "Walks", "Runs",
                          "Runs in an inning", "RBIs in a game", "RBIs in an inning", "Stolen Bases",
                          "Caught Stealing", "Hit By Pitch", "Strikeouts"};
  for (u32 i = 0; i < 18; ++i) EXPECT_STREQ(RECORDS_DEFAULT_E[i].title, titles[i]);
  // A holder must stay below 24 characters to leave room for its terminator.
  for (const auto& row : RECORDS_DEFAULT_A) EXPECT_LT(std::strlen(row.holder), 24u);
}

}  // namespace
