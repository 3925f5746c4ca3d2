// The names of the shell's tiled pictures.
#include "frontend/shell_pictures.h"

#include <cstring>

#include "base/str_format.h"
#include "league/teamdb.h"

namespace {

constexpr i32 kLegendsTeam = 32;
constexpr u32 kShortNameBytes = TR_LEAGUE - TR_SHORT_TEXT;  // not always ended in the record

}  // namespace

void Shell_FormatQuadTextureName(char* out, size_t capacity, int headline, i32 team, char letter, i32 part) {
  char shortName[kShortNameBytes + 1] = {};
  if (team == kLegendsTeam) {
    std::memcpy(shortName, "hof", 3);
  } else if (const u8* record = TeamDB_GetTeam(team)) {
    std::memcpy(shortName, record + TR_SHORT_TEXT, kShortNameBytes);
  }
  Str_Format(out, capacity, "%s_%s%c%1d", headline ? "HL" : "TL", shortName, letter, part);
}
