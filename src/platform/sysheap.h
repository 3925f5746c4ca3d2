// The console's system heap (the run-time library's allocator) as a budget:
// real host memory, counted against the console's 22,882,288 free bytes so
// heap reports print real figures and code that checks free space sees
// the console's limits.
#pragma once

#include "platform/types.h"

inline constexpr u32 SYSHEAP_BUDGET = 22882288;

// Null when the request would pass the budget.
void* SysHeap_Alloc(u32 size);
void SysHeap_Free(void* block);
// The arena the allocator has taken so far (its high-water mark) and the
// free bytes inside it.
u32 SysHeap_ArenaSize();
u32 SysHeap_ArenaFree();
u32 SysHeap_InUse();
