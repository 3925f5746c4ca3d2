// The checksum of the persistent image and of the settings file, and the
// downloaded roster put over the player table.
#include <cstring>

#include "league/statsdb.h"
#include "save/savegame.h"
#include "save/stickyram.h"

namespace {

// The reflected table of the polynomial 0xEDB88320, built at compile time.
constexpr u32 CrcEntry(u32 n) {
  u32 c = n;
  for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
  return c;
}
// Eight tables: entry[0] the classic one, entry[k][n] the CRC of byte n
// followed by k zero bytes, so a pass takes eight bytes at once.
struct CrcTable {
  u32 entry[8][256];
};
constexpr CrcTable kCrc = [] {
  CrcTable t{};
  for (u32 n = 0; n < 256; ++n) t.entry[0][n] = CrcEntry(n);
  for (u32 k = 1; k < 8; ++k)
    for (u32 n = 0; n < 256; ++n) t.entry[k][n] = (t.entry[k - 1][n] >> 8) ^ t.entry[0][t.entry[k - 1][n] & 0xFFu];
  return t;
}();
static_assert(kCrc.entry[0][1] == 0x77073096u && kCrc.entry[0][255] == 0x2D02EF8Du);

inline u32 Step(u32 value, u8 byte) { return (value >> 8) ^ kCrc.entry[0][(value ^ byte) & 0xFFu]; }

}  // namespace

u32 SaveGame_Crc32(u32 value, const void* data, i32 length) {
  if (length <= 0 || !data) return value;
  const u8* p = static_cast<const u8*>(data);
  u32 left = static_cast<u32>(length);
  // Eight bytes a pass while more than eight remain, then the rest.
  // (the result is the byte-by-byte one; the bytes are read in address
  // order, whatever the host's byte order).
  while (left > 8) {
    const u32 lo = value ^ (static_cast<u32>(p[0]) | static_cast<u32>(p[1]) << 8 | static_cast<u32>(p[2]) << 16 |
                            static_cast<u32>(p[3]) << 24);
    value = kCrc.entry[7][lo & 0xFFu] ^ kCrc.entry[6][(lo >> 8) & 0xFFu] ^ kCrc.entry[5][(lo >> 16) & 0xFFu] ^
            kCrc.entry[4][lo >> 24] ^ kCrc.entry[3][p[4]] ^ kCrc.entry[2][p[5]] ^ kCrc.entry[1][p[6]] ^
            kCrc.entry[0][p[7]];
    p += 8;
    left -= 8;
  }
  while (left--) value = Step(value, *p++);
  return value;
}

void SaveGame_ChecksumStart(SaveChecksum* sum) {
  sum->position = SAVEGAME_CHECK_FROM;
  sum->value = SAVEGAME_CRC_START;
}

int SaveGame_ChecksumStep(SaveChecksum* sum, const u8* data, u32 size) {
  if (sum->position >= size) return 1;
  const u32 left = size - sum->position;
  const u32 n = left < SAVEGAME_CHECK_STEP ? left : SAVEGAME_CHECK_STEP;
  sum->value = SaveGame_Crc32(sum->value, data + sum->position, static_cast<i32>(n));
  sum->position += n;
  return sum->position >= size ? 1 : 0;
}

u32 SaveGame_CheckWord(const u8* data, u32 size) {
  SaveChecksum sum;
  SaveGame_ChecksumStart(&sum);
  while (!SaveGame_ChecksumStep(&sum, data, size)) {
  }
  return sum.value + SAVEGAME_CHECK_ADDEND;
}

u32 SaveGame_ReadCheckWord(const u8* data) {
  return static_cast<u32>(data[0]) | static_cast<u32>(data[1]) << 8 | static_cast<u32>(data[2]) << 16 |
         static_cast<u32>(data[3]) << 24;
}

void SaveGame_WriteCheckWord(u8* data, u32 word) {
  for (int i = 0; i < 4; ++i) data[i] = static_cast<u8>(word >> (8 * i));
}

void SaveGame_StampImage() {
  u8* image = StickyRam_GetImage();
  SaveGame_WriteCheckWord(image, SaveGame_CheckWord(image, STICKYRAM_IMAGE_SIZE));
}

int SaveGame_IsImageIntact() {
  const u8* image = StickyRam_GetImage();
  return SaveGame_ReadCheckWord(image) == SaveGame_CheckWord(image, STICKYRAM_IMAGE_SIZE) ? 1 : 0;
}

int SaveGame_ApplyDownloadedRoster(const u8* data, u32 size) {
  // The player table's loader checks the size, the header and every
  // record's fields, clears the history chains (they named the replaced
  // players) and sets the roster-edited flag; any refusal changes nothing.
  if (size != StatsDB_GetImageSize()) return 0;
  return StatsDB_RestoreImage(data, size);
}
