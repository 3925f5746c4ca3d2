// DDS images read from memory and made into rasters (the plain variants)
// or decoded (compressed payloads).
#include <cstddef>
#include <cstdint>

#include "platform/kit/kit_objects.h"
#include "render/texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = Kit_EngineInit(0) && TexPlugin_Attach();
  if (!ready || size > (1u << 22)) return 0;
  DdsImage image;
  if (Dds_ReadMemory(&image, data, static_cast<u32>(size))) {
    if (ReadLE32(image.header + DDS_OFF_PF_FLAGS) & DDS_PF_FOURCC) {
      if (image.dataSize)
        if (KitTexture* t = Kvq_Decode("fuzz", image.data, image.dataSize)) Kit_TextureDestroy(t);
    } else if (KitRaster* r = Dds_MakeRaster(&image)) {
      Kit_RasterDestroy(r);
    }
  }
  Dds_ReleaseImage(&image);
  return 0;
}
