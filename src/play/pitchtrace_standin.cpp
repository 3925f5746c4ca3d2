// Stand-in for the pitch traces until the pitch records exist: the
// samples the flight step appends are counted.
#include "play/pitcher.h"

namespace {
i32 sSamples = 0;  // since the last reset; never saved
}  // namespace

// The stand-in's store holds nothing.
struct PitchTraceStore {
  i32 unused;
};
PitchTraceStore gPitchTraces;
void PitchTrace_AddSample(PitchTraceStore*, const Vec3&) { sSamples += 1; }
i32 PitchTrace_StandInGetSamples() { return sSamples; }
void PitchTrace_StandInResetSamples() { sSamples = 0; }
