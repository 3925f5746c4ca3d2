#include "anim/resbuf.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

struct Evicted {
  u32 tag;
  void* data;
};
std::vector<Evicted> gEvicted;
void RecordEviction(u32 tag, void* data) { gEvicted.push_back({tag, data}); }

struct BlockView {
  u16 state;
  u32 size;
  u16 count;
};

class ResourceBufferTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gEvicted.clear();
    ResourceBuffer_Init(&buf_, region_, sizeof(region_), 4, RecordEviction);
  }
  // The blocks in address order; also checks that they tile the region and
  // that no two free blocks are neighbours.
  std::vector<BlockView> Blocks() {
    std::vector<BlockView> out;
    const u8* expected = buf_.base;
    u16 lastState = 0;
    for (const ResourceBlockHeader* h = ResourceBuffer_FirstBlock(&buf_); h; h = ResourceBuffer_NextBlock(&buf_, h)) {
      EXPECT_EQ(reinterpret_cast<const u8*>(h), expected);
      EXPECT_FALSE(lastState == RESBUF_STATE_FREE && h->state == RESBUF_STATE_FREE) << "free neighbours";
      out.push_back({h->state, h->size, h->refCount});
      expected = reinterpret_cast<const u8*>(ResourceBuffer_BlockData(h)) + h->size;
      lastState = h->state;
    }
    EXPECT_EQ(expected, buf_.base + buf_.size);
    return out;
  }
  alignas(16) u8 region_[1024];
  ResourceBuffer buf_{};
};

TEST_F(ResourceBufferTest, InitMakesOneFreeBlockFilledWithFF) {
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].state, RESBUF_STATE_FREE);
  EXPECT_EQ(blocks[0].size, 1024u - 32u);
  for (u32 i = 32; i < 1024; ++i) ASSERT_EQ(region_[i], 0xFF) << i;
}

TEST_F(ResourceBufferTest, SpareRoomOfAtMost32BytesTakesTheWholeFreeBlock) {
  // The free block has 992 bytes; a request leaving s spare bytes.
  struct Case {
    u32 request;
    size_t blocks;     // after the allocation
    u32 allocatedSize; // data bytes of the new block
  };
  const Case cases[] = {
      {992, 1, 992},        // exact
      {992 - 32, 1, 992},   // 32 spare: whole block
      {992 - 30, 1, 992},   // raised to 964 -> 28 spare
      {992 - 36, 2, 956},   // 36 spare: carved, 4 bytes left free
      {10, 2, 12},          // aligned to 4
  };
  for (const Case& c : cases) {
    SetUp();
    u8* data = static_cast<u8*>(ResourceBuffer_Alloc(&buf_, 7, c.request));
    ASSERT_NE(data, nullptr) << c.request;
    auto blocks = Blocks();
    EXPECT_EQ(blocks.size(), c.blocks) << c.request;
    EXPECT_EQ(ResourceBuffer_GetSize(data), c.allocatedSize) << c.request;
    EXPECT_EQ(ResourceBuffer_GetRefCount(data), 1);
    EXPECT_EQ(ResourceBuffer_GetTag(data), 7u);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % 4, 0u);
    for (u32 i = 0; i < c.allocatedSize; ++i) ASSERT_EQ(data[i], 0xAA) << c.request;
    if (c.blocks == 2) {
      // Carved from the end: the free block stays first.
      EXPECT_EQ(blocks[0].state, RESBUF_STATE_FREE);
      EXPECT_EQ(data + c.allocatedSize, buf_.base + buf_.size);
    }
  }
}

TEST_F(ResourceBufferTest, FreesMergeNeighboursIntoOneBlock) {
  void* a = ResourceBuffer_Alloc(&buf_, 1, 100);
  void* b = ResourceBuffer_Alloc(&buf_, 2, 100);
  void* c = ResourceBuffer_Alloc(&buf_, 3, 100);
  void* d = ResourceBuffer_Alloc(&buf_, 4, 100);
  ASSERT_EQ(Blocks().size(), 5u);  // free, d, c, b, a
  for (void* p : {a, b, c, d}) ResourceBuffer_Release(p);

  // Two neighbours freed one after the other: one free block.
  ResourceBuffer_Free(&buf_, a);
  ResourceBuffer_Free(&buf_, b);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 4u);
  EXPECT_EQ(blocks[3].state, RESBUF_STATE_FREE);
  EXPECT_EQ(blocks[3].size, 100u + 32u + 100u);
  const u8* merged = static_cast<const u8*>(b);
  for (u32 i = 0; i < blocks[3].size; ++i) ASSERT_EQ(merged[i], 0xFF);

  // A free between two free blocks: one block spanning all three, here the
  // whole region again.
  ResourceBuffer_Free(&buf_, d);
  ResourceBuffer_Free(&buf_, c);
  blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].size, 1024u - 32u);
  // Every block passed through the callback with its tag and data.
  ASSERT_EQ(gEvicted.size(), 4u);
  EXPECT_EQ(gEvicted[0].tag, 1u);
  EXPECT_EQ(gEvicted[0].data, a);
  EXPECT_EQ(gEvicted[3].tag, 3u);
}

TEST_F(ResourceBufferTest, ReferencedBlocksSurviveFreeAndEviction) {
  void* kept = ResourceBuffer_Alloc(&buf_, 1, 64);
  void* cached = ResourceBuffer_Alloc(&buf_, 2, 64);
  ResourceBuffer_AddRef(kept);
  ResourceBuffer_Release(kept);
  ResourceBuffer_Release(cached);
  EXPECT_EQ(ResourceBuffer_GetRefCount(kept), 1);
  ResourceBuffer_Free(&buf_, kept);
  EXPECT_EQ(ResourceBuffer_Evict(&buf_, 0), nullptr);
  ASSERT_EQ(gEvicted.size(), 1u);
  EXPECT_EQ(gEvicted[0].tag, 2u);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 2u);
  EXPECT_EQ(blocks[1].state, RESBUF_STATE_USED);
  EXPECT_EQ(ResourceBuffer_GetTag(kept), 1u);
  u8* bytes = static_cast<u8*>(kept);
  EXPECT_EQ(bytes[0], 0xAA);
}

TEST_F(ResourceBufferTest, EvictionGoesOldestFirstAndStopsAtTheWantedSize) {
  // Five cached blocks of 120 bytes fill the region but for a small rest.
  std::vector<void*> blocks;
  for (u32 tag = 1; tag <= 6; ++tag) {
    void* p = ResourceBuffer_Alloc(&buf_, tag, 120);
    ASSERT_NE(p, nullptr);
    blocks.push_back(p);
  }
  for (void* p : blocks) ResourceBuffer_Release(p);
  ResourceBuffer_AddRef(blocks[1]);  // tag 2 stays in use
  // Needs more than one 120-byte block: tag 1 is freed alone (120 bytes),
  // tag 2 is skipped, tag 3 is freed (120), tag 4 merges with 3 (272).
  void* big = ResourceBuffer_Alloc(&buf_, 9, 200);
  ASSERT_NE(big, nullptr);
  std::vector<u32> tags;
  for (const Evicted& e : gEvicted) tags.push_back(e.tag);
  EXPECT_EQ(tags, (std::vector<u32>{1, 3, 4}));
  EXPECT_EQ(ResourceBuffer_GetRefCount(blocks[1]), 1);
  Blocks();
  // Wanted size 0: every cached block goes and the answer is null.
  gEvicted.clear();
  ResourceBuffer_Release(big);
  EXPECT_EQ(ResourceBuffer_Evict(&buf_, 0), nullptr);
  tags.clear();
  for (const Evicted& e : gEvicted) tags.push_back(e.tag);
  EXPECT_EQ(tags, (std::vector<u32>{5, 6, 9}));
  auto left = Blocks();
  int used = 0;
  for (const BlockView& v : left) used += v.state == RESBUF_STATE_USED;
  EXPECT_EQ(used, 1);
}

TEST_F(ResourceBufferTest, UnsatisfiableAllocationAnswersNull) {
  void* a = ResourceBuffer_Alloc(&buf_, 1, 500);
  ASSERT_NE(a, nullptr);
  struct Case {
    u32 size;
  };
  for (Case c : {Case{600}, Case{2000}, Case{0xFFFFFFF0u}}) {
    EXPECT_EQ(ResourceBuffer_Alloc(&buf_, 2, c.size), nullptr) << c.size;
  }
  EXPECT_EQ(ResourceBuffer_GetRefCount(a), 1);
  EXPECT_EQ(Blocks().size(), 2u);
}

TEST_F(ResourceBufferTest, ReleaseAtZeroStaysZero) {
  void* a = ResourceBuffer_Alloc(&buf_, 1, 16);
  ResourceBuffer_Release(a);
  ResourceBuffer_Release(a);
  EXPECT_EQ(ResourceBuffer_GetRefCount(a), 0);
  ResourceBuffer_Free(&buf_, a);
  EXPECT_EQ(Blocks().size(), 1u);
}

TEST_F(ResourceBufferTest, ShutdownRunsCallbacksInAllocationOrderThenResets) {
  void* a = ResourceBuffer_Alloc(&buf_, 10, 40);
  void* b = ResourceBuffer_Alloc(&buf_, 20, 40);
  void* c = ResourceBuffer_Alloc(&buf_, 30, 40);
  ResourceBuffer_Release(b);
  ResourceBuffer_Free(&buf_, b);  // gone before the shut-down
  gEvicted.clear();
  ResourceBuffer_AddRef(c);
  ResourceBuffer_Shutdown(&buf_);
  ASSERT_EQ(gEvicted.size(), 2u);
  EXPECT_EQ(gEvicted[0].tag, 10u);
  EXPECT_EQ(gEvicted[0].data, a);
  EXPECT_EQ(gEvicted[1].tag, 30u);
  auto blocks = Blocks();
  ASSERT_EQ(blocks.size(), 1u);
  EXPECT_EQ(blocks[0].state, RESBUF_STATE_FREE);
  // The reset itself neither calls back nor fills.
  gEvicted.clear();
  void* d = ResourceBuffer_Alloc(&buf_, 40, 40);
  static_cast<u8*>(d)[0] = 0x55;
  ResourceBuffer_Reset(&buf_);
  EXPECT_TRUE(gEvicted.empty());
  EXPECT_EQ(static_cast<u8*>(d)[0], 0x55);
  EXPECT_EQ(Blocks().size(), 1u);
}

// A merged free block holds 0xFF throughout, whatever mix of frees,
// evictions, allocations (carved or whole) and resets came before it; only
// the block a reset leaves keeps the bytes the region held until it is
// merged or allocated whole. Every used block's data carries its own
// pattern, so a fill left out shows.
TEST_F(ResourceBufferTest, FreeBlocksStayFilledAcrossMergesAndResets) {
  u32 seed = 12345;
  auto next = [&seed](u32 n) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % n;
  };
  std::vector<u8> atReset;  // the region when it was last reset
  bool resetBlockSeen = false, resetBlockMerged = false;
  std::vector<u8*> used;
  for (int op = 0; op < 4000; ++op) {
    const u32 kind = next(100);
    if (kind < 45) {
      u8* p = static_cast<u8*>(ResourceBuffer_Alloc(&buf_, 1 + next(50), 4 + next(180)));
      if (p) {
        std::memset(p, 0x10 + static_cast<int>(next(0x60)), ResourceBuffer_GetSize(p));
        used.push_back(p);
      }
    } else if (kind < 85 && !used.empty()) {
      const size_t i = next(static_cast<u32>(used.size()));
      ResourceBuffer_Release(used[i]);
      if (next(2)) ResourceBuffer_Free(&buf_, used[i]);
      used.erase(used.begin() + static_cast<std::ptrdiff_t>(i));
    } else if (kind < 97) {
      ResourceBuffer_Evict(&buf_, next(3) ? 0 : 1 + next(400));
    } else {
      atReset.assign(region_, region_ + sizeof(region_));
      ResourceBuffer_Reset(&buf_);
      used.clear();
    }
    // Blocks freed or evicted since are gone from `used` only when freed.
    for (auto it = used.begin(); it != used.end();) {
      const ResourceBlockHeader* h = reinterpret_cast<const ResourceBlockHeader*>(*it - RESBUF_HEADER_SIZE);
      it = h->state == RESBUF_STATE_USED ? it + 1 : used.erase(it);
    }
    for (const ResourceBlockHeader* h = ResourceBuffer_FirstBlock(&buf_); h; h = ResourceBuffer_NextBlock(&buf_, h)) {
      if (h->state != RESBUF_STATE_FREE) continue;
      const u8* data = static_cast<const u8*>(ResourceBuffer_BlockData(h));
      bool allFF = true;
      for (u32 i = 0; i < h->size; ++i) allFF = allFF && data[i] == 0xFF;
      if (allFF) {
        resetBlockMerged = resetBlockMerged || (!atReset.empty() && reinterpret_cast<const u8*>(h) == buf_.base);
        continue;
      }
      // Not filled: only the reset's block, with the bytes it was left.
      ASSERT_EQ(reinterpret_cast<const u8*>(h), buf_.base) << "op " << op;
      ASSERT_FALSE(atReset.empty()) << "op " << op;
      ASSERT_EQ(std::memcmp(data, atReset.data() + (data - region_), h->size), 0) << "op " << op;
      resetBlockSeen = true;
    }
  }
  EXPECT_TRUE(resetBlockSeen) << "a reset's block was met unfilled";
  EXPECT_TRUE(resetBlockMerged) << "and merged later";
}

TEST_F(ResourceBufferTest, ReferencedAndUsedBytes) {
  void* a = ResourceBuffer_Alloc(&buf_, 1, 40);
  void* b = ResourceBuffer_Alloc(&buf_, 2, 80);
  ResourceBuffer_Release(b);
  EXPECT_EQ(ResourceBuffer_GetReferencedBytes(&buf_), 40u);
  EXPECT_EQ(ResourceBuffer_GetUsedBytes(&buf_), 120u);
  ResourceBuffer_SetTag(a, 77);
  EXPECT_EQ(ResourceBuffer_GetTag(a), 77u);
}

}  // namespace
