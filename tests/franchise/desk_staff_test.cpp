// The coaching-staff focus pages on the sample coach table: moving focus
// points within their limits, a vacant post, the manager pages' triggers
// and menu stack, the effect sliders, and the trade page's refusals.
#include <gtest/gtest.h>

#include <string>

#include "desk_fixture.h"
#include "franchise/staff_pages.h"
#include "money_fixture.h"
#include "roster/roster_check.h"
#include "screens/listview.h"
#include "season/calendar.h"
#include "season/season_record.h"

namespace {

// Sends menu messages to the one handler behind all the coaching-staff pages and checks its
// replies, the coach's bytes and the menu stack. Entering a page picks the coach who holds that
// post at the club, and later messages, as well as the helpers that read and write focus values,
// work on that coach; a test must therefore start a page before touching its values. Tests set up
// their cases by writing the coach's record directly and tell outcomes apart by the reply: -1 for
// a handled press, null for one left unhandled or for something not shown.
class StaffPages : public MoneyTest {
 protected:
  // The coaches are loaded on top of the base fixture's data, and an empty player table leaves the
  // club without a roster, which the trade page test relies on.
  void SetUp() override {
    MoneyTest::SetUp();
    ASSERT_EQ(CoachFixture_Load(), 1);
    Load(PlayerTable{});
    desk_.Open();
  }
  void TearDown() override {
    desk_.Close();
    MoneyTest::TearDown();
  }
  static void* Send(u16 kind, u16 menu, u16 object = 0, void* reply = nullptr) {
    return Staff_FocusPageHandler(DeskScreen::Message(kind, menu, object, reply));
  }
  // Chooses the page's coach, so it has to run again after a change in who holds the post.
  static void Start(u16 menu) { Send(SYM_startOfScreen, menu); }
  // The byte is read as signed. A coach must be on the page, because the pointer is used directly.
  static i32 Focus(i32 byte) { return static_cast<i8>(GMCareer_GetPageCoach()[byte]); }
  // Writes past the page's own limits, which lets a test start from a full or an empty page
  // without pressing buttons.
  static void SetFocus(const std::vector<std::pair<i32, i32>>& values) {
    for (auto [byte, v] : values) GMCareer_GetPageCoach()[byte] = static_cast<u8>(v);
  }
  static std::string Text(u16 menu, u16 field) {
    return DeskScreen::TextOf(Send(SYM_stringDataRequest, menu, field));
  }
  DeskScreen desk_;
};

TEST_F(StaffPages, PointsMoveWithinZeroAndAFullPage) {
  const u16 scout = SYM_Franchise_Scout_Menu;
  Start(scout);
  ASSERT_NE(GMCareer_GetPageCoach(), nullptr);
  EXPECT_EQ(GMCareer_GetPageCoach()[COACH_ROLE], 'S');
  EXPECT_EQ(static_cast<i8>(GMCareer_GetPageCoach()[COACH_TEAM]), 5);
  // A full page: every right press refused, a left press takes a point.
  SetFocus({{39, 40}, {40, 30}, {41, 20}, {42, 10}});
  for (i32 row = 0; row < 4; ++row) {
    ListView_SetCursorRow(0, row);
    EXPECT_EQ(Send(SYM_rightButton, scout), nullptr) << "not handled";
  }
  // 40 + 30 + 20 + 10 uses up the whole 100, so none of the four right presses may have changed a
  // value.
  EXPECT_EQ(Focus(39) + Focus(40) + Focus(41) + Focus(42), 100);
  ListView_SetCursorRow(0, 1);
  // Row 1 is byte 40: it drops from 30 to 29, and the point taken off shows as 1 free point in the
  // next field.
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_leftButton, scout)), -1);
  EXPECT_EQ(Focus(40), 29);
  EXPECT_EQ(Text(scout, SYM_StatsBotmB_Field), "1\n");
  Send(SYM_rightButton, scout);
  EXPECT_EQ(Focus(40), 30) << "the free point back";
  // A value of 0 refuses left presses.
  SetFocus({{39, 0}, {40, 0}, {41, 0}, {42, 0}});
  ListView_SetCursorRow(0, 2);
  // The two refusals differ: a left press at 0 is swallowed with -1, while a right press on a full
  // page comes back null.
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_leftButton, scout)), -1) << "handled, refused";
  EXPECT_EQ(Focus(41), 0);
  EXPECT_EQ(Text(scout, SYM_StatsBotmA_Field), "0\n0\n0\n0\n");
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_intDataRequest, scout, SYM_Bar_A)), 101);
  EXPECT_EQ(Text(scout, SYM_SliderInfo_Field), "Scout's effectiveness at\nevaluating rookies");
}

TEST_F(StaffPages, AVacantPostLeavesTheGradesAndPointsAlone) {
  const u16 menu = SYM_Franchise_BattingCoach_Menu;
  Start(menu);
  ASSERT_NE(GMCareer_GetPageCoach(), nullptr);
  EXPECT_NE(Send(SYM_stringDataRequest, menu, SYM_StatsTopA_Field), nullptr) << "a coach holds the post";
  // The club's batting coach leaves.
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i)
    if (u8* c = Staff_GetCoach(i); static_cast<i8>(c[COACH_TEAM]) == 5 && c[COACH_ROLE] == 'B') c[COACH_TEAM] = 0xFF;
  // The page must be entered again, as its coach was chosen by the earlier Start. The 0xFF written
  // above reads as -1 when signed, so that coach no longer matches club 5.
  Start(menu);
  EXPECT_EQ(GMCareer_GetPageCoach(), nullptr);
  EXPECT_EQ(Send(SYM_stringDataRequest, menu, SYM_StatsTopA_Field), nullptr);
  EXPECT_EQ(Send(SYM_stringDataRequest, menu, SYM_StatsTopC_Field), nullptr);
  EXPECT_EQ(Text(menu, SYM_PlayerName_Field), "");
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_intDataRequest, menu, SYM_Bar_1)), 0);
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_intDataRequest, menu, SYM_Slider_1)), 0);
  // With nobody in the post the presses answer just as refused ones do, left with -1 and right
  // with null.
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_leftButton, menu)), -1);
  EXPECT_EQ(Send(SYM_rightButton, menu), nullptr);
}

TEST_F(StaffPages, TheManagerPagesTriggersNeverGrowTheMenuStack) {
  FlashScreen* s = desk_.screen();
  // The runtime's stack as it moves to the next page: the shown page's
  // (frame, 0) becomes (frame, button) as it is left; the next page's
  // first frame comes before its own (frame, 0) is pushed.
  auto go = [&](u16 next) {
    Flash_PopMenuStack(s);
    Flash_PushMenuStack(s, 7);
    // The handler must drop the left page's pair here, before the new page pushes its own. From
    // (10, 0) the stack becomes (10, 7), then empty, then (100, 0), so the depth stays 2; without
    // the drop it would reach 4.
    Send(SYM_firstOfScreen, next);
    Start(next);
    Flash_PushMenuStack(s, 100);
    Flash_PushMenuStack(s, 0);
    s->currentMenu = next;
  };
  Flash_PushMenuStack(s, 10);
  Flash_PushMenuStack(s, 0);
  go(SYM_Franchise_MajorsManager_Menu);
  const i32 depth = s->menuDepth;
  ASSERT_EQ(depth, 2) << "the manager page takes the place of the page before it";
  // (menu, trigger) -> the menu it asks for (0: the generic page's halves)
  const struct { u16 menu, trigger, next; } steps[] = {
      {SYM_Franchise_MajorsManager_Menu, SYM_rightTrigger, SYM_Franchise_MajorsManagerTrade_Menu},
      {SYM_Franchise_MajorsManagerTrade_Menu, SYM_rightTrigger, SYM_Franchise_MajorsManagerGeneric_Menu},
      {SYM_Franchise_MajorsManagerGeneric_Menu, SYM_rightTrigger, 0},
      {SYM_Franchise_MajorsManagerGeneric_Menu, SYM_rightTrigger, SYM_Franchise_MajorsManager_Menu},
      {SYM_Franchise_MajorsManager_Menu, SYM_leftTrigger, SYM_Franchise_MajorsManagerGeneric_Menu},
      {SYM_Franchise_MajorsManagerGeneric_Menu, SYM_leftTrigger, 0},
      {SYM_Franchise_MajorsManagerGeneric_Menu, SYM_leftTrigger, SYM_Franchise_MajorsManagerTrade_Menu},
      {SYM_Franchise_MajorsManagerTrade_Menu, SYM_leftTrigger, SYM_Franchise_MajorsManager_Menu},
  };
  // The half of the generic page expected after each step. A right press turns ADVICE to
  // PROMOTIONS at step 2 and a left press turns it back at step 5; leaving or entering the page in
  // between keeps the half. Step 0 is not checked.
  const char* const halves[] = {nullptr, "ADVICE", "PROMOTIONS", "PROMOTIONS", "PROMOTIONS", "ADVICE", "ADVICE",
                                "ADVICE"};
  for (i32 i = 0; i < 8; ++i) {
    // Steps that only turn the half expect 0, so nothing may be left over from the step before.
    desk_.ClearQueue();
    EXPECT_EQ(DeskScreen::IntOf(Send(steps[i].trigger, steps[i].menu)), -1);
    EXPECT_EQ(desk_.Queued(), steps[i].next) << "step " << i;
    if (steps[i].next) go(steps[i].next);
    EXPECT_EQ(s->menuDepth, depth) << "step " << i;
    if (halves[i]) {
      EXPECT_EQ(Text(SYM_Franchise_MajorsManagerGeneric_Menu, SYM_StatName_Field), halves[i]) << i;
    }
  }
  // A page reached by the back button keeps the stack as it is.
  Send(SYM_BackButton, SYM_Franchise_MajorsManager_Menu);
  // Taken after the back press, so the comparison covers only the firstOfScreen that follows it,
  // which must not drop a pair as it does in go.
  const i32 before = s->menuDepth;
  Send(SYM_firstOfScreen, SYM_Franchise_MajorsManagerTrade_Menu);
  EXPECT_EQ(s->menuDepth, before);
}

TEST_F(StaffPages, SlidersAndPotentialsFollowTheEffects) {
  // role page, its first effect's current and target bytes
  const struct { u16 menu; i32 effects; } pages[] = {
      {SYM_Franchise_MajorsManager_Menu, 7},
      {SYM_Franchise_PitchingCoach_Menu, 5},
      {SYM_Franchise_BattingCoach_Menu, 5},
      {SYM_Franchise_MinorLeagueManager_Menu, 0},
      {SYM_Franchise_Scout_Menu, 4},
  };
  for (const auto& page : pages) {
    Start(page.menu);
    u8* coach = GMCareer_GetPageCoach();
    ASSERT_NE(coach, nullptr);
    // Neighbouring bytes get different values, 8 at odd offsets and -6 at even ones, so a slider
    // reading the wrong neighbour shows up. The -6 is stored as 250 and comes back negative when
    // read as signed.
    for (u32 b = COACH_BONUSES; b < COACH_BONUSES + 14; ++b) coach[b] = static_cast<u8>(b % 2 ? 8 : -6);
    const i32 role = page.menu == SYM_Franchise_PitchingCoach_Menu ? STAFF_PITCHING_COACH
                     : page.menu == SYM_Franchise_BattingCoach_Menu ? STAFF_BATTING_COACH
                     : page.menu == SYM_Franchise_Scout_Menu       ? STAFF_SCOUT
                     : page.menu == SYM_Franchise_MinorLeagueManager_Menu ? STAFF_MINOR_MANAGER
                                                                          : STAFF_MANAGER;
    for (i32 n = 0; n < 7; ++n) {
      const i32 slider = DeskScreen::IntOf(Send(SYM_intDataRequest, page.menu, static_cast<u16>(SYM_Slider_1 + n)));
      FlashObjectRef ref{};
      EXPECT_EQ(Send(SYM_filmLoopInfoRequest, page.menu, static_cast<u16>(SYM_Potential_1 + n), &ref), &ref);
      // Sliders past the role's last effect rest at 0, while the potential loops above still
      // answer for all seven. The minor-league manager has no effects, so all of his sliders are
      // 0.
      if (n >= page.effects) {
        EXPECT_EQ(slider, 0) << page.menu << " " << n;
        continue;
      }
      const i32 e = Staff_GetCurrentCategories(role)[n](coach);
      // Maps an effect onto the bar around a middle of 51: 8 gives 51 + 20 = 71 and -6 gives 51 -
      // 15 = 36.
      EXPECT_EQ(slider, static_cast<i32>(51.0f + 50.0f * static_cast<f32>(e) / 20.0f)) << page.menu << " " << n;
    }
  }
  // The scout's page was the last one started, so his record is still the page's coach; his bonus
  // bytes are filled, yet a manager's category must not read them.
  EXPECT_EQ(Staff_GetCurrentCategories(STAFF_MANAGER)[0](GMCareer_GetPageCoach()), 0) << "the scout is no manager";
}

TEST_F(StaffPages, TheTradePageRefusesPastTheDeadlineAndAsksForARoster) {
  const u16 trade = SYM_Franchise_MajorsManagerTrade_Menu;
  Start(trade);
  // Before the deadline with a club of no players: the roster prompt.
  ASSERT_EQ(Roster_IsMajorRosterValid(5), 0);
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_advanceButton, trade)), -1);
  // The press is handled but only raises this prompt, and no page is queued until the roster is
  // fixed.
  EXPECT_EQ(DMV_GetDialogCallback(), &RosterPrompt_FixForTradeAdvice);
  EXPECT_EQ(desk_.Queued(), 0);
  FlashObjectRef ref{};
  EXPECT_EQ(Send(SYM_filmLoopInfoRequest, trade, SYM_ViewTrade_Floop, &ref), &ref) << "shown";
  // Past the deadline with the option on: refused, the loop hidden.
  u8* season = Season_GetRecord();
  ASSERT_NE(season, nullptr);
  const_cast<SeasonSettings*>(Season_Settings(season))->tradeDeadline = 1;
  Calendar_SetDate(season + SEASON_TODAY, 0, 7, 2, CALENDAR_TRADE_DEADLINE[DATE_YEAR], 1200);
  ASSERT_EQ(Season_IsPastTradeDeadline(), 1);
  *Dialog_GetBox() = DialogBox{};
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_actionButton, trade)), -1);
  // The box was emptied just above, so a null callback shows that this press opened nothing; the
  // roster prompt from the first half would otherwise still be there.
  EXPECT_EQ(DMV_GetDialogCallback(), nullptr) << "no prompt";
  EXPECT_EQ(desk_.Queued(), 0);
  EXPECT_EQ(Send(SYM_filmLoopInfoRequest, trade, SYM_ViewTrade_Floop, &ref), nullptr);
  // The minor-league manager's page goes to the report.
  EXPECT_EQ(DeskScreen::IntOf(Send(SYM_AButton, SYM_Franchise_MinorLeagueManager_Menu)), -1);
  EXPECT_EQ(desk_.Queued(), SYM_Franchise_MinorLeagueReport);
}

}  // namespace
