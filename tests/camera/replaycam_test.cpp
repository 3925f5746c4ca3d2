// The replay camera scripts' interpreter and camera: the stretches of the
// recording scripts 7, 12, 16 and 24 show, the end of a script after its
// last key, holds while the camera moves, mark-timed moves under a held
// key, the eye moving from an orbit to a point, the camera modes, and the
// words the interpreter refuses to trust.
#include <cmath>

#include "anim/character.h"
#include "camera/camera.h"
#include "camera/replaycam_fixture.h"

namespace {

constexpr f32 kTolerance = 1e-3f;

void ExpectVec(const Vec3& v, const Vec3& want, const std::string& what) {
  EXPECT_NEAR(v.x, want.x, kTolerance) << what;
  EXPECT_NEAR(v.y, want.y, kTolerance) << what;
  EXPECT_NEAR(v.z, want.z, kTolerance) << what;
}

// Scripts 7, 12, 16 and 24: their key windows (start and end frame, steps) with marks
// 0, 1, 5, 7, 9 and 11 at 500, 600, 400, 300, 400 and 100.
TEST_F(ReplayCamTest, FourScriptsShowTheirStretches) {
  struct Case {
    i32 id;
    std::vector<Window> windows;
  };
  const Case cases[] = {
      {24, {{470, 540, 280}}},
      {12, {{370, 420, 200}, {420, 420, 150}, {420, 500, 320}}},
      {7, {{270, 395, 416}, {580, 600, 80}, {600, 600, 150}, {600, 650, 200}}},
      {16, {{40, 160, 480}, {330, 445, 460}}},
  };
  for (const Case& c : cases) {
    *State() = ReplayScriptState{};
    State()->marks[0] = 500;
    State()->marks[1] = 600;
    State()->marks[5] = 400;
    State()->marks[7] = 300;
    State()->marks[9] = 400;
    State()->marks[11] = 100;
    i32 count = 0;
    const u32* words = ReplayCam_GetScript(c.id, &count);
    ASSERT_NE(words, nullptr);
    EXPECT_EQ(Begin(words, static_cast<size_t>(count)), 1) << c.id;
    std::vector<Step> steps = Play(5000);
    ASSERT_EQ(windows_.size(), c.windows.size()) << c.id;
    i32 total = 0;
    for (size_t k = 0; k < c.windows.size(); ++k) {
      EXPECT_EQ(windows_[k].from, c.windows[k].from) << c.id << " window " << k;
      EXPECT_EQ(windows_[k].to, c.windows[k].to) << c.id << " window " << k;
      EXPECT_EQ(windows_[k].steps, c.windows[k].steps) << c.id << " window " << k;
      total += c.windows[k].steps;
    }
    // One step a window's frame, and the step that finds the end.
    EXPECT_EQ(steps.size(), static_cast<size_t>(total) + 1) << c.id;
    EXPECT_EQ(steps.back().position, c.windows.back().to) << c.id;
  }
}

// Script 24: from mark 0 - 30 to mark 0 + 40 at a quarter frame a step,
// the eye orbiting the catch point over the same 280 steps.
TEST_F(ReplayCamTest, TheFlyCaughtOrbitsForItsWholeWindow) {
  State()->marks[0] = 500;
  State()->anchors[6][0] = 200.0f;
  State()->anchors[6][1] = 150.0f;
  i32 count = 0;
  const u32* words = ReplayCam_GetScript(24, &count);
  ASSERT_EQ(Begin(words, static_cast<size_t>(count)), 1);
  EXPECT_EQ(State()->duration, 280);
  const std::vector<Step> steps = Play(1000);
  ASSERT_EQ(steps.size(), 281u);
  const Vec3 target{200.0f, 150.0f, 0.5f};
  const auto orbit = [&](f32 a, f32 d) {
    const f32 e = ReplayCam_Fixed(0x359D);
    return Vec3{target.x + d * std::cos(e) * std::cos(a), target.y + d * std::cos(e) * std::sin(a),
                target.z + d * std::sin(e)};
  };
  const f32 a0 = ReplayCam_Fixed(0xFFFC8265), a1 = ReplayCam_Fixed(0xFFFE4133);
  ExpectVec(steps[0].eye, orbit(a0, 28.0f), "first step");
  ExpectVec(steps[140].eye, orbit((a0 + a1) / 2, 34.0f), "half way");
  ExpectVec(steps[280].eye, orbit(a1, 40.0f), "last step");
  ExpectVec(steps[140].target, target, "the catch point");
  for (size_t k : {size_t{0}, size_t{100}, size_t{280}})
    EXPECT_NEAR(steps[k].position, 470.0f + 0.25f * static_cast<f32>(k), kTolerance) << k;
  // The camera record holds the last step's eye and target.
  ExpectVec(ActionReplay_GetCamera()->eye, steps[280].eye, "the replay camera");
}

TEST_F(ReplayCamTest, AKeyRightBeforeTheEndEndsTheReplay) {
  const std::string keys = "REPLAYCAM_KEY 10 1\nREPLAYCAM_KEY 20 1\n";
  const std::vector<u32> bare = Words(keys + "REPLAYCAM_END\n");
  ASSERT_EQ(Begin(bare), 1);
  EXPECT_EQ(Play(100).size(), 11u) << "the second key is read and the replay ends";
  EXPECT_EQ(windows_.size(), 1u);
  const std::vector<u32> padded = Words(keys + "REPLAYCAM_NOP\nREPLAYCAM_END\n");
  ASSERT_EQ(Begin(padded), 1);
  EXPECT_EQ(Play(100).size(), 31u) << "the second key's window plays";
  // Run on its own, the key before the end answers 0 at once.
  const std::vector<u32> one = Words("REPLAYCAM_KEY 10 1\nREPLAYCAM_END\n");
  EXPECT_EQ(Begin(one), 0);
}

TEST_F(ReplayCamTest, AHoldKeepsThePictureWhileTheCameraMoves) {
  State()->marks[2] = 100;
  const std::vector<u32> words = Words(
      "REPLAYCAM_SEEK 2 0\nREPLAYCAM_TARGET 0 0 0\nREPLAYCAM_ORBIT 0 0 20 0.5\n"
      "REPLAYCAM_MOVE_ORBIT 150 1.5708 0 40 0.5\nREPLAYCAM_KEY 150 0\nREPLAYCAM_NOP\nREPLAYCAM_END\n");
  ASSERT_EQ(Begin(words), 1);
  const std::vector<Step> steps = Play(1000);
  ASSERT_EQ(steps.size(), 151u);
  for (const Step& s : steps) EXPECT_EQ(s.position, 100.0f);
  ExpectVec(steps[0].eye, {20.0f, 0.0f, 0.0f}, "start");
  EXPECT_NEAR(std::atan2(steps[75].eye.y, steps[75].eye.x), 0.7854f, kTolerance);
  ExpectVec(steps[150].eye, {0.0f, 40.0f, 0.0f}, "the move's end");
}

// After a hold (key speed 0) a move timed to a mark divides by 1.0; the
// next key times it again with its own speed.
TEST_F(ReplayCamTest, MarkTimedMovesUnderAHoldCountOneFrameAStep) {
  struct Case {
    const char* move;
    i32 duration;  // after the hold; the key to the mark at 0.5 doubles it
  };
  const Case cases[] = {
      {"REPLAYCAM_MOVE_ORBIT_TO_MARK 0 40 1 0.2 30 0.7", 50},
      {"REPLAYCAM_MOVE_EYE_TO_MARK 0 40 1 2 3 0.7", 50},
      {"REPLAYCAM_MOVE_TARGET_TO_MARK 0 40 1 2 3", 50},
  };
  for (const Case& c : cases) {
    *State() = ReplayScriptState{};
    State()->marks[0] = 100;
    const std::string head = std::string("REPLAYCAM_SEEK 0 -10\nREPLAYCAM_KEY 10 0\n") + c.move + "\n";
    const std::vector<u32> alone = Words(head + "REPLAYCAM_END\n");
    ASSERT_EQ(Begin(alone), 1);
    EXPECT_EQ(ActionReplay_RunScript(), 0);
    EXPECT_EQ(State()->duration, c.duration) << c.move;
    EXPECT_EQ(State()->remaining, c.duration) << c.move;
    EXPECT_EQ(State()->markTimed, 1) << c.move;
    const std::vector<u32> keyed = Words(head + "REPLAYCAM_KEY_TO_MARK 0 40 0.5\nREPLAYCAM_NOP\nREPLAYCAM_END\n");
    ASSERT_EQ(Begin(keyed), 1);
    EXPECT_EQ(ActionReplay_RunScript(), 1);
    EXPECT_EQ(State()->duration, 2 * c.duration) << c.move;
    // A hold after it divides by 1.0 again (never by 0).
    const std::vector<u32> held = Words(head + "REPLAYCAM_KEY 30 0\nREPLAYCAM_NOP\nREPLAYCAM_END\n");
    ASSERT_EQ(Begin(held), 1);
    EXPECT_EQ(ActionReplay_RunScript(), 1);
    EXPECT_EQ(State()->duration, c.duration) << c.move;
  }
  // A key to a mark at speed 0 plays one frame a step.
  *State() = ReplayScriptState{};
  State()->marks[0] = 100;
  const std::vector<u32> key =
      Words("REPLAYCAM_SEEK 0 -10\nREPLAYCAM_KEY_TO_MARK 0 40 0\nREPLAYCAM_NOP\nREPLAYCAM_END\n");
  ASSERT_EQ(Begin(key), 1);
  EXPECT_EQ(windows_.back().steps, 50);
}

// The orbit end of the move is turned into a point about its target once,
// at the first step inside the move; later steps blend the points.
TEST_F(ReplayCamTest, AnOrbitEyeMovingToAPointConvertsOnce) {
  const std::vector<u32> words = Words(
      "REPLAYCAM_TARGET 10 0 0\nREPLAYCAM_ORBIT 0 0 20 0.5\nREPLAYCAM_MOVE_EYE 100 10 20 0 0.5\n"
      "REPLAYCAM_KEY 100 0\nREPLAYCAM_NOP\nREPLAYCAM_END\n");
  ASSERT_EQ(Begin(words), 1);
  EXPECT_EQ(State()->eyeFromAbsolute, 0);
  Step step{};
  State()->elapsed = 50;
  ActionReplay_ComputeCamera(&step.eye, &step.target, &step.view);
  ExpectVec(step.eye, {20.0f, 10.0f, 0.0f}, "half way between (30, 0, 0) and (10, 20, 0)");
  EXPECT_EQ(State()->eyeFromAbsolute, 1);
  EXPECT_EQ(State()->eyeToAbsolute, 1);
  ExpectVec(Vec3{State()->eyeFrom[0], State()->eyeFrom[1], State()->eyeFrom[2]}, {30.0f, 0.0f, 0.0f}, "converted");
  State()->elapsed = 75;
  ActionReplay_ComputeCamera(&step.eye, &step.target, &step.view);
  ExpectVec(step.eye, {15.0f, 15.0f, 0.0f}, "three quarters");
  ExpectVec(Vec3{State()->eyeFrom[0], State()->eyeFrom[1], State()->eyeFrom[2]}, {30.0f, 0.0f, 0.0f}, "kept");
}

// A new move settles an eye still between an orbit and a point as points.
TEST_F(ReplayCamTest, ANewMoveSettlesAMixedEyeAsPoints) {
  const std::vector<u32> words = Words(
      "REPLAYCAM_TARGET 10 0 0\nREPLAYCAM_ORBIT 0 0 20 0.5\nREPLAYCAM_MOVE_EYE 100 10 20 0 0.5\n"
      "REPLAYCAM_KEY 50 0\nREPLAYCAM_MOVE_EYE 100 0 0 0 0.5\nREPLAYCAM_KEY 100 0\nREPLAYCAM_NOP\nREPLAYCAM_END\n");
  ASSERT_EQ(Begin(words), 1);
  State()->elapsed = 50;  // no camera computed in between
  EXPECT_EQ(ActionReplay_RunScript(), 1);
  EXPECT_EQ(State()->eyeFromAbsolute, 1);
  ExpectVec(Vec3{State()->eyeFrom[0], State()->eyeFrom[1], State()->eyeFrom[2]}, {20.0f, 10.0f, 0.0f}, "settled");
}

TEST_F(ReplayCamTest, TheCameraModesPlaceTargetAndEye) {
  CharBody runner{};
  runner.position[0] = 50.0f;
  runner.position[1] = 40.0f;
  gBall.position = Vec3{100.0f, 50.0f, 20.0f};
  struct Case {
    const char* what;
    const char* setup;
    CharBody* followed;
    Vec3 eye, target;
  };
  // Anchor 3 (home plate) adds (0.625, 0.625, 0) outside mode 2.
  const Case cases[] = {
      {"plain", "REPLAYCAM_TARGET 1 2 3\nREPLAYCAM_EYE 10 0 5 0.5\n", nullptr, {10.625f, 0.625f, 5},
       {1.625f, 2.625f, 3}},
      {"on the ball", "REPLAYCAM_EYE 10 0 5 0.5\nREPLAYCAM_BALL_MODE 1 0 0 0\n", nullptr, {10.625f, 0.625f, 5},
       {100, 50, 20}},
      {"above the ball", "REPLAYCAM_EYE 10 0 5 0.5\nREPLAYCAM_BALL_MODE 1 0 1.5708 4\n", nullptr,
       {10.625f, 0.625f, 5}, {100, 50, 24}},
      {"following", "REPLAYCAM_MODE_TARGET 2 0 0 3\nREPLAYCAM_EYE 10 0 5 0.5\n", &runner, {60, 40, 8}, {50, 40, 3}},
      {"following nobody", "REPLAYCAM_MODE_TARGET 2 0 0 3\nREPLAYCAM_EYE 10 0 5 0.5\n", nullptr, {10.625f, 0.625f, 5},
       {0.625f, 0.625f, 3}},
  };
  for (const Case& c : cases) {
    *State() = ReplayScriptState{};
    State()->followed = c.followed;
    const std::vector<u32> words =
        Words(std::string("REPLAYCAM_ANCHOR 3\n") + c.setup + "REPLAYCAM_KEY 10 1\nREPLAYCAM_NOP\nREPLAYCAM_END\n");
    ASSERT_EQ(Begin(words), 1) << c.what;
    Step step{};
    ActionReplay_ComputeCamera(&step.eye, &step.target, &step.view);
    ExpectVec(step.eye, c.eye, std::string(c.what) + " eye");
    ExpectVec(step.target, c.target, std::string(c.what) + " target");
    EXPECT_NEAR(step.view, 0.5f, kTolerance) << c.what;
  }
}

// Damaged words end the script; marks and anchors outside their ranges read
// zero; an index's low byte counts.
TEST_F(ReplayCamTest, TheInterpreterTrustsNoWord) {
  State()->marks[5] = 300;
  State()->anchors[9][0] = 77.0f;
  struct Case {
    const char* what;
    std::vector<u32> words;
    i32 result;
    size_t ipAt;  // where the interpreter stops reading
  };
  const Case cases[] = {
      {"an opcode past the last", {REPLAYCAM_NOP, 0xACC0DE17, REPLAYCAM_KEY, 10, 0}, 0, 1},
      {"no opcode at all", {0x12345678, REPLAYCAM_KEY, 10, 0}, 0, 0},
      {"a key cut short", {REPLAYCAM_NOP, REPLAYCAM_KEY, 10}, 0, 1},
      {"no end word", {REPLAYCAM_NOP, REPLAYCAM_KEY, 10, 0}, 0, 4},
      {"nothing", {}, 0, 0},
  };
  for (const Case& c : cases) {
    const u32 none = 0;
    const u32* words = c.words.empty() ? &none : c.words.data();
    EXPECT_EQ(Begin(words, c.words.size()), c.result) << c.what;
    EXPECT_EQ(State()->ip - words, static_cast<std::ptrdiff_t>(c.ipAt)) << c.what;
    EXPECT_EQ(ActionReplay_RunScript(), 0) << c.what << ": and again";
  }
  struct Seek {
    u32 mark;
    f32 position;
  };
  for (const Seek& s : {Seek{5, 301.0f}, Seek{0x105, 301.0f}, Seek{18, 1.0f}, Seek{0xFFFFFFFF, 1.0f}}) {
    const std::vector<u32> words = {REPLAYCAM_SEEK, s.mark, 1, REPLAYCAM_KEY, 0, 0, REPLAYCAM_NOP, REPLAYCAM_END};
    Begin(words);
    EXPECT_EQ(State()->keyStartPos, s.position) << std::hex << s.mark;
  }
  struct Anchor {
    u32 index;
    Vec3 offset;
  };
  for (const Anchor& a : {Anchor{2, {0.625f, 89.375f, 0}}, Anchor{0x103, {0.625f, 0.625f, 0}}, Anchor{9, {77, 0, 0}},
                          Anchor{16, {0, 0, 0}}, Anchor{0x80, {0, 0, 0}}}) {
    const std::vector<u32> words = {REPLAYCAM_ANCHOR, a.index, REPLAYCAM_KEY, 0, 0, REPLAYCAM_NOP, REPLAYCAM_END};
    Begin(words);
    ExpectVec(Vec3{State()->anchorOffset[0], State()->anchorOffset[1], State()->anchorOffset[2]}, a.offset,
              "anchor word " + std::to_string(a.index));
  }
  // Windows and moves too long for the step counters stop at 2^30 steps.
  const std::vector<u32> huge = Words(
      "REPLAYCAM_MOVE_ORBIT 0x7FFFFFFF 0 0 1 1\nREPLAYCAM_SEEK 0 -2000000000\n"
      "REPLAYCAM_KEY_TO_MARK 0 2000000000 0x1\nREPLAYCAM_NOP\nREPLAYCAM_END\n");
  ASSERT_EQ(Begin(huge), 1);
  EXPECT_EQ(State()->keyEndFrame, 1 << 30);
  EXPECT_EQ(State()->duration, 1 << 30);
}

}  // namespace
