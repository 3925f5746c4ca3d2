// The set-up screens' chain entry: each menu's messages reach the screen
// that owns it (the team select, the options screens, the situation page,
// the player card, the statistics menus) and other menus' messages go on
// down the chain; the online pause clock on any menu; and the exhibition
// settings, whose advance is refused, lead back to the team select, whose
// own advance commits the set-up and starts the game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../league/league_support.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "hud/hud_sportsmanship.h"
#include "render/stadium.h"
#include "screens/screen_handlers.h"
#include "screens/setup.h"
#include "screens/statmenus.h"
#include "screens/teamselect.h"
#include "season/day_state.h"

namespace {

// The offset counts bytes from the start of the pregame settings. They are asked for at each call,
// so a test reads what a screen has stored since its last look.
i32 Word(u32 offset) { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + offset)); }

// Runs the screens by message alone: Open and Send post to the handlers, and the tests read the
// outcome from the reply, the pregame record, the screen's queued menu or the game's requested
// mode. Much of that is global, so SetUp puts it into a known state and TearDown gives back what
// the shell had.
class SetupScreensTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    LoadTables(SampleLeague());
    // A game set up here is committed into the shell's settings: they are
    // given back as they were when the test ends.
    savedGameSettings_ = *Shell_GetGameSettings();
    // Must be saved before the memcpy below writes the test's record over the backup settings.
    savedBackup_.assign(Shell_GetBackupSettings(), Shell_GetBackupSettings() + PREGAME_SIZE);
    // The screens work on a copy of the default settings, so a game mode or an inning count stored
    // by a test leaves the shell's defaults as they are. The vector must keep its size while it is
    // the pregame record, or the pointer goes stale.
    record_.assign(Shell_GetDefaultSettings(), Shell_GetDefaultSettings() + PREGAME_SIZE);
    Pregame_SetRecord(record_.data());
    std::memcpy(Shell_GetBackupSettings(), record_.data(), PREGAME_SIZE);
    // A blank stadium file: a header and 30 zeroed records. The count written into the header
    // repeats that 30, so the two have to change together.
    stadiums_.assign(STATS_FILE_HEADER_SIZE + 30 * STADIUM_RECORD_SIZE, 0);
    WriteLE32(stadiums_.data() + STATS_FILE_COUNT_OFFSET, 30);
    ASSERT_EQ(Stadium_LoadDBFromMemory(stadiums_.data(), static_cast<u32>(stadiums_.size())), 1);
    Screen_SetCurrent(screen_.get());
    screen_->transitionBusy = 1;  // menu changes wait in the queue, where the tests read them
    // This global outlives a test. The exhibition test reads 0 here as "no game asked for", so a
    // request left by an earlier test would fail it.
    gAppDirector.requested = 0;
    gGame.paused = 0;
    Options_ResetValues();
    Options_GetScreenState() = OptionsScreenState{};
    StatMenus_ResetState();
    Season_SetScheduledGameStart(0);
    StandIn_ClearLog();
    // Comes last because it already sends messages through the handlers, which work on the tables,
    // record and screen set up above.
    Open(SYM_TeamSelect1_Menu);  // every controller in the centre
  }
  void TearDown() override {
    // The pause time test leaves the game paused, and the flag is global.
    gGame.paused = 0;
    OptList_Close();
    // Screen and record are unhooked while screen_ and record_ still exist; both are destroyed
    // with the fixture after TearDown.
    Screen_SetCurrent(nullptr);
    Pregame_SetRecord(nullptr);
    std::memcpy(Shell_GetBackupSettings(), savedBackup_.data(), PREGAME_SIZE);
    *Shell_GetGameSettings() = savedGameSettings_;
    Stadium_ForgetDB();
    LeagueTest::TearDown();
  }

  // The chain's order: the option list steps a value first, then the entry.
  static void* Send(u16 menu, u16 kind, u16 object = 0, i32 controller = -1, void* reply = nullptr) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu;
    m.object = object;
    // The message counts controllers from 1: controller 0 is sent as 1, and the default -1 becomes
    // 0, for no controller.
    m.argument = controller + 1;
    m.reply = reply;
    // Without a controller the active pad stays as the last message set it.
    if (controller >= 0) Screen_SetActivePad(controller + 1);
    // The option list's own reply is dropped, so the tests judge the chain entry's answer alone.
    OptList_MenuHandler(m);
    return SetupScreens_MenuHandler(m);
  }
  // An integer reply is the address of one shared cell, so it is known by its address. The next
  // integer reply reuses the cell: read the value before sending again.
  static bool IsInt(void* answer) { return answer == &Screen_GetIntReplyCell()->ref; }
  // 9999 marks a reply that is no integer, so it can't pass for the -1 or 0 the tests expect.
  static i32 Int(void* answer) { return IsInt(answer) ? Screen_GetIntReplyCell()->value : 9999; }
  static std::string Text(void* answer) {
    const char* text = answer && !IsInt(answer) ? Screen_ReadTextReply(answer, nullptr) : nullptr;
    return text ? text : "<none>";
  }
  // Sends the pair of messages for a page newly opened. A return to a page sends the start message
  // alone, as the exhibition test does after Back.
  static void Open(u16 menu) {
    Send(menu, SYM_firstOfScreen);
    Send(menu, SYM_startOfScreen);
  }
  // Moves the option list's cursor to the row showing the option.
  static void CursorTo(i32 option) {
    const OptionRow* rows = OptList_GetRowTable();
    ASSERT_NE(rows, nullptr);
    // Rewinds to the top first, because the search below only moves down. The guards end both
    // loops after 20 steps even if the cursor stops moving.
    for (i32 guard = 0; guard < 20 && OptList_GetCursorRow() > 0; ++guard) OptList_MoveCursor(-1);
    for (i32 guard = 0; guard < 20; ++guard) {
      // Rows are matched by the address of their option definition, not by their label.
      if (rows[OptList_GetCursorRow()].definition == Options_GetDefinition(option)) return;
      OptList_MoveCursor(+1);
    }
    // A failure in this helper returns from the helper only; the calling test runs on with the
    // cursor on the wrong row.
    FAIL() << "no row shows option " << option;
  }

  std::vector<u8> record_;
  std::vector<u8> stadiums_;
  GameSettings savedGameSettings_{};
  std::vector<u8> savedBackup_;
  std::unique_ptr<FlashScreen> screen_ = std::make_unique<FlashScreen>();
};

// Each row sends one message as controller 0 and checks which kind of reply comes back. A null
// reply is expected for menus owned elsewhere, but also where an owning page lets Back go on to
// the runtime. The rows share one fixture, so state left by a row is still there for those after
// it.
TEST_F(SetupScreensTest, EachMenuReachesItsOwnScreen) {
  enum class Answer { NONE, INT, TEXT, OBJECT };
  struct Case {
    const char* what;
    u16 menu;
    u16 kind;
    u16 object;
    u8 mode;  // the pregame record's game mode
    Answer answer;
    i32 value;         // Answer::INT
    const char* text;  // Answer::TEXT
  };
  // Taken from the record instead of written as a number, so the badge row follows whatever away
  // team the default settings name.
  const i32 awayTeam = Word(PREGAME_OFFSET_AWAY_TEAM);
  // clang-format off
  const Case kCases[] = {
      // what                                    menu                            kind                   object               mode  answer        value     text
      {"team select: action refused",            SYM_TeamSelect1_Menu,           SYM_actionButton,      0,                   2, Answer::INT,    -1,       nullptr},
      {"team select: the away badge",            SYM_TeamSelect1_Menu,           SYM_intDataRequest,    SYM_AwayTeamLogo,    2, Answer::INT,    awayTeam, nullptr},
      {"team select: Back goes back",            SYM_TeamSelect1_Menu,           SYM_BackButton,        0,                   2, Answer::NONE,   0,        nullptr},
      {"team select: its page titles only",      SYM_TeamSelect1_Menu,           SYM_stringDataRequest, SYM_StatsTitle_Field,2, Answer::NONE,   0,        nullptr},
      {"exhibition settings: advance refused",   SYM_Exhibition_Rules_Menu,      SYM_advanceButton,     0,                   2, Answer::INT,    -1,       nullptr},
      {"exhibition settings: action refused",    SYM_Exhibition_Rules_Menu,      SYM_actionButton,      0,                   2, Answer::INT,    -1,       nullptr},
      {"exhibition settings: Back goes back",    SYM_Exhibition_Rules_Menu,      SYM_BackButton,        0,                   2, Answer::NONE,   0,        nullptr},
      {"exhibition settings: page title",        SYM_Exhibition_Rules_Menu,      SYM_stringDataRequest, SYM_TeamName_Field,  2, Answer::TEXT,   0,        "Setup"},
      {"options settings: advance refused",      SYM_Options_GameOptions_Menu,   SYM_advanceButton,     0,                   0, Answer::INT,    -1,       nullptr},
      {"playoff settings: advance refused",      SYM_Trny_GameOptions_Menu,      SYM_advanceButton,     0,                   3, Answer::INT,    -1,       nullptr},
      {"season settings: advance refused",       SYM_Season_GameOptions_Menu,    SYM_advanceButton,     0,                   4, Answer::INT,    -1,       nullptr},
      {"franchise settings: advance refused",    SYM_Franchise_GameOptions_Menu, SYM_advanceButton,     0,                   5, Answer::INT,    -1,       nullptr},
      {"season settings: both teams' title",     SYM_Season_GameOptions_Menu,    SYM_stringDataRequest, SYM_StatsTitle_Field,4, Answer::TEXT,   0,        "Both Teams - Setup"},
      {"sliders: advance refused",               SYM_GameplaySliders_Menu,       SYM_advanceButton,     0,                   0, Answer::INT,    -1,       nullptr},
      {"sliders: the page name",                 SYM_GameplaySliders_Menu,       SYM_stringDataRequest, SYM_TeamName_Field,  0, Answer::TEXT,   0,        "Human Offense"},
      {"camera: advance refused",                SYM_CameraOptions_Menu,         SYM_advanceButton,     0,                   0, Answer::INT,    -1,       nullptr},
      {"audio: advance refused",                 SYM_AudioOptions_Menu,          SYM_advanceButton,     0,                   0, Answer::INT,    -1,       nullptr},
      {"audio: Back goes back",                  SYM_AudioOptions_Menu,          SYM_BackButton,        0,                   0, Answer::NONE,   0,        nullptr},
      {"options hub: advance goes on",           SYM_GameOptions_Menu,           SYM_advanceButton,     0,                   0, Answer::NONE,   0,        nullptr},
      {"situation page: Back",                   SYM_Situation_Rules_Menu,       SYM_BackButton,        0,                   2, Answer::INT,    0,        nullptr},
      {"player card: Back",                      SYM_Player_Card_Scouting_Menu,  SYM_BackButton,        0,                   2, Answer::INT,    0,        nullptr},
      {"leaders: the hitters' title",            SYM_Batting_Leaders_Menu,       SYM_stringDataRequest, SYM_Title_Field,     2, Answer::TEXT,   0,        "- BATTING"},
      {"team statistics: the hitting title",     SYM_Team_Stats_Menu,            SYM_stringDataRequest, SYM_Title_Field,     2, Answer::TEXT,   0,        " - BATTING"},
      {"main menu: not ours",                    SYM_MainSel_Menu,               SYM_advanceButton,     0,                   2, Answer::NONE,   0,        nullptr},
      {"box score: its own entry's",             SYM_BoxScore2_Menu,             SYM_advanceButton,     0,                   2, Answer::NONE,   0,        nullptr},
      {"lineups: not ours",                      SYM_PreGameSub_Menu,            SYM_actionButton,      0,                   2, Answer::NONE,   0,        nullptr},
      {"pause clock: hidden offline",            SYM_MainSel_Menu,               SYM_filmLoopInfoRequest, SYM_Timer_Floop,   2, Answer::NONE,   0,        nullptr},
      {"pause clock: shown online",              SYM_TeamSelect1_Menu,           SYM_filmLoopInfoRequest, SYM_Timer_Floop,   GAME_MODE_ONLINE, Answer::OBJECT, 0, nullptr},
      {"pause clock: no time offline",           SYM_HUD_Menu,                   SYM_stringDataRequest, SYM_Timer_Field,     2, Answer::TEXT,   0,        ""},
  };
  // clang-format on
  int clip = 0;  // stands for the film loop the runtime hands with its request
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // Written straight into the live record, so the mode holds from this row's message on.
    record_[PREGAME_OFFSET_GAME_MODE] = c.mode;
    // Every row hands over the clip, but only the online pause clock may give it back; the other
    // rows expect a different reply or none.
    void* answer = Send(c.menu, c.kind, c.object, 0, &clip);
    switch (c.answer) {
      case Answer::NONE: EXPECT_EQ(answer, nullptr); break;
      case Answer::INT:
        // Stops the whole test on a wrong kind of reply, before the value is compared.
        ASSERT_TRUE(IsInt(answer));
        EXPECT_EQ(Int(answer), c.value);
        break;
      case Answer::TEXT: EXPECT_EQ(Text(answer), c.text); break;
      case Answer::OBJECT: EXPECT_EQ(answer, &clip); break;
    }
  }
}

// X on the team select opens the exhibition settings; their advance stores
// and starts nothing; Back stores the page and returns, and the team
// select's advance commits the set-up with it and starts the game.
TEST_F(SetupScreensTest, ExhibitionSettingsLeadBackToTheTeamSelect) {
  record_[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_EXHIBITION;
  // Cleared so that the menu read after the X button can only come from that press.
  screen_->queuedMenu = 0;
  EXPECT_EQ(Int(Send(SYM_TeamSelect1_Menu, SYM_XButton, 0, 0)), -1);
  EXPECT_EQ(screen_->queuedMenu, SYM_Exhibition_Rules_Menu);
  // Cleared again, so the later check for 0 shows that the refused advance queued nothing.
  screen_->queuedMenu = 0;

  // The queued change isn't carried out here, since the screen is kept busy; the test opens the
  // page itself.
  Open(SYM_Exhibition_Rules_Menu);
  EXPECT_EQ(Options_GetScreenState().editSide, 2) << "both teams, as the team select left it";
  // The left button steps the option under the cursor, so the cursor has to stand on the game
  // length first.
  CursorTo(SETOPT_LENGTH_OF_GAME);
  // Six presses bring the option to 3 while the record still holds 9. That gap lets the checks
  // below tell the page's value from the stored one.
  for (int press = 0; press < 6; ++press) Send(SYM_Exhibition_Rules_Menu, SYM_leftButton);
  ASSERT_EQ(Options_GetValue(SETOPT_LENGTH_OF_GAME), 3);

  EXPECT_EQ(Int(Send(SYM_Exhibition_Rules_Menu, SYM_advanceButton, 0, 0)), -1);
  EXPECT_EQ(Word(PREGAME_OFFSET_INNINGS), 9) << "the page is stored only when left";
  EXPECT_EQ(gAppDirector.requested, 0) << "no game starts from the settings";
  EXPECT_EQ(screen_->queuedMenu, 0);

  EXPECT_EQ(Send(SYM_Exhibition_Rules_Menu, SYM_BackButton, 0, 0), nullptr) << "the runtime goes back";
  // Back has copied the page's 3 over the record's 9.
  EXPECT_EQ(Word(PREGAME_OFFSET_INNINGS), 3);

  Send(SYM_TeamSelect1_Menu, SYM_startOfScreen);
  // The claiming pad is counted from 1 like the pad Send makes of controller 0, so the advance
  // comes from the pad that holds the claim.
  screen_->claimingPad = 1;
  EXPECT_EQ(Int(Send(SYM_TeamSelect1_Menu, SYM_advanceButton, 0, 0)), -1);
  EXPECT_EQ(gAppDirector.requested, APPDIR_MODE_PRE_GAMEINIT) << "no controller on a side: the game starts at once";
  // The last stop of the value: 3 on the page, 3 in the record after Back, and now 3 in the
  // settings the game is started with.
  EXPECT_EQ(Shell_GetGameSettings()->word[GAMESETTINGS_WORD_INNINGS], 3);
}

// In an online match the exhibition settings' frames count against the
// pause time; other variants and offline games leave the clocks alone.
TEST_F(SetupScreensTest, OnlineExhibitionSettingsCountThePauseTime) {
  struct Case {
    const char* what;
    u16 menu;
    u8 mode;
    f32 spent;  // s, off the two pause clocks together
  };
  // The first case has both the online mode and the exhibition page; each of the others changes
  // one of the two and must cost no time.
  const Case kCases[] = {
      {"online exhibition settings", SYM_Exhibition_Rules_Menu, GAME_MODE_ONLINE, 1.5f},
      {"offline exhibition settings", SYM_Exhibition_Rules_Menu, 2, 0.0f},
      {"online season settings", SYM_Season_GameOptions_Menu, GAME_MODE_ONLINE, 0.0f},
  };
  gGame.paused = 1;  // the pause menu's settings page
  FlashScreen* const saved = Screen_GetCurrent();
  static FlashScreen screen;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    // A fresh screen for each case, so nothing carries over from the one before.
    screen = FlashScreen{};
    screen.currentMenu = c.menu;  // the page up
    Screen_SetCurrent(&screen);
    record_[PREGAME_OFFSET_GAME_MODE] = c.mode;
    // Puts the clocks back before the snapshot, so time spent in one case doesn't reach the next.
    HUD_ResetForfeitCounters();
    // Held by value on purpose: it must keep the clocks as they stood before the frame.
    const SportsmanshipRecord before = Sportsmanship_GetRecord();
    ScreenMessage m{};
    m.kind = SYM_startOfFrame;
    m.menu = c.menu;
    m.frameTime = 1.5f;
    // Goes to the entry directly, as Send has no way to pass a frame time and would run the option
    // list first.
    EXPECT_EQ(SetupScreens_MenuHandler(m), nullptr);
    const SportsmanshipRecord& after = Sportsmanship_GetRecord();
    // The clocks count down, so before minus after is the time spent: one frame of 1.5 s takes 1.5
    // off the sum online. Adding both clocks leaves open which side pays.
    EXPECT_FLOAT_EQ((before.localPauseTime + before.remotePauseTime) - (after.localPauseTime + after.remotePauseTime),
                    c.spent);
  }
  // Puts the fixture's own screen back in place of the static one before TearDown.
  Screen_SetCurrent(saved);
}

}  // namespace
