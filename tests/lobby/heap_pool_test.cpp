// The private heap, the lists, the buffer pool and the packets: one table of
// the edge cases, each run on a fresh heap and pool.
#include <cstring>
#include <functional>

#include "lobby_test_util.h"

namespace {

// Runs each pool and list case on a heap and a pool of its own. EdgeCases builds one PoolFixture
// per row of kCases and hands it to the row's function, which takes buffers with Take and
// TakeSmall and returns them with GiveBack. Taken buffers form a stack, so GiveBack returns the
// newest first and must not be asked for more than are out. The destructor deletes just the heap,
// so a case may end with buffers out or the pool already destroyed.
struct PoolFixture {
  LobbyHeap* heap = LobbyHeap_New();
  LobbyBufferPool* pool = nullptr;
  std::vector<LobbyPacket*> taken;
  PoolFixture() { EXPECT_EQ(BufferPool_Create(heap, LOBBY_POOL_SMALL, LOBBY_POOL_MEDIUM, LOBBY_POOL_LARGE, &pool), 0); }
  ~PoolFixture() { LobbyHeap_Delete(heap); }
  LobbyPacket* Take(int size, bool small_first = true, bool honour_low = true) {
    LobbyPacket* p = nullptr;
    EXPECT_EQ(BufferPool_Alloc(pool, size, small_first, honour_low, &p), 0);
    if (p != nullptr) taken.push_back(p);
    return p;
  }
  // honour_low is off, so the small list can be drained past its low mark instead of requests
  // moving on to medium buffers.
  void TakeSmall(int n) {
    for (int i = 0; i < n; ++i) Take(1, true, false);
  }
  bool SmallLow() const { return List_TestFlag(&pool->free[0], LOBBY_LIST_LOW); }
  void GiveBack(int n) {
    for (int i = 0; i < n; ++i) {
      BufferPool_Free(pool, taken.back());
      taken.pop_back();
    }
  }
};

int Negative(LobbyListNode*, void*) { return -42; }

struct Case {
  const char* name;
  std::function<void(PoolFixture&)> run;
};

const Case kCases[] = {
    {"a 193-byte request, small first, takes a medium buffer",
     [](PoolFixture& f) {
       LobbyPacket* p = f.Take(193);
       ASSERT_NE(p, nullptr);
       // A small buffer holds 192 bytes, so 193 is the first size that needs the 512-byte class.
       EXPECT_EQ(p->size_class, 1);
       EXPECT_EQ(Packet_Room(p), 512);
     }},
    {"an 897-byte request fits no class",
     [](PoolFixture& f) {
       LobbyPacket* p;
       // 897 is one above the large class's 896 bytes. p starts without a value, so the null
       // checked below has to be written by a failing call.
       EXPECT_EQ(BufferPool_Alloc(f.pool, 897, true, false, &p), LOBBY_ERR_NO_CLASS);
       EXPECT_EQ(BufferPool_Alloc(f.pool, 897, false, true, &p), LOBBY_ERR_NO_CLASS);
       EXPECT_EQ(p, nullptr);
     }},
    {"the small list turns low at its 105th buffer; honouring the mark moves on",
     [](PoolFixture& f) {
       // Of 110 small buffers 104 are out, which leaves 6; the next take leaves 5, and that sets
       // the mark.
       f.TakeSmall(104);
       EXPECT_FALSE(f.SmallLow());
       f.TakeSmall(1);
       EXPECT_TRUE(f.SmallLow());
       LobbyPacket* honouring = f.Take(10, true, true);
       EXPECT_EQ(honouring->size_class, 1);
       LobbyStats st;
       st.pool = f.pool->stats;
       EXPECT_EQ(st.pool.passed_small_first, 1u);
       EXPECT_EQ(f.Take(10, true, false)->size_class, 0);  // not honouring: still small
       EXPECT_EQ(f.pool->stats.lowest_free[0], 4);
     }},
    {"a free bringing a low list to 7 clears the flag, to 6 does not",
     [](PoolFixture& f) {
       // The mark is set at 5 free and cleared at 7. With 6 free the flag keeps the state it had,
       // so one take and one free do not toggle it.
       f.TakeSmall(105);  // 5 left: low
       f.GiveBack(1);
       EXPECT_TRUE(f.SmallLow());  // 6
       f.GiveBack(1);
       EXPECT_FALSE(f.SmallLow());  // 7
     }},
    {"the empty small list moves on; then the medium and large lists run dry",
     [](PoolFixture& f) {
       f.TakeSmall(110);
       EXPECT_EQ(f.Take(1, true, false)->size_class, 1);
       // One medium buffer is already out, so 14 more empty that class of 15 and the next 10 empty
       // the large class.
       for (int i = 0; i < 14 + 10; ++i) f.Take(1, true, false);
       LobbyPacket* p;
       EXPECT_EQ(BufferPool_Alloc(f.pool, 1, true, false, &p), LOBBY_ERR_LIST_EMPTY);
     }},
    {"destroying the pool with one buffer out fails",
     [](PoolFixture& f) {
       f.Take(1);
       // A refused destroy has to leave the pool working: the buffer is then given back to it and
       // the second destroy succeeds.
       EXPECT_EQ(BufferPool_Destroy(f.pool), LOBBY_ERR_BUFFERS_OUT);
       f.GiveBack(1);
       EXPECT_EQ(BufferPool_Destroy(f.pool), 0);
     }},
    {"a buffer back in the pool is cleared",
     [](PoolFixture& f) {
       LobbyPacket* p = f.Take(100);
       p->flags = 0xFFFF;
       p->slack = 17;
       p->length = 50;
       f.GiveBack(1);
       EXPECT_EQ(p->flags, 0);
       EXPECT_EQ(p->slack, 0u);
       EXPECT_EQ(p->length, 0);
       EXPECT_EQ(f.pool->stats.returns[0], 1u);
     }},
    {"lists: pop of an empty list, destroy of a full one, find-first's error",
     [](PoolFixture& f) {
       LobbyList* list = List_Create(f.heap);
       ASSERT_NE(list, nullptr);
       LobbyListNode* out;
       EXPECT_EQ(List_PopFirst(list, &out), LOBBY_ERR_LIST_EMPTY);
       EXPECT_TRUE(List_IsEnd(list, List_First(list)));
       LobbyPacket* p = f.Take(1);
       // Taken off the fixture's stack, since this case links the packet into its own list and
       // frees it itself.
       f.taken.pop_back();
       List_Append(list, &p->link);
       EXPECT_EQ(List_Destroy(f.heap, list), LOBBY_ERR_LIST_NOT_EMPTY);
       // The callback's error comes back unchanged, and out is set to null although the list holds
       // a node.
       EXPECT_EQ(List_FindFirst(list, Negative, nullptr, &out), -42);
       EXPECT_EQ(out, nullptr);
       EXPECT_EQ(List_PopFirst(list, &out), 0);
       EXPECT_EQ(out, &p->link);
       EXPECT_EQ(List_Destroy(f.heap, list), 0);
       BufferPool_Free(f.pool, p);
     }},
    {"packets refuse what does not fit",
     [](PoolFixture& f) {
       LobbyPacket* small = f.Take(1);
       LobbyPacket* large = f.Take(800, false);
       uint8_t bytes[896] = {};
       EXPECT_NE(Packet_Reserve(small, 192), nullptr);
       EXPECT_EQ(Packet_Reserve(small, 1), nullptr);
       EXPECT_EQ(small->length, 192);
       EXPECT_EQ(Packet_Append(small, bytes, 1), LOBBY_ERR_NO_ROOM);
       EXPECT_EQ(Packet_Append(large, bytes, 200), 0);
       // The source comes first here: 200 bytes do not fit the small buffer's 192.
       // Packet_AppendPacket below takes its destination first.
       EXPECT_EQ(Packet_CopyInto(large, small), LOBBY_ERR_NO_ROOM);
       // Appending a packet needs room for its length and a trailer.
       LobbyPacket* other = f.Take(1);
       Packet_Append(other, bytes, 100);
       // Brings large to 200 + 593 = 793 bytes. The 103 left are one short of other's 100 bytes
       // plus 4 for the trailer.
       Packet_Append(large, bytes, 896 - 200 - 103);
       EXPECT_EQ(Packet_AppendPacket(large, other), LOBBY_ERR_NO_ROOM);
       // At 792 bytes there are 104 free and the append succeeds. The length grows by 100 to 892,
       // so the trailer needs room but is not counted.
       large->length = static_cast<uint16_t>(large->length - 1);
       EXPECT_EQ(Packet_AppendPacket(large, other), 0);
       EXPECT_EQ(large->length, 892);
     }},
};

TEST(LobbyPool, EdgeCases) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    PoolFixture f;
    c.run(f);
  }
}

// The heap's own cases, on a bare heap.
TEST(LobbyHeap, RoundingExactFitAndCorruption) {
  LobbyHeap* heap = LobbyHeap_New();
  uint8_t* a = static_cast<uint8_t*>(LobbyHeap_Alloc(heap, 1));
  // A block is an 8-byte header, marker then size, followed by its bytes, so the first pointer
  // handed out lies 8 bytes in.
  ASSERT_EQ(a, heap->bytes + 8);
  EXPECT_EQ(Lobby_Load32(heap->bytes + 4), 32u);  // a 1-byte request takes 32
  EXPECT_EQ(Lobby_Load32(heap->bytes + 40), LOBBY_BLOCK_FREE);
  EXPECT_EQ(Lobby_Load32(heap->bytes + 44), static_cast<uint32_t>(LOBBY_HEAP_SIZE - 8 - 40));

  // A used block, then a free block of exactly 40 bytes at the end.
  LobbyHeap_Init(heap);
  const uint32_t tail = LOBBY_HEAP_SIZE - 48;
  Lobby_Store32(heap->bytes, LOBBY_BLOCK_USED);
  Lobby_Store32(heap->bytes + 4, tail - 8);
  Lobby_Store32(heap->bytes + tail, LOBBY_BLOCK_FREE);
  Lobby_Store32(heap->bytes + tail + 4, 40);
  // The caller gets 32 of the 40 bytes and the 8 left hold just a header, so the split makes a
  // block of size 0 at tail + 8 + 32.
  uint8_t* b = static_cast<uint8_t*>(LobbyHeap_Alloc(heap, 32));
  EXPECT_EQ(b, heap->bytes + tail + 8);
  EXPECT_EQ(Lobby_Load32(heap->bytes + tail + 40), LOBBY_BLOCK_FREE);
  EXPECT_EQ(Lobby_Load32(heap->bytes + tail + 44), 0u);  // a 0-byte free block after it
  EXPECT_EQ(LobbyHeap_Alloc(heap, 1), nullptr);            // full

  // A block whose marker is neither value: the allocation fails, nothing stops.
  LobbyHeap_Init(heap);
  LobbyHeap_Alloc(heap, 64);
  Lobby_Store32(heap->bytes, 0x12345678u);
  LobbyLastError = 0;
  EXPECT_EQ(LobbyHeap_Alloc(heap, 64), nullptr);
  EXPECT_EQ(LobbyLastError, LOBBY_ERROR_HEAP_CORRUPT);
  EXPECT_EQ(LobbyHeap_CountBlocks(heap, nullptr), -1);

  // A size that would pass the area's end is corruption too.
  LobbyHeap_Reset(heap);
  // With its 8-byte header in front, a block of this size would end 8 bytes beyond the area.
  Lobby_Store32(heap->bytes + 4, LOBBY_HEAP_SIZE);
  EXPECT_EQ(LobbyHeap_Alloc(heap, 64), nullptr);
  LobbyHeap_Delete(heap);
}

TEST(LobbyHeap, TheSessionFitsWithRoomToSpare) {
  EngineSession e(nullptr);
  ASSERT_EQ(e.open_result, 0);
  LobbyStats st;
  LobbyEngine_GetStats(e.session, &st);
  EXPECT_EQ(st.pool.made[0], 110);
  EXPECT_EQ(st.pool.made[1], 15);
  EXPECT_EQ(st.pool.made[2], 10);
  EXPECT_EQ(st.pool.buffer_size[2], 896 + LOBBY_PACKET_HEADER);
  EXPECT_LE(st.heap_high_water, static_cast<uint32_t>(LOBBY_HEAP_SIZE));
  std::printf("heap in use after open: %u of %d bytes\n", st.heap_high_water, LOBBY_HEAP_SIZE);
}

}  // namespace
