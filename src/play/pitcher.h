// The pitcher: what the rest of the game asks of it.
#pragma once

#include "base/math.h"
#include "platform/types.h"

// Cell 0-24 of the 5 x 5 zone grid for a zone position in zone units (u
// across the plate, v up; +-1 at the zone's edges): row by v (above 1: 0,
// above 0.333: 1, above -0.333: 2, above -1: 3, else 4) x 5 + column by u
// (below -1: 0, below -0.333: 1, below 0.333: 2, below 1: 3, else 4).
i32 Pitcher_GetZoneCell(f32 u, f32 v);

// Zone units of a field point for the current batter: u = 0.7071 (x - y) /
// 0.7083333, v = (z - zone middle) / half the zone height; (0, 0) when no
// batter is up.
void Pitcher_WorldToZone(const Vec3& point, f32* u, f32* v);

// The pitcher's pitch traces of the current at-bat.
struct PitchTraceStore;
extern PitchTraceStore gPitchTraces;
// Appends the ball's position to the last begun trace (at most 60).
void PitchTrace_AddSample(PitchTraceStore* store, const Vec3& ballPosition);
// Test control of the trace stand-in (removed with it): samples added
// since the last reset.
i32 PitchTrace_StandInGetSamples();
void PitchTrace_StandInResetSamples();
