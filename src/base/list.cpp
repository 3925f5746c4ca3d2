/*
 * Provides four separate tools: a linked list threaded through its elements, a binary max-heap,
 * checking and converting of records that hold references, and text compares that ignore case.
 * List calls turn an element into its link field, splice neighbours, and turn links back into
 * elements, so no call allocates. The heap takes its memory from the pool allocator and moves
 * nodes through one placing helper that keeps each node's index in step. Relocation walks a
 * block's step list with bounds checks, while record conversion recurses through descriptor
 * tables. The text search is built on the bounded compare.
 */
#include "base/list.h"

#include <cstring>

#include "base/mem.h"

// ---------------------------------------------------------------------------
// Intrusive list

static ListLink* LinkOf(const IntrusiveList* list, const void* element) {
  return reinterpret_cast<ListLink*>(static_cast<u8*>(const_cast<void*>(element)) + list->linkOffset);
}

// A null link gives a null element, which is how walks with List_Next and List_Prev report the
// end.
static void* ElementOf(const IntrusiveList* list, ListLink* link) {
  return link ? reinterpret_cast<u8*>(link) - list->linkOffset : nullptr;
}

void List_Init(IntrusiveList* list, u16 linkOffset) { List_InitWithFreeList(list, nullptr, linkOffset); }

void List_InitWithFreeList(IntrusiveList* list, IntrusiveList* freeList, u16 linkOffset) {
  list->head = nullptr;
  list->tail = nullptr;
  list->linkOffset = linkOffset;
  list->count = 0;
  list->freeList = freeList;
}

// The element must not already be linked through the same link field: both pointers are
// overwritten without unhooking its old neighbours.
int List_Append(IntrusiveList* list, void* element) {
  ListLink* link = LinkOf(list, element);
  link->prev = list->tail;
  link->next = nullptr;
  if (list->tail)
    list->tail->next = link;
  else
    list->head = link;
  list->tail = link;
  return ++list->count;
}

int List_Prepend(IntrusiveList* list, void* element) {
  ListLink* link = LinkOf(list, element);
  link->prev = nullptr;
  link->next = list->head;
  if (list->head)
    list->head->prev = link;
  else
    list->tail = link;
  list->head = link;
  return ++list->count;
}

int List_InsertAfter(IntrusiveList* list, void* after, void* element) {
  if (after == nullptr) return List_Prepend(list, element);
  ListLink* prev = LinkOf(list, after);
  // The tail has no successor, so it goes to List_Append; below this line prev->next is known to
  // be non-null.
  if (prev == list->tail) return List_Append(list, element);
  ListLink* link = LinkOf(list, element);
  link->prev = prev;
  link->next = prev->next;
  prev->next->prev = link;
  prev->next = link;
  return ++list->count;
}

// The element must be in this list. A null prev or next is taken to mean it is the head or tail,
// so an unlinked element with two null links would wipe both ends.
int List_Remove(IntrusiveList* list, void* element) {
  ListLink* link = LinkOf(list, element);
  if (link->prev)
    link->prev->next = link->next;
  else
    list->head = link->next;
  if (link->next)
    link->next->prev = link->prev;
  else
    list->tail = link->prev;
  --list->count;
  // Comes last because the append may overwrite the link whose neighbours were just joined. The
  // free list uses its own linkOffset to find the link.
  if (list->freeList) List_Append(list->freeList, element);
  return list->count;
}

int List_GetCount(const IntrusiveList* list) { return list->count; }

void* List_First(const IntrusiveList* list) { return ElementOf(list, list->head); }

void* List_Last(const IntrusiveList* list) { return ElementOf(list, list->tail); }

void* List_Next(const IntrusiveList* list, const void* element) {
  if (element == nullptr) return List_First(list);
  return ElementOf(list, LinkOf(list, element)->next);
}

void* List_Prev(const IntrusiveList* list, const void* element) {
  if (element == nullptr) return List_Last(list);
  return ElementOf(list, LinkOf(list, element)->prev);
}

void List_Clear(IntrusiveList* list) {
  if (list->freeList) {
    // Appending to the free list rewrites the link, so take the successor
    // first.
    ListLink* link = list->head;
    while (link) {
      ListLink* next = link->next;
      List_Append(list->freeList, ElementOf(list, link));
      link = next;
    }
  }
  // Head, tail and count are reset together, while the free list and link offset are passed back
  // in so they survive.
  List_InitWithFreeList(list, list->freeList, list->linkOffset);
}

// ---------------------------------------------------------------------------
// Sort heap

static void PlaceNode(SortHeap* heap, i32 index, SortHeapNode* node) {
  // Slot and back index change together; every move in the heap goes through here so that
  // nodes[node->index] == node for nodes inside it.
  heap->nodes[index] = node;
  node->index = index;
}

SortHeap* SortHeap_Create(i32 capacity) {
  if (capacity < 0) capacity = 0;
  SortHeap* heap = static_cast<SortHeap*>(Mem_Alloc("Sort Heap", sizeof(SortHeap), 0));
  heap->count = 0;
  heap->capacity = capacity;
  // Slots are numbered from 1 so that the parent of i is i / 2 and its children are 2i and 2i + 1.
  // A capacity of 3 therefore needs 4 pointers.
  const u32 arrayBytes = static_cast<u32>(sizeof(SortHeapNode*) * (static_cast<u32>(capacity) + 1));
  heap->nodes = static_cast<SortHeapNode**>(Mem_Alloc("Sort Heap's heap", arrayBytes, 0));
  std::memset(heap->nodes, 0, arrayBytes);
  return heap;
}

SortHeapNode* SortHeap_Insert(SortHeap* heap, i32 key, u32 a, u32 b) {
  // The array holds capacity nodes; one more would be written past it.
  if (heap->count >= heap->capacity) return nullptr;
  SortHeapNode* node = static_cast<SortHeapNode*>(Mem_Alloc("Sort heap node", sizeof(SortHeapNode), 0));
  node->a = a;
  node->b = b;
  node->key = key;
  // Parents slide down into the hole until the new node's slot is found. With keys 9, 5, 7 in
  // slots 1 to 3, inserting 8 starts at slot 4, moves 5 down there, stops below 9 and lands in
  // slot 2.
  i32 i = ++heap->count;
  // "Not below" the parent: the newest of equal keys rises above the rest.
  while (i > 1 && key >= heap->nodes[i / 2]->key) {
    PlaceNode(heap, i, heap->nodes[i / 2]);
    i /= 2;
  }
  PlaceNode(heap, i, node);
  return node;
}

SortHeapNode* SortHeap_PopMax(SortHeap* heap) {
  if (heap->count <= 0) return nullptr;
  SortHeapNode* top = heap->nodes[1];
  // The last node fills the root so the array stays gap-free, then sinks below. With a single node
  // this puts the root onto itself, and the next line clears it.
  PlaceNode(heap, 1, heap->nodes[heap->count]);
  heap->nodes[heap->count] = nullptr;
  --heap->count;
  i32 i = 1;
  for (;;) {
    const i32 left = 2 * i;
    const i32 right = left + 1;
    if (left > heap->count) break;
    i32 child = left;
    // The larger child must be the one to rise, or it would end up beneath a smaller sibling.
    if (right <= heap->count && heap->nodes[right]->key > heap->nodes[left]->key) child = right;
    if (heap->nodes[child]->key <= heap->nodes[i]->key) break;
    SortHeapNode* moved = heap->nodes[i];
    PlaceNode(heap, i, heap->nodes[child]);
    PlaceNode(heap, child, moved);
    i = child;
  }
  return top;
}

i32 SortHeap_GetCount(const SortHeap* heap) { return heap->count; }

void SortHeap_Destroy(SortHeap* /*heap*/) {}

// ---------------------------------------------------------------------------
// Relocatable blocks

static constexpr u16 RELOC_STEP_END = 0x8000;
static constexpr u32 RELOC_SKIP_UNIT = 32768;  // bytes per unit of a top-bit step
static constexpr u32 RELOC_PAYLOAD = 8;

i32 Reloc_WalkSteps(const u8* block, u32 blockSize, u32* positions, i32 maxPositions) {
  if (blockSize < RELOC_PAYLOAD) return -1;
  // Held in 64 bits, like position, so that adding to a large value from the block cannot wrap
  // round and pass the bounds checks.
  u64 list = ReadLE32(block + 4);
  if (list == 0) return 0;
  u64 position = 0;
  i32 marked = 0;
  for (;; list += 2) {
    if (list + 2 > blockSize) return -1;  // ran off the block before its end mark
    const u16 step = ReadLE16(block + list);
    // Tested before the top-bit case, since 0x8000 also has that bit set and would otherwise read
    // as a skip of zero units. Steps 8, 0x8001, 4, 0x8000 mark positions 8 and 32780 and return 2.
    if (step == RELOC_STEP_END) return marked;
    if (step & 0x8000) {
      position += static_cast<u64>(step & 0x7FFF) * RELOC_SKIP_UNIT;
      if (position > blockSize) return -1;
    } else if (step != 0) {
      position += step;
      if (position + 4 > blockSize) return -1;
      // Marks beyond maxPositions are still counted, so a first call with null positions gives the
      // array size needed.
      if (positions && marked < maxPositions) positions[marked] = static_cast<u32>(position);
      ++marked;
    }
  }
}

u8* Reloc_FixupBlock(u8* block, u32 blockSize) {
  // The marked words already hold block offsets (see Reloc_Resolve), so
  // fixing a block up is checking that its step list can be trusted.
  if (Reloc_WalkSteps(block, blockSize, nullptr, 0) < 0) return nullptr;
  return block + RELOC_PAYLOAD;
}

enum class RelocDirection { TO_IDS, TO_POINTERS };

static void ConvertRecord(const RelocDescriptor* table, u8* base, i32 index, RelocDirection direction) {
  for (const RelocDescriptor* d = table; d->size != 0; ++d) {
    // With offset 16, stride 32 and index 2 the area starts at base + 80. For a sub-table, that
    // address becomes the base and the element number the index.
    u8* area = base + d->offset + static_cast<std::size_t>(d->stride) * static_cast<u32>(index);
    if (d->subTable) {
      for (i32 e = 0; e < d->subCount; ++e) ConvertRecord(d->subTable, area, e, direction);
      continue;
    }
    for (u32 w = 0; w < d->size / 4; ++w) {
      u8* p = area + w * 4;
      const u32 word = ReadLE32(p);
      // Zero and 0x80000000 are swapped here without calling the callbacks, so toId is not given a
      // zero word and toPointer is not given the saved marker.
      if (direction == RelocDirection::TO_IDS)
        WriteLE32(p, word != 0 ? d->toId(word) : 0x80000000u);
      else
        WriteLE32(p, word != 0x80000000u ? d->toPointer(word) : 0);
    }
  }
}

void Reloc_PointersToIds(const RelocDescriptor* table, u8* base, i32 index) {
  ConvertRecord(table, base, index, RelocDirection::TO_IDS);
}

void Reloc_IdsToPointers(const RelocDescriptor* table, u8* base, i32 index) {
  ConvertRecord(table, base, index, RelocDirection::TO_POINTERS);
}

// ---------------------------------------------------------------------------
// Text compares: bit 5 of every byte is cleared, which folds letter case
// (and any other pair of bytes that differ only there, such as '[' and '{').

static int Folded(const char* p) { return static_cast<u8>(*p) & 0xDF; }

int Str_CompareNoCase(const char* a, const char* b) {
  for (;; ++a, ++b) {
    const int ca = Folded(a);
    const int cb = Folded(b);
    // The end test reads the raw bytes because a space also folds to 0, and a space in both texts
    // must not end the compare.
    if (ca != cb || *a == '\0' || *b == '\0') return ca - cb;
  }
}

int Str_CompareNoCaseN(const char* a, const char* b, int n) {
  for (int i = 0; i < n; ++i, ++a, ++b) {
    const int ca = Folded(a);
    const int cb = Folded(b);
    // The sign is second minus first, the reverse of Str_CompareNoCase: "a" against "b" gives 1.
    if (ca != cb || *a == '\0' || *b == '\0') return cb - ca;
  }
  return 0;
}

const char* Str_FindNoCase(const char* text, const char* pattern) {
  if (*text == '\0') return nullptr;
  const std::size_t textLength = std::strlen(text);
  const std::size_t patternLength = std::strlen(pattern);
  // Adding on the left avoids an unsigned underflow when the pattern is longer than the text. An
  // empty pattern matches at the start of a non-empty text.
  for (std::size_t at = 0; at + patternLength <= textLength; ++at) {
    if (Str_CompareNoCaseN(text + at, pattern, static_cast<int>(patternLength)) == 0) return text + at;
  }
  return nullptr;
}
