// The path cache read from the disc's ISO 9660 directories, the start-up
// path helpers and the kit file interface.
#include <gtest/gtest.h>

#include <cstring>

#include "gcc_restrict.h"
#include "platform/iop.h"
#include "platform/kit/kit_stream.h"
#include "skyfs_disc.h"
#include "support/halt_catcher.h"

namespace {

// Exercises the path cache, the boot directory helpers and the kit file functions against small
// disc images built inside each test. A test mounts a file list or a raw image, which fills the
// cache, then looks entries up by path or opens them through the installed function table. The
// mounted disc, the file interface and the boot directory are shared by the whole process, so
// TearDown undoes all three. It runs even when an ASSERT has ended the test early, which keeps one
// failure from spilling into the next test.
class IsoCacheTest : public ::testing::Test {
 protected:
  void TearDown() override {
    TestDisc_Unmount();
    SkyFS_KitFileReset();
    SkyFS_SetBootDir("");
  }
};

// Keeps the table's own order, so comparing the result checks the order of the entries as well as
// their names.
std::vector<std::string> CachePaths() {
  std::vector<std::string> out;
  for (int i = 0; i < IsoCache_GetCount(); ++i) out.push_back(IsoCache_GetEntry(i)->path);
  return out;
}

TEST_F(IsoCacheTest, HoldsEveryFileBelowTheRootWithItsVersion) {
  // The empty DEEP.BIN checks that a file with no data still gets an entry, two folders down.
  ASSERT_TRUE(TestDisc_Mount({{"SYSTEM.CNF", DiscBuild_Bytes("BOOT")},
                              {"IOP/LIBSD.IRX", TestDisc_Pattern(5000)},
                              {"AUDIO/SUB/DEEP.BIN", {}}}));
  EXPECT_EQ(CachePaths(), (std::vector<std::string>{"AUDIO\\SUB\\DEEP.BIN;1", "IOP\\LIBSD.IRX;1", "SYSTEM.CNF;1"}));
  // The lookup ignores case: this lower-case path must find the entry stored in capitals.
  const IsoPathEntry* e = IsoCache_Find("iop\\libsd.irx;1");
  ASSERT_NE(e, nullptr);
  // 5000 bytes need 3 sectors of 2048 (two hold only 4096). lastSector is inclusive, hence
  // firstSector + 2.
  EXPECT_EQ(e->sectorCount, 3u);
  EXPECT_EQ(e->lastSector, e->firstSector + 2);
  EXPECT_EQ(IsoCache_Find("IOP\\LIBSD.IRX"), nullptr);  // the version is part of the path
  EXPECT_EQ(IsoCache_Find("LIBSD.IRX;1"), nullptr);

  SkyFS_InstallFileInterface(nullptr);
  const SkyFSKitFileFunctions* fs = SkyFS_GetKitFileFunctions();
  ASSERT_NE(fs, nullptr);
  // Unlike IsoCache_Find, open takes a path with the device in front and no version, and must
  // still arrive at the same entry.
  SkyFSKitFile* f = fs->open("cdrom0:\\iop\\libsd.irx", "rb");
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->entry, e);
  EXPECT_EQ(fs->close(f), 0);
  EXPECT_EQ(fs->exists("cdrom0:\\SYSTEM.CNF"), 1);
  EXPECT_EQ(fs->exists("cdrom0:\\NOPE.CNF"), 0);
}

// With the disc taken out the cache is forgotten: a later run finds no file
// of the last disc (the next build makes it again).
TEST_F(IsoCacheTest, ClearingForgetsEveryEntryUntilTheNextBuild) {
  ASSERT_TRUE(TestDisc_Mount({{"GAME/A.BIN", TestDisc_Pattern(100)}}));
  ASSERT_NE(IsoCache_Find("GAME\\A.BIN;1"), nullptr);
  IsoCache_Clear();
  EXPECT_EQ(IsoCache_GetCount(), 0);
  EXPECT_EQ(IsoCache_Find("GAME\\A.BIN;1"), nullptr);
  // Index 0 is out of range once the table is empty, and must answer null rather than the old
  // entry.
  EXPECT_EQ(IsoCache_GetEntry(0), nullptr);
  // Clearing leaves the image open, so a build alone brings the entries back without another
  // mount.
  EXPECT_EQ(IsoCache_Build("cdrom0:\\"), 1);
  EXPECT_NE(IsoCache_Find("GAME\\A.BIN;1"), nullptr);
}

// The interface also backs the kit's file streams (its texture reads by
// path), whose paths come with slashes or backslashes; it goes with the
// reset.
TEST_F(IsoCacheTest, TheKitsFileStreamsReadPathCacheFiles) {
  const std::vector<u8> data = TestDisc_Pattern(3000, 5);
  ASSERT_TRUE(TestDisc_Mount({{"COMMON/FLARE.DDS", data}}));
  SkyFS_InstallFileInterface("");
  for (const char* path : {"common/flare.dds", "common\\flare.dds", "cdrom0:\\COMMON\\FLARE.DDS"}) {
    KitStream* s = Kit_StreamOpenFile(path);
    ASSERT_NE(s, nullptr) << path;
    // The length comes from the sector count: 3000 bytes fill 2 sectors, 2 x 2048 = 4096. A reader
    // has to know the real length itself, as the rest is padding.
    EXPECT_EQ(Kit_StreamRemaining(s), 4096u) << path;  // whole sectors
    std::vector<u8> got(3000);
    EXPECT_EQ(Kit_StreamRead(s, got.data(), 3000), 3000u) << path;
    EXPECT_EQ(got, data) << path;
    Kit_StreamClose(s);
  }
  EXPECT_EQ(Kit_StreamOpenFile("common/nope.dds"), nullptr);
  SkyFS_KitFileReset();
  EXPECT_EQ(Kit_FileGetInterface(), nullptr);
}

TEST_F(IsoCacheTest, OnlyFoldersBelowThePrefixAreEntered) {
  std::vector<u8> image;
  std::string error;
  ASSERT_TRUE(DiscBuild_WriteIso({{"ROOT.BIN", {}}, {"GAME/A.BIN", {}}, {"GAME/SUB/B.BIN", {}}, {"OTHER/C.BIN", {}}},
                                 "T", &image, &error));
  // The image is written and opened by hand because this test needs to call the build with a
  // prefix of its own.
  ASSERT_TRUE(TestDisc_WriteImage(image));
  ASSERT_TRUE(Cdvd_OpenImage(TestDisc_Path().c_str()));
  // The prefix matches in any case and is cut from the stored paths, so GAME/A.BIN becomes
  // A.BIN;1. ROOT.BIN lies above the folder and OTHER beside it, which leaves 2 entries.
  EXPECT_EQ(IsoCache_Build("CDROM0:\\game\\"), 2);
  EXPECT_EQ(CachePaths(), (std::vector<std::string>{"A.BIN;1", "SUB\\B.BIN;1"}));
}

TEST_F(IsoCacheTest, DirectoriesContinueInTheirSecondSector) {
  // Sixty records of 46 bytes do not fit one 2048-byte sector.
  std::vector<DiscFile> files;
  for (int i = 0; i < 60; ++i) files.push_back({"MANY/FILE_NUMBER_" + std::to_string(100 + i) + ".BIN", {}});
  std::vector<u8> image;
  std::string error;
  ASSERT_TRUE(DiscBuild_WriteIso(files, "T", &image, &error));
  ASSERT_TRUE(TestDisc_MountImage(image));
  EXPECT_EQ(IsoCache_GetCount(), 60);
  // The highest number sorts last in the folder, so its record lies in the second sector and is
  // found only if the walk goes on there.
  EXPECT_NE(IsoCache_Find("MANY\\FILE_NUMBER_159.BIN;1"), nullptr);
  // The first sector of the folder ends with a zero length byte.
  const IsoPathEntry* first = IsoCache_Find("MANY\\FILE_NUMBER_100.BIN;1");
  ASSERT_NE(first, nullptr);
}

TEST_F(IsoCacheTest, TheTableStopsAtItsCapacity) {
  std::vector<DiscFile> files;
  // Starting at 1000 keeps every number four digits wide, so name order and number order agree.
  for (int i = 0; i < ISOCACHE_MAX_ENTRIES + 10; ++i) {
    GCC_RESTRICT_FALSE_POSITIVE_BEGIN
    files.push_back({"F" + std::to_string(1000 + i) + ".BIN", {}});
    GCC_RESTRICT_FALSE_POSITIVE_END
  }
  ASSERT_TRUE(TestDisc_Mount(files));
  EXPECT_EQ(IsoCache_GetCount(), ISOCACHE_MAX_ENTRIES);
  EXPECT_NE(IsoCache_Find("F1000.BIN;1"), nullptr);
  // F1137 is the 138th file, so its absence shows that the later files are the ones dropped. The
  // name is tied to the capacity: a table of 138 or more entries would hold it.
  EXPECT_EQ(IsoCache_Find("F1137.BIN;1"), nullptr);
}

// Damaged images: every case ends with a bounded cache and no stray read.
TEST_F(IsoCacheTest, DamagedImagesGiveWhatCanBeRead) {
  std::vector<u8> good;
  std::string error;
  ASSERT_TRUE(DiscBuild_WriteIso({{"A.BIN", {1}}, {"D/B.BIN", {2}}}, "T", &good, &error));
  // The primary volume descriptor is in sector 16 and holds the root's directory record at byte
  // 156. Within a record the extent is at +2 and the size at +10, which gives the 158 and 166 used
  // in the cases below.
  const u32 rootExtent = ReadLE32(good.data() + 16 * 2048 + 156 + 2);
  u8* root = good.data() + rootExtent * 2048;
  // Records in the root: ".", "..", "A.BIN;1", "D".
  const u32 recA = root[0] + root[root[0]];
  // Each record starts with its own length, so adding that byte to a record's offset gives the
  // next record.
  const u32 recD = recA + root[recA];
  struct Case {
    const char* what;
    // A plain function pointer takes only lambdas without captures, so the offsets are passed as
    // arguments.
    void (*damage)(std::vector<u8>&, u32 rootExtent, u32 recA, u32 recD);
    int entries;
  };
  // Where 1 entry is expected, A.BIN was read before the damage took effect and only folder D is
  // lost. In a record, byte 0 is its length and byte 32 the length of its name.
  const Case cases[] = {
      {"no volume descriptor", [](std::vector<u8>& img, u32, u32, u32) { img[16 * 2048 + 1] = 'X'; }, 0},
      {"root beyond the image",
       [](std::vector<u8>& img, u32, u32, u32) { WriteLE32(img.data() + 16 * 2048 + 158, 0x7FFFFFF0); }, 0},
      {"root of enormous size",
       [](std::vector<u8>& img, u32, u32, u32) { WriteLE32(img.data() + 16 * 2048 + 166, 0xFFFFFFFF); }, 0},
      {"record length past the following records",
       [](std::vector<u8>& img, u32 ext, u32 a, u32) { img[ext * 2048 + a] = 255; }, 1},
      {"name longer than its record",
       [](std::vector<u8>& img, u32 ext, u32 a, u32) { img[ext * 2048 + a + 32] = 200; }, 0},
      {"folder that contains itself",
       [](std::vector<u8>& img, u32 ext, u32, u32 d) { WriteLE32(img.data() + ext * 2048 + d + 2, ext); }, 1},
      {"folder beyond the image",
       [](std::vector<u8>& img, u32 ext, u32, u32 d) { WriteLE32(img.data() + ext * 2048 + d + 2, 0xFFFFFFF0); }, 1},
  };
  for (const Case& c : cases) {
    // A fresh copy for each case, so that damage does not add up.
    std::vector<u8> img = good;
    c.damage(img, rootExtent, recA, recD);
    ASSERT_TRUE(TestDisc_MountImage(img)) << c.what;
    EXPECT_EQ(IsoCache_GetCount(), c.entries) << c.what;
  }
}

TEST_F(IsoCacheTest, MakeDiscPathJoinsTheBootDirectory) {
  SkyFS_SetBootDir("cdrom0:\\");
  EXPECT_STREQ(SkyFS_MakeDiscPath("audio\\stream.bin"), "cdrom0:\\AUDIO\\STREAM.BIN");
  // The longest name that fits: 8 + 247 characters and the terminator make 256 bytes. One more
  // gives an empty string, not a shortened path.
  EXPECT_STREQ(SkyFS_MakeDiscPath(std::string(247, 'a').c_str()), (std::string("cdrom0:\\") + std::string(247, 'A')).c_str());
  EXPECT_STREQ(SkyFS_MakeDiscPath(std::string(248, 'a').c_str()), "");  // 8 + 248 = 256 bytes needed
  EXPECT_STREQ(SkyFS_MakeDiscPath(std::string(250, 'a').c_str()), "");
}

TEST_F(IsoCacheTest, IopModulesMustBeOnTheDisc) {
  ASSERT_TRUE(TestDisc_Mount({{"IOP/LIBSD.IRX", DiscBuild_Bytes("placeholder")}}));
  static const char kBoot[] = "cdrom0:\\";
  SkyFS_SetBootDir(kBoot);
  EXPECT_STREQ(SkyFS_GetBootDir(), kBoot);
  Iop_ClearCallLog();
  EXPECT_GT(SkyFS_LoadIopModule("libsd.irx", 0, nullptr, 0), 0);
  ASSERT_EQ(Iop_GetCallCount(), 1);
  EXPECT_STREQ(Iop_GetCall(0), "Iop_LoadModule cdrom0:\\IOP\\LIBSD.IRX");
  // With a last argument of 1 a missing module is reported as a negative result; with 0 it halts.
  // Neither reaches the IOP loader, so the call count stays at 1.
  EXPECT_LT(SkyFS_LoadIopModule("stream.irx", 0, nullptr, 1), 0);
  EXPECT_HALT(SkyFS_LoadIopModule("stream.irx", 0, nullptr, 0));
  EXPECT_EQ(Iop_GetCallCount(), 1);
}

// The kit file interface over a file of 30,000 pattern bytes.
class KitFileTest : public IsoCacheTest {
 protected:
  void SetUp() override {
    data_ = TestDisc_Pattern(30000, 17);
    ASSERT_TRUE(TestDisc_Mount({{"K.BIN", data_}, {"LINES.TXT", DiscBuild_Bytes("AB\r\nCD")}}));
    SkyFS_InstallFileInterface("root");
    fs_ = SkyFS_GetKitFileFunctions();
    ASSERT_NE(fs_, nullptr);
    f_ = fs_->open("cdrom0:\\k.bin", "r");
    ASSERT_NE(f_, nullptr);
  }
  std::vector<u8> data_;
  const SkyFSKitFileFunctions* fs_ = nullptr;
  SkyFSKitFile* f_ = nullptr;
};

TEST_F(KitFileTest, ReadsGoThroughTheBufferOrStraightToTheDestination) {
  EXPECT_STREQ(SkyFS_GetFileInterfaceRoot(), "root");
  // 30,000 bytes round up to 15 sectors, 15 x 2048 = 30,720.
  EXPECT_EQ(f_->size, 30720);  // whole sectors
  u8 three[3];
  // The third argument works as in fseek: 0 from the start, 1 from the current position, 2 from
  // the end. Three bytes from 2046 cross the sector boundary at 2048.
  ASSERT_EQ(fs_->seek(f_, 2046, 0), 0);
  EXPECT_EQ(fs_->read(three, 1, 3, f_), 3u);
  EXPECT_TRUE(std::equal(three, three + 3, data_.begin() + 2046));
  EXPECT_EQ(f_->bufferPos, 2049u);  // sectors 0-4 in the buffer
  EXPECT_EQ(fs_->tell(f_), 2049);

  std::vector<u8> big(12000);
  ASSERT_EQ(fs_->seek(f_, 0, 0), 0);
  EXPECT_EQ(fs_->read(big.data(), 1, 12000, f_), 12000u);
  EXPECT_TRUE(std::equal(big.begin(), big.end(), data_.begin()));
  EXPECT_EQ(f_->bufferPos, SKYFS_KIT_BUFFER_SIZE);  // 1760 bytes came through the buffer, now spent

  // Items: 4-byte items, cut at the file's end.
  ASSERT_EQ(fs_->seek(f_, -10, 2), 0);
  u8 tail[16];
  // Ten bytes are left, from 30,710 to 30,720: two whole items and 2 bytes over. Only whole items
  // are counted.
  EXPECT_EQ(fs_->read(tail, 4, 4, f_), 2u);
  EXPECT_EQ(fs_->endOfFile(f_), 1);
  EXPECT_EQ(fs_->read(tail, 4, 4, f_), 0u);
}

TEST_F(KitFileTest, SeekFromTheCurrentPositionKeepsTheBufferWindow) {
  u8 b[4];
  ASSERT_EQ(fs_->seek(f_, 100, 0), 0);
  fs_->read(b, 1, 1, f_);
  EXPECT_EQ(f_->bufferPos, 101u);
  // The position is 101 after the one-byte read, and 101 + 5000 = 5101 is below the window's end
  // at 5 x 2048 = 10,240.
  EXPECT_EQ(fs_->seek(f_, 5000, 1), 0);   // still inside sectors 0-4
  EXPECT_EQ(f_->bufferPos, 5101u);
  fs_->read(b, 1, 4, f_);
  EXPECT_TRUE(std::equal(b, b + 4, data_.begin() + 5101));
  EXPECT_EQ(fs_->seek(f_, 20000, 1), 0);  // outside: the buffer empties
  EXPECT_EQ(f_->bufferPos, SKYFS_KIT_BUFFER_SIZE);
  EXPECT_EQ(fs_->seek(f_, -1, 0), -1);
  EXPECT_EQ(fs_->seek(f_, 0, 3), -1);
  // Both refused seeks must leave the position alone: 5105 after the last read, plus 20,000.
  EXPECT_EQ(fs_->tell(f_), 25105);
  fs_->read(b, 1, 4, f_);
  EXPECT_TRUE(std::equal(b, b + 4, data_.begin() + 25105));
}

TEST_F(KitFileTest, ReadLineDropsCarriageReturns) {
  SkyFSKitFile* lines = fs_->open("cdrom0:\\LINES.TXT", "r");
  ASSERT_NE(lines, nullptr);
  char buf[32];
  ASSERT_EQ(fs_->readLine(buf, sizeof(buf), lines), buf);
  EXPECT_STREQ(buf, "AB\n");
  // The position counts the bytes taken from the file, including the dropped carriage return: 4,
  // though the line holds 3.
  EXPECT_EQ(fs_->tell(lines), 4);
  ASSERT_EQ(fs_->readLine(buf, 3, lines), buf);  // room for two bytes
  EXPECT_STREQ(buf, "CD");
  fs_->seek(lines, 0, 2);
  EXPECT_EQ(fs_->readLine(buf, sizeof(buf), lines), nullptr);
  EXPECT_EQ(fs_->close(lines), 0);
  EXPECT_EQ(fs_->close(f_), 0);
  EXPECT_EQ(fs_->close(f_), -1);  // nothing open any more
  // A null file halts the program instead of reading 0 items.
  EXPECT_HALT(fs_->read(buf, 1, 1, nullptr));
  EXPECT_EQ(fs_->write(buf, 1, 1, f_), 0u);
  EXPECT_EQ(fs_->writeLine(buf, f_), -1);
  EXPECT_EQ(fs_->flush(f_), 0);
}

}  // namespace
