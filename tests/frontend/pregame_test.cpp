// The pregame record: its two default records byte by byte, resets and the
// backup, the option copies, controllers and sides, matchups, and the
// commit that builds GameSettings from a record checked field by field.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "../league/league_support.h"
#include "base/rand.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/screen_pads.h"
#include "frontend/settings_options.h"
#include "game/bullpen.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud_shell.h"
#include "hud/ticker.h"
#include "league/gstats.h"
#include "league/gtdb.h"
#include "render/stadium.h"
#include "roster/lineup.h"
#include "roster/lineup_game.h"
#include "save/card.h"
#include "save/savegame.h"

namespace {

// The save format as this test knows it: every byte that is not 0 in the
// default record, written out independently of the code's own table.
// Floats are given as their values; everything else as an integer of the
// given width.
struct Expected {
  u32 offset;
  u32 width;  // 1, 2 or 4 bytes; 0 for an f32
  // A double holds both 32-bit integers and the float levels; Put converts it to the stored type.
  double value;
};
// Bytes not listed here must be 0, so a field added to the default record also needs an entry. The
// two TeamControl halves are 84 bytes each: 148 + 84 = 232, and 232 + 84 = 316 is where the system
// options begin.
const Expected kDefaultRecord[] = {
    // offset width value
    {1, 1, 2},    {4, 4, 12},   {8, 4, 27},   {12, 4, 1},   {28, 4, 27},  {32, 4, 27},  {40, 4, 1},
    {44, 4, 3},   {48, 4, 9},   {56, 4, 1},   {60, 4, 1},   {64, 4, 1},   {72, 4, 1},   {76, 4, 4},
    {80, 4, 5},   {128, 4, 1},  {132, 4, 1},  {136, 4, 1},
    // away TeamControl at 148
    {148 + 8, 4, 1}, {148 + 14, 1, 3}, {148 + 15, 1, 4}, {148 + 24, 4, 1}, {148 + 28, 4, 1}, {148 + 32, 4, 2},
    {148 + 36, 4, 1}, {148 + 40, 1, 1}, {148 + 48, 4, 1}, {148 + 52, 4, 1}, {148 + 56, 4, 1}, {148 + 76, 4, 1},
    {148 + 80, 4, 1},
    // home TeamControl at 232: computer-controlled, controller 1
    {232 + 0, 1, 1}, {232 + 4, 4, 1}, {232 + 8, 4, 1}, {232 + 14, 1, 3}, {232 + 15, 1, 4}, {232 + 24, 4, 1},
    {232 + 28, 4, 1}, {232 + 32, 4, 2}, {232 + 36, 4, 1}, {232 + 40, 1, 1}, {232 + 48, 4, 1}, {232 + 52, 4, 1},
    {232 + 56, 4, 1}, {232 + 76, 4, 1}, {232 + 80, 4, 1},
    // system option, music, the six levels
    {316, 1, 1},  {324, 4, 1},  {328, 0, 0.7}, {332, 0, 0.8}, {336, 0, 0.8}, {340, 0, 0.8}, {344, 0, 0.7},
    {348, 0, 1.0}, {356, 1, 1},
    // sliders are added below; tuning page and speed boosts
    {452, 4, 1},  {464, 4, 45}, {468, 4, 45}, {472, 4, 90}, {476, 4, 90}, {480, 4, 120}, {484, 4, 120},
    {496, 4, 1},
};
// Where the attract record differs from the default one.
const Expected kAttractChanges[] = {
    {1, 1, 9},        {64, 4, 0},       {128, 4, 0},      {452, 4, 0},
    {148 + 14, 1, 2}, {148 + 16, 4, 1}, {148 + 56, 4, 0},
    {232 + 14, 1, 2}, {232 + 16, 4, 1}, {232 + 56, 4, 0},
};

// Writes one entry in little-endian order whatever the host's own order is. The default case goes
// through i32 because converting a negative double straight to an unsigned type is undefined.
void Put(std::vector<u8>& image, const Expected& e) {
  u8* at = image.data() + e.offset;
  switch (e.width) {
    case 0: WriteLEF32(at, static_cast<f32>(e.value)); break;
    case 1: *at = static_cast<u8>(e.value); break;
    case 2: WriteLE16(at, static_cast<u16>(e.value)); break;
    default: WriteLE32(at, static_cast<u32>(static_cast<i32>(e.value))); break;
  }
}

// Builds the image in layers: zeros, the default fields, the 40 sliders, then the attract changes.
// The changes must come last because they overwrite default fields such as the mode byte, 2
// becoming 9.
std::vector<u8> ExpectedImage(bool attract) {
  std::vector<u8> image(PREGAME_SIZE, 0);
  for (const Expected& e : kDefaultRecord) Put(image, e);
  // The sliders are 16-bit values of 50 from byte 358 on, 80 bytes in all, ending at 437.
  for (u32 k = 0; k < 40; ++k) Put(image, {358 + 2 * k, 2, 50});
  if (attract)
    for (const Expected& e : kAttractChanges) Put(image, e);
  return image;
}

// Compares byte by byte without stopping, so a failure lists every wrong offset rather than just
// the first.
void ExpectSameBytes(const u8* actual, const std::vector<u8>& expected, const char* what) {
  for (u32 i = 0; i < PREGAME_SIZE; ++i)
    EXPECT_EQ(actual[i], expected[i]) << what << ": byte " << i;
}

i32 Word(const u8* record, u32 offset) { return static_cast<i32>(ReadLE32(record + offset)); }
void SetWord(u8* record, u32 offset, i32 value) { WriteLE32(record + offset, static_cast<u32>(value)); }

// A ballpark database of `rows` rows in memory.
std::vector<u8> StadiumTable(u32 rows) {
  std::vector<u8> t(STATS_FILE_HEADER_SIZE + rows * STADIUM_RECORD_SIZE, 0);
  WriteLE32(t.data() + STATS_FILE_COUNT_OFFSET, rows);
  return t;
}

// Gives each test its own record, a copy of the defaults installed as the current one, and a
// current screen whose claiming controller can be set. Tests change bytes through r() and see at
// once what the shell functions make of them.
class PregameTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    record_.assign(Shell_GetDefaultSettings(), Shell_GetDefaultSettings() + PREGAME_SIZE);
    Pregame_SetRecord(record_.data());
    // The default record has zeros in these two words. Giving them other values lets the tests see
    // that a reset leaves the game-mode block alone.
    SetWord(r(), PREGAME_OFFSET_MODE_BLOCK, 41476);
    SetWord(r(), PREGAME_OFFSET_MODE_BLOCK_SIZE, 52116);
    HUD_SetResumedFromSave(0);
    HUD_SetPageResumePending(0);
    Screen_SetCurrent(screen_.get());
    ClaimingPad(-1);
    *Shell_GetGameSettings() = GameSettings{};
    StandIn_ClearLog();
  }
  // The shell's pointers to the screen and the record are cleared here because both are members of
  // the fixture and are destroyed soon after. The league's own teardown runs last.
  void TearDown() override {
    Screen_SetCurrent(nullptr);
    Pregame_SetRecord(nullptr);
    Stadium_ForgetDB();
    LeagueTest::TearDown();
  }
  u8* r() { return record_.data(); }
  // The controller 0-3 whose confirm claimed the current screen (-1 none).
  void ClaimingPad(i32 controller) { screen_->claimingPad = controller + 1; }
  std::unique_ptr<FlashScreen> screen_ = std::make_unique<FlashScreen>();
  GameSettings* gs() { return Shell_GetGameSettings(); }
  // The team entries are byte fields inside the word array: byte 0 is the team and byte 1 its
  // uniform.
  const u8* TeamEntry(i32 entry) {
    return reinterpret_cast<const u8*>(gs()->word) + (entry == 0 ? GAMESETTINGS_OFFSET_TEAM0 : GAMESETTINGS_OFFSET_TEAM1);
  }
  // The table is built in a member so that its bytes last as long as the test does. A failed
  // ASSERT leaves only this helper, not the test that called it.
  void LoadStadiums(u32 rows) {
    stadiums_ = StadiumTable(rows);
    ASSERT_EQ(Stadium_LoadDBFromMemory(stadiums_.data(), static_cast<u32>(stadiums_.size())), 1);
  }
  std::vector<u8> record_, stadiums_;
};

}  // namespace

// The expected images are written out by hand at the top, so a change to a default in the code
// shows up here as a changed save format instead of passing unnoticed.
TEST_F(PregameTest, TheDefaultRecordsMatchTheSaveFormatByteForByte) {
  ExpectSameBytes(Shell_GetDefaultSettings(), ExpectedImage(false), "default");
  ExpectSameBytes(Shell_GetAttractDefaultSettings(), ExpectedImage(true), "attract");
  EXPECT_EQ(ReadLEF32(Shell_GetDefaultSettings() + 328), 0.7f);
}

// A plain reset keeps a mode that is not 0 and otherwise takes the default record's 2. The attract
// reset writes its own mode, 9, over any earlier one.
TEST_F(PregameTest, ResetsKeepTheGameModeBlockAndOnlyANonZeroMode) {
  struct Case {
    const char* what;
    void (*reset)();
    u8 modeBefore, modeAfter;
  };
  const Case cases[] = {
      {"reset in franchise mode", Shell_ResetGameSettings, 5, 5},
      {"reset with no mode", Shell_ResetGameSettings, 0, 2},
      {"attract reset", Shell_ResetToAttractDefaults, 5, 9},
  };
  for (const Case& c : cases) {
    // Filling the record with 0xEE makes a field that the reset missed stand out. The two
    // mode-block words are then set again, since they must come through unchanged.
    std::memset(r(), 0xEE, PREGAME_SIZE);
    SetWord(r(), PREGAME_OFFSET_MODE_BLOCK, 41476);
    SetWord(r(), PREGAME_OFFSET_MODE_BLOCK_SIZE, 52116);
    r()[PREGAME_OFFSET_GAME_MODE] = c.modeBefore;
    c.reset();
    EXPECT_EQ(r()[PREGAME_OFFSET_GAME_MODE], c.modeAfter) << c.what;
    EXPECT_EQ(Word(r(), 84), 41476) << c.what;
    EXPECT_EQ(Word(r(), 88), 52116) << c.what;
    EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_TEAM), 27) << c.what;
    EXPECT_EQ(Word(r(), PREGAME_OFFSET_SPEED_BOOSTS), 1) << c.what;
  }
}

// The two directions differ: a backup copies the record but not its sliders, while a restore
// copies the backup's sliders too. The 99 put into slider 7 therefore never reaches the backup,
// and the restore replaces it with 50.
TEST_F(PregameTest, TheBackupKeepsItsOwnSlidersAndTheRestoreBringsThemBack) {
  Shell_BackupGameSettings();  // backup := defaults, sliders 50
  WriteLE16(r() + PREGAME_OFFSET_SLIDERS + 2 * 7, 99);
  SetWord(r(), PREGAME_OFFSET_INNINGS, 4);
  Shell_BackupGameSettings();
  EXPECT_EQ(ReadLE16(Shell_GetBackupSettings() + PREGAME_OFFSET_SLIDERS + 2 * 7), 50) << "the backup's own sliders";
  EXPECT_EQ(Word(Shell_GetBackupSettings(), PREGAME_OFFSET_INNINGS), 4);
  // The backup is changed directly, since a backup call would not carry a slider there. The 12
  // then shows that the restore reads the backup's sliders.
  WriteLE16(Shell_GetBackupSettings() + PREGAME_OFFSET_SLIDERS + 2 * 39, 12);
  SetWord(r(), PREGAME_OFFSET_INNINGS, 7);
  SetWord(r(), PREGAME_OFFSET_MODE_BLOCK, 1234);
  Shell_RestoreGameSettings();
  EXPECT_EQ(ReadLE16(r() + PREGAME_OFFSET_SLIDERS + 2 * 7), 50);
  EXPECT_EQ(ReadLE16(r() + PREGAME_OFFSET_SLIDERS + 2 * 39), 12);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_INNINGS), 4);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_MODE_BLOCK), 1234) << "the restore keeps the game-mode block";
}

TEST_F(PregameTest, TheKeepAudioVariantsLeaveBytes316To351Alone) {
  Shell_BackupGameSettings();
  // Each byte gets its offset cut to 8 bits, 60 to 95 across the block, so a shifted copy is
  // noticed as well as an overwritten one.
  for (u32 i = 316; i < 352; ++i) r()[i] = static_cast<u8>(i);
  SetWord(r(), PREGAME_OFFSET_INNINGS, 3);
  SetWord(r(), PREGAME_OFFSET_QUICK_PLAY, 1);
  Shell_ResetKeepAudio();
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_INNINGS), 9);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_QUICK_PLAY), 0) << "byte 352 is past the audio block";
  for (u32 i = 316; i < 352; ++i) EXPECT_EQ(r()[i], static_cast<u8>(i)) << "byte " << i;
  Shell_RestoreKeepAudio();
  for (u32 i = 316; i < 352; ++i) EXPECT_EQ(r()[i], static_cast<u8>(i)) << "byte " << i;
  // The full reset does write the block, which shows that the bytes stayed earlier because of the
  // variants and not because resets never touch them.
  Shell_ResetGameSettings();
  EXPECT_EQ(ReadLEF32(r() + 328), 0.7f);
}

// A level read from a card can be any bit pattern. Converting a float that is not a number or is
// too large to an integer is undefined in C++, so the level has to be brought into 0 to 1 before
// it is turned into tenths.
TEST_F(PregameTest, LevelsOutsideTheRangeFromACardShowAsTheNearestEnd) {
  const struct {
    f32 level;
    i32 shown;
  } kCases[] = {{1.5f, 10}, {-0.3f, 0}, {std::nanf(""), 0}, {1e30f, 10}, {-1e30f, 0}};
  for (const auto& c : kCases) {
    WriteLEF32(r() + 328, c.level);
    Shell_SettingsToOptions();
    EXPECT_EQ(Options_GetValue(SETOPT_LEVEL_PA), c.shown) << c.level;
  }
}

TEST_F(PregameTest, LevelsShowInTenthsRoundingHalvesUpAndStoreOptionOverTen) {
  // 0.75 is 7.5 tenths, which rounds up to 8. The 0.7 below must show as 7 although the float is
  // slightly less than 0.7, which plain truncation could turn into 6.
  WriteLEF32(r() + 328, 0.75f);
  WriteLEF32(r() + 332, 0.0f);
  WriteLEF32(r() + 348, 0.7f);
  Shell_SettingsToOptions();
  EXPECT_EQ(Options_GetValue(SETOPT_LEVEL_PA), 8);
  EXPECT_EQ(Options_GetValue(SETOPT_LEVEL_ANNOUNCER), 0);
  EXPECT_EQ(Options_GetValue(SETOPT_LEVEL_EFFECTS), 7);
  EXPECT_EQ(Options_GetValue(SETOPT_VIBRATION), 1);
  Options_SetValue(SETOPT_LEVEL_CROWD, 7);
  Options_SetValue(SETOPT_VIBRATION, 0);
  Shell_OptionsToSettings();
  // Option 7 is stored as 7 / 10 and has to match the literal 0.7f exactly.
  EXPECT_EQ(ReadLEF32(r() + 340), 0.7f);
  EXPECT_EQ(Word(r(), 148 + TEAMCONTROL_VIBRATION), 0) << "vibration goes into both halves";
  EXPECT_EQ(Word(r(), 232 + TEAMCONTROL_VIBRATION), 0);
  Shell_ClearAudioLevels();
  // The six levels lie next to each other as floats from byte 328 to the one at 348.
  for (u32 k = 0; k < 6; ++k) EXPECT_EQ(ReadLEF32(r() + 328 + 4 * k), 0.0f);
}

// Argument 1 reads the options into the home half, and 0 later writes them from the away half.
// Fatigue ignores the choice on the way in, where it goes to both halves, and on the way out,
// where it comes from the home half.
TEST_F(PregameTest, OptionTablesCopyTheSelectedSidesAndFatigueToBoth) {
  // Options -> record for the home side only.
  Shell_WriteOptionTables(2);
  Options_SetValue(SETOPT_GAME_DIFFICULTY, 3);
  Options_SetValue(SETOPT_PITCH_SPEED, 0);
  Options_SetValue(SETOPT_PITCHER_FATIGUE, 0);
  Options_SetValue(SETOPT_LENGTH_OF_GAME, 5);
  Options_SetValue(SETOPT_HOME_BATTING_CAMERA, 6);
  Shell_ReadOptionTables(1);
  EXPECT_EQ(Word(r(), 232 + TEAMCONTROL_DIFFICULTY), 3);
  EXPECT_EQ(r()[232 + TEAMCONTROL_PITCH_SPEED], 0);
  EXPECT_EQ(Word(r(), 148 + TEAMCONTROL_DIFFICULTY), 1) << "the away half is not selected";
  EXPECT_EQ(r()[148 + TEAMCONTROL_PITCH_SPEED], 3);
  EXPECT_EQ(Word(r(), 148 + TEAMCONTROL_FATIGUE), 0) << "fatigue goes to both halves";
  EXPECT_EQ(Word(r(), 232 + TEAMCONTROL_FATIGUE), 0);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_INNINGS), 5);
  // Byte 245 is byte 13 of the home half, where the batting camera is kept.
  EXPECT_EQ(r()[245], 6);
  // Record -> options: fatigue from the home half, the ticker with them.
  SetWord(r(), 148 + TEAMCONTROL_FATIGUE, 1);
  SetWord(r(), PREGAME_OFFSET_TICKER, 2);
  Shell_WriteOptionTables(0);
  EXPECT_EQ(Options_GetValue(SETOPT_PITCHER_FATIGUE), 0);
  EXPECT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 1) << "the away half's value";
  EXPECT_EQ(Options_GetValue(SETOPT_SPORTS_TICKER), 2);
}

// Sliders 3 to 8 have no part in the copy in either direction. Options preset to -1 and a zeroed
// output block show that the skipped entries are left as they were, not written with a default.
TEST_F(PregameTest, SliderOptionsSkipSlidersThreeToEight) {
  GameOptions block{};
  // Slider k holds k + 1, so each value tells which slider it came from and a copy shifted by one
  // would fail.
  for (u32 k = 0; k < 40; ++k) WriteLE16(block.bytes + GAMEOPTIONS_SLIDERS + 2 * k, static_cast<u16>(k + 1));
  for (i32 k = 0; k < 40; ++k) Options_SetValue(SETOPT_SLIDER_0 + k, -1);
  Shell_SlidersToOptions(&block);
  for (i32 k = 0; k < 40; ++k)
    EXPECT_EQ(Options_GetValue(SETOPT_SLIDER_0 + k), k >= 3 && k <= 8 ? -1 : k + 1) << "slider " << k;
  GameOptions out{};
  for (i32 k = 0; k < 40; ++k) Options_SetValue(SETOPT_SLIDER_0 + k, 77);
  Shell_OptionsToSliders(&out);
  for (u32 k = 0; k < 40; ++k)
    EXPECT_EQ(ReadLE16(out.bytes + GAMEOPTIONS_SLIDERS + 2 * k), k >= 3 && k <= 8 ? 0 : 77) << "slider " << k;
}

// Controllers 0 to 3 are real, while 4 on the away side and 5 on the home side mean that the
// computer plays. With one human side, the claiming controller takes it over. With two humans on
// different controllers it is not clear whose side it is, so both are cleared and the HUD is asked
// to show its page on resuming.
TEST_F(PregameTest, ResumingASavedGameHandsTheSidesToTheClaimingController) {
  struct Case {
    const char* what;
    i32 resumed, claiming, away, home;
    i32 awayAfter, homeAfter, pageResume;
  };
  const Case cases[] = {
      // what                                   resumed claim away home -> away home page
      {"two humans on different pads",          1,      2,    0,   1,      4,   5,   1},
      {"two humans both on the claiming pad",   1,      2,    2,   2,      2,   2,   0},
      {"one human side takes the claiming pad", 1,      3,    0,   5,      3,   5,   0},
      {"home human side takes the claiming pad",1,      1,    4,   2,      4,   1,   0},
      {"not resuming: nothing changes",         0,      2,    0,   1,      0,   1,   0},
      {"no claim yet: nothing changes",         1,      -1,   0,   1,      0,   1,   0},
  };
  for (const Case& c : cases) {
    HUD_SetResumedFromSave(c.resumed);
    HUD_SetPageResumePending(0);
    ClaimingPad(c.claiming);
    SetWord(r(), PREGAME_OFFSET_AWAY_CONTROLLER, c.away);
    SetWord(r(), PREGAME_OFFSET_HOME_CONTROLLER, c.home);
    Shell_AssignPadsToSides();
    EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_HOME_INDEX], 1) << c.what;
    EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_TEAM0_PAD], c.awayAfter) << c.what;
    EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_TEAM1_PAD], c.homeAfter) << c.what;
    // The control word follows from the controller: 4 and above is the computer, 1, and below that
    // a human, 0. The record's halves must get the same flag and controller as GameSettings, or
    // the two would disagree.
    EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_TEAM0_CONTROL], c.awayAfter >= 4 ? 1 : 0) << c.what;
    EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_TEAM1_CONTROL], c.homeAfter >= 4 ? 1 : 0) << c.what;
    EXPECT_EQ(r()[148], c.awayAfter >= 4 ? 1 : 0) << c.what;
    EXPECT_EQ(r()[232], c.homeAfter >= 4 ? 1 : 0) << c.what;
    EXPECT_EQ(Word(r(), 148 + 4), c.awayAfter) << c.what;
    EXPECT_EQ(Word(r(), 232 + 4), c.homeAfter) << c.what;
    EXPECT_EQ(HUD_IsPageResumePending(), c.pageResume) << c.what;
  }
  // The last case left controller 0 on the away side and 1 on the home side. Controller 3 also
  // answers 0, so that answer alone does not prove that a controller plays for the away side.
  EXPECT_EQ(Shell_GetSideOfPad(0), 0);
  EXPECT_EQ(Shell_GetSideOfPad(1), 1);
  EXPECT_EQ(Shell_GetSideOfPad(3), 0) << "a controller of neither side";
}

// A side that loses its controller goes to its own computer value, 4 for away and 5 for home, and
// its user becomes -1. A side already at 5 has no controller to lose and keeps user 8.
TEST_F(PregameTest, ADisconnectedControllerLeavesItsSide) {
  // No controller is connected in a test.
  SetWord(r(), PREGAME_OFFSET_AWAY_CONTROLLER, 2);
  SetWord(r(), PREGAME_OFFSET_AWAY_USER, 7);
  SetWord(r(), PREGAME_OFFSET_HOME_CONTROLLER, 5);
  SetWord(r(), PREGAME_OFFSET_HOME_USER, 8);
  Shell_DropDisconnectedPads();
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_AWAY_CONTROLLER), 4);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_AWAY_USER), -1);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_CONTROLLER), 5);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_USER), 8);
  SetWord(r(), PREGAME_OFFSET_HOME_CONTROLLER, 0);
  Shell_DropDisconnectedPads();
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_CONTROLLER), 5);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_USER), -1);
}

TEST_F(PregameTest, HomeTeam31PlaysAtItsOwnBallparkInARandomMatchup) {
  LoadTables(SampleLeague());
  // A seed whose second draw makes team 31 the home team.
  u32 seed = 1;
  for (;; ++seed) {
    // The probe repeats the matchup's draws on a generator of its own: the first draw is passed
    // over, and the second, modulo the 43 teams, gives the home team. gRandSecond is seeded only
    // once a fitting seed is found.
    RandGen probe;
    Rand_Seed(&probe, seed);
    Rand_Int(&probe);
    if (Rand_Int(&probe) % 43 == 31) break;
  }
  Rand_Seed(&gRandSecond, seed);
  // The ballparks and the uniform start with other values, so the checks below can pass only if
  // the matchup writes them.
  SetWord(r(), PREGAME_OFFSET_BALLPARK, 5);
  SetWord(r(), PREGAME_OFFSET_HOME_BALLPARK, 6);
  SetWord(r(), PREGAME_OFFSET_AWAY_UNIFORM, 4);
  Shell_PrepareGameMode(0);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_TEAM), 31);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_BALLPARK), Stadium_GetTeamStadiumIndex(31));
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_BALLPARK), Stadium_GetTeamStadiumIndex(31));
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_AWAY_UNIFORM), 1);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_UNIFORM), 0);
  // A club's own park.
  for (;; ++seed) {
    RandGen probe;
    Rand_Seed(&probe, seed);
    Rand_Int(&probe);
    const i32 home = Rand_Int(&probe) % 43;
    // A park index of 0 is avoided so that a ballpark word left at zero cannot pass for the right
    // answer.
    if (home < 30 && Stadium_GetTeamStadiumIndex(home) != 0) break;
  }
  Rand_Seed(&gRandSecond, seed);
  Shell_RandomMatchup();
  const i32 home = Word(r(), PREGAME_OFFSET_HOME_TEAM);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_BALLPARK), TeamDB_GetTeam(home)[TR_BALLPARK]);
}

// The demo draws from teams 0 to 32 only, fewer than the 43 of the random matchup. Since the draws
// depend on the seed, 40 seeds are tried instead of one.
TEST_F(PregameTest, TheAttractDemoPicksAmongTheFirst33Teams) {
  LoadTables(SampleLeague());
  for (u32 seed = 1; seed <= 40; ++seed) {
    Rand_Seed(&gRandSecond, seed);
    // An innings count other than the default shows that the demo first resets the record; the
    // mode block must outlast that reset.
    SetWord(r(), PREGAME_OFFSET_INNINGS, 2);
    Shell_PrepareGameMode(9);
    EXPECT_EQ(r()[PREGAME_OFFSET_GAME_MODE], 9);
    EXPECT_EQ(Word(r(), PREGAME_OFFSET_INNINGS), 9) << "the attract defaults";
    EXPECT_LT(Word(r(), PREGAME_OFFSET_AWAY_TEAM), 33);
    EXPECT_LT(Word(r(), PREGAME_OFFSET_HOME_TEAM), 33);
    EXPECT_EQ(Word(r(), PREGAME_OFFSET_MODE_BLOCK), 41476);
    const i32 uniform = Word(r(), PREGAME_OFFSET_AWAY_UNIFORM);
    EXPECT_TRUE(uniform == 1 || uniform == 3) << uniform;
  }
}

// Times are hours and minutes in one number: 1305 by day and 1905 by night, to which the home
// team's zone adds whole hours. P adds three, so 1305 becomes 1605, and M adds two, so 1905
// becomes 2105.
TEST_F(PregameTest, StartTimesFollowTheHomeTeamsTimeZone) {
  LoadTables(SampleLeague());
  struct Case {
    char zone;
    i32 night, expected;
  };
  const Case cases[] = {{'P', 0, 1605}, {'M', 1, 2105}, {'C', 0, 1405}, {'E', 1, 1905}};
  for (const Case& c : cases) {
    // The zone letter is written into the loaded team row, so one club can serve for all four
    // zones.
    TeamDB_GetTeam(3)[TR_TIME_ZONE] = static_cast<u8>(c.zone);
    SetWord(r(), PREGAME_OFFSET_HOME_TEAM, 3);
    SetWord(r(), PREGAME_OFFSET_CONDITIONS, c.night);
    EXPECT_EQ(Shell_GetStartTimeEST(), c.expected) << c.zone;
  }
  SetWord(r(), PREGAME_OFFSET_HOME_TEAM, 30);
  SetWord(r(), PREGAME_OFFSET_CONDITIONS, 0);
  EXPECT_EQ(Shell_GetStartTimeEST(), 1305) << "assembled teams add nothing";
}

// Rule 0 follows the home team's league, rule 1 always uses the hitter and rule 2 never does. The
// away team is club 1 of league N throughout, so home club 20 getting the hitter shows that the
// away team has no say.
TEST_F(PregameTest, TheDesignatedHitterFollowsTheRule) {
  LoadTables(SampleLeague());
  struct Case {
    i32 rule, home, dh;
  };
  // Clubs 0-15 play in league N, 16-29 in league A; the special teams in
  // their row's league (35 AL Central, 37 NL East).
  const Case cases[] = {{0, 20, 1}, {0, 3, 0}, {1, 3, 1}, {2, 20, 0}, {0, 35, 1}, {0, 37, 0}};
  for (const Case& c : cases) {
    SetWord(r(), PREGAME_OFFSET_DH, c.rule);
    SetWord(r(), PREGAME_OFFSET_HOME_TEAM, c.home);
    SetWord(r(), PREGAME_OFFSET_AWAY_TEAM, 1);
    // Each pass selects the league view before the commit and ends the game table after it, so
    // that one case does not build on the players of another.
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    Shell_CommitGameSetup(1);
    EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_DH], c.dh) << "rule " << c.rule << ", home " << c.home;
    StatsDB_EndGTDB(0);
  }
}

// Follows single fields from the record into GameSettings. The values differ from one another
// where they can, so a field copied to the wrong word is noticed.
TEST_F(PregameTest, TheCommitBuildsGameSettingsAndBothLineups) {
  LoadTables(SampleLeague());
  LoadStadiums(30);
  SetWord(r(), PREGAME_OFFSET_AWAY_TEAM, 4);
  SetWord(r(), PREGAME_OFFSET_HOME_TEAM, 20);
  SetWord(r(), PREGAME_OFFSET_HOME_UNIFORM, 3);
  SetWord(r(), PREGAME_OFFSET_BALLPARK, 11);
  SetWord(r(), PREGAME_OFFSET_CONDITIONS, 1);
  SetWord(r(), PREGAME_OFFSET_WIND, 0);
  SetWord(r(), PREGAME_OFFSET_MONTH, 6);
  SetWord(r(), PREGAME_OFFSET_INNINGS, 7);
  SetWord(r(), PREGAME_OFFSET_MENU_WORD, 2);
  // Controller 4 makes the away side the computer's and 0 gives the home side to the first
  // controller, so both results of the control word are covered.
  SetWord(r(), PREGAME_OFFSET_AWAY_CONTROLLER, 4);
  SetWord(r(), PREGAME_OFFSET_HOME_CONTROLLER, 0);
  // Argument 0 lets the commit rebuild the ticker, which the count of 13 depends on; most other
  // tests pass 1 to leave it out.
  Shell_CommitGameSetup(0);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_BALLPARK], 11);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_CONDITIONS], 1);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_WIND], 0);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_MONTH], 6);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_INNINGS], 7);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_MENU], 2);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_HOME_INDEX], 1);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_DH], 1);
  EXPECT_EQ(TeamEntry(0)[0], 4);
  EXPECT_EQ(TeamEntry(0)[1], 1);
  EXPECT_EQ(TeamEntry(1)[0], 20);
  EXPECT_EQ(TeamEntry(1)[1], 3);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_TEAM0_CONTROL], 1);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_TEAM0_PAD], 4);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_TEAM1_CONTROL], 0);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_TEAM1_PAD], 0);
  // Teams of different leagues: a made-up slate of 13 other games.
  EXPECT_EQ(Ticker_GetEntryCount(), 13);
  EXPECT_GT(StatsDB_GetGTDBCount(), 40u);
  EXPECT_EQ(Lineup_GetTeam(0), 4);
  EXPECT_EQ(Lineup_GetTeam(1), 20);
  // Both sides need a player at position 1 and in all nine places of the batting order.
  for (i32 side = 0; side < 2; ++side) {
    EXPECT_NE(Lineup_GetPlayerFromPosition(side, 1), nullptr) << "side " << side;
    for (i32 order = 0; order < 9; ++order)
      EXPECT_NE(Lineup_GetPlayerAtBattingOrder(side, order), nullptr) << "side " << side << ", order " << order;
  }
  StatsDB_EndGTDB(0);
}

// A loaded card with a game saved from the pause: its profile words are
// checked (a profile that is gone plays as the default one, a lost
// controller stays lost), the HUD hears of it, the set-up is committed on
// the record's teams and the game is asked for.
TEST_F(PregameTest, ALoadedSavedGameIsResumedOnItsTeams) {
  LoadTables(SampleLeague());
  LoadStadiums(30);
  SetWord(r(), PREGAME_OFFSET_AWAY_TEAM, 4);
  SetWord(r(), PREGAME_OFFSET_HOME_TEAM, 20);
  // No profile 99 exists, so the resume must replace it with 0. The -1 on the home side is a user
  // already lost and must not be turned into a profile.
  SetWord(r(), PREGAME_OFFSET_AWAY_USER, 99);
  SetWord(r(), PREGAME_OFFSET_HOME_USER, -1);
  // The buffer is set up before the chunks are written into it; the resume then finds them there
  // as if a card had just been loaded.
  SaveGame_InitInGameBuffer();
  SaveGame_WriteInGameChunks();
  // The flag, the requested mode and the game mode are set to other values first, so that the
  // checks after the resume see what it did and not what an earlier test left.
  HUD_SetResumedFromSave(0);
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_NULL);
  gs()->word[GAMESETTINGS_WORD_GAME_MODE] = 7;
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  EXPECT_EQ(SaveGame_ResumeLoadedGame(0), 1);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_AWAY_USER), 0);
  EXPECT_EQ(Word(r(), PREGAME_OFFSET_HOME_USER), -1);
  EXPECT_EQ(SaveGame_IsDirty(), 1);
  EXPECT_EQ(HUD_IsResumedFromSave(), 1);
  EXPECT_EQ(TeamEntry(0)[0], 4);
  EXPECT_EQ(TeamEntry(1)[0], 20);
  EXPECT_EQ(Lineup_GetTeam(0), 4);
  EXPECT_EQ(Lineup_GetTeam(1), 20);
  EXPECT_EQ(gs()->word[GAMESETTINGS_WORD_GAME_MODE], 0);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_PRE_GAMEINIT);
  EXPECT_EQ(SaveGame_ReadInGameChunk(0, nullptr), 1) << "the game's chunks stay for its set-up to read";
  StatsDB_EndGTDB(0);
  // The chunk buffer, the HUD flag and the requested mode are global and not reset by the fixture,
  // so the test puts them back itself.
  SaveGame_ClearInGameBuffer();
  HUD_SetResumedFromSave(0);
  AppDir_RequestMode(&gAppDirector, APPDIR_MODE_NULL);
}

// A game under way written to the in-game chunks at the pause and taken
// back, after the game was forgotten, through the readers the game's
// set-up calls: the box score, the lineups, the game team table and the
// bullpen write the same bytes again, and the teams' and game state's
// chunks read back as written. The game's random generators are not among
// the chunks (the image keeps no room for them): a resumed game draws
// afresh from the seed of its new start, so its later pitches are not the
// ones the saved game would have thrown.
TEST_F(PregameTest, AGameWrittenToTheChunksComesBackThroughItsReaders) {
  LoadTables(SampleLeague());
  LoadStadiums(30);
  SetWord(r(), PREGAME_OFFSET_AWAY_TEAM, 4);
  SetWord(r(), PREGAME_OFFSET_HOME_TEAM, 20);
  SaveGame_InitInGameBuffer();
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  Shell_CommitGameSetup(1);
  GStats_Init(0, 1, 9);
  Bullpen_Init();
  // The game under way: the sixth inning's bottom, a changed box score, a
  // game copy's runs batted in, a reliever warming.
  gGame.inning = 6;
  gGame.half = 1;
  gGame.homeBatting = 1;
  gGame.outs = 1;
  gGame.balls = 2;
  gGame.strikes = 1;
  gGameStats.inning = 6;
  gGameStats.outs = 1;
  gGameStats.turnWithoutHit = 3;
  PR_SetI16(StatsDB_GetNthGamePlayer(1, 2), PR_RBI, 3);
  const i32 reliever = PR_GetI16(StatsDB_GetNthGamePlayer(0, 5), PR_PLAYER_ID);
  // An empty bullpen slot holds 0, so a reliever with id 0 could not be told from a slot that was
  // never restored.
  ASSERT_NE(reliever, 0);
  gBullpen.warming[0][0] = reliever;
  gBullpen.warmingLevel[0][0] = 12;
  SaveGame_WriteInGameChunks();

  // Every chunk as its writer writes it now.
  using Writer = u32 (*)(u8*);
  // These four are compared by writing them again after the readers have run. The teams and the
  // game state are compared as raw chunks further down, so they are not in this list.
  const Writer writers[] = {GStats_Save, Lineup_Save, Stats_GTDB_Save, Bullpen_Save};
  auto written = [&] {
    std::vector<std::vector<u8>> out;
    for (Writer w : writers) {
      // A writer called with null returns only its size, which sets the length of the buffer for
      // the second call.
      std::vector<u8> bytes(w(nullptr));
      w(bytes.data());
      out.push_back(bytes);
    }
    return out;
  };
  // Taken before anything is cleared, as the state to be matched at the end.
  const std::vector<std::vector<u8>> before = written();
  std::vector<u8> teams(Team_Save(nullptr)), game(Game_Save(nullptr));
  Team_Save(teams.data());
  Game_Save(game.data());

  // The game forgotten, then read back by its set-up's readers.
  StatsDB_EndGTDB(0);
  StatsDB_ClearGTDB();
  Lineup_Clear();
  gBullpen = BullpenState{};
  gGame = GameBlock{};
  StatsDB_SetCurrentView(StatsDB_GetLeagueView());
  StatsDB_InitGTDB(7, 8);  // the chunk's copies, not teams 7 and 8
  // Teams 7 and 8 are passed on purpose: if the lineups were built from the arguments and not from
  // the chunk, the checks for 4 and 20 below would fail.
  Lineup_PrepareForGame(7, 8, 1);
  GStats_Init(0, 1, 9);
  Bullpen_Init();
  EXPECT_EQ(gGameStats.turnWithoutHit, 3);
  EXPECT_EQ(Lineup_GetTeam(0), 4);
  EXPECT_EQ(Lineup_GetTeam(1), 20);
  EXPECT_EQ(gBullpen.warming[0][0], reliever);
  const std::vector<std::vector<u8>> after = written();
  const char* names[] = {"box score", "lineups", "game team table", "bullpen"};
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], before[i]) << names[i];
  std::vector<u8> teamsBack(teams.size()), gameBack(game.size());
  // Chunk 4 holds the teams and chunk 5 the game state. The buffers have the sizes that the
  // writers reported.
  EXPECT_EQ(SaveGame_ReadInGameChunk(4, teamsBack.data()), 1);
  EXPECT_EQ(SaveGame_ReadInGameChunk(5, gameBack.data()), 1);
  EXPECT_EQ(teamsBack, teams);
  EXPECT_EQ(gameBack, game);
  StatsDB_EndGTDB(0);
  SaveGame_ClearInGameBuffer();
  gGame = GameBlock{};
  gBullpen = BullpenState{};
}

// The ticker stays as it is when the caller asks for that, in a situation game, in modes 6 and 9,
// and when the reserved byte is 4 or 5. The case with 6 in that byte shows that other values do
// not count.
TEST_F(PregameTest, TheTickerIsRebuiltOnlyOutsideTheExcludedCases) {
  LoadTables(SampleLeague());
  struct Case {
    const char* what;
    i32 skip, situation;
    u8 mode, reserved;
    bool rebuilt;
  };
  const Case cases[] = {
      {"an exhibition", 0, 0, 2, 0, true},     {"skip asked", 1, 0, 2, 0, false},
      {"a situation game", 0, 1, 2, 0, false}, {"online", 0, 0, 6, 0, false},
      {"attract demo", 0, 0, 9, 0, false},     {"reserved byte 4", 0, 0, 2, 4, false},
      {"reserved byte 5", 0, 0, 2, 5, false},  {"reserved byte 6", 0, 0, 2, 6, true},
  };
  for (const Case& c : cases) {
    StandIn_ClearLog();
    // The entry count is cleared before each commit, so any entries found afterwards were made by
    // that commit.
    WriteLE32(Ticker_GetBlock() + TICKER_ENTRY_COUNT, 0);
    r()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    r()[PREGAME_OFFSET_RESERVED] = c.reserved;
    SetWord(r(), PREGAME_OFFSET_SITUATION, c.situation);
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    Shell_CommitGameSetup(c.skip);
    EXPECT_EQ(Ticker_GetEntryCount() > 0, c.rebuilt) << c.what;
    StatsDB_EndGTDB(0);
  }
}

// A record loaded from a card may hold any number, and the commit uses these fields as indices. A
// bad team goes back to the default 12 or 27, bad innings to 9, a bad ballpark to the home team's
// own, and a bad controller to the side's computer value. Values at the edge of the range, such as
// team 42, must be kept.
TEST_F(PregameTest, TheCommitChecksEveryFieldItIndexesBy) {
  LoadTables(SampleLeague());
  LoadStadiums(30);
  // Team 27 is the default home team. Giving it park 17, a row that exists among the 30, makes the
  // replacement easy to recognise; -2 in the table stands for it.
  TeamDB_GetTeam(27)[TR_BALLPARK] = 17;
  struct Case {
    const char* what;
    u32 offset;
    i32 bad;  // written as a word (the mode as a byte)
    i32 fixed;
  };
  const Case cases[] = {
      {"away team past 42", PREGAME_OFFSET_AWAY_TEAM, 43, 12},
      {"away team negative", PREGAME_OFFSET_AWAY_TEAM, -1, 12},
      {"home team past 42", PREGAME_OFFSET_HOME_TEAM, 1000, 27},
      {"innings 0", PREGAME_OFFSET_INNINGS, 0, 9},
      {"innings 10", PREGAME_OFFSET_INNINGS, 10, 9},
      {"ballpark past the rows", PREGAME_OFFSET_BALLPARK, 30, -2},
      {"ballpark negative", PREGAME_OFFSET_BALLPARK, -5, -2},
      {"home ballpark past the rows", PREGAME_OFFSET_HOME_BALLPARK, 99, -2},
      {"away controller 6", PREGAME_OFFSET_AWAY_CONTROLLER, 6, 4},
      {"home controller -1", PREGAME_OFFSET_HOME_CONTROLLER, -1, 5},
      {"home controller 4 is still none", PREGAME_OFFSET_HOME_CONTROLLER, 4, 4},
      {"game mode 1", PREGAME_OFFSET_GAME_MODE, 1, 2},
      {"game mode 200", PREGAME_OFFSET_GAME_MODE, 200, 2},
      {"game mode 8 kept", PREGAME_OFFSET_GAME_MODE, 8, 8},
      {"team 42 kept", PREGAME_OFFSET_AWAY_TEAM, 42, 42},
  };
  for (const Case& c : cases) {
    Shell_ResetGameSettings();
    // The reset keeps a mode that is not 0, so the mode is set by hand to keep one case's value
    // out of the next.
    r()[PREGAME_OFFSET_GAME_MODE] = 2;
    // The mode is a single byte; writing it as a word would also overwrite the three bytes after
    // it.
    if (c.offset == PREGAME_OFFSET_GAME_MODE)
      r()[c.offset] = static_cast<u8>(c.bad);
    else
      SetWord(r(), c.offset, c.bad);
    StatsDB_SetCurrentView(StatsDB_GetLeagueView());
    Shell_CommitGameSetup(1);
    const i32 fixed = c.fixed == -2 ? 17 : c.fixed;  // the home team's own park
    const i32 now = c.offset == PREGAME_OFFSET_GAME_MODE ? r()[c.offset] : Word(r(), c.offset);
    EXPECT_EQ(now, fixed) << c.what;
    StatsDB_EndGTDB(0);
  }
  // Sliders above 100 become 100.
  Shell_ResetGameSettings();
  // 0xFFFF is -1 when read as a signed 16-bit value and would then slip under a check for more
  // than 100. The neighbour at exactly 100 shows that the limit itself is allowed.
  WriteLE16(r() + PREGAME_OFFSET_SLIDERS + 2 * 12, 0xFFFF);
  WriteLE16(r() + PREGAME_OFFSET_SLIDERS + 2 * 13, 100);
  Shell_CommitGameSetup(1);
  EXPECT_EQ(ReadLE16(r() + PREGAME_OFFSET_SLIDERS + 2 * 12), 100);
  EXPECT_EQ(ReadLE16(r() + PREGAME_OFFSET_SLIDERS + 2 * 13), 100);
  StatsDB_EndGTDB(0);
}

TEST_F(PregameTest, AssembledAndSpecialTeamsComeFromTheirOwnSources) {
  LoadTables(SampleLeague());
  SetWord(r(), PREGAME_OFFSET_AWAY_TEAM, 31);
  SetWord(r(), PREGAME_OFFSET_HOME_TEAM, 35);
  Shell_CommitGameSetup(1);
  // The American League's All-Stars: 25 copies on side 0 with team code 31,
  // each from a club of the American League.
  i32 allStars = 0;
  // The copies are read by index from the current view, so the game's view has to be selected
  // before the loop.
  StatsDB_SetCurrentView(StatsDB_GetGameView());
  for (u32 i = 0; i < StatsDB_GetGTDBCount(); ++i) {
    const PlayerRecord* copy = StatsDB_GetRecordByIndex(static_cast<i32>(i));
    if (PR_GetI8(copy, PR_GAME_SIDE) != 0) continue;
    ++allStars;
    EXPECT_EQ(PR_GetI8(copy, PR_TEAM), 31);
    // The copy carries the All-Stars' code 31 in place of its own club, so the club can be found
    // only through the record it was copied from.
    const PlayerRecord* origin = StatsDB_GetGTDBOrigin(copy);
    ASSERT_NE(origin, nullptr);
    EXPECT_NE(TeamDB_GetTeam(PR_GetI8(origin, PR_TEAM))[TR_LEAGUE], 'N');
  }
  // Without this count the loop would also pass if side 0 had no players at all.
  EXPECT_EQ(allStars, 25);
  StatsDB_EndGTDB(0);
}
