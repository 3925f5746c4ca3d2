// Coach hiring on a franchise of the sample league: the opening, a round's
// hirings and withdrawals, the computer's bids, the user's offers, the post
// filter, auto-run, and the one-shot negotiation.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/rand.h"
#include "franchise/coach_hiring.h"
#include "franchise/contract.h"
#include "franchise/franchise_log.h"
#include "franchise/payroll.h"
#include "franchise_world.h"
#include "league/franchise_state.h"

namespace {

// Runs coach hiring on a generated franchise and checks the coach records directly. CoachFA_Begin
// opens the hiring record, rounds and offers then change both it and the coaches' bytes, and
// CoachFA_End releases it; a one-shot negotiation has a record of its own. Each open record holds
// one mark on the current memory pool, which is how the tests notice a record left open. A free
// coach's salary, years and negotiating bytes carry his standing offer, and the pages' tests
// further down drive the same state through menu messages and dialog answers.
class CoachHiringTest : public FranchiseWorld {
 protected:
  void SetUp() override {
    Create({}, 5, 0);
    // Taken after the world is created, so that the comparison in TearDown counts just the marks
    // the test itself added.
    marks_ = Mem_GetCurrentPool()->markDepth;
  }
  void TearDown() override {
    // Closes what a test left open, also after a failed ASSERT, before the depth is compared and
    // the world goes away.
    CoachFA_End();
    while (CoachFA_GetNegotiation()) CoachFA_CloseNegotiation();
    EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_) << "every record's mark popped";
    FranchiseWorld::TearDown();
  }
  // Team, salary, negotiating club and patience are signed bytes. Read unsigned, the -1 of a free
  // coach would be 255 and match nothing.
  static i32 I8(const u8* c, u32 at) { return static_cast<i8>(c[at]); }
  static void SetScouting(int on) { GMCareer_GetRecord()[GMC_OPTIONS + FOPT_SCOUTING] = static_cast<u8>(on); }
  // The first free coach of the post letter after `after` (null: from the first).
  static u8* FreeCoach(char letter, const u8* after = nullptr) {
    // Walks the table in index order, so passing the last result as `after` steps through all free
    // coaches of a post. A pointer that is not in the table gives null, because `passed` is never
    // set.
    bool passed = after == nullptr;
    for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
      u8* c = Staff_GetCoach(i);
      if (c == after) {
        passed = true;
        continue;
      }
      if (passed && I8(c, COACH_TEAM) == -1 && c[COACH_ROLE] == static_cast<u8>(letter)) return c;
    }
    return nullptr;
  }
  // Every free coach's standing offer worth nothing, so that any bid stands.
  static void ClearStandingOffers() {
    for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
      u8* c = Staff_GetCoach(i);
      // A coach under contract is left alone: his salary byte is his actual pay, not an offer.
      if (I8(c, COACH_TEAM) != -1) continue;
      c[COACH_SALARY] = 0;
      c[COACH_NEGOTIATING] = static_cast<u8>(-1);
    }
  }
  // A seed whose first franchise draw makes the price cap 1.
  static void SeedCapOne() {
    // Tries seeds until the first draw is divisible by 9, then seeds again because the trial used
    // up that draw. Call it directly before the bidding: any draw in between would shift the
    // sequence and lose the cap of 1.
    for (u32 seed = 1;; ++seed) {
      Rand_Seed(&gRandSecond, seed);
      if (Rand_Int(&gRandSecond) % 9 == 0) {
        Rand_Seed(&gRandSecond, seed);
        return;
      }
    }
  }
  int marks_ = 0;
};

TEST_F(CoachHiringTest, TheOpeningGivesEveryFreeCoachHisDemandAndADrawnLength) {
  // Both settings are given values the opening must overwrite, so that the checks for 0 and 'F'
  // below prove a reset.
  GMCareer_SetStaffAutoHire(1);
  CoachFA_SetTypeFilter('P');
  CoachFA_Begin();
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_ + 1);
  const CoachHiringRecord* h = CoachFA_GetRecord();
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->round, 0);
  EXPECT_EQ(GMCareer_GetStaffAutoHire(), 0);
  EXPECT_EQ(FreeAgent_GetHiringCoachType(), 'F');
  std::set<i32> lengths;
  i32 free = 0;
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    const u8* c = Staff_GetCoach(i);
    if (I8(c, COACH_TEAM) != -1) continue;
    ++free;
    ASSERT_GE(c[COACH_CONTRACT_YEARS], 2) << i;
    ASSERT_LE(c[COACH_CONTRACT_YEARS], 5) << i;
    ASSERT_EQ(c[COACH_YEARS_ASKED], c[COACH_CONTRACT_YEARS]) << i;
    ASSERT_EQ(I8(c, COACH_SALARY), Staff_GetSalaryDemand(c)) << i;
    ASSERT_EQ(I8(c, COACH_NEGOTIATING), -1) << i;
    lengths.insert(c[COACH_CONTRACT_YEARS]);
  }
  // Enough free coaches are needed for the check that each of the four lengths was drawn to mean
  // something.
  ASSERT_GT(free, 20);
  EXPECT_EQ(lengths.size(), 4u) << "2-5 all drawn";
  for (i32 t = 0; t < 30; ++t) EXPECT_EQ(h->budget[t], Payroll_GetBudgetBalance(TeamDB_GetTeam(t), 0)) << t;
}

TEST_F(CoachHiringTest, ARoundHiresAStandingOfferWorthTheDemandUnlessThePostIsFilled) {
  CoachFA_Begin();
  const i32 user = Franchise_GetUserTeam();
  // The user's manager goes; one free manager holds the user's offer at his
  // demand, one free batting coach an offer from a club that has one.
  CoachFA_FireCoach(Staff_GetTeamCoach(user, STAFF_MANAGER));
  u8* manager = FreeCoach('H');
  u8* batting = FreeCoach('B');
  ASSERT_TRUE(manager && batting);
  // The demand is noted before the offer overwrites his bytes, to compare with after the
  // withdrawal.
  const i32 y = Staff_GetYearsDemand(batting), d = Staff_GetSalaryDemand(batting);
  manager[COACH_CONTRACT_YEARS] = static_cast<u8>(Staff_GetYearsDemand(manager));
  manager[COACH_SALARY] = static_cast<u8>(Staff_GetSalaryDemand(manager));
  manager[COACH_NEGOTIATING] = static_cast<u8>(user);
  // Far above the demand, so the filled post is the one reason left for him not to sign.
  batting[COACH_CONTRACT_YEARS] = 7;
  batting[COACH_SALARY] = static_cast<u8>(d + 20);
  batting[COACH_YEARS_ASKED] = 1;
  batting[COACH_NEGOTIATING] = static_cast<u8>(user);
  // Precondition: the offer can fail for a filled post only if the club has a batting coach.
  ASSERT_NE(Staff_GetTeamCoach(user, STAFF_BATTING_COACH), nullptr);
  CoachFA_RunRound();
  const CoachHiringRecord* h = CoachFA_GetRecord();
  EXPECT_EQ(h->round, 1);
  EXPECT_EQ(I8(manager, COACH_TEAM), user);
  EXPECT_EQ(manager[COACH_SEASONS_FREE], 0);
  EXPECT_EQ(Staff_GetTeamCoach(user, STAFF_MANAGER), manager);
  bool listed = false;
  // The list is searched because other hirings of the round may stand before his.
  for (i32 i = 0; i < CoachFA_GetRoundSigningCount(); ++i) listed |= CoachFA_GetRoundSigning(i) == manager;
  EXPECT_TRUE(listed) << "in this round's hirings";
  // After a single round the round's list and the list of all hirings must agree.
  EXPECT_EQ(h->allHiredCount, h->roundHiredCount);
  // Withdrawn: back to his demand, no standing offer.
  EXPECT_EQ(I8(batting, COACH_TEAM), -1);
  EXPECT_EQ(I8(batting, COACH_SALARY), d);
  EXPECT_EQ(batting[COACH_YEARS_ASKED], y);
  EXPECT_EQ(I8(batting, COACH_NEGOTIATING), -1);
  // The offers were written straight into the coaches' bytes, so the user's list of offers stays
  // empty.
  EXPECT_EQ(CoachFA_GetOfferCount(), 0);
}

TEST_F(CoachHiringTest, TheComputerBidsForVacantPostsByTheOptions) {
  // coaching, scouting -> the posts of club 7 bid for
  const struct {
    // The two options gate different posts: coaching the pitching coach (P), scouting the scout
    // (S). With {0, 1} both posts are vacant, yet a bid goes out for S alone.
    int coaching, scouting;
    std::string posts;
  } cases[] = {{1, 1, "PS"}, {0, 1, "S"}, {1, 0, "P"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.posts);
    Staff_SetCoachingEnabled(c.coaching);
    SetScouting(c.scouting);
    CoachFA_Begin();
    Staff_Release(Staff_GetTeamCoach(7, STAFF_PITCHING_COACH));
    Staff_Release(Staff_GetTeamCoach(7, STAFF_SCOUT));
    // Needed after the opening, which set each free coach's salary to his demand; a bid would
    // otherwise have to beat that.
    ClearStandingOffers();
    CoachHiringRecord* h = CoachFA_GetRecord();
    const i32 budget = h->budget[7];
    SeedCapOne();
    CoachFA_CpuBidding();
    std::string posts;
    i32 bids = 0, checkedFirst = 0;
    for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
      const u8* coach = Staff_GetCoach(i);
      // A bid is recognised by club 7 standing in a free coach's negotiating byte.
      if (I8(coach, COACH_TEAM) != -1 || I8(coach, COACH_NEGOTIATING) != 7) continue;
      posts += static_cast<char>(coach[COACH_ROLE]);
      bids += I8(coach, COACH_SALARY);
      // A cap of 1 leaves the first free coach of the post when all ask more.
      bool cheap = false;
      // Looks through all free coaches of this post for one asking 1 or less. If there is none,
      // the cap rules out everybody and the bid must have gone to the first in table order.
      for (const u8* o = FreeCoach(static_cast<char>(coach[COACH_ROLE])); o; o = FreeCoach(static_cast<char>(o[COACH_ROLE]), o))
        cheap |= Staff_GetSalaryDemand(o) <= 1;
      if (!cheap) {
        EXPECT_EQ(coach, FreeCoach(static_cast<char>(coach[COACH_ROLE])));
      }
      checkedFirst += !cheap;
      EXPECT_GE(I8(coach, COACH_SALARY), Staff_GetSalaryDemand(coach));
      // A bid is the demand plus 0 to 2: a coach who asks 6 is offered 6, 7 or 8.
      EXPECT_LE(I8(coach, COACH_SALARY), Staff_GetSalaryDemand(coach) + 2);
    }
    std::sort(posts.begin(), posts.end());
    EXPECT_EQ(posts, c.posts);
    // The budget falls when a bid is made, not when the coach signs: bids of 6 and 4 take 10 off
    // at once.
    EXPECT_EQ(h->budget[7], budget - bids) << "every bid lowers the budget";
    // Without at least one post where all ask more than 1, the first-coach rule would have gone
    // untested.
    EXPECT_GT(checkedFirst, 0) << "the cap's edge seen";
    for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
      const u8* coach = Staff_GetCoach(i);
      if (I8(coach, COACH_TEAM) == -1) {
        // Club 7 is the one club with vacancies made here, so no other club may hold a standing
        // offer.
        ASSERT_TRUE(I8(coach, COACH_NEGOTIATING) == -1 || I8(coach, COACH_NEGOTIATING) == 7);
      }
    }
    // Ends this hiring so that the next case opens with a fresh record and a single mark.
    CoachFA_End();
  }
}

TEST_F(CoachHiringTest, TheUsersOfferUpdatesBothListsAndTheBudgetOnce) {
  CoachFA_Begin();
  const i32 user = Franchise_GetUserTeam();
  CoachHiringRecord* h = CoachFA_GetRecord();
  u8* coach = FreeCoach('P');
  ASSERT_NE(coach, nullptr);
  const i32 budget = h->budget[user];
  const i32 demand = Staff_GetSalaryDemand(coach);
  // bp, years -> the budget spent so far, the standing offer the user's
  const struct {
    i32 bp, years;
    // Just the first offer to a coach is charged. With a demand of 10, the offers are 15 and then
    // 19: the pending total becomes 19, but the budget stays 15 lower.
    i32 spent;
  } cases[] = {{demand + 5, coach[COACH_YEARS_ASKED], demand + 5}, {demand + 9, 4, demand + 5}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bp);
    // The template has to be filled first, since the answer carries no terms of its own. In the
    // answer, 3 is the dialog's answer event and 1 means yes.
    CoachFA_SetOfferTemplate(coach, c.bp, c.years);
    CoachFA_OfferAnswer(3, 1, nullptr);
    // Still 1 after the second pass: a new offer to the same coach replaces his entry instead of
    // adding one.
    ASSERT_EQ(CoachFA_GetOfferCount(), 1);
    EXPECT_EQ(CoachFA_GetOffer(0)->bp, c.bp);
    EXPECT_EQ(CoachFA_GetOffer(0)->years, c.years);
    EXPECT_EQ(h->roundOfferCount, 1);
    EXPECT_EQ(CoachFA_GetPendingOfferTotal(), c.bp);
    EXPECT_EQ(h->budget[user], budget - c.spent);
    EXPECT_EQ(I8(coach, COACH_NEGOTIATING), user);
    EXPECT_EQ(I8(coach, COACH_SALARY), c.bp);
    EXPECT_EQ(coach[COACH_CONTRACT_YEARS], c.years);
  }
  // A new round empties this round's offers; the list of all keeps them.
  h->autoRun = 0;
  CoachFA_RunRound();
  EXPECT_EQ(CoachFA_GetPendingOfferTotal(), 0);
  EXPECT_EQ(CoachFA_GetOfferCount(), 1);
}

TEST_F(CoachHiringTest, TheFilterCyclesThroughThePostsWithTheScoutOnlyWhenScouting) {
  // scouting, steps from F -> the letters passed
  const struct {
    // Forward from F the order is H, B, P, M, S and back to F. Without scouting S is skipped in
    // both directions, so the circle closes after five steps instead of six.
    int scouting;
    i32 direction;
    const char* letters;
  } cases[] = {{1, 1, "HBPMSF"}, {0, 1, "HBPMF"}, {1, -1, "SMPBHF"}, {0, -1, "MPBHF"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.letters);
    SetScouting(c.scouting);
    CoachFA_SetTypeFilter('F');
    std::string seen;
    for (size_t i = 0; i < std::strlen(c.letters); ++i) {
      // Steps before reading, so the starting F is not recorded first but appears as the last
      // letter, once the circle is complete.
      CoachFA_StepTypeFilter(c.direction);
      seen += FreeAgent_GetHiringCoachType();
    }
    EXPECT_EQ(seen, c.letters);
  }
}

TEST_F(CoachHiringTest, AutoRunRunsTheRemainingRoundsAndFillsEveryClubsStaff) {
  std::vector<std::string> lines;
  // The sink is a plain function pointer, so the lambda cannot capture `lines` and reaches it
  // through this static pointer instead.
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  Franchise_SetLogSink([](const char* line) { sink->push_back(line); });
  SetScouting(1);
  // Every club loses its pitching coach and its scout, the user's too.
  for (i32 t = 0; t < 30; ++t) {
    Staff_Release(Staff_GetTeamCoach(t, STAFF_PITCHING_COACH));
    Staff_Release(Staff_GetTeamCoach(t, STAFF_SCOUT));
  }
  CoachFA_Begin();
  // Set after the opening because the record does not exist before it. The single RunRound call
  // then goes through all the rounds.
  CoachFA_GetRecord()->autoRun = 1;
  CoachFA_RunRound();
  EXPECT_EQ(CoachFA_GetRecord()->round, COACH_HIRING_ROUNDS);
  // rfind with position 0 tests for a prefix, so this counts the lines that report a round.
  EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                          [](const std::string& l) { return l.rfind("franchise hire round=", 0) == 0; }),
            5);
  i32 hired = 0;
  for (const std::string& l : lines) hired += l.rfind("franchise hire coach=", 0) == 0;
  EXPECT_EQ(hired, CoachFA_GetRecord()->allHiredCount);
  EXPECT_EQ(CoachFA_GetRecord()->roundHiredCount, hired) << "auto-run keeps every round's hirings";
  EXPECT_GT(hired, 0);
  // Removed before `lines` goes out of scope; a later log line would otherwise write to a
  // destroyed vector.
  Franchise_SetLogSink(nullptr);
  // Nobody joined a club that had filled the post; the rest of the
  // vacancies are filled after the rounds.
  i32 posts[30][5] = {};
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    const u8* c = Staff_GetCoach(i);
    // The position in the string is the column of the post, H = 0 to S = 4. strchr also matches
    // the terminating zero, so a role byte of 0 would give column 5, past the row; the !*role test
    // below keeps it out.
    const char* role = std::strchr("HBPMS", c[COACH_ROLE]);
    if (I8(c, COACH_TEAM) < 0 || I8(c, COACH_TEAM) >= 30 || !role || !*role) continue;
    // Counts and checks in one step: a second coach in the same post of a club makes the count 2
    // and fails at once.
    EXPECT_EQ(++posts[I8(c, COACH_TEAM)][role - "HBPMS"], 1) << "club " << I8(c, COACH_TEAM) << " " << *role;
  }
  // The rounds may leave posts open, so completeness is checked only after this call.
  Staff_FillVacancies(1);
  for (i32 t = 0; t < 30; ++t) EXPECT_TRUE(Staff_IsStaffComplete(t)) << t;
}

TEST_F(CoachHiringTest, TheOneShotOfferIsJudgedAgainstTheDemand) {
  const i32 user = Franchise_GetUserTeam();
  u8* coach = FreeCoach('B');
  ASSERT_NE(coach, nullptr);
  CoachFA_OpenNegotiation(0);
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_ + 1);
  CoachFA_SetNegotiationCoach(coach);
  CoachNegotiationRecord* n = CoachFA_GetNegotiation();
  ASSERT_EQ(n->offerBP, Staff_GetSalaryDemand(coach));
  ASSERT_EQ(n->offerYears, Staff_GetYearsDemand(coach));
  // One byte longer than the name field, so the copy ends in a zero even when the name fills the
  // field. The name stands at the start of the coach's record.
  char name[COACH_NAME_SIZE + 1] = {};
  std::memcpy(name, coach, COACH_NAME_SIZE);
  // A low offer lowers his patience; below -10 he storms out.
  n->demand = 20;
  n->desiredYears = 3;
  n->offerBP = 12;
  n->offerYears = 3;
  // For a coach in negotiation this byte holds his patience, which starts here at 0.
  coach[COACH_NEXT_SALARY] = 0;
  Contract_CoachOfferAnswer(3, 1, nullptr);
  EXPECT_EQ(std::string(CoachFA_GetAnswerText()), std::string(name) + " rejects your offer!");
  // The answer takes off 8 plus a drawn 0 to 2, so patience lands between -8 and -10, which is not
  // yet below the limit.
  EXPECT_LE(I8(coach, COACH_NEXT_SALARY), -8) << "the shortfall and 0-2 more";
  EXPECT_GE(I8(coach, COACH_NEXT_SALARY), -10);
  // The same offer again takes off at least 8 more: from -8 to -16 or lower, past -10, so he
  // leaves.
  Contract_CoachOfferAnswer(3, 1, nullptr);
  EXPECT_EQ(std::string(CoachFA_GetAnswerText()), std::string(name) + " storms out of the negotiating room!");
  EXPECT_EQ(I8(coach, COACH_TEAM), -1);
  // An offer at the demand hires him and closes the record.
  n->offerBP = 20;
  Contract_CoachOfferAnswer(3, 1, nullptr);
  EXPECT_EQ(std::string(CoachFA_GetAnswerText()), std::string(name) + " accepts your offer!");
  EXPECT_EQ(I8(coach, COACH_TEAM), user);
  EXPECT_EQ(I8(coach, COACH_SALARY), 20);
  EXPECT_EQ(coach[COACH_CONTRACT_YEARS], 3);
  // The hiring clears the patience from this byte.
  EXPECT_EQ(I8(coach, COACH_NEXT_SALARY), 0);
  EXPECT_EQ(CoachFA_GetNegotiation(), nullptr);
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_);
}

TEST_F(CoachHiringTest, ReSigningAddsYearsAndNextYearsSalary) {
  const i32 user = Franchise_GetUserTeam();
  u8* coach = Staff_GetTeamCoach(user, STAFF_MANAGER);
  ASSERT_NE(coach, nullptr);
  // patience, years left -> refusal
  const struct {
    // The limits lie between neighbouring values: patience -11 is refused but -10 is not, and two
    // years left are refused but one is not.
    i32 patience, years;
    const char* refusal;
  } cases[] = {{-11, 1, " doesn't want to talk to you anymore!"},
               {0, 2, "You cannot re-sign coaches with more than one year remaining on their contracts."},
               {-10, 1, nullptr}};
  for (const auto& c : cases) {
    coach[COACH_NEXT_SALARY] = static_cast<u8>(c.patience);
    coach[COACH_CONTRACT_YEARS] = static_cast<u8>(c.years);
    const char* refusal = CoachFA_CheckResign(coach);
    if (!c.refusal) {
      EXPECT_EQ(refusal, nullptr);
    } else {
      ASSERT_NE(refusal, nullptr);
      // Searched for and not compared whole, because a refusal may have other text in front of
      // this part.
      EXPECT_NE(std::string(refusal).find(c.refusal), std::string::npos) << refusal;
    }
  }
  // The last case left the patience at -10, where any further loss would end the talks. The one
  // year it left on the contract is kept for the sum below.
  coach[COACH_NEXT_SALARY] = 0;
  // The argument 1 opens a re-signing, where the one-shot hiring above passes 0.
  CoachFA_OpenNegotiation(1);
  CoachFA_SetNegotiationCoach(coach);
  CoachNegotiationRecord* n = CoachFA_GetNegotiation();
  n->offerBP = n->demand + 1;
  n->offerYears = 2;
  Contract_CoachOfferAnswer(3, 1, nullptr);
  // The new years are added to the old: 1 left + 2 offered = 3.
  EXPECT_EQ(coach[COACH_CONTRACT_YEARS], 3);
  // On success the byte that held the patience takes the new salary, which applies from next year.
  // Reading `n` here is valid because a re-signing does not release the record.
  EXPECT_EQ(I8(coach, COACH_NEXT_SALARY), n->demand + 1);
  EXPECT_EQ(I8(coach, COACH_TEAM), user);
  EXPECT_NE(CoachFA_GetNegotiation(), nullptr) << "a re-signing keeps its record until back";
}

TEST_F(CoachHiringTest, HiringClampsSalaryAndYears) {
  u8* coach = FreeCoach('M');
  ASSERT_NE(coach, nullptr);
  // salary, years -> kept
  const struct {
    // Both fields have a floor of 1. The -3 is stored as 253 and must be read as signed to be
    // raised to 1; taken as unsigned it would pass for a large salary.
    i32 salary, years, salaryAfter, yearsAfter;
  } cases[] = {{0, 0, 1, 1}, {-3, 2, 1, 2}, {7, 4, 7, 4}};
  for (const auto& c : cases) {
    coach[COACH_SALARY] = static_cast<u8>(c.salary);
    coach[COACH_CONTRACT_YEARS] = static_cast<u8>(c.years);
    // Given a value other than 0 in each case, so the check below proves that hiring resets it.
    coach[COACH_SEASONS_FREE] = 3;
    CoachFA_HireCoach(coach, 11);
    EXPECT_EQ(I8(coach, COACH_TEAM), 11);
    EXPECT_EQ(I8(coach, COACH_SALARY), c.salaryAfter);
    EXPECT_EQ(coach[COACH_CONTRACT_YEARS], c.yearsAfter);
    EXPECT_EQ(coach[COACH_SEASONS_FREE], 0);
  }
}

}  // namespace

#include <memory>

#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "moviebuild/moviebuild.h"
#include "screens/listview.h"

namespace {

// The seven pages through their handler, the sample disc's dialogs
// answering.
class CoachHiringPages : public FranchiseWorld {
 protected:
  // Sets up what the handler reaches through globals: the dialog file, an empty dialog box and a
  // current screen. The memory marks are counted last, so nothing created here is taken for a
  // record left open.
  void SetUp() override {
    Create({}, 16, 3);
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("helpscreen.dlg.txt", CoachFixture_Read("../dialogs/helpscreen.dlg.txt"),
                                   &dialogBytes_, &error))
        << error;
    // A null result means the bind succeeded.
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    screen_ = std::make_unique<FlashScreen>();
    Screen_SetCurrent(screen_.get());
    marks_ = Mem_GetCurrentPool()->markDepth;
    // The sink cannot capture the fixture, so it finds lines_ through the static sLines, which
    // must point to this test's vector before anything is logged.
    Franchise_SetLogSink([](const char* line) { sLines->push_back(line); });
    sLines = &lines_;
  }
  void TearDown() override {
    Franchise_SetLogSink(nullptr);
    CoachFA_End();
    while (CoachFA_GetNegotiation()) CoachFA_CloseNegotiation();
    EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_);
    *Dialog_GetBox() = DialogBox{};
    // The dialog file and the screen belong to the fixture, so the globals must let go of them
    // before the members are destroyed.
    Dialog_InstallFiles(nullptr, nullptr);
    Screen_SetCurrent(nullptr);
    FranchiseWorld::TearDown();
  }
  // Calls the handler directly, without a running movie. An object of 0 stands for the menu
  // itself, as for a button press; field requests pass the field.
  static void* Send(u16 menu, u16 kind, u16 object = 0) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = menu;
    m.object = object ? object : menu;
    return CoachFA_MenuHandler(m);
  }
  static std::string Field(u16 menu, u16 field) {
    void* reply = Send(menu, SYM_stringDataRequest, field);
    // A missing reply becomes "(none)", so a failed comparison shows readable text instead of
    // crashing on null.
    const char* text = reply ? Screen_ReadTextReply(reply, nullptr) : nullptr;
    return text ? text : "(none)";
  }
  static std::string Text() {
    char text[256] = {};
    if (!DMV_GetDialogCallback()) return "(no dialog)";
    // Event 4 asks the open dialog's callback to write its text into the buffer; event 3, in
    // Answer, gives it the chosen button.
    DMV_GetDialogCallback()(4, 0, text);
    return text;
  }
  static void Answer(int value) {
    ASSERT_NE(DMV_GetDialogCallback(), nullptr);
    DMV_GetDialogCallback()(3, value, nullptr);
  }
  // The list row holding the coach (-1: not listed).
  static i32 RowOf(const u8* coach) {
    ListView_CountRows(0);
    for (i32 r = 0; r < 200; ++r) {
      // Put back to the top before each read, so that r counts from the first row of the whole
      // list.
      ListView_SetTopRow(0, 0);
      if (ListView_GetItem(0, r) == coach) return r;
    }
    return -1;
  }
  static inline std::vector<std::string>* sLines = nullptr;
  std::vector<std::string> lines_;
  std::unique_ptr<FlashScreen> screen_;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
  int marks_ = 0;
};

TEST_F(CoachHiringPages, AFilterAnOfferARoundAFiringAndAutoRunToTheEnd) {
  const u16 list = SYM_Franchise_OffSeasonHireCoaches_Menu;
  const i32 user = Franchise_GetUserTeam();
  Send(list, SYM_firstOfScreen);
  ASSERT_NE(CoachFA_GetRecord(), nullptr) << "a hiring begun";
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_ + 1);
  Send(list, SYM_startOfScreen);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 4u);
  EXPECT_EQ(Field(list, SYM_Day_Field), "Round 1");

  // Fire the user's manager from his own staff.
  u8* manager = Staff_GetTeamCoach(user, STAFF_MANAGER);
  ASSERT_NE(manager, nullptr);
  // The opening set the filter to 'F', which lists the user's own staff, so his manager has a row
  // here.
  ListView_SetCursorRow(0, RowOf(manager));
  Send(list, SYM_actionButton);
  EXPECT_EQ(Dialog_GetBox()->dialog, SYM_Franchise_FireCoaches);
  Answer(2);
  EXPECT_EQ(static_cast<i8>(manager[COACH_TEAM]), -1);
  // The log names the coach by his 16-bit signed id.
  EXPECT_NE(std::find(lines_.begin(), lines_.end(),
                      "franchise fire coach=" + std::to_string(static_cast<i16>(ReadLE16(manager + COACH_ID)))),
            lines_.end());

  // The managers: an offer to the first one.
  Send(list, SYM_rightTrigger);
  EXPECT_EQ(FreeAgent_GetHiringCoachType(), 'H');
  const u8* first = ListView_GetItem(0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first[COACH_ROLE], 'H');
  ListView_SetCursorRow(0, 0);
  Send(list, SYM_actionButton);
  EXPECT_EQ(Dialog_GetBox()->dialog, SYM_FreeAgentDraft_Dialog);
  Answer(0);  // Make An Offer
  const u16 offer = SYM_Franchise_FACoachesOffer_Menu;
  Send(offer, SYM_startOfScreen);
  char name[COACH_NAME_SIZE + 1] = {};
  std::memcpy(name, first, COACH_NAME_SIZE);
  EXPECT_EQ(Field(offer, SYM_PlayerName_Field), std::string(name) + " - Manager");
  // A reference into the live record, so it shows each change the buttons make. It must not be
  // used after the hiring ends.
  const CoachOffer& t = CoachFA_GetRecord()->offerTemplate;
  // The page opens with the demand times the coach's yearly factor, the fraction cut off, and not
  // with the bare demand.
  EXPECT_EQ(t.bp, static_cast<i32>(static_cast<f32>(Staff_GetSalaryDemand(first)) * Staff_GetYearlyFactor(first)));
  EXPECT_EQ(t.years, Staff_GetYearsDemand(first));
  const i32 bp = t.bp;
  Send(offer, SYM_rightButton);  // row 0: one BP more
  EXPECT_EQ(t.bp, bp + 1);
  // Gives the user plenty of points, so that the budget cannot stand in the way of the offer.
  CoachFA_GetRecord()->budget[user] = 500;
  Send(offer, SYM_advanceButton);
  EXPECT_NE(Text().find("Budget Points for"), std::string::npos) << Text();
  Answer(1);
  ASSERT_EQ(CoachFA_GetOfferCount(), 1);
  const u16 made = SYM_Franchise_CoachOffersMade;
  EXPECT_NE(Field(made, SYM_StatsDisp_Field).find("Pending"), std::string::npos);
  EXPECT_EQ(Field(made, SYM_statOfferedBU_field), " " + std::to_string(bp + 1));
  // Yes: the round runs; the hirings page follows.
  Send(made, SYM_advanceButton);
  EXPECT_EQ(Dialog_GetBox()->dialog, SYM_FreeAgentNegotiations_Dialog);
  Answer(1);
  EXPECT_EQ(CoachFA_GetRecord()->round, 1);
  const u16 log = SYM_Franchise_CoachSigningsLog_Menu;
  Send(log, SYM_firstOfScreen);
  ListView_CountRows(0);
  EXPECT_EQ(ListView_GetRowCount(0), CoachFA_GetRoundSigningCount());
  Send(log, SYM_advanceButton);
  // The same button on the hirings page goes back to the round list while rounds remain, and ends
  // the hiring after the last one, as checked at the end.
  ASSERT_NE(CoachFA_GetRecord(), nullptr) << "rounds remain";

  // Advance on the round list: yes runs the rest.
  Send(list, SYM_advanceButton);
  EXPECT_EQ(Dialog_GetBox()->dialog, SYM_Season_UserCoachDraftCheck_Menu);
  Answer(1);
  EXPECT_EQ(CoachFA_GetRecord()->round, COACH_HIRING_ROUNDS);
  // The opening had switched this off; running the rest automatically switches it on again.
  EXPECT_EQ(GMCareer_GetStaffAutoHire(), 1);
  Send(log, SYM_advanceButton);
  EXPECT_EQ(CoachFA_GetRecord(), nullptr) << "the hiring ended";
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_);
}

TEST_F(CoachHiringPages, TheStaffPageNeedsACompleteStaffToLeave) {
  const u16 staff = SYM_Franchise_HireCoaches_Menu;
  const i32 user = Franchise_GetUserTeam();
  Send(staff, SYM_firstOfScreen);
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_ + 1);
  Staff_Release(Staff_GetTeamCoach(user, STAFF_MINOR_MANAGER));
  // Back is refused while a post is vacant: a message appears and the page's record stays open.
  Send(staff, SYM_BackButton);
  EXPECT_EQ(Text(), "You must have a complete coaching staff before proceeding.");
  EXPECT_NE(CoachFA_GetNegotiation(), nullptr);
  // The vacant post: hire a new minor league manager.
  ListView_SetCursorRow(0, STAFF_MINOR_MANAGER);
  Send(staff, SYM_actionButton);
  EXPECT_EQ(Text(), "Hire a new minor league manager?");
  Answer(1);
  EXPECT_EQ(FreeAgent_GetHiringCoachType(), 'M');
  const u16 signing = SYM_Franchise_CoachSigning_Menu;
  Send(signing, SYM_firstOfScreen);
  // The signing page opens a second record on top of the staff page's, which is why TearDown
  // closes negotiations in a loop.
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_ + 2);
  u8* coach = const_cast<u8*>(ListView_GetItem(0, 0));
  ASSERT_NE(coach, nullptr);
  EXPECT_EQ(coach[COACH_ROLE], 'M');
  Send(signing, SYM_advanceButton);
  const u16 offer = SYM_Franchise_CoachesOffer_Menu;
  Send(offer, SYM_startOfScreen);
  const CoachNegotiationRecord* n = CoachFA_GetNegotiation();
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(Field(offer, SYM_StatsBotmA_Field), "\"I want a " + std::to_string(n->desiredYears) + " year contract at " +
                                                    std::to_string(n->demand) + " BP\"");
  // The offer is left as the page filled it in, at his demand, so the yes below is accepted
  // without any draw of patience.
  Send(offer, SYM_advanceButton);
  Answer(1);
  EXPECT_EQ(static_cast<i8>(coach[COACH_TEAM]), user) << "hired at his demand";
  // The hire releases just the upper record; the staff page's own stays open until Back succeeds.
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_ + 1) << "the hire's record released";
  Send(staff, SYM_BackButton);
  EXPECT_EQ(CoachFA_GetNegotiation(), nullptr);
  EXPECT_EQ(Mem_GetCurrentPool()->markDepth, marks_);
}

}  // namespace
