// The owner's goals: creation by kind and personality, the player tests,
// the texts, the checks with their rewards and penalties, the mood and the
// owner's messages.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "../../tools/franchisebuild/franchisegen.h"
#include "../../tools/moviebuild/moviebuild.h"
#include "base/rand.h"
#include "franchise/autopilot.h"
#include "franchise/franchise_log.h"
#include "franchise/owner.h"
#include "franchise/owner_goals.h"
#include "franchise/payroll.h"
#include "franchise/spending_limit.h"
#include "frontend/dialog.h"
#include "league/career.h"
#include "money_fixture.h"
#include "save/stickyram.h"
#include "season/season_record.h"
#include "skyfs_disc.h"

namespace goals_test {

// Must equal the club number that MoneyTest::SetUp writes to GMC_USER_TEAM, because the tests set
// this club's cash, record and owner and expect the career code to act on them.
constexpr i32 USER = 5;
// Global because the log sink is a plain function pointer and cannot carry a fixture. SetUp clears
// it so that no line of an earlier test is counted.
std::vector<std::string> sLog;
void KeepLine(const char* line) { sLog.push_back(line); }

// A message file with zeros only: the record count, which MoodAndMessages patches at offset 8, is
// 0. Twelve bytes is also the part before the records in the size check of the last test.
constexpr u8 kNoMessages[12] = {};

// Moves the career of MoneyTest into the persistent image, gives each club an owner, installs a
// one-choice dialog and captures the franchise log. A test fills table_, calls Load, makes goals
// with Create (seeded, through the real generator) or Plain (a blank goal with a fixed due date),
// and then reads the goal's fields, the career's counters, the dialog box or sLog.
class OwnerGoalTest : public MoneyTest {
 public:
  void SetUp() override {
    MoneyTest::SetUp();
    // MoneyTest::SetUp attached its own record_. That one is detached before the copy in the
    // persistent image is attached at the end of the move.
    GMCareer_Detach();
    // The career lies in the persistent image, where the goals' references
    // point.
    career_ = StickyRam_GetGameModeRam();
    std::memcpy(career_, record_.data(), GMCAREER_RECORD_SIZE);
    // MoneyTest switches the career part off with a 1 here. The goals, the GM's score and salary
    // and the owner's mood are tested with it on.
    career_[GMC_OPTIONS + FOPT_CAREER_OFF] = 0;
    GMCareer_Attach(career_);
    // Gives owner record t the team number t for the 30 clubs, so that Owner_GetRecord(USER)
    // belongs to the user's club.
    for (i32 t = 0; t < 30; ++t) WriteLE32(Owner_GetRecord(t) + OWNER_TEAM, static_cast<u32>(t));
    // The prompts need one dialog only, with a single OK choice. The tests never answer it; they
    // look at the open box and its callback, or reset the box.
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("goals.dlg.txt", "dialog Season_Custom_Dialog dialog_choice\n  F\n  Z \"OK\"\nend\n",
                                   &dialogBytes_, &error))
        << error;
    // The bytes and the bound file are members of the fixture, so they outlive the installed
    // pointer, which TearDown takes out again.
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    // The sink is installed after this, so lines logged by the set-up itself do not reach the
    // test.
    sLog.clear();
    Franchise_SetLogSink(KeepLine);
    GMMessage_SetMemoryFile(kNoMessages, sizeof kNoMessages);  // no disc here
  }
  void TearDown() override {
    // The sink, the message file and the dialogs are global state pointing into this test. They
    // are taken out before the base class detaches the career and the fixture's members are
    // destroyed.
    Franchise_SetLogSink(nullptr);
    GMMessage_SetMemoryFile(nullptr, 0);
    Dialog_InstallFiles(nullptr, nullptr);
    *Dialog_GetBox() = DialogBox{};
    MoneyTest::TearDown();
  }
  static u8* Owner() { return Owner_GetRecord(USER); }
  static void Personality(i32 p) { Owner()[OWNER_PERSONALITY] = static_cast<u8>(p); }
  // An open dialog is a box with a record. Assigning an empty DialogBox therefore closes it
  // without running its callback.
  static bool DialogOpen() { return Dialog_GetBox()->record != nullptr; }
  static void CloseDialog() { *Dialog_GetBox() = DialogBox{}; }
  // Reads the stored little-endian word as signed, since withdrawals, score losses and limit
  // changes are negative.
  static i32 W(const u8* g, u32 at) { return static_cast<i32>(ReadLE32(g + at)); }
  static void SetW(u8* g, u32 at, i32 v) { WriteLE32(g + at, static_cast<u32>(v)); }
  // The career profit is a float of its own, apart from the bank in TR_CASH. RewardsOfAProfitGoal
  // relies on the two moving independently.
  static f32 Profit() { return ReadLEF32(Team(USER) + TR_CASH_2); }
  static void SetProfit(f32 v) { WriteLEF32(Team(USER) + TR_CASH_2, v); }
  // Goal slot s created with the generator seeded.
  u8* Create(i32 slot, i32 kind, u32 seed) {
    // Reseeding before each creation makes a goal depend on its seed alone and not on how many
    // draws earlier goals took.
    Rand_Seed(&gRandSecond, seed);
    OwnerGoal_Create(slot, Owner(), kind);
    return OwnerGoal_GetSlot(slot);
  }
  // A plain goal of a kind in a slot, active, of the user's owner.
  u8* Plain(i32 slot, i32 kind) {
    u8* g = OwnerGoal_GetSlot(slot);
    // Clears the outcome fields and flags of whatever goal was in the slot before, so a test sees
    // only what it sets itself.
    std::memset(g, 0, OWNER_GOAL_SIZE);
    g[OG_KIND] = static_cast<u8>(kind);
    SetW(g, OG_ACTIVE, 1);
    // The owner is stored as a reference that has to resolve: DamagedGoalsAndFullSlots shows that
    // a goal with a bad one is not active.
    SetW(g, OG_OWNER, static_cast<i32>(OwnerGoal_OwnerRef(Owner())));
    // Months count from zero: the log prints month 10 as 11, so this due date is November 1, 2004.
    SetW(g, OG_DUE_MONTH, 10);
    SetW(g, OG_DUE_DAY, 1);
    SetW(g, OG_DUE_YEAR, 2004);
    return g;
  }
  // Sets month and day only and leaves the year alone. A goal is made overdue either by a later
  // day here or by giving it the due year 2003.
  void Today(i32 month, i32 day) {
    u8* today = career_ + SEASON_TODAY;
    today[DATE_MONTH] = static_cast<u8>(month);
    today[DATE_DAY] = static_cast<u8>(day);
  }
  PlayerTable table_;
  u8* career_ = nullptr;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

// Profit goals: the level by personality (a Fan never 5), percent 5-15,
// the target from the payroll, the due year by level.
TEST_F(OwnerGoalTest, ProfitGoalsByPersonality) {
  // One player with a salary of 400 makes up the whole payroll, which keeps the expected targets
  // easy to compute.
  Paid(table_, 1, USER, 400);
  Load(table_);
  SetRecord(USER, 0, 0);
  SetProfit(1000.0f);
  ASSERT_EQ(Payroll_GetTeamPayroll(USER, 0), 400);
  bool sawExample = false;
  for (i32 p = 0; p < 4; ++p) {
    Personality(p);
    std::set<i32> levels;
    // Enough seeds for each allowed level to turn up, since the set of levels is compared exactly
    // and a missing one fails as much as a forbidden one.
    for (u32 seed = 1; seed <= 300; ++seed) {
      const u8* g = Create(0, GOAL_PROFIT, seed);
      const i32 level = W(g, OG_LEVEL), percent = W(g, OG_PERCENT);
      levels.insert(level);
      ASSERT_GE(percent, 5);
      ASSERT_LE(percent, 15);
      EXPECT_FLOAT_EQ(ReadLEF32(g + OG_PROFIT_START), 1000.0f);
      // The target adds level times percent of the payroll to the present profit. Level 3 at 10
      // percent gives 30 percent of 400, which is 120, so the target is 1120.
      EXPECT_FLOAT_EQ(ReadLEF32(g + OG_PROFIT_TARGET), 1000.0f + static_cast<f32>(level * percent) / 100.0f * 400.0f);
      // A level 1 goal is due in the current year and each further level adds a year: level 3 is
      // due in 2004 + 3 - 1 = 2006.
      EXPECT_EQ(OwnerGoal_GetDueYear(g), 2004 + level - 1) << "the club has not played";
      if (level == 3 && percent == 10) {
        sawExample = true;
        EXPECT_EQ(OwnerGoal_GetProfitNeeded(g), 120);
        EXPECT_EQ(OwnerGoal_GetDueYear(g), 2006);
        EXPECT_EQ(OwnerGoal_GetDueMonth(g), 10);
        EXPECT_EQ(OwnerGoal_GetDueDay(g), 1);
      }
    }
    // Indexed by the personality number. The first never draws level 1 and the second, the Fan,
    // never draws level 5.
    const std::set<i32> want[4] = {{2, 3, 4, 5}, {1, 2, 3, 4}, {1, 2, 3, 4, 5}, {1, 2, 3, 4, 5}};
    EXPECT_EQ(levels, want[p]) << Owner_GetPersonalityName(p);
  }
  EXPECT_TRUE(sawExample);
  EXPECT_FALSE(sLog.empty());
  // A search from the end limited to position 0 is a test for a prefix. The year is left out
  // because it varies with the level drawn last.
  EXPECT_EQ(sLog.back().rfind("franchise goal create kind=0 slot=0 due=11/1/", 0), 0u) << sLog.back();
}

// Spending limits: the first season with the club from the payroll, later
// from the carry-over and the mood, clamped to 225..1000.
TEST_F(OwnerGoalTest, SpendingLimits) {
  Paid(table_, 1, USER, 300);
  Load(table_);
  // The bounds low and high must be reached exactly. In the first season the payroll of 300 grows
  // by at most 10, 25 or 50 by personality. With 500 carried over and a mood of 40 the Maverick
  // draws 510 to 550. Carry-overs of 100 and 1200 end on the clamps 225 and 1000.
  struct Case {
    i32 personality, years, carry;
    f32 mood;
    i32 low, high;
  } const cases[] = {
      {OWNER_INVESTOR, 0, 0, 0.0f, 300, 310}, {OWNER_FAN, 0, 0, 0.0f, 300, 325},
      {OWNER_DICTATOR, 0, 0, 0.0f, 300, 350}, {OWNER_MAVERICK, 1, 500, 40.0f, 510, 550},
      {OWNER_FAN, 1, 100, 0.0f, 225, 225},    {OWNER_FAN, 2, 1200, 0.0f, 1000, 1000},
  };
  for (const Case& c : cases) {
    Personality(c.personality);
    // Zero years with the club selects the payroll as the base; from one year on the carried-over
    // limit is used.
    SetW(career_, GMC_YEARS_WITH_CLUB, c.years);
    SetW(career_, GMC_SPENDING_CARRY, c.carry);
    WriteLEF32(career_ + GMC_OWNER_MOOD, c.mood);
    // The start values lie outside the range of limits, so the first goal replaces both.
    i32 low = 1 << 30, high = -1;
    for (u32 seed = 1; seed <= 400; ++seed) {
      const i32 limit = OwnerGoal_GetLimit(Create(1, GOAL_SPENDING, seed));
      low = std::min(low, limit);
      high = std::max(high, limit);
    }
    EXPECT_EQ(low, c.low) << c.personality << " " << c.years << " " << c.carry;
    EXPECT_EQ(high, c.high) << c.personality << " " << c.years << " " << c.carry;
  }
  // Slot 1 still holds the goal of the last case, and the career's limit is read from that active
  // goal.
  EXPECT_EQ(GMCareer_GetSpendingLimit(), OwnerGoal_GetLimit(OwnerGoal_GetSlot(1)));
  // Setting the limit changes the goal itself, which is why closing the goal below carries 777
  // over and not the limit it was created with.
  GMCareer_SetSpendingLimit(777);
  EXPECT_EQ(GMCareer_GetSpendingLimit(), 777);
  OwnerGoal_Close(OwnerGoal_GetSlot(1), 1);
  EXPECT_EQ(GMCareer_GetSpendingLimit(), 999999) << "no spending-limit goal";
  EXPECT_EQ(W(career_, GMC_SPENDING_CARRY), 777) << "the closed goal's limit is carried over";
}

// Acquire sub-kinds by weight; in 2004 with settings byte 13 set sub-kind
// 1's weight goes to sub-kind 0.
TEST_F(OwnerGoalTest, AcquireSubKindsByWeight) {
  Load(table_);
  for (const u8 byte13 : {0, 1}) {
    career_[SEASON_SETTINGS + 13] = byte13;
    Personality(OWNER_DICTATOR);
    i32 count[7] = {};
    // With 2000 seeds a weight of 30 in 100 is expected 600 times and one of 20 in 100 400 times.
    // When sub-kind 0 takes over the other's weight it has 50 in 100, or 1000.
    for (u32 seed = 1; seed <= 2000; ++seed) ++count[OwnerGoal_GetAcquireSubKind(Create(0, GOAL_ACQUIRE, seed))];
    if (byte13) {
      EXPECT_EQ(count[1], 0);
      EXPECT_NEAR(count[0], 1000, 120) << "50 of 100";
    } else {
      EXPECT_NEAR(count[1], 600, 100) << "30 of 100";
      EXPECT_NEAR(count[0], 400, 100);
    }
    // A new acquire goal must not keep a player from the goal that was in the slot before.
    EXPECT_EQ(OwnerGoal_GetAcquiredPlayer(OwnerGoal_GetSlot(0)), nullptr);
  }
}

// Win goals: wins from the owner's win weight; 90 or more may become a
// playoff goal, levels 3 and 4 with no wins.
TEST_F(OwnerGoalTest, WinGoals) {
  Paid(table_, 1, USER, 700);
  Load(table_);
  Personality(OWNER_FAN);  // a big payroll: a Fan's win weight is high
  std::set<i32> wins, levels;
  for (u32 seed = 1; seed <= 500; ++seed) {
    const u8* g = Create(0, GOAL_WIN, seed);
    const i32 w = W(g, OG_WINS), level = g[OG_PLAYOFF_LEVEL];
    wins.insert(w);
    levels.insert(level);
    // Levels 3 and 4 ask for the World Series, so the number of wins is dropped. Level 0 keeps any
    // of the five win totals.
    if (level >= 3) {
      EXPECT_EQ(w, 0);
    } else {
      EXPECT_TRUE(w == 81 || w == 85 || w == 90 || w == 95 || w == 100) << w;
    }
    // Levels 1 and 2 keep the wins as an alternative to the playoff result, and they are reached
    // only from a total of 90 or more.
    if (level >= 1 && level <= 2) {
      EXPECT_GE(w, 90);
    }
  }
  EXPECT_EQ(levels, (std::set<i32>{0, 1, 2, 3, 4}));
  EXPECT_TRUE(wins.count(0) && wins.count(100));
}

// The player tests at each sub-kind's boundaries.
TEST_F(OwnerGoalTest, PlayersFitAcquireGoals) {
  // The cases come mostly in pairs, one at the lowest value that fits and one just below it, so
  // that a changed comparison shows at once.
  struct Case {
    const char* what;
    i32 position, sub;
    std::vector<std::pair<u32, i32>> bytes;  // rating bytes set
    i32 fits;
  } const cases[] = {
      {"power 70 blended", 5, 0, {{255, 70}, {256, 70}}, 1},
      {"power 69 blended", 5, 0, {{255, 67}, {256, 70}}, 0},
      {"a pitcher never hits home runs", 1, 0, {{255, 90}, {256, 90}}, 0},
      {"overall 85 pitcher", 1, 1, {{PR_OVERALL, 85}}, 1},
      {"overall 84 pitcher", 1, 1, {{PR_OVERALL, 84}}, 0},
      {"K rating 75", 1, 2, {{329, 75}}, 1},
      {"K rating 74", 1, 2, {{329, 74}}, 0},
      {"speed 85 and overall 75", 5, 3, {{58, 85}, {PR_OVERALL, 75}}, 1},
      {"speed 85 and overall 74", 5, 3, {{58, 85}, {PR_OVERALL, 74}}, 0},
      {"contact 80 unscouted", 5, 4, {{98, 80}, {61, 80}}, 1},
      {"contact 79", 5, 4, {{98, 77}, {61, 80}}, 0},
      {"a star", 5, 5, {{PR_OVERALL, 90}}, 1},
      {"nearly a star", 5, 5, {{PR_OVERALL, 89}}, 0},
      {"B+ at 25", 5, 6, {{246, 9}, {PR_AGE, 25}}, 1},
      {"B+ at 26", 5, 6, {{246, 9}, {PR_AGE, 26}}, 0},
      {"B at 20", 5, 6, {{246, 8}, {PR_AGE, 20}}, 0},
  };
  for (const Case& c : cases) {
    PlayerTable t;
    PlayerRecord& r = t.Add(1, c.position, USER);
    // Age 28 and overall 50 satisfy none of the sub-kinds. The bytes of the case are written
    // afterwards and may replace these two, so they alone decide.
    PR_SetI8(&r, PR_AGE, 28);
    PR_SetI8(&r, PR_OVERALL, 50);
    for (const auto& [at, v] : c.bytes) PR_SetI8(&r, at, v);
    Load(t);
    // Looks the player up again by id, because the test is about the loaded database and not the
    // table it was filled from.
    EXPECT_EQ(OwnerGoal_PlayerFitsAcquire(StatsDB_FindLeaguePlayerById(1), c.sub), c.fits) << c.what;
  }
  // Without a last season (first franchise season, no row) a pitcher's ERA
  // is 9.0.
  EXPECT_FLOAT_EQ(StatsDB_GetLastSeasonERA(StatsDB_FindLeaguePlayerById(1)), 9.0f);
}

// Last season's figures from the newest history entry after the first
// franchise season, at the boundaries of the acquire goals that read them.
TEST_F(OwnerGoalTest, LastSeasonFiguresFitAcquireGoals) {
  // Player 2 misses by one in at-bats, steals and home runs. His average is no lower (132 of 439
  // is still above .300), so it is the at-bats that keep him from the contact goal.
  struct Hitter {
    i32 id, atBats, hits, steals, homeRuns;
  } const hitters[] = {{1, 440, 132, 30, 35}, {2, 439, 132, 29, 34}};
  // Player 3 has an ERA of 9 * 50 / 150 = 3.0 over exactly 150 innings. Player 4's is slightly
  // better, about 2.96, and fails for the missing inning. Player 5 covers the division by zero
  // innings.
  struct Pitcher {
    i32 id, innings, earnedRuns, strikeouts;
  } const pitchers[] = {{3, 150, 50, 200}, {4, 149, 49, 199}, {5, 0, 0, 0}};
  for (const Hitter& h : hitters) {
    PlayerRecord& r = table_.Add(h.id, 5, 3);
    // An overall of 50 fits none of the goals by rating, so a fit can come only from last season's
    // figures.
    PR_SetI8(&r, PR_OVERALL, 50);
    PR_SetI16(&r, PR_GAMES, 120);
    PR_SetI16(&r, PR_AT_BATS, h.atBats);
    PR_SetI16(&r, PR_HITS, h.hits);
    PR_SetI16(&r, PR_STOLEN_BASES, h.steals);
    PR_SetI16(&r, PR_HOME_RUNS, h.homeRuns);
  }
  for (const Pitcher& p : pitchers) {
    PlayerRecord& r = table_.Add(p.id, 1, 3);
    PR_SetI8(&r, PR_OVERALL, 50);
    PR_SetI8(&r, PR_GAMES_PITCHED, 30);
    PR_SetI16(&r, PR_INNINGS, p.innings);
    PR_SetI16(&r, PR_EARNED_RUNS, p.earnedRuns);
    PR_SetI16(&r, PR_STRIKEOUTS_PITCHED, p.strikeouts);
  }
  Load(table_);
  // The season is archived while the career's year is still 2004. Only the step to 2005 afterwards
  // makes that entry last season's.
  ASSERT_EQ(StatsDB_ArchiveSeason(), 1);
  WriteLE16(career_ + GMC_YEAR, 2005);  // the archived season is last season's
  const auto P = [](i32 id) { return StatsDB_FindLeaguePlayerById(id); };
  EXPECT_EQ(StatsDB_GetLastSeasonAtBats(P(1)), 440);
  EXPECT_EQ(StatsDB_GetLastSeasonAverage(P(1)), 300);
  EXPECT_EQ(StatsDB_GetLastSeasonSteals(P(1)), 30);
  EXPECT_EQ(StatsDB_GetLastSeasonHomeRuns(P(1)), 35);
  EXPECT_EQ(StatsDB_GetLastSeasonStrikeouts(P(1)), 0) << "a hitter's are not a pitcher's";
  EXPECT_EQ(StatsDB_GetLastSeasonInnings(P(3)), 150);
  EXPECT_FLOAT_EQ(StatsDB_GetLastSeasonERA(P(3)), 3.0f);
  EXPECT_EQ(StatsDB_GetLastSeasonStrikeouts(P(3)), 200);
  EXPECT_EQ(StatsDB_GetLastSeasonSteals(P(3)), 0) << "a pitcher steals nothing";
  EXPECT_FLOAT_EQ(StatsDB_GetLastSeasonERA(P(5)), 9.0f) << "no innings";
  // id, sub-kind -> fits
  const struct { i32 id, sub, fits; } cases[] = {
      {1, 4, 1}, {2, 4, 0}, {1, 3, 1}, {2, 3, 0}, {1, 0, 1}, {2, 0, 0},
      {3, 1, 1}, {4, 1, 0}, {3, 2, 1}, {4, 2, 0}, {5, 1, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(OwnerGoal_PlayerFitsAcquire(P(c.id), c.sub), c.fits) << c.id << " " << c.sub;
}

// Vital players: overall, loyalty, overpay, stance, and a regular or a
// starter or closer.
TEST_F(OwnerGoalTest, VitalPlayers) {
  // The first case sits on the lowest overall (80) and loyalty (15) that count. Its role 'R' is
  // also that of the reliever who is refused, so there it is being a regular that makes him vital.
  struct Case {
    const char* what;
    i32 overall, loyalty, stance;
    char role;
    bool regular;
    i32 vital;
  } const cases[] = {
      {"a regular", 80, 15, 0, 'R', true, 1},   {"a starter", 85, 20, 0, 'S', false, 1},
      {"a closer", 85, 20, 0, 'C', false, 1},   {"a reliever", 85, 20, 0, 'R', false, 0},
      {"overall 79", 79, 20, 0, 'S', false, 0}, {"loyalty 14", 85, 14, 0, 'S', false, 0},
      {"tests the market", 85, 20, 1, 'S', false, 0},
  };
  for (const Case& c : cases) {
    PlayerTable t;
    PlayerRecord& r = t.Add(1, 5, USER);
    PR_SetI8(&r, PR_OVERALL, c.overall);
    PR_SetI8(&r, 264, c.loyalty);
    PR_SetI8(&r, 330, c.stance);
    PR_SetI8(&r, 193, c.role);
    // These four bytes together make the player a regular: 3 in each does, 0 in each does not.
    for (const u32 at : {29u, 30u, 150u, 151u}) PR_SetI8(&r, at, c.regular ? 3 : 0);
    Load(t);
    EXPECT_EQ(OwnerGoal_IsVitalPlayer(StatsDB_FindLeaguePlayerById(1)), c.vital) << c.what;
  }
  EXPECT_EQ(OwnerGoal_IsVitalPlayer(nullptr), 0);
}

// The goal texts by kind, sub-kind, level and rating count, and the
// temporary slot.
TEST_F(OwnerGoalTest, GoalTexts) {
  PlayerTable t;
  PlayerRecord& r = t.Add(7, 5, USER);
  // The name field is cleared first, so the 11 characters copied next are followed by zeros and
  // not by the rest of a default name.
  std::memset(r.bytes + PR_NAME, 0, 24);
  std::memcpy(r.bytes + PR_NAME, "Sam Slugger", 11);
  Load(t);
  const auto Text = [](const u8* g) {
    char out[256];
    OwnerGoal_Describe(g, out, sizeof out);
    return std::string(out);
  };
  u8* g = Plain(0, GOAL_PROFIT);
  // The fractions check that the texts cut off and do not round up: the target 220.9 is printed as
  // 220, and the difference of 120.4 as 120.
  WriteLEF32(g + OG_PROFIT_START, 100.5f);
  WriteLEF32(g + OG_PROFIT_TARGET, 220.9f);
  SetW(g, OG_LEVEL, 2);
  EXPECT_EQ(Text(g), "Make a profit of at least 120 BP to bring our team's career profit to 220 BP");
  g = Plain(0, GOAL_SPENDING);
  SetW(g, OG_LIMIT, 450);
  // An active goal shows its present limit of 450. A closed one takes the last change back out:
  // 450 - (-30) = 480.
  SetW(g, OG_LIMIT_CHANGE, -30);
  EXPECT_EQ(Text(g), "Limit your spending to 450 BP");
  SetW(g, OG_ACTIVE, 0);
  EXPECT_EQ(Text(g), "Limit your spending to 480 BP") << "the limit it was set with";
  g = Plain(0, GOAL_ACQUIRE);
  g[OG_SUBKIND] = 6;
  EXPECT_EQ(Text(g), "Acquire a player no older than 25 years of age with a potential of at least B+");
  g = Plain(0, GOAL_RATING);
  const char* ratings[3] = {"Improve the team by increasing our team's Speed rating to 60",
                            "Improve the team by increasing our team's Speed rating to 60 and our Overall rating to 75",
                            ("Improve the team by increasing our team's Speed rating to 60, our Overall rating to 75, "
                             "and our Defensive rating to 88")};
  // The kinds are single bytes while the targets below are 32-bit words, hence the steps of 1 and
  // of 4. Kind i belongs to target i: 6 is Speed, 0 is Overall and 7 is Defensive.
  g[OG_RATING_KINDS] = 6;
  g[OG_RATING_KINDS + 1] = 0;
  g[OG_RATING_KINDS + 2] = 7;
  SetW(g, OG_RATING_TARGETS, 60);
  SetW(g, OG_RATING_TARGETS + 4, 75);
  SetW(g, OG_RATING_TARGETS + 8, 88);
  // All three ratings are filled in the whole time. The count alone decides how many are named and
  // how the list is punctuated.
  for (i32 n = 1; n <= 3; ++n) {
    SetW(g, OG_RATING_COUNT, n);
    EXPECT_EQ(Text(g), ratings[n - 1]);
  }
  g = Plain(0, GOAL_WIN);
  SetW(g, OG_WINS, 95);
  const char* wins[5] = {"Win at least 95 games", "Win at least 95 games or make the playoffs",
                         "Win at least 95 games or make it to the League Championship Series",
                         "Make it to the World Series", "Win the World Series"};
  for (u8 level = 0; level <= 4; ++level) {
    g[OG_PLAYOFF_LEVEL] = level;
    EXPECT_EQ(Text(g), wins[level]);
  }
  g = Plain(0, GOAL_RELEASE);
  // Players are kept as references and not as pointers. The text resolves the reference when it is
  // written, so the name comes from the loaded record.
  SetW(g, OG_RELEASE_PLAYER, static_cast<i32>(OwnerGoal_PlayerRef(StatsDB_FindLeaguePlayerById(7))));
  EXPECT_EQ(Text(g), "Sam Slugger is overpaid and it's about time we got rid of him.  Find some way to get him off our team");
  SetW(g, OG_RELEASE_PLAYER, W(g, OG_RELEASE_PLAYER) + 4);
  EXPECT_EQ(Text(g), "") << "a reference off a record boundary resolves to none";
  g = Plain(0, GOAL_RESIGN);
  SetW(g, OG_RESIGN_PLAYER, static_cast<i32>(OwnerGoal_PlayerRef(StatsDB_FindLeaguePlayerById(7))));
  EXPECT_EQ(Text(g), "Sam Slugger has been loyal to us, and he's vital to our team.  Find some room in our budget to re-sign him");
  // Slot 5 is the temporary slot of the playoff review. Its text is fixed and ignores the wins and
  // the level of the goal in it.
  EXPECT_EQ(Text(Plain(5, GOAL_WIN)), "You've impressed the owner with your unexpected playoff success.");
  EXPECT_STREQ(OwnerGoal_GetKindName(Plain(0, GOAL_SERIES)), "Win Series");
}

// A loaded goal with a field out of range or an owner that does not resolve
// is not active; all five slots active: no new goal and no dialog.
TEST_F(OwnerGoalTest, DamagedGoalsAndFullSlots) {
  Load(table_);
  // Each value but the last is one past the end of its range, for instance playoff level 5 where 0
  // to 4 exist. The owner 12345 is a reference that resolves to no owner.
  struct Case {
    u32 at;
    i32 value;
  } const cases[] = {{OG_KIND, 8}, {OG_SUBKIND, 7}, {OG_RATING_COUNT, 4}, {OG_RATING_KINDS + 2, 8},
                     {OG_PLAYOFF_LEVEL, 5}, {OG_OWNER, 12345}};
  for (const Case& c : cases) {
    u8* g = Plain(0, GOAL_WIN);
    ASSERT_TRUE(OwnerGoal_IsActive(g));
    // These fields are single bytes. Writing a 32-bit word would also change the three bytes after
    // them, and the goal could then be refused for the wrong reason.
    if (c.at == OG_KIND || c.at == OG_SUBKIND || c.at == OG_PLAYOFF_LEVEL || c.at == OG_RATING_KINDS + 2)
      g[c.at] = static_cast<u8>(c.value);
    else
      SetW(g, c.at, c.value);
    EXPECT_FALSE(OwnerGoal_IsActive(g)) << c.at;
    // Both checks are forced, so an open dialog cannot be the reason that they report nothing.
    EXPECT_EQ(OwnerGoal_CheckCompleted(1) + OwnerGoal_CheckFailed(1), 0);
  }
  for (i32 s = 0; s < 5; ++s) Plain(s, GOAL_WIN);
  EXPECT_EQ(OwnerGoal_FindFreeSlot(), -1);
  EXPECT_EQ(OwnerGoal_CountActive(), 5);
  // The index counts from zero and the second argument is a goal to pass over. Without slot 0, the
  // active goals are slots 1 to 4, and index 3 is slot 4.
  EXPECT_EQ(OwnerGoal_GetNthActive(4, nullptr), OwnerGoal_GetSlot(4));
  EXPECT_EQ(OwnerGoal_GetNthActive(3, OwnerGoal_GetSlot(0)), OwnerGoal_GetSlot(4));
  EXPECT_EQ(OwnerGoal_GetNthActive(5, nullptr), nullptr);
  // Clears the mark that goals were set this season. With it set, the call below would return
  // early and prove nothing about full slots.
  SetW(career_, GMC_GOALS_SHOWN, 0);
  // An Investor is otherwise given a profit and a spending goal in each season, so finding neither
  // shows that the full slots prevented them.
  Personality(OWNER_INVESTOR);
  OwnerGoal_SetSeasonGoals();
  OwnerGoal_AddSpendingGoal();
  EXPECT_FALSE(DialogOpen());
  for (i32 s = 0; s < 5; ++s) EXPECT_EQ(OwnerGoal_GetSlot(s)[OG_KIND], GOAL_WIN);
  // The season is marked as done even though no slot was free, so the goals are not made up for
  // later in the same season.
  EXPECT_EQ(W(career_, GMC_GOALS_SHOWN), 1);
}

// The season's goals: an Investor always a profit and a spending goal and
// never an acquire goal; once a season.
TEST_F(OwnerGoalTest, SeasonGoalsByPersonality) {
  Paid(table_, 1, USER, 300);
  Load(table_);
  for (u32 seed = 1; seed <= 40; ++seed) {
    // Frees the five slots so that each seed starts as a new season does. The mark below has to be
    // cleared with them.
    for (i32 s = 0; s < 5; ++s) SetW(OwnerGoal_GetSlot(s), OG_ACTIVE, 0);
    SetW(career_, GMC_GOALS_SHOWN, 0);
    Personality(OWNER_INVESTOR);
    Owner()[OWNER_FOCUS] = OWNER_FOCUS_MONEY;
    Rand_Seed(&gRandSecond, seed);
    OwnerGoal_SetSeasonGoals();
    EXPECT_TRUE(OwnerGoal_HasActiveOfKind(GOAL_PROFIT));
    EXPECT_TRUE(OwnerGoal_HasActiveOfKind(GOAL_SPENDING));
    EXPECT_FALSE(OwnerGoal_HasActiveOfKind(GOAL_ACQUIRE));
    const i32 n = OwnerGoal_CountActive();
    // The second call finds the season marked and must add nothing, even where slots are still
    // free.
    OwnerGoal_SetSeasonGoals();
    EXPECT_EQ(OwnerGoal_CountActive(), n) << "once a season";
  }
}

// An acquired player who fits is noted unless the goal holds one still on
// the club; one traded away is forgotten and the goal waits.
TEST_F(OwnerGoalTest, AcquiredPlayers) {
  PlayerTable t;
  // With sub-kind 5 a star of overall 90 or more is wanted, so players 1 and 2 fit and player 3
  // does not. All three start with another club.
  PR_SetI8(&t.Add(1, 5, 3), PR_OVERALL, 92);
  PR_SetI8(&t.Add(2, 5, 3), PR_OVERALL, 95);
  PR_SetI8(&t.Add(3, 5, 3), PR_OVERALL, 60);
  Load(t);
  PlayerRecord* a = StatsDB_FindLeaguePlayerById(1);
  PlayerRecord* b = StatsDB_FindLeaguePlayerById(2);
  u8* g = Plain(0, GOAL_ACQUIRE);
  g[OG_SUBKIND] = 5;
  // The goal is not called here: moving a player to the user's club through StatsDB_SetPlayerTeam
  // is what offers him to the active acquire goals.
  StatsDB_SetPlayerTeam(StatsDB_FindLeaguePlayerById(3), USER, 1);
  EXPECT_EQ(OwnerGoal_GetAcquiredPlayer(g), nullptr) << "does not fit";
  StatsDB_SetPlayerTeam(a, USER, 1);
  EXPECT_EQ(OwnerGoal_GetAcquiredPlayer(g), a);
  StatsDB_SetPlayerTeam(b, USER, 1);
  EXPECT_EQ(OwnerGoal_GetAcquiredPlayer(g), a) << "the first is still on the club";
  // Player 2 is on the club at this point but was never noted, as player 1 still held the goal
  // when he came. The goal therefore has nobody and is not completed.
  StatsDB_SetPlayerTeam(a, 3, 0);
  EXPECT_EQ(OwnerGoal_IsCompleted(g), 0) << "traded away before the check";
  EXPECT_EQ(OwnerGoal_GetAcquiredPlayer(g), nullptr);
  // Only an arrival is noted, so player 2 has to leave and come back before he can meet the goal.
  StatsDB_SetPlayerTeam(b, 3, 0);
  StatsDB_SetPlayerTeam(b, USER, 1);
  EXPECT_EQ(OwnerGoal_IsCompleted(g), 1);
}

// Completion and failure by kind.
TEST_F(OwnerGoalTest, CompletionAndFailure) {
  // One contract year left: a re-sign goal for this player is met only once he has a longer
  // contract.
  Paid(table_, 1, USER, 300, 1);
  Load(table_);
  struct Case {
    const char* what;
    i32 kind;
    // A plain function pointer, so the lambdas capture nothing and get the fixture passed in.
    void (*set)(OwnerGoalTest*, u8*);
    i32 completed, failed;
  } const cases[] = {
      {"profit above the target", GOAL_PROFIT, [](OwnerGoalTest*, u8* g) { WriteLEF32(g + OG_PROFIT_TARGET, -1.0f); }, 1, 0},
      {"profit short, due date passed", GOAL_PROFIT,
       [](OwnerGoalTest* t, u8* g) {
         WriteLEF32(g + OG_PROFIT_TARGET, 50.0f);
         // Month 2 lies before today's month 3 within the same year, so the goal is overdue.
         SetW(g, OG_DUE_MONTH, 2);
         t->Today(3, 5);
       },
       0, 1},
      {"spending past its date and over its limit: both", GOAL_SPENDING,
       [](OwnerGoalTest* t, u8* g) {
         // The passed date completes a spending goal and the 20 spent over a limit of 10 fails it.
         // Both tests hold at once, and the end of this test shows which is reported.
         SetW(g, OG_LIMIT, 10);
         WriteLEF32(Team(USER) + TR_SPENDING, 20.0f);
         SetW(g, OG_DUE_YEAR, 2003);
         t->Today(3, 5);
       },
       1, 1},
      {"90 wins out of reach", GOAL_WIN,
       [](OwnerGoalTest*, u8* g) {
         SetW(g, OG_WINS, 90);
         SetRecord(USER, 50, 73);  // 50 + 39 left
       },
       0, 1},
      {"90 wins still possible", GOAL_WIN,
       [](OwnerGoalTest*, u8* g) {
         SetW(g, OG_WINS, 90);
         // After 122 games 40 are left, and 50 + 40 is exactly 90. One more loss, as in the case
         // before, makes the goal impossible.
         SetRecord(USER, 50, 72);
       },
       0, 0},
      {"90 wins reached", GOAL_WIN,
       [](OwnerGoalTest*, u8* g) {
         SetW(g, OG_WINS, 90);
         SetRecord(USER, 90, 40);
       },
       1, 0},
      {"level 3 in the regular season", GOAL_WIN,
       [](OwnerGoalTest*, u8* g) {
         // From level 3 on the wins do not count: even 120 of them neither complete nor fail the
         // goal before the postseason is decided.
         g[OG_PLAYOFF_LEVEL] = 3;
         SetRecord(USER, 120, 10);
       },
       0, 0},
      {"level 3, postseason over without two series", GOAL_WIN,
       [](OwnerGoalTest* t, u8* g) {
         g[OG_PLAYOFF_LEVEL] = 3;
         // Not the date but the finished postseason decides this case: October 20 is still before
         // the due date of November 1.
         t->Today(9, 20);
         SetW(t->career_, GMC_POSTSEASON_DONE, 1);
       },
       0, 1},
      {"re-signed for two years", GOAL_RESIGN,
       [](OwnerGoalTest*, u8* g) {
         PlayerRecord* p = StatsDB_FindLeaguePlayerById(1);
         PR_SetI8(p, PR_CONTRACT_YEARS, 2);
         SetW(g, OG_RESIGN_PLAYER, static_cast<i32>(OwnerGoal_PlayerRef(p)));
       },
       1, 0},
      {"the player to re-sign left", GOAL_RESIGN,
       [](OwnerGoalTest*, u8* g) {
         PlayerRecord* p = StatsDB_FindLeaguePlayerById(1);
         // The player keeps the two contract years of the case before, so leaving the club fails
         // the goal whatever his contract says.
         PR_SetI8(p, PR_TEAM, 3);
         SetW(g, OG_RESIGN_PLAYER, static_cast<i32>(OwnerGoal_PlayerRef(p)));
       },
       0, 1},
      {"the overpaid player is gone", GOAL_RELEASE,
       [](OwnerGoalTest*, u8* g) {
         PlayerRecord* p = StatsDB_FindLeaguePlayerById(1);
         // Team -1 is no club at all. A release goal is met as soon as the player is off the
         // user's club, wherever he went.
         PR_SetI8(p, PR_TEAM, -1);
         SetW(g, OG_RELEASE_PLAYER, static_cast<i32>(OwnerGoal_PlayerRef(p)));
       },
       1, 0},
  };
  for (const Case& c : cases) {
    // The cases change the club, the career and the player directly, so the record, spending,
    // postseason mark, team and date are put back before each one.
    SetRecord(USER, 0, 0);
    WriteLEF32(Team(USER) + TR_SPENDING, 0.0f);
    SetW(career_, GMC_POSTSEASON_DONE, 0);
    PR_SetI8(StatsDB_FindLeaguePlayerById(1), PR_TEAM, USER);
    Today(3, 5);
    u8* g = Plain(0, c.kind);
    c.set(this, g);
    EXPECT_EQ(OwnerGoal_IsCompleted(g), c.completed) << c.what;
    EXPECT_EQ(OwnerGoal_IsFailed(g), c.failed) << c.what;
  }
  // The completed test comes first: the spending-limit goal of both is
  // reported as completed.
  *Dialog_GetBox() = DialogBox{};
  u8* g = Plain(0, GOAL_SPENDING);
  SetW(g, OG_LIMIT, 10);
  WriteLEF32(Team(USER) + TR_SPENDING, 20.0f);
  SetW(g, OG_DUE_YEAR, 2003);
  // Unforced, it needs a closed box and opens the prompt itself. The goal stays active until it is
  // closed, which is why the forced check for failure below still finds it.
  EXPECT_EQ(OwnerGoal_CheckCompleted(0), 1);
  EXPECT_EQ(Dialog_GetBox()->callback, OwnerGoal_CompletedPromptAnswer);
  EXPECT_EQ(OwnerGoal_GetShownCompleted(), g);
  EXPECT_EQ(OwnerGoal_CheckFailed(0), 0) << "a dialog is open";
  EXPECT_EQ(OwnerGoal_CheckFailed(1), 1) << "forced";
}

// Firing: never with a mood of 25 or more; the chance by kind and
// personality.
TEST_F(OwnerGoalTest, Firing) {
  Load(table_);
  Today(3, 5);
  // The chances are percentages. A kind with 0 never costs the job, however bad the mood is.
  struct Case {
    i32 kind, personality, chance;
  } const cases[] = {{GOAL_PROFIT, OWNER_INVESTOR, 20}, {GOAL_SPENDING, OWNER_INVESTOR, 50},
                     {GOAL_ACQUIRE, OWNER_INVESTOR, 0}, {GOAL_RATING, OWNER_FAN, 5},
                     {GOAL_RELEASE, OWNER_DICTATOR, 0}};
  for (const Case& c : cases) {
    Personality(c.personality);
    u8* g = Plain(0, c.kind);
    // A due date in the past fails most kinds. The spending goal also needs money spent, and with
    // its limit of 0 a single BP is over it.
    SetW(g, OG_DUE_YEAR, 2003);
    if (c.kind == GOAL_SPENDING) WriteLEF32(Team(USER) + TR_SPENDING, 1.0f);
    ASSERT_TRUE(OwnerGoal_IsFailed(g));
    // The two moods lie on either side of the limit of 25.
    for (const f32 mood : {24.0f, 25.0f}) {
      WriteLEF32(career_ + GMC_OWNER_MOOD, mood);
      i32 fired = 0;
      for (u32 seed = 1; seed <= 1000; ++seed) {
        Rand_Seed(&gRandSecond, seed);
        // A copy of the generator taken before the call foretells the roll, so the test pins the
        // comparison for each seed and not only the frequency.
        RandGen expected = gRandSecond;
        const i32 f = OwnerGoal_FiresForFailure(g);
        fired += f;
        if (mood < 25.0f) {
          EXPECT_EQ(f, Rand_Int(&expected) % 100 < c.chance);
        }
      }
      if (mood >= 25.0f) {
        EXPECT_EQ(fired, 0);
      } else {
        // Over 1000 seeds a chance of 20 percent means about 200 firings, hence the factor of 10.
        EXPECT_NEAR(fired, c.chance * 10, 60) << c.kind << " " << c.personality;
      }
    }
  }
}

// Rewards with a pinned sequence, each outcome field against the rule; the
// lines and the counts.
TEST_F(OwnerGoalTest, RewardsOfAProfitGoal) {
  Paid(table_, 1, USER, 200);
  Load(table_);
  // With fewer than two contract years left an extension is possible, so its roll takes place.
  SetW(career_, GMC_GM_CONTRACT_YEARS, 1);
  SetW(career_, GMC_GM_SCORE, 100);
  SetW(career_, GMC_GM_SALARY, 40);
  WriteLEF32(Team(USER) + TR_CASH, 10.0f);
  const f32 profitBefore = Profit();
  for (i32 p = 0; p < 4; ++p) {
    Personality(p);
    u8* g = Plain(0, GOAL_PROFIT);
    // Three times 10 percent of the payroll of 200 is 60, the deposit two of the personalities
    // give. The others give 70 and 85.
    SetW(g, OG_LEVEL, 3);
    SetW(g, OG_PERCENT, 10);
    const i32 scoreBefore = W(career_, GMC_GM_SCORE), repBefore = W(career_, GMC_GM_REPUTATION);
    const f32 cashBefore = ReadLEF32(Team(USER) + TR_CASH);
    Rand_Seed(&gRandSecond, 99);
    // Copied before the rewards are applied, so the rolls can be replayed below in the same order.
    RandGen r = gRandSecond;
    OwnerGoal_ApplyRewards(g);
    const i32 deposit[4] = {60, 60, 70, 85}, score[4] = {7, 5, 6, 6};
    EXPECT_EQ(W(g, OG_DEPOSIT), deposit[p]);
    EXPECT_EQ(W(g, OG_SCORE), score[p]);
    EXPECT_EQ(W(g, OG_REPUTATION), 15);
    EXPECT_EQ(W(career_, GMC_GM_SCORE), scoreBefore + score[p]);
    // The goal records the full 15 points while the career's reputation stops at 100.
    EXPECT_EQ(W(career_, GMC_GM_REPUTATION), std::min(100, repBefore + 15));
    EXPECT_FLOAT_EQ(ReadLEF32(Team(USER) + TR_CASH), cashBefore + static_cast<f32>(deposit[p]));
    EXPECT_FLOAT_EQ(Profit(), profitBefore) << "outside the career profit";
    // The extension and raise rolls in order.
    const i32 extensionChance[4] = {30, 0, 15, 15}, raiseChance[4] = {65, 0, 40, 50};
    // The extension has already been added to the contract, so it is subtracted to get the years
    // that the roll was decided on.
    const i32 years = W(career_, GMC_GM_CONTRACT_YEARS) - W(g, OG_EXTENSION);
    i32 wantExtension = 0;
    // The roll is drawn only when an extension is possible. Drawing it here regardless would shift
    // the sequence and compare the raise with the wrong number.
    if (years < 2) wantExtension = Rand_Int(&r) % 100 < extensionChance[p] ? 1 : 0;
    EXPECT_EQ(W(g, OG_EXTENSION), wantExtension);
    EXPECT_EQ(W(g, OG_RAISE), Rand_Int(&r) % 100 < raiseChance[p] ? 6 : 0);
    // Deposit, score and reputation are always given here. An extension and a raise add a line
    // each when their rolls succeed.
    EXPECT_EQ(OwnerGoal_CountRewards(g), 3 + (W(g, OG_EXTENSION) > 0) + (W(g, OG_RAISE) > 0));
  }
  // A goal with only a deposit and a score rise shows two lines.
  u8* g = Plain(0, GOAL_SERIES);
  SetW(g, OG_DEPOSIT, 7);
  SetW(g, OG_SCORE, 4);
  ASSERT_EQ(OwnerGoal_CountRewards(g), 2);
  char line[256];
  // The index counts only the outcomes that are not zero, in a fixed order. Reputation, extension
  // and raise are zero here, so 0 is the deposit and 1 the score.
  OwnerGoal_DescribeReward(g, 0, line, sizeof line);
  EXPECT_STREQ(line, "A deposit of 7 BP has been made into your team's bank");
  OwnerGoal_DescribeReward(g, 1, line, sizeof line);
  EXPECT_EQ(std::string(line), "Your GM score has increased 4 points to " + std::to_string(W(career_, GMC_GM_SCORE)));
  EXPECT_EQ(OwnerGoal_CountPenalties(g), 0);
}

// Rewards and penalties of the other kinds by personality: each outcome
// field within its rule; an acquire goal's salary and overall draws come
// before its chance rolls.
TEST_F(OwnerGoalTest, OutcomesByKindAndPersonality) {
  PlayerRecord& star = Paid(table_, 9, USER, 100);
  PR_SetI8(&star, PR_OVERALL, 90);
  Load(table_);
  SetW(career_, GMC_GM_CONTRACT_YEARS, 5);
  for (i32 p = 0; p < 4; ++p) {
    Personality(p);
    for (const i32 kind : {GOAL_SPENDING, GOAL_ACQUIRE, GOAL_RATING, GOAL_WIN, GOAL_RELEASE, GOAL_RESIGN, GOAL_SERIES}) {
      for (u32 seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(testing::Message() << "personality " << p << " kind " << kind << " seed " << seed);
        u8* g = Plain(0, kind);
        // Only the acquire goal reads this player: his salary of 100 sets its deposit and his
        // overall of 90 its score.
        SetW(g, OG_ACQUIRED, static_cast<i32>(OwnerGoal_PlayerRef(StatsDB_FindLeaguePlayerById(9))));
        SetW(g, OG_RATING_COUNT, 2);
        g[OG_RATING_KINDS] = 0;      // weight 5
        g[OG_RATING_KINDS + 1] = 6;  // weight 1
        // Far above the payroll of 100, so the penalties of the spending goal find no overrun to
        // withdraw.
        SetW(g, OG_LIMIT, 2000);
        Rand_Seed(&gRandSecond, seed);
        OwnerGoal_ApplyRewards(g);
        const i32 deposit = W(g, OG_DEPOSIT), score = W(g, OG_SCORE), rep = W(g, OG_REPUTATION);
        EXPECT_EQ(W(g, OG_EXTENSION), 0) << "five contract years";
        switch (kind) {
          case GOAL_SPENDING:
          case GOAL_SERIES:
            EXPECT_TRUE(deposit >= 5 && deposit <= 10) << deposit;
            EXPECT_EQ(score, 0);
            break;
          case GOAL_ACQUIRE: {
            // Replays the draws in the order of the code: the salary factor, the overall factor,
            // then the roll for the deposit. The first two are drawn even if the roll then refuses
            // the money.
            RandGen r;
            Rand_Construct(&r, seed);
            const f32 f1 = Rand_Float(&r), f2 = Rand_Float(&r);
            // With an overall of 90 the divisor runs from 5 to 10, so the score lies between 18
            // and 9. The lower bound of 5 matters only for much weaker players.
            const i32 want = std::max(5, static_cast<i32>(90.0f / (5.0f + 5.0f * f2)));
            EXPECT_EQ(score, want);
            EXPECT_EQ(rep, want);
            const i32 roll = Rand_Int(&r) % 100;
            // A Fan pays back 80 to 110 percent of the salary, and always does. The others pay 50
            // to 90 percent, three times in four.
            const i32 cash = static_cast<i32>(p == OWNER_FAN ? 100.0f * (0.8f + 0.3f * f1) : 100.0f * (0.5f + 0.4f * f1));
            EXPECT_EQ(deposit, roll < (p == OWNER_FAN ? 100 : 75) ? cash : 0);
            if (p == OWNER_INVESTOR) {
              EXPECT_EQ(W(g, OG_RAISE), 0);
            }
            break;
          }
          case GOAL_RATING:
            // The weights 5 and 1 add up to 6. The deposit lies between one and three times that
            // sum, the score between one and two times.
            EXPECT_TRUE(deposit == 0 || (deposit >= 6 && deposit <= 18)) << deposit;
            EXPECT_TRUE(score >= 6 && score <= 12) << score;
            EXPECT_EQ(rep, score);
            break;
          default:
            EXPECT_TRUE(deposit == 0 || (deposit >= 10 && deposit <= 30)) << deposit;
            EXPECT_TRUE(score >= 2 && score <= 7) << score;
            EXPECT_EQ(rep, score);
            break;
        }
        // The goal is built anew, so that the outcomes of the rewards are not taken for penalties.
        g = Plain(0, kind);
        SetW(g, OG_LIMIT, 2000);
        g[OG_RATING_KINDS] = 0;
        SetW(g, OG_RATING_COUNT, 1);
        Rand_Seed(&gRandSecond, seed);
        OwnerGoal_ApplyPenalties(g);
        // A withdrawal is kept in the deposit field as a negative number, or 0 when none is made.
        const i32 withdrawal = W(g, OG_DEPOSIT);
        EXPECT_LE(withdrawal, 0);
        EXPECT_LE(W(g, OG_SCORE), 0);
        EXPECT_LE(W(g, OG_REPUTATION), 0);
        if (kind == GOAL_SERIES) {
          EXPECT_TRUE(withdrawal >= -5 && withdrawal <= -1) << withdrawal;
        }
        // Compares kind numbers and so relies on the win, release and re-sign kinds lying next to
        // each other.
        if (kind >= GOAL_WIN && kind <= GOAL_RESIGN) {
          EXPECT_TRUE(withdrawal == 0 || (withdrawal >= -30 && withdrawal <= -10)) << withdrawal;
        }
        if (kind == GOAL_SPENDING) {
          EXPECT_EQ(withdrawal, 0) << "the payroll is under the limit";
          EXPECT_EQ(W(g, OG_LIMIT), 2000 + W(g, OG_LIMIT_CHANGE)) << "its own limit changes";
          if (p == OWNER_DICTATOR) {
            EXPECT_EQ(W(g, OG_LIMIT_CHANGE), 0);
          }
        }
      }
    }
  }
}

// Penalties: the profit withdrawal never exceeds the cash and none below
// 1 BP is made; the lines; closing and the four counters.
TEST_F(OwnerGoalTest, PenaltiesAndClosing) {
  Load(table_);
  Personality(OWNER_INVESTOR);  // the whole shortfall, always
  // The shortfall is 100 throughout. With 500 in cash all of it is taken, with 40 only the 40.
  // Half a BP is under the minimum of 1, and a club in debt has nothing to take.
  struct Case {
    f32 cash;
    i32 withdrawal;
  } const cases[] = {{500.0f, -100}, {40.0f, -40}, {0.5f, 0}, {-20.0f, 0}};
  for (const Case& c : cases) {
    u8* g = Plain(0, GOAL_PROFIT);
    SetW(g, OG_LEVEL, 2);
    SetProfit(0.0f);
    WriteLEF32(g + OG_PROFIT_TARGET, 100.0f);
    WriteLEF32(Team(USER) + TR_CASH, c.cash);
    // A loss of 6 from -98 would be -104. The goal keeps the full -6 while the career's reputation
    // stops at -100.
    SetW(career_, GMC_GM_REPUTATION, -98);
    Rand_Seed(&gRandSecond, 5);
    OwnerGoal_ApplyPenalties(g);
    EXPECT_EQ(W(g, OG_DEPOSIT), c.withdrawal) << c.cash;
    EXPECT_FLOAT_EQ(ReadLEF32(Team(USER) + TR_CASH), c.cash + static_cast<f32>(c.withdrawal));
    EXPECT_EQ(W(g, OG_SCORE), -4);
    EXPECT_EQ(W(g, OG_REPUTATION), -6);
    EXPECT_EQ(W(career_, GMC_GM_REPUTATION), -100) << "clamped";
    EXPECT_EQ(OwnerGoal_CountPenalties(g), c.withdrawal < 0 ? 3 : 2);
  }
  char line[256];
  OwnerGoal_DescribePenalty(OwnerGoal_GetSlot(0), 1, line, sizeof line);
  EXPECT_STREQ(line, "Your GM reputation has decreased to F");
  // Closing counts once, in the job and in the career.
  u8* g = Plain(1, GOAL_WIN);
  OwnerGoal_Close(OwnerGoal_GetSlot(0), 0);
  OwnerGoal_Close(g, 1);
  // The goal is no longer active after the first call, so closing it again must leave the counters
  // alone.
  OwnerGoal_Close(g, 1);
  EXPECT_EQ(W(career_, GMC_JOB_GOALS_DONE), 1);
  EXPECT_EQ(W(career_, GMC_CAREER_GOALS_DONE), 1);
  EXPECT_EQ(W(career_, GMC_JOB_GOALS_FAILED), 1);
  EXPECT_EQ(W(career_, GMC_CAREER_GOALS_FAILED), 1);
  EXPECT_EQ(sLog.back(), "franchise goal completed kind=4");
  const struct {
    // Shows the two sides of zero and that a value beyond 100 still gives the top grade.
    i32 reputation;
    const char* grade;
  } grades[] = {{-100, "F"}, {-1, "C"}, {0, "C+"}, {100, "A+"}, {250, "A+"}};
  for (const auto& c : grades) EXPECT_STREQ(GMCareer_GetReputationGrade(c.reputation), c.grade) << c.reputation;
}

// The series goal: only before a three-game series with a rival, by its
// chance; met when the user's club wins more of the series' games.
TEST_F(OwnerGoalTest, SeriesGoals) {
  Load(table_);
  // The chance is a percentage: 20 when the user's club is behind the rival, 10 when it is ahead,
  // and 20 again late in the season even when ahead.
  struct Case {
    const char* what;
    i32 rival, games, userWins, rivalWins;
    i32 chance;  // -1 never offered
  } const cases[] = {
      {"a rival, three games, behind", 20, 3, 10, 12, 20},
      {"a rival, three games, ahead", 20, 3, 12, 10, 10},
      {"a rival, past half the season", 8, 3, 50, 40, 20},
      {"a rival, two games", 20, 2, 10, 12, -1},
      {"no rival", 3, 3, 10, 12, -1},
  };
  for (const Case& c : cases) {
    SeasonFixture season;
    season.Today(3, 11, 0);
    u8* played = season.Game(3, 10, 1905, 5, 2, 3, 1);
    for (i32 d = 0; d < c.games; ++d) season.Game(3, 11 + d, 1905, c.rival, USER);
    // A different visitor on the next day ends the series, so its length is exactly the number of
    // games in the case.
    season.Game(3, 11 + c.games, 1905, 7, USER);
    // The season lies at the start of the career record, so only that part is overwritten. The
    // career is attached again because the schedule in it has changed.
    std::memcpy(career_, season.Record(), SEASON_RECORD_SIZE);
    GMCareer_Attach(career_);
    // The game was added to the fixture's own copy of the season. The same offset gives its entry
    // in the career, the only one the goal code knows.
    u8* entry = career_ + (played - season.Record());
    // 50 wins and 40 losses are 90 games, past the half of 162. The other cases stay at about 20
    // games.
    SetRecord(USER, c.userWins, c.userWins > 40 ? 40 : 10);
    SetRecord(c.rival, c.rivalWins, 10);
    i32 offered = 0;
    for (u32 seed = 1; seed <= 400; ++seed) {
      SetW(OwnerGoal_GetSlot(0), OG_ACTIVE, 0);
      // An offer opens a dialog, so the box has to be empty before each seed for an open one to
      // prove that this seed made a goal.
      CloseDialog();
      Rand_Seed(&gRandSecond, seed);
      RandGen expected = gRandSecond;
      OwnerGoal_OfferSeriesGoal(entry);
      const bool made = OwnerGoal_IsActive(OwnerGoal_GetSlot(0));
      offered += made;
      EXPECT_EQ(made, DialogOpen());
      if (c.chance >= 0) {
        ASSERT_EQ(made, Rand_Int(&expected) % 100 < c.chance) << c.what;
      }
    }
    if (c.chance < 0) {
      EXPECT_EQ(offered, 0) << c.what;
      continue;
    }
    // 400 seeds make four offers for each percent: about 80 at a chance of 20.
    EXPECT_NEAR(offered, c.chance * 4, 40) << c.what;
    // A goal on the first entry of the series, due on its day.
    u8* g = Plain(0, GOAL_SERIES);
    // Frees the slot and lets the real creation fill it, since the references to the first and
    // last game come from there.
    SetW(g, OG_ACTIVE, 0);
    Rand_Seed(&gRandSecond, 1);
    OwnerGoal_Create(0, Owner(), GOAL_SERIES);
    ASSERT_TRUE(OwnerGoal_IsActive(g));
    EXPECT_EQ(OwnerGoal_GetDueMonth(g), 3);
    EXPECT_EQ(OwnerGoal_GetDueDay(g), 11);
    // The name field is copied as 16 bytes. The seventeenth stays zero and ends the string even
    // for a name that fills the field.
    char text[256], club[17] = {};
    std::memcpy(club, Team(c.rival) + TR_NAME, 16);
    OwnerGoal_Describe(g, text, sizeof text);
    EXPECT_EQ(std::string(text), std::string("Win the upcoming series against the ") + club);
    u8* first = OwnerGoal_ResolveEntry(ReadLE32(g + OG_SERIES_FIRST));
    u8* last = OwnerGoal_ResolveEntry(ReadLE32(g + OG_SERIES_LAST));
    ASSERT_NE(first, nullptr);
    // Three games take up consecutive schedule entries, so the last lies two entries after the
    // first.
    ASSERT_EQ(last, first + 2 * SCHEDULE_ENTRY_SIZE);
    EXPECT_EQ(OwnerGoal_IsCompleted(g) + OwnerGoal_IsFailed(g), 0) << "not played";
    // Two of three won at home: met; one of three: missed.
    const u8 runs[3][2] = {{2, 5}, {4, 1}, {0, 3}};
    for (i32 k = 0; k < 3; ++k) {
      // Each pair is the visitor's runs and then the home club's, and the user's club is at home.
      // It wins the first and third games, 5 to 2 and 3 to 0.
      first[k * SCHEDULE_ENTRY_SIZE + SCHEDULE_VISITOR_RUNS] = runs[k][0];
      first[k * SCHEDULE_ENTRY_SIZE + SCHEDULE_HOME_RUNS] = runs[k][1];
    }
    EXPECT_EQ(OwnerGoal_IsCompleted(g), 1);
    // Turns the first game into a loss, 1 to 2. With one win in three games already played the
    // goal has failed.
    first[SCHEDULE_HOME_RUNS] = 1;
    EXPECT_EQ(OwnerGoal_IsCompleted(g), 0);
    EXPECT_EQ(OwnerGoal_IsFailed(g), 1);
    GMCareer_Detach();
  }
  // The loop leaves the career detached after its complete cases, so it is attached again for the
  // state that follows.
  GMCareer_Attach(career_);
}

// The playoff review: a win goal in the temporary slot, shown as completed,
// unless a win goal is active.
TEST_F(OwnerGoalTest, PlayoffReview) {
  Load(table_);
  // An ordinary win goal already covers the playoffs, so the review must not open a prompt beside
  // it.
  Plain(0, GOAL_WIN);
  OwnerGoal_ReviewPlayoffSuccess();
  EXPECT_FALSE(DialogOpen());
  SetW(OwnerGoal_GetSlot(0), OG_ACTIVE, 0);
  // Cleared first, so that finding the temporary slot there below proves that the review put it
  // there.
  OwnerGoal_SetShownCompleted(nullptr);
  OwnerGoal_ReviewPlayoffSuccess();
  EXPECT_TRUE(DialogOpen());
  EXPECT_EQ(Dialog_GetBox()->callback, OwnerGoal_ReviewPromptAnswer);
  u8* temp = OwnerGoal_GetSlot(5);
  EXPECT_EQ(OwnerGoal_GetShownCompleted(), temp);
  EXPECT_EQ(temp[OG_KIND], GOAL_WIN);
  EXPECT_EQ(OwnerGoal_CountActive(), 0) << "the temporary slot is not one of the five";
  // No message for it.
  CloseDialog();
  GMCareer_OnOwnerEvent(4, temp);
  EXPECT_FALSE(DialogOpen());
}

// Release and re-sign choices.
TEST_F(OwnerGoalTest, ReleaseAndResignChoices) {
  PR_SetI8(&Paid(table_, 1, USER, 150), PR_OVERALL, 70);
  PR_SetI8(&Paid(table_, 2, USER, 100), PR_OVERALL, 60);
  PlayerRecord& loyal = Paid(table_, 3, USER, 10, 1);  // the most loyal, not vital
  // A loyalty of 40 beats the 30 of player 4, so this player comes up first and has to be refused
  // before the vital one is chosen.
  PR_SetI8(&loyal, 264, 40);
  PlayerRecord& vital = Paid(table_, 4, USER, 10, 1);
  PR_SetI8(&vital, 264, 30);
  PR_SetI8(&vital, PR_OVERALL, 88);
  PR_SetI8(&vital, 193, 'C');
  Load(table_);
  std::set<i32> released;
  // Which player is to go depends on a roll, so many seeds are needed before both overpaid players
  // have been chosen.
  for (u32 seed = 1; seed <= 100; ++seed) {
    const u8* g = Create(0, GOAL_RELEASE, seed);
    ASSERT_TRUE(OwnerGoal_IsActive(g));
    released.insert(PR_GetI16(OwnerGoal_ResolvePlayer(ReadLE32(g + OG_RELEASE_PLAYER)), PR_PLAYER_ID));
  }
  EXPECT_EQ(released, (std::set<i32>{1, 2})) << "the 70 % switch to a lower overall";
  const u8* g = Create(0, GOAL_RESIGN, 1);
  ASSERT_TRUE(OwnerGoal_IsActive(g));
  EXPECT_EQ(OwnerGoal_ResolvePlayer(ReadLE32(g + OG_RESIGN_PLAYER)), StatsDB_FindLeaguePlayerById(4))
      << "the most loyal is not vital: the next";
}

// The warning of the financial officer: once per goal, only with no dialog
// open.
TEST_F(OwnerGoalTest, SpendingWarningOnce) {
  Paid(table_, 1, USER, 500);
  Load(table_);
  u8* g = Plain(0, GOAL_SPENDING);
  // The projection is measured and the limits are set around it: equal to it brings no warning,
  // one below does.
  const i32 projected = Payroll_ProjectSeasonSpending(Team(USER));
  ASSERT_GT(projected, 0);
  SetW(g, OG_LIMIT, projected);
  EXPECT_EQ(OwnerGoal_CheckSpendingWarning(), 0) << "on pace for the limit itself";
  SetW(g, OG_LIMIT, projected - 1);
  EXPECT_EQ(OwnerGoal_CheckSpendingWarning(), 1);
  EXPECT_EQ(OwnerGoal_GetWarned(g), 1);
  EXPECT_EQ(OwnerGoal_CheckSpendingWarning(), 0) << "a dialog is open";
  // With the box empty, only the mark on the goal can hold back a second warning.
  CloseDialog();
  EXPECT_EQ(OwnerGoal_CheckSpendingWarning(), 0) << "once per goal";
}

// A career season of goals with the autopilot on a scripted run of
// results: goals set at the season's start, checked after every game of
// the user's club, each completed or failed once and closed once; the
// counters equal the log's lines; the same seed repeats the log and the
// record.
TEST_F(OwnerGoalTest, ACareerSeasonOfGoalsWithTheAutopilot) {
  Paid(table_, 1, USER, 120);             // overpaid: the release goal's
  PlayerRecord& vital = Paid(table_, 2, USER, 10, 1);
  PR_SetI8(&vital, PR_OVERALL, 85);
  PR_SetI8(&vital, 264, 30);
  PR_SetI8(&vital, 193, 'S');
  Paid(table_, 3, USER, 200);
  Load(table_);
  // Taken before the first run, so that both runs start from the same bytes.
  const std::vector<u8> start(career_, career_ + GMCAREER_RECORD_SIZE);
  const auto Run = [&](u32 seed) {
    // Restores what lies in the career record. The players, the club's record and money, the
    // owner, the log and the generator lie outside the copy or vary with the run and are set one
    // by one.
    std::memcpy(career_, start.data(), GMCAREER_RECORD_SIZE);
    PR_SetI8(StatsDB_FindLeaguePlayerById(1), PR_TEAM, USER);
    PR_SetI8(StatsDB_FindLeaguePlayerById(2), PR_CONTRACT_YEARS, 1);
    Personality(OWNER_MAVERICK);
    Owner()[OWNER_FOCUS] = OWNER_FOCUS_WIN;
    WriteLEF32(career_ + GMC_OWNER_MOOD, 30.0f);  // never fired over a goal
    SetRecord(USER, 0, 0);
    SetProfit(0.0f);
    WriteLEF32(Team(USER) + TR_SPENDING, 0.0f);
    WriteLEF32(Team(USER) + TR_CASH, 100.0f);
    Today(3, 5);
    sLog.clear();
    Rand_Seed(&gRandSecond, seed);
    Autopilot_SeasonGoals();
    i32 pages = 0;
    for (i32 game = 0; game < 162; ++game) {
      // Spreads the 162 games over six months of 27 days each: game 0 is played on day 1 of month
      // 3 and game 161 on day 27 of month 8.
      Today(3 + game / 27, 1 + game % 27);
      // The club wins two games of three and ends at 108 and 54. The losses are the games played
      // less the wins, so the total is right after each game.
      SetRecord(USER, (game + 1) * 2 / 3, (game + 1) - (game + 1) * 2 / 3);
      SetProfit(1.5f * static_cast<f32>(game));
      WriteLEF32(Team(USER) + TR_SPENDING, 2.0f * static_cast<f32>(game));
      // The overpaid player leaves here and the other signs for longer in game 100, which meets
      // the release and the re-sign goals in the middle of the season.
      if (game == 50) PR_SetI8(StatsDB_FindLeaguePlayerById(1), PR_TEAM, 3);
      if (game == 100) PR_SetI8(StatsDB_FindLeaguePlayerById(2), PR_CONTRACT_YEARS, 3);
      pages += Autopilot_GoalSteps(nullptr);
    }
    // Past the due date of November 1, so this year's goals are decided. Six further steps are one
    // more than there are slots.
    Today(10, 15);
    for (i32 i = 0; i < 6; ++i) pages += Autopilot_GoalSteps(nullptr);
    // A 32-bit FNV-1a hash over the whole career record. The unsigned multiplication wraps around
    // as intended, and any differing byte should show when two runs are compared.
    u32 digest = 2166136261u;
    for (i32 i = 0; i < static_cast<i32>(GMCAREER_RECORD_SIZE); ++i) digest = (digest ^ career_[i]) * 16777619u;
    return std::make_tuple(sLog, digest, pages);
  };
  const auto first = Run(11);
  // Compares the log, the digest and the pages together. The second run also leaves the career in
  // the state of the first, so the counters read below belong to this log.
  EXPECT_EQ(first, Run(11));
  const std::vector<std::string>& log = std::get<0>(first);
  i32 created = 0, completed = 0, failed = 0;
  for (const std::string& line : log) {
    created += line.rfind("franchise goal create", 0) == 0;
    completed += line.rfind("franchise goal completed", 0) == 0;
    failed += line.rfind("franchise goal failed", 0) == 0;
  }
  EXPECT_GE(created, 4) << "profit, spending, win, release and re-sign goals";
  EXPECT_EQ(completed, W(career_, GMC_CAREER_GOALS_DONE));
  EXPECT_EQ(failed, W(career_, GMC_CAREER_GOALS_FAILED));
  EXPECT_EQ(completed + failed, std::get<2>(first)) << "one page a closed goal";
  // Balances the books: a goal that was closed twice, or lost without being closed, would break
  // the sum.
  EXPECT_EQ(created, completed + failed + OwnerGoal_CountActive()) << "each closed once";
  EXPECT_GE(completed, 2) << "the release and the re-sign goals";
  for (i32 s = 0; s < 5; ++s)
    if (OwnerGoal_IsActive(OwnerGoal_GetSlot(s))) {
      EXPECT_GT(OwnerGoal_GetDueYear(OwnerGoal_GetSlot(s)), 2004) << "only goals of later years stay";
    }
}

// ---- The mood and the messages ----

std::vector<u8> MessageFile(const std::string& source) {
  std::vector<u8> file;
  std::string error;
  // An EXPECT and not an ASSERT, because a fatal assertion returns without a value and cannot
  // stand in a function that returns a vector.
  EXPECT_TRUE(GMMsgGen_BuildFile(source, "test.txt", &file, &error)) << error;
  return file;
}

// The chance an event is taken, over many pinned events.
TEST_F(OwnerGoalTest, EventChances) {
  Load(table_);
  struct Case {
    i32 personality, code, chance;
  } const cases[] = {{OWNER_DICTATOR, 21, 4}, {OWNER_INVESTOR, 21, 2}, {OWNER_FAN, 27, 75},
                     {OWNER_MAVERICK, 30, 45}, {OWNER_INVESTOR, 16, 100}};
  // Seeded once, so the cases run through one long sequence and the counts are the same on each
  // run.
  Rand_Seed(&gRandSecond, 1234);
  for (const Case& c : cases) {
    Personality(c.personality);
    i32 taken = 0;
    for (i32 i = 0; i < 100000; ++i) taken += GMCareer_OwnerEventHappens(c.code);
    // 100000 events give 1000 for each percent: a chance of 4 percent is expected 4000 times.
    EXPECT_NEAR(taken, c.chance * 1000, 500) << c.personality << " " << c.code;
  }
  EXPECT_EQ(GMCareer_OwnerEventHappens(33), 0);
}

// The mood moves, is clamped, and brings a message only with no dialog
// open; the first ten applicable records are the candidates.
TEST_F(OwnerGoalTest, MoodAndMessages) {
  PlayerRecord& ace = table_.Add(4, 5, USER);
  std::memset(ace.bytes + PR_NAME, 0, 24);
  std::memcpy(ace.bytes + PR_NAME, "Al Ace", 6);
  Load(table_);
  Personality(OWNER_DICTATOR);
  Owner()[OWNER_FOCUS] = OWNER_FOCUS_WIN;
  std::string source;
  // A source line gives the lowest and highest mood, a letter for the personality, one for the
  // focus, the event and the text. 'A' accepts any, so all twelve lines apply to event 0.
  for (i32 i = 0; i < 12; ++i) source += "-100 100 A A 0: Message " + std::to_string(i) + "\n";
  source += "-100 100 A A 2: Welcome, %s!\n";
  source += "20 40 A W 21: A win at thirty.\n";
  const std::vector<u8> file = MessageFile(source);
  GMMessage_SetMemoryFile(file.data(), static_cast<u32>(file.size()));
  // Event 0 would lift the mood above the top of its range. It stays at 100 for all the seeds that
  // follow.
  WriteLEF32(career_ + GMC_OWNER_MOOD, 95.0f);
  std::set<std::string> shown;
  for (u32 seed = 1; seed <= 200; ++seed) {
    CloseDialog();
    Rand_Seed(&gRandSecond, seed);
    GMCareer_OnOwnerEvent(0, nullptr);
    EXPECT_FLOAT_EQ(GMCareer_GetOwnerMood(), 100.0f);
    ASSERT_TRUE(DialogOpen());
    // Collects the different texts over 200 seeds, enough for each of the ten candidates to be
    // picked at least once.
    shown.insert(GMMessage_GetText());
  }
  EXPECT_EQ(shown.size(), 10u);
  EXPECT_FALSE(shown.count("Message 10")) << "only the first ten";
  // A dialog open: the mood moves, no message.
  WriteLEF32(career_ + GMC_OWNER_MOOD, 0.0f);
  // A marker in the text buffer: if it is still there after the event, no message was written. The
  // dialog left open by the loop is what holds the message back.
  std::strcpy(const_cast<char*>(GMMessage_GetText()), "none");
  GMCareer_OnOwnerEvent(8, nullptr);
  EXPECT_FLOAT_EQ(GMCareer_GetOwnerMood(), -12.0f);
  EXPECT_STREQ(GMMessage_GetText(), "none");
  EXPECT_EQ(sLog.back(), "franchise owner event=8 taken=1 mood=-12");
  // The Part's matching case, and the filters.
  u8 r[GMMESSAGE_RECORD_SIZE] = {20, 40, 'A', 'W', 21};
  // The arguments after the record are the event, the mood, the personality and the focus. The
  // calls below change one at a time to show that each can refuse the record alone.
  EXPECT_EQ(GMMessage_Matches(r, 21, 30, OWNER_FAN, OWNER_FOCUS_WIN), 1);
  EXPECT_EQ(GMMessage_Matches(r, 21, 41, OWNER_FAN, OWNER_FOCUS_WIN), 0);
  EXPECT_EQ(GMMessage_Matches(r, 21, 30, OWNER_FAN, OWNER_FOCUS_MONEY), 0);
  EXPECT_EQ(GMMessage_Matches(r, 22, 30, OWNER_FAN, OWNER_FOCUS_WIN), 0);
  r[2] = 'D';
  EXPECT_EQ(GMMessage_Matches(r, 21, 30, OWNER_FAN, OWNER_FOCUS_WIN), 0);
  EXPECT_EQ(GMMessage_Matches(r, 21, 30, OWNER_DICTATOR, OWNER_FOCUS_WIN), 1);
  // Code 2 names the acquired player; other codes a space.
  u8* g = Plain(0, GOAL_ACQUIRE);
  // The player's name is found through the goal's reference, the same field that an acquisition
  // fills.
  SetW(g, OG_ACQUIRED, static_cast<i32>(OwnerGoal_PlayerRef(StatsDB_FindLeaguePlayerById(4))));
  CloseDialog();
  GMMessage_Show(2, g);
  EXPECT_STREQ(GMMessage_GetText(), "Welcome, Al Ace!");
  CloseDialog();
  GMMessage_Show(2, nullptr);
  // Without a goal the placeholder becomes a single space, which together with the space in the
  // text makes two.
  EXPECT_STREQ(GMMessage_GetText(), "Welcome,  !");
  // No message for the temporary slot's goal; a file whose count does not
  // fit shows none.
  CloseDialog();
  GMMessage_Show(2, OwnerGoal_GetSlot(5));
  EXPECT_FALSE(DialogOpen());
  std::vector<u8> bad = file;
  // Offset 8 holds the number of records. The file has 14 of 188 bytes each, so a count of 1000
  // reaches far past its end and the file must be refused.
  WriteLE32(bad.data() + 8, 1000);
  GMMessage_SetMemoryFile(bad.data(), static_cast<u32>(bad.size()));
  GMMessage_Show(0, nullptr);
  EXPECT_FALSE(DialogOpen());
}

// The sample disc's archive: the message comes from STATS\gmmsg.dir; with
// no archive the mood still moves and no message shows.
TEST_F(OwnerGoalTest, TheDiscArchive) {
  Load(table_);
  std::vector<u8> archive;
  std::string error;
  ASSERT_TRUE(GMMsgGen_BuildArchive(VARDLE_SOURCE_DIR "/data/franchise/gmmsg.txt", &archive, &error)) << error;
  ASSERT_TRUE(TestDisc_Mount({{"STATS/GMMSG.DIR", archive}}));
  // Takes out the empty file that SetUp installed. While it is there the archive on the disc would
  // not be read.
  GMMessage_SetMemoryFile(nullptr, 0);
  Personality(OWNER_INVESTOR);
  Owner()[OWNER_FOCUS] = OWNER_FOCUS_MONEY;
  GMMessage_Show(21, nullptr);
  ASSERT_TRUE(DialogOpen());
  EXPECT_STREQ(GMMessage_GetText(), "Good win today. Let's keep it going.");
  TestDisc_Unmount();
  CloseDialog();
  // The mood must not depend on the messages: the event still counts when there is no archive to
  // read.
  GMCareer_OnOwnerEvent(3, nullptr);
  EXPECT_FLOAT_EQ(GMCareer_GetOwnerMood(), 12.0f);
  EXPECT_FALSE(DialogOpen()) << "no archive, no message";
}

// The message source: the builder refuses a text that does not fit or
// takes another conversion, naming the line; the sample's coverage holds.
TEST(OwnerMessages, BuilderChecksAndTheSampleCovers) {
  std::vector<u8> file;
  std::string error;
  EXPECT_FALSE(GMMsgGen_BuildFile("# c\n-100 100 A A 3: %d wins\n", "m.txt", &file, &error));
  EXPECT_EQ(error.rfind("m.txt:2:", 0), 0u) << error;
  // A record has 188 bytes, five of them for the filters and the event. That leaves 183 with the
  // closing zero, so a text of 183 characters is one too long.
  EXPECT_FALSE(GMMsgGen_BuildFile("-100 100 A A 3: " + std::string(183, 'x') + "\n", "m.txt", &file, &error));
  EXPECT_EQ(error.rfind("m.txt:1:", 0), 0u) << error;
  EXPECT_FALSE(GMMsgGen_BuildFile("-100 100 A A 3: %s and %s\n", "m.txt", &file, &error));
  // The file itself is well formed. It fails only the separate check of coverage, which misses a
  // message for event 0 first.
  ASSERT_TRUE(GMMsgGen_BuildFile("-100 100 A A 3: fine\n", "m.txt", &file, &error)) << error;
  EXPECT_FALSE(GMMsgGen_CheckCoverage(file, "m.txt", &error));
  EXPECT_NE(error.find("event 0"), std::string::npos) << error;
  std::vector<u8> archive;
  ASSERT_TRUE(GMMsgGen_BuildArchive(VARDLE_SOURCE_DIR "/data/franchise/gmmsg.txt", &archive, &error)) << error;
  std::FILE* f = std::fopen(VARDLE_SOURCE_DIR "/data/franchise/gmmsg.txt", "rb");
  ASSERT_NE(f, nullptr);
  std::string text;
  char buffer[4096];
  // Reads in blocks until fread returns 0. The last block is usually shorter, so only the bytes
  // actually read are appended.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, f)) > 0;) text.append(buffer, n);
  std::fclose(f);
  ASSERT_TRUE(GMMsgGen_BuildFile(text, "gmmsg.txt", &file, &error)) << error;
  // Twelve bytes before the records and 170 records of 188 bytes make 31972. Adding or removing a
  // message in the sample means changing the 170 here.
  EXPECT_EQ(file.size(), 12u + 170u * 188u);
  EXPECT_TRUE(GMMsgGen_CheckCoverage(file, "gmmsg.txt", &error)) << error;
}

}  // namespace goals_test
