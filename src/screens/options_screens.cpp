// The game options screens: the options hub with its reset, the settings
// menu (Setup, Gameplay, Controls, Camera) in its five variants with the
// exhibition's per-team editing, the seven gameplay slider pages, and the
// camera and audio options. Every page is an option list over the option
// vocabulary; values move to and from the pregame record only through the
// set-up's copies, when a page is left.
#include <cstdio>
#include <cstring>

#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_chain.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "online/online_pause.h"
#include "online/online_teamselect.h"
#include "save/card.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"
#include "sound/music.h"

namespace {

// Packs kind into the upper 16 bits and object into the lower 16, so no two pairs collide and one
// switch can match both. It is constexpr because the results serve as case labels.
constexpr u32 Key(u16 kind, u16 object) { return static_cast<u32>(kind) << 16 | object; }

constexpr u32 SETTINGS_SOUND_MASK = 10;
constexpr u32 HUB_SOUND_MASK = 3;
// Added to the background music option to get the track set to start: option 1 starts set 3.
constexpr i32 MUSIC_SET_BASE = 2;
constexpr i32 MENU_EFFECT_CHANGE = 0;
// Rows the page rules name.
constexpr i32 ROW_LENGTH_OF_GAME = 1;
// These numbers index a page's row table directly, so they must follow any change in the order of
// the rows.
constexpr i32 ROW_CUSTOM_SLIDER = 9;
constexpr i32 ROW_THIRD_FIELDING = 3;
constexpr i32 ROW_THIRD_BATTING = 4;

// Shared by all the handlers below and kept between screens: a page, side or flag set on one visit
// still stands on the next unless a message resets it.
OptionsScreenState sState;

u8* Record() { return Pregame_GetSettings(); }
u8 GameMode() { return Record()[PREGAME_OFFSET_GAME_MODE]; }
bool Online() { return GameMode() == GAME_MODE_ONLINE; }
i32 Value(i32 option) { return Options_GetValue(option); }

bool IsSettingsMenu(u16 menu) {
  return menu == SYM_Options_GameOptions_Menu || menu == SYM_Exhibition_Rules_Menu ||
         menu == SYM_Trny_GameOptions_Menu || menu == SYM_Season_GameOptions_Menu ||
         menu == SYM_Franchise_GameOptions_Menu;
}

// The settings values of a side (0 away, 1 home, 2 both) into the options;
// an online game always shows Pitch Speed "Medium".
void LoadOptions(i32 side) {
  Shell_WriteOptionTables(side);
  // Must come after the tables are written, or the stored pitch speed would replace the forced
  // one.
  if (Online()) Options_SetValue(SETOPT_PITCH_SPEED, OPT_PITCH_SPEED_MEDIUM);
}

// Does nothing when the page has no row table or the row carries no option, so the fixed row
// numbers above can be passed without a check.
void SetLocked(i32 page, i32 row, bool locked) {
  OptionRow* rows = Options_GetPageRows(page);
  if (rows && Options_OptionOfRow(page, row) >= 0) rows[row].locked = locked ? 1 : 0;
}

// The 3rd-person rows of the Camera page follow First Person Mode.
void FollowFirstPerson() {
  // Reads the option, not the record, so the option has to be loaded first. Value 0 locks both
  // rows and any other value unlocks them; their own values are not touched.
  const bool off = Value(SETOPT_FIRST_PERSON) == 0;
  SetLocked(OPTPAGE_CAMERA, ROW_THIRD_FIELDING, off);
  SetLocked(OPTPAGE_CAMERA, ROW_THIRD_BATTING, off);
}

void OpenPage(i32 page) {
  OptList_Open(Options_GetPageRows(page), OptList_DefaultLayout());
  ListView_Open(0, SYM_RULES_SCREEN, 0);
}

// The five camera options and the record.
constexpr u32 AWAY_CAMERA = PREGAME_OFFSET_OPTIONS + TEAMCONTROL_BATTING_CAMERA;
// The two teams' control blocks lie one after the other, away first, so the home field is one
// block size further on.
constexpr u32 HOME_CAMERA = AWAY_CAMERA + PREGAME_TEAMCONTROL_SIZE;

// Overwrites the five options with the record's values, so a change that has not been stored yet
// is lost when this runs.
void LoadCameraOptions() {
  const u8* r = Record();
  Options_SetValue(SETOPT_AWAY_BATTING_CAMERA, r[AWAY_CAMERA]);
  Options_SetValue(SETOPT_HOME_BATTING_CAMERA, r[HOME_CAMERA]);
  // The camera choices are single bytes, but this setting and the two below are four-byte
  // little-endian words. The cast through i32 to i16 keeps a small negative value negative.
  Options_SetValue(SETOPT_FIRST_PERSON, static_cast<i16>(static_cast<i32>(ReadLE32(r + PREGAME_OFFSET_FIRST_PERSON))));
  Options_SetValue(SETOPT_THIRD_PERSON_FIELDING,
                   static_cast<i16>(static_cast<i32>(ReadLE32(r + PREGAME_OFFSET_THIRD_FIELDING))));
  Options_SetValue(SETOPT_THIRD_PERSON_BATTING,
                   static_cast<i16>(static_cast<i32>(ReadLE32(r + PREGAME_OFFSET_THIRD_BATTING))));
}

// Counterpart of LoadCameraOptions with the same field widths; a batting camera keeps only its low
// byte. It runs only on Back from the camera screen, so until then the changes live in the options
// alone.
void StoreCameraOptions() {
  u8* r = Record();
  r[AWAY_CAMERA] = static_cast<u8>(Value(SETOPT_AWAY_BATTING_CAMERA));
  r[HOME_CAMERA] = static_cast<u8>(Value(SETOPT_HOME_BATTING_CAMERA));
  WriteLE32(r + PREGAME_OFFSET_FIRST_PERSON, static_cast<u32>(Value(SETOPT_FIRST_PERSON)));
  WriteLE32(r + PREGAME_OFFSET_THIRD_FIELDING, static_cast<u32>(Value(SETOPT_THIRD_PERSON_FIELDING)));
  WriteLE32(r + PREGAME_OFFSET_THIRD_BATTING, static_cast<u32>(Value(SETOPT_THIRD_PERSON_BATTING)));
}

// The saved sliders: the backup record's GameOptions view.
GameOptions* SavedSliders() { return reinterpret_cast<GameOptions*>(Shell_GetBackupSettings() + PREGAME_OFFSET_OPTIONS); }

// The page titles of the settings menus, by edit side and page.
const char* const kPageNames[OPTIONS_SETTINGS_PAGES] = {"Setup", "Gameplay", "Controls", "Camera"};
const char* const kSideTitles[3][OPTIONS_SETTINGS_PAGES] = {
    {"Away Team - Setup", "Away Team - Gameplay", "Away Team - Controls", "Camera"},
    {"Home Team - Setup", "Home Team - Gameplay", "Home Team - Controls", "Camera"},
    {"Both Teams - Setup", "Both Teams - Gameplay", "Both Teams - Controls", "Camera"},
};

// A page outside the range falls back to the first page, not to the nearest end: 4 gives 0, not 3.
i32 ClampPage(i32 page) { return page >= 0 && page < OPTIONS_SETTINGS_PAGES ? page : 0; }

// The help text of the row under the cursor, broken into lines at the
// last blank that keeps each line within the help field.
constexpr std::size_t HELP_LINE_CHARS = 84;

void* ReplyHelp() {
  const OptionRow* rows = OptList_GetRowTable();
  const i32 row = OptList_GetCursorRow();
  const char* help = rows && row >= 0 ? Options_GetHelp(Options_OptionOfDefinition(rows[row].definition)) : nullptr;
  // Static, so the text outlives this call; the next call overwrites it. Help longer than 255
  // characters is cut, and a row without help shows a single blank.
  static char text[256];
  std::snprintf(text, sizeof text, "%s", help ? help : " ");
  std::size_t lineStart = 0;
  const std::size_t length = std::strlen(text);
  // Each newline replaces a blank, so the length stays valid throughout. With 100 characters the
  // search starts at 84; a blank found at 80 becomes the break, the next line starts at 81, and
  // the 19 characters left end the loop.
  while (length - lineStart > HELP_LINE_CHARS) {
    std::size_t cut = lineStart + HELP_LINE_CHARS;
    while (cut > lineStart && text[cut] != ' ') --cut;
    if (cut == lineStart) break;  // one word longer than a line: left whole
    text[cut] = '\n';
    lineStart = cut + 1;
  }
  return Screen_ReplyText(text);
}

// Autosave: once the offer is done, the screen goes back.
void LeaveAfterAutosave() {
  // Polled from startOfFrame on the hub and the slider pages, since the offer may finish many
  // frames after the button press that began it.
  if (SaveGame_IsAutosaveOn() && SaveGame_AutosaveOffered()) Screen_GotoMenu(nullptr, SYM_PreviousPage);
}

// ---- The options hub ----

void* HubMessage(const ScreenMessage& m) {
  switch (m.kind) {
    case SYM_startOfScreen: Shell_SetMenuSoundMask(HUB_SOUND_MASK); return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton:
      if (m.argument == SYM_ResetOptions_Btn) {
        // Nothing is reset here: the player's choice goes to Shell_ResetDefaultsAnswer.
        DMV_ShowDialog(SYM_Preg_ResetOptions_Dialog, SYM_dialog_choice, Shell_ResetDefaultsAnswer);
        return Screen_ReplyInt(-1);
      }
      LeaveAfterAutosave();
      return nullptr;
    case SYM_startOfFrame: LeaveAfterAutosave(); return nullptr;
    case SYM_BackButton:
      // The flag is tested first, so no offer is made when nothing changed. When the offer is
      // made, the frame messages leave the screen later through LeaveAfterAutosave.
      if (sState.changedFlag && SaveGame_OfferAutosave() == 1) return Screen_ReplyInt(-1);
      return nullptr;
    default: return nullptr;
  }
}

// ---- The settings menu ----

// After a left or right press: the preset of a new difficulty, the camera
// rows and the cursor-size rule. -> 1 when the cursor-size rule applied.
bool FollowSettingsChange(u16 menu) {
  sState.changedFlag = 1;
  const i32 difficulty = Value(SETOPT_GAME_DIFFICULTY);
  // The last applied difficulty is remembered so that the preset runs only when the difficulty
  // really changes. Without this test a press on any other row would apply it again. The rules
  // below come after it and so see the options as the preset left them.
  if (difficulty != sState.appliedDifficulty) {
    sState.appliedDifficulty = difficulty;
    Options_ApplyDifficultyPreset(difficulty);
  }
  if (menu != SYM_Options_GameOptions_Menu && sState.settingsPage == OPTPAGE_CAMERA) FollowFirstPerson();
  bool applied = false;
  const i32 aim = Value(SETOPT_BATTING_AIM);
  if (Value(SETOPT_BATTING_CURSOR_SIZE) == OPT_CURSOR_NA && aim == OPT_AIM_CURSOR) {
    // A step past either end skips "N/A"; a change of aim to "Cursor"
    // gives "Medium".
    const i32 previous = sState.previousCursorSize;
    // Stepping on from "Large" lands on "N/A" and becomes "Very Small"; stepping back from "Very
    // Small" becomes "Large". If the previous size was "N/A", the aim has just changed, and the
    // size becomes "Medium".
    const i32 size = previous == OPT_CURSOR_LARGE        ? OPT_CURSOR_VERY_SMALL
                     : previous == OPT_CURSOR_VERY_SMALL ? OPT_CURSOR_LARGE
                                                         : OPT_CURSOR_MEDIUM;
    Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, static_cast<i16>(size));
    applied = true;
  } else if (aim != OPT_AIM_CURSOR) {
    // This counts as applied even when the size was "N/A" already, so with another aim every left
    // or right press returns true.
    Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, OPT_CURSOR_NA);
    applied = true;
  }
  // Read back after the correction, because the next press needs the size now in the option, not
  // the skipped "N/A".
  sState.previousCursorSize = Value(SETOPT_BATTING_CURSOR_SIZE);
  return applied;
}

// Text requests are matched first by kind and object together; everything else is then matched by
// kind alone.
void* SettingsMessage(const ScreenMessage& m) {
  switch (Key(m.kind, m.object)) {
    case Key(SYM_stringDataRequest, SYM_TeamName_Field):
      return Screen_ReplyText(kPageNames[ClampPage(sState.settingsPage)]);
    case Key(SYM_stringDataRequest, SYM_StatsTitle_Field):
      return Screen_ReplyText(kSideTitles[sState.editSide < 3 ? sState.editSide : 2][ClampPage(sState.settingsPage)]);
    case Key(SYM_stringDataRequest, SYM_Description_Field): return ReplyHelp();
    default: break;
  }
  const bool exhibition = m.menu == SYM_Exhibition_Rules_Menu;
  switch (m.kind) {
    // Only this message returns to the first page; startOfScreen reopens the page last shown.
    case SYM_firstOfScreen: sState.settingsPage = 0; return nullptr;
    case SYM_startOfScreen: {
      // Only the exhibition menu edits one team at a time; the others always load and store both
      // sides.
      if (!exhibition) sState.editSide = 2;
      Options_OpenSettingsPage();
      const u8 mode = GameMode();
      // Modes in neither list leave the flag as it was.
      if (mode == 0 || mode == 2 || mode == GAME_MODE_ONLINE || mode == 7)
        sState.teamChangeFlag = 1;
      else if (mode >= 3 && mode <= 5)
        sState.teamChangeFlag = 0;
      LoadOptions(sState.editSide);
      if (Value(SETOPT_BATTING_AIM) != OPT_AIM_CURSOR) Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, OPT_CURSOR_NA);
      // Taken after the load, so that a difficulty read from the record does not pass for a change
      // at the first press.
      sState.appliedDifficulty = Value(SETOPT_GAME_DIFFICULTY);
      Shell_SetMenuSoundMask(SETTINGS_SOUND_MASK);
      if (Online()) {
        // The option too, or leaving the page would store the old value back.
        WriteLE32(Record() + PREGAME_OFFSET_CUSTOM_SLIDER, 0);
        Options_SetValue(SETOPT_CUSTOM_SLIDER, 0);
      }
      // Opening the page has already set these locks, but LoadOptions ran after it and may have
      // changed the options, so they are set again.
      if (m.menu != SYM_Options_GameOptions_Menu && sState.settingsPage == OPTPAGE_CAMERA) FollowFirstPerson();
      return nullptr;
    }
    case SYM_rightTrigger:
    case SYM_leftTrigger: {
      // Despite its name, this call moves the options into the record. It must come before the
      // page changes, because opening the Camera page loads its options from the record again.
      Shell_ReadOptionTables(sState.editSide);
      // The main options menu and online games leave out the Camera page, the last of the four.
      const i32 pages = m.menu == SYM_Options_GameOptions_Menu || Online() ? 3 : OPTIONS_SETTINGS_PAGES;
      const i32 step = m.kind == SYM_rightTrigger ? 1 : pages - 1;
      // A step left is a step of pages - 1, which avoids a negative remainder: with 4 pages, left
      // from 0 gives (0 + 3) % 4 = 3. The first remainder brings a leftover page 3 back to 0 when
      // there are only 3 pages.
      sState.settingsPage = (ClampPage(sState.settingsPage) % pages + step) % pages;
      Options_OpenSettingsPage();
      return nullptr;
    }
    case SYM_rightButton:
    case SYM_leftButton: return FollowSettingsChange(m.menu) ? Screen_ReplyInt(-1) : nullptr;
    case SYM_XButton:
      if (!exhibition) return nullptr;
      if (Online()) return Screen_ReplyInt(-1);
      Shell_PlayMenuEffect(MENU_EFFECT_CHANGE);
      // Store under the old side before editSide moves on, or one team's values would be written
      // to the other.
      Shell_ReadOptionTables(sState.editSide);
      // Goes 0 to 1 and 1 to 0. From 2 (both teams) it goes to 0, and this button never leads back
      // to 2.
      sState.editSide = sState.editSide + 1 >= 2 ? 0 : static_cast<u8>(sState.editSide + 1);
      LoadOptions(sState.editSide);
      sState.appliedDifficulty = Value(SETOPT_GAME_DIFFICULTY);
      return nullptr;
    case SYM_BackButton: Shell_ReadOptionTables(sState.editSide); return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton: return Screen_ReplyInt(-1);
    case SYM_startOfFrame:
      // An online match's settings page counts against the pause time.
      if (exhibition && Online()) {
        OnlineDlg_CheckControllerRemoved();
        Sportsmanship_PauseScreenStep(m.frameTime);
      }
      return nullptr;
    default: return nullptr;
  }
}

// ---- The gameplay sliders ----

constexpr char kAskEnable[] = "Custom gameplay sliders are currently not enabled.  Would you like to enable them?";
constexpr char kAskDisable[] = "Custom gameplay sliders are currently enabled.  Would you like to disable them?";
// SliderAnswer writes up to this many bytes, so the dialog's text buffer must be at least this
// large.
constexpr i32 DIALOG_TEXT_CAPACITY = 256;

// Event 4 fills in the question and event 3 brings the answer. Only a nonzero value writes the
// setting, but either answer goes back to the previous page.
int SliderAnswer(int event, int value, char* text, const char* question, i32 setting) {
  if (event == 4 && text) std::snprintf(text, DIALOG_TEXT_CAPACITY, "%s", question);
  if (event == 3) {
    if (value != 0) WriteLE32(Record() + PREGAME_OFFSET_CUSTOM_SLIDER, static_cast<u32>(setting));
    Screen_GotoMenu(nullptr, SYM_PreviousPage);
  }
  return 0;
}

void* SlidersMessage(const ScreenMessage& m) {
  if (Key(m.kind, m.object) == Key(SYM_stringDataRequest, SYM_TeamName_Field))
    return Screen_ReplyText(Options_SliderPageName(sState.sliderPage));
  if (Key(m.kind, m.object) == Key(SYM_stringDataRequest, SYM_Description_Field)) return ReplyHelp();
  switch (m.kind) {
    case SYM_startOfScreen:
      Options_OpenSliderPage();
      // The sliders are loaded once per visit, from the backup record and not from the current
      // one.
      Shell_SlidersToOptions(SavedSliders());
      return nullptr;
    case SYM_rightTrigger:
    case SYM_leftTrigger: {
      const i32 step = m.kind == SYM_rightTrigger ? 1 : OPTIONS_SLIDER_PAGES - 1;
      const i32 page = sState.sliderPage >= 0 && sState.sliderPage < OPTIONS_SLIDER_PAGES ? sState.sliderPage : 0;
      sState.sliderPage = (page + step) % OPTIONS_SLIDER_PAGES;
      // Unlike the settings menu, nothing is stored or reloaded between pages: the edits of all
      // pages stay in the options until Back stores them together.
      Options_OpenSliderPage();
      return nullptr;
    }
    case SYM_rightButton:
    case SYM_leftButton: sState.changedFlag = 1; return nullptr;
    case SYM_BackButton: {
      // The edits go into the saved sliders first, so that the call after it works with the new
      // values.
      Shell_OptionsToSliders(SavedSliders());
      Options_RestoreSavedSliders();
      const bool enabled = ReadLE32(Record() + PREGAME_OFFSET_CUSTOM_SLIDER) != 0;
      // The question offers the opposite of the current state. The screen stays for now;
      // SliderAnswer leaves it once the player has answered.
      DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice,
                     enabled ? Sliders_AskDisableAnswer : Sliders_AskEnableAnswer);
      return Screen_ReplyInt(-1);
    }
    case SYM_advanceButton:
    case SYM_actionButton: return Screen_ReplyInt(-1);
    case SYM_startOfFrame: LeaveAfterAutosave(); return nullptr;
    default: return nullptr;
  }
}

// ---- Camera and audio options ----

void* CameraMessage(const ScreenMessage& m) {
  if (Key(m.kind, m.object) == Key(SYM_stringDataRequest, SYM_Description_Field)) return ReplyHelp();
  switch (m.kind) {
    case SYM_startOfScreen:
      OpenPage(OPTPAGE_CAMERA);
      Shell_SetMenuSoundMask(SETTINGS_SOUND_MASK);
      LoadCameraOptions();
      FollowFirstPerson();
      return nullptr;
    case SYM_rightButton:
    case SYM_leftButton:
      sState.changedFlag = 1;
      // Both teams' aims go into the record at once, because StoreCameraOptions does not carry the
      // aim on Back. The option is set as well to agree with them.
      if (Value(SETOPT_FIRST_PERSON) != 0 && Value(SETOPT_THIRD_PERSON_BATTING) == 0) {
        // First-person batting from the batter's eyes times the swing only.
        Record()[PREGAME_OFFSET_OPTIONS + TEAMCONTROL_BATTING_AIM] = OPT_AIM_TIMING_ONLY;
        Record()[PREGAME_OFFSET_OPTIONS + PREGAME_TEAMCONTROL_SIZE + TEAMCONTROL_BATTING_AIM] = OPT_AIM_TIMING_ONLY;
        Options_SetValue(SETOPT_BATTING_AIM, OPT_AIM_TIMING_ONLY);
      }
      FollowFirstPerson();
      return nullptr;
    case SYM_BackButton:
      // Store before leaving: this is the only point where the screen's camera choices reach the
      // record.
      StoreCameraOptions();
      Screen_GotoMenu(nullptr, SYM_PreviousPage);
      return Screen_ReplyInt(-1);
    case SYM_advanceButton:
    case SYM_actionButton: return Screen_ReplyInt(-1);
    default: return nullptr;
  }
}

void* AudioMessage(const ScreenMessage& m) {
  if (Key(m.kind, m.object) == Key(SYM_stringDataRequest, SYM_Description_Field)) return ReplyHelp();
  switch (m.kind) {
    case SYM_startOfScreen:
      OpenPage(OPTPAGE_AUDIO);
      Shell_SettingsToOptions();
      Shell_SetMenuSoundMask(SETTINGS_SOUND_MASK);
      return nullptr;
    case SYM_rightButton:
    case SYM_leftButton: {
      sState.changedFlag = 1;
      const i32 music = Value(SETOPT_BACKGROUND_MUSIC);
      // The record still holds the old choice here, so the music restarts only when the track
      // option changed, not on a press in another row. This comparison has to stay ahead of
      // Shell_OptionsToSettings.
      if (music != static_cast<i32>(ReadLE32(Record() + PREGAME_OFFSET_MUSIC))) {
        WriteLE32(Record() + PREGAME_OFFSET_MUSIC, static_cast<u32>(music));
        Music_StopTrackSets();
        Music_StartTrackSet(music + MUSIC_SET_BASE, 0);
      }
      Shell_OptionsToSettings();
      return nullptr;
    }
    case SYM_BackButton: Shell_OptionsToSettings(); return nullptr;
    case SYM_advanceButton:
    case SYM_actionButton: return Screen_ReplyInt(-1);
    default: return nullptr;
  }
}

}  // namespace

OptionsScreenState& Options_GetScreenState() { return sState; }

// Keeps only the low byte, so 256 would count as unchanged.
void Options_SetChangedFlag(i32 value) { sState.changedFlag = value & 0xFF; }

// Any side outside 0-2 becomes 2, both teams.
void Options_SetEditSide(i32 side) { sState.editSide = side >= 0 && side <= 2 ? static_cast<u8>(side) : 2; }

void Options_OpenSettingsPage() {
  const i32 page = ClampPage(sState.settingsPage);
  if (page == OPTPAGE_SETUP) {
    // Set on every opening, in both directions, so a lock left by an online game is lifted in the
    // next offline one. The match word is asked for only when online.
    SetLocked(OPTPAGE_SETUP, ROW_LENGTH_OF_GAME, Online() && Online_IsMatchWordClear() == 0);
    SetLocked(OPTPAGE_SETUP, ROW_CUSTOM_SLIDER, Online());
  }
  if (page == OPTPAGE_CAMERA) {
    // The load must come first, because the row locks follow the First Person option just read.
    LoadCameraOptions();
    FollowFirstPerson();
  }
  OpenPage(page);
}

void Options_OpenSliderPage() {
  const i32 page = sState.sliderPage >= 0 && sState.sliderPage < OPTIONS_SLIDER_PAGES ? sState.sliderPage : 0;
  // The slider pages have consecutive numbers, so slider page 2 is OPTPAGE_FIRST_SLIDERS + 2.
  OpenPage(OPTPAGE_FIRST_SLIDERS + page);
}

// The dialog callback has no parameter for the question or the setting, so each question has its
// own function: this one writes 1 on a yes, the next writes 0.
int Sliders_AskEnableAnswer(int event, int value, char* text) { return SliderAnswer(event, value, text, kAskEnable, 1); }

int Sliders_AskDisableAnswer(int event, int value, char* text) {
  return SliderAnswer(event, value, text, kAskDisable, 0);
}

// Chooses by menu alone; a menu that is not one of these gets a null reply and changes nothing.
void* Options_ScreensHandler(const ScreenMessage& m) {
  if (m.menu == SYM_GameOptions_Menu) return HubMessage(m);
  if (IsSettingsMenu(m.menu)) return SettingsMessage(m);
  if (m.menu == SYM_GameplaySliders_Menu) return SlidersMessage(m);
  if (m.menu == SYM_CameraOptions_Menu) return CameraMessage(m);
  if (m.menu == SYM_AudioOptions_Menu) return AudioMessage(m);
  return nullptr;
}
