// The pitch traces of the current at-bat.
#include "play/pitchtrace.h"

PitchTraceStore gPitchTraces;

void PitchTrace_Clear(PitchTraceStore* store) {
  store->count = 0;
  for (PitchTrace& trace : store->traces) trace.sampleCount = 0;
}

void PitchTrace_Begin(PitchTraceStore* store) {
  if (store->count >= PITCHTRACE_TRACES - 1) store->count = PITCHTRACE_TRACES - 1;
  store->traces[store->count].sampleCount = 0;
  store->count += 1;
}

void PitchTrace_AddSample(PitchTraceStore* store, const Vec3& ballPosition) {
  // A sample before any pitch began has no trace to go to.
  if (store->count <= 0) return;
  PitchTrace& trace = store->traces[store->count - 1];
  if (trace.sampleCount >= PITCHTRACE_SAMPLES) return;
  trace.samples[trace.sampleCount] = ballPosition;
  trace.sampleCount += 1;
}
