// The team select and the choose-side pages, driven by screen messages as
// the front end's chain sends them: controller sides, first-person games,
// where the advance leads, the All-Star ballpark, uniform steps, unplugged
// controllers, the recorded assignment and the exhibition's rest.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../league/league_support.h"
#include "base/standin_log.h"
#include "core/appdir.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "frontend/shell.h"
#include "frontend/shell_pictures.h"
#include "game/game.h"
#include "input/pad.h"
#include "league/ratings.h"
#include "league/specialteams.h"
#include "league/teamdb.h"
#include "render/stadium.h"
#include "screens/screen_handlers.h"
#include "screens/situation.h"
#include "screens/teamselect.h"
#include "season/day_state.h"
#include "season/season_select.h"

namespace {

i32 Word(u32 offset) { return static_cast<i32>(ReadLE32(Pregame_GetSettings() + offset)); }
void SetWord(u32 offset, i32 value) { WriteLE32(Pregame_GetSettings() + offset, static_cast<u32>(value)); }

class TeamSelectTest : public LeagueTest {
 protected:
  void SetUp() override {
    LeagueTest::SetUp();
    LoadTables(SampleLeague());
    record_.assign(Shell_GetDefaultSettings(), Shell_GetDefaultSettings() + PREGAME_SIZE);
    Pregame_SetRecord(record_.data());
    stadiums_.assign(STATS_FILE_HEADER_SIZE + 30 * STADIUM_RECORD_SIZE, 0);
    WriteLE32(stadiums_.data() + STATS_FILE_COUNT_OFFSET, 30);
    ASSERT_EQ(Stadium_LoadDBFromMemory(stadiums_.data(), static_cast<u32>(stadiums_.size())), 1);
    Screen_SetCurrent(screen_.get());
    screen_->transitionBusy = 1;  // menu changes wait in the queue, where the tests read them
    gAppDirector.requested = 0;
    Season_SetScheduledGameStart(0);
    StandIn_ClearLog();
    Send(SYM_firstOfScreen);
    Send(SYM_startOfScreen);
  }
  void TearDown() override {
    Screen_SetCurrent(nullptr);
    Pregame_SetRecord(nullptr);
    Stadium_ForgetDB();
    LeagueTest::TearDown();
  }

  static void* Send(u16 kind, i32 controller = -1, u16 menu = SYM_TeamSelect1_Menu, u16 object = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu;
    m.object = object ? object : menu;
    m.argument = controller + 1;
    if (controller >= 0) Screen_SetActivePad(controller + 1);
    return TeamSelect_MenuHandler(m);
  }
  void Claim(i32 controller) { screen_->claimingPad = controller + 1; }
  static i32 Column(i32 c) { return TeamSelect_GetState()->column[c]; }
  u16 Queued() const { return screen_->queuedMenu; }
  static std::string Text(u16 object) {
    void* reply = Send(SYM_stringDataRequest, -1, SYM_TeamSelect1_Menu, object);
    return reply ? std::string(static_cast<const char*>(reply) + MOVIE_REPLY_TEXT_OFFSET) : std::string("(none)");
  }
  static i32 Reply(void* answer) { return answer == &Screen_GetIntReplyCell()->ref ? Screen_GetIntReplyCell()->value : 0; }

  std::vector<u8> record_;
  std::vector<u8> stadiums_;
  std::unique_ptr<FlashScreen> screen_ = std::make_unique<FlashScreen>();
};

TEST_F(TeamSelectTest, TwoControllersNeverHoldOneSide) {
  Send(SYM_leftButton, 0);
  EXPECT_EQ(Column(0), TEAMSELECT_COLUMN_AWAY);
  Send(SYM_leftButton, 1);  // away is held: controller 1 stays in the centre
  EXPECT_EQ(Column(1), TEAMSELECT_COLUMN_CENTRE);
  Send(SYM_rightButton, 0);  // 0 back to the centre, then 1 may take away
  Send(SYM_leftButton, 1);
  EXPECT_EQ(Column(1), TEAMSELECT_COLUMN_AWAY);
  Send(SYM_rightButton, 0);
  Send(SYM_rightButton, 0);  // home; no further right than home
  EXPECT_EQ(Column(0), TEAMSELECT_COLUMN_HOME);
  Send(SYM_rightButton, 2);
  EXPECT_EQ(Column(2), TEAMSELECT_COLUMN_CENTRE);
}

TEST_F(TeamSelectTest, FirstPersonModeLocksTheOthersInTheCentre) {
  SetWord(PREGAME_OFFSET_FIRST_PERSON, 1);
  Send(SYM_rightButton, 0);
  EXPECT_EQ(Column(0), TEAMSELECT_COLUMN_HOME);
  Send(SYM_leftButton, 1);
  EXPECT_EQ(Column(1), TEAMSELECT_COLUMN_CENTRE);
  Send(SYM_leftButton, 0);  // the side is given up: another may claim one
  Send(SYM_leftButton, 1);
  EXPECT_EQ(Column(1), TEAMSELECT_COLUMN_AWAY);
}

// Where the advance leads by the controllers on the sides and the mode.
TEST_F(TeamSelectTest, AdvanceLeadsByTheSidesTaken) {
  struct Case {
    const char* what;
    u8 mode;
    std::vector<std::pair<i32, u16>> moves;  // controller, button
    u16 menu;
    bool gameStarts;
  };
  const Case cases[] = {
      {"nobody: a computer game at once", 2, {}, 0, true},
      {"nobody in a career: the slow simulation", 7, {}, SYM_Franchise_SlowSim_Menu, false},
      {"one side: the one-team lineups", 2, {{0, SYM_leftButton}}, SYM_PreGameSub_Menu, false},
      {"both sides: the two-team lineups", 2, {{0, SYM_leftButton}, {1, SYM_rightButton}}, SYM_PreGameSub2_Menu,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = c.mode;
    Send(SYM_firstOfScreen);
    Send(SYM_startOfScreen);
    screen_->queuedMenu = 0;
    gAppDirector.requested = 0;
    i32 last = 0;
    for (const auto& [controller, button] : c.moves) {
      Send(button, controller);
      last = controller;
    }
    Claim(last);
    EXPECT_EQ(Reply(Send(SYM_advanceButton, last)), -1);
    EXPECT_EQ(Queued(), c.menu);
    EXPECT_EQ(gAppDirector.requested == APPDIR_MODE_PRE_GAMEINIT, c.gameStarts);
  }
}

TEST_F(TeamSelectTest, AdvanceRecordsControllersAndProfilesRestoresSlidersAndCommits) {
  Send(SYM_rightButton, 2);  // controller 2 to the home side
  TeamSelect_GetState()->profile[2] = 0;
  WriteLE16(Shell_GetBackupSettings() + PREGAME_OFFSET_SLIDERS + 6, 77);
  WriteLE16(Pregame_GetSettings() + PREGAME_OFFSET_SLIDERS + 6, 12);
  Claim(2);
  Send(SYM_advanceButton, 2);
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_CONTROLLER), PREGAME_NO_AWAY_CONTROLLER);
  EXPECT_EQ(Word(PREGAME_OFFSET_HOME_CONTROLLER), 2);
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_USER), -1);
  EXPECT_EQ(Word(PREGAME_OFFSET_HOME_USER), 0);
  EXPECT_EQ(ReadLE16(Pregame_GetSettings() + PREGAME_OFFSET_SLIDERS + 6), 77);
  EXPECT_EQ(Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM1_PAD], 2);
}

TEST_F(TeamSelectTest, AdvanceIsRefusedWhileTheActingControllerIsInTheCentre) {
  Send(SYM_leftButton, 0);
  Claim(0);
  Screen_SetActivePad(2);  // controller 1 in the centre acted last
  ScreenMessage m{};
  m.kind = SYM_advanceButton;
  m.menu = m.object = SYM_TeamSelect1_Menu;
  m.argument = 2;
  EXPECT_EQ(Reply(TeamSelect_MenuHandler(m)), -1);
  EXPECT_EQ(Queued(), 0);
  EXPECT_EQ(TeamSelect_GetState()->ready[0], 1);
}

TEST_F(TeamSelectTest, FinishedSituationIsRefusedWithItsPrompt) {
  // The bottom of the ninth with the home side ahead: the game is over.
  Situation_Begin(0, 0, 0, 9, 1, 0, 0, 0, 0, 5, 3, 0, 0, 0);
  ASSERT_EQ(Situation_IsGameOver(), 1);
  EXPECT_EQ(Reply(Send(SYM_advanceButton, 0)), -1);
  EXPECT_EQ(gAppDirector.requested, 0);
}

TEST_F(TeamSelectTest, AllStarHomeTeamTakesTheLeaguesBallparkAndTheParkFollowsTheHomeTeam) {
  Send(SYM_rightButton, 0);  // home side, team row
  SetWord(PREGAME_OFFSET_HOME_TEAM, 29);
  Send(SYM_rightTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_HOME_TEAM), 30) << "the All-Star sides can be chosen";
  EXPECT_EQ(Word(PREGAME_OFFSET_BALLPARK), 7) << "outside a franchise the first year's All-Star park";
  Send(SYM_rightTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_HOME_TEAM), 31);
  EXPECT_EQ(Word(PREGAME_OFFSET_BALLPARK), 7);
  SetWord(PREGAME_OFFSET_HOME_TEAM, 3);
  Send(SYM_rightTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_BALLPARK), Stadium_GetTeamStadiumIndex(4));
  // The ballpark row used: the park no longer follows.
  Send(SYM_downButton, 0);
  Send(SYM_downButton, 0);
  const i32 chosen = Word(PREGAME_OFFSET_BALLPARK);
  Send(SYM_rightTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_BALLPARK), (chosen + 1) % 30);
  Send(SYM_upButton, 0);
  Send(SYM_upButton, 0);
  Send(SYM_rightTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_BALLPARK), (chosen + 1) % 30);
}

TEST_F(TeamSelectTest, UniformStepsSkipMissingVariantsAndTeamChangesFallBack) {
  // Team 3 has the home and away uniforms only; team 2 has 0, 1, 2 and 4.
  Send(SYM_leftButton, 0);  // away side
  SetWord(PREGAME_OFFSET_AWAY_TEAM, 2);
  SetWord(PREGAME_OFFSET_AWAY_UNIFORM, 2);
  Send(SYM_downButton, 0);  // the uniform row
  Send(SYM_rightTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_UNIFORM), 4);
  Send(SYM_rightTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_UNIFORM), 0);
  Send(SYM_leftTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_UNIFORM), 4);
  // A team change to a club without variant 4 falls back to away, on
  // either side.
  Send(SYM_upButton, 0);
  Send(SYM_rightTrigger, 0);  // team 3
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_TEAM), 3);
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_UNIFORM), 1);
  Send(SYM_rightButton, 0);
  Send(SYM_rightButton, 0);  // home side
  SetWord(PREGAME_OFFSET_HOME_TEAM, 2);
  SetWord(PREGAME_OFFSET_HOME_UNIFORM, 4);
  Send(SYM_rightTrigger, 0);
  EXPECT_EQ(Word(PREGAME_OFFSET_HOME_UNIFORM), 1);
  // firstOfScreen: away to the away uniform, home to the home uniform.
  SetWord(PREGAME_OFFSET_AWAY_TEAM, 3);
  SetWord(PREGAME_OFFSET_AWAY_UNIFORM, 4);
  SetWord(PREGAME_OFFSET_HOME_TEAM, 3);
  SetWord(PREGAME_OFFSET_HOME_UNIFORM, 5);
  Send(SYM_firstOfScreen);
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_UNIFORM), 1);
  EXPECT_EQ(Word(PREGAME_OFFSET_HOME_UNIFORM), 0);
}

TEST_F(TeamSelectTest, UnpluggedControllerDropsToTheCentreAndLosesItsProfile) {
  Send(SYM_rightButton, 3);
  TeamSelect_GetState()->profile[3] = 2;
  ASSERT_EQ(Pad_IsConnected(3), 0);
  Send(SYM_filmLoopInfoRequest, -1, SYM_TeamSelect1_Menu, SYM_P4Controller_FLoop);
  EXPECT_EQ(Column(3), TEAMSELECT_COLUMN_CENTRE);
  EXPECT_EQ(TeamSelect_GetState()->profile[3], 0);
}

// The icon glides to its column's target: x by (d + 8) / 9 towards it,
// truncated; y by the distance within 6 pixels a frame.
TEST_F(TeamSelectTest, IconGlidesToItsColumn) {
  Pad_GetSlot(0)->flags |= PAD_FLAG_CONNECTED;
  TeamSelectState* st = TeamSelect_GetState();
  st->iconY[0] = -14;
  Send(SYM_rightButton, 0);  // home: target x 60
  const i32 xs[] = {7, 13, 19, 24, 28, 32, 36, 39, 42};
  const i32 ys[] = {-8, -2, 0, 0, 0, 0, 0, 0, 0};
  for (size_t k = 0; k < sizeof xs / sizeof xs[0]; ++k) {
    Send(SYM_filmLoopInfoRequest, -1, SYM_TeamSelect1_Menu, SYM_P1Controller_FLoop);
    EXPECT_EQ(st->iconX[0], xs[k]) << "frame " << k;
    EXPECT_EQ(st->iconY[0], ys[k]) << "frame " << k;
  }
  for (i32 k = 0; k < 40; ++k) Send(SYM_filmLoopInfoRequest, -1, SYM_TeamSelect1_Menu, SYM_P1Controller_FLoop);
  EXPECT_EQ(st->iconX[0], 60);
  Send(SYM_leftButton, 0);  // back to the centre: the glide mirrors
  Send(SYM_filmLoopInfoRequest, -1, SYM_TeamSelect1_Menu, SYM_P1Controller_FLoop);
  EXPECT_EQ(st->iconX[0], 53);
  Pad_GetSlot(0)->flags &= ~PAD_FLAG_CONNECTED;
}

TEST_F(TeamSelectTest, ExhibitionRestAdvancesTheRotationAndRestsTheMajorRoster) {
  const i32 team = Word(PREGAME_OFFSET_AWAY_TEAM);
  u8* record = TeamDB_GetTeam(team);
  ASSERT_NE(record, nullptr);
  struct Case {
    i8 next, size, expected;
  };
  for (const Case& c : {Case{2, 5, 3}, Case{5, 5, 1}, Case{0, 0, 1}}) {
    record[TR_NEXT_ROTATION] = static_cast<u8>(c.next);
    record[TR_ROTATION_SIZE] = static_cast<u8>(c.size);
    Exhibition_RestTeam(0);
    EXPECT_EQ(static_cast<i8>(record[TR_NEXT_ROTATION]), c.expected) << int(c.next) << "/" << int(c.size);
  }
  PlayerRecord* tired = nullptr;
  const StatQuery query[] = {
      {StatField_Id(StatField::TEAM), team}, {StatField_Id(StatField::ROSTER_STATUS), 0}, {QUERY_END, 0}};
  if (StatsSlot* s = StatsDB_NextMatch(nullptr, query, 0)) tired = StatsDB_SlotRecord(s);
  ASSERT_NE(tired, nullptr);
  PR_SetI8(tired, PR_INJURY_DAYS, 9);
  PR_SetI8(tired, PR_INJURY_KIND, 3);
  StatsDB_SetEnergy(tired, 0.25f);
  EXPECT_EQ(Exhibition_AfterGame(), SYM_MainSel_Menu);
  EXPECT_EQ(PR_GetI8(tired, PR_INJURY_DAYS), 0);
  EXPECT_EQ(PR_GetI8(tired, PR_INJURY_KIND), 0);
  EXPECT_FLOAT_EQ(StatsDB_GetEnergy(tired), 1.0f);
}

// A special team on a side: its name, label and icon index from its row of
// the team table, the icon texture the division's.
TEST_F(TeamSelectTest, SpecialTeamShowsItsNameAndIcon) {
  struct Case {
    i32 team;
    const char* name;
    const char* label;
    const char* icon;
  };
  //                 team  name             label            icon
  for (const Case& c : {Case{33, "AL West", "AL West", "ALWest_S"}, Case{42, "Pacific Select", "Pacific Select", "Select4_S"},
                        Case{30, "NL All-Stars", "NL", "National_S"}, Case{7, "Ironjacks", "Ironjacks", "Ironjacks_S"}}) {
    SetWord(PREGAME_OFFSET_HOME_TEAM, c.team);
    EXPECT_EQ(Text(SYM_TeamBName_Field), c.name) << c.team;
    EXPECT_EQ(Text(SYM_TeamBSelected_Field), c.label) << c.team;
    EXPECT_EQ(Reply(Send(SYM_intDataRequest, -1, SYM_TeamSelect1_Menu, SYM_HomeTeamLogo)), c.team);
    char icon[32];
    Shell_GetTeamIconName(c.team, icon, sizeof icon);
    EXPECT_STREQ(icon, c.icon) << c.team;
  }
}

// A special team's rotation steps like a club's; its players, back with
// their clubs after the game, are the ones its table names.
TEST_F(TeamSelectTest, ExhibitionRestOfASpecialTeamRestsThePlayersItsTableNames) {
  const StatQuery query[] = {{StatField_Id(StatField::TEAM), 7}, {StatField_Id(StatField::ROSTER_STATUS), 0}, {QUERY_END, 0}};
  StatsSlot* slot = StatsDB_NextMatch(nullptr, query, 0);
  ASSERT_NE(slot, nullptr);
  PlayerRecord* guest = StatsDB_SlotRecord(slot);
  std::vector<u8> table(STATS_FILE_HEADER_SIZE + SPECIAL_TEAM_ROW_SIZE, 0);
  WriteLE32(table.data() + STATS_FILE_COUNT_OFFSET, 1);
  WriteLE16(table.data() + STATS_FILE_HEADER_SIZE, static_cast<u16>(PR_GetI16(guest, PR_PLAYER_ID)));
  table[STATS_FILE_HEADER_SIZE + 2] = 33;
  ASSERT_EQ(SpecialTeams_LoadFromMemory(table.data(), static_cast<u32>(table.size())), 1u);
  SetWord(PREGAME_OFFSET_HOME_TEAM, 33);
  PR_SetI8(guest, PR_INJURY_DAYS, 4);
  StatsDB_SetEnergy(guest, 0.5f);
  u8* special = TeamDB_GetTeam(33);
  ASSERT_NE(special, nullptr);
  special[TR_NEXT_ROTATION] = 1;
  Exhibition_RestTeam(1);
  EXPECT_EQ(special[TR_NEXT_ROTATION], 2);
  EXPECT_EQ(PR_GetI8(guest, PR_INJURY_DAYS), 0);
  EXPECT_FLOAT_EQ(StatsDB_GetEnergy(guest), 1.0f);
  SpecialTeams_Forget();
}

TEST_F(TeamSelectTest, ChooseSidePagesReassignPadsInAPausedGame) {
  SetWord(PREGAME_OFFSET_AWAY_CONTROLLER, 0);
  SetWord(PREGAME_OFFSET_HOME_CONTROLLER, PREGAME_NO_HOME_CONTROLLER);
  Send(SYM_startOfScreen, -1, SYM_ChooseSide_Menu);
  EXPECT_EQ(Column(0), TEAMSELECT_COLUMN_AWAY);
  Send(SYM_rightButton, 0, SYM_ChooseSide_Menu);
  Send(SYM_rightButton, 0, SYM_ChooseSide_Menu);  // controller 0 takes the home side
  Send(SYM_leftButton, 1, SYM_ChooseSide_Menu);   // and 1 the away side
  EXPECT_EQ(Reply(Send(SYM_advanceButton, 1, SYM_ChooseSide_Menu)), -1);
  EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_CONTROLLER), 1);
  EXPECT_EQ(Word(PREGAME_OFFSET_HOME_CONTROLLER), 0);
  EXPECT_EQ(Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM0_PAD], 1);
  EXPECT_EQ(Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM1_PAD], 0);
  EXPECT_EQ(Queued(), SYM_HUD_Menu);
}

// The one person of a game moves his controller to the centre: both sides
// become the computer's, whether he leaves with advance (back to the game)
// or with Back (the runtime goes back to the pause menu).
TEST_F(TeamSelectTest, ChooseSideCentreHandsBothSidesToTheComputer) {
  struct Case {
    u16 button;
    i32 reply;   // -1 consumed, 0 the runtime's own move
    u16 queued;  // the menu the page asks for
  };
  const Case cases[] = {
      {SYM_advanceButton, -1, SYM_HUD_Menu},
      {SYM_BackButton, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.button == SYM_advanceButton ? "advance" : "back");
    screen_->queuedMenu = 0;
    SetWord(PREGAME_OFFSET_AWAY_CONTROLLER, 0);
    SetWord(PREGAME_OFFSET_HOME_CONTROLLER, PREGAME_NO_HOME_CONTROLLER);
    Shell_AssignPadsToSides();
    ASSERT_EQ(Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM0_CONTROL], 0);
    Send(SYM_startOfScreen, -1, SYM_ChooseSide_Menu);
    ASSERT_EQ(Column(0), TEAMSELECT_COLUMN_AWAY);
    Send(SYM_rightButton, 0, SYM_ChooseSide_Menu);
    EXPECT_EQ(Column(0), TEAMSELECT_COLUMN_CENTRE);
    EXPECT_EQ(Reply(Send(c.button, 0, SYM_ChooseSide_Menu)), c.reply);
    EXPECT_EQ(Word(PREGAME_OFFSET_AWAY_CONTROLLER), PREGAME_NO_AWAY_CONTROLLER);
    EXPECT_EQ(Word(PREGAME_OFFSET_HOME_CONTROLLER), PREGAME_NO_HOME_CONTROLLER);
    EXPECT_EQ(Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM0_CONTROL], 1);
    EXPECT_EQ(Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM1_CONTROL], 1);
    EXPECT_EQ(Queued(), c.queued);
  }
}

// The pause's page shows the game's teams' meters even when its game never
// passed the team select (a game resumed from the card): they glide one
// unit a frame from where they stood to the set-up's teams' ratings. The
// loading screen's page has no meters and leaves them.
TEST_F(TeamSelectTest, ChooseSideMetersGlideToTheGamesTeams) {
  struct Case {
    u16 menu;
    i32 frames;
    bool reached;  // the meters stand on the teams' ratings
  };
  const Case cases[] = {
      {SYM_ChooseSide_Menu, 1, false},
      {SYM_ChooseSide_Menu, 120, true},
      {SYM_Loading_ChooseSide_Menu, 120, false},
  };
  SetWord(PREGAME_OFFSET_AWAY_TEAM, 4);
  SetWord(PREGAME_OFFSET_HOME_TEAM, 11);
  const i32 teams[2] = {4, 11};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << Flash_GetSymbolName(nullptr, c.menu) << " " << c.frames);
    TeamSelectState* state = TeamSelect_GetState();
    state->hittingMeter[0] = state->hittingMeter[1] = state->pitchingMeter[0] = state->pitchingMeter[1] = 0;
    Send(SYM_startOfScreen, -1, c.menu);
    for (i32 f = 0; f < c.frames; ++f) Send(SYM_startOfFrame, -1, c.menu);
    for (i32 side = 0; side < 2; ++side) {
      const u8* team = TeamDB_GetTeam(teams[side]);
      const i32 hitting = static_cast<i8>(team[TR_HITTING_RATING]);
      const i32 pitching = static_cast<i8>(team[TR_PITCHING_RATING]);
      ASSERT_GT(hitting, 2);
      ASSERT_GT(pitching, 2);
      const i32 hittingWant = c.reached ? hitting : c.menu == SYM_ChooseSide_Menu ? c.frames : 0;
      const i32 pitchingWant = c.reached ? pitching : c.menu == SYM_ChooseSide_Menu ? c.frames : 0;
      EXPECT_EQ(state->hittingMeter[side], hittingWant) << side;
      EXPECT_EQ(state->pitchingMeter[side], pitchingWant) << side;
    }
  }
}

}  // namespace
