// The ballpark scene tests' world: a game heap, the kit engine with the
// game's texture extension, and builders of small dictionaries and models
// with a key-frame hierarchy.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/mem.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_draw.h"
#include "platform/kit/kit_objects.h"
#include "render/scene.h"
#include "render/texture.h"

namespace scene_support {

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    heap_.assign(8u << 20, 0);
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "DRAM", heap_.data(), static_cast<u32>(heap_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    ASSERT_TRUE(Kit_EngineInit(0));
    ASSERT_GE(Kit_RegisterExtension(KIT_CLASS_TEXTURE, TEXPLUGIN_DATA_SIZE, TEXPLUGIN_ID, nullptr, nullptr, nullptr), 0);
  }
  void TearDown() override {
    Kit_TexDictSetCurrent(nullptr);
    for (KitTexDictionary* d : dicts_) Kit_TexDictDestroy(d);
    for (KitClump* c : clumps_) Kit_ClumpDestroy(c);
    for (KitHierarchy* h : hierarchies_) Kit_HierarchyDestroy(h);
    for (KitAnimation* a : animations_) Kit_AnimationDestroy(a);
    dicts_.clear();
    clumps_.clear();
    hierarchies_.clear();
    animations_.clear();
    EXPECT_EQ(Kit_CountLiveObjects(), 0) << "kit objects left behind";
    Kit_EngineTerm();
    Mem_SetCurrentPool(saved_);
  }

  // A current dictionary of 1 x 1 textures with these names; each texture's
  // extension flags hold its index + 0x100, so a copied record shows
  // which texture it came from.
  KitTexDictionary* MakeDict(const std::vector<std::string>& names) {
    KitTexDictionary* d = Kit_TexDictCreate();
    for (size_t i = 0; i < names.size(); ++i) {
      KitTexture* t = Kit_TextureCreate(Kit_RasterCreate(1, 1, 0, KIT_RASTER_TEXTURE));
      Kit_TextureSetName(t, names[i].c_str());
      TexPlugin_GetData(t)->flags = static_cast<u16>(0x100 + i);
      TexPlugin_GetData(t)->textureNumber = static_cast<u16>(200 + i);
      Kit_TexDictAddTexture(d, t);
    }
    Kit_TexDictSetCurrent(d);
    dicts_.push_back(d);
    return d;
  }
  static KitTexture* Find(KitTexDictionary* d, const char* name) { return Kit_TexDictFindTexture(d, name); }

  // A clump: a root frame carrying a hierarchy of `nodes` nodes, one child
  // frame per node, each with an atomic whose one material uses `texture`.
  KitClump* MakeModel(i32 nodes, KitTexture* texture, KitHierarchy** hierarchy = nullptr) {
    KitClump* c = Kit_ClumpCreate();
    KitFrame* root = Kit_FrameCreate();
    Kit_ClumpSetFrame(c, root);
    KitHierarchy* h = Kit_HierarchyCreate(nodes);
    Kit_FrameSetHierarchy(root, h);
    hierarchies_.push_back(h);
    for (i32 n = 0; n < nodes; ++n) {
      KitFrame* f = Kit_FrameCreate();
      Kit_FrameAddChild(root, f);
      KitGeometry* g = Kit_GeometryCreate(3, 1, 1, KIT_GEOMETRY_LIT);
      KitMaterial* m = Kit_MaterialCreate();
      if (texture) Kit_MaterialSetTexture(m, texture);
      Kit_GeometryAddMaterial(g, m);
      KitAtomic* a = Kit_AtomicCreate();
      Kit_AtomicSetGeometry(a, g);
      Kit_GeometryDestroy(g);
      Kit_AtomicSetFrame(a, f);
      Kit_ClumpAddAtomic(c, a);
    }
    clumps_.push_back(c);
    if (hierarchy) *hierarchy = h;
    return c;
  }

  // An animation from key frames (the kit's layout).
  KitAnimation* MakeAnimation(f32 duration, const std::vector<KitAnimKeyFrame>& keys) {
    KitAnimation* a = Kit_AnimationCreate(1, static_cast<i32>(keys.size()), 0, duration);
    if (!keys.empty()) std::memcpy(Kit_AnimationGetFrames(a), keys.data(), keys.size() * sizeof(KitAnimKeyFrame));
    animations_.push_back(a);
    return a;
  }
  // Forgets a clump the test destroyed itself.
  void Forget(KitClump* c) { std::erase(clumps_, c); }

  std::vector<u8> heap_;
  MemPool pool_{};
  MemPool* saved_ = nullptr;
  std::vector<KitTexDictionary*> dicts_;
  std::vector<KitClump*> clumps_;
  std::vector<KitHierarchy*> hierarchies_;
  std::vector<KitAnimation*> animations_;
};

// A unit quaternion of `degrees` about the y axis.
inline void QuatY(f32 degrees, f32 q[4]) {
  const f32 h = degrees * 3.14159265f / 360.0f;
  q[0] = 0.0f;
  q[1] = std::sin(h);
  q[2] = 0.0f;
  q[3] = std::cos(h);
}

inline KitAnimKeyFrame Key(f32 time, f32 yDegrees, f32 tx, f32 ty, f32 tz, i32 previous) {
  KitAnimKeyFrame k{};
  k.time = time;
  QuatY(yDegrees, k.rotation);
  k.translation[0] = tx;
  k.translation[1] = ty;
  k.translation[2] = tz;
  k.previous = previous;
  return k;
}

}  // namespace scene_support
