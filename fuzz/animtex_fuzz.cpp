// The ballpark's animated-texture files (".crd", ".anm") come off the disc:
// any bytes must load into a set (or be refused), step for a while without
// reading outside the data or looping for ever, and release every
// reference they took.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_disc.h"
#include "platform/kit/kit.h"
#include "platform/kit/kit_objects.h"
#include "render/scene.h"
#include "render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (64u << 10)) return 0;
  FuzzQuiet quiet;
  if (!Kit_EngineInit(0)) std::abort();
  if (Kit_RegisterExtension(KIT_CLASS_TEXTURE, TEXPLUGIN_DATA_SIZE, TEXPLUGIN_ID, nullptr, nullptr, nullptr) < 0)
    std::abort();
  // Four textures of each set; higher numbers are missing.
  KitTexDictionary* dict = Kit_TexDictCreate();
  for (const char* prefix : {"c", "f"})
    for (int i = 1; i <= 4; ++i) {
      KitTexture* t = Kit_TextureCreate(Kit_RasterCreate(1, 1, 0, KIT_RASTER_TEXTURE));
      const std::string name = std::string(prefix) + "00" + std::to_string(i) + "_anm";
      Kit_TextureSetName(t, name.c_str());
      Kit_TexDictAddTexture(dict, t);
    }
  Kit_TexDictSetCurrent(dict);
  // The file's own bytes, exactly sized (the loader swaps them in place).
  std::vector<u8> file(data, data + size);
  for (AnimTexSet* set : {&gAnimTexCrowd, &gAnimTexSecond}) {
    std::vector<u8> copy = file;
    AnimTex_LoadSet(copy.empty() ? nullptr : copy.data(), static_cast<u32>(copy.size()), set,
                    set == &gAnimTexCrowd ? "c" : "f");
    for (int step = 0; step < 40; ++step) AnimTex_UpdateAll();
    AnimTex_ReleaseSet(set);
    for (u32 i = 0; i < ANIMTEX_MAX_TEXTURES; ++i)
      if (set->textures[i]) std::abort();
  }
  Kit_TexDictSetCurrent(nullptr);
  Kit_TexDictDestroy(dict);
  if (Kit_CountLiveObjects() != 0) std::abort();
  Kit_EngineTerm();
  return 0;
}
