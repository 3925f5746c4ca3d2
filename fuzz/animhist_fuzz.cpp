// Timing histograms ("animcompress.th", u32 frequencies) to the codec's
// Huffman tables; an accepted build must give a consistent table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "anim/animcodec.h"
#include "base/mem.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<u8> arena(1 << 17);
  static MemPool pool;
  static std::vector<u8> scratch(ANIMCODEC_SCRATCH_SIZE);
  Mem_InitPool(&pool, "animhist fuzz", arena.data(), static_cast<u32>(arena.size()), 16, 0);
  MemPool* previous = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  AnimCodec_ResetHuffmanTables();
  std::vector<u32> histogram;
  for (size_t i = 0; i + 4 <= size && histogram.size() < 300; i += 4) histogram.push_back(ReadLE32(data + i));
  // The first byte also picks a smaller scratch now and then.
  u32 scratchSize = ANIMCODEC_SCRATCH_SIZE;
  if (size && (data[0] & 0x80)) scratchSize = 1024u * (data[0] & 0x3F);
  int result = AnimCodec_BuildHuffmanTables(histogram.data(), static_cast<i32>(histogram.size()), scratchSize,
                                            scratch.data());
  const AnimHuffmanTables* t = AnimCodec_GetHuffmanTables();
  if (result == ANIMCODEC_OK) {
    if (!t || t->listLength > ANIMCODEC_MAX_SYMBOL_LIST) std::abort();
    u32 nodes = 2u * static_cast<u32>(t->symbolCount) - 1u;
    for (u32 p = 0; p < 4096; ++p) {
      u32 e = t->lookup[p];
      if (AnimHuffman_EntryFirst(e) + AnimHuffman_EntryCount(e) > t->listLength) std::abort();
      if (AnimHuffman_EntryNode(e) >= nodes || AnimHuffman_EntryLeftover(e) > 12) std::abort();
    }
    for (u32 i = 0; i < t->listLength; ++i)
      if (t->list[i] >= t->symbolCount) std::abort();
  } else if (t) {
    std::abort();  // a refused build leaves no tables behind
  }
  AnimCodec_ResetHuffmanTables();
  Mem_SetCurrentPool(previous);
  return 0;
}
