// Stand-in for the Traxa trace's pitch points until the cameras exist: the
// points are counted, nothing is shown.
#include "camera/camera.h"

namespace {
i32 sPitchPoints = 0;  // since the last reset; never saved
}  // namespace

void Traxa_AddPitchPoint(const f32*, const f32*) { sPitchPoints += 1; }
i32 Traxa_StandInGetPitchPoints() { return sPitchPoints; }
void Traxa_StandInResetPitchPoints() { sPitchPoints = 0; }
