// Ball four: the walk line the preference order picks, over a table of
// situations (score, inning, bases, the at-bat's length, the pitcher's and
// the batter's game lines), and that a walk speaks exactly one line.
#include "commentary/runners.h"
#include "commentary/selectors.h"
#include "selector_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class WalkLines : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    League({61, 62});
    pitcher_ = Put(&fielding_, 1, FIELDSLOT_PITCHER);
    pitcher_->record = Record(61);
    fielding_.side = 1;
    batter_ = Put(&batting_, 4, FIELDSLOT_BATTER);
    batter_->record = Record(62);
    pitcherLine_ = AddLine(1, pitcher_->record);
    batterLine_ = AddLine(0, batter_->record);
    // The fourth inning, one out, ball four after a single pitch before.
    gGame.inning = 4;
    gGame.outs = 1;
    gGame.balls = 4;
    gGame.strikes = 1;
    // One earlier pitch keeps the default clear of the at-bat lengths that bring their own lines
    // in the table, which start at 3 pitches before ball four.
    Pitches(1);
  }
  // Pitches of the at-bat before ball four.
  void Pitches(i32 n) { batter_->batter->pitches.count = n; }
  // Half 0 top, 1 bottom; the batting side's lead.
  void Score(i32 half, i32 lead) {
    gGame.half = half;
    // The table's rows share one fixture, so the runs of the row before must go first or the leads
    // would add up.
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, sizeof(InningLine) * 2);
    const i32 batting = half == 1 ? 1 : 0;
    if (lead > 0) Runs(batting, 1, static_cast<u8>(lead));
    // The whole lead goes to one side as a positive count. With half 1 and lead -2, batting is 1,
    // so side 0 gets 2 runs; a lead of 0 leaves both sides cleared.
    if (lead < 0) Runs(1 - batting, 1, static_cast<u8>(-lead));
  }
  Player* pitcher_ = nullptr;
  Player* batter_ = nullptr;
  GamePlayerLine* pitcherLine_ = nullptr;
  GamePlayerLine* batterLine_ = nullptr;
};

TEST_F(WalkLines, ThePreferenceOrderPicksOneLine) {
  struct Case {
    const char* what;
    i32 inning, half, lead, outs;
    u32 bases;
    i32 pitches, strikes, line;
  };
  // The pitches column leaves out ball four itself, so "four pitches" holds 3. Bases is a bit mask
  // with first base as bit 0: 3 is first and second, 5 first and third, 7 loaded. One behind with
  // 5, the man on third ties the game and the man on first is the winning run.
  const Case cases[] = {
      {"nothing special", 4, 0, 0, 1, 0, 1, 1, 858},
      {"four pitches", 4, 0, 0, 1, 0, 3, 0, 840},
      {"five pitches", 4, 0, 0, 1, 0, 4, 1, 843},
      {"six, full count", 4, 0, 0, 1, 0, 5, 2, 846},
      {"six, one strike", 4, 0, 0, 1, 0, 5, 1, 858},
      {"seven or more", 4, 0, 0, 1, 0, 6, 2, 849},
      {"bases loaded, tied, the eighth of nine", 8, 0, 0, 1, 7, 3, 1, 803},
      {"bases loaded, early", 2, 0, 0, 1, 7, 3, 1, 806},
      {"first and second", 4, 0, 3, 1, 3, 3, 1, 837},
      {"bottom of the ninth, tied: the batter is the winning run", 9, 1, 0, 1, 0, 3, 1, 784},
      {"one behind, first and third: the man on first", 9, 1, -1, 1, 5, 3, 1, 787},
      {"two behind, first and second: the man on second", 9, 1, -2, 1, 3, 3, 1, 790},
      {"the home side ahead by one", 10, 1, 1, 1, 0, 3, 1, 793},
      {"one behind in the eighth: the batter ties it", 8, 0, -1, 1, 0, 3, 1, 796},
      {"one behind, a man on first ties it", 8, 0, -1, 1, 1, 3, 1, 798},
      {"one behind, first and second: the man on second ties it", 8, 0, -1, 1, 3, 3, 1, 800},
      {"the top of the first, nothing yet", 1, 0, 0, 0, 0, 3, 1, 827},
      {"a lead-off walk", 5, 0, 0, 0, 0, 3, 1, 830},
  };
  for (const Case& c : cases) {
    gGame.inning = c.inning;
    Score(c.half, c.lead);
    gGame.outs = c.outs;
    Bases(c.bases);
    Pitches(c.pitches);
    gGame.strikes = c.strikes;
    EXPECT_EQ(CommentSel_WalkLine(), c.line) << c.what;
  }
}

// Conditions pile up without being cleared, so each new number also shows that the newest
// condition outranks those already set: 818 for three walks wins although the six earned runs
// behind 815 still stand.
TEST_F(WalkLines, ThePlayersGameLinesAndTheOrder) {
  EXPECT_EQ(CommentSel_WalkLine(), 858);
  // The index counts from 0, so 8 is the ninth man.
  BattingTeam->battingOrderIndex = 8;
  EXPECT_EQ(CommentSel_WalkLine(), 824) << "the ninth man";
  pitcherLine_->b[GPL_WALKS_IN_ROW] = 2;
  EXPECT_EQ(CommentSel_WalkLine(), 835);
  pitcherLine_->b[GPL_WALKS_IN_ROW] = 3;
  EXPECT_EQ(CommentSel_WalkLine(), 833);
  batter_->lineupPosition = 1;
  PR_SetI8(batter_->record, PR_POSITION, 1);
  EXPECT_EQ(CommentSel_WalkLine(), 821) << "the pitcher bats";
  pitcherLine_->b[GPL_EARNED_RUNS] = 6;
  EXPECT_EQ(CommentSel_WalkLine(), 815);
  batterLine_->b[GPL_WALKS] = 3;
  EXPECT_EQ(CommentSel_WalkLine(), 818);
  EXPECT_EQ(Comment_PlayerLineWalks(0, batter_->record), 3);
  EXPECT_EQ(Comment_PlayerLineWalks(1, batter_->record), 0) << "no line on that side";
  EXPECT_EQ(Comment_PlayerLineEarnedRuns(1, pitcher_->record), 6);
  fielding_.pitchOut = 1;
  pitcherLine_->b[GPL_EARNED_RUNS] = 0;
  batterLine_->b[GPL_WALKS] = 0;
  pitcherLine_->b[GPL_WALKS_IN_ROW] = 0;
  // The record's PR_POSITION stays at 1 here, so the 858 below also shows that this value alone
  // does not bring back 821.
  batter_->lineupPosition = 4;
  BattingTeam->battingOrderIndex = 0;
  EXPECT_EQ(CommentSel_WalkLine(), 858) << "the intentional walk's lines stand behind the plain one";
}

TEST_F(WalkLines, BallFourSpeaksExactlyOneLine) {
  Bases(7);
  gGame.inning = 8;
  Quiet();
  CommentSel_Walk();
  // Comparing the whole list fails on a missing line as well as on a second one.
  EXPECT_EQ(Lines(), (Strings{"L803"}));
}

}  // namespace
