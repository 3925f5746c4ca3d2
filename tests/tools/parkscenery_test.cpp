// The ballpark's scenery models and their key frames, compiled and played
// on the kit's key-frame player: one frame per node below the root, each
// node's frame holding its first pose, loops that close, the banner hidden
// behind the scoreboard until it rises and readable from home plate when
// open, the flag beside the scoreboard waving, the airship in the sky.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kitbuild/kitbuild.h"
#include "park_fixture.h"
#include "parkbuild.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/kit/kit_stream.h"

namespace {

constexpr f32 kFt = 30.48f;

struct Played {
  KitClump* clump = nullptr;
  KitAnimation* animation = nullptr;
  KitHierarchy* hierarchy = nullptr;
  ~Played() {
    if (clump) Kit_ClumpDestroy(clump);
    if (animation) Kit_AnimationDestroy(animation);
  }
};

class ParkScenery : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(Kit_EngineInit(0)); }
  void TearDown() override { Kit_EngineTerm(); }

  // Compiles an item and reads it back; the hierarchy attached to the root
  // with the animation current (not yet played).
  void Build(const char* park, int night, int item, Played* out) {
    const ParkSpec spec = ParkFixture_ReadSpec(park);
    std::vector<u8> model, animation;
    std::string error;
    ASSERT_TRUE(ParkBuild_WriteScenery(spec, night, item, &model, &animation, &error)) << error;
    KitStream s;
    u32 length = 0;
    Kit_StreamInitMemory(&s, model.data(), static_cast<u32>(model.size()));
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr));
    out->clump = Kit_ClumpStreamRead(&s, length);
    ASSERT_NE(out->clump, nullptr);
    if (animation.empty()) return;
    Kit_StreamInitMemory(&s, animation.data(), static_cast<u32>(animation.size()));
    ASSERT_TRUE(Kit_StreamFindChunk(&s, KIT_CHUNK_ANIMATION, &length, nullptr));
    out->animation = Kit_AnimationStreamRead(&s, length);
    ASSERT_NE(out->animation, nullptr);
    out->hierarchy = Kit_ClumpFindHierarchy(out->clump);
    ASSERT_NE(out->hierarchy, nullptr);
    Kit_HierarchySetCurrentAnim(out->hierarchy, out->animation);
    Kit_HierarchyAttach(out->hierarchy, Kit_ClumpGetFrame(out->clump));
  }

  // Every vertex in game feet (x, y, z up), as the clump's frames stand.
  static std::vector<KitV3> Points(KitClump* clump, int atomic = -1) {
    std::vector<KitV3> out;
    for (int i = 0; i < Kit_ClumpCountAtomics(clump); ++i) {
      if (atomic >= 0 && i != atomic) continue;
      KitAtomic* a = Kit_ClumpGetAtomic(clump, i);
      KitGeometry* g = Kit_AtomicGetGeometry(a);
      const KitMatrix* m = Kit_FrameGetLTM(Kit_AtomicGetFrame(a));
      const KitV3* p = Kit_GeometryGetPositions(g);
      for (i32 v = 0; v < Kit_GeometryGetNumVertices(g); ++v) {
        const KitV3 k = Kit_MatrixTransformPoint(m, p[v]);
        out.push_back({k.x / kFt, -k.z / kFt, k.y / kFt});
      }
    }
    return out;
  }
  static void PlayAt(const Played& p, f32 t) {
    Kit_HierarchySetCurrentTime(p.hierarchy, t);
    Kit_HierarchyUpdateMatrices(p.hierarchy);
  }
  static f32 MaxMove(const std::vector<KitV3>& a, const std::vector<KitV3>& b) {
    f32 m = 0.0f;
    for (size_t i = 0; i < a.size() && i < b.size(); ++i)
      m = std::max({m, std::fabs(a[i].x - b[i].x), std::fabs(a[i].y - b[i].y), std::fabs(a[i].z - b[i].z)});
    return m;
  }
};


// Every key-framed item of both sample ballparks by day and by night: a
// node per frame below the root, each node's chain from 0 to the item's
// duration, the frames' own matrices the first poses (nothing moves when
// the player first updates them), and the loops closing on their start.
TEST_F(ParkScenery, EveryNodeHasAFrameAChainAndItsFirstPoseAndLoopsClose) {
  for (const char* park : {"riverside", "harbor"})
    for (int night = 0; night < 2; ++night)
      for (int item : {PARK_SCENERY_SCENE, PARK_SCENERY_FLAG, PARK_SCENERY_HOMERUN}) {
        SCOPED_TRACE(std::string(park) + (night ? " night " : " day ") + kParkSceneryItems[item].name);
        Played p;
        Build(park, night, item, &p);
        if (HasFatalFailure()) return;
        const i32 nodes = Kit_HierarchyGetNumNodes(p.hierarchy);
        EXPECT_EQ(nodes, Kit_FrameCount(Kit_ClumpGetFrame(p.clump)) - 1) << "a node per frame below the root";
        EXPECT_FLOAT_EQ(Kit_AnimationGetDuration(p.animation), kParkSceneryItems[item].duration);
        // Chains: one per node, from time 0 to the end, rising.
        KitAnimKeyFrame* keys = Kit_AnimationGetFrames(p.animation);
        const i32 count = Kit_AnimationGetNumFrames(p.animation);
        std::vector<f32> lastTime;
        std::vector<i32> chainOf(static_cast<size_t>(count), -1);
        for (i32 k = 0; k < count; ++k) {
          if (keys[k].previous < 0) {
            EXPECT_EQ(keys[k].time, 0.0f);
            chainOf[static_cast<size_t>(k)] = static_cast<i32>(lastTime.size());
            lastTime.push_back(0.0f);
          } else {
            ASSERT_LT(keys[k].previous, k);
            const i32 c = chainOf[static_cast<size_t>(keys[k].previous)];
            chainOf[static_cast<size_t>(k)] = c;
            EXPECT_GT(keys[k].time, lastTime[static_cast<size_t>(c)]);
            lastTime[static_cast<size_t>(c)] = keys[k].time;
          }
        }
        ASSERT_EQ(static_cast<i32>(lastTime.size()), nodes);
        for (f32 t : lastTime) EXPECT_NEAR(t, kParkSceneryItems[item].duration, 1e-4f);
        // The frames as read stand in the first pose.
        const std::vector<KitV3> asRead = Points(p.clump);
        PlayAt(p, 0.0f);
        EXPECT_LT(MaxMove(asRead, Points(p.clump)), 0.05f) << "feet";
        // Loops end where they begin; the banner ends where it began too
        // (it sinks back behind the scoreboard).
        PlayAt(p, kParkSceneryItems[item].duration);
        EXPECT_LT(MaxMove(asRead, Points(p.clump)), 0.05f) << "feet";
        PlayAt(p, 0.5f * kParkSceneryItems[item].duration);
        EXPECT_GT(MaxMove(asRead, Points(p.clump)), 1.0f) << "feet: halfway it has moved";
      }
}

// The banner: hidden behind the scoreboard (below its top, behind its
// face) at the start and the end, above it and facing home plate while
// open, with the two halves side by side across the view.
TEST_F(ParkScenery, TheBannerRisesAboveTheScoreboardOpensAndSinksBack) {
  for (const char* park : {"riverside", "harbor"}) {
    SCOPED_TRACE(park);
    const ParkSpec spec = ParkFixture_ReadSpec(park);
    const f32 boardDepth = std::max(spec.fences[3], spec.fences[4]) + 70.0f, boardTop = 62.0f;
    Played p;
    Build(park, 0, PARK_SCENERY_HOMERUN, &p);
    if (HasFatalFailure()) return;
    const f32 d = kParkSceneryItems[PARK_SCENERY_HOMERUN].duration;
    auto depth = [](KitV3 v) { return (v.x + v.y) / std::sqrt(2.0f); };
    auto across = [](KitV3 v) { return (v.x - v.y) / std::sqrt(2.0f); };
    for (f32 t : {0.0f, d}) {
      PlayAt(p, t);
      for (const KitV3& v : Points(p.clump)) {
        EXPECT_LT(v.z, boardTop - 1.0f) << "hidden at " << t;
        EXPECT_GT(depth(v), boardDepth) << "behind the board at " << t;
        EXPECT_LT(std::fabs(across(v)), 38.0f) << "within the board's width at " << t;
      }
    }
    PlayAt(p, 0.65f * d);
    // Atomics: the mast, then the left half ("HOME") and the right ("RUN").
    ASSERT_EQ(Kit_ClumpCountAtomics(p.clump), 3);
    const std::vector<KitV3> left = Points(p.clump, 1), right = Points(p.clump, 2);
    f32 leftMost = 1e9f, leftLeast = -1e9f, rightLeast = 1e9f, low = 1e9f;
    for (const KitV3& v : left) {
      leftMost = std::min(leftMost, across(v));
      leftLeast = std::max(leftLeast, across(v));
      low = std::min(low, v.z);
      EXPECT_NEAR(depth(v), boardDepth + 4.0f, 0.5f) << "open: flat, facing home";
    }
    for (const KitV3& v : right) {
      rightLeast = std::min(rightLeast, across(v));
      low = std::min(low, v.z);
      EXPECT_NEAR(depth(v), boardDepth + 4.0f, 0.5f) << "open: flat, facing home";
    }
    EXPECT_GT(low, boardTop) << "above the scoreboard";
    EXPECT_LT(leftMost, -20.0f) << "the left half reaches to the viewer's left";
    EXPECT_LE(leftLeast, rightLeast + 0.01f) << "side by side, left then right";
  }
}

// The flag flies from the top of its pole beside the scoreboard and its
// far edge moves while its pole stays; the airship flies well above the
// ballpark and goes round.
TEST_F(ParkScenery, TheFlagWavesBesideTheBoardAndTheAirshipCircles) {
  const ParkSpec spec = ParkFixture_ReadSpec("riverside");
  const f32 boardDepth = std::max(spec.fences[3], spec.fences[4]) + 70.0f;
  Played flag;
  Build("riverside", 0, PARK_SCENERY_FLAG, &flag);
  if (HasFatalFailure()) return;
  PlayAt(flag, 0.0f);
  const std::vector<KitV3> pole0 = Points(flag.clump, 0), tip0 = Points(flag.clump, 4);
  for (const KitV3& v : pole0) EXPECT_GT((v.x + v.y) / std::sqrt(2.0f), boardDepth - 2.0f);
  for (const KitV3& v : tip0) EXPECT_GT(v.z, 60.0f) << "flying at the top of the pole";
  PlayAt(flag, 0.3f);
  EXPECT_LT(MaxMove(pole0, Points(flag.clump, 0)), 0.2f) << "the pole turns on its axis only (its cap's corners a little)";
  EXPECT_GT(MaxMove(tip0, Points(flag.clump, 4)), 0.5f) << "the far strip waves";

  Played scene;
  Build("riverside", 1, PARK_SCENERY_SCENE, &scene);
  if (HasFatalFailure()) return;
  const int ship = Kit_ClumpCountAtomics(scene.clump) - 1;  // the last part made
  KitV3 prev{};
  for (int i = 0; i <= 4; ++i) {
    PlayAt(scene, kParkSceneryItems[PARK_SCENERY_SCENE].duration * static_cast<f32>(i) / 4.0f);
    KitV3 c{0, 0, 0};
    const std::vector<KitV3> hull = Points(scene.clump, ship);
    for (const KitV3& v : hull) c = {c.x + v.x, c.y + v.y, c.z + v.z};
    const f32 n = static_cast<f32>(hull.size());
    c = {c.x / n, c.y / n, c.z / n};
    EXPECT_GT(c.z, 150.0f) << "in the sky";
    if (i > 0 && i < 4) {
      EXPECT_GT(std::hypot(c.x - prev.x, c.y - prev.y), 100.0f) << "a quarter turn on";
    }
    prev = c;
  }
}

// The board has no key frames: one panel with the scoreboard sequence's
// first frame as its texture, standing behind the right-centre fence.
TEST_F(ParkScenery, TheBoardShowsTheSequencesFirstFrameBehindTheFence) {
  const ParkSpec spec = ParkFixture_ReadSpec("harbor");
  std::string model, animation, error;
  ASSERT_TRUE(ParkBuild_ScenerySource(spec, 0, PARK_SCENERY_BOARD, &model, &animation, &error)) << error;
  EXPECT_TRUE(animation.empty());
  EXPECT_NE(model.find(" score0\n"), std::string::npos);
  Played p;
  Build("harbor", 0, PARK_SCENERY_BOARD, &p);
  if (HasFatalFailure()) return;
  EXPECT_EQ(Kit_ClumpFindHierarchy(p.clump), nullptr);
  for (const KitV3& v : Points(p.clump, 0)) {
    EXPECT_GT(std::hypot(v.x, v.y), spec.fences[5]);
    EXPECT_GT(v.z, spec.walls[5]) << "above the wall";
  }
  // A floor (the front end's studio) has no scenery.
  const ParkSpec studio = ParkFixture_ReadSpec("3dstudio");
  EXPECT_FALSE(ParkBuild_ScenerySource(studio, 0, PARK_SCENERY_FLAG, &model, &animation, &error));
}

}  // namespace
