// Stand-in for the statistics screens' surname of a player record until
// they exist: the name's last word.
#include <cstring>

#include "anim/look.h"
#include "league/playerrecord.h"

const char* PlayerRecord_GetSurname(const PlayerRecord* record) {
  if (!record) return "";
  const char* name = PR_GetText(record, PR_NAME);
  const size_t n = strnlen(name, 24);
  size_t start = 0;
  for (size_t i = 0; i < n; ++i)
    if (name[i] == ' ' && i + 1 < n) start = i + 1;
  // The text field may fill all 24 bytes without a terminator.
  static char sSurname[25];
  std::memcpy(sSurname, name + start, n - start);
  sSurname[n - start] = 0;
  return sSurname;
}
