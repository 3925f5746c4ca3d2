// The comment bank comes off the disc as a relocatable block: its entry
// array and every entry's list must lie inside it before anything is read
// through them; a packed bank holds no choice yet. Input: the block.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/list.h"
#include "commentary/comment_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  std::vector<u8> block(data, data + size);
  const u32 blockSize = static_cast<u32>(block.size());
  if (!Reloc_FixupBlock(block.data(), blockSize)) return 0;
  std::vector<CommentBankEntry> bank(COMMENT_LINES);
  if (Comment_PackBankBlock(block.data(), blockSize, bank.data())) return 0;
  for (const CommentBankEntry& e : bank)
    if (e.choice != -1) std::abort();
  return 0;
}
