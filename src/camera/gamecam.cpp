// The game camera: its state, the per-step update that runs the mode's
// behaviour and places the render camera, and the orbit mechanics the
// behaviours share.
#include <cmath>
#include <cstdio>

#include "anim/character.h"
#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "platform/kit/kit.h"
#include "play/baserunner.h"
#include "platform/testhooks.h"
#include "render/render.h"
#include "render/stadium.h"
#include "resource/rendercam.h"

// The pose is kept in two forms, the camera's eye and target and the orbit's yaw, pitch and
// distance. Code that writes eye or target directly leaves the orbit values stale until
// GameCam_SyncOrbit runs.
GameCamState gGameCam;

namespace {

constexpr Vec3 kInitEye = {-18.0f, -18.0f, 6.5f};
constexpr Vec3 kInitTarget = {42.0f, 42.0f, 5.5f};
constexpr f32 kInitViewAngle = 0.8726646f;  // 50 degrees
constexpr f32 kViewWindowX = 0.25f;
constexpr f32 kViewWindowY = 0.1875f;
constexpr i32 kFirstCameraSpotMarker = 8;   // spots 0-9 are ballpark markers 8-17
constexpr i32 kCameraSpots = 10;

f32 Clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The backstop distance b of the loaded ballpark's record (feet): the tilt
// acts on targets (b - 10) ft behind home plate. 0 without a record.
f32 BackstopDistance() {
  // A result of 0 fails the b > 10 test in GameCam_EaseOrbit, so without settings or a record
  // there is no backstop tilt.
  if (!gGame.settings) return 0.0f;
  const StadiumRecord* record = Stadium_GetRecord(gGame.settings->word[GAMESETTINGS_WORD_BALLPARK]);
  return record ? Stadium_GetCentreFieldDepth(record) : 0.0f;
}

// The render camera is placed only on a view that has a direction: an eye
// on its target or a line of sight straight up or down keeps its last
// placement (no view of the game is placed so).
int HasLineOfSight(const Camera& c) {
  const Vec3 d = Vec3_Sub(c.target, c.eye);
  // The horizontal length is compared squared, so the limit of 1e-8 stands for 0.0001 ft.
  return d.x * d.x + d.y * d.y > 1e-8f;
}

void PlaceRenderCamera() {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  // Returning here leaves the render camera as it was; gGameCam keeps its new pose, and the next
  // update tries again.
  if (!holder || !holder->camera || !HasLineOfSight(gGameCam.camera)) return;
  const Camera& c = gGameCam.camera;
  RenderCameraView view{};
  view.eye[0] = c.eye.x;
  view.eye[1] = c.eye.y;
  view.eye[2] = c.eye.z;
  view.target[0] = c.target.x;
  view.target[1] = c.target.y;
  view.target[2] = c.target.z;
  view.fov = c.viewAngle;
  view.nearClip = c.nearClip;
  view.farClip = c.farClip;
  Resource_ApplyCameraView(holder->camera, &view);
}

// Called once per GameCam_Update. A behaviour may change the mode while it runs; the new mode's
// behaviour then first runs on the next update.
void RunBehaviour(i32 mode) {
  switch (mode) {
    case GAMECAM_PITCH: GameCam_UpdatePitch(); break;
    case GAMECAM_BATTED_BALL: GameCam_UpdateBattedBall(); break;
    case GAMECAM_HOME_RUN: GameCam_UpdateHomeRun(); break;
    case GAMECAM_GROUND_BALL: GameCam_UpdateGroundBall(); break;
    case GAMECAM_FIELDING: GameCam_UpdateFielding(); break;
    case GAMECAM_THROW: GameCam_UpdateThrow(); break;
    case GAMECAM_BALL_ARRIVAL: GameCam_UpdateBallArrival(); break;
    case GAMECAM_PLAY_AT_FIRST: GameCam_UpdatePlayAtFirst(); break;
    case GAMECAM_CATCHER_PLAY: GameCam_UpdateCatcherPlay(); break;
    case GAMECAM_STEAL: GameCam_UpdateSteal(); break;
    case GAMECAM_PICKOFF: GameCam_UpdatePickoff(); break;
    case GAMECAM_PLAY_OVER: GameCam_UpdatePlayOver(); break;
    case GAMECAM_FIELDER_LOW:
    case GAMECAM_FIELDER_HIGH: GameCam_UpdateFielderView(); break;
    case GAMECAM_SUBJECT_FOLLOW:
    case GAMECAM_SUBJECT_RUN_A:
    case GAMECAM_SUBJECT_RUN_B:
    case GAMECAM_SUBJECT_LOOK:
    case GAMECAM_SUBJECT_PULLBACK:
    case GAMECAM_SUBJECT_ZOOM: GameCam_SubjectUpdate(); break;
    case GAMECAM_LAST_PITCH: GameCam_UpdateLastPitch(); break;
    case GAMECAM_TRAXA: GameCam_UpdateTraxa(); break;
    case GAMECAM_REPLAY_FREE: GameCam_UpdateReplayFree(); break;
    case GAMECAM_CUTSCENE: GameCam_UpdateCutscene(); break;
    case GAMECAM_STUDIO_TOUR: GameCam_UpdateStudioTour(); break;
    case GAMECAM_SHOWCASE: GameCam_UpdateShowcase(); break;
    case GAMECAM_REPLAY_SCRIPT: GameCam_UpdateReplayScript(); break;
    default:
      // 0 and 8 run nothing.
      break;
  }
}

}  // namespace

// ---- Set-up, mode and update ----

void GameCam_Init(f32 nearClip, f32 farClip) {
  gGameCam = GameCamState{};
  Camera_Init(&gGameCam.camera, kInitEye, kInitTarget, 0.0f, kInitViewAngle, nearClip, farClip);
  if (RenderCameraHolder* holder = Render_GetCameraHolder(0); holder && holder->camera) {
    Kit_CameraSetNearClip(holder->camera, nearClip * RENDERCAM_FEET_TO_KIT);
    Kit_CameraSetFarClip(holder->camera, farClip * RENDERCAM_FEET_TO_KIT);
    Kit_CameraSetViewWindow(holder->camera, kViewWindowX, kViewWindowY);
  }
  gGameCam.mode = GAMECAM_NONE;
  gGameCam.subject = nullptr;
  // Must follow Camera_Init, because the orbit is derived from the eye and target set there: the
  // offset (60, 60, -1) gives a yaw of 45 degrees, a pitch of about -0.7 degrees and a distance of
  // about 84.9 ft.
  GameCam_SyncOrbit();
  GameCam_ResetBroadcast();
  GameCam_ResetSubject();
}

void GameCam_SetMode(i32 mode) {
  // Only a real change is logged, but the time below restarts even when the same mode is set
  // again.
  if (static_cast<u8>(mode) != gGameCam.mode) {
    char line[64];
    std::snprintf(line, sizeof line, "camera step=%d mode=%d", static_cast<int>(gGame.stepCounter), static_cast<int>(mode));
    Host_TestGameLogLine(line);
  }
  gGameCam.mode = static_cast<u8>(mode);
  // -1 marks a mode that has not had its first update. GameCam_Update turns it into 0, so a
  // behaviour can test timeInMode == 0 for its first run.
  gGameCam.timeInMode = -1.0f;
}

void GameCam_SwitchMode(i32 mode, int snap) {
  GameCam_SetMode(mode);
  // Snap is only raised here: passing 0 leaves a snap that is already pending in place.
  if (snap) gGameCam.snap = 1;
}

void GameCam_Update() {
  // Any negative time counts as not started. If a behaviour sets a mode during its own update, the
  // step length is still added to the -1 (a step of 1/60 gives about -0.98), and this line brings
  // it back to 0 for the new mode's first run.
  if (gGameCam.timeInMode < 0.0f) gGameCam.timeInMode = 0.0f;
  RunBehaviour(gGameCam.mode);
  // Snap lasts through the first update of a mode. It is cleared after the behaviour has used it
  // and before the time advances; a mode set inside the behaviour has time -1 here, so its snap
  // survives to the next update.
  if (gGameCam.timeInMode == 0.0f) gGameCam.snap = 0;
  gGameCam.timeInMode += gGame.stepLength;
  PlaceRenderCamera();
}

// Shows the current pose without running a behaviour or advancing the time in the mode.
void GameCam_ApplyToRender() {
  gGameCam.camera.dirty = 1;
  Camera_UpdateView(&gGameCam.camera);
  PlaceRenderCamera();
  gGameCam.camera.dirty = 0;
}

// ---- Queries ----

Camera* GameCam_GetCamera() { return &gGameCam.camera; }
void GameCam_GetEye(f32 out[3]) {
  out[0] = gGameCam.camera.eye.x;
  out[1] = gGameCam.camera.eye.y;
  out[2] = gGameCam.camera.eye.z;
}
void GameCam_GetTarget(f32 out[3]) {
  out[0] = gGameCam.camera.target.x;
  out[1] = gGameCam.camera.target.y;
  out[2] = gGameCam.camera.target.z;
}
f32 GameCam_GetViewAngle() { return gGameCam.camera.viewAngle; }
f32 GameCam_GetYaw() { return gGameCam.yaw; }
f32 GameCam_GetPitch() { return gGameCam.pitch; }
f32 GameCam_GetDistance() { return gGameCam.distance; }
// The mode is stored as an unsigned byte and read back signed, so a stored 255 is returned as -1.
i32 GameCam_GetMode() { return static_cast<i8>(gGameCam.mode); }
f32 GameCam_GetTimeInMode() { return gGameCam.timeInMode; }

// ---- Orbit mechanics ----

void GameCam_SyncOrbit() {
  // The inverse of GameCam_PlaceEyeFromOrbit. With the eye on the target all three values become
  // 0.
  const Vec3 d = Vec3_Sub(gGameCam.camera.target, gGameCam.camera.eye);
  const f32 horizontal = std::sqrt(d.x * d.x + d.y * d.y);
  gGameCam.yaw = std::atan2(d.y, d.x);
  gGameCam.pitch = std::atan2(d.z, horizontal);
  gGameCam.distance = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
}

void GameCam_PlaceEyeFromOrbit() {
  const f32 cy = std::cos(gGameCam.yaw), sy = std::sin(gGameCam.yaw);
  const f32 cp = std::cos(gGameCam.pitch), sp = std::sin(gGameCam.pitch);
  // The unit vector from eye to target. A negative pitch looks down and so puts the eye above the
  // target: -15 degrees at 60 ft places it about 15.5 ft higher and 58 ft back.
  const Vec3 along = {cy * cp, sy * cp, sp};
  gGameCam.camera.eye = Vec3_Sub(gGameCam.camera.target, Vec3_Scale(along, gGameCam.distance));
}

void GameCam_EaseOrbit(f32 pitchGoal, f32 distanceGoal, f32 yawRate, f32 pitchRate, f32 distanceRate) {
  // The rates are the fractions of the remaining gap closed per call, so 1 lands on the goals at
  // once.
  if (gGameCam.snap) yawRate = pitchRate = distanceRate = 1.0f;
  const Vec3& t = gGameCam.camera.target;
  const Vec3& p = GAMECAM_DIAGONAL_POINT;

  // The look-from point slides up the diagonal as the target moves out.
  const f32 s = Clamp(0.3f * 0.7071f * ((t.x - p.x) + (t.y - p.y)), 0.0f, 100.0f);
  // s is 0.3 of the target's distance along the diagonal from p. A target 200 ft out gives s = 60
  // and adds about 42.4 ft to x and y; one behind p gives 0, and s stops growing at 100.
  gGameCam.lookFrom = Vec3{p.x + 0.7071f * s, p.y + 0.7071f * s, 0.0f};

  // Backstop tilt: a target far behind the plate is looked down on.
  const f32 b = BackstopDistance();
  // The test also keeps the divisor b - 10 positive.
  if (b > 10.0f) {
    // Squaring makes the tilt start gently. With b = 60 and a target 25 ft behind the plate, u is
    // 0.5, then 0.25, and a pitch goal of -15 degrees becomes -33.5.
    f32 u = Clamp(-0.7071f * (t.x + t.y) / (b - 10.0f), 0.0f, 1.0f);
    u = u * u;
    const f32 g = pitchGoal + u * (-89.0f * GAMECAM_DEG - pitchGoal);
    // The tilt may only lower the view. When it does, the pitch closes at least half its gap per
    // call, however slow the caller's rate.
    if (g < pitchGoal) {
      pitchGoal = g;
      if (pitchRate < 0.5f) pitchRate = 0.5f;
    }
  }

  const f32 yawGoal = std::atan2(t.y - gGameCam.lookFrom.y, t.x - gGameCam.lookFrom.x);

  // The offset toward a batted ball's side of the field, kept across
  // updates and decaying while the ball is played.
  if (gGameCam.mode == GAMECAM_PITCH) {
    gGameCam.yawOffset = 0.0f;
  } else if (gGameCam.mode == GAMECAM_BATTED_BALL && gGameCam.timeInMode == 0.0f &&
             gBall.launchHeading > -45.0f * GAMECAM_DEG && gBall.launchHeading < 135.0f * GAMECAM_DEG) {
    // Taken once, on the mode's first update, as the angle from the 45-degree diagonal: a heading
    // of 30 gives -15 degrees, and 80 gives 35, held to 30.
    gGameCam.yawOffset = Clamp(gBall.launchHeading - 45.0f * GAMECAM_DEG, -30.0f * GAMECAM_DEG, 30.0f * GAMECAM_DEG);
  } else {
    const u8 ps = gGame.playState;
    // The decay is per call, not per second: at 0.99 an offset of 30 degrees is down to about 16
    // after 60 calls. In other play states it stays as it is.
    if (ps == 17 || ps == 18 || ps == 22)
      gGameCam.yawOffset *= 0.99f;
    else if (ps == 23)
      gGameCam.yawOffset *= 0.97f;
  }

  // The offset is added to the goal, not to the yaw itself, so the view eases toward it at
  // yawRate.
  gGameCam.yaw += yawRate * (yawGoal + gGameCam.yawOffset - gGameCam.yaw);
  gGameCam.pitch += pitchRate * (pitchGoal - gGameCam.pitch);
  gGameCam.distance += distanceRate * (distanceGoal - gGameCam.distance);
  GameCam_PlaceEyeFromOrbit();
}

f32 GameCam_FollowDistance() {
  const f32 dx = gBall.position.x - GAMECAM_DIAGONAL_POINT.x;
  const f32 dy = gBall.position.y - GAMECAM_DIAGONAL_POINT.y;
  const f32 h = std::sqrt(dx * dx + dy * dy);
  // 60 ft up to 100 ft from the diagonal point, 90 ft from 400 ft on, and linear between: a ball
  // 250 ft out gives 75.
  return 60.0f + 30.0f * Clamp((h - 100.0f) / 300.0f, 0.0f, 1.0f);
}

void GameCam_FollowPoint(const Vec3& goal, f32 maxSpeed, f32 acceleration, f32 orbitRate) {
  // The target moves first, because GameCam_EaseOrbit derives the yaw goal and the eye from it.
  GameCam_ApproachPoint(&gGameCam.camera.target, goal, &gGameCam.approachSpeed, acceleration, maxSpeed);
  GameCam_EaseOrbit(-15.0f * GAMECAM_DEG, GameCam_FollowDistance(), orbitRate, orbitRate, orbitRate);
}

void GameCam_ApproachPoint(Vec3* point, const Vec3& goal, f32* speed, f32 acceleration, f32 maxSpeed) {
  if (gGameCam.snap) {
    *point = goal;
    *speed = 0.0f;
    return;
  }
  const Vec3 d = Vec3_Sub(goal, *point);
  const f32 remaining = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
  // Speeds are feet per call, and the caller's *speed carries the build-up from one call to the
  // next.
  f32 step = *speed + acceleration;
  if (step > maxSpeed) step = maxSpeed;
  // Cutting the last step to what remains lands exactly on the goal. With speed 1, acceleration
  // 0.5, limit 1.2 and 0.7 ft left, the step goes 1.5, 1.2, 0.7, and 0.7 is stored as the speed.
  if (remaining < step) step = remaining;
  // Skipped on the goal, where the division would be by zero; the stored speed is then 0.
  if (remaining > 0.0f) *point = Vec3_Add(*point, Vec3_Scale(d, step / remaining));
  *speed = step;
}

void GameCam_MoveToward(Vec3* point, const Vec3& goal, f32 fraction, f32 maxStep) {
  // Covers a fraction of the gap, capped at maxStep: 0.1 of 50 ft is 5 ft, cut to 2 with a maxStep
  // of 2. Unlike GameCam_ApproachPoint it ignores snap and keeps no speed.
  Vec3 step = Vec3_Scale(Vec3_Sub(goal, *point), fraction);
  const f32 length = std::sqrt(step.x * step.x + step.y * step.y + step.z * step.z);
  if (length > maxStep && length > 0.0f) step = Vec3_Scale(step, maxStep / length);
  *point = Vec3_Add(*point, step);
}

void GameCam_SwingVector(const Vec3& pivot, Vec3* point, const Vec3& goal, f32 t) {
  const Vec3 up = {0.0f, 0.0f, 1.0f};
  Vec3 from = Vec3_Sub(*point, pivot);
  Vec3 to = Vec3_Sub(goal, pivot);
  // Direction and length are blended separately, so the point swings around the pivot instead of
  // cutting straight across. Lengths of 10 and 30 at t = 0.25 give 15.
  const f32 l1 = Vec3_Length(from);
  const f32 l2 = Vec3_Length(to);
  Vec3_Normalize(&from);
  Vec3_Normalize(&to);
  Mat4 m0, m1;
  Mat4_LookRotation(&m0, from, up);
  Mat4_LookRotation(&m1, to, up);
  Quat q0, q1, q;
  Quat_FromMat4(&q0, m0);
  Quat_FromMat4(&q1, m1);
  Quat_Slerp(&q, q0, q1, t);
  Mat4 m;
  Mat4_FromQuatTranslation(&m, q, Vec3{0.0f, 0.0f, 0.0f});
  // The line of sight of a look rotation is its third column.
  Vec3 dir = {m.m[2], m.m[6], m.m[10]};
  Vec3_Normalize(&dir);
  *point = Vec3_Add(pivot, Vec3_Scale(dir, l1 + t * (l2 - l1)));
}

void GameCam_SwingTo(Vec3* eye, Vec3* target, const Vec3& eyeGoal, const Vec3& targetGoal, f32 t) {
  // The order matters: the eye swings about the final target, then the target swings about the
  // eye's new place. At t = 1 both arrive at their goals.
  GameCam_SwingVector(targetGoal, eye, eyeGoal, t);
  GameCam_SwingVector(*eye, target, targetGoal, t);
}

void GameCam_SetZoomAt100(f32 degrees, f32 distance) {
  // The angle shrinks as the distance grows, holding a subject at about the same size: 40 degrees
  // at 100 ft becomes 20 at 200 ft. The distance must not be 0.
  gGameCam.camera.viewAngle = degrees * (MATH_PI / 180.0f) * 100.0f / distance;
}

f32 GameCam_EaseInOut(f32 t) {
  // Two parabolas that meet at 0.5: 0.25 gives 0.125 and 0.75 gives 0.875. t is not clamped, so
  // callers must keep it within 0 to 1.
  if (t <= 0.5f) return 2.0f * t * t;
  const f32 u = 1.0f - t;
  return 1.0f - 2.0f * u * u;
}

void GameCam_EyeFromCameraSpot(i32 spot, Vec3* out) {
  if (spot < 0 || spot >= kCameraSpots) spot = 0;
  const f32* p = Stadium_GetMarkerPosition(kFirstCameraSpotMarker + spot);
  *out = p ? Vec3{p[0], p[1], p[2]} : Vec3{0.0f, 0.0f, 0.0f};
  // Applied after the marker lookup, so these two coordinates hold even when the marker has no
  // position.
  if (spot == 3) out->x = 90.0f;
  if (spot == 4) out->y = 90.0f;
}

// Showing and hiding act on the drawing only: the hidden catcher still
// takes the pitch and fields a ball that gets away.
Vec3 GameCam_BasePoint(i32 base) {
  if (base < 0 || base > 4) base = 0;
  return Vec3{kBaseRunnerBasePoints[base][0], kBaseRunnerBasePoints[base][1], 0.0f};
}

void GameCam_ShowCatcherAndUmpire(int shown) {
  // Either character may be absent, and each is then skipped on its own.
  if (CharBody* catcher = Player_GetCharacter(FieldSlot_GetPlayer(1))) catcher->cameraHidden = shown ? 0 : 1;
  if (CharBody* umpire = Ump_GetCharacter(0)) umpire->cameraHidden = shown ? 0 : 1;
}
