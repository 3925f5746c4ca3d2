/*
 * Checks that the display keeps its own 640 x 448 picture of four bytes a pixel, whatever the
 * caller hands in. A presented frame is copied, or scaled when its size differs, and counted;
 * Display_GetPicture then shows the result. Picture and count outlive a single test, so the
 * fixture resets them before and after each one.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/display.h"

namespace {

struct DisplayTest : ::testing::Test {
  void SetUp() override { Display_Reset(); }
  void TearDown() override { Display_Reset(); }
};

TEST_F(DisplayTest, StartsOpaqueBlackAtTheKitFrameSize) {
  i32 w = 0, h = 0;
  const u8* p = Display_GetPicture(&w, &h);
  ASSERT_EQ(w, 640);
  ASSERT_EQ(h, 448);
  for (size_t i = 0; i < static_cast<size_t>(w) * h * 4; i += 4) {
    ASSERT_EQ(p[i] | p[i + 1] | p[i + 2], 0) << "pixel " << i / 4;
    ASSERT_EQ(p[i + 3], 0xFF) << "pixel " << i / 4;
  }
  EXPECT_EQ(Display_PresentCount(), 0u);
}

TEST_F(DisplayTest, KeepsACopyOfThePresentedFrame) {
  std::vector<u8> frame(640 * 448 * 4);
  for (size_t i = 0; i < frame.size(); ++i) frame[i] = static_cast<u8>(i * 7 + 3);
  Display_Present(frame.data(), 640, 448);
  std::vector<u8> expected = frame;
  frame.assign(frame.size(), 0);  // the display must not keep the caller's buffer
  const u8* p = Display_GetPicture(nullptr, nullptr);
  EXPECT_EQ(std::vector<u8>(p, p + expected.size()), expected);
  EXPECT_EQ(Display_PresentCount(), 1u);
}

TEST_F(DisplayTest, ScalesOtherSizesByNearestPixel) {
  // A 2 x 2 frame: four quadrants of 320 x 224.
  const u8 frame[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  Display_Present(frame, 2, 2);
  const u8* p = Display_GetPicture(nullptr, nullptr);
  struct Case { i32 x, y, quadrant; };
  // The points are opposite corners of each quadrant, where rounding would show first: column 319
  // * 2 / 640 gives source column 0, and column 320 gives 1.
  for (Case c : {Case{0, 0, 0}, Case{319, 223, 0}, Case{320, 0, 1}, Case{639, 223, 1},
                 Case{0, 224, 2}, Case{319, 447, 2}, Case{320, 224, 3}, Case{639, 447, 3}}) {
    const u8* px = p + (static_cast<size_t>(c.y) * 640 + c.x) * 4;
    EXPECT_EQ(px[0], frame[c.quadrant * 4]) << c.x << "," << c.y;
    EXPECT_EQ(px[3], frame[c.quadrant * 4 + 3]) << c.x << "," << c.y;
  }
}

TEST_F(DisplayTest, RefusesAMissingOrEmptyFrame) {
  const u8 one[4] = {9, 9, 9, 9};
  Display_Present(nullptr, 640, 448);
  Display_Present(one, 0, 1);
  Display_Present(one, 1, -1);
  // A refused frame is not counted and leaves the black picture from the reset.
  EXPECT_EQ(Display_PresentCount(), 0u);
  EXPECT_EQ(Display_GetPicture(nullptr, nullptr)[0], 0);
}

}  // namespace
