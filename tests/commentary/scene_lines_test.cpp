// The inning scene's lines: nothing after the opening scene or in a duel,
// the half-inning summaries by runs, home runs, hits and runners left, the
// break's lead-in by inning and ballpark, and the score in every form.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "base/rand.h"
#include "commentary/comment_state.h"
#include "commentary/scene_lines.h"
#include "commentary/selectors.h"
#include "frontend/pregame.h"
#include "selector_fixture.h"

namespace {

using Strings = std::vector<std::string>;

// Sets up a made-up box score, runs the inning scene's selectors on it and compares what they say
// with exact line and clip ids. The fixture swaps in a small disc built from this table, points
// the pregame record at its own buffer and leaves the game after a top of the third. Score, After
// and Half then change the box score and the shared game state, which has to happen before Scene
// or Commentary runs the selector. Two tests call the lead-in and half-summary selectors directly
// instead.
constexpr const char* kSceneLinesTexts =
    "clip 0 <pause 50>\n"
    "lines 1961 70 in {n+1961}\n"
    "lines 7478 387 s{n+7478}\n"
    "clips 3661 208 runs {n}\n"
    "clips 12841 11 scoreless {n}\n"
    "clip 12972 a hundred\n"
    "clip 12974 both a hundred\n"
    "clips 14140 86 team {n}\n";

constexpr i32 kVisitors = 4, kHome = 7;  // team numbers

class SceneLines : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kSceneLinesTexts);
    MountOwnDisc(disc);
    League({});
    pregame_.assign(PREGAME_SIZE, 0);
    WriteLE32(pregame_.data() + PREGAME_OFFSET_AWAY_TEAM, kVisitors);
    WriteLE32(pregame_.data() + PREGAME_OFFSET_HOME_TEAM, kHome);
    Pregame_SetRecord(pregame_.data());
    // The box score holds the team number plus one, the pregame record the plain number: the
    // visitors are 5 here and 4 there.
    GStats_GetTeamBlock(0)->team = kVisitors + 1;
    GStats_GetTeamBlock(1)->team = kHome + 1;
    settings_.word[GAMESETTINGS_WORD_BALLPARK] = 3;
    Comment_ResetPitchNotes();
    After(3, 0);
  }
  void TearDown() override {
    // The record is this fixture's own vector, so the pointer is withdrawn before the vector goes
    // away with the fixture.
    Pregame_SetRecord(nullptr);
    SelectorTest::TearDown();
  }
  // The scene after the third out of this half.
  void After(i32 inning, i32 half) {
    gGame.inning = inning;
    gGame.half = half;
    gGame.outs = 3;
    gGame.playState = 20;
    // Half 0 is the top, when side 0, the visitors, bats. The sides have to follow the half
    // because Half() finds its line through the batting side.
    batting_.side = half;
    fielding_.side = 1 - half;
  }
  // The game's runs by side, in the first inning.
  static void Score(i32 visitors, i32 home) {
    // Both sides are overwritten, so a later call replaces the score. With the runs in inning 1, a
    // half that ends in a later inning is itself still scoreless.
    Runs(0, 1, static_cast<u8>(visitors));
    Runs(1, 1, static_cast<u8>(home));
  }
  // The batting side's line of the current inning.
  static InningLine& Half() { return GStats_GetTeamBlock(BattingTeam->side)->innings[gGame.inning - 1]; }
  Strings Scene(u64 state = 1) {
    // Said leaves the played history in place, so without this an earlier scene's lines would be
    // read back again.
    Quiet();
    Lib_RandSetState(state);
    CommentSel_SceneLine(6);
    return Said();
  }
  // The lines alone (a macro's team name left out).
  Strings Commentary(u64 state = 1) {
    Strings out;
    for (const std::string& s : Scene(state))
      if (s[0] == 'L') out.push_back(s);
    return out;
  }
  // What follows the lead-in line (the score and the fifth's line).
  Strings AfterLeadIn(const std::string& leadIn) {
    const Strings said = Scene();
    const auto it = std::find(said.begin(), said.end(), leadIn);
    EXPECT_NE(it, said.end()) << leadIn;
    // EXPECT_NE records the failure but does not stop the helper, so a missing lead-in must not be
    // stepped past here.
    return it == said.end() ? Strings{} : Strings(it + 1, said.end());
  }
  static HalfSummaryContext Context(u8 runs, u8 homeRuns, u8 hits, u8 left, i32 lead) {
    HalfSummaryContext c{};
    c.line.c[IL_RUNS] = runs;
    c.line.c[IL_HOME_RUNS] = homeRuns;
    c.line.c[IL_HITS] = hits;
    c.line.c[IL_LEFT_ON_BASE] = left;
    // One of the disc's raw team clips (14140 to 14225), so it reads back with a C and Lines()
    // leaves it out.
    c.teamNameClip = 14150;
    c.lead = lead;
    return c;
  }
  std::vector<u8> pregame_;
};

TEST_F(SceneLines, TheSceneAfterTheOpeningSceneAndTheDuelsSayNothing) {
  After(1, 0);
  gGame.outs = 0;
  EXPECT_EQ(Scene(), Strings{});
  After(4, 1);
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 3;
  EXPECT_EQ(Scene(), Strings{});
  settings_.word[GAMESETTINGS_WORD_GAME_MODE] = 0;
  gGame.playState = 1;
  EXPECT_EQ(Scene(), Strings{});
}

TEST_F(SceneLines, AScorelessTopOfTheFirst) {
  After(1, 0);
  i32 plain = 0, macro = 0;
  for (u64 state = 1; state <= 60; ++state) {
    const Strings lines = Commentary(state);
    ASSERT_EQ(lines.size(), 3u) << state;
    EXPECT_TRUE(lines[0] == "L7478" || lines[0] == "L7479") << lines[0];
    (lines[0] == "L7478" ? plain : macro) += 1;
    EXPECT_EQ(lines[1], "L1961");
    EXPECT_EQ(lines[2], "L7766");
  }
  // Over 60 seeds that is about 44 plain lines to 16 with the team name, a gap wide enough for a
  // simple comparison.
  EXPECT_GT(plain, macro) << "14 in 19 draws give the plain line";
  EXPECT_GT(macro, 0);
}

TEST_F(SceneLines, TheScoreInEveryForm) {
  // After the bottom of the third: the lead-in 2002, then the score.
  const std::string home = Tag('L', 7719 + kHome), visitors = Tag('L', 7719 + kVisitors);
  const struct {
    i32 visitors, home;
    Strings said;
  } cases[] = {
      {1, 3, {home, "L7797"}},
      {0, 5, {home, "L7785"}},
      {3, 2, {visitors, "L7807"}},
      {2, 14, {home, "C3675", "C3767"}},
      {15, 0, {visitors, "L7795"}},
      {0, 16, {home, "C3677", "C3765"}},
      {11, 12, {home, "L7861"}},
      {2, 2, {"L7769"}},
      {13, 13, {}},
      {104, 3, {visitors, "C12972", "C3768"}},
      {101, 100, {visitors, "C12972", "C12974"}},
      {100, 100, {}},
  };
  for (const auto& c : cases) {
    Score(c.visitors, c.home);
    After(3, 1);
    EXPECT_EQ(AfterLeadIn("L2002"), c.said) << c.visitors << "-" << c.home;
  }
}

TEST_F(SceneLines, ScorelessGamesGetAClipByTheStageOfTheGame) {
  // A first of -1 marks the case that expects a line, not a clip. The ranges 12841 to 12847 and
  // 12848 to 12851 use up the disc's eleven scoreless clips, and the cases put the change between
  // innings 5 and 6.
  const struct {
    i32 inning, half;
    i32 first, count;
  } cases[] = {{1, 1, -1, 0}, {2, 0, 12841, 7}, {5, 1, 12841, 7}, {6, 0, 12848, 4}, {11, 1, 12848, 4}};
  for (const auto& c : cases) {
    After(c.inning, c.half);
    const Strings said = Scene();
    ASSERT_FALSE(said.empty());
    if (c.first < 0) {
      EXPECT_EQ(said.back(), "L7765") << "after the bottom of the first";
      continue;
    }
    // The fifth's line closes after a bottom half.
    const std::string last = c.inning == 5 ? said[said.size() - 2] : said.back();
    const i32 clip = std::atoi(last.c_str() + 1);
    EXPECT_EQ(last[0], 'C') << c.inning;
    EXPECT_TRUE(clip >= c.first && clip < c.first + c.count) << last;
  }
}

TEST_F(SceneLines, TheFifthInningsLineFollowsEvenATieWithoutAScoreLine) {
  Score(13, 13);
  After(5, 1);
  EXPECT_EQ(AfterLeadIn("L2006"), Strings{"L7864"});
  After(5, 0);
  EXPECT_EQ(AfterLeadIn("L1973"), Strings{}) << "not after the top";
  // A situation game takes the half as the flag: after the top, flag 0.
  WriteLE32(pregame_.data() + PREGAME_OFFSET_SITUATION, 1);
  // The half is still 0, but the flag is now 0 where it was 1, so the lead-in moves from 1973 to
  // 2006 and the fifth's line follows it.
  EXPECT_EQ(AfterLeadIn("L2006"), Strings{"L7864"});
}

TEST_F(SceneLines, TheLeadInFollowsTheInningAndTheBallpark) {
  // The ballpark matters in two places here. In inning 7 with flag 1, parks 0 and 36 give 7682
  // plus the park; in inning 4 with flag 0, parks 16 and 25 share 7661. Parks without a line there
  // give silence, not the ordinary lead-in. With the other flag the same parks do get it: 37 gives
  // 2012 in the seventh and 38 gives 1970 in the fourth.
  const struct {
    i32 inning;
    u32 flag;
    i32 ballpark;
    Strings said;
  } cases[] = {
      {1, 1, 3, {"L1961"}},   {1, 0, 3, {"L1998"}},   {12, 1, 3, {"L1992"}},  {13, 0, 3, {"L2030"}},
      {20, 1, 3, {"L1995"}},  {7, 1, 0, {"L7682"}},   {7, 1, 36, {"L7718"}},  {7, 1, 41, {"L7717"}},
      {7, 1, 37, {}},         {7, 1, 44, {}},         {7, 0, 37, {"L2012"}},  {4, 0, 16, {"L7661"}},
      {4, 0, 25, {"L7661"}},  {4, 0, 26, {"L7671"}},  {4, 0, 38, {}},         {4, 0, 43, {"L7680"}},
      {4, 0, 44, {}},         {4, 0, -1, {}},         {4, 1, 38, {"L1970"}},
  };
  for (const auto& c : cases) {
    gGame.inning = c.inning;
    // The settings word is unsigned, so -1 is stored with all bits set; the selector has to stay
    // silent on it.
    settings_.word[GAMESETTINGS_WORD_BALLPARK] = static_cast<u32>(c.ballpark);
    Quiet();
    CommentSel_InningLeadIn(c.flag);
    EXPECT_EQ(Said(), c.said) << c.inning << " " << c.flag << " " << c.ballpark;
  }
}

TEST_F(SceneLines, TheSummariesOfScoringHalves) {
  using Summary = void (*)(const HalfSummaryContext&);
  // Neighbouring cases differ in few inputs to show what decides. Five runs on three hits give
  // 7611, 7617 or 7644 for three, one or no home runs, and a half without a hit gives 7638 for
  // five runs and for six.
  const struct {
    Summary summary;
    HalfSummaryContext context;
    const char* line;
  } cases[] = {
      {CommentSel_HalfSummary5Runs, Context(5, 1, 3, 0, 4), "L7617"},
      {CommentSel_HalfSummary5Runs, Context(5, 0, 3, 0, 4), "L7644"},
      {CommentSel_HalfSummary5Runs, Context(5, 0, 0, 0, 4), "L7638"},
      {CommentSel_HalfSummary5Runs, Context(5, 3, 3, 0, 4), "L7611"},
      {CommentSel_HalfSummary4Runs, Context(4, 0, 5, 0, 2), "L7608"},
      {CommentSel_HalfSummary4Runs, Context(4, 0, 4, 1, 2), "L7608"},
      {CommentSel_HalfSummary4Runs, Context(4, 0, 3, 2, 2), "L7605"},
      {CommentSel_HalfSummary4Runs, Context(4, 0, 9, 2, 2), "L7643"},
      {CommentSel_HalfSummary4Runs, Context(4, 1, 4, 0, -5), "L7597"},
      {CommentSel_HalfSummary3Runs, Context(3, 0, 2, 3, 0), "L7578"},
      {CommentSel_HalfSummary3Runs, Context(3, 0, 8, 0, 0), "L7587"},
      {CommentSel_HalfSummary3Runs, Context(3, 1, 8, 0, -4), "L7569"},
      {CommentSel_HalfSummary2Runs, Context(2, 2, 2, 0, 0), "L7538"},
      {CommentSel_HalfSummary2Runs, Context(2, 1, 2, 0, 3), "L7540"},
      {CommentSel_HalfSummary2Runs, Context(2, 0, 0, 1, 3), "L7635"},
      {CommentSel_HalfSummary1Run, Context(1, 1, 1, 0, 1), "L7519"},
      {CommentSel_HalfSummary1Run, Context(1, 0, 1, 2, 1), "L7525"},
      {CommentSel_HalfSummary1Run, Context(1, 0, 7, 2, 1), "L7640"},
      {CommentSel_HalfSummary6Plus, Context(8, 4, 8, 0, 8), "L7621"},
      {CommentSel_HalfSummary6Plus, Context(6, 1, 6, 0, 10), "L7626"},
      {CommentSel_HalfSummary6Plus, Context(6, 0, 6, 0, -1), "L7630"},
      {CommentSel_HalfSummary6Plus, Context(6, 0, 0, 0, -1), "L7638"},
  };
  for (const auto& c : cases) {
    Quiet();
    c.summary(c.context);
    EXPECT_EQ(Lines(), Strings{c.line}) << c.line;
  }
}

TEST_F(SceneLines, TheScorelessSummaries) {
  // A scoreless top of the eighth with neither a run nor a hit all game.
  After(8, 0);
  EXPECT_EQ(Commentary().front(), "L7481");
  // A hit in the second inning: no more no-hitter, still a shutout.
  Score(0, 2);
  GStats_GetTeamBlock(0)->innings[1].c[IL_HITS] = 1;
  EXPECT_EQ(Commentary().front(), "L7488");
  After(9, 1);
  // The visitors' hit stays in the box score, but the home side bats now and has neither a run nor
  // a hit.
  Score(2, 0);
  GStats_GetTeamBlock(1)->innings[1].c[IL_HITS] = 0;
  EXPECT_EQ(Commentary().front(), "L7484") << "the home side's no-hitter line (s = 9)";

  // Two hits, two left, the runners on third and second at the last pitch
  // still on base; the same with the runner on second out.
  Score(1, 1);
  After(3, 0);
  Half().c[IL_HITS] = 2;
  Half().c[IL_LEFT_ON_BASE] = 2;
  Player* second = Runner(2);
  Player* third = Runner(3);
  second->runner->baseOn = 2;
  third->runner->baseOn = 3;
  // The notes are indexed by base minus one, so the runner on second goes in slot 1 and the one on
  // third in slot 2.
  gCommentPitchNotes.runnersAtStart[1] = second;
  gCommentPitchNotes.runnersAtStart[2] = third;
  EXPECT_EQ(Commentary().front(), "L7503");
  // The count of runners left stays at 2; the runner's own state alone changes the line.
  second->runner->out = 1;
  EXPECT_EQ(Commentary().front(), "L7502");
  Half().c[IL_HITS] = 1;
  Half().c[IL_LEFT_ON_BASE] = 1;
  EXPECT_EQ(Commentary().front(), "L7497") << "one hit, the runner on third still on";
  Half().c[IL_HITS] = 0;
  EXPECT_EQ(Commentary().front(), "L7633") << "no hit but a runner left";
}

}  // namespace
