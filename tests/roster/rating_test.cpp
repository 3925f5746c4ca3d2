// Overall ratings: the two formulas on records whose sums are worked out
// by hand below, the stored overall, and the values an editor's change
// derives.
#include <gtest/gtest.h>

#include <initializer_list>

#include "roster/rating.h"

namespace {

struct Set {
  u16 offset;
  i32 value;
};

PlayerRecord Record(i32 position, std::initializer_list<Set> sets) {
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, position);
  // Every pitch slot empty unless a case fills it.
  for (const auto& slot : PLAYER_PITCH_SLOTS) PR_SetI8(&r, slot[0], -1);
  for (const Set& s : sets) PR_SetI8(&r, s.offset, s.value);
  return r;
}

TEST(RatingTest, OverallsOfHandWorkedRecords) {
  struct Case {
    const char* what;
    PlayerRecord record;
    i32 overall;
  };
  // Pitcher base: 257-260, 86 and 87 all 50 and byte 220 = 11:
  // (0.01 + 0.03 + 0.045 + 0.09 + 0.07 + 0.17) x 50 = 20.75.
  auto pitcher = [](std::initializer_list<Set> more) {
    PlayerRecord r = Record(1, {{PR_PITCH_RATING_2, 50}, {PR_PITCH_RATING_3, 50}, {PR_PITCH_RATING_4, 50},
                                {PR_PITCH_RATING_5, 50}, {PR_PITCH_RATING_0, 50}, {PR_PITCH_RATING_1, 50},
                                {PR_WALK_FACTOR, 11}});
    for (const Set& s : more) PR_SetI8(&r, s.offset, s.value);
    return r;
  };
  const Case cases[] = {
      // 0.45 x -30 + 0.22 x -30 + 0.35 x 25 = -11.35.
      {"a hitter with every rating 0", Record(2, {}), 0},
      // 0.45 x 50 + 0.22 x 40 + 0.31 x 60 + 0.16 x 50 + 0.3 x 10 + 0.35 x 0
      // = 22.5 + 8.8 + 18.6 + 8 + 3 = 60.9.
      {"a hitter",
       Record(7, {{PR_CONTACT_VS_R, 80}, {PR_CONTACT_VS_L, 70}, {PR_BAT_10_VS_R, 60}, {PR_BAT_10_VS_L, 50},
                  {PR_BAT_RATING_5, 10}, {PR_COACHED_ATTR_A, 25}}),
       60},
      // + 0.07 x 50 (58) + 0.06 x 50 (122) + 0.01 x 3 (102) - 0.35 x 5 (105 = 30)
      // = 60.9 + 3.5 + 3 + 0.03 - 1.75 = 65.68.
      {"a hitter with speed, fielding and bunting",
       Record(7, {{PR_CONTACT_VS_R, 80}, {PR_CONTACT_VS_L, 70}, {PR_BAT_10_VS_R, 60}, {PR_BAT_10_VS_L, 50},
                  {PR_BAT_RATING_5, 10}, {PR_COACHED_ATTR_A, 30}, {PR_BAT_RATING_2, 50}, {PR_FIELD_RATING_2, 50},
                  {PR_BUNT_FOR_HIT, 3}}),
       65},
      // 0.45 x 70 + 0.22 x 70 + 0.62 x 100 + 0.3 x 100 + 0.35 x 25 + 0.28 x 100
      // = 175.65.
      {"a hitter summing above 100",
       Record(5, {{PR_CONTACT_VS_R, 100}, {PR_CONTACT_VS_L, 100}, {PR_BAT_8_VS_R, 100}, {PR_BAT_8_VS_L, 100},
                  {PR_BAT_9_VS_R, 100}, {PR_BAT_9_VS_L, 100}, {PR_BAT_10_VS_R, 100}, {PR_BAT_10_VS_L, 100},
                  {PR_BAT_RATING_5, 100}, {PR_BAT_RATING_2, 100}, {PR_BAT_RATING_4, 100}, {PR_FIELD_RATING_2, 100},
                  {PR_FIELD_RATING_1, 100}, {PR_FIELD_RATING_5, 100}, {PR_FIELD_RATING_3, 100},
                  {PR_FIELD_RATING_6, 100}, {PR_BAT_RATING_6, 100}, {PR_BUNT_FOR_HIT, 100}}),
       100},
      // 20.75 x 1.7 + 0.5 = 35.775; the empty slots' bytes count for nothing.
      {"a pitcher without pitches",
       pitcher({{PR_PITCH0_ATTR1, 90}, {PR_PITCH0_ATTR2, 100}, {PR_PITCH0_ATTR3, 90}}), 35},
      // Byte 220 above 11 costs 0.6 a step: 20.15 x 1.7 + 0.5 = 34.755,
      // 19.55 x 1.7 + 0.5 = 33.735.
      {"byte 220 of 12", pitcher({{PR_WALK_FACTOR, 12}}), 34},
      {"byte 220 of 13", pitcher({{PR_WALK_FACTOR, 13}}), 33},
      // Slot 0 (a fastball): 60 x 0.003 x (50 + 70) / 2 = 10.8; slot 1 (a
      // changeup): 40 x 0.003 x (80 + 60) / 2 = 8.4; bytes 96 and 97 of 10
      // cost 0.039 x 20 = 0.78: (20.75 + 19.2 - 0.78) x 1.7 + 0.5 = 67.089.
      {"a pitcher with two pitches",
       pitcher({{PR_PITCH0_TYPE, 0}, {PR_PITCH0_ATTR2, 60}, {PR_PITCH0_ATTR1, 50}, {PR_PITCH0_ATTR3, 70},
                {PR_PITCH1_TYPE, 3}, {PR_PITCH1_ATTR2, 40}, {PR_PITCH1_ATTR1, 80}, {PR_PITCH1_ATTR3, 60},
                {PR_INJURY_PRONE_0, 10}, {PR_INJURY_PRONE_1, 10}}),
       67},
      // Bytes 96 and 97 of 100: 20.75 - 7.8 = 12.95; 12.95 x 1.7 + 0.5 = 22.515.
      {"a pitcher prone to injury", pitcher({{PR_INJURY_PRONE_0, 100}, {PR_INJURY_PRONE_1, 100}}), 22},
      // (20.75 + 0.6 x 11 + 5 x 100 x 0.003 x 200 / 2) x 1.7 + 0.5 far above 100.
      {"a pitcher summing above 100",
       pitcher({{PR_WALK_FACTOR, 0}, {PR_PITCH0_TYPE, 0}, {PR_PITCH0_ATTR2, 100}, {PR_PITCH0_ATTR1, 100},
                {PR_PITCH0_ATTR3, 100}, {PR_PITCH1_TYPE, 1}, {PR_PITCH1_ATTR2, 100}, {PR_PITCH1_ATTR1, 100},
                {PR_PITCH1_ATTR3, 100}}),
       100},
      // The sum below 0: 20.75 + 0.6 x (11 - 100) = -32.65.
      {"a pitcher summing below 0", pitcher({{PR_WALK_FACTOR, 100}}), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRecord r = c.record;
    const bool isPitcher = PR_IsPitcher(&r);
    EXPECT_EQ(isPitcher ? Rating_PitcherOverall(&r) : Rating_HitterOverall(&r), c.overall);
    PR_SetI8(&r, PR_OVERALL, 77);
    EXPECT_EQ(Rating_GetOverall(&r), 77);
    EXPECT_EQ(Rating_RecomputeOverall(&r), c.overall);
    EXPECT_EQ(Rating_GetOverall(&r), c.overall);
  }
}

// The position byte picks the formula: the same bytes rate differently as
// a pitcher and as a catcher.
TEST(RatingTest, ThePositionPicksTheFormula) {
  PlayerRecord r = Record(1, {{PR_PITCH_RATING_1, 100}, {PR_WALK_FACTOR, 11}});
  EXPECT_EQ(Rating_RecomputeOverall(&r), 29);  // (0.17 x 100) x 1.7 + 0.5 = 29.4
  PR_SetI8(&r, PR_POSITION, 2);
  EXPECT_EQ(Rating_RecomputeOverall(&r), 0);  // -11.35 as above
}

TEST(RatingTest, AnEditDerivesItsDependentBytes) {
  struct Case {
    i32 position, b306, b307, b328, b329;
    i32 b105, b107, b220, b221;  // -1: left as it was (99)
  };
  const Case cases[] = {
      // 900 / 5 = 180 is lowered to 100; 0 and below give 100.
      {2, 5, 55, 50, 50, 100, 10, -1, -1},
      {2, 0, 54, 50, 50, 100, 9, -1, -1},  // 54 / 5.5 = 9.8
      {2, -4, 11, 50, 50, 100, 2, -1, -1},
      {2, 30, 0, 50, 50, 30, 0, -1, -1},
      {2, 9, 100, 50, 50, 100, 18, -1, -1},
      {2, 10, 99, 50, 50, 90, 18, -1, -1},
      // A pitcher also gets 220 = (100 - 328) / 5.5 and 221 = 900 / (70 + 329 / 1.8).
      {1, 30, 55, 100, 0, 30, 10, 0, 12},
      {1, 30, 55, 0, 100, 30, 10, 18, 7},
      {1, 30, 55, 60, 60, 30, 10, 7, 8},  // 40 / 5.5 = 7.3; 900 / 103.3 = 8.7
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "position " << c.position << ", 306 = " << c.b306 << ", 328 = " << c.b328);
    PlayerRecord r = Record(c.position, {{PR_RATING_306, c.b306}, {PR_RATING_307, c.b307}, {PR_PITCH_RATING_6, c.b328},
                                         {PR_PITCH_RATING_7, c.b329}, {PR_WALK_FACTOR, 99}, {PR_STRIKEOUT_FACTOR, 99}});
    Rating_DeriveEditedFields(&r);
    EXPECT_EQ(PR_GetI8(&r, PR_COACHED_ATTR_A), c.b105);
    EXPECT_EQ(PR_GetI8(&r, PR_BAT_RATING_5), c.b107);
    EXPECT_EQ(PR_GetI8(&r, PR_WALK_FACTOR), c.b220 < 0 ? 99 : c.b220);
    EXPECT_EQ(PR_GetI8(&r, PR_STRIKEOUT_FACTOR), c.b221 < 0 ? 99 : c.b221);
  }
}

}  // namespace
