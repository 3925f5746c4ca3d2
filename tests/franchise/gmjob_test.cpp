// The general manager's job: the owners' offer tables, the contract's
// yearly step and the extension, the end of a job and the offers, the job
// history, the clubs for sale, the longest stint and the high scores.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "base/rand.h"
#include "franchise/gm_highscore.h"
#include "franchise/gmjob.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "league/franchise_state.h"
#include "league/news.h"
#include "money_fixture.h"
#include "save/stickyram.h"
#include "season/season_record.h"

namespace gmjob_test {

constexpr i32 USER = 5;

// Moves the career out of the base fixture's record into the game mode RAM and attaches it there.
// Tests change the career through career_ and the owners through their records, then call the job
// functions, which read the same memory.
class GMJobTest : public MoneyTest {
 public:
  void SetUp() override {
    MoneyTest::SetUp();
    PlayerTable players;
    // Club 3 has a payroll of 40 + 65 = 105, which the sale price test relies on.
    Paid(players, 1, 3, 40);
    Paid(players, 2, 3, 65);
    Load(players);
    // The old record is detached first; the new one is copied and has its option byte cleared
    // before it is attached.
    GMCareer_Detach();
    career_ = StickyRam_GetGameModeRam();
    std::memcpy(career_, record_.data(), GMCAREER_RECORD_SIZE);
    career_[GMC_OPTIONS + FOPT_CAREER_OFF] = 0;
    GMCareer_Attach(career_);
    for (i32 t = 0; t < 30; ++t) {
      WriteLE32(Owner_GetRecord(t) + OWNER_TEAM, static_cast<u32>(t));
      std::memcpy(Owner_GetRecord(t) + OWNER_NAME, "Owner", 6);
      // Each owner gets a letter of his own, so a text with the wrong owner's name would fail:
      // owner 5 is OwnerF.
      Owner_GetRecord(t)[OWNER_NAME + 5] = static_cast<u8>('A' + t);
    }
    std::memcpy(career_ + GMC_GM_FIRST_NAME, "Pat", 4);
    std::memcpy(career_ + GMC_GM_LAST_NAME, "Manager", 8);
    // Jobs added by the tests start on this date unless they move it.
    SetToday(3, 10);
  }
  // Detaches the career before the base fixture is taken down.
  void TearDown() override {
    GMCareer_Detach();
    MoneyTest::TearDown();
  }
  // The fields are read as signed, since reputation can be negative.
  i32 W(u32 at) const { return static_cast<i32>(ReadLE32(career_ + at)); }
  void SetW(u32 at, i32 v) { WriteLE32(career_ + at, static_cast<u32>(v)); }
  void SetYear(i32 y) { WriteLE16(career_ + GMC_YEAR, static_cast<u16>(y)); }
  // Sets month and day only; the year is kept in the career record and goes through SetYear.
  static void SetToday(i32 month, i32 day) {
    u8* today = Franchise_GetSeasonRecord() + SEASON_TODAY;
    today[DATE_MONTH] = static_cast<u8>(month);
    today[DATE_DAY] = static_cast<u8>(day);
  }
  // A job entry holds the club at 0, the start month at 4, the day at 8, the year at 12 and, in
  // byte 16, how the job ended.
  u8* JobAt(i32 i) { return career_ + GMC_JOBS + static_cast<u32>(i) * GMJOB_SIZE; }
  static std::string Name(i32 team) {
    // Takes at most 16 bytes, so a name that fills its field needs no terminator.
    return std::string(reinterpret_cast<const char*>(Team(team) + TR_NAME), strnlen(reinterpret_cast<const char*>(Team(team) + TR_NAME), 16));
  }
  u8* career_ = nullptr;
};

// ---- Offer tables ----

TEST_F(GMJobTest, OfferRowsChangeAtEveryBoundary) {
  struct Case {
    i32 reputation, salaryRow, yearsRow;
  };
  // Row 0 is for exactly 100, and 101 falls into row 1. The two tables part below 30: from 29 down
  // to 10 the salary stays in row 7 while the years go on to rows 8 and 9.
  const Case cases[] = {{100, 0, 0}, {101, 1, 1}, {99, 1, 1}, {90, 1, 1}, {89, 2, 2}, {80, 2, 2}, {79, 3, 3},
                        {70, 3, 3},  {69, 4, 4},  {60, 4, 4}, {59, 5, 5}, {50, 5, 5}, {49, 6, 6}, {40, 6, 6},
                        {39, 7, 7},  {30, 7, 7},  {29, 7, 8}, {20, 7, 8}, {19, 7, 9}, {10, 7, 9}, {9, 8, 10},
                        {-100, 8, 10}};
  for (const Case& c : cases) {
    EXPECT_EQ(Owner_SalaryRow(c.reputation), c.salaryRow) << c.reputation;
    EXPECT_EQ(Owner_YearsRow(c.reputation), c.yearsRow) << c.reputation;
  }
}

// Each draw lies within its cell, and over many years the cell's both ends
// are drawn.
TEST_F(GMJobTest, OfferDrawsCoverTheirCell) {
  struct Case {
    i32 personality, reputation, salaryLo, salaryHi, yearsLo, yearsHi;
  };
  const Case cases[] = {
      {OWNER_INVESTOR, 100, 25, 30, 4, 7}, {OWNER_FAN, 100, 20, 30, 5, 8},     {OWNER_DICTATOR, 100, 30, 40, 4, 8},
      {OWNER_MAVERICK, 95, 20, 35, 3, 7},  {OWNER_DICTATOR, 85, 25, 35, 4, 6}, {OWNER_FAN, 75, 15, 25, 3, 6},
      {OWNER_MAVERICK, 65, 15, 25, 3, 5},  {OWNER_FAN, 55, 10, 25, 2, 5},      {OWNER_MAVERICK, 45, 15, 25, 2, 5},
      {OWNER_INVESTOR, 35, 10, 20, 2, 3},  {OWNER_DICTATOR, 25, 10, 20, 1, 4}, {OWNER_INVESTOR, 15, 10, 20, 1, 2},
      {OWNER_FAN, 5, 5, 15, 1, 3},         {OWNER_DICTATOR, -60, 5, 15, 1, 2},
  };
  // One owner serves for all cases; his personality is overwritten each time.
  u8* owner = Owner_GetRecord(USER);
  for (const Case& c : cases) {
    owner[OWNER_PERSONALITY] = static_cast<u8>(c.personality);
    SetW(GMC_GM_REPUTATION, c.reputation);
    std::set<i32> salaries, years;
    // An owner's offer is fixed within a year, so new draws come from changing the year; 400 of
    // them are enough to reach both ends of each range.
    for (i32 y = 2004; y < 2404; ++y) {
      SetYear(y);
      salaries.insert(Owner_OfferSalary(owner));
      years.insert(Owner_OfferYears(owner));
    }
    // The set is sorted, so its first and last elements are the lowest and highest draw. They must
    // equal the limits, not merely lie inside them.
    EXPECT_EQ(*salaries.begin(), c.salaryLo) << c.personality << " " << c.reputation;
    EXPECT_EQ(*salaries.rbegin(), c.salaryHi) << c.personality << " " << c.reputation;
    EXPECT_EQ(*years.begin(), c.yearsLo) << c.personality << " " << c.reputation;
    EXPECT_EQ(*years.rbegin(), c.yearsHi) << c.personality << " " << c.reputation;
  }
}

TEST_F(GMJobTest, AnOwnerOffersTheSameTermsAllYear) {
  u8* owner = Owner_GetRecord(USER);
  owner[OWNER_PERSONALITY] = OWNER_DICTATOR;
  SetW(GMC_GM_REPUTATION, 100);
  const i32 s = Owner_OfferSalary(owner), y = Owner_OfferYears(owner);
  // Moves the generator on between the calls: the same answer shows that the offer does not depend
  // on where the generator stands.
  Rand_Int(&gRandSecond);
  EXPECT_EQ(Owner_OfferSalary(owner), s);
  EXPECT_EQ(Owner_OfferYears(owner), y);
  // The generator is reseeded afterwards: two draws in a row differ in
  // their next outputs from a seeded run.
  bool differs = false;
  // Two years may happen to draw the same salary, so up to ten are tried until one differs.
  for (i32 year = 2005; year < 2015 && !differs; ++year) {
    SetYear(year);
    differs = Owner_OfferSalary(owner) != s;
  }
  EXPECT_TRUE(differs);
}

// ---- The yearly step ----

TEST_F(GMJobTest, AJobStartedThisMonthSkipsTheYearlyStep) {
  // The job starts on the fixture's date, so the first step falls in its starting month and
  // changes nothing.
  GMCareer_AddJob(USER);
  SetW(GMC_GM_CONTRACT_YEARS, 3);
  GMCareer_YearlyContractStep();
  EXPECT_EQ(W(GMC_GM_CONTRACT_YEARS), 3);
  EXPECT_EQ(W(GMC_YEARS_WITH_CLUB), 0);
  // Out of the starting month the same call counts: years left go from 3 to 2 and years with the
  // club from 0 to 1.
  SetToday(4, 1);
  GMCareer_YearlyContractStep();
  EXPECT_EQ(W(GMC_GM_CONTRACT_YEARS), 2);
  EXPECT_EQ(W(GMC_YEARS_WITH_CLUB), 1);
}

TEST_F(GMJobTest, TheYearsLeftTexts) {
  char text[256];
  SetW(GMC_GM_CONTRACT_YEARS, 2);
  // Request 4 has the answer function write its text into the buffer.
  GMCareer_YearsLeftAnswer(4, 0, text);
  EXPECT_EQ(std::string(text), "You have 2 years left in your contract with the " + Name(USER));
  SetW(GMC_GM_CONTRACT_YEARS, 1);
  // One year left takes the singular.
  GMCareer_YearsLeftAnswer(4, 0, text);
  EXPECT_EQ(std::string(text), "You have 1 year left in your contract with the " + Name(USER));
}

TEST_F(GMJobTest, ExtensionOfferedAlwaysAtTwentyNeverAtMinusFifty) {
  struct Case {
    f32 mood;
    i32 reputation, years;
    int always, never;
  };
  // Mood and reputation are added: 20 or more always brings an offer, -50 or less never. In
  // between, a sum of -10 gives 40 chances in 70, which fits (sum + 50) / 70. The case with 100
  // and 100 has two years left, and then no offer comes however high the sum.
  const Case cases[] = {{0.0f, 20, 1, 1, 0}, {20.4f, 0, 0, 1, 0}, {-50.0f, 0, 1, 0, 1},
                        {-30.0f, -20, 0, 0, 1}, {100.0f, 100, 2, 0, 1}, {0.0f, -10, 1, 0, 0}};
  for (const Case& c : cases) {
    WriteLEF32(career_ + GMC_OWNER_MOOD, c.mood);
    SetW(GMC_GM_REPUTATION, c.reputation);
    SetW(GMC_GM_CONTRACT_YEARS, c.years);
    // A fixed seed keeps the in-between case, about 171 offers in 300, the same from run to run.
    Rand_Seed(&gRandSecond, 77);
    i32 offered = 0;
    for (i32 i = 0; i < 300; ++i) offered += GMCareer_OwnerOffersExtension();
    if (c.always) EXPECT_EQ(offered, 300) << c.mood << " " << c.reputation;
    else if (c.never) EXPECT_EQ(offered, 0) << c.mood << " " << c.reputation;
    else EXPECT_NEAR(offered, 300 * 40 / 70, 40) << c.mood << " " << c.reputation;
  }
}

TEST_F(GMJobTest, AcceptingAnExtensionAddsYearsAndSetsTheSalary) {
  u8* owner = Owner_GetRecord(USER);
  for (i32 personality = 0; personality < 4; ++personality)
    for (i32 reputation : {100, 50, 15, 0}) {
      owner[OWNER_PERSONALITY] = static_cast<u8>(personality);
      SetW(GMC_GM_REPUTATION, reputation);
      SetW(GMC_GM_CONTRACT_YEARS, 0);
      // Far above the offers, so the text must not speak of a raise.
      SetW(GMC_GM_SALARY, 1000);
      // Offers do not change within a year, so these are the terms the extension must use too.
      const i32 s = Owner_OfferSalary(owner), y = Owner_OfferYears(owner);
      char text[256];
      GMCareer_ExtensionAnswer(4, 0, text);
      // An extension is a year shorter than a new contract, but at least one year: an offer of 5
      // becomes 4, and both 2 and 1 become 1.
      const i32 n = y < 2 ? y : y - 1;
      char expected[256];
      std::snprintf(expected, sizeof expected,
                    "Your contract is about to expire and Owner %s would like to offer you a %d year extension at "
                    "%d BP.  Do you accept?",
                    reinterpret_cast<const char*>(owner + OWNER_NAME), n, s);
      EXPECT_STREQ(text, expected);
      // Request 3 delivers the answer, 1 for yes; no text is written, so there is no buffer.
      GMCareer_ExtensionAnswer(3, 1, nullptr);
      // The contract had no years left, so the years added are the years it now has.
      EXPECT_EQ(W(GMC_GM_CONTRACT_YEARS), n);
      EXPECT_EQ(W(GMC_GM_SALARY), s);
    }
  // With a salary of 1 the offer is higher, which brings in the wording about a raise.
  SetW(GMC_GM_SALARY, 1);
  char text[256];
  GMCareer_ExtensionAnswer(4, 0, text);
  EXPECT_NE(std::string(text).find("with a raise to"), std::string::npos) << text;
}

TEST_F(GMJobTest, DecliningAnExtensionEndsTheJob) {
  GMCareer_AddJob(USER);
  // Answer 0 declines: the job is closed as expired and the owner is marked as a former employer.
  GMCareer_ExtensionAnswer(3, 0, nullptr);
  EXPECT_EQ(JobAt(0)[16], GMJOB_EXPIRED);
  EXPECT_EQ(ReadLE32(Owner_GetRecord(USER) + OWNER_FORMER_EMPLOYER), 1u);
}

// ---- Ending a job ----

TEST_F(GMJobTest, EndingAJobClosesOnlyActiveGoalsAndResetsTheJob) {
  // EndJob writes its reason into the latest history entry, so there must be a job to close.
  GMCareer_AddJob(USER);
  WriteLE32(OwnerGoal_GetSlot(1) + OG_ACTIVE, 1);
  SetW(GMC_JOB_GOALS_DONE, 4);
  SetW(GMC_CAREER_GOALS_FAILED, 2);
  SetW(GMC_YEARS_WITH_CLUB, 3);
  SetW(GMC_GOALS_SHOWN, 1);
  SetW(GMC_GM_REPUTATION, 40);
  // The write index before the call is also the slot where the next news item will go.
  const u32 before = ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX);
  GMCareer_EndJob(GMJOB_FIRED);
  EXPECT_EQ(JobAt(0)[16], GMJOB_FIRED);
  // The tally goes from 2 to 3: the other goal slots were not active and do not count as failures.
  EXPECT_EQ(W(GMC_CAREER_GOALS_FAILED), 3) << "one active goal, one failure";
  EXPECT_EQ(W(GMC_JOB_GOALS_DONE), 0);
  EXPECT_EQ(W(GMC_JOB_GOALS_FAILED), 0);
  EXPECT_EQ(W(GMC_YEARS_WITH_CLUB), 0);
  EXPECT_EQ(W(GMC_GOALS_SHOWN), 0);
  // Losing a job costs 3 to 10 points of reputation, so 40 ends between 30 and 37.
  EXPECT_GE(W(GMC_GM_REPUTATION), 30);
  EXPECT_LE(W(GMC_GM_REPUTATION), 37);
  EXPECT_EQ(ReadLE32(Owner_GetRecord(USER) + OWNER_FORMER_EMPLOYER), 1u);
  ASSERT_EQ(ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX), before + 1);
  const NewsEntry* e = News_GetSlot(before);
  EXPECT_EQ(ReadLE16(e->kind), 115);
  EXPECT_EQ(e->team, USER);
  GMCareer_EndJob(GMJOB_QUIT);
  EXPECT_EQ(ReadLE16(News_GetSlot(before + 1)->kind), 116);
  GMCareer_EndJob(GMJOB_EXPIRED);
  // Being fired and quitting each added an item; an expired contract adds none, so the index stays
  // at two more than at the start.
  EXPECT_EQ(ReadLE32(Season_GetNewsBuffer() + NEWS_WRITE_INDEX), before + 2) << "no news of an expired contract";
  // A loss of 3 to 10 from -97 would reach -100 to -107; the reputation stops at -100.
  SetW(GMC_GM_REPUTATION, -97);
  GMCareer_EndJob(GMJOB_QUIT);
  EXPECT_EQ(W(GMC_GM_REPUTATION), -100);
}

TEST_F(GMJobTest, OffersByTheRandomTestAndTheProbe) {
  // Every other club is far ahead (wins at least losses + 10): no club
  // offers by the random test.
  for (i32 t = 0; t < 30; ++t) SetRecord(t, 20, 10);
  for (i32 reputation : {0, 5, 20}) {
    SetW(GMC_GM_REPUTATION, reputation);  // -10..-3 + this: -9 or more
    // Marks clubs 0, 3, 6 and so on as former employers, which the single offer must pass over.
    for (i32 t = 0; t < 30; ++t) WriteLE32(Owner_GetRecord(t) + OWNER_FORMER_EMPLOYER, t % 3 == 0);
    // The largest loss is 10, and the probe needs at least -9 afterwards. A start of 0 could end
    // at -10, so it is left out; 5 and 20 cannot.
    if (W(GMC_GM_REPUTATION) - 10 < -9) continue;
    EXPECT_EQ(GMCareer_EndJob(GMJOB_FIRED), 1);
    i32 listed = 0;
    for (i32 t = 0; t < 30; ++t)
      if (ReadLE32(Owner_GetRecord(t) + OWNER_LISTED)) {
        ++listed;
        EXPECT_EQ(ReadLE32(Owner_GetRecord(t) + OWNER_FORMER_EMPLOYER), 0u);
      }
    EXPECT_EQ(listed, 1);
  }
  // After the loss the reputation is -10 or less: no probe, no offer.
  SetW(GMC_GM_REPUTATION, 0);
  for (i32 seed = 0; seed < 20; ++seed) {
    // From -1 the loss leads to between -4 and -11, so the seeds can fall on either side of the
    // limit; the expected offer is chosen by the reputation that results.
    SetW(GMC_GM_REPUTATION, -1);
    Rand_Seed(&gRandSecond, static_cast<u32>(seed));
    const i32 offers = GMCareer_EndJob(GMJOB_FIRED);
    if (W(GMC_GM_REPUTATION) <= -10) EXPECT_EQ(offers, 0);
    else EXPECT_EQ(offers, 1);
  }
  // Clubs behind offer by the random test, about half of them, never a
  // former employer.
  for (i32 t = 0; t < 30; ++t) {
    // Even records let the random test decide. Ten clubs are former employers, which leaves
    // twenty, so about ten offers are expected; the limits below are wide enough for chance.
    SetRecord(t, 10, 10);
    WriteLE32(Owner_GetRecord(t) + OWNER_FORMER_EMPLOYER, t < 10);
  }
  SetW(GMC_GM_REPUTATION, 100);
  Rand_Seed(&gRandSecond, 5);
  const i32 offers = GMCareer_EndJob(GMJOB_QUIT);
  EXPECT_GT(offers, 3);
  EXPECT_LT(offers, 18);
  i32 listed = 0;
  for (i32 t = 0; t < 30; ++t)
    if (ReadLE32(Owner_GetRecord(t) + OWNER_LISTED)) {
      ++listed;
      EXPECT_GE(t, 10);
    }
  // The returned number must match the owners marked as listed.
  EXPECT_EQ(listed, offers);
}

TEST_F(GMJobTest, OwnerMakesOffer) {
  struct Case {
    i32 wins, losses, h, reputation;
    int offers;
  };
  // 100 + 1.5 reputation - h above 99 always passes the random test, at 0
  // or below never.
  const Case cases[] = {{19, 10, 0, 0, 1},   {20, 10, 0, 0, 0},   {0, 0, 50, 34, 1},
                        {5, 80, 100, 0, 0}, {5, 80, 70, -20, 0}, {5, 80, 0, 0, 1}};
  // Worked through: a lead of 9 wins passes and 10 does not. For clubs that are not ahead, 100 +
  // 51 - 50 = 101 always offers, while 100 - 100 = 0 and 100 - 30 - 70 = 0 never do.
  for (const Case& c : cases) {
    SetRecord(3, c.wins, c.losses);
    // The cases are chosen so that no draw can change the result, which fifty seeds bear out.
    for (u32 seed = 0; seed < 50; ++seed) {
      Rand_Seed(&gRandSecond, seed);
      ASSERT_EQ(Owner_MakesOffer(Team(3), c.h, c.reputation), c.offers) << c.wins << " " << c.h << " " << c.reputation;
    }
  }
  // Without a club there is no offer, however good the reputation.
  EXPECT_EQ(Owner_MakesOffer(nullptr, 0, 100), 0);
}

// ---- History, sale and stint ----

TEST_F(GMJobTest, TheHistoryKeepsTheLastTwentyJobs) {
  for (i32 i = 0; i < 25; ++i) {
    // The running job is closed before the next begins; the first pass has none to close.
    if (i > 0) GMCareer_EndJob(GMJOB_FIRED);
    GMCareer_AddJob(i % 30);
  }
  EXPECT_EQ(W(GMC_JOB_COUNT), 20);
  // Of 25 jobs the five oldest have dropped out, so the first entry is job 5 and the last is job
  // 24, still held.
  EXPECT_EQ(static_cast<i32>(ReadLE32(JobAt(0))), 5);
  EXPECT_EQ(JobAt(0)[16], GMJOB_FIRED);
  EXPECT_EQ(static_cast<i32>(ReadLE32(JobAt(19))), 24);
  EXPECT_EQ(JobAt(19)[16], GMJOB_EMPLOYED);
  EXPECT_EQ(static_cast<i32>(ReadLE32(JobAt(19) + 4)), 3);
  EXPECT_EQ(static_cast<i32>(ReadLE32(JobAt(19) + 8)), 10);
  EXPECT_EQ(static_cast<i32>(ReadLE32(JobAt(19) + 12)), 2004);
}

TEST_F(GMJobTest, ClubsForSaleAtOneAndAFifthTheirPayroll) {
  GMCareer_ListTeamsForSale();
  // 105 x 6 / 5 = 126.
  EXPECT_EQ(static_cast<i32>(ReadLE32(Owner_GetRecord(3) + OWNER_PRICE)), 126);
  for (i32 t = 0; t < 30; ++t) {
    const u8* owner = Owner_GetRecord(t);
    EXPECT_EQ(ReadLE32(owner + OWNER_LISTED), 1u);
    EXPECT_EQ(static_cast<i32>(ReadLE32(owner + OWNER_PRICE)), Payroll_GetTeamPayroll(t, 0) * 6 / 5);
  }
  // Prices from 500 to 529, so the cheapest club decides. Savings of 499.9 are not rounded up to
  // 500.
  for (i32 t = 0; t < 30; ++t) WriteLE32(Owner_GetRecord(t) + OWNER_PRICE, 500u + static_cast<u32>(t));
  WriteLEF32(career_ + GMC_GM_SAVINGS, 499.9f);
  EXPECT_EQ(GMCareer_CanBuyTeam(), 0);
  WriteLEF32(career_ + GMC_GM_SAVINGS, 500.5f);
  EXPECT_EQ(GMCareer_CanBuyTeam(), 1);
}

TEST_F(GMJobTest, TheLongestStint) {
  // Writes one entry and sets the count to end with it, so entries must be filled in rising order;
  // writing entry 0 again cuts the history back to one job.
  auto job = [&](i32 i, i32 team, i32 month, i32 day, i32 year) {
    WriteLE32(JobAt(i), static_cast<u32>(team));
    WriteLE32(JobAt(i) + 4, static_cast<u32>(month));
    WriteLE32(JobAt(i) + 8, static_cast<u32>(day));
    WriteLE32(JobAt(i) + 12, static_cast<u32>(year));
    SetW(GMC_JOB_COUNT, i + 1);
  };
  // Without a job the result is an empty string, not null.
  EXPECT_STREQ(GMCareer_GetLongestStintTeam(), "");
  // 365 days at club 4 (one year end), then 365 at club 2 counting the
  // current season: a tie goes to the lower index.
  SetYear(2005);
  SetToday(3, 1);
  job(0, 4, 3, 1, 2004);
  job(1, 2, 3, 1, 2005);
  EXPECT_EQ(GMCareer_GetLongestStintTeam(), Name(2));
  // The same two stints with the clubs exchanged: club 2 still wins, so a tie goes by club number
  // and not by which job came first.
  job(0, 2, 3, 1, 2004);
  job(1, 4, 3, 1, 2005);
  EXPECT_EQ(GMCareer_GetLongestStintTeam(), Name(2));
  // One more day goes to the current job at club 4 and breaks the tie.
  SetToday(3, 2);
  EXPECT_EQ(GMCareer_GetLongestStintTeam(), Name(4));
  // Two years at club 9, and a later short stint there keeps the later
  // figure.
  SetYear(2009);
  // Club 9 has two years, then nine days in its second stint, from day 1 to day 10 of month 6.
  // Club 7 has the months between, and club 3 runs from then to 2009.
  job(0, 9, 0, 1, 2004);
  job(1, 7, 0, 1, 2006);
  job(2, 9, 6, 1, 2006);
  job(3, 3, 6, 10, 2006);
  EXPECT_EQ(GMCareer_GetLongestStintTeam(), Name(3));
  job(3, 30, 6, 10, 2006);  // a club outside the league counts for nothing
  // With the last job ignored, club 7 wins: club 9 is down to its nine days, although its first
  // stint was longer.
  EXPECT_EQ(GMCareer_GetLongestStintTeam(), Name(7));
}

// ---- High scores ----

TEST_F(GMJobTest, HighScores) {
  GMHighScore_Reset();
  // The reset table runs from 250 down to 70 in steps of 20.
  for (i32 e = 0; e < 10; ++e) EXPECT_EQ(GMHighScore_GetScore(e), 250 - 20 * e);
  EXPECT_TRUE(GMHighScore_ValidateTable(GMHighScore_GetTable()));
  // A copy of the name in second place, which the insertion is to push down to third.
  const std::string third = GMHighScore_GetName(1);
  // 70 only equals the lowest entry, and that is not enough to get in.
  SetW(GMC_GM_SCORE, 70);
  EXPECT_EQ(GMHighScore_Insert(), 0);
  SetW(GMC_GM_SCORE, 240);
  // 240 fits between 250 and 230; the others move down one place, 70 drops out and 90 becomes the
  // last.
  EXPECT_EQ(GMHighScore_Insert(), 1);
  EXPECT_STREQ(GMHighScore_GetName(1), "Pat Manager");
  EXPECT_EQ(GMHighScore_GetScore(1), 240);
  EXPECT_EQ(GMHighScore_GetName(2), third);
  EXPECT_EQ(GMHighScore_GetScore(9), 90);
  // Both names are exactly 16 characters, so they fill their fields and no terminator is copied.
  std::memcpy(career_ + GMC_GM_FIRST_NAME, "Bartholomew-Anne", 16);
  std::memcpy(career_ + GMC_GM_LAST_NAME, "Wolfeschlegelste", 16);
  SetW(GMC_GM_SCORE, 1000);
  EXPECT_EQ(GMHighScore_Insert(), 1);
  // The joined name is cut to 23 characters: 16, a space and 6 of the last name.
  EXPECT_STREQ(GMHighScore_GetName(0), "Bartholomew-Anne Wolfes");
  EXPECT_TRUE(GMHighScore_ValidateTable(GMHighScore_GetTable()));
}

}  // namespace gmjob_test
