// A resource buffer: one fixed region run as a first-fit heap of
// variable-size blocks, each with an owner tag and a reference count. A
// block whose count has dropped to 0 stays allocated (its data can be picked
// up again) until the buffer needs the room; then the oldest such blocks are
// freed, each through the eviction callback that tells its owner.
//
// Every block header lives inside the region, 32 bytes right before the
// block's data; its links are 32-bit byte offsets from the region's start,
// so the header stays 32 bytes on any host. Main thread only.
#pragma once

#include "platform/types.h"

inline constexpr u32 RESBUF_HEADER_SIZE = 32;
inline constexpr u32 RESBUF_NONE = 0xFFFFFFFFu;  // an empty link
inline constexpr u16 RESBUF_STATE_FREE = 1;
inline constexpr u16 RESBUF_STATE_USED = 2;
inline constexpr u8 RESBUF_FILL_ALLOC = 0xAA;
inline constexpr u8 RESBUF_FILL_FREE = 0xFF;

struct ResourceBlockHeader {
  u32 blockPrev, blockNext;  // address order: offsets of headers, RESBUF_NONE at the ends
  u32 listPrev, listNext;    // free list or used list (allocation order, oldest first)
  u32 tag;                   // owner tag, 0 when free
  u32 size;                  // data bytes, without the header
  u32 reserved;
  u16 state;                 // RESBUF_STATE_*
  u16 refCount;
};
static_assert(sizeof(ResourceBlockHeader) == RESBUF_HEADER_SIZE);
static_assert(offsetof(ResourceBlockHeader, tag) == 16 && offsetof(ResourceBlockHeader, state) == 28);

// Told when a block is freed (explicitly, by eviction or at shut-down):
// the block's tag and data address.
using ResourceEvictFn = void (*)(u32 tag, void* data);

// A run-time record (never stored): the region's address is a host pointer.
struct ResourceBuffer {
  u8* base;                  // region start, aligned to the alignment
  u32 size;                  // region bytes, a multiple of the alignment
  u32 blockHead, blockTail;  // every block, address order
  u32 freeHead, freeTail;
  u32 usedHead, usedTail;
  ResourceEvictFn evict;     // may be null
  u16 alignMask;             // alignment - 1
  // The data of every free block is 0xFF throughout, but for the block a
  // reset leaves (never filled): its offset while it is free and has
  // neither been merged nor allocated whole, else RESBUF_NONE. A merge then
  // only fills the header it takes in.
  u32 unfilled;
};

// One free block over [base, base + size) (the start raised and the size
// cut to the alignment, a power of two up to 32), data filled with 0xFF.
void ResourceBuffer_Init(ResourceBuffer* buffer, void* base, u32 size, u32 alignment, ResourceEvictFn evict);
// A block of size bytes (raised to the alignment): count 1, the tag
// recorded, data filled with 0xAA. When no free block is large enough the
// oldest blocks of count 0 are evicted until one is. -> the data address, or
// null when neither a free block nor eviction gives the room.
void* ResourceBuffer_Alloc(ResourceBuffer* buffer, u32 tag, u32 size);
// Count + 1 and count - 1; nothing else happens. A release at count 0
// leaves 0 (and a trace line): a wrapped count would pin the block for ever.
void ResourceBuffer_AddRef(void* data);
void ResourceBuffer_Release(void* data);
u16 ResourceBuffer_GetRefCount(const void* data);
u32 ResourceBuffer_GetTag(const void* data);
void ResourceBuffer_SetTag(void* data, u32 tag);
u32 ResourceBuffer_GetSize(const void* data);
// Frees the block when its count is 0 (callback, 0xFF fill, merged with
// free neighbours); a block still referenced is left alone.
void ResourceBuffer_Free(ResourceBuffer* buffer, void* data);
// Frees blocks of count 0 oldest first; with a wanted size, stops at the
// first freed (merged) block of at least that size and returns its data
// address. Wanted size 0 frees every such block and returns null; so does a
// walk that never reaches the size.
void* ResourceBuffer_Evict(ResourceBuffer* buffer, u32 wantedSize);
// Forgets every block: one free block over the region (no callback, no fill).
void ResourceBuffer_Reset(ResourceBuffer* buffer);
// The callback for every used block in allocation order, counts cleared,
// then the reset.
void ResourceBuffer_Shutdown(ResourceBuffer* buffer);

// Inspection, in address order (null at the end).
const ResourceBlockHeader* ResourceBuffer_FirstBlock(const ResourceBuffer* buffer);
const ResourceBlockHeader* ResourceBuffer_NextBlock(const ResourceBuffer* buffer, const ResourceBlockHeader* block);
inline const void* ResourceBuffer_BlockData(const ResourceBlockHeader* block) {
  return reinterpret_cast<const u8*>(block) + RESBUF_HEADER_SIZE;
}
// Data bytes of the blocks whose count is above 0.
u32 ResourceBuffer_GetReferencedBytes(const ResourceBuffer* buffer);
// Data bytes of the used blocks (referenced and cached).
u32 ResourceBuffer_GetUsedBytes(const ResourceBuffer* buffer);
