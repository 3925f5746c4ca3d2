// The texture plugin's chunk with its native raster records, read into a
// texture and written back.
#include <cstddef>
#include <cstdint>

#include "platform/kit/kit_objects.h"
#include "render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Kit_EngineInit(0) && TexPlugin_Attach();
  if (!ready || size > (1u << 22)) return 0;
  KitTexture* t = Kit_TextureCreate(Kit_RasterCreate(8, 8, 0, KIT_RASTER_TEXTURE | KIT_RASTER_FORMAT_8888));
  KitStream s;
  Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
  if (TexPlugin_ReadData(&s, t, static_cast<u32>(size))) {
    KitStream* out = Kit_StreamOpenMemoryWrite();
    TexPlugin_WriteData(out, t);
    Kit_StreamClose(out);
  }
  Kit_TextureDestroy(t);
  return 0;
}
