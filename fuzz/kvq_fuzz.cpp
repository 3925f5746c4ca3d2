// The compressed texture decoder: a payload (what follows a ".kvq" file's
// DDS header) decoded into a texture and its slot rasters.
#include <cstddef>
#include <cstdint>

#include "platform/kit/kit_objects.h"
#include "render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Kit_EngineInit(0) && TexPlugin_Attach();
  if (!ready || size > (1u << 22)) return 0;
  if (KitTexture* t = Kvq_Decode("fuzz", data, static_cast<u32>(size))) Kit_TextureDestroy(t);
  return 0;
}
