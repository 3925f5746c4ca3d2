// The disc writers: the image and archive layouts the game's readers rely
// on, checked byte by byte.
#include <gtest/gtest.h>

#include <cstring>
#include <map>

#include "discbuild/discbuild.h"

namespace {

// Extents in the image and start sectors in an archive are both counted in this unit, so a byte
// position is the sector times S.
constexpr u32 S = DISCBUILD_SECTOR;

// A directory record as read back from the image. The name keeps its raw bytes: "." is stored as a
// single 0 byte and ".." as a single 1 byte.
struct Record {
  u32 extent, size;
  bool dir;
  std::string name;
};

// The records of a folder, "." and ".." included, walking sector by sector.
std::vector<Record> Records(const std::vector<u8>& img, u32 extent, u32 size) {
  std::vector<Record> out;
  for (u32 pos = 0; pos < size;) {
    const u8* r = img.data() + u64{extent} * S + pos;
    // A length of 0 means the rest of this sector is padding, since a record may not cross into
    // the next one. The walk goes on at the next sector: with sectors of 2,048 bytes, position
    // 2,010 moves to 2,048.
    if (r[0] == 0) {
      pos = (pos / S + 1) * S;
      continue;
    }
    EXPECT_LE(pos % S + r[0], S) << "record crosses a sector";
    // ISO 9660 stores the extent and the size in both byte orders, the little-endian half first,
    // and that is the half read here. Bit 1 of the flags marks a folder. The name's length stands
    // just before the name.
    out.push_back({ReadLE32(r + 2), ReadLE32(r + 10), (r[25] & 2) != 0,
                   std::string(reinterpret_cast<const char*>(r + 33), r[32])});
    pos += r[0];
  }
  return out;
}

TEST(DiscBuildIsoTest, WritesAVolumeStandardReadersAccept) {
  std::vector<u8> big(5000, 0x5A);
  std::vector<u8> img;
  std::string error;
  ASSERT_TRUE(DiscBuild_WriteIso(
      {{"iop/libsd.irx", {1, 2, 3}}, {"SYSTEM.CNF", {4}}, {"audio\\Comment.dir", big}, {"EMPTY.BIN", {}}},
      "vardle", &img, &error))
      << error;
  ASSERT_EQ(img.size() % S, 0u);
  // The first 16 sectors are the system area, so the primary volume descriptor is in sector 16 and
  // the terminator, type 255, in sector 17.
  const u8* pvd = img.data() + 16 * S;
  EXPECT_EQ(pvd[0], 1);
  EXPECT_EQ(std::memcmp(pvd + 1, "CD001", 5), 0);
  // The volume name was given in lower case and is written in upper case.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(pvd + 40), 6), "VARDLE");
  EXPECT_EQ(ReadLE32(pvd + 80), img.size() / S);  // volume space size
  EXPECT_EQ(ReadLE16(pvd + 128), S);
  EXPECT_EQ(pvd[881], 1);
  const u8* term = img.data() + 17 * S;
  EXPECT_EQ(term[0], 255);
  EXPECT_EQ(std::memcmp(term + 1, "CD001", 5), 0);

  // The root record of the descriptor, then the tree.
  auto root = Records(img, ReadLE32(pvd + 156 + 2), ReadLE32(pvd + 156 + 10));
  // "." and ".." and four entries, sorted by name whatever order the files were given in. Names
  // are put in upper case, and files get the version ";1" while folders don't.
  ASSERT_EQ(root.size(), 6u);
  EXPECT_EQ(root[0].name, std::string(1, '\0'));
  EXPECT_EQ(root[1].name, std::string(1, '\1'));
  EXPECT_EQ(root[2].name, "AUDIO");
  EXPECT_TRUE(root[2].dir);
  EXPECT_EQ(root[3].name, "EMPTY.BIN;1");
  EXPECT_EQ(root[4].name, "IOP");
  EXPECT_EQ(root[5].name, "SYSTEM.CNF;1");
  auto audio = Records(img, root[2].extent, root[2].size);
  ASSERT_EQ(audio.size(), 3u);
  EXPECT_EQ(audio[1].extent, root[0].extent);  // ".." is the root
  EXPECT_EQ(audio[2].name, "COMMENT.DIR;1");
  EXPECT_EQ(audio[2].size, 5000u);
  // The path was given with a backslash, which separates folders just as "/" does.
  EXPECT_EQ(std::memcmp(img.data() + u64{audio[2].extent} * S, big.data(), big.size()), 0);

  // Path table: the root first, with parent 1.
  const u8* lTable = img.data() + u64{ReadLE32(pvd + 140)} * S;
  // The root's name has a length of 1, its single 0 byte. The extent follows at offset 2 and the
  // parent's number at offset 6; the root is its own parent.
  EXPECT_EQ(lTable[0], 1);
  EXPECT_EQ(ReadLE32(lTable + 2), root[0].extent);
  EXPECT_EQ(ReadLE16(lTable + 6), 1);
}

TEST(DiscBuildIsoTest, LargeFoldersSpanSectorsAndFilesStartOnSectors) {
  std::vector<DiscFile> files;
  // Counting from 1000 gives every name four digits, so sorting by name keeps the order of the
  // numbers and record 2 + i is file i. Each file holds its own number as its one byte.
  for (int i = 0; i < 100; ++i) files.push_back({"D/NAME_" + std::to_string(1000 + i) + ".BIN", {static_cast<u8>(i)}});
  std::vector<u8> img;
  std::string error;
  ASSERT_TRUE(DiscBuild_WriteIso(files, "T", &img, &error)) << error;
  const u8* pvd = img.data() + 16 * S;
  auto root = Records(img, ReadLE32(pvd + 158), ReadLE32(pvd + 166));
  ASSERT_EQ(root.size(), 3u);
  // A record here takes 33 + 15 = 48 bytes, so 100 files need 4,800 bytes and the padding at
  // sector ends comes into play.
  EXPECT_GT(root[2].size, S);  // more than one sector
  auto d = Records(img, root[2].extent, root[2].size);
  ASSERT_EQ(d.size(), 102u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(img[u64{d[2 + i].extent} * S], i) << i;
}

TEST(DiscBuildIsoTest, RefusesNamesItCannotWrite) {
  // The last two pairs clash only once written: a folder and a file can't share the name X, and
  // the two spellings of x.bin become the same name in upper case.
  const std::vector<std::vector<DiscFile>> bad = {
      {{"", {}}},
      {{"A NAME.BIN", {}}},                          // blank
      {{"ABCDEFGHIJKLMNOPQRSTUVWXYZ12345.BIN", {}}},  // 35 characters
      {{"A.B.C", {}}},
      {{"X/Y.BIN", {}}, {"X", {}}},                  // folder, then a file of its name
      {{"X.BIN", {}}, {"x.bin", {}}},                // named twice
  };
  for (const auto& files : bad) {
    std::vector<u8> img;
    std::string error;
    EXPECT_FALSE(DiscBuild_WriteIso(files, "T", &img, &error)) << files[0].path;
    // A refusal has to say why.
    EXPECT_FALSE(error.empty());
  }
}

TEST(DiscBuildDirTest, ArchiveLayout) {
  std::vector<u8> inner = DiscBuild_MakeDirArchive({{"in.txt", DiscBuild_Bytes("inner")}});
  std::vector<u8> a;
  std::string error;
  DirArchiveOptions options;
  // Two header words the caller chooses. They are passed through unchanged to offsets 4 and 8,
  // between the magic and the number of entries.
  options.headerWord1 = 7;
  options.headerWord2 = 9;
  ASSERT_TRUE(DiscBuild_WriteDirArchive({{"ABCDEFGHIJKLMNOPQRSTUVWX", std::vector<u8>(3000, 1)},
                                         {"SUB", inner},
                                         {"zero", {}}},
                                        options, &a, &error));
  EXPECT_EQ(std::memcmp(a.data(), "DIRF", 4), 0);
  EXPECT_EQ(ReadLE32(a.data() + 4), 7u);
  EXPECT_EQ(ReadLE32(a.data() + 8), 9u);
  EXPECT_EQ(ReadLE32(a.data() + 12), 3u);
  struct Want {
    u32 sector, size;
    const char* name;
  };
  // The header and three entries take 32 + 3 * 32 = 128 bytes, so data starts in sector 1. The
  // 3,000 bytes fill sectors 1 and 2, and the nested archive sectors 3 and 4. The empty file still
  // gets a start sector, 5, which is the end of the archive.
  const Want want[] = {{1, 3000, "ABCDEFGHIJKLMNOPQRSTUVWX"}, {3, static_cast<u32>(inner.size()), "SUB"}, {5, 0, "zero"}};
  for (int i = 0; i < 3; ++i) {
    const u8* e = a.data() + 32 + 32 * i;
    EXPECT_EQ(ReadLE32(e), want[i].sector) << i;
    EXPECT_EQ(ReadLE32(e + 4), want[i].size) << i;
    // A name of 24 characters fills its field and leaves no room for a terminating zero, so the
    // read is bounded by the field's size.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(e + 8), strnlen(reinterpret_cast<const char*>(e + 8), 24)),
              want[i].name);
  }
  EXPECT_EQ(a.size(), 5u * S);  // 3000 bytes: two sectors; the nested archive: two
  EXPECT_EQ(std::memcmp(a.data() + 3 * S, inner.data(), inner.size()), 0);  // nested whole
  // 25 characters are one more than the field holds. The name is refused rather than cut short.
  EXPECT_FALSE(DiscBuild_WriteDirArchive({{"ABCDEFGHIJKLMNOPQRSTUVWXY", {}}}, options, &a, &error));
  EXPECT_FALSE(DiscBuild_WriteDirArchive({{"", {}}}, options, &a, &error));
}

}  // namespace
