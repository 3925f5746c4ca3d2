// The human side's in-game substitution screens: pinch hitting and pinch
// running through the bench, defensive swaps, the forced substitution after
// an injury, the side-by-side pass, the double switch, the working copy's
// commit and the openings from play. Screen messages are sent as the pause
// chain sends them; the dialogs are answered through their callbacks.
#include <algorithm>
#include <string>
#include <vector>

#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/pregame.h"
#include "game/onfield.h"
#include "moviebuild/moviebuild.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "screens/subscreen.h"
#include "listview_fixture.h"
#include "subs_fixture.h"

namespace {

// The side index given to the lineup calls below. SetUp makes this side bat (battingSide 0) and
// side 1 field, so the offensive menus are about this side.
constexpr i32 VISITORS = 0;

// Source text of the dialogs, built into bytes in SetUp. The tests open these boxes by their
// symbols, but Answer hands a line number straight to the dialog's callback, so no choice is ever
// navigated here.
constexpr const char* kBoxes = R"(
dialog Season_Custom_Dialog dialog_choice
  F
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
dialog ForceSub_Dialog dialog_choice
  F
  Z "OK"
end
dialog ReplacePitcher_Menu dialog_choice
  F
  Z "OK"
end
dialog ChoosePitcherLoc_Menu dialog_choice
  H "Choose the batting order spot for the new pitcher."
  Z "OK"
end
)";

// Drives the screens through their message handler and plays the part of the dialog box: a test
// sends a button, reads the symbol and text of the box that opened, and calls its callback with a
// line. The state touched is global, so it is set before a test and put back or emptied after it.
class SubScreenTest : public SubsTest {
 protected:
  // The base fixture goes first, because the lines after it set HUD, statistics and settings
  // values on top of its clubs. TearDown undoes the two in the opposite order.
  void SetUp() override {
    SubsTest::SetUp();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("subs.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    // The address of a fixture member is handed over here, which is why TearDown installs null
    // pointers before the fixture object goes away.
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    // The settings are copied before the next statement blanks them; TearDown writes this copy
    // back.
    savedShell_ = *Shell_GetGameSettings();
    *Shell_GetGameSettings() = GameSettings{};
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_HOME_INDEX] = 1;  // as the shell sets it
    gHud.battingSide = 0;
    gHud.fieldingSide = 1;
    // With 1 the runners are found through gFieldSlots. The pinch runner test sets it to 0 midway
    // to have them taken from the box score's bases instead.
    gGameStats.active = 1;  // a played game
    SubScreen_ClearForced();
    for (Player*& p : gFieldSlots.slot) p = nullptr;
  }
  void TearDown() override {
    // Tests put addresses of their local Player objects into these slots. Those objects are gone
    // when TearDown runs, so the pointers are dropped before other teardown code or the next test
    // can follow them.
    for (Player*& p : gFieldSlots.slot) p = nullptr;
    gHud.batter = nullptr;
    SubScreen_ClearForced();
    *Shell_GetGameSettings() = savedShell_;
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    SubsTest::TearDown();
  }

  // The menu names the page the press is made on and the kind names the button or screen event.
  // Fields not set here stay zero, and the handler's answer is passed through unchanged.
  static void* Send(u16 menu, u16 kind, u16 object = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.object = object;
    m.menu = menu;
    return SubScreen_MessageHandler(m);
  }
  // The cursor of a list on a row, then the action button.
  static void Act(u16 menu, i32 list, i32 row) {
    // The handler takes the row from the list's cursor, so the cursor has to be set before the
    // press. The callers pair list 0 with the lineup menus, and list 1 with the bench menu or the
    // second double switch page.
    ListView_SetCursorRow(list, row);
    Send(menu, SYM_actionButton);
  }
  // Message 4 asks the callback to write its question into the buffer, while message 3, used by
  // Answer, delivers a choice. With no callback the zeroed buffer gives an empty string.
  static std::string DialogText() {
    char text[256] = {};
    if (DMV_GetDialogCallback()) DMV_GetDialogCallback()(4, 0, text);
    return text;
  }
  // Gives 0 while no box is open, so comparing with 0 checks that a press asked nothing.
  static u16 OpenDialog() { return DMV_IsDialogOpen() ? Dialog_GetBox()->dialog : 0; }
  static void Answer(i32 line) {
    ASSERT_NE(DMV_GetDialogCallback(), nullptr);
    // The callback is fetched before the box is blanked, and the box is blanked before the
    // callback runs. In the other order a dialog opened by the callback itself would be wiped out.
    DialogAnswerFn fn = DMV_GetDialogCallback();
    *Dialog_GetBox() = DialogBox{};
    fn(3, line, nullptr);
  }
  // The expected dialog texts are put together from names cleaned in this way, so they match only
  // while the dialogs clean the 24-byte name field alike.
  static std::string Name(const PlayerRecord* r) {
    char out[32];
    PosText_CleanName(out, sizeof out, reinterpret_cast<const char*>(r->bytes + PR_NAME), 24);
    return out;
  }
  // The visitors' player at a batting slot 0-8 (fielder p bats p - 1, the
  // pitcher ninth).
  static PlayerRecord* AtSlot(i32 slot) { return Lineup_GetPlayerAtBattingOrder(VISITORS, slot); }
  // The visible row of list 0 that shows a batting slot (the lineup in
  // batting order, not scrolled).
  static i32 Row(i32 slot) { return slot; }
  // Ask for the id before pressing the row: once a bench player is put in he leaves the list and
  // the rows below him move up.
  static i32 BenchId(i32 row) {
    return Id(reinterpret_cast<const PlayerRecord*>(ListView_GetItem(1, row)));
  }

  // The dialog file is bound to this buffer, so the bytes are kept as long as the file object
  // beside them.
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
  GameSettings savedShell_{};
};

// Entering the page with a batter due marks his row and moves straight on to the bench, so a
// single press there completes the pair. The exchange lives in the working copy until Back writes
// it to the lineup.
TEST_F(SubScreenTest, PinchHittingMarksTheBatterDueAndCommitsOnLeaving) {
  SubScreen_Open(VISITORS, 0, 0, 0);
  gHud.batter = AtSlot(3);
  // Taken now because slot 3 belongs to the bench player after the commit, and AtSlot(3) would
  // then return him.
  const i32 batter = Id(AtSlot(3));
  const i32 position = Lineup_GetPositionOfPlayer(VISITORS, AtSlot(3));
  Send(SYM_OffensiveSub1_Menu, SYM_firstOfScreen);
  EXPECT_EQ(ListView_IsRowMarked(0, Row(3)), 1);
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_Bench_Menu);

  const i32 bench = BenchId(0);
  ASSERT_GE(bench, 0);
  Act(SYM_Bench_Menu, 1, 0);
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_PreviousPage);
  // The HUD pair names the man going out and the man coming in while the lineup itself is still
  // unchanged.
  EXPECT_EQ(HudOut(), batter);
  EXPECT_EQ(HudIn(), bench);
  EXPECT_EQ(IdAtPosition(VISITORS, position), batter) << "the lineup waits for the commit";

  Send(SYM_OffensiveSub1_Menu, SYM_BackButton);
  EXPECT_EQ(IdAtPosition(VISITORS, position), bench);
  // Batting slots count from 0, so 3 is the fourth batter: the new man inherits both the slot and
  // the position.
  EXPECT_EQ(Lineup_GetBattingOrderOfPlayer(VISITORS, Rec(VISITORS, bench)), 3);
  EXPECT_EQ(Lineup_GetSubstitutionCount(VISITORS), 0u) << "cause 0 logs nothing";
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_HUD_Menu) << "the pause closed";
}

// The lineup menus' rows are the batting slots of the side opened (row r
// batting slot r, whatever order the league keeps its players in), and the
// bench list is the working copy's bench: a bench player put in shows in
// his slot's row and leaves the bench list.
TEST_F(SubScreenTest, ListRowsFollowTheBattingSlotsAndTheWorkingCopy) {
  for (i32 side : {0, 1}) {
    for (u16 menu : {SYM_OffensiveSub1_Menu, SYM_OffensiveSub2_Menu, SYM_DefensiveSub_Menu}) {
      SCOPED_TRACE(testing::Message() << "side " << side << " menu " << menu);
      SubScreen_Open(side, 0, 0, 0);
      Send(menu, SYM_firstOfScreen);
      ASSERT_EQ(ListView_GetRowCount(0), 9);
      for (i32 slot = 0; slot < 9; ++slot)
        EXPECT_EQ(ListView_GetItem(0, Row(slot)), Lineup_GetPlayerAtBattingOrder(side, slot)->bytes) << slot;
      ASSERT_EQ(ListView_GetRowCount(1), SubScreen_WorkCopyBenchCount());
      // The second half of the test reads bench rows 0 and 1, so the club needs at least two bench
      // players.
      ASSERT_GT(ListView_GetRowCount(1), 1);
      for (i32 row = 0; row < ListView_GetRowCount(1); ++row) {
        const PlayerRecord* bench = reinterpret_cast<const PlayerRecord*>(ListView_GetItem(1, row));
        ASSERT_NE(bench, nullptr) << row;
        // A bench row is also the index into the working copy's bench, the number
        // SubScreen_WorkCopyReplace takes for the player coming in.
        EXPECT_EQ(SubScreen_WorkCopyBenchIndexOf(Lineup_RefOf(bench)), row);
        EXPECT_FALSE(PR_IsPitcher(bench));
      }
    }
  }
  SubScreen_Open(VISITORS, 0, 0, 0);
  Send(SYM_DefensiveSub_Menu, SYM_firstOfScreen);
  const i32 benchRows = ListView_GetRowCount(1);
  // Both row pointers are kept from before the change. Row 0 is about to be put in, after which
  // the player of row 1 is expected at row 0.
  const u8* second = ListView_GetItem(1, 1);
  const u8* coming = ListView_GetItem(1, 0);
  // Row 2 of the lineup is marked first; the press on the bench then has a man to replace.
  Act(SYM_DefensiveSub_Menu, 0, Row(2));
  Act(SYM_Bench_Menu, 1, 0);
  EXPECT_EQ(ListView_GetItem(0, Row(2)), coming) << "the edited lineup";
  // CountRows gives the rows on the screen, capped by the list's height, whereas GetRowCount gives
  // the full length. The two differ when the bench is longer than the window.
  EXPECT_EQ(ListView_CountRows(1), std::min(benchRows - 1, ListView_GetVisibleRows(1)));
  EXPECT_EQ(ListView_GetRowCount(1), benchRows - 1);
  EXPECT_EQ(ListView_GetItem(1, 0), second) << "he left the bench list";
}

TEST_F(SubScreenTest, DefensiveSwapsNeedNoDialogAndSkipThePitcher) {
  // The right fielder (batting eighth) is on the mound: his row is the
  // pitcher's.
  Lineup_SwapPositions(VISITORS, 1, 9);
  // The exchange on the mound is made before the opening so that the screen starts from it.
  // Position 9 bats eighth, hence row 7 now carries position 1.
  SubScreen_Open(VISITORS, 0, 0, 0);
  Send(SYM_DefensiveSub_Menu, SYM_firstOfScreen);
  Act(SYM_DefensiveSub_Menu, 0, Row(7));
  // A press on the pitcher's row leaves neither a mark nor a chosen player, so it cannot become
  // the first half of a later swap.
  EXPECT_EQ(ListView_IsRowMarked(0, Row(7)), 0);
  EXPECT_EQ(gSubstState.chosen, 0u);

  const i32 catcher = IdAtPosition(VISITORS, 2), first = IdAtPosition(VISITORS, 3);
  Act(SYM_DefensiveSub_Menu, 0, Row(0));
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_Bench_Menu) << "a single mark opens the bench";
  // The second mark completes a pair: rows 0 and 1 exchange positions 2 and 3 in the working copy
  // at once, with no question asked.
  Act(SYM_DefensiveSub_Menu, 0, Row(1));
  EXPECT_EQ(OpenDialog(), 0);
  EXPECT_EQ(gSubstChangesMade, 1u);
  EXPECT_EQ(IdAtPosition(VISITORS, 2), catcher) << "nothing before the commit";

  // The advance button commits just as Back does in the pinch hitting test. Positions trade
  // places, but the catcher still bats in slot 0.
  Send(SYM_DefensiveSub_Menu, SYM_advanceButton);
  EXPECT_EQ(IdAtPosition(VISITORS, 2), first);
  EXPECT_EQ(IdAtPosition(VISITORS, 3), catcher);
  EXPECT_EQ(Lineup_GetBattingOrderOfPlayer(VISITORS, Rec(VISITORS, catcher)), 0) << "he keeps his batting slot";
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_HUD_Menu);
}

// The bench list under each lineup menu has no batting-order column: its
// position, bats and name stand under the lineup's, and under the lineups
// with the same statistics (the pinch hitter's, the double switch's) each
// value stands under the lineup's value of its field, on the pinch hitter's
// page also once the right button has scrolled both lists.
TEST_F(SubScreenTest, TheBenchRowsStandUnderTheLineupsColumns) {
  FixedFont font;
  // The fields a list's row shows, in its layout's order.
  auto visibleFields = [](i32 slot) {
    const ListSlot* s = ListView_GetSlot(slot);
    std::vector<i32> fields;
    const i32 frozen = s->layout->frozenColumns > 0 ? s->layout->frozenColumns : 0;
    for (i32 v = 0; v < s->layout->visibleColumns; ++v) {
      // Frozen columns ignore the scroll and the rest are shifted by it. With 2 frozen, 5 visible
      // and a scroll of 2, the entries shown are 0, 1, 4, 5 and 6. The walk ends early when the
      // entries run out.
      const i32 entry = v < frozen ? v : v + s->columnScroll;
      if (entry >= s->columnCount) break;
      fields.push_back(s->columns[entry]);
    }
    return fields;
  };
  auto firstRow = [](i32 slot, u16 symbol) {
    char text[LIST_TEXT_BYTES];
    ListView_FormatCell(text, sizeof text, slot, symbol);
    return TextCells(text)[0];
  };
  struct Case {
    u16 menu, enter;
    size_t checked;  // the bench's leading fields checked (0: all)
    i32 presses;     // right buttons, each after a check
  };
  // The first two menus show the same statistics in both lists, so the whole bench row is
  // compared. On the other two just the leading three fields, position, bats and name, have to
  // line up. The double switch page is entered by startOfScreen, the others by firstOfScreen.
  for (const Case& c : {Case{SYM_OffensiveSub1_Menu, SYM_firstOfScreen, 0, 4},
                        Case{SYM_DoubleSwitch1_Menu, SYM_startOfScreen, 0, 1},
                        Case{SYM_DefensiveSub_Menu, SYM_firstOfScreen, 3, 1},
                        Case{SYM_OffensiveSub2_Menu, SYM_firstOfScreen, 3, 1}}) {
    SCOPED_TRACE(c.menu);
    SubScreen_Open(VISITORS, 0, 0, 0);
    Send(c.menu, c.enter);
    ASSERT_GT(ListView_CountRows(1), 0);
    for (i32 press = 0; press < c.presses; ++press) {
      SCOPED_TRACE(press);
      const std::vector<TextCell> lineup = firstRow(0, SYM_LineupDisp_Field);
      const std::vector<TextCell> bench = firstRow(1, SYM_BenchDisp_Field);
      const std::vector<i32> lineupFields = visibleFields(0), benchFields = visibleFields(1);
      // One text cell for each visible field is what lets index i pair a cell with its label
      // further down.
      ASSERT_EQ(lineup.size(), lineupFields.size());
      ASSERT_EQ(bench.size(), benchFields.size());
      const size_t checked = c.checked ? c.checked : benchFields.size();
      for (size_t i = 0; i < checked; ++i) {
        const std::string label = ListView_GetColumnShortLabel(benchFields[i]);
        // The lineup's field is searched by label, since the bench lacks the batting-order column
        // and the same field sits at a different index there. Reaching the end means the lineup
        // shows no such column, and the assertion fails.
        size_t k = 0;
        while (k < lineupFields.size() && ListView_GetColumnShortLabel(lineupFields[k]) != label) ++k;
        ASSERT_LT(k, lineupFields.size()) << label;
        EXPECT_TRUE(SameColumn(bench[i], lineup[k]))
            << label << ": " << bench[i].text << " at " << bench[i].start << ", above it " << lineup[k].text << " at "
            << lineup[k].start;
      }
      // Pressed after the comparison, so the first pass checks the unscrolled lists and the last
      // press of a case is followed by no comparison.
      Send(c.menu, SYM_rightButton);
    }
    if (c.presses > 1) {
      // Four presses have gone out by now and the scroll is expected at 2, so it does not simply
      // count the presses.
      EXPECT_EQ(ListView_GetColumnScroll(1), 2) << "the presses scrolled both lists";
    }
  }
}

// The lineup menus' position column reads the working copy: positions
// exchanged on DefensiveSub_Menu show at once, while the lineup keeps the
// old ones until Back commits, and a bench player put in shows the
// position of the man he replaces.
TEST_F(SubScreenTest, TheLineupRowsShowTheEditedPositionsBeforeTheCommit) {
  FixedFont font;
  // The position column (the second cell) of each of list 0's rows.
  auto shown = [] {
    char text[LIST_TEXT_BYTES];
    ListView_FormatCell(text, sizeof text, 0, SYM_LineupDisp_Field);
    std::vector<std::string> positions;
    // Begins with one empty cell. A separator opens another cell only when the current one has
    // text, so runs of spaces and codes yield no empty cells.
    std::vector<std::string> cells(1);
    for (const u8* p = reinterpret_cast<const u8*>(text); *p; ++p) {
      if (*p == '\n') {
        positions.push_back(cells.size() > 1 ? cells[1] : "");
        cells.assign(1, "");
      } else if ((*p == 1 || *p == 3) && p[1]) {
        // Bytes 1 and 3 are followed by an argument byte, which is skipped so that it cannot be
        // taken for text. The test on p[1] keeps this step from jumping over the terminating zero.
        ++p;
        if (!cells.back().empty()) cells.emplace_back();
      } else if (*p == ' ') {
        if (!cells.back().empty()) cells.emplace_back();
      } else {
        cells.back() += static_cast<char>(*p);
      }
    }
    return positions;
  };
  SubScreen_Open(VISITORS, 0, 0, 0);
  Send(SYM_DefensiveSub_Menu, SYM_firstOfScreen);
  // Fielder p bats p - 1, so positions 2 to 9 come in order and the pitcher is last.
  const std::vector<std::string> entry = {"C", "1B", "2B", "3B", "SS", "LF", "CF", "RF", "P"};
  EXPECT_EQ(shown(), entry);

  const i32 catcher = IdAtPosition(VISITORS, 2);
  Act(SYM_DefensiveSub_Menu, 0, Row(0));
  Act(SYM_DefensiveSub_Menu, 0, Row(1));
  // The earlier pair is complete, so this press starts a new one: the center fielder is marked and
  // the bench player then replaces him. His row goes on reading "CF", which is why just the first
  // two entries differ below.
  Act(SYM_DefensiveSub_Menu, 0, Row(6));
  Act(SYM_Bench_Menu, 1, 0);
  const std::vector<std::string> edited = {"1B", "C", "2B", "3B", "SS", "LF", "CF", "RF", "P"};
  EXPECT_EQ(shown(), edited);
  EXPECT_EQ(IdAtPosition(VISITORS, 2), catcher) << "the lineup waits for the commit";
  EXPECT_EQ(Lineup_GetPositionAtBattingOrder(VISITORS, 0), 2);

  Send(SYM_DefensiveSub_Menu, SYM_BackButton);
  EXPECT_EQ(IdAtPosition(VISITORS, 3), catcher);
  EXPECT_EQ(Lineup_GetPositionAtBattingOrder(VISITORS, 0), 3);
  // The page is entered again after the commit, so the rows now have to agree with the real lineup
  // and not merely with edits still pending.
  Send(SYM_DefensiveSub_Menu, SYM_firstOfScreen);
  EXPECT_EQ(shown(), edited) << "the committed lineup reads the same";
}

TEST_F(SubScreenTest, APinchRunnerOnlyForARunnersRow) {
  SubScreen_Open(VISITORS, 0, 0, 0);
  // The runner is tied to the lineup by his record pointer: slot 4's record on second base makes
  // row 4 the one that may be chosen.
  Player runner{};
  runner.record = AtSlot(4);
  runner.fieldSlot = FIELDSLOT_RUNNER_SECOND;
  gFieldSlots.slot[FIELDSLOT_RUNNER_SECOND] = &runner;
  Send(SYM_OffensiveSub2_Menu, SYM_firstOfScreen);
  for (i32 row : {0, 2, 8}) {
    Act(SYM_OffensiveSub2_Menu, 0, Row(row));
    EXPECT_EQ(gSubstState.chosen, 0u) << "row " << row;
  }
  Act(SYM_OffensiveSub2_Menu, 0, Row(4));
  EXPECT_EQ(gSubstState.chosen, Lineup_RefOf(AtSlot(4)));

  // Simulated game: the box score's bases name the runners.
  gGameStats.active = 0;
  // The field slot is emptied so that the box score is the sole source naming a runner. It puts
  // slot 6's player on third base.
  gFieldSlots.slot[FIELDSLOT_RUNNER_SECOND] = nullptr;
  Runners(VISITORS, {{3, Id(AtSlot(6))}});
  Send(SYM_OffensiveSub2_Menu, SYM_firstOfScreen);
  Act(SYM_OffensiveSub2_Menu, 0, Row(4));
  // Row 4 was accepted in the first half. Its choice has to be gone after entering again, and the
  // row is refused now that its player is on no base.
  EXPECT_EQ(gSubstState.chosen, 0u);
  Act(SYM_OffensiveSub2_Menu, 0, Row(6));
  EXPECT_EQ(gSubstState.chosen, Lineup_RefOf(AtSlot(6)));
}

TEST_F(SubScreenTest, AnInjuredBatterMustBeReplacedBeforeThePauseIsLeft) {
  Player hurt{};
  hurt.record = AtSlot(2);
  hurt.fieldSlot = FIELDSLOT_BATTER;
  const i32 injured = Id(AtSlot(2));
  const i32 position = Lineup_GetPositionOfPlayer(VISITORS, AtSlot(2));
  // The cause is what turns an ordinary visit into a forced one: the hurt man is recorded, his row
  // is marked on entry, and leaving is refused until he is replaced.
  SubScreen_OpenFromPlay(&hurt, nullptr, SUBST_CAUSE_UNFIT, VISITORS);
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_OffensiveSub1_Menu);
  Send(SYM_OffensiveSub1_Menu, SYM_firstOfScreen);
  EXPECT_EQ(ListView_IsRowMarked(0, Row(2)), 1);

  const std::string outText = Name(Rec(VISITORS, injured)) + " is out of the game. You need to replace him.";
  // The box is blanked on each pass, so the dialog found afterwards was raised by that button and
  // is not left over from the one before.
  for (u16 button : {SYM_BackButton, SYM_advanceButton, SYM_XButton}) {
    *Dialog_GetBox() = DialogBox{};
    Send(SYM_Bench_Menu, button);
    EXPECT_EQ(OpenDialog(), SYM_ForceSub_Dialog) << button;
    EXPECT_EQ(DialogText(), outText);
    EXPECT_NE(SubScreen_GetLastMove(), SYM_HUD_Menu);
  }
  EXPECT_EQ(IdAtPosition(VISITORS, position), injured);

  const i32 bench = BenchId(1);
  Act(SYM_Bench_Menu, 1, 1);
  // A forced replacement asks before acting, unlike the free pinch hitter. Yes then does
  // everything in one step: the lineup changes, the pair is logged, the forced record is cleared
  // and the pause closes, with no Back needed.
  ASSERT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  EXPECT_EQ(DialogText(), "Replace " + Name(Rec(VISITORS, bench)) + " for " + Name(Rec(VISITORS, injured)) + "?");
  Answer(SUBST_LINE_YES);
  EXPECT_EQ(IdAtPosition(VISITORS, position), bench);
  ASSERT_EQ(Lineup_GetSubstitutionCount(VISITORS), 1u);
  // In a logged pair, index 0 is the man who left and index 1 the man who came in.
  EXPECT_EQ(Id(Lineup_GetSubstitutionPair(VISITORS, 0, 0)), injured);
  EXPECT_EQ(Id(Lineup_GetSubstitutionPair(VISITORS, 0, 1)), bench);
  EXPECT_EQ(gForcedSub.player, 0u);
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_HUD_Menu);
}

TEST_F(SubScreenTest, ADialogAnswerIsRefusedWhenItsPlayersMoved) {
  Player hurt{};
  hurt.record = AtSlot(2);
  hurt.fieldSlot = FIELDSLOT_BATTER;
  const i32 position = Lineup_GetPositionOfPlayer(VISITORS, AtSlot(2));
  SubScreen_OpenFromPlay(&hurt, nullptr, SUBST_CAUSE_UNFIT, VISITORS);
  Send(SYM_OffensiveSub1_Menu, SYM_firstOfScreen);
  const i32 bench = BenchId(0);
  Act(SYM_Bench_Menu, 1, 0);
  ASSERT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  // Slot 2 is the second baseman at position 4. The question was asked about him there, and this
  // swap sends him to position 9 while the box is still open.
  Lineup_SwapPositions(VISITORS, position, 9);  // the injured man moved meanwhile
  Answer(SUBST_LINE_YES);
  // Position 0 means not in the lineup, so the bench player was not put in although the answer was
  // yes. The forced record stays, and the injured man must still be replaced.
  EXPECT_EQ(Lineup_GetPositionOfPlayer(VISITORS, Rec(VISITORS, bench)), 0);
  EXPECT_NE(gForcedSub.player, 0u);
}

TEST_F(SubScreenTest, TheSideBySidePassEndsAfterBothSides) {
  Shell_GetGameSettings()->word[GAMESETTINGS_WORD_TEAM1_CONTROL] = 1;  // the home side: the computer
  EXPECT_EQ(SubScreen_Open(VISITORS, 0, 0, 0), SYM_PreGameSub_Menu);
  // Side 255 asks for the next side of the pass instead of naming one. A computer side is stepped
  // through with 0 as its menu, and the call after it ends the pass.
  EXPECT_EQ(SubScreen_Open(255, 0, 0, 0), 0) << "the computer's side shows nothing";
  EXPECT_EQ(gSubstState.side, 1);
  EXPECT_EQ(SubScreen_Open(255, 0, 0, 0), SYM_HUD_Menu);
  EXPECT_EQ(SubScreen_Open(255, 0, 0, 0), SYM_HUD_Menu) << "the count stops at 2";
  for (i32 side = 0; side < 2; ++side)
    for (i32 slot = 0; slot < 9; ++slot)
      EXPECT_NE(GStats_FindPlayerLine(side, Lineup_GetPlayerAtBattingOrder(side, slot)), nullptr) << side << " " << slot;
}

TEST_F(SubScreenTest, ADoubleSwitchPutsTheNewPitcherInAnotherSlot) {
  SubScreen_Open(VISITORS, 0, 0, 0);
  const PlayerRecord* oldPitcher = Lineup_GetPlayerFromPosition(VISITORS, 1);
  PlayerRecord* reliever = Rec(VISITORS, Club(VISITORS).first + 6);
  // The incoming pitcher has to be set before the page is entered. With him present the page asks
  // for a batting spot; the next test leaves him out and gets no dialog.
  gSubstState.incoming = Lineup_RefOf(reliever);
  Send(SYM_DoubleSwitch1_Menu, SYM_startOfScreen);
  Send(SYM_DoubleSwitch1_Menu, SYM_firstOfScreen);
  EXPECT_EQ(OpenDialog(), SYM_ChoosePitcherLoc_Menu);
  EXPECT_EQ(gSubstState.doubleSwitchPosition, 1);

  const i32 leftField = IdAtPosition(VISITORS, 7);  // bats sixth
  *Dialog_GetBox() = DialogBox{};
  // Row 5 is the left fielder's, counted from 0; the question counts from 1 and says slot 6.
  Act(SYM_DoubleSwitch1_Menu, 0, Row(5));
  ASSERT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  EXPECT_EQ(DialogText(), "Insert " + Name(reliever) + " into slot 6?");
  Answer(SUBST_LINE_YES);
  // A halfway state: the reliever stands in left field, and doubleSwitchPosition remembers 7 as
  // the position still to be settled. The old pitcher keeps position 1 until the second page.
  EXPECT_EQ(Id(Lineup_GetPlayerFromPosition(VISITORS, 7)), Id(reliever));
  EXPECT_EQ(gSubstState.doubleSwitchPosition, 7);
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_DoubleSwitch2_Menu);

  const i32 bench = BenchId(0);
  Act(SYM_DoubleSwitch2_Menu, 1, 0);
  ASSERT_EQ(OpenDialog(), SYM_SubVerify_Dialog);
  EXPECT_EQ(DialogText(), "Replace " + Name(Rec(VISITORS, bench)) + " for " + Name(oldPitcher) + "?");
  Answer(SUBST_LINE_YES);
  // The second answer puts the bench player in the old pitcher's slot 8 and gives him position 7,
  // while the reliever takes the mound from slot 5. The left fielder is out, and a
  // doubleSwitchPosition of 0 marks the switch as finished.
  EXPECT_EQ(Id(Lineup_GetPlayerFromPosition(VISITORS, 1)), Id(reliever));
  EXPECT_EQ(Lineup_GetBattingOrderOfPosition(VISITORS, 1), 5) << "the pitcher bats sixth";
  EXPECT_EQ(IdAtPosition(VISITORS, 7), bench);
  EXPECT_EQ(Lineup_GetBattingOrderOfPosition(VISITORS, 7), 8) << "the new fielder bats ninth";
  EXPECT_EQ(Lineup_GetPositionOfPlayer(VISITORS, Rec(VISITORS, leftField)), 0);
  EXPECT_EQ(gSubstState.doubleSwitchPosition, 0);
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_HUD_Menu);
}

TEST_F(SubScreenTest, ADoubleSwitchWithoutAPitcherMovesAPlayer) {
  SubScreen_Open(VISITORS, 0, 0, 0);
  Send(SYM_DoubleSwitch1_Menu, SYM_startOfScreen);
  Send(SYM_DoubleSwitch1_Menu, SYM_firstOfScreen);
  EXPECT_EQ(OpenDialog(), 0);
  const PlayerRecord* shortstop = Lineup_GetPlayerFromPosition(VISITORS, 6);  // bats fifth
  Act(SYM_DoubleSwitch1_Menu, 0, Row(4));
  ASSERT_EQ(OpenDialog(), SYM_TradeVerify_Dialog);
  EXPECT_EQ(DialogText(), "Move " + Name(shortstop) + " from " + Lineup_GetPositionName(6) + " to " +
                              Lineup_GetPositionName(1) + "?");
  Answer(SUBST_LINE_YES);
  // With no new pitcher a man already in the lineup takes the mound. The position he left, 6, is
  // remembered for the second page to fill.
  EXPECT_EQ(Lineup_GetPositionOfPlayer(VISITORS, shortstop), 1);
  EXPECT_EQ(gSubstState.doubleSwitchPosition, 6);
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_DoubleSwitch2_Menu);
}

TEST_F(SubScreenTest, ATargetAtThePitchersPlaceMakesAPlainPitchingChange) {
  SubScreen_Open(VISITORS, 0, 0, 0);
  PlayerRecord* reliever = Rec(VISITORS, Club(VISITORS).first + 7);
  gSubstState.incoming = Lineup_RefOf(reliever);
  Send(SYM_DoubleSwitch1_Menu, SYM_startOfScreen);
  Send(SYM_DoubleSwitch1_Menu, SYM_firstOfScreen);
  *Dialog_GetBox() = DialogBox{};
  // Row 8 is the pitcher's own slot, so no second exchange is needed: one answer seats the
  // reliever, and both the incoming player and the pending position are cleared.
  Act(SYM_DoubleSwitch1_Menu, 0, Row(8));
  EXPECT_EQ(DialogText(), "Insert " + Name(reliever) + " into slot 9?");
  Answer(SUBST_LINE_YES);
  EXPECT_EQ(Id(Lineup_GetPlayerFromPosition(VISITORS, 1)), Id(reliever));
  EXPECT_EQ(Lineup_GetBattingOrderOfPosition(VISITORS, 1), 8);
  EXPECT_EQ(gSubstState.incoming, 0u);
  EXPECT_EQ(gSubstState.doubleSwitchPosition, 0);
}

TEST_F(SubScreenTest, TheWorkingCopyCommits) {
  struct Case {
    const char* name;
    std::vector<std::pair<i32, i32>> swaps;  // batting slots whose edited positions exchange
    i32 replaceSlot;                         // -1 none; else bench row 0 replaces that slot
    std::vector<std::pair<i32, i32>> expect; // position -> batting slot of the player there at entry (-1: bench 0)
  };
  // In the rotation, slots 0, 1 and 2 start at positions 2, 3 and 4. Swapping 0 and 1 gives 3, 2,
  // 4; swapping 1 and 2 gives 3, 4, 2, so position 2 ends with slot 2's man, 3 with slot 0's and 4
  // with slot 1's. In the second case slot 7 is the right fielder, whose position 9 goes to bench
  // player 0.
  const Case cases[] = {
      {"three-way rotation", {{0, 1}, {1, 2}}, -1, {{2, 2}, {3, 0}, {4, 1}, {5, 3}, {1, 8}}},
      {"swap and replacement", {{3, 4}}, 7, {{5, 4}, {6, 3}, {9, -1}, {2, 0}}},
      {"unchanged", {}, -1, {{2, 0}, {3, 1}, {4, 2}, {9, 7}, {1, 8}}},
  };
  bool first = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A commit changes the real lineup, so later cases rebuild the fixture to start from the entry
    // order again.
    if (!first) {
      TearDown();
      SetUp();
    }
    first = false;
    SubScreen_BuildWorkCopy(VISITORS);
    // The ids at entry are recorded before any edit, because the expectations name players by the
    // slot they held then.
    std::vector<i32> entry;
    for (i32 s = 0; s < 9; ++s) entry.push_back(Id(AtSlot(s)));
    const i32 bench0 = Id(SubScreen_Player(gWorkCopy.bench[0]));
    // Swap and replace return 1 when accepted and change just the copy; the lineup moves at the
    // commit.
    for (auto [a, b] : c.swaps) ASSERT_EQ(SubScreen_WorkCopySwap(a, b), 1);
    if (c.replaceSlot >= 0) {
      ASSERT_EQ(SubScreen_WorkCopyReplace(c.replaceSlot, 0), 1);
    }
    StandIn_ClearLog();
    EXPECT_EQ(SubScreen_CommitWorkCopy(), 1);
    for (auto [position, slot] : c.expect)
      EXPECT_EQ(IdAtPosition(VISITORS, position), slot < 0 ? bench0 : entry[slot]) << "position " << position;
    for (i32 s = 0; s < 9; ++s) {
      // The replaced slot holds the bench player now. In the other slots the man must stay, since
      // swaps move positions and not batting turns.
      if (s == c.replaceSlot) continue;
      EXPECT_EQ(Id(AtSlot(s)), entry[s]) << "batting slot " << s << " keeps its man";
    }
  }
}

TEST_F(SubScreenTest, ACopyNoLineupCanReachStopsWithAWarning) {
  SubScreen_BuildWorkCopy(VISITORS);
  // Slots 0 and 1 now both claim position 3 and nobody claims 2. No series of exchanges leads
  // there, so the commit returns 0 and leaves the lineup as it was.
  gWorkCopy.editedPosition[0] = gWorkCopy.editedPosition[1];  // a position twice
  const i32 catcher = IdAtPosition(VISITORS, 2);
  EXPECT_EQ(SubScreen_CommitWorkCopy(), 0);
  EXPECT_EQ(IdAtPosition(VISITORS, 2), catcher);
  // The bench holds at most 16 and stays ended.
  EXPECT_LE(SubScreen_WorkCopyBenchCount(), WORKCOPY_BENCH);
  // Both calls pass an index one past the end: the bench index equals its capacity, and batting
  // slots run from 0 to 8. They are refused with 0.
  EXPECT_EQ(SubScreen_WorkCopyReplace(0, WORKCOPY_BENCH), 0);
  EXPECT_EQ(SubScreen_WorkCopySwap(0, 9), 0);
}

TEST_F(SubScreenTest, OpeningFromPlayRoutesByFieldSlotAndCause) {
  struct Case {
    // A side of -1 lets the field slot decide: batter and runners open side 0, pitcher and
    // fielders side 1. A side given outright wins, as in the last case, where a shortstop opens
    // side 0.
    i32 fieldSlot, cause, side;
    i32 openedSide;
    u16 menu;
    bool playerForced, pitcherForced;
  };
  const Case cases[] = {
      {FIELDSLOT_RUNNER_FIRST, SUBST_CAUSE_PENDING, -1, 0, SYM_OffensiveSub2_Menu, true, false},
      {FIELDSLOT_PITCHER, SUBST_CAUSE_UNFIT, -1, 1, SYM_BullPen3_Menu, false, true},
      {FIELDSLOT_BATTER, SUBST_CAUSE_UNFIT, 0, 0, SYM_OffensiveSub1_Menu, true, false},
      {FIELDSLOT_RUNNER_THIRD, SUBST_CAUSE_UNFIT, 0, 0, SYM_OffensiveSub2_Menu, true, false},
      {FIELDSLOT_SHORTSTOP, SUBST_CAUSE_UNFIT, -1, 1, SYM_DefensiveSub_Menu, true, false},
      {FIELDSLOT_SHORTSTOP, SUBST_CAUSE_UNFIT, 0, 0, SYM_DefensiveSub_Menu, true, false},
  };
  for (const Case& c : cases) {
    SubScreen_ClearForced();
    Player p{};
    const i32 side = c.fieldSlot == FIELDSLOT_BATTER || c.fieldSlot >= FIELDSLOT_RUNNER_FIRST ? 0 : 1;
    // Players other than the pitcher borrow the shortstop's record whatever their field slot, so
    // the menu expected depends on the field slot and not on the record's own position.
    p.record = Lineup_GetPlayerFromPosition(side, c.fieldSlot == FIELDSLOT_PITCHER ? 1 : 6);
    p.fieldSlot = static_cast<i8>(c.fieldSlot);
    SubScreen_OpenFromPlay(&p, nullptr, c.cause, c.side);
    EXPECT_EQ(SubScreen_GetLastMove(), c.menu) << c.fieldSlot << " " << c.cause;
    EXPECT_EQ(gSubstState.side, c.openedSide) << c.fieldSlot;
    EXPECT_EQ(gForcedSub.player != 0, c.playerForced) << c.fieldSlot;
    EXPECT_EQ(gForcedSub.pitcher != 0, c.pitcherForced) << c.fieldSlot;
    EXPECT_EQ(gForcedSub.cause, c.cause);
  }
  // Only a pitcher: the fielding side's bullpen (the active one when on).
  SubScreen_ClearForced();
  // This word at 1 leads to the active bullpen's menu. The pitcher case in the table ran before it
  // was set and went to SYM_BullPen3_Menu.
  WriteLE32(pregame_ + PREGAME_OFFSET_ACTIVE_BULLPEN, 1);
  Player pitcher{};
  pitcher.record = Lineup_GetPlayerFromPosition(1, 1);
  SubScreen_OpenFromPlay(nullptr, &pitcher, SUBST_CAUSE_PENDING, -1);
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_BullPen_Menu);
  EXPECT_EQ(gForcedSub.pitcher, Lineup_RefOf(pitcher.record));

  // After the game nothing opens, and the forced record is gone.
  gGame.inning = 9;
  // The visitors have nine scoreless innings and the home club leads 1-0 after eight, so its last
  // turn at bat is not needed and the game counts as over.
  gGame.half = 1;
  SetInnings(0, {0, 0, 0, 0, 0, 0, 0, 0, 0});
  SetInnings(1, {1, 0, 0, 0, 0, 0, 0, 0});
  ASSERT_EQ(Game_IsGameOver(), 1);
  Player late{};
  late.record = AtSlot(0);
  late.fieldSlot = FIELDSLOT_BATTER;
  SubScreen_OpenFromPlay(&late, nullptr, SUBST_CAUSE_UNFIT, 0);
  // The last move is still the one from the bullpen opening above, which shows that this call made
  // none. Both forced references are cleared, including the pitcher recorded by that earlier
  // opening.
  EXPECT_EQ(SubScreen_GetLastMove(), SYM_BullPen_Menu);
  EXPECT_EQ(gForcedSub.player, 0u);
  EXPECT_EQ(gForcedSub.pitcher, 0u);
  // The game clock is put back to the first inning so that the finished game does not carry over.
  gGame.inning = 1;
  gGame.half = 0;
}

}  // namespace
