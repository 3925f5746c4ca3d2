// Stand-ins for what the batting AI asks of the pitching AI and the
// computer team's decisions until they exist: the pitch-around percentage
// is what a test set (else 0); the point in a location class is drawn as
// the pitching AI draws it; the pitching change after a charge of the mound
// is logged.
#include "base/standin_log.h"
#include "game/game.h"
#include "play/play.h"

namespace {
// Set by tests only; never saved.
i32 sPitchAround = 0;

// A coordinate on the class's axis: the middle band within +-0.45, an
// outer band between 0.45 and 1.6 from the middle, on its own side.
f32 BandPoint(i32 band, f32 r, bool positiveFirst) {
  if (band == 1) return -0.45f + 0.9f * r;
  const f32 magnitude = 0.45f + 1.15f * r;
  const bool positive = (band == 0) == positiveFirst;
  return positive ? magnitude : -magnitude;
}
}  // namespace

i32 PitchingAI_GetPitchAroundChance() { return sPitchAround; }
void PitchingAI_StandInSetPitchAroundChance(i32 percent) { sPitchAround = percent; }

void PitchingAI_RandomPointInClass(i32 cls, f32* u, f32* v) {
  if (cls < 0 || cls > 8) cls = 4;
  // Column 0 lies at negative u, row 0 at positive v. The draws change
  // where a computer batter aims, so they come from the play generator.
  const f32 ru = Game_PlayRandomFloat();
  const f32 rv = Game_PlayRandomFloat();
  *u = BandPoint(cls % 3, ru, false);
  *v = BandPoint(cls / 3, rv, true);
}

void AI_FlagPitchingChange() { StandIn_Log("AI_FlagPitchingChange"); }
