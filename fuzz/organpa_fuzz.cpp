// The organ's cue table comes off the disc as a relocatable block: whatever
// its records say and however long the speech file is, every cue's stretch
// must lie inside the file. Input: the speech file's size (u64), then the
// block.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/list.h"
#include "sound/organpa.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 8 || size > (1u << 20)) return 0;
  const u64 fileBytes = static_cast<u64>(ReadLE32(data)) | static_cast<u64>(ReadLE32(data + 4)) << 32;
  std::vector<u8> block(data + 8, data + size);
  const u32 blockSize = static_cast<u32>(block.size());
  const u8* payload = Reloc_FixupBlock(block.data(), blockSize);
  if (!payload) return 0;
  const u32 listAt = ReadLE32(block.data() + 4);
  const u32 records = listAt > 8 ? (listAt - 8) / ORGANPA_RECORD_BYTES : 0;
  std::vector<u8> table(ORGANPA_TABLE_BYTES);
  const i32 emptied = OrganPA_PackCues(payload, records, fileBytes, table.data());
  if (emptied < 0 || emptied > ORGANPA_CUES) std::abort();
  for (i32 c = 0; c < ORGANPA_CUES; ++c) {
    OrganPACue cue{};
    if (!OrganPA_GetCue(table.data(), c, &cue)) std::abort();
    if (cue.length > 0 && static_cast<u64>(cue.sector) * ORGANPA_SECTOR + cue.length > fileBytes) std::abort();
  }
  return 0;
}
