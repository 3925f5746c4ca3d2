// The bullpen screens: which question each menu asks for the reliever at
// the cursor (with and without the active bullpen, a designated hitter, a
// free warming slot, a pitcher who must be replaced, the side at bat), what
// the answers do to the lineup and the warming slots, and the pitcher's
// bars and figures.
#include <string>

#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/pregame.h"
#include "game/bullpen.h"
#include "game/game.h"
#include "moviebuild/moviebuild.h"
#include "play/pitcher.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen.h"
#include "screens/subscreen_bullpen.h"
#include "subs_fixture.h"

namespace {

// Drives the bullpen menus as the movie would and checks the state they leave behind. Choose
// enters a menu, points its list at a reliever and presses action; the test then reads the dialog
// box, and AnswerLine calls the installed dialog callback with a line number. Results are read
// from the lineup, the warming slots in gBullpen and the queued menu. All of these are globals, so
// the fixture resets them before each test and restores or clears them afterwards. The rating
// table needs no fixture, as it works on a record of its own.
constexpr i32 HOME = 1;
// First argument of the dialog callback: this code asks it to write the question into a buffer,
// the next one passes the number of the answered line.
constexpr int DIALOG_TEXT = 4;
constexpr int DIALOG_ANSWER = 3;

// The bullpen dialogs with the lines of the dialog archive.
constexpr const char* kBoxes = R"(
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog ForceSub_Dialog dialog_choice
  F
  Z "OK"
end
dialog PitchPullFromBullpen_Dialog dialog_choice
  F
  Z "Cancel"
  Z "Pull From Bullpen"
end
dialog PitchBullpenOnlyVerify_Dialog dialog_choice
  F
  Z "Cancel"
  Z "Send To Bullpen"
end
dialog PitchBullpenVerify_Dialog dialog_choice
  F
  Z "Cancel"
  Z "Warm Up"
  Z "Substitute Now"
  Z "Double Switch"
end
dialog PitchBullpenVerifyDH_Dialog dialog_choice
  F
  Z "Cancel"
  Z "Warm Up"
  Z "Substitute Now"
end
dialog PitchSubBullpenFull_Dialog dialog_choice
  F
  Z "Cancel"
  Z "Substitute Now"
  Z "Double Switch"
end
dialog PitchSubBullpenFullDH_Dialog dialog_choice
  F
  Z "Cancel"
  Z "Substitute Now"
end
dialog PitchSubBullpenFromWarmup_Dialog dialog_choice
  F
  Z "Cancel"
  Z "Substitute Now"
  Z "Double Switch"
  Z "Remove From Bullpen"
end
dialog PitchSubBullpenFromWarmupDH_Dialog dialog_choice
  F
  Z "Cancel"
  Z "Substitute Now"
  Z "Remove From Bullpen"
end
dialog ChoosePitcherLoc_Menu dialog_choice
  H "Choose the batting order spot for the new pitcher."
  Z "OK"
end
dialog TradeVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
dialog SubVerify_Dialog dialog_choice
  F
  Z "No"
  Z "Yes"
end
)";

// Adds the bullpen's surroundings to SubsTest: the dialogs, an active bullpen, the home side in
// the field and a screen that records the queued menu. A test that needs another situation changes
// it after SetUp.
class BullpenScreenTest : public SubsTest {
 protected:
  void SetUp() override {
    SubsTest::SetUp();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("bullpen.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    // The bytes are a member and not a local of SetUp, so they last as long as the file bound to
    // them.
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    // The active bullpen is on by default here; the test of the plain replacement writes 0 over
    // it.
    WriteLE32(pregame_ + PREGAME_OFFSET_ACTIVE_BULLPEN, 1);
    // The shell's settings of a game without a designated hitter (a
    // substitution opened from play reads them).
    savedShell_ = *Shell_GetGameSettings();
    *Shell_GetGameSettings() = GameSettings{};
    gBullpen = BullpenState{};
    // The home side fields; a transition runs, so a menu asked for is
    // queued where the test reads it.
    gHud.battingSide = 0;
    gHud.fieldingSide = HOME;
    savedFielding_ = FieldingTeam;
    // Gives the fielding team a control block the tests can write, since the ready state of a
    // warming pitcher is tested with a fatigue value in it.
    fielding_.control = &control_;
    FieldingTeam = &fielding_;
    savedScreen_ = Screen_GetCurrent();
    screen_.transitionBusy = 1;
    Screen_SetCurrent(&screen_);
    // Clears a pitcher left to replace before the screens open, so that no test starts with a
    // forced change it did not ask for.
    SubScreen_SetPitcherToReplace(nullptr, 0);
    SubScreen_Open(HOME, 0, 0, 0);
  }
  void TearDown() override {
    SubScreen_SetPitcherToReplace(nullptr, 0);
    Screen_SetCurrent(savedScreen_);
    FieldingTeam = savedFielding_;
    gBullpen = BullpenState{};
    *Shell_GetGameSettings() = savedShell_;
    *Dialog_GetBox() = DialogBox{};
    // Takes the dialogs out of use before the fixture, which owns them, is destroyed.
    Dialog_InstallFiles(nullptr, nullptr);
    SubsTest::TearDown();
  }

  // Sends one message straight to the handler and returns its raw reply. The object names the bar
  // or field in a data request and stays 0 for buttons and screen events. Read the reply with Int
  // or Text according to the request.
  static void* Send(u16 menu, u16 kind, u16 object = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.object = object;
    m.menu = menu;
    return SubScreen_MessageHandler(m);
  }
  // Opens the menu and puts the cursor of its list on the player.
  static void Enter(u16 menu) {
    Send(menu, SYM_firstOfScreen);
    Send(menu, SYM_startOfScreen);
  }
  // Finds the player by the address of his record among the visible rows: list 1 for the warming
  // menu, list 0 for the others. When he is not listed the cursor stays where it was and the
  // result is false, which tests also use to prove his absence.
  static bool PointAt(u16 menu, i32 side, i32 id) {
    const i32 list = menu == SYM_BullPen2_Menu ? 1 : 0;
    for (i32 row = 0; row < ListView_GetVisibleRows(list); ++row) {
      if (ListView_GetItem(list, row) == reinterpret_cast<const u8*>(Rec(side, id))) {
        ListView_SetCursorRow(list, row);
        return true;
      }
    }
    return false;
  }
  // Enter the menu, point at the reliever and press action.
  void Choose(u16 menu, i32 id) {
    // Entering can itself open a dialog, such as the one naming a pitcher who must be replaced.
    // The box is emptied after it, so whatever is open at the end came from the action button.
    Enter(menu);
    *Dialog_GetBox() = DialogBox{};
    // A failure here returns from Choose alone: the button is not sent, and the calling test runs
    // on.
    ASSERT_TRUE(PointAt(menu, HOME, id)) << "the reliever is not listed";
    Send(menu, SYM_actionButton);
  }
  // The dialog id counts only while the box holds a record, so 0 means that nothing is open. Tests
  // close a dialog by assigning an empty box.
  static u16 OpenDialog() { return Dialog_GetBox()->record ? Dialog_GetBox()->dialog : 0; }
  static std::string DialogText() {
    char text[256] = {};
    // The buffer starts zeroed, so without a callback the text is empty.
    if (DMV_GetDialogCallback()) DMV_GetDialogCallback()(DIALOG_TEXT, 0, text);
    return text;
  }
  // Lines count from 0 in the order of the dialog's Z entries. In PitchBullpenVerify_Dialog 0 is
  // Cancel, 1 Warm Up, 2 Substitute Now and 3 Double Switch; the same number means something else
  // in another dialog.
  static void AnswerLine(int line) {
    ASSERT_NE(DMV_GetDialogCallback(), nullptr);
    DMV_GetDialogCallback()(DIALOG_ANSWER, line, nullptr);
  }
  static std::string NameOf(i32 side, i32 id) { return PR_GetText(Rec(side, id), PR_NAME); }
  // A number reply is a pointer to a pointer to the value. The -99 for a missing reply keeps it
  // apart from the 0 and -1 that the handler really answers.
  static i32 Int(const void* answer) { return answer ? **static_cast<i32* const*>(answer) : -99; }
  static std::string Text(const void* answer) {
    const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
    return text ? text : "<none>";
  }

  i32 Mound() const { return Club(HOME).Starter(1); }
  // Relievers follow the club's first five ids: Reliever(0) is first + 5, Reliever(3) is first +
  // 8.
  i32 Reliever(i32 k) const { return Club(HOME).first + 5 + k; }

  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
  TeamControl control_{};
  GameTeam fielding_{};
  GameTeam* savedFielding_ = nullptr;
  FlashScreen screen_{};
  FlashScreen* savedScreen_ = nullptr;
  GameSettings savedShell_{};
};

TEST_F(BullpenScreenTest, WithoutTheActiveBullpenOnlyADirectReplacement) {
  WriteLE32(pregame_ + PREGAME_OFFSET_ACTIVE_BULLPEN, 0);
  Choose(SYM_BullPen3_Menu, Reliever(0));
  ASSERT_EQ(OpenDialog(), SYM_PitchSubBullpenFull_Dialog);
  // The same dialog serves several situations and the wording tells them apart: "Replace" here,
  // "Cold substitute" when the bullpen is full, "Substitute" for a forced change.
  EXPECT_EQ(DialogText(), "Replace " + NameOf(HOME, Reliever(0)) + " for " + NameOf(HOME, Mound()) + "?");
  AnswerLine(0);
  EXPECT_EQ(SubScreen_GetBullpenState()->incoming, nullptr) << "line 0 forgets the reliever";
  EXPECT_EQ(IdAtPosition(HOME, 1), Mound());

  Choose(SYM_BullPen3_Menu, Reliever(0));
  AnswerLine(1);
  EXPECT_EQ(IdAtPosition(HOME, 1), Reliever(0));
  EXPECT_EQ(Lineup_GetSubstitutionCount(HOME), 0u) << "no forced change, nothing logged";
  EXPECT_EQ(Bullpen_IsWarmingUp(Reliever(0), HOME), 0);

  // During the side's own turn at bat the menu only points to pinch hitting.
  gHud.battingSide = HOME;
  // Reliever(0) is pitching by now, so another one is chosen.
  Choose(SYM_BullPen3_Menu, Reliever(1));
  EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
  EXPECT_EQ(DialogText(), "Use the Pinch Hit menu to sub your pitcher.");
  EXPECT_EQ(IdAtPosition(HOME, 1), Reliever(0));
}

TEST_F(BullpenScreenTest, ADesignatedHitterNeverOffersTheDoubleSwitch) {
  // menu, warming slots both taken, the dialog without and with a designated hitter
  struct Case {
    u16 menu;
    bool full;
    u16 plain, dh;
  };
  // The two dialogs of a row differ by the Double Switch line, which the one for a designated
  // hitter lacks. Line numbers after it therefore shift: Remove From Bullpen is 3 without a
  // designated hitter and 2 with one.
  const Case cases[] = {
      {SYM_BullPen_Menu, false, SYM_PitchBullpenVerify_Dialog, SYM_PitchBullpenVerifyDH_Dialog},
      {SYM_BullPen_Menu, true, SYM_PitchSubBullpenFull_Dialog, SYM_PitchSubBullpenFullDH_Dialog},
      {SYM_BullPen3_Menu, false, SYM_PitchSubBullpenFull_Dialog, SYM_PitchSubBullpenFullDH_Dialog},
      {SYM_BullPen2_Menu, false, SYM_PitchSubBullpenFromWarmup_Dialog, SYM_PitchSubBullpenFromWarmupDH_Dialog},
  };
  for (const Case& c : cases) {
    for (i32 dh = 0; dh < 2; ++dh) {
      // Warming pitchers of the previous pass would otherwise still hold their slots and change
      // the dialog asked for.
      gBullpen = BullpenState{};
      if (c.menu == SYM_BullPen2_Menu) {
        // The warming menu lists pitchers who are warming up, so he must be one before Choose can
        // point at him.
        ASSERT_EQ(Bullpen_StartWarmup(HOME, Reliever(0)), 1);
      }
      if (c.full) {
        // Two others fill the slots, because Reliever(0) has to stay on the reliever list to be
        // chosen.
        ASSERT_EQ(Bullpen_StartWarmup(HOME, Reliever(2)), 1);
        ASSERT_EQ(Bullpen_StartWarmup(HOME, Reliever(3)), 1);
      }
      SubScreen_Open(HOME, dh, 0, 0);
      EXPECT_EQ(SubScreen_CanDoubleSwitch(), dh ? 0 : 1);
      Choose(c.menu, Reliever(0));
      EXPECT_EQ(OpenDialog(), dh ? c.dh : c.plain) << "menu " << c.menu << " full " << c.full << " dh " << dh;
    }
  }
  // A forced change asks its own question, also without the double switch.
  SubScreen_Open(HOME, 1, 0, 0);
  SubScreen_SetPitcherToReplace(Rec(HOME, Mound()), 2);
  // Reliever(0) still warms up from the last pass of the table and is off this list. That leaves
  // one slot free, so the dialog comes from the forced change and not from a full bullpen.
  Choose(SYM_BullPen_Menu, Reliever(1));
  EXPECT_EQ(OpenDialog(), SYM_PitchSubBullpenFullDH_Dialog);
}

TEST_F(BullpenScreenTest, AWarmingRelieverPulledKeepsHisLevel) {
  Choose(SYM_BullPen_Menu, Reliever(1));
  ASSERT_EQ(OpenDialog(), SYM_PitchBullpenVerify_Dialog);
  EXPECT_EQ(DialogText(), "Cold substitute " + NameOf(HOME, Reliever(1)) + " for " + NameOf(HOME, Mound()) +
                              "? Or do you want to send him to the bullpen to warm up first?");
  AnswerLine(1);  // warm up
  ASSERT_EQ(Bullpen_IsWarmingUp(Reliever(1), HOME), 1);
  // Choose had moved the cursor to his row, so this shows that the answer reset it.
  EXPECT_EQ(ListView_GetCursorRow(0), 0) << "the reliever list back at its first row";
  EXPECT_FALSE(PointAt(SYM_BullPen_Menu, HOME, Reliever(1))) << "a warming reliever leaves the reliever list";
  // Levels are stored by warming slot and not by pitcher, so his slot is looked up first. The 12
  // is written by hand to be recognised after he is pulled and again after he restarts.
  gBullpen.warmingLevel[HOME][Bullpen_GetWarmingPitcher(HOME, 0) == Reliever(1) ? 0 : 1] = 12;

  // Cleared before the button, so the menu read next was queued by this message and not by an
  // earlier one.
  screen_.queuedMenu = 0;
  Send(SYM_BullPen_Menu, SYM_XButton);
  EXPECT_EQ(screen_.queuedMenu, SYM_BullPen2_Menu) << "X shows the warming list when it has rows";
  Choose(SYM_BullPen2_Menu, Reliever(1));
  ASSERT_EQ(OpenDialog(), SYM_PitchSubBullpenFromWarmup_Dialog);
  EXPECT_EQ(DialogText(), "Substitute " + NameOf(HOME, Reliever(1)) + " for " + NameOf(HOME, Mound()) +
                              "? Or do you want to remove him from the bullpen?");
  screen_.queuedMenu = 0;
  AnswerLine(3);  // remove him from the bullpen
  EXPECT_EQ(Bullpen_IsWarmingUp(Reliever(1), HOME), 0);
  EXPECT_EQ(screen_.queuedMenu, SYM_BullPen_Menu);
  EXPECT_EQ(Bullpen_GetWarmupLevel(Reliever(1), HOME), 12) << "his level is kept";
  EXPECT_TRUE(PointAt(SYM_BullPen_Menu, HOME, Reliever(1))) << "back on the reliever list";

  Choose(SYM_BullPen_Menu, Reliever(1));
  AnswerLine(1);  // warm up again: he starts where he stopped
  EXPECT_EQ(Bullpen_GetWarmupLevel(Reliever(1), HOME), 12);

  // Warming during the own turn at bat: only warming and pulling.
  gHud.battingSide = HOME;
  // This question is left unanswered, so Reliever(1) keeps his slot and Reliever(2) takes the
  // other one below.
  Choose(SYM_BullPen2_Menu, Reliever(1));
  ASSERT_EQ(OpenDialog(), SYM_PitchPullFromBullpen_Dialog);
  EXPECT_EQ(DialogText(), "Pull " + NameOf(HOME, Reliever(1)) + " from the Bullpen?");
  Choose(SYM_BullPen_Menu, Reliever(2));
  ASSERT_EQ(OpenDialog(), SYM_PitchBullpenOnlyVerify_Dialog);
  EXPECT_EQ(DialogText(), "Send " + NameOf(HOME, Reliever(2)) + " to the Bullpen?");
  AnswerLine(1);
  EXPECT_EQ(Bullpen_IsWarmingUp(Reliever(2), HOME), 1);
  EXPECT_EQ(IdAtPosition(HOME, 1), Mound()) << "no change of pitcher while at bat";
}

TEST_F(BullpenScreenTest, AForcedChangeAsksToSubstituteEvenWithAFreeSlot) {
  SubScreen_SetPitcherToReplace(Rec(HOME, Mound()), 2);
  Enter(SYM_BullPen_Menu);
  // No button has been pressed: entering the menu is enough to raise the reminder.
  EXPECT_EQ(OpenDialog(), SYM_ForceSub_Dialog);
  EXPECT_EQ(DialogText(), NameOf(HOME, Mound()) + " is out of the game. You need to replace him.");
  *Dialog_GetBox() = DialogBox{};
  for (u16 button : {SYM_BackButton, SYM_advanceButton}) {
    *Dialog_GetBox() = DialogBox{};
    EXPECT_EQ(Int(Send(SYM_BullPen_Menu, button)), -1) << "leaving is refused";
    EXPECT_EQ(OpenDialog(), SYM_ForceSub_Dialog);
  }
  // Rules out the other cause of the dialog below, which is also asked when both slots are taken.
  ASSERT_EQ(Bullpen_HasFreeWarmingSlot(HOME), 1);
  Choose(SYM_BullPen_Menu, Reliever(2));
  ASSERT_EQ(OpenDialog(), SYM_PitchSubBullpenFull_Dialog);
  EXPECT_EQ(DialogText(), "Substitute " + NameOf(HOME, Reliever(2)) + " for " + NameOf(HOME, Mound()) + "?");

  // An answer after the lineup moved on does nothing.
  const i32 other = Reliever(3);
  // Changes the mound behind the open dialog, so the question names a pitcher who is no longer
  // there.
  Lineup_SetPlayerAtPosition(HOME, 1, Rec(HOME, other));
  AnswerLine(1);
  EXPECT_EQ(IdAtPosition(HOME, 1), other);
  Lineup_SetPlayerAtPosition(HOME, 1, Rec(HOME, Mound()));

  Choose(SYM_BullPen_Menu, Reliever(2));
  AnswerLine(1);
  EXPECT_EQ(IdAtPosition(HOME, 1), Reliever(2));
  // A count of exactly 1 also shows that the outdated answer above logged nothing.
  ASSERT_EQ(Lineup_GetSubstitutionCount(HOME), 1u) << "cause 2: the pair is logged";
  // In a logged pair index 0 is the player who left and index 1 the one who came in.
  EXPECT_EQ(PR_GetI16(Lineup_GetSubstitutionPair(HOME, 0, 0), PR_PLAYER_ID), Mound());
  EXPECT_EQ(PR_GetI16(Lineup_GetSubstitutionPair(HOME, 0, 1), PR_PLAYER_ID), Reliever(2));
  EXPECT_EQ(SubScreen_GetForcedPitcherChange()->pitcher, nullptr);
  EXPECT_EQ(SubScreen_GetBullpenState()->outgoing, Rec(HOME, Reliever(2))) << "the new pitcher is the outgoing one";
  EXPECT_EQ(ListView_GetContextRecord(0), Rec(HOME, Reliever(2)));
  *Dialog_GetBox() = DialogBox{};
  // The reply is the same -1 as when leaving was refused, so the dialog check that follows is what
  // tells the two apart.
  EXPECT_EQ(Int(Send(SYM_BullPen_Menu, SYM_BackButton)), -1) << "now leaving closes the pause: the lineup changed";
  EXPECT_EQ(OpenDialog(), 0);
}

TEST_F(BullpenScreenTest, BothSlotsTakenAllowOnlyAColdSubstitute) {
  ASSERT_EQ(Bullpen_StartWarmup(HOME, Reliever(2)), 1);
  ASSERT_EQ(Bullpen_StartWarmup(HOME, Reliever(3)), 1);
  Choose(SYM_BullPen_Menu, Reliever(0));
  ASSERT_EQ(OpenDialog(), SYM_PitchSubBullpenFull_Dialog);
  EXPECT_EQ(DialogText(), "The Bullpen is full. Cold substitute " + NameOf(HOME, Reliever(0)) + " for " +
                              NameOf(HOME, Mound()) + "?");
  screen_.queuedMenu = 0;
  AnswerLine(2);  // double switch
  EXPECT_EQ(screen_.queuedMenu, SYM_DoubleSwitch1_Menu);
  EXPECT_EQ(SubScreen_GetBullpenState()->incoming, Rec(HOME, Reliever(0))) << "the switch starts with him chosen";
  EXPECT_EQ(IdAtPosition(HOME, 1), Mound());

  // The double switch answered above was never carried out, so the mound is unchanged and the same
  // reliever can be chosen again.
  Choose(SYM_BullPen_Menu, Reliever(0));
  AnswerLine(1);  // cold
  EXPECT_EQ(IdAtPosition(HOME, 1), Reliever(0));
  EXPECT_EQ(Bullpen_IsWarmingUp(Reliever(0), HOME), 0);

  gHud.battingSide = HOME;
  // Both slots are still held by Reliever(2) and Reliever(3), and Reliever(0) now pitches, which
  // leaves Reliever(1) to ask for. At bat neither warming nor substituting is possible, so the box
  // is a plain notice.
  Choose(SYM_BullPen_Menu, Reliever(1));
  EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
  EXPECT_EQ(DialogText(), "Your Bullpen is full.");
}

TEST(BullpenRatings, PitchRatingOfTypeZeroAndOthers) {
  // attributes 1, 3 and 4 of slot 0, type, rating
  struct Case {
    i32 a1, a3, a4, type, rating;
  };
  const Case cases[] = {
      {80, 60, 90, 0, 77},   // (0.8 + 0.6 + 0.9) / 3
      {80, 60, 90, 5, 70},   // (0.8 + 0.6) / 2: attribute 4 not used
      {50, 50, 52, 0, 51},   // 50.67 rounds up
      {30, 36, 0, 3, 33},    // whole part of 33.5
      {0, 0, 0, 2, 0},       // not thrown at all
      {100, 100, 100, 0, 100},
  };
  for (const Case& c : cases) {
    PlayerRecord r{};
    PR_SetI8(&r, PR_POSITION, 1);
    // A zeroed record would show type 0 in every slot. With -1 in the unused ones, the slot
    // written next is the only pitch he throws.
    for (i32 s = 0; s < 5; ++s) PR_SetI8(&r, PLAYER_PITCH_SLOTS[s][0], -1);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][0], c.type);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][1], c.a1);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][3], c.a3);
    PR_SetI8(&r, PLAYER_PITCH_SLOTS[0][4], c.a4);
    EXPECT_EQ(SubScreen_PitchRating(&r, c.type), c.rating) << c.a1 << " " << c.a3 << " " << c.a4 << " type " << c.type;
    // Asks for type 1 when the pitch is type 0, and for type 0 otherwise, so the type asked for is
    // one he lacks.
    EXPECT_EQ(SubScreen_PitchRating(&r, c.type == 0 ? 1 : 0), 0) << "a type he does not throw";
  }
}

TEST_F(BullpenScreenTest, BarsAndFiguresOfThePitcherAtTheCursor) {
  PlayerRecord* r = Rec(HOME, Reliever(0));
  // Slots in no type order; one pitch rated 0 is left out.
  const i32 slots[5][3] = {{7, 60, 40}, {0, 90, 90}, {2, 0, 0}, {4, 55, 45}, {1, 70, 70}};
  for (i32 s = 0; s < 5; ++s) {
    PR_SetI8(r, PLAYER_PITCH_SLOTS[s][0], slots[s][0]);
    PR_SetI8(r, PLAYER_PITCH_SLOTS[s][1], slots[s][1]);
    PR_SetI8(r, PLAYER_PITCH_SLOTS[s][3], slots[s][2]);
    // Attribute 4 is 60 in every slot but counts for type 0 alone. If type 1 used it too, its bar
    // would show 67, from (0.7 + 0.7 + 0.6) / 3, and not 70.
    PR_SetI8(r, PLAYER_PITCH_SLOTS[s][4], 60);
  }
  PR_SetI8(r, PR_STAMINA, 0);
  Enter(SYM_BullPen_Menu);
  ASSERT_TRUE(PointAt(SYM_BullPen_Menu, HOME, Reliever(0)));
  auto Bar = [](u16 bar) { return Int(Send(SYM_BullPen_Menu, SYM_intDataRequest, bar)); };
  EXPECT_EQ(Bar(SYM_TeamA_Bar1), 1) << "stamina at least 1";
  // Types 0, 1, 4, 7 in type order: (0.9 + 0.9 + 0.6) / 3, (0.7 + 0.7) / 2, ...
  const i32 expected[5] = {80, 70, 50, 50, 0};
  // The pitch bars start at the second one because the first shows stamina. Four pitches are rated
  // above 0, so the fifth pitch bar reads 0.
  const u16 bars[5] = {SYM_TeamA_Bar2, SYM_TeamA_Bar3, SYM_TeamA_Bar4, SYM_TeamA_Bar5, SYM_TeamA_Bar6};
  for (i32 k = 0; k < 5; ++k) EXPECT_EQ(Bar(bars[k]), expected[k]) << "pitch bar " << k;
  auto Name = [](i32 type) {
    char name[17] = {};
    // The name is copied as 16 bytes into a zeroed buffer of 17, which ends the string even when
    // the name fills its field.
    std::memcpy(name, Pitcher_GetPitchType(type)->name, 16);
    return std::string(name);
  };
  // Stamina comes first and then the pitches in type order, with an empty line between the
  // entries. The names in the next field must follow the same order to line up with these numbers.
  EXPECT_EQ(Text(Send(SYM_BullPen_Menu, SYM_stringDataRequest, SYM_StatsBotmA_Field)), "1\n\n80\n\n70\n\n50\n\n50");
  EXPECT_EQ(Text(Send(SYM_BullPen_Menu, SYM_stringDataRequest, SYM_StatsBotmB_Field)),
            "Stamina\n\n" + Name(0) + "\n\n" + Name(1) + "\n\n" + Name(4) + "\n\n" + Name(7));
  PR_SetI8(r, PR_WINS, 7);
  PR_SetI8(r, PR_LOSSES, 3);
  const std::string top = Text(Send(SYM_BullPen_Menu, SYM_stringDataRequest, SYM_StatsTopA_Field));
  // The first line of the field is left open; the check covers the wins and losses below it.
  EXPECT_EQ(top.substr(top.find('\n')), "\n7\n3") << top;

  // A pitcher throwing five rated pitches lists all five, the sixth bar none.
  PR_SetI8(r, PLAYER_PITCH_SLOTS[2][1], 30);
  i32 types[BULLPEN_LISTED_PITCHES], ratings[BULLPEN_LISTED_PITCHES];
  EXPECT_EQ(SubScreen_ListPitchRatings(r, types, ratings), 5);
  // Type 2 now rates 15, from (0.3 + 0) / 2, and is listed. The order becomes 0, 1, 2, 4, 7, which
  // puts it at index 2.
  EXPECT_EQ(types[2], 2);

  // The warming bars: percent, + 1 when ready to enter, 0 for an empty row.
  EXPECT_EQ(Bar(SYM_TeamB_Bar1), 0);
  ASSERT_EQ(Bullpen_StartWarmup(HOME, Reliever(1)), 1);
  // Level 10 shows as 50 on the bar, so the bar gives a percentage and not the level itself.
  gBullpen.warmingLevel[HOME][0] = 10;
  EXPECT_EQ(Bar(SYM_TeamB_Bar1), 50);
  // The level, the fatigue and the counter are all set before the bar is read. It then shows 101,
  // which is 100 percent plus 1 for ready.
  Bullpen_SetWarmedUp(Reliever(1), HOME);
  WriteLE32(control_.bytes + TEAMCONTROL_FATIGUE, 1);
  gBullpen.warmingCounter[HOME][0] = BULLPEN_READY_COUNTER;
  EXPECT_EQ(Bar(SYM_TeamB_Bar1), 101);
  EXPECT_EQ(Bar(SYM_TeamB_Bar2), 0);

  // Without a pitcher at the cursor the bars and fields are empty.
  Enter(SYM_BullPen2_Menu);
  // One pitcher is warming up, so row 5 lies past the end of the list and the cursor has no record
  // under it.
  ListView_SetCursorRow(1, 5);
  auto Bar2 = [](u16 bar) { return Int(Send(SYM_BullPen2_Menu, SYM_intDataRequest, bar)); };
  // The minimum of 1 for stamina applies to a real pitcher; with nobody at the cursor the bar is
  // 0.
  EXPECT_EQ(Bar2(SYM_TeamA_Bar1), 0);
  EXPECT_EQ(Text(Send(SYM_BullPen2_Menu, SYM_stringDataRequest, SYM_StatsBotmB_Field)), "");
}

// The double switch answered in a bullpen dialog places the reliever chosen
// there: its first step asks where he bats, the second brings a bench
// player in for the pitcher; a forced change ends with both records of the
// pitcher to replace cleared.
TEST_F(BullpenScreenTest, ADoubleSwitchFromTheBullpenPlacesTheRelieverChosen) {
  struct Case {
    bool forced;
    u16 dialog;
    i32 line;  // the dialog's double-switch line
  };
  for (const Case& c :
       {Case{false, SYM_PitchSubBullpenFromWarmup_Dialog, 2}, Case{true, SYM_PitchSubBullpenFull_Dialog, 2}}) {
    SCOPED_TRACE(c.forced ? "forced" : "free");
    gGameStats.active = 1;  // a played game
    gBullpen = BullpenState{};
    // Put takes batting places from 1, while Lineup_GetBattingOrderOfPosition counts from 0: ninth
    // and sixth here are 8 and 5 in the checks below. The lineup is rebuilt in each pass because
    // the first one rearranges it.
    Put(HOME, 1, Mound(), 9);  // the lineup as it was: the pitcher ninth, the left fielder sixth
    Put(HOME, 7, Club(HOME).Fielder(7), 6);
    const i32 leftField = IdAtPosition(HOME, 7);
    Player mound{};
    mound.record = Rec(HOME, Mound());
    mound.fieldSlot = FIELDSLOT_PITCHER;
    if (c.forced) {
      SubScreen_OpenFromPlay(nullptr, &mound, SUBST_CAUSE_UNFIT, -1);
    } else {
      SubScreen_Open(HOME, 0, 0, 0);
    }
    // He has begun to warm up: his level tells whether he came in warm.
    const i32 reliever = Reliever(c.forced ? 2 : 1);
    ASSERT_EQ(Bullpen_StartWarmup(HOME, reliever), 1);
    Choose(SYM_BullPen2_Menu, reliever);
    ASSERT_EQ(OpenDialog(), c.dialog);
    screen_.queuedMenu = 0;
    AnswerLine(c.line);
    EXPECT_EQ(screen_.queuedMenu, SYM_DoubleSwitch1_Menu);
    EXPECT_EQ(gSubstState.incoming, Lineup_RefOf(Rec(HOME, reliever)));

    *Dialog_GetBox() = DialogBox{};
    Send(SYM_DoubleSwitch1_Menu, SYM_startOfScreen);
    Send(SYM_DoubleSwitch1_Menu, SYM_firstOfScreen);
    EXPECT_EQ(OpenDialog(), SYM_ChoosePitcherLoc_Menu) << "a new pitcher waits for his slot";
    EXPECT_EQ(Text(Send(SYM_DoubleSwitch1_Menu, SYM_stringDataRequest, SYM_PlayerName_Field)).find("New Pitcher: "), 0u);

    // He bats sixth, in the left fielder's place.
    *Dialog_GetBox() = DialogBox{};
    // Rows count from 0, so row 5 is the slot 6 named in the question.
    ListView_SetCursorRow(0, 5);
    Send(SYM_DoubleSwitch1_Menu, SYM_actionButton);
    ASSERT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
    EXPECT_EQ(DialogText(), "Insert " + NameOf(HOME, reliever) + " into slot 6?");
    AnswerLine(1);
    // After the first step the reliever stands in left field for the moment. The second step moves
    // him to the mound and puts the bench player in his place.
    EXPECT_EQ(IdAtPosition(HOME, 7), reliever);
    EXPECT_EQ(screen_.queuedMenu, SYM_DoubleSwitch2_Menu);

    const i32 bench = Id(reinterpret_cast<const PlayerRecord*>(ListView_GetItem(1, 0)));
    ASSERT_GE(bench, 0);
    *Dialog_GetBox() = DialogBox{};
    ListView_SetCursorRow(1, 0);
    Send(SYM_DoubleSwitch2_Menu, SYM_actionButton);
    ASSERT_EQ(OpenDialog(), SYM_SubVerify_Dialog);
    EXPECT_EQ(DialogText(), "Replace " + NameOf(HOME, bench) + " for " + NameOf(HOME, Mound()) + "?");
    AnswerLine(1);
    EXPECT_EQ(IdAtPosition(HOME, 1), reliever);
    // The two batting places cross over: the reliever keeps the left fielder's place, 5, and the
    // bench player gets the old pitcher's, 8.
    EXPECT_EQ(Lineup_GetBattingOrderOfPosition(HOME, 1), 5) << "the new pitcher bats sixth";
    EXPECT_EQ(IdAtPosition(HOME, 7), bench);
    EXPECT_EQ(Lineup_GetBattingOrderOfPosition(HOME, 7), 8) << "the new fielder bats ninth";
    // Position 0 means that the player is no longer in the lineup.
    EXPECT_EQ(Lineup_GetPositionOfPlayer(HOME, Rec(HOME, leftField)), 0);
    EXPECT_EQ(Lineup_GetPositionOfPlayer(HOME, Rec(HOME, Mound())), 0);
    EXPECT_EQ(Bullpen_GetWarmupLevel(reliever, HOME) == BULLPEN_LEVEL_WARM, c.forced) << "a forced change counts him warm";
    // The pitcher to replace is held in two records, one for the substitution screens and one for
    // the bullpen. Both must be empty, or one screen would go on demanding a change already made.
    EXPECT_EQ(gForcedSub.pitcher, 0u);
    EXPECT_EQ(SubScreen_GetForcedPitcherChange()->pitcher, nullptr);

    // The bullpen, opened again, names no pitcher who must be replaced.
    SubScreen_Open(HOME, 0, 0, 0);
    *Dialog_GetBox() = DialogBox{};
    // Entering would raise ForceSub_Dialog if a pitcher were still marked for replacement.
    Enter(SYM_BullPen_Menu);
    EXPECT_EQ(OpenDialog(), 0);
  }
}

TEST_F(BullpenScreenTest, AForcedChangeMadeInTheBullpenClearsTheSubstitutionRecordToo) {
  Player mound{};
  mound.record = Rec(HOME, Mound());
  mound.fieldSlot = FIELDSLOT_PITCHER;
  SubScreen_OpenFromPlay(nullptr, &mound, SUBST_CAUSE_UNFIT, -1);
  // Shows that opening from play filled the record, so finding it empty at the end proves that the
  // change cleared it.
  ASSERT_EQ(gForcedSub.pitcher, Lineup_RefOf(Rec(HOME, Mound())));
  Choose(SYM_BullPen_Menu, Reliever(2));
  ASSERT_EQ(OpenDialog(), SYM_PitchSubBullpenFull_Dialog);
  AnswerLine(1);
  EXPECT_EQ(IdAtPosition(HOME, 1), Reliever(2));
  EXPECT_EQ(gForcedSub.pitcher, 0u) << "a later double switch is not refused for him";
  EXPECT_EQ(SubScreen_GetForcedPitcherChange()->pitcher, nullptr);
}

TEST_F(BullpenScreenTest, APositionPlayerOnTheMoundIsPointedOutNotForced) {
  const i32 fielder = Club(HOME).Fielder(6);
  // Puts the fielder on the mound without marking anyone for replacement, so the notice comes from
  // the player himself.
  Lineup_SetPlayerAtPosition(HOME, 1, Rec(HOME, fielder));
  Enter(SYM_BullPen_Menu);
  EXPECT_EQ(OpenDialog(), SYM_ForceSub_Dialog);
  EXPECT_EQ(DialogText(), NameOf(HOME, fielder) + " is not normally a pitcher. You should replace him.");
  *Dialog_GetBox() = DialogBox{};
  // A null reply lets the menu go back, where a forced change answers -1 and opens its dialog
  // again.
  EXPECT_EQ(Send(SYM_BullPen_Menu, SYM_BackButton), nullptr) << "he may stay: the menu goes back";
  EXPECT_EQ(OpenDialog(), 0);

  gHud.battingSide = HOME;  // at bat nothing is said
  // The same fielder is still on the mound, so the side at bat is the one thing that silences the
  // notice.
  Enter(SYM_BullPen_Menu);
  EXPECT_EQ(OpenDialog(), 0);
}

}  // namespace
