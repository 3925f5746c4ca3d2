// The gameplay tuning curve.
#include "play/tuning.h"

#include "frontend/pregame.h"
#include "game/gameblock.h"

namespace {
// A row whose level words are never read holds 50 in them.
constexpr TuningRow Row(i32 index, f32 at0, f32 at50, f32 at100, i32 l0 = 50, i32 l1 = 50, i32 l2 = 50, i32 l3 = 50) {
  return TuningRow{at0, at50, at100, {l0, l1, l2, l3}, static_cast<i16>(2 * index), 0};
}
}  // namespace

const TuningRow kTuningTable[TUNING_ROWS] = {
    //  row  at 0   at 50  at 100  levels 0-3
    Row( 0,  0.85f, 1.0f,  1.05f,  100, 50, 50, 50),  // batted-ball distance, person batting
    Row( 1,  0.85f, 1.0f,  1.15f),                    // runner speed, person's runners
    Row( 2,  0.5f,  1.0f,  2.0f),                     // steal beats the throw
    Row( 3,  0.8f,  1.0f,  1.2f),                     // throw speed: catcher
    Row( 4,  0.8f,  1.0f,  1.2f),                     // throw speed: pitcher and infielders
    Row( 5,  0.8f,  1.0f,  1.2f),                     // throw speed: outfielders
    Row( 6,  0.85f, 1.0f,  1.15f),                    // running speed: catcher
    Row( 7,  0.85f, 1.0f,  1.15f),                    // running speed: pitcher and infielders
    Row( 8,  0.85f, 1.0f,  1.15f),                    // running speed: outfielders
    Row( 9,  1.5f,  1.0f,  0.7f),                     // catch factor: catcher (falls as the input rises)
    Row(10,  1.5f,  1.0f,  0.7f),                     // catch factor: infielders
    Row(11,  1.5f,  1.0f,  0.7f),                     // catch factor: outfielders
    Row(12,  0.0f,  0.65f, 1.0f),                     // pitcher's base location error
    Row(13,  0.5f,  1.0f,  2.0f),                     // pitcher's energy drop per pitch
    Row(14,  0.5f,  1.0f,  2.0f),                     // computer batter's rating kind 0
    Row(15,  0.0f,  1.0f,  3.0f,   10, 40, 65, 75),   // computer batter's pitch-speed correction steps (fielding team)
    Row(16,  0.0f,  50.0f, 100.0f),                   // swing threshold near the zone
    Row(17,  0.0f,  50.0f, 100.0f),                   // the same, more balls than strikes
    Row(18,  0.0f,  50.0f, 100.0f),                   // the same, more strikes than balls
    Row(19,  0.0f,  50.0f, 100.0f, 10, 50, 65, 75),   // swing threshold away from the zone (fielding team)
    Row(20,  0.0f,  50.0f, 100.0f, 10, 50, 65, 75),   // the same, more balls than strikes
    Row(21,  0.0f,  50.0f, 100.0f, 10, 50, 65, 75),   // the same, more strikes than balls
    Row(22,  0.85f, 1.0f,  1.05f),                    // batted-ball distance, computer batting (levels never read)
    Row(23, -1.0f,  0.0f,  1.0f),                     // computer runners' frame margin
    Row(24,  0.1f,  1.0f,  4.0f),                     // steal chance, runner on first
    Row(25,  0.1f,  1.0f,  4.0f),                     // steal chance, runner on second
    Row(26,  0.25f, 1.0f,  3.0f),                     // hit-and-run chance
    Row(27,  0.5f,  1.0f,  1.5f),                     // sacrifice-bunt chance
    Row(28,  0.5f,  1.0f,  1.5f),                     // squeeze chance
    Row(29,  0.0f,  1.0f,  1.5f,    0, 50, 65, 75),   // computer pitcher's edge precision (batting team)
    Row(30,  0.5f,  1.0f,  1.5f,   10, 50, 65, 75),   // pitch-type follow weight (batting team)
    Row(31,  0.5f,  1.0f,  1.5f,   10, 50, 65, 75),   // zone follow weight (batting team)
    Row(32,  0.7f,  1.0f,  1.5f),                     // in-zone and edge-in-zone percents
    Row(33,  0.7f,  1.0f,  1.5f),                     // the same, pitcher ahead in the count
    Row(34,  0.7f,  1.0f,  1.5f),                     // the same, pitcher behind in the count
    Row(35,  0.0f,  1.0f,  5.0f),                     // throw-over chance
    Row(36,  0.5f,  1.0f,  1.5f),                     // pitch-out percent
    Row(37,  0.8f,  1.0f,  1.75f),                    // reach margins of wall catches and dives
    Row(38,  0.0f,  50.0f, 100.0f),                   // runner-choice margins of the fielding AI (0-100)
    Row(39,  0.0f,  1.0f,  100.0f),                   // injury chance
};
static_assert(sizeof(kTuningTable) / sizeof(kTuningTable[0]) == TUNING_ROWS);

namespace {

// The side whose difficulty a row follows, null for the others (and while
// that side does not exist).
GameTeam* DifficultySide(i32 row) {
  if (row == 15 || (row >= 19 && row <= 21)) return FieldingTeam;
  if (row >= 29 && row <= 31) return BattingTeam;
  return nullptr;
}

// The sliders of the game's options; before a game is set up, those of the
// front end's set-up record, which the game's options are.
const GameOptions* Sliders() {
  if (gGame.options) return gGame.options;
  return reinterpret_cast<const GameOptions*>(Pregame_GetSettings() + GAMEOPTIONS_PREGAME_OFFSET);
}

}  // namespace

f32 Tuning_GetValue(i32 index) {
  i32 row = index & 0xFF;
  if (row >= TUNING_ROWS) row = 0;
  const TuningRow& r = kTuningTable[row];

  i32 input = 50;
  const u8* pregame = Pregame_GetSettings();
  if (static_cast<i32>(ReadLE32(pregame + PREGAME_OFFSET_CUSTOM_SLIDERS)) != 0) {
    input = static_cast<i16>(ReadLE16(Sliders()->bytes + GAMEOPTIONS_SLIDERS + static_cast<u32>(r.sliderOffset)));
  } else if (GameTeam* side = DifficultySide(row)) {
    if (const TeamControl* control = Team_GetControl(side)) {
      const i32 level = static_cast<i32>(ReadLE32(control->bytes + TEAMCONTROL_DIFFICULTY));
      if (level >= 0 && level <= 3) input = r.levelInput[level];
    }
  }

  const f32 x = static_cast<f32>(input);
  if (input < 50) return r.at0 + x / 50.0f * (r.at50 - r.at0);
  return r.at50 + (x - 50.0f) / 50.0f * (r.at100 - r.at50);
}
