// The last pitch's trail and the two views that show it again: the
// recording, the resampling onto the plate line, the modes' exit tests and
// their passage through the swipes, and the views' own camera moves.
#include <cmath>

#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "camera/replay_view.h"
#include "frontend/movie.h"
#include "game/game_fixture.h"
#include "render/scene.h"

namespace {

class TraxaTest : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    gGame.stepLength = 1.0f / 60.0f;
    GameCam_Init(1.0f, 4000.0f);
    *Traxa_GetModeState() = TraxaModeState{};
    Traxa_ResetTrail(3.5f, 1.5f);
    gAppDirector.current = APPDIR_MODE_GAME;
    gAppDirector.requested = 0;
    gTransition.returnMode = 0;
    // The sides' pads are plugged in, as in a game: the overlay's controller
    // check would otherwise pause for a pulled pad once a closed pause's
    // input delay runs out.
    for (int slot = 0; slot < 2; ++slot) Pad_GetSlot(slot)->flags |= PAD_FLAG_CONNECTED;
  }
  // A pitch from 60 ft out along the diagonal, one point a foot, at 3 ft
  // high; the plate line is crossed between points s - 1 and s.
  static void Add(f32 x, f32 y, f32 z = 3.0f) {
    const f32 a[3] = {x, y, z};
    const f32 b[3] = {0.1f * x, 0.2f * y, 0.3f};
    Traxa_AddTrailSegment(a, b);
  }
  static void PressButton(int slot, int button) {
    Pad_GetSlot(slot)->latched.pressed[button] = 1;
  }
  static void ReleaseButtons() {
    for (int slot = 0; slot < 4; ++slot) std::memset(Pad_GetSlot(slot)->latched.pressed, 0, sizeof(u32) * PAD_BUTTON_COUNT);
  }
};

TEST_F(TraxaTest, TrailKeepsItsFirstHundredSegmentsAndTheAimPoint) {
  FieldingTeam->pitchAimPoint[0] = 0.4f;
  FieldingTeam->pitchAimPoint[1] = 0.6f;
  FieldingTeam->pitchAimPoint[2] = 2.5f;
  for (int i = 0; i < 120; ++i) Add(60.0f - 0.5f * static_cast<f32>(i), 60.0f - 0.5f * static_cast<f32>(i));
  const TraxaTrail* t = Traxa_GetTrail();
  EXPECT_EQ(t->count, 100);
  EXPECT_EQ(t->segments[99].a.x, 60.0f - 49.5f) << "the hundredth ball step";
  EXPECT_EQ(t->aimPoint.y, 0.6f) << "copied with every segment, kept or dropped";
  EXPECT_EQ(t->zoneTop, 3.5f);
  EXPECT_EQ(t->zoneBottom, 1.5f);
  Traxa_ResetTrail(3.9f, 1.8f);
  EXPECT_EQ(t->count, 0);
  EXPECT_EQ(t->zoneBottom, 1.8f);
}

TEST_F(TraxaTest, ResamplingPutsTheCrossingOnThePlateLineOrBuildsNothing) {
  const TraxaTrail* t = Traxa_GetTrail();
  // Never reaching the plate line; a single point; the first point already
  // over the plate: nothing to build, and nothing is drawn.
  for (int i = 0; i < 10; ++i) Add(30.0f - static_cast<f32>(i), 30.0f - static_cast<f32>(i));
  Traxa_BuildTrail();
  EXPECT_EQ(t->ready, 0u);
  Traxa_ResetTrail(3.5f, 1.5f);
  Add(0.5f, 0.5f);
  Traxa_BuildTrail();
  EXPECT_EQ(t->ready, 0u);
  Add(-1.0f, -1.0f);
  Traxa_BuildTrail();
  EXPECT_EQ(t->ready, 0u) << "the first point is already over the plate";

  // Twelve points 3 ft apart in x + y: 30.3, 27.3, ..., 0.3 -> the line is
  // crossed between points 9 and 10; the point with the crossing index
  // lands on x + y = 2.
  Traxa_ResetTrail(3.5f, 1.5f);
  for (int i = 0; i < 12; ++i) Add(15.0f - 1.5f * static_cast<f32>(i) + 0.3f, 15.0f - 1.5f * static_cast<f32>(i));
  Traxa_BuildTrail();
  ASSERT_EQ(t->ready, 1u);
  EXPECT_EQ(t->crossingIndex, 10);
  const Vec3& p = t->resampled[t->crossingIndex].a;
  EXPECT_NEAR(p.x + p.y, 2.0f, 1e-4f);
  EXPECT_EQ(t->resampled[0].a.x, t->segments[0].a.x) << "the first point stays";
  // Rail b is resampled like rail a.
  const Vec3& b = t->resampled[t->crossingIndex].b;
  EXPECT_NEAR(b.x / 0.1f + b.y / 0.2f, 2.0f, 1e-3f);
}

TEST_F(TraxaTest, CrossingOnARecordedPointReadsNoSegmentPastTheCount) {
  // Points 5 segments long, the last exactly on the plate line (k = 1):
  // the last resampled point is that segment alone. A longer trail
  // recorded before leaves its sixth segment, not a number, behind the
  // count: a read of it would carry into the resampled points.
  for (int i = 0; i < 6; ++i) Add(std::nanf(""), std::nanf(""), std::nanf(""));
  Traxa_ResetTrail(3.5f, 1.5f);
  for (int i = 0; i < 5; ++i) Add(9.0f - 2.0f * static_cast<f32>(i), 9.0f - 2.0f * static_cast<f32>(i));
  const TraxaTrail* t = Traxa_GetTrail();
  ASSERT_EQ(t->segments[4].a.x + t->segments[4].a.y, 2.0f);
  Traxa_BuildTrail();
  ASSERT_EQ(t->ready, 1u);
  EXPECT_EQ(t->crossingIndex, 4);
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(t->resampled[i].a.x, t->segments[i].a.x) << "point " << i;
    EXPECT_EQ(t->resampled[i].b.y, t->segments[i].b.y) << "point " << i;
  }
}

TEST_F(TraxaTest, TraxaIgnoresInputAtFirstAndLeavesThroughTwoSwipes) {
  for (int i = 0; i < 40; ++i) Add(40.0f - static_cast<f32>(i), 40.0f - static_cast<f32>(i));
  const i32 stepsBefore = gGame.stepCounter;
  gAppDirector.current = APPDIR_MODE_TRAXA;
  Traxa_EnterMode(APPDIR_MODE_TRAXA);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_TRAXA);
  EXPECT_EQ(Traxa_GetTrail()->ready, 1u);
  EXPECT_EQ(Traxa_GetModeState()->timer, -5.0f);
  // A button held down through the first updates does not end the view.
  int updates = 0;
  for (; updates < 6; ++updates) {
    PressButton(2, PAD_BUTTON_CROSS);
    Traxa_UpdateMode(0, APPDIR_MODE_TRAXA, 1.0f / 60.0f);
    ASSERT_EQ(Traxa_GetModeState()->exitPending, 0u) << "update " << updates;
  }
  ReleaseButtons();
  // Without input it times out once the timer passes 420.
  while (Traxa_GetModeState()->exitPending == 0 && updates < 1000) {
    Traxa_UpdateMode(0, APPDIR_MODE_TRAXA, 1.0f / 60.0f);
    ++updates;
  }
  EXPECT_EQ(updates, 427) << "timer -5 .. 421";
  EXPECT_EQ(gAppDirector.requested, APPDIR_MODE_SWIPE);
  EXPECT_EQ(gTransition.returnMode, APPDIR_MODE_TRAXA) << "the first swipe comes back to the view";
  EXPECT_EQ(gGame.stepCounter, stepsBefore + updates);
  // Back in the view with the exit pending: the second swipe, to GAME.
  gAppDirector.requested = 0;
  Traxa_EnterMode(APPDIR_MODE_TRAXA);
  Traxa_UpdateMode(0, APPDIR_MODE_TRAXA, 1.0f / 60.0f);
  EXPECT_EQ(Traxa_GetModeState()->exitPending, 0u);
  EXPECT_EQ(gAppDirector.requested, APPDIR_MODE_SWIPE);
  EXPECT_EQ(gTransition.returnMode, APPDIR_MODE_GAME);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_PITCH);
  EXPECT_EQ(gGame.stepCounter, stepsBefore + updates + 1);
}

TEST_F(TraxaTest, LastPitchButtonNineKeepsTheViewAndStartLeavesIt) {
  gAppDirector.current = APPDIR_MODE_LASTPITCH;
  Traxa_EnterMode(APPDIR_MODE_LASTPITCH);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_LAST_PITCH);
  // Start before the timer is above 0 does nothing.
  PressButton(0, PAD_BUTTON_START);
  Traxa_UpdateMode(0, APPDIR_MODE_LASTPITCH, 1.0f / 60.0f);
  EXPECT_EQ(gAppDirector.requested, 0);
  ReleaseButtons();
  for (int i = 0; i < 10; ++i) Traxa_UpdateMode(0, APPDIR_MODE_LASTPITCH, 1.0f / 60.0f);
  EXPECT_EQ(Traxa_GetModeState()->timer, 6.0f);
  // Button 9 sets the timer back (and draws the trail in again) ...
  PressButton(0, PAD_BUTTON_CROSS);
  Traxa_UpdateMode(0, APPDIR_MODE_LASTPITCH, 1.0f / 60.0f);
  EXPECT_EQ(Traxa_GetModeState()->timer, -4.0f);
  ReleaseButtons();
  // ... and a controller other than the pause menu's is not heard.
  for (int i = 0; i < 10; ++i) Traxa_UpdateMode(0, APPDIR_MODE_LASTPITCH, 1.0f / 60.0f);
  PressButton(1, PAD_BUTTON_START);
  Traxa_UpdateMode(0, APPDIR_MODE_LASTPITCH, 1.0f / 60.0f);
  EXPECT_EQ(gAppDirector.requested, 0);
  PressButton(0, PAD_BUTTON_START);
  Traxa_UpdateMode(0, APPDIR_MODE_LASTPITCH, 1.0f / 60.0f);
  EXPECT_EQ(gAppDirector.requested, APPDIR_MODE_GAME);
  Traxa_ExitMode(APPDIR_MODE_LASTPITCH);
  EXPECT_EQ(GameCam_GetMode(), GAMECAM_PITCH);
}

TEST_F(TraxaTest, LastPitchOrbitKeepsItsLimitsAndItsDeadZone) {
  gAppDirector.current = APPDIR_MODE_LASTPITCH;
  GameCam_SetMode(GAMECAM_LAST_PITCH);
  GameCam_Update();
  const f32 yaw0 = GameCam_GetYaw();
  // The screen up is steered by pad 1 (slot 0), the pause owner's.
  static FlashScreen screen;
  screen = FlashScreen{};
  screen.controllingPad = 1;
  Screen_SetCurrent(&screen);
  PadSlot* pad = Pad_GetSlot(0);
  // Inside the dead zone nothing turns; the view aims at the plate.
  pad->latched.analog[PAD_ANALOG_LX] = 0.05f;
  GameCam_Update();
  EXPECT_EQ(GameCam_GetYaw(), yaw0);
  EXPECT_EQ(GameCam_GetDistance(), 26.0f);
  f32 target[3];
  GameCam_GetTarget(target);
  EXPECT_EQ(target[2], 3.5f);
  EXPECT_NEAR(GameCam_GetViewAngle(), 23.0f * GAMECAM_DEG, 1e-6f);
  // A degree an update at full stick.
  pad->latched.analog[PAD_ANALOG_LX] = 1.0f;
  GameCam_Update();
  EXPECT_NEAR(GameCam_GetYaw(), yaw0 + GAMECAM_DEG, 1e-5f);
  pad->latched.analog[PAD_ANALOG_LX] = 0.0f;
  // Pitch within [-89.9, 5] degrees; distance within [12, 30] ft.
  struct Case {
    f32 stick;
    u32 button;
    f32 pitch, distance;
  };
  for (const Case& c : {Case{1.0f, PAD_BUTTON_R2, 5.0f, 30.0f}, Case{-1.0f, PAD_BUTTON_L2, -89.9f, 12.0f}}) {
    pad->latched.analog[PAD_ANALOG_LY] = c.stick;
    pad->latched.held[c.button] = 1;
    for (int i = 0; i < 200; ++i) GameCam_Update();
    pad->latched.held[c.button] = 0;
    EXPECT_NEAR(GameCam_GetPitch(), c.pitch * GAMECAM_DEG, 1e-5f);
    EXPECT_EQ(GameCam_GetDistance(), c.distance);
  }
  // Outside its own application mode the pad is not read.
  gAppDirector.current = APPDIR_MODE_GAME;
  pad->latched.held[PAD_BUTTON_R2] = 1;
  GameCam_Update();
  EXPECT_EQ(GameCam_GetDistance(), 12.0f);
  pad->latched.held[PAD_BUTTON_R2] = 0;
  Screen_SetCurrent(nullptr);
}

TEST_F(TraxaTest, TraxaViewTiltsDownAtAPlateEdgeOrTurnsTowardTheCrossing) {
  struct Case {
    f32 x, y;        // the crossing point
    f32 yaw, pitch;  // degrees after 20 s
  };
  // x - y = 1.1: near the edge at +1; 0.3: turns up to 225; -0.4: down to -135.
  for (const Case& c : {Case{1.55f, 0.45f, 45.0f, -89.0f}, Case{1.15f, 0.85f, 225.0f, -2.5f},
                        Case{0.8f, 1.2f, -135.0f, -2.5f}}) {
    Traxa_ResetTrail(3.5f, 1.5f);
    Add(30.0f, 30.0f);
    Add(c.x, c.y);
    Traxa_BuildTrail();
    ASSERT_EQ(Traxa_GetTrail()->ready, 1u);
    // Half-second updates: the mode's clock reads 0, 0.5, ... exactly.
    gGame.stepLength = 0.5f;
    GameCam_SetMode(GAMECAM_TRAXA);
    GameCam_Update();
    EXPECT_NEAR(GameCam_GetYaw(), 45.0f * GAMECAM_DEG, 1e-6f);
    EXPECT_EQ(GameCam_GetDistance(), 20.0f);
    // Still up to 2.5 s, then 1.5 degrees (or 0.75 down) an update.
    for (int i = 0; i < 5; ++i) GameCam_Update();
    EXPECT_NEAR(GameCam_GetYaw(), 45.0f * GAMECAM_DEG, 1e-6f);
    EXPECT_NEAR(GameCam_GetPitch(), -2.5f * GAMECAM_DEG, 1e-6f);
    GameCam_Update();
    GameCam_Update();
    const bool edge = c.pitch < -3.0f;
    EXPECT_NEAR(GameCam_GetPitch(), edge ? -4.0f * GAMECAM_DEG : -2.5f * GAMECAM_DEG, 1e-5f);
    for (int i = 0; i < 1200; ++i) GameCam_Update();
    EXPECT_NEAR(GameCam_GetYaw(), c.yaw * GAMECAM_DEG, 1e-4f) << c.x << ", " << c.y;
    EXPECT_NEAR(GameCam_GetPitch(), c.pitch * GAMECAM_DEG, 1e-4f) << c.x << ", " << c.y;
    // The eye stays on the orbit about the plate's target.
    f32 eye[3];
    GameCam_GetEye(eye);
    const f32 dx = eye[0] - 0.5f, dy = eye[1] - 0.5f, dz = eye[2] - 3.5f;
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), 20.0f, 1e-3f);
  }
}

}  // namespace
