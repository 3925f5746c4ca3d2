// Batters stepping in: the game's first batter, bases loaded, the late
// tie with a runner on third, the lead-off lines, and the outs-and-runners
// lines.
#include <algorithm>

#include "base/rand.h"
#include "commentary/names.h"
#include "commentary/selectors.h"
#include "frontend/pregame.h"
#include "selector_fixture.h"

namespace {

using Strings = std::vector<std::string>;

class BatterLines : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    pregame_.assign(PREGAME_SIZE, 0);
    Pregame_SetRecord(pregame_.data());
    batter_ = Put(&batting_, 3, FIELDSLOT_BATTER);
    batterName_ = Comment_GetSlotNameClip(FIELDSLOT_BATTER, 1);
  }
  void TearDown() override {
    Pregame_SetRecord(nullptr);
    SelectorTest::TearDown();
  }
  // The lines and raw clips (the name clip left out) of the batter-up
  // call with the generator at state.
  Strings Up(u64 state = 1) {
    Quiet();
    Lib_RandSetState(state);
    CommentSel_BatterUp(batter_);
    Strings out;
    for (const std::string& s : Said())
      if (s != Name(batterName_)) out.push_back(s);
    return out;
  }
  // The base runners on the field and in the box score (bit 0 first).
  void OnBase(u32 bases) {
    for (i32 b = 1; b <= 3; ++b)
      if (bases & (1u << (b - 1))) Runner(b);
    Bases(bases);
  }
  static bool Has(const Strings& said, const std::string& s) {
    return std::find(said.begin(), said.end(), s) != said.end();
  }
  std::vector<u8> pregame_;
  Player* batter_ = nullptr;
  i32 batterName_ = -1;
};

TEST_F(BatterLines, TheGamesFirstBatterAlwaysGetsTheOpenerAndHisName) {
  OnBase(7);
  for (u64 state : {1u, 2u, 3u, 4u, 5u}) {
    Quiet();
    Lib_RandSetState(state);
    CommentSel_BatterUp(batter_);
    const Strings said = Said();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_TRUE(said[0] >= "C4261" && said[0] <= "C4264") << said[0];
    EXPECT_EQ(said[1], Name(batterName_)) << "his name after the opener";
  }
}

TEST_F(BatterLines, BasesLoadedInTheFifth) {
  gGame.inning = 5;
  PlateAppearances(0, 5, 2);
  Runs(1, 2, 2);  // the visitors bat two runs behind
  OnBase(7);
  i32 silent = 0, spoken = 0;
  for (u64 state = 1; state <= 200; ++state) {
    const Strings lines = Up(state);
    // The draw after r0 decides: below 4 in 10 nothing.
    Lib_RandSetState(state);
    Lib_Rand();
    const bool quiet = Lib_Rand() % 10 < 4;
    if (quiet) {
      EXPECT_TRUE(lines.empty()) << state;
      ++silent;
    } else {
      EXPECT_EQ(lines, (Strings{"L6763"})) << state;
      ++spoken;
    }
  }
  EXPECT_GT(silent, 40);
  EXPECT_GT(spoken, 80);
}

TEST_F(BatterLines, BottomOfTheNinthTiedRunnerOnThirdOneOut) {
  gGame.inning = 9;
  gGame.half = 1;
  gGame.outs = 1;
  PlateAppearances(1, 9, 2);
  OnBase(4);
  EXPECT_EQ(Up(), (Strings{"L6792"}));
}

TEST_F(BatterLines, LeadOffLines) {
  gGame.inning = 3;
  EXPECT_EQ(Up(), (Strings{"L7249"})) << "the top of the third";
  gGame.inning = 8;
  gGame.half = 1;
  WriteLE32(pregame_.data() + PREGAME_OFFSET_AWAY_TEAM, 12);
  EXPECT_EQ(Up(), (Strings{"C14093"})) << "the bottom of the eighth: the visitors' clip";
  WriteLE32(pregame_.data() + PREGAME_OFFSET_AWAY_TEAM, 43);
  EXPECT_TRUE(Up().empty());
  gGame.inning = 13;
  EXPECT_EQ(Up(), (Strings{"L7267"}));
}

TEST_F(BatterLines, NothingWhenTheHomeSideAlreadyWonIt) {
  gGame.inning = 9;
  gGame.half = 1;
  Runs(1, 9, 1);
  EXPECT_TRUE(Up().empty());
}

TEST_F(BatterLines, HisGameSoFarTheCycleLinesFirst) {
  League({21});
  batter_->record = Record(21);
  gGame.inning = 4;
  PlateAppearances(0, 4, 1);
  struct Case {
    u8 atBats, hits, doubles, triples, homeRuns;
    const char* said;
  };
  const Case cases[] = {
      {3, 3, 1, 1, 0, "L6803"},  // a single, a double and a triple
      {3, 3, 1, 0, 1, "L6804"},  // a home run missing nothing but the triple
      {3, 3, 0, 1, 1, "L6805"},
      {3, 3, 1, 1, 1, "L6806"},  // all but the single
      {4, 4, 1, 1, 1, "C7097"},  // the cycle done: his game line, four for four
      {2, 0, 0, 0, 0, "C7080"},  // none for two
  };
  for (const Case& c : cases) {
    GStats_GetTeamBlock(0)->lineCount = 0;
    GamePlayerLine* line = AddLine(0, batter_->record);
    line->b[GPL_PLATE_APPEARANCES] = c.atBats;
    line->b[GPL_AT_BATS] = c.atBats;
    line->b[GPL_HITS] = c.hits;
    line->b[GPL_DOUBLES] = c.doubles;
    line->b[GPL_TRIPLES] = c.triples;
    line->b[GPL_HOME_RUNS] = c.homeRuns;
    EXPECT_EQ(Up(), (Strings{c.said})) << c.said;
  }
}

TEST_F(BatterLines, OutsAndRunnersLines) {
  const struct { u32 bases; i32 outs; const char* line; } cases[] = {
      {0, 0, "L1867"}, {1, 1, "L1888"}, {2, 2, "L1915"}, {4, 0, "L1875"},
      {3, 1, "L1897"}, {5, 2, "L1924"}, {6, 0, "L1879"}, {7, 2, "L1929"}};
  for (const auto& c : cases) {
    Quiet();
    Bases(c.bases);
    gGame.outs = c.outs;
    CommentSel_OutsSituationLine();
    EXPECT_EQ(Lines(), (Strings{c.line})) << c.bases << " " << c.outs;
  }
  Quiet();
  gGame.outs = 3;
  CommentSel_OutsSituationLine();
  EXPECT_TRUE(Said().empty());
}

}  // namespace

namespace {

using Strings = std::vector<std::string>;

class ThreatLines : public commenttest::SelectorTest {
 protected:
  // A generator state whose next draw opens (r % 10 < 3) or shuts the gate.
  static u64 Gate(bool open) {
    for (u64 state = 1;; ++state) {
      Lib_RandSetState(state);
      if ((Lib_Rand() % 10 < 3) == open) return state;
    }
  }
  struct Said {
    i32 answer;
    Strings lines;
  };
  Said Threat(bool b, bool open = true) {
    Quiet();
    Lib_RandSetState(Gate(open));
    const i32 answer = b ? CommentSel_ScoringThreatLineB() : CommentSel_ScoringThreatLine();
    return {answer, Lines()};
  }
};

TEST_F(ThreatLines, ByInningLeadRunnersAndOuts) {
  struct Case {
    i32 inning;
    u32 bases;
    i32 homeRuns, outs;  // the visitors bat, scoreless this inning
    const char* line;
    const char* lineB;
  };
  const Case cases[] = {
      {3, 3, 1, 2, "L6104", "L6117"},  // behind by one, two on
      {3, 7, 1, 1, "L6105", "L6116"},  // loaded
      {3, 5, 0, 1, "L6106", "L6119"},  // tied
      {8, 6, 0, 2, "L6112", "L6129"},
      {8, 7, 0, 1, "L6113", "L6128"},
  };
  for (const Case& c : cases) {
    gGame.inning = c.inning;
    gGame.outs = c.outs;
    Runs(1, 1, static_cast<u8>(c.homeRuns));
    Bases(c.bases);
    EXPECT_EQ(Threat(false).lines, (Strings{c.line})) << c.inning << " " << c.bases;
    EXPECT_EQ(Threat(true).lines, (Strings{c.lineB})) << c.inning << " " << c.bases;
  }
  // Ahead: the visitors scored two in the first.
  gGame.inning = 4;
  gGame.outs = 1;
  Runs(1, 1, 0);
  Runs(0, 1, 2);
  Bases(3);
  EXPECT_EQ(Threat(false).lines, (Strings{"L6108"}));
  EXPECT_EQ(Threat(true).lines, (Strings{"L6122"}));
}

TEST_F(ThreatLines, TheGateShutsOnTheDrawFewRunnersARunThisInningOrAWideMargin) {
  gGame.inning = 5;
  gGame.outs = 1;
  Bases(3);
  EXPECT_EQ(Threat(false, false).answer, 0) << "the draw";
  EXPECT_TRUE(Threat(true, false).lines.empty());
  Bases(4);
  EXPECT_EQ(Threat(false).answer, 0) << "one runner";
  Bases(3);
  Runs(0, 5, 1);
  EXPECT_EQ(Threat(false).answer, 0) << "the batting side scored this inning";
  Runs(0, 5, 0);
  Runs(1, 2, 4);
  EXPECT_EQ(Threat(true).answer, 0) << "four behind";
  Runs(1, 2, 3);
  EXPECT_EQ(Threat(true).lines, (Strings{"L6116"})) << "three behind still counts";
  gGame.outs = 0;
  const Said none = Threat(true);
  EXPECT_EQ(none.answer, 1) << "the gate passed";
  EXPECT_TRUE(none.lines.empty()) << "but nobody is out";
}

}  // namespace
