/*
 * Hands out memory by moving two addresses toward each other: bottom allocations raise bottom, top
 * allocations lower top, and popping a mark puts them back. Mem_Alloc, Mem_PushMark and their like
 * forward to the Mem_Pool functions with the shared current pool, and halt when it is null. The
 * block pool takes its control block and contents from the bottom of that pool and tracks
 * equal-sized elements with a bitmap. A current pool must therefore be set before the first
 * Mem_BlockPoolCreate.
 */
#include "base/mem.h"

#include <cstdio>
#include <cstring>

#include "platform/sys.h"

// The pool all game code allocates from: set by the skeleton once the game
// heap exists (null before), never cleared afterwards.
static MemPool* sCurrentPool = nullptr;

// The one block pool: its control block and contents, taken from the pool
// current at the first creation and kept for every later creation. Cleared
// only by Mem_BlockPoolForget.
static MemBlockPool* sBlockPool = nullptr;
// Fixed at the first creation, so a later Mem_SetCurrentPool does not change what the stored
// offsets mean.
static std::uintptr_t sBlockPoolBase = 0;  // what the control block's offsets count from
static u32 sBlockPoolContentsSize = 0;     // bytes taken for the contents

MemPool* Mem_GetCurrentPool() { return sCurrentPool; }
void Mem_SetCurrentPool(MemPool* pool) { sCurrentPool = pool; }

static MemPool* CurrentPoolOrHalt(const char* operation) {
  if (sCurrentPool == nullptr) {
    char text[96];
    std::snprintf(text, sizeof text, "\n\n\n%s error: no current pool\n", operation);
    Sys_Print(text);
    Sys_Halt("no current memory pool");
  }
  return sCurrentPool;
}

// Adding the mask and clearing the low bits rounds up: with granule 128, sizes 1 and 128 both give
// 128, 129 gives 256 and 0 stays 0.
static std::uintptr_t RoundedSize(const MemPool* pool, u32 size) {
  // Done in host-address width so a huge request cannot wrap to a small one.
  const std::uintptr_t mask = pool->granuleMask;
  return (static_cast<std::uintptr_t>(size) + mask) & ~mask;
}

// Runs after each allocation has moved its end. Pops and resets leave lowestFree alone, so it
// keeps the tightest moment since Mem_InitPool.
static void NoteFree(MemPool* pool) {
  const std::uintptr_t free = pool->top - pool->bottom;
  if (free < pool->lowestFree) pool->lowestFree = static_cast<u32>(free);
}

// The request reported is the rounded size, not the one the caller asked for.
static void OutOfMemory(const char* operation, const char* name, std::uintptr_t request, std::uintptr_t free) {
  char text[160];
  std::snprintf(text, sizeof text, "\n\n\n%s error: Out of Memory\n", operation);
  Sys_Print(text);
  std::snprintf(text, sizeof text, "%s, Request=%d, Free Mem=%d\n", name ? name : "", static_cast<int>(request),
                static_cast<int>(free));
  Sys_Print(text);
  Sys_Halt("out of memory");
}

// The granule must be a power of two for the masks to work. Base 0x1010 with size 0x400 and
// granule 0x80 moves up 0x70 to start 0x1080; the remaining 0x390 bytes round down to 0x380, so
// end is 0x1400.
void Mem_InitPool(MemPool* pool, const char* name, void* base, u32 size, u32 granule, int debug) {
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(base);
  const std::uintptr_t mask = granule - 1;
  // An aligned base still moves up a whole granule.
  const std::uintptr_t adjustment = granule - (address & mask);
  pool->start = address + adjustment;
  pool->end = pool->start + (size > adjustment ? (size - adjustment) & ~mask : 0);
  pool->granuleMask = static_cast<u16>(mask);
  pool->name = name;
  pool->debug = static_cast<u8>(debug);
  pool->lowestFree = static_cast<u32>((pool->end - pool->start + mask) & ~mask);
  // Must come last: the reset copies start and end and reads granuleMask, all set above.
  Mem_PoolReset(pool);
}

void Mem_PoolReset(MemPool* pool) {
  pool->bottom = pool->start;
  pool->top = pool->end;
  pool->markDepth = 0;
  // Keeps whatever granule was set last, not necessarily the one given to Mem_InitPool, and rounds
  // the restored ends to it.
  Mem_PoolSetAlignment(pool, pool->granuleMask + 1u);
}

u32 Mem_PoolSetAlignment(MemPool* pool, u32 granule) {
  const u32 previous = pool->granuleMask;
  const std::uintptr_t mask = granule - 1;
  pool->granuleMask = static_cast<u16>(mask);
  pool->bottom = (pool->bottom + mask) & ~mask;
  pool->top &= ~mask;
  return previous;
}

u32 Mem_SetAlignment(u32 granule) { return Mem_PoolSetAlignment(CurrentPoolOrHalt("Mem_SetAlignment"), granule); }

void Mem_PoolSetDebug(MemPool* pool, int flag) { pool->debug = static_cast<u8>(flag); }

// With 256 bytes free and granule 128, a request for 128 succeeds but one for 256 halts;
// Mem_PoolAllocTop would grant the 256.
void* Mem_PoolAlloc(MemPool* pool, const char* name, u32 size, u32 /*flags*/) {
  const std::uintptr_t old = pool->bottom;
  const std::uintptr_t rounded = RoundedSize(pool, size);
  // Bottom may never reach top: a pool is never filled to its last byte.
  if (old + rounded >= pool->top) OutOfMemory("Mem_Alloc", name, rounded, pool->top - old);
  pool->bottom = old + rounded;
  NoteFree(pool);
  return reinterpret_cast<void*>(old);
}

void* Mem_Alloc(const char* name, u32 size, u32 flags) {
  return Mem_PoolAlloc(CurrentPoolOrHalt("Mem_Alloc"), name, size, flags);
}

// Compares against the free size instead of computing top - rounded first, which could wrap below
// zero for a huge request.
void* Mem_PoolAllocTop(MemPool* pool, const char* name, u32 size) {
  const std::uintptr_t rounded = RoundedSize(pool, size);
  // Top may come down to bottom but not past it.
  if (rounded > pool->top - pool->bottom) OutOfMemory("Mem_AllocTop", name, rounded, pool->top - pool->bottom);
  pool->top -= rounded;
  NoteFree(pool);
  return reinterpret_cast<void*>(pool->top);
}

void* Mem_AllocTop(const char* name, u32 size, u32 /*flags*/) {
  return Mem_PoolAllocTop(CurrentPoolOrHalt("Mem_AllocTop"), name, size);
}

static void MarkError(const MemPool* pool, const char* operation, const char* problem) {
  char text[160];
  std::snprintf(text, sizeof text, "\n\n\n%s error: %s %s\n", operation, pool->name ? pool->name : "pool", problem);
  Sys_Print(text);
  Sys_Halt(problem);
}

int Mem_PoolPushMark(MemPool* pool) {
  const int depth = pool->markDepth;
  if (depth >= MEM_MAX_MARKS) MarkError(pool, "Mem_PushMark", "has no free mark (16 in use)");
  // markDepth is the index of the next unused slot, so the first push fills marks[0] and returns
  // 0. The granule is not saved with the mark.
  pool->marks[depth].bottom = pool->bottom;
  pool->marks[depth].top = pool->top;
  pool->markDepth = static_cast<u8>(depth + 1);
  return depth;
}

int Mem_PushMark() { return Mem_PoolPushMark(CurrentPoolOrHalt("Mem_PushMark")); }

void Mem_PoolPopMark(MemPool* pool) {
  if (pool->markDepth == 0) MarkError(pool, "Mem_PopMark", "has no mark to pop");
  // Step back first, because markDepth points one past the last mark saved.
  --pool->markDepth;
  pool->bottom = pool->marks[pool->markDepth].bottom;
  pool->top = pool->marks[pool->markDepth].top;
}

void Mem_PopMark(int /*mark*/) { Mem_PoolPopMark(CurrentPoolOrHalt("Mem_PopMark")); }

void Mem_PoolPopMarkTop(MemPool* pool) {
  if (pool->markDepth == 0) MarkError(pool, "Mem_PopMarkTop", "has no mark to pop");
  --pool->markDepth;
  // The mark is used up here as well, so a push needs either this pop or Mem_PoolPopMark, not
  // both.
  pool->top = pool->marks[pool->markDepth].top;
}

void Mem_PopMarkTop() { Mem_PoolPopMarkTop(CurrentPoolOrHalt("Mem_PopMarkTop")); }

u32 Mem_PoolGetFreeSize(const MemPool* pool) { return static_cast<u32>(pool->top - pool->bottom); }

// Does not go through CurrentPoolOrHalt, so it can be asked before the game heap exists.
u32 Mem_GetFreeSize() { return sCurrentPool ? Mem_PoolGetFreeSize(sCurrentPool) : 0; }

// ---------------------------------------------------------------------------
// The block pool

static u8* BlockAddress(u32 offset) { return reinterpret_cast<u8*>(sBlockPoolBase + offset); }

// Recovers the count from the element area. The division is exact and elementSize is never 0,
// because creation refuses a zero product.
static u32 BlockCount(const MemBlockPool* pool) { return (pool->endAddress - pool->elements) / pool->elementSize; }

// Ten elements of 100 bytes need 2 bitmap bytes, rounded to an area of 4, so the contents take
// 1004 bytes and element 0 lies 4 bytes after the bitmap.
int Mem_BlockPoolCreate(u32 elementSize, u32 count, MemBlockPool** out) {
  // Multiplied in 64 bits so that the size check below sees the true product before it is narrowed
  // to u32.
  const u64 elementBytes = static_cast<u64>(elementSize) * count;
  if (out == nullptr || elementBytes == 0) return 0;
  const u32 bitmapBytes = (count + 7) / 8;  // count > 0 here, so at least 1
  const u32 bitmapArea = (bitmapBytes + 3) & ~3u;
  const u64 contentsSize = bitmapArea + elementBytes;
  if (contentsSize > 0xFFFFFFFFu) return 0;

  if (sBlockPool == nullptr) {
    MemPool* pool = CurrentPoolOrHalt("Mem_BlockPoolCreate");
    auto* control = static_cast<MemBlockPool*>(Mem_PoolAlloc(pool, "Memory Pool Control Block", sizeof(MemBlockPool), 0));
    u8* contents = static_cast<u8*>(Mem_PoolAlloc(pool, "Memory Pool Contents", static_cast<u32>(contentsSize), 0));
    sBlockPool = control;
    sBlockPoolBase = pool->start;
    sBlockPoolContentsSize = static_cast<u32>(contentsSize);
    sBlockPool->bitmap = static_cast<u32>(reinterpret_cast<std::uintptr_t>(contents) - sBlockPoolBase);
  } else if (contentsSize > sBlockPoolContentsSize) {
    // The contents were sized by the first creation; a larger pool would run
    // past them.
    return 0;
  }

  // A reused pool starts over: counters and bitmap are cleared, so elements handed out before
  // count as free again. A refused creation has returned by now and leaves the existing pool
  // untouched.
  MemBlockPool* pool = sBlockPool;
  std::memcpy(pool->tag, "MDSC", 4);
  pool->bitmapBytes = bitmapBytes;
  pool->elementSize = elementSize;
  pool->inUse = 0;
  pool->highestInUse = 0;
  pool->elements = pool->bitmap + bitmapArea;
  pool->endAddress = pool->elements + static_cast<u32>(elementBytes);
  std::memset(BlockAddress(pool->bitmap), 0, bitmapBytes);
  *out = pool;
  return 1;
}

// With 10 elements, bitmap bytes FF 80 give byte 1, bit 1 and so index 9. Once that is taken the
// bytes are FF C0, the search gives index 10, and the answer is null.
void* Mem_BlockPoolAlloc(MemBlockPool* pool) {
  if (pool == nullptr) return nullptr;
  u8* bitmap = BlockAddress(pool->bitmap);
  u32 byte = 0;
  while (byte < pool->bitmapBytes && bitmap[byte] == 0xFF) ++byte;
  if (byte == pool->bitmapBytes) return nullptr;
  u32 bit = 0;  // from the top: bit 7 is element byte x 8
  while (bitmap[byte] & (0x80u >> bit)) ++bit;
  const u32 index = byte * 8 + bit;
  // The last byte's spare bits stand for elements that do not exist.
  if (index >= BlockCount(pool)) return nullptr;
  bitmap[byte] = static_cast<u8>(bitmap[byte] | (0x80u >> bit));
  ++pool->inUse;
  if (pool->inUse > pool->highestInUse) pool->highestInUse = pool->inUse;
  return BlockAddress(pool->elements) + static_cast<std::uintptr_t>(index) * pool->elementSize;
}

// An address anywhere inside an element will do: with 100-byte elements, offset 250 gives index 2,
// which is bit 0x20 of bitmap byte 0. A null element lies below the first one and is ignored.
void Mem_BlockPoolFree(MemBlockPool* pool, void* element) {
  if (pool == nullptr) return;
  const std::uintptr_t first = reinterpret_cast<std::uintptr_t>(BlockAddress(pool->elements));
  const std::uintptr_t at = reinterpret_cast<std::uintptr_t>(element);
  if (at < first) return;
  const std::uintptr_t index = (at - first) / pool->elementSize;
  if (index >= BlockCount(pool)) return;
  u8* byte = BlockAddress(pool->bitmap) + index / 8;
  const u8 bit = static_cast<u8>(0x80u >> (index % 8));
  if ((*byte & bit) == 0) return;  // freed twice: the count stays right
  *byte = static_cast<u8>(*byte & ~bit);
  --pool->inUse;
}

// Clears only the statics; the bytes stay with the pool they came from. Handles from before must
// not be used afterwards, as their offsets would be resolved from base 0.
void Mem_BlockPoolForget() {
  sBlockPool = nullptr;
  sBlockPoolBase = 0;
  sBlockPoolContentsSize = 0;
}
