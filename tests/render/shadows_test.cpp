// Character projected shadows: slots by distance, the render budget, the
// light's intensity, the receiver triangles of a ground model built with
// the model compiler, and the caster render's empty border.
#include "render/shadows.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "anim/character.h"
#include "base/standin_log.h"
#include "game/onfield.h"
#include "kitbuild/kitbuild.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"
#include "platform/sys.h"
#include "pushbuf_support.h"
#include "game/gameblock.h"
#include "render/gamerender.h"
#include "render/frame.h"
#include "render/databody.h"
#include "render/pushbuf.h"
#include "render/pushbuf_interp.h"
#include "render/render.h"

namespace {

constexpr int kFigures = 10;
// The sun as the game installs it.
const ShadowLight kSun = {SHADOW_LIGHT_DIRECTIONAL, {0.17101f, -0.9396930f, -0.2961980f}, 0.0f, 128, 0};

CharBody gBodies[kFigures];
Player gPlayers[kFigures];

// Kit units of a field point (ft, z up).
KitV3 Kit(f32 x, f32 y, f32 z) { return KitV3{30.48f * x, 30.48f * z, -30.48f * y}; }

class ShadowTest : public PushBufTest {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    ASSERT_TRUE(Kit_EngineInit(0));
    // The push buffer's plugins: compiled models carry their mesh blob.
    ASSERT_EQ(Skin_RegisterPlugin(), 1);
    ASSERT_GE(RegisterMaterialIdPlugin(), 0);
    ASSERT_TRUE(Kit_EngineOpen(nullptr));
    ASSERT_TRUE(Kit_EngineStart());
    PushBufTest::SetUp();
    // The main camera first: the kit places the first small camera raster
    // as the main frame. It stands 40 ft behind home plate, 15 ft up,
    // looking out along the field's y axis.
    mainRaster_ = Kit_RasterCreate(160, 112, 0, KIT_RASTER_CAMERA);
    mainDepth_ = Kit_RasterCreate(160, 112, 0, KIT_RASTER_ZBUFFER);
    camera_ = Kit_CameraCreate();
    frame_ = Kit_FrameCreate();
    KitMatrix* m = Kit_FrameGetMatrix(frame_);
    m->right = KitV3{-1, 0, 0};
    m->up = KitV3{0, 1, 0};
    m->at = KitV3{0, 0, -1};
    m->pos = Kit(0, -40, 15);
    Kit_FrameUpdateObjects(frame_);
    Kit_CameraSetFrame(camera_, frame_);
    Kit_CameraSetRaster(camera_, mainRaster_);
    Kit_CameraSetZRaster(camera_, mainDepth_);
    Kit_CameraSetNearClip(camera_, 10.0f);
    Kit_CameraSetFarClip(camera_, 100000.0f);
    Kit_CameraSetViewWindow(camera_, 1.0f, 0.7f);
    Kit_CameraBeginUpdate(camera_);  // builds the frustum
    Kit_CameraEndUpdate(camera_);
    Render_SetCameraHolder(0, camera_);
    Char_ClearList();
    std::memset(static_cast<void*>(gBodies), 0, sizeof gBodies);
    std::memset(static_cast<void*>(gPlayers), 0, sizeof gPlayers);
    StandIn_ClearLog();
    ShadowSys_Init();
    ShadowSys_SetLights(&kSun, 1);
  }
  void TearDown() override {
    ShadowSys_Shutdown();
    Char_ClearList();
    Render_SetCameraHolder(0, nullptr);
    if (world_) Kit_WorldDestroy(world_);
    if (ground_) Kit_ClumpDestroy(ground_);
    Kit_CameraDestroy(camera_);
    Kit_FrameDestroy(frame_);
    Kit_RasterDestroy(mainDepth_);
    Kit_RasterDestroy(mainRaster_);
    PushBufTest::TearDown();
    Kit_EngineStop();
    Kit_EngineClose();
    EXPECT_EQ(Kit_CountLiveObjects(), 0);
    Kit_EngineTerm();
  }

  // A fielder standing at (x, y) ft, moving, animated and shown this step.
  CharBody* Figure(int i, f32 x, f32 y, i8 fieldSlot = 2) {
    CharBody* b = &gBodies[i];
    Player* p = &gPlayers[i];
    p->character = b;
    p->fieldSlot = fieldSlot;
    b->kind = PLAYER_KIND_PLAYER;
    b->owner = p;
    b->model = &b->modelData;
    b->active = 1;
    b->actionState = 1;
    b->modelData.updatedThisFrame = 1;
    AnimSeq& seq = b->modelData.sequencer;
    seq.current = &seq.controllers[0];
    seq.controllers[0].motionId = 5;
    b->modelData.drawSkin.sequencer = &seq;
    Place(b, x, y);
    Char_AddToList(b);
    return b;
  }
  static void Place(CharBody* b, f32 x, f32 y) {
    b->position[0] = x;
    b->position[1] = y;
    b->position[2] = 0;
    b->modelData.drawSkin.position = Vec3{x, y, 0};
  }
  static const ShadowCaster* CasterOf(const CharBody* b) {
    const ShadowSystem* s = ShadowSys_Get();
    for (int i = 0; i < s->casterCount; ++i)
      if (s->casters[i].character == b) return &s->casters[i];
    return nullptr;
  }
  // The texture side of the figure's shadow, 0 without one.
  static i32 TextureSide(const CharBody* b) {
    const ShadowCaster* c = CasterOf(b);
    if (!c || !c->slot || !c->slot->shadow) return 0;
    return Kit_RasterGetWidth(c->slot->shadow->main);
  }
  static const ProjectedShadow* ShadowOf(const CharBody* b) {
    const ShadowCaster* c = CasterOf(b);
    return c && c->slot ? c->slot->shadow : nullptr;
  }
  static u32 RenderedAt(const CharBody* b) { return CasterOf(b)->lastRenderFrame; }
  // Silhouette renders: each plays a push-buffer batch of its own.
  static int DrawCalls() { return gPbProcessed; }
  // The shadow pass inside the main camera's update.
  void Draw(u32 frame) {
    ASSERT_TRUE(Kit_CameraBeginUpdate(camera_));
    ShadowSys_Draw(world_, 1, nullptr, frame);
    Kit_CameraEndUpdate(camera_);
  }
  // The shadow world holding a ground model compiled from a mesh source,
  // its frame moved to (dx, 0, dz).
  void MakeGround(const std::string& source, f32 dx, f32 dz) {
    std::vector<u8> bytes;
    std::string error;
    ASSERT_TRUE(KitBuild_MeshModel(source, &bytes, &error)) << error;
    KitStream s;
    Kit_StreamInitMemory(&s, bytes.data(), static_cast<u32>(bytes.size()));
    u32 length = 0;
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr));
    ground_ = Kit_ClumpStreamRead(&s, length);
    ASSERT_NE(ground_, nullptr);
    Kit_FrameTranslate(Kit_ClumpGetFrame(ground_), KitV3{dx, 0, dz}, KIT_COMBINE_REPLACE);
    const f32 lo[3] = {-17500, -17500, -17500}, hi[3] = {17500, 17500, 17500};
    world_ = Kit_WorldCreate(lo, hi);
    Kit_WorldAddClump(world_, ground_);
  }

  KitRaster* mainRaster_ = nullptr;
  KitRaster* mainDepth_ = nullptr;
  KitCamera* camera_ = nullptr;
  KitFrame* frame_ = nullptr;
  KitWorld* world_ = nullptr;
  KitClump* ground_ = nullptr;
};

TEST_F(ShadowTest, EightShadowObjectsThreeLargeFiveSmallAllStartAt71) {
  const ShadowSystem* s = ShadowSys_Get();
  ASSERT_EQ(s->shadowCount, SHADOW_OBJECTS);
  for (int i = 0; i < SHADOW_OBJECTS; ++i) {
    const ProjectedShadow& p = s->shadows[i];
    EXPECT_EQ(Kit_RasterGetWidth(p.main), i < 3 ? 128 : 64) << i;
    EXPECT_EQ(Kit_RasterGetDepth(p.main), 16) << i;
    EXPECT_GE(Kit_RasterGetVramAddress(p.main), 0) << "lives in video memory";
    EXPECT_EQ(p.result, p.main);
    EXPECT_EQ(p.intensity, SHADOW_START_INTENSITY);
    EXPECT_EQ(p.filterPasses, 0);
  }
  EXPECT_EQ(s->shadows[0].camera, s->shadows[2].camera) << "one pooled camera per size";
  EXPECT_NE(s->shadows[0].camera, s->shadows[3].camera);
  EXPECT_EQ(Kit_CameraGetProjection(s->shadows[0].camera), KIT_PROJECTION_PARALLEL);
}

TEST_F(ShadowTest, NineVisibleCastersTheNearestThreeLargeTheNextFiveSmallTheNinthNone) {
  // Listed far to near: the table's order is not the distance order.
  CharBody* fig[9];
  for (int i = 0; i < 9; ++i) fig[i] = Figure(i, 0, 100.0f - 10.0f * static_cast<f32>(i));
  Figure(9, 0, -200);  // behind the camera: not visible
  ShadowSys_Update(1);
  EXPECT_EQ(ShadowSys_Get()->visibleCount, 9);
  const i32 want[9] = {0, 64, 64, 64, 64, 64, 128, 128, 128};  // fig[8] is nearest
  for (int i = 0; i < 9; ++i) EXPECT_EQ(TextureSide(fig[i]), want[i]) << "figure " << i;
  EXPECT_EQ(TextureSide(&gBodies[9]), 0);
  // Every newly assigned caster is rendered at once, silhouettes without
  // textures: eight draws in eight batches of their own.
  EXPECT_EQ(DrawCalls(), 8);
  for (int i = 1; i < 9; ++i) EXPECT_EQ(RenderedAt(fig[i]), 1u) << i;
  EXPECT_EQ(ShadowOf(fig[8]), &ShadowSys_Get()->shadows[0]) << "the nearest takes the top of pool A";
}

TEST_F(ShadowTest, ACasterMovingFromPlaceTwoToFourChangesPoolsAndRendersAsNew) {
  CharBody* fig[6];
  for (int i = 0; i < 6; ++i) fig[i] = Figure(i, 0, 20.0f + 10.0f * static_cast<f32>(i));
  ShadowSys_Update(1);
  ASSERT_EQ(TextureSide(fig[2]), 128);
  ASSERT_EQ(TextureSide(fig[3]), 64);
  gPbProcessed = 0;
  // Place 2 (the third nearest) steps back behind places 3 and 4.
  Place(fig[2], 0, 55);
  ShadowSys_Update(2);
  EXPECT_EQ(TextureSide(fig[2]), 64) << "now in pool B";
  EXPECT_EQ(CasterOf(fig[2])->slot->pool, &ShadowSys_Get()->pools[1]);
  EXPECT_EQ(TextureSide(fig[3]), 128) << "moved up to place 2: pool A";
  EXPECT_EQ(TextureSide(fig[4]), 64);
  EXPECT_EQ(RenderedAt(fig[2]), 2u);
  EXPECT_EQ(RenderedAt(fig[3]), 2u);
  // Both newcomers, then one more: the first caster that was not new
  // reaches the budget of two.
  EXPECT_EQ(DrawCalls(), 3);
}

TEST_F(ShadowTest, ThreeCastersUnrenderedFor70FramesRenderTwoNowAndOneNextFrame) {
  CharBody* a = Figure(0, 0, 60);
  CharBody* b = Figure(1, 0, 20);
  CharBody* c = Figure(2, 0, 40);
  ShadowSys_Update(1);
  ASSERT_EQ(RenderedAt(a), 1u);
  ShadowSys_Update(71);
  // Equal ages: the nearer (lighter weight) win.
  EXPECT_EQ(RenderedAt(b), 71u);
  EXPECT_EQ(RenderedAt(c), 71u);
  EXPECT_EQ(RenderedAt(a), 1u);
  ShadowSys_Update(72);
  EXPECT_EQ(RenderedAt(a), 72u) << "the oldest comes first now";
}

TEST_F(ShadowTest, ThePitcherWinsOverANearerFielderOfTheSameAge) {
  CharBody* first = Figure(0, 0, 30);
  CharBody* second = Figure(1, 0, 32);
  CharBody* pitcher = Figure(2, 0, 40, FIELDSLOT_PITCHER);
  ShadowSys_Update(1);
  ShadowSys_Update(31);  // age 30: no bonus for age
  EXPECT_EQ(RenderedAt(first), 31u);
  EXPECT_EQ(RenderedAt(pitcher), 31u) << "2.5 times the priority";
  EXPECT_EQ(RenderedAt(second), 1u);
  ShadowSys_Update(32);
  EXPECT_EQ(RenderedAt(second), 32u);
  // Seated on a bench, a figure casts no shadow and gives its slot back.
  second->actionState = 32;
  ShadowSys_Update(33);
  EXPECT_EQ(CasterOf(second)->slot, nullptr);
}

TEST_F(ShadowTest, AFigureWithoutAnAnimationKeepsItsSlotButIsNotListed) {
  CharBody* a = Figure(0, 0, 30);
  ShadowSys_Update(1);
  ASSERT_NE(CasterOf(a)->slot, nullptr);
  a->modelData.sequencer.controllers[0].motionId = -1;
  ShadowSys_Update(2);
  EXPECT_EQ(ShadowSys_Get()->visibleCount, 0);
  EXPECT_NE(CasterOf(a)->slot, nullptr);
  a->modelData.updatedThisFrame = 0;  // not drawn this step: the slot goes back
  ShadowSys_Update(3);
  EXPECT_EQ(CasterOf(a)->slot, nullptr);
}

TEST_F(ShadowTest, TheSunsIntensityIs71UntilTheFirstReprojectionThen128) {
  CharBody* fig[3];
  for (int i = 0; i < 3; ++i) fig[i] = Figure(i, 0, 20.0f + 10.0f * static_cast<f32>(i));
  ShadowSys_Update(1);
  Draw(1);
  for (CharBody* f : fig) EXPECT_EQ(ShadowOf(f)->intensity, 71) << "rendered this frame: not re-projected";
  ShadowSys_Update(2);  // the two nearest again, the farthest not
  ASSERT_EQ(RenderedAt(fig[2]), 1u);
  Draw(2);
  EXPECT_EQ(ShadowOf(fig[0])->intensity, 71);
  EXPECT_EQ(ShadowOf(fig[2])->intensity, 128) << "re-projected: the sun is bound";
  EXPECT_EQ(ShadowOf(fig[2])->light, &kSun);
  // Re-projected at the caster's place of this frame.
  const KitV3 want = Kit(0, 40, 3);
  EXPECT_NEAR(ShadowOf(fig[2])->target[2], want.z, 1e-3);
}

// One triangle facing up (towards the sun) and one facing down, side by
// side around the ground model's origin, in kit units (y up).
const char kGround[] =
    "material dirt 120 90 60 255 0\n"
    "vertex -60 0 -40 0 0\nvertex -60 0 40 0 1\nvertex -10 0 -40 1 0\n"
    "vertex 10 0 -40 0 0\nvertex 60 0 -40 1 0\nvertex 10 0 40 0 1\n"
    "triangle 0 1 2 0\n"
    "triangle 3 4 5 0\n";

TEST_F(ShadowTest, AGroundTriangleFacingAwayFromTheLightGetsNoShadow) {
  CharBody* f = Figure(0, 0, 30);
  const KitV3 under = Kit(0, 30, 0);
  MakeGround(kGround, under.x, under.z);
  ShadowSys_Update(1);
  Draw(1);
  const ProjectedShadow* s = ShadowOf(f);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->vertexCount, 9u) << "the ground quad and the triangle that faces the sun";
  for (u32 i = 0; i < 6; ++i) EXPECT_EQ(s->vertices[i].y, 5.0f) << "ground quad at height 5";
  // The kept triangle: through its frame's world matrix, lifted 2 units.
  EXPECT_FLOAT_EQ(s->vertices[6].x, under.x - 60);
  EXPECT_FLOAT_EQ(s->vertices[6].y, 2.0f);
  EXPECT_FLOAT_EQ(s->vertices[6].z, under.z - 40);
  EXPECT_FLOAT_EQ(s->vertices[8].x, under.x - 10);
  // The target and every point along the sun from it map to the texture's
  // centre; w runs along the sun from 2 r before the target.
  const KitV3 t = {s->target[0], s->target[1], s->target[2]};
  const KitV3 c = Kit_MatrixTransformPoint(&s->projection, t);
  EXPECT_NEAR(c.x, 0.5f, 1e-5);
  EXPECT_NEAR(c.y, 0.5f, 1e-5);
  EXPECT_NEAR(c.z, 2 * 115.824f, 1e-2);
  const KitV3 along = {t.x + 100 * kSun.vector[0], t.y + 100 * kSun.vector[1], t.z + 100 * kSun.vector[2]};
  const KitV3 d = Kit_MatrixTransformPoint(&s->projection, along);
  EXPECT_NEAR(d.x, 0.5f, 1e-4);
  EXPECT_NEAR(d.y, 0.5f, 1e-4);
  // A point r across the light lands on the texture's edge.
  EXPECT_EQ(s->receiverRadius, 1.5f * 115.824f);
}

TEST_F(ShadowTest, ReceiversAreKeptUntilTheTargetMovesTenUnits) {
  CharBody* f = Figure(0, 0, 30);
  MakeGround(kGround, Kit(0, 30, 0).x, Kit(0, 30, 0).z);
  Figure(1, 0, 31);
  Figure(2, 0, 32);
  ShadowSys_Update(1);
  Draw(1);
  const ProjectedShadow* s = ShadowOf(f);
  ASSERT_EQ(s->vertexCount, 9u);
  const ShadowVertex before = s->vertices[6];
  // 0.2 ft (6 units): the same triangles, new texture coordinates.
  Place(f, 0.2f, 30);
  ShadowSys_Update(2);
  Draw(2);
  EXPECT_EQ(s->vertexCount, 9u);
  EXPECT_EQ(s->vertices[6].x, before.x);
  EXPECT_TRUE(s->vertices[6].u != before.u || s->vertices[6].v != before.v) << "re-projected";
  // 20 ft: gathered again, away from the ground model.
  Place(f, 20, 30);
  ShadowSys_Update(3);
  Draw(3);
  EXPECT_EQ(s->vertexCount, 6u) << "only the ground quad";
  EXPECT_NEAR(s->collectedAt[0], Kit(20, 30, 3).x, 1e-3);
}

TEST_F(ShadowTest, AShadowFollowedOverFramesNotDrawnIsTheShadowOfADrawnRun) {
  MakeGround(kGround, Kit(0, 30, 0).x, Kit(0, 30, 0).z);
  // A fielder walking 0.25 ft (7.6 units) a frame past the ground model's
  // triangles: his receivers are gathered again every other frame or so.
  struct Seen {
    u32 vertexCount;
    f32 collectedAt[3];
    std::vector<ShadowVertex> vertices;
    u8 intensity;
  };
  auto walk = [&](bool drawEveryFrame) {
    CharBody* f = Figure(0, -1.5f, 30);
    for (u32 frame = 1; frame <= 12; ++frame) {
      Place(f, -1.5f + 0.25f * static_cast<f32>(frame - 1), 30);
      ShadowSys_Update(frame);
      if (drawEveryFrame || frame == 1 || frame == 12)
        Draw(frame);
      else
        ShadowSys_Follow(world_, frame);
    }
    const ProjectedShadow* s = ShadowOf(f);
    Seen seen{s->vertexCount, {s->collectedAt[0], s->collectedAt[1], s->collectedAt[2]},
              std::vector<ShadowVertex>(s->vertices, s->vertices + s->vertexCount), s->intensity};
    return seen;
  };
  const Seen drawn = walk(true);
  // The same walk again from a fresh system, drawing only its first and
  // last frames.
  ShadowSys_Shutdown();
  Char_ClearList();
  ShadowSys_Init();
  ShadowSys_SetLights(&kSun, 1);
  const Seen followed = walk(false);
  ASSERT_EQ(followed.vertexCount, drawn.vertexCount);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(followed.collectedAt[i], drawn.collectedAt[i]) << i;
  for (u32 i = 0; i < drawn.vertexCount; ++i) {
    EXPECT_EQ(followed.vertices[i].x, drawn.vertices[i].x) << i;
    EXPECT_EQ(followed.vertices[i].z, drawn.vertices[i].z) << i;
    EXPECT_EQ(followed.vertices[i].u, drawn.vertices[i].u) << i;
    EXPECT_EQ(followed.vertices[i].v, drawn.vertices[i].v) << i;
  }
  EXPECT_EQ(followed.intensity, drawn.intensity);
}

TEST_F(ShadowTest, WithoutAGroundModelOnlyTheGroundQuadReceives) {
  CharBody* f = Figure(0, 0, 30);
  ShadowSys_Update(1);
  Draw(1);
  EXPECT_EQ(ShadowOf(f)->vertexCount, 6u);
}

// The device's 16-bit pixel of a raster in video memory.
u32 Pixel16(const KitRaster* r, i32 x, i32 y) {
  const i64 at = Kit_RasterGetVramAddress(r);
  return Gs_ReadPixel(static_cast<u32>(at / GS_BLOCK_WORDS), 2, GS_PSMCT16, x, y);
}

TEST_F(ShadowTest, TheCasterRenderLeavesTheBorderTexelsEmptyAndRestoresTheDevice) {
  Figure(0, 0, 30);
  ShadowSys_Update(1);  // clears shadow 0 to blue, alpha 0
  ProjectedShadow* s = const_cast<ProjectedShadow*>(&ShadowSys_Get()->shadows[0]);
  Kit_CameraSetRaster(s->camera, s->main);
  const u32 empty = Pixel16(s->main, 0, 0);
  EXPECT_EQ(empty, 0x7C00u) << "blue, alpha bit clear";
  const u64 scissorBefore = Gs_ReadRegister(GS_SCISSOR_1);
  u32 alphaTest = 0;
  Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &alphaTest);
  Shadow_BeginCasterRender(s);
  // A silhouette that covers the whole raster and more.
  const KitIm2DVertex quad[4] = {{-10, -10, 1, 1, {255, 255, 255, 255}, 0, 0},
                                 {140, -10, 1, 1, {255, 255, 255, 255}, 0, 0},
                                 {140, 140, 1, 1, {255, 255, 255, 255}, 0, 0},
                                 {-10, 140, 1, 1, {255, 255, 255, 255}, 0, 0}};
  EXPECT_EQ(Kit_Im2DRenderPrimitive(KIT_PRIM_TRI_FAN, quad, 4), 1);
  Shadow_EndCasterRender(s);
  for (i32 k = 0; k < 128; ++k) {
    EXPECT_EQ(Pixel16(s->main, k, 0), empty) << "top " << k;
    EXPECT_EQ(Pixel16(s->main, k, 127), empty) << "bottom " << k;
    EXPECT_EQ(Pixel16(s->main, 0, k), empty) << "left " << k;
    EXPECT_EQ(Pixel16(s->main, 127, k), empty) << "right " << k;
  }
  EXPECT_EQ(Pixel16(s->main, 1, 1) & 0x8000u, 0x8000u) << "drawn texels get the alpha bit";
  EXPECT_EQ(Pixel16(s->main, 64, 64), 0xFFFFu);
  u32 after = 0;
  Kit_ConsoleStateGet(KIT_CONSOLE_ALPHA_TEST, &after);
  EXPECT_EQ(after, alphaTest);
  EXPECT_EQ(Gs_ReadRegister(GS_FBA_1), 0u);
  EXPECT_EQ(Gs_ReadRegister(GS_SCISSOR_1) & 0xFFFF, 0u);
  EXPECT_EQ((Gs_ReadRegister(GS_SCISSOR_1) >> 16) & 0xFFFF, 127u) << "the full raster again";
  (void)scissorBefore;
}

// The receiver pass multiplies the picture by 1 - shadow alpha, the alpha
// coming from the texels' alpha bit only: an empty texel leaves the ground
// as it was, whatever 16-bit expansion the draws before left set (the push
// buffer leaves an empty alpha bit expanding to 0x80 after a texture with
// alpha).
TEST_F(ShadowTest, TheShadowDarkensThePictureOnlyWhereTheSilhouetteIs) {
  CharBody* f = Figure(0, 0, 30);
  MakeGround(kGround, Kit(0, 30, 0).x, Kit(0, 30, 0).z);
  ShadowSys_Update(1);
  ProjectedShadow* s = const_cast<ProjectedShadow*>(ShadowOf(f));
  ASSERT_NE(s, nullptr);
  // Darkened pixels of the picture with the left `width` texels of the
  // texture as the silhouette, drawn after the given TEXA was left set.
  auto darkened = [&](i32 width, u64 texaBefore) {
    Kit_CameraSetRaster(s->camera, s->main);
    const u8 empty[4] = {0, 0, 255, 0};
    Kit_CameraClear(s->camera, empty, 1);
    if (width > 0) {
      const f32 w = static_cast<f32>(width);
      Shadow_BeginCasterRender(s);
      const KitIm2DVertex quad[4] = {{0, 0, 1, 1, {255, 255, 255, 255}, 0, 0},
                                     {w, 0, 1, 1, {255, 255, 255, 255}, 0, 0},
                                     {w, 128, 1, 1, {255, 255, 255, 255}, 0, 0},
                                     {0, 128, 1, 1, {255, 255, 255, 255}, 0, 0}};
      Kit_Im2DRenderPrimitive(KIT_PRIM_TRI_FAN, quad, 4);
      Shadow_EndCasterRender(s);
    }
    const u8 white[4] = {255, 255, 255, 255};
    Kit_CameraClear(camera_, white, 3);
    EXPECT_TRUE(Kit_CameraBeginUpdate(camera_));
    Gs_WriteRegister(GS_TEXA, texaBefore);
    ShadowSys_Draw(world_, 1, nullptr, 1);
    EXPECT_EQ(Gs_ReadRegister(GS_TEXA), texaBefore) << "the expansion restored";
    Kit_CameraEndUpdate(camera_);
    const i64 base = Kit_RasterGetVramAddress(mainRaster_);
    int count = 0;
    for (i32 y = 0; y < 112; ++y)
      for (i32 x = 0; x < 160; ++x)
        count += (Gs_ReadPixel(static_cast<u32>(base / GS_BLOCK_WORDS), 3, GS_PSMCT32, x, y) & 0xFFFFFF) != 0xFFFFFF;
    return count;
  };
  const u64 kOpaqueTexa = 0x80ull << 32, kAlphaTexa = 0x80, kBothTexa = 0x80 | 0x80ull << 32;
  for (const u64 texa : {kOpaqueTexa, kAlphaTexa, kBothTexa}) {
    SCOPED_TRACE(::testing::Message() << "TEXA before 0x" << std::hex << texa);
    const int none = darkened(0, texa), half = darkened(64, texa), whole = darkened(127, texa);
    EXPECT_EQ(none, 0) << "an empty texture leaves the receiver untouched";
    EXPECT_GE(whole, 12) << "the silhouette is multiplied in";
    EXPECT_GT(half, whole * 3 / 10) << "the silhouette's half";
    EXPECT_LT(half, whole * 7 / 10) << "only the silhouette's half";
  }
}

TEST_F(ShadowTest, NoLightBindsNoShadowObjectsInPoolA) {
  ShadowSys_SetLights(nullptr, 0);
  const ShadowSystem* s = ShadowSys_Get();
  for (const ShadowSlot& slot : s->slotsA) EXPECT_EQ(slot.shadow, nullptr);
  EXPECT_EQ(s->slotsB[0].shadow, &s->shadows[0]);
  CharBody* f = Figure(0, 0, 30);
  ShadowSys_Update(1);
  Draw(1);
  EXPECT_EQ(DrawCalls(), 0) << "no light: the cleared texture stays empty";
  EXPECT_EQ(ShadowOf(f), nullptr);
}

TEST_F(ShadowTest, FilterOptionsMakeAHalfRasterAndShareTheFilterRaster) {
  ProjectedShadow a, b;
  ASSERT_EQ(Shadow_Create(&a, 7 | SHADOW_OPT_DOWNSAMPLE | 0x20, 0.5f), 1);
  ASSERT_EQ(Shadow_Create(&b, 6 | 0x10, 1.0f), 1);
  EXPECT_EQ(a.intensity, 127);
  EXPECT_EQ(b.intensity, 255);
  EXPECT_EQ(a.filterPasses, 2);
  EXPECT_EQ(b.filterPasses, 1);
  EXPECT_EQ(Kit_RasterGetWidth(a.half), 64);
  EXPECT_EQ(a.result, a.half);
  EXPECT_EQ(a.filterRaster, b.filterRaster) << "the pooled 64-texel filter raster";
  EXPECT_EQ(a.filterCamera, b.camera);
  Kit_RasterDestroy(a.main);
  Kit_RasterDestroy(a.half);
  Kit_RasterDestroy(b.main);
}

}  // namespace

namespace {

TEST_F(ShadowTest, TheSilhouettePlaysItsOwnBatchAndRestoresTheFlags) {
  CharBody* batter = Figure(0, 0, 30, FIELDSLOT_BATTER);
  CharPass_DrawShadowCaster(batter, 1);
  EXPECT_EQ(gPbProcessed, 1) << "played at once";
  EXPECT_EQ(PushBuf_GetOption(PUSHBUF_OPTION_TEXTURES_DISABLED), nullptr) << "textures back on";
  EXPECT_EQ(gRenderBatchOpen, 0u);
  EXPECT_EQ(batter->modelData.drawSkin.ownerFlag, 0u);
}

}  // namespace

namespace {

// The caster as the sun sees it: a flat square lying level, drawn lit (no
// vertex colours) like a body model.
std::string FlatCaster(int half) {
  const std::string h = std::to_string(half), m = std::to_string(-half);
  return "nocull\nmaterial body 200 200 200 255 0\n"
         "vertex " + m + " 0 " + m + " 0 0\nvertex " + h + " 0 " + m + " 1 0\n"
         "vertex " + h + " 0 " + h + " 1 1\nvertex " + m + " 0 " + h + " 0 1\n"
         "triangle 0 1 2 0\ntriangle 0 2 3 0\n";
}

// The whole caster render as the game plays it: the shadow camera has no
// depth raster and the silhouette goes through a push-buffer batch of its
// own, played by the interpreter down to the device. The main picture,
// where the depth-less camera's ZBUF points, is white: a depth test reading
// it would reject the silhouette.
struct CasterCase {
  int half;         // units; the window spans 2 r = 231.6 units on 128 texels
  int least, most;  // texels with the alpha bit
};
class ShadowCasterTest : public ShadowTest, public ::testing::WithParamInterface<CasterCase> {};

TEST_P(ShadowCasterTest, PlayedThroughThePushBufferItSetsTheAlphaBitInsideItsSilhouetteOnly) {
  ASSERT_EQ(Kit_RasterGetVramAddress(mainRaster_), 0) << "the main picture at page 0";
  const CasterCase c = GetParam();
  std::vector<u8> bytes;
  std::string error;
  ASSERT_TRUE(KitBuild_MeshModel(FlatCaster(c.half), &bytes, &error)) << error;
  KitClump* square = ReadClump(bytes);
  ASSERT_NE(square, nullptr);
  Kit_FrameTranslate(Kit_ClumpGetFrame(square), Kit(0, 30, 3), KIT_COMBINE_REPLACE);  // the caster's target
  DataBodyModel* entry = DataBody_GetModelEntry(CHARPASS_MODEL_FAR);
  ASSERT_NE(entry, nullptr);
  const DataBodyModel saved = *entry;
  *entry = DataBodyModel{square, nullptr, nullptr};

  const u8 white[4] = {255, 255, 255, 255};
  Kit_CameraClear(camera_, white, 3);
  CharBody* f = Figure(0, 0, 30);
  f->drawThisFrame = 1;
  f->modelData.look.side = -1;
  f->modelData.look.enabledList[0] = 0;  // the body part, always shown
  f->modelData.look.enabledCount = 1;
  b_->process = PushBuf_Process;
  ShadowSys_Update(1);
  *entry = saved;
  Kit_ClumpDestroy(square);

  const ProjectedShadow* s = ShadowOf(f);
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->lastRenderFrame, 1u);
  EXPECT_EQ(Pixel16(s->main, 64, 64) & 0x8000u, 0x8000u) << "the silhouette's centre";
  int inside = 0;
  for (i32 y = 0; y < 128; ++y)
    for (i32 x = 0; x < 128; ++x) inside += (Pixel16(s->main, x, y) & 0x8000u) != 0;
  EXPECT_GE(inside, c.least);
  EXPECT_LE(inside, c.most);
  for (i32 k = 0; k < 128; ++k) {
    EXPECT_EQ(Pixel16(s->main, k, 0), 0x7C00u) << "top " << k;
    EXPECT_EQ(Pixel16(s->main, k, 127), 0x7C00u) << "bottom " << k;
    EXPECT_EQ(Pixel16(s->main, 0, k), 0x7C00u) << "left " << k;
    EXPECT_EQ(Pixel16(s->main, 127, k), 0x7C00u) << "right " << k;
  }
  int kept = 0;
  for (i32 y = 0; y < 112; ++y)
    for (i32 x = 0; x < 160; ++x) kept += Gs_ReadPixel(0, 3, GS_PSMCT32, x, y) == 0xFFFFFFFFu;
  EXPECT_EQ(kept, 160 * 112) << "the main picture untouched";
}
// 80 units: about 44 texels across; 300: the whole texture but its border.
INSTANTIATE_TEST_SUITE_P(Squares, ShadowCasterTest,
                         ::testing::Values(CasterCase{40, 36 * 36, 52 * 52}, CasterCase{150, 126 * 126, 126 * 126}));

}  // namespace
