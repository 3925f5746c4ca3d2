// The in-game model data: the steps' bindings and draw skins, the matrix
// maps, the animator set and the motion look-ups.
#include <string>
#include <vector>

#include "anim/animseq_support.h"
#include "pushbuf_support.h"
#include "kitbuild/kitbuild.h"
#include "platform/kit/kit_objects.h"
#include "render/databody.h"
#include "render/databody_events.h"
#include "resource/resource.h"

namespace {

// The fixture works on the resource manager's shared model table, so it empties the slots for a
// test and puts the former pointers back afterwards. The slots hold plain pointers; the two
// vectors are what the teardown uses to destroy the objects made by the tests.
class DataBodyTest : public AnimSeqTest {
 protected:
  void SetUp() override {
    AnimSeqTest::SetUp();
    Anim_InitMatrixStack();
    ResourceManager* r = Main_GetResources();
    // Saved before the next loop nulls the slots, so a test finds no model but those it places
    // itself.
    for (int i = 0; i < RESOURCE_MODEL_SLOTS; ++i) saved_[i] = r->models[i];
    for (int i = 0; i < RESOURCE_MODEL_SLOTS; ++i) r->models[i] = nullptr;
  }
  void TearDown() override {
    // The animators and draw skins go first, while the models they were bound to are still in
    // their slots and alive. With the clumps gone already, detaching the animators would write
    // into a destroyed hierarchy.
    DataBody_DestroyAnimators();
    DataBody_Release();
    ResourceManager* r = Main_GetResources();
    // The slots get their old pointers before the test's clumps are destroyed, so the table is not
    // left pointing at one of them.
    for (int i = 0; i < RESOURCE_MODEL_SLOTS; ++i) r->models[i] = saved_[i];
    for (KitClump* c : clumps_) Kit_ClumpDestroy(c);
    for (KitHierarchy* h : hierarchies_) Kit_HierarchyDestroy(h);
    AnimSeqTest::TearDown();
  }
  // A model in resource slot id whose frame tree carries a hierarchy on a
  // child frame.
  KitClump* Model(i32 id, int atomics) {
    // The root frame gets no hierarchy of its own, so Model_FindHierarchy has to go down to the
    // child to find one.
    KitClump* c = Kit_ClumpCreate();
    KitFrame* root = Kit_FrameCreate();
    KitFrame* child = Kit_FrameCreate();
    Kit_FrameAddChild(root, child);
    Kit_ClumpSetFrame(c, root);
    KitHierarchy* h = Kit_HierarchyCreate(4);
    Kit_FrameSetHierarchy(child, h);
    hierarchies_.push_back(h);
    for (int i = 0; i < atomics; ++i) {
      KitAtomic* a = Kit_AtomicCreate();
      KitGeometry* g = Kit_GeometryCreate(3, 1, 1, 0);
      // Set so that a later check can tell whether a load step took the flag away again.
      Kit_GeometrySetFlags(g, KIT_GEOMETRY_LIT);
      Kit_AtomicSetGeometry(a, g);
      // Gives up the creator's hold on the geometry. The atomic keeps it alive, and it is read
      // back through the atomic later.
      Kit_GeometryDestroy(g);
      Kit_ClumpAddAtomic(c, a);
    }
    Main_GetResources()->models[id] = c;
    clumps_.push_back(c);
    return c;
  }
  KitClump* saved_[RESOURCE_MODEL_SLOTS] = {};
  std::vector<KitClump*> clumps_;
  std::vector<KitHierarchy*> hierarchies_;
};

TEST_F(DataBodyTest, BindingsOfTheLoadSurviveTheWorldStep) {
  KitClump* bat = Model(9, 1);
  KitClump* ball = Model(11, 1);
  // Two atomics, because the unlit check below looks at the atomic with index 1.
  KitClump* field = Model(13, 2);
  // The list has to exist before the load steps, which bind their clumps into its entries.
  DataBody_CreateDrawSkinList();
  ASSERT_EQ(DataBody_GetDrawSkinList()->count, DATABODY_DRAWSKIN_COUNT);
  i32 state = 0;
  // The load is a state machine: each call takes a state and returns the next, and 0 means
  // finished. The guard ends the loop after ten calls, since a state that is handed back as it is,
  // like 9 below, would otherwise loop forever.
  for (int guard = 0; guard < 10 && (state = DataBody_RwLoad(state, nullptr)) != 0; ++guard) {
  }
  EXPECT_EQ(DataBody_RwLoad(9, nullptr), 9) << "an unknown state is returned as it is";
  struct Bound {
    i32 slot;
    KitClump* clump;
  };
  // Copies, not pointers: the world step works on the same entries in place, so a pointer would
  // compare an entry with itself.
  std::vector<DrawSkin> before;
  for (const Bound& b : {Bound{12, ball}, Bound{21, bat}, Bound{22, bat}}) {
    const DrawSkin* s = DataBody_GetDrawSkin(b.slot);
    EXPECT_EQ(s->clump, b.clump) << b.slot;
    EXPECT_NE(s->hierarchyFrame, nullptr) << b.slot;
    EXPECT_EQ(s->hierarchy, Model_FindHierarchy(b.clump)) << b.slot;
    // The two bats share the bat model: its hierarchy follows the last bound.
    if (b.slot != 21) {
      EXPECT_EQ(Kit_HierarchyGetFrame(s->hierarchy), s->hierarchyFrame) << b.slot;
    }
    EXPECT_NE(Kit_HierarchyGetFlags(s->hierarchy) & KIT_HIERARCHY_LOCAL_SPACE, 0u);
    before.push_back(*s);
  }
  // The same state convention: the world step needs two calls, 0 to 1 and 1 to 0, while the HUD
  // step is finished after its first.
  EXPECT_EQ(DataBody_InitWorldDrawSkins(0, nullptr), 1);
  EXPECT_EQ(DataBody_InitWorldDrawSkins(1, nullptr), 0);
  EXPECT_EQ(DataBody_InitHUDDrawSkins(0, nullptr), 0);
  int k = 0;
  // The slots come in the order in which they were recorded, so k = 0, 1, 2 matches 12, 21, 22.
  for (i32 slot : {12, 21, 22}) {
    const DrawSkin* s = DataBody_GetDrawSkin(slot);
    EXPECT_EQ(s->clump, before[k].clump) << slot;
    EXPECT_EQ(s->hierarchyFrame, before[k].hierarchyFrame) << slot;
    EXPECT_EQ(s->hierarchy, before[k].hierarchy) << slot;
    EXPECT_NE(s->sequencer, nullptr) << slot;
    ++k;
  }
  EXPECT_EQ(DataBody_GetDrawSkin(21)->bank, Anim_GetBatBank());
  EXPECT_EQ(DataBody_GetDrawSkin(12)->bank, nullptr) << "the ball is rigid";
  EXPECT_EQ(DataBody_GetDrawSkin(8)->clump, field) << "the fielder circle";
  // Model() made this geometry lit, so a cleared flag can only come from the steps run above.
  EXPECT_EQ(Kit_GeometryGetFlags(Kit_AtomicGetGeometry(Kit_ClumpGetAtomic(field, 1))) & KIT_GEOMETRY_LIT, 0u)
      << "drawn unlit";
  EXPECT_EQ(DataBody_GetDrawSkin(13)->sequencer, nullptr) << "not created by these steps";
}

// The animators share the body model's hierarchy, which the model file
// carries and its clump owns. Undone while the model is held, they detach
// it; undone after the resource manager released the model (the game's
// unload at quit comes first), they leave the freed hierarchy alone (the
// sanitizer build catches a write into it).
TEST_F(DataBodyTest, AnimatorsDetachTheBodysHierarchyOnlyWhileItsModelIsHeld) {
  // Model() would not do here, because its hierarchies are destroyed by the fixture. This case
  // needs one that dies together with its clump, so a model is built from text and read back from
  // the bytes.
  std::vector<u8> bytes;
  std::string error;
  ASSERT_TRUE(KitBuild_MeshModel("material m 255 255 255 255 0\nvertex 0 0 0 0 0\nvertex 1 0 0 1 0\n"
                                 "vertex 0 1 0 0 1\ntriangle 0 1 2 0\nframe 0 1 0 0 0 1 0 0 0 1 0 0 0\nhierarchy 1\n",
                                 &bytes, &error))
      << error;
  ResourceManager* r = Main_GetResources();
  for (bool releasedFirst : {false, true}) {
    // Read anew in each pass, since both passes end with the model released.
    KitClump* body = ReadClump(bytes);
    ASSERT_NE(body, nullptr);
    r->models[0] = body;
    DataBody_InitModelEntry(DataBody_GetModelEntry(0), 0);
    KitHierarchy* h = Model_FindHierarchy(body);
    ASSERT_NE(h, nullptr);
    DataBody_CreateAnimators(2);
    // The second of the two entries is checked, to show that the hierarchy is shared and not given
    // to the first alone.
    EXPECT_EQ(DataBody_GetAnimatorSet()->entries[1].hierarchy, h);
    EXPECT_NE(Kit_HierarchyGetFrame(h), nullptr);
    if (releasedFirst) {
      Resource_ReleaseModel(r, 0);
      DataBody_DestroyAnimators();
    } else {
      DataBody_DestroyAnimators();
      // Has to be read before the release below, after which h points to freed memory.
      EXPECT_EQ(Kit_HierarchyGetFrame(h), nullptr);
      Resource_ReleaseModel(r, 0);
    }
    EXPECT_EQ(r->models[0], nullptr);
    // The entry took its clump from the slot and would otherwise go on naming the released one.
    DataBody_ClearModelEntry(DataBody_GetModelEntry(0));
  }
}

TEST_F(DataBodyTest, ModelEntriesTakeTheirClumpAndMap) {
  KitClump* body = Model(0, 1);
  KitClump* ball = Model(11, 1);
  EXPECT_EQ(DataBody_InitModelEntries(), 0);
  EXPECT_EQ(DataBody_GetModelClump(0), body);
  // Entry 0 has a matrix map and entry 11 has none, so a model without a map still gets its clump
  // and a null map.
  EXPECT_EQ(DataBody_GetModelEntry(0)->matrixIndexMap, DataBody_GetMatrixIndexMap(0));
  EXPECT_EQ(DataBody_GetModelEntry(11)->matrixIndexMap, nullptr);
  EXPECT_EQ(DataBody_GetModelClump(11), ball);
  // Filling the entry also binds the hierarchy found in the frame tree to the atomic for skinning.
  EXPECT_EQ(Kit_AtomicGetSkinHierarchy(Kit_ClumpGetAtomic(body, 0)), Model_FindHierarchy(body));
  EXPECT_EQ(DataBody_ClearPreviewModelEntries(), 1);
  EXPECT_EQ(DataBody_GetModelClump(0), nullptr);
  // An id outside the table gives null, not a neighbouring entry.
  EXPECT_EQ(DataBody_GetModelEntry(99), nullptr);
}

TEST_F(DataBodyTest, MatrixIndexMaps) {
  struct Case {
    i32 id, size, first, index, value, last;
  };
  // Each row samples a map at its start, at one inner index and at its end. For id 0 the map has
  // 32 entries: map[0] is -1, map[22] is 36 and map[31] is 60. Negative entries such as -1 and -7
  // name no matrix.
  for (const Case& c : {Case{0, 32, -1, 22, 36, 60}, Case{8, 32, -1, 2, 1, 60}, Case{5, 32, -1, 21, 20, 60},
                        Case{6, 20, 41, 17, 58, 0}, Case{7, 20, 19, 17, 36, 0}, Case{9, 8, -1, 6, -7, 0}}) {
    const i32* map = DataBody_GetMatrixIndexMap(c.id);
    ASSERT_NE(map, nullptr) << c.id;
    EXPECT_EQ(DataBody_GetMatrixIndexMapSize(c.id), c.size);
    EXPECT_EQ(map[0], c.first) << c.id;
    EXPECT_EQ(map[c.index], c.value) << c.id;
    EXPECT_EQ(map[c.size - 1], c.last) << c.id;
  }
  for (i32 id : {10, 11, 12, 24}) EXPECT_EQ(DataBody_GetMatrixIndexMap(id), nullptr) << id;
}

TEST_F(DataBodyTest, AFullAnimatorSetAnswersNone) {
  DataBody_CreateAnimators(2);
  DataBodyAnimatorSet* set = DataBody_GetAnimatorSet();
  DataBodyAnimator* a = DataBody_AcquireAnimator(set);
  DataBodyAnimator* b = DataBody_AcquireAnimator(set);
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_NE(a->frame, nullptr);
  EXPECT_EQ(DataBody_AcquireAnimator(set), nullptr);
  EXPECT_EQ(a->inUse, 1u);
  EXPECT_EQ(b->inUse, 1u);
  DataBody_ReleaseAnimator(set, b);
  // Releasing null must leave the set as it was: a stays in use, so the next acquire can only
  // return b.
  DataBody_ReleaseAnimator(set, nullptr);
  EXPECT_EQ(DataBody_AcquireAnimator(set), b);
  DataBody_DestroyAnimators();
  // The set pointer is still usable after its animators are destroyed; it just has nothing to hand
  // out.
  EXPECT_EQ(DataBody_AcquireAnimator(set), nullptr) << "an empty set";
}

TEST_F(DataBodyTest, MotionEventTimesAndDurations) {
  AnimBuildMotion m = AnimTest_Motion(31, 0.5f);
  // Kind 26 switches on at key 15 and off at key 20. Kind 33 has a channel that stays at 0, and
  // kind 34 gets no channel, which gives the two different ways of having no event time.
  AnimTest_AddEvents(&m, gDataBodyEventChannelIds[26], {{0, 0}, {15, 1}, {20, 0}});
  AnimTest_AddEvents(&m, gDataBodyEventChannelIds[33], {{0, 0}});
  Encode({m});
  // The expected time is read straight from the motion header. That needs the motion decoded, so
  // the lambda acquires it before handing the header over, and the release follows once the time
  // is known.
  const f32 expect = AnimHeader_GetEventOnSeconds(
      [&] {
        Anim_AcquireDecoded(H(0));
        return H(0);
      }(),
      gDataBodyEventChannelIds[26]);
  Anim_ReleaseDecoded(H(0));
  EXPECT_GT(expect, 0.0f);
  EXPECT_EQ(DataBody_GetMotionEventTime(0, 26), expect);
  EXPECT_EQ(DataBody_GetMotionEventTime(0 | 0x10000, 26), expect) << "the id's low 16 bits";
  EXPECT_EQ(DataBody_GetMotionEventTime(0, 33), -1.0f) << "never fires";
  EXPECT_EQ(DataBody_GetMotionEventTime(0, 34), -1.0f) << "no channel";
  // The time look-up answers -1 for no event, since 0 could be a real time. The duration look-up
  // answers 0 for a motion outside the bank.
  EXPECT_EQ(DataBody_GetMotionEventTime(ANIM_BODY_MOTION_COUNT + 5, 26), -1.0f) << "outside the bank";
  EXPECT_EQ(DataBody_GetMotionDuration(0), 0.5f);
  EXPECT_EQ(DataBody_GetMotionDuration(ANIM_BODY_MOTION_COUNT), 0.0f);
}

TEST_F(DataBodyTest, FindEventKindTakesTheFirstMatch) {
  // Getting k back for every kind also proves the channel ids distinct: with a duplicate, the
  // first match would return the lower kind and the later one would fail.
  for (i32 k = 0; k < DATABODY_EVENT_KIND_COUNT; ++k)
    EXPECT_EQ(DataBody_FindEventKind(gDataBodyEventChannelIds[k]), k);
  EXPECT_EQ(DataBody_FindEventKind(0x12345678u), -1);
}

TEST_F(DataBodyTest, FindHierarchyWalksChildrenBeforeSiblings) {
  KitClump* c = Kit_ClumpCreate();
  clumps_.push_back(c);
  KitFrame* root = Kit_FrameCreate();
  KitFrame* first = Kit_FrameCreate();
  KitFrame* deep = Kit_FrameCreate();
  KitFrame* second = Kit_FrameCreate();
  Kit_FrameAddChild(root, first);
  Kit_FrameAddChild(first, deep);
  Kit_FrameAddChild(root, second);
  Kit_ClumpSetFrame(c, root);
  EXPECT_EQ(Model_FindHierarchy(c), nullptr);
  KitHierarchy* a = Kit_HierarchyCreate(1);
  KitHierarchy* b = Kit_HierarchyCreate(1);
  hierarchies_.push_back(a);
  hierarchies_.push_back(b);
  // The hierarchy that must lose is attached first, so the order of attaching cannot explain the
  // result.
  Kit_FrameSetHierarchy(second, b);
  Kit_FrameSetHierarchy(deep, a);
  EXPECT_EQ(Model_FindHierarchy(c), a) << "the first child's child before the second child";
  Kit_FrameSetHierarchy(second, nullptr);
  EXPECT_EQ(Model_FindHierarchy(c), a);
  EXPECT_EQ(Model_FindHierarchy(nullptr), nullptr);
}

}  // namespace
