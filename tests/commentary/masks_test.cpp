// The situation masks, one table per group, over a game state set by
// direct writes: the count and innings, the bases from the box score and
// the field slots, the batter-runner, the pitch cells, the ball, the
// records outside a season, and every classifier's empty-slot answer.
#include <gtest/gtest.h>

#include <cstring>

#include "commentary/comment_state.h"
#include "commentary/masks.h"
#include "commentary/pitch_start.h"
#include "game/ball.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/franchise_state.h"
#include "league/gstats.h"
#include "play/roles.h"

namespace {

// Sets up an empty first inning with nobody on the field and puts the saved globals back
// afterwards. Tests write to the globals directly, so a new test that touches one not saved here
// has to reset it itself.
class MasksTest : public ::testing::Test {
 protected:
  void SetUp() override {
    savedStats_ = gGameStats;
    savedGame_ = gGame;
    savedBall_ = gBall;
    // Arrays cannot be assigned, so the events are copied as bytes.
    std::memcpy(savedEvents_, gBallEvents, sizeof gBallEvents);
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    std::memset(gBallEvents, 0, sizeof gBallEvents);
    gBall = Ball{};
    gGame.inning = 1;
    gGame.half = 0;
    gGame.outs = gGame.balls = gGame.strikes = 0;
    // Points the game at the fixture's settings; restoring gGame in TearDown also brings back the
    // old pointer before settings_ is destroyed.
    gGame.settings = &settings_;
    Bases(0);
    for (i32 side = 0; side < 2; ++side) {
      GameStatsTeam* block = GStats_GetTeamBlock(side);
      std::memset(block->innings, 0, sizeof block->innings);
      block->inning = 9;
      block->hitsInRow = 0;
    }
    Comment_ForgetState();
  }
  void TearDown() override {
    gGameStats = savedStats_;
    gGame = savedGame_;
    gBall = savedBall_;
    std::memcpy(gBallEvents, savedEvents_, sizeof gBallEvents);
    // Cleared, not restored: the slots may hold pointers to the fixture's batter or to a test's
    // local players.
    std::memset(&gFieldSlots, 0, sizeof gFieldSlots);
    Comment_ForgetState();
  }
  // Bit n - 1 of mask: base n occupied in the box score.
  static void Bases(u32 mask) {
    // Occupied entries are packed to the front, so an entry's index is not its base. Mask 6 puts
    // base 2 in entry 0 and base 3 in entry 1.
    for (GStatsBaseSlot& s : gGameStats.bases) s = GStatsBaseSlot{GSTATS_BASE_EMPTY, {}, 0, 0};
    i32 used = 0;
    for (u8 base = 1; base <= 3; ++base)
      if (mask & (1u << (base - 1))) gGameStats.bases[used++].base = base;
  }
  // The batter in slot 9 with his runner part.
  Player* Batter() {
    // Every call wipes the same three objects and returns the same pointer, so values set through
    // an earlier call are lost. They are fixture members because the global slot keeps pointing at
    // them after the function returns.
    batter_ = Player{};
    batter_.runner = &batterRunner_;
    batter_.batter = &batterPart_;
    batter_.character = nullptr;
    batterRunner_ = PlayerBaserunner{};
    batterPart_ = PlayerBatter{};
    gFieldSlots.slot[FIELDSLOT_BATTER] = &batter_;
    return &batter_;
  }
  GameStats savedStats_{};
  GameBlock savedGame_{};
  Ball savedBall_{};
  BallEvent savedEvents_[BALL_EVENT_SLOTS]{};
  GameSettings settings_{};
  Player batter_{};
  PlayerBaserunner batterRunner_{};
  PlayerBatter batterPart_{};
};

// Zero on either side means no restriction. Otherwise every situation bit must be among the
// accepted ones: 6 against 5 shares bit 4 but fails on bit 2. The hit rule tables work the other
// way round, where a zero situation mask rejects the row.
TEST_F(MasksTest, MatchingAcceptsZeroOnEitherSideAndSubsetsOnly) {
  const struct { u32 situation, accepted, result; } cases[] = {
      {0, 0x55, 1}, {0x55, 0, 1}, {3, 1, 0}, {1, 3, 1}, {4, 4, 1}, {6, 5, 0}, {0, 0, 1}};
  for (const auto& c : cases)
    EXPECT_EQ(Comment_MaskMatches(c.situation, c.accepted), c.result) << c.situation << " " << c.accepted;
}

TEST_F(MasksTest, CountInningOutsAndHalf) {
  // The bit number is balls * 3 + strikes: 1-2 gives bit 5 (32) and 3-2 gives bit 11 (2048).
  const struct { i32 balls, strikes; u16 mask; } counts[] = {{0, 0, 1}, {3, 2, 2048}, {1, 2, 32}, {2, 0, 64}};
  for (const auto& c : counts) {
    gGame.balls = c.balls;
    gGame.strikes = c.strikes;
    EXPECT_EQ(Comment_CountMask(), c.mask) << c.balls << "-" << c.strikes;
  }
  // The bit number is inning * 2 + half, with the inning held to 0-15 so that it fits 32 bits.
  // Inning 20 counts as 15 and gives bit 31; -2 counts as 0, and its second half gives bit 1,
  // value 2.
  EXPECT_EQ(Comment_InningHalfBit(20, 1), 1u << 31);
  EXPECT_EQ(Comment_InningHalfBit(15, 1), 1u << 31);
  EXPECT_EQ(Comment_InningHalfBit(3, 0), 1u << 6);
  EXPECT_EQ(Comment_InningHalfBit(-2, 1), 2u) << "a negative inning takes bit 0, never a negative shift";
  gGame.inning = 8;
  gGame.half = 1;
  EXPECT_EQ(Comment_CurrentInningHalfMask(), 1u << 17);
  EXPECT_EQ(Comment_HalfMask(), 2);
  // Outs are not capped as innings are: a number outside 0-3 gives no bit at all.
  const struct { i32 outs; u8 mask; } outs[] = {{0, 1}, {1, 2}, {2, 4}, {3, 8}, {4, 0}, {-1, 0}};
  for (const auto& o : outs) EXPECT_EQ(Comment_OutsBit(o.outs), o.mask) << o.outs;
}

TEST_F(MasksTest, BasesFromTheBoxScoreAndTheFieldSlots) {
  // bases (bit 0 first), runners mask, in-motion with a standing batter
  const struct { u32 bases; u8 mask, motion; } cases[] = {{0, 1, 1},  {1, 2, 2},   {3, 4, 4},  {5, 8, 4},
                                                            {2, 16, 2}, {6, 32, 4}, {4, 64, 2}, {7, 128, 1}};
  Player* b = Batter();
  b->runner->committedBase = 1;
  b->runner->baseOn = 1;
  for (const auto& c : cases) {
    Bases(c.bases);
    EXPECT_EQ(Comment_RunnersMask(), c.mask) << c.bases;
    EXPECT_EQ(Comment_RunnersInMotionMask(), c.motion) << c.bases;
  }
  // The batter-runner bound for second adds one.
  Bases(1);
  // One runner on first gave 2 above; the batter-runner leaving for second makes it two on the
  // move, hence 4.
  b->runner->baseOn = 0;
  b->runner->committedBase = 2;
  EXPECT_EQ(Comment_BatterRunnerArrivalMask(), 8);
  EXPECT_EQ(Comment_RunnersInMotionMask(), 4);
  // Slots and box score are separate sources. The box score still has a runner on first alone, yet
  // the slot mask reports second and third, 32, the value the box score mask gives for those
  // bases.
  Player runner{};
  gFieldSlots.slot[FIELDSLOT_RUNNER_SECOND] = &runner;
  gFieldSlots.slot[FIELDSLOT_RUNNER_THIRD] = &runner;
  EXPECT_EQ(Comment_RunnerSlotsMask(), 32);
}

TEST_F(MasksTest, BaseNumbersAndArrivals) {
  // Base b gives bit b. Arrivals use two bits per base, 2b - 1 when moving and 2b when standing,
  // so second is 8 or 16 and home standing needs 256, more than a byte holds. Base 0 has no
  // arrival bit, and numbers outside 0-4 give 0 in every column.
  const struct { i32 base; u8 number, six, noHome; u16 moving, standing; } cases[] = {
      {0, 1, 1, 0, 0, 0},       {1, 2, 2, 2, 2, 4},     {2, 4, 4, 4, 8, 16}, {3, 8, 8, 8, 32, 64},
      {4, 16, 16, 0, 128, 256}, {5, 0, 0, 0, 0, 0},     {-1, 0, 0, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Comment_BaseNumberBit(c.base), c.number) << c.base;
    EXPECT_EQ(Comment_BaseMask6(c.base), c.six) << c.base;
    EXPECT_EQ(Comment_BaseMaskNoHome(c.base), c.noHome) << c.base;
    EXPECT_EQ(Comment_BaseArrivalBit(c.base, 1), c.moving) << c.base;
    EXPECT_EQ(Comment_BaseArrivalBit(c.base, 0), c.standing) << c.base;
  }
  // A runner's target and its state.
  PlayerBaserunner r{};
  EXPECT_EQ(Comment_RunnerTargetStateMask(&r), 1) << "no target";
  // The same target is followed through its states: last base 2 is still on the way (2), last base
  // 3 has reached it (4), and standing on 3 goes back to 1, the answer for no target.
  r.committedBase = 3;
  r.lastBase = 2;
  EXPECT_EQ(Comment_RunnerTargetMask(&r), 8);
  EXPECT_EQ(Comment_RunnerTargetStateMask(&r), 2);
  r.lastBase = 3;
  EXPECT_EQ(Comment_RunnerTargetStateMask(&r), 4) << "reached it, not standing on it";
  r.baseOn = 3;
  EXPECT_EQ(Comment_RunnerTargetStateMask(&r), 1);
}

TEST_F(MasksTest, PitchCells) {
  // Cells run 0-80, nine to a row. Cell 24 is row 2, column 6 counting from zero. The flag swaps
  // column bits 1 and 2 and leaves 4 alone, so cell 24 gives 2 or 1 while cell 12 gives 4 both
  // ways.
  const struct { i32 cell; u8 fine, row, column, columnLeft; } cases[] = {
      {8, 4, 1, 2, 1},  {17, 8, 0, 0, 0}, {40, 1, 0, 0, 0}, {20, 2, 0, 0, 0}, {81, 0, 0, 0, 0},
      {0, 4, 1, 1, 2},  {12, 4, 4, 4, 4}, {24, 2, 2, 2, 1}, {-1, 0, 0, 0, 0}, {80, 8, 0, 0, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(Comment_Zone9x9Mask(c.cell), c.fine) << c.cell;
    // A zero row marks a case where just the fine mask is checked; its other zeros are not
    // expected results.
    if (c.row) {
      EXPECT_EQ(Comment_ZoneRowMask(c.cell), c.row) << c.cell;
      EXPECT_EQ(Comment_ZoneColumnMask(c.cell, 0), c.column) << c.cell;
      EXPECT_EQ(Comment_ZoneColumnMask(c.cell, 1), c.columnLeft) << c.cell;
    }
  }
}

TEST_F(MasksTest, WallSectorsAndParkSectorsByHeading) {
  constexpr f32 kDeg = 0.017453292f;
  // Checked before the wall event is set, since without a touch the heading does not matter.
  EXPECT_EQ(Comment_WallSectorMask(), 128) << "no wall touch";
  gBallEvents[BALL_EVENT_WALL].state = BALL_EVENT_EXACT;
  // The lower edge belongs to the sector it opens: 17.9 degrees gives 32 and 18.0 gives 16. At 95
  // degrees the heading is past the last sector and the mask is 0, which differs from the 128 for
  // no touch.
  const struct { f32 degrees; u8 mask; } cases[] = {{17.9f, 32}, {18.0f, 16}, {40.0f, 8}, {60.0f, 4},
                                                      {89.0f, 2},  {95.0f, 0}};
  for (const auto& c : cases) {
    gBall.launchHeading = c.degrees * kDeg;
    EXPECT_EQ(Comment_WallSectorMask(), c.mask) << c.degrees;
  }
  gBall.launchHeading = 10.0f * kDeg;
  EXPECT_EQ(Comment_BallSideMask(), 4);
  const struct { i32 park; f32 degrees; u8 mask; } parks[] = {
      {26, 60.0f, 4}, {26, 30.0f, 1}, {5, 200.0f, 16}, {4, 10.0f, 4}, {12, 60.0f, 4}, {24, 20.0f, 8}, {24, 30.0f, 1}};
  for (const auto& p : parks) {
    // The park is read through gGame.settings, which SetUp pointed at this object. The same
    // heading can differ by park: 30 degrees gives 1 in both 26 and 24, but 20 degrees in 24 gives
    // 8.
    settings_.word[GAMESETTINGS_WORD_BALLPARK] = p.park;
    gBall.launchHeading = p.degrees * kDeg;
    EXPECT_EQ(Comment_ParkSectorMask(), p.mask) << p.park << " " << p.degrees;
  }
}

TEST_F(MasksTest, BouncesWalkOnlyTheValidSamples) {
  // Heights (ft) of a rolling ball: three small bounces below 0.5 ft,
  // then a path cut short.
  const f32 heights[] = {0.4f, 0.2f, 0.3f, 0.1f, 0.2f, 0.0f, 0.1f, 0.05f};
  const i32 n = static_cast<i32>(sizeof heights / sizeof heights[0]);
  for (i32 i = 0; i < n; ++i) gBallPath.samples[i] = Ball_PackSample(Vec3{0.0f, 0.0f, heights[i]});
  gBallPath.count = n;
  EXPECT_EQ(Comment_BounceKindMask(0, -1), 2);
  EXPECT_EQ(Comment_BounceKindMask(-5, 1000), 2) << "a negative start is 0, a long count is cut";
  EXPECT_EQ(Comment_BounceKindMask(0, 3), 8) << "one bounce in the first three samples";
  EXPECT_EQ(Comment_BounceKindMask(0, 2), 16);
  // The path is not among the globals the fixture saves, so this also leaves it empty for later
  // tests.
  gBallPath.count = 0;
  EXPECT_EQ(Comment_BounceKindMask(0, 10), 16);
}

TEST_F(MasksTest, ThrowsOrdinalsAndFlags) {
  const struct { i32 action; u8 mask; } throws[] = {{119, 16}, {222, 2}, {116, 4}, {215, 4}, {221, 4},
                                                      {249, 4},  {214, 1}, {0, 1}};
  for (const auto& t : throws) EXPECT_EQ(Comment_ThrowActionMask(t.action), t.mask) << t.action;
  // Ordinals count from 1, so n gives bit n - 1. Past 16 the answer is 0, not the top bit.
  const struct { i32 n; u16 bit; } ordinals[] = {{0, 0}, {1, 1}, {8, 128}, {16, 32768}, {17, 0}};
  for (const auto& o : ordinals) EXPECT_EQ(Comment_OrdinalBit(o.n), o.bit) << o.n;
  // A clear flag has its own bit, 2. Were it 0, Comment_MaskMatches would accept it everywhere.
  EXPECT_EQ(Comment_FlagMask(1), 1);
  EXPECT_EQ(Comment_FlagMask(0), 2);
  EXPECT_EQ(Comment_PinchHitterMask(), 2);
  gPinchHitterFlag = 1;
  EXPECT_EQ(Comment_PinchHitterMask(), 1);
  // The last bit gathers larger leads, so 2 and 9 both give 16.
  const struct { i32 d; u8 mask; } diffs[] = {{-5, 1}, {-1, 2}, {0, 4}, {1, 8}, {2, 16}, {9, 16}};
  for (const auto& d : diffs) EXPECT_EQ(Comment_DiffMask(d.d), d.mask) << d.d;
}

TEST_F(MasksTest, BoxScoreCountsAreCappedAndPlayRunsNeverShiftNegative) {
  GameStatsTeam* visitors = GStats_GetTeamBlock(0);
  gGame.inning = 3;
  // Index 2 is the third inning, the current one. Nine hits there are capped at 7 for the inning
  // as well, and 20 batters at 15 (bit 15, 32768).
  visitors->innings[2].c[IL_HITS] = 9;
  visitors->innings[0].c[IL_HITS] = 2;
  visitors->innings[2].c[IL_PLATE_APPEARANCES] = 20;
  visitors->innings[2].c[IL_RUNS] = 2;
  EXPECT_EQ(Comment_TeamHitsMask(), 128) << "11 hits capped at 7";
  EXPECT_EQ(Comment_InningHitsMask(), 128);
  EXPECT_EQ(Comment_InningBattersMask(), 32768);
  // Two runs now against one at the pitch start is one run on the play, bit 1.
  gCommentPitchNotes.runsAtStart = 1;
  EXPECT_EQ(Comment_PlayRunsMask(), 2);
  gCommentPitchNotes.runsAtStart = 5;
  EXPECT_EQ(Comment_PlayRunsMask(), 1) << "runs below the pitch start's take bit 0";
  visitors->hitsInRow = 40;
  // A run of 40 is capped at 31, the highest bit of the 32-bit mask.
  EXPECT_EQ(Comment_TeamHitStreakMask(), 1u << 31);
}

TEST_F(MasksTest, ThePitchersGameByStarterHitsRunsAndBaserunners) {
  // The home side fields; the visitors' inning lines are against him.
  GameTeam home{};
  home.side = 1;
  Player pitcher{};
  pitcher.team = &home;
  GameStatsTeam* own = GStats_GetTeamBlock(1);
  InningLine& against = GStats_GetTeamBlock(0)->innings[1];
  struct Case {
    bool starterIn;
    u8 hits, runs, walks;
    u8 mask;
  };
  const Case cases[] = {
      {true, 2, 1, 0, 32},  // hit and scored on
      {true, 2, 0, 0, 64},  // hits, no runs
      {false, 2, 1, 0, 1},  // hits off the bullpen
      {true, 0, 0, 0, 8},   // perfect so far
      {false, 0, 0, 0, 16},
      {true, 0, 0, 1, 2},   // no hits, a walk
      {false, 0, 0, 1, 4},
  };
  // Keeps both ids nonzero, for the starter and for starter + 1, the reliever, even if the block
  // holds no starter.
  const u32 starter = own->starter != 0 ? own->starter : 1;
  for (const Case& c : cases) {
    own->starter = starter;
    own->currentPitcher = c.starterIn ? starter : starter + 1;
    against.c[IL_HITS] = c.hits;
    against.c[IL_RUNS] = c.runs;
    against.c[IL_WALKS] = c.walks;
    EXPECT_EQ(Comment_PitcherGemMask(&pitcher), c.mask) << c.starterIn << " " << int(c.hits) << " " << int(c.runs);
  }
}

TEST_F(MasksTest, OutsideASeasonTheRecordMasksReadNothing) {
  // With a season attached the answers would depend on its records, so the test stops here. The 0
  // for career hits and the 1 for strikeouts are not interchangeable, as Comment_MaskMatches
  // treats 0 as matching anything.
  ASSERT_EQ(Franchise_GetSeasonRecord(), nullptr);
  EXPECT_EQ(Comment_CareerHitsRecordMask(), 0);
  EXPECT_EQ(Comment_PitcherStrikeoutsRecordMask(), 1);
  EXPECT_EQ(Comment_BatterStrikeoutsRecordMask(), 1);
  EXPECT_EQ(Comment_BatterSeasonStrikeoutsMask(), 1);
}

TEST_F(MasksTest, EmptySlotsGiveTheirStatedAnswers) {
  // SetUp left every field slot null. Most answers are 0, but both hands and the target state
  // answer 1, so callers cannot take 0 as the sign of a missing player in every mask.
  EXPECT_EQ(Comment_BatterRunnerArrivalMask(), 0);
  EXPECT_EQ(Comment_BatterRunnerBaseMask(), 0);
  EXPECT_EQ(Comment_RunnerTargetMask(nullptr), 0);
  EXPECT_EQ(Comment_RunnerTargetStateMask(nullptr), 1);
  EXPECT_EQ(Comment_BatterHandMask(), 1);
  EXPECT_EQ(Comment_PitcherHandMask(), 1);
  EXPECT_EQ(Comment_IsOppositeHand(), 0);
  EXPECT_EQ(Comment_BatterContactMask(), 0);
  EXPECT_EQ(Comment_BatterSwingStyleMask(), 0);
  EXPECT_EQ(Comment_BattingOrderMask(nullptr), 0);
  EXPECT_EQ(Comment_PlayerHitsMask(nullptr), 0);
  EXPECT_EQ(Comment_PlayerHomeRunsMask(nullptr), 0);
  EXPECT_EQ(Comment_PlayerRbiMask(nullptr), 0);
  EXPECT_EQ(Comment_PlayerHitKindsMask(nullptr), 0);
  EXPECT_EQ(Comment_PitcherHitStreakMask(), 0u);
  EXPECT_EQ(Comment_PitcherGemMask(nullptr), 0);
  Player* b = Batter();
  // With a batter present but no target the arrival mask is 1, while an empty slot gave 0.
  b->runner->committedBase = 0;
  EXPECT_EQ(Comment_BatterRunnerArrivalMask(), 1) << "no target base";
  b->runner->destinationBase = 2;
  EXPECT_EQ(Comment_BatterRunnerBaseMask(), 4);
  EXPECT_EQ(Comment_BatterSwingStyleMask(), 1) << "no swing, no action state";
  // An offer with swing kind 1 moves the style from 1 to 8. Contact reads the same offer: 2 for a
  // miss, then 4 once contact is set.
  b->batter->offered = 1;
  b->batter->swingKind = 1;
  EXPECT_EQ(Comment_BatterSwingStyleMask(), 8);
  EXPECT_EQ(Comment_BatterContactMask(), 2);
  b->batter->contact = 1;
  EXPECT_EQ(Comment_BatterContactMask(), 4);
}

}  // namespace
