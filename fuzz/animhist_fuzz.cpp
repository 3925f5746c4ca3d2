// Timing histograms ("animcompress.th", u32 frequencies) to the codec's
// Huffman tables; an accepted build must give a consistent table.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "anim/animcodec.h"
#include "base/mem.h"
#include "fuzz_buffer.h"
#include "fuzz_untraced.h"

namespace {

// The codec's pool and scratch, made once.
std::vector<u8> gArena(1 << 17);
MemPool gPool;
std::vector<u8> gScratch(ANIMCODEC_SCRATCH_SIZE);
// The histogram: a heap block per input costs more than the build itself.
FuzzBuffer gHistogram(300 * 4);

// Every lookup entry within the list, the nodes and 12 bits, and every
// listed symbol below the symbol count. The checks add up without a
// comparison inside the loops: for values below 2^31, a > b exactly when
// (b - a) has its top bit set.
FUZZ_UNTRACED bool TablesConsistent(const AnimHuffmanTables& t) {
  const u32 nodes = 2u * static_cast<u32>(t.symbolCount) - 1u;
  u32 bad = 0;
  for (u32 p = 0; p < 4096; ++p) {
    const u32 e = t.lookup[p];
    bad |= t.listLength - (AnimHuffman_EntryFirst(e) + AnimHuffman_EntryCount(e));  // past the list
    bad |= ~(AnimHuffman_EntryNode(e) - nodes);                                      // no such node
    bad |= 12u - AnimHuffman_EntryLeftover(e);                                       // over 12 bits
  }
  for (u32 i = 0; i < t.listLength; ++i) bad |= ~(u32{t.list[i]} - static_cast<u32>(t.symbolCount));
  return (bad >> 31) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Mem_InitPool(&gPool, "animhist fuzz", gArena.data(), static_cast<u32>(gArena.size()), 16, 0);
  MemPool* previous = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&gPool);
  AnimCodec_ResetHuffmanTables();
  // Up to 300 frequencies, in a block of exactly their size (none: no block).
  const size_t count = size / 4 < 300 ? size / 4 : 300;
  u32* histogram = count ? reinterpret_cast<u32*>(gHistogram.Take(count * 4)) : nullptr;
  for (size_t i = 0; i < count; ++i) histogram[i] = ReadLE32(data + 4 * i);
  // The first byte also picks a smaller scratch now and then.
  u32 scratchSize = ANIMCODEC_SCRATCH_SIZE;
  if (size && (data[0] & 0x80)) scratchSize = 1024u * (data[0] & 0x3F);
  int result = AnimCodec_BuildHuffmanTables(histogram, static_cast<i32>(count), scratchSize,
                                            gScratch.data());
  const AnimHuffmanTables* t = AnimCodec_GetHuffmanTables();
  if (result == ANIMCODEC_OK) {
    if (!t || t->listLength > ANIMCODEC_MAX_SYMBOL_LIST) std::abort();
    if (!TablesConsistent(*t)) std::abort();
  } else if (t) {
    std::abort();  // a refused build leaves no tables behind
  }
  AnimCodec_ResetHuffmanTables();
  Mem_SetCurrentPool(previous);
  return 0;
}
