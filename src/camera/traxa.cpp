// The last pitch shown again without replaying the play: the trail the
// pitched ball records, the last-pitch view (a user-steered orbit about
// home plate) and the Traxa view (an automatic strike-zone view with the
// trail drawn through the zone), with their game-camera behaviours.
#include <cmath>

#include "camera/camera.h"
#include "camera/gamecam_local.h"
#include "camera/replay_view.h"
#include "core/appdir.h"
#include "frontend/frontend.h"
#include "frontend/screen_pads.h"
#include "frontend/shell.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "input/pad.h"
#include "render/render.h"
#include "render/scene.h"
#include "sound/sfx.h"
#include "sound/sound.h"

namespace {

TraxaTrail sTrail;
TraxaModeState sMode;

constexpr i32 kLastPitchMenu = 1682;  // "LastPitch_Menu"
constexpr i32 kTraxaMenu = 1834;      // "3DTraxa_Menu"
constexpr f32 kTimerStart = -5.0f;
constexpr f32 kTraxaTimeOut = 420.0f;  // updates
constexpr int kControllers = 4;

constexpr Vec3 kPlateTarget = {0.5f, 0.5f, 3.5f};
constexpr f32 kViewAngleDegrees = 23.0f;

// The last-pitch orbit, kept from update to update (radians, feet).
struct LastPitchOrbit {
  f32 yaw;
  f32 pitch;
  f32 distance;
};
LastPitchOrbit sOrbit;

constexpr f32 kStickDeadZone = 0.05f;
constexpr f32 kLastPitchPitchMin = -89.9f * GAMECAM_DEG;
constexpr f32 kLastPitchPitchMax = 5.0f * GAMECAM_DEG;
constexpr f32 kLastPitchDistance = 26.0f;
constexpr f32 kLastPitchDistanceMin = 12.0f;
constexpr f32 kLastPitchDistanceMax = 30.0f;
constexpr f32 kLastPitchDistanceStep = 0.25f;

constexpr f32 kTraxaSettle = 2.5f;  // s before the view starts to move
constexpr f32 kTraxaPitchFloor = -89.0f * GAMECAM_DEG;
constexpr f32 kTraxaPitchStep = 0.75f * GAMECAM_DEG;
constexpr f32 kTraxaYawStep = 1.5f * GAMECAM_DEG;
constexpr f32 kTraxaYawHigh = 225.0f * GAMECAM_DEG;
constexpr f32 kTraxaYawLow = -135.0f * GAMECAM_DEG;
constexpr f32 kPlateEdgeBand = 0.2f;  // ft of x - y about the plate's edges at +-1

f32 StickValue(const PadSlot& pad, int axis) {
  const f32 v = pad.latched.analog[axis];
  return std::fabs(v) <= kStickDeadZone ? 0.0f : v;
}

void AdvanceGameClock(f32 dt) {
  gGame.stepCounter += 1;
  gGame.clock += dt;
}

// The exit test of the step: LASTPITCH on the pause menu's controller
// while no dialog is open; TRAXA on any controller once the first updates
// are past, or by itself after its time.
bool ExitAsked(u8 mode) {
  if (mode == APPDIR_MODE_LASTPITCH) {
    if (!DMV_IsNoDialogOpen()) return false;
    const PadSlot* pad = Pad_GetSlot(HUD_GetPauseController());
    if (!pad) return false;
    if (pad->latched.pressed[PAD_BUTTON_CROSS]) sMode.timer = kTimerStart;
    return pad->latched.pressed[PAD_BUTTON_START] && sMode.timer > 0.0f;
  }
  if (sMode.timer <= 0.0f) return false;
  for (int slot = 0; slot < kControllers; ++slot)
    if (Pad_AnyButtonPressed(slot)) return true;
  return sMode.timer > kTraxaTimeOut;
}

}  // namespace

// ---- The trail ----

TraxaTrail* Traxa_GetTrail() { return &sTrail; }
TraxaModeState* Traxa_GetModeState() { return &sMode; }

void Traxa_ResetTrail(f32 zoneTop, f32 zoneBottom) {
  sTrail.zoneTop = zoneTop;
  sTrail.zoneBottom = zoneBottom;
  sTrail.count = 0;
}

void Traxa_AddTrailSegment(const f32 a[3], const f32 b[3]) {
  if (sTrail.count < TRAXA_TRAIL_SEGMENTS) {
    TraxaSegment& s = sTrail.segments[sTrail.count];
    s.a = Vec3{a[0], a[1], a[2]};
    s.b = Vec3{b[0], b[1], b[2]};
    sTrail.count += 1;
  }
  if (FieldingTeam) {
    const f32* aim = FieldingTeam->pitchAimPoint;
    sTrail.aimPoint = Vec3{aim[0], aim[1], aim[2]};
  }
}

void Traxa_BuildTrail() {
  TraxaTrail& t = sTrail;
  t.ready = 0;
  const i32 count = t.count < TRAXA_TRAIL_SEGMENTS ? t.count : TRAXA_TRAIL_SEGMENTS;
  if (count <= 0) return;
  // The first segment on the plate side of the line, and where between it
  // and the one before the line is crossed (in segments).
  i32 s = 1;
  while (s < count && t.segments[s].a.x + t.segments[s].a.y > TRAXA_PLATE_LINE) ++s;
  if (s >= count) return;
  t.crossingIndex = s;
  const f32 p = t.segments[s - 1].a.x + t.segments[s - 1].a.y;
  const f32 q = t.segments[s].a.x + t.segments[s].a.y;
  // The segment before lies short of the line (p > 2 >= q), so p - q > 0;
  // when it already lies on the plate side the crossing cannot be after
  // the first point and nothing is built.
  if (p <= TRAXA_PLATE_LINE) return;
  const f32 c = static_cast<f32>(s - 1) + (p - TRAXA_PLATE_LINE) / (p - q);
  if (!(c > 0.0f)) return;
  // Point i reads segments n and n + 1 at u = i c / s; u stays below the
  // last segment while k < 1, and at k = 1 the last point falls exactly
  // on a recorded one (f = 0), which is taken alone.
  const f32 k = c / static_cast<f32>(s);
  for (i32 i = 0; i < count; ++i) {
    const f32 u = static_cast<f32>(i) * k;
    i32 n = static_cast<i32>(std::floor(u));
    if (n > count - 1) n = count - 1;
    const f32 f = u - static_cast<f32>(n);
    if (f <= 0.0f || n + 1 >= count) {
      t.resampled[i] = t.segments[n];
    } else {
      t.resampled[i].a = Vec3_Lerp(t.segments[n].a, t.segments[n + 1].a, f);
      t.resampled[i].b = Vec3_Lerp(t.segments[n].b, t.segments[n + 1].b, f);
    }
  }
  t.ready = 1;
}

// ---- The application modes ----

void Traxa_EnterMode(u8 mode) {
  Game_SetLastModeWord(mode);
  if (mode == APPDIR_MODE_LASTPITCH) {
    GameCam_SetMode(GAMECAM_LAST_PITCH);
    Screen_GotoMenu(nullptr, kLastPitchMenu);
  } else {
    GameCam_SetMode(GAMECAM_TRAXA);
    Screen_GotoMenu(nullptr, kTraxaMenu);
  }
  sMode.timer = kTimerStart;
  Traxa_BuildTrail();
}

int Traxa_UpdateMode(u32, u8 mode, f32 dt) {
  HUD_SetSavedMode(AppDir_GetMode(&gAppDirector));
  if (mode == APPDIR_MODE_TRAXA && sMode.exitPending) {
    // Back from the swipe into this mode: the second swipe, back to GAME.
    sMode.exitPending = 0;
    Swipe_Start(APPDIR_MODE_GAME, 0.0f);
    Traxa_ExitMode(mode);
    Swipe_Update();
    Audio_Update(dt);
    Audio_ResetEventClock();
    AdvanceGameClock(dt);
    return 1;
  }
  Swipe_Update();
  GameCam_Update();
  const bool exit = ExitAsked(mode);
  AnimTex_UpdateAll();
  HUD_Update(mode, dt);
  if (exit) {
    HUD_ClosePauseMenu();
    if (mode == APPDIR_MODE_TRAXA) {
      sMode.exitPending = 1;
      Swipe_Start(APPDIR_MODE_TRAXA, 0.0f);
    } else {
      AppDir_RequestMode(&gAppDirector, APPDIR_MODE_GAME);
    }
  }
  sMode.timer += 1.0f;
  AdvanceGameClock(dt);
  return 1;
}

void Traxa_ExitMode(u8) { GameCam_SetMode(GAMECAM_PITCH); }

// ---- Game-camera modes 22 and 23 ----

void GameCam_UpdateLastPitch() {
  if (gGameCam.timeInMode == 0.0f) {
    GameCam_BattingView();
    GameCam_SyncOrbit();
    sOrbit = LastPitchOrbit{gGameCam.yaw, gGameCam.pitch, kLastPitchDistance};
    return;
  }
  const i32 controller = Screen_GetControllingPad(nullptr) - 1;
  const PadSlot* pad = Pad_GetSlot(controller);
  if (pad && AppDir_GetMode(&gAppDirector) == APPDIR_MODE_LASTPITCH && DMV_IsNoDialogOpen()) {
    sOrbit.yaw += StickValue(*pad, PAD_ANALOG_LX) * GAMECAM_DEG;
    sOrbit.pitch += StickValue(*pad, PAD_ANALOG_LY) * GAMECAM_DEG;
    if (sOrbit.pitch < kLastPitchPitchMin) sOrbit.pitch = kLastPitchPitchMin;
    if (sOrbit.pitch > kLastPitchPitchMax) sOrbit.pitch = kLastPitchPitchMax;
    if (pad->latched.held[PAD_BUTTON_L2]) {
      sOrbit.distance -= kLastPitchDistanceStep;
      if (sOrbit.distance < kLastPitchDistanceMin) sOrbit.distance = kLastPitchDistanceMin;
    }
    if (pad->latched.held[PAD_BUTTON_R2]) {
      sOrbit.distance += kLastPitchDistanceStep;
      if (sOrbit.distance > kLastPitchDistanceMax) sOrbit.distance = kLastPitchDistanceMax;
    }
  }
  Camera* camera = &gGameCam.camera;
  Camera_Set(camera, camera->eye, kPlateTarget, 0.0f, kViewAngleDegrees * GAMECAM_DEG);
  gGameCam.yaw = sOrbit.yaw;
  gGameCam.pitch = sOrbit.pitch;
  gGameCam.distance = sOrbit.distance;
  GameCam_PlaceEyeFromOrbit();
}

void GameCam_UpdateTraxa() {
  if (gGameCam.timeInMode == 0.0f) {
    Camera* camera = &gGameCam.camera;
    Camera_Set(camera, camera->eye, kPlateTarget, 0.0f, kViewAngleDegrees * GAMECAM_DEG);
    gGameCam.yaw = 45.0f * GAMECAM_DEG;
    gGameCam.pitch = -2.5f * GAMECAM_DEG;
    gGameCam.distance = 20.0f;
  } else if (gGameCam.timeInMode > kTraxaSettle) {
    // Where the pitch crossed the plate decides the move: near an edge of
    // the plate the view tilts down onto it, otherwise it turns toward the
    // side the pitch crossed on.
    i32 index = sTrail.crossingIndex;
    if (index < 0 || index >= TRAXA_TRAIL_SEGMENTS) index = 0;
    const Vec3& a = sTrail.segments[index].a;
    const f32 d = a.x - a.y;
    if (std::fabs(d - 1.0f) < kPlateEdgeBand || std::fabs(d + 1.0f) < kPlateEdgeBand) {
      gGameCam.pitch -= kTraxaPitchStep;
      if (gGameCam.pitch < kTraxaPitchFloor) gGameCam.pitch = kTraxaPitchFloor;
    } else if (a.x > a.y) {
      gGameCam.yaw += kTraxaYawStep;
      if (gGameCam.yaw > kTraxaYawHigh) gGameCam.yaw = kTraxaYawHigh;
    } else {
      gGameCam.yaw -= kTraxaYawStep;
      if (gGameCam.yaw < kTraxaYawLow) gGameCam.yaw = kTraxaYawLow;
    }
  }
  GameCam_PlaceEyeFromOrbit();
}
