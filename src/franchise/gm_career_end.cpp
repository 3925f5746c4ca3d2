// The end of a general manager's career: the high-score table of the ten
// best general managers (kept in the settings file).
#include <cstring>

#include "base/str_format.h"
#include "franchise/career.h"
#include "franchise/franchise_log.h"
#include "franchise/franchise_records.h"
#include "franchise/gm_highscore.h"
#include "save/stickyram.h"

namespace {

// The default table: invented general managers, 250 down to 70.
constexpr const char* kDefaultNames[GM_HIGHSCORE_ENTRIES] = {
    "Walt Brannigan", "Edna Okafor",  "Lou Castellane", "Marty Fenwick", "Rosa Delgado",
    "Hank Pruitt",    "Gus Ambrose",  "Irene Maddox",   "Cy Vandermeer", "Otis Kettering"};

// The table: reset at start-up and by the settings' defaults; saved in the
// settings file.
u8 sTable[GM_HIGHSCORE_TABLE_SIZE];

u8* Entry(i32 e) { return sTable + static_cast<u32>(e) * GM_HIGHSCORE_ENTRY_SIZE; }

}  // namespace

void GMHighScore_Reset() {
  std::memset(sTable, 0, sizeof sTable);
  for (u32 e = 0; e < GM_HIGHSCORE_ENTRIES; ++e) {
    u8* entry = Entry(static_cast<i32>(e));
    std::memcpy(entry, kDefaultNames[e], std::strlen(kDefaultNames[e]));
    WriteLE32(entry + GM_HIGHSCORE_NAME_BYTES, 250u - 20u * e);
  }
}

u8* GMHighScore_GetTable() { return sTable; }

int GMHighScore_ValidateTable(const u8* table) {
  if (!table) return 0;
  for (u32 e = 0; e < GM_HIGHSCORE_ENTRIES; ++e) {
    const u8* entry = table + e * GM_HIGHSCORE_ENTRY_SIZE;
    if (!std::memchr(entry, 0, GM_HIGHSCORE_NAME_BYTES)) return 0;
    if (static_cast<i32>(ReadLE32(entry + GM_HIGHSCORE_NAME_BYTES)) < 0) return 0;
  }
  return 1;
}

const char* GMHighScore_GetName(i32 entry) {
  if (entry < 0 || entry >= static_cast<i32>(GM_HIGHSCORE_ENTRIES)) return "";
  return reinterpret_cast<const char*>(Entry(entry));
}

i32 GMHighScore_GetScore(i32 entry) {
  if (entry < 0 || entry >= static_cast<i32>(GM_HIGHSCORE_ENTRIES)) return 0;
  return static_cast<i32>(ReadLE32(Entry(entry) + GM_HIGHSCORE_NAME_BYTES));
}

int GMHighScore_Insert() {
  const u8* g = GMCareer_GetRecord();
  if (!g) return 0;
  const i32 score = static_cast<i32>(ReadLE32(g + GMC_GM_SCORE));
  i32 at = -1;
  for (i32 e = 0; e < static_cast<i32>(GM_HIGHSCORE_ENTRIES); ++e)
    if (GMHighScore_GetScore(e) < score) {
      at = e;
      break;
    }
  if (at < 0) return 0;
  std::memmove(Entry(at + 1), Entry(at), (GM_HIGHSCORE_ENTRIES - 1 - static_cast<u32>(at)) * GM_HIGHSCORE_ENTRY_SIZE);
  char first[17] = {}, last[17] = {};
  std::memcpy(first, g + GMC_GM_FIRST_NAME, 16);
  std::memcpy(last, g + GMC_GM_LAST_NAME, 16);
  u8* entry = Entry(at);
  std::memset(entry, 0, GM_HIGHSCORE_NAME_BYTES);
  Str_Format(reinterpret_cast<char*>(entry), GM_HIGHSCORE_NAME_BYTES, "%s %s", first, last);
  WriteLE32(entry + GM_HIGHSCORE_NAME_BYTES, static_cast<u32>(score));
  return 1;
}
