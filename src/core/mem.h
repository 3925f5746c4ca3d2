// The game heap and its kin: pools that allocate from both ends and free by
// phases (marks), and the one fixed-size block pool of the movie runtime.
// Nothing is ever freed piece by piece.
#pragma once

#include "platform/types.h"

inline constexpr int MEM_MAX_MARKS = 16;
inline constexpr u32 MEM_GAME_HEAP_SIZE = 11489280;  // "DRAM", one system-heap block
inline constexpr u32 MEM_GAME_HEAP_GRANULE = 128;

struct MemMark {
  u32 bottom;
  u32 top;
};

// Addresses are kept as 32-bit offsets from the pool's host base, so the
// record has the console's word layout while the memory lives anywhere.
struct MemPool {
  u32 bottom;        // next free byte from below
  u32 top;           // end of the free region (top allocations move it down)
  u32 start, end;    // the usable region, multiples of the granule
  const char* name;
  u16 granuleMask;   // granule - 1
  u8 debug;
  u8 markDepth;      // 0..16
  MemMark marks[MEM_MAX_MARKS];
  u32 lowestFree;    // lowest top - bottom seen
  u8* hostBase;      // host address of offset 0 (never stored)
};

// The current pool: null until the game heap exists.
MemPool* Mem_GetCurrentPool();
void Mem_SetCurrentPool(MemPool* pool);

void Mem_InitPool(MemPool* pool, const char* name, void* base, u32 size, u32 granule, int debug);
void Mem_PoolReset(MemPool* pool);
u32 Mem_PoolSetAlignment(MemPool* pool, u32 granule);   // -> previous mask
u32 Mem_SetAlignment(u32 granule);                      // current pool; -> previous mask
void Mem_PoolSetDebug(MemPool* pool, int flag);
void* Mem_PoolAlloc(MemPool* pool, const char* name, u32 size, u32 flags);
void* Mem_Alloc(const char* name, u32 size, u32 flags);
void* Mem_PoolAllocTop(MemPool* pool, const char* name, u32 size);
void* Mem_AllocTop(const char* name, u32 size, u32 flags);
int Mem_PoolPushMark(MemPool* pool);                    // -> depth before the push
int Mem_PushMark();
void Mem_PoolPopMark(MemPool* pool);
void Mem_PopMark(int mark);                             // argument unused: pops the last mark
void Mem_PoolPopMarkTop(MemPool* pool);
void Mem_PopMarkTop();
u32 Mem_PoolGetFreeSize(const MemPool* pool);
u32 Mem_GetFreeSize();                                  // 0 while there is no current pool

// The block pool's 32-byte control block. Addresses are offsets into the
// current pool, as stored on the console.
struct MemBlockPool {
  char tag[4];       // 'M','D','S','C'
  u32 bitmapBytes;
  u32 elementSize;
  u32 inUse;
  u32 highestInUse;
  u32 bitmap;        // pool offset of the bitmap
  u32 elements;      // pool offset of element 0
  u32 endAddress;    // pool offset one past the last element
};
static_assert(sizeof(MemBlockPool) == 32);

int Mem_BlockPoolCreate(u32 elementSize, u32 count, MemBlockPool** out);
void* Mem_BlockPoolAlloc(MemBlockPool* pool);
void Mem_BlockPoolFree(MemBlockPool* pool, void* element);
