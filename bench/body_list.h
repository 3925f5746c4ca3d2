// Benches that play motions through the animation data set-up: a body
// list file built in memory from encoded motions.
#pragma once

#include <algorithm>
#include <vector>

#include "anim/animdata.h"
#include "platform/types.h"

// A body list file holding the motions as ids 0, 1, ... (the layout of
// docs/formats/animbank.md: a relocatable block whose payload is the bank
// kind, the count and a header offset per id, then 60-byte headers whose
// word 14 is the motion's offset, then the relocation steps).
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
