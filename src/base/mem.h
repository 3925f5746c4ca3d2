// The game heap and its kin: pools that allocate from both ends and free by
// phases (marks), and the one fixed-size block pool of the movie runtime.
// Nothing is ever freed piece by piece.
#pragma once

#include <cstdint>

#include "platform/types.h"

inline constexpr int MEM_MAX_MARKS = 16;
inline constexpr u32 MEM_GAME_HEAP_SIZE = 11489280;  // "DRAM", one system-heap block
inline constexpr u32 MEM_GAME_HEAP_GRANULE = 128;

struct MemMark {
  std::uintptr_t bottom;
  std::uintptr_t top;
};

// A pool is a run-time record only (never stored or sent), so its ends are
// kept as host addresses; every granule rounding is done on the real
// address, which is what the 128-byte granule of the game heap is for.
struct MemPool {
  std::uintptr_t bottom;      // next free byte from below
  std::uintptr_t top;         // end of the free region (top allocations move it down)
  std::uintptr_t start, end;  // the usable region, multiples of the granule
  const char* name;
  u16 granuleMask;            // granule - 1; the granule is a power of two up to 65536
  u8 debug;
  u8 markDepth;               // 0..16
  MemMark marks[MEM_MAX_MARKS];
  u32 lowestFree;             // lowest top - bottom seen
};

// The current pool: null until the game heap exists.
MemPool* Mem_GetCurrentPool();
void Mem_SetCurrentPool(MemPool* pool);

// Makes the pool over [base, base + size): the start is rounded up to the
// granule and an already aligned base gives up one whole granule. A size
// that does not reach past the first granule boundary gives an empty pool.
void Mem_InitPool(MemPool* pool, const char* name, void* base, u32 size, u32 granule, int debug);
// bottom = start, top = end, no marks, the current granule applied again.
void Mem_PoolReset(MemPool* pool);
// Sets granule (a power of two); bottom rounds up, top down. -> previous mask
// (callers restore with previous mask + 1).
u32 Mem_PoolSetAlignment(MemPool* pool, u32 granule);
u32 Mem_SetAlignment(u32 granule);                      // current pool; -> previous mask
void Mem_PoolSetDebug(MemPool* pool, int flag);
// From the bottom, size rounded up to the granule (0 returns the bottom and
// takes nothing). An allocation that would bring bottom up to or past top
// prints "Mem_Alloc error: Out of Memory" with the name and halts. Flags are
// not used.
void* Mem_PoolAlloc(MemPool* pool, const char* name, u32 size, u32 flags);
void* Mem_Alloc(const char* name, u32 size, u32 flags);
// From the top: top moves down by the rounded size and is returned. One that
// would take top below bottom prints "Mem_AllocTop error: Out of Memory" and
// halts.
void* Mem_PoolAllocTop(MemPool* pool, const char* name, u32 size);
void* Mem_AllocTop(const char* name, u32 size, u32 flags);
// Saves (bottom, top) in the next mark -> depth before the push. A 17th mark
// halts.
int Mem_PoolPushMark(MemPool* pool);
int Mem_PushMark();
// Restores bottom and top from the last mark; popping with no mark halts.
void Mem_PoolPopMark(MemPool* pool);
void Mem_PopMark(int mark);                             // argument unused: pops the last mark
// Restores only top from the last mark: the phase's bottom allocations stay.
void Mem_PoolPopMarkTop(MemPool* pool);
void Mem_PopMarkTop();
u32 Mem_PoolGetFreeSize(const MemPool* pool);           // top - bottom
u32 Mem_GetFreeSize();                                  // 0 while there is no current pool

// The block pool's 32-byte control block, with the console's word layout.
// Its three addresses are byte offsets from the start of the pool that was
// current when the block pool was first created (the control block and its
// contents live in that pool); the block pool functions resolve them.
struct MemBlockPool {
  char tag[4];       // 'M','D','S','C'
  u32 bitmapBytes;   // (count + 7) / 8
  u32 elementSize;
  u32 inUse;
  u32 highestInUse;
  u32 bitmap;        // offset of the bitmap; element i is bit (7 - i % 8) of byte i / 8
  u32 elements;      // offset of element 0, after the bitmap rounded up to 4 bytes
  u32 endAddress;    // offset one past the last element
};
static_assert(sizeof(MemBlockPool) == 32);

// There is one block pool. The first creation takes "Memory Pool Control
// Block" and "Memory Pool Contents" from the current pool; later creations
// reuse both (and answer 0 when the new pool would not fit the contents
// first taken). -> 1, or 0 for a null out or a size x count of 0.
int Mem_BlockPoolCreate(u32 elementSize, u32 count, MemBlockPool** out);
// The lowest free element, or null when all are in use (or pool is null).
void* Mem_BlockPoolAlloc(MemBlockPool* pool);
// Gives back the element holding the address; addresses outside the pool
// and elements not in use are ignored.
void Mem_BlockPoolFree(MemBlockPool* pool, void* element);
// Forgets the block pool, so the next creation takes fresh memory from the
// current pool (for a heap made again from scratch, as the tests do).
void Mem_BlockPoolForget();
