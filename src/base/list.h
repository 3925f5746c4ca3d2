// Small building blocks used throughout the game: an intrusive doubly
// linked list, a max-heap that hands out the best-scored item first, the
// in-place relocation of data blocks loaded from the disc with the
// pointer/id conversion used when records are saved, and the
// case-insensitive text compares of the disc and resource code.
#pragma once

#include "platform/types.h"

// A link lives inside each element at the list's link offset. Head, tail
// and links point at link fields, not at elements.
struct ListLink {
  ListLink* prev;
  ListLink* next;
};

struct IntrusiveList {
  ListLink* head;
  ListLink* tail;
  u16 linkOffset;
  i16 count;
  IntrusiveList* freeList;  // removed elements move here when set
};

void List_Init(IntrusiveList* list, u16 linkOffset);
void List_InitWithFreeList(IntrusiveList* list, IntrusiveList* freeList, u16 linkOffset);
// Each adding operation returns the new count.
int List_Append(IntrusiveList* list, void* element);
int List_Prepend(IntrusiveList* list, void* element);
// A null `after` inserts at the head; the tail as `after` appends.
int List_InsertAfter(IntrusiveList* list, void* after, void* element);
// -> new count. Without a free list the removed element's own link is left
// as it was, so a walk standing on it still finds its old successor; with
// one the element is appended there (which rewrites its link).
int List_Remove(IntrusiveList* list, void* element);
int List_GetCount(const IntrusiveList* list);
void* List_First(const IntrusiveList* list);
void* List_Last(const IntrusiveList* list);
// A null element gives the first (Next) or the last (Prev).
void* List_Next(const IntrusiveList* list, const void* element);
void* List_Prev(const IntrusiveList* list, const void* element);
// Without a free list only the head is reset (the elements keep their
// links); with one, every element moves to the free list, which stays.
void List_Clear(IntrusiveList* list);

struct SortHeapNode {
  u32 a;
  u32 b;
  i32 key;
  i32 index;  // position in the heap's array while the node is in the heap
};
static_assert(sizeof(SortHeapNode) == 16);

// Everything comes from the current pool ("Sort Heap", "Sort Heap's heap"
// for the array, "Sort heap node" for each inserted node) and is given back
// only by the caller's pool mark, so a popped node stays readable.
struct SortHeap {
  i32 count;
  i32 capacity;
  SortHeapNode** nodes;  // capacity + 1 entries, index 0 unused
};

SortHeap* SortHeap_Create(i32 capacity);
// Among equal keys the newest comes out first. A heap already holding
// `capacity` nodes refuses the insert and returns null.
SortHeapNode* SortHeap_Insert(SortHeap* heap, i32 key, u32 a, u32 b);
// The node with the largest key, null when the heap is empty.
SortHeapNode* SortHeap_PopMax(SortHeap* heap);
i32 SortHeap_GetCount(const SortHeap* heap);
// Does nothing: the pool mark around the heap's user frees it.
void SortHeap_Destroy(SortHeap* heap);

// Relocatable data block (a loaded file of tables that point into itself):
// word 0 is free for the format, word 1 the byte offset from the block start
// of a list of signed 16-bit steps ending with 0x8000, payload from byte 8.
// Walking from position 0, a step s in 1..0x7FFF advances s bytes and marks
// the 32-bit word there as a pointer; a step with the top bit set advances
// (s & 0x7FFF) x 32768 bytes and marks nothing; 0 does nothing.
//
// A marked word holds the byte offset of its target from the block start.
// It is left that way in memory (no host address ever goes into a 32-bit
// field): readers turn it into an address with Reloc_Resolve.
//
// Blocks come from the disc, so the list is checked before it is trusted:
// every step must stay inside `blockSize` (a marked word wholly inside, a
// skip not past the end), the list itself must lie inside the block and end
// with 0x8000.

// Walks the step list of a block without changing it. -> the number of
// marked words (their positions go to `positions`, at most `maxPositions`
// of them, which may be null/0), or -1 when the list is malformed. A block
// whose word 1 is 0 has nothing to mark.
i32 Reloc_WalkSteps(const u8* block, u32 blockSize, u32* positions, i32 maxPositions);
// -> the payload (block + 8) once the step list checks out, null when it is
// malformed or the block is shorter than 8 bytes.
u8* Reloc_FixupBlock(u8* block, u32 blockSize);
// The address a marked word stands for; null for a word of 0.
template <class T>
T* Reloc_Resolve(u8* block, u32 word) {
  return word ? reinterpret_cast<T*>(block + word) : nullptr;
}

// Pointer/id conversion of records in memory before saving and after
// loading. A record's references are 32-bit words (indexes or offsets in the
// owner's own representation); toId/toPointer convert one word. A zero word
// is saved as 0x80000000 and read back as 0.
struct RelocDescriptor {
  u32 stride;                        // bytes from one record to the next
  u32 offset;                        // of the field area in the record
  u32 size;                          // bytes; 0 ends a table
  const RelocDescriptor* subTable;   // null: the area is size / 4 words
  i32 subCount;                      // with a sub-table: elements in the area
  u32 (*toId)(u32 word);
  u32 (*toPointer)(u32 word);
};

// Converts record `index` at `base` (field areas at base + offset + stride x
// index); a sub-table is walked for each of its elements with the area as
// base and the element number as index.
void Reloc_PointersToIds(const RelocDescriptor* table, u8* base, i32 index);
void Reloc_IdsToPointers(const RelocDescriptor* table, u8* base, i32 index);

// Compares with bit 5 of every byte cleared: letters compare without case.
int Str_CompareNoCase(const char* a, const char* b);          // first - second
// Stops at the first difference or the end of either text.
int Str_CompareNoCaseN(const char* a, const char* b, int n);  // 0 when the first n agree (n <= 0: 0)
// First position of the pattern, null when absent or the text is empty.
const char* Str_FindNoCase(const char* text, const char* pattern);
