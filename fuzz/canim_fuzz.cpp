// Stored motions: validation, header conversion and a bounded decode.
// Input (what `animbuild seeds canim` writes): u16 n, n u32 histogram; u8 k,
// k codebooks {u8 bone, u16 words, u32 x words}; then the motion.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anim/animcodec.h"
#include "base/mem.h"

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

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::vector<u8> arena(1 << 18);
  static MemPool pool;
  static std::vector<u8> scratch(ANIMCODEC_SCRATCH_SIZE);
  Mem_InitPool(&pool, "canim fuzz", arena.data(), static_cast<u32>(arena.size()), 16, 0);
  MemPool* previous = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  AnimCodec_ResetHuffmanTables();

  Reader r{data, size};
  const uint8_t* field;
  std::vector<u32> histogram;
  std::vector<std::vector<u32>> books(ANIMCODEC_BONE_COUNT);
  i32 counts[ANIMCODEC_BONE_COUNT] = {};
  const u32* words[ANIMCODEC_BONE_COUNT] = {};
  bool ok = r.Take(2, &field);
  if (ok) {
    u32 n = ReadLE16(field);
    ok = n <= 512 && r.Take(4u * n, &field);
    for (u32 i = 0; ok && i < n; ++i) histogram.push_back(ReadLE32(field + 4 * i));
  }
  u32 k = 0;
  if (ok && (ok = r.Take(1, &field))) k = field[0];
  for (u32 i = 0; ok && i < k; ++i) {
    ok = r.Take(3, &field);
    if (!ok) break;
    u32 bone = field[0] % ANIMCODEC_BONE_COUNT, count = ReadLE16(field + 1);
    ok = r.Take(4u * count, &field);
    if (!ok) break;
    books[bone].clear();
    for (u32 w = 0; w < count; ++w) books[bone].push_back(ReadLE32(field + 4 * w));
  }
  if (ok) {
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
      counts[b] = static_cast<i32>(books[b].size());
      words[b] = books[b].data();
    }
    AnimCodec_SetCodebooks(counts, words);
    AnimCodec_BuildHuffmanTables(histogram.data(), static_cast<i32>(histogram.size()), ANIMCODEC_SCRATCH_SIZE,
                                 scratch.data());
    // The motion on its own, 4-aligned as motions sit.
    std::vector<u32> motionWords((r.left + 3) / 4 + 1);
    u8* motion = reinterpret_cast<u8*>(motionWords.data());
    if (r.left) std::memcpy(motion, r.p, r.left);
    u32 motionSize = static_cast<u32>(r.left);
    if (AnimCodec_Validate(motion, motionSize) == ANIMCODEC_OK) {
      AnimHeader header{};
      const u8* end = AnimCodec_InitHeader(&header, motion);
      if (end > motion + motionSize) std::abort();
      u64 room = u64{header.decodedSize} + ANIMCODEC_DECODE_SLACK;
      if (room <= (32u << 20)) {
        std::vector<u32> out(static_cast<size_t>(room / 4 + 1));
        u8* base = reinterpret_cast<u8*>(out.data());
        int result;
        u8* last = AnimCodec_Decode(motion, &header, base, static_cast<u32>(room), scratch.data(), &result);
        // An accepted motion with our own codebooks may still name an index
        // past them; anything else must decode inside its room.
        if (!last && result != ANIMCODEC_ERR_ROTATION_INDEX) std::abort();
        if (last && static_cast<u64>(last - base) > room) std::abort();
        // Too little room is refused, never overrun (the sanitizers watch).
        if (room > 64) {
          std::vector<u8> small(static_cast<size_t>(room / 2));
          std::vector<u32> tight((small.size() + 3) / 4);
          AnimHeader again{};
          AnimCodec_InitHeader(&again, motion);
          AnimCodec_Decode(motion, &again, reinterpret_cast<u8*>(tight.data()), static_cast<u32>(room / 2) & ~3u,
                           scratch.data(), &result);
        }
      }
    }
  }
  AnimCodec_ResetHuffmanTables();
  Mem_SetCurrentPool(previous);
  return 0;
}
