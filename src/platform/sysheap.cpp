#include "platform/sysheap.h"

#include <cstdlib>

namespace {
// Budget counters of the system heap; live for the whole process.
u32 sInUse = 0;
u32 sArena = 0;
constexpr size_t kHeader = 16;  // keeps the block 16-byte aligned
}  // namespace

void* SysHeap_Alloc(u32 size) {
  if (size > SYSHEAP_BUDGET - sInUse) return nullptr;
  u8* raw = static_cast<u8*>(std::malloc(size + kHeader));
  if (!raw) return nullptr;
  *reinterpret_cast<u32*>(raw) = size;
  sInUse += size;
  if (sInUse > sArena) sArena = sInUse;
  return raw + kHeader;
}

void SysHeap_Free(void* block) {
  if (!block) return;
  u8* raw = static_cast<u8*>(block) - kHeader;
  sInUse -= *reinterpret_cast<u32*>(raw);
  std::free(raw);
}

u32 SysHeap_ArenaSize() { return sArena; }
u32 SysHeap_ArenaFree() { return sArena - sInUse; }
u32 SysHeap_InUse() { return sInUse; }
