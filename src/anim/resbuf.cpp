/*
 * Runs a heap inside one region supplied by the caller. Its headers are linked by offset into an
 * address-order list of all blocks, and each block is also on either the free or the used list.
 * Allocation takes the first free block that fits and otherwise evicts used blocks of count 0.
 * Freeing merges with free neighbours at once, so two free blocks never stay side by side. Init
 * must come before the other calls, and a reset or shut-down makes the data addresses handed out
 * earlier stale.
 */
#include "anim/resbuf.h"

#include <cstring>

#include "platform/sys.h"

namespace {

ResourceBlockHeader* At(const ResourceBuffer* b, u32 offset) {
  return offset == RESBUF_NONE ? nullptr : reinterpret_cast<ResourceBlockHeader*>(b->base + offset);
}
u32 OffsetOf(const ResourceBuffer* b, const ResourceBlockHeader* h) {
  return static_cast<u32>(reinterpret_cast<const u8*>(h) - b->base);
}
// Steps back 32 bytes without any check, so data must be the exact start of a block's data, not
// null and not an address further in.
ResourceBlockHeader* HeaderOf(const void* data) {
  return reinterpret_cast<ResourceBlockHeader*>(const_cast<u8*>(static_cast<const u8*>(data)) - RESBUF_HEADER_SIZE);
}
u8* DataOf(ResourceBlockHeader* h) { return reinterpret_cast<u8*>(h) + RESBUF_HEADER_SIZE; }

// The free and used lists share the second link; each list is its own
// (head, tail) pair.
void ListAppend(ResourceBuffer* b, u32* head, u32* tail, ResourceBlockHeader* h) {
  u32 o = OffsetOf(b, h);
  h->listPrev = *tail;
  h->listNext = RESBUF_NONE;
  if (*tail == RESBUF_NONE) {
    *head = o;
  } else {
    At(b, *tail)->listNext = o;
  }
  *tail = o;
}
// head and tail must belong to the list that h is really on, because removing an end block
// rewrites them.
void ListRemove(ResourceBuffer* b, u32* head, u32* tail, ResourceBlockHeader* h) {
  if (h->listPrev == RESBUF_NONE) {
    *head = h->listNext;
  } else {
    At(b, h->listPrev)->listNext = h->listNext;
  }
  if (h->listNext == RESBUF_NONE) {
    *tail = h->listPrev;
  } else {
    At(b, h->listNext)->listPrev = h->listPrev;
  }
  h->listPrev = h->listNext = RESBUF_NONE;
}

// Takes the block after `h` in address order out of the block list.
void BlockUnlinkNext(ResourceBuffer* b, ResourceBlockHeader* h) {
  ResourceBlockHeader* next = At(b, h->blockNext);
  h->blockNext = next->blockNext;
  if (next->blockNext == RESBUF_NONE) {
    b->blockTail = OffsetOf(b, h);
  } else {
    At(b, next->blockNext)->blockPrev = OffsetOf(b, h);
  }
}

// `h` (free, in the free list) absorbs the free block after it; the merged
// data is 0xFF throughout. Where both were filled already only the header
// between them is (a run of merges would otherwise fill the growing block
// again and again).
void AbsorbNext(ResourceBuffer* b, ResourceBlockHeader* h) {
  ResourceBlockHeader* next = At(b, h->blockNext);
  // Must be worked out before the unlink, which changes h->blockNext.
  const bool filled = OffsetOf(b, h) != b->unfilled && h->blockNext != b->unfilled;
  ListRemove(b, &b->freeHead, &b->freeTail, next);
  // The absorbed header becomes data as well: blocks of 100 and 200 bytes merge into 100 + 200 +
  // 32 = 332.
  h->size += next->size + RESBUF_HEADER_SIZE;
  BlockUnlinkNext(b, h);
  if (filled) {
    // next still points at the old header, which now lies in the middle of h's data.
    std::memset(next, RESBUF_FILL_FREE, RESBUF_HEADER_SIZE);
  } else {
    std::memset(DataOf(h), RESBUF_FILL_FREE, h->size);
    b->unfilled = RESBUF_NONE;
  }
}

// Frees a used block of count 0 and merges it. -> the resulting free block.
ResourceBlockHeader* FreeBlock(ResourceBuffer* b, ResourceBlockHeader* h) {
  // The owner is told while tag and data are still intact; the steps below wipe both.
  if (b->evict) b->evict(h->tag, DataOf(h));
  ListRemove(b, &b->usedHead, &b->usedTail, h);
  h->state = RESBUF_STATE_FREE;
  h->tag = 0;
  h->refCount = 0;
  std::memset(DataOf(h), RESBUF_FILL_FREE, h->size);
  // h has to be on the free list before the merges: the first grows it in place, and the second
  // takes it off again when prev absorbs it.
  ListAppend(b, &b->freeHead, &b->freeTail, h);
  ResourceBlockHeader* next = At(b, h->blockNext);
  if (next && next->state == RESBUF_STATE_FREE) AbsorbNext(b, h);
  ResourceBlockHeader* prev = At(b, h->blockPrev);
  if (prev && prev->state == RESBUF_STATE_FREE) {
    // The surviving header is the one lower in memory, so the result becomes prev. Freeing 50
    // bytes between free blocks of 100 and 200 gives 50 + 200 + 32 = 282 first, then 100 + 282 +
    // 32 = 414.
    AbsorbNext(b, prev);
    h = prev;
  }
  return h;
}

void MakeOneFreeBlock(ResourceBuffer* b) {
  b->blockHead = b->blockTail = RESBUF_NONE;
  b->freeHead = b->freeTail = RESBUF_NONE;
  b->usedHead = b->usedTail = RESBUF_NONE;
  b->unfilled = RESBUF_NONE;
  // With no room for even one header the lists stay empty, so walks end at once and allocations
  // return null.
  if (b->size < RESBUF_HEADER_SIZE) return;
  ResourceBlockHeader* h = At(b, 0);
  h->blockPrev = h->blockNext = RESBUF_NONE;
  h->tag = 0;
  h->size = b->size - RESBUF_HEADER_SIZE;
  h->reserved = 0;
  h->state = RESBUF_STATE_FREE;
  h->refCount = 0;
  b->blockHead = b->blockTail = 0;
  b->unfilled = 0;  // whatever the region held stays
  ListAppend(b, &b->freeHead, &b->freeTail, h);
}

}  // namespace

void ResourceBuffer_Init(ResourceBuffer* buffer, void* base, u32 size, u32 alignment, ResourceEvictFn evict) {
  // An unusable alignment becomes 4. The upper limit is the header size because data starts 32
  // bytes after its header, so an aligned header also means aligned data.
  if (alignment == 0 || alignment > RESBUF_HEADER_SIZE || (alignment & (alignment - 1)) != 0) alignment = 4;
  u32 mask = alignment - 1;
  std::uintptr_t start = reinterpret_cast<std::uintptr_t>(base);
  std::uintptr_t aligned = (start + mask) & ~static_cast<std::uintptr_t>(mask);
  u32 lost = static_cast<u32>(aligned - start);
  // For a base at 0x1003, 100 bytes and alignment 16, the start moves to 0x1010, 13 bytes are
  // lost, and the remaining 87 are cut to 80.
  size = size > lost ? (size - lost) & ~mask : 0;
  buffer->base = reinterpret_cast<u8*>(aligned);
  buffer->size = size;
  buffer->evict = evict;
  buffer->alignMask = static_cast<u16>(mask);
  MakeOneFreeBlock(buffer);
  if (ResourceBlockHeader* h = At(buffer, buffer->blockHead)) std::memset(DataOf(h), RESBUF_FILL_FREE, h->size);
  buffer->unfilled = RESBUF_NONE;
}

void* ResourceBuffer_Alloc(ResourceBuffer* buffer, u32 tag, u32 size) {
  ResourceBuffer* b = buffer;
  u32 mask = b->alignMask;
  // Also keeps the rounding below from wrapping past 32 bits, since the region size is itself a
  // multiple of the alignment.
  if (size > b->size) return nullptr;
  u32 aligned = (size + mask) & ~mask;
  ResourceBlockHeader* found = nullptr;
  // Goes in free-list order, not address order; a freed block that no lower neighbour absorbs
  // joins at the tail.
  for (ResourceBlockHeader* h = At(b, b->freeHead); h; h = At(b, h->listNext)) {
    if (h->size >= aligned) {
      found = h;
      break;
    }
  }
  if (!found) {
    // A wanted size of 0 would tell Evict to free everything and return null, so an empty request
    // asks for 1.
    void* data = ResourceBuffer_Evict(b, aligned == 0 ? 1 : aligned);
    if (!data) return nullptr;
    found = HeaderOf(data);
  }
  ResourceBlockHeader* block;
  // Splits only if some data is left for the free part. With 1000 free bytes and a request of 100,
  // the new header goes 868 bytes into the data: 868 + 32 + 100 = 1000.
  if (found->size > aligned + RESBUF_HEADER_SIZE) {
    // Carve the new block from the end of the free one. The sizes are
    // multiples of the alignment, so the carved header never falls before
    // the free block's data; the guard keeps that true for any region.
    u8* freeData = DataOf(found);
    std::uintptr_t at = reinterpret_cast<std::uintptr_t>(freeData) + found->size - aligned - RESBUF_HEADER_SIZE;
    at &= ~static_cast<std::uintptr_t>(mask);
    if (at < reinterpret_cast<std::uintptr_t>(freeData)) return ResourceBuffer_Alloc(buffer, tag, size + 1);
    block = reinterpret_cast<ResourceBlockHeader*>(at);
    u32 newSize = static_cast<u32>(reinterpret_cast<std::uintptr_t>(freeData) + found->size - at) - RESBUF_HEADER_SIZE;
    // The front part just shrinks: it keeps its header, its place in the free list and its
    // unfilled mark.
    found->size = static_cast<u32>(at - reinterpret_cast<std::uintptr_t>(freeData));
    block->size = newSize;
    block->reserved = 0;
    u32 o = OffsetOf(b, block);
    block->blockPrev = OffsetOf(b, found);
    block->blockNext = found->blockNext;
    if (found->blockNext == RESBUF_NONE) {
      b->blockTail = o;
    } else {
      At(b, found->blockNext)->blockPrev = o;
    }
    found->blockNext = o;
  } else {
    // The remainder could not hold a header plus data, so the whole block is handed out. A request
    // of 100 can therefore get up to 132 bytes, and GetSize reports the larger figure.
    block = found;
    ListRemove(b, &b->freeHead, &b->freeTail, block);
    if (OffsetOf(b, block) == b->unfilled) b->unfilled = RESBUF_NONE;
  }
  block->tag = tag;
  block->state = RESBUF_STATE_USED;
  block->refCount = 1;
  std::memset(DataOf(block), RESBUF_FILL_ALLOC, block->size);
  ListAppend(b, &b->usedHead, &b->usedTail, block);
  return DataOf(block);
}

void ResourceBuffer_AddRef(void* data) { HeaderOf(data)->refCount += 1; }

void ResourceBuffer_Release(void* data) {
  ResourceBlockHeader* h = HeaderOf(data);
  if (h->refCount == 0) {
    Sys_Trace("resource buffer: release of a block at count 0 (tag %u)", h->tag);
    return;
  }
  h->refCount -= 1;
}

u16 ResourceBuffer_GetRefCount(const void* data) { return HeaderOf(data)->refCount; }
u32 ResourceBuffer_GetTag(const void* data) { return HeaderOf(data)->tag; }
void ResourceBuffer_SetTag(void* data, u32 tag) { HeaderOf(data)->tag = tag; }
u32 ResourceBuffer_GetSize(const void* data) { return HeaderOf(data)->size; }

void ResourceBuffer_Free(ResourceBuffer* buffer, void* data) {
  ResourceBlockHeader* h = HeaderOf(data);
  // A repeated free does nothing while the memory has not been reused: the state is then free, or
  // 0xFFFF if a merge filled the old header.
  if (h->state != RESBUF_STATE_USED || h->refCount != 0) return;
  FreeBlock(buffer, h);
}

void* ResourceBuffer_Evict(ResourceBuffer* buffer, u32 wantedSize) {
  ResourceBuffer* b = buffer;
  ResourceBlockHeader* h = At(b, b->usedHead);
  while (h) {
    // Read first, because FreeBlock moves h to the free list and overwrites its links. Merging
    // swallows only free blocks, so this used one keeps its header.
    ResourceBlockHeader* next = At(b, h->listNext);
    if (h->refCount == 0) {
      ResourceBlockHeader* merged = FreeBlock(b, h);
      // The block returned is still on the free list; Alloc claims or splits it afterwards.
      if (wantedSize != 0 && merged->size >= wantedSize) return DataOf(merged);
    }
    h = next;
  }
  return nullptr;
}

void ResourceBuffer_Reset(ResourceBuffer* buffer) { MakeOneFreeBlock(buffer); }

void ResourceBuffer_Shutdown(ResourceBuffer* buffer) {
  ResourceBuffer* b = buffer;
  // Goes through referenced blocks too, whatever their count. Nothing is unlinked on the way, so
  // the links hold until the reset.
  for (ResourceBlockHeader* h = At(b, b->usedHead); h; h = At(b, h->listNext)) {
    if (b->evict) b->evict(h->tag, DataOf(h));
    h->refCount = 0;
  }
  ResourceBuffer_Reset(buffer);
}

const ResourceBlockHeader* ResourceBuffer_FirstBlock(const ResourceBuffer* buffer) {
  return At(buffer, buffer->blockHead);
}
const ResourceBlockHeader* ResourceBuffer_NextBlock(const ResourceBuffer* buffer, const ResourceBlockHeader* block) {
  return At(buffer, block->blockNext);
}

u32 ResourceBuffer_GetReferencedBytes(const ResourceBuffer* buffer) {
  u32 total = 0;
  for (const ResourceBlockHeader* h = At(buffer, buffer->usedHead); h; h = At(buffer, h->listNext))
    if (h->refCount > 0) total += h->size;
  return total;
}

u32 ResourceBuffer_GetUsedBytes(const ResourceBuffer* buffer) {
  u32 total = 0;
  for (const ResourceBlockHeader* h = At(buffer, buffer->usedHead); h; h = At(buffer, h->listNext)) total += h->size;
  return total;
}
