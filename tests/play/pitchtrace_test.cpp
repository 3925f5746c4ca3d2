/*
 * Checks the store of pitch traces: clearing it, opening a trace for each pitch and adding samples
 * to the newest one. Each test clears a store of its own first, and At derives x and y from the
 * sample's number, so a misplaced sample shows.
 */
#include <gtest/gtest.h>

#include "play/pitchtrace.h"

namespace {

Vec3 At(f32 i) { return Vec3{i, 2.0f * i, 3.0f}; }

TEST(PitchTrace, ClearEmptiesEveryTrace) {
  PitchTraceStore store;
  store.count = 7;
  for (PitchTrace& trace : store.traces) trace.sampleCount = 33;
  PitchTrace_Clear(&store);
  EXPECT_EQ(store.count, 0);
  for (const PitchTrace& trace : store.traces) EXPECT_EQ(trace.sampleCount, 0);
}

TEST(PitchTrace, EachPitchFillsItsOwnTraceAndAThirteenthReusesTheTwelfth) {
  PitchTraceStore store;
  PitchTrace_Clear(&store);
  // pitch p (1-based) leaves p samples, each at At(100 p + sample).
  for (i32 pitch = 1; pitch <= 13; ++pitch) {
    PitchTrace_Begin(&store);
    for (i32 i = 0; i < pitch; ++i) PitchTrace_AddSample(&store, At(static_cast<f32>(100 * pitch + i)));
  }
  EXPECT_EQ(store.count, 12);
  for (i32 t = 0; t < 11; ++t) {
    EXPECT_EQ(store.traces[t].sampleCount, t + 1) << t;
    // Trace t holds pitch t + 1: trace 4 starts at x = 500.
    EXPECT_EQ(store.traces[t].samples[0].x, static_cast<f32>(100 * (t + 1))) << t;
  }
  // The twelfth trace now holds the thirteenth pitch, emptied first.
  EXPECT_EQ(store.traces[11].sampleCount, 13);
  EXPECT_EQ(store.traces[11].samples[0].x, 1300.0f);
  EXPECT_EQ(store.traces[11].samples[12].y, 2.0f * 1312.0f);
}

TEST(PitchTrace, AtMostSixtySamplesAndNoneBeforeAPitch) {
  PitchTraceStore store;
  PitchTrace_Clear(&store);
  // With no pitch begun, the sample must neither open a trace nor land in trace 0.
  PitchTrace_AddSample(&store, At(1.0f));
  EXPECT_EQ(store.count, 0);
  EXPECT_EQ(store.traces[0].sampleCount, 0);
  PitchTrace_Begin(&store);
  // Samples 0 to 59 fit; the other 15 are dropped, not spilled into trace 1.
  for (i32 i = 0; i < 75; ++i) PitchTrace_AddSample(&store, At(static_cast<f32>(i)));
  EXPECT_EQ(store.traces[0].sampleCount, PITCHTRACE_SAMPLES);
  EXPECT_EQ(store.traces[0].samples[59].x, 59.0f);
  EXPECT_EQ(store.traces[1].sampleCount, 0);
}

}  // namespace
