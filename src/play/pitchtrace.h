// The pitch traces of the current at-bat: where each pitch's ball was on
// every flight step, for the views that draw the at-bat's pitches again.
#pragma once

#include "base/math.h"
#include "platform/types.h"

inline constexpr i32 PITCHTRACE_TRACES = 12;   // traces kept; the twelfth is reused
inline constexpr i32 PITCHTRACE_SAMPLES = 60;  // flight steps kept per pitch (1 s)

struct PitchTrace {
  i32 sampleCount;                   // 0-60
  Vec3 samples[PITCHTRACE_SAMPLES];  // ball positions, ft
};
struct PitchTraceStore {
  i32 count;  // traces begun this at-bat, 0-12
  PitchTrace traces[PITCHTRACE_TRACES];
};
static_assert(sizeof(PitchTrace) == 724 && sizeof(PitchTraceStore) == 4 + 12 * 724);

// The pitcher's pitch traces: cleared when the play resets for the next
// batter, begun at every pitch launch, filled by the ball's flight steps
// while the pitch is in the air. Lives for the program; never saved.
extern PitchTraceStore gPitchTraces;

// No traces: count 0 and every trace empty.
void PitchTrace_Clear(PitchTraceStore* store);
// Starts the next trace (at a pitch launch): the count is held at 11 before
// it rises, so from the thirteenth pitch on the twelfth trace is emptied and
// used again.
void PitchTrace_Begin(PitchTraceStore* store);
// Appends the ball's position to the last begun trace while it holds fewer
// than 60 samples; nothing before the first PitchTrace_Begin.
void PitchTrace_AddSample(PitchTraceStore* store, const Vec3& ballPosition);
