// The owners' focus weights and the yearly focus draw.
#include <gtest/gtest.h>

#include "franchise/owner.h"
#include "money_fixture.h"

namespace {

// Payroll moves in steps of 25, so the sweep lands on round payrolls such as 400 and 550 but not
// on 201 or 601, which the table below adds.
TEST(Owner, EveryRowSumsToTwoHundred) {
  for (i32 p = 0; p < 4; ++p)
    for (i32 payroll = 0; payroll <= 800; payroll += 25)
      for (i32 rating = 0; rating <= 110; ++rating) {
        i32 w, i, m;
        Owner_GetWeightsFor(p, payroll, rating, &w, &i, &m);
        // A fatal check: the first bad combination ends the test instead of printing thousands of
        // failures.
        ASSERT_EQ(w + i + m, 200) << p << " " << payroll << " " << rating;
        if (p == OWNER_FAN || p == OWNER_DICTATOR) {
          ASSERT_EQ(m, 0) << "never Make Money";
        }
      }
  // personality, payroll, rating -> weights
  const struct { i32 p, payroll, rating, win, improve, money; } cases[] = {
      {OWNER_FAN, 150, 55, 0, 200, 0},       {OWNER_DICTATOR, 550, 90, 200, 0, 0},
      {OWNER_INVESTOR, 201, 71, 5, 65, 130}, {OWNER_MAVERICK, 601, 96, 115, 0, 85},
      {OWNER_INVESTOR, 400, 80, 20, 30, 150},
  };
  for (const auto& c : cases) {
    i32 w, i, m;
    Owner_GetWeightsFor(c.p, c.payroll, c.rating, &w, &i, &m);
    EXPECT_EQ(w, c.win) << Owner_GetPersonalityName(c.p) << " " << c.payroll << " " << c.rating;
    EXPECT_EQ(i, c.improve);
    EXPECT_EQ(m, c.money);
  }
  EXPECT_STREQ(Owner_GetPersonalityName(3), "Maverick");
  EXPECT_STREQ(Owner_GetPersonalityName(4), "");
}

TEST_F(MoneyTest, TheFocusDrawFollowsTheWeights) {
  PlayerTable t;
  for (i32 team = 0; team < 30; ++team) {
    PlayerRecord& r = t.Add(100 + team, 5, team);
    PR_SetI16(&r, PR_SALARY, team < 15 ? 150 : 550);
  }
  Load(t);
  // Personality alternates by club, so both kinds occur among the salaries of 150 and those of
  // 550.
  for (i32 team = 0; team < 30; ++team)
    Owner_GetRecord(team)[OWNER_PERSONALITY] = team % 2 ? OWNER_FAN : OWNER_DICTATOR;
  for (i32 year = 0; year < 20; ++year) {
    Owner_DrawFocusForAll();
    for (i32 team = 0; team < 30; ++team) {
      const u8* owner = Owner_GetRecord(team);
      // Both personalities used here have a Make Money weight of 0, so no draw may land on it,
      // whatever the random sequence.
      ASSERT_NE(owner[OWNER_FOCUS], OWNER_FOCUS_MONEY) << team;
      i32 w, i, m;
      Owner_GetFocusWeights(team, &w, &i, &m);
      // A weight of 200 is the whole total and leaves one possible outcome. Mixed weights could go
      // either way, so their result is not pinned.
      if (w == 200) {
        EXPECT_STREQ(Owner_GetFocusName(owner), "Win");
      }
      if (i == 200) {
        EXPECT_STREQ(Owner_GetFocusName(owner), "Improve Team");
      }
    }
  }
}

}  // namespace
