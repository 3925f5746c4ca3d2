// A ten-day free agency on the sample league after a rollover, run by the
// autopilot as the screens run it on auto-run.
#include <set>
#include <string>
#include <vector>

#include "franchise/freeagent.h"
#include "franchise/franchise_log.h"
#include "franchise_world.h"

namespace {

// Franchise_SetLogSink takes a plain function here, so the collecting vector is reached through
// this pointer; while it is null, lines are dropped.
std::vector<std::string>* sFaLines = nullptr;
void CollectFa(const char* line) {
  if (sFaLines) sFaLines->push_back(line);
}

class FreeAgencyYear : public FranchiseWorld {
 protected:
  // Detaches the sink and the pointer before the base fixture goes down. The first test also calls
  // this at the end of each run, so with the framework's own call it runs more than once.
  void TearDown() override {
    FreeAgent_EndPeriod();
    Franchise_SetLogSink(nullptr);
    sFaLines = nullptr;
    FranchiseWorld::TearDown();
  }
};

TEST_F(FreeAgencyYear, TenDaysAfterARolloverSignEachPlayerOnceAndRepeatWithTheSeed) {
  std::string digests[2];
  // Both passes create the league with the same arguments, so equal digests at the end show that
  // the whole period repeats.
  for (i32 run = 0; run < 2; ++run) {
    Create({}, 31, 4);
    Autopilot_Offseason();
    std::vector<std::string> lines;
    sFaLines = &lines;
    Franchise_SetLogSink(CollectFa);
    FreeAgent_BeginPeriod();
    FreeAgent_SetAutoRun(1);
    while (!FreeAgent_IsPeriodOver()) FreeAgent_RunDay();
    EXPECT_EQ(FreeAgent_GetDay(), 10);
    const i32 n = FreeAgent_GetPeriodSigningCount();
    ASSERT_GT(n, 0);
    i32 signLines = 0, dayLines = 0;
    for (const std::string& l : lines) {
      // rfind with position 0 can match only at the start of the line, so this is a prefix test.
      signLines += l.rfind("franchise fa sign ", 0) == 0 ? 1 : 0;
      dayLines += l.rfind("franchise fa day=", 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(signLines, n) << "one line a signing";
    EXPECT_EQ(dayLines, 10);
    EXPECT_EQ(FreeAgent_GetTodaySigningCount(), n) << "auto-run keeps every day's signings";
    std::set<const PlayerRecord*> seen;
    for (i32 i = 0; i < n; ++i) {
      const PlayerRecord* p = FreeAgent_GetPeriodSigning(i);
      ASSERT_NE(p, nullptr);
      // insert reports false in second when the record is already in the set, which is how a
      // double signing shows.
      EXPECT_TRUE(seen.insert(p).second) << "signed twice: " << PR_GetI16(p, PR_PLAYER_ID);
      EXPECT_GE(PR_GetI8(p, PR_TEAM), 0);
      EXPECT_LT(PR_GetI8(p, PR_TEAM), 30);
      EXPECT_GE(PR_GetI8(p, PR_CONTRACT_YEARS), 1);
      EXPECT_GE(PR_GetI16(p, PR_SALARY), 1);
    }
    // Nobody is left holding a club's offer.
    for (i32 i = 0; i < Players(); ++i) {
      const PlayerRecord* p = Player(i);
      if (PR_GetI8(p, PR_TEAM) == -1) {
        EXPECT_EQ(PR_GetI8(p, FA_STANDING_TEAM), -1) << PR_GetI16(p, PR_PLAYER_ID);
      }
    }
    FreeAgent_EndPeriod();
    // The digest is taken once the period is closed but before TearDown takes the league away.
    digests[run] = Digest();
    Franchise_SetLogSink(nullptr);
    // The vector ends with this pass, so the pointer must not outlive it.
    sFaLines = nullptr;
    TearDown();
  }
  EXPECT_EQ(digests[0], digests[1]);
}

TEST_F(FreeAgencyYear, TheAutopilotRunsThePeriodAndReSignsTheWillingAtTheAskingPrice) {
  Create({}, 33, 2);
  Autopilot_Offseason();
  EXPECT_GT(Autopilot_FreeAgency(), 0);
  EXPECT_FALSE(FreeAgent_IsPeriodOpen()) << "ended";
  // The user's club: every player in his last year; the willing and loyal
  // take the asking price, the others refuse it.
  i32 willing = 0;
  // The records are remembered because their contract years change below and could no longer be
  // picked out by them.
  std::vector<PlayerRecord*> due;
  for (i32 i = 0; i < Players(); ++i) {
    PlayerRecord* p = Player(i);
    if (PR_GetI8(p, PR_TEAM) != 2 || PR_GetI16(p, PR_SALARY) <= 0) continue;
    // With one year left and no next salary, more years or a next salary found later must come
    // from the re-signing.
    PR_SetI8(p, PR_CONTRACT_YEARS, 1);
    PR_SetI32(p, PR_NEXT_SALARY, 0);
    due.push_back(p);
    // Counts those sure to accept; others may accept too, so this is a lower bound for the number
    // re-signed.
    willing += PR_GetI8(p, PR_RESIGN_ATTITUDE) == 0 && PR_GetI8(p, PR_TEAM_MOOD_B) >= -49 ? 1 : 0;
  }
  ASSERT_GT(willing, 0);
  WriteLEF32(TeamDB_GetTeam(2) + TR_CASH, 500.0f);  // no negative bank to refuse re-signings
  const i32 resigned = Autopilot_ResignUserPlayers();
  EXPECT_GE(resigned, willing);
  i32 longer = 0;
  for (const PlayerRecord* p : due) {
    if (PR_GetI8(p, PR_CONTRACT_YEARS) > 1) {
      ++longer;
      EXPECT_GT(PR_GetI32(p, PR_NEXT_SALARY), 0) << "the new salary from next year";
    }
  }
  // The returned count must agree with the contracts that really grew longer.
  EXPECT_EQ(longer, resigned);
}

}  // namespace

