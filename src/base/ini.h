// Ini texts: designer-tuned settings (ballpark lighting, the ballpark's
// dynamic objects) read once into the game heap, indexed in place and
// answered by typed look-ups with defaults.
//
// Format: '[' opens a section named up to ']'; a key starts at a letter,
// digit or '_' and runs to the next '=' (blanks included); its value runs to
// the line end or a ';' or '#' comment, trailing blanks removed, leading
// blanks kept. ';' or '#' where an item would start is a comment to the line
// end. Line ends are LF or CR LF. Names and keys are case-sensitive. Keys
// before the first section belong to no section and are never found.
#pragma once

#include "platform/types.h"

inline constexpr int INI_NAME_SIZE = 256;

// Points into the text; name[nameLength] is the end of the name.
struct IniSection {
  const char* name;
  i32 nameLength;
  i32 firstKey;  // -1 when the section has no keys
  i32 lastKey;   // -1 when the section has no keys
};

struct IniKey {
  const char* key;
  i32 keyLength;
  const char* value;
  i32 valueLength;
};

// One read ini text, allocated from the game heap with the name "IniFile";
// freed with the caller's pool mark.
struct IniFile {
  char name[INI_NAME_SIZE];  // the entry name it was read from
  i32 sectionCount;
  i32 keyCount;
  IniSection* sections;
  IniKey* keys;
  i32 textLength;
  char* text;  // the whole text; items are terminated in place
};

// Indexes text[0..length) into ini (name untouched): counts the items,
// takes both tables from the game heap (Mem_Alloc) and parses. Reads and
// writes stay within [text, text + length); an item that runs to the very
// end is not terminated, so users of the tables go by the lengths.
void Ini_Parse(IniFile* ini, char* text, i32 length);
// The index of the key in the first section of that name that has it
// (sections of the same name are searched in file order); -1 when none.
i32 Ini_FindKey(const IniFile* ini, const char* section, const char* key);
// The value (or the default) cut to outSize - 1 characters, terminated and
// without trailing blanks. Returns out.
char* Ini_GetString(const IniFile* ini, const char* section, const char* key, const char* def, char* out,
                    i32 outSize);
// The value through the C library's text-to-integer conversion (leading
// blanks skipped); the default when the key is missing.
i32 Ini_GetInt(const IniFile* ini, const char* section, const char* key, i32 def);
// The value through Str_ParseFloat; the default when the key is missing.
f32 Ini_GetFloat(const IniFile* ini, const char* section, const char* key, f32 def);
// Does nothing: the memory returns with the caller's pool mark.
void Ini_Free(IniFile* ini);

// Optional blanks and tabs, an optional '-', digits, optionally '.' and
// more digits. No exponent, no '+': anything else ends the number
// ("1e3" is 1, "+2" is 0).
f32 Str_ParseFloat(const char* text);
