// Player models on the skin plugin: the look's cell callback installed on
// skinned atomics only, the hierarchy bound to skinned atomics only, and
// the environment map's coefficient on a material.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "anim/look.h"
#include "kitbuild/kitbuild.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "platform/sys.h"
#include "render/databody.h"
#include "render/meshblob.h"
#include "resource/resource.h"
#include "anim/character.h"
#include "pushbuf_support.h"

namespace {

// A two-bone strip whose material is part 42 (the skin) and a rigid
// triangle of part 7.
const char kSkinned[] =
    "material skin 255 255 255 255 42\n"
    "bone 1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1\n"
    "bone 1 0 0 0  0 1 0 0  0 0 1 0  -2 0 0 1\n"
    "vertex 0 -0.1 0 0 0 w 0 1\nvertex 0 0.1 0 0 0 w 0 1\nvertex 2 0 0 0 0 w 1 1\n"
    "triangle 0 2 1 0\n";
// There are no bone lines and no vertex weights here, so the clump built from this text has an
// atomic without skin data. The tests use it as the counterpart that skin-only calls must pass
// over.
const char kRigid[] =
    "material red 255 0 0 255 7\n"
    "vertex -1 -1 0 0 0\nvertex 1 -1 0 1 0\nvertex 0 1 0 0 1\n"
    "triangle 0 1 2 0\n";

// Brings the engine up and down around each test and owns the clumps and hierarchies made through
// its helpers. A test may lend these objects out but must not destroy them, since TearDown does.
class ModelLookTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Sys_SetTraceEnabled(false);
    ASSERT_TRUE(Kit_EngineInit(0));
    // Both plugins are registered between engine init and engine open. The fatal assertions stop
    // the setup at the first step that fails.
    ASSERT_EQ(Skin_RegisterPlugin(), 1);
    ASSERT_GE(RegisterMaterialIdPlugin(), 0);
    ASSERT_TRUE(Kit_EngineOpen(nullptr));
    ASSERT_TRUE(Kit_EngineStart());
  }
  // Tracked objects go first, while the engine is still running, and the live count is read before
  // Kit_EngineTerm. An object a test forgets to release therefore shows up as a nonzero count.
  void TearDown() override {
    for (KitClump* c : clumps_) Kit_ClumpDestroy(c);
    for (KitHierarchy* h : hierarchies_) Kit_HierarchyDestroy(h);
    Kit_EngineStop();
    Kit_EngineClose();
    EXPECT_EQ(Kit_CountLiveObjects(), 0);
    Kit_EngineTerm();
    Sys_SetTraceEnabled(true);
  }
  // Compiles the text model to bytes in memory and reads them back as a clump. A failed build is
  // only recorded and execution goes on, so callers check the result for null; a null clump is not
  // stored for teardown.
  KitClump* Load(const char* source) {
    std::vector<u8> bytes;
    std::string error;
    EXPECT_TRUE(KitBuild_MeshModel(source, &bytes, &error)) << error;
    KitClump* c = ReadClump(bytes);
    if (c) clumps_.push_back(c);
    return c;
  }
  // Two nodes, to match the two bone lines of kSkinned.
  KitHierarchy* Hierarchy() {
    hierarchies_.push_back(Kit_HierarchyCreate(2));
    return hierarchies_.back();
  }
  static KitAtomic* First(KitClump* c) { return Kit_ClumpGetAtomic(c, 0); }
  std::vector<KitClump*> clumps_;
  std::vector<KitHierarchy*> hierarchies_;
};

TEST_F(ModelLookTest, TheCellCallbackGoesOnSkinnedAtomicsAndAnswersTheCurrentLooksCells) {
  KitClump* skinned = Load(kSkinned);
  KitClump* rigid = Load(kRigid);
  ASSERT_NE(skinned, nullptr);
  ASSERT_NE(rigid, nullptr);
  ASSERT_NE(Skin_GeometryGetSkin(Kit_AtomicGetGeometry(First(skinned))), nullptr);
  Look_HookSkinAtomics(skinned);
  Look_HookSkinAtomics(rigid);
  Look_HookSkinAtomics(nullptr);
  const SkinAtomicData* d = Skin_AtomicGetData(First(skinned));
  ASSERT_NE(d, nullptr);
  ASSERT_EQ(d->lookCallback, &Look_CellCallback);
  // The rigid atomic still has a plugin data record, so the missing callback is the only sign that
  // it was passed over.
  EXPECT_EQ(Skin_AtomicGetData(First(rigid))->lookCallback, nullptr) << "no skin data, no callback";

  // The callback reads the part from the material's ID and the cells from
  // the current look.
  KitMaterial* skin = Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(First(skinned)), 0);
  KitMaterial* red = Kit_GeometryGetMaterial(Kit_AtomicGetGeometry(First(rigid)), 0);
  PlayerLook look{};
  Look_Construct(&look);
  // The part is enabled and its cell set before the list is refreshed, and Look_ApplyTextures
  // comes last, ahead of the first callback call.
  look.side = -1;
  Look_EnablePart(&look, 42);
  Look_SetCell(&look, 42, 3, 200);
  Look_RefreshPartList(&look);
  Look_ApplyTextures(&look);
  // Starting at -1 means a callback that returns 1 without writing cannot pass: part 42 holds cell
  // 3, 200, so uv must become 3.0 and 200.0, unscaled.
  f32 uv[2] = {-1.0f, -1.0f};
  EXPECT_EQ(d->lookCallback(skin, uv), 1);
  EXPECT_EQ(uv[0], 3.0f);
  EXPECT_EQ(uv[1], 200.0f);
  EXPECT_EQ(d->lookCallback(red, uv), 0) << "part 7 is not shown";
  EXPECT_EQ(d->lookCallback(nullptr, uv), 0);
}

TEST_F(ModelLookTest, TheSkinnedBindLeavesAtomicsWithoutSkinDataAlone) {
  KitClump* skinned = Load(kSkinned);
  KitClump* rigid = Load(kRigid);
  ASSERT_NE(skinned, nullptr);
  ASSERT_NE(rigid, nullptr);
  KitHierarchy* h = Hierarchy();
  // The return value is the atomic passed in whether or not it was bound, so only the hierarchy
  // getter below tells the two cases apart.
  EXPECT_EQ(Model_BindSkinnedAtomicHierarchy(First(skinned), h), First(skinned));
  EXPECT_EQ(Model_BindSkinnedAtomicHierarchy(First(rigid), h), First(rigid));
  EXPECT_EQ(Model_BindSkinnedAtomicHierarchy(nullptr, h), nullptr);
  EXPECT_EQ(Skin_AtomicGetHierarchy(First(skinned)), h);
  EXPECT_EQ(Skin_AtomicGetHierarchy(First(rigid)), nullptr);
  // The plain bind takes any atomic.
  Model_BindAtomicHierarchy(First(rigid), h);
  EXPECT_EQ(Skin_AtomicGetHierarchy(First(rigid)), h);
}

TEST_F(ModelLookTest, TheEnvironmentCoefficientKeepsTheEffectType) {
  KitMaterial* m = Kit_MaterialCreate();
  EXPECT_EQ(Kit_MaterialGetEnvMapCoefficient(m), 0.0f);
  Kit_MaterialSetEffectType(m, KIT_MATERIAL_EFFECT_ENVMAP);
  Kit_MaterialSetEnvMapCoefficient(m, 1.0f);
  EXPECT_EQ(Kit_MaterialGetEnvMapCoefficient(m), 1.0f);
  EXPECT_EQ(Kit_MaterialGetEffectType(m), KIT_MATERIAL_EFFECT_ENVMAP);
  Kit_MaterialSetEffectType(m, 0);
  EXPECT_EQ(Kit_MaterialGetEnvMapCoefficient(m), 1.0f) << "a new type keeps the coefficient";
  // The reverse case: setting a coefficient on a material with no effect type leaves the type at
  // 0.
  KitMaterial* fresh = Kit_MaterialCreate();
  Kit_MaterialSetEnvMapCoefficient(fresh, 0.25f);
  EXPECT_EQ(Kit_MaterialGetEffectType(fresh), 0u);
  EXPECT_EQ(Kit_MaterialGetEnvMapCoefficient(fresh), 0.25f);
  // The fixture tracks only clumps and hierarchies, so materials created directly are destroyed
  // here.
  Kit_MaterialDestroy(m);
  Kit_MaterialDestroy(fresh);
}

TEST_F(ModelLookTest, AFiguresModelSetsTheAccessorysEnvironmentCoefficient) {
  KitClump* accessory = Load(kRigid);
  ASSERT_NE(accessory, nullptr);
  ResourceManager* r = Main_GetResources();
  // The resource table outlives this test's clump, so the old entry is kept and put back before
  // TearDown destroys the accessory.
  KitClump* saved = r->models[25];
  r->models[25] = accessory;
  KitMaterial* last = Model_GetLastMaterial(accessory);
  ASSERT_NE(last, nullptr);
  // Starting from 0 shows that the 1.0 read later comes from CharModel_Init.
  EXPECT_EQ(Kit_MaterialGetEnvMapCoefficient(last), 0.0f);
  CharModel model{};
  CharModel_Init(&model, 1, 0, nullptr, 1.0f);
  EXPECT_EQ(Kit_MaterialGetEnvMapCoefficient(last), 1.0f);
  CharModel_Release(&model);
  r->models[25] = saved;
}

}  // namespace
