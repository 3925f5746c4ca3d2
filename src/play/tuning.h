// The gameplay tuning curve: forty factors that the custom sliders or, with
// the sliders off, the teams' difficulty levels move along a curve.
#pragma once

#include "platform/types.h"

inline constexpr i32 TUNING_ROWS = 40;

// One row: the factor at inputs 0, 50 and 100 (piecewise linear between,
// extrapolated outside), the input each difficulty level 0-3 stands for,
// and the byte offset of the row's slider among the 40 i16 sliders of
// GameOptions. Constant data of the program.
struct TuningRow {
  f32 at0, at50, at100;
  i32 levelInput[4];
  i16 sliderOffset;  // 2 x row index
  i16 zero;
};
static_assert(sizeof(TuningRow) == 32);

extern const TuningRow kTuningTable[TUNING_ROWS];

// The factor of row index & 0xFF (rows 40-255 read row 0). Its input is the
// row's slider when the custom sliders are on; otherwise 50, or for rows 15
// and 19-21 the fielding team's and for rows 29-31 the batting team's
// difficulty level (0-3; any other value leaves 50).
f32 Tuning_GetValue(i32 index);
