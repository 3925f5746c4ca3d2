// Player names as the tables and the jersey lettering show them. Names
// come from disc files, the memory card and typed input: they are read
// within their record's 24 bytes and bytes below 32 never pass.
#include <cctype>
#include <cstdio>
#include <cstring>

#include "screens/listview.h"

namespace {

constexpr i32 kNameBytes = 24;
constexpr i32 kShortSource = 32;  // a shortened name copies up to source index 31

bool IsInitial(const char* p) { return std::isalpha(static_cast<u8>(p[0])) && p[1] == '.' && p[2] == ' '; }

// Past the first name and any initials after it (letter, point, blank).
const char* AfterFirstName(const char* name) {
  const char* p = std::strchr(name, ' ');
  if (!p) return nullptr;
  while (*p == ' ') ++p;
  while (IsInitial(p)) {
    p += 3;
    while (*p == ' ') ++p;
  }
  return p;
}

void RecordName(const PlayerRecord* player, char* out) {
  PosText_CleanName(out, kNameBytes + 1, player ? PR_GetText(player, PR_NAME) : "", kNameBytes);
}

}  // namespace

const char* StatTable_ShortenFirstName(const char* name) {
  static char source[kShortSource + 1];
  static char buffer[kShortSource + 8];
  PosText_CleanName(source, sizeof source, name, kShortSource);
  const char* blank = std::strchr(source, ' ');
  if (!blank) return source;
  i32 n = 0;
  if (std::strlen(source) >= 4 && source[1] == '.' && source[3] == '.') {
    std::memcpy(buffer, source, 4);
    n = 4;
  } else {
    buffer[n++] = source[0];
    buffer[n++] = '.';
  }
  buffer[n++] = ' ';
  const char* p = blank;
  while (*p == ' ') ++p;
  while (IsInitial(p)) {
    buffer[n - 1] = p[0];  // joined to the initials before, no blank
    buffer[n++] = '.';
    buffer[n++] = ' ';
    p += 3;
    while (*p == ' ') ++p;
  }
  while (*p && n < static_cast<i32>(sizeof buffer) - 1) buffer[n++] = *p++;
  buffer[n] = 0;
  return buffer;
}

const char* StatTable_ShortPlayerName(const PlayerRecord* player) {
  char name[kNameBytes + 1];
  RecordName(player, name);
  return StatTable_ShortenFirstName(name);
}

const char* StatTable_FormatJerseyName(const PlayerRecord* player) {
  static char buffer[kNameBytes + 1];
  char name[kNameBytes + 1];
  RecordName(player, name);
  const char* p = AfterFirstName(name);
  if (!p) p = name;
  i32 n = 0;
  for (; *p; ++p) {
    if (p[0] == ' ' && p[1] == 'J' && p[2] == 'r' && p[3] == '.') break;
    buffer[n++] = static_cast<char>(std::toupper(static_cast<u8>(*p)));
  }
  buffer[n] = 0;
  return buffer;
}

void ListView_FormatNameLastFirst(const PlayerRecord* player, char* out, i32 capacity) {
  if (!out || capacity <= 0) return;
  char name[kNameBytes + 1];
  RecordName(player, name);
  const char* last = AfterFirstName(name);
  if (!last) {
    std::snprintf(out, static_cast<size_t>(capacity), "%s", name);
    return;
  }
  // The first name with its initials, without the blanks before the last.
  i32 firstLength = static_cast<i32>(last - name);
  while (firstLength > 0 && name[firstLength - 1] == ' ') --firstLength;
  std::snprintf(out, static_cast<size_t>(capacity), "%s, %.*s", last, static_cast<int>(firstLength), name);
}

i32 StatTable_StripTrailingComma(char* text) {
  if (!text) return 0;
  const i32 length = static_cast<i32>(std::strlen(text));
  i32 i = length;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
  if (i > 0 && text[i - 1] == ',') text[i - 1] = 0;
  return length;
}

void StatTable_SplitFeetInches(i32* feet, i32* inches) {
  *feet = *inches / 12;
  *inches = *inches % 12;
}
