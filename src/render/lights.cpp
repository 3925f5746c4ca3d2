// Scene lights and the matrix-stack record: the kit's lights of the game
// and of the game's set-up, the rig's three light sets and their hand-over
// to the push buffer.
#include "render/lights.h"

#include <cmath>
#include <cstring>

#include "base/mem.h"
#include "base/staticinit.h"
#include "core/skeleton.h"
#include "game/gameblock.h"
#include "render/pushbuf_interp.h"

// ---------------------------------------------------------------------------
// The global rig: cleared and given default sets by the static
// initialisers; its lights exist between create and destroy. Not saved.
// ---------------------------------------------------------------------------
LightRig gLightRig = {};

const LightPreset gLightPresets[2] = {
    {{0.51f, 0.61f, 0.88f, 1.0f}, {0.45f, 0.30f, 0.05f, 1.0f}, {0.3f, 0.3f, 0.3f, 1.0f}},     // day
    {{0.4f, 0.4f, 0.4f, 1.0f}, {0.1f, 0.1f, 0.1f, 1.0f}, {0.35f, 0.35f, 0.35f, 1.0f}},        // night
};
static_assert(sizeof gLightPresets / sizeof gLightPresets[0] == 2);

namespace {

constexpr f32 kSetUpAmbient[4] = {0.15f, 0.15f, 0.15f, 1.0f};
constexpr f32 kSetUpFirst[4] = {0.9f, 0.81f, 0.98f, 1.0f};
constexpr f32 kSetUpSecond[4] = {0.7f, 0.6f, 0.6f, 1.0f};

void AddToWorld(KitLight* light) {
  if (KitWorld* world = Main_GetWorld()) Kit_WorldAddLight(world, light);
}

KitLight* MakeLight(int type, const f32 color[4]) {
  KitLight* light = Kit_LightCreate(type);
  Kit_LightSetColor(light, color[0], color[1], color[2]);
  return light;
}

// A directional light with a frame of its own, not yet in the world.
KitLight* MakeDirectional(const f32 color[4], KitFrame** frameOut) {
  KitLight* light = MakeLight(KIT_LIGHT_DIRECTIONAL, color);
  KitFrame* frame = Kit_FrameCreate();
  Kit_LightSetFrame(light, frame);
  *frameOut = frame;
  return light;
}

// Out of the world, frame detached and destroyed, light destroyed.
void DestroyLight(KitLight** slot) {
  KitLight* light = *slot;
  if (!light) return;
  if (KitWorld* world = Main_GetWorld()) Kit_WorldRemoveLight(world, light);
  if (KitFrame* frame = Kit_LightGetFrame(light)) {
    Kit_LightSetFrame(light, nullptr);
    Kit_FrameDestroy(frame);
  }
  Kit_LightDestroy(light);
  *slot = nullptr;
}

// The set-up directional lights' frame: about (0, 0, -1) by 80 degrees,
// then about x by 45 degrees.
void TurnSetUpFrame(KitFrame* frame) {
  Kit_FrameRotate(frame, KitV3{0.0f, 0.0f, -1.0f}, 80.0f, KIT_COMBINE_REPLACE);
  Kit_FrameRotate(frame, KitV3{1.0f, 0.0f, 0.0f}, 45.0f, KIT_COMBINE_AFTER);
}

f32 Dot(const KitV3& a, const KitV3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

StaticInitRegistrar sLightRigInit(40, "light rig", [] { LightRig_Init(&gLightRig); });

}  // namespace

LightRig* LightRig_Init(LightRig* rig) {
  for (LightSet& set : rig->sets) Light_InitLightSet(&set);
  rig->ambient = nullptr;
  for (KitLight*& l : rig->directional) l = nullptr;
  rig->setUpAmbient = nullptr;
  for (KitLight*& l : rig->setUpDirectional) l = nullptr;
  return rig;
}

LightSet* LightRig_GetSet(LightRig* rig, i32 which) {
  switch (which) {
    case 1: return &rig->sets[0];
    case 0: return &rig->sets[1];
    case 2: return &rig->sets[2];
    default: return nullptr;
  }
}

void Light_InitLightSet(LightSet* set) {
  std::memset(set, 0, sizeof *set);
  const LightSet d = {
      {0.422362f, -0.875212f, -0.23457f},  // Inf_dir
      {180.0f, 180.0f, 170.0f, 255.0f},   // Inf_diffuse_color
      {46.0f, 46.0f, 48.0f, 255.0f},      // Inf_bump_specular_color
      31,                                 // Inf_bump_specular_power
      {28.0f, 25.0f, 25.0f, 255.0f},      // Inf_flat_specular_color
      31,                                 // Inf_flat_specular_power
      {0.0f, 1.0f, 0.0f},                 // Hemi_axis
      {150.0f, 175.0f, 244.0f, 255.0f},   // Hemi_top_color
      {100.0f, 72.0f, 32.0f, 255.0f},     // Hemi_bottom_color
      0.25f,                              // Self_shadow_ambient
      0.2f,                               // Skin_sat_factor
      {0.0f, -1.0f, 0.0f},                // Fill_dir
      {0.0f, 0.0f, 0.0f, 255.0f},         // Fill_diffuse_color
  };
  *set = d;
}

void Light_CopyLightSet(LightRig* rig, const LightSet* set, i32 which) {
  if (LightSet* to = LightRig_GetSet(rig, which); to && set) *to = *set;
}

void Light_SelectLightSet(LightRig* rig, i32 which) {
  if (const LightSet* set = LightRig_GetSet(rig, which)) Light_ApplyLightSet(set);
}

void Light_ApplyLightSet(const LightSet* set) {
  PushBufLightRecord record;
  PushBuf_GetDefaultLightRecord(&record);
  static_assert(LIGHTSET_APPLIED_BYTES <= sizeof record);
  std::memcpy(&record, set, LIGHTSET_APPLIED_BYTES);
  PushBuf_SetLights(&record);
}

void Light_CreateSceneLights(LightRig* rig, const GameSettings* settings) {
  StadiumLights_Init();
  const i32 night = settings->word[GAMESETTINGS_WORD_CONDITIONS];
  if (night != 0 && night != 1) return;  // no game lights; the push buffer keeps its set
  const LightPreset& preset = gLightPresets[night];
  if (rig->directional[0]) Light_DestroySceneLights(rig);
  const LightSet* players = LightRig_GetSet(rig, LIGHTSET_PLAYERS);
  Light_ApplyLightSet(players);
  if (!rig->ambient) {
    rig->ambient = MakeLight(KIT_LIGHT_AMBIENT, preset.ambient);
    AddToWorld(rig->ambient);
  }
  if (!rig->directional[0]) {
    const f32 c[4] = {players->Inf_diffuse_color[0] / 255.0f, players->Inf_diffuse_color[1] / 255.0f,
                      players->Inf_diffuse_color[2] / 255.0f, players->Inf_diffuse_color[3] / 255.0f};
    KitFrame* frame;
    rig->directional[0] = MakeDirectional(c, &frame);
    Light_FrameFromDirection(Kit_FrameGetMatrix(frame),
                             KitV3{players->Inf_dir[0], players->Inf_dir[1], players->Inf_dir[2]});
    Kit_FrameUpdateObjects(frame);
    AddToWorld(rig->directional[0]);
  }
  if (!rig->directional[1]) {
    KitFrame* frame;
    rig->directional[1] = MakeDirectional(preset.second, &frame);
    Kit_FrameRotate(frame, KitV3{0.0f, 1.0f, 0.0f}, -140.0f, KIT_COMBINE_REPLACE);
    Kit_FrameRotate(frame, KitV3{1.0f, 0.0f, 0.0f}, -140.0f, KIT_COMBINE_AFTER);
    AddToWorld(rig->directional[1]);
  }
  if (!rig->directional[2]) {
    KitFrame* frame;
    rig->directional[2] = MakeDirectional(preset.third, &frame);
    Kit_FrameRotate(frame, KitV3{1.0f, 0.0f, 0.0f}, -90.0f, KIT_COMBINE_REPLACE);
    AddToWorld(rig->directional[2]);
  }
}

void Light_DestroySceneLights(LightRig* rig) {
  for (KitLight*& l : rig->directional) DestroyLight(&l);
  DestroyLight(&rig->ambient);
  StadiumLights_Release();
}

void Light_CreateSetUpLights(LightRig* rig) {
  // A set-up entered again before its finish would otherwise leave the
  // first set-up lights in the world for good.
  if (rig->setUpAmbient || rig->setUpDirectional[0] || rig->setUpDirectional[1]) Light_DestroySetUpLights(rig);
  rig->setUpAmbient = MakeLight(KIT_LIGHT_AMBIENT, kSetUpAmbient);
  AddToWorld(rig->setUpAmbient);
  KitFrame* frame;
  rig->setUpDirectional[0] = MakeDirectional(kSetUpFirst, &frame);
  TurnSetUpFrame(frame);
  AddToWorld(rig->setUpDirectional[0]);
  LightSet set = *LightRig_GetSet(rig, LIGHTSET_PLAYERS);
  const KitMatrix* m = Kit_FrameGetMatrix(frame);
  set.Inf_dir[0] = m->at.x;
  set.Inf_dir[1] = m->at.y;
  set.Inf_dir[2] = m->at.z;
  Light_ApplyLightSet(&set);
  rig->setUpDirectional[1] = MakeDirectional(kSetUpSecond, &frame);
  TurnSetUpFrame(frame);
  AddToWorld(rig->setUpDirectional[1]);
}

void Light_DestroySetUpLights(LightRig* rig) {
  for (KitLight*& l : rig->setUpDirectional) DestroyLight(&l);
  DestroyLight(&rig->setUpAmbient);
}

void Vec3_RejectFromAxis(KitV3* out, const KitV3& v, const KitV3& n) {
  const f32 d = Dot(v, n);
  *out = KitV3{v.x - n.x * d, v.y - n.y * d, v.z - n.z * d};
}

void Light_FrameFromDirection(KitMatrix* matrix, const KitV3& d) {
  const f32 ax = std::fabs(d.x), ay = std::fabs(d.y), az = std::fabs(d.z);
  KitV3 reference{0.0f, 0.0f, 1.0f};
  if (ax < ay && ax < az) reference = KitV3{1.0f, 0.0f, 0.0f};
  else if (ay < ax && ay < az) reference = KitV3{0.0f, 1.0f, 0.0f};
  KitV3 right;
  Vec3_RejectFromAxis(&right, reference, d);
  f32 length = std::sqrt(Dot(right, right));
  if (length == 0.0f) {
    // A direction along z ties x and y and falls through to z, which has
    // no perpendicular part: x is perpendicular to it instead.
    Vec3_RejectFromAxis(&right, KitV3{1.0f, 0.0f, 0.0f}, d);
    length = std::sqrt(Dot(right, right));
  }
  if (length > 0.0f) right = KitV3{right.x / length, right.y / length, right.z / length};
  const KitV3 up{d.y * right.z - d.z * right.y, d.z * right.x - d.x * right.z, d.x * right.y - d.y * right.x};
  matrix->right = right;
  matrix->up = up;
  matrix->at = d;
  // The kit keeps no matrix type flags: every matrix is a general one.
}

f32* MatStack_Create(MatStack* stack, KitCamera* camera, RenderView* view) {
  constexpr u32 kBlock = 64;
  void* block = Mem_Alloc("Render", kBlock, 0);
  // Up to three more tries at an aligned block; the earlier ones stay taken.
  for (int tries = 0; tries < 3 && (reinterpret_cast<uintptr_t>(block) & 15u) != 0; ++tries) {
    Mem_Alloc("Mstack_stack", 4, 0);
    block = Mem_Alloc("Render", kBlock, 0);
  }
  stack->matrix = static_cast<f32*>(block);
  stack->camera = camera;
  stack->view = view;
  stack->created = 1;
  return stack->matrix;
}

void MatStack_Release(MatStack* stack) {
  if (stack->created) Light_DestroySceneLights(&gLightRig);
}
