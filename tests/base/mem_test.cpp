/*
 * Checks a pool allocator that hands out memory from both ends of one range, and a block pool of
 * equal-sized elements carved out of the current pool. Most tests share a fixture whose 1024
 * usable bytes and 128-byte granule make each expected offset a small sum. Code under test reaches
 * the pool through global state, so the fixture installs its pool before a test and restores the
 * earlier one afterwards. Refused requests are expected to halt; the tests then go on and compare
 * the printed message and the pool's fields with their earlier values.
 */
#include "base/mem.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/halt_catcher.h"

namespace {

// Backing memory for a test pool whose base sits `misalign` bytes past a
// 256-byte boundary, so the rounding is checked on real addresses.
class Arena {
 public:
  // The 512 spare bytes cover up to 255 lost to rounding plus the misalignment, so `size` bytes
  // fit after Base for a misalign of up to 257.
  explicit Arena(u32 size) : bytes_(size + 512) {}
  // Adding 255 and clearing the low eight bits rounds up: an address ending in 0x10 moves on 0xF0
  // bytes, an aligned one stays. The pointer refers into bytes_, so it is valid only while the
  // Arena lives.
  u8* Base(u32 misalign) {
    const std::uintptr_t raw = reinterpret_cast<std::uintptr_t>(bytes_.data());
    return reinterpret_cast<u8*>(((raw + 255) & ~std::uintptr_t{255}) + misalign);
  }

 private:
  std::vector<u8> bytes_;
};

std::uintptr_t Addr(const void* p) { return reinterpret_cast<std::uintptr_t>(p); }

// The current pool is global: each test installs its own and takes it away.
class MemPoolTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = Mem_GetCurrentPool();
    // The arena base is aligned, so one granule is given up at the start; the extra 128 bytes make
    // up for it.
    Mem_InitPool(&pool_, "Test Heap", arena_.Base(0), 1024 + 128, 128, 0);  // 1024 usable
    Mem_SetCurrentPool(&pool_);
    // A block pool is remembered between creations, so one left from earlier would be reused
    // instead of being taken from this pool.
    Mem_BlockPoolForget();
  }
  void TearDown() override {
    // Must happen before arena_ is destroyed, since the remembered block pool lies in its memory.
    Mem_BlockPoolForget();
    Mem_SetCurrentPool(saved_);
  }
  Arena arena_{64 * 1024};
  MemPool pool_{};
  MemPool* saved_ = nullptr;
};

struct InitCase {
  u32 misalign, size, granule;
  u32 startOffset;  // start - base
  u32 usable;       // end - start
};

// Start is the next granule boundary strictly above the base, and end is base + size rounded down.
// For misalign 100 and size 300 the range is 100 to 400 past the boundary: start 128 (28 past the
// base), end 384, so 256 usable.
TEST(MemInitPool, StartAndEndFromBaseSizeAndGranule) {
  const InitCase cases[] = {
      // misalign size  granule start usable
      {0, 1024, 128, 128, 896},  // an aligned base gives up a whole granule
      {5, 1024, 128, 123, 896},
      {100, 300, 128, 28, 256},
      {0, 128, 128, 128, 0},     // nothing left after the granule given up
      {0, 64, 128, 128, 0},      // size below the adjustment: empty, not wrapped
      {3, 100, 16, 13, 80},
  };
  for (const InitCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "misalign " << c.misalign << " size " << c.size << " granule " << c.granule);
    Arena arena(c.size);
    u8* base = arena.Base(c.misalign);
    MemPool pool{};
    Mem_InitPool(&pool, "P", base, c.size, c.granule, 1);
    EXPECT_EQ(pool.start - Addr(base), c.startOffset);
    EXPECT_EQ(pool.start % c.granule, 0u);
    EXPECT_EQ(pool.end - pool.start, c.usable);
    EXPECT_EQ(pool.bottom, pool.start);
    EXPECT_EQ(pool.top, pool.end);
    EXPECT_EQ(pool.granuleMask, c.granule - 1);
    EXPECT_EQ(pool.markDepth, 0);
    EXPECT_EQ(pool.debug, 1);
    EXPECT_EQ(pool.lowestFree, c.usable);
    EXPECT_EQ(Mem_PoolGetFreeSize(&pool), c.usable);
  }
}

// The steps run on one pool without a reset, so each offset and free size includes the rows before
// it.
struct AllocStep {
  u32 size;
  u32 offset;     // returned address - start
  u32 freeAfter;  // top - bottom afterwards
};

TEST_F(MemPoolTest, BottomAllocationsRoundToTheGranule) {
  const AllocStep steps[] = {
      // size offset free
      {0, 0, 1024},  // size 0 takes nothing and returns the bottom
      {1, 0, 896},   // size 1 takes a whole granule
      {128, 128, 768},
      {129, 256, 512},
      {0, 512, 512},
  };
  for (const AllocStep& s : steps) {
    SCOPED_TRACE(testing::Message() << "size " << s.size);
    void* p = Mem_Alloc("step", s.size, 0);
    EXPECT_EQ(Addr(p) - pool_.start, s.offset);
    EXPECT_EQ(Mem_GetFreeSize(), s.freeAfter);
  }
  EXPECT_EQ(pool_.lowestFree, 512u);
}

// After 768 of 1024 bytes, 256 are free, yet a request for exactly 256 is refused: the bottom side
// needs top to stay strictly above bottom.
TEST_F(MemPoolTest, BottomMayNeverReachTop) {
  Mem_Alloc("first", 768, 0);
  const std::uintptr_t bottom = pool_.bottom;
  testing::internal::CaptureStdout();
  EXPECT_HALT(Mem_Alloc("Last Granule", 256, 0));  // would leave bottom == top
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n\n\nMem_Alloc error: Out of Memory\nLast Granule, Request=256, Free Mem=256\n");
  EXPECT_EQ(pool_.bottom, bottom);
  EXPECT_NE(Mem_Alloc("fits", 128, 0), nullptr);  // stopping one granule short of top is fine
}

// In 32 bits, 0xFFFFFFFF + 127 wraps to 126, which masks down to 0, so rounding without an
// overflow check would treat this as an empty request.
TEST_F(MemPoolTest, HugeRequestHaltsInsteadOfWrapping) {
  testing::internal::CaptureStdout();
  EXPECT_HALT(Mem_Alloc("huge", 0xFFFFFFFFu, 0));
  // Called only to end the capture; the text is not compared here.
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(pool_.bottom, pool_.start);
}

TEST_F(MemPoolTest, PopMarkPopsTheLastMarkWhateverItsArgument) {
  for (int argument : {0, 1, -7, 42}) {
    SCOPED_TRACE(argument);
    Mem_PoolReset(&pool_);
    // Mem_PushMark returns the index of the new mark, which is the depth before the push.
    EXPECT_EQ(Mem_PushMark(), 0);
    Mem_Alloc("a", 100, 0);
    Mem_AllocTop("t", 100, 0);
    const std::uintptr_t bottom = pool_.bottom, top = pool_.top;
    EXPECT_EQ(Mem_PushMark(), 1);
    Mem_Alloc("b", 100, 0);
    Mem_AllocTop("u", 100, 0);
    Mem_PopMark(argument);
    EXPECT_EQ(pool_.bottom, bottom);
    EXPECT_EQ(pool_.top, top);
    EXPECT_EQ(pool_.markDepth, 1);
    Mem_PopMark(argument);
    EXPECT_EQ(pool_.bottom, pool_.start);
    EXPECT_EQ(pool_.top, pool_.end);
  }
}

// Popping with Mem_PopMarkTop uses up the mark but restores only top, so data built at the bottom
// outlives a temporary buffer at the top. The 300-byte buffer takes three granules, 384 bytes.
TEST_F(MemPoolTest, PopMarkTopKeepsTheBottomAllocations) {
  Mem_PushMark();
  void* kept = Mem_Alloc("kept", 128, 0);
  Mem_AllocTop("buffer", 300, 0);
  EXPECT_EQ(pool_.end - pool_.top, 384u);
  Mem_PopMarkTop();
  EXPECT_EQ(pool_.top, pool_.end);
  EXPECT_EQ(pool_.bottom, Addr(kept) + 128);
  EXPECT_EQ(pool_.markDepth, 0);
}

// Unlike the bottom side, the top side may use the last byte: 1024 - 128 - 128 - 768 = 0.
TEST_F(MemPoolTest, TopAllocationsReturnTheNewTopAndMayMeetTheBottom) {
  void* a = Mem_AllocTop("a", 1, 0);
  EXPECT_EQ(Addr(a), pool_.end - 128);
  Mem_Alloc("b", 128, 0);
  void* c = Mem_AllocTop("c", 768, 0);  // top comes down onto bottom exactly
  EXPECT_EQ(Addr(c), pool_.bottom);
  EXPECT_EQ(Mem_GetFreeSize(), 0u);
  EXPECT_EQ(pool_.lowestFree, 0u);
}

// The lambdas capture nothing so that they convert to plain function pointers; they reach the
// fixture's pool through the current pool. In the last case 513 rounds to 640, more than the 512
// left, and the message reports the rounded size.
TEST_F(MemPoolTest, MisuseHaltsAndLeavesThePoolAsItWas) {
  struct Case {
    const char* what;
    void (*prepare)();
    void (*misuse)();
    const char* message;
  };
  const Case cases[] = {
      {"17th mark", [] { for (int i = 0; i < MEM_MAX_MARKS; ++i) Mem_PushMark(); }, [] { Mem_PushMark(); },
       "\n\n\nMem_PushMark error: Test Heap has no free mark (16 in use)\n"},
      {"pop at depth 0", [] {}, [] { Mem_PopMark(0); }, "\n\n\nMem_PopMark error: Test Heap has no mark to pop\n"},
      {"pop top at depth 0", [] {}, [] { Mem_PopMarkTop(); },
       "\n\n\nMem_PopMarkTop error: Test Heap has no mark to pop\n"},
      {"top crossing bottom", [] { Mem_Alloc("low", 512, 0); }, [] { Mem_AllocTop("High", 513, 0); },
       "\n\n\nMem_AllocTop error: Out of Memory\nHigh, Request=640, Free Mem=512\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Drops the marks and allocations of the previous case, which would otherwise change the depth
    // and free size the next one expects.
    Mem_PoolReset(&pool_);
    c.prepare();
    const MemPool before = pool_;
    testing::internal::CaptureStdout();
    EXPECT_HALT(c.misuse());
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.message);
    EXPECT_EQ(pool_.bottom, before.bottom);
    EXPECT_EQ(pool_.top, before.top);
    EXPECT_EQ(pool_.markDepth, before.markDepth);
  }
}

// The setter takes a granule but returns the previous mask, granule - 1, so restoring means
// passing the result plus 1. Bottom moves up and top moves down, each by less than a granule, so
// neither enters memory already handed out.
TEST_F(MemPoolTest, SetAlignmentRoundsTheRealAddressesAndRestores) {
  MemPool pool{};
  Mem_InitPool(&pool, "odd", arena_.Base(77), 4096, 128, 0);
  Mem_PoolAlloc(&pool, "a", 1, 0);
  Mem_PoolAllocTop(&pool, "t", 1);
  for (u32 granule : {256u, 1024u, 16u}) {
    SCOPED_TRACE(granule);
    const std::uintptr_t bottom = pool.bottom, top = pool.top;
    const u32 previous = Mem_PoolSetAlignment(&pool, granule);
    EXPECT_EQ(pool.bottom % granule, 0u);
    EXPECT_EQ(pool.top % granule, 0u);
    EXPECT_TRUE(pool.bottom >= bottom && pool.bottom - bottom < granule);
    EXPECT_TRUE(pool.top <= top && top - pool.top < granule);
    EXPECT_EQ(Mem_PoolSetAlignment(&pool, previous + 1), granule - 1);
  }
  EXPECT_EQ(Mem_SetAlignment(64), 127u);  // the current pool
  EXPECT_EQ(Addr(Mem_Alloc("small", 1, 0)) + 64, pool_.bottom);
}

TEST_F(MemPoolTest, ResetGivesBackEverythingAndDropsTheMarks) {
  Mem_PushMark();
  Mem_Alloc("a", 300, 0);
  Mem_AllocTop("b", 300, 0);
  Mem_PoolReset(&pool_);
  EXPECT_EQ(pool_.markDepth, 0);
  EXPECT_EQ(Mem_GetFreeSize(), 1024u);
}

TEST(MemCurrentPool, FreeSizeIsZeroWithoutACurrentPool) {
  MemPool* saved = Mem_GetCurrentPool();
  Mem_SetCurrentPool(nullptr);
  EXPECT_EQ(Mem_GetFreeSize(), 0u);
  Mem_SetCurrentPool(saved);
}

// ---------------------------------------------------------------------------
// Block pool

// The block pool lives in a current pool big enough for the movie runtime's.
class MemBlockPoolTest : public MemPoolTest {
 protected:
  // Initialises the same pool_ object again, so the current-pool pointer set by the base SetUp
  // still holds and the inherited TearDown is enough.
  void SetUp() override {
    MemPoolTest::SetUp();
    Mem_InitPool(&pool_, "Block Heap", arena_.Base(0), 32 * 1024, 128, 0);
  }
};

// One bit per element needs 225 / 8 rounded up, 29 bytes; padding to 32 precedes the elements.
// These fill 225 * 108 = 24300 bytes and follow each other without gaps.
TEST_F(MemBlockPoolTest, MovieRuntimePoolHandsOut225ElementsThenZero) {
  MemBlockPool* bp = nullptr;
  ASSERT_EQ(Mem_BlockPoolCreate(108, 225, &bp), 1);
  ASSERT_NE(bp, nullptr);
  EXPECT_EQ(std::string(bp->tag, 4), "MDSC");
  EXPECT_EQ(bp->bitmapBytes, 29u);
  EXPECT_EQ(bp->elements - bp->bitmap, 32u);  // 29 rounded up to 4
  EXPECT_EQ(bp->endAddress - bp->elements, 225u * 108u);

  std::vector<u8*> got;
  for (int i = 0; i < 225; ++i) got.push_back(static_cast<u8*>(Mem_BlockPoolAlloc(bp)));
  for (int i = 1; i < 225; ++i) ASSERT_EQ(got[i] - got[i - 1], 108) << "element " << i;
  EXPECT_EQ(Mem_BlockPoolAlloc(bp), nullptr);
  EXPECT_EQ(bp->inUse, 225u);
  EXPECT_EQ(bp->highestInUse, 225u);

  Mem_BlockPoolFree(bp, got[100]);
  Mem_BlockPoolFree(bp, got[100]);                 // twice: ignored
  Mem_BlockPoolFree(bp, got[0] - 108);             // below the elements: ignored
  Mem_BlockPoolFree(bp, got[224] + 108);           // past the end: ignored
  // Only the first of the four frees counts, so the next allocation finds element 100 as the one
  // free slot.
  EXPECT_EQ(bp->inUse, 224u);
  EXPECT_EQ(Mem_BlockPoolAlloc(bp), got[100]);
  EXPECT_EQ(bp->highestInUse, 225u);
}

// The search takes the lowest free element, not the one freed last: 3, then 9, then the untouched
// element 12. Freeing 5 bytes into element 9 works because the offset is divided by the 16-byte
// element size.
TEST_F(MemBlockPoolTest, FreedLowElementIsHandedOutFirst) {
  MemBlockPool* bp = nullptr;
  ASSERT_EQ(Mem_BlockPoolCreate(16, 20, &bp), 1);
  std::vector<void*> got;
  for (int i = 0; i < 12; ++i) got.push_back(Mem_BlockPoolAlloc(bp));
  Mem_BlockPoolFree(bp, static_cast<u8*>(got[9]) + 5);  // any address inside frees the element
  Mem_BlockPoolFree(bp, got[3]);
  EXPECT_EQ(Mem_BlockPoolAlloc(bp), got[3]);
  EXPECT_EQ(Mem_BlockPoolAlloc(bp), got[9]);
  EXPECT_EQ(Mem_BlockPoolAlloc(bp), static_cast<u8*>(got[11]) + 16);
}

TEST_F(MemBlockPoolTest, CreationRefusals) {
  MemBlockPool* bp = nullptr;
  EXPECT_EQ(Mem_BlockPoolCreate(108, 225, nullptr), 0);
  EXPECT_EQ(Mem_BlockPoolCreate(0, 225, &bp), 0);
  EXPECT_EQ(Mem_BlockPoolCreate(108, 0, &bp), 0);
  EXPECT_EQ(bp, nullptr);
  // Bad arguments have to be refused before any allocation, since a block pool creation has no way
  // here to hand memory back.
  EXPECT_EQ(pool_.bottom, pool_.start);  // nothing was taken
  EXPECT_EQ(Mem_BlockPoolAlloc(nullptr), nullptr);
}

// Ten 64-byte elements need 640 bytes plus a 2-byte bitmap padded to 4, 644 in all; twenty of 32
// bytes also come to 644 with a 3-byte bitmap. Eleven of 64 would need 708 and are refused with a
// 0 result, not a halt.
TEST_F(MemBlockPoolTest, LaterCreationsReuseTheFirstMemory) {
  MemBlockPool* first = nullptr;
  ASSERT_EQ(Mem_BlockPoolCreate(64, 10, &first), 1);
  void* element0 = Mem_BlockPoolAlloc(first);
  Mem_BlockPoolAlloc(first);
  const u32 freeAfterFirst = Mem_GetFreeSize();

  MemBlockPool* second = nullptr;
  ASSERT_EQ(Mem_BlockPoolCreate(32, 20, &second), 1);  // same contents size
  EXPECT_EQ(second, first);
  EXPECT_EQ(Mem_GetFreeSize(), freeAfterFirst);
  EXPECT_EQ(second->inUse, 0u);
  EXPECT_EQ(Mem_BlockPoolAlloc(second), element0);  // a fresh bitmap

  MemBlockPool* larger = nullptr;
  EXPECT_EQ(Mem_BlockPoolCreate(64, 11, &larger), 0);  // would run past the contents
  EXPECT_EQ(larger, nullptr);
}

// Uses the small fixture so that the creation must run out. Bitmap and elements take 32 + 24300 =
// 24332 bytes, rounded up to 191 granules of 128, which is 24448.
TEST_F(MemPoolTest, BlockPoolTakesNamedMemoryFromTheCurrentPool) {
  MemBlockPool* bp = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_HALT(Mem_BlockPoolCreate(108, 225, &bp));
  const std::string out = testing::internal::GetCapturedStdout();
  EXPECT_NE(out.find("Memory Pool Contents, Request=24448,"), std::string::npos) << out;
}

}  // namespace
