// The ballpark lighting ini ("Lights.ini", "hdlights.ini", "oblights.ini"):
// any text parsed as an ini and read by day and by night into a light set
// and into each set of the light rig.
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "base/ini.h"
#include "base/mem.h"
#include "render/lights.h"
#include "render/render.h"
#include "resource/resource.h"

namespace {

std::vector<u8> gHeap(4u << 20);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 16)) return 0;  // the ini tables of a larger text would outgrow the pool
  static ResourceManager* r = new ResourceManager{};
  MemPool pool;
  Mem_InitPool(&pool, "LightsFuzz", gHeap.data(), static_cast<u32>(gHeap.size()), 128, 0);
  MemPool* previous = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  // Exactly size bytes, no terminator after them.
  std::unique_ptr<char[]> text(new char[size ? size : 1]);
  if (size) std::memcpy(text.get(), data, size);
  IniFile ini{};
  Ini_Parse(&ini, text.get(), static_cast<i32>(size));
  for (char suffix : {'d', 'n'}) {
    LightSet set;
    Light_InitLightSet(&set);
    Resource_ParseLightSet(r, &set, &ini, suffix);
    for (i32 index = 0; index < 3; ++index) Resource_LoadLightSet(r, &ini, suffix, index);
  }
  Ini_Free(&ini);
  Mem_SetCurrentPool(previous);
  return 0;
}
