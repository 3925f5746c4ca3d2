// The base nearest a field point: first, second, third and home tested in
// that order, a later base winning only when strictly nearer, none beyond
// 10,000 ft.
#include <gtest/gtest.h>

#include <cmath>

#include "commentary/commentary.h"

namespace {

TEST(NearestBase, EarlierBaseWinsTiesAndNothingBeyondTenThousandFeet) {
  struct Case {
    Vec3 point;
    i32 base;
    f32 distance;
  };
  const Case kCases[] = {
      {{45.0f, 45.0f, 0.0f}, 1, std::sqrt(44.375f * 44.375f + 44.375f * 44.375f)},  // first and third tie
      {{89.375f, 0.625f, 0.0f}, 1, 0.0f},
      {{90.0f, 88.0f, 0.0f}, 2, 2.0f},
      {{0.625f, 80.375f, 0.0f}, 3, 9.0f},
      {{0.0f, -3.0f, 4.0f}, 4, 5.0f},                    // height counts
      {{90.0f, -90.0f, 0.0f}, 1, std::sqrt(0.625f * 0.625f + 90.625f * 90.625f)},
      {{-7000.0f, -7000.0f, 0.0f}, 4, std::sqrt(2.0f) * 7000.0f},  // 9,899 ft: still home
      {{-7072.0f, -7072.0f, 0.0f}, 0, 10000.0f},  // 10,001 ft: none
  };
  for (const Case& c : kCases) {
    f32 d = -1.0f;
    EXPECT_EQ(Comment_NearestBase(c.point, &d), c.base) << c.point.x << ", " << c.point.y;
    EXPECT_NEAR(d, c.distance, 0.01f) << c.point.x << ", " << c.point.y;
    EXPECT_EQ(Comment_NearestBase(c.point, nullptr), c.base);
  }
}

}  // namespace
