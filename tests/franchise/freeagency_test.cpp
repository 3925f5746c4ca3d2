// Free agency on small fixture leagues: the period's opening, the free
// agents' decisions, the computer clubs' bids, the signings at any time of
// the year.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/rand.h"
#include "franchise/contract.h"
#include "franchise/franchise_log.h"
#include "franchise/freeagent.h"
#include "league/news.h"
#include "money_fixture.h"
#include "season/season_record.h"

namespace {

// Differs from club 3, which stands for a computer club in most cases.
constexpr i32 kFaUser = 5;

std::vector<std::string>* sLines = nullptr;
void Collect(const char* line) {
  if (sLines) sLines->push_back(line);
}

// Keeps the log lines of one test in lines_ and closes the period after it, so that neither an
// open period nor a log sink reaches the next test.
class FreeAgencyTest : public MoneyTest {
 protected:
  // The base fixture comes first because the season record is written next. The fixed seed makes
  // the draws repeatable; tests that depend on a particular draw seed again themselves.
  void SetUp() override {
    MoneyTest::SetUp();
    // The season's user slot names the career's club.
    WriteLE32(Season_GetRecord() + SEASON_USER_SLOTS + USER_SLOT_TEAM, kFaUser);
    sLines = &lines_;
    Franchise_SetLogSink(Collect);
    Rand_SeedFresh(7);
  }
  // The period is closed while the sink and lines_ are still in place, and only then are the sink
  // and the pointer cleared.
  void TearDown() override {
    FreeAgent_EndPeriod();
    Franchise_SetLogSink(nullptr);
    sLines = nullptr;
    MoneyTest::TearDown();
  }
  // A free agent: position (1 a pitcher with the role letter), worth,
  // overall, age 27.
  static PlayerRecord& Agent(PlayerTable& t, i32 id, i32 position, i32 worth, i32 overall, char role = 'R') {
    // Team -1 is what makes the record a free agent.
    PlayerRecord& r = t.Add(id, position, -1);
    PR_SetI16(&r, PR_WORTH, worth);
    PR_SetI8(&r, PR_OVERALL, overall);
    PR_SetI8(&r, PR_AGE, 27);
    // Spreads the rating over 40 to 46 by id: id 10 gives 40 + 3 = 43.
    PR_SetI8(&r, PR_BAT_RATING_2, 40 + id % 7);
    PR_SetI8(&r, PR_MAJOR_ROSTER, 0);
    PR_SetI8(&r, PR_STAFF_ROLE, role);
    // The four partner fields start at 3 so that a signing that resets them to -1 can be seen to
    // do so.
    for (u32 v = 0; v < 4; ++v) PR_SetI16(&r, PR_PARTNER + 2 * v, 3);
    return r;
  }
  static PlayerRecord* ById(i32 id) { return StatsDB_FindPlayerById(id); }
  static i32 Team(const PlayerRecord* p) { return PR_GetI8(p, PR_TEAM); }
  static i32 Standing(const PlayerRecord* p) { return PR_GetI8(p, FA_STANDING_TEAM); }
  // Every club's money: budget points and no cash.
  static void AllMoney(i32 budget) {
    for (i32 t = 0; t < 30; ++t) SetMoney(t, budget, 0.0f);
  }
  // Only `team` may bid (the others' budgets 0).
  static void OnlyBidder(i32 team, i32 budget) {
    // Must follow FreeAgent_BeginPeriod, which works the budgets out from the clubs' money and
    // would replace what is set here.
    for (i32 t = 0; t < 30; ++t) FreeAgent_SetTeamBudget(t, t == team ? budget : 0);
  }
  i32 LinesStarting(const std::string& prefix) const {
    return static_cast<i32>(std::count_if(lines_.begin(), lines_.end(),
                                          [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
  }
  std::vector<std::string> lines_;
};

// Three free agents and one player under contract show what the opening changes and what it leaves
// alone.
TEST_F(FreeAgencyTest, TheOpeningSortsByWorthAndMakesEachDemandTheStandingOffer) {
  PlayerTable t;
  Agent(t, 1, 5, 20, 60);
  Agent(t, 2, 6, 90, 80);
  Agent(t, 3, 1, 55, 70);
  Paid(t, 4, 3, 30);
  Load(t);
  AllMoney(100);
  // Club 3 gets cash as well as budget points, so that both parts of the opening budget are
  // tested.
  SetMoney(3, 100, 12.0f);
  FreeAgent_BeginPeriod();
  ASSERT_TRUE(FreeAgent_IsPeriodOpen());
  EXPECT_FALSE(FreeAgent_IsPeriodOver());
  EXPECT_EQ(FreeAgent_GetDay(), 0);
  // The list, best worth first.
  std::vector<i32> order;
  const StatsView* v = StatsDB_GetCurrentView();
  // The view's last slot is itself part of the list, hence the <= in the loop.
  for (const StatsSlot* s = v->first; s <= v->last; ++s) order.push_back(PR_GetI16(StatsDB_GetSlotRecord(v, s), PR_PLAYER_ID));
  EXPECT_EQ(order, (std::vector<i32>{2, 3, 1, 4})) << "worth 90, 55, 20, 0";
  for (i32 id : {1, 2, 3}) {
    PlayerRecord* p = ById(id);
    // No club stands behind the offer yet: the years and salary fields hold the player's own
    // demand.
    EXPECT_EQ(Standing(p), -1);
    EXPECT_EQ(PR_GetI8(p, FA_DESIRED_YEARS), Contract_GetDesiredYears(p));
    EXPECT_EQ(PR_GetI8(p, PR_CONTRACT_YEARS), Contract_GetDesiredYears(p));
    EXPECT_EQ(PR_GetI16(p, PR_SALARY), Contract_GetDemand(p));
  }
  EXPECT_EQ(PR_GetI16(ById(4), PR_SALARY), 30) << "a player under contract keeps his";
  // Budget less payroll plus cash: 100 - 30 + 12 = 82. Club 9 has neither payroll nor cash and
  // keeps its 100.
  EXPECT_EQ(FreeAgent_GetTeamBudget(3), 100 - 30 + 12);
  EXPECT_EQ(FreeAgent_GetTeamBudget(9), 100);
  // The player under contract is not counted among the free agents.
  EXPECT_EQ(lines_.front(), "franchise fa begin free-agents=3");
  FreeAgent_EndPeriod();
  EXPECT_FALSE(FreeAgent_IsPeriodOpen());
  EXPECT_EQ(FreeAgent_GetDay(), 0);
}

// Seeds the fresh seeds so that the decision's own draw % 100 is below 90
// (or, with `high`, 90 or more).
void SeedDecisionDraw(const PlayerRecord* p, bool high) {
  // Tries seeds in turn until one gives the wanted kind of draw. Nothing may draw between the
  // return from here and the decision, or the chosen draw moves.
  for (u32 seed = 1; seed < 5000; ++seed) {
    Rand_SeedFresh(seed);
    // Called for their effect on the generator, not their results: they bring it to the point
    // where the decision makes its own draw.
    Contract_GetDesiredYears(p);
    Contract_GetDemand(p);
    // The draw is tried on a copy. On a match the seed is set once more, so that the decision
    // starts from the beginning of the sequence.
    RandGen copy = gRandSecond;
    // With high set this accepts 90 to 99, without it 0 to 89.
    if ((Rand_Int(&copy) % 100 >= 90) == high) {
      Rand_SeedFresh(seed);
      return;
    }
  }
  // FAIL returns from this helper only; the calling test carries on with the failure recorded.
  FAIL() << "no seed";
}

// Each case changes the overall, the days the offer has stood, the offer and the first offer, on
// one and the same player. Pairs of cases on both sides of a limit pin it down.
TEST_F(FreeAgencyTest, TheSigningDecisionFollowsItsEightRules) {
  PlayerTable t;
  Agent(t, 1, 5, 40, 75);
  Load(t);
  PlayerRecord* p = ById(1);
  const i32 d = Contract_GetDemand(p);  // the years wanted vary with the overall, the demand not
  // A marker, not a number of years: the loop replaces it by the years wanted, which are known
  // only once the case's overall is set.
  const i32 y = -1;                     // in a case: the years he wants
  // At 26 the extra 0.4 is 10.4, just over 10; at 25 it is exactly 10. For a demand of 40, 1.4
  // times is 56, so the two offers tried are 57 and 55, and both are more than the rule's other
  // limit of 40 + 10.
  ASSERT_GE(d, 26) << "1.4 x the demand is then more than the demand + 10";
  // 1.4 x the demand is compared in double precision: just above it, and
  // the most below it.
  const i32 rich = d * 14 / 10 + 1, short14 = (d * 14 - 1) / 10;
  struct Case {
    const char* what;
    // bp is the offer standing now, while firstBP and firstYears are the first offer it is
    // compared with; both are 0 in the cases without an earlier offer.
    i32 overall, days, bp, firstBP, firstYears;
    bool highDraw;
    i32 signs;
  };
  // The standing offer runs the desired years.
  const Case cases[] = {
      {"a draw of 90 or more with no worse an offer", 95, 1, d, 0, 0, true, 1},
      {"otherwise a star waits", 95, 1, d, 0, 0, false, 0},
      {"below 70 the first day an offer stands", 69, 1, d, 0, 0, false, 1},
      {"five days and no worse an offer", 95, 5, d, d, y, false, 1},
      {"four days of an unchanged offer", 95, 4, d, d, y, false, 1},
      {"two days of an unchanged offer", 95, 2, d, d, y, false, 0},
      {"a worse offer than the first waits", 95, 4, d - 5, d, y, false, 0},
      {"1.4 x the demand and 10 over it", 95, 1, rich, 0, 0, false, 1},
      {"just short of 1.4 x the demand", 95, 1, short14, 0, 0, false, 0},
      {"two days, better, below 80", 79, 2, d + 1, d, y, false, 1},
      {"two days, better, 80", 80, 2, d + 1, d, y, false, 0},
      {"three days, better, below 85", 84, 3, d + 1, d, y, false, 1},
      {"three days, better, 85", 85, 3, d + 1, d, y, false, 0},
      {"four days, better, below 90", 89, 4, d + 1, d, y, false, 1},
      {"four days, better, 90", 90, 4, d + 1, d, y, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The overall goes in first because the years wanted depend on it.
    PR_SetI8(p, PR_OVERALL, c.overall);
    const i32 wanted = Contract_GetDesiredYears(p);
    PR_SetI8(p, PR_CONTRACT_YEARS, wanted);
    PR_SetI16(p, PR_SALARY, c.bp);
    // Comes after the record is filled in, since the search runs the same contract calls on it,
    // and directly before the decision, so that no other draw comes between.
    SeedDecisionDraw(p, c.highDraw);
    EXPECT_EQ(FreeAgent_DecideToSign(p, c.days, c.firstBP, c.firstYears == y ? wanted : c.firstYears), c.signs);
  }
}

// The first offer has to pass half the demand, a later one has to beat the offer that stands. With
// a demand of 40, 20 is refused and 21 stands; a second 21 is refused and 22 replaces it.
TEST_F(FreeAgencyTest, AnOfferMustBeWorthMoreThanHalfTheDemandToStandFirst) {
  PlayerTable t;
  Agent(t, 1, 5, 41, 75);
  Load(t);
  AllMoney(100);
  FreeAgent_BeginPeriod();
  PlayerRecord* p = ById(1);
  // The demand is read before the offers, because a standing offer overwrites the salary field
  // that held it.
  const i32 y = PR_GetI8(p, FA_DESIRED_YEARS), d = Contract_GetDemand(p);
  EXPECT_EQ(FreeAgent_TryStandingOffer(p, 3, y, d / 2), 0) << "exactly half";
  EXPECT_EQ(Standing(p), -1);
  EXPECT_EQ(PR_GetI16(p, PR_SALARY), d) << "the demand still stands";
  EXPECT_EQ(FreeAgent_TryStandingOffer(p, 3, y, d / 2 + 1), 1);
  EXPECT_EQ(Standing(p), 3);
  EXPECT_EQ(PR_GetI16(p, PR_SALARY), d / 2 + 1);
  EXPECT_EQ(FreeAgent_TryStandingOffer(p, 4, y, d / 2 + 1), 0) << "an equal offer does not replace it";
  EXPECT_EQ(FreeAgent_TryStandingOffer(p, 4, y, d / 2 + 2), 1);
  EXPECT_EQ(Standing(p), 4);
}

// The club pays for the attempt: its budget falls although another club's offer stays in place.
TEST_F(FreeAgencyTest, ABidThatDoesNotStandStillSpendsTheBudget) {
  PlayerTable t;
  Agent(t, 1, 5, 40, 75);
  Load(t);
  AllMoney(500);
  FreeAgent_BeginPeriod();
  PlayerRecord* p = ById(1);
  // 200 is far above what club 7 can bid for a worth of 40, so its bid is sure to lose.
  ASSERT_EQ(FreeAgent_TryStandingOffer(p, 3, PR_GetI8(p, FA_DESIRED_YEARS), 200), 1);
  const i32 before = FreeAgent_GetTeamBudget(7);
  FreeAgent_CpuBid(7, p);
  // The bid itself is not reported, so it is read from the drop in budget: 40 x 0.85 = 34 up to 40
  // x 1.35 = 54.
  const i32 spent = before - FreeAgent_GetTeamBudget(7);
  EXPECT_GE(spent, 34) << "worth x at least 0.85";
  EXPECT_LE(spent, 54) << "worth x at most 1.35";
  EXPECT_EQ(Standing(p), 3);
  EXPECT_EQ(PR_GetI16(p, PR_SALARY), 200);
}

// Tests each limit from both sides, with the other condition comfortably met.
TEST_F(FreeAgencyTest, OnlyAClubWithTwentyFiveBPAndFewerThanThirtySixPlayersBids) {
  struct Case {
    const char* what;
    i32 budget, players;
    bool bids;
  };
  const Case cases[] = {
      {"budget 24", 24, 20, false},
      {"budget 25", 25, 20, true},
      {"36 players", 999, 36, false},
      {"35 players", 999, 35, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerTable t;
    for (i32 k = 0; k < 36; ++k) {  // the table keeps its size: the rest play for club 9
      PlayerRecord& r = Paid(t, 100 + k, k < c.players ? 3 : 9, 1);
      // The first 25 are on the major roster and the rest in the minors; the limit of 36 counts
      // both.
      PR_SetI8(&r, PR_MAJOR_ROSTER, k < 25 ? 1 : 0);
    }
    // Worth 0 keeps the free agents cheap enough for a budget of 25. Ids 1 to 3 are pitchers with
    // the roles C, R and S; the others take field positions from 2 to 9.
    for (i32 id = 1; id <= 12; ++id) Agent(t, id, id <= 3 ? 1 : 2 + id % 8, 0, 50, "SCR"[id % 3]);
    Load(t);
    AllMoney(0);
    FreeAgent_BeginPeriod();
    // Set after the opening, which has just given the clubs their budgets from no money.
    OnlyBidder(3, c.budget);
    EXPECT_EQ(FreeAgent_CpuBidding() > 0, c.bids);
    // Closed inside the loop, because the next case loads another table and opens a period of its
    // own.
    FreeAgent_EndPeriod();
  }
}

TEST_F(FreeAgencyTest, TheUsersClubBidsOnlyOnAutoRunWhichKeepsTodaysList) {
  PlayerTable t;
  for (i32 id = 1; id <= 40; ++id) Agent(t, id, id <= 10 ? 1 : 2 + id % 8, 5, 50, "SCR"[id % 3]);
  Load(t);
  AllMoney(0);
  FreeAgent_BeginPeriod();
  // The user's club alone has money, so a bid counted below can only be its own.
  OnlyBidder(kFaUser, 999);
  EXPECT_EQ(FreeAgent_CpuBidding(), 0) << "the user makes his own offers";
  FreeAgent_SetAutoRun(1);
  // The same budget as before, so that the auto-run switch is the one difference between the two
  // calls.
  OnlyBidder(kFaUser, 999);
  EXPECT_GT(FreeAgent_CpuBidding(), 0);
  // Each day the club bids again (its budget topped up by hand); every
  // free agent below 70 signs the day an offer stands for him.
  for (i32 day = 0; day < 3; ++day) {
    // Bids spend the budget even when they do not come to stand, so without this the club could
    // run dry before the third day.
    FreeAgent_SetTeamBudget(kFaUser, 999);
    FreeAgent_RunDay();
  }
  EXPECT_GT(FreeAgent_GetPeriodSigningCount(), 0);
  // Auto-run does not empty today's list between days, so after three days it matches the period's
  // list, entry for entry.
  EXPECT_EQ(FreeAgent_GetTodaySigningCount(), FreeAgent_GetPeriodSigningCount());
  for (i32 i = 0; i < FreeAgent_GetPeriodSigningCount(); ++i) {
    EXPECT_EQ(FreeAgent_GetTodaySigning(i), FreeAgent_GetPeriodSigning(i));
    EXPECT_EQ(Team(FreeAgent_GetPeriodSigning(i)), kFaUser);
    // Signings that come out of bidding go to the major roster.
    EXPECT_EQ(PR_GetI8(FreeAgent_GetPeriodSigning(i), PR_MAJOR_ROSTER), 1);
  }
  EXPECT_EQ(LinesStarting("franchise fa sign "), FreeAgent_GetPeriodSigningCount());
  EXPECT_EQ(LinesStarting("franchise fa day="), 3);
}

TEST_F(FreeAgencyTest, WithoutAutoRunTodaysListHoldsOnlyTheDay) {
  PlayerTable t;
  for (i32 id = 1; id <= 40; ++id) Agent(t, id, id <= 10 ? 1 : 2 + id % 8, 5, 50, "SCR"[id % 3]);
  Load(t);
  AllMoney(0);
  FreeAgent_BeginPeriod();
  i32 total = 0;
  for (i32 day = 0; day < 3; ++day) {
    // Filled up each day, so that there are signings on all three days to count.
    OnlyBidder(3, 999);
    FreeAgent_RunDay();
    total += FreeAgent_GetTodaySigningCount();
    EXPECT_GT(FreeAgent_GetTodaySigningCount(), 0) << day;
  }
  // Holds only if the list is emptied each day. With two signings a day a list that was kept would
  // add up to 2 + 4 + 6 = 12 against 6 in the period.
  EXPECT_EQ(total, FreeAgent_GetPeriodSigningCount());
}

TEST_F(FreeAgencyTest, FromTheSeventhDayEveryStandingOfferSignsAndTheTenthEndsThePeriod) {
  PlayerTable t;
  // With an overall of 95 the below-70 rule does not apply, and with no money in the league no
  // club bids in the first six days.
  for (i32 id = 1; id <= 6; ++id) Agent(t, id, 2 + id, 30, 95);
  Load(t);
  AllMoney(0);
  FreeAgent_BeginPeriod();
  for (i32 day = 0; day < 6; ++day) FreeAgent_RunDay();
  // The counter stands at the number of days played, so the next run is the seventh day.
  EXPECT_EQ(FreeAgent_GetDay(), 6);
  // Stars on day 7 with standing offers no better than their demands.
  for (i32 id = 1; id <= 6; ++id) {
    PlayerRecord* p = ById(id);
    ASSERT_EQ(Team(p), -1);
    // Each player gets the club of his own id, so the check after the day shows that he joins the
    // club whose offer stood, not just some club.
    PR_SetI8(p, FA_STANDING_TEAM, id);
    PR_SetI16(p, PR_SALARY, 1);
  }
  FreeAgent_RunDay();
  for (i32 id = 1; id <= 6; ++id) EXPECT_EQ(Team(ById(id)), id);
  while (FreeAgent_GetDay() < 10) FreeAgent_RunDay();
  EXPECT_TRUE(FreeAgent_IsPeriodOver());
}

TEST_F(FreeAgencyTest, TheTenthDaySignsTheRemainingBidsInPreOrder) {
  // The list by worth: 20, 30, 10; the bid history's root 20, 30 above it,
  // 10 below: pre-order 20, 10, 30 (neither the list's nor the ids' order).
  for (u32 seed = 1; seed < 200; ++seed) {
    // Each try builds and loads a new table, since a day that signs somebody changes the records.
    PlayerTable t;
    Agent(t, 10, 3, 10, 95);
    Agent(t, 20, 4, 30, 95);
    Agent(t, 30, 5, 20, 95);
    Load(t);
    AllMoney(0);
    FreeAgent_BeginPeriod();
    // The standing offers are written directly, so the clubs need no money and make no bids of
    // their own.
    for (i32 id : {10, 20, 30}) PR_SetI8(ById(id), FA_STANDING_TEAM, 3);
    // Seeded after the opening, so that the day's draws start from this try's seed.
    Rand_SeedFresh(seed);
    FreeAgent_RunDay();  // stars wait unless a draw of 90 or more
    // A single early signing would spoil the order of three, so the try is given up and the next
    // seed taken.
    if (FreeAgent_GetPeriodSigningCount() != 0) {
      FreeAgent_EndPeriod();
      continue;
    }
    FreeAgent_SignRemainingBids();
    ASSERT_EQ(FreeAgent_GetPeriodSigningCount(), 3);
    std::vector<i32> order;
    for (i32 i = 0; i < 3; ++i) order.push_back(PR_GetI16(FreeAgent_GetPeriodSigning(i), PR_PLAYER_ID));
    EXPECT_EQ(order, (std::vector<i32>{20, 10, 30}));
    for (i32 id : {10, 20, 30}) EXPECT_EQ(Team(ById(id)), 3);
    return;
  }
  FAIL() << "no seed kept all three waiting";
}

// An offer of the user's own is already taken out of his budget, so when he reconsiders that
// player the amount is available to him again.
TEST_F(FreeAgencyTest, TheUsersSpendableCountsBackHisStandingOffer) {
  PlayerTable t;
  Agent(t, 1, 5, 40, 75);
  Agent(t, 2, 6, 40, 75);
  Load(t);
  AllMoney(100);
  SetMoney(kFaUser, 100, 7.0f);
  // 100 budget points and 7 in cash; there is no payroll to take off.
  EXPECT_EQ(FreeAgent_GetUserSpendable(nullptr), 107) << "without a period the balance";
  FreeAgent_BeginPeriod();
  FreeAgent_SetTeamBudget(kFaUser, 60);
  PlayerRecord* p = ById(1);
  PR_SetI8(p, FA_STANDING_TEAM, kFaUser);
  PR_SetI16(p, PR_SALARY, 30);
  // 60 left plus the 30 already offered to this player makes 90.
  EXPECT_EQ(FreeAgent_GetUserSpendable(p), 90);
  EXPECT_EQ(FreeAgent_GetUserSpendable(ById(2)), 60) << "nobody's offer on him is the user's";
  EXPECT_EQ(FreeAgent_GetUserSpendable(nullptr), 60);
}

TEST_F(FreeAgencyTest, SigningPutsTheNewcomerOnTheRosterWithHisMarks) {
  struct Case {
    const char* what;
    bool openingDay;
    i32 years, salary, team;
    int major;
    // Inclusive ranges, since both moods are partly drawn; withClub is the expected years with the
    // club after the signing.
    i32 loyaltyLo, loyaltyHi, contentLo, contentHi, withClub;
  };
  const Case cases[] = {
      {"opening day", true, 2, 10, 3, 1, 10, 14, 0, 10, 0},
      {"later", false, 2, 10, 3, 1, 1, 10, 0, 5, -1},
      {"five years and 50 BP", false, 5, 50, 3, 1, 1, 10, 11, 16, -1},
      {"the user's club, to the minors", false, 3, 0, kFaUser, 0, 1, 10, 0, 5, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PlayerTable t;
    Agent(t, 1, 5, 40, 75);
    Load(t);
    // Empties the news so that slot 0 holds the item of this signing.
    News_ResetRing();
    // The opening day case keeps the fixture's date; the others move it on, which changes the
    // loyalty range and the years with the club.
    if (!c.openingDay) SeasonFixture_Date(Season_GetRecord() + SEASON_TODAY, 5, 1, 0);
    PlayerRecord* p = ById(1);
    PR_SetI8(p, PR_CONTRACT_YEARS, c.years);
    PR_SetI16(p, PR_SALARY, c.salary);
    // Only the change in this counter matters, as it runs on from case to case. It goes up by one
    // when the user's club signs and stays as it is for club 3.
    const u32 before = ReadLE32(record_.data() + GMC_HISTORY + HIST_FREE_AGENTS);
    FreeAgent_SignPlayer(p, c.team, c.major);
    EXPECT_EQ(Team(p), c.team);
    EXPECT_EQ(PR_GetI8(p, PR_MAJOR_ROSTER), c.major);
    EXPECT_EQ(PR_GetI8(p, PR_YEARS_WITH_CLUB), c.withClub);
    EXPECT_GE(PR_GetI8(p, PR_TEAM_MOOD_B), c.loyaltyLo);
    EXPECT_LE(PR_GetI8(p, PR_TEAM_MOOD_B), c.loyaltyHi);
    EXPECT_GE(PR_GetI8(p, PR_TEAM_MOOD_A), c.contentLo);
    EXPECT_LE(PR_GetI8(p, PR_TEAM_MOOD_A), c.contentHi);
    // The minor league case offers 0, so this shows that a signing raises the salary to at least
    // 1.
    EXPECT_GE(PR_GetI16(p, PR_SALARY), 1);
    for (u32 v = 0; v < 4; ++v) {
      // The fixture had set these to 3, so -1 proves that the signing cleared them.
      EXPECT_EQ(PR_GetI16(p, PR_PARTNER + 2 * v), -1);
      EXPECT_EQ(PR_GetI8(p, PR_PARTNER_SHARE + v), 0);
    }
    EXPECT_EQ(ReadLE32(record_.data() + GMC_HISTORY + HIST_FREE_AGENTS) - before, c.team == kFaUser ? 1u : 0u);
    const NewsEntry* e = News_GetSlot(0);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ReadLE16(e->kind), 16) << "finances apply";
    // The value names the user's club whoever signs the player: it is 5 also in the cases where
    // club 3 signs.
    EXPECT_EQ(static_cast<i32>(ReadLE32(e->value)), kFaUser);
    // Puts the date back, so that the next case does not start from this one's.
    SeasonFixture_Date(Season_GetRecord() + SEASON_TODAY, 3, 5, 0);
  }
}

TEST_F(FreeAgencyTest, ASigningToAFullMinorLeagueTrimsItAndWithoutFinancesTheNewsIsPlain) {
  PlayerTable t;
  // Eighteen minor leaguers at club 3: nine pitchers, then nine fielders who cover positions 2 to
  // 9, with 3 taken twice.
  for (i32 k = 0; k < 18; ++k) {
    PlayerRecord& r = Paid(t, 100 + k, 3, 1);
    PR_SetI8(&r, PR_MAJOR_ROSTER, 0);
    PR_SetI8(&r, PR_POSITION, k < 9 ? 1 : 2 + k % 8);
  }
  Agent(t, 1, 5, 40, 75);
  Agent(t, 2, 6, 40, 75);
  Load(t);
  FreeAgent_SignPlayer(ById(1), 3, 0);
  i32 minors = 0;
  for (i32 k = 0; k < 18; ++k) minors += Team(ById(100 + k)) == 3 ? 1 : 0;
  // The newcomer is counted too, because the trim may drop him as well as one of the eighteen.
  minors += Team(ById(1)) == 3 ? 1 : 0;
  EXPECT_LT(minors, 19) << "the 19th minor leaguer makes the club trim";
  // From here on finances do not apply; the emptied ring puts the second signing's item in slot 0,
  // where the kind is 4 and no club is named.
  Plain();
  News_ResetRing();
  FreeAgent_SignPlayer(ById(2), 4, 1);
  const NewsEntry* e = News_GetSlot(0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(ReadLE16(e->kind), 4);
  EXPECT_EQ(static_cast<i32>(ReadLE32(e->value)), -1);
}

// A computer club puts a player within half its budget ahead of the others; the user's club goes
// by 2 x overall / worth, in whole numbers.
TEST_F(FreeAgencyTest, AComputerClubPrefersAnAffordableFreeAgentTheUserTheBestValue) {
  PlayerTable t;
  Agent(t, 1, 2, 60, 70);  // worth over half the budget: 2 x 70 / 60 = 2
  Agent(t, 2, 2, 40, 50);  // within half: 150 for a computer club; 2 x 50 / 40 = 2
  Agent(t, 3, 3, 40, 99);  // another position
  Load(t);
  // Half of 100 is 50, so worth 60 is over the limit and worth 40 within it.
  SetMoney(3, 100, 0.0f);
  SetMoney(kFaUser, 100, 0.0f);
  EXPECT_EQ(FreeAgent_ChooseForTeam(2, 3), ById(2));
  EXPECT_EQ(FreeAgent_ChooseForTeam(2, kFaUser), ById(1)) << "equal keys: the first in list order";
  EXPECT_EQ(FreeAgent_ChooseForTeam(4, 3), nullptr);
  EXPECT_EQ(FreeAgent_ChooseForTeam(10, 3), nullptr) << "no query for other kinds";
  // Worth 0 cannot be a divisor, so the score itself is the key and beats the other player's 2.
  PR_SetI16(ById(1), PR_WORTH, 0);
  EXPECT_EQ(FreeAgent_ChooseForTeam(2, kFaUser), ById(1)) << "worth 0 keys by the score";
  PR_SetI16(ById(1), PR_WORTH, 80);
  EXPECT_EQ(FreeAgent_ChooseForTeam(2, kFaUser), ById(2)) << "2 x 70 / 80 = 1 loses to 2";
}

TEST_F(FreeAgencyTest, AnInSeasonOfferIsMadeOnlyWhenAffordableAndWorthTheDemand) {
  PlayerTable t;
  Agent(t, 1, 5, 40, 75);
  Load(t);
  SetMoney(3, 0, 0.0f);
  PlayerRecord* p = ById(1);
  // Twenty seeds, so that the refusal is not just one unlucky draw.
  for (u32 seed = 1; seed <= 20; ++seed) {
    Rand_SeedFresh(seed);
    EXPECT_EQ(FreeAgent_CpuSignInSeason(p, 3), 0) << "no money";
  }
  EXPECT_EQ(Team(p), -1);
  SetMoney(3, 999, 0.0f);
  i32 accepted = 0;
  // The terms are drawn and may fall short of the demand, so seeds are tried until one offer is
  // accepted.
  for (u32 seed = 1; seed <= 60 && !accepted; ++seed) {
    Rand_SeedFresh(seed);
    // Read before the call, since a refused offer must leave the record as it was.
    const i32 salary = PR_GetI16(p, PR_SALARY);
    if (FreeAgent_CpuSignInSeason(p, 3)) {
      ++accepted;
    } else {
      EXPECT_EQ(PR_GetI16(p, PR_SALARY), salary) << "a refusal changes nothing";
    }
  }
  ASSERT_EQ(accepted, 1);
  EXPECT_EQ(Team(p), 3);
  EXPECT_EQ(PR_GetI8(p, PR_MAJOR_ROSTER), 1);
  EXPECT_GE(PR_GetI8(p, PR_CONTRACT_YEARS), 1);
  EXPECT_LE(PR_GetI8(p, PR_CONTRACT_YEARS), 3);
  // Worth 40 times 0.85 to 1.35, the same range as a bid during the period.
  EXPECT_GE(PR_GetI16(p, PR_SALARY), 34);
  EXPECT_LE(PR_GetI16(p, PR_SALARY), 54);
  // Values the signed terms again by the contract rules: a shorter contract than he wanted must
  // still come up to his demand.
  EXPECT_GE(Contract_ValueOffer(PR_GetI8(p, PR_CONTRACT_YEARS), PR_GetI16(p, PR_SALARY), Contract_GetDesiredYears(p), p),
            Contract_GetDemand(p));
}

}  // namespace
