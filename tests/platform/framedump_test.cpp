// The frame dumper: its schedule, its file names and the PNG it writes.
#include "platform/framedump.h"

#include <gtest/gtest.h>
#include <stb_image.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/display.h"

namespace {

TEST(FrameDump, WritesEveryNthFrameOfTheLoop) {
  // A frame is due when it is a multiple of the interval; frame 0 and intervals of 0 or less never
  // are. The last two rows need unsigned arithmetic: 0xFFFFFFFE is exactly twice 0x7FFFFFFF, but
  // would be -2 as a signed number.
  const struct {
    u32 frame;
    i32 every;
    bool due;
  } cases[] = {
      {1, 1, true},   {2, 1, true},    {59, 60, false}, {60, 60, true},  {61, 60, false}, {120, 60, true},
      {30, 30, true}, {90, 30, true},  {91, 30, false}, {0, 30, false},  {5, 0, false},   {5, -3, false},
      {0xFFFFFFFFu, 0x7FFFFFFF, false}, {0xFFFFFFFEu, 0x7FFFFFFF, true},
  };
  for (const auto& c : cases) EXPECT_EQ(FrameDump_IsDue(c.frame, c.every), c.due) << c.frame << " / " << c.every;
  // 90 frames, every 30: three files.
  int due = 0;
  for (u32 f = 1; f <= 90; ++f) due += FrameDump_IsDue(f, 30);
  EXPECT_EQ(due, 3);
}

TEST(FrameDump, NamesFilesByTheFrameInSixDigits) {
  EXPECT_EQ(FrameDump_FileName("out", 30), "out/frame-000030.png");
  EXPECT_EQ(FrameDump_FileName("/tmp/x", 999999), "/tmp/x/frame-999999.png");
  // Six digits are a minimum, so a longer number is not cut.
  EXPECT_EQ(FrameDump_FileName("d", 1234567), "d/frame-1234567.png");
}

struct FrameDumpFiles : ::testing::Test {
  std::string dir;
  void SetUp() override {
    // The process id keeps test runs at the same time out of each other's folder.
    dir = testing::TempDir() + "framedump_" + std::to_string(getpid());
    Display_Reset();
  }
  void TearDown() override {
    FrameDump_Stop();
    Display_Reset();
    // rmdir removes only an empty folder, so each frame a test may write has to be listed here.
    // Removing a file that was never written just fails.
    for (u32 f : {2u, 4u, 6u}) std::remove(FrameDump_FileName(dir.c_str(), f).c_str());
    rmdir(dir.c_str());
  }
};

TEST_F(FrameDumpFiles, WritesThePresentedPictureAsRgb) {
  std::vector<u8> frame(640 * 448 * 4);
  for (i32 y = 0; y < 448; ++y)
    for (i32 x = 0; x < 640; ++x) {
      // The three colours follow different patterns, so swapped channels or rows would be noticed.
      // The frame has the display's own size, so no scaling gets in the way of the byte
      // comparison.
      u8* p = &frame[(static_cast<size_t>(y) * 640 + x) * 4];
      p[0] = static_cast<u8>(x);
      p[1] = static_cast<u8>(y);
      p[2] = static_cast<u8>(x ^ y);
      p[3] = 0x40;  // the device's alpha: not part of the picture
    }
  Display_Present(frame.data(), 640, 448);
  ASSERT_EQ(FrameDump_Start(dir.c_str(), 2), 1);  // makes the folder
  // With an interval of 2, frames 2 and 4 are written.
  for (u32 f = 1; f <= 5; ++f) FrameDump_AfterFrame(f);
  EXPECT_EQ(FrameDump_WrittenCount(), 2u);
  EXPECT_EQ(access(FrameDump_FileName(dir.c_str(), 2).c_str(), F_OK), 0);
  EXPECT_NE(access(FrameDump_FileName(dir.c_str(), 3).c_str(), F_OK), 0) << "frame 3 is not due";

  int w = 0, h = 0, n = 0;
  // Asking for 0 channels keeps the file's own count, so n shows that no alpha was stored.
  u8* png = stbi_load(FrameDump_FileName(dir.c_str(), 4).c_str(), &w, &h, &n, 0);
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(w, 640);
  EXPECT_EQ(h, 448);
  EXPECT_EQ(n, 3);
  size_t wrong = 0;
  // Mismatches are counted, so a bad picture gives one failure instead of thousands. The file has
  // 3 bytes a pixel, the frame 4.
  for (size_t i = 0; i < static_cast<size_t>(640) * 448; ++i)
    for (int c = 0; c < 3; ++c) wrong += png[i * 3 + c] != frame[i * 4 + c];
  EXPECT_EQ(wrong, 0u);
  stbi_image_free(png);

  FrameDump_Stop();
  FrameDump_AfterFrame(6);
  EXPECT_NE(access(FrameDump_FileName(dir.c_str(), 6).c_str(), F_OK), 0) << "nothing after the stop";
}

TEST_F(FrameDumpFiles, RefusesAFolderThatIsAFileOrCannotBeMade) {
  testing::internal::CaptureStderr();
  // Refused in turn: a path that is a file, a folder whose parent does not exist, and an interval
  // of 0.
  EXPECT_EQ(FrameDump_Start("/proc/version", 1), 0);
  EXPECT_EQ(FrameDump_Start("/nonexistent-parent/frames", 1), 0);
  EXPECT_EQ(FrameDump_Start(dir.c_str(), 0), 0);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("is not a folder"), std::string::npos) << err;
  EXPECT_NE(err.find("cannot make the frame folder /nonexistent-parent/frames"), std::string::npos) << err;
  // After failed starts the dumper must stay off, even for a frame number that many intervals
  // would hit.
  FrameDump_AfterFrame(60);
  EXPECT_EQ(FrameDump_WrittenCount(), 0u);
}

}  // namespace
