// The game camera's views outside live play: the instant replay's free
// camera steered by the controlling pad (24), the cut-scene camera (25),
// the fly-through of the front end's studio scene (26), the achievement
// screens' turn toward one of six showcase points (27) and the action
// replay's scripted camera (28).
//
// Units: feet, radians (tables in degrees: GAMECAM_DEG); one update is one
// step. The views' own state below lives for the program's run and is never
// saved; GameCam_Init leaves it alone, so the studio tour goes on where it
// stood when the front end comes back to it.
#include <cmath>

#include "anim/character.h"
#include "camera/cutscene.h"
#include "camera/gamecam_local.h"
#include "camera/replay_camera.h"
#include "frontend/frontend.h"
#include "frontend/screen_pads.h"
#include "game/ball.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "input/pad.h"
#include "render/stadium.h"
#include "screens/trophy.h"

namespace {

constexpr i32 kGameModeZivAzuz = 3;  // the settings' game mode word

f32 Clamp(f32 v, f32 lo, f32 hi) { return v < lo ? lo : (v > hi ? hi : v); }
f32 FlatDistanceSquared(const Vec3& a, const Vec3& b) {
  const f32 dx = a.x - b.x, dy = a.y - b.y;
  return dx * dx + dy * dy;
}

Camera& Cam() { return gGameCam.camera; }

// ---- The free replay camera (mode 24) ----

// Its own copy of the view, carried from update to update; the recorded
// camera of the instant replay does not touch it.
struct FreeCamera {
  Vec3 eye;
  Vec3 target;
  f32 yaw;
  f32 pitch;
  f32 distance;
  f32 targetHeight;
  f32 viewAngle;
};
FreeCamera sFree{};
GameCamLock sLock{};

constexpr Vec3 kFreeStartTarget = {4.5f, 4.5f, 3.5f};
constexpr f32 kFreeStartYaw = -130.0f * GAMECAM_DEG;
constexpr f32 kFreeStartPitch = -2.0f * GAMECAM_DEG;
constexpr f32 kFreeStartDistance = 100.0f;
constexpr f32 kFreeStartViewAngle = 35.0f * GAMECAM_DEG;
constexpr f32 kFreeStartHeight = 3.5f;

constexpr f32 kPitchLimit = 89.9f * GAMECAM_DEG;
constexpr f32 kMinDistance = 12.0f;
constexpr f32 kMaxDistance = 100.0f;
constexpr f32 kMinViewAngle = 6.0f * GAMECAM_DEG;
constexpr f32 kMaxViewAngle = 60.0f * GAMECAM_DEG;
constexpr f32 kZoomIn = 0.98f;
constexpr f32 kZoomOut = 1.0204082f;

constexpr f32 kLockReach = 4.0f;      // ft: a free target locks onto what comes this near
constexpr f32 kLockLetGo = 6.0f;      // ft: a releasing lock is cleared this far away
constexpr f32 kLockArrived = 0.001f;  // squared ft: the locking target has arrived
constexpr f32 kLockStartBlend = 0.1f;
constexpr f32 kLockBlendStep = 0.05f;

constexpr f32 kTargetRadius = 1.5f;  // the target's sphere against the walls, and its push
constexpr f32 kTargetPush = 1.53f;
constexpr f32 kEyeRadius = 5.0f;
constexpr f32 kEyePush = 5.03f;
constexpr int kMaxPushes = 5;

void ClearLock() { sLock = GameCamLock{}; }

// The locked object's place; false when the lock holds nothing (or its
// figure is no longer the one in its field slot).
bool LockedObject(Vec3* at) {
  if (sLock.kind == GAMECAM_LOCK_BALL) {
    *at = gBall.position;
    return true;
  }
  if (sLock.kind != GAMECAM_LOCK_PLAYER || !sLock.body) return false;
  if (Player_GetCharacter(FieldSlot_GetPlayer(sLock.slot)) != sLock.body) return false;
  *at = Vec3{sLock.body->position[0], sLock.body->position[1], sLock.body->position[2]};
  return true;
}

bool ZivAzuz() { return gGame.settings && gGame.settings->word[GAMESETTINGS_WORD_GAME_MODE] == kGameModeZivAzuz; }

// The first field-slot player within reach of the target (in Ziv Azuz
// only a drawn figure), else the ball within reach.
void TryLock(const Vec3& target) {
  const bool drawnOnly = ZivAzuz();
  for (i32 slot = 0; slot < FIELDSLOT_COUNT; ++slot) {
    CharBody* body = Player_GetCharacter(FieldSlot_GetPlayer(slot));
    if (!body || (drawnOnly && !body->drawThisFrame)) continue;
    const Vec3 at = {body->position[0], body->position[1], body->position[2]};
    if (FlatDistanceSquared(at, target) < kLockReach * kLockReach) {
      sLock = GameCamLock{body, slot, GAMECAM_LOCK_PLAYER, GAMECAM_LOCK_LOCKING, kLockStartBlend};
      return;
    }
  }
  if (FlatDistanceSquared(gBall.position, target) < kLockReach * kLockReach)
    sLock = GameCamLock{nullptr, -1, GAMECAM_LOCK_BALL, GAMECAM_LOCK_LOCKING, kLockStartBlend};
}

// One sphere query of the ballpark's collision world (ground and walls
// count, camera blockers and ballpark objects do not): the kept touch's
// distance over the radius, and its normal. False when nothing is touched.
bool TouchWall(const Vec3& centre, f32 radius, u8 kind, f32* distance, Vec3* normal) {
  StadiumQuery q;
  Stadium_InitCollisionQuery(&q, kind, 1, 0, 1);
  const f32 c[3] = {centre.x, centre.y, centre.z};
  Stadium_QuerySphere(c, &q, radius);
  if (!(q.best < 1.0f && q.best > -1.0f)) return false;
  *distance = q.best;
  *normal = Vec3{q.normal[0], q.normal[1], q.normal[2]};
  return true;
}

// Pushes a point out of the walls: at most five sideways pushes off the
// farthest touch of its sphere, then one push off the nearest touch. -> 1
// when it moved.
int PushOutOfWalls(Vec3* p, f32 radius, f32 sidewaysPush) {
  int pushed = 0;
  f32 d = 0.0f;
  Vec3 n{};
  for (int i = 0; i < kMaxPushes && TouchWall(*p, radius, 1, &d, &n); ++i) {
    p->x += sidewaysPush * n.x * (1.0f - d);
    p->y += sidewaysPush * n.y * (1.0f - d);
    pushed = 1;
  }
  if (TouchWall(*p, radius, 0, &d, &n)) {
    *p = Vec3_Add(*p, Vec3_Scale(n, radius * (1.0f - d)));
    pushed = 1;
  }
  return pushed;
}

// The controlling pad's latched input; without one nothing is pressed.
const PadInput& SteeringPad() {
  static const PadInput kNone{};
  const PadSlot* slot = Pad_GetSlot(Screen_GetControllingPad(nullptr) - 1);
  return slot ? slot->latched : kNone;
}

void StartFreeCamera() {
  sFree.target = kFreeStartTarget;
  sFree.yaw = kFreeStartYaw;
  sFree.pitch = kFreeStartPitch;
  sFree.distance = kFreeStartDistance;
  sFree.viewAngle = kFreeStartViewAngle;
  sFree.targetHeight = kFreeStartHeight;
  ClearLock();
  Camera_Set(&Cam(), Cam().eye, sFree.target, 0.0f, sFree.viewAngle);
  gGameCam.yaw = sFree.yaw;
  gGameCam.pitch = sFree.pitch;
  gGameCam.distance = sFree.distance;
  GameCam_PlaceEyeFromOrbit();
  sFree.eye = Cam().eye;
}

// The pad steers the saved view: the lock-on, the target's move, the
// orbit, the zoom and the view angle; then the target leaves the walls.
void SteerFreeCamera(const PadInput& pad) {
  const f32 a = pad.held[PAD_BUTTON_DOWN] ? 1.0f : (pad.held[PAD_BUTTON_UP] ? -1.0f : 0.0f);
  const f32 c = pad.held[PAD_BUTTON_RIGHT] ? 1.0f : (pad.held[PAD_BUTTON_LEFT] ? -1.0f : 0.0f);
  GameCam_UpdateReplayLock(sFree.target, c, a);

  Vec3 object{};
  const bool held = LockedObject(&object);
  if (held && sLock.state == GAMECAM_LOCK_LOCKING) {
    sFree.target.x += sLock.blend * (object.x - sFree.target.x);
    sFree.target.y += sLock.blend * (object.y - sFree.target.y);
    sLock.blend = std::fmin(sLock.blend + kLockBlendStep, 1.0f);
  } else if (held && (sLock.state == GAMECAM_LOCK_LOCKED || sLock.state == GAMECAM_LOCK_IDLE)) {
    sFree.target.x = object.x;
    sFree.target.y = object.y;
  } else {
    // 1 ft an update backward or forward (a), right or left (c).
    const f32 fx = std::cos(sFree.yaw), fy = std::sin(sFree.yaw);
    sFree.target.x += -a * fx + c * fy;
    sFree.target.y += -a * fy - c * fx;
    sFree.target.z = sFree.targetHeight;
  }

  sFree.yaw += pad.analog[PAD_ANALOG_LX] * GAMECAM_DEG;
  const f32 pitch = Clamp(sFree.pitch + pad.analog[PAD_ANALOG_LY] * GAMECAM_DEG, -kPitchLimit, kPitchLimit);
  sFree.pitch = std::fmin(pitch, 0.0f);  // never above level
  if (pad.held[PAD_BUTTON_L2]) sFree.distance *= kZoomIn;
  if (pad.held[PAD_BUTTON_R2]) sFree.distance *= kZoomOut;
  sFree.distance = Clamp(sFree.distance, kMinDistance, kMaxDistance);
  if (pad.analog[PAD_ANALOG_RY] > 0.5f)
    sFree.viewAngle *= kZoomIn;
  else if (pad.analog[PAD_ANALOG_RY] < -0.5f)
    sFree.viewAngle *= kZoomOut;
  sFree.viewAngle = Clamp(sFree.viewAngle, kMinViewAngle, kMaxViewAngle);

  if (PushOutOfWalls(&sFree.target, kTargetRadius, kTargetPush) && sLock.kind == GAMECAM_LOCK_BALL &&
      (sLock.state == GAMECAM_LOCK_LOCKED || sLock.state == GAMECAM_LOCK_IDLE))
    sLock.state = GAMECAM_LOCK_RELEASING;
}

// ---- The studio tour (mode 26) ----

// Key frames: n = -k marks the first key of tour k; a positive n is the
// updates taken from the previous key to this one; 0 ends the table.
struct TourKey {
  i32 n;
  Vec3 eye;
  Vec3 target;
  f32 viewAngle;  // degrees
};
constexpr TourKey kTour[] = {
    {-1, {-35.84f, -32.48f, 7.91f}, {-0.28f, 9.5f, 7.22f}, 53.35f},
    {240, {-17.94f, -33.17f, 7.18f}, {-0.28f, 9.5f, 7.22f}, 53.35f},
    {480, {-0.03f, -33.86f, 6.44f}, {-0.28f, 9.5f, 8.48f}, 53.35f},
    {-2, {13.31f, -30.48f, 8.84f}, {-1.61f, 11.58f, 9.62f}, 56.59f},
    {240, {13.31f, -30.48f, 7.26f}, {-1.61f, 11.58f, 8.9f}, 56.59f},
    {-3, {0.0f, -57.87f, 4.0f}, {0.0f, -2.08f, 10.0f}, 43.27f},
    {240, {0.0f, -57.87f, 4.0f}, {0.0f, -2.08f, 10.0f}, 41.3f},
    {-4, {-25.58f, -16.87f, 8.0f}, {-2.54f, 9.6f, 8.0f}, 62.18f},
    {240, {-0.03f, -33.86f, 6.44f}, {-0.28f, 9.5f, 8.48f}, 62.18f},
    {-5, {-0.13f, -33.86f, 6.44f}, {-0.28f, 9.5f, 8.48f}, 53.35f},
    {200, {-19.6f, -33.21f, 6.86f}, {-0.28f, 9.5f, 7.23f}, 53.0f},
    {160, {-26.65f, -32.83f, 7.54f}, {-0.28f, 9.5f, 7.22f}, 53.35f},
    {-6, {25.85f, -44.0f, 9.0f}, {4.51f, 11.4f, 8.05f}, 46.6f},
    {240, {17.34f, -44.0f, 9.0f}, {-4.02f, 11.4f, 8.05f}, 46.6f},
    {-7, {-44.25f, -33.08f, 20.59f}, {-0.43f, 9.71f, 11.68f}, 46.6f},
    {180, {-9.78f, -50.0f, 14.45f}, {-0.43f, 9.71f, 11.68f}, 46.6f},
    {180, {24.87f, -46.76f, 8.28f}, {-0.43f, 9.71f, 11.68f}, 46.6f},
    {-8, {0.0f, -99.11f, 20.0f}, {0.0f, 9.1f, 10.0f}, 33.55f},
    {240, {0.0f, -99.11f, 22.0f}, {0.0f, 9.1f, 12.0f}, 33.55f},
    {0, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 0.0f},
};
constexpr i32 kTourKeys = static_cast<i32>(sizeof kTour / sizeof kTour[0]);
constexpr i32 kTours = 8;

struct StudioTour {
  i32 tour;     // 1-8; 0 before the first
  i32 key;      // the current key's index in kTour
  i32 counter;  // updates into the segment toward the next key
  int newTour;  // the next update starts the following tour
};
constexpr StudioTour kTourAtStart = {0, 0, 0, 1};
StudioTour sTour = kTourAtStart;

i32 FirstKeyOfTour(i32 tour) {
  for (i32 i = 0; i < kTourKeys; ++i)
    if (kTour[i].n == -tour) return i;
  return 0;
}

// ---- The showcase (mode 27) ----

constexpr Vec3 kShowcaseEye = {0.0f, 0.0f, 5.5f};
constexpr i32 kShowcasePoints = 6;
constexpr Vec3 kShowcasePoint[kShowcasePoints] = {
    {6.82f, -11.45f, 5.5f}, {-6.96f, -11.59f, 5.5f}, {-13.65f, 0.0f, 5.5f},
    {-6.17f, 11.22f, 5.5f}, {6.62f, 11.68f, 5.5f},   {13.23f, 0.0f, 5.5f},
};
constexpr f32 kShowcaseViewAngle = 1.396263f;  // 80 degrees
constexpr f32 kShowcaseBlendStep = 1.0f / 30.0f;

// The selected point and the turn toward it. The program starts on point
// 0 at rest, so the first showcase turns from there.
struct Showcase {
  i32 selected;
  Vec3 current;
  Vec3 previous;
  f32 blend;  // 1 at a new selection, down to 0 over 30 updates
};
Showcase sShowcase = {0, kShowcasePoint[0], kShowcasePoint[0], 0.0f};

}  // namespace

// ---- Mode 24: the instant replay's free camera ----

GameCamLock* GameCam_GetReplayLock() { return &sLock; }

void GameCam_UpdateReplayLock(const Vec3& target, f32 c, f32 a) {
  const bool noInput = std::fabs(c) < 0.01f && std::fabs(a) < 0.01f;
  Vec3 object{};
  if (sLock.state != GAMECAM_LOCK_FREE && !LockedObject(&object)) {
    ClearLock();  // the locked figure left its slot
    return;
  }
  switch (sLock.state) {
    case GAMECAM_LOCK_FREE:
      TryLock(target);
      break;
    case GAMECAM_LOCK_LOCKING:
      if (FlatDistanceSquared(object, target) < kLockArrived || sLock.blend >= 1.0f) sLock.state = GAMECAM_LOCK_LOCKED;
      break;
    case GAMECAM_LOCK_LOCKED:
      if (noInput) sLock.state = GAMECAM_LOCK_IDLE;
      break;
    case GAMECAM_LOCK_IDLE:
      if (!noInput) sLock.state = GAMECAM_LOCK_RELEASING;
      break;
    case GAMECAM_LOCK_RELEASING:
      if (FlatDistanceSquared(object, target) > kLockLetGo * kLockLetGo) ClearLock();
      break;
    default:
      ClearLock();
      break;
  }
}

void GameCam_UpdateReplayFree() {
  if (gGameCam.timeInMode == 0.0f) {
    StartFreeCamera();
    return;
  }
  const bool recorded = Replay_IsRecordedCameraOn() != 0;
  Vec3 target = sFree.target;
  f32 yaw = sFree.yaw, pitch = sFree.pitch, distance = sFree.distance, viewAngle = sFree.viewAngle;
  if (recorded) {
    Replay_GetRecordedCamera(&target, &yaw, &pitch, &distance, &viewAngle);
  } else if (DMV_IsNoDialogOpen()) {
    SteerFreeCamera(SteeringPad());
    target = sFree.target;
    yaw = sFree.yaw;
    pitch = sFree.pitch;
    distance = sFree.distance;
    viewAngle = sFree.viewAngle;
  }

  Camera_Set(&Cam(), Cam().eye, target, 0.0f, viewAngle);
  gGameCam.yaw = yaw;
  gGameCam.pitch = pitch;
  gGameCam.distance = distance;
  GameCam_PlaceEyeFromOrbit();
  if (recorded) return;

  // The eye leaves the walls too; the orbit follows it, no farther out
  // than 100 ft.
  PushOutOfWalls(&Cam().eye, kEyeRadius, kEyePush);
  GameCam_SyncOrbit();
  if (gGameCam.distance > kMaxDistance) gGameCam.distance = kMaxDistance;
  GameCam_PlaceEyeFromOrbit();
  sFree.eye = Cam().eye;
  sFree.yaw = gGameCam.yaw;
  sFree.pitch = gGameCam.pitch;
  sFree.distance = gGameCam.distance;
}

// ---- Mode 25: the cut-scene camera ----

void GameCam_UpdateCutscene() {
  i32 spot = 0;
  Vec3 target{};
  f32 viewAngle = 0.0f;
  Cutscene_GetCamera(&spot, &target, &viewAngle);
  GameCam_EyeFromCameraSpot(spot, &Cam().eye);
  Cam().target = target;
  Cam().viewAngle = viewAngle;
  GameCam_SyncOrbit();
  // In First Person Mode the subject seen in the scene is whole and drawn.
  if (gGame.options && GameOptions_GetWord(gGame.options, GAMEOPTIONS_FIRST_PERSON) != 0) {
    if (CharBody* body = Player_GetCharacter(gGameCam.subject)) {
      body->opacity = 255;
      body->firstPerson = 0;
    }
  }
}

// ---- Mode 26: the studio tour ----

void GameCam_RestartStudioTour() { sTour = kTourAtStart; }

void GameCam_UpdateStudioTour() {
  if (sTour.newTour) {
    sTour.tour = sTour.tour % kTours + 1;
    sTour.key = FirstKeyOfTour(sTour.tour);
    sTour.counter = 0;
    sTour.newTour = 0;
  }
  const TourKey& from = kTour[sTour.key];
  const TourKey& to = kTour[sTour.key + 1];  // a tour's first key always has a next one
  const f32 t = static_cast<f32>(sTour.counter) / static_cast<f32>(to.n);
  Cam().eye = Vec3_Add(from.eye, Vec3_Scale(Vec3_Sub(to.eye, from.eye), t));
  Cam().target = Vec3_Add(from.target, Vec3_Scale(Vec3_Sub(to.target, from.target), t));
  Cam().viewAngle = (from.viewAngle + (to.viewAngle - from.viewAngle) * t) * GAMECAM_DEG;
  if (sTour.counter == to.n) {
    sTour.key += 1;
    sTour.counter = 1;
    if (kTour[sTour.key + 1].n <= 0) sTour.newTour = 1;  // that was the tour's last key
  } else {
    sTour.counter += 1;
  }
  GameCam_SyncOrbit();
}

// ---- Mode 27: the showcase ----

const Vec3* GameCam_GetPresetBase() { return &kShowcaseEye; }

const Vec3* GameCam_GetPresetPoint(i32 index) {
  return index >= 0 && index < kShowcasePoints ? &kShowcasePoint[index] : nullptr;
}

int GameCam_IsPresetMoving() { return sShowcase.blend > 0.0f ? 1 : 0; }

void GameCam_UpdateShowcase() {
  const i32 k = TrophyRoom_GetShelf();
  // A shelf outside the six points keeps the last selection.
  if (k >= 0 && k < kShowcasePoints && k != sShowcase.selected) {
    sShowcase.selected = k;
    sShowcase.blend = 1.0f;
    sShowcase.previous = sShowcase.current;
  }
  sShowcase.current = kShowcasePoint[sShowcase.selected];
  if (sShowcase.blend > 0.0f) {
    Cam().target = Vec3_Add(sShowcase.current, Vec3_Scale(Vec3_Sub(sShowcase.previous, sShowcase.current), sShowcase.blend));
    sShowcase.blend -= kShowcaseBlendStep;
  } else {
    sShowcase.blend = 0.0f;
    Cam().target = sShowcase.current;
  }
  Cam().eye = kShowcaseEye;
  Cam().viewAngle = kShowcaseViewAngle;
  GameCam_SyncOrbit();
}

// ---- Mode 28: the action replay's scripted camera ----

void GameCam_UpdateReplayScript() {
  ActionReplay_ComputeCamera(&Cam().eye, &Cam().target, &Cam().viewAngle);
  GameCam_SyncOrbit();
}
