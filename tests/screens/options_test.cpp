// The game options screens and their vocabulary: every option checked
// against an independently typed table through the set-up's copies, the
// slider pages, the difficulty presets, the steps' ends and wraps, the
// cursor-size rule, the exhibition's X button, the page cycles, the
// sliders' question on leaving and the reset dialog.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/standin_log.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/settings_options.h"
#include "moviebuild/moviebuild.h"
#include "platform/memcard.h"
#include "platform/types.h"
#include "save/card.h"
#include "save/memcard.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"

namespace {

// ---- The vocabulary as typed from the rules of the settings screens ----

// An option's field in the pregame record: per team at `away` and at
// `away + 84` (home), or once at `away` (home 0).
struct Field {
  // Id from the settings vocabulary, handed to the Options_ calls to reach the value, title,
  // default and definition.
  i32 option;
  const char* title;
  u32 away;
  // Zero doubles as the mark for a field stored once, so a per-team field could not have its home
  // copy at offset 0. For paired fields this is the away offset plus 84, as with Game Difficulty
  // at 156 and 240.
  u32 home;
  // Decides how Read fetches the field. It matters for neighbours such as Pitch Speed at 162 and
  // Batting Cursor Size at 163, where a wider read would mix two options.
  u32 width;  // 1 or 4 bytes
  // Checked twice, against the option's own default and against the default settings record, so
  // the two sources cannot drift apart.
  i32 defaultValue;
  i32 last;  // the last value (the first is 0 or the range's first)
  i32 first;
};
// clang-format off
const Field kFields[] = {
    {SETOPT_GAME_DIFFICULTY,      "Game Difficulty",       156, 240, 4, 1, 3, 0},
    {SETOPT_LENGTH_OF_GAME,       "Length Of Game",         48,   0, 4, 9, 9, 1},
    {SETOPT_GAME_CONDITIONS,      "Game Conditions",        36,   0, 4, 0, 1, 0},
    {SETOPT_DESIGNATED_HITTER,    "Designated Hitter",      52,   0, 4, 0, 2, 0},
    {SETOPT_WIND,                 "Wind",                   40,   0, 4, 1, 1, 0},
    {SETOPT_EJECTIONS,            "In-game Ejections",      64,   0, 4, 1, 1, 0},
    {SETOPT_INJURIES,             "Injuries",              128,   0, 4, 1, 1, 0},
    {SETOPT_ACTIVE_BULLPEN,       "Active Bullpen",         60,   0, 4, 1, 1, 0},
    {SETOPT_CUSTOM_SLIDER,        "Custom Slider",         140,   0, 4, 0, 1, 0},
    {SETOPT_CONFIDENCE,           "Confidence",            136,   0, 4, 1, 1, 0},
    {SETOPT_SPEED_BOOSTS,         "Speed Boosts",          496,   0, 4, 1, 1, 0},
    {SETOPT_PITCH_SPEED,          "Pitch Speed",           162, 246, 1, 3, 3, 0},
    {SETOPT_SWING_FEEDBACK,       "Swing Feedback",         56,   0, 4, 1, 1, 0},
    {SETOPT_STRIKE_ZONE,          "Strike Zone",           176, 260, 4, 1, 1, 0},
    {SETOPT_PITCH_PREVIEW,        "Pitch Preview",         168, 252, 4, 0, 1, 0},
    {SETOPT_POP_FLY_LOCK,         "Pop Fly Lock",          196, 280, 4, 1, 1, 0},
    {SETOPT_BATTING_AIM,          "Batting Aim",           208, 292, 1, 0, 2, 0},
    {SETOPT_BATTING_SWING,        "Batting Swing",         209, 293, 1, 0, 1, 0},
    {SETOPT_BATTING_CURSOR_SIZE,  "Batting Cursor Size",   163, 247, 1, 4, 4, 0},
    {SETOPT_POWER_PITCHING,       "Power Pitching",        188, 272, 1, 1, 1, 0},
    {SETOPT_PITCH_CURSOR,         "Pitch Cursor",          164, 248, 4, 0, 1, 0},
    {SETOPT_SMART_FIELDING,       "Smart Fielding",        212, 296, 4, 0, 1, 0},
    {SETOPT_SMART_THROW,          "Smart Throw",           216, 300, 4, 0, 1, 0},
    {SETOPT_ASSISTED_BASERUNNING, "Assisted Baserunning",  220, 304, 4, 0, 1, 0},
    {SETOPT_AUTO_RESELECT,        "Auto-reselect Fielder", 224, 308, 4, 1, 1, 0},
    {SETOPT_AUTO_ROUND_BASES,     "Auto-Round Bases",      228, 312, 4, 1, 1, 0},
    {SETOPT_AWAY_BATTING_CAMERA,  "Away Team Batting",     161,   0, 1, 0, 6, 0},
    {SETOPT_HOME_BATTING_CAMERA,  "Home Team Batting",     245,   0, 1, 0, 6, 0},
    {SETOPT_FIRST_PERSON,         "First Person Mode",     440,   0, 4, 0, 1, 0},
    {SETOPT_THIRD_PERSON_FIELDING,"3rd Person Fielding",   444,   0, 4, 0, 1, 0},
    {SETOPT_THIRD_PERSON_BATTING, "3rd Person Batting",    448,   0, 4, 0, 1, 0},
};
// clang-format on

// The rows of each page in screen order, by title.
const std::vector<std::vector<std::string>> kPageTitles = {
    {"Game Difficulty", "Length Of Game", "Game Conditions", "Designated Hitter", "Wind", "In-game Ejections",
     "Injuries", "Pitcher Fatigue", "Active Bullpen", "Custom Slider", "Confidence", "Speed Boosts"},
    {"Pitch Speed", "Swing Feedback", "Strike Zone", "Pitch Preview", "Pop Fly Lock"},
    {"Batting Aim", "Batting Swing", "Batting Cursor Size", "Power Pitching", "Pitch Cursor", "Smart Fielding",
     "Smart Throw", "Assisted Baserunning", "Auto-reselect Fielder", "Auto-Round Bases"},
    {"Away Team Batting", "Home Team Batting", "First Person Mode", "3rd Person Fielding", "3rd Person Batting"},
    {"Announcer", "PA Announcer", "Music", "Crowd", "Umpire", "Game FX", "Background Music", "Vibration",
     "Quick Play", "Sports Ticker"},
};
// The slider pages: the sliders of each page in screen order.
const std::vector<std::vector<i32>> kSliderPages = {
    {0, 1, 2}, {9, 10, 11}, {12, 13}, {14, 15, 16, 17, 18, 19, 20, 21, 22}, {23, 24, 25},
    {29, 30, 31, 32, 33, 34, 35, 36}, {39, 37, 38, 26, 27, 28},
};

// Both boxes list No before Yes, which is why the tests answer with choice 0 for No and 1 for Yes.
constexpr const char* kBoxes = R"(
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog Preg_ResetOptions_Dialog dialog_choice
  Z "No"
  Z "Yes"
end
)";

// First argument to the dialog callback that makes it write the question into the buffer passed as
// the third argument.
constexpr int DIALOG_FILL_TEXT = 4;
// First argument to the dialog callback that reports the player's answer, with the choice index as
// the second argument.
constexpr int DIALOG_ANSWER = 3;

// Builds a message with every field not named here zeroed. The kind comes before the menu, the
// reverse of the order that Send takes.
ScreenMessage Message(u16 kind, u16 menu, u16 object = 0, i32 argument = 0) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu;
  m.argument = argument;
  return m;
}

// Widens both field sizes to u32 so that one comparison serves byte and four-byte options. Every
// width other than 1 is read as a little-endian 32-bit value.
u32 Read(const u8* record, u32 offset, u32 width) {
  return width == 1 ? record[offset] : static_cast<u32>(ReadLE32(record + offset));
}

// Gives each test its own pregame record, memory pool and dialog file, and resets the option
// values and screen state. The code under test keeps these in globals, so whatever SetUp installs
// must be taken out again before the members it points to are destroyed.
class OptionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_.resize(1u << 20);
    // Remembered before the test pool replaces it, so that TearDown can put back the pool that was
    // current.
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    StandIn_ClearLog();
    // The record starts as an exact copy of the default settings, so a test may compare any field
    // it has not touched with the defaults.
    std::memcpy(record_, Shell_GetDefaultSettings(), PREGAME_SIZE);
    Pregame_SetRecord(record_);
    // The saved settings start equal to the live record. The slider test relies on this when it
    // expects both copies to hold the same value after a step.
    std::memcpy(Shell_GetBackupSettings(), record_, PREGAME_SIZE);
    Options_ResetValues();
    // The page, side and changed flag live in this shared state and would otherwise carry over
    // from the test before.
    Options_GetScreenState() = OptionsScreenState{};
    std::string error;
    // A failed ASSERT in SetUp skips the test body, so no test runs with dialogs that did not
    // build. The builder's message is added to the failure.
    ASSERT_TRUE(MovieBuild_Dialogs("options.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    // A null result means the bind succeeded. The bytes are a member rather than a local, so they
    // stay alive as long as the dialog file bound to them is installed.
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
  }
  // Runs before the members are destroyed, so the globals are detached from the record, the dialog
  // file and the pool while all three still exist. The list is closed while the test's pool is
  // still the current one.
  void TearDown() override {
    OptList_Close();
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    Pregame_SetRecord(nullptr);
    Mem_SetCurrentPool(saved_);
  }

  // The chain's order: the option list steps first, then the screens.
  static i32 Send(u16 menu, u16 kind, u16 object = 0, i32 argument = 0) {
    const ScreenMessage m = Message(kind, menu, object, argument);
    // The list's own reply is dropped. What Send returns comes from the screen handler alone, even
    // when it was the list that stepped the value.
    OptList_MenuHandler(m);
    const void* reply = SetupScreens_MenuHandler(m);
    // The number is read from the shared reply cell, not through the returned pointer. A null
    // reply also gives 0, so an expected 0 covers both no answer and an answer of 0.
    return reply ? Screen_GetIntReplyCell()->value : 0;
  }
  static std::string Text(u16 menu, u16 object) {
    const void* answer = SetupScreens_MenuHandler(Message(SYM_stringDataRequest, menu, object));
    const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
    return text ? text : "<none>";
  }
  // Returns the visible rows as one string, so tests can search for a title or a value as the
  // player would see it. The buffer is zeroed first, so it is a valid empty string before the rows
  // are written.
  static std::string Lines() {
    char text[2048] = {};
    OptList_FormatVisibleRows(text, sizeof text);
    return text;
  }
  // Sends the two opening messages in the order the tests rely on, first-of-screen and then
  // start-of-screen. The record has to be prepared before this call, because opening a page loads
  // its values.
  static void Open(u16 menu) {
    Send(menu, SYM_firstOfScreen);
    Send(menu, SYM_startOfScreen);
  }
  // Moves the cursor to the row showing the option.
  static void CursorTo(i32 option) {
    // Needs an open list, since the row table and the cursor both belong to it.
    const OptionRow* rows = OptList_GetRowTable();
    ASSERT_NE(rows, nullptr);
    // Goes up to the first row, so the downward search that follows covers the whole page wherever
    // the cursor was. The guard of 20 exceeds the longest page, which has 12 rows, and stops a
    // cursor that refuses to move from looping forever.
    for (i32 guard = 0; guard < 20 && OptList_GetCursorRow() > 0; ++guard) OptList_MoveCursor(-1);
    for (i32 guard = 0; guard < 20; ++guard) {
      const i32 row = OptList_GetCursorRow();
      ASSERT_GE(row, 0) << "no row shows option " << option;
      // Rows are matched by definition pointer and not by title, because titles repeat: both an
      // option and a slider are called Injuries.
      if (rows[row].definition == Options_GetDefinition(option)) return;
      OptList_MoveCursor(+1);
    }
    FAIL() << "no row shows option " << option;
  }

  // Installed by pointer, so a test that writes a byte here changes what the screens read, and
  // what the screens store can be checked here directly.
  u8 record_[PREGAME_SIZE] = {};
  // Backing storage for pool_. It must not be resized after SetUp, since the pool was set up with
  // its address and size.
  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

// Takes every value of every option on a round trip: option to record for one side, then record
// back to option. The offsets come from the typed table, so a field that moved in the code shows
// up as a mismatch.
TEST_F(OptionsTest, EveryOptionHasItsTitleDefaultAndFieldOnBothSides) {
  for (const Field& f : kFields) {
    SCOPED_TRACE(f.title);
    ASSERT_STREQ(Options_GetTitle(f.option), f.title);
    EXPECT_EQ(Options_GetDefault(f.option), f.defaultValue);
    EXPECT_EQ(Read(Shell_GetDefaultSettings(), f.away, f.width), static_cast<u32>(f.defaultValue));
    const bool perTeam = f.home != 0;
    // Every value of the option goes byte for byte into its field (and only
    // into the selected side's field for a per-team option).
    for (i32 side = 0; side < 2; ++side) {
      for (i32 value = f.first; value <= f.last; ++value) {
        // Each value starts from a fresh default record, so a byte left by the previous value
        // cannot make a check pass.
        std::memcpy(record_, Shell_GetDefaultSettings(), PREGAME_SIZE);
        // Despite its name this loads the option values from the record, here for both teams. It
        // must come before the value under test is set, or the load would overwrite it.
        Shell_WriteOptionTables(2);
        Options_SetValue(f.option, static_cast<i16>(value));
        // The opposite direction to its name: the current option values are stored into the record
        // for the given side.
        Shell_ReadOptionTables(side);
        // For Game Difficulty, side 1 picks offset 240 and side 0 picks 156. Wind is stored once,
        // so both sides use offset 40.
        const u32 mine = perTeam && side == 1 ? f.home : f.away;
        EXPECT_EQ(Read(record_, mine, f.width), static_cast<u32>(value)) << "side " << side;
        if (f.width == 1) {
          // Catches a byte option stored as four bytes. Pitch Speed at 162 would then spill into
          // the cursor size at 163.
          EXPECT_EQ(record_[mine + 1], Shell_GetDefaultSettings()[mine + 1]) << "one byte wide";
        }
        if (perTeam) {
          const u32 other = side == 1 ? f.away : f.home;
          EXPECT_EQ(Read(record_, other, f.width), static_cast<u32>(f.defaultValue)) << "the other side keeps its value";
        }
        // And back into the option from that side.
        Options_SetValue(f.option, -1);
        // The option was just set to -1, which lies outside every range in the table, so it can
        // match the expected value only if this load really reads the field.
        Shell_WriteOptionTables(side);
        EXPECT_EQ(Options_GetValue(f.option), value);
      }
    }
  }
  // Pitcher Fatigue goes into both teams whatever the side.
  Options_SetValue(SETOPT_PITCHER_FATIGUE, 0);
  // Side 0 is the away team, yet both 184 and the home copy 84 bytes later at 268 must become 0.
  Shell_ReadOptionTables(0);
  EXPECT_EQ(ReadLE32(record_ + 184), 0u);
  EXPECT_EQ(ReadLE32(record_ + 268), 0u);
}

TEST_F(OptionsTest, AudioOptionsKeepTheirFields) {
  // Levels as f32 tenths (PA 328, Announcer 332, Music 336, Crowd 340,
  // Umpire 344, Game FX 348), music 324, vibration 284 and 200, quick play
  // 352, ticker 452.
  struct Audio {
    i32 option;
    const char* title;
    i32 defaultValue;
  };
  const Audio kAudio[] = {{SETOPT_LEVEL_ANNOUNCER, "Announcer", 8}, {SETOPT_LEVEL_PA, "PA Announcer", 7},
                          {SETOPT_LEVEL_MUSIC, "Music", 8},         {SETOPT_LEVEL_CROWD, "Crowd", 8},
                          {SETOPT_LEVEL_UMPIRE, "Umpire", 7},       {SETOPT_LEVEL_EFFECTS, "Game FX", 10},
                          {SETOPT_BACKGROUND_MUSIC, "Background Music", 1},
                          {SETOPT_VIBRATION, "Vibration", 1},       {SETOPT_QUICK_PLAY, "Quick Play", 0},
                          {SETOPT_SPORTS_TICKER, "Sports Ticker", 1}};
  // Loads the audio options from the record, which still holds the defaults.
  // Shell_OptionsToSettings below goes the other way.
  Shell_SettingsToOptions();
  for (const Audio& a : kAudio) {
    EXPECT_STREQ(Options_GetTitle(a.option), a.title);
    EXPECT_EQ(Options_GetValue(a.option), a.defaultValue) << a.title;
  }
  Options_SetValue(SETOPT_LEVEL_ANNOUNCER, 3);
  Options_SetValue(SETOPT_VIBRATION, 0);
  Options_SetValue(SETOPT_BACKGROUND_MUSIC, 6);
  Shell_OptionsToSettings();
  // Level 3 is stored as 3 tenths. The comparison allows for rounding, because 0.3 has no exact
  // binary form.
  EXPECT_FLOAT_EQ(ReadLEF32(record_ + 332), 0.3f);
  EXPECT_EQ(ReadLE32(record_ + 284), 0u);
  // Vibration is kept per team, so the one option must clear both 200 and 284, which is 84 bytes
  // further on.
  EXPECT_EQ(ReadLE32(record_ + 200), 0u);
  EXPECT_EQ(ReadLE32(record_ + 324), 6u);
}

// Walks each row table to its end marker and compares it with the typed pages, so an added,
// missing or swapped row fails.
TEST_F(OptionsTest, PagesShowTheirRowsInOrder) {
  for (std::size_t page = 0; page < kPageTitles.size(); ++page) {
    const OptionRow* rows = Options_GetPageRows(static_cast<i32>(page));
    ASSERT_NE(rows, nullptr);
    std::size_t n = 0;
    // A row with a null definition ends the table. The count is declared outside the loop so that
    // a page that is too short is caught afterwards.
    for (; rows[n].definition; ++n) {
      // Stops before the typed list is indexed past its end when the table has more rows than
      // expected.
      ASSERT_LT(n, kPageTitles[page].size());
      EXPECT_EQ(rows[n].definition->values->title, kPageTitles[page][n]) << "page " << page << " row " << n;
    }
    EXPECT_EQ(n, kPageTitles[page].size()) << "page " << page;
  }
  for (std::size_t page = 0; page < kSliderPages.size(); ++page) {
    // Slider pages follow the settings pages in the same numbering, so slider page 3 is
    // OPTPAGE_FIRST_SLIDERS + 3 and begins with slider 14.
    const OptionRow* rows = Options_GetPageRows(OPTPAGE_FIRST_SLIDERS + static_cast<i32>(page));
    std::size_t n = 0;
    for (; rows[n].definition; ++n) {
      ASSERT_LT(n, kSliderPages[page].size());
      EXPECT_EQ(rows[n].definition, Options_GetDefinition(SETOPT_SLIDER_0 + kSliderPages[page][n]));
    }
    EXPECT_EQ(n, kSliderPages[page].size());
  }
  EXPECT_STREQ(Options_GetTitle(SETOPT_SLIDER_0 + 39), "Injuries");
  EXPECT_EQ(Options_GetDefault(SETOPT_SLIDER_0 + 39), 50);
  // These numbers have no definition, which is why the first slider page ends at 2 and the second
  // starts at 9. Code that walks the slider ids has to allow for the null.
  for (i32 k = 3; k <= 8; ++k) EXPECT_EQ(Options_GetDefinition(SETOPT_SLIDER_0 + k), nullptr) << "slider " << k;
  // The leading space here, and the trailing one in the next text, are part of the expected string
  // and must be kept exactly.
  EXPECT_STREQ(Options_GetHelp(SETOPT_EJECTIONS), " Turns ejections of unruly players on or off.");
  EXPECT_STREQ(Options_GetHelp(SETOPT_LEVEL_EFFECTS), "Adjust the volume of sound effects such as the crack of the bat. ");
}

TEST_F(OptionsTest, PresetsSetTheAssists) {
  // Pitch Cursor, Strike Zone, Swing Feedback, Smart Fielding, Smart Throw,
  // Assisted Baserunning, Pitch Preview, Pitch Speed, cursor size (aim Cursor).
  const i32 kOptions[] = {SETOPT_PITCH_CURSOR,   SETOPT_STRIKE_ZONE,          SETOPT_SWING_FEEDBACK,
                          SETOPT_SMART_FIELDING, SETOPT_SMART_THROW,          SETOPT_ASSISTED_BASERUNNING,
                          SETOPT_PITCH_PREVIEW,  SETOPT_PITCH_SPEED,          SETOPT_BATTING_CURSOR_SIZE};
  // One row per difficulty, with columns in the order of kOptions. The last column falls by one
  // per level, from 3 at level 0 to 0 at level 3.
  const i32 kLevels[4][9] = {{1, 1, 1, 1, 1, 1, 1, 2, 3},
                             {0, 1, 1, 0, 0, 0, 0, 3, 2},
                             {0, 0, 0, 0, 0, 0, 0, 3, 1},
                             {0, 0, 0, 0, 0, 0, 0, 3, 0}};
  for (i32 level = 0; level < 4; ++level) {
    // Set before the preset is applied, because under True Aim the preset leaves the cursor size
    // alone and the last column would not match.
    Options_SetValue(SETOPT_BATTING_AIM, OPT_AIM_CURSOR);
    Options_ApplyDifficultyPreset(level);
    for (i32 k = 0; k < 9; ++k)
      EXPECT_EQ(Options_GetValue(kOptions[k]), kLevels[level][k]) << "level " << level << " option " << k;
  }
  // Outside 0-3 nothing changes; under True Aim the size keeps N/A; online
  // every preset sets Pitch Speed Medium.
  Options_ApplyDifficultyPreset(7);
  // The loop ended on level 3, which left Pitch Speed at 3. Level 7 must neither change it nor be
  // treated as a valid level.
  EXPECT_EQ(Options_GetValue(SETOPT_PITCH_SPEED), 3);
  Options_SetValue(SETOPT_BATTING_AIM, 0);
  Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, OPT_CURSOR_NA);
  Options_ApplyDifficultyPreset(0);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_NA);
  record_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_ONLINE;
  for (i32 level = 0; level < 4; ++level) {
    Options_ApplyDifficultyPreset(level);
    EXPECT_EQ(Options_GetValue(SETOPT_PITCH_SPEED), 1) << "level " << level;
  }
}

TEST_F(OptionsTest, StepsStopOrWrapAtTheEnds) {
  struct Case {
    i32 page;
    i32 option;
    i16 start;
    i32 button;
    i32 expected;
  };
  const Case kCases[] = {
      {OPTPAGE_SETUP, SETOPT_LENGTH_OF_GAME, 9, SYM_rightButton, 9},
      {OPTPAGE_SETUP, SETOPT_LENGTH_OF_GAME, 1, SYM_leftButton, 1},
      {OPTPAGE_AUDIO, SETOPT_BACKGROUND_MUSIC, 6, SYM_rightButton, 6},
      {OPTPAGE_AUDIO, SETOPT_BACKGROUND_MUSIC, 1, SYM_leftButton, 1},
      {OPTPAGE_AUDIO, SETOPT_LEVEL_CROWD, 10, SYM_rightButton, 10},
      {OPTPAGE_AUDIO, SETOPT_LEVEL_CROWD, 0, SYM_leftButton, 0},
      {OPTPAGE_FIRST_SLIDERS, SETOPT_SLIDER_0 + 1, 100, SYM_rightButton, 1},
      {OPTPAGE_FIRST_SLIDERS, SETOPT_SLIDER_0 + 1, 1, SYM_leftButton, 100},
  };
  for (const Case& c : kCases) {
    // Opened before CursorTo, which searches the rows of the list that is open at the time.
    OptList_Open(Options_GetPageRows(c.page), nullptr);
    CursorTo(c.option);
    Options_SetValue(c.option, c.start);
    // Sent to the option list alone with menu 0, so no screen rule joins in. Ranges and levels
    // stop at their ends, while a slider wraps from 100 to 1 and from 1 back to 100.
    OptList_MenuHandler(Message(static_cast<u16>(c.button), 0));
    EXPECT_EQ(Options_GetValue(c.option), c.expected) << Options_GetTitle(c.option) << " from " << c.start;
  }
}

// Follows the tie between Batting Aim and the cursor size: the size is N/A unless the aim is
// Cursor, and stepping the size never lands on N/A.
TEST_F(OptionsTest, CursorSizeFollowsTheAim) {
  // Defaults: True Aim, so the size shows N/A; Rookie keeps it.
  Open(SYM_Exhibition_Rules_Menu);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_NA);
  EXPECT_NE(Lines().find("Game Difficulty"), std::string::npos);
  CursorTo(SETOPT_GAME_DIFFICULTY);
  // Moves the difficulty from 1 to 0. That preset would give the cursor size 3 under Cursor aim,
  // so an unchanged N/A shows that the aim was respected.
  Send(SYM_Exhibition_Rules_Menu, SYM_leftButton);
  EXPECT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 0);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_NA);

  // To the Controls page; aim to Cursor gives Medium.
  Send(SYM_Exhibition_Rules_Menu, SYM_rightTrigger);
  // The second press, taking the page from 0 through 1 to 2, the Controls page.
  Send(SYM_Exhibition_Rules_Menu, SYM_rightTrigger);
  ASSERT_EQ(Options_GetScreenState().settingsPage, OPTPAGE_CONTROLS);
  CursorTo(SETOPT_BATTING_AIM);
  EXPECT_EQ(Send(SYM_Exhibition_Rules_Menu, SYM_rightButton), -1);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_AIM), OPT_AIM_CURSOR);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_MEDIUM);
  EXPECT_NE(Lines().find("Medium"), std::string::npos);

  // Large right is Very Small, Very Small left is Large.
  CursorTo(SETOPT_BATTING_CURSOR_SIZE);
  // A plain step from Medium to Large answers 0. The wrap between Large and Very Small answers -1
  // in both directions, as does the change of aim above.
  EXPECT_EQ(Send(SYM_Exhibition_Rules_Menu, SYM_rightButton), 0);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_LARGE);
  EXPECT_EQ(Send(SYM_Exhibition_Rules_Menu, SYM_rightButton), -1);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_VERY_SMALL);
  EXPECT_EQ(Send(SYM_Exhibition_Rules_Menu, SYM_leftButton), -1);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_LARGE);

  // True Aim gives N/A; back to Cursor gives Medium.
  CursorTo(SETOPT_BATTING_AIM);
  Send(SYM_Exhibition_Rules_Menu, SYM_leftButton);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_NA);
  Send(SYM_Exhibition_Rules_Menu, SYM_rightButton);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), OPT_CURSOR_MEDIUM);
  // The changes made by the button presses have marked the options as changed.
  EXPECT_EQ(Options_GetScreenState().changedFlag, 1);
}

TEST_F(OptionsTest, DifficultyChangesApplyThePresetEachTime) {
  Open(SYM_Season_GameOptions_Menu);
  CursorTo(SETOPT_GAME_DIFFICULTY);
  Options_SetValue(SETOPT_STRIKE_ZONE, 0);  // the player's own change
  Send(SYM_Season_GameOptions_Menu, SYM_rightButton);
  // Steps the difficulty from 1 to 2 and then to 3, and each step applies its own preset.
  Send(SYM_Season_GameOptions_Menu, SYM_rightButton);
  ASSERT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 3);
  EXPECT_EQ(Options_GetValue(SETOPT_SWING_FEEDBACK), 0) << "Legend";
  Options_SetValue(SETOPT_SWING_FEEDBACK, 1);
  // Back through level 2, whose preset clears Swing Feedback, to level 1, whose preset sets it
  // again. The final 1 therefore comes from the preset and not from the value set by hand.
  Send(SYM_Season_GameOptions_Menu, SYM_leftButton);
  Send(SYM_Season_GameOptions_Menu, SYM_leftButton);
  ASSERT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 1);
  EXPECT_EQ(Options_GetValue(SETOPT_STRIKE_ZONE), 1) << "Pro again";
  EXPECT_EQ(Options_GetValue(SETOPT_SWING_FEEDBACK), 1);
  EXPECT_EQ(Options_GetValue(SETOPT_PITCH_PREVIEW), 0);
  EXPECT_EQ(Text(SYM_Season_GameOptions_Menu, SYM_StatsTitle_Field), "Both Teams - Setup");
  // The cursor row's help, broken into lines that fit the help field.
  std::string help = Text(SYM_Season_GameOptions_Menu, SYM_Description_Field);
  EXPECT_EQ(help, "If you're just getting started, try Rookie.  Too easy? Legend will provide you with\n"
                  "some stiff competition.");
}

TEST_F(OptionsTest, TriggersCyclePerVariant) {
  struct Case {
    u16 menu;
    u8 mode;
    std::vector<i32> pages;  // after each right trigger
  };
  const Case kCases[] = {
      {SYM_Options_GameOptions_Menu, 2, {1, 2, 0}},
      {SYM_Exhibition_Rules_Menu, 2, {1, 2, 3, 0}},
      {SYM_Trny_GameOptions_Menu, 3, {1, 2, 3, 0}},
      {SYM_Franchise_GameOptions_Menu, 5, {1, 2, 3, 0}},
      {SYM_Exhibition_Rules_Menu, GAME_MODE_ONLINE, {1, 2, 0}},
  };
  for (const Case& c : kCases) {
    // Set before the page is opened, because the mode changes the cycle: the exhibition menu has
    // four pages in mode 2 but skips the camera page online.
    record_[PREGAME_OFFSET_GAME_MODE] = c.mode;
    Open(c.menu);
    std::vector<i32> seen;
    for (std::size_t i = 0; i < c.pages.size(); ++i) {
      Send(c.menu, SYM_rightTrigger);
      seen.push_back(Options_GetScreenState().settingsPage);
    }
    EXPECT_EQ(seen, c.pages) << "menu " << c.menu << " mode " << int(c.mode);
    Send(c.menu, SYM_leftTrigger);
    // The right triggers ended on page 0, so one left trigger must wrap to the last page. For the
    // cycle 1, 2, 3, 0 that is the second entry from the end, 3.
    EXPECT_EQ(Options_GetScreenState().settingsPage, c.pages[c.pages.size() - 2]) << "back one";
  }
  EXPECT_EQ(Text(SYM_Options_GameOptions_Menu, SYM_TeamName_Field), "Controls");
  // Season and franchise set-ups keep their teams.
  EXPECT_EQ(Options_GetScreenState().teamChangeFlag, 1);
  // The mode is changed and the page opened again, since the flag is expected to follow the set-up
  // being opened.
  record_[PREGAME_OFFSET_GAME_MODE] = 4;
  Open(SYM_Season_GameOptions_Menu);
  EXPECT_EQ(Options_GetScreenState().teamChangeFlag, 0);
}

TEST_F(OptionsTest, XAlternatesAwayAndHome) {
  // Home plays Legend, away Rookie; the page opens on both teams, showing
  // the home team's values, and the first X stores them for both.
  WriteLE32(record_ + 156, 0);
  // Offsets 156 and 240 are the away and home copies of Game Difficulty.
  WriteLE32(record_ + 240, 3);
  Open(SYM_Exhibition_Rules_Menu);
  EXPECT_EQ(Text(SYM_Exhibition_Rules_Menu, SYM_StatsTitle_Field), "Both Teams - Setup");
  std::vector<std::string> titles;
  std::vector<i32> difficulties;
  for (int press = 0; press < 3; ++press) {
    // The first press stores the home value 3 for both teams and shows Away with 3, which is then
    // lowered to 2. The second stores 2 for Away and shows Home with 3. The third shows Away again
    // with 2.
    EXPECT_EQ(Send(SYM_Exhibition_Rules_Menu, SYM_XButton), 0);
    titles.push_back(Text(SYM_Exhibition_Rules_Menu, SYM_StatsTitle_Field));
    difficulties.push_back(Options_GetValue(SETOPT_GAME_DIFFICULTY));
    if (press == 0) {
      // A change on the away side stays there.
      CursorTo(SETOPT_GAME_DIFFICULTY);
      // Comes after this press's difficulty was recorded, so the list holds 3 for the first press
      // and the lowered 2 appears only when Away returns on the third.
      Send(SYM_Exhibition_Rules_Menu, SYM_leftButton);
    }
  }
  EXPECT_EQ(titles, (std::vector<std::string>{"Away Team - Setup", "Home Team - Setup", "Away Team - Setup"}));
  EXPECT_EQ(difficulties, (std::vector<i32>{3, 3, 2}));
  EXPECT_EQ(ReadLE32(record_ + 156), 2u);
  EXPECT_EQ(ReadLE32(record_ + 240), 3u);
  // X means nothing on the other variants; online it is refused.
  Open(SYM_Options_GameOptions_Menu);
  EXPECT_EQ(Send(SYM_Options_GameOptions_Menu, SYM_XButton), 0);
  // Side 2 stands for both teams. The value is the one set on opening, which shows that X did not
  // move it.
  EXPECT_EQ(Options_GetScreenState().editSide, 2);
  record_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_ONLINE;
  EXPECT_EQ(Send(SYM_Exhibition_Rules_Menu, SYM_XButton), -1);
  EXPECT_EQ(Options_GetScreenState().editSide, 2);
}

TEST_F(OptionsTest, OnlineForcesCustomSliderOffEachTime) {
  record_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_ONLINE;
  for (int time = 0; time < 2; ++time) {
    // Turned on again in each pass, so the second opening has to force it off afresh and cannot
    // pass on the result of the first.
    WriteLE32(record_ + PREGAME_OFFSET_CUSTOM_SLIDER, 1);
    record_[162] = 3;
    Open(SYM_Exhibition_Rules_Menu);
    EXPECT_EQ(ReadLE32(record_ + PREGAME_OFFSET_CUSTOM_SLIDER), 0u) << "time " << time;
    // Row 9, counted from 0, is Custom Slider, the tenth title of the set-up page in kPageTitles.
    // Inserting a row above it shifts this index.
    EXPECT_EQ(Options_GetPageRows(OPTPAGE_SETUP)[9].locked, 1) << "Custom Slider row disabled";
    EXPECT_EQ(Options_GetValue(SETOPT_PITCH_SPEED), 1) << "online pitch speed shows Medium";
    EXPECT_EQ(Options_GetValue(SETOPT_CUSTOM_SLIDER), 0) << "the row shows what the record holds";
    Send(SYM_Exhibition_Rules_Menu, SYM_BackButton);
    EXPECT_EQ(ReadLE32(record_ + PREGAME_OFFSET_CUSTOM_SLIDER), 0u) << "still off when the page is left";
  }
  record_[PREGAME_OFFSET_GAME_MODE] = 2;
  Open(SYM_Exhibition_Rules_Menu);
  // The row table is shared between modes, so opening the page outside online play has to clear
  // the lock that the online visit set.
  EXPECT_EQ(Options_GetPageRows(OPTPAGE_SETUP)[9].locked, 0);
}

TEST_F(OptionsTest, CameraRowsFollowFirstPerson) {
  Open(SYM_CameraOptions_Menu);
  // Taken once and read again after the key press, so the lock must change in place in this table.
  // Rows 3 and 4 are the two third-person options.
  const OptionRow* rows = Options_GetPageRows(OPTPAGE_CAMERA);
  EXPECT_EQ(rows[3].locked, 1);
  EXPECT_EQ(rows[4].locked, 1);
  CursorTo(SETOPT_FIRST_PERSON);
  Send(SYM_CameraOptions_Menu, SYM_rightButton);
  EXPECT_EQ(rows[3].locked, 0);
  // First person batting from the batter's eyes: both teams time the swing.
  EXPECT_EQ(record_[208], OPT_AIM_TIMING_ONLY);
  // Offset 292 is the home copy of Batting Aim, 84 bytes after the away copy at 208. Both are
  // checked before Back is sent, so the press itself must have written them.
  EXPECT_EQ(record_[292], OPT_AIM_TIMING_ONLY);
  EXPECT_EQ(Send(SYM_CameraOptions_Menu, SYM_BackButton), -1);
  EXPECT_EQ(ReadLE32(record_ + PREGAME_OFFSET_FIRST_PERSON), 1u);
}

TEST_F(OptionsTest, LeavingTheSlidersAlwaysAsks) {
  struct Case {
    u32 custom;
    int choice;
    // Yes flips the setting and No keeps it: starting from 1, choice 1 gives 0 and choice 0 leaves
    // 1.
    u32 expected;
    const char* question;
  };
  const Case kCases[] = {
      {0, 0, 0, "Custom gameplay sliders are currently not enabled.  Would you like to enable them?"},
      {0, 1, 1, "Custom gameplay sliders are currently not enabled.  Would you like to enable them?"},
      {1, 0, 1, "Custom gameplay sliders are currently enabled.  Would you like to disable them?"},
      {1, 1, 0, "Custom gameplay sliders are currently enabled.  Would you like to disable them?"},
  };
  for (const Case& c : kCases) {
    // Written before the page opens, so the question asked on leaving reflects this case's
    // starting state.
    WriteLE32(record_ + PREGAME_OFFSET_CUSTOM_SLIDER, c.custom);
    *Dialog_GetBox() = DialogBox{};
    Open(SYM_GameplaySliders_Menu);
    CursorTo(SETOPT_SLIDER_0 + 0);
    Send(SYM_GameplaySliders_Menu, SYM_rightButton);  // 50 -> 51, into the saved and the live sliders
    EXPECT_EQ(Send(SYM_GameplaySliders_Menu, SYM_BackButton), -1);
    // The slider is not reset between cases, so each pass adds one step. The case index from the
    // pointer difference gives 51, 52, 53 and 54 in turn.
    EXPECT_EQ(ReadLE16(Shell_GetBackupSettings() + PREGAME_OFFSET_SLIDERS), 51 + (&c - kCases));
    EXPECT_EQ(ReadLE16(record_ + PREGAME_OFFSET_SLIDERS), ReadLE16(Shell_GetBackupSettings() + PREGAME_OFFSET_SLIDERS));
    ASSERT_EQ(DMV_IsDialogOpen(), 1);
    char text[256] = {};
    // The question is composed when the callback is asked for it, so the text is fetched before
    // the answer is sent.
    DMV_GetDialogCallback()(DIALOG_FILL_TEXT, 0, text);
    EXPECT_STREQ(text, c.question);
    StandIn_ClearLog();
    DMV_GetDialogCallback()(DIALOG_ANSWER, c.choice, nullptr);
    EXPECT_EQ(ReadLE32(record_ + PREGAME_OFFSET_CUSTOM_SLIDER), c.expected);
  }
  // The slider page cycles 0-6 and its name follows.
  Options_GetScreenState().sliderPage = 6;
  // From page 6, the last of the seven slider pages, the right trigger wraps to page 0. The left
  // trigger below wraps back to 6.
  Send(SYM_GameplaySliders_Menu, SYM_rightTrigger);
  EXPECT_EQ(Text(SYM_GameplaySliders_Menu, SYM_TeamName_Field), "Human Offense");
  Send(SYM_GameplaySliders_Menu, SYM_leftTrigger);
  EXPECT_EQ(Text(SYM_GameplaySliders_Menu, SYM_TeamName_Field), "Miscellaneous");
}

TEST_F(OptionsTest, ResetDialogResetsAndBackWaitsForTheAutosaveOffer) {
  WriteLE32(record_ + PREGAME_OFFSET_INNINGS, 3);
  Send(SYM_GameOptions_Menu, SYM_startOfScreen);
  // The pressed button travels in the argument, with the object left 0. The -1 comes with an open
  // dialog, and nothing is reset until it is answered.
  EXPECT_EQ(Send(SYM_GameOptions_Menu, SYM_advanceButton, 0, SYM_ResetOptions_Btn), -1);
  ASSERT_EQ(DMV_IsDialogOpen(), 1);
  DMV_GetDialogCallback()(DIALOG_ANSWER, 1, nullptr);
  // The 3 written at the start gives way to 9, the default Length Of Game.
  EXPECT_EQ(ReadLE32(record_ + PREGAME_OFFSET_INNINGS), 9u);
  // Without a change Back leaves at once; after one the autosave is offered.
  Options_SetChangedFlag(0x100);
  EXPECT_EQ(Send(SYM_GameOptions_Menu, SYM_BackButton), 0);
  // On a card with room the autosave question is put and Back waits for it.
  McCard_UseMemory(true);
  MemCard_ResetLayer();
  // The card is switched to memory and its layer reset before this call, so the test needs no real
  // card. An ASSERT is used because the autosave checks below mean nothing without a working card.
  ASSERT_EQ(MemCard_Init(1, 0), 1);
  SaveGame_ResetSettingsFileState();
  // Set last, just before Back, so that the change is the reason Back now answers -1 where it
  // answered 0 above.
  Options_SetChangedFlag(1);
  EXPECT_EQ(Send(SYM_GameOptions_Menu, SYM_BackButton), -1);
  EXPECT_EQ(SaveGame_IsAutosaveOn(), 1);
  EXPECT_EQ(SaveGame_AutosaveOffered(), 0);
  // The settings file state and the card layer are globals that TearDown does not touch, so they
  // are put back here for the tests that follow.
  SaveGame_ResetSettingsFileState();
  MemCard_ResetLayer();
  McCard_Reset();
}

}  // namespace
