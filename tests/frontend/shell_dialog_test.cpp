// Dialog boxes: opening and the answer's events, the keys each style
// takes, the page and blink timers, the layout of pages, icons and filled
// texts, the custom texts and the ticker under a box. (Named to run after
// the symbol table's first-bind test in one run of the program.)
#include <cstring>

#include "dialog_fixture.h"

namespace {

// A record is found by dialog and style together, so one dialog name may come twice, as
// Default_Menu does. A line break inside an 'I' text starts a new line of the same page, and a
// second 'I' item is another page.
constexpr const char* kBoxes = R"(
dialog TradeVerify_Dialog dialog_choice
  H "Make this trade?"
  Z "Yes"
  Z "No"
  Z "Maybe"
end
dialog Saving_Dialog dialog_vmu
  H "Saving."
end
dialog Generic_VMU dialog_net
  H "Connecting."
end
dialog Default_Menu dialog_help
  H "Help"
end
dialog Default_Menu dialog_choice
  H "Default choice"
end
dialog Loading_Dialog dialog_default
  H "Loading style default"
end
dialog KillGame_Dialog dialog_choice
  I "one\ntwo\nthree"
  I "four\nfive\nsix"
end
dialog Rosters_Validate_Dialog dialog_choice
  I "a\nb"
  I "c\nd\ne\nf"
end
dialog Rosters_NewRoster_Dialog dialog_choice
  L "Move"
  R "Move"
  W "Page"
  C "Page"
  L "Left"
  R "Right"
end
dialog Preg_ResetOptions_Dialog dialog_choice
  A "One"
  A "Two"
end
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog Custom_DeleteUserRec_Dialog dialog_choice
  I "1\n2\n3\n4\n5\n6\n7\n8\n9\n10\n11\n12\n13\n14\n15\n16"
end
)";

// Follows one box through its life by the events its callback receives: 0 on opening, 1 once when
// it shows, 2 for a shown frame and 3 with the answer. The exact frame counts are the point of the
// test.
TEST_F(DialogTest, TheBoxOpensShowsAnswersFourteenFramesAfterTheCloseAndGoesAFrameLater) {
  Load(kBoxes);
  ASSERT_EQ(DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Record), 1);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, 0);
  EXPECT_EQ(events[0].value, -1);
  EXPECT_EQ(effects, (std::vector<i32>{7}));
  EXPECT_EQ(DMV_IsDialogOpen(), 1);
  host.Step(2);  // measured, then shown
  EXPECT_EQ(DMV_IsDialogShown(), 1);
  host.Step(2);
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[1].event, 1);
  EXPECT_EQ(events[2].event, 2);
  // Moves the choice from 0 to 1, so that the answer checked later can't be mistaken for the
  // starting value. The key takes effect in the step that follows.
  Key(SYM_downButton);
  host.Step();
  events.clear();
  DMV_CloseDialog();
  // Thirteen frames pass without any event, not even event 2, and the fourteenth brings the
  // answer.
  for (int frame = 1; frame <= 13; ++frame) {
    host.Step();
    EXPECT_TRUE(events.empty()) << frame;
  }
  host.Step();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].event, 3);
  EXPECT_EQ(events[0].value, 1) << "the chosen line";
  // The box still counts as open in the frame that delivers its answer. It goes, and its callback
  // is cleared, one frame later.
  EXPECT_EQ(DMV_IsDialogOpen(), 1);
  host.Step();
  EXPECT_EQ(DMV_IsNoDialogOpen(), 1);
  EXPECT_EQ(DMV_GetDialogCallback(), nullptr);
}

TEST_F(DialogTest, AcceptClosesAChoiceBoxButNotAMemoryCardOrNetworkBox) {
  Load(kBoxes);
  const struct {
    u16 dialog, style;
    bool closes;
  } cases[] = {
      {SYM_TradeVerify_Dialog, SYM_dialog_choice, true},
      {SYM_Saving_Dialog, SYM_dialog_vmu, false},
      {SYM_Generic_VMU, SYM_dialog_net, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.style);
    ASSERT_EQ(DMV_ShowDialog(c.dialog, c.style, Record), 1);
    ASSERT_TRUE(StepUntilShown());
    // Drops the opening sound, so that what remains can come from the key alone.
    effects.clear();
    // The key is consumed even by the boxes that stay open.
    EXPECT_NE(Key(SYM_advanceButton), nullptr) << "the key is consumed";
    host.Step();
    EXPECT_EQ(Dialog_GetBox()->state, c.closes ? DIALOG_CLOSE_REQUESTED : DIALOG_SHOWN);
    EXPECT_EQ(effects, c.closes ? std::vector<i32>{8} : std::vector<i32>{});
    DMV_AbortDialog();
    // Sixteen frames cover the fourteen of a close and the one after it, so the next case starts
    // with no box open.
    host.Step(16);
    ASSERT_EQ(DMV_IsNoDialogOpen(), 1);
  }
}

TEST_F(DialogTest, BackOnlyReportsEvent7) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Record);
  ASSERT_TRUE(StepUntilShown());
  // One more frame gets event 1 out of the way, leaving a plain event 2 per frame.
  host.Step();
  events.clear();
  Key(SYM_BackButton);
  host.Step(2);
  // Two frames give 2, 7, 2: the key adds a single event to the first frame, and the box stays up.
  EXPECT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].event, 2);
  EXPECT_EQ(events[1].event, 7) << "after the frame's own event";
  EXPECT_EQ(events[2].event, 2);
  EXPECT_EQ(DMV_IsDialogShown(), 1);
}

TEST_F(DialogTest, AKeyBeforeTheBoxShowsWaitsForIt) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Record);
  // Pressed before the box has had its first frame. The key is neither lost nor applied early: the
  // choice is still 0 after one step and becomes 1 once the box is shown.
  Key(SYM_downButton);
  host.Step();
  EXPECT_EQ(Dialog_GetBox()->selected, 0);
  ASSERT_TRUE(StepUntilShown());
  host.Step();
  EXPECT_EQ(Dialog_GetBox()->selected, 1);
}

TEST_F(DialogTest, TheChoiceStopsAtBothEndsSilently) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Record);
  ASSERT_TRUE(StepUntilShown());
  // The steps build on each other. From 0, up stays at 0; down goes to 1, then 2; a third down
  // stays at 2, the last of three choices; up returns to 1. A sound is recorded just where the
  // number changed.
  const struct {
    u16 key;
    i32 selected;
    bool sound;
  } steps[] = {{SYM_upButton, 0, false},  {SYM_downButton, 1, true}, {SYM_downButton, 2, true},
               {SYM_downButton, 2, false}, {SYM_upButton, 1, true}};
  for (const auto& s : steps) {
    effects.clear();
    Key(s.key);
    host.Step();
    EXPECT_EQ(Dialog_GetBox()->selected, s.selected);
    EXPECT_EQ(effects, s.sound ? std::vector<i32>{0} : std::vector<i32>{});
  }
  EXPECT_EQ(Dialog_GetLayout()->choiceCount, 3);
}

TEST_F(DialogTest, AThreeLinePageLasts361Frames) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_KillGame_Dialog, SYM_dialog_choice, Record);
  // Frames are counted from the opening call. The first page is still up after 360, and the next
  // step turns it.
  host.Step(360);
  EXPECT_EQ(Dialog_GetBox()->page, 0);
  EXPECT_EQ(Dialog_GetLayout()->linesOfPage, 3);
  host.Step();
  EXPECT_EQ(Dialog_GetBox()->page, 1);
  EXPECT_EQ(Shown(), "four|five|six");
  // The second page has three lines as well, so it lasts another 361 frames before the first comes
  // back.
  host.Step(361);
  EXPECT_EQ(Dialog_GetBox()->page, 0) << "the pages wrap";
}

TEST_F(DialogTest, PagesOfTwoAndFourLinesArePaddedToFour) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_Rosters_Validate_Dialog, SYM_dialog_choice, Record);
  host.Step();
  EXPECT_EQ(Dialog_GetLayout()->tallestPage, 4);
  EXPECT_EQ(Dialog_GetLayout()->mostLines, 4);
  // The page is set by hand in place of waiting for its timer. Shown() lays it out again, so it
  // has to run before lineCount is read.
  for (i32 page : {0, 1}) {
    Dialog_GetBox()->page = page;
    Shown();
    EXPECT_EQ(Dialog_GetLayout()->lineCount, 4) << page;
  }
  Dialog_GetBox()->page = 0;
  // The two padding lines hold a single space each, so the two-line page fills as many lines as
  // the four-line one.
  EXPECT_EQ(Shown(), "a|b| | ");
}

TEST_F(DialogTest, LAndRWithOneTextMergeAndWithTwoTextsStayTwo) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_Rosters_NewRoster_Dialog, SYM_dialog_choice, Record);
  host.Step();
  EXPECT_EQ(Shown(), "Move|Page|Left|Right");
  // L and R with "Move" become one line with icon 20, W and C with "Page" one with 21. "Left" and
  // "Right" differ, so L and R keep their own icons, 14 and 15.
  EXPECT_EQ(Icons(), (std::vector<i32>{20, 21, 14, 15}));
  // Lines are 25 apart and start 14 below the box's top: 14, 39, 64 and 89 for the four of them. A
  // merged pair must not leave a gap.
  const DialogLayout* l = Dialog_GetLayout();
  for (u32 i = 0; i < l->lineRecords; ++i)
    EXPECT_EQ(l->lines[i].y, l->boxY + 25 * static_cast<i32>(i) + 14) << "each record on its own line";
}

TEST_F(DialogTest, TwoLinesWithOneIconAlternateEvery121Frames) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_Preg_ResetOptions_Dialog, SYM_dialog_choice, Record);
  // The first text lasts through frame 120 and the 121st swaps it. The swap back takes another
  // 121.
  host.Step(120);
  EXPECT_EQ(Shown(), "One");
  host.Step();
  EXPECT_EQ(Shown(), "Two");
  EXPECT_EQ(Icons(), (std::vector<i32>{10}));
  host.Step(121);
  EXPECT_EQ(Shown(), "One");
}

TEST_F(DialogTest, FilledTextsShowAsTheyAreAndAnEmptyOneAsASpace) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_Season_Custom_Dialog, SYM_dialog_choice, Record);
  host.Step();
  EXPECT_EQ(Shown(), " |OK");
  // The text is asked for again whenever the box is laid out, so the change shows without a new
  // frame.
  sFillWith = "Filled";
  EXPECT_EQ(Shown(), "Filled|OK");

  // The custom text: at most 255 bytes, and a '%' is a '%'.
  const std::string long300(300, 'x');
  // 300 characters are cut to 255, which leaves the last byte of a 256-byte buffer for the
  // terminating zero.
  DMV_ShowCustomTextDialog(long300.c_str());
  EXPECT_EQ(std::strlen(Dialog_GetBox()->customText), 255u);
  char text[DIALOG_CUSTOM_TEXT];
  // Filled with '?' first, so that the letters compared below can only have come from the call.
  std::memset(text, '?', sizeof text);
  DMV_CustomTextAnswer(4, 0, text);
  EXPECT_EQ(std::string(text), std::string(255, 'x'));
  // The per cent signs must come out unchanged, which they would not if the text were used as a
  // format string.
  DMV_ShowCustomTextDialog("100% of %s %d %n");
  host.Step();
  EXPECT_EQ(Shown(), "100% of %s %d %n|OK");
}

TEST_F(DialogTest, UnknownNamesFallBackAndNoRecordOpensNothing) {
  // The dialog and the style fall back separately: an unknown dialog becomes Default_Menu, and an
  // unknown style becomes dialog_default. If the resulting pair has no record either, nothing
  // opens and the call returns 0.
  Load(kBoxes);
  const struct {
    u16 dialog, style;
    int opened;
    const char* shown;
  } cases[] = {
      {SYM_HUD_Menu, SYM_dialog_choice, 1, "Default choice"},   // the dialog is not in the file
      {SYM_Loading_Dialog, SYM_JustifyLeft, 1, "Loading style default"},  // nor the style
      {SYM_HUD_Menu, SYM_dialog_vmu, 0, ""},                     // Default_Menu has no vmu record
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    *Dialog_GetBox() = DialogBox{};
    // Installed again for each case, after the box has been reset, so that no case starts with the
    // box of the one before.
    Dialog_InstallFiles(&dialogs, &tickers);
    EXPECT_EQ(DMV_ShowDialog(c.dialog, c.style, Record), c.opened);
    EXPECT_EQ(DMV_IsDialogOpen(), c.opened);
    if (c.opened) {
      EXPECT_EQ(Shown(), c.shown);
    }
  }
}

TEST_F(DialogTest, ASixteenLinePageIsCutAtFifteenWithOneWarning) {
  Load(kBoxes);
  DMV_ShowDialog(SYM_Custom_DeleteUserRec_Dialog, SYM_dialog_choice, Record);
  // Several frames lay out the same long page, yet the warning count must stay at 1.
  host.Step(3);
  EXPECT_EQ(Dialog_GetLayout()->lineCount, 15);
  EXPECT_EQ(Dialog_GetLayout()->warned, 1);
  EXPECT_EQ(Shown().substr(Shown().size() - 5), "14|15");
}

TEST_F(DialogTest, AnotherControllersKeysAreSwallowed) {
  Load(kBoxes);
  // The box belongs to controller 1. Key() takes a bit mask, where 1 is controller 0 and 2 is
  // controller 1.
  DMV_ShowDialogForPad(SYM_TradeVerify_Dialog, SYM_dialog_choice, Record, 1);
  ASSERT_TRUE(StepUntilShown());
  for (u16 key : {SYM_downButton, SYM_advanceButton, SYM_BackButton}) {
    // The keys are consumed although they do nothing, so the wrong controller can't work the menu
    // under the box either.
    EXPECT_NE(Key(key, 1), nullptr);  // controller 0
    host.Step();
  }
  EXPECT_EQ(Dialog_GetBox()->selected, 0);
  EXPECT_EQ(Dialog_GetBox()->state, DIALOG_SHOWN);
  Key(SYM_downButton, 2);  // controller 1, the owner
  host.Step();
  EXPECT_EQ(Dialog_GetBox()->selected, 1);
}

TEST_F(DialogTest, HelpOpensTheMenusHelpPageWhereTheScreenHasOne) {
  Load(kBoxes);
  // No dialog is opened by the test itself: the key does it. The key that opened the page is then
  // also its accept key, so the same button can put it away.
  Key(SYM_HelpButton);
  host.Step();
  EXPECT_EQ(DMV_IsDialogOpen(), 1);
  EXPECT_EQ(Dialog_GetBox()->style, SYM_dialog_help);
  EXPECT_EQ(Dialog_GetBox()->acceptKey, SYM_HelpButton);
}

constexpr const char* kTickers = R"(
ticker ControllerPitching_Menu
  T "Title one"
  X "Select"
  B "Back"
  T "Title two"
  A "Help"
end
)";

// The wait between two advances is 241 frames, and all the step counts here are chosen around it.
TEST_F(DialogTest, TheTickerWaitsUnderABoxAndStartsAfreshAfterIt) {
  Load(kBoxes, kTickers);
  EXPECT_EQ(Ticker_GetView().running, 0) << "Menu_A has no ticker";
  ASSERT_TRUE(Screen_GotoMenu(nullptr, SYM_ControllerPitching_Menu));
  ASSERT_TRUE(StepUntilHeld());
  TickerView t = Ticker_GetView();
  ASSERT_EQ(t.running, 1);
  const u32 firstItems = t.itemCursor;
  EXPECT_GT(firstItems, 0u) << "past the first title";
  host.Step(242);
  t = Ticker_GetView();
  EXPECT_NE(t.itemCursor, firstItems) << "advanced after 241 frames";
  const u32 cursor = t.itemCursor;
  DMV_ShowDialog(SYM_TradeVerify_Dialog, SYM_dialog_choice, Record);
  // 300 frames are longer than a whole wait, so a clock that kept running would have moved the
  // cursor.
  host.Step(300);
  t = Ticker_GetView();
  EXPECT_EQ(t.itemCursor, cursor);
  EXPECT_EQ(t.lastAdvance, t.now) << "its clock held while the box is open";
  DMV_AbortDialog();
  host.Step(16);
  ASSERT_EQ(DMV_IsNoDialogOpen(), 1);
  // The 16 frames of the closing and these 200 make 216 at most, still under 241. The 45 below
  // bring the count since the box went to 245, which is past it.
  host.Step(200);
  EXPECT_EQ(Ticker_GetView().itemCursor, cursor) << "a whole wait after the box";
  host.Step(45);
  EXPECT_NE(Ticker_GetView().itemCursor, cursor);
}

}  // namespace
