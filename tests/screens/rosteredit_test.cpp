// The roster editing screens on the sample league, driven by screen
// messages as the front end's chain sends them and answered through their
// dialogs: the team cycle through the free agents, the ranges of the
// edited cells, the move's group limit, the injured limit and the disabled
// list with its news, release, and the player finder.
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "save/card.h"
#include "../league/league_support.h"
#include "base/standin_log.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/keyboard.h"
#include "frontend/menus.h"
#include "frontend/movie.h"
#include "frontend/shell_chain.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "moviebuild/moviebuild.h"
#include "roster/rating.h"
#include "screens/listview.h"
#include "screens/rosteredit.h"
#include "screens/screen_handlers.h"

namespace {

// The boxes the screens open, as few lines as each needs.
constexpr const char* kBoxes = R"(
dialog Season_Custom_Dialog dialog_choice
  F
  Z "OK"
end
dialog Rosters_EditHealthyRosterAction_Dialog dialog_choice
  F
  Z "Cancel"
end
dialog Rosters_EditDLRosterAction_Dialog dialog_choice
  F
  Z "Cancel"
end
dialog Rosters_EditFreeAgentRosterAction_Dialog dialog_choice
  F
  Z "Cancel"
end
)";

// First arguments of a box's answer function: 4 asks for its text, 3 delivers the number of the
// chosen action.
constexpr int kDialogText = 4;
constexpr int kDialogAnswer = 3;
// Codes for the second term of the roster query, both used with the value 1: position equal to 1
// selects the pitchers, position other than 1 the hitters.
constexpr u16 kPitchers = static_cast<u16>(StatField::POSITION);
constexpr u16 kHitters = QUERY_POSITION_NOT;

// The actions' answer lines.
enum Action : int { EDIT_ATTRIBUTE = 1, MOVE = 4, RELEASE = 5, DL_15 = 8, DL_60 = 9 };

// The ids are kept in order because the tests compare them, not just their number: 5 for a team
// change, 0 for a changed cell.
std::vector<i32> gEffects;
void CountEffect(i32 id) { gEffects.push_back(id); }

class RosterEditTest : public LeagueTest {
 protected:
  // The league tables are loaded before any screen message is sent, since the lists read them. The
  // opening messages go last, and silently: the trigger test expects its own six effects and no
  // others.
  void SetUp() override {
    LeagueTest::SetUp();
    LoadTables(SampleLeague());
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("rosters.dlg.txt", kBoxes, &dialogBytes_, &error)) << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    Keyboard_Reset();
    Screen_SetCurrent(screen_.get());
    screen_->transitionBusy = 1;  // menu changes wait in the queue, where the tests read them
    gEffects.clear();
    Shell_SetMenuEffectObserver(CountEffect);
    StandIn_ClearLog();
    // The dirty mark is global, so it is cleared here and again right before each step whose
    // effect on it is checked.
    SaveGame_ClearDirty();
    Send(SYM_Rosters_Main_Menu, SYM_firstOfScreen);
    OpenEditRoster();
  }
  // The global pointers to the boxes and the screen are taken back before the members they refer
  // to are destroyed. The season is detached after each test, though just the disabled-list test
  // here attaches one.
  void TearDown() override {
    Shell_SetMenuEffectObserver(nullptr);
    Keyboard_Reset();
    *Dialog_GetBox() = DialogBox{};
    Dialog_InstallFiles(nullptr, nullptr);
    Screen_SetCurrent(nullptr);
    Season_Detach();
    LeagueTest::TearDown();
  }

  static void* Send(u16 menu, u16 kind, u16 object = 0, i32 argument = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu;
    m.object = object ? object : menu;
    m.argument = argument;
    return RosterEdit_MenuHandler(m);
  }
  static void* Edit(u16 kind, u16 object = 0) { return Send(SYM_Rosters_EditRoster_Menu, kind, object); }
  static void OpenEditRoster() {
    Edit(SYM_firstOfScreen);
    Edit(SYM_startOfScreen);
    ListView_CountRows(0);
  }
  // The answer must be the shared reply cell itself; anything else, null included, becomes -999.
  // That keeps "no answer" apart from -1, which the buttons use for a consumed message.
  static i32 IntReply(void* answer) {
    return answer == &Screen_GetIntReplyCell()->ref ? Screen_GetIntReplyCell()->value : -999;
  }
  // The logo's number is the team plus one, so 0 shows the free agents (team -1) and 1 shows team
  // 0.
  static i32 ShownTeam() { return IntReply(Edit(SYM_intDataRequest, SYM_Team_Logo)) - 1; }
  // The edit mark is shown (its film loop answered) only in edit mode.
  static bool InEditMode() {
    // The handler returns the very reply pointer it was given when it answers the film loop; any
    // other result means the mark is hidden.
    FlashObjectRef ref{};
    ScreenMessage m{};
    m.kind = SYM_filmLoopInfoRequest;
    m.menu = SYM_Rosters_EditRoster_Menu;
    m.object = SYM_EditRating_Pix;
    m.reply = &ref;
    return RosterEdit_MenuHandler(m) == &ref;
  }
  static std::string DialogText() {
    char text[DIALOG_CUSTOM_TEXT] = {};
    if (Dialog_GetBox()->record && DMV_GetDialogCallback()) DMV_GetDialogCallback()(kDialogText, 0, text);
    return text;
  }
  static u16 OpenDialog() { return Dialog_GetBox()->record ? Dialog_GetBox()->dialog : 0; }
  // Drops the box without answering it. An answer function fetched earlier can still be called
  // afterwards.
  static void CloseDialog() { *Dialog_GetBox() = DialogBox{}; }

  // The edit-roster list on the team and filter, the cursor on the player:
  // -> the action box's answer function, opened on him.
  DialogAnswerFn Select(const PlayerRecord* player) {
    Edit(SYM_startOfScreen);  // the screen shown again, as after another page
    // Teams 0 to 29 and the free agents make 31 stops, so up to 32 presses are enough to come
    // round to any of them from any start.
    for (i32 steps = 0; steps <= 31 && ShownTeam() != PR_GetI8(player, PR_TEAM); ++steps) Edit(SYM_rightTrigger);
    const u16 filter = ListView_GetSlot(0)->query[1].code;
    // The X button switches the list between pitchers and hitters, so it is pressed just when the
    // filter and the player disagree.
    if ((filter == kPitchers) != PR_IsPitcher(player)) Edit(SYM_XButton);
    ListView_CountRows(0);
    for (i32 row = 0; row < ListView_GetRowCount(0); ++row) {
      // Each row is scrolled to the top with the cursor at 0, so item 0 is that row even in a list
      // longer than the screen shows.
      ListView_SetTopRow(0, row);
      ListView_SetCursorRow(0, 0);
      // Compared by address: the list hands out the table's own record, not a copy.
      if (ListView_GetItem(0, 0) == player->bytes) {
        Edit(SYM_advanceButton);
        return DMV_GetDialogCallback();
      }
    }
    ADD_FAILURE() << "player " << PR_GetI16(player, PR_PLAYER_ID) << " is not in his team's list";
    return nullptr;
  }
  void Answer(const PlayerRecord* player, int action) {
    DialogAnswerFn answer = Select(player);
    ASSERT_NE(answer, nullptr);
    // The action box is closed before the answer goes in, so a box found open afterwards was
    // opened by the answer itself.
    CloseDialog();
    answer(kDialogAnswer, action, nullptr);
  }

  // Players of a team by group, in table order.
  static std::vector<PlayerRecord*> Group(i32 team, bool pitchers) {
    std::vector<PlayerRecord*> out;
    // The query ends at the {0, 0} term. The matches are gathered before anything is changed, so
    // callers may move players to other teams without disturbing the walk.
    const StatQuery q[] = {{static_cast<u16>(StatField::TEAM), team}, {pitchers ? kPitchers : kHitters, 1}, {0, 0}};
    for (StatsSlot* s = StatsDB_NextMatch(nullptr, q, 0); s; s = StatsDB_NextMatch(s, q, 0))
      out.push_back(StatsDB_SlotRecord(s));
    return out;
  }
  // Makes the team hold n pitchers: extras go to the free agents, missing
  // ones come from team 29.
  static void SetPitchers(i32 team, size_t n) {
    // One of the two loops does nothing: with 24 pitchers and n = 21 the last three are released,
    // with 19 the second loop brings two over. The team must not be 29 itself, which is the
    // source.
    std::vector<PlayerRecord*> have = Group(team, true);
    for (size_t i = n; i < have.size(); ++i) PR_SetI8(have[i], PR_TEAM, -1);
    std::vector<PlayerRecord*> spare = Group(29, true);
    for (size_t i = have.size(); i < n && !spare.empty(); ++i) {
      PR_SetI8(spare.back(), PR_TEAM, team);
      spare.pop_back();
    }
    ASSERT_EQ(Group(team, true).size(), n);
  }
  // An active player of the team's group without disabled-list days.
  static PlayerRecord* Healthy(i32 team, bool pitcher) {
    // The answer is the first match in table order, so it stays the same player until his team,
    // roster or disabled-list bytes change. Null means there is none, and the callers assert
    // against it.
    for (PlayerRecord* p : Group(team, pitcher))
      if (PR_GetI8(p, PR_MAJOR_ROSTER) > 0 && PR_GetI8(p, PR_DL_DAYS) == 0) return p;
    return nullptr;
  }

  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
  // Owned by the fixture and made current in SetUp; the tests read queuedMenu from it to see which
  // page a handler asked for.
  std::unique_ptr<FlashScreen> screen_ = std::make_unique<FlashScreen>();
};

TEST_F(RosterEditTest, TriggersCycleTheTeamsThroughTheFreeAgents) {
  EXPECT_EQ(ShownTeam(), 0);
  // The free agents lie between team 29 and team 0, and the steps cross both of their borders in
  // both directions.
  struct Step {
    u16 trigger;
    i32 team;
  };
  const Step steps[] = {{SYM_leftTrigger, -1}, {SYM_rightTrigger, 0},  {SYM_leftTrigger, -1},
                        {SYM_leftTrigger, 29}, {SYM_rightTrigger, -1}, {SYM_rightTrigger, 0}};
  for (const Step& s : steps) {
    EXPECT_EQ(IntReply(Edit(s.trigger)), -1);  // consumed
    EXPECT_EQ(ShownTeam(), s.team);
    EXPECT_EQ(ListView_GetTeam(0), s.team);
    // Logo, list team and query value have to move together, or the page would show one team's
    // name over another's players.
    EXPECT_EQ(ListView_GetSlot(0)->query[0].value, s.team);
  }
  // Round brackets, so this is a vector of six fives, one effect for each press.
  EXPECT_EQ(gEffects, std::vector<i32>(std::size(steps), 5));
}

// A cell steps within its range; the stored byte, the dirty mark and the
// sound follow only a real change.
TEST_F(RosterEditTest, EditedCellsStopAtTheirRanges) {
  // Each case starts one step from its stop, so the first press changes the byte and a second
  // press of the same button meets the limit.
  struct Case {
    const char* what;
    bool pitcher;
    i32 column;
    u32 offset;
    i32 start;
    u16 button;
    i32 after;
  };
  const Case cases[] = {
      {"stamina at its floor", true, 3, PR_STAMINA, 31, SYM_leftButton, 30},
      {"stamina at its top", true, 3, PR_STAMINA, 126, SYM_rightButton, 127},
      {"a pitch rating at 1", true, 4, PR_PITCH_RATING_1, 2, SYM_leftButton, 1},
      {"contact at 100", false, 3, PR_CONTACT_VS_R, 99, SYM_rightButton, 100},
      {"speed at 100", false, 14, PR_BAT_RATING_6, 99, SYM_rightButton, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerRecord* p = Healthy(3, c.pitcher);
    ASSERT_NE(p, nullptr);
    PR_SetI8(p, c.offset, c.start);
    DialogAnswerFn answer = Select(p);
    ASSERT_NE(answer, nullptr);
    ListView_GetSlot(0)->columnScroll = 0;
    ListView_SetColumnCursor(0, c.column);
    // The cursor counts from the first column shown. A column beyond the visible ones is reached
    // by scrolling: column 14 becomes scroll 11 and cursor 3.
    if (c.column >= ListView_GetSlot(0)->layout->visibleColumns) {
      ListView_GetSlot(0)->columnScroll = static_cast<i8>(c.column - 3);
      ListView_SetColumnCursor(0, 3);
    }
    CloseDialog();
    answer(kDialogAnswer, EDIT_ATTRIBUTE, nullptr);
    ASSERT_TRUE(InEditMode());
    // Cleared once edit mode is on, so that what follows comes from the button press alone.
    gEffects.clear();
    StandIn_ClearLog();
    SaveGame_ClearDirty();
    EXPECT_EQ(IntReply(Edit(c.button)), -1);
    EXPECT_EQ(PR_GetI8(p, c.offset), c.after);
    EXPECT_EQ(gEffects, std::vector<i32>{0});
    EXPECT_EQ(SaveGame_IsDirty(), 1);
    // Against the stop nothing changes, nothing sounds.
    gEffects.clear();
    StandIn_ClearLog();
    SaveGame_ClearDirty();
    // The value is already at the stop: with stamina at 30 another press left leaves it at 30.
    Edit(c.button);
    EXPECT_EQ(PR_GetI8(p, c.offset), c.after);
    EXPECT_TRUE(gEffects.empty());
    EXPECT_EQ(SaveGame_IsDirty(), 0);
    // Advance leaves the edit mode.
    Edit(SYM_advanceButton);
    EXPECT_FALSE(InEditMode());
  }
}

// An edit of a byte the overall reads through a derived byte (328 makes
// 220) shows in the overall at once.
TEST_F(RosterEditTest, AnEditShowsInTheOverallAtOnce) {
  PlayerRecord* p = Healthy(3, true);
  ASSERT_NE(p, nullptr);
  for (u16 at : {PR_PITCH_RATING_0, PR_PITCH_RATING_1, PR_PITCH_RATING_2, PR_PITCH_RATING_3, PR_PITCH_RATING_4,
                 PR_PITCH_RATING_5})
    PR_SetI8(p, at, 30);  // an overall below 100
  PR_SetI8(p, PR_PITCH_RATING_6, 89);  // byte 220: 11 / 5.5 = 2
  // The derived bytes are made first because the overall reads one of them. In the other order the
  // starting value would rest on the old factor.
  Rating_DeriveEditedFields(p);
  const i32 before = Rating_RecomputeOverall(p);
  DialogAnswerFn answer = Select(p);
  ASSERT_NE(answer, nullptr);
  ListView_GetSlot(0)->columnScroll = 0;
  ListView_SetColumnCursor(0, 7);  // 328
  CloseDialog();
  answer(kDialogAnswer, EDIT_ATTRIBUTE, nullptr);
  Edit(SYM_rightButton);
  ASSERT_EQ(PR_GetI8(p, PR_PITCH_RATING_6), 90);
  // With the rating at 90 the remainder to 100 is 10, and 10 / 5.5 = 1.8 is cut to 1. It was 2
  // before, and the lower factor raises the overall.
  EXPECT_EQ(PR_GetI8(p, PR_WALK_FACTOR), 1);  // 10 / 5.5
  // The stored overall is held against a fresh calculation from the record, so a stale byte would
  // show even if it had gone up.
  EXPECT_EQ(PR_GetI8(p, PR_OVERALL), Rating_PitcherOverall(p));
  EXPECT_GT(PR_GetI8(p, PR_OVERALL), before);  // 0.6 x 1.7 more
}

// In edit mode the buttons that would leave the cell do nothing.
TEST_F(RosterEditTest, EditModeHoldsTheOtherButtons) {
  PlayerRecord* p = Healthy(5, true);
  ASSERT_NE(p, nullptr);
  DialogAnswerFn answer = Select(p);
  ASSERT_NE(answer, nullptr);
  ListView_SetColumnCursor(0, 3);
  CloseDialog();
  answer(kDialogAnswer, EDIT_ATTRIBUTE, nullptr);
  ASSERT_TRUE(InEditMode());
  // Filter and column set are remembered here, since the X, white and black buttons would show in
  // them if they got through.
  const u16 filter = ListView_GetSlot(0)->query[1].code;
  const i32 set = ListView_GetColumnSetIndex(0);
  gEffects.clear();
  for (u16 button : {SYM_rightTrigger, SYM_leftTrigger, SYM_XButton, SYM_whiteButton, SYM_blackButton, SYM_BackButton}) {
    // The press is answered with -1, not left unanswered, so it counts as consumed although
    // nothing happens.
    EXPECT_EQ(IntReply(Edit(button)), -1) << button;
    EXPECT_EQ(ShownTeam(), 5);
    EXPECT_EQ(ListView_GetSlot(0)->query[1].code, filter);
    EXPECT_EQ(ListView_GetColumnSetIndex(0), set);
    EXPECT_TRUE(InEditMode());
  }
  EXPECT_TRUE(gEffects.empty());
}

TEST_F(RosterEditTest, TheQuitQuestionSaysTheRosterIsReset) {
  char text[DIALOG_CUSTOM_TEXT] = {};
  // The answer function is asked directly for its text; no box has to be open for that.
  RosterEdit_QuitAnswer(kDialogText, 0, text);
  EXPECT_STREQ(text, "Do you want to quit?  Your roster will be reset to default.");
}

TEST_F(RosterEditTest, TheFirstThreeColumnsCannotBeEdited) {
  PlayerRecord* p = Healthy(2, true);
  ASSERT_NE(p, nullptr);
  // The first and the last of the locked columns; column 3, the next one, is edited in the tests
  // above.
  for (i32 column : {0, 2}) {
    SCOPED_TRACE(column);
    DialogAnswerFn answer = Select(p);
    ASSERT_NE(answer, nullptr);
    ListView_GetSlot(0)->columnScroll = 0;
    // With the scroll at 0 the cursor is the column itself. It is written into the slot directly,
    // so the column is exactly the one under test.
    ListView_GetSlot(0)->columnCursor = static_cast<i8>(column);
    CloseDialog();
    answer(kDialogAnswer, EDIT_ATTRIBUTE, nullptr);
    EXPECT_FALSE(InEditMode());
    EXPECT_EQ(OpenDialog(), SYM_Season_Custom_Dialog);
    EXPECT_EQ(DialogText(), "You cannot edit this attribute.");
  }
}

// The action box names the player; the free agents get their own box.
TEST_F(RosterEditTest, TheActionBoxFollowsThePlayer) {
  PlayerRecord* p = Healthy(4, false);
  ASSERT_NE(p, nullptr);
  ASSERT_NE(Select(p), nullptr);
  EXPECT_EQ(OpenDialog(), SYM_Rosters_EditHealthyRosterAction_Dialog);
  EXPECT_EQ(DialogText(), std::string("Select an action for ") + PR_GetText(p, PR_NAME));
  // Just the team byte changes. Select then steps to the free agents to find the same record, and
  // a different box opens for it.
  PR_SetI8(p, PR_TEAM, -1);
  ASSERT_NE(Select(p), nullptr);
  EXPECT_EQ(OpenDialog(), SYM_Rosters_EditFreeAgentRosterAction_Dialog);
}

TEST_F(RosterEditTest, AMoveKeepsTheTeamsUnder22Pitchers) {
  struct Case {
    i32 pitchersThere;
    bool moved;
  };
  // The limit is on the team after the move: 21 and the new pitcher make 22, which is allowed,
  // while 22 would become 23. The first move leaves team 6 with 22, which is what the second case
  // needs.
  for (const Case& c : {Case{21, true}, Case{22, false}}) {
    SCOPED_TRACE(c.pitchersThere);
    constexpr i32 kTo = 6, kFrom = 7;
    SetPitchers(kTo, static_cast<size_t>(c.pitchersThere));
    PlayerRecord* p = Healthy(kFrom, true);
    ASSERT_NE(p, nullptr);
    // Lineup, rotation and partner bytes are filled with values that belong to the old team, so
    // that their clearing can be seen. The contract of 0 years is there to be raised.
    PR_SetI8(p, PR_ROTATION_SLOT, 2);
    PR_SetI8(p, PR_ORDER_DH_VS_R, 9);
    PR_SetI8(p, PR_POS_DH_VS_R, 1);
    PR_SetI16(p, PR_PARTNER + 2, 1234);
    PR_SetI8(p, PR_CONTRACT_YEARS, 0);
    // A copy of the whole record, to show that a refused move leaves none of its bytes changed.
    const PlayerRecord before = *p;
    screen_->queuedMenu = 0;
    Answer(p, MOVE);
    EXPECT_EQ(screen_->queuedMenu, SYM_Rosters_ReleaseTeam_Menu);
    Send(SYM_Rosters_ReleaseTeam_Menu, SYM_startOfScreen);
    ListView_CountRows(0);
    // The team list has team n in row n, so the row can be given as the team's number.
    ListView_SetCursorRow(0, kTo);
    screen_->queuedMenu = 0;
    StandIn_ClearLog();
    SaveGame_ClearDirty();
    EXPECT_EQ(IntReply(Send(SYM_Rosters_ReleaseTeam_Menu, SYM_advanceButton)), -1);
    if (c.moved) {
      EXPECT_EQ(PR_GetI8(p, PR_TEAM), kTo);
      EXPECT_EQ(PR_GetI8(p, PR_ROTATION_SLOT), 0);
      EXPECT_EQ(PR_GetI8(p, PR_ORDER_DH_VS_R), 0);
      EXPECT_EQ(PR_GetI8(p, PR_POS_DH_VS_R), 0);
      EXPECT_EQ(PR_GetI16(p, PR_PARTNER + 2), -1);
      // A player with no contract years left gets one year at a salary of 1 when he moves.
      EXPECT_EQ(PR_GetI8(p, PR_CONTRACT_YEARS), 1);
      EXPECT_EQ(PR_GetI16(p, PR_SALARY), 1);
      EXPECT_EQ(screen_->queuedMenu, SYM_PreviousPage);
      EXPECT_EQ(SaveGame_IsDirty(), 1);
      EXPECT_EQ(OpenDialog(), 0);
    } else {
      EXPECT_EQ(std::memcmp(p->bytes, before.bytes, PLAYER_RECORD_SIZE), 0);
      char name[20];
      // At most 16 characters are read, so a name that fills its field without a closing zero is
      // still cut correctly; the 20-byte buffer has room for them and the zero.
      std::snprintf(name, sizeof name, "%.16s", reinterpret_cast<const char*>(TeamDB_GetTeam(kTo) + TR_NAME));
      EXPECT_EQ(DialogText(), std::string("The ") + name +
                                  " have too many pitchers.  You cannot put more than 22 pitchers on a team.");
      // After a refusal no menu is queued, so the user stays on the team list and can choose
      // another club.
      EXPECT_EQ(screen_->queuedMenu, 0);
    }
    CloseDialog();
  }
}

TEST_F(RosterEditTest, AFourthInjuredPlayerOfAGroupIsRefused) {
  struct Case {
    bool pitchers;
    const char* text;
  };
  const Case cases[] = {
      {false, "You can not have more than 3 injured hitters on a team at one time."},
      {true, "You can not have more than 3 injured pitchers on a team at one time."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each case has its own team, so the injured players of the first do not count in the second.
    const i32 team = c.pitchers ? 9 : 8;
    std::vector<PlayerRecord*> group = Group(team, c.pitchers);
    ASSERT_GE(group.size(), 4u);
    // The days alone make these three count as injured. Healthy passes over them, so the player it
    // finds would be the fourth.
    for (i32 i = 0; i < 3; ++i) PR_SetI8(group[static_cast<size_t>(i)], PR_DL_DAYS, 15);
    PlayerRecord* p = Healthy(team, c.pitchers);
    ASSERT_NE(p, nullptr);
    Answer(p, DL_15);
    EXPECT_EQ(DialogText(), c.text);
    // Neither the days nor the active mark may change, or the refusal would leave him half on the
    // list.
    EXPECT_EQ(PR_GetI8(p, PR_DL_DAYS), 0);
    EXPECT_GT(PR_GetI8(p, PR_MAJOR_ROSTER), 0);
    CloseDialog();
  }
}

TEST_F(RosterEditTest, TheDisabledListSetsTheDaysAndWritesTheNews) {
  SeasonFixture season;
  // Months count from 0, so 5 is June; the news entry below carries the same 5.
  season.Today(5, 12);  // June 12
  season.Attach();
  Season_SetSideTeam(0, 10);
  std::memset(Season_GetNewsBuffer(), 0, NEWS_BUFFER_SIZE);
  // A fixed seed makes the random draws repeat from run to run.
  StatsDB_SeedFranchiseRandom(146);
  for (const auto& [action, days] : {std::pair{DL_15, 15}, std::pair{DL_60, 60}}) {
    SCOPED_TRACE(days);
    // The second round gets another hitter, because the first now has disabled-list days and is no
    // longer active.
    PlayerRecord* p = Healthy(10, false);
    ASSERT_NE(p, nullptr);
    Answer(p, action);
    EXPECT_EQ(OpenDialog(), 0);
    EXPECT_EQ(PR_GetI8(p, PR_DL_DAYS), days);
    EXPECT_EQ(PR_GetI8(p, PR_MAJOR_ROSTER), 0);
    EXPECT_EQ(PR_GetI8(p, PR_INJURY_KIND), 0);  // one kind of injury while no table is loaded
    const u32 write = ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX);
    // The write index names the slot to be filled next, so the newest entry is the one before it.
    // NEWS_SLOTS is added first because the index is unsigned: 0 then gives the last slot and does
    // not wrap below zero.
    const NewsEntry* e = News_GetSlot((write + NEWS_SLOTS - 1) % NEWS_SLOTS);
    EXPECT_EQ(ReadLE16(e->kind), 1);
    EXPECT_EQ(static_cast<i32>(ReadLE32(e->value)), days);
    EXPECT_EQ(static_cast<i32>(ReadLE32(e->id)), PR_GetI16(p, PR_PLAYER_ID));
    EXPECT_EQ(e->month, 5);
    EXPECT_EQ(e->day, 12);
    // Now on the list he is no longer active: a second time is refused.
    Answer(p, action);
    EXPECT_EQ(DialogText(), std::string(PR_GetText(p, PR_NAME)) + " is not on the active roster");
    // A refused second answer leaves the days as they were and does not start them again.
    EXPECT_EQ(PR_GetI8(p, PR_DL_DAYS), days);
    CloseDialog();
  }
}

TEST_F(RosterEditTest, ReleaseMakesAFreeAgent) {
  PlayerRecord* p = Healthy(12, false);
  ASSERT_NE(p, nullptr);
  StandIn_ClearLog();
  SaveGame_ClearDirty();
  Answer(p, RELEASE);
  EXPECT_EQ(PR_GetI8(p, PR_TEAM), -1);
  EXPECT_EQ(SaveGame_IsDirty(), 1);
  // He is in the free agents' list now and no longer in his team's.
  for (const PlayerRecord* q : Group(12, false)) EXPECT_NE(q, p);
  // Select walks to the team now in his record, -1, so finding him proves that he is in the free
  // agents' list.
  EXPECT_NE(Select(p), nullptr);
}

// The finder against an independent scan of the whole table: every name
// with "ILL" in upper case, read within its 24-byte field.
TEST_F(RosterEditTest, TheFinderFindsEveryNameContainingTheText) {
  // A full name field ends "...IL" and the next byte (throws) is 'L': read
  // past the field it would match.
  PlayerRecord* edge = Healthy(1, false);
  ASSERT_NE(edge, nullptr);
  // Exactly 24 characters are copied, without the closing zero, so nothing but the field's length
  // ends this name.
  std::memcpy(edge->bytes + PR_NAME, "Abcdefghjkmnopqrstuvw Il", 24);
  PR_SetI8(edge, PR_THROWS, 'L');
  // A spare record (team -2) is never found.
  PlayerRecord* spare = Healthy(2, false);
  ASSERT_NE(spare, nullptr);
  PR_SetText(spare, PR_NAME, 24, "Will Spare");
  PR_SetI8(spare, PR_TEAM, -2);

  // The keyboard opens on the search text from the main menu's button.
  EXPECT_EQ(IntReply(Send(SYM_Rosters_Main_Menu, SYM_advanceButton, SYM_RosterMain_PlayerFinder_Btn,
                          SYM_RosterMain_PlayerFinder_Btn)),
            -1);
  // The same address, not merely the same text: the keyboard edits the search buffer itself, so
  // writing to that buffer below stands for typing.
  ASSERT_EQ(Keyboard_GetState()->text, RosterEdit_GetSearchText());
  EXPECT_EQ(Keyboard_GetState()->maxSize, ROSTEREDIT_SEARCH_BYTES);
  EXPECT_EQ(Keyboard_GetState()->filter, KEYBOARD_FILTER_LETTERS);
  std::strcpy(RosterEdit_GetSearchText(), "ill");
  screen_->queuedMenu = 0;
  Keyboard_PressKey(KEY_DONE);
  // A null text means the keyboard has closed; the finder page is queued at the same time.
  EXPECT_EQ(Keyboard_GetState()->text, nullptr);
  EXPECT_EQ(screen_->queuedMenu, SYM_PlayerFinder_Menu);

  std::set<const PlayerRecord*> expected;
  const StatsView* v = StatsDB_GetCurrentView();
  // The view's last slot belongs to the table, hence <= and not <.
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* p = StatsDB_SlotRecord(s);
    std::string name(PR_GetText(p, PR_NAME), strnlen(PR_GetText(p, PR_NAME), 24));
    for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    // From -1 upwards takes in the free agents and leaves out the spare records at -2.
    if (PR_GetI8(p, PR_TEAM) >= -1 && name.find("ILL") != std::string::npos) expected.insert(p);
  }
  // Guards the test against being empty: with too few matches the comparison would prove little
  // and row 1 below might not exist.
  ASSERT_GE(expected.size(), 3u);

  Send(SYM_PlayerFinder_Menu, SYM_startOfScreen);
  // The sets below would hide a player found twice; the count does not.
  EXPECT_EQ(RosterEdit_GetFoundCount(), static_cast<i32>(expected.size()));
  std::set<const PlayerRecord*> found;
  for (StatsSlot* s = PlayerFinder_NextMatch(nullptr, 0); s; s = PlayerFinder_NextMatch(s, 0))
    found.insert(StatsDB_SlotRecord(s));
  EXPECT_EQ(found, expected);
  EXPECT_EQ(found.count(edge), 0u);
  EXPECT_EQ(found.count(spare), 0u);
  // The list shows them, the n-th row the n-th match.
  EXPECT_EQ(ListView_CountRows(0), std::min<i32>(static_cast<i32>(expected.size()), ListView_GetVisibleRows(0)));
  EXPECT_EQ(ListView_GetRowCount(0), static_cast<i32>(expected.size()));
  // The second argument is how many matches to skip, so 1 from the start gives the second match,
  // which row 1 must show.
  EXPECT_EQ(ListView_GetItem(0, 1), StatsDB_SlotRecord(PlayerFinder_NextMatch(nullptr, 1))->bytes);
  const void* text = Send(SYM_PlayerFinder_Menu, SYM_stringDataRequest, SYM_Searched_field);
  // The text is shown as it was typed; upper case is used for the comparison alone.
  EXPECT_STREQ(Screen_ReadTextReply(text, nullptr), "ill");
}

TEST_F(RosterEditTest, RosterMenusAreTheIdsFrom409To433) {
  // Both ends belong to the range: 409 and 433 are accepted, their neighbours 408 and 434 are not.
  for (const auto& [menu, is] : {std::pair{408, 0}, std::pair{409, 1}, std::pair{421, 1}, std::pair{433, 1},
                                 std::pair{434, 0}, std::pair{435, 0}}) {
    EXPECT_EQ(RosterEdit_IsRosterMenu(menu), is) << menu;
  }
}

}  // namespace
