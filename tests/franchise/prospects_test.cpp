// The scout's foreign prospects: the chance, the search, the offer and the
// signing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/rand.h"
#include "coach_fixture.h"
#include "franchise/payroll.h"
#include "franchise/prospects.h"
#include "frontend/dialog.h"
#include "money_fixture.h"
#include "season/season_record.h"

namespace {

// Runs the scout's search for foreign prospects from the daily chance to the signing, against a
// league built in memory. The fixture puts one user's club beside 300 free agents, ids 1000 to
// 1299, and gives that club a scout who spends all his time abroad. The tests roll the daily check
// until an offer stands, then drive the dialog functions directly: message 0 opens, 4 writes the
// text and 3 carries the answer, 1 for yes and 0 for no. Each offer is answered before rolling
// again, because RollUntilOffer stops as soon as a prospect is pending.
constexpr i32 kScoutUser = 5;

class ProspectTest : public MoneyTest {
 protected:
  void SetUp() override {
    MoneyTest::SetUp();
    ASSERT_EQ(CoachFixture_Load(), 1);
    record_[GMC_OPTIONS + FOPT_SCOUTING] = 1;
    WriteLE32(Season_GetRecord() + SEASON_USER_SLOTS + USER_SLOT_TEAM, kScoutUser);
    PlayerTable t;
    // 300 free agents, hitters and pitchers in turn, and the user's club.
    for (i32 i = 0; i < 300; ++i) {
      // Odd i gives position 1, a pitcher; even i gives 2 + i % 8, so 2, 4, 6 and 8 in turn. Team
      // -1 marks a free agent.
      PlayerRecord& r = t.Add(1000 + i, i % 2 ? 1 : 2 + i % 8, -1);
      PR_SetI8(&r, PR_AGE, 30);
      PR_SetI8(&r, PR_MAJOR_ROSTER, 0);
    }
    for (i32 i = 0; i < 25; ++i) Paid(t, 1 + i, kScoutUser, 5);
    Load(t);
    // The number in each name is the team's index, which lets the signing test read the club back
    // out of the result text.
    for (i32 team = 0; team < 30; ++team) {
      const std::string name = "Club" + std::to_string(team);
      std::memcpy(TeamDB_GetTeam(team) + TR_NAME, name.c_str(), name.size() + 1);
    }
    scout_ = Staff_GetTeamCoach(kScoutUser, STAFF_SCOUT);
    ASSERT_NE(scout_, nullptr);
    // All his time on foreign talent, the best eye.
    scout_[39] = scout_[40] = scout_[41] = 0;
    scout_[42] = 10;
    scout_[COACH_BATTING] = scout_[COACH_PITCHING] = 100;
  }
  static std::string Text(int (*fn)(int, int, char*)) {
    char text[DIALOG_CUSTOM_TEXT] = {};
    fn(4, 0, text);
    return text;
  }
  // Rolls the daily chance until an offer opens; -> the rolls taken (0
  // when none in `rolls`).
  static i32 RollUntilOffer(i32 rolls) {
    for (i32 k = 1; k <= rolls; ++k) {
      Scout_CheckForProspect();
      if (Scout_GetProspect()) return k;
    }
    return 0;
  }
  static i32 FreeAgents() {
    i32 n = 0;
    for (i32 i = 0; i < 300; ++i) n += PR_GetI8(StatsDB_FindPlayerById(1000 + i), PR_TEAM) == -1 ? 1 : 0;
    return n;
  }

 public:
  // Public because the lambdas in the cases table reach it through a plain ProspectTest pointer,
  // where protected access is refused.
  u8* scout_ = nullptr;
};

TEST_F(ProspectTest, OnlyAScoutWithScoutingOnAndTimeAbroadFindsProspects) {
  Rand_Seed(&gRandSecond, 3);
  EXPECT_GT(RollUntilOffer(10000), 0) << "the scout finds one";
  Scout_ProspectDialog(3, 0, nullptr);  // declined
  EXPECT_EQ(Scout_GetProspect(), nullptr);
  EXPECT_EQ(FreeAgents(), 300) << "a declined prospect is dropped";
  const struct {
    const char* what;
    void (*change)(ProspectTest*);
  } cases[] = {
      {"scouting off", [](ProspectTest* t) { t->record_[GMC_OPTIONS + FOPT_SCOUTING] = 0; }},
      {"no scout", [](ProspectTest* t) { t->scout_[COACH_TEAM] = static_cast<u8>(-1); }},
      {"no time at all", [](ProspectTest* t) { t->scout_[42] = 0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The whole scout record is saved so that the copy below undoes whatever a case changed. The
    // scouting option lies outside that record and is switched on again separately.
    const std::vector<u8> saved(scout_, scout_ + COACH_RECORD_SIZE);
    c.change(this);
    EXPECT_EQ(RollUntilOffer(10000), 0);
    std::copy(saved.begin(), saved.end(), scout_);
    record_[GMC_OPTIONS + FOPT_SCOUTING] = 1;
  }
}

TEST_F(ProspectTest, WithNoFreeAgentVisitedNothingHappens) {
  // Each seed is tried on a private generator, so gRandSecond starts fresh and its first draw is
  // the one just tested: a multiple of the 300 free agents, remainder 0.
  for (u32 seed = 1;; ++seed) {
    RandGen g;
    Rand_Seed(&g, seed);
    if (Rand_Int(&g) % 300 == 0) {
      Rand_Seed(&gRandSecond, seed);
      break;
    }
  }
  Scout_FindProspect(1, 0);
  EXPECT_EQ(Scout_GetProspect(), nullptr);
  // Attempts count from 0, so 5 is the sixth.
  Scout_FindProspect(1, 5);
  EXPECT_EQ(Scout_GetProspect(), nullptr) << "a sixth attempt is never made";
}

TEST_F(ProspectTest, TheOfferTellsWhoHeIsAndAtTwentyNineLeavesOutThePotential) {
  Rand_Seed(&gRandSecond, 5);
  ASSERT_GT(RollUntilOffer(20000), 0);
  auto* work = const_cast<PlayerRecord*>(Scout_GetProspect());
  Scout_ProspectDialog(0, 0, nullptr);  // opened: the place is drawn
  PR_SetText(work, PR_NAME, 24, "Yu Ito");
  PR_SetI8(work, PR_AGE, 21);
  PR_SetI8(work, PR_OVERALL, 60);
  PR_SetI8(work, PR_DEVELOPMENT_GRADE, 12);
  const std::string text = Text(Scout_ProspectDialog);
  const std::string scout = reinterpret_cast<const char*>(scout_ + COACH_NAME);
  // rfind with position 0 can match only at the start, making this a prefix test. It stops at the
  // location, which is drawn at random.
  EXPECT_EQ(text.rfind("Your scout, " + scout + ", has found a prospect!  Would you like to try to sign him?\n"
                       "Name: Yu Ito  Age: 21\nLocation: ", 0), 0u) << text;
  EXPECT_NE(text.find("  Experience: Needs Seasoning\nPotential: A+  Salary: "), std::string::npos) << text;
  PR_SetI8(work, PR_AGE, 29);
  const std::string older = Text(Scout_ProspectDialog);
  EXPECT_EQ(older.find("Potential"), std::string::npos) << older;
  EXPECT_NE(older.find("\nSalary: "), std::string::npos);
  // Worth beyond 40: he is offered at 40.
  for (u32 at : {PR_POWER_VS_L, PR_POWER_VS_R, PR_CONTACT_VS_L, PR_CONTACT_VS_R, PR_BAT_RATING_2})
    PR_SetI8(work, at, 100);
  const f32 worth = PR_IsPitcher(work) ? Payroll_ComputePitcherWorth(work) : Payroll_ComputeHitterWorth(work);
  // The prospect may be a pitcher or a hitter, and raised ratings need not carry him past 40, so
  // the cap is checked only when his worth exceeds it.
  if (worth > 40.0f) {
    EXPECT_NE(Text(Scout_ProspectDialog).find("Salary: 40"), std::string::npos);
  }
  Scout_ProspectDialog(3, 0, nullptr);
}

TEST_F(ProspectTest, YesSignsWithTheUsersClubAboutHalfTheTimeNeverElseWithIt) {
  Rand_Seed(&gRandSecond, 9);
  i32 mine = 0, offers = 0;
  for (i32 round = 0; round < 120; ++round) {
    if (!RollUntilOffer(20000)) break;
    PlayerRecord* target = Scout_GetProspectTarget();
    ASSERT_NE(target, nullptr);
    const i32 id = PR_GetI16(target, PR_PLAYER_ID);
    Scout_ProspectDialog(3, 1, nullptr);
    ++offers;
    EXPECT_EQ(PR_GetI16(target, PR_PLAYER_ID), id) << "the free agent's record is replaced";
    // Read after the answer, since by then the prospect's data has replaced the free agent's in
    // the same record.
    const std::string name = PR_GetText(target, PR_NAME);
    const std::string text = Text(Scout_ProspectResultDialog);
    // A full minor league may let him go again at once: the text tells
    // where he signed.
    const std::string other = name + " has decided to sign with Club";
    if (text == name + " has decided to sign with your team.  He has been added to your minor league roster.") {
      ++mine;
    } else {
      ASSERT_EQ(text.rfind(other, 0), 0u) << text;
      // stoi stops at the first character that is no digit, so "12 instead." gives 12.
      const i32 team = std::stoi(text.substr(other.size()));
      EXPECT_NE(team, kScoutUser);
      EXPECT_EQ(text, other + std::to_string(team) + " instead.  Tough luck.");
      EXPECT_EQ(PR_GetI8(target, PR_TEAM), team) << "another club's minors are far from full";
      EXPECT_EQ(PR_GetI8(target, PR_MAJOR_ROSTER), 0);
      EXPECT_LE(PR_GetI16(target, PR_SALARY), 40);
    }
  }
  ASSERT_GE(offers, 100);
  // With all 120 offers made, this asks for 37 to 83 signings: wide enough for chance around one
  // half.
  EXPECT_GT(mine, offers * 3 / 10);
  EXPECT_LT(mine, offers * 7 / 10);
}

}  // namespace
