// Texture dictionaries (".txd") and single native textures (".nat").
#include <cstddef>
#include <cstdint>

#include "platform/kit/kit_objects.h"

// Parses the same bytes twice, first for a dictionary chunk, which is written back to a memory
// stream if it reads, then for a lone native texture.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KitStream s;
  u32 length;
  Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
  if (Kit_StreamFindChunk(&s, KIT_CHUNK_TEXDICT, &length, nullptr)) {
    if (KitTexDictionary* d = Kit_TexDictStreamRead(&s, length)) {
      KitStream* out = Kit_StreamOpenMemoryWrite();
      Kit_TexDictStreamWrite(d, out);
      Kit_StreamClose(out);
      Kit_TexDictDestroy(d);
    }
  }
  // Starts again from the first byte, because the dictionary search and read have already moved
  // the stream.
  Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
  if (Kit_StreamFindChunk(&s, KIT_CHUNK_NATIVE_TEXTURE, &length, nullptr)) {
    if (KitTexture* t = Kit_TextureStreamReadNative(&s, length)) Kit_TextureDestroy(t);
  }
  return 0;
}
