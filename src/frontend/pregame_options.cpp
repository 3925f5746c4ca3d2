// Copies between the pregame record and the settings screens' options. The
// options hold i16 values; the record's fields keep their own widths.
#include <cmath>

#include "frontend/pregame.h"
#include "frontend/settings_options.h"
#include "game/gameblock.h"

namespace {

// Two tables pair each option with a byte offset and a stored width, and one pair of loops walks
// them in either direction, so both directions agree on where a value lives.
// Shell_ReadOptionTables fills the record from the options and Shell_WriteOptionTables fills the
// options from the record. A second pair carries music, vibration, ticker and the audio levels,
// and a third moves the sliders of a caller's GameOptions block. The first two pairs work on the
// record Pregame_GetSettings returns at each call.
enum class Width : u8 { U8, I32 };

// An option kept once in the record.
struct SharedField {
  i32 option;
  u32 offset;
  // Must match the field's real size: an I32 write to a one-byte field would also overwrite the
  // three bytes after it.
  Width width;
};
// The two camera rows lie inside the team halves but count as shared, because each side has its
// own option. They are therefore copied whatever side is selected.
constexpr SharedField kShared[] = {
    {SETOPT_LENGTH_OF_GAME,        PREGAME_OFFSET_INNINGS,        Width::I32},
    {SETOPT_QUICK_PLAY,            PREGAME_OFFSET_QUICK_PLAY,     Width::I32},
    {SETOPT_GAME_CONDITIONS,       PREGAME_OFFSET_CONDITIONS,     Width::I32},
    {SETOPT_DESIGNATED_HITTER,     PREGAME_OFFSET_DH,             Width::I32},
    {SETOPT_WIND,                  PREGAME_OFFSET_WIND,           Width::I32},
    {SETOPT_EJECTIONS,             PREGAME_OFFSET_EJECTIONS,      Width::I32},
    {SETOPT_INJURIES,              PREGAME_OFFSET_INJURIES,       Width::I32},
    {SETOPT_ACTIVE_BULLPEN,        PREGAME_OFFSET_ACTIVE_BULLPEN, Width::I32},
    {SETOPT_CONFIDENCE,            PREGAME_OFFSET_CONFIDENCE,     Width::I32},
    {SETOPT_SPEED_BOOSTS,          PREGAME_OFFSET_SPEED_BOOSTS,   Width::I32},
    {SETOPT_CUSTOM_SLIDER,         PREGAME_OFFSET_CUSTOM_SLIDER,  Width::I32},
    {SETOPT_SWING_FEEDBACK,        PREGAME_OFFSET_SWING_FEEDBACK, Width::I32},
    {SETOPT_AWAY_BATTING_CAMERA,   PREGAME_OFFSET_OPTIONS + TEAMCONTROL_BATTING_CAMERA, Width::U8},
    {SETOPT_HOME_BATTING_CAMERA,   PREGAME_OFFSET_OPTIONS + PREGAME_TEAMCONTROL_SIZE + TEAMCONTROL_BATTING_CAMERA, Width::U8},
    {SETOPT_FIRST_PERSON,          PREGAME_OFFSET_FIRST_PERSON,   Width::I32},
    {SETOPT_THIRD_PERSON_FIELDING, PREGAME_OFFSET_THIRD_FIELDING, Width::I32},
    {SETOPT_THIRD_PERSON_BATTING,  PREGAME_OFFSET_THIRD_BATTING,  Width::I32},
};

// An option kept in each side's TeamControl half (offset within the half).
constexpr SharedField kPerSide[] = {
    {SETOPT_GAME_DIFFICULTY,      TEAMCONTROL_DIFFICULTY,       Width::I32},
    {SETOPT_PITCH_SPEED,          TEAMCONTROL_PITCH_SPEED,      Width::U8},
    {SETOPT_BATTING_CURSOR_SIZE,  TEAMCONTROL_CURSOR_SIZE,      Width::U8},
    {SETOPT_PITCH_CURSOR,         TEAMCONTROL_PITCH_CURSOR,     Width::I32},
    {SETOPT_STRIKE_ZONE,          TEAMCONTROL_STRIKE_ZONE,      Width::I32},
    {SETOPT_PITCH_PREVIEW,        TEAMCONTROL_PITCH_PREVIEW,    Width::I32},
    {SETOPT_POP_FLY_LOCK,         TEAMCONTROL_POP_FLY_LOCK,     Width::I32},
    {SETOPT_BATTING_AIM,          TEAMCONTROL_BATTING_AIM,      Width::U8},
    {SETOPT_BATTING_SWING,        TEAMCONTROL_BATTING_SWING,    Width::U8},
    {SETOPT_POWER_PITCHING,       TEAMCONTROL_POWER_PITCHING,   Width::U8},
    {SETOPT_SMART_FIELDING,       TEAMCONTROL_SMART_FIELDING,   Width::I32},
    {SETOPT_SMART_THROW,          TEAMCONTROL_SMART_THROW,      Width::I32},
    {SETOPT_ASSISTED_BASERUNNING, TEAMCONTROL_ASSISTED_RUNNING, Width::I32},
    {SETOPT_AUTO_ROUND_BASES,     TEAMCONTROL_AUTO_ROUND,       Width::I32},
    {SETOPT_AUTO_RESELECT,        TEAMCONTROL_AUTO_RESELECT,    Width::I32},
};

// The six levels' options in record order (PA announcer first).
constexpr i32 kLevelOptions[PREGAME_LEVEL_COUNT] = {SETOPT_LEVEL_PA,    SETOPT_LEVEL_ANNOUNCER, SETOPT_LEVEL_MUSIC,
                                                    SETOPT_LEVEL_CROWD, SETOPT_LEVEL_UMPIRE,    SETOPT_LEVEL_EFFECTS};

constexpr u32 AWAY_HALF = PREGAME_OFFSET_OPTIONS;
constexpr u32 HOME_HALF = PREGAME_OFFSET_OPTIONS + PREGAME_TEAMCONTROL_SIZE;

// A byte widens without sign, so it reads as 0 to 255. A word keeps only its low 16 bits: 70000
// would come back as 4464.
i16 Get(const u8* at, Width width) {
  return width == Width::U8 ? static_cast<i16>(*at) : static_cast<i16>(static_cast<i32>(ReadLE32(at)));
}
// A negative value is sign-extended into a word but cut to its low byte in a U8 field, so -1
// stored there reads back as 255.
void Put(u8* at, Width width, i16 value) {
  if (width == Width::U8)
    *at = static_cast<u8>(value);
  else
    WriteLE32(at, static_cast<u32>(static_cast<i32>(value)));
}

// The halves a side selection names: 0 away, 1 home, 2 both.
bool SideSelected(i32 sides, i32 side) { return sides == 2 || sides == side; }

// Sliders with an option: 0-2 and 9-39.
bool SliderHasOption(u32 k) { return k < 3 || k > 8; }

}  // namespace

// The side selection limits only the kPerSide rows. A value other than 0, 1 or 2 matches neither
// half, yet the shared rows and the fatigue are still stored.
void Shell_ReadOptionTables(i32 sides) {
  u8* record = Pregame_GetSettings();
  for (const SharedField& f : kShared) Put(record + f.offset, f.width, Options_GetValue(f.option));
  for (i32 side = 0; side < 2; ++side) {
    if (!SideSelected(sides, side)) continue;
    u8* half = record + (side == 0 ? AWAY_HALF : HOME_HALF);
    for (const SharedField& f : kPerSide) Put(half + f.offset, f.width, Options_GetValue(f.option));
  }
  // Fatigue has one option but a field in each half, so both get it even when one side is
  // selected.
  const i16 fatigue = Options_GetValue(SETOPT_PITCHER_FATIGUE);
  Put(record + AWAY_HALF + TEAMCONTROL_FATIGUE, Width::I32, fatigue);
  Put(record + HOME_HALF + TEAMCONTROL_FATIGUE, Width::I32, fatigue);
}

void Shell_WriteOptionTables(i32 sides) {
  const u8* record = Pregame_GetSettings();
  for (const SharedField& f : kShared) Options_SetValue(f.option, Get(record + f.offset, f.width));
  // With both sides selected the home half is copied last into the same options, so its values are
  // the ones that remain.
  for (i32 side = 0; side < 2; ++side) {
    if (!SideSelected(sides, side)) continue;
    const u8* half = record + (side == 0 ? AWAY_HALF : HOME_HALF);
    for (const SharedField& f : kPerSide) Options_SetValue(f.option, Get(half + f.offset, f.width));
  }
  // Taken from the home half whatever the selection; Shell_ReadOptionTables keeps the two halves
  // equal.
  Options_SetValue(SETOPT_PITCHER_FATIGUE, Get(record + HOME_HALF + TEAMCONTROL_FATIGUE, Width::I32));
  Options_SetValue(SETOPT_SPORTS_TICKER, Get(record + PREGAME_OFFSET_TICKER, Width::I32));
}

void Shell_SettingsToOptions() {
  const u8* record = Pregame_GetSettings();
  Options_SetValue(SETOPT_BACKGROUND_MUSIC, Get(record + PREGAME_OFFSET_MUSIC, Width::I32));
  Options_SetValue(SETOPT_VIBRATION, Get(record + HOME_HALF + TEAMCONTROL_VIBRATION, Width::I32));
  Options_SetValue(SETOPT_QUICK_PLAY, Get(record + PREGAME_OFFSET_QUICK_PLAY, Width::I32));
  Options_SetValue(SETOPT_SPORTS_TICKER, Get(record + PREGAME_OFFSET_TICKER, Width::I32));
  for (u32 k = 0; k < PREGAME_LEVEL_COUNT; ++k) {
    // The nearest whole number of tenths, halves rounding up; a level from
    // a card outside 0.0-1.0 (or not a number) shows as the nearest end.
    const f32 level = ReadLEF32(record + PREGAME_OFFSET_LEVELS + 4 * k);
    // For example 0.75 gives 7.5 + 0.5 = 8.0, shown as 8.
    const f32 tenths = std::floor(10.0f * level + 0.5f);
    // The range is tested before the cast, since converting a float that does not fit an i16 is
    // undefined. Not-a-number fails both comparisons and ends as 0.
    Options_SetValue(kLevelOptions[k], static_cast<i16>(tenths >= 10.0f ? 10 : tenths >= 0.0f ? tenths : 0));
  }
}

void Shell_OptionsToSettings() {
  u8* record = Pregame_GetSettings();
  Put(record + PREGAME_OFFSET_MUSIC, Width::I32, Options_GetValue(SETOPT_BACKGROUND_MUSIC));
  // One option drives both halves; Shell_SettingsToOptions reads the home copy back.
  const i16 vibration = Options_GetValue(SETOPT_VIBRATION);
  Put(record + AWAY_HALF + TEAMCONTROL_VIBRATION, Width::I32, vibration);
  Put(record + HOME_HALF + TEAMCONTROL_VIBRATION, Width::I32, vibration);
  Put(record + PREGAME_OFFSET_QUICK_PLAY, Width::I32, Options_GetValue(SETOPT_QUICK_PLAY));
  Put(record + PREGAME_OFFSET_TICKER, Width::I32, Options_GetValue(SETOPT_SPORTS_TICKER));
  // Storing tenths loses finer steps: a level of 0.75 shown as 8 returns as 0.8. Nothing is
  // clamped in this direction.
  for (u32 k = 0; k < PREGAME_LEVEL_COUNT; ++k)
    WriteLEF32(record + PREGAME_OFFSET_LEVELS + 4 * k, static_cast<f32>(Options_GetValue(kLevelOptions[k])) / 10.0f);
}

// Only the record is silenced. The level options keep their values, so a later
// Shell_OptionsToSettings writes them over these zeros.
void Shell_ClearAudioLevels() {
  u8* record = Pregame_GetSettings();
  for (u32 k = 0; k < PREGAME_LEVEL_COUNT; ++k) WriteLEF32(record + PREGAME_OFFSET_LEVELS + 4 * k, 0.0f);
}

void Shell_SlidersToOptions(const GameOptions* block) {
  for (u32 k = 0; k < PREGAME_SLIDER_COUNT; ++k) {
    if (!SliderHasOption(k)) continue;
    const u16 value = ReadLE16(block->bytes + GAMEOPTIONS_SLIDERS + 2 * k);
    // The option ids must run parallel to the slider index, gap included: slider 9 uses
    // SETOPT_SLIDER_0 + 9, not the next id after slider 2.
    Options_SetValue(SETOPT_SLIDER_0 + static_cast<i32>(k), static_cast<i16>(value));
  }
}

// Sliders 3 to 8 have no option, so the block's own values for them stay as they were.
void Shell_OptionsToSliders(GameOptions* block) {
  for (u32 k = 0; k < PREGAME_SLIDER_COUNT; ++k) {
    if (!SliderHasOption(k)) continue;
    const i16 value = Options_GetValue(SETOPT_SLIDER_0 + static_cast<i32>(k));
    WriteLE16(block->bytes + GAMEOPTIONS_SLIDERS + 2 * k, static_cast<u16>(value));
  }
}
