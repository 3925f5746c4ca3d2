// Model files (".dff") and worlds (".bsp"): the clump and world readers on
// arbitrary bytes; whatever they accept must write back.
#include <cstddef>
#include <cstdint>

#include "fuzz_clump.h"
#include "platform/kit/kit_objects.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Fuzz_ReadClump(data, size, [](KitClump*) {});
  KitStream s;
  u32 length;
  Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
  if (Kit_StreamFindChunk(&s, KIT_CHUNK_WORLD, &length, nullptr)) {
    if (KitWorld* w = Kit_WorldStreamRead(&s, length)) {
      KitStream* out = Kit_StreamOpenMemoryWrite();
      Kit_WorldStreamWrite(w, out);
      Kit_StreamClose(out);
      Kit_WorldDestroy(w);
    }
  }
  return 0;
}
