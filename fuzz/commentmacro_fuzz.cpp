// The commentary's clip table comes off the disc as a relocatable block:
// whatever its records say, once it passes the load's check and is packed,
// no clip decodes to a stretch past its group's end. Input: the block.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/list.h"
#include "commentary/comment_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<u8> block(data, data + size);
  const u32 blockSize = static_cast<u32>(block.size());
  if (!Reloc_FixupBlock(block.data(), blockSize) || Comment_CheckMacroBlock(block.data(), blockSize)) return 0;
  std::vector<u8> table(COMMENT_MACRO_TABLE_BYTES);
  Comment_PackMacro(block.data() + 8, table.data());
  for (i32 c = -2; c < COMMENT_CLIPS + 2; ++c) {
    const CommentClipPlace p = Comment_ClipPlace(table.data(), c);
    if (c < 0 || c >= COMMENT_CLIPS) {
      if (p.length != 0) std::abort();
      continue;
    }
    const u8* group = table.data() + (static_cast<u32>(c) / COMMENT_GROUP_CLIPS) * COMMENT_GROUP_BYTES;
    const u32 last = static_cast<u32>(c) / COMMENT_GROUP_CLIPS == COMMENT_GROUPS - 1 ? COMMENT_CLIPS % COMMENT_GROUP_CLIPS
                                                                                    : COMMENT_GROUP_CLIPS;
    const u64 end = (static_cast<u64>(ReadLE32(group)) + ReadLE16(group + 4 + 2 * last)) * COMMENT_SECTOR;
    if (p.length > 0 && static_cast<u64>(p.sector) * COMMENT_SECTOR + p.length > end) std::abort();
  }
  return 0;
}
