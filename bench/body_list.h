// Benches that play motions through the animation data set-up: a body
// list file built in memory from encoded motions, installed as the body bank.
#pragma once

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "anim/animdata.h"
#include "animbuild/animbuild.h"
#include "base/mem.h"
#include "platform/types.h"

// A body list file holding the motions as ids 0, 1, ... (the layout of
// docs/formats/animbank.md: a relocatable block whose payload is the bank
// kind, the count and a header offset per id, then 60-byte headers whose
// 14th word (bytes 52-55) is the motion's offset, then the relocation steps).
inline std::vector<u8> BodyListFile(const std::vector<std::vector<u8>>& motions) {
  std::vector<u8> b(ANIM_LIST_OFS_HEADERS + 4 * size_t{ANIM_BODY_MOTION_COUNT}, 0);
  auto put32 = [&b](size_t at, u32 v) { WriteLE32(b.data() + at, v); };
  auto align = [&b](size_t n) {
    while (b.size() % n) b.push_back(0);
  };
  put32(ANIM_LIST_OFS_KIND, static_cast<u32>(ANIM_BANK_BODY));
  put32(ANIM_LIST_OFS_COUNT, static_cast<u32>(ANIM_BODY_MOTION_COUNT));
  std::vector<u32> marks;
  for (size_t id = 0; id < motions.size(); ++id) {
    align(16);
    u32 header = static_cast<u32>(b.size());
    b.resize(b.size() + ANIM_STORED_HEADER_SIZE, 0);
    align(16);
    u32 at = static_cast<u32>(b.size());
    b.insert(b.end(), motions[id].begin(), motions[id].end());
    put32(header + ANIM_STORED_HEADER_CANIM, at);
    put32(ANIM_LIST_OFS_HEADERS + 4 * id, header);
    marks.push_back(static_cast<u32>(ANIM_LIST_OFS_HEADERS + 4 * id));
    marks.push_back(header + ANIM_STORED_HEADER_CANIM);
  }
  std::sort(marks.begin(), marks.end());
  align(4);
  put32(4, static_cast<u32>(b.size()));
  u32 last = 0;
  for (u32 m : marks) {  // steps below 32768 bytes: the bench's motions are small
    u16 step = static_cast<u16>(m - last);
    b.push_back(static_cast<u8>(step));
    b.push_back(static_cast<u8>(step >> 8));
    last = m;
  }
  b.push_back(0x00);
  b.push_back(0x80);
  return b;
}

// The encoded motions installed as the body bank, on a 16 MB pool of their
// own made current; the codebooks and the list file live as long as this.
struct BenchBodyBank {
  AnimBuildBank bank;
  std::vector<u8> heap, scratch;
  std::vector<u32> list;
  MemPool dram{};
  i32 counts[ANIMCODEC_BONE_COUNT] = {};
  const u32* words[ANIMCODEC_BONE_COUNT] = {};

  bool Install(const std::vector<AnimBuildMotion>& sources) {
    std::string error;
    if (!AnimBuild_EncodeBank(sources, AnimBuildOptions{}, &bank, &error)) return false;
    scratch.assign(ANIMCODEC_SCRATCH_SIZE, 0);
    for (int b = 0; b < ANIMCODEC_BONE_COUNT; ++b) {
      counts[b] = static_cast<i32>(bank.codebooks[b].size());
      words[b] = bank.codebooks[b].data();
    }
    heap.assign(16u << 20, 0);
    Mem_InitPool(&dram, "DRAM", heap.data(), static_cast<u32>(heap.size()), 128, 0);
    Mem_SetCurrentPool(&dram);
    Anim_InitPermanent();
    if (AnimCodec_BuildHuffmanTables(bank.histogram.data(), static_cast<i32>(bank.histogram.size()),
                                     ANIMCODEC_SCRATCH_SIZE, scratch.data()) != ANIMCODEC_OK)
      return false;
    AnimCodec_SetCodebooks(counts, words);
    std::vector<u8> file = BodyListFile(bank.motions);
    list.assign(file.size() / 4 + 1, 0);
    std::memcpy(list.data(), file.data(), file.size());
    Anim_InstallBank(Anim_GetBodyBank(), ANIM_BANK_BODY, reinterpret_cast<u8*>(list.data()),
                     static_cast<u32>(file.size()));
    return true;
  }
};
