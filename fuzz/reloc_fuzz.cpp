// Relocatable data blocks come straight off the disc: whatever the step list
// says, the walk must stay inside the block, end, and agree with the fix-up.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "base/list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  // An exact-size copy, so any read past the block trips the sanitizers.
  std::vector<u8> block(data, data + size);
  const u32 blockSize = static_cast<u32>(size);
  const i32 marked = Reloc_WalkSteps(block.data(), blockSize, nullptr, 0);
  u8* payload = Reloc_FixupBlock(block.data(), blockSize);
  if ((marked < 0) != (payload == nullptr)) std::abort();
  if (marked <= 0) return 0;
  std::vector<u32> positions(static_cast<size_t>(marked));
  if (Reloc_WalkSteps(block.data(), blockSize, positions.data(), marked) != marked) std::abort();
  for (u32 p : positions) {
    if (p < 1 || static_cast<u64>(p) + 4 > blockSize) std::abort();
    (void)Reloc_Resolve<u8>(block.data(), ReadLE32(block.data() + p));
  }
  return 0;
}
