#include <gtest/gtest.h>

#include "core/appdir.h"
#include "core/ps2main.h"
#include "core/skeleton.h"
#include "input/pad.h"
#include "online/online.h"
#include "link_peer.h"
#include "platform/clock.h"
#include "platform/sys.h"

namespace {

int gUpdates = 0;
int gRenders = 0;
int CountUpdate(u32, u8, f32) { return ++gUpdates; }
void CountRender(u32, u32, u8, f32) { ++gRenders; }

AppMode gTable[APPDIR_MODE_COUNT];

// The match link as the engine installs it at start-up.
const PadLink kLink = {Link_IsActive, Link_Step, Link_GetRemoteSide};

// Frames on the virtual clock, with a mode that counts its updates and
// renders. The clock starts on a whole millisecond so microsecond readings
// are exact.
class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    Pad_SetLink(&kLink);
    Clock_SetVirtual(true);
    Clock_AdvanceVirtual(1000 - Clock_VirtualMicroseconds() % 1000);
    Ps2Main_StartTimer();
    for (AppMode& m : gTable) m = AppMode{"COUNT", 0, nullptr, nullptr, CountUpdate, CountRender, nullptr};
    AppDir_Construct(&gAppDirector, gTable);
    *Main_GetFrameTiming() = FrameTiming{};
    Main_GetFrameTiming()->previousClock = Ps2Main_GetTimerUs();
  }
  void TearDown() override {
    Ps2Main_StopTimer();
    Clock_SetVirtual(false);
  }
  // Runs one frame after `delta` microseconds; -> the steps it ran.
  int Frame(u64 delta) {
    gUpdates = 0;
    gRenders = 0;
    Clock_AdvanceVirtual(delta);
    Main_Frame();
    EXPECT_EQ(gRenders, 1);
    return gUpdates;
  }
};

TEST_F(FrameTest, AccumulatorCases) {
  struct Case {
    i32 accumulatorBefore;
    u64 delta;
    int steps;
    i32 accumulatorAfter;
  };
  const Case kCases[] = {
      // before    delta      steps  after
      {0,          16683,     2,     -16651},   // ceiling of 16683 / 16667
      {-16651,     16683,     1,     -16635},   // then one step a frame
      {0,          1,         1,     -16666},   // at least one step
      {-16666,     1,         1,     -33332},   // at or below 0 still one step
      {0,          1000000,   6,     -100002},  // a stall: 6 steps, excess dropped
      {-100002,    0,         1,     -16667},   // below -16667: reset to 0 first
      {-16667,     0,         1,     -33334},   // exactly -16667 is kept
  };
  for (const Case& c : kCases) {
    Main_GetFrameTiming()->accumulator = c.accumulatorBefore;
    EXPECT_EQ(Frame(c.delta), c.steps) << "before " << c.accumulatorBefore << " delta " << c.delta;
    EXPECT_EQ(Main_GetFrameTiming()->accumulator, c.accumulatorAfter) << "before " << c.accumulatorBefore;
    EXPECT_EQ(Main_GetStepsThisFrame(), c.steps);
  }
  EXPECT_EQ(Main_GetFrameCount(), 7u);
  EXPECT_EQ(Main_GetStepCount(), 13u);
}

// Stalls of 2^31 µs (36 minutes) and more: the frame drops the excess as
// it does after a one-second stall, whatever the size.
TEST_F(FrameTest, HugeDeltasRunSixStepsAndDropTheRest) {
  const u64 kDeltas[] = {
      2147480000ull,               // the sum with the 16,666 of the rounding passes 2^31
      0x7FFFFFFFull,               // the largest 32-bit delta
      0x80000000ull,               // the first that is negative in 32 bits
      (1ull << 32) + 5,            // 71 minutes and 5 µs, not 5 µs
      1ull << 34,                  // nearly five hours
  };
  for (u64 delta : kDeltas) {
    Main_GetFrameTiming()->accumulator = 0;
    EXPECT_EQ(Frame(delta), MAX_STEPS_PER_FRAME) << "delta " << delta;
    EXPECT_EQ(Main_GetFrameTiming()->accumulator, -6 * STEP_MICROSECONDS) << "delta " << delta;
    // The next ordinary frame goes on as after any stall.
    EXPECT_EQ(Frame(16667), 1) << "delta " << delta;
    EXPECT_EQ(Main_GetFrameTiming()->accumulator, -16667) << "delta " << delta;
  }
}

// A frame that is not drawn (headless, not written out) still runs its
// steps and counts as a frame; only the mode's render slot is left out.
TEST_F(FrameTest, AFrameNotDrawnRunsItsStepsWithoutTheRenderSlot) {
  for (int draw : {0, 1, 0}) {
    Main_SetRenderThisFrame(draw);
    gUpdates = 0;
    gRenders = 0;
    const u32 frames = Main_GetFrameCount();
    Clock_AdvanceVirtual(16667);
    Main_Frame();
    EXPECT_EQ(gUpdates, 1) << "draw " << draw;
    EXPECT_EQ(gRenders, draw) << "draw " << draw;
    EXPECT_EQ(Main_GetFrameCount(), frames + 1) << "draw " << draw;
  }
  Main_SetRenderThisFrame(1);
}

TEST_F(FrameTest, FirstFrameAppliesTheFirstModeRequest) {
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_LOADINGMOVIE);
  Frame(16667);
  EXPECT_EQ(AppDir_GetMode(&gAppDirector), APPDIR_MODE_LOADINGMOVIE);
}

TEST_F(FrameTest, IdleEventIsGuardedAgainstReentry) {
  // A render handler that sends the idle event again gets 1 at once and no
  // nested frame runs.
  static int nested = 0;
  gTable[0].render = [](u32, u32, u8, f32) { nested = RsDispatchAppEvent(RS_EVENT_IDLE, nullptr); ++gRenders; };
  gUpdates = gRenders = 0;
  Clock_AdvanceVirtual(16667);
  EXPECT_EQ(RsDispatchAppEvent(RS_EVENT_IDLE, nullptr), RS_EVENT_DONE);
  EXPECT_EQ(nested, RS_EVENT_DONE);
  EXPECT_EQ(gRenders, 1);
}

}  // namespace

namespace {

// In an online match whose peer's input has not come, the snapshot answers
// 0: the step's switch and update are skipped and the step counter stands
// still, but the frame still renders once.
TEST_F(FrameTest, FailedSnapshotSkipsTheUpdateButStillRenders) {
  LinkPeer_StartGame();
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_TITLE);
  Main_GetFrameTiming()->accumulator = 0;
  EXPECT_EQ(Frame(2 * 16667), 0);
  EXPECT_EQ(Main_GetStepCount(), 0u);
  EXPECT_EQ(Main_GetFrameTiming()->accumulator, 2 * 16667 - 2 * 16667);
  EXPECT_EQ(AppDir_GetMode(&gAppDirector), APPDIR_MODE_NULL);  // the request waits
  // The peer's record for the step arrives (its cross held): the step runs
  // on it, and the remote player's slot reads the peer's input.
  LinkInputRecord cross = LinkPeer_Record();
  WriteLE32(cross.bytes, ReadLE32(cross.bytes) | (1u << PAD_BUTTON_CROSS));
  const LinkBytes m = LinkPeer_Input(0, 0x3FF, {{0, cross}});
  Link_Receive(m.data(), static_cast<int>(m.size()));
  EXPECT_EQ(Frame(16667), 1);
  EXPECT_EQ(AppDir_GetMode(&gAppDirector), APPDIR_MODE_TITLE);
  EXPECT_EQ(Link_GetGame()->counters.applied, 1);
  EXPECT_EQ(Pad_GetSlot(Link_GetRemoteSide())->latched.held[PAD_BUTTON_CROSS], 1u);
  EXPECT_EQ(Pad_GetSlot(Link_GetRemoteSide())->latched.pressed[PAD_BUTTON_CROSS], 1u);
  EXPECT_EQ(Pad_GetSlot(Link_GetLocalSide())->latched.held[PAD_BUTTON_CROSS], 0u) << "the local slot: a blank record";
  Link_Stop();
}

}  // namespace
