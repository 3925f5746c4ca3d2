// Motions and actions: the play operations, the table look-ups and the
// pitcher's pitching record.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "anim/animtables.h"
#include "anim/anim.h"
#include "anim/motion.h"
#include "base/rand.h"
#include "game/team_fixture.h"
#include "play/pitcher.h"
#include "play/pitchingstate.h"
#include "play/tuning.h"

namespace {

// A model without a sequencer (no in-game animation phase here): a play
// only records its request.
CharModel sModel;
// Assigning a new value to the model keeps its address, so this pointer stays valid across resets.
CharModel* const kModel = &sModel;
struct CharModelPlay {
  CharModel* model;
  i32 motion;
  u32 flags;
  f32 blendSeconds;
  f32 speed;
};
// Copies the model's request at the time of the call, so it has to be called again after each
// play.
CharModelPlay LastPlay() {
  return CharModelPlay{kModel, sModel.currentMotion, sModel.currentFlags, sModel.currentBlend, sModel.currentSpeed};
}
void ResetPlay() { sModel = CharModel{}; }

class MotionTest : public TeamTest {
 protected:
  // The rotation counter, the random generator and the draw log outlive a test, so they are put
  // into a known state here. The fixed seed gives the same picks on each run.
  void SetUp() override {
    TeamTest::SetUp();
    ResetPlay();
    Motion_ResetRotationCounter();
    Rand_Seed(&gRandGame, 1234);
    gGame.stepInProgress = 1;
    gGame.drawCount = 0;
  }
  void TearDown() override {
    gGame.stepInProgress = 0;
    TeamTest::TearDown();
  }
  // The pitcher (record 0 of a side): pitch slots {type, velocity byte,
  // control, usage, movement}; -1 types are empty slots.
  struct Pitch {
    i8 type, velocity, control, usage, movement;
  };
  // Fills record 0 of a side. A Pitch lists velocity second, but the slot offsets run type,
  // control, usage, movement, velocity, so the indices below do not follow the struct's order.
  // Energy is fixed at 90, which the set-up turns into 0.9.
  PlayerRecord* MakePitcher(i32 side, const Pitch (&pitches)[5], i8 windup, i8 armSlot, i8 stamina = 80) {
    PlayerRecord* r = Record(side, 0);
    PR_SetI8(r, PR_POSITION, 1);
    PR_SetI8(r, PR_WINDUP_STYLE, windup);
    PR_SetI8(r, PR_ARM_SLOT_STYLE, armSlot);
    PR_SetI8(r, PR_STAMINA, stamina);
    PR_SetI8(r, PR_ENERGY, 90);
    for (i32 s = 0; s < 5; ++s) {
      PR_SetI8(r, PLAYER_PITCH_SLOTS[s][0], pitches[s].type);
      PR_SetI8(r, PLAYER_PITCH_SLOTS[s][1], pitches[s].control);
      PR_SetI8(r, PLAYER_PITCH_SLOTS[s][2], pitches[s].usage);
      PR_SetI8(r, PLAYER_PITCH_SLOTS[s][3], pitches[s].movement);
      PR_SetI8(r, PLAYER_PITCH_SLOTS[s][4], pitches[s].velocity);
    }
    return r;
  }
};

// Runs 200 seeded picks, alternating mirrored and plain plays. Mirroring sets 0x00100000 and a
// plain play sets 0x80000000. An action keeps bit 0x100 even without blending, whereas
// Motion_PlayMotion drops it.
TEST_F(MotionTest, ActionSixteenWithoutBlendPicksOneOfItsFirstThreeMotions) {
  std::set<i32> seen;
  for (int n = 0; n < 200; ++n) {
    // Cleared on each pass so that this play's draw is entry 0 of the log.
    gGame.drawCount = 0;
    const i32 mirrored = n & 1;
    const i32 motion = Motion_PlayAction(16 | MOTION_NO_BLEND, kModel, mirrored, 0.8f);
    seen.insert(motion);
    const CharModelPlay play = LastPlay();
    EXPECT_EQ(play.model, kModel);
    EXPECT_EQ(play.motion, motion);
    EXPECT_EQ(play.blendSeconds, 0.0f);
    EXPECT_EQ(play.flags, mirrored ? 0x00100100u : 0x80000100u);
    EXPECT_FLOAT_EQ(play.speed, 0.8f);
    ASSERT_EQ(gGame.drawCount, 1);
    EXPECT_STREQ(gGame.drawFile[0], "Motion");
    EXPECT_EQ(gGame.drawLine[0], 244);
  }
  EXPECT_EQ(seen, (std::set<i32>{300, 301, 302})) << "the last motion of the range (303) is never chosen";
  // With blending the chosen motion's own cross-fade time is used.
  const i32 motion = Motion_PlayAction(16, kModel, 0, 1.0f);
  EXPECT_FLOAT_EQ(LastPlay().blendSeconds, MOTION_RECORDS[motion].blendSeconds);
}

// The answer is the action group the motion belongs to, not the motion itself, and the no-blend
// bit must be removed before the table is read. Naming a motion directly leaves nothing to choose,
// so no random number is drawn.
TEST_F(MotionTest, PlayMotionAnswersTheSameGroupWithAndWithoutTheNoBlendBit) {
  struct Case {
    i32 motion;
    i32 group;
  };
  const Case cases[] = {{300, 16}, {1180, 255}, {5, 58}, {0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(Motion_PlayMotion(c.motion, kModel, 0, 0.5f), c.group) << c.motion;
    CharModelPlay play = LastPlay();
    EXPECT_EQ(play.flags, 0x80000100u);
    EXPECT_FLOAT_EQ(play.blendSeconds, MOTION_RECORDS[c.motion].blendSeconds);
    EXPECT_FLOAT_EQ(play.speed, 0.5f) << "the caller's speed, not the table's";
    EXPECT_EQ(Motion_PlayMotion(c.motion | MOTION_NO_BLEND, kModel, 1, 1.0f), c.group) << c.motion;
    play = LastPlay();
    EXPECT_EQ(play.motion, c.motion);
    EXPECT_EQ(play.flags, 0x00100000u) << "no blend: bit 0x100 stays off";
    EXPECT_EQ(play.blendSeconds, 0.0f);
  }
  EXPECT_EQ(gGame.drawCount, 0);
}

// Six motions are taken in order, and the seventh play wraps from 183 back to 178. The position is
// kept between calls until it is reset, and no random draw is involved.
TEST_F(MotionTest, ActionSeventyTakesTheRitualsInTurn) {
  const i32 expected[] = {178, 179, 180, 181, 182, 183, 178};
  for (i32 e : expected) EXPECT_EQ(Motion_PlayAction(70, kModel, 0, 1.0f), e);
  Motion_ResetRotationCounter();
  EXPECT_EQ(Motion_PlayAction(70, kModel, 0, 1.0f), 178);
  EXPECT_EQ(gGame.drawCount, 0);
}

// Unlike playing action 16, this pick can reach the last motion of its range: action 125 gives
// 1565, 1566 and 1567. Its draw is logged from a different place than the one in
// Motion_PlayAction.
TEST_F(MotionTest, RandomPickCoversTheWholeRangeThroughItsOwnDraw) {
  std::set<i32> seen;
  for (int n = 0; n < 200; ++n) seen.insert(Motion_PickRandomMotion(125));
  EXPECT_EQ(seen, (std::set<i32>{1565, 1566, 1567}));
  gGame.drawCount = 0;
  Motion_PickRandomMotion(0);
  ASSERT_EQ(gGame.drawCount, 1);
  EXPECT_EQ(gGame.drawLine[0], 387);
  // A one-motion range still draws once and answers its motion.
  gGame.drawCount = 0;
  EXPECT_EQ(Motion_PickRandomMotion(22), 328);
  EXPECT_EQ(gGame.drawCount, 1);
  // Any other action plays its first motion; an id outside the table reads
  // action 0's row.
  EXPECT_EQ(Motion_PlayAction(22, kModel, 0, 1.0f), 328);
  EXPECT_EQ(Motion_PlayAction(MOTION_ACTION_COUNT, kModel, 0, 1.0f), MOTION_ACTION_RANGES[0].firstMotion);
  // A motion id one past the table falls back to group 0.
  EXPECT_EQ(Motion_GetActionGroup(MOTION_COUNT), 0);
  EXPECT_EQ(Motion_GetFirstMotionOfAction(70), 178);
  // The no-blend bit is stripped before the action is looked up, so 266 is found with or without
  // it.
  EXPECT_EQ(Motion_GetFirstMotionOfAction(266 | MOTION_NO_BLEND), 1507);
}

// Action 266 plays the wind-up, 263 the come-set and 257 the stretch delivery kept in the fielding
// team's pitching state. The speed passed in, 0.5, is ignored: the rate is 1.333, or 1.0 for the
// two generic motions 1545 and 1427.
TEST_F(MotionTest, DeliveriesComeFromTheFieldingSidesRecordAtTheirRates) {
  PitchingState* state = Team_GetPitchingState(FieldingTeam);
  struct Case {
    i32 action;
    i16 windup, comeSet, stretch;
    i32 motion;
    f32 speed;
  };
  const Case cases[] = {
      {266, 0, 0, 0, 0, 1.333f},            // no wind-up: motion 0 at the fast rate
      {266, 1545, 0, 0, 1545, 1.0f},        // the generic wind-up
      {266, 1507, 0, 0, 1507, 1.333f},
      {263, 0, 1427, 0, 1427, 1.0f},        // the generic three-quarter come-set
      {263, 0, 1474, 0, 1474, 1.333f},
      {257, 0, 0, 1399, 1399, 1.333f},      // every stretch delivery plays fast
      {257, 0, 0, 1351, 1351, 1.333f},
      {257 | MOTION_NO_BLEND, 0, 0, 1350, 1350, 1.333f},
  };
  for (const Case& c : cases) {
    // Apart from the first case, the two fields an action should not read hold 0, so reading the
    // wrong one would answer motion 0 and fail.
    state->windupMotion = c.windup;
    state->stretchSetMotion = c.comeSet;
    state->stretchDeliveryMotion = c.stretch;
    EXPECT_EQ(Motion_PlayAction(c.action, kModel, 0, 0.5f), c.motion) << c.action;
    EXPECT_FLOAT_EQ(LastPlay().speed, c.speed) << c.action << " " << c.motion;
  }
}

// An index is cut to a byte before its range is checked, so 0x102 becomes 2 and finds 1507, while
// -1 becomes 255 and answers 0. Pitcher styles accept 130, so their byte is unsigned. Stances stop
// at 127, and 128 to 255 fall back to row 0, as they would when a signed byte turns negative.
TEST_F(MotionTest, StyleAndStanceIndicesAreBytes) {
  struct Case {
    i32 (*lookup)(i32);
    i32 index;
    i32 motion;
  };
  const Case cases[] = {
      {Motion_GetWindupStyleMotion, 0, 1545},    {Motion_GetWindupStyleMotion, 2, 1507},
      {Motion_GetWindupStyleMotion, 59, 1564},   {Motion_GetWindupStyleMotion, 60, 0},
      {Motion_GetWindupStyleMotion, 0x102, 1507}, {Motion_GetWindupStyleMotion, -1, 0},
      {Motion_GetStretchStyleMotion, 2, 1427},   {Motion_GetStretchStyleMotion, 71, 0},
      {Motion_GetStretchStyleMotion2, 1, 1399},  {Motion_GetStretchStyleMotion2, 70, 1418},
      {Motion_GetPitcherStyleMotion, 130, MOTION_PITCHER_STYLES[130]},
      {Motion_GetPitcherStyleMotion, 131, 0},
      {Motion_GetStanceMotion, 5, MOTION_STANCES[5].motion},
      {Motion_GetStanceMotion, 127, MOTION_STANCES[127].motion},
      {Motion_GetStanceMotion, 128, MOTION_STANCES[0].motion},
      {Motion_GetStanceMotion, 255, MOTION_STANCES[0].motion},
      {Motion_GetStanceKind, 200, MOTION_STANCES[0].waggleKind},
      {Motion_GetStanceKind, 3, MOTION_STANCES[3].waggleKind},
  };
  for (const Case& c : cases) EXPECT_EQ(c.lookup(c.index), c.motion) << c.index;
  EXPECT_EQ(Motion_GetActionGroup(1180 | MOTION_NO_BLEND), 255);
  EXPECT_EQ(Motion_GetBatMotion(5), 5);
  EXPECT_FLOAT_EQ(Motion_GetBlendTime(1180), 0.1f);
  // The no-blend bit is removed for names too, and an id past the table gives an empty string
  // instead of a null pointer.
  EXPECT_STREQ(Motion_GetName(0 | MOTION_NO_BLEND), "bind_pose");
  EXPECT_STREQ(Motion_GetName(MOTION_COUNT), "");
}

// The types 2, 2, 0, -1, 5 become 2, -1, 0, -1, 5: the repeat in slot 1 is emptied and its 90s are
// ignored. Percentages from the record turn into fractions, so control 60 becomes 0.6.
TEST_F(MotionTest, ThePitchersRecordKeepsARepeatedTypeInItsFirstSlotOnly) {
  MakePitcher(1, {{2, 85, 60, 30, 70}, {2, 90, 90, 40, 90}, {0, 95, 70, 50, 40}, {-1, 0, 0, 0, 0}, {5, 80, 50, 20, 60}},
              2, 2);
  Motion_SetupPitcher(HomeTeam);
  const PitchingState& s = HomeTeam->pitching;
  const i8 types[5] = {2, -1, 0, -1, 5};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(s.slots[k].type, types[k]) << k;
  // The kept slot reads the type's attributes (those of its first slot).
  f32 low = 0, high = 0;
  Pitcher_GetPitchSpeedRange(2, &low, &high);
  // The record's 85 is held within the speed range of its pitch type, so the expected value is
  // limited in the same way.
  EXPECT_FLOAT_EQ(s.slots[0].velocity, 85.0f < low ? low : 85.0f > high ? high : 85.0f);
  EXPECT_FLOAT_EQ(s.slots[0].control, 0.6f);
  EXPECT_FLOAT_EQ(s.slots[0].movement, 0.7f);
  EXPECT_FLOAT_EQ(s.slots[0].usage, 0.3f);
  EXPECT_EQ(s.types[2].owned, 1u);
  EXPECT_EQ(s.types[3].owned, 0u);
  EXPECT_FLOAT_EQ(s.types[0].velocity, 95.0f);
  // The owned types have control 0.6, 0.7 and 0.5, so the result is 0.5. The emptied slots must
  // not take part, or their 0 would be the lowest.
  EXPECT_FLOAT_EQ(s.control, 0.5f) << "the lowest control of the owned types";
  // Setting up a pitcher leaves no pitch chosen, shown as 0xFF in the menu field and -1 for the
  // slot. The getters have to pass that -1 on and not use it as an index.
  EXPECT_EQ(s.menuSelection, 0xFF);
  EXPECT_EQ(s.selectedSlot, -1);
  EXPECT_EQ(Team_GetSelectedPitch(HomeTeam), -1);
  EXPECT_EQ(Motion_GetSelectedPitchKind(&s), -1);
  EXPECT_EQ(s.windupMotion, 1507);
  EXPECT_EQ(s.stretchSetMotion, 1427);
  EXPECT_EQ(s.stretchDeliveryMotion, 1351);
  EXPECT_FLOAT_EQ(s.energy, 0.9f);
  // The kind is read through the selected slot, and slot 4 holds type 5.
  HomeTeam->pitching.selectedSlot = 4;
  EXPECT_EQ(Team_GetSelectedPitchKind(HomeTeam), 5);
}

// Type 0 has to be present after set-up. If it is missing it goes into the first empty slot, or
// over slot 0 when all five are taken. Repeats are emptied before that search, so 3, 3, 3, 3, 3
// first becomes a single 3 and then gets type 0 in slot 1.
TEST_F(MotionTest, AMissingFastballTakesTheFirstEmptySlotOrSlotZero) {
  struct Case {
    i8 types[5];
    i8 expected[5];
  };
  const Case cases[] = {
      {{1, 2, 3, 4, 5}, {0, 2, 3, 4, 5}},
      {{1, -1, 2, -1, -1}, {1, 0, 2, -1, -1}},
      {{-1, -1, -1, -1, -1}, {0, -1, -1, -1, -1}},
      {{3, 3, 3, 3, 3}, {3, 0, -1, -1, -1}},
  };
  f32 low = 0, high = 0;
  Pitcher_GetPitchSpeedRange(0, &low, &high);
  for (const Case& c : cases) {
    Pitch pitches[5];
    for (int k = 0; k < 5; ++k) pitches[k] = {c.types[k], 88, 70, 40, 50};
    MakePitcher(0, {pitches[0], pitches[1], pitches[2], pitches[3], pitches[4]}, 0, 0);
    Motion_SetupPitcher(VisitorTeam);
    const PitchingState& s = VisitorTeam->pitching;
    for (int k = 0; k < 5; ++k) {
      EXPECT_EQ(s.slots[k].type, c.expected[k]) << int(c.types[0]) << " slot " << k;
      // The added pitch takes nothing from the record's 88, 70, 40 and 50. It gets the lowest
      // speed for its type, no movement, no control and full usage.
      if (c.expected[k] != 0) continue;
      EXPECT_FLOAT_EQ(s.slots[k].velocity, low);
      EXPECT_EQ(s.slots[k].movement, 0.0f);
      EXPECT_EQ(s.slots[k].control, 0.0f);
      EXPECT_FLOAT_EQ(s.slots[k].usage, 1.0f);
    }
  }
  EXPECT_FLOAT_EQ(low, 70.0f);
}

// Wind-up style 60 and arm slot style 71 lie just past their tables, so all three motions are 0.
// Motion 0 is then played like any other delivery, at 1.333.
TEST_F(MotionTest, WindupStyleSixtyHasNoWindupAndActionTwoSixtySixPlaysMotionZero) {
  const Pitch none{-1, 0, 0, 0, 0};
  MakePitcher(1, {{0, 90, 70, 50, 40}, none, none, none, none}, 60, 71);
  Motion_SetupPitcher(FieldingTeam);
  EXPECT_EQ(FieldingTeam->pitching.windupMotion, 0);
  EXPECT_EQ(FieldingTeam->pitching.stretchSetMotion, 0);
  EXPECT_EQ(FieldingTeam->pitching.stretchDeliveryMotion, 0);
  EXPECT_EQ(Motion_PlayAction(266, kModel, 0, 1.0f), 0);
  EXPECT_FLOAT_EQ(LastPlay().speed, 1.333f);
  // Style -3 reads as byte 253, also past the table, while arm slot style 0 is a real entry and
  // gives 1474. The second set-up must replace the zeros of the first.
  MakePitcher(1, {{0, 90, 70, 50, 40}, none, none, none, none}, -3, 0);
  Motion_SetupPitcher(FieldingTeam);
  EXPECT_EQ(FieldingTeam->pitching.windupMotion, 0);
  EXPECT_EQ(FieldingTeam->pitching.stretchSetMotion, 1474);
}

// The drop is 0.85 divided by stamina, times the tuning factor when a person controls the team.
// With stamina 85 that is 0.01 for the computer and 0.02 for a person at factor 2.0.
TEST_F(MotionTest, EnergyDropFollowsStaminaAndTheTuningOnlyForPeople) {
  const Pitch none{-1, 0, 0, 0, 0};
  TeamControl control{};
  HomeTeam->control = &control;
  // The custom sliders put the energy-drop factor at its top (2.0).
  WriteLE32(Pregame_GetSettings() + PREGAME_OFFSET_CUSTOM_SLIDERS, 1);
  // Sliders are two bytes each, so number 13 starts 26 bytes in.
  WriteLE16(options->bytes + GAMEOPTIONS_SLIDERS + 2 * 13, 100);
  ASSERT_FLOAT_EQ(Tuning_GetValue(13), 2.0f);
  for (u8 computer : {0, 1}) {
    control.bytes[TEAMCONTROL_CONTROL] = computer;
    MakePitcher(1, {{0, 90, 70, 50, 40}, none, none, none, none}, 0, 0, 85);
    Motion_SetupPitcher(HomeTeam);
    const f32 expected = 0.85f / 85.0f * (computer ? 1.0f : 2.0f);
    EXPECT_FLOAT_EQ(HomeTeam->pitching.energyDrop, expected) << int(computer);
    EXPECT_FLOAT_EQ(HomeTeam->pitching.energyScale, 1.0f) << "the bullpen stand-in answers fully warm";
  }
  // A position player on the mound has no stamina: the drop stays finite.
  PR_SetI8(Record(1, 0), PR_POSITION, 6);
  Motion_SetupPitcher(HomeTeam);
  EXPECT_FLOAT_EQ(HomeTeam->pitching.energyDrop, 0.85f);
  // The control block is a local variable, so the team must let go of its address before the test
  // returns.
  HomeTeam->control = nullptr;
}

// Motion 1180 is the one played for a ball between waist and shoulders, and it alone lowers the
// scale to 0.6. Its neighbours 1178 and 1179 keep 0.7, as does having no pitcher in the field
// slot.
TEST_F(MotionTest, PitcherMotionScaleIsSmallerOnlyDuringTheMiddleComebacker) {
  EXPECT_FLOAT_EQ(Motion_GetPitcherMotionScale(), 0.7f) << "no pitcher";
  Player* pitcher = PlayerOf(1, 0);
  FieldSlot_SetPlayer(FIELDSLOT_PITCHER, pitcher);
  struct Case {
    u16 motion;
    f32 scale;
  };
  for (const Case& c : {Case{1180, 0.6f}, Case{1178, 0.7f}, Case{1179, 0.7f}, Case{0, 0.7f}}) {
    pitcher->character->motionId = c.motion;
    EXPECT_FLOAT_EQ(Motion_GetPitcherMotionScale(), c.scale) << c.motion;
  }
  // The field slot is shared state, so it is emptied again for later tests.
  FieldSlot_SetPlayer(FIELDSLOT_PITCHER, nullptr);
}

// Class 3 is shoulder height and above, 4 lies between waist and shoulders, 1 is below the waist
// and 0 is no contact. The limits grow with the figure: at scale 0.9 the shoulders are at about
// 4.73 ft, so a ball at 5.0 ft is class 3, while at 1.05 they are at about 5.52 ft and the same
// ball is class 4.
TEST_F(MotionTest, BallHeightClassAgainstTheFigure) {
  Player* pitcher = PlayerOf(1, 0);
  CharBody* body = pitcher->character;
  // With the feet at height 0, the ball's z is also its height above them.
  body->position[2] = 0.0f;
  struct Case {
    f32 scale;
    f32 ballHeight;  // ft above the figure's feet
    i32 heightClass;
  };
  // Scale 1 stands 6.42 ft: shoulders from 5.26 ft, waist from 3.53 ft,
  // out of reach above 7.92 ft.
  const Case cases[] = {
      {1.0f, 9.0f, 0}, {1.0f, 7.9f, 3}, {1.0f, 5.3f, 3}, {1.0f, 5.2f, 4}, {1.0f, 3.6f, 4},
      {1.0f, 3.5f, 1}, {1.0f, 0.2f, 1}, {0.9f, 5.0f, 3}, {1.05f, 5.0f, 4},
  };
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  for (const Case& c : cases) {
    body->scale = c.scale;
    gBall.position.z = c.ballHeight;
    EXPECT_EQ(Ball_GetHeightClass(body, 0), c.heightClass) << c.scale << " " << c.ballHeight;
  }
  gGame.playState = PLAYSTATE_BALL_LOOSE;
  // 4.0 ft would be class 4 for a ball in flight, so the 0 comes from the play state alone.
  gBall.position.z = 4.0f;
  EXPECT_EQ(Ball_GetHeightClass(body, 0), 0) << "only while a batted ball is in the air";
  EXPECT_EQ(Ball_GetHeightClass(nullptr, 0), 0);
}

// The pitcher reacts from a horizontal speed of 85 up, so 84.9 plays nothing. Class 3 gives 1178,
// class 4 gives 1180 and class 1 gives 1179. A ball at 9 ft is out of reach, and no motion is
// played however fast it is.
TEST_F(MotionTest, ComebackerMotionByHeightClass) {
  Player* pitcher = PlayerOf(1, 0);
  pitcher->character->scale = 1.0f;
  pitcher->character->position[2] = 0.0f;
  struct Case {
    f32 speed;
    f32 ballHeight;
    i32 motion;  // -1: none played
  };
  const Case cases[] = {
      {90.0f, 6.0f, 1178}, {90.0f, 4.0f, 1180}, {90.0f, 1.0f, 1179},
      {85.0f, 0.2f, 1179}, {90.0f, 9.0f, -1},   {84.9f, 6.0f, -1},
  };
  gGame.playState = PLAYSTATE_BALL_IN_FLIGHT;
  for (const Case& c : cases) {
    gBall.horizontalSpeed = c.speed;
    gBall.position.z = c.ballHeight;
    // Motion 7 is none of the three answers, so finding it unchanged afterwards proves that
    // nothing was played.
    pitcher->character->motionId = 7;
    Motion_PlayComebackerAvoid(pitcher);
    if (c.motion < 0) {
      EXPECT_EQ(pitcher->character->motionId, 7) << c.speed << " " << c.ballHeight << ": none played";
      continue;
    }
    EXPECT_EQ(pitcher->character->motionId, c.motion) << c.speed << " " << c.ballHeight;
    // A play has to reach both the character's motion id and the model's request, because other
    // code reads one or the other.
    EXPECT_EQ(pitcher->character->model->currentMotion, c.motion);
  }
}

}  // namespace
