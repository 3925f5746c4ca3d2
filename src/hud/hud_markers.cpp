// The overlay's drawn markers: the numbered pitch dots of the hot zone, the
// runners and fielders on the mini-diamond, and the arrow that points to
// the player's fielder (or the ball) while it is off the screen. The dots
// are quads of one small atlas in the in-game movie's dictionary; each is
// a draw list of its own, played over the movie and freed at once.
#include <cmath>

#include "anim/character.h"
#include "camera/camera.h"
#include "frontend/drawlist.h"
#include "game/ball_hold.h"
#include "game/game.h"
#include "game/gameblock.h"
#include "game/onfield.h"
#include "hud/hud.h"
#include "hud/hud_local.h"
#include "hud/hud_markers.h"
#include "hud/hud_panels.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "play/baserunner.h"
#include "play/batter.h"
#include "render/scene.h"
#include "resource/resource.h"

namespace {

// The atlas (64 x 64): dots 1-9 in 17-pixel cells, "10" below them, the
// small white dot top right.
constexpr const char* kMarkerTextureName = "bmp0_hud_markers";

// The rectangle is in fractions of the atlas while the size is in drawn pixels. The two must
// agree, or the dot is stretched: 17 pixels of a 64-pixel atlas is 0.2656.
struct MarkerSprite {
  f32 u, v, du, dv;  // texture space
  i32 width, height;  // pixels
};
constexpr f32 kCell = 0.2656f;
// Indexed by HudMarker::entry, so the order matters: PitchDots passes the pitch index for the
// first nine and 9 after that. The "10" starts at 0.797 * 64 = 51 pixels, just under three rows of
// 17, and is 13 high.
constexpr MarkerSprite kSprites[HUD_MARKER_SPRITES] = {
    {0 * kCell, 0 * kCell, kCell, kCell, 17, 17}, {1 * kCell, 0 * kCell, kCell, kCell, 17, 17},
    {2 * kCell, 0 * kCell, kCell, kCell, 17, 17}, {0 * kCell, 1 * kCell, kCell, kCell, 17, 17},
    {1 * kCell, 1 * kCell, kCell, kCell, 17, 17}, {2 * kCell, 1 * kCell, kCell, kCell, 17, 17},
    {0 * kCell, 2 * kCell, kCell, kCell, 17, 17}, {1 * kCell, 2 * kCell, kCell, kCell, 17, 17},
    {2 * kCell, 2 * kCell, kCell, kCell, 17, 17}, {0.0f, 0.797f, kCell, 0.203f, 17, 13},
    {0.797f, 0.0f, 0.125f, 0.125f, 8, 8},
};

constexpr u32 kMarkedColour = Draw_PackColor(200, 0, 0, 255);
constexpr u32 kBallColour = Draw_PackColor(0, 200, 0, 255);
constexpr u32 kDotColour = Draw_PackColor(255, 255, 255, 255);

// Pitch dots: pixels per zone unit, the inner box, the compression above.
constexpr f32 kPitchScaleX = 30.0f;
constexpr f32 kPitchScaleY = 43.5f;
constexpr f32 kInnerBox = 1.3f;
// Lies above kInnerBox, so the outward push (sizes up to 1.3) and the compression (heights over
// 1.4) cannot both act on one pitch.
constexpr f32 kCompressFrom = 1.4f;
constexpr f32 kCompressFactor = 0.07f;
constexpr i32 kBattingCameraPitcher = 6;
// The mini-diamond: feet to pixels, turned a quarter of a half turn.
constexpr f32 kRunnerScale = 0.59f;
constexpr f32 kFielderScale = 0.27f;
constexpr f32 kMapTurn = 0.7853982f;
// Runner action states that keep a runner off the map.
constexpr u8 kRunnerGoneStates[] = {0, 29, 31};

// The arrow: its ring, its clamp box, the screen.
constexpr f32 kArrowRing = 350.0f;
// The ring's radius of 350 exceeds the distance to this box's corner (about 321), so at least one
// coordinate is clamped at any angle and the arrow rides the box's edge.
constexpr f32 kArrowHalfWidth = 515.0f / 2.0f;
constexpr f32 kArrowHalfHeight = 385.0f / 2.0f;
constexpr f32 kScreenCentreX = 320.0f, kScreenCentreY = 240.0f;
constexpr f32 kScreenWidth = 640.0f, kScreenHeight = 480.0f;
constexpr i32 kArrowDisplay = 9;
constexpr f32 kPi = 3.14159265f;

bool sTextureWarned = false;

// Looks the atlas up afresh on each call and keeps no pointer. Null if the manager, the slot, its
// dictionary, the texture or its raster is missing, so callers must test the result.
KitTexture* FindMarkerTexture() {
  ResourceManager* resources = Main_GetResources();
  const ResourceMovieSlot* slot = resources ? Resource_GetMovieSlot(resources, RESOURCE_MOVIE_INGAME) : nullptr;
  KitTexture* texture = slot && slot->texDict ? Kit_TexDictFindTexture(slot->texDict, kMarkerTextureName) : nullptr;
  if (texture && Kit_TextureGetRaster(texture)) return texture;
  if (!sTextureWarned) {
    sTextureWarned = true;
    Sys_Warnf("HUD: the marker texture \"%s\" is missing from the in-game movie; no markers are drawn",
              kMarkerTextureName);
  }
  return nullptr;
}

const TeamControl* ControlOf(const GameTeam* team) { return team ? Team_GetControl(team) : nullptr; }
// A side without its options is the computer's.
bool PersonControls(const GameTeam* team) {
  const TeamControl* c = ControlOf(team);
  // Control value 0 stands for a person; a null team or null control gives false.
  return c && TeamControl_GetControl(c) == 0;
}
bool FirstPersonMode() { return gGame.options && GameOptions_GetWord(gGame.options, GAMEOPTIONS_FIRST_PERSON) != 0; }

// One marker: a fresh list at its layer's anchor moved to its place,
// played over the movie and freed.
void DrawMarker(const HudMarker& marker, void* texture) {
  // The marker's x and y already include the anchor's translation, so they replace elements 6 and
  // 7 instead of adding to them. The rest of the anchor's matrix, with its mul and add, still
  // applies.
  const FlashDrawState& anchor = gHud.markers[marker.group].anchor;
  FlashDrawList list{};
  DrawList_Clear(&list);
  HUD_DrawMarkerQuadWith(static_cast<KitTexture*>(texture), marker.entry, &list, marker.colour);
  FlashMatrix matrix = anchor.matrix;
  matrix.m[6] = marker.x;
  matrix.m[7] = marker.y;
  // Remembers where the draw records end, so that playing and truncating from here touch this
  // marker's records and leave the earlier ones in place.
  const i32 first = DrawRecord_Count();
  DrawList_Submit(&list, matrix, anchor.mul, anchor.add);
  DrawRecord_PlayFrom(first);
  DrawRecord_Truncate(first);
  DrawList_Free(&list);
}

// Turns the pitch history into markers around the anchor, numbered in history order. At zone (0.5,
// 1.0) a dot lands 15 pixels right of the anchor and 43.5 above it, or 15 left when mirrored.
void PitchDots(const FlashDrawState& anchor, HudMarkerFn fn, void* data) {
  const BatterPitchEntry* entries = nullptr;
  const i32 count = HUD_GetPitchHistory(&entries);
  if (!entries) return;
  const TeamControl* batting = ControlOf(BattingTeam);
  const bool pitcherView = batting && batting->bytes[TEAMCONTROL_BATTING_CAMERA] == kBattingCameraPitcher;
  // Mirrors the plot for the pitcher's batting camera or for a person fielding in first person.
  // The conditional binds last, so both holding together still gives one flip, not two.
  const f32 flip = pitcherView || (FirstPersonMode() && PersonControls(FieldingTeam)) ? -1.0f : 1.0f;
  for (i32 k = 0; k < count; ++k) {
    f32 x = 0.0f, y = 0.0f;
    HUD_PlacePitchDot(entries[k], &x, &y);
    const bool marked = entries[k].kind != PITCH_KIND_BALL;
    fn(HudMarker{HUD_MARKER_PITCH_DOTS, k < 9 ? k : 9, marked ? kMarkedColour : kBallColour,
                 anchor.matrix.m[6] + kPitchScaleX * flip * x, anchor.matrix.m[7] - kPitchScaleY * y},
       data);
  }
}

// Rotates the field position by 45 degrees, then scales it. A point with equal coordinates falls
// on the vertical axis: (10, 10) at 0.59 gives x 0 and y about 8.3. The result has y upwards;
// callers subtract it from the anchor's y.
void MapPoint(const CharBody* body, f32 scale, f32* x, f32* y) {
  const f32 c = std::cos(kMapTurn), s = std::sin(kMapTurn);
  *x = (body->position[0] * c - body->position[1] * s) * scale;
  *y = (body->position[0] * s + body->position[1] * c) * scale;
}

// The batter's slot is decided by whether he is live as a runner, not by his action state; the
// listed states apply to the other slots.
bool RunnerShown(i32 slot, const CharBody* body) {
  if (slot == FIELDSLOT_BATTER) return BaseRunner_IsBatterRunnerLive() != 0;
  for (u8 gone : kRunnerGoneStates)
    if (body->actionState == gone) return false;
  return true;
}

void RunnerDots(const FlashDrawState& anchor, HudMarkerFn fn, void* data) {
  for (i32 slot = FIELDSLOT_BATTER; slot <= FIELDSLOT_RUNNER_THIRD; ++slot) {
    const Player* player = FieldSlot_GetPlayer(slot);
    const CharBody* body = player ? player->character : nullptr;
    if (!body || !RunnerShown(slot, body)) continue;
    f32 x = 0.0f, y = 0.0f;
    MapPoint(body, kRunnerScale, &x, &y);
    fn(HudMarker{HUD_MARKER_RUNNER_DOTS, HUD_MARKER_SMALL_DOT, kDotColour, anchor.matrix.m[6] + x + 1.0f,
                 anchor.matrix.m[7] - y + 2.0f},
       data);
  }
}

// Works like RunnerDots but at less than half the scale: 100 feet span 27 pixels here against 59
// there. Action state 0 is the one state that hides a fielder.
void FielderDots(const FlashDrawState& anchor, HudMarkerFn fn, void* data) {
  for (i32 slot = FIELDSLOT_FIRST_BASE; slot <= FIELDSLOT_RIGHT_FIELD; ++slot) {
    const Player* player = FieldSlot_GetPlayer(slot);
    const CharBody* body = player ? player->character : nullptr;
    if (!body || body->actionState == 0) continue;
    f32 x = 0.0f, y = 0.0f;
    MapPoint(body, kFielderScale, &x, &y);
    fn(HudMarker{HUD_MARKER_FIELDER_DOTS, HUD_MARKER_SMALL_DOT, kDotColour, anchor.matrix.m[6] + x,
                 anchor.matrix.m[7] - y},
       data);
  }
}

// The arrow's target in the field (ft); false when there is none.
bool ArrowTarget(f32 out[3]) {
  if (FirstPersonMode()) {
    // While the ball is in flight the camera's target stands in for the ball's own position.
    if (gGame.playState == PLAYSTATE_BALL_IN_FLIGHT) {
      GameCam_GetTarget(out);
      return true;
    }
    const Ball* ball = Ball_GetGameBall();
    if (!ball) return false;
    Ball_GetPosition(ball, out);
    return true;
  }
  // Uses ballFielder as a slot without a range check; HUD_PlaceOffscreenArrow calls ArrowWanted
  // first, which turns negative values away.
  const Player* fielder = FieldSlot_GetPlayer(gPlayState.ballFielder);
  if (!fielder || !fielder->character) return false;
  for (int i = 0; i < 3; ++i) out[i] = fielder->character->position[i];
  return true;
}

// The play state and the camera mode must match as a pair: the batted-ball camera with a ball in
// flight or landed fair, or the play-over camera with a loose ball.
bool ArrowWanted() {
  if (gPlayState.ballFielder < 0 || !PersonControls(FieldingTeam)) return false;
  const i32 mode = GameCam_GetMode();
  const u8 state = gGame.playState;
  if ((state == PLAYSTATE_BALL_IN_FLIGHT || state == PLAYSTATE_LANDED_FAIR) && mode == GAMECAM_BATTED_BALL)
    return true;
  return state == PLAYSTATE_BALL_LOOSE && mode == GAMECAM_PLAY_OVER;
}

}  // namespace

void HUD_PlacePitchDot(const BatterPitchEntry& entry, f32* x, f32* y) {
  f32 u = entry.u, v = entry.v;
  const f32 U = std::fabs(u), V = std::fabs(v);
  if (entry.kind == PITCH_KIND_BALL && kInnerBox - U >= 0.0f && kInnerBox - V >= 0.0f) {
    // The push is set by the coordinate nearer the edge and fades to nothing there, so a ball
    // stays within the box. For (1.0, 0.5) the margin is 0.3 and k about 0.23, giving about (1.23,
    // 0.62). Both coordinates grow by the same factor, which keeps the direction from the centre.
    const f32 margin = kInnerBox - U < kInnerBox - V ? kInnerBox - U : kInnerBox - V;
    const f32 k = margin / kInnerBox;
    u += u * k;
    v += v * k;
  }
  if (V > kCompressFrom) {
    // The curve starts at exactly 1.4, so there is no jump at the threshold, and higher pitches
    // keep their order. A height of 2.4 becomes 1.4 + 0.07 * 1 = 1.47, and the sign is put back
    // afterwards.
    const f32 over = V - kCompressFrom;
    const f32 high = kCompressFrom + kCompressFactor * over * over;
    v = v < 0.0f ? -high : high;
  }
  *x = u;
  *y = v;
}

void HUD_DrawMarkerQuadWith(KitTexture* texture, i32 entry, FlashDrawList* list, u32 colour) {
  if (!texture || !list || entry < 0 || entry >= HUD_MARKER_SPRITES) return;
  const MarkerSprite& s = kSprites[entry];
  // Corners run top left, top right, bottom right, bottom left.
  const FlashPoint corners[4] = {{s.u, s.v}, {s.u + s.du, s.v}, {s.u + s.du, s.v + s.dv}, {s.u, s.v + s.dv}};
  const i32 width = static_cast<i32>(static_cast<f32>(s.width) + 0.5f);
  const i32 height = static_cast<i32>(static_cast<f32>(s.height) + 0.5f);
  Poly_Begin();
  Poly_SetTexture(texture);
  Poly_SetTextureCorners(nullptr, corners);
  Poly_SetColor(colour);
  // The halving is integer division towards zero, so a 17-pixel dot spans -8 to 9 while the
  // 8-pixel dot spans -4 to 4.
  Poly_AddRect(static_cast<f32>(-width / 2), static_cast<f32>(-height / 2), static_cast<f32>(width),
               static_cast<f32>(height), list);
}

void HUD_DrawMarkerQuad(i32 entry, FlashDrawList* list, u32 colour) {
  HUD_DrawMarkerQuadWith(FindMarkerTexture(), entry, list, colour);
}

// Leaves the anchors alone; a group is skipped by HUD_ForEachFieldMarker until its flag is set
// again.
void HUD_ClearMarkerFlags() {
  for (HudSpriteAnswer& m : gHud.markers) m.answered = 0;
}

void HUD_ForgetMarkerTextureWarning() { sTextureWarned = false; }

void HUD_ForEachFieldMarker(HudMarkerFn fn, void* data) {
  if (gHud.markers[HUD_MARKER_PITCH_DOTS].answered) PitchDots(gHud.markers[HUD_MARKER_PITCH_DOTS].anchor, fn, data);
  if (gHud.markers[HUD_MARKER_RUNNER_DOTS].answered) RunnerDots(gHud.markers[HUD_MARKER_RUNNER_DOTS].anchor, fn, data);
  if (gHud.markers[HUD_MARKER_FIELDER_DOTS].answered)
    FielderDots(gHud.markers[HUD_MARKER_FIELDER_DOTS].anchor, fn, data);
}

void HUD_DrawFieldMarkers() {
  const bool any = gHud.markers[HUD_MARKER_PITCH_DOTS].answered || gHud.markers[HUD_MARKER_RUNNER_DOTS].answered ||
                   gHud.markers[HUD_MARKER_FIELDER_DOTS].answered;
  // Both early returns come before DrawPass_Begin, so begin and end stay paired. Testing the flags
  // first also avoids the atlas lookup, and its warning, when there is nothing to draw.
  if (!any) return;
  KitTexture* texture = FindMarkerTexture();
  if (!texture) return;
  DrawPass_Begin();
  HUD_ForEachFieldMarker(DrawMarker, texture);
  DrawPass_End();
}

void HUD_ProjectPoint(const f32 point[3], f32* x, f32* y) {
  // The projection of the point projection: the game camera's view, then
  // the in-game view's projection onto the 640 x 480 screen.
  Camera* camera = GameCam_GetCamera();
  // The product is written straight into the renderer's matrix and is not put back afterwards.
  // Without a camera or either matrix, the point is projected with whatever that matrix already
  // holds.
  f32* m = Render_GetProjectionMatrix();
  if (camera && camera->matrix && gGame.view.projection) {
    // Must run before the camera's matrix is read below, so that the product uses the current
    // view.
    Camera_UpdateView(camera);
    const f32* a = camera->matrix;
    const f32* b = gGame.view.projection;
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 4; ++j) {
        f32 sum = 0.0f;
        for (int k = 0; k < 4; ++k) sum += a[4 * i + k] * b[4 * k + j];
        m[4 * i + j] = sum;
      }
  }
  f32 out[4];
  Render_ProjectPoints(1, point, out);
  *x = out[1];
  *y = out[2];
}

void* HUD_PlaceArrowAt(FlashRtcObject* object, f32 screenX, f32 screenY, f32 angle) {
  // The screen's edges count as on the screen. Returning here leaves the object's position,
  // rotation and alpha as they were.
  if (screenX >= 0.0f && screenX <= kScreenWidth && screenY >= 0.0f && screenY <= kScreenHeight) return nullptr;
  // Angles follow the screen, with y downwards. Angle 0 gives (350, 0), clamped to 257.5 and
  // placed at (578, 240).
  f32 x = kArrowRing * std::cos(angle), y = kArrowRing * std::sin(angle);
  x = x < -kArrowHalfWidth ? -kArrowHalfWidth : x > kArrowHalfWidth ? kArrowHalfWidth : x;
  y = y < -kArrowHalfHeight ? -kArrowHalfHeight : y > kArrowHalfHeight ? kArrowHalfHeight : y;
  Flash_SetObjectX(object, static_cast<i32>(x + 0.5f) + static_cast<i32>(kScreenCentreX));
  Flash_SetObjectY(object, static_cast<i32>(y + 0.5f) + static_cast<i32>(kScreenCentreY));
  Flash_RotateObject(object, angle * (180.0f / kPi));
  // Starts the display before its fade-in alpha is read. That alpha then replaces the fade-out
  // value HUD_PlaceOffscreenArrow set earlier.
  HUD_StartDisplay(kArrowDisplay);
  Flash_SetObjectAlpha(object, static_cast<f32>(HUD_GetDisplayFadeInAlpha(kArrowDisplay)) / 255.0f);
  return object;
}

void* HUD_PlaceOffscreenArrow(FlashRtcObject* object) {
  if (!object) return nullptr;
  // Set before any test, so each later null return leaves the arrow with its fade-out alpha.
  Flash_SetObjectAlpha(object, static_cast<f32>(HUD_GetDisplayFadeOutAlpha(kArrowDisplay)) / 255.0f);
  if (!ArrowWanted()) return nullptr;
  f32 target[3];
  if (!ArrowTarget(target)) return nullptr;
  f32 sx = 0.0f, sy = 0.0f;
  HUD_ProjectPoint(target, &sx, &sy);
  f32 angle = 0.0f;
  if (FirstPersonMode()) {
    f32 eye[3], look[3];
    GameCam_GetEye(eye);
    GameCam_GetTarget(look);
    // Takes the target's bearing from the eye relative to the look direction, negated because
    // screen y runs down. A target dead ahead gives -pi/2, straight up; one whose bearing is a
    // quarter turn greater gives -pi, the left side.
    angle = -(std::atan2(target[1] - eye[1], target[0] - eye[0]) - std::atan2(look[1] - eye[1], look[0] - eye[0])) -
            kPi / 2.0f;
  } else {
    angle = std::atan2(sy - kScreenCentreY, sx - kScreenCentreX);
  }
  return HUD_PlaceArrowAt(object, sx, sy, angle);
}
