// The hit rule tables: which row each situation meets first, read through
// the game (box score, field slots, ball notes) and, for the masks a game
// cannot zero at will, over situation records set field by field.
#include <cstring>
#include <functional>
#include <set>
#include <vector>

#include "commentary/ball_in_play.h"
#include "commentary/comment_state.h"
#include "commentary/hit_rules.h"
#include "commentary/masks.h"
#include "game/ball.h"
#include "league/franchise_state.h"
#include "selector_fixture.h"

namespace {

class HitRules : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    League({61, 62, 63, 64, 65});
    fielding_.side = 1;
    pitcher_ = Put(&fielding_, 1, FIELDSLOT_PITCHER);
    pitcher_->record = Record(61);
    PR_SetI8(pitcher_->record, PR_STAFF_ROLE, 'S');
    PR_SetI8(pitcher_->record, PR_THROWS, 'R');
    batter_ = Put(&batting_, 4, FIELDSLOT_BATTER);
    batter_->record = Record(62);
    pitcherLine_ = AddLine(1, pitcher_->record);
    batterLine_ = AddLine(0, batter_->record);
    gGameStats.fieldingBlock = GStats_BlockOffset(GStats_GetTeamBlock(1));
    gGameStats.runsOnPlay = 0;
    gGame.inning = 5;
    gGame.half = 0;
    gGame.outs = 1;
    Comment_ResetPitchNotes();
    Comment_ResetBallInPlayNotes();
    // A single, the batter's first hit and his side's third.
    batterLine_->b[GPL_HITS] = 1;
    TeamHits(3);
  }
  void TearDown() override {
    Season_Detach();
    SelectorTest::TearDown();
  }
  // The batting side's hits in the game (all in the first inning).
  static void TeamHits(u8 n) { GStats_GetTeamBlock(0)->innings[0].c[IL_HITS] = n; }
  // A runner of the batting side on a base (1-3), with a speed rating.
  Player* RunnerOn(i32 base, i8 speed, i32 id) {
    Player* p = Runner(base);
    p->record = Record(id);
    PR_SetI8(p->record, PR_BAT_RATING_2, speed);
    return p;
  }
  Player* pitcher_ = nullptr;
  Player* batter_ = nullptr;
  GamePlayerLine* pitcherLine_ = nullptr;
  GamePlayerLine* batterLine_ = nullptr;
};

TEST_F(HitRules, TheTablesHoldTheirRowsInOrder) {
  EXPECT_EQ(kHitStreakRuleCount, 28);
  EXPECT_EQ(kHitsMilestoneRuleCount, 10);
  EXPECT_EQ(kHitGameRuleCount, 61);
  // Late and extra-inning rows carry the schedule from the ninth's walk-off
  // on; the scan leaves it alone (a seven-inning game still hears them).
  EXPECT_EQ(kHitGameRules[13].scheduledInnings.low, -128);
  EXPECT_EQ(kHitGameRules[14].scheduledInnings.low, 7);
  EXPECT_EQ(kHitGameRules[60].id, kHitGameRules[59].id);
  // Every row names a hit line, and every hit line 5786-5882 has a row
  // (5869 and 5882 two).
  std::vector<i32> ids;
  Comment_ListHitRuleIds(&ids);
  std::set<i32> distinct;
  for (i32 id : ids) {
    EXPECT_TRUE(id >= 5786 && id <= 5882) << id;
    distinct.insert(id);
  }
  EXPECT_EQ(distinct.size(), 97u) << "the lines 5786-5882, each in some row";
}

TEST_F(HitRules, AnOrdinaryHitMeetsNoRowOfAnyTable) {
  EXPECT_EQ(CommentSel_HitStreakRules(), -1);
  EXPECT_EQ(CommentSel_HitsMilestone(), -1);
  EXPECT_EQ(CommentSel_HitGameRules(), -1);
}

TEST_F(HitRules, RangesHoldTheirEndsAndReadSignedBytes) {
  const struct {
    CommentRange row;
    i8 value;
    i32 in;
  } cases[] = {
      {{-3, -1}, -3, 1}, {{-3, -1}, -1, 1}, {{-3, -1}, 0, 0},    {{-3, -1}, -4, 0},
      {{85, 127}, 127, 1}, {{85, 127}, 84, 0}, {{-128, 127}, -128, 1}, {{0, 24}, -1, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Comment_RangePairsOverlap(c.row, {c.value, c.value}), c.in) << int(c.row.low) << ".." << int(c.value);
}

// The pitcher's run of hits allowed: exactly 3-6 are listed, so 7 or more
// meet none of the first rows; three in a row are told by his energy.
TEST_F(HitRules, ThePitchersRunOfHits) {
  const struct {
    u8 run;
    i8 energy;
    i32 id;
  } cases[] = {{6, 90, 5837}, {5, 90, 5838}, {4, 90, 5840}, {3, 50, 5841}, {3, 49, 5842},
               {3, 24, 5843}, {2, 90, -1},   {7, 90, -1},   {12, 90, -1}};
  for (const auto& c : cases) {
    pitcherLine_->b[GPL_HITS_IN_ROW] = c.run;
    HitStreakSituation s = Comment_HitStreakSituation();
    s.pitcherEnergy = {c.energy, c.energy};
    EXPECT_EQ(Comment_ScanHitStreakRules(s), c.id) << int(c.run) << " in a row, energy " << int(c.energy);
  }
  pitcherLine_->b[GPL_HITS_IN_ROW] = 7;
  EXPECT_EQ(CommentSel_HitStreakRules(), -1) << "through the game";
}

// Rows 23-27: a reliever's first batter; a switch hitter facing a
// left-hander bats right and hears 5870.
TEST_F(HitRules, ARelieversFirstBatterByHands) {
  const struct {
    const char* what;
    char role;
    u8 batterSide;
    u32 batsLeft;
    char throws;
    i32 atBatsAgainst;
    i32 id;
  } cases[] = {
      {"lefty on lefty", 'M', 1, 1, 'L', 1, 5867},
      {"righty on righty", 'C', 0, 0, 'R', 1, 5868},
      {"switch hitter, right-hander pitching", 'U', 2, 1, 'R', 1, 5869},
      {"switch hitter, left-hander pitching", 'L', 2, 0, 'L', 1, 5870},
      {"lefty against a right-hander", 'M', 1, 1, 'R', 1, -1},
      {"the starter", 'S', 2, 0, 'L', 1, -1},
      {"his second batter", 'M', 2, 0, 'L', 2, -1},
      {"an unknown role letter", 'R', 2, 0, 'L', 1, -1},
  };
  for (const auto& c : cases) {
    PR_SetI8(pitcher_->record, PR_STAFF_ROLE, c.role);
    PR_SetI8(pitcher_->record, PR_THROWS, c.throws);
    batter_->batter->side = c.batterSide;
    batter_->batter->batsLeftNow = c.batsLeft;
    pitcherLine_->b[GPL_AB_AGAINST] = static_cast<u8>(c.atBatsAgainst);
    EXPECT_EQ(CommentSel_HitStreakRules(), c.id) << c.what;
  }
  Runs(1, 1, 4);  // four behind: not a close game
  PR_SetI8(pitcher_->record, PR_STAFF_ROLE, 'L');
  pitcherLine_->b[GPL_AB_AGAINST] = 1;
  EXPECT_EQ(CommentSel_HitStreakRules(), -1) << "lead outside -3..3";
}

// A mask of 0 in the situation rejects every row of its table, even where
// the rows accept every value.
TEST_F(HitRules, AZeroSituationMaskRejectsEveryRow) {
  pitcherLine_->b[GPL_HITS_IN_ROW] = 6;
  const HitStreakSituation streak = Comment_HitStreakSituation();
  ASSERT_EQ(Comment_ScanHitStreakRules(streak), 5837);
  const std::vector<std::pair<const char*, std::function<void(HitStreakSituation&)>>> streakFields = {
      {"pitcher role", [](HitStreakSituation& s) { s.pitcherRole = 0; }},
      {"pitcher's run", [](HitStreakSituation& s) { s.pitcherHitsInRow = 0; }},
      {"team's run", [](HitStreakSituation& s) { s.teamHitsInRow = 0; }},
      {"inning hits", [](HitStreakSituation& s) { s.inningHits = 0; }},
      {"runners", [](HitStreakSituation& s) { s.runners = 0; }},
      {"inning and half", [](HitStreakSituation& s) { s.inningHalf = 0; }},
      {"half", [](HitStreakSituation& s) { s.half = 0; }},
      {"outs", [](HitStreakSituation& s) { s.hands &= 0xF0; }},
      {"batter's hand", [](HitStreakSituation& s) { s.hands &= 0xCF; }},
      {"pitcher's hand", [](HitStreakSituation& s) { s.hands &= 0x3F; }},
      {"switch hitter", [](HitStreakSituation& s) { s.switchHitter = 0; }},
  };
  for (const auto& [what, zero] : streakFields) {
    HitStreakSituation s = streak;
    zero(s);
    EXPECT_EQ(Comment_ScanHitStreakRules(s), -1) << what;
  }

  // Off the wall in center, the batter on second.
  gBallEvents[BALL_EVENT_WALL].state = BALL_EVENT_EMPTY + 1;
  gBall.launchHeading = 45.0f * 0.017453292f;
  batter_->runner->baseOn = 2;
  const HitGameSituation game = Comment_HitGameSituation();
  ASSERT_EQ(Comment_ScanHitGameRules(game), 5874);
  const std::vector<std::pair<const char*, std::function<void(HitGameSituation&)>>> gameFields = {
      {"inning and half", [](HitGameSituation& s) { s.inningHalf = 0; }},
      {"half", [](HitGameSituation& s) { s.half = 0; }},
      {"runs on the play", [](HitGameSituation& s) { s.playRuns = 0; }},
      {"team hits", [](HitGameSituation& s) { s.teamHits = 0; }},
      {"outs", [](HitGameSituation& s) { s.outs = 0; }},
      {"pinch hitter", [](HitGameSituation& s) { s.pinchHitter = 0; }},
      {"batter's hits", [](HitGameSituation& s) { s.batterHits = 0; }},
      {"batter-runner's base", [](HitGameSituation& s) { s.batterRunnerBase = 0; }},
      {"wall", [](HitGameSituation& s) { s.wall = 0; }},
      {"bounced out", [](HitGameSituation& s) { s.bouncedOut = 0; }},
      {"runners", [](HitGameSituation& s) { s.runners = 0; }},
  };
  for (const auto& [what, zero] : gameFields) {
    HitGameSituation s = game;
    zero(s);
    EXPECT_EQ(Comment_ScanHitGameRules(s), -1) << what;
  }
  // A heading beyond the third-base line gives no wall sector.
  gBall.launchHeading = 95.0f * 0.017453292f;
  EXPECT_EQ(CommentSel_HitGameRules(), -1);

  EXPECT_EQ(Comment_ScanHitsMilestone(1, 0, 3000), -1) << "record state 0";
  EXPECT_EQ(Comment_ScanHitsMilestone(0, 1, 3000), -1) << "season 0";
}

// The team's first hit late: the no-hitter broken up.
TEST_F(HitRules, TheFirstHitOfTheGameLate) {
  const struct {
    i32 inning, half, outs;
    u8 teamHits;
    i32 id;
  } cases[] = {
      {9, 0, 2, 1, 5798}, {9, 1, 1, 1, 5799}, {9, 0, 0, 1, 5800}, {8, 1, 2, 1, 5801}, {8, 0, 1, 1, 5802},
      {8, 0, 0, 1, 5803}, {6, 0, 2, 1, 5812}, {3, 1, 0, 1, 5815}, {7, 0, 2, 1, -1},   {9, 0, 2, 2, -1},
      {2, 0, 0, 1, -1},
  };
  for (const auto& c : cases) {
    gGame.inning = c.inning;
    gGame.half = c.half;
    gGame.outs = c.outs;
    std::memset(GStats_GetTeamBlock(c.half)->innings, 0, sizeof(InningLine) * 2);
    GStats_GetTeamBlock(c.half)->innings[0].c[IL_HITS] = c.teamHits;
    EXPECT_EQ(CommentSel_HitGameRules(), c.id) << "inning " << c.inning << ", " << c.outs << " out(s)";
  }
}

TEST_F(HitRules, LateRunsBySideAndLead) {
  const struct {
    i32 inning, half;
    u8 runsAtPitchStart, battingRuns, fieldingRuns;
    bool pinchHitter;
    i32 id;
  } cases[] = {
      {10, 1, 0, 3, 1, false, 5790},  // two runs, ahead: over
      {11, 1, 1, 2, 1, false, 5791},  // one run, ahead
      {9, 1, 0, 2, 2, false, 5816},   // tied in the ninth
      {9, 0, 0, 1, 1, false, 5818},
      {12, 0, 0, 3, 1, false, 5817},
      {9, 1, 1, 2, 5, false, 5821},
      {9, 0, 1, 2, 5, false, 5823},
      {9, 1, 0, 2, 1, false, 5796},
      {8, 0, 0, 2, 1, true, 5826},
      {8, 0, 0, 1, 1, true, 5827},
      {8, 0, 0, 2, 1, false, 5828},
      {8, 0, 2, 2, 1, false, -1},  // the runs scored before this pitch
      {7, 0, 0, 2, 1, false, -1},
  };
  for (const auto& c : cases) {
    gGame.inning = c.inning;
    gGame.half = c.half;
    for (i32 side = 0; side < 2; ++side) {
      std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 15);
      GStats_GetTeamBlock(side)->inning = c.inning;
    }
    const i32 batting = c.half;
    GStats_GetTeamBlock(batting)->innings[0].c[IL_HITS] = 5;
    Runs(batting, c.inning, c.battingRuns);
    Runs(1 - batting, 1, c.fieldingRuns);
    gCommentPitchNotes.runsAtStart = c.runsAtPitchStart;
    gPinchHitterFlag = c.pinchHitter ? 1 : 0;
    EXPECT_EQ(CommentSel_HitGameRules(), c.id) << "inning " << c.inning << " half " << c.half << " runs "
                                              << int(c.battingRuns) << "-" << int(c.fieldingRuns);
  }
}

// The batter's day: the cycle rows check every hit kind; the many-hit and
// wall rows take any batter.
TEST_F(HitRules, TheBattersHitsAndTheWall) {
  const struct {
    const char* what;
    u8 hits, doubles, triples, homers;
    bool wall;
    i32 id;
  } cases[] = {
      {"the cycle", 4, 1, 1, 1, false, 5819},
      {"a double, a triple and a home run", 3, 1, 1, 1, false, 5860},
      {"a single, a double and a triple", 3, 1, 1, 0, false, 5863},
      {"six hits", 6, 0, 0, 0, false, 5820},
      {"four hits off the wall", 4, 1, 0, 0, true, 5829},
      {"three hits", 3, 0, 0, 0, false, 5865},
      {"one hit off the wall", 1, 1, 0, 0, true, 5874},
      {"two hits", 2, 1, 0, 0, false, -1},
  };
  batter_->runner->baseOn = 2;
  gBall.launchHeading = 45.0f * 0.017453292f;
  for (const auto& c : cases) {
    batterLine_->b[GPL_HITS] = c.hits;
    batterLine_->b[GPL_DOUBLES] = c.doubles;
    batterLine_->b[GPL_TRIPLES] = c.triples;
    batterLine_->b[GPL_HOME_RUNS] = c.homers;
    gBallEvents[BALL_EVENT_WALL].state = c.wall ? BALL_EVENT_EMPTY + 1 : BALL_EVENT_EMPTY;
    EXPECT_EQ(CommentSel_HitGameRules(), c.id) << c.what;
  }
  // Off the wall but held to first.
  batterLine_->b[GPL_HITS] = 1;
  batterLine_->b[GPL_DOUBLES] = 0;
  gBallEvents[BALL_EVENT_WALL].state = BALL_EVENT_EMPTY + 1;
  batter_->runner->baseOn = 1;
  EXPECT_EQ(CommentSel_HitGameRules(), 5878);
}

// A ground-rule double with runners on second and third: the lead runner
// (the first occupied base) on his speed.
TEST_F(HitRules, AGroundRuleDoubleByTheLeadRunnersSpeed) {
  gBallInPlayNotes.bounceOutOfPark = 1;
  batterLine_->b[GPL_DOUBLES] = 1;
  Bases(2 | 4);
  Player* second = RunnerOn(2, 85, 63);
  RunnerOn(3, 20, 64);
  const struct {
    i8 speed;
    i32 id;
  } cases[] = {{85, 5879}, {127, 5879}, {84, 5880}, {70, 5880}, {69, 5881}, {0, 5881}};
  for (const auto& c : cases) {
    PR_SetI8(second->record, PR_BAT_RATING_2, c.speed);
    EXPECT_EQ(CommentSel_HitGameRules(), c.id) << "speed " << int(c.speed);
  }
  Bases(2);
  EXPECT_EQ(CommentSel_HitGameRules(), 5882) << "a runner on second only";
  Bases(1 | 2);
  EXPECT_EQ(CommentSel_HitGameRules(), -1) << "first and second";
}

TEST_F(HitRules, CareerHitMilestonesInASeason) {
  const struct {
    u8 season, record;
    i32 total, id;
  } cases[] = {
      {1, 1, 3000, 5789}, {1, 1, 4000, 5788}, {1, 1, 2999, 5806}, {1, 1, 1, 5811},  {1, 1, 2001, -1},
      {1, 2, 3000, -1},   {1, 4, 3000, 5787}, {1, 8, 12, 5786},   {1, 16, 5000, -1}, {2, 1, 3000, -1},
      {1, 1, -5, 5788},  // an unknown total takes the first row of its record state
  };
  for (const auto& c : cases)
    EXPECT_EQ(Comment_ScanHitsMilestone(c.season, c.record, c.total), c.id) << c.total << " record " << int(c.record);

  // Through the game: the three thousandth hit, outside a season and in one.
  PR_SetI16(batter_->record, PR_ARCH_HITS, 3000);
  PR_SetI16(batter_->record, PR_HITS, 0);
  gGameStats.watchC[4].value = 4256;
  ASSERT_EQ(Franchise_GetSeasonRecord(), nullptr);
  EXPECT_EQ(CommentSel_HitsMilestone(), -1);
  SeasonFixture season;
  season.Attach();
  EXPECT_EQ(Comment_CareerHitsTotal(), 3000);
  EXPECT_EQ(CommentSel_HitsMilestone(), 5789);
  gGameStats.watchC[4].value = 3001;
  EXPECT_EQ(CommentSel_HitsMilestone(), -1) << "one short of the record's mark";
}

TEST_F(HitRules, InningsOpenedWithTwoHits) {
  const struct {
    i32 inning, half, outs;
    u8 runners;  // bit n - 1: base n in the box score
    u8 inningRbi;
    i32 runsOnPlay, lead, id;
  } cases[] = {
      {3, 1, 0, 1 | 2, 0, 0, 0, 5844}, {3, 1, 0, 2, 1, 1, 0, 5845},  {5, 0, 0, 1, 0, 0, 0, 5846},
      {7, 1, 0, 1 | 4, 0, 0, -2, 5847}, {8, 0, 0, 4, 1, 1, -1, 5848}, {7, 0, 1, 1, 0, 0, 2, 5852},
      {1, 0, 0, 1 | 2, 0, 0, 0, 5844}, {7, 0, 0, 1, 0, 0, 0, -1},
  };
  pitcherLine_->b[GPL_HITS_IN_ROW] = 2;
  for (const auto& c : cases) {
    gGame.inning = c.inning;
    gGame.half = c.half;
    gGame.outs = c.outs;
    const i32 batting = c.half;
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 15);
    InningLine& in = GStats_GetTeamBlock(batting)->innings[c.inning - 1];
    in.c[IL_HITS] = 2;
    in.c[IL_PLATE_APPEARANCES] = 2;
    in.c[IL_RBI] = c.inningRbi;
    if (c.lead > 0) Runs(batting, c.inning == 1 ? 2 : 1, static_cast<u8>(c.lead));
    if (c.lead < 0) Runs(1 - batting, 1, static_cast<u8>(-c.lead));
    Bases(c.runners);
    gGameStats.runsOnPlay = static_cast<i8>(c.runsOnPlay);
    EXPECT_EQ(CommentSel_HitStreakRules(), c.id) << "inning " << c.inning << " runners " << int(c.runners);
  }
}

}  // namespace
