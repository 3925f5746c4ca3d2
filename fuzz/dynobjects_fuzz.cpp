// The ballpark's dynamic-object ini lists: the input is the ini text, put
// with a few objects (a model, an animation) into a ".dir" archive on a
// disc image in memory; the lists are read, their objects loaded through
// the loader, looked up and released. Every kit object made must be gone
// after the release.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/ini.h"
#include "base/mem.h"
#include "disc/skyfs_local.h"
#include "discbuild/discbuild.h"
#include "fuzz_buffer.h"
#include "fuzz_disc.h"
#include "kitbuild/kitbuild.h"
#include "platform/kit/kit_objects.h"
#include "resource/loader.h"
#include "resource/resource.h"

namespace {

std::vector<u8> Built(bool (*build)(const std::string&, std::vector<u8>*, std::string*), const char* source) {
  std::vector<u8> out;
  std::string error;
  if (!build(source, &out, &error)) std::abort();
  return out;
}

// The archive: the objects, made once, and the ini text, refilled per
// input; the disc's one file, the archive. Their buffers are kept from one
// input to the next, emptied after each.
struct Disc {
  std::vector<DirArchiveEntry> entries;
  std::vector<DiscFile> files = {{"DYN.DIR", {}}};
  Disc() {
    const std::vector<u8> model = Built(KitBuild_Model, "frame -1 0 0 0 1 0 0 0\nmaterial m 255 255 255 255\nquad 0 m 1 1\n");
    const std::vector<u8> anim = Built(KitBuild_Animation, "animation 1 1.0\nkey 0.0 0 0 0 1 0 0 0 -1\nkey 1.0 0 0 0 1 0 0 0 0\n");
    entries = {{"flag.dff", model}, {"flag.anm", anim}, {"board.dff", model}, {"board.anm", model}, {"bad.dff", anim},
               {"dynobj.ini", {}}};
    entries.back().data.reserve(64u << 10);
    files[0].data.reserve(1u << 20);
  }
};

Disc* gDisc;
std::vector<u8> gHeap(4u << 20);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  gDisc = new Disc;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (64u << 10)) return 0;
  Disc& disc = *gDisc;
  const std::vector<DirArchiveEntry>& entries = disc.entries;
  FuzzRefill(&disc.entries.back().data, data, data + size, 64u << 10);
  std::vector<u8>* image = FuzzDisc_ImageBuffer();
  std::string error;
  if (!DiscBuild_WriteDirArchive(entries, DirArchiveOptions{}, &disc.files[0].data, &error) ||
      !DiscBuild_WriteIso(disc.files, "FUZZ", image, &error))
    std::abort();

  FuzzQuiet quiet;
  if (!FuzzDisc_Open(*image)) std::abort();
  IsoCache_Build("cdrom0:\\");
  MemPool pool;
  MemPool* previous = Mem_GetCurrentPool();
  Mem_InitPool(&pool, "DynObjFuzz", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  Mem_SetCurrentPool(&pool);
  for (char suffix : {'d', 'n'}) {
    SkyFS_Init();
    auto* r = new ResourceManager{};
    int dir = SkyFS_OpenDir("DYN.DIR", 1);
    if (!dir) std::abort();
    int calls = 0;
    while (Resource_LoadDynamicObjects(r, "dynobj.ini", "park", suffix, dir))
      if (++calls > 2000) std::abort();  // the load must finish
    const int n = Resource_CountDynamicObjectEntries(r);
    for (int i = 0; i < n && r->dynamicObjects; ++i) Resource_FindDynamicObjectValue(r, r->dynamicObjects[i].name);
    for (const DirArchiveEntry& e : entries) Resource_FindDynamicObjectValue(r, e.name.c_str());
    Resource_ReleaseDynamicObjects(r);
    SkyFS_CloseDir(dir);
    delete r;
    if (Kit_CountLiveObjects() != 0) std::abort();
  }
  SkyFS_Init();
  Cdvd_CloseImage();
  Mem_SetCurrentPool(previous);
  disc.entries.back().data.clear();
  disc.files[0].data.clear();
  return 0;
}
