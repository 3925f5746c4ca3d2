// The ballpark's dynamic-object profiles come off the disc: any text must
// go through the ini reader into objects (the models, animations and
// textures a sample profile names are there), run, react to the
// cut-scenes and release every kit object it made.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "base/event.h"
#include "base/ini.h"
#include "base/mem.h"
#include "base/rand.h"
#include "fuzz_buffer.h"
#include "fuzz_disc.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "render/scene.h"
#include "render/texture.h"
#include "resource/resource.h"

namespace {

std::vector<u8> gHeap(8u << 20);
// The profile's text (inputs stop at 32 KiB).
FuzzBuffer gText(32u << 10);

// A model: a root frame carrying a one-node hierarchy, a child frame with
// one atomic whose material uses `texture`.
KitClump* Model(KitTexture* texture, KitHierarchy** h) {
  KitClump* c = Kit_ClumpCreate();
  KitFrame* root = Kit_FrameCreate();
  Kit_ClumpSetFrame(c, root);
  *h = Kit_HierarchyCreate(1);
  Kit_FrameSetHierarchy(root, *h);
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
  return c;
}

// The engine, the texture plug-in and the dictionary of the textures a
// sample profile names: set up once. The models and the animation are made
// for each input (the objects move their frames and change their
// geometry), and every kit object an input makes must be gone after it.
KitTexDictionary* gDictionary;
i32 gFixtureObjects;
constexpr i64 kParticleBudget = 10000;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzQuiet quiet;
  if (!Kit_EngineInit(0)) std::abort();
  if (Kit_RegisterExtension(KIT_CLASS_TEXTURE, TEXPLUGIN_DATA_SIZE, TEXPLUGIN_ID, nullptr, nullptr, nullptr) < 0)
    std::abort();
  gDictionary = Kit_TexDictCreate();
  for (const char* name : {"board0", "board1", "steam", "firework"}) {
    KitTexture* t = Kit_TextureCreate(Kit_RasterCreate(1, 1, 0, KIT_RASTER_TEXTURE));
    Kit_TextureSetName(t, name);
    Kit_TexDictAddTexture(gDictionary, t);
  }
  gFixtureObjects = Kit_CountLiveObjects();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (32u << 10)) return 0;
  FuzzQuiet quiet;
  MemPool pool;
  MemPool* previous = Mem_GetCurrentPool();
  Mem_InitPool(&pool, "DoProfileFuzz", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  KitTexDictionary* dict = gDictionary;
  Kit_TexDictSetCurrent(dict);
  KitHierarchy* h[2];
  KitClump* flag = Model(nullptr, &h[0]);
  KitClump* board = Model(Kit_TexDictFindTexture(dict, "board0"), &h[1]);
  KitAnimation* anim = Kit_AnimationCreate(1, 2, 0, 1.0f);
  Kit_AnimationGetFrames(anim)[1].time = 1.0f;
  Kit_AnimationGetFrames(anim)[1].previous = 0;
  DynamicObjectEntry entries[64] = {};
  const char* names[] = {"flag.dff", "flag.anm", "board.dff", "fireworks.dff", "homerun.anm"};
  void* values[] = {flag, anim, board, flag, anim};
  for (int i = 0; i < 5; ++i) {
    std::strcpy(entries[i].name, names[i]);
    entries[i].value = values[i];
    entries[i].isAnimation = i == 1 || i == 4;
  }

  // The reader writes into its text: a copy, in a block of exactly its size.
  char* text = reinterpret_cast<char*>(gText.Take(size));
  if (size) std::memcpy(text, data, size);
  IniFile ini{};
  Ini_Parse(&ini, size ? text : nullptr, static_cast<i32>(size));
  ResourceManager* r = Main_GetResources();
  r->dynamicObjectIni = &ini;
  r->dynamicObjects = entries;
  Event_Init();
  DynamicObj_Init();
  Particles_ClearRegistry();
  // The draws of the objects and their emitters start from the same seeds
  // for every input.
  Particles_RestartSeeds();
  Rand_Seed(&gRandGame, 1);
  DynamicObj_LoadAll();
  if (DynamicObj_GetCount() > DYNOBJ_MAX) std::abort();
  // Two seconds at 60 steps a second. A profile may keep thousands of
  // particles alive: once the steps have moved kParticleBudget of them in
  // all, the particles stop and only the objects go on, so that one input
  // costs a millisecond or so, not tens.
  i64 moved = 0;
  for (int step = 0; step < 120; ++step) {
    if (step == 10) Event_Post(EVT_CUTSCENE_START, 0, 57);
    if (step == 60) Event_Post(EVT_CUTSCENE_END, 0, 57);
    if (step == 70) Event_Post(EVT_CUTSCENE_START, 0, 1);
    DynamicObj_UpdateAll(1.0f / 60.0f);
    if (moved > kParticleBudget) continue;
    Particles_Update(1.0f / 60.0f);
    for (i32 k = 0; k < Particles_GetRegistryCount(); ++k) moved += Particles_GetRegistered(k)->liveCount;
  }
  DynamicObj_RenderAll(6);  // no drawing: the frames only
  for (i32 i = 0; i < DYNOBJ_MAX; ++i) DynamicObj_Release(DynamicObj_Get(i));
  DynamicObj_ClearList();
  if (Particles_GetRegistryCount() != 0) std::abort();
  r->dynamicObjectIni = nullptr;
  r->dynamicObjects = nullptr;
  Event_Init();
  Kit_ClumpDestroy(flag);
  Kit_ClumpDestroy(board);
  Kit_HierarchyDestroy(h[0]);
  Kit_HierarchyDestroy(h[1]);
  Kit_AnimationDestroy(anim);
  Kit_TexDictSetCurrent(nullptr);
  if (Kit_CountLiveObjects() != gFixtureObjects) std::abort();
  Mem_SetCurrentPool(previous);
  return 0;
}
