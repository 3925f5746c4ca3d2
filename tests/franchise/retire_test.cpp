// Retirements and the Hall of Fame: the vote over fixture careers, the
// career records, the ring, the sweep's quotas on the sample league, the
// pool's top-up and the coaches' sweep; and the coach draft's rounds and
// picks.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "base/rand.h"
#include "franchise/coach_draft.h"
#include "franchise/franchise_log.h"
#include "franchise_world.h"
#include "league/records.h"

namespace {

// ---- The Hall of Fame vote ----

struct Career {
  i32 position;
  // Hitters and pitchers share these slots, and the position decides the reading: at-bats for a
  // hitter are wins for a pitcher, and triples are saves. The rows below fill the fields by order
  // alone, so moving one shifts every career.
  i32 games, hits, walks, strikeouts, atBatsOrWins, doublesOrLosses, triples, homeRunsOrCG, rbiOrShutouts,
      runsOrEarned, stealsOrInnings;
};

PlayerRecord Make(const Career& c) {
  // Starts from zeros, so a record overwritten with the result also loses its name, team and
  // roster flag. Callers set again what the code under test needs.
  PlayerRecord p{};
  PR_SetI8(&p, PR_POSITION, c.position);
  PR_SetI16(&p, PR_ARCH_GAMES, c.games);
  PR_SetI16(&p, PR_ARCH_HITS, c.hits);
  PR_SetI16(&p, PR_ARCH_WALKS, c.walks);
  PR_SetI16(&p, PR_ARCH_STRIKEOUTS, c.strikeouts);
  PR_SetI16(&p, PR_ARCH_AB_OR_WINS, c.atBatsOrWins);
  PR_SetI16(&p, PR_ARCH_2B_OR_LOSSES, c.doublesOrLosses);
  PR_SetI16(&p, PR_ARCH_3B_OR_SAVES, c.triples);
  PR_SetI16(&p, PR_ARCH_HR_OR_CG, c.homeRunsOrCG);
  PR_SetI16(&p, PR_ARCH_RBI_OR_SHO, c.rbiOrShutouts);
  PR_SetI16(&p, PR_ARCH_RUNS_OR_ER, c.runsOrEarned);
  PR_SetI16(&p, PR_ARCH_SB_OR_INNINGS, c.stealsOrInnings);
  return p;
}

TEST(HallOfFameScore, FixtureCareers) {
  Rand_Seed(&gRandSecond, 5);
  // what, career (pos, G, H, BB, K, AB/W, 2B/L, 3B, HR/CG, RBI/SHO, R/ER, SB/IP) -> score range
  const struct { const char* what; Career c; i32 lo, hi; } cases[] = {
      {"first baseman, nothing", {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 27, 27},
      {"pitcher, nothing", {1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 27, 27},
      {"catcher's 20", {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 48, 48},
      {"runs and RBI without games", {3, 0, 0, 0, 0, 0, 0, 0, 0, 900, 1000, 0}, 29, 29},
      {"runs and RBI a game", {3, 1000, 0, 0, 0, 0, 0, 0, 0, 900, 1000, 0}, 33, 33},
      {"hits capped at 10", {3, 0, 32000, 0, 0, 0, 0, 0, 0, 0, 0, 0}, 38, 38},
      {"steals capped at 5", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 30000}, 35, 35},
      {"walks in no innings", {1, 0, 5000, 5000, 0, 0, 0, 0, 0, 0, 0, 0}, 27, 27},
      {"per nine innings", {1, 0, 0, 200, 0, 0, 0, 0, 0, 0, 0, 900}, 55, 55},
      {"wins capped", {1, 0, 900, 2000, 0, 5000, 0, 0, 0, 0, 4000, 900}, 84, 84},
      {"a great catcher", {2, 3000, 5000, 2000, 0, 0, 1000, 0, 1000, 3000, 3000, 1000}, 90, 99},
  };
  // Some rows work against each other: 1,900 runs and RBI score 29 with no games but 33 over 1,000
  // games, and a pitcher with 5,000 walks in no innings gets the same 27 as one with an empty
  // career.
  for (const auto& c : cases) {
    const PlayerRecord p = Make(c.c);
    const i32 score = Retire_HallOfFameScore(&p);
    // Both bounds are inclusive, so equal bounds demand an exact score; only the last row leaves a
    // range.
    EXPECT_TRUE(score >= c.lo && score <= c.hi) << c.what << ": " << score;
  }
}

// ---- On the sample league ----

class Retirements : public FranchiseWorld {
 protected:
  void SetUp() override {
    Create({}, 3, 0);
    sweepStart_ = Players();
  }
  // Every player to one shape (team kept unless it is 30 or more).
  void Shape(i32 age, i32 major, i32 overall, i32 decline) {
    for (i32 i = 0; i < Players(); ++i) {
      PlayerRecord* p = Player(i);
      // Brings players an earlier sweep retired, team -3, back as free agents. Any team from -1 up
      // stays, including the 30 that a case below gives the pitchers.
      if (PR_GetI8(p, PR_TEAM) < -1) PR_SetI8(p, PR_TEAM, -1);
      PR_SetI8(p, PR_AGE, age);
      PR_SetI8(p, PR_MAJOR_ROSTER, major);
      PR_SetI8(p, PR_OVERALL, overall);
      PR_SetI8(p, PR_DECLINE_AGE, decline);
      PR_SetI8(p, PR_DL_DAYS, 0);
    }
  }
  i32 sweepStart_ = 0;
};

TEST_F(Retirements, TheSweepsQuotas) {
  // what, age, major roster, overall, decline age, pitchers aside -> retired
  const struct { const char* what; i32 age, major, overall, decline; bool noPitchers; i32 retired; } cases[] = {
      {"A, and B's 20 from A", 30, 1, 60, 40, false, 43},
      {"then C's 10", 36, 1, 90, 40, false, 53},
      {"then D's 12", 30, 1, 60, 25, false, 55},
      {"E up to 85", 25, 0, 60, 40, false, 85},
      {"E without pitchers", 25, 0, 60, 40, true, 0},
      {"too young for any list", 22, 0, 60, 40, false, 0},
  };
  // The row labels add up: 43 is B's 20 on top of 23 from A, 53 adds C's 10 and 55 adds D's 12
  // instead. E works differently, filling the total up to 85.
  for (const auto& c : cases) {
    Shape(c.age, c.major, c.overall, c.decline);
    // Clubs run from 0 to 29, so team 30 takes the pitchers out of the league. The expected 0
    // shows that E retires no hitters when it has no pitchers.
    if (c.noPitchers)
      for (i32 i = 0; i < Players(); ++i)
        if (PR_IsPitcher(Player(i))) PR_SetI8(Player(i), PR_TEAM, 30);
    i32 hitters = 0, pitchers = 0;
    EXPECT_EQ(Retire_YearlySweep(&hitters, &pitchers), c.retired) << c.what;
    if (c.retired == 85) {
      EXPECT_GT(pitchers, 0) << c.what;
      EXPECT_GE(hitters, pitchers) << c.what;
    }
    // Hands the retired back as free agents, so that the next row again has the full league to
    // choose from.
    for (i32 i = 0; i < Players(); ++i)
      if (PR_GetI8(Player(i), PR_TEAM) == -3) PR_SetI8(Player(i), PR_TEAM, -1);
  }
}

TEST_F(Retirements, AnOldPlayerOnTwoListsRetiresOnce) {
  // At 20 nobody else qualifies, since the quota test expects none even at 22. Whatever the sweep
  // retires must be the one player changed below.
  Shape(20, 1, 60, 40);
  PlayerRecord* old = Player(5);
  PR_SetI8(old, PR_AGE, 44);
  PR_SetI8(old, PR_OVERALL, 40);
  PR_SetI8(old, PR_DECLINE_AGE, 30);
  i32 before = CountNews(10);
  EXPECT_EQ(Retire_YearlySweep(), 1);
  // A second retirement of the same man would add a second news item even if his record looked the
  // same.
  EXPECT_EQ(CountNews(10), before + 1);
  EXPECT_EQ(PR_GetI8(old, PR_TEAM), -3);
  EXPECT_EQ(PR_GetI8(old, PR_CONTRACT_YEARS), 1);
}

TEST_F(Retirements, CareerRecordsAndTheHallOfFameRing) {
  Shape(30, 1, 60, 40);
  // A hitter of 3,000 at-bats who hit every time beats the four hitting
  // records; a pitcher with no earned runs the ERA record.
  PlayerRecord* hitter = nullptr;
  PlayerRecord* pitcher = nullptr;
  for (i32 i = 0; i < Players() && (!hitter || !pitcher); ++i) {
    PlayerRecord* p = Player(i);
    if (PR_IsPitcher(p) && !pitcher) pitcher = p;
    if (!PR_IsPitcher(p) && !hitter) hitter = p;
  }
  ASSERT_TRUE(hitter && pitcher);
  *hitter = Make({4, 0, 3000, 0, 0, 3000, 0, 0, 0, 0, 0, 0});
  *pitcher = Make({1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 500});
  // Make left both records without a name and off the major roster. The name must be in place
  // before the retirement, as the record book takes its holder from it.
  for (PlayerRecord* p : {hitter, pitcher}) {
    PR_SetI8(p, PR_MAJOR_ROSTER, 1);
    std::strcpy(reinterpret_cast<char*>(p->bytes + PR_NAME), p == hitter ? "Ada Hitter" : "Bo Pitcher");
    Retire_Player(p);
  }
  // entry, news, value
  const struct { u32 entry; i32 news, value; } records[] = {{5, 62, 1000}, {7, 64, 1000}, {6, 63, 1000}, {8, 65, 2000}};
  // Values are in thousandths: 3,000 hits in 3,000 at-bats is 1.000, kept as 1000. Entry 8 expects
  // twice that.
  for (const auto& r : records) {
    const RecordBookCareerEntry* e = Records_GetCategoryCEntry(r.entry);
    EXPECT_STREQ(e->holder, "Ada Hitter") << r.entry;
    EXPECT_EQ(static_cast<i32>(ReadLE32(e->value)), r.value) << r.entry;
    EXPECT_EQ(CountNews(r.news), 1) << r.news;
  }
  EXPECT_STREQ(Records_GetCategoryDEntry(3)->holder, "Bo Pitcher");
  // No earned runs over 500 innings gives 0, the best possible value, because here the lower
  // figure wins.
  EXPECT_EQ(static_cast<i32>(ReadLE32(Records_GetCategoryDEntry(3)->value)), 0);
  EXPECT_EQ(CountNews(74), 1);

  // 101 great catchers: the 101st overwrites entry 0 and the next is 1.
  WriteLE32(record_ + GMC_HOF_COUNT, 0);
  WriteLE32(record_ + GMC_HOF_NEXT, 0);
  std::string last;
  for (i32 k = 0; k < 101; ++k) {
    PlayerRecord* p = Player(100 + k);
    *p = Make({2, 3000, 5000, 2000, 0, 0, 1000, 0, 1000, 3000, 3000, 1000});
    PR_SetI8(p, PR_MAJOR_ROSTER, 1);
    last = "Catcher " + std::to_string(k);
    std::strcpy(reinterpret_cast<char*>(p->bytes + PR_NAME), last.c_str());
    Retire_Player(p);
    // The hundredth catcher, k = 99, fills the last entry: the count reaches 100 and the next
    // index wraps from 99 to 0. One more catcher then leaves the count at 100 and moves the index
    // to 1.
    if (k == 99) {
      EXPECT_EQ(Word(record_, GMC_HOF_COUNT), 100);
      EXPECT_EQ(Word(record_, GMC_HOF_NEXT), 0) << "the ring starts again";
    }
  }
  EXPECT_EQ(Word(record_, GMC_HOF_COUNT), 100);
  EXPECT_EQ(Word(record_, GMC_HOF_NEXT), 1);
  // Entry 0 first held Catcher 0 and now holds Catcher 100.
  EXPECT_STREQ(reinterpret_cast<const char*>(record_ + GMC_HALL_OF_FAME + HOF_NAME), last.c_str());
  EXPECT_EQ(Word(record_ + GMC_HALL_OF_FAME, HOF_YEAR), 2004);
  EXPECT_EQ(Word(record_ + GMC_HALL_OF_FAME, HOF_POSITION), 2);
  EXPECT_GE(Word(record_ + GMC_HALL_OF_FAME, HOF_VOTE), 90);
  // One item for each catcher, including the one overwritten, and none for the hitter or the
  // pitcher retired earlier.
  EXPECT_EQ(CountNews(20), 101);
}

TEST_F(Retirements, ThePoolIsToppedUpFromTheFreeAgents) {
  // free agents -> pool
  const struct { i32 freeAgents, pool; } cases[] = {{10, 10}, {400, 150}};
  for (const auto& c : cases) {
    // Rewrites every team, which also clears the pool the previous case left. Contract years go to
    // 0 so that the 1 checked below can only come from the top-up.
    for (i32 i = 0; i < Players(); ++i) {
      PR_SetI8(Player(i), PR_TEAM, i < c.freeAgents ? -1 : 0);
      PR_SetI8(Player(i), PR_CONTRACT_YEARS, 0);
    }
    EXPECT_EQ(Retire_TopUpRecyclePool(), c.pool);
    // Counts the pool from the records themselves, so a wrong return value cannot hide behind a
    // right pool or the reverse. With 400 free agents it stops at 150.
    i32 pool = 0;
    for (i32 i = 0; i < Players(); ++i) {
      if (PR_GetI8(Player(i), PR_TEAM) != -3) continue;
      ++pool;
      EXPECT_EQ(PR_GetI8(Player(i), PR_CONTRACT_YEARS), 1);
    }
    EXPECT_EQ(pool, c.pool);
  }
}

TEST_F(Retirements, TheCoachesSweep) {
  // age, idle years -> retires always
  const struct { i32 age, idle; bool always; } cases[] = {{71, 0, true}, {80, 0, true}, {40, 4, true}, {40, 0, false}};
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    // Deals the four rows out in turn by index. The check after the sweep uses i % 4 again, so it
    // relies on each index still naming the same coach.
    const auto& c = cases[static_cast<u32>(i) % 4];
    Staff_GetCoach(i)[COACH_AGE] = static_cast<u8>(c.age);
    Staff_GetCoach(i)[COACH_SEASONS_FREE] = static_cast<u8>(c.idle);
  }
  const i32 before = CountNews(14);
  const i32 retired = Retire_CoachSweep();
  EXPECT_EQ(CountNews(14), before + retired);
  i32 young = 0, youngRetired = 0;
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    // The team is stored in an unsigned byte, where -3 reads as 253; the cast restores the sign
    // before comparing.
    const bool out = static_cast<i8>(Staff_GetCoach(i)[COACH_TEAM]) == -3;
    if (cases[static_cast<u32>(i) % 4].always) {
      EXPECT_TRUE(out) << i;
    } else {
      ++young;
      youngRetired += out;
    }
  }
  // A loose bound on a random share: of 60 such coaches about 4 should go, and the test fails only
  // from 20 up.
  EXPECT_LT(youngRetired, young / 3) << "7 % of the others";
}

// ---- The coach draft ----

TEST(CoachDraftOrder, EveryRoundHoldsEachClubOnce) {
  // Exactly 1.0 is included because a draw scaled to 30 clubs would there land on index 30, one
  // past the last.
  for (f32 u1 : {0.0f, 0.3f, 0.999f, 1.0f})
    for (i32 step = 1; step <= 30; ++step) {
      // Steps through the 29 intervals of the second draw, just above each lower edge: step 1
      // gives 0.0001 and step 15 about 0.4829. Step 30 is set to 1.0, as the formula would
      // overshoot it.
      const f32 u2 = step == 30 ? 1.0f : static_cast<f32>(step - 1) / 29.0f + 0.0001f;
      i32 order[30];
      Staff_DrawRoundOrder(u1, u2, order);
      std::set<i32> seen(order, order + 30);
      // Thirty different values with lowest 0 and highest 29 can only be every club once.
      EXPECT_EQ(seen.size(), 30u) << u1 << " step " << step;
      EXPECT_EQ(*seen.begin(), 0);
      EXPECT_EQ(*seen.rbegin(), 29);
    }
}

class CoachDraft : public FranchiseWorld {};

TEST_F(CoachDraft, TheComputersPick) {
  Create({}, 7, 0);
  // Free a club's manager; the free managers decide.
  u8* manager = Staff_GetTeamCoach(4, 0);
  manager[COACH_TEAM] = static_cast<u8>(-1);
  u8* first = nullptr;
  u8* best = nullptr;
  // Walks the coaches in sorted order, since the fallback choice is the first free one in that
  // order. The strict comparison keeps the earlier coach when two have equal value.
  for (i32 s = 0; s < Staff_GetCoachCount(); ++s) {
    u8* c = Staff_GetSortedCoach(s);
    if (static_cast<i8>(c[COACH_TEAM]) != -1 || c[COACH_ROLE] != 'H') continue;
    if (!first) first = c;
    if (Staff_GetSalaryDemand(c) <= 20 && (!best || Staff_GetValue(c) > Staff_GetValue(best))) best = c;
  }
  ASSERT_TRUE(first && best);
  EXPECT_EQ(Staff_ChooseCoachFor(4, 20), best) << "the best affordable";
  EXPECT_EQ(Staff_ChooseCoachFor(4, 0), first) << "nothing affordable: the first free coach";
  EXPECT_EQ(Staff_ChooseCoachFor(5, 40), nullptr) << "a complete staff picks nothing";
  // Team -3 is neither free nor at a club, so club 4 keeps its vacancy while no manager is left to
  // fill it.
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i)
    if (Staff_GetCoach(i)[COACH_ROLE] == 'H' && static_cast<i8>(Staff_GetCoach(i)[COACH_TEAM]) == -1)
      Staff_GetCoach(i)[COACH_TEAM] = static_cast<u8>(-3);
  EXPECT_EQ(Staff_ChooseCoachFor(4, 40), nullptr) << "no free coach of the vacant role";
}

TEST_F(CoachDraft, LaterYearsFillOnlyTheVacantPosts) {
  Create({}, 8, 0);
  WriteLE16(record_ + GMC_YEAR, 2006);
  // Roles 0, 2 and 4 at two clubs make six vacancies, hence the six picks expected below.
  for (i32 team : {3, 17})
    for (i32 role = 0; role < 5; role += 2) Staff_GetTeamCoach(team, role)[COACH_TEAM] = static_cast<u8>(-1);
  Staff_SetUpCoachDraft();
  i32 picks = 0;
  // Each advance puts the next club with a vacancy on the clock or ends the draft, so the round is
  // tested after advancing and before a pick is made.
  for (Staff_AdvanceDraft(); Staff_GetCoachDraftData()[CDD_ROUND] < COACH_DRAFT_OVER; Staff_AdvanceDraft()) {
    const i32 team = static_cast<i32>(ReadLE32(Staff_GetCoachDraftData() + CDD_ON_CLOCK));
    ASSERT_TRUE(team == 3 || team == 17) << team;
    ASSERT_NE(Staff_ComputerPick(), nullptr);
    ++picks;
  }
  Staff_EndCoachDraft();
  EXPECT_EQ(Staff_GetCoachDraftData(), nullptr);
  EXPECT_EQ(picks, 6);
  EXPECT_TRUE(Staff_IsStaffComplete(3) && Staff_IsStaffComplete(17));
}

TEST_F(CoachDraft, ScoutsAloneTakeOneRound) {
  Create({}, 9, 0);
  // With coaching off, the other roles are not merely skipped: the check below wants each of those
  // coaches without a club.
  record_[GMC_OPTIONS + FOPT_COACHING] = 0;
  Staff_RunCoachDraftForAll();
  for (i32 i = 0; i < Staff_GetCoachCount(); ++i) {
    const u8* c = Staff_GetCoach(i);
    if (c[COACH_ROLE] != 'S') {
      EXPECT_EQ(static_cast<i8>(c[COACH_TEAM]), -1) << i;
    }
  }
  for (i32 t = 0; t < 30; ++t) EXPECT_NE(Staff_GetTeamCoach(t, STAFF_SCOUT), nullptr) << t;
}

}  // namespace

namespace {

TEST_F(CoachDraft, ThePickDisplayShowsOnePickAFrameAndStopsForTheUser) {
  AutopilotOptions o;
  o.managementDraft = 1;  // the club pick leaves the draft to the screen
  Create(o, 10, 6);
  std::vector<std::string> lines;
  // The sink is a plain function pointer, so its lambda can capture nothing and reaches the local
  // list through this static pointer. The sink is removed before the list goes out of scope.
  static std::vector<std::string>* sink = nullptr;
  sink = &lines;
  Franchise_SetLogSink([](const char* line) { sink->push_back(line); });
  Staff_SetUpCoachDraft();
  char text[256];
  Staff_PickDisplayCallback(4, 0, text);
  EXPECT_STREQ(text, " ") << "no pick yet";
  i32 frames = 0, userTurns = 0;
  while (Staff_GetCoachDraftData() && frames < 1000) {
    const size_t before = lines.size();
    Staff_PickDisplayCallback(2, 0, nullptr);
    ++frames;
    // The frame that ends the draft also frees its data, so the club on the clock must not be read
    // after it.
    if (!Staff_GetCoachDraftData()) break;
    const i32 onClock = static_cast<i32>(ReadLE32(Staff_GetCoachDraftData() + CDD_ON_CLOCK));
    if (lines.size() == before) {
      // The box closed for the user's turn: he takes the computer's choice.
      ASSERT_EQ(onClock, 6) << "frame " << frames;
      ++userTurns;
      // The pick is logged after this frame's comparison and falls before the next frame's count,
      // so it is not mistaken for a pick by the display. Without it, club 6 would stay on the
      // clock.
      Staff_ComputerPick();
    } else {
      ASSERT_EQ(lines.size(), before + 1) << "one pick a frame";
    }
    Staff_PickDisplayCallback(4, 0, text);
    const std::string shown = text;
    ASSERT_NE(shown.find(" have drafted "), std::string::npos) << shown;
  }
  Franchise_SetLogSink(nullptr);
  EXPECT_EQ(Staff_GetCoachDraftData(), nullptr) << "the draft ended";
  // One turn in each of five rounds. The 150 lines are 30 clubs times 5 posts, the user's own
  // picks included.
  EXPECT_EQ(userTurns, 5);
  EXPECT_EQ(lines.size(), 150u);
  for (i32 t = 0; t < 30; ++t) EXPECT_TRUE(Staff_IsStaffComplete(t)) << t;
}

}  // namespace

#include <memory>

#include "base/mem.h"
#include "frontend/dialog.h"
#include "frontend/flash_symbol_ids.h"
#include "frontend/frontend.h"
#include "frontend/movie.h"
#include "frontend/shell.h"
#include "moviebuild/moviebuild.h"
#include "screens/listview.h"

namespace {

// Plays the draft through the menu handler and the dialog callbacks, as the screen would. It needs
// real dialogs installed and a current screen showing the coaches' menu, and it follows the memory
// pool's mark depth to see that the draft releases what it took exactly once.
class CoachDraftScreen : public FranchiseWorld {
 protected:
  void SetUp() override {
    AutopilotOptions o;
    o.managementDraft = 1;
    Create(o, 12, 6);
    // The sample disc's dialogs.
    std::string error;
    ASSERT_TRUE(MovieBuild_Dialogs("helpscreen.dlg.txt", CoachFixture_Read("../dialogs/helpscreen.dlg.txt"),
                                   &dialogBytes_, &error))
        << error;
    ASSERT_EQ(DialogFile_Bind(&dialogs_, dialogBytes_.data(), static_cast<u32>(dialogBytes_.size()), 509), nullptr);
    Dialog_InstallFiles(&dialogs_, nullptr);
    *Dialog_GetBox() = DialogBox{};
    screen_ = std::make_unique<FlashScreen>();
    Screen_SetCurrent(screen_.get());
    screen_->currentMenu = SYM_Franchise_Coaches_Scouts_Menu;
  }
  void TearDown() override {
    *Dialog_GetBox() = DialogBox{};
    // Dialogs and screen are detached here because the objects behind them are members, destroyed
    // only after this returns.
    Dialog_InstallFiles(nullptr, nullptr);
    Screen_SetCurrent(nullptr);
    FranchiseWorld::TearDown();
  }
  static void* Send(u16 kind) {
    ScreenMessage m{};
    m.kind = kind;
    m.menu = SYM_Franchise_Coaches_Scouts_Menu;
    m.object = SYM_Franchise_Coaches_Scouts_Menu;
    return Staff_CoachDraftMenuHandler(m);
  }
  static std::string Text() {
    char text[256] = {};
    // Returns a readable text instead of calling a null callback, so a missing dialog shows up as
    // a failed comparison.
    if (!DMV_GetDialogCallback()) return "(no dialog)";
    DMV_GetDialogCallback()(4, 0, text);
    return text;
  }
  static int Marks() { return Mem_GetCurrentPool()->markDepth; }
  // Frames of the pick display until it closes or the draft ends.
  static void RunDisplay() {
    // Asks for the text and then steps, like a drawn frame. The limit of 1,000 keeps a draft that
    // never ends from hanging the test. With CDD_AUTO set, the user's turn no longer stops the
    // loop.
    for (i32 frame = 0; frame < 1000 && Staff_GetCoachDraftData(); ++frame) {
      char text[256];
      Staff_PickDisplayCallback(4, 0, text);
      Staff_PickDisplayCallback(2, 0, nullptr);
      if (!Staff_GetCoachDraftData()) return;
      const i32 onClock = static_cast<i32>(ReadLE32(Staff_GetCoachDraftData() + CDD_ON_CLOCK));
      // The box closes for the user's turn: he picks on the screen.
      if (onClock == 6 && !ReadLE32(Staff_GetCoachDraftData() + CDD_AUTO))
        return;
    }
  }
  std::unique_ptr<FlashScreen> screen_;
  std::vector<u8> dialogBytes_;
  DialogFile dialogs_{};
};

TEST_F(CoachDraftScreen, TheUserDraftsOneCoachThenLetsTheComputerFinish) {
  const int marks = Marks();
  Send(SYM_firstOfScreen);
  EXPECT_EQ(Marks(), marks + 1) << "the draft's mark";
  EXPECT_EQ(ListView_GetKind(0), SYM_Franchise_Coaches_Scouts_Menu);
  EXPECT_EQ(ListView_GetColumnCursor(0), 1);
  Send(SYM_startOfScreen);
  EXPECT_EQ(Shell_GetMenuSoundMask(), 14u);
  // The budget, the introduction, then the pick display.
  EXPECT_NE(Text().find("You have "), std::string::npos);
  EXPECT_NE(Text().find(" budget points available"), std::string::npos);
  // Message 3 closes the dialog on show and brings up the next, so the callback must be fetched
  // anew each time.
  DMV_GetDialogCallback()(3, 0, nullptr);
  EXPECT_NE(DMV_GetDialogCallback(), &Staff_PickDisplayCallback) << "the introduction first";
  DMV_GetDialogCallback()(3, 0, nullptr);
  ASSERT_EQ(DMV_GetDialogCallback(), &Staff_PickDisplayCallback);
  RunDisplay();
  ASSERT_NE(Staff_GetCoachDraftData(), nullptr);
  ASSERT_EQ(static_cast<i32>(ReadLE32(Staff_GetCoachDraftData() + CDD_ON_CLOCK)), 6) << "the user's turn";

  // Action on the coach under the cursor, and yes.
  const u8* item = ListView_GetItem(0, ListView_GetCursorRow(0));
  ASSERT_NE(item, nullptr) << "a free coach listed";
  Send(SYM_actionButton);
  EXPECT_NE(Text().find("Would you like to draft "), std::string::npos);
  DMV_GetDialogCallback()(3, 1, nullptr);
  EXPECT_EQ(static_cast<i8>(item[COACH_TEAM]), 6) << "he joined the user's club";
  ASSERT_EQ(DMV_GetDialogCallback(), &Staff_PickDisplayCallback);
  EXPECT_NE(Text().find(" have drafted "), std::string::npos);
  RunDisplay();
  ASSERT_NE(Staff_GetCoachDraftData(), nullptr);

  // Advance and yes: the computer drafts the rest, the user's too.
  Send(SYM_advanceButton);
  // After this yes the display runs on through club 6's turns; otherwise RunDisplay would return
  // at the next one with the draft still open.
  DMV_GetDialogCallback()(3, 1, nullptr);
  RunDisplay();
  EXPECT_EQ(Staff_GetCoachDraftData(), nullptr) << "the draft ended";
  EXPECT_EQ(Marks(), marks) << "the mark popped once";
  for (i32 t = 0; t < 30; ++t) EXPECT_TRUE(Staff_IsStaffComplete(t)) << t;
}

TEST_F(CoachDraftScreen, LeavingFromTheScreenReleasesTheDraftOnce) {
  Mem_PushMark();  // the game mode's mark, which the shell pops when it leaves
  // Taken after the push, so the mode's own mark is included. From a depth of 1, entering the
  // screen gives 2 and quitting must give 0.
  const int marks = Marks();
  Send(SYM_firstOfScreen);
  EXPECT_EQ(Marks(), marks + 1);
  Send(SYM_BackButton);
  ASSERT_NE(DMV_GetDialogCallback(), nullptr) << "the quit question";
  DMV_GetDialogCallback()(3, 1, nullptr);
  EXPECT_EQ(Staff_GetCoachDraftData(), nullptr);
  EXPECT_EQ(Marks(), marks - 1) << "the draft's mark and the mode's, each once";
  // Ending a draft that is already over must do nothing; another pop here would take a mark that
  // belongs to someone else.
  Staff_EndCoachDraft();
  EXPECT_EQ(Marks(), marks - 1) << "nothing released twice";
}

}  // namespace
