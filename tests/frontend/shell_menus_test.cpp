// The shell's first menus: the menu the front end's movie starts on and the
// one after a game, the main menu's idle countdown behind the start-up card
// checks and open boxes, and the roster check with its box.
#include <algorithm>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/standin_log.h"
#include "dialog_fixture.h"
#include "franchise/draft.h"
#include "frontend/shell_chain.h"
#include "frontend/shell_entries.h"
#include "frontend/shell_menus.h"
#include "game/gameblock.h"
#include "league/neighbours.h"
#include "league/statsdb_local.h"
#include "league/statsfile.h"
#include "league/teamdb.h"
#include "playoffs_fixture.h"
#include "save/stickyram.h"
#include "season_fixture.h"

namespace {

constexpr const char* kBoxes = R"(
dialog Rosters_Validate_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
  Z "Fix all"
end
dialog Network_YesOrNoDialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
)";

// A league of 30 clubs, each with 12 pitchers (5 starters) and 13 position
// players on the major roster and 4 of each kind in the minors; the clubs
// of `short2` have two of their position players in the minors instead, so
// their rosters fail until two are called up. The league stays loaded for
// the rest of the run, in a heap of its own.
void LoadClubs(std::initializer_list<i32> short2) {
  std::vector<u8> players(STATS_FILE_HEADER_SIZE, 0);
  u32 count = 0;
  for (i32 team = 0; team < 30; ++team) {
    const bool isShort = std::find(short2.begin(), short2.end(), team) != short2.end();
    for (i32 k = 0; k < 33; ++k) {
      PlayerRecord r{};
      const bool pitcher = k < 12 || (k >= 25 && k < 29);
      PR_SetI16(&r, PR_PLAYER_ID, team * 40 + k + 1);
      PR_SetI8(&r, PR_POSITION, pitcher ? 1 : 2 + k % 8);
      PR_SetI8(&r, PR_TEAM, team);
      PR_SetI8(&r, PR_STAFF_ROLE, k < 5 ? 'S' : 'R');
      PR_SetI8(&r, PR_OVERALL, 50 + k);
      const bool major = k < 25 && !(isShort && (k == 23 || k == 24));
      PR_SetI8(&r, PR_MAJOR_ROSTER, major ? 1 : 0);
      players.insert(players.end(), r.bytes, r.bytes + PLAYER_RECORD_SIZE);
      ++count;
    }
  }
  WriteLE32(players.data() + STATS_FILE_COUNT_OFFSET, count);
  std::vector<u8> teams(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  for (u32 i = 0; i < STATS_TEAM_COUNT; ++i) teams[STATS_FILE_HEADER_SIZE + i * TEAM_RECORD_SIZE + TR_INDEX] = static_cast<u8>(i);
  static std::vector<u8> heap(4u << 20);
  static MemPool pool{};
  if (!pool.name) Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  StatsDB_ForgetForTests();
  Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  StickyRam_Init();
  StatsDB_ResetState();
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  StatsDB_LoadLeagueFromMemory(players.data(), static_cast<u32>(players.size()));
  Mem_SetCurrentPool(saved);
}

class ShellMenusTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    Shell_ResetMenusForTest();
    StandIn_ClearLog();
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
  }
  void TearDown() override {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = 0;
    DialogTest::TearDown();
  }
  static void* Send(u16 kind, u16 menu, f32 dt = 0.0f, i32 argument = 0, u16 object = 0) {
    ScreenMessage m{kind, object, menu, 0, dt, argument, nullptr};
    return Shell_MainMenuHandler(m);
  }
  static int Reply(void* answer) { return answer ? *static_cast<const i32*>(*static_cast<i32**>(answer)) : 0; }
};

TEST_F(ShellMenusTest, TheFirstStartOpensOnTheSplashLaterOnesAndDemosOnTheTitle) {
  EXPECT_EQ(Shell_GetStartMenu(), SYM_Loading_Menu);
  EXPECT_EQ(Shell_GetStartMenu(), SYM_Title_Scrn);
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = PREGAME_GAME_MODE_ATTRACT;
  EXPECT_EQ(Shell_GetStartMenu(), SYM_Title_Scrn);
}

TEST_F(ShellMenusTest, TheMenuAfterAGameFollowsTheGameMode) {
  // A team table (and no players), so the exhibition's rest shows in the
  // away team's next starter; the table stays loaded for the rest of the run.
  StatsDB_ForgetForTests();
  static std::vector<u8> teams;
  teams.assign(STATS_FILE_HEADER_SIZE + STATS_TEAM_COUNT * TEAM_RECORD_SIZE, 0);
  WriteLE32(teams.data() + STATS_FILE_COUNT_OFFSET, STATS_TEAM_COUNT);
  static std::vector<u8> heap(4096);
  static MemPool pool{};
  if (!pool.name) Mem_InitPool(&pool, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  TeamDB_LoadFromMemory(teams.data(), static_cast<u32>(teams.size()));
  Mem_SetCurrentPool(saved);
  u8* away = TeamDB_GetTeam(static_cast<i32>(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_AWAY_TEAM)));
  ASSERT_NE(away, nullptr);
  const struct {
    u8 mode;
    i32 menu;
    bool rested;  // the exhibition's after-game step ran: the teams rest
  } cases[] = {
      {0, SYM_MainSel_Menu, false},
      {2, SYM_MainSel_Menu, true},
      {7, SYM_MainSel_Menu, true},
      {3, SYM_Trny_SeriesSchedule_Menu, false},  // no playoff record: nothing recorded
      // No season record: past the date mark, the playoffs' recorder, with
      // no record either, answers its schedule.
      {4, SYM_Trny_SeriesSchedule_Menu, false},
      {5, SYM_Trny_SeriesSchedule_Menu, false},
      {6, SYM_PS2_Online_Menu, false},
      {8, SYM_Duel_Score_Menu, false},  // every turn played (none to play)
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    away[TR_NEXT_ROTATION] = 2;
    away[TR_ROTATION_SIZE] = 5;
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    EXPECT_EQ(Shell_AfterGameMenu(1), c.menu);
    EXPECT_EQ(away[TR_NEXT_ROTATION], c.rested ? 3 : 2);
  }
}

// Leaving a season, playoffs or career for the game-modes menu lets their
// blocks go; an exhibition's record stays.
TEST_F(ShellMenusTest, TheGameModesMenuDropsTheBlocksOfTheModesThatHaveThem) {
  const struct {
    u8 mode;
    bool dropped;
  } cases[] = {{0, false}, {2, false}, {7, false}, {8, false}, {3, true}, {4, true}, {5, true}};
  SeasonFixture season;
  PlayoffsFixture playoffs;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    StandIn_ClearLog();
    season.Attach();
    ASSERT_EQ(Playoffs_Attach(playoffs.Record()), 1);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    // A draft under its mark in a heap of its own.
    static std::vector<u8> draftHeap(64u << 10);
    static MemPool draftPool{};
    Mem_InitPool(&draftPool, "DRAM", draftHeap.data(), static_cast<u32>(draftHeap.size()), 128, 0);
    MemPool* saved = Mem_GetCurrentPool();
    Mem_SetCurrentPool(&draftPool);
    Draft_Begin(0);
    Mem_SetCurrentPool(saved);
    Send(SYM_startOfScreen, SYM_GameModes_Menu);
    EXPECT_EQ(Season_GetRecord() == nullptr, c.dropped);
    EXPECT_EQ(Playoffs_GetRecord() == nullptr, c.dropped);
    EXPECT_EQ(Draft_GetData() == nullptr, c.dropped) << "the draft's reference dropped";
    // The shell's own release of the heap is not part of this test: the
    // draft's mark goes here, once.
    Mem_SetCurrentPool(&draftPool);
    if (Draft_GetData()) Draft_Release();
    else Mem_PopMark(0);
    EXPECT_EQ(draftPool.markDepth, 0);
    Mem_SetCurrentPool(saved);
    EXPECT_EQ(Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE], c.dropped ? 0 : c.mode);
  }
  Season_Detach();
  Playoffs_Detach();
}

TEST_F(ShellMenusTest, TheMainMenuCountsIdleOnlyAfterTheCardChecksAndNotUnderABox) {
  Load(kBoxes);
  Send(SYM_startOfScreen, SYM_MainSel_Menu);
  ASSERT_EQ(Shell_GetIdleCountdown(), 30.0f);
  // Scan, its end, the start of the checks, the start-up check: four frames.
  for (int frame = 0; frame < 4; ++frame) Send(SYM_startOfFrame, SYM_MainSel_Menu, 1.0f);
  EXPECT_EQ(Shell_GetIdleCountdown(), 30.0f);
  EXPECT_EQ(Shell_IsCardScanDone(), 1);  // no card: nothing to count
  // No card: the start-up check asks whether to go on without one.
  ASSERT_EQ(DMV_IsDialogOpen(), 1);
  EXPECT_EQ(Dialog_GetBox()->dialog, SYM_TradeVerify_Dialog);
  DMV_AbortDialog();
  host.Step(16);
  Send(SYM_startOfFrame, SYM_MainSel_Menu, 1.0f);
  EXPECT_EQ(Shell_GetIdleCountdown(), 29.0f);
  ASSERT_EQ(DMV_ShowDialog(SYM_Rosters_Validate_Dialog, SYM_dialog_choice, Record), 1);
  Send(SYM_startOfFrame, SYM_MainSel_Menu, 1.0f);
  Send(SYM_startOfFrame, SYM_MainSel_Menu, 1.0f);
  EXPECT_EQ(Shell_GetIdleCountdown(), 29.0f) << "it does not run while a box is up";
  DMV_AbortDialog();
  host.Step(16);
  ASSERT_EQ(DMV_IsNoDialogOpen(), 1);
  Send(SYM_startOfFrame, SYM_MainSel_Menu, 1.0f);
  Send(SYM_startOfFrame, SYM_MainSel_Menu, 1.0f);
  EXPECT_EQ(Shell_GetIdleCountdown(), 27.0f);
  // Moving the cursor starts the count again.
  Send(SYM_downButton, SYM_MainSel_Menu);
  EXPECT_EQ(Shell_GetIdleCountdown(), 30.0f);
}

TEST_F(ShellMenusTest, ARosterProblemAsksOnceAndFixAllFixesItAndEveryLaterOne) {
  Load(kBoxes);
  LoadClubs({7, 20});
  EXPECT_EQ(Shell_CheckRostersThenGoto(0, SYM_TeamSelect1_Menu), 0);
  EXPECT_EQ(DMV_IsDialogOpen(), 1);
  EXPECT_FALSE(Roster_IsMajorRosterValid(7)) << "without auto-fix nothing is fixed";
  char text[DIALOG_CUSTOM_TEXT] = {};
  DMV_GetDialogCallback()(4, 0, text);
  EXPECT_EQ(std::string(text).rfind("There is a problem with the ", 0), 0u) << text;
  EXPECT_NE(std::strstr(text, "' roster.  Would you like it to be automatically fixed?"), nullptr) << text;
  DMV_GetDialogCallback()(3, 2, nullptr);
  EXPECT_TRUE(Roster_IsMajorRosterValid(7));
  EXPECT_TRUE(Roster_IsMajorRosterValid(20));
  EXPECT_EQ(Shell_CheckRostersThenGoto(0, 0), 1);
}

TEST_F(ShellMenusTest, ChoiceOneFixesThatTeamAndChecksAgainWithoutAutoFix) {
  Load(kBoxes);
  LoadClubs({7, 20});
  ASSERT_EQ(Shell_CheckRostersThenGoto(0, 0), 0);
  DMV_GetDialogCallback()(3, 1, nullptr);
  EXPECT_TRUE(Roster_IsMajorRosterValid(7));
  EXPECT_FALSE(Roster_IsMajorRosterValid(20)) << "the next problem is asked about";
}

TEST_F(ShellMenusTest, TheTitleTakesTheAdvanceAndConsumesBothConfirms) {
  Send(SYM_startOfScreen, SYM_Title_Scrn);
  EXPECT_EQ(Reply(Send(SYM_advanceButton, SYM_Title_Scrn)), -1);
  EXPECT_EQ(Reply(Send(SYM_actionButton, SYM_Title_Scrn)), -1);
  // With the advance taken the idle countdown stops.
  Send(SYM_startOfFrame, SYM_Title_Scrn, 1.0f);
  EXPECT_EQ(Shell_GetIdleCountdown(), 30.0f);
}

TEST_F(ShellMenusTest, TheFirstPersonGamesAskThenSetTheRecordForTheirView) {
  Load(kBoxes);
  const struct {
    u16 button;
    u32 thirdPerson;
  } cases[] = {{SYM_FP_FirstPerson_Btn, 0}, {SYM_FP_ActionCam_Btn, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    u8* pregame = Pregame_GetSettings();
    WriteLE32(pregame + PREGAME_OFFSET_FIRST_PERSON, 0);
    WriteLE32(pregame + PREGAME_OFFSET_THIRD_FIELDING, 7);
    u8* home = pregame + PREGAME_OFFSET_OPTIONS + TEAMCONTROL_SIZE;
    WriteLE32(home + TEAMCONTROL_DIFFICULTY, 3);
    home[TEAMCONTROL_PITCH_SPEED] = 3;
    Send(SYM_advanceButton, SYM_FirstPerson_Menu, 0.0f, c.button);
    ASSERT_NE(DMV_GetDialogCallback(), nullptr) << "the box asks first";
    char text[DIALOG_CUSTOM_TEXT] = {};
    DMV_GetDialogCallback()(4, 0, text);
    EXPECT_STREQ(text, "Continuing will modify your user settings.  Do you wish to proceed?");
    DMV_GetDialogCallback()(3, 0, nullptr);
    EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_FIRST_PERSON), 0u) << "no: nothing changes";
    DMV_GetDialogCallback()(3, 1, nullptr);
    EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_FIRST_PERSON), 1u);
    EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_THIRD_FIELDING), c.thirdPerson);
    EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_THIRD_BATTING), c.thirdPerson);
    EXPECT_EQ(ReadLE32(home + TEAMCONTROL_DIFFICULTY), 0u);
    EXPECT_EQ(ReadLE32(home + TEAMCONTROL_SMART_THROW), 1u);
    EXPECT_EQ(home[TEAMCONTROL_PITCH_SPEED], 0);
    EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_AWAY_TEAM), 12u);
    EXPECT_EQ(ReadLE32(pregame + PREGAME_OFFSET_HOME_BALLPARK), 27u);
    EXPECT_EQ(pregame[PREGAME_OFFSET_GAME_MODE], PREGAME_GAME_MODE_EXHIBITION);
    DMV_AbortDialog();
    host.Step(16);
  }
  Send(SYM_BackButton, SYM_FirstPerson_Menu);
  EXPECT_EQ(ReadLE32(Pregame_GetSettings() + PREGAME_OFFSET_FIRST_PERSON), 0u);
}

// The controller pages reach their handler; any other menu the shell does
// not name is left alone, so a list page's body field is not answered with
// the credits' text.
TEST_F(ShellMenusTest, OnlyTheControllerPagesGoOnToTheControllerAndCreditsHandlers) {
  Send(SYM_startOfScreen, SYM_ControllerBatting_Menu);
  EXPECT_EQ(Shell_GetControllerRowCount(), 7);
  for (u16 menu : {SYM_TeamSelect1_Menu, SYM_BoxScore2_Menu, SYM_Exhibition_Rules_Menu})
    EXPECT_EQ(Send(SYM_stringDataRequest, menu, 0.0f, 0, SYM_StatsDisp_Field), nullptr) << menu;
}

}  // namespace
