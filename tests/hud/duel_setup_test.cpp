// Ziv Azuz's front-end screens: the rules page, player select, the start
// dialog and its checks, the controller screens, the standings and the
// loading screen's matchup.
#include <algorithm>
#include <string>
#include <vector>

#include "duel_fixture.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/movie.h"
#include "frontend/optlist.h"
#include "frontend/pregame.h"
#include "frontend/settings_options.h"
#include "hud/duel_screens.h"
#include "input/pad.h"
#include "moviebuild/moviebuild.h"
#include "save/stickyram.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"

namespace {

// Two boxes are enough for the mode: one with a single OK for refusals and one for questions. The
// tests answer 0 for No and 1 for Yes, the order in which the choices are listed.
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
)";

ScreenMessage Message(u16 kind, u16 object, u16 menu, i32 argument = 0) {
  ScreenMessage m{};
  m.kind = kind;
  m.object = object;
  m.menu = menu;
  m.argument = argument;
  return m;
}

// Drives the front-end handlers by messages: Send delivers buttons and screen events, Text and Int
// ask for fields, and DialogText reads the open box. The dialogs are built from kBoxes in memory
// and stay installed for the life of a test.
class DuelSetupTest : public DuelTest {
 protected:
  void SetUp() override {
    DuelTest::SetUp();
    LoadDefaultLeague();
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("duel.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    // The bound file and the bytes it was bound to are both members, so they last until TearDown
    // has uninstalled them.
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    Plug(0b0001);
    // The options are global, so a value set by an earlier test could otherwise carry over into
    // the rules page.
    for (i32 o : {SETOPT_BATTING_AIM, SETOPT_BATTING_CURSOR_SIZE, SETOPT_GAME_DIFFICULTY}) Options_SetValue(o, 0);
  }
  void TearDown() override {
    // Undone before the base class puts the old memory pool back, while the members are still
    // there.
    OptList_Close();
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    Plug(0);
    DuelTest::TearDown();
  }
  static void Plug(u32 pads) {
    // Bit n stands for slot n, so 0b0101 connects the first and third controllers. A slot without
    // its bit loses its flags.
    for (int slot = 0; slot < 4; ++slot) Pad_GetSlot(slot)->flags = (pads >> slot) & 1 ? PAD_FLAG_CONNECTED : 0;
  }
  // The front end's chain as far as the mode: the option list first.
  static void* Send(u16 menu, u16 kind, i32 argument = 0, u16 object = 0) {
    const ScreenMessage m = Message(kind, object, menu, argument);
    if (menu == SYM_Duel_Rules_Menu) OptList_MenuHandler(m);
    // The reply is the mode's alone; null means the message is left to the rest of the chain.
    return Duel_FrontEndHandler(m);
  }
  static std::string Text(u16 menu, u16 object, ScreenHostHandler handler = Duel_FrontEndHandler) {
    const void* answer = handler(Message(SYM_stringDataRequest, object, menu));
    const char* text = answer ? Screen_ReadTextReply(answer, nullptr) : nullptr;
    return text ? text : "<none>";
  }
  static i32 Int(u16 menu, u16 object, ScreenHostHandler handler = Duel_FrontEndHandler) {
    const void* answer = handler(Message(SYM_intDataRequest, object, menu));
    // The reply points to a pointer to the value, hence the two dereferences; -999 stands for no
    // reply.
    return answer ? **static_cast<i32* const*>(answer) : -999;
  }
  // A player's choosing list as its column's body field shows it.
  static std::string ListBody(i32 player) {
    static constexpr u16 kBodies[] = {SYM_StatsDisp1_Field, SYM_StatsDisp2_Field, SYM_StatsDisp3_Field,
                                      SYM_StatsDisp4_Field};
    char text[2044] = {};
    ListView_FormatCell(text, sizeof text, player, kBodies[player]);
    return text;
  }
  // The open box's dialog and its text.
  static std::string DialogText() {
    char text[DUEL_DIALOG_TEXT_BYTES] = {};
    // The box's text comes from its callback, which writes into the buffer; with no callback set
    // the text stays empty.
    if (DMV_GetDialogCallback()) DMV_GetDialogCallback()(DUEL_DIALOG_TEXT, 0, text);
    return text;
  }
  // The rules page walked with its defaults and that count (rows stepped
  // right from "  2").
  void Rules(i32 players) {
    Send(SYM_Duel_Rules_Menu, SYM_firstOfScreen);
    Send(SYM_Duel_Rules_Menu, SYM_startOfScreen);
    // Two is the count the page opens with, so three players take one press and four take two.
    for (i32 k = 2; k < players; ++k) Send(SYM_Duel_Rules_Menu, SYM_rightButton);
    // The advance writes the chosen rules into the state; player select works on that state, so
    // this has to come before it.
    Send(SYM_Duel_Rules_Menu, SYM_advanceButton);
    Send(SYM_Duel_PlayerSel_Menu, SYM_startOfScreen);
  }

  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

TEST_F(DuelSetupTest, TheRulesPageStartsAtItsDefaultsAndItsAdvanceSetsTheStateUp) {
  Send(SYM_Duel_Scoring_Menu, SYM_advanceButton);
  EXPECT_EQ(Duel_GetLastMenuRequest(), SYM_Duel_Rules_Menu);
  Send(SYM_Duel_Rules_Menu, SYM_firstOfScreen);
  Send(SYM_Duel_Rules_Menu, SYM_startOfScreen);
  EXPECT_EQ(Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE], 8);
  ASSERT_GE(OptList_GetState()->rowCount, 7);
  EXPECT_EQ(Duel_RulesHelpText(), std::string("Number of players participating in ziv Azuz"));
  char row[128];
  const char* const kDefaults[] = {"  2", "  1", "  5", nullptr, "80 and above", "80 and above", "On"};
  for (i32 r = 0; r < 7; ++r) {
    // Row 3 has no expected text here and is skipped.
    if (!kDefaults[r]) continue;
    OptList_FormatRow(row, sizeof row, r);
    EXPECT_NE(std::string(row).find(kDefaults[r]), std::string::npos) << r << ": " << row;
  }
  // Three players, two rounds, the penalty off.
  Send(SYM_Duel_Rules_Menu, SYM_rightButton);
  OptList_MoveCursor(1);
  Send(SYM_Duel_Rules_Menu, SYM_rightButton);
  // From row 1 down to row 6, the ball penalty, whose default is On.
  for (i32 k = 0; k < 5; ++k) OptList_MoveCursor(1);
  Send(SYM_Duel_Rules_Menu, SYM_leftButton);
  Send(SYM_Duel_Rules_Menu, SYM_advanceButton);
  EXPECT_EQ(Duel_GetLastMenuRequest(), SYM_Duel_PlayerSel_Menu);
  // The state now lives in the memory kept for the game mode, not in the fixture's block_, so
  // these checks go through Duel_GetState.
  ASSERT_EQ(Duel_GetState()->bytes, StickyRam_GetGameModeRam());
  EXPECT_EQ(Duel_GetPlayerCount(), 3);
  EXPECT_EQ(Duel_GetRoundCount(), 2);
  EXPECT_EQ(Duel_GetOutsPerAtBat(), 5);
  EXPECT_EQ(ReadLE32(Duel_GetState()->bytes + DUEL_OFF_BALL_PENALTY), 0u);
  EXPECT_EQ(Duel_GetBatterQualityMin(), 80);
  EXPECT_EQ(Duel_GetState()->bytes[DUEL_OFF_BALLPARK], 4);
}

TEST_F(DuelSetupTest, TheCursorSizeFollowsTheBattingAim) {
  Send(SYM_Duel_Rules_Menu, SYM_firstOfScreen);
  Send(SYM_Duel_Rules_Menu, SYM_startOfScreen);
  // In these cases aims 2 and 0 end at size 4; aim 1 turns a size of 4 into 2 and leaves 3 alone.
  struct Case {
    i16 aim, sizeBefore, sizeAfter;
  } cases[] = {{2, 1, 4}, {0, 3, 4}, {1, 4, 2}, {1, 3, 3}};
  for (const Case& c : cases) {
    Options_SetValue(SETOPT_BATTING_AIM, c.aim);
    Options_SetValue(SETOPT_BATTING_CURSOR_SIZE, c.sizeBefore);
    // Sent straight to the mode, without the option list, so that the press steps no row and the
    // change in size is the mode's own.
    Duel_FrontEndHandler(Message(SYM_rightButton, 0, SYM_Duel_Rules_Menu));
    EXPECT_EQ(Options_GetValue(SETOPT_BATTING_CURSOR_SIZE), c.sizeAfter) << c.aim << " " << c.sizeBefore;
  }
}

TEST_F(DuelSetupTest, PlayerSelectMovesTheFocusAndChoosesFromTheList) {
  Rules(3);
  ASSERT_EQ(Duel_GetFocusedPlayer(), 0);
  EXPECT_EQ(Int(SYM_Duel_PlayerSel_Menu, SYM_Player1Sel_Floop), DUEL_PICK_FOCUS);
  EXPECT_EQ(Int(SYM_Duel_PlayerSel_Menu, SYM_Player4Sel_Floop), -999) << "only players present";
  Send(SYM_Duel_PlayerSel_Menu, SYM_upButton);  // wraps to the last player
  EXPECT_EQ(Duel_GetFocusedPlayer(), 2);
  Send(SYM_Duel_PlayerSel_Menu, SYM_downButton);
  EXPECT_EQ(Duel_GetFocusedPlayer(), 0);
  // Choosing a pitcher: the list holds pitchers of 80 and above only.
  Send(SYM_Duel_PlayerSel_Menu, SYM_rightButton);
  // Right opens the pitcher list and left the hitter list of the focused player.
  ASSERT_EQ(Duel_GetPlayerPickMode(0), DUEL_PICK_PITCHER);
  EXPECT_EQ(Text(SYM_Duel_PlayerSel_Menu, SYM_TeamName1B_Field), "All Teams");
  ListView_SetTopRow(0, 0);
  ListView_SetCursorRow(0, 0);
  const i32 rows = ListView_CountRows(0);
  EXPECT_EQ(ListView_GetRowCount(0), 4) << "pitchers rated 80, 85, 90, 95";
  (void)rows;
  // Each present player's column shows his list, a row a line; the fourth
  // column is empty with three players.
  const std::string body = ListBody(0);
  EXPECT_EQ(std::count(body.begin(), body.end(), '\n'), 4) << body;
  EXPECT_EQ(body.find("No Players"), std::string::npos);
  EXPECT_EQ(Send(SYM_Duel_PlayerSel_Menu, SYM_stringDataRequest, 0, SYM_StatsDisp1_Field), nullptr)
      << "the list views answer a present player's list";
  EXPECT_EQ(Text(SYM_Duel_PlayerSel_Menu, SYM_StatsDisp4_Field), " ");
  Send(SYM_Duel_PlayerSel_Menu, SYM_downButton);
  // Kept before the advance, which must store this very record as the pitcher.
  const auto* item = reinterpret_cast<const PlayerRecord*>(Duel_CurrentListItem(0));
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(PR_IsPitcher(item));
  EXPECT_GE(PR_GetI8(item, PR_OVERALL), 80);
  Send(SYM_Duel_PlayerSel_Menu, SYM_advanceButton);
  EXPECT_EQ(Duel_GetPitcher(0), item);
  EXPECT_EQ(Duel_GetPlayerPickMode(0), DUEL_PICK_FOCUS);
  // A team filter with nobody on it empties the list: advance takes nothing.
  Send(SYM_Duel_PlayerSel_Menu, SYM_leftButton);
  ASSERT_EQ(Duel_GetPlayerPickMode(0), DUEL_PICK_HITTER);
  Send(SYM_Duel_PlayerSel_Menu, SYM_leftTrigger);  // 30 -> 29
  EXPECT_EQ(Duel_GetTeamFilter(0), 29);
  // The test league's players are on teams 0 to 11, so team 29 has nobody.
  EXPECT_NE(ListBody(0).find("No Players"), std::string::npos) << ListBody(0);
  // Remembered so that the advance on the empty list can be seen to change nothing.
  PlayerRecord* hitter = Duel_GetHitter(0);
  Send(SYM_Duel_PlayerSel_Menu, SYM_advanceButton);
  EXPECT_EQ(Duel_GetHitter(0), hitter);
  EXPECT_EQ(Duel_GetPlayerPickMode(0), DUEL_PICK_HITTER);
  Send(SYM_Duel_PlayerSel_Menu, SYM_rightTrigger);
  EXPECT_EQ(Duel_GetTeamFilter(0), DUEL_ALL_TEAMS);
  // Back leaves choosing, and is then the chain's.
  EXPECT_NE(Send(SYM_Duel_PlayerSel_Menu, SYM_BackButton), nullptr);
  EXPECT_EQ(Duel_GetPlayerPickMode(0), DUEL_PICK_FOCUS);
  EXPECT_EQ(Send(SYM_Duel_PlayerSel_Menu, SYM_BackButton), nullptr);
}

TEST_F(DuelSetupTest, TheTriggersStepTheUserAndAComputerPlayerShowsAsOne) {
  Rules(2);
  EXPECT_EQ(Text(SYM_Duel_PlayerSel_Menu, SYM_UserName1_Field), "Player 1");
  Send(SYM_Duel_PlayerSel_Menu, SYM_leftTrigger);  // no user -> the computer
  EXPECT_EQ(Duel_GetUser(0), DUEL_USER_COMPUTER);
  EXPECT_EQ(Text(SYM_Duel_PlayerSel_Menu, SYM_UserName1_Field), "CPU 1");
  Send(SYM_Duel_PlayerSel_Menu, SYM_rightTrigger);
  EXPECT_EQ(Duel_GetUser(0), 0);
}

TEST_F(DuelSetupTest, TheStartDialogByHumansAndControllers) {
  // What the advance asks depends on the humans and the connected pads. One human needs no
  // controller screen; several with a single pad are refused; three with two pads go to the shared
  // screen, with one hitting and one pitching controller; and with a pad for each human the screen
  // has that many places.
  struct Case {
    i32 players, humans;
    u32 pads;
    const char* text;   // the box's text
    u16 answerMenu;     // the menu a yes leads to (0: the game starts)
  } cases[] = {
      {4, 1, 0b0001, "Start game?", 0},
      {4, 3, 0b0011, "Proceed to controller select?", SYM_Duel_ContSel1_Menu},
      {4, 3, 0b0001, "To start a game with more than one human player, at least 2 controllers must be attached to "
                     "your console.", 0},
      {3, 3, 0b0111, "Proceed to controller select?", SYM_Duel_ContSel3_Menu},
      {2, 2, 0b0011, "Proceed to controller select?", SYM_Duel_ContSel2_Menu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Plug(c.pads);
    Rules(c.players);
    for (i32 p = 0; p < c.players; ++p) Duel_SetUser(p, p < c.humans ? 0 : DUEL_USER_COMPUTER);
    *Dialog_GetBox() = DialogBox{};
    Send(SYM_Duel_PlayerSel_Menu, SYM_advanceButton);
    ASSERT_EQ(DMV_IsDialogOpen(), 1);
    EXPECT_EQ(DialogText(), c.text);
    // The refusal uses the box with the single OK, so there is no yes or no to answer.
    const bool refused = Dialog_GetBox()->dialog == SYM_Season_Custom_Dialog;
    EXPECT_EQ(refused, c.pads == 0b0001 && c.humans > 1);
    if (refused) continue;
    // Cleared so that the 3 checked below must come from the yes.
    Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE] = 0;
    DMV_GetDialogCallback()(DUEL_DIALOG_ANSWER, 0, nullptr);  // no: nothing happens
    EXPECT_EQ(Duel_GetTurnCount(), 0);
    DMV_GetDialogCallback()(DUEL_DIALOG_ANSWER, 1, nullptr);
    if (c.answerMenu) {
      EXPECT_EQ(Duel_GetLastMenuRequest(), c.answerMenu);
      EXPECT_EQ(Duel_GetTurnCount(), 0);
    } else {
      // Each player pitches to each other player once a round, and there is one round: 4 players
      // make 12 turns.
      EXPECT_EQ(Duel_GetTurnCount(), c.players * (c.players - 1));
      EXPECT_EQ(Shell_GetGameSettings()->word[GAMESETTINGS_WORD_GAME_MODE], 3);
    }
  }
}

TEST_F(DuelSetupTest, OneHumanPlaysBothHalvesOnTheControllerThatAnswered) {
  Plug(0b0101);
  Rules(4);
  Send(SYM_Duel_PlayerSel_Menu, SYM_advanceButton);
  ASSERT_EQ(DialogText(), "Start game?");
  static FlashScreen screen{};
  // Acting pads count from 1, while Duel_GetController counts from 0: pad 3 is index 2.
  screen.lastActingPad = 3;  // the third controller answers
  // The dialog's answer takes the acting pad from the current screen; that screen is global, so it
  // is removed again below.
  Screen_SetCurrent(&screen);
  DMV_GetDialogCallback()(DUEL_DIALOG_ANSWER, 1, nullptr);
  Screen_SetCurrent(nullptr);
  for (i32 p = 0; p < 4; ++p) {
    // The second argument picks the half: 1 is hitting, 0 is pitching.
    EXPECT_EQ(Duel_GetController(p, 1), 2) << p;
    EXPECT_EQ(Duel_GetController(p, 0), 2) << p;
  }
}

// Opens the controller screen for a number of humans, with four pads connected, and moves the
// controllers about on it. With two or more humans the places form a grid with one for each human;
// with one the places are hitting and pitching.
class DuelControllerTest : public DuelSetupTest {
 protected:
  void Grid(i32 humans) {
    Plug(0b1111);
    Rules(4);
    for (i32 p = 0; p < 4; ++p) Duel_SetUser(p, p < humans ? 0 : DUEL_USER_COMPUTER);
    menu_ = humans == 1 ? SYM_Duel_ContSel1_Menu : (humans == 2 ? SYM_Duel_ContSel2_Menu
                                                   : humans == 3 ? SYM_Duel_ContSel3_Menu : SYM_Duel_ContSel4_Menu);
    Send(menu_, SYM_firstOfScreen);
  }
  // Controllers are numbered from 1 here, but Duel_GetPort takes them from 0.
  void Press(u16 button, i32 controller) { Send(menu_, button, controller); }
  // Port 1 means no place. In the grid 3 and 4 are top left and top right, 5 and 6 bottom left and
  // bottom right; on the shared screen 0 is hitting and 2 is pitching.
  std::vector<i32> Ports() const {
    std::vector<i32> v;
    for (i32 c = 0; c < 4; ++c) v.push_back(Duel_GetPort(c));
    return v;
  }
  u16 menu_ = 0;
};

TEST_F(DuelControllerTest, TheGridPlacesControllersByNumberAndNeverTakesAHeldPlace) {
  Grid(4);
  EXPECT_EQ(Ports(), (std::vector<i32>{1, 1, 1, 1}));
  Press(SYM_leftButton, 1);  // top left: human 1
  Press(SYM_leftButton, 3);  // controllers 3-4 look at the bottom first
  Press(SYM_leftButton, 2);  // top left held: bottom left held: stays
  EXPECT_EQ(Ports(), (std::vector<i32>{3, 1, 5, 1}));
  Press(SYM_rightButton, 2);  // top right
  Press(SYM_rightButton, 4);  // bottom right
  EXPECT_EQ(Ports(), (std::vector<i32>{3, 4, 5, 6}));
  Press(SYM_upButton, 3);  // top left held
  EXPECT_EQ(Duel_GetPort(2), 5);
  Press(SYM_rightButton, 1);  // the left column's right press: back to none
  Press(SYM_upButton, 3);
  EXPECT_EQ(Ports(), (std::vector<i32>{1, 4, 3, 6}));
  Press(SYM_downButton, 3);
  EXPECT_EQ(Duel_GetPort(2), 5);
  Press(SYM_upButton, 3);
  EXPECT_EQ(Duel_GetPort(2), 3);
  // Human 3 (bottom left) has no controller: refused with the text.
  Send(menu_, SYM_advanceButton);
  EXPECT_EQ(DialogText(), "Before starting, you must designate a controller for each human player.");
  EXPECT_EQ(Duel_GetTurnCount(), 0);
  Press(SYM_leftButton, 1);  // none -> top left held -> bottom left
  ASSERT_EQ(Ports(), (std::vector<i32>{5, 4, 3, 6}));
  Send(menu_, SYM_advanceButton);
  EXPECT_EQ(Duel_GetTurnCount(), 12);
  // Places 3 to 6 belong to humans 1 to 4. Place 3 is held by the third controller, so player 0
  // gets index 2; place 5 is held by the first, so player 2 gets index 0.
  const i32 expected[4] = {2, 1, 0, 3};
  for (i32 p = 0; p < 4; ++p) EXPECT_EQ(Duel_GetController(p, 1), expected[p]) << p;
}

TEST_F(DuelControllerTest, TheBottomRowNeedsEnoughHumans) {
  Grid(3);
  Press(SYM_rightButton, 3);  // three humans: no bottom right, so top right
  EXPECT_EQ(Duel_GetPort(2), 4);
  Press(SYM_downButton, 3);
  EXPECT_EQ(Duel_GetPort(2), 4);
  Press(SYM_leftButton, 1);
  Press(SYM_downButton, 1);  // the left column's bottom exists for three
  EXPECT_EQ(Duel_GetPort(0), 5);
  Grid(2);
  Press(SYM_leftButton, 3);  // two humans: the top left only
  Press(SYM_leftButton, 4);
  EXPECT_EQ(Ports(), (std::vector<i32>{1, 1, 3, 1}));
}

TEST_F(DuelControllerTest, TheSharedScreenNeedsAHittingAndAPitchingController) {
  Grid(1);
  Press(SYM_leftButton, 2);   // hitting
  Press(SYM_leftButton, 1);   // a second hitter is refused
  Press(SYM_rightButton, 3);  // pitching
  EXPECT_EQ(Ports(), (std::vector<i32>{1, 0, 2, 1}));
  Press(SYM_rightButton, 3);  // pitching stays
  // Leaving pitching takes one step to none, not straight across to hitting, so there is no
  // pitching controller when the advance is tried.
  Press(SYM_leftButton, 3);   // pitching -> none
  Send(menu_, SYM_advanceButton);
  EXPECT_EQ(DialogText(), "Before starting, you must designate a controller for hitting and a controller for pitching.");
  Press(SYM_rightButton, 4);
  Send(menu_, SYM_advanceButton);
  ASSERT_EQ(Duel_GetTurnCount(), 12);
  for (i32 p = 0; p < 4; ++p) {
    // The two controllers serve the whole table: the second hits and the fourth pitches, whichever
    // player's turn it is.
    EXPECT_EQ(Duel_GetController(p, 1), 1) << p;
    EXPECT_EQ(Duel_GetController(p, 0), 3) << p;
  }
}

TEST_F(DuelSetupTest, TheStandingsShowThePlacesWithFeetAndScores) {
  InitTurns(3);
  WriteLE32(block_.bytes + DUEL_OFF_SCORE, 40);
  WriteLE32(block_.bytes + DUEL_OFF_SCORE + 4, 75);
  // Scores can be negative; the cast stores -15 as its 32-bit pattern, which must come back as a
  // signed number.
  WriteLE32(block_.bytes + DUEL_OFF_SCORE + 8, static_cast<u32>(-15));
  WriteLE32(block_.bytes + DUEL_OFF_LONGEST_HIT, 1);
  WriteLE32(block_.bytes + DUEL_OFF_LONGEST_HIT + 4, 402);
  // The rows are places, not players. Scores 40, 75 and -15 put player 1 first, then 0, then 2.
  // One foot takes the singular, and the fourth place is blank because three players take part.
  struct Case {
    u16 object;
    const char* text;
  } cases[] = {
      {SYM_HighScore1_Field, "75"},      {SYM_HighScore2_Field, "40"},      {SYM_HighScore3_Field, "-15"},
      {SYM_HighScore4_Field, " "},       {SYM_LongestHit1_Field, "402 feet"}, {SYM_LongestHit2_Field, "1 foot"},
      {SYM_LongestHit3_Field, "0 feet"}, {SYM_UserName1_Field, "CPU 2"},    {SYM_UserName2_Field, "Player 1"},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(SYM_Duel_Score_Menu, c.object), c.text) << c.object;
  EXPECT_EQ(Int(SYM_Duel_Score2_Menu, SYM_Player3Score_Floop), 1);
  EXPECT_EQ(Int(SYM_Duel_Score2_Menu, SYM_Player4Score_Floop), 0);
  // The in-game copy passes through the mode's in-game handler.
  EXPECT_EQ(Text(SYM_Duel_Score2_Menu, SYM_HighScore1_Field, Duel_InGameHandler), "75");
  const std::string name = Text(SYM_Duel_Score_Menu, SYM_DuelPlayer1A_Field);
  EXPECT_EQ(name.find("First"), std::string::npos) << name;
  Send(SYM_Duel_Score_Menu, SYM_advanceButton);
  EXPECT_EQ(Duel_GetLastMenuRequest(), SYM_MainSel_Menu);
}

TEST_F(DuelSetupTest, TheLoadingScreenNamesEachPlayersHitterAndPitcher) {
  Init(2);
  const std::string hitter = Text(0, SYM_DuelName1A_Field, Duel_LoadingHandler);
  EXPECT_NE(hitter.find("Last"), std::string::npos) << hitter;
  EXPECT_NE(Text(0, SYM_DuelName2B_Field, Duel_LoadingHandler), " ");
  EXPECT_EQ(Text(0, SYM_DuelName3A_Field, Duel_LoadingHandler), " ");
  EXPECT_EQ(Int(0, SYM_Loading_Floop, Duel_LoadingHandler), 1);
  // The in-game movie's loading menu of the mode asks the same.
  EXPECT_EQ(Text(SYM_Loading_Duel_Menu, SYM_DuelName1A_Field, Duel_InGameHandler), hitter);
  Duel_Init(nullptr);
  // Without a state the handler gives no reply at all, unlike the blank it gives for an absent
  // player.
  EXPECT_EQ(Text(0, SYM_DuelName1A_Field, Duel_LoadingHandler), "<none>");
}

}  // namespace
