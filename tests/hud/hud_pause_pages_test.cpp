// The pause menus' handler: the items and their delay, the save and quit
// questions, the side options of the team set-up page, the connection
// wait and the online pause clock.
#include <string>
#include <vector>

#include "save/card.h"
#include "../league/league_support.h"
#include "anim/character.h"
#include "core/appdir.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/screen_host.h"
#include "frontend/settings_options.h"
#include "game/onfield.h"
#include "hud/hud_pause.h"
#include "hud/hud_sportsmanship.h"
#include "hud_fixture.h"
#include "online/flow.h"
#include "online/online.h"
#include "online/online_dialogs.h"
#include "online/session.h"
#include "online/online_pause.h"
#include "online/screens/online_screens.h"
#include "play/roles.h"
#include "screens/subscreen.h"

namespace {

// The message starts zeroed, so a field that isn't a parameter, such as reply, stays null until a
// test points it at something.
ScreenMessage Message(u16 kind, u16 object, u16 menu, i32 argument = 0) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu;
  m.argument = argument;
  return m;
}
// A null reply reads as 0, so an expected -1 proves both that the handler answered and what it
// answered. An expected 0 cannot tell "no reply" from "a reply of 0". The value comes from the
// shared reply cell and not through the pointer, so it is read right after the call.
i32 Int(void* reply) { return reply ? Screen_GetIntReplyCell()->value : 0; }
// The match link as the HUD reads it: lost (the opponent dropped), the
// online tick, and the session gone (idle) or still ready.
void SetLink(int lost, u32 tick, int gone) {
  Online_GetFlow()->opponent_dropped = static_cast<u8>(lost);
  OnlineDlg_GetState()->tick = tick;
  Online_TestSetState(gone ? ONLINE_IDLE : ONLINE_READY);
}

// Each test starts paused, with no mode requested, no input delay and a quiet link, so a mode
// request seen later was made by the call under test.
class PausePagesTest : public HudTest {
 protected:
  void SetUp() override {
    HudTest::SetUp();
    gHudPause = HudPauseWords{};
    gAppDirector.current = APPDIR_MODE_PAUSE;
    gAppDirector.requested = 0;
    gHudWords.pauseInputDelay = 0;
    OnlineDlg_ClearMatchFlags();
    SetLink(0, 0, 0);
  }
  void TearDown() override {
    SetLink(0, 0, 0);
    Online_Reset();
    // Some tests switch to HUD_MODE_ONLINE and leave it set; mode 2, an offline one, is put back
    // here for all of them.
    SetMode(2);
    HudTest::TearDown();
  }
  // The button goes in twice, as the message's object and as its argument.
  static void* Item(u16 menu, u16 button) {
    return HUD_PauseMenuHandler(Message(SYM_advanceButton, button, menu, button));
  }
  // Reads a 32-bit field of the pregame record. The fields that are one byte wide, such as the
  // cursor size and the batting aim, are read through the record pointer instead.
  static u32 Word(u32 offset) { return ReadLE32(Pregame_GetSettings() + offset); }
};

// During the delay both buttons still get the -1 reply, so they count as handled although nothing
// closes. With the delay at 0, Resume closes the pause from another of its pages.
TEST_F(PausePagesTest, TheDelaySwallowsBackAndItemsThenResumeCloses) {
  gHudWords.pauseInputDelay = 3;
  StandIn_ClearLog();
  // The dirty flag is this test's sign that a close took place, so it has to be clear before the
  // first button.
  SaveGame_ClearDirty();
  EXPECT_EQ(Int(HUD_PauseMenuHandler(Message(SYM_BackButton, 0, SYM_Pause2_Menu))), -1);
  EXPECT_EQ(Int(Item(SYM_Pause2_Menu, SYM_Pause_ResumeBtn)), -1);
  EXPECT_EQ(SaveGame_IsDirty(), 0) << "nothing closed during the delay";
  gHudWords.pauseInputDelay = 0;
  EXPECT_EQ(Int(Item(SYM_Pause3_Menu, SYM_Pause_ResumeBtn)), -1);
  EXPECT_EQ(SaveGame_IsDirty(), 1);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAME);
  // The same button under the HUD's own menu gets no reply, so the handler goes by the message's
  // menu as well as by the button.
  EXPECT_EQ(HUD_PauseMenuHandler(Message(SYM_advanceButton, 0, SYM_HUD_Menu, SYM_Pause_ResumeBtn)), nullptr)
      << "not a pause menu";
}

// Either condition alone is enough to refuse. Two outs in PITCH_SETUP pass, two outs with a fair
// ball landed are refused for the ball, and three outs in PITCHER_SET are refused for the outs
// although no ball is in play.
TEST_F(PausePagesTest, SavingIsRefusedWithTheBallInPlayOrThreeOuts) {
  struct Case {
    u8 state;
    i32 outs;
    bool refused;
  };
  for (const Case c : {Case{PLAYSTATE_PITCH_SETUP, 2, false}, Case{PLAYSTATE_LANDED_FAIR, 2, true},
                       Case{PLAYSTATE_PITCHER_SET, 3, true}}) {
    gGame.playState = c.state;
    gGame.outs = c.outs;
    // A reply means that the handler took the button itself, which is the refusal; null lets the
    // save go ahead.
    void* reply = Item(SYM_Pause2_Menu, SYM_Pause_SaveBtn);
    EXPECT_EQ(reply != nullptr, c.refused) << int(c.state) << " " << c.outs;
  }
  char text[256] = {};
  // With 4 as its first argument the answer function writes the dialog's text into the buffer, and
  // with 3 it receives the player's answer. The quit and reconnect dialogs are called the same
  // way.
  HUD_SaveDisabledAnswer(4, 0, text);
  EXPECT_STREQ(text, "Saving is disabled between innings and when the ball is in play.");
}

// A null reply leaves the button to the movie and -1 keeps it from the movie. Quit is therefore
// the movie's on Pause2 but the handler's on Pause4, where Replay and the substitutions go
// unanswered.
TEST_F(PausePagesTest, QuitIsLeftToTheMovieInGroupAOnlyAndTeamOptionsOnlyOffline) {
  EXPECT_EQ(Item(SYM_Pause2_Menu, SYM_Pause_QuitBtn), nullptr);
  EXPECT_EQ(Int(Item(SYM_Pause4_Menu, SYM_Pause_QuitBtn)), -1);
  EXPECT_EQ(Item(SYM_Pause2_Menu, SYM_Pause_TeamOptionsBtn), nullptr) << "the movie opens the options hub";
  EXPECT_EQ(Item(SYM_Pause4_Menu, SYM_Pause_ReplayBtn), nullptr);
  EXPECT_EQ(Item(SYM_Pause4_Menu, SYM_Pause_Subs_Btn), nullptr) << "group B has no substitutions";
  SetMode(HUD_MODE_ONLINE);
  // The button that got null on the offline page is swallowed on the online one, so the options
  // hub does not open there.
  EXPECT_EQ(Int(Item(SYM_Ps2Network_Pause2_Menu, SYM_Pause_TeamOptionsBtn)), -1);
  EXPECT_EQ(Int(HUD_PauseMenuHandler(Message(SYM_upButton, SYM_upButton, SYM_Ps2Network_Pause3_Menu))), -1)
      << "online the pads move nothing while no dialog is open";
}

// The second argument is the choice: 3 asks to simulate the rest and leave, 2 to save and then
// quit, 1 to quit at once. Choices 3 and 1 request GAMETOSHELL directly, while choice 2 raises a
// flag and depends on the same rule as the Save button.
TEST_F(PausePagesTest, TheQuitAnswers) {
  // Between pitches with one out saving is allowed, which the first save answer below needs in
  // order to raise its flag.
  gGame.playState = PLAYSTATE_PITCH_SETUP;
  gGame.outs = 1;
  StandIn_ClearLog();
  SaveGame_ClearDirty();
  HUD_QuitConfirmAnswer(3, 3, nullptr);
  EXPECT_EQ(gGame.outs, 1) << "without the simulation's data the rest is not simulated";
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL);
  // Cleared by hand so that the request left by choice 3 cannot be mistaken for one made by the
  // next answers.
  gAppDirector.requested = 0;
  HUD_QuitConfirmAnswer(3, 2, nullptr);
  EXPECT_EQ(HUD_TakeSaveAndQuitFlag(1), 1) << "save, then quit";
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  HUD_QuitConfirmAnswer(3, 2, nullptr);
  EXPECT_EQ(HUD_TakeSaveAndQuitFlag(1), 0) << "saving refused";
  // The request was last cleared before the first save answer, so 0 here covers both of them:
  // neither the accepted nor the refused save asks for the shell directly.
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), 0);
  HUD_QuitConfirmAnswer(3, 1, nullptr);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_GAMETOSHELL);
  gAppDirector.requested = 0;
  HUD_QuitConfirmAnswer(4, 1, nullptr);
  EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), 0) << "only an answer acts";
}

// The record holds one 84-byte options block per side, the away side's first and the home side's
// 84 bytes after it. Loading copies one block into the live option values and storing writes them
// back, so a byte at offset 15 of the away block is at 84 + 15 for the home side.
TEST_F(PausePagesTest, SideOptionsRoundTripPerSide) {
  u8* record = Pregame_GetSettings();
  // First person is switched off so that the loaded aim and the other values come straight from
  // the block; the last part of the test switches it on.
  WriteLE32(record + PREGAME_OFFSET_FIRST_PERSON, 0);
  WriteLE32(record + PREGAME_OFFSET_OPTIONS + 8, 1);       // away difficulty
  WriteLE32(record + PREGAME_OFFSET_OPTIONS + 84 + 8, 3);  // home difficulty
  record[PREGAME_OFFSET_OPTIONS + 15] = 0;                 // away cursor size
  record[PREGAME_OFFSET_OPTIONS + 84 + 15] = 3;
  HUD_LoadSideOptions(1);
  EXPECT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 3);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), 3);
  HUD_LoadSideOptions(0);
  EXPECT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 1);
  Options_SetValue(SETOPT_GAME_DIFFICULTY, 2);
  // Difficulty belongs to one side, but fatigue is a rule for the whole game. Storing side 0
  // therefore changes word 8 in the away block only, and word 36 in both blocks.
  Options_SetValue(SETOPT_PITCHER_FATIGUE, 1);
  HUD_StoreSideOptions(0);
  EXPECT_EQ(Word(PREGAME_OFFSET_OPTIONS + 8), 2u);
  EXPECT_EQ(Word(PREGAME_OFFSET_OPTIONS + 84 + 8), 3u) << "the other side keeps its own";
  EXPECT_EQ(Word(PREGAME_OFFSET_OPTIONS + 36), 1u);
  EXPECT_EQ(Word(PREGAME_OFFSET_OPTIONS + 84 + 36), 1u) << "fatigue goes into both blocks";
  // First person without third-person batting: the aim is timing only.
  record[PREGAME_OFFSET_OPTIONS + 60] = 1;
  // With first person on and third-person batting off the stored aim is overruled in both
  // directions: the block holds 1 but 2 is loaded, and the live value 0 is stored as 2.
  WriteLE32(record + PREGAME_OFFSET_FIRST_PERSON, 1);
  WriteLE32(record + PREGAME_OFFSET_THIRD_BATTING, 0);
  HUD_LoadSideOptions(0);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_AIM), 2);
  Options_SetValue(SETOPT_BATTING_AIM, 0);
  HUD_StoreSideOptions(0);
  EXPECT_EQ(record[PREGAME_OFFSET_OPTIONS + 60], 2);
  // The pregame record is reached through a global accessor and this fixture does not reset the
  // field, so the test puts it back itself.
  WriteLE32(record + PREGAME_OFFSET_FIRST_PERSON, 0);
}

// The page edits one set of live option values for two sides, so each change of side has to store
// the old side's values before it loads the new side's.
TEST_F(PausePagesTest, TheTeamSetUpPageSwitchesSidesWrapsPagesAndFollowsTheAim) {
  u8* record = Pregame_GetSettings();
  WriteLE32(record + PREGAME_OFFSET_FIRST_PERSON, 0);
  WriteLE32(record + PREGAME_OFFSET_OPTIONS + 8, 1);
  WriteLE32(record + PREGAME_OFFSET_OPTIONS + 84 + 8, 3);
  record[PREGAME_OFFSET_OPTIONS + 60] = 1;  // away: cursor aim
  record[PREGAME_OFFSET_OPTIONS + 15] = 0;  // very small
  record[PREGAME_OFFSET_OPTIONS + 84 + 60] = 0;
  // The page opens on the side that paused, here the away side, whose difficulty of 1 is the first
  // value checked.
  gHud.pauseSide = 0;
  const u16 page = SYM_TeamSetup_Menu;
  HUD_TeamSetupHandler(Message(SYM_firstOfScreen, page, page));
  EXPECT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 1);
  Options_SetValue(SETOPT_GAME_DIFFICULTY, 2);
  // The away side's difficulty was just changed from 1 to 2. The switch writes that 2 into the
  // away block and then loads the home side's 3; in the opposite order the 3 would overwrite the
  // edit before it was stored.
  EXPECT_EQ(Int(HUD_TeamSetupHandler(Message(SYM_XButton, 0, page))), -1);
  EXPECT_EQ(gHud.settingsSide, 1);
  EXPECT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 3) << "the home side's own";
  EXPECT_EQ(Word(PREGAME_OFFSET_OPTIONS + 8), 2u) << "the away side's change kept";
  // A second press returns to the away side, and the 2 that comes back shows that the edit was
  // read from the block again.
  HUD_TeamSetupHandler(Message(SYM_XButton, 0, page));
  EXPECT_EQ(Options_GetValue(SETOPT_GAME_DIFFICULTY), 2);
  // Pages: right wraps from 2 to 0, left from 0 to 2.
  auto Title = [&] {
    return std::string(Screen_ReadTextReply(
        HUD_TeamSetupHandler(Message(SYM_stringDataRequest, SYM_TeamSetupOption_Field, page)), ""));
  };
  EXPECT_EQ(Title(), "Setup");
  // Setup is page 0, Gameplay 1 and Controls 2. Left from 0 gives 2, right from 2 gives 0, and one
  // more right gives 1.
  HUD_TeamSetupHandler(Message(SYM_leftTrigger, 0, page));
  EXPECT_EQ(Title(), "Controls");
  HUD_TeamSetupHandler(Message(SYM_rightTrigger, 0, page));
  EXPECT_EQ(Title(), "Setup");
  HUD_TeamSetupHandler(Message(SYM_rightTrigger, 0, page));
  EXPECT_EQ(Title(), "Gameplay");
  // The cursor size: "N/A" once the aim is not the cursor, back to the
  // size after the last one when it is again (Large after Very Small).
  Options_SetValue(SETOPT_BATTING_AIM, 0);
  // The handler notices the new aim on the next left or right press. It replies -1 when it had to
  // adjust another option and null when there was nothing to adjust.
  EXPECT_EQ(Int(HUD_TeamSetupHandler(Message(SYM_rightButton, 0, page))), -1);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), 4);
  // The aim is the cursor again, so the press that follows replaces the 4 for "N/A" with a real
  // size, 2. A further press changes nothing and gets no reply.
  Options_SetValue(SETOPT_BATTING_AIM, 1);
  EXPECT_EQ(Int(HUD_TeamSetupHandler(Message(SYM_leftButton, 0, page))), -1);
  EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), 2) << "medium after N/A";
  EXPECT_EQ(HUD_TeamSetupHandler(Message(SYM_leftButton, 0, page)), nullptr) << "nothing to follow";
  // The difficulty preset once per change (Rookie turns the pitch cursor on).
  Options_SetValue(SETOPT_GAME_DIFFICULTY, 0);
  // The cursor is switched off first, so the 1 seen after the press can only come from the preset.
  Options_SetValue(SETOPT_PITCH_CURSOR, 0);
  HUD_TeamSetupHandler(Message(SYM_rightButton, 0, page));
  EXPECT_EQ(Options_GetValue(SETOPT_PITCH_CURSOR), 1);
  // The player may override what the preset chose. The difficulty is still 0, so the next press
  // must leave the cursor at 0; applying the preset on each press would undo the player's choice.
  Options_SetValue(SETOPT_PITCH_CURSOR, 0);
  HUD_TeamSetupHandler(Message(SYM_rightButton, 0, page));
  EXPECT_EQ(Options_GetValue(SETOPT_PITCH_CURSOR), 0) << "not again without a change";
}

// The wait runs one step per frame message and lasts at least 15 frames. The case with the
// connection gone ends on frame 15 although the link is gone from the first counted frame, and the
// case without either cause runs 110 frames longer.
TEST_F(PausePagesTest, TheConnectionWaitGivesUpByTickGoneOrBudget) {
  SetMode(HUD_MODE_ONLINE);
  struct Case {
    const char* what;
    // With a step of 4 the tick is 60 past its start by frame 15. With a step of 1 it is 31 past
    // its start on frame 31 and the wait still runs to frame 125, so the lead of 31 is not
    // measured from the tick at which the wait began.
    u32 tickStep;  // the link's tick added per frame
    int gone;
    int frames;    // frames until the wait is done
  };
  const Case cases[] = {
      {"the link's tick runs 31 ahead", 4, 0, 15},
      {"the connection is gone", 1, 1, 15},
      {"the step budget runs out", 1, 0, 15 + 110},
  };
  for (const Case& c : cases) {
    HUD_ResetConnectionWait();
    u32 tick = 100;
    OnlineDlg_ClearMatchFlags();
    // The category decides the choice made when the wait ends: for a ranked match drop_choice must
    // become 1.
    Online_GetLobbySelectScreen()->category = 1;  // a Rookie lobby's match: ranked
    SetLink(1, tick, 0);
    SaveGame_ClearDirty();
    const ScreenMessage frame = Message(SYM_startOfFrame, 0, SYM_Pause_ControllerPulled_Menu);
    // This first frame only starts the wait. It is not counted in n, and the tick is still at its
    // starting value.
    HUD_PauseMenuHandler(frame);
    EXPECT_EQ(HUD_GetConnectionWaitState(), 1) << c.what;
    int n = 0;
    // The limit of 400 lies well above the longest case of 125 frames, so a wait that never ends
    // fails the count below instead of hanging the test.
    while (HUD_GetConnectionWaitState() == 1 && n < 400) {
      tick += c.tickStep;
      SetLink(1, tick, c.gone);
      HUD_PauseMenuHandler(frame);
      ++n;
    }
    EXPECT_EQ(n, c.frames) << c.what;
    EXPECT_EQ(OnlineDlg_IsDropPending(), 1) << c.what << ": the dropped notice";
    EXPECT_EQ(OnlineDlg_GetState()->drop_accounted, 1) << c.what;
    EXPECT_EQ(OnlineDlg_GetState()->drop_choice, 1) << c.what << ": a ranked match uploads its records";
    *Dialog_GetBox() = DialogBox{};
    // The connection is marked lost only in the case where the session is gone. Giving up by the
    // tick or by the budget leaves the mark clear.
    EXPECT_EQ(Online_IsConnectionLost(), c.gone) << c.what;
    // The dialog box has been emptied by hand, as if the notice were over, and the next frame
    // takes the wait back to state 0.
    HUD_PauseMenuHandler(frame);
    EXPECT_EQ(HUD_GetConnectionWaitState(), 0) << c.what << ": ready again";
  }
  // The lost mark and the lobby category are shared state that this test changed, so they are
  // cleared for the tests that follow.
  Online_SetConnectionLost(0);
  Online_GetLobbySelectScreen()->category = 0;
}

// The clock shows what is left of 300 seconds: 235 spent leave 65, shown as "1 : 05", and 60 spent
// leave 240, shown as "4 : 00". With 500 spent it stops at zero and does not go negative.
TEST_F(PausePagesTest, ThePauseClockShowsMinutesAndSeconds) {
  char text[16];
  HUD_FormatPauseTimer(text, sizeof text);
  EXPECT_STREQ(text, "") << "offline";
  SetMode(HUD_MODE_ONLINE);
  gGame.paused = 1;
  const i32 homeIndex = Shell_GetGameSettings()->word[GAMESETTINGS_WORD_HOME_INDEX];
  // With the home side in the second entry, the first entry is the away side's. Its pad 0 is then
  // the local side's, which makes controller 0 below the local player's.
  Shell_GetGameSettings()->word[GAMESETTINGS_WORD_HOME_INDEX] = 1;
  Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM0_PAD] = 0;
  HUD_SetPauseController(0);  // the local side's
  struct Case {
    f32 spent;
    const char* text;
  };
  for (const Case c : {Case{235.0f, "1 : 05"}, Case{60.0f, "4 : 00"}, Case{500.0f, "0 : 00"}}) {
    // Spent time adds up over steps, so without this reset the second case would start with the
    // 235 seconds of the first.
    HUD_ResetForfeitCounters();
    Sportsmanship_Step(c.spent);
    HUD_SetPauseController(0);  // taken back from the opponent once the time ran out
    HUD_FormatPauseTimer(text, sizeof text);
    EXPECT_STREQ(text, c.text) << c.spent;
  }
  gGame.paused = 0;
  HUD_ResetForfeitCounters();
  Shell_GetGameSettings()->word[GAMESETTINGS_WORD_HOME_INDEX] = homeIndex;
}

}  // namespace

// ---- Pages and the forced change over a small league ----

namespace {

constexpr i32 MOUND_PITCHER_ID = 1;
constexpr i32 SHORTSTOP_ID = 2;
constexpr i32 RELIEVER_ID = 3;
constexpr i32 FIRST_HITTER_ID = 10;  // the visitors' nine: ids 10-18

// The home side fields; its team control, the screen the pause goes
// to (a transition runs, so a new menu is queued where the test can read
// it) and a league of a pitcher, a shortstop, a reliever and nine hitters.
class PauseLineupTest : public PausePagesTest {
 protected:
  void SetUp() override {
    PausePagesTest::SetUp();
    // Any league left by an earlier test is dropped before this one is built, so ids are looked up
    // only among the players added here.
    StatsDB_ForgetForTests();
    StatsDB_ResetState();
    PlayerTable t;
    PR_SetI8(&t.Add(MOUND_PITCHER_ID, 1, 7), PR_CONFIDENCE, 40);
    t.Add(SHORTSTOP_ID, 6, 7);
    t.Add(RELIEVER_ID, 1, 7);
    // Confidence falls by 10 from hitter to hitter, from 0 for id 10 to -80 for id 18, so a meter
    // that shows the wrong hitter also shows a wrong value. The positions run from 2 to 9 and the
    // ninth hitter gets 2 again.
    for (i32 i = 0; i < 9; ++i) PR_SetI8(&t.Add(FIRST_HITTER_ID + i, 2 + i % 8, 3), PR_CONFIDENCE, -10 * i);
    players_ = t.Bytes();
    StatsDB_LoadLeagueFromMemory(players_.data(), static_cast<u32>(players_.size()));
    Lineup_SetPlayerAtPosition(1, LINEUP_POSITION_PITCHER, StatsDB_FindPlayerById(MOUND_PITCHER_ID));
    for (i32 order = 0; order < 9; ++order) {
      // The hitter with index 0 takes slot 1 and batting order 1. The stored order counts from 1
      // because 0 means that the player does not bat, which the designated hitter tests use for
      // the pitcher.
      LineupSlot& slot = Lineup_GetState()->sides[0].slots[order + 1];
      slot.player = Lineup_RefOf(StatsDB_FindPlayerById(FIRST_HITTER_ID + order));
      slot.battingOrder = static_cast<u32>(order + 1);
    }
    gHud.battingSide = 0;
    gHud.fieldingSide = 1;
    // The global team and the current screen are pointed at members of this fixture. The old
    // pointers are kept, because the members are destroyed with the test while the globals live
    // on.
    savedFielding_ = FieldingTeam;
    fielding_.control = &control_;
    FieldingTeam = &fielding_;
    savedScreen_ = Screen_GetCurrent();
    screen_.transitionBusy = 1;
    Screen_SetCurrent(&screen_);
    // The home side's pad is 2, different from the controller 0 that the tests set beforehand, so
    // a pause handed to the fielding side can be recognised.
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM1_PAD] = 2;
  }
  void TearDown() override {
    Screen_SetCurrent(savedScreen_);
    FieldingTeam = savedFielding_;
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN, 0);
    StatsDB_ForgetForTests();  // the league lived in this test's vector
    PausePagesTest::TearDown();
  }

  // The loaded league refers to these bytes and does not own a copy, so the vector must stay alive
  // and unchanged in size until TearDown has made the database forget it.
  std::vector<u8> players_;
  TeamControl control_{};
  GameTeam fielding_{};
  GameTeam* savedFielding_ = nullptr;
  FlashScreen screen_{};
  FlashScreen* savedScreen_ = nullptr;
};

// Two conditions must hold together: a person controls the fielding side, and the player at the
// pitcher's position is no pitcher. The active bullpen setting then only picks the page,
// BullPen_Menu with it and BullPen3_Menu without.
TEST_F(PauseLineupTest, AUserSideWithNoPitcherOnTheMoundIsSentToTheBullpen) {
  struct Case {
    const char* what;
    u8 control;  // the fielding team's control byte (0 a person)
    i32 mound;   // who stands at the pitcher's position
    u32 activeBullpen;
    u16 menu;  // the pause page, 0 when the game goes on
  };
  const Case cases[] = {
      {"shortstop pitching, active bullpen", 0, SHORTSTOP_ID, 1, SYM_BullPen_Menu},
      {"shortstop pitching, no warming", 0, SHORTSTOP_ID, 0, SYM_BullPen3_Menu},
      {"the computer's side", 1, SHORTSTOP_ID, 1, 0},
      {"a pitcher on the mound", 0, MOUND_PITCHER_ID, 1, 0},
  };
  for (const Case& c : cases) {
    control_.bytes[TEAMCONTROL_CONTROL] = c.control;
    Lineup_SetPlayerAtPosition(1, LINEUP_POSITION_PITCHER, StatsDB_FindPlayerById(c.mound));
    WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN, c.activeBullpen);
    screen_.queuedMenu = 0;
    gGame.paused = 0;
    gAppDirector.requested = 0;
    HUD_SetPauseController(0);
    gSubstState = SubstitutionState{};
    // The value 9 is neither side 0 nor side 1, so the cases that must do nothing can tell an
    // untouched state from one opened for a real side.
    gSubstState.side = 9;  // no side opened
    HUD_OpenForcedPitchingChange();
    EXPECT_EQ(screen_.queuedMenu, c.menu) << c.what;
    if (c.menu) {
      EXPECT_EQ(gSubstState.side, 1) << "the fielding side's substitutions: " << c.what;
      EXPECT_EQ(gGame.paused, 1) << c.what;
      EXPECT_EQ(AppDir_GetRequestedMode(&gAppDirector), APPDIR_MODE_PAUSE) << c.what;
      EXPECT_EQ(HUD_GetPauseController(), 2) << "the fielding side's pad: " << c.what;
    } else {
      EXPECT_EQ(gSubstState.side, 9) << c.what;
      EXPECT_EQ(gGame.paused, 0) << c.what;
      EXPECT_EQ(HUD_GetPauseController(), 0) << c.what;
    }
  }
}

TEST_F(PauseLineupTest, TheConfidencePageAnswersTheTenthMeterOnlyWithADesignatedHitter) {
  FlashObjectRef clip{};
  // The handler answers for a meter by returning the reply object it was given, so comparing with
  // the address of clip tells an answer from null.
  auto Meter = [&](u16 meter) {
    ScreenMessage m = Message(SYM_filmLoopInfoRequest, meter, SYM_ConfidenceMeter_Menu);
    m.reply = &clip;
    return HUD_PauseMenuHandler(m);
  };
  HUD_PauseMenuHandler(Message(SYM_startOfScreen, SYM_ConfidenceMeter_Menu, SYM_ConfidenceMeter_Menu));
  // Counting from the first symbol to the ninth relies on their ids being consecutive.
  for (u16 meter = SYM_ConfidenceMeter_1; meter <= SYM_ConfidenceMeter_9; ++meter)
    EXPECT_EQ(Meter(meter), &clip) << "the batting side's hitter " << meter;
  // With a batting order of 9 the pitcher hits for himself and no designated hitter is in use.
  // Setting the order to 0 below turns that round, and only then does the tenth meter belong to
  // the page.
  Lineup_GetState()->sides[0].slots[LINEUP_POSITION_PITCHER].battingOrder = 9;  // the pitcher bats
  ASSERT_EQ(Lineup_IsDesignatedHitterUsed(), 0);
  EXPECT_EQ(Meter(SYM_ConfidenceMeter_10), nullptr) << "no designated hitter: the tenth meter is the movie's";
  Lineup_GetState()->sides[0].slots[LINEUP_POSITION_PITCHER].battingOrder = 0;
  ASSERT_EQ(Lineup_IsDesignatedHitterUsed(), 1);
  // The trigger turns the page from the visitors to the home side. That side has a pitcher but no
  // hitters here, so the tenth meter is answered and the first is not.
  HUD_PauseMenuHandler(Message(SYM_rightTrigger, SYM_ConfidenceMeter_Menu, SYM_ConfidenceMeter_Menu));
  EXPECT_EQ(Meter(SYM_ConfidenceMeter_10), &clip) << "the fielding side's pitcher after the trigger";
  EXPECT_EQ(Meter(SYM_ConfidenceMeter_1), nullptr) << "the home side has no batting order here";
  EXPECT_EQ(Meter(SYM_ConMeter_Top), nullptr) << "not a meter of the page";
}

// A batting side with a bench hitter gets the page with runners or the one without, depending on
// the bases. With nobody on the bench, or in the field, it is Substitutions3_Menu in both cases.
TEST_F(PauseLineupTest, SubstitutionsOpenByThePauseSidesPlaceInTheInning) {
  // The visitors bat; the shortstop sits on a bench when his game side is
  // that side's.
  struct Case {
    const char* what;
    i32 pauseSide;
    i32 control;          // the pause side's control entry
    i8 shortstopSide;     // his game side (-1 none)
    bool runnerOnFirst;
    u16 menu;             // 0: nothing opens
  };
  const Case cases[] = {
      {"batting, a bench hitter, a runner on", 0, 0, 0, true, SYM_Substitutions_Menu},
      {"batting, a bench hitter, bases empty", 0, 0, 0, false, SYM_Substitutions2_Menu},
      {"batting, nobody on the bench", 0, 0, -1, true, SYM_Substitutions3_Menu},
      {"fielding", 1, 0, 1, true, SYM_Substitutions3_Menu},
      {"a side whose control entry is 1", 0, 1, 0, true, 0},
  };
  CharBody body{};
  body.active = 1;
  // An action state other than 0 makes him count as a runner on the field; the lineup page test
  // shows that a runner in state 0 is ignored.
  body.actionState = 1;
  Player runner{};
  runner.character = &body;
  GameSettings* settings = Shell_GetGameSettings();
  for (const Case& c : cases) {
    FieldSlot_ClearAll();
    if (c.runnerOnFirst) FieldSlot_SetPlayer(FIELDSLOT_RUNNER_FIRST, &runner);
    PR_SetI8(StatsDB_FindPlayerById(SHORTSTOP_ID), PR_GAME_SIDE, c.shortstopSide);
    // Both control words are cleared first and only the pause side's is then set, so the 1 of one
    // case cannot remain on the other side in the next.
    settings->word[GAMESETTINGS_WORD_TEAM0_CONTROL] = 0;
    settings->word[GAMESETTINGS_WORD_TEAM1_CONTROL] = 0;
    settings->word[c.pauseSide ? GAMESETTINGS_WORD_TEAM1_CONTROL : GAMESETTINGS_WORD_TEAM0_CONTROL] = c.control;
    gHud.pauseSide = c.pauseSide;
    screen_.queuedMenu = 0;
    // The button counts as handled in each case, even when no page opens, so only the queued menu
    // shows whether the side was let in.
    EXPECT_EQ(Int(Item(SYM_Pause2_Menu, SYM_Pause_Subs_Btn)), -1) << c.what;
    EXPECT_EQ(screen_.queuedMenu, c.menu) << c.what;
  }
  FieldSlot_ClearAll();
  settings->word[GAMESETTINGS_WORD_TEAM0_CONTROL] = 0;
  settings->word[GAMESETTINGS_WORD_TEAM1_CONTROL] = 0;
  gHud.pauseSide = 0;
}

TEST_F(PauseLineupTest, TheConfidenceMetersShowEachBattersConfidenceAsTheirFrame) {
  // Ten stopped meter clips of 201 frames, as the overlay has them.
  std::string source = "movie ATTRACT\nshape Box 0 0 10 10\nclip Meter\n  frame\n    place 1 Box\n    script stop\n";
  // One frame is written above and this loop adds 200, which makes 201: one for each confidence
  // from -100 to 100.
  for (int frame = 2; frame <= 201; ++frame) source += "  frame\n";
  source += "end\nroot\n  frame\n";
  for (int k = 1; k <= 10; ++k)
    source += "    place " + std::to_string(k) + " Meter name=ConfidenceMeter_" + std::to_string(k) + "\n";
  source += "end\n";
  TestHost host;
  host.RequestSource(source);
  FlashObjectRef probe;
  // The tenth meter is placed last, so waiting for it covers the other nine. The limit of 20 steps
  // ends the wait if the movie never shows it.
  for (int i = 0; i < 20 && !Flash_FindObjectById(&probe, SYM_ConfidenceMeter_10); ++i) host.Step();
  ASSERT_NE(Flash_FindObjectById(&probe, SYM_ConfidenceMeter_10), nullptr);
  // The frame a meter shows after the page has answered for it; 0 unanswered.
  auto Frame = [](u16 meter) {
    FlashObjectRef ref;
    if (!Flash_FindObjectById(&ref, meter)) return -1;
    ScreenMessage m = Message(SYM_filmLoopInfoRequest, meter, SYM_ConfidenceMeter_Menu);
    m.reply = &ref;
    if (!HUD_PauseMenuHandler(m)) return 0;
    // The page only sets the clip's frame; the sprite has to be advanced once before its current
    // frame can be read back.
    Flash_AdvanceSprite(ref.place->child);
    return static_cast<int>(Flash_GetClipFrame(&ref));
  };
  HUD_PauseMenuHandler(Message(SYM_startOfScreen, SYM_ConfidenceMeter_Menu, SYM_ConfidenceMeter_Menu));
  // The visitors' hitter at order i has confidence -10 i; the home pitcher 40.
  for (int order = 0; order < 9; ++order)
    EXPECT_EQ(Frame(static_cast<u16>(SYM_ConfidenceMeter_1 + order)), -10 * order + 101) << order;
  PR_SetI8(StatsDB_FindPlayerById(FIRST_HITTER_ID), PR_CONFIDENCE, 100);
  PR_SetI8(StatsDB_FindPlayerById(FIRST_HITTER_ID + 8), PR_CONFIDENCE, -100);
  EXPECT_EQ(Frame(SYM_ConfidenceMeter_1), 201) << "the most confident: the last frame";
  EXPECT_EQ(Frame(SYM_ConfidenceMeter_9), 1) << "the least: the first";
  Lineup_GetState()->sides[0].slots[LINEUP_POSITION_PITCHER].battingOrder = 0;  // a designated hitter
  ASSERT_EQ(Lineup_IsDesignatedHitterUsed(), 1);
  // The left trigger also leads from the batting side to the home side, since there are only two
  // to switch between.
  HUD_PauseMenuHandler(Message(SYM_leftTrigger, SYM_ConfidenceMeter_Menu, SYM_ConfidenceMeter_Menu));
  EXPECT_EQ(Frame(SYM_ConfidenceMeter_10), 40 + 101) << "the home side's pitcher";
}

// An image of 0 to 2 marks a runner by his base and 3 marks the batter, and the marks come in
// batting order. In the first case the runner on third has order 0 and comes at 140, the runner on
// first has order 2 and comes at 140 + 2 * 22 = 184, and the batter has order 4 and comes at 228.
TEST_F(PauseLineupTest, TheLineupsMarkTheBatterAndTheRunnersByBase) {
  // The visitors bat; their nine are ids 10-18 in batting orders 0-8.
  struct Runner {
    i32 base;   // 0 first .. 2 third
    i32 order;  // whose batting order stands there
    u8 state;   // his action state (0: off the field)
  };
  struct Mark {
    i32 image;
    f32 y;
    bool operator==(const Mark& o) const { return image == o.image && y == o.y; }
  };
  struct Case {
    const char* what;
    i32 batter;
    std::vector<Runner> runners;
    std::vector<Mark> marks;  // the object starts at y = 140, rows 22 apart
  };
  const Case cases[] = {
      {"first and third taken", 4, {{0, 2, 1}, {2, 0, 1}}, {{2, 140.0f}, {0, 184.0f}, {3, 228.0f}}},
      {"last batter up, a runner gone from first", 8, {{0, 1, 0}, {1, 7, 1}}, {{1, 294.0f}, {3, 316.0f}}},
      {"bases empty", 0, {}, {{3, 140.0f}}},
  };
  GameTeam visitors{};
  GameTeam* const savedVisitors = VisitorTeam;
  // The page reads the current batter from this team, so a local one stands in for it until the
  // pointer is put back at the end.
  VisitorTeam = &visitors;
  PlayerBaserunner part{};
  CharBody bodies[3]{};
  Player runners[3]{};
  // The walk's ask-again loop over the page's marker object.
  auto Walk = [] {
    FlashDrawState state;
    Flash_RootDrawState(&state);
    state.matrix.m[7] = 140.0f;
    FlashRtcObject object{0, 0, 0, 0, 0xBABA, nullptr, &state};
    std::vector<Mark> marks;
    ScreenMessage m = Message(SYM_spriteInfoRequest, SYM_BaseRunner, SYM_Lineups_Menu);
    m.reply = &object;
    // No case has more than three marks, so 20 asks are plenty, and an answer that keeps asking
    // for more cannot loop forever.
    for (int asks = 0; asks < 20; ++asks) {
      auto* answer = static_cast<FlashRtcObject*>(HUD_PauseMenuHandler(m));
      if (!answer || answer->image < 0) break;
      // The position is read at once because the next ask moves the same matrix on to another row.
      marks.push_back({answer->image, state.matrix.m[7]});
      if (!answer->again) break;
      m.reply = answer;
    }
    return marks;
  };
  HUD_PauseMenuHandler(Message(SYM_startOfScreen, SYM_Lineups_Menu, SYM_Lineups_Menu));
  for (const Case& c : cases) {
    FieldSlot_ClearAll();
    visitors.battingOrderIndex = c.batter;
    for (const Runner& r : c.runners) {
      // The bodies and players are reused from case to case, so each is cleared before it is
      // filled.
      bodies[r.base] = CharBody{};
      bodies[r.base].actionState = r.state;
      runners[r.base] = Player{};
      runners[r.base].character = &bodies[r.base];
      runners[r.base].runner = &part;
      // The league record ties the runner to his place in the batting order, and so to the row
      // where his mark belongs.
      runners[r.base].record = StatsDB_FindPlayerById(FIRST_HITTER_ID + r.order);
      FieldSlot_SetPlayer(FIELDSLOT_RUNNER_FIRST + r.base, &runners[r.base]);
    }
    const std::vector<Mark> marks = Walk();
    EXPECT_EQ(marks, c.marks) << c.what;
    // The handler keeps its place between asks, so a second walk with the same result shows that
    // the place was reset when the first one ended.
    EXPECT_EQ(Walk(), marks) << "the next frame's walk starts at the first row again: " << c.what;
  }
  HUD_PauseMenuHandler(Message(SYM_rightTrigger, SYM_Lineups_Menu, SYM_Lineups_Menu));
  EXPECT_TRUE(Walk().empty()) << "the home side has no batting order here";
  FieldSlot_ClearAll();
  VisitorTeam = savedVisitors;
}

// A bar reads 0 for an empty slot and then the warm-up percent up to 100. The value 101 is kept
// for a pitcher who is ready to enter, so fully warm and ready remain different readings.
TEST_F(PauseLineupTest, BullpenBarsShowTheWarmUpPlusOneWhenReady) {
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN, 1);
  Bullpen_Init();
  auto Bar = [](u16 bar) { return Int(HUD_PauseMenuHandler(Message(SYM_intDataRequest, bar, SYM_PitcherStatus_Menu))); };
  EXPECT_EQ(Bar(SYM_TeamB_Bar1), 0) << "an empty warming slot";
  ASSERT_EQ(Bullpen_StartWarmup(1, RELIEVER_ID), 1);
  const i32 cold = Bullpen_GetWarmupPercent(RELIEVER_ID, 1);
  ASSERT_LT(cold, 100);
  EXPECT_EQ(Bar(SYM_TeamB_Bar1), cold) << "warming, not ready: the percent alone";
  Bullpen_SetWarmedUp(RELIEVER_ID, 1);
  EXPECT_EQ(Bar(SYM_TeamB_Bar1), 100) << "fully warm, not yet ready";
  // Being warm is not enough for the 101: the team's fatigue option must be on and the warming
  // counter must have reached its ready value. Both are set by hand here, and the ASSERT below
  // confirms them before the bar is read.
  WriteLE32(control_.bytes + TEAMCONTROL_FATIGUE, 1);  // readiness comes with "Pitcher Fatigue"
  gBullpen.warmingCounter[1][0] = BULLPEN_READY_COUNTER;   // warm for three half-innings
  ASSERT_EQ(Bullpen_IsReadyToEnter(RELIEVER_ID, 1), 1);
  EXPECT_EQ(Bar(SYM_TeamB_Bar1), 101) << "ready to enter";
  EXPECT_EQ(Bar(SYM_TeamB_Bar2), 0);
  EXPECT_EQ(Bar(SYM_TeamA_Bar1), 0) << "the other side's bullpen";
  Bullpen_Init();
}

// The test never passes the reliever to HUD_ForgetBullpenPlayer itself. Stopping his warm-up must
// clear his id, his text pointer and the name buffer, and must leave the other pitcher's entry as
// it was.
TEST_F(PauseLineupTest, APitcherWhoStopsWarmingLeavesTheBullpenPanel) {
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_ACTIVE_BULLPEN, 1);
  Bullpen_Init();
  ASSERT_EQ(Bullpen_StartWarmup(1, RELIEVER_ID), 1);
  ASSERT_EQ(Bullpen_StartWarmup(1, MOUND_PITCHER_ID), 1);
  // The panel names both, the reliever in its second word.
  std::snprintf(gHudBullpenNames[0], sizeof gHudBullpenNames[0], "P. Last1");
  std::snprintf(gHudBullpenNames[1], sizeof gHudBullpenNames[1], "R. Last3");
  gHud.bullpenPlayers[0] = MOUND_PITCHER_ID;
  gHud.bullpenPlayers[1] = RELIEVER_ID;
  gHud.bullpenTexts[0] = gHudBullpenNames[0];
  gHud.bullpenTexts[1] = gHudBullpenNames[1];
  // An id of 0 marks an empty word of the panel, so a call with 0 must not match anything.
  HUD_ForgetBullpenPlayer(0);
  EXPECT_EQ(gHud.bullpenTexts[0], gHudBullpenNames[0]) << "no player: nothing forgotten";
  ASSERT_EQ(Bullpen_StopWarmup(RELIEVER_ID, 1), 1);
  EXPECT_EQ(gHud.bullpenPlayers[1], 0);
  EXPECT_EQ(gHud.bullpenTexts[1], nullptr);
  EXPECT_STREQ(gHudBullpenNames[1], "");
  EXPECT_EQ(gHud.bullpenPlayers[0], MOUND_PITCHER_ID) << "the other word stays";
  EXPECT_STREQ(gHud.bullpenTexts[0], "P. Last1");
  Bullpen_Init();
}

}  // namespace
