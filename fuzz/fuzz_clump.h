// The model readers' common round: the first clump chunk of the bytes is
// read; whatever the reader accepts must write back, is handed to `visit`
// and is destroyed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/kit/kit_objects.h"

template <typename Visit>
void Fuzz_ReadClump(const uint8_t* data, size_t size, Visit visit) {
  KitStream s;
  u32 length;
  Kit_StreamInitMemory(&s, data, static_cast<u32>(size));
  if (!Kit_StreamFindChunk(&s, KIT_CHUNK_CLUMP, &length, nullptr)) return;
  KitClump* c = Kit_ClumpStreamRead(&s, length);
  if (!c) return;
  KitStream* out = Kit_StreamOpenMemoryWrite();
  Kit_ClumpStreamWrite(c, out);
  Kit_StreamClose(out);
  visit(c);
  Kit_ClumpDestroy(c);
}
