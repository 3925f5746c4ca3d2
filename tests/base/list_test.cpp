/*
 * Tests a group of base helpers: intrusive lists, a heap that pops the largest key first,
 * relocatable blocks with their step lists, and text compares that ignore case. The list tests run
 * short scripts of operations and then walk the list in both directions. The heap tests need a
 * current pool, which their fixture sets up and restores. The block tests build little-endian
 * blocks by hand, then check which are accepted, which are refused, and that references survive a
 * conversion to ids and back.
 */
#include "base/list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "base/mem.h"
#include "support/halt_catcher.h"

namespace {

// The link sits away from the element's start, as it does in most users.
struct Item {
  int id;
  u32 payload[3];
  ListLink link;
};

struct Items {
  Item item[8];
  // Each id equals the item's place in the array, so expected orders can be written as plain
  // numbers. The links start out null.
  Items() {
    for (int i = 0; i < 8; ++i) item[i] = Item{i, {}, {}};
  }
};

std::vector<int> Forward(const IntrusiveList& list) {
  std::vector<int> ids;
  for (void* e = List_First(&list); e; e = List_Next(&list, e)) ids.push_back(static_cast<Item*>(e)->id);
  return ids;
}

// Starts at the tail by passing null and puts each id in front of the ones before it. The result
// therefore reads head to tail and can be compared with the same order as Forward, which exposes a
// wrong prev link.
std::vector<int> Backward(const IntrusiveList& list) {
  std::vector<int> ids;
  for (void* e = List_Prev(&list, nullptr); e; e = List_Prev(&list, e)) ids.insert(ids.begin(), static_cast<Item*>(e)->id);
  return ids;
}

// Runs a script of list operations: "A3" append item 3, "P3" prepend,
// "I1:3" insert 3 after 1 ("I-:3" after null), "R3" remove.
void RunScript(IntrusiveList* list, Items* items, const std::string& script) {
  std::istringstream in(script);
  std::string op;
  while (in >> op) {
    Item* it = items->item;
    int count = 0;
    switch (op[0]) {
      case 'A': count = List_Append(list, &it[op[1] - '0']); break;
      case 'P': count = List_Prepend(list, &it[op[1] - '0']); break;
      // In "I1:3" op[1] is the element to insert after and op[3] the new one. Indices are single
      // digits, 0 to 7.
      case 'I': count = List_InsertAfter(list, op[1] == '-' ? nullptr : &it[op[1] - '0'], &it[op[3] - '0']); break;
      case 'R': count = List_Remove(list, &it[op[1] - '0']); break;
      // FAIL() returns from the function at once, which is why this helper has to return void.
      default: FAIL() << "bad op " << op;
    }
    // Every operation answers the count after it has run.
    EXPECT_EQ(count, List_GetCount(list)) << op;
  }
}

struct ScriptCase {
  const char* script;
  std::vector<int> order;
};

TEST(List, OperationsKeepBothDirectionsAndTheCount) {
  const ScriptCase cases[] = {
      // script                 resulting order
      {"", {}},
      {"A0 A1 A2", {0, 1, 2}},
      {"P0 P1 P2", {2, 1, 0}},
      {"A0 A1 I1:2", {0, 1, 2}},        // after the tail appends
      {"A0 A1 I-:2", {2, 0, 1}},        // after null inserts at the head
      {"I-:5", {5}},                    // ... also into an empty list
      {"A0 A1 I0:2", {0, 2, 1}},
      {"A0 A1 A2 R1", {0, 2}},
      {"A0 A1 A2 R0 R2", {1}},
      {"A0 R0", {}},
      {"A0 A1 A2 R2 A3", {0, 1, 3}},    // the tail follows a removal
      {"A0 A1 A2 R0 P3", {3, 1, 2}},    // so does the head
  };
  for (const ScriptCase& c : cases) {
    SCOPED_TRACE(c.script);
    Items items;
    IntrusiveList list;
    // The list is given the link's offset within Item, so all calls take and return whole elements
    // rather than links.
    List_Init(&list, offsetof(Item, link));
    RunScript(&list, &items, c.script);
    EXPECT_EQ(Forward(list), c.order);
    EXPECT_EQ(Backward(list), c.order);
    EXPECT_EQ(List_GetCount(&list), static_cast<int>(c.order.size()));
    if (c.order.empty()) {
      EXPECT_EQ(List_First(&list), nullptr);
      EXPECT_EQ(List_Last(&list), nullptr);
    } else {
      EXPECT_EQ(List_First(&list), &items.item[c.order.front()]);
      EXPECT_EQ(List_Last(&list), &items.item[c.order.back()]);
    }
  }
}

TEST(List, InsertAfterTheTailBuildsTheSameLinksAsAppend) {
  Items x, y;
  IntrusiveList appended, inserted;
  List_Init(&appended, offsetof(Item, link));
  List_Init(&inserted, offsetof(Item, link));
  for (int i = 0; i < 4; ++i) {
    List_Append(&appended, &x.item[i]);
    List_InsertAfter(&inserted, List_Last(&inserted), &y.item[i]);  // the first goes in after null
  }
  // The two lists live in different arrays, so their raw pointers can't be compared. This turns a
  // link pointer into the index of the item around it by stepping back over the link's offset;
  // null becomes -1.
  auto index = [](const ListLink* link, const Items& items) -> int {
    if (link == nullptr) return -1;
    return static_cast<int>(reinterpret_cast<const Item*>(reinterpret_cast<const u8*>(link) - offsetof(Item, link)) -
                            items.item);
  };
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(index(x.item[i].link.prev, x), index(y.item[i].link.prev, y)) << i;
    EXPECT_EQ(index(x.item[i].link.next, x), index(y.item[i].link.next, y)) << i;
  }
  EXPECT_EQ(index(appended.tail, x), index(inserted.tail, y));
}

TEST(List, WalkGoesOnFromAnElementRemovedUnderIt) {
  Items items;
  IntrusiveList list;
  List_Init(&list, offsetof(Item, link));
  RunScript(&list, &items, "A0 A1 A2 A3");
  std::vector<int> visited;
  // List_Next runs after the body, on an element that may just have been removed. It works because
  // a removal leaves the element's own links alone when the list has no free list: item 1 still
  // leads to 2. With a free list the element is linked in there instead, and this walk would lose
  // its way.
  for (void* e = List_First(&list); e; e = List_Next(&list, e)) {
    visited.push_back(static_cast<Item*>(e)->id);
    if (static_cast<Item*>(e)->id == 1) List_Remove(&list, e);
  }
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Forward(list), (std::vector<int>{0, 2, 3}));
}

TEST(List, ClearWithoutFreeListOnlyResetsTheHead) {
  Items items;
  IntrusiveList list;
  List_Init(&list, offsetof(Item, link));
  RunScript(&list, &items, "A0 A1 A2");
  List_Clear(&list);
  EXPECT_EQ(List_GetCount(&list), 0);
  EXPECT_EQ(List_First(&list), nullptr);
  EXPECT_EQ(List_Last(&list), nullptr);
  // The elements still point at each other.
  EXPECT_EQ(List_Next(&list, &items.item[0]), &items.item[1]);
  EXPECT_EQ(List_Prev(&list, &items.item[2]), &items.item[1]);
}

TEST(List, RemovalAndClearMoveElementsToTheFreeList) {
  Items items;
  IntrusiveList free, list;
  List_Init(&free, offsetof(Item, link));
  List_InitWithFreeList(&list, &free, offsetof(Item, link));
  RunScript(&list, &items, "A0 A1 A2 A3");
  // The answer is what remains in the list itself, not the length of the free list.
  EXPECT_EQ(List_Remove(&list, &items.item[2]), 3);
  EXPECT_EQ(Forward(free), (std::vector<int>{2}));
  List_Clear(&list);
  EXPECT_EQ(List_GetCount(&list), 0);
  EXPECT_EQ(List_First(&list), nullptr);
  // Clear appends the remaining elements in list order behind the one that was already there.
  EXPECT_EQ(Forward(free), (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(Backward(free), (std::vector<int>{2, 0, 1, 3}));
  EXPECT_EQ(list.freeList, &free);  // kept for later removals
  List_Append(&list, &items.item[5]);
  List_Remove(&list, &items.item[5]);
  // Items 2, 0, 1 and 3 from before, plus 5.
  EXPECT_EQ(List_GetCount(&free), 5);
}

// ---------------------------------------------------------------------------
// Sort heap

class SortHeapTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "Heap Test", memory_.data(), static_cast<u32>(memory_.size()), 128, 0);
    // Must come before any SortHeap_Create, which takes its memory from the current pool.
    Mem_SetCurrentPool(&pool_);
  }
  void TearDown() override { Mem_SetCurrentPool(saved_); }
  // Sized by its initialiser, so the storage exists before SetUp hands its address to the pool.
  std::vector<u8> memory_ = std::vector<u8>(64 * 1024);
  MemPool pool_{};
  MemPool* saved_ = nullptr;
};

TEST_F(SortHeapTest, NewestOfEqualKeysComesOutFirst) {
  SortHeap* heap = SortHeap_Create(3);
  SortHeap_Insert(heap, 3, 0, 0);
  SortHeap_Insert(heap, 1, 1, 0);
  SortHeap_Insert(heap, 3, 2, 0);
  std::vector<u32> order;
  while (SortHeapNode* n = SortHeap_PopMax(heap)) order.push_back(n->a);
  // Nodes 0 and 2 share key 3, and the one inserted later leads; node 1 with key 1 comes last.
  EXPECT_EQ(order, (std::vector<u32>{2, 0, 1}));
  EXPECT_EQ(SortHeap_GetCount(heap), 0);
}

TEST_F(SortHeapTest, PopsEveryNodeOnceInNonIncreasingKeyOrder) {
  // The last row mixes in both ends of the i32 range, where comparing keys by subtraction would
  // overflow. The lowest value is written as a difference because its digits alone don't fit an
  // int.
  const std::vector<std::vector<i32>> cases = {
      {},
      {5},
      {1, 2, 3, 4, 5, 6, 7},
      {7, 6, 5, 4, 3, 2, 1},
      {4, 4, 4, 4, 4},
      {-3, 0, 2147483647, -2147483647 - 1, 5, 5, 1, 9, 0, -3, 12},
  };
  for (const std::vector<i32>& keys : cases) {
    SCOPED_TRACE(testing::PrintToString(keys));
    // The capacity is exactly the number of keys, so the empty row makes a heap of capacity 0
    // whose first pop must answer null.
    SortHeap* heap = SortHeap_Create(static_cast<i32>(keys.size()));
    for (std::size_t i = 0; i < keys.size(); ++i) {
      // Field a holds the insertion number and b its complement, so a popped node can be traced to
      // its key and both fields are seen to have travelled with it.
      SortHeapNode* n = SortHeap_Insert(heap, keys[i], static_cast<u32>(i), ~static_cast<u32>(i));
      ASSERT_NE(n, nullptr);
      // The node array counts from 1, and each node records its own slot. Inserts and pops move
      // nodes about, so this is checked after every one of them.
      for (i32 j = 1; j <= heap->count; ++j) ASSERT_EQ(heap->nodes[j]->index, j);
    }
    EXPECT_EQ(SortHeap_GetCount(heap), static_cast<i32>(keys.size()));
    std::vector<bool> seen(keys.size());
    // Starts at the largest i32 so that the first pop passes whatever its key.
    i32 last = 2147483647;
    while (SortHeapNode* n = SortHeap_PopMax(heap)) {
      ASSERT_LT(n->a, keys.size());
      EXPECT_FALSE(seen[n->a]);
      seen[n->a] = true;
      EXPECT_EQ(n->key, keys[n->a]);
      EXPECT_EQ(n->b, ~n->a);
      EXPECT_LE(n->key, last);
      last = n->key;
      for (i32 j = 1; j <= heap->count; ++j) ASSERT_EQ(heap->nodes[j]->index, j);
    }
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), static_cast<long>(keys.size()));
    SortHeap_Destroy(heap);
  }
}

TEST_F(SortHeapTest, InsertBeyondCapacityIsRefused) {
  SortHeap* heap = SortHeap_Create(2);
  EXPECT_NE(SortHeap_Insert(heap, 1, 0, 0), nullptr);
  SortHeapNode* popped = nullptr;
  EXPECT_NE(SortHeap_Insert(heap, 2, 1, 0), nullptr);
  // A full heap answers null and stays as it was, with a count of 2.
  EXPECT_EQ(SortHeap_Insert(heap, 3, 2, 0), nullptr);
  EXPECT_EQ(SortHeap_GetCount(heap), 2);
  popped = SortHeap_PopMax(heap);
  EXPECT_NE(SortHeap_Insert(heap, 3, 3, 0), nullptr);  // room again after a pop
  // A popped node stays readable: nodes are never reused.
  EXPECT_EQ(popped->key, 2);
  EXPECT_EQ(popped->a, 1u);
  // Key 3 outranks the key 1 left over from the start.
  EXPECT_EQ(SortHeap_PopMax(heap)->a, 3u);
}

TEST_F(SortHeapTest, MemoryComesFromTheCurrentPoolByName) {
  testing::internal::CaptureStdout();
  // The pool has 64 KiB, so 100000 nodes can't fit even at one byte each. Running out halts the
  // program instead of answering null, and the message names the request.
  EXPECT_HALT(SortHeap_Create(100000));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Sort Heap's heap, Request="), std::string::npos) << out;
}

// ---------------------------------------------------------------------------
// Relocatable blocks

// A block of `size` zero bytes with the step list at `listOffset`.
std::vector<u8> MakeBlock(u32 size, u32 listOffset, const std::vector<u16>& steps) {
  std::vector<u8> block(size);
  // The word at offset 4 of the 8-byte header says where the step list starts. A block too short
  // for a header gets none.
  if (size >= 8) WriteLE32(block.data() + 4, listOffset);
  // Steps that would not fit are left out, so a list at or across the end can be described without
  // writing outside the vector: at 63 the first step would need bytes up to 65 of 64.
  for (std::size_t i = 0; i < steps.size(); ++i)
    if (listOffset + 2 * i + 2 <= size) WriteLE16(block.data() + listOffset + 2 * i, steps[i]);
  return block;
}

// The positions are byte offsets from the start of the block, header included.
struct RelocCase {
  const char* what;
  u32 size;
  u32 listOffset;
  std::vector<u16> steps;
  i32 marked;  // -1: refused
  std::vector<u32> positions;
};

// Steps are 16-bit values added to a running offset that starts at 0. A plain step marks the word
// it lands on, 0 does nothing, 0x8000 ends the list, and 0x8001 moves on 32768 bytes without
// marking. So 8, 4, 0, 4 marks 8, 12 and 16.
TEST(Reloc, StepListsAreWalkedOrRefused) {
  // The limits lie one byte apart: a word at 60 ends at 64 and is accepted, one at 61 would end at
  // 65 and is refused. A skip may land exactly on the block's end, since it marks nothing. A list
  // that reaches the end without 0x8000 is refused too.
  const RelocCase cases[] = {
      // what                       size   list  steps                      marked positions
      {"end mark only", 64, 40, {0x8000}, 0, {}},
      {"no step list", 64, 0, {}, 0, {}},
      {"plain steps, 0 ignored", 64, 40, {8, 4, 0, 4, 0x8000}, 3, {8, 12, 16}},
      {"0x8001 skips 32768", 32768 + 64, 32768 + 40, {0x8001, 8, 0x8000}, 1, {32776}},
      {"skip to the very end", 32768, 40, {0x8001, 0x8000}, 0, {}},
      {"last whole word", 64, 40, {60, 0x8000}, 1, {60}},
      {"word past the end", 64, 40, {61, 0x8000}, -1, {}},
      {"skip past the end", 1024, 40, {0x8001, 0x8000}, -1, {}},
      {"no end mark", 48, 40, {8, 4, 4, 4}, -1, {}},
      {"list outside", 64, 64, {0x8000}, -1, {}},
      {"list cut in half", 64, 63, {0x8000}, -1, {}},
      {"shorter than a header", 6, 0, {}, -1, {}},
      {"many skips overflow", 64, 8, {0xFFFF, 0xFFFF, 0xFFFF, 0x8000}, -1, {}},
  };
  for (const RelocCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<u8> block = MakeBlock(c.size, c.listOffset, c.steps);
    const std::vector<u8> before = block;
    std::vector<u32> positions(c.positions.size());
    EXPECT_EQ(Reloc_WalkSteps(block.data(), c.size, positions.data(), static_cast<i32>(positions.size())),
              c.marked);
    if (c.marked >= 0) {
      EXPECT_EQ(positions, c.positions);
    }
    // Must agree with the walk: a refused block gives null, an accepted one the address just
    // behind its 8-byte header.
    u8* payload = Reloc_FixupBlock(block.data(), c.size);
    EXPECT_EQ(payload, c.marked >= 0 ? block.data() + 8 : nullptr);
    EXPECT_EQ(block, before);  // the words keep their block offsets
  }
}

TEST(Reloc, WalkReportsNoMorePositionsThanAskedFor) {
  std::vector<u8> block = MakeBlock(64, 40, {8, 4, 4, 0x8000});
  u32 positions[2] = {};
  // The answer is the full number of marked words, 3, though only two were stored; a larger result
  // than the array's size tells the caller that it was cut.
  EXPECT_EQ(Reloc_WalkSteps(block.data(), 64, positions, 2), 3);
  EXPECT_EQ(positions[0], 8u);
  EXPECT_EQ(positions[1], 12u);
}

TEST(Reloc, MarkedWordsResolveIntoTheBlock) {
  std::vector<u8> block = MakeBlock(64, 48, {8, 4, 0x8000});
  WriteLE32(block.data() + 8, 24);  // -> the text at 24
  WriteLE32(block.data() + 12, 0);  // no target
  std::memcpy(block.data() + 24, "hi", 3);
  u8* payload = Reloc_FixupBlock(block.data(), 64);
  ASSERT_NE(payload, nullptr);
  // A stored word is an offset from the start of the block, not of the payload: 24 leads to the
  // text copied there. An offset of 0 stands for null.
  EXPECT_STREQ(Reloc_Resolve<const char>(block.data(), ReadLE32(payload)), "hi");
  EXPECT_EQ(Reloc_Resolve<const char>(block.data(), ReadLE32(payload + 4)), nullptr);
}

// Records of 9 words: word 0 not a reference, words 1-2 references, words
// 3-8 three pairs of which only the second word is a reference.
constexpr u32 RECORD_BYTES = 36;
// The pair are inverses only for multiples of 16, which is why the test words are 0, 16, 32 and
// 48.
u32 OffsetToId(u32 word) { return word / 16; }
u32 IdToOffset(u32 word) { return word * 16; }
// In each 8-byte pair the 4 bytes at offset 4 are a reference. The row of zeros ends the table, as
// no length is passed along with it.
const RelocDescriptor kPairTable[] = {
    {8, 4, 4, nullptr, 0, OffsetToId, IdToOffset},
    {0, 0, 0, nullptr, 0, nullptr, nullptr},
};
// The first row covers words 1 and 2 directly: 8 bytes from offset 4 of a 36-byte record. The
// second covers the 24 bytes from offset 12 and hands them to the pair table as 3 entries.
const RelocDescriptor kRecordTable[] = {
    {RECORD_BYTES, 4, 8, nullptr, 0, OffsetToId, IdToOffset},
    {RECORD_BYTES, 12, 24, kPairTable, 3, nullptr, nullptr},
    {0, 0, 0, nullptr, 0, nullptr, nullptr},
};

TEST(Reloc, PointersAndIdsRoundTrip) {
  const u32 words[2][9] = {
      {7, 16, 32, 1, 48, 1, 0, 1, 16},
      {9, 32, 0, 5, 48, 6, 0, 7, 16},
  };
  // Record 1 after the conversion: 32 becomes id 2, 48 becomes 3 and 16 becomes 1. A null
  // reference turns into 0x80000000 instead of passing through OffsetToId, while words 0, 3, 5 and
  // 7 stay as they were.
  const u32 ids[9] = {9, 2, 0x80000000u, 5, 3, 6, 0x80000000u, 7, 1};
  u8 records[2 * RECORD_BYTES];
  for (int r = 0; r < 2; ++r)
    for (int w = 0; w < 9; ++w) WriteLE32(records + r * RECORD_BYTES + w * 4, words[r][w]);
  const std::vector<u8> original(records, records + sizeof records);

  // The last argument is the index of the record to convert, not a count; record 0 has to keep its
  // offsets.
  Reloc_PointersToIds(kRecordTable, records, 1);
  for (int w = 0; w < 9; ++w) {
    EXPECT_EQ(ReadLE32(records + w * 4), words[0][w]) << "record 0 untouched, word " << w;
    EXPECT_EQ(ReadLE32(records + RECORD_BYTES + w * 4), ids[w]) << "word " << w;
  }
  Reloc_IdsToPointers(kRecordTable, records, 1);
  EXPECT_EQ(std::vector<u8>(records, records + sizeof records), original);
}

// ---------------------------------------------------------------------------
// Text compares

TEST(Str, CompareNoCase) {
  // Letters are compared in upper case and the exact difference is returned, not just its sign. A
  // text that ends early counts as 0 there, so "ab" against "abc" gives 0 - 'C'.
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  const Case cases[] = {
      // a        b        first - second of the folded bytes
      {"abc", "ABC", 0},
      {"Data\\Park.dir", "DATA\\PARK.DIR", 0},
      {"[x]", "{X}", 0},         // '[' and '{' differ only in bit 5
      {"a@", "A`", 0},
      {"abc", "abd", 'C' - 'D'},
      {"abd", "ABC", 'D' - 'C'},
      {"ab", "abc", -'C'},
      {"abc", "ab", 'C'},
      {"", "", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(Str_CompareNoCase(c.a, c.b), c.result) << c.a << " / " << c.b;
}

// The sign runs the other way from Str_CompareNoCase: "abc" against "abd" gives 1 here and -1
// there, so the two can't be swapped where the order matters.
TEST(Str, CompareNoCaseN) {
  struct Case {
    const char* a;
    const char* b;
    int n;
    int result;
  };
  const Case cases[] = {
      // a       b       n  second - first
      {"abcX", "ABCy", 3, 0},
      {"abc", "abd", 3, 'D' - 'C'},
      {"ab", "abc", 3, 'C'},
      {"abc", "ABC", 10, 0},     // stops at the end of the texts
      {"abc", "xyz", 0, 0},      // nothing compared
  };
  for (const Case& c : cases) EXPECT_EQ(Str_CompareNoCaseN(c.a, c.b, c.n), c.result) << c.a << " / " << c.b;
}

TEST(Str, FindNoCase) {
  struct Case {
    const char* text;
    const char* pattern;
    int at;  // -1: not found
  };
  // For "aaab" the try at 0 fails on its third letter, and the search has to resume at 1, not
  // behind the letters already matched.
  const Case cases[] = {
      // text            pattern   position
      {"Hello World", "WORLD", 6},
      {"aaab", "AAB", 1},
      {"x[y]", "{Y}", 1},
      {"abc", "c", 2},
      {"abc", "", 0},
      {"ab", "abc", -1},
      {"abc", "d", -1},
      {"", "a", -1},   // an empty text finds nothing ...
      {"", "", -1},    // ... not even an empty pattern
  };
  for (const Case& c : cases) {
    const char* found = Str_FindNoCase(c.text, c.pattern);
    // Compares addresses, not text: the result must point into the searched string itself.
    EXPECT_EQ(found, c.at < 0 ? nullptr : c.text + c.at) << '"' << c.text << "\" / \"" << c.pattern << '"';
  }
}

}  // namespace
