// The ball, its shadow and the on-field markers: every draw is a world draw
// skin of the shared list placed and drawn inside the frame's batch. Each
// marker is skipped silently when its conditions fail or its sphere is out
// of the scene camera's view.
#include "render/ballpass.h"

#include <cmath>

#include "anim/character.h"
#include "camera/camera.h"
#include "camera/replay_view.h"
#include "core/appdir.h"
#include "game/ball.h"
#include "game/control.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "league/playerrecord.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "play/roles.h"
#include "render/databody.h"
#include "render/drawskin.h"
#include "render/lights.h"
#include "render/render.h"
#include "render/stadium.h"
#include "resource/rendercam.h"

namespace {

constexpr f32 kRadiansPerDegree = 0.017453292f;

// Colours are red, green, blue and alpha bytes. FielderCircle blends yellow towards blue and then
// towards red; ReplayMarkers_Draw uses plain yellow.
constexpr u8 kYellow[4] = {255, 200, 45, 255};
constexpr u8 kBlue[4] = {0, 0, 255, 255};
constexpr u8 kRed[4] = {255, 0, 0, 255};

// Kept between pictures; nothing resets them between games.
struct MarkerState {
  // The last ball fielder that was not -1. It lets the circle stay on that player while it fades
  // after nobody is on the ball; -1 means none has been seen yet.
  i32 rememberedFielder = -1;
  f32 spinAngle = 0.0f;  // radians
  Vec3 target{};         // the catch marker's landing target
};
MarkerState sMarkers;

u8 Mode() { return AppDir_GetMode(&gAppDirector); }

// The views that show the pitch trace instead of the scene's figures.
bool InTraxaView() {
  // The swipe and pause modes count by the mode they were entered from, so the trace stays up
  // through them instead of giving way to the ball.
  const u8 mode = Mode();
  const u8 previous = AppDir_GetPreviousMode(&gAppDirector);
  return mode == APPDIR_MODE_LASTPITCH || mode == APPDIR_MODE_TRAXA ||
         (mode == APPDIR_MODE_SWIPE && previous == APPDIR_MODE_TRAXA) ||
         (mode == APPDIR_MODE_PAUSE && previous == APPDIR_MODE_LASTPITCH);
}

bool ReplayPlaying() { return ActionReplay_IsPlaying() != 0; }

// In the scene camera's view; with no camera everything counts as seen.
bool InView(const Vec3& centre, f32 radius) {
  RenderCameraHolder* holder = Render_GetCameraHolder(0);
  if (!holder || !holder->camera) return true;
  const f32 c[3] = {centre.x, centre.y, centre.z};
  return Resource_SphereCulledByCamera(c, holder->camera, radius) == 0;
}

DrawSkin* Skin(i32 slot) { return DataBody_GetDrawSkin(slot); }

// Places a rigid world draw skin and draws it through the push buffer.
void DrawRigid(i32 slot, const Vec3& position, const Vec3& rotation, f32 scale) {
  DrawSkin* skin = Skin(slot);
  if (!skin) return;
  DrawSkin_SetRotationVec(skin, rotation);
  DrawSkin_PlaceAndRender(skin, position, scale, scale, scale);
}

// Like DrawRigid but with no rotation and a scale for each axis, so a marker can be stretched in
// height alone.
void DrawAt(i32 slot, const Vec3& position, f32 sx, f32 sy, f32 sz) {
  DrawSkin* skin = Skin(slot);
  if (!skin) return;
  DrawSkin_SetRotation(skin, 0.0f, 0.0f, 0.0f);
  DrawSkin_PlaceAndRender(skin, position, sx, sy, sz);
}

// Nothing here puts the earlier blend factors back, so code that needs others must set them
// itself.
void SetBlendOver() {
  Kit_RenderStateSet(KIT_RS_DEST_BLEND, 6);
  Kit_RenderStateSet(KIT_RS_SRC_BLEND, 5);
}

const TeamControl* ControlOf(const GameTeam* team) { return team ? team->control : nullptr; }
// A missing team or control record reads as 1. The markers here that belong to one side ask for 0
// or refuse 1, so a side that does not exist gets none of them.
i32 ControlByte(const GameTeam* team) {
  const TeamControl* c = ControlOf(team);
  return c ? TeamControl_GetControl(c) : 1;
}
// A missing control record reads as 0, which leaves the view unmirrored and the batting circle
// hidden.
u8 ControlU8(const GameTeam* team, u32 offset) {
  const TeamControl* c = ControlOf(team);
  return c ? c->bytes[offset] : 0;
}
// Reads a little-endian word of the control record; 0 when there is none, which callers take as
// the option being off.
i32 ControlWord(const GameTeam* team, u32 offset) {
  const TeamControl* c = ControlOf(team);
  return c ? static_cast<i32>(ReadLE32(c->bytes + offset)) : 0;
}
// The batting side's camera byte: 6 is the view from behind the catcher
// turned round, which mirrors the batter's markers.
bool MirroredView() { return ControlU8(BattingTeam, TEAMCONTROL_BATTING_CAMERA) == 6; }

// "First Person Mode": the options' presentation word 73.
i32 FirstPersonWord() { return gGame.options ? GameOptions_GetWord(gGame.options, GAMEOPTIONS_FIRST_PERSON) : 0; }

PlayerBatter* BatterRole() {
  Player* p = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  return p ? p->batter : nullptr;
}

bool BallHeld(const Ball* ball) { return ball->state == BALL_STATE_HELD; }

// A held ball has no shadow. Otherwise the shadow grows with the same distance scale as the ball,
// so the two stay in proportion.
void ShadowUnderBall(const Ball* ball) {
  if (!BallHeld(ball)) BallShadow_Draw(ball->position, 3, 1.5f * BallPass_GetScale(ball));
}

// The negated test also sends NaN to 0, so the cast below sees just values it can hold. Fractions
// are cut off: 127.5 gives 127.
u8 ToByte(f32 v) {
  if (!(v > 0.0f)) return 0;
  if (v >= 255.0f) return 255;
  return static_cast<u8>(v);
}

void PitchCursor() {
  if (Mode() != APPDIR_MODE_GAME) return;
  const u8 state = gGame.playState;
  const f32* point = nullptr;
  TeamControlState* fielding = FieldingTeam ? Team_GetControlState(FieldingTeam) : nullptr;
  if (!fielding) return;
  // The fielding side's cursor follows the live aim target and wins when both sides qualify. The
  // batting side's preview uses the latched target instead, and appears during the delivery alone.
  if (ControlByte(FieldingTeam) == 0 && ControlWord(FieldingTeam, TEAMCONTROL_PITCH_CURSOR) != 0 &&
      ((state == PLAYSTATE_PITCHER_SET && gGame.timeInState > 0.24f) || state == PLAYSTATE_DELIVERY)) {
    point = fielding->aimTarget;
  } else if (ControlByte(BattingTeam) == 0 && ControlWord(BattingTeam, TEAMCONTROL_PITCH_PREVIEW) != 0 &&
             state == PLAYSTATE_DELIVERY) {
    point = fielding->aimTargetLatched;
  }
  if (!point) return;
  if (FirstPersonWord() != 0 && ControlByte(FieldingTeam) == 0 && FieldingTeam->cursorHidden != 0) return;
  // The small shift in x and y changes sign with the mirrored view, so the cursor moves the same
  // way as seen from either side.
  const f32 d = MirroredView() ? 0.05f : -0.05f;
  SetBlendOver();
  DrawAt(DRAWSKIN_SLOT_PITCH_CURSOR, Vec3{point[0] + d, point[1] + d, point[2]}, 1.0f, 1.0f, 1.0f);
}

void FielderCircle() {
  if (HUD_IsGamePaused() || !FieldingTeam || ControlByte(FieldingTeam) == 1) return;
  const i32 cameraMode = GameCam_GetMode();
  if (cameraMode == 14 || cameraMode == 15) return;
  const u8 state = gGame.playState;
  if (state != PLAYSTATE_BALL_IN_FLIGHT && state != PLAYSTATE_LANDED_FAIR && state != PLAYSTATE_BALL_HELD &&
      state != PLAYSTATE_THROW && state != PLAYSTATE_BALL_LOOSE)
    return;
  const i32 fielder = gPlayState.ballFielder;
  // Stored before the tests below, so the player is known once the ball fielder goes back to -1.
  if (fielder != -1) sMarkers.rememberedFielder = fielder;
  const f32 fade = FieldingTeam->circleFade > 0.0f ? FieldingTeam->circleFade : 0.0f;
  // With nobody on the ball, or during a throw, the circle lives on just while circleFade is above
  // 0 and some fielder is remembered. Past this line the remembered index is therefore a real
  // slot, not -1.
  if ((fielder == -1 || state == PLAYSTATE_THROW) && !(fade > 0.0f && sMarkers.rememberedFielder != -1)) return;
  // Right after a throw is caught the circle waits until the held state has lasted 0.09, when the
  // catch flag is set.
  if (state == PLAYSTATE_BALL_HELD && gGame.timeInState < 0.09f && gGame.previousPlayState == PLAYSTATE_THROW &&
      gPlayState.catchFlag)
    return;
  Player* player = FieldSlot_GetPlayer(sMarkers.rememberedFielder);
  const CharBody* body = player ? player->character : nullptr;
  if (!body) return;
  const Vec3 position{body->position[0], body->position[1], body->position[2] + 0.1f};
  const f32 size = 6.0f + 2.0f * fade;

  const bool noneOnBall = fielder == -1;
  const f32 t = FieldingTeam->circleBlend;
  f32 c[4];
  // Two blends run in turn: yellow to blue by circleBlend, then that result to red by circleFade.
  // With a blend of 0.5 and no fade the colour is 127, 100, 150. At a fade of 1 it is pure red
  // whatever the first blend gave.
  for (int i = 0; i < 4; ++i) c[i] = kYellow[i];
  if (t > 0.0f) {
    for (int i = 0; i < 3; ++i) c[i] = kYellow[i] + t * (kBlue[i] - kYellow[i]);
    c[3] = noneOnBall ? 255.0f * t : 255.0f;
  }
  if (fade > 0.0f) {
    for (int i = 0; i < 3; ++i) c[i] = c[i] + fade * (kRed[i] - c[i]);
    // With nobody on the ball the circle turns transparent as the fade runs down: a fade of 0.25
    // gives an alpha of 63. With a fielder on the ball it stays opaque.
    c[3] = noneOnBall ? 255.0f * fade : 255.0f;
  }
  const u8 colour[4] = {ToByte(c[0]), ToByte(c[1]), ToByte(c[2]), ToByte(c[3])};
  DrawSkin* skin = Skin(DRAWSKIN_SLOT_FIELDER_CIRCLE);
  if (skin) {
    Clump_MakeFlatColoured(skin->clump);
    Clump_SetMaterialColour(skin->clump, colour);
  }
  // Turns 2 degrees a call, up to 12 at a fade of 1. The step is per call and not per second, and
  // it comes before the skin and view tests, so the spin goes on while the circle is out of view.
  sMarkers.spinAngle += (2.0f + 10.0f * fade) * kRadiansPerDegree;
  if (!skin) return;
  DrawSkin_SetRotation(skin, 0.0f, 0.0f, sMarkers.spinAngle);
  if (InView(position, 5.0f)) DrawSkin_PlaceAndRender(skin, position, size, size, size);
}

f32 GroundUnder(const Vec3& p, u8* surface) {
  const f32 xy[2] = {p.x, p.y};
  return Stadium_GetGroundHeight(xy, surface);
}

// Puts an upright circle on the wall where the ball will meet it or pass over it, leaning on the
// predicted ball events and a ray cast against the stadium wall.
void WallMarker() {
  const BallEvent& landing = gBallEvents[BALL_EVENT_LANDING];
  const BallEvent& homeRun = gBallEvents[BALL_EVENT_HOME_RUN];
  const BallEvent& wall = gBallEvents[BALL_EVENT_WALL];
  const BallEvent* contact = nullptr;
  // Takes the earlier of the wall and home-run events. On equal samples the home run is taken.
  if (wall.state != BALL_EVENT_EMPTY && (homeRun.state == BALL_EVENT_EMPTY || wall.sample < homeRun.sample))
    contact = &wall;
  else if (homeRun.state != BALL_EVENT_EMPTY)
    contact = &homeRun;
  if (!contact) return;
  // A ball that lands before it gets there has no wall marker.
  if (landing.state != BALL_EVENT_EMPTY && landing.sample < contact->sample) return;
  const Vec3& c = contact->point;
  const f32 h = std::atan2(c.y, c.x);
  const f32 ch = std::cos(h), sh = std::sin(h);
  // The ray starts 10 short of the contact, on the line from home plate, so a wall right at the
  // contact is hit at a distance of about 10. A hit at 10.5 or more means the contact is not at
  // that wall.
  const f32 start[3] = {c.x - 10.0f * ch, c.y - 10.0f * sh, 0.0f};
  StadiumWallHit hit{};
  Stadium_CastWallRay(start, &hit, h);
  if (hit.distance >= 10.5f) return;
  // A contact higher than both 12 and the wall's top clears the wall. At 12 or lower the marker is
  // kept whatever the top is.
  if (c.z > 12.0f && c.z > hit.top) return;
  // Stands 0.1 in front of the wall so that the circle does not sink into it.
  Vec3 marker{start[0] + (hit.distance - 0.1f) * ch, start[1] + (hit.distance - 0.1f) * sh, 0.0f};
  // The path's slope between the contact's sample and the one before.
  Vec3 a, b;
  Ball_GetPathSample(&a, contact->sample - 1);
  Ball_GetPathSample(&b, contact->sample);
  const f32 dxy = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
  const f32 dz = b.z - a.z;
  const f32 contactFlat = std::sqrt(c.x * c.x + c.y * c.y);
  const f32 markerFlat = std::sqrt(marker.x * marker.x + marker.y * marker.y);
  // Moves the height along the path's slope to the marker's distance. With a contact at height 10,
  // a slope of -0.5 and the marker 0.1 nearer home, the height is 10.05. A path with no horizontal
  // movement keeps the contact's height, which avoids dividing by zero.
  marker.z = dxy > 0.0f ? c.z - (dz / dxy) * (contactFlat - markerFlat) : c.z;
  if (marker.z < 4.0f || !InView(marker, 5.0f)) return;
  const f32 normalHeading = std::atan2(hit.normal[1], hit.normal[0]);
  // The quarter turn stands the flat circle upright and the heading turns it to the wall's normal.
  // It is the same skin that CatchMarker_Draw lays on the ground.
  DrawRigid(DRAWSKIN_SLOT_CATCH_CIRCLE, marker, Vec3{0.0f, 90.0f * kRadiansPerDegree, normalHeading}, 5.0f);
}

}  // namespace

i32 FieldMarkers_GetRememberedFielder() { return sMarkers.rememberedFielder; }
f32 FieldMarkers_GetSpinAngle() { return sMarkers.spinAngle; }
// Updated just while the catch marker is shown, so between plays it still holds the last target.
Vec3 CatchMarker_GetTarget() { return sMarkers.target; }
void FieldMarkers_ResetState() { sMarkers = MarkerState{}; }

// Changes the geometry itself, so the effect outlasts the draw. Calling it again gives the same
// flags, and a null clump is accepted.
void Clump_MakeFlatColoured(KitClump* clump) {
  const int n = clump ? Kit_ClumpCountAtomics(clump) : 0;
  for (int i = 0; i < n; ++i) {
    KitGeometry* g = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(clump, i));
    if (!g) continue;
    // Our scene layer textures a geometry through its materials only, so
    // "untextured" has no flag of its own here; lighting goes off when the
    // geometry has normals to light.
    u32 flags = Kit_GeometryGetFlags(g);
    if (flags & KIT_GEOMETRY_NORMALS) flags &= ~KIT_GEOMETRY_LIT;
    Kit_GeometrySetFlags(g, flags | KIT_GEOMETRY_MODULATE);
  }
}

// The colour stays in the clump's materials after the draw, so whoever shares the clump must set
// its own colour first.
void Clump_SetMaterialColour(KitClump* clump, const u8 rgba[4]) {
  const int n = clump ? Kit_ClumpCountAtomics(clump) : 0;
  for (int i = 0; i < n; ++i) {
    KitGeometry* g = Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(clump, i));
    const int m = g ? Kit_GeometryGetNumMaterials(g) : 0;
    for (int k = 0; k < m; ++k) Kit_MaterialSetColor(Kit_GeometryGetMaterial(g, k), rgba[0], rgba[1], rgba[2], rgba[3]);
  }
}

// Enlarges a distant ball so that it stays visible. At a distance of 250 the scale is 2.5, and it
// stops growing at 3 from a distance of 300. A held ball gets half the extra, here 1.75. During a
// replay there is no extra and the result is 1.
f32 BallPass_GetScale(const Ball* ball) {
  f32 eye[3];
  GameCam_GetEye(eye);
  const f32 dx = ball->position.x - eye[0], dy = ball->position.y - eye[1], dz = ball->position.z - eye[2];
  const f32 d = std::sqrt(dx * dx + dy * dy + dz * dz);
  f32 s = 1.0f;
  if (!ReplayPlaying()) {
    if (d > 100.0f) s += 0.01f * (d - 100.0f);
    if (s > 3.0f) s = 3.0f;
    if (BallHeld(ball)) s = 0.5f * (1.0f + s);
  }
  const f32 angle = GameCam_GetViewAngle();
  f32 extra = s - 1.0f;
  // The extra shrinks as the view narrows, since zooming in already enlarges the ball. At 25
  // degrees it is kept whole, at 12.5 degrees it is halved, and at 5 degrees or less it is
  // dropped.
  extra = angle > 5.0f * kRadiansPerDegree ? extra * (angle / (25.0f * kRadiansPerDegree)) : 0.0f;
  return 1.0f + extra;
}

void BallPass_Draw(Ball* ball, i32 pass) {
  if (InTraxaView()) {
    PitchTrail_Draw(pass);
    return;
  }
  // Pass 1 matters just to the pitch trace; the ordinary ball is drawn in the other pass, so it
  // does not appear twice.
  if (pass == 1 || !ball) return;
  // A held ball is hidden along with its holder, or it would hang in the air without a player.
  if (BallHeld(ball)) {
    const CharBody* body = ball->holder ? ball->holder->character : nullptr;
    if (!body || !body->active || !body->visible) return;
  }
  const f32 scale = BallPass_GetScale(ball);
  // Must leave before the light set is switched, because the player lights are selected again at
  // the end.
  if (!InView(ball->position, 0.5f)) return;
  Light_SelectLightSet(&gLightRig, LIGHTSET_OBJECTS);
  const Vec3 rotation{ball->displayAngles[0], ball->displayAngles[1], ball->displayAngles[2]};
  DrawRigid(DRAWSKIN_SLOT_BALL, ball->position, rotation, scale);
  Light_SelectLightSet(&gLightRig, LIGHTSET_PLAYERS);
}

void BallShadow_Draw(const Vec3& position, i32 copies, f32 scale) {
  // Uses the ground below the ball, not the ball's height, and lifts the shadow 0.06 clear of the
  // surface.
  const Vec3 point{position.x, position.y, GroundUnder(position, nullptr) + 0.06f};
  if (!InView(point, 0.5f)) return;
  f32 eye[3], target[3];
  GameCam_GetEye(eye);
  GameCam_GetTarget(target);
  const f32 heading = std::atan2(target[1] - eye[1], target[0] - eye[0]);
  DrawSkin* skin = Skin(DRAWSKIN_SLOT_BALL_SHADOW);
  if (!skin) return;
  // Turns the shadow with the camera's horizontal heading, so it keeps the same attitude to the
  // viewer. The copies below are all drawn at this one point.
  DrawSkin_SetRotation(skin, -75.0f * kRadiansPerDegree, 0.0f, heading - 90.0f * kRadiansPerDegree);
  for (i32 i = 0; i < copies; ++i) DrawSkin_PlaceAndRender(skin, point, scale, scale, scale);
}

// Called once for each pass: pass 0 draws the balls, pass 1 the zone marks and the strike zone.
// The shadows are drawn in both.
void PitchTrail_Draw(i32 pass) {
  const TraxaTrail* trail = Traxa_GetTrail();
  if (!trail) return;
  // The resampled trail once it is built; a pitch that never reached the
  // plate has none, and nothing of it is drawn.
  const i32 count = !trail->ready ? 0 : trail->count < TRAXA_TRAIL_SEGMENTS ? trail->count : TRAXA_TRAIL_SEGMENTS;
  const f32 limit = Traxa_GetModeState()->timer;
  const bool traxa = Mode() == APPDIR_MODE_TRAXA;
  // The trail grows with the mode's timer, 0.7 of a segment for each unit. At a timer of 15 the
  // limit is 10.5, so segments 0 to 10 are shown.
  for (i32 k = 0; k < count && static_cast<f32>(k) <= 0.7f * limit; ++k) {
    const TraxaSegment& p = trail->resampled[k];
    const Vec3 at = p.a;
    if (!InView(at, 0.5f)) continue;
    if (pass == 0) DrawRigid(DRAWSKIN_SLOT_BALL, at, p.b, 1.0f);
    Kit_RenderStateSet(KIT_RS_TEXTURE_FILTER, 2);
    Kit_RenderStateSet(KIT_RS_SHADE_MODE, 2);
    Kit_RenderStateSet(KIT_RS_VERTEX_ALPHA, 1);
    Kit_RenderStateSet(KIT_RS_SRC_BLEND, 5);
    Kit_RenderStateSet(KIT_RS_DEST_BLEND, 6);
    Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
    // Marks the segments close to home plate, which is at the origin, when the ball touched the
    // zone. The scale is a little above the 1.0 of the ball drawn at the same point.
    if (traxa && pass == 1 && gBall.zoneTouched && at.x + at.y < 2.1f)
      DrawAt(DRAWSKIN_SLOT_BALL_ZONE, at, 1.05f, 1.05f, 1.05f);
    BallShadow_Draw(at, 3, 1.25f);
  }
  if (pass != 1) return;
  if (Mode() == APPDIR_MODE_LASTPITCH) {
    DrawAt(DRAWSKIN_SLOT_BALL_ZONE, trail->aimPoint, 1.1f, 1.1f, 1.1f);
    DrawAt(DRAWSKIN_SLOT_BALL_ZONE, trail->aimPoint, 1.2f, 1.2f, 1.2f);
  }
  // Outside the loop, so the strike zone is drawn even when the trail has no segments to show.
  DrawAt(DRAWSKIN_SLOT_STRIKE_ZONE, Vec3{0.0f, 0.0f, trail->zoneBottom}, 1.0f, 1.0f, 1.0f);
}

void BattingCircle_Draw(const Vec3& position, f32 scale) {
  DrawSkin* skin = Skin(DRAWSKIN_SLOT_BATTING_CIRCLE);
  if (!skin) return;
  // Half a turn makes the circle face the same way on screen in the mirrored view.
  DrawSkin_SetRotation(skin, 0.0f, 0.0f, MirroredView() ? 180.0f * kRadiansPerDegree : 0.0f);
  DrawSkin_PlaceAndRender(skin, position, scale, scale, scale);
}

void StrikeZoneMarker_Draw() {
  if (Mode() != APPDIR_MODE_GAME || ControlWord(BattingTeam, TEAMCONTROL_STRIKE_ZONE) == 0) return;
  const u8 state = gGame.playState;
  // The range test relies on the states from pitcher set to released being numbered in order, with
  // the delivery between them.
  if (state < PLAYSTATE_PITCHER_SET || state > PLAYSTATE_RELEASED) return;
  // In the first-person view the marker shows only to a batter at the
  // console who also asked for the third-person batting view.
  if (FirstPersonWord() != 0 &&
      (ControlByte(FieldingTeam) == 0 || !gGame.options ||
       GameOptions_GetWord(gGame.options, GAMEOPTIONS_THIRD_BATTING) == 0))
    return;
  Player* batter = FieldSlot_GetPlayer(FIELDSLOT_BATTER);
  const PlayerBatter* role = batter ? batter->batter : nullptr;
  if (!role) return;
  const PlayerRecord* record = batter->record;
  const f32 bodyScale = record ? Player_GetBodyScale(PR_GetI8(record, PR_HEIGHT)) : 1.0f;
  SetBlendOver();
  // With depth writing off, the marker cannot hide things drawn later behind it. It is then
  // switched on outright, not put back to its earlier value.
  Kit_RenderStateSet(KIT_RS_ZWRITE, 0);
  // Just the height is stretched, by the batter's body scale; without a player record that scale
  // is 1.
  DrawAt(DRAWSKIN_SLOT_ZONE_BOTTOM, Vec3{1.0f, 1.0f, role->zoneMarkerHeight}, 1.0f, 1.0f, bodyScale);
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
}

void FieldMarkers_Draw() {
  // Drawn ahead of the replay test, so the ball keeps its shadow in a replay while the other
  // markers here are left out.
  ShadowUnderBall(&gBall);
  if (ReplayPlaying()) return;
  const u8 state = gGame.playState;
  if (Mode() == APPDIR_MODE_GAME && ControlByte(BattingTeam) != 1) {
    const u8 aim = ControlU8(BattingTeam, TEAMCONTROL_BATTING_AIM);
    const PlayerBatter* role = BatterRole();
    if (aim != 0 && aim != 2 && role &&
        (state == PLAYSTATE_PITCHER_SET || state == PLAYSTATE_DELIVERY || state == PLAYSTATE_RELEASED))
      BattingCircle_Draw(Vec3{role->circlePosition[0], role->circlePosition[1], role->circlePosition[2]},
                         role->circleScale);
  }
  StrikeZoneMarker_Draw();
  PitchCursor();
  FielderCircle();
}

void CatchMarker_Draw() {
  if (ReplayPlaying()) return;
  const Ball& ball = gBall;
  const u8 state = gGame.playState;
  const i32 cameraMode = GameCam_GetMode();
  const bool cameraAllows = cameraMode != 3 && cameraMode != 4 && cameraMode != 14 && cameraMode != 15;
  const bool firstPerson = FirstPersonWord() != 0;
  const bool shown = cameraAllows && !HUD_IsGamePaused() &&
                     (state == PLAYSTATE_BALL_IN_FLIGHT || (firstPerson && state == PLAYSTATE_LANDED_FAIR));
  if (!shown) return;
  // The circle shrinks as the ball comes down: 8 across the scale at a height of 30, 5 at the
  // ground, and never more than 12.
  f32 size = 5.0f + 0.1f * ball.position.z;
  if (size < 5.0f) size = 5.0f;
  if (size > 12.0f) size = 12.0f;

  const BallEvent& wall = gBallEvents[BALL_EVENT_WALL];
  const BallEvent& low = gBallEvents[BALL_EVENT_BELOW_4FT];
  const bool wallAhead = wall.state != BALL_EVENT_EMPTY && Ball_GetFramesToEvent(BALL_EVENT_WALL) >= 0;
  const bool landingAhead =
      gBallEvents[BALL_EVENT_LANDING].state != BALL_EVENT_EMPTY && Ball_GetFramesToEvent(BALL_EVENT_LANDING) >= 0;
  const i32 toLow = Ball_GetFramesToEvent(BALL_EVENT_BELOW_4FT);
  Vec3 target;
  // A wall met before the ball drops low takes the marker. With no landing ahead, the marker
  // follows the ball instead.
  if (wallAhead && (low.state == BALL_EVENT_EMPTY || wall.sample < low.sample)) {
    target = wall.point;
  } else if (!landingAhead) {
    target = Vec3{ball.position.x, ball.position.y, 0.5f};
  } else {
    target = low.point;
    if (!firstPerson) {
      // Shifts the target against the wind by the time left until the ball is low. With 120 frames
      // left and a time scale of 1, k is -2, so a wind of 3 moves the target by -6. The shift
      // shrinks to nothing as that moment comes, so the circle drifts to the predicted point.
      const f32 k = -static_cast<f32>(toLow) / 60.0f * ball.timeScale;
      target.x += gGame.wind[0] * k;
      target.y += gGame.wind[1] * k;
    }
  }
  // Inside the wall: 3 ft short of where a ray from home plate meets it.
  const f32 flat = std::sqrt(target.x * target.x + target.y * target.y);
  const f32 origin[3] = {0.0f, 0.0f, 0.0f};
  StadiumWallHit hit{};
  Stadium_CastWallRay(origin, &hit, std::atan2(target.y, target.x));
  // With the wall at 330 and a target at 350, the target is pulled in along the same heading to
  // 327. The test on flat prevents a division by zero at home plate.
  if (hit.distance - 3.0f < flat && flat > 0.0f) {
    const f32 k = (hit.distance - 3.0f) / flat;
    target.x *= k;
    target.y *= k;
  }
  u8 surface = 0;
  const f32 ground = GroundUnder(target, &surface);
  // Takes the measured ground height on dirt and grass alone; on other surfaces the circle lies at
  // 0. The 0.1 keeps it above the ground.
  target.z = (surface == STADIUM_SURFACE_DIRT || surface == STADIUM_SURFACE_GRASS ? ground : 0.0f) + 0.1f;
  // Stored before the skin and view tests, so CatchMarker_GetTarget is right even when no circle
  // is drawn.
  sMarkers.target = target;
  DrawSkin* skin = Skin(DRAWSKIN_SLOT_CATCH_CIRCLE);
  if (skin) {
    DrawSkin_SetRotation(skin, 0.0f, 0.0f, 0.0f);
    // Placed step by step instead of through DrawSkin_PlaceAndRender, so the skin takes its new
    // position and size even when it is out of view and not rendered.
    skin->rootScale = Vec3{size, size, size};
    DrawSkin_SetPosition(skin, target);
    DrawSkin_Advance(skin, 0.0f);
    if (InView(target, 5.0f)) DrawSkin_Render(skin);
  }
  WallMarker();
}

void ReplayMarkers_Draw() {
  DrawSkin* skin = Skin(DRAWSKIN_SLOT_FIELDER_CIRCLE);
  if (skin) {
    // FielderCircle tints this same clump, so its last blue or red must be replaced before the
    // replay cursor is drawn.
    Clump_MakeFlatColoured(skin->clump);
    Clump_SetMaterialColour(skin->clump, kYellow);
  }
  f32 look[3];
  GameCam_GetTarget(look);
  const f32 xy[2] = {look[0], look[1]};
  f32 normal[3] = {0.0f, 0.0f, 1.0f};
  Stadium_GetGroundNormal(xy, normal, nullptr);
  // Lifts the cursor more on a slope, where a flat circle would cut into the ground. Level ground
  // gives 0.025; a normal with a z of 0.9 adds 1.0 to that.
  const Vec3 position{look[0], look[1], Stadium_GetGroundHeight(xy, nullptr) + 0.025f + 10.0f * (1.0f - normal[2])};
  if (!Replay_IsCursorHidden() && skin) {
    DrawSkin_SetRotation(skin, 0.0f, 0.0f, 0.0f);
    DrawSkin_PlaceAndRender(skin, position, 3.0f, 3.0f, 3.0f);
  }
  ShadowUnderBall(&gBall);
}
