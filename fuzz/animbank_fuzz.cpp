// Motion-bank files through the loader's own checks: a list file or an
// on-demand motion file is relocated, its header offsets checked and its
// motions validated against the codec and the bank's limits; an accepted
// motion must then decode inside its room.
// Input: u16 n, n u32 histogram; u8 k, k codebooks {u8 bone, u16 words, u32
// x words}; u8 kind (0 body list, 1 bat list, 2 on-demand motion); the file.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "anim/animdata.h"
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

// The file and the decode's room.
FuzzBuffer gFile(1u << 20);
FuzzBuffer gRoom((8u << 20) + 8);

// Decodes an accepted header; a decode refusal other than an index past the
// fuzzer's own codebooks, or an overrun, is a fault.
void DecodeAccepted(AnimHeader* header, std::vector<u8>* scratch) {
  u64 room = u64{header->decodedSize} + ANIMCODEC_DECODE_SLACK;
  if (room > (8u << 20)) return;
  u8* base = gRoom.Take(static_cast<size_t>(room));
  int result = ANIMCODEC_OK;
  u8* last = AnimCodec_Decode(header->canim, header, base, static_cast<u32>(room), scratch->data(), &result);
  if (!last && result != ANIMCODEC_ERR_ROTATION_INDEX) std::abort();
  if (last && static_cast<u64>(last - base) > room) std::abort();
}

// The codec's pool and scratch, made once.
std::vector<u8> gArena(1 << 18);
MemPool gPool;
std::vector<u8> gScratch(ANIMCODEC_SCRATCH_SIZE);

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  Mem_InitPool(&gPool, "animbank fuzz", gArena.data(), static_cast<u32>(gArena.size()), 16, 0);
  MemPool* previous = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&gPool);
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
  u32 kind = 0;
  if (ok && (ok = r.Take(1, &field))) kind = field[0] % 3;
  if (ok) {
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
      counts[b] = static_cast<i32>(books[b].size());
      words[b] = books[b].data();
    }
    AnimCodec_SetCodebooks(counts, words);
    AnimCodec_BuildHuffmanTables(histogram.data(), static_cast<i32>(histogram.size()), ANIMCODEC_SCRATCH_SIZE,
                                 gScratch.data());
    // The file 16-aligned, as the loader's pools place it.
    u8* file = gFile.Take(r.left);
    if (r.left) std::memcpy(file, r.p, r.left);
    u32 fileSize = static_cast<u32>(r.left);
    if (kind == 2) {
      AnimHeader header{};
      if (!Anim_ParseDynamicMotion(file, fileSize, &header)) {
        if (header.canim + header.compressedSize > file + fileSize) std::abort();
        DecodeAccepted(&header, &gScratch);
      }
    } else {
      i32 bank = kind == 0 ? ANIM_BANK_BODY : ANIM_BANK_BAT;
      i32 bad = 0;
      if (!Anim_CheckListFile(file, fileSize, bank, &bad)) {
        // Every header of an accepted list converts and decodes; the first
        // few are enough per input.
        u32 count = ReadLE32(file + ANIM_LIST_OFS_COUNT);
        int decoded = 0;
        for (u32 id = 0; id < count && decoded < 3; ++id) {
          u32 at = ReadLE32(file + ANIM_LIST_OFS_HEADERS + 4 * id);
          if (!at) continue;
          const u8* motion = file + ReadLE32(file + at + ANIM_STORED_HEADER_CANIM);
          AnimHeader header{};
          AnimCodec_InitHeader(&header, motion);
          if (header.canim + header.compressedSize > file + fileSize) std::abort();
          DecodeAccepted(&header, &gScratch);
          ++decoded;
        }
      } else if (bad < -1 || bad >= ANIM_BODY_MOTION_COUNT) {
        std::abort();
      }
    }
  }
  AnimCodec_ResetHuffmanTables();
  Mem_SetCurrentPool(previous);
  return 0;
}
