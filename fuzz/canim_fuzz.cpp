// Stored motions: validation, header conversion and a bounded decode.
// Input (what `animbuild seeds canim` writes): u16 n, n u32 histogram; u8 k,
// k codebooks {u8 bone, u16 words, u32 x words}; then the motion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "anim/animcodec.h"
#include "base/mem.h"
#include "fuzz_buffer.h"

namespace {

struct Reader {
  const uint8_t* p;
  size_t left;
  bool Take(size_t n, const uint8_t** out) {
    if (n > left) return false;
    *out = p;
    p += n;
    left -= n;
    return true;
  }
};

// The motion, the decode's room and a room too small for it.
FuzzBuffer gMotion(1u << 20);
FuzzBuffer gRoom((32u << 20) + 8);
FuzzBuffer gTightRoom((16u << 20) + 8);

// The codec's pool and scratch, made once.
std::vector<u8> gArena(1 << 18);
MemPool gPool;
std::vector<u8> gScratch(ANIMCODEC_SCRATCH_SIZE);
// The histogram and the codebooks: a heap block per list and input costs
// more than most decodes.
FuzzBuffer gHistogram(512 * 4);
std::vector<std::unique_ptr<FuzzBuffer>> gBooks = [] {
  std::vector<std::unique_ptr<FuzzBuffer>> books;
  for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) books.push_back(std::make_unique<FuzzBuffer>(0xFFFFu * 4));
  return books;
}();

// n little-endian words from `at`, copied into a block of exactly their
// size; nullptr for none.
const u32* ReadWords(FuzzBuffer* buffer, const uint8_t* at, u32 n) {
  if (n == 0) return nullptr;
  u32* out = reinterpret_cast<u32*>(buffer->Take(4u * n));
  for (u32 i = 0; i < n; ++i) out[i] = ReadLE32(at + 4 * i);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  Mem_InitPool(&gPool, "canim fuzz", gArena.data(), static_cast<u32>(gArena.size()), 16, 0);
  MemPool* previous = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&gPool);
  AnimCodec_ResetHuffmanTables();

  Reader r{data, size};
  const uint8_t* field;
  // Where the histogram and each bone's codebook sit in the input; a bone
  // named again takes the later book.
  const uint8_t* histogramAt = nullptr;
  u32 histogramCount = 0;
  const uint8_t* bookAt[ANIMCODEC_BONE_COUNT] = {};
  i32 counts[ANIMCODEC_BONE_COUNT] = {};
  const u32* words[ANIMCODEC_BONE_COUNT] = {};
  bool ok = r.Take(2, &field);
  if (ok) {
    histogramCount = ReadLE16(field);
    ok = histogramCount <= 512 && r.Take(4u * histogramCount, &field);
    histogramAt = field;
  }
  u32 k = 0;
  if (ok && (ok = r.Take(1, &field))) k = field[0];
  for (u32 i = 0; ok && i < k; ++i) {
    ok = r.Take(3, &field);
    if (!ok) break;
    u32 bone = field[0] % ANIMCODEC_BONE_COUNT, count = ReadLE16(field + 1);
    ok = r.Take(4u * count, &field);
    if (!ok) break;
    bookAt[bone] = field;
    counts[bone] = static_cast<i32>(count);
  }
  if (ok) {
    // Each list in a block of exactly its size; an empty one is no block.
    const u32* histogram = ReadWords(&gHistogram, histogramAt, histogramCount);
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b)
      words[b] = ReadWords(gBooks[b].get(), bookAt[b], static_cast<u32>(counts[b]));
    AnimCodec_SetCodebooks(counts, words);
    AnimCodec_BuildHuffmanTables(histogram, static_cast<i32>(histogramCount), ANIMCODEC_SCRATCH_SIZE,
                                 gScratch.data());
    // The motion on its own, 4-aligned as motions sit.
    u8* motion = gMotion.Take(r.left);
    if (r.left) std::memcpy(motion, r.p, r.left);
    u32 motionSize = static_cast<u32>(r.left);
    if (AnimCodec_Validate(motion, motionSize) == ANIMCODEC_OK) {
      AnimHeader header{};
      const u8* end = AnimCodec_InitHeader(&header, motion);
      if (end > motion + motionSize) std::abort();
      u64 room = u64{header.decodedSize} + ANIMCODEC_DECODE_SLACK;
      if (room <= (32u << 20)) {
        u8* base = gRoom.Take(static_cast<size_t>(room));
        int result;
        u8* last = AnimCodec_Decode(motion, &header, base, static_cast<u32>(room), gScratch.data(), &result);
        // An accepted motion with our own codebooks may still name an index
        // past them; anything else must decode inside its room.
        if (!last && result != ANIMCODEC_ERR_ROTATION_INDEX) std::abort();
        if (last && static_cast<u64>(last - base) > room) std::abort();
        // Too little room is refused, never overrun (the sanitizers watch).
        if (room > 64) {
          const u32 tight = static_cast<u32>(room / 2) & ~3u;
          AnimHeader again{};
          AnimCodec_InitHeader(&again, motion);
          AnimCodec_Decode(motion, &again, gTightRoom.Take(tight), tight, gScratch.data(), &result);
        }
      }
    }
  }
  AnimCodec_ResetHuffmanTables();
  Mem_SetCurrentPool(previous);
  return 0;
}
