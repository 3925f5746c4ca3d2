// The trophy room: stateless, everything read from the trophy-room screen
// each picture. Missing models (a set still loading) are skipped.
#include "render/trophyroom.h"

#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/databody.h"
#include "render/lights.h"
#include "render/render.h"
#include "resource/resource.h"
#include "screens/profile.h"
#include "screens/trophy.h"

namespace {

constexpr f32 kCentimetresToFeet = 0.0328084f;
constexpr f32 kFeetToKit = 30.48f;

// Room coordinates are the game's (feet, z up), as the camera's eye and
// the shelf places are; the kit draws in centimetres with y up, so every
// frame ends with that change: game (x, y, z) is kit (x, z, -y) x 30.48.
void GameToKit(KitFrame* frame) {
  const KitMatrix m{{kFeetToKit, 0.0f, 0.0f}, {0.0f, 0.0f, -kFeetToKit}, {0.0f, kFeetToKit, 0.0f}, {0.0f, 0.0f, 0.0f}};
  Kit_FrameTransform(frame, &m, KIT_COMBINE_AFTER);
}

KitClump* Model(i32 id) { return Resource_GetModel(Main_GetResources(), id); }

void Place(KitClump* clump, const f32 rotation[3], f32 spin, const f32 position[3]) {
  KitFrame* frame = clump ? Kit_ClumpGetFrame(clump) : nullptr;
  if (!frame) return;
  const KitV3 xAxis{1.0f, 0.0f, 0.0f}, yAxis{0.0f, 1.0f, 0.0f}, zAxis{0.0f, 0.0f, 1.0f};
  Kit_FrameSetIdentity(frame);
  Kit_FrameRotate(frame, xAxis, rotation[0], KIT_COMBINE_AFTER);
  Kit_FrameRotate(frame, zAxis, rotation[2] + spin, KIT_COMBINE_AFTER);
  Kit_FrameRotate(frame, yAxis, rotation[1], KIT_COMBINE_AFTER);
  Kit_FrameScale(frame, KitV3{kCentimetresToFeet, kCentimetresToFeet, kCentimetresToFeet}, KIT_COMBINE_AFTER);
  Kit_FrameTranslate(frame, KitV3{position[0], position[1], position[2]}, KIT_COMBINE_AFTER);
  GameToKit(frame);
}

bool InTable(i32 trophy) { return trophy >= 0 && trophy < ACHIEVEMENT_KIND_COUNT; }

}  // namespace

void TrophyRoom_PlaceTrophy(KitClump* clump, i32 trophy) {
  if (!InTable(trophy)) return;
  Place(clump, Achievement_GetRotation(trophy), 0.0f, Achievement_GetShelfPlace(trophy));
}

void TrophyRoom_PlaceSelectedTrophy(KitClump* clump, i32 trophy) {
  if (!InTable(trophy)) return;
  f32 from[3], to[3], at[3];
  TrophyRoom_GetMoveFrom(trophy, from);
  TrophyRoom_GetMoveTo(trophy, to);
  const f32 t = TrophyRoom_GetMoveFraction();
  for (int i = 0; i < 3; ++i) at[i] = from[i] + (to[i] - from[i]) * t;
  Place(clump, Achievement_GetRotation(trophy), TrophyRoom_GetSpinAngle(), at);
}

void TrophyRoom_Draw() {
  if (KitClump* room = Model(TROPHYROOM_MODEL_ROOM)) {
    // The room carries its own light in its vertex colours.
    const int n = Kit_ClumpCountAtomics(room);
    for (int i = 0; i < n; ++i) Model_ClearGeometryLit(Kit_ClumpGetAtomic(room, i));
    if (KitFrame* frame = Kit_ClumpGetFrame(room)) {
      Kit_FrameSetIdentity(frame);
      GameToKit(frame);
    }
    Kit_ClumpRender(room);
  }
  Light_SelectLightSet(&gLightRig, LIGHTSET_PLAYERS);
  const u8* profile = Profile_GetSelectedUser();
  for (i32 i = 0; i < ACHIEVEMENT_KIND_COUNT; ++i) {
    if (!UserRec_GetAchievementLevel(profile, i)) continue;
    KitClump* trophy = Model(Achievement_GetModelSlot(i));
    if (!trophy) continue;
    if (TrophyRoom_IsTrophyOut(i)) TrophyRoom_PlaceSelectedTrophy(trophy, i);
    else TrophyRoom_PlaceTrophy(trophy, i);
    Kit_ClumpRender(trophy);
  }
  const i32 selected = TrophyRoom_GetSelectedKind();
  if (selected != ACHIEVEMENT_NONE && InTable(selected)) {
    if (KitClump* cursor = Model(TROPHYROOM_MODEL_CURSOR)) {
      TrophyRoom_PlaceTrophy(cursor, selected);
      Kit_ClumpRender(cursor);
    }
  }
}
