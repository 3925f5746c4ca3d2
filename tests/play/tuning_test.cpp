#include "play/tuning.h"

#include "play_fixture.h"

namespace {

class Tuning : public PlayTest {};

// With the sliders off and no side on the field every row gives its value
// at input 50.
TEST_F(Tuning, SlidersOffWithoutSidesEveryRowAtFifty) {
  // row:                 0    1    2    3    4    5    6    7    8    9
  const f32 kAt50[40] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                         // 10    11    12     13    14    15    16     17     18     19
                         1.0f, 1.0f, 0.65f, 1.0f, 1.0f, 1.0f, 50.0f, 50.0f, 50.0f, 50.0f,
                         // 20     21     22    23    24    25    26    27    28    29
                         50.0f, 50.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f,
                         // 30   31    32    33    34    35    36    37    38     39
                         1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 50.0f, 1.0f};
  for (i32 row = 0; row < TUNING_ROWS; ++row) {
    SetSlider(row, 0);  // the sliders are not read while they are off
    EXPECT_FLOAT_EQ(Tuning_GetValue(row), kAt50[row]) << "row " << row;
  }
}

// With the sliders off the difficulty rows follow their side's level.
TEST_F(Tuning, DifficultyLevelsOfTheSideAtTheirInputs) {
  AttachSides();
  struct Case {
    i32 row;
    bool fielding;  // the side whose level is set
    i32 level;
    f32 expect;
  };
  const Case kCases[] = {
      // row 19-21: inputs 10, 50, 65, 75 of the fielding team on 0 / 50 / 100
      {19, true, 0, 10.0f}, {19, true, 3, 75.0f}, {20, true, 0, 10.0f}, {20, true, 3, 75.0f},
      {21, true, 0, 10.0f}, {21, true, 3, 75.0f}, {21, true, 2, 65.0f},
      // the batting team's level does not move them
      {19, false, 0, 50.0f},
      // row 15: inputs 10 and 75 on 0 / 1 / 3
      {15, true, 0, 0.2f}, {15, true, 3, 2.0f},
      // row 29: level 0 is input 0 (no precision bonus); 30 at level 0 is input 10
      {29, false, 0, 0.0f}, {29, false, 3, 1.25f}, {30, false, 0, 0.6f},
      // the fielding team's level does not move row 29
      {29, true, 0, 1.0f},
      // a level outside 0-3 leaves 50
      {19, true, 4, 50.0f}, {19, true, -1, 50.0f},
      // a row without levels ignores them
      {16, true, 0, 50.0f},
  };
  for (const Case& c : kCases) {
    SetDifficulty(FieldingTeam, 1);
    SetDifficulty(BattingTeam, 1);
    SetDifficulty(c.fielding ? FieldingTeam : BattingTeam, c.level);
    EXPECT_NEAR(Tuning_GetValue(c.row), c.expect, 1e-5f) << "row " << c.row << " level " << c.level;
  }
}

// With the sliders on every row reads its slider, levels or not, and
// inputs outside 0-100 extend the row's lines.
TEST_F(Tuning, SlidersOnReadTheSliderAndExtrapolate) {
  AttachSides();
  SetDifficulty(FieldingTeam, 3);
  SetDifficulty(BattingTeam, 0);
  SetCustomSliders(true);
  struct Case {
    i32 index;
    i16 slider;
    f32 expect;
  };
  const Case kCases[] = {
      {19, 20, 20.0f},      // level 3 ignored
      {29, 100, 1.5f},      // level 0 ignored
      {15, 50, 1.0f},
      {1, -10, 0.82f},      // 0.85 - 0.2 x 0.15
      {1, 120, 1.21f},      // 1 + 1.4 x 0.15
      {9, 0, 1.5f},         // the catch factor falls as the input rises
      {9, 100, 0.7f},
      {10, 75, 0.85f},
      {39, 100, 100.0f},    // from 1 at 50 to 100 at 100
      {39, 75, 50.5f},
      {23, 0, -1.0f},
      {12, 25, 0.325f},
  };
  for (const Case& c : kCases) {
    SetSlider(c.index, c.slider);
    EXPECT_NEAR(Tuning_GetValue(c.index), c.expect, 1e-5f) << "row " << c.index << " slider " << c.slider;
  }
}

// Only the low 8 bits of the index count; 40-255 read row 0.
TEST_F(Tuning, IndexOutOfRangeReadsRowZero) {
  SetCustomSliders(true);
  SetSlider(0, 0);
  SetSlider(39, 100);
  EXPECT_FLOAT_EQ(Tuning_GetValue(300), 0.85f);  // 300 & 0xFF = 44
  EXPECT_FLOAT_EQ(Tuning_GetValue(40), 0.85f);
  EXPECT_FLOAT_EQ(Tuning_GetValue(255), 0.85f);
  EXPECT_FLOAT_EQ(Tuning_GetValue(256 + 39), 100.0f);
}

// Every row's slider is its own word, in row order.
TEST_F(Tuning, SliderOffsetsAreTwiceTheRow) {
  for (i32 row = 0; row < TUNING_ROWS; ++row) EXPECT_EQ(kTuningTable[row].sliderOffset, 2 * row) << row;
}

}  // namespace
