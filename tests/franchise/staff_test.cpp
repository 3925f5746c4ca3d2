// The coach table on the generator's fixture: loading, queries, sorts,
// demands and values, and the coaches' effects and staffing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "base/rand.h"
#include "coach_fixture.h"
#include "franchise/career.h"
#include "frontend/pregame.h"

namespace {

// Runs each test on a freshly loaded coach table with zeroed pregame and career records. The
// career record is not attached here, so a test is outside franchise mode until it calls
// Franchise().
class StaffTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(CoachFixture_Load(), 1);
    pregame_.assign(PREGAME_SIZE, 0);
    career_.assign(GMCAREER_RECORD_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
  }
  void TearDown() override {
    // The career and pregame code hold pointers into this fixture's vectors, so both are detached
    // before the vectors are destroyed.
    GMCareer_Detach();
    Pregame_SetRecord(nullptr);
    CoachDB_Clear();
  }
  // Franchise mode with the user's club and the two staff options.
  void Franchise(i32 userTeam, u8 coaching, u8 scouting) {
    pregame_[PREGAME_OFFSET_GAME_MODE] = GAME_MODE_FRANCHISE;
    WriteLE32(career_.data() + GMC_USER_TEAM, static_cast<u32>(userTeam));
    WriteLE16(career_.data() + GMC_YEAR, 2004);
    career_[GMC_OPTIONS + FOPT_COACHING] = coaching;
    career_[GMC_OPTIONS + FOPT_SCOUTING] = scouting;
    // Attaching keeps a pointer and makes no copy: tests change the year in career_ later and the
    // staff code sees it. Calling Franchise() again in the same test just rewrites the fields.
    GMCareer_Attach(career_.data());
  }
  // Returns one static record that each call clears and fills anew, so a coach from an earlier
  // call turns into the new one. Use one at a time.
  static u8* Coach(char role, i32 pitching, i32 batting) {
    static u8 c[COACH_RECORD_SIZE];
    std::memset(c, 0, sizeof c);
    c[COACH_ROLE] = static_cast<u8>(role);
    c[COACH_PITCHING] = static_cast<u8>(pitching);
    c[COACH_BATTING] = static_cast<u8>(batting);
    return c;
  }
  std::vector<u8> pregame_, career_;
};

TEST_F(StaffTest, TheSampleTableHoldsAWholeStaffAtEveryClub) {
  // 30 clubs with 5 posts make 150 coaches; the other 60 are free, with team -1.
  ASSERT_EQ(Staff_GetCoachCount(), 210);
  EXPECT_EQ(CoachFixture_Image().size(), 13452u);
  std::set<i32> ids;
  i32 posts[30][5] = {};
  for (i32 i = 0; i < 210; ++i) {
    const u8* c = Staff_GetCoach(i);
    SCOPED_TRACE("row " + std::to_string(i));
    // insert() reports false in second for an id that is already in the set, so a duplicate fails
    // on its own row.
    EXPECT_TRUE(ids.insert(static_cast<i16>(ReadLE16(c + COACH_ID))).second) << "id unique";
    const char* role = std::strchr("HBPMS", c[COACH_ROLE]);
    // strchr also finds the terminator when asked for a zero byte, so *role must be tested too, or
    // a zero role letter would pass.
    ASSERT_TRUE(role && *role) << "letter";
    EXPECT_NE(std::memchr(c, 0, COACH_NAME_SIZE), nullptr) << "name ended within 18 bytes";
    // The team is a signed byte: read as unsigned, a free coach's -1 would be 255 and fail the
    // range check.
    const i32 team = static_cast<i8>(c[COACH_TEAM]);
    ASSERT_TRUE(team == -1 || (team >= 0 && team < 30)) << team;
    if (team >= 0) ++posts[team][role - "HBPMS"];
    EXPECT_EQ(static_cast<i8>(c[COACH_SALARY]), Staff_GetSalaryDemand(c));
  }
  // Exactly one per post: a count of 0 would be a vacancy and 2 a coach too many for that club.
  for (i32 t = 0; t < 30; ++t)
    for (i32 r = 0; r < 5; ++r) EXPECT_EQ(posts[t][r], 1) << "club " << t << " role " << r;
}

TEST_F(StaffTest, ARefusedTableLeavesNoCoaches) {
  std::vector<u8> image = CoachFixture_Image();
  // fault -> refused
  const struct { const char* what; u32 size, count; } cases[] = {
      {"short of its header", 8, 210}, {"short of its coaches", 13451, 210}, {"more than the block holds", 13452, 254}};
  for (const auto& c : cases) {
    // The count is written for each case, since the image is shared. 13451 is one byte short of
    // the full 13452, and the last case has the full size but claims 254 coaches.
    WriteLE32(image.data() + COACHDB_COUNT_WORD, c.count);
    EXPECT_EQ(CoachDB_LoadFromMemory(image.data(), c.size), 0) << c.what;
    // SetUp had loaded a good table, so the first case also shows that a refused load drops the
    // coaches already there.
    EXPECT_EQ(Staff_GetCoachCount(), 0) << c.what;
    EXPECT_EQ(Staff_GetTeamCoach(0, STAFF_MANAGER), nullptr) << c.what;
  }
}

TEST_F(StaffTest, QueriesByRoleTeamAndIdWithSkips) {
  // A query is a list of field and value pairs ended by {0, 0}, and a coach must meet all of them.
  // Field 373 is the role letter, 374 the team and 380 the id. The QUERY_ANY pair must not narrow
  // the result.
  const StatQuery pitchingCoaches[] = {{373, 'P'}, {374, -1}, {QUERY_ANY, 7}, {0, 0}};
  i32 n = 0;
  // Passing nullptr starts the search and passing the last match goes on behind it; the third
  // argument is the number of matches to skip.
  for (const u8* c = Staff_NextMatch(nullptr, pitchingCoaches, 0); c; c = Staff_NextMatch(c, pitchingCoaches, 0)) {
    EXPECT_EQ(c[COACH_ROLE], 'P');
    EXPECT_EQ(static_cast<i8>(c[COACH_TEAM]), -1);
    ++n;
  }
  EXPECT_EQ(n, 12);
  const u8* third = Staff_NextMatch(nullptr, pitchingCoaches, 2);
  const u8* first = Staff_NextMatch(nullptr, pitchingCoaches, 0);
  // Skipping two matches must land on the same coach as stepping twice from the first.
  EXPECT_EQ(third, Staff_NextMatch(Staff_NextMatch(first, pitchingCoaches, 0), pitchingCoaches, 0));
  const StatQuery byId[] = {{380, 77}, {0, 0}};
  EXPECT_EQ(Staff_NextMatch(nullptr, byId, 0), Staff_FindCoachById(77));
  EXPECT_EQ(static_cast<i16>(ReadLE16(Staff_FindCoachById(77) + COACH_ID)), 77);
  // Ids are unique, so after skipping the one match there is nothing left.
  EXPECT_EQ(Staff_NextMatch(nullptr, byId, 1), nullptr);
  EXPECT_EQ(Staff_FindCoachById(999), nullptr);
}

TEST_F(StaffTest, AClubWithoutAScoutHasNone) {
  u8* scout = Staff_GetTeamCoach(5, STAFF_SCOUT);
  ASSERT_NE(scout, nullptr);
  EXPECT_EQ(scout[COACH_ROLE], 'S');
  // The lookup reads the live row, so writing the team byte is enough to take the scout from the
  // club.
  scout[COACH_TEAM] = static_cast<u8>(-1);
  EXPECT_EQ(Staff_GetTeamCoach(5, STAFF_SCOUT), nullptr);
  // The inner call returns nullptr here, and the bonus of no scout must read as 0.
  EXPECT_EQ(Staff_GetScoutBonusA(Staff_GetTeamCoach(5, STAFF_SCOUT)), 0);
  scout[COACH_TEAM] = 77;  // outside -3..29: no club
  const StatQuery team77[] = {{374, 77}, {0, 0}};
  EXPECT_EQ(Staff_NextMatch(nullptr, team77, 0), nullptr);
}

TEST_F(StaffTest, SortsLargestFirstThenSmallestFirstReverseUpToTies) {
  Staff_SortByField(378);
  std::vector<i32> down, up;
  // The field's values are collected and not the coaches, so coaches with equal values may stand
  // in either order without failing the comparison.
  for (i32 s = 0; s < 210; ++s) down.push_back(Staff_GetField(Staff_GetSortedCoach(s), 378));
  Staff_SortByFieldAscending(378);
  for (i32 s = 0; s < 210; ++s) up.push_back(Staff_GetField(Staff_GetSortedCoach(s), 378));
  // Sorted when read backwards means largest first.
  EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
  EXPECT_EQ(std::vector<i32>(down.rbegin(), down.rend()), up);
  EXPECT_EQ(Staff_GetLastSortField(), 378);
  // A name or letter sort leaves the order.
  std::vector<const u8*> before;
  // Pointers this time, so that even a swap of two coaches with equal values would be noticed.
  for (i32 s = 0; s < 210; ++s) before.push_back(Staff_GetSortedCoach(s));
  Staff_SortByField(372);
  Staff_SortByFieldAscending(373);
  for (i32 s = 0; s < 210; ++s) EXPECT_EQ(Staff_GetSortedCoach(s), before[static_cast<size_t>(s)]);
}

TEST_F(StaffTest, DemandsAndValueByRole) {
  // role, pitching, batting -> salary demand, value
  const struct { char role; i32 pitching, batting, demand, value; } cases[] = {
      {'H', 45, 52, 9, 48}, {'S', 45, 52, 6, 48}, {'M', 45, 52, 4, 48},
      {'B', 45, 52, 9, 52}, {'P', 45, 52, 9, 45}, {'H', 0, 0, 1, 0}, {'X', 45, 52, 9, 0},
  };
  // H, S and M take the mean as their value, (45 + 52) / 2 = 48.5 cut to 48, while B takes batting
  // and P pitching. The demand does not follow that value: B and P both ask 9 with values of 52
  // and 45. It is at least 1 for a manager with no skill, and an unknown letter still has a demand
  // but a value of 0.
  for (const auto& c : cases) {
    const u8* coach = Coach(c.role, c.pitching, c.batting);
    EXPECT_EQ(Staff_GetSalaryDemand(coach), c.demand) << c.role;
    EXPECT_EQ(Staff_GetValue(coach), c.value) << c.role;
  }
  EXPECT_STREQ(Staff_GetRoleName(Coach('M', 0, 0)), "Minor League Manager");
  EXPECT_EQ(Staff_GetRoleName(Coach('X', 0, 0)), nullptr);
}

TEST_F(StaffTest, YearsDemandAndYearlyFactorFromTheNameAndYear) {
  // The first name byte and the year make the sum: years = sum mod 5 + 1,
  // factor = (100 + sum mod 31) / 100.
  Franchise(0, 1, 1);
  const struct { i8 nameByte; i16 year; } inputs[] = {{0, 2004}, {1, 2004}, {-120, 2004}, {10, 2010}, {-128, 2005}};
  for (const auto& in : inputs) {
    // Written straight into the attached record, so the next calls use this year.
    WriteLE16(career_.data() + GMC_YEAR, static_cast<u16>(in.year));
    u8* c = Coach('H', 50, 50);
    c[0] = static_cast<u8>(in.nameByte);
    // The name byte counts as signed: -120 in 2004 gives 1884, so 1884 % 5 + 1 = 5 years and a
    // factor of 1.24. Read as unsigned 136 it would give 2140 and 1 year.
    const i32 sum = in.year + in.nameByte;
    EXPECT_EQ(Staff_GetYearsDemand(c), sum % 5 + 1) << sum;
    EXPECT_FLOAT_EQ(Staff_GetYearlyFactor(c), static_cast<f32>(100 + sum % 31) / 100.0f) << sum;
  }
}

TEST_F(StaffTest, StaffCompleteByTheTwoOptions) {
  Staff_GetTeamCoach(4, STAFF_SCOUT)[COACH_TEAM] = static_cast<u8>(-1);  // club 4 lacks a scout
  Staff_GetTeamCoach(6, STAFF_MANAGER)[COACH_TEAM] = static_cast<u8>(-1);  // club 6 a manager
  // coaching, scouting -> club 4, club 6, club 7
  const struct { u8 coaching, scouting; int four, six, seven; } cases[] = {
      {1, 1, 0, 0, 1}, {1, 0, 1, 0, 1}, {0, 1, 0, 1, 1}, {0, 0, 1, 1, 1}};
  // Each option guards its own posts. Club 4 fails when scouting is on, club 6 when coaching is
  // on, and club 7 with its full staff passes in all four cases.
  for (const auto& c : cases) {
    Franchise(0, c.coaching, c.scouting);
    // The int{} makes the option print as a number; a u8 would go out as a character.
    EXPECT_EQ(Staff_IsStaffComplete(4), c.four) << int{c.coaching} << int{c.scouting};
    EXPECT_EQ(Staff_IsStaffComplete(6), c.six) << int{c.coaching} << int{c.scouting};
    EXPECT_EQ(Staff_IsStaffComplete(7), c.seven) << int{c.coaching} << int{c.scouting};
  }
}

TEST_F(StaffTest, ReplacementManagerIsTheBestFreeOneWithinTheBudget) {
  // Pointers into the live table in row order, so changes made through them are seen by the search
  // and free.back() is the last free manager of the table.
  std::vector<u8*> free;
  for (i32 i = 0; i < 210; ++i)
    if (Staff_GetCoach(i)[COACH_ROLE] == 'H' && static_cast<i8>(Staff_GetCoach(i)[COACH_TEAM]) == -1)
      free.push_back(Staff_GetCoach(i));
  ASSERT_EQ(free.size(), 12u);
  for (u8* c : free) c[COACH_PITCHING] = c[COACH_BATTING] = 40;  // all value 40, demand 8
  // Outside franchise mode the budget is 999: a later coach wins ties.
  EXPECT_EQ(Staff_FindReplacementManager(Staff_GetTeamCoach(0, STAFF_MANAGER)), free.back());
  // His value becomes (60 + 40) / 2 = 50 against 40 for the others, so he wins although later rows
  // follow him.
  free[3][COACH_PITCHING] = 60;
  EXPECT_EQ(Staff_FindReplacementManager(nullptr), free[3]);
  // A value of 0 qualifies; none when no free manager is left.
  for (u8* c : free) c[COACH_PITCHING] = c[COACH_BATTING] = 0;
  EXPECT_EQ(Staff_FindReplacementManager(nullptr), free.back());
  // A coach at -3 belongs to no club but is not free either: the search must pass him over.
  for (u8* c : free) c[COACH_TEAM] = static_cast<u8>(-3);
  EXPECT_EQ(Staff_FindReplacementManager(nullptr), nullptr);
}

TEST_F(StaffTest, AssigningToTheUsersClubFillsHisRoleSlot) {
  Franchise(9, 1, 1);
  u8* free = nullptr;
  // The !free condition ends the loop at the first free pitching coach.
  for (i32 i = 0; i < 210 && !free; ++i)
    if (Staff_GetCoach(i)[COACH_ROLE] == 'P' && static_cast<i8>(Staff_GetCoach(i)[COACH_TEAM]) == -1) free = Staff_GetCoach(i);
  ASSERT_NE(free, nullptr);
  Staff_AssignToTeam(free, 3);
  EXPECT_EQ(static_cast<i8>(free[COACH_TEAM]), 3);
  // Joining club 3 changes the coach's team but not the role slot, which belongs to the user's
  // club 9.
  EXPECT_EQ(Staff_GetRoleInfo(STAFF_PITCHING_COACH)->coach, nullptr);
  Staff_AssignToTeam(free, 9);
  EXPECT_EQ(Staff_GetRoleInfo(STAFF_PITCHING_COACH)->coach, free);
}

// ---- Effects ----

TEST_F(StaffTest, TargetsOfTheAttributes) {
  // role, attribute byte, value, pitching, batting -> target
  const struct { char role; u32 at; i32 a, pitching, batting, target; } cases[] = {
      {'H', 27, 100, 60, 40, 15}, {'H', 27, 100, 30, 20, 10}, {'H', 28, 0, 60, 40, -5},
      {'B', 30, 50, 0, 50, 3},    {'B', 30, 50, 0, 12, 1},    {'P', 36, 20, 90, 0, -1},
      {'P', 33, 100, 50, 0, 15},  {'S', 39, 100, 0, 0, 15},   {'S', 42, 20, 0, 0, -1},
      {'M', 27, 100, 60, 40, 0},  // another role
  };
  // At attribute 100 a manager with a mean skill of 50 has a target of 15 and one with 25 a target
  // of 10. A low attribute turns the target negative: 0 gives -5 and 20 gives -1 in these cases.
  for (const auto& c : cases) {
    u8* coach = Coach(c.role, c.pitching, c.batting);
    coach[c.at] = static_cast<u8>(c.a);
    i32 got = 0;
    // The byte offset picks the getter and becomes an attribute number from 1: manager bytes start
    // at 27, batting at 30, pitching at 33 and scout at 39. Byte 36 is therefore pitching
    // attribute 4.
    if (c.at <= 29) got = Staff_GetManagerTarget(coach, static_cast<i32>(c.at) - 26);
    else if (c.at <= 32) got = Staff_GetBattingTarget(coach, static_cast<i32>(c.at) - 29);
    else if (c.at <= 36) got = Staff_GetPitchingTarget(coach, static_cast<i32>(c.at) - 32);
    else got = Staff_GetScoutTarget(coach, static_cast<i32>(c.at) - 38);
    EXPECT_EQ(got, c.target) << c.role << " byte " << c.at << " = " << c.a;
  }
}

TEST_F(StaffTest, ManagerFactorAddsInDouble) {
  u8* m = Coach('H', 0, 0);
  // The factor is 0.95 + 0.2 * skill / 100, so skill 25 gives 0.95 + 0.05 = 1.
  const struct { i32 skill; f32 factor; } cases[] = {{0, 0.95f}, {100, 1.15f}, {25, 1.0f}};
  for (const auto& c : cases) {
    m[COACH_MANAGER_SKILL] = static_cast<u8>(c.skill);
    EXPECT_FLOAT_EQ(Staff_GetManagerEffectFactor(m), c.factor) << c.skill;
  }
  // Anyone but a manager has the neutral factor 1. This call also overwrites the record m points
  // to, which is why m is built again below.
  EXPECT_EQ(Staff_GetManagerEffectFactor(Coach('B', 0, 0)), 1.0f);
  EXPECT_EQ(Staff_GetManagerEffectFactor(Staff_GetBlankCoach()), 1.0f);
  // Against the single-precision sum: never more than one last bit apart.
  m = Coach('H', 0, 0);
  i32 differ = 0;
  for (i32 s = 0; s <= 100; ++s) {
    m[COACH_MANAGER_SKILL] = static_cast<u8>(s);
    const f32 single = 0.95f + 0.2f * static_cast<f32>(s) / 100.0f;
    const f32 got = Staff_GetManagerEffectFactor(m);
    // nextafter gives the next float above single, so the difference is one last bit at that size.
    EXPECT_LE(std::fabs(got - single), std::nextafter(single, 2.0f) - single) << s;
    differ += got != single;
  }
  // The number of differing skills goes into the test report for information; it does not decide
  // whether the test passes.
  RecordProperty("skills_differing_from_single", differ);
}

TEST_F(StaffTest, StepRule) {
  // current, target -> next
  const struct { i32 c, t, next; } cases[] = {{0, 0, 0}, {0, 1, 1}, {0, -1, -1}, {0, 2, 1}, {0, 9, 1}, {5, 3, 4}, {5, -9, 4}};
  // The step is one point whatever the distance, 0 toward 9 giving 1 and 5 toward -9 giving 4, and
  // a value at its target stays put.
  for (const auto& c : cases) EXPECT_EQ(Staff_StepToward(c.c, c.t), c.next) << c.c << " -> " << c.t;
}

TEST_F(StaffTest, OnlyTheUsersCoachesStepAndFallOnePointAnUpdate) {
  Franchise(2, 1, 1);
  u8* mine = Staff_GetTeamCoach(2, STAFF_MANAGER);
  u8* theirs = Staff_GetTeamCoach(3, STAFF_MANAGER);
  for (u8* c : {mine, theirs}) {
    c[27] = 0;    // target -5
    c[28] = 100;  // target above 0
    c[COACH_MANAGER_BONUS_A] = 3;
    c[COACH_MANAGER_BONUS_B] = 0;
  }
  // One update moves A from 3 to 2 and B from 0 to 1, while the other club's manager keeps his 3
  // although his attributes are the same.
  Staff_UpdateAfterGame();
  EXPECT_EQ(Staff_GetManagerBonusA(mine), 2);
  EXPECT_EQ(Staff_GetManagerBonusB(mine), 1);
  EXPECT_EQ(Staff_GetManagerBonusA(theirs), 3);
  // A needs 8 updates from 3 to -5, so 20 more also show that it stops at its target. B is
  // compared with the computed target, because that depends on the skills this coach has in the
  // sample table.
  for (int i = 0; i < 20; ++i) Staff_UpdateAfterGame();
  EXPECT_EQ(Staff_GetManagerBonusA(mine), -5);
  EXPECT_EQ(Staff_GetManagerBonusB(mine), Staff_GetManagerTargetB(mine));
}

TEST_F(StaffTest, VacanciesTakeTheFirstFreeCoachInSortOrder) {
  Franchise(0, 1, 0);
  // A fixed seed makes the run repeatable. The length of a new contract may still be 2 or 3 years,
  // so the check below takes both.
  Rand_Seed(&gRandSecond, 5);
  // -3 and not -1: a displaced coach left free could be the very one hired back.
  Staff_GetTeamCoach(7, STAFF_BATTING_COACH)[COACH_TEAM] = static_cast<u8>(-3);
  Staff_GetTeamCoach(0, STAFF_BATTING_COACH)[COACH_TEAM] = static_cast<u8>(-3);
  Staff_SortByFieldAscending(375);
  const StatQuery freeBatting[] = {{373, 'B'}, {374, -1}, {0, 0}};
  // Looked up after the sort, because the search follows the sort order, and before the filling,
  // because a hired coach no longer matches the query.
  u8* first = Staff_NextMatch(nullptr, freeBatting, 0);
  Staff_FillVacancies(0);
  EXPECT_EQ(Staff_GetTeamCoach(7, STAFF_BATTING_COACH), first);
  EXPECT_EQ(Staff_GetTeamCoach(0, STAFF_BATTING_COACH), nullptr) << "the user's club is left";
  const i32 years = first[COACH_CONTRACT_YEARS];
  EXPECT_TRUE(years == 2 || years == 3) << years;
  EXPECT_EQ(static_cast<i8>(first[COACH_SALARY]), Staff_GetSalaryDemand(first));
  // None free: the post stays vacant.
  for (u8* c = Staff_NextMatch(nullptr, freeBatting, 0); c; c = Staff_NextMatch(nullptr, freeBatting, 0))
    c[COACH_TEAM] = static_cast<u8>(-3);
  // All free batting coaches are now at -3, so there is no candidate and club 0 must stay without
  // one.
  Staff_FillVacancies(1);
  EXPECT_EQ(Staff_GetTeamCoach(0, STAFF_BATTING_COACH), nullptr);
}

TEST_F(StaffTest, CategoryTablesForEveryRole) {
  u8 c[COACH_RECORD_SIZE] = {};
  // A different value in each byte lets a wrong offset show in the result.
  for (u32 b = 43; b <= 56; ++b) c[b] = static_cast<u8>(b - 40);  // C43 = 3 ... C56 = 16
  const struct { char letter; i32 role; std::vector<i32> current; } cases[] = {
      {'H', STAFF_MANAGER, {3, 3, 3, 4, 4, 4, 5}},
      {'B', STAFF_BATTING_COACH, {3, 3, 3, 1, 6}},      // 6/2, 13/4, 7/2, 7/4, 24/4
      {'P', STAFF_PITCHING_COACH, {9, 10, 10, 10, 12}},  // (63+22+10)/10, (11+90)/10, (27+44+30)/10, (27+77)/10
      {'M', STAFF_MINOR_MANAGER, {}},
      {'S', STAFF_SCOUT, {13, 14, 15, 16}},
  };
  // The manager's seven entries repeat bytes 43, 44 and 45 (3, 4 and 5), the scout's four are
  // bytes 53 to 56 as they stand, and the other sums are whole-number divisions: 13 / 4 gives 3.
  for (const auto& k : cases) {
    c[COACH_ROLE] = static_cast<u8>(k.letter);
    const StaffCategoryFn* row = Staff_GetCurrentCategories(k.role);
    const StaffCategoryFn* targets = Staff_GetTargetCategories(k.role);
    std::vector<i32> got;
    // A row ends at its first null entry or, when full, after STAFF_CATEGORY_SLOTS; both limits
    // are needed to stay inside it. The minor league manager's row is empty.
    for (i32 i = 0; i < STAFF_CATEGORY_SLOTS && row[i]; ++i) got.push_back(row[i](c));
    EXPECT_EQ(got, k.current) << k.letter;
    i32 n = 0;
    while (n < STAFF_CATEGORY_SLOTS && targets[n]) ++n;
    // Current values and targets must have the same number of entries, so that they can be paired
    // slot by slot.
    EXPECT_EQ(n, static_cast<i32>(k.current.size())) << k.letter;
    // Another role's coach reads 0 in every entry.
    c[COACH_ROLE] = 'X';
    for (i32 i = 0; i < n; ++i) EXPECT_EQ(row[i](c), 0) << k.letter;
  }
}

}  // namespace

namespace {

// The committed seeds of the fuzz targets "coachdb" (the sample table) and
// "careerrecord" (a first-season record); VARDLE_WRITE_SEEDS=1 rewrites them.
TEST(FranchiseSeeds, CommittedFuzzSeedsAreTheGeneratorsOwn) {
  // All zero apart from the year, the user's club and the two staff options, so the seed comes out
  // the same on each run.
  std::vector<u8> career(GMCAREER_RECORD_SIZE, 0);
  WriteLE16(career.data() + GMC_YEAR, 2004);
  WriteLE32(career.data() + GMC_USER_TEAM, 7);
  career[GMC_OPTIONS + FOPT_COACHING] = 1;
  career[GMC_OPTIONS + FOPT_SCOUTING] = 1;
  const std::pair<std::string, std::vector<u8>> seeds[] = {
      {"coachdb/sample_table", CoachFixture_Image()}, {"careerrecord/first_season", career}};
  // It is enough that the variable is set; its value is not looked at.
  const bool write = std::getenv("VARDLE_WRITE_SEEDS") != nullptr;
  for (const auto& [name, bytes] : seeds) {
    const std::string path = std::string(VARDLE_SOURCE_DIR) + "/fuzz/corpus/" + name;
    if (write) {
      // Binary mode keeps the bytes as they are on systems that translate line ends in text files.
      std::ofstream out(path, std::ios::binary);
      out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // The file is read back even after writing, so a failed write shows as a mismatch. A missing
    // file reads as no bytes and fails in the same way.
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    const std::vector<u8> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(stored, bytes) << name;
  }
}

}  // namespace
