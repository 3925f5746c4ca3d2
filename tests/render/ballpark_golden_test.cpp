// Goldens of the sample disc's ballparks: each loaded as a game loads it
// (the resource manager's ballpark set, then the in-game step that adds
// the ballpark to the world), drawn from a camera behind home plate by day
// and by night through the push buffer, and again after 600 update steps
// of the animated textures and the dynamic objects. Each picture's 64-bit
// FNV-1a hash is the golden; a PNG of it is written to the build folder
// for review.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "base/staticinit.h"
#include "core/skeleton.h"
#include "platform/framedump.h"
#include "platform/kit/gs.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/frame.h"
#include "render/pushbuf.h"
#include "render/scene.h"
#include "resource/rendercam.h"
#include "resource/resource.h"
#include "core/appdir.h"
#include "game/gameblock.h"
#include "hud/hud.h"
#include "platform/kit/kit_stream.h"
#include "resource/loader.h"
#include "resource/resource_disc.h"

namespace {

constexpr i32 kW = 640, kH = 448;

// The picture's hash (and its PNG for review).
u64 Picture(KitCamera* camera, const std::string& png) {
  KitRaster* raster = Kit_CameraGetRaster(camera);
  const u32 base = static_cast<u32>(Kit_RasterGetVramAddress(raster) / 64);
  std::vector<u8> rgba(static_cast<size_t>(kW) * kH * 4);
  u64 h = 0xCBF29CE484222325ull;
  for (i32 y = 0; y < kH; ++y)
    for (i32 x = 0; x < kW; ++x) {
      const u32 v = Gs_ReadPixel(base, kW / 64, GS_PSMCT32, x, y);
      for (int i = 0; i < 4; ++i) {
        h ^= (v >> (8 * i)) & 255;
        h *= 0x100000001B3ull;
        rgba[(static_cast<size_t>(y) * kW + x) * 4 + i] = i == 3 ? 255 : static_cast<u8>(v >> (8 * i));
      }
    }
  const std::string path = std::string(VARDLE_BINARY_DIR) + "/tests/golden_" + png + ".png";
  FrameDump_WritePng(path.c_str(), rgba.data(), kW, kH);
  return h;
}

class BallparkGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    // The goldens are drawn from the render states the run starts with,
    // whatever an earlier test (or a draw of the game) left set.
    Kit_RenderStatesReset();
    heap_.assign(24u << 20, 0);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    ASSERT_TRUE(Kit_EngineInit(64 * 1024));
    ASSERT_TRUE(Main_AttachPlugins());
    ASSERT_TRUE(Kit_EngineOpen(nullptr));
    ASSERT_TRUE(Kit_EngineStart());
    ASSERT_TRUE(ResourceDisc_MountSample()) << ResourceDisc_SamplePath();
    // The program's world and cameras, the picture 640 x 448.
    RsSetWindowSize(kW, kH);
    ASSERT_TRUE(Main_InitWorld());
    ASSERT_TRUE(Main_CreateCameras());
    camera_ = Main_GetCamera();
    ASSERT_NE(camera_, nullptr);
    Kit_CameraSetNearClip(camera_, 30.0f);
    Kit_CameraSetFarClip(camera_, 60000.0f);
    Kit_CameraSetViewWindow(camera_, 0.6f, 0.6f * kH / kW);
    PlaceCamera();
  }
  void TearDown() override {
    if (Kit_CameraGetCurrent()) Kit_CameraEndUpdate(Kit_CameraGetCurrent());
    KitCamera* scene = Main_GetSceneCamera();
    RenderCamera_Destroy(camera_);
    if (scene) {
      Kit_CameraSetZRaster(scene, nullptr);
      RenderCamera_DestroyInWorld(&scene, Main_GetWorld());
    }
    Kit_WorldDestroy(Main_GetWorld());
    // The render's camera holders and the HUD must not keep the cameras
    // just destroyed.
    Render_SetCameraHolder(0, nullptr);
    Render_SetCameraHolder(1, nullptr);
    HUD_SetCamera(nullptr);
    TestDisc_Unmount();
    Kit_EngineStop();
    Kit_EngineClose();
    Kit_EngineTerm();
    Mem_SetCurrentPool(saved_);
    StaticInit_RunAll();  // the skeleton's world and cameras are gone
  }

  // Behind home plate, 6 ft up, looking toward second base; game feet
  // (x, y, z up) to kit centimetres (x, z, -y).
  void PlaceCamera() {
    auto kit = [](f32 x, f32 y, f32 z) { return KitV3{30.48f * x, 30.48f * z, -30.48f * y}; };
    const KitV3 eye = kit(-22, -22, 9), target = kit(90, 90, 3);
    KitV3 at{target.x - eye.x, target.y - eye.y, target.z - eye.z};
    auto norm = [](KitV3 v) {
      const f32 l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
      return KitV3{v.x / l, v.y / l, v.z / l};
    };
    auto cross = [](KitV3 a, KitV3 b) {
      return KitV3{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
    };
    at = norm(at);
    const KitV3 right = norm(cross(KitV3{0, 1, 0}, at));
    const KitV3 up = cross(at, right);
    KitMatrix m;
    Kit_MatrixIdentity(&m);
    m.right = right;
    m.up = up;
    m.at = at;
    m.pos = eye;
    *Kit_FrameGetMatrix(Kit_CameraGetFrame(camera_)) = m;
    Kit_FrameUpdateObjects(Kit_CameraGetFrame(camera_));
  }

  // The ballpark set of the resource manager, then the in-game step.
  void Load(const char* park, int night) {
    ResourceManager* r = Main_GetResources();
    int calls = 0;
    while (Resource_LoadBallpark(r, park, night) && ++calls < 2000) {
    }
    ASSERT_LT(calls, 2000) << park;
    ASSERT_NE(r->models[BALLPARK_MODEL], nullptr) << park;
    AnimTex_Init();
    calls = 0;
    while (Ren_Load(1, nullptr) && ++calls < 20) {
    }
    ASSERT_EQ(Ren_GetBallparkClump(), r->models[BALLPARK_MODEL]);
  }
  // As the game leaves: the scene's unload, then the resource manager's
  // release, which forgets the scene object and empties the list.
  void Release() {
    Ren_Unload();
    Resource_ReleaseBallpark(Main_GetResources());
  }

  // The opaque part of a game frame: the scene object, the ballpark and
  // the dynamic objects in one batch. -> the picture's hash.
  u64 Draw(const std::string& png) {
    // Black, as the game's frame clears: the sky is the model's own.
    const u8 black[4] = {0, 0, 0, 255};
    Kit_CameraClear(camera_, black, 3);
    PushBuf_BeginPass();
    EXPECT_NE(Render_CameraBeginUpdate(Render_GetCameraHolder(0)), nullptr);
    Kit_TexCacheForgetResidency();
    PushBuf_BeginBatch();
    PushBuf_SetOption(1, nullptr);
    DynamicObj_RenderMain();
    Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
    Render_DrawBallpark();
    PushBuf_SetOption(1, nullptr);
    DynamicObj_RenderAll(7);
    PushBuf_EndBatch();
    PushBuf_EndPass();
    Render_CameraEndUpdate(Render_GetCameraHolder(0));
    return Picture(camera_, png);
  }

  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  KitCamera* camera_ = nullptr;
};



TEST_F(BallparkGoldenTest, SampleBallparksFromHomePlateByDayAndNightAndAfter600Steps) {
  struct Golden {
    const char* park;
    int night;
    u64 first;   // as loaded
    u64 later;   // after 600 steps
  };
  const Golden goldens[] = {
      {"riverside", 0, 0x29cc48a5fbeb365bull, 0x2233bfc399bb5eb1ull},
      {"riverside", 1, 0x57a4026865522c20ull, 0x58939834eecb5d44ull},
      {"harbor", 0, 0xff7d8a91b170c7feull, 0x32659ecae99c493cull},
      {"harbor", 1, 0x85b450f650bc7319ull, 0x724e67f6bf5fe2c6ull},
  };
  for (const Golden& g : goldens) {
    const std::string name = std::string(g.park) + (g.night ? "_night" : "_day");
    Load(g.park, g.night);
    if (HasFatalFailure()) return;
    const u64 first = Draw(name);
    const u64 drawn = Kit_GetDrawStats()->atomicsDrawn;
    for (int step = 0; step < 600; ++step) {
      AnimTex_UpdateAll();
      DynamicObj_UpdateAll(1.0f / 60.0f);
    }
    const u64 later = Draw(name + "_600");
    EXPECT_GT(Kit_GetDrawStats()->atomicsDrawn, drawn) << name;
    EXPECT_EQ(first, g.first) << name << ": 0x" << std::hex << first;
    EXPECT_EQ(later, g.later) << name << " after 600 steps: 0x" << std::hex << later;
    EXPECT_NE(first, later) << name << ": the crowd and the objects move";
    Release();
  }
}

// The release leaves nothing of the ballpark's objects behind: the scene
// object no longer names the destroyed scenery model, the list is empty,
// steps and draws touch nothing; and a ballpark without dynamic objects
// ("3dstudio", no "_DO.dir") loaded next has no scene object either.
TEST_F(BallparkGoldenTest, TheReleaseForgetsTheSceneObjectAndTheListedObjects) {
  Load("riverside", 0);
  if (HasFatalFailure()) return;
  const DynamicObj* main = DynamicObj_GetMain();
  ASSERT_NE(main->model, nullptr);
  ASSERT_NE(main->hanim, nullptr);
  ASSERT_GT(DynamicObj_GetCount(), 0);
  Release();
  EXPECT_EQ(main->model, nullptr);
  EXPECT_EQ(main->hanim, nullptr);
  EXPECT_EQ(main->kind, 0u);
  EXPECT_EQ(DynamicObj_GetCount(), 0);
  EXPECT_EQ(DynamicObj_Get(0), nullptr);
  const u64 renders = Kit_GetDrawStats()->clumpRenders;
  for (int step = 0; step < 4; ++step) DynamicObj_UpdateAll(1.0f / 60.0f);
  DynamicObj_RenderMain();
  DynamicObj_RenderAll(7);
  EXPECT_EQ(Kit_GetDrawStats()->clumpRenders, renders);
  Load("3dstudio", 0);
  if (HasFatalFailure()) return;
  EXPECT_EQ(main->model, nullptr);
  EXPECT_EQ(DynamicObj_GetCount(), 0);
  Release();
}

// The scenery models of the sample ballparks as the game loads them: the
// scene object's and the profile's key-frame models are bound to their
// hierarchies, whose nodes are the frames below the root, and playing them
// moves those frames (the banner waits for a home run and stays put).
TEST_F(BallparkGoldenTest, TheSceneryModelsAreBoundAndTheirPartsMove) {
  for (int night = 0; night < 2; ++night) {
    Load("harbor", night);
    if (HasFatalFailure()) return;
    struct Watched {
      const char* name;
      KitClump* model;
      bool moves;
      std::vector<KitV3> at;
    };
    std::vector<Watched> watched = {{"scene", DynamicObj_GetMain()->model, true, {}}};
    for (const char* name : {"flag.dff", "homerun.dff"}) {
      DynamicObj* o = DynamicObj_FindByModelName(name);
      ASSERT_NE(o, nullptr) << name;
      watched.push_back({name, o->model, std::strcmp(name, "flag.dff") == 0, {}});
    }
    auto positions = [](KitClump* clump) {
      std::vector<KitV3> out;
      KitHierarchy* h = Kit_ClumpFindHierarchy(clump);
      for (i32 n = 0; h && n < Kit_HierarchyGetNumNodes(h); ++n)
        if (KitFrame* f = Kit_HierarchyGetNodeFrame(h, n)) out.push_back(Kit_FrameGetLTM(f)->pos);
      return out;
    };
    for (Watched& w : watched) {
      ASSERT_NE(w.model, nullptr) << w.name;
      KitHierarchy* h = Kit_ClumpFindHierarchy(w.model);
      ASSERT_NE(h, nullptr) << w.name;
      EXPECT_EQ(Kit_HierarchyGetFrame(h), Kit_ClumpGetFrame(w.model)) << w.name << ": attached to its root";
      EXPECT_GE(Kit_HierarchyGetNumNodes(h), 3) << w.name;
      EXPECT_GT(Kit_ClumpCountAtomics(w.model), 2) << w.name;
      w.at = positions(w.model);
      ASSERT_EQ(w.at.size(), static_cast<size_t>(Kit_HierarchyGetNumNodes(h))) << w.name << ": a frame per node";
    }
    for (int step = 0; step < 150; ++step) DynamicObj_UpdateAll(1.0f / 60.0f);
    for (Watched& w : watched) {
      const std::vector<KitV3> now = positions(w.model);
      f32 moved = 0.0f;
      for (size_t i = 0; i < now.size(); ++i)
        moved = std::max({moved, std::fabs(now[i].x - w.at[i].x), std::fabs(now[i].y - w.at[i].y),
                          std::fabs(now[i].z - w.at[i].z)});
      if (w.moves) {
        EXPECT_GT(moved, 1.0f) << w.name << (night ? " by night" : " by day");
      } else {
        EXPECT_EQ(moved, 0.0f) << w.name << (night ? " by night" : " by day");
      }
    }
    Release();
  }
}

}  // namespace

namespace {

std::vector<u8> WorkFile(const char* name) {
  const std::string path = std::string(VARDLE_BINARY_DIR) + "/data/assets_work/game/" + name;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  std::vector<u8> bytes;
  if (!f) return bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes.push_back(static_cast<u8>(c));
  std::fclose(f);
  return bytes;
}

// The sample disc's swipe: panels on the frames of its hierarchy, moved by
// its key frames, drawn by the transition's render in front of the main
// camera, over what the frame drew, with the camera's update open again
// afterwards for the rest of the frame.
TEST_F(BallparkGoldenTest, TheDiscsSwipeCoversThePictureInFrontOfTheCamera) {
  const std::vector<u8> dff = WorkFile("swipe3.dff"), anm = WorkFile("swipe3.anm");
  ASSERT_FALSE(dff.empty());
  ASSERT_FALSE(anm.empty());
  KitStream s;
  u32 length = 0;
  Kit_StreamInitMemory(&s, dff.data(), static_cast<u32>(dff.size()));
  ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr));
  KitClump* clump = Kit_ClumpStreamRead(&s, length);
  ASSERT_NE(clump, nullptr);
  Kit_StreamInitMemory(&s, anm.data(), static_cast<u32>(anm.size()));
  KitAnimation* animation = Resource_ReadAnimation(&s);
  ASSERT_NE(animation, nullptr);
  ResourceManager* r = Main_GetResources();
  r->models[SWIPE_MODEL] = clump;
  r->animations[SWIPE_ANIMATION] = animation;
  gGame.stepCounter = 1000;
  Transition_Init();
  ASSERT_NE(gTransition.swipeHierarchy, nullptr) << "the model's frame carries the hierarchy";
  EXPECT_EQ(Kit_HierarchyGetNumNodes(gTransition.swipeHierarchy), 6);
  EXPECT_EQ(Kit_ClumpCountAtomics(clump), 6);

  const u8 sky[4] = {90, 140, 200, 255};
  auto frame = [&](const char* png) {
    Kit_CameraClear(camera_, sky, 3);
    EXPECT_NE(Render_CameraBeginUpdate(Render_GetCameraHolder(0)), nullptr);
    const u64 renders = Kit_GetDrawStats()->clumpRenders;
    Transition_Render();
    const u64 drawn = Kit_GetDrawStats()->clumpRenders - renders;
    EXPECT_EQ(Kit_CameraGetCurrent(), camera_) << "the update is open again";
    Render_CameraEndUpdate(Render_GetCameraHolder(0));
    return std::pair<u64, u64>(drawn, Picture(camera_, png));
  };
  // Before any swipe: nothing drawn.
  EXPECT_EQ(frame("swipe_none").first, 0u);
  // Half played, one step on: the panels stand across the picture.
  Swipe_Start(0, 0.5f);
  Swipe_Update();
  ASSERT_TRUE(Transition_IsVisible());
  f32 wx = 0, wy = 0;
  Kit_CameraGetViewWindow(camera_, &wx, &wy);
  const auto [drawn, hash] = frame("swipe_half");
  EXPECT_EQ(drawn, 1u);
  f32 wx2 = 0, wy2 = 0;
  Kit_CameraGetViewWindow(camera_, &wx2, &wy2);
  EXPECT_EQ(wx2, wx);
  EXPECT_EQ(wy2, wy);
  KitStateValue v = 0;
  const std::pair<int, KitStateValue> kStates[] = {{KIT_RS_CULL_MODE, 2},    {KIT_RS_ZTEST, 1},    {KIT_RS_ZWRITE, 1},
                                                   {KIT_RS_SHADE_MODE, 2},   {KIT_RS_VERTEX_ALPHA, 1},
                                                   {KIT_RS_SRC_BLEND, 5},    {KIT_RS_DEST_BLEND, 6},
                                                   {KIT_RS_TEXTURE_FILTER, 2}};
  for (const auto& [state, want] : kStates) {
    Kit_RenderStateGet(state, &v);
    EXPECT_EQ(v, want) << "state " << state;
  }
  // Placed 1524 cm ahead of the camera, turned so its z is the camera's up.
  const KitMatrix* c = Kit_FrameGetLTM(Kit_CameraGetFrame(camera_));
  const KitMatrix* m = Kit_FrameGetMatrix(Kit_ClumpGetFrame(clump));
  EXPECT_FLOAT_EQ(m->right.x, -c->right.x);
  EXPECT_FLOAT_EQ(m->up.y, c->at.y);
  EXPECT_FLOAT_EQ(m->at.y, c->up.y);
  EXPECT_NEAR(m->pos.x, c->pos.x + 1524.0f * c->at.x, 0.01f);
  EXPECT_NEAR(m->pos.z, c->pos.z + 1524.0f * c->at.z, 0.01f);
  // The panels cover the middle of the picture.
  KitRaster* raster = Kit_CameraGetRaster(camera_);
  const u32 base = static_cast<u32>(Kit_RasterGetVramAddress(raster) / 64);
  int covered = 0;
  for (i32 y = 100; y < kH - 100; y += 16)
    for (i32 x = 120; x < kW - 120; x += 16) covered += (Gs_ReadPixel(base, kW / 64, GS_PSMCT32, x, y) & 0xFFFFFF) != 0xC88C5Au;
  EXPECT_GT(covered, 300) << "of 336 points";
  EXPECT_EQ(hash, 0xf560faef59060fa5ull) << "0x" << std::hex << hash;
  // The game's unload releases the model, and the hierarchy read with it,
  // before the transition lets go: nothing of the model is touched then.
  Resource_ReleaseModel(r, SWIPE_MODEL);
  Transition_Release();
  EXPECT_EQ(gTransition.swipeHierarchy, nullptr);
  r->animations[SWIPE_ANIMATION] = nullptr;
  Kit_AnimationDestroy(animation);
}

}  // namespace
