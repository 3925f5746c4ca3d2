// The game-over summary: the result by the score and by the playoff
// series, the innings line, the score clips, the player of the game's rule
// lines, and the end of the end-of-game scene when the last clip ends or
// never does.
#include <algorithm>
#include <string>

#include "base/event.h"
#include "base/rand.h"
#include "camera/camera.h"
#include "commentary/game_over.h"
#include "commentary/names.h"
#include "commentary/selectors.h"
#include "frontend/pregame.h"
#include "roster/lineup.h"
#include "season/series.h"
#include "playoff_series_support.h"
#include "selector_fixture.h"
#include "sound/audio_listener.h"
#include "sound/comment_listeners.h"
#include "sound/voice.h"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kGameOverTexts =
    "clip 0 <pause 50>\n"
    "lines 6347 58 p{n+6347}\n"
    "lines 6962 52 g{n+6962}\n"
    "lines 7090 111 r{n+7090}\n"
    "clips 3661 208 runs {n}\n"
    "clips 11483 22 pog {n}\n"
    "clips 11515 1 night\n"
    "clips 11573 2 closing {n}\n"
    "clips 11576 88 signoff {n}\n"
    "clips 11799 26 series {n}\n"
    "clips 14140 86 team {n}\n";

// Two different teams, so that a team id in the speech tells which side was named: the home team's
// two name clips are 14140 + 2 * 7 = 14154 and 14155.
constexpr i32 kVisitors = 4, kHome = 7;

// Tests fill the inning lines and the current inning, then run the whole summary through Summary()
// and look for ids in what was said. The pregame record, the occasion, the last clip and the
// listeners are reached through global calls, so both SetUp and TearDown reset them.
class GameOver : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    // Static, so the disc is built once and then mounted by each test.
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kGameOverTexts);
    MountOwnDisc(disc);
    pregame_.assign(PREGAME_SIZE, 0);
    WriteLE32(pregame_.data() + PREGAME_OFFSET_AWAY_TEAM, kVisitors);
    WriteLE32(pregame_.data() + PREGAME_OFFSET_HOME_TEAM, kHome);
    // The record is filled before it is handed over, and TearDown passes null while the buffer
    // still exists.
    Pregame_SetRecord(pregame_.data());
    Comment_SetGameOccasion(0);
    // The sign-off depends on the ballpark; 3 is the one for which the tests expect clip 11582.
    settings_.word[GAMESETTINGS_WORD_BALLPARK] = 3;
    gGame.inning = 9;
    gGame.half = 1;
    Comment_ForgetLastClipOfGame();
    Audio_ClearListeners(Audio_GetListenerList());
  }
  void TearDown() override {
    Playoffs_Detach();
    Comment_SetGameOccasion(0);
    Comment_ForgetLastClipOfGame();
    Audio_ClearListeners(Audio_GetListenerList());
    Pregame_SetRecord(nullptr);
    Lineup_Clear();
    SelectorTest::TearDown();
  }
  // Puts all runs in the first inning, side 0 being the visitors. Whether that counts as an early
  // lead depends on the current inning a test sets.
  static void Score(i32 visitors, i32 home) {
    Runs(0, 1, static_cast<u8>(visitors));
    Runs(1, 1, static_cast<u8>(home));
  }
  // Old speech is dropped and the generator seeded before the call, so the same state picks the
  // same clips. The speech is not cleared afterwards, and the listener the summary adds stays in
  // place for the tests that need it.
  Strings Summary(u64 state = 1) {
    Quiet();
    Lib_RandSetState(state);
    CommentSel_GameOver();
    return Said();
  }
  static bool Has(const Strings& said, const std::string& s) {
    return std::find(said.begin(), said.end(), s) != said.end();
  }
  std::vector<u8> pregame_;
};

TEST_F(GameOver, OrdinaryResultsByTheScore) {
  const struct {
    i32 visitors, home;
    const char* line;
  } cases[] = {
      {1, 0, "L7094"}, {0, 1, "L7112"}, {2, 0, "L7096"}, {3, 2, "L7098"}, {2, 1, "L7100"},
      {0, 3, "L7114"}, {0, 7, "L7118"}, {9, 4, "L7124"}, {3, 3, "L7120"},
  };
  for (const auto& c : cases) {
    // Every run in the last inning but the visitors' go-ahead: the
    // visitors led before it (no comeback) unless the home side won.
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, 4 * sizeof(InningLine));
    Score(c.visitors, c.home);
    // Makes the first inning the last one too, so no side led before it. A visitors' win then gets
    // L7090 whatever the score, while a home win still goes by the score.
    gGame.inning = 1;
    const Strings said = Summary();
    ASSERT_FALSE(said.empty());
    // The winner's name, then the line.
    const Strings lines = [&] {
      // Keeps the numbered lines and drops the raw clips, such as the winner's name, which come
      // before or between them.
      Strings out;
      for (const std::string& s : said)
        if (s[0] == 'L') out.push_back(s);
      return out;
    }();
    if (c.visitors == 3 && c.home == 3) {
      EXPECT_EQ(lines.front(), "L7090") << "a tie counts for the visitors, who never led before the last inning";
    } else if (c.home > c.visitors) {
      EXPECT_EQ(lines.front(), c.line) << c.visitors << "-" << c.home;
    } else {
      EXPECT_EQ(lines.front(), "L7090") << "the visitors' runs all came in the last (first) inning";
    }
  }
  // The visitors scored early: the score decides.
  for (const auto& c : cases) {
    if (c.home >= c.visitors) continue;
    for (i32 side = 0; side < 2; ++side) std::memset(GStats_GetTeamBlock(side)->innings, 0, 4 * sizeof(InningLine));
    Runs(0, 1, static_cast<u8>(c.visitors));
    Runs(1, 2, static_cast<u8>(c.home));
    // The visitors score in the first, the home side in the second, and the game ends in the
    // third. The visitors thus led before the last inning, and 9-4 now gives L7124 where the first
    // pass gave L7090.
    gGame.inning = 3;
    Strings lines;
    for (const std::string& s : Summary())
      if (s[0] == 'L') lines.push_back(s);
    EXPECT_EQ(lines.front(), c.line) << c.visitors << "-" << c.home;
  }
}

TEST_F(GameOver, TheInningsTheWinnerAndTheScoreClose) {
  Runs(0, 1, 5);
  Runs(1, 2, 2);
  gGame.inning = 12;
  const Strings said = Summary();
  EXPECT_TRUE(Has(said, "L6966")) << "twelve innings";
  EXPECT_TRUE(Has(said, Tag('L', 6974 + kVisitors))) << "the winner's team line";
  // The winner's five is 3661 + 5 = 3666. The loser's two comes from the second set, 3765 + 2 =
  // 3767, and must follow at once.
  const auto score = std::find(said.begin(), said.end(), "C3666");
  ASSERT_NE(score, said.end()) << "five";
  EXPECT_EQ(*(score + 1), "C3767") << "to two";
  EXPECT_TRUE(*(score + 2) == "C11573" || *(score + 2) == "C11574");
  EXPECT_EQ(said.back(), "C11582") << "the sign-off of ballpark 3";

  // From the tenth to the nineteenth the line is 6954 + inning, so 10 gives 6964 and 18 gives
  // 6972. Nine innings or fewer stay at 6963, and anything past nineteen stays at 6973.
  const struct {
    i32 inning;
    const char* line;
  } innings[] = {{5, "L6963"}, {9, "L6963"}, {10, "L6964"}, {18, "L6972"}, {19, "L6973"}, {25, "L6973"}};
  for (const auto& c : innings) {
    gGame.inning = c.inning;
    EXPECT_TRUE(Has(Summary(), c.line)) << c.inning;
  }
}

TEST_F(GameOver, NoScorePairBeyondTheClipsNumbers) {
  // The winner's set ends at 103. For 104 the sum 3661 + 104 would be 3765, which already is the
  // loser's zero, so the loser's three, C3768, must be missing as well.
  Runs(0, 1, 104);
  Runs(1, 1, 3);
  const Strings said = Summary();
  EXPECT_FALSE(Has(said, "C3768")) << "no score pair for 104 runs";
  Quiet();
  Runs(0, 1, 103);
  EXPECT_TRUE(Has(Summary(), "C3764"));
}

TEST_F(GameOver, PlayoffResultsFollowTheSeriesStanding) {
  gGame.inning = 5;  // no pitcher's lines for an ordinary result
  commenttest::SeriesRecord series(kHome, kVisitors);
  Comment_SetGameOccasion(1);
  // Best of five; the home team is side 0 of the series.
  Runs(1, 1, 4);  // the home team wins
  // Games played and home wins are those before this game, which the home team wins. With 2 played
  // and 1 won it now has two of the three wins needed; with 3 played and 2 won it takes the
  // series.
  const struct {
    i32 played, wins;
    const char* clip;
  } cases[] = {
      {2, 1, "C11811"},  // game 3: two wins now, one away
      {3, 1, "C11817"},  // game 4 evened at two: a deciding game
      {3, 2, "C11819"},  // game 4 takes the series
      {0, 0, "C11803"},
      {1, 0, "C11815"},
  };
  for (const auto& c : cases) {
    // One character for each game already played, naming the side that won it: 3 played with 1 win
    // gives "011".
    series.Set(1, 5, std::string(static_cast<size_t>(c.wins), '0') + std::string(static_cast<size_t>(c.played - c.wins), '1'));
    const Strings said = Summary();
    ASSERT_GE(said.size(), 2u);
    EXPECT_TRUE(said[0] == "C14154" || said[0] == "C14155") << "the winner's name first: " << said[0];
    EXPECT_EQ(said[1], c.clip) << c.played << " " << c.wins;
  }
  // A series already over (played = length) is an ordinary game.
  series.Words(5, 5);
  // The home side's 4-0 now gets its line by the score, again right after the winner's name.
  EXPECT_EQ(Summary()[1], "L7116");
}

TEST_F(GameOver, APlayerOfTheGameWithoutANameGetsHisRuleLine) {
  League({501, 502});
  Player* batter = Put(&batting_, 4, -1);
  batter->record = Record(501);
  batting_.side = 1;
  Lineup_GetState()->sides[1].slots[4].battingOrder = 5;  // he bats fifth
  GamePlayerLine* line = AddLine(1, batter->record);
  // Hits include the extra-base hits, so 4 hits with one double, one triple and one home run leave
  // one single, which completes the cycle. Below, 3 hits without the triple again leave one
  // single.
  line->b[GPL_HITS] = 4;
  line->b[GPL_DOUBLES] = 1;
  line->b[GPL_TRIPLES] = 1;
  line->b[GPL_HOME_RUNS] = 1;
  EXPECT_EQ(CommentSel_BatterOfTheGameRules(batter), 6377) << "the cycle";
  line->b[GPL_TRIPLES] = 0;
  line->b[GPL_HITS] = 3;
  EXPECT_EQ(CommentSel_BatterOfTheGameRules(batter), 6379) << "a single, a double and a home run";
  line->b[GPL_DOUBLES] = 0;
  line->b[GPL_HOME_RUNS] = 0;
  line->b[GPL_HITS] = 1;
  EXPECT_EQ(CommentSel_BatterOfTheGameRules(batter), 6356) << "one hit";
  // No spoken name of his own: the rule line is played (he is found in
  // the home team by his record's side).
  line->b[GPL_HITS] = 4;
  // Restores the cycle, so that the spoken line can be told from the one-hit rule tested just
  // before.
  line->b[GPL_DOUBLES] = line->b[GPL_TRIPLES] = line->b[GPL_HOME_RUNS] = 1;
  PR_SetI8(batter->record, PR_GAME_SIDE, 1);
  GameTeam* const savedHome = HomeTeam;
  // HomeTeam is a global pointer. It points at the batter's team during the call, so that the side
  // stored in his record leads to him, and is put back right after.
  HomeTeam = &batting_;
  Quiet();
  CommentSel_PlayerOfTheGameName(batter->record, -1, 1);
  HomeTeam = savedHome;
  EXPECT_EQ(Lines(), Strings{"L6377"});
}

TEST_F(GameOver, TheLastClipEndsTheEndOfGameScene) {
  Runs(1, 1, 2);
  Cutscene_Init();
  // Run for its side effect: it registers the listener that waits for the last clip.
  Summary();
  LastAudioOfGameClipListener* last = LastAudioOfGameClipListener_Instance();
  ASSERT_TRUE(Audio_HasListener(Audio_GetListenerList(), last));
  EXPECT_EQ(last->clip, 11582);
  EXPECT_EQ(Cutscene_GetSkipFlag(), 0);
  const EventMessage other = {EVT_SOUND_DONE, 11573, VOICE_DONE_COMMENT};
  Audio_DispatchToListeners(Audio_GetListenerList(), &other, AudioEventResult{});
  EXPECT_EQ(Cutscene_GetSkipFlag(), 0) << "another clip";
  const EventMessage done = {EVT_SOUND_DONE, 11582, VOICE_DONE_COMMENT};
  Audio_DispatchToListeners(Audio_GetListenerList(), &done, AudioEventResult{});
  EXPECT_EQ(Cutscene_GetSkipFlag(), 1);
  EXPECT_FALSE(Audio_HasListener(Audio_GetListenerList(), last));
  // Heard: the net has nothing left to do.
  Cutscene_Init();
  // Five seconds would be more than enough silence to end the scene, and the flag was cleared just
  // above, so a net still waiting would show here.
  Comment_CheckLastClipOfGame(5.0f);
  EXPECT_EQ(Cutscene_GetSkipFlag(), 0);
}

TEST_F(GameOver, TheNetEndsTheSceneWhenTheLastClipNeverEnds) {
  Runs(1, 1, 2);
  Cutscene_Init();
  Summary();
  // A queued entry counts as speech to come. While it waits, 2.5 seconds pass without ending the
  // scene, and they do not count towards the silence measured after the queue is cleared.
  Comment_QueueSingle(6962, 0, 25, 0.0f);
  Comment_CheckLastClipOfGame(0.5f);
  Comment_CheckLastClipOfGame(2.0f);
  EXPECT_EQ(Cutscene_GetSkipFlag(), 0) << "speech still queued";
  Comment_ClearQueue();
  Comment_CheckLastClipOfGame(0.9f);
  EXPECT_EQ(Cutscene_GetSkipFlag(), 0) << "less than a second of silence";
  Comment_CheckLastClipOfGame(1.0f);
  EXPECT_EQ(Cutscene_GetSkipFlag(), 1);
  // The net also removes the listener, so a late end of the clip finds nothing waiting for it.
  EXPECT_FALSE(Audio_HasListener(Audio_GetListenerList(), LastAudioOfGameClipListener_Instance()));
  Cutscene_Init();
  Comment_CheckLastClipOfGame(3.0f);
  EXPECT_EQ(Cutscene_GetSkipFlag(), 0) << "once";
}

}  // namespace
