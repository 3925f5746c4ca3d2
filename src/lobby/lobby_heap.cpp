// The lobby library's private heap and its intrusive lists. The heap is a
// first-fit walk over 8-byte block headers; free blocks are never merged,
// which is why the pool takes all its buffers once at open. A block whose
// marker is neither value fails the allocation and says so in the error
// word; the program goes on.
#include <cstring>
#include <new>

#include "lobby/lobby_local.h"

namespace {

// Block sizes are rounded to this, not addresses: the first payload starts 8 bytes into the area,
// so payloads are only certain to be 8-byte aligned.
constexpr uint32_t kAlign = 32;

uint32_t ReadHeader(const LobbyHeap* heap, uint32_t offset, uint32_t* size) {
  *size = Lobby_Load32(heap->bytes + offset + 4);
  return Lobby_Load32(heap->bytes + offset);
}

void WriteHeader(LobbyHeap* heap, uint32_t offset, uint32_t marker, uint32_t size) {
  Lobby_Store32(heap->bytes + offset, marker);
  Lobby_Store32(heap->bytes + offset + 4, size);
}

}  // namespace

// The heap of the session of id 1: wiped at every close; never saved.
LobbyHeap g_lobbyStaticHeap;

// One free block covers the whole area, 52000 - 8 = 51992 payload bytes. This must run before the
// first allocation: a merely zeroed area reads as marker 0, which LobbyHeap_Alloc reports as
// corrupt.
void LobbyHeap_Init(LobbyHeap* heap) {
  WriteHeader(heap, 0, LOBBY_BLOCK_FREE, LOBBY_HEAP_SIZE - LOBBY_BLOCK_HEADER);
}

// Blocks handed out earlier become invalid here without being freed one by one. The fail countdown
// is kept as well.
void LobbyHeap_Reset(LobbyHeap* heap) {
  std::memset(heap->bytes, 0, sizeof heap->bytes);
  LobbyHeap_Init(heap);  // the high-water mark covers the heap's whole life
}

void* LobbyHeap_Alloc(LobbyHeap* heap, uint32_t size) {
  // A countdown of 2 lets two allocations through and fails the third; the decrement then leaves
  // -1, so the failure happens once.
  if (heap->fail_countdown >= 0 && heap->fail_countdown-- == 0) return nullptr;
  // Tested before rounding up, so that adding kAlign - 1 to a huge size cannot wrap to a small
  // one.
  if (size > LOBBY_HEAP_SIZE) return nullptr;
  uint32_t need = (size + kAlign - 1) / kAlign * kAlign;
  uint32_t offset = 0;
  while (offset + LOBBY_BLOCK_HEADER <= LOBBY_HEAP_SIZE) {
    uint32_t blockSize;
    uint32_t marker = ReadHeader(heap, offset, &blockSize);
    // The size is checked too, because the walk steps by it: a bad one would carry the offset past
    // the area. The loop condition keeps the subtraction from going below zero.
    if ((marker != LOBBY_BLOCK_FREE && marker != LOBBY_BLOCK_USED) ||
        blockSize > LOBBY_HEAP_SIZE - LOBBY_BLOCK_HEADER - offset) {
      LobbyLastError = LOBBY_ERROR_HEAP_CORRUPT;
      return nullptr;
    }
    // The extra header is for the remainder split off below, so a free block of exactly the needed
    // size is passed over. On a fresh heap a request for 48 bytes needs 64: the used block ends at
    // 72, where a free header of 51992 - 64 - 8 = 51920 bytes goes.
    if (marker == LOBBY_BLOCK_FREE && blockSize >= need + LOBBY_BLOCK_HEADER) {
      WriteHeader(heap, offset, LOBBY_BLOCK_USED, need);
      WriteHeader(heap, offset + LOBBY_BLOCK_HEADER + need, LOBBY_BLOCK_FREE, blockSize - need - LOBBY_BLOCK_HEADER);
      uint32_t end = offset + LOBBY_BLOCK_HEADER + need;
      if (end > heap->high_water) heap->high_water = end;
      return heap->bytes + offset + LOBBY_BLOCK_HEADER;
    }
    offset += LOBBY_BLOCK_HEADER + blockSize;
  }
  return nullptr;
}

// Only the marker changes; the size stays, since walks need it to reach the next block. Null and
// pointers outside the area are ignored, and so is a second free while the block is still marked
// free.
void LobbyHeap_Free(LobbyHeap* heap, void* block) {
  uint8_t* p = static_cast<uint8_t*>(block);
  if (p < heap->bytes + LOBBY_BLOCK_HEADER || p >= heap->bytes + LOBBY_HEAP_SIZE) return;
  uint8_t* header = p - LOBBY_BLOCK_HEADER;
  if (Lobby_Load32(header) == LOBBY_BLOCK_USED) Lobby_Store32(header, LOBBY_BLOCK_FREE);
}

int LobbyHeap_CountBlocks(const LobbyHeap* heap, int* free_blocks) {
  int blocks = 0;
  int frees = 0;
  uint32_t offset = 0;
  while (offset + LOBBY_BLOCK_HEADER <= LOBBY_HEAP_SIZE) {
    uint32_t size;
    uint32_t marker = ReadHeader(heap, offset, &size);
    // The same test as in LobbyHeap_Alloc; on a bad header free_blocks is left unwritten.
    if ((marker != LOBBY_BLOCK_FREE && marker != LOBBY_BLOCK_USED) ||
        size > LOBBY_HEAP_SIZE - LOBBY_BLOCK_HEADER - offset)
      return -1;
    ++blocks;
    if (marker == LOBBY_BLOCK_FREE) ++frees;
    offset += LOBBY_BLOCK_HEADER + size;
  }
  if (free_blocks != nullptr) *free_blocks = frees;
  return blocks;
}

LobbyHeap* LobbyHeap_New() {
  LobbyHeap* heap = new (std::nothrow) LobbyHeap;
  if (heap == nullptr) return nullptr;
  // Plain new leaves the area and the high-water mark uninitialised, so both are set by hand.
  std::memset(heap->bytes, 0, sizeof heap->bytes);
  heap->high_water = 0;
  heap->fail_countdown = -1;
  LobbyHeap_Init(heap);
  return heap;
}

void LobbyHeap_Delete(LobbyHeap* heap) { delete heap; }

// ---------------------------------------------------------------------------
// Lists.

LobbyList* List_Create(LobbyHeap* heap) {
  LobbyList* list = static_cast<LobbyList*>(LobbyHeap_Alloc(heap, sizeof(LobbyList)));
  if (list != nullptr) List_Init(list);
  return list;
}

// The head links to itself, so inserting and removing need no special case for an empty list or
// for either end.
void List_Init(LobbyList* list) {
  list->node.next = &list->node;
  list->node.prev = &list->node;
  list->check = nullptr;
  list->count = 0;
  list->flags = 0;
}

int List_Append(LobbyList* list, LobbyListNode* element) {
  // A non-zero result from the check refuses the element: it is returned as it is and the list
  // stays unchanged.
  if (list->check != nullptr) {
    int r = list->check(list, element);
    if (r != 0) return r;
  }
  element->next = &list->node;
  element->prev = list->node.prev;
  list->node.prev->next = element;
  list->node.prev = element;
  ++list->count;
  return 0;
}

int List_PopFirst(LobbyList* list, LobbyListNode** out) {
  if (list->node.next == &list->node) {
    *out = nullptr;
    return LOBBY_ERR_LIST_EMPTY;
  }
  LobbyListNode* e = list->node.next;
  List_Remove(list, e);
  *out = e;
  return 0;
}

// The element must be linked in this very list, since the neighbours and the count are changed
// without a test. Its links are cleared afterwards, so a walk must fetch the next element before a
// removal.
void List_Remove(LobbyList* list, LobbyListNode* element) {
  element->prev->next = element->next;
  element->next->prev = element->prev;
  element->next = nullptr;
  element->prev = nullptr;
  --list->count;
}

// Passing the list's own head node as the place inserts at the front. Unlike List_Append, this
// does not run the check.
void List_InsertAfter(LobbyList* list, LobbyListNode* after, LobbyListNode* element) {
  element->prev = after;
  element->next = after->next;
  after->next->prev = element;
  after->next = element;
  ++list->count;
}

int List_ForEach(LobbyList* list, LobbyListVisit visit, void* context) {
  for (LobbyListNode* e = list->node.next; e != &list->node;) {
    // Read before the visit, so the visitor may remove the element it is given, though not the one
    // after it.
    LobbyListNode* next = e->next;
    int r = visit(e, context);
    if (r != 0) return r;
    e = next;
  }
  return 0;
}

int List_FindFirst(LobbyList* list, LobbyListVisit visit, void* context, LobbyListNode** out) {
  *out = nullptr;
  // Here the next link is read after the visit, so the visitor must leave the element linked.
  for (LobbyListNode* e = list->node.next; e != &list->node; e = e->next) {
    int r = visit(e, context);
    if (r < 0) return r;
    if (r > 0) {
      *out = e;
      return 0;
    }
  }
  return 0;
}

// Meant for a list from List_Create on the same heap; with elements left it is refused and nothing
// is freed.
int List_Destroy(LobbyHeap* heap, LobbyList* list) {
  if (list->count != 0) return LOBBY_ERR_LIST_NOT_EMPTY;
  LobbyHeap_Free(heap, list);
  return 0;
}
