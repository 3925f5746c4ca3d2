// The sportsmanship rules of online games: limits per offence, the pitch
// clocks, the delivery extension and the pause clock.
#include <cstdio>
#include <cstring>

#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "game/control.h"
#include "game/onfield.h"
#include "hud/hud_panels.h"
#include "hud/hud_pause.h"
#include "hud/hud_sportsmanship.h"
#include "hud_fixture.h"
#include "online/flow.h"
#include "online/menus/online_menu_state.h"
#include "online/online.h"
#include "online/online_dialogs.h"
#include "online/online_pause.h"
#include "online/session.h"

namespace {

// Sets up an online game with the local console, "alice", on side 0 and in the field. The tests
// drive the rules with events or time steps, then read the counters through R(), the pending flags
// in gHudPause and the side that holds the pause. An offence in the field is charged by
// FieldingTeam's side: 0 goes to the local counters, 1 to the remote ones.
class SportsmanshipTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    SetMode(HUD_MODE_ONLINE);
    HUD_ResetForfeitCounters();
    gHudPause = HudPauseWords{};
    Online_SetConnectionLost(0);
    // The two users: the signed-in "alice" on this console and the
    // opponent "user0" who challenged.
    std::strcpy(OnlineMenu_GetState()->signin_name, "alice");
    std::strcpy(OnlineMenu_GetState()->challenger_name, "user0");
    gAppDirector.current = APPDIR_MODE_GAME;
    gAppDirector.requested = 0;
    saved_ = FieldingTeam;
    fielding_ = GameTeam{};
    fielding_.side = 0;  // the local console's side
    FieldingTeam = &fielding_;
    homeIndex_ = Shell_GetGameSettings()->word[GAMESETTINGS_WORD_HOME_INDEX];
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_HOME_INDEX] = 1;
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM0_PAD] = 0;
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM1_PAD] = 1;
  }
  void TearDown() override {
    // FieldingTeam points into this fixture object, so it has to be put back before the object is
    // destroyed.
    FieldingTeam = saved_;
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_HOME_INDEX] = homeIndex_;
    Online_SetConnectionLost(0);
    OnlineMenu_GetState()->signin_name[0] = 0;
    OnlineMenu_GetState()->challenger_name[0] = 0;
    Online_Reset();
    Online_ResetFlow();
    SetMode(2);
    HudTest::TearDown();
  }
  static void Post(u8 code) {
    // The event carries nothing but its code, so the offender has to come from the game state, not
    // from the message.
    const EventMessage m{code, 0, 0};
    Sportsmanship_OnEvent(&m);
  }
  static const SportsmanshipRecord& R() { return Sportsmanship_GetRecord(); }
  GameTeam fielding_{};
  GameTeam* saved_ = nullptr;
  i32 homeIndex_ = 0;
};

// Code 49 is a pick-off. The fifth in an at-bat warns and the sixth penalises. The warning gives
// the pause to the offender and the penalty gives it to the other side, so the controller moves
// from 0 to 1 between the two.
TEST_F(SportsmanshipTest, PickOffsWarnAtTheLimitAndPenalisePastIt) {
  for (int i = 0; i < 4; ++i) Post(49);
  EXPECT_EQ(gHudPause.warningPending, 0);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), 0);
  Post(49);  // the fifth in the at-bat
  EXPECT_EQ(gHudPause.warningPending, 1);
  EXPECT_EQ(gHudPause.localSide, 1);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_PAUSE);
  EXPECT_EQ(HUD_GetPauseController(), 0) << "the offender's side";
  EXPECT_STREQ(Online_GetMessageBuffer(),
               "alice, if you pick off a player once more at bat, user0 will have the option of forcing you "
               "to forfeit.");
  Post(49);  // the sixth
  EXPECT_EQ(gHudPause.penaltyPending, 1);
  EXPECT_EQ(HUD_GetPauseController(), 1) << "the other player decides";
  EXPECT_EQ(R().local[SPORT_PICKOFFS_GAME], 6);
  EXPECT_EQ(R().remote[SPORT_PICKOFFS_GAME], 0) << "only the offender's counts";
  Post(4);  // a new batter clears the at-bat count only
  EXPECT_EQ(R().local[SPORT_PICKOFFS_AT_BAT], 0);
  EXPECT_EQ(R().local[SPORT_PICKOFFS_INNING], 6);
}

TEST_F(SportsmanshipTest, HitBattersCountByInningAndGame) {
  // With side 1 in the field the same events go to the remote counters, and the warning names
  // user0 as the offender.
  fielding_.side = 1;  // the opponent fields: the remote player offends
  Post(32);
  Post(32);
  EXPECT_EQ(gHudPause.warningPending, 0);
  Post(32);
  EXPECT_EQ(gHudPause.warningPending, 1) << "third in the inning";
  EXPECT_EQ(gHudPause.localSide, 0);
  EXPECT_EQ(HUD_GetPauseController(), 1);
  // Compares only the first 53 characters, up to the end of the second name, so the wording after
  // it is free to change.
  EXPECT_EQ(std::strncmp(Online_GetMessageBuffer(), "user0, if you bean one more batter this inning, alice", 53), 0);
  Post(3);  // the half-inning
  EXPECT_EQ(R().remote[SPORT_HIT_BATTERS_INNING], 0);
  EXPECT_EQ(R().remote[SPORT_HIT_BATTERS_GAME], 3);
  // Cleared by hand so that the next hit batter shows whether the warning is raised afresh. After
  // the half-inning that batter is the first of the inning but the fourth of the game.
  gHudPause.warningPending = 0;
  Post(32);
  EXPECT_EQ(gHudPause.warningPending, 0) << "the inning count started again";
  EXPECT_EQ(R().remote[SPORT_HIT_BATTERS_GAME], 4);
}

TEST_F(SportsmanshipTest, SelectionTimeOutsPickThePitchAndWarnAtTheTenth) {
  gGame.playState = PLAYSTATE_PITCH_SETUP;
  for (int i = 1; i <= 11; ++i) {
    fielding_.command = 0;
    // The 7 is a marker: the time-out has to overwrite it with 0, which a target left at 0
    // beforehand could not show.
    fielding_.commandTarget = 7;
    // Both flags are cleared on each pass, so a flag found set below was raised by that pass: the
    // tenth for the warning, the eleventh for the penalty.
    gHudPause.warningPending = gHudPause.penaltyPending = 0;
    // The selection clock starts at 9.0 s, so 9.5 s overruns it. The step then picks the pitch and
    // winds the clock back to 9.0 for the next pass.
    Sportsmanship_Step(9.5f);
    EXPECT_EQ(fielding_.command, FLDCMD_PITCH) << i;
    EXPECT_EQ(fielding_.commandTarget, 0) << i;
    EXPECT_FLOAT_EQ(R().selectionTime, 9.0f) << i;
    EXPECT_EQ(gHudPause.warningPending, i == 10 ? 1 : 0) << i;
    EXPECT_EQ(gHudPause.penaltyPending, i == 11 ? 1 : 0) << i;
  }
  // Below the limit of the clock nothing happens.
  fielding_.command = 0;
  // The clock was wound back to 9.0, so 8.0 s leaves 1.0 and the command stays as it was.
  Sportsmanship_Step(8.0f);
  EXPECT_EQ(fielding_.command, 0);
}

TEST_F(SportsmanshipTest, DeliveryTimeOutThrowsToTheZonesMiddleAndTheExtensionComesOncePerPitch) {
  gGame.playState = PLAYSTATE_PITCHER_SET;
  Sportsmanship_ExtendDeliveryTime();
  // The second call for the same pitch adds nothing: 9 + 5 = 14, not 19.
  Sportsmanship_ExtendDeliveryTime();
  EXPECT_FLOAT_EQ(R().deliveryTime, 14.0f) << "5 s once";
  Sportsmanship_Step(13.0f);
  EXPECT_EQ(fielding_.command, 0);
  fielding_.commandArgument2 = 3;
  // The step before left 14 - 13 = 1 s, so 1.5 s runs the clock out and forces the throw. The
  // argument's 3 is a marker that the forced throw must reset.
  Sportsmanship_Step(1.5f);
  EXPECT_EQ(fielding_.command, FLDCMD_METER_START);
  EXPECT_EQ(fielding_.commandArgument2, 0);
  f32 middle[3];
  const f32 centre[2] = {0.0f, 0.0f};
  // The expected aim point comes from the same zone conversion applied to the centre (0, 0), so
  // the test holds no world coordinates of its own.
  Team_ZoneToWorld(centre, middle, 0.0f, 0.0f, 1.0f);
  for (int k = 0; k < 3; ++k) EXPECT_FLOAT_EQ(fielding_.pitchAimPoint[k], middle[k]);
  EXPECT_EQ(R().local[SPORT_DELIVERY_TIMEOUTS], 1);
  Sportsmanship_ExtendDeliveryTime();
  EXPECT_FLOAT_EQ(R().deliveryTime, 14.0f) << "a new pitch may be extended again";
}

// The third disconnect warns and the fourth offers the forfeit. Neither raises the pause page's
// own flags; only the side holding the pause changes, from the offender's 1 to the other player's
// 0.
TEST_F(SportsmanshipTest, DisconnectsWarnThroughADialogAndThenOfferTheForfeit) {
  gHud.removedPort = 1;  // the opponent's controller
  Sportsmanship_CountDisconnect();
  Sportsmanship_CountDisconnect();
  EXPECT_EQ(gHudPause.disconnectWarningPending, 0);
  Sportsmanship_CountDisconnect();
  EXPECT_EQ(gHudPause.disconnectWarningPending, 1);
  EXPECT_EQ(gHudPause.warningPending, 0) << "no pause page of its own";
  EXPECT_EQ(HUD_GetPauseController(), 1) << "the offender";
  EXPECT_EQ(std::strncmp(Online_GetMessageBuffer(), "user0, if you disconnect your controller once more", 50), 0);
  Sportsmanship_CountDisconnect();
  EXPECT_EQ(HUD_GetPauseController(), 0) << "the other player may force the forfeit";
  EXPECT_EQ(gHudPause.penaltyPending, 0);
}

TEST_F(SportsmanshipTest, OnlyThePauseOwnersClockRunsAndNothingWhileTheLinkIsLost) {
  gGame.paused = 1;
  gGame.playState = PLAYSTATE_LANDED_FAIR;
  // The side holding the pause selects the clock that runs. Both begin at 300 s, so 100 s takes
  // the local one to 200 and leaves the remote one alone.
  HUD_SetPauseController(0);  // the local side's
  Sportsmanship_Step(100.0f);
  EXPECT_FLOAT_EQ(R().localPauseTime, 200.0f);
  EXPECT_FLOAT_EQ(R().remotePauseTime, 300.0f);
  // One of the match's own dialogs holds both clocks; another box does not.
  static const u8 kRecord[4] = {};
  *Dialog_GetBox() = DialogBox{};
  Dialog_GetBox()->record = kRecord;
  // The box's callback decides whether the clock is held: with this one 100 s changes nothing, and
  // with the one set below 10 s takes 200 to 190.
  Dialog_GetBox()->callback = OnlineDlg_GameEndWait;
  Sportsmanship_Step(100.0f);
  EXPECT_FLOAT_EQ(R().localPauseTime, 200.0f) << "held";
  Dialog_GetBox()->callback = DMV_CustomTextAnswer;
  Sportsmanship_Step(10.0f);
  EXPECT_FLOAT_EQ(R().localPauseTime, 190.0f) << "not held";
  *Dialog_GetBox() = DialogBox{};
  // Restores both clocks to 300 s but leaves the pause with the side that has it, so the next step
  // drains the local clock again.
  HUD_ResetForfeitCounters();
  Sportsmanship_Step(100.0f);
  Online_SetConnectionLost(1);
  Sportsmanship_Step(100.0f);
  EXPECT_FLOAT_EQ(R().localPauseTime, 200.0f) << "lost";
  Online_SetConnectionLost(0);
  // The lost link cost no time, so 200 s are left and 250 s overrun them. Running out hands the
  // pause to side 1.
  Sportsmanship_Step(250.0f);
  EXPECT_EQ(R().outOfPauseTimeHandled, 1);
  EXPECT_EQ(HUD_GetPauseController(), 1) << "the opponent answers";
  *Dialog_GetBox() = DialogBox{};
  // The remote player's clock is counted, never acted on here.
  HUD_ResetForfeitCounters();
  // Side 1 still holds the pause, so its clock drains: 300 - 400 = -100. It isn't stopped at zero,
  // and the handled flag stays clear.
  Sportsmanship_Step(400.0f);
  EXPECT_FLOAT_EQ(R().remotePauseTime, -100.0f);
  EXPECT_EQ(R().outOfPauseTimeHandled, 0);
  gGame.paused = 0;
}

// The settings, team-select and substitution screens' step: the pause
// clock on the exhibition rules page or while a dialog box is up for a
// pulled controller; the too-long notice's timer first.
TEST_F(SportsmanshipTest, TheScreensStepRunsThePauseClockOnTheRulesPageAndTimesTheNotice) {
  static FlashScreen screen;
  // A static object keeps its contents if the test runs again in the same process, so it is reset
  // by assignment.
  screen = FlashScreen{};
  Screen_SetCurrent(&screen);
  HUD_SetPauseController(0);  // the local side's
  static const u8 kRecord[4] = {};
  struct Case {
    const char* what;
    u16 menu;
    bool dialog;
    u8 removed;
    int lost;
    f32 left;  // the local pause time after a 10 s step
  };
  // The clock runs in two cases, 300 - 10 = 290: on the rules page, or with a box up while a
  // controller is pulled. A box alone is not enough, and a lost link stops the clock even on the
  // rules page.
  const Case cases[] = {
      {"the rules page", SYM_Exhibition_Rules_Menu, false, 0, 0, 290.0f},
      {"the rules page, the link lost", SYM_Exhibition_Rules_Menu, false, 0, 1, 300.0f},
      {"another page", SYM_TeamSelect1_Menu, false, 0, 0, 300.0f},
      {"a dialog box for a pulled controller", SYM_TeamSelect1_Menu, true, 1, 0, 290.0f},
      {"a dialog box, no controller pulled", SYM_TeamSelect1_Menu, true, 0, 0, 300.0f},
  };
  for (const Case& c : cases) {
    HUD_ResetForfeitCounters();
    screen.currentMenu = c.menu;
    *Dialog_GetBox() = DialogBox{};
    // For this step a box counts as up once it has a record; the record's contents are zeros.
    if (c.dialog) Dialog_GetBox()->record = kRecord;
    gHud.controllerRemoved = c.removed;
    Online_SetConnectionLost(c.lost);
    Sportsmanship_PauseScreenStep(10.0f);
    EXPECT_FLOAT_EQ(R().localPauseTime, c.left) << c.what;
  }
  Online_SetConnectionLost(0);
  gHud.controllerRemoved = 0;
  // The notice stays 4.0 s, then its box is asked to close; the clock
  // stands meanwhile.
  HUD_ResetForfeitCounters();
  screen.currentMenu = SYM_Exhibition_Rules_Menu;
  *Dialog_GetBox() = DialogBox{};
  Dialog_GetBox()->record = kRecord;
  Dialog_GetBox()->state = DIALOG_SHOWN;
  Sportsmanship_NoteTooLongNotice();
  // Four steps use up exactly 4.0 s and the box still stands. The close request comes on the fifth
  // step, and the pause clock loses nothing during these five.
  for (int i = 0; i < 4; ++i) Sportsmanship_PauseScreenStep(1.0f);
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_SHOWN) << "4.0 s have not run out";
  Sportsmanship_PauseScreenStep(1.0f);
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_CLOSE_REQUESTED);
  EXPECT_FLOAT_EQ(R().localPauseTime, 300.0f);
  Sportsmanship_PauseScreenStep(1.0f);
  EXPECT_FLOAT_EQ(R().localPauseTime, 299.0f) << "the clock runs again";
  *Dialog_GetBox() = DialogBox{};
  // The current screen is a global pointer, so it is cleared to keep later tests off this test's
  // screen.
  Screen_SetCurrent(nullptr);
}

}  // namespace
