/*
 * Tests the building blocks of a rendered frame: the flip on the vertical blank, the deferred draw
 * list, skinned clumps with their matrix conversion, the scene states and the camera holders. They
 * work on global objects, so a test fills one, calls the renderer and reads back the states,
 * counters or pointers it left. The fixture keeps the kit's render states around a test, while the
 * deferred list, the world and the camera holder are put back by the tests that change them.
 */
#include "render/frame.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/standin_log.h"
#include "base/staticinit.h"
#include "core/ps2main.h"
#include "core/skeleton.h"
#include "kit_states.h"
#include "platform/clock.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/drawcalls.h"
#include "render/meshblob.h"

namespace {

// The tests set the kit's render states; each leaves them as it found them.
class FrameTest : public ::testing::Test {
 private:
  // Saving and restoring hang on this member's lifetime, so the states also come back when an
  // ASSERT leaves a test early.
  KitStatesKept states_;
};

constexpr int kStates[4] = {KIT_RS_ZTEST, KIT_RS_ZWRITE, KIT_RS_SRC_BLEND, KIT_RS_DEST_BLEND};

KitStateValue State(int state) {
  KitStateValue v = 0;
  Kit_RenderStateGet(state, &v);
  return v;
}

TEST_F(FrameTest, TwoFlipsInOneBlankWaitForTheNextButALongFrameFlipsAtOnce) {
  // Virtual time makes the blank counts below exact, whatever the speed of the machine.
  Clock_SetVirtual(true);
  ASSERT_TRUE(Ps2Main_InstallVblankHandler());
  Render_FlipOnVBlank(nullptr);  // lines the flip up with the counter
  // With the count at n here, the second flip brings it to n+1 and three waits bring it to n+4.
  // The late flip adds nothing, and the one after it waits until n+5.
  const u32 first = Ps2Main_GetVblankCount();
  Render_FlipOnVBlank(nullptr);
  EXPECT_EQ(Ps2Main_GetVblankCount(), first + 1) << "the second flip in the blank waits for the next";
  for (int i = 0; i < 3; ++i) Vblank_WaitNext();  // a frame that took three blanks
  const u32 late = Ps2Main_GetVblankCount();
  EXPECT_EQ(late, first + 4);
  Render_FlipOnVBlank(nullptr);
  EXPECT_EQ(Ps2Main_GetVblankCount(), late) << "no wait after a long frame";
  // The late flip still used up its blank, so another one right after it has to wait.
  Render_FlipOnVBlank(nullptr);
  EXPECT_EQ(Ps2Main_GetVblankCount(), late + 1);
  Ps2Main_RemoveVblankHandler();
}

TEST_F(FrameTest, DeferredPassWithTheListEmptyLeavesTheStates) {
  // The blend values 7 and 8 differ from those the deferred pass sets (2 and 1, then 5 and 6), and
  // so does the 0 for depth writes from its opaque pass. A pass that touched the states would
  // show.
  const KitStateValue before[4] = {0, 0, 7, 8};
  for (int i = 0; i < 4; ++i) Kit_RenderStateSet(kStates[i], before[i]);
  ASSERT_EQ(Render_GetDeferredList()->head, nullptr);
  Render_DrawDeferred();
  for (int i = 0; i < 4; ++i) EXPECT_EQ(State(kStates[i]), before[i]) << "state " << kStates[i];
}

// What the draw callback saw: the node's data and states 8, 10 and 11.
std::vector<std::vector<KitStateValue>> gSeen;
// The data pointer is used as a plain number to tell the nodes apart; it is never followed.
void Record(void* data) {
  gSeen.push_back({reinterpret_cast<KitStateValue>(data), State(KIT_RS_ZWRITE), State(KIT_RS_SRC_BLEND),
                   State(KIT_RS_DEST_BLEND)});
}

TEST_F(FrameTest, DeferredPassDrawsTheListOpaqueThenBlendedAndReleasesIt) {
  DeferredList* list = Render_GetDeferredList();
  // The nodes come from the kit's allocator because the deferred list's release disposes of them.
  // The second is made first, since the first links to it.
  DeferredNode* second = static_cast<DeferredNode*>(Kit_MemAlloc(sizeof(DeferredNode)));
  DeferredNode* first = static_cast<DeferredNode*>(Kit_MemAlloc(sizeof(DeferredNode)));
  *second = DeferredNode{reinterpret_cast<void*>(uintptr_t{2}), 0, nullptr};
  *first = DeferredNode{reinterpret_cast<void*>(uintptr_t{1}), 0, second};
  list->head = first;
  list->draw = Record;
  list->extra = Kit_MemAlloc(16);
  gSeen.clear();
  Kit_RenderStateSet(KIT_RS_ZWRITE, 1);
  Render_DrawDeferred();
  // A row is the node, depth write, source blend and destination blend. The whole list is drawn
  // opaque with depth writes on, then once more blended with them off; a node is thus drawn twice.
  const std::vector<std::vector<KitStateValue>> want = {{1, 1, 2, 1}, {2, 1, 2, 1}, {1, 0, 5, 6}, {2, 0, 5, 6}};
  EXPECT_EQ(gSeen, want);
  Render_ReleaseDeferred(0);
  EXPECT_EQ(list->head, nullptr);
  EXPECT_NE(list->extra, nullptr) << "kept unless asked";
  Render_ReleaseDeferred(1);
  EXPECT_EQ(list->extra, nullptr);
  // Leaves no callback behind that would record into gSeen during a later test.
  list->draw = nullptr;
}

TEST_F(FrameTest, SkinnedClumpHandsTheMatricesOverOnceThenDrawsEveryAtomicInOrder) {
  KitClump* clump = Kit_ClumpCreate();
  KitAtomic* atomics[3];
  for (KitAtomic*& a : atomics) {
    a = Kit_AtomicCreate();
    Kit_ClumpAddAtomic(clump, a);
  }
  const MeshDrawStats before = *PushBuf_GetMeshDrawStats();
  Mat4 matrices[2];
  const i32 map[2] = {0, 1};
  // The matrices belong to the clump and not to an atomic, so three atomics still cause a single
  // handover.
  Render_SkinnedClump(clump, matrices, map);
  const MeshDrawStats* n = PushBuf_GetMeshDrawStats();
  EXPECT_EQ(n->hierarchyMatrices - before.hierarchyMatrices, 1u);
  EXPECT_EQ(n->atomics - before.atomics, 3u);
  EXPECT_EQ(n->lastAtomic, atomics[2]) << "the clump's order: the last atomic goes last";
  Kit_ClumpDestroy(clump);
}

// Bone matrices go from game space (feet, z up) to the kit's (centimetres,
// y up): a point p (feet) of a bone's own frame lands at
// (30.48 x, 30.48 z, -30.48 y) of where the game matrix puts it.
TEST_F(FrameTest, BoneMatricesGoFromGameFeetToKitCentimetres) {
  struct Case {
    const char* name;
    Mat4 bone;
    Vec3 local;
  };
  const Case cases[] = {
      {"identity at the origin", {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}}, {0, 0, 6}},
      {"first base, hip height", {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 90, 0, 2.95f, 1}}, {0.3f, 0, -2.85f}},
      {"turned a quarter about z", {{0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 120, 105, 0, 1}}, {1, 2, 3}},
  };
  for (const Case& c : cases) {
    const i32 map[3] = {-1, 1, -2};  // bone 1 names matrix 1; the others name none
    Mat4 in[2] = {{}, c.bone};
    Mat4 out[2] = {};
    // One bone names a matrix, yet the answer is 2: it reaches past index 1, the highest one
    // named.
    EXPECT_EQ(Render_GameToKitMatrices(in, map, 3, out, 2), 2) << c.name;
    const f32* g = c.bone.m;
    const f32* k = out[1].m;
    const Vec3 p = c.local;
    // The point goes through the game matrix here and through the converted one below. In the
    // quarter-turn case (1, 2, 3) lands at (118, 106, 3) feet, which must come out as (3596.64,
    // 91.44, -3230.88) centimetres.
    const f32 game[3] = {p.x * g[0] + p.y * g[4] + p.z * g[8] + g[12], p.x * g[1] + p.y * g[5] + p.z * g[9] + g[13],
                         p.x * g[2] + p.y * g[6] + p.z * g[10] + g[14]};
    const f32 kit[3] = {p.x * k[0] + p.y * k[4] + p.z * k[8] + k[12], p.x * k[1] + p.y * k[5] + p.z * k[9] + k[13],
                        p.x * k[2] + p.y * k[6] + p.z * k[10] + k[14]};
    EXPECT_NEAR(kit[0], 30.48f * game[0], 1e-2f) << c.name;
    EXPECT_NEAR(kit[1], 30.48f * game[2], 1e-2f) << c.name;
    EXPECT_NEAR(kit[2], -30.48f * game[1], 1e-2f) << c.name;
    EXPECT_EQ(k[15], 1.0f) << c.name;
  }
  // A map naming nothing writes nothing.
  const i32 none[2] = {-1, -7};
  Mat4 in[1] = {}, out[1] = {};
  EXPECT_EQ(Render_GameToKitMatrices(in, none, 2, out, 1), 0);
}

TEST_F(FrameTest, SceneStatesAndTheWorldFlags) {
  if (!Main_GetWorld()) {
    ASSERT_TRUE(Main_InitWorld());
  }
  // The light flag is set beforehand, so that 0x48 at the end proves it was cleared and not merely
  // absent.
  Kit_WorldSetFlags(Main_GetWorld(), 0x20);
  // Cleared to 0 first; the values expected below are all nonzero, so they must come from the
  // call.
  for (int s : {KIT_RS_TEXTURE_FILTER, KIT_RS_ZTEST, KIT_RS_ZWRITE, KIT_RS_SRC_BLEND, KIT_RS_DEST_BLEND})
    Kit_RenderStateSet(s, 0);
  EXPECT_EQ(Render_SetSceneStates(), Main_GetWorld());
  EXPECT_EQ(State(KIT_RS_TEXTURE_FILTER), 4u);
  EXPECT_EQ(State(KIT_RS_ZTEST), 1u);
  EXPECT_EQ(State(KIT_RS_ZWRITE), 1u);
  EXPECT_EQ(State(KIT_RS_SRC_BLEND), 5u);
  EXPECT_EQ(State(KIT_RS_DEST_BLEND), 6u);
  EXPECT_EQ(Kit_WorldGetFlags(Main_GetWorld()), 0x48u) << "prelit and modulated; the light flag cleared";
  // The main world goes again (a later test counts the kit's live objects).
  Kit_WorldDestroy(Main_GetWorld());
  StaticInit_RunAll();
}

TEST_F(FrameTest, CameraHoldersAndUpdates) {
  KitCamera* camera = Kit_CameraCreate();
  KitFrame* frame = Kit_FrameCreate();
  Kit_CameraSetFrame(camera, frame);
  KitCamera* saved = Render_GetHolderCamera(Render_GetCameraHolder(1));
  Render_SetCameraHolder(1, camera);
  RenderCameraHolder* holder = Render_GetCameraHolder(1);
  EXPECT_EQ(Render_GetHolderCamera(holder), camera);
  EXPECT_EQ(Render_CameraBeginUpdate(holder), camera);
  EXPECT_EQ(Kit_CameraGetCurrent(), camera);
  EXPECT_EQ(Render_CameraBeginUpdate(holder), nullptr) << "already begun";
  Render_CameraEndUpdate(holder);
  EXPECT_EQ(Kit_CameraGetCurrent(), nullptr);
  // The holder gets its former camera back before this one is destroyed, so it never names a
  // destroyed camera.
  Render_SetCameraHolder(1, saved);
  Kit_CameraDestroy(camera);
  Kit_FrameDestroy(frame);
}

}  // namespace
