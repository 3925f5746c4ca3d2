// ".dir" archives and file handles, read from test discs.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <map>

#include "base/mem.h"
#include "gcc_restrict.h"
#include "skyfs_disc.h"
#include "support/halt_catcher.h"

namespace {

// Builds an archive of count empty entries named E0, E1 and so on. Slot choice depends on the
// count alone, so the entries need no data, and the fixed naming lets a test predict an entry by
// its index: index 2 is "E2".
std::vector<u8> ArchiveOfCount(u32 count) {
  std::vector<DirArchiveEntry> entries;
  // Each name is made in a buffer and the string built from it: assigning
  // or concatenating std::string here, once inlined into the tests, trips
  // GCC 12's -Wrestrict false positive (see tests/support/gcc_restrict.h),
  // whose bracket does not reach into the callers.
  for (u32 i = 0; i < count; ++i) {
    // Large enough for any u32: the letter, ten digits and the terminator take 12 bytes.
    char name[16];
    std::snprintf(name, sizeof name, "E%u", i);
    entries.push_back({name, {}});
  }
  return DiscBuild_MakeDirArchive(entries);
}

class SkyFSArchiveTest : public ::testing::Test {
 protected:
  // Runs after a failed ASSERT as well, so a test that stops early does not leave its disc mounted
  // for the next one.
  void TearDown() override { TestDisc_Unmount(); }
};

// Five archives of growing counts on one disc, opened in the order given.
TEST_F(SkyFSArchiveTest, SlotChoiceTakesTheSmallestSlotThatFits) {
  // The pairs sit on either side of each directory slot's limit: slot 3 takes up to 200 entries,
  // slot 2 up to 1016 and slot 1 up to 4118. A change to a slot's capacity must move the matching
  // pair here and in the cases.
  const u32 counts[] = {10, 200, 201, 1016, 1017, 4118, 4119};
  std::vector<DiscFile> files;
  for (u32 c : counts) {
    GCC_RESTRICT_FALSE_POSITIVE_BEGIN
    files.push_back({"N" + std::to_string(c) + ".DIR", ArchiveOfCount(c)});
    GCC_RESTRICT_FALSE_POSITIVE_END
  }
  ASSERT_TRUE(TestDisc_Mount(files));

  struct Case {
    std::vector<u32> open;         // counts of the archives opened in turn
    // Runs parallel to open: handles[i] belongs to open[i], and 0 means the open is refused.
    std::vector<int> handles;      // expected handles
  };
  // A taken slot passes the archive on to the next larger one. In the last case 4118 entries can
  // only go to slot 1, 10 take slot 3, and 200, which would fit slot 3, move up to slot 2.
  const Case cases[] = {
      {{1016}, {2}},                 // not the larger free slot 1
      {{1017}, {1}},
      {{200}, {3}},
      {{201}, {2}},
      {{4118}, {1}},
      {{4119}, {0}},                 // too many entries for any slot
      {{1016, 1016}, {2, 1}},
      {{10, 10, 10, 10}, {3, 2, 1, 0}},  // a fourth archive finds no slot
      {{4118, 10, 200}, {1, 3, 2}},
  };
  for (const Case& c : cases) {
    // The cases leave their archives open, so the slots are reset before each one; otherwise the
    // expected handles would depend on the case before.
    SkyFS_Init();
    for (size_t i = 0; i < c.open.size(); ++i) {
      GCC_RESTRICT_FALSE_POSITIVE_BEGIN
      std::string path = "N" + std::to_string(c.open[i]) + ".DIR";
      GCC_RESTRICT_FALSE_POSITIVE_END
      EXPECT_EQ(SkyFS_OpenDir(path.c_str(), 0), c.handles[i]) << "case starting with " << c.open[0] << ", archive " << i;
    }
  }
}

TEST_F(SkyFSArchiveTest, NamesCompareWithoutCaseOverTwentyFourCharacters) {
  std::vector<u8> a = DiscBuild_MakeDirArchive({{"ABCDEFGHIJKLMNOPQRSTUVWX", DiscBuild_Bytes("24")},
                                                {"short.bin", DiscBuild_Bytes("short")}});
  ASSERT_TRUE(TestDisc_Mount({{"A.DIR", a}}));
  int h = SkyFS_OpenDir("A.DIR", 0);
  ASSERT_NE(h, 0);
  struct Case {
    const char* name;
    // 0 is the answer for a name that is not found, which is why both stored entries have some
    // bytes.
    u32 size;
  };
  const Case cases[] = {
      {"ABCDEFGHIJKLMNOPQRSTUVWX", 2},
      {"abcdefghijklmnopqrstuvwxYZ and more", 2},  // stored name has no NUL: 24 compared
      {"ABCDEFGHIJKLMNOPQRSTUVW", 0},              // one short
      {"SHORT.BIN", 5},
      {"short.bi", 0},
      {"short.bin2", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(SkyFS_GetEntrySize(h, c.name), c.size) << c.name;
}

TEST_F(SkyFSArchiveTest, ReadEntrySizeRules) {
  std::vector<u8> data = TestDisc_Pattern(5000, 7);
  ASSERT_TRUE(TestDisc_Mount({{"A.DIR", DiscBuild_MakeDirArchive({{"x.bin", data}})}}));
  int h = SkyFS_OpenDir("A.DIR", 0);
  ASSERT_NE(h, 0);
  struct Case {
    const char* name;
    // A size of 0 asks for no check. Any other size is the room the caller has, and it must be at
    // least the entry's 5000 bytes.
    u32 size;      // size argument
    int result;
    u32 bytesRead; // how many bytes of the destination were written
  };
  const Case cases[] = {
      {"x.bin", 0, 1, 5000},     // 0: the entry's size
      {"x.bin", 4999, 0, 0},     // too small: nothing read
      {"x.bin", 5000, 1, 5000},
      {"x.bin", 9000, 1, 5000},  // larger: exactly the entry
      {"y.bin", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<u8> dst(9000, 0xEE);
    EXPECT_EQ(SkyFS_ReadEntry(h, c.name, dst.data(), c.size), c.result) << c.size;
    EXPECT_TRUE(std::equal(data.begin(), data.begin() + c.bytesRead, dst.begin())) << c.size;
    // The first byte after the expected data must still hold the fill. For a refused read that is
    // dst[0], which shows nothing was written; the comparison above is then over an empty range
    // and proves nothing.
    EXPECT_EQ(dst[c.bytesRead], 0xEE) << c.size;
  }
}

TEST_F(SkyFSArchiveTest, ReadEntryPartCutsAtTheEntryEnd) {
  std::vector<u8> data = TestDisc_Pattern(5000, 3);
  ASSERT_TRUE(TestDisc_Mount({{"A.DIR", DiscBuild_MakeDirArchive({{"x.bin", data}})}}));
  int h = SkyFS_OpenDir("A.DIR", 0);
  ASSERT_NE(h, 0);
  struct Case {
    i32 offset, length;
    // 1 only when the full length was delivered. At 4950 just 50 of the 100 bytes lie inside the
    // entry, so data arrives although the result is 0.
    int result;
    u32 bytesRead;
  };
  const Case cases[] = {
      {0, 100, 1, 100},
      {4900, 100, 1, 100},
      {4950, 100, 0, 50},  // runs past the end: the rest is read, result 0
      {5000, 10, 0, 0},    // at the end
      {0, 0, 0, 0},
      {-1, 10, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<u8> dst(200, 0xEE);
    EXPECT_EQ(SkyFS_ReadEntryPart(h, "x.bin", dst.data(), c.offset, c.length), c.result) << c.offset;
    // Indexed byte by byte because a row may have offset -1: with no bytes expected the loop never
    // runs, so no position before the data is formed.
    for (u32 i = 0; i < c.bytesRead; ++i) ASSERT_EQ(dst[i], data[c.offset + i]) << c.offset << " byte " << i;
    EXPECT_EQ(dst[c.bytesRead], 0xEE) << c.offset;
  }
}

TEST_F(SkyFSArchiveTest, SubDirectoriesShareTheParentsFile) {
  // A complete archive that becomes one entry of the outer one. It is built on its own, so its
  // table knows nothing of where it will lie in the parent's file.
  std::vector<u8> inner = DiscBuild_MakeDirArchive({{"b.txt", DiscBuild_Bytes("inner b")}});
  std::vector<u8> outer = DiscBuild_MakeDirArchive(
      {{"a.txt", DiscBuild_Bytes("outer a")}, {"INNER", inner}, {"c.txt", DiscBuild_Bytes("outer c")}});
  ASSERT_TRUE(TestDisc_Mount({{"DATA\\OUTER.DIR", outer}}));
  int parent = SkyFS_OpenDir("data\\outer.dir", 0);
  ASSERT_NE(parent, 0);
  int sub = SkyFS_OpenSubDir("inner", parent, 0);
  ASSERT_NE(sub, 0);
  EXPECT_EQ(SkyFS_GetDir(parent)->subDirCount, 1);
  EXPECT_EQ(SkyFS_GetDir(sub)->fileHandle, SkyFS_GetDir(parent)->fileHandle);
  // The entries are stored without a terminator, so the zeroed buffer supplies the one that the
  // string comparison needs.
  char buf[16] = {};
  EXPECT_EQ(SkyFS_ReadEntry(sub, "b.txt", buf, 0), 1);
  EXPECT_STREQ(buf, "inner b");
  EXPECT_EQ(SkyFS_OpenSubDir("missing", parent, 0), 0);

  // Taken while the parent is open, so that the file slot can still be inspected after both
  // directories are closed.
  int file = SkyFS_GetDir(parent)->fileHandle;
  // The sub-directory goes first: closing it lowers the parent's count but must leave the shared
  // file open, which only the parent's own close releases.
  SkyFS_CloseDir(sub);
  EXPECT_EQ(SkyFS_GetDir(parent)->subDirCount, 0);
  ASSERT_NE(SkyFS_GetFileSlot(file)->kitFile, nullptr);  // the parent's file stays open
  std::memset(buf, 0, sizeof(buf));
  EXPECT_EQ(SkyFS_ReadEntry(parent, "c.txt", buf, 0), 1);
  EXPECT_STREQ(buf, "outer c");
  SkyFS_CloseDir(parent);
  EXPECT_EQ(SkyFS_GetFileSlot(file)->kitFile, nullptr);
  EXPECT_EQ(SkyFS_GetFileSlot(file)->state, SKYFS_FILE_CLOSED);
}

TEST_F(SkyFSArchiveTest, FindOpenDirMatchesOpenArchivesByExactPath) {
  ASSERT_TRUE(TestDisc_Mount({{"A.DIR", ArchiveOfCount(3)}, {"B.DIR", ArchiveOfCount(3)}}));
  int a = SkyFS_OpenDir("A.DIR", 0);
  int b = SkyFS_OpenDir("B.DIR", 0);
  ASSERT_NE(a, 0);
  ASSERT_NE(b, 0);
  EXPECT_EQ(SkyFS_FindOpenDir("A.DIR"), a);
  // Not found is -1 here, unlike the 0 of a failed open.
  EXPECT_EQ(SkyFS_FindOpenDir("a.dir"), -1);  // case matters here
  SkyFS_CloseDir(a);
  // The path is still recorded in the slot, so a match must also require that the archive is open.
  EXPECT_EQ(SkyFS_FindOpenDir("A.DIR"), -1);
  EXPECT_STREQ(SkyFS_GetDirPath(a), "A.DIR");  // the path stays recorded
  EXPECT_EQ(SkyFS_FindOpenDir("B.DIR"), b);
}

TEST_F(SkyFSArchiveTest, FileHandleThreeAndDirectoryHandleThreeDiffer) {
  ASSERT_TRUE(TestDisc_Mount({{"A.DIR", ArchiveOfCount(3)}, {"PLAIN.BIN", DiscBuild_Bytes("plain")}}));
  int file = SkyFS_OpenFile("PLAIN.BIN", 0, 0);
  ASSERT_EQ(file, 3);
  int dir = SkyFS_OpenDir("A.DIR", 0);
  ASSERT_EQ(dir, 3);  // the 200-entry slot
  // The archive needs a file slot for itself. PLAIN.BIN holds file handle 3, so directory 3 reads
  // through file handle 4, and closing file 3 must not disturb it.
  EXPECT_EQ(SkyFS_GetDir(3)->fileHandle, 4);
  SkyFS_CloseFile(3);
  EXPECT_EQ(SkyFS_GetEntryCount(3), 3);
  // A name of the full 24 characters plus the terminator.
  char name[25];
  // Starts non-zero so that the 0 checked below must have been written by the call.
  u32 size = 1;
  EXPECT_EQ(SkyFS_GetEntryByIndex(3, 2, name, &size), 1);
  EXPECT_STREQ(name, "E2");
  EXPECT_EQ(size, 0u);
  // Indexes run from 0 to 2 for three entries, so the count itself is already out of range.
  EXPECT_EQ(SkyFS_GetEntryByIndex(3, 3, name, &size), 0);
}

TEST_F(SkyFSArchiveTest, BadArchivesFailAndFreeTheirSlots) {
  std::vector<u8> badMagic = ArchiveOfCount(2);
  badMagic[0] = 'X';
  std::vector<u8> hugeCount = ArchiveOfCount(2);
  WriteLE32(hugeCount.data() + 12, 100);  // fits a slot, not the one-sector file
  std::vector<u8> nestedOutside =
      DiscBuild_MakeDirArchive({{"INNER", ArchiveOfCount(1)}});
  WriteLE32(nestedOutside.data() + 32, 1000);  // start sector past the file
  ASSERT_TRUE(TestDisc_Mount({{"MAGIC.DIR", badMagic},
                              {"COUNT.DIR", hugeCount},
                              {"NEST.DIR", nestedOutside},
                              {"EMPTY.BIN", {}}}));
  const char* bad[] = {"MAGIC.DIR", "COUNT.DIR", "EMPTY.BIN", "NOSUCH.DIR"};
  // Eight failed opens in a row would use up the four file slots and three directory slots if any
  // failure kept one, so both tables are checked after each path.
  for (const char* path : bad) {
    EXPECT_EQ(SkyFS_OpenDir(path, 0), 0) << path;
    EXPECT_EQ(SkyFS_OpenDir(path, 1), 0) << path;
    for (int fh = 3; fh < 7; ++fh) EXPECT_EQ(SkyFS_GetFileSlot(fh)->kitFile, nullptr) << path;
    for (int dh = 1; dh <= 3; ++dh) EXPECT_EQ(SkyFS_GetDir(dh)->fileHandle, 0) << path;
  }
  // The outer archive's header is intact and it opens; the bad start sector matters only when
  // INNER is opened, and that failure must not raise the parent's count.
  int nest = SkyFS_OpenDir("NEST.DIR", 0);
  ASSERT_NE(nest, 0);
  EXPECT_EQ(SkyFS_OpenSubDir("INNER", nest, 0), 0);
  EXPECT_EQ(SkyFS_GetDir(nest)->subDirCount, 0);
}

TEST_F(SkyFSArchiveTest, FileSlotsRunOutAfterFour) {
  ASSERT_TRUE(TestDisc_Mount({{"F.BIN", TestDisc_Pattern(3000)}}));
  EXPECT_EQ(SkyFS_AllFileSlotsBusy(), 0);
  // The device prefix and lower case name the same file as F.BIN, as does the ";1" ending further
  // down. Handles run from 3 to 6.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(SkyFS_OpenFile("cdrom0:\\f.bin", 0, 0), 3 + i);
  EXPECT_EQ(SkyFS_AllFileSlotsBusy(), 1);
  EXPECT_EQ(SkyFS_OpenFile("F.BIN", 0, 0), 0);
  // Frees a slot so that the write open fails because of the disc and not for want of a slot. The
  // failure gives the slot back, and the next open gets handle 4 again.
  SkyFS_CloseFile(4);
  EXPECT_EQ(SkyFS_OpenFile("F.BIN", 1, 0), 0);  // the disc cannot be written
  EXPECT_EQ(SkyFS_GetFileSlot(4)->state, SKYFS_FILE_CLOSED);
  EXPECT_EQ(SkyFS_OpenFile("F.BIN;1", 0, 0), 4);
  EXPECT_EQ(SkyFS_GetFileSize("F.BIN"), 0);  // the CD file system's four files are open
  SkyFS_CloseFile(5);
  // 3000 bytes take two sectors of 2048.
  EXPECT_EQ(SkyFS_GetFileSize("F.BIN"), 4096);  // whole sectors
  EXPECT_EQ(SkyFS_GetFileSize("G.BIN"), 0);

  std::vector<u8> dst(100);
  int calls = 0;
  auto cb = [](void* user, i32 bytes, i32 zero) {
    ++*static_cast<int*>(user);
    EXPECT_EQ(bytes, 100);
    EXPECT_EQ(zero, 0);
  };
  EXPECT_EQ(SkyFS_Read(3, 1000, 100, dst.data(), &calls, cb), 100);
  // The file was opened unqueued, so the callback has run by the time the read returns, with no
  // drain.
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(dst[0], TestDisc_Pattern(3000)[1000]);
  EXPECT_EQ(SkyFS_Read(3, -1, 100, dst.data()), 100);  // goes on from 1100
  EXPECT_EQ(dst[0], TestDisc_Pattern(3000)[1100]);
  // Counts from the end of the file: 3000 - 50 = 2950. Only 50 of the 100 bytes asked for remain,
  // so the end is the true byte size and not the rounded 4096.
  SkyFS_Seek(3, -50, 2);
  EXPECT_EQ(SkyFS_Read(3, -1, 100, dst.data()), 50);
}

TEST_F(SkyFSArchiveTest, LoadEntryAllocatesAndReads) {
  static u8 heap[64 * 1024];
  MemPool pool;
  Mem_InitPool(&pool, "TEST", heap, sizeof(heap), 128, 0);
  MemPool* before = Mem_GetCurrentPool();
  Mem_SetCurrentPool(&pool);
  std::vector<u8> data = TestDisc_Pattern(3000, 9);
  ASSERT_TRUE(TestDisc_Mount({{"A.DIR", DiscBuild_MakeDirArchive({{"x.bin", data}})}}));
  int h = SkyFS_OpenDir("A.DIR", 1);  // queued: the load waits for its data
  ASSERT_NE(h, 0);
  // Measured after the archive is open, so only what the load itself takes is compared: a missing
  // entry must leave no block behind.
  u32 freeBefore = Mem_GetFreeSize();
  EXPECT_EQ(SkyFS_LoadEntry(h, "nope", "test"), nullptr);
  EXPECT_EQ(Mem_GetFreeSize(), freeBefore);
  u8* p = static_cast<u8*>(SkyFS_LoadEntry(h, "X.BIN", "test"));
  ASSERT_NE(p, nullptr);
  // Queued entries arrive in whole sectors, 4096 bytes for these 3000; only the entry's own bytes
  // are compared.
  EXPECT_EQ(std::memcmp(p, data.data(), data.size()), 0);
  // pool is a local, so it must stop being the current pool before the test returns.
  Mem_SetCurrentPool(before);
}

}  // namespace
