// Stand-ins for the batter's rating accessor and the normalized inning
// until the batter and the play estimates exist: a rating is what a test
// set for its offset (0 contact, 4 power, 8 sacrifice bunting, 12 drag
// bunting), else 0.5; the normalized inning is the real formula.
#include "game/gameblock.h"
#include "play/ai.h"
#include "play/play.h"

namespace {
// Set by tests only; never saved.
f32 sRatings[4] = {0.5f, 0.5f, 0.5f, 0.5f};
}  // namespace

f32 Batter_GetRating(i32 offset) {
  const i32 index = offset / 4;
  return offset >= 0 && offset % 4 == 0 && index < 4 ? sRatings[index] : 0.0f;
}
void Batter_StandInSetRating(i32 offset, f32 value) {
  if (offset >= 0 && offset % 4 == 0 && offset / 4 < 4) sRatings[offset / 4] = value;
}
void Batter_StandInResetRatings() {
  for (f32& r : sRatings) r = 0.5f;
}

i32 AI_GetNormalizedInning() {
  const i32 innings = gGame.settings ? gGame.settings->word[GAMESETTINGS_WORD_INNINGS] : 9;
  return gGame.inning + 9 - innings;
}
