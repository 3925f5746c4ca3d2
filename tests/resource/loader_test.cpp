/*
 * Runs the resource loader's queue from reset to close against a small test disc. A typical test
 * resets the queue, adds items that name an archive, a file, a destination and a reader, pumps
 * until nothing is left, and closes the queue. The archive can still be open after that, so tests
 * that pumped items close it themselves through SkyFS. Results show in the manager's slots, a
 * caller's buffer, the error count or the pool's free size. Teardown empties the slots and checks
 * that no kit object stays alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/mem.h"
#include "kitbuild/kitbuild.h"
#include "platform/kit/kit_objects.h"
#include "resource/loader.h"
#include "skyfs_disc.h"

namespace {

// Runs one of the kit builders on source text. A failed build is reported with the builder's
// message but does not stop the caller, which then gets whatever is in the output.
std::vector<u8> Build(bool (*fn)(const std::string&, std::vector<u8>*, std::string*), const char* source) {
  std::vector<u8> out;
  std::string error;
  EXPECT_TRUE(fn(source, &out, &error)) << error;
  return out;
}

// A disc with one archive of a model, an animation, a dictionary and a raw
// file, and a game heap of its own.
class LoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    arena_.assign(4u << 20, 0);
    previous_ = Mem_GetCurrentPool();
    Mem_InitPool(&pool_, "LoaderTest", arena_.data(), static_cast<u32>(arena_.size()), 128, 0);
    Mem_SetCurrentPool(&pool_);
    raw_ = TestDisc_Pattern(3000, 7);
    std::vector<DirArchiveEntry> entries = {
        {"box.dff", Build(KitBuild_Model, "frame -1 0 0 0\nmaterial m 1 2 3 4\nbox 0 m 1 1 1\nbox 0 m 2 2 2\n")},
        {"still.anm", Build(KitBuild_Animation, "animation 1 1\nkey 0 0 0 0 1 0 0 0 -1\n")},
        {"tex.txd", Build(KitBuild_TexDict, "texture a solid 2 2 1 1 1 1\n")},
        {"raw.bin", raw_},
    };
    ASSERT_TRUE(TestDisc_Mount({{"TEST.DIR", DiscBuild_MakeDirArchive(entries)}}));
    r_ = ResourceManager{};
  }
  void TearDown() override {
    // All slots are released, filled or not, so a test need not clean up what it loaded. This has
    // to come before the live object count below, which would otherwise report the test's own
    // models.
    for (int i = 0; i < RESOURCE_MODEL_SLOTS; ++i) Resource_ReleaseModel(&r_, i);
    for (int i = 0; i < RESOURCE_ANIMATION_SLOTS; ++i) Resource_ReleaseAnimation(&r_, i);
    for (int i = 0; i < RESOURCE_TEXDICT_SLOTS; ++i) Resource_ReleaseTexDict(&r_, i);
    TestDisc_Unmount();
    Mem_SetCurrentPool(previous_);
    EXPECT_EQ(Kit_CountLiveObjects(), 0);
  }
  // Pumps until done, at most `limit` calls. -> the calls, -1 when never done.
  int PumpAll(int limit = 200) {
    // The count includes the final call that returns 0, so even an empty queue gives 1. The limit
    // turns a loader that never finishes into a failed test instead of a hang.
    for (int i = 1; i <= limit; ++i)
      if (Loader_Pump(&r_, 0) == 0) return i;
    return -1;
  }
  std::vector<u8> arena_;
  std::vector<u8> raw_;
  MemPool pool_{};
  MemPool* previous_ = nullptr;
  ResourceManager r_{};
};

TEST_F(LoaderTest, QueueStatesAndTheEightyItemLimit) {
  Loader_Reset(&r_);
  EXPECT_EQ(r_.loaderState, LOADER_STATE_OPEN);
  // The queue is filled exactly to its limit; slots repeat through i % 6, since nothing is pumped
  // and no slot gets written. The next item must be refused without changing the count.
  for (int i = 0; i < LOADER_MAX_ITEMS; ++i)
    ASSERT_EQ(Loader_AddItem(&r_, "TEST.DIR", "still.anm", nullptr, 0, r_.animations, i % 6, nullptr), 0);
  EXPECT_EQ(Loader_AddItem(&r_, "TEST.DIR", "still.anm", nullptr, 0, r_.animations, 0, nullptr), LOADER_REFUSED);
  EXPECT_EQ(r_.loaderCount, LOADER_MAX_ITEMS);
  Loader_Close(&r_);

  Loader_Reset(&r_);
  ASSERT_EQ(Loader_AddItem(&r_, "TEST.DIR", "still.anm", nullptr, 0, r_.animations, 2, Loader_ReadAnimationItem), 0);
  EXPECT_EQ(Loader_Pump(&r_, 0), 1);  // the read is queued, not yet served
  EXPECT_EQ(r_.loaderState, LOADER_STATE_PUMPING);
  // Items are accepted only in the open state. Pumping, done and closed each refuse them, and a
  // new Loader_Reset is what opens the queue again.
  EXPECT_EQ(Loader_AddItem(&r_, "TEST.DIR", "box.dff", nullptr, 0, r_.models, 0, nullptr), LOADER_REFUSED);
  ASSERT_GT(PumpAll(), 0);
  EXPECT_EQ(r_.loaderState, LOADER_STATE_DONE);
  EXPECT_EQ(Loader_AddItem(&r_, "TEST.DIR", "box.dff", nullptr, 0, r_.models, 0, nullptr), LOADER_REFUSED);
  EXPECT_EQ(Loader_Close(&r_), 0);
  EXPECT_EQ(r_.loaderState, LOADER_STATE_CLOSED);
  EXPECT_EQ(Loader_AddItem(&r_, "TEST.DIR", "box.dff", nullptr, 0, r_.models, 0, nullptr), LOADER_REFUSED);
  EXPECT_NE(r_.animations[2], nullptr);
  EXPECT_EQ(Loader_GetErrorCount(&r_), 0);
  SkyFS_CloseDir(SkyFS_FindOpenDir("TEST.DIR"));
}

TEST_F(LoaderTest, AnEmptyQueueIsDoneAtOnce) {
  Loader_Reset(&r_);
  // With no items the first pump already returns 0 and moves the state to done.
  EXPECT_EQ(Loader_Pump(&r_, 0), 0);
  EXPECT_EQ(r_.loaderState, LOADER_STATE_DONE);
  Loader_Close(&r_);
}

TEST_F(LoaderTest, ReadersFillTheirSlots) {
  Loader_Reset(&r_);
  Loader_AddItem(&r_, "TEST.DIR", "box.dff", nullptr, 0, r_.models, 12, Loader_ReadModelItem);
  Loader_AddItem(&r_, "TEST.DIR", "still.anm", nullptr, 0, r_.animations, 4, Loader_ReadAnimationItem);
  Loader_AddItem(&r_, "TEST.DIR", "tex.txd", nullptr, 0, r_.texDicts, 1, Loader_ReadTexDictItem);
  ASSERT_GT(PumpAll(), 0);
  Loader_Close(&r_);
  SkyFS_CloseDir(SkyFS_FindOpenDir("TEST.DIR"));
  KitClump* clump = Resource_GetModel(&r_, 12);
  ASSERT_NE(clump, nullptr);
  ASSERT_EQ(Kit_ClumpCountAtomics(clump), 2);
  // The flags must equal the render flag exactly, so a collision flag left on an atomic would fail
  // here too.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(Kit_AtomicGetFlags(Kit_ClumpGetAtomic(clump, i)), KIT_ATOMIC_RENDER);
  EXPECT_NE(Resource_GetAnimation(&r_, 4), nullptr);
  ASSERT_NE(r_.texDicts[1], nullptr);
  EXPECT_NE(Kit_TexDictFindTexture(r_.texDicts[1], "a"), nullptr);
}

// A reader that takes game heap from the bottom, as a set's reader may.
void* gReaderBlock = nullptr;
// Ignores the data it is handed and only takes 4096 bytes, remembered in gReaderBlock. Nothing
// frees the block; it ends with the test's pool.
void BottomReader(void*, u32, void*, i32) { gReaderBlock = Mem_Alloc("reader", 4096, 0); }

TEST_F(LoaderTest, CloseGivesBackTheTopWhileReaderAllocationsStay) {
  // Measured before the reset, so that anything the loader itself takes from the heap is part of
  // the comparison.
  u32 before = Mem_GetFreeSize();
  Loader_Reset(&r_);
  Loader_AddItem(&r_, "TEST.DIR", "raw.bin", nullptr, 0, nullptr, 0, BottomReader);
  Loader_AddItem(&r_, "TEST.DIR", "box.dff", nullptr, 0, r_.models, 0, Loader_ReadModelItem);
  ASSERT_GT(PumpAll(), 0);
  EXPECT_LT(Mem_GetFreeSize(), before - 4096);  // the items are still there
  Loader_Close(&r_);
  SkyFS_CloseDir(SkyFS_FindOpenDir("TEST.DIR"));
  ASSERT_NE(gReaderBlock, nullptr);
  // Exactly the reader's 4096 bytes are still gone. The item buffers were given back, and the
  // model in slot 0 costs nothing in this heap.
  EXPECT_EQ(Mem_GetFreeSize(), before - 4096);
}

TEST_F(LoaderTest, RawItemsReadIntoTheirBuffer) {
  // The buffer is larger than the 3000-byte file. Only the first 3000 bytes are compared, so what
  // a read leaves behind them is not checked.
  std::vector<u8> buffer(4096, 0xEE);
  Loader_Reset(&r_);
  // With a buffer given and no reader, the bytes simply stay where they were read.
  Loader_AddItem(&r_, "TEST.DIR", "raw.bin", buffer.data(), 4096, nullptr, 0, nullptr);
  ASSERT_GT(PumpAll(), 0);
  Loader_Close(&r_);
  SkyFS_CloseDir(SkyFS_FindOpenDir("TEST.DIR"));
  EXPECT_EQ(std::vector<u8>(buffer.begin(), buffer.begin() + 3000), raw_);
}

TEST_F(LoaderTest, IsQueuedIgnoresCase) {
  Loader_Reset(&r_);
  // This file is not in the archive, which does not matter: the lookup compares names in the queue
  // and nothing is pumped.
  Loader_AddItem(&r_, "TEST.DIR", "Generic_White.nat", nullptr, 0, nullptr, 0, nullptr);
  EXPECT_EQ(Loader_IsQueued(&r_, "generic_white.NAT"), 1);
  // Case is ignored but the extension still counts.
  EXPECT_EQ(Loader_IsQueued(&r_, "generic_white.dff"), 0);
  Loader_Close(&r_);
}

TEST_F(LoaderTest, MissingFilesEndTheirItemInsteadOfWaiting) {
  Loader_Reset(&r_);
  // Two ways to be missing: a file absent from a real archive, and an archive absent from the
  // disc. Each adds one error, and the item queued after them must still load.
  Loader_AddItem(&r_, "TEST.DIR", "absent.dff", nullptr, 0, r_.models, 1, Loader_ReadModelItem);
  Loader_AddItem(&r_, "NOSUCH.DIR", "box.dff", nullptr, 0, r_.models, 2, Loader_ReadModelItem);
  Loader_AddItem(&r_, "TEST.DIR", "box.dff", nullptr, 0, r_.models, 3, Loader_ReadModelItem);
  ASSERT_GT(PumpAll(), 0);
  EXPECT_EQ(Loader_GetErrorCount(&r_), 2);
  Loader_Close(&r_);
  SkyFS_CloseDir(SkyFS_FindOpenDir("TEST.DIR"));
  EXPECT_EQ(r_.models[1], nullptr);
  EXPECT_EQ(r_.models[2], nullptr);
  EXPECT_NE(r_.models[3], nullptr);
}

// A table that points one model past the end of its archive and one half
// off it: each item ends with the loader's message instead of a reader
// parsing whatever the buffer held, and the others load.
TEST_F(LoaderTest, EntriesPastTheArchiveEndEndTheirItemWithAMessage) {
  const std::vector<u8> model = Build(KitBuild_Model, "frame -1 0 0 0\nmaterial m 1 2 3 4\nbox 0 m 1 1 1\n");
  std::vector<u8> padded = model;
  // Padded to 8192 bytes, which is four sectors, so that an entry can lie partly inside the
  // archive and partly beyond it.
  padded.resize(8192, 0);
  std::vector<u8> archive = DiscBuild_MakeDirArchive({{"good.dff", model}, {"past.dff", padded}, {"half.dff", padded}});
  const u32 sectors = static_cast<u32>(archive.size() / DISCBUILD_SECTOR);
  // Entry 1 now starts two sectors beyond the end, so none of it lies in the archive.
  TestDisc_SetEntrySector(&archive, 1, sectors + 2);
  TestDisc_SetEntrySector(&archive, 2, sectors - 2);  // its last 4 KB lie past the end
  // A copy of the model right after the archive: a read that ran on would
  // find a whole model there.
  TestDisc_Unmount();
  // Replaces the disc mounted by SetUp.
  ASSERT_TRUE(TestDisc_Mount({{"BAD.DIR", archive}, {"NEXT.DIR", DiscBuild_MakeDirArchive({{"x", model}})}}));

  Loader_Reset(&r_);
  Loader_AddItem(&r_, "BAD.DIR", "past.dff", nullptr, 0, r_.models, 1, Loader_ReadModelItem);
  Loader_AddItem(&r_, "BAD.DIR", "half.dff", nullptr, 0, r_.models, 2, Loader_ReadModelItem);
  // The intact entry is queued last, so it loads only if the two failures before it let the queue
  // move on.
  Loader_AddItem(&r_, "BAD.DIR", "good.dff", nullptr, 0, r_.models, 3, Loader_ReadModelItem);
  testing::internal::CaptureStderr();
  ASSERT_GT(PumpAll(), 0);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Loader_GetErrorCount(&r_), 2);
  Loader_Close(&r_);
  SkyFS_CloseDir(SkyFS_FindOpenDir("BAD.DIR"));
  EXPECT_EQ(r_.models[1], nullptr);
  EXPECT_EQ(r_.models[2], nullptr);
  EXPECT_NE(r_.models[3], nullptr);
  // The message must name both the file and its archive.
  EXPECT_NE(err.find("Loader: \"past.dff\" of \"BAD.DIR\" not loaded"), std::string::npos) << err;
  EXPECT_NE(err.find("Loader: \"half.dff\" of \"BAD.DIR\" not loaded"), std::string::npos) << err;
}

}  // namespace
