// The general manager's career record: its field table, the rating and
// history accessors, and attaching a record from a save.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "franchise/career.h"
#include "franchise/franchise_records.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/pregame.h"

namespace {

// Keeps a career record as raw little-endian bytes, zeroed but for the year. Tests write fields at
// their byte offsets, and after Use() the GMCareer accessors work on those same bytes, so a result
// can be checked on either side. The attached record is state shared by the accessors, so each
// test must attach its own.
class CareerRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    record_.assign(GMCAREER_RECORD_SIZE, 0);
    WriteLE16(record_.data() + GMC_YEAR, 2004);
  }
  // The attached pointer refers into record_, so it is dropped before the vector is destroyed.
  void TearDown() override { GMCareer_Detach(); }
  // Attaches without the season: the accessors read only the career's part.
  void Use() { GMCareer_Attach(record_.data()); }
  void Word(u32 at, i32 v) { WriteLE32(record_.data() + at, static_cast<u32>(v)); }
  void History(i32 line, u32 word, i32 v) { Word(GMC_HISTORY + HISTORY_ENTRY_SIZE * static_cast<u32>(line) + word, v); }
  std::vector<u8> record_;
};

// The first offset at which two records differ, with the field holding it.
std::string FirstDifference(const std::vector<u8>& a, const std::vector<u8>& b) {
  // Both vectors must hold at least GMCAREER_RECORD_SIZE bytes. Any byte inside a field finds that
  // field, and a null answer means the byte belongs to none.
  for (u32 i = 0; i < GMCAREER_RECORD_SIZE; ++i) {
    if (a[i] == b[i]) continue;
    const CareerField* f = GMCareer_FindField(i);
    return std::string(f ? f->name : "padding") + " at " + std::to_string(i);
  }
  return "";
}

TEST_F(CareerRecordTest, RoundTripOverTheFieldTableNamesWhatDiffers) {
  std::vector<u8> bytes(GMCAREER_RECORD_SIZE);
  // 131 is odd, so the pattern (7, 138, 13, ...) repeats only after 256 bytes and neighbours
  // differ. A field that is shifted or swapped therefore shows up.
  for (u32 i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<u8>(i * 131u + 7u);
  // Padding is not stored: zero it in the expectation.
  for (u32 at : {GMC_YEAR + 2, GMC_YEAR + 3, 47510u, 47511u, 47690u, 47691u, 47703u}) bytes[at] = 0;
  auto host = std::make_unique<GMCareerRecord>();
  std::memset(host.get(), 0, sizeof(GMCareerRecord));
  GMCareer_Unpack(bytes.data(), host.get());
  EXPECT_EQ(host->historyIndex, static_cast<i32>(ReadLE32(bytes.data() + GMC_HISTORY_INDEX)));
  // An entry is 36 bytes with the score at byte 32, so entry 3's score lies 3 * 36 + 32 = 140
  // bytes into the table.
  EXPECT_EQ(host->hallOfFame[3].voteScore, static_cast<i32>(ReadLE32(bytes.data() + GMC_HALL_OF_FAME + 3 * 36 + 32)));
  std::vector<u8> back(GMCAREER_RECORD_SIZE, 0);
  GMCareer_Pack(*host, back.data());
  // The owners' pads (bytes 26-27 of each) are not fields either.
  for (u32 t = 0; t < GMCAREER_TEAMS; ++t) {
    bytes[GMC_OWNERS + 44 * t + 26] = 0;
    bytes[GMC_OWNERS + 44 * t + 27] = 0;
  }
  EXPECT_EQ(FirstDifference(bytes, back), "");
  // A changed field is named with its offset.
  host->history[19].playoffResult ^= 1;
  GMCareer_Pack(*host, back.data());
  EXPECT_EQ(FirstDifference(bytes, back), "history at " + std::to_string(GMC_HISTORY + 19 * 84 + 80));
  // Undone first, because FirstDifference reports just the lowest differing offset and two changes
  // could hide one another.
  host->history[19].playoffResult ^= 1;
  host->options.careerOff ^= 1;
  GMCareer_Pack(*host, back.data());
  EXPECT_EQ(FirstDifference(bytes, back), "options at 47702");
}

TEST_F(CareerRecordTest, ManagerRatingIsCappedAtAHundredButNotFloored) {
  Use();
  // start, delta -> stored
  const struct { i8 start; i32 delta, stored; } cases[] = {{90, 15, 100}, {100, 1, 100}, {10, -25, -15}, {0, 5, 5}};
  for (const auto& c : cases) {
    record_[GMC_RATING_THIS_YEAR] = static_cast<u8>(c.start);
    GMCareer_AddManagerRating(c.delta);
    // The byte must be read as signed: 10 - 25 = -15 is stored as 241.
    EXPECT_EQ(static_cast<i8>(record_[GMC_RATING_THIS_YEAR]), c.stored) << int{c.start} << " + " << c.delta;
  }
}

TEST_F(CareerRecordTest, RatingStatsOverTheYears) {
  Use();
  // year, this year's rating -> best, lowest, sum, average
  const struct { i16 year; i8 rating, best, lowest; i32 sum; i8 average; } years[] = {
      {2004, 0, 0, 0, 0, 0},     // a first-year 0 leaves "no lowest yet"
      {2005, 60, 60, 60, 60, 30},
      {2006, 40, 60, 40, 100, 33},
      {2007, 80, 80, 40, 180, 45},
  };
  for (const auto& y : years) {
    WriteLE16(record_.data() + GMC_YEAR, static_cast<u16>(y.year));
    record_[GMC_RATING_THIS_YEAR] = static_cast<u8>(y.rating);
    // Takes no arguments: the year and the rating must already be in the record.
    GMCareer_UpdateRatingStats();
    EXPECT_EQ(static_cast<i8>(record_[GMC_RATING_BEST]), y.best) << y.year;
    EXPECT_EQ(static_cast<i8>(record_[GMC_RATING_LOWEST]), y.lowest) << y.year;
    EXPECT_EQ(static_cast<i32>(ReadLE32(record_.data() + GMC_RATING_SUM)), y.sum) << y.year;
    EXPECT_EQ(static_cast<i8>(record_[GMC_RATING_AVERAGE]), y.average) << y.year;
  }
}

TEST_F(CareerRecordTest, HistoryValuesOfOneSeasonAndTheTotals) {
  Use();
  // Before any game: the totals' win fraction is 1000, the earned-run
  // average without innings 999.
  EXPECT_EQ(GMCareer_GetHistoryValue(2, -1), 1000);
  EXPECT_EQ(GMCareer_GetHistoryValue(6, 0), 999);
  // Code 5 has a zero divisor here as well, but answers 0.
  EXPECT_EQ(GMCareer_GetHistoryValue(5, 0), 0);
  const i32 line0[21] = {2004, 90, 72, 55, 2, 1400, 5500, 700, 1450, 4, 300, 420, 61, 3, 2, 3, 2, 5, 6, 7, 1};
  const i32 line1[21] = {2005, 101, 61, 80, 1, 1500, 5600, 650, 1440, 6, 350, 400, 70, 1, 4, 1, 4, 2, 3, 1, 4};
  for (u32 w = 0; w < 21; ++w) {
    History(0, 4 * w, line0[w]);
    History(1, 4 * w, line1[w]);
  }
  Word(GMC_HISTORY_INDEX, 1);
  // code -> line 1, totals over lines 0-1
  const struct { i32 code, season, total; } cases[] = {
      {-1, 2005, 4009},
      {0, 101, 191},
      {1, 61, 133},
      {2, 623, 590},          // 101000 / 162 = 623.4; 191000 / 324 = 589.5 -> 590
      {3, 4, 2},              // seasons with a result >= 1
      {4, 4, 1},              // seasons with the title
      {5, 267, 261},          // 1500000 / 5600; 2900000 / 11100
      {6, 406, 420},          // 650 x 900 / 1440; 1350 x 900 / 2890 (earned runs x 9 per 100)
      {7, 80, 67},            // the rating's average: 135 / 2
      {8, 70, 65},            // the overall's average: 131 / 2
      {9, 400, 820},
      {10, 350, 650},
      {11, 50, 170},
      {12, 1, 4},
      {13, 4, 6},
      {14, 2, 7},
      {15, 3, 9},
      {16, 6, 10},
      {17, 1, 8},
      {18, 0, 0},
      {-2, 0, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GMCareer_GetHistoryValue(c.code, 1), c.season) << "code " << c.code;
    EXPECT_EQ(GMCareer_GetHistoryValue(c.code, -1), c.total) << "code " << c.code << " totals";
  }
  EXPECT_EQ(GMCareer_GetHistoryValue(0, 20), 0) << "a line outside the record";
}

TEST_F(CareerRecordTest, HallOfFameEntriesBelowTheCountOnly) {
  Use();
  Word(GMC_HOF_COUNT, 2);
  EXPECT_EQ(GMCareer_GetHallOfFameCount(), 2);
  EXPECT_EQ(GMCareer_GetHallOfFameEntry(1), record_.data() + GMC_HALL_OF_FAME + 36);
  // Index 2 equals the count and is the first one refused, although the table has room for it.
  EXPECT_EQ(GMCareer_GetHallOfFameEntry(2), nullptr);
  EXPECT_EQ(GMCareer_GetHallOfFameEntry(-1), nullptr);
}

TEST_F(CareerRecordTest, MainMenuByTheCareerOffOption) {
  Use();
  // The option byte says "off", so a zeroed record reads as a running career.
  EXPECT_EQ(GMCareer_GetMainMenu(), SYM_Franchise_GMMain_Menu);
  EXPECT_EQ(GMCareer_IsActive(), 1);
  record_[GMC_OPTIONS + FOPT_CAREER_OFF] = 1;
  EXPECT_EQ(GMCareer_GetMainMenu(), SYM_Franchise_Main_Menu);
  EXPECT_EQ(GMCareer_IsActive(), 0);
  GMCareer_Detach();
  EXPECT_EQ(GMCareer_IsActive(), 0);
  EXPECT_EQ(GMCareer_GetRecordSize(), 52116u);
}

TEST_F(CareerRecordTest, ARecordWithEveryCountOutOfRangeReadsAsEmpty) {
  Word(GMC_HOF_COUNT, 5000);
  Word(GMC_HOF_NEXT, -4);
  Word(GMC_HISTORY_INDEX, 0x7FFFFFFF);
  Word(GMC_USER_TEAM, 99);
  Use();
  // The bad counts do not stop the record from being attached; each accessor copes with them.
  EXPECT_EQ(GMCareer_GetRecord(), record_.data());
  EXPECT_EQ(GMCareer_GetHallOfFameCount(), 0);
  EXPECT_EQ(GMCareer_GetHallOfFameEntry(0), nullptr);
  EXPECT_EQ(GMCareer_GetUserOwner(), nullptr);
  for (i32 code = -1; code <= 18; ++code) {
    const i32 expected = code == 2 ? 1000 : code == 6 ? 999 : 0;
    EXPECT_EQ(GMCareer_GetHistoryValue(code, -1), expected) << code;
  }
  // Written after attaching, so the accessor itself must handle a negative index.
  Word(GMC_HISTORY_INDEX, -3);
  EXPECT_EQ(GMCareer_GetHistoryValue(0, -1), 0);
}

TEST_F(CareerRecordTest, AwardTableReadsItsFourColumns) {
  Use();
  record_[GMC_AWARD_TABLE + 6 * 17 + 3] = 12;
  EXPECT_EQ(GMCareer_GetAwardTeam(17, 3), 12);
  // The zeroed record holds 0 in this column, so 0xFF shows that the column was refused and not
  // read.
  EXPECT_EQ(GMCareer_GetAwardTeam(17, 4), 0xFF) << "the spare columns are not read";
  EXPECT_EQ(GMCareer_GetAwardTeam(18, 0), 0xFF);
}

}  // namespace
