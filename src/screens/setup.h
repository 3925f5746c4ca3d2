// Game set-up from the menus: the settings screens' option vocabulary
// (every option's title, choices, default and help text, the gameplay
// sliders and the difficulty presets) and the game options screens (the
// options hub, the four-page settings menu in its five variants, the slider
// pages, the camera and the audio options).
#pragma once

#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/settings_options.h"
#include "platform/types.h"

// ---- The option vocabulary (options_vocab.cpp) ------------------------------

// The pages of option rows: the four settings pages, the audio page, then
// the seven slider pages.
enum OptionsPage : i32 {
  OPTPAGE_SETUP,
  OPTPAGE_GAMEPLAY,
  OPTPAGE_CONTROLS,
  OPTPAGE_CAMERA,
  OPTPAGE_AUDIO,
  OPTPAGE_FIRST_SLIDERS,
  OPTPAGE_COUNT = OPTPAGE_FIRST_SLIDERS + 7,
};
inline constexpr i32 OPTIONS_SETTINGS_PAGES = 4;
inline constexpr i32 OPTIONS_SLIDER_PAGES = 7;
inline constexpr i32 OPTIONS_SLIDER_MIN = 1, OPTIONS_SLIDER_MAX = 100, OPTIONS_SLIDER_DEFAULT = 50;

// Values the screens test.
inline constexpr i32 OPT_AIM_CURSOR = 1, OPT_AIM_TIMING_ONLY = 2;
inline constexpr i32 OPT_CURSOR_VERY_SMALL = 0, OPT_CURSOR_MEDIUM = 2, OPT_CURSOR_LARGE = 3, OPT_CURSOR_NA = 4;
inline constexpr i32 OPT_PITCH_SPEED_MEDIUM = 1;

// A page's row table (ended by a row without a definition); null outside
// 0 .. OPTPAGE_COUNT - 1. The rows' locked bytes are the pages' disabled
// rows.
OptionRow* Options_GetPageRows(i32 page);
// The option a page's row shows (-1 past the page's rows).
i32 Options_OptionOfRow(i32 page, i32 row);
// An option's title, help text and default (null / -1 for the sliders
// without an option and numbers outside the options).
const char* Options_GetTitle(i32 option);
const char* Options_GetHelp(i32 option);
i32 Options_GetDefault(i32 option);
// The option a definition belongs to (-1 for another definition).
i32 Options_OptionOfDefinition(const OptionDef* definition);
// Every option's value := its default.
void Options_ResetValues();
// The one choice the player editor's "First Name" or "Last Name" row shows
// (cut to 31 characters; other options are left alone).
void Options_SetNameText(i32 option, const char* text);
// The slider pages' names ("Human Offense" ... "Miscellaneous").
const char* Options_SliderPageName(i32 sliderPage);

// Sets the assist options of a "Game Difficulty" level (0-3; another level
// changes nothing). Declared with the other chain services in
// screens/screen_handlers.h.
void Options_ApplyDifficultyPreset(i32 difficulty);
// The saved sliders (the backup record's slider block) into the live
// record's.
void Options_RestoreSavedSliders();

// ---- The game options screens (options_screens.cpp) -------------------------

// The screens' state (in memory, not saved).
struct OptionsScreenState {
  i32 settingsPage = 0;       // 0 Setup, 1 Gameplay, 2 Controls, 3 Camera
  i32 sliderPage = 0;         // 0-6
  u8 editSide = 2;            // 0 away, 1 home, 2 both
  i32 appliedDifficulty = 1;  // the Game Difficulty the presets were last applied for
  i32 teamChangeFlag = 0;     // 1: the team select may change the teams
  i32 changedFlag = 0;        // a byte: an option was changed since the last backup
  i32 previousCursorSize = OPT_CURSOR_MEDIUM;
};
OptionsScreenState& Options_GetScreenState();
// Stores the low byte of value as the options-changed flag.
void Options_SetChangedFlag(i32 value);
// The team select opens with both teams' settings: edit side := 2.
void Options_SetEditSide(i32 side);

// Opens the current settings page's (or slider page's) option list and
// list slot 0, with the page's row rules.
void Options_OpenSettingsPage();
void Options_OpenSliderPage();

// The game options screens' share of the set-up screens' chain entry:
// the options hub, the five settings variants, the sliders, the camera and
// audio options. -> null when the message is not theirs.
void* Options_ScreensHandler(const ScreenMessage& message);

// The slider question's answers (TradeVerify_Dialog, dialog_choice).
int Sliders_AskEnableAnswer(int event, int value, char* text);
int Sliders_AskDisableAnswer(int event, int value, char* text);
