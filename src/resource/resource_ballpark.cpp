// The ballpark set: a ballpark's textures, model, world, crowd and
// animation data, light positions and lighting, its animated scene object
// and dynamic objects, all from "stadiums.dir"; the day and night sky
// switch, the shadow world and the releases.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "platform/kit/kit.h"
#include "base/mem.h"
#include "disc/ini_load.h"
#include "disc/skyfs.h"
#include "platform/kit/kit_objects.h"
#include "render/render.h"
#include "render/texture.h"
#include "resource/loader.h"
#include "resource/resource_local.h"

namespace {

// Loads one ballpark over repeated calls and later takes it apart again. Resource_LoadBallpark
// keeps its place in sPark. It queues files on the manager's shared loader, returns 1 while they
// are read, then goes on to the textures, the model and world, the lights, the scene object and
// the dynamic objects. The nested loaders keep their own steps in the same record and use the same
// queue, so one must finish before the next begins. What is loaded ends up in the ResourceManager,
// where the lookups find it. Release destroys objects before the dictionaries that hold their
// textures.
constexpr const char* kStadiumsDir = "stadiums.dir";
// No case carries this number, so the switch reaches its default branch, which closes the archive
// and resets the state.
constexpr int kStepClose = 100;
// The shadow world is a cube around the origin, 35000 cm or 350 m along each side.
constexpr f32 kWorldExtent = 17500.0f;  // centimetres each way from the origin
constexpr f32 kFeetToCentimetres = 30.48f;

// The set's own state between calls: reset when it finishes.
struct BallparkState {
  // The case the next call of Resource_LoadBallpark resumes at; 0 begins a new load.
  int step;
  // Stays open through all steps, since the light text and the sub-archive are read through it; 0
  // is treated as not open.
  int stadiumsDir;
  char suffix;  // 'd' by day, 'n' by night
  int subDir;   // the dynamic-object sub-archive, 0 when absent
  // Kept here rather than on the stack because the queued loads outlast a single call.
  char path[64];
  char name[64];
  // This and the next two are the resume points of the scene object, dynamic object and object
  // list loaders; each goes back to 0 when its loader finishes.
  int sceneStep;
  int dynStep;
  int listStep;
};
// There is one such record, so only one ballpark can be loading at a time.
BallparkState sPark = {};

// The shadow receiver's world (model 29 in it): made by the game set,
// destroyed with the ballpark.
KitWorld* sShadowWorld = nullptr;

// Rounds up to a multiple of `to`, which must not be 0: RoundUp(100, 64) gives 163 / 64 * 64 =
// 128, while 128 stays 128. The sum must fit in 32 bits.
u32 RoundUp(u32 size, u32 to) { return (size + to - 1) / to * to; }

// Moves the address forward by at most 63 bytes: 0x1010 becomes 0x1040 and 0x1040 stays. The
// caller must allocate that slack, and since the original address is not kept, the block goes with
// its heap mark and not by a free of this pointer.
void* Align64(void* block) {
  auto p = reinterpret_cast<std::uintptr_t>(block);
  return reinterpret_cast<void*>((p + 63) & ~static_cast<std::uintptr_t>(63));
}

// A raw data entry into a 64-byte aligned game-heap block. -> its size.
u32 ReserveData(int dir, const char* file, const char* tag, void** data) {
  // The size returned is the exact one, while the block is rounded up to whole sectors plus 64
  // bytes for the alignment. Size 0 gives a null block, and the caller then queues no read.
  u32 size = SkyFS_GetEntrySize(dir, file);
  *data = size ? Align64(Mem_Alloc(tag, RoundUp(size, SKYFS_SECTOR) + 64, 0)) : nullptr;
  return size;
}

// Shows the day or night sky: its raster and extension record on the sky
// texture, the raster kept in video memory.
void SwitchSky(ResourceManager* r, int night) {
  if (!r->skyTexture) return;
  KitRaster* raster = night ? r->nightSkyRaster : r->daySkyRaster;
  const u8* record = night ? r->nightSkyRecord : r->daySkyRecord;
  // With no raster for the chosen time of day, the sky texture keeps the one it has.
  if (!raster) return;
  Kit_TextureSetRaster(r->skyTexture, raster);
  // The extension record must change together with the raster it describes; a texture without the
  // extension only gets the raster.
  if (TexPluginData* own = TexPlugin_GetData(r->skyTexture)) std::memcpy(own, record, sizeof *own);
  Kit_TexCacheLockRaster(raster);
}

KitAtomic* FlagForShadows(KitAtomic* atomic, void*) {
  Kit_AtomicSetFlags(atomic, KIT_ATOMIC_RENDER | KIT_ATOMIC_COLLISION_TEST);
  return atomic;
}

// Pumps the loader: 1 while it works, 0 once the queue is done and closed.
int Pump(ResourceManager* r) {
  // Closes the queue as soon as it is done, so each Loader_Reset is matched by one close and the
  // calling step can queue new files in the same call.
  if (Loader_Pump(r, 0)) return 1;
  Loader_Close(r);
  return 0;
}

const char* TechType(const IniFile* ini, const char* section, char* out, i32 size) {
  // A section without the key gives an empty string, which ForEachObject counts as 0 entries.
  return Ini_GetString(ini, section, "TechType", "", out, size);
}

// Calls fn(section, entries) for each object of the ini's list; stops at
// the first empty name.
template <typename Fn>
void ForEachObject(const IniFile* ini, Fn fn) {
  // Keys run DynamicObject0, DynamicObject1 and so on without gaps: a missing number hides all
  // objects after it.
  for (int i = 0;; ++i) {
    char key[32];
    char section[INI_NAME_SIZE];
    std::snprintf(key, sizeof key, "DynamicObject%d", i);
    Ini_GetString(ini, "DYNAMICOBJECTS", key, "", section, sizeof section);
    if (!section[0]) return;
    char tech[32];
    TechType(ini, section, tech, sizeof tech);
    // An "HAnim" object needs two table entries, a model and its animation; "TexAnim" needs only
    // the model; other types need none. A list with one of each therefore counts 2 + 1 + 0 = 3.
    int entries = std::strcmp(tech, "HAnim") == 0 ? 2 : std::strcmp(tech, "TexAnim") == 0 ? 1 : 0;
    fn(section, entries);
  }
}

}  // namespace

KitWorld* Resource_GetShadowWorld() { return sShadowWorld; }

// Steps fall through within one call until a queue is still busy. The name and night arguments are
// read at step 0 only; later calls go by the copies in sPark.
int Resource_LoadBallpark(ResourceManager* r, const char* name, int night) {
  switch (sPark.step) {
    case 0: {
      Resource_Report(1102);
      Resource_CopyName(sPark.name, sizeof sPark.name, name);
      sPark.suffix = night ? 'n' : 'd';
      SwitchSky(r, night);
      // The records of an earlier ballpark went with the phase mark.
      r->dynamicObjectIni = nullptr;
      r->sceneObject = nullptr;
      r->dynamicObjects = nullptr;
      Resource_CopyName(sPark.path, sizeof sPark.path, kStadiumsDir);
      sPark.stadiumsDir = SkyFS_OpenDir(sPark.path, 1);
      Loader_Reset(r);
      char file[80];
      std::snprintf(file, sizeof file, "%s%c.txd", sPark.name, sPark.suffix);
      Loader_AddItem(r, sPark.path, file, nullptr, 0, r->texDicts, RESOURCE_TXD_BALLPARK, Loader_ReadTexDictItem);
      sPark.step = 1;
    }
      [[fallthrough]];
    case 1:
      if (Pump(r)) return 1;
      // Current before the model and world are queued, so this dictionary is in place while they
      // are read.
      Resource_SetCurrentTexDict(r, RESOURCE_TXD_BALLPARK);
      sPark.step = 2;
      [[fallthrough]];
    case 2: {
      char file[80];
      std::snprintf(file, sizeof file, "%s%c.crd", sPark.name, sPark.suffix);
      // The sizes are needed before the queue is built, because these two items are read straight
      // into blocks reserved here. For a park "abc" at night the files are "abcn.crd" and
      // "abcn.anm".
      r->crowdDataSize = ReserveData(sPark.stadiumsDir, file, "Crowd data", &r->crowdData);
      std::snprintf(file, sizeof file, "%s%c.anm", sPark.name, sPark.suffix);
      r->ballparkAnimDataSize = ReserveData(sPark.stadiumsDir, file, "Anim data", &r->ballparkAnimData);
      Loader_Reset(r);
      std::snprintf(file, sizeof file, "%s%c.dff", sPark.name, sPark.suffix);
      Loader_AddItem(r, sPark.path, file, nullptr, 0, r->models, 26, Loader_ReadBallparkModelItem);
      // The world has no day or night letter: both versions of a ballpark share one file.
      std::snprintf(file, sizeof file, "%s.bsp", sPark.name);
      Loader_AddItem(r, sPark.path, file, nullptr, 0, &r->ballparkWorld, 0, Loader_ReadWorldItem);
      if (r->crowdDataSize) {
        std::snprintf(file, sizeof file, "%s%c.crd", sPark.name, sPark.suffix);
        // The length passed is rounded the same way as in ReserveData, so whole sectors fit the
        // block.
        Loader_AddItem(r, sPark.path, file, r->crowdData, RoundUp(r->crowdDataSize, SKYFS_SECTOR), nullptr, 0,
                       nullptr);
      }
      if (r->ballparkAnimDataSize) {
        std::snprintf(file, sizeof file, "%s%c.anm", sPark.name, sPark.suffix);
        Loader_AddItem(r, sPark.path, file, r->ballparkAnimData, RoundUp(r->ballparkAnimDataSize, SKYFS_SECTOR),
                       nullptr, 0, nullptr);
      }
      sPark.step = 3;
    }
      [[fallthrough]];
    case 3: {
      if (Pump(r)) return 1;
      char file[80];
      std::snprintf(file, sizeof file, "%s.txt", sPark.name);
      u32 size = SkyFS_GetEntrySize(sPark.stadiumsDir, file);
      // Cleared even when there is no text file, so the lights of an earlier ballpark do not
      // remain.
      for (i32& c : r->lightCounts) c = 0;
      if (size) {
        // The text is needed only while it is parsed; the mark gives its heap space back right
        // away.
        Mem_PushMark();
        if (const void* text = SkyFS_LoadEntry(sPark.stadiumsDir, file, "Light Init Data"))
          Resource_ParseLightPositions(r, static_cast<const char*>(text), size);
        Mem_PopMark(0);
      }
      Resource_LoadBallparkLights(r, sPark.suffix, sPark.stadiumsDir);
      sPark.step = 4;
      // Nothing is pending here, yet the call ends, so step 4 starts on the next update.
      return 1;
    }
    case 4: {
      Resource_Report(1208);
      char file[80];
      std::snprintf(file, sizeof file, "%s%c_DO.dir", sPark.name, sPark.suffix);
      sPark.subDir = sPark.stadiumsDir ? SkyFS_OpenSubDir(file, sPark.stadiumsDir, 1) : 0;
      Resource_Report(1212);
      sPark.step = 5;
    }
      [[fallthrough]];
    case 5:
      // Without a sub-archive the scene object is skipped. Otherwise this step repeats until the
      // nested loader returns 0.
      if (sPark.subDir && Resource_LoadSceneObject(r, sPark.suffix == 'd' ? "Day" : "Night", sPark.subDir))
        return 1;
      sPark.step = 6;
      [[fallthrough]];
    case 6:
      // The scene object load made its own dictionary current; the ballpark's must be back before
      // the dynamic objects are read.
      Resource_SetCurrentTexDict(r, RESOURCE_TXD_BALLPARK);
      sPark.step = 7;
      [[fallthrough]];
    case 7:
      if (sPark.subDir) {
        char ini[80];
        std::snprintf(ini, sizeof ini, "%s%c_DO.ini", sPark.name, sPark.suffix);
        if (Resource_LoadDynamicObjects(r, ini, sPark.name, sPark.suffix, sPark.subDir)) return 1;
        Resource_Report(1240);
        // Closed only after both nested loaders are done with it, and before the archive that
        // contains it.
        SkyFS_CloseDir(sPark.subDir);
      }
      sPark.step = kStepClose;
      [[fallthrough]];
    default:
      if (sPark.stadiumsDir) SkyFS_CloseDir(sPark.stadiumsDir);
      // Puts every step counter back to 0, ready for the next ballpark.
      sPark = BallparkState{};
      Resource_Report(1262);
      return 0;
  }
}

int Resource_LoadSceneObject(ResourceManager* r, const char* dayOrNight, int subDir) {
  // Fetched from the manager on each call, since a later step starts without the local pointer set
  // in step 0.
  SceneObjectRecord* s = r->sceneObject;
  switch (sPark.sceneStep) {
    case 0: {
      s = r->sceneObject = static_cast<SceneObjectRecord*>(Mem_Alloc("dynamic objects", sizeof(SceneObjectRecord), 0));
      std::memset(s, 0, sizeof *s);
      // Only the exact word "Night" selects night; null or other text gives day.
      bool night = dayOrNight && std::strcmp(dayOrNight, "Night") == 0;
      s->dayNight = night ? 'n' : 'd';
      const char* word = night ? "night" : "day";
      constexpr int kVariant = 1;
      // Gives "night01.dff" or "day01.dff"; the animation and dictionary names follow the same
      // pattern.
      std::snprintf(s->dffName, sizeof s->dffName, "%s%02d.dff", word, kVariant);
      std::snprintf(s->anmName, sizeof s->anmName, "%s%02d.anm", word, kVariant);
      char file[32];
      std::snprintf(file, sizeof file, "%s%02d.txd", word, kVariant);
      Loader_Reset(r);
      Loader_AddItem(r, SkyFS_GetDirPath(subDir), file, nullptr, 0, r->texDicts, RESOURCE_TXD_SCENE,
                     Loader_ReadTexDictItem);
      sPark.sceneStep = 1;
    }
      [[fallthrough]];
    case 1:
      if (Pump(r)) return 1;
      // The dictionary has a queue of its own so that it is complete and current before the model
      // is read.
      Resource_SetCurrentTexDict(r, RESOURCE_TXD_SCENE);
      sPark.sceneStep = 2;
      [[fallthrough]];
    case 2:
      s->clump = nullptr;
      s->animation = nullptr;
      Loader_Reset(r);
      // The loader writes through these addresses later, so the record must stay where it is until
      // the queue is done.
      Loader_AddItem(r, SkyFS_GetDirPath(subDir), s->dffName, nullptr, 0, &s->clump, 0, Loader_ReadClumpItem);
      Loader_AddItem(r, SkyFS_GetDirPath(subDir), s->anmName, nullptr, 0, &s->animation, 0,
                     Loader_ReadAnimationToItem);
      sPark.sceneStep = 3;
      [[fallthrough]];
    case 3:
      if (Pump(r)) return 1;
      sPark.sceneStep = 4;
      [[fallthrough]];
    default:
      // Runs once the queue has ended, even if a file failed and left its pointer null.
      DynamicObj_InitMain();
      sPark.sceneStep = 0;
      return 0;
  }
}

int Resource_LoadDynamicObjects(ResourceManager* r, const char* iniName, const char*, char,
                                int subDir) {
  switch (sPark.dynStep) {
    case 0:
      Resource_Report(1300);
      r->dynamicObjectIni = Ini_Load(iniName, subDir);
      Resource_Report(1304);
      sPark.dynStep = 1;
      [[fallthrough]];
    case 1:
      // Without an ini there is no list to load, and the step passes on directly.
      if (r->dynamicObjectIni && Resource_LoadDynamicObjectList(r, subDir)) return 1;
      sPark.dynStep = 2;
      // Ends the call once more, so DynamicObj_LoadAll runs on the following update with the whole
      // list in memory.
      return 1;
    default:
      DynamicObj_LoadAll();
      sPark.dynStep = 0;
      return 0;
  }
}

// Gives the table's capacity, not the number of names filled in: an object with an empty file name
// is counted but takes no entry. It reads the ini each time, so the ini must stay loaded as long
// as the table is in use.
int Resource_CountDynamicObjectEntries(ResourceManager* r) {
  if (!r->dynamicObjectIni) return 0;
  int n = 0;
  ForEachObject(r->dynamicObjectIni, [&](const char*, int entries) { n += entries; });
  return n;
}

void* Resource_FindDynamicObjectValue(ResourceManager* r, const char* name) {
  if (!r->dynamicObjects || !name) return nullptr;
  int n = Resource_CountDynamicObjectEntries(r);
  // Entries are filled from the front, so the first empty name ends the search. A null result can
  // also mean that the name is listed but its file has not been loaded.
  for (int i = 0; i < n && r->dynamicObjects[i].name[0]; ++i)
    if (std::strcmp(r->dynamicObjects[i].name, name) == 0) return r->dynamicObjects[i].value;
  return nullptr;
}

void* Resource_FindDynamicObjectOfKind(ResourceManager* r, const char* name, bool animation) {
  if (!r->dynamicObjects || !name) return nullptr;
  int n = Resource_CountDynamicObjectEntries(r);
  for (int i = 0; i < n && r->dynamicObjects[i].name[0]; ++i)
    if (std::strcmp(r->dynamicObjects[i].name, name) == 0)
      return r->dynamicObjects[i].isAnimation == animation ? r->dynamicObjects[i].value : nullptr;
  return nullptr;
}

int Resource_LoadDynamicObjectList(ResourceManager* r, int subDir) {
  // The table and queue are built on the first call only; later calls just pump. The early returns
  // leave listStep at 0.
  if (sPark.listStep == 0) {
    const IniFile* ini = r->dynamicObjectIni;
    if (!ini) return 0;
    int n = Resource_CountDynamicObjectEntries(r);
    if (n == 0) {
      r->dynamicObjects = nullptr;
      return 0;
    }
    r->dynamicObjects = static_cast<DynamicObjectEntry*>(Mem_Alloc("dynamic objects", n * sizeof(DynamicObjectEntry), 0));
    // Zeroing gives unused entries an empty name, which the searches take as the end, and a null
    // value, which the release skips.
    std::memset(r->dynamicObjects, 0, n * sizeof(DynamicObjectEntry));
    Loader_Reset(r);
    int next = 0;
    // The next free entry takes the name of the key; an empty name leaves
    // it free for the next one.
    auto take = [&](const char* section, const char* key, LoaderReader reader) {
      if (next >= n) return;
      DynamicObjectEntry& e = r->dynamicObjects[next];
      Ini_GetString(ini, section, key, "", e.name, sizeof e.name);
      if (!e.name[0]) return;
      // The kind is taken from the reader, which decides how the value must later be destroyed.
      e.isAnimation = reader == Loader_ReadAnimationToItem;
      // Advances only for a name that was present. If an "HAnim" object at entry 0 has no ANMName,
      // the next object's model takes entry 1.
      ++next;
      if (!Resource_FindDynamicObjectValue(r, e.name) && SkyFS_GetEntrySize(subDir, e.name) > 0)
        Loader_AddItem(r, SkyFS_GetDirPath(subDir), e.name, nullptr, 0, &e.value, 0, reader);
    };
    ForEachObject(ini, [&](const char* section, int entries) {
      if (entries == 0) return;
      take(section, "DFFName", Loader_ReadClumpItem);
      // Only "HAnim" objects have two entries; "TexAnim" stops at the model.
      if (entries == 2) take(section, "ANMName", Loader_ReadAnimationToItem);
    });
    sPark.listStep = 1;
  }
  if (Pump(r)) return 1;
  sPark.listStep = 0;
  return 0;
}

void Resource_ReleaseDynamicObjectList(ResourceManager* r) {
  // The count comes from the ini, so this must run before dynamicObjectIni is cleared; otherwise
  // it is 0 and nothing is destroyed.
  int n = Resource_CountDynamicObjectEntries(r);
  if (!r->dynamicObjects || n <= 0) return;
  // Animations first, then the models they may move.
  for (int kind = 0; kind < 2; ++kind) {
    for (int i = 0; i < n; ++i) {
      DynamicObjectEntry& e = r->dynamicObjects[i];
      // Pass 0 takes entries with isAnimation set and pass 1 the others; entries without a value
      // are skipped in both.
      if (!e.value || e.isAnimation != (kind == 0)) continue;
      if (kind == 0) Kit_AnimationDestroy(static_cast<KitAnimation*>(e.value));
      else Kit_ClumpDestroy(static_cast<KitClump*>(e.value));
      // Cleared so that a second release finds nothing to destroy.
      e.value = nullptr;
      e.name[0] = '\0';
    }
  }
}

void Resource_ReleaseDynamicObjects(ResourceManager* r) {
  Resource_ReleaseDynamicObjectList(r);
  for (i32 i = 0; i < 64; ++i) DynamicObj_Release(DynamicObj_Get(i));
  DynamicObj_ClearList();
}

void Resource_ReleaseBallpark(ResourceManager* r) {
  Resource_ReleaseDynamicObjects(r);
  // The scene object names the scenery model destroyed next: forgotten
  // first, so nothing steps or draws it after the ballpark is gone.
  DynamicObj_ReleaseMain();
  if (SceneObjectRecord* s = r->sceneObject) {
    // The animation goes before the clump, in the same order as for the dynamic objects.
    if (s->animation) Kit_AnimationDestroy(s->animation);
    if (s->clump) Kit_ClumpDestroy(s->clump);
    s->animation = nullptr;
    s->clump = nullptr;
  }
  // Must follow the clump's destruction: a dictionary is refused while one of its textures has
  // another holder.
  Resource_ReleaseTexDict(r, RESOURCE_TXD_SCENE);
  Resource_Report(1390);
  SceneObjects_Release();
  // The stadium drops its reference before the world it points to is destroyed.
  Stadium_ForgetWorld();
  Kit_WorldDestroy(r->ballparkWorld);
  Render_ReleaseDeferred(0);
  Resource_ReleaseModel(r, 26);
  Tex_UnlockAllRasters();
  if (sShadowWorld) Kit_WorldDestroy(sShadowWorld);
  sShadowWorld = nullptr;
  // Comes after the world and model 26 are gone, as their hold on its textures would make the
  // release refuse.
  Resource_ReleaseTexDict(r, RESOURCE_TXD_BALLPARK);
  r->ballparkWorld = nullptr;
  // The records stay in the game heap until the phase mark is popped, but
  // nothing may reach them once their objects are gone.
  r->dynamicObjectIni = nullptr;
  r->sceneObject = nullptr;
  r->dynamicObjects = nullptr;
}

void Resource_CreateShadowWorld(ResourceManager* r) {
  // Without model 29 nothing is made, and an existing shadow world stays as it is.
  KitClump* clump = r->models[29];
  if (!clump) return;
  if (KitFrame* frame = Kit_ClumpGetFrame(clump)) {
    // Feet with z up -> centimetres with y up.
    Kit_FrameRotate(frame, KitV3{1.0f, 0.0f, 0.0f}, -90.0f, KIT_COMBINE_REPLACE);
    // The rotation replaces the frame's old transform, so a repeated call does not scale twice. A
    // point (10, 20, 3) in feet turns to (10, 3, -20) and becomes (304.8, 91.44, -609.6) in
    // centimetres.
    Kit_FrameScale(frame, KitV3{kFeetToCentimetres, kFeetToCentimetres, kFeetToCentimetres}, KIT_COMBINE_AFTER);
  }
  // An earlier shadow world is destroyed first, as sShadowWorld is its only reference here.
  if (sShadowWorld) Kit_WorldDestroy(sShadowWorld);
  const f32 lo[3] = {-kWorldExtent, -kWorldExtent, -kWorldExtent};
  const f32 hi[3] = {kWorldExtent, kWorldExtent, kWorldExtent};
  sShadowWorld = Kit_WorldCreate(lo, hi);
  Kit_ClumpForAllAtomics(clump, FlagForShadows, nullptr);
  Kit_WorldAddClump(sShadowWorld, clump);
}

// Null both without a record and while the clump has not been read.
KitClump* Resource_GetSceneObjectClump(ResourceManager* r) { return r->sceneObject ? r->sceneObject->clump : nullptr; }
KitAnimation* Resource_GetSceneObjectAnimation(ResourceManager* r) {
  return r->sceneObject ? r->sceneObject->animation : nullptr;
}
IniFile* Resource_GetDynamicObjectIni(ResourceManager* r) { return r->dynamicObjectIni; }
