// Animation files (".anm").
#include <cstddef>
#include <cstdint>

#include "platform/kit/kit_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KitStream s;
  u32 length;
  Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
  // length has no initial value, so it is used only once the search has succeeded.
  if (Kit_StreamFindChunk(&s, KIT_CHUNK_ANIMATION, &length, nullptr)) {
    if (KitAnimation* a = Kit_AnimationStreamRead(&s, length)) {
      // An accepted animation is written back out, so the writer also runs on whatever odd values
      // the reader let through.
      KitStream* out = Kit_StreamOpenMemoryWrite();
      Kit_AnimationStreamWrite(a, out);
      Kit_StreamClose(out);
      Kit_AnimationDestroy(a);
    }
  }
  return 0;
}
