// Character bodies: states, bone slots and their per-step cache, the ball
// hand, animation time, detail levels, matrix rebuilds and the benches.
#include <cmath>
#include <memory>
#include <vector>

#include "anim/anim.h"
#include "animseq_support.h"
#include "camera_support.h"
#include "halt_catcher.h"
#include "camera/camera.h"
#include "core/appdir.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "render/databody.h"

namespace {

// Checks the character passes by running real bodies through Step, the same order of calls a game
// step makes, and reading back state, pose, detail level and drawing flags. The global character
// list points at bodies that the fixture owns, so the list is emptied before the bodies go.
// Camera, application mode, game options and play state are globals too; tests that change them
// put them back, by hand or through the fixture. Expected bone positions are read straight from
// the sequencer's matrices, so they hold for whatever pose the synthetic motions give.
constexpr f32 STEP = 1.0f / 60.0f;

class CharacterTest : public AnimSeqTest {
 protected:
  void SetUp() override {
    AnimSeqTest::SetUp();
    Anim_InitMatrixStack();
    std::vector<AnimBuildMotion> motions;
    // The tests play these two as motions 0 and 1.
    for (u32 i = 0; i < 2; ++i) {
      AnimBuildMotion m = AnimBuild_SyntheticMotion(21 + i, 61, 61, 1);
      m.flags = ANIM_PLAY_LOOP;
      motions.push_back(m);
    }
    Encode(motions);
    Char_ReleaseAll();
    CamTest_Reset();
    savedMode_ = gAppDirector.current;
  }
  void TearDown() override {
    // The list must let go of the figures here, because bodies_ is destroyed only with the
    // fixture, after TearDown.
    Char_ReleaseAll();
    CamTest_Reset();
    gAppDirector.current = savedMode_;
    AnimSeqTest::TearDown();
  }
  // Creation leaves the figure in state 0, so Make(0) changes no state and any other value is a
  // real change with 0 as the previous state. The figure stays listed until the fixture releases
  // it, so loops that make several set each one back to state 0 before the next case.
  CharBody* Make(u8 state, f32 x = 0.0f, f32 y = 0.0f) {
    bodies_.push_back(std::make_unique<CharBody>());
    CharBody* b = bodies_.back().get();
    Char_Create(b, 1, nullptr, nullptr, 1.0f);
    Char_SetState(b, state);
    const f32 p[3] = {x, y, 0.0f};
    Char_Teleport(b, p);
    return b;
  }
  // One step of the game's character passes.
  static void Step() {
    // Held in scope for the whole pass; tests that let a query rebuild a pose outside Step open
    // the same scope themselves.
    AnimTestUpdate u;
    Char_ClearBoneCaches();
    Char_ResetAll();
    // Must come before anything moves the figures, since Char_UpdateVelocities measures this
    // step's travel from the position stored here.
    Char_SavePreviousPositions();
    Char_StepAll(STEP);
    Char_UpdateVelocities();
    Char_UpdateAll();
  }
  // Held by pointer because the character list keeps each body's address; a vector of plain bodies
  // would move them as it grows.
  std::vector<std::unique_ptr<CharBody>> bodies_;
  u8 savedMode_ = 0;
};

TEST_F(CharacterTest, CreationListsAnInactiveFigure) {
  CharBody* b = Make(0);
  EXPECT_EQ(Char_GetCount(), 1);
  EXPECT_EQ(Char_Get(0), b);
  EXPECT_EQ(b->actionState, 0);
  EXPECT_EQ(b->active, 0);
  EXPECT_EQ(b->opacity, 255);
  EXPECT_EQ(b->model, &b->modelData);
  EXPECT_EQ(b->model->detailLevel, CHAR_LEVEL_INACTIVE);
  EXPECT_NE(b->model->drawSkin.sequencer, nullptr);
  Char_Create(b, 1, nullptr, nullptr, 1.0f);
  EXPECT_EQ(Char_GetCount(), 1) << "a figure is listed once";
}

TEST_F(CharacterTest, TheListRefusesFiguresBeyondItsCapacity) {
  for (int i = 0; i < CHAR_LIST_CAPACITY + 2; ++i) Make(0);
  EXPECT_EQ(Char_GetCount(), CHAR_LIST_CAPACITY);
  // The last listed figure is the one made at index capacity - 1, so the two extra ones were
  // turned away and did not replace earlier entries.
  EXPECT_EQ(Char_Get(CHAR_LIST_CAPACITY - 1), bodies_[CHAR_LIST_CAPACITY - 1].get());
  Char_ReleaseAll();
  EXPECT_EQ(Char_GetCount(), 0);
}

TEST_F(CharacterTest, TheSameStateChangesNothing) {
  CharBody* b = Make(2);
  // Set by hand so that a wrongly restarted state would show up as zero.
  b->framesInState = 5;
  b->timeInState = 5 * STEP;
  Char_SetState(b, 2);
  EXPECT_EQ(b->framesInState, 5);
  EXPECT_EQ(b->previousActionState, 0);
  Char_SetState(b, 12);
  EXPECT_EQ(b->framesInState, 0);
  EXPECT_EQ(b->timeInState, 0.0f);
  EXPECT_EQ(b->previousActionState, 2);
  Step();
  Step();
  EXPECT_EQ(b->framesInState, 2);
  EXPECT_FLOAT_EQ(b->timeInState, 2 * 0.016666668f);
}

TEST_F(CharacterTest, StateZeroHidesAndAnyOtherActivates) {
  CharBody* b = Make(2);
  EXPECT_EQ(b->active, 1);
  b->opacity = 10;
  Char_SetState(b, 0);
  EXPECT_EQ(b->active, 0);
  EXPECT_EQ(b->visible, 0);
  EXPECT_EQ(b->drawThisFrame, 0);
  Char_SetState(b, 36);
  EXPECT_EQ(b->active, 1);
  EXPECT_EQ(b->opacity, 255);
  EXPECT_EQ(b->poseRequest, 1) << "an idle figure asks for one rebuild";
}

TEST_F(CharacterTest, BoneSlotsNameTheirBonesAndTheMirroredTwins) {
  struct Case {
    i32 slot, bone, mirrored;
  };
  // Each row gives a slot, its bone and the bone used when the motion is mirrored. Slots 0 and 1
  // swap bones 36 and 58, while slots 4 and 5 keep one bone either way.
  for (const Case& c : {Case{0, 36, 58}, Case{1, 58, 36}, Case{2, 6, 11}, Case{4, 1, 1}, Case{5, 60, 60},
                        Case{16, 15, 37}, Case{21, 42, 20}}) {
    EXPECT_EQ(gCharBoneSlotBones[c.slot][0], c.bone) << c.slot;
    EXPECT_EQ(gCharBoneSlotBones[c.slot][1], c.mirrored) << c.slot;
  }
  for (int mirrored = 0; mirrored < 2; ++mirrored) {
    CharBody* b = Make(2, 10.0f, 5.0f);
    Char_PlayMotion(b, 0, mirrored, 1.0f);
    EXPECT_EQ(b->mirrored, mirrored);
    Step();
    for (i32 slot : {0, 1, 4, 5}) {
      f32 out[3];
      Char_GetBonePosition(b, slot, out);
      Vec3 expect;
      // The mirror flag picks the table column: slot 0 reads bone 36 when plain and bone 58 when
      // mirrored. Both sides read the same matrix, so exact equality is right.
      AnimSeq_GetBonePosition(b->model->drawSkin.sequencer, gCharBoneSlotBones[slot][mirrored], &expect);
      EXPECT_EQ(out[0], expect.x) << slot << " mirrored " << mirrored;
      EXPECT_EQ(out[1], expect.y);
      EXPECT_EQ(out[2], expect.z);
    }
  }
}

TEST_F(CharacterTest, ASlotIsComputedOncePerStepAndAgainAfterTheClear) {
  CharBody* b = Make(2);
  Char_PlayMotion(b, 0, 0, 1.0f);
  Step();
  f32 first[3], again[3], fresh[3];
  Char_GetBonePosition(b, 0, first);
  Mat4& m = b->model->drawSkin.sequencer->matrices[36];
  // Shifts the x translation of bone 36, which slot 0 reads, without telling the cache. The second
  // query must still give the old x, and the one after the clear must give x + 3.
  m.m[12] += 3.0f;
  Char_GetBonePosition(b, 0, again);
  EXPECT_EQ(again[0], first[0]) << "the cached position";
  Char_ClearBoneCaches();
  Char_GetBonePosition(b, 0, fresh);
  EXPECT_EQ(fresh[0], first[0] + 3.0f);
}

TEST_F(CharacterTest, AQueryThatBringsThePoseUpToDateDropsTheSlotsCachedFromTheOlderPose) {
  CharBody* b = Make(2);
  Char_PlayMotion(b, 0, 0, 1.0f);
  Step();
  // With updating on query off, this first read takes the pose as Step left it and fills the cache
  // for slot 0.
  DrawSkin_SetUpdateOnQuery(0);
  f32 before[3];
  Char_GetBonePosition(b, 0, before);  // the hand, cached from the pose built last step
  // The figure moves on 5 ft: its matrices are due again.
  DrawSkin* skin = &b->model->drawSkin;
  DrawSkin_SetPositionXYZ(skin, skin->position.x + 5.0f, skin->position.y, skin->position.z);
  // Clearing the flag marks the matrices as out of date, so the next query with updating on has to
  // rebuild them.
  skin->sequencer->flags &= ~ANIMSEQ_MATRICES_MADE;
  f32 root[3], hand[3];
  {
    AnimTestUpdate u;
    DrawSkin_SetUpdateOnQuery(1);
    // Reading slot 4 rebuilds the whole pose, so the entry cached for slot 0 must go as well.
    // Otherwise the hand would stay about 5 ft behind the root within one step.
    Char_GetBonePosition(b, 4, root);  // brings the pose up to date
    Char_GetBonePosition(b, 0, hand);
    DrawSkin_SetUpdateOnQuery(0);
  }
  Vec3 expect;
  AnimSeq_GetBonePosition(skin->sequencer, 36, &expect);
  EXPECT_EQ(hand[0], expect.x) << "read again from the new pose, as the root was";
  EXPECT_EQ(hand[1], expect.y);
  EXPECT_EQ(hand[2], expect.z);
  EXPECT_GT(hand[0] - before[0], 4.0f);
}

TEST_F(CharacterTest, ASlotOutsideTheTableHalts) {
  CharBody* b = Make(2);
  f32 out[3];
  // The table holds slots 0 to 21, so 22 is the first index past its end.
  EXPECT_HALT(Char_GetBonePosition(b, 22, out));
  EXPECT_HALT(Char_GetBonePosition(b, -1, out));
}

TEST_F(CharacterTest, IsAnimDoneWithExactlyOneStepLeft) {
  CharBody* b = Make(2);
  Char_PlayMotion(b, 0, 0, 1.0f);
  AnimCtrl* c = b->model->drawSkin.sequencer->current;
  // Time at the start and forward play make the time left equal to playDuration. One step left
  // counts as done, the next larger float does not, and a window of 0.5 s accepts that larger
  // value again.
  c->time = 0.0f;
  c->start = 0.0f;
  c->playFlags &= ~ANIM_PLAY_REVERSE;
  c->playDuration = 0.016666668f;
  EXPECT_EQ(Char_IsAnimDone(b), 1);
  c->playDuration = std::nextafter(0.016666668f, 1.0f);
  EXPECT_EQ(Char_IsAnimDone(b), 0);
  EXPECT_EQ(Char_IsAnimDoneWithin(b, 0.5f), 1);
}

TEST_F(CharacterTest, AnimTimeIsTheCurrentControllersNormalisedTime) {
  CharBody* b = Make(2);
  Char_PlayMotion(b, 0, 0, 1.0f);
  Char_SetAnimTime(b, 0.25f);
  EXPECT_EQ(Char_GetAnimTime(b), 0.25f);
  EXPECT_EQ(b->model->drawSkin.sequencer->current->fresh, 1);
}

TEST_F(CharacterTest, TheBallStaysInTheThrowingHandOnceThere) {
  // Each action gets a new body because the switch to slot 1 sticks: action 4 does not undo it,
  // only clearing hand does.
  for (u16 action : {266, 257, 254, 133, 215, 183, 143, 191, 202}) {
    CharBody* b = Make(2);
    EXPECT_EQ(Char_GetBallHandSlot(b), 0) << "the glove hand";
    b->actionId = action;
    EXPECT_EQ(Char_GetBallHandSlot(b), 1) << action;
    EXPECT_EQ(b->hand, 1);
    b->actionId = 4;
    EXPECT_EQ(Char_GetBallHandSlot(b), 1) << "sticky after " << action;
    b->hand = 0;  // the fielding code's clear
    EXPECT_EQ(Char_GetBallHandSlot(b), 0);
  }
}

TEST_F(CharacterTest, TheBallHandQueryTurnsUpdateOnQueryOnForItself) {
  CharBody* b = Make(2, 3.0f, 4.0f);
  Char_PlayMotion(b, 0, 0, 1.0f);
  // No Step has run since the motion began, so the matrices can only become current if the query
  // turns updating on itself.
  DrawSkin_SetUpdateOnQuery(0);
  f32 out[3];
  {
    AnimTestUpdate u;
    Char_GetBallHandPosition(b, out);
  }
  EXPECT_EQ(DrawSkin_GetUpdateOnQuery(), 0) << "restored";
  EXPECT_NE(b->model->drawSkin.sequencer->flags & ANIMSEQ_MATRICES_MADE, 0u) << "brought up to date";
  Vec3 expect;
  AnimSeq_GetBonePosition(b->model->drawSkin.sequencer, 36, &expect);
  EXPECT_EQ(out[0], expect.x);
}

TEST_F(CharacterTest, DetailLevelsByDistanceTimesViewAngle) {
  CamTest_SetEye(0.0f, 0.0f, 0.0f);
  CamTest_SetViewAngle(1.0f);
  struct Case {
    f32 x;
    i8 level;
    i32 high;
  };
  // The eye is at the origin and the view angle is 1, so x is the measured distance. Below 55
  // gives level 0, from 55 up to 120 level 5, and from 120 level 7; a value exactly on a limit
  // takes the farther level.
  for (const Case& c : {Case{54.9f, 0, 1}, Case{55.0f, 5, 0}, Case{119.9f, 5, 0}, Case{120.0f, 7, 0}}) {
    CharBody* b = Make(2, c.x, 0.0f);
    Step();
    EXPECT_EQ(b->model->detailLevel, c.level) << c.x;
    EXPECT_EQ(b->model->highDetail, c.high) << c.x;
    EXPECT_EQ(b->model->sequencer.hierarchy,
              Anim_GetHierarchy(c.level == 0 ? ANIM_HIER_BODY : ANIM_HIER_REDUCED));
    Char_SetState(b, 0);
  }
  // The distance is multiplied by the angle: 30 ft times 2 is 60, which falls between 55 and 120.
  CamTest_SetViewAngle(2.0f);
  CharBody* b = Make(2, 30.0f, 0.0f);
  Step();
  EXPECT_EQ(b->model->detailLevel, 5) << "60 ft through the view angle";
}

TEST_F(CharacterTest, BenchFiguresAreFarExceptInReplaysAndCutScenes) {
  CamTest_SetEye(0.0f, 0.0f, 0.0f);
  CamTest_SetViewAngle(1.0f);
  struct Case {
    u8 mode;
    i8 level;
  };
  for (const Case& c : {Case{APPDIR_MODE_GAME, 7}, Case{APPDIR_MODE_INSTANTREPLAY2, 0}, Case{APPDIR_MODE_CUTSCENE2, 0}}) {
    gAppDirector.current = c.mode;
    // At 10 ft the distance alone would give level 0, so the 7 expected in game mode comes from
    // the bench state.
    CharBody* b = Make(32, 10.0f, 0.0f);
    Step();
    EXPECT_EQ(b->model->detailLevel, c.level) << int(c.mode);
    Char_SetState(b, 0);
  }
}

TEST_F(CharacterTest, AnUmpireIsAlwaysFar) {
  CamTest_SetEye(0.0f, 0.0f, 0.0f);
  CamTest_SetViewAngle(1.0f);
  CharBody* b = Make(2, 5.0f, 0.0f);
  // Make creates kind 1, so the kind is changed afterwards; at 5 ft another figure would get level
  // 0.
  b->kind = 3;
  Step();
  EXPECT_EQ(b->model->detailLevel, 7);
}

TEST_F(CharacterTest, AnIdleFigureIsRebuiltOnceOnComingNear) {
  CamTest_SetEye(0.0f, 0.0f, 0.0f);
  CamTest_SetViewAngle(1.0f);
  gAppDirector.current = APPDIR_MODE_INSTANTREPLAY2;  // benches take their distance level
  CharBody* b = Make(36, 500.0f, 0.0f);
  Step();
  EXPECT_EQ(b->model->updatedThisFrame, 0) << "its pose request is dropped by the step's reset";
  EXPECT_EQ(b->model->detailLevel, 7);
  EXPECT_EQ(b->drawThisFrame, 1) << "drawn with its last matrices";
  const f32 near[3] = {10.0f, 0.0f, 0.0f};
  Char_Teleport(b, near);
  Step();
  EXPECT_EQ(b->model->detailLevel, 0);
  EXPECT_EQ(b->model->updatedThisFrame, 1) << "rebuilt on entering level 0";
  Step();
  EXPECT_EQ(b->model->updatedThisFrame, 0) << "frozen again";
}

TEST_F(CharacterTest, MatricesAreRebuiltForVisibleActiveOrAttachedFigures) {
  struct Case {
    u8 state;
    i32 refs;
    u8 updated, drawn;
  };
  // State 2 is rebuilt without any attachment. State 0 is neither rebuilt nor drawn, even with a
  // reference. State 36 is drawn either way but rebuilt only while something refers to its
  // matrices.
  for (const Case& c : {Case{2, 0, 1, 1}, Case{0, 0, 0, 0}, Case{0, 1, 0, 0}, Case{36, 0, 0, 1}, Case{36, 1, 1, 1}}) {
    CharBody* b = Make(c.state);
    b->matrixRefs = c.refs;
    Step();
    EXPECT_EQ(b->model->updatedThisFrame, c.updated) << int(c.state) << " refs " << c.refs;
    EXPECT_EQ(b->drawThisFrame, c.drawn) << int(c.state) << " refs " << c.refs;
    Char_SetState(b, 0);
  }
}

TEST_F(CharacterTest, ABenchFigureBecomesIdleWithThePresentationRule) {
  GameOptions options{};
  TeamControl control{};
  GameTeam* fielding = Team_Get(0);
  TeamControl* savedControl = fielding->control;
  GameTeam* savedFielding = FieldingTeam;
  const GameOptions* savedOptions = gGame.options;
  // The globals point at locals from here on, so they must be restored before the test returns.
  fielding->control = &control;
  FieldingTeam = fielding;
  gGame.options = &options;
  struct Case {
    i32 firstPerson;
    u8 computer;
    i32 active;
  };
  // The figure ends up inactive only with first person on and the control byte 0; either one alone
  // leaves it active.
  for (const Case& c : {Case{0, 0, 1}, Case{1, 0, 0}, Case{1, 1, 1}, Case{0, 1, 1}}) {
    WriteLE32(options.bytes + GAMEOPTIONS_FIRST_PERSON, static_cast<u32>(c.firstPerson));
    control.bytes[TEAMCONTROL_CONTROL] = c.computer;
    CharBody* b = Make(32);  // nothing playing: its placement is done
    Step();
    EXPECT_EQ(b->actionState, 36);
    EXPECT_EQ(b->previousActionState, 32);
    EXPECT_EQ(b->active, c.active) << c.firstPerson << " " << int(c.computer);
    Char_SetState(b, 0);
  }
  fielding->control = savedControl;
  FieldingTeam = savedFielding;
  gGame.options = const_cast<GameOptions*>(savedOptions);
}

TEST_F(CharacterTest, ScriptActorsLeaveAtPlayStateEight) {
  const u8 saved = gGame.playState;
  for (u8 play : {7, 8}) {
    gGame.playState = play;
    CharBody* b = Make(39);
    Step();
    EXPECT_EQ(b->actionState, play == 8 ? 0 : 39) << int(play);
    Char_SetState(b, 0);
  }
  gGame.playState = saved;
}

TEST_F(CharacterTest, PlacingMovesTheDrawSkinAndTeleportingStopsTheFigure) {
  CharBody* b = Make(2);
  b->velocity[0] = 9.0f;
  Char_PlaceAt(b, 1.0f, 2.0f, 3.0f, 0.5f);
  EXPECT_EQ(b->model->drawSkin.position.x, 1.0f);
  EXPECT_EQ(b->model->drawSkin.position.z, 3.0f);
  EXPECT_EQ(b->model->drawSkin.rotation.z, 0.5f);
  EXPECT_EQ(b->velocity[0], 0.0f);
  EXPECT_EQ(b->previousPosition[1], 2.0f);
  // Stores x = 1 before the move to 1.5, so the velocity is 0.5 ft over 1/60 s, or 30 ft/s.
  Char_SavePreviousPositions();
  const f32 moved[3] = {1.5f, 2.0f, 3.0f};
  Char_SetPosition(b, moved);
  Char_UpdateVelocities();
  EXPECT_FLOAT_EQ(b->velocity[0], 30.0f);
  // The sum is clamped, not wrapped in the byte: 255 - 300 stops at 0, and 0 + 400 stops at 255.
  Char_AdjustOpacity(b, -300);
  EXPECT_EQ(b->opacity, 0);
  Char_AdjustOpacity(b, 400);
  EXPECT_EQ(b->opacity, 255);
}

TEST_F(CharacterTest, PlayingStoresActionMotionAndMirror) {
  CharBody* b = Make(2);
  // The 0x1000 bit is passed in with motion 1 but is not kept in motionId, and the call returns
  // the action group of record 1.
  EXPECT_EQ(Char_PlayMotion(b, 1 | 0x1000, 1, 1.0f), MOTION_RECORDS[1].actionGroup);
  EXPECT_EQ(b->motionId, 1);
  EXPECT_EQ(b->actionId, MOTION_RECORDS[1].actionGroup);
  EXPECT_EQ(b->mirrored, 1);
  EXPECT_EQ(b->model->currentMotion, 1);
  EXPECT_EQ(Char_GetAnimContext(), nullptr) << "published only around the call";
}

}  // namespace
