// The spoken names come off the disc as a relocatable block: every player
// id finds a record inside the list, and a side's variant copies stay in
// its pool of 300, whatever masks and pointers the records hold. Input:
// the block.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "base/list.h"
#include "commentary/comment_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<u8> block(data, data + size);
  const u32 blockSize = static_cast<u32>(block.size());
  if (!Reloc_FixupBlock(block.data(), blockSize)) return 0;
  const SpokenNameRecord* records = nullptr;
  i32 count = 0;
  if (Comment_CheckNameBlock(block.data(), blockSize, &records, &count)) return 0;
  for (i32 id = -40000; id < 40000; id += 7) {
    const SpokenNameRecord* r = Comment_FindNameRecord(records, count, id);
    if (r < records || r >= records + count) std::abort();
  }
  // Two sides: the ids 0-24 and the ids the records' first clips name.
  i32 ids[2][COMMENT_SIDE_SLOTS];
  for (i32 n = 0; n < COMMENT_SIDE_SLOTS; ++n) {
    ids[0][n] = n;
    ids[1][n] = records[n].fixed[0];
  }
  for (const i32* side : ids) {
    CommentSideNames names;
    std::memset(&names, 0, sizeof names);
    Comment_CopySideNames(block.data(), blockSize, records, count, side, 1, &names);
    for (const SpokenNameRecord& slot : names.slots) {
      const i16* v = Comment_SlotVariants(&slot);
      if (!v) continue;
      i32 bits = 0;
      for (u32 m = slot.mask; m; m &= m - 1) ++bits;
      if (v < names.pool || v + bits > names.pool + COMMENT_SIDE_POOL) std::abort();
    }
  }
  return 0;
}
