// The checksum of saves and the image's check word; the downloaded roster.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../league/league_support.h"
#include "save/savegame.h"
#include "save/stickyram.h"
#include "screens/rosteredit.h"

namespace {

// The plain byte-at-a-time CRC the eight-byte loop must equal.
u32 ReferenceCrc(u32 value, const u8* p, size_t n) {
  // Works from the low bit up with the reflected polynomial and inverts neither the start nor the
  // result. The caller passes the running value in, as it does for SaveGame_Crc32.
  for (size_t i = 0; i < n; ++i) {
    value ^= p[i];
    for (int k = 0; k < 8; ++k) value = (value & 1u) ? 0xEDB88320u ^ (value >> 1) : value >> 1;
  }
  return value;
}

TEST(SaveCrc, KnownValueAndEmptyLengths) {
  EXPECT_EQ(SaveGame_Crc32(SAVEGAME_CRC_START, "abc", 3), 0xCADBBE3Du);
  EXPECT_EQ(~SaveGame_Crc32(SAVEGAME_CRC_START, "abc", 3), 0x352441C2u) << "the standard CRC is its inversion";
  // A length of zero or less leaves the running value as it was and reads no bytes.
  for (i32 length : {0, -1, -8192}) EXPECT_EQ(SaveGame_Crc32(0x12345678u, "abc", length), 0x12345678u) << length;
}

TEST(SaveCrc, EightByteLoopEqualsByteByByte) {
  // The longest run is 8,193 bytes from offset 3, which ends at 8,196 and stays inside the 8,200
  // here.
  std::vector<u8> data(8193 + 7);
  u32 x = 2463534242u;
  for (u8& b : data) {
    // A xorshift generator with a fixed seed, so a failure repeats with the same bytes.
    x ^= x << 13, x ^= x >> 17, x ^= x << 5;
    b = static_cast<u8>(x);
  }
  std::vector<size_t> lengths;
  // 0 to 17 covers every remainder of the eight-byte loop with no, one and two full turns; the
  // other three lengths lie around 8,192, the size of one checksum step.
  for (size_t n = 0; n <= 17; ++n) lengths.push_back(n);
  for (size_t n : {8191u, 8192u, 8193u}) lengths.push_back(n);
  for (size_t n : lengths)
    for (size_t offset : {0u, 3u}) {  // aligned and not
      EXPECT_EQ(SaveGame_Crc32(SAVEGAME_CRC_START, data.data() + offset, static_cast<i32>(n)),
                ReferenceCrc(SAVEGAME_CRC_START, data.data() + offset, n))
          << "length " << n << " offset " << offset;
    }
  // Running values chain: two halves give the whole.
  const u32 half = SaveGame_Crc32(SAVEGAME_CRC_START, data.data(), 5000);
  EXPECT_EQ(SaveGame_Crc32(half, data.data() + 5000, 3193), SaveGame_Crc32(SAVEGAME_CRC_START, data.data(), 8193));
}

TEST(SaveCrc, ImageCheckWordIsTheCrcPlusTheAddendInNinetySevenSteps) {
  StickyRam_Init();
  u8* image = StickyRam_GetImage();
  for (u32 i = 4; i < STICKYRAM_IMAGE_SIZE; i += 4099) image[i] = static_cast<u8>(i * 7);
  SaveChecksum sum;
  SaveGame_ChecksumStart(&sum);
  EXPECT_EQ(sum.position, 4u);
  int steps = 0;
  // Each step takes 8,192 bytes, beginning after the four of the check word. 96 steps cover
  // 786,432 bytes and the 97th takes the shorter rest.
  for (int done = 0; !done; ++steps) done = SaveGame_ChecksumStep(&sum, image, STICKYRAM_IMAGE_SIZE);
  EXPECT_EQ(steps, 97);
  EXPECT_EQ(sum.position, STICKYRAM_IMAGE_SIZE);
  EXPECT_EQ(sum.value, ReferenceCrc(SAVEGAME_CRC_START, image + 4, STICKYRAM_IMAGE_SIZE - 4));
  SaveGame_StampImage();
  EXPECT_EQ(SaveGame_ReadCheckWord(image), sum.value + SAVEGAME_CHECK_ADDEND);
  EXPECT_EQ(image[0], static_cast<u8>(sum.value + SAVEGAME_CHECK_ADDEND)) << "little endian";
  EXPECT_EQ(SaveGame_IsImageIntact(), 1);
  // A flipped byte anywhere after the word fails the check.
  for (u32 at : {4u, 5u, 8195u, 8196u, STICKYRAM_CARVED_SIZE - 1, STICKYRAM_IMAGE_SIZE - 1}) {
    // 8,195 is the last byte of the first step and 8,196 the first of the second, so a gap between
    // steps would show. Each flip is undone before the next, so only one byte is ever wrong.
    image[at] ^= 0x10;
    EXPECT_EQ(SaveGame_IsImageIntact(), 0) << at;
    image[at] ^= 0x10;
  }
  image[1] ^= 1;
  EXPECT_EQ(SaveGame_IsImageIntact(), 0) << "the word itself";
  image[1] ^= 1;
  EXPECT_EQ(SaveGame_IsImageIntact(), 1);
}

class DownloadedRoster : public LeagueTest {};

TEST_F(DownloadedRoster, OnlyTheExactPlayerImageIsTaken) {
  PlayerTable t;
  t.Add(30, 5, 0);
  t.Add(10, 1, 1);
  Load(t);
  PlayerTable incoming;
  incoming.Add(30, 5, 0);
  incoming.Add(10, 1, 1);
  // The one difference from the loaded league, so finding 91 afterwards proves that the tables
  // were replaced.
  PR_SetI16(&incoming.records[1], PR_HITS, 91);
  std::vector<u8> image = incoming.Bytes();
  image.resize(StatsDB_GetImageSize(), 0);
  const u32 imageHash = SaveGame_CheckWord(StickyRam_GetImage(), STICKYRAM_IMAGE_SIZE);
  // One byte too few or too many must be refused before anything is copied; the hash of the whole
  // image shows that it was.
  for (i32 change : {-1, 1}) {
    std::vector<u8> off = image;
    off.resize(static_cast<size_t>(static_cast<i64>(off.size()) + change));
    EXPECT_EQ(SaveGame_ApplyDownloadedRoster(off.data(), static_cast<u32>(off.size())), 0) << change;
    EXPECT_EQ(SaveGame_CheckWord(StickyRam_GetImage(), STICKYRAM_IMAGE_SIZE), imageHash) << change;
  }
  EXPECT_EQ(RosterEdit_HasChanged(), 0);
  ASSERT_EQ(SaveGame_ApplyDownloadedRoster(image.data(), static_cast<u32>(image.size())), 1);
  EXPECT_EQ(PR_GetI16(StatsDB_FindPlayerById(10), PR_HITS), 91);
  EXPECT_EQ(RosterEdit_HasChanged(), 1);
}

}  // namespace
