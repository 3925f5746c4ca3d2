// The options of the settings screens, as the front end's set-up copies
// them to and from the pregame record. The option definitions (titles,
// choices, ranges, the list widget's stepping) belong to the option
// screens; the set-up reads and writes only each option's current value.
#pragma once

#include "platform/types.h"

enum SettingsOption : i32 {
  // Setup page
  SETOPT_GAME_DIFFICULTY,
  SETOPT_LENGTH_OF_GAME,
  SETOPT_GAME_CONDITIONS,
  SETOPT_DESIGNATED_HITTER,
  SETOPT_WIND,
  SETOPT_EJECTIONS,
  SETOPT_INJURIES,
  SETOPT_PITCHER_FATIGUE,
  SETOPT_ACTIVE_BULLPEN,
  SETOPT_CUSTOM_SLIDER,
  SETOPT_CONFIDENCE,
  SETOPT_SPEED_BOOSTS,
  // Gameplay page
  SETOPT_PITCH_SPEED,
  SETOPT_SWING_FEEDBACK,
  SETOPT_STRIKE_ZONE,
  SETOPT_PITCH_PREVIEW,
  SETOPT_POP_FLY_LOCK,
  // Controls page
  SETOPT_BATTING_AIM,
  SETOPT_BATTING_SWING,
  SETOPT_BATTING_CURSOR_SIZE,
  SETOPT_POWER_PITCHING,
  SETOPT_PITCH_CURSOR,
  SETOPT_SMART_FIELDING,
  SETOPT_SMART_THROW,
  SETOPT_ASSISTED_BASERUNNING,
  SETOPT_AUTO_RESELECT,
  SETOPT_AUTO_ROUND_BASES,
  // Camera page
  SETOPT_AWAY_BATTING_CAMERA,
  SETOPT_HOME_BATTING_CAMERA,
  SETOPT_FIRST_PERSON,
  SETOPT_THIRD_PERSON_FIELDING,
  SETOPT_THIRD_PERSON_BATTING,
  // Audio page
  SETOPT_LEVEL_ANNOUNCER,
  SETOPT_LEVEL_PA,
  SETOPT_LEVEL_MUSIC,
  SETOPT_LEVEL_CROWD,
  SETOPT_LEVEL_UMPIRE,
  SETOPT_LEVEL_EFFECTS,
  SETOPT_BACKGROUND_MUSIC,
  SETOPT_VIBRATION,
  SETOPT_QUICK_PLAY,
  SETOPT_SPORTS_TICKER,
  // Gameplay sliders 0-39 (sliders 3-8 have no option and are never read)
  SETOPT_SLIDER_0,
  // The player editor's pages (screens only; the set-up never copies them)
  SETOPT_EDIT_FIRST_NAME = SETOPT_SLIDER_0 + 40,
  SETOPT_EDIT_LAST_NAME,
  SETOPT_EDIT_POSITION,
  SETOPT_EDIT_UNIFORM,
  SETOPT_EDIT_THROWS,
  SETOPT_EDIT_BATS,
  SETOPT_EDIT_HEIGHT,
  SETOPT_EDIT_WEIGHT,
  SETOPT_EDIT_BUILD,
  SETOPT_EDIT_AGE,
  SETOPT_EDIT_POTENTIAL,
  SETOPT_EDIT_STANCE,
  SETOPT_EDIT_WINDUP,
  SETOPT_EDIT_STRETCH,
  SETOPT_EDIT_HEAD,
  SETOPT_EDIT_UNDERSHIRT,
  SETOPT_EDIT_ELBOW,
  SETOPT_EDIT_GLOVE_STYLE,
  SETOPT_EDIT_BATTING_GLOVES,
  SETOPT_EDIT_BATTING_GLOVE_COLOR,
  SETOPT_EDIT_WRISTBAND_STYLE,
  SETOPT_EDIT_WRISTBAND_COLOR,
  SETOPT_EDIT_BAT_COLOR,
  SETOPT_EDIT_SOCKS,
  SETOPT_EDIT_HIGH_TOPS,
  SETOPT_EDIT_SHIN_GUARD,
  SETOPT_EDIT_CATCHER_MASK,
  SETOPT_EDIT_BLANK,  // an empty row where a choice does not apply
  // The summary page: four ratings, then the nine pitch rows
  SETOPT_EDIT_HITTING,
  SETOPT_EDIT_POWER,
  SETOPT_EDIT_SPEED,
  SETOPT_EDIT_ARM_STRENGTH,
  SETOPT_EDIT_PITCH_FIRST,  // "Fastball" ... "Splitter"
  SETOPT_COUNT = SETOPT_EDIT_PITCH_FIRST + 9,
};

// An option's current value (negative: not set yet).
i16 Options_GetValue(i32 option);
void Options_SetValue(i32 option, i16 value);
// An option's definition for the option lists of the pages that show it;
// null while the option screens do not define it.
struct OptionDef;
OptionDef* Options_GetDefinition(i32 option);
