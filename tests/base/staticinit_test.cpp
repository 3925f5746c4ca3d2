/*
 * Checks that registered initialisers run by ascending order number and are undone in reverse, and
 * that the shift-register sequence walks a full cycle. File-scope registrars hook up callbacks
 * that log to one shared vector, which the test compares after each pass.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "base/staticinit.h"

namespace {

std::vector<int> gEvents;  // +order on init, -order on destroy

void Init900() { gEvents.push_back(900); }
void Init901() { gEvents.push_back(901); }
void Init902() { gEvents.push_back(902); }
void Destroy900() { gEvents.push_back(-900); }
void Destroy902() { gEvents.push_back(-902); }

// Registered out of order on purpose.
StaticInitRegistrar s902(902, "test c", Init902, Destroy902);
StaticInitRegistrar s900(900, "test a", Init900, Destroy900);
StaticInitRegistrar s901(901, "test b", Init901);

TEST(StaticInit, RunsByOrderNumberAndDestroysInReverse) {
  // An earlier StaticInit_RunAll in the same process would have left its events here and broken
  // the exact comparison.
  gEvents.clear();
  StaticInit_RunAll();
  int orders[64];
  int n = StaticInit_GetRunOrder(orders, 64);
  EXPECT_TRUE(std::is_sorted(orders, orders + n));
  EXPECT_EQ(gEvents, (std::vector<int>{900, 901, 902}));
  gEvents.clear();
  StaticInit_DestroyAll();
  // 901 was registered without a destroy callback, so it leaves no entry between the other two.
  EXPECT_EQ(gEvents, (std::vector<int>{-902, -900}));
}

TEST(Lfsr, TapMaskByBitLength) {
  // The mask depends on bit length alone: 16 and 31 both need five bits and share 20.
  const struct {
    i32 n;
    u32 mask;
  } kCases[] = {{1, 0}, {2, 3}, {3, 3}, {4, 6}, {13, 12}, {16, 20}, {31, 20}, {63, 48}, {127, 96},
                {200, 184}, {300, 272}, {1000, 576}, {2047, 1280}, {4095, 3232}, {4096, 0}};
  for (const auto& c : kCases) EXPECT_EQ(Lfsr_TapMask(c.n), c.mask) << "n=" << c.n;
}

TEST(Lfsr, ThirteenChoicesVisitEachOncePerCycle) {
  LfsrSequence seq;
  Lfsr_Construct(&seq, 13);
  EXPECT_EQ(seq.tapMask, 12u);
  ASSERT_GE(seq.start, 1);
  ASSERT_LE(seq.start, 13);
  // From the start, 13 steps visit 1..13 once each and return to the start.
  std::set<i32> seen;
  i32 start = seq.start;
  for (int i = 0; i < 13; ++i) {
    i32 v = Lfsr_Next(&seq);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 13);
    seen.insert(v);
  }
  // Thirteen draws within 1..13 giving thirteen distinct values means none was repeated or missed.
  EXPECT_EQ(seen.size(), 13u);
  EXPECT_EQ(seq.current, start);
}

}  // namespace
