// The general manager's office pages on a career of the sample league:
// dates, goal lines and bullets, the outcome pages applied and closed once,
// the retire and quit buttons, the owner's anger meter, the season summary
// and the employment history.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "desk_fixture.h"
#include "franchise/freeagent.h"
#include "franchise/gmjob.h"
#include "franchise/office_pages.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "franchise_world.h"
#include "frontend/optlist.h"
#include "season/calendar.h"
#include "season/info_local.h"
#include "season/season_record.h"

namespace {

// Sends built messages to the office page handlers and checks their answers, the dialog they open
// and the bytes of the career record. Field and BulletShown ask a page for one text or one bullet,
// Goal fills an owner goal slot with a chosen due date, and Career copies the record so that a
// test can compare it before and after. The goal slots and the record are shared with the
// handlers, so a test writes them directly and the next message sees the change. Months are stored
// from 0, so 9 stands for October.
class Office : public FranchiseWorld {
 protected:
  void SetUp() override {
    Create({}, 5, 2);
    desk_.Open();
    // The goals that came with the new career are switched off, so the counts and lines in a test
    // come from the goals it creates itself.
    for (i32 slot = 0; slot < OWNER_GOAL_SLOTS; ++slot) WriteLE32(OwnerGoal_GetSlot(slot) + OG_ACTIVE, 0);
  }
  // The desk leaves the front end's globals before the franchise world under it is taken down.
  void TearDown() override {
    desk_.Close();
    FranchiseWorld::TearDown();
  }
  // A goal in a slot, due on a date.
  static u8* Goal(i32 slot, i32 kind, i32 month, i32 day, i32 year) {
    // The due date is written after the creation, so it replaces whatever date the new goal was
    // given.
    OwnerGoal_Create(slot, GMCareer_GetUserOwner(), kind);
    u8* g = OwnerGoal_GetSlot(slot);
    WriteLE32(g + OG_DUE_MONTH, static_cast<u32>(month));
    WriteLE32(g + OG_DUE_DAY, static_cast<u32>(day));
    WriteLE32(g + OG_DUE_YEAR, static_cast<u32>(year));
    return g;
  }
  static std::string Field(void* (*page)(const ScreenMessage&), u16 menu, u16 field) {
    return DeskScreen::TextOf(page(DeskScreen::Message(SYM_stringDataRequest, menu, field)));
  }
  static bool BulletShown(void* (*page)(const ScreenMessage&), u16 menu, i32 k) {
    FlashRtcObject object{};
    // A page shows a sprite by handing back the same object it was asked about, and another answer
    // counts as hidden. Adding k relies on the bullet symbols being numbered in a row.
    return page(DeskScreen::Message(SYM_spriteInfoRequest, menu, static_cast<u16>(SYM_Bullet1 + k), &object)) ==
           &object;
  }
  std::vector<u8> Career() const { return std::vector<u8>(record_, record_ + GMCAREER_RECORD_SIZE); }
  DeskScreen desk_;
};

TEST_F(Office, DatesPrintTheMonthPlusOne) {
  u8* today = Season_GetRecord() + SEASON_TODAY;
  // The stored month 9 prints as 10, and the goal's month 10 below prints as 11; the day is
  // printed as stored.
  today[DATE_MONTH] = 9;
  today[DATE_DAY] = 31;
  Goal(0, GOAL_PROFIT, 10, 1, 2004);
  ASSERT_EQ(OwnerGoal_CountActive(), 1);
  const u16 list = SYM_Franchise_ViewGoals_Menu;
  EXPECT_EQ(Field(GMOffice_GoalListPage, list, SYM_CurrentDate_Field), "Today's date: 10/31/2004");
  EXPECT_EQ(Field(GMOffice_GoalsPage, SYM_Franchise_Goals_Menu, SYM_CurrentDate_Field), "Today's date: 10/31/2004");
  EXPECT_EQ(Field(GMOffice_GoalListPage, list, SYM_DueDate1_Field), "11/1/2004");
}

TEST_F(Office, TwoActiveGoalsShowTwoBulletsAndThreeEmptyLines) {
  // Slots 1 and 3 leave gaps on purpose: the list closes them up, so slot 3's goal stands on the
  // second line.
  Goal(1, GOAL_PROFIT, 9, 30, 2004);
  Goal(3, GOAL_WIN, 9, 30, 2005);
  const u16 list = SYM_Franchise_ViewGoals_Menu;
  for (i32 k = 0; k < 5; ++k) EXPECT_EQ(BulletShown(GMOffice_GoalListPage, list, k), k < 2) << k;
  EXPECT_EQ(Field(GMOffice_GoalListPage, list, SYM_DueDate2_Field), "10/30/2005") << "slot order";
  // An unused line answers with a single space, which differs from both an empty text and no
  // answer.
  for (u16 f : {SYM_DueDate3_Field, SYM_DueDate4_Field, SYM_DueDate5_Field, SYM_StatsGoal3_Field, SYM_StatsGoal4_Field,
                SYM_StatsGoal5_Field})
    EXPECT_EQ(Field(GMOffice_GoalListPage, list, f), " ") << f;
  EXPECT_NE(Field(GMOffice_GoalListPage, list, SYM_StatsGoal1_Field), " ");
}

TEST_F(Office, ACompletedGoalOfSixRewardsShowsTheFirstFour) {
  u8* g = Goal(0, GOAL_PROFIT, 9, 30, 2004);
  // A nonzero amount in each of the six fields makes each count as a reward, two more than the
  // page has lines for.
  for (u32 at : {OG_DEPOSIT, OG_EXTENSION, OG_RAISE, OG_LIMIT_CHANGE, OG_REPUTATION, OG_SCORE}) WriteLE32(g + at, 3);
  // This names the goal the completed page is about; the goal being active is not what selects it
  // in these tests.
  OwnerGoal_SetShownCompleted(g);
  ASSERT_EQ(OwnerGoal_CountRewards(g), 6);
  const u16 page = SYM_Franchise_Goal_Completed_Menu;
  for (i32 line = 0; line < 4; ++line) {
    char expected[256];
    // The expected text comes from the same describer with the same line number, so the check is
    // about which reward stands on which line and not about its wording.
    OwnerGoal_DescribeReward(g, line, expected, sizeof expected);
    EXPECT_EQ(Field(GMOffice_CompletedGoalPage, page, static_cast<u16>(SYM_StatsReward1_Field + line)), expected);
  }
  for (i32 k = 0; k < 5; ++k) EXPECT_TRUE(BulletShown(GMOffice_CompletedGoalPage, page, k)) << k;
}

TEST_F(Office, TheOutcomePagesApplyOnceAndCloseOnce) {
  // page, the goal's due year (a past one fails)
  for (const bool completed : {true, false}) {
    u8* g = Goal(0, GOAL_PROFIT, 9, 30, completed ? 2004 : 2003);
    // The failed page is told of no goal: it has to find the one whose due date has passed by
    // itself.
    if (completed) OwnerGoal_SetShownCompleted(g);
    auto page = completed ? GMOffice_CompletedGoalPage : GMOffice_FailedGoalPage;
    const u16 menu = completed ? SYM_Franchise_Goal_Completed_Menu : SYM_Franchise_Goal_Failed_Menu;
    // The counter is read before the first message, so the check at the end covers the whole life
    // of the page.
    const i32 done = Word(record_, completed ? GMC_JOB_GOALS_DONE : GMC_JOB_GOALS_FAILED);
    const std::vector<u8> before = Career();
    page(DeskScreen::Message(SYM_firstOfScreen, menu));
    const std::vector<u8> applied = Career();
    EXPECT_NE(applied, before) << "the outcome on the first frame";
    // A repeated first frame must leave the whole record as it was, which also catches a reward or
    // penalty paid twice.
    page(DeskScreen::Message(SYM_firstOfScreen, menu));
    EXPECT_EQ(Career(), applied) << "once";
    EXPECT_EQ(ReadLE32(g + OG_ACTIVE), 1u) << "open while shown";
    page(DeskScreen::Message(SYM_endOfScreen, menu));
    // The second closing message must be harmless too: the slot stays inactive and the counter has
    // gone up by exactly one.
    page(DeskScreen::Message(SYM_endOfScreen, menu));
    EXPECT_EQ(ReadLE32(g + OG_ACTIVE), 0u);
    EXPECT_EQ(Word(record_, completed ? GMC_JOB_GOALS_DONE : GMC_JOB_GOALS_FAILED), done + 1) << completed;
  }
}

TEST_F(Office, RetireAndQuitRefuseDuringFreeAgency) {
  const std::vector<u8> before = Career();
  FreeAgent_BeginPeriod();
  // button -> the refusal
  const struct { u16 button; const char* text; } cases[] = {
      {SYM_FranchiseRetire_Owner_Btn, "You can not retire during the free agent period."},
      {SYM_FranchiseQuit_Job_Btn, "You can not quit your job during the free agent period."},
  };
  for (const auto& c : cases) {
    // The pressed button travels as the message's argument, while the object is the menu itself.
    void* answer = GMOffice_GoalsPage(
        DeskScreen::Message(SYM_advanceButton, SYM_Franchise_Goals_Menu, SYM_Franchise_Goals_Menu, nullptr, c.button));
    EXPECT_EQ(DeskScreen::IntOf(answer), -1);
    EXPECT_EQ(DeskScreen::DialogText(), c.text);
    // Event 3 answers the open dialog, here with choice 0, so that the next case reads its own
    // refusal and not this one.
    DMV_GetDialogCallback()(3, 0, nullptr);
  }
  FreeAgent_EndPeriod();
  // The snapshot was taken before the period began, so beginning and ending it must leave the
  // career record unchanged as well.
  EXPECT_EQ(Career(), before) << "nothing changed";
  EXPECT_EQ(desk_.Queued(), 0);

  // Out of free agency the quit question names the club; yes ends the job.
  GMCareer_AddJob(2);
  GMOffice_GoalsPage(DeskScreen::Message(SYM_actionButton, SYM_Franchise_Goals_Menu, SYM_Franchise_Goals_Menu, nullptr,
                                         SYM_FranchiseQuit_Job_Btn));
  char club[40];
  const std::string question = DeskScreen::DialogText();
  EXPECT_NE(question.find(std::string("GM of the ") + InfoText_TeamName(club, sizeof club, 2) + "?"), std::string::npos)
      << question;
  const i32 jobs = Word(record_, GMC_JOB_COUNT);
  // The assertion guards the index below: with no jobs, jobs - 1 would turn into a huge unsigned
  // offset.
  ASSERT_GT(jobs, 0);
  DMV_GetDialogCallback()(3, 1, nullptr);
  // Byte 16 of a job entry is its status, and the newest job is the last one counted.
  EXPECT_EQ(record_[GMC_JOBS + static_cast<u32>(jobs - 1) * GMJOB_SIZE + 16], GMJOB_QUIT);
  // What follows depends on whether a club makes an offer, so either the job search is queued or
  // the closing dialog is open.
  EXPECT_TRUE(desk_.Queued() == SYM_Franchise_FindJob_Menu ||
              DeskScreen::DialogText() == "There aren't any teams willing to make you an offer.  Game over.");
}

TEST_F(Office, TheAngerMeter) {
  // owner mood -> meter
  const struct { f32 mood; i32 meter; } cases[] = {{-60.0f, 0}, {30.0f, 80}, {-49.5f, 1}, {49.9f, 99}, {75.0f, 100}};
  for (const auto& c : cases) {
    WriteLEF32(record_ + GMC_OWNER_MOOD, c.mood);
    EXPECT_EQ(DeskScreen::IntOf(GMOffice_OwnerPage(
                  DeskScreen::Message(SYM_intDataRequest, SYM_Franchise_Owner_Menu, SYM_AngerMeter_Movie))),
              c.meter)
        << c.mood;
  }
  WriteLE32(record_ + GMC_GM_CONTRACT_YEARS, 1);
  EXPECT_EQ(Field(GMOffice_OwnerPage, SYM_Franchise_Owner_Menu, SYM_GMContract_Field), "1 Year");
  WriteLE32(record_ + GMC_GM_CONTRACT_YEARS, 3);
  EXPECT_EQ(Field(GMOffice_OwnerPage, SYM_Franchise_Owner_Menu, SYM_GMContract_Field), "3 Years");
  // The savings are cut to whole points and not rounded: 12.9 prints as 12.
  WriteLEF32(record_ + GMC_GM_SAVINGS, 12.9f);
  EXPECT_EQ(Field(GMOffice_OwnerPage, SYM_Franchise_Owner_Menu, SYM_GMBank_Field), "12 BP");
}

TEST_F(Office, TwentyJobsStayWithinTheHistory) {
  // The longest names and counters the record can hold.
  for (i32 t = 0; t < 30; ++t)
    if (u8* owner = Owner_GetRecord(t)) {
      // Twenty-three letters and the ending zero fill 24 bytes of the name.
      std::memset(owner + OWNER_NAME, 'W', 23);
      owner[OWNER_NAME + 23] = 0;
    }
  for (i32 k = 0; k < GMJOB_ENTRIES; ++k) {
    u8* job = record_ + GMC_JOBS + static_cast<u32>(k) * GMJOB_SIZE;
    // An entry holds the club, then month, day and year as words, then the status byte. The
    // statuses run through 0 to 3 in turn, so the first job is the one currently held.
    WriteLE32(job, static_cast<u32>(k));
    WriteLE32(job + 4, 9);
    WriteLE32(job + 8, 31);
    WriteLE32(job + 12, 2004 + k);
    job[16] = static_cast<u8>(k % 4);
  }
  WriteLE32(record_ + GMC_JOB_COUNT, GMJOB_ENTRIES);
  // As a signed word this is -2147483648, whose 11 characters are the longest a 32-bit number can
  // print.
  for (u32 at = GMC_RAISES; at <= GMC_LOST_TO_FREE_AGENCY; at += 4) WriteLE32(record_ + at, 0x80000000u);
  WriteLE32(record_ + GMC_GM_PLAYOFFS, 0x80000000u);
  WriteLE32(record_ + GMC_GM_TITLES, 0x80000000u);
  // Sixteen bytes beyond the size passed on hold an 'x', so a write past the limit shows.
  std::vector<char> text(GM_HISTORY_BYTES + 16, 'x');
  GMCareer_BuildJobHistory(text.data(), GM_HISTORY_BYTES);
  const size_t length = std::strlen(text.data());
  EXPECT_LT(length, static_cast<size_t>(GM_HISTORY_BYTES));
  EXPECT_EQ(text[GM_HISTORY_BYTES], 'x') << "nothing past the buffer";
  const std::string history(text.data());
  EXPECT_EQ(history.rfind("Teams I've worked for:\n\n", 0), 0u);
  char first[160], club[40];
  std::snprintf(first, sizeof first, "1) %s\nOwner: %s\nStart Date: 10\\31\\2004\nStatus: Currently Employed\n\n",
                InfoText_TeamName(club, sizeof club, 0), std::string(23, 'W').c_str());
  EXPECT_NE(history.find(first), std::string::npos) << history.substr(0, 200);
  EXPECT_NE(history.find("20) "), std::string::npos);
  EXPECT_NE(history.find("World Series Victories"), std::string::npos) << "the whole history fits";
  // A short buffer cuts the text and still ends it.
  char shortText[64 + 8];
  std::memset(shortText, 'x', sizeof shortText);
  GMCareer_BuildJobHistory(shortText, 64);
  // A limit of 64 leaves room for 63 characters and the ending zero.
  EXPECT_EQ(std::strlen(shortText), 63u);
  EXPECT_EQ(shortText[64], 'x');
  EXPECT_STREQ(GMCareer_GetJobStatusName(3), "Contract Expired");
  // A status past the last one gives an empty name.
  EXPECT_STREQ(GMCareer_GetJobStatusName(4), "");
}

TEST_F(Office, TheSummaryShowsTwelveLinesAndScrollsTheHistory) {
  const u16 menu = SYM_gm_SeasonSummary_Menu;
  // The page marks the memory pool when it opens and must release that mark when it closes, so the
  // depth is compared with this value at both ends.
  const int marks = Mem_GetCurrentPool()->markDepth;
  GMOffice_SummaryPage(DeskScreen::Message(SYM_firstOfScreen, menu));
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks + 1);
  const std::string info = Field(GMOffice_SummaryPage, menu, SYM_GMInfoDisp_Field);
  EXPECT_EQ(std::count(info.begin(), info.end(), '\n'), 12) << info;
  for (const char* label : {"Name:", "Savings:", "Years Experience:", "Goals Failed:", "Record:"})
    EXPECT_NE(info.find(label), std::string::npos) << label;
  // The history scrolls by and starts over: the box's position jumps back.
  i32 restarts = 0;
  f32 last = TextBox_GetState()->position;
  // At the message's frame time of a sixtieth of a second, 6000 frames are 100 seconds, meant to
  // be enough for the history to pass through once.
  for (i32 frame = 0; frame < 6000; ++frame) {
    GMOffice_SummaryPage(DeskScreen::Message(SYM_startOfFrame, menu));
    // The text is asked for each frame as the movie would ask for it, and the answer is not
    // needed.
    Field(GMOffice_SummaryPage, menu, SYM_StatsTopA_Field);
    const f32 now = TextBox_GetState()->position;
    // One frame of scrolling moves the box far less than 50, so a larger jump counts as a restart.
    if (std::fabs(now - last) > 50.0f) ++restarts;
    last = now;
  }
  EXPECT_GE(restarts, 1) << "set again after scrolling through";
  EXPECT_NE(TextBox_GetState()->text[0], 0);
  GMOffice_SummaryPage(DeskScreen::Message(SYM_endOfScreen, menu));
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks);
}

}  // namespace
