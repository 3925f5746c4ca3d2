// Chunk-stream reader: headers, chunk search and every typed value read on
// arbitrary bytes.
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "platform/kit/kit_stream.h"

// Walks the chunks in order, then searches for five types, each on a stream set back to the start.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  KitStream s;
  Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
  KitChunkHeader h;
  while (Kit_StreamReadChunkHeader(&s, &h)) {
    u32 v;
    f32 f;
    u16 w;
    Kit_StreamReadU32(&s, &v);
    Kit_StreamReadF32(&s, &f);
    Kit_StreamReadU16(&s, &w);
    // The reads above take 4 + 4 + 2 = 10 bytes, so a length of 24 leaves 14 to skip; below 10
    // nothing is skipped.
    if (!Kit_StreamSkip(&s, h.length > 10 ? h.length - 10 : 0)) break;
  }
  for (u32 type : {0x01u, 0x10u, 0x16u, 0x1Bu, 0x0Bu}) {
    Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
    u32 length, version;
    if (Kit_StreamFindChunk(&s, type, &length, &version)) Kit_StreamSkip(&s, length);
  }
  return 0;
}
