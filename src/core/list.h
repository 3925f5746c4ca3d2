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
int List_Append(IntrusiveList* list, void* element);
int List_Prepend(IntrusiveList* list, void* element);
// A null `after` inserts at the head; the tail as `after` appends.
int List_InsertAfter(IntrusiveList* list, void* after, void* element);
// The removed element's own link is left as it was, so a walk standing on
// it still finds its old successor.
int List_Remove(IntrusiveList* list, void* element);
int List_GetCount(const IntrusiveList* list);
void* List_First(const IntrusiveList* list);
void* List_Last(const IntrusiveList* list);
// A null element gives the first (Next) or the last (Prev).
void* List_Next(const IntrusiveList* list, const void* element);
void* List_Prev(const IntrusiveList* list, const void* element);
void List_Clear(IntrusiveList* list);

struct SortHeapNode {
  u32 a;
  u32 b;
  i32 key;
  i32 index;
};
static_assert(sizeof(SortHeapNode) == 16);

struct SortHeap {
  i32 count;
  i32 capacity;
  SortHeapNode** nodes;  // capacity + 1 entries, index 0 unused
  SortHeapNode* storage; // capacity node records
};

SortHeap* SortHeap_Create(i32 capacity);
// Among equal keys the newest comes out first.
SortHeapNode* SortHeap_Insert(SortHeap* heap, i32 key, u32 a, u32 b);
SortHeapNode* SortHeap_PopMax(SortHeap* heap);
i32 SortHeap_GetCount(const SortHeap* heap);
void SortHeap_Destroy(SortHeap* heap);

// Relocatable data block: word 0 free for the format, word 1 the byte offset
// of a list of signed 16-bit steps ending with 0x8000, payload from byte 8.
// The patched words hold offsets from the block start (never host
// pointers); RelocBlock_Resolve turns such a word into an address.
// `blockSize` bounds every step: a list that walks outside the block stops
// and the function returns null.
u8* Reloc_FixupBlock(u8* block, u32 blockSize);

// Pointer/id conversion of records in memory before saving and after loading.
struct RelocDescriptor {
  u32 stride;
  u32 offset;
  u32 size;                          // bytes; 0 ends a table
  const RelocDescriptor* subTable;
  i32 subCount;
  u32 (*toId)(u32 word);
  u32 (*toPointer)(u32 word);
};

void Reloc_PointersToIds(const RelocDescriptor* table, u8* base, i32 index);
void Reloc_IdsToPointers(const RelocDescriptor* table, u8* base, i32 index);

// Compares with bit 5 of every byte cleared: letters compare without case.
int Str_CompareNoCase(const char* a, const char* b);          // first - second
int Str_CompareNoCaseN(const char* a, const char* b, int n);  // 0 when equal
const char* Str_FindNoCase(const char* text, const char* pattern);
