// Payrolls, budget points and the bank of a franchise's clubs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/rand.h"
#include "franchise/payroll.h"
#include "league/news.h"
#include "money_fixture.h"

namespace {

// Empty slots come back null and are skipped. Entries from earlier steps stay in the slots, so
// callers compare a count taken before with one taken after.
i32 CountNews(i32 kind) {
  i32 n = 0;
  for (u32 s = 0; s < NEWS_SLOTS; ++s) {
    const NewsEntry* e = News_GetSlot(s);
    if (e && ReadLE16(e->kind) == kind) ++n;
  }
  return n;
}

TEST_F(MoneyTest, PayrollThisYearAndNext) {
  PlayerTable t;
  Paid(t, 1, 3, 20, 2, 30);  // two years, next 30: counts 30 next year
  Paid(t, 2, 3, 40, 1, 50);  // one year left: not counted next year
  Paid(t, 3, 3, 10, 4, 0);   // no next salary: his salary
  Paid(t, 4, 4, 99, 4, 0);   // another club
  Load(t);
  // This year 20 + 40 + 10 = 70. Next year player 1 counts at 30 and player 3 still at 10, while
  // player 2's contract has ended: 40.
  EXPECT_EQ(Payroll_GetTeamPayroll(3, 0), 70);
  EXPECT_EQ(Payroll_GetTeamPayroll(3, 1), 40);
  SetMoney(3, 100, 5.5f);
  // Budget less payroll plus cash, cut to a whole number: 100 - 70 + 5.5 = 35.5 gives 35, and next
  // year 100 - 40 + 5.5 = 65.5 gives 65.
  EXPECT_EQ(Payroll_GetBudgetBalance(Team(3), 0), 35);
  EXPECT_EQ(Payroll_GetBudgetBalance(Team(3), 1), 65);
  EXPECT_EQ(TeamDB_GetField(Team(3), 16), 35) << "Budget Remaining";
  EXPECT_EQ(Payroll_IsOverBudgetWith(3, 0, 0), 0);
  // The change is added to the balance of 35, so -36 is the first whole amount that takes it below
  // zero.
  EXPECT_EQ(Payroll_IsOverBudgetWith(3, 0, -36), 1);
  // 70 over three players is 23.33, truncated.
  EXPECT_EQ(Payroll_GetAverageSalary(3), 23);
  // Leaves franchise mode for the rest of the test, so the money checks above have to run first.
  // The cash score then falls back to a middle value of 5 instead of a ranking.
  Plain();
  EXPECT_EQ(Payroll_GetTeamPayroll(3, 0), 0) << "no money outside franchise mode";
  EXPECT_EQ(Payroll_GetBudgetBalance(Team(3), 0), 0);
  EXPECT_EQ(Payroll_GetCashScore(Team(3)), 5);
  EXPECT_EQ(Payroll_GetUserCashScore(), 5);
}

TEST_F(MoneyTest, ASeasonOfGamesBooksTheBalance) {
  PlayerTable t;
  Paid(t, 1, 3, 380);
  Load(t);
  SetMoney(3, 400, 0.0f);
  EXPECT_EQ(Payroll_GetBudgetBalance(Team(3), 0), 20);
  // Over 162 bookings the income adds up to the budget and the spending to the payroll, so a game
  // nets about 20 / 162 = 0.12. The tolerance of 0.05 absorbs float rounding yet still catches one
  // booking too many or too few.
  for (i32 g = 0; g < 162; ++g) Payroll_BookGame(3);
  EXPECT_NEAR(ReadLEF32(Team(3) + TR_CASH), 20.0f, 0.05f);
  EXPECT_NEAR(ReadLEF32(Team(3) + TR_CASH_2), 20.0f, 0.05f) << "career profit";
  EXPECT_NEAR(ReadLEF32(Team(3) + TR_INCOME), 400.0f, 0.05f);
  EXPECT_NEAR(ReadLEF32(Team(3) + TR_SPENDING), 380.0f, 0.05f);
  Plain();
  Payroll_BookGame(3);
  EXPECT_NEAR(ReadLEF32(Team(3) + TR_CASH), 20.0f, 0.05f) << "bookings do nothing outside franchise mode";
}

TEST_F(MoneyTest, FanInterestEveryThirtyDecisions) {
  PlayerTable t;
  t.Add(1, 5, 3);
  Load(t);
  // team, wins, losses, budget -> news kind (0 none), budget after
  const struct { i32 team, wins, losses, budget, kind, after; } cases[] = {
      {3, 36, 24, 400, 98, 417},  // t = 570 > 440 and w > 0.5
      {3, 24, 36, 600, 99, 577},  // t = 379 < 540 and w < 0.5
      {3, 30, 30, 100, 0, 137},   // exactly 0.5: never news
      {3, 30, 30, 900, 0, 857},
  };
  // The target is t = 950 x winning share, and the budget moves a tenth of the way to it,
  // truncated. At 36-24, t is 570 and 400 + 17 = 417; at 30-30, t is 475 and 900 - 42.5 becomes
  // 857. News also needs t more than a tenth away from the budget, on the same side as the record.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.wins << "-" << c.losses << " budget " << c.budget);
    SetRecord(c.team, c.wins, c.losses);
    SetMoney(c.team, c.budget, 0.0f);
    const i32 up = CountNews(98), down = CountNews(99);
    Payroll_ReviewFanInterest(c.team);
    EXPECT_EQ(CountNews(98) - up, c.kind == 98 ? 1 : 0);
    EXPECT_EQ(CountNews(99) - down, c.kind == 99 ? 1 : 0);
    EXPECT_EQ(Budget(c.team), c.after);
  }
  // The user's club (5) makes five such entries a season; others any number.
  SetRecord(5, 36, 24);
  SetRecord(6, 36, 24);
  // Clubs 5 and 6 have the same record and budget, so a difference in their news can only come
  // from club 5 being the user's.
  const i32 before = CountNews(98);
  for (i32 i = 0; i < 7; ++i) {
    // Both budgets go back to 400 before each review; otherwise the second one would start from
    // 417 and end somewhere else.
    SetMoney(5, 400, 0.0f);
    SetMoney(6, 400, 0.0f);
    Payroll_ReviewFanInterest(5);
    Payroll_ReviewFanInterest(6);
    EXPECT_EQ(Budget(5), 417) << "the budget moves every time";
  }
  // Seven reviews exceed the user's limit of five, while club 6 gets an entry for all seven.
  EXPECT_EQ(CountNews(98) - before, 5 + 7);
}

TEST_F(MoneyTest, SeasonEndAndProjectedBudgets) {
  PlayerTable t;
  Paid(t, 1, 3, 100, 1);
  Paid(t, 2, 3, 50, 2);
  Load(t);
  SetRecord(3, 97, 65);  // 0.5988: 950 x w = 568
  SetMoney(3, 400, 10.0f);
  // At season end the budget moves a quarter of the way to the target, not a tenth: 400 + (568 -
  // 400) / 4 = 442. Ask for the projection before the budgets are booked, since afterwards it
  // would start from 442.
  EXPECT_EQ(Payroll_ProjectBudget(3), 442) << "after the last game the projection is the season-end value";
  // room = truncate(10 + (442 - 150)) + the salary of majors with one year left
  EXPECT_EQ(Payroll_GetNextYearRoom(3), 302 + 100);
  Payroll_SeasonEndBudgets();
  EXPECT_EQ(Budget(3), 442);
  // With no games played there is no winning share to project from, so the budget stays as it is.
  SetRecord(4, 0, 0);
  SetMoney(4, 400, 0.0f);
  EXPECT_EQ(Payroll_ProjectBudget(4), 400) << "before any game";
}

TEST_F(MoneyTest, CustomBudgetSteps) {
  PlayerTable t;
  Paid(t, 1, 3, 300);
  Load(t);
  // budget, delta, at-least-payroll -> stored, answer
  const struct { i32 budget, delta, flag, stored, answer; } cases[] = {
      {940, 25, 0, 950, 1}, {950, 25, 0, 950, 0}, {210, -25, 0, 200, 1},
      {200, -25, 0, 200, 0}, {350, -100, 1, 300, 1}, {300, -25, 1, 300, 0},
  };
  // The result is held between 200 and 950, and the flag raises the lower limit to the payroll of
  // 300: 350 - 100 = 250 is stored as 300. The answer is 1 when the stored budget changed, even if
  // the step was cut short, and 0 when it was already at the limit.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.budget << " + " << c.delta << " flag " << c.flag);
    SetMoney(3, c.budget, 0.0f);
    EXPECT_EQ(Payroll_AdjustBudget(3, c.delta, c.flag), c.answer);
    EXPECT_EQ(Budget(3), c.stored);
  }
}

TEST_F(MoneyTest, PitcherAndHitterWorth) {
  PlayerRecord r{};
  PR_SetI8(&r, PR_POSITION, 1);
  // overall, role -> worth
  const struct { i32 overall; char role; i32 worth; } pitchers[] = {
      {64, 'S', 1}, {92, 'S', 45}, {92, 'R', 27}, {92, 'C', 40}, {92, 'U', 35}, {120, 'S', 150}};
  // The worth is a float and the cast drops its fraction, so the table holds whole parts only. An
  // overall of 92 is tried with four roles to show that the role alone changes the result; 64 and
  // 120 reach the ends of the range, 1 and 150.
  for (const auto& c : pitchers) {
    PR_SetI8(&r, PR_OVERALL, c.overall);
    PR_SetI8(&r, PR_PITCHER_TYPE, c.role);
    EXPECT_EQ(static_cast<i32>(Payroll_ComputePitcherWorth(&r)), c.worth) << c.overall << c.role;
  }
  PlayerRecord h{};
  PR_SetI8(&h, PR_POSITION, 6);
  EXPECT_EQ(Payroll_ComputeHitterWorth(&h), 1.0f) << "a base of 0 gives 0, floored at 1";
  // All the ratings share the value 60, which no other byte of the record holds. The sweep further
  // down relies on that to find them again.
  for (u32 at : {PR_CONTACT_VS_L, PR_CONTACT_VS_R, PR_BAT_8_VS_L, PR_BAT_8_VS_R, PR_BAT_9_VS_L, PR_BAT_9_VS_R,
                 PR_BAT_10_VS_L, PR_BAT_10_VS_R, PR_BAT_RATING_2, PR_FIELD_RATING_3, PR_FIELD_RATING_1,
                 PR_FIELD_RATING_2, PR_FIELD_RATING_6, PR_RATING_306, PR_RATING_307})
    PR_SetI8(&h, at, 60);
  PR_SetI8(&h, PR_OVERALL, 80);
  const PlayerRecord base = h;
  // s = 1.5 + 0.48 + 0.18 + 6 + 0.9 + 0.6 = 9.66; 9.66^1.5 / 1.75
  EXPECT_NEAR(Payroll_ComputeHitterWorth(&h), std::pow(9.66f, 1.5f) / 1.75f, 0.01f);
  // Raises exactly the ratings set above to 99 without listing them twice. Position and overall
  // hold other values, so the sweep leaves them alone and overall is set separately.
  for (u32 at = 0; at < PLAYER_RECORD_SIZE; ++at)
    if (base.bytes[at] == 60) h.bytes[at] = 99;
  PR_SetI8(&h, PR_OVERALL, 127);
  EXPECT_EQ(Payroll_ComputeHitterWorth(&h), 150.0f) << "clamped";
}

TEST_F(MoneyTest, TheMostOverpaidPlayer) {
  PlayerTable t;
  // The number after each line is salary less worth, the overpay that the searches compare.
  PR_SetI16(&Paid(t, 1, 3, 30), PR_WORTH, 15);  // 15
  PR_SetI16(&Paid(t, 2, 3, 40), PR_WORTH, 15);  // 25
  PR_SetI16(&Paid(t, 3, 3, 35), PR_WORTH, 10);  // 25, after an equal one
  PR_SetI16(&Paid(t, 4, 3, 60), PR_WORTH, 20);  // 40, content
  // Index 3 is the fourth player added, id 4. This mood makes him count as content, so a search
  // with the last argument set to 1 passes over him although he is the most overpaid.
  PR_SetI8(&t.records[3], PR_TEAM_MOOD_B, 50);
  Load(t);
  PlayerRecord* p2 = ById(2);
  PlayerRecord* p3 = ById(3);
  PlayerRecord* p4 = ById(4);
  EXPECT_EQ(Payroll_FindOverpaidPlayer(3, 20, nullptr, nullptr, nullptr, 0), p4);
  EXPECT_EQ(Payroll_FindOverpaidPlayer(3, 20, nullptr, nullptr, nullptr, 1), p2) << "content skipped; first of equals";
  // The three pointers are players to leave out. Without player 2, the equal overpay of player 3
  // wins.
  EXPECT_EQ(Payroll_FindOverpaidPlayer(3, 20, p2, nullptr, nullptr, 1), p3);
  // With the other three left out only player 1 remains, and his 15 is under the minimum of 20.
  EXPECT_EQ(Payroll_FindOverpaidPlayer(3, 20, p4, p2, p3, 0), nullptr);
  EXPECT_EQ(Payroll_FindOverpaidPlayer(3, 41, nullptr, nullptr, nullptr, 0), nullptr) << "all below the minimum";
  // These helpers work on a caller's array and its count, so player 4 plays no part: overpay 15 +
  // 25 + 25 = 65, salaries 30 + 40 + 35 = 105.
  PlayerRecord* list[3] = {ById(1), p2, p3};
  EXPECT_EQ(Payroll_FindMostOverpaid(3, list), p2);
  EXPECT_EQ(Payroll_FindHighestPaid(3, list), p2);
  EXPECT_EQ(Payroll_SumOverpay(3, list), 65);
  EXPECT_EQ(Payroll_SumSalaries(3, list), 105);
  EXPECT_EQ(Payroll_FindHighestPaid(0, list), nullptr);
}

TEST_F(MoneyTest, CashScoreByPlace) {
  PlayerTable t;
  t.Add(1, 5, 3);
  Load(t);
  // Cash drops by 1 from club to club, so there are no ties and the places are certain. The table
  // tests both sides of two score changes: places 4 and 5, and places 28 and 29.
  for (i32 i = 0; i < 30; ++i) SetMoney(i, 400, static_cast<f32>(100 - i));  // club i is place i + 1
  // club -> score
  const struct { i32 team, score; } cases[] = {{0, 10}, {1, 9}, {3, 9}, {4, 8}, {27, 1}, {28, 0}, {29, 0}};
  for (const auto& c : cases) EXPECT_EQ(Payroll_GetCashScore(Team(c.team)), c.score) << c.team;
  EXPECT_EQ(Payroll_GetUserCashScore(), 8) << "the user's club 5 is sixth";
}

TEST_F(MoneyTest, ContractYearEnd) {
  PlayerRecord r{};
  // salary, years, next -> answer, salary, years after
  const struct { i32 salary, years, next, answer, salaryAfter, yearsAfter; } cases[] = {
      {20, 2, 0, 0, 20, 1}, {20, 1, 0, 1, 20, 0}, {20, 1, 35, 1, 35, 0}, {20, 2, 35, 0, 35, 1},
      {0, 1, 0, 0, 0, 1},  // an unpaid contract does not run down
  };
  // The record is reused, so all three fields are set again for each case. The answer is 1 only
  // when a paid contract reaches 0 years; a next salary other than 0 replaces the current one in
  // either case.
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.salary << " " << c.years << " " << c.next);
    PR_SetI16(&r, PR_SALARY, c.salary);
    PR_SetI8(&r, PR_CONTRACT_YEARS, c.years);
    PR_SetI32(&r, PR_NEXT_SALARY, c.next);
    const i32 answer = Payroll_AdvancePlayerContract(&r);
    EXPECT_EQ(PR_GetI16(&r, PR_SALARY), c.salaryAfter);
    // The next salary has to be cleared once applied, or the following year end would apply it
    // again.
    EXPECT_EQ(PR_GetI32(&r, PR_NEXT_SALARY), 0);
    EXPECT_EQ(answer, c.answer);
    EXPECT_EQ(PR_GetI8(&r, PR_CONTRACT_YEARS), c.yearsAfter);
  }
  u8 coach[COACH_RECORD_SIZE] = {};
  coach[COACH_SALARY] = 5;
  coach[COACH_NEXT_SALARY] = 8;
  coach[COACH_CONTRACT_YEARS] = 2;
  EXPECT_EQ(Payroll_AdvanceCoachContract(coach), 0);
  EXPECT_EQ(coach[COACH_SALARY], 8);
  EXPECT_EQ(coach[COACH_NEXT_SALARY], 0);
  // Unlike a player, a coach whose last year ends does not stay at 0 but gets a new length at
  // once. The test accepts any length from 1 to 3 and repeats the step to sample several.
  for (i32 i = 0; i < 20; ++i) {
    coach[COACH_CONTRACT_YEARS] = 1;
    EXPECT_EQ(Payroll_AdvanceCoachContract(coach), 1);
    EXPECT_GE(coach[COACH_CONTRACT_YEARS], 1);
    EXPECT_LE(coach[COACH_CONTRACT_YEARS], 3) << "a new length 1-3";
  }
}

TEST_F(MoneyTest, BudgetsAtCreation) {
  PlayerTable t;
  for (i32 team = 0; team < 30; ++team) {
    Paid(t, 100 + team, team, 10 * team);
    // The minor leaguer's 7 still counts towards the payroll here, which is why the expected
    // budgets below use 10 * team + 7.
    PR_SetI8(&Paid(t, 200 + team, team, 7), PR_MAJOR_ROSTER, 0);  // a minor leaguer
  }
  Load(t);
  // The draws of a generator pinned to 99, one a club.
  std::vector<f32> r(30);
  // Takes the 30 draws in advance, so r[team] is the number that club will get. This holds only
  // while the budget functions draw once per club, in club order, from this generator.
  Rand_Seed(&gRandSecond, 99);
  for (f32& x : r) x = Rand_Float(&gRandSecond);
  const struct { const char* what; void (*run)(); i32 (*expect)(i32 payroll, f32 r); } cases[] = {
      {"random, fantasy draft", [] { Payroll_RandomBudgets(1); },
       [](i32, f32 x) { return static_cast<i32>(200.0f + 350.0f * x); }},
      {"random", [] { Payroll_RandomBudgets(0); },
       [](i32 p, f32 x) { return static_cast<i32>(static_cast<f32>(p + 50) + (550.0f - static_cast<f32>(p + 50)) * x); }},
      {"standard", Payroll_StandardBudgets,
       [](i32 p, f32 x) { return static_cast<i32>(static_cast<f32>(p) + (25.0f + 50.0f * x)); }},
      {"flat", Payroll_FlatBudgets, [](i32, f32) { return 400; }},
      {"custom", Payroll_CustomStartBudgets,
       [](i32 p, f32 x) {
         i32 b = static_cast<i32>(static_cast<f32>(p) + (25.0f + 50.0f * x));
         // Rounds up to a multiple of 25: with a payroll of 297 and a draw of 0.5, 347 becomes 371
         // / 25 * 25 = 350.
         b = (b + 24) / 25 * 25;
         return b < 200 ? 200 : b;
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Seeding again before each run makes it use the draws stored in r; otherwise it would carry
    // on where the previous run stopped.
    Rand_Seed(&gRandSecond, 99);
    c.run();
    for (i32 team = 0; team < 30; ++team) EXPECT_EQ(Budget(team), c.expect(10 * team + 7, r[team])) << team;
  }
  // Looks at the budgets left by the last case, the custom start, so that case has to stay at the
  // end of the table.
  for (i32 team = 0; team < 30; ++team) EXPECT_EQ(Budget(team) % 25, 0);
  Payroll_ClearMinorLeagueSalaries();
  // Club 29 had 290 + 7; only the major leaguer's salary is left.
  EXPECT_EQ(Payroll_GetTeamPayroll(29, 0), 290) << "the minor leaguers' salaries cleared";
  EXPECT_EQ(PR_GetI16(ById(229), PR_SALARY), 0);
}

}  // namespace

namespace {

TEST_F(MoneyTest, TheSampleLeaguesMoney) {
  LoadTables(SampleLeague());
  for (i32 team = 0; team < 30; ++team) {
    const i32 payroll = Payroll_GetTeamPayroll(team, 0);
    EXPECT_GE(payroll, 150) << team;
    EXPECT_LE(payroll, 700) << team;
    // The gap of 25 to 75 is the same band that the standard budgets add to the payroll.
    EXPECT_GE(Budget(team) - payroll, 25) << team;
    EXPECT_LE(Budget(team) - payroll, 75) << team;
    const f32 cash = ReadLEF32(Team(team) + TR_CASH);
    EXPECT_TRUE(cash >= 0.0f && cash <= 50.0f) << team;
  }
  const StatsView* v = StatsDB_GetCurrentView();
  i32 ending = 0, paid = 0;
  // The view's last slot is itself in use, so the loop includes it.
  for (const StatsSlot* s = v->first; s <= v->last; ++s) {
    const PlayerRecord* r = StatsDB_SlotRecord(s);
    SCOPED_TRACE(PR_GetI16(r, PR_PLAYER_ID));
    EXPECT_GE(PR_GetI16(r, PR_WORTH), 1);
    EXPECT_LE(PR_GetI16(r, PR_WORTH), 150);
    EXPECT_LE(PR_GetI32(r, PR_NEXT_SALARY), 0) << "no extension agreed";
    if (PR_GetI8(r, PR_TEAM) == -1) {
      EXPECT_EQ(PR_GetI16(r, PR_SALARY), 0);
    }
    // Only players of the 30 clubs enter the share; unsigned players at -1 and any other team
    // number would distort it.
    if (PR_GetI8(r, PR_TEAM) >= 0 && PR_GetI8(r, PR_TEAM) < 30) {
      ++paid;
      ending += PR_GetI8(r, PR_CONTRACT_YEARS) == 1;
    }
  }
  // Accepts a share between 0.15 and 0.25.
  EXPECT_NEAR(static_cast<double>(ending) / paid, 0.2, 0.05) << "about a fifth of the contracts end this year";
}

}  // namespace
