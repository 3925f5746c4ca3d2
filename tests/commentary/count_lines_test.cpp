// The count lines: the count slots over every count, the strike and ball
// lines by pitch kind, band and cell, and the check swings and pulled-back
// bunts, over the routing's small game with a tone-voiced disc.
#include <cstring>

#include "commentary/count_lines.h"
#include "commentary/speech.h"
#include "selector_fixture.h"
#include "sound/audio_route.h"

namespace {

using Strings = std::vector<std::string>;

// One numbered text for each id the selectors here can reach, so a chosen line is heard and can be
// told by its id. The runs are 8480-8488, 8530-8980, 8981-9052, 9053-9204 and 9206-9234.
constexpr const char* kCountLinesTexts =
    "clip 0 <pause 50>\n"
    "clips 7799 100 number {n}\n"
    "lines 8480 9 ball {n}\n"
    "lines 8530 451 count {n}\n"
    "lines 8981 72 cell {n}\n"
    "lines 9053 152 strike {n}\n"
    "lines 9206 29 special {n}\n";

// Puts a batter in the small game and lets a test set the count and the pitch directly, call one
// selector, then read back which line ids were spoken.
class CountLines : public commenttest::SelectorTest {
 protected:
  void SetUp() override {
    SelectorTest::SetUp();
    // Static, so the disc is planned and voiced once per process however many tests run in it.
    static const commenttest::CommentDisc disc = commenttest::DiscOf(kCountLinesTexts);
    MountOwnDisc(disc);
    batter_ = Put(&batting_, 3, FIELDSLOT_BATTER);
    Quiet();
  }
  void Count(i32 balls, i32 strikes) {
    gGame.balls = balls;
    gGame.strikes = strikes;
  }
  // The pitch is spread over two places: its kind in the routing state, its cells in the game
  // block. cell5 counts 0 to 24 over a five by five grid, row by row, with 12 in the middle.
  void Pitch(u32 kind, u8 cell5, u8 cell9 = 40) {
    Audio_GetRoutingState()->pitchA = kind;
    gGame.pitchCallCode = cell5;
    gGame.locationCode = cell9;
  }
  // The lines said since the last look, as their ids.
  std::vector<i32> Ids() {
    std::vector<i32> ids;
    // The first character of a reported line is a prefix before the number.
    for (const std::string& s : Lines()) ids.push_back(std::stoi(s.substr(1)));
    Quiet();
    return ids;
  }
  Player* batter_ = nullptr;
};

// Four orders of the same counts. Strikes-major is 4 x strikes + balls - 4, pairs is 2 x balls +
// strikes - 1 once there is a strike, and balls is 3 x strikes + balls - 1 once there is a ball;
// 3-2 gives 7, 7 and 8. A negative slot means the count has no place in that order.
TEST(CountSlots, EveryCountInEachSlotOrder) {
  struct Case {
    i32 balls, strikes, slot12, major, pairs, ballSlot;
  };
  const Case cases[] = {
      {0, 0, 0, -4, -4, -3}, {0, 1, 1, 0, 0, -2}, {0, 2, 2, 4, 1, -1}, {1, 0, 3, -3, -3, 0},
      {2, 0, 4, -2, -2, 1},  {3, 0, 5, -1, -1, 2}, {1, 1, 6, 1, 2, 3},  {2, 1, 7, 2, 4, 4},
      {3, 1, 8, 3, 6, 5},    {1, 2, 9, 5, 3, 6},   {2, 2, 10, 6, 5, 7}, {3, 2, 11, 7, 7, 8},
      {4, 2, 2, 4, 1, -1},  // ball four reads as no balls
  };
  // This test runs without the fixture, so it puts the shared game block back itself.
  const GameBlock saved = gGame;
  for (const Case& c : cases) {
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    EXPECT_EQ(Comment_CountSlot12(), c.slot12) << c.balls << "-" << c.strikes;
    EXPECT_EQ(Comment_CountSlot12Twin(), c.slot12);
    EXPECT_EQ(Comment_CountSlotStrikesMajor(), c.major) << c.balls << "-" << c.strikes;
    EXPECT_EQ(Comment_CountSlotPairs(), c.pairs) << c.balls << "-" << c.strikes;
    EXPECT_EQ(Comment_CountSlotPairsTwin(), c.pairs);
    EXPECT_EQ(Comment_CountSlotBalls(), c.ballSlot) << c.balls << "-" << c.strikes;
  }
  gGame = saved;
}

// The second argument tells a swinging strike (1) from a called one (2), and the line depends on
// it as well as on the kind and count.
TEST_F(CountLines, StrikesByPitchKind) {
  const struct { u32 kind, strikeKind; i32 balls, strikes, id; } cases[] = {
      {1, 1, 2, 2, 8694},  // a slider, swinging, now 2-2
      {0, 2, 0, 1, 8584}, {0, 1, 3, 2, 8599}, {6, 2, 3, 2, 8733}, {6, 1, 0, 1, 8735},
      {8, 2, 1, 1, 8966}, {3, 1, 0, 2, 8927},
  };
  for (const auto& c : cases) {
    Count(c.balls, c.strikes);
    Pitch(c.kind, 12);
    EXPECT_GE(CommentSel_StrikeCountByPitch(0, c.strikeKind), 0);
    EXPECT_EQ(Ids(), (std::vector<i32>{c.id})) << c.kind << " " << c.balls << "-" << c.strikes;
  }
  // A kind without lines still answers with the strikes-major slot, 1 at 1-1 where the pairs order
  // would give 2, yet says nothing. The answer alone therefore does not show that a line was
  // spoken.
  Count(1, 1);
  Pitch(9, 12);
  EXPECT_EQ(CommentSel_StrikeCountByPitch(0, 1), 1) << "no table: the slot";
  Pitch(40, 12);
  EXPECT_EQ(CommentSel_StrikeCountByPitch(0, 1), 1);
  EXPECT_TRUE(Ids().empty());
}

// The band comes from the pitch's finer location code, so the same kind and count can give
// different lines: 8721 and 8720 for kind 6 at 3-1.
TEST_F(CountLines, BallsByPitchKindAndBand) {
  const struct { u32 kind; i32 balls, strikes; u8 cell9; i32 id; } cases[] = {
      {6, 3, 1, 20, 8721},  // a sinker at 3-1 in band 5
      {6, 3, 1, 7, 8720},   // band 2
      {0, 2, 1, 76, 8563},  // band 3
      {1, 1, 1, 20, 8669},
      {2, 3, 2, 3, 8632},   // band 0
      {8, 1, 0, 0, 8932},   // band 1
  };
  for (const auto& c : cases) {
    Count(c.balls, c.strikes);
    Pitch(c.kind, 0, c.cell9);
    EXPECT_GE(CommentSel_BallCountByPitch(0, 0), 0);
    EXPECT_EQ(Ids(), (std::vector<i32>{c.id})) << c.kind << " " << c.balls << "-" << c.strikes;
  }
  Count(4, 1);
  Pitch(0, 0, 20);
  EXPECT_EQ(CommentSel_BallCountByPitch(0, 0), -1) << "ball four";
  // At 0-0 there is no ball to count, so the selector declines.
  Count(0, 0);
  EXPECT_EQ(CommentSel_BallCountByPitch(0, 0), -1);
  // Back to a count that has a line, so only the kind can cause the refusal. Unlike the strike
  // selector, this one answers -1 for a kind without a table.
  Count(1, 0);
  Pitch(12, 0, 20);
  EXPECT_EQ(CommentSel_BallCountByPitch(0, 0), -1) << "a kind without a table";
  EXPECT_TRUE(Ids().empty());
}

// The eight border cells tested go clockwise from cell 0, nine lines each, with the balls slot
// added. Cell 14 is the fourth, so at 1-1 it gives 8981 + 3 x 9 + 3 = 9011.
TEST_F(CountLines, BallsByCellAndThePlainCount) {
  const struct { u8 cell; i32 balls, strikes, id; } cases[] = {
      {0, 1, 0, 8981}, {2, 3, 2, 8998}, {4, 2, 1, 9003}, {14, 1, 1, 9011},
      {24, 3, 0, 9019}, {22, 1, 2, 9032}, {20, 2, 2, 9042}, {10, 3, 1, 9049},
  };
  for (const auto& c : cases) {
    Count(c.balls, c.strikes);
    Pitch(0, c.cell);
    EXPECT_GE(CommentSel_BallCount12(0, 0), 0);
    EXPECT_EQ(Ids(), (std::vector<i32>{c.id})) << int(c.cell);
  }
  // The inner three by three cells are the strike zone, where a ball has no line. The count is
  // still 3-1 from the last case, so the cell alone is refused.
  for (u8 cell : {6, 7, 8, 11, 12, 13, 16, 17, 18}) {
    Pitch(0, cell);
    EXPECT_EQ(CommentSel_BallCount12(0, 0), -1) << "strike-zone cell " << int(cell);
  }
  Count(2, 1);
  EXPECT_GE(CommentSel_BallCountPlain(0, 0), 0);
  // The plain line ignores the cell: 8480 plus balls slot 4 for 2-1.
  EXPECT_EQ(Ids(), (std::vector<i32>{8484}));
  Count(4, 1);
  Pitch(0, 0);
  EXPECT_EQ(CommentSel_BallCount12(0, 0), -1) << "ball four";
  EXPECT_EQ(CommentSel_BallCountPlain(0, 0), -1);
  EXPECT_TRUE(Ids().empty());
}

// For a left-handed batter the column is flipped within its row of five, so 8 reads as 6 and 11 as
// 13. Each place has eight lines in pairs order: cell 16 at 0-2 gives 9053 + 48 + 1 = 9102.
TEST_F(CountLines, CalledStrikesByTheMirroredCell) {
  const struct { u8 cell; bool left; i32 balls, strikes, id; } cases[] = {
      {7, true, 0, 1, 9061},   // the middle column stays
      {8, true, 0, 1, 9061},   // read as cell 6
      {8, false, 0, 1, 9053},
      {12, false, 3, 2, 9084},
      {11, true, 1, 2, 9088},  // read as 13
      {18, false, 2, 1, 9097},
      {16, false, 0, 2, 9102},
  };
  for (const auto& c : cases) {
    Count(c.balls, c.strikes);
    Pitch(0, c.cell);
    batter_->batter->batsLeftNow = c.left ? 1 : 0;
    EXPECT_GE(CommentSel_StrikeByLocation(0, 2), 0);
    EXPECT_EQ(Ids(), (std::vector<i32>{c.id})) << int(c.cell) << (c.left ? " left" : "");
  }
  batter_->batter->batsLeftNow = 0;
  Pitch(0, 3);
  EXPECT_EQ(CommentSel_StrikeByLocation(0, 2), -1) << "a cell outside the zone";
  EXPECT_TRUE(Ids().empty());
}

// The swing's action is looked at before the cell, as 99 and 82 win even in cell 4 outside the
// zone. Then come the border cells by row or column, and for the middle cell the contact flags
// decide, with 0 when none is set.
TEST_F(CountLines, SwingingStrikesByHowTheSwingMissed) {
  PlayerBatter* part = batter_->batter;
  struct Case {
    u16 action;
    u8 cell;
    i32 flag;  // a contact flag set, -1 none
    i32 kind;
  };
  const Case cases[] = {
      {99, 4, -1, 5}, {82, 4, -1, 6}, {1, 9, -1, 10}, {1, 15, -1, 9}, {1, 22, -1, 8},
      {1, 2, -1, 7},  {1, 12, BATTER_FLAG_FAR_UNDER, 3}, {1, 12, BATTER_FLAG_FAR_OVER, 4},
      {1, 12, BATTER_FLAG_LATE, 1}, {1, 12, BATTER_FLAG_EARLY, 2}, {1, 12, -1, 0},
  };
  // This count holds for both loops. Slot 3 shows in the ids: kind 0 gives 9109 + 3 and kind 5
  // gives 9109 + 5 x 8 + 3 = 9152.
  Count(1, 2);  // pairs slot 3
  for (const Case& c : cases) {
    batter_->character->actionId = c.action;
    // Flags stay set on the batter between cases, so they are cleared before the one under test is
    // raised.
    std::memset(part->contactFlags, 0, sizeof part->contactFlags);
    if (c.flag >= 0) part->contactFlags[c.flag] = 1;
    Pitch(0, c.cell);
    EXPECT_EQ(Comment_SwingStrikeKind(), c.kind) << c.action << " " << int(c.cell) << " " << c.flag;
  }
  std::memset(part->contactFlags, 0, sizeof part->contactFlags);
  const struct { u16 action; u8 cell; i32 id; } lines[] = {
      {1, 12, 9112}, {99, 12, 9152}, {1, 2, 9176}, {1, 9, 9181}, {1, 15, 9200}};
  for (const auto& l : lines) {
    batter_->character->actionId = l.action;
    Pitch(0, l.cell);
    EXPECT_GE(CommentSel_StrikeByLocation(0, 1), 0);
    EXPECT_EQ(Ids(), (std::vector<i32>{l.id})) << l.action << " " << int(l.cell);
  }
}

TEST_F(CountLines, CheckSwingsAndPulledBackBunts) {
  struct Case {
    bool strike;
    u16 action;
    i32 balls, strikes;
    bool marker;
    i32 answer;
    std::vector<i32> ids;
  };
  const Case cases[] = {
      {true, 99, 2, 2, false, 1, {9154}},
      {true, 100, 0, 1, true, 1, {9208}},   // with the batter's name
      {true, 88, 0, 1, true, 1, {9210}},
      {true, 100, 0, 1, false, 1, {9224}},
      {true, 100, 3, 2, true, 1, {9231}},
      {true, 88, 1, 1, false, 0, {}},
      {true, 1, 0, 1, true, 0, {}},
      {false, 100, 1, 0, true, 1, {9206}},
      {false, 88, 1, 0, true, 1, {9212}},
      {false, 100, 2, 1, false, 1, {9219}},
      {false, 100, 4, 1, false, 1, {}},     // ball four: nothing to say
      {false, 88, 3, 2, false, 1, {9234}},
      {false, 88, 0, 1, false, 1, {}},      // no balls: chose, said nothing
      {false, 1, 1, 0, true, 0, {}},
  };
  for (const Case& c : cases) {
    batter_->character->actionId = c.action;
    Count(c.balls, c.strikes);
    Comment_BatterIntroDropped = c.marker ? 1 : 0;
    const i32 answer = c.strike ? CommentSel_StrikeOnSpecialSwing(0, 0) : CommentSel_BallOnSpecialSwing(0, 0);
    EXPECT_EQ(answer, c.answer) << c.action << " " << c.balls << "-" << c.strikes;
    EXPECT_EQ(Ids(), c.ids) << c.action << " " << c.balls << "-" << c.strikes;
  }
  // The marker is a global of its own, so it is cleared by hand for whatever runs next.
  Comment_BatterIntroDropped = 0;
}

}  // namespace
