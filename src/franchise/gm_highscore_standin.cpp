// Stand-in for the general managers' high-score table until the career's
// jobs and endings exist: ten empty entries with score 0; a table is taken
// when every name ends within its field and no score is below 0.
#include <cstring>

#include "franchise/gm_highscore.h"

namespace {
// The table: reset at start-up and by the settings' defaults; saved in the
// settings file.
u8 sTable[GM_HIGHSCORE_TABLE_SIZE];
}  // namespace

void GMHighScore_Reset() { std::memset(sTable, 0, sizeof sTable); }
u8* GMHighScore_GetTable() { return sTable; }

int GMHighScore_ValidateTable(const u8* table) {
  if (!table) return 0;
  for (u32 e = 0; e < GM_HIGHSCORE_ENTRIES; ++e) {
    const u8* entry = table + e * GM_HIGHSCORE_ENTRY_SIZE;
    if (!std::memchr(entry, 0, GM_HIGHSCORE_NAME_BYTES)) return 0;
    const u8* s = entry + GM_HIGHSCORE_NAME_BYTES;
    const i32 score = static_cast<i32>(static_cast<u32>(s[0]) | static_cast<u32>(s[1]) << 8 |
                                       static_cast<u32>(s[2]) << 16 | static_cast<u32>(s[3]) << 24);
    if (score < 0) return 0;
  }
  return 1;
}
