/*
 * Indexes an ini text in place and answers look-ups from the index. A first pass counts items to
 * size the two tables; a second writes zeros into the text and fills the tables with pointers and
 * lengths. Each section holds an index range into the one key table, and the typed getters all go
 * through Ini_FindKey. The text must stay alive and unchanged as long as the index is used,
 * because the tables point into it.
 */
#include "base/ini.h"

#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/mem.h"

static bool IsKeyStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

static bool IsTrailingBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// The first pass: sizes the tables. Outside comments every '[' counts a
// section and every '=' a key; this may count more than the parse makes.
static void CountItems(const char* text, i32 length, i32* sections, i32* keys) {
  bool comment = false;
  *sections = 0;
  *keys = 0;
  for (i32 i = 0; i < length; ++i) {
    const char c = text[i];
    if (c == '\n') {
      comment = false;
    } else if (comment) {
      continue;
    } else if (c == ';' || c == '#') {
      comment = true;
    } else if (c == '[') {
      ++*sections;
    } else if (c == '=') {
      ++*keys;
    }
  }
}

static i32 SkipToLineEnd(const char* text, i32 length, i32 i) {
  while (i < length && text[i] != '\n') ++i;
  return i < length ? i + 1 : length;
}

void Ini_Parse(IniFile* ini, char* text, i32 length) {
  // A null text or negative length is treated as an empty text, so neither pass reads anything.
  if (text == nullptr || length < 0) length = 0;
  ini->text = text;
  ini->textLength = length;
  i32 maxSections, maxKeys;
  CountItems(text, length, &maxSections, &maxKeys);
  // Without items the table pointer stays null; the matching count is then 0, so the look-ups
  // never touch it.
  ini->sections = maxSections > 0
                      ? static_cast<IniSection*>(Mem_Alloc("IniFile", static_cast<u32>(maxSections) * sizeof(IniSection), 0))
                      : nullptr;
  ini->keys = maxKeys > 0 ? static_cast<IniKey*>(Mem_Alloc("IniFile", static_cast<u32>(maxKeys) * sizeof(IniKey), 0))
                          : nullptr;

  i32 sectionCount = 0, keyCount = 0;
  IniSection* current = nullptr;
  i32 i = 0;
  // Each branch moves i past the item it handled, so i is always where a new item may start.
  while (i < length) {
    const char c = text[i];
    if (c == ';' || c == '#') {
      i = SkipToLineEnd(text, length, i);
    } else if (c == '[') {
      const i32 start = i + 1;
      i32 e = start;
      while (e < length && text[e] != ']') ++e;
      if (e < length) text[e] = '\0';
      if (sectionCount < maxSections) {
        current = &ini->sections[sectionCount++];
        *current = IniSection{text + start, e - start, -1, -1};
      }
      // Without a closing ']' the name runs to the end of the text, and this step ends the loop.
      i = e + 1;
    } else if (!IsKeyStart(c)) {
      // Passes over blanks, line ends and stray characters, including an '=' with no key before
      // it.
      ++i;
    } else {
      // A key runs to the next '=', across lines if need be; one with no
      // '=' before the end has no value and is dropped.
      i32 eq = i;
      while (eq < length && text[eq] != '=') ++eq;
      if (eq >= length) break;
      i32 e = eq + 1;
      while (e < length && text[e] != '\n' && text[e] != ';' && text[e] != '#') ++e;
      // Saved now because the zero written at valueEnd may land on this very character, and the
      // choice of where to go on still depends on it.
      const char terminator = e < length ? text[e] : '\n';
      i32 valueEnd = e;
      while (valueEnd > eq + 1 && IsTrailingBlank(text[valueEnd - 1])) --valueEnd;
      // Blanks before the '=' stay in the key: "a = 5" gives key "a " of length 2 and value " 5",
      // so a look-up of "a" misses it.
      text[eq] = '\0';
      if (valueEnd < length) text[valueEnd] = '\0';
      // The key scan runs through comment signs that end counting in the first pass, so it can
      // find a key that was never counted. In "a ; b=1" the count is 0, and the key is dropped
      // here instead of overrunning the table.
      if (keyCount < maxKeys) {
        ini->keys[keyCount] = IniKey{text + i, eq - i, text + eq + 1, valueEnd - (eq + 1)};
        // Keys are added in file order and only the current section grows, so firstKey to lastKey
        // is an unbroken range. Keys before any section are stored but lie in no range.
        if (current) {
          if (current->firstKey < 0) current->firstKey = keyCount;
          current->lastKey = keyCount;
        }
        ++keyCount;
      }
      // A comment after the value runs to the line end like any other.
      i = (terminator == ';' || terminator == '#') ? SkipToLineEnd(text, length, e) : e + 1;
    }
  }
  ini->sectionCount = sectionCount;
  ini->keyCount = keyCount;
}

// The compare of the look-ups: a zero-terminated wanted name against a
// stored one of known length, over max(both lengths) characters and
// stopping at a zero, case-sensitively.
static bool NameEquals(const char* wanted, const char* stored, i32 storedLength) {
  const size_t wantedLength = std::strlen(wanted);
  const size_t n = wantedLength > static_cast<size_t>(storedLength) ? wantedLength : static_cast<size_t>(storedLength);
  for (size_t k = 0; k < n; ++k) {
    const char a = k < wantedLength ? wanted[k] : '\0';
    const char b = k < static_cast<size_t>(storedLength) ? stored[k] : '\0';
    if (a != b) return false;
    // Reached when the stored name holds a zero byte exactly where the wanted one ends; the rest
    // of the stored name is ignored.
    if (a == '\0') return true;
  }
  return true;
}

i32 Ini_FindKey(const IniFile* ini, const char* section, const char* key) {
  for (i32 s = 0; s < ini->sectionCount; ++s) {
    const IniSection& sec = ini->sections[s];
    if (!NameEquals(section, sec.name, sec.nameLength)) continue;
    // A section without keys, or without this key, does not end the search, as a later section of
    // the same name may have it. Among duplicate keys the first one wins.
    if (sec.firstKey < 0) continue;
    for (i32 k = sec.firstKey; k <= sec.lastKey; ++k) {
      if (NameEquals(key, ini->keys[k].key, ini->keys[k].keyLength)) return k;
    }
  }
  return -1;
}

// Copies at most max characters, terminates, removes trailing blanks.
static void CopyTrimmed(char* out, const char* from, size_t n, size_t max) {
  // The cut comes before the trimming, so a blank exposed by the cut goes too. out needs room for
  // max + 1 characters.
  if (n > max) n = max;
  std::memcpy(out, from, n);
  while (n > 0 && IsTrailingBlank(out[n - 1])) --n;
  out[n] = '\0';
}

char* Ini_GetString(const IniFile* ini, const char* section, const char* key, const char* def, char* out,
                    i32 outSize) {
  // With no room even for the terminator, out is left untouched.
  if (outSize <= 0) return out;
  const i32 k = Ini_FindKey(ini, section, key);
  const size_t max = static_cast<size_t>(outSize - 1);
  if (k >= 0) {
    CopyTrimmed(out, ini->keys[k].value, static_cast<size_t>(ini->keys[k].valueLength), max);
  } else {
    const char* d = def ? def : "";
    CopyTrimmed(out, d, std::strlen(d), max);
  }
  return out;
}

static bool GetValueText(const IniFile* ini, const char* section, const char* key, char (&buffer)[128]) {
  const i32 k = Ini_FindKey(ini, section, key);
  if (k < 0) return false;
  // Only the first 127 characters of a value reach the number conversions.
  CopyTrimmed(buffer, ini->keys[k].value, static_cast<size_t>(ini->keys[k].valueLength), sizeof buffer - 1);
  return true;
}

i32 Ini_GetInt(const IniFile* ini, const char* section, const char* key, i32 def) {
  char buffer[128];
  // The default covers only a missing key. A value that is empty or does not start with a number
  // gives 0.
  if (!GetValueText(ini, section, key, buffer)) return def;
  // atoi's reading, with out-of-range values held at the int limits.
  const long v = std::strtol(buffer, nullptr, 10);
  // Matters where long is wider than 32 bits: 3000000000 becomes 2147483647.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<i32>(v);
}

f32 Ini_GetFloat(const IniFile* ini, const char* section, const char* key, f32 def) {
  char buffer[128];
  if (!GetValueText(ini, section, key, buffer)) return def;
  return Str_ParseFloat(buffer);
}

void Ini_Free(IniFile* /*ini*/) {}

f32 Str_ParseFloat(const char* text) {
  const char* p = text;
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = false;
  if (*p == '-') {
    negative = true;
    ++p;
  }
  // Digits gathered in double; the fraction divided once at the end.
  f64 value = 0.0;
  while (*p >= '0' && *p <= '9') value = value * 10.0 + (*p++ - '0');
  if (*p == '.') {
    ++p;
    f64 scale = 1.0;
    while (*p >= '0' && *p <= '9') {
      value = value * 10.0 + (*p++ - '0');
      scale *= 10.0;
    }
    // The digits are gathered as one whole number and scaled back once, which avoids a rounding
    // error per digit: "-1.25" gives 125 / 100 = 1.25, and the sign is applied last.
    value /= scale;
  }
  return static_cast<f32>(negative ? -value : value);
}
