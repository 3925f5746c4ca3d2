// The season's roster screens through the season menu dispatcher over a
// season of the sample league (day_loop_support.h): the pitching rotation's
// role cursor, swaps and questions; promotions and demotions with the
// forty-man limit; the trade partner, the deadline and the mark limit; the
// lineup pages' variant selector, page cycles, white-button jumps, reopen
// and career-card flags and the first page's clean-up.
#include <bit>
#include <string>
#include <vector>

#include "day_loop_support.h"
#include "frontend/movie_format.h"
#include "frontend/pregame.h"
#include "league/playerrecord.h"
#include "league/statsdb.h"
#include "league/teamdb.h"
#include "roster/injury.h"
#include "roster/lineup_checks.h"
#include "roster/lineup_variant.h"
#include "roster/roster_check.h"
#include "roster/trade.h"
#include "screens/listview.h"
#include "screens/screen_handlers.h"
#include "season/calendar.h"
#include "season/contract.h"
#include "season/season_menus.h"
#include "season/season_prompts.h"

namespace {

constexpr i32 kMenusUser = 0;

class SeasonRosterMenusTest : public DayLoopTest {
 protected:
  void SetUp() override {
    DayLoopTest::SetUp();
    Screen();
    gSeasonDay.sideTeam[0] = kMenusUser;
    gSeasonDay.sideTeam[1] = 4;
    savedMode_ = Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE];
  }
  void TearDown() override {
    Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = savedMode_;
    *Dialog_GetBox() = DialogBox{};
    // Back on a lineup page leaves the screens to rebuild their lists.
    Send(SYM_BackButton, SYM_Season_Sub2_Menu);
    Trade_ClearOffers();
    Season_SetCareerCardFlag(0);
    DayLoopTest::TearDown();
  }
  static void* Send(u16 kind, u16 menu, u16 object = 0) {
    ScreenMessage m{kind, object, menu, 0, 1.0f / 60.0f, 0, nullptr};
    return Franchise_MenuHandler(m);
  }
  static i32 Int(void* reply) { return reply ? **static_cast<i32**>(reply) : -9999; }
  static DialogAnswerFn TakeBox() {
    const DialogAnswerFn fn = DMV_GetDialogCallback();
    *Dialog_GetBox() = DialogBox{};
    return fn;
  }
  static std::vector<PlayerRecord*> PlayersOf(i32 team) {
    std::vector<PlayerRecord*> out;
    StatsView* view = StatsDB_GetLeagueView();
    for (StatsSlot* s = view->first; s <= view->last; ++s) {
      PlayerRecord* r = StatsDB_GetSlotRecord(view, s);
      if (PR_GetI8(r, PR_TEAM) == team) out.push_back(r);
    }
    return out;
  }
  static PlayerRecord* Item(i32 slot, i32 row) {
    return reinterpret_cast<PlayerRecord*>(const_cast<u8*>(ListView_GetItem(slot, row)));
  }
  // Opens the rotation screen on the user team.
  static void OpenRotation() {
    Send(SYM_firstOfScreen, SYM_Season_PitcherRotation_Menu);
    Send(SYM_startOfScreen, SYM_Season_PitcherRotation_Menu);
  }
  static void Mark(u16 menu, i32 slot, i32 row) {
    ListView_GetSlot(slot)->cursorRow = static_cast<i16>(row);
    Send(SYM_actionButton, menu);
  }
  // Resets the screen between menus.
  void Fresh() {
    Screen();
    *Dialog_GetBox() = DialogBox{};
  }
  u8 savedMode_ = 0;
};

// ---- The pitching rotation ----

// Six trigger steps either way bring the selected pitcher's letter back;
// each step gives the letter under the role cursor in the cycling order.
TEST_F(SeasonRosterMenusTest, TheRoleCycleReturnsToItsStartEitherWay) {
  OpenRotation();
  PlayerRecord* p = Item(0, 0);
  ASSERT_NE(p, nullptr);
  const char start = PR_GetChar(p, PR_STAFF_ROLE);
  static constexpr char kOrder[] = "SLMUCR";
  for (u16 trigger : {SYM_leftTrigger, SYM_rightTrigger}) {
    SCOPED_TRACE(trigger);
    const i32 step = trigger == SYM_leftTrigger ? 1 : 5;
    i32 at = static_cast<i32>(std::string(kOrder).find(start));
    for (i32 i = 0; i < 6; ++i) {
      EXPECT_EQ(Int(Send(trigger, SYM_Season_PitcherRotation_Menu)), -1);
      at = (at + step) % 6;
      EXPECT_EQ(PR_GetChar(p, PR_STAFF_ROLE), kOrder[at]);
      EXPECT_EQ(gSeasonDay.menuWordC, static_cast<u32>(at));
    }
    EXPECT_EQ(PR_GetChar(p, PR_STAFF_ROLE), start);
  }
}

// A pitcher made a starter takes the first free rotation slot; on a full
// rotation he gets slot 0.
TEST_F(SeasonRosterMenusTest, ANewStarterGetsAFreeSlotOrNoneOnAFullRotation) {
  OpenRotation();
  // A reliever under the cursor, one step before 'S' (leftTrigger: +1).
  i32 row = -1;
  for (i32 r = 0; r < ListView_CountRows(0); ++r)
    if (PR_GetChar(Item(0, r), PR_STAFF_ROLE) != 'S') row = r;
  ASSERT_GE(row, 0);
  PlayerRecord* p = Item(0, row);
  ListView_GetSlot(0)->cursorRow = static_cast<i16>(row);
  const i32 size = static_cast<i8>(TeamDB_GetTeam(kMenusUser)[TR_ROTATION_SIZE]);
  ASSERT_GT(size, 1);
  for (bool full : {true, false}) {
    SCOPED_TRACE(full);
    // The other starters fill the slots 1..size, less slot 2 when not full.
    i32 slot = 1;
    for (PlayerRecord* q : PlayersOf(kMenusUser)) {
      if (q == p || PR_GetI8(q, PR_POSITION) != 1 || PR_GetI8(q, PR_MAJOR_ROSTER) < 1) continue;
      if (PR_GetChar(q, PR_STAFF_ROLE) != 'S') continue;
      if (!full && slot == 2) ++slot;
      PR_SetI8(q, PR_ROTATION_SLOT, slot <= size ? slot : 0);
      ++slot;
    }
    if (slot <= size) GTEST_SKIP() << "the sample team has too few starters";
    PR_SetI8(p, PR_STAFF_ROLE, 'R');
    PR_SetI8(p, PR_ROTATION_SLOT, 0);
    gSeasonDay.menuWordC = 5;  // 'R'
    Send(SYM_leftTrigger, SYM_Season_PitcherRotation_Menu);
    EXPECT_EQ(PR_GetChar(p, PR_STAFF_ROLE), 'S');
    EXPECT_EQ(PR_GetI8(p, PR_ROTATION_SLOT), full ? 0 : 2);
  }
}

// Two marked pitchers exchange their places with their slots and letters;
// the marks are cleared.
TEST_F(SeasonRosterMenusTest, TwoMarkedPitchersSwapPlacesSlotsAndLetters) {
  OpenRotation();
  i32 starter = -1, reliever = -1;
  for (i32 r = 0; r < ListView_CountRows(0); ++r) {
    const char role = PR_GetChar(Item(0, r), PR_STAFF_ROLE);
    if (role == 'S' && starter < 0) starter = r;
    if (role != 'S' && reliever < 0) reliever = r;
  }
  ASSERT_GE(starter, 0);
  ASSERT_GE(reliever, 0);
  PlayerRecord* a = Item(0, starter);
  PlayerRecord* b = Item(0, reliever);
  const i32 slotA = PR_GetI8(a, PR_ROTATION_SLOT), slotB = PR_GetI8(b, PR_ROTATION_SLOT);
  const char roleA = PR_GetChar(a, PR_STAFF_ROLE), roleB = PR_GetChar(b, PR_STAFF_ROLE);
  Mark(SYM_Season_PitcherRotation_Menu, 0, starter);
  EXPECT_EQ(ListView_GetMarks(0, nullptr), 1);
  Mark(SYM_Season_PitcherRotation_Menu, 0, reliever);
  EXPECT_EQ(PR_GetI8(a, PR_ROTATION_SLOT), slotB);
  EXPECT_EQ(PR_GetI8(b, PR_ROTATION_SLOT), slotA);
  EXPECT_EQ(PR_GetChar(a, PR_STAFF_ROLE), roleB);
  EXPECT_EQ(PR_GetChar(b, PR_STAFF_ROLE), roleA);
  EXPECT_EQ(ListView_GetMarks(0, nullptr), 0);
  EXPECT_EQ(TakeBox(), nullptr);
}

// One marked injured pitcher opens the self-managed injury question.
TEST_F(SeasonRosterMenusTest, AMarkedInjuredPitcherOpensTheInjuryQuestion) {
  OpenRotation();
  PlayerRecord* p = Item(0, 1);
  ASSERT_NE(p, nullptr);
  PR_SetI8(p, PR_INJURY_DAYS, 5);
  Mark(SYM_Season_PitcherRotation_Menu, 0, 1);
  EXPECT_EQ(TakeBox(), Injury_SelfManageCallback);
}

// Advance asks to rebuild with nine major-league pitchers, else says there
// are too few; Back with a broken rotation asks only with more than eight
// active pitchers.
TEST_F(SeasonRosterMenusTest, TheRebuildTooFewPitchersAndBadRotationQuestions) {
  OpenRotation();
  EXPECT_EQ(Int(Send(SYM_advanceButton, SYM_Season_PitcherRotation_Menu)), -1);
  EXPECT_EQ(TakeBox(), Season_RebuildRotationCallback);

  std::vector<PlayerRecord*> pitchers;
  for (PlayerRecord* p : PlayersOf(kMenusUser))
    if (PR_GetI8(p, PR_POSITION) == 1 && PR_GetI8(p, PR_MAJOR_ROSTER) >= 1) pitchers.push_back(p);
  ASSERT_GE(pitchers.size(), 9u);
  // A broken rotation: nobody in a slot.
  for (PlayerRecord* p : pitchers) PR_SetI8(p, PR_ROTATION_SLOT, 0);
  ASSERT_FALSE(Roster_IsRotationValid(kMenusUser));
  EXPECT_EQ(Int(Send(SYM_BackButton, SYM_Season_PitcherRotation_Menu)), -1);
  EXPECT_EQ(TakeBox(), Season_BadRotationCallback);
  // Eight active: Back passes.
  for (size_t i = 8; i < pitchers.size(); ++i) PR_SetI8(pitchers[i], PR_DL_DAYS, 15);
  EXPECT_EQ(Send(SYM_BackButton, SYM_Season_PitcherRotation_Menu), nullptr);
  EXPECT_EQ(TakeBox(), nullptr);
  // Eight on the major roster: too few to build a staff.
  for (size_t i = 8; i < pitchers.size(); ++i) PR_SetI8(pitchers[i], PR_MAJOR_ROSTER, 0);
  Send(SYM_advanceButton, SYM_Season_PitcherRotation_Menu);
  EXPECT_EQ(TakeBox(), Season_NotEnoughPitchersCallback);
}

// ---- Promotions and demotions ----

// Advance moves the marked players of both lists; with more than 40 active
// major-leaguers a promotion beyond the demotions is refused.
TEST_F(SeasonRosterMenusTest, PromotionsMoveUnlessTheMajorRosterHoldsMoreThanForty) {
  Send(SYM_firstOfScreen, SYM_Season_Minor_Roster);
  ASSERT_EQ(ListView_GetKind(0), SYM_Season_Minor_Roster);
  ASSERT_EQ(ListView_GetKind(1), SYM_Season_Major_Roster);
  ASSERT_GT(ListView_CountRows(0), 1);
  // Major-leaguers of another club join the user team's major roster.
  std::vector<PlayerRecord*> joined;
  for (PlayerRecord* p : PlayersOf(9))
    if (PR_GetI8(p, PR_MAJOR_ROSTER) >= 1 && PR_GetI8(p, PR_DL_DAYS) == 0) joined.push_back(p);
  i32 majors = 0;
  for (PlayerRecord* p : PlayersOf(kMenusUser))
    majors += PR_GetI8(p, PR_MAJOR_ROSTER) >= 1 && PR_GetI8(p, PR_DL_DAYS) == 0;
  // active major-leaguers counted -> the promotion moves
  struct Case {
    i32 majorCount;
    bool moved;
  };
  for (const Case& c : {Case{41, false}, Case{40, true}}) {
    SCOPED_TRACE(c.majorCount);
    const i32 need = c.majorCount - majors;
    ASSERT_LE(need, static_cast<i32>(joined.size()));
    for (i32 i = 0; i < static_cast<i32>(joined.size()); ++i) PR_SetI8(joined[static_cast<size_t>(i)], PR_TEAM, i < need ? kMenusUser : 9);
    Send(SYM_firstOfScreen, SYM_Season_Minor_Roster);
    ASSERT_GT(ListView_CountRows(0), 0);
    PlayerRecord* up = Item(0, 0);
    Mark(SYM_Season_Minor_Roster, 0, 0);
    EXPECT_EQ(Int(Send(SYM_advanceButton, SYM_Season_Minor_Roster)), -1);
    if (c.moved) {
      EXPECT_EQ(TakeBox(), nullptr);
      EXPECT_GE(PR_GetI8(up, PR_MAJOR_ROSTER), 1);
      EXPECT_EQ(ListView_GetMarks(0, nullptr), 0);
    } else {
      EXPECT_EQ(TakeBox(), Season_FortyManLimitCallback);
      EXPECT_EQ(PR_GetI8(up, PR_MAJOR_ROSTER), 0);
    }
  }
}

// X on the major roster opens the minors; X on the minors flips the
// promotions page (RosterPromotions) and the page's bit 2.
TEST_F(SeasonRosterMenusTest, TheRosterPagesFlip) {
  EXPECT_EQ(Int(Send(SYM_XButton, SYM_Season_Major_Roster)), -1);
  EXPECT_EQ(MenuAsked(), SYM_Season_Minor_Roster);
  Fresh();
  Send(SYM_firstOfScreen, SYM_Season_Minor_Roster);
  EXPECT_EQ(Int(Send(SYM_intDataRequest, SYM_Season_Minor_Roster, SYM_RosterPromotions)), 0);
  Send(SYM_XButton, SYM_Season_Minor_Roster);
  EXPECT_EQ(Int(Send(SYM_intDataRequest, SYM_Season_Minor_Roster, SYM_RosterPromotions)), 1);
  EXPECT_EQ(ListView_GetPage(0), 4);
  Send(SYM_XButton, SYM_Season_Minor_Roster);
  EXPECT_EQ(ListView_GetPage(0), 0);
  Send(SYM_leftTrigger, SYM_Season_Minor_Roster);
  EXPECT_EQ(TakeBox(), Season_RebalanceRosterCallback);
}

// In franchise mode a marked veteran whose release costs money blocks the
// move: without reserve points the budget notice, else the release
// question; nobody moves.
TEST_F(SeasonRosterMenusTest, ACostlyReleaseInAFranchiseBlocksTheMove) {
  Pregame_GetSettings()[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
  // cash -> the box that opens
  struct Case {
    f32 cash;
    DialogAnswerFn box;
  };
  for (const Case& c : {Case{-100000.0f, Roster_DemotionBudgetCallback}, Case{100000.0f, Roster_DemotionReleaseCallback}}) {
    SCOPED_TRACE(c.cash);
    Send(SYM_firstOfScreen, SYM_Season_Minor_Roster);
    ASSERT_EQ(ListView_GetKind(1), SYM_Season_Major_Roster);
    ListView_CountRows(1);
    PlayerRecord* veteran = Item(1, 0);
    ASSERT_NE(veteran, nullptr);
    PR_SetI8(veteran, PR_AGE, 33);
    PR_SetI16(veteran, PR_SALARY, 40);
    PR_SetI8(veteran, PR_CONTRACT_YEARS, 3);
    ASSERT_TRUE(Contract_IsCostlyRelease(veteran));
    u8* team = TeamDB_GetTeam(kMenusUser);
    WriteLE16(team + TR_BUDGET, 0);
    WriteLE32(team + TR_CASH, std::bit_cast<u32>(c.cash));
    ListView_GetSlot(1)->cursorRow = 0;
    ListView_ToggleMark(1);
    Send(SYM_advanceButton, SYM_Season_Minor_Roster);
    EXPECT_EQ(TakeBox(), c.box);
    EXPECT_GE(PR_GetI8(veteran, PR_MAJOR_ROSTER), 1);
    ListView_ClearMarks(1);
  }
}

// ---- Trades ----

// The partner steps past the user team in both directions and is never the
// user team; with the user team at either end of the table.
TEST_F(SeasonRosterMenusTest, TheTradePartnerNeverBecomesTheUserTeam) {
  // user team, partner before, trigger -> partner after
  struct Case {
    i32 user, partner;
    u16 trigger;
    i32 expected;
  };
  const Case cases[] = {
      {0, 1, SYM_leftTrigger, 29},  {0, 29, SYM_rightTrigger, 1}, {29, 0, SYM_leftTrigger, 28},
      {29, 28, SYM_rightTrigger, 0}, {5, 4, SYM_rightTrigger, 6},  {5, 6, SYM_leftTrigger, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.user << " " << c.partner << " " << c.trigger);
    gSeasonDay.sideTeam[0] = c.user;
    gSeasonDay.sideTeam[1] = c.partner;
    for (u16 menu : {SYM_Season_TradeRoster_Menu, SYM_Season_TradeInfo_Menu}) {
      gSeasonDay.sideTeam[1] = c.partner;
      Send(SYM_firstOfScreen, menu);
      Send(SYM_startOfScreen, menu);
      ASSERT_EQ(ListView_GetTeam(1), c.partner) << menu;
      EXPECT_EQ(Int(Send(c.trigger, menu)), -1);
      EXPECT_EQ(ListView_GetTeam(1), c.expected) << menu;
      EXPECT_EQ(Season_GetSideTeam(1), c.expected) << menu;
    }
  }
  // The roster screen opens beside the next team when the sides are equal.
  gSeasonDay.sideTeam[0] = 7;
  gSeasonDay.sideTeam[1] = 7;
  Send(SYM_firstOfScreen, SYM_Season_TradeRoster_Menu);
  EXPECT_EQ(ListView_GetTeam(1), 8);
}

// A mark past the deadline says so; a fifth mark is refused with its
// notice; four marks stay in the offer table.
TEST_F(SeasonRosterMenusTest, TradeMarksThePastDeadlineAndTooManyNotices) {
  Send(SYM_firstOfScreen, SYM_Season_TradeRoster_Menu);
  Send(SYM_startOfScreen, SYM_Season_TradeRoster_Menu);
  ASSERT_EQ(ListView_GetFocusedSlot(), 0);
  for (i32 r = 0; r < 4; ++r) {
    Mark(SYM_Season_TradeRoster_Menu, 0, r);
    EXPECT_EQ(TakeBox(), nullptr) << r;
  }
  EXPECT_EQ(Trade_CountOffered(kMenusUser), 4);
  Mark(SYM_Season_TradeRoster_Menu, 0, 5);
  EXPECT_EQ(TakeBox(), Season_TooManySelectedCallback);
  EXPECT_EQ(Trade_CountOffered(kMenusUser), 4);
  char text[ROSTER_PROMPT_TEXT_SIZE] = {};
  Season_TooManySelectedCallback(4, 0, text);
  EXPECT_STREQ(text, " Too many players selected.");

  // Past the deadline (the option on, the date past July 31).
  record_[SEASON_SETTINGS + 14] = 1;
  u8* date = record_ + SEASON_TODAY;
  Calendar_SetDate(date, 0, 8, 10, date[3], 1200);
  ASSERT_TRUE(Season_IsPastTradeDeadline());
  Mark(SYM_Season_TradeRoster_Menu, 0, 1);
  EXPECT_EQ(TakeBox(), Season_PastDeadlineCallback);
  EXPECT_EQ(Trade_CountOffered(kMenusUser), 4);
  Season_PastDeadlineCallback(4, 0, text);
  EXPECT_STREQ(text, " You are past the trading deadline and may not make a trade.");
}

// ---- The lineup pages ----

// The triggers step the selector over the four variants (and slot 0's user
// word); the stored fields each variant reads are the conversion's.
TEST_F(SeasonRosterMenusTest, TheTriggersStepTheVariantSelector) {
  Send(SYM_startOfScreen, SYM_Season_Sub1_Menu);
  const u32 start = gSeasonDay.lineupVariantSelector;
  // the sample league's user team 0 plays in the league of its letter
  EXPECT_EQ(start, TeamDB_GetTeam(kMenusUser)[TR_LEAGUE] == 'N' ? 1u : 3u);
  for (i32 i = 1; i <= 4; ++i) {
    Send(SYM_rightTrigger, SYM_Season_Sub1_Menu);
    EXPECT_EQ(gSeasonDay.lineupVariantSelector, (start + static_cast<u32>(i)) % 4);
    EXPECT_EQ(ListView_GetUserWord(0, 0), static_cast<i32>(gSeasonDay.lineupVariantSelector));
  }
  Send(SYM_leftTrigger, SYM_Season_Sub1_Menu);
  EXPECT_EQ(gSeasonDay.lineupVariantSelector, (start + 3) % 4);
  // selector (DH x 2 + RHP) -> stored variant (DH + 2 x RHP)
  struct Case {
    i32 selector, variant;
    u32 order;
  };
  for (const Case& c : {Case{0, 0, PR_ORDER_NODH_VS_L}, Case{1, 2, PR_ORDER_NODH_VS_R}, Case{2, 1, PR_ORDER_DH_VS_L},
                        Case{3, 3, PR_ORDER_DH_VS_R}}) {
    EXPECT_EQ(LineupVariant_FromSelector(c.selector), c.variant);
    EXPECT_EQ(LINEUP_VARIANTS[c.variant].battingOrder, c.order);
  }
}

// X cycles each family's pages within itself; the white button jumps
// between the lineup and depth-chart pages.
TEST_F(SeasonRosterMenusTest, ThePageCyclesAndWhiteJumps) {
  // page, button -> the page asked for
  struct Case {
    u16 menu, button, target;
  };
  const Case cases[] = {
      {SYM_Season_Sub1_Menu, SYM_XButton, SYM_Season_Sub2_Menu},
      {SYM_Season_Sub2_Menu, SYM_XButton, SYM_Season_Sub1_Menu},
      {SYM_Season_Sub3_Menu, SYM_XButton, SYM_Season_Sub4_Menu},
      {SYM_Season_Sub4_Menu, SYM_XButton, SYM_Season_Sub5_Menu},
      {SYM_Season_Sub5_Menu, SYM_XButton, SYM_Season_Sub3_Menu},
      {SYM_Franchise_Sub5_Menu, SYM_XButton, SYM_Franchise_Sub3_Menu},
      {SYM_Trny_Sub1_Menu, SYM_XButton, SYM_Trny_Sub2_Menu},
      {SYM_Season_Sub4_Menu, SYM_whiteButton, SYM_Season_Sub1_Menu},
      {SYM_Franchise_Sub3_Menu, SYM_whiteButton, SYM_Franchise_Sub1_Menu},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.menu << " " << c.button);
    Fresh();
    EXPECT_EQ(Int(Send(c.button, c.menu)), -1);
    EXPECT_EQ(MenuAsked(), c.target);
  }
  // On Sub1 the white button steps the column sets, and from the second
  // set it jumps to the depth charts.
  Fresh();
  Send(SYM_startOfScreen, SYM_Season_Sub1_Menu);
  ASSERT_EQ(ListView_GetColumnSetIndex(0), 0);
  Send(SYM_whiteButton, SYM_Season_Sub1_Menu);
  EXPECT_EQ(ListView_GetColumnSetIndex(0), 1);
  EXPECT_EQ(MenuAsked(), 0);
  Send(SYM_whiteButton, SYM_Season_Sub1_Menu);
  EXPECT_EQ(MenuAsked(), SYM_Season_Sub3_Menu);
  // The jump reopens: the depth charts' three lists on the user team.
  ListView_SetTeam(0, 9);
  Send(SYM_startOfScreen, SYM_Season_Sub3_Menu);
  EXPECT_EQ(ListView_GetKind(0), SYM_Season_Sub3_Menu);
  EXPECT_EQ(ListView_GetKind(1), SYM_Season_Sub4_Menu);
  EXPECT_EQ(ListView_GetKind(2), SYM_Season_Sub5_Menu);
  EXPECT_EQ(ListView_GetTeam(0), kMenusUser);
  EXPECT_EQ(gSeasonDay.lineupVariantSelector, 0u);
}

// A cycle keeps the lists and drops the page's stack entry; Back reopens;
// the career-card flag keeps the stack entry once.
TEST_F(SeasonRosterMenusTest, TheReopenAndCareerCardFlagsAndTheMenuStack) {
  Send(SYM_startOfScreen, SYM_Season_Sub1_Menu);  // a reopening start
  FlashScreen* screen = Screen_GetCurrent();
  ListView_SetTeam(0, 9);
  screen->menuDepth = 6;
  Send(SYM_startOfScreen, SYM_Season_Sub2_Menu);
  EXPECT_EQ(ListView_GetTeam(0), 9) << "a cycle keeps the lists";
  EXPECT_EQ(screen->menuDepth, 4) << "the cycled page's entry dropped";
  screen->menuDepth = 6;
  Season_SetCareerCardFlag(1);
  Send(SYM_startOfScreen, SYM_Season_Sub1_Menu);
  EXPECT_EQ(screen->menuDepth, 6) << "back from the career card keeps the stack";
  EXPECT_EQ(Season_GetCareerCardFlag(), 0);
  // Back: the page before (lineups valid), and the next start reopens.
  ASSERT_TRUE(Lineup_IsValid(kMenusUser));
  screen->transitionBusy = 0;
  EXPECT_EQ(Int(Send(SYM_BackButton, SYM_Season_Sub1_Menu)), -1);
  EXPECT_EQ(MenuAsked(), SYM_PreviousPage);
  Send(SYM_startOfScreen, SYM_Season_Sub1_Menu);
  EXPECT_EQ(ListView_GetTeam(0), kMenusUser);
}

// The first Sub1 screen: of two hitters with batting order 3 in one
// variant, the one found later loses his order and position; a substitute
// of another team is cleared with his share set to 100.
TEST_F(SeasonRosterMenusTest, TheFirstScreensCleanUp) {
  std::vector<PlayerRecord*> hitters;
  for (PlayerRecord* p : PlayersOf(kMenusUser))
    if (PR_GetI8(p, PR_POSITION) != 1 && PR_GetI8(p, PR_MAJOR_ROSTER) >= 1) hitters.push_back(p);
  ASSERT_GE(hitters.size(), 3u);
  const LineupVariantFields& v = LINEUP_VARIANTS[2];
  for (PlayerRecord* p : hitters) {
    PR_SetI8(p, v.battingOrder, 0);
    PR_SetI8(p, v.position, 0);
  }
  PR_SetI8(hitters[0], v.battingOrder, 3);
  PR_SetI8(hitters[0], v.position, 4);
  PR_SetI8(hitters[1], v.battingOrder, 3);
  PR_SetI8(hitters[1], v.position, 5);
  // hitters[2] keeps a substitute of another club.
  const PlayerRecord* stranger = PlayersOf(11).front();
  PR_SetI16(hitters[2], PR_PARTNER + 2, PR_GetI16(stranger, PR_PLAYER_ID));
  PR_SetI8(hitters[2], PR_PARTNER_SHARE + 1, 60);
  Send(SYM_firstOfScreen, SYM_Season_Sub1_Menu);
  // The order of the team's walk decides which one is later.
  i32 first = -1;
  const StatQuery team[] = {{StatField_Id(StatField::TEAM), kMenusUser}, {QUERY_END, 0}};
  for (StatsSlot* s = StatsDB_NextMatch(nullptr, team, 0); s && first < 0; s = StatsDB_NextMatch(s, team, 0)) {
    if (StatsDB_SlotRecord(s) == hitters[0]) first = 0;
    if (StatsDB_SlotRecord(s) == hitters[1]) first = 1;
  }
  ASSERT_GE(first, 0);
  EXPECT_EQ(PR_GetI8(hitters[first], v.battingOrder), 3);
  EXPECT_NE(PR_GetI8(hitters[first], v.position), 0);
  EXPECT_EQ(PR_GetI8(hitters[1 - first], v.battingOrder), 0);
  EXPECT_EQ(PR_GetI8(hitters[1 - first], v.position), 0);
  EXPECT_EQ(PR_GetI16(hitters[2], PR_PARTNER + 2), -1);
  EXPECT_EQ(PR_GetI8(hitters[2], PR_PARTNER_SHARE + 1), 100);
}

}  // namespace
