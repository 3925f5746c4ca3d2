// Ziv Azuz's commentary: the opening by the number of players, the batted
// ball by its distance, the home runs by their count, the round summary and
// the turn lines by the standings, reached through the duel's own routing.
#include <cstring>

#include "base/rand.h"
#include "commentary/selectors.h"
#include "commentary/speech.h"
#include "game/ball.h"
#include "hud/duel.h"
#include "selector_fixture.h"

namespace {

using Strings = std::vector<std::string>;

constexpr const char* kDuelLinesTexts =
    "clip 0 <pause 50>\n"
    "lines 9635 107 duel {n+9635}\n";

class DuelLines : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kDuelLinesTexts);
    MountOwnDisc(disc);
    block_ = DuelState{};
    Duel_Init(block_.bytes);
    Players(2, 1);
    gBall.position = Vec3{};
    Quiet();
  }
  void TearDown() override {
    Duel_Init(nullptr);
    gBall.position = Vec3{};
    SelectorTest::TearDown();
  }
  void Set(u32 at, i32 v) { WriteLE32(block_.bytes + at, static_cast<u32>(v)); }
  // n players over R rounds: every player bats against every other once
  // a round; the turn table is filled in that order.
  void Players(i32 n, i32 rounds) {
    Set(DUEL_OFF_PLAYER_COUNT, n);
    Set(DUEL_OFF_ROUNDS, rounds);
    i32 t = 0;
    for (i32 r = 0; r < rounds; ++r)
      for (i32 hitter = 0; hitter < n; ++hitter)
        for (i32 pitcher = 0; pitcher < n; ++pitcher)
          if (pitcher != hitter && t < DUEL_MAX_TURNS) {
            Set(DUEL_OFF_TURNS + DUEL_TURN_SIZE * static_cast<u32>(t), pitcher);
            Set(DUEL_OFF_TURNS + DUEL_TURN_SIZE * static_cast<u32>(t) + 4, hitter);
            ++t;
          }
    Set(DUEL_OFF_TURN_COUNT, t);
    Set(DUEL_OFF_CURRENT_TURN, 0);
  }
  void Turn(i32 t) { Set(DUEL_OFF_CURRENT_TURN, t); }
  void Score(i32 player, i32 points) { Set(DUEL_OFF_SCORE + 4u * static_cast<u32>(player), points); }
  void HomeRuns(i32 player, i32 count, i32 longest) {
    Set(DUEL_OFF_HOME_RUNS + 4u * static_cast<u32>(player), count);
    Set(DUEL_OFF_LONGEST_HR + 4u * static_cast<u32>(player), longest);
  }
  static void BallAt(f32 feet) { gBall.position = Vec3{feet, 0.0f, 0.0f}; }
  Strings Heard() {
    Strings out = Said();
    Quiet();
    return out;
  }
  DuelState block_{};
};

TEST_F(DuelLines, TheOpeningCountsThePlayers) {
  const struct {
    i32 players;
    const char* line;
  } cases[] = {{4, "L9635"}, {3, "L9636"}, {2, "L9637"}};
  for (const auto& c : cases) {
    Players(c.players, 1);
    RouteDuel(EVT_CUTSCENE_CUE, 0, 1);
    EXPECT_EQ(Comment_GetLastCategory(), 36) << c.players;
    EXPECT_EQ(Heard(), Strings{c.line}) << c.players;
  }
}

TEST_F(DuelLines, ABallInPlayIsCalledByItsDistance) {
  const struct {
    f32 feet;
    Strings said;
  } cases[] = {{99.5f, {"L9708"}}, {100.0f, {}}, {120.0f, {}}, {149.9f, {}}, {150.0f, {"L9709"}}, {420.0f, {"L9709"}}};
  for (const auto& c : cases) {
    BallAt(c.feet);
    RouteDuel(EVT_BALL_CALL, 0, 0);
    EXPECT_EQ(Heard(), c.said) << c.feet;
  }
}

TEST_F(DuelLines, PitchesAndFoulsEachHaveTheirLine) {
  const struct {
    u8 code;
    u32 a, b;
    Strings said;
  } cases[] = {
      {EVT_STRIKE, 0, 2, {"L9706"}},  {EVT_STRIKE, 0, 1, {"L9707"}},    {EVT_STRIKE, 0, 0, {}},
      {EVT_BALL, 0, 0, {"L9710"}},    {EVT_HIT_BY_PITCH, 0, 0, {"L9711"}}, {EVT_BALL_CALL, 1, 0, {"L9713"}},
  };
  for (const auto& c : cases) {
    RouteDuel(c.code, c.a, c.b);
    EXPECT_EQ(Heard(), c.said) << static_cast<int>(c.code) << " " << c.b;
  }
  gGame.playState = 17;
  RouteDuel(EVT_BALL_FIELDED, 3, 0);
  EXPECT_EQ(Heard(), Strings{"L9712"}) << "a ball caught in the air";
  gGame.playState = 18;
  RouteDuel(EVT_BALL_FIELDED, 3, 0);
  EXPECT_EQ(Heard(), Strings{}) << "a ball on the ground";
}

TEST_F(DuelLines, HomeRunsAreCountedUnlessTheDrawTakesTheGeneralLine) {
  BallAt(380.0f);
  // Player 0 bats in the first turn of a two-player duel.
  const struct {
    i32 count, longest;
    const char* byCount;
  } cases[] = {{4, 420, "L9718"}, {6, 420, "L9714"}, {1, 0, "L9715"}, {20, 420, "L9727"}, {2, 300, "L9716"}};
  for (const auto& c : cases) {
    HomeRuns(0, c.count, c.longest);
    i32 general = 0, own = 0;
    for (u64 state = 1; state <= 200; ++state) {
      Lib_RandSetState(state);
      const bool low = Lib_Rand() % 100 < 25;
      Lib_RandSetState(state);
      RouteDuel(EVT_BALL_CALL, 2, 0);
      const Strings said = Heard();
      ASSERT_EQ(said.size(), 1u);
      EXPECT_EQ(said[0], low ? "L9714" : c.byCount) << c.count << " " << state;
      (said[0] == "L9714" ? general : own) += 1;
    }
    EXPECT_GT(general, 20) << c.count;
    if (std::strcmp(c.byCount, "L9714") != 0) {
      EXPECT_GT(own, 120) << c.count;
    }
  }
  // A third home run or later that goes as far as his longest.
  HomeRuns(0, 3, 380);
  for (u64 state = 1; state <= 20; ++state) {
    Lib_RandSetState(state);
    RouteDuel(EVT_BALL_CALL, 2, 0);
    EXPECT_EQ(Heard(), Strings{"L9728"}) << state;
  }
}

TEST_F(DuelLines, TheRoundSummarySpeaksOnlyAfterTheRoundsItKnows) {
  // Three players: six turns a round.
  const struct {
    i32 rounds, turn;
    i32 scores[3];
    Strings said;
  } cases[] = {
      {3, 12, {500, 300, 100}, {"L9692", "L9694"}},  // the end of round 2 of 3, 200 ahead
      {3, 6, {500, 190, 100}, {"L9691", "L9693"}},   // round 1 of 3, 310 ahead
      {2, 6, {100, 300, 240}, {"L9690", "L9698"}},   // player 1 leads by 60
      {3, 12, {300, 300, 100}, {"L9692", "L9705"}},  // a tie at the top
      {4, 6, {500, 300, 100}, {}},                   // the first of four rounds
      {3, 0, {0, 0, 0}, {}},
  };
  for (const auto& c : cases) {
    Players(3, c.rounds);
    Turn(c.turn);
    for (i32 p = 0; p < 3; ++p) Score(p, c.scores[p]);
    RouteDuel(EVT_CUTSCENE_CUE, 0, 6);
    if (!c.said.empty()) {
      EXPECT_EQ(Comment_GetLastCategory(), 39) << c.turn;
      ASSERT_EQ(Comment_GetQueueCount(), 1);
      EXPECT_EQ(Comment_TakeQueueEntry(0).category, 40);
      Comment_ClearQueue();
      EXPECT_EQ(Said().front(), c.said.front());
      Quiet();
      RouteDuel(EVT_CUTSCENE_CUE, 0, 6);
    }
    EXPECT_EQ(Heard(), c.said) << c.rounds << " " << c.turn;
  }
}

TEST_F(DuelLines, TheFinalNamesTheWinnerAndSignsOff) {
  Players(4, 1);
  const struct {
    i32 scores[4];
    const char* line;
  } cases[] = {
      {{400, 249, 0, 0}, "L9734"},  // player 0 by 151: clear
      {{400, 250, 0, 0}, "L9733"},  // by 150: close
      {{0, 0, 300, 100}, "L9738"},
      {{0, 0, 100, 250}, "L9739"},
  };
  for (const auto& c : cases) {
    for (i32 p = 0; p < 4; ++p) Score(p, c.scores[p]);
    RouteDuel(EVT_CUTSCENE_CUE, 0, 4);
    EXPECT_EQ(Heard(), (Strings{c.line, "L9741"})) << c.line;
  }
}

TEST_F(DuelLines, TurnLinesFollowTheStandings) {
  // Three players over three rounds; the turn's hitter and pitcher by turn.
  Players(3, 3);
  struct Case {
    i32 turn;  // 0-5 round 1, 6-11 round 2, 12-17 round 3
    i32 scores[3];
    u32 cue;
    const char* line;
  };
  const Case cases[] = {
      // A turn begins (hitter p): round 1 by player, player 0 by his band.
      {0, {0, 0, 0}, 3, "L9651"},      // player 0 in round 1: level with the best
      {2, {0, 0, 0}, 48, "L9660"},     // player 1 in round 1
      {6, {300, 0, 0}, 3, "L9651"},    // the leader falls in band 3
      {6, {300, 400, 0}, 3, "L9652"},  // 100 behind: band 4
      {8, {300, 100, 0}, 3, "L9665"},  // player 1, 200 behind: band 5
      {10, {0, 0, 50}, 3, "L9669"},    // player 2 leads
      // The turn passes (pitcher q).
      {0, {0, 0, 0}, 2, "L9654"},      // pitcher 1 in round 1
      {2, {0, 0, 0}, 49, "L9638"},     // pitcher 0 in round 1
      {8, {0, 0, 0}, 2, "L9641"},      // pitcher 0, second of three rounds, level: band 3
      {14, {0, 160, 0}, 2, "L9648"},   // pitcher 0, the last round, 160 behind
      {6, {0, 0, 0}, 2, "L9657"},      // pitcher 1, round 2
      {7, {90, 0, 0}, 2, "L9670"},     // pitcher 2, round 2, 90 behind
  };
  for (const Case& c : cases) {
    Turn(c.turn);
    for (i32 p = 0; p < 3; ++p) Score(p, c.scores[p]);
    RouteDuel(EVT_CUTSCENE_CUE, 0, c.cue);
    EXPECT_EQ(Heard(), Strings{c.line}) << c.turn << " cue " << c.cue;
  }
  // Pitcher 0 in the second of four rounds: no line.
  Players(3, 4);
  Turn(8);
  RouteDuel(EVT_CUTSCENE_CUE, 0, 2);
  EXPECT_EQ(Heard(), Strings{});
}

}  // namespace
